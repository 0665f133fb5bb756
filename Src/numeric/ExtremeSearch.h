#pragma once
// Walks along a curve to its turning points (peaks and valleys of a spectrum), and detects the
// fundamental line of a series of harmonic peaks.

#include <cstdint>
#include "numeric/ZifraExport.h"

namespace numeric {

// The kind of turning point a walk ended at.
enum extremeKind : int {
    extremeMinimum = -1,
    extremeNone = 0,
    extremeMaximum = 1
};

// A search never looks left of left or right of right; position is where the extreme is.
struct ZIFRA_EXPORT extreme {
    uint32_t left;
    uint32_t right;
    uint32_t position;
};

// Walks right to the next turning point: rising walks stop where a plateau starts, falling walks
// run through plateaus. extremeNone when position already is rightBound.
ZIFRA_EXPORT extremeKind NextExtremeRight(float const* values, unsigned rightBound, unsigned& position);
// The mirror image, walking left.
ZIFRA_EXPORT extremeKind NextExtremeLeft(float const* values, unsigned leftBound, unsigned& position);
// As NextExtremeRight, but rising walks run through plateaus to the first strict drop.
ZIFRA_EXPORT extremeKind MaximumIterator(float const* values, unsigned rightBound, unsigned& position);
// Moves the position to the nearest wanted extreme and the bounds to the turning points of the
// other kind on both sides of it.
ZIFRA_EXPORT bool SurroundingExtreme(float const* values, extreme& e, bool wantMaximum);
// The line of the fundamental of a harmonic series among the first six clear peaks from start on;
// the first peak when none has enough harmonics, 0 without peaks.
ZIFRA_EXPORT unsigned FirstHarmonicDetector(float const* spectrum, unsigned count, unsigned start, int harmonics,
                                            double tolerance);

}  // namespace numeric
