// The evaluation sequencer's settings sheet and its four pages.

#include "evaluation/ui/SequencerDlg.h"

#include "platform/core/LibraryStrings.h"
#include "evaluation/VerdanLibrary.h"
#include "evaluation/ui/VerdanUiLibrary.h"

#include "evaluation/QEvSequencer.h"
#include "evaluation/VerdanStrings.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <vector>

namespace {

constexpr DWORD kSequencerPage = WS_CHILD | DS_CONTROL;
constexpr DWORD kSequencerCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSequencerLabel = WS_VISIBLE;
constexpr DWORD kSequencerGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kSequencerNumber = ES_AUTOHSCROLL | ES_RIGHT | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// CBS_DROPDOWN gives the combo an edit field, which can show text that matches no entry, such as
// that for a stored code missing from the code table.
constexpr DWORD kSequencerCodeCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSequencerList = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// Shared by labels and group boxes, which the pages do not look up by id.
constexpr UINT kSequencerStatic = 0xFFFF;

using HP = CHistoryPP;
const DialogTemplate kHistoryTemplate{
    kSequencerPage,
    0,
    0,
    0,
    300,
    262,
    MAKEINTRESOURCEW(53200),
    nullptr,
    0,
    {
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(53201), kSequencerGroup, 5, 4, 290, 118},
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(53202), kSequencerGroup, 11, 15, 126, 72},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53203), kSequencerLabel, 17, 29, 60, 8},
        {WC_EDIT, HP::IdScalarDepth, L"", kSequencerNumber, 84, 27, 44, 12},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53204), kSequencerLabel, 17, 43, 60, 8},
        {WC_EDIT, HP::IdArrayDepth, L"", kSequencerNumber, 84, 41, 44, 12},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53205), kSequencerLabel, 17, 57, 60, 8},
        {WC_EDIT, HP::IdScalarTrackDepth, L"", kSequencerNumber, 84, 55, 44, 12},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53206), kSequencerLabel, 17, 71, 60, 8},
        {WC_EDIT, HP::IdArrayTrackDepth, L"", kSequencerNumber, 84, 69, 44, 12},
        {WC_BUTTON, HP::IdClearOnInsert, MAKEINTRESOURCEW(53207), kSequencerCheck, 146, 17, 90, 10},
        {WC_BUTTON, HP::IdClearNow, MAKEINTRESOURCEW(53208), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 238, 15, 50, 14},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53209), kSequencerLabel, 146, 35, 140, 8},
        {WC_COMBOBOX, HP::IdAverageMode, L"", kSequencerCodeCombo, 146, 45, 142, 80},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53210), kSequencerLabel, 146, 65, 90, 8},
        {WC_EDIT, HP::IdAverageWidth, L"", kSequencerNumber, 244, 63, 44, 12},
        {WC_BUTTON, HP::IdAverageOnRemove, MAKEINTRESOURCEW(53211), kSequencerCheck, 146, 81, 140, 10},
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(53212), kSequencerGroup, 11, 92, 278, 26},
        {WC_BUTTON, HP::IdNewLearnOnSerial, MAKEINTRESOURCEW(53213), kSequencerCheck, 17, 104, 124, 10},
        {WC_BUTTON, HP::IdLearnSpectrograms, MAKEINTRESOURCEW(53214), kSequencerCheck, 146, 104, 140, 10},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53215), kSequencerLabel, 5, 128, 200, 8},
        {WC_LISTVIEW, HP::IdMachines, L"", kSequencerList, 5, 138, 290, 118},
    }};
const platform::ui::DialogTemplateRegistration g_historyTemplate(HP::IDD, kHistoryTemplate);

using EP = CEvalPP;
const DialogTemplate kEvalTemplate{
    kSequencerPage,
    0,
    0,
    0,
    300,
    262,
    MAKEINTRESOURCEW(53216),
    nullptr,
    0,
    {
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(53217), kSequencerGroup, 5, 4, 290, 44},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53218), kSequencerLabel, 12, 17, 150, 8},
        {WC_EDIT, EP::IdMaxErrors, L"", kSequencerNumber, 170, 15, 50, 12},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53219), kSequencerLabel, 12, 32, 150, 8},
        {WC_EDIT, EP::IdMinErrorsPerMode, L"", kSequencerNumber, 170, 30, 50, 12},
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(53220), kSequencerGroup, 5, 52, 290, 62},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53221), kSequencerLabel, 12, 66, 110, 8},
        {WC_COMBOBOX, EP::IdNotEvalTreatment, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 126, 64,
         160, 60},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53222), kSequencerLabel, 12, 84, 110, 8},
        {WC_COMBOBOX, EP::IdNotOkErrorCode, L"", kSequencerCodeCombo, 126, 82, 160, 90},
        {WC_BUTTON, EP::IdResultRequestEndsMode, MAKEINTRESOURCEW(53223), kSequencerCheck, 12, 100, 200, 10},
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(53224), kSequencerGroup, 5, 118, 290, 76},
        {WC_BUTTON, EP::IdCheckManualInserts, MAKEINTRESOURCEW(53225), kSequencerCheck, 12, 131, 276, 10},
        {WC_BUTTON, EP::IdCheckEmptyRuns, MAKEINTRESOURCEW(53226), kSequencerCheck, 12, 145, 276, 10},
        {WC_BUTTON, EP::IdCheckEveryMode, MAKEINTRESOURCEW(53227), kSequencerCheck, 12, 159, 276, 10},
        {WC_STATIC, kSequencerStatic, MAKEINTRESOURCEW(53228), kSequencerLabel, 12, 176, 110, 8},
        {WC_COMBOBOX, EP::IdIncompleteErrorCode, L"", kSequencerCodeCombo, 126, 174, 160, 90},
        {WC_BUTTON, EP::IdSysErrorNotOk, MAKEINTRESOURCEW(53229), kSequencerCheck, 12, 202, 276, 10},
        {WC_BUTTON, EP::IdFunctionModesFirst, MAKEINTRESOURCEW(53230), kSequencerCheck, 12, 216, 276, 10},
        {WC_BUTTON, EP::IdRepetitionClearsErrors, MAKEINTRESOURCEW(53231), kSequencerCheck, 12, 230, 276, 10},
    }};
