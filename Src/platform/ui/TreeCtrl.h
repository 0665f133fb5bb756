/*
 * Declares a Windows-style tree control on top of CWnd, together with the constants and structures
 * that callers and the parent window exchange with it. Items are addressed by opaque handles:
 * inserting returns one, and the navigation, expanding and item calls take it back. A TVITEMW
 * carries item properties, with mask bits naming the fields in use, and is embedded in the insert
 * and notification structures. The inline getters and selectors pass a TVGN code to GetNextItem or
 * Select, so a change to navigation or selection belongs in those two. Select, Expand and
 * EditLabel involve the parent through notifications, which can refuse the action.
 */
#pragma once
// The tree view control (CTreeCtrl): items with text, images, item data, states and check
// boxes under TVI_ROOT, navigation (GetNextItem with TVGN_*), expanding, selection, label
// editing, hit tests, and the TVN_ and NM_ notifications to the parent.

#include "platform/ui/Controls.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

class CImageList;

#define WC_TREEVIEW L"SysTreeView32"

// Stays incomplete here, so code using this header can store and compare handles but not look
// inside an item. A handle is a plain pointer and cannot tell whether its item still exists: drop
// it once the item is deleted.
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

// Marker values, not addresses. The negative int is sign-extended and wraps to the top of the
// address range, 0xFFFFFFFFFFFF0000 in 64 bits. Code that takes a handle must compare it with
// these markers before following it as a pointer.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

// Single bits, to be combined with the window styles in dwStyle: buttons, lines and lines at the
// root together are 0x0007.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
constexpr DWORD TVS_INFOTIP = 0x0800;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;

// Bits for TVITEMW::mask. Each names a field or group of fields that takes part in the call;
// fields without their bit need not hold meaningful values.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
// Not a flag but a four-bit number held in bits 8 to 11: overlay image 3 is stored as 0x0300.
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
// The state image number, in bits 12 to 15: image 2 is 0x2000, read back as (state & 0xF000) >>
// 12. Pass the whole mask when changing it, or bits of the old number remain mixed with the new
// one.
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

// One set of codes for two calls: GetNextItem reads a relation with them, while Select uses the
// caret, drop highlight and first visible codes to set one.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Equals TVE_COLLAPSE | TVE_EXPAND, so testing the TVE_EXPAND bit alone also matches a toggle.
// Compare the low two bits as one value.
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVE_COLLAPSERESET = 0x8000;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// Combines to 0x0046. A hit on the expand button (0x0010), the indent or the space right of the
// label gives zero against it, so it tells clicks on the item itself from those around it.
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;

// How a selection changed (NMTREEVIEW::action).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// The two values are 0 and 2, with a gap between them, so they do not serve directly as indexes
// into a pair.
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// Notification codes are negative numbers kept in a UINT: -400 wraps to 0xFFFFFE70, and the
// subtractions below go on from there. TVN_SELCHANGED is thus -451, or 0xFFFFFE3D. Compare them as
// UINT, not with a wider signed type.
constexpr UINT TVN_FIRST = static_cast<UINT>(-400);
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 51;
constexpr UINT TVN_GETDISPINFO = TVN_FIRST - 52;
constexpr UINT TVN_SETDISPINFO = TVN_FIRST - 53;
constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 55;
constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 56;
constexpr UINT TVN_BEGINRDRAG = TVN_FIRST - 57;
constexpr UINT TVN_DELETEITEM = TVN_FIRST - 58;
constexpr UINT TVN_BEGINLABELEDIT = TVN_FIRST - 59;
constexpr UINT TVN_ENDLABELEDIT = TVN_FIRST - 60;

// The shared carrier for item properties. The aliases below, TVITEMEX included, all name this one
// layout, so no extended fields exist behind the longer name.
struct PLATFORMUI_EXPORT TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Names the bits of state that count. With state 0 and stateMask TVIS_BOLD, bold is switched
    // off and the other states are left alone.
    UINT stateMask;
    LPWSTR pszText;
    // Capacity of the pszText buffer in characters, not bytes, for calls that write text into it.
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TVITEM = TVITEMW;
using LPTVITEM = TVITEMW*;
using TV_ITEM = TVITEMW;
using TVITEMEX = TVITEMW;

