#pragma once
// Works a report-view list control as a table: columns sized from a sample text, rows that carry
// a numeric tag, cell texts, the selected row's tag, sorting by a column, iteration over the
// rows' tags, in-place editing of any cell and columns copied to the clipboard as tab-separated
// text. All rows and texts live in the control; the assistant counts only the columns it added.
// The control must outlive the assistant. User-interface thread only.

#include "platform/core/CString.h"

#include "legacy/ui/AntrelUiExport.h"

class CListCtrl;

// Thrown by GetSelectedTag when no row is selected.
class ANTRELUI_EXPORT CNoSelection {};

class ANTRELUI_EXPORT CListControlAssistant {
public:
    // The tags of the rows from the top; row -1 is the end.
    class ANTRELUI_EXPORT iterator {
    public:
        iterator() = default;
        iterator(CListControlAssistant* owner, int row) : m_row(row), m_owner(owner) {}
        long operator*() const;
        iterator& operator++();
        iterator operator++(int);
        bool operator==(iterator const& other) const { return m_owner == other.m_owner && m_row == other.m_row; }
        bool operator!=(iterator const& other) const { return !(*this == other); }

    private:
        int m_row = -1;
        CListControlAssistant* m_owner = nullptr;
    };

    // Longest texts read back from the control, in characters.
    static constexpr int kMaxColumnName = 998;
    static constexpr int kMaxCellText = 499;

    explicit CListControlAssistant(CListCtrl& control);
    CListControlAssistant(CListControlAssistant const&) = delete;
    CListControlAssistant& operator=(CListControlAssistant const&) = delete;

    // Appends a column as wide as `sizeText` and one space (the name when the text is empty).
    void AddColumn(CString const& name, int format, CString sizeText);
    // The width of `text` in the control's font and 12 pixels; only for columns added here.
    void SetColumnWidth(int column, CString const& text);
    // The wider of the widths fitted to the contents and to contents and heading.
    void FitColumnWidth(unsigned int column);
    CString const GetColumnName(int column) const;
    int GetColumnCount() const { return m_columns; }
    // Lowers the count even when the control had no such column.
    void DeleteColumn(int column);

    // The new row's index, -1 on failure; a negative image sets none.
    int AddRow(long tag, CString const& text, int image);
    int AddRowC(long tag, wchar_t const* text, int image);
    void RemoveRow(int row);
    unsigned int size() const;
    long GetTag(int row) const;
    void SetTag(int row, long tag);
    void SetImage(int row, int image);

    int GetSelectedRow();
    // Adds the selected state; the other rows' selection, the focus and the scrolling stay.
    void SetSelectedRow(int row);
    long GetSelectedTag() const;
    long GetSelectedTagNE() const;

    void SetValue(int row, int column, CString const& text);
    void SetValueC(int row, int column, wchar_t const* text);
    CString const GetValue(int row, int column) const;

    void DeleteAllRows();
    void DeleteSelectedRows();
    void DeleteContentAndColumns();

    // Ascending by character code (case-sensitive), rows of equal texts in their order; rows that
    // share a tag are sorted by their own texts.
    void Sort(int column);

    // Edits the cell in place through the row's label editor moved over the cell. The control's
    // owner handles the end of the edit and learns the column from GetEditColumn.
    void BeginEdit(int row, int column);
    int GetEditColumn() const { return m_editColumn; }

    // Columns first to end - 1 of all (or the selected) rows, each row ending in CR LF; no row
    // taken leaves the clipboard empty.
    void ColumnsToClipboard(int first, int end, bool selectedOnly) const;

    // Replaces the view type (the style's two lowest bits).
    void SetDisplayStyle(long style);
    void SetFullRowSelect();
    void SetHoverSelection();
    void SetWithCheckboxes();
    void SetWithGridlines();

    iterator begin();
    iterator end();

private:
    void AddExtendedStyle(unsigned long flag);
    int FirstSelectedRow() const;

    int m_columns = 0;
    int m_editColumn = 0;
    CListCtrl& m_control;
};
