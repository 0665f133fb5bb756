/*
 * Turns table operations into calls on a list control, so that rows are found by index and
 * identified by the tag in their item data. Row -1 means "none" throughout: it is the result of a
 * search without a selection and also the iterator's end. Sorting hands the control a snapshot of
 * one column's texts, and editing borrows the control's label editor for any column. The column
 * count guards several of the column operations and must stay in step with the control, so columns
 * should be added and deleted through this class.
 */
#include "legacy/ui/ListControlAssistant.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ListCtrl.h"

#include <cstdint>
#include <vector>

namespace {

// Added to a measured text for the cell's margins.
constexpr int kColumnMargin = 12;
// The check box in front of a row's label.
constexpr int kCheckBoxWidth = 15;

// A tag is a signed 32-bit value kept as the row's item data.
DWORD_PTR TagAsData(long tag) { return static_cast<DWORD_PTR>(static_cast<LPARAM>(static_cast<int32_t>(tag))); }
// Cutting to 32 bits and widening again brings the sign back: -1 is stored with all bits set and
// read as -1 on 32-bit and 64-bit builds alike.
long DataAsTag(DWORD_PTR data) { return static_cast<int32_t>(static_cast<LPARAM>(data)); }

// The sort column's texts by the rows' indexes before the sort.
using RowTexts = std::vector<CString>;

// SortItemsEx passes row indexes, not item data, so both values index the snapshot directly.
int CompareRowTexts(LPARAM first, LPARAM second, LPARAM texts) {
    auto const& rows = *reinterpret_cast<RowTexts const*>(texts);
    const int order = rows[static_cast<size_t>(first)].Compare(rows[static_cast<size_t>(second)]);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The width of a text as a device context of the control's window measures it (in the context's
// own font, not the control's); the context goes back to the window however the measuring ends.
int MeasuredWidth(CListCtrl& control, CString const& text) {
    CClientDC dc(&control);
    return dc.GetTextExtent(text).cx;
}

}  // namespace

// ---- iterator ----

long CListControlAssistant::iterator::operator*() const { return m_owner ? m_owner->GetTag(m_row) : 0; }

CListControlAssistant::iterator& CListControlAssistant::iterator::operator++() {
    // An iterator without an owner or already at the end stays where it is.
    if (!m_owner || m_row < 0)
        return *this;
    ++m_row;
    // The row count is asked anew at each step: with 3 rows, the step from row 2 gives 3, which
    // becomes -1 and so equals end(). Removing the current row inside a loop moves the next one
    // into its place, and the following step passes over it.
    if (m_row >= static_cast<int>(m_owner->size()))
        m_row = -1;
    return *this;
}

CListControlAssistant::iterator CListControlAssistant::iterator::operator++(int) {
    iterator earlier = *this;
    ++*this;
    return earlier;
}

// ---- columns ----

CListControlAssistant::CListControlAssistant(CListCtrl& control) : m_control(control) {}

void CListControlAssistant::AddColumn(CString const& name, int format, CString sizeText) {
    if (sizeText.IsEmpty())
        sizeText = name;
    sizeText += L" ";
    const int width = MeasuredWidth(m_control, sizeText);
    // Counted before the insert, so the index handed over lies one past the new column: the first
    // column is asked for at 1 and lands at 0.
    ++m_columns;
    // The control appends a column whose index lies past its last one.
    m_control.InsertColumn(m_columns, name, format, width);
}

void CListControlAssistant::SetColumnWidth(int column, CString const& text) {
    ASSERT(column < m_columns);
    if (column >= m_columns)
        return;
    m_control.SetColumnWidth(column, m_control.GetStringWidth(text) + kColumnMargin);
}

void CListControlAssistant::FitColumnWidth(unsigned int column) {
    ASSERT(static_cast<int>(column) < m_columns);
    if (static_cast<int>(column) >= m_columns)
        return;
    const int index = static_cast<int>(column);
    // The control turns each autosize request into a real width, so both are applied and read back
    // before the wider is set: contents of 80 and a heading of 60 give 80. For the last column the
    // heading request fills the control's remaining width.
    m_control.SetColumnWidth(index, LVSCW_AUTOSIZE);
    const int contents = m_control.GetColumnWidth(index);
    m_control.SetColumnWidth(index, LVSCW_AUTOSIZE_USEHEADER);
    const int withHeading = m_control.GetColumnWidth(index);
    m_control.SetColumnWidth(index, contents < withHeading ? withHeading : contents);
}

CString const CListControlAssistant::GetColumnName(int column) const {
    wchar_t buffer[kMaxColumnName + 1] = {};
    LVCOLUMN info{};
    info.mask = LVCF_TEXT;
    info.pszText = buffer;
    info.cchTextMax = kMaxColumnName + 1;
    if (!m_control.GetColumn(column, &info))
        return CString();
    // Forces an end inside the buffer, whatever the control wrote there.
    buffer[kMaxColumnName] = L'\0';
    return CString(buffer);
}

void CListControlAssistant::DeleteColumn(int column) {
    m_control.DeleteColumn(column);
    --m_columns;
}

// ---- rows ----

int CListControlAssistant::AddRow(long tag, CString const& text, int image) { return AddRowC(tag, text, image); }

int CListControlAssistant::AddRowC(long tag, wchar_t const* text, int image) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0U);
    // Asks for the place after the last row. A control with a sorting style may put the row
    // elsewhere, so go on with the returned index.
    item.iItem = m_control.GetItemCount();
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.lParam = static_cast<LPARAM>(TagAsData(tag));
    item.iImage = image;
    return m_control.InsertItem(&item);
}

