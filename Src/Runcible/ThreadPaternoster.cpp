#include "Runcible/ThreadPaternoster.h"

#include "Fundrel/CriticalSection.h"

#include <algorithm>
#include <new>
#include <thread>
#include <utility>

namespace {

// Cache-line aligned, so blocks of sizes in whole 16-byte steps stay aligned for any object.
constexpr std::align_val_t kBufferAlignment{64};

unsigned char* AllocateBuffer(unsigned int n) {
    return n ? static_cast<unsigned char*>(::operator new(n, kBufferAlignment)) : nullptr;
}

}  // namespace

// ---- CThreadPaternoster ----

CThreadPaternoster::CThreadPaternoster(unsigned int size, bool blocking, bool locked)
    : m_size(size), m_base(AllocateBuffer(size)), m_wrap_end(nullptr), m_read_done(m_base), m_read_pos(m_base),
      m_read_total(0), m_seen_written(0), m_written(0), m_write_pos(m_base), m_seen_read_done(m_base), m_pending(0),
      m_running_writes(0), m_blocking(blocking), m_locked(locked), m_shutdown(false) {}

CThreadPaternoster::~CThreadPaternoster() { free_buffer(); }

void CThreadPaternoster::free_buffer() {
    if (m_base)
        ::operator delete(m_base, kBufferAlignment);
    m_base = nullptr;
}

unsigned char* CThreadPaternoster::reserve(unsigned int n) {
    if (unsigned char* block = reserve_with(n, m_seen_read_done))
        return block;
    unsigned char* const readDone = m_read_done.load(std::memory_order_acquire);
    if (readDone == m_seen_read_done)
        return nullptr;
    m_seen_read_done = readDone;
    return reserve_with(n, readDone);
}

