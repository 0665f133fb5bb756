#include "Sibrant/VisDataVector.h"

#include "numeric/VectorOps.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CVisDataVector, CVisDataItem)
IMPLEMENT_DYNAMIC(CVisDataIntVector, CVisDataVector)

CVisDataVector::CVisDataVector() : CVisDataItem(dtVector) {}

CVisDataVector::CVisDataVector(Datatype type) : CVisDataItem(type) {}

CVisDataVector::CVisDataVector(CVisDataVector const& other)
    : CVisDataItem(other), m_length(other.m_length), m_xDelta(other.m_xDelta) {}

CVisDataVector& CVisDataVector::operator=(CVisDataVector const& other) {
    if (this != &other) {
        CVisDataItem::operator=(other);
        m_length = other.m_length;
        m_xDelta = other.m_xDelta;
    }
    return *this;
}

CVisDataVector::~CVisDataVector() = default;

void CVisDataVector::Reset() {
    CVisDataItem::Reset();
    m_length = 0;
    m_xDelta = 1.0f;
}

void CVisDataVector::CalcRange(Dataaxis axis) {
    if (m_length != 0 && (axis & daY))
        CalcVecRange(FData(), m_length, YRange());
}

void CVisDataVector::CalcYRangePos(Range_t& positions) const {
    if (m_length == 0) {
        positions = Range_t(0.0f, 0.0f);
        return;
    }
    float const* samples = FData();
    unsigned low = 0;
    unsigned high = 0;
    for (unsigned i = 1; i < m_length; ++i) {
        if (samples[i] < samples[low])
            low = i;
        if (samples[i] > samples[high])
            high = i;
    }
    positions = Range_t(static_cast<float>(low) * m_xDelta + XRange().first,
                        static_cast<float>(high) * m_xDelta + XRange().first);
}

template <class Sample>
float CVisDataVector::InterpolatedValue(Sample const* samples, float x) const {
    if (m_length == 0)
        return 0.0f;
    float const tolerance = m_xDelta * 0.0001f;
    if (x <= XRange().first + tolerance)
        return static_cast<float>(samples[0]);
    if (x >= XRange().second - tolerance)
        return static_cast<float>(samples[m_length - 1]);
    // A position that is no number reads the first sample, like one left of the axis.
    float const position = (x - XRange().first) / m_xDelta;
    if (!(position >= 0.0f))
        return static_cast<float>(samples[0]);
    if (position >= static_cast<float>(m_length - 1))
        return static_cast<float>(samples[m_length - 1]);
    auto const i = static_cast<unsigned>(position);
    if (i >= m_length - 1)
        return static_cast<float>(samples[m_length - 1]);
    float const f = (x - (static_cast<float>(i) * m_xDelta + XRange().first)) / m_xDelta;
    float const a = static_cast<float>(samples[i]);
    float const b = static_cast<float>(samples[i + 1]);
    return a + (b - a) * f;
}

float CVisDataVector::GetValue(float x) const { return InterpolatedValue(FData(), x); }

CVisDataItem& CVisDataVector::AddOffset(float value, Dataaxis axis) {
    if (axis & daX) {
        XRange().first += value;
        XRange().second += value;
    }
    if (axis & daY) {
        DVL::AddFloatIp(FDataA(), m_length, 1, value);
        CalcRange(daY);
    }
    return *this;
}

CVisDataItem& CVisDataVector::MultFactor(float value, Dataaxis axis) {
    if (axis & daX) {
        XRange().first *= value;
        XRange().second *= value;
        m_xDelta = m_length != 0 ? (XRange().second - XRange().first) / static_cast<float>(m_length) : 1.0f;
    }
    if (axis & daY) {
        DVL::MulFloatIp(FDataA(), m_length, 1, value);
        CalcRange(daY);
    }
    return *this;
}

bool CVisDataVector::Prepare(unsigned count) {
    Reset();
    if (!AllocRawData(count))
        return false;
    m_length = count;
    return true;
}

void CVisDataVector::CopyInfos(CVisDataVector const& other) {
    CVisDataItem::CopyInfos(other);
    m_xDelta = other.m_xDelta;
}

bool CVisDataVector::TakeSamples(float const* values, unsigned count) {
    if (!CopyRawData(values, count)) {
        m_length = 0;
        return false;
    }
    m_length = count;
    return true;
}

bool CVisDataVector::CopyCurveData(float const* values, unsigned count) { return TakeSamples(values, count); }

bool CVisDataVector::CopyCurve(float const* values, unsigned count, float xmin, float xstep) {
    if (!TakeSamples(values, count))
        return false;
    XRange().first = xmin;
    m_xDelta = xstep;
    XRange().second = static_cast<float>(m_length) * xstep + xmin;
    CalcRange(daY);
    return true;
}

