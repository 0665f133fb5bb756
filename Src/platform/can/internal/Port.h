#pragma once
// One open handle: what every back-end shares (the receive queue with its event, the timer
// scale, the bus-on origin) and what each does its own way (bus rate, bus on and off, sending,
// its clock).

#include "platform/can/CanFrame.h"
#include "platform/can/CanLib.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace platform::can {

class Port {
public:
    Port(int channel, bool fd);
    virtual ~Port();
    Port(Port const&) = delete;
    Port& operator=(Port const&) = delete;

    int Channel() const { return m_channel; }
    bool Fd() const { return m_fd; }
    HANDLE Event() const { return m_event; }
    bool OnBus() const { return m_onBus.load(); }

    // Back-end parts; called one at a time (under ControlMutex()).
    virtual canStatus SetBusParams(long freq) = 0;
    virtual canStatus BusOn() = 0;
    virtual canStatus BusOff() = 0;
    // Any thread; the frame is valid for the back-end.
    virtual canStatus Write(Frame const& frame) = 0;
    // The back-end's clock in microseconds.
    virtual int64_t NowMicros() const = 0;

    std::mutex& ControlMutex() { return m_control; }
    void SetOrigin(int64_t micros) { m_origin.store(micros); }
    void SetScale(unsigned micros) { m_scale.store(micros); }
    uint32_t Ticks(int64_t micros) const;

    canStatus Read(Frame& frame, uint32_t& time);
    // A received frame written at `micros` of the back-end's clock.
    void Deliver(Frame const& frame, int64_t micros) { DeliverStamped(frame, Ticks(micros)); }
    void DeliverStamped(Frame const& frame, uint32_t ticks);
    unsigned Scale() const { return m_scale.load(); }
    int64_t Origin() const { return m_origin.load(); }
    void SetQueueLimit(size_t frames);
    uint64_t Dropped() const;

protected:
    // Starts the clock anew and takes frames from now on (false: drops them and empties the
    // queue).
    void SetOnBus(bool onBus, int64_t originMicros);

private:
    struct Received {
        Frame frame;
        uint32_t time;
    };

    int const m_channel;
    bool const m_fd;
    HANDLE m_event = nullptr;
    std::mutex m_control;
    std::atomic<unsigned> m_scale{1000};
    std::atomic<int64_t> m_origin{0};
    std::atomic<bool> m_onBus{false};

    mutable std::mutex m_queueMutex;
    std::deque<Received> m_queue;
    size_t m_limit;
    uint64_t m_dropped = 0;
    bool m_dropping = false;
};

// The back-end ports; null with a trace line when the back-end refuses (status in `status`).
std::shared_ptr<Port> OpenLoopbackPort(int channel, int bus, bool fd, canStatus& status);
std::shared_ptr<Port> OpenSocketCanPort(int channel, std::string const& interface, bool fd, canStatus& status);

}  // namespace platform::can
