// The command module's edge detector, response bits and lock, the call receiver, the status
// object, and the candidate, measurement, mode, result and external controls.

#include "PluvarRig.h"

#include "parallel-plc/CandidateControl.h"
#include "parallel-plc/CmdModule.h"
#include "parallel-plc/ExtControl.h"
#include "parallel-plc/ParIoStatus.h"
#include "parallel-plc/ResultControl.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TestRunState.h"

#include <gtest/gtest.h>

namespace {

using pluvartest::Call;
using pluvartest::List;
using pluvartest::Rig;
using pluvartest::With;

// Leaves out code 6, the question whose answer drives the online bit in the status tests, so that
// a test can compare just the commands: calls 6, 1, 6 give {1}.
std::vector<unsigned long> Codes(std::vector<Call> const& calls) {
    std::vector<unsigned long> codes;
    for (Call const& call : calls)
        if (call.code != 6)
            codes.push_back(call.code);
    return codes;
}

// Answers every "Process.Probe" with a fixed result and counts the phases.
class CProbe : public CParIoModule {
public:
    // The answer travels in the pointer given at registration: Listen() stores the number there
    // and this handler turns it back. No memory stands behind that pointer, so it must not be
    // dereferenced.
    long OnProbe(unsigned long phase, void const*, wchar_t const*, void const* result) {
        phases.push_back(static_cast<int>(phase));
        return static_cast<long>(reinterpret_cast<intptr_t>(result));
    }
    // Each call adds a further registration of the same probe, so after two calls one command runs
    // OnProbe twice, with each answer in turn. The "Process." prefix is added here because the
    // command lines name their commands without it.
    void Listen(long result, CString const& command = L"Probe") {
        CommandDispatcher()->AddClient(L"Process." + command, this, AsCommandHandler(&CProbe::OnProbe), L"Probe",
                                       reinterpret_cast<void*>(static_cast<intptr_t>(result)));
    }
    std::vector<int> phases;
};

// One row of the edge table. inputs and response have one entry per cycle; phases can have fewer,
// since a cycle without an edge runs none.
struct Edge {
    char const* what;
    std::string line;
    std::vector<int> inputs;    // input byte 1 per cycle
    std::vector<int> phases;    // phases run, in order
    std::vector<int> response;  // output bit -1#0 after each cycle
};

TEST(CmdModule, EdgesOfBitsAndMaskedBytes) {
    // Phase 0 runs on setting, phase 1 on release and only with the reset flag, then also in a
    // first cycle with the input at rest. In the mask row 4, 12 and 8 each give a new value under
    // 0x0C, so each runs phase 0; 1 gives 0 and runs phase 1, and the final 0 changes nothing. A
    // finish value of -1 leaves the response bit alone; 0 inverts it, so it rests at 1.
    Edge const cases[] = {
        {"level 1 with reset", "Probe In_1#0 1 1 Ack Out_1#0 1", {0, 1, 1, 0}, {1, 0, 1}, {0, 1, 1, 0}},
        {"level 0 with reset", "Probe In_1#0 0 1 Ack Out_1#0 1", {1, 0, 1}, {1, 0, 1}, {0, 1, 0}},
        {"no reset flag", "Probe In_1#0 1 0 Ack Out_1#0 1", {0, 1, 0, 1}, {0, 0}, {0, 1, 1, 1}},
        {"mask 0x0C", "Probe In_1 12 1 Ack Out_1#0 1", {0, 4, 12, 8, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 1, 1, 0, 0}},
        {"finish -1", "Probe In_1#0 1 1 Ack Out_1#0 -1", {0, 1, 0}, {1, 0, 1}, {0, 0, 0}},
        {"finish 0", "Probe In_1#0 1 1 Ack Out_1#0 0", {0, 1, 0}, {1, 0, 1}, {1, 0, 1}},
    };
    for (Edge const& row : cases) {
        Rig rig({"CCmdModule Cmd Cmd 0"}, List("Cmd_Commands", {row.line}), 4, 4);
        auto* probe = new CProbe;
        probe->Create(L"Probe", rig.image->IoModuleTree()->RootModule());
        rig.image->IoModuleTree()->RootModule()->AddModule(probe);
        // The answer 1 counts as finished, so the response bit appears in the same cycle as the
        // edge.
        probe->Listen(1);
        std::vector<int> response;
        for (int input : row.inputs) {
            rig.In(1, input);
            rig.Cycle();
            response.push_back(rig.Bit(-1, 0));
        }
        EXPECT_EQ(probe->phases, row.phases) << row.what;
        EXPECT_EQ(response, row.response) << row.what;
    }
}

TEST(CmdModule, TwoClientsAnswering1And2LeaveTheResponse) {
    Rig rig({"CCmdModule Cmd Cmd 0"}, List("Cmd_Commands", {"Probe In_1#0 1 0 Ack Out_1#0 1"}), 4, 4);
    auto* probe = new CProbe;
    probe->Create(L"Probe", rig.image->IoModuleTree()->RootModule());
    rig.image->IoModuleTree()->RootModule()->AddModule(probe);
    probe->Listen(1);
    probe->Listen(2);
    rig.In(1, 1);
    rig.Cycle();
    // One edge, two registrations of the same probe: two entries in phases. The reset flag is 0,
    // so no release phase adds to them.
    EXPECT_EQ(probe->phases.size(), 2u);
    EXPECT_EQ(rig.Bit(-1, 0), 0) << "1 | 2 = 3 is not below 2";
}

TEST(CmdModule, ConfigurationFaultsAreReportedOnce) {
    // Each line has a different fault: a place that names nothing, missing columns after the reset
    // flag, an area where one byte is needed, and a name of 40 characters, one above the limit.
    Rig rig(
        {"CCmdModule Cmd Cmd 0"},
        With(List("Cmd_Commands", {"NoPlace \"\" 1 1 Ack Out_1#0 1", "Short In_1#1 1 1", "Wide Block 1 0 Ack Out_1#2 1",
                                   std::string(40, 'L') + " In_1#3 1 0 Ack Out_1#3 1"}),
             List("Image_Identifier", {"2 -2 Block"})),
        4, 4);
    EXPECT_EQ(rig.Messages(L"Cmd: Unknown Identifier  found").size(), 1u);
    EXPECT_EQ(rig.Messages(L"Cmd: Identifier Block is an Area. Only first byte used for command Wide").size(), 1u);
    EXPECT_EQ(rig.Messages(L"longer than 39 characters, line ignored").size(), 1u);
    auto* cmd = dynamic_cast<CCmdModule*>(rig.Object(L"Cmd"));
    // Of the four lines the one with the long name is dropped, so index 1 is Short and index 2 is
    // Wide. The other faults keep their command and replace the missing place by the internal
    // byte.
    ASSERT_EQ(cmd->Commands().size(), 3u);
    EXPECT_EQ(cmd->Commands()[1]->finishValue, 0) << "a missing column 6 reads 0";
    EXPECT_EQ(cmd->Commands()[1]->responsePlace, CPoint(0, 0));
    // Bit -1 in a place means the whole byte: Wide watches byte 2, the first of the area.
    EXPECT_EQ(cmd->Commands()[2]->place, CPoint(2, -1));
    rig.Cycle();
    EXPECT_EQ(rig.Bit(0, 0), 1) << "release of Short sets bit 0 of the internal byte (finish 0)";
    rig.image->WriteByte(0, 1);
    rig.Cycle();
    // The empty identifier watches the internal byte: its bit 0 is 1 now and fires NoPlace.
    rig.In(1, 2);
    // Input value 2 raises In_1#1, the place Short watches. Nobody answers that command, which
    // counts as finished, and so the response bit on the internal byte goes from 1 to 0.
    rig.Cycle();
    EXPECT_EQ(rig.Bit(0, 0), 0) << "Short completes with finish 0 on the internal byte";
}

TEST(CmdModule, WindowRowsOfTheCommands) {
    Rig rig({"CCmdModule Cmd Cmd 0"},
            List("Cmd_Commands", {"NoPlace \"\" 1 1 Ack Out_1#0 1", "Start In_1#2 1 0 StartAck Out_1#1 1"}), 4, 4);
    // The dialog has to be open before the cycle, so that its function lists can be read
    // afterwards.
    rig.image->OnPopupDialog();
    rig.Cycle();
    // Collects the keys of all rows whose second column is the name, so a missing row gives an
    // empty list and a duplicate would show as two keys. Side 1 lists inputs, side -1 outputs;
    // In_1#2 has key 120 and Out_1#1 key 110.
    auto named = [&](int side, wchar_t const* name) {
        std::vector<int> keys;
        for (CBufferManagerDlg::Row const& row : rig.image->Dialog()->FunctionList(side))
            if (row.columns[1] == name)
                keys.push_back(row.key);
        return keys;
    };
    EXPECT_EQ(named(1, L"Start"), std::vector<int>{120});
    EXPECT_EQ(named(-1, L"StartAck"), std::vector<int>{110});
    EXPECT_TRUE(named(-1, L"NoPlace").empty()) << "the internal byte has no row, not output 1.0";
    EXPECT_TRUE(named(1, L"NoPlace").empty());
}

TEST(CmdModule, LockStopsSamplingAndUnlockFiresAHeldCommand) {
    // The reset flag is 0, so a release phase cannot mix into the list; each entry is one firing
    // of the command.
    Rig rig({"CCmdModule Cmd Cmd 0"}, List("Cmd_Commands", {"Probe In_1#0 1 0 Ack Out_1#0 1"}), 4, 4);
    auto* probe = new CProbe;
    probe->Create(L"Probe", rig.image->IoModuleTree()->RootModule());
    rig.image->IoModuleTree()->RootModule()->AddModule(probe);
    probe->Listen(1);
    rig.In(1, 1);
    rig.Cycle();
    ASSERT_EQ(probe->phases, std::vector<int>{0});
    // Number 1 locks and 0 unlocks. The input bit stays 1 all the time: phase 0 runs once before
    // the lock, not in the locked cycle, and once more after it, because the unlocked module
    // treats the held bit as a new edge.
    rig.image->IoModuleTree()->DoCommand(L"CmdLock", 1, nullptr, nullptr);
    rig.Cycle();
    rig.image->IoModuleTree()->DoCommand(L"CmdLock", 0, nullptr, nullptr);
    rig.Cycle();
    EXPECT_EQ(probe->phases, (std::vector<int>{0, 0})) << "the held bit fires again after the lock";
}

TEST(CmdModule, CallCmdNamesUpToFortyOneCharactersAreCarriedOut) {
    Rig rig({"CCmdModule Cmd Cmd 0"}, List("Cmd_Commands", {"Probe In_1#0 1 0 Ack Out_1#0 1"}), 4, 4);
    auto* probe = new CProbe;
    probe->Create(L"Probe", rig.image->IoModuleTree()->RootModule());
    rig.image->IoModuleTree()->RootModule()->AddModule(probe);
    probe->Listen(1);
    std::wstring const name41(41, L'P');
    std::wstring const name42(42, L'P');
    probe->Listen(1, name41.c_str());
    // Registered although the call must be refused: without this client the 0 below could also
    // mean that nobody listens, as it does for the name of 39 characters.
    probe->Listen(1, name42.c_str());
    EXPECT_EQ(rig.image->IoModuleTree()->DoCommand(L"CallCmd", 2, nullptr, L"Probe"), 1);
    EXPECT_EQ(rig.image->IoModuleTree()->DoCommand(L"CallCmd", 2, nullptr, std::wstring(39, L'P').c_str()), 0);
    // The prefix has 8 characters, so the full command name is 49 characters long.
    EXPECT_EQ(rig.image->IoModuleTree()->DoCommand(L"CallCmd", 2, nullptr, name41.c_str()), 1)
        << "\"Process.\" and 41 characters fill the command's field";
    EXPECT_EQ(rig.image->IoModuleTree()->DoCommand(L"CallCmd", 2, nullptr, name42.c_str()), 0);
    EXPECT_EQ(rig.Messages(L"longer than 41 characters refused").size(), 1u);
    // The number given with CallCmd arrives as the phase. Two of the four calls reached the probe,
    // the one for "Probe" and the one with 41 characters.
    EXPECT_EQ(probe->phases, (std::vector<int>{2, 2}));
}

TEST(CallReceiver, PassesNumberAndTextAndAnswersWithinTheBuffer) {
    // No setting names the receiver's four objects: it finds them by its own name and the endings
    // _NumOb, _StrOb, _NumGetOb and _StrGetOb. "Empty" has no such objects and therefore reports
    // that.
    Rig rig({"CCDCallReceiver Recv Recv 0", "CDataSigned Recv_NumOb N 0", "CDataString Recv_StrOb S 0",
             "CDataSigned Recv_NumGetOb G 0", "CDataString Recv_StrGetOb T 0", "CCDCallReceiver Empty Empty 0"},
            With(List("Image_Identifier", {"-2 -8 Text", "-10 -8 Answer"}),
                 {"Recv_NumOb_Params: Out_1", "Recv_StrOb_Params: Text", "Recv_NumGetOb_Params: In_1",
                  "Recv_StrGetOb_Params: Answer"}),
            4, 20);
    EXPECT_EQ(rig.Messages(L"Empty: No Objects defined").size(), 1u);
    rig.In(1, 33);
    rig.Object(L"Recv_StrGetOb")->SetValueString(L"ABCDEFG");
    std::wstring buffer(5, L'x');
    buffer += L"yyy";
    // The answer is ready within the call, without a cycle: the return value is input byte 1, read
    // through Recv_NumGetOb. The text goes in and comes back in the same buffer, and the number 5
    // is its usable length; the three letters behind it check that limit.
    EXPECT_EQ(rig.Broadcast(L"Recv", buffer.c_str(), 5), 33);
    EXPECT_EQ(buffer.substr(0, 5), L"ABCDE") << "n = 5 takes five letters, without terminator";
    EXPECT_EQ(buffer.substr(5), L"yyy") << "nothing beyond the caller's n characters";
    EXPECT_EQ(rig.Object(L"Recv_NumOb")->GetValue(), 0) << "the objects receive the call in the next cycle";
    rig.Cycle();
    EXPECT_EQ(rig.Object(L"Recv_NumOb")->GetValue(), 5);
    // The buffer already holds "ABCDE" here, so the receiver must have taken the caller's text
    // before it wrote the answer. It took five letters and not the "yyy" behind them.
    EXPECT_EQ(rig.Object(L"Recv_StrOb")->GetValueString(), CString(L"xxxxx"));
    std::wstring padded(8, L'x');
    EXPECT_EQ(rig.Broadcast(L"Recv", padded.c_str(), 8), 33);
    // The explicit length of 8 is needed so that the zero behind the seven letters takes part in
    // the comparison.
    EXPECT_EQ(padded, std::wstring(L"ABCDEFG\0", 8)) << "the rest of the n characters is zeros";
    std::wstring untouched = L"keep";
    // A receiver without objects answers 0 and leaves the buffer as it was, so the caller must not
    // expect zeros in it.
    EXPECT_EQ(rig.Broadcast(L"Empty", untouched.c_str(), 4), 0);
    EXPECT_EQ(untouched, L"keep");
}

TEST(ParIoStatus, LifeBitHoldsEachStateAtLeastItsInterval) {
    // 500 is the interval that applies without a setting, so that round writes no St_LifeInterval
    // line and tests the default.
    for (int interval : {500, 0, 120}) {
        // The clock is set before the rig is built, so the objects of each round start from the
        // same tick.
        pluvartest::SetTime(1000);
        std::vector<std::string> settings{"St_Life: Out_1#0"};
        if (interval != 500)
            settings.push_back("St_LifeInterval: " + std::to_string(interval));
        Rig rig({"CParIoStatus St St 0"}, settings, 2, 2);
        std::vector<DWORD> changes;
        int last = rig.Bit(-1, 0);
        for (int cycle = 0; cycle < 200; ++cycle) {
            pluvartest::SetTime(pluvartest::Time() + 25);
            rig.Cycle();
            if (rig.Bit(-1, 0) != last) {
                changes.push_back(pluvartest::Time());
                last = rig.Bit(-1, 0);
            }
        }
        // Guards the loop below, which would check nothing with fewer than two changes. The 200
        // cycles cover 5000 ms, enough for about nine changes even at the longest interval.
        ASSERT_GT(changes.size(), 3u) << interval;
        for (std::size_t k = 1; k < changes.size(); ++k) {
            // The bit changes in the first cycle in which more than the interval has passed. With
            // cycles of 25 ms that is every 525 ms for 500, every 125 ms for 120 and every 25 ms
            // for 0, hence the upper bound of one cycle more.
            EXPECT_GT(changes[k] - changes[k - 1], static_cast<DWORD>(interval)) << interval;
            EXPECT_LE(changes[k] - changes[k - 1], static_cast<DWORD>(interval) + 25) << interval;
        }
    }
}

TEST(ParIoStatus, NegativeLifeIntervalIsTakenAsUnsigned) {
    // -1 read into the unsigned interval is 4294967295 ms: the bit does not toggle for days.
    pluvartest::SetTime(1000);
    Rig rig({"CParIoStatus St St 0"}, {"St_Life: Out_1#0", "St_LifeInterval: -1"}, 2, 2);
    // 100 cycles cover 2500 ms, in which the default interval of 500 ms would have toggled the bit
    // several times.
    for (int cycle = 0; cycle < 100; ++cycle) {
        pluvartest::SetTime(pluvartest::Time() + 25);
        rig.Cycle();
        ASSERT_EQ(rig.Bit(-1, 0), 0) << cycle;
    }
}

TEST(ParIoStatus, OnlineBusyInsertedMeasuringSerialAndTheLock) {
    Rig rig({"CParIoStatus St St 0", "CCmdModule Cmd Cmd 0", "CCandidateControl Cand Cand 0"},
            With(List("Cmd_Commands", {"Insert In_1#0 1 0 Ack Out_2#0 1"}),
                 {"St_Online: Out_1#1", "St_Busy: Out_1#2", "St_Inserted: Out_1#3", "St_Measuring: Nowhere",
                  "St_SerialStat: Out_1#5", "St_OfflineLock: 1"}),
            2, 2);
    // Tells the rig's centre which output bit to record with each call: Out_1#2, the busy bit. It
    // is back to 0 when the cycle ends, so it can be seen set only from inside the call.
    rig.centre->busyPlace = CPoint(-1, 2);
    EXPECT_EQ(rig.Messages(L"St: Unknown Identifier Nowhere found").size(), 1u);
    auto* cmd = dynamic_cast<CCmdModule*>(rig.Object(L"Cmd"));
    EXPECT_TRUE(cmd->Locked()) << "locked from PostConfigure on";
    // The insert bit is raised while the module is locked and stays raised. No command may come of
    // it until the centre reports online.
    rig.In(1, 1);
    rig.Cycle();
    EXPECT_TRUE(Codes(rig.TakeCalls()).empty()) << "no command while offline";
    EXPECT_EQ(rig.Bit(-1, 1), 0);
    // A nonzero answer to code 6 means online here. One cycle then carries the whole chain: the
    // online bit is set, the lock is taken off, and the insert bit held since before fires as code
    // 1, which the centre accepts.
    rig.centre->answers[6] = 2;
    rig.centre->answers[1] = 1;
    rig.Cycle();
    EXPECT_FALSE(cmd->Locked());
    EXPECT_EQ(rig.Bit(-1, 1), 1);
    std::vector<Call> const calls = rig.TakeCalls();
    ASSERT_EQ(Codes(calls), std::vector<unsigned long>{1});
    EXPECT_TRUE(calls.back().busy) << "the busy bit is set while the insert runs";
    EXPECT_EQ(rig.Bit(-1, 2), 0);
    rig.Broadcast(mcInsertCandidate);
    rig.Broadcast(L"StartAcousticMeasurement");
    // The serial number is not kept in the rig but set by a free function, so it is cleared again
    // further down.
    McSetSerial(L"4711");
    rig.Cycle();
    EXPECT_EQ(rig.Bit(-1, 3), 1);
    EXPECT_EQ(rig.Bit(0, 0), 1) << "the unknown measuring place is bit 0 of the internal byte";
    EXPECT_EQ(rig.Bit(-1, 5), 1);
    rig.Broadcast(mcAbortTestRun);
    rig.Broadcast(L"StopAcousticMeasurement");
    McSetSerial(L"");
    // Sets the output by hand after the abort; the following cycle has to overwrite it, which
    // shows that the status object writes its bits even when its own state calls for no new value.
    rig.image->SetBit(-1, 3, 1);
    rig.Cycle();
    EXPECT_EQ(rig.Bit(-1, 3), 0) << "written in every cycle";
    EXPECT_EQ(rig.Bit(0, 0), 0);
    EXPECT_EQ(rig.Bit(-1, 5), 0);
    rig.centre->answers[6] = 0;
    rig.Cycle();
    EXPECT_TRUE(cmd->Locked());
    EXPECT_EQ(rig.Bit(-1, 1), 0);
}

TEST(ParIoStatus, WithoutTheLockTheOnlineBitFollowsAndNoLockIsSent) {
    Rig rig({"CParIoStatus St St 0", "CCmdModule Cmd Cmd 0"},
            With(List("Cmd_Commands", {"X In_1#0 1 0 Ack Out_2#0 1"}), {"St_Online: Out_1#1"}), 2, 2);
    auto* cmd = dynamic_cast<CCmdModule*>(rig.Object(L"Cmd"));
    // The centre still answers 0 here, so the system is offline; without St_OfflineLock the
    // command module stays open all the same.
    rig.Cycle();
    EXPECT_FALSE(cmd->Locked());
    rig.centre->answers[6] = 1;
    rig.Cycle();
    EXPECT_EQ(rig.Bit(-1, 1), 1);
    rig.centre->answers[6] = 0;
    rig.Cycle();
    EXPECT_EQ(rig.Bit(-1, 1), 0);
    EXPECT_FALSE(cmd->Locked());
}

// The commands lie on bits 0 to 4 of input byte 1: insert, remove, a second insert, reset, serial.
// Tests build input values from that, such as 1 << 3 for the reset. Each has its response at the
// same bit of output byte 2, and the insert result is Out_3#0. Type and Ser read the same area, so
// both give the same text.
std::vector<std::string> const kCandidate = {"Cmd_Commands: {",
                                             "\tInsert In_1#0 1 1 Ack Out_2#0 1",
                                             "\tRemove In_1#1 1 0 RAck Out_2#1 1",
                                             "\tInsert In_1#2 1 1 Ack2 Out_2#2 1",
                                             "\tReset In_1#3 1 0 XAck Out_2#3 1",
                                             "\tSerial In_1#4 1 0 SAck Out_2#4 1",
                                             "} \t;-- Cmd_Commands",
                                             "Cand_Parameter: {",
                                             "\tTYPE Type",
                                             "\tINSERTRES Res",
                                             "\tSERIAL Ser",
                                             "\tTYPE Ghost",
                                             "\tTYPE Type",
                                             "} \t;-- Cand_Parameter",
                                             "Type_Params: Area",
                                             "Ser_Params: Area",
                                             "Res_Params: {",
                                             "\tOut_3#0",
                                             "} \t;-- Res_Params",
                                             "Image_Identifier: {",
                                             "\t4 -8 Area",
                                             "} \t;-- Image_Identifier"};

std::vector<std::string> const kCandidateModules = {"CCmdModule Cmd Cmd 0", "CCandidateControl Cand Cand 0",
                                                    "CDataString Type Type 0", "CDataString Ser Ser 0",
                                                    "CDataInteger Res Res 0"};

TEST(CandidateControl, InsertHandshakeRefusalRemoveAndSerial) {
    Rig rig(kCandidateModules, kCandidate, 16, 4);
    EXPECT_EQ(rig.Messages(L"Cand: TYPE-Module Ghost not found").size(), 1u);
    rig.Text(4, std::string("GBX-200\0", 8));
    // An idle cycle first: it lets the release phases of the start-up run before the first insert
    // is raised.
    rig.Cycle();
    // The centre has no answer set for code 1 yet and thus refuses. A refusal is complete in
    // itself: result 0 and the response bit at once, with nothing left pending.
    rig.In(1, 1);
    rig.Cycle();
    std::vector<Call> calls = rig.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, L"GBX-200") << "the later TYPE line replaces the missing one";
    EXPECT_EQ(rig.Bit(-3, 0), 0) << "refused: the result 0";
    EXPECT_EQ(rig.Bit(-2, 0), 1) << "and the command finished at once";
    // The input has to fall for one cycle; a bit that stays 1 gives no new edge and the second
    // insert would not be sent.
    rig.In(1, 0);
    rig.Cycle();
    rig.centre->answers[1] = 1;
    rig.In(1, 1);
    rig.Cycle();
    EXPECT_EQ(rig.Bit(-2, 0), 0) << "accepted: pending";
    // The completion sets both outputs during the broadcast, before any further cycle. Repeating
    // it a few lines below must leave nothing behind that survives the release.
    rig.Broadcast(mcInsertCandidateCompleted);
    EXPECT_EQ(rig.Bit(-3, 0), 1);
    EXPECT_EQ(rig.Bit(-2, 0), 1);
    rig.Broadcast(mcInsertCandidateCompleted);
    rig.In(1, 0);
    rig.Cycle();
    EXPECT_EQ(rig.Bit(-3, 0), 0);
    EXPECT_EQ(rig.Bit(-2, 0), 0);
    rig.TakeCalls();
    // 0x10 is bit 4, the serial command. The calls of the inserts were discarded just before, so
    // the list holds this one alone.
    rig.In(1, 0x10);
    rig.Cycle();
    calls = rig.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 8u);
    EXPECT_EQ(calls[0].text, L"GBX-200");
    EXPECT_FALSE(calls[0].busy);
}

