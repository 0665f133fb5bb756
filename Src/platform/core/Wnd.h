#pragma once
// CWnd, the window class, and the process-wide table of window handles.
//
// An HWND is an opaque handle; the table maps it to its CWnd and its owner thread (the thread
// that created it). Handles are never reused, and a handle no longer in the table is invalid,
// so a message to a destroyed window is dropped instead of reaching freed memory.
// Message-only windows (parent HWND_MESSAGE) and hidden windows need no window system; a
// visible window gets its visible side (a peer) from the registered platform::WindowSystem.

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WindowSystem.h"
#include "platform/core/PlatformCoreExport.h"

struct HMENU__;
using HMENU = HMENU__*;
struct CCreateContext;
// Types of the visible side, completed by the windowed layer (platform/ui).
class CPoint;
class CRect;
class CDC;
class CFont;
class CMenu;
class CScrollBar;
class CFrameWnd;
class CDataExchange;
struct tagMINMAXINFO;
struct tagWINDOWPOS;
struct tagHELPINFO;
struct tagSCROLLINFO;
struct tagWINDOWPLACEMENT;
struct tagDRAWITEMSTRUCT;
struct tagMEASUREITEMSTRUCT;
struct TTTOOLINFOW;
struct HBRUSH__;
struct HICON__;
struct HRGN__;

// Special parent handles.
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<intptr_t>(-3)))
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_TILED = WS_OVERLAPPED;
constexpr DWORD WS_ICONIC = WS_MINIMIZE;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_TILEDWINDOW = WS_OVERLAPPEDWINDOW;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended window styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
constexpr DWORD WS_EX_LEFT = 0x00000000;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LTRREADING = 0x00000000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_RIGHTSCROLLBAR = 0x00000000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
constexpr DWORD WS_EX_PALETTEWINDOW = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// Which style word WM_STYLECHANGING / WM_STYLECHANGED is about, and the change.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
struct PLATFORMCORE_EXPORT STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

// CreateWindow position and size chosen by the window system.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

struct PLATFORMCORE_EXPORT CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;  // for child windows: the control id
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCT = CREATESTRUCTW*;
using LPCREATESTRUCTW = CREATESTRUCTW*;

