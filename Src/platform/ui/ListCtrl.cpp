// CListCtrl: the list view's control messages, run on its peer on the Qt thread.

#include "platform/ui/ListCtrl.h"
#include "platform/ui/FlatScrollBar.h"
#include "platform/ui/internal/ListPeer.h"

using platform::ui::ListPeer;
using platform::ui::OnList;
using platform::ui::OnListRows;

// Carries list-view calls over to the ListPeer found through the window handle, where the rows,
// columns, colours and Qt view live, so the wrapper object keeps no list state. A call hands
// OnList or OnListRows a failure value and a lambda: the value's type is the result's type, and -1
// stands for no index. Callbacks that use the view or the model directly go through OnList, while
// inserting rows and reading or writing their fields mostly go through OnListRows. The convenience
// overloads fill an LVITEM or LVCOLUMN and end in the struct overload. Checks, selection positions
// and data are layered on item state and LVIF_PARAM.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // A plain Create is CreateEx with no extended window styles.
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // WS_CHILD is added here, so callers need not pass it. The window class name is what makes
    // this window a list view.
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Replaces the whole extended style and returns the former one. There is no mask, so to add a bit
// a caller passes GetExtendedStyle() | bit; passing LVS_EX_GRIDLINES alone clears full-row select
// and the rest.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    const DWORD previous = OnList(m_hWnd, DWORD{0}, [&](ListPeer& peer) {
        const DWORD previous = peer.m_exStyle;
        peer.m_exStyle = dwNewStyle;
        // The style is stored even when the peer has no view; just the visible effects below
        // depend on one.
        if (peer.m_view) {
            peer.m_view->header()->setSectionsMovable(dwNewStyle & LVS_EX_HEADERDRAGDROP);
            // Grid lines are drawn as item borders by a style sheet. An empty sheet takes them
            // away again when the bit is cleared.
            peer.m_view->setStyleSheet(
                (dwNewStyle & LVS_EX_GRIDLINES)
                    ? QStringLiteral(
                          "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }")
                    : QString());
            // Tells the view to lay its items out again, since the border changes how they are
            // drawn.
            peer.m_model->layoutChanged();
        }
        return previous;
    });
    // The flat scroll bars follow their style.
    if ((dwNewStyle ^ previous) & LVS_EX_FLATSB) {
        // Reached when the bit differs between old and new style, so setting the same style twice
        // does not initialize the flat bars twice. It runs after the peer callback has returned.
        if (dwNewStyle & LVS_EX_FLATSB)
            InitializeFlatSB(m_hWnd);
        else
            UninitializeFlatSB(m_hWnd);
    }
    return previous;
}

DWORD CListCtrl::GetExtendedStyle() const {
    return OnList(m_hWnd, DWORD{0}, [](ListPeer& peer) { return peer.m_exStyle; });
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    if (!pColumn)
        return -1;
    // The struct is passed on by reference, so the null test above has to come first.
    return OnList(m_hWnd, -1, [&](ListPeer& peer) { return peer.InsertColumn(nCol, *pColumn); });
}

// Builds an LVCOLUMN from loose arguments. A width or sub-item of -1 means not given: its mask bit
// stays clear and the zero in the field is not offered as a value.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    // The cast is needed because the struct's text pointer is also the output buffer of GetColumn
    // and therefore not const.
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.DeleteColumn(nCol) ? TRUE : FALSE; });
}

// The caller's mask chooses which fields are filled; the others keep what they held. An index
// outside 0 to column count - 1 gives FALSE with nothing written.
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    if (!pColumn)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (nCol < 0 || nCol >= static_cast<int>(peer.m_columns.size()))
            return FALSE;
        const platform::ui::Column& column = peer.m_columns[static_cast<size_t>(nCol)];
        if (pColumn->mask & LVCF_FMT)
            pColumn->fmt = column.fmt;
        // The width is asked of the peer rather than taken from the column record, unlike the
        // format, sub-item and text.
        if (pColumn->mask & LVCF_WIDTH)
            pColumn->cx = peer.ColumnWidth(nCol);
        if (pColumn->mask & LVCF_SUBITEM)
            pColumn->iSubItem = column.subItem;
        // The order is the column's position on screen, which differs from nCol once headers have
        // been dragged. Without a view the two are taken as equal.
        if (pColumn->mask & LVCF_ORDER)
            pColumn->iOrder = peer.m_view ? peer.m_view->header()->visualIndex(nCol) : nCol;
        // Text needs a buffer and a positive size besides its mask bit. If either is missing the
        // text is skipped and the call still returns TRUE.
        if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
            const std::wstring text = column.text.toStdWString();
            platform::ui::CopyTruncated(text, pColumn->pszText, static_cast<size_t>(pColumn->cchTextMax));
        }
        return TRUE;
    });
}

