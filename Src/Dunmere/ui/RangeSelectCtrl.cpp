// The range-select engine and the six-part key range control.

#include "Dunmere/ui/RangeSelectCtrl.h"

#include "Sibrant/Clavis.h"

#include <algorithm>

namespace {

constexpr int kColumnWidth = 90;
constexpr DWORD kBorderSelect = 0x8000;

}  // namespace

// ---- CRangeSelectCtrlBasics ----

CRangeSelectCtrlBasics::CRangeSelectCtrlBasics()
    : m_selectionBack(::GetSysColor(COLOR_HIGHLIGHT)), m_selectionText(::GetSysColor(COLOR_HIGHLIGHTTEXT)) {}

CRangeSelectCtrlBasics::~CRangeSelectCtrlBasics() = default;

// ---- CRangeSelectCtrl<N> ----

// Every member carries the same class name; they are not entered in the class registry.
template <unsigned int N>
const CRuntimeClass CRangeSelectCtrl<N>::classCRangeSelectCtrl = {
    "CRangeSelectCtrl< N >", static_cast<int>(sizeof(CRangeSelectCtrl<N>)), 0xFFFF, nullptr, RUNTIME_CLASS(CXListCtrl)};

template <unsigned int N>
CRuntimeClass* CRangeSelectCtrl<N>::GetThisClass() {
    return const_cast<CRuntimeClass*>(&classCRangeSelectCtrl);
}

template <unsigned int N>
CRuntimeClass* CRangeSelectCtrl<N>::GetRuntimeClass() const {
    return GetThisClass();
}

template <unsigned int N>
const AFX_MSGMAP* CRangeSelectCtrl<N>::GetMessageMap() const {
    return GetThisMessageMap();
}

template <unsigned int N>
const AFX_MSGMAP* CRangeSelectCtrl<N>::GetThisMessageMap() {
    using ThisClass = CRangeSelectCtrl<N>;
    static const AFX_MSGMAP_ENTRY entries[] = {
        // clang-format off
        ON_WM_LBUTTONDOWN()
        ON_WM_SETFOCUS()
        ON_WM_KILLFOCUS()
        ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, OnColumnClick)
        {0, 0, 0, 0, nullptr, nullptr}
        // clang-format on
    };
    static const AFX_MSGMAP map = {&CXListCtrl::GetThisMessageMap, &entries[0]};
    return &map;
}

template <unsigned int N>
CRangeSelectCtrl<N>::CRangeSelectCtrl() : m_currentBack(m_selectionBack), m_currentText(m_selectionText) {
    m_anchors.fill(-1);
    m_mask.set();
}

template <unsigned int N>
CRangeSelectCtrl<N>::~CRangeSelectCtrl() {
    // The rows point into the row vector: the window goes first.
    if (IsWindow())
        DestroyWindow();
}

template <unsigned int N>
void CRangeSelectCtrl<N>::PreSubclassWindow() {
    fill_header();
    fill();
    m_anchors.fill(-1);
    AutosizeColumnWidth(-1);
    CXListCtrl::PreSubclassWindow();
    SetExtendedStyle((GetExtendedStyle() & ~(kBorderSelect | LVS_EX_FULLROWSELECT)) | kBorderSelect);
}

template <unsigned int N>
void CRangeSelectCtrl<N>::fill_header() {
    for (unsigned part = 0; part < N; ++part)
        if (m_mask.test(part))
            InsertColumn(GetColumnCount(), col_head_names(part), LVCFMT_LEFT, kColumnWidth);
}

