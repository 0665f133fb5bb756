/*
 * Lays out the copy dialog and moves its values between the controls and the caller's
 * CopyDialogValues. The template is registered under its id at start-up, so the constructor names
 * it by number alone. m_values is a reference: each transfer from the controls writes straight
 * into the caller's structure, which therefore has to outlive the dialog.
 */
#include "graphic-modules/ui/CloneGraphmodDialog.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using Clone = CCloneGraphmodDialog;
constexpr DWORD kCloneCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kCloneTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    86,
    MAKEINTRESOURCEW(41024),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, Clone::IdPrompt, L"", WS_VISIBLE, 7, 7, 206, 10},
        {WC_EDIT, Clone::IdNewName, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 7, 20, 206, 12},
        {WC_BUTTON, Clone::IdAsSubModule, MAKEINTRESOURCEW(41025), kCloneCheck, 7, 38, 150, 10},
        {WC_BUTTON, Clone::IdRecursive, MAKEINTRESOURCEW(41026), kCloneCheck, 7, 50, 150, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 105, 66, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), WS_TABSTOP | WS_VISIBLE, 163, 66, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_cloneTemplate(Clone::kTemplateId, kCloneTemplate);

}  // namespace

CCloneGraphmodDialog::CCloneGraphmodDialog(orbelle::CopyDialogValues& values, CWnd* parent)
    : CDialog3d(OrbelleUiDLL, kTemplateId, parent), m_values(values) {
    // Without a copied name the prompt keeps the default text of m_prompt. It has to be settled
    // here, before the first transfer puts it into the static control.
    if (!values.copiedName.IsEmpty())
        m_prompt = OrbelleFormatString(orbelle_text::NameForCopy, values.copiedName);
}

BOOL CCloneGraphmodDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // Disabling only blocks the user: DoDataExchange still transfers both boxes, so the caller's
    // values come back as they were shown.
    for (int id : {IdAsSubModule, IdRecursive})
        if (CWnd* box = GetDlgItem(id))
            box->EnableWindow(m_values.checkBoxesEnabled ? TRUE : FALSE);
    return TRUE;
}

void CCloneGraphmodDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdPrompt, m_prompt);
    DDX_Text(pDX, IdNewName, m_values.newName);
    DDX_Check(pDX, IdAsSubModule, m_values.asSubModule);
    DDX_Check(pDX, IdRecursive, m_values.recursive);
}

void CCloneGraphmodDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_values.newName.IsEmpty()) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::ModuleNeedsName), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The transfer has been made above, so the dialog ends directly and not through the base
    // class's OnOK.
    EndDialog(IDOK);
}
