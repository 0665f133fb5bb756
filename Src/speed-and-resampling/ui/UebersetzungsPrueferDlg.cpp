/*
 * Builds the ratio checker's dialog from a template in code and keeps one dialog object per
 * checker behind a registered hook. Fill copies the module's settings into the controls, and Apply
 * copies them back. A progress report travels as a posted message without data, so the window
 * fetches the latest progress itself when the message arrives. Closing destroys the window but
 * leaves the dialog object in the map for the next show.
 */
#include "speed-and-resampling/ui/UebersetzungsPrueferDlg.h"

#include "speed-and-resampling/ui/ResampUi.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

using U = CUebersetzungsPrueferDlg;
// Shared by the captions and group boxes, so they cannot be told apart by id; a control that is
// read or filled needs an id of its own.
constexpr UINT kRatioLabel = 0xFFFF;
constexpr DWORD kRatioCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// Results are read-only and have no tab stop, so the keyboard moves only between the inputs and
// the buttons.
constexpr DWORD kRatioText = WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kRatioButton = WS_TABSTOP | WS_VISIBLE;

// The group boxes stack without overlap: 5 + 88 ends at 93 and the next starts at 96, 96 + 80 ends
// at 176 and the next starts at 179. Moving one means moving the controls inside it as well.
const DialogTemplate kRatioTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    250,
    MAKEINTRESOURCEW(43121),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kRatioLabel, MAKEINTRESOURCEW(43122), BS_GROUPBOX | WS_VISIBLE, 7, 5, 286, 88},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43123), WS_VISIBLE, 14, 19, 60, 10},
        {WC_COMBOBOX, U::IdSource1, L"", kRatioCombo, 80, 17, 206, 100},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43124), WS_VISIBLE, 14, 33, 60, 10},
        {WC_COMBOBOX, U::IdRotor1, L"", kRatioCombo, 80, 31, 130, 100},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43125), WS_VISIBLE, 214, 33, 36, 10},
        {WC_EDIT, U::IdRatio1, L"", kRatioText, 250, 31, 36, 12},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43126), WS_VISIBLE, 14, 53, 60, 10},
        {WC_COMBOBOX, U::IdSource2, L"", kRatioCombo, 80, 51, 206, 100},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43127), WS_VISIBLE, 14, 67, 60, 10},
        {WC_COMBOBOX, U::IdRotor2, L"", kRatioCombo, 80, 65, 130, 100},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43128), WS_VISIBLE, 214, 67, 36, 10},
        {WC_EDIT, U::IdRatio2, L"", kRatioText, 250, 65, 36, 12},
        {WC_BUTTON, kRatioLabel, MAKEINTRESOURCEW(43129), BS_GROUPBOX | WS_VISIBLE, 7, 96, 286, 80},
        {WC_LISTVIEW, U::IdKey, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 108, 272, 62},
        {WC_BUTTON, kRatioLabel, MAKEINTRESOURCEW(43130), BS_GROUPBOX | WS_VISIBLE, 7, 179, 286, 46},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43131), WS_VISIBLE, 14, 193, 50, 10},
        {WC_EDIT, U::IdTime, L"", kRatioText, 70, 191, 70, 12},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43132), WS_VISIBLE, 150, 193, 50, 10},
        {WC_EDIT, U::IdMeasured, L"", kRatioText, 210, 191, 76, 12},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43133), WS_VISIBLE, 14, 209, 50, 10},
        {WC_EDIT, U::IdTarget, L"", kRatioText, 70, 207, 70, 12},
        {WC_STATIC, kRatioLabel, MAKEINTRESOURCEW(43134), WS_VISIBLE, 150, 209, 50, 10},
        {WC_EDIT, U::IdDeviation, L"", kRatioText, 210, 207, 76, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kRatioButton, 7, 231, 50, 14},
        {WC_BUTTON, U::IdApply, MAKEINTRESOURCEW(43027), kRatioButton, 125, 231, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kRatioButton, 243, 231, 50, 14},
    }};
// Must stay below the template: objects of one source file are initialised in the order of their
// definition, and this one needs the finished template. The id is the one the dialog's constructor
// passes to its base.
const platform::ui::DialogTemplateRegistration g_ratioTemplate(U::kTemplateId, kRatioTemplate);

// One window per ratio checker, made on its first show.
class VarnockRatioWindowsUi : public varnock::RatioCheckWindows {
public:
    // The first call inserts an empty pointer and fills it through the reference; later calls find
    // the same dialog again.
    void Show(CUebersetzungsPruefer& module) override {
        std::unique_ptr<CUebersetzungsPrueferDlg>& window = m_windows[&module];
        if (!window)
            window = std::make_unique<CUebersetzungsPrueferDlg>(module);
        window->Display();
    }
    // The lock is held from the search to the post, so Forget cannot destroy the dialog in
    // between. Reports for a closed window are dropped; reopening reads the last progress anyway.
    void Progress(CUebersetzungsPruefer& module) override {
        std::lock_guard<std::mutex> guard(m_lock);
        auto const found = m_windows.find(&module);
        if (found != m_windows.end() && found->second->IsOpen())
            found->second->RequestProgress();
    }
    // Has to run before the module dies, because the dialog holds a reference to it. An open
    // window is destroyed along with the dialog, which Windows allows only on the thread that
    // created it.
    void Forget(CUebersetzungsPruefer const& module) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_windows.erase(&module);
    }
    CUebersetzungsPrueferDlg* Find(CUebersetzungsPruefer const& module) const {
        auto const found = m_windows.find(&module);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    std::mutex m_lock;
    // Keyed by address: an entry left behind would be handed to a later module allocated at the
    // same place.
    std::map<CUebersetzungsPruefer const*, std::unique_ptr<CUebersetzungsPrueferDlg>> m_windows;
};

