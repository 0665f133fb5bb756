#pragma once
// CResultShop: the error entries of the test object under test and the measuring state of each
// test step, and the verdicts drawn from them: severity, result, colour and text per test step,
// location and test object, sorted error lists and the error codes for the PLC.
//
// The evaluation sequencer owns one shop, drives it through CResultShop_SequencerInterface and
// registers it as the default of CEvStoreServer<CResultShop>. A mode or location of -1 stands
// for the whole test object. Main thread only; nothing locks; nothing throws.

#include "evaluation/QEvalHelpers.h"
#include "evaluation/QEvalTableDef.h"
#include "evaluation/ResultShopDefs.h"

#include "Dunmere/QParamTable.h"
#include "Dunmere/QtKeys.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtRecords.h"

#include "platform/core/CString.h"

#include <array>
#include <map>
#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

// What the evaluation sequencer sets and drives; the shop implements it privately.
class VERDAN_EXPORT CResultShop_SequencerInterface {
public:
    // Maximum 0 (unlimited) when maxEntries is 0 or below minPerMode; minimum 1 for 0.
    virtual void SetErrorCount(unsigned maxEntries, unsigned minPerMode) = 0;
    virtual void SetIgnoreNotEval(bool ignore) = 0;
    virtual void SetNotEvalInterpretation(QEval::not_eval_interpretation_t interpretation) = 0;
    virtual void SetNotEvalErrorCode(int code) = 0;
    virtual void SetSysErrorInterpretation(bool asBad) = 0;
    virtual void SetResultRequestEndsMode(bool ends) = 0;
    virtual void FunctionModesFirst(bool first) = 0;
    virtual void MeasurementRepetitionClearsErrors(bool clears) = 0;
    virtual void MeasuringComplete(bool complete) = 0;
    // Cuts the list towards its maximum; the number of entries removed.
    virtual unsigned KickOutErrors() = 0;
    virtual void Purge() = 0;
    virtual void OnInsertCandidate() = 0;
    virtual std::map<int, QEval::measure_state_t>& ModeStateMap() = 0;

protected:
    ~CResultShop_SequencerInterface() = default;
};

class VERDAN_EXPORT CResultShop : public CResultShop_SequencerInterface {
public:
    static constexpr unsigned BrisgocontrolFcListSize = 50;

    using ErrorListMap = std::multimap<QClavis, QEvStoreError>;
    using ErrorListTable = CQParamTypedTable<ErrorListMap>;
    using const_iterator = ErrorListMap::const_iterator;
    using ModeStates = std::map<int, QEval::measure_state_t>;

    enum error_sorting_t : int {
        sort_by_key = 0,
        sort_by_priority = 1,
        sort_by_mode = 2
    };

    // One entry as handed out: key, stored error and the record of its error code.
    struct error_entry_t {
        QClavis clavis;
        QEvStoreError error;
        QVErrorCode code;
    };

    CResultShop();
    virtual ~CResultShop();
    CResultShop(CResultShop const&) = delete;
    CResultShop& operator=(CResultShop const&) = delete;

    // Empties the mode-state map, then dismisses the errors.
    void PurgeShop();
    // No entries, no PLC codes, sequence numbers from 0, every mode idle with no shadow mask.
    void DismissErrors();

    bool FunctionModesFirst() const { return m_functionModesFirst; }
    bool MeasurementRepetitionClearsErrors() const { return m_repetitionClearsErrors; }
    bool MeasuringComplete() const { return m_measuringComplete; }
    bool ResultRequestEndsMode() const { return m_resultRequestEndsMode; }

    // ---- Entries ----
    // Unless the shadow groups hide it: stamps the next sequence number and enters it behind the
    // entries of an equal key.
    void AddErrorEntry(QClavis const& key, int errorCode, float value, float limit, float reference, float position);
    // Every entry of exactly this key.
    void DeleteErrorEntry(QClavis const& key);
    void DeleteErrorEntry(const_iterator position);
    // Event -1: every entry of the mode (-1 with -1: DismissErrors). Another event: with
    // repetition clearing errors, the mode's entries whose stored value belongs to the event.
    void DeleteErrorEntries(int mode, QEval::sequencer_events_t event);
    // The first entry in key order with that sequence number; null when none.
    ErrorListMap::value_type const* FindErrorEntry(int sequence) const;
    // The keys from (mode, 0, 0, 0, 0, 0) up to (mode + 1, 0, 0, 0, 0, 0); -1: all.
    std::pair<const_iterator, const_iterator> FindErrorsForMode(int mode) const;
    bool HasErrors(int mode) const;
    // Read-only; the command centre's searches walk it.
    ErrorListTable const& ErrorList() const { return m_errorList; }
    // A millisecond tick count of the last change of the list.
    unsigned long GetLastErrorTime() const { return m_lastChange; }
    void SetLastErrorTime();

    // ---- Verdicts ----
    QuarnDefs::result_t GetResultForMode(int mode, QuarnDefs::result_t* result, QuarnDefs::result_color_t* colour,
                                         CString* text) const;
    int GetSeverityForMode(int mode) const;
    int GetSeveritiesForMode(int& minSeverity, int& maxSeverity, int mode) const;
    QEval::measure_state_t GetModeState(int mode) const;
    // `severity`, when given, is the starting severity and receives the largest found.
    QuarnDefs::result_t GetResultForLocation(int location, int* severity) const;
    QuarnDefs::result_t ResultRequest(int mode);

