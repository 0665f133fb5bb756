/*
 * Runs a report list whose cells carry their own colours, values and kinds, such as check box,
 * radio button, edit, combo, link or progress bar. The lParam of a row points to a pooled Row
 * record; Cell() finds a cell through it, and the caller's own item data lives in the record
 * instead. Setters change the record and then repaint the cell through UpdateSubItem. A mouse
 * press goes through OnLButtonDown, which toggles the cell or opens an editor, and changes made by
 * the user reach the program through OnItemStateChange. Columns have to exist before rows are
 * inserted, because a record gets its cells at insertion.
 */
#include "dialog-toolkit/ui/XListCtrl.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/FacettaLibrary.h"
#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "Fundrel/DateTimeFormat.h"
#include "Fundrel/LibMgr.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ToolTip.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>

// The system hands out these numbers at run time, the same number for the same string in each
// module, so they are variables and cannot serve as case labels. OnItemStateChange posts them with
// the row in wParam and the column in lParam.
UINT WM_XLISTCTRL_CHECKBOX_CLICKED = ::RegisterWindowMessageW(L"WM_XLISTCTRL_CHECKBOX_CLICKED");
UINT WM_XLISTCTRL_COMBO_SELECTION = ::RegisterWindowMessageW(L"WM_XLISTCTRL_COMBO_SELECTION");
UINT WM_XLISTCTRL_EDIT_END = ::RegisterWindowMessageW(L"WM_XLISTCTRL_EDIT_END");
UINT WM_XLISTCTRL_LINK_CLICKED = ::RegisterWindowMessageW(L"WM_XLISTCTRL_PUSHBUTTON");
UINT WM_XLISTCTRL_ITEM_DBLCLICKED = ::RegisterWindowMessageW(L"WM_XLISTCTRL_ITEM_DBLCLICKED");

IMPLEMENT_DYNAMIC(CXListCtrl, CListCtrl)

namespace {

// The timers work as one-shots: OnTimer kills each of these before acting on it.
constexpr UINT_PTR kTimerUnlock = 1;
constexpr UINT_PTR kTimerComboCancel = 2;
constexpr UINT_PTR kTimerComboComplete = 3;
constexpr UINT_PTR kTimerComboText = 4;
constexpr UINT kEditId = 99;
// Posted by OnKeyDown to this window and handled in WindowProc; wParam holds the step, 1 or -1.
constexpr UINT kWalkToEnabledRow = WM_APP + 0x120;
constexpr unsigned kKindKeep = 0xFF01;  // enabled and the text bits stay when a kind goes
constexpr int kCellTextLimit = 200;
constexpr int kLineLimit = 2000;
constexpr UINT kEmptyListTextId = 8;

// A number in the C formatting of the program's ANSI code page: "%d" or "%g".
CString FormatNumber(const wchar_t* format, double value, bool integer) {
    wchar_t buffer[64];
    if (integer)
        std::swprintf(buffer, 64, format, static_cast<int>(value));
    else
        std::swprintf(buffer, 64, format, value);
    return CString(buffer);
}

}  // namespace

// Handlers entered with REFLECT_EX return FALSE to let the parent see the notification too. The
// tool tip entries span the whole id range because OnToolHitTest builds its ids from row and
// column.
BEGIN_MESSAGE_MAP(CXListCtrl, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SYSCOLORCHANGE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_NCLBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT_EX(LVN_GETDISPINFO, OnGetDispInfo)
AFX_MSG_ENTRY(WM_NOTIFY, TTN_NEEDTEXTW, 0, 0xFFFFFFFF, AfxInvoke_NotifyRangeEx, BOOL(UINT, NMHDR*, LRESULT*),
              OnToolTipTextRange)
AFX_MSG_ENTRY(WM_NOTIFY, TTN_NEEDTEXTA, 0, 0xFFFFFFFF, AfxInvoke_NotifyRangeEx, BOOL(UINT, NMHDR*, LRESULT*),
              OnToolTipTextRange)
END_MESSAGE_MAP()

CXListCtrl::CXListCtrl() : m_autosizeCounter(0, 1) { ReadColours(); }

// The editors are children or popups of this list and keep a pointer to it, so they go first. The
// window is destroyed here, not in the base destructor, so that OnDestroy of this class still
// runs.
CXListCtrl::~CXListCtrl() {
    m_pEdit.reset();
    m_pCombo.reset();
    if (IsWindow())
        DestroyWindow();
}

void CXListCtrl::ReadColours() {
    // The values are matched to the fields of Colours by position, so a new field needs its value
    // at the same place. The last two are fixed colours, the same as the frame blue and check
    // green of the header. Rows already inserted keep the colours copied into them.
    m_colours = Colours{GetSysColor(COLOR_BTNFACE),
                        GetSysColor(COLOR_BTNHIGHLIGHT),
                        GetSysColor(COLOR_BTNSHADOW),
                        GetSysColor(COLOR_ACTIVECAPTION),
                        GetSysColor(COLOR_BTNFACE),
                        GetSysColor(COLOR_BTNSHADOW),
                        GetSysColor(COLOR_BTNTEXT),
                        GetSysColor(COLOR_GRAYTEXT),
                        GetSysColor(COLOR_HIGHLIGHT),
                        GetSysColor(COLOR_HIGHLIGHTTEXT),
                        GetSysColor(COLOR_INACTIVECAPTION),
                        GetSysColor(COLOR_INACTIVECAPTIONTEXT),
                        GetSysColor(COLOR_WINDOW),
                        GetSysColor(COLOR_WINDOWTEXT),
                        RGB(51, 102, 153),
                        RGB(51, 153, 51)};
}

// ---- Window life ----

void CXListCtrl::SubclassHeader() {
    // Runs from both PreSubclassWindow and OnCreate. A control attached to an existing window has
    // had its WM_CREATE already, while one being created may not have its header yet at the first
    // call. The flag makes the second success a no-op.
    if (m_bHeaderIsSubclassed)
        return;
    CHeaderCtrl* header = CListCtrl::GetHeaderCtrl();
    if (!header)
        return;
    const HWND headerWindow = header->m_hWnd;
    // The header window may carry a stand-in object of the list: ours takes its place.
    if (CWnd::FromHandlePermanent(headerWindow) == header)
        header->UnsubclassWindow();
    const BOOL subclassed = m_HeaderCtrl.SubclassWindow(headerWindow);
    ASSERT(subclassed);
    if (!subclassed)
        return;
    // Set only after the subclassing worked; the header needs this pointer to pass direct clicks
    // on.
    m_HeaderCtrl.m_pListCtrl = this;
    m_bHeaderIsSubclassed = true;
}

void CXListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    // StartEdit refuses to work without full-row selection. The list's own info tips are asked for
    // only when the per-cell tips are off, so that the two do not compete.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | (m_bItemToolTips ? 0 : LVS_EX_INFOTIP));
    if (m_bItemToolTips) {
        const BOOL enabled = EnableToolTips(TRUE);
        ASSERT(enabled);
        (void)enabled;
    }
    SubclassHeader();
}

int CXListCtrl::OnCreate(LPCREATESTRUCT create) {
    if (CListCtrl::OnCreate(create) == -1) {
        ASSERT(false);
        return -1;
    }
    SubclassHeader();
    return 0;
}

void CXListCtrl::OnDestroy() {
    // The records stay allocated in the pool, but none counts as used any more; ReleaseRow does
    // nothing at a count of 0.
    m_nRowsInUse = 0;
    // m_HeaderCtrl is a member and outlives the window, so it lets go of the header before the
    // base class tears the list down.
    if (m_bHeaderIsSubclassed && m_HeaderCtrl.IsWindow())
        m_HeaderCtrl.UnsubclassWindow();
    m_bHeaderIsSubclassed = false;
    CListCtrl::OnDestroy();
}

void CXListCtrl::OnSysColorChange() {
    CListCtrl::OnSysColorChange();
    ReadColours();
}

// ---- Row records ----

// The list answers 0 for a row it does not have.
CXListCtrl::Row* CXListCtrl::RowOf(int row) const {
    return row < 0 ? nullptr : reinterpret_cast<Row*>(CListCtrl::GetItemData(row));
}

// Columns are checked against the count kept by the column operations (one per cell access
// would otherwise ask the header).
XLISTCTRLDATA* CXListCtrl::Cell(int row, int column) const {
    // Rows inserted before a column was added have fewer cells than there are columns, hence the
    // second test against the record's own count. The result is null for a bad row, a bad column
    // or a missing cell, and callers rely on that as their only range check.
    if (column < 0 || column >= m_nColumnCount)
        return nullptr;
    Row* record = RowOf(row);
    if (!record || column >= record->count)
        return nullptr;
    return &record->cells[static_cast<size_t>(column)];
}

// Item data belongs to the row, yet it is only kept for a row with at least one cell; without
// columns the setters report false and the getters give their empty value.
CXListCtrl::Row* CXListCtrl::ItemRecord(int row) const {
    Row* record = RowOf(row);
    return record && m_nColumnCount > 0 && record->count > 0 ? record : nullptr;
}

// Reading through this shared empty object spares plain cells the extra block. Writers use Extra()
// instead.
const XLISTCTRLEXTRA& XLISTCTRLDATA::ExtraOrDefault() const {
    static const XLISTCTRLEXTRA none;
    return extra ? *extra : none;
}

// Tests the row only. The column must lie within the cells of the record.
XLISTCTRLDATA* CXListCtrl::GetRowItemDataDirect(int row, int column) const {
    Row* record = reinterpret_cast<Row*>(CListCtrl::GetItemData(row));
    return record ? &record->cells[static_cast<size_t>(column)] : nullptr;
}