const platform::ui::DialogTemplateRegistration g_evalTemplate(EP::IDD, kEvalTemplate);

using CP = CCheckResultsBasePP;
// Used by both check pages: the derived classes differ in heading, rows and error-code setting,
// not in layout. The read-only field shows the external code that belongs to the selected entry.
const DialogTemplate kCheckTemplate{
    kSequencerPage,
    0,
    0,
    0,
    300,
    262,
    MAKEINTRESOURCEW(53232),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CP::IdList, L"", kSequencerList, 5, 5, 290, 208},
        {WC_BUTTON, kSequencerStatic, MAKEINTRESOURCEW(53233), kSequencerGroup, 5, 218, 290, 38},
        {WC_COMBOBOX, CP::IdErrorCode, L"", kSequencerCodeCombo, 12, 233, 190, 90},
        {WC_EDIT, CP::IdExternalCode, L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 208, 233, 80, 12},
    }};
const platform::ui::DialogTemplateRegistration g_checkTemplate(CP::IDD, kCheckTemplate);

// The "not evaluated" treatments, in the order of their values.
unsigned int const kNotEvalTreatments[] = {verdan_text::NotEvalStays, verdan_text::NotEvalGood,
                                           verdan_text::NotEvalBad};
// The position in this list is the value stored as the averaging mode, so reordering the entries
// would change what stored settings mean.
unsigned int const kAverageModes[] = {verdan_text::AverageNone, verdan_text::AverageMean, verdan_text::AverageMoving,
                                      verdan_text::AverageDropPartials, verdan_text::AverageMax};
// Shown where a machine's learn procedure is unset or unknown. StoreMachines compares cell texts
// with procedure names, and this text leads back to -1 as long as no procedure bears it.
wchar_t const kInvalidProcedure[] = L"<Invalid>";

