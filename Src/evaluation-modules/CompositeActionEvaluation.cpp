/*
 * Turns one revolution of samples into five figures, three curves and three marks. Evaluate checks
 * its input, writes a signed and shifted copy into the caller's buffer and transforms it. The
 * tooth-to-tooth search, the means, the curves and the marks follow in that order, because the
 * means read the search result and the marks read abscissas that the means step leaves behind. The
 * spectrum, the best record and the mark values are members through which these steps pass data
 * and describe the last revolution, while the means carry over from call to call.
 */
#include "evaluation-modules/CompositeActionEvaluation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace CompositeAction {

namespace {

// Extremes of w[first .. last], both ends included, first occurrences.
SExtremeRecord Extremes(float const* w, unsigned first, unsigned last) {
    SExtremeRecord r;
    r.minimum = w[first];
    r.maximum = w[first];
    r.minIndex = static_cast<int32_t>(first);
    r.maxIndex = static_cast<int32_t>(first);
    for (unsigned i = first + 1; i <= last; ++i) {
        if (w[i] < r.minimum) {
            r.minimum = w[i];
            r.minIndex = static_cast<int32_t>(i);
        }
        if (w[i] > r.maximum) {
            r.maximum = w[i];
            r.maxIndex = static_cast<int32_t>(i);
        }
    }
    return r;
}

// Three half-pitch segments in a row span 1.5 pitches, so a stretch of one pitch fits inside some
// window of three, wherever it begins. With 1024 samples and z = 16 the pitch is 64, the half
// pitch 32 and the segments number 32, which gives 30 windows inside the revolution and two over
// its end. The samples are borrowed and must outlive the object.
class CToothSearch {
public:
    CToothSearch(float const* w, unsigned count, float z)
        : m_w(w), m_n(count), m_pitch(static_cast<float>(count) / z), m_half(m_pitch * 0.5f),
          m_segments(static_cast<unsigned>(2.0f * z)), m_best(SExtremeRecord::Fresh()) {}

    SExtremeRecord Run() {
        std::array<SExtremeRecord, 3> window;
        float position = 0.0f;
        SExtremeRecord first, second;
        for (unsigned j = 0; j < m_segments; ++j) {
            SExtremeRecord const s = Segment(j, position);
            position += m_half;
            if (j == 0)
                first = s;
            else if (j == 1)
                second = s;
            // The window slides by one segment, so each segment's extremes are searched once and
            // reused in up to three windows. The first two passes leave default records in it,
            // hence the wait for j >= 2.
            window = {window[1], window[2], s};
            if (j >= 2)
                Evaluate(window[0], window[1], window[2]);
        }
        // The last two windows continue from the tail into the first segments. Lifting those by
        // the step between last and first sample lets them join on without a jump: with w[0] = 1
        // and w[n - 1] = 3 the head is raised by 2.
        float const o = m_w[m_n - 1] - m_w[0];
        first.offset = o;
        second.offset = o;
        Evaluate(window[1], window[2], first);
        Evaluate(window[2], first, second);
        // No window with a positive spread (a flat revolution): no deviation, not the fresh
        // record's unbounded one.
        if (m_best.minIndex < 0 || m_best.maxIndex < 0)
            return SExtremeRecord::Empty();
        return m_best;
    }

private:
    // The start is cut to a whole sample and the length rounded up, so neighbours may overlap but
    // leave no gap: a half pitch of 2.67 gives samples 0 to 2, then 2 to 4. The last segment
    // rounds down instead, and the clamp keeps it at one sample or more and inside the array.
    SExtremeRecord Segment(unsigned j, float position) const {
        unsigned const start = std::min(static_cast<unsigned>(position), m_n - 1);
        unsigned length =
            j + 1 == m_segments ? static_cast<unsigned>(m_half) : static_cast<unsigned>(std::ceil(m_half));
        length = std::clamp(length, 1u, m_n - start);
        return Extremes(m_w, start, start + length - 1);
    }