// Hands out the first unused record of the pool. Slots 0 to m_nRowsInUse - 1 are in use and the
// rest wait for reuse. The pool holds pointers, so a record keeps its address while the vector
// grows, which the lParam of the rows depends on.
CXListCtrl::Row* CXListCtrl::TakeRow(int cells) {
    if (m_nRowsInUse == m_rowPool.size()) {
        if (m_rowPool.size() == m_rowPool.capacity())
            m_rowPool.reserve(std::max<size_t>(16, m_rowPool.capacity() * 2));
        m_rowPool.push_back(std::make_unique<Row>());
        m_rowPool.back()->poolIndex = m_rowPool.size() - 1;
    }
    Row* record = m_rowPool[m_nRowsInUse++].get();
    record->itemData = 0;
    record->itemDataPtr = nullptr;
    // -1 throughout marks a row without a key.
    std::fill(std::begin(record->key), std::end(record->key), -1);
    // Cells a record had before are reset; the ones it grows by are new already.
    const int used = std::min(static_cast<int>(record->cells.size()), cells);
    for (int i = 0; i < used; ++i)
        record->cells[static_cast<size_t>(i)].Reset();
    if (static_cast<int>(record->cells.size()) < cells)
        record->cells.resize(static_cast<size_t>(cells));
    // The vector may be longer than this after an earlier use; count, not the vector's size, says
    // how many cells are valid.
    record->count = cells;
    return record;
}

void CXListCtrl::ReleaseRow(Row* record) {
    if (!record || m_nRowsInUse == 0)
        return;
    // Swaps the released record with the last used one to keep the used part of the pool without
    // gaps. With 5 in use, releasing slot 1 swaps slots 1 and 4, corrects both poolIndex values
    // and leaves 4 in use. Only the pointers move, so the rows' lParams stay valid.
    const size_t last = m_nRowsInUse - 1;
    const size_t index = record->poolIndex;
    std::swap(m_rowPool[index], m_rowPool[last]);
    m_rowPool[index]->poolIndex = index;
    m_rowPool[last]->poolIndex = last;
    --m_nRowsInUse;
}

// ---- Columns ----

int CXListCtrl::GetColumnCount() const {
    // Asks the header window each time; m_nColumnCount is the cached number that Cell uses.
    CHeaderCtrl* header = CListCtrl::GetHeaderCtrl();
    return header ? header->GetItemCount() : 0;
}

void CXListCtrl::SetDisplayStyle(long style) { ModifyStyle(LVS_TYPEMASK, static_cast<DWORD>(style) & LVS_TYPEMASK); }

int CXListCtrl::InsertColumn(int column, const wchar_t* heading, int format, int width, int subItem) {
    const int index = CListCtrl::InsertColumn(column, heading, format, width, subItem);
    // Read back from the header, so that the cached count also holds after a failed insertion.
    m_nColumnCount = GetColumnCount();
    return index - 1;
}

int CXListCtrl::AddColumn(const wchar_t* heading, int format, int width) {
    CListCtrl::InsertColumn(m_nColumnCount + 1, heading, format, width, -1);
    // Raises the cached count without asking the header. The result is the zero-based index: the
    // third column added gives 2.
    m_nColumnCount = m_nColumnCount + 1;
    return m_nColumnCount - 1;
}

void CXListCtrl::DeleteAllColumns() {
    const int count = GetColumnCount();
    if (count <= 0 || !IsWindow())
        return;
    // The rows go first because their records are sized to the columns. The columns are then
    // deleted from the last to the first, so that the indexes still to come do not shift.
    DeleteAllItems();
    for (int column = count - 1; column >= 0; --column)
        CListCtrl::DeleteColumn(column);
    m_nColumnCount = 0;
}

int CXListCtrl::WidestText(int column, bool withHeader) const {
    // Measured as the cells are drawn: in the list's own device context, bold cells in bold.
    CClientDC dc(const_cast<CXListCtrl*>(this));
    // A window's device context starts with the system font, not the list's.
    CFont* const listFont = const_cast<CXListCtrl*>(this)->GetFont();
    CFont* const systemFont = listFont ? dc.SelectObject(listFont) : nullptr;
    int widest = 0;
    if (withHeader) {
        wchar_t heading[256] = {};
        LVCOLUMN info{};
        info.mask = LVCF_TEXT;
        info.pszText = heading;
        info.cchTextMax = 256;
        if (CListCtrl::GetColumn(column, &info))
            widest = dc.GetTextExtent(CString(heading)).cx;
    }
    // Equal texts in the same style measure once: the key is the text and the style bits.
    std::unordered_map<std::wstring, int> measured;
    for (int row = 0; row < GetItemCount(); ++row) {
        const XLISTCTRLDATA* cell = Cell(row, column);
        const CString text = CellText(row, column, cell);
        std::wstring key(text.GetString(), static_cast<size_t>(text.GetLength()));
        // The style goes into the key as one more character: 0 without a cell, otherwise the bold
        // and underline bits plus 1. The same word in bold and in normal type is therefore
        // measured separately.
        key += static_cast<wchar_t>(cell != nullptr ? (cell->flags & (XLC_BOLD | XLC_UNDERLINE)) + 1 : 0);
        auto known = measured.find(key);
        if (known == measured.end()) {
            CFont* font = cell != nullptr ? const_cast<CXListCtrl*>(this)->CellFont(&dc, *cell) : nullptr;
            CFont* previous = font ? dc.SelectObject(font) : nullptr;
            known = measured.emplace(std::move(key), static_cast<int>(dc.GetTextExtent(text).cx)).first;
            if (font)
                dc.SelectObject(previous);
        }
        widest = std::max(widest, known->second);
    }
    if (listFont)
        dc.SelectObject(systemFont);
    return widest;
}

BOOL CXListCtrl::SetColumnWidth(int column, int width) {
    // The automatic widths are measured here instead of by the list, because the list knows
    // nothing of the bold fonts of single cells.
    if ((width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) && column >= 0 && column < GetColumnCount())
        width = WidestText(column, width == LVSCW_AUTOSIZE_USEHEADER);
    const BOOL done = CListCtrl::SetColumnWidth(column, width);
    // Adds the spacing on both sides, for fixed widths too: 100 becomes 112 with the default
    // spacing of 6. AutosizeColumnWidth calls the base method directly so that its widths are not
    // widened again.
    if (done)
        CListCtrl::SetColumnWidth(column, CListCtrl::GetColumnWidth(column) + 2 * m_HeaderCtrl.m_nSpace);
    return done;
}

// Fits the columns to the width of the window. A valid stretch column takes the whole difference
// if it can; otherwise the difference is shared out in proportion to the present widths, and
// pixels left by rounding are dealt out one at a time.
void CXListCtrl::AutosizeColumnWidth(int stretchColumn) {
    const int columns = GetColumnCount();
    if (!IsWindow() || columns <= 0)
        return;
    CRect window;
    GetWindowRect(&window);
    if (window.Width() < 1)
        return;
    int available = window.Width() - 4;
    // More rows than fit on a page bring up the vertical scroll bar, which takes its width from
    // the columns.
    if (GetItemCount() > GetCountPerPage())
        available -= GetSystemMetrics(SM_CXVSCROLL);
    m_autosizeWidths.assign(static_cast<size_t>(columns), 0);
    int sum = 0;
    for (int c = 0; c < columns; ++c)
        sum += m_autosizeWidths[static_cast<size_t>(c)] = CListCtrl::GetColumnWidth(c);
    int difference = available - sum;
    const int minimum = m_HeaderCtrl.m_nSpace;
    if (difference == 0)
        return;
    std::vector<int> widths = m_autosizeWidths;
    stretchColumn = std::min(stretchColumn, columns - 1);
    bool done = false;
    if (stretchColumn >= 0) {
        int& width = widths[static_cast<size_t>(stretchColumn)];
        // With a minimum of 6, a column of 50 and a difference of -30 becomes 20 and nothing else
        // changes. At a difference of -44 it would end at 6, which is not above the minimum, so
        // this branch is not taken.
        if (width + difference > minimum) {
            width += difference;
            done = true;
        } else {
            difference += width - minimum - 1;
            width = minimum + 1;
        }
    }
    if (!done) {
        int remainder = difference;
        for (int c = 0; c < columns && sum > 0; ++c) {
            const int width = m_autosizeWidths[static_cast<size_t>(c)];
            // Widths 100, 200 and 100 with a difference of 42 get shares of 11, 21 and 11, which
            // is 43; the remainder of -1 is taken back in the loop below.
            const int share = static_cast<int>(
                static_cast<float>(width) * static_cast<float>(difference) / static_cast<float>(sum) + 0.5f);
            if (width + share > minimum) {
                widths[static_cast<size_t>(c)] = width + share;
                remainder -= share;
            } else {
                // The column stops at the minimum and gives less than its share. A width of 10
                // with a share of -9 and a minimum of 6 loses only 4, and the remainder is
                // corrected by those 4.
                widths[static_cast<size_t>(c)] = minimum;
                remainder += width - minimum;
            }
        }
        // The rest pixel by pixel, round-robin, from where the last call stopped.
        const bool up = remainder > 0;
        m_autosizeCounter.set_range(0, columns);
        // Columns may have gone since the last call: the count stays within the range.
        m_autosizeCounter.set_count(m_autosizeCounter.count());
        // The direction is that of the last pixel handed out: a call without a rest keeps it.
        bool firstAfterTurn = remainder != 0 && up != m_bAutosizeUp;
        if (remainder != 0)
            m_bAutosizeUp = up;
        while (remainder != 0) {
            bool changed = false;
            for (int step = 0; step < columns && remainder != 0; ++step) {
                // After a change of direction the first pixel goes to the column served last. If
                // the last call ended by widening column 2 and this one has to narrow, column 2
                // gives that pixel back, so dragging a window to and fro does not shift widths
                // steadily to one side.
                if (!firstAfterTurn)
                    ++m_autosizeCounter;
                firstAfterTurn = false;
                int& width = widths[static_cast<size_t>(m_autosizeCounter.count())];
                const int pixel = up ? 1 : -1;
                if (width + pixel > minimum) {
                    width += pixel;
                    remainder -= pixel;
                    changed = true;
                }
            }
            // A full round without a change means that every column is at its lower limit; without
            // this exit the loop would never end.
            if (!changed)
                break;
        }
    }
    // Hidden while the widths are set, so that the steps in between are not shown.
    ShowWindow(SW_HIDE);
    for (int c = 0; c < columns; ++c)
        CListCtrl::SetColumnWidth(c, widths[static_cast<size_t>(c)]);
    ShowWindow(SW_SHOW);
}

