/*
 * One window edits either a source's settings or a single detector, and whichever of m_owner and
 * m_detector is set decides the branch taken. LoadSettings fills m_values, DoDataExchange moves
 * them to and from the controls, and Apply hands them on. Statistics and curves arrive from
 * outside through SetStatistics and ShowPictures, which store them even while the window is
 * closed. An exchange covers the whole form, so a method that changes one value while the window
 * is open first saves the typed fields with UpdateData(TRUE) and then writes back with
 * UpdateData(FALSE).
 */
#include "speed-and-resampling/ui/DrehzahlPulsDetektorDlg.h"

#include "speed-and-resampling/PulsDetektorValues.h"
#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>
#include <cstdio>

namespace {

// Icon 1017 of the "show signal" button: a pulse train over a sine.
const char kShowSignalXpm[] = R"(/* XPM */
static const char* show_signal[] = {
"16 16 3 1",
"  c None",
". c #1E3C78",
"+ c #C81E1E",
"                ",
"  +++   +++     ",
"  + +   + +     ",
"  + +   + +     ",
"  + +   + +     ",
"+++ +++++ +++++ ",
"                ",
"    ...         ",
"   .   .        ",
"  .     .       ",
" .       .     .",
".         .   . ",
"           . .  ",
"            .   ",
"                ",
"                "};
)";
// The size leaves out the literal's terminating zero, so the registered data ends with the text
// itself. As a namespace-scope object it registers the icon before OnInitDialog loads it by
// number.
const platform::ui::ImageResourceRegistration g_showSignalIcon(platform::ui::ImageResourceKind::Icon,
                                                               CDrehzahlPulsDetektorDlg::kShowSignalIcon,
                                                               kShowSignalXpm, sizeof(kShowSignalXpm) - 1);

}  // namespace