    void Evaluate(SExtremeRecord const& a, SExtremeRecord const& b, SExtremeRecord const& c) {
        float const mA = a.minimum + a.offset, MA = a.maximum + a.offset;
        float const mB = b.minimum + b.offset, MB = b.maximum + b.offset;
        float const mC = c.minimum + c.offset, MC = c.maximum + c.offset;
        float const d = std::max({MA, MB, MC}) - std::min({mA, mB, mC});
        // The full window spread bounds what narrowing can yield, so a window that cannot beat the
        // best is dropped early. Being strict, the test keeps the earliest of equal spreads.
        if (!(d > m_best.spread))
            return;
        SExtremeRecord candidate;
        candidate.minimum = mB > mA ? mA : mB;
        candidate.minIndex = mB > mA ? a.minIndex : b.minIndex;
        if (candidate.minimum > mC) {
            candidate.minimum = mC;
            candidate.minIndex = c.minIndex;
        }
        candidate.maximum = MA > MB ? MA : MB;
        candidate.maxIndex = MA > MB ? a.maxIndex : b.maxIndex;
        if (MC > candidate.maximum) {
            candidate.maximum = MC;
            candidate.maxIndex = c.maxIndex;
        }
        int lo = std::min(candidate.minIndex, candidate.maxIndex);
        int hi = std::max(candidate.minIndex, candidate.maxIndex);
        int const n = static_cast<int>(m_n);
        // The two extremes may be less than a pitch apart directly or around the end. For n = 1024
        // and a pitch of 64, indices 10 and 60 pass with 50, and 12 and 1020 pass with 1024 - 1008
        // = 16.
        if (m_pitch > static_cast<float>(hi - lo) || m_pitch > static_cast<float>(n - (hi - lo))) {
            candidate.spread = d;
            // The offset is already contained in the two values, so it is cleared to keep it from
            // being added twice.
            candidate.offset = 0.0f;
            m_best = candidate;
            return;
        }
        // A window covers about 1.5 pitches, so indices farther apart than that (96 samples for a
        // pitch of 64) must lie on both sides of the revolution's end.
        bool wrap = (hi - lo) > static_cast<int>(std::ceil(1.5 * static_cast<double>(m_pitch)));
        bool const loIsMin = lo == candidate.minIndex;
        SExtremeRecord result;
        if (wrap) {
            NarrowOverTheEnd(candidate, c.offset, loIsMin, lo, hi);
            wrap = static_cast<float>(hi) + m_pitch > static_cast<float>(n);
        } else
            NarrowInside(candidate, loIsMin, lo, hi);
        if (wrap) {
            result = Extremes(m_w, static_cast<unsigned>(hi), m_n - 1);
            SExtremeRecord const head = Extremes(m_w, 0, static_cast<unsigned>(lo));
            if (result.minimum > head.minimum + c.offset) {
                result.minimum = head.minimum + c.offset;
                result.minIndex = head.minIndex;
            }
            if (head.maximum + c.offset > result.maximum) {
                result.maximum = head.maximum + c.offset;
                result.maxIndex = head.maxIndex;
            }
        } else
            result = Extremes(m_w, static_cast<unsigned>(lo), static_cast<unsigned>(hi));
        // Narrowing may have moved an end off its extreme, so the remaining stretch was searched
        // again, and its smaller spread has to beat the best once more.
        float const d2 = result.maximum - result.minimum;
        if (d2 > m_best.spread) {
            result.offset = 0.0f;
            result.spread = d2;
            m_best = result;
        }
    }

    // Works like NarrowInside, but the stretch runs from hi over the end to lo, so hi moves up and
    // lo moves down. Its length g is counted modulo n, and lo and hi are handed back in ascending
    // order.
    void NarrowOverTheEnd(SExtremeRecord const& candidate, float offset, bool loIsMin, int& lo, int& hi) const {
        int const n = static_cast<int>(m_n);
        float c = (loIsMin ? candidate.minimum : candidate.maximum) + offset;
        float e = loIsMin ? candidate.maximum : candidate.minimum;
        int g = n - (hi - lo);
        while (static_cast<float>(g) > m_pitch) {
            if (lo == 0) {
                c -= offset;
                lo = n;
            }
            if (hi + 1 == n) {
                e += offset;
                hi = 0;
            }
            if (std::fabs(e - m_w[hi + 1]) > std::fabs(c - m_w[lo - 1]))
                --lo;
            else
                ++hi;
            g = lo - hi;
            if (g < 0)
                g += n;
        }
        if (lo == n)
            lo = 0;
        if (hi < lo)
            std::swap(lo, hi);
    }

    // Shortens the stretch sample by sample until it fits the pitch, giving up the end whose next
    // sample lies nearer to the extreme held there. With 0 at lo followed by 4, and 10 at hi
    // preceded by 9, hi steps back because it loses 1 instead of 4.
    void NarrowInside(SExtremeRecord const& candidate, bool loIsMin, int& lo, int& hi) const {
        float const c = loIsMin ? candidate.minimum : candidate.maximum;
        float const e = loIsMin ? candidate.maximum : candidate.minimum;
        while (static_cast<float>(hi - lo) > m_pitch) {
            if (std::fabs(e - m_w[hi - 1]) > std::fabs(c - m_w[lo + 1]))
                ++lo;
            else
                --hi;
        }
    }

