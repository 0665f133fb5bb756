#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVCODlg.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <climits>

namespace {

using V = CDrehzahlQuelleVCODlg;
constexpr DWORD kVcoEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

const DialogTemplate kVcoTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    136,
    MAKEINTRESOURCEW(43192),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1064, MAKEINTRESOURCEW(43193), WS_VISIBLE, 7, 9, 128, 10},
        {WC_COMBOBOX, V::IdSensor, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 140, 7, 103, 100},
        {WC_STATIC, 1290, MAKEINTRESOURCEW(43194), WS_VISIBLE, 7, 27, 128, 10},
        {WC_EDIT, V::IdScale, L"", kVcoEdit, 140, 25, 50, 12},
        {WC_STATIC, 1291, MAKEINTRESOURCEW(43195), WS_VISIBLE, 7, 45, 128, 10},
        {WC_BUTTON, V::IdRpm, MAKEINTRESOURCEW(43196), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 140, 45,
         40, 10},
        {WC_BUTTON, V::IdHz, MAKEINTRESOURCEW(43197), BS_AUTORADIOBUTTON | WS_VISIBLE, 185, 45, 40, 10},
        {WC_STATIC, 1292, MAKEINTRESOURCEW(43198), WS_VISIBLE, 7, 63, 128, 10},
        {WC_EDIT, V::IdResolution, L"", kVcoEdit | WS_GROUP, 140, 61, 50, 12},
        {WC_STATIC, 1293, MAKEINTRESOURCEW(43199), WS_VISIBLE, 7, 82, 236, 20},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 114, 50, 14},
        {WC_BUTTON, V::IdApply, MAKEINTRESOURCEW(43027), WS_TABSTOP | WS_VISIBLE, 100, 114, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), WS_TABSTOP | WS_VISIBLE, 193, 114, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_vcoTemplate(V::kTemplateId, kVcoTemplate);

}  // namespace

CDrehzahlQuelleVCODlg::CDrehzahlQuelleVCODlg(CDrehzahlQuelleVCO& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module) {}

void CDrehzahlQuelleVCODlg::TakeModuleValues() {
    m_values = m_module.Settings();
    m_signal = m_module.AppSignal();
    m_unit = m_values.rpm ? 0 : 1;
    m_milliseconds = static_cast<float>(m_values.window) * 1000.0f / m_module.SampleRate();
    if (IsShown())
        m_sensor.Fill(Clavis::qSensor, m_signal, 2);
    Refresh();
}

BOOL CDrehzahlQuelleVCODlg::OnInitDialog() {
    CDerivedSourceDlg::OnInitDialog();
    m_sensor.Fill(Clavis::qSensor, m_signal, 2);
    UpdateData(FALSE);
    return TRUE;
}

void CDrehzahlQuelleVCODlg::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdSensor, m_sensor);
    DDX_Text(pDX, IdScale, m_values.scale);
    DDX_Radio(pDX, IdRpm, m_unit);
    DDX_Text(pDX, IdResolution, m_milliseconds);
}

bool CDrehzahlQuelleVCODlg::Apply() {
    if (!UpdateData(TRUE) || !Numbers({m_values.scale, m_milliseconds}))
        return false;
    float const rate = m_module.SampleRate();
    // Before the first signal the rate is not known: the window keeps its samples.
    if (rate > 1.0f && m_milliseconds > 0.0f) {
        float const samples = m_milliseconds * 0.001f * rate + 0.5f;
        // The window is stored as an int: more samples than it holds are refused like text that is
        // no number.
        if (!(samples < 2147483648.0f)) {
            AskForNumber();
            return false;
        }
        m_values.window = static_cast<unsigned>(samples);
    }
    m_signal = m_sensor.Retrieve();
    m_values.rpm = m_unit == 0;
    m_module.ApplySettingsSignal(m_signal);
    m_module.SetSettings(m_values);
    return true;
}