namespace {

using P = CDrehzahlPulsDetektorDlg;
// Shared by many labels, so GetDlgItem cannot tell them apart. A label that code has to reach
// needs an id of its own.
constexpr UINT kPulsLabel = 0xFFFF;
constexpr UINT kPulsGapLabel = 1282;
constexpr UINT kPulsLevelsGroup = 1290;
constexpr UINT kPulsDividerGroup = 1291;
constexpr UINT kPulsDetectionGroup = 1292;
constexpr DWORD kPulsCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPulsEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// Style of the fields that are read but not typed in: the four statistics and the threshold
// percentage. Without WS_TABSTOP the Tab key passes them by.
constexpr DWORD kPulsShown = WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kPulsSpin = UDS_ALIGNRIGHT | UDS_ARROWKEYS | WS_VISIBLE;
constexpr DWORD kPulsButton = WS_TABSTOP | WS_VISIBLE;

// The four numbers of an entry are x, y, width and height in dialog units, and the order of the
// entries is the tab order. The scope's entry is a plain button that reserves the place:
// DoDataExchange attaches m_scope to it and OnInitDialog creates the plot there.
const DialogTemplate kPulsDetektorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    560,
    230,
    MAKEINTRESOURCEW(43028),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, P::IdSteps, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 105, 195},
        {WC_BUTTON, kPulsLevelsGroup, MAKEINTRESOURCEW(43029), BS_GROUPBOX | WS_VISIBLE, 115, 5, 140, 125},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43030), WS_VISIBLE, 120, 18, 75, 10},
        {WC_EDIT, P::IdUpper, L"", kPulsEdit, 200, 16, 50, 12},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43031), WS_VISIBLE, 120, 34, 75, 10},
        {WC_EDIT, P::IdLower, L"", kPulsEdit, 200, 32, 50, 12},
        {WC_BUTTON, P::IdAskLevels, MAKEINTRESOURCEW(43032), kPulsButton, 120, 50, 60, 14},
        {WC_BUTTON, P::IdSetLevels, MAKEINTRESOURCEW(43033), kPulsButton, 185, 50, 65, 14},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43034), WS_VISIBLE, 120, 68, 30, 10},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43035), WS_VISIBLE, 152, 68, 30, 10},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43036), WS_VISIBLE, 184, 68, 30, 10},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43037), WS_VISIBLE, 216, 68, 34, 10},
        {WC_EDIT, P::IdMinimum, L"", kPulsShown, 120, 78, 30, 12},
        {WC_EDIT, P::IdMaximum, L"", kPulsShown, 152, 78, 30, 12},
        {WC_EDIT, P::IdMean, L"", kPulsShown, 184, 78, 30, 12},
        {WC_EDIT, P::IdDeviation, L"", kPulsShown, 216, 78, 34, 12},
        {WC_BUTTON, P::IdPerStep, MAKEINTRESOURCEW(43038), kPulsCheck, 120, 100, 130, 10},
        {WC_BUTTON, kPulsDividerGroup, MAKEINTRESOURCEW(43039), BS_GROUPBOX | WS_VISIBLE, 260, 5, 140, 62},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43040), WS_VISIBLE, 265, 18, 70, 10},
        {WC_EDIT, P::IdDivider, L"", kPulsEdit, 340, 16, 30, 12},
        {UPDOWN_CLASS, P::IdDividerSpin, L"", kPulsSpin, 370, 16, 10, 12},
        {WC_BUTTON, P::IdGapInterpolation, MAKEINTRESOURCEW(43041), kPulsCheck, 265, 34, 130, 10},
        {WC_STATIC, kPulsGapLabel, MAKEINTRESOURCEW(43042), WS_VISIBLE, 265, 50, 70, 10},
        {WC_EDIT, P::IdGapFactor, L"", kPulsEdit, 340, 48, 40, 12},
        {WC_BUTTON, P::IdShowSignal, MAKEINTRESOURCEW(43043), kPulsButton, 260, 74, 100, 14},
        {WC_BUTTON, kPulsDetectionGroup, MAKEINTRESOURCEW(43044), BS_GROUPBOX | WS_VISIBLE, 405, 5, 150, 125},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43045), WS_VISIBLE, 410, 18, 95, 10},
        {WC_EDIT, P::IdMinGating, L"", kPulsEdit, 505, 16, 30, 12},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43046), WS_VISIBLE, 538, 18, 12, 10},
        {WC_BUTTON, P::IdFalling, MAKEINTRESOURCEW(43047), kPulsCheck, 410, 32, 140, 10},
        {WC_BUTTON, P::IdTtl, MAKEINTRESOURCEW(43048), kPulsCheck, 410, 44, 140, 10},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43049), WS_VISIBLE, 410, 58, 95, 10},
        {WC_EDIT, P::IdMinDistance, L"", kPulsEdit, 505, 56, 30, 12},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43046), WS_VISIBLE, 538, 58, 12, 10},
        {WC_BUTTON, P::IdNoiseFilter, MAKEINTRESOURCEW(43050), kPulsCheck, 410, 74, 140, 10},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43051), WS_VISIBLE, 410, 90, 42, 10},
        {WC_EDIT, P::IdThreshold, L"", kPulsShown, 455, 88, 30, 12},
        {UPDOWN_CLASS, P::IdThresholdSpin, L"", kPulsSpin, 485, 88, 10, 12},
        {WC_STATIC, kPulsLabel, MAKEINTRESOURCEW(43052), WS_VISIBLE, 500, 90, 6, 10},
        {WC_EDIT, P::IdNoiseCount, L"", kPulsEdit, 508, 88, 25, 12},
        {UPDOWN_CLASS, P::IdNoiseCountSpin, L"", kPulsSpin, 533, 88, 10, 12},
        {WC_BUTTON, P::IdScope, MAKEINTRESOURCEW(43053), BS_PUSHBUTTON | WS_VISIBLE, 115, 135, 440, 65},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kPulsButton, 5, 210, 50, 14},
        {WC_BUTTON, P::IdApply, MAKEINTRESOURCEW(43027), kPulsButton, 255, 210, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kPulsButton, 505, 210, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_pulsDetektorTemplate(P::kTemplateId, kPulsDetektorTemplate);

// Null when the window has no such control, so callers test the result. The cast is unchecked: the
// id must be that of an up-down control.
CSpinButtonCtrl* PulsSpin(CWnd& window, int id) { return static_cast<CSpinButtonCtrl*>(window.GetDlgItem(id)); }

// %g keeps up to six significant digits and drops trailing zeros, so 2.50 is shown as "2.5" and
// 2.0 as "2".
CString PulsLevelText(float value) {
    CString text;
    text.Format(L"%g", static_cast<double>(value));
    return text;
}

}  // namespace

