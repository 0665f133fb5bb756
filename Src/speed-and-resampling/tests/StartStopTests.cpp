// Measurement start and stop by trigger: held keys, their release on trigger events and the
// receipts at a recording publisher, the return codes, the flags of the test step, playback, and
// the measured-time report with its value for the measuring station.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/triggers/StartStopMeasmt.h"

#include "Sibrant/Signalieee32.h"

#include "module-framework/CommandNames.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/SystemControlState.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <chrono>
#include <map>
#include <string>

using namespace std::chrono_literals;

namespace varnocktest {
namespace {

// Publishes commands as the command centre does and records, in order, what reaches it: the
// keys the module sends on ("sent N") and the last receipts ("receipt N", or "discarded N" for a
// request that ended without taking effect), N the command's tag.
class Publisher : public CCommandDispatcherClient {
public:
    CThreadSynch::Key Publish(wchar_t const* text, long arg = 0) {
        CSCSManager& manager = CSCSManager::SCSManager();
        EXPECT_GE(manager.ProcessCommand(CControlSequencerCommand(text, arg, -1)), 0);
        int const tag = ++m_tag;
        int const handle = CThreadSynch::ThreadSynch().Publish(
            manager.CurrentState(), CSCDelivery(), CSCDelivery(tag, [this, tag](CSimpleDataPacket const& p) {
                bool const discarded = CSCReceipt(p).LastThread() == -1;
                log.push_back((discarded ? "discarded " : "receipt ") + std::to_string(tag));
            }));
        manager.OnPostPublish();
        m_tags[handle] = tag;
        return CThreadSynch::Key(handle, states.Thread());
    }
    // The key travels through the container's worker as a buffer wire carries it.
    int Deliver(CStartStopMeasmt& module, wchar_t const* text, long arg = 0) {
        CThreadSynch::Key key = Publish(text, arg);
        CThreadSynch::ThreadSynch().Enter(key);
        CTrain train;
        train.couple(key);
        int const code = module.ProcessTrain(train);
        CThreadSynch::ThreadSynch().Leave(key);
        return code;
    }
    void Attach(CStartStopMeasmt& module) {
        module.SetSendFunction([this](CTrain const& train) {
            for (CTrain::SWagon const& wagon : train)
                if (auto const* key = dynamic_cast<CThreadSynch::Key const*>(wagon.object))
                    log.push_back("sent " + std::to_string(m_tags[key->Handle()]));
        });
    }
    long OnTransfer(unsigned long, void const* data, wchar_t const*, void const*) {
        for (CTrain::SWagon const& wagon : *static_cast<CTrain const*>(data))
            if (auto const* result = dynamic_cast<CMeasuringResultScalar const*>(wagon.object)) {
                values.push_back(result->value());
                keys.emplace_back(result->clavis());
            }
        return 1;
    }

    tessiltest::States states;
    std::vector<std::string> log;
    std::vector<float> values;
    std::vector<CClavis> keys;

private:
    int m_tag = 0;
    std::map<int, int> m_tags;
};

CTrain Events(std::vector<CTriggerInfo>& events) {
    CTrain train;
    for (CTriggerInfo& e : events)
        train.couple(e);
    return train;
}

CTriggerInfo Event(int trigger, CTriggerInfo::state state) { return CTriggerInfo(trigger, state, 0); }

// A block of `frames` samples at `rate` with the result id.
int Block(CStartStopMeasmt& module, unsigned frames, float rate, unsigned id) {
    CSignalieee32 signal = FrameBlock(id, frames, rate);
    CTrain train;
    train.couple(signal);
    return module.ProcessTrain(train);
}

class StartStopTest : public ResampTest {
protected:
    CStartStopMeasmt* MakeModule(int trigger) {
        CSeaBase::ApplicationSea()->LookupSetInt(L"StartStopMeasmt-TriggerId", trigger, 0);
        CSeaBase::ApplicationSea()->LookupSetInt(L"StartStopMeasmt-Messzeit-nach-Stdout", 1, 0);
        auto* module = new CStartStopMeasmt;
        module->SetUserIfName(L"Start/Stop Measurement");
        module->Create(L"StartStopMeasmt", &root);
        root.AddModule(module);
        module->Lookup(lookup::read);
        publisher.Attach(*module);
        dispatcher.AddClient(L"TransferMeasurementTrain", &publisher, AsCommandHandler(&Publisher::OnTransfer), L"",
                             nullptr);
        return module;
    }
    void Insert(CStartStopMeasmt& module, int mode) {
        dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
        EXPECT_EQ(publisher.Deliver(module, L"InsertCandidate"), 0);
        EXPECT_EQ(publisher.Deliver(module, L"BeginMode", mode), 0);
        EXPECT_EQ(module.CurrentMode(), mode);
    }

