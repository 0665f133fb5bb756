// Combination of two pair curves at their knots, order comparisons and the distance to curves.

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include <cmath>
#include <memory>

namespace {

// o itself when it is marked sorted, else a sorted copy kept in holder.
CSigPairs const& SortedOf(CSigPairs const& o, std::unique_ptr<CSigPairs>& holder) {
    // The result refers either to o or to the copy in holder, so the caller must keep both alive
    // while using it. The copy is needed because o is const and cannot be sorted in place.
    if (o.IstSortiert())
        return o;
    holder = std::make_unique<CSigPairs>(o);
    holder->DatenSortieren(true);
    return *holder;
}

}  // namespace

float CSigPairs::PointTolerance() const {
    if (m_tolerance >= 0)
        return m_tolerance;
    float lo = 0, hi = 0;
    XBereich(lo, hi, 1);
    // Divides by the number of pairs, not of gaps: 11 pairs from x 0 to 110 give 10. A stored -20
    // then means a tolerance of 2, the automatic setting 0.5.
    float spacing = m_pairs ? (hi - lo) / static_cast<float>(m_pairs) : 0.0f;
    float percent = m_tolerance == -101 ? 5.0f : -m_tolerance;
    return spacing * percent / 100.0f;
}

bool CSigPairs::OperationVorbereiten(CSigPairs const& o, float& tol) {
    if (m_pairs == 0 || o.m_pairs == 0 || !o.m_sorted)
        return false;
    DatenSortieren(false);
    float lo = 0, hi = 0, olo = 0, ohi = 0;
    XBereich(lo, hi, 1);
    o.XBereich(olo, ohi, 1);
    // Ranges that merely touch still count as overlapping; the tolerance plays no part here.
    if (ohi < lo || olo > hi)
        return false;
    // Fixed once, before any knot is inserted, because a percentage tolerance would shrink as
    // m_pairs grows.
    tol = PointTolerance();
    return true;
}

// Adds the missing knots of the second curve, cuts to the common range where the mode asks for it,
// then combines y at each knot. With y 2 at x 0 and 10, y 3 at x 5 and 15 and automatic tolerance,
// the sum has y 5 at x 5 and 10.
CSigPairs& CSigPairs::Verrechnen(CSigPairs const& second, int mode) {
    DatenSortieren(false);
    std::unique_ptr<CSigPairs> holder;
    CSigPairs const& o = SortedOf(second, holder);

    float tol = 0;
    if (!OperationVorbereiten(o, tol)) {
        // Without overlap a union still holds both curves and the knots and min/max modes, which
        // never cut, keep the own curve; every other mode cuts it to nothing.
        if (mode == 0 || mode == 12) {
            for (unsigned i = 0; i < o.m_pairs; ++i)
                NeuesPaarEinsortieren(o.Punkt(i), mode == 0 ? o.Wert(i) : 0.0f);
        } else if (mode != 4 && mode != 5 && mode != 8 && mode != 9) {
            Neustart();
        }
        return *this;
    }

    unsigned k = 0;
    for (unsigned p = 0; p < o.m_pairs; ++p) {
        float x = o.Punkt(p);
        if (x < Punkt(0) - tol || x > Punkt(m_pairs - 1) + tol) {
            if (mode == 0 || mode == 12)
                NeuesPaarEinsortieren(x, mode == 0 ? o.Wert(p) : 0.0f);
            continue;
        }
        bool found = false;
        for (unsigned i = k; i < m_pairs && !found; ++i)
            found = std::fabs(Punkt(i) - x) <= tol;
        ++k;
        // The new knot takes the own curve's value at x; the value of o enters only in the loops
        // further down.
        if (!found)
            NeuesPaarEinsortieren(x, mode == 12 ? 0.0f : WertBei(x));
    }
    if (mode == 0 || mode == 12)
        return *this;

    float first = o.Punkt(0), last = o.Punkt(o.m_pairs - 1);
    if (mode == 4 || mode == 5 || mode == 8 || mode == 9) {
        bool lower = mode == 4 || mode == 9;
        for (unsigned i = 0; i < m_pairs; ++i) {
            // Outside the range of o there is nothing to compare with, so the own value stays.
            if (Punkt(i) < first || Punkt(i) > last)
                continue;
            float w = o.WertBei(Punkt(i));
            Pair(i)[1] = lower ? std::min(Wert(i), w) : std::max(Wert(i), w);
        }
        return *this;
    }

    // Compacts in place: kept never exceeds i, so no pair is overwritten before it has been read.
    unsigned kept = 0;
    for (unsigned i = 0; i < m_pairs; ++i)
        if (Punkt(i) >= first - tol && Punkt(i) <= last + tol)
            Setzen(kept++, Punkt(i), Wert(i));
    m_pairs = kept;
    SetXLen(m_pairs);
    if (mode == 1)
        return *this;

    for (unsigned i = 0; i < m_pairs; ++i) {
        float v = Wert(i);
        float w = o.WertBei(Punkt(i));
        switch (mode) {
        case 2: v = v + w; break;
        case 3: v = v - w; break;
        case 6: v = v * w; break;
        // A zero divisor gives 0 instead of infinity or NaN.
        case 7: v = w == 0 ? 0.0f : v / w; break;
        // Only the second operand is squared: 3 and 2 give 7.
        case 10: v = v + w * w; break;
        case 11: v = v - w * w; break;
        default: break;
        }
        Pair(i)[1] = v;
    }
    return *this;
}