// m_values refers to the caller's object, which must outlive this window. m_detector stays null,
// and that selects the source branch in LoadSettings and Apply.
CDrehzahlPulsDetektorDlg::CDrehzahlPulsDetektorDlg(CDrehzahlQuelleStandard& owner, SDrehzahlQuelleSettings& values)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_owner(&owner), m_values(values) {}

// Here m_values refers to the window's own m_detectorValues and m_owner stays null. The detector
// is held by pointer and must outlive the window.
CDrehzahlPulsDetektorDlg::CDrehzahlPulsDetektorDlg(CDzPulsDetektor& detector, float sampleRate,
                                                   std::function<void(int)> notify)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_detector(&detector), m_notify(std::move(notify)),
      m_values(m_detectorValues) {
    // Goes through the setter so that a rate of zero or less becomes 50000; LoadSettings divides
    // by it.
    SetSampleRate(sampleRate);
}

// The window is destroyed while the members attached to its controls still exist.
CDrehzahlPulsDetektorDlg::~CDrehzahlPulsDetektorDlg() {
    if (IsWindow())
        DestroyWindow();
}

void CDrehzahlPulsDetektorDlg::Toggle() {
    if (m_open) {
        CloseWindow();
        return;
    }
    // Set before the window is created: LoadSettings runs inside OnInitDialog and returns early
    // unless IsOpen() already holds, which would leave the threshold spin without its position.
    m_open = true;
    DisplayDialog();
}

void CDrehzahlPulsDetektorDlg::CloseWindow() {
    m_open = false;
    // The curve numbers belong to the scope of the window being closed. At -1, DrawCurves
    // registers both curves anew in the next one.
    m_signalCurve = -1;
    m_pulseCurve = -1;
    if (IsWindow())
        DestroyWindow();
}

// Replaces m_values with what the source or detector holds now, so edits that were not applied are
// dropped. It also works with the window closed, when just the values and the threshold text are
// updated.
void CDrehzahlPulsDetektorDlg::LoadSettings() {
    if (m_detector != nullptr) {
        CDzPulsDetektor const& d = *m_detector;
        m_values.lower = d.UntereSchranke();
        m_values.upper = d.ObereSchranke();
        m_values.perModeLevels = false;
        m_values.divider = static_cast<int>(d.PulsTeiler());
        m_values.gapInterpolation = d.PulsLueckenKorrektur();
        m_values.gapLength = d.PulsLueckenFaktor();
        m_values.ttl = d.TtlKorrektur();
        m_values.fallingEdges = d.FallendeFlankenSuchen();
        // Samples to whole milliseconds, fraction cut off: 120 samples at 50000 per second are 2.4
        // ms and are shown as 2. The pulse distance below is a float and keeps 2.4.
        m_values.minGating = static_cast<int>(static_cast<float>(d.PulsMinLen()) * 1000.0f / m_sampleRate);
        m_values.noiseFilter = d.StoerpulsFilter();
        m_values.noiseThreshold = d.StoerpulsSchwelle();
        m_values.noiseCount = static_cast<int>(d.PulsFilterRunin());
        m_values.minPulseDistance = static_cast<float>(d.PulsFilterTotzeit()) * 1000.0f / m_sampleRate;
    } else {
        SDrehzahlQuelleSettings const stored = m_owner->Settings();
        // The source's own values stay the settings window's.
        int const appSignal = m_values.appSignal;
        // Saved across the assignment because the settings window may hold a signal and a pulse
        // count that it has not applied yet.
        int const pulses = m_values.pulsesPerRev;
        m_values = stored;
        m_values.appSignal = appSignal;
        m_values.pulsesPerRev = pulses;
    }
    // Comes before the open check so that ThresholdText() is right for a closed window too.
    ShowThreshold();
    if (!IsOpen())
        return;
    // One spin position stands for 5 %, so a threshold of 0.25 gives position 5 and the range 1 to
    // 20 covers 5 % to 100 %.
    if (CSpinButtonCtrl* spin = PulsSpin(*this, IdThresholdSpin))
        spin->SetPos(static_cast<int>(20.0f * m_values.noiseThreshold));
    UpdateData(FALSE);
    EnableControls();
}

