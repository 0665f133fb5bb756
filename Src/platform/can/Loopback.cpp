// The in-process buses: ports attached to a bus, its clock, the queue limit, the log.

#include "platform/can/Loopback.h"

#include "platform/can/Candump.h"
#include "platform/can/internal/Port.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::can {
namespace {

int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class LoopbackPort;

struct Bus {
    int number = 0;
    std::mutex mutex;
    std::vector<LoopbackPort*> ports;
    bool injected = false;
    int64_t clock = 0;
    size_t limit = kDefaultLoopbackQueueLimit;
    std::FILE* log = nullptr;

    int64_t Now() const { return injected ? clock : MonotonicMicros(); }
    // Called with `mutex` held.
    void Carry(Frame const& frame, LoopbackPort const* sender);
};

class LoopbackPort final : public Port {
public:
    LoopbackPort(int channel, bool fd, std::shared_ptr<Bus> bus) : Port(channel, fd), m_bus(std::move(bus)) {}
    ~LoopbackPort() override {
        std::lock_guard lock(m_bus->mutex);
        std::erase(m_bus->ports, this);
    }

    void Attach() {
        std::lock_guard lock(m_bus->mutex);
        SetOrigin(m_bus->Now());
        SetQueueLimit(m_bus->limit);
        m_bus->ports.push_back(this);
    }

    canStatus SetBusParams(long) override { return canOK; }
    canStatus BusOn() override {
        std::lock_guard lock(m_bus->mutex);
        SetOnBus(true, m_bus->Now());
        return canOK;
    }
    canStatus BusOff() override {
        std::lock_guard lock(m_bus->mutex);
        SetOnBus(false, 0);
        return canOK;
    }
    canStatus Write(Frame const& frame) override {
        std::lock_guard lock(m_bus->mutex);
        m_bus->Carry(frame, this);
        return canOK;
    }
    int64_t NowMicros() const override {
        std::lock_guard lock(m_bus->mutex);
        return m_bus->Now();
    }

private:
    std::shared_ptr<Bus> m_bus;
};

void Bus::Carry(Frame const& frame, LoopbackPort const* sender) {
    int64_t const now = Now();
    bool const flexible = (frame.flags & canFDMSG_FDF) != 0;
    for (LoopbackPort* port : ports)
        if (port != sender && (!flexible || port->Fd()))
            port->Deliver(frame, now);
    if (log != nullptr) {
        std::string const line = CandumpLine(static_cast<uint64_t>(now), "loop" + std::to_string(number), frame);
        std::fputs(line.c_str(), log);
    }
}

struct Buses {
    std::mutex mutex;
    std::array<std::shared_ptr<Bus>, kLoopbackBuses> buses;
};

Buses& TheBuses() {
    static Buses buses;
    return buses;
}

std::shared_ptr<Bus> BusOf(int number) {
    if (number < 0 || number >= kLoopbackBuses)
        return nullptr;
    Buses& buses = TheBuses();
    std::lock_guard lock(buses.mutex);
    std::shared_ptr<Bus>& bus = buses.buses[static_cast<size_t>(number)];
    if (!bus) {
        bus = std::make_shared<Bus>();
        bus->number = number;
    }
    return bus;
}

bool ValidOutsideFrame(Frame const& frame) {
    uint32_t const limit = (frame.flags & canMSG_EXT) != 0 ? 0x1FFFFFFFu : 0x7FFu;
    return frame.dlc <= 8 && frame.id <= limit;
}

}  // namespace

std::shared_ptr<Port> OpenLoopbackPort(int channel, int bus, bool fd, canStatus& status) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target) {
        status = canERR_NOTFOUND;
        return nullptr;
    }
    auto port = std::make_shared<LoopbackPort>(channel, fd, std::move(target));
    port->Attach();
    status = canOK;
    return port;
}

bool SetLoopbackClock(int bus, uint64_t micros) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target || micros > static_cast<uint64_t>(INT64_MAX))
        return false;
    std::lock_guard lock(target->mutex);
    target->injected = true;
    target->clock = static_cast<int64_t>(micros);
    return true;
}

bool AdvanceLoopbackClock(int bus, uint64_t micros) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target)
        return false;
    std::lock_guard lock(target->mutex);
    if (!target->injected || micros > static_cast<uint64_t>(INT64_MAX - target->clock))
        return false;
    target->clock += static_cast<int64_t>(micros);
    return true;
}

bool UseRealLoopbackClock(int bus) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target)
        return false;
    std::lock_guard lock(target->mutex);
    target->injected = false;
    return true;
}

uint64_t LoopbackClock(int bus) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target)
        return 0;
    std::lock_guard lock(target->mutex);
    return static_cast<uint64_t>(target->Now());
}

bool SetLoopbackQueueLimit(int bus, size_t frames) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target || frames == 0)
        return false;
    std::lock_guard lock(target->mutex);
    target->limit = frames;
    for (LoopbackPort* port : target->ports)
        port->SetQueueLimit(frames);
    return true;
}

bool InjectLoopbackFrames(int bus, std::vector<Frame> const& frames) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target)
        return false;
    for (Frame const& frame : frames)
        if (!ValidOutsideFrame(frame))
            return false;
    std::lock_guard lock(target->mutex);
    for (Frame const& frame : frames)
        target->Carry(frame, nullptr);
    return true;
}

bool InjectLoopbackErrorFrame(int bus, uint32_t errorClass) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target || errorClass > 0x1FFFFFFFu)
        return false;
    Frame frame;
    frame.id = errorClass;
    frame.flags = canMSG_ERROR_FRAME;
    std::lock_guard lock(target->mutex);
    target->Carry(frame, nullptr);
    return true;
}

bool StartLoopbackLog(int bus, std::string const& path) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        AfxTrace(L"Loopback bus %d: cannot write the log '%s'\n", bus, static_cast<LPCWSTR>(FromUtf8(path)));
        return false;
    }
    std::lock_guard lock(target->mutex);
    if (target->log != nullptr)
        std::fclose(target->log);
    target->log = file;
    return true;
}

void StopLoopbackLog(int bus) {
    std::shared_ptr<Bus> target = BusOf(bus);
    if (!target)
        return;
    std::lock_guard lock(target->mutex);
    if (target->log != nullptr)
        std::fclose(target->log);
    target->log = nullptr;
}

void ResetLoopback() {
    for (int number = 0; number < kLoopbackBuses; ++number) {
        std::shared_ptr<Bus> bus;
        {
            Buses& buses = TheBuses();
            std::lock_guard lock(buses.mutex);
            bus = buses.buses[static_cast<size_t>(number)];
        }
        if (!bus)
            continue;
        StopLoopbackLog(number);
        UseRealLoopbackClock(number);
        SetLoopbackQueueLimit(number, kDefaultLoopbackQueueLimit);
    }
}

}  // namespace platform::can
