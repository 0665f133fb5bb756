/*
 * Lists the values held in the learn store, filtered by six key parts, and plots the curve or
 * history behind a number when it is clicked. PostCreate fetches the store, user interface
 * commands load and write the learn file, and CollectRows turns the store's four tables into
 * m_rows. ApplyFilter fills the list from m_rows, and each list line carries its index into m_rows
 * as item data, which clicks and refreshes use to find their row. Rows hold keys and no values:
 * Find looks up the current value each time. Many methods test for a window because commands can
 * arrive before the dialog is open.
 */
#include "archive/ui/LearnFileDlg.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "archive/CairnelStrings.h"

#include "evaluation/QEvLearnStore.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ProjectBackupInfo.h"

#include "plot/ui/ScopeContainer.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Sibrant/Clavis.h"

#include "numeric/NumericFunctions.h"

#include "Fundrel/Formatting.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using L = CQLearnFileDlg;

const DialogTemplate kLearnFileTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    430,
    215,
    MAKEINTRESOURCEW(51106),
    nullptr,
    0,
    {
        {WC_BUTTON, L::IdFilterGroup, MAKEINTRESOURCEW(51107), BS_GROUPBOX | WS_VISIBLE, 7, 4, 416, 82},
        {WC_LISTVIEW, L::IdFilter, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 15, 402, 48},
        {WC_BUTTON, L::IdSelectAll, MAKEINTRESOURCEW(51108), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 14, 67, 60, 14},
        {WC_BUTTON, L::IdSelectionGroup, MAKEINTRESOURCEW(51109), BS_GROUPBOX | WS_VISIBLE, 7, 88, 416, 104},
        {WC_LISTVIEW, L::IdTable, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 99,
         402, 87},
        {WC_BUTTON, L::IdSuspend, MAKEINTRESOURCEW(51110), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 198, 200, 10},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51111), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 373, 195, 50, 14},
    }};
// Defined after the template it refers to, since construction in one source file follows the order
// of definition.
const platform::ui::DialogTemplateRegistration g_learnFileTemplate(L::kTemplateId, kLearnFileTemplate);

CModuleRegister g_learnFileDlg(RUNTIME_CLASS(CQLearnFileDlg), L"CQLearnFileDlg");

// Background of the number cells once a row has finished learning; SetNumbers decides this.
constexpr COLORREF kDoneBack = RGB(90, 255, 0);
// Background while a row is learning and its count has not passed the number of base learn cycles.
constexpr COLORREF kBaseBack = RGB(255, 207, 63);
// Starting widths by key part; FitColumns replaces them before the dialog first appears.
constexpr int kKeyWidths[6] = {80, 100, 80, 90, 70, 80};
constexpr unsigned kNoData = 1139, kCycles = 1133, kFrom = 1134, kT = 1135, kMean = 318, kSigma = 319;

CString KeyCaption(unsigned part) {
    switch (part) {
    case 0: return Clavis::ModeName();
    case 1: return Clavis::InstrumentName();
    case 2: return Clavis::ChannelName();
    case 3: return Clavis::LocationName();
    case 4: return Clavis::ParameterName();
    default: return Clavis::SensorName();
    }
}

CString Number(double value) { return Formatting::format(value, 3, 6); }

// A learned curve's values; null while it is empty.
float const* Points(QEvSigCurve const& curve) { return curve.size() != 0 ? curve.data() : nullptr; }

}  // namespace

// Makes the class creatable from the runtime class registered above.
IMPLEMENT_DYNCREATE(CQLearnFileDlg, CModuleDialog)

BEGIN_MESSAGE_MAP(CQLearnFileDlg, CModuleDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CQLearnFileDlg::CQLearnFileDlg() : CModuleDialog(CairnelUiDLL, kTemplateId, nullptr, true) {}

// The plot window exists only after a first click on a number, hence the test.
CQLearnFileDlg::~CQLearnFileDlg() {
    if (m_scope)
        m_scope->Close();
}

// m_file is created exactly when there is a store. Other methods rely on this and use m_file after
// testing m_store alone.
void CQLearnFileDlg::PostCreate() {
    m_store = CEvStoreServer<CQEvLearnStore>::Object().Store(-1);
    if (m_store == nullptr)
        return;
    m_file = std::make_unique<CQLearnFile>(m_store);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcProject, this, AsCommandHandler(&CQLearnFileDlg::OnProjectCommand), UserIfName(),
                              nullptr);
}

