/*
 * Turns sequencer events into evaluation steps over the value, result and learn stores and into
 * the state of the measured modes. OnSequencerEvent guards OnEvent, which keeps the mode states
 * and, where a step ends, promotes tracks and calls EvaluateAndLearn; that runs Evaluate first and
 * then learns from what it found. Settings travel from the resource sea through ReadParams into
 * members and through ApplyParams into the stores, and WriteParams takes them back. Create
 * registers the stores and callbacks and has to run before PostCreate, which loads the settings;
 * the destructor undoes both.
 */
#include "evaluation/QEvSequencer.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/VerdanWindows.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

IMPLEMENT_DYNCREATE(CQEvSequencer, CSpecialModeClient)

namespace {

CModuleRegister g_sequencerRegister(RUNTIME_CLASS(CQEvSequencer), L"CQEvSequencer");

// Both keys carry no module name, unlike the "-Params" key, so sequencers with different names
// share these entries.
wchar_t const* const kSequencerErrorCodes = L"Terminal-ErrorCode";
wchar_t const* const kSequencerCompatibility = L"ResultCodeCompatibilityOptions";

CResourceSea* SequencerSea() { return CSeaBase::ApplicationSea(); }

}  // namespace

// m_limits keeps references to m_values and m_learn, so both must live as long as it does.
// m_lastSerial starts as the neutral serial, which SerialChangeCheck takes as no previous serial,
// until ReadParams loads the stored one.
CQEvSequencer::CQEvSequencer()
    : m_learn(m_values, -1), m_limits(m_values, m_learn), m_evaluation(m_instance, m_values, m_results, m_learn),
      m_instruments(m_values, m_learn), m_lastSerial(mcNeutralSerialIdent), m_history(m_values, this, CString()) {}

CQEvSequencer::~CQEvSequencer() {
    // The settings object was made over *this in PostCreate, so it goes while the sequencer is
    // still whole.
    m_settings.reset();
    // The callback captures this, so a later call would reach a destroyed object. After
    // OnSpecialShutdown the id is -1 and is not unregistered a second time.
    if (m_refreshCallback >= 0)
        CCentralMessageService::UnRegisterRegularCallback(static_cast<unsigned>(m_refreshCallback));
    // The machines' registrations go before the sequencer's own.
    m_history.Machines().clear();
    // The flag is set only by Create; a sequencer that was never created has nothing to release.
    if (m_registered) {
        CEvStoreServer<CQEvValueStore>::Object().Release(this);
        CEvStoreServer<CResultShop>::Object().Release(this);
        CEvStoreServer<CQEvLearnStore>::Object().Release(this);
    }
}

void CQEvSequencer::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    m_history.SetModuleName(Name());
    // The servers get the addresses of members, so these registrations must not outlive the
    // object; the destructor releases them by the same this pointer.
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(this, &m_values);
    CEvStoreServer<CResultShop>::Object().RegisterDefault(this, &m_results);
    CEvStoreServer<CQEvLearnStore>::Object().RegisterDefault(this, &m_learn);
    m_registered = true;
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcProject, this, AsCommandHandler(&CQEvSequencer::OnProject), UserIfName(), nullptr);
        dispatcher->AddClient(mcAddErrorEntry, this, AsCommandHandler(&CQEvSequencer::OnAddErrorEntry), UserIfName(),
                              nullptr);
    }
    // The id is kept as a signed int so that -1 can stand for no callback; both places that
    // unregister cast it back.
    m_refreshCallback =
        static_cast<int>(CCentralMessageService::RegisterRegularCallback([this] { RefreshReport(); }, 100, true));
}