// Cuts off to whole per cent: 0.25 becomes "25 %". It changes the text member alone; the caller
// writes it to the field with UpdateData(FALSE).
void CDrehzahlPulsDetektorDlg::ShowThreshold() {
    m_thresholdText.Format(L"%d %%", static_cast<int>(100.0f * m_values.noiseThreshold));
}

// The save has to come before the assignments. Done afterwards, it would read the old levels back
// from the fields over the new ones.
void CDrehzahlPulsDetektorDlg::SetLevels(float lower, float upper) {
    bool const open = IsOpen();
    if (open)
        UpdateData(TRUE);
    m_values.lower = lower;
    m_values.upper = upper;
    if (open)
        UpdateData(FALSE);
}

// The array must hold four values in the order minimum, maximum, mean, deviation; DoDataExchange
// and ProposeLevels rely on the same indices.
void CDrehzahlPulsDetektorDlg::SetStatistics(float const* levels) {
    for (int i = 0; i < 4; ++i)
        m_statistics[i] = PulsDetektorValues::Round(levels[i], 3);
    // Remembered for a window that is closed now: OnInitDialog uses it to decide whether the
    // button for proposing levels starts enabled.
    m_statisticsArrived = true;
    if (!IsOpen())
        return;
    UpdateData(FALSE);
    if (CWnd* button = GetDlgItem(IdSetLevels))
        button->EnableWindow(TRUE);
}

// The pictures are copied into members because DrawCurves gives the scope the addresses of those
// members, not of the caller's objects.
void CDrehzahlPulsDetektorDlg::ShowPictures(CVisDataVector const& signal, CVisDataPolygon const& pulses) {
    m_signal = signal;
    m_pulses = pulses;
    RedrawScope();
}

// SendMessage is synchronous, so DrawCurves has finished when this returns. Without a window
// nothing is sent and the pictures just stay stored.
void CDrehzahlPulsDetektorDlg::RedrawScope() {
    if (GetSafeHwnd())
        SendMessage(kRedrawScopeMessage);
}

// Registers each curve once and afterwards passes new data under the number it was given. It does
// nothing until the scope has been created.
void CDrehzahlPulsDetektorDlg::DrawCurves() {
    if (m_scope.DasScope() == nullptr)
        return;
    // Taken before the registrations below change the numbers. Autoscaling is thus requested for
    // the first picture after opening and not for later ones.
    bool const fresh = m_signalCurve == -1 && m_pulseCurve == -1;
    if (m_signalCurve == -1)
        m_signalCurve = m_scope.NeueKurveAnmelden(&m_signal, true, 15, 0, -1);
    else
        m_scope.NeueDaten(m_signalCurve, &m_signal);
    if (m_pulseCurve == -1)
        m_pulseCurve = m_scope.NeueKurveAnmelden(&m_pulses, true, 3, 0, -1);
    else
        m_scope.NeueDaten(m_pulseCurve, &m_pulses);
    if (fresh)
        m_scope.Autoscale(7);
}