bool CXListCtrl::SetHeaderCheckedState(int column, int state) {
    // The states are the image numbers drawn by the header: 0 nothing, 1 empty box, 2 checked, 3
    // mixed, 4 crossed, 5 arrow down, 6 arrow up. They differ from the cell states, where 0 is the
    // empty box and 1 the checked one.
    if (column < 0 || column >= GetColumnCount() || state < 0 || state > 6)
        return false;
    HDITEM item{};
    item.mask = HDI_IMAGE;
    item.iImage = state;
    m_HeaderCtrl.SetItem(column, &item);
    return true;
}

int CXListCtrl::GetHeaderCheckedState(int column) const {
    if (column < 0 || column >= GetColumnCount())
        return -1;
    HDITEM item{};
    item.mask = HDI_IMAGE;
    CHeaderCtrl* header = CListCtrl::GetHeaderCtrl();
    if (!header || !header->GetItem(column, &item))
        return -1;
    return item.iImage;
}

void CXListCtrl::SetHeaderRemoveAllMarks() {
    // Clears check boxes as well as sort arrows.
    for (int column = 0; column < GetColumnCount(); ++column)
        SetHeaderCheckedState(column, 0);
}

// ---- Rows ----

int CXListCtrl::AddItem(const wchar_t* text, const void* dataPtr, LONGLONG data) {
    return InsertItem(GetItemCount(), text, dataPtr, data);
}

int CXListCtrl::InsertItem(int row, const wchar_t* text, const void* dataPtr, LONGLONG data) {
    return InsertItem(row, text, m_colours.windowText, m_colours.window, dataPtr, data);
}

int CXListCtrl::InsertItem(int row, const wchar_t* text, COLORREF textColour, COLORREF backColour, const void* dataPtr,
                           LONGLONG data) {
    // A negative row appends.
    if (row < 0)
        row = GetItemCount();
    Row* record = TakeRow(m_nColumnCount);
    // The lParam takes the record, never the caller's data; RowOf depends on it. The index the
    // list returns is used from here on, since it may differ from the row asked for.
    const int index =
        CListCtrl::InsertItem(LVIF_TEXT | LVIF_PARAM, row, text, 0, 0, 0, reinterpret_cast<LPARAM>(record));
    if (index < 0) {
        // The list did not take the row, so the record goes back to the pool at once.
        ReleaseRow(record);
        return index;
    }
    // The colours given apply to the first cell only; the others keep what the record holds for
    // them.
    if (record->count > 0) {
        XLISTCTRLDATA& first = record->cells[0];
        first.crText = textColour;
        first.crBackground = backColour;
        first.image = -1;
        record->itemData = data;
        record->itemDataPtr = dataPtr;
    }
    return index;
}

int CXListCtrl::InsertItem(const LVITEMW* item) {
    if (!item || item->iItem < 0)
        return -1;
    // The caller's lParam is stored as the data pointer, because the lParam of the list item
    // itself is taken by the row record.
    const int index = InsertItem(item->iItem, item->pszText, m_colours.windowText, m_colours.window,
                                 reinterpret_cast<const void*>(item->lParam), 0);
    if (index >= 0 && (item->mask & LVIF_IMAGE))
        if (XLISTCTRLDATA* cell = Cell(index, 0))
            cell->image = item->iImage;
    return index;
}

BOOL CXListCtrl::DeleteItem(int row) {
    Row* record = RowOf(row);
    if (!record)
        return FALSE;
    // The item data is cleared before the row goes, so that a notification sent during the
    // deletion finds no record instead of one the pool may already hand out again. The base
    // SetItemData is meant here; the one of this class writes into the record.
    ReleaseRow(record);
    CListCtrl::SetItemData(row, 0);
    return CListCtrl::DeleteItem(row);
}

BOOL CXListCtrl::DeleteAllItems() {
    // All records return to the pool in one step; their contents are reset when TakeRow hands them
    // out again.
    m_nRowsInUse = 0;
    return CListCtrl::DeleteAllItems();
}

// Redraw is off meanwhile: the list's view takes the rows added in one change when it comes on.
void CXListCtrl::SetBatchInsertMode(bool on) {
    // UpdateSubItem does nothing while this is set. Switching it off repaints the whole list once,
    // which covers the updates skipped meanwhile.
    m_bBatchInsert = on;
    if (!IsWindow())
        return;
    SetRedraw(on ? FALSE : TRUE);
    if (!on)
        Invalidate();
}

void CXListCtrl::EnableAll(bool enable) {
    // SetRowProperty does not repaint, so a single Invalidate at the end serves all rows.
    for (int row = 0; row < GetItemCount(); ++row)
        SetRowProperty(row, XLC_ENABLED, enable);
    EnableWindow(enable);
    Invalidate();
}

bool CXListCtrl::SetEnabled(int row, bool enable) {
    if (!RowOf(row))
        return false;
    SetRowProperty(row, XLC_ENABLED, enable);
    UpdateSubItem(row, -1);
    return true;
}

bool CXListCtrl::SetEnabled(int row, int column, bool enable) {
    return SetItemProperty(row, column, XLC_ENABLED, enable);
}

bool CXListCtrl::GetEnabled(int row) const {
    Row* record = RowOf(row);
    if (!record)
        return false;
    // One enabled cell makes the row count as enabled. SelectEnabledRow uses this to decide where
    // the keyboard selection may stop.
    for (int c = 0; c < std::min(record->count, GetColumnCount()); ++c)
        if (record->cells[static_cast<size_t>(c)].flags & XLC_ENABLED)
            return true;
    return false;
}

bool CXListCtrl::GetEnabled(int row, int column) const { return GetItemProperty(row, column, XLC_ENABLED); }

bool CXListCtrl::SetRowColors(int row, COLORREF text, COLORREF back) {
    Row* record = RowOf(row);
    if (!record)
        return false;
    for (int c = 0; c < record->count; ++c) {
        record->cells[static_cast<size_t>(c)].crText = text;
        record->cells[static_cast<size_t>(c)].crBackground = back;
    }
    UpdateSubItem(row, -1);
    return true;
}

bool CXListCtrl::SetRowProperty(int row, unsigned bits, bool set) {
    Row* record = RowOf(row);
    if (!record)
        return false;
    for (int c = 0; c < record->count; ++c) {
        unsigned& flags = record->cells[static_cast<size_t>(c)].flags;
        flags = set ? (flags | bits) : (flags & ~bits);
    }
    return true;
}

bool CXListCtrl::SetItemData(int row, LONGLONG data) {
    Row* record = ItemRecord(row);
    if (!record)
        return false;
    record->itemData = data;
    return true;
}

bool CXListCtrl::SetItemData(int row, int low, int high) {
    // Both halves pass through uint32_t so that a negative low half does not spread its sign into
    // the high half: low -1 and high 0 give 4294967295, and low 1 and high 2 give 8589934593.
    return SetItemData(row, static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                                  static_cast<uint32_t>(low)));
}

LONGLONG CXListCtrl::GetItemData64(int row) const {
    const Row* record = ItemRecord(row);
    return record ? record->itemData : 0;
}

bool CXListCtrl::SetItemDataPtr(int row, const void* pointer) {
    Row* record = ItemRecord(row);
    if (!record)
        return false;
    record->itemDataPtr = pointer;
    return true;
}

const void* CXListCtrl::GetItemDataPtr(int row) const {
    const Row* record = ItemRecord(row);
    return record ? record->itemDataPtr : nullptr;
}

bool CXListCtrl::SetItemClavis(int row, const int* key) {
    Row* record = ItemRecord(row);
    if (!record || !key)
        return false;
    // Shares its storage with SetItemIdx8: this fills the first 6 numbers and leaves the last 2
    // alone, while the other overwrites all 8. A row can therefore hold only one of the two kinds
    // at a time.
    std::copy(key, key + 6, record->key);
    return true;
}

bool CXListCtrl::GetItemClavis(int row, int* key) const {
    const Row* record = ItemRecord(row);
    if (!record || !key)
        return false;
    std::copy(record->key, record->key + 6, key);
    return true;
}

bool CXListCtrl::SetItemIdx8(int row, const int* index) {
    Row* record = ItemRecord(row);
    if (!record || !index)
        return false;
    std::copy(index, index + 8, record->key);
    return true;
}

bool CXListCtrl::GetItemIdx8(int row, int* index) const {
    const Row* record = ItemRecord(row);
    if (!record || !index)
        return false;
    std::copy(record->key, record->key + 8, index);
    return true;
}

int CXListCtrl::FindDataItem(LONGLONG data) const {
    // Linear search that returns the first match, so with equal data in several rows the topmost
    // wins.
    for (int row = 0; row < GetItemCount(); ++row)
        if (const Row* record = ItemRecord(row); record && record->itemData == data)
            return row;
    return -1;
}

int CXListCtrl::FindDataItemPtr(const void* pointer) const {
    for (int row = 0; row < GetItemCount(); ++row)
        if (const Row* record = ItemRecord(row); record && record->itemDataPtr == pointer)
            return row;
    return -1;
}

