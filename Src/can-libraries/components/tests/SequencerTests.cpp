// The CAN sequencer on the components' clock standing still: the single list once per action,
// the regular list once per period, a period change, the timer switched mid-run, the lists kept
// under the instance name, and stored text that is not a list of steps.

#include "ComponentTestSupport.h"

#include <thread>

using namespace Brenlo::ZorCanLib;
using namespace Brenlo::ZorCanLib::Sequencer;
using componenttest::Channel;
using componenttest::Node;
using platform::can::testing::CanTestEnvironment;
using ZorCanDriverKvaser::CanMessage;

namespace {

class CanSequencer : public componenttest::Fresh {};

SequenceStep Step(uint32_t delay, uint32_t id, std::vector<uint8_t> const& data) {
    SequenceStep step;
    step.delayMs = delay;
    step.id = id;
    step.length = static_cast<uint32_t>(data.size());
    std::copy(data.begin(), data.end(), step.data);
    return step;
}

// The frames stay as counted for a moment.
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

TEST_F(CanSequencer, TheSingleListRunsOncePerActionStepByStep) {
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    Node node;
    SequencerController sequencer(L"Seq", shell);
    ASSERT_TRUE(sequencer.SetSteps(List::Single, {Step(0, 0x100, {1, 2}), Step(20, 0x101, {0xFF}),
                                                  Step(5, 0x18FEF100, {9, 8, 7, 6, 5, 4, 3, 2})}));
    sequencer.StartAction();
    ASSERT_TRUE(node.WaitFor(0x100, 1));
    Settle();
    EXPECT_EQ(node.Frames().size(), 1u) << "the second step waits for its delay";
    ComponentClock::Advance(19);
    Settle();
    EXPECT_EQ(node.Frames().size(), 1u);
    ComponentClock::Advance(1);
    ASSERT_TRUE(node.WaitFor(0x101, 1));
    ComponentClock::Advance(5);
    ASSERT_TRUE(node.WaitFor(0x18FEF100, 1));
    std::vector<CanMessage> const frames = node.Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].dlc, 2u);
    EXPECT_EQ(frames[0].data[1], 2);
    EXPECT_EQ(frames[1].data[0], 0xFF);
    EXPECT_NE(frames[2].flags & canMSG_EXT, 0u) << "a 29-bit identifier goes as an extended frame";
    EXPECT_EQ(frames[2].data[7], 2);
    EXPECT_FALSE(sequencer.IsTimerEnabled());
    sequencer.StartAction();
    ComponentClock::Advance(25);
    ASSERT_TRUE(node.WaitFor(0x18FEF100, 2));
    Settle();
    EXPECT_EQ(node.Frames().size(), 6u);
    EXPECT_EQ(sequencer.Sent(), 6u);
}

TEST_F(CanSequencer, TheRegularListRunsEveryPeriodWhileTheTimerRuns) {
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    Node node;
    SequencerController sequencer(L"Seq", shell);
    ASSERT_TRUE(sequencer.SetSteps(List::Regular, {Step(0, 0x200, {0xAA})}));
    ASSERT_TRUE(sequencer.SetSteps(List::Single, {Step(0, 0x300, {})}));
    sequencer.StopTimer();  // passed on without a start
    sequencer.SetTimer(10);
    sequencer.StartTimer();
    EXPECT_TRUE(sequencer.IsTimerEnabled());
    Settle();
    EXPECT_TRUE(node.Frames().empty()) << "the first run comes after a period";
    for (size_t k = 1; k <= 3; ++k) {
        ComponentClock::Advance(10);
        ASSERT_TRUE(node.WaitFor(0x200, k));
    }
    // A new period counts from the change.
    sequencer.SetTimer(25);
    EXPECT_EQ(sequencer.TimerPeriod(), 25);
    ComponentClock::Advance(10);
    Settle();
    EXPECT_EQ(node.FramesOf(0x200).size(), 3u);
    ComponentClock::Advance(15);
    ASSERT_TRUE(node.WaitFor(0x200, 4));
    // Switched off mid-run and on again.
    sequencer.StopTimer();
    EXPECT_FALSE(sequencer.IsTimerEnabled());
    ComponentClock::Advance(100);
    Settle();
    EXPECT_EQ(node.FramesOf(0x200).size(), 4u);
    sequencer.StartTimer();
    ComponentClock::Advance(25);
    ASSERT_TRUE(node.WaitFor(0x200, 5));
    // A jump of the clock over several periods gives one run.
    ComponentClock::Advance(100);
    ASSERT_TRUE(node.WaitFor(0x200, 6));
    Settle();
    EXPECT_EQ(node.FramesOf(0x200).size(), 6u);
    EXPECT_TRUE(node.FramesOf(0x300).empty()) << "the single list only on an action";
    sequencer.SetTimer(0);
    EXPECT_EQ(sequencer.TimerPeriod(), 25);
    EXPECT_EQ(Messages().back(), L"Seq: a timer period of 0 ms is refused; it stays 25 ms");
}

