/*
 * Gives window code the Win32 vocabulary it is written against: constants, message structures,
 * free functions on handles, and the macros that connect messages to member functions. An ON_
 * macro names a message, an invoker template and a handler; the invoker unpacks wParam, lParam or
 * pExtra into typed arguments, calls the handler and stores or returns its answer. For window
 * messages the answer goes into call.result, while for commands and notifications the returned
 * BOOL says whether routing stops. CCmdUI travels through the same routing as pExtra and carries
 * back the state its handlers choose.
 */
#pragma once
// The visible side of windows: the structures and constants of window positions, scrolling and
// system metrics, the free window functions, and the message-map entries of visible windows
// and controls (ON_WM_PAINT, ON_BN_CLICKED, ON_NOTIFY, ON_COMMAND, ...). CWnd's visible
// members are declared in platform/core/Wnd.h and defined by this library.

#include "platform/core/MessageBox.h"
#include "platform/core/Wnd.h"
#include "platform/core/Geometry.h"
#include "platform/ui/PlatformUiExport.h"

// Each handle is a pointer to its own tag type, so the compiler refuses a font where a device
// context is wanted. The tags need no definition because only the pointers are passed around.
struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;
using HBRUSH = HBRUSH__*;
using HICON = HICON__*;
using HRGN = HRGN__*;
using LPINT = int*;

// ---- Window positions ----

constexpr UINT SWP_NOSIZE = 0x0001;
// The flags are single bits to be combined, and the NO flags say which arguments to ignore:
// SWP_NOMOVE drops x and y, SWP_NOSIZE drops cx and cy, and SWP_NOZORDER drops the window to
// insert after. A call that only resizes passes SWP_NOMOVE | SWP_NOZORDER, 0x0006.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
// Second names for flags above with the same bits, so a test for one also finds the other.
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;

// WM_SIZE kinds.
constexpr UINT SIZE_RESTORED = 0;
// These are whole values, not bits: compare OnSize's first argument with ==. SIZE_RESTORED is 0
// and also arrives for an ordinary change of size.
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// GetWindow.
constexpr UINT GW_HWNDFIRST = 0;
// The first four go along the windows that share a parent, while GW_OWNER and GW_CHILD leave that
// row.
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// RedrawWindow.
constexpr UINT RDW_INVALIDATE = 0x0001;
// Most flags come in pairs that ask for opposite things, such as RDW_INVALIDATE with RDW_VALIDATE
// and RDW_ERASE with RDW_NOERASE, so a call uses one of a pair at most.
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// WM_ACTIVATE states.
constexpr UINT WA_INACTIVE = 0;
// The low word of WM_ACTIVATE's wParam. Both non-zero values mean the window becomes active, so
// code that only asks whether it is active compares with WA_INACTIVE.
constexpr UINT WA_ACTIVE = 1;
constexpr UINT WA_CLICKACTIVE = 2;

// Mouse-message key flags.
constexpr UINT MK_LBUTTON = 0x0001;
// Bits that arrive together in one value: a drag with the left button and Ctrl held gives 0x0009.
// Test them with &, never with ==.
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;
// One notch of a usual wheel. Finer wheels send smaller steps, so a handler adds up the deltas and
// acts on each full 120 instead of dividing each message, which would lose the rest.
constexpr int WHEEL_DELTA = 120;

// Hit-test codes (WM_NCHITTEST).
constexpr LRESULT HTERROR = -2;
// The two negative codes are the reason these are signed LRESULT values. OnNcHitTest returns one
// of them, and HTTRANSPARENT passes the question on to a window below in the same thread.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTSIZE = 4;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
// HTLEFT to HTBOTTOMRIGHT run without a gap from 10 to 17, so a range test recognises all the
// sizing edges and corners.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;
constexpr LRESULT HTGROWBOX = HTSIZE;

// WM_SYSCOMMAND.
constexpr UINT SC_SIZE = 0xF000;
// The system uses the low four bits of the command for itself, which is why these values are
// multiples of 16. A handler masks first: 0xF012 & 0xFFF0 is SC_MOVE.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;
constexpr UINT SC_KEYMENU = 0xF100;

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01;
// Mouse buttons share the number space with keys, so GetKeyState can be asked about both.
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
// The plain Shift, Ctrl and Alt codes do not tell left from right; the separate codes from
// VK_LSHIFT on do. VK_MENU is the Alt key.
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
// The digits of the number pad follow each other, so digit n is VK_NUMPAD0 + n: 5 is 0x65.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
// The function keys follow each other too, so key n is VK_F1 + n - 1: F5 is 0x74.
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;

