#include "Sibrant/VisDataItemCollection.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <vector>

CVisDataItemCollection_Base::CVisDataItemCollection_Base(CVisDataItemCollection_Base const& other)
    : m_calcIntervalMean(other.m_calcIntervalMean), m_work{other.m_work[0], other.m_work[1], other.m_work[2],
                                                           other.m_work[3]},
      m_count(other.m_count), m_start(other.m_start), m_width(other.m_width) {}

CVisDataItemCollection_Base& CVisDataItemCollection_Base::operator=(CVisDataItemCollection_Base const& other) {
    if (this != &other) {
        m_calcIntervalMean = other.m_calcIntervalMean;
        for (int i = 0; i < 4; ++i)
            m_work[i] = other.m_work[i];
        m_count = other.m_count;
        m_start = other.m_start;
        m_width = other.m_width;
    }
    return *this;
}

CVisDataItemCollection_Base::~CVisDataItemCollection_Base() = default;

bool CVisDataItemCollection_Base::CalcOverallMean(float&, float&) const { return false; }

bool CVisDataItemCollection_Base::CalcMinMaxVectors(CVisDataVector&, CVisDataVector&, float) const { return false; }

bool CVisDataItemCollection_Base::CalcMeanStddevVectors(CVisDataVector&, CVisDataVector&, float) const { return false; }

bool CVisDataItemCollection_Base::CalcMaximumPolygon(CVisDataPolygon&, float) const { return false; }

bool CVisDataItemCollection_Base::CalcRegressionPolygon(CVisDataPolygon&, float) const { return false; }

void CVisDataItemCollection_Base::VisitIntervals(void (*)(void*, unsigned, Span const&), void*) const {}

bool CVisDataItemCollection_Base::HilfsvektorenVorbereiten(float interval) const {
    Range_t const range = MaxRange(CVisDataItem::daX);
    float const lo = range.first;
    float const hi = range.second;
    if (lo > hi)
        return false;
    float start = lo;
    unsigned n = 1;
    if (interval > 0.0f) {
        start = std::trunc(lo / interval) * interval;
        if (lo < 0.0f)
            start -= interval;
        float const intervals = (hi - lo) / interval;
        if (!(intervals < 4294967295.0f))
            return false;
        n = static_cast<unsigned>(intervals);
        if (hi > start + static_cast<float>(n) * interval)
            ++n;
    } else {
        interval = (static_cast<float>(static_cast<int>((hi - lo) * 0.0105f)) + 0.5f) * 100.0f;
    }
    for (auto& work : m_work) {
        if (!work.FormatCurve(n, start, interval))
            return false;
        work.SetZero();
    }
    if (!m_count.FormatCurve(n, start, interval))
        return false;
    std::fill(m_count.IData(), m_count.IData() + n, 0);
    m_start = start;
    m_width = interval;
    return true;
}

float CVisDataItemCollection_Base::IntervalValue(Span const& span) const {
    if (m_calcIntervalMean)
        return DVL::VectorSum(span.y, span.count, span.stride) / static_cast<float>(span.count);
    float low = 0.0f;
    float high = 0.0f;
    DVL::VectorMinMax(span.y, span.count, span.stride, low, high);
    return high;
}

bool CVisDataItemCollection_Base::MeanStddevCurves(CVisDataVector& mean, CVisDataVector& stddev, float interval) const {
    if (!HilfsvektorenVorbereiten(interval))
        return false;
    float* sums = m_work[0].FDataA();
    float* squares = m_work[1].FDataA();
    int* counts = m_count.IData();
    ForEachInterval([&](unsigned j, Span const& span) {
        float const v = IntervalValue(span);
        sums[j] += v;
        squares[j] += v * v;
        ++counts[j];
    });
    for (unsigned j = 0; j < m_count.DLen(); ++j) {
        if (counts[j] == 1)
            squares[j] = 0.0f;
        else if (counts[j] > 1) {
            float const c = static_cast<float>(counts[j]);
            float const m = sums[j] / c;
            sums[j] = m;
            squares[j] = std::sqrt(std::max(0.0f, squares[j] / c - m * m));
        }
    }
    auto average = [](float left, float right) { return (left + right) / 2.0f; };
    FillGaps(m_work[0], average);
    FillGaps(m_work[1], average);
    mean = m_work[0];
    stddev = m_work[1];
    return true;
}

bool CVisDataItemCollection_Base::MinMaxEnvelopes(float interval) const {
    if (!HilfsvektorenVorbereiten(interval))
        return false;
    float* lower = m_work[0].FDataA();
    float* upper = m_work[1].FDataA();
    int* counts = m_count.IData();
    ForEachInterval([&](unsigned j, Span const& span) {
        float low = IntervalValue(span);
        float high = low;
        if (span.x == nullptr && !m_calcIntervalMean)
            DVL::VectorMinMax(span.y, span.count, span.stride, low, high);
        lower[j] = std::min(lower[j], low);
        upper[j] = std::max(upper[j], high);
        ++counts[j];
    });
    FillGaps(m_work[0], [](float left, float right) { return std::min(left, right); });
    FillGaps(m_work[1], [](float left, float right) { return std::max(left, right); });
    return true;
}

