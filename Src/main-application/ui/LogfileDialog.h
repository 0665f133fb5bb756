#pragma once
// The log files' settings dialog: the folder, base name, size limits, time stamps and the routing
// of the output window's tabs, applied to the files it writes (CLogfileWriter). Main thread only.

#include "main-application/LogfileWriter.h"

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

#include <map>
#include <memory>
#include "main-application/SonvaraMainExport.h"

class CMFCEditBrowseCtrl;
class CXListCtrl;

class SONVARAMAIN_EXPORT CLogfileDialog : public CDialog, public CLogfileWriter {
public:
    static constexpr UINT kTemplateId = 325;
    enum : int {
        IdFolder = 1008,
        IdMaxFileSize = 1009,
        IdTabList = 1011,
        IdTimeStamps = 1012,
        IdMilliseconds = 1013,
        IdDate = 1014,
        IdFlushEach = 1015,
        IdBaseName = 1016,
        IdStartNew = 1017,
        IdApply = 1018,
        IdMaxTotalSize = 1019,
        IdNewEachDay = 1047,
        IdNewAtStart = 1048
    };

    explicit CLogfileDialog(CWnd* parent = nullptr);
    ~CLogfileDialog() override;

    // Creates the modeless dialog, or brings the open one to the top.
    void ShowDialog();
    bool IsOpen() const { return m_open; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Apply();
    void StartNewNow();
    void CloseWindow();

    CString m_folderAtOpening;
    bool m_open = false;
    std::unique_ptr<CXListCtrl> m_list;
    std::unique_ptr<CMFCEditBrowseCtrl> m_folderEdit;
    std::map<int, CString> m_levelTexts;
};