void EnableControl(CWnd& page, int id, bool enable) {
    if (CWnd* control = page.GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

// For id 12 with the text Noise the entry reads "12: Noise". CheckText compares typed text with
// these strings, so number and text have to be given in this form.
CString ErrorCodeText(int id, QVErrorCode const& code) {
    CString text;
    text.Format(L"%d: %s", id, code.ErrorText);
    return text;
}

}  // namespace

// ---- error-code combo box ----

CString CErrorCodeCombo::InvalidText(int setting) {
    // A setting of 7 gives "7: " followed by the library's word for invalid, so the stored number
    // stays visible.
    CString text;
    text.Format(L"%d: ", setting);
    return text + platform::LoadLibraryString(VerdanInstance(), verdan_text::Invalid);
}

// Lists the code table, keeps each id as item data and selects the entry of the stored setting.
// Earlier contents are dropped, so the call can be repeated. A setting without an entry shows
// blank for -1 or an empty table, and otherwise the invalid text with its number.
void CErrorCodeCombo::Fill(CQEvSequencer& sequencer, int setting) {
    ResetContent();
    SetCurSel(-1);
    auto const& codes = sequencer.ParamInstance().ErrorCode();
    bool matched = false;
    for (auto const& [key, code] : codes) {
        int const id = key.part[0];
        int const index = AddString(ErrorCodeText(id, code));
        // The id goes through unsigned so that a negative one is not widened with its sign: -1 is
        // stored as 0xFFFFFFFF, and SelectedId turns it back into -1.
        SetItemData(index, static_cast<DWORD_PTR>(static_cast<unsigned>(id)));
        if (id == setting) {
            // The boxes have no CBS_SORT style, so entries are appended and this index still holds
            // after later ones are added.
            SetCurSel(index);
            matched = true;
        }
    }
    if (!matched) {
        SetCurSel(-1);
        SetWindowText(codes.empty() || setting == -1 ? CString() : InvalidText(setting));
    }
    Invalidate();
}

// Settles the text when the box loses the focus. An exact match becomes the selection and gives
// true; that says the text names an entry, not that the choice has changed. Otherwise the box
// falls back to the stored setting and gives false: with 12 stored, typing the unknown text abc
// brings entry 12 back.
bool CErrorCodeCombo::CheckText(CQEvSequencer& sequencer, int setting) {
    auto const& codes = sequencer.ParamInstance().ErrorCode();
    if (codes.empty()) {
        SetWindowText(L"");
        return false;
    }
    CString text;
    GetWindowText(text);
    int const found = text.IsEmpty() ? CB_ERR : FindStringExact(-1, text);
    Invalidate();
    if (found != CB_ERR) {
        SetCurSel(found);
        return true;
    }
    int const stored = FindItemData(setting);
    if (stored >= 0)
        SetCurSel(stored);
    else {
        SetCurSel(-1);
        SetWindowText(setting == -1 ? CString() : InvalidText(setting));
    }
    return false;
}

// Colours the field while the box is enabled and nothing is selected; otherwise the caller's brush
// goes back unchanged. The brush is a member because the system paints with the handle after this
// call has returned.
HBRUSH CErrorCodeCombo::FieldBrush(CDC* dc, HBRUSH standard) {
    if (!IsWindowEnabled() || GetCurSel() != CB_ERR)
        return standard;
    COLORREF const unset = Farbtabellen::ScopeFarbe(21);
    if (m_unsetBrush.GetSafeHandle() == nullptr)
        m_unsetBrush.CreateSolidBrush(unset);
    // The text background has to match the brush, or the characters would stand on patches of
    // another colour.
    dc->SetBkColor(unset);
    return static_cast<HBRUSH>(m_unsetBrush.GetSafeHandle());
}

// Leaves id untouched when nothing is selected, so callers have to test the result before they use
// the id.
bool CErrorCodeCombo::SelectedId(int& id) const {
    int const index = GetCurSel();
    if (index == CB_ERR)
        return false;
    id = static_cast<int>(static_cast<unsigned>(GetItemData(index)));
    return true;
}

// ---- history page ----

CHistoryPP::CHistoryPP(CQEvSequencerDlg& sheet)
    : CPropertyPage3d(VerdanUiDLL, IDD, platform::LoadLibraryString(VerdanInstance(), verdan_text::HistoryPage)),
      m_sheet(sheet) {}

// Copies the settings into the page's members, which also works before the page has a window; they
// then appear when it is opened. With a window they are shown at once, over edits not yet applied.
void CHistoryPP::LoadValues() {
    CQEvSequencer& sequencer = m_sheet.Sequencer();
    m_scalarDepth = sequencer.m_finalScalarDepth;
    m_arrayDepth = sequencer.m_finalCurveDepth;
    m_scalarTrackDepth = sequencer.m_trackScalarDepth;
    m_arrayTrackDepth = sequencer.m_trackCurveDepth;
    m_clearOnInsert = sequencer.m_clearHistoryOnInsert;
    m_averageModeIndex = sequencer.m_historyAverageMode;
    m_averageWidth = sequencer.m_movingAverageWidth;
    m_averageOnRemove = sequencer.m_averageAtEndOfTest;
    m_newLearnOnSerial = sequencer.m_serialChangeCheck;
    m_learnSpectrograms = sequencer.m_learnSpectrograms;
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(FALSE);
    // The averaging mode's index is not part of the data exchange, so its selection and the state
    // of the width field are set by hand.
    m_averageMode.SetCurSel(m_averageModeIndex);
    EnableControl(*this, IdAverageWidth, m_averageModeIndex == kModeMovingAverage);
}

void CHistoryPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdMachines, m_list);
    DDX_Control(pDX, IdAverageMode, m_averageMode);
    DDX_Text(pDX, IdScalarDepth, m_scalarDepth);
    DDX_Text(pDX, IdArrayDepth, m_arrayDepth);
    DDX_Text(pDX, IdScalarTrackDepth, m_scalarTrackDepth);
    DDX_Text(pDX, IdArrayTrackDepth, m_arrayTrackDepth);
    DDX_Text(pDX, IdAverageWidth, m_averageWidth);
    DDX_Check(pDX, IdClearOnInsert, m_clearOnInsert);
    DDX_Check(pDX, IdAverageOnRemove, m_averageOnRemove);
    DDX_Check(pDX, IdNewLearnOnSerial, m_newLearnOnSerial);
    DDX_Check(pDX, IdLearnSpectrograms, m_learnSpectrograms);
}

BOOL CHistoryPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    m_list.SetFullRowSelect();
    m_list.InsertColumn(0, platform::LoadLibraryString(VerdanInstance(), verdan_text::ColumnName), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, platform::LoadLibraryString(VerdanInstance(), verdan_text::ColumnProcedure), LVCFMT_LEFT,
                        100);
    for (unsigned int mode : kAverageModes)
        m_averageMode.AddString(platform::LoadLibraryString(VerdanInstance(), mode));
    m_averageMode.SetCurSel(m_averageModeIndex);
    EnableControl(*this, IdAverageWidth, m_averageModeIndex == kModeMovingAverage);
    RefreshStates();
    FillList();
    return TRUE;
}

// Can be called through the sheet before the page has a window; there is nothing to enable then,
// and OnInitDialog calls it again once there is.
void CHistoryPP::RefreshStates() {
    if (GetSafeHwnd() == nullptr)
        return;
    EnableControl(*this, IdClearNow, m_sheet.Sequencer().CandidatePresent());
    EnableControl(*this, IdMachines, m_sheet.Sequencer().ParamInstance().Initialized());
}

// Item data -1 marks a row that stands for no machine. StoreMachines makes it one if a procedure
// is chosen, and ignores it otherwise.
void CHistoryPP::AddEmptyRow() {
    int const row = m_list.InsertItem(m_list.GetItemCount(), L"");
    m_list.SetItemData(row, -1);
    m_list.SetComboBox(row, 1, &m_choices, -1, -1);
    m_list.SetItemText(row, 1, L"");
}