// The order matters: ReadParams fills the members, ApplyParams hands them to the stores,
// CreateMachineStores needs the loaded spectrogram flag, and the pages are loaded last so that
// they start from the final values.
void CQEvSequencer::PostCreate() {
    CSpecialModeClient::PostCreate();
    CModule* top = TopModule() != nullptr ? TopModule() : this;
    // The search starts at the top module, or here when there is none. The result may be null, so
    // each use of the dialog tests it first.
    m_learnFileDialog = top->FindModuleByClassName(L"CQLearnFileDlg");
    if (verdan::VerdanWindows* windows = verdan::GetVerdanWindows())
        m_settings = windows->MakeSequencerSettings(*this);
    ReadParams();
    ApplyParams();
    m_history.CreateMachineStores(m_learnSpectrograms != 0);
    if (m_settings)
        m_settings->LoadPages();
}

void CQEvSequencer::OnPopupDialog() {
    if (m_settings)
        m_settings->Display();
    else
        verdan::VerdanWindowsOrReport(L"CQEvSequencer settings");
}

void CQEvSequencer::RefreshSettings() {
    if (m_settings)
        m_settings->RefreshStates();
}

// Menu entries base + 1 to base + 3 stand for verbosity 0 to 2, and the current one is marked:
// verbosity 2 marks base + 3, "Events". Returns 0 when nothing was inserted.
int CQEvSequencer::BuildContextMenu(CMenu* menu) {
    verdan::VerdanWindows* windows = verdan::VerdanWindowsOrReport(L"CQEvSequencer menu");
    if (windows == nullptr || menu == nullptr)
        return 0;
    unsigned int const base = windows->MenuBase(menu);
    windows->InsertRadioPopup(menu, 0, L"Debug", {{base + 1, L"Off"}, {base + 2, L"Results"}, {base + 3, L"Events"}},
                              base + 1 + static_cast<unsigned int>(m_verbosity));
    return 1;
}

// Takes the command relative to the menu base and reverses the offset of BuildContextMenu: command
// 3 gives verbosity 2. Numbers outside 1 to 3 change nothing.
void CQEvSequencer::ProcessContextMenu(int command) {
    if (command >= 1 && command <= 3)
        m_verbosity = command - 1;
}

long CQEvSequencer::OnSpecialFileSave() {
    WriteParams();
    return CSpecialModeClient::OnSpecialFileSave();
}

// The callback stops first, so no report refresh falls into the shutdown. Parameters and history
// are saved before the base class shuts down.
long CQEvSequencer::OnSpecialShutdown() {
    if (m_refreshCallback >= 0) {
        CCentralMessageService::UnRegisterRegularCallback(static_cast<unsigned>(m_refreshCallback));
        m_refreshCallback = -1;
    }
    WriteParams();
    m_history.SaveHistory();
    return CSpecialModeClient::OnSpecialShutdown();
}

// Touches only five settings and the two request maps; depths, error counts and error codes keep
// their values.
long CQEvSequencer::OnSpecialRevertToDefaults() {
    CString const prefix = UserIfName() + L": ";
    // The caller decides whether a setting deviates, because flags count as true for any non-zero
    // value: a flag of 2 whose default is true is neither reported nor rewritten to 1.
    auto revert = [&prefix](int& setting, bool changed, int value, wchar_t const* line) {
        if (!changed)
            return;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s%s", prefix.GetString(), line);
        setting = value;
    };
    revert(m_learnSpectrograms, m_learnSpectrograms != 0, 0, L"'Learning of spectrograms' true --> false\n");
    revert(m_checkEveryAppliedMode, m_checkEveryAppliedMode == 0, 1,
           L"'Checking for completed test run on every selected mode' false --> true\n");
    revert(m_checkEmptyRuns, m_checkEmptyRuns == 0, 1,
           L"'Checking for completeness even on empty test runs' false --> true\n");
    revert(m_repetitionClearsErrors, m_repetitionClearsErrors == 0, 1,
           L"'Repeated measurements clear errors' false --> true\n");
    revert(m_verbosity, m_verbosity != 0, 0, L"'verbosity' --> off\n");
    for (auto& [instrument, requested] : m_requestedInstruments)
        requested = true;
    for (auto& [mode, requested] : m_requestedModes)
        requested = 1;
    if (m_settings)
        m_settings->LoadPages();
    return CSpecialModeClient::OnSpecialRevertToDefaults();
}

