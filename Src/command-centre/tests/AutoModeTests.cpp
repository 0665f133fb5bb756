// The automatic mode controller against a recording centre: timings after insert and between
// steps, pauses, jumps, time stamps, immediate next step, automatic remove and insert, blocking
// by wave playback, and the database sequence that branches on final single values.

#include "CentreRig.h"
#include "DecoderRig.h"

#include "command-centre/sequencing/AutoModeController.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pluvettest::AddModule;

// Every flow-control command as "code data text", and the wave recorder command as "wave n".
class FlowRecorder : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long code, void const* data, wchar_t const* text, void const*) {
        CString line;
        line.Format(L"%lu %d %s", code, static_cast<int>(reinterpret_cast<intptr_t>(data)),
                    text != nullptr ? text : L"");
        calls.emplace_back(line.Trim().GetString());
        return 1;
    }
    long OnWave(unsigned long number, void const*, wchar_t const*, void const*) {
        calls.push_back(L"wave " + std::to_wstring(number));
        return 0;
    }
    std::vector<std::wstring> Take() {
        std::vector<std::wstring> taken;
        taken.swap(calls);
        return taken;
    }
    std::vector<std::wstring> calls;
};

using Calls = std::vector<std::wstring>;

bool LoadLake(char const* name) {
    CParameterLake::Lake().clear();
    return CParameterLake::Lake().read(CString(pluvettest::TestData(name).c_str())) &&
           CQtParamInstance().ReadTablesFromCandidateLake();
}

class AutoRig {
public:
    explicit AutoRig(std::vector<int> const& steps, char const* lake = "GBX-200.lake") {
        EXPECT_TRUE(LoadLake(lake));
        CSeaBase::ApplicationSea()->Delete(L"Auto-ModeListe");
        CSeaBase::ApplicationSea()->Delete(L"Auto-Optionen");
        CSeaBase::ApplicationSea()->Delete(L"Auto-TimestampMode");
        for (wchar_t const* key : {wpWavPlaybackRunning, wpWavPlaybackBlockSpsCommands, wpWavPlaybackSpeed})
            CSeaBase::MessagesSea()->Delete(key);
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(mcAblaufsteuerKommando, &recorder, AsCommandHandler(&FlowRecorder::OnFlow), L"rec",
                             nullptr);
        dispatcher.AddClient(mcWaveRecorderCommand, &recorder, AsCommandHandler(&FlowRecorder::OnWave), L"rec",
                             nullptr);
        controller = AddModule<CAutoModeController>(root, L"Auto", L"Auto");
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        for (int code : steps)
            controller->InsertStep(controller->Steps().size(), code);
        auto& options = controller->GetOptions();
        options.active = 1;
        options.confirmRemove = 0;
    }
    ~AutoRig() {
        dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        for (wchar_t const* key : {L"Auto-ModeListe", L"Auto-Optionen", L"Auto-TimestampMode"})
            CSeaBase::ApplicationSea()->Delete(key);
        for (wchar_t const* key : {wpWavPlaybackRunning, wpWavPlaybackBlockSpsCommands, wpWavPlaybackSpeed})
            CSeaBase::MessagesSea()->Delete(key);
    }

    void Insert(wchar_t const* type = L"GBX-200") { dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, type); }
    void Refresh(int mode, int event = 5) {
        CCommandCenter::ReportRecord report;
        report.argument = mode;
        report.event = event;
        dispatcher.ProcessCommand(mcRefreshReport, static_cast<unsigned long>(mode), &report, nullptr);
    }
    void Remove() { dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr); }
    // Fires the armed step timer; the delay it was armed with.
    int Fire() {
        int const armed = controller->StepTimerArmed();
        if (armed > 0)
            controller->OnStepTimer();
        return armed;
    }

    CCentralMessageService service;
    CCommandDispatcher dispatcher;
    CModule root;
    FlowRecorder recorder;
    CAutoModeController* controller = nullptr;
};

