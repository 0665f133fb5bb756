/*
 * Edits the settings of either a control-value module or the display module, whichever constructor
 * was used; the other pointer stays null. TakeModule reads the owner's state into the members,
 * UpdateData moves them to and from the controls, and Apply hands them back. Which controls are
 * enabled follows from the module's concrete type, found by dynamic_cast. Signal, calculation and
 * resolution wait for Apply, while the test check box, the Set button and the test spin act on the
 * module at once.
 */
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"
#include "speed-and-resampling/control-values/FueGroeEinfach.h"
#include "speed-and-resampling/ui/VarnockUi.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>

namespace {

using O = CFueGroeEinfachOptDlg;
constexpr UINT kOptLabel = 0xFFFF;
constexpr DWORD kOptCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kOptEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kOptButton = WS_TABSTOP | WS_VISIBLE;

// The resolution edit is read-only and changes through its spin alone, so m_blockLength stays the
// one source of the resolution and no typed number has to be turned back into samples.
const DialogTemplate kFueGroeOptTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    140,
    MAKEINTRESOURCEW(43077),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kOptLabel, MAKEINTRESOURCEW(43078), WS_VISIBLE, 7, 9, 60, 10},
        {WC_COMBOBOX, O::IdSensor, L"", kOptCombo, 75, 7, 138, 100},
        {WC_STATIC, kOptLabel, MAKEINTRESOURCEW(43079), WS_VISIBLE, 7, 27, 60, 10},
        {WC_COMBOBOX, O::IdCalculation, L"", kOptCombo, 75, 25, 138, 80},
        {WC_STATIC, kOptLabel, MAKEINTRESOURCEW(43080), WS_VISIBLE, 7, 45, 60, 10},
        {WC_EDIT, O::IdResolution, L"", kOptEdit | ES_READONLY, 75, 43, 40, 12},
        {UPDOWN_CLASS, O::IdResolutionSpin, L"", UDS_ALIGNRIGHT | WS_VISIBLE, 115, 43, 10, 12},
        {WC_STATIC, kOptLabel, MAKEINTRESOURCEW(43081), WS_VISIBLE, 130, 45, 60, 10},
        {WC_BUTTON, O::IdTestGroup, MAKEINTRESOURCEW(43082), BS_GROUPBOX | WS_VISIBLE, 7, 62, 206, 48},
        {WC_BUTTON, O::IdTest, MAKEINTRESOURCEW(43083), BS_AUTOCHECKBOX | kOptButton, 14, 76, 40, 10},
        {WC_EDIT, O::IdTestValue, L"", kOptEdit, 60, 74, 50, 12},
        {WC_BUTTON, O::IdSet, MAKEINTRESOURCEW(43084), kOptButton, 115, 73, 40, 14},
        {WC_EDIT, O::IdTestStep, L"", kOptEdit, 60, 91, 50, 12},
        {UPDOWN_CLASS, O::IdTestSpin, L"", UDS_ALIGNRIGHT | WS_VISIBLE, 110, 91, 10, 12},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kOptButton, 7, 119, 50, 14},
        {WC_BUTTON, O::IdApply, MAKEINTRESOURCEW(43027), kOptButton, 85, 119, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kOptButton, 163, 119, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_fueGroeOptTemplate(O::kTemplateId, kFueGroeOptTemplate);

}  // namespace

CFueGroeEinfachOptDlg::CFueGroeEinfachOptDlg(CFueGroeBasis& module)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_module(&module) {
    SetDialogTitle(VarnockFormatString(varnock_text::SettingsTitle, module.UserIfName().GetString()));
}

CFueGroeEinfachOptDlg::CFueGroeEinfachOptDlg(CFueGroeAnzeiger& display)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_display(&display) {
    SetDialogTitle(VarnockFormatString(varnock_text::SettingsTitle, display.UserIfName().GetString()));
}

CFueGroeEinfachOptDlg::~CFueGroeEinfachOptDlg() {
    if (IsWindow())
        DestroyWindow();
}

