#pragma once
// "Nice" scale divisions: a scale is start, step = power x mantissa and a number of divisions,
// end = start + divisions x step. Normal axes use the mantissas 1, 1.5, 2, 3, 5, 6, 8, the time
// axis 1, 1.2, 2, 3, 4, 5, 6.

#include "plot/TraceonEngineExport.h"

namespace traceon {

struct TRACEONENGINE_EXPORT ScaleDivision {
    double Start = 0.0;
    double End = 1.0;
    double Power = 1.0;
    int Exponent = 0;
    double Mantissa = 1.0;

    double Step() const { return Power * Mantissa; }
};

// Divides [min, max] into `divisions` steps; a zero or negative span divides divisions - 1 units.
TRACEONENGINE_EXPORT ScaleDivision SkalenteilungBerechnen(double min, double max, int divisions);
TRACEONENGINE_EXPORT ScaleDivision SkalenteilungBerechnenZeitachse(double min, double max, int divisions);

// One zoom step: the mantissa moves one rung up (zoomOut) or down its ladder, then the start is
// rounded to whole steps, around `centre` when `centring`, else from the current start.
TRACEONENGINE_EXPORT void ZoomScaleStep(ScaleDivision& scale, int divisions, bool zoomOut, double centre, bool centring,
                                        bool timeLadder);

// Rounds a position to whole steps: trunc(position / step + 0.5) x step, one step lower below 0.
TRACEONENGINE_EXPORT double RoundToStep(double position, double step);

}  // namespace traceon
