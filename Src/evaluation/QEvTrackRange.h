#pragma once
// Statistics over a run [first, last) of a scalar track's points: extremes, arithmetic and
// energetic mean, quantile.

#include "evaluation/QEvTrackPointMap.h"
#include "evaluation/QEvalTableDef.h"

#include <cstdint>
#include <vector>
#include "evaluation/VerdanExport.h"

using TrackPointIterator = TrackPointMap<QEvStoreTrackPoint>::const_iterator;

// The first of equal maxima, or the first point that is not finite; last when the run is empty.
VERDAN_EXPORT TrackPointIterator TrackRangeMaximum(TrackPointIterator first, TrackPointIterator last);
// The first of equal minima, or the first point that is not finite; last when the run is empty.
VERDAN_EXPORT TrackPointIterator TrackRangeMinimum(TrackPointIterator first, TrackPointIterator last);
// Sum over count; not finite for an empty run.
VERDAN_EXPORT float TrackRangeMean(TrackPointIterator first, TrackPointIterator last);
// The level of the mean energy, in dB: (1/k) ln(mean(e^(k v))), k = ln 10 / 20, taken relative to
// the first value so that large levels do not overflow. NaN when a value is not finite.
VERDAN_EXPORT float TrackRangeEnergeticMean(TrackPointIterator first, TrackPointIterator last);
// The values copied into the scratch vector and their quantile for the fraction; NaN when a
// value is not finite.
VERDAN_EXPORT float TrackRangeQuantile(TrackPointIterator first, TrackPointIterator last, float fraction,
                                       std::vector<float>& scratch);
