/*
 * Polls a condition against a deadline on the steady clock, which changes to the system time do
 * not move. Eventually only sleeps between checks, while PumpUntil runs DispatchQueued before each
 * one, so the awaited work may happen on the calling thread itself.
 */
#include "platform/testing/Waiting.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Thread.h"
#include "platform/core/WindowSystem.h"

#include <thread>

namespace platform::testing {

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    // The condition is tested before the deadline, so it gets one try even with a zero timeout.
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
        DispatchQueued();
        if (condition())
            return true;
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PumpFor(std::chrono::milliseconds time) {
    const auto end = Clock::now() + time;
    // The condition itself ends the wait; the extra second keeps PumpUntil's own deadline from
    // coming first.
    PumpUntil([&] { return Clock::now() > end; }, time + std::chrono::milliseconds(1000));
}

void PumpOnce() {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

void DispatchQueued() {
    if (WindowSystem* system = GetWindowSystem(); system && system->ServesThread(GetCurrentThreadId())) {
        // A wake-up still pending from a post makes the first call return at once.
        system->WaitForInput(0);
        system->WaitForInput(0);
    }
    MSG msg;
    // Messages that handlers post to this thread during the loop are dispatched too.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

}  // namespace platform::testing
