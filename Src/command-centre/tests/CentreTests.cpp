// The command centre in the headless tree: the code table, double inserts, results and external
// errors, time stamps, test steps with and without the start/stop module, the step time limit,
// and the receipts that do not come.

#include "CentreRig.h"
#include "WindowHookStub.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Runcible/ThreadSynch.h"

#include "Bellcove/SeaBase.h"
#include "Bellcove/StatusBarText.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Wnd.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

// Readable failures for the texts.
void PrintTo(CString const& text, std::ostream* out) {
    // Narrows wide characters one by one, which keeps ASCII intact and may garble the rest. That
    // is enough for failure messages; the comparisons themselves run on the wide CStrings.
    std::wstring const wide(text.GetString());
    *out << '"' << std::string(wide.begin(), wide.end()) << '"';
}

namespace {

using pluvettest::CentreRig;
using Lines = std::vector<std::wstring>;

// Compares whole lines, so name, number and text must all match: "AbortTestRun" alone would not
// find "AbortTestRun 7".
bool Has(Lines const& lines, std::wstring const& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Searches for a fragment, unlike Has, because log lines can carry more around the searched words,
// such as the leading "000: " of a sent command.
bool LogHas(CCommandCenter const& centre, wchar_t const* fragment) {
    for (CString const& line : centre.TsoLog())
        if (std::wstring(line.GetString()).find(fragment) != std::wstring::npos)
            return true;
    return false;
}

// Inserts GBX-200 and waits for the completion.
void Insert(CentreRig& rig, wchar_t const* type = L"GBX-200") {
    // The answer 1 means that the insert was accepted, not that it is finished. The insert
    // completes with the receipts that Settle pumps in, so callers can rely on Inserted()
    // afterwards. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(rig.Flow(1, type), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_FALSE(rig.centre->InsertInProgress());
}

// Asks the centre's current parameters on each call, so the id belongs to the type loaded at that
// moment. The tests insert an object before they ask for an id.
int ModeId(CentreRig& rig, wchar_t const* name) { return rig.centre->ParamInstance().ModeId(name); }

TEST(PluvetCentre, StatusAndCodesWithoutAnObject) {
    // The first argument leaves out the decoder: the commands go in through Flow as code, text and
    // data, and the result is the bare number instead of a reply line.
    CentreRig rig(false);
    struct Case {
        unsigned long code;
        wchar_t const* text;
        intptr_t data;
        long result;
    } const cases[] = {
        {6, nullptr, 0, 1},  {6, L"details", 0, 1}, {2, nullptr, 0, 0},  {3, L"Run1", 0, 0},
        {4, nullptr, 0, 0},  {5, nullptr, 0, 0},    {16, nullptr, 0, 0}, {17, nullptr, 0, 0},
        {26, nullptr, 0, 0}, {26, nullptr, 1, 0},   {25, L"5", 0, 0},    {23, nullptr, 0, 0},
        {21, nullptr, 4, 0}, {11, L"man", 0, 1},    {12, L"x", 0, 1},    {7, nullptr, 0, 1},
    };
    // The cases share one rig and use EXPECT, so a wrong answer is reported with its code and the
    // remaining codes are still tried.
    for (Case const& c : cases)
        EXPECT_EQ(rig.Flow(c.code, c.text, c.data), c.result) << "code " << c.code;
    // 13 has a name of its own; 28 shows the fallback, which is built from the number.
    EXPECT_EQ(CCommandCenter::CommandName(13), CString(L"Ratio/Diff"));
    EXPECT_EQ(CCommandCenter::CommandName(28), CString(L"Command #28"));
    // An operator (level 0) finds the centre in the tree and the favourites.
    EXPECT_EQ(rig.centre->MinUserLevel(), 0);
}

// After a failed object is removed, the commands of a test for an object never inserted start
// nothing; each is named once in the log, with the serial set for it and why, and the result
// asked is "no result", never the verdict of the object removed. A stop without a measurement
// is refused without a line: it is the release of a refused start.
TEST(PluvetCentre, CommandsOfAnObjectNeverInsertedAreRefusedAndNamed) {
    CentreRig rig(false);
    static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
    Insert(rig);
    // The entry sits under Run2 and makes the object's result 0, checked on the next line. The
    // later answers of 2, one of them for Run2 by name, therefore cannot come from this object.
    rig.shop.AddErrorEntry(QClavis(ModeId(rig, L"Run2"), 1001, -1, -1, -1, -1), 12, 1, 2, 0, 3);
    ASSERT_EQ(rig.Flow(15), 0);
    ASSERT_EQ(rig.Flow(2), 1);
    ASSERT_TRUE(rig.Settle());
    rig.Flow(8, L"SN0404");
    // Cleared after the serial is set, because setting a serial sends a RefreshReport of its own.
    // The check for no broadcasts at the end then covers the refused commands alone.
    rig.broadcasts.calls.clear();
    seatest::ReportRecorder output;
    struct Case {
        unsigned long code;
        wchar_t const* text;
        long result;
        wchar_t const* line;
    } const cases[] = {
        {3, L"Run1", 0, L"MCC: 'Mode' refused: no test object is inserted (serial SN0404)\n"},
        {4, nullptr, 0, L"MCC: 'Measure Start' refused: no test object is inserted (serial SN0404)\n"},
        {5, nullptr, 0, nullptr},
        {16, nullptr, 0, nullptr},
        {15, nullptr, 2,
         L"MCC: 'Get Result' refused: no test object is inserted (serial SN0404); the answer is \"no result\"\n"},
        {15, L"Run2", 2,
         L"MCC: 'Get Result' refused: no test object is inserted (serial SN0404); the answer is \"no result\"\n"},
        {25, L"12", 0, L"MCC: 'Set Ext. Error' refused: no test object is inserted (serial SN0404)\n"},
        {17, nullptr, 0, L"MCC: 'Milestone' refused: no test object is inserted (serial SN0404)\n"},
        {26, nullptr, 0, L"MCC: 'End of Test' refused: no test object is inserted (serial SN0404)\n"},
        {2, nullptr, 0, L"MCC: 'Remove' refused: no test object is inserted (serial SN0404)\n"},
    };
    for (Case const& c : cases) {
        // The count is taken before each command because the recorder collects over the whole
        // table and code 15 logs the same line twice. Comparing before and after shows that this
        // command added one line, or none for codes 5 and 16.
        std::size_t const before = output.Containing(L" refused: ").size();
        EXPECT_EQ(rig.Flow(c.code, c.text), c.result) << "code " << c.code;
        auto const refused = output.Containing(L" refused: ");
        ASSERT_EQ(refused.size(), before + (c.line != nullptr ? 1 : 0)) << "code " << c.code;
        if (c.line != nullptr) {
            EXPECT_EQ(refused.back().text, c.line);
        }
    }
    EXPECT_TRUE(rig.broadcasts.calls.empty()) << "nothing started";
    EXPECT_TRUE(rig.Settle());
    EXPECT_FALSE(rig.centre->Inserted());
}

// Goes through three reasons for answering 0: no handler for the command, a sender that the
// setting does not admit, and a wave replay that blocks the test stand. Code 6 serves as the probe
// because it answers 1 whenever it gets through, even without an object.
TEST(PluvetCentre, GateRefusesOtherSendersAndBlockedPlayback) {
    CentreRig rig(false);
    seatest::ReportRecorder output;
    // Code 13 is known by name, but nothing in this tree handles it, so it answers 0 and the
    // message names it.
    EXPECT_EQ(rig.Flow(13), 0);
    EXPECT_EQ(output.Containing(L"Unhandled measure course command 'Ratio/Diff' ! (Missing plugin?)").size(), 1u);
    CSeaBase::ApplicationSea()->LookupSetInt(L"CommandCentre-CommandsFrom", 0, 0);
    // The option is changed in the sea behind the centre's back, so the centre is told to read its
    // parameters again.
    rig.centre->LookupParams(lookup::readonly);
    EXPECT_EQ(rig.Flow(6), 0);
    // The same code under the same setting: given the centre itself as the last argument it
    // answers 1, while the rig's command just before was refused.
    EXPECT_EQ(rig.centre->OnFlowControlCommand(6, nullptr, nullptr, rig.centre), 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"CommandCentre-CommandsFrom", 1, 0);
    rig.centre->LookupParams(lookup::readonly);
    CResourceSea* messages = CSeaBase::MessagesSea();
    messages->LookupSetBool(wpWavPlaybackRunning, true, 0);
    messages->LookupSetBool(wpWavPlaybackBlockSpsCommands, true, 0);
    EXPECT_EQ(rig.Flow(6), 0);
    EXPECT_EQ(rig.Flow(1, L"GBX-200"), 0);
    // The block concerns commands from the test stand. Code 6 sent through the dispatcher as
    // mcWaveAblaufsteuerKommando still answers 1 while both flags are set.
    EXPECT_EQ(rig.dispatcher.ProcessCommand(mcWaveAblaufsteuerKommando, 6, nullptr, nullptr), 1);
    // The block is named once while it lasts, and again for the next one.
    auto const named = [&] { return output.Containing(L"from the test stand ignored: the wave replay").size(); };
    EXPECT_EQ(output
                  .Containing(L"MCC: 'Status' from the test stand ignored: the wave replay accepts no test-stand "
                              L"commands (wave player option \"-AutoAblaufOptionen\" index 3, \"Do not accept "
                              L"test stand commands\").\n")
                  .size(),
              1u);
    // Two commands were refused, Status and the insert, but there is still one line: the block is
    // logged once, not once per command.
    EXPECT_EQ(named(), 1u);
    // Taking back the block flag is enough to open the gate, although the playback flag stays set.
    // Setting it again starts a new block, which brings the second line.
    messages->LookupSetBool(wpWavPlaybackBlockSpsCommands, false, 0);
    EXPECT_EQ(rig.Flow(6), 1);
    messages->LookupSetBool(wpWavPlaybackBlockSpsCommands, true, 0);
    EXPECT_EQ(rig.Flow(6), 0);
    EXPECT_EQ(named(), 2u);
    // The message sea is reached through a static accessor and not through the rig, so the flags
    // are deleted here and not left behind for whatever runs next.
    messages->Delete(wpWavPlaybackRunning);
    messages->Delete(wpWavPlaybackBlockSpsCommands);
}

// One setting of the double insert option: the text stored in the sea, the value the centre reads
// from it, the answer to a second insert, and whether the running test is aborted. Older words are
// understood too: "Ignorieren" reads as Ignore and "Reset" as Cancel.
struct DoubleInsertCase {
    wchar_t const* option;
    CCommandCenter::DoubleInsert read;
    long result;
    bool aborted;
};

TEST(PluvetCentre, DoubleInsert) {
    DoubleInsertCase const cases[] = {
        {L"Error", CCommandCenter::DoubleInsertError, 0, false},
        {L"Ignorieren", CCommandCenter::DoubleInsertIgnore, 1, false},
        {L"Reset", CCommandCenter::DoubleInsertCancel, 1, true},
    };
    for (DoubleInsertCase const& c : cases) {
        // A new rig for each option, so no case starts with the object or the measurement of the
        // one before.
        CentreRig rig(false);
        CSeaBase::ApplicationSea()->LookupSetString(L"CommandCenter-DoubleInsertOption", c.option, 0);
        rig.centre->LookupParams(lookup::readonly);
        EXPECT_EQ(rig.centre->DoubleInsertOption(), c.read) << std::wstring(c.option).size();
        Insert(rig);
        // The first object is taken as far as a running measurement. Type, step and measuring flag
        // can then show whether the second insert touched it.
        ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
        ASSERT_TRUE(rig.Settle());
        ASSERT_EQ(rig.Flow(4), 1);
        ASSERT_TRUE(rig.Settle());
        rig.broadcasts.calls.clear();
        // The second insert names another type, so TypeName tells which object is in afterwards.
        // All three options leave an object inserted; with the abort it is the new one, without an
        // active step.
        EXPECT_EQ(rig.Flow(1, L"GBX-300"), c.result);
        ASSERT_TRUE(rig.Settle());
        EXPECT_TRUE(rig.centre->Inserted());
        EXPECT_EQ(Has(rig.broadcasts.calls, L"AbortTestRun 7"), c.aborted);
        EXPECT_EQ(LogHas(*rig.centre, L"--- RESET ---"), c.aborted);
        if (c.aborted) {
            EXPECT_EQ(rig.centre->TypeName(), CString(L"GBX-300"));
            EXPECT_EQ(rig.centre->CurrentMode(), -1);
        } else {
            // A refused double insert leaves the object as it was.
            EXPECT_EQ(rig.centre->TypeName(), CString(L"GBX-200"));
            EXPECT_EQ(rig.centre->CurrentMode(), ModeId(rig, L"Run1"));
            EXPECT_TRUE(rig.centre->Measuring());
            EXPECT_FALSE(Has(rig.broadcasts.calls, L"PreInsertCandidate 0 GBX-300"));
        }
        // Saving writes the option back in one fixed wording, whatever was read: "Ignorieren"
        // becomes "Ignore" and "Reset" becomes "Cancel".
        rig.centre->OnSpecialFileSave();
        CString const written =
            CSeaBase::ApplicationSea()->LookupGetString(L"CommandCenter-DoubleInsertOption", 0, L"");
        EXPECT_EQ(written, CString(c.read == CCommandCenter::DoubleInsertError    ? L"Error"
                                   : c.read == CCommandCenter::DoubleInsertIgnore ? L"Ignore"
                                                                                  : L"Cancel"));
    }
}

// Each failed insert must leave neither an object nor an insert in progress. The normal insert
// further down in the same rig shows that nothing of the failures blocks the next one.
TEST(PluvetCentre, InsertFailures) {
    CentreRig rig(false);
    seatest::ReportRecorder output;
    EXPECT_EQ(rig.Flow(1, L"Unknown"), 0);
    EXPECT_FALSE(rig.centre->Inserted());
    EXPECT_FALSE(rig.centre->InsertInProgress());
    EXPECT_EQ(rig.centre->StatusText(), CString(L"Type 'Unknown' was not found in the parameter database."));
    auto const notFound = output.Containing(L"Type 'Unknown' was not found");
    ASSERT_EQ(notFound.size(), 1u);
    EXPECT_EQ(notFound[0].category, 3);
    EXPECT_EQ(notFound[0].style, PrWin::StyleWarning);
    // An empty type fails at another point than an unknown one: the message is about the type
    // query and not about the parameter database.
    EXPECT_EQ(rig.Flow(1, L""), 0);
    EXPECT_EQ(output.Containing(L"CandidateTypeQuery failed!").size(), 1u);
    EXPECT_FALSE(rig.centre->InsertInProgress());
    Insert(rig);
    EXPECT_EQ(rig.Flow(2), 1);
    ASSERT_TRUE(rig.Settle());
    // "$Repeat" takes the type of the last object.
    EXPECT_EQ(rig.Flow(1, L"$Repeat"), 1);
    ASSERT_TRUE(rig.Settle());
    // The loader was asked for the real type name, so "$Repeat" was resolved before the load.
    EXPECT_EQ(rig.loads.back(), L"GBX-200");
}

TEST(PluvetCentre, NoSignalSourceGivesThree) {
    CentreRig rig(false);
    static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
    // With this flag gone from the sea the centre acts as if there were no signal source. The
    // insert itself still succeeds, as the helper checks, and only reports the problem.
    CSeaBase::MessagesSea()->Delete(mcVyrSystemOK);
    seatest::ReportRecorder output;
    Insert(rig);
    EXPECT_EQ(output.Containing(L"VYR Box not connected or wrong configuration!").size(), 1u);
    EXPECT_EQ(rig.centre->StatusText(), CString(L"Vyr box initialization failed"));
    // The answer is 3 although the shop is set to read an object without verdict as good: the
    // missing signal source comes before the verdict.
    EXPECT_EQ(rig.Flow(15), 3);
    // The same object answers 1 once the flag is back, so the flag is looked up at the request and
    // not remembered from the insert.
    CSeaBase::MessagesSea()->LookupSetBool(mcVyrSystemOK, true, 0);
    EXPECT_EQ(rig.Flow(15), 1);
}

// The main window's step actions (message 32871) as the centre posts them.
class StepActionWindow : public CWnd {
public:
    std::vector<CString> actions;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        CString text;
        // The message number is tested first, since lParam carries such a text for this message
        // alone; TakeText must not see the lParam of other messages. Everything is passed on to
        // the base class afterwards, so the window behaves normally.
        if (message == 32871 && StatusBarInfo::TakeText(lParam, text))
            actions.push_back(text);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Without a signal source an operator's insert asks the main window to reset the run; a PLC's
// (automatic) insert keeps the object in: the PLC reads "no result" and removes it.
TEST(PluvetCentre, OnlyAManualInsertWithoutSignalSourceAsksForTheReset) {
    StepActionWindow frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Frame", WS_DISABLED, 0, 0, 12, 12, nullptr, nullptr));
    // The frame is made the main window before the rig exists, because the centre posts its step
    // actions there.
    AfxSetMainWnd(&frame);
    // The value goes in as the data argument of the insert: 0 is the PLC's insert, 1 the
    // operator's.
    for (intptr_t const manual : {0, 1}) {
        CentreRig rig(false);
        CSeaBase::MessagesSea()->Delete(mcVyrSystemOK);
        frame.actions.clear();
        ASSERT_EQ(rig.Flow(1, L"GBX-200", manual), 1);
        ASSERT_TRUE(rig.Settle());
        // The action is posted, not sent, so it arrives when messages are pumped. The wait matters
        // for the PLC's case too: without it an unwanted "Reset" could still be in the queue when
        // the list is compared with an empty one.
        platform::testing::PumpFor(std::chrono::milliseconds(50));
        EXPECT_EQ(frame.actions, manual != 0 ? std::vector<CString>{L"Reset"} : std::vector<CString>{}) << manual;
        EXPECT_TRUE(rig.centre->Inserted()) << "the centre itself resets nothing";
        EXPECT_EQ(rig.Flow(15), 3);
        EXPECT_EQ(rig.Flow(2), 1);
        ASSERT_TRUE(rig.Settle());
        CSeaBase::MessagesSea()->LookupSetBool(mcVyrSystemOK, true, 0);
    }
    // The main window is unset before the frame is destroyed, so nothing can fetch a window that
    // is gone.
    AfxSetMainWnd(nullptr);
    frame.DestroyWindow();
}

// The manual-operation pane as the main window receives it.
class ManualPaneWindow : public CWnd {
public:
    // Text and wParam of each post, in order of arrival; wParam carries the flag.
    std::vector<std::pair<CString, WPARAM>> posts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        CString text;
        if (message == 32777 && StatusBarInfo::TakeText(lParam, text))
            posts.emplace_back(text, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The pane carries the flag as its value only; the main window words it itself.
TEST(PluvetCentre, ManualOperationPaneCarriesTheFlagWithAnEmptyText) {
    ManualPaneWindow frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Frame", WS_DISABLED, 0, 0, 12, 12, nullptr, nullptr));
    AfxSetMainWnd(&frame);
    {
        // The inner block ends the rig before the main window is unset, so the centre has its
        // window to post to for its whole life.
        CentreRig rig(false);
        platform::testing::PumpFor(std::chrono::milliseconds(50));
        ASSERT_FALSE(frame.posts.empty()) << "posted at the end of the creation";
        for (auto const& post : frame.posts)
            EXPECT_EQ(post.first, CString());
        // The words alternate between on, off and on, so the flag changes with each command, and
        // both spellings of "MAN" are covered.
        for (char const* word : {"man", "AUTO", "MAN"}) {
            frame.posts.clear();
            CString const text(word);
            EXPECT_EQ(rig.Flow(11, text), 1);
            platform::testing::PumpFor(std::chrono::milliseconds(50));
            // Without this check the loop below would pass on an empty list and prove nothing.
            ASSERT_FALSE(frame.posts.empty()) << word;
            for (auto const& [posted, value] : frame.posts) {
                EXPECT_EQ(posted, CString()) << word;
                EXPECT_EQ(value, text.CompareNoCase(L"MAN") == 0 ? 1u : 0u) << word;
            }
        }
    }
    AfxSetMainWnd(nullptr);
    frame.DestroyWindow();
}

// The text of a result request selects the test steps whose names begin with it. With one error,
// under Run2, "Run" covers Run1 and Run2 and gives 0, "Run1" gives 1, and "X", with which no step
// begins, gives 2.
TEST(PluvetCentre, ResultByTestStepPrefix) {
    CentreRig rig(false);
    static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
    Insert(rig);
    int const run2 = ModeId(rig, L"Run2");
    rig.shop.AddErrorEntry(QClavis(run2, 1001, -1, -1, -1, -1), 12, 1, 2, 0, 3);
    struct Case {
        wchar_t const* text;
        long result;
    } const cases[] = {{L"Run", 0}, {L"Run1", 1}, {L"Run2", 0}, {L"X", 2}, {L"Idle", 1}};
    for (Case const& c : cases)
        EXPECT_EQ(rig.Flow(15, c.text), c.result) << std::wstring(c.text).size();
    // Code 24 takes the same prefixes but answers with other numbers: 2 where the error under Run2
    // is covered, also without a text, and 0 for Run1, which has no entry.
    EXPECT_EQ(rig.Flow(24, L"Run"), 2);
    EXPECT_EQ(rig.Flow(24, L"Run1"), 0);
    EXPECT_EQ(rig.Flow(24), 2);
}

// Shows the side effect of matching by prefix: "Run1" is also the beginning of "Run10", so the
// error under Run10 makes Run1 answer 0. With the option set, the exact name ends the search and
// Run1 answers 1.
TEST(PluvetCentre, ExactResultSearch) {
    CentreRig rig(false);
    static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
    Insert(rig, L"GBX-300");
    rig.shop.AddErrorEntry(QClavis(ModeId(rig, L"Run10"), 1001, -1, -1, -1, -1), 12, 1, 2, 0, 3);
    EXPECT_EQ(rig.Flow(15, L"Run1"), 0);
    EXPECT_EQ(rig.Flow(15, L"Run"), 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"CommandCentre-ResultExactEndsSearch", 1, 0);
    rig.centre->LookupParams(lookup::readonly);
    EXPECT_EQ(rig.Flow(15, L"Run1"), 1);
    EXPECT_EQ(rig.Flow(24, L"Run1"), 0);
}

TEST(PluvetCentre, ResultRequestEndsTheActiveStep) {
    CentreRig rig(false);
    static_cast<CResultShop_SequencerInterface&>(rig.shop).SetResultRequestEndsMode(true);
    Insert(rig);
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    rig.broadcasts.calls.clear();
    // The verdict is not looked at here. What counts is that the step is over when the command
    // returns, which is why no Settle stands before the next check.
    rig.Flow(15, L"Run1");
    EXPECT_EQ(rig.centre->CurrentMode(), -1);
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"EndNormalMode 1 Run1"));
}

// A wait that gives up inside a result request or a milestone makes the command fail: the step
// that did not end has no result, and the milestone answers 0.
TEST(PluvetCentre, ResultAndMilestoneFailWhenTheirWaitGivesUp) {
    CentreRig rig(false);
    static_cast<CResultShop_SequencerInterface&>(rig.shop).SetResultRequestEndsMode(true);
    Insert(rig);
    DWORD tick = 1000;
    // The clock stands while nothing is held and then moves 250 ms with each reading. The 5 s
    // limit is reached after about twenty readings, without real waiting.
    rig.centre->SetTickSource([&] { return rig.worker->HeldCount() > 0 ? tick += 250 : tick; });
    for (unsigned long const code : {15ul, 17ul}) {
        ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
        ASSERT_TRUE(rig.Settle());
        // Switched on after the start of the step has settled, so the receipts that stay away
        // belong to the command under test.
        rig.worker->holdReceipts = true;
        seatest::ReportRecorder output;
        long const held = code == 15 ? rig.Flow(15, L"Run1") : rig.Flow(17);
        EXPECT_FALSE(output.Containing(L"giving up after").empty()) << code;
        // The two commands report the same failure with different numbers: 3 for the result, 0 for
        // the milestone.
        EXPECT_EQ(held, code == 15 ? 3 : 0) << code;
        if (code == 15) {
            EXPECT_EQ(output.Containing(L"GET_RESULT: the test step did not end; no result.").size(), 1u);
        }
        // Holding is switched off before the release; otherwise objects that arrive in between
        // would be held again and Settle could not empty the pool.
        rig.worker->holdReceipts = false;
        rig.worker->ReleaseHeld();
        ASSERT_TRUE(rig.Settle());
    }
    // With the receipts in, the same commands succeed.
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.Flow(17), 2);
    ASSERT_TRUE(rig.Settle());
    // Only the failure value is ruled out, since this test does not set how the shop reads a step
    // without a verdict.
    EXPECT_NE(rig.Flow(15, L"Run1"), 3);
}

TEST(PluvetCentre, ExternalErrors) {
    CentreRig rig(false);
    seatest::ReportRecorder output;
    EXPECT_EQ(rig.Flow(25, L"12"), 0);
    Insert(rig);
    EXPECT_EQ(rig.Flow(25, L""), 3);
    EXPECT_EQ(output.Containing(L"SetExtError: no error code given in command text!").size(), 1u);
    rig.broadcasts.calls.clear();
    // Commas separate the items, and an item starts with its error number. This text gives two
    // entries, 12 with three further values and 30 without any.
    EXPECT_EQ(rig.Flow(25, L"12 1.5 2 3, 30"), 1);
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"RefreshReport -1")) << "Build Report after the entries";
    // A reference to the shop's own list, so the later checks see each change without fetching it
    // again.
    auto const& errors = rig.shop.ErrorList();
    ASSERT_EQ(errors.size(), 2u);
    int const run2 = ModeId(rig, L"Run2");
    EXPECT_EQ(errors.count(QClavis(run2, 1001, -1, -1, -1, -1)), 1u) << "number 12 by the default entry";
    EXPECT_EQ(errors.count(QClavis(run2, 1002, -1, -1, -1, -1)), 1u) << "number 30 by its own entry";
    // A leading minus deletes: "-30" takes out the entry made for 30, and the one for 12 stays.
    EXPECT_EQ(rig.Flow(25, L"-30"), 1);
    EXPECT_EQ(errors.size(), 1u);
    // 0 answers 2, which sets it apart from the 3 for a text without any number.
    EXPECT_EQ(rig.Flow(25, L"0"), 2);
    EXPECT_EQ(output.Containing(L"ExtError No. 0 not allowed!").size(), 1u);
    // Only empty items: nothing is entered, and the report is built all the same.
    rig.broadcasts.calls.clear();
    EXPECT_EQ(rig.Flow(25, L" , "), 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"RefreshReport -1"));
    // A number in the skip interval is skipped alone, entering or deleting: the items before and
    // after it are entered or deleted, and the report is built.
    CSeaBase::ApplicationSea()->LookupSetInt(L"CommandCentre-SkipExtErrorInterval", 10, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"CommandCentre-SkipExtErrorInterval", 20, 1);
    rig.centre->LookupParams(lookup::readonly);
    rig.broadcasts.calls.clear();
    EXPECT_EQ(rig.Flow(25, L"15, 30"), 1);
    EXPECT_EQ(errors.count(QClavis(run2, 1002, -1, -1, -1, -1)), 1u) << "30 after the skipped 15";
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"RefreshReport -1"));
    // A skipped number still answers 1, so the answer does not tell whether an item took effect.
    EXPECT_EQ(rig.Flow(25, L"-15"), 1);
    // Entering 30 again adds a second entry under the same key, so its count is 2. The entry for
    // 12 dates from before the interval was set; now 12 lies inside it, and "-12" deletes nothing.
    EXPECT_EQ(rig.Flow(25, L"30, 15, -12"), 1);
    EXPECT_EQ(errors.count(QClavis(run2, 1001, -1, -1, -1, -1)), 1u) << "12 is inside the interval";
    EXPECT_EQ(errors.count(QClavis(run2, 1002, -1, -1, -1, -1)), 2u) << "30 before the skipped 15";
    // Deleting goes by the key an error number maps to. "-30" removes both entries of 1002, and
    // "-21" maps to the default entry 1001, so it removes the entry that was once made for 12.
    EXPECT_EQ(rig.Flow(25, L"-30, 15, -21"), 1);
    EXPECT_TRUE(errors.empty()) << "30 before and 21 (the default entry) after the skipped 15 are deleted";
    // The interval's ends are skipped, the numbers just outside it are not.
    EXPECT_EQ(rig.Flow(25, L"20, 9, 10, 30"), 1);
    EXPECT_EQ(errors.count(QClavis(run2, 1001, -1, -1, -1, -1)), 1u) << "9 by the default entry";
    EXPECT_EQ(errors.count(QClavis(run2, 1002, -1, -1, -1, -1)), 1u);
    EXPECT_EQ(errors.size(), 2u);
}