// Without a resource sea the members keep what they have, and m_history reads nothing either.
void CQEvSequencer::ReadParams() {
    CResourceSea* sea = SequencerSea();
    if (sea == nullptr)
        return;
    CString const key = Name() + L"-Params";
    // The position in this array is the entry's index in the sea, so the order is a storage
    // format: a new setting goes at the end, here and in WriteParams. Index 2 is null because that
    // entry holds the last serial, a string read separately below.
    int* const settings[] = {&m_clearHistoryOnInsert,   &m_serialChangeCheck,  nullptr,
                             &m_learnSpectrograms,      &m_finalScalarDepth,   &m_finalCurveDepth,
                             &m_trackScalarDepth,       &m_trackCurveDepth,    &m_historyAverageMode,
                             &m_movingAverageWidth,     &m_averageAtEndOfTest, &m_maxErrors,
                             &m_minErrorsPerMode,       &m_checkManualInserts, &m_checkEveryAppliedMode,
                             &m_checkEmptyRuns,         &m_functionModesFirst, &m_resultRequestEndsMode,
                             &m_repetitionClearsErrors, &m_verbosity};
    // Runs parallel to the array above and must keep the same length. Index 11, for example, pairs
    // m_maxErrors with 50, and index 9 pairs m_movingAverageWidth with 1; the value at index 2 is
    // never used.
    int const defaults[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 50, 1, 0, 0, 0, 1, 0, 1, 0};
    for (unsigned i = 0; i < std::size(settings); ++i)
        if (settings[i] != nullptr)
            *settings[i] = sea->LookupGetInt(key, i, defaults[i]);
    m_lastSerial = sea->LookupGetString(key, 2, CString());
    m_missingErrorCode = sea->LookupGetInt(kSequencerErrorCodes, 0, -1);
    m_modeWithoutValuesErrorCode = sea->LookupGetInt(kSequencerErrorCodes, 1, -1);
    m_notMeasuredErrorCode = sea->LookupGetInt(kSequencerErrorCodes, 2, -1);
    m_notEvalErrorCode = sea->LookupGetInt(kSequencerErrorCodes, 3, -1);
    m_notEvalInterpretation = sea->LookupGetInt(kSequencerCompatibility, 0, 0);
    m_sysErrorIsBad = sea->LookupGetBool(kSequencerCompatibility, 1, true);
    m_history.ReadParams();
}

void CQEvSequencer::WriteParams() {
    CResourceSea* sea = SequencerSea();
    if (sea == nullptr)
        return;
    CString const key = Name() + L"-Params";
    // Same order as in ReadParams. The 0 at index 2 only holds the place of the serial and is not
    // written.
    int const values[] = {m_clearHistoryOnInsert,   m_serialChangeCheck,  0,
                          m_learnSpectrograms,      m_finalScalarDepth,   m_finalCurveDepth,
                          m_trackScalarDepth,       m_trackCurveDepth,    m_historyAverageMode,
                          m_movingAverageWidth,     m_averageAtEndOfTest, m_maxErrors,
                          m_minErrorsPerMode,       m_checkManualInserts, m_checkEveryAppliedMode,
                          m_checkEmptyRuns,         m_functionModesFirst, m_resultRequestEndsMode,
                          m_repetitionClearsErrors, m_verbosity};
    for (unsigned i = 0; i < std::size(values); ++i) {
        // The setters take the value before the index, while the getters take the index before the
        // default. For the integer entries both are numbers, so a swap would compile unnoticed.
        if (i == 2)
            sea->LookupSetString(key, m_lastSerial, i);
        else
            sea->LookupSetInt(key, values[i], i);
    }
    sea->LookupSetInt(kSequencerErrorCodes, m_missingErrorCode, 0);
    sea->LookupSetInt(kSequencerErrorCodes, m_modeWithoutValuesErrorCode, 1);
    sea->LookupSetInt(kSequencerErrorCodes, m_notMeasuredErrorCode, 2);
    sea->LookupSetInt(kSequencerErrorCodes, m_notEvalErrorCode, 3);
    sea->LookupSetInt(kSequencerCompatibility, m_notEvalInterpretation, 0);
    sea->LookupSetBool(kSequencerCompatibility, m_sysErrorIsBad, 1);
    // The terminal tables are written here but read back in insert_candidate, not in ReadParams.
    WriteTerminalTables();
    m_history.WriteParams();
}

