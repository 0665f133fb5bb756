/*
 * Lays out the settings window of a scaled control value and carries edits between its controls
 * and the module. Show copies the module's settings into members with TakeModule, and OnInitDialog
 * puts these into the controls; Apply goes the other way and hands both settings structs back.
 * Test values take a shorter path: the test box, the set button and the test spin send them to the
 * module at once through HandTestValues. Block length and ratio stay out of the data exchange,
 * because the window shows them as derived, read-only text.
 */
#include "speed-and-resampling/ui/FueGroeSkaliertDlg.h"
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>

namespace {

using ScaledS = CFueGroeSkaliertDlg;
// Labels that the code never addresses share this id. The ones that EnableControls greys out need
// ids of their own, such as IdRealLabel.
constexpr UINT kLabelScaled = 0xFFFF;
// With CBS_DROPDOWNLIST the user can pick an entry but not type one.
constexpr DWORD kComboScaled = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEditScaled = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kButtonScaled = WS_TABSTOP | WS_VISIBLE;

// Positions and sizes are in dialog units, in the order x, y, width, height. The height of a combo
// box includes its opened list, hence 100 in rows that are only 18 units apart. The up-down
// controls carry no buddy style, so they write nothing into the edits beside them and OnNotify
// does the arithmetic.
const DialogTemplate kSkaliertTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    230,
    262,
    MAKEINTRESOURCEW(43085),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabelScaled, MAKEINTRESOURCEW(43078), WS_VISIBLE, 7, 9, 66, 10},
        {WC_COMBOBOX, ScaledS::IdSensor, L"", kComboScaled, 80, 7, 143, 100},
        {WC_STATIC, kLabelScaled, MAKEINTRESOURCEW(43079), WS_VISIBLE, 7, 27, 66, 10},
        {WC_COMBOBOX, ScaledS::IdCalculation, L"", kComboScaled, 80, 25, 143, 80},
        {WC_STATIC, kLabelScaled, MAKEINTRESOURCEW(43080), WS_VISIBLE, 7, 45, 66, 10},
        {WC_EDIT, ScaledS::IdResolution, L"", kEditScaled | ES_READONLY, 80, 43, 40, 12},
        {UPDOWN_CLASS, ScaledS::IdResolutionSpin, L"", UDS_ALIGNRIGHT | WS_VISIBLE, 120, 43, 10, 12},
        {WC_STATIC, kLabelScaled, MAKEINTRESOURCEW(43081), WS_VISIBLE, 135, 45, 60, 10},
        {WC_BUTTON, ScaledS::IdTest, MAKEINTRESOURCEW(43083), BS_AUTOCHECKBOX | kButtonScaled, 7, 63, 40, 10},
        {WC_EDIT, ScaledS::IdTestValue, L"", kEditScaled, 80, 61, 50, 12},
        {WC_BUTTON, ScaledS::IdSet, MAKEINTRESOURCEW(43084), kButtonScaled, 135, 60, 40, 14},
        {WC_EDIT, ScaledS::IdTestStep, L"", kEditScaled, 80, 78, 50, 12},
        {UPDOWN_CLASS, ScaledS::IdTestSpin, L"", UDS_ALIGNRIGHT | WS_VISIBLE, 130, 78, 10, 12},
        {WC_STATIC, kLabelScaled, MAKEINTRESOURCEW(43086), WS_VISIBLE, 7, 99, 66, 10},
        {WC_EDIT, ScaledS::IdOffset, L"", kEditScaled, 80, 97, 60, 12},
        {WC_STATIC, kLabelScaled, MAKEINTRESOURCEW(43087), WS_VISIBLE, 7, 117, 66, 10},
        {WC_EDIT, ScaledS::IdFactor, L"", kEditScaled, 80, 115, 60, 12},
        {WC_BUTTON, ScaledS::IdAbsolute, MAKEINTRESOURCEW(43088), BS_AUTOCHECKBOX | kButtonScaled, 7, 133, 100, 10},
        {WC_BUTTON, ScaledS::IdUseRatio, MAKEINTRESOURCEW(43089), BS_AUTOCHECKBOX | kButtonScaled, 7, 149, 70, 10},
        {WC_STATIC, ScaledS::IdRealLabel, MAKEINTRESOURCEW(43090), WS_VISIBLE, 17, 165, 60, 10},
        {WC_COMBOBOX, ScaledS::IdRealRotor, L"", kComboScaled, 80, 163, 143, 100},
        {WC_STATIC, ScaledS::IdDestinationLabel, MAKEINTRESOURCEW(43091), WS_VISIBLE, 17, 183, 60, 10},
        {WC_COMBOBOX, ScaledS::IdDestinationRotor, L"", kComboScaled, 80, 181, 143, 100},
        {WC_STATIC, ScaledS::IdRatioLabel, MAKEINTRESOURCEW(43092), WS_VISIBLE, 17, 201, 60, 10},
        {WC_EDIT, ScaledS::IdRatio, L"", kEditScaled | ES_READONLY, 80, 199, 60, 12},
        {WC_STATIC, kLabelScaled, MAKEINTRESOURCEW(43093), WS_VISIBLE, 7, 221, 66, 10},
        {WC_COMBOBOX, ScaledS::IdOutput, L"", kComboScaled, 80, 219, 143, 100},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kButtonScaled, 7, 241, 50, 14},
        {WC_BUTTON, ScaledS::IdApply, MAKEINTRESOURCEW(43027), kButtonScaled, 90, 241, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kButtonScaled, 173, 241, 50, 14},
    }};