int CXListCtrl::FindDataItemClavis(const int* key) const {
    if (!key)
        return -1;
    // A row that never got a key holds -1 throughout, so a search for six times -1 finds the first
    // such row.
    for (int row = 0; row < GetItemCount(); ++row)
        if (const Row* record = ItemRecord(row); record && std::equal(key, key + 6, record->key))
            return row;
    return -1;
}

bool CXListCtrl::SetCurSel(int row, bool ensureVisible) {
    // A negative row clears the whole selection, going through all selected rows.
    if (row < 0) {
        for (int selected = GetNextItem(-1, LVNI_SELECTED); selected >= 0;
             selected = GetNextItem(selected, LVNI_SELECTED))
            SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
        return true;
    }
    // Adds the row to the selection without clearing others; in a single-selection list the
    // control drops the earlier one itself.
    const BOOL accepted = SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (ensureVisible)
        EnsureVisible(row, FALSE);
    return accepted != FALSE;
}

void CXListCtrl::SetNoSelection() {
    // Clears only the first selected row, which is enough for single selection; SetCurSel with a
    // negative row clears them all.
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

LONGLONG CXListCtrl::GetSelectedItemData(LONGLONG fallback) const {
    const int selected = GetSelectedItem();
    if (selected < 0)
        return fallback;
    return static_cast<LONGLONG>(static_cast<int32_t>(GetItemData(selected)));
}

const void* CXListCtrl::GetSelectedItemDataPtr() const {
    const int selected = GetSelectedItem();
    return selected < 0 ? nullptr : GetItemDataPtr(selected);
}

int CXListCtrl::GetPointItem(const CPoint& point, int& column) const {
    LVHITTESTINFO info{};
    info.pt = point;
    const int row = const_cast<CXListCtrl*>(this)->SubItemHitTest(&info);
    // A point off the rows gives -1 for both. Cell accepts such values and returns null, so
    // callers may pass the result straight on.
    column = row >= 0 ? info.iSubItem : -1;
    return row >= 0 && (info.flags & LVHT_ONITEM) ? row : -1;
}

// ---- Cells ----

bool CXListCtrl::IsValidItem(int row, int column) const { return Cell(row, column) != nullptr; }

// Marks a cell for repainting, or the whole row for a negative column. Nothing is drawn at once,
// and nothing happens without a window or in batch mode.
void CXListCtrl::UpdateSubItem(int row, int column) {
    if (m_bBatchInsert || !IsWindow())
        return;
    CRect rect;
    if (column < 0) {
        if (!GetItemRect(row, &rect, LVIR_BOUNDS))
            return;
    } else if (!GetSubItemRect(row, column, LVIR_BOUNDS, rect)) {
        return;
    }
    // The margin of 2 pixels takes in what is drawn on the edge of the cell.
    rect.InflateRect(2, 2);
    InvalidateRect(&rect, FALSE);
}

BOOL CXListCtrl::GetSubItemRect(int row, int column, int area, CRect& rect) const {
    if (!CListCtrl::GetSubItemRect(row, column, area, rect))
        return FALSE;
    const int columns = GetColumnCount();
    // For column 0 the list answers with the bounds of the whole row. The right edge is therefore
    // cut back to the left edge of the next column with a width above 0; if all later ones are
    // hidden, the full width stays.
    if (column == 0 && columns > 1) {
        for (int later = 1; later < columns; ++later) {
            if (CListCtrl::GetColumnWidth(later) > 0) {
                CRect next;
                CListCtrl::GetSubItemRect(row, later, area, next);
                rect.right = next.left;
                break;
            }
        }
    }
    return TRUE;
}

BOOL CXListCtrl::SetItemText(int row, int column, const wchar_t* text) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    const BOOL done = PutText(row, column, *cell, text);
    // From now on the cell sorts and exports by its text. A value type or a date has to be set
    // after the text, or this line cancels it.
    cell->valueType = XLC_VALUE_NONE;
    UpdateSubItem(row, column);
    return done;
}

BOOL CXListCtrl::PutText(int row, int column, XLISTCTRLDATA& cell, const wchar_t* text) {
    // Ends the number mode first; otherwise CellText would go on forming the old number instead of
    // reading this text.
    cell.numberText = 0;
    return CListCtrl::SetItemText(row, column, text);
}

// The list asks for the text (LVN_GETDISPINFO) when it needs it; the cell forms it from its number.
BOOL CXListCtrl::PutNumber(int row, int column, XLISTCTRLDATA& cell, uint8_t kind) {
    // Set before the list is told to ask back. The callers have stored the value by then too, so
    // that a request coming at once finds both.
    cell.numberText = kind;
    return CListCtrl::SetItemText(row, column, LPSTR_TEXTCALLBACK);
}

namespace {

// The text of a cell's number, into a buffer of `capacity` characters.
void NumberText(const XLISTCTRLDATA& cell, wchar_t* buffer, size_t capacity) {
    // The float form is at least 5 characters wide with 2 decimals: 3.14159 becomes " 3.14".
    if (cell.numberText == XLISTCTRLDATA::kNumberInt)
        std::swprintf(buffer, capacity, L"%d", cell.intValue);
    else
        std::swprintf(buffer, capacity, L"%5.2f", static_cast<double>(cell.floatValue));
}

}  // namespace

CString CXListCtrl::CellText(int row, int column, const XLISTCTRLDATA* cell) const {
    // For numbers the text is formed here directly, without a round trip through the list's
    // callback. The 50 characters suffice for the largest float, which takes 43 with its sign.
    if (!cell || !cell->numberText)
        return GetItemText(row, column);
    wchar_t buffer[50];
    NumberText(*cell, buffer, 50);
    return CString(buffer);
}

BOOL CXListCtrl::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    const auto* record = reinterpret_cast<const Row*>(info->item.lParam);
    const int column = info->item.iSubItem;
    // FALSE hands the request on to the parent, which may answer it for items that this class does
    // not know or that hold no number.
    if (!record || column < 0 || column >= std::min(record->count, m_nColumnCount) || !(info->item.mask & LVIF_TEXT) ||
        !info->item.pszText || info->item.cchTextMax <= 0)
        return FALSE;
    const XLISTCTRLDATA& cell = record->cells[static_cast<size_t>(column)];
    if (!cell.numberText)
        return FALSE;
    NumberText(cell, info->item.pszText, static_cast<size_t>(info->item.cchTextMax));
    if (result)
        *result = 0;
    return TRUE;
}

COLORREF CXListCtrl::SystemOr(COLORREF colour, int index) const {
    // -1 stands for the system colour. It is resolved when the cell is set, so a later change of
    // the system colours does not reach cells coloured this way.
    return colour == static_cast<COLORREF>(-1) ? GetSysColor(index) : colour;
}

BOOL CXListCtrl::SetItemText(int row, int column, const wchar_t* text, COLORREF textColour, COLORREF backColour) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    BOOL done = TRUE;
    // A null text changes the colours only and leaves text and value type alone.
    if (text) {
        done = PutText(row, column, *cell, text);
        cell->valueType = XLC_VALUE_NONE;
    }
    cell->crText = SystemOr(textColour, COLOR_WINDOWTEXT);
    cell->crBackground = SystemOr(backColour, COLOR_WINDOW);
    UpdateSubItem(row, column);
    return done;
}

BOOL CXListCtrl::SetItemText(int row, int column, int value) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    cell->intValue = value;
    const BOOL done = PutNumber(row, column, *cell, XLISTCTRLDATA::kNumberInt);
    cell->valueType = XLC_VALUE_INT;
    UpdateSubItem(row, column);
    return done;
}

BOOL CXListCtrl::SetItemText(int row, int column, float value, const wchar_t* format) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    cell->floatValue = value;
    BOOL done = FALSE;
    // The default format is kept as a number and formed on demand; any other format is written out
    // at once, because the cell does not remember it. Either way the value itself stays available
    // for sorting and export.
    if (!format || std::wcscmp(format, L"%5.2f") == 0) {
        done = PutNumber(row, column, *cell, XLISTCTRLDATA::kNumberFloat);
    } else {
        wchar_t buffer[50];
        std::swprintf(buffer, 50, format, static_cast<double>(value));
        done = PutText(row, column, *cell, buffer);
    }
    cell->valueType = XLC_VALUE_FLOAT;
    UpdateSubItem(row, column);
    return done;
}

bool CXListCtrl::SetItemDatetime(int row, int column, CTime time) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    // Changes only the value for sorting and export, not the text shown. Call it after
    // SetItemText, which resets the value type.
    cell->Extra().timeValue = time;
    cell->valueType = XLC_VALUE_TIME;
    return true;
}

bool CXListCtrl::SetItemValueType(int row, int column, unsigned type) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    // Switches only how the cell is sorted and exported. The matching value has to be stored
    // already.
    cell->valueType = type;
    return true;
}

unsigned CXListCtrl::GetItemValueType(int row, int column) const {
    const XLISTCTRLDATA* cell = Cell(row, column);
    return cell ? cell->valueType : 0;
}

BOOL CXListCtrl::SetItem(const LVITEMW* item) {
    if (!item)
        return FALSE;
    const BOOL done = CListCtrl::SetItem(item);
    XLISTCTRLDATA* cell = Cell(item->iItem, item->iSubItem);
    // The text now comes from the caller, so the cell no longer forms one from its number.
    if (cell && (item->mask & LVIF_TEXT))
        cell->numberText = 0;
    if (cell && (item->mask & LVIF_IMAGE))
        cell->image = item->iImage;
    UpdateSubItem(item->iItem, item->iSubItem);
    return done;
}

bool CXListCtrl::SetItemImage(int row, int column, int image) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->image = image;
    // For column 0 the list is told as well, as the item's own image; for the other columns the
    // number is kept in the record only.
    if (column == 0)
        CListCtrl::SetItem(row, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
    UpdateSubItem(row, column);
    return true;
}