void CQLearnFileDlg::OnUserIfCommand(int command) {
    if (m_store == nullptr)
        return;
    switch (command) {
    case 1: {
        // With an empty path nothing is loaded, but filter and rows are still built from what the
        // store holds.
        CString const path = CQLearnFile::LearnFilePath(m_params);
        if (!path.IsEmpty()) {
            SetDialogTitle(path);
            if (IsWindow())
                SetWindowText(path);
            m_file->Load(m_params);
        }
        // The filter is filled before the rows are collected, because CollectRows selects all
        // filter entries and then applies them.
        FillFilter();
        CollectRows();
        m_loaded = true;
        ShowFilterOrNoData();
        break;
    }
    case 2:
        // Cleared before writing, so project commands no longer refresh the numbers.
        m_loaded = false;
        ShowFilterOrNoData();
        m_file->Write();
        break;
    case 3: RefreshNumbers(); break;
    case 4:
        m_store->LearnNewEverything();
        // Learning anew changes the values behind the rows, so the list has to fetch them again.
        RefreshNumbers();
        break;
    default: CModuleDialog::OnUserIfCommand(command); break;
    }
}

long CQLearnFileDlg::OnProjectCommand(unsigned long flags, void const* data, wchar_t const* target, void const*) {
    if (m_file == nullptr)
        return 0;
    auto const* info = static_cast<ProjectBackupInfo const*>(data);
    // Both the backup info and the target may be null and are then passed on as empty strings.
    CString const folder = info != nullptr ? info->srcTopDir : CString();
    int const result = m_file->ProjectCommand(unsigned(flags), folder, target != nullptr ? CString(target) : CString());
    // Reset and restore can change learned values; the other project commands leave the display
    // alone.
    if ((flags & (CQLearnFile::ProjectReset | CQLearnFile::ProjectRestore)) != 0 && m_loaded)
        RefreshNumbers();
    return result;
}

CString CQLearnFileDlg::PartText(unsigned part, int id) const {
    wchar_t const* name = nullptr;
    switch (part) {
    case 0: name = m_params.ModeName(id); break;
    case 1: name = m_params.InstrumentName(id); break;
    case 2: name = m_params.ChannelName(id); break;
    case 3: name = m_params.LocationName(id); break;
    case 4: name = m_params.InstrumentParamName(id); break;
    default: name = m_params.ApplicationSignalName(id); break;
    }
    CString text;
    // An id without a name still gets a readable entry: id 17 shows as "< 17 >". With ids switched
    // on, a named one shows as "Name (17)".
    if (name == nullptr || *name == 0)
        text.Format(L"< %d >", id);
    else if (CQtParamInstance::ShowIdsInDialogs())
        text.Format(L"%s (%d)", name, id);
    else
        text = name;
    return text;
}

// Fetches the row's entry from the table its kind belongs to. item is set together with either
// value or curve, and all three stay null if the key is no longer there. The pointers lead into
// the store, so they should be used at once and not kept across a change of it. A track is
// represented by its first entry.
CQLearnFileDlg::Values CQLearnFileDlg::Find(Row const& row) const {
    Values found;
    switch (row.kind) {
    case Kind::SingleValue: {
        auto const& table = m_store->LearnedSingleValue();
        if (auto it = table.find(row.key); it != table.end())
            found.item = found.value = &it->second;
        break;
    }
    case Kind::SignalCurve: {
        auto const& table = m_store->LearnedSigCurveMap();
        if (auto it = table.find(row.key); it != table.end())
            found.item = found.curve = &it->second;
        break;
    }
    case Kind::ScalarTrack: {
        auto const& map = m_store->LearnedScalarTrack().Map();
        if (auto it = map.find(row.track); it != map.end() && !it->second.empty())
            found.item = found.value = &it->second.begin()->second;
        break;
    }
    case Kind::CurveTrack: {
        auto const& map = m_store->LearnedCurveTrack().Map();
        if (auto it = map.find(row.track); it != map.end() && !it->second.empty())
            found.item = found.curve = &it->second.begin()->second;
        break;
    }
    }
    return found;
}