// Rebuilds the procedure choices and one row for each machine, followed by the empty row for
// adding. Item data holds the machine's index, by which StoreMachines finds it again. A machine
// with procedure 9 that is missing from the table shows the invalid text.
void CHistoryPP::FillList() {
    m_choices.clear();
    m_choices.emplace(-1, kInvalidProcedure);
    for (auto const& [key, procedure] : m_sheet.Sequencer().ParamInstance().LearnProcedures())
        m_choices.emplace(key.part[0], procedure.Name);
    m_list.DeleteAllItems();
    auto const& machines = m_sheet.Sequencer().History().Machines();
    for (size_t i = 0; i < machines.size(); ++i) {
        int const row = m_list.InsertItem(m_list.GetItemCount(), machines[i].name);
        m_list.SetItemData(row, static_cast<int>(i));
        int const procedure = machines[i].learnProcedure;
        bool const known = procedure != -1 && m_choices.count(procedure) != 0;
        m_list.SetComboBox(row, 1, &m_choices, known ? procedure : -1, -1);
        if (!known)
            m_list.SetItemText(row, 1, kInvalidProcedure);
    }
    AddEmptyRow();
}

// Makes the name editable in the clicked row alone. Clicking the last row opens it for a new entry
// and adds a fresh empty one: with three rows, a click on row 2 creates row 3. A click beside the
// rows arrives as -1 and is ignored.
void CHistoryPP::RowClicked(int row) {
    if (row < 0)
        return;
    int const count = m_list.GetItemCount();
    for (int r = 0; r < count; ++r)
        m_list.SetEdit(r, 0, r == row);
    if (row == count - 1) {
        AddEmptyRow();
        SetModified();
    }
}

// Changes the list alone; the machines go when StoreMachines finds no row for them.
void CHistoryPP::DeleteSelectedRows() {
    std::vector<int> rows;
    for (int row = m_list.GetCurSel(-1); row >= 0; row = m_list.GetCurSel(row))
        rows.push_back(row);
    if (rows.empty())
        return;
    // Sorting through reverse iterators gives falling order. With rows 1 and 3 selected, 3 goes
    // first; deleting 1 first would move row 3 to 2, and the wrong row would be removed next.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
        m_list.DeleteItem(row);
    SetModified();
}

BOOL CHistoryPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    switch (id) {
    case IdClearNow:
        if (code == BN_CLICKED) {
            // Takes effect at once on the sequencer's value store without waiting for Apply, so
            // the page is not marked as changed.
            m_sheet.Sequencer().ValueStore().DismissHistory();
            return TRUE;
        }
        break;
    case IdAverageMode:
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) {
            // Edited text can leave the box without a selection; the index is then CB_ERR, which
            // also turns the width field off.
            EnableControl(*this, IdAverageWidth, m_averageMode.GetCurSel() == kModeMovingAverage);
            SetModified();
        }
        break;
    case IdScalarDepth:
    case IdArrayDepth:
    case IdScalarTrackDepth:
    case IdArrayTrackDepth:
    case IdAverageWidth:
        if (code == EN_CHANGE)
            SetModified();
        break;
    case IdClearOnInsert:
    case IdNewLearnOnSerial:
    case IdLearnSpectrograms:
        if (code == BN_CLICKED)
            SetModified();
        break;
    default: break;
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

// Turns a click and the Delete key on the machine list into the row functions above, then passes
// the notification on. For a click outside the rows iItem is -1, which RowClicked filters out.
BOOL CHistoryPP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && static_cast<int>(header->idFrom) == IdMachines) {
        if (header->code == NM_CLICK)
            RowClicked(reinterpret_cast<NMITEMACTIVATE const*>(header)->iItem);
        else if (header->code == LVN_KEYDOWN && reinterpret_cast<NMLVKEYDOWN const*>(header)->wVKey == VK_DELETE)
            DeleteSelectedRows();
    }
    return CPropertyPage3d::OnNotify(wParam, lParam, pResult);
}

LRESULT CHistoryPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The list reports these cell changes as window messages, not as commands or notifications, so
    // they are caught here.
    if (message == WM_XLISTCTRL_EDIT_END || message == WM_XLISTCTRL_COMBO_SELECTION)
        SetModified();
    return CPropertyPage3d::WindowProc(message, wParam, lParam);
}

// A page that has no window has no controls to read; returning early leaves the sequencer's
// settings and machines as they are.
void CHistoryPP::StoreValues() {
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(TRUE);
    CQEvSequencer& sequencer = m_sheet.Sequencer();
    sequencer.m_clearHistoryOnInsert = m_clearOnInsert;
    sequencer.m_serialChangeCheck = m_newLearnOnSerial;
    sequencer.m_learnSpectrograms = m_learnSpectrograms;
    sequencer.m_finalScalarDepth = m_scalarDepth;
    sequencer.m_finalCurveDepth = m_arrayDepth;
    sequencer.m_trackScalarDepth = m_scalarTrackDepth;
    sequencer.m_trackCurveDepth = m_arrayTrackDepth;
    sequencer.m_movingAverageWidth = m_averageWidth;
    sequencer.m_averageAtEndOfTest = m_averageOnRemove;
    m_averageModeIndex = m_averageMode.GetCurSel();
    sequencer.m_historyAverageMode = m_averageModeIndex;
    // Comes after the data exchange because it passes m_learnSpectrograms on to the stores.
    StoreMachines();
}

