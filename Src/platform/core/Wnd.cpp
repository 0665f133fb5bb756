/*
 * Keeps the process-wide table of window handles and runs windows from creation to destruction on
 * top of it. Creation adds an entry, asks the window system for a peer where one applies, and
 * sends WM_NCCREATE and WM_CREATE; destruction sends WM_DESTROY and WM_NCDESTROY, then takes the
 * entry out. A message enters through CallWindowProcedure, which finds the CWnd by handle and
 * calls WindowProc; what the message map leaves unhandled falls to the peer and then to
 * DefWindowProcW. One mutex guards the table, so code copies what it needs under the lock and
 * sends messages or frees peers after releasing it.
 */
#include "platform/core/Wnd.h"

#include "platform/core/Errors.h"
#include "platform/core/Geometry.h"
#include "platform/core/internal/Messaging.h"
#include "platform/core/Thread.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

// What the table knows of one window. CreateWindowCore fills it by position, so a change in the
// order of the fields must be made there too.
struct WindowEntry {
    // Null once Detach has unbound the object; messages then go straight to DefWindowProcW.
    CWnd* wnd;
    DWORD owner;
    bool messageOnly;
    // Set by the owner thread's first DestroyWindow call, so that a nested call from a handler
    // returns instead of starting over.
    bool destroying;
    // Null for a message-only window, for one created while no window system was registered, and
    // from the moment destruction takes the peer out.
    platform::WindowPeer* peer;
    DWORD style;
    DWORD exStyle;
    std::wstring text;
    // The control id, taken at creation from hMenu for WS_CHILD windows and 0 for others.
    int id;
    // Null for a window without a parent and for a message-only one; HWND_MESSAGE itself is not
    // stored.
    HWND parent;
};

class WindowTable {
public:
    HWND Add(WindowEntry entry) {
        std::lock_guard guard(lock_);
        // Multiples of 4, never reused: a stale handle can never reach a newer window.
        next_ += 4;
        // The counter moves before it is used, so the first handle is 0x10004 and the next
        // 0x10008. Null is thus not a key, and looking up a null handle simply fails.
        HWND hwnd = reinterpret_cast<HWND>(next_);
        entries_.emplace(hwnd, std::move(entry));
        return hwnd;
    }

    // Runs `use` on the entry under the table lock; false when the handle is invalid.
    template <class Use>
    bool With(HWND hwnd, Use&& use) {
        std::lock_guard guard(lock_);
        auto found = entries_.find(hwnd);
        if (found == entries_.end())
            return false;
        // The lock is not recursive: the callback must not call the table again, send a message or
        // run foreign code. The entry reference is valid only until the callback returns.
        use(found->second);
        return true;
    }

    // Moves the entry out to the caller, who then owns the cleanup of its peer. Of two competing
    // calls for one handle only one gets true, so the cleanup happens once.
    bool Remove(HWND hwnd, WindowEntry* removed) {
        std::lock_guard guard(lock_);
        auto found = entries_.find(hwnd);
        if (found == entries_.end())
            return false;
        *removed = std::move(found->second);
        entries_.erase(found);
        return true;
    }

    // Returns a snapshot of handles, so the caller can destroy windows while walking it without
    // holding the lock. A handle in it may be gone by the time it is used. The test is a plain
    // function pointer, so a lambda passed here cannot capture; what it compares with travels in
    // `value`.
    std::vector<HWND> Where(bool (*test)(const WindowEntry&, uintptr_t), uintptr_t value) {
        std::lock_guard guard(lock_);
        std::vector<HWND> found;
        for (const auto& [hwnd, entry] : entries_)
            if (test(entry, value))
                found.push_back(hwnd);
        return found;
    }

private:
    std::mutex lock_;
    uintptr_t next_ = 0x10000;
    std::unordered_map<HWND, WindowEntry> entries_;
};

WindowTable& Windows() {
    // Never destroyed: windows may be destroyed from static destructors of other libraries.
    static WindowTable* table = new WindowTable;
    return *table;
}

// The message being handled on this thread, for CWnd::Default.
thread_local const MSG* t_currentMsg = nullptr;

// Makes a message current for its scope and restores the previous one at the end. Messages nest:
// when a WM_CLOSE handler sends WM_SETTEXT, Default must mean WM_CLOSE again once the inner send
// returns.
struct CurrentMessage {
    explicit CurrentMessage(const MSG* msg) : previous(t_currentMsg) { t_currentMsg = msg; }
    ~CurrentMessage() { t_currentMsg = previous; }
    const MSG* previous;
};

