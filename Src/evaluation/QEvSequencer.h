#pragma once
// CQEvSequencer, the evaluation sequencer module: owns the value store, the result shop, its learn
// store and the limit, evaluation and instrument shops of a module tree, registers the value
// store, the result shop and the learn store as the defaults of their registries, and follows the
// test run through the command centre's events: at each evaluation step it calculates, generates
// limits, evaluates, enters errors and learns; at the end of a test it checks that the run was
// complete. Main thread only; nothing locks.

#include "evaluation/CommandCenterServer.h"
#include "evaluation/QEvEvalShop.h"
#include "evaluation/QEvInstrumentShop.h"
#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvLimitShop.h"
#include "evaluation/QEvSequencerHistory.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"
#include "evaluation/VerdanWindows.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include <map>
#include <memory>
#include <optional>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CQEvSequencer : public CSpecialModeClient, public CCommandCenterClient {
    DECLARE_DYNCREATE(CQEvSequencer)
public:
    // Instrument of the key of an error that concerns a whole mode.
    static constexpr int kCompletenessInstrument = 9500;

    CQEvSequencer();
    ~CQEvSequencer() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    // Shows the settings sheet.
    void OnPopupDialog() override;
    // A popup "Debug" at the top: "Off", "Results", "Events", the current verbosity chosen.
    int BuildContextMenu(CMenu* menu) override;
    // 1 to 3 set the verbosity to 0 to 2.
    void ProcessContextMenu(int command) override;
    long OnSpecialFileSave() override;
    long OnSpecialRevertToDefaults() override;
    long OnSpecialShutdown() override;
    void OnSequencerEvent(QEval::sequencer_events_t event, _variant_t payload) override;

    void ReadParams();
    void WriteParams();
    void ApplyParams();

    long OnAddErrorEntry(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    // "Project": the history files' back-up and restore.
    long OnProject(unsigned long flags, void const* data, wchar_t const* text, void const* extra);
    // The regular report refresh.
    void RefreshReport();

    int Evaluate(int mode, QEval::sequencer_events_t event);
    void EvaluateAndLearn(int mode, QEval::sequencer_events_t event);
    void PromoteTracks(int mode, QEval::sequencer_events_t event);
    void DeleteModeEntries(int mode, QEval::sequencer_events_t event);

    // Completeness checks.
    void ReadTerminalTables();
    int CheckRequestedMeasuringResults();
    bool CheckRequestedMeasuredModes(int mode, QEval::measure_state_t state);
    bool CheckRequestedModes();
    int CountMissingMeasurements();

    CQtParamInstance& ParamInstance() { return m_instance; }
    CQEvValueStore& ValueStore() { return m_values; }
    CResultShop& ResultShop() { return m_results; }
    CQEvLearnStore& LearnStore() { return m_learn; }
    // The history files and the moving-average machines.
    CQEvSequencerHistory& History() { return m_history; }
    CString const& Type() const { return m_history.Type(); }
    CString const& Platform() const { return m_history.Platform(); }
    int CurrentMode() const { return m_currentMode; }
    bool CandidatePresent() const { return m_candidatePresent; }
    int Verbosity() const { return m_verbosity; }
    // The settings sheet; null without the window library.
    verdan::SequencerSettings* Settings() const { return m_settings.get(); }

    // Settings of "-Params" (by index), "Terminal-ErrorCode" and "ResultCodeCompatibilityOptions".
    int m_clearHistoryOnInsert = 1;         // 0
    int m_serialChangeCheck = 0;            // 1
    int m_learnSpectrograms = 0;            // 3
    int m_finalScalarDepth = 0;             // 4
    int m_finalCurveDepth = 0;              // 5
    int m_trackScalarDepth = 0;             // 6
    int m_trackCurveDepth = 0;              // 7
    int m_historyAverageMode = 0;           // 8
    int m_movingAverageWidth = 1;           // 9
    int m_averageAtEndOfTest = 1;           // 10
    int m_maxErrors = 50;                   // 11
    int m_minErrorsPerMode = 1;             // 12
    int m_checkManualInserts = 0;           // 13
    int m_checkEveryAppliedMode = 0;        // 14
    int m_checkEmptyRuns = 0;               // 15
    int m_functionModesFirst = 1;           // 16
    int m_resultRequestEndsMode = 0;        // 17
    int m_repetitionClearsErrors = 1;       // 18
    int m_verbosity = 0;                    // 19
    int m_missingErrorCode = -1;            // Terminal-ErrorCode 0
    int m_modeWithoutValuesErrorCode = -1;  // 1
    int m_notMeasuredErrorCode = -1;        // 2
    int m_notEvalErrorCode = -1;            // 3
    int m_notEvalInterpretation = 0;        // ResultCodeCompatibilityOptions 0
    bool m_sysErrorIsBad = true;            // 1
    // Instrument id -> requested; base mode -> requested (non-zero).
    std::map<int, bool> m_requestedInstruments;
    std::map<int, int> m_requestedModes;

private:
    // The result shop as the sequencer drives it.
    CResultShop_SequencerInterface& Shop() { return m_results; }
    // The state of a mode in the result shop; none (reported) for a mode the shop does not know.
    QEval::measure_state_t* get_mode_state(int mode);
    void insert_candidate();
    void remove_candidate(bool evaluate);
    void SerialChangeCheck();
    void Verbose(wchar_t const* format, int mode);
    CString ModeName(int mode) const;
    QClavis CompletenessKey(int mode) const;
    void WriteTerminalTables() const;
    void OnEvent(QEval::sequencer_events_t event, _variant_t const& payload);
    void RefreshSettings();

    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CResultShop m_results;
    CQEvLearnStore m_learn;
    CQEvLimitShop m_limits;
    CQEvEvalShop m_evaluation;
    CQEvInstrumentShop m_instruments;
    CModule* m_learnFileDialog = nullptr;
    int m_currentMode = -1;
    bool m_candidatePresent = false;
    bool m_manualInsert = true;
    CString m_lastSerial;
    // Also holds the type and platform of the last inserted object.
    CQEvSequencerHistory m_history;
    bool m_registered = false;
    int m_refreshCallback = -1;
    unsigned long m_lastRefresh = 0;
    std::unique_ptr<verdan::SequencerSettings> m_settings;
};