TEST(AutoModeController, RunsTheListWithPausesThenRemovesAndInsertsAgain) {
    AutoRig rig({1, 2});
    auto& options = rig.controller->GetOptions();
    options.autoRemove = 1;
    options.autoInsertOn = 1;
    rig.Insert();
    EXPECT_EQ(rig.Fire(), 500);
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 1 Run1"}));
    rig.Refresh(1);
    EXPECT_EQ(rig.Fire(), 500);
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 2 Run2"}));
    rig.Refresh(2);
    EXPECT_TRUE(rig.controller->RemovePending());
    EXPECT_EQ(rig.Fire(), 500);
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 -1 $Nil", L"2 0"}));
    rig.Remove();
    EXPECT_EQ(rig.controller->InsertTimerArmed(), 10000);
    rig.controller->OnAutoInsertTimer();
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"1 0 GBX-200"}));
}

TEST(AutoModeController, ArmsTheStepTimerByOptionsAndPlaybackSpeed) {
    struct Case {
        int pauseOn;
        float pause;
        int running;
        float speed;
        int first;  // after insert
        int later;  // after the first step ended
    };
    Case const cases[] = {
        {1, 0.5f, 0, 1.0f, 500, 500},   {0, 0.5f, 0, 1.0f, 250, 10},  {1, 0.1f, 0, 1.0f, 250, 100},
        {1, 0.5f, 1, 2.0f, 1000, 1000}, {1, 5.0f, 1, 0.0f, 500, 500}, {1, 0.5f, 0, 2.0f, 500, 500},
    };
    for (Case const& c : cases) {
        AutoRig rig({1, 2});
        auto& options = rig.controller->GetOptions();
        options.pauseOn = c.pauseOn;
        options.pause = c.pause;
        CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, c.running != 0, 0);
        CSeaBase::MessagesSea()->LookupSetFloat(wpWavPlaybackSpeed, c.speed, 0);
        rig.Insert();
        EXPECT_EQ(rig.Fire(), c.first) << c.pause << " " << c.speed;
        rig.Refresh(1);
        EXPECT_EQ(rig.Fire(), c.later) << c.pause << " " << c.speed;
        EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 1 Run1", L"3 2 Run2"}));
    }
}

TEST(AutoModeController, PausesHoldUntilAListedStepEnds) {
    AutoRig rig({-1, 1, -2, 2});
    rig.Insert();
    rig.Fire();
    EXPECT_TRUE(rig.recorder.Take().empty());
    // Nothing goes on by itself ...
    EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
    // ... until the PLC ran mode 1: the step after it is the wave recording pause.
    rig.Refresh(1);
    rig.Fire();
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"wave 4"}));
    EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
    rig.Refresh(2);
    EXPECT_TRUE(rig.controller->RemovePending());
}

TEST(AutoModeController, AnAmbiguousJumpStopsTheSequence) {
    AutoRig rig({1, 2, 1});
    rig.Insert();
    rig.controller->OnStepTimer();
    rig.recorder.Take();
    // Mode 2 started elsewhere and ended: found once, the sequence goes on with the second 1.
    rig.Refresh(2);
    rig.Fire();
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 1 Run1"}));
    // A refresh of mode 3 (not in the list) or of -1 changes nothing.
    rig.Refresh(3);
    rig.Refresh(-1);
    EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
    // Now the current step is the last: its end is the end of the sequence.
    rig.Refresh(1);
    EXPECT_TRUE(rig.controller->RemovePending());

    AutoRig jump({1, 2, 1});
    jump.Insert();
    // Mode 1 ended before the controller started any step: two candidates, no advance.
    jump.Refresh(1);
    EXPECT_FALSE(jump.controller->Steps()[0].ended);
    EXPECT_FALSE(jump.controller->Steps()[2].ended);
    EXPECT_EQ(jump.controller->NextStep(), 0u);
}

TEST(AutoModeController, TimestampFollowsItsModeAndCancelDoesNotAdvance) {
    AutoRig rig({1, 2});
    rig.controller->SetTimestampMode(2);
    rig.Insert();
    rig.Fire();
    rig.Refresh(1, 16);
    EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
    rig.Refresh(1);
    rig.Fire();
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 1 Run1", L"3 2 Run2", L"9 0"}));
}

TEST(AutoModeController, ImmediateNextStepFollowsTheMeasurementNotTheReport) {
    AutoRig rig({1, 2});
    auto& options = rig.controller->GetOptions();
    options.immediateNext = 1;
    options.pauseOn = 0;
    rig.Insert();
    rig.Fire();
    rig.Refresh(1);
    EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
    rig.dispatcher.ProcessCommand(mcMeasureFinished, 1, nullptr, nullptr);
    EXPECT_EQ(rig.Fire(), 10);
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 1 Run1", L"3 2 Run2"}));
}

