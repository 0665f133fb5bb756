/*
 * Implements a combo box drawn and driven by its own code, with a separate popup that holds a list
 * box, a scroll bar and a size grip. The box owns the items, the selection and the popup; opening
 * fills the list from the items, and closing destroys the popup again. The box keeps the keyboard
 * focus and steers the open list, while the popup and its children pass the mouse capture among
 * themselves. A choice comes back to the box as a message, and the box reports it to its notify
 * window through the usual combo notifications.
 */
#include "dialog-toolkit/ui/AdvComboBox.h"

#include "dialog-toolkit/ui/CursorOver.h"
#include "dialog-toolkit/ui/ThemeLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/ui/TrackingLimits.h"

#include <algorithm>
#include <iterator>

namespace XListCtrl {

IMPLEMENT_DYNAMIC(CAdvComboBox, CWnd)

namespace {

constexpr UINT_PTR kHotTimer = 1;
// Number of items a page key moves the selection while the list is closed; an open list pages by
// its visible rows instead.
constexpr int kPage = 10;
constexpr UINT kListId = 101;
constexpr UINT kScrollId = 100;
constexpr UINT kDropId = 6;

// Combo-box messages of the drop list's top row, and frame-control states of scroll parts.
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;

// Combo-box theme parts and properties.
constexpr int kComboPartDropDownButton = 1;
constexpr int kBorderColourProperty = 3801;
constexpr int kFillColourProperty = 3802;

// The work area is the primary monitor's desktop without the taskbar, in screen coordinates.
// DropRect keeps the popup's position and width within it.
CRect WorkArea() {
    CRect area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAdvComboBox, CWnd)
ON_WM_CREATE()
ON_WM_CHILDACTIVATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_SELECTED_ITEM, OnSelectedItem)
ON_MESSAGE(WM_DESTROY_DROPLIST, OnDestroyDropList)
ON_MESSAGE(WM_TOGGLE_DROPLIST, OnToggleDropList)
END_MESSAGE_MAP()

CAdvComboBox::CAdvComboBox(CWnd* notifyWnd) : m_pNotifyWnd(notifyWnd) {}

// The popup holds a reference to this box, so it goes first, while the box is still whole.
CAdvComboBox::~CAdvComboBox() {
    m_dropWnd.reset();
    if (IsWindow())
        DestroyWindow();
}

BOOL CAdvComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::CreateEx(0, L"SuperComboBox", L"", style | WS_CHILD, rect, parent, id);
}

// Copies the font description rather than the handle, so the box owns its font and does not depend
// on how long the notify window's font lives. Once a font exists, further calls do nothing;
// without a notify window no font is made and a later call can try again. The stock GUI font
// serves when the notify window has none.
void CAdvComboBox::MakeFont() {
    if (m_font.GetSafeHandle() || !m_pNotifyWnd)
        return;
    CFont* source = m_pNotifyWnd->GetFont();
    LOGFONT logFont{};
    if (source && source->GetLogFont(&logFont))
        m_font.CreateFontIndirect(&logFont);
    else if (auto* stock = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))))
        if (stock->GetLogFont(&logFont))
            m_font.CreateFontIndirect(&logFont);
}

// Runs both for a window made by Create and for an existing dialog control that is subclassed. The
// second kind never gets WM_CREATE here, which is why the notify window and the font are set up in
// this method as well as in OnCreate.
void CAdvComboBox::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    if (!m_pNotifyWnd)
        m_pNotifyWnd = GetParent();
    ASSERT(m_pNotifyWnd);
    // Items from the string resource of the control id, split at "\n" (id 0 has none).
    const int id = GetDlgCtrlID();
    CString items;
    if (id != 0 && platform::LoadStringResource(static_cast<UINT>(id), items)) {
        int start = 0;
        // Empty pieces are skipped: "Red\n\nBlue" adds Red and Blue only. After the last piece,
        // start becomes the length plus one, which ends the loop.
        while (start <= items.GetLength()) {
            int end = items.Find(L'\n', start);
            if (end < 0)
                end = items.GetLength();
            if (end > start)
                AddString(items.Mid(start, end - start));
            start = end + 1;
        }
    }
    MakeFont();
}

int CAdvComboBox::OnCreate(LPCREATESTRUCT create) {
    if (CWnd::OnCreate(create) == -1)
        return -1;
    if (!m_pNotifyWnd)
        m_pNotifyWnd = GetParent();
    MakeFont();
    return 0;
}

void CAdvComboBox::OnChildActivate() {
    MakeFont();
    CWnd::OnChildActivate();
}

// ---- Items ----

// The sort style is not honoured: items keep the order of adding.
int CAdvComboBox::AddString(LPCTSTR text) { return InsertString(-1, text); }

