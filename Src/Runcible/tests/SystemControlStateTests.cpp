#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

CSCSManager& StateManager() { return CSCSManager::SCSManager(); }

// The six machines, created in this order the first time any test asks.
std::vector<CStateMachineBase*> Machines() {
    return {&CCandidateMachine::CandidateMachine(), &CMeasureMachine::MeasureMachine(),
            &CRatioTestMachine::RatioTestMachine(), &CFlowControlMachine::FlowControlMachine(),
            &CModeMachine::ModeMachine(),           &CSgwEgwMachine::SgwEgwMachine()};
}

int StateOf(const CStateMachineBase& machine) { return StateManager().CurrentState().state[machine.MyId()]; }

uint32_t FlagsOf(const CStateMachineBase& machine) { return StateManager().CurrentState().flags[machine.MyId()]; }

class StateMachines : public ::testing::Test {
protected:
    void SetUp() override {
        Machines();
        StateManager().Clear();
    }
};

struct CommandCase {
    const wchar_t* text;
    long numArg;
    CStateMachineBase& (*machine)();
    int state;
    const wchar_t* stateText;
};

CStateMachineBase& CandidateMachine() { return CCandidateMachine::CandidateMachine(); }
CStateMachineBase& MeasureMachine() { return CMeasureMachine::MeasureMachine(); }
CStateMachineBase& Ratio() { return CRatioTestMachine::RatioTestMachine(); }
CStateMachineBase& Flow() { return CFlowControlMachine::FlowControlMachine(); }
CStateMachineBase& ModeMachine() { return CModeMachine::ModeMachine(); }
CStateMachineBase& Shift() { return CSgwEgwMachine::SgwEgwMachine(); }

const int kSgw35 = CSgwEgwMachine::CodeForSGW(3, 5);
const int kEgw3None = CSgwEgwMachine::CodeForEGW(3, -1);

// Every command of every machine, with the state it sets and that state's text.
const CommandCase kCommands[] = {
    {L"Reset", 0, CandidateMachine, 0, L"invalid"},
    {L"InsertCandidate", 0, CandidateMachine, 1, L"inserted"},
    {L"RemoveCandidate", 0, CandidateMachine, 2, L"removed"},
    {L"AbortCandidate", 0, CandidateMachine, 3, L"aborted"},
    {L"Milestone", 0, CandidateMachine, 4, L"milestone"},
    {L"EndOfTest", 0, CandidateMachine, 5, L"end_of_test"},
    {L"EndOfTest", 1, CandidateMachine, 6, L"end_of_test"},
    {L"StopAcousticMeasurement", 0, MeasureMachine, 1, L"off"},
    {L"StartAcousticMeasurement", 0, MeasureMachine, 2, L"on"},
    {L"CancelMeasurement", 0, MeasureMachine, 3, L"cancel"},
    {L"ManualStopMeasurement", 0, MeasureMachine, 4, L"manual_off"},
    {L"ManualStartMeasurement", 0, MeasureMachine, 5, L"manual_on"},
    {L"ManualCancelMeasurement", 0, MeasureMachine, 6, L"manual_cancel"},
    {L"RatioIntermediate", 0, Ratio, 0, L"intermediate"},
    {L"StartRatioTest", 0, Ratio, 1, L"start_ratio"},
    {L"StartDifferentialTest", 0, Ratio, 2, L"start_diff"},
    {L"RatioTestFinished", 0, Ratio, 3, L"finished"},
    {L"RatioTestCancelled", 0, Ratio, 4, L"cancelled"},
    {L"FlowControlNeutral", 0, Flow, 0, L"0"},
    {L"FlowControlCutMark", 0, Flow, 1, L"1"},
    {L"FlowControlPauseMark", 0, Flow, 2, L"2"},
    {L"FlowControlPlayMark", 0, Flow, 3, L"3"},
    {L"BeginMode", 7, ModeMachine, 7, L"Mode-7"},
    {L"BeginMode", 0, ModeMachine, 0, L"Mode-0"},
    {L"EndMode", 7, ModeMachine, -1, L"($Nil)"},
    {L"SGW", kSgw35, Shift, kSgw35, nullptr},
    {L"EGW", kEgw3None, Shift, kEgw3None, nullptr},
    // The kind of the code is not checked against the text.
    {L"SGW", kEgw3None, Shift, kEgw3None, nullptr},
};