bool CVisDataItemCollection_Base::EnvelopeCurves(CVisDataVector& lower, CVisDataVector& upper, float interval) const {
    if (!MinMaxEnvelopes(interval))
        return false;
    lower = m_work[0];
    upper = m_work[1];
    return true;
}

bool CVisDataItemCollection_Base::Regression(CVisDataPolygon& polygon, float interval) const {
    if (!HilfsvektorenVorbereiten(interval))
        return false;
    float* meanX = m_work[0].FDataA();
    float* meanY = m_work[1].FDataA();
    float* variance = m_work[2].FDataA();
    float* covariance = m_work[3].FDataA();
    int* counts = m_count.IData();
    std::vector<float> positions;
    ForEachInterval([&](unsigned j, Span const& span) {
        float const* x = span.x;
        unsigned xStride = span.stride;
        if (x == nullptr) {
            // Each position from the item's own index, as a row of the whole item gives it.
            positions.resize(span.count);
            for (unsigned k = 0; k < span.count; ++k)
                positions[k] = static_cast<float>(span.first + k) * span.dx + span.x0;
            x = positions.data();
            xStride = 1;
        }
        float mx = 0.0f;
        float my = 0.0f;
        variance[j] += DVL::VectorVarianz(x, span.count, xStride, &mx);
        meanX[j] += mx;
        covariance[j] += DVL::VectorKovarianz(span.y, span.stride, x, xStride, span.count, &my);
        meanY[j] += my;
        ++counts[j];
    });
    RegressionsPolygonBauen(polygon);
    return true;
}

void CVisDataItemCollection_Base::RegressionsPolygonBauen(CVisDataPolygon& polygon) const {
    unsigned const n = m_count.DLen();
    std::vector<float> slopes(n, 0.0f);
    std::vector<float> intercepts(n, 0.0f);
    for (unsigned j = 0; j < n; ++j) {
        int const count = m_count[j];
        if (count < 1)
            continue;
        float const c = static_cast<float>(count);
        float const mx = m_work[0][j] / c;
        float const my = m_work[1][j] / c;
        float const variance = m_work[2][j] / c;
        slopes[j] = variance == 0.0f ? 0.0f : (m_work[3][j] / c) / variance;
        intercepts[j] = my - slopes[j] * mx;
    }
    auto line = [&](unsigned j, float x) { return slopes[j] * x + intercepts[j]; };
    BoundaryPolygon(polygon, n, m_width, [&](unsigned k, float x) {
        if (k == 0)
            return line(0, x);
        if (k == n)
            return line(n - 1, x);
        return (line(k - 1, x) + line(k, x)) / 2.0f;
    });
}

bool CVisDataItemCollection_Base::ConstructLinearPolygon(CVisDataPolygon& polygon, float interval, float intercept,
                                                         float slope) const {
    if (!HilfsvektorenVorbereiten(interval))
        return false;
    BoundaryPolygon(polygon, m_count.DLen(), m_width, [&](unsigned, float x) { return slope * x + intercept; });
    return true;
}

// Vector collection.

void CVisDataVectorCollection::VisitIntervals(void (*visit)(void*, unsigned, Span const&), void* context) const {
    unsigned const n = m_count.DLen();
    for (unsigned i = 0; i < Count(); ++i) {
        CVisDataVector const& item = (*this)[i];
        float end = m_start;
        int e = item.GetIndexA(m_start);
        for (unsigned j = 0; j < n; ++j) {
            int const s = e;
            if (s >= static_cast<int>(item.DLen()))
                break;
            end += m_width;
            e = item.GetIndexA(end);
            if (e < 0)
                continue;
            int const first = std::max(s, 0);
            int const last = std::min(e, static_cast<int>(item.DLen()));
            if (last > first) {
                Span const span{item.FData() + first, nullptr,       static_cast<unsigned>(last - first), 1,
                                item.XRange().first,  item.XDelta(), static_cast<unsigned>(first)};
                visit(context, j, span);
            }
        }
    }
}

bool CVisDataVectorCollection::ValuesFinite() const {
    for (unsigned i = 0; i < Count(); ++i) {
        CVisDataVector const& item = (*this)[i];
        if (!DVL::VectorAllFinite(item.FData(), item.DLen(), 1) || !std::isfinite(item.XRange().first) ||
            !std::isfinite(item.XRange().second))
            return false;
    }
    return true;
}

bool CVisDataVectorCollection::CalcOverallMean(float& x, float& y) const {
    if (IsEmpty())
        return false;
    float sx = 0.0f;
    float sy = 0.0f;
    for (unsigned i = 0; i < Count(); ++i) {
        CVisDataVector const& item = (*this)[i];
        sx += (item.XRange().first + item.XRange().second) / 2.0f;
        sy += DVL::VectorMean(item.FData(), item.DLen(), 1);
    }
    x = sx / static_cast<float>(Count());
    y = sy / static_cast<float>(Count());
    return true;
}

bool CVisDataVectorCollection::CalcMinMaxVectors(CVisDataVector& lower, CVisDataVector& upper, float interval) const {
    return EnvelopeCurves(lower, upper, interval);
}

