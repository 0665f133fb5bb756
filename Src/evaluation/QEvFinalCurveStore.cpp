/*
 * Keeps the final curves, each stored as a limit curve made from the measured one, and finds their
 * earlier values.
 */
#include "evaluation/QEvFinalCurveStore.h"

#include <climits>

CQEvFinalCurveStore::CQEvFinalCurveStore() : CQEvFinalStore(L"<EvStoreSVigCurve>", L"<EvStoreSVigCurveHistory>") {}

CQEvFinalCurveStore::~CQEvFinalCurveStore() = default;

QEvSigLimitCurve& CQEvFinalCurveStore::InsertValue(QClavis const& key, QEvSigCurve const& curve, unsigned tag) {
    return StoreValue(key, QEvSigLimitCurve(curve), tag);
}

// The range covers history numbers 0 to INT_MAX of one key; both iterators are equal when it has
// none.
auto CQEvFinalCurveStore::AncientValues(QClavis const& key) -> std::pair<history_iterator, history_iterator> {
    return {m_history.lower_bound(HistoryKey(key, 0)), m_history.upper_bound(HistoryKey(key, INT_MAX))};
}
