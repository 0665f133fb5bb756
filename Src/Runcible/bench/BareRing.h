#pragma once
// The bare ring between two threads, the bound every ring and wire benchmark is measured against.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace runcible_bench {

// What a ring's run moved: the slots sent, those the reader took, and those of them whose first
// byte was not the one written.
struct RingRun {
    uint64_t sent = 0;
    uint64_t taken = 0;
    uint64_t wrong = 0;
};

// What two threads on this machine can move at best: a bare ring of equal slots with one
// running count per side, both sides polling, no events, no trains; the writer copies `size`
// bytes per slot and the reader looks at the first byte of each. `more()` is asked before each
// slot; the run is returned once the reader has taken them all.
template <class More>
RingRun RunBareRing(size_t const size, size_t const slots, More&& more) {
    std::vector<unsigned char> source(size, 0x5A), ring(slots * size);
    struct alignas(64) Count {
        std::atomic<uint64_t> value{0};
    };
    Count written, read;
    std::atomic<bool> stop{false};
    RingRun run;
    std::thread reader([&] {
        uint64_t seen = 0, taken = 0, wrong = 0;
        for (;;) {
            if (seen == taken) {
                seen = written.value.load(std::memory_order_acquire);
                if (seen == taken) {
                    if (stop.load(std::memory_order_relaxed) && written.value.load() == taken)
                        break;
                    __builtin_ia32_pause();
                    continue;
                }
            }
            wrong += ring[(taken % slots) * size] != 0x5A;
            read.value.store(++taken, std::memory_order_release);
        }
        run.taken = taken;
        run.wrong = wrong;
    });
    uint64_t sent = 0, seenRead = 0;
    while (more()) {
        while (sent - seenRead >= slots) {
            seenRead = read.value.load(std::memory_order_acquire);
            if (sent - seenRead >= slots)
                __builtin_ia32_pause();
        }
        std::memcpy(ring.data() + (sent % slots) * size, source.data(), size);
        written.value.store(++sent, std::memory_order_release);
    }
    stop = true;
    reader.join();
    run.sent = sent;
    return run;
}

// A side's running count, and whether the other side sleeps on it: the side that moves the count
// wakes it only then, so a count moved while nobody sleeps costs no system call. The sleeper waits
// on a word of its own that each wake-up moves, so a wake-up between its look at the count and
// its sleep is not lost.
struct alignas(64) WakingCount {
    std::atomic<uint64_t> value{0};
    std::atomic<bool> sleeper{false};
    std::atomic<uint32_t> wakes{0};

    void Move(uint64_t to) {
        value.store(to, std::memory_order_seq_cst);
        if (sleeper.load(std::memory_order_seq_cst)) {
            sleeper.store(false, std::memory_order_relaxed);
            wakes.fetch_add(1, std::memory_order_seq_cst);
            syscall(SYS_futex, &wakes, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
        }
    }
    // Waits until the count is no longer `old`, looking `polls` times before it sleeps; its new
    // value.
    uint64_t AwaitChange(uint64_t old, int polls) {
        for (int poll = 0; poll < polls; ++poll) {
            uint64_t const now = value.load(std::memory_order_acquire);
            if (now != old)
                return now;
            __builtin_ia32_pause();
        }
        for (;;) {
            uint32_t const woken = wakes.load(std::memory_order_seq_cst);
            sleeper.store(true, std::memory_order_seq_cst);
            uint64_t const now = value.load(std::memory_order_seq_cst);
            if (now != old) {
                sleeper.store(false, std::memory_order_relaxed);
                return now;
            }
            syscall(SYS_futex, &wakes, FUTEX_WAIT_PRIVATE, woken, nullptr, nullptr, 0);
        }
    }
};

// Set in a writer's count once it has sent its last slot.
constexpr uint64_t kEndOfSlots = uint64_t{1} << 63;

// The same ring with sides that sleep instead of spinning: a side that finds nothing to do polls
// a short while, then sleeps on a futex, and the other side wakes it
// when it moves that count. This is the yardstick of a wire whose reader waits on an event: it
// holds when the two threads share a core or run beside busy ones, where the spinning ring
// starves its own other side.
template <class More>
RingRun RunWaitingRing(size_t const size, size_t const slots, More&& more) {
    constexpr int kPolls = 64;
    constexpr uint64_t kEnd = kEndOfSlots;
    std::vector<unsigned char> source(size, 0x5A), ring(slots * size);
    struct Count : WakingCount {
        uint64_t AwaitChange(uint64_t old) { return WakingCount::AwaitChange(old, kPolls); }
    };
    Count written, read;
    RingRun run;
    std::thread reader([&] {
        uint64_t seen = 0, taken = 0, wrong = 0;
        for (;;) {
            if ((seen & ~kEnd) == taken) {
                if (seen & kEnd)
                    break;
                seen = written.AwaitChange(seen);
                continue;
            }
            wrong += ring[(taken % slots) * size] != 0x5A;
            read.Move(++taken);
        }
        run.taken = taken;
        run.wrong = wrong;
    });
    uint64_t sent = 0, seenRead = 0;
    while (more()) {
        if (sent - seenRead >= slots)
            seenRead = read.value.load(std::memory_order_acquire);
        while (sent - seenRead >= slots)
            seenRead = read.AwaitChange(seenRead);
        std::memcpy(ring.data() + (sent % slots) * size, source.data(), size);
        written.Move(++sent);
    }
    written.Move(sent | kEnd);
    reader.join();
    run.sent = sent;
    return run;
}

// The bare ring that waits as a buffer wire between a sender and a thread head's worker does: a
// writer that finds the ring full sleeps until the reader has read it empty, a reader that finds
// it empty polls a while, then sleeps until the writer moves; each side wakes the other only when
// it sleeps. The writer copies `size` bytes per slot, the reader looks at the first byte of each.
// The reader's thread lives as long as the ring, as the worker does; Send returns once the reader
// has taken every slot sent, so rounds of it and of a wire are timed alike.
class DrainingRing {
public:
    // The worker looks for work this many times before it sleeps.
    static constexpr int kPolls = 128;
    static constexpr unsigned char kByte = 0x5A;