// A remove (1) or reset (3) shows insert result 0 but keeps a pending insert: its completion, later
// or one the centre delivers while it removes, still answers the insert's result and response bit.
TEST(CandidateControl, RemoveOrResetWhileAnInsertIsPendingKeepsIt) {
    // Runs both orders for both commands: the completion arrives after the remove or reset, or
    // while the centre is still handling it.
    for (bool const withinTheCall : {false, true})
        for (int command : {1, 3}) {
            Rig rig(kCandidateModules, kCandidate, 16, 4);
            rig.centre->answers[1] = 1;
            rig.Cycle();
            rig.In(1, 1);
            rig.Cycle();
            int resultDuringTheCall = -1;
            if (withinTheCall)
                rig.centre->during = [&](unsigned long code) {
                    if (code != 2 && code != 7)
                        return;
                    rig.Broadcast(mcInsertCandidateCompleted);
                    resultDuringTheCall = rig.Bit(-3, 0);
                };
            // Bit 0 stays set, since dropping it would release the insert as well. The values are
            // 3 for the remove and 9 for the reset.
            rig.In(1, 1 | (1 << command));
            rig.Cycle();
            // The function refers to variables of this round and would broadcast again at a later
            // call, so it is taken out as soon as the cycle is over.
            rig.centre->during = nullptr;
            auto const* control = dynamic_cast<CCandidateControl*>(rig.Object(L"Cand"));
            EXPECT_EQ(rig.Bit(-3, 0), 0) << command << ": the object goes out with insert result 0";
            if (withinTheCall) {
                EXPECT_EQ(resultDuringTheCall, 1) << command << ": the completion during the call is answered";
                EXPECT_TRUE(control->PendingInserts().empty()) << command;
                EXPECT_EQ(rig.Bit(-2, 0), 1) << command;
                continue;
            }
            EXPECT_EQ(control->PendingInserts().size(), 1u) << command << ": the record stays";
            EXPECT_EQ(rig.Bit(-2, 0), 0) << command;
            rig.Broadcast(mcInsertCandidateCompleted);
            EXPECT_EQ(rig.Bit(-3, 0), 1) << command << ": the later completion still sets the result";
            EXPECT_EQ(rig.Bit(-2, 0), 1) << command << ": and gives the response bit";
            EXPECT_TRUE(control->PendingInserts().empty()) << command;
        }
}