bool CVisDataVector::FormatCurve(unsigned count, float xmin, float xstep) {
    if (!AllocRawData(count)) {
        m_length = 0;
        return false;
    }
    m_length = count;
    XRange().first = xmin;
    m_xDelta = xstep;
    XRange().second = static_cast<float>(count) * xstep + xmin;
    return true;
}

void CVisDataVector::SetXMinMax(float a, float b) {
    XRange() = Range_t(a, b);
    m_xDelta = m_length != 0 ? (b - a) / static_cast<float>(m_length) : 1.0f;
}

int CVisDataVector::GetIndexA(float x) const {
    if (!RangeValid(XRange()))
        return 0;
    float const index = static_cast<float>(m_length) * (x - XRange().first) / (XRange().second - XRange().first) + 0.5f;
    // Far outside the axis the index saturates on its side; a position that is no number lies
    // before the vector.
    if (!(index > -2147483648.0f))
        return std::numeric_limits<int>::min();
    if (index >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    return static_cast<int>(index);
}

unsigned CVisDataVector::GetIndex(float x) const {
    int const index = GetIndexA(x);
    if (index < 0 || m_length == 0)
        return 0;
    return static_cast<unsigned>(index) >= m_length ? m_length - 1 : static_cast<unsigned>(index);
}

bool CVisDataVector::GetIndexValidate(float x, int& index) const {
    if (!RangeValid(XRange()) || m_length == 0)
        return false;
    int const candidate = GetIndexA(x);
    if (candidate < 0 || static_cast<unsigned>(candidate) >= m_length)
        return false;
    index = candidate;
    return true;
}

float CVisDataVector::GetPoint(unsigned i) const {
    if (m_length == 0)
        return 0.0f;
    return static_cast<float>(i) * (XRange().second - XRange().first) / static_cast<float>(m_length) + XRange().first;
}

CVisDataVector& CVisDataVector::SetZero() {
    DVL::SetConstant(FDataA(), m_length, 1, 0.0f);
    return *this;
}

CVisDataVector& CVisDataVector::Square() {
    DVL::SquareIp(FDataA(), m_length, 1);
    YUnit().power(2);
    return *this;
}

CVisDataVector& CVisDataVector::SquareRoot() {
    DVL::SquareRootIp(FDataA(), m_length, 1);
    YUnit().root(2);
    return *this;
}

CVisDataVector& CVisDataVector::Log(float ref) {
    assert(ref != 0.0f);
    if (ref == 0.0f) {
        std::fprintf(stderr, "CVisDataVector::Log: reference 0\n");
        return *this;
    }
    short const power = YUnit().power();
    float const p = power != 0 ? static_cast<float>(power) : 1.0f;
    float const c = std::pow(ref, -p);
    float* samples = FDataA();
    for (unsigned i = 0; i < m_length; ++i)
        samples[i] = samples[i] > 0.0f ? (20.0f / p) * std::log10(samples[i] * c) : 0.0f;
    YUnit().root(power);
    YUnit().logref(ref);
    YUnit().set_log(true);
    return *this;
}

CVisDataVector& CVisDataVector::ClipppingMinMax(float a, float b) {
    DVL::ClipVectorIp(FDataA(), m_length, 1, a, b);
    return *this;
}

CVisDataVector& CVisDataVector::ClipppingCenter(float a, float b) {
    DVL::ClipVectorPCIp(FDataA(), m_length, 1, a, b);
    return *this;
}

bool CVisDataVector::AddVector(CVisDataVector const& other) {
    if (m_length == 0 || other.m_length != m_length || other.m_xDelta != m_xDelta ||
        other.XRange().first != XRange().first)
        return false;
    float* samples = FDataA();
    float const* added = other.FData();
    for (unsigned i = 0; i < m_length; ++i)
        samples[i] += added[i];
    return true;
}

CVisDataIntVector::CVisDataIntVector() : CVisDataVector(dtIntVector) {}

CVisDataIntVector::~CVisDataIntVector() = default;

void CVisDataIntVector::CalcRange(Dataaxis axis) {
    if (DLen() == 0 || !(axis & daY))
        return;
    int const* samples = IData();
    int low = samples[0];
    int high = samples[0];
    for (unsigned i = 1; i < DLen(); ++i) {
        low = std::min(low, samples[i]);
        high = std::max(high, samples[i]);
    }
    YRange() = Range_t(static_cast<float>(low), static_cast<float>(high));
}

float CVisDataIntVector::GetValue(float x) const { return InterpolatedValue(IData(), x); }

bool CVisDataIntVector::CopyCurveData(int const* values, unsigned count) {
    static_assert(sizeof(int) == sizeof(float));
    return TakeSamples(reinterpret_cast<float const*>(values), count);
}

bool CVisDataIntVector::CopyCurve(int const* values, unsigned count, float xmin, float xstep) {
    return CVisDataVector::CopyCurve(reinterpret_cast<float const*>(values), count, xmin, xstep);
}
