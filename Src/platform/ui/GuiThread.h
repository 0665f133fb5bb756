#pragma once
// The thread that owns every widget: windows of other threads are shown through it. Code that
// keeps the GUI thread busy lets it repaint and take input now and then through
// HandlePendingEvents.

#include <functional>
#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

// True on the thread that started the windowed layer.
PLATFORMUI_EXPORT bool IsGuiThread();
// Runs fn on the GUI thread and waits for it; on the GUI thread itself (or before the windowed
// layer started) fn runs at once. The GUI thread must be handling events meanwhile.
PLATFORMUI_EXPORT void RunOnGuiThread(const std::function<void()>& fn);
// Runs fn on the GUI thread later, when it handles its events; the caller does not wait. On the
// GUI thread itself (or before the windowed layer started) fn runs at once.
PLATFORMUI_EXPORT void PostToGuiThread(std::function<void()> fn);
// On the GUI thread: handles the pending window-system events (paints, clicks, keys) and the
// thread's queued messages, without waiting. Elsewhere nothing.
PLATFORMUI_EXPORT void HandlePendingEvents();

}  // namespace platform::ui