TEST(CandidateControl, TwoAcceptedInsertsAreBothAnswered) {
    Rig rig(kCandidateModules, kCandidate, 16, 4);
    rig.centre->answers[1] = 1;
    rig.Cycle();
    rig.In(1, 1);
    rig.Cycle();
    // Bit 0 is held and gives no edge; bit 2 is new and starts the second insert while the first
    // is pending. One completion then has to answer both records, each at its own response bit.
    rig.In(1, 1 | 4);
    rig.Cycle();
    EXPECT_EQ(dynamic_cast<CCandidateControl*>(rig.Object(L"Cand"))->PendingInserts().size(), 2u);
    rig.Broadcast(mcInsertCandidateCompleted);
    EXPECT_EQ(rig.Bit(-2, 0), 1) << "the first command's response bit comes too";
    EXPECT_EQ(rig.Bit(-2, 2), 1);
}

TEST(CandidateControl, WithoutParametersInsertsSendAnEmptyType) {
    Rig rig({"CCmdModule Cmd Cmd 0", "CCandidateControl Cand Cand 0"},
            List("Cmd_Commands", {"Insert In_1#0 1 1 Ack Out_2#0 1"}), 4, 4);
    rig.Cycle();
    rig.In(1, 1);
    rig.Cycle();
    std::vector<Call> const calls = rig.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, L"");
    auto const* dispatcher = rig.image->IoModuleTree()->CommandDispatcher();
    EXPECT_EQ(dispatcher->NrClients(L"MainCmd1"), 1);
    EXPECT_EQ(dispatcher->NrClients(L"MainCmd2"), 0) << "only the completion is handled";

    // The one parameter line is what makes the control register for the second command: the client
    // count is 0 without it and 1 with it. Its handler answers 0, so it adds nothing to the joint
    // answer.
    Rig alias({"CCandidateControl Alias Alias 0", "CDataString Shown Shown 0"},
              With(List("Alias_Parameter", {"TYPERES Shown"}), {"Shown_Params: Out_3"}), 4, 4);
    EXPECT_EQ(alias.image->IoModuleTree()->CommandDispatcher()->NrClients(L"MainCmd2"), 1)
        << "with a TYPERES line the insert is handled too";
    EXPECT_EQ(alias.Broadcast(mcInsertCandidate), 0);
}