// WM_GETDLGCODE answers.
constexpr UINT DLGC_WANTARROWS = 0x0001;
// A control combines these bits in its answer to OnGetDlgCode to keep keys that the dialog would
// otherwise use for moving the focus.
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so the two cannot be told apart in an answer.
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// WM_CTLCOLOR kinds (nCtlColor of OnCtlColor).
constexpr UINT CTLCOLOR_MSGBOX = 0;
// The numbers follow the order of the WM_CTLCOLOR messages, because AfxInvoke_CtlColor gets the
// kind by subtracting WM_CTLCOLORMSGBOX. A change here would give OnCtlColor the wrong kind.
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// Scroll bars.
constexpr int SB_HORZ = 0;
// SB_HORZ to SB_BOTH name a bar, while the UINT values after them name what the user did. Both
// groups start at 0, so mixing them up compiles without an error.
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
constexpr UINT SB_LINEUP = 0;
// Horizontal and vertical names share their values; whether 0 means up or left follows from the
// message, WM_HSCROLL or WM_VSCROLL.
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
// Sent again and again while the thumb is dragged; SB_THUMBPOSITION comes once when it is let go.
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
// The four value bits make 0x0017. SIF_DISABLENOSCROLL is left out because it names no field; it
// asks for a disabled bar instead of a hidden one and has to be added.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct PLATFORMUI_EXPORT tagSCROLLINFO {
    // Win32 callers set the size and the mask before they pass the structure; the mask says which
    // of the other fields count.
    UINT cbSize;
    UINT fMask;
    int nMin;
    // The range includes nMax, and the page takes up part of it. With nMin 0, nMax 99 and nPage 10
    // the last position the user can reach is 99 - 10 + 1 = 90.
    int nMax;
    UINT nPage;
    int nPos;
    // The full position during a drag, for ranges that do not fit the 16 bits the scroll messages
    // carry.
    int nTrackPos;
};
using SCROLLINFO = tagSCROLLINFO;
using LPSCROLLINFO = tagSCROLLINFO*;

// OnGetMinMaxInfo gets a pointer to this and changes it in place; a field left alone keeps the
// value it arrived with.
struct PLATFORMUI_EXPORT tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using MINMAXINFO = tagMINMAXINFO;
using LPMINMAXINFO = tagMINMAXINFO*;

// Passed by pointer to both position handlers. OnWindowPosChanging may change it to alter the move
// before it happens, whereas OnWindowPosChanged reports what has been done. flags holds SWP_ bits
// that say which fields count.
struct PLATFORMUI_EXPORT tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using WINDOWPOS = tagWINDOWPOS;
using LPWINDOWPOS = tagWINDOWPOS*;

constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
struct PLATFORMUI_EXPORT tagWINDOWPLACEMENT {
    // The size of the structure in bytes, which Win32 callers fill in before use.
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    // Where the window goes when it is restored, kept even while it is minimized or maximized.
    // This makes it the rectangle to save, not the current one.
    RECT rcNormalPosition;
};
using WINDOWPLACEMENT = tagWINDOWPLACEMENT;

constexpr int HELPINFO_WINDOW = 1;
constexpr int HELPINFO_MENUITEM = 2;
struct PLATFORMUI_EXPORT tagHELPINFO {
    UINT cbSize;
    // HELPINFO_WINDOW or HELPINFO_MENUITEM. It decides how iCtrlId and hItemHandle are read: a
    // control and its window, or a menu item and its menu.
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
using HELPINFO = tagHELPINFO;
using LPHELPINFO = tagHELPINFO*;

// Owner drawing.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
// The ODA_ bits say why drawing is asked for and the ODS_ bits say how the item stands now. The
// two share numbers, so ODA_SELECT and ODS_GRAYED are both 0x0002 and must be tested against their
// own fields.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
struct PLATFORMUI_EXPORT tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    // ODA_ bits; several may be set in one request.
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    // The item's rectangle in the coordinates of hDC, which need not start at 0,0, so drawing has
    // to be placed relative to it.
    RECT rcItem;
    ULONG_PTR itemData;
};
using DRAWITEMSTRUCT = tagDRAWITEMSTRUCT;
using LPDRAWITEMSTRUCT = tagDRAWITEMSTRUCT*;
// The handler answers by writing itemWidth and itemHeight; the other fields tell it which item is
// meant.
struct PLATFORMUI_EXPORT tagMEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using MEASUREITEMSTRUCT = tagMEASUREITEMSTRUCT;
using LPMEASUREITEMSTRUCT = tagMEASUREITEMSTRUCT*;

