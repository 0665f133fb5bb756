/*
 * Changes the sample values of curves in place, either by index or by X position. Two helpers
 * settle which part of a curve counts, its window if it has one and otherwise its whole extent,
 * and the range-based methods build on them. Limiting uses a plain index by index pass when both
 * curves share a grid and matches values by position when they do not. Smoothing and shifting save
 * the old values in a scratch buffer owned by the object, so one object must not be used by two
 * threads at once; the static methods keep no state. Rollen relies on the buffer that Verschieben
 * has just filled.
 */
#include "Sibrant/SigCurveAssistent.h"

#include <algorithm>
#include <cstring>
#include <new>

CSigCurveAssistent::CSigCurveAssistent() = default;

CSigCurveAssistent::CSigCurveAssistent(int n) {
    if (n > 0)
        BereichAnpassen(static_cast<unsigned>(n));
}

// The buffer is scratch space, so a copy starts without one and BereichAnpassen allocates it when
// a method first needs it.
CSigCurveAssistent::CSigCurveAssistent(CSigCurveAssistent const&) {}

CSigCurveAssistent& CSigCurveAssistent::operator=(CSigCurveAssistent const&) { return *this; }

CSigCurveAssistent::~CSigCurveAssistent() = default;

// Returns 1 when the buffer holds at least n floats. With a capacity of 100, a request for 50
// keeps the block and one for 200 replaces it without carrying the contents over, so Buffer() must
// be fetched and filled after this call. A failed allocation returns 0 and leaves no buffer and a
// capacity of 0.
int CSigCurveAssistent::BereichAnpassen(unsigned n) {
    if (m_buffer && m_capacity >= n)
        return 1;
    m_buffer.reset(new (std::nothrow) float[n == 0 ? 1 : n]);
    m_capacity = m_buffer ? n : 0;
    return m_buffer ? 1 : 0;
}

void CSigCurveAssistent::OwnIndexRange(CSigCurve const* c, int& first, int& last) {
    last = static_cast<int>(c->DLen()) - 1;
    first = 0;
    if (c->IsSigCurveExt()) {
        // Only the part of the window that lies in the data: a window kept over a new, shorter
        // buffer (Malloc) reaches past it.
        auto const* e = static_cast<CSigCurveExt const*>(c);
        // A window of 10..90 over 50 values gives 10..49. One of 60..90 gives 60..49, a last below
        // first, which callers must treat as empty.
        first = std::max(e->IMin(), 0);
        last = std::min(e->IMax(), last);
    }
}

void CSigCurveAssistent::OwnXRange(CSigCurve const* c, float& lo, float& hi) {
    if (c->IsSigCurveExt()) {
        auto const* e = static_cast<CSigCurveExt const*>(c);
        lo = e->VMin();
        hi = e->VMax();
        return;
    }
    lo = c->XMin();
    hi = c->XMax();
}

// Turns the positions a..b into indices cut to the curve's own range. If a is greater than b, the
// positions are ignored and the whole own range is returned; GlaettenIP passes 1 and 0 for this
// purpose. On false, i1 and i2 are left as they were.
bool CSigCurveAssistent::VonBisAnpassen(CSigCurve const* c, float a, float b, unsigned& i1, unsigned& i2) {
    int first = 0, last = 0;
    OwnIndexRange(c, first, last);
    int s = first, t = last;
    if (a <= b) {
        int e = static_cast<int>(c->GetIndex(a));
        int f = static_cast<int>(c->GetIndex(b));
        if (f < first || e > last)
            return false;
        s = std::max(first, e);
        t = std::min(last, f);
    }
    if (t < s || s < 0)
        return false;
    i1 = static_cast<unsigned>(s);
    i2 = static_cast<unsigned>(t);
    return true;
}