// Two mode commands share one control, on bits 0 and 1. Measure has the reset flag and Measure2
// has not, which is what the measurement test compares. The response object is named by a setting,
// while Process.Mode_Ob is found by its name alone.
std::vector<std::string> const kModes = {"Cmd_Commands: {",
                                         "\tMode In_1#0 1 1 Ack Out_1#0 1",
                                         "\tMode In_1#1 1 1 Ack2 Out_1#1 1",
                                         "\tMeasure In_1#2 1 1 MAck Out_1#2 1",
                                         "\tMeasure2 In_1#3 1 0 M2Ack Out_1#3 1",
                                         "} \t;-- Cmd_Commands",
                                         "Process.Mode_Response: ModeRes",
                                         "Process.Mode_Ob_Params: Area",
                                         "ModeRes_Params: {",
                                         "\tOut_2",
                                         "} \t;-- ModeRes_Params",
                                         "Image_Identifier: {",
                                         "\t4 -4 Area",
                                         "} \t;-- Image_Identifier"};

std::vector<std::string> const kModeModules = {"CCmdModule Cmd Cmd 0",
                                               "CModeControl Process.Mode Mode 0",
                                               "CDataString Process.Mode_Ob ModeName 0",
                                               "CDataInteger ModeRes ModeRes 0",
                                               "CMeasurementControl Process.Measure M 0",
                                               "CMeasurementControl Process.Measure2 M2 0"};

