#include "command-centre/ui/VyrDecoderPluginTervanDlg.h"

#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using TD = CVyrDecoderPluginTervanDlg;
const DialogTemplate kTervanTemplate{
    kDialectFrame,
    0,
    0,
    0,
    201,
    154,
    MAKEINTRESOURCEW(41674),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41675), WS_VISIBLE, 7, 7, 80, 9},
        {WC_EDIT, TD::IdCommand, L"", kDialectReadOnly, 7, 17, 187, 12},
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41676), WS_VISIBLE, 7, 33, 80, 9},
        {WC_EDIT, TD::IdReply, L"", kDialectReadOnly, 7, 43, 187, 12},
        {WC_BUTTON, 1169, MAKEINTRESOURCEW(41677), kDialectCheck, 7, 61, 187, 10},
        {WC_BUTTON, 1205, MAKEINTRESOURCEW(41678), kDialectCheck, 7, 73, 187, 10},
        {WC_BUTTON, 1220, MAKEINTRESOURCEW(41679), kDialectCheck, 7, 85, 187, 10},
        {WC_BUTTON, 1275, MAKEINTRESOURCEW(41680), kDialectCheck, 7, 97, 187, 10},
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41725), WS_VISIBLE, 7, 109, 187, 26},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kDialectButton, 90, 136, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41548), kDialectButton, 144, 136, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_tervanTemplate(TD::kTemplateId, kTervanTemplate);

using pluvetui::Check;
using pluvetui::Checked;

}  // namespace

CVyrDecoderPluginTervanDlg::CVyrDecoderPluginTervanDlg(CVyrDecoderPluginTervan& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

BOOL CVyrDecoderPluginTervanDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int i = 0; i < CVyrDecoderPluginTervan::kOptions; ++i)
        Check(*this, kOptionIds[i], m_plugin.GetOption(static_cast<CVyrDecoderPluginTervan::Option>(i)));
    SetDlgItemText(IdCommand, m_plugin.LastCommand());
    SetDlgItemText(IdReply, m_plugin.LastReply());
    return TRUE;
}

void CVyrDecoderPluginTervanDlg::TakeOptions() {
    for (int i = 0; i < CVyrDecoderPluginTervan::kOptions; ++i)
        m_plugin.SetOption(static_cast<CVyrDecoderPluginTervan::Option>(i), Checked(*this, kOptionIds[i]));
}

void CVyrDecoderPluginTervanDlg::Refresh() {
    if (!IsWindow())
        return;
    TakeOptions();
    SetDlgItemText(IdCommand, m_plugin.LastCommand());
    SetDlgItemText(IdReply, m_plugin.LastReply());
}

void CVyrDecoderPluginTervanDlg::OnOK() {
    TakeOptions();
    m_plugin.WriteOptions();
    Close();
}