TEST_F(StateMachines, EveryCommandMovesExactlyItsMachineFromAnyState) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.text) << " " << c.numArg);
        CStateMachineBase& machine = c.machine();
        // A state the command does not lead to, so that the move is seen.
        StateManager().CurrentState().state[machine.MyId()] = 99;
        const CSCSVector before = StateManager().CurrentState();

        EXPECT_EQ(StateManager().ProcessCommand(CControlSequencerCommand(c.text, c.numArg, -1)), machine.MyId());

        const CSCSVector& after = StateManager().CurrentState();
        EXPECT_EQ(after.state[machine.MyId()], c.state);
        for (int id = 0; id < CSCSVector::Width; ++id) {
            EXPECT_EQ(after.flags[id] & 1u, id == machine.MyId() ? 1u : 0u) << "flag of machine " << id;
            if (id != machine.MyId()) {
                EXPECT_EQ(after.state[id], before.state[id]) << "state of machine " << id;
            }
        }
        CString expectedText;
        if (c.stateText)
            expectedText = c.stateText;
        else
            expectedText.Format(L"SGW/EGW-%d", c.state);
        EXPECT_EQ(machine.StateText(c.state), expectedText);
    }
}

TEST_F(StateMachines, UnknownOrMiscasedCommandChangesNothing) {
    StateManager().ProcessCommand(CControlSequencerCommand(L"BeginMode", 3, -1));
    CSCSVector before = StateManager().CurrentState();
    for (const wchar_t* text : {L"insertcandidate", L"InsertCandidate ", L"", L"NoSuchCommand"}) {
        EXPECT_EQ(StateManager().ProcessCommand(CControlSequencerCommand(text, 1, -1)), -1);
        EXPECT_EQ(std::memcmp(&before, &StateManager().CurrentState(), sizeof(CSCSVector)), 0);
    }
}