TEST(PluvetCentre, Timestamps) {
    CentreRig rig(false);
    seatest::ReportRecorder output;
    // Two spellings of one moment must give the same stored time: a four-digit year with dashes,
    // dot and colons, and a two-digit year with spaces, where 24 stands for 2024.
    EXPECT_EQ(rig.Flow(9, L"2024-03-05.14:30:00"), 1);
    int64_t const dashed = McGetInsertCandidateTimeX();
    EXPECT_EQ(rig.Flow(9, L"24 3 5 14 30 0"), 1);
    EXPECT_EQ(McGetInsertCandidateTimeX(), dashed);
    EXPECT_EQ(CTime(2024, 3, 5, 14, 30, 0).GetTime(), dashed);
    EXPECT_EQ(rig.Flow(9, L"1990 1 1 0 0 0"), 0);
    EXPECT_EQ(output.Containing(L"Invalid Timestamp argument '1990 1 1 0 0 0'").size(), 1u);
    // A time alone is no time stamp. The message shows what was read: 14 landed in the first field
    // and the others stayed 0.
    EXPECT_EQ(rig.Flow(9, L"14:30"), 0);
    EXPECT_EQ(output.Containing(L"Syntax error in \"SetTimeStamp: 14:30\"! --> 14 0 0 0 0 0").size(), 1u);
    // The refused commands do not leave the last good time in place.
    EXPECT_NE(McGetInsertCandidateTimeX(), dashed);
}

