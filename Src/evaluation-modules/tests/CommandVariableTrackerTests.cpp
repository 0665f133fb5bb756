// The command-variable tracker in a tree: final outputs against numpy (minimum, maximum and the
// time-weighted mean with the set point of their sample), trackers only at "leave", the time
// signal's list left out of the numbering, the final outputs idle while "FinalOutput" is not
// connected, and the bad tables and trains it refuses.

#include "ShiftTestSupport.h"

#include "evaluation-modules/CommandVariableTracker.h"

#include "Sibrant/FueGroeHop.h"
#include "Sibrant/TriggerInfo.h"

#include <cfloat>
#include <cmath>
#include <optional>

namespace {

using namespace shifttest;

// Sends trains of a sample block, hop lists, trigger events and an optional command into the
// tracker and collects the scalars it emits. Tracker results arrive at the default sink, final
// outputs at "Sink1". BeginMode has to come first, as it makes the tracker read its tables; the
// start and stop commands then frame a measurement, and the final outputs are sent at the stop.
// Sinks keep what they received until cleared, so a test that sends a second round clears them in
// between.
class TrackerTest : public ShiftTree {
protected:
    std::string LakeName() const override { return "track.lake"; }
    // Without the name in the list the output "FinalOutput" stays unconnected, which is the idle
    // case tested further down.
    void BuildTracker(bool final = true) {
        Build(L"CCommandVariableTracker", {}, true,
              final ? std::vector<std::wstring>{L"FinalOutput"} : std::vector<std::wstring>{});
    }
    CCommandVariableTracker& Tracker() { return *dynamic_cast<CCommandVariableTracker*>(Module()); }
    // A train of a 64-sample block, the hop lists and the trigger events, with the key of the
    // command when one is given.
    void Train(std::vector<CFueGroeHopListe*> const& lists, std::vector<CTriggerInfo*> const& triggers = {},
               wchar_t const* command = nullptr, long arg = 0) {
        CTrain train;
        train.couple(m_block);
        // The order of the lists in the train matters: the tracker numbers them by it.
        for (CFueGroeHopListe* list : lists)
            train.couple(*list);
        for (CTriggerInfo* trigger : triggers)
            train.couple(*trigger);
        // Declared outside the branch so that the key still exists when the train is sent.
        std::optional<CThreadSynch::Key> key;
        if (command != nullptr) {
            key.emplace(states->Command(command, arg));
            train.couple(*key);
        }
        tree.Source().Send(train);
    }
    // Each pair is a number of samples and the value held over them, so the counts add up to the
    // stretch the list covers.
    static CFueGroeHopListe Hops(int signal, std::vector<std::pair<unsigned, float>> const& hops) {
        CFueGroeHopListe list;
        list.SetSignalId(signal);
        for (auto const& [count, value] : hops)
            list.AddEntry(count, value);
        return list;
    }
    // Gathers the scalars of all trains since the sink was last cleared, in order of arrival.
    std::vector<CMeasuringResultScalar> Finals() {
        std::vector<CMeasuringResultScalar> out;
        for (ReceivedTrain const& train : tree.Sink(L"Sink1").Trains())
            out.insert(out.end(), train.scalars.begin(), train.scalars.end());
        return out;
    }
    std::vector<CMeasuringResultScalar> Tracked() {
        std::vector<CMeasuringResultScalar> out;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            out.insert(out.end(), train.scalars.begin(), train.scalars.end());
        return out;
    }
    // The result points into the vector passed in, so the caller has to keep that vector in a
    // variable while using it. The first match wins, and null means the parameter was not sent.
    static CMeasuringResultScalar const* ByParameter(std::vector<CMeasuringResultScalar> const& results, int p) {
        for (CMeasuringResultScalar const& result : results)
            if (CClavis(result.clavis()).Parameter() == p)
                return &result;
        return nullptr;
    }