TEST_F(CanSequencer, ShutdownDropsTheStepsNotYetSent) {
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    Node node;
    {
        SequencerController sequencer(L"Seq", shell);
        ASSERT_TRUE(sequencer.SetSteps(List::Single, {Step(0, 0x100, {1}), Step(50, 0x101, {2})}));
        sequencer.SetTimer(5);
        sequencer.StartTimer();
        sequencer.StartAction();
        ASSERT_TRUE(node.WaitFor(0x100, 1));
        sequencer.Shutdown();
        EXPECT_FALSE(sequencer.IsTimerEnabled());
        ComponentClock::Advance(100);
        Settle();
        EXPECT_TRUE(node.FramesOf(0x101).empty());
        // Still usable afterwards.
        sequencer.StartAction();
        ASSERT_TRUE(node.WaitFor(0x100, 2));
        // Gone with a step waiting.
    }
    ComponentClock::Advance(100);
    Settle();
    EXPECT_TRUE(node.FramesOf(0x101).empty());
    EXPECT_EQ(channel.control.Status(), ZorCanDriverKvaser::CanControl::eOnBus) << "the channel is left as it was";
}

TEST_F(CanSequencer, ListsAreKeptUnderTheInstanceNameAndEditedByTheDialog) {
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    std::vector<SequenceStep> const steps = {Step(0, 0x7FF, {}), Step(60000, 0x1FFFFFFF, {0, 0xFF, 0x10})};
    {
        SequencerController sequencer(L"Seq A", shell);
        EXPECT_TRUE(sequencer.Steps(List::Single).empty());
        SequencerController::SetDialogHook([&](SequencerController& s) {
            EXPECT_EQ(s.InstanceName(), L"Seq A");
            EXPECT_TRUE(s.SetSteps(List::Regular, steps));
            return true;
        });
        sequencer.ChangeSettings();
        SequenceStep tooLong = Step(0, 1, {});
        tooLong.length = 9;
        EXPECT_FALSE(sequencer.SetSteps(List::Single, {tooLong}));
        EXPECT_FALSE(sequencer.SetSteps(List::Single, std::vector<SequenceStep>(kMaxSteps + 1)));
    }
    std::wstring stored;
    ASSERT_TRUE(Brenlo::Project::ApplicationFile::SeaDict().Lookup(L"Seq A.Sequencer.Regular", stored));
    EXPECT_EQ(stored, L"0,7FF,0,;60000,1FFFFFFF,3,00FF10");
    SequencerController again(L"Seq A", shell);
    EXPECT_EQ(again.Steps(List::Regular), steps);
    SequencerController other(L"Seq B", shell);
    EXPECT_TRUE(other.Steps(List::Regular).empty());

    Brenlo::Project::ApplicationFile::SeaDict().Set(L"Seq C.Sequencer.Single", L"10,100,2,0102;x");
    SequencerController bad(L"Seq C", shell);
    EXPECT_TRUE(bad.Steps(List::Single).empty());
    EXPECT_EQ(Messages().back(),
              L"Seq C: the single list cannot be read (step 2: four fields expected (delay, id, length, data)); it "
              L"is taken as empty");
    SequencerController::SetDialogHook({});
    bad.ChangeSettings();
    EXPECT_EQ(Messages().back(), L"Seq C: no settings dialog is loaded");
    EXPECT_THROW(SequencerController(L"", shell), Brenlo::Project::ComponentError);
}

