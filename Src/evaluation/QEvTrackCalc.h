#pragma once
// CTrackCalc: a scalar track combined point by point from two scalar tracks (sum, difference,
// product, share, relative difference, absolute difference), point by point in position order,
// for the keys of its instrument number.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"
#include "evaluation/QEvInstrumentFrame.h"

#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CTrackCalc : public CBinOp {
public:
    static constexpr int kInstrument = 11201;

    CTrackCalc(CQtParamInstance* params, CQEvValueStore* store);

    bool process(int pass) override;
    // The first track's points combined in order with the second's; false for an operation that
    // tracks do not know and for tracks of different lengths.
    bool CombineTracks(int pass, QInstrumentFrame::Track const& first, QInstrumentFrame::Track const& second,
                       QClavis const& output);
};
