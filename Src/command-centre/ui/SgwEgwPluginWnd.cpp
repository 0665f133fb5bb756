#include "command-centre/ui/SgwEgwPluginWnd.h"

#include "command-centre/plugins/SgwEgwPlugin.h"
#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using SgwW = CSgwEgwPluginWnd;
const DialogTemplate kSgwEgwTemplate{
    kPwWindow,
    0,
    0,
    0,
    230,
    120,
    MAKEINTRESOURCEW(41639),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41640), WS_VISIBLE, 7, 7, 216, 10},
        {WC_BUTTON, kPwLabel, MAKEINTRESOURCEW(41641), kPwGroup, 7, 21, 216, 50},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41642), WS_VISIBLE, 13, 35, 20, 10},
        {WC_EDIT, SgwW::IdOutName, L"", kPwReadOnly, 35, 33, 80, 12},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41643), WS_VISIBLE, 121, 35, 18, 10},
        {WC_EDIT, SgwW::IdOutParameter, L"", kPwReadOnly, 141, 33, 76, 12},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41644), WS_VISIBLE, 13, 52, 20, 10},
        {WC_EDIT, SgwW::IdInName, L"", kPwReadOnly, 35, 50, 80, 12},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41643), WS_VISIBLE, 121, 52, 18, 10},
        {WC_EDIT, SgwW::IdInParameter, L"", kPwReadOnly, 141, 50, 76, 12},
        {WC_BUTTON, SgwW::IdSeparate, MAKEINTRESOURCEW(41645), kPwCheck, 7, 78, 216, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kPwTab, 119, 99, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kPwTab, 173, 99, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_sgwEgwTemplate(SgwW::kTemplateId, kSgwEgwTemplate);

using pluvetui::Check;
using pluvetui::Checked;

}  // namespace

CSgwEgwPluginWnd::CSgwEgwPluginWnd(CCommandCenterPluginSgwEgw& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

BOOL CSgwEgwPluginWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Check(*this, IdSeparate, m_plugin.SeparateResults() != 0);
    Refresh();
    return TRUE;
}

void CSgwEgwPluginWnd::Refresh() {
    if (!IsWindow())
        return;
    auto const& last = m_plugin.Last();
    SetDlgItemText(IdOutName, last.outName);
    SetDlgItemText(IdOutParameter, last.outParameter);
    SetDlgItemText(IdInName, last.inName);
    SetDlgItemText(IdInParameter, last.inParameter);
}

void CSgwEgwPluginWnd::OnOK() {
    m_plugin.SetSeparateResults(Checked(*this, IdSeparate) ? 1 : 0);
    Close();
}