bool CVisDataVectorCollection::CalcMeanStddevVectors(CVisDataVector& mean, CVisDataVector& stddev,
                                                     float interval) const {
    return MeanStddevCurves(mean, stddev, interval);
}

bool CVisDataVectorCollection::CalcMaximumPolygon(CVisDataPolygon& polygon, float interval) const {
    if (IsEmpty())
        return false;
    float const width = std::max(interval, (*this)[0].XDelta());
    if (!CalcInternalMinMaxVectors(width))
        return false;
    unsigned const n = m_work[1].DLen();
    CVisDataVector const& upper = m_work[1];
    BoundaryPolygon(polygon, n, m_width, [&](unsigned k, float) {
        if (k == 0)
            return upper[0];
        if (k == n)
            return upper[n - 1];
        return std::max(upper[k - 1], upper[k]);
    });
    return true;
}

bool CVisDataVectorCollection::CalcRegressionPolygon(CVisDataPolygon& polygon, float interval) const {
    return Regression(polygon, interval);
}

// Polygon collection.

void CVisDataPolygonCollection::VisitIntervals(void (*visit)(void*, unsigned, Span const&), void* context) const {
    unsigned const n = m_count.DLen();
    for (unsigned i = 0; i < Count(); ++i) {
        CVisDataPolygon const& item = (*this)[i];
        unsigned const points = item.NPoints();
        if (points == 0 || m_start > item.Point(points - 1))
            continue;
        unsigned k = 0;
        float end = m_start;
        for (unsigned j = 0; j < n && k < points; ++j) {
            end += m_width;
            unsigned const first = k;
            while (k < points && item.Point(k) < end)
                ++k;
            if (k > first)
                visit(context, j,
                      Span{item.FData() + 2 * first + 1, item.FData() + 2 * first, k - first, 2, 0.0f, 0.0f, first});
        }
    }
}

bool CVisDataPolygonCollection::ValuesFinite() const {
    for (unsigned i = 0; i < Count(); ++i)
        if (!DVL::VectorAllFinite((*this)[i].FData(), 2 * (*this)[i].NPoints(), 1))
            return false;
    return true;
}

bool CVisDataPolygonCollection::CalcOverallMean(float& x, float& y) const {
    if (IsEmpty())
        return false;
    float sx = 0.0f;
    float sy = 0.0f;
    for (unsigned i = 0; i < Count(); ++i) {
        CVisDataPolygon const& item = (*this)[i];
        sx += DVL::VectorMean(item.FData(), item.NPoints(), 2);
        sy += DVL::VectorMean(item.FData() + 1, item.NPoints(), 2);
    }
    x = sx / static_cast<float>(Count());
    y = sy / static_cast<float>(Count());
    return true;
}

bool CVisDataPolygonCollection::CalcMinMaxVectors(CVisDataVector& lower, CVisDataVector& upper, float interval) const {
    return EnvelopeCurves(lower, upper, interval);
}

bool CVisDataPolygonCollection::CalcMeanStddevVectors(CVisDataVector& mean, CVisDataVector& stddev,
                                                      float interval) const {
    return MeanStddevCurves(mean, stddev, interval);
}

bool CVisDataPolygonCollection::CalcRegressionPolygon(CVisDataPolygon& polygon, float interval) const {
    return Regression(polygon, interval);
}

bool CVisDataPolygonCollection::CalcMaximumPolygon(CVisDataPolygon& polygon, float interval) const {
    Range_t const range = MaxRange(CVisDataItem::daX);
    float const lo = range.first;
    float const hi = range.second;
    if (lo > hi || IsEmpty())
        return false;
    if (Count() == 1) {
        polygon = (*this)[0];
        return true;
    }
    float const width =
        interval > 0.0f
            ? interval
            : ((*this)[0].NPoints() != 0 ? (hi - lo) / 2.0f / static_cast<float>((*this)[0].NPoints()) : 0.0f);
    if (!(width > 0.0f))
        return false;
    polygon.StartPolygon(64);
    for (float a = lo; a < hi; a += width) {
        float const b = a + width;
        float const middle = (a + b) / 2.0f;
        bool found = false;
        float px = 0.0f;
        float py = 0.0f;
        for (unsigned i = 0; i < Count(); ++i) {
            CVisDataPolygon const& item = (*this)[i];
            unsigned first = 0;
            unsigned last = 0;
            if (item.NPoints() == 0 || item.Point(item.NPoints() - 1) < b ||
                item.GetIndexInterval(a, b, first, last) == 0)
                continue;
            float m = item.Value(first);
            for (unsigned k = first + 1; k <= last; ++k)
                m = std::max(m, item.Value(k));
            float const position = first == last ? item.Point(first) : middle;
            if (!found) {
                px = position;
                py = m;
                found = true;
            } else {
                py = std::max(py, m);
                if (position != px)
                    px = middle;
            }
        }
        if (found)
            polygon.AddPoint(px, py);
        if (!(b > a))
            break;
    }
    polygon.PolygonCompleted(1);
    return true;
}