TEST_F(CanSequencer, StoredTextThatIsNoListOfStepsIsRefused) {
    struct Case {
        wchar_t const* text;
        wchar_t const* reason;  // null: read
    } const cases[] = {
        {L"", nullptr},
        {L"0,0,0,", nullptr},
        {L"5,1fffffff,8,0102030405060708;7,0,1,ab", nullptr},
        {L"60001,1,0,", L"step 1: the delay is not a number of milliseconds up to 60000"},
        {L"-1,1,0,", L"step 1: the delay is not a number of milliseconds up to 60000"},
        {L"1,20000000,0,", L"step 1: the identifier is not a hex number up to 1FFFFFFF"},
        {L"1,0x10,0,", L"step 1: the identifier is not a hex number up to 1FFFFFFF"},
        {L"1,10,9,", L"step 1: the length is not 0 to 8"},
        {L"1,10,2,01", L"step 1: the data does not have the length's bytes"},
        {L"1,10,1,0g", L"step 1: the data is not hex"},
        {L"1,10,1,01,", L"step 1: four fields expected (delay, id, length, data)"},
        {L"1,10,0,;", L"step 2: four fields expected (delay, id, length, data)"},
        {L"99999999999,1,0,", L"step 1: the delay is not a number of milliseconds up to 60000"},
    };
    for (Case const& k : cases) {
        std::vector<SequenceStep> steps = {Step(1, 2, {3})};
        std::wstring reason;
        bool const read = ParseSteps(k.text, steps, reason);
        EXPECT_EQ(read, k.reason == nullptr) << platform::ToUtf8(CString(k.text));
        if (k.reason != nullptr) {
            EXPECT_EQ(reason, k.reason);
            EXPECT_EQ(steps.size(), 1u) << "unchanged";
        } else {
            EXPECT_EQ(StepsText(steps), std::wstring(k.text).size() > 0 ? StepsText(steps) : L"");
            std::vector<SequenceStep> back;
            ASSERT_TRUE(ParseSteps(StepsText(steps), back, reason));
            EXPECT_EQ(back, steps);
        }
    }
    std::wstring many;
    for (size_t k = 0; k <= kMaxSteps; ++k)
        many += (k ? L";" : L"") + std::wstring(L"0,1,0,");
    std::vector<SequenceStep> steps;
    std::wstring reason;
    EXPECT_FALSE(ParseSteps(many, steps, reason));
    EXPECT_EQ(reason, L"more than 256 steps");
}

// Timers ticking on the real clock while another thread changes period and switch (tsan).
TEST_F(CanSequencer, TimerChangesFromAnotherThreadWhileItTicks) {
    ComponentClock::UseReal();
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    SequencerController sequencer(L"Seq", shell);
    ASSERT_TRUE(sequencer.SetSteps(List::Regular, {Step(0, 0x200, {1}), Step(1, 0x201, {2})}));
    sequencer.SetTimer(1);
    sequencer.StartTimer();
    std::thread changer([&] {
        for (int k = 0; k < 200; ++k) {
            sequencer.SetTimer(1 + k % 3);
            if (k % 7 == 0)
                sequencer.StopTimer();
            else
                sequencer.StartTimer();
            if (k % 11 == 0)
                sequencer.StartAction();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    changer.join();
    sequencer.StartTimer();
    uint64_t const before = sequencer.Sent();
    EXPECT_TRUE(platform::testing::Eventually([&] { return sequencer.Sent() > before; }));
}

}  // namespace
