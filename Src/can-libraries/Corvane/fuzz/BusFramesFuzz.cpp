// Frames from the bus as the kernel hands them over: each record of the input is a flag byte
// (bit 0: a CAN FD kernel frame of 72 bytes, else a classic one of 16; bit 7: five bytes of bus
// clock in microseconds come first) and the kernel frame. What the kernel layout admits goes on
// loopback bus 0 to two running controls, a classic channel and a CAN FD one, each with a read
// monitor and two read-backs (the first takes the frames of odd identifier). Every frame reaches
// the monitor and the first read-back of each channel that carries it, unchanged, in order, with
// its channel, direction and time stamp; the second read-back gets what the first left; error
// frames reach no callback and are counted. The controls run for the whole process: an input
// starts with nothing pending from the one before.
#include "can-libraries/Corvane/CanControl.h"
#include "can-libraries/Corvane/CanIo.h"
#include "platform/can/Loopback.h"
#include "platform/can/SocketCanFrames.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using ZorCanDriverKvaser::CanControl;
using ZorCanDriverKvaser::CanIo;
using ZorCanDriverKvaser::CanMessage;

namespace {

constexpr int kBus = 0;
constexpr unsigned kTickMicros = 125;
constexpr size_t kMaxFrames = 512;

// One channel on the bus with its control and what its callbacks saw.
struct Side {
    Side(wchar_t const* name, int channel, bool fd) : io(name, channel), control(name, io), flexible(fd) {
        control.AddCanReadMonitor([this](CanMessage const& m) { return Keep(monitor, m, false); });
        control.AddCanReadback([this](CanMessage const& m) { return Keep(first, m, (m.id & 1) != 0); });
        control.AddCanReadback([this](CanMessage const& m) { return Keep(second, m, false); });
        FUZZ_CHECK(control.Start(fd, ZorCanDriverKvaser::BITRATE_500K, ZorCanDriverKvaser::FD_ARBITRATION_1M,
                                 ZorCanDriverKvaser::FD_DATA_2M));
        FUZZ_CHECK(control.GoOnBus());
        // The worker carries the bus-on out.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (io.State() != CanIo::eOnBus) {
            FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    bool Keep(std::vector<CanMessage>& list, CanMessage const& message, bool answer) {
        std::lock_guard lock(mutex);
        list.push_back(message);
        changed.notify_all();
        return answer;
    }

    // Waits until the monitor and the first read-back hold `frames`, the second `left`, and the
    // channel counted `errors` error frames.
    bool WaitFor(size_t frames, size_t left, unsigned errors) {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::unique_lock lock(mutex);
        while (true) {
            counted += control.ErrorFrameCount();
            if (monitor.size() >= frames && first.size() >= frames && second.size() >= left && counted >= errors)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            changed.wait_for(lock, std::chrono::microseconds(200));
        }
    }

    void Clear() {
        std::lock_guard lock(mutex);
        monitor.clear();
        first.clear();
        second.clear();
        counted = 0;
    }

    CanIo io;
    CanControl control;
    bool const flexible;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<CanMessage> monitor, first, second;
    unsigned counted = 0;
};

struct Rig {
    Rig() {
        // Channels without a mapping are on loopback bus 0: a registry of the run's own.
        setenv("SONVARA_REGISTRY_DIR", fuzz::ScratchFolder().c_str(), 1);
        platform::can::SetLoopbackClock(kBus, 0);
        classic = std::make_unique<Side>(L"classic", 1, false);
        flexible = std::make_unique<Side>(L"flexible", 2, true);
    }
    std::unique_ptr<Side> classic;
    std::unique_ptr<Side> flexible;
};

bool Same(CanMessage const& a, CanMessage const& b) {
    return a.id == b.id && a.dlc == b.dlc && a.flags == b.flags && a.time == b.time && a.channel == b.channel &&
           a.dir == b.dir && std::memcmp(a.data, b.data, sizeof a.data) == 0;
}

bool Same(std::vector<CanMessage> const& a, std::vector<CanMessage> const& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i]))
            return false;
    return true;
}

void Check(Side& side, std::vector<CanMessage> const& expected, unsigned errors) {
    std::vector<CanMessage> mine;
    std::vector<CanMessage> left;
    for (CanMessage message : expected) {
        message.channel = side.io.Channel();
        mine.push_back(message);
        if ((message.id & 1) == 0)
            left.push_back(message);
    }
    FUZZ_CHECK(side.WaitFor(mine.size(), left.size(), errors));
    std::lock_guard lock(side.mutex);
    FUZZ_CHECK(side.counted == errors);
    FUZZ_CHECK(Same(side.monitor, mine));
    FUZZ_CHECK(Same(side.first, mine));
    FUZZ_CHECK(Same(side.second, left));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    for (Side* side : {rig.classic.get(), rig.flexible.get()}) {
        // Nothing of the previous input came late.
        std::lock_guard lock(side->mutex);
        FUZZ_CHECK(side->monitor.empty() && side->first.empty() && side->second.empty());
        FUZZ_CHECK(side->control.ErrorFrameCount() == 0);
    }
    platform::can::SetLoopbackClock(kBus, 0);
    uint64_t clock = 0;
    std::vector<CanMessage> classic, flexible;
    unsigned errors = 0;
    size_t at = 0;
    for (size_t frames = 0; at < size && frames < kMaxFrames; ++frames) {
        uint8_t const flags = data[at++];
        if ((flags & 0x80) != 0) {
            if (size - at < 5)
                break;
            clock = 0;
            for (int i = 4; i >= 0; --i)
                clock = clock << 8 | data[at + static_cast<size_t>(i)];
            at += 5;
            FUZZ_CHECK(platform::can::SetLoopbackClock(kBus, clock));
        }
        size_t const length =
            (flags & 1) != 0 ? platform::can::kFdKernelFrameSize : platform::can::kClassicKernelFrameSize;
        if (size - at < length)
            break;
        platform::can::Frame frame;
        std::string refusal;
        bool const taken = platform::can::FromKernelFrame(data + at, length, true, frame, refusal);
        at += length;
        if (!taken) {
            FUZZ_CHECK(!refusal.empty());
            continue;
        }
        if ((frame.flags & canMSG_ERROR_FRAME) != 0) {
            FUZZ_CHECK(platform::can::InjectLoopbackErrorFrame(kBus, frame.id));
            ++errors;
            continue;
        }
        FUZZ_CHECK(platform::can::InjectLoopbackFrames(kBus, {frame}));
        CanMessage message;
        message.id = static_cast<int32_t>(frame.id);
        message.dlc = frame.dlc;
        message.flags = frame.flags;
        std::memcpy(message.data, frame.data, sizeof message.data);
        message.time = static_cast<uint32_t>(clock / kTickMicros);
        message.dir = CanMessage::eReceived;
        flexible.push_back(message);
        if ((frame.flags & canFDMSG_FDF) == 0)
            classic.push_back(message);
    }
    Check(*rig.classic, classic, errors);
    Check(*rig.flexible, flexible, errors);
    rig.classic->Clear();
    rig.flexible->Clear();
    return 0;
}
