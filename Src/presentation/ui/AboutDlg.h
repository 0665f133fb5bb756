#pragma once
// CAboutDlg: the viewer's About box (dialog 100) with the build date, the program file's path
// and a button that opens the maker's download page with the desktop's program.

#include "platform/ui/Dialog.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CAboutDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 100;
    static constexpr int kBuildText = 1016;
    static constexpr int kProgramText = 1017;
    static constexpr int kDownloadButton = 1037;
    static constexpr int kSymbolFeld = 1000;
    static constexpr UINT kSymbol = 150;

    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;
    CAboutDlg(CAboutDlg const&) = delete;
    CAboutDlg& operator=(CAboutDlg const&) = delete;

    // The build date followed by " (D)".
    static CString BuildText();
    // The program file's full path.
    static CString ProgramPath();
    static CString DownloadAddress();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    HICON m_symbol = nullptr;
};
