#pragma once
// Helpers of the OBD and sequencer tests: fresh component settings and hooks, the components'
// clock standing at 0, user-interface messages collected, and a raw node on the loopback bus.

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/ComponentTimer.h"
#include "can-libraries/components/Obd.h"
#include "can-libraries/components/Sequencer.h"

#include "can-libraries/Corvane/CanControl.h"
#include "platform/can/CanLib.h"
#include "platform/can/tests/CanTestEnvironment.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace componenttest {

using ZorCanDriverKvaser::CanMessage;

inline std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : "testdata";
}

class Fresh : public ::testing::Test {
protected:
    void SetUp() override {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        Brenlo::Project::UiMessage::DetachAll();
        Brenlo::ZorCanLib::OBD::OBDTester::SetDialogHook({});
        Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook({});
        Brenlo::ZorCanLib::ComponentClock::UseManual(0);
        Brenlo::Project::UiMessage::AttachMessageMonitor([this](std::wstring const& text, int) {
            std::lock_guard<std::mutex> const guard(m_lock);
            m_messages.push_back(text);
        });
    }
    void TearDown() override {
        Brenlo::Project::UiMessage::DetachAll();
        Brenlo::ZorCanLib::OBD::OBDTester::SetDialogHook({});
        Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook({});
        Brenlo::ZorCanLib::ComponentClock::UseReal();
    }
    std::vector<std::wstring> Messages() {
        std::lock_guard<std::mutex> const guard(m_lock);
        return m_messages;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_messages;
};

// A raw handle of its own on loopback bus 0, on bus; it keeps every frame it reads.
class Node {
public:
    Node() : m_handle(canOpenChannel(0, canOPEN_ACCEPT_VIRTUAL)) {
        EXPECT_GE(m_handle, 0);
        EXPECT_EQ(canBusOn(m_handle), canOK);
    }
    ~Node() { canClose(m_handle); }
    Node(Node const&) = delete;
    Node& operator=(Node const&) = delete;

    canStatus Send(int32_t id, std::vector<uint8_t> const& data, uint32_t flags = 0) const {
        return canWrite(m_handle, id, data.data(), static_cast<uint32_t>(data.size()), flags);
    }
    std::vector<CanMessage> const& Frames() {
        CanMessage message;
        while (canRead(m_handle, &message.id, message.data, &message.dlc, &message.flags, &message.time) == canOK)
            m_frames.push_back(message);
        return m_frames;
    }
    std::vector<CanMessage> FramesOf(int32_t id) {
        std::vector<CanMessage> of;
        for (CanMessage const& frame : Frames())
            if (frame.id == id)
                of.push_back(frame);
        return of;
    }
    bool WaitFor(int32_t id, size_t count) {
        return platform::testing::Eventually([&] { return FramesOf(id).size() >= count; });
    }

private:
    CanHandle m_handle;
    std::vector<CanMessage> m_frames;
};

// A channel of loopback bus 0 with its control, started and on bus.
struct Channel {
    explicit Channel(int number) : io(L"ch", number), control(L"ch", io) {
        EXPECT_TRUE(control.Start(false, ZorCanDriverKvaser::BITRATE_500K, ZorCanDriverKvaser::FD_ARBITRATION_1M,
                                  ZorCanDriverKvaser::FD_DATA_2M));
        EXPECT_TRUE(control.GoOnBus());
        EXPECT_TRUE(platform::testing::Eventually([&] { return io.State() == ZorCanDriverKvaser::CanIo::eOnBus; }));
    }
    ~Channel() { control.Stop(); }
    ZorCanDriverKvaser::CanIo io;
    ZorCanDriverKvaser::CanControl control;
};

}  // namespace componenttest