void CListControlAssistant::RemoveRow(int row) { m_control.DeleteItem(row); }

unsigned int CListControlAssistant::size() const { return static_cast<unsigned int>(m_control.GetItemCount()); }

long CListControlAssistant::GetTag(int row) const {
    // A row out of range reads as tag 0, which a caller cannot tell from a row really tagged 0.
    // The iterator relies on this when it is read at its end.
    if (row < 0 || row >= m_control.GetItemCount())
        return 0;
    return DataAsTag(m_control.GetItemData(row));
}

void CListControlAssistant::SetTag(int row, long tag) { m_control.SetItemData(row, TagAsData(tag)); }

void CListControlAssistant::SetImage(int row, int image) {
    m_control.SetItem(row, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
}

// Starting from -1 makes the search include row 0; the result is -1 when nothing is selected.
int CListControlAssistant::FirstSelectedRow() const { return m_control.GetNextItem(-1, LVNI_SELECTED); }

int CListControlAssistant::GetSelectedRow() { return FirstSelectedRow(); }

void CListControlAssistant::SetSelectedRow(int row) { m_control.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }

long CListControlAssistant::GetSelectedTag() const {
    const int row = FirstSelectedRow();
    if (row < 0)
        throw CNoSelection();
    return GetTag(row);
}

// Gives 0 instead of throwing, so use GetSelectedTag where 0 is a valid tag.
long CListControlAssistant::GetSelectedTagNE() const {
    const int row = FirstSelectedRow();
    return row < 0 ? 0 : GetTag(row);
}

// ---- cells ----

void CListControlAssistant::SetValue(int row, int column, CString const& text) { SetValueC(row, column, text); }

void CListControlAssistant::SetValueC(int row, int column, wchar_t const* text) {
    m_control.SetItemText(row, column, text ? text : L"");
}

CString const CListControlAssistant::GetValue(int row, int column) const {
    // One place is kept for the terminator, so a longer text comes back cut to 499 characters.
    wchar_t buffer[kMaxCellText + 1] = {};
    m_control.GetItemText(row, column, buffer, kMaxCellText + 1);
    return CString(buffer);
}

void CListControlAssistant::DeleteAllRows() { m_control.DeleteAllItems(); }

void CListControlAssistant::DeleteSelectedRows() {
    // Each deletion moves the rows below up by one, so the search starts from the top again. A
    // refused deletion ends the loop, which would otherwise find the same row forever.
    for (int row = FirstSelectedRow(); row >= 0; row = FirstSelectedRow())
        if (!m_control.DeleteItem(row))
            return;
}

void CListControlAssistant::DeleteContentAndColumns() {
    m_control.DeleteAllItems();
    // Goes from the last column to the first so that the remaining indexes stay valid, for example
    // 2, 1, 0. The count ends at 0, ready for new columns.
    while (m_columns > 0) {
        --m_columns;
        m_control.DeleteColumn(m_columns);
    }
}

void CListControlAssistant::Sort(int column) {
    if (column >= m_columns)
        return;
    // Each row is compared by its own text, read once; rows sharing a tag keep their texts.
    const int rows = m_control.GetItemCount();
    RowTexts texts;
    texts.reserve(static_cast<size_t>(rows));
    // All texts are read before the sort starts, because row indexes shift while the control is
    // sorting. The vector may be local, as SortItemsEx returns only when the sort is done.
    for (int row = 0; row < rows; ++row)
        texts.push_back(m_control.GetItemText(row, column));
    m_control.SortItemsEx(CompareRowTexts, reinterpret_cast<DWORD_PTR>(&texts));
}

void CListControlAssistant::BeginEdit(int row, int column) {
    CEdit* edit = m_control.EditLabel(row);
    if (!edit)
        return;
    // Set only once the editor exists, so a refused edit keeps the former column. A handler that
    // runs inside EditLabel still sees the former one too.
    m_editColumn = column;
    edit->SetWindowText(GetValue(row, m_editColumn));
    edit->SetSel(0, -1);
    int x = 0;
    // The editor opens over the row's label and is shifted by the widths of the columns before the
    // cell: with widths 100 and 60, column 2 moves it by 160, or by 175 with check boxes.
    for (int before = 0; before < m_editColumn; ++before)
        x += m_control.GetColumnWidth(before);
    if (m_control.GetExtendedStyle() & LVS_EX_CHECKBOXES)
        x += kCheckBoxWidth;
    CRect box;
    edit->GetWindowRect(&box);
    // The editor is a child of the control, and MoveWindow expects coordinates in its parent's
    // client area.
    m_control.ScreenToClient(&box);
    box.OffsetRect(x, 0);
    box.right = box.left + m_control.GetColumnWidth(m_editColumn);
    edit->MoveWindow(&box);
    edit->RedrawWindow();
}

void CListControlAssistant::ColumnsToClipboard(int first, int end, bool selectedOnly) const {
    CString text;
    const int rows = m_control.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (selectedOnly && !(m_control.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
            continue;
        // The first cell is taken apart from the loop so that no line starts with a tab: first 1
        // and end 4 give columns 1, 2 and 3 with two tabs. An empty range still yields a bare line
        // end for each row taken.
        CString line = first < end ? m_control.GetItemText(row, first) : CString();
        for (int column = first + 1; column < end; ++column)
            line += L"\t" + m_control.GetItemText(row, column);
        text += line + L"\r\n";
    }
    Clipboard::StringToClipboard(text);
}

// ---- styles ----

void CListControlAssistant::SetDisplayStyle(long style) {
    // The view types are numbers in a shared field, not separate flags, so the field is cleared
    // first: adding small icons (2) to report (1) would give list (3).
    m_control.ModifyStyle(LVS_TYPEMASK, static_cast<DWORD>(style));
}

void CListControlAssistant::AddExtendedStyle(unsigned long flag) {
    // Setting replaces the whole set of extended styles, so the present ones are read and kept.
    m_control.SetExtendedStyle(m_control.GetExtendedStyle() | static_cast<DWORD>(flag));
}

void CListControlAssistant::SetFullRowSelect() { AddExtendedStyle(LVS_EX_FULLROWSELECT); }
void CListControlAssistant::SetHoverSelection() { AddExtendedStyle(LVS_EX_TWOCLICKACTIVATE); }
void CListControlAssistant::SetWithCheckboxes() { AddExtendedStyle(LVS_EX_CHECKBOXES); }
void CListControlAssistant::SetWithGridlines() { AddExtendedStyle(LVS_EX_GRIDLINES); }

CListControlAssistant::iterator CListControlAssistant::begin() {
    // An empty control starts at -1, equal to end(), so a loop does not run at all.
    return iterator(this, m_control.GetItemCount() > 0 ? 0 : -1);
}

CListControlAssistant::iterator CListControlAssistant::end() { return iterator(this, -1); }
