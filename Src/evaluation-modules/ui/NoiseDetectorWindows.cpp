/*
 * Builds two dialogs from templates held in memory and moves values between their controls and the
 * modules' state objects. In the larger one the settings travel from the state into m_controls and
 * on to the controls; ReadControls brings them back, and StateApply or StateOk hands them to the
 * state. Live values take a shorter path: Update reads them straight from the state into the meter
 * and the two read-only fields. The smaller dialog exchanges two numbers and gives them to its
 * state in OnOK alone.
 */
#include "evaluation-modules/ui/NoiseDetectorWindows.h"

#include "evaluation-modules/ui/OstrelUiLibrary.h"

#include "evaluation-modules/OstrelStrings.h"
#include "evaluation-modules/OstrelUiTextIds.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using Nd = CSchaltgerauschErfasser2DlgWindow;
constexpr DWORD kNdLabel = WS_VISIBLE;
constexpr DWORD kNdReadOnly = ES_READONLY | WS_BORDER | WS_VISIBLE;

// Sizes and positions are in dialog units. The owner-drawn button only reserves the meter's place,
// which DoDataExchange hands to m_meter. The numeric ids 1055 and 1058 to 1062 recur in
// OnInitDialog, where they are anchored for resizing, so a renumbered label has to be changed
// there too.
DialogTemplate const kDetectorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    230,
    256,
    MAKEINTRESOURCEW(ostrelui_text::ShiftingNoise),
    nullptr,
    0,
    {
        {WC_BUTTON, Nd::IdMeter, MAKEINTRESOURCEW(ostrelui_text::DisplayInstrument), BS_OWNERDRAW | WS_VISIBLE, 5, 5,
         220, 70},
        {WC_STATIC, 1055, MAKEINTRESOURCEW(ostrelui_text::Result), kNdLabel, 5, 82, 50, 10},
        {WC_EDIT, Nd::IdResult, L"", kNdReadOnly, 58, 80, 60, 12},
        {WC_STATIC, 1058, MAKEINTRESOURCEW(ostrelui_text::TimePosition), kNdLabel, 125, 82, 40, 10},
        {WC_EDIT, Nd::IdTimePos, L"", kNdReadOnly, 165, 80, 60, 12},
        {WC_BUTTON, 1059, MAKEINTRESOURCEW(ostrelui_text::Settings), BS_GROUPBOX | WS_VISIBLE, 5, 98, 220, 136},
        {WC_STATIC, 1060, MAKEINTRESOURCEW(ostrelui_text::Sensor), kNdLabel, 12, 112, 70, 10},
        {WC_COMBOBOX, Nd::IdSource, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 85, 110, 133, 80},
        {WC_STATIC, 1061, MAKEINTRESOURCEW(ostrelui_text::TimeConstant), kNdLabel, 12, 128, 70, 10},
        {WC_EDIT, Nd::IdTime, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 85, 126, 50, 12},
        {WC_STATIC, 1062, MAKEINTRESOURCEW(ostrelui_text::ResultSpecificationLower), kNdLabel, 12, 144, 100, 10},
        {WC_LISTVIEW, Nd::IdKey, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 12, 155, 206,
         74},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 238, 50,
         14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 90, 238, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         175, 238, 50, 14},
    }};
// Stands after the template because objects at namespace scope in one source file are initialised
// in the order of their definition.
platform::ui::DialogTemplateRegistration const g_detectorTemplate(Nd::kTemplateId, kDetectorTemplate);

using Ns = CShiftingNoiseDlgWindow;

