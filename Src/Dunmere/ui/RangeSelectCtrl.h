#pragma once
// Range-select controls: one column per key part, listing the entries (id and name) the owner
// offers for that part, in which the user marks any subset of cells with the mouse (click,
// Ctrl+click, Shift+click, a click on the column header, select all, invert). A mark lives only
// in the cell's colours. CRangeSelectCtrl<N> is the engine for N key-part columns (members for 6
// and 7); CQuinterRangeSelectCtrl shows the six parts of a key with their plural names.
//
// Indexes of cells, anchors, row arrays and the maps of retrieve count shown columns; the lists
// given to fill are indexed by part number.
//
// User-interface thread only.

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/core/CString.h"

#include <array>
#include <bitset>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include "Dunmere/DunmereControlsExport.h"

class DUNMERECONTROLS_EXPORT CRangeSelectCtrlBasics {
public:
    CRangeSelectCtrlBasics();
    virtual ~CRangeSelectCtrlBasics() = 0;

protected:
    COLORREF m_selectionBack;
    COLORREF m_selectionText;
};

template <unsigned int N>
class DUNMERECONTROLS_EXPORT CRangeSelectCtrl : public CXListCtrl, public CRangeSelectCtrlBasics {
public:
    static const CRuntimeClass classCRangeSelectCtrl;
    static CRuntimeClass* GetThisClass();
    CRuntimeClass* GetRuntimeClass() const override;

    static constexpr unsigned int m_size = N;
    using Lists = std::set<std::pair<int, CString>>[N];
    using Marks = std::map<int, bool>[N];

    CRangeSelectCtrl();
    ~CRangeSelectCtrl() override;

    // Builds columns and rows from one list per key part.
    void fill(const Lists& lists);
    // Per shown column, every id of the column with whether it is marked.
    void retrieve(Marks& marks) const;
    void full_selection();
    void invert_selection();
    std::bitset<N> mask() const { return m_mask; }
    // Takes effect at the next fill.
    void set_mask(std::bitset<N> mask) { m_mask = mask; }

    virtual void fill() = 0;
    virtual void l_button_down(UINT flags, CPoint point);
    virtual CString col_head_names(unsigned int part) = 0;

    void PreSubclassWindow() override;

    // Whether cell (row, shown column) is marked.
    bool selected(const std::pair<int, int>& cell) const;
    int anchor(int column) const { return m_anchors[static_cast<size_t>(column)]; }

protected:
    void fill_header();
    // (row, shown column) under the point; -1 parts when there is none.
    std::pair<int, int> get_cell(const CPoint& point) const;
    void select_cell(const std::pair<int, int>& cell, bool select);
    void toggle_cell(const std::pair<int, int>& cell);
    void select_col(int column);
    void deselect_all(unsigned int column);
    void set_selection_colors();
    int ShownColumns() const { return static_cast<int>(m_mask.count()); }
    bool HasText(int row, int column) const;
    const std::array<int, N>& RowIds(int row) const { return m_rows[static_cast<size_t>(row)]; }

    void OnLButtonDown(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    BOOL OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    std::vector<std::array<int, N>> m_rows;
    std::array<int, N> m_anchors;
    std::bitset<N> m_mask;
    COLORREF m_currentBack;
    COLORREF m_currentText;
};

class DUNMERECONTROLS_EXPORT CQuinterRangeSelectCtrl : public CRangeSelectCtrl<6> {
    DECLARE_DYNCREATE(CQuinterRangeSelectCtrl)
public:
    CQuinterRangeSelectCtrl() = default;
    ~CQuinterRangeSelectCtrl() override = default;

    // Keeps the six lists; they are shown at the next fill().
    void send_quinter_list(const std::set<std::pair<int, CString>> (&lists)[6]);
    // Replaces the marks: a cell whose id its column's map holds with true is marked.
    void send_active_list(const std::map<int, bool> (&marks)[6]);

    using CRangeSelectCtrl<6>::fill;
    void fill() override;
    CString col_head_names(unsigned int part) override;

private:
    std::set<std::pair<int, CString>> m_lists[6];
};

extern template class CRangeSelectCtrl<6>;
extern template class CRangeSelectCtrl<7>;
