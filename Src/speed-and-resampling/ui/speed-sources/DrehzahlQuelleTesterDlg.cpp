#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleTesterDlg.h"

#include "speed-and-resampling/VarnockStrings.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using T = CDrehzahlQuelleTesterDlg;
constexpr unsigned kValuesUnusable = 4;  // "Entered values cannot be used..."
constexpr DWORD kTesterEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kTesterText = WS_VISIBLE;

const DialogTemplate kTesterTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    270,
    160,
    MAKEINTRESOURCEW(43177),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1064, MAKEINTRESOURCEW(43178), kTesterText, 7, 9, 120, 10},
        {WC_COMBOBOX, T::IdSignal, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 130, 7, 133, 100},
        {WC_BUTTON, 1290, MAKEINTRESOURCEW(43179), BS_GROUPBOX | WS_VISIBLE, 7, 25, 256, 106},
        {WC_BUTTON, T::IdFixed, MAKEINTRESOURCEW(43180), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14,
         40, 90, 10},
        {WC_BUTTON, T::IdRamp, MAKEINTRESOURCEW(43181), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 58, 90, 10},
        {WC_BUTTON, T::IdOff, MAKEINTRESOURCEW(43182), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 112, 200, 10},
        {WC_EDIT, T::IdFixedSpeed, L"", kTesterEdit | WS_GROUP, 108, 38, 40, 12},
        {WC_STATIC, 1291, MAKEINTRESOURCEW(43183), kTesterText, 108, 58, 44, 10},
        {WC_EDIT, T::IdRampStart, L"", kTesterEdit, 154, 56, 40, 12},
        {WC_STATIC, 1292, MAKEINTRESOURCEW(43184), kTesterText, 198, 58, 16, 10},
        {WC_EDIT, T::IdRampEnd, L"", kTesterEdit, 216, 56, 40, 12},
        {WC_STATIC, 1293, MAKEINTRESOURCEW(43185), kTesterText, 108, 76, 44, 10},
        {WC_EDIT, T::IdAcceleration, L"", kTesterEdit, 154, 74, 40, 12},
        {WC_STATIC, 1294, MAKEINTRESOURCEW(43186), kTesterText, 198, 76, 30, 10},
        {WC_STATIC, 1295, MAKEINTRESOURCEW(43187), kTesterText, 24, 94, 36, 10},
        {WC_BUTTON, T::IdUp, MAKEINTRESOURCEW(43188), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 62, 94,
         30, 10},
        {WC_BUTTON, T::IdDown, MAKEINTRESOURCEW(43189), BS_AUTORADIOBUTTON | WS_VISIBLE, 94, 94, 34, 10},
        {WC_BUTTON, T::IdUpDown, MAKEINTRESOURCEW(43190), BS_AUTORADIOBUTTON | WS_VISIBLE, 130, 94, 56, 10},
        {WC_BUTTON, T::IdRestart, MAKEINTRESOURCEW(43191), WS_GROUP | WS_TABSTOP | WS_VISIBLE, 206, 92, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 138, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), WS_TABSTOP | WS_VISIBLE, 110, 138, 50, 14},
        {WC_BUTTON, T::IdApply, MAKEINTRESOURCEW(43027), WS_TABSTOP | WS_VISIBLE, 213, 138, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_testerTemplate(T::kTemplateId, kTesterTemplate);

// Rounded rpm; a stored speed beyond an int shows as its end, one that is no number as 0.
int Rpm(float hz) {
    float const rpm = hz * 60.0f + 0.5f;
    if (std::isnan(rpm))
        return 0;
    return static_cast<int>(std::clamp(static_cast<double>(rpm), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

CDrehzahlQuelleTesterDlg::CDrehzahlQuelleTesterDlg(CDrehzahlQuelleTester& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module) {}

void CDrehzahlQuelleTesterDlg::TakeModuleValues() {
    STesterSettings const s = m_module.Settings();
    m_signal = m_module.AppSignal();
    m_mode = s.mode;
    m_fixed = Rpm(s.fixedSpeed);
    m_start = Rpm(s.rampStart);
    m_end = Rpm(s.rampEnd);
    m_acceleration = Rpm(s.acceleration);
    m_direction = s.direction;
    if (IsShown()) {
        m_signalCombo.Fill(Clavis::qSensor, m_signal, 0);
        UpdateData(FALSE);
        UpdateStates();
    }
}

BOOL CDrehzahlQuelleTesterDlg::OnInitDialog() {
    CDerivedSourceDlg::OnInitDialog();
    m_signalCombo.Fill(Clavis::qSensor, m_signal, 0);
    UpdateData(FALSE);
    UpdateStates();
    return TRUE;
}

void CDrehzahlQuelleTesterDlg::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdSignal, m_signalCombo);
    DDX_Radio(pDX, IdFixed, m_mode);
    DDX_Text(pDX, IdFixedSpeed, m_fixed);
    DDX_Text(pDX, IdRampStart, m_start);
    DDX_Text(pDX, IdRampEnd, m_end);
    DDX_Text(pDX, IdAcceleration, m_acceleration);
    DDX_Radio(pDX, IdUp, m_direction);
}

void CDrehzahlQuelleTesterDlg::UpdateStates() {
    Enable(IdFixedSpeed, m_mode == 0);
    for (int id : {IdRampStart, IdRampEnd, IdAcceleration, IdUp, IdDown, IdUpDown, IdRestart})
        Enable(id, m_mode == 1);
}

bool CDrehzahlQuelleTesterDlg::OnButton(int id) {
    if (id == IdFixed || id == IdRamp || id == IdOff) {
        UpdateData(TRUE);
        UpdateStates();
        return true;
    }
    if (id == IdRestart) {
        m_module.ResetRamp();
        return true;
    }
    return false;
}

bool CDrehzahlQuelleTesterDlg::Apply() {
    if (!UpdateData(TRUE))
        return false;
    STesterSettings s;
    s.mode = m_mode;
    s.fixedSpeed = static_cast<float>(m_fixed) / 60.0f;
    s.rampStart = static_cast<float>(m_start) / 60.0f;
    s.rampEnd = static_cast<float>(m_end) / 60.0f;
    s.acceleration = static_cast<float>(m_acceleration) / 60.0f;
    s.direction = m_direction;
    if (!CDrehzahlQuelleTester::Valid(s)) {
        AfxMessageBox(VarnockLoadString(kValuesUnusable), MB_ICONERROR);
        // Read but unusable: OK still closes.
        return true;
    }
    m_signal = m_signalCombo.Retrieve();
    // A signal another module generates is refused; the module keeps its own.
    if (!m_module.AssignAppSignal(m_signal))
        m_signal = -1;
    m_module.SetSettings(s);
    return true;
}
