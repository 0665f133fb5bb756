#pragma once
// The reloader's modeless dialog: the archive path with a browse button, the archive's
// information, "Daten laden", the status of the last reload and the list of the keys the
// parameter database does not know. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "archive/CairnelUiExport.h"

class CArchiveReloader;

class CAIRNELUI_EXPORT CArchiveReloaderDialog : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 173;
    enum : int {
        IdPath = 1118,
        IdLoad = 1130,
        IdInformation = 1137,
        IdStatus = 1138,
        IdList = 1146,
        IdSummary = 1147
    };
    // Row colours of the list.
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kLightBlue = RGB(240, 240, 250);
    static constexpr COLORREF kLightGreen = RGB(200, 255, 200);

    explicit CArchiveReloaderDialog(CArchiveReloader& reloader);
    ~CArchiveReloaderDialog() override;

    // On screen the first time, to the front afterwards.
    void Show();
    // The reloader's outcome: status, summary and list.
    void Refresh();
    CXListCtrl& List() { return m_list; }
    // The dialog shown last; null once it is gone.
    static CArchiveReloaderDialog* LastShown() { return s_lastShown; }
    CArchiveReloader& Reloader() { return m_reloader; }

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
    void FitColumns();
    void ShowInformation();

    CArchiveReloader& m_reloader;
    CXEditBrowseCtrl m_path;
    CXListCtrl m_list;
    CString m_pathText;
    // The edit's own change while the dialog fills it.
    bool m_filling = false;
    static CArchiveReloaderDialog* s_lastShown;
};