// Writes the masked fields into the column record and leaves the others alone, so a heading can
// change without touching width or alignment.
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    if (!pColumn)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (nCol < 0 || nCol >= static_cast<int>(peer.m_columns.size()))
            return FALSE;
        platform::ui::Column& column = peer.m_columns[static_cast<size_t>(nCol)];
        if (pColumn->mask & LVCF_TEXT)
            column.text = platform::ui::ToQString(pColumn->pszText);
        if (pColumn->mask & LVCF_FMT)
            column.fmt = pColumn->fmt;
        if (pColumn->mask & LVCF_SUBITEM)
            column.subItem = pColumn->iSubItem;
        // The width goes through the peer's setter, the same path as SetColumnWidth, and not into
        // the record directly.
        if (pColumn->mask & LVCF_WIDTH)
            peer.SetColumnWidth(nCol, pColumn->cx);
        // The records were changed behind the model's back, so the header must be told before it
        // shows the new heading.
        emit peer.m_model->headerDataChanged(Qt::Horizontal, nCol, nCol);
        return TRUE;
    });
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return OnList(m_hWnd, 0, [&](ListPeer& peer) { return peer.ColumnWidth(nCol); });
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.SetColumnWidth(nCol, cx) ? TRUE : FALSE; });
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        // A negative count, the default, asks for all columns; the array must then have room for
        // as many ints as there are columns. A larger count is cut to the column count by the
        // loop.
        const int count = iCount < 0 ? static_cast<int>(peer.m_columns.size()) : iCount;
        // Slot n receives the column shown at position n from the left. With columns 0, 1, 2 and
        // the last dragged to the front, the array becomes 2, 0, 1.
        for (int visual = 0; visual < count && visual < static_cast<int>(peer.m_columns.size()); ++visual)
            piArray[visual] = peer.m_view->header()->logicalIndex(visual);
        return TRUE;
    });
}

BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        QHeaderView* header = peer.m_view->header();
        // Fills positions from left to right. The current position is looked up anew at each step
        // because the previous move may have shifted it. For the order 2, 0, 1 column 2 moves from
        // position 2 to 0, which pushes 0 and 1 right, and the later steps find them in place. The
        // entries should be distinct column indexes, or a later move disturbs a position already
        // filled.
        for (int visual = 0; visual < iCount && visual < header->count(); ++visual)
            header->moveSection(header->visualIndex(piArray[visual]), visual);
        return TRUE;
    });
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    const HWND header = OnList(m_hWnd, HWND{nullptr}, [](ListPeer& peer) { return peer.HeaderWindow(); });
    // The handle is turned into a wrapper after the peer callback. The result is null when there
    // is no header window or when its wrapper is not a CHeaderCtrl.
    return header ? dynamic_cast<CHeaderCtrl*>(CWnd::FromHandle(header)) : nullptr;
}

CEdit* CListCtrl::EditLabel(int nItem) {
    return OnList(m_hWnd, static_cast<CEdit*>(nullptr), [&](ListPeer& peer) { return peer.EditLabel(nItem); });
}

CEdit* CListCtrl::GetEditControl() const {
    // Null while no label is being edited.
    return OnList(m_hWnd, static_cast<CEdit*>(nullptr), [](ListPeer& peer) { return peer.m_edit; });
}

BOOL CListCtrl::CancelEditLabel() {
    return OnList(m_hWnd, FALSE, [](ListPeer& peer) {
        // Ends the edit as not accepted. With no edit in progress there is nothing to do and the
        // result is still TRUE.
        if (peer.m_edit)
            platform::ui::EndLabelEdit(peer.m_edit, false);
        return TRUE;
    });
}