TEST(PluvetCentre, AdditionalInformation) {
    CentreRig rig(false);
    // The data argument carries a pointer to the name, the text is the value. "Motor:Nr:" is filed
    // as "Motor.Nr": the inner colon becomes a dot and the trailing one is dropped.
    EXPECT_EQ(rig.Flow(20, L"42", reinterpret_cast<intptr_t>(L"Motor:Nr:")), 1);
    CResourceList list(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos");
    CResourceEntry* line = list.GetLineByKey(L"Motor.Nr");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetString(1), CString(L"42"));
    // Some names have a place of their own: "serial" sets the test object's serial, and
    // "Kommentar" goes to the archive comment.
    EXPECT_EQ(rig.Flow(20, L"S1", reinterpret_cast<intptr_t>(L"serial")), 1);
    EXPECT_EQ(McGetSerial(), CString(L"S1"));
    EXPECT_EQ(rig.Flow(20, L"fine", reinterpret_cast<intptr_t>(L"Kommentar")), 1);
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetString(L"ArchiveInfosComment", 0, L""), CString(L"fine"));
}

TEST(PluvetCentre, ModesWithoutTheStartStopModule) {
    CentreRig rig(false);
    Insert(rig);
    // Leaving a step when none is active is accepted but sends nothing, so the pool is still
    // empty.
    EXPECT_EQ(rig.Flow(3, L"$Nil"), 1);
    EXPECT_TRUE(rig.centre->Pool().empty());
    seatest::ReportRecorder output;
    // A name in the wrong case is refused; the centre suggests the right spelling but does not use
    // it.
    EXPECT_EQ(rig.Flow(3, L"run1"), 0);
    EXPECT_EQ(output.Containing(L"Mode names are case sensitive! Did you mean \u201cRun1\u201d?").size(), 1u);
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetInt(L"CurrentMode", 2, 0), ModeId(rig, L"Run1"));
    EXPECT_EQ(rig.Flow(4), 1);
    // The second start comes before the receipts of the first have been pumped, and is refused
    // already.
    EXPECT_EQ(rig.Flow(4), 0);
    EXPECT_EQ(output.Containing(L"Measurement already running.").size(), 1u);
    ASSERT_TRUE(rig.Settle());
    rig.broadcasts.calls.clear();
    // A step change during a measurement cancels it first.
    ASSERT_EQ(rig.Flow(3, L"Run2"), 1);
    ASSERT_TRUE(rig.Settle());
    // The order is the point: the measurement is cancelled and stopped and the report refreshed
    // while Run1 is still active, then Run1 ends, then "$Nil" is set, and only then Run2 begins.
    EXPECT_EQ(rig.broadcasts.calls,
              (Lines{L"MeasureCancelled 1", L"StopAcousticMeasurement 16", L"RefreshReport 1", L"EndNormalMode 1 Run1",
                     L"SetNormalMode -1 $Nil", L"SetNormalMode 2 Run2"}));
    // Column 2 still holds the id of Run1 although Run2 has been set, so it must not be read as
    // the current step.
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetInt(L"CurrentMode", 2, 0), ModeId(rig, L"Run1"));
    EXPECT_FALSE(rig.centre->Measuring());
}