// Rebuilds the machine vector from the rows. Item data within the loaded range means an existing
// machine, taken over with its store; -1 with a known procedure means a new one. Other rows are
// skipped, and a machine without a row is dropped. With A, B and C loaded, B deleted and D added,
// the result is A, C, D.
void CHistoryPP::StoreMachines() {
    CQEvSequencerHistory& history = m_sheet.Sequencer().History();
    auto const& procedures = m_sheet.Sequencer().ParamInstance().LearnProcedures();
    // The machines as loaded; those no row stands for are released with this copy.
    CQEvSequencerHistory::MachineVector const loaded = history.Machines();
    CQEvSequencerHistory::MachineVector kept;
    std::vector<int> keptRows;
    CQEvSequencerHistory::MachineVector added;
    std::vector<int> addedRows;
    int const rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        CString const name = m_list.GetItemText(row, 0);
        CString const procedureText = m_list.GetItemText(row, 1);
        int procedure = -1;
        // The cell holds the procedure's name, so its id is found by text; if two procedures share
        // a name, the first in the table wins. No match leaves -1.
        for (auto const& [key, record] : procedures)
            if (procedureText == record.Name) {
                procedure = key.part[0];
                break;
            }
        int const position = m_list.GetItemData(row);
        if (position >= 0 && static_cast<size_t>(position) < loaded.size()) {
            CQEvSequencerHistory::SMAMachine machine = loaded[static_cast<size_t>(position)];
            machine.name = name;
            machine.learnProcedure = procedure;
            if (machine.store)
                machine.store->DefaultLearnProcedure(procedure);
            kept.push_back(machine);
            keptRows.push_back(row);
        } else if (position == -1 && procedure != -1) {
            // A new machine needs a procedure but may have an empty name. The condition also
            // passes over the empty last row.
            CQEvSequencerHistory::SMAMachine machine;
            machine.name = name;
            machine.learnProcedure = procedure;
            added.push_back(machine);
            addedRows.push_back(row);
        }
    }
    history.Machines() = kept;
    // New machines are placed behind the kept ones, on which the item data set below relies. Each
    // gets its store before it is copied into the vector.
    for (auto& machine : added) {
        history.CreateMachineStore(machine);
        history.Machines().push_back(machine);
    }
    // The rows now stand for their machines' new places, so a second store in the same apply
    // neither adds nor loses a machine.
    for (int row = 0; row < rows; ++row)
        m_list.SetItemData(row, -1);
    // With A and C kept and D added, the rows of A and C get 0 and 1, and D gets 2 + 0 = 2. The
    // empty row stays at -1.
    for (size_t i = 0; i < keptRows.size(); ++i)
        m_list.SetItemData(keptRows[i], static_cast<int>(i));
    for (size_t i = 0; i < addedRows.size(); ++i)
        m_list.SetItemData(addedRows[i], static_cast<int>(kept.size() + i));
    // Runs after the new stores have been created so that they receive the flag as well.
    for (auto& machine : history.Machines())
        if (machine.store)
            machine.store->LearnSpectrograms(m_learnSpectrograms != 0);
}

// ApplyAll stores the whole sheet, not just this page. The framework calls OnApply on each page
// that has been opened, so one press can run it several times, and storing has to give the same
// result when repeated.
BOOL CHistoryPP::OnApply() {
    m_sheet.ApplyAll();
    return CPropertyPage3d::OnApply();
}

// ---- evaluation page ----

BEGIN_MESSAGE_MAP(CEvalPP, CPropertyPage3d)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH CEvalPP::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
    HBRUSH const standard = CPropertyPage3d::OnCtlColor(dc, window, kind);
    if (window == nullptr || kind != CTLCOLOR_EDIT)
        return standard;
    for (CErrorCodeCombo* combo : {&m_notOkCode, &m_incompleteCode})
        if (window->GetSafeHwnd() == combo->GetSafeHwnd())
            return combo->FieldBrush(dc, standard);
    return standard;
}

CEvalPP::CEvalPP(CQEvSequencerDlg& sheet)
    : CPropertyPage3d(VerdanUiDLL, IDD, platform::LoadLibraryString(VerdanInstance(), verdan_text::ResultsPage)),
      m_sheet(sheet) {}

// The two error codes have no member here; they go straight between the sequencer and their boxes,
// in OnInitDialog and StoreValues.
void CEvalPP::LoadValues() {
    CQEvSequencer& sequencer = m_sheet.Sequencer();
    m_maxErrors = sequencer.m_maxErrors;
    m_minErrorsPerMode = sequencer.m_minErrorsPerMode;
    m_notEvalTreatment = sequencer.m_notEvalInterpretation;
    m_resultRequestEndsMode = sequencer.m_resultRequestEndsMode;
    m_checkManualInserts = sequencer.m_checkManualInserts;
    m_checkEmptyRuns = sequencer.m_checkEmptyRuns;
    m_checkEveryMode = sequencer.m_checkEveryAppliedMode;
    m_sysErrorNotOk = sequencer.m_sysErrorIsBad ? 1 : 0;
    m_functionModesFirst = sequencer.m_functionModesFirst;
    m_repetitionClearsErrors = sequencer.m_repetitionClearsErrors;
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(FALSE);
    EnableCodes();
}

void CEvalPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdNotEvalTreatment, m_treatment);
    DDX_Control(pDX, IdNotOkErrorCode, m_notOkCode);
    DDX_Control(pDX, IdIncompleteErrorCode, m_incompleteCode);
    DDX_Text(pDX, IdMaxErrors, m_maxErrors);
    DDX_Text(pDX, IdMinErrorsPerMode, m_minErrorsPerMode);
    DDX_CBIndex(pDX, IdNotEvalTreatment, m_notEvalTreatment);
    DDX_Check(pDX, IdResultRequestEndsMode, m_resultRequestEndsMode);
    DDX_Check(pDX, IdCheckManualInserts, m_checkManualInserts);
    DDX_Check(pDX, IdCheckEmptyRuns, m_checkEmptyRuns);
    DDX_Check(pDX, IdCheckEveryMode, m_checkEveryMode);
    DDX_Check(pDX, IdSysErrorNotOk, m_sysErrorNotOk);
    DDX_Check(pDX, IdFunctionModesFirst, m_functionModesFirst);
    DDX_Check(pDX, IdRepetitionClearsErrors, m_repetitionClearsErrors);
}

BOOL CEvalPP::OnInitDialog() {
    // The treatments go in before the data exchange shows the stored one.
    if (CWnd* treatment = GetDlgItem(IdNotEvalTreatment))
        for (unsigned int text : kNotEvalTreatments) {
            CString const entry = platform::LoadLibraryString(VerdanInstance(), text);
            // m_treatment is not bound before the first exchange, so the strings go in through the
            // bare window.
            treatment->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
        }
    CPropertyPage3d::OnInitDialog();
    CQEvSequencer& sequencer = m_sheet.Sequencer();
    m_notOkCode.Fill(sequencer, sequencer.m_notEvalErrorCode);
    m_notOkCode.AutoComplete(true);
    m_incompleteCode.Fill(sequencer, sequencer.m_notMeasuredErrorCode);
    m_incompleteCode.AutoComplete(true);
    EnableCodes();
    return TRUE;
}

// Works from what the controls show, not from the members, so it also holds for changes not yet
// applied. One box is open for the bad treatment, the other while the check of every mode is
// ticked. Both are redrawn because their field colour depends on being enabled.
void CEvalPP::EnableCodes() {
    m_notOkCode.EnableWindow(m_treatment.GetCurSel() == kNotEvalBad ? TRUE : FALSE);
    bool const everyMode = (IsDlgButtonChecked(IdCheckEveryMode) & BST_CHECKED) != 0;
    m_incompleteCode.EnableWindow(everyMode ? TRUE : FALSE);
    m_notOkCode.Invalidate();
    m_incompleteCode.Invalidate();
}

BOOL CEvalPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    CQEvSequencer& sequencer = m_sheet.Sequencer();
    switch (id) {
    case IdNotEvalTreatment:
        if (code == CBN_SELCHANGE) {
            EnableCodes();
            SetModified();
        }
        break;
    case IdCheckEveryMode:
        if (code == BN_CLICKED) {
            UpdateData(TRUE);
            EnableCodes();
            SetModified();
        }
        break;
    case IdNotOkErrorCode:
    case IdIncompleteErrorCode: {
        CErrorCodeCombo& combo = id == IdNotOkErrorCode ? m_notOkCode : m_incompleteCode;
        // The fallback is the sequencer's setting, not the last choice made. With 12 stored and 15
        // chosen but not applied, unknown text brings back 12.
        int const setting = id == IdNotOkErrorCode ? sequencer.m_notEvalErrorCode : sequencer.m_notMeasuredErrorCode;
        if (code == CBN_KILLFOCUS) {
            if (combo.CheckText(sequencer, setting))
                SetModified();
        } else if (code == CBN_SELCHANGE) {
            combo.Invalidate();
            SetModified();
        }
        break;
    }
    case IdMaxErrors:
    case IdMinErrorsPerMode:
        if (code == EN_CHANGE)
            SetModified();
        break;
    case IdResultRequestEndsMode:
    case IdCheckManualInserts:
    case IdCheckEmptyRuns:
    case IdSysErrorNotOk:
    case IdFunctionModesFirst:
    case IdRepetitionClearsErrors:
        if (code == BN_CLICKED)
            SetModified();
        break;
    default: break;
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

void CEvalPP::StoreValues() {
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(TRUE);
    CQEvSequencer& sequencer = m_sheet.Sequencer();
    sequencer.m_maxErrors = m_maxErrors;
    sequencer.m_minErrorsPerMode = m_minErrorsPerMode;
    sequencer.m_notEvalInterpretation = m_notEvalTreatment;
    sequencer.m_resultRequestEndsMode = m_resultRequestEndsMode;
    sequencer.m_checkManualInserts = m_checkManualInserts;
    sequencer.m_checkEmptyRuns = m_checkEmptyRuns;
    sequencer.m_checkEveryAppliedMode = m_checkEveryMode;
    sequencer.m_sysErrorIsBad = m_sysErrorNotOk != 0;
    sequencer.m_functionModesFirst = m_functionModesFirst;
    sequencer.m_repetitionClearsErrors = m_repetitionClearsErrors;
    // Both boxes share this variable, and a box without a selection leaves its setting alone. A
    // stored 7 shown as invalid therefore stays 7 after Apply.
    int id = -1;
    if (m_notOkCode.SelectedId(id))
        sequencer.m_notEvalErrorCode = id;
    if (m_incompleteCode.SelectedId(id))
        sequencer.m_notMeasuredErrorCode = id;
}

BOOL CEvalPP::OnApply() {
    m_sheet.ApplyAll();
    return CPropertyPage3d::OnApply();
}

// ---- check pages ----

BEGIN_MESSAGE_MAP(CCheckResultsBasePP, CPropertyPage3d)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH CCheckResultsBasePP::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
    HBRUSH const standard = CPropertyPage3d::OnCtlColor(dc, window, kind);
    if (window != nullptr && kind == CTLCOLOR_EDIT && window->GetSafeHwnd() == m_errorCode.GetSafeHwnd())
        return m_errorCode.FieldBrush(dc, standard);
    return standard;
}