// Draws nothing by default; a derived class overrides it for owner-drawn lists.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// Takes WM_DRAWITEM reflected from the parent and hands its struct to the virtual DrawItem.
// Returning TRUE marks the message as handled even when DrawItem is not overridden; other messages
// go to the base class.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    if (!pItem)
        return -1;
    return OnListRows(m_hWnd, -1, [&](ListPeer& peer) { return peer.Insert(*pItem); });
}

// The mask names the text alone, so the zeros that follow are placeholders and not an image or
// data value.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The other two loose-argument overloads end here. Fields are filled in regardless of the mask,
// which decides what counts.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.Delete(nItem) ? TRUE : FALSE; });
}

BOOL CListCtrl::DeleteAllItems() {
    return OnListRows(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.DeleteAll() ? TRUE : FALSE; });
}

int CListCtrl::GetItemCount() const {
    return OnListRows(m_hWnd, 0, [](ListPeer& peer) { return static_cast<int>(peer.m_rows.size()); });
}

BOOL CListCtrl::SetItemCount(int nItems) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        // For an owner-data list this sets the number of rows.
        if (peer.OwnerData())
            return peer.SetCount(nItems) ? TRUE : FALSE;
        // For an ordinary list the count is just a hint: memory is reserved and GetItemCount stays
        // the same. The clamp matters because -1 cast to size_t would be an enormous request.
        peer.m_rows.reserve(static_cast<size_t>(std::max(nItems, 0)));
        return TRUE;
    });
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    if (!pItem)
        return FALSE;
    // The struct works both ways: its item number and mask say what to read, and the peer fills in
    // the answer.
    return OnListRows(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.GetItem(*pItem) ? TRUE : FALSE; });
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    if (!pItem)
        return FALSE;
    return OnListRows(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.SetItem(*pItem) ? TRUE : FALSE; });
}

// Applies the fields named in nMask to one item or sub-item. SetItemText and SetItemData are this
// call with a single mask bit, which is why they can pass zeros for the rest.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    return SetItem(nItem, nSubItem, LVIF_TEXT, lpszText, 0, 0, 0, 0);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    return OnListRows(m_hWnd, CString(), [&](ListPeer& peer) {
        // A row index out of range gives an empty string, the same as an item without text.
        if (!peer.Valid(nItem))
            return CString();
        return platform::ui::FromQString(peer.ItemText(nItem, nSubItem));
    });
}

// Copies at most nLen - 1 characters and terminates the buffer. "Report" with nLen 4 leaves "Rep"
// and returns 3; the terminator is not counted. With nLen 1 the buffer becomes an empty string.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    const CString text = GetItemText(nItem, nSubItem);
    if (!lpszText || nLen <= 0)
        return 0;
    const int copied = std::min(text.GetLength(), nLen - 1);
    std::copy_n(text.GetString(), copied, lpszText);
    lpszText[copied] = L'\0';
    return copied;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    // Data belongs to the row and not to a cell, so it is written through sub-item 0.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    return OnListRows(m_hWnd, DWORD_PTR{0}, [&](ListPeer& peer) {
        // Zero is returned for an invalid row as well as for a row whose data is zero.
        return peer.Valid(nItem) ? static_cast<DWORD_PTR>(peer.m_rows[static_cast<size_t>(nItem)].param) : DWORD_PTR{0};
    });
}

// Changes the bits in nMask and takes their new values from nState. To deselect a row, pass state
// 0 with mask LVIS_SELECTED.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.SetState(nItem, nState, nMask) ? TRUE : FALSE; });
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
    return pItem ? SetItemState(nItem, pItem->state, pItem->stateMask) : FALSE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return OnListRows(m_hWnd, UINT{0}, [&](ListPeer& peer) {
        // Bits outside nMask are removed, so the result can be tested directly. An invalid row
        // reads as no state.
        return peer.Valid(nItem) ? peer.m_rows[static_cast<size_t>(nItem)].state & nMask : 0u;
    });
}