bool CSigPairs::Compare(CSigPairs const& second, bool nowhereAbove) const {
    std::unique_ptr<CSigPairs> holder;
    CSigPairs const& o = SortedOf(second, holder);
    // Verrechnen sorts and cuts its object, so it works on a copy. Intersection leaves the own
    // values at the knots of both curves within the common range.
    CSigPairs copy(*this);
    copy.Verrechnen(o, 1);
    // Without common knots the whole y ranges decide, and here equality fails: an own maximum of 4
    // is below an o minimum of 5, but not of 4.
    if (copy.m_pairs == 0) {
        float lo = 0, hi = 0, olo = 0, ohi = 0;
        YBereich(lo, hi, 1);
        o.YBereich(olo, ohi, 1);
        return nowhereAbove ? olo > hi : lo > ohi;
    }
    for (unsigned i = 0; i < copy.m_pairs; ++i) {
        float w = o.WertBei(copy.Punkt(i));
        if (nowhereAbove ? w < copy.Wert(i) : w > copy.Wert(i))
            return false;
    }
    return true;
}

bool CSigPairs::operator<(CSigPairs const& o) const { return Compare(o, true); }

bool CSigPairs::operator>(CSigPairs const& o) const { return Compare(o, false); }

float CSigPairs::MaxKurvenAbstand(CSigCurve const* c, float* where, bool upper) const {
    if (!c || m_pairs < 2 || c->DLen() == 0)
        return 0;
    int first = 0;
    int last = static_cast<int>(c->DLen()) - 1;
    if (c->IsSigCurveExt()) {
        auto const* ext = static_cast<CSigCurveExt const*>(c);
        if (!ext->IsValid())
            return 0;
        first = ext->IMin();
        last = ext->IMax();
    }
    bool any = false;
    float best = 0;
    int bestIndex = 0;
    WalkSegments(*c, false, first, last, [&](int k, float line) {
        float d = (*c)[k] - line;
        // The first index visited always sets best, so an all-negative maximum is found too; on
        // ties the earlier index stays.
        if (!any || (upper ? d > best : d < best)) {
            best = d;
            bestIndex = k;
            any = true;
        }
    });
    // If no segment covered an index, where is left untouched and the result is 0.
    if (where && any)
        *where = c->GetPoint(bestIndex);
    return best;
}