// With the start/stop module the step command alone sends four objects in a row: begin of mode,
// start, stop and cancel of the measurement. Code 4 then adds a manual start.
TEST(PluvetCentre, ModesWithTheStartStopModule) {
    CentreRig rig(false, true, true);
    ASSERT_TRUE(rig.centre->HasStartStopModule());
    Insert(rig);
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    Lines sent;
    for (CString const& line : rig.centre->TsoLog())
        if (std::wstring(line.GetString()).find(L"losgeschickt") != std::wstring::npos)
            sent.emplace_back(line.GetString());
    // Protects the size() - 4 below, which is unsigned and would wrap around on a shorter list.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[sent.size() - 4], L"000: BeginMode [1] TSO losgeschickt");
    EXPECT_NE(sent[sent.size() - 3].find(L"StartAcousticMeasurement [1]"), std::wstring::npos);
    EXPECT_NE(sent[sent.size() - 2].find(L"StopAcousticMeasurement [1]"), std::wstring::npos);
    EXPECT_NE(sent[sent.size() - 1].find(L"CancelMeasurement [1]"), std::wstring::npos);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.Flow(4), 1);
    EXPECT_TRUE(LogHas(*rig.centre, L"ManualStartMeasurement [1] TSO losgeschickt"));
}

// The hints of the centre's display refreshes, each with the measuring flag the windows read.
class RefreshRecorder : public pluvettest::WindowHookStub {
public:
    void RefreshCentreWindows(CCommandCenter& centre, int hint) override {
        // The flag is read during the call, because that is the state a window would draw.
        refreshes.emplace_back(hint, centre.Measuring());
    }
    std::vector<std::pair<int, bool>> refreshes;
};

