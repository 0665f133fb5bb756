#include "command-centre/ui/ManualErrorCodeWnd.h"

#include "command-centre/centre/ManualErrorCode.h"
#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using ManW = CManualErrorCodeWnd;
const DialogTemplate kManualErrorTemplate{
    kPwWindow,
    0,
    0,
    0,
    170,
    50,
    MAKEINTRESOURCEW(41616),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41617), WS_VISIBLE, 7, 9, 24, 10},
        {WC_EDIT, ManW::IdCode, L"", kPwEdit, 33, 7, 130, 12},
        {WC_BUTTON, ManW::IdSend, MAKEINTRESOURCEW(41618), BS_DEFPUSHBUTTON | kPwTab, 59, 29, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41619), kPwTab, 113, 29, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_manualErrorTemplate(ManW::kTemplateId, kManualErrorTemplate);

using pluvetui::PwClicked;
using pluvetui::Text;

}  // namespace

CManualErrorCodeWnd::CManualErrorCodeWnd(CManualErrorCode& module)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_module(module) {}

INT_PTR CManualErrorCodeWnd::DoModal() {
    m_modal = true;
    INT_PTR const result = CPluginWnd::DoModal();
    m_modal = false;
    return result;
}

BOOL CManualErrorCodeWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_module.UserIfName());
    SetDlgItemText(IdCode, m_module.Code());
    return TRUE;
}

// The window stays open; the code goes unchecked.
BOOL CManualErrorCodeWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (PwClicked(wParam, IdSend)) {
        m_module.Send(Text(*this, IdCode));
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CManualErrorCodeWnd::OnCancel() {
    m_module.SetCode(Text(*this, IdCode));
    if (m_modal)
        EndDialog(IDCANCEL);
    else
        Close();
}
