/*
 * Two modeless dialogs are built here from templates held in code: one edits the settings of a
 * noise measurement and lists its results, the other shows the state of a mode activator. Neither
 * owns its data; each keeps a reference to a state object that must outlive the window. Refresh
 * carries values from the state to the controls, and in the first dialog TakeControls carries
 * edits back, using the time that the saving data exchange read before it. The control members are
 * attached in DoDataExchange, so code that can run earlier has to check for a window handle.
 */
#include "evaluation-modules/ui/ShiftNoiseWindows.h"

#include "evaluation-modules/ui/OstrelUiLibrary.h"
#include "evaluation-modules/OstrelStrings.h"

#include "evaluation-modules/OstrelUiTextIds.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

namespace {

using N = CSchaltgeraeuschMessungDlgWindow;
constexpr DWORD kLabel = WS_VISIBLE;
// There is no WS_TABSTOP here, so the Tab key passes these fields by, while their text can still
// be selected and copied with the mouse.
constexpr DWORD kReadOnly = ES_READONLY | WS_BORDER | WS_VISIBLE;

// Each entry ends with x, y, width and height, so moving one control means checking its
// neighbours: the sources run from 63 to 133 and the next label starts at 138. The up-down control
// has no buddy style and does not change the edit field by itself; OnNotify does that.
DialogTemplate const kNoiseTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    280,
    MAKEINTRESOURCEW(ostrelui_text::ShiftingNoiseMeasurement),
    nullptr,
    0,
    {
        {WC_STATIC, N::IdText, MAKEINTRESOURCEW(ostrelui_text::ShiftNoiseDescription), kLabel, 5, 5, 250, 26},
        {WC_STATIC, N::IdTimeLabel, MAKEINTRESOURCEW(ostrelui_text::LowPassTimeConstant), kLabel, 5, 36, 140, 10},
        {WC_EDIT, N::IdTime, L"", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 148, 34, 40, 12},
        {UPDOWN_CLASS, N::IdSpin, L"", WS_VISIBLE, 189, 34, 10, 12},
        {WC_STATIC, N::IdSourcesLabel, MAKEINTRESOURCEW(ostrelui_text::UseTheseSensors), kLabel, 5, 52, 250, 10},
        {WC_BUTTON, N::IdSources, L"", BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 5, 63, 250, 70},
        {WC_STATIC, N::IdKeyLabel, MAKEINTRESOURCEW(ostrelui_text::ResultSpecification), kLabel, 5, 138, 120, 10},
        {WC_LISTVIEW, N::IdKey, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 149, 250, 52},
        {WC_STATIC, N::IdResultsLabel, MAKEINTRESOURCEW(ostrelui_text::LatestResults), kLabel, 5, 205, 120, 10},
        {WC_LISTVIEW, N::IdResults, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 216, 250, 42},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 5, 262, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         105, 262, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 205, 262, 50,
         14},
    }};
// Registration happens during static initialization. The template has to stay defined above this
// object, because objects in one source file are constructed in the order of their definitions.
platform::ui::DialogTemplateRegistration const g_noiseTemplate(N::kTemplateId, kNoiseTemplate);

using A = CAutoModeActivatorDlgWindow;

// Cancel is the one control here without WS_VISIBLE. The static labels carry plain numbers as ids
// because no code in the class addresses them.
DialogTemplate const kStatusTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    200,
    200,
    MAKEINTRESOURCEW(ostrelui_text::AutoModeActivatorCaption),
    nullptr,
    0,
    {
        {WC_STATIC, 1005, MAKEINTRESOURCEW(180), kLabel, 5, 7, 70, 10},
        {WC_EDIT, A::IdStep, L"", kReadOnly, 78, 5, 117, 12},
        {WC_STATIC, 1007, MAKEINTRESOURCEW(181), kLabel, 5, 22, 70, 10},
        {WC_EDIT, A::IdGear, L"", kReadOnly, 78, 20, 117, 12},
        {WC_STATIC, 1009, MAKEINTRESOURCEW(182), kLabel, 5, 37, 70, 10},
        {WC_EDIT, A::IdRatio, L"", kReadOnly, 78, 35, 117, 12},
        {WC_STATIC, 1012, MAKEINTRESOURCEW(183), kLabel, 5, 52, 70, 10},
        {WC_EDIT, A::IdDwell, L"", kReadOnly, 78, 50, 117, 12},
        {WC_LISTVIEW, A::IdList, L"", LVS_REPORT | WS_BORDER | WS_VISIBLE, 5, 67, 190, 84},
        {WC_STATIC, A::IdProgressLabel, MAKEINTRESOURCEW(184), kLabel, 5, 157, 80, 10},
        {PROGRESS_CLASS, A::IdProgress, L"", WS_BORDER | WS_VISIBLE, 88, 156, 107, 10},
        {WC_BUTTON, A::IdSettings, MAKEINTRESOURCEW(185), WS_TABSTOP | WS_VISIBLE, 5, 180, 70, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(119), WS_TABSTOP, 90, 180, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 145, 180, 50,
         14},
    }};
