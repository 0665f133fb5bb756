#pragma once
// CSvCalc: a single value calculated from two stored single values of the test object (sum,
// difference, product, share, relative difference, absolute difference, quotient), for the keys
// of its instrument number; a value is calculated in the pass in which one of its operands
// arrived and stored for the next pass.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"

#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CSvCalc : public CBinOp {
public:
    static constexpr int kInstrument = 10201;

    CSvCalc(CQtParamInstance* params, CQEvValueStore* store);

    bool process(int pass) override;
    // The value of the last fetched operation; not finite for a zero divisor.
    float Operate(float a, float b) const;
};
