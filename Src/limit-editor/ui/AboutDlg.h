#pragma once
// The About box of the limit editor (dialog 100, "Kestrim Version Info"): the program icon 128,
// what the program is, and the version, which is the build date. Modal; main thread only.

#include "platform/ui/Dialog.h"

#include "limit-editor/ui/KestrimUiExport.h"

class KESTRIMUI_EXPORT CAboutDlg : public CDialog {
public:
    enum : UINT {
        IDD = 100,
        IdIcon = 1000,
        IdProgram = 1002,
        IdVersion = 1001
    };

    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;
    CAboutDlg(const CAboutDlg&) = delete;
    CAboutDlg& operator=(const CAboutDlg&) = delete;

    INT_PTR DoModal() override;
    BOOL CreateModeless(CWnd* parent = nullptr);
    // The build date as "Jan 11 2019": month abbreviation, day without padding, year.
    static CString BuildDate();

protected:
    BOOL OnInitDialog() override;

private:
    HICON m_icon = nullptr;
};
