#pragma once
// Ring buffers of variable-size byte blocks between a writer thread and a reader thread. A block
// is never split across the end of the buffer, so every block is plain contiguous memory that the
// reader uses in place. CThreadPaternoster has a fixed size; CGrowableThreadPaternoster pairs two
// rings and moves to a larger one when the ring it writes is full.

#include "platform/core/Sync.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class CGrowableThreadPaternoster;

// A manual-reset event that a ring alone sets and resets. The ring keeps its state beside it, so
// setting a set event or resetting a reset one costs no kernel-object call on the data path.
// Waiters only wait on it.
class CRingEvent
{
public:
    CRingEvent() : m_event(FALSE, TRUE) {}
    void Set();
    // Skipped when the event is known to be reset.
    void Reset();
    // Resets whatever the state, for a waiter that must not take an old signal.
    void ForceReset();
    CEvent& Event() { return m_event; }
    CEvent const& Event() const { return m_event; }

private:
    CEvent m_event;
    std::atomic<bool> m_set{false};
    std::mutex m_lock;
};

class CThreadPaternoster
{
public:
    // blocking: a write that does not fit waits until the ring has been read empty.
    // locked: writes are serialised, so several writer threads may share the ring.
    explicit CThreadPaternoster(unsigned int size = 0, bool blocking = false, bool locked = false);
    CThreadPaternoster(CThreadPaternoster const&) = delete;
    CThreadPaternoster& operator=(CThreadPaternoster const&) = delete;
    ~CThreadPaternoster();

    // Reserves a contiguous block of n bytes; null when it does not fit (or, blocking, when it
    // can never fit or the ring was shut down). Fill it, then commit_write.
    void* write(unsigned int n);
    void commit_write();
    // The next n committed bytes; null when fewer are readable.
    void* read(unsigned int n);
    // Frees everything taken by read so far.
    void commit_read();

    // A new buffer of n bytes (none for 0); all content is dropped. Only while the ring is idle.
    void resize(unsigned int n);
    // Releases a blocked writer for good.
    void shutdown();
    bool in_buffer(void const* address) const;

    unsigned int len() const { return m_size; }
    unsigned int to_read() const { return m_to_read.load(std::memory_order_acquire); }
    unsigned int written() const { return m_to_read.load() + m_pending.load(); }
    unsigned int running_writes() const { return static_cast<unsigned int>(m_running_writes.load()); }
    CEvent& ready_to_read() { return m_ready_to_read.Event(); }
    CEvent const& ready_to_read() const { return m_ready_to_read.Event(); }

private:
    friend class CGrowableThreadPaternoster;

    // The bare steps without events; the growable ring signals through its own events.
    unsigned char* reserve(unsigned int n);
    // The reservation as seen with the committed read position `readDone`.
    unsigned char* reserve_with(unsigned int n, unsigned char* readDone);
    unsigned char* reserve_locked(unsigned int n);
    void publish_write();
    void publish_read();
    // Nothing readable, nothing taken and not committed, no reservation running.
    bool idle() const;
    void free_buffer();

    uint32_t m_size;
    unsigned char* m_base;
    // Positions are written by one side and read by the other, hence atomic. They are grouped
    // by who writes them when, each group on cache lines of its own: a block costs each side
    // about one line taken over from the other, not one per field.
    static constexpr std::size_t kLine = 64;
    // The reader's: changed by read and commit_read.
    alignas(kLine) std::atomic<unsigned char*> m_read_done;
    std::atomic<unsigned char*> m_read_pos;
    // What a commit publishes, stored together: the reader loads them together too.
    alignas(kLine) std::atomic<unsigned char*> m_write_done;
    std::atomic<unsigned char*> m_wrap_end;
    std::atomic<uint32_t> m_to_read;
    // The writer's own.
    alignas(kLine) std::atomic<unsigned char*> m_write_pos;
    // The writer's last look at m_read_done. The reader only ever frees space, so a reservation
    // that fits by this older value fits by the current one too; the reader's line is loaded
    // again only when a block does not fit. Writers only (under the lock when there are several).
    unsigned char* m_seen_read_done;
    std::atomic<uint32_t> m_pending;
    std::atomic<int32_t> m_running_writes;
    bool m_blocking;
    bool m_locked;
    CCriticalSection m_lock;
    // Both sides look at its state for every block; away from the writer's counters.
    alignas(kLine) CRingEvent m_ready_to_read;
    CRingEvent m_ready_for_write;
    std::atomic<bool> m_shutdown;
};

class CGrowableThreadPaternoster
{
public:
    // Ring 0 starts with `initial` bytes; a ring grows up to `maximum` bytes (0: no limit).
    CGrowableThreadPaternoster(unsigned int initial, unsigned int maximum);
    CGrowableThreadPaternoster(CGrowableThreadPaternoster const&) = delete;
    CGrowableThreadPaternoster& operator=(CGrowableThreadPaternoster const&) = delete;

    // With wait, a writer that finds both rings in use waits until the reader has drained them.
    void* write(unsigned int n, bool wait);
    // The commits name their block (any address inside it), so the right ring is committed.
    void commit_write(void const* block);
    void* read(unsigned int n);
    void commit_read(void const* block);

    void shutdown();
    unsigned int to_read() const { return m_rings[0].to_read() + m_rings[1].to_read(); }
    CEvent& ready_to_read() { return m_ready_to_read.Event(); }
    CEvent& ready_for_write() { return m_ready_for_write.Event(); }

private:
    struct Indices
    {
        int read;
        int write;
    };

    // With the index lock held.
    bool holds(int ring, void const* block) const;
    bool drained() const;
    bool may_switch() const;
    unsigned char* switch_and_reserve(unsigned int n);

    CThreadPaternoster m_rings[2];
    Indices m_current;
    Indices m_other;
    CCriticalSection m_index_lock;
    uint32_t m_max;
    CCriticalSection m_wait_lock;
    CRingEvent m_ready_to_read;
    CRingEvent m_ready_for_write;
    CCriticalSection m_write_lock;
    std::atomic<bool> m_shutdown;
};