TEST_F(StateMachines, NamesAndAutoResetFlags) {
    struct {
        CStateMachineBase& (*machine)();
        const wchar_t* name;
        bool autoReset;
    } const cases[] = {{CandidateMachine, L"Candidate", false},
                       {MeasureMachine, L"Measure", false},
                       {Ratio, L"Ratio", true},
                       {Flow, L"FlowControl", true},
                       {ModeMachine, L"Mode", false},
                       {Shift, L"SgwEgw", true}};
    std::vector<int> ids;
    for (const auto& c : cases) {
        EXPECT_STREQ(c.machine().MachineName(), c.name);
        EXPECT_EQ(c.machine().IsAutoReset(), c.autoReset) << c.name;
        ids.push_back(c.machine().MyId());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_GE(ids.front(), 0);
}

TEST_F(StateMachines, PublicationResetsOnlyTheAutoResetMachines) {
    StateManager().ProcessCommand(CControlSequencerCommand(L"StartAcousticMeasurement", 0, -1));
    StateManager().ProcessCommand(CControlSequencerCommand(L"InsertCandidate", 0, -1));
    StateManager().ProcessCommand(CControlSequencerCommand(L"BeginMode", 4, -1));
    StateManager().ProcessCommand(CControlSequencerCommand(L"FlowControlPlayMark", 0, -1));
    StateManager().ProcessCommand(CControlSequencerCommand(L"SGW", CSgwEgwMachine::CodeForSGW(1, 2), -1));
    StateManager().ProcessCommand(CControlSequencerCommand(L"StartRatioTest", 0, -1));
    EXPECT_EQ(StateOf(Ratio()), 1);

    StateManager().OnPostPublish();
    EXPECT_EQ(StateOf(Ratio()), 0);
    EXPECT_EQ(StateOf(Flow()), 0);
    EXPECT_EQ(StateOf(Shift()), CSgwEgwMachine::CodeForNil());
    EXPECT_EQ(StateOf(MeasureMachine()), 2);
    EXPECT_EQ(StateOf(CandidateMachine()), 1);
    EXPECT_EQ(StateOf(ModeMachine()), 4);

    const int nil = StateOf(Shift());
    EXPECT_TRUE(CSgwEgwMachine::IsNil(nil));
    EXPECT_FALSE(CSgwEgwMachine::IsSGW(nil));
    EXPECT_FALSE(CSgwEgwMachine::IsEGW(nil));
    EXPECT_EQ(Shift().StateText(nil), CString(L"SGW/EGW--2147483647"));
}

TEST_F(StateMachines, FlagWordsMarkOnlyTheMachineSetLast) {
    StateManager().ProcessCommand(CControlSequencerCommand(L"BeginMode", 3, -1));
    EXPECT_EQ(FlagsOf(ModeMachine()), 1u);
    StateManager().ProcessCommand(CControlSequencerCommand(L"FlowControlCutMark", 0, -1));
    EXPECT_EQ(FlagsOf(Flow()), 1u);
    EXPECT_EQ(FlagsOf(ModeMachine()), 0u);
    EXPECT_EQ(StateOf(ModeMachine()), 3);
}

TEST_F(StateMachines, ClearZeroesStatesAndKeepsTheMachines) {
    std::vector<int> ids;
    for (CStateMachineBase* machine : Machines())
        ids.push_back(machine->MyId());
    StateManager().ProcessCommand(CControlSequencerCommand(L"BeginMode", 3, -1));
    StateManager().ProcessCommand(CControlSequencerCommand(L"InsertCandidate", 0, -1));
    StateManager().Clear();
    for (int id = 0; id < CSCSVector::Width; ++id)
        EXPECT_EQ(StateManager().CurrentState().state[id], 0);
    std::vector<int> after;
    for (CStateMachineBase* machine : Machines())
        after.push_back(machine->MyId());
    EXPECT_EQ(after, ids);
    EXPECT_EQ(StateManager().ProcessCommand(CControlSequencerCommand(L"Reset", 0, -1)), CandidateMachine().MyId());
}

TEST_F(StateMachines, StateTextsOutsideTheTablesAreNumbers) {
    EXPECT_EQ(CandidateMachine().StateText(7), CString(L"7"));
    EXPECT_EQ(CandidateMachine().StateText(-1), CString(L"-1"));
    EXPECT_EQ(MeasureMachine().StateText(7), CString(L"7"));
    EXPECT_EQ(MeasureMachine().StateText(0), CString(L"invalid"));
    EXPECT_EQ(Ratio().StateText(5), CString(L"5"));
    EXPECT_EQ(Ratio().StateText(-2147483647 - 1), CString(L"-2147483648"));
}

TEST_F(StateMachines, RegisteringAMachineTwiceKeepsItsId) {
    CStateMachineBase& mode = ModeMachine();
    EXPECT_EQ(StateManager().RegisterStateMachine(mode), mode.MyId());
    EXPECT_EQ(StateManager().ProcessCommand(CControlSequencerCommand(L"EndMode", 0, -1)), mode.MyId());
}

struct ShiftCodeCase {
    int code;
    bool sgw, egw, nil;
    int mode1, mode2;
    uint32_t bits;
};

TEST(SgwEgwCodes, BuildAndReadTheBitFields) {
    const ShiftCodeCase cases[] = {
        {CSgwEgwMachine::CodeForSGW(3, 5), true, false, false, 3, 5, 1u | 3u << 1 | 5u << 16},
        {CSgwEgwMachine::CodeForEGW(3, -1), false, true, false, 3, -1, 3u << 1 | 1u << 30},
        {CSgwEgwMachine::CodeForSGW(-1, -1), true, false, false, -1, -1, 1u | 1u << 15 | 1u << 30},
        {CSgwEgwMachine::CodeForEGW(0, 0), false, true, false, 0, 0, 0u},
        {CSgwEgwMachine::CodeForSGW(16383, 16383), true, false, false, 16383, 16383, 1u | 0x3FFFu << 1 | 0x3FFFu << 16},
        {CSgwEgwMachine::CodeForSGW(20000, 1), true, false, false, 3616, 1, 1u | 3616u << 1 | 1u << 16},
        {CSgwEgwMachine::CodeForNil(), false, false, true, 0, 0, 0x80000001u},
    };
    for (const ShiftCodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bits);
        EXPECT_EQ(static_cast<uint32_t>(c.code), c.bits);
        EXPECT_EQ(CSgwEgwMachine::IsSGW(c.code), c.sgw);
        EXPECT_EQ(CSgwEgwMachine::IsEGW(c.code), c.egw);
        EXPECT_EQ(CSgwEgwMachine::IsNil(c.code), c.nil);
        if (c.nil)
            continue;
        EXPECT_EQ(CSgwEgwMachine::PhysMode1FromCode(c.code), c.mode1);
        EXPECT_EQ(CSgwEgwMachine::PhysMode2FromCode(c.code), c.mode2);
    }
}

TEST(ControlSequencerCommand, DefaultsAndPacketRoundTrip) {
    CControlSequencerCommand none;
    EXPECT_TRUE(none.Command().IsEmpty());
    EXPECT_EQ(none.NumArg(), 0);
    EXPECT_EQ(none.Tag(), -1);
    EXPECT_TRUE(none.StrArg().IsEmpty());

    CControlSequencerCommand end(L"EndOfTest", 1, -1);
    CSimpleDataPacket packet = end.MakePacket();
    EXPECT_EQ(packet.NumArg(), 1);
    EXPECT_EQ(packet.KeyArg(), -1);
    CControlSequencerCommand back(packet);
    EXPECT_EQ(back.Command(), CString(L"EndOfTest"));
    EXPECT_EQ(back.NumArg(), 1);
    EXPECT_EQ(back.Tag(), -1);
    EXPECT_TRUE(back.StrArg().IsEmpty());

    CControlSequencerCommand tagged(CString(L"BeginMode"), 12);
    tagged.Tag() = 4;
    CControlSequencerCommand copy(tagged);
    EXPECT_EQ(copy.Tag(), 4);
    EXPECT_EQ(CControlSequencerCommand(copy.MakePacket()).Tag(), 4);
    EXPECT_EQ(CControlSequencerCommand(CSimpleDataPacket()).Command(), CString());
}

