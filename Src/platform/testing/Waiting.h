#pragma once
// Waiting in tests for what another thread or the message loop brings about: a condition is
// polled (or the calling thread's message loop run) until it holds or a generous time passed.
// Tests assert the outcome, never the time it took. On a thread whose event loop a window
// system runs (a test of windows after platform::ui::StartForTests), the message loop handles
// the window system's own events too: painting, input, deferred deletions.

#include "platform/testing/PlatformTestingExport.h"

#include <chrono>
#include <functional>

namespace platform::testing {

using Clock = std::chrono::steady_clock;

// Polls the condition every millisecond; false when it still fails after `timeout`.
PLATFORMTESTING_EXPORT bool Eventually(const std::function<bool()>& condition,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs the calling thread's message loop (posted messages, timers) until the condition holds;
// false when it still fails after `timeout`.
PLATFORMTESTING_EXPORT bool PumpUntil(const std::function<bool()>& condition,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(3));
// Runs the calling thread's message loop for the given time.
PLATFORMTESTING_EXPORT void PumpFor(std::chrono::milliseconds time);
// Dispatches one queued message, if there is one (the window system's events stay pending).
PLATFORMTESTING_EXPORT void PumpOnce();
// Handles the window system's pending events and dispatches the messages queued now, without
// waiting for more.
PLATFORMTESTING_EXPORT void DispatchQueued();

}  // namespace platform::testing
