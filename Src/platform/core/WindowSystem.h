#pragma once
// The hook through which a windowed layer plugs visible windows and its event loop into the
// core's windows and message queues. Without a registered window system, message-only and
// hidden windows work and creating a visible one fails.

#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

class CWnd;
struct CREATESTRUCTW;

namespace platform {

// The visible side of one window, made by the window system and owned by its CWnd.
class PLATFORMCORE_EXPORT WindowPeer {
public:
    virtual ~WindowPeer() = default;
    // Default handling of a message no handler took (CWnd::DefWindowProc asks the peer first);
    // false leaves it to the core's default.
    virtual bool DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        (void)message, (void)wParam, (void)lParam, (void)result;
        return false;
    }
};

class PLATFORMCORE_EXPORT WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Makes the visible side of a window being created (every window except message-only
    // ones), on the creating thread, after the handle exists and before WM_CREATE. Null fails
    // the creation.
    virtual WindowPeer* CreatePeer(CWnd& wnd, const CREATESTRUCTW& cs) = 0;
    // The window is being destroyed (after WM_DESTROY, before WM_NCDESTROY); the peer goes.
    virtual void DestroyPeer(CWnd& wnd, WindowPeer* peer) = 0;

    // Whether this system runs the event loop of a thread (its GUI thread). There, blocking
    // waits of the message queue go through WaitForInput, and every arrival calls Wake.
    virtual bool ServesThread(DWORD threadId) const = 0;
    // From any thread: something arrived for a served thread's queue (a post, a send, a timer
    // set or changed). Makes a WaitForInput in progress, or the next one, return soon.
    virtual void Wake(DWORD threadId) = 0;
    // On a served thread: processes the window system's own events until Wake is called or
    // the time-out (milliseconds, INFINITE for none) runs out.
    virtual void WaitForInput(DWORD timeoutMs) = 0;
};

// Registers the window system (null removes it); at start-up, before windows are created.
PLATFORMCORE_EXPORT void RegisterWindowSystem(WindowSystem* system);
PLATFORMCORE_EXPORT WindowSystem* GetWindowSystem();

}  // namespace platform