// Registers the layout under the id that the constructor passes to the base class. It has to stay
// below kSkaliertTemplate, since objects in one source file are initialised from top to bottom.
const platform::ui::DialogTemplateRegistration g_skaliertTemplate(ScaledS::kTemplateId, kSkaliertTemplate);

}  // namespace

CFueGroeSkaliertDlg::CFueGroeSkaliertDlg(CFueGroeSkaliert& module)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_module(module) {
    // The title is formed once; a later Show does not renew it.
    SetDialogTitle(VarnockFormatString(varnock_text::SettingsTitle, module.UserIfName().GetString()));
}

CFueGroeSkaliertDlg::~CFueGroeSkaliertDlg() {
    // The combo boxes of the window are attached to members of this object, so the window has to
    // go before they do.
    if (IsWindow())
        DestroyWindow();
}

// Takes a snapshot for one opening of the window. Both structs are kept whole, so whatever Apply
// does not overwrite goes back as it was read here. m_testStep is left alone: it belongs to the
// window and keeps its last value while this object lives.
void CFueGroeSkaliertDlg::TakeModule() {
    m_simple = m_module.Settings();
    m_scaling = m_module.Scaling();
    m_blockLength = m_simple.sectionLength;
    // The rate is a divisor below and in ShowResolution, so a rate of zero or less is replaced by
    // 1.
    m_sampleRate = m_module.SampleRate() > 0.0f ? m_module.SampleRate() : 1.0f;
    m_calculation = m_simple.calculation;
    // DDX_Check works on an int, so flags are held as BOOL and turned back into bool by Apply.
    m_test = m_simple.testMode ? TRUE : FALSE;
    m_testValue = m_simple.testValue;
    m_offset = m_scaling.offset;
    m_factor = m_scaling.factor;
    m_absolute = m_scaling.absolute ? TRUE : FALSE;
    m_useRatio = m_scaling.useRatio ? TRUE : FALSE;
    m_ratio = m_module.CalculatedRatio();
    // Samples to milliseconds, rounded by adding a half before the cast cuts off: 1024 samples at
    // 48000 per second give 21.33 + 0.5, which becomes 21.
    m_resolution = static_cast<int>(static_cast<float>(m_blockLength) * 1000.0f / m_sampleRate + 0.5f);
}

void CFueGroeSkaliertDlg::Show() {
    // An open window is not loaded again, so entries not yet applied survive a second call.
    if (IsWindow()) {
        BringWindowToTop();
        return;
    }
    // Has to come before DisplayDialog, because OnInitDialog works from the members filled here.
    TakeModule();
    DisplayDialog();
}

void CFueGroeSkaliertDlg::ShowRatio(float ratio) {
    m_ratio = ratio;
    if (!IsWindow())
        return;
    CString text;
    text.Format(L"%g", static_cast<double>(ratio));
    SetDlgItemText(IdRatio, text);
}

BOOL CFueGroeSkaliertDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches the combo members filled next.
    CDialog3d::OnInitDialog();
    // A stored signal of -1 names no sensor; the module's AppSignal is preselected instead.
    int const signal = m_simple.signal != -1 ? m_simple.signal : m_module.AppSignal();
    m_sensor.Fill(Clavis::qSensor, signal, 0);
    m_realRotor.Fill(Clavis::qLocation, m_scaling.realRotor, 0);
    m_destinationRotor.Fill(Clavis::qLocation, m_scaling.destinationRotor, 0);
    m_output.Fill(Clavis::qSensor, m_scaling.outputSignal, 0);
    CFueGroeEinfachOptDlg::FillCalculations(*static_cast<CComboBox*>(GetDlgItem(IdCalculation)));
    // This exchange comes after FillCalculations because DDX_CBIndex can only select an entry that
    // is already in the combo.
    UpdateData(FALSE);
    ShowResolution();
    ShowRatio(m_ratio);
    EnableControls();
    return TRUE;
}