TEST(PluvetCentre, MeasurementReceiptsRefreshTheDisplays) {
    // Declared before the rig and therefore destroyed after it, so it is there for refreshes
    // during the rig's whole life.
    RefreshRecorder windows;
    CentreRig rig(false);
    Insert(rig);
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    // Code, then the measuring flag the displays show once the receipts are in.
    struct Case {
        unsigned long code;
        // The pairs cover both ways a measurement ends: 5 stops it and 16 cancels it, each after a
        // fresh start with 4.
        bool measuring;
    } const cases[] = {{4, true}, {5, false}, {4, true}, {16, false}};
    for (Case const& c : cases) {
        ASSERT_EQ(rig.Flow(c.code), 1) << c.code;
        // Cleared between the command and Settle, so what is recorded comes from the receipts and
        // not from the command itself. Only the last refresh is compared, since it decides what
        // stays on the display.
        windows.refreshes.clear();
        ASSERT_TRUE(rig.Settle());
        ASSERT_FALSE(windows.refreshes.empty()) << c.code;
        EXPECT_EQ(windows.refreshes.back(), std::make_pair(0, c.measuring)) << c.code;
    }
}

// The hints of the refreshes with the insert and busy flags the windows read.
class InsertStateRecorder : public pluvettest::WindowHookStub {
public:
    void RefreshCentreWindows(CCommandCenter& centre, int hint) override {
        // Records the hint, the insert flag and the busy flag, in this order.
        refreshes.emplace_back(hint, centre.InsertInProgress(), centre.Busy());
    }
    std::vector<std::tuple<int, bool, bool>> refreshes;
};

