// The evaluation sequencer's settings, events and completeness checks in the tree of the scripted
// runs, driven event by event.

#include "ScriptedRunFixture.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace runtest;

const QClavis kSequencerModeKey(kRunMode, CQEvSequencer::kCompletenessInstrument, 0, 0, 0, 0);

void Event(QEval::sequencer_events_t event, int mode = 0) {
    CCommandCenterServer::Server().Message(event, _variant_t(mode));
}

void Insert(QEval::sequencer_events_t how = QEval::se_insert_automatic) {
    Event(how);
    Event(QEval::se_insert_candidate);
}

std::vector<int> CodesOf(CResultShop const& shop, QClavis const& key) {
    std::vector<int> codes;
    for (auto const& [entry, error] : shop.ErrorList())
        if (entry == key)
            codes.push_back(error.Code);
    std::sort(codes.begin(), codes.end());
    return codes;
}

bool Contains(std::wstring const& text, wchar_t const* part) { return text.find(part) != std::wstring::npos; }

// Every setting away from its default.
class SequencerSettings : public ScriptedRun {
protected:
    void Configure(CResourceSea& sea) override {
        sea.SetLine(L"Sequencer-Params", L"0 1 S42 1 3 4 5 6 2 7 0 20 2 1 1 1 0 1 0 2");
        sea.SetLine(L"Terminal-ErrorCode", L"5 6 7 8");
        sea.SetLine(L"ResultCodeCompatibilityOptions", L"2 0");
        sea.AddListLine(L"Terminal-Instruments", L"2001 0");
        sea.AddListLine(L"Terminal-Instruments", L"4242 0");
        sea.AddListLine(L"Terminal-Modes", L"3 1");
        sea.AddListLine(L"Terminal-Modes", L"77 1");
    }
};

TEST_F(SequencerSettings, SettingsAreReadAppliedAndWrittenBack) {
    McSetSerial(L"xxx");  // neutral: the serial-change check keeps the last serial
    CQEvSequencer& s = *m_sequencer;
    std::array<int, 19> const read = {
        s.m_clearHistoryOnInsert,  s.m_serialChangeCheck,      s.m_learnSpectrograms, s.m_finalScalarDepth,
        s.m_finalCurveDepth,       s.m_trackScalarDepth,       s.m_trackCurveDepth,   s.m_historyAverageMode,
        s.m_movingAverageWidth,    s.m_averageAtEndOfTest,     s.m_maxErrors,         s.m_minErrorsPerMode,
        s.m_checkManualInserts,    s.m_checkEveryAppliedMode,  s.m_checkEmptyRuns,    s.m_functionModesFirst,
        s.m_resultRequestEndsMode, s.m_repetitionClearsErrors, s.m_verbosity};
    EXPECT_EQ(read, (std::array<int, 19>{0, 1, 1, 3, 4, 5, 6, 2, 7, 0, 20, 2, 1, 1, 1, 0, 1, 0, 2}));
    EXPECT_EQ((std::array<int, 5>{s.m_missingErrorCode, s.m_modeWithoutValuesErrorCode, s.m_notMeasuredErrorCode,
                                  s.m_notEvalErrorCode, s.m_notEvalInterpretation}),
              (std::array<int, 5>{5, 6, 7, 8, 2}));
    EXPECT_FALSE(s.m_sysErrorIsBad);
    EXPECT_FALSE(Shop().FunctionModesFirst());
    EXPECT_FALSE(Shop().MeasurementRepetitionClearsErrors());
    EXPECT_TRUE(Shop().ResultRequestEndsMode());

    Insert();  // reads the requested instruments and modes
    EXPECT_FALSE(s.m_requestedInstruments.at(2001));
    EXPECT_TRUE(s.m_requestedInstruments.at(1001)) << "instruments the list leaves out are requested";
    EXPECT_EQ(s.m_requestedInstruments.count(4242), 0u) << "not an instrument of the type";
    EXPECT_EQ(s.m_requestedModes.at(3), 1);
    EXPECT_EQ(s.m_requestedModes.at(1), 0) << "modes the list leaves out are not requested";
    EXPECT_EQ(s.m_requestedModes.count(77), 0u);

    s.m_maxErrors = 33;
    s.m_sysErrorIsBad = true;
    s.WriteParams();
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    EXPECT_EQ(sea.LookupGetInt(L"Sequencer-Params", 11, -1), 33);
    EXPECT_EQ(sea.LookupGetString(L"Sequencer-Params", 2, CString()), CString(L"S42"));
    EXPECT_TRUE(sea.LookupGetBool(L"ResultCodeCompatibilityOptions", 1, false));
    CResourceList instruments(&sea, L"Terminal-Instruments");
    EXPECT_EQ(instruments.NrElements(), s.m_requestedInstruments.size());
    ASSERT_TRUE(instruments.GotoHead());
    EXPECT_EQ(instruments.GetCurrentLine()->GetInt(0), s.m_requestedInstruments.begin()->first) << "in key order";
    CResourceList modes(&sea, L"Terminal-Modes");
    EXPECT_EQ(modes.NrElements(), s.m_requestedModes.size());
}