using VarnockRatioWindowsHook = platform::HookFunctions<varnock::RatioCheckWindows, &varnock::RegisterRatioCheckWindows,
                                                        &varnock::GetRatioCheckWindows>;

platform::HookRegistration<VarnockRatioWindowsUi, VarnockRatioWindowsHook> g_varnockRatioWindows;

}  // namespace

namespace varnockui {

// The cast gives null both when no hook is registered and when the registered one is of another
// class.
CUebersetzungsPrueferDlg* RatioWindowOf(CUebersetzungsPruefer const& module) {
    auto* windows = dynamic_cast<VarnockRatioWindowsUi*>(varnock::GetRatioCheckWindows());
    return windows != nullptr ? windows->Find(module) : nullptr;
}

}  // namespace varnockui

CUebersetzungsPrueferDlg::CUebersetzungsPrueferDlg(CUebersetzungsPruefer& module)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_module(module) {
    SetDialogTitle(module.UserIfName());
}

// Destroys the window while the control members are still alive, as they are attached to its child
// windows.
CUebersetzungsPrueferDlg::~CUebersetzungsPrueferDlg() {
    if (IsWindow())
        DestroyWindow();
}

// An open window is refilled from the module, which discards edits not yet applied. A new window
// gets its values through OnInitDialog.
void CUebersetzungsPrueferDlg::Display() {
    if (IsWindow()) {
        Fill();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

// Several posts may queue up before one is handled; each then shows the newest progress, not the
// one that caused it.
void CUebersetzungsPrueferDlg::RequestProgress() {
    if (HWND window = GetSafeHwnd())
        ::PostMessage(window, kProgress, 0, 0);
}

void CUebersetzungsPrueferDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSource1, m_source1);
    DDX_Control(pDX, IdSource2, m_source2);
    DDX_Control(pDX, IdRotor1, m_rotor1);
    DDX_Control(pDX, IdRotor2, m_rotor2);
    DDX_Control(pDX, IdKey, m_key);
}

BOOL CUebersetzungsPrueferDlg::OnInitDialog() {
    // The base call comes first because it runs the data exchange that attaches the control
    // members; Fill needs them attached.
    CDialog3d::OnInitDialog();
    Fill();
    return TRUE;
}

void CUebersetzungsPrueferDlg::Fill() {
    RatioCheckSettings const s = m_module.Settings();
    m_source1.Fill(Clavis::qSensor, s.source1, 2);
    m_source2.Fill(Clavis::qSensor, s.source2, 2);
    m_rotor1.Fill(Clavis::qLocation, s.rotor1, 0);
    m_rotor2.Fill(Clavis::qLocation, s.rotor2, 0);
    // Bit 0 locks the first part of the key, the mode: it follows the module's current mode, and
    // Apply does not read it back.
    m_key.set_readonly_mask(std::bitset<6>(1));
    m_key.fill(CClavis(m_module.CurrentMode(), s.key[0], s.key[1], s.key[2], s.key[3], s.key[4]));
    // The differential test locks both rotor choices, yet Apply still reads them.
    bool const differential = s.Instrument() == CUebersetzungsPruefer::kDifferentialTest;
    m_rotor1.EnableWindow(differential ? FALSE : TRUE);
    m_rotor2.EnableWindow(differential ? FALSE : TRUE);
    ShowProgress(m_module.LastProgress());
}

// Works from the module's settings and not from the controls, so edits not yet applied do not
// change the texts.
void CUebersetzungsPrueferDlg::ShowProgress(CUebersetzungsPruefer::Progress const& progress) {
    RatioCheckSettings const s = m_module.Settings();
    CString text;
    text.Format(L"%6.3f", static_cast<double>(progress.ratio1));
    SetDlgItemText(IdRatio1, text);
    text.Format(L"%6.3f", static_cast<double>(progress.ratio2));
    SetDlgItemText(IdRatio2, text);
    SetDlgItemText(IdTarget, CUebersetzungsPruefer::TargetText(s, progress));
    // Whole milliseconds, with the fraction cut off: 1.25 seconds show as 1250.
    text.Format(L"%d", static_cast<int>(progress.seconds * 1000.0f));
    SetDlgItemText(IdTime, text);
    SetDlgItemText(IdMeasured, CUebersetzungsPruefer::MeasuredText(s, progress));
    SetDlgItemText(IdDeviation, progress.aborted ? CString(L"?") : CUebersetzungsPruefer::DeviationText(s, progress));
}

void CUebersetzungsPrueferDlg::Apply() {
    // Starts from a copy of the current settings, so values this window does not edit are handed
    // back unchanged.
    RatioCheckSettings s = m_module.Settings();
    s.source1 = m_source1.Retrieve();
    s.source2 = m_source2.Retrieve();
    s.rotor1 = m_rotor1.Retrieve();
    s.rotor2 = m_rotor2.Retrieve();
    CClavis const key = m_key.retrieve();
    // The order must match the constructor call in Fill, where the same five parts follow the
    // mode.
    s.key[0] = key.Instrument();
    s.key[1] = key.Channel();
    s.key[2] = key.Location();
    s.key[3] = key.Parameter();
    s.key[4] = key.Sensor();
    m_module.ApplySettings(s);
}

BOOL CUebersetzungsPrueferDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CUebersetzungsPrueferDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProgress) {
        ShowProgress(m_module.LastProgress());
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CUebersetzungsPrueferDlg::OnOK() {
    // Before the window goes, since the values are read from its live controls.
    Apply();
    DestroyWindow();
}

void CUebersetzungsPrueferDlg::OnCancel() { DestroyWindow(); }
