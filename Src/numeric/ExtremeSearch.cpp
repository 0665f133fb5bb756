#include "numeric/ExtremeSearch.h"

#include <algorithm>
#include <cmath>

namespace numeric {

namespace {

constexpr unsigned kMaxCandidates = 6;
// Half width of the neighbourhood that qualifies a peak.
constexpr unsigned kReach = 5;
// A peak must stand this much above its neighbourhood (dB on a level spectrum).
constexpr float kProminence = 3.0f;

// Walks right while stays(i) gives the answer it gave at the start.
template <class Stays>
extremeKind WalkRight(float const* values, unsigned rightBound, unsigned& position, Stays stays) {
    if (position >= rightBound)
        return extremeNone;
    bool rising = values[position] < values[position + 1];
    do
        ++position;
    while (position < rightBound && stays(position) == rising);
    return rising ? extremeMaximum : extremeMinimum;
}

bool better(float candidate, float incumbent, bool wantMaximum) {
    return wantMaximum ? candidate > incumbent : candidate < incumbent;
}

// direction 0 searches both neighbours of a dip between two wanted extremes; a copy made for one
// neighbour keeps moving that way, so a plateau cannot send the copies back and forth forever.
void surround(float const* values, extreme& e, bool wantMaximum, int direction) {
    if (e.left == e.right)
        return;
    extremeKind wanted = wantMaximum ? extremeMaximum : extremeMinimum;
    for (;;) {
        unsigned l = e.position;
        unsigned r = e.position;
        extremeKind kl = NextExtremeLeft(values, e.left, l);
        extremeKind kr = NextExtremeRight(values, e.right, r);
        if (kl == kr && kl == wanted) {
            if (direction != 0) {
                e.position += direction;
                continue;
            }
            extreme toRight = e;
            extreme toLeft = e;
            toRight.position += 1;
            toLeft.position -= 1;
            surround(values, toRight, wantMaximum, 1);
            surround(values, toLeft, wantMaximum, -1);
            e = better(values[toRight.position], values[toLeft.position], wantMaximum) ? toRight : toLeft;
            return;
        }
        if (kl != kr) {
            if (kr == wanted) {
                e.position = r;
                NextExtremeRight(values, e.right, r);
            } else if (kl == wanted) {
                e.position = l;
                NextExtremeLeft(values, e.left, l);
            } else {
                e.position = kl == extremeNone ? l : r;
            }
        }
        e.left = l;
        e.right = r;
        return;
    }
}

bool IsClearPeak(float const* spectrum, unsigned p) {
    extreme e{p - kReach, p + kReach, p};
    SurroundingExtreme(spectrum, e, true);
    if (!(e.left + 1 < e.position && e.right > e.position + 1))
        return false;
    float lowLeft = spectrum[p];
    float lowRight = spectrum[p];
    for (unsigned d = 1; d < kReach; ++d) {
        lowLeft = std::min(lowLeft, spectrum[p - d]);
        lowRight = std::min(lowRight, spectrum[p + d]);
    }
    return spectrum[p] - lowLeft > kProminence && spectrum[p] - lowRight > kProminence;
}

}  // namespace

extremeKind NextExtremeRight(float const* values, unsigned rightBound, unsigned& position) {
    return WalkRight(values, rightBound, position, [values](unsigned i) { return values[i] < values[i + 1]; });
}

extremeKind MaximumIterator(float const* values, unsigned rightBound, unsigned& position) {
    return WalkRight(values, rightBound, position, [values](unsigned i) { return values[i] <= values[i + 1]; });
}

extremeKind NextExtremeLeft(float const* values, unsigned leftBound, unsigned& position) {
    if (position <= leftBound)
        return extremeNone;
    bool rising = values[position - 1] > values[position];
    do
        --position;
    while (position > leftBound && (values[position - 1] > values[position]) == rising);
    return rising ? extremeMaximum : extremeMinimum;
}

bool SurroundingExtreme(float const* values, extreme& e, bool wantMaximum) {
    surround(values, e, wantMaximum, 0);
    return true;
}

unsigned FirstHarmonicDetector(float const* spectrum, unsigned count, unsigned start, int harmonics, double tolerance) {
    unsigned candidates[kMaxCandidates];
    unsigned found = 0;
    if (count == 0)
        return 0;
    // The walk stops on the last line, and only peaks whose whole neighbourhood lies inside the
    // spectrum qualify, so nothing beyond either end is read.
    unsigned last = count - 1;
    unsigned position = start;
    while (position < last && found < kMaxCandidates) {
        if (MaximumIterator(spectrum, last, position) != extremeMaximum)
            continue;
        if (position >= kReach && position + kReach <= last && IsClearPeak(spectrum, position))
            candidates[found++] = position;
    }
    for (unsigned i = 0; i < found; ++i) {
        if (candidates[i] == 0)
            continue;
        int k = 0;
        for (unsigned j = i + 1; j < found; ++j) {
            double ratio = double(candidates[j]) / candidates[i];
            if (std::fabs(ratio - (k + 2)) < tolerance || std::fabs(ratio - (k + 3)) < tolerance) {
                if (++k == harmonics)
                    return candidates[i];
            }
        }
    }
    return found > 0 ? candidates[0] : 0;
}

}  // namespace numeric