void CQLearnFileDlg::FillFilter() {
    if (m_store == nullptr)
        return;
    // One set per key part removes duplicates and sorts by id, then by text. Ten rows of the same
    // instrument give a single filter entry.
    std::set<std::pair<int, CString>> lists[6];
    auto add = [&](QClavis const& key) {
        for (unsigned part = 0; part < 6; ++part)
            lists[part].insert({key.part[part], PartText(part, key.part[part])});
    };
    for (auto const& [key, value] : m_store->LearnedSingleValue())
        add(key);
    for (auto const& [track, entries] : m_store->LearnedScalarTrack().Map())
        add(m_store->ScalarTrackLearnMachine().QuinterOfKey(track));
    // Tracks are stored under their own key type, so the learn machine converts it to the six-part
    // key first.
    for (auto const& [key, value] : m_store->LearnedSigCurveMap())
        add(key);
    for (auto const& [track, entries] : m_store->LearnedCurveTrack().Map())
        add(m_store->CurveTrackLearnMachine().QuinterOfKey(track));
    m_filter.send_quinter_list(lists);
    if (m_filter.m_hWnd != nullptr)
        m_filter.fill();
}

void CQLearnFileDlg::CollectRows() {
    m_rows.clear();
    // The old position means nothing in the new list; -1 makes the next click a plain one.
    m_lastClicked = -1;
    if (m_store == nullptr)
        return;
    for (auto const& [key, value] : m_store->LearnedSingleValue())
        m_rows.push_back({Kind::SingleValue, key, QIdx1()});
    // Empty tracks are left out because they have no first entry to show. The original track key
    // is kept beside the converted one, as Find needs it for the lookup.
    for (auto const& [track, entries] : m_store->LearnedScalarTrack().Map())
        if (!entries.empty())
            m_rows.push_back({Kind::ScalarTrack, m_store->ScalarTrackLearnMachine().QuinterOfKey(track), track});
    for (auto const& [key, value] : m_store->LearnedSigCurveMap())
        m_rows.push_back({Kind::SignalCurve, key, QIdx1()});
    for (auto const& [track, entries] : m_store->LearnedCurveTrack().Map())
        if (!entries.empty())
            m_rows.push_back({Kind::CurveTrack, m_store->CurveTrackLearnMachine().QuinterOfKey(track), track});
    // Item data in the list are indexes into m_rows, so the list must be rebuilt whenever the rows
    // are.
    if (m_table.m_hWnd != nullptr) {
        m_filter.full_selection();
        ApplyFilter();
    }
}

void CQLearnFileDlg::ApplyFilter() {
    if (m_table.m_hWnd == nullptr)
        return;
    CQuinterRangeSelectCtrl::Marks marks;
    m_filter.retrieve(marks);
    // The shown columns of the filter, by key part.
    std::vector<unsigned> parts;
    // The marks are indexed by shown column, not by key part. If parts 1 and 3 are shown, parts
    // becomes {1, 3} and marks[1] belongs to part 3.
    for (unsigned part = 0; part < 6; ++part)
        if (m_filter.mask().test(part))
            parts.push_back(part);
    // A column with nothing marked hides all rows. The lambda takes its argument by reference on
    // purpose: the column number is worked out from the element's address within parts.
    bool const anyEmpty = std::any_of(parts.begin(), parts.end(), [&](unsigned const& part) {
        auto const& column = marks[&part - parts.data()];
        return std::none_of(column.begin(), column.end(), [](auto const& mark) { return mark.second; });
    });
    m_table.DeleteAllItems();
    // A row is visible if its id is marked in every shown column; the first column that fails ends
    // the check. With no column shown, no row is visible.
    for (Row& row : m_rows) {
        row.visible = !anyEmpty && !parts.empty();
        for (size_t column = 0; row.visible && column < parts.size(); ++column) {
            auto const found = marks[column].find(row.key.part[parts[column]]);
            row.visible = found != marks[column].end() && found->second;
        }
    }
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].visible)
            ShowRow(i);
    if (CWnd* button = GetDlgItem(IdSelectAll))
        button->EnableWindow(m_filter.GetItemCount() > 0);
    FitColumns();
}