float CSigCurveAssistent::Limited(float value, float limit, int mode) {
    switch (mode) {
    case limitLower: return std::max(value, limit);
    case limitTake: return limit;
    case limitNone: return value;
    // limitUpper ends up here, and so does a mode without a case of its own, such as 1.
    default: return std::min(value, limit);
    }
}

// Replaces each value by the maximum (mode 0), the minimum (mode 2) or the mean (other modes) of
// its neighbourhood. It covers all the data and takes no notice of a window.
void CSigCurveAssistent::Glaetten(CSigCurve* c, int halfWidth, int mode) {
    int n = static_cast<int>(c->DLen());
    if (halfWidth <= 0 || n == 0 || !BereichAnpassen(static_cast<unsigned>(n)))
        return;
    float* copy = Buffer();
    // Neighbours are read from this copy, since c already holds smoothed values to the left of i.
    std::memcpy(copy, c->FData(), size_t(n) * 4);
    for (int i = 0; i < n; ++i) {
        // The neighbourhood is cut at the ends: with 5 values and a halfWidth of 2, index 0 uses
        // 0..2, and the mean divides by 3 instead of 5.
        int lo = std::max(0, i - halfWidth), hi = std::min(n - 1, i + halfWidth);
        float r = copy[lo];
        if (mode == 0)
            r = *std::max_element(copy + lo, copy + hi + 1);
        else if (mode == 2)
            r = *std::min_element(copy + lo, copy + hi + 1);
        else {
            float sum = 0;
            for (int k = lo; k <= hi; ++k)
                sum += copy[k];
            r = sum / static_cast<float>(hi - lo + 1);
        }
        c->SetAt(static_cast<unsigned>(i), r);
    }
}

// Fills dips. A point is changed only if a higher value lies on both sides within w - 1 indices;
// it is then lifted onto the straight line between the highest value on the left and the highest
// on the right. Peaks and one-sided slopes keep their values.
void CSigCurveAssistent::GlaettenIP(CSigCurve* c, float width) {
    unsigned u1 = 0, u2 = 0;
    if (!VonBisAnpassen(c, 1, 0, u1, u2))
        return;
    int w = c->GetIndexA(width);
    // With w at 1 or less, both searches below would have no neighbour to look at.
    if (w <= 1 || !BereichAnpassen(c->DLen()))
        return;
    float* copy = Buffer();
    std::memcpy(copy, c->FData(), size_t(c->DLen()) * 4);
    int first = static_cast<int>(u1), last = static_cast<int>(u2);
    for (int i = first; i <= last; ++i) {
        int left = -1, right = -1;
        for (int j = std::max(i - w + 1, first); j <= i - 1; ++j)
            if (copy[j] > copy[i] && (left < 0 || copy[j] > copy[left]))
                left = j;
        for (int k = i + 1; k <= std::min(i + w - 1, last); ++k)
            if (copy[k] > copy[i] && (right < 0 || copy[k] > copy[right]))
                right = k;
        if (left < 0 || right < 0)
            continue;
        float dl = static_cast<float>(i - left), dr = static_cast<float>(right - i);
        // Each side is weighted by the distance to the other, so the nearer one counts more. With
        // 10 at distance 1 on the left and 6 at distance 3 on the right, the result is (3 * 10 + 1
        // * 6) / 4 = 9.
        c->SetAt(static_cast<unsigned>(i), (dr * copy[left] + dl * copy[right]) / (dl + dr));
    }
}

void CSigCurveAssistent::Begrenzen(CSigCurve* c, CSigCurve const* limit, int mode) {
    if (!c || !limit || mode == limitNone)
        return;
    unsigned n = std::min(c->DLen(), limit->DLen());
    for (unsigned i = 0; i < n; ++i)
        c->SetAt(i, Limited((*c)[static_cast<int>(i)], (*limit)[static_cast<int>(i)], mode));
}