    // ---- Lists, PLC codes, report ----
    // True when every error code is in the error-code table; an unknown sorting leaves `list`.
    bool GetErrors(std::vector<error_entry_t>& list, error_sorting_t sorting, int mode) const;
    // New errors most important first, each with sequence number -1 (else false, nothing done).
    bool UnifyAndRePriorize(std::vector<std::pair<QClavis const, QEvStoreError>> const& errors);
    // Writes min(count, recorded) codes, zeros up to count; returns the number recorded.
    unsigned CopyBrisgocontrolErrcodes(int* codes, unsigned count) const;
    // The distinct codes of the mode's entries, most important first.
    void FehlercodesHolen(std::vector<int>& codes, int mode) const;
    void ResetBrisgocontrolErrcodes();
    void ReportErrors() const;

private:
    // ---- Sequencer interface ----
    void SetErrorCount(unsigned maxEntries, unsigned minPerMode) override;
    void SetIgnoreNotEval(bool ignore) override { m_ignoreNotEval = ignore; }
    void SetNotEvalInterpretation(QEval::not_eval_interpretation_t interpretation) override {
        m_notEvalInterpretation = interpretation;
    }
    void SetNotEvalErrorCode(int code) override { m_notEvalErrorCode = code; }
    void SetSysErrorInterpretation(bool asBad) override { m_sysErrorIsBad = asBad; }
    void SetResultRequestEndsMode(bool ends) override { m_resultRequestEndsMode = ends; }
    void FunctionModesFirst(bool first) override { m_functionModesFirst = first; }
    void MeasurementRepetitionClearsErrors(bool clears) override { m_repetitionClearsErrors = clears; }
    void MeasuringComplete(bool complete) override { m_measuringComplete = complete; }
    unsigned KickOutErrors() override;
    void Purge() override;
    void OnInsertCandidate() override;
    ModeStates& ModeStateMap() override { return m_modeStates; }

    // ---- Life cycle ----
    void ReadRetestProhibitionSettings();
    void RebuildShadowGroups();
    // Erases one entry and its PLC code.
    void EraseEntry(const_iterator position);
    void ForgetPlcCode(int sequence);

    // ---- Verdicts ----
    int Severity(const_iterator position) const;
    bool WithinRelativeLimit(QClavis const& key, QEvStoreError const& error) const;
    QuarnDefs::result_t TranslateSeverityToResult(int severity, QuarnDefs::result_color_t* colour, CString* text) const;
    QuarnDefs::result_t GetResultFromModeState(int mode, QuarnDefs::result_color_t* colour) const;
    void ReportSeverity(unsigned severity) const;
    void PublishTestProperties(QuarnDefs::result_t result) const;
    bool AddNotEvalError(ModeStates::const_iterator position);

    // ---- Lists ----
    bool ApplyShadows(int errorCode, int mode);
    bool ErrorListToContainer(std::vector<error_entry_t>& list, int mode) const;
    struct ErrorKey;
    // The entries of a mode (-1: all) in list order; allKnown false when a code has no record.
    std::vector<ErrorKey> ErrorKeys(int mode, bool& allKnown) const;
    static void ErrorEntries(std::vector<ErrorKey> const& keys, std::vector<error_entry_t>& list);
    // The record's priority, or the one this test object's merge gave it; -1 for an unknown code.
    int Priority(int errorCode) const;
    void MoveFunctionModesFirst(std::vector<error_entry_t>& list) const;

    ErrorListTable m_errorList{L"<EvStoreErrorList>"};
    int m_sequence = 0;
    unsigned m_maxEntries = 50;
    unsigned m_minPerMode = 1;
    bool m_functionModesFirst = true;
    bool m_repetitionClearsErrors = true;
    bool m_measuringComplete = false;
    bool m_ignoreNotEval = false;
    QEval::not_eval_interpretation_t m_notEvalInterpretation = QEval::not_eval_stays;
    int m_notEvalErrorCode = -1;
    bool m_sysErrorIsBad = true;
    bool m_resultRequestEndsMode = false;
    // The codes of entered entries in entering order, with the entries' sequence numbers, so that
    // a code goes when its entry goes.
    std::array<int, BrisgocontrolFcListSize> m_plcCodes{};
    std::array<int, BrisgocontrolFcListSize> m_plcSequences{};
    unsigned m_plcCount = 0;
    CQtParamInstance m_instance{nullptr};
    bool m_debug = false;
    std::map<int, int> m_codeGroupBit;
    std::map<int, int> m_groupMask;
    std::map<int, int> m_modeShadowMask;
    int m_retestThreshold = 7;
    CString m_retestText{L"Test repetition prohibited"};
    mutable bool m_retestReported = false;
    ModeStates m_modeStates;
    unsigned long m_lastChange = 0;
    // Priorities that UnifyAndRePriorize gave codes of the table, for this test object only.
    std::map<int, int> m_mergedPriority;
};

#include "evaluation/QEvStoreServer.h"

// The registry of result shops, one for the process.
extern template class VERDAN_EXPORT CEvStoreServer<CResultShop>;
