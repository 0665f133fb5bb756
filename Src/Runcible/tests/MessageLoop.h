#pragma once
// The test thread plays the main thread: it runs its message loop while a test waits.

#include "platform/core/MessageQueue.h"

#include <chrono>
#include <thread>

namespace runcible_test {

using Clock = std::chrono::steady_clock;

// Runs the calling thread's message loop until `done` or the time-out.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000))
{
    auto const end = Clock::now() + timeout;
    for (;;)
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        if (done())
            return true;
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline void PumpFor(std::chrono::milliseconds time)
{
    auto const end = Clock::now() + time;
    PumpUntil([&] { return Clock::now() > end; }, time + std::chrono::milliseconds(1000));
}

// Dispatches one queued message, if there is one.
inline void PumpOnce()
{
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

} // namespace runcible_test