TEST(AutoModeController, StaysPassiveWhenInactiveEmptyOrBlocked) {
    {
        AutoRig rig({});
        rig.Insert();
        EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
    }
    {
        AutoRig rig({1});
        rig.controller->GetOptions().startAfterInsert = 0;
        rig.Insert();
        EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
    }
    {
        AutoRig rig({1});
        rig.Insert();
        rig.controller->GetOptions().active = 0;
        rig.controller->OnStepTimer();
        EXPECT_TRUE(rig.recorder.Take().empty());
    }
    {
        AutoRig rig({1, 2});
        rig.controller->GetOptions().autoInsertOn = 1;
        CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackBlockSpsCommands, true, 0);
        rig.Insert();
        EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
        rig.Refresh(1);
        EXPECT_EQ(rig.controller->StepTimerArmed(), 0);
        rig.Remove();
        EXPECT_EQ(rig.controller->InsertTimerArmed(), 0);
    }
}

TEST(AutoModeController, PausesAndSpeedsThatAreNoNumbers) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        float pause;
        int running;
        float speed;
        int first;
        int later;  // 0: not armed
    } const cases[] = {
        {nan, 0, 1.0f, 250, 0},
        {-1.0f, 0, 1.0f, 250, 0},
        {inf, 0, 1.0f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {0.5f, 1, nan, 250, 50},
        {0.5f, 1, -inf, 250, 50},
    };
    for (Case const& c : cases) {
        AutoRig rig({1, 2});
        rig.controller->GetOptions().pause = c.pause;
        CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, c.running != 0, 0);
        CSeaBase::MessagesSea()->LookupSetFloat(wpWavPlaybackSpeed, c.speed, 0);
        rig.Insert();
        EXPECT_EQ(rig.Fire(), c.first) << c.pause << " " << c.speed;
        rig.Refresh(1);
        EXPECT_EQ(rig.controller->StepTimerArmed(), c.later) << c.pause << " " << c.speed;
    }
    // An automatic insert after a delay that is no number keeps its lower bound.
    AutoRig rig({1});
    auto& options = rig.controller->GetOptions();
    options.autoInsertOn = 1;
    options.autoInsertDelay = nan;
    rig.Insert();
    rig.Remove();
    EXPECT_EQ(rig.controller->InsertTimerArmed(), 1000);
}

TEST(AutoModeController, AutomaticInsertHasALowerBoundAndNotAfterAbort) {
    AutoRig rig({1});
    auto& options = rig.controller->GetOptions();
    options.autoInsertOn = 1;
    options.autoInsertDelay = 0.2f;
    rig.Insert();
    rig.Remove();
    EXPECT_EQ(rig.controller->InsertTimerArmed(), 1000);
    rig.Insert();
    EXPECT_EQ(rig.controller->InsertTimerArmed(), 0);
    rig.dispatcher.ProcessCommand(mcAbortTestRun, 0, nullptr, nullptr);
    EXPECT_EQ(rig.controller->InsertTimerArmed(), 0);
}

TEST(AutoModeController, OperatorConfirmsTheRemoval) {
    AutoRig rig({1});
    rig.controller->GetOptions().autoRemove = 1;
    rig.controller->GetOptions().confirmRemove = 1;
    rig.Insert();
    rig.Fire();
    rig.Refresh(1);
    rig.Fire();
    // The removal goes to the main window, not to the centre.
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 1 Run1"}));
    EXPECT_TRUE(rig.controller->RemovePending());
}