// Hands on only the settings that other objects hold. Verbosity, averaging mode, serial check and
// the insert options are read from the members when they are needed. Depths, width and error
// counts must not be negative: the cast would turn -1 into 4294967295.
void CQEvSequencer::ApplyParams() {
    m_values.SetFinalScalarHistoryDepth(static_cast<unsigned>(m_finalScalarDepth));
    m_values.SetFinalCurveHistoryDepth(static_cast<unsigned>(m_finalCurveDepth));
    m_values.SetTrackScalarHistoryDepth(static_cast<unsigned>(m_trackScalarDepth));
    m_values.SetTrackCurveHistoryDepth(static_cast<unsigned>(m_trackCurveDepth));
    m_values.SetMAHistoryDepth(static_cast<unsigned>(m_movingAverageWidth));
    // The history gets the same four depths as the value store, so a change has to reach both.
    m_history.SetHistoryDepths({static_cast<unsigned>(m_finalScalarDepth), static_cast<unsigned>(m_finalCurveDepth),
                                static_cast<unsigned>(m_trackScalarDepth), static_cast<unsigned>(m_trackCurveDepth)});
    Shop().SetErrorCount(static_cast<unsigned>(m_maxErrors), static_cast<unsigned>(m_minErrorsPerMode));
    Shop().FunctionModesFirst(m_functionModesFirst != 0);
    Shop().MeasurementRepetitionClearsErrors(m_repetitionClearsErrors != 0);
    Shop().SetNotEvalInterpretation(static_cast<QEval::not_eval_interpretation_t>(m_notEvalInterpretation));
    Shop().SetNotEvalErrorCode(m_notEvalErrorCode);
    Shop().SetSysErrorInterpretation(m_sysErrorIsBad);
    Shop().SetResultRequestEndsMode(m_resultRequestEndsMode != 0);
    m_learn.LearnSpectrograms(m_learnSpectrograms != 0);
    RefreshSettings();
}

// The data must point to a QVErrorEntry; the cast cannot check it. A null pointer adds nothing and
// still returns 1.
long CQEvSequencer::OnAddErrorEntry(unsigned long, void const* data, wchar_t const*, void const*) {
    if (data == nullptr)
        return 1;
    auto const& entry = *static_cast<QVErrorEntry const*>(data);
    m_results.AddErrorEntry(entry.Key, entry.ErrorCode, entry.Values[0], entry.Values[1], entry.Values[2],
                            entry.Values[3]);
    return 1;
}

long CQEvSequencer::OnProject(unsigned long flags, void const* data, wchar_t const* text, void const* extra) {
    return m_history.OnProject(flags, data, text, extra);
}

// Sends the refresh command only when an error is newer than the previous call. With the last call
// at 5000 and an error at 5040, the call at 5100 sends it and stores 5100; the next call finds
// 5040 older and stays quiet. However many errors arrive between two calls, one command goes out.
void CQEvSequencer::RefreshReport() {
    if (m_results.GetLastErrorTime() > m_lastRefresh)
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcRefreshReport, static_cast<unsigned long>(-1), nullptr, nullptr);
    m_lastRefresh = ::GetTickCount();
}