void CSigCurveAssistent::BesserBegrenzen(CSigCurve* c, CSigCurve const* limit, int mode) {
    if (!c || !limit)
        return;
    if (c->FitTogether(limit)) {
        Begrenzen(c, limit, mode);
        return;
    }
    float e = 0, f = 0, g = 0, h = 0;
    OwnXRange(c, e, f);
    OwnXRange(limit, g, h);
    // Ranges that merely touch at one position still count as overlapping.
    if (e > h || f < g)
        return;
    int cf = 0, cLast = 0, lf = 0, lLast = 0;
    OwnIndexRange(c, cf, cLast);
    OwnIndexRange(limit, lf, lLast);
    int ci = 0, li = 0;
    if (e > g)
        li = limit->GetIndexA(e);
    else
        ci = static_cast<int>(c->GetIndex(g));
    float d = limit->XDelta() - c->XDelta();
    float half = limit->XDelta() / 2;
    // Tracks how far the limit's index has run ahead of c's position, so no index has to be looked
    // up per point. With a limit spacing of 1 and a c spacing of 0.4, error grows by 0.6 a step,
    // and li is held back whenever it exceeds 0.5. Six points of c starting level with the limit
    // then use limit indices 0, 0, 1, 1, 2, 2.
    float error = 0;
    bool change = mode == limitUpper || mode == limitLower || mode == limitTake;
    while (ci <= cLast && li <= lLast && ci >= 0 && li >= 0) {
        if (change)
            c->SetAt(static_cast<unsigned>(ci), Limited((*c)[ci], (*limit)[li], mode));
        error += d;
        if (d > 0 && error > half) {
            --li;
            error -= limit->XDelta();
        } else if (d < 0 && error < -half) {
            ++li;
            error += limit->XDelta();
        }
        ++ci;
        ++li;
    }
}

namespace {

// The limit's value at the position of c's index i.
float LimitAt(CSigCurve const* c, CSigCurve const* limit, int i) {
    // Needs a limit with at least one value; RangesToLimit turns an empty one away before this is
    // reached.
    return (*limit)[static_cast<int>(limit->GetIndex(c->GetPoint(i)))];
}

}  // namespace

void CSigCurveAssistent::LimitByPosition(CSigCurve* c, CSigCurve const* limit, int from, int to, int mode) {
    if (mode == limitNone)
        return;
    bool change = mode == limitUpper || mode == limitLower || mode == limitTake;
    // The index to is excluded, and a negative from starts at 0.
    for (int i = std::max(0, from); change && i < to && i < static_cast<int>(c->DLen()); ++i) {
        c->SetAt(static_cast<unsigned>(i), Limited((*c)[i], LimitAt(c, limit, i), mode));
    }
}

bool CSigCurveAssistent::RangesToLimit(CSigCurve* c, CSigCurve const* limit, int mode, float& s, float& t, float& ls,
                                       float& lt) {
    if (!c || !limit || limit->DLen() == 0)
        return false;
    // Curves on one grid are finished here, so false also tells the caller that the limiting has
    // already been done.
    if (c->FitTogether(limit)) {
        Begrenzen(c, limit, mode);
        return false;
    }
    OwnXRange(c, s, t);
    OwnXRange(limit, ls, lt);
    return true;
}

