/*
 * Keeps one settings window per camshaft speed source and offers them to the rest of the program
 * through the camshaft windows hook. Show creates the dialog object on first use and displays it;
 * Forget deletes it. Within a dialog, Fill copies the source's settings into the controls and
 * Refresh adds status and statistics, while Apply checks the input and hands it back to the
 * source. The controls alone hold unsaved edits. OK and Cancel destroy only the window, so the
 * object stays in the map for the next Show.
 */
#include "speed-and-resampling/ui/DrehzahlNockenwelleDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/ResampUi.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <utility>

namespace {

using N = CDrehzahlNockenwelleDlg;
// Also used by the group box; none of the controls with this id can be addressed singly.
constexpr UINT kCamLabel = 0xFFFF;
constexpr DWORD kCamCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCamEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kCamButton = WS_TABSTOP | WS_VISIBLE;

// IdMean starts with a text of its own, which stays until Refresh has statistics to show. WS_GROUP
// on IdHigh starts the radio group that IdLow continues.
const DialogTemplate kCamTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    196,
    MAKEINTRESOURCEW(43012),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43013), WS_VISIBLE, 7, 9, 110, 10},
        {WC_COMBOBOX, N::IdSensor, L"", kCamCombo, 120, 7, 133, 100},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43014), WS_VISIBLE, 7, 25, 110, 10},
        {WC_COMBOBOX, N::IdTarget, L"", kCamCombo, 120, 23, 133, 100},
        {WC_BUTTON, kCamLabel, MAKEINTRESOURCEW(43015), BS_GROUPBOX | WS_VISIBLE, 7, 41, 246, 128},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43016), WS_VISIBLE, 14, 55, 100, 10},
        {WC_EDIT, N::IdPulses, L"", kCamEdit | ES_NUMBER, 120, 53, 40, 12},
        {UPDOWN_CLASS, N::IdPulsesSpin, L"", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | WS_VISIBLE, 160, 53, 10, 12},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43017), WS_VISIBLE, 14, 71, 100, 10},
        {WC_EDIT, N::IdPattern, L"", kCamEdit, 120, 69, 80, 12},
        {WC_EDIT, N::IdStatus, L"", kCamEdit | ES_READONLY, 205, 69, 40, 12},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43018), WS_VISIBLE, 14, 89, 200, 10},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43019), WS_VISIBLE, 14, 103, 50, 10},
        {WC_EDIT, N::IdUpper, L"", kCamEdit, 70, 101, 50, 12},
        {WC_EDIT, N::IdLower, L"", kCamEdit, 70, 117, 50, 12},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43020), WS_VISIBLE, 130, 103, 50, 10},
        {WC_EDIT, N::IdMax, L"", kCamEdit | ES_READONLY, 185, 101, 60, 12},
        {WC_EDIT, N::IdMin, L"", kCamEdit | ES_READONLY, 185, 117, 60, 12},
        {WC_EDIT, N::IdMean, MAKEINTRESOURCEW(43021), kCamEdit | ES_READONLY, 185, 133, 60, 12},
        {WC_BUTTON, N::IdStatistics, MAKEINTRESOURCEW(43022), kCamButton, 130, 132, 20, 14},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43023), WS_VISIBLE, 14, 153, 35, 10},
        {WC_BUTTON, N::IdHigh, MAKEINTRESOURCEW(43024), BS_AUTORADIOBUTTON | WS_GROUP | kCamButton, 52, 153, 35, 10},
        {WC_BUTTON, N::IdLow, MAKEINTRESOURCEW(43025), BS_AUTORADIOBUTTON | kCamButton, 90, 153, 35, 10},
        {WC_STATIC, kCamLabel, MAKEINTRESOURCEW(43026), WS_VISIBLE, 128, 153, 35, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kCamButton, 7, 175, 50, 14},
        {WC_BUTTON, N::IdApply, MAKEINTRESOURCEW(43027), kCamButton, 105, 175, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kCamButton, 203, 175, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_camTemplate(N::kTemplateId, kCamTemplate);

// Owns the dialogs, keyed by the address of the source. Each dialog holds a reference to its
// source, so Forget has to be called before that source goes away.
class VarnockCamshaftWindowsUi : public varnock::CamshaftWindows {
public:
    void Show(CDrehzahlNockenwelleNp& source) override {
        // The lookup inserts an empty entry for a new source, which the next lines fill.
        // References into a std::map stay valid when other entries come or go.
        std::unique_ptr<CDrehzahlNockenwelleDlg>& window = m_windows[&source];
        if (!window)
            window = std::make_unique<CDrehzahlNockenwelleDlg>(source);
        window->Display();
    }
    // Erasing the entry runs the dialog's destructor, which also closes a window still open. A
    // source that never had a dialog is simply not found.
    void Forget(CDrehzahlNockenwelleNp const& source) override { m_windows.erase(&source); }
    // The caller gets a borrowed pointer that is valid until Forget; a dialog whose window is
    // closed is returned as well.
    CDrehzahlNockenwelleDlg* Find(CDrehzahlNockenwelleNp const& source) const {
        auto const found = m_windows.find(&source);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    std::map<CDrehzahlNockenwelleNp const*, std::unique_ptr<CDrehzahlNockenwelleDlg>> m_windows;
};

using VarnockCamshaftWindowsHook =
    platform::HookFunctions<varnock::CamshaftWindows, &varnock::RegisterCamshaftWindows, &varnock::GetCamshaftWindows>;

platform::HookRegistration<VarnockCamshaftWindowsUi, VarnockCamshaftWindowsHook> g_varnockCamshaftWindows;

// Accepts the text only if all of it is one finite number: "1.5" passes, "1.5V" stops at the V and
// is refused, and "1e99" overflows to infinity and is refused. The empty text needs its own test,
// because there the end pointer already stands on the terminator. value is written only on
// success.
bool CamNumber(CWnd& window, int id, float& value) {
    CString text;
    window.GetDlgItemText(id, text);
    wchar_t* end = nullptr;
    float const v = std::wcstof(text.GetString(), &end);
    if (text.IsEmpty() || *end != L'\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

}  // namespace

namespace varnockui {

CDrehzahlNockenwelleDlg* CamshaftWindowOf(CDrehzahlNockenwelleNp const& source) {
    // The cast gives null both when no implementation is registered and when a different one is.
    auto* windows = dynamic_cast<VarnockCamshaftWindowsUi*>(varnock::GetCamshaftWindows());
    return windows != nullptr ? windows->Find(source) : nullptr;
}

}  // namespace varnockui

// Creates no window yet; Display does that. The title takes the source's name as it is at this
// moment.
CDrehzahlNockenwelleDlg::CDrehzahlNockenwelleDlg(CDrehzahlNockenwelleNp& source)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_source(source) {
    SetDialogTitle(VarnockFormatString(varnock_text::SettingsTitle, source.UserIfName().GetString()));
}

CDrehzahlNockenwelleDlg::~CDrehzahlNockenwelleDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CDrehzahlNockenwelleDlg::Display() {
    if (IsWindow()) {
        // Showing a window that is already open reloads it from the source, so edits not yet
        // applied are overwritten.
        Fill();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

void CDrehzahlNockenwelleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSensor, m_sensor);
    DDX_Control(pDX, IdTarget, m_target);
}

BOOL CDrehzahlNockenwelleDlg::OnInitDialog() {
    // The base call attaches the two combo boxes through DoDataExchange; Fill needs them attached.
    CDialog3d::OnInitDialog();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdPulsesSpin)))
        spin->SetRange(1, 100);
    Fill();
    return TRUE;
}