void CQLearnFileDlg::ShowRow(size_t index) {
    Row const& row = m_rows[index];
    // The item data ties the line to its row, because the line number differs from the index as
    // soon as a row is filtered out.
    int const listRow =
        m_table.InsertItem(m_table.GetItemCount(), PartText(0, row.key.part[0]), nullptr, LONGLONG(index));
    for (unsigned part = 1; part < 6; ++part)
        m_table.SetItemText(listRow, int(part), PartText(part, row.key.part[part]));
    // The selection lives in the row, so it survives a rebuild of the list.
    if (row.selected)
        m_table.SetItemState(listRow, LVIS_SELECTED, LVIS_SELECTED);
    SetNumbers(listRow, row);
}

void CQLearnFileDlg::SetNumbers(int listRow, Row const& row) {
    Values const found = Find(row);
    // The entry has vanished from the store; the line keeps the numbers it had.
    if (found.item == nullptr)
        return;
    long const c = long(found.item->LearnCount);
    long const m = found.item->Remaining;
    auto const [t, tValid] = m_store->ExpTc(row.key);
    bool valid = tValid;
    COLORREF text = Farbtabellen::ScopeFarbe(0), back = Farbtabellen::ScopeFarbe(28);
    // A Remaining of 0 means finished. A negative one means learning without end, which counts as
    // done once c reaches t: with m = -1 and t = 5, a count of 8 is done and a count of 3 is not.
    if (m == 0 || (m < 0 && double(t) <= double(c))) {
        back = kDoneBack;
    } else if (found.item->Learning != 0) {
        auto const [b, bValid] = m_store->NrOfBaseLearn(row.key);
        valid = valid && bValid;
        // With b = 4, a count of 6 has left the base phase and gets colour 21, while a count of 4
        // still gets kBaseBack.
        back = long(b) < c ? COLORREF(Farbtabellen::ScopeFarbe(21)) : kBaseBack;
    }
    // Comes last so that invalid data override the colours chosen above.
    if (!valid) {
        text = Farbtabellen::ScopeFarbe(28);
        back = Farbtabellen::ScopeFarbe(2);
    }
    CString from;
    // The total is what was learned plus what remains: 3 cycles done and 7 left show as 10.
    if (m < 0)
        from = CairnelLoadString(cairnel_text::EndlessCount);
    else
        from.Format(L"%ld", c + m);
    CString cycles;
    cycles.Format(L"%ld", c);
    // Mean and deviation of a single value, or of a curve's first point.
    int const resultType = CQtParamInstance::ResultType(row.key.part[1]);
    bool haveValue = false;
    double mean = 0.0, sigma = 0.0;
    if (found.value != nullptr) {
        mean = found.value->Mean;
        // Deviation from the mean of the squares: a mean of 10 and mean squares of 104 give the
        // root of 4, which is 2. Rounding can push the difference slightly below zero, so it is
        // cut off at 0 before taking the root.
        sigma = std::sqrt(std::max(0.0, double(found.value->MeanSquares) - mean * mean));
        haveValue = true;
    } else if (found.curve != nullptr && Points(found.curve->Average()) != nullptr &&
               Points(found.curve->SqAverage()) != nullptr) {
        mean = Points(found.curve->Average())[0];
        sigma = numeric::stddev(float(mean), Points(found.curve->SqAverage())[0], 1.0f);
        haveValue = true;
    }
    // Result type 3 needs at least one cycle and a value; types 2 and 5 show their numbers
    // regardless, and others get a dash.
    bool const shown = resultType == 2 || resultType == 5 || (resultType == 3 && c != 0 && haveValue);
    m_table.SetItemText(listRow, ColumnCycles, cycles, text, back);
    m_table.SetItemText(listRow, ColumnFrom, from, text, back);
    m_table.SetItemText(listRow, ColumnT, Number(t), text, back);
    m_table.SetItemText(listRow, ColumnMean, shown ? Number(mean) : CString(L"\u2014"), text, back);
    m_table.SetItemText(listRow, ColumnSigma, shown ? Number(sigma) : CString(L"\u2014"), text, back);
    m_table.SetHyperlink(listRow, ColumnMean, shown, false);
    m_table.SetHyperlink(listRow, ColumnSigma, shown, false);
    // The cycle count of type 3 is no link, since OnLinkClick has nothing to plot for it.
    m_table.SetHyperlink(listRow, ColumnCycles, shown && resultType != 3, false);
}