    CTypedSignal<uint32_t> m_block = Block(std::vector<float>(64, 0.0f), {41}, 0.001f, 900);
};

TEST_F(TrackerTest, FinalOutputsFollowNumpyOverTheMeasurement) {
    BuildTracker();
    Command(L"BeginMode", 11);
    // The lake holds one row with an undefined parameter; it is reported once and the good rows
    // are still read.
    EXPECT_EQ(Told(L"CCommandVariableTracker::ReadTables(): Instrument parameter 'Odd' not defined"), 1u);
    ASSERT_EQ(Tracker().Finals().size(), 4u) << "minimum, maximum, mean of 45 and the maximum of 40";
    std::vector<std::vector<std::pair<unsigned, float>>> const blocks = {
        {{2, 10.0f}, {6, 20.0f}}, {{5, 12.5f}, {1, -3.0f}, {9, 7.25f}}, {{64, 4.0f}}};
    Train({}, {}, L"StartAcousticMeasurement");
    // Flat sequence of count and value, the layout the reference script reads.
    std::vector<float> pairs;
    for (auto const& hops : blocks) {
        CFueGroeHopListe list = Hops(45, hops);
        Train({&list});
        for (auto const& [count, value] : hops) {
            pairs.push_back(static_cast<float>(count));
            pairs.push_back(value);
        }
    }
    EXPECT_TRUE(Finals().empty()) << "nothing before the measurement ends";
    Train({}, {}, L"StopAcousticMeasurement");
    // The three figures are minimum, maximum and mean. Worked by hand: the lowest value is -3, the
    // highest 20, and the products of count and value add up to 520.75 over 87 samples, a mean of
    // about 5.986.
    std::vector<float> const expected = RunReference("track_reference.py", pairs, {"final"});
    ASSERT_EQ(expected.size(), 3u);
    std::vector<CMeasuringResultScalar> const finals = Finals();
    ASSERT_EQ(finals.size(), 3u) << "the speed's maximum got no pulse and is not sent";
    CMeasuringResultScalar const* minimum = ByParameter(finals, 9201);
    CMeasuringResultScalar const* maximum = ByParameter(finals, 9202);
    CMeasuringResultScalar const* mean = ByParameter(finals, 9203);
    ASSERT_TRUE(minimum != nullptr && maximum != nullptr && mean != nullptr);
    EXPECT_FLOAT_EQ(minimum->value(), expected[0]);
    EXPECT_FLOAT_EQ(maximum->value(), expected[1]);
    EXPECT_NEAR(mean->value(), expected[2], 1e-5f * std::fabs(expected[2]));
    for (CMeasuringResultScalar const* result : {minimum, maximum}) {
        // The slot is checked for being negative before the cast, since -1 as unsigned would index
        // far outside the set point.
        int const slot = result->set_point().id2idx(45);
        ASSERT_GE(slot, 0) << "the set point carries the list's signal";
        EXPECT_FLOAT_EQ(result->set_point()[static_cast<unsigned>(slot)], result->value())
            << "the set point of the sample that gave the value";
    }
    EXPECT_EQ(mean->expire(), 1);
    EXPECT_EQ(mean->context(), 22u);
    EXPECT_EQ(CClavis(mean->clavis()).Sensor(), 45);
}

TEST_F(TrackerTest, TheWeightedMeanOfCountsTwoAndSixIsSeventeenAndAHalf) {
    BuildTracker();
    Command(L"BeginMode", 11);
    Train({}, {}, L"StartAcousticMeasurement");
    // (2 * 10 + 6 * 20) / 8 = 17.5, whereas an unweighted mean of the two hops would be 15.
    CFueGroeHopListe list = Hops(45, {{2, 10.0f}, {6, 20.0f}});
    Train({&list});
    Train({}, {}, L"StopAcousticMeasurement");
    std::vector<CMeasuringResultScalar> finals = Finals();
    CMeasuringResultScalar const* mean = ByParameter(finals, 9203);
    ASSERT_NE(mean, nullptr);
    EXPECT_FLOAT_EQ(mean->value(), 17.5f);
    // A further measurement goes on from the mean that was sent, with the weights it had.
    tree.Sink(L"Sink1").Clear();
    Train({}, {}, L"StartAcousticMeasurement");
    CFueGroeHopListe more = Hops(45, {{8, 1.0f}});
    Train({&more});
    Train({}, {}, L"StopAcousticMeasurement");
    finals = Finals();
    mean = ByParameter(finals, 9203);
    ASSERT_NE(mean, nullptr);
    EXPECT_FLOAT_EQ(mean->value(), (17.5f + 8.0f) / 16.0f);
}

TEST_F(TrackerTest, AMinimumThatNeverGetsAPulseIsNotSent) {
    BuildTracker();
    Command(L"BeginMode", 11);
    Train({}, {}, L"StartAcousticMeasurement");
    // A block without hop lists, so the measurement runs but no output gets a value.
    Train({});
    Train({}, {}, L"StopAcousticMeasurement");
    EXPECT_TRUE(Finals().empty());
    for (auto const& [signal, final] : Tracker().Finals())
        if (final.kind == 1) {
            // FLT_MAX is the start value that the first real pulse would replace; finding it
            // unchanged shows why nothing may be sent.
            EXPECT_EQ(final.result.value(), FLT_MAX);
        }
}

TEST_F(TrackerTest, TrackersAnswerOnlyTheTriggersThatAreLeft) {
    BuildTracker();
    Command(L"BeginMode", 11);
    // The hops cover samples 0 to 9, 10 to 29 and 30 to 63, so sample 12 lies in the second one
    // with 8.5.
    CFueGroeHopListe torque = Hops(45, {{10, 3.0f}, {20, 8.5f}, {34, 1.0f}});
    // Right trigger but entering, so it must give no result.
    CTriggerInfo enter(7, STriggerInfoPOD::enter, 0x10002);
    enter.Position(5);
    CTriggerInfo leave(7, STriggerInfoPOD::leave, 0x30004);
    leave.Position(12);
    // Leaving as well, but of trigger 8, which the tracker does not follow.
    CTriggerInfo other(8, STriggerInfoPOD::leave, 0x5);
    other.Position(40);
    Train({&torque}, {&enter, &leave, &other});
    std::vector<CMeasuringResultScalar> const tracked = Tracked();
    ASSERT_EQ(tracked.size(), 1u) << "state 3 of trigger 7 only, and only the list of the torque";
    CMeasuringResultScalar const& result = tracked[0];
    CClavis const key(result.clavis());
    EXPECT_EQ(key.Parameter(), 9210);
    EXPECT_EQ(key.Instrument(), 21000);
    EXPECT_EQ(result.trigger(), 7);
    EXPECT_EQ(result.cell(), 0x30004);
    EXPECT_FLOAT_EQ(result.value(), 8.5f) << "the hop that holds sample 12";
    EXPECT_EQ(result.context(), 4u);
    EXPECT_EQ(result.expire(), 2);
    EXPECT_EQ(result.unit().baseunit(), CString(L"Nm"));
    // Beyond the last hop the list's mean stands in.
    tree.Sink().Clear();
    // The list covers 64 samples, so position 500 lies behind its last hop.
    leave.Position(500);
    CFueGroeHopListe again = Hops(45, {{10, 3.0f}, {20, 8.5f}, {34, 1.0f}});
    Train({&again}, {&leave});
    ASSERT_EQ(Tracked().size(), 1u);
    EXPECT_FLOAT_EQ(Tracked()[0].value(), again.MeanValue());
}

TEST_F(TrackerTest, TheTimeSignalsListTakesNoNumber) {
    BuildTracker();
    Command(L"BeginMode", 11);
    CFueGroeHopListe time = Hops(60, {{64, 0.5f}});
    CFueGroeHopListe torque = Hops(45, {{64, 2.0f}});
    CTriggerInfo leave(7, STriggerInfoPOD::leave, 1);
    leave.Position(3);
    // The time list goes first on purpose: if it were counted, the torque would become list 1 and
    // move to slot 2.
    Train({&time, &torque}, {&leave});
    std::vector<CMeasuringResultScalar> const tracked = Tracked();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].set_point().id2idx(45), 1) << "the torque is list 0, slot 1 of the set point";
    EXPECT_EQ(tracked[0].set_point().id2idx(60), 0) << "slot 0 is the time";
}