TEST(PluvetCentre, TheFinalReceiptOfAnInsertRefreshesTheDisplays) {
    InsertStateRecorder windows;
    CentreRig rig(false);
    ASSERT_EQ(rig.Flow(1, L"GBX-200"), 1);
    // The insert is still in progress when the command has returned, so the end of it must show up
    // through a receipt.
    ASSERT_TRUE(rig.centre->InsertInProgress());
    windows.refreshes.clear();
    ASSERT_TRUE(rig.Settle());
    ASSERT_TRUE(rig.centre->Inserted());
    ASSERT_FALSE(windows.refreshes.empty());
    // Both flags must be cleared before the last refresh goes out. If the refresh came first, the
    // windows would go on showing an insert that is over.
    EXPECT_EQ(windows.refreshes.back(), std::make_tuple(0, false, false));
}

TEST(PluvetCentre, StepTimeLimitWithTheTickCounterWrapping) {
    CentreRig rig(false);
    DWORD tick = 0xFFFFF000u;
    rig.centre->SetTickSource([&] { return tick; });
    Insert(rig);
    // The limit is given in seconds for a step id and shows up in milliseconds once that step is
    // active: 2.5 becomes 2500.
    rig.centre->SetStepTimeLimit(ModeId(rig, L"Run1"), 2.5);
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(rig.centre->TestTimeLimit(), 2500);
    ASSERT_EQ(rig.Flow(4), 1);
    ASSERT_TRUE(rig.Settle());
    rig.broadcasts.calls.clear();
    tick += 2000;  // past 2^32
    // The tick is called by hand, so the supervision runs on the test's clock and not on a real
    // timer. 2000 ms of the 2500 are used, and the measurement goes on.
    rig.centre->OnTestTimeTick();
    EXPECT_GE(rig.centre->TestTimeAccumulated(), 1999u);
    EXPECT_LE(rig.centre->TestTimeAccumulated(), 2001u);
    EXPECT_TRUE(rig.centre->Measuring());
    // Now 2600 ms have passed against a limit of 2500, so this tick cancels the measurement. The
    // cancel needs its receipts, hence the Settle before the checks.
    tick += 600;
    rig.centre->OnTestTimeTick();
    ASSERT_TRUE(rig.Settle());
    EXPECT_FALSE(rig.centre->Measuring());
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"MeasureCancelled 1"));
    // A limit of 0 never cancels.
    rig.centre->SetStepTimeLimit(ModeId(rig, L"Run2"), 0);
    ASSERT_EQ(rig.Flow(3, L"Run2"), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(rig.Flow(4), 1);
    ASSERT_TRUE(rig.Settle());
    tick += 100000;
    rig.centre->OnTestTimeTick();
    EXPECT_TRUE(rig.centre->Measuring());
}