// Limits c where the two ranges overlap and extends it to the limit's range on either side, taking
// the limit's own values for the added points. With limitNone the curve still grows, but the new
// points are not filled from the limit.
void CSigCurveAssistent::BegrenzenUndWachsen(CSigCurve* c, CSigCurve const* limit, int mode) {
    float s = 0, t = 0, ls = 0, lt = 0;
    if (!RangesToLimit(c, limit, mode, s, t, ls, lt))
        return;
    int start = 0;
    if (ls < s) {
        unsigned before = c->DLen();
        float from = ls, to = t;
        if (c->Resize(from, to)) {
            int added = static_cast<int>(c->DLen()) - static_cast<int>(before);
            for (int i = 0; i < added && mode != limitNone; ++i)
                c->SetAt(static_cast<unsigned>(i), LimitAt(c, limit, i));
            // If c grew from 100 to 120 values, indices 0..19 were just taken from the limit, and
            // limiting starts at 20.
            start = std::max(0, added);
        }
    } else {
        start = c->GetIndexA(ls);
    }
    // Looked up only after the growth on the left, which renumbers c's indices.
    int end = t >= lt ? static_cast<int>(c->GetIndex(lt)) : static_cast<int>(c->DLen());
    LimitByPosition(c, limit, start, end, mode);
    if (lt > t) {
        unsigned before = c->DLen();
        float from = c->XMin(), to = lt;
        if (c->Resize(from, to))
            for (unsigned i = before; i < c->DLen() && mode != limitNone; ++i)
                c->SetAt(i, LimitAt(c, limit, static_cast<int>(i)));
    }
}

// Limits c and cuts away what lies outside the limit's range. When the two ranges do not meet, c
// is freed.
void CSigCurveAssistent::BegrenzenUndSchrumpfen(CSigCurve* c, CSigCurve const* limit, int mode) {
    float s = 0, t = 0, ls = 0, lt = 0;
    if (!RangesToLimit(c, limit, mode, s, t, ls, lt))
        return;
    if (ls > s) {
        if (ls > t) {
            c->Free();
            return;
        }
        float from = ls, to = t;
        c->Resize(from, to);
    }
    int end = t >= lt ? static_cast<int>(c->GetIndex(lt)) : static_cast<int>(c->DLen());
    LimitByPosition(c, limit, static_cast<int>(c->GetIndex(ls)), end, mode);
    if (t > lt) {
        // XMin is read again here because the cut on the left may have moved it.
        if (lt < c->XMin()) {
            c->Free();
            return;
        }
        float from = c->XMin(), to = lt;
        c->Resize(from, to);
    }
}

void CSigCurveAssistent::Begrenzen(CSigCurve* c, CSigPairs const* limit, int mode) {
    if (!c || !limit || !limit->Gueltig() || c->DLen() == 0)
        return;
    float lo = 0, hi = 0, s = 0, t = 0;
    limit->XBereich(lo, hi, 1);
    OwnXRange(c, s, t);
    if (hi < s || lo > t)
        return;
    int first = 0, last = 0;
    OwnIndexRange(c, first, last);
    if (last < first)
        return;
    // The callback writes through this raw pointer, so c must not be resized during the walk.
    float* v = c->FData();
    limit->WalkSegments(*c, false, first, last, [v, mode](int k, float y) { v[k] = Limited(v[k], y, mode); });
}

namespace {

// Swaps the indices when i2 < i1 and lowers i2 to the last index; false for an empty curve.
bool OrderedIndices(CSigCurve const* c, unsigned& i1, unsigned& i2) {
    if (!c || c->DLen() == 0)
        return false;
    // Swapping has to come before the cut: with 10 values, 15 and 3 become 3..15 and then 3..9. A
    // range wholly past the end, such as 12..15, becomes 12..9 and is refused.
    if (i2 < i1)
        std::swap(i1, i2);
    i2 = std::min(i2, c->DLen() - 1);
    return i1 <= i2;
}

}  // namespace

void CSigCurveAssistent::SetzenAuf(CSigCurve* c, unsigned i1, unsigned i2, float v) {
    if (!OrderedIndices(c, i1, i2))
        return;
    for (unsigned i = i1; i <= i2; ++i)
        c->SetAt(i, v);
}

// Unlike the index form, a greater than b does not swap the ends but sets the whole own range, as
// VonBisAnpassen defines it.
void CSigCurveAssistent::SetzenAuf(CSigCurve* c, float a, float b, float v) {
    unsigned i1 = 0, i2 = 0;
    if (c && VonBisAnpassen(c, a, b, i1, i2))
        SetzenAuf(c, i1, i2, v);
}