TEST_F(SequencerSettings, RevertToDefaultsReportsEveryChangedSetting) {
    m_sequencer->m_checkEveryAppliedMode = 0;
    m_sequencer->m_checkEmptyRuns = 0;
    Insert();
    verdantest::OutputCapture output;
    m_sequencer->OnSpecialRevertToDefaults();
    std::vector<std::wstring> lines;
    for (auto const& report : output.reports())
        if (report.category == PrWin::CatInternal)
            lines.push_back(report.text);
    EXPECT_EQ(lines, (std::vector<std::wstring>{
                         L"Sequencer: 'Learning of spectrograms' true --> false\n",
                         L"Sequencer: 'Checking for completed test run on every selected mode' false --> true\n",
                         L"Sequencer: 'Checking for completeness even on empty test runs' false --> true\n",
                         L"Sequencer: 'Repeated measurements clear errors' false --> true\n",
                         L"Sequencer: 'verbosity' --> off\n",
                     }));
    EXPECT_EQ(m_sequencer->m_learnSpectrograms, 0);
    EXPECT_EQ(m_sequencer->m_checkEveryAppliedMode, 1);
    EXPECT_EQ(m_sequencer->Verbosity(), 0);
    for (auto const& [instrument, requested] : m_sequencer->m_requestedInstruments)
        EXPECT_TRUE(requested) << instrument;
    for (auto const& [mode, requested] : m_sequencer->m_requestedModes)
        EXPECT_EQ(requested, 1) << mode;
}

TEST_F(SequencerSettings, CompletenessChecksEnterModeErrors) {
    Insert(QEval::se_insert_manual);  // checked all the same: setting 13 is on
    Event(QEval::se_begin_mode, kRunMode);
    Event(QEval::se_end_mode, kRunMode);
    EXPECT_EQ(CodesOf(Shop(), kSequencerModeKey), (std::vector<int>{7})) << "applied, not measured";
    Event(QEval::se_end_of_test);
    EXPECT_EQ(CodesOf(Shop(), kSequencerModeKey), (std::vector<int>{6, 7})) << "requested, no values";
    EXPECT_FALSE(Shop().MeasuringComplete());
}

// A mode begun again starts without any entry of the attempt before, also where repeated
// measurements keep their errors (setting 18 off here).
TEST_F(SequencerSettings, BeginningAModeAgainDeletesAllItsEntries) {
    FailTheFirstMeasurement();
    Shop().AddErrorEntry(kSequencerModeKey, 7, 0.0f, 0.0f, 0.0f, 0.0f);  // no stored value behind it
    ASSERT_EQ(CodesOf(Shop(), kRunScalar), (std::vector<int>{12}));
    Event(QEval::se_begin_mode, kRunMode);
    EXPECT_FALSE(Shop().HasErrors(kRunMode));
    EXPECT_TRUE(m_sequencer->ValueStore().empty(kRunMode));
}

TEST_F(ScriptedRun, ManualInsertsAndModesNobodyBeganMakeNoModeErrors) {
    Insert(QEval::se_insert_manual);
    Event(QEval::se_begin_mode, kRunMode);
    Event(QEval::se_end_mode, kRunMode);
    Event(QEval::se_end_of_test);
    EXPECT_TRUE(CodesOf(Shop(), kSequencerModeKey).empty());

    Insert();
    Event(QEval::se_end_of_test);
    EXPECT_TRUE(Shop().ErrorList().empty());
    EXPECT_FALSE(Shop().MeasuringComplete()) << "no entry checked: -2";
}

TEST_F(ScriptedRun, RequestedListsAreWrittenOnlyFromMapsWithEntries) {
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    m_sequencer->WriteParams();
    EXPECT_FALSE(sea.IsListEntry(L"Terminal-Instruments")) << "nothing read yet";
    EXPECT_FALSE(sea.IsListEntry(L"Terminal-Modes"));
    Insert();
    m_sequencer->WriteParams();
    CResourceList instruments(&sea, L"Terminal-Instruments");
    EXPECT_EQ(instruments.NrElements(), m_instance.Instrument().size());
    CResourceList modes(&sea, L"Terminal-Modes");
    EXPECT_EQ(modes.NrElements(), m_sequencer->m_requestedModes.size());
    ASSERT_TRUE(modes.GotoHead());
    EXPECT_EQ(modes.GetCurrentLine()->GetInt(1), 0);
}

