/*
 * Asks for the path of a new project's base file and has the engine create the project on OK. The
 * edit field and m_pfad are kept in step by hand: both handlers read the field first, so a typed
 * path counts as much as a chosen one.
 */
#include "presentation/ui/ProjektAnlegenDialog.h"

#include "presentation/engine/ProjektAnlegen.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"

namespace {

const DialogTemplate kAnlegenTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    280,
    84,
    MAKEINTRESOURCEW(48013),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(48061), WS_VISIBLE | SS_LEFT, 7, 7, 266, 26},
        {WC_EDIT, CProjektAnlegenDialog::kPfad, L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 39, 210,
         13},
        {WC_BUTTON, CProjektAnlegenDialog::kAuswahl, MAKEINTRESOURCEW(48014), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
         223, 38, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48003), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 169, 63, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(48015), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 223, 63, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_anlegenTemplate(CProjektAnlegenDialog::kTemplateId, kAnlegenTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CProjektAnlegenDialog, CDialog)
ON_BN_CLICKED(CProjektAnlegenDialog::kAuswahl, OnAuswahl)
END_MESSAGE_MAP()

CProjektAnlegenDialog::CProjektAnlegenDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

void CProjektAnlegenDialog::OnAuswahl() {
    GetDlgItemText(kPfad, m_pfad);
    // The picker gets the typed path and may replace it; when it returns false, the field keeps
    // its text.
    if (revoraraduzo::NeueBasisdateiAuswaehlen(m_pfad))
        SetDlgItemText(kPfad, m_pfad);
}

void CProjektAnlegenDialog::OnOK() {
    GetDlgItemText(kPfad, m_pfad);
    // The dialog closes only when ProjektAnlegen reports success. Otherwise it stays open with the
    // typed path, so the user can change it or cancel.
    if (revoraraduzo::ProjektAnlegen(m_pfad))
        CDialog::OnOK();
}
