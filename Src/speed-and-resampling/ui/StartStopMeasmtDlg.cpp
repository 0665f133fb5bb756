#include "speed-and-resampling/ui/StartStopMeasmtDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <bitset>

namespace {

using StartStopD = CStartStopMeasmtDlg;
constexpr DWORD kButtonStartStop = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kStartStopTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    230,
    190,
    MAKEINTRESOURCEW(43109),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, StartStopD::IdText, MAKEINTRESOURCEW(43110), WS_VISIBLE, 7, 7, 216, 18},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(43111), WS_VISIBLE, 7, 31, 216, 10},
        {WC_COMBOBOX, StartStopD::IdTrigger, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kButtonStartStop, 7, 43, 216, 100},
        {WC_BUTTON, StartStopD::IdReport, MAKEINTRESOURCEW(43112), BS_AUTOCHECKBOX | kButtonStartStop, 7, 63, 216, 10},
        {WC_LISTVIEW, StartStopD::IdKey, L"", LVS_REPORT | WS_BORDER | kButtonStartStop, 7, 76, 216, 88},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonStartStop, 117, 169, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonStartStop, 173, 169, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_startStopTemplate(StartStopD::kTemplateId, kStartStopTemplate);

}  // namespace

CStartStopMeasmtDlg::CStartStopMeasmtDlg(CStartStopMeasmt& module)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_module(module) {
    SetDialogTitle(module.UserIfName());
}

CStartStopMeasmtDlg::~CStartStopMeasmtDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CStartStopMeasmtDlg::Show() {
    m_settings = m_module.Settings();
    if (IsOpen()) {
        Fill();
        BringWindowToTop();
        return;
    }
    m_open = true;
    if (DisplayDialog() == 0 || !IsWindow())
        m_open = false;
}

BOOL CStartStopMeasmtDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_trigger.SubclassDlgItem(IdTrigger, this);
    m_key.SubclassDlgItem(IdKey, this);
    Fill();
    return TRUE;
}

void CStartStopMeasmtDlg::Fill() {
    m_trigger.ResetContent();
    m_trigger.SetItemData(m_trigger.AddString(VarnockLoadString(varnock_text::NotAssigned)),
                          static_cast<DWORD_PTR>(-1));
    CQtParamInstance params(nullptr);
    if (params.Initialized())
        for (auto const& [key, trigger] : params.Trigger())
            m_trigger.SetItemData(m_trigger.AddString(trigger.TriggerName), static_cast<DWORD_PTR>(key.part[0]));
    if (m_trigger.SelectItemData(m_settings.triggerId) < 0)
        m_trigger.SetCurSel(0);
    // Every part but the test step; test step and location fixed, the signal too once the
    // parameter data names its time signal.
    std::bitset<6> readOnly = m_key.get_readonly_mask() | std::bitset<6>(0x09);
    if (m_settings.signalFixed)
        readOnly |= std::bitset<6>(0x20);
    m_key.set_visible_mask(std::bitset<6>(0x3E));
    m_key.set_readonly_mask(readOnly);
    m_key.fill(m_settings.key);
    CheckDlgButton(IdReport, m_settings.reportTime != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CStartStopMeasmtDlg::OnOK() {
    m_settings.reportTime = IsDlgButtonChecked(IdReport) == BST_CHECKED ? 1 : 0;
    int const selected = m_trigger.GetCurSel();
    if (selected >= 0)
        m_settings.triggerId = static_cast<int>(m_trigger.GetItemData(selected));
    m_settings.key = m_key.retrieve();
    m_open = false;
    DestroyWindow();
    m_module.ApplySettings(m_settings);
}

void CStartStopMeasmtDlg::OnCancel() {
    m_open = false;
    DestroyWindow();
}