// Updates numbers and colours in place, without adding or removing lines, so selection and scroll
// position stay.
void CQLearnFileDlg::RefreshNumbers() {
    if (m_table.m_hWnd == nullptr)
        return;
    for (int listRow = 0; listRow < m_table.GetItemCount(); ++listRow) {
        size_t const index = size_t(m_table.GetItemData(listRow));
        if (index < m_rows.size())
            SetNumbers(listRow, m_rows[index]);
    }
}

void CQLearnFileDlg::ShowFilterOrNoData() {
    if (!IsWindow())
        return;
    // The filter and the "no data" label share one place, so exactly one of them is shown.
    bool const values = m_filter.GetItemCount() > 0;
    m_filter.ShowWindow(values ? SW_SHOW : SW_HIDE);
    m_noData.ShowWindow(values ? SW_HIDE : SW_SHOW);
    if (CWnd* button = GetDlgItem(IdSelectAll))
        button->EnableWindow(values);
}

BOOL CQLearnFileDlg::OnInitDialog() {
    // The base class call comes first, because the data exchange attaches m_filter and m_table to
    // their windows and the code below uses both.
    CModuleDialog::OnInitDialog();
    CRect place;
    m_filter.GetWindowRect(&place);
    ScreenToClient(&place);
    // The label is created here, at the position of the filter, as the template does not contain
    // it.
    m_noData.Create(CairnelLoadString(kNoData), WS_CHILD | SS_CENTER, place, this, IdNoData);
    m_table.SetFullRowSelect();
    for (unsigned part = 0; part < 6; ++part)
        m_table.AddColumn(KeyCaption(part), LVCFMT_LEFT, kKeyWidths[part]);
    // These columns follow the six key columns, so cycles has index 6 and the deviation index 10.
    // The order has to agree with the Column constants.
    for (unsigned id : {kCycles, kFrom, kT, kMean, kSigma})
        m_table.AddColumn(CairnelLoadString(id), LVCFMT_RIGHT, 50);
    m_table.m_ClickCallback = [this](int row, int column) {
        if (column == ColumnCycles || column == ColumnMean || column == ColumnSigma)
            OnLinkClick(row, column);
    };
    // The box says "suspended" while the store says "enabled", so the value is inverted.
    // UpdateData is needed again because the base class filled the controls before this was set.
    m_suspended = m_store != nullptr && !m_store->IsEnabled() ? 1 : 0;
    UpdateData(FALSE);
    FillFilter();
    CollectRows();
    for (int id : {int(IdFilterGroup), int(IdFilter), int(IdNoData)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdSelectAll, CEdges::TOP_LEFT());
    D3dLayoutChild(IdSelectionGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdTable, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdSuspend, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    FitColumns();
    ShowFilterOrNoData();
    return TRUE;
}

void CQLearnFileDlg::DoDataExchange(CDataExchange* pDX) {
    CModuleDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IdFilter, m_filter);
    DDX_Control(pDX, IdTable, m_table);
    DDX_Check(pDX, IdSuspend, m_suspended);
}

void CQLearnFileDlg::FitColumns() {
    // Each column gets the wider of its contents and its caption: contents of 60 and a caption of
    // 45 give 60. Contents must be measured first, since each SetColumnWidth call changes what
    // GetColumnWidth returns.
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_filter), static_cast<CListCtrl*>(&m_table)}) {
        if (list->m_hWnd == nullptr)
            continue;
        CHeaderCtrl* header = list->GetHeaderCtrl();
        for (int column = 0; header != nullptr && column < header->GetItemCount(); ++column) {
            list->SetColumnWidth(column, LVSCW_AUTOSIZE);
            int const contents = list->GetColumnWidth(column);
            list->SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
            list->SetColumnWidth(column, std::max(contents, list->GetColumnWidth(column)));
        }
    }
}

