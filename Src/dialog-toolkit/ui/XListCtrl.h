#pragma once
// The report list of the whole system: every cell carries its own record (colours, enabled,
// bold and underlined text, a check box or radio button, an in-place combo over an id-to-text
// map, in-place editing, a hyperlink, a progress bar, a drawing function of the owner, a tool
// tip, a typed sort value and a key). The list draws every cell itself, edits cells in place,
// keeps its header in step (check-box states, sort arrows) and tells its parent of the user's
// changes through registered window messages. Lives on the thread that created its window.

#include "dialog-toolkit/ui/XHeaderCtrl.h"

#include "Fundrel/Counter.h"

#include "platform/core/Time.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ListCtrl.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "dialog-toolkit/FacettaExport.h"

// Registered window messages to the parent: wParam the row, lParam the column.
extern FACETTA_EXPORT UINT WM_XLISTCTRL_CHECKBOX_CLICKED;
extern FACETTA_EXPORT UINT WM_XLISTCTRL_COMBO_SELECTION;
extern FACETTA_EXPORT UINT WM_XLISTCTRL_EDIT_END;
extern FACETTA_EXPORT UINT WM_XLISTCTRL_LINK_CLICKED;
extern FACETTA_EXPORT UINT WM_XLISTCTRL_ITEM_DBLCLICKED;

namespace XListCtrl {
class CXCombo;
class CXEdit;
}  // namespace XListCtrl

// Cell property bits.
constexpr unsigned XLC_ENABLED = 0x0001;
constexpr unsigned XLC_EDIT = 0x0002;
constexpr unsigned XLC_HYPERLINK = 0x0004;
constexpr unsigned XLC_PROGRESS = 0x0008;
constexpr unsigned XLC_COMBO = 0x0010;
constexpr unsigned XLC_CUSTOMDRAW = 0x0020;
constexpr unsigned XLC_BOLD = 0x0100;
constexpr unsigned XLC_UNDERLINE = 0x0200;
constexpr unsigned XLC_MODIFIED = 0x0400;
constexpr unsigned XLC_SORT_LAST = 0x0800;
constexpr unsigned XLC_SORT_FIRST = 0x1000;

// Sort value types of a cell.
constexpr unsigned XLC_VALUE_NONE = 0;
constexpr unsigned XLC_VALUE_INT = 1;
constexpr unsigned XLC_VALUE_FLOAT = 2;
constexpr unsigned XLC_VALUE_TIME = 3;

using XListCustomDraw = std::function<void(int row, int column, CDC* dc, const CRect& rect)>;

// What few cells have: made with the first of it a cell is given.
struct FACETTA_EXPORT XLISTCTRLEXTRA {
    CString toolTip;
    CTime timeValue{0};
    const std::map<int, CString>* comboItems = nullptr;
    bool comboSorted = false;
    int comboListHeight = 20;
    int comboDefaultId = -1;
    int comboCurrentId = -1;
    int progress = 0;
    int progressTextValue = 0;
    CString progressFormat;
    bool progressShowText = false;
    XListCustomDraw customDraw;
};

// A cell: what every cell has inline (a row holds its cells side by side), the rest in its extra.
struct FACETTA_EXPORT XLISTCTRLDATA {
    unsigned flags = XLC_ENABLED;
    int checkState = -1;  // -1 none, 0 unchecked, 1 checked, 2 crossed, 3 radio on, 4 radio off
    unsigned valueType = XLC_VALUE_NONE;
    // The text is formed from the number when asked for (kNumberInt, kNumberFloat), else 0.
    uint8_t numberText = 0;
    int image = -1;
    int intValue = 0;
    float floatValue = 0;
    COLORREF crText = 0x000000;
    COLORREF crBackground = 0xFFFFFF;
    COLORREF crMarker = 0xFFFFFF;
    std::unique_ptr<XLISTCTRLEXTRA> extra;

    static constexpr uint8_t kNumberInt = 1;
    static constexpr uint8_t kNumberFloat = 2;