void CSigCurveAssistent::SchiebenAuf(CSigCurve* c, unsigned i1, unsigned i2, float v, int mode) {
    if (!OrderedIndices(c, i1, i2))
        return;
    for (unsigned i = i1; i <= i2; ++i) {
        float x = (*c)[static_cast<int>(i)];
        // For x = 4 and v = 10, mode 0 gives 10, mode 2 gives 4 and other modes give the average,
        // 7.
        c->SetAt(i, mode == 0 ? std::max(x, v) : mode == 2 ? std::min(x, v) : (v + x) / 2);
    }
}

void CSigCurveAssistent::SchiebenAuf(CSigCurve* c, float a, float b, float v, int mode) {
    if (c)
        SchiebenAuf(c, c->GetIndex(a), c->GetIndex(b), v, mode);
}

void CSigCurveAssistent::Linienstueck(CSigCurve* c, unsigned i1, unsigned i2, float y1, float y2, float w) {
    if (!c || c->DLen() == 0)
        return;
    if (i2 < i1) {
        std::swap(i1, i2);
        // The end values move with their indices, so the line keeps its direction.
        std::swap(y1, y2);
    }
    int first = static_cast<int>(i1), last = static_cast<int>(i2);
    int lo = 0, hi = 0;
    OwnIndexRange(c, lo, hi);
    if (c->IsSigCurveExt())
        first = std::max(first, lo);
    last = std::min(last, hi);
    // Taken from the requested indices, so cutting the right end does not change the slope. The
    // divisor counts points, not gaps: from 0 to 4 over indices 0..3 the step is 1 and the line
    // values are 0, 1, 2, 3.
    float step = (y2 - y1) / static_cast<float>(i2 - i1 + 1);
    float line = y1;
    for (int i = first; i <= last; ++i, line += step) {
        // A weight of 0.25 with a line value of 8 over an old value of 4 gives 2 + 3 = 5. At
        // weight 1 the old value is not read, so a NaN there cannot spread into the result.
        float value = w == 1 ? line : w * line + (1 - w) * (*c)[i];
        c->SetAt(static_cast<unsigned>(i), value);
    }
}

void CSigCurveAssistent::Linienstueck(CSigCurve* c, float a, float b, float y1, float y2, float w) {
    if (c)
        Linienstueck(c, c->GetIndex(a), c->GetIndex(b), y1, y2, w);
}

// The window of sum is first narrowed to c's own range and stays narrowed, so after several calls
// it covers only positions to which every curve has contributed.
void CSigCurveAssistent::Addieren(CSigCurveExt* sum, CSigCurve const* c, float g) {
    if (!sum || !c || sum->DLen() == 0)
        return;
    float s = 0, t = 0;
    OwnXRange(c, s, t);
    if (s > sum->VMin())
        sum->SetVMinMax(s, sum->VMax());
    if (t < sum->VMax())
        sum->SetVMinMax(sum->VMin(), t);
    if (sum->XDelta() == c->XDelta()) {
        // AddWithWeight returns at once for a weight of 0, so the plain sum needs its own branch.
        if (g == 0)
            *sum += *c;
        else
            sum->AddWithWeight(*c, g, 0);
        return;
    }
    // Index i of sum lies at its own grid position; stepping by c's spacing would sample c at
    // the wrong places exactly when the spacings differ.
    float position = sum->VMin();
    for (int i = sum->IMin(); sum->IsValid() && i <= sum->IMax(); ++i, position += sum->XDelta())
        sum->SetAt(static_cast<unsigned>(i), (*sum)[i] + c->GetValue(position) * g);
}