CString const& CCheckResultsBasePP::ExternalFormat() {
    // Loaded at the first call and kept. The library's text becomes part of a format string, so a
    // percent sign in it would be read as a format code; %d takes the external code.
    static CString const format =
        CString(L"%d ") + platform::LoadLibraryString(VerdanInstance(), verdan_text::External);
    return format;
}

CCheckResultsBasePP::CCheckResultsBasePP(CQEvSequencerDlg& sheet, CString const& title)
    : CPropertyPage3d(VerdanUiDLL, IDD, title), m_sheet(sheet) {
    ExternalFormat();
}

// Does the set-up common to the check pages and leaves heading, rows and setting to the derived
// class. The columns go in before LoadRows because the rows put a checkbox into column 1, and Fill
// precedes ShowExternalCode, which reads the selection.
BOOL CCheckResultsBasePP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    m_list.SubclassDlgItem(IdList, this);
    m_errorCode.SubclassDlgItem(IdErrorCode, this);
    m_list.SetFullRowSelect();
    m_errorCode.AutoComplete(true);
    CQEvSequencer& sequencer = m_sheet.Sequencer();
    m_errorCode.Fill(sequencer, ErrorCodeSetting());
    ShowExternalCode();
    m_list.InsertColumn(0, FirstHeading(), LVCFMT_LEFT, FirstWidth());
    m_list.InsertColumn(1, platform::LoadLibraryString(VerdanInstance(), verdan_text::Active), LVCFMT_LEFT,
                        ActiveWidth());
    m_list.SetHeaderAutoCheckbox(true);
    m_list.SetHeaderCheckedState(1, 3);
    LoadRows();
    return TRUE;
}

// Derived versions call this first and then have to test the window again, because the return here
// ends the base part alone.
void CCheckResultsBasePP::LoadRows() {
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(FALSE);
    // Loaded again while open (after a revert), the list shows each entry once.
    m_list.DeleteAllItems();
}

// Adds one row per map entry with the id as item data, by which StoreRows finds the entry again
// whatever the row's position. A null name gives an empty cell. The template can be defined here
// because the pages that use it are in the same source.
template <class Map, class Namer>
void CCheckResultsBasePP::InsertRows(Map const& map, Namer name) {
    for (auto const& [id, value] : map) {
        wchar_t const* text = name(id);
        int const row = m_list.InsertItem(m_list.GetItemCount(), text != nullptr ? text : L"");
        m_list.SetItemData(row, id);
        m_list.SetCheckbox(row, 1, value ? 1 : 0);
    }
}

// Derives the field from the selection; it is empty without one or when the id is not in the code
// table. For an external code of 42 the text starts with 42.
void CCheckResultsBasePP::ShowExternalCode() {
    m_externalCode.Empty();
    int id = -1;
    if (m_errorCode.SelectedId(id)) {
        auto const& codes = m_sheet.Sequencer().ParamInstance().ErrorCode();
        auto const found = codes.find(QIdx1(id));
        if (found != codes.end())
            m_externalCode.Format(ExternalFormat(), found->second.ExternCode);
    }
    SetDlgItemText(IdExternalCode, m_externalCode);
}

BOOL CCheckResultsBasePP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdErrorCode) {
        int const code = HIWORD(wParam);
        if (code == CBN_SELCHANGE) {
            m_errorCode.Invalidate();
            ShowExternalCode();
            int id = -1;
            if (m_errorCode.SelectedId(id))
                SetModified();
        } else if (code == CBN_KILLFOCUS) {
            // CheckText may change the selection, so the external code is worked out after it.
            if (m_errorCode.CheckText(m_sheet.Sequencer(), ErrorCodeSetting()))
                SetModified();
            ShowExternalCode();
        }
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CCheckResultsBasePP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    // The list's header has checkboxes turned on, so a click on the heading of column 1 counts as
    // a change to the rows.
    if (header != nullptr && static_cast<int>(header->idFrom) == IdList && header->code == LVN_COLUMNCLICK &&
        reinterpret_cast<NMLISTVIEW const*>(header)->iSubItem == 1)
        SetModified();
    return CPropertyPage3d::OnNotify(wParam, lParam, pResult);
}

LRESULT CCheckResultsBasePP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED)
        SetModified();
    return CPropertyPage3d::WindowProc(message, wParam, lParam);
}

