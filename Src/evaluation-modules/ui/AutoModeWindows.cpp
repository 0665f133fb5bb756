/*
 * Shows the settings of the automatic mode and carries edits between the controls and a
 * CAutoModeSettingsDlg state. Refresh, FillList and ShowRow write from the state to the controls;
 * ReadControls gathers the controls into m_edits, and ApplyEdits hands these to the state. List
 * cells and the row buttons do not wait for that: they change the state at once, and the rows are
 * then drawn again from it. The list shows only the dimensions in use, so a row number and a slot
 * number are different things and have to be mapped.
 */
#include "evaluation-modules/ui/AutoModeWindows.h"

#include "evaluation-modules/ui/OstrelUiLibrary.h"
#include "evaluation-modules/OstrelStrings.h"
#include "evaluation-modules/OstrelUiTextIds.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <vector>

namespace {

using Aw = CAutoModeSettingsDlgWindow;
using As = CAutoModeSettingsDlg;
constexpr DWORD kAmLabel = WS_VISIBLE;
constexpr DWORD kAmEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kAmButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kAmCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kAmCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// The bare numbers are labels; those below the list appear again in the layout list of
// OnInitDialog, so a new control there needs an entry in both places to follow the bottom edge.
// The up-down controls have no buddy style and do not change the edit fields themselves; OnNotify
// does that. The height of 120 of a combo box includes its dropped-down list.
DialogTemplate const kAutoSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    286,
    MAKEINTRESOURCEW(ostrelui_text::AutoModeSettingsCaption),
    nullptr,
    0,
    {
        {WC_STATIC, 1016, MAKEINTRESOURCEW(100), kAmLabel, 5, 5, 200, 10},
        {WC_LISTVIEW, Aw::IdList, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | kAmEdit, 5, 16, 265, 80},
        {WC_BUTTON, Aw::IdUp, MAKEINTRESOURCEW(101), kAmButton, 274, 16, 21, 14},
        {WC_BUTTON, Aw::IdDown, MAKEINTRESOURCEW(102), kAmButton, 274, 32, 21, 14},
        {WC_BUTTON, Aw::IdAdd, MAKEINTRESOURCEW(103), kAmButton, 274, 48, 21, 14},
        {WC_BUTTON, Aw::IdRemove, MAKEINTRESOURCEW(104), kAmButton, 274, 64, 21, 14},
        {WC_STATIC, 1036, MAKEINTRESOURCEW(105), kAmLabel, 5, 104, 110, 10},
        {WC_EDIT, Aw::IdDwell, L"", kAmEdit, 118, 102, 40, 12},
        {UPDOWN_CLASS, Aw::IdDwellSpin, L"", WS_VISIBLE, 159, 102, 10, 12},
        {WC_STATIC, 1037, MAKEINTRESOURCEW(106), kAmLabel, 5, 119, 110, 10},
        {WC_EDIT, Aw::IdLookAhead, L"", kAmEdit, 118, 117, 40, 12},
        {UPDOWN_CLASS, Aw::IdLookAheadSpin, L"", WS_VISIBLE, 159, 117, 10, 12},
        {WC_STATIC, 1044, MAKEINTRESOURCEW(107), kAmLabel, 5, 134, 110, 10},
        {WC_EDIT, Aw::IdHysteresis, L"", kAmEdit, 118, 132, 40, 12},
        {WC_STATIC, 1041, MAKEINTRESOURCEW(108), kAmLabel, 5, 150, 110, 10},
        {WC_COMBOBOX, Aw::IdDefaultGear, L"", kAmCombo, 118, 148, 100, 120},
        {WC_BUTTON, Aw::IdSetGear, MAKEINTRESOURCEW(109), kAmButton, 222, 147, 73, 14},
        {WC_BUTTON, Aw::IdGearFromRatio, MAKEINTRESOURCEW(110), kAmCheck, 5, 167, 200, 10},
        {WC_STATIC, 1026, MAKEINTRESOURCEW(111), kAmLabel, 15, 182, 90, 10},
        {WC_COMBOBOX, Aw::IdSpeedA, L"", kAmCombo, 108, 180, 92, 120},
        {WC_COMBOBOX, Aw::IdSpeedB, L"", kAmCombo, 203, 180, 92, 120},
        {WC_STATIC, 1030, MAKEINTRESOURCEW(112), kAmLabel, 15, 197, 90, 10},
        {WC_COMBOBOX, Aw::IdRotorA, L"", kAmCombo, 108, 195, 92, 120},
        {WC_COMBOBOX, Aw::IdRotorB, L"", kAmCombo, 203, 195, 92, 120},
        {WC_STATIC, 1042, MAKEINTRESOURCEW(113), kAmLabel, 15, 212, 120, 10},
        {WC_EDIT, Aw::IdTolerance, L"", kAmEdit, 140, 210, 40, 12},
        {WC_BUTTON, Aw::IdMilestones, MAKEINTRESOURCEW(114), kAmCheck, 5, 230, 120, 10},
        {WC_EDIT, Aw::IdMinutes, L"", kAmEdit, 128, 228, 30, 12},
        {WC_STATIC, 1043, MAKEINTRESOURCEW(115), kAmLabel, 162, 230, 55, 10},
        {WC_BUTTON, Aw::IdNow, MAKEINTRESOURCEW(116), kAmButton, 220, 227, 40, 14},
        {WC_BUTTON, Aw::IdOnlyInSteps, MAKEINTRESOURCEW(117), kAmCheck, 5, 245, 200, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | kAmButton, 5, 266, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(118), kAmButton, 125, 266, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(119), kAmButton, 245, 266, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_autoSettingsTemplate(Aw::kTemplateId, kAutoSettingsTemplate);

constexpr float kAmNoNumber = std::numeric_limits<float>::quiet_NaN();

// The whole text as a number; NaN for anything else.
float AmNumberOf(CString const& text) {
    wchar_t const* const begin = text.GetString();
    wchar_t* end = nullptr;
    float const value = std::wcstof(begin, &end);
    if (end == begin)
        return kAmNoNumber;
    // Blanks after the number are accepted, other text is not: "1.5 " gives 1.5 and "1.5 s" gives
    // NaN.
    while (*end == L' ')
        ++end;
    return *end == L'\0' ? value : kAmNoNumber;
}

CString AmNumber(float value) {
    CString text;
    // Six significant digits hide the rounding of a float: 0.1f shows as 0.1, though its value as
    // a double is 0.100000001490116.
    text.Format(L"%g", static_cast<double>(value));
    return text;
}

}  // namespace

CAutoModeSettingsDlgWindow::CAutoModeSettingsDlgWindow(CAutoModeSettingsDlg& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId,
                              platform::LoadLibraryString(ostrelui_text::AutoModeSettingsCaption)),
      m_state(state) {}

CString CAutoModeSettingsDlgWindow::StateTitle() const {
    return platform::LoadLibraryString(ostrelui_text::AutoModeSettingsCaption);
}

// The order of m_sources is fixed here and used again by index in Refresh and ReadControls. Ids
// other than the four sources give the combo box of the default gear.
CClavisComboBox& CAutoModeSettingsDlgWindow::Combo(int id) {
    switch (id) {
    case IdSpeedA: return m_sources[0];
    case IdSpeedB: return m_sources[1];
    case IdRotorA: return m_sources[2];
    case IdRotorB: return m_sources[3];
    default: return m_defaultGear;
    }
}

BOOL CAutoModeSettingsDlgWindow::OnInitDialog() {
    // The base call comes first because the list and the combo boxes are bound to their windows in
    // DoDataExchange, which dialog initialisation runs.
    CDialog3d::OnInitDialog();
    m_list.SetFullRowSelect();
    m_list.InsertColumn(As::col_row, OstrelLoadString(ostrel_text::Dimension), LVCFMT_LEFT, 30);
    m_list.InsertColumn(As::col_signal, OstrelLoadString(ostrel_text::Signal), LVCFMT_LEFT, 90);
    m_list.InsertColumn(As::col_start, OstrelLoadString(ostrel_text::Start), LVCFMT_LEFT, 45);
    m_list.InsertColumn(As::col_end, OstrelLoadString(ostrel_text::End), LVCFMT_LEFT, 45);
    m_list.InsertColumn(As::col_step, OstrelLoadString(ostrel_text::Step), LVCFMT_LEFT, 45);
    m_list.InsertColumn(As::col_split, OstrelLoadString(ostrel_text::SplitZS), LVCFMT_LEFT, 30);
    m_list.m_StateCallback = [this](int row, int column) { OnCellEdited(row, column); };
    Refresh();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {IdUp, IdDown, IdAdd, IdRemove})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    for (int id : {1036,
                   1037,
                   1044,
                   1041,
                   1026,
                   1030,
                   1042,
                   1043,
                   static_cast<int>(IdDwell),
                   static_cast<int>(IdDwellSpin),
                   static_cast<int>(IdLookAhead),
                   static_cast<int>(IdLookAheadSpin),
                   static_cast<int>(IdHysteresis),
                   static_cast<int>(IdDefaultGear),
                   static_cast<int>(IdSetGear),
                   static_cast<int>(IdGearFromRatio),
                   static_cast<int>(IdSpeedA),
                   static_cast<int>(IdSpeedB),
                   static_cast<int>(IdRotorA),
                   static_cast<int>(IdRotorB),
                   static_cast<int>(IdTolerance),
                   static_cast<int>(IdMilestones),
                   static_cast<int>(IdMinutes),
                   static_cast<int>(IdNow),
                   static_cast<int>(IdOnlyInSteps)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CAutoModeSettingsDlgWindow::DoDataExchange(CDataExchange* pDX) {
    // Only binds the controls; their values are moved by Refresh and ReadControls.
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
    DDX_Control(pDX, IdDefaultGear, m_defaultGear);
    for (int id : {IdSpeedA, IdSpeedB, IdRotorA, IdRotorB})
        DDX_Control(pDX, id, Combo(id));
}

// The boxes are ticked before EnableControls, which reads two of them back, and m_signals is
// filled before FillList, whose combo boxes choose from it. Entries typed but not applied are
// overwritten.
void CAutoModeSettingsDlgWindow::Refresh() {
    CAutoModeSettingsDlg::Edits const edits = m_state.CurrentEdits();
    SetDlgItemText(IdDwell, m_state.DwellText());
    SetDlgItemText(IdLookAhead, m_state.LookAheadText());
    SetDlgItemText(IdHysteresis, AmNumber(edits.hysteresisPercent));
    SetDlgItemText(IdTolerance, AmNumber(edits.tolerancePercent));
    SetDlgItemText(IdMinutes, AmNumber(edits.minutes));
    CheckDlgButton(IdGearFromRatio, edits.gearFromRatio ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdMilestones, edits.milestones ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdOnlyInSteps, edits.onlyInSteps ? BST_CHECKED : BST_UNCHECKED);
    m_defaultGear.Fill(Clavis::qMode, m_state.DefaultGearStep(), 0);
    m_sources[0].Fill(Clavis::qSensor, edits.speedA, 0);
    m_sources[1].Fill(Clavis::qSensor, edits.speedB, 0);
    m_sources[2].Fill(Clavis::qLocation, edits.rotorA, 0);
    m_sources[3].Fill(Clavis::qLocation, edits.rotorB, 0);
    CQtParamInstance const params(nullptr);
    // The entry with id -1 stands for no signal. OnButton counts on it coming first when it takes
    // the second entry as the signal to add.
    m_signals = {{-1, platform::LoadLibraryString(ostrelui_text::NotAssigned)}};
    for (auto const& [id, name] : params.ApplicationSignal())
        m_signals.emplace(id.part[0], name.name);
    FillList();
    EnableControls();
}

void CAutoModeSettingsDlgWindow::FillList() {
    int const selected = m_list.GetSelectedItem();
    m_list.DeleteAllItems();
    CSetPoint const& dimensions = m_state.Dimensions();
    int row = 0;
    // Undefined slots are skipped and the rows close up: with slots 0 and 2 in use, slot 2 is
    // shown in row 1 and numbered 2.
    for (unsigned slot = 0; slot < CAutoModeActivator::kDimensions; ++slot) {
        if (!dimensions.is_def(slot))
            continue;
        CString number;
        number.Format(L"%u", static_cast<unsigned>(row + 1));
        m_list.InsertItem(row, number);
        m_list.SetComboBox(row, As::col_signal, &m_signals, dimensions.idx2id(static_cast<int>(slot)), -1);
        for (int column : {As::col_start, As::col_end, As::col_step})
            m_list.SetEdit(row, column, true);
        m_list.SetCheckbox(row, As::col_split, 0);
        ShowRow(row, slot);
        ++row;
    }
    // The selection is kept by position and dropped if the list no longer reaches that far; a
    // negative value means that nothing was selected.
    if (selected >= 0 && selected < row)
        m_list.SetCurSel(selected);
    // The given widths cut the headings and names off: the columns fit their texts.
    m_list.AutosizeColumnWidth();
}

// row addresses the list and slot the state; they differ as soon as an earlier slot is undefined.
// Writes all cells but the row number.
void CAutoModeSettingsDlgWindow::ShowRow(int row, unsigned slot) {
    CAutoModeActivator::Range const& range = m_state.Settings().ranges[slot];
    m_list.SetComboSelection(row, As::col_signal, m_state.Dimensions().idx2id(static_cast<int>(slot)));
    m_list.SetItemText(row, As::col_start, AmNumber(range.minimum));
    m_list.SetItemText(row, As::col_end, AmNumber(range.maximum));
    m_list.SetItemText(row, As::col_step, AmNumber(range.width));
    m_list.SetCheckbox(row, As::col_split, range.split ? 1 : 0);
}

void CAutoModeSettingsDlgWindow::EnableControls() {
    auto const enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    bool const locked = m_state.Locked();
    for (int id : {IdUp, IdDown, IdAdd, IdRemove})
        enable(id, m_state.Enabled(As::ctl_rows));
    enable(IdList, m_state.Enabled(As::ctl_list));
    enable(IdGearFromRatio, m_state.Enabled(As::ctl_ratio));
    // The ticks are read from the controls and not from the state, so a change takes effect here
    // before it is applied. The four source boxes need both the tick and an unlocked state.
    bool const fromRatio = IsDlgButtonChecked(IdGearFromRatio) == BST_CHECKED;
    for (int id : {IdSpeedA, IdSpeedB, IdRotorA, IdRotorB})
        enable(id, !locked && fromRatio);
    for (int id : {IdDwell, IdDwellSpin})
        enable(id, m_state.Enabled(As::ctl_dwell));
    for (int id : {IdLookAhead, IdLookAheadSpin})
        enable(id, m_state.Enabled(As::ctl_lookAhead));
    enable(IdHysteresis, m_state.Enabled(As::ctl_hysteresis));
    enable(IdNow, m_state.Enabled(As::ctl_milestoneNow));
    enable(IdApply, m_state.Enabled(As::ctl_apply));
    enable(IdMinutes, IsDlgButtonChecked(IdMilestones) == BST_CHECKED);
}

void CAutoModeSettingsDlgWindow::OnCellEdited(int row, int column) {
    // Rebuilds the row-to-slot mapping of FillList before the edit, since the edit may undefine
    // the slot: with slots 0 and 2 in use, slots[1] is 2.
    std::vector<unsigned> slots;
    for (unsigned slot = 0; slot < CAutoModeActivator::kDimensions; ++slot)
        if (m_state.Dimensions().is_def(slot))
            slots.push_back(slot);
    if (row < 0 || static_cast<size_t>(row) >= slots.size() || column <= As::col_row || column > As::col_split)
        return;
    float value = 0.0f;
    if (column == As::col_signal)
        value = static_cast<float>(m_list.GetComboCurSel(row, column));
    else if (column == As::col_split)
        value = m_list.GetCheckbox(row, column) > 0 ? 1.0f : 0.0f;
    else
        value = AmNumberOf(m_list.GetItemText(row, column));
    // wcstof also reads "inf" as a number, so the check is for finite values and not just for NaN.
    // After the message the code goes on to ShowRow, which puts the state's value back into the
    // cell.
    if (!std::isfinite(value)) {
        CString message;
        message.Format(OstrelLoadString(ostrel_text::NotANumber).GetString(),
                       m_list.GetItemText(row, column).GetString());
        AfxMessageBox(message, MB_ICONERROR);
    } else {
        m_state.EditCell(static_cast<unsigned>(row), static_cast<As::column>(column), value);
        // A removed row shifts the ones below it, so the whole list is filled again instead of the
        // single row.
        if (!m_state.Dimensions().is_def(slots[static_cast<size_t>(row)])) {
            FillList();  // "(not assigned)" took the row out
            return;
        }
    }
    // The row shows what the state made of it (a swap, a width kept, a refused text).
    ShowRow(row, slots[static_cast<size_t>(row)]);
}

void CAutoModeSettingsDlgWindow::ReadControls() {
    CAutoModeSettingsDlg::Edits& edits = m_edits;
    // Starting from the current edits keeps any field that no control here overwrites. A text that
    // is no number goes in as NaN and is left to Apply to judge.
    edits = m_state.CurrentEdits();
    CString text;
    auto const read = [this, &text](int id) {
        GetDlgItemText(id, text);
        return AmNumberOf(text);
    };
    edits.dwellSeconds = read(IdDwell);
    edits.lookAheadSeconds = read(IdLookAhead);
    edits.hysteresisPercent = read(IdHysteresis);
    edits.tolerancePercent = read(IdTolerance);
    edits.minutes = read(IdMinutes);
    edits.gearFromRatio = IsDlgButtonChecked(IdGearFromRatio) == BST_CHECKED;
    edits.milestones = IsDlgButtonChecked(IdMilestones) == BST_CHECKED;
    edits.onlyInSteps = IsDlgButtonChecked(IdOnlyInSteps) == BST_CHECKED;
    edits.speedA = m_sources[0].Retrieve();
    edits.speedB = m_sources[1].Retrieve();
    edits.rotorA = m_sources[2].Retrieve();
    edits.rotorB = m_sources[3].Retrieve();
    CQtParamInstance const params(nullptr);
    // The box yields a step and the edits hold a mode id, hence the lookup; a negative step means
    // no choice and is stored as -1.
    int const step = m_defaultGear.Retrieve();
    edits.defaultGear = step < 0 ? -1 : params.PhysModeId(step);
}

bool CAutoModeSettingsDlgWindow::ApplyEdits() {
    // Apply has three outcomes. On success the controls are refreshed to show what the state kept;
    // on failure with an error text the user sees it and false comes back; failure without a text
    // counts as done, so that OK can still close a locked dialog. The controls must have been read
    // into m_edits before.
    if (m_state.Apply(m_edits)) {
        Refresh();
        return true;
    }
    if (!m_state.error.IsEmpty()) {
        AfxMessageBox(m_state.error, MB_ICONERROR);
        return false;
    }
    return true;  // locked: nothing to apply
}

void CAutoModeSettingsDlgWindow::StateApply() { ApplyEdits(); }

void CAutoModeSettingsDlgWindow::OnOK() {
    ReadControls();
    // A refused edit keeps the window open with the entries as typed, because Refresh runs only
    // after success.
    if (!ApplyEdits())
        return;
    StateOk();
    Close();
}

void CAutoModeSettingsDlgWindow::Spin(int edit, int delta) {
    CString text;
    GetDlgItemText(edit, text);
    // Starts from the text in the field, so a number typed but not yet applied is the one that
    // gets stepped; unreadable text reaches the state as NaN. Any edit other than IdDwell is taken
    // as the look-ahead field.
    float const seconds = AmNumberOf(text);
    SetDlgItemText(edit, edit == IdDwell ? m_state.SpinDwell(seconds, delta) : m_state.SpinLookAhead(seconds, delta));
}

BOOL CAutoModeSettingsDlgWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    // lParam points to an NMUPDOWN only for this notification, so the code is checked before the
    // cast.
    if (header != nullptr && header->code == UDN_DELTAPOS &&
        (header->idFrom == IdDwellSpin || header->idFrom == IdLookAheadSpin)) {
        if (!m_state.Locked())
            Spin(header->idFrom == IdDwellSpin ? IdDwell : IdLookAhead,
                 reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta);
        *pResult = 0;
        return TRUE;
    }
    return CProcModuleDialogWindow::OnNotify(wParam, lParam, pResult);
}

bool CAutoModeSettingsDlgWindow::OnButton(int id) {
    int const selected = m_list.GetSelectedItem();
    switch (id) {
    case IdUp:
    case IdDown:
        // The check for a selection comes before the cast, which would turn -1 into a huge row
        // number. After a move FillList selects the old position, so the selection is then set to
        // follow the row: row 2 moved up is selected as row 1.
        if (selected >= 0 && m_state.MoveRow(static_cast<unsigned>(selected), id == IdUp)) {
            FillList();
            m_list.SetCurSel(id == IdUp ? selected - 1 : selected + 1);
        }
        return true;
    case IdAdd:
        // m_signals also holds the unassigned entry, so more than one entry means there is a
        // signal to add; the second one is taken as a start and can be changed in the list.
        if (m_signals.size() > 1 && m_state.AddDimension(std::next(m_signals.begin())->first))
            FillList();
        return true;
    case IdRemove:
        if (selected >= 0 && m_state.RemoveDimension(static_cast<unsigned>(selected)))
            FillList();
        return true;
    case IdSetGear: m_state.SetGearNow(m_defaultGear.Retrieve()); return true;
    case IdNow:
        if (m_state.Locked())
            m_state.Module().MilestoneNow();
        return true;
    case IdGearFromRatio:
    // A tick changes only which fields are enabled; the state learns of it with the next apply.
    case IdMilestones: EnableControls(); return true;
    default: return false;
    }
}