// Everything is reset first, so a module type that offers no calculation, steps or test mode
// leaves the matching controls disabled. With the display as owner m_module is null, both casts
// give null and the resets stand. The sample rate falls back to 1 when there is no positive one,
// because ShowResolution divides by it.
void CFueGroeEinfachOptDlg::TakeModule() {
    m_signal = m_module != nullptr ? m_module->AppSignal() : m_display->Source();
    m_sampleRate = m_module != nullptr && m_module->SampleRate() > 0.0f ? m_module->SampleRate() : 1.0f;
    m_blockLength = 0;
    m_calculation = 0;
    m_hasCalculation = false;
    m_testAvailable = false;
    m_test = FALSE;
    m_testValue = 0.0f;
    // The simple value reads calculation, steps and test mode; the external one test mode only;
    // the others (time, speed sources) none of them.
    if (auto const* simple = dynamic_cast<CFueGroeEinfach const*>(m_module)) {
        SFueGroeEinfachSettings const settings = simple->Settings();
        m_blockLength = settings.sectionLength;
        // Kept within the five entries of the combo box, so the index always names one of them.
        m_calculation = std::clamp(settings.calculation, 0, 4);
        m_hasCalculation = true;
        m_testAvailable = true;
        m_test = settings.testMode ? TRUE : FALSE;
        m_testValue = settings.testValue;
    } else if (auto const* external = dynamic_cast<CFueGroeExtern const*>(m_module)) {
        m_testAvailable = true;
        m_test = external->TestMode() ? TRUE : FALSE;
        m_testValue = external->TestValue();
    }
}

void CFueGroeEinfachOptDlg::Show() {
    TakeModule();
    // An open window is refilled from the owner's current state, which drops entries not yet
    // applied. The calculation names are not added again; that happens once per window, in
    // OnInitDialog.
    if (IsWindow()) {
        m_sensor.Fill(Clavis::qSensor, m_signal, 0);
        static_cast<CComboBox*>(GetDlgItem(IdCalculation))->SetCurSel(m_calculation);
        UpdateData(FALSE);
        ShowResolution();
        EnableControls();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CFueGroeEinfachOptDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_sensor.Fill(Clavis::qSensor, m_signal, 0);
    // The names must be in the combo box before UpdateData, since DDX_CBIndex can select only an
    // entry that exists.
    FillCalculations(*static_cast<CComboBox*>(GetDlgItem(IdCalculation)));
    UpdateData(FALSE);
    ShowResolution();
    EnableControls();
    return TRUE;
}

void CFueGroeEinfachOptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSensor, m_sensor);
    DDX_CBIndex(pDX, IdCalculation, m_calculation);
    DDX_Check(pDX, IdTest, m_test);
    DDX_Text(pDX, IdTestValue, m_testValue);
    DDX_Text(pDX, IdTestStep, m_testStep);
}

// The test value, step, spin and Set button need both a module with a test mode and the check box
// ticked, so this must run again whenever m_test changes.
void CFueGroeEinfachOptDlg::EnableControls() {
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IdCalculation, m_hasCalculation);
    for (int id : {static_cast<int>(IdResolution), static_cast<int>(IdResolutionSpin)})
        enable(id, m_blockLength != 0);
    for (int id : {static_cast<int>(IdTestGroup), static_cast<int>(IdTest)})
        enable(id, m_testAvailable);
    for (int id : {static_cast<int>(IdTestValue), static_cast<int>(IdSet), static_cast<int>(IdTestStep),
                   static_cast<int>(IdTestSpin)})
        enable(id, m_testAvailable && m_test != FALSE);
}

// Samples per step as whole milliseconds, rounded by adding one half: 512 samples at 48000 Hz give
// 10.67 + 0.5, cut to 11. A length of 0 shows 0.
void CFueGroeEinfachOptDlg::ShowResolution() {
    m_resolution = static_cast<int>(static_cast<float>(m_blockLength) * 1000.0f / m_sampleRate + 0.5f);
    SetDlgItemInt(IdResolution, static_cast<UINT>(m_resolution), FALSE);
}

void CFueGroeEinfachOptDlg::FillCalculations(CComboBox& combo) {
    for (UINT text : {43250, 43251, 43252, 43253, 43254})
        combo.AddString(platform::LoadLibraryString(text));
}

// Only the sign of delta counts, not its size. Doubling goes 1024, 2048, 4096 and stays there;
// 3000 also becomes 4096. Halving takes 101 to 50, while 100 and anything below stay unchanged.
unsigned CFueGroeEinfachOptDlg::SpunBlockLength(unsigned length, int delta) {
    if (delta < 0)
        return length > 2047 ? 4096u : length * 2;
    return length > 100 ? length / 2 : length;
}