TEST(ModeControl, PendingUntilTheStepIsSetUp) {
    Rig rig(kModeModules, kModes, 8, 4);
    rig.Cycle();
    rig.Text(4, "M10");
    // Answer 1 accepts the mode command but leaves it pending until the step is reported as set
    // up; answer 2, used at the end, finishes it at once.
    rig.centre->answers[3] = 1;
    rig.In(1, 1);
    rig.Cycle();
    EXPECT_EQ(rig.TakeCalls().back().text, L"M10");
    EXPECT_EQ(rig.Bit(-1, 0), 0);
    // Bit 0 stays set while bit 1 is added, so the second command becomes pending beside the
    // first, and one broadcast answers both.
    rig.In(1, 3);
    rig.Cycle();
    rig.Broadcast(mcSetNormalMode, L"M10");
    EXPECT_EQ(rig.Byte(-2), 1);
    EXPECT_EQ(rig.Bit(-1, 0), 1) << "both accepted mode commands are answered";
    EXPECT_EQ(rig.Bit(-1, 1), 1);
    // The release clears the result byte, so a value found there later must come from a later
    // command.
    rig.In(1, 0);
    rig.Cycle();
    EXPECT_EQ(rig.Byte(-2), 0);
    rig.Broadcast(mcSetNormalMode, L"M10");
    EXPECT_EQ(rig.Bit(-1, 0), 0) << "a second broadcast finds nothing pending";
    // The result object shows the kind of finish: 1 after a pending command was completed by the
    // broadcast, 2 when the centre's answer was already final.
    rig.centre->answers[3] = 2;
    rig.In(1, 1);
    rig.Cycle();
    EXPECT_EQ(rig.Byte(-2), 2);
    EXPECT_EQ(rig.Bit(-1, 0), 1) << "answer 2 finishes at once";
}

