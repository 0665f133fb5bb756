#include "command-centre/ui/VyrDecoderPluginDummyCmdDlg.h"

#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "command-centre/centre/PluvetStrings.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

namespace {

using namespace pluvetui::template_styles;

using DD = CVyrDecoderPluginDummyCmdDlg;
const DialogTemplate kDummyTemplate{
    kDialectFrame,
    0,
    0,
    0,
    260,
    250,
    MAKEINTRESOURCEW(41650),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41651), WS_VISIBLE, 7, 7, 246, 18},
        {WC_LISTVIEW, DD::IdReplies, L"", kDialectList, 7, 27, 246, 60},
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41652), WS_VISIBLE | WS_DISABLED, 7, 89, 246, 10},
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41653), WS_VISIBLE, 7, 104, 246, 18},
        {WC_BUTTON, DD::IdReplaceType, MAKEINTRESOURCEW(41654), kDialectCheck, 7, 124, 100, 10},
        {WC_EDIT, DD::IdFixedType, L"", kDialectEdit, 110, 122, 100, 12},
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41655), WS_VISIBLE, 7, 140, 246, 18},
        {WC_LISTVIEW, DD::IdSteps, L"", kDialectList, 7, 160, 246, 50},
        {WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41656), WS_VISIBLE | WS_DISABLED, 7, 212, 246, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kDialectButton, 149, 230, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kDialectButton, 203, 230, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_dummyTemplate(DD::kTemplateId, kDummyTemplate);

using pluvetui::Check;
using pluvetui::Checked;
using pluvetui::FitColumns;

}  // namespace

CVyrDecoderPluginDummyCmdDlg::CVyrDecoderPluginDummyCmdDlg(CVyrDecoderPluginDummyCommands& plugin)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

CVyrDecoderPluginDummyCmdDlg::~CVyrDecoderPluginDummyCmdDlg() = default;

BOOL CVyrDecoderPluginDummyCmdDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_plugin.UserIfName());
    auto fill = [this](std::unique_ptr<CListCtrl>& list, int id, CString const& first, CString const& second,
                       CVyrDecoderPluginDummyCommands::TextMap const& rows) {
        list = std::make_unique<CListCtrl>();
        list->SubclassDlgItem(id, this);
        list->InsertColumn(0, first);
        list->InsertColumn(1, second);
        int row = 0;
        for (auto const& [key, value] : rows) {
            int const item = list->InsertItem(row++, key);
            list->SetItemText(item, 1, value);
        }
        FitColumns(*list, 2);
    };
    fill(m_replies, IdReplies, PluvetLoadString(33), PluvetLoadString(34), m_plugin.DummyReplies());
    fill(m_steps, IdSteps, platform::LoadLibraryOwnString(41777), PluvetLoadString(35), m_plugin.StepReplacements());
    Check(*this, IdReplaceType, m_plugin.ReplaceType());
    SetDlgItemText(IdFixedType, m_plugin.FixedType());
    return TRUE;
}

void CVyrDecoderPluginDummyCmdDlg::OnOK() {
    CString type;
    GetDlgItemText(IdFixedType, type);
    m_plugin.SetTypeReplacement(Checked(*this, IdReplaceType), type);
    Close();
}
