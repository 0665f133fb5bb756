#pragma once
// The control-value container's window: the list of its values with showing, recording, export
// and scaling per value, the recording settings with the construction of the file names, and the
// real-time factor. Apply hands the list and the settings to the container. Main thread only.

#include "speed-and-resampling/control-values/FueGroeContainer.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/EditBrowse.h"
#include "platform/ui/ProgressCtrl.h"

#include <map>
#include <vector>
#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CFueGroeContainerDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1027;
    enum : int {
        IdFactorLabel = 1284,
        IdFactor = 1254,
        IdFactorBar = 1283,
        IdList = 1036,
        IdRecordingGroup = 1186,
        IdActive = 1181,
        IdRecording = 1199,
        IdDownsamplingLabel = 1183,
        IdDownsampling = 1182,
        IdFolder = 1180,
        IdMaxTimeLabel = 1203,
        IdMaxTime = 1201,
        IdMaxSizeLabel = 1204,
        IdMaxSize = 1202,
        IdNameGroup = 1187,
        IdMaxFilesLabel = 1184,
        IdMaxFiles = 1096,
        IdBaseNamePart = 1010,
        IdBaseName = 1062,
        IdBenchPart = 1105,
        IdBench = 1106,
        IdTypePart = 1101,
        IdType = 1102,
        IdSerialPart = 1093,
        IdSerial = 1098,
        IdTimePart = 1094,
        IdTime = 1033,
        IdCounterPart = 1095,
        IdCounter = 1001,
        IdReset = 1002,
        IdApply = 1017
    };
    enum Column {
        ColumnName = 0,
        ColumnSignal = 1,
        ColumnShow = 2,
        ColumnRecord = 3,
        ColumnExport = 4,
        ColumnScaling = 5
    };

    explicit CFueGroeContainerDialog(CFueGroeContainer& container);
    ~CFueGroeContainerDialog() override;

    // Shows the window filled, or brings it to the front.
    void Show();
    bool IsShown() const { return IsWindow() != FALSE; }
    // The container's table or recording settings changed: the list and the settings follow.
    void Refill();
    void ShowFactor(float factor);
    // A recording started (false) or stopped (true).
    void EnableApply(bool enable);
    void SetRecordingCheck(bool running);
    CXListCtrl& List() { return m_list; }
    CMFCEditBrowseCtrl& FolderControl() { return m_folderEdit; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillList();
    void FillSettings();
    void Apply();
    // `signal`: the text of the "Signal" cell, "—" when null or empty.
    void AddValueRow(CValueContainer const& record, CString const& name, wchar_t const* signal, void const* data,
                     bool editable, int recordState);
    void SetSignalCell(int row, wchar_t const* signal);

    CFueGroeContainer& m_container;
    std::vector<CValueContainer> m_records;
    SRecordSettings m_settings;
    std::map<int, CString> m_outputs;
    CXListCtrl m_list;
    CProgressCtrl m_bar;
    CMFCEditBrowseCtrl m_folderEdit;
    BOOL m_active = FALSE;
    UINT m_downsampling = 10;
    CString m_folder;
    UINT m_maxTime = 300;
    UINT m_maxSize = 5;
    int m_maxFiles = 999;
    CString m_baseName;
    BOOL m_parts[6] = {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE};
};