void CQLearnFileDlg::OnSize(UINT type, int cx, int cy) {
    CModuleDialog::OnSize(type, cx, cy);
    // Size messages can arrive before the lists are attached; FitColumns skips lists without a
    // window.
    FitColumns();
}

BOOL CQLearnFileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdSelectAll:
            m_filter.full_selection();
            ApplyFilter();
            return TRUE;
        case IdSuspend:
            // Takes effect immediately: a ticked box disables the store, a cleared one enables it.
            UpdateData(TRUE);
            if (m_store != nullptr)
                m_store->Enable(m_suspended == 0);
            return TRUE;
        default: break;
        }
    }
    return CModuleDialog::OnCommand(wParam, lParam);
}

BOOL CQLearnFileDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    // The base class handles the message first, so the filter and table code below runs after it.
    BOOL const handled = CModuleDialog::OnNotify(wParam, lParam, result);
    // Marks in the filter can change on a click on an entry or on a column head, and either one
    // rebuilds the table.
    if (header != nullptr && header->idFrom == UINT_PTR(IdFilter) &&
        (header->code == NM_CLICK || header->code == LVN_COLUMNCLICK))
        ApplyFilter();
    if (header != nullptr && header->idFrom == UINT_PTR(IdTable) && header->code == NM_CLICK) {
        auto const* item = reinterpret_cast<NMITEMACTIVATE const*>(lParam);
        // A click beside the entries reports item -1 and leaves the rows' selection unchanged.
        if (item->iItem >= 0)
            OnTableClick(item->iItem);
    }
    return handled;
}

// Copies the list's selection into the rows, following the usual rules for Ctrl and Shift. Without
// an earlier click either key acts like a plain click.
void CQLearnFileDlg::OnTableClick(int listRow) {
    size_t const index = size_t(m_table.GetItemData(listRow));
    if (index >= m_rows.size())
        return;
    bool const control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool const shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (control && m_lastClicked >= 0) {
        // The list has already toggled the line, so its state is simply taken over.
        m_rows[index].selected = (m_table.GetItemState(listRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        m_lastClicked = listRow;
    } else if (shift && m_lastClicked >= 0) {
        for (Row& row : m_rows)
            row.selected = false;
        for (int i = std::min(listRow, m_lastClicked); i <= std::max(listRow, m_lastClicked); ++i)
            if (size_t const at = size_t(m_table.GetItemData(i)); at < m_rows.size())
                m_rows[at].selected = true;
    } else {
        for (Row& row : m_rows)
            row.selected = false;
        m_rows[index].selected = true;
        m_lastClicked = listRow;
    }
}

// Catches Ctrl+A before the lists receive it; returning TRUE ends the processing of the key.
BOOL CQLearnFileDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == 'A' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        if (msg->hwnd == m_filter.m_hWnd) {
            m_filter.full_selection();
            ApplyFilter();
            return TRUE;
        }
        if (msg->hwnd == m_table.m_hWnd) {
            for (int i = 0; i < m_table.GetItemCount(); ++i) {
                // List and rows are changed together, otherwise the next ApplyFilter would lose
                // the selection. Rows hidden by the filter are not touched.
                m_table.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
                if (size_t const at = size_t(m_table.GetItemData(i)); at < m_rows.size())
                    m_rows[at].selected = true;
            }
            return TRUE;
        }
    }
    return CModuleDialog::PreTranslateMessage(msg);
}

