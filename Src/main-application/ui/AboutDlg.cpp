// The About box.

#include "main-application/ui/AboutDlg.h"

#include "main-application/ui/ShellOpen.h"
#include "main-application/ui/Sonvara.h"
#include "main-application/ui/SonvaraStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"

#include <filesystem>

#ifndef SONVARA_SOURCE_REVISION
// A build that does not define the revision shows 0 in its place.
#define SONVARA_SOURCE_REVISION "0"
#endif

namespace {

const DialogTemplate kAboutTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    181,
    95,
    MAKEINTRESOURCEW(47000),
    L"MS Shell Dlg",
    8,
    {
        {WC_EDIT, CAboutDlg::kTextId, L"", WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_BORDER, 7, 7, 167, 50},
        {WC_BUTTON, CAboutDlg::kLinkId, MAKEINTRESOURCEW(47001), WS_VISIBLE | WS_TABSTOP | BS_FLAT, 7, 60, 167, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 124, 76, 50, 14},
    }};
// Registers the template during static initialisation, so that it is known by its id before a
// dialog is constructed.
const platform::ui::DialogTemplateRegistration g_aboutTemplate(CAboutDlg::kTemplateId, kAboutTemplate);

}  // namespace

CAboutDlg::CAboutDlg(const CString& fileVersion, CWnd* parent) : CDialogEx(kTemplateId, parent) {
    CString version = SonvaraLoadString(57347);
    version.Replace(L"%1", fileVersion);
    CString compiler;
    // Combines major and minor compiler version into one number: GCC 13.2 gives 1302.
    compiler.Format(L"%d", __GNUC__ * 100 + __GNUC_MINOR__);
    m_text = L"Sonvara\n" + version + CString(SONVARA_SOURCE_REVISION) + L"\n" + L"VC" + compiler + L"(XP)" +
             L"-Build " + CSonvaraApp::BuildDate() + L"\n" + SonvaraLoadString(sonvara_text::LegalNotice);
}

// The manuals of the interface language.
CString CAboutDlg::ManualsAddress() { return SonvaraLoadString(47055); }

CString CAboutDlg::HelpFile() {
    // The page is expected beside the program, whatever the working directory: /opt/app/bin/main
    // gives /opt/app/bin/Sonvara.html.
    wchar_t program[4096] = {};
    GetModuleFileNameW(nullptr, program, 4096);
    const std::filesystem::path folder = std::filesystem::path(platform::ToUtf8(program)).parent_path();
    return platform::FromUtf8((folder / "Sonvara.html").string());
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    // A multi-line edit field breaks lines at CR LF only. The replacement works on a copy, so
    // m_text and Text() keep plain line feeds, and repeated exchanges do not add further carriage
    // returns.
    CString shown = m_text;
    shown.Replace(L"\n", L"\r\n");
    DDX_Text(pDX, kTextId, shown);
}

BOOL CAboutDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Reacts to the click alone; other notifications of the button go on to the base class.
    if (LOWORD(wParam) == kLinkId && HIWORD(wParam) == BN_CLICKED) {
        shell_open::Open(ManualsAddress());
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}