TEST(MeasurementControl, StartsOnSetAndStopsOnReleaseButNotAtStartUp) {
    Rig rig(kModeModules, kModes, 8, 4);
    // In this cycle Measure runs its release phase because of the reset flag. The control has to
    // remember whether it started a measurement, or each start-up would send a stop.
    rig.Cycle();
    EXPECT_TRUE(Codes(rig.TakeCalls()).empty()) << "the first cycle's phase 1 stops no measurement it never started";
    // 4 and 8 are bits 2 and 3, so both controls start in one cycle and code 4 is sent twice.
    rig.In(1, 4 | 8);
    rig.Cycle();
    EXPECT_EQ(Codes(rig.TakeCalls()), (std::vector<unsigned long>{4, 4}));
    rig.In(1, 0);
    rig.Cycle();
    std::vector<Call> const calls = rig.TakeCalls();
    ASSERT_EQ(Codes(calls), std::vector<unsigned long>{5}) << "without reset flag the release does nothing";
    EXPECT_EQ(calls[0].text, L"Report");
    EXPECT_EQ(rig.Bit(-1, 2), 0);
    // Measure2 has no release phase, so its response bit stays set until something else writes it,
    // while the bit of Measure has been cleared.
    EXPECT_EQ(rig.Bit(-1, 3), 1);
}