TEST(ControlSequencerCommandPacket, CopiesKeepBothCalls) {
    int first = 0, last = 0;
    CControlSequencerCommandPacket packet(
        CControlSequencerCommand(L"Reset", 0, 3), [&](const CSimpleDataPacket& p) { first += p.NumArg(); },
        [&](const CSimpleDataPacket& p) { last += p.NumArg(); });
    CControlSequencerCommandPacket copy(packet);
    copy.FirstCall()(CSimpleDataPacket(2, 0));
    copy.LastCall()(CSimpleDataPacket(5, 0));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(copy.Command().Tag(), 3);
}

TEST(SequencerCommandPool, ReusesTheIndexFreedLastAndGrowsOtherwise) {
    CSequencerCommandPool pool;
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(pool.max_index(), -1);
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"A")), 0);
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"B")), 1);
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"C")), 2);
    EXPECT_EQ(pool.remove(1).Command(), CString(L"B"));
    EXPECT_EQ(pool.remove(2).Command(), CString(L"C"));
    EXPECT_EQ(pool.max_index(), 0);
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"D")), 2);
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"E")), 1);
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"F")), 3);
    EXPECT_EQ(pool.find(1).Command(), CString(L"E"));
    EXPECT_EQ(pool.max_index(), 3);

    CSequencerCommandPool copy(pool);
    for (int index : {0, 3, 1, 2})
        pool.remove(index);
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"G")), 2);
    EXPECT_EQ(copy.find(3).Command(), CString(L"F"));
    EXPECT_EQ(copy.insert(CControlSequencerCommand(L"H")), 4);
}

TEST(SequencerCommandPool, AbsentIndicesAreToleratedAndChangeNothing) {
    CSequencerCommandPool pool;
    pool.insert(CControlSequencerCommand(L"A", 1, 0));
    EXPECT_EQ(pool.entry(-1), nullptr);
    EXPECT_EQ(pool.entry(1), nullptr);
    ASSERT_NE(pool.entry(0), nullptr);
    EXPECT_EQ(pool.entry(0)->NumArg(), 1);
    // Absent indices are programming errors; they must neither crash nor change the pool.
    EXPECT_TRUE(pool.remove(5).Command().IsEmpty());
    EXPECT_TRUE(pool.find(5).Command().IsEmpty());
    EXPECT_EQ(pool.insert(CControlSequencerCommand(L"B")), 1);
}

TEST(SequencerCommandPool, ListsEntriesInIndexOrderToTheDebuggingTab) {
    std::vector<std::pair<PrWin::Category, std::wstring>> lines;
    PrWin::InstallOutputHandler(
        [&](PrWin::Category category, PrWin::Style, const wchar_t* text) { lines.emplace_back(category, text); });
    CSequencerCommandPool pool;
    pool.prwin_out();
    EXPECT_TRUE(lines.empty());
    pool.insert(CControlSequencerCommand(L"InsertCandidate", 0, 0));
    pool.insert(CControlSequencerCommand(L"Gone"));
    pool.insert(CControlSequencerCommand(L"BeginMode", 7, 2));
    pool.remove(1);
    pool.prwin_out();
    PrWin::UninstallOutputHandler();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, PrWin::CatDebugging);
    EXPECT_EQ(lines[0].second, L"  0  InsertCandidate  ( 0)\n");
    EXPECT_EQ(lines[1].second, L"  2  BeginMode  ( 7)\n");
}

TEST(Receipt, PacketFormCarriesTagAndThread) {
    CSCReceipt receipt(CSimpleDataPacket(5, 2));
    EXPECT_EQ(receipt.Tag(), 5);
    EXPECT_EQ(receipt.LastThread(), 2);
    CSimpleDataPacket again = receipt.MakePacket();
    EXPECT_EQ(again.NumArg(), 5);
    EXPECT_EQ(again.KeyArg(), 2);

    int seen = 0;
    CSCDelivery delivery(9, [&](const CSimpleDataPacket& p) { seen = p.KeyArg(); });
    CSCReceipt fromDelivery(delivery, -2);
    EXPECT_EQ(fromDelivery.Tag(), 9);
    EXPECT_EQ(fromDelivery.LastThread(), -2);
    CSCDelivery copy;
    copy = delivery;
    copy.Callback()(fromDelivery.MakePacket());
    EXPECT_EQ(seen, -2);
    EXPECT_FALSE(CSCDelivery().Callback());
}

}  // namespace
