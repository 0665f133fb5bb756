#include "Sibrant/VisDataPolygon.h"

#include "Sibrant/SortOrder.h"

#include "numeric/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CVisDataPolygon, CVisDataItem)

namespace {

struct Pt {
    float x;
    float y;
};

}  // namespace

CVisDataPolygon::CVisDataPolygon() : CVisDataItem(dtPolygon) {}

CVisDataPolygon::CVisDataPolygon(CVisDataPolygon const& other) : CVisDataItem(other), m_points(other.m_points) {}

CVisDataPolygon& CVisDataPolygon::operator=(CVisDataPolygon const& other) {
    if (this != &other) {
        CVisDataItem::operator=(other);
        m_points = other.m_points;
    }
    return *this;
}

CVisDataPolygon& CVisDataPolygon::operator=(CVisDataVector const& vector) {
    CopyInfos(vector);
    if (vector.DLen() == 0) {
        m_points = 0;
        return *this;
    }
    StartPolygon(vector.DLen());
    float x = vector.XRange().first;
    for (unsigned i = 0; i < vector.DLen(); ++i) {
        AddPoint(x, vector[i]);
        x += vector.XDelta();
    }
    PolygonCompleted(1);
    return *this;
}

CVisDataPolygon::~CVisDataPolygon() = default;

void CVisDataPolygon::Reset() {
    CVisDataItem::Reset();
    m_points = 0;
}

void CVisDataPolygon::CalcRange(Dataaxis axis) {
    if (m_points == 0)
        return;
    float const* raw = FData();
    for (int k = 0; k < 2; ++k) {
        if (!(axis & (k == 0 ? daX : daY)))
            continue;
        Range_t range(raw[k], raw[k]);
        for (unsigned i = 1; i < m_points; ++i) {
            range.first = std::min(range.first, raw[2 * i + k]);
            range.second = std::max(range.second, raw[2 * i + k]);
        }
        (k == 0 ? XRange() : YRange()) = range;
    }
}

void CVisDataPolygon::CalcYRangePos(Range_t& positions) const {
    if (m_points == 0) {
        positions = Range_t(0.0f, 0.0f);
        return;
    }
    unsigned low = 0;
    unsigned high = 0;
    for (unsigned i = 1; i < m_points; ++i) {
        if (Value(i) < Value(low))
            low = i;
        if (Value(i) > Value(high))
            high = i;
    }
    positions = Range_t(Point(low), Point(high));
}

unsigned CVisDataPolygon::FirstNotBelow(float x) const {
    unsigned i = 0;
    while (i < m_points && Point(i) < x)
        ++i;
    return i;
}

float CVisDataPolygon::GetValue(float x) const {
    if (m_points == 0)
        return 0.0f;
    if (!RangeValid(YRange()))
        return YRange().first;
    unsigned const i = FirstNotBelow(x);
    if (i == 0)
        return Value(0);
    if (i == m_points)
        return Value(m_points - 1);
    float const x0 = Point(i - 1);
    float const x1 = Point(i);
    float const f = x0 < x1 ? (x - x0) / (x1 - x0) : 0.0f;
    return Value(i - 1) + (Value(i) - Value(i - 1)) * f;
}

CVisDataItem& CVisDataPolygon::AddOffset(float value, Dataaxis axis) {
    float* raw = FDataA();
    for (unsigned i = 0; i < m_points; ++i) {
        if (axis & daX)
            raw[2 * i] += value;
        if (axis & daY)
            raw[2 * i + 1] += value;
    }
    CalcRange(axis);
    return *this;
}

CVisDataItem& CVisDataPolygon::MultFactor(float value, Dataaxis axis) {
    float* raw = FDataA();
    for (unsigned i = 0; i < m_points; ++i) {
        if (axis & daX)
            raw[2 * i] *= value;
        if (axis & daY)
            raw[2 * i + 1] *= value;
    }
    CalcRange(axis);
    return *this;
}

void CVisDataPolygon::StartPolygon(unsigned count) {
    m_points = 0;
    AllocRawData(2 * count);
}

void CVisDataPolygon::AddPoint(float x, float y) {
    if (!ExpandRawData(2 * (m_points + 1)))
        return;
    float* raw = FDataA();
    raw[2 * m_points] = x;
    raw[2 * m_points + 1] = y;
    ++m_points;
}