int CXListCtrl::GetItemImage(int row, int column) const {
    const XLISTCTRLDATA* cell = Cell(row, column);
    return cell ? cell->image : -1;
}

bool CXListCtrl::SetItemColors(int row, int column, COLORREF text, COLORREF back, COLORREF marker) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->crText = text;
    cell->crBackground = back;
    cell->crMarker = marker;
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::GetItemColors(int row, int column, COLORREF& text, COLORREF& back) const {
    text = back = 0;
    const XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    text = cell->crText;
    back = cell->crBackground;
    return true;
}

bool CXListCtrl::SetItemProperty(int row, int column, unsigned bits, bool set) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->flags = set ? (cell->flags | bits) : (cell->flags & ~bits);
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::GetItemProperty(int row, int column, unsigned bits) const {
    const XLISTCTRLDATA* cell = Cell(row, column);
    return cell && (cell->flags & bits) != 0;
}

bool CXListCtrl::SetBold(int row, int column, bool bold) {
    SetItemProperty(row, column, XLC_BOLD, bold);
    return true;
}

void CXListCtrl::RemoveKind(XLISTCTRLDATA& cell) {
    // The check state is cleared along with the kind bits because a cell is either a check box or
    // radio button (state 0 or above) or one of the flagged kinds.
    cell.flags &= kKindKeep;
    cell.checkState = -1;
}

bool CXListCtrl::SetCheckbox(int row, int column, int state) {
    XLISTCTRLDATA* cell = Cell(row, column);
    // Cell states: -1 no box, 0 empty, 1 checked, 2 a third state that the header shows as 4.
    // States 3 and 4 belong to radio buttons and are refused here.
    if (!cell || state < -1 || state > 2)
        return false;
    RemoveKind(*cell);
    cell->checkState = state;
    UpdateSubItem(row, column);
    // Has to follow the new state, since the header's box is worked out by counting the cells.
    HeaderAggregate(column);
    return true;
}

bool CXListCtrl::SetRadioButton(int row, int column, int state) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell || (state != 3 && state != 4 && state != -1))
        return false;
    // State 3 is the chosen button and 4 one that is not. A column forms one group, so the row
    // chosen before is set to 4 first. Unlike ClickRadio this neither marks the cells as modified
    // nor notifies anyone.
    if (state == 3) {
        const int active = GetActiveRadioItem(column);
        if (active >= 0 && active != row) {
            Cell(active, column)->checkState = 4;
            UpdateSubItem(active, column);
        }
    }
    RemoveKind(*cell);
    cell->checkState = state;
    UpdateSubItem(row, column);
    return true;
}

int CXListCtrl::GetItemCheckedState(int row, int column) const {
    const XLISTCTRLDATA* cell = Cell(row, column);
    return cell ? cell->checkState : -1;
}

bool CXListCtrl::SetItemCheckedState(int row, int column, int state) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    // Writes the state as given: no range check, no change to other radio buttons and no update of
    // the header's box.
    cell->checkState = state;
    UpdateSubItem(row, column);
    return true;
}

int CXListCtrl::CountCheckedItems(int column, int state) const {
    if (column < 0 || column >= GetColumnCount())
        return 0;
    int count = 0;
    for (int row = 0; row < GetItemCount(); ++row) {
        const XLISTCTRLDATA* cell = Cell(row, column);
        // A negative state counts the cells with any box or radio button at all.
        if (cell && (state < 0 ? cell->checkState != -1 : cell->checkState == state))
            ++count;
    }
    return count;
}

int CXListCtrl::GetActiveRadioItem(int column) const {
    for (int row = 0; row < GetItemCount(); ++row)
        if (const XLISTCTRLDATA* cell = Cell(row, column); cell && cell->checkState == 3)
            return row;
    return -1;
}

void CXListCtrl::HeaderAggregate(int column) {
    if (!m_bHeaderAutoCheckbox)
        return;
    // Only a header that already shows a box (1 to 4) follows its cells; an arrow or an empty
    // header is left alone.
    const int header = GetHeaderCheckedState(column);
    if (header < 1 || header > 4)
        return;
    const int rows = GetItemCount();
    // Mixed unless all rows agree. Cells 1, 1, 0 give 3 and cells 1, 1, 1 give 2. A row without a
    // box counts in the total but in none of the states, so it also leads to mixed.
    int state = 3;
    if (CountCheckedItems(column, 2) == rows)
        state = 4;
    else if (CountCheckedItems(column, 0) == rows)
        state = 1;
    else if (CountCheckedItems(column, 1) == rows)
        state = 2;
    SetHeaderCheckedState(column, state);
    m_HeaderCtrl.Invalidate();
}

bool CXListCtrl::SetEdit(int row, int column, bool on) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    if (on) {
        // Replaces all flags, so bold or sort marks set earlier are lost; set them after this
        // call. The same holds for links, combos and progress bars.
        cell->flags = XLC_ENABLED | XLC_EDIT;
        cell->checkState = -1;
    } else {
        RemoveKind(*cell);
    }
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::SetHyperlink(int row, int column, bool on, bool colour) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    if (on) {
        cell->flags = XLC_ENABLED | XLC_HYPERLINK | XLC_UNDERLINE;
        cell->checkState = -1;
    } else {
        RemoveKind(*cell);
    }
    if (colour)
        cell->crText = on ? RGB(0, 0, 255) : 0;
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::SetComboBox(int row, int column, const std::map<int, CString>* items, int selection, int defaultId) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    // Without items the cell becomes a plain one again; its text stays.
    if (!items || items->empty()) {
        RemoveKind(*cell);
        cell->Extra().comboItems = nullptr;
        UpdateSubItem(row, column);
        return true;
    }
    cell->flags = XLC_ENABLED | XLC_COMBO;
    cell->checkState = -1;
    // Only the pointer is kept. The map belongs to the caller and must live as long as the cell
    // uses it.
    cell->Extra().comboItems = items;
    cell->Extra().comboDefaultId = defaultId;
    CString text;
    if (const auto found = items->find(selection); found != items->end()) {
        cell->Extra().comboCurrentId = selection;
        text = found->second;
    } else {
        // With an unknown selection the default id counts as chosen. If the default is missing
        // from the map too, the text of the entry with the lowest id is shown while the default id
        // stays recorded.
        cell->Extra().comboCurrentId = defaultId;
        const auto fallback = items->find(defaultId);
        text = fallback != items->end() ? fallback->second : items->begin()->second;
    }
    PutText(row, column, *cell, text);
    cell->valueType = XLC_VALUE_NONE;
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::SetComboStyle(int row, int column, bool sorted, int listHeight) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->Extra().comboSorted = sorted;
    cell->Extra().comboListHeight = listHeight;
    return true;
}

bool CXListCtrl::SetComboSelection(int row, int column, int id) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell || !(cell->flags & XLC_COMBO) || !cell->ExtraOrDefault().comboItems)
        return false;
    XLISTCTRLEXTRA& extra = cell->Extra();
    const auto found = extra.comboItems->find(id);
    // An unknown id falls back to the default, and if that has no entry either the cell becomes
    // empty. Being a change by the program, it sends no message and sets no modified mark.
    extra.comboCurrentId = found != extra.comboItems->end() ? id : extra.comboDefaultId;
    const auto current = extra.comboItems->find(extra.comboCurrentId);
    PutText(row, column, *cell, current != extra.comboItems->end() ? current->second.GetString() : L"");
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::SetComboSelection(int row, int column, const CString& text) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell || !(cell->flags & XLC_COMBO) || !cell->ExtraOrDefault().comboItems)
        return false;
    int id = cell->ExtraOrDefault().comboDefaultId;
    // Goes through the map in ascending order of ids, so of two equal texts the lower id wins. An
    // unknown text selects the default.
    for (const auto& [key, itemText] : *cell->ExtraOrDefault().comboItems)
        if (itemText == text) {
            id = key;
            break;
        }
    return SetComboSelection(row, column, id);
}

int CXListCtrl::GetComboCurSel(int row, int column) const {
    const XLISTCTRLDATA* cell = Cell(row, column);
    // The result is the id from the map, not a position in the drop-down list.
    return cell ? cell->ExtraOrDefault().comboCurrentId : -1;
}

bool CXListCtrl::SetComboBoxGlobalStrings(int row, int column, int selection, int defaultId) {
    // The cell points to the list's own map, so entries added to it later are offered as soon as
    // the combo is opened again.
    return SetComboBox(row, column, &m_globalComboStrings, selection, defaultId);
}

int CXListCtrl::GlobalComboStringsGetId(const CString& text, int fallback) const {
    for (const auto& [id, itemText] : m_globalComboStrings)
        if (itemText == text)
            return id;
    return fallback;
}

const CString& CXListCtrl::GlobalComboStringsGetText(int id) const {
    static const CString empty;
    const auto found = m_globalComboStrings.find(id);
    return found != m_globalComboStrings.end() ? found->second : empty;
}

bool CXListCtrl::SetProgress(int row, int column, bool showText, const wchar_t* format) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->flags = XLC_ENABLED | XLC_PROGRESS;
    cell->checkState = -1;
    cell->Extra().progress = 0;
    cell->Extra().progressTextValue = 0;
    cell->Extra().progressFormat = format ? format : L"";
    cell->Extra().progressShowText = showText;
    cell->crBackground = m_colours.highlight;
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::UpdateProgress(int row, int column, int percent, int textValue) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    // Negative values become 0; there is no upper limit here. Without a format the text value
    // follows the percentage: 40 with text value 7 shows as 40, while with a format the 7 is used.
    cell->Extra().progress = std::max(percent, 0);
    cell->Extra().progressTextValue = cell->Extra().progressFormat.IsEmpty() ? cell->Extra().progress : textValue;
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::DeleteProgress(int row, int column) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    RemoveKind(*cell);
    cell->Extra().progress = 0;
    cell->Extra().progressTextValue = 0;
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::SetCustomDraw(int row, int column, XListCustomDraw draw) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    // Adds to the flags instead of replacing them, so the cell keeps its kind.
    cell->flags |= XLC_CUSTOMDRAW;
    cell->Extra().customDraw = std::move(draw);
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::UpdateCustomDraw(int row, int column) {
    if (!Cell(row, column))
        return false;
    UpdateSubItem(row, column);
    return true;
}

