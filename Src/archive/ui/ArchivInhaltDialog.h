#pragma once
// The archiving-options window of the storage module: the extra learn archives of every learn
// store (enabled, cycles, countdown), their file-name word and the export of the current learn
// data; the storage strategy of the test run and the options the module reads while it
// collects an archive. Modeless; main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "archive/CairnelUiExport.h"

class CArchivInhaltOptionen;

class CAIRNELUI_EXPORT CArchivInhaltDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 172;
    enum : UINT {
        IdAveragesGroup = 1148,
        IdList = 1149,
        IdExtensionLabel = 1151,
        IdExtension = 1150,
        IdExport = 1206,
        IdOptionsGroup = 1132,
        IdStrategyLabel = 1204,
        IdStrategy = 1203,
        IdStoreAll = 1186,
        IdHistory = 1010,
        IdDepthLabel = 1133,
        IdDepth = 1118,
        IdSpectrogramHistory = 1207,
        IdByCounter = 1188,
        IdNanWarnings = 1205
    };
    static constexpr COLORREF kGrey = 0x808080;

    explicit CArchivInhaltDialog(CArchivInhaltOptionen& options);
    ~CArchivInhaltDialog() override;

    void Show();
    // Rows, strategy text and export button again, while displayed.
    void RefreshDisplay();
    CXListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void ShowRow(int row);
    void OnCell(int row, int column);
    void EnableHistory();

    CArchivInhaltOptionen& m_options;
    CXListCtrl m_list;
    CString m_extension;
    CString m_strategy;
};