TEST_F(TrackerTest, WithoutFinalOutputTrackersWorkAndNothingIsCollected) {
    BuildTracker(false);
    Command(L"BeginMode", 11);
    Train({}, {}, L"StartAcousticMeasurement");
    CFueGroeHopListe torque = Hops(45, {{64, 2.0f}});
    CTriggerInfo leave(7, STriggerInfoPOD::leave, 1);
    Train({&torque}, {&leave});
    Train({}, {}, L"StopAcousticMeasurement");
    EXPECT_EQ(Tracked().size(), 1u);
    // The final outputs are still set up from the tables, but start and stop leave them inactive
    // and without weight because nobody would receive them.
    for (auto const& [signal, final] : Tracker().Finals()) {
        EXPECT_EQ(final.weights, 0u);
        EXPECT_FALSE(final.active);
    }
}

TEST_F(TrackerTest, BadListsAreReportedOnceAndLeftOut) {
    BuildTracker();
    Command(L"BeginMode", 11);
    Train({}, {}, L"StartAcousticMeasurement");
    std::vector<CFueGroeHopListe> lists;
    // With the list added after the loop the train carries 19 lists, above the limit of 16. The
    // first one, on signal 45, holds a NaN, so both complaints arise from the same train.
    for (int i = 0; i < 18; ++i)
        lists.push_back(Hops(i == 0 ? 45 : 100 + i, {{64, i == 0 ? NAN : 1.0f}}));
    lists.push_back(Hops(45, {{32, INFINITY}, {32, 6.0f}}));
    // The pointers are taken only when the vector is complete, because a later push_back could
    // move the lists and leave them dangling.
    std::vector<CFueGroeHopListe*> pointers;
    for (CFueGroeHopListe& list : lists)
        pointers.push_back(&list);
    Train(pointers);
    // The same bad train again: both messages must still be counted once.
    Train(pointers);
    EXPECT_EQ(Told(L"more than 16 lists in a train"), 1u);
    EXPECT_EQ(Told(L"values that are not finite left out"), 1u);
    Train({}, {}, L"StopAcousticMeasurement");
    // Checks whatever was sent; an empty result passes as well.
    for (CMeasuringResultScalar const& result : Finals())
        EXPECT_TRUE(std::isfinite(result.value()));
}

}  // namespace