platform::ui::DialogTemplateRegistration const g_statusTemplate(A::kTemplateId, kStatusTemplate);

}  // namespace

// ---- the shift-noise dialog ----

BEGIN_MESSAGE_MAP(CSchaltgeraeuschMessungDlgWindow, CProcModuleDialogWindow)
ON_WM_SIZE()
END_MESSAGE_MAP()

CSchaltgeraeuschMessungDlgWindow::CSchaltgeraeuschMessungDlgWindow(CSchaltgeraeuschMessungDlg& state)
    : CheckedDialogWindow(OstrelUiDLL, kTemplateId, state.title), m_state(state) {
    // Each bit stands for one part of the key. Five of the six are locked, which leaves a single
    // part open to editing.
    std::bitset<6> readOnly;
    for (int part : {Clavis::qMode, Clavis::qLocation, Clavis::qInstrument, Clavis::qParameter, Clavis::qSensor})
        readOnly.set(static_cast<size_t>(part));
    m_key.set_readonly_mask(readOnly);
    // Visibility is a separate mask: all six parts start visible and only the sensor is taken out,
    // so it is both locked and hidden.
    std::bitset<6> visible;
    visible.set();
    visible.reset(Clavis::qSensor);
    m_key.set_visible_mask(visible);
}

// The order matters: the base call comes first so that the list members are attached, the columns
// must exist before Refresh fills the second one, and FitColumns follows Refresh so that the key
// column is measured with its text in place. The widths 80 and 20 given here last only until that
// call.
BOOL CSchaltgeraeuschMessungDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_results.InsertColumn(0, OstrelLoadString(ostrel_text::Specification), LVCFMT_LEFT, 80);
    m_results.InsertColumn(1, OstrelLoadString(ostrel_text::Value), LVCFMT_LEFT, 20);
    Refresh();
    FitColumns();
    for (int id : {IdText, IdSourcesLabel})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    for (int id : {IdTimeLabel, IdTime, IdSpin})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    // The sources are tied to the upper half and the results to the lower one, with the key and
    // both labels tied to the centre between them.
    D3dLayoutChild(IdSources, CEdges::LEFT_RIGHT() | CEdges::TOP_HALF());
    for (int id : {IdKeyLabel, IdResultsLabel})
        D3dLayoutChild(id, CEdges::LEFT() | CEdges::VERT_CENTER());
    D3dLayoutChild(IdKey, CEdges::LEFT_RIGHT() | CEdges::VERT_CENTER());
    D3dLayoutChild(IdResults, CEdges::LEFT_RIGHT() | CEdges::BOTTOM_HALF());
    CompleteLayoutWithButtonsBelow(true);
    return TRUE;
}

void CSchaltgeraeuschMessungDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSources, m_sources);
    DDX_Control(pDX, IdKey, m_key);
    DDX_Control(pDX, IdResults, m_results);
    // The time is exchanged only when saving. In the other direction Refresh writes it from the
    // state, so the member's initial 0 never reaches the field.
    if (pDX->m_bSaveAndValidate)
        DDX_Text(pDX, IdTime, m_timeConstant);
}

// The time field is written here and not in RefreshContent, so a caller that only wants new
// results does not overwrite a number being typed.
void CSchaltgeraeuschMessungDlgWindow::Refresh() {
    CString text;
    text.Format(L"%u", m_state.TimeConstant());
    SetDlgItemText(IdTime, text);
    RefreshContent();
}

void CSchaltgeraeuschMessungDlgWindow::RefreshContent() {
    // The map of sensors goes in before the selection that refers to it, and the control is
    // refreshed once both are set.
    m_sources.SetTheMap(m_state.Sensors());
    m_sources.SetSelection(m_state.Sources());
    m_sources.RefreshContent();
    m_key.fill(m_state.ShownKey());
    m_results.DeleteAllItems();
    int row = 0;
    for (CSchaltgeraeuschMessungDlg::Row const& entry : m_state.Rows()) {
        m_results.InsertItem(row, entry.text);
        m_results.SetItemText(row, 1, entry.value);
        ++row;
    }
}

