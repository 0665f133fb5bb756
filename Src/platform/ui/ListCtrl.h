/*
 * Defines the vocabulary shared by a list view, its header, the code that fills them and the
 * parent window that hears from them. A caller describes an item or column in a struct whose mask
 * names the valid fields, and passes it to CListCtrl or CHeaderCtrl. Events travel the other way
 * as notification structs that begin with an NMHDR, whose code tells the parent which struct it
 * has. The constants come in families that reuse the same small numbers, so a value has meaning
 * just within its own family.
 */
#pragma once
// The list view control (CListCtrl, report view with columns, items, sub-items, item data and
// states) and the header control (CHeaderCtrl), with their notifications (LVN_, HDN_, NM_ and
// custom draw).

#include "platform/ui/Controls.h"
#include "platform/ui/PlatformUiExport.h"

// A forward declaration is enough, because image lists appear here as pointers alone.
class CImageList;

// The window class name CListCtrl::CreateEx passes when it makes the window.
#define WC_LISTVIEW L"SysListView32"
#define WC_HEADER L"SysHeader32"

// ---- List view ----
constexpr DWORD LVS_ICON = 0x0;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SMALLICON = 0x2;
constexpr DWORD LVS_LIST = 0x3;
// The four view types are values in the two low bits and not separate flags. Compare (style &
// LVS_TYPEMASK) with the type: LVS_LIST is 0x3 and so contains the LVS_REPORT bit.
constexpr DWORD LVS_TYPEMASK = 0x3;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_SORTASCENDING = 0x10;
constexpr DWORD LVS_SORTDESCENDING = 0x20;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x40;
constexpr DWORD LVS_NOLABELWRAP = 0x80;
constexpr DWORD LVS_AUTOARRANGE = 0x100;
constexpr DWORD LVS_EDITLABELS = 0x200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x400;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended list styles go to SetExtendedStyle. They are separate from both the LVS_ styles and the
// dwExStyle argument of CreateEx, though the numbers overlap.
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x2;
constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
constexpr DWORD LVS_EX_TRACKSELECT = 0x8;
// Lets the user reorder columns by dragging, after which a column's index and its place on screen
// can differ.
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x10;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x40;
constexpr DWORD LVS_EX_TWOCLICKACTIVATE = 0x80;
constexpr DWORD LVS_EX_INFOTIP = 0x400;
constexpr DWORD LVS_EX_LABELTIP = 0x4000;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x10000;

// Bits of LVITEM::mask. They name the fields that a call reads or fills; a field whose bit is
// missing may hold anything.
constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;
constexpr UINT LVIF_INDENT = 0x10;
constexpr UINT LVIF_NORECOMPUTE = 0x800;

// Item states, used in state and stateMask. The low ones are independent bits, while the two masks
// further down each enclose a four-bit number.
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVIS_CUT = 0x4;
constexpr UINT LVIS_DROPHILITED = 0x8;
constexpr UINT LVIS_OVERLAYMASK = 0xF00;
// Bits 12 to 15 hold a state image number, with 0 meaning none. Check boxes use 1 for unchecked
// and 2 for checked.
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Shifts an image number into the state image bits: 2 becomes 0x2000. The number should lie
// between 0 and 15, as larger ones run past the mask.
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)

// No condition on state: any row matches.
constexpr UINT LVNI_ALL = 0x0;
// This and LVNI_SELECTED must keep the values of LVIS_FOCUSED and LVIS_SELECTED, because
// GetNextItem compares them with row states directly.
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;
constexpr UINT LVNI_ABOVE = 0x100;
// Downwards is the direction GetNextItem takes unless LVNI_ABOVE is given.
constexpr UINT LVNI_BELOW = 0x200;