    float const* m_w;
    unsigned m_n;
    float m_pitch;
    float m_half;
    unsigned m_segments;
    SExtremeRecord m_best;
};

bool PowerOfTwo(unsigned n) { return n >= 2 && (n & (n - 1)) == 0; }

}  // namespace

// The spread of 0 lets a positive spread replace the record, and the indices of -1 tell Run that
// none did.
SExtremeRecord SExtremeRecord::Fresh() { return {-FLT_MAX, -1, FLT_MAX, -1, 0.0f, 0.0f}; }

SExtremeRecord ToothToToothSearch(float const* w, unsigned count, float z) {
    // Written as a negation so that a NaN tooth count is refused too. The other limits leave at
    // least one sample per half pitch.
    if (!(z >= 2.0f) || count < 4 || static_cast<float>(count) < 2.0f * z)
        return SExtremeRecord::Empty();
    return CToothSearch(w, count, z).Run();
}

CRevolutionEvaluation::CRevolutionEvaluation() { m_transform.SetFftType(CIpFft::FftCcs); }

void CRevolutionEvaluation::ResetMeans() { m_means.fill(0.0f); }

bool CRevolutionEvaluation::Evaluate(float const* samples, unsigned count, SRevolution const& revolution,
                                     CAlignedMem<float>& work, CString& error) {
    if (samples == nullptr || !PowerOfTwo(count)) {
        error.Format(L"a revolution of %u samples is not a power of two of at least 2", count);
        return false;
    }
    // The input checks come before the first write to a member, so a refused revolution leaves
    // means and curves as they were.
    if (!std::isfinite(revolution.step) || !std::isfinite(revolution.z) || !std::isfinite(revolution.zeroOffset)) {
        error = L"the step, tooth count or zero offset is not a finite number";
        return false;
    }
    if (revolution.z >= 2.0f && static_cast<float>(count) < 2.0f * revolution.z) {
        error.Format(L"a revolution of %u samples is shorter than twice its %g teeth", count,
                     static_cast<double>(revolution.z));
        return false;
    }
    if (revolution.n == 0) {
        error = L"the revolution number 0 counts no revolution";
        return false;
    }
    if (!std::all_of(samples, samples + count, [](float v) { return std::isfinite(v); })) {
        error = L"the revolution holds a sample that is not a finite number";
        return false;
    }
    // The working buffer only grows, so it can serve signals of different lengths. The spectrum
    // must fit exactly: its count / 2 + 1 complex values take count + 2 floats.
    if (work.size() < count)
        work.alloc(count);
    if (m_spectrum.size() != count + 2)
        m_spectrum.alloc(count + 2);
    if (work.size() < count || m_spectrum.size() != count + 2) {
        error = L"no memory for the revolution";
        return false;
    }
    float* w = work.data();
    float const sign = revolution.reverse ? -1.0f : 1.0f;
    // The diameter is twice the mean displacement, so half the offset here moves the diameter by
    // the whole offset: 0.5 adds 0.25 to each sample and 0.5 to the diameter. The sign is applied
    // first and leaves the offset alone.
    float const shift = revolution.zeroOffset * 0.5f;
    for (unsigned i = 0; i < count; ++i)
        w[i] = samples[i] * sign + shift;
    if (!m_transform.RealFwd(w, m_spectrum.data(), count)) {
        error = L"the transform of the revolution failed";
        return false;
    }
    auto const [lowest, highest] = std::minmax_element(w, w + count);
    float const minimum = *lowest, maximum = *highest;
    m_best = revolution.z < 2.0f ? SExtremeRecord::Empty() : ToothToToothSearch(w, count, revolution.z);
    UpdateMeans(count, revolution, minimum, maximum);
    if (!BuildCurves(w, count, revolution.step)) {
        error = L"no memory for the curves of the revolution";
        return false;
    }
    if (revolution.scope)
        BuildMarks(w, count, revolution, minimum, maximum);
    return true;
}