unsigned char* CThreadPaternoster::reserve_with(unsigned int n, unsigned char* readDone) {
    unsigned char* const writePos = m_write_pos.load(std::memory_order_relaxed);
    unsigned char* const end = m_base + m_size;
    std::ptrdiff_t const need = static_cast<std::ptrdiff_t>(n);
    std::ptrdiff_t const d = readDone - writePos;
    unsigned char* block = nullptr;

    if (d > 0) {
        // Behind the reader on the same lap; one byte must stay free.
        if (d <= need)
            return nullptr;
        block = writePos;
        m_write_pos.store(writePos + n, std::memory_order_relaxed);
    } else if (d == 0) {
        // Empty: nothing is readable or being read, so every position may start afresh.
        if (m_size <= n)
            return nullptr;
        m_wrap_end.store(nullptr, std::memory_order_relaxed);
        m_read_pos.store(m_base, std::memory_order_relaxed);
        m_read_done.store(m_base, std::memory_order_release);
        m_seen_read_done = m_base;
        block = m_base;
        m_write_pos.store(m_base + n, std::memory_order_relaxed);
    } else {
        std::ptrdiff_t const toEnd = end - writePos;
        std::ptrdiff_t const atStart = readDone - m_base;
        if (toEnd > need) {
            block = writePos;
            m_write_pos.store(writePos + n, std::memory_order_relaxed);
        } else if (toEnd == need && atStart != 0) {
            block = writePos;
            m_wrap_end.store(end, std::memory_order_release);
            m_write_pos.store(m_base, std::memory_order_relaxed);
        } else if (atStart > need) {
            block = m_base;
            m_wrap_end.store(writePos, std::memory_order_release);
            m_write_pos.store(m_base + n, std::memory_order_relaxed);
        } else
            return nullptr;
    }
    m_running_writes.store(m_running_writes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    m_pending.store(m_pending.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
    return block;
}

void CThreadPaternoster::WriterLock::Take(std::atomic<bool>& flag) {
    while (flag.exchange(true, std::memory_order_acquire))
        while (flag.load(std::memory_order_relaxed))
            std::this_thread::yield();
}

unsigned char* CThreadPaternoster::reserve_locked(unsigned int n, bool hold) {
    if (!m_locked)
        return reserve(n);
    WriterLock::Take(m_writer_busy);
    unsigned char* const block = reserve(n);
    if (block == nullptr || !hold)
        WriterLock::Give(m_writer_busy);
    return block;
}

void* CThreadPaternoster::write(unsigned int n) { return write_with(n, false); }

void* CThreadPaternoster::write_held(unsigned int n) { return write_with(n, true); }

void* CThreadPaternoster::write_with(unsigned int n, bool hold) {
    if (m_blocking && n >= m_size)
        return nullptr;
    if (m_blocking && m_shutdown.load())
        return nullptr;
    if (unsigned char* block = reserve_locked(n, hold))
        return block;
    if (!m_blocking)
        return nullptr;
    for (;;) {
        // Reset before the last look, so a drain after it wakes the wait.
        m_ready_for_write.ResetEvent();
        if (m_shutdown.load())
            return nullptr;
        if (unsigned char* block = reserve_locked(n, hold))
            return block;
        DWORD const waited = WaitForSingleObject(m_ready_for_write, INFINITE);
        ASSERT(waited == WAIT_OBJECT_0);
        if (waited != WAIT_OBJECT_0 || m_shutdown.load())
            return nullptr;
    }
}

void CThreadPaternoster::commit_write() {
    if (m_locked) {
        WriterLock lock(m_writer_busy);
        publish_write();
    } else
        publish_write();
    m_ready_to_read.SetEvent();
}

void CThreadPaternoster::commit_held() {
    publish_write();
    if (m_locked)
        WriterLock::Give(m_writer_busy);
    m_ready_to_read.SetEvent();
}

void CThreadPaternoster::publish_write() {
    int32_t const running = m_running_writes.load(std::memory_order_relaxed) - 1;
    ASSERT(running >= 0);
    if (running == 0) {
        // Only the last running reservation publishes: a reader never sees a block whose writer
        // is still filling it.
        uint32_t const pending = m_pending.load(std::memory_order_relaxed);
        m_pending.store(0, std::memory_order_relaxed);
        m_written.store(m_written.load(std::memory_order_relaxed) + pending, std::memory_order_release);
    }
    // Counted down after the bytes are counted: whoever finds no running write (idle) finds its
    // bytes, so a ring is never taken for empty while its last block is being published.
    m_running_writes.store(running, std::memory_order_release);
}

unsigned int CThreadPaternoster::to_read() const {
    // The reader's total first: it never passes the writer's, which only grows.
    uint64_t const taken = m_read_total.load(std::memory_order_acquire);
    return static_cast<unsigned int>(m_written.load(std::memory_order_acquire) - taken);
}

unsigned int CThreadPaternoster::readable(unsigned int need) {
    uint64_t const taken = m_read_total.load(std::memory_order_relaxed);
    if (m_seen_written < taken + need)
        m_seen_written = m_written.load(std::memory_order_acquire);
    return m_seen_written > taken ? static_cast<unsigned int>(m_seen_written - taken) : 0;
}

void* CThreadPaternoster::read(unsigned int n) {
    if (readable(n) < n)
        return nullptr;
    // The bytes were published after the wrap end was set for them (the acquire in readable,
    // now or earlier, orders this load after it), and the next wrap needs this lap committed
    // first: the wrap end seen here is the one of the reader's lap.
    unsigned char* readPos = m_read_pos.load(std::memory_order_relaxed);
    unsigned char* const wrapEnd = m_wrap_end.load(std::memory_order_acquire);
    if (wrapEnd) {
        if (readPos == wrapEnd) {
            m_wrap_end.store(nullptr, std::memory_order_relaxed);
            readPos = m_base;
        } else if (wrapEnd - readPos < static_cast<std::ptrdiff_t>(n)) {
            ASSERT(!"read across the wrap of a paternoster");
            return nullptr;
        }
    }
    m_read_pos.store(readPos + n, std::memory_order_relaxed);
    m_read_total.store(m_read_total.load(std::memory_order_relaxed) + n, std::memory_order_release);
    return readPos;
}

void CThreadPaternoster::commit_read() {
    publish_read();
    if (readable(1) > 0) {
        m_ready_to_read.SetEvent();
        return;
    }
    // Reset, then look again: a commit after the look signals by itself.
    m_ready_to_read.ResetEvent();
    if (to_read() > 0)
        m_ready_to_read.SetEvent();
    else if (m_running_writes.load(std::memory_order_acquire) == 0)
        // Empty only once no reservation runs: the commit of a running one makes its bytes
        // readable, and their read comes back here.
        m_ready_for_write.SetEvent();
}

void CThreadPaternoster::commit_read_streaming() {
    publish_read();
    if (readable(1) == 0 && to_read() == 0)
        m_ready_for_write.SetEvent();
}

bool CThreadPaternoster::arm_read_event() {
    // Reset, then look again: a commit after the look signals by itself.
    m_ready_to_read.ResetEvent();
    if (to_read() == 0)
        return true;
    m_ready_to_read.SetEvent();
    return false;
}

void CThreadPaternoster::publish_read() {
    // A repeated commit must not store a stale position over the writer's reset of an empty
    // ring: the reset stores the read position before the committed one, and here they are
    // loaded in the opposite order.
    unsigned char* const readDone = m_read_done.load(std::memory_order_acquire);
    unsigned char* const readPos = m_read_pos.load(std::memory_order_relaxed);
    if (readPos != readDone)
        m_read_done.store(readPos, std::memory_order_release);
}

void CThreadPaternoster::resize(unsigned int n) {
    free_buffer();
    m_base = AllocateBuffer(n);
    m_size = n;
    m_read_done.store(m_base);
    m_read_pos.store(m_base);
    m_write_pos.store(m_base);
    m_seen_read_done = m_base;
    m_wrap_end.store(nullptr);
    // What was written and not read is dropped; the totals keep counting from here.
    m_read_total.store(m_written.load());
    m_pending.store(0);
    m_running_writes.store(0);
    m_ready_to_read.ResetEvent();
}

void CThreadPaternoster::shutdown() {
    m_shutdown.store(true);
    m_ready_for_write.SetEvent();
}

bool CThreadPaternoster::in_buffer(void const* address) const {
    ASSERT(m_base != nullptr);
    auto const* p = static_cast<unsigned char const*>(address);
    return m_base != nullptr && p >= m_base && p < m_base + m_size;
}

bool CThreadPaternoster::idle() const {
    return m_running_writes.load() == 0 && to_read() == 0 &&
           m_read_done.load(std::memory_order_acquire) == m_read_pos.load(std::memory_order_relaxed) &&
           m_pending.load() == 0;
}

// ---- CGrowableThreadPaternoster ----

CGrowableThreadPaternoster::CGrowableThreadPaternoster(unsigned int initial, unsigned int maximum)
    : m_current{0, 0}, m_other{1, 1}, m_max(maximum), m_shutdown(false) {
    m_rings[0].resize(initial);
}

bool CGrowableThreadPaternoster::holds(int ring, void const* block) const {
    return m_rings[ring].len() != 0 && m_rings[ring].in_buffer(block);
}

bool CGrowableThreadPaternoster::drained() const { return m_rings[0].idle() && m_rings[1].idle(); }

void* CGrowableThreadPaternoster::write(unsigned int n, bool wait) {
    for (;;) {
        if (m_shutdown.load())
            return nullptr;
        {
            CCriticalSectionLock writeLock(m_write_lock);
            // The reader neither releases nor resizes the ring being written, so a block that
            // fits there needs no index lock; a switch does.
            if (unsigned char* block = m_rings[m_current.write].reserve(n))
                return block;
            CCriticalSectionLock indexLock(m_index_lock);
            if (may_switch())
                return switch_and_reserve(n);
            if (!wait)
                return nullptr;
        }
        // A signal left over from an earlier drain must not count: the state is checked after
        // the event has been reset.
        CCriticalSectionLock waitLock(m_wait_lock);
        m_ready_for_write.ResetEvent();
        {
            CCriticalSectionLock indexLock(m_index_lock);
            if (may_switch())
                continue;
        }
        if (m_shutdown.load())
            return nullptr;
        DWORD const waited = WaitForSingleObject(m_ready_for_write, INFINITE);
        ASSERT(waited == WAIT_OBJECT_0);
        if (waited != WAIT_OBJECT_0)
            return nullptr;
    }
}

bool CGrowableThreadPaternoster::may_switch() const {
    // The other write ring is free when the reader has left it, or when the reader has drained
    // both rings; writing into a ring the reader has not emptied would overtake or overwrite.
    return m_current.write == m_current.read || drained();
}

unsigned char* CGrowableThreadPaternoster::switch_and_reserve(unsigned int n) {
    CThreadPaternoster& next = m_rings[m_other.write];
    if (m_max == 0 || next.len() < m_max) {
        unsigned long long size = 2ull * std::max(m_rings[m_current.write].len(), n);
        if (m_max != 0 && size > m_max)
            size = m_max;
        next.resize(static_cast<unsigned int>(std::min<unsigned long long>(size, 0xFFFFFFFFull)));
    }
    std::swap(m_current.write, m_other.write);
    return next.reserve(n);
}

void CGrowableThreadPaternoster::commit_write(void const* block) {
    {
        // The write indices change only under the write lock. A block of the other ring keeps
        // that ring in use (a running write) until this commit has counted its bytes.
        CCriticalSectionLock writeLock(m_write_lock);
        int const ring = holds(m_current.write, block) ? m_current.write : m_other.write;
        m_rings[ring].publish_write();
    }
    m_ready_to_read.SetEvent();
}

void* CGrowableThreadPaternoster::read(unsigned int n) {
    // The read indices are the reader's own, and a ring with readable bytes is neither released
    // nor resized by the writer, so the common case needs no lock. The read event is left alone
    // here: commit_read resets it once nothing is readable.
    CThreadPaternoster& current = m_rings[m_current.read];
    if (current.readable(1) != 0)
        return current.read(n);
    CCriticalSectionLock indexLock(m_index_lock);
    CThreadPaternoster* ring = &m_rings[m_current.read];
    if (ring->to_read() == 0) {
        // A ring the reader still holds uncommitted bytes of stays until they are committed.
        bool const inUse = ring->running_writes() > 0 || ring->to_read() > 0 || !ring->idle();
        if (inUse)
            ring = &m_rings[m_other.read];
        else if (m_current.write != m_current.read) {
            ring->resize(0);
            std::swap(m_current.read, m_other.read);
            ring = &m_rings[m_current.read];
        }
    }
    void* block = ring->read(n);
    ASSERT(block != nullptr);
    return block;
}

void CGrowableThreadPaternoster::commit_read(void const* block) {
    // A block of the current read ring holds it in use, so it cannot be released meanwhile.
    if (holds(m_current.read, block))
        m_rings[m_current.read].publish_read();
    else {
        CCriticalSectionLock indexLock(m_index_lock);
        int const ring = holds(m_current.read, block) ? m_current.read : m_other.read;
        m_rings[ring].publish_read();
    }
    if (m_rings[0].readable(1) > 0 || m_rings[1].readable(1) > 0) {
        m_ready_to_read.SetEvent();
        return;
    }
    // Reset, then look again: a commit after the look signals by itself.
    m_ready_to_read.ResetEvent();
    if (to_read() > 0)
        m_ready_to_read.SetEvent();
    else
        m_ready_for_write.SetEvent();
}

unsigned int CGrowableThreadPaternoster::readable(unsigned int need) {
    unsigned int const current = m_rings[m_current.read].readable(need);
    return current >= need ? current : to_read();
}

void CGrowableThreadPaternoster::shutdown() {
    m_shutdown.store(true);
    m_rings[0].shutdown();
    m_rings[1].shutdown();
    m_ready_for_write.SetEvent();
}
