/*
 * Keeps an exponentially weighted mean and mean square of the measured curves, in float curves for
 * the callers and in double vectors for the variance. Vorlage() sets up the storage, and each
 * NeueMessung() scales what was learned and adds the new curve. Deviation and limit are not
 * updated by a step: StandardAbwBilden() and GrenzeBilden() form them on request, so a limit has
 * to be formed again before rating against newly learned data. The rating calls then walk the x
 * range that a curve and the chosen reference share.
 */
#include "legacy/KurvenLernWerkzeug.h"

#include "legacy/internal/CurveParts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using antrel::CopyInto;
using antrel::OwnIndexRange;
using antrel::OwnXRange;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Calls f(i, v) for every index i of r over the common range of r's valid range and the
// curve's own range, v being the curve's value there: the sample at the same offset when both
// have one spacing, else the sample at the curve's index of r's point. False when the ranges
// do not overlap.
template <class F>
bool ForEachCommonPoint(CSigCurveExt const& r, CSigCurve const& curve, F f) {
    if (r.DLen() == 0 || curve.DLen() == 0)
        return false;
    float start = 0, end = 0;
    OwnXRange(curve, start, end);
    float a = std::max(r.VMin(), start);
    float b = std::min(r.VMax(), end);
    // Written as a negation so that a NaN bound also counts as no overlap.
    if (!(a <= b))
        return false;
    int i0 = static_cast<int>(r.GetIndex(a));
    int i1 = std::min(static_cast<int>(r.GetIndex(b)), r.IMax());
    int first = 0, last = 0;
    OwnIndexRange(curve, first, last);
    float const* v = curve.FData();
    if (r.XDelta() == curve.XDelta()) {
        int j0 = static_cast<int>(curve.GetIndex(a));
        // A shorter curve ends the comparison at its own last point.
        i1 = std::min(i1, i0 + (last - j0));
        if (i1 < i0)
            return false;
        for (int i = i0; i <= i1; ++i)
            f(i, v[j0 + (i - i0)]);
        return true;
    }
    if (i1 < i0)
        return false;
    // The curve is sampled, not interpolated: with a coarser spacing one of its samples can serve
    // several points of r, with a finer one some are skipped.
    for (int i = i0; i <= i1; ++i)
        f(i, v[curve.GetIndex(r.GetPoint(i))]);
    return true;
}

}  // namespace

CKurvenLernWerkzeug::CKurvenLernWerkzeug() : m_generator(std::make_unique<CExpAverFacGenerator>(1, 10000)) {}

CKurvenLernWerkzeug::~CKurvenLernWerkzeug() = default;

void CKurvenLernWerkzeug::NameCurves() {
    struct Named {
        CSigCurveExt* curve;
        wchar_t const* suffix;
    };
    for (Named n : {Named{m_mean.get(), L"-avg"}, Named{m_square.get(), L"-sqa"}, Named{m_deviation.get(), L"-stdv"},
                    Named{m_limit.get(), L"-lim"}}) {
        if (n.curve)
            n.curve->SetName((m_name + n.suffix).GetString());
    }
}

void CKurvenLernWerkzeug::Vorlage(CSigCurve const* templ) {
    if (!templ || templ->DLen() == 0 || !std::isfinite(templ->XMin()) || !std::isfinite(templ->XMax()))
        return;
    m_name = templ->Name();
    // Existing curve objects are refilled, not replaced, so pointers obtained from the accessors
    // stay valid.
    for (auto* curve : {&m_mean, &m_square, &m_deviation, &m_limit}) {
        if (!*curve)
            *curve = std::make_unique<CSigCurveExt>(templ->DLen());
        CopyInto(**curve, *templ);
    }
    NameCurves();
    // The template's samples stay in the curves until a restart, in both precisions.
    m_meanD.assign(m_mean->FData(), m_mean->FData() + m_mean->DLen());
    m_squareD.assign(m_square->FData(), m_square->FData() + m_square->DLen());
}

