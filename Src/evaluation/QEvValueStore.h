#pragma once
// Every evaluated quantity of the test object on the bench under its key, with a history over
// earlier test objects: four stores (final values, final curves, scalar tracks, curve tracks)
// that every operation visits in that order, the unit of each single value, and the counter of
// test objects that numbers history entries. Only the final values' history goes to the
// history file. Main thread only; nothing locks.

#include "evaluation/QEvFinalCurveStore.h"
#include "evaluation/QEvFinalScalarStore.h"
#include "evaluation/QEvTrackCurveStore.h"
#include "evaluation/QEvTrackScalarStore.h"

#include <map>
#include "evaluation/VerdanExport.h"

class CFile;

class VERDAN_EXPORT CQEvValueStore {
public:
    CQEvValueStore();
    virtual ~CQEvValueStore();
    CQEvValueStore(CQEvValueStore const&) = delete;
    CQEvValueStore& operator=(CQEvValueStore const&) = delete;

    void InsertSValue(QClavis const& key, QEvStoreSValue const& value, CMeasuringUnit const& unit, unsigned tag);
    void InsertSigCurve(QClavis const& key, QEvSigCurve const& curve, unsigned tag);

    // The stored item of the key by its instrument's result type; null when there is none.
    QValueStoreItemBase const* find(QClavis const& key) const;
    // The unit of the key's (mode, instrument, channel, sensor); one shared default otherwise.
    CMeasuringUnit const& GetMeasuringUnit(QClavis const& key) const;
    bool evaluation_matches(QClavis const& key, QEval::sequencer_events_t event) const;
    bool empty(int mode) const;
    bool empty() const;

    CQEvFinalScalarStore& FinalScalarStore() { return m_finalScalar; }
    CQEvFinalScalarStore const& FinalScalarStore() const { return m_finalScalar; }
    CQEvFinalCurveStore& FinalCurveStore() { return m_finalCurve; }
    CQEvFinalCurveStore const& FinalCurveStore() const { return m_finalCurve; }
    CQEvTrackScalarStore& TrackScalarStore() { return m_trackScalar; }
    CQEvTrackScalarStore const& TrackScalarStore() const { return m_trackScalar; }
    CQEvTrackCurveStore& TrackCurveStore() { return m_trackCurve; }
    CQEvTrackCurveStore const& TrackCurveStore() const { return m_trackCurve; }

    CQEvFinalScalarStore::ValueTable& SingleValueMap() { return m_finalScalar.ValueMap(); }
    CQEvFinalScalarStore::ValueTable const& SingleValueMap() const { return m_finalScalar.ValueMap(); }
    SValueHistoryTable const& SingleValueMapSectionHistory() const { return m_finalScalar.ValueMapSectionHistory(); }
    CQEvFinalCurveStore::ValueTable& SigCurveLimitMap() { return m_finalCurve.ValueMap(); }
    CQEvFinalCurveStore::ValueTable const& SigCurveLimitMap() const { return m_finalCurve.ValueMap(); }
    SigCurveHistoryTable const& SigCurveLimitMapSectionHistory() const { return m_finalCurve.ValueMapSectionHistory(); }

    void DumpTables() const;

    void PurgeStore();
    void DismissValues();
    void DismissHistory();
    // (-1, -1) purges the four stores and keeps the history counter.
    void DeleteEntriesFromMode(int mode, QEval::sequencer_events_t event);
    void validated();
    void evaluated(QEval::sequencer_events_t event);

    void SetHistoryDepth(unsigned n);
    void SetFinalScalarHistoryDepth(unsigned n) { m_finalScalar.HistoryDepth(n); }
    void SetFinalCurveHistoryDepth(unsigned n) { m_finalCurve.HistoryDepth(n); }
    void SetTrackScalarHistoryDepth(unsigned n) { m_trackScalar.HistoryDepth(n); }
    void SetTrackCurveHistoryDepth(unsigned n) { m_trackCurve.HistoryDepth(n); }
    void SetMAHistoryDepth(unsigned n);
    void CopyToHistoryStore();
    // True only when all four stores averaged something; mode 0 calls none.
    bool AverageHistory(bool all, QEvValueStore::history_average_mode_t mode);
    int HistoryCounter() const { return m_historyCounter; }

    // The counter (signed 32-bit) and the final values' history table.
    bool WriteHistory(CFile& file) const;
    // Purges first; false when the counter or the table cannot be read.
    bool ReadHistory(CFile& file);

protected:
    friend class CQEvSequencer;
    void OnInsertCandidate() { PurgeStore(); }
    void InsertMeasuringUnit(QIdx4 const& unitKey, CMeasuringUnit const& unit);

private:
    QValueStoreItemBase* _find(QClavis const& key);
    template <class F>
    void ForEachStore(F&& f);
    template <class F>
    bool AllStores(F&& f) const;

    std::map<QIdx4, CMeasuringUnit> m_units;
    CQEvFinalScalarStore m_finalScalar;
    CQEvFinalCurveStore m_finalCurve;
    CQEvTrackScalarStore m_trackScalar;
    CQEvTrackCurveStore m_trackCurve;
    int32_t m_historyCounter = 0;
};

#include "evaluation/QEvStoreServer.h"

// The registry of value stores, one for the process.
extern template class VERDAN_EXPORT CEvStoreServer<CQEvValueStore>;
