/*
 * Edits the name and path of one favourite entry. Lesen copies the fields to the entry and Zeigen
 * copies the entry back to the fields; the handlers wrap the two around the work of
 * CProjektFavoriten, which deals with the entry and not with the controls. OK closes the dialog
 * only when the check reports no message.
 */
#include "presentation/ui/ProjektEigenschaftenDialog.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"

namespace {

constexpr UINT kEigenschaftenOhneId = 0xFFFF;
constexpr DWORD kEigenschaftenEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

const DialogTemplate kEigenschaftenTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    280,
    82,
    MAKEINTRESOURCEW(48016),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kEigenschaftenOhneId, MAKEINTRESOURCEW(48017), WS_VISIBLE | SS_LEFT, 7, 9, 60, 10},
        {WC_EDIT, CProjektEigenschaftenDialog::kBezeichnung, L"", kEigenschaftenEdit, 70, 7, 203, 13},
        {WC_STATIC, kEigenschaftenOhneId, MAKEINTRESOURCEW(48018), WS_VISIBLE | SS_LEFT, 7, 31, 60, 10},
        {WC_EDIT, CProjektEigenschaftenDialog::kPfad, L"", kEigenschaftenEdit, 70, 29, 150, 13},
        {WC_BUTTON, CProjektEigenschaftenDialog::kAuswahl, MAKEINTRESOURCEW(48014),
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 223, 28, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48003), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 169, 60, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(48015), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 223, 60, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_eigenschaftenTemplate(CProjektEigenschaftenDialog::kTemplateId,
                                                                       kEigenschaftenTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CProjektEigenschaftenDialog, CDialog)
ON_BN_CLICKED(CProjektEigenschaftenDialog::kAuswahl, OnAuswahl)
END_MESSAGE_MAP()

CProjektEigenschaftenDialog::CProjektEigenschaftenDialog(CProjektFavoriten::Eintrag& entry, CWnd* parent)
    : CDialog(kTemplateId, parent), m_eintrag(entry) {}

BOOL CProjektEigenschaftenDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    Zeigen();
    return TRUE;
}

void CProjektEigenschaftenDialog::Lesen() {
    GetDlgItemText(kBezeichnung, m_eintrag.bezeichnung);
    GetDlgItemText(kPfad, m_eintrag.pfad);
}

void CProjektEigenschaftenDialog::Zeigen() {
    SetDlgItemText(kBezeichnung, m_eintrag.bezeichnung);
    SetDlgItemText(kPfad, m_eintrag.pfad);
}

void CProjektEigenschaftenDialog::OnAuswahl() {
    // Zeigen below overwrites both fields from the entry, so typed text has to be read first.
    // Without this a name typed just before the click on the button would be lost.
    Lesen();
    CProjektFavoriten::BasisdateiAuswaehlen(m_eintrag);
    Zeigen();
}

void CProjektEigenschaftenDialog::OnOK() {
    Lesen();
    unsigned const message = CProjektFavoriten::EintragPruefen(m_eintrag);
    // Shown before any message, so that the fields match whatever the check has left in the entry
    // while the user reads it.
    Zeigen();
    // 0 means that the entry passed; another value is the id of the text to show. Returning
    // without the base OnOK keeps the dialog open for a correction.
    if (message != 0) {
        ::AfxMessageBox(RevoraraduzoString(message), MB_OK | MB_ICONQUESTION);
        return;
    }
    CDialog::OnOK();
}