void CKurvenLernWerkzeug::Vorlage(int n, float xMin, float xMax, wchar_t const* name) {
    if (n <= 0 || n > kMaxPunkte || !std::isfinite(xMin) || !std::isfinite(xMax) || !(xMin < xMax))
        return;
    if (name)
        m_name = name;
    for (auto* curve : {&m_mean, &m_square, &m_deviation, &m_limit}) {
        if (!*curve)
            *curve = std::make_unique<CSigCurveExt>(static_cast<unsigned>(n));
        else if ((*curve)->DLen() != static_cast<unsigned>(n))
            (*curve)->Malloc(static_cast<unsigned>(n));
        (*curve)->SetXMinMax(xMin, xMax);
        (*curve)->ResetVMinMax();
    }
    NameCurves();
    m_meanD.assign(m_mean->FData(), m_mean->FData() + m_mean->DLen());
    m_squareD.assign(m_square->FData(), m_square->FData() + m_square->DLen());
}

void CKurvenLernWerkzeug::Bildungsregel(float offset, float factor, float width) {
    if (!std::isfinite(offset) || !std::isfinite(factor) || !std::isfinite(width))
        return;
    m_offset = offset;
    m_factor = factor;
    m_width = width;
}

void CKurvenLernWerkzeug::ExternerLernFaktor(float w) {
    // An infinite weight would turn the mean into no number at the next step.
    if (std::isnan(w) || w == kInfinity)
        return;
    // The weight is the share of the old mean that is kept: 0.75 adds a new curve with 0.25, and 0
    // leaves only the newest curve. Any negative value, minus infinity included, returns to the
    // generator.
    m_externalOn = w >= 0 ? 1 : 0;
    if (m_externalOn)
        m_external = w;
}

void CKurvenLernWerkzeug::ExterneLernzahl(int n) {
    // The count steers the results: 0 blocks them, 1 forces a deviation of 0, and from 2 on the
    // deviation is computed.
    if (m_mean)
        m_learned = n;
}

void CKurvenLernWerkzeug::ResetAccumulators() {
    std::fill(m_meanD.begin(), m_meanD.end(), 0.0);
    std::fill(m_squareD.begin(), m_squareD.end(), 0.0);
}

void CKurvenLernWerkzeug::Neustart(long timeScale) {
    if (m_mean) {
        m_mean->Nullsetzen();
        // Vorlage() creates mean and square together, so the test of m_mean covers both.
        m_square->Nullsetzen();
        ResetAccumulators();
    }
    if (m_deviation)
        m_deviation->Nullsetzen();
    if (m_limit)
        m_limit->Nullsetzen();
    m_learned = 0;
    m_measured = 0;
    m_generator->SetTimeScale(timeScale > 0 ? timeScale : 10000);
    m_generator->ResetTime();
}

void CKurvenLernWerkzeug::Zeitskala(long timeScale) { m_generator->SetTimeScale(timeScale); }

bool CKurvenLernWerkzeug::Learnable(CSigCurve const& curve) const {
    if (!m_mean || !m_square || m_mean->DLen() == 0 || curve.DLen() == 0)
        return false;
    if (!std::isfinite(curve.XMin()) || !std::isfinite(curve.XMax()) || !(curve.XMin() < curve.XMax()))
        return false;
    // The valid range is where the curve is read along x.
    float start = 0, end = 0;
    OwnXRange(curve, start, end);
    if (!std::isfinite(start) || !std::isfinite(end))
        return false;
    int first = 0, last = 0;
    OwnIndexRange(curve, first, last);
    // A single NaN sample would stay in the mean through all later steps, because scaling and
    // adding keep it NaN until a restart.
    return first <= last && antrel::FiniteOverOwnRange(curve);
}