// Gives a peer back to the window system, or deletes it directly when no system is registered or
// no CWnd is bound to the handle. Call it without the table lock, after the peer has been taken
// out of the entry.
void DropPeer(CWnd* wnd, platform::WindowPeer* peer) {
    if (!peer)
        return;
    platform::WindowSystem* system = platform::GetWindowSystem();
    if (system && wnd)
        system->DestroyPeer(*wnd, peer);
    else
        delete peer;
}

}  // namespace

// Access to CWnd's private parts for the free functions of this file.
struct CWndInternals {
    static void SetPeer(CWnd* wnd, platform::WindowPeer* peer) { wnd->m_pPeer = peer; }
};

namespace platform::messaging {

LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = nullptr;
    // Only the pointer is read under the lock. The handler runs outside it, because handlers use
    // the table themselves. An invalid handle yields 0 and reaches no code.
    if (!Windows().With(hwnd, [&](WindowEntry& entry) { wnd = entry.wnd; }))
        return 0;
    const MSG msg{hwnd, message, wParam, lParam, TickCount(), POINT{0, 0}};
    CurrentMessage current(&msg);
    return wnd ? wnd->WindowProc(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

// On false, *ownerThread is left as it was.
bool WindowOwner(HWND hwnd, DWORD* ownerThread) {
    return Windows().With(hwnd, [&](WindowEntry& entry) { *ownerThread = entry.owner; });
}

// Removes the windows owned by a thread without sending WM_DESTROY or WM_NCDESTROY and without
// calling PostNcDestroy. The CWnd objects live on, with handle and peer cleared.
void ForgetThreadWindows(DWORD threadId) {
    auto owned = [](const WindowEntry& entry, uintptr_t thread) { return entry.owner == thread; };
    for (HWND hwnd : Windows().Where(owned, threadId)) {
        WindowEntry entry{};
        if (!Windows().Remove(hwnd, &entry))
            continue;
        if (entry.wnd) {
            entry.wnd->m_hWnd = nullptr;
            // Cleared before the peer is dropped, so the object does not keep a pointer to a freed
            // peer.
            CWndInternals::SetPeer(entry.wnd, nullptr);
        }
        DropPeer(entry.wnd, entry.peer);
    }
}

}  // namespace platform::messaging

// ---- Free functions over handles ----

BOOL IsWindow(HWND hWnd) {
    // The empty callback leaves just the lookup. The answer holds for that moment only, as the
    // owner thread may destroy the window right after.
    return Windows().With(hWnd, [](WindowEntry&) {}) ? TRUE : FALSE;
}

// Destroys in a fixed order: WM_DESTROY to the window, then its children, its peer, WM_NCDESTROY,
// the entry, and last PostNcDestroy. The handle stays valid up to the removal, so handlers can
// still query the window.
BOOL DestroyWindow(HWND hWnd) {
    DWORD owner = 0;
    bool alreadyDestroying = false;
    // The old flag is read and the new one set under one lock. Only the owner thread sets it, so a
    // refused call from another thread does not block the real destruction later.
    const bool valid = Windows().With(hWnd, [&](WindowEntry& entry) {
        owner = entry.owner;
        alreadyDestroying = entry.destroying;
        if (entry.owner == GetCurrentThreadId())
            entry.destroying = true;
    });
    if (!valid) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (owner != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A handler of WM_DESTROY or WM_NCDESTROY called DestroyWindow again; the outer call finishes
    // the work. No last error is set here.
    if (alreadyDestroying)
        return FALSE;

    platform::messaging::DropWindowMessages(hWnd, owner);
    platform::messaging::CallWindowProcedure(hWnd, WM_DESTROY, 0, 0);
    // Children are collected only after WM_DESTROY, so the parent's handler still finds them, and
    // one it destroys itself is not listed. Each goes through this free function, which does not
    // call an override of CWnd::DestroyWindow.
    auto childOf = [](const WindowEntry& entry, uintptr_t parent) {
        return entry.parent == reinterpret_cast<HWND>(parent);
    };
    for (HWND child : Windows().Where(childOf, reinterpret_cast<uintptr_t>(hWnd)))
        DestroyWindow(child);

    CWnd* wnd = nullptr;
    platform::WindowPeer* peer = nullptr;
    // Read anew, since a handler may have detached or deleted the object. Taking the peer out of
    // the entry under the lock keeps a destructor that runs during WM_NCDESTROY from dropping it a
    // second time.
    Windows().With(hWnd, [&](WindowEntry& entry) {
        wnd = entry.wnd;
        peer = entry.peer;
        entry.peer = nullptr;
    });
    // With the pointer cleared, WM_NCDESTROY goes to the core default and not to a freed peer.
    if (wnd)
        CWndInternals::SetPeer(wnd, nullptr);
    DropPeer(wnd, peer);
    platform::messaging::CallWindowProcedure(hWnd, WM_NCDESTROY, 0, 0);

    // Messages posted while it was being destroyed go too; the handle is invalid from here on.
    platform::messaging::DropWindowMessages(hWnd, owner);
    WindowEntry removed{};
    Windows().Remove(hWnd, &removed);
    // The object comes from the removed entry, not from the earlier local: if WM_NCDESTROY deleted
    // the CWnd, its destructor already took the entry and this stays null. The object is not
    // touched after PostNcDestroy, which may delete it.
    if (removed.wnd) {
        removed.wnd->m_hWnd = nullptr;
        removed.wnd->PostNcDestroy();
    }
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    DWORD owner = 0;
    if (!platform::messaging::WindowOwner(hWnd, &owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The table holds only this process's windows, so the process id is our own. It is not written
    // when the handle is invalid.
    if (lpdwProcessId)
        *lpdwProcessId = static_cast<DWORD>(getpid());
    return owner;
}

// Default handling from the table alone, for windows with or without a CWnd or peer.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
    // CreateWindowCore takes 0 as a refusal, so the default must be nonzero for creation to go on.
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // The text is copied into the entry, so the caller's buffer need not outlive the call.
        // Null sets an empty text.
        return Windows().With(hWnd, [&](WindowEntry& entry) { entry.text = text ? text : L""; }) ? TRUE : FALSE;
    }
    case WM_GETTEXTLENGTH: {
        LRESULT length = 0;
        Windows().With(hWnd, [&](WindowEntry& entry) { length = static_cast<LRESULT>(entry.text.size()); });
        return length;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        size_t copied = 0;
        Windows().With(hWnd, [&](WindowEntry& entry) {
            // wParam counts the terminator: for the text "Hello" and wParam 4, three characters
            // are copied, the buffer holds "Hel" and a terminator, and 3 is returned. The check
            // for 0 above keeps the subtraction from wrapping.
            copied = std::min<size_t>(entry.text.size(), static_cast<size_t>(wParam) - 1);
            std::copy_n(entry.text.data(), copied, buffer);
        });
        // Runs for an invalid handle too, leaving the caller an empty string.
        buffer[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    default: return 0;
    }
}

// ---- CWnd ----

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// By now the derived parts are gone, so virtual calls made during this destruction reach CWnd's
// own versions. A class that needs its handlers to see WM_DESTROY must destroy the window earlier.
CWnd::~CWnd() {
    HWND hwnd = m_hWnd;
    if (!hwnd || ::DestroyWindow(hwnd))
        return;
    // Destroyed from a thread other than the owner's, or during its own destruction: the
    // handle must not outlive the object, so it goes without further messages.
    WindowEntry removed{};
    // Fails when the handle has already left the table; then there is nothing to clean up.
    if (!Windows().Remove(hwnd, &removed))
        return;
    platform::messaging::DropWindowMessages(hwnd, removed.owner);
    DropPeer(this, removed.peer);
    m_hWnd = nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // The structure lists height before width and y before x, the reverse of the parameters.
    CREATESTRUCT cs{
        lpParam,        nullptr,       nIDorHMenu, hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
        lpszWindowName, lpszClassName, dwExStyle};
    // Gets the structure by reference, so an override can change style, parent or size before
    // anything is made, or stop the creation with FALSE.
    if (!PreCreateWindow(cs))
        return FALSE;
    return CreateWindowCore(cs);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Turns the rectangle into position and size: left 10, top 20, right 110, bottom 70 gives x
    // 10, y 20, width 100, height 50. The id travels in the menu argument, which is read back as
    // an id only for WS_CHILD windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    // WS_CHILD is added so that nID is kept as the control id. The context reaches WM_CREATE as
    // lpCreateParams.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

// Checks first, then registers the handle, makes the peer and sends the creation messages. Checks
// that fail leave the object as it was, with the last error set.
BOOL CWnd::CreateWindowCore(CREATESTRUCT& cs) {
    if (m_hWnd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool messageOnly = cs.hwndParent == HWND_MESSAGE;
    const HWND parent = messageOnly ? nullptr : cs.hwndParent;
    if (parent && !::IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const DWORD style = static_cast<DWORD>(cs.style);
    platform::WindowSystem* system = platform::GetWindowSystem();
    // Without a window system only a visible window is refused; a hidden one is made without a
    // peer.
    if (!messageOnly && !system && (style & WS_VISIBLE)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    platform::messaging::EnsureQueue();
    const int id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<INT_PTR>(cs.hMenu)) : 0;
    // The handle must exist before CreatePeer, which is given this object, and before the creation
    // messages, which are sent to it.
    m_hWnd = Windows().Add(WindowEntry{this, GetCurrentThreadId(), messageOnly, false, nullptr, style, cs.dwExStyle,
                                       cs.lpszName ? cs.lpszName : L"", id, parent});
    if (!messageOnly && system) {
        m_pPeer = system->CreatePeer(*this, cs);
        if (!m_pPeer) {
            WindowEntry removed{};
            // No message has been sent by this function yet, so the entry is removed directly,
            // without WM_DESTROY or PostNcDestroy.
            Windows().Remove(m_hWnd, &removed);
            m_hWnd = nullptr;
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        Windows().With(m_hWnd, [&](WindowEntry& entry) { entry.peer = m_pPeer; });
    }
    const LPARAM create = reinterpret_cast<LPARAM>(&cs);
    // WM_NCCREATE fails with 0, WM_CREATE with -1; the default 0 for WM_CREATE therefore means
    // success. On failure DestroyWindow ends in PostNcDestroy, so an object that deletes itself
    // there is gone when FALSE comes back, and this function touches no member after it.
    if (!SendMessage(WM_NCCREATE, 0, create) || SendMessage(WM_CREATE, 0, create) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND hWnd) { return FromHandlePermanent(hWnd); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    CWnd* wnd = nullptr;
    Windows().With(hWnd, [&](WindowEntry& entry) { wnd = entry.wnd; });
    return wnd;
}

BOOL CWnd::Attach(HWND hWndNew) {
    if (m_hWnd)
        return FALSE;
    bool attached = false;
    // Test and binding happen under one lock, so two objects cannot both take the same handle. The
    // peer, which stayed in the entry after Detach, is picked up with it.
    Windows().With(hWndNew, [&](WindowEntry& entry) {
        if (entry.wnd)
            return;
        entry.wnd = this;
        m_pPeer = entry.peer;
        attached = true;
    });
    if (!attached)
        return FALSE;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    Windows().With(hwnd, [&](WindowEntry& entry) {
        // Unbinds only if the entry still names this object. The entry keeps its peer, for a later
        // Attach or for DestroyWindow.
        if (entry.wnd == this)
            entry.wnd = nullptr;
    });
    m_hWnd = nullptr;
    m_pPeer = nullptr;
    return hwnd;
}

BOOL CWnd::IsWindow() const { return ::IsWindow(m_hWnd); }

DWORD CWnd::GetWindowThreadID() const { return GetWindowThreadProcessId(m_hWnd, nullptr); }

BOOL CWnd::IsMessageOnly() const {
    bool messageOnly = false;
    Windows().With(m_hWnd, [&](WindowEntry& entry) { messageOnly = entry.messageOnly; });
    return messageOnly ? TRUE : FALSE;
}

CWnd* CWnd::GetParent() const { return FromHandlePermanent(GetParentHwnd()); }

HWND CWnd::GetParentHwnd() const {
    HWND parent = nullptr;
    Windows().With(m_hWnd, [&](WindowEntry& entry) { parent = entry.parent; });
    return parent;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    // Special values such as HWND_MESSAGE are not in the table and fail here as invalid.
    if (!::IsWindow(hWndChild) || (hWndNewParent && !::IsWindow(hWndNewParent))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A window never becomes its own ancestor: destruction walks the children.
    for (HWND up = hWndNewParent; up;) {
        if (up == hWndChild) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HWND next = nullptr;
        Windows().With(up, [&](WindowEntry& entry) { next = entry.parent; });
        up = next;
    }
    HWND previous = nullptr;
    bool messageOnly = false;
    Windows().With(hWndChild, [&](WindowEntry& entry) {
        previous = entry.parent;
        messageOnly = entry.messageOnly;
        if (!messageOnly)
            entry.parent = hWndNewParent;
    });
    if (messageOnly) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Null is also the proper result for a window that had no parent, so the cleared last error is
    // what tells success from failure. The style, WS_CHILD included, stays as it was.
    SetLastError(ERROR_SUCCESS);
    return previous;
}

int CWnd::GetDlgCtrlID() const {
    int id = 0;
    Windows().With(m_hWnd, [&](WindowEntry& entry) { id = entry.id; });
    return id;
}

int CWnd::SetDlgCtrlID(int nID) {
    int previous = 0;
    Windows().With(m_hWnd, [&](WindowEntry& entry) {
        previous = entry.id;
        entry.id = nID;
    });
    return previous;
}

DWORD CWnd::GetStyle() const {
    DWORD style = 0;
    Windows().With(m_hWnd, [&](WindowEntry& entry) { style = entry.style; });
    return style;
}

DWORD CWnd::GetExStyle() const {
    DWORD style = 0;
    Windows().With(m_hWnd, [&](WindowEntry& entry) { style = entry.exStyle; });
    return style;
}

namespace {

// Changes a style word; WM_STYLECHANGED tells the window (and through DefWindowProc its peer).
BOOL ChangeStyle(CWnd& wnd, bool extended, DWORD dwRemove, DWORD dwAdd) {
    STYLESTRUCT change{0, 0};
    const bool valid = Windows().With(wnd.m_hWnd, [&](WindowEntry& entry) {
        DWORD& style = extended ? entry.exStyle : entry.style;
        change.styleOld = style;
        // Removal comes first, so a bit in both masks ends up set. Style 0x50000000 with
        // WS_VISIBLE removed and WS_DISABLED added becomes 0x48000000.
        style = (style & ~dwRemove) | dwAdd;
        change.styleNew = style;
    });
    // FALSE also means that nothing changed, and no message is sent then.
    if (!valid || change.styleOld == change.styleNew)
        return FALSE;
    // Sent after the lock is released, since handlers may read the style through the table.
    wnd.SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(extended ? GWL_EXSTYLE : GWL_STYLE),
                    reinterpret_cast<LPARAM>(&change));
    return TRUE;
}

}  // namespace

// The third argument is ignored.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) { return ChangeStyle(*this, false, dwRemove, dwAdd); }

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) { return ChangeStyle(*this, true, dwRemove, dwAdd); }

void CWnd::SetWindowText(LPCTSTR lpszString) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString)); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    // Calls the free function because the member SendMessage is not const.
    return static_cast<int>(
        ::SendMessageW(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpszStringBuf)));
}

void CWnd::GetWindowText(CString& rString) const {
    const int length = GetWindowTextLength();
    // One more than the length, for the terminator: "abc" needs 4, and 3 comes back as copied. If
    // the text grows between the two messages, the result is cut to the first length.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowText(buffer.data(), length + 1);
    rString = CString(buffer.c_str(), copied);
}

int CWnd::GetWindowTextLength() const { return static_cast<int>(::SendMessageW(m_hWnd, WM_GETTEXTLENGTH, 0, 0)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    // In Win32 a null window means a timer tied to the thread and not to a window, so an object
    // without a window is refused here.
    if (!m_hWnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    if (!m_hWnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return ::KillTimer(m_hWnd, nIDEvent);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// TRUE means handled, with *pResult set. WM_COMMAND and WM_NOTIFY take the command route and do
// not reach DispatchMapMessage from here; when unhandled, they go on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        // OnNotify reads the header without a check, so a null lParam must stop here.
        if (lParam == 0 || !OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    return DispatchMapMessage(message, wParam, lParam, pResult);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The peer goes first and can end the handling by returning true; the table defaults serve
    // what it declines.
    if (m_pPeer && m_pPeer->DefWindowProc(message, wParam, lParam, &result))
        return result;
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// The low word is the id and the high word the notification code: 0x00010064 is id 100, code 1.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr); }

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify{pResult, header};
    // The message number goes into the high word, which sets a notification apart from a command
    // code. Only the low 16 bits of the code survive: code -2 becomes 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify,
                    nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

void CWnd::PostNcDestroy() {}

// Uses the message as it arrived, so arguments a handler changed before calling its base version
// have no effect. Outside a message it returns 0.
LRESULT CWnd::Default() {
    if (!t_currentMsg)
        return 0;
    return DefWindowProc(t_currentMsg->message, t_currentMsg->wParam, t_currentMsg->lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }

void CWnd::OnDestroy() { Default(); }

// The default for WM_CLOSE destroys the window, so an override that does not call this keeps it
// open.
void CWnd::OnClose() { Default(); }

void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::OnNcDestroy() { Default(); }

// ---- The window system hook ----

namespace {
// Atomic, as windows may be created on one thread while another registers the system. The pointer
// is not owned here. CreateWindowCore reads it once per window, so one created earlier gets no
// peer from a later registration.
std::atomic<platform::WindowSystem*> g_windowSystem{nullptr};
}

namespace platform {

void RegisterWindowSystem(WindowSystem* system) { g_windowSystem = system; }

WindowSystem* GetWindowSystem() { return g_windowSystem.load(); }

}  // namespace platform

// CPoint is taken by value, so its full type is needed here, while Wnd.h only declares it.
INT_PTR CWnd::OnToolHitTest(CPoint, TTTOOLINFOW*) const { return -1; }