void CRevolutionEvaluation::UpdateMeans(unsigned count, SRevolution const& revolution, float minimum, float maximum) {
    float const* s = m_spectrum.data();
    // Running mean without a stored sum: for n = 4 an old mean of 10 and a new value of 14 give 10
    // * 0.75 + 14 * 0.25 = 11. For n = 1 the old value has weight 0.
    float const m = 1.0f / static_cast<float>(revolution.n);
    float const k = 1.0f - m;
    float const x1 = std::hypot(s[2], s[3]);
    m_means[kDiameter] = m_means[kDiameter] * k + (m * 2.0f) * s[0];
    // s[2] and s[3] are the real and imaginary part of the once-per-revolution component. Its
    // amplitude is twice the magnitude, and its peak-to-peak value four times.
    m_means[kRunOut] = m_means[kRunOut] * k + (m * 4.0f) * x1;
    m_means[kRadial] = m_means[kRadial] * k + (maximum - minimum) * m;
    m_means[kToothToTooth] = m_means[kToothToTooth] * k + (m_best.maximum - m_best.minimum) * m;

    // The position of fi and the abscissas of the tooth-to-tooth mark, from the last revolution.
    float const t = static_cast<float>(count) * revolution.step;
    float const px = revolution.z != 0.0f ? t / revolution.z : 0.0f;
    float const half = px * 0.5f;
    m_markX.fill(0.0f);
    m_means[kPosition] = 0.0f;
    if (!(revolution.z > 0.0f))
        return;
    int a = m_best.minIndex, b = m_best.maxIndex;
    bool const ordered = a < b;
    if (!ordered)
        std::swap(a, b);
    // The mark is drawn from left to right, so A is the value of the extreme that comes first and
    // B that of the later one, whichever of them is the minimum.
    m_markA = ordered ? m_best.minimum : m_best.maximum;
    m_markB = ordered ? m_best.maximum : m_best.minimum;
    bool const within = px >= static_cast<float>(b - a) * revolution.step;
    // The shorter way between the extremes counts: indices 10 and 1000 of 1024 are 34 samples
    // apart around the end. dd is then half that distance, 17.
    int dd = within ? b - a : static_cast<int>(count) - (b - a);
    dd >>= 1;
    float const xm = static_cast<float>(a + dd) * revolution.step;
    float const xa = static_cast<float>(a - dd) * revolution.step;
    float const xb = static_cast<float>(b + dd) * revolution.step;
    if (within)
        m_markX = {xm - half, xm, xm + half};
    else if (xa > 0.0f)
        m_markX = {xa, xa + half, xb - half};
    else
        m_markX = {xa + half, xb - half, xb};
    // The position is expressed in pitches, not in X units. Extremes at samples 100 and 140 with a
    // pitch of 64 have their middle at 120, which gives 1.875.
    m_means[kPosition] = m_markX[1] / px;
}

bool CRevolutionEvaluation::BuildCurves(float const* w, unsigned count, float step) {
    float* s = m_spectrum.data();
    // Clearing everything from the second harmonic up leaves the mean and the once-per-revolution
    // wave, which the inverse transform turns into the run-out curve. The filtered curve is what
    // remains of the signal without them, so it no longer holds the mean. The first four floats
    // survive for BuildMarks.
    std::fill(s + 4, s + count + 2, 0.0f);
    if (!m_runOut.FormatCurve(count, 0.0f, step) || !m_filtered.FormatCurve(count, 0.0f, step))
        return false;
    if (!m_transform.RealInvCCS(s, m_runOut.FDataA(), count))
        return false;
    float* filtered = m_filtered.FDataA();
    float const* runOut = m_runOut.FData();
    for (unsigned i = 0; i < count; ++i)
        filtered[i] = w[i] - runOut[i];
    // The samples were written straight into the curves' storage, so the ranges can be taken only
    // now.
    m_runOut.CalcRange(CVisDataItem::daY);
    m_filtered.CalcRange(CVisDataItem::daY);
    return true;
}

void CRevolutionEvaluation::BuildMarks(float const* w, unsigned count, SRevolution const& revolution, float minimum,
                                       float maximum) {
    m_source.CopyCurve(w, count, 0.0f, revolution.step);
    float const t = static_cast<float>(count) * revolution.step;
    float const mean = m_spectrum.data()[0];
    m_deviationMark.StartPolygon(2);
    m_deviationMark.AddPoint(0.0f, mean);
    m_deviationMark.AddPoint(t, mean);
    m_deviationMark.PolygonCompleted(0);
    m_radialMark.StartPolygon(5);
    m_radialMark.AddPoint(0.0f, maximum);
    m_radialMark.AddPoint(t, maximum);
    m_radialMark.AddPoint(t, minimum);
    m_radialMark.AddPoint(0.0f, minimum);
    m_radialMark.AddPoint(0.0f, maximum);
    m_radialMark.PolygonCompleted(0);
    // Two level lines joined by an upright one: A up to the middle abscissa, B after it. Without
    // teeth the polygon is completed with no points, which replaces the mark of an earlier
    // revolution.
    m_toothMark.StartPolygon(4);
    if (revolution.z > 0.0f) {
        m_toothMark.AddPoint(m_markX[0], m_markA);
        m_toothMark.AddPoint(m_markX[1], m_markA);
        m_toothMark.AddPoint(m_markX[1], m_markB);
        m_toothMark.AddPoint(m_markX[2], m_markB);
    }
    m_toothMark.PolygonCompleted(0);
}

}  // namespace CompositeAction