template <unsigned int N>
void CRangeSelectCtrl<N>::fill(const Lists& lists) {
    if (GetColumnCount() == ShownColumns())
        DeleteAllItems();
    else {
        DeleteAllItems();
        DeleteAllColumns();
        fill_header();
    }

    m_rows.clear();
    size_t count = 0;
    for (unsigned part = 0; part < N; ++part)
        if (m_mask.test(part))
            count = std::max(count, lists[part].size());
    m_rows.resize(count);

    std::array<typename std::set<std::pair<int, CString>>::const_iterator, N> next;
    for (unsigned part = 0; part < N; ++part)
        next[part] = lists[part].begin();
    for (size_t r = 0; r < count; ++r) {
        std::array<int, N>& ids = m_rows[r];
        ids.fill(-1);
        const int row = InsertItem(static_cast<int>(r), L"", &ids, 0);
        int column = 0;
        for (unsigned part = 0; part < N; ++part) {
            if (!m_mask.test(part))
                continue;
            if (next[part] != lists[part].end()) {
                ids[static_cast<size_t>(column)] = next[part]->first;
                SetItemText(row, column, next[part]->second);
                ++next[part];
            }
            ++column;
        }
    }
}

template <unsigned int N>
void CRangeSelectCtrl<N>::retrieve(Marks& marks) const {
    for (unsigned c = 0; c < N; ++c)
        marks[c].clear();
    if (!IsWindow())
        return;
    const int columns = ShownColumns();
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            marks[c].emplace(m_rows[r][static_cast<size_t>(c)], selected({static_cast<int>(r), c}));
}

template <unsigned int N>
bool CRangeSelectCtrl<N>::HasText(int row, int column) const {
    return IsValidItem(row, column) && !GetItemText(row, column).IsEmpty();
}

template <unsigned int N>
bool CRangeSelectCtrl<N>::selected(const std::pair<int, int>& cell) const {
    COLORREF text = 0;
    COLORREF back = 0;
    if (!GetItemColors(cell.first, cell.second, text, back))
        return false;
    return back == ::GetSysColor(COLOR_HIGHLIGHT) || back == ::GetSysColor(COLOR_BTNFACE);
}

template <unsigned int N>
void CRangeSelectCtrl<N>::select_cell(const std::pair<int, int>& cell, bool select) {
    // -1: the list's default colours.
    if (select)
        SetItemText(cell.first, cell.second, nullptr, m_currentText, m_currentBack);
    else
        SetItemText(cell.first, cell.second, nullptr, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
}

template <unsigned int N>
void CRangeSelectCtrl<N>::toggle_cell(const std::pair<int, int>& cell) {
    select_cell(cell, !selected(cell));
}

template <unsigned int N>
void CRangeSelectCtrl<N>::select_col(int column) {
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (HasText(static_cast<int>(r), column))
            select_cell({static_cast<int>(r), column}, true);
    if (column >= 0 && column < static_cast<int>(N))
        m_anchors[static_cast<size_t>(column)] = -1;
}

template <unsigned int N>
void CRangeSelectCtrl<N>::deselect_all(unsigned int column) {
    for (size_t r = 0; r < m_rows.size(); ++r)
        select_cell({static_cast<int>(r), static_cast<int>(column)}, false);
}

template <unsigned int N>
void CRangeSelectCtrl<N>::full_selection() {
    for (int c = 0; c < ShownColumns(); ++c)
        select_col(c);
}

template <unsigned int N>
void CRangeSelectCtrl<N>::invert_selection() {
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < ShownColumns(); ++c)
            if (HasText(static_cast<int>(r), c))
                toggle_cell({static_cast<int>(r), c});
}

template <unsigned int N>
std::pair<int, int> CRangeSelectCtrl<N>::get_cell(const CPoint& point) const {
    const int row = HitTest(point);
    if (row < 0 || !GetEnabled(row))
        return {-1, -1};
    for (int c = 0; c < GetColumnCount(); ++c) {
        CRect rect;
        if (GetSubItemRect(row, c, LVIR_BOUNDS, rect) && rect.PtInRect(point))
            return {row, c};
    }
    return {row, -1};
}