// The derived page writes the ticks; the error code then goes through the reference from
// ErrorCodeSetting straight into the sequencer. Without a selected code the old one remains.
void CCheckResultsBasePP::StoreValues() {
    if (GetSafeHwnd() == nullptr)
        return;
    StoreRows();
    int id = -1;
    if (m_errorCode.SelectedId(id))
        ErrorCodeSetting() = id;
}

BOOL CCheckResultsBasePP::OnApply() {
    m_sheet.ApplyAll();
    return CPropertyPage3d::OnApply();
}

CCheckResultsPP::CCheckResultsPP(CQEvSequencerDlg& sheet)
    : CCheckResultsBasePP(sheet, platform::LoadLibraryString(VerdanInstance(), verdan_text::MeasuredValuesPage)) {}

CString CCheckResultsPP::FirstHeading() const {
    return platform::LoadLibraryString(VerdanInstance(), verdan_text::Instrument);
}

// Returned by reference because the base page both reads the setting for display and writes it in
// StoreValues.
int& CCheckResultsPP::ErrorCodeSetting() { return m_sheet.Sequencer().m_missingErrorCode; }

void CCheckResultsPP::LoadRows() {
    CCheckResultsBasePP::LoadRows();
    if (GetSafeHwnd() == nullptr)
        return;
    CQtParamInstance& instance = m_sheet.Sequencer().ParamInstance();
    InsertRows(m_sheet.Sequencer().m_requestedInstruments, [&instance](int id) { return instance.InstrumentName(id); });
}

// Looks rows up by id and changes existing entries alone: an id that has left the map since
// loading is skipped and not added again. A checkbox state other than 1 counts as off.
void CCheckResultsPP::StoreRows() {
    auto& requested = m_sheet.Sequencer().m_requestedInstruments;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        auto const found = requested.find(m_list.GetItemData(row));
        if (found != requested.end())
            found->second = m_list.GetCheckbox(row, 1) == 1;
    }
}

CCheckModePP::CCheckModePP(CQEvSequencerDlg& sheet)
    : CCheckResultsBasePP(sheet, platform::LoadLibraryString(VerdanInstance(), verdan_text::ModeAppliedPage)) {}

CString CCheckModePP::FirstHeading() const { return platform::LoadLibraryString(VerdanInstance(), verdan_text::Mode); }

int& CCheckModePP::ErrorCodeSetting() { return m_sheet.Sequencer().m_modeWithoutValuesErrorCode; }

void CCheckModePP::LoadRows() {
    CCheckResultsBasePP::LoadRows();
    if (GetSafeHwnd() == nullptr)
        return;
    CQtParamInstance& instance = m_sheet.Sequencer().ParamInstance();
    InsertRows(m_sheet.Sequencer().m_requestedModes, [&instance](int id) { return instance.ModeName(id); });
}

void CCheckModePP::StoreRows() {
    auto& requested = m_sheet.Sequencer().m_requestedModes;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        auto const found = requested.find(m_list.GetItemData(row));
        if (found != requested.end())
            found->second = m_list.GetCheckbox(row, 1) == 1 ? 1 : 0;
    }
}

// ---- the sheet ----

CQEvSequencerDlg::CQEvSequencerDlg(CQEvSequencer& sequencer)
    : CPropertySheet3d(sequencer.UserIfName(), nullptr, 0), m_sequencer(sequencer) {
    SetLook(PropSheetLook_List, 150);
    // The pages receive the sheet while it is still being built; their constructors just keep the
    // reference and must not call into it.
    m_history = new CHistoryPP(*this);
    m_evaluation = new CEvalPP(*this);
    m_results = new CCheckResultsPP(*this);
    m_modes = new CCheckModePP(*this);
    AddPage(m_history);
    AddPage(m_evaluation);
    AddPage(m_results);
    AddPage(m_modes);
}

// The window goes first, while its pages still exist. Each page is taken out of the sheet before
// it is deleted, so the base class is not left with pointers to freed pages.
CQEvSequencerDlg::~CQEvSequencerDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    CPropertyPage* const pages[] = {m_history, m_evaluation, m_results, m_modes};
    for (CPropertyPage* page : pages) {
        RemovePage(page);
        delete page;
    }
}

BOOL CQEvSequencerDlg::OnInitDialog() {
    CPropertySheet3d::OnInitDialog();
    // Of the pages without a window yet, the first two take the values into members and the check
    // pages skip the load; they fill their controls when first opened.
    LoadPages();
    return TRUE;
}

void CQEvSequencerDlg::LoadPages() {
    m_history->LoadValues();
    m_evaluation->LoadValues();
    m_results->LoadRows();
    m_modes->LoadRows();
}

void CQEvSequencerDlg::StorePages() {
    m_history->StoreValues();
    m_evaluation->StoreValues();
    m_results->StoreValues();
    m_modes->StoreValues();
}

// Shared by the pages' OnApply. The pages have to put their values into the sequencer before
// WriteParams and ApplyParams run; otherwise these would work with the old settings.
void CQEvSequencerDlg::ApplyAll() {
    UpdateData(TRUE);
    StorePages();
    m_sequencer.WriteParams();
    m_sequencer.ApplyParams();
}

void CQEvSequencerDlg::RefreshStates() { m_history->RefreshStates(); }

void CQEvSequencerDlg::Display() { CPropertySheet3d::Display(); }