struct PLATFORMUI_EXPORT TVINSERTSTRUCTW {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    // Both members have the same type and share storage, so filling item or itemex gives the same
    // result.
    union {
        TVITEMW itemex;
        TVITEMW item;
    };
};
using TVINSERTSTRUCT = TVINSERTSTRUCTW;
using LPTVINSERTSTRUCT = TVINSERTSTRUCTW*;
using TV_INSERTSTRUCT = TVINSERTSTRUCTW;

// hdr comes first, as in the other notification structures here, so a handler given an NMHDR
// pointer can cast it to the full type once it has checked the code.
struct PLATFORMUI_EXPORT NMTREEVIEWW {
    NMHDR hdr;
    UINT action;
    // For a selection change, the item losing the selection and, in itemNew, the one gaining it.
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = NMTREEVIEWW*;
using NM_TREEVIEW = NMTREEVIEWW;

struct PLATFORMUI_EXPORT NMTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
};
using NMTVDISPINFO = NMTVDISPINFOW;
using LPNMTVDISPINFO = NMTVDISPINFOW*;
using TV_DISPINFO = NMTVDISPINFOW;

struct PLATFORMUI_EXPORT NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
using LPNMTVKEYDOWN = NMTVKEYDOWN*;
using TV_KEYDOWN = NMTVKEYDOWN;

// Question and answer in one: the caller fills pt, and the hit test supplies flags (TVHT_ bits)
// and hItem.
struct PLATFORMUI_EXPORT TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

class PLATFORMUI_EXPORT CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Declaring CreateEx in this class hides every CWnd overload of that name; the using
    // declaration after it makes them callable again.
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::CreateEx;

    // Inserting: the new item, or null (invalid parent). hInsertAfter: TVI_FIRST, TVI_LAST,
    // TVI_SORT (by text, case-insensitive) or a child of the parent.
    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    // With the defaults, the item is appended as the last one at the top level.
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Many children of hParent at once, each where TVI_SORT would put it after those before it
    // (the same tree as inserting them one by one with TVI_SORT, in far fewer steps): the new
    // items in the order given; all null for an invalid parent.
    std::vector<HTREEITEM> InsertSortedItems(HTREEITEM hParent, const std::vector<TVITEMW>& items);
    // Deletes the item with its children (TVN_DELETEITEM for each); TVI_ROOT deletes all.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    // Navigation.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    // Passes null because the code alone determines the answer; the other getters that take no
    // item do the same.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
    // The caret item is the selected one. The drop highlight below is a separate mark, and setting
    // it goes through a different code.
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

    // Selection by the program also tells the parent (TVN_SELCHANGING may refuse it).
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
    // TVN_ITEMEXPANDING (non-zero refuses) and TVN_ITEMEXPANDED; FALSE when refused or the
    // item has no children. An item already in the asked state stays, without notifications.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);

    // The method is const but pItem is not: the structure tells which item and fields are wanted
    // and receives the values.
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(TVITEM* pItem);
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;

    // Reports the TVHT_ bits through pFlags when the caller passes a pointer; the overload below
    // carries the same exchange in one structure.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;

    // TVN_BEGINLABELEDIT (non-zero refuses), then an edit box over the item; the parent's
    // answer to TVN_ENDLABELEDIT (TRUE) takes the new text.
    CEdit* EditLabel(HTREEITEM hItem);
    CEdit* GetEditControl() const;
    BOOL EndEditLabelNow(BOOL fCancelWithoutSave);

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    UINT GetIndent() const;
    void SetIndent(UINT nIndent);
    int GetItemHeight() const;
    UINT GetVisibleCount() const;
    COLORREF SetBkColor(COLORREF clr);
    COLORREF SetTextColor(COLORREF clr);
    BOOL SortChildren(HTREEITEM hItem);
};

// Message map shorthand: the handler gets the ON_NOTIFY signature, with an NMHDR pointer that can
// be cast to NMTREEVIEW.
#define ON_TVN_SELCHANGED(id, memberFxn) ON_NOTIFY(TVN_SELCHANGED, id, memberFxn)