void CSigCurveAssistent::AddierenMitQuadrat(CSigCurveExt* sum, CSigCurveExt* sumSq, CSigCurve const* c, float g) {
    if (!sum || !sumSq || !c || sum->DLen() == 0)
        return;
    float s = 0, t = 0;
    OwnXRange(c, s, t);
    sum->Schrumpfen(s, t);
    // Must follow Schrumpfen, so that both sums cover the same, already narrowed indices.
    sumSq->SetVIMinMax(sum->IMin(), sum->IMax());
    if (sum->XDelta() == c->XDelta()) {
        sum->AddWithWeight(*c, g, 0);
        sumSq->AddSquared(*c, g, 0);
        return;
    }
    float position = sum->VMin();
    int lastSq = static_cast<int>(sumSq->DLen()) - 1;
    for (int i = sum->IMin(); sum->IsValid() && i <= sum->IMax(); ++i, position += sum->XDelta()) {
        float m = c->GetValue(position);
        sum->SetAt(static_cast<unsigned>(i), (*sum)[i] + m * g);
        // The weight enters once and is not squared: m = 3 with g = 2 adds 6 to sum and 18 to
        // sumSq.
        if (i <= lastSq)
            sumSq->SetAt(static_cast<unsigned>(i), (*sumSq)[i] + m * m * g);
    }
}

// Returns true only when the data were moved and Buffer() holds the values from before the move;
// Rollen needs both. A shift by the full length or more clears the curve and returns false.
bool CSigCurveAssistent::Verschieben(CSigCurve* c, int k, int right) {
    int n = c ? static_cast<int>(c->DLen()) : 0;
    if (!c || k <= 0)
        return false;
    if (k >= n) {
        c->Nullsetzen();
        if (auto* e = dynamic_cast<CSigCurveExt*>(c))
            e->SetVIMinMax(1, 0);
        return false;
    }
    if (!BereichAnpassen(static_cast<unsigned>(n)))
        return false;
    float* v = c->FData();
    // Must be saved before ShiftData, which pushes k values out of the curve.
    std::memcpy(Buffer(), v, size_t(n) * 4);
    c->ShiftData(right ? k : -k);
    return true;
}

// Puts the values pushed out at one end back in at the other. Rolling 1 2 3 4 5 by 2 gives 4 5 1 2
// 3 to the right and 3 4 5 1 2 to the left.
void CSigCurveAssistent::Rollen(CSigCurve* c, int k, int right) {
    if (!Verschieben(c, k, right))
        return;
    int n = static_cast<int>(c->DLen());
    float const* old = Buffer();
    float* v = c->FData();
    if (right)
        std::memcpy(v, old + n - k, size_t(k) * 4);
    else
        std::memcpy(v + n - k, old, size_t(k) * 4);
}

void CSigCurveAssistent::Verbinden(CSigRaw* a, CSigRaw const* b) {
    if (!a || !b)
        return;
    unsigned n = a->DLen(), m = b->DLen();
    // Copied before Resize because b may be a itself, whose storage Resize can replace.
    std::vector<uint32_t> copy(b->Data(), b->Data() + m);
    if (m == 0 || !a->Resize(n + m))
        return;
    std::memcpy(a->Data() + n, copy.data(), size_t(m) * 4);
}

void CSigCurveAssistent::Verbinden(CSigCurve* a, CSigRaw const* b) {
    if (!a || !b)
        return;
    float dx = a->XDelta();
    unsigned before = a->DLen();
    // The cast selects the raw overload; without it the method would call itself without end.
    Verbinden(static_cast<CSigRaw*>(a), b);
    // XMax is rebuilt from the spacing saved above, so the old points keep their positions. Four
    // values from 0 at spacing 0.5 joined with two more give an XMax of 3.
    if (a->DLen() != before)
        a->SetXMinMax(a->XMin(), a->XMin() + static_cast<float>(a->DLen()) * dx);
}

void CSigCurveAssistent::Verbinden(CSigCurveExt* a, CSigRaw const* b) {
    if (!a || !b)
        return;
    Verbinden(static_cast<CSigCurve*>(a), b);
    // Moves the end of the window to the new XMax, so that the joined values lie inside it.
    a->SetVMinMax(a->VMin(), a->XMax());
}
