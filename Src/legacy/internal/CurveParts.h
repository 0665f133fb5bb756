#pragma once
// Small readings of the older curves shared by the curve tools (not exported).

#include "Sibrant/SigCurveExt.h"

#include <algorithm>
#include <cmath>

namespace antrel {

// The curve's own index range: its valid range when it is windowed, else all its points
// (last below first when there is none).
inline void OwnIndexRange(CSigCurve const& c, int& first, int& last) {
    int n = static_cast<int>(c.DLen());
    first = 0;
    last = n - 1;
    if (c.IsSigCurveExt()) {
        auto const& e = static_cast<CSigCurveExt const&>(c);
        first = std::max(e.IMin(), 0);
        last = std::min(e.IMax(), n - 1);
    }
}

// The curve's own x range: its valid range when it is windowed, else its x axis.
inline void OwnXRange(CSigCurve const& c, float& lo, float& hi) {
    if (c.IsSigCurveExt()) {
        auto const& e = static_cast<CSigCurveExt const&>(c);
        lo = e.VMin();
        hi = e.VMax();
        return;
    }
    lo = c.XMin();
    hi = c.XMax();
}

// Every sample of the curve's own index range is finite.
inline bool FiniteOverOwnRange(CSigCurve const& c) {
    int first = 0, last = 0;
    OwnIndexRange(c, first, last);
    float const* v = c.FData();
    for (int i = first; i <= last; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// Samples, x axis, header and valid range of the source: as a windowed curve when it is one.
inline void CopyInto(CSigCurveExt& target, CSigCurve const& source) {
    if (source.IsSigCurveExt())
        target = static_cast<CSigCurveExt const&>(source);
    else
        target = source;
}

}  // namespace antrel