// There is no Apply button and no sizing frame here, so nothing is anchored for resizing and OK is
// the one way to hand values over.
DialogTemplate const kEnvelopeTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    160,
    76,
    MAKEINTRESOURCEW(ostrelui_text::ShiftingNoiseDetection),
    nullptr,
    0,
    {
        {WC_BUTTON, 1032, MAKEINTRESOURCEW(ostrelui_text::CutOffFrequencies), BS_GROUPBOX | WS_VISIBLE, 5, 5, 150, 46},
        {WC_STATIC, 1033, MAKEINTRESOURCEW(ostrelui_text::LowpassCutOff), kNdLabel, 12, 19, 70, 10},
        {WC_EDIT, Ns::IdLowpass, L"", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 90, 17, 55, 12},
        {WC_STATIC, 1034, MAKEINTRESOURCEW(ostrelui_text::HighpassCutOff), kNdLabel, 12, 35, 70, 10},
        {WC_EDIT, Ns::IdHighpass, L"", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 90, 33, 55, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 30, 57, 50,
         14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 90, 57, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_envelopeTemplate(Ns::kTemplateId, kEnvelopeTemplate);

// Keeps the caption from being blank: an empty title gives the resource string, any other is used
// unchanged.
CString TitleOr(CString const& title, unsigned fallback) {
    return title.IsEmpty() ? OstrelLoadString(fallback) : title;
}

}  // namespace

// ---- the shift-noise detector's dialog ----

BEGIN_MESSAGE_MAP(CSchaltgerauschErfasser2DlgWindow, CProcModuleDialogWindow)
ON_WM_MOVE()
END_MESSAGE_MAP()

CSchaltgerauschErfasser2DlgWindow::CSchaltgerauschErfasser2DlgWindow(CSchaltgerauschErfasser2Dlg& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, TitleOr(state.title, ostrel_text::ShiftingNoise)),
      m_state(state), m_meter(CAnalogAnzeigePane::trend) {
    m_meter.WertebereichSetzen(0.0f, 10.0f, false);
    m_meter.DarfContainerSchliessen(false);
    // Mode, location, instrument and sensor come from the module and the combo box.
    std::bitset<6> readOnly;
    // Four of the six key parts are locked, which leaves the channel and the instrument parameter
    // editable. bitset::set throws for a position of 6 or more, so these enumerators have to stay
    // below 6.
    for (int part : {Clavis::qMode, Clavis::qLocation, Clavis::qInstrument, Clavis::qSensor})
        readOnly.set(static_cast<size_t>(part));
    m_key.set_readonly_mask(readOnly);
}

BOOL CSchaltgerauschErfasser2DlgWindow::OnInitDialog() {
    // Has to come before the base call, whose data exchange writes m_controls.milliseconds into
    // the time field. The lists and the meter follow after it, because only that exchange attaches
    // them to their controls.
    m_controls = m_state.CurrentSettings();
    CDialog3d::OnInitDialog();
    FillLists(m_controls);
    ShowMeterValue();
    m_meter.RestartDirectDraw();
    m_meter.AnzeigeAktualisieren();
    ShowValues();
    // The meter takes up all extra height. Everything below it is tied to the bottom edge and
    // keeps its distance from it, while the group box, the key list and the sensor box also grow
    // in width.
    D3dLayoutChild(IdMeter, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {1055, static_cast<int>(IdResult), 1058, static_cast<int>(IdTimePos)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {1059, static_cast<int>(IdKey)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT_RIGHT());
    for (int id : {1060, 1061, 1062, static_cast<int>(IdTime)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdSource, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

// Only the time constant is exchanged as data. The sensor and the key are filled by FillLists and
// fetched by ReadControls, so UpdateData alone neither shows nor reads them.
void CSchaltgerauschErfasser2DlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdMeter, m_meter);
    DDX_Control(pDX, IdSource, m_source);
    DDX_Control(pDX, IdKey, m_key);
    DDX_Text(pDX, IdTime, m_controls.milliseconds);
}

// Naming the meter belongs here so that its caption and unit follow the sensor shown in the combo
// box.
void CSchaltgerauschErfasser2DlgWindow::FillLists(CSchaltgerauschErfasser2Dlg::Settings const& settings) {
    m_source.Fill(Clavis::qSensor, settings.source, 0);
    m_key.fill(settings.key);
    NameMeter(settings.source);
}

// A source of -1 means no sensor: the meter then carries the dialog's title and keeps the unit it
// had. A sensor without a name also falls back to the title, but its unit is still set.
void CSchaltgerauschErfasser2DlgWindow::NameMeter(int source) {
    CQtParamInstance const params(nullptr);
    wchar_t const* name = source != -1 ? params.ApplicationSignalName(source) : nullptr;
    m_meter.NamenSetzen(name != nullptr ? CString(name) : m_state.title);
    if (source != -1)
        m_meter.EinheitSetzen(params.ApplicationSignalUnit(source));
}

void CSchaltgerauschErfasser2DlgWindow::ShowMeterValue() {
    if (m_state.hasValue)
        m_meter.NeueWerte(m_state.value, 0.0f, m_state.result);
    else
        m_meter.KeinWert();
}

void CSchaltgerauschErfasser2DlgWindow::ShowValues() {
    CString result;
    // Six significant digits: 0.1234567 shows as 0.123457 and 1234567 as 1.23457e+06.
    result.Format(L"%.*g", 6, static_cast<double>(m_state.result));
    SetDlgItemText(IdResult, result);
    SetDlgItemText(IdTimePos, m_state.timeText);
}

// Reloads everything from the state, so edits not yet applied are replaced, unlike in the smaller
// dialog.
void CSchaltgerauschErfasser2DlgWindow::Refresh() {
    m_controls = m_state.CurrentSettings();
    UpdateData(FALSE);
    FillLists(m_controls);
    ShowMeterValue();
    m_meter.AnzeigeAktualisieren();
    ShowValues();
}

void CSchaltgerauschErfasser2DlgWindow::Update(ostrel::DetectorUpdate update) {
    // The window object outlives its window, and updates keep coming from the module while the
    // dialog is closed.
    if (GetSafeHwnd() == nullptr)
        return;
    switch (update) {
    case ostrel::DetectorUpdate::Insert:
        // An insert can change the available sensors and the key, so both lists are refilled; the
        // time field is not touched.
        FillLists(m_state.CurrentSettings());
        m_meter.AnzeigeAktualisieren();
        break;
    // The frequent case: only the meter gets new numbers, and the lists stay as they are.
    case ostrel::DetectorUpdate::Live: m_meter.NeueWerte(m_state.value, 0.0f, m_state.result); break;
    case ostrel::DetectorUpdate::Result:
        // Once a result is there the meter shows no value; the result itself appears in the text
        // field through ShowValues.
        m_meter.KeinWert();
        m_key.fill(m_state.CurrentSettings().key);
        break;
    }
    // The values only: the edited settings stay as the user left them.
    ShowValues();
}

BOOL CSchaltgerauschErfasser2DlgWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Windows sends this notification for a choice by the user, not when the program sets the
    // selection, so filling the box does not lead back here.
    if (LOWORD(wParam) == IdSource && HIWORD(wParam) == CBN_SELCHANGE) {
        OnSourceChanged();
        return TRUE;
    }
    return CProcModuleDialogWindow::OnCommand(wParam, lParam);
}

// A new sensor reaches the state at once, without Apply. The key as edited so far goes along, and
// the key list is then refilled with what the state made of it. The time field is left out and
// waits for Apply or OK.
void CSchaltgerauschErfasser2DlgWindow::OnSourceChanged() {
    int const source = m_source.Retrieve();
    m_state.SelectSource(source, m_key.retrieve());
    m_key.fill(m_state.CurrentSettings().key);
    NameMeter(source);
    m_meter.AnzeigeAktualisieren();
}

void CSchaltgerauschErfasser2DlgWindow::ReadControls() {
    // When the time field is refused, the sensor and key in m_controls stay those of an earlier
    // read, so m_read has to be tested before m_controls is used.
    m_read = UpdateData(TRUE) != FALSE;
    if (!m_read)
        return;
    m_controls.source = m_source.Retrieve();
    m_controls.key = m_key.retrieve();
    // The sensor part is locked in the key list, so the combo box decides it and the key is made
    // to agree.
    m_controls.key.Sensor(m_controls.source);
}

void CSchaltgerauschErfasser2DlgWindow::StateApply() {
    if (m_read)
        m_state.Apply(m_controls.source, m_controls.milliseconds, m_controls.key);
}

// Does not test m_read itself; OnOK calls it only after a successful read.
void CSchaltgerauschErfasser2DlgWindow::StateOk() {
    m_state.Ok(m_controls.source, m_controls.milliseconds, m_controls.key);
}

void CSchaltgerauschErfasser2DlgWindow::OnOK() {
    // A field that is not a number was told and keeps the window open.
    ReadControls();
    if (!m_read)
        return;
    StateOk();
    Close();
}

void CSchaltgerauschErfasser2DlgWindow::OnMove(int x, int y) {
    CDialog3d::OnMove(x, y);
    // The move message can arrive during creation, before the meter is attached. Child windows get
    // no such message when their parent moves, so the meter has to be told.
    if (m_meter.GetSafeHwnd() != nullptr)
        m_meter.AfterWindowMove(x, y);
}

// ---- the shifting-noise module's dialog ----

CShiftingNoiseDlgWindow::CShiftingNoiseDlgWindow(CShiftingNoiseDlg& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, state.Title()), m_state(state) {}

BOOL CShiftingNoiseDlgWindow::OnInitDialog() {
    // Loaded ahead of the base call, whose data exchange fills the two fields from these members.
    m_lowpass = m_state.Lowpass();
    m_highpass = m_state.Highpass();
    return CDialog3d::OnInitDialog();
}

void CShiftingNoiseDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdLowpass, m_lowpass);
    DDX_Text(pDX, IdHighpass, m_highpass);
}

// An open window is only brought to the front: what the user typed stays.
void CShiftingNoiseDlgWindow::Refresh() {}

// Does the whole transfer itself, since StateApply and StateOk are empty in this class. The state
// sees both cut-offs together or, if one field is refused, neither.
void CShiftingNoiseDlgWindow::OnOK() {
    // A field that is no unsigned number was told and keeps the window open.
    if (!UpdateData(TRUE))
        return;
    m_state.Ok(m_lowpass, m_highpass);
    Close();
}