template <unsigned int N>
void CRangeSelectCtrl<N>::l_button_down(UINT flags, CPoint point) {
    const std::pair<int, int> cell = get_cell(point);
    if (cell.first < 0 || cell.second < 0 || !HasText(cell.first, cell.second))
        return;
    int& anchor = m_anchors[static_cast<size_t>(cell.second)];
    // The keys held at the click.
    if ((flags & MK_CONTROL) != 0) {
        toggle_cell(cell);
        anchor = cell.first;
    } else if ((flags & MK_SHIFT) != 0 && anchor >= 0) {
        deselect_all(static_cast<unsigned>(cell.second));
        const int from = std::min(anchor, cell.first);
        const int to = std::max(anchor, cell.first);
        for (int r = from; r <= to; ++r)
            select_cell({r, cell.second}, true);
    } else {
        deselect_all(static_cast<unsigned>(cell.second));
        select_cell(cell, true);
        anchor = cell.first;
    }
}

template <unsigned int N>
void CRangeSelectCtrl<N>::OnLButtonDown(UINT flags, CPoint point) {
    l_button_down(flags, point);
    CXListCtrl::OnLButtonDown(flags, point);
}

template <unsigned int N>
BOOL CRangeSelectCtrl<N>::OnColumnClick(NMHDR* header, LRESULT* result) {
    if (header != nullptr)
        select_col(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    if (result != nullptr)
        *result = 0;
    return FALSE;
}

template <unsigned int N>
void CRangeSelectCtrl<N>::set_selection_colors() {
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < ShownColumns(); ++c)
            if (selected({static_cast<int>(r), c}))
                select_cell({static_cast<int>(r), c}, true);
}

template <unsigned int N>
void CRangeSelectCtrl<N>::OnSetFocus(CWnd*) {
    m_currentBack = ::GetSysColor(COLOR_HIGHLIGHT);
    m_currentText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    set_selection_colors();
    Default();
}

template <unsigned int N>
void CRangeSelectCtrl<N>::OnKillFocus(CWnd*) {
    m_currentBack = ::GetSysColor(COLOR_BTNFACE);
    m_currentText = ::GetSysColor(COLOR_WINDOWTEXT);
    set_selection_colors();
    Default();
}

template class CRangeSelectCtrl<6>;
template class CRangeSelectCtrl<7>;

// ---- CQuinterRangeSelectCtrl ----

CObject* CQuinterRangeSelectCtrl::CreateObject() { return new CQuinterRangeSelectCtrl; }
const CRuntimeClass CQuinterRangeSelectCtrl::classCQuinterRangeSelectCtrl = {
    "CQuinterRangeSelectCtrl", static_cast<int>(sizeof(CQuinterRangeSelectCtrl)), 0xFFFF,
    &CQuinterRangeSelectCtrl::CreateObject, const_cast<CRuntimeClass*>(&CRangeSelectCtrl<6>::classCRangeSelectCtrl)};
CRuntimeClass* CQuinterRangeSelectCtrl::GetThisClass() { return RUNTIME_CLASS(CQuinterRangeSelectCtrl); }
CRuntimeClass* CQuinterRangeSelectCtrl::GetRuntimeClass() const { return RUNTIME_CLASS(CQuinterRangeSelectCtrl); }
static AFX_CLASSINIT g_quinterRangeSelectClass(RUNTIME_CLASS(CQuinterRangeSelectCtrl));

void CQuinterRangeSelectCtrl::send_quinter_list(const std::set<std::pair<int, CString>> (&lists)[6]) {
    for (unsigned part = 0; part < 6; ++part)
        m_lists[part] = lists[part];
}

void CQuinterRangeSelectCtrl::send_active_list(const std::map<int, bool> (&marks)[6]) {
    for (unsigned c = 0; c < 6; ++c) {
        deselect_all(c);
        m_anchors[c] = -1;
    }
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (unsigned c = 0; c < 6; ++c) {
            const int id = m_rows[r][c];
            if (id < 0)
                continue;
            const auto mark = marks[c].find(id);
            if (mark != marks[c].end() && mark->second)
                select_cell({static_cast<int>(r), static_cast<int>(c)}, true);
        }
}

void CQuinterRangeSelectCtrl::fill() { CRangeSelectCtrl<6>::fill(m_lists); }

CString CQuinterRangeSelectCtrl::col_head_names(unsigned int part) {
    return Clavis::ElementName(static_cast<Clavis::qOrder>(part), 2);
}