void CVisDataPolygon::SetValue(unsigned i, float y) {
    if (i < m_points)
        FDataA()[2 * i + 1] = y;
}

void CVisDataPolygon::MovePoint(unsigned i, float x, float y) {
    if (i < m_points) {
        FDataA()[2 * i] = x;
        FDataA()[2 * i + 1] = y;
    }
}

void CVisDataPolygon::DeletePoint(unsigned i) {
    if (i >= m_points)
        return;
    float* raw = FDataA();
    std::memmove(raw + 2 * i, raw + 2 * (i + 1), sizeof(float) * 2 * (m_points - i - 1));
    --m_points;
}

void CVisDataPolygon::SortPoints(bool descending) {
    auto* points = reinterpret_cast<Pt*>(FDataA());
    if (descending)
        std::sort(points, points + m_points,
                  [](Pt const& a, Pt const& b) { return sibrant::DescendingNanLast(a.x, b.x); });
    else
        std::sort(points, points + m_points,
                  [](Pt const& a, Pt const& b) { return sibrant::AscendingNanLast(a.x, b.x); });
}

void CVisDataPolygon::PolygonCompleted(int order) {
    if (m_points == 0)
        return;
    if (order == 1 || order == 2)
        SortPoints(order == 2);
    CalcRange(static_cast<Dataaxis>(daX | daY));
}

void CVisDataPolygon::CopyPolygonPoints(CVisDataPolygon const& other) {
    CopyRawData(other);
    m_points = other.m_points;
}

unsigned CVisDataPolygon::GetIndex(float x) const {
    if (m_points < 2 || x <= XRange().first)
        return 0;
    if (x >= XRange().second)
        return m_points - 1;
    unsigned const i = FirstNotBelow(x);
    if (i == 0)
        return 0;
    if (i == m_points)
        return m_points - 1;
    return x - Point(i - 1) <= Point(i) - x ? i - 1 : i;
}

unsigned CVisDataPolygon::GetIndexInterval(float a, float b, unsigned& first, unsigned& last) const {
    if (m_points == 0 || b < XRange().first || a > XRange().second)
        return 0;
    unsigned const i = FirstNotBelow(a);
    unsigned j = i;
    while (j < m_points && Point(j) < b)
        ++j;
    if (j == i)
        return 0;
    first = i;
    last = j - 1;
    return j - i;
}

CVisDataPolygon& CVisDataPolygon::AbsValue() {
    DVL::VectorAbsValIp(FDataA() + 1, m_points, 2);
    return *this;
}

CVisDataPolygon& CVisDataPolygon::ClipppingMinMax(float a, float b) {
    DVL::ClipVectorIp(FDataA() + 1, m_points, 2, a, b);
    return *this;
}

CVisDataPolygon& CVisDataPolygon::ClipppingCenter(float a, float b) {
    DVL::ClipVectorPCIp(FDataA() + 1, m_points, 2, a, b);
    return *this;
}

bool CVisDataPolygon::PolygonTidy(float tolerance, int order) {
    if (m_points < 2)
        return false;
    float const effective = std::max(tolerance, 0.0001f * std::fabs(XRange().second - XRange().first));
    bool merged = false;
    bool again = true;
    while (again && m_points >= 2) {
        again = false;
        for (unsigned i = 1; i < m_points; ++i) {
            if (std::fabs(Point(i) - Point(i - 1)) <= effective) {
                SetValue(i - 1, (Value(i - 1) + Value(i)) / 2.0f);
                DeletePoint(i);
                merged = again = true;
                break;
            }
        }
    }
    PolygonCompleted(order);
    return merged;
}

bool CVisDataPolygon::ReduceStraightLines(double angle, unsigned maxRun) {
    if (m_points < 3 || angle == 0.0)
        return false;
    double tolerance = angle * 0.01745329252;
    unsigned anchor = 0;
    unsigned run = 0;
    double mean = 0.0;
    bool deleted = false;
    auto direction = [this](unsigned a, unsigned b) {
        return std::atan2(static_cast<double>(Value(b) - Value(a)), static_cast<double>(Point(b) - Point(a)));
    };
    while (m_points >= 3 && anchor < m_points - 2) {
        double const d1 = direction(anchor, anchor + 1);
        double const d2 = direction(anchor, anchor + 2);
        mean = (run * mean + d1) / (run + 1);
        if (tolerance > std::fabs(mean - d2) && run < maxRun) {
            DeletePoint(anchor + 1);
            deleted = true;
            tolerance *= 0.92;
            ++run;
        } else {
            ++anchor;
            tolerance = angle * 0.01745329252;
            run = 0;
            mean = 0.0;
        }
    }
    PolygonCompleted(1);
    return deleted;
}