// Serves both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes them. A number that cannot be read makes UpdateData return FALSE, on which Apply leaves
// the module untouched.
void CFueGroeSkaliertDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSensor, m_sensor);
    DDX_Control(pDX, IdRealRotor, m_realRotor);
    DDX_Control(pDX, IdDestinationRotor, m_destinationRotor);
    DDX_Control(pDX, IdOutput, m_output);
    DDX_CBIndex(pDX, IdCalculation, m_calculation);
    DDX_Check(pDX, IdTest, m_test);
    DDX_Text(pDX, IdTestValue, m_testValue);
    DDX_Text(pDX, IdTestStep, m_testStep);
    DDX_Text(pDX, IdOffset, m_offset);
    DDX_Text(pDX, IdFactor, m_factor);
    DDX_Check(pDX, IdAbsolute, m_absolute);
    DDX_Check(pDX, IdUseRatio, m_useRatio);
}

// Works from the members, not from the controls, so callers read the controls first. A block
// length of 0 gives no resolution to spin, hence its two controls go grey.
void CFueGroeSkaliertDlg::EnableControls() {
    for (int id : {static_cast<int>(IdTestValue), static_cast<int>(IdSet), static_cast<int>(IdTestStep),
                   static_cast<int>(IdTestSpin)})
        GetDlgItem(id)->EnableWindow(m_test);
    for (int id : {static_cast<int>(IdRealLabel), static_cast<int>(IdRealRotor), static_cast<int>(IdDestinationLabel),
                   static_cast<int>(IdDestinationRotor), static_cast<int>(IdRatioLabel), static_cast<int>(IdRatio)})
        GetDlgItem(id)->EnableWindow(m_useRatio);
    for (int id : {static_cast<int>(IdResolution), static_cast<int>(IdResolutionSpin)})
        GetDlgItem(id)->EnableWindow(m_blockLength != 0 ? TRUE : FALSE);
}

void CFueGroeSkaliertDlg::ShowResolution() {
    m_resolution = static_cast<int>(static_cast<float>(m_blockLength) * 1000.0f / m_sampleRate + 0.5f);
    SetDlgItemInt(IdResolution, static_cast<UINT>(m_resolution), FALSE);
}

void CFueGroeSkaliertDlg::HandTestValues() { m_module.SetTestMode(m_test != FALSE, m_testValue); }

void CFueGroeSkaliertDlg::Apply() {
    if (!UpdateData(TRUE))
        return;
    m_simple.signal = m_sensor.Retrieve();
    // With nothing selected the combo yields -1, which becomes 0.
    m_simple.calculation = std::clamp(m_calculation, 0, 4);
    m_simple.sectionLength = m_blockLength;
    m_simple.testMode = m_test != FALSE;
    m_simple.testValue = m_testValue;
    m_scaling.offset = m_offset;
    m_scaling.factor = m_factor;
    m_scaling.absolute = m_absolute != FALSE;
    m_scaling.useRatio = m_useRatio != FALSE;
    m_scaling.realRotor = m_realRotor.Retrieve();
    m_scaling.destinationRotor = m_destinationRotor.Retrieve();
    m_scaling.outputSignal = m_output.Retrieve();
    m_module.ApplyScaling(m_scaling);
    m_module.ApplySettings(m_simple);
}

BOOL CFueGroeSkaliertDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: Apply(); return TRUE;
        case IdTest:
        case IdUseRatio:
            // The click has to reach m_test and m_useRatio before EnableControls looks at them.
            // The ratio box changes only the greying until Apply.
            UpdateData(TRUE);
            EnableControls();
            if (LOWORD(wParam) == IdTest)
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

BOOL CFueGroeSkaliertDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    // UDN_DELTAPOS arrives before the up-down moves its own position. The result 1 refuses that
    // move, so the control acts as a pair of arrow buttons and does not stop at an end of its
    // range.
    if (header != nullptr && header->code == UDN_DELTAPOS) {
        int const delta = reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta;
        if (header->idFrom == IdResolutionSpin && m_blockLength != 0) {
            m_blockLength = CFueGroeEinfachOptDlg::SpunBlockLength(m_blockLength, delta);
            ShowResolution();
            *pResult = 1;
            return TRUE;
        }
        if (header->idFrom == IdTestSpin) {
            // Picks up a value or step just typed before adding to it: 2 with step 0.5 and delta
            // -1 gives 1.5.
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

void CFueGroeSkaliertDlg::OnOK() {
    Apply();
    DestroyWindow();
}

// Edits not applied are dropped, but test values already handed over stay with the module.
void CFueGroeSkaliertDlg::OnCancel() { DestroyWindow(); }