// Bits of LVCOLUMN::mask, with the same role as LVIF_ has for items.
constexpr UINT LVCF_FMT = 0x1;
constexpr UINT LVCF_WIDTH = 0x2;
constexpr UINT LVCF_TEXT = 0x4;
constexpr UINT LVCF_SUBITEM = 0x8;
constexpr UINT LVCF_IMAGE = 0x10;
constexpr UINT LVCF_ORDER = 0x20;
constexpr int LVCFMT_LEFT = 0x0;
constexpr int LVCFMT_RIGHT = 0x1;
constexpr int LVCFMT_CENTER = 0x2;
// Alignment is a value in the two low bits of fmt, so mask before comparing.
constexpr int LVCFMT_JUSTIFYMASK = 0x3;
// A special width for SetColumnWidth. In the InsertColumn overload with loose arguments the same
// -1 means that no width was given.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Codes for GetItemRect, which gives the whole row for the two bounds codes and the first column's
// cell for the others.
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
constexpr UINT LVIR_SELECTBOUNDS = 3;

// Image lists of SetImageList: large icons, small icons, state images.
constexpr int LVSIL_NORMAL = 0;
// These numbers index the peer's image list slots directly, so they have to stay 0, 1 and 2.
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVHT_NOWHERE = 0x1;
constexpr UINT LVHT_ONITEMICON = 0x2;
constexpr UINT LVHT_ONITEMLABEL = 0x4;
constexpr UINT LVHT_ONITEMSTATEICON = 0x8;
// A union of three flags, 0xE. Test it with & for non-zero, since a hit on one part does not equal
// the whole.
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// Has the same value as LVHT_ONITEMSTATEICON, so the flag alone cannot tell the two apart; look at
// the returned item index as well.
constexpr UINT LVHT_ABOVE = 0x8;
constexpr UINT LVHT_BELOW = 0x10;

constexpr UINT LVFI_PARAM = 0x1;
constexpr UINT LVFI_STRING = 0x2;
// Matches the beginning of the text and requests a text search by itself, without LVFI_STRING.
constexpr UINT LVFI_PARTIAL = 0x8;
// Continues at the top after the last row, up to and including the start row.
constexpr UINT LVFI_WRAP = 0x20;

// Notification codes count down from here. As unsigned values -100 is 0xFFFFFF9C and
// LVN_ITEMCHANGED, one lower, is 0xFFFFFF9B, so compare them as UINT and not with a negative int.
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_BEGINRDRAG = LVN_FIRST - 11;
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_BEGINLABELEDIT = LVN_FIRST - 75;
constexpr UINT LVN_ENDLABELEDIT = LVN_FIRST - 76;
constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 77;
constexpr UINT LVN_ODCACHEHINT = LVN_FIRST - 13;
constexpr UINT ODT_LISTVIEW = 102;

// The low bits number the phase and are not flags: 0x3 is pre-erase, not pre-paint with
// post-paint. Compare the whole stage with ==.
constexpr DWORD CDDS_PREPAINT = 0x1;
constexpr DWORD CDDS_POSTPAINT = 0x2;
constexpr DWORD CDDS_PREERASE = 0x3;
constexpr DWORD CDDS_POSTERASE = 0x4;
constexpr DWORD CDDS_ITEM = 0x10000;
// Item stages add the item bit to a phase, here 0x10001. A sub-item stage adds CDDS_SUBITEM on
// top, so pre-painting one cell is 0x30001.
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x20000;
// What the parent returns from a custom draw notification. The notify values ask for further
// notifications and may be combined with CDRF_NEWFONT.
constexpr LRESULT CDRF_DODEFAULT = 0x0;
constexpr LRESULT CDRF_NEWFONT = 0x2;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x4;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
// Deliberately equal to CDRF_NOTIFYITEMDRAW: the stage being answered decides whether items or
// sub-items are meant.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x40;
// Custom draw has its own state numbers. Selected is 0x1 here but 0x2 in LVIS_SELECTED, so
// uItemState must not be tested with LVIS_ values.
constexpr UINT CDIS_SELECTED = 0x1;
constexpr UINT CDIS_FOCUS = 0x10;
// An ordinary RGB colour has a zero high byte, so neither this mark nor CLR_DEFAULT can be
// mistaken for one.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Describes an item or one of its cells, both for setting and for reading. Zero it first and set
// the mask along with the fields in use.
struct PLATFORMUI_EXPORT LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // The bits of state that take part in a change. State 0 with LVIS_SELECTED here deselects,
    // whereas a zero mask names no bits at all.
    UINT stateMask;
    // The text when setting, the caller's buffer when reading, which is why it is not const.
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LVITEM = LVITEMW;
using LPLVITEM = LVITEMW*;