    // The extra, made when the cell has none yet.
    XLISTCTRLEXTRA& Extra() {
        if (!extra)
            extra = std::make_unique<XLISTCTRLEXTRA>();
        return *extra;
    }
    // The extra, or one with the defaults when the cell has none.
    const XLISTCTRLEXTRA& ExtraOrDefault() const;
    void Reset() { *this = XLISTCTRLDATA(); }
};

class FACETTA_EXPORT CXListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CXListCtrl)
public:
    using CellCallback = std::function<void(int row, int column)>;

    CXListCtrl();
    ~CXListCtrl() override;

    CellCallback m_ClickCallback;
    CellCallback m_StateCallback;
    CellCallback m_DblClickCallback;

    void PreSubclassWindow() override;
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* info) const override;
    // LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER fit the widest cell (and the heading) as drawn.
    virtual BOOL SetColumnWidth(int column, int width);
    virtual void OnItemStateChange(int row, int column, UINT message);
    virtual BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

    // ---- Columns and styles ----
    void SetDisplayStyle(long style);
    long GetDisplayStyle() const { return static_cast<long>(GetStyle() & LVS_TYPEMASK); }
    void SetFullRowSelect() { SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT); }
    void SetHoverSelection() { SetExtendedStyle(GetExtendedStyle() | LVS_EX_TWOCLICKACTIVATE); }
    void SetWithCheckboxes() { SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES); }
    void SetWithGridlines() { SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES); }
    int InsertColumn(int column, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int AddColumn(const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnCount() const;
    void DeleteAllColumns();
    void AutosizeColumnWidth(int stretchColumn = -1);
    void SetHeaderUseImageList(bool use) { m_HeaderCtrl.m_bUseImageList = use; }
    void SetHeaderDirectColumnClick() { m_HeaderCtrl.m_bDirectColumnClick = true; }
    void SetHeaderAlignment(unsigned format) { m_HeaderCtrl.m_nFormat = static_cast<int>(format); }
    void SetHeaderTextColor(COLORREF colour) { m_HeaderCtrl.m_rgbText = colour; }
    bool SetHeaderCheckedState(int column, int state);
    int GetHeaderCheckedState(int column) const;
    void SetHeaderRemoveAllMarks();
    void SetHeaderAutoCheckbox(bool on) { m_bHeaderAutoCheckbox = on; }
    CXHeaderCtrl& Header() { return m_HeaderCtrl; }

    // ---- Rows ----
    int AddItem(const wchar_t* text, const void* dataPtr = nullptr, LONGLONG data = 0);
    int InsertItem(int row, const wchar_t* text, const void* dataPtr = nullptr, LONGLONG data = 0);
    int InsertItem(int row, const wchar_t* text, COLORREF textColour, COLORREF backColour,
                   const void* dataPtr = nullptr, LONGLONG data = 0);
    int InsertItem(const LVITEMW* item);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    void SetBatchInsertMode(bool on);
    void EnableAll(bool enable = true);
    void DisableAll(bool disable = true) { EnableAll(!disable); }
    bool SetEnabled(int row, bool enable);
    bool SetEnabled(int row, int column, bool enable);
    bool GetEnabled(int row) const;
    bool GetEnabled(int row, int column) const;
    bool SetRowColors(int row, COLORREF text, COLORREF back);
    bool SetRowProperty(int row, unsigned bits, bool set);

    bool SetItemData(int row, LONGLONG data);
    bool SetItemData(int row, int data) { return SetItemData(row, static_cast<LONGLONG>(data)); }
    bool SetItemData(int row, unsigned data) {
        return SetItemData(row, static_cast<LONGLONG>(static_cast<uint64_t>(data)));
    }
    bool SetItemData(int row, int low, int high);
    LONGLONG GetItemData64(int row) const;
    int GetItemData(int row) const { return static_cast<int>(GetItemData64(row) & 0xFFFFFFFF); }
    int GetItemData2(int row) const { return static_cast<int>(static_cast<uint64_t>(GetItemData64(row)) >> 32); }
    bool SetItemDataPtr(int row, const void* pointer);
    const void* GetItemDataPtr(int row) const;
    bool SetItemClavis(int row, const int* key);
    bool GetItemClavis(int row, int* key) const;
    bool SetItemIdx8(int row, const int* index);
    bool GetItemIdx8(int row, int* index) const;
    int FindDataItem(LONGLONG data) const;
    int FindDataItem(int data) const { return FindDataItem(static_cast<LONGLONG>(data)); }
    int FindDataItem(unsigned long data) const { return FindDataItem(static_cast<LONGLONG>(data)); }
    int FindDataItemPtr(const void* pointer) const;
    int FindDataItemClavis(const int* key) const;

    int GetCurSel(int after = -1) const { return GetNextItem(after, LVNI_SELECTED); }
    int GetSelectedItem() const { return GetCurSel(-1); }
    int GetSelectedItemAfter(int after) const { return GetCurSel(after); }
    bool SetCurSel(int row, bool ensureVisible = false);
    void SetNoSelection();
    LONGLONG GetSelectedItemData(LONGLONG fallback) const;
    const void* GetSelectedItemDataPtr() const;
    int GetPointItem(const CPoint& point, int& column) const;

    // ---- Cells ----
    BOOL SetItemText(int row, int column, const wchar_t* text);
    BOOL SetItemText(int row, int column, const wchar_t* text, COLORREF textColour, COLORREF backColour);
    BOOL SetItemText(int row, int column, int value);
    BOOL SetItemText(int row, int column, float value, const wchar_t* format = L"%5.2f");
    bool SetItemDatetime(int row, int column, CTime time);
    bool SetItemValueType(int row, int column, unsigned type);
    unsigned GetItemValueType(int row, int column) const;
    BOOL SetItem(const LVITEMW* item);
    bool SetItemImage(int row, int column, int image);
    // The cell's image index, -1 for none or a cell that does not exist.
    int GetItemImage(int row, int column) const;
    bool SetItemColors(int row, int column, COLORREF text, COLORREF back, COLORREF marker = 0xFFFFFF);
    bool GetItemColors(int row, int column, COLORREF& text, COLORREF& back) const;
    bool SetItemProperty(int row, int column, unsigned bits, bool set);
    bool GetItemProperty(int row, int column, unsigned bits) const;
    bool SetBold(int row, int column, bool bold);
    bool GetBold(int row, int column) const { return GetItemProperty(row, column, XLC_BOLD); }
    bool SetModified(int row, int column, bool modified) {
        return SetItemProperty(row, column, XLC_MODIFIED, modified);
    }
    bool GetModified(int row, int column) const { return GetItemProperty(row, column, XLC_MODIFIED); }

    bool SetCheckbox(int row, int column, int state);
    int GetCheckbox(int row, int column) const { return GetItemCheckedState(row, column); }
    bool SetRadioButton(int row, int column, int state);
    int GetItemCheckedState(int row, int column) const;
    bool SetItemCheckedState(int row, int column, int state);
    bool GetItemRadioOn(int row, int column) const { return GetItemCheckedState(row, column) == 3; }
    int CountCheckedItems(int column, int state) const;
    int GetActiveRadioItem(int column) const;
    bool SetEdit(int row, int column, bool on);
    bool SetHyperlink(int row, int column, bool on, bool colour);

    bool SetComboBox(int row, int column, const std::map<int, CString>* items, int selection, int defaultId);
    bool SetComboStyle(int row, int column, bool sorted, int listHeight);
    bool SetComboSelection(int row, int column, int id);
    bool SetComboSelection(int row, int column, const CString& text);
    int GetComboCurSel(int row, int column) const;
    CString GetComboText(int row, int column) const { return GetItemText(row, column); }
    void GlobalComboStringsReset() { m_globalComboStrings.clear(); }
    void GlobalComboStringsInsert(int id, const CString& text) { m_globalComboStrings.emplace(id, text); }
    bool SetComboBoxGlobalStrings(int row, int column, int selection, int defaultId);
    int GlobalComboStringsGetId(const CString& text, int fallback) const;
    const CString& GlobalComboStringsGetText(int id) const;

    bool SetProgress(int row, int column, bool showText = false, const wchar_t* format = nullptr);
    bool UpdateProgress(int row, int column, int percent, int textValue = 0);
    bool DeleteProgress(int row, int column);
    bool SetCustomDraw(int row, int column, XListCustomDraw draw);
    bool UpdateCustomDraw(int row, int column);
    bool RemoveCustomDraw(int row, int column);

    void EnableItemToolTipps();
    void SetDefaultToolTipText(const wchar_t* text) { m_strDefaultToolTip = text ? text : L""; }
    bool SetItemToolTipText(int row, int column, const wchar_t* text);
    CString GetItemToolTipText(int row, int column) const;
    void DeleteAllToolTips();

    BOOL GetSubItemRect(int row, int column, int area, CRect& rect) const;
    bool IsValidItem(int row, int column) const;
    void UpdateSubItem(int row, int column);
    XLISTCTRLDATA* GetRowItemDataDirect(int row, int column) const;
    void SetCellPadding(int padding) { m_nPadding = padding; }
    int GetCellPadding() const { return m_nPadding; }
    bool SetEllipsis(bool on);
    bool GetEllipsis() const { return m_bUseEllipsis; }
    unsigned SetExtendedStyleX(unsigned style);
    unsigned GetExtendedStyleX() const { return m_dwExtendedStyleX; }
    void SetListModified(bool modified) { m_bListModified = modified; }
    bool GetListModified() const { return m_bListModified; }
    void SetEmptyListText(const CString& text) { m_strEmptyList = text; }
    void SetEmptyListTextDefault();
    const CString& GetEmptyListText() const { return m_strEmptyList; }

    void SortByColumn(int column, bool ascending, bool showMark = true, PFNLVCOMPARE compare = nullptr);
    int GetSortColumn() const { return m_nSortColumn; }
    bool GetSortAscending() const { return m_bSortAscending; }
    bool ExportToClipboard(bool withHeader, int firstRow = 0, int lastRow = -1, int firstColumn = 0,
                           int lastColumn = -1);
    // The export text itself (what ExportToClipboard puts on the clipboard); empty when refused.
    CString ExportText(bool withHeader, int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    void OnHeaderColumnClick(int column);

    // In-place editors, while one is open (for tests and derived controls).
    XListCtrl::CXEdit* InPlaceEdit() const { return m_pEdit.get(); }
    XListCtrl::CXCombo* InPlaceCombo() const { return m_pCombo.get(); }
    int PooledRowCount() const { return static_cast<int>(m_rowPool.size()); }

    // The comparison used without one of the caller's: lParam1, lParam2 are item indexes.
    static int CALLBACK DefaultCompare(LPARAM first, LPARAM second, LPARAM list);

protected:
    // A row's record, the list item's data: its cells, and what belongs to the whole row.
    struct Row {
        std::vector<XLISTCTRLDATA> cells;
        int count = 0;
        size_t poolIndex = 0;
        LONGLONG itemData = 0;
        const void* itemDataPtr = nullptr;
        int key[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    };
    struct Colours {
        COLORREF btnFace, btnHighlight, btnShadow, activeCaption, btnFace2, btnShadow2, btnText, grayText, highlight,
            highlightText, inactiveCaption, inactiveCaptionText, window, windowText, frameBlue, checkGreen;
    };

    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSysColorChange();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    BOOL OnClick(NMHDR* header, LRESULT* result);
    BOOL OnColumnClick(NMHDR* header, LRESULT* result);
    BOOL OnGetDispInfo(NMHDR* header, LRESULT* result);
    BOOL OnToolTipTextRange(UINT id, NMHDR* header, LRESULT* result);
    LRESULT OnComboEscape(WPARAM, LPARAM);
    LRESULT OnComboComplete(WPARAM, LPARAM);
    LRESULT OnEditKillFocus(WPARAM, LPARAM);
    LRESULT OnEditEscape(WPARAM, LPARAM);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // ---- Cell drawing ----
    void DrawCell(CDC* dc, int row, int column, const CRect& cellRect, UINT itemState);
    void DrawImage(CDC* dc, const XLISTCTRLDATA& cell, CRect& rect, COLORREF background) const;
    void DrawText(CDC* dc, int row, int column, const XLISTCTRLDATA& cell, const CRect& rect, COLORREF text,
                  COLORREF background);
    void DrawCheckbox(CDC* dc, int row, int column, const XLISTCTRLDATA& cell, const CRect& rect, COLORREF text,
                      COLORREF background);
    void DrawComboFace(CDC* dc, int row, int column, const XLISTCTRLDATA& cell, CRect rect, COLORREF text,
                       COLORREF background);
    void DrawProgress(CDC* dc, int row, int column, const XLISTCTRLDATA& cell, const CRect& rect);
    void FillCell(CDC* dc, const XLISTCTRLDATA& cell, const CRect& rect, COLORREF background) const;
    void DrawMarker(CDC* dc, const CRect& rect, COLORREF marker) const;
    void DrawEmptyListText();
    CFont* CellFont(CDC* dc, const XLISTCTRLDATA& cell);

    // The widest text of the column's cells, and of its heading, in pixels as drawn.
    int WidestText(int column, bool withHeader) const;
    Row* RowOf(int row) const;
    // The row's own record of an item (cell 0 present), or null.
    Row* ItemRecord(int row) const;
    // The text of a cell as shown: formed from its number, else the list's text.
    CString CellText(int row, int column, const XLISTCTRLDATA* cell) const;
    // A text of the list's own for the cell (no longer one formed from its number).
    BOOL PutText(int row, int column, XLISTCTRLDATA& cell, const wchar_t* text);
    BOOL PutNumber(int row, int column, XLISTCTRLDATA& cell, uint8_t kind);
    XLISTCTRLDATA* Cell(int row, int column) const;
    Row* TakeRow(int cells);
    void ReleaseRow(Row* row);
    void ReadColours();
    void SubclassHeader();
    void HeaderAggregate(int column);
    void StartEdit(int row, int column);
    void CommitEdit();
    void CancelEdit();
    void StartCombo(int row, int column);
    void FinishCombo();
    void CancelCombo();
    void ToggleCheck(int row, int column, XLISTCTRLDATA& cell);
    void ClickRadio(int row, int column);
    void SelectEnabledRow(int step);
    void RemoveKind(XLISTCTRLDATA& cell);
    COLORREF SystemOr(COLORREF colour, int index) const;

    CXHeaderCtrl m_HeaderCtrl;
    int m_nColumnCount = 0;
    CString m_strEmptyList;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    std::vector<std::unique_ptr<Row>> m_rowPool;
    size_t m_nRowsInUse = 0;
    bool m_bHeaderIsSubclassed = false;
    bool m_bUseEllipsis = true;
    bool m_bListModified = false;
    bool m_bItemToolTips = false;
    CString m_strDefaultToolTip;
    bool m_bBatchInsert = false;
    unsigned m_dwExtendedStyleX = 0;
    int m_nPadding = 5;
    CString m_strInitialString;
    bool m_bHeaderAutoCheckbox = false;
    std::vector<int> m_autosizeWidths;
    CCounter m_autosizeCounter;
    bool m_bAutosizeUp = true;
    std::unique_ptr<XListCtrl::CXEdit> m_pEdit;
    int m_nEditItem = -1;
    int m_nEditSubItem = -1;
    std::unique_ptr<XListCtrl::CXCombo> m_pCombo;
    int m_nComboItem = -1;
    int m_nComboSubItem = -1;
    CRect m_rectComboList;
    std::map<int, CString> m_globalComboStrings;
    Colours m_colours{};
    std::unique_ptr<CFont> m_cellFont;
    LOGFONT m_cellFontFor{};
    bool m_cellFontValid = false;
};