// Accepts -1 or the item count to append, and returns the index the item really got. The item data
// starts at 0, and a null text is stored as an empty string.
int CAdvComboBox::InsertString(int index, LPCTSTR text) {
    if (index < -1 || index > GetCount())
        return CB_ERR;
    if (index == -1)
        index = GetCount();
    m_items.insert(std::next(m_items.begin(), index), ComboItem{text ? CString(text) : CString(), 0});
    // The selection stays on its item.
    if (m_nCurSel >= index)
        ++m_nCurSel;
    return index;
}

int CAdvComboBox::SetItemData(int index, int data) {
    if (index < 0 || index >= GetCount())
        return -1;
    std::next(m_items.begin(), index)->data = data;
    return 0;
}

// The result -1 also stands for a bad index, so a stored -1 cannot be told apart from a failure.
int CAdvComboBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount())
        return -1;
    return std::next(m_items.begin(), index)->data;
}

// Compares whole texts with regard to case, from start to the end of the list without wrapping
// round. A negative start means the first item, and of equal texts the first one found wins.
int CAdvComboBox::FindStringExact(int start, LPCTSTR text) const {
    TRACE(L"in CAdvComboBox::FindStringExact:  nIndexStart=%d\n", start);
    if (start < 0)
        start = 0;
    if (start >= GetCount() || !text)
        return -1;
    int index = start;
    for (auto item = std::next(m_items.begin(), start); item != m_items.end(); ++item, ++index)
        if (item->text == text)
            return index;
    return -1;
}

// Changes the selection without notifying anyone. With three items, index 7 returns -1 and leaves
// the selection alone, while -1 clears both index and text. On an empty list the index is stored
// as given and a non-negative one is returned, so m_nCurSel can point past the end; its other
// users therefore check the range.
int CAdvComboBox::SetCurSel(int index) {
    int result = -1;
    if (index < 0 || index >= GetCount()) {
        if (index == -1 || m_items.empty()) {
            m_nCurSel = index;
            if (index == -1)
                m_currentText.Empty();
        }
        result = m_items.empty() && index >= 0 ? index : -1;
    } else {
        m_nCurSel = index;
        m_currentText = std::next(m_items.begin(), index)->text;
        result = index;
    }
    if (IsWindow())
        Invalidate();
    return result;
}

// Looks the current text up instead of returning m_nCurSel, so with equal texts the answer is the
// first of them, whichever was selected.
int CAdvComboBox::GetCurSel() const { return FindStringExact(0, m_currentText); }

void CAdvComboBox::GetLBText(int index, CString& text) const {
    text.Empty();
    if (index >= 0 && index < GetCount())
        text = std::next(m_items.begin(), index)->text;
}

// Items, text and index must be cleared together, because painting and GetCurSel derive one from
// the other.
void CAdvComboBox::ResetContent() {
    m_items.clear();
    m_currentText.Empty();
    m_nCurSel = -1;
    if (IsWindow()) {
        SetWindowText(L"");
        Invalidate();
    }
}

// Answers the standard combo messages from the box's own item list, so callers that use
// SendMessage get the same results as callers of the methods.
LRESULT CAdvComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_ADDSTRING: return AddString(reinterpret_cast<LPCTSTR>(lParam));
    case CB_INSERTSTRING: return InsertString(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case CB_SETCURSEL: return SetCurSel(static_cast<int>(wParam));
    case CB_GETCURSEL: return GetCurSel();
    case CB_SELECTSTRING: {
        // The search matches the whole text, and wParam is the first index looked at; -1 starts at
        // the top.
        const int found = FindStringExact(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
        return found < 0 ? CB_ERR : SetCurSel(found);
    }
    case CB_GETCOUNT: return GetCount();
    case CB_RESETCONTENT: ResetContent(); return CB_OKAY;
    case CB_GETLBTEXT: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index >= GetCount())
            return CB_ERR;
        CString text;
        GetLBText(index, text);
        // The buffer must have room for the text and its terminator, which is the size
        // CB_GETLBTEXTLEN reports here. A null buffer yields just the length.
        if (auto* buffer = reinterpret_cast<wchar_t*>(lParam))
            wcscpy(buffer, text.GetString());
        return text.GetLength();
    }
    case CB_GETLBTEXTLEN: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index >= GetCount())
            return CB_ERR;
        CString text;
        GetLBText(index, text);
        return text.GetLength() + 1;
    }
    // The top row exists only while the popup is open; a closed box answers CB_ERR.
    case CB_GETTOPINDEX: return m_dropWnd ? m_dropWnd->List().GetTopIndex() : CB_ERR;
    case CB_SETTOPINDEX: return m_dropWnd ? m_dropWnd->List().SetTopIndex(static_cast<int>(wParam)) : CB_ERR;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