// ---- Evaluation steps ----

int CQEvSequencer::Evaluate(int mode, QEval::sequencer_events_t event) {
    // Mode -1 means no current mode, as remove_candidate leaves it; there is nothing to evaluate.
    if (mode == -1)
        return 0;
    // The limits must exist before m_evaluation judges the values, and the new values must be in
    // the history store before it is averaged.
    m_instruments.Calculate();
    m_limits.GenerateLimits();
    m_values.CopyToHistoryStore();
    auto const averageMode = static_cast<QEvValueStore::history_average_mode_t>(m_historyAverageMode);
    // With the option off, the history is averaged at every evaluation, with false as first
    // argument. With it on, this happens only for se_end_of_test, with true. A milestone counts as
    // well, since its handler passes se_end_of_test.
    if (m_averageAtEndOfTest == 0)
        m_values.AverageHistory(false, averageMode);
    else if (event == QEval::se_end_of_test)
        m_values.AverageHistory(true, averageMode);
    int count = m_evaluation.Evaluate();
    // Requested results are checked only here, so in the middle of a run a result that is still to
    // come does not raise the count.
    if (event == QEval::se_begin_milestone || event == QEval::se_end_of_test)
        count += CheckRequestedMeasuringResults();
    // Comes last: the limits are generated for values that still wait for validation.
    m_values.validated();
    return count;
}

void CQEvSequencer::EvaluateAndLearn(int mode, QEval::sequencer_events_t event) {
    if (mode == -1)
        return;
    int const errors = Evaluate(mode, event);
    CResourceSea* messages = CSeaBase::MessagesSea();
    // Without a messages sea the entry counts as false, so learning goes on.
    bool const noLearning = messages != nullptr && messages->LookupGetBool(wpWavPlaybackNoLearning, 0, false);
    if (!noLearning) {
        // The machines learn whatever the evaluation found; only the learn store below depends on
        // the result.
        m_history.LearnMachines(mode, event);
        // A non-zero count does not rule out learning: the mode's overall result may still be
        // good.
        if (errors == 0 || m_results.GetResultForMode(mode, nullptr, nullptr, nullptr) == QuarnDefs::result_good) {
            m_learn.Learn(mode, event);
            if (m_learnFileDialog != nullptr)
                m_learnFileDialog->OnUserIfCommand(3);
        }
    }
    // Runs even when learning is switched off, and after it when it is on.
    m_values.evaluated(event);
}

// Has to run before EvaluateAndLearn for the same event, so that the evaluation meets the promoted
// tracks. Only tracks whose evaluation matches the event are promoted; the others wait for theirs.
void CQEvSequencer::PromoteTracks(int mode, QEval::sequencer_events_t event) {
    auto promote = [mode, event](auto& store) {
        // The range is fixed before the loop, so Promote must leave the store's iterators valid.
        auto const [first, last] = store.QuinterKeyRange(mode);
        for (auto it = first; it != last; ++it)
            if (store.evaluation_matches(it->second, event))
                store.Promote(it->first, 1);
    };
    promote(m_values.TrackScalarStore());
    promote(m_values.TrackCurveStore());
}

// The shop first: it finds the errors to delete by the stored values they belong to.
void CQEvSequencer::DeleteModeEntries(int mode, QEval::sequencer_events_t event) {
    m_results.DeleteErrorEntries(mode, event);
    m_values.DeleteEntriesFromMode(mode, event);
}

// Looks the state up by base mode, so virtual modes of one base mode share a state. The pointer
// leads into the shop's map and must not be kept across an evaluation. An unknown mode is reported
// and gives null, which callers have to test.
QEval::measure_state_t* CQEvSequencer::get_mode_state(int mode) {
    auto& states = Shop().ModeStateMap();
    auto const found = states.find(CQtParamInstance::VirtMode2BaseMode(mode));
    if (found != states.end())
        return &found->second;
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"CQEvSequencer::get_mode_state(): unknown mode %d\n",
                  mode);
    return nullptr;
}