// Layered windows.
constexpr DWORD LWA_COLORKEY = 0x00000001;
// The two bits can be combined: one makes a single colour transparent, the other sets one opacity
// for the whole window.
constexpr DWORD LWA_ALPHA = 0x00000002;

// ---- Free window functions ----

PLATFORMUI_EXPORT HWND GetFocus();
PLATFORMUI_EXPORT HWND SetFocus(HWND hWnd);
PLATFORMUI_EXPORT HWND GetCapture();
PLATFORMUI_EXPORT HWND SetCapture(HWND hWnd);
PLATFORMUI_EXPORT BOOL ReleaseCapture();
PLATFORMUI_EXPORT HWND GetActiveWindow();
PLATFORMUI_EXPORT HWND GetForegroundWindow();
PLATFORMUI_EXPORT HWND GetDesktopWindow();
PLATFORMUI_EXPORT HWND GetParent(HWND hWnd);
PLATFORMUI_EXPORT HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
PLATFORMUI_EXPORT int GetDlgCtrlID(HWND hWnd);
PLATFORMUI_EXPORT BOOL IsWindowVisible(HWND hWnd);
PLATFORMUI_EXPORT BOOL IsWindowEnabled(HWND hWnd);
PLATFORMUI_EXPORT BOOL EnableWindow(HWND hWnd, BOOL bEnable);
PLATFORMUI_EXPORT BOOL ShowWindow(HWND hWnd, int nCmdShow);
PLATFORMUI_EXPORT BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
PLATFORMUI_EXPORT BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
PLATFORMUI_EXPORT BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
PLATFORMUI_EXPORT BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
PLATFORMUI_EXPORT BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
PLATFORMUI_EXPORT BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
PLATFORMUI_EXPORT BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
PLATFORMUI_EXPORT BOOL UpdateWindow(HWND hWnd);
PLATFORMUI_EXPORT BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);
PLATFORMUI_EXPORT int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
// These short names are inline functions and not macros, so members of the same name, in CWnd for
// example, are not rewritten by the preprocessor.
inline BOOL SetWindowText(HWND hWnd, LPCWSTR s) { return SetWindowTextW(hWnd, s); }
inline int GetWindowText(HWND hWnd, LPWSTR s, int n) { return GetWindowTextW(hWnd, s, n); }
PLATFORMUI_EXPORT LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex);
PLATFORMUI_EXPORT LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// The result is cut to LONG. A value as wide as a pointer has to go through the Ptr functions, or
// its upper half is lost where LONG is narrower than LONG_PTR.
inline LONG GetWindowLong(HWND h, int i) { return static_cast<LONG>(GetWindowLongPtrW(h, i)); }
inline LONG SetWindowLong(HWND h, int i, LONG v) { return static_cast<LONG>(SetWindowLongPtrW(h, i, v)); }
PLATFORMUI_EXPORT BOOL GetCursorPos(LPPOINT lpPoint);
PLATFORMUI_EXPORT BOOL SetCursorPos(int x, int y);
PLATFORMUI_EXPORT HWND WindowFromPoint(POINT point);
// Key state: high bit set while the key is down (mouse buttons and modifier keys).
PLATFORMUI_EXPORT SHORT GetKeyState(int nVirtKey);
PLATFORMUI_EXPORT SHORT GetAsyncKeyState(int vKey);
PLATFORMUI_EXPORT UINT GetDoubleClickTime();
PLATFORMUI_EXPORT BOOL MessageBeep(UINT uType);
PLATFORMUI_EXPORT BOOL FlashWindow(HWND hWnd, BOOL bInvert);

// ---- System metrics and colours ----

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CMONITORS = 80;
// The origin of the area that covers all monitors. It is negative when a monitor stands left of or
// above the main one, for example -1920, so a position below zero can still be visible.
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CXPADDEDBORDER = 92;
// Newer names for the frame metrics, with the same indices as the older ones.
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
PLATFORMUI_EXPORT int GetSystemMetrics(int nIndex);

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
// Several colours have two or more names for one index, such as COLOR_BTNFACE and COLOR_3DFACE for
// 15. A switch that lists both names of a pair does not compile.
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_BTNHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
// Colours of the current style; the classic Windows colours where the style has none.
PLATFORMUI_EXPORT COLORREF GetSysColor(int nIndex);

