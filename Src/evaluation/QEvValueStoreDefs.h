#pragma once
// The common base of the value store's four stores (final values, final curves, scalar tracks,
// curve tracks): the operations the value store forwards to each of them and the history and
// moving-average depths they share. Stores live as members and are never deleted through it.

#include "evaluation/QEvalHelpers.h"

#include "Dunmere/QtParamInstance.h"

#include "evaluation/VerdanExport.h"

namespace QEvValueStore {

// The texts of the sequencer's history settings: "None", "Mean", "Moving average",
// "Drop partials", "Max".
enum history_average_mode_t : int {
    hamNone = 0,
    hamMean = 1,
    hamMovingAverage = 2,
    hamDropPartials = 3,
    hamMax = 4
};

VERDAN_EXPORT wchar_t const* HistoryAverageModeText(history_average_mode_t mode);

}  // namespace QEvValueStore

class VERDAN_EXPORT CValueStoreBase {
public:
    CValueStoreBase() = default;
    CValueStoreBase(CValueStoreBase const&) = delete;
    CValueStoreBase& operator=(CValueStoreBase const&) = delete;

    virtual void PurgeStore();
    virtual void DismissValues() = 0;
    virtual void DismissHistory() = 0;
    virtual void DeleteEntriesOfMode(int mode, QEval::sequencer_events_t event) = 0;
    virtual void DumpTables() const = 0;
    virtual bool empty(int mode) const = 0;
    virtual bool empty() const = 0;
    virtual bool AverageHistory(bool all, QEvValueStore::history_average_mode_t mode) = 0;
    virtual void CopyToHistoryStore(int sequence) = 0;

    unsigned HistoryDepth() const { return m_historyDepth; }
    void HistoryDepth(unsigned n) { m_historyDepth = n; }
    unsigned MAHistoryDepth() const { return m_maHistoryDepth; }
    void MAHistoryDepth(unsigned n) { m_maHistoryDepth = n; }

protected:
    // Not virtual: the stores are members of the value store.
    ~CValueStoreBase() = default;

    CQtParamInstance m_instance;
    unsigned m_historyDepth = 0;
    unsigned m_maHistoryDepth = 1;
};