// Describes a column for InsertColumn, SetColumn and GetColumn, again with a mask over its fields.
struct PLATFORMUI_EXPORT LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    // The size of the buffer in characters when reading. GetColumn leaves the text out if it is
    // not positive.
    int cchTextMax;
    int iSubItem;
    int iImage;
    // The position on screen, counted from the left, as opposed to the column index passed to the
    // calls.
    int iOrder;
};
using LVCOLUMN = LVCOLUMNW;
using LPLVCOLUMN = LVCOLUMNW*;

// Search terms for CListCtrl::FindItem, which works from the flags, the text and the data value.
struct PLATFORMUI_EXPORT LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
using LVFINDINFO = LVFINDINFOW;

// The caller sets the point; the hit tests write the flags and the item, and SubItemHitTest the
// sub-item too.
struct PLATFORMUI_EXPORT LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
    int iGroup;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

// NMHDR comes first, so a handler can cast the NMHDR pointer it receives to this type after
// looking at the code.
struct PLATFORMUI_EXPORT NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // Compare both states to see what changed: a row has just become selected when LVIS_SELECTED
    // is set here and clear in uOldState.
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// Begins with the same fields in the same order as NMLISTVIEW and adds the key flags at the end.
// Keep the two in step.
struct PLATFORMUI_EXPORT NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct PLATFORMUI_EXPORT NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;

// Carries a whole item, so the parent can answer a request for text by filling item, guided by its
// mask.
struct PLATFORMUI_EXPORT NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};
using NMLVDISPINFO = NMLVDISPINFOW;

// The items an owner-data list is about to ask for (LVN_ODCACHEHINT).
struct PLATFORMUI_EXPORT NMLVCACHEHINT {
    NMHDR hdr;
    int iFrom;
    int iTo;
};
using LPNMLVCACHEHINT = NMLVCACHEHINT*;

// The part of custom draw common to the controls. The stage decides which of the remaining fields
// mean something.
struct PLATFORMUI_EXPORT NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// Extends NMCUSTOMDRAW, which must stay the first member so that one pointer serves as either
// type. A parent sets the text colours here before the item is drawn.
struct PLATFORMUI_EXPORT NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
    DWORD dwItemType;
    COLORREF clrFace;
    int iIconEffect;
    int iIconPhase;
    int iPartId;
    int iStateId;
    RECT rcText;
    UINT uAlign;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// ---- Header ----
constexpr UINT HDI_WIDTH = 0x1;
// Shares its bit with HDI_WIDTH because both refer to the single field cxy.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x2;
constexpr UINT HDI_FORMAT = 0x4;
constexpr UINT HDI_LPARAM = 0x8;
constexpr UINT HDI_BITMAP = 0x10;
constexpr UINT HDI_IMAGE = 0x20;
constexpr UINT HDI_ORDER = 0x80;
constexpr int HDF_LEFT = 0x0;
constexpr int HDF_RIGHT = 0x1;
constexpr int HDF_CENTER = 0x2;
// Alignment is a value in the two low bits of fmt; the other HDF_ constants are flags beside it.
constexpr int HDF_JUSTIFYMASK = 0x3;
constexpr int HDF_IMAGE = 0x800;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_BITMAP = 0x2000;
constexpr int HDF_OWNERDRAW = 0x8000;
constexpr int HDF_SORTUP = 0x400;
constexpr int HDF_SORTDOWN = 0x200;
constexpr int HDF_CHECKBOX = 0x40;
constexpr int HDF_CHECKED = 0x80;
// Header codes count down from -300, apart from the list view's own range that starts at -100.
constexpr UINT HDN_FIRST = static_cast<UINT>(-300);
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 20;
constexpr UINT HDN_ITEMCHANGED = HDN_FIRST - 21;
constexpr UINT HDN_ITEMCLICK = HDN_FIRST - 22;
constexpr UINT HDN_ITEMDBLCLICK = HDN_FIRST - 23;
constexpr UINT HDN_DIVIDERDBLCLICK = HDN_FIRST - 25;
constexpr UINT HDN_BEGINTRACK = HDN_FIRST - 26;
constexpr UINT HDN_ENDTRACK = HDN_FIRST - 27;
constexpr UINT HDN_TRACK = HDN_FIRST - 28;
constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;