// SystemParametersInfo: only the work area (SPI_GETWORKAREA, pvParam a RECT*) and a few
// integer queries are answered.
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
PLATFORMUI_EXPORT BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
inline BOOL SystemParametersInfo(UINT a, UINT p, PVOID v, UINT f) { return SystemParametersInfoW(a, p, v, f); }
namespace platform::ui {
// The rectangle moved into the screen's work area (SPI_GETWORKAREA), and cut where it is larger.
PLATFORMUI_EXPORT RECT FitIntoWorkArea(const RECT& rect);
}  // namespace platform::ui

// ---- Command user-interface state (ON_UPDATE_COMMAND_UI) ----

class PLATFORMUI_EXPORT CCmdUI {
public:
    virtual ~CCmdUI() = default;
    // The setters are virtual so that a class for one kind of item can apply the state to it
    // directly; handlers call them without knowing what shows the command.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Routes the update to the target; the default state (enabled when a handler exists) is
    // applied when no ON_UPDATE_COMMAND_UI entry answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // The destructor is defaulted and these are plain pointers, so the object owns none of these
    // items; whoever fills them in keeps them alive during the update.
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    // A handler sets this to let the search go on. The update invokers clear it before each
    // handler runs and return its opposite, so a value left by an earlier handler has no effect.
    BOOL m_bContinueRouting = FALSE;
    // What the handlers set, for callers without a menu or a bar to apply it to.
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    CString m_strText;
    BOOL m_bTextChanged = FALSE;
};

// ---- Message-map entries of visible windows ----

namespace platform::ui {
// These two take a handler's argument type from its member pointer, so an invoker can cast lParam
// to exactly what the handler expects. The general form has no body: anything but a matching
// non-const member function, a const one included, stops the compilation.
template <class T>
struct FirstArg;
template <class C, class R, class A, class... Rest>
struct FirstArg<R (C::*)(A, Rest...)> {
    using type = A;
};
// For handlers with at least two parameters: void (C::*)(int, LPDRAWITEMSTRUCT) gives
// LPDRAWITEMSTRUCT.
template <class T>
struct SecondArg;
template <class C, class R, class A, class B, class... Rest>
struct SecondArg<R (C::*)(A, B, Rest...)> {
    using type = B;
};
PLATFORMUI_EXPORT CDC* DcFromParam(WPARAM handle);
// Takes a signed integer as wide as a pointer, so lParam passes as it is and the unsigned wParam
// needs a cast at the call.
inline CWnd* WndFromParam(intptr_t handle) { return CWnd::FromHandle(reinterpret_cast<HWND>(handle)); }
}  // namespace platform::ui