TEST_F(ScriptedRun, ContextMenuSetsTheVerbosity) {
    m_sequencer->ProcessContextMenu(2);
    EXPECT_EQ(m_sequencer->Verbosity(), 1);
    m_sequencer->ProcessContextMenu(3);
    EXPECT_EQ(m_sequencer->Verbosity(), 2);
    m_sequencer->ProcessContextMenu(7);
    EXPECT_EQ(m_sequencer->Verbosity(), 2);
    m_sequencer->ProcessContextMenu(1);
    EXPECT_EQ(m_sequencer->Verbosity(), 0);
}

TEST_F(ScriptedRun, EndOfMeasurementOfAnAppliedModeEvaluatesIt) {
    Insert();
    Event(QEval::se_begin_mode, kRunMode);
    EXPECT_EQ(Shop().GetModeState(kRunMode), QEval::measure_mode_begun);
    SendResults(RunObject::ScalarAboveBound, 0);
    Event(QEval::se_end_measurement, kRunMode);
    EXPECT_EQ(CodesOf(Shop(), kRunScalar), (std::vector<int>{12}));
    EXPECT_EQ(Shop().GetModeState(kRunMode), QEval::measure_done);
}

// The second attempt does not measure the quantity the first one failed: its error goes with the
// first attempt's values.
TEST_F(ScriptedRun, ARepeatedMeasurementDropsTheErrorsOfTheAttemptBefore) {
    FailTheFirstMeasurement();
    ASSERT_EQ(CodesOf(Shop(), kRunScalar), (std::vector<int>{12}));

    Event(QEval::se_begin_measurement, kRunMode);
    EXPECT_TRUE(Shop().ErrorList().empty());
    EXPECT_EQ(m_sequencer->ValueStore().find(kRunScalar), nullptr);
    CMeasuringResultScalar other = MakeScalar(kRunScalar2, 60.0f);
    CTrain train;
    train.couple(other);
    Send(train);
    Event(QEval::se_end_measurement, kRunMode);
    EXPECT_TRUE(Shop().ErrorList().empty());
    EXPECT_EQ(Shop().GetResultForMode(kRunMode, nullptr, nullptr, nullptr), QuarnDefs::result_good);
}

TEST_F(ScriptedRun, EndOfAModeWithoutStateStillEvaluates) {
    Insert();
    Event(QEval::se_begin_mode, kRunMode);
    SendResults(RunObject::ScalarAboveBound, 0);
    verdantest::OutputCapture output;
    Event(QEval::se_end_measurement, 77);
    EXPECT_TRUE(Shop().ErrorList().empty()) << "an end of measurement needs the state";
    Event(QEval::se_end_mode, 77);
    EXPECT_TRUE(Contains(output.text(), L"CQEvSequencer::get_mode_state(): unknown mode 77\n"));
    EXPECT_EQ(CodesOf(Shop(), kRunScalar), (std::vector<int>{12}));
}

TEST_F(ScriptedRun, AbortEvaluatesNothingButStillJudgesCompleteness) {
    Insert();
    Event(QEval::se_begin_mode, kRunMode);
    Event(QEval::se_begin_measurement, kRunMode);
    SendResults(RunObject::ScalarAboveBound, 0);
    Event(QEval::se_abort_test_run);
    EXPECT_TRUE(Shop().ErrorList().empty());
    EXPECT_TRUE(Shop().MeasuringComplete()) << "everything requested is there";
    EXPECT_FALSE(m_sequencer->CandidatePresent());
}

TEST_F(ScriptedRun, MilestonesEvaluateTheCurrentModeAndThenDismissItsValues) {
    Insert();
    Event(QEval::se_begin_mode, kRunMode);
    Event(QEval::se_begin_measurement, kRunMode);
    SendResults(RunObject::ScalarAboveBound, 0);
    Event(QEval::se_begin_milestone);
    EXPECT_EQ(CodesOf(Shop(), kRunScalar), (std::vector<int>{12}));
    EXPECT_TRUE(m_sequencer->CandidatePresent());
    Event(QEval::se_end_milestone);
    EXPECT_TRUE(m_sequencer->ValueStore().SingleValueMap().empty());
}

TEST_F(ScriptedRun, PlaybackWithoutLearningStillEvaluates) {
    auto learned = [this] {
        auto const& table = m_sequencer->LearnStore().LearnedSigCurveMap();
        auto const found = table.find(kRunSpectrum);
        return found == table.end() ? 0u : found->second.LearnCount;
    };
    Run(RunObject::Good);
    EXPECT_EQ(learned(), 1u);
    CSeaBase::MessagesSea()->SetLine(L"WavPlaybackNoLearning", L"1");
    Run(RunObject::Good);
    EXPECT_EQ(learned(), 0u);
    Run(RunObject::ScalarAboveBound);
    EXPECT_EQ(CodesOf(Shop(), kRunScalar), (std::vector<int>{12}));
}