TEST(PluvetCentre, StepTimeLimitThatIsNoPositiveNumberSupervisesNothing) {
    CentreRig rig(false);
    Insert(rig);
    struct Case {
        double seconds;
        // 0.0004 s is less than a millisecond and becomes 0, which means no limit. NaN and the
        // infinities have no int value, and converting them is undefined in C++, so they must be
        // sorted out before the conversion.
        int milliseconds;
    } const cases[] = {{2.5, 2500},
                       {0.0004, 0},
                       {-2.5, 0},
                       {std::numeric_limits<double>::quiet_NaN(), 0},
                       {std::numeric_limits<double>::infinity(), 0},
                       {-std::numeric_limits<double>::infinity(), 0}};
    for (Case const& c : cases) {
        rig.centre->SetStepTimeLimit(ModeId(rig, L"Run1"), c.seconds);
        ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
        ASSERT_TRUE(rig.Settle());
        EXPECT_EQ(rig.centre->TestTimeLimit(), c.milliseconds) << c.seconds;
        // Leaves the step, so the next case enters Run1 anew with its own limit.
        ASSERT_EQ(rig.Flow(3, L"$Nil"), 1);
        ASSERT_TRUE(rig.Settle());
    }
}

TEST(PluvetCentre, MilestoneRestartsTheMeasurement) {
    CentreRig rig(false);
    Insert(rig);
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(rig.Flow(4), 1);
    ASSERT_TRUE(rig.Settle());
    // A milestone during a measurement answers 1. The step stays the same, and the measurement is
    // running again once the receipts are in.
    EXPECT_EQ(rig.Flow(17), 1);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.centre->CurrentMode(), ModeId(rig, L"Run1"));
    EXPECT_TRUE(rig.centre->Measuring());
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"GenerateMilestone 1"));
    // A second milestone right after the first answers 2, although the measurement is running.
    EXPECT_EQ(rig.Flow(17), 2);
}

// Receipts that never come: the wait gives up with its line after 5 s, and what waited is not
// done as if they had come.
TEST(PluvetCentre, WaitGivesUpAfterFiveSeconds) {
    CentreRig rig(false);
    Insert(rig);
    DWORD tick = 1000;
    // The clock runs once the worker holds the object back.
    rig.centre->SetTickSource([&] { return rig.worker->HeldCount() > 0 ? tick += 250 : tick; });
    rig.worker->holdReceipts = true;
    seatest::ReportRecorder output;
    rig.broadcasts.calls.clear();
    EXPECT_EQ(rig.Flow(26), 0);
    // Giving up writes two lines: one for the wait that ends, one for the objects still open.
    EXPECT_EQ(output.Containing(L"giving up after").size(), 1u);
    EXPECT_EQ(output.Containing(L"hat offene TSOs").size(), 1u);
    EXPECT_FALSE(Has(rig.broadcasts.calls, L"EndOfTest 26"));
    EXPECT_FALSE(rig.centre->EndOfTestDone());
    // The centre is free for commands again although the pool still holds the open objects. Busy()
    // therefore does not mean the same as a pool that is not empty.
    EXPECT_FALSE(rig.centre->Busy());
    EXPECT_FALSE(rig.centre->Pool().empty());
    rig.worker->holdReceipts = false;
    rig.worker->ReleaseHeld();
    ASSERT_TRUE(rig.Settle());
    // Giving up is not final: once the receipts are in, the same command does its work and sends
    // the broadcast that was missing before.
    EXPECT_EQ(rig.Flow(26), 1);
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"EndOfTest 26"));
}