TEST(ResultControl, AnswerPlusOneAndTheStepOfTheStatus) {
    // The three status objects differ in their mode: R for RS, A for RA, which has no setting, and
    // M for RM. They ask the centre in the order in which they are configured, so calls[0], [1]
    // and [2] below belong to them in turn.
    Rig rig({"CCmdModule Cmd Cmd 0", "CResultControl Process.Result R 0", "CDataInteger Process.Result_Res Res 0",
             "CResultStatus RS RS 0", "CDataInteger RS_Res RSRes 0", "CResultStatus RA RA 0", "CResultStatus RM RM 0"},
            {"Cmd_Commands: {", "\tResult In_1#0 1 1 Ack Out_1#0 1", "} \t;-- Cmd_Commands",
             "Process.Result_Res_Params: {", "\tOut_2", "} \t;-- Process.Result_Res_Params", "RS_Res_Params: {",
             "\tOut_3", "} \t;-- RS_Res_Params", "RS_ResponseMode: Rest", "RM_ResponseMode: M"},
            4, 4);
    EXPECT_EQ(rig.Messages(L"RA: No response defined").size(), 1u);
    rig.Cycle();
    struct Row {
        long answer;
        int shown;
    } const rows[] = {{0, 1}, {1, 2}, {12, 2}, {2, 3}};
    // The shown value is the answer plus one, so that 0 is left to mean "no result": answer 0
    // shows 1 and answer 2 shows 3. Answer 12 does not become 13 but shows 2, like answer 1. The
    // release after each row resets the byte to 0, so no row can pass on the value of the one
    // before.
    for (Row const& row : rows) {
        rig.centre->answers[15] = row.answer;
        rig.In(1, 1);
        rig.Cycle();
        EXPECT_EQ(rig.Byte(-2), row.shown) << row.answer;
        EXPECT_EQ(rig.Bit(-1, 0), 1);
        rig.In(1, 0);
        rig.Cycle();
        EXPECT_EQ(rig.Byte(-2), 0);
    }
    std::vector<Call> calls = rig.TakeCalls();
    EXPECT_EQ(calls.back().text, L"") << "without source the whole test is asked for";

    rig.Broadcast(mcRefreshReport);
    calls = rig.TakeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, L"-N-") << "mode R before any step";
    EXPECT_EQ(calls[1].text, L"<null>") << "mode A names no step";
    EXPECT_EQ(calls[2].text, L"-N-");
    rig.Broadcast(mcInsertCandidate);
    // RS shows 2 once an object is inserted and 0 once a new step is set; a result appears when
    // the next report refresh asks the centre again.
    rig.Cycle();
    EXPECT_EQ(rig.Byte(-3), 2);
    rig.Broadcast(mcSetNormalMode, L"M10-Gear3");
    rig.Cycle();
    EXPECT_EQ(rig.Byte(-3), 0);
    rig.centre->answers[15] = 0;
    rig.Broadcast(mcRefreshReport);
    calls = rig.TakeCalls();
    // Mode R keeps the part of the step name before the hyphen, mode M the full name: "M10-Gear3"
    // is asked for as "M10" and as "M10-Gear3".
    EXPECT_EQ(calls[0].text, L"M10");
    EXPECT_EQ(calls[2].text, L"M10-Gear3");
    rig.Cycle();
    EXPECT_EQ(rig.Byte(-3), 1);
    rig.Broadcast(mcSetNormalMode, std::wstring(60, L'S').c_str());
    // The step name is cut to 29 characters; the 60 letters must not run beyond that.
    EXPECT_EQ(dynamic_cast<CResultStatus*>(rig.Object(L"RM"))->StepText().GetLength(), 29);
}

TEST(ExtControls, CommandArgumentsAnswerAndExternalError) {
    // The arguments are joined with single spaces. "Serial" names an object and gives its text,
    // "ABC" names none and is passed as it stands, and "Blank" has an empty text and adds nothing,
    // not even a space: "4711 ABC".
    Rig rig({"CExtCmdControl Process.Ext.Cmd E 0", "CExtCmdControl ExtCmd N 0", "CDataString Serial Serial 0",
             "CDataString Blank Blank 0", "CDataString Answer Answer 0", "CDataSigned Result Result 0",
             "CExtErrorControl Process.Err Err 0", "CDataSigned Process.Err_ErrOb Num 0",
             "CExtCodeControl Process.Codes Codes 0"},
            {"Process.Ext.Cmd_Params: {", "\tSerial", "\tABC", "\tBlank", "} \t;-- Process.Ext.Cmd_Params",
             "Process.Ext.Cmd_AnswerRetVal: Result", "Process.Ext.Cmd_AnswerPtrArg: Answer", "Serial_Params: Area",
             "Blank_Params: Area2", "Answer_Params: Out_3", "Result_Params: Out_1", "Process.Err_ErrOffset: 1000",
             "Process.Err_ErrOb_Params: In_1", "Image_Identifier: {", "\t4 -4 Area", "\t8 -4 Area2",
             "} \t;-- Image_Identifier"},
            16, 4);
    EXPECT_EQ(rig.Messages(L"Process.Codes: No Object defined").size(), 1u);
    EXPECT_EQ(rig.Messages(L"Process.Codes: Can't believe: NrErrToWrite == 0 ??").size(), 1u);
    rig.Text(4, "4711");
    rig.centre->answers[22] = 7;
    rig.centre->externalAnswer = L"Z";
    // The command sent is the part of the object's name after the last full stop, "Cmd" for
    // Process.Ext.Cmd. The centre's return value 7 goes to Result, its text to Answer.
    rig.Object(L"Process.Ext.Cmd")->ExecuteCommand(0, nullptr);
    rig.Object(L"ExtCmd")->ExecuteCommand(0, nullptr);
    std::vector<Call> calls = rig.TakeCalls();
    ASSERT_EQ(calls.size(), 1u) << "a name without a full stop issues nothing";
    EXPECT_EQ(calls[0].text, L"Cmd");
    EXPECT_EQ(rig.centre->externalArguments.back(), L"4711 ABC");
    EXPECT_EQ(rig.Object(L"Answer")->GetValueString(), CString(L"Z"));
    EXPECT_EQ(rig.Byte(-1), 7);
    // Phase 1 clears both answer objects, so the PLC can tell the next answer from this one.
    rig.Object(L"Process.Ext.Cmd")->ExecuteCommand(1, nullptr);
    EXPECT_EQ(rig.Byte(-1), 0);
    EXPECT_EQ(rig.Object(L"Answer")->GetValueString(), CString());

    // The reported error is the number read plus the offset: 12 + 1000 = 1012. The second call
    // finds the number 0, which means no error, and sends nothing; the offset alone must not be
    // reported.
    rig.In(1, 12);
    rig.Object(L"Process.Err")->ExecuteCommand(0, nullptr);
    rig.In(1, 0);
    rig.Object(L"Process.Err")->ExecuteCommand(0, nullptr);
    calls = rig.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 25u);
    EXPECT_EQ(calls[0].text, L"1012");
}

}  // namespace

