/*
 * Registers the layout of the confirmation box when the program is loaded and makes Cancel both
 * the default and the focused button when the box opens. The constructor passes just kTemplateId,
 * so the registration must have run before a dialog object is opened.
 */
#include "main-application/ui/RevertToDefaultsDialog.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"

namespace {

constexpr DWORD kText = WS_VISIBLE | SS_LEFT;

const DialogTemplate kRevertTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    279,
    176,
    MAKEINTRESOURCEW(47038),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47039), kText, 7, 7, 265, 10},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47040), kText, 7, 22, 265, 10},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47041), kText, 14, 37, 258, 10},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47053), kText, 14, 50, 258, 20},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47042), kText, 14, 73, 258, 10},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47054), kText, 14, 86, 258, 20},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47043), kText, 7, 125, 265, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), WS_VISIBLE | WS_TABSTOP, 7, 155, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(47044), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 222, 155, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_revertTemplate(CRevertToDefaultsDialog::kTemplateId, kRevertTemplate);

}  // namespace

BOOL CRevertToDefaultsDialog::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Enter must not revert by accident.
    SetDefID(IDCANCEL);
    GetDlgItem(IDCANCEL)->SetFocus();
    // FALSE tells the dialog code that the focus is already set. With TRUE it would go to the
    // first tab stop, which in this template is OK.
    return FALSE;
}