CString CQEvSequencer::ModeName(int mode) const {
    wchar_t const* name = m_instance.ModeName(mode);
    return name != nullptr ? CString(name) : CString();
}

// The format must contain exactly one %s, for the mode name.
void CQEvSequencer::Verbose(wchar_t const* format, int mode) {
    if (m_verbosity >= 2)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, format, ModeName(mode).GetString());
}

// ---- Events ----

void CQEvSequencer::OnSequencerEvent(QEval::sequencer_events_t event, _variant_t payload) {
    // A payload that does not convert is the sender's fault: the event is reported and skipped,
    // so the sender's sequence of events goes on for the other clients and the next events.
    try {
        // The casts of the payload to int throw _com_error. They stand first in their cases, so an
        // event with a bad payload leaves stores and states as they were.
        OnEvent(event, payload);
    } catch (_com_error const& error) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                      L"CQEvSequencer::OnSequencerEvent(): event %d skipped, its payload does not convert: %s\n",
                      static_cast<int>(event), error.ErrorMessage());
    }
}

// Mode and measurement events bring their mode in the payload; milestones, test end and
// unregistered events use m_currentMode.
void CQEvSequencer::OnEvent(QEval::sequencer_events_t event, _variant_t const& payload) {
    switch (event) {
    case QEval::se_result_request: break;
    case QEval::se_end_ratiotest: {
        int const mode = static_cast<int>(payload);
        PromoteTracks(mode, event);
        EvaluateAndLearn(mode, event);
        Verbose(L"CQEvSequencer::end_ratiotest '%s'\n", mode);
        break;
    }
    case QEval::se_end_shiftlane: {
        // The payload points to at least three longs: the mode to evaluate, the physical mode left
        // and the one entered. The type check cannot see the length, so the sender must guarantee
        // it. A wrong type is thrown on purpose and ends in the handler of OnSequencerEvent.
        if (payload.vt != (VT_BYREF | VT_I4) || payload.plVal == nullptr)
            _com_issue_error(DISP_E_TYPEMISMATCH);
        int const mode = static_cast<int>(payload.plVal[0]);
        EvaluateAndLearn(mode, event);
        if (QEval::measure_state_t* state = get_mode_state(mode))
            *state = QEval::measure_done;
        if (m_verbosity >= 2) {
            wchar_t const* left = m_instance.PhysModeName(static_cast<int>(payload.plVal[1]));
            wchar_t const* entered = m_instance.PhysModeName(static_cast<int>(payload.plVal[2]));
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CQEvSequencer::end_shiftlane in '%s' ('%s'->'%s')\n",
                          ModeName(mode).GetString(), left != nullptr ? left : L"", entered != nullptr ? entered : L"");
        }
        break;
    }
    case QEval::se_begin_measurement: {
        int const mode = static_cast<int>(payload);
        if (QEval::measure_state_t* state = get_mode_state(mode))
            *state = QEval::measure_running;
        // Clears only entries of the measurement context, so a repeated measurement starts fresh
        // while the mode's other entries stay.
        DeleteModeEntries(mode, QEval::se_end_measurement);
        Verbose(L"CQEvSequencer::begin_measurement '%s'\n", mode);
        break;
    }
    case QEval::se_end_measurement: {
        int const mode = static_cast<int>(payload);
        // A cancelled measurement is neither evaluated nor learned, and its state stays cancelled
        // so that se_end_mode can remove its entries. An unknown mode is skipped as well.
        if (QEval::measure_state_t* state = get_mode_state(mode); state && *state != QEval::measure_cancelled) {
            PromoteTracks(mode, event);
            EvaluateAndLearn(mode, event);
            // The evaluation may have rebuilt the map: look the state up again.
            if (QEval::measure_state_t* done = get_mode_state(mode))
                *done = QEval::measure_done;
            Verbose(L"CQEvSequencer::end_measurement '%s'\n", mode);
        }
        break;
    }
    case QEval::se_cancel_measurement: {
        int const mode = static_cast<int>(payload);
        // Only a running measurement can be cancelled; a cancel that arrives after the end leaves
        // measure_done in place.
        if (QEval::measure_state_t* state = get_mode_state(mode); state && *state == QEval::measure_running)
            *state = QEval::measure_cancelled;
        Verbose(L"CQEvSequencer::cancel_measurement '%s'\n", mode);
        break;
    }
    case QEval::se_begin_mode: {
        int const mode = static_cast<int>(payload);
        // Remembered for the later events that carry no mode.
        m_currentMode = mode;
        // No event: every entry of the mode, whatever its context.
        DeleteModeEntries(mode, QEval::seNone);
        if (QEval::measure_state_t* state = get_mode_state(mode))
            *state = QEval::measure_mode_begun;
        Verbose(L"CQEvSequencer::begin_mode '%s'\n", mode);
        break;
    }
    case QEval::se_end_mode: {
        int const mode = static_cast<int>(payload);
        // Only the checks need the state; the mode is evaluated in any case.
        if (QEval::measure_state_t* state = get_mode_state(mode)) {
            // A copy, so that the check and the comparison after it use the same state whatever
            // happens to the map between them.
            QEval::measure_state_t const current = *state;
            CheckRequestedMeasuredModes(mode, current);
            // The values of a cancelled measurement go before the evaluation below, which would
            // otherwise judge them and could learn from them.
            if (current == QEval::measure_cancelled)
                DeleteModeEntries(mode, QEval::se_end_measurement);
        }
        PromoteTracks(mode, event);
        EvaluateAndLearn(mode, event);
        Verbose(L"CQEvSequencer::end_mode '%s'\n", mode);
        break;
    }
    case QEval::se_reset:
        Shop().Purge();
        Shop().SetIgnoreNotEval(false);
        break;
    case QEval::se_insert_manual:
        m_manualInsert = true;
        // With m_checkManualInserts at 0 a manual insert ignores what was not evaluated; an
        // automatic insert or a reset turns this off again.
        Shop().SetIgnoreNotEval(m_checkManualInserts == 0);
        break;
    case QEval::se_insert_automatic:
        m_manualInsert = false;
        Shop().SetIgnoreNotEval(false);
        break;
    case QEval::se_insert_candidate: insert_candidate(); break;
    case QEval::se_end_of_test: remove_candidate(true); break;
    case QEval::se_abort_test_run: remove_candidate(false); break;
    case QEval::se_begin_milestone:
        // A milestone is evaluated as the end of a test, so tracks and averages due at the test
        // end are handled here too.
        PromoteTracks(m_currentMode, QEval::se_end_of_test);
        EvaluateAndLearn(m_currentMode, QEval::se_end_of_test);
        if (m_learnFileDialog != nullptr) {
            SerialChangeCheck();
            m_learnFileDialog->OnUserIfCommand(2);
        }
        if (m_verbosity >= 2)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CQEvSequencer::begin_milestone\n");
        break;
    // Drops values and errors but, unlike remove_candidate, keeps the current mode and the
    // candidate, so the run can continue.
    case QEval::se_end_milestone:
        m_values.DismissValues();
        Shop().KickOutErrors();
        if (m_verbosity >= 2)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CQEvSequencer::end_milestone\n");
        break;
    default:
        // Evaluates without learning and without the closing call to evaluated().
        Evaluate(m_currentMode, QEval::se_none);
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CQEvSequencer::unregistered event\n");
        break;
    }
}