void CKurvenLernWerkzeug::AddToAccumulators(CSigCurve const& curve, float factor, float weight) {
    // The scratch curves start from the mean's window and receive the curve sampled exactly as
    // the mean does (0 + 1 * v is v), so both precisions see the same values over one range.
    m_sample.MakeSameSize(*m_mean);
    m_sampleSquare.MakeSameSize(*m_square);
    CSigCurveAssistent::AddierenMitQuadrat(&m_sample, &m_sampleSquare, &curve, 1.0f);
    double f = factor;
    // The old values fade at every point, also where the new curve has no samples, and even if the
    // check below ends the step.
    for (double& m : m_meanD)
        m *= f;
    for (double& s : m_squareD)
        s *= f;
    if (!m_sample.IsValid())
        return;
    double w = weight;
    float const* v = m_sample.FData();
    int last = std::min(m_sample.IMax(), static_cast<int>(m_meanD.size()) - 1);
    for (int i = m_sample.IMin(); i <= last; ++i) {
        double x = v[i];
        m_meanD[size_t(i)] += w * x;
        // Squared here in double from the sample; m_sampleSquare holds only the float square and
        // would lose the precision these vectors exist for.
        m_squareD[size_t(i)] += w * x * x;
    }
}

void CKurvenLernWerkzeug::NeueMessung(CSigCurve const* curve) {
    if (!curve || !Learnable(*curve))
        return;
    // The generator advances under an external weight too, and before its factor is read for this
    // step.
    m_generator->TimeStep();
    ++m_learned;
    m_measured = 1;
    float f = m_externalOn ? m_external : m_generator->CurrentFactor();
    // The two weights add up to 1, so a constant series keeps its value. With f = 0.75, mean 10
    // and square 100, a sample of 14 gives mean 7.5 + 3.5 = 11 and square 75 + 49 = 124, hence a
    // variance of 124 - 121 = 3.
    float w = 1.0f - f;
    m_mean->CSigCurve::operator*=(f);
    m_square->CSigCurve::operator*=(f);
    CSigCurveAssistent::AddierenMitQuadrat(m_mean.get(), m_square.get(), curve, w);
    AddToAccumulators(*curve, f, w);
}

float CKurvenLernWerkzeug::Deviation(int i) const {
    // The cast turns a negative index into a huge one, so this test refuses it as well.
    if (size_t(i) >= m_meanD.size() || size_t(i) >= m_squareD.size())
        return 0;
    double m = m_meanD[size_t(i)];
    double variance = m_squareD[size_t(i)] - m * m;
    // Rounding can push a variance of 0 slightly below it, and the root would then be NaN.
    return variance > 0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
}

int CKurvenLernWerkzeug::StandardAbwBilden() {
    if (m_learned == 0 || !m_mean)
        return 0;
    if (!m_deviation)
        m_deviation = std::make_unique<CSigCurveExt>();
    m_deviation->MakeSameSize(*m_mean);
    m_deviation->SetName((m_name + L"-stdv").GetString());
    // One curve has no spread, yet the formula can show some: a first sample of 4 added to zeroed
    // accumulators with weight 0.25 gives mean 1, square 4 and variance 3.
    if (m_learned < 2) {
        m_deviation->Nullsetzen();
        return 1;
    }
    for (unsigned i = 0; i < m_deviation->DLen(); ++i)
        m_deviation->SetAt(i, Deviation(static_cast<int>(i)));
    return 1;
}

int CKurvenLernWerkzeug::GrenzeBilden() {
    if (m_learned == 0 || !m_mean)
        return 0;
    if (!m_limit)
        m_limit = std::make_unique<CSigCurveExt>();
    m_limit->MakeSameSize(*m_mean);
    m_limit->SetName((m_name + L"-lim").GetString());
    m_limit->Nullsetzen();
    // A factor of 0 or less leaves the deviation out, and the limit is then mean plus offset.
    // Otherwise mean 10, deviation 2, factor 3 and offset 1 give 17.
    if (m_learned > 1 && m_factor > 0) {
        for (unsigned i = 0; i < m_limit->DLen(); ++i)
            m_limit->SetAt(i, m_factor * Deviation(static_cast<int>(i)));
    }
    *m_limit += static_cast<CSigCurve const&>(*m_mean);
    *m_limit += m_offset;
    // Comes last because the running maximum has to work on the finished limit.
    Widen();
    return 1;
}

