#pragma once
// Ring buffers of variable-size byte blocks between a writer thread and a reader thread. A block
// is never split across the end of the buffer, so every block is plain contiguous memory that the
// reader uses in place. CThreadPaternoster has a fixed size; CGrowableThreadPaternoster pairs two
// rings and moves to a larger one when the ring it writes is full.

#include "platform/core/Sync.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runcible/RuncibleExport.h"

class CGrowableThreadPaternoster;

class RUNCIBLE_EXPORT CThreadPaternoster {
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
    // The same in one turn of a locked ring's writer lock: a block returned by write_held keeps
    // the lock until commit_held (other writers wait meanwhile), so the pair takes it once.
    void* write_held(unsigned int n);
    void commit_held();
    // The next n committed bytes; null when fewer are readable.
    void* read(unsigned int n);
    // Frees everything taken by read so far.
    void commit_read();
    // The same for a reader that serves a stream: the read event is left as it is, so the
    // writers' signals cost them no write while the reader is awake. Such a reader calls
    // arm_read_event before it waits.
    void commit_read_streaming();
    // Resets the read event unless something is readable; true when the reader may wait.
    bool arm_read_event();

    // A new buffer of n bytes (none for 0); all content is dropped. Only while the ring is idle.
    void resize(unsigned int n);
    // Releases a blocked writer for good.
    void shutdown();
    bool in_buffer(void const* address) const;

    // The reading thread's count of readable bytes: the writer's count is looked at again only
    // when the last look showed fewer than `need`.
    unsigned int readable(unsigned int need);

    unsigned int len() const { return m_size; }
    // Exact, from any thread.
    unsigned int to_read() const;
    unsigned int written() const { return to_read() + m_pending.load(); }
    unsigned int running_writes() const { return static_cast<unsigned int>(m_running_writes.load()); }
    CEvent& ready_to_read() { return m_ready_to_read; }
    CEvent const& ready_to_read() const { return m_ready_to_read; }

private:
    friend class CGrowableThreadPaternoster;

    // The bare steps without events; the growable ring signals through its own events.
    unsigned char* reserve(unsigned int n);
    // The reservation as seen with the committed read position `readDone`.
    unsigned char* reserve_with(unsigned int n, unsigned char* readDone);
    // hold: a block is returned with a locked ring's writer lock still taken.
    unsigned char* reserve_locked(unsigned int n, bool hold = false);
    void* write_with(unsigned int n, bool hold);
    void publish_write();
    void publish_read();
    // Nothing readable, nothing taken and not committed, no reservation running.
    bool idle() const;
    void free_buffer();

    uint32_t m_size;
    unsigned char* m_base;
    // Positions and counts are written by one side and read by the other, hence atomic. They are
    // grouped by who writes them, each group on cache lines of its own, and each side counts in a
    // running total of its own: a block costs the reader one look at the writer's line, and the
    // writer a look at the reader's only when its last look says a block does not fit.
    static constexpr std::size_t kLine = 64;
    // Where the writer's lap ended when it went back to the start; null while the reader is on
    // the writer's lap. Set by the writer, cleared by the reader, once per lap each.
    alignas(kLine) std::atomic<unsigned char*> m_wrap_end;
    // The reader's: changed by read and commit_read (and by the writer's restart of an empty ring).
    alignas(kLine) std::atomic<unsigned char*> m_read_done;
    std::atomic<unsigned char*> m_read_pos;
    // Bytes taken by read since the ring was made.
    std::atomic<uint64_t> m_read_total;
    // The reader's last look at m_written; the writer only ever adds, so bytes readable by this
    // older value are readable by the current one too.
    uint64_t m_seen_written;
    // Bytes published by commit_write since the ring was made: the one line a reader looking
    // for more polls, so nothing else the writer changes per block shares it.
    alignas(kLine) std::atomic<uint64_t> m_written;
    // The writer's.
    alignas(kLine) std::atomic<unsigned char*> m_write_pos;
    // The writer's last look at m_read_done. The reader only ever frees space, so a reservation
    // that fits by this older value fits by the current one too. Writers only (under the lock
    // when there are several).
    unsigned char* m_seen_read_done;
    // Changed by one writer at a time (the single writer, or under the lock), so they are
    // counted without locked instructions; others only look at them.
    std::atomic<uint32_t> m_pending;
    std::atomic<int32_t> m_running_writes;
    bool m_blocking;
    bool m_locked;
    // Serialises the writers' steps of a locked ring, which are a few stores each: a spinning
    // flag on the writers' line costs one locked instruction, where a mutex costs several.
    class WriterLock {
    public:
        explicit WriterLock(std::atomic<bool>& flag) : m_flag(flag) { Take(flag); }
        ~WriterLock() { Give(m_flag); }
        static void Take(std::atomic<bool>& flag);
        static void Give(std::atomic<bool>& flag) { flag.store(false, std::memory_order_release); }
        WriterLock(WriterLock const&) = delete;
        WriterLock& operator=(WriterLock const&) = delete;

    private:
        std::atomic<bool>& m_flag;
    };
    std::atomic<bool> m_writer_busy{false};
    // Manual-reset events. Both sides look at their state for every block (setting a set event
    // or resetting a reset one writes nothing); away from the writer's counters.
    alignas(kLine) CEvent m_ready_to_read{FALSE, TRUE};
    CEvent m_ready_for_write{FALSE, TRUE};
    std::atomic<bool> m_shutdown;
};

class RUNCIBLE_EXPORT CGrowableThreadPaternoster {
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
    // For the reading thread, as CThreadPaternoster::readable.
    unsigned int readable(unsigned int need);
    unsigned int to_read() const { return m_rings[0].to_read() + m_rings[1].to_read(); }
    CEvent& ready_to_read() { return m_ready_to_read; }
    CEvent& ready_for_write() { return m_ready_for_write; }

private:
    struct Indices {
        int read;
        int write;
    };

    // While the ring cannot be resized: with the index lock held, or for a ring the caller's
    // side is on.
    bool holds(int ring, void const* block) const;
    // With the index lock held.
    bool drained() const;
    bool may_switch() const;
    unsigned char* switch_and_reserve(unsigned int n);

    CThreadPaternoster m_rings[2];
    Indices m_current;
    Indices m_other;
    CCriticalSection m_index_lock;
    uint32_t m_max;
    CCriticalSection m_wait_lock;
    CEvent m_ready_to_read{FALSE, TRUE};
    CEvent m_ready_for_write{FALSE, TRUE};
    CCriticalSection m_write_lock;
    std::atomic<bool> m_shutdown;
};