void CQEvSequencer::insert_candidate() {
    ReadTerminalTables();
    CString const type = m_instance.BaseType();
    CString const platform = McOverridenPlatformName();
    // The history belongs to one pair of platform and type; a change of either one switches it.
    bool const changed = type != m_history.Type() || platform != m_history.Platform();
    if (changed) {
        // Must precede SetCandidate: until then the history still carries the old platform and
        // type.
        m_history.SaveHistory();
        m_values.OnInsertCandidate();
        m_history.SetCandidate(platform, type);
    }
    m_values.DismissValues();
    Shop().OnInsertCandidate();
    // Must come before LoadHistory, or the history just loaded would be thrown away. With the
    // option on, a changed type starts from its saved history and an unchanged type from an empty
    // one; with it off, an unchanged type keeps its history.
    if (m_clearHistoryOnInsert != 0)
        m_values.DismissHistory();
    if (changed)
        m_history.LoadHistory();
    m_evaluation.OnInsertCandidate();
    m_learn.PurgeStore();
    m_instruments.OnInsertCandidate();
    if (m_learnFileDialog != nullptr) {
        // The dialog is told only after the learn store has been purged, so whatever it does
        // starts from the emptied store.
        m_learnFileDialog->OnUserIfCommand(1);
        SerialChangeCheck();
    }
    m_candidatePresent = true;
    RefreshSettings();
    if (m_verbosity >= 2)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CQEvSequencer::insert_candidate %s\n", type.GetString());
}

