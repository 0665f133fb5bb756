#pragma once
// The clock and the periodic timer of the CAN components. The clock is the system's steady clock
// in milliseconds, or for tests a clock that stands until it is advanced. A timer calls its tick
// on a thread of its own every period while it is enabled; ticks that fall due while a tick
// still runs, or while the clock jumps ahead, are merged into one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include "can-libraries/components/CanComponentsExport.h"

namespace Brenlo::ZorCanLib {

class CANCOMPONENTS_EXPORT ComponentClock {
public:
    static uint64_t NowMs();
    // The clock stands at `ms` until advanced or made real again.
    static void UseManual(uint64_t ms);
    static void Advance(uint64_t ms);
    static void UseReal();
    // Waits until the clock reaches `due` or `stop` answers true; true when due. `stop` is asked
    // again at every Wake.
    static bool WaitUntil(uint64_t due, std::function<bool()> const& stop);
    static void Wake();
};

class CANCOMPONENTS_EXPORT PeriodicTimer {
public:
    static constexpr int kDefaultPeriodMs = 100;

    explicit PeriodicTimer(std::function<void()> tick);
    // Ends the thread; a tick that runs is waited for.
    ~PeriodicTimer();
    PeriodicTimer(PeriodicTimer const&) = delete;
    PeriodicTimer& operator=(PeriodicTimer const&) = delete;

    // False (the period unchanged) below 1 ms. A running timer counts the new period from now.
    bool SetPeriod(int ms);
    int Period() const { return m_period.load(); }
    void Start();
    void Stop();
    bool Enabled() const { return m_enabled.load(); }
    // Ticks so far.
    uint64_t Ticks() const { return m_ticks.load(); }

private:
    void Run();
    void Rearm();

    std::function<void()> const m_tick;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_enabled{false};
    std::atomic<int> m_period{kDefaultPeriodMs};
    std::atomic<uint64_t> m_anchor{0};
    std::atomic<uint64_t> m_generation{0};
    std::atomic<uint64_t> m_ticks{0};
    std::thread m_thread;
};

}  // namespace Brenlo::ZorCanLib