    CCentralMessageService service;
    Publisher publisher;
};

TEST_F(StartStopTest, TriggeredMeasurementReleasesKeysInOrderAndReportsTheTime) {
    CStartStopMeasmt* module = MakeModule(1);
    Insert(*module, 3);
    publisher.log.clear();
    EXPECT_EQ(Block(*module, 44100, 44100.0f, 90), 0);
    // Start request: held, no receipt yet.
    EXPECT_EQ(publisher.Deliver(*module, L"StartAcousticMeasurement"), 2);
    EXPECT_TRUE(module->Holds(2));
    EXPECT_TRUE(publisher.log.empty());
    std::vector<CTriggerInfo> start = {Event(2, CTriggerInfo::state::start), Event(1, CTriggerInfo::state::enter),
                                       Event(1, CTriggerInfo::state::start)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(start)), 5);
    EXPECT_EQ((std::vector<std::string>{"sent 3", "receipt 3"}), publisher.log);
    EXPECT_FALSE(module->Holds(2));
    // One second of samples of the same block layout.
    EXPECT_EQ(Block(*module, 44100, 44100.0f, 90), 0);
    EXPECT_EQ(module->Samples(), 44100);
    // Stop and cancel requests: held; the stop is released at the end of the train of the
    // trigger's stop, the unused cancel ends with a discarded receipt (it did not happen).
    EXPECT_EQ(publisher.Deliver(*module, L"StopAcousticMeasurement"), 1);
    EXPECT_EQ(publisher.Deliver(*module, L"CancelMeasurement"), 3);
    EXPECT_EQ(publisher.log.size(), 2u);
    std::vector<CTriggerInfo> stop = {Event(1, CTriggerInfo::state::leave), Event(1, CTriggerInfo::state::stop)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(stop)), 4);
    EXPECT_TRUE(module->StopPending());
    EXPECT_EQ(publisher.log.size(), 2u);
    module->ConfirmStop();
    EXPECT_EQ((std::vector<std::string>{"sent 3", "receipt 3", "sent 4", "receipt 4", "discarded 5"}), publisher.log);
    EXPECT_FALSE(module->StopPending());
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !publisher.values.empty(); }, 2000ms));
    auto const lines = reports.Containing(L"Run up");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, L"Measurement in Run up finished:  1.00 s\n");
    EXPECT_FLOAT_EQ(publisher.values[0], 1.0f);
    EXPECT_EQ(publisher.keys[0].Mode(), 3);
    EXPECT_EQ(publisher.keys[0].Instrument(), 20000);
    EXPECT_EQ(publisher.keys[0].ApplicationSignal(), 7);
}

