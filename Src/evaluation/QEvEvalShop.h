#pragma once
// CQEvEvalShop: compares every value waiting for validation with the limit the limit shop gave
// it and enters every violation into the result shop: final single values, runs of violating
// points of scalar tracks and runs of exceeding lines over the points of curve tracks; final
// curves go to its spectrum evaluator.
//
// Main thread only (the evaluation sequencer's); nothing locks and nothing is kept between calls.

#include "evaluation/QEvEvalSpec.h"
#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/TriggerStore.h"

#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CQEvEvalShop {
public:
    CQEvEvalShop(CQtParamInstance const& instance, CQEvValueStore& values, CResultShop& results, CQEvLearnStore& learn);
    CQEvEvalShop(CQEvEvalShop const&) = delete;
    CQEvEvalShop& operator=(CQEvEvalShop const&) = delete;

    // Single values, scalar tracks, spectra, curve tracks: the number of error entries made.
    int Evaluate();
    // A new test object: the spectrum evaluator's error vectors are built afresh; 0.
    int OnInsertCandidate();
    int EvaluateSValueLimits();
    int EvaluateScalarTrackLimits();
    int EvaluateCurveTrackLimits();

    CQEvEvalSpec& SpecEvaluator() { return m_spec; }

private:
    // The trigger interval and tracked dimension of a track; a cleared interval (and dimension 0)
    // with the message of `who` when the trigger has no usable parameters.
    unsigned TrackInterval(CQEvTrackStoreBase const& store, QClavis const& key, CTriggerStore::CInterval& interval,
                           wchar_t const* who) const;
    // What the evaluation of a track starts from.
    struct TrackStart {
        QClavis key;
        CTriggerStore::CInterval interval;
        unsigned dimension = 0;
        int code = 0;
    };
    // False when the track is not evaluated (no active limit entry, no error code); clears the
    // quantity's entries first when repetitions clear errors.
    template <class LimitTable>
    bool StartTrack(LimitTable const& limits, CQEvTrackStoreBase const& store, QIdx1 const& track, wchar_t const* who,
                    TrackStart& start) const;
    // The error code of the quantity; false with a message when it has none.
    bool ErrorCode(QClavis const& key, int& code) const;

    CQtParamInstance const& m_instance;
    CQEvValueStore& m_values;
    CResultShop& m_results;
    CQEvEvalSpec m_spec;
};
