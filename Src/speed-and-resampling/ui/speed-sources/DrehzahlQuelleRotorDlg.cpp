#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleRotorDlg.h"

#include "speed-and-resampling/VarnockStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using R = CDrehzahlQuelleRotorDlg;
constexpr DWORD kRotorCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kRotorEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

const DialogTemplate kRotorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    240,
    120,
    MAKEINTRESOURCEW(43172),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1064, MAKEINTRESOURCEW(43169), WS_VISIBLE, 7, 9, 90, 10},
        {WC_COMBOBOX, R::IdGenerated, L"", kRotorCombo, 100, 7, 133, 100},
        {WC_STATIC, 1065, MAKEINTRESOURCEW(43173), WS_VISIBLE, 7, 27, 90, 10},
        {WC_COMBOBOX, R::IdRotor, L"", kRotorCombo, 100, 25, 133, 100},
        {WC_STATIC, 1290, MAKEINTRESOURCEW(43174), WS_VISIBLE, 7, 45, 90, 10},
        {WC_EDIT, R::IdSource, L"", kRotorEdit | ES_READONLY, 100, 43, 133, 12},
        {WC_STATIC, 1291, MAKEINTRESOURCEW(43175), WS_VISIBLE, 7, 63, 90, 10},
        {WC_EDIT, R::IdRatio, L"", kRotorEdit | ES_READONLY, 100, 61, 60, 12},
        {WC_STATIC, 1292, MAKEINTRESOURCEW(43176), WS_VISIBLE, 7, 81, 90, 10},
        {WC_EDIT, R::IdExtra, L"", kRotorEdit, 100, 79, 60, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 99, 50, 14},
        {WC_BUTTON, R::IdApply, MAKEINTRESOURCEW(43027), WS_TABSTOP | WS_VISIBLE, 95, 99, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), WS_TABSTOP | WS_VISIBLE, 183, 99, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_rotorTemplate(R::kTemplateId, kRotorTemplate);

}  // namespace

CDrehzahlQuelleRotorDlg::CDrehzahlQuelleRotorDlg(CDrehzahlQuelleRotor& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module) {}

void CDrehzahlQuelleRotorDlg::ShowSource(int source) {
    if (source == -1) {
        m_sourceText = VarnockLoadString(varnock_text::NotAssigned);
        return;
    }
    CQtParamInstance params(nullptr);
    m_sourceText = params.ApplicationSignalName(source);
}

void CDrehzahlQuelleRotorDlg::TakeModuleValues() {
    m_values = m_module.Settings();
    m_generated = m_module.AppSignal();
    ShowSource(m_module.ShownSource());
    m_ratio = m_module.ShownRatio();
    if (IsShown()) {
        m_generatedCombo.Fill(Clavis::qSensor, m_generated, 0);
        m_rotor.Fill(Clavis::qLocation, m_values.location, 0);
    }
    Refresh();
}

void CDrehzahlQuelleRotorDlg::Update() {
    ShowSource(m_module.ShownSource());
    m_ratio = m_module.ShownRatio();
    if (IsShown()) {
        SetDlgItemText(IdSource, m_sourceText);
        CString ratio;
        ratio.Format(L"%g", static_cast<double>(m_ratio));
        SetDlgItemText(IdRatio, ratio);
    }
}

BOOL CDrehzahlQuelleRotorDlg::OnInitDialog() {
    CDerivedSourceDlg::OnInitDialog();
    m_generatedCombo.Fill(Clavis::qSensor, m_generated, 0);
    m_rotor.Fill(Clavis::qLocation, m_values.location, 0);
    UpdateData(FALSE);
    return TRUE;
}

void CDrehzahlQuelleRotorDlg::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdGenerated, m_generatedCombo);
    DDX_Control(pDX, IdRotor, m_rotor);
    DDX_Text(pDX, IdSource, m_sourceText);
    DDX_Text(pDX, IdRatio, m_ratio);
    DDX_Text(pDX, IdExtra, m_values.extraFactor);
}

bool CDrehzahlQuelleRotorDlg::Apply() {
    if (!UpdateData(TRUE) || !Numbers({m_values.extraFactor}))
        return false;
    m_generated = m_generatedCombo.Retrieve();
    m_values.location = m_rotor.Retrieve();
    int const mode = m_module.Mode();
    bool const restart = m_generated != m_module.AppSignal() || m_values.location != m_module.Settings().location;
    if (!m_module.AssignAppSignal(m_generated))
        m_generated = m_module.AppSignal();
    if (mode != -1) {
        CQtParamInstance params(nullptr);
        int const source = params.SpeedInfoOfRotor(mode, m_values.location);
        ShowSource(source);
        if (source == -1) {
            // The values wait for the next restart.
            m_module.SetSettings(m_values, m_module.RefreshDue());
            UpdateData(FALSE);
            return true;
        }
        m_ratio = params.RotorFrequencyRelativeToSpeedSourceRotor(mode, m_values.location);
        if (m_ratio == 0.0f) {
            m_module.SetSettings(m_values, m_module.RefreshDue());
            UpdateData(FALSE);
            return true;
        }
        UpdateData(FALSE);
    }
    m_module.SetSettings(m_values, restart);
    return true;
}