// The order matters: m_steps and m_scope can be used once an exchange has attached them to their
// controls, the spin ranges precede LoadSettings, which sets a position, and the columns precede
// the rows.
BOOL CDrehzahlPulsDetektorDlg::OnInitDialog() {
    m_signalCurve = -1;
    m_pulseCurve = -1;
    CDialog3d::OnInitDialog();
    // The two areas meet at 2000 on a scale of 10000, the list taking the left fifth and the scope
    // the rest. A change to one boundary needs the same change in the other.
    D3dLayoutChild(IdScope, CRect(2000, 0, 10000, 10000));
    D3dLayoutChild(IdSteps, CRect(0, 0, 2000, 10000));
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    if (CSpinButtonCtrl* spin = PulsSpin(*this, IdDividerSpin)) {
        spin->SetBuddy(GetDlgItem(IdDivider));
        spin->SetRange(1, 128);
    }
    // This spin gets no buddy: its field shows a percentage with a sign, which ShowThreshold
    // formats, while the position counts steps of 5 %.
    if (CSpinButtonCtrl* spin = PulsSpin(*this, IdThresholdSpin))
        spin->SetRange(1, 20);
    if (CSpinButtonCtrl* spin = PulsSpin(*this, IdNoiseCountSpin)) {
        spin->SetBuddy(GetDlgItem(IdNoiseCount));
        spin->SetRange(0, 12);
    }
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    const std::pair<int, CString> tips[] = {{IdAskLevels, VarnockLoadString(varnock_text::AskLevelsTip)},
                                            {IdSetLevels, VarnockLoadString(varnock_text::SetLevelsTip)},
                                            {IdShowSignal, VarnockLoadString(varnock_text::ShowSignalTip)},
                                            {IdGapFactor, platform::LoadLibraryString(43255)}};
    for (const auto& [id, text] : tips)
        if (CWnd* control = GetDlgItem(id))
            m_tips.AddTool(control, text);
    if (auto* show = static_cast<CButton*>(GetDlgItem(IdShowSignal)))
        show->SetIcon(::LoadIconW(VarnockUiDLL.hModule, MAKEINTRESOURCEW(kShowSignalIcon)));
    LoadSettings();
    // The plot fills the client area of the placeholder control, so its size is read from there
    // first.
    CRect area;
    m_scope.GetClientRect(&area);
    m_scope.Create(area);
    m_scope.VorbereitenFuerTracks();
    m_steps.InsertColumn(ColumnStep, VarnockLoadString(varnock_text::TestStep), LVCFMT_LEFT, 70);
    m_steps.InsertColumn(ColumnLower, VarnockLoadString(varnock_text::LowerLevel), LVCFMT_RIGHT, 50);
    m_steps.InsertColumn(ColumnUpper, VarnockLoadString(varnock_text::UpperLevel), LVCFMT_RIGHT, 50);
    m_steps.InsertColumn(ColumnActive, VarnockLoadString(varnock_text::Active), LVCFMT_LEFT, 40);
    m_steps.SetHeaderAutoCheckbox(true);
    m_steps.SetHeaderCheckedState(ColumnActive, 1);
    // Needs the columns above, as it writes texts and check boxes by column number.
    FillSteps();
    m_steps.AutosizeColumnWidth();
    // Statistics may have arrived before the window was opened; otherwise the button waits for
    // SetStatistics.
    if (CWnd* button = GetDlgItem(IdSetLevels))
        button->EnableWindow(m_statisticsArrived ? TRUE : FALSE);
    UpdateData(FALSE);
    EnableControls();
    return TRUE;
}

// The tooltip control sees mouse messages only if they are relayed. The handle check covers
// messages that come before OnInitDialog has created it.
BOOL CDrehzahlPulsDetektorDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

LRESULT CDrehzahlPulsDetektorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRedrawScopeMessage) {
        DrawCurves();
        return 0;
    }
    // The base class handles the message first, so the columns are fitted after its resizing.
    // WM_SIZE can also arrive during creation, before the list is attached, hence the handle check
    // below.
    const LRESULT result = CDialog3d::WindowProc(message, wParam, lParam);
    // Resizing fits the list's columns too.
    if (message == WM_SIZE && m_steps.m_hWnd)
        m_steps.AutosizeColumnWidth();
    return result;
}

