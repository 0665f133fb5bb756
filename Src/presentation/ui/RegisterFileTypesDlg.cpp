#include "presentation/ui/RegisterFileTypesDlg.h"

#include "presentation/ui/DialogTexte.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/ImageResources.h"

#include <cstdlib>
#include <string>

namespace {

enum RegisterTexte : int {
    kRegZweck = 3121,
    kRegRechte,
    kRegAnleitung,
    kRegDann
};

const DialogTemplate kRegisterTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    300,
    200,
    MAKEINTRESOURCEW(48049),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kRegZweck, MAKEINTRESOURCEW(48063), WS_VISIBLE | SS_LEFT, 7, 7, 286, 34},
        {WC_STATIC, kRegRechte, MAKEINTRESOURCEW(48050), WS_VISIBLE | SS_LEFT, 7, 44, 286, 20},
        {WC_STATIC, kRegAnleitung, MAKEINTRESOURCEW(48064), WS_VISIBLE | SS_LEFT, 7, 67, 286, 20},
        {WC_BUTTON, CRegisterFileTypesDlg::kBild, L"", WS_VISIBLE | BS_PUSHBUTTON, 7, 90, 140, 60},
        {WC_STATIC, kRegDann, MAKEINTRESOURCEW(48051), WS_VISIBLE | SS_LEFT, 7, 156, 286, 20},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48052), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 169, 180, 60, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(48048), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 233, 180, 60, 14},
    }};
const platform::ui::DialogTemplateRegistration g_registerTemplate(CRegisterFileTypesDlg::kTemplateId,
                                                                  kRegisterTemplate);

// Bitmaps 162 and 163: a context menu with its third command highlighted and a shield beside
// it, the command that starts a program with administrative rights (the German and the English
// picture differ in the highlight's colour only, the words are the dialog's).
std::string RegisterBildXpm(char const* highlight) {
    std::string xpm = "/* XPM */\nstatic char* bitmap[] = {\n\"96 48 6 1\",\n\"  c #F0F0F0\",\n\"k c #808080\",\n"
                      "\"w c #FFFFFF\",\n\"t c #404040\",\n\"s c #2060C0\",\n";
    xpm += std::string("\"h c ") + highlight + "\",\n";
    for (int y = 0; y < 48; ++y) {
        std::string row;
        for (int x = 0; x < 96; ++x) {
            bool const menu = x >= 8 && x < 88 && y >= 2 && y < 46;
            bool const border = menu && (x == 8 || x == 87 || y == 2 || y == 45);
            int const line = (y - 4) / 8;
            bool const chosen = menu && !border && line == 2 && y >= 21 && y < 28;
            bool const words =
                menu && !border && (y - 4) % 8 >= 3 && (y - 4) % 8 <= 4 && x >= 24 && x < 24 + 12 * (line + 3);
            bool const shield = x >= 12 && x < 20 && y >= 21 && y < 28 && (y < 25 || std::abs(x - 16) < 28 - y);
            char c = ' ';
            if (border)
                c = 'k';
            else if (shield)
                c = 's';
            else if (words)
                c = 't';
            else if (chosen)
                c = 'h';
            else if (menu)
                c = 'w';
            row += c;
        }
        xpm += "\"" + row + (y == 47 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

struct RegisterBild {
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    RegisterBild(UINT id, char const* highlight)
        : xpm(RegisterBildXpm(highlight)),
          registration(platform::ui::ImageResourceKind::Bitmap, id, xpm.data(), xpm.size()) {}
};
const RegisterBild g_registerBilder[] = {{CRegisterFileTypesDlg::kBildDeutsch, "#C8DCF8"},
                                         {CRegisterFileTypesDlg::kBildEnglisch, "#CCE8CF"}};

}  // namespace

CRegisterFileTypesDlg::CRegisterFileTypesDlg(revoraraduzo::DateitypenZiel target, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_ziel(std::move(target)) {}

void CRegisterFileTypesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, kBild, m_bild);
}

BOOL CRegisterFileTypesDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    DialogTexteSetzen(*this, 15200,
                      {{kRegZweck, 15201},
                       {kRegRechte, 15202},
                       {kRegAnleitung, 15203},
                       {kRegDann, 15204},
                       {IDOK, 15205},
                       {IDCANCEL, 15206}});
    bool const german = (::GetThreadUILanguage() & 0xFF) == 0x07 ||
                        (::GetThreadUILanguage() == 0 && (::GetUserDefaultLangID() & 0xFF) == 0x07);
    UINT const picture = german ? kBildDeutsch : kBildEnglisch;
    m_bild.m_bTopImage = TRUE;
    m_bild.SetImage(::LoadBitmapW(platform::ModuleFromAddress(&kRegisterTemplate), MAKEINTRESOURCEW(picture)));
    return TRUE;
}

void CRegisterFileTypesDlg::OnOK() {
    if (revoraraduzo::DateitypenRegistrieren(m_ziel))
        EndDialog(IDOK);
}