bool CXListCtrl::RemoveCustomDraw(int row, int column) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->flags &= ~XLC_CUSTOMDRAW;
    cell->Extra().customDraw = nullptr;
    return true;
}

// ---- Tool tips ----

void CXListCtrl::EnableItemToolTipps() {
    // The flag also works before the window exists: PreSubclassWindow reads it and then turns the
    // tips on.
    m_bItemToolTips = true;
    if (IsWindow())
        EnableToolTips(TRUE);
}

bool CXListCtrl::SetItemToolTipText(int row, int column, const wchar_t* text) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->Extra().toolTip = text ? text : L"";
    return true;
}

CString CXListCtrl::GetItemToolTipText(int row, int column) const {
    const XLISTCTRLDATA* cell = Cell(row, column);
    return cell ? cell->ExtraOrDefault().toolTip : CString();
}

void CXListCtrl::DeleteAllToolTips() {
    // Touches only cells that have an extra block, so that clearing does not create one for each
    // cell.
    for (int row = 0; row < GetItemCount(); ++row)
        if (Row* record = RowOf(row))
            for (int c = 0; c < record->count; ++c)
                if (XLISTCTRLDATA& cell = record->cells[static_cast<size_t>(c)]; cell.extra)
                    cell.extra->toolTip.Empty();
}

INT_PTR CXListCtrl::OnToolHitTest(CPoint point, TTTOOLINFOW* info) const {
    int column = -1;
    const int row = GetPointItem(point, column);
    if (row < 0 || column < 0 || !info)
        return -1;
    info->hwnd = m_hWnd;
    // Each cell needs an id of its own so that the tip changes when the mouse moves to the next
    // cell. Row 2, column 3 gives 2 * 256 + 3 + 1 = 516; the added 1 keeps the id of the first
    // cell from being 0. Ids are distinct for up to 256 columns.
    info->uId = static_cast<UINT_PTR>(row * 256 + column + 1);
    GetClientRect(&info->rect);
    // Asks for the text only when the tip is about to show; the request arrives in OnToolTipText.
    info->lpszText = LPSTR_TEXTCALLBACK;
    return static_cast<INT_PTR>(info->uId);
}

BOOL CXListCtrl::OnToolTipTextRange(UINT id, NMHDR* header, LRESULT* result) {
    return OnToolTipText(id, header, result);
}

BOOL CXListCtrl::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    if (!m_bItemToolTips || !header)
        return FALSE;
    // The cell is looked up again from the cursor position instead of from the id. Cells without a
    // tip of their own, and points off the rows, show the default text.
    const CString* text = &m_strDefaultToolTip;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    int column = -1;
    const int row = GetPointItem(point, column);
    if (const XLISTCTRLDATA* cell = Cell(row, column); cell && !cell->ExtraOrDefault().toolTip.IsEmpty())
        text = &cell->ExtraOrDefault().toolTip;
    if (header->code == TTN_NEEDTEXTA) {
        auto* request = reinterpret_cast<NMTTDISPINFOA*>(header);
        const CStringA narrow(*text);
        // The request's buffer holds 80 characters, so a longer text is cut to 79 for this form.
        std::strncpy(request->szText, narrow.GetString(), 79);
        request->szText[79] = '\0';
        request->lpszText = request->szText;
    } else {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(header);
        // Long texts go by pointer (they stay in the cell), short ones into the request's buffer.
        if (text->GetLength() >= 79) {
            request->lpszText = const_cast<LPWSTR>(text->GetString());
        } else {
            std::wcsncpy(request->szText, text->GetString(), 79);
            request->szText[79] = L'\0';
            request->lpszText = request->szText;
        }
    }
    if (result)
        *result = 0;
    return TRUE;
}

// ---- Settings ----

bool CXListCtrl::SetEllipsis(bool on) {
    const bool previous = m_bUseEllipsis;
    m_bUseEllipsis = on;
    return previous;
}

unsigned CXListCtrl::SetExtendedStyleX(unsigned style) {
    const unsigned previous = m_dwExtendedStyleX;
    m_dwExtendedStyleX = style;
    return previous;
}

void CXListCtrl::SetEmptyListTextDefault() {
    CSwitchResourceDefault resources(FacettaInstance());
    CString text;
    // If the string cannot be loaded, the text set before stays.
    if (platform::LoadStringResource(FacettaInstance(), kEmptyListTextId, text))
        m_strEmptyList = text;
}

// ---- Notifications ----

void CXListCtrl::OnItemStateChange(int row, int column, UINT message) {
    // The callback runs at once, inside the change, while the message is posted and arrives later.
    // By then the row may have moved or gone, so a receiver should check the row and column it
    // gets.
    if (m_StateCallback)
        m_StateCallback(row, column);
    CWnd* target = GetParent() ? GetParent() : GetOwner();
    if (target)
        target->PostMessage(message, static_cast<WPARAM>(row), static_cast<LPARAM>(column));
}

BOOL CXListCtrl::OnClick(NMHDR*, LRESULT* result) {
    if (result)
        *result = 0;
    // FALSE lets the parent receive the click as well.
    return FALSE;
}

BOOL CXListCtrl::OnColumnClick(NMHDR* header, LRESULT* result) {
    if (header)
        OnHeaderColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    if (result)
        *result = 0;
    return FALSE;
}

void CXListCtrl::OnHeaderColumnClick(int column) {
    if (!m_bHeaderAutoCheckbox)
        return;
    const int header = GetHeaderCheckedState(column);
    int target;
    // An empty or mixed box checks the whole column and a checked one clears it; the other header
    // states do nothing.
    if (header == 1 || header == 3)
        target = 1;
    else if (header == 2)
        target = 0;
    else
        return;
    // The header is painted before the loop, so that the user sees the click take effect even if
    // many rows follow.
    SetHeaderCheckedState(column, target == 1 ? 2 : 1);
    m_HeaderCtrl.Invalidate();
    m_HeaderCtrl.UpdateWindow();
    for (int row = 0; row < GetItemCount(); ++row) {
        XLISTCTRLDATA* cell = Cell(row, column);
        // Cells without a box and cells already in the target state are passed over, so only real
        // changes are marked and reported. With target 1, cells 0, 1 and -1 cause one message, for
        // the first.
        if (!cell || cell->checkState == -1 || cell->checkState == target)
            continue;
        cell->checkState = target;
        cell->flags |= XLC_MODIFIED;
        m_bListModified = true;
        UpdateSubItem(row, column);
        OnItemStateChange(row, column, WM_XLISTCTRL_CHECKBOX_CLICKED);
    }
}

// ---- Sorting ----

int CALLBACK CXListCtrl::DefaultCompare(LPARAM first, LPARAM second, LPARAM list) {
    // SortItemsEx passes row indexes, not lParams, which is why the cells can be looked up through
    // Cell. Column and direction come from the members that SortByColumn sets beforehand.
    const auto* self = reinterpret_cast<const CXListCtrl*>(list);
    const int column = self->m_nSortColumn;
    const int direction = self->m_bSortAscending ? 1 : -1;
    const XLISTCTRLDATA* a = self->Cell(static_cast<int>(first), column);
    const XLISTCTRLDATA* b = self->Cell(static_cast<int>(second), column);
    if (!a || !b)
        return 0;
    // The marks for last and first are tested before the direction is applied, so a totals row
    // marked as last stays at the bottom in descending order too. Two rows with the same mark
    // count as equal.
    const bool aLast = a->flags & XLC_SORT_LAST, bLast = b->flags & XLC_SORT_LAST;
    if (aLast || bLast)
        return aLast && bLast ? 0 : aLast ? 1 : -1;
    const bool aFirst = a->flags & XLC_SORT_FIRST, bFirst = b->flags & XLC_SORT_FIRST;
    if (aFirst || bFirst)
        return aFirst && bFirst ? 0 : aFirst ? -1 : 1;
    const auto sign = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    // The first cell alone decides which values are compared, so a column to be sorted should hold
    // one kind of value throughout. A progress bar goes by its progress, whatever its value type.
    if (a->valueType != XLC_VALUE_NONE || (a->flags & XLC_PROGRESS)) {
        int result = 0;
        if (a->flags & XLC_PROGRESS)
            result = sign(a->ExtraOrDefault().progress, b->ExtraOrDefault().progress);
        else if (a->valueType == XLC_VALUE_INT)
            result = sign(a->intValue, b->intValue);
        else if (a->valueType == XLC_VALUE_FLOAT)
            result = sign(a->floatValue, b->floatValue);
        else if (a->valueType == XLC_VALUE_TIME)
            result = sign(a->ExtraOrDefault().timeValue.GetTime(), b->ExtraOrDefault().timeValue.GetTime());
        return result * direction;
    }
    const CString textA = self->CellText(static_cast<int>(first), column, a);
    const CString textB = self->CellText(static_cast<int>(second), column, b);
    // Compares character codes, not language rules: "Z" comes before "a" and "10" before "9".
    // Numbers sort properly only if they were set as numbers.
    const int compared = std::wcscmp(textA.GetString(), textB.GetString());
    return compared < 0 ? -direction : compared > 0 ? direction : 0;
}