// DDX_Check works on int, so the bool settings pass through int members: copied in before the
// transfer when loading, copied back after it when saving.
void CDrehzahlPulsDetektorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSteps, m_steps);
    DDX_Control(pDX, IdScope, m_scope);
    if (!pDX->m_bSaveAndValidate) {
        m_perStep = m_values.perModeLevels ? 1 : 0;
        m_gapInterpolation = m_values.gapInterpolation ? 1 : 0;
        m_falling = m_values.fallingEdges ? 1 : 0;
        m_ttl = m_values.ttl ? 1 : 0;
        m_noiseFilter = m_values.noiseFilter ? 1 : 0;
    }
    // The fields are bound directly to m_values. For a source these are the settings shared with
    // its settings window, so a save is visible there even before Apply.
    DDX_Text(pDX, IdUpper, m_values.upper);
    DDX_Text(pDX, IdLower, m_values.lower);
    DDX_Text(pDX, IdMinimum, m_statistics[0]);
    DDX_Text(pDX, IdMaximum, m_statistics[1]);
    DDX_Text(pDX, IdMean, m_statistics[2]);
    DDX_Text(pDX, IdDeviation, m_statistics[3]);
    DDX_Check(pDX, IdPerStep, m_perStep);
    DDX_Text(pDX, IdDivider, m_values.divider);
    DDX_Check(pDX, IdGapInterpolation, m_gapInterpolation);
    DDX_Text(pDX, IdGapFactor, m_values.gapLength);
    DDX_Text(pDX, IdMinGating, m_values.minGating);
    DDX_Check(pDX, IdFalling, m_falling);
    DDX_Check(pDX, IdTtl, m_ttl);
    DDX_Text(pDX, IdMinDistance, m_values.minPulseDistance);
    DDX_Check(pDX, IdNoiseFilter, m_noiseFilter);
    DDX_Text(pDX, IdThreshold, m_thresholdText);
    DDX_Text(pDX, IdNoiseCount, m_values.noiseCount);
    // When a number cannot be read, MFC leaves the exchange by exception. These lines are then
    // skipped and the flags keep their former values, although fields listed earlier may already
    // be stored.
    if (pDX->m_bSaveAndValidate) {
        m_values.perModeLevels = m_perStep == 1;
        m_values.gapInterpolation = m_gapInterpolation == 1;
        m_values.fallingEdges = m_falling == 1;
        m_values.ttl = m_ttl == 1;
        m_values.noiseFilter = m_noiseFilter == 1;
    }
}

// Rows follow the iteration order of TriggerLevels(), and Apply matches rows to table entries by
// that order; sorting the list would break the match. For a detector the list stays empty.
void CDrehzahlPulsDetektorDlg::FillSteps() {
    m_steps.DeleteAllItems();
    CQtParamInstance names(nullptr);
    if (m_owner == nullptr)
        return;
    int row = 0;
    for (auto const& [mode, levels] : m_owner->TriggerLevels()) {
        wchar_t const* name = names.ModeName(mode);
        // A mode without a name still gets its row, with empty text, so the row count stays equal
        // to the table size.
        m_steps.InsertItem(row, name != nullptr ? name : L"");
        m_steps.SetItemData(row, mode);
        m_steps.SetItemText(row, ColumnLower, PulsLevelText(levels.first));
        m_steps.SetItemText(row, ColumnUpper, PulsLevelText(levels.second));
        m_steps.SetCheckbox(row, ColumnActive, 0);
        ++row;
    }
}

