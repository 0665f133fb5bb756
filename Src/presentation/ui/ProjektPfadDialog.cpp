#include "presentation/ui/ProjektPfadDialog.h"

#include "presentation/ui/DialogTexte.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"

namespace {

enum PfadTexte : int {
    kPfadOrdnerText = 1047,
    kPfadDateiText = 1048,
    kPfadGruppe = 1051
};

constexpr DWORD kPfadCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
constexpr DWORD kPfadFeld = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;

const DialogTemplate kPfadTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    300,
    170,
    MAKEINTRESOURCEW(48042),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kPfadOrdnerText, MAKEINTRESOURCEW(48043), WS_VISIBLE | SS_LEFT, 7, 7, 200, 10},
        {WC_EDIT, CProjektPfadDialog::kOrdner, L"", kPfadFeld, 7, 18, 286, 13},
        {WC_STATIC, kPfadDateiText, MAKEINTRESOURCEW(48044), WS_VISIBLE | SS_LEFT, 7, 36, 200, 10},
        {WC_EDIT, CProjektPfadDialog::kBasisdatei, L"", kPfadFeld, 7, 47, 286, 13},
        {WC_BUTTON, CProjektPfadDialog::kOeffnen, MAKEINTRESOURCEW(48045), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 7,
         65, 150, 14},
        {WC_BUTTON, kPfadGruppe, MAKEINTRESOURCEW(48046), WS_VISIBLE | BS_GROUPBOX, 7, 86, 286, 58},
        {WC_BUTTON, CProjektPfadDialog::kProjektMerken, MAKEINTRESOURCEW(48062), kPfadCheck, 14, 97, 272, 20},
        {WC_BUTTON, CProjektPfadDialog::kArchivProjekt, MAKEINTRESOURCEW(48047), kPfadCheck, 14, 119, 272, 20},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48003), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 189, 150, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(48048), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 243, 150, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_pfadTemplate(CProjektPfadDialog::kTemplateId, kPfadTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CProjektPfadDialog, CDialogEx)
ON_BN_CLICKED(CProjektPfadDialog::kOeffnen, OnOeffnen)
END_MESSAGE_MAP()

CProjektPfadDialog::CProjektPfadDialog(CWnd* parent) : CDialogEx(kTemplateId, parent) {}

BOOL CProjektPfadDialog::OnInitDialog() {
    m_werte = revoraraduzo::ProjektVerzeichnisLesen();
    CDialogEx::OnInitDialog();
    DialogTexteSetzen(*this, 16400,
                      {{kPfadOrdnerText, 16401},
                       {kPfadDateiText, 16402},
                       {kOeffnen, 16403},
                       {kPfadGruppe, 16404},
                       {kProjektMerken, 16405},
                       {kArchivProjekt, 16406},
                       {IDCANCEL, 16407}});
    return TRUE;
}

void CProjektPfadDialog::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, kOrdner, m_werte.ordner);
    DDX_Text(pDX, kBasisdatei, m_werte.basisdatei);
    DDX_Check(pDX, kProjektMerken, m_werte.projektMerken);
    DDX_Check(pDX, kArchivProjekt, m_werte.archivProjektIgnorieren);
}

void CProjektPfadDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    revoraraduzo::ProjektVerzeichnisSchreiben(m_werte);
    EndDialog(IDOK);
}

void CProjektPfadDialog::OnOeffnen() { revoraraduzo::ProjektVerzeichnisOeffnen(m_werte.ordner); }