void CDrehzahlNockenwelleDlg::Fill() {
    CamshaftSettings const s = m_source.Settings();
    m_sensor.Fill(Clavis::qSensor, s.sensor, 0);
    m_target.Fill(Clavis::qSensor, s.target, 2);
    CString text;
    text.Format(L"%d", s.pulsesPerRev);
    SetDlgItemText(IdPulses, text);
    SetDlgItemText(IdPattern, s.pattern);
    // %g prints six significant digits, so 1.234567 appears as 1.23457, and Apply later stores
    // what the text says.
    text.Format(L"%g", static_cast<double>(s.upper));
    SetDlgItemText(IdUpper, text);
    text.Format(L"%g", static_cast<double>(s.lower));
    SetDlgItemText(IdLower, text);
    // Clears every button with an id from IdHigh to IdLow before checking one, so no other
    // control's id may lie between them.
    CheckRadioButton(IdHigh, IdLow, s.high ? IdHigh : IdLow);
    Refresh();
}

// Changes only the read-only fields, so it can run while the user is editing. Without statistics
// the earlier numbers stay as they are.
void CDrehzahlNockenwelleDlg::Refresh() {
    CString const status = m_source.StatusText();
    SetDlgItemText(IdStatus, status);
    GetDlgItem(IdStatus)->EnableWindow(status.IsEmpty() ? FALSE : TRUE);
    float statistics[4];
    if (!m_source.Statistics(statistics))
        return;
    CString text;
    // The array holds the minimum at 0, the maximum at 1, the mean at 2 and its spread at 3; a
    // mean of 12.5 with 0.125 is shown as "12.50 ±0.125".
    text.Format(L"%g", static_cast<double>(statistics[1]));
    SetDlgItemText(IdMax, text);
    text.Format(L"%g", static_cast<double>(statistics[0]));
    SetDlgItemText(IdMin, text);
    text.Format(L"%5.2f \u00b1%3.3f", static_cast<double>(statistics[2]), static_cast<double>(statistics[3]));
    SetDlgItemText(IdMean, text);
}