// Reflected notifications travel with these message numbers.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// The handler is a template argument, so each one gets its own plain function with a common
// signature that the map can store. lParam holds the width low and the height high: 0x01E00280 is
// 640 x 480.
template <auto Handler>
BOOL AfxInvoke_Size(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT>(call.wParam), static_cast<SHORT>(LOWORD(call.lParam)),
                                              static_cast<SHORT>(HIWORD(call.lParam)));
    call.result = 0;
    return TRUE;
}
// The casts to SHORT keep the sign, which windows left of or above the origin need: 0xFFF8 becomes
// -8 and not 65528.
template <auto Handler>
BOOL AfxInvoke_Move(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<SHORT>(LOWORD(call.lParam)),
                                              static_cast<SHORT>(HIWORD(call.lParam)));
    call.result = 0;
    return TRUE;
}
// The handler's BOOL becomes the result of the message; for WM_ERASEBKGND non-zero says that the
// background has been drawn.
template <auto Handler>
BOOL AfxInvoke_bD(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = (AfxMapTarget<Handler>(target)->*Handler)(platform::ui::DcFromParam(call.wParam));
    return TRUE;
}
// Serves the client-area mouse messages: wParam holds the MK_ bits and lParam the point.
template <auto Handler>
BOOL AfxInvoke_Mouse(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT>(call.wParam), CPoint(call.lParam));
    call.result = 0;
    return TRUE;
}
// The low word holds the MK_ bits and the high word the signed turn: wParam 0xFF780008 is Ctrl
// with -136, and one notch towards the user, 0xFF88, is -120.
template <auto Handler>
BOOL AfxInvoke_Wheel(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = (AfxMapTarget<Handler>(target)->*Handler)(
        LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)), CPoint(call.lParam));
    return TRUE;
}
// The low word of lParam is the repeat count and the high word the scan code with its flags:
// 0x001E0001 is one press with flags 0x001E. For OnChar the first argument is a character, not a
// key code.
template <auto Handler>
BOOL AfxInvoke_Key(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam));
    call.result = 0;
    return TRUE;
}
// For the focus messages wParam names the other window: the one that loses the focus in
// OnSetFocus, the one that gets it in OnKillFocus.
template <auto Handler>
BOOL AfxInvoke_vWnd(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(platform::ui::WndFromParam(static_cast<intptr_t>(call.wParam)));
    call.result = 0;
    return TRUE;
}
// As above, but for messages that carry the window in lParam, here WM_CAPTURECHANGED.
template <auto Handler>
BOOL AfxInvoke_vWndL(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(platform::ui::WndFromParam(call.lParam));
    call.result = 0;
    return TRUE;
}
// The position is sign-extended and then becomes the handler's UINT: 0xFFFB arrives as 0xFFFFFFFB,
// and a cast to int gives -5 again. The bar is cast without a check of its type, so a handler
// relies on lParam naming a real scroll bar.
template <auto Handler>
BOOL AfxInvoke_Scroll(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(LOWORD(call.wParam), static_cast<SHORT>(HIWORD(call.wParam)),
                                              reinterpret_cast<CScrollBar*>(platform::ui::WndFromParam(call.lParam)));
    call.result = 0;
    return TRUE;
}
// Turns the message number into a CTLCOLOR_ kind: WM_CTLCOLOREDIT is one above WM_CTLCOLORMSGBOX
// and gives CTLCOLOR_EDIT. The brush the handler returns is sent back as the result.
template <auto Handler>
BOOL AfxInvoke_CtlColor(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = reinterpret_cast<LRESULT>((AfxMapTarget<Handler>(target)->*Handler)(
        platform::ui::DcFromParam(call.wParam), platform::ui::WndFromParam(call.lParam),
        call.message - WM_CTLCOLORMSGBOX));
    return TRUE;
}
// For messages whose lParam points to a structure. The handler works on the sender's own data, so
// what it writes there is its answer and the result is just 0.
template <auto Handler>
BOOL AfxInvoke_vL(CCmdTarget* target, AFX_MSGCALL& call) {
    using Arg = typename platform::ui::FirstArg<decltype(Handler)>::type;
    (AfxMapTarget<Handler>(target)->*Handler)(reinterpret_cast<Arg>(call.lParam));
    call.result = 0;
    return TRUE;
}
// The same with a handler that answers: its BOOL becomes the result.
template <auto Handler>
BOOL AfxInvoke_bL(CCmdTarget* target, AFX_MSGCALL& call) {
    using Arg = typename platform::ui::FirstArg<decltype(Handler)>::type;
    call.result = (AfxMapTarget<Handler>(target)->*Handler)(reinterpret_cast<Arg>(call.lParam));
    return TRUE;
}
// The point is in screen coordinates. A menu asked for by keyboard arrives as -1,-1, so the
// handler has to choose a place itself.
template <auto Handler>
BOOL AfxInvoke_ContextMenu(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(platform::ui::WndFromParam(static_cast<intptr_t>(call.wParam)),
                                              CPoint(call.lParam));
    call.result = 0;
    return TRUE;
}
// lParam is 0 when ShowWindow caused the message; other values name a reason such as the owner
// being minimized.
template <auto Handler>
BOOL AfxInvoke_ShowWindow(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam));
    call.result = 0;
    return TRUE;
}
// The command is passed with its low four bits still in place, so the handler does the masking.
template <auto Handler>
BOOL AfxInvoke_SysCommand(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT>(call.wParam), call.lParam);
    call.result = 0;
    return TRUE;
}
// The point is in screen coordinates and the returned HT code is the result, which keeps the sign
// of HTTRANSPARENT.
template <auto Handler>
BOOL AfxInvoke_HitTest(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = (AfxMapTarget<Handler>(target)->*Handler)(CPoint(call.lParam));
    return TRUE;
}
// The arguments have the same types as in AfxInvoke_Mouse but another meaning: the first is an HT
// code and the point is in screen coordinates.
template <auto Handler>
BOOL AfxInvoke_NcMouse(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT>(call.wParam), CPoint(call.lParam));
    call.result = 0;
    return TRUE;
}
// lParam holds the HT code low and the mouse message high. A TRUE result ends the search for a
// cursor, so a handler that has set one must return it.
template <auto Handler>
BOOL AfxInvoke_SetCursor(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = (AfxMapTarget<Handler>(target)->*Handler)(
        platform::ui::WndFromParam(static_cast<intptr_t>(call.wParam)), LOWORD(call.lParam), HIWORD(call.lParam));
    return TRUE;
}
// The low word is the WA_ state and the high word is non-zero for a minimized window; the
// comparison turns it into a proper BOOL.
template <auto Handler>
BOOL AfxInvoke_Activate(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(LOWORD(call.wParam), platform::ui::WndFromParam(call.lParam),
                                              HIWORD(call.wParam) != 0);
    call.result = 0;
    return TRUE;
}
template <auto Handler>
BOOL AfxInvoke_uv(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = static_cast<LRESULT>((AfxMapTarget<Handler>(target)->*Handler)());
    return TRUE;
}
// The rectangle belongs to the sender and is changed in place to limit the size; the result TRUE
// says that the message was handled.
template <auto Handler>
BOOL AfxInvoke_Sizing(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT>(call.wParam), reinterpret_cast<LPRECT>(call.lParam));
    call.result = TRUE;
    return TRUE;
}
// wParam is the number of the control, 0 for a menu, and the second parameter's type decides how
// lParam is cast, so drawing and measuring share this invoker.
template <auto Handler>
BOOL AfxInvoke_Item(CCmdTarget* target, AFX_MSGCALL& call) {
    using Arg = typename platform::ui::SecondArg<decltype(Handler)>::type;
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<int>(call.wParam), reinterpret_cast<Arg>(call.lParam));
    call.result = TRUE;
    return TRUE;
}
template <auto Handler>
BOOL AfxInvoke_Enable(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<BOOL>(call.wParam));
    call.result = 0;
    return TRUE;
}
template <auto Handler>
BOOL AfxInvoke_Setting(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT>(call.wParam), reinterpret_cast<LPCTSTR>(call.lParam));
    call.result = 0;
    return TRUE;
}