// Works from m_values, not from the check boxes, so a click handler must save the fields first.
// The threshold field is read-only anyway; its spin is what gets switched.
void CDrehzahlPulsDetektorDlg::EnableControls() {
    BOOL const noise = m_values.noiseFilter ? TRUE : FALSE;
    for (int id :
         {static_cast<int>(IdNoiseCount), static_cast<int>(IdThresholdSpin), static_cast<int>(IdNoiseCountSpin)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(noise);
    m_steps.EnableWindow(m_values.perModeLevels ? TRUE : FALSE);
}

// The save picks up the current TTL check box, which goes into the calculation. The result lands
// in the two level fields and takes effect with Apply.
void CDrehzahlPulsDetektorDlg::ProposeLevels() {
    UpdateData(TRUE);
    PulsDetektorValues::Levels const levels = PulsDetektorValues::FromStatistics(
        m_statistics[0], m_statistics[1], m_statistics[2], m_statistics[3], m_values.ttl);
    m_values.lower = levels.lower;
    m_values.upper = levels.upper;
    UpdateData(FALSE);
}

void CDrehzahlPulsDetektorDlg::Apply() {
    if (!UpdateData(TRUE))
        return;
    // A divider of 0 or less becomes 1, and the field is rewritten so that it shows the value in
    // use.
    if (m_values.divider <= 0) {
        m_values.divider = 1;
        UpdateData(FALSE);
    }
    if (m_detector != nullptr) {
        CDzPulsDetektor& d = *m_detector;
        // Upper comes first here, while the trigger table further down stores the lower level
        // first.
        d.SchrankenSetzen(m_values.upper, m_values.lower);
        d.FallendeFlankenSuchen(m_values.fallingEdges);
        d.TtlKorrekturAktivieren(m_values.ttl);
        // Milliseconds go in together with the rate, the reverse of the conversion in
        // LoadSettings.
        d.PulsMinLenSetzen(PulsDetektorValues::Samples(static_cast<float>(m_values.minGating), m_sampleRate));
        // The count is held at 0 or more before the cast, since -1 as unsigned would be
        // 4294967295.
        d.StoerpulsFilterAktivieren(m_values.noiseFilter, m_values.noiseThreshold,
                                    static_cast<unsigned>(std::max(m_values.noiseCount, 0)),
                                    PulsDetektorValues::Samples(m_values.minPulseDistance, m_sampleRate));
        d.PulsLueckenKorrigieren(m_values.gapInterpolation, m_values.gapLength);
        // The restart follows the last setter, and the owner is told after that, so it finds the
        // detector fully set.
        d.Neustart();
        if (m_notify)
            m_notify(0);
        return;
    }
    CDrehzahlQuelleStandard::TriggerTable table = m_owner->TriggerLevels();
    // Rows and entries are paired by position, so the levels are left alone when the counts
    // differ. The settings are still transferred.
    if (static_cast<size_t>(m_steps.GetItemCount()) == table.size()) {
        int row = 0;
        for (auto& [mode, levels] : table) {
            // With per-step levels off, every entry gets the new pair. With them on, just the
            // ticked rows do: of three steps with the second ticked, the first and third keep
            // their levels.
            if (!m_values.perModeLevels || m_steps.GetCheckbox(row, ColumnActive) == 1) {
                levels = {m_values.lower, m_values.upper};
                m_steps.SetItemText(row, ColumnLower, PulsLevelText(m_values.lower));
                m_steps.SetItemText(row, ColumnUpper, PulsLevelText(m_values.upper));
            }
            ++row;
        }
        m_owner->SetTriggerLevels(table);
    }
    m_owner->TransferSettings(m_values);
}

BOOL CDrehzahlPulsDetektorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: Apply(); return TRUE;
        case IdAskLevels:
            // Saves what was typed, because SetStatistics later rewrites all fields from m_values.
            UpdateData(TRUE);
            if (m_owner != nullptr)
                m_owner->RequestSampleLevels();
            else if (m_notify)
                m_notify(1);
            return TRUE;
        case IdSetLevels: ProposeLevels(); return TRUE;
        case IdShowSignal:
            if (m_owner != nullptr)
                m_owner->RequestPulsePicture();
            else if (m_notify)
                m_notify(2);
            return TRUE;
        case IdNoiseFilter:
        case IdPerStep:
            // The box has already changed its own state when the click arrives; the save brings
            // that into m_values, where EnableControls looks.
            UpdateData(TRUE);
            EnableControls();
            return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CDrehzahlPulsDetektorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->idFrom == IdThresholdSpin && header->code == UDN_DELTAPOS) {
        UpdateData(TRUE);
        // The notification carries the step, not the new position: a step of 1 adds 0.05, so 0.25
        // becomes 0.30 and the text "30 %".
        m_values.noiseThreshold += static_cast<float>(reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta) * 0.05f;
        ShowThreshold();
        UpdateData(FALSE);
        *pResult = 0;
        // The zero result lets the control carry out its own move, which keeps its position in
        // step with the threshold.
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

void CDrehzahlPulsDetektorDlg::OnOK() {
    Apply();
    CloseWindow();
}

// The base handler is not called; CloseWindow destroys the window and also resets the open flag
// and the curve numbers. Levels applied earlier stay in force.
void CDrehzahlPulsDetektorDlg::OnCancel() { CloseWindow(); }
