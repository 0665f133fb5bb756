// The components' clock and periodic timer.

#include "can-libraries/components/ComponentTimer.h"

#include <chrono>
#include <condition_variable>
#include <limits>

namespace Brenlo::ZorCanLib {

namespace {

struct ClockState {
    std::mutex lock;
    std::condition_variable changed;
    bool manual = false;
    uint64_t manualNow = 0;
};

ClockState& State() {
    static ClockState* state = new ClockState;  // timers of static objects may still wait at exit
    return *state;
}

uint64_t RealNow() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t NowLocked(ClockState const& s) { return s.manual ? s.manualNow : RealNow(); }

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

}  // namespace

uint64_t ComponentClock::NowMs() {
    ClockState& s = State();
    std::lock_guard<std::mutex> const guard(s.lock);
    return NowLocked(s);
}

void ComponentClock::UseManual(uint64_t ms) {
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> const guard(s.lock);
        s.manual = true;
        s.manualNow = ms;
    }
    s.changed.notify_all();
}

void ComponentClock::Advance(uint64_t ms) {
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> const guard(s.lock);
        if (s.manual)
            s.manualNow += ms;
    }
    s.changed.notify_all();
}

void ComponentClock::UseReal() {
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> const guard(s.lock);
        s.manual = false;
    }
    s.changed.notify_all();
}

bool ComponentClock::WaitUntil(uint64_t due, std::function<bool()> const& stop) {
    ClockState& s = State();
    std::unique_lock<std::mutex> guard(s.lock);
    for (;;) {
        if (stop && stop())
            return false;
        uint64_t const now = NowLocked(s);
        if (now >= due)
            return true;
        if (s.manual || due == kNever)
            s.changed.wait(guard);
        else
            s.changed.wait_for(guard, std::chrono::milliseconds(due - now));
    }
}

void ComponentClock::Wake() {
    ClockState& s = State();
    { std::lock_guard<std::mutex> const guard(s.lock); }
    s.changed.notify_all();
}

PeriodicTimer::PeriodicTimer(std::function<void()> tick) : m_tick(std::move(tick)), m_thread([this] { Run(); }) {}

PeriodicTimer::~PeriodicTimer() {
    m_quit.store(true);
    ComponentClock::Wake();
    if (m_thread.joinable())
        m_thread.join();
}

bool PeriodicTimer::SetPeriod(int ms) {
    if (ms < 1)
        return false;
    m_period.store(ms);
    Rearm();
    return true;
}

void PeriodicTimer::Start() {
    m_enabled.store(true);
    Rearm();
}

void PeriodicTimer::Stop() {
    m_enabled.store(false);
    Rearm();
}

void PeriodicTimer::Rearm() {
    // The period counts from the call, not from when the thread sees it.
    m_anchor.store(ComponentClock::NowMs());
    m_generation.fetch_add(1);
    ComponentClock::Wake();
}

void PeriodicTimer::Run() {
    while (!m_quit.load()) {
        uint64_t const generation = m_generation.load();
        if (!m_enabled.load()) {
            ComponentClock::WaitUntil(kNever, [&] { return m_quit.load() || m_generation.load() != generation; });
            continue;
        }
        uint64_t const period = static_cast<uint64_t>(m_period.load());
        uint64_t due = m_anchor.load() + period;
        auto const changed = [&] { return m_quit.load() || m_generation.load() != generation; };
        while (ComponentClock::WaitUntil(due, changed)) {
            // The tick's own time: periods that pass while it runs are the next tick's, so a
            // clock that jumps during a tick gives one more tick, not none.
            uint64_t const now = ComponentClock::NowMs();
            if (m_tick)
                m_tick();
            m_ticks.fetch_add(1);
            // Ticks missed before this one are merged into it.
            due += period;
            if (due <= now)
                due = now + period - (now - due) % period;
        }
    }
}

}  // namespace Brenlo::ZorCanLib
