#pragma once
// Settings handed from a module's dialog on the main thread to its worker. The dialog sets the
// values it accepted; the worker takes them into its own copy when they changed, so it never reads
// the dialog's values and the dialog never writes the worker's. A change is what the settings'
// operator== says (a NaN member compares unequal, so it counts as a change). Every call may come
// from any thread; the target of TakeIfChanged is the caller's to guard.

#include <atomic>
#include <mutex>

namespace nodara {

template <class T>
class Handover {
public:
    Handover() = default;
    // `changed`: the worker's first TakeIfChanged takes `values` even though nothing was set.
    explicit Handover(T const& values, bool changed = false) : m_values(values), m_changed(changed) {}

    // Stores `values`; true when they differ from the stored ones, and the worker then takes them.
    // Equal values leave a change not yet taken pending.
    bool Set(T const& values) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (values == m_values)
            return false;
        m_values = values;
        m_changed.store(true, std::memory_order_release);
        return true;
    }

    // Stores `values`, and the worker takes them even when they compare equal: for a module that
    // starts again on every apply, or for a change the values do not show.
    void Force(T const& values) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_values = values;
        m_changed.store(true, std::memory_order_release);
    }

    // Stores `values` without reporting a change: for values the worker already holds (settings
    // loaded into both, or corrected by the worker), so that the next Set compares with them. A
    // change not yet taken stays pending and takes these values.
    void Store(T const& values) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_values = values;
    }

    T Get() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_values;
    }

    // Copies the stored values into `into` when they changed since the last take; true then.
    // Without a change `into` stays as it is (and no lock is taken).
    bool TakeIfChanged(T& into) {
        if (!m_changed.load(std::memory_order_acquire))
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        into = m_values;
        m_changed.store(false, std::memory_order_relaxed);
        return true;
    }

private:
    mutable std::mutex m_lock;
    T m_values{};
    std::atomic<bool> m_changed{false};
};

}  // namespace nodara