bool CVisDataPolygon::ReduceComplexity(unsigned target, int order) {
    if (m_points <= target || m_points <= 42)
        return false;
    SortPoints(order == 2);
    Entry entries[20];
    bool merged = true;
    // A round that merges nothing ends the thinning: few points leave only unfilled entries.
    while (m_points > target && merged) {
        merged = false;
        NearestNeighbours(entries, 20);
        for (unsigned e = 0; e < 10; ++e) {
            unsigned const k = entries[e].index;
            if (k == 0 || k + 1 >= m_points)
                continue;
            MovePoint(k, (Point(k) + Point(k + 1)) / 2.0f, (Value(k) + Value(k + 1)) / 2.0f);
            DeletePoint(k + 1);
            merged = true;
            for (auto& entry : entries)
                if (entry.index > k)
                    --entry.index;
        }
    }
    return true;
}

float CVisDataPolygon::SquaredDistance(unsigned k) const {
    float const dx = Point(k + 1) - Point(k);
    float const dy = Value(k + 1) - Value(k);
    return dx * dx + dy * dy;
}

float CVisDataPolygon::Detour(unsigned k) const {
    auto distance = [this](unsigned a, unsigned b) { return std::hypot(Point(b) - Point(a), Value(b) - Value(a)); };
    return distance(k - 1, k) + distance(k, k + 1) - distance(k - 1, k + 1);
}

unsigned CVisDataPolygon::NearestNeighbour(float* distance) const {
    if (m_points <= 2) {
        if (distance != nullptr)
            *distance = 0.0f;
        return 0;
    }
    return Smallest(0, m_points - 1, distance, [this](unsigned k) { return SquaredDistance(k); });
}

template <class Measure>
unsigned CVisDataPolygon::Smallest(unsigned first, unsigned end, float* value, Measure measure) {
    unsigned best = first;
    float bestValue = measure(first);
    for (unsigned k = first + 1; k < end; ++k) {
        float const m = measure(k);
        if (m < bestValue) {
            best = k;
            bestValue = m;
        }
    }
    if (value != nullptr)
        *value = bestValue;
    return best;
}

template <class Measure>
unsigned CVisDataPolygon::SmallestEntries(Entry* entries, unsigned count, unsigned first, unsigned end,
                                          Measure measure) {
    auto descending = [](Entry const& a, Entry const& b) { return a.measure > b.measure; };
    unsigned filled = 0;
    unsigned k = first;
    for (; k < end && filled < count; ++k, ++filled)
        entries[filled] = Entry{measure(k), k};
    std::sort(entries, entries + count, descending);
    unsigned replaced = 0;
    for (; k < end; ++k) {
        float const m = measure(k);
        if (count != 0 && m < entries[0].measure) {
            entries[0] = Entry{m, k};
            ++replaced;
            std::sort(entries, entries + count, descending);
        }
    }
    std::sort(entries, entries + count, [](Entry const& a, Entry const& b) { return a.measure < b.measure; });
    return filled + replaced;
}

unsigned CVisDataPolygon::NearestNeighbours(Entry* entries, unsigned count) const {
    std::fill(entries, entries + count, Entry{});
    if (m_points <= 2)
        return 0;
    return SmallestEntries(entries, count, 0, m_points - 1, [this](unsigned k) { return SquaredDistance(k); });
}

unsigned CVisDataPolygon::BestStraightLine(float* detour) const {
    if (m_points <= 3) {
        if (detour != nullptr)
            *detour = 0.0f;
        return m_points == 3 ? 1 : 0;
    }
    return Smallest(1, m_points - 1, detour, [this](unsigned k) { return Detour(k); });
}

unsigned CVisDataPolygon::BestStraightLines(Entry* entries, unsigned count) const {
    std::fill(entries, entries + count, Entry{});
    if (m_points <= 3)
        return 0;
    return SmallestEntries(entries, count, 1, m_points - 1, [this](unsigned k) { return Detour(k); });
}