// The header of a WM_NOTIFY message, and what a notification handler is given.
struct PLATFORMCORE_EXPORT NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;
struct PLATFORMCORE_EXPORT AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class PLATFORMCORE_EXPORT CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    // Destroys the window if it still exists.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    // Creation: message-only with hWndParent HWND_MESSAGE, hidden without WS_VISIBLE (works
    // without a window system), visible otherwise (needs one). The window belongs to the
    // calling thread. FALSE when the window cannot be made or WM_CREATE returns -1.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    // Sends WM_DESTROY and WM_NCDESTROY, removes the handle, then calls PostNcDestroy. Only
    // the owner thread may destroy a window (others get FALSE, ERROR_ACCESS_DENIED).
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    // The CWnd of a handle, or null when the handle is invalid or has no CWnd attached.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Binds this object to a handle without one; FALSE when the handle is invalid or bound.
    BOOL Attach(HWND hWndNew);
    // Unbinds the handle (the window stays, without an object) and returns it.
    HWND Detach();

    BOOL IsWindow() const;
    DWORD GetWindowThreadID() const;
    BOOL IsMessageOnly() const;
    platform::WindowPeer* GetPeer() const { return m_pPeer; }

    // Window data kept by the core for windows of every kind; the window system keeps a
    // peer's view of it in step through its own messages.
    CWnd* GetParent() const;
    HWND GetParentHwnd() const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Message handling: WindowProc -> OnWndMsg (map lookup along the chain, WM_COMMAND and
    // WM_NOTIFY through OnCommand/OnNotify) -> DefWindowProc when nothing handled it.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // The last call for a window, after its handle is gone; classes that own themselves
    // delete themselves here.
    virtual void PostNcDestroy();
    // Calls DefWindowProc with the message being handled.
    LRESULT Default();

    // Handlers of the standard messages, reached through ON_WM_ entries.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnTimer(UINT_PTR nIDEvent);
    void OnNcDestroy();

    // ---- The visible side: defined by the windowed layer (PlatformUi) ----
    // From here to the end of the public part, every member without a body here is defined
    // and exported by PlatformUi (OnToolHitTest's default excepted, which is the core's); the
    // ones above are the core's. A program that calls one of these without linking PlatformUi
    // fails to link, the error naming the member (undefined reference to `CWnd::ShowWindow(int)').
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    BOOL GetWindowPlacement(tagWINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const tagWINDOWPLACEMENT* lpwndpl);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN__* prgnUpdate = nullptr, UINT flags = 0x0105);
    void SetRedraw(BOOL bRedraw = TRUE);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    void BringWindowToTop();
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL bRevert) const;
    HICON__* SetIcon(HICON__* hIcon, BOOL bBigIcon);
    HICON__* GetIcon(BOOL bBigIcon) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    BOOL SetScrollInfo(int nBar, tagSCROLLINFO* lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, tagSCROLLINFO* lpScrollInfo, UINT nMask = 0x17);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = 0);
    BOOL SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
    // Sends a message to every child (and with bDeep their children).
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    // Routes WM_COMMAND/WM_NOTIFY of a child back to it (ON_..._REFLECT entries); FALSE when
    // the child has no such entry.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Overridables of the visible side (the defaults do nothing).
    virtual void PreSubclassWindow() {}
    virtual void DoDataExchange(CDataExchange*) {}
    // A notification from this control to its parent; TRUE when it handled it (the parent then
    // does not see it). The windowed layer tries ReflectChildNotify after a FALSE.
    virtual BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }
    // The tool under a client point for the window's own tool tips (EnableToolTips): fills the
    // tool (window, id, rectangle, text or LPSTR_TEXTCALLBACK) and returns its id, -1 for none
    // (the default).
    virtual INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* pTI) const;
    // Tool tips over the window (and its children) from OnToolHitTest; text requests reach the
    // tool's window as TTN_NEEDTEXT. TRUE when set as asked, FALSE for a window without a
    // visible side.
    BOOL EnableToolTips(BOOL bEnable = TRUE);

    // Default handlers of the visible side's messages (reached through ON_WM_ entries).
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnMButtonUp(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnMouseLeave();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    HBRUSH__* OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnGetMinMaxInfo(tagMINMAXINFO* lpMMI);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSysCommand(UINT nID, LPARAM lParam);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnSysColorChange();
    BOOL OnHelpInfo(tagHELPINFO* pHelpInfo);
    void OnChildActivate();
    UINT OnGetDlgCode();
    void OnCaptureChanged(CWnd* pWnd);
    void OnSizing(UINT fwSide, LPRECT pRect);
    void OnWindowPosChanging(tagWINDOWPOS* lpwndpos);
    void OnWindowPosChanged(tagWINDOWPOS* lpwndpos);
    void OnDrawItem(int nIDCtl, tagDRAWITEMSTRUCT* lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, tagMEASUREITEMSTRUCT* lpMeasureItemStruct);
    void OnEnable(BOOL bEnable);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend struct CWndInternals;
    BOOL CreateWindowCore(CREATESTRUCT& cs);
    platform::WindowPeer* m_pPeer = nullptr;
};

// Free functions over handles.
PLATFORMCORE_EXPORT BOOL IsWindow(HWND hWnd);
PLATFORMCORE_EXPORT BOOL DestroyWindow(HWND hWnd);
PLATFORMCORE_EXPORT DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
// Changes the parent the window is recorded under (null: none) and returns the previous one;
// null with the last error set for an invalid handle, a message-only window, or a new parent
// that is the window or one of its descendants. CWnd::SetParent also moves the visible window.
PLATFORMCORE_EXPORT HWND SetParent(HWND hWndChild, HWND hWndNewParent);
PLATFORMCORE_EXPORT LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
inline LRESULT DefWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// The program's main window: the current thread's m_pMainWnd, else the one set process-wide
// (console programs without an application object set it with AfxSetMainWnd).
PLATFORMCORE_EXPORT CWnd* AfxGetMainWnd();
PLATFORMCORE_EXPORT void AfxSetMainWnd(CWnd* pWnd);

// int (LPCREATESTRUCT): the handler's result, -1 fails the creation.
template <auto Handler>
BOOL AfxInvoke_Create(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = (AfxMapTarget<Handler>(target)->*Handler)(reinterpret_cast<LPCREATESTRUCT>(call.lParam));
    return TRUE;
}

#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, AfxInvoke_Create, int(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, AfxInvoke_vv, void(), OnDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, AfxInvoke_vv, void(), OnClose)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0, AfxInvoke_vW, void(UINT_PTR), OnTimer)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, AfxInvoke_vv, void(), OnNcDestroy)
