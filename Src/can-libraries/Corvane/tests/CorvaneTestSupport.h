#pragma once
// Helpers of the Corvane tests: frames collected by a callback, a raw loopback handle playing
// another node, the wait for a channel's state and the trace lines an action wrote.

#include "can-libraries/Corvane/CanIo.h"
#include "can-libraries/Corvane/CanMessage.h"
#include "platform/can/CanLib.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace corvane::testing {

using ZorCanDriverKvaser::CanMessage;

// Frames a callback saw, from any thread.
class Recorder {
public:
    explicit Recorder(bool answer = false) : m_answer(answer) {}
    std::function<bool(CanMessage const&)> Callback() {
        return [this](CanMessage const& message) {
            std::lock_guard lock(m_mutex);
            m_frames.push_back(message);
            return m_answer;
        };
    }
    std::vector<CanMessage> Frames() const {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_frames.size();
    }
    bool WaitFor(size_t count) const {
        return platform::testing::Eventually([&] { return Count() >= count; });
    }

private:
    bool const m_answer;
    mutable std::mutex m_mutex;
    std::vector<CanMessage> m_frames;
};

// Whether the channel comes to `state` (a worker carries out the bus requests of its control).
inline bool Reaches(ZorCanDriverKvaser::CanIo const& io, ZorCanDriverKvaser::CanIo::eState state) {
    return platform::testing::Eventually([&] { return io.State() == state; });
}

// A handle of its own on the loopback bus of `channel`, on bus.
class Node {
public:
    explicit Node(int channel, int flags = canOPEN_ACCEPT_VIRTUAL) : m_handle(canOpenChannel(channel, flags)) {
        EXPECT_GE(m_handle, 0);
        EXPECT_EQ(canBusOn(m_handle), canOK);
    }
    ~Node() { canClose(m_handle); }
    Node(Node const&) = delete;
    Node& operator=(Node const&) = delete;

    canStatus Send(int32_t id, std::vector<uint8_t> const& data = {}, uint32_t flags = 0) const {
        return canWrite(m_handle, id, data.data(), static_cast<uint32_t>(data.size()), flags);
    }
    // The frames received so far.
    std::vector<CanMessage> Received() const {
        std::vector<CanMessage> frames;
        CanMessage message;
        while (canRead(m_handle, &message.id, message.data, &message.dlc, &message.flags, &message.time) == canOK)
            frames.push_back(message);
        return frames;
    }
    CanHandle Handle() const { return m_handle; }

private:
    CanHandle m_handle;
};

// The lines written to the diagnostic trace while `action` ran.
inline std::vector<std::string> TraceLines(std::function<void()> const& action) {
    ::testing::internal::CaptureStderr();
    action();
    std::string const output = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = output.find('\n'); end != std::string::npos; end = output.find('\n', start)) {
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    if (start < output.size())
        lines.push_back(output.substr(start));
    return lines;
}

}  // namespace corvane::testing