BOOL CListCtrl::GetCheck(int nItem) const {
    // The check mark is a state image number kept in bits 12 to 15: 1 is unchecked, 2 is checked.
    // State 0x2000 gives 2 - 1 = 1, hence TRUE, and 0x1000 gives 0, hence FALSE. The test presumes
    // that one of the two images is set.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) != 0 ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    // Image 2 becomes 0x2000 and image 1 becomes 0x1000. The mask confines the change to the state
    // image, so selection and focus are kept.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// Finds the nearest row after nItem, or before it with LVNI_ABOVE, that has all the wanted states.
// The start row itself is left out, so passing back the last result continues the walk: with rows
// 1 and 4 selected, -1 gives 1, 1 gives 4 and 4 gives -1.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return OnListRows(m_hWnd, -1, [&](ListPeer& peer) {
        const int count = static_cast<int>(peer.m_rows.size());
        // The selected and focused flags have the same values as their LVIS_ states and are
        // compared with them directly. With neither given, wanted is 0 and the next row matches
        // whatever its state.
        const UINT wanted = static_cast<UINT>(nFlags) & (LVNI_SELECTED | LVNI_FOCUSED);
        const int step = (nFlags & LVNI_ABOVE) ? -1 : 1;
        // A negative nItem starts at the first row, or at the last one when going up.
        for (int i = nItem < 0 ? (step > 0 ? 0 : count - 1) : nItem + step; i >= 0 && i < count; i += step)
            if ((peer.m_rows[static_cast<size_t>(i)].state & wanted) == wanted)
                return i;
        return -1;
    });
}

// Positions are item index + 1, so that null ends the iteration.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<intptr_t>(first + 1));
}

// Returns the row held in pos and moves pos to the next selected one. With rows 1 and 4 selected
// pos runs 2, 5, null. Call it while pos is not null, since null decodes to -1 and the search
// would begin again at the top. The next index is fixed before the current row is handed out, so
// inserting or deleting rows inside the loop can leave pos pointing at another row.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    const int item = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<intptr_t>(next + 1));
    return item;
}

UINT CListCtrl::GetSelectedCount() const {
    return OnList(m_hWnd, UINT{0}, [](ListPeer& peer) {
        // Counted afresh by walking the rows, so the cost grows with the list; keep it out of
        // tight loops.
        return static_cast<UINT>(
            std::count_if(peer.m_rows.begin(), peer.m_rows.end(),
                          [](const platform::ui::Row& row) { return (row.state & LVIS_SELECTED) != 0; }));
    });
}

int CListCtrl::GetSelectionMark() const {
    return OnList(m_hWnd, -1, [](ListPeer& peer) { return peer.m_selectionMark; });
}

int CListCtrl::SetSelectionMark(int iIndex) {
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        const int previous = peer.m_selectionMark;
        // The mark is merely stored: neither the index is checked nor the selection changed.
        peer.m_selectionMark = iIndex;
        return previous;
    });
}

// Searches from the row after nStart, so -1 covers the list from its first row. A row is found
// when either its data or its first-column text matches, whichever the flags ask for. nStart
// should be -1 or more, as the row index is computed from it.
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    if (!pFindInfo)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        const int count = static_cast<int>(peer.m_rows.size());
        const QString text = platform::ui::ToQString(pFindInfo->psz);
        for (int n = 0; n < count; ++n) {
            // With wrapping, n takes count steps and the remainder folds the index back. For 5
            // rows and nStart 3 the order is 4, 0, 1, 2, 3, so the start row comes last. Without
            // wrapping the search ends at the last row.
            const int i = nStart + 1 + n;
            if (i >= count && !(pFindInfo->flags & LVFI_WRAP))
                break;
            const platform::ui::Row& row = peer.m_rows[static_cast<size_t>(i % count)];
            if ((pFindInfo->flags & LVFI_PARAM) && row.param == pFindInfo->lParam)
                return i % count;
            // The partial flag is enough to request a text search, as a prefix match. Both kinds
            // of text comparison ignore case.
            if (pFindInfo->flags & (LVFI_STRING | LVFI_PARTIAL)) {
                const QString first = peer.ItemText(i % count, 0);
                const bool match = (pFindInfo->flags & LVFI_PARTIAL) ? first.startsWith(text, Qt::CaseInsensitive)
                                                                     : first.compare(text, Qt::CaseInsensitive) == 0;
                if (match)
                    return i % count;
            }
        }
        return -1;
    });
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (!peer.Valid(nItem))
            return FALSE;
        // Only the rows scroll: the horizontal position stays where it is.
        QScrollBar* horizontal = peer.m_view->horizontalScrollBar();
        // Scrolling to a cell of column 0 can also pull the view sideways to that column, so the
        // position is saved first and put back after.
        const int across = horizontal->value();
        peer.m_view->scrollTo(peer.m_model->index(nItem, 0));
        horizontal->setValue(across);
        return TRUE;
    });
}