// Routed commands and notifications (pExtra: CCmdUI* for updates, AFX_NOTIFY* for WM_NOTIFY).
template <auto Handler>
BOOL AfxInvoke_Cmd(CCmdTarget* target, AFX_MSGCALL&) {
    (AfxMapTarget<Handler>(target)->*Handler)();
    return TRUE;
}
// The handler decides: FALSE lets the search for another handler go on. call.result plays no part
// for commands.
template <auto Handler>
BOOL AfxInvoke_CmdEx(CCmdTarget* target, AFX_MSGCALL& call) {
    return (AfxMapTarget<Handler>(target)->*Handler)(call.nID);
}
// Passes the command number on, so one handler can tell the members of its range apart, for
// instance by call.nID - first.
template <auto Handler>
BOOL AfxInvoke_CmdRange(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(call.nID);
    return TRUE;
}
template <auto Handler>
BOOL AfxInvoke_UpdateUi(CCmdTarget* target, AFX_MSGCALL& call) {
    auto* ui = static_cast<CCmdUI*>(call.pExtra);
    // A null pExtra has to be answered before the handler is called, since handlers use the
    // pointer without a test.
    if (!ui)
        return TRUE;  // asked only whether a handler exists
    ui->m_bContinueRouting = FALSE;
    (AfxMapTarget<Handler>(target)->*Handler)(ui);
    return !ui->m_bContinueRouting;
}
template <auto Handler>
BOOL AfxInvoke_UpdateUiRange(CCmdTarget* target, AFX_MSGCALL& call) {
    auto* ui = static_cast<CCmdUI*>(call.pExtra);
    if (!ui)
        return TRUE;
    ui->m_bContinueRouting = FALSE;
    (AfxMapTarget<Handler>(target)->*Handler)(ui);
    // TRUE ends the routing unless the handler asked to go on.
    return !ui->m_bContinueRouting;
}
// The handler writes its answer through pResult, so call.result is not touched here. Without
// notification data there is nothing to pass, and FALSE says the entry did not handle it.
template <auto Handler>
BOOL AfxInvoke_Notify(CCmdTarget* target, AFX_MSGCALL& call) {
    auto* notify = static_cast<AFX_NOTIFY*>(call.pExtra);
    if (!notify)
        return FALSE;
    (AfxMapTarget<Handler>(target)->*Handler)(notify->pNMHDR, notify->pResult);
    return TRUE;
}
// The handler's BOOL only decides about routing; the value for the control still goes through
// pResult.
template <auto Handler>
BOOL AfxInvoke_NotifyEx(CCmdTarget* target, AFX_MSGCALL& call) {
    auto* notify = static_cast<AFX_NOTIFY*>(call.pExtra);
    if (!notify)
        return FALSE;
    return (AfxMapTarget<Handler>(target)->*Handler)(notify->pNMHDR, notify->pResult);
}
// The control's number comes first, so one handler can serve several controls.
template <auto Handler>
BOOL AfxInvoke_NotifyRange(CCmdTarget* target, AFX_MSGCALL& call) {
    auto* notify = static_cast<AFX_NOTIFY*>(call.pExtra);
    if (!notify)
        return FALSE;
    (AfxMapTarget<Handler>(target)->*Handler)(call.nID, notify->pNMHDR, notify->pResult);
    return TRUE;
}
// Joins both forms: the control's number is passed and the handler's BOOL decides about routing.
// ON_NOTIFY_EX uses it with a single control.
template <auto Handler>
BOOL AfxInvoke_NotifyRangeEx(CCmdTarget* target, AFX_MSGCALL& call) {
    auto* notify = static_cast<AFX_NOTIFY*>(call.pExtra);
    if (!notify)
        return FALSE;
    return (AfxMapTarget<Handler>(target)->*Handler)(call.nID, notify->pNMHDR, notify->pResult);
}

