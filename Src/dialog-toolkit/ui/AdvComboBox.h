#pragma once
// A drop-down-list combo box drawn and run by the library: a plain window that keeps its items
// itself (with the sort style in the platform's sorted order, else as added), answers the combo-box messages,
// sends the combo-box notifications to its notify window and opens its own drop window with a
// list box and a scroll bar, below the box or, when too little room is left below, above it.
// Base of the in-place combo of the extended list, which the list hands out (InPlaceCombo).

#include "platform/ui/Controls.h"
#include "platform/ui/GdiClasses.h"

#include <list>
#include <memory>
#include "dialog-toolkit/FacettaExport.h"

namespace XListCtrl {

class CDropWnd;

// Messages between the box and its drop window.
constexpr UINT WM_SELECTED_ITEM = WM_USER + 1;  // wParam: the chosen list index
constexpr UINT WM_DESTROY_DROPLIST = WM_USER + 2;
constexpr UINT WM_SET_CAPTURE = WM_USER + 3;
constexpr UINT WM_RELEASE_CAPTURE = WM_USER + 4;
constexpr UINT WM_TOGGLE_DROPLIST = WM_USER + 101;

struct FACETTA_EXPORT ComboItem {
    CString text;
    int data = 0;
};

class FACETTA_EXPORT CAdvComboBox : public CWnd {
    DECLARE_DYNAMIC(CAdvComboBox)
public:
    explicit CAdvComboBox(CWnd* notifyWnd = nullptr);
    ~CAdvComboBox() override;

    // Creates the box as a child (not used by the extended list, which creates it directly).
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Editing ended by Escape or focus loss, and by a choice or Return: empty here.
    virtual void OnEscapeHook() {}
    virtual void OnCompleteHook() {}
    virtual CFont* GetComboFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }

    // At the end, with the sort style too (it is not honoured); its index.
    int AddString(LPCTSTR text);
    // At `index` (-1: at the end) without sorting; its index, or CB_ERR beyond the end.
    int InsertString(int index, LPCTSTR text);
    int SetItemData(int index, int data);
    int GetItemData(int index) const;
    // From the item at `start` (-1: from 0), equal text, case-sensitive; -1 when none.
    int FindStringExact(int start, LPCTSTR text) const;
    int SetCurSel(int index);
    int GetCurSel() const;
    void GetLBText(int index, CString& text) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void ResetContent();
    void SetMaxVisibleRows(int rows) { m_maxRows = rows; }
    int GetMaxVisibleRows() const { return m_maxRows; }
    bool IsDropped() const { return m_dropWnd != nullptr; }
    CDropWnd* DropWindow() const { return m_dropWnd.get(); }
    const CString& CurrentText() const { return m_currentText; }

    void ToggleDropList();
    // Where the drop window goes (screen coordinates): below the box unless fewer than
    // minRowsBelow rows fit there; maxRows -1 is unlimited.
    static CRect DropRect(const CRect& box, const CRect& screen, int itemCount, int itemHeight, int maxRows,
                          int minRowsBelow, int widestText, int scrollWidth);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnChildActivate();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    LRESULT OnSelectedItem(WPARAM index, LPARAM);
    LRESULT OnDestroyDropList(WPARAM, LPARAM);
    LRESULT OnToggleDropList(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    void Notify(UINT code);
    void CloseDropList();
    void OpenDropList();
    void MakeFont();
    // A navigation key; true when it was consumed.
    bool NavigationKey(UINT key);
    void SelectPrevNext(int step, bool page);
    void DrawThemed(CDC* dc, const CRect& client, const CRect& button);
    void DrawClassic(CDC* dc, const CRect& client, const CRect& button);

    CWnd* m_pNotifyWnd;
    int m_nCurSel = -1;
    CString m_currentText;
    CFont m_font;
    CRect m_buttonRect;
    std::unique_ptr<CDropWnd> m_dropWnd;
    bool m_bDropListVisible = false;
    bool m_bSelItem = false;
    std::list<ComboItem> m_items;
    int m_wheelDelta = 0;
    bool m_bHasFocus = false;
    int m_nMinRowsBelow = 5;
    bool m_bButtonHot = false;
    bool m_bTrackTimer = false;
    int m_maxRows = -1;
};

// The list of the drop window: selects the item under the mouse and chooses it on release. The
// mouse leaving it gives the capture back to the drop window.
class FACETTA_EXPORT CDropListBox : public CListBox {
public:
    explicit CDropListBox(CAdvComboBox& box) : m_box(box) {}

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CAdvComboBox& m_box;
};

// The scroll bar of the drop window: scrolls the list by rows, pages or to the thumb; the mouse
// leaving it and the end of scrolling give the capture back to the drop window.
class FACETTA_EXPORT CDropScrollBar : public CScrollBar {
public:
    explicit CDropScrollBar(CListBox& list) : m_list(list) {}
    void Follow();

protected:
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CListBox& m_list;
};

class FACETTA_EXPORT CDropWnd : public CWnd {
public:
    CDropWnd(CAdvComboBox& box, const std::list<ComboItem>& items);
    ~CDropWnd() override;

    BOOL Open(const CRect& rect, CFont* font, int selection);
    CDropListBox& List() { return m_list; }
    CDropScrollBar& ScrollBar() { return m_scroll; }
    int VisibleRows() const;
    CSize MinimumSize() const { return m_minSize; }
    CSize MaximumSize() const { return m_maxSize; }

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnGetMinMaxInfo(MINMAXINFO* info);
    // A press on the grip starts sizing the window; a press outside it closes it.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    // The capture follows the mouse: to the list or the scroll bar over them (not while sizing).
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnSetCapture(WPARAM, LPARAM);
    LRESULT OnReleaseCapture(WPARAM, LPARAM);
    void OnActivateApp(BOOL active, UINT thread);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    CRect GripRect() const;

    CAdvComboBox& m_box;
    const std::list<ComboItem>& m_items;
    CDropListBox m_list;
    CDropScrollBar m_scroll;
    CSize m_minSize;
    CSize m_maxSize;
    bool m_sizing = false;
    CPoint m_sizeAnchor;  // screen point of the press on the grip
    CSize m_sizeStart;    // the window's size then
};

}  // namespace XListCtrl