int CListCtrl::GetTopIndex() const {
    return OnList(m_hWnd, 0, [](ListPeer& peer) {
        // Asks which row lies just inside the viewport's top left corner. Nothing is there in an
        // empty list, which also reports 0.
        const QModelIndex top = peer.m_view->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    });
}

int CListCtrl::GetCountPerPage() const {
    return OnList(m_hWnd, 0, [](ListPeer& peer) {
        // The first row's height stands for all rows. An empty list has none to measure, so the
        // font height plus 4 is used, and the lower bound of 1 protects the division. Partly
        // visible rows do not count: 205 pixels at 20 a row give 10.
        const int rowHeight = peer.m_rows.empty()
                                  ? peer.m_view->fontMetrics().height() + 4
                                  : std::max(1, peer.m_view->visualRect(peer.m_model->index(0, 0)).height());
        return peer.m_view->viewport()->height() / rowHeight;
    });
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (!lpRect)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (!peer.Valid(nItem))
            return FALSE;
        // Column -1 asks the peer for the whole row. The icon and label codes both give the first
        // column's cell.
        const QRect rect =
            nCode == LVIR_BOUNDS || nCode == LVIR_SELECTBOUNDS ? peer.RowRect(nItem, -1) : peer.RowRect(nItem, 0);
        *lpRect = platform::ui::FromQRect(rect);
        return TRUE;
    });
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int, CRect& ref) const {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        // The limit is at least 1, so sub-item 0 is accepted even in a list that has no columns
        // yet.
        if (!peer.Valid(iItem) || iSubItem < 0 || iSubItem >= std::max<int>(1, static_cast<int>(peer.m_columns.size())))
            return FALSE;
        // Sub-item 0 stands for the whole row, as the control reports it.
        ref = platform::ui::FromQRect(iSubItem == 0 ? peer.RowRect(iItem, -1) : peer.RowRect(iItem, iSubItem));
        return TRUE;
    });
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    return OnList(m_hWnd, -1, [&](ListPeer& peer) { return peer.HitTest(QPoint(pt.x, pt.y), nullptr, pFlags); });
}

// Reads the point from the struct and writes the flags and item into it, returning the same item.
// The sub-item field is left as it was; SubItemHitTest is the one that fills it.
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    if (!pHitTestInfo)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        pHitTestInfo->iItem =
            peer.HitTest(QPoint(pHitTestInfo->pt.x, pHitTestInfo->pt.y), nullptr, &pHitTestInfo->flags);
        return pHitTestInfo->iItem;
    });
}

int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) {
    if (!pInfo)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        pInfo->iItem = peer.HitTest(QPoint(pInfo->pt.x, pInfo->pt.y), &pInfo->iSubItem, &pInfo->flags);
        return pInfo->iItem;
    });
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        // The range is inclusive. A negative start is raised to 0 and the loop stops at the first
        // row that does not exist, so an nLast past the end is allowed.
        for (int i = std::max(nFirst, 0); i <= nLast && peer.Valid(i); ++i)
            peer.Refresh(i);
        return TRUE;
    });
}

BOOL CListCtrl::Update(int nItem) { return RedrawItems(nItem, nItem); }

BOOL CListCtrl::Scroll(CSize size) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_view->horizontalScrollBar()->setValue(peer.m_view->horizontalScrollBar()->value() + size.cx);
        // The horizontal part is added as it is, the vertical part is divided by 16 and truncated
        // towards zero: 40 moves the bar by 2, and 15 leaves it in place. The scroll bars
        // themselves keep the values in range.
        peer.m_view->verticalScrollBar()->setValue(peer.m_view->verticalScrollBar()->value() + size.cy / 16);
        return TRUE;
    });
}