void CQLearnFileDlg::OnLinkClick(int listRow, int column) {
    size_t const index = size_t(m_table.GetItemData(listRow));
    if (index >= m_rows.size() || m_store == nullptr)
        return;
    Row const& row = m_rows[index];
    int const resultType = CQtParamInstance::ResultType(row.key.part[1]);
    if (resultType != 2 && resultType != 3 && resultType != 5)
        return;
    // The plot window is created at the first click and reused afterwards.
    if (!m_scope) {
        m_scope = std::make_unique<CnScopeBalloon>(CairnelLoadString(cairnel_text::LearnedScope));
        m_data.XUnit().set(1, 0, 1, 1, 0);
    }
    // Six set bits ask for all six parts of the key in the title.
    m_scope->SetTitle(m_params.FormatClavisText(row.key, std::bitset<6>(0x3F)));
    // The previous curve is taken off before m_data is refilled below, as it was shown from that
    // same object. With the window closed there is no curve to remove, and its number is just
    // forgotten.
    if (m_scope->OnScreen()) {
        if (m_curve >= 0)
            m_scope->Dismiss(m_curve);
        m_curve = -1;
    } else {
        m_scope->EnsureVisible();
        m_curve = -1;
    }
    if (resultType == 5)
        return;
    if (resultType == 3) {
        Values const found = Find(row);
        if (found.curve == nullptr || Points(found.curve->Average()) == nullptr || column == ColumnCycles)
            return;
        QEvSigCurve const& average = found.curve->Average();
        unsigned const size = average.size();
        // Works on a copy, because for the deviation the values are overwritten and the learned
        // average must stay as it is.
        std::vector<float> values(Points(average), Points(average) + size);
        if (column == ColumnSigma) {
            // The deviation needs a squared value for each point of the average, so a shorter
            // curve of squares is refused.
            if (Points(found.curve->SqAverage()) == nullptr || found.curve->SqAverage().size() < size)
                return;
            numeric::stddev(values.data(), Points(average), Points(found.curve->SqAverage()), size, 1.0f);
        }
        m_data.CopyCurve(values.data(), size, 0.0f, average.delta(0));
        m_data.XUnit() = average.XUnit(0);
        m_data.YUnit() = average.YUnit();
        m_data.SetName(column == ColumnMean ? L"\u03bc" : L"\u03c3");
        m_scope->TreppenDarstellung(false);
    } else {
        // Type 2 plots the history along the track, found by the row's track key; a row without
        // such a track ends here.
        auto const& map = m_store->LearnedScalarTrack().Map();
        auto const found = map.find(row.track);
        if (found == map.end() || found->second.empty())
            return;
        std::vector<float> values;
        // Takes one point per track entry, in the order of the map.
        for (auto const& [position, value] : found->second) {
            if (column == ColumnCycles)
                values.push_back(float(value.LearnCount));
            else if (column == ColumnMean)
                values.push_back(value.Mean);
            else
                values.push_back(numeric::stddev(value.Mean, value.MeanSquares, 1.0f));
        }
        // The points lie one unit apart, so the axis counts entries and does not show the track
        // positions themselves.
        m_data.CopyCurve(values.data(), unsigned(values.size()), 0.0f, 1.0f);
        m_data.XUnit().set(1, 0, 1, 1, 0);
        if (column == ColumnCycles)
            m_data.YUnit().set(1, 0, 1, 1, 0);
        else
            m_data.YUnit().set(0, 0, 1, 1, 0);
        m_data.SetName(column == ColumnCycles ? CairnelLoadString(cairnel_text::CyclesCurve)
                                              : CString(column == ColumnMean ? L"\u03bc" : L"\u03c3"));
        m_scope->TreppenDarstellung(true);
    }
    // m_data is a member, so the pointer stays valid after this method returns. The number is kept
    // for removing the curve at the next click.
    m_curve = m_scope->Show(&m_data, 0, 0);
    m_scope->Autoscale();
}