// An aborted run passes false: the last evaluation and the learning are skipped, but the
// completeness checks below still run.
void CQEvSequencer::remove_candidate(bool evaluate) {
    if (evaluate) {
        // Needs m_currentMode, which is reset only further down. When no mode has begun it is -1
        // and EvaluateAndLearn returns at once.
        PromoteTracks(m_currentMode, QEval::se_end_of_test);
        EvaluateAndLearn(m_currentMode, QEval::se_end_of_test);
        if (m_learnFileDialog != nullptr) {
            SerialChangeCheck();
            m_learnFileDialog->OnUserIfCommand(2);
        }
    }
    m_candidatePresent = false;
    RefreshSettings();
    // Runs before m_currentMode is reset, so the check can still see the last mode.
    CheckRequestedModes();
    m_currentMode = -1;
    int const missing = CountMissingMeasurements();
    if (missing > 0) {
        if (m_verbosity == 0)
            PrWin::Output(PrWin::CatTestResults, PrWin::StyleLine,
                          L"%s (remove candidate): Not all requested measurements are done\n",
                          UserIfName().GetString());
        else
            PrWin::Output(PrWin::CatTestResults, PrWin::StyleLine,
                          L"%s (remove candidate): %d measurements missing (see output window 'parameter data base')\n",
                          UserIfName().GetString(), missing);
    }
    // The shop learns whether the run was complete before its errors are kicked out.
    Shop().MeasuringComplete(missing == 0);
    Shop().KickOutErrors();
    if (m_verbosity >= 1)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                      L"CQEvSequencer::remove_candidate: %d measurements missing\n", missing);
    if (m_verbosity >= 2)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CQEvSequencer::remove_candidate\n");
}

// Sends command 4 to the dialog when the serial differs from the last known one: after A, a call
// with B sends it and stores B, and further calls with B do nothing. Needs both the option and the
// dialog; otherwise m_lastSerial is not updated either.
void CQEvSequencer::SerialChangeCheck() {
    if (m_serialChangeCheck == 0 || m_learnFileDialog == nullptr)
        return;
    CString const serial = McGetSerial();
    // A neutral serial is passed over without being stored, so the sequence A, neutral, B still
    // counts as a change from A to B.
    if (serial == mcNeutralSerialIdent)
        return;
    if (m_lastSerial != mcNeutralSerialIdent && m_lastSerial != serial)
        m_learnFileDialog->OnUserIfCommand(4);
    // WriteParams saves this value, so a change is also noticed across a restart.
    m_lastSerial = serial;
}
