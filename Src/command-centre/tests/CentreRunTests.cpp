// A whole test run from the PLC's lines through the headless tree: the replies in plain and in
// Quarn syntax, and every broadcast in its order.

#include "CentreRig.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::CentreRig;
using Lines = std::vector<std::wstring>;
using namespace std::chrono_literals;

struct PlcStep {
    wchar_t const* line;
    wchar_t const* plain;
    wchar_t const* quarn;
};

// The PLC's table; the Quarn lines use "MeasureA", whose older syntax answers.
PlcStep const kPlcTable[] = {
    {L"Status", L"1", L"<R>Status: Online"}, {L"Insert:GBX-200|SN4711|P7|2", L"1", L"<R>Inserted: 1"},
    {L"Mode:Run1", L"1", L"Ready"},          {L"Measure:On", L"1", L"On"},
    {L"Measure:Off", L"1", L"Off"},          {L"Mode:$Nil", L"1", L"Ready"},
    {L"Result", L"1", L"<R>Result: 1"},      {L"EndOfTest", L"1", L"<R>Result: 1"},
    {L"Remove", L"1", L"<R>Result: 1"},      {L"status", L"?", L"Command?"},
};

void RunPlcTable(bool quarn) {
    CentreRig rig;
    rig.decoder->SetQuarnMode(quarn);
    // The shop reads an object without errors and without verdict as passed.
    static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
    for (PlcStep const& step : kPlcTable) {
        std::wstring line = step.line;
        if (quarn && line.rfind(L"Measure:", 0) == 0)
            line.insert(7, L"A");
        Lines const replies = rig.Line(line);
        EXPECT_EQ(replies, Lines{quarn ? step.quarn : step.plain}) << "line " << std::string(line.begin(), line.end());
        EXPECT_TRUE(rig.Settle()) << "open commands after " << std::string(line.begin(), line.end());
    }
    EXPECT_EQ(rig.loads, Lines{L"GBX-200"});
    EXPECT_TRUE(platform::testing::PumpUntil([&] {
        Lines const& calls = rig.broadcasts.calls;
        return !calls.empty() && calls.back().rfind(L"PostRemoveCandidate", 0) == 0;
    }));
    Lines const expected = {
        L"RefreshReport -1",  // the serial, event 8
        L"PreInsertCandidate 0 GBX-200",
        L"ModifyCandidate 0 GBX-200",
        L"InsertCandidate 7 GBX-200",
        L"InhibitTimers 1",
        L"StartAudioSources 0",
        L"InsertCandidateCompleted 7",
        L"RefreshReport -1",
        L"SetNormalMode 1 Run1",
        L"MeasureStarted 1",
        L"StartAcousticMeasurement 4",
        L"MeasureFinishedMode 1",
        L"StopAcousticMeasurement 5",
        L"RefreshReport 1",
        L"EndNormalMode 1 Run1",
        L"SetNormalMode -1 $Nil",
        L"WaveRecoderCommand 4",
        L"EndOfTest 26",
        L"RefreshReport -1",
        L"StopAudioSources 0",
        L"RemoveCandidate 2",
        L"InhibitTimers 0",
        L"PostRemoveCandidate 1",
    };
    EXPECT_EQ(rig.broadcasts.calls, expected);
    // The evaluation sequencer's events: automatic insert, insert, begin of step and measurement,
    // end of measurement and step, result request, end of test.
    EXPECT_EQ(rig.events.events, (std::vector<int>{12, 13, 8, 5, 6, 9, 2, 14}));
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetString(L"CandidateProdType", 0, L"").GetString(), std::wstring(L"P7"));
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetString(L"CandidatePassage", 0, L"").GetString(), std::wstring(L"2"));
    EXPECT_EQ(McGetSerial().GetString(), std::wstring(L"SN4711"));
}

TEST(PluvetCentreRun, PlcTableInPlainSyntax) { RunPlcTable(false); }

TEST(PluvetCentreRun, PlcTableInOlderSyntax) { RunPlcTable(true); }

}  // namespace

// A measurement stop waits for its receipt when a second waiting command comes: each gets its
// own reply, in the order of the lines, and a wait that gives up is answered as a failure.
TEST(PluvetCentreRun, EveryWaitingLineGetsItsReplyInOrder) {
    DWORD tick = 1000;  // outlives the centre, which calls it
    CentreRig rig;
    for (wchar_t const* line : {L"Insert:GBX-200|SN1", L"Mode:Run1", L"Measure:On"}) {
        ASSERT_EQ(rig.Line(line), Lines{L"1"}) << std::wstring(line).size();
        ASSERT_TRUE(rig.Settle());
    }
    rig.centre->SetTickSource([&] {
        // The stop and the end of the step are held: let them go once the step change waits.
        if (rig.worker->holdReceipts && rig.worker->HeldCount() >= 2) {
            rig.worker->holdReceipts = false;
            rig.worker->ReleaseHeld();
        }
        return ++tick;
    });
    rig.worker->holdReceipts = true;
    rig.port->replies.clear();
    rig.port->Send(L"Measure:Off");
    EXPECT_TRUE(rig.port->replies.empty()) << "the stop waits for its receipt";
    EXPECT_EQ(rig.decoder->PendingCompletions(), (std::deque<int>{5}));
    rig.port->Send(L"Mode:Run2");
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return rig.port->replies.size() >= 2; }));
    EXPECT_EQ(rig.port->replies, (Lines{L"1", L"1"}));
    EXPECT_TRUE(rig.decoder->PendingCompletions().empty());
    ASSERT_TRUE(rig.Settle());

    // The end of the test waits for receipts that never come: the PLC hears "0".
    rig.centre->SetTickSource([&] { return rig.worker->HeldCount() > 0 ? tick += 250 : tick; });
    rig.worker->holdReceipts = true;
    EXPECT_EQ(rig.Line(L"EndOfTest"), Lines{L"0"});
    rig.worker->holdReceipts = false;
    rig.worker->ReleaseHeld();
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.Line(L"EndOfTest"), Lines{L"1"});
}