    DrainingRing(size_t size, size_t slots)
        : m_size(size), m_slots(slots), m_source(size, kByte), m_ring(slots * size), m_reader([this] { Read(); }) {}
    ~DrainingRing() {
        m_written.Move(m_sent | kEndOfSlots);
        m_reader.join();
    }
    DrainingRing(DrainingRing const&) = delete;
    DrainingRing& operator=(DrainingRing const&) = delete;

    // Sends while `more()` says so; the count sent, once the reader has taken them all.
    template <class More>
    uint64_t Send(More&& more) {
        uint64_t const start = m_sent;
        uint64_t seenRead = m_read.load(std::memory_order_acquire);
        while (more()) {
            if (m_sent - seenRead >= m_slots) {
                seenRead = m_read.load(std::memory_order_acquire);
                if (m_sent - seenRead >= m_slots) {
                    AwaitDrained();
                    seenRead = m_sent;
                }
            }
            std::memcpy(m_ring.data() + (m_sent % m_slots) * m_size, m_source.data(), m_size);
            m_written.Move(++m_sent);
        }
        AwaitDrained();
        return m_sent - start;
    }
    // Slots whose first byte the reader found other than written.
    uint64_t Wrong() const { return m_wrong.load(std::memory_order_acquire); }

private:
    void AwaitDrained() {
        for (uint64_t drained = m_drained.value.load(std::memory_order_acquire); drained != m_sent;)
            drained = m_drained.AwaitChange(drained, kPolls);
    }
    void Read() {
        uint64_t seen = 0, taken = 0, wrong = 0;
        for (;;) {
            if ((seen & ~kEndOfSlots) == taken) {
                if (seen & kEndOfSlots)
                    break;
                seen = m_written.AwaitChange(seen, kPolls);
                continue;
            }
            wrong += m_ring[(taken % m_slots) * m_size] != kByte;
            m_read.store(++taken, std::memory_order_release);
            if (taken == (seen & ~kEndOfSlots)) {
                seen = m_written.value.load(std::memory_order_acquire);
                if ((seen & ~kEndOfSlots) == taken) {
                    m_wrong.store(wrong, std::memory_order_release);
                    m_drained.Move(taken);
                }
            }
        }
    }

    size_t const m_size;
    size_t const m_slots;
    std::vector<unsigned char> m_source;
    std::vector<unsigned char> m_ring;
    WakingCount m_written;
    WakingCount m_drained;
    alignas(64) std::atomic<uint64_t> m_read{0};
    std::atomic<uint64_t> m_wrong{0};
    alignas(64) uint64_t m_sent = 0;
    std::thread m_reader;
};

// Refuses a run in which the reader did not take every slot sent, each with the byte written.
inline void CheckRingRun(benchmark::State& state, RingRun const& run, size_t const size) {
    if (run.taken != run.sent || run.wrong != 0)
        state.SkipWithError(("the reader took " + std::to_string(run.taken) + " of " + std::to_string(run.sent) +
                             " slots, " + std::to_string(run.wrong) + " of them with another first byte")
                                .c_str());
    state.SetBytesProcessed(static_cast<int64_t>(run.sent * size));
}

inline void BareRing(benchmark::State& state, size_t const slots) {
    size_t const size = static_cast<size_t>(state.range(0));
    CheckRingRun(state, RunBareRing(size, slots, [&] { return state.KeepRunning(); }), size);
}

inline void WaitingRing(benchmark::State& state, size_t const slots) {
    size_t const size = static_cast<size_t>(state.range(0));
    CheckRingRun(state, RunWaitingRing(size, slots, [&] { return state.KeepRunning(); }), size);
}

}  // namespace runcible_bench