// Describes a header item, with HDI_ bits in mask naming the fields in use.
struct PLATFORMUI_EXPORT HDITEMW {
    UINT mask;
    int cxy;
    LPWSTR pszText;
    void* hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using HDITEM = HDITEMW;
using LPHDITEM = HDITEMW*;

struct PLATFORMUI_EXPORT NMHEADERW {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMW* pitem;
};
using NMHEADER = NMHEADERW;
using LPNMHEADER = NMHEADERW*;

// The column header as a window of its own. For a list view it is obtained with
// CListCtrl::GetHeaderCtrl rather than created by hand.
class PLATFORMUI_EXPORT CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetItemCount() const;
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
    BOOL SetItem(int nPos, HDITEM* pHeaderItem);
    int InsertItem(int nPos, HDITEM* phdi);
    BOOL DeleteItem(int nPos);
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
};

// Adds no data members to CWnd: what it reports is looked up through m_hWnd on each call. Derived
// classes can override DrawItem and OnChildNotify.
class PLATFORMUI_EXPORT CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Declaring this overload would hide those of CWnd, so the using line after it brings them
    // back.
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::CreateEx;

    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const;

    // Columns; the index of the new column, or -1.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    // With the default count the array must hold one int for each column; ask
    // GetHeaderCtrl()->GetItemCount() for the number.
    BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
    BOOL SetColumnOrderArray(int iCount, LPINT piArray);
    CHeaderCtrl* GetHeaderCtrl() const;

    // Items; the index of the new item, or -1. A text (of the item or a sub-item) may be
    // LPSTR_TEXTCALLBACK: the parent gives it with LVN_GETDISPINFO whenever it is asked for.
    // While redraw is off (SetRedraw(FALSE)) items appended at the end reach the view in one
    // change when redraw comes on again; LVN_INSERTITEM still goes out for each at once.
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    // Owner-data lists (LVS_OWNERDATA): the number of items, whose texts are asked for with
    // LVN_GETDISPINFO when shown.
    BOOL SetItemCount(int nItems);
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    // Returns the number of characters copied without the terminator. nLen counts the terminator
    // in.
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

    int GetNextItem(int nItem, int nFlags) const;
    POSITION GetFirstSelectedItemPosition() const;
    // For a loop that runs while pos is not null, starting from GetFirstSelectedItemPosition.
    int GetNextSelectedItem(POSITION& pos) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;

    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int SubItemHitTest(LPLVHITTESTINFO pInfo);
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Update(int nItem);
    BOOL Scroll(CSize size);

    // Sorts by the items' data through the comparison (negative: first before second).
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    // As SortItems, with the items' indexes in place of their data.
    BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    int GetStringWidth(LPCTSTR lpsz) const;

    // Edits an item's label in place: LVN_BEGINLABELEDIT (non-zero refuses), then
    // LVN_ENDLABELEDIT (null text when cancelled; non-zero accepts the new text).
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
    BOOL CancelEditLabel();
    // Owner-drawn lists (LVS_OWNERDRAWFIXED) draw here when the parent leaves WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Must call the base for messages it does not handle itself, as the implementation does for
    // all but WM_DRAWITEM.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
