/*
 * Registers the box's layout and a computed icon as namespace-scope objects, so both are set up
 * before a dialog is built with their ids. OnInitDialog then fetches the icon and fills the fields
 * the template leaves blank. The icon handle belongs to the dialog object, and the control only
 * displays it. OnCommand picks out the download button and leaves other commands to the base
 * class.
 */
#include "presentation/ui/AboutDlg.h"

#include "presentation/ui/Symbole.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/FolderWatch.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Static.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT kInfoOhneId = 0xFFFF;

const DialogTemplate kAboutTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    235,
    118,
    MAKEINTRESOURCEW(48000),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, CAboutDlg::kSymbolFeld, L"", WS_VISIBLE | SS_ICON, 11, 10, 21, 20},
        {WC_STATIC, kInfoOhneId, MAKEINTRESOURCEW(48001), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 40, 10, 120, 8},
        {WC_STATIC, CAboutDlg::kBuildText, L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 40, 22, 120, 8},
        {WC_STATIC, kInfoOhneId, MAKEINTRESOURCEW(48060), WS_VISIBLE | SS_LEFT, 40, 38, 188, 26},
        {WC_BUTTON, CAboutDlg::kDownloadButton, MAKEINTRESOURCEW(48002), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 40,
         66, 80, 14},
        {WC_STATIC, CAboutDlg::kProgramText, L"", WS_VISIBLE | WS_DISABLED | SS_LEFT | SS_NOPREFIX, 7, 86, 221, 8},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48003), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 178, 98, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_aboutTemplate(CAboutDlg::kTemplateId, kAboutTemplate);

// The program's icon: a page with a curve over its grid.
int ProgrammPixel(int x, int y) {
    // Pixels outside the page outline yield 0; the outline itself, tested next, yields 1.
    if (x < 4 || x > 27 || y < 2 || y > 29)
        return 0;
    if (x == 4 || x == 27 || y == 2 || y == 29)
        return 1;
    // One unit of x is 0.45 radians, and y grows downwards, hence the subtraction: x = 6 gives row
    // 16, x = 9 gives 16 - 8 = 8.
    int const kurve = 16 - static_cast<int>(std::lround(8.0 * std::sin((x - 6) * 0.45)));
    // Tested before the axes, so the three-pixel-thick curve covers the vertical axis where they
    // cross at x = 6.
    if (x >= 6 && x <= 25 && std::abs(y - kurve) <= 1)
        return 2;
    return (x == 6 && y >= 5 && y <= 27) || (y == 27 && x >= 6 && x <= 25) ? 1 : 0;
}

const revoraraduzo::SymbolRegistrierung g_programmSymbol(CAboutDlg::kSymbol, 32, &ProgrammPixel, "#204080", "#C02020");

}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

CAboutDlg::~CAboutDlg() {
    if (m_symbol != nullptr)
        ::DestroyIcon(m_symbol);
}

CString CAboutDlg::BuildText() {
    CString date(__DATE__);
    // __DATE__ pads a day below 10 with a blank; the loop repeats until no double blank is left.
    while (date.Replace(L"  ", L" ") > 0) {
    }
    return date + L" (D)";
}

CString CAboutDlg::ProgramPath() {
    // Zero-filled, so a failed call yields an empty string.
    wchar_t program[4096] = {};
    GetModuleFileNameW(nullptr, program, 4096);
    return program;
}

CString CAboutDlg::DownloadAddress() { return L"https://downloads.brenlo.example/presentation"; }

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A handle from an earlier run of the same object is reused, so the destructor has just one to
    // destroy.
    if (m_symbol == nullptr)
        m_symbol = revoraraduzo::Symbol(kSymbol);
    if (auto* feld = static_cast<CStatic*>(GetDlgItem(kSymbolFeld)))
        feld->SetIcon(m_symbol);
    SetDlgItemText(kBuildText, BuildText());
    SetDlgItemText(kProgramText, ProgramPath());
    return TRUE;
}

BOOL CAboutDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kDownloadButton && HIWORD(wParam) == BN_CLICKED) {
        platform::OpenWithDefaultProgram(platform::ToUtf8(DownloadAddress()));
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