namespace {

// Shared by both sorts. It sorts a list of row numbers and rearranges the rows afterwards, so the
// comparison sees an unchanged list throughout. With data 30, 10, 20 and an ascending comparison
// the order becomes 1, 2, 0.
BOOL Sort(HWND hwnd, PFNLVCOMPARE compare, DWORD_PTR data, bool byIndex) {
    if (!compare)
        return FALSE;
    return OnList(hwnd, FALSE, [&](ListPeer& peer) {
        std::vector<size_t> order(peer.m_rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The stable sort keeps rows that compare equal in their present order, so sorting by one
        // key and then by another keeps the first as tie-breaker. The comparison must be
        // consistent, as std::stable_sort needs a strict ordering.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const LPARAM first = byIndex ? static_cast<LPARAM>(a) : peer.m_rows[a].param;
            const LPARAM second = byIndex ? static_cast<LPARAM>(b) : peer.m_rows[b].param;
            return compare(first, second, static_cast<LPARAM>(data)) < 0;
        });
        std::vector<platform::ui::Row> sorted;
        sorted.reserve(order.size());
        // Rows are copied along with their state and data. The old vector has to stay whole until
        // this loop ends because the order refers to its indexes.
        for (size_t i : order)
            sorted.push_back(peer.m_rows[i]);
        // The swap is bracketed as a model reset, so the view does not read rows halfway through.
        peer.m_model->beginResetModel();
        peer.m_rows = std::move(sorted);
        peer.m_model->endResetModel();
        // Has to come after the reset has ended, since a reset makes Qt drop the view's selection
        // and current index.
        peer.ToView();
        return TRUE;
    });
}

}  // namespace

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return Sort(m_hWnd, pfnCompare, dwData, false); }

BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    // The indexes given to the comparison are those from before the sort and name the same row
    // until comparing is done.
    return Sort(m_hWnd, pfnCompare, dwData, true);
}

COLORREF CListCtrl::GetBkColor() const {
    // CLR_NONE is the stored mark for the system window colour and is resolved at each read, so
    // callers get a colour they can paint with.
    return OnList(m_hWnd, CLR_NONE,
                  [](ListPeer& peer) { return peer.m_bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : peer.m_bk; });
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_bk = cr;
        QPalette palette = peer.m_view->palette();
        // The mark itself is stored above, but the palette needs a real colour, so the system one
        // is looked up now.
        palette.setColor(QPalette::Base, platform::ui::ToQColor(cr == CLR_NONE ? GetSysColor(COLOR_WINDOW) : cr));
        peer.m_view->setPalette(palette);
        return TRUE;
    });
}

COLORREF CListCtrl::GetTextColor() const {
    return OnList(m_hWnd, CLR_DEFAULT, [](ListPeer& peer) {
        // CLR_DEFAULT is the stored mark for the system text colour, resolved here as GetBkColor
        // does for its own.
        return peer.m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : peer.m_text;
    });
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_text = cr;
        // Schedules a repaint, so the rows already shown take on the new colour.
        peer.m_view->viewport()->update();
        return TRUE;
    });
}

COLORREF CListCtrl::GetTextBkColor() const {
    // Unlike GetBkColor this returns the stored value as it is, so a caller may receive CLR_NONE.
    return OnList(m_hWnd, CLR_NONE, [](ListPeer& peer) { return peer.m_textBk; });
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_textBk = cr;
        peer.m_view->viewport()->update();
        return TRUE;
    });
}

// Stores the pointer in one of three slots and returns the one it replaces. The list is not
// copied, so it must outlive its use by the control. Null means either that the slot was empty or
// that the type is outside 0 to 2.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    return OnList(m_hWnd, static_cast<CImageList*>(nullptr), [&](ListPeer& peer) {
        if (nImageListType < 0 || nImageListType > 2)
            return static_cast<CImageList*>(nullptr);
        CImageList* previous = peer.m_images[nImageListType];
        peer.m_images[nImageListType] = pImageList;
        return previous;
    });
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    return OnList(m_hWnd, static_cast<CImageList*>(nullptr), [&](ListPeer& peer) {
        return nImageListType >= 0 && nImageListType <= 2 ? peer.m_images[nImageListType] : nullptr;
    });
}

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
    return OnList(m_hWnd, 0, [&](ListPeer& peer) {
        // The bare width of the text in the view's font, in pixels. No cell padding is included,
        // so a column that should fit the text needs some extra.
        return peer.m_view->fontMetrics().horizontalAdvance(platform::ui::ToQString(lpsz));
    });
}