TEST_F(StartStopTest, ReturnCodesAndCompletedSlots) {
    CStartStopMeasmt* module = MakeModule(1);
    Insert(*module, 3);
    publisher.log.clear();
    // A manual stop with no held stop key changes nothing.
    EXPECT_EQ(publisher.Deliver(*module, L"ManualStopMeasurement"), 4);
    EXPECT_EQ((std::vector<std::string>{"receipt 3"}), publisher.log);
    // Two requests of a kind: the first is completed (discarded: it never took effect), the
    // second held.
    EXPECT_EQ(publisher.Deliver(*module, L"StartAcousticMeasurement"), 2);
    EXPECT_EQ(publisher.Deliver(*module, L"StartAcousticMeasurement"), 2);
    EXPECT_EQ((std::vector<std::string>{"receipt 3", "discarded 4"}), publisher.log);
    // A trigger stop before any stop request is ignored.
    std::vector<CTriggerInfo> stop = {Event(1, CTriggerInfo::state::stop)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(stop)), 0);
    // A manual start releases the held start key.
    EXPECT_EQ(publisher.Deliver(*module, L"ManualStartMeasurement"), 5);
    EXPECT_EQ((std::vector<std::string>{"receipt 3", "discarded 4", "sent 5", "receipt 5", "receipt 6"}),
              publisher.log);
    // Stop and cancel held; a mode change completes both without sending them on.
    EXPECT_EQ(publisher.Deliver(*module, L"StopAcousticMeasurement"), 1);
    EXPECT_EQ(publisher.Deliver(*module, L"CancelMeasurement"), 3);
    publisher.log.clear();
    EXPECT_EQ(publisher.Deliver(*module, L"BeginMode", 2), 0);
    EXPECT_EQ(publisher.log.size(), 3u);
    EXPECT_EQ(publisher.log[0].rfind("discarded ", 0), 0u);
    EXPECT_EQ(publisher.log[1].rfind("discarded ", 0), 0u);
    EXPECT_FALSE(module->Holds(1) || module->Holds(3));
    // A cancel held when the mode ends is sent on, with no report for mode -1.
    EXPECT_EQ(publisher.Deliver(*module, L"CancelMeasurement"), 3);
    publisher.log.clear();
    size_t const before = reports.Reports().size();
    EXPECT_EQ(publisher.Deliver(*module, L"EndMode"), 0);
    EXPECT_EQ(publisher.log.size(), 3u);
    EXPECT_EQ(publisher.log[0].rfind("sent ", 0), 0u);
    platform::testing::PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(reports.Reports().size(), before);
    // A start event without a held start key still returns 5.
    std::vector<CTriggerInfo> start = {Event(1, CTriggerInfo::state::start)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(start)), 5);
}

TEST_F(StartStopTest, WithoutTriggerIdTheFlagsOfTheTestStepDecide) {
    // Trigger 8 starts (bit 0), trigger 9 stops (bit 1); trigger 1 of the fixture has no flags.
    QVTriggerParams starts;
    starts.TriggerParam10 = 1;
    QVTriggerParams stops;
    stops.TriggerParam10 = 2;
    QVTriggerParams later = stops;
    later.TriggerParam10 = 1;
    params.TriggerParam().insert({QIdx3(3, 8, 0), starts});
    params.TriggerParam().insert({QIdx3(3, 9, 0), stops});
    params.TriggerParam().insert({QIdx3(3, 9, 1), later});
    CStartStopMeasmt* module = MakeModule(-1);
    Insert(*module, 3);
    EXPECT_EQ(module->Flags().at(9), 2) << "the first row keeps its flags";
    EXPECT_EQ(module->Flags().at(1), 0);
    EXPECT_EQ(publisher.Deliver(*module, L"StartAcousticMeasurement"), 2);
    std::vector<CTriggerInfo> ignored = {Event(1, CTriggerInfo::state::start), Event(9, CTriggerInfo::state::start)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(ignored)), 0);
    EXPECT_TRUE(module->Holds(2));
    std::vector<CTriggerInfo> start = {Event(8, CTriggerInfo::state::start)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(start)), 5);
    EXPECT_EQ(publisher.Deliver(*module, L"StopAcousticMeasurement"), 1);
    std::vector<CTriggerInfo> stop = {Event(8, CTriggerInfo::state::stop), Event(9, CTriggerInfo::state::stop)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(stop)), 4);
}

TEST_F(StartStopTest, PlaybackIgnoresTriggerEventsButHoldsRequests) {
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, true, 0);
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, false, 1);
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, true, 2);
    CStartStopMeasmt* module = MakeModule(1);
    Insert(*module, 3);
    EXPECT_TRUE(module->PlaybackRunning());
    publisher.log.clear();
    EXPECT_EQ(publisher.Deliver(*module, L"StartAcousticMeasurement"), 2);
    std::vector<CTriggerInfo> start = {Event(1, CTriggerInfo::state::start)};
    EXPECT_EQ(module->ProcessTriggerEvents(Events(start)), 0);
    EXPECT_TRUE(module->Holds(2));
    EXPECT_EQ(publisher.Deliver(*module, L"ManualStartMeasurement"), 5);
    EXPECT_EQ(publisher.log.front(), "sent 3");
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, false, 2);
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    EXPECT_FALSE(module->PlaybackRunning());
}

}  // namespace
}  // namespace varnocktest
