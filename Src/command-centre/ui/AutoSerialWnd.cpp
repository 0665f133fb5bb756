#include "command-centre/ui/AutoSerialWnd.h"

#include "command-centre/plugins/SerialPlugins.h"
#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using SerW = CAutoSerialWnd;
const DialogTemplate kAutoSerialTemplate{
    kPwWindow,
    0,
    0,
    0,
    260,
    200,
    MAKEINTRESOURCEW(41602),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41603), WS_VISIBLE, 7, 7, 246, 10},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41700), WS_VISIBLE, 7, 18, 246, 18},
        {WC_BUTTON, SerW::IdGenerate, MAKEINTRESOURCEW(41604), kPwCheck, 7, 40, 246, 10},
        {WC_BUTTON, SerW::IdExtend, MAKEINTRESOURCEW(41605), kPwCheck, 7, 53, 246, 10},
        {WC_BUTTON, kPwLabel, MAKEINTRESOURCEW(41606), kPwGroup, 7, 68, 246, 104},
        {WC_BUTTON, SerW::IdWithPrefix, MAKEINTRESOURCEW(41607), kPwCheck, 13, 82, 70, 10},
        {WC_EDIT, SerW::IdPrefix, L"", kPwEdit, 95, 80, 80, 12},
        {WC_BUTTON, SerW::IdDateTime, MAKEINTRESOURCEW(41608), BS_AUTORADIOBUTTON | WS_GROUP | kPwTab, 13, 100, 104,
         10},
        {WC_EDIT, SerW::IdExample0, L"", kPwReadOnly, 119, 98, 126, 12},
        {WC_BUTTON, SerW::IdSeconds, MAKEINTRESOURCEW(41609), BS_AUTORADIOBUTTON | kPwTab, 13, 116, 104, 10},
        {WC_EDIT, SerW::IdExample1, L"", kPwReadOnly, 119, 114, 126, 12},
        {WC_BUTTON, SerW::IdCounter, MAKEINTRESOURCEW(41610), BS_AUTORADIOBUTTON | kPwTab, 13, 132, 104, 10},
        {WC_EDIT, SerW::IdExample2, L"", kPwReadOnly, 119, 130, 126, 12},
        {WC_EDIT, SerW::IdDigits, L"", kPwEdit | WS_GROUP, 119, 150, 24, 12},
        {UPDOWN_CLASS, SerW::IdDigitsSpin, L"", UDS_SETBUDDYINT | WS_VISIBLE, 143, 150, 10, 12},
        {WC_STATIC, kPwLabel, MAKEINTRESOURCEW(41611), WS_VISIBLE, 157, 152, 30, 10},
        {WC_BUTTON, SerW::IdResetCounter, MAKEINTRESOURCEW(41612), kPwTab, 195, 150, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kPwTab, 95, 179, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kPwTab, 149, 179, 50, 14},
        {WC_BUTTON, SerW::IdApply, MAKEINTRESOURCEW(41513), kPwTab, 203, 179, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_autoSerialTemplate(SerW::kTemplateId, kAutoSerialTemplate);

using pluvetui::Check;
using pluvetui::Checked;
using pluvetui::Enable;
using pluvetui::Number;
using pluvetui::PwClicked;
using pluvetui::Text;

}  // namespace

CAutoSerialWnd::CAutoSerialWnd(CCommandCenterPluginAutoSerial& plugin)
    : CPluginWnd(PluvetUiDLL, kTemplateId), m_plugin(plugin) {}

BOOL CAutoSerialWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    auto const& options = m_plugin.Options();
    Check(*this, IdGenerate, options.generateAtInsert != 0);
    Check(*this, IdExtend, options.extendReceived != 0);
    Check(*this, IdWithPrefix, options.withPrefix != 0);
    SetDlgItemText(IdPrefix, options.prefix);
    // The format without separators has no button: none is checked, and taking the values keeps it.
    if (options.format >= 0 && options.format <= 2)
        CheckRadioButton(IdDateTime, IdCounter, IdDateTime + options.format);
    SetDlgItemInt(IdDigits, static_cast<UINT>(options.counterDigits), TRUE);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdDigitsSpin)))
        spin->SetRange32(2, 6);
    Enable(*this, IdPrefix, options.withPrefix != 0);
    Refresh();
    return TRUE;
}

void CAutoSerialWnd::Refresh() {
    if (!IsWindow())
        return;
    SetDlgItemText(IdExample0, m_plugin.BuildSerial(nullptr, 0));
    SetDlgItemText(IdExample1, m_plugin.BuildSerial(nullptr, 1));
    SetDlgItemText(IdExample2, m_plugin.BuildSerial(nullptr, 2));
}

void CAutoSerialWnd::TakeValues() {
    auto& options = m_plugin.Options();
    options.generateAtInsert = Checked(*this, IdGenerate) ? 1 : 0;
    options.extendReceived = Checked(*this, IdExtend) ? 1 : 0;
    options.withPrefix = Checked(*this, IdWithPrefix) ? 1 : 0;
    options.prefix = Text(*this, IdPrefix);
    int const format = GetCheckedRadioButton(IdDateTime, IdCounter);
    if (format != 0)
        options.format = format - IdDateTime;
    options.counterDigits = Number(*this, IdDigits);
}

BOOL CAutoSerialWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (PwClicked(wParam, IdWithPrefix)) {
        TakeValues();
        Enable(*this, IdPrefix, m_plugin.Options().withPrefix != 0);
        Refresh();
        return TRUE;
    }
    if (PwClicked(wParam, IdResetCounter)) {
        m_plugin.SetCounter(1);
        Refresh();
        return TRUE;
    }
    if (PwClicked(wParam, IdApply)) {
        TakeValues();
        if (m_plugin.Options().counterDigits < 2) {
            m_plugin.Options().counterDigits = 2;
            SetDlgItemInt(IdDigits, 2, TRUE);
        }
        Refresh();
        return TRUE;
    }
    return CPluginWnd::OnCommand(wParam, lParam);
}

void CAutoSerialWnd::OnOK() {
    TakeValues();
    if (m_plugin.Options().counterDigits < 2)
        m_plugin.Options().counterDigits = 2;
    Close();
}
