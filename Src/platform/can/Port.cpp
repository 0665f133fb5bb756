/*
 * Holds the frames received for one handle and turns back-end times into channel ticks. Back-ends
 * switch it with SetOnBus; while on bus, their frames go through DeliverStamped into a bounded
 * queue that Read empties without waiting. One mutex guards the queue, its limit and its drop
 * state; origin, scale and bus state are atomics read without it.
 */
#include "platform/can/internal/Port.h"

#include "platform/can/Loopback.h"
#include "platform/core/Sync.h"

namespace platform::can {

Port::Port(int channel, bool fd)
    : m_channel(channel), m_fd(fd), m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_limit(kDefaultLoopbackQueueLimit) {}

Port::~Port() {
    if (m_event != nullptr)
        CloseHandle(m_event);
}

uint32_t Port::Ticks(int64_t micros) const {
    int64_t const since = micros - m_origin.load();
    if (since <= 0)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(since) / m_scale.load());
}

canStatus Port::Read(Frame& frame, uint32_t& time) {
    std::lock_guard lock(m_queueMutex);
    if (m_queue.empty())
        return canERR_NOMSG;
    frame = m_queue.front().frame;
    time = m_queue.front().time;
    m_queue.pop_front();
    // Room again ends the run of drops, so the next full queue is traced anew.
    if (m_queue.size() < m_limit)
        m_dropping = false;
    return canOK;
}

void Port::DeliverStamped(Frame const& frame, uint32_t ticks) {
    if (!m_onBus.load())
        return;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_queue.size() >= m_limit) {
            ++m_dropped;
            if (!m_dropping)
                AfxTrace(L"CAN channel %d: receive queue full (%u frames), frames dropped\n", m_channel,
                         static_cast<unsigned>(m_limit));
            m_dropping = true;
            return;
        }
        m_queue.push_back(Received{frame, ticks});
    }
    // The event resets itself after one wait and may stand for several frames, so a reader has to
    // read until canERR_NOMSG.
    SetEvent(m_event);
}

void Port::SetQueueLimit(size_t frames) {
    std::lock_guard lock(m_queueMutex);
    m_limit = frames;
}

uint64_t Port::Dropped() const {
    std::lock_guard lock(m_queueMutex);
    return m_dropped;
}

void Port::SetOnBus(bool onBus, int64_t originMicros) {
    // Origin first: a frame let in by the flag must not be timed from the previous bus-on.
    if (onBus)
        m_origin.store(originMicros);
    m_onBus.store(onBus);
    if (!onBus) {
        std::lock_guard lock(m_queueMutex);
        m_queue.clear();
        m_dropping = false;
    }
}

}  // namespace platform::can
