#pragma once
// Links between the window table (Wnd.cpp), the message queues (MessageQueue.cpp) and the
// threads (Thread.cpp). Not for use outside the platform core.

#include "platform/core/WinTypes.h"

namespace platform::messaging {

// Wnd.cpp: calls the window's procedure on the calling thread; 0 when the handle is invalid.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Wnd.cpp: the owner thread of a valid window.
bool WindowOwner(HWND hwnd, DWORD* ownerThread);
// Wnd.cpp: a thread ended; its windows' handles become invalid.
void ForgetThreadWindows(DWORD threadId);

// MessageQueue.cpp: the calling thread's queue exists after this.
void EnsureQueue();
// MessageQueue.cpp: the calling thread is ending; its queue goes (pending sends answer 0).
void ReleaseQueue();
// MessageQueue.cpp: removes posted messages and timers of a window being destroyed.
void DropWindowMessages(HWND hwnd, DWORD ownerThread);
// Milliseconds of a monotonic clock, wrapping at 32 bits.
DWORD TickCount();

}  // namespace platform::messaging