// The message is sent, not posted, so the receiver's handler runs before this returns and may
// query the box. Callers therefore update the selection before they notify.
void CAdvComboBox::Notify(UINT code) {
    if (m_pNotifyWnd && m_pNotifyWnd->IsWindow() && IsWindow())
        m_pNotifyWnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                                  reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- Painting ----

BOOL CAdvComboBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CAdvComboBox::OnPaint() {
    CPaintDC dc(this);
    // Refreshes the text from the index; with an index out of range the last text stays on show.
    if (m_nCurSel >= 0 && m_nCurSel < GetCount())
        m_currentText = std::next(m_items.begin(), m_nCurSel)->text;
    CRect client;
    GetClientRect(&client);
    const int buttonWidth = GetSystemMetrics(SM_CXHSCROLL);
    // Painting is where the button rectangle gets its value; mouse tracking and the open and close
    // steps use it to repaint just the button.
    m_buttonRect = CRect(client.right - buttonWidth, client.top, client.right, client.bottom);
    const bool enabled = IsWindowEnabled() != FALSE;
    dc.FillSolidRect(&client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (CThemeLibrary::Instance().IsThemed())
        DrawThemed(&dc, client, m_buttonRect);
    else
        DrawClassic(&dc, client, m_buttonRect);

    CRect text(client.left, client.top, m_buttonRect.left, client.bottom);
    // The two adjustments add up to margins of 2 on the left and 1 on the other sides, which keep
    // the highlight off the frame.
    text.DeflateRect(4, 3, 2, 3);
    text.InflateRect(2, 2, 1, 2);
    COLORREF foreground;
    COLORREF background;
    // The highlight marks a focused box with a closed list; while the list is open, the selection
    // is shown there.
    if (m_bHasFocus && !m_dropWnd) {
        foreground = GetSysColor(enabled ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT);
        background = GetSysColor(enabled ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    } else {
        foreground = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        background = GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    dc.FillSolidRect(&text, background);
    dc.SetTextColor(foreground);
    dc.SetBkMode(TRANSPARENT);
    CFont* previous = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    dc.DrawText(m_currentText, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (previous)
        dc.SelectObject(previous);
}

// If the theme gives no colour, the border falls back to black and the fill of a disabled box to
// white.
void CAdvComboBox::DrawThemed(CDC* dc, const CRect& client, const CRect& button) {
    CThemeLibrary& themes = CThemeLibrary::Instance();
    HTHEME theme = themes.OpenThemeData(m_hWnd, L"COMBOBOX");
    COLORREF border = 0;
    if (FAILED(themes.GetThemeColor(theme, 0, 0, kBorderColourProperty, &border)))
        border = 0;
    CBrush frame(border);
    dc->FrameRect(&client, &frame);
    const bool enabled = IsWindowEnabled() != FALSE;
    if (!enabled) {
        COLORREF fill = 0xFFFFFF;
        if (FAILED(themes.GetThemeColor(theme, 0, 0, kFillColourProperty, &fill)))
            fill = 0xFFFFFF;
        CRect text(client.left + 1, client.top + 1, button.left, client.bottom - 1);
        dc->FillSolidRect(&text, fill);
        dc->Draw3dRect(&text, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    }
    // The order of the tests matters: an open list outranks the hot state, which outranks the
    // disabled one.
    const int state = m_dropWnd ? 3 : m_bButtonHot ? 2 : !enabled ? 4 : 1;
    themes.DrawThemeBackground(theme, dc->GetSafeHdc(), kComboPartDropDownButton, state, &button, nullptr);
    themes.CloseThemeData(theme);
}

// Two nested edges, each one pixel wide, form the sunken frame.
void CAdvComboBox::DrawClassic(CDC* dc, const CRect& client, const CRect& button) {
    CRect frame = client;
    dc->Draw3dRect(&frame, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
    frame.DeflateRect(1, 1);
    dc->Draw3dRect(&frame, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    CRect arrow = button;
    // Keeps the arrow button clear of the two-pixel frame at the top, right and bottom; its left
    // side borders on the text and needs no gap.
    arrow.DeflateRect(0, 2, 2, 2);
    UINT state = DFCS_SCROLLDOWN;
    if (m_dropWnd)
        state |= DFCS_PUSHED | DFCS_FLAT;
    if (!IsWindowEnabled())
        state |= DFCS_INACTIVE;
    dc->DrawFrameControl(&arrow, DFC_SCROLL, state);
}

// ---- Mouse ----

void CAdvComboBox::OnLButtonDown(UINT, CPoint point) {
    // The focus comes first, since the keys that steer the open list are handled by the box and
    // the popup does not take the focus.
    SetFocus();
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        ToggleDropList();
}

void CAdvComboBox::OnMouseMove(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // The whole client area counts as hot, not just the button, because a click anywhere in it
    // toggles the list.
    const bool hot = client.PtInRect(point) != FALSE;
    if (hot != m_bButtonHot) {
        m_bButtonHot = hot;
        InvalidateRect(&m_buttonRect, FALSE);
        // No mouse move arrives once the cursor has left the window, so a 50 ms timer watches for
        // that. The flag keeps a second timer from being started.
        if (!m_bTrackTimer) {
            m_bTrackTimer = true;
            SetTimer(kHotTimer, 50, nullptr);
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void CAdvComboBox::OnTimer(UINT_PTR id) {
    if (id != kHotTimer) {
        CWnd::OnTimer(id);
        return;
    }
    // Leaving ends both the hot state and the timer; the next mouse move over the box starts them
    // afresh.
    if (!CursorOverClient(*this)) {
        m_bButtonHot = false;
        m_bTrackTimer = false;
        KillTimer(kHotTimer);
        InvalidateRect(&m_buttonRect, FALSE);
    }
}

BOOL CAdvComboBox::OnMouseWheel(UINT, short delta, CPoint) {
    // Wheel movement is summed up, as fine-grained wheels send less than WHEEL_DELTA (120) at a
    // time. Three deltas of 40 make one step, and a delta of -300 makes two steps and leaves -60
    // for the next message.
    m_wheelDelta += delta;
    while (m_wheelDelta >= WHEEL_DELTA || m_wheelDelta <= -WHEEL_DELTA) {
        const int direction = m_wheelDelta > 0 ? 1 : -1;
        m_wheelDelta -= direction * WHEEL_DELTA;
        if (m_dropWnd) {
            CListBox& list = m_dropWnd->List();
            // Turning the wheel forward gives direction 1 and moves the list up three rows; in a
            // closed box it selects the previous item.
            const int top = std::clamp(list.GetTopIndex() - 3 * direction, 0, GetCount());
            list.SetTopIndex(top);
            m_dropWnd->ScrollBar().Follow();
        } else {
            SelectPrevNext(-direction, false);
        }
    }
    return TRUE;
}

// ---- Keys ----

void CAdvComboBox::SelectPrevNext(int step, bool page) {
    // With the list open, only the highlighted row moves. m_nCurSel and the notifications wait
    // until the row is accepted, so Escape can still drop the choice.
    if (m_dropWnd) {
        CListBox& list = m_dropWnd->List();
        const int count = list.GetCount();
        int selection = list.GetCurSel();
        const int rows = m_dropWnd->VisibleRows();
        if (!page) {
            selection = selection < 0 ? (step > 0 ? 0 : -1) : std::clamp(selection + step, 0, count - 1);
        } else if (step < 0) {
            if (selection <= 0)
                return;
            const int top = list.GetTopIndex();
            // The first page-up goes to the top visible row, the next one a page back with one row
            // of overlap. With 8 rows, top row 10 and row 13 selected, the steps are 10 and then
            // 3.
            selection = selection != top ? top : std::max(top - rows + 1, 0);
        } else {
            const int bottom = std::min(list.GetTopIndex() + rows - 1, count - 1);
            // Page-down mirrors this: with 20 items, 8 rows and top row 0, row 3 goes to 7 and
            // then to 14.
            selection = selection < 0 ? 0 : selection != bottom ? bottom : std::min(bottom + rows - 1, count - 1);
        }
        if (selection < 0)
            return;
        list.SetCurSel(selection);
        m_dropWnd->ScrollBar().Follow();
        if (page) {
            CString text;
            GetLBText(selection, text);
            SetWindowText(text);
        }
        return;
    }
    // With the list closed, each step selects at once. If nothing is selected, a step down takes
    // the first item and a step up does nothing.
    int index = m_nCurSel;
    if (!page) {
        if (index < 0 || index >= GetCount())
            index = step > 0 ? 0 : -1;
        else
            index = std::clamp(index + step, 0, GetCount() - 1);
    } else {
        if (index < 0 || index >= GetCount())
            index = 0;
        // With 25 items, a page down from 18 stops at 24. The inner maximum keeps the upper bound
        // from falling below the lower one when the list is empty.
        index = std::clamp(index + step * kPage, 0, std::max(GetCount() - 1, 0));
    }
    // At either end the index does not change, so no notification goes out.
    if (index < 0 || index == m_nCurSel || GetCount() == 0)
        return;
    m_nCurSel = index;
    m_currentText = std::next(m_items.begin(), index)->text;
    Invalidate();
    Notify(CBN_SELENDOK);
    Notify(CBN_SELCHANGE);
}

bool CAdvComboBox::NavigationKey(UINT key) {
    switch (key) {
    case VK_UP: SelectPrevNext(-1, false); return true;
    case VK_DOWN: SelectPrevNext(1, false); return true;
    case VK_PRIOR: SelectPrevNext(-1, true); return true;
    case VK_NEXT: SelectPrevNext(1, true); return true;
    default: return false;
    }
}

// Takes the keys before they are dispatched, so that a parent dialog does not use Enter, Escape or
// the arrows for itself.
BOOL CAdvComboBox::PreTranslateMessage(MSG* pMsg) {
    const UINT key = static_cast<UINT>(pMsg->wParam);
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
        if (key == VK_RETURN && m_dropWnd) {
            // The handler of this message already closes the list. The call after it then finds no
            // popup and runs OnCompleteHook, which is how Enter also completes the entry.
            SendMessage(WM_SELECTED_ITEM, static_cast<WPARAM>(m_dropWnd->List().GetCurSel()), 0);
            CloseDropList();
            return TRUE;
        }
        if (key == VK_ESCAPE) {
            if (m_dropWnd) {
                CloseDropList();
                Invalidate();
                return TRUE;
            }
            OnEscapeHook();
            return FALSE;
        }
        // Must stand before the navigation keys, or Alt+Up and Alt+Down would be taken as plain
        // arrow keys.
        if (key == VK_F4 || (alt && (key == VK_UP || key == VK_DOWN))) {
            ToggleDropList();
            return TRUE;
        }
        if (NavigationKey(key))
            return TRUE;
    }
    if (pMsg->message == WM_CHAR && m_pNotifyWnd) {
        if (key == VK_ESCAPE) {
            OnEscapeHook();
            return TRUE;
        }
        if (key == VK_RETURN) {
            OnCompleteHook();
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// Serves keys sent straight to the window, which do not pass through PreTranslateMessage.
void CAdvComboBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!NavigationKey(key))
        CWnd::OnKeyDown(key, repeat, flags);
}

void CAdvComboBox::OnChar(UINT key, UINT repeat, UINT flags) {
    if (m_pNotifyWnd && key == VK_ESCAPE)
        OnEscapeHook();
    else if (m_pNotifyWnd && key == VK_RETURN)
        OnCompleteHook();
    else
        CWnd::OnChar(key, repeat, flags);
}

// ---- Focus ----

void CAdvComboBox::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    m_bHasFocus = true;
    Invalidate();
    Notify(CBN_SETFOCUS);
}

void CAdvComboBox::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    m_bHasFocus = false;
    Invalidate();
    // Losing the focus counts as Escape, so nothing in the popup may take the focus while the list
    // is in use.
    OnEscapeHook();
}

// ---- Drop window ----

void CAdvComboBox::ToggleDropList() {
    if (m_dropWnd)
        CloseDropList();
    else
        OpenDropList();
}

LRESULT CAdvComboBox::OnToggleDropList(WPARAM, LPARAM) {
    ToggleDropList();
    return 0;
}

// Works out the popup's screen rectangle from plain numbers, without touching a window. Unless
// maxRows limits it, the height is one line per item plus 2: 20 items of 16 pixels need 322, while
// a limit of 8 rows gives 130.
CRect CAdvComboBox::DropRect(const CRect& box, const CRect& screen, int itemCount, int itemHeight, int maxRows,
                             int minRowsBelow, int widestText, int scrollWidth) {
    const int needed = itemCount * itemHeight + 2;
    const int roomBelow = screen.bottom - box.bottom;
    const bool limited = maxRows > 0 && itemCount > maxRows;
    CRect rect;
    // With 40 pixels below the box and lines of 16, only 2 rows fit; if at least 3 are wanted, the
    // list opens above the box. The first test also keeps the division from a zero height.
    if (itemHeight > 0 && roomBelow / itemHeight < minRowsBelow) {
        const int height = limited ? maxRows * itemHeight + 2 : needed;
        rect.bottom = box.top;
        rect.top = std::max(screen.top, box.top - height);
    } else {
        rect.top = box.bottom;
        const int height = limited ? maxRows * itemHeight : needed;
        rect.bottom = std::min(rect.top + height, screen.bottom) + (limited ? 2 : 0);
        // An empty list would be just 2 pixels high; the scroll bar's width is the least height
        // here, enough for the square size grip.
        rect.bottom = std::max(rect.bottom, rect.top + scrollWidth);
    }
    int width = widestText + scrollWidth + 8;
    if (width < box.Width())
        width = box.Width();
    // Since the width is capped to the screen's, the two shifts below cannot work against each
    // other. A width of 200 from 900 on a screen ending at 1000 moves to 800.
    width = std::min(width, screen.Width());
    rect.left = box.left;
    rect.right = rect.left + width;
    if (rect.right > screen.right)
        rect.OffsetRect(screen.right - rect.right, 0);
    if (rect.left < screen.left)
        rect.OffsetRect(screen.left - rect.left, 0);
    return rect;
}

void CAdvComboBox::OpenDropList() {
    if (m_dropWnd || !IsWindow())
        return;
    CRect box;
    GetWindowRect(&box);
    CClientDC dc(this);
    CFont* previous = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    int widest = 0;
    for (const ComboItem& item : m_items)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(item.text).cx));
    // The sample has a capital and a descender, so it measures the full line height.
    const int itemHeight = static_cast<int>(dc.GetTextExtent(L"Xg").cy) + 2;
    if (previous)
        dc.SelectObject(previous);
    const CRect rect = DropRect(box, WorkArea(), GetCount(), itemHeight, m_maxRows, m_nMinRowsBelow, widest,
                                GetSystemMetrics(SM_CXVSCROLL));
    // Catches an index past the end, which SetCurSel can store while there are no items.
    if (m_nCurSel >= GetCount())
        m_nCurSel = 0;
    m_dropWnd = std::make_unique<CDropWnd>(*this, m_items);
    // On failure the popup object is dropped at once, because a non-null m_dropWnd means "open"
    // throughout the box.
    if (!m_dropWnd->Open(rect, GetComboFont(), m_nCurSel)) {
        m_dropWnd.reset();
        return;
    }
    m_bDropListVisible = true;
    InvalidateRect(&m_buttonRect, FALSE);
    Notify(CBN_DROPDOWN);
}

// Calling this with no popup open is a normal case: it means that a choice was already handled,
// and it completes the entry.
void CAdvComboBox::CloseDropList() {
    if (!m_dropWnd) {
        OnCompleteHook();
        return;
    }
    // Moving the pointer out first makes the box count as closed while the popup is being
    // destroyed, so messages arriving meanwhile cannot close it a second time.
    std::unique_ptr<CDropWnd> drop = std::move(m_dropWnd);
    drop->ShowWindow(SW_HIDE);
    drop->DestroyWindow();
    drop.reset();
    m_bDropListVisible = false;
    if (IsWindow())
        InvalidateRect(&m_buttonRect, FALSE);
    // OnSelectedItem sets the flag before it closes the list; without it the closing is reported
    // as cancelled. The flag is cleared here for the next round.
    if (!m_bSelItem)
        Notify(CBN_SELENDCANCEL);
    m_bSelItem = false;
    Notify(CBN_CLOSEUP);
}

LRESULT CAdvComboBox::OnDestroyDropList(WPARAM, LPARAM) {
    CloseDropList();
    return 0;
}

// Accepts a row of the popup's list. The owner sees CBN_SELENDOK, then CBN_CLOSEUP from the
// closing, and CBN_SELCHANGE last, when text and index are settled. An index out of range gives an
// empty text.
LRESULT CAdvComboBox::OnSelectedItem(WPARAM index, LPARAM) {
    CString text;
    GetLBText(static_cast<int>(index), text);
    m_currentText = text;
    m_nCurSel = FindStringExact(0, m_currentText);
    SetWindowText(m_currentText);
    Notify(CBN_SELENDOK);
    Invalidate();
    m_bSelItem = true;
    CloseDropList();
    InvalidateRect(&m_buttonRect, FALSE);
    Notify(CBN_SELCHANGE);
    return 0;
}

void CAdvComboBox::OnDestroy() {
    // The popup is created without a parent, so Windows does not destroy it along with the box. It
    // is removed directly here, without the closing notifications.
    if (m_dropWnd) {
        m_dropWnd->DestroyWindow();
        m_dropWnd.reset();
    }
    CWnd::OnDestroy();
}

// ---- Drop list ----

BEGIN_MESSAGE_MAP(CDropListBox, CListBox)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// A child of the drop window that sees the mouse leave it hands the capture back.
bool GaveCaptureBack(CWnd& child, CPoint point) {
    CRect client;
    child.GetClientRect(&client);
    if (client.PtInRect(point))
        return false;
    // Releases the capture only if this child holds it, then lets the popup take it, so that
    // clicks beyond the popup are still noticed.
    if (::GetCapture() == child.m_hWnd)
        ::ReleaseCapture();
    if (CWnd* drop = child.GetParent())
        drop->SendMessage(WM_SET_CAPTURE, 0, 0);
    return true;
}

}  // namespace

void CDropListBox::OnMouseMove(UINT flags, CPoint point) {
    if (GaveCaptureBack(*this, point))
        return;
    BOOL outside = FALSE;
    const UINT item = ItemFromPoint(point, outside);
    // The highlight follows the mouse; comparing with the current row avoids repainting on moves
    // within one row.
    if (!outside && static_cast<int>(item) != GetCurSel()) {
        SetCurSel(static_cast<int>(item));
        if (auto* drop = dynamic_cast<CDropWnd*>(GetParent()))
            drop->ScrollBar().Follow();
    }
    CListBox::OnMouseMove(flags, point);
}

// The base handler is left out, since a standard list box takes the focus on a click and the box
// would lose it.
void CDropListBox::OnLButtonDown(UINT, CPoint point) {
    BOOL outside = FALSE;
    const UINT item = ItemFromPoint(point, outside);
    if (!outside)
        SetCurSel(static_cast<int>(item));
}

void CDropListBox::OnLButtonUp(UINT, CPoint point) {
    BOOL outside = FALSE;
    ItemFromPoint(point, outside);
    if (outside || GetCurSel() < 0)
        return;
    // Both messages are posted, because handling them destroys this list and that must not happen
    // inside its own handler. The first one selects and closes; the second then finds the list
    // closed and completes the entry.
    m_box.PostMessage(WM_SELECTED_ITEM, static_cast<WPARAM>(GetCurSel()), 0);
    m_box.PostMessage(WM_DESTROY_DROPLIST, 0, 0);
}

BEGIN_MESSAGE_MAP(CDropScrollBar, CScrollBar)
ON_WM_VSCROLL()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDropScrollBar::OnMouseMove(UINT flags, CPoint point) {
    if (!GaveCaptureBack(*this, point))
        CScrollBar::OnMouseMove(flags, point);
}

// Brings the scroll bar in line after the list was scrolled by key, wheel or hover.
void CDropScrollBar::Follow() {
    if (IsWindow())
        SetScrollPos(m_list.GetTopIndex());
}

void CDropScrollBar::OnVScroll(UINT code, UINT position, CScrollBar*) {
    int top = m_list.GetTopIndex();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(&info);
    // Open set the page to the number of visible rows. With a page of 8, a page up from row 5
    // gives -3, which the clamp below turns into 0.
    const int page = std::max(static_cast<int>(info.nPage), 1);
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<int>(position); break;
    // A standard scroll bar captures the mouse while it is being worked and gives it up at the
    // end, so the popup has to take it back.
    case SB_ENDSCROLL:
        if (CWnd* drop = GetParent())
            drop->SendMessage(WM_SET_CAPTURE, 0, 0);
        return;
    default: return;
    }
    top = std::clamp(top, 0, std::max(m_list.GetCount() - 1, 0));
    m_list.SetTopIndex(top);
    SetScrollPos(top);
}

// ---- Drop window ----

BEGIN_MESSAGE_MAP(CDropWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_GETMINMAXINFO()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_SET_CAPTURE, OnSetCapture)
ON_MESSAGE(WM_RELEASE_CAPTURE, OnReleaseCapture)
AFX_MSG_ENTRY(WM_ACTIVATEAPP, 0, 0, 0, AfxInvoke_ShowWindow, void(BOOL, UINT), OnActivateApp)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDropWnd::CDropWnd(CAdvComboBox& box, const std::list<ComboItem>& items)
    : m_box(box), m_items(items), m_list(box), m_scroll(m_list) {}

CDropWnd::~CDropWnd() {
    if (IsWindow())
        DestroyWindow();
}

// Creates the window, its children and their contents, and shows it last. If a child cannot be
// created, the window is destroyed again and the caller gets FALSE.
BOOL CDropWnd::Open(const CRect& rect, CFont* font, int selection) {
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"SuperComboDropWnd", L"", WS_POPUP | WS_BORDER, rect, nullptr,
                  kDropId))
        return FALSE;
    const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    CRect client;
    GetClientRect(&client);
    // The sizes given here are provisional; Layout places both children.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, CRect(0, 0, 10, 10), this, kListId) ||
        !m_scroll.Create(WS_CHILD | SBS_VERT, CRect(0, 0, scrollWidth, 10), this, kScrollId)) {
        ASSERT(false);
        DestroyWindow();
        return FALSE;
    }
    if (font)
        m_list.SetFont(font);
    for (const ComboItem& item : m_items)
        m_list.AddString(item.text);
    if (selection >= 0)
        m_list.SetCurSel(selection);
    // The user may size it up to 100 pixels beyond its opening size, never narrower than the box.
    platform::ui::RealizeFrame(m_hWnd);
    CRect opened;
    GetWindowRect(&opened);
    CRect box;
    m_box.GetWindowRect(&box);
    // The limits must be stored before they are applied in the call below, as OnGetMinMaxInfo
    // reads them from these members.
    m_minSize = CSize(box.Width(), scrollWidth + 1);
    m_maxSize = CSize(opened.Width() + 100, opened.Height() + 100);
    platform::ui::ApplyTrackingLimits(m_hWnd);
    Layout();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // With a page set, the bar stops at nMax - nPage + 1: for 20 items and 8 rows that is 19 - 8 +
    // 1 = 12, the top row at which the last 8 items show.
    info.nMax = std::max(m_list.GetCount() - 1, 0);
    info.nPage = static_cast<UINT>(VisibleRows());
    info.nPos = m_list.GetTopIndex();
    m_scroll.SetScrollInfo(&info);
    m_scroll.ShowWindow(SW_SHOW);
    // Shows the popup without activating it, so the box keeps the focus.
    ShowWindow(SW_SHOWNA);
    // With the capture, the popup also gets clicks outside its area and can close on them.
    SetCapture();
    return TRUE;
}

// Counts whole rows only and returns at least 1, so paging and the scroll range always have a
// usable step. The lower bound on the row height guards the division against an error value.
int CDropWnd::VisibleRows() const {
    if (!m_list.IsWindow())
        return 1;
    CRect client;
    m_list.GetClientRect(&client);
    const int height = std::max(m_list.GetItemHeight(0), 1);
    return std::max(client.Height() / height, 1);
}

CRect CDropWnd::GripRect() const {
    CRect client;
    GetClientRect(&client);
    const int square = GetSystemMetrics(SM_CXVSCROLL);
    return CRect(client.right - square, client.bottom - square, client.right, client.bottom);
}

void CDropWnd::Layout() {
    // Size messages can arrive while the window is being created, before the children exist.
    if (!m_list.IsWindow())
        return;
    CRect client;
    GetClientRect(&client);
    const int square = GetSystemMetrics(SM_CXVSCROLL);
    CRect list(client.left, client.top, client.right - square, client.bottom);
    list.DeflateRect(1, 1);
    m_list.MoveWindow(&list);
    // The bar ends one square above the bottom, which leaves the corner free for the size grip.
    CRect bar(client.right - square, client.top, client.right, client.bottom - square);
    bar.DeflateRect(1, 1);
    m_scroll.MoveWindow(&bar);
    Invalidate();
}

void CDropWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Layout();
}

void CDropWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CRect frame = client;
    frame.right -= GetSystemMetrics(SM_CXVSCROLL);
    dc.Draw3dRect(&frame, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW));
    CRect grip = GripRect();
    CThemeLibrary& themes = CThemeLibrary::Instance();
    if (themes.IsThemed()) {
        HTHEME theme = themes.OpenThemeData(m_hWnd, L"SCROLLBAR");
        themes.DrawThemeBackground(theme, dc.GetSafeHdc(), 6, 1, &grip, nullptr);
        themes.DrawThemeBackground(theme, dc.GetSafeHdc(), 10, 1, &grip, nullptr);
        themes.CloseThemeData(theme);
    } else {
        dc.DrawFrameControl(&grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

void CDropWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
    info->ptMinTrackSize = POINT{m_minSize.cx, m_minSize.cy};
    info->ptMaxTrackSize = POINT{m_maxSize.cx, m_maxSize.cy};
}

void CDropWnd::OnLButtonDown(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // Because of the capture, the point may lie outside the window; a point inside it on the grip
    // starts the sizing.
    if (client.PtInRect(point)) {
        if (GripRect().PtInRect(point)) {
            CRect window;
            GetWindowRect(&window);
            m_sizing = true;
            m_sizeAnchor = point;
            // The anchor is kept in screen coordinates, the same system OnMouseMove uses to
            // measure the distance dragged.
            ClientToScreen(&m_sizeAnchor);
            m_sizeStart = window.Size();
            if (GetCapture() != this)
                SetCapture();
        }
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    // A click outside closes the drop window and reaches the box as its own click.
    ClientToScreen(&point);
    m_box.PostMessage(WM_DESTROY_DROPLIST, 0, 0);
    CPoint boxPoint = point;
    m_box.ScreenToClient(&boxPoint);
    CRect boxClient;
    m_box.GetClientRect(&boxClient);
    if (boxClient.PtInRect(boxPoint))
        m_box.PostMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(boxPoint.x, boxPoint.y));
}

void CDropWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_sizing) {
        m_sizing = false;
        m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    CWnd::OnLButtonUp(flags, point);
}

void CDropWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_sizing) {
        // The new size is worked out from the size and cursor position at the start, not from the
        // last move, so limits met on the way cause no drift. From 200 by 130, a drag of 30 right
        // and 20 down gives 230 by 150.
        CPoint screen = point;
        ClientToScreen(&screen);
        // The tracking limits keep the size between the box's width and 100 pixels more.
        SetWindowPos(nullptr, 0, 0, m_sizeStart.cx + screen.x - m_sizeAnchor.x,
                     m_sizeStart.cy + screen.y - m_sizeAnchor.y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENWSE));
        return;
    }
    // While the popup holds the capture its children get no mouse messages, so it checks itself
    // whether the cursor is over one of them and hands the capture on. The child returns it
    // through WM_SET_CAPTURE when the cursor leaves.
    const auto over = [&](CWnd& child) {
        if (!child.IsWindow() || !child.IsWindowVisible())
            return false;
        CRect rect;
        child.GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect.PtInRect(point) != FALSE;
    };
    // The focus stays with the box: an in-place combo ends its editing when it loses the focus.
    if (over(m_list)) {
        m_list.SetCapture();
    } else if (over(m_scroll)) {
        m_scroll.SetCapture();
    } else {
        ::SetCursor(::LoadCursor(nullptr, GripRect().PtInRect(point) ? IDC_SIZENWSE : IDC_ARROW));
        CWnd::OnMouseMove(flags, point);
    }
}

LRESULT CDropWnd::OnSetCapture(WPARAM, LPARAM) {
    SetCapture();
    return 0;
}

LRESULT CDropWnd::OnReleaseCapture(WPARAM, LPARAM) {
    // Leaves the capture alone if a child or another window holds it.
    if (GetCapture() == this)
        ReleaseCapture();
    return 0;
}

void CDropWnd::OnActivateApp(BOOL active, UINT) {
    // Switching to another application closes the list. The message is posted, as closing destroys
    // the very window whose handler is running.
    if (!active)
        m_box.PostMessage(WM_DESTROY_DROPLIST, 0, 0);
}

void CDropWnd::OnDestroy() {
    // Gives up the capture and removes the list while the popup's window still exists.
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_list.IsWindow())
        m_list.DestroyWindow();
    CWnd::OnDestroy();
}

}  // namespace XListCtrl