TEST_F(ScriptedRun, ShiftLaneEndsEvaluateTheModeOfTheirTriple) {
    m_sequencer->ProcessContextMenu(3);
    Insert();
    Event(QEval::se_begin_mode, kRunMode);
    Event(QEval::se_begin_measurement, kRunMode);
    SendResults(RunObject::ScalarAboveBound, 0);
    verdantest::OutputCapture output;
    LONG triple[3] = {kRunMode, 1, 2};
    _variant_t payload;
    payload.vt = VT_BYREF | VT_I4;
    payload.plVal = triple;
    CCommandCenterServer::Server().Message(QEval::se_end_shiftlane, payload);
    payload.vt = VT_EMPTY;
    EXPECT_EQ(CodesOf(Shop(), kRunScalar), (std::vector<int>{12}));
    EXPECT_EQ(Shop().GetModeState(kRunMode), QEval::measure_done);
    EXPECT_TRUE(Contains(output.text(), L"CQEvSequencer::end_shiftlane in 'Run up' ('Gear 1'->'Gear 2')\n"));

    output.reset();
    Event(QEval::se_end_shiftlane, kRunMode);
    EXPECT_TRUE(Contains(output.text(), L"CQEvSequencer::OnSequencerEvent(): event 4 skipped"));
}

TEST_F(ScriptedRun, UnregisteredEventsAreReported) {
    for (int event : {0, 1, 18}) {
        verdantest::OutputCapture output;
        Event(static_cast<QEval::sequencer_events_t>(event));
        EXPECT_TRUE(Contains(output.text(), L"CQEvSequencer::unregistered event\n")) << event;
    }
}

// The serial-change check on.
class SequencerSerials : public ScriptedRun {
protected:
    void Configure(CResourceSea& sea) override { sea.SetLine(L"Sequencer-Params", L"1 1 xxx"); }
};

TEST_F(SequencerSerials, TheLearnFileDialogFollowsInsertsLearningEndsAndNewSerials) {
    auto* dialog = dynamic_cast<CRunLearnFileDlg*>(m_manager.FindModule(L"LearnFile"));
    ASSERT_NE(dialog, nullptr);
    McSetSerial(L"S1");
    Run(RunObject::Good);
    // Insert; learning at the end of the measurement, of the mode and of the test; end of test.
    EXPECT_EQ(dialog->commands, (std::vector<int>{1, 3, 3, 3, 2}));
    dialog->commands.clear();
    Run(RunObject::ScalarAboveBound);
    // The end of the measurement made the error; the steps after it made none and learn.
    EXPECT_EQ(dialog->commands, (std::vector<int>{1, 3, 3, 2})) << "the same serial";
    dialog->commands.clear();
    McSetSerial(L"S2");
    Run(RunObject::ScalarAboveBound);
    EXPECT_EQ(dialog->commands, (std::vector<int>{1, 4, 3, 3, 2})) << "a new serial starts new learning";
    dialog->commands.clear();
    McSetSerial(L"xxx");
    Run(RunObject::ScalarAboveBound);
    EXPECT_EQ(dialog->commands, (std::vector<int>{1, 3, 3, 2})) << "the neutral serial changes nothing";
}

// Counts the report refreshes the sequencer dispatches.
class RefreshCounter : public CCommandDispatcherClient {
public:
    long OnRefresh(unsigned long number, void const*, wchar_t const*, void const*) {
        numbers.push_back(number);
        return 0;
    }
    std::vector<unsigned long> numbers;
};

TEST_F(ScriptedRun, ReportRefreshFollowsChangesOfTheResultShop) {
    RefreshCounter counter;
    m_sequencer->CommandDispatcher()->AddClient(L"RefreshReport", &counter,
                                                AsCommandHandler(&RefreshCounter::OnRefresh), L"test", nullptr);
    Insert();
    Shop().AddErrorEntry(kRunScalar, 12, 1.0f, 2.0f, 0.0f, 0.0f);
    m_sequencer->RefreshReport();
    EXPECT_EQ(counter.numbers, (std::vector<unsigned long>{static_cast<unsigned long>(-1)}));
    m_sequencer->RefreshReport();
    EXPECT_EQ(counter.numbers.size(), 1u) << "nothing changed since";
    m_sequencer->CommandDispatcher()->RemoveClient(L"RefreshReport", &counter);
}

}  // namespace
