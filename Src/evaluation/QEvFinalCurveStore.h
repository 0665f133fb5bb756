#pragma once
// The curves of the test object on the bench, one curve with its limit curve per key, with the
// lists and the bounded history of the final scalar store. The curve history has no file form.

#include "evaluation/QEvFinalStore.h"

#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CQEvFinalCurveStore : public CQEvFinalStore<QEvSigLimitCurve, SigCurveHistoryTable> {
public:
    CQEvFinalCurveStore();
    virtual ~CQEvFinalCurveStore();

    // Stores a limit curve built from the curve, replacing the key's current one.
    QEvSigLimitCurve& InsertValue(QClavis const& key, QEvSigCurve const& curve, unsigned tag);

    using CQEvFinalStore::AncientValues;
    std::pair<history_iterator, history_iterator> AncientValues(QClavis const& key);
};