void CSchaltgeraeuschMessungDlgWindow::TakeControls() {
    // The selection has to be retrieved from the control before TheSelection is read. The time
    // comes from the member filled by the last saving exchange, not from the edit field.
    m_sources.RetrieveSelection();
    m_state.Sources() = m_sources.TheSelection();
    m_state.TimeConstant() = m_timeConstant;
    m_state.ShownKey() = m_key.retrieve();
}

BOOL CSchaltgeraeuschMessungDlgWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->code == UDN_DELTAPOS && header->idFrom == IdSpin) {
        // Typed input is read first, so the step starts from the number in the field and not from
        // the state's older value. Afterwards only the time field is rewritten; the sources, key
        // and results stay as they are.
        ReadControls();
        m_state.Spin(reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta);
        CString text;
        text.Format(L"%u", m_state.TimeConstant());
        SetDlgItemText(IdTime, text);
        *pResult = 0;
        // The zero result lets the up-down control accept the step, where a nonzero one would
        // refuse it. TRUE ends the handling here.
        return TRUE;
    }
    return CProcModuleDialogWindow::OnNotify(wParam, lParam, pResult);
}

// A size message can arrive while the window is still being created, before the list is attached;
// FitColumns then returns at its first check.
void CSchaltgeraeuschMessungDlgWindow::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    FitColumns();
}

void CSchaltgeraeuschMessungDlgWindow::FitColumns() {
    if (m_results.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    m_results.GetClientRect(&client);
    // The second column takes the remainder instead of its own 20 percent, so rounding leaves no
    // gap: a width of 333 gives 266 and 67.
    int const first = client.Width() * 80 / 100;
    m_results.SetColumnWidth(0, first);
    m_results.SetColumnWidth(1, client.Width() - first);
    if (m_key.GetSafeHwnd() != nullptr)
        m_key.AutosizeColumnWidth(1);
}

// ---- the activator's status dialog ----

CAutoModeActivatorDlgWindow::CAutoModeActivatorDlgWindow(CAutoModeActivatorDlg& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, state.title), m_state(state) {}

BOOL CAutoModeActivatorDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetFullRowSelect();
    m_list.InsertColumn(0, OstrelLoadString(ostrel_text::AppSignal), LVCFMT_LEFT, 60);
    m_list.InsertColumn(1, OstrelLoadString(ostrel_text::Value), LVCFMT_LEFT, 30);
    m_list.InsertColumn(2, OstrelLoadString(ostrel_text::Cell), LVCFMT_LEFT, 30);
    // Nothing is edited in this dialog, so OK and Cancel both just close the state and one visible
    // button is enough.
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
    Refresh();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {static_cast<int>(IdProgressLabel), static_cast<int>(IdProgress), static_cast<int>(IdSettings)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdProgress, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CAutoModeActivatorDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
    DDX_Control(pDX, IdProgress, m_progress);
}

void CAutoModeActivatorDlgWindow::Refresh() {
    SetDlgItemText(IdStep, m_state.StepText());
    SetDlgItemText(IdGear, m_state.GearText());
    SetDlgItemText(IdRatio, m_state.RatioText());
    SetDlgItemText(IdDwell, m_state.DwellText());
    // One copy of the rows serves the whole refresh, so the count and the texts belong together.
    std::vector<CAutoModeActivatorDlg::Row> const rows = m_state.Rows();
    // The list is rebuilt only when the number of rows changes. With the same number the texts are
    // replaced in place, which keeps the selection and scroll position over repeated updates.
    if (m_list.GetItemCount() != static_cast<int>(rows.size())) {
        m_list.DeleteAllItems();
        for (size_t i = 0; i < rows.size(); ++i)
            m_list.InsertItem(static_cast<int>(i), rows[i].signal);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        int const row = static_cast<int>(i);
        m_list.SetItemText(row, 0, rows[i].signal);
        m_list.SetItemText(row, 1, rows[i].value);
        m_list.SetItemText(row, 2, rows[i].cell);
    }
    // The given widths cut the names and values off: the columns fit their texts.
    if (!rows.empty())
        m_list.AutosizeColumnWidth();
    bool const shown = m_state.ProgressShown();
    for (int id : {static_cast<int>(IdProgressLabel), static_cast<int>(IdProgress)})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    // The range is set before the position because the bar limits a position to its range. Both
    // are set even while the bar is hidden, so it is right when it appears.
    m_progress.SetRange(0, 100);
    m_progress.SetPos(m_state.ProgressPosition());
}

// False tells the caller that the button was not handled here.
bool CAutoModeActivatorDlgWindow::OnButton(int id) {
    if (id != IdSettings)
        return false;
    m_state.OpenSettings();
    return true;
}