void CFueGroeEinfachOptDlg::HandTestValues() {
    if (auto* simple = dynamic_cast<CFueGroeEinfach*>(m_module)) {
        simple->SetTestMode(m_test != FALSE, m_testValue);
    } else if (auto* external = dynamic_cast<CFueGroeExtern*>(m_module)) {
        // The value goes first, so that the test mode does not start with the previous one.
        external->SetTestValue(m_testValue);
        external->SetTestMode(m_test != FALSE);
    }
}

void CFueGroeEinfachOptDlg::Apply() {
    // UpdateData fails when a number field holds no valid number; nothing is handed over then.
    if (!UpdateData(TRUE))
        return;
    if (m_display != nullptr) {
        // The display only reads the value; its gauge is renamed with the new source.
        m_signal = m_sensor.Retrieve();
        m_display->SetSource(m_signal);
        return;
    }
    // Through the registry: a signal another module generates is refused and the module's stays.
    bool const taken = m_module->ApplySettingsSignal(m_sensor.Retrieve());
    // Read back from the module instead of the control: after a refusal this is the old signal,
    // and the settings, the sensor box and the gauge below all follow it.
    m_signal = m_module->AppSignal();
    if (auto* simple = dynamic_cast<CFueGroeEinfach*>(m_module)) {
        // Starts from the module's current settings, so fields this window does not offer keep
        // their values. A block length of 0 means there are no steps to set and leaves the section
        // length alone.
        SFueGroeEinfachSettings settings = simple->Settings();
        settings.signal = m_signal;
        settings.calculation = std::clamp(m_calculation, 0, 4);
        if (m_blockLength != 0)
            settings.sectionLength = m_blockLength;
        settings.testMode = m_test != FALSE;
        settings.testValue = m_testValue;
        simple->ApplySettings(settings);
    } else if (auto* external = dynamic_cast<CFueGroeExtern*>(m_module)) {
        // After a refusal the external value's window keeps the signal it had.
        if (taken)
            external->SetWindowSignal(m_signal);
        HandTestValues();
    }
    m_sensor.Fill(Clavis::qSensor, m_signal, 0);
    // The module may have no gauge window; an existing one takes over the name and unit of the
    // signal.
    if (CFueGroeEinfachDialog* gauge = varnockui::DisplayWindowOf(*m_module))
        gauge->SetAppSignal(m_signal);
}

BOOL CFueGroeEinfachOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: Apply(); return TRUE;
        case IdTest:
            // Fetches the new check state first, since both calls below work on m_test and not on
            // the control.
            UpdateData(TRUE);
            EnableControls();
            HandTestValues();
            return TRUE;
        case IdSet:
            UpdateData(TRUE);
            HandTestValues();
            return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// Both spins serve as mere pairs of buttons: a result of 1 tells the up-down control not to change
// its own position, and the new value is worked out here from the delta.
BOOL CFueGroeEinfachOptDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->code == UDN_DELTAPOS) {
        int const delta = reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta;
        if (header->idFrom == IdResolutionSpin && m_blockLength != 0) {
            // Taken with Apply.
            m_blockLength = SpunBlockLength(m_blockLength, delta);
            ShowResolution();
            *pResult = 1;
            return TRUE;
        }
        if (header->idFrom == IdTestSpin && m_testAvailable) {
            // Picks up a typed value and step first, so the spin counts from what the fields show:
            // 2.5 with step 0.5 and delta -1 gives 2. Only the value field is written back, then
            // the module gets the value without waiting for Apply.
            UpdateData(TRUE);
            m_testValue += static_cast<float>(delta) * m_testStep;
            CString text;
            text.Format(L"%g", static_cast<double>(m_testValue));
            SetDlgItemText(IdTestValue, text);
            HandTestValues();
            *pResult = 1;
            return TRUE;
        }
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

// The window is destroyed and not just hidden, so IsShown turns false and the next Show builds it
// anew through OnInitDialog.
void CFueGroeEinfachOptDlg::OnOK() {
    Apply();
    DestroyWindow();
}

// Drops a changed signal, calculation or resolution that was not applied. Test values already
// handed over stay with the module.
void CFueGroeEinfachOptDlg::OnCancel() { DestroyWindow(); }