// The program ends (its main window is closed, or the quit comes) while the centre waits for
// receipts: the wait ends at once and leaves the close and the quit in the queue, so that the main
// loop takes the tree down after the handler has returned, not under it.
TEST(PluvetCentre, AWaitLeavesTheProgramsCloseAndQuitToTheMainLoop) {
    CentreRig rig(false);
    Insert(rig);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Frame", WS_DISABLED, 0, 0, 12, 12, nullptr, nullptr));
    AfxSetMainWnd(&frame);
    struct Case {
        UINT message;
        int code;
    } const cases[] = {{WM_CLOSE, 0}, {WM_QUIT, 4}};
    // The clock outlives every case: the centre keeps calling it.
    DWORD tick = 1000;
    // Stays true outside the waits. The clock of the first case is still installed while the
    // second case starts its step, and must not post another message then.
    bool posted = true;
    for (Case const& c : cases) {
        ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
        ASSERT_TRUE(rig.Settle());
        posted = false;
        // The clock stands until the worker holds the receipt (at most 5 s of real time), so a
        // loaded machine cannot make the wait give up before the close or the quit is posted.
        auto const since = std::chrono::steady_clock::now();
        // c and since are copied because the centre keeps this function beyond the pass of the
        // loop in which they live; what is captured by reference is declared outside the loop.
        rig.centre->SetTickSource([&tick, &posted, &rig, &frame, c, since] {
            // The message is posted from the clock because the centre reads it while it waits, and
            // this thread runs no other code of the test until the command returns.
            if (!posted && rig.worker->HeldCount() > 0) {
                posted = true;
                if (c.message == WM_QUIT)
                    ::PostQuitMessage(c.code);
                else
                    ::PostMessageW(frame.GetSafeHwnd(), WM_CLOSE, 0, 0);
            }
            if (!posted && std::chrono::steady_clock::now() - since < std::chrono::seconds(5)) {
                std::this_thread::yield();
                return tick;
            }
            // From here on the clock moves 1 ms per reading, so the 5 s limit is thousands of
            // readings away. The wait has to end because of the message, which the check for no
            // "giving up after" line confirms.
            return ++tick;
        });
        rig.worker->holdReceipts = true;
        seatest::ReportRecorder output;
        EXPECT_EQ(rig.Flow(26), 0) << c.message;
        EXPECT_TRUE(posted);
        EXPECT_TRUE(output.Containing(L"giving up after").empty()) << c.message;
        // Receipts of other threads may have come in behind it since.
        MSG msg{};
        bool found = false;
        // Takes the message out of the queue without dispatching it: the close must not destroy
        // the frame, and the quit must not end a later pump. Other messages are dispatched as
        // usual, and the bound of 1000 ends the search if the queue keeps filling.
        for (int i = 0; i < 1000 && !found && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            found = msg.message == c.message;
            if (!found)
                ::DispatchMessageW(&msg);
        }
        ASSERT_TRUE(found) << c.message;
        if (c.message == WM_QUIT) {
            // The exit code must come through unchanged: a quit put back with another code would
            // end the program with the wrong value.
            EXPECT_EQ(msg.wParam, WPARAM(c.code));
        } else {
            EXPECT_EQ(msg.hwnd, frame.GetSafeHwnd());
        }
        rig.worker->holdReceipts = false;
        rig.worker->ReleaseHeld();
        ASSERT_TRUE(rig.Settle());
        // The default handling of WM_CLOSE destroys a window, so a frame that still exists shows
        // that the close was not dispatched during the wait.
        EXPECT_TRUE(::IsWindow(frame.GetSafeHwnd())) << "the close reached the window inside the wait";
    }
    AfxSetMainWnd(nullptr);
    frame.DestroyWindow();
}

TEST(PluvetCentre, ResetFromAnInsertedObject) {
    CentreRig rig(false);
    Insert(rig);
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    rig.broadcasts.calls.clear();
    rig.events.events.clear();
    EXPECT_EQ(rig.Flow(7), 1);
    ASSERT_TRUE(rig.Settle());
    EXPECT_FALSE(rig.centre->Inserted());
    EXPECT_EQ(rig.centre->CurrentMode(), -1);
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"AbortTestRun 7"));
    EXPECT_TRUE(Has(rig.broadcasts.calls, L"InhibitTimers 0"));
    // 9 is the end of the active step, as in the full PLC run; 15 and 10 do not occur there. A
    // reset also sends no 14, the end of test.
    EXPECT_EQ(rig.events.events, (std::vector<int>{9, 15, 10}));
    EXPECT_TRUE(LogHas(*rig.centre, L"--- RESET ---"));
    // The reset has already taken the object out, so there is nothing left to remove.
    EXPECT_EQ(rig.Flow(2), 0);
}

TEST(PluvetCentre, GeneralLoadsTheParameterDatabaseOnly) {
    CentreRig rig(false);
    seatest::ReportRecorder output;
    // The stand-in loader knows no type without a name.
    EXPECT_EQ(rig.Flow(1, L"$General"), 0);
    // The loader was called exactly once, so the command got as far as the load; the 0 comes from
    // the failed load, and no insert was begun.
    EXPECT_EQ(rig.loads, Lines{L""});
    EXPECT_EQ(rig.centre->StatusText(), CString(L"Unable to load parameter data base."));
    auto const unable = output.Containing(L"Unable to load parameter data base.");
    ASSERT_EQ(unable.size(), 1u);
    EXPECT_EQ(unable[0].category, 3);
    EXPECT_EQ(unable[0].style, PrWin::StyleWarning);
    EXPECT_FALSE(rig.centre->InsertInProgress());
    EXPECT_FALSE(rig.centre->Inserted());
}

TEST(PluvetCentre, WithoutTheCommandsWireTheInsertIsRefusedWithAMessage) {
    // The second argument builds the tree without the centre's "Commands" wire. The insert is
    // refused at once, so it cannot stay in progress waiting for receipts.
    CentreRig rig(false, false);
    seatest::ReportRecorder output;
    EXPECT_EQ(rig.Flow(1, L"GBX-200"), 0);
    EXPECT_FALSE(rig.centre->Inserted());
    EXPECT_FALSE(rig.centre->InsertInProgress());
    EXPECT_EQ(output.Containing(L"no \"Commands\" wire").size(), 1u);
}

TEST(PluvetCentre, TsoLogKeeps121Lines) {
    CentreRig rig(false);
    for (int i = 0; i < 130; ++i)
        rig.Flow(21, nullptr, 1);
    ASSERT_TRUE(rig.Settle());
    // 130 commands are more than the log holds, so exactly 121 lines show that its length is
    // limited.
    EXPECT_EQ(rig.centre->TsoLog().size(), 121u);
}

TEST(PluvetCentre, RemoveWithoutEndOfTestAndPostRemove) {
    CentreRig rig(false);
    Insert(rig);
    rig.broadcasts.calls.clear();
    EXPECT_EQ(rig.Flow(2), 1);
    ASSERT_TRUE(rig.Settle());
    auto const end = std::find(rig.broadcasts.calls.begin(), rig.broadcasts.calls.end(), L"EndOfTest 26");
    auto const remove = std::find(rig.broadcasts.calls.begin(), rig.broadcasts.calls.end(), L"RemoveCandidate 2");
    // A remove brings the end of the test with it when none was asked for, and announces it first.
    // If "EndOfTest 26" were missing, its iterator would be end() and the comparison would fail.
    EXPECT_LT(end, remove);
    // An insert within a second suppresses the post-remove announcement.
    Insert(rig);
    // Pumps for longer than the one second, so an announcement that was merely delayed would have
    // arrived. The calls were not cleared after the remove, so the check covers the whole time
    // since then.
    platform::testing::PumpFor(std::chrono::milliseconds(1300));
    EXPECT_FALSE(std::any_of(rig.broadcasts.calls.begin(), rig.broadcasts.calls.end(),
                             [](std::wstring const& call) { return call.rfind(L"PostRemoveCandidate", 0) == 0; }));
    // With data 1 the code withdraws an end of test; the newly inserted object has had none, so
    // the answer is 0.
    EXPECT_EQ(rig.Flow(26, nullptr, 1), 0) << "no end of test to withdraw";
}

}  // namespace