// The handler name is fixed in each of these macros, so a class that uses ON_WM_PAINT must have an
// OnPaint with the signature written here. The zeros stand for the code and the two IDs, which
// these messages do not use.
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, AfxInvoke_vv, void(), OnPaint)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, AfxInvoke_Size, void(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, 0, 0, 0, AfxInvoke_Move, void(int, int), OnMove)
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, AfxInvoke_bD, BOOL(CDC*), OnEraseBkgnd)
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK()                                                                                          \
    AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK()                                                                                          \
    AFX_MSG_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MSG_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MSG_ENTRY(WM_MBUTTONUP, 0, 0, 0, AfxInvoke_Mouse, void(UINT, CPoint), OnMButtonUp)
// The delta is a short here, unlike the UINT of the scroll handlers, so its sign can be used
// directly.
#define ON_WM_MOUSEWHEEL()                                                                                             \
    AFX_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, AfxInvoke_Wheel, BOOL(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, 0, 0, 0, AfxInvoke_vv, void(), OnMouseLeave)
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, 0, 0, 0, AfxInvoke_Key, void(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_MSG_ENTRY(WM_KEYUP, 0, 0, 0, AfxInvoke_Key, void(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, 0, 0, 0, AfxInvoke_Key, void(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() AFX_MSG_ENTRY(WM_SYSKEYDOWN, 0, 0, 0, AfxInvoke_Key, void(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, AfxInvoke_vWnd, void(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, AfxInvoke_vWnd, void(CWnd*), OnKillFocus)
#define ON_WM_HSCROLL() AFX_MSG_ENTRY(WM_HSCROLL, 0, 0, 0, AfxInvoke_Scroll, void(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_MSG_ENTRY(WM_VSCROLL, 0, 0, 0, AfxInvoke_Scroll, void(UINT, UINT, CScrollBar*), OnVScroll)
// Seven entries lead to one handler, which tells them apart by its last argument. Leaving one out
// would keep that kind of control from reaching OnCtlColor.
#define ON_WM_CTLCOLOR()                                                                                               \
    AFX_MSG_ENTRY(WM_CTLCOLORMSGBOX, 0, 0, 0, AfxInvoke_CtlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)               \
    AFX_MSG_ENTRY(WM_CTLCOLOREDIT, 0, 0, 0, AfxInvoke_CtlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)                 \
    AFX_MSG_ENTRY(WM_CTLCOLORLISTBOX, 0, 0, 0, AfxInvoke_CtlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)              \
    AFX_MSG_ENTRY(WM_CTLCOLORBTN, 0, 0, 0, AfxInvoke_CtlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)                  \
    AFX_MSG_ENTRY(WM_CTLCOLORDLG, 0, 0, 0, AfxInvoke_CtlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)                  \
    AFX_MSG_ENTRY(WM_CTLCOLORSCROLLBAR, 0, 0, 0, AfxInvoke_CtlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)            \
    AFX_MSG_ENTRY(WM_CTLCOLORSTATIC, 0, 0, 0, AfxInvoke_CtlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_GETMINMAXINFO() AFX_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, AfxInvoke_vL, void(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_CONTEXTMENU()                                                                                            \
    AFX_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0, AfxInvoke_ContextMenu, void(CWnd*, CPoint), OnContextMenu)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AfxInvoke_ShowWindow, void(BOOL, UINT), OnShowWindow)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, AfxInvoke_SysCommand, void(UINT, LPARAM), OnSysCommand)
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, 0, 0, 0, AfxInvoke_HitTest, LRESULT(CPoint), OnNcHitTest)
#define ON_WM_NCLBUTTONDOWN()                                                                                          \
    AFX_MSG_ENTRY(WM_NCLBUTTONDOWN, 0, 0, 0, AfxInvoke_NcMouse, void(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0, AfxInvoke_SetCursor, BOOL(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_ACTIVATE() AFX_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0, AfxInvoke_Activate, void(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, AfxInvoke_vv, void(), OnSysColorChange)
#define ON_WM_HELPINFO() AFX_MSG_ENTRY(WM_HELP, 0, 0, 0, AfxInvoke_bL, BOOL(HELPINFO*), OnHelpInfo)
#define ON_WM_CHILDACTIVATE() AFX_MSG_ENTRY(WM_CHILDACTIVATE, 0, 0, 0, AfxInvoke_vv, void(), OnChildActivate)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, AfxInvoke_uv, UINT(), OnGetDlgCode)
#define ON_WM_CAPTURECHANGED() AFX_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, AfxInvoke_vWndL, void(CWnd*), OnCaptureChanged)
#define ON_WM_SIZING() AFX_MSG_ENTRY(WM_SIZING, 0, 0, 0, AfxInvoke_Sizing, void(UINT, LPRECT), OnSizing)
#define ON_WM_WINDOWPOSCHANGING()                                                                                      \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, AfxInvoke_vL, void(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED()                                                                                       \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, AfxInvoke_vL, void(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_DRAWITEM() AFX_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, AfxInvoke_Item, void(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM()                                                                                            \
    AFX_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0, AfxInvoke_Item, void(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, 0, 0, 0, AfxInvoke_Enable, void(BOOL), OnEnable)
#define ON_WM_SETTINGCHANGE()                                                                                          \
    AFX_MSG_ENTRY(WM_SETTINGCHANGE, 0, 0, 0, AfxInvoke_Setting, void(UINT, LPCTSTR), OnSettingChange)

// Commands: void OnXxx(); the _EX form returns TRUE when handled (FALSE routes on).
#define ON_COMMAND(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxInvoke_Cmd, void(), memberFxn)
// The handler takes the command number even though the entry names a single ID, so several entries
// can share it.
#define ON_COMMAND_EX(id, memberFxn)                                                                                   \
    AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxInvoke_CmdEx, BOOL(UINT), memberFxn)
// ON_COMMAND puts the same ID at both ends; this form gives a real range, which runs from id to
// idLast.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxInvoke_CmdRange, void(UINT), memberFxn)
// Uses WM_COMMAND with a code of its own, so an update and the command itself can have the same ID
// without being mixed up.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    AFX_MSG_ENTRY(WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), id, id, AfxInvoke_UpdateUi, void(CCmdUI*),      \
                  memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                              \
    AFX_MSG_ENTRY(WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), id, idLast, AfxInvoke_UpdateUiRange,            \
                  void(CCmdUI*), memberFxn)
// Control notifications through WM_COMMAND: void OnXxx().
#define ON_CONTROL(code, id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, code, id, id, AfxInvoke_Cmd, void(), memberFxn)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                                  \
    AFX_MSG_ENTRY(WM_COMMAND, code, id, idLast, AfxInvoke_CmdRange, void(UINT), memberFxn)
// Reflected messages are handled by the control itself, so no ID is needed and both are 0. The
// base keeps them apart from the messages a parent gets: WM_COMMAND, 0x0111, becomes 0xBD11.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                            \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, AfxInvoke_Cmd, void(), memberFxn)
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                                         \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, AfxInvoke_CmdEx, BOOL(UINT), memberFxn)
// WM_NOTIFY: void OnXxx(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    AFX_MSG_ENTRY(WM_NOTIFY, static_cast<UINT>(code), id, id, AfxInvoke_Notify, void(NMHDR*, LRESULT*), memberFxn)
// Codes of the common controls are negative, and the cast gives the unsigned value to compare:
// NM_CLICK, -2, becomes 0xFFFFFFFE.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                              \
    AFX_MSG_ENTRY(WM_NOTIFY, static_cast<UINT>(code), id, id, AfxInvoke_NotifyRangeEx, BOOL(UINT, NMHDR*, LRESULT*),   \
                  memberFxn)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                                   \
    AFX_MSG_ENTRY(WM_NOTIFY, static_cast<UINT>(code), id, idLast, AfxInvoke_NotifyRange, void(UINT, NMHDR*, LRESULT*), \
                  memberFxn)
// WM_NOTIFY, 0x004E, is reflected as 0xBC4E. This form always counts as handled once the handler
// has run.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                             \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, AfxInvoke_Notify,                        \
                  void(NMHDR*, LRESULT*), memberFxn)
// Here the handler returns FALSE to let the notification go on, which suits a control class that
// only wants to watch it.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                          \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, AfxInvoke_NotifyEx,                      \
                  BOOL(NMHDR*, LRESULT*), memberFxn)