// Selector of entry 10 (mode 1): the value of (mode, 1001, 1, 5, 150) in [0, 80) goes on with
// entry 30 (mode 3), in [80, 200) ends; entry 20 (mode 2) always goes on with entry 40 (mode 4);
// entry 30 goes on with entry 20 below 10, else with the next entry, 40.
TEST(AutoModeController, DatabaseSequenceBranchesOnMeasuredValues) {
    struct Case {
        std::vector<std::pair<QClavis, float>> values;
        Calls modes;
    };
    Case const cases[] = {
        {{{QClavis(1, 1001, 1, 5, 150, -1), 50.0f}, {QClavis(3, 1002, 1, 5, 150, -1), 5.0f}},
         {L"3 1 Run1", L"3 3 Idle", L"3 2 Run2", L"3 4 Coast"}},
        {{{QClavis(1, 1001, 1, 5, 150, -1), 50.0f}, {QClavis(3, 1002, 1, 5, 150, -1), 10.0f}},
         {L"3 1 Run1", L"3 3 Idle", L"3 4 Coast"}},
        // The upper bound is outside the range; 200 matches nothing and takes the next entry.
        {{{QClavis(1, 1001, 1, 5, 150, -1), 80.0f}}, {L"3 1 Run1"}},
        {{{QClavis(1, 1001, 1, 5, 150, -1), 200.0f}}, {L"3 1 Run1", L"3 2 Run2", L"3 4 Coast"}},
        // No value: the sequence ends after the running step.
        {{}, {L"3 1 Run1"}},
    };
    for (Case const& c : cases) {
        CQEvValueStore store;
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &store);
        for (auto const& [key, value] : c.values)
            store.SingleValueMap()[key].Value = value;
        AutoRig rig({7, 7}, "AUTO-DB.lake");
        rig.controller->GetOptions().autoRemove = 1;
        rig.Insert(L"AUTO-DB");
        EXPECT_TRUE(rig.controller->FromDatabase());
        Calls modes;
        for (int guard = 0; guard < 10 && !rig.controller->RemovePending(); ++guard) {
            rig.Fire();
            Calls const issued = rig.recorder.Take();
            ASSERT_EQ(issued.size(), 1u);
            modes.push_back(issued.front());
            rig.Refresh(std::stoi(issued.front().substr(2)));
        }
        EXPECT_EQ(modes, c.modes);
        rig.Fire();
        EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 -1 $Nil", L"2 0"}));
        // The operator's list is back after the removal.
        rig.Remove();
        EXPECT_FALSE(rig.controller->FromDatabase());
        ASSERT_EQ(rig.controller->Steps().size(), 2u);
        EXPECT_EQ(rig.controller->Steps()[0].code, 7);
        CEvStoreServer<CQEvValueStore>::Object().Release(0);
    }
}

TEST(AutoModeController, SettingsRoundTripAndEditing) {
    {
        AutoRig rig({1, -1, 2, -2});
        rig.controller->SetTimestampMode(2);
        rig.controller->GetOptions().pause = 1.25f;
        EXPECT_FALSE(rig.controller->MoveStep(0, true));
        EXPECT_FALSE(rig.controller->MoveStep(3, false));
        EXPECT_TRUE(rig.controller->MoveStep(1, false));
        rig.controller->RemoveStep(3);
        rig.controller->Lookup(lookup::write);
        EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Auto-ModeListe", 0, -1), 3);
        rig.controller->InsertStep(CAutoModeController::kNone, 4);
        rig.controller->Lookup(lookup::read);
        std::vector<int> codes;
        for (auto const& step : rig.controller->Steps())
            codes.push_back(step.code);
        EXPECT_EQ(codes, (std::vector<int>{1, 2, -1}));
        EXPECT_EQ(rig.controller->TimestampMode(), 2);
        EXPECT_FLOAT_EQ(rig.controller->GetOptions().pause, 1.25f);
        EXPECT_EQ(rig.controller->StepText(-1, false), L"\u2015 Pause \u2015");
        EXPECT_EQ(rig.controller->StepText(-2, false), L"\u25aa Wave Rec Pause \u25aa");
        EXPECT_EQ(rig.controller->StepText(2, true), L"Run2 [2]");
        EXPECT_EQ(rig.controller->StepText(99, false), L"(Mode 99)");
        // The texts come from the library's table; given in English only, they read so in German too.
        platform::SetResourceLanguage(1031);
        EXPECT_EQ(rig.controller->StepText(99, false), L"(Mode 99)");
        EXPECT_EQ(rig.controller->StepText(2, true), L"Run2 [2]");
        platform::SetResourceLanguage(0);
    }
}

TEST(AutoModeController, TheStepTimerRunsOnTheMessageService) {
    AutoRig rig({1});
    rig.controller->GetOptions().pauseOn = 0;
    rig.Insert();
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return !rig.recorder.calls.empty(); }));
    EXPECT_EQ(rig.recorder.Take(), (Calls{L"3 1 Run1"}));
}

}  // namespace