void CXListCtrl::SortByColumn(int column, bool ascending, bool showMark, PFNLVCOMPARE compare) {
    // A negative column sorts nothing and is the way to take the marks off the header.
    if (column < 0 && showMark)
        SetHeaderRemoveAllMarks();
    if (column < 0 || column >= GetColumnCount())
        return;
    // Must be set before the sort starts, because DefaultCompare reads them. A compare function of
    // the caller gets the same row indexes and this list as its third argument.
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    SortItemsEx(compare ? compare : &CXListCtrl::DefaultCompare, reinterpret_cast<DWORD_PTR>(this));
    if (showMark) {
        // Only one column may show an arrow. This also removes header check boxes from the other
        // columns.
        SetHeaderRemoveAllMarks();
        SetHeaderCheckedState(column, ascending ? 5 : 6);
        m_HeaderCtrl.Invalidate();
    }
}

// ---- Clipboard ----

CString CXListCtrl::ExportText(bool withHeader, int firstRow, int lastRow, int firstColumn, int lastColumn) const {
    const int rows = GetItemCount();
    const int columns = GetColumnCount();
    // A start outside the table gives an empty text, while an end outside it means up to the last
    // row or column. With 10 rows, a start at 7 and an end of -1 export rows 7 to 9; an end of 3
    // is raised to 7 and exports one row.
    if (firstRow < 0 || firstRow >= rows || firstColumn < 0 || firstColumn >= columns)
        return CString();
    if (lastRow < 0 || lastRow >= rows)
        lastRow = rows - 1;
    if (lastColumn < 0 || lastColumn >= columns)
        lastColumn = columns - 1;
    lastRow = std::max(lastRow, firstRow);
    lastColumn = std::max(lastColumn, firstColumn);
    const auto limited = [](CString text, int limit) { return text.GetLength() > limit ? text.Left(limit) : text; };

    CString all;
    if (withHeader && CListCtrl::GetHeaderCtrl()) {
        CString line;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            wchar_t heading[kCellTextLimit + 1] = {};
            HDITEM item{};
            item.mask = HDI_TEXT;
            item.pszText = heading;
            item.cchTextMax = kCellTextLimit;
            CListCtrl::GetHeaderCtrl()->GetItem(c, &item);
            if (c > firstColumn)
                line += L"\t";
            line += limited(heading, kCellTextLimit);
        }
        // The limit applies to the line without its line break, so even a cut line ends properly.
        all += limited(line, kLineLimit) + L"\r\n";
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!RowOf(row))
            continue;
        CString line;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const XLISTCTRLDATA* cell = Cell(row, c);
            CString text;
            // Exports the stored value rather than the text shown: a float displayed as " 3.14"
            // leaves as 3.14159.
            if (cell && cell->valueType == XLC_VALUE_INT)
                text = FormatNumber(L"%d", cell->intValue, true);
            else if (cell && cell->valueType == XLC_VALUE_FLOAT)
                text = FormatNumber(L"%g", cell->floatValue, false);
            else if (cell && cell->valueType == XLC_VALUE_TIME)
                text = DateTimeFormat_Imp::UserDefaultFormat(cell->ExtraOrDefault().timeValue,
                                                             DateTimeFormat_Imp::dtf_date_time_sec);
            else
                text = CellText(row, c, cell);
            if (c > firstColumn)
                line += L"\t";
            line += limited(text, kCellTextLimit);
        }
        all += limited(line, kLineLimit) + L"\r\n";
    }
    return all;
}

bool CXListCtrl::ExportToClipboard(bool withHeader, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    // A start outside the table exports nothing: the clipboard keeps what it holds.
    if (firstRow < 0 || firstRow >= GetItemCount() || firstColumn < 0 || firstColumn >= GetColumnCount())
        return false;
    return Clipboard::StringToClipboard(ExportText(withHeader, firstRow, lastRow, firstColumn, lastColumn));
}

// ---- Mouse and keys ----

void CXListCtrl::ToggleCheck(int row, int column, XLISTCTRLDATA& cell) {
    // Called for states 0 and 1 only. The new state and the modified marks are in place before the
    // callback runs, and the header follows last, from the final states.
    cell.checkState = cell.checkState == 0 ? 1 : 0;
    cell.flags |= XLC_MODIFIED;
    m_bListModified = true;
    UpdateSubItem(row, column);
    OnItemStateChange(row, column, WM_XLISTCTRL_CHECKBOX_CLICKED);
    HeaderAggregate(column);
}

void CXListCtrl::ClickRadio(int row, int column) {
    // The button chosen before is switched off and reported first, so a click gives two
    // notifications: the old row with state 4, then the new one with state 3.
    const int active = GetActiveRadioItem(column);
    if (active >= 0) {
        XLISTCTRLDATA* previous = Cell(active, column);
        previous->checkState = 4;
        previous->flags |= XLC_MODIFIED;
        UpdateSubItem(active, column);
        OnItemStateChange(active, column, WM_XLISTCTRL_CHECKBOX_CLICKED);
    }
    XLISTCTRLDATA* cell = Cell(row, column);
    cell->checkState = 3;
    cell->flags |= XLC_MODIFIED;
    m_bListModified = true;
    UpdateSubItem(row, column);
    OnItemStateChange(row, column, WM_XLISTCTRL_CHECKBOX_CLICKED);
}

void CXListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    if (GetDisplayStyle() != LVS_REPORT) {
        Default();
        return;
    }
    int column = -1;
    const int row = GetPointItem(point, column);
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell) {
        // A click beside the cells closes an open combo, after a short delay so that this message
        // is finished first.
        if (m_pCombo)
            SetTimer(kTimerComboCancel, 50, nullptr);
        CListCtrl::OnLButtonDown(flags, point);
        return;
    }
    if (m_ClickCallback)
        m_ClickCallback(row, column);
    // The kinds are tested in a fixed order, and the first that fits handles the click. For combos
    // and edits the default handling runs before the editor opens; run afterwards, it would move
    // the focus to the list and close the edit at once.
    if (cell->flags & XLC_COMBO) {
        CListCtrl::OnLButtonDown(flags, point);
        StartCombo(row, column);
        return;
    }
    if (cell->flags & XLC_EDIT) {
        CListCtrl::OnLButtonDown(flags, point);
        StartEdit(row, column);
        return;
    }
    if (cell->flags & XLC_HYPERLINK) {
        CListCtrl::OnLButtonDown(flags, point);
        OnItemStateChange(row, column, WM_XLISTCTRL_LINK_CLICKED);
        return;
    }
    // A radio button that is already chosen (3) and a box in state 2 do not react to a click.
    if (cell->checkState == 0 || cell->checkState == 1)
        ToggleCheck(row, column, *cell);
    else if (cell->checkState == 4)
        ClickRadio(row, column);
    CListCtrl::OnLButtonDown(flags, point);
}

void CXListCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    if (GetDisplayStyle() == LVS_REPORT) {
        int column = -1;
        const int row = GetPointItem(point, column);
        if (Cell(row, column)) {
            if (m_DblClickCallback)
                m_DblClickCallback(row, column);
            CWnd* target = GetParent() ? GetParent() : GetOwner();
            if (target)
                target->PostMessage(WM_XLISTCTRL_ITEM_DBLCLICKED, static_cast<WPARAM>(row),
                                    static_cast<LPARAM>(column));
        } else if (m_pCombo) {
            SetTimer(kTimerComboCancel, 50, nullptr);
        }
    }
    CListCtrl::OnLButtonDblClk(flags, point);
}

void CXListCtrl::OnRButtonDown(UINT flags, CPoint point) {
    if (GetDisplayStyle() != LVS_REPORT) {
        Default();
        return;
    }
    int column = -1;
    // Right clicks on the empty area are swallowed, so they do not change the selection.
    if (GetPointItem(point, column) >= 0)
        CListCtrl::OnRButtonDown(flags, point);
}

void CXListCtrl::OnNcLButtonDown(UINT hitTest, CPoint point) {
    // A press on a scroll bar does not take the focus from the edit, so the text is saved here
    // before the list scrolls away beneath it.
    if (m_pEdit)
        CommitEdit();
    CListCtrl::OnNcLButtonDown(hitTest, point);
}

void CXListCtrl::SelectEnabledRow(int step) {
    const int count = GetItemCount();
    if (count <= 0)
        return;
    int start = GetNextItem(-1, LVNI_FOCUSED);
    if (start < 0)
        start = GetNextItem(-1, LVNI_SELECTED);
    if (start < 0)
        start = 0;
    // The default handling moved the focus; a disabled row is passed over in the key's direction.
    int row = start;
    do {
        if (GetEnabled(row)) {
            SetCurSel(row, true);
            return;
        }
        // Wraps round at both ends: with 5 rows, row 0 and step -1 lead to (0 - 1 + 5) % 5 = 4. If
        // no row is enabled, the loop ends back at the start and the selection stays as the list
        // left it.
        row = (row + step + count) % count;
    } while (row != start);
}

void CXListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    const bool single = (GetStyle() & LVS_SINGLESEL) != 0;
    const bool walking = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    CListCtrl::OnKeyDown(key, repeat, flags);
    // The walk starts where the default handling put the focus, once it has run.
    if (single && walking && GetDisplayStyle() == LVS_REPORT)
        PostMessage(kWalkToEnabledRow, key == VK_DOWN || key == VK_NEXT ? 1 : static_cast<WPARAM>(-1), 0);
}

void CXListCtrl::OnTimer(UINT_PTR id) {
    switch (id) {
    case kTimerUnlock:
        KillTimer(id);
        // Ends the painting stop that StartCombo began.
        SetRedraw(TRUE);
        return;
    case kTimerComboCancel:
        KillTimer(id);
        CancelCombo();
        return;
    case kTimerComboComplete:
        KillTimer(id);
        FinishCombo();
        return;
    case kTimerComboText:
        KillTimer(id);
        // Copies the entry currently highlighted into the cell while the combo stays open; id and
        // modified mark change only in FinishCombo.
        if (XLISTCTRLDATA* cell = Cell(m_nComboItem, m_nComboSubItem); m_pCombo && cell) {
            CString text;
            m_pCombo->GetLBText(m_pCombo->GetCurSel(), text);
            PutText(m_nComboItem, m_nComboSubItem, *cell, text);
        }
        return;
    default: CListCtrl::OnTimer(id);
    }
}

