#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"

#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"
#include "speed-and-resampling/ui/VarnockUi.h"
#include "speed-and-resampling/ui/VarnockUiDll.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

namespace {

using O = CFueGroeEinfachOptDlg;
constexpr UINT kOptLabel = 0xFFFF;
constexpr DWORD kOptCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kOptEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kOptButton = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kFueGroeOptTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    140,
    L"Control Value Settings",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kOptLabel, L"Sensor signal:", WS_VISIBLE, 7, 9, 60, 10},
        {WC_COMBOBOX, O::IdSensor, L"", kOptCombo, 75, 7, 138, 100},
        {WC_STATIC, kOptLabel, L"Calculation:", WS_VISIBLE, 7, 27, 60, 10},
        {WC_COMBOBOX, O::IdCalculation, L"", kOptCombo, 75, 25, 138, 80},
        {WC_STATIC, kOptLabel, L"Time resolution:", WS_VISIBLE, 7, 45, 60, 10},
        {WC_EDIT, O::IdResolution, L"", kOptEdit | ES_READONLY, 75, 43, 40, 12},
        {UPDOWN_CLASS, O::IdResolutionSpin, L"", UDS_ALIGNRIGHT | WS_VISIBLE, 115, 43, 10, 12},
        {WC_STATIC, kOptLabel, L"milliseconds", WS_VISIBLE, 130, 45, 60, 10},
        {WC_BUTTON, O::IdTestGroup, L"Test Mode", BS_GROUPBOX | WS_VISIBLE, 7, 62, 206, 48},
        {WC_BUTTON, O::IdTest, L"Test", BS_AUTOCHECKBOX | kOptButton, 14, 76, 40, 10},
        {WC_EDIT, O::IdTestValue, L"", kOptEdit, 60, 74, 50, 12},
        {WC_BUTTON, O::IdSet, L"Set", kOptButton, 115, 73, 40, 14},
        {WC_EDIT, O::IdTestStep, L"", kOptEdit, 60, 91, 50, 12},
        {UPDOWN_CLASS, O::IdTestSpin, L"", UDS_ALIGNRIGHT | WS_VISIBLE, 110, 91, 10, 12},
        {WC_BUTTON, IDCANCEL, L"Cancel", kOptButton, 7, 119, 50, 14},
        {WC_BUTTON, O::IdApply, L"Apply", kOptButton, 85, 119, 50, 14},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kOptButton, 163, 119, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_fueGroeOptTemplate(O::kTemplateId, kFueGroeOptTemplate);

}  // namespace

CFueGroeEinfachOptDlg::CFueGroeEinfachOptDlg(CFueGroeBasis& module)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_module(module) {
    CString title;
    title.Format(L"%s Settings", module.UserIfName().GetString());
    SetDialogTitle(title);
}

CFueGroeEinfachOptDlg::~CFueGroeEinfachOptDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CFueGroeEinfachOptDlg::Show() {
    if (IsWindow()) {
        m_sensor.Fill(Clavis::qSensor, m_module.AppSignal(), 0);
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

BOOL CFueGroeEinfachOptDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_sensor.Fill(Clavis::qSensor, m_module.AppSignal(), 0);
    auto* calculation = static_cast<CComboBox*>(GetDlgItem(IdCalculation));
    for (wchar_t const* text :
         {L"Standard (lin. average)", L"Absolut value (averaged)", L"RMS value", L"RMS value in dB", L"Peak value"})
        calculation->AddString(text);
    calculation->SetCurSel(0);
    // The base offers neither a calculation, a block length nor a test mode.
    for (int id : {static_cast<int>(IdCalculation), static_cast<int>(IdResolution), static_cast<int>(IdResolutionSpin),
                   static_cast<int>(IdTestGroup), static_cast<int>(IdTest), static_cast<int>(IdTestValue),
                   static_cast<int>(IdSet), static_cast<int>(IdTestStep), static_cast<int>(IdTestSpin)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(FALSE);
    return TRUE;
}

void CFueGroeEinfachOptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSensor, m_sensor);
}

void CFueGroeEinfachOptDlg::Apply() {
    // Through the registry: a signal another module generates is refused and the module's stays.
    m_module.ApplySettingsSignal(m_sensor.Retrieve());
    m_sensor.Fill(Clavis::qSensor, m_module.AppSignal(), 0);
    if (CFueGroeEinfachDialog* gauge = varnockui::DisplayWindowOf(m_module))
        gauge->SetAppSignal(m_module.AppSignal());
}

BOOL CFueGroeEinfachOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CFueGroeEinfachOptDlg::OnOK() {
    Apply();
    DestroyWindow();
}

void CFueGroeEinfachOptDlg::OnCancel() { DestroyWindow(); }