// Returns true only when the settings were handed over. All checks come before ApplySettings, so
// refused input leaves the source unchanged. Starting from the current settings preserves whatever
// the controls do not cover.
bool CDrehzahlNockenwelleDlg::Apply() {
    CamshaftSettings s = m_source.Settings();
    CString pulses;
    GetDlgItemText(IdPulses, pulses);
    CString pattern;
    GetDlgItemText(IdPattern, pattern);
    // An empty field gives 0, which goes to Acceptable together with the pattern.
    int const count = static_cast<int>(std::wcstol(pulses.GetString(), nullptr, 10));
    if (!CamPatternMatcher::Acceptable(pattern, count)) {
        AfxMessageBox(VarnockLoadString(varnock_text::InvalidPulsePattern), MB_ICONINFORMATION);
        return false;
    }
    float upper = 0.0f, lower = 0.0f;
    // The pairs carry pointers, so the loop fills the two locals. The upper limit is tested first,
    // and the first bad field gets the focus.
    for (auto [id, value] : {std::pair{IdUpper, &upper}, std::pair{IdLower, &lower}})
        if (!CamNumber(*this, id, *value)) {
            AfxMessageBox(VarnockLoadString(varnock_text::EnterANumber), MB_ICONEXCLAMATION);
            GetDlgItem(id)->SetFocus();
            return false;
        }
    s.pulsesPerRev = count;
    s.pattern = pattern;
    s.upper = upper;
    s.lower = lower;
    s.high = IsDlgButtonChecked(IdHigh) == BST_CHECKED;
    s.sensor = m_sensor.Retrieve();
    s.target = m_target.Retrieve();
    m_source.ApplySettings(s);
    return true;
}

BOOL CDrehzahlNockenwelleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IdApply) {
            // The result does not matter here, because the window stays open either way.
            Apply();
            return TRUE;
        }
        if (LOWORD(wParam) == IdStatistics) {
            m_source.RequestStatistics();
            Refresh();
            return TRUE;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CDrehzahlNockenwelleDlg::OnOK() {
    // After refused input the window stays open for correction. The base version is not called,
    // since it would end a modal dialog.
    if (Apply())
        DestroyWindow();
}

void CDrehzahlNockenwelleDlg::OnCancel() { DestroyWindow(); }