int CKurvenLernWerkzeug::WideningPoints() const {
    // The width is a span along x (not a position counted from xMin): on an axis that does not
    // start at 0 the same width widens by the same number of points.
    float span = m_limit->XMax() - m_limit->XMin();
    if (!(m_width > 0) || !(span > 0))
        return 0;
    float count = static_cast<float>(m_limit->DLen());
    // Rounds to the nearest count: 100 points over a span of 50 with width 2 give 4.5, cut to 4.
    float v = count * m_width / span + 0.5f;
    // Also catches an infinite or NaN result, and must precede the conversion to int, which is
    // undefined for values int cannot hold.
    if (!(v < count))
        v = count - 1;
    return std::min(static_cast<int>(v), kMaxVerbreiterung);
}

void CKurvenLernWerkzeug::Widen() {
    int n = WideningPoints();
    if (n <= 0 || !m_limit->IsValid())
        return;
    int first = m_limit->IMin();
    int last = m_limit->IMax();
    float* v = m_limit->FData();
    // The maxima are read from a copy; taken in place, a raised point would feed the next window
    // and carry one peak on to the end of the curve.
    std::vector<float> unwidened(v + first, v + last + 1);
    // n points before i and n - 1 after it.
    for (int i = first; i <= last; ++i) {
        // With n = 2 the window of point i is i - 2 to i + 1, so a peak at 10 raises points 9 to
        // 12. Both bounds are offsets into the copy, which starts at first.
        int lo = std::max(first, i - n) - first;
        int hi = std::min(last, i + n - 1) - first;
        v[i] = *std::max_element(unwidened.begin() + lo, unwidened.begin() + hi + 1);
    }
}

CSigCurveExt const* CKurvenLernWerkzeug::Reference(int limit) const {
    if (m_learned == 0)
        return nullptr;
    // The limit is whatever GrenzeBilden() last formed; before that it still holds what Vorlage()
    // or Neustart() left there.
    return limit ? m_limit.get() : m_mean.get();
}

float CKurvenLernWerkzeug::RmsAbweichung(CSigCurve const* curve, int reference) const {
    CSigCurveExt const* r = Reference(reference == 1);
    if (!r || !curve)
        return 0;
    double sum = 0;
    int points = 0;
    bool broken = false;
    bool overlap = ForEachCommonPoint(*r, *curve, [&](int i, float v) {
        ++points;
        // A reference point that is not finite (a template's) can be passed by no curve.
        if (!std::isfinite(v) || !std::isfinite((*r)[i]))
            broken = true;
        else if (v > (*r)[i]) {
            float d = (*r)[i] - v;
            sum += d * d;
        }
    });
    // A result of 0 can therefore mean that nothing was exceeded or that nothing could be
    // compared.
    if (!overlap || points == 0)
        return 0;
    if (broken)
        return kInfinity;
    // Divides by all compared points, not just the exceeding ones: four points with one lying 2
    // above the reference give 4 / 4 and a result of 1.
    double mean = sum / points;
    return static_cast<float>(mean > 0 ? std::sqrt(mean) : mean);
}

float CKurvenLernWerkzeug::MaxAbweichung(CSigCurve const* curve, float* where, int reference) const {
    CSigCurveExt const* r = Reference(reference != 0);
    if (!r || !curve)
        return 0;
    float best = 0;
    int at = -1;
    bool overlap = ForEachCommonPoint(*r, *curve, [&](int i, float v) {
        float d = std::isfinite(v) && std::isfinite((*r)[i]) ? v - (*r)[i] : kInfinity;
        // The first point is taken whatever its sign, so a curve wholly below the reference yields
        // a negative result: differences of -3, -1 and -2 give -1. Among equal differences the
        // first point wins.
        if (at < 0 || d > best) {
            best = d;
            at = i;
        }
    });
    if (!overlap || at < 0)
        return 0;
    // The array needs room for three floats: x, the curve's value and the reference's value. It
    // stays unwritten when nothing was compared.
    if (where) {
        float x = r->GetPoint(at);
        where[0] = x;
        where[1] = (*curve)[static_cast<int>(curve->GetIndex(x))];
        where[2] = (*r)[at];
    }
    return best;
}

CString CKurvenLernWerkzeug::GrenzParameterText() const {
    CString text;
    // Offset 1 and factor 3 give " 1.00 + M +  3.00 * S"; the widening is not part of the text.
    text.Format(L"%5.2f + M + %5.2f * S", static_cast<double>(m_offset), static_cast<double>(m_factor));
    return text;
}