namespace {

TEST(ExtControls, CodeControlWithoutCodesEndsEverySeriesAndResets) {
    Rig rig({"CExtCodeControl Process.Codes Codes 0", "CDataSigned Process.Codes_Ob Target 0",
             "CDataSigned Block Block 0", "CExtCodeControl Process.Blocked B 0", "CDataSigned Process.Blocked_Ob T2 0"},
            {"Process.Codes_Params: 3", "Process.Codes_CmdReset: CodeReset", "Process.Codes_Ob_Params: Out_1",
             "Block_Params: In_1", "Process.Blocked_2ndListObject: Block", "Process.Blocked_Params: 1",
             "Process.Blocked_Ob_Params: Out_2"},
            4, 4);
    auto* codes = dynamic_cast<CExtCodeControl*>(rig.Object(L"Process.Codes"));
    ASSERT_NE(codes, nullptr);
    // The 9 is put in before each step so that the 0 read afterwards is known to be written by the
    // control and not left over.
    rig.Object(L"Process.Codes_Ob")->SetValue(9);
    codes->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Byte(-1), 0) << "no result shop: the list is empty and the code 0 ends it";
    // Position -1 means that no series is running, so the next pulse starts a new one.
    EXPECT_EQ(codes->Position(), -1);
    rig.Object(L"Process.Codes_Ob")->SetValue(9);
    codes->ExecuteCommand(1, nullptr);
    EXPECT_EQ(rig.Byte(-1), 0);
    rig.Object(L"Process.Codes_Ob")->SetValue(9);
    // The reset command is the value of CmdReset behind the prefix "Process."; it clears the code
    // just as phase 1 does.
    EXPECT_EQ(rig.image->IoModuleTree()->DoCommand(L"Process.CodeReset", 0, nullptr, nullptr), 1);
    EXPECT_EQ(rig.Byte(-1), 0);
    // Block reads input byte 1 and is now nonzero, which makes Process.Blocked write 0 in place of
    // a code.
    rig.In(1, 1);
    rig.Object(L"Process.Blocked_Ob")->SetValue(5);
    rig.Object(L"Process.Blocked")->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Byte(-2), 0) << "the blocking object set: 0";
}

}  // namespace

namespace {

using pluvartest::ShopWithCodes;

// The shop keeps the codes of the object removed last: while the centre has no object inserted,
// a pulse gives 0 and says so, once per list; with an object in, its codes.
TEST(ExtControls, CodeControlGivesNoCodesWhileNoObjectIsInserted) {
    Rig rig({"CExtCodeControl Process.Codes Codes 0", "CDataSigned Process.Codes_Ob Target 0"},
            {"Process.Codes_Params: 3", "Process.Codes_Ob_Params: Out_1"}, 4, 4);
    ShopWithCodes const shop({31, 32});
    // In the answer to code 6 the value 2 stands for an inserted object. With 1 alone the shop's
    // codes are withheld; 1 | 2 = 3 releases them.
    rig.centre->answers[6] = 1;
    rig.Object(L"Process.Codes")->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Object(L"Process.Codes_Ob")->GetValue(), 0);
    EXPECT_EQ(rig.Messages(L"Process.Codes: refused: no test object is inserted; the PLC reads the code 0").size(), 1u);
    rig.centre->answers[6] = 1 | 2;
    std::vector<int> shown;
    for (int pulse = 0; pulse < 3; ++pulse) {
        rig.Object(L"Process.Codes")->ExecuteCommand(0, nullptr);
        shown.push_back(rig.Object(L"Process.Codes_Ob")->GetValue());
    }
    // The expected values come from the shop's own list, so the test does not depend on the order
    // in which the shop keeps its codes. Two codes with three per series leave the third pulse to
    // the closing 0.
    EXPECT_EQ(shown, (std::vector<int>{shop.listed[0], shop.listed[1], 0}));
    EXPECT_EQ(rig.Messages(L"refused").size(), 1u);
}

TEST(ExtControls, CodeControlHandsOneCodePerPulseInSeriesOfN) {
    // Per pulse the index of the code on the shop's list, -1 for the 0 that ends a list.
    struct Case {
        // With five codes and three per series the pulses give 0, 1, 2 and start again at 0; codes
        // 3 and 4 are not reached and no 0 is sent. Two codes end early, so -1 closes the list
        // before it restarts. One per series repeats the first code.
        std::vector<int> codes;
        int perSeries;
        std::vector<int> indices;
    } const cases[] = {
        {{31, 32, 33, 34, 35}, 3, {0, 1, 2, 0, 1, 2, 0}}, {{41, 42}, 3, {0, 1, -1, 0}}, {{51, 52, 53}, 1, {0, 0, 0}}};
    for (Case const& row : cases) {
        Rig rig({"CExtCodeControl Process.Codes Codes 0", "CDataSigned Process.Codes_Ob Target 0"},
                {"Process.Codes_Params: " + std::to_string(row.perSeries), "Process.Codes_Ob_Params: Out_1"}, 4, 4);
        ShopWithCodes const shop(row.codes);
        // The indices below go into shop.listed, so its length has to be checked first; a shop
        // that dropped a code would otherwise be read out of range.
        ASSERT_EQ(shop.listed.size(), row.codes.size());
        std::vector<int> expected;
        for (int index : row.indices)
            expected.push_back(index < 0 ? 0 : shop.listed[static_cast<std::size_t>(index)]);
        std::vector<int> shown;
        for (std::size_t pulse = 0; pulse < row.indices.size(); ++pulse) {
            // Each call of phase 0 is one pulse, without a release between pulses: the position
            // moves on with each call.
            rig.Object(L"Process.Codes")->ExecuteCommand(0, nullptr);
            shown.push_back(rig.Object(L"Process.Codes_Ob")->GetValue());
        }
        EXPECT_EQ(shown, expected) << row.perSeries;
    }
}

}  // namespace