LRESULT CXListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWalkToEnabledRow) {
        SelectEnabledRow(static_cast<int>(wParam));
        return 0;
    }
    // WM_NULL is 0 and must not be taken for one of the ids below should that still be 0.
    if (message != 0) {
        if (message == WM_XCOMBOLIST_VK_ESCAPE)
            return OnComboEscape(wParam, lParam);
        if (message == WM_XCOMBOLIST_COMPLETE)
            return OnComboComplete(wParam, lParam);
        if (message == WM_XEDIT_KILL_FOCUS)
            return OnEditKillFocus(wParam, lParam);
        if (message == WM_XEDIT_VK_ESCAPE)
            return OnEditEscape(wParam, lParam);
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

// ---- In-place edit ----

void CXListCtrl::StartEdit(int row, int column) {
    XLISTCTRLDATA* cell = Cell(row, column);
    // The edit is 4 pixels narrower than its column, so a narrower column would leave it no width.
    if (!cell || CListCtrl::GetColumnWidth(column) <= 4 || !(cell->flags & XLC_ENABLED))
        return;
    if (!(GetExtendedStyle() & LVS_EX_FULLROWSELECT)) {
        TRACE(L"XListCtrl: edit boxes require LVS_EX_FULLROWSELECT style\n");
        ASSERT(false);
        return;
    }
    if (!EnsureVisible(row, TRUE))
        return;
    CRect item;
    GetItemRect(row, &item, LVIR_BOUNDS);
    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += CListCtrl::GetColumnWidth(c);
    CRect client;
    GetClientRect(&client);
    // If the cell starts outside the visible width, the list is scrolled to it. The item's
    // rectangle moves with that and has to be read again.
    if (item.left + offset < client.left || item.left + offset > client.right) {
        Scroll(CSize(item.left + offset, 0));
        GetItemRect(row, &item, LVIR_BOUNDS);
    }
    // For a column starting at 100 and 80 wide, with the row at 0, the edit runs from 102 to 178,
    // or to the edge of the window if that comes first.
    CRect rect(item.left + offset + 2, item.top, 0, item.bottom + 1);
    rect.right = std::min(rect.left + CListCtrl::GetColumnWidth(column) - 4, static_cast<int>(client.right));
    LVCOLUMN format{};
    format.mask = LVCF_FMT;
    CListCtrl::GetColumn(column, &format);
    const int justify = format.fmt & LVCFMT_JUSTIFYMASK;
    const DWORD align = justify == LVCFMT_RIGHT ? ES_RIGHT : justify == LVCFMT_CENTER ? ES_CENTER : ES_LEFT;

    // Kept for two purposes: CommitEdit compares against it to detect a change, and CancelEdit
    // puts it back.
    m_strInitialString = CellText(row, column, cell);
    if (m_pEdit) {
        m_pEdit->DestroyWindow();
        m_pEdit.reset();
    }
    m_pEdit = std::make_unique<XListCtrl::CXEdit>(this, m_strInitialString);
    m_nEditItem = row;
    m_nEditSubItem = column;
    if (!m_pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | align, rect, this, kEditId))
        m_pEdit.reset();
}

void CXListCtrl::CommitEdit() {
    if (!m_pEdit)
        return;
    CString text;
    m_pEdit->GetWindowText(text);
    // Destroying the window takes its focus away, which can bring WM_XEDIT_KILL_FOCUS and with it
    // a second call of this method. As m_pEdit is already empty by then, that call returns at
    // once. The text has to be read before this point.
    std::unique_ptr<XListCtrl::CXEdit> edit = std::move(m_pEdit);
    edit->DestroyWindow();
    edit.reset();
    const int row = m_nEditItem, column = m_nEditSubItem;
    XLISTCTRLDATA* cell = Cell(row, column);
    // The row may have been deleted while the edit was open; the text is then dropped.
    if (!cell)
        return;
    PutText(row, column, *cell, text);
    cell->valueType = XLC_VALUE_NONE;
    // An unchanged text causes neither a modified mark nor a message.
    if (text == m_strInitialString)
        return;
    cell->flags |= XLC_MODIFIED;
    m_bListModified = true;
    UpdateSubItem(row, column);
    OnItemStateChange(row, column, WM_XLISTCTRL_EDIT_END);
}

void CXListCtrl::CancelEdit() {
    if (!m_pEdit)
        return;
    // Emptied before the window goes, for the same reason as in CommitEdit: the loss of focus
    // would otherwise save the text that is to be thrown away.
    std::unique_ptr<XListCtrl::CXEdit> edit = std::move(m_pEdit);
    edit->DestroyWindow();
    edit.reset();
    if (XLISTCTRLDATA* cell = Cell(m_nEditItem, m_nEditSubItem)) {
        PutText(m_nEditItem, m_nEditSubItem, *cell, m_strInitialString);
        UpdateSubItem(m_nEditItem, m_nEditSubItem);
    }
}

LRESULT CXListCtrl::OnEditKillFocus(WPARAM, LPARAM) {
    CommitEdit();
    return 0;
}

LRESULT CXListCtrl::OnEditEscape(WPARAM, LPARAM) {
    CancelEdit();
    return 0;
}

// ---- In-place combo ----

void CXListCtrl::StartCombo(int row, int column) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell || !(cell->flags & XLC_ENABLED) || !(cell->flags & XLC_COMBO) || !cell->ExtraOrDefault().comboItems ||
        cell->ExtraOrDefault().comboItems->empty())
        return;
    CRect rect;
    GetSubItemRect(row, column, LVIR_BOUNDS, rect);
    rect.top -= 1;
    if (rect.Width() <= 19)
        return;
    m_pCombo.reset();
    // The combo is placed in screen coordinates, unlike the edit, which is placed in those of the
    // list.
    ClientToScreen(&rect);
    rect.left += 1;
    m_rectComboList = rect;
    auto combo = std::make_unique<XListCtrl::CXCombo>(this);
    const DWORD style = 0x90000003 | (cell->ExtraOrDefault().comboSorted ? 0x100u : 0u);
    if (!combo->CreateEx(WS_EX_CONTROLPARENT, L"SuperComboBox", L"", style, rect, this, 0))
        return;
    // Handed over only once the window exists, so a failed creation leaves m_pCombo empty and the
    // other methods see no open combo.
    m_pCombo = std::move(combo);
    m_nComboItem = row;
    m_nComboSubItem = column;
    // Stops the list from painting while the combo is being filled and shown; the unlock timer
    // turns painting on again after 50 milliseconds.
    SetRedraw(FALSE);
    for (const auto& [id, text] : *cell->ExtraOrDefault().comboItems) {
        if (text.IsEmpty())
            continue;
        // The id travels as item data because positions do not match the map: entries with empty
        // text are left out, and a sorted combo has an order of its own.
        const int index = m_pCombo->AddString(text);
        m_pCombo->SetItemData(index, id);
    }
    m_pCombo->SetMaxVisibleRows(cell->ExtraOrDefault().comboListHeight);
    const auto current = cell->ExtraOrDefault().comboItems->find(cell->ExtraOrDefault().comboCurrentId);
    // The current entry is looked up by its text; if it is not there, the first one is selected.
    const int selected =
        current != cell->ExtraOrDefault().comboItems->end() ? m_pCombo->FindStringExact(-1, current->second) : -1;
    m_pCombo->SetCurSel(selected >= 0 ? selected : 0);
    m_pCombo->GetLBText(m_pCombo->GetCurSel(), m_strInitialString);
    SetTimer(kTimerUnlock, 50, nullptr);
    m_pCombo->Invalidate();
    m_pCombo->UpdateWindow();
    m_pCombo->BringWindowToTop();
}

void CXListCtrl::FinishCombo() {
    if (!m_pCombo)
        return;
    CString text;
    m_pCombo->GetLBText(m_pCombo->GetCurSel(), text);
    const int index = m_pCombo->FindStringExact(-1, text);
    XLISTCTRLDATA* cell = Cell(m_nComboItem, m_nComboSubItem);
    if (index >= 0 && cell) {
        PutText(m_nComboItem, m_nComboSubItem, *cell, text);
        const int id = m_pCombo->GetItemData(index);
        // Only a different id counts as a change. Choosing the same entry again rewrites the text
        // but sets no mark and sends no message.
        if (id != cell->ExtraOrDefault().comboCurrentId) {
            m_bListModified = true;
            cell->Extra().comboCurrentId = id;
            cell->flags |= XLC_MODIFIED;
            OnItemStateChange(m_nComboItem, m_nComboSubItem, WM_XLISTCTRL_COMBO_SELECTION);
        }
        UpdateSubItem(m_nComboItem, m_nComboSubItem);
    }
    m_pCombo->DestroyWindow();
    m_pCombo.reset();
}

void CXListCtrl::CancelCombo() {
    if (!m_pCombo)
        return;
    // Closes without taking the selection over; the cell keeps its id and is repainted where the
    // combo stood.
    UpdateSubItem(m_nComboItem, m_nComboSubItem);
    m_pCombo->DestroyWindow();
    m_pCombo.reset();
}

LRESULT CXListCtrl::OnComboEscape(WPARAM, LPARAM) {
    // Only starts a timer, so that the combo is not destroyed while its own message is still being
    // handled. OnComboComplete waits for the same reason.
    SetTimer(kTimerComboCancel, 50, nullptr);
    return 0;
}

LRESULT CXListCtrl::OnComboComplete(WPARAM, LPARAM) {
    SetTimer(kTimerComboComplete, 50, nullptr);
    return 0;
}
