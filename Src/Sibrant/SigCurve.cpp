/*
 * Handles a curve of equally spaced float values over the range m_xMin to m_xMax: editing,
 * arithmetic, lookup by x, and storage in a file. The values and their count belong to CSignal,
 * while the range, scale and compression are kept here and must be carried along whenever a curve
 * is copied or changes its length. Lookups and cuts convert between x and index through XDelta,
 * GetPoint and GetIndexA. Arithmetic runs through ForEach and ForEachWith. Reading first fills a
 * separate CurveSection, and the curve itself changes only when TakeCurveSection accepts it.
 */
#include "Sibrant/SigCurve.h"

#include "numeric/SampleConversion.h"
#include "numeric/VectorStatistics.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

IMPLEMENT_DYNCREATE(CSigCurve, CSignal)

namespace {

// Seven fields of four bytes: mode, payload size, total size, x range and y range. Writer and
// reader must agree on this order.
constexpr unsigned kDataHead = 28;
constexpr float kInv255 = 0.003921569f;

}  // namespace

CSigCurve::CSigCurve() { InitHeader(); }

CSigCurve::CSigCurve(unsigned n) : CSignal(n) {
    InitHeader();
    SetXLen(DLen());
}

CSigCurve::CSigCurve(CSigCurve const& o, bool deepCopyExtName)
    : CSignal(o, deepCopyExtName), m_xMin(o.m_xMin), m_xMax(o.m_xMax), m_scale(o.m_scale),
      m_compression(o.m_compression) {
    SetSigId(sigKindCurve);
    SetXLen(DLen());
}

CSigCurve& CSigCurve::operator=(CSigCurve const& o) {
    if (this != &o) {
        CSignal::operator=(o);
        InitHeader(o, true);
    }
    return *this;
}

// Compression 1 makes WriteToFile store one byte per value; 0 stores the full floats.
void CSigCurve::InitCurveHeader() {
    SetSigId(sigKindCurve);
    m_xMin = 0;
    m_xMax = 1;
    m_scale = 1;
    m_compression = 1;
}

void CSigCurve::InitHeader() {
    CSignal::InitHeader();
    InitCurveHeader();
}

void CSigCurve::InitHeader(CSigCurve const& o, bool deepCopyExtName) {
    CSignal::InitHeader(o, deepCopyExtName);
    SetSigId(sigKindCurve);
    m_xMin = o.m_xMin;
    m_xMax = o.m_xMax;
    m_scale = o.m_scale;
    m_compression = o.m_compression;
    SetXLen(DLen());
}

// Copies only the common length and leaves the header alone; the rest of a longer target keeps its
// values.
void CSigCurve::CopyData(CSigCurve const& o) {
    unsigned n = std::min(DLen(), o.DLen());
    if (n)
        std::memmove(FData(), o.FData(), size_t(n) * 4);
}

void CSigCurve::MakeSameSize(CSigCurve const& o) {
    if (this == &o) {
        Nullsetzen();
        return;
    }
    CSignal::Malloc(o.DLen());
    InitHeader(o, false);
    SetXLen(DLen());
}

void CSigCurve::Append(CSigCurve const& o) {
    unsigned before = DLen();
    CSignal::Append(o);
    // The range grows only when the base has taken all the values. Only the width of the other
    // range counts: 0 to 10 followed by 5 to 8 gives 0 to 13.
    if (DLen() != before + o.DLen())
        return;
    m_xMax += o.m_xMax - o.m_xMin;
}

void CSigCurve::Append(CSignal const& o) {
    if (o.IsSigCurveAny())
        Append(static_cast<CSigCurve const&>(o));
}

void CSigCurve::Reset() {
    Nullsetzen();
    InitHeader();
}

// Exact comparison, first match; a NaN is never found.
int CSigCurve::GetIndexFromY(float y) const {
    for (unsigned i = 0; i < DLen(); ++i)
        if (FData()[i] == y)
            return static_cast<int>(i);
    return -1;
}

// The width is divided by the number of points, not by the gaps between them. Range 0 to 10 with 5
// points gives a spacing of 2 and points at 0, 2, 4, 6 and 8, so the last point lies one spacing
// before m_xMax.
float CSigCurve::XDelta() const { return DLen() == 0 ? 0.0f : (m_xMax - m_xMin) / static_cast<float>(DLen()); }

float CSigCurve::GetPoint(int i) const { return DLen() == 0 ? 0.0f : m_xMin + static_cast<float>(i) * XDelta(); }

// Index of the nearest point, not limited to the curve, so it may be negative or beyond the end.
// With range 0 to 10 and 5 points, x = 4.9 gives 2.95 and index 2, while x = 5 gives 3.0 and index
// 3.
int CSigCurve::GetIndexA(float x) const {
    if (m_xMin == m_xMax)
        return 0;
    float const scaled = static_cast<float>(DLen()) * (x - m_xMin);
    float const width = m_xMax - m_xMin;
    double v = scaled / width + 0.5f;
    // In double where a float overflows on an axis or at an x near the float limit.
    if ((!std::isfinite(scaled) || !std::isfinite(width)) && std::isfinite(x) && std::isfinite(m_xMin) &&
        std::isfinite(m_xMax))
        v = DLen() * (static_cast<double>(x) - m_xMin) / (static_cast<double>(m_xMax) - m_xMin) + 0.5;
    // Far outside the range (or from a range read from a file) the index saturates.
    if (std::isnan(v))
        return 0;
    // Converting a double outside the range of int is undefined, so both ends are caught before
    // the cast.
    if (v >= 2147483648.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Like GetIndexA but limited to the curve. An empty curve also gives 0, so callers must check DLen
// before they read a value there.
unsigned CSigCurve::GetIndex(float x) const {
    if (m_xMin == m_xMax)
        return 0;
    int i = GetIndexA(x);
    int last = static_cast<int>(DLen()) - 1;
    if (i > last)
        i = last;
    if (i < 0)
        i = 0;
    return static_cast<unsigned>(i);
}

// Does not limit the index but reports whether it is valid. i is also written for an x outside the
// curve, but not for an empty curve or a range without width.
bool CSigCurve::GetIndexValidate(float x, int& i) const {
    if (m_xMin == m_xMax || DLen() == 0)
        return false;
    i = GetIndexA(x);
    return i >= 0 && i < static_cast<int>(DLen());
}

// The tolerance of 1e-4 is absolute and does not scale with the width of the range.
bool CSigCurve::FitTogether(CSigCurve const* o) const {
    return o && DLen() == o->DLen() && std::fabs(m_xMin - o->m_xMin) < 1e-4f && std::fabs(m_xMax - o->m_xMax) < 1e-4f;
}

bool CSigCurve::IsInRange(float x) const { return m_xMin <= x && x <= m_xMax; }

void CSigCurve::GetXRange(float& lo, float& hi) const {
    lo = m_xMin;
    hi = m_xMax;
}

// An empty curve leaves lo and hi as they were, so callers must set them beforehand.
void CSigCurve::GetYRange(float& lo, float& hi) const {
    if (DLen())
        GetYRangeXI(lo, hi, 0u, DLen() - 1);
}

void CSigCurve::GetYRangeX(float& lo, float& hi, float x1, float x2) const {
    if (DLen())
        GetYRangeXI(lo, hi, GetIndex(x1), GetIndex(x2));
}

// Both ends are included. An i2 beyond the end is pulled back, which can put it below i1; hence
// the second test. Whenever no value is covered, lo and hi stay unchanged.
void CSigCurve::GetYRangeXI(float& lo, float& hi, unsigned i1, unsigned i2) const {
    if (DLen() == 0 || i2 < i1)
        return;
    i2 = std::min(i2, DLen() - 1);
    if (i1 > i2)
        return;
    float const* v = FData();
    auto [mn, mx] = std::minmax_element(v + i1, v + i2 + 1);
    lo = *mn;
    hi = *mx;
}

// Gives the points, x with y, of the smallest and the largest value; among equal values the first
// one counts.
CSignal::Range CSigCurve::YRange() const {
    if (DLen() == 0)
        return {{0.0f, 0.0f}, {0.0f, 0.0f}};
    float const* v = FData();
    unsigned lo = 0, hi = 0;
    for (unsigned i = 1; i < DLen(); ++i) {
        if (v[i] < v[lo])
            lo = i;
        if (v[i] > v[hi])
            hi = i;
    }
    return {{GetPoint(static_cast<int>(lo)), v[lo]}, {GetPoint(static_cast<int>(hi)), v[hi]}};
}

// Linear interpolation between neighbouring points. With range 0 to 10 and 5 points, x = 5 gives
// position 2.5, k = 2 and the mean of v[2] and v[3]. From the last point at 8 up to m_xMax the
// last value holds.
float CSigCurve::GetValue(float x) const {
    unsigned n = DLen();
    if (n == 0)
        return 0;
    float const* v = FData();
    float dx = XDelta();
    // Within a thousandth of a spacing of either end the end value is returned without
    // interpolation.
    float e = 0.001f * dx;
    if (x <= m_xMin + e)
        return v[0];
    if (x >= m_xMax - e)
        return v[n - 1];
    // Distances in points; a spacing too small to invert divides instead. A position that is no
    // number reads as the first point, as in GetIndexA.
    float const inv = 1.0f / dx;
    auto const points = [&](float distance) { return std::isfinite(inv) ? distance * inv : distance / dx; };
    float const position = points(x - m_xMin);
    // Written as a negation so that a NaN position also ends here and never reaches the cast to
    // unsigned.
    if (!(position >= 0))
        return v[0];
    // Guarantees that k + 1 below is still a valid index.
    if (!(position < static_cast<float>(n - 1)))
        return v[n - 1];
    unsigned k = static_cast<unsigned>(position);
    return v[k] + (v[k + 1] - v[k]) * points(x - (static_cast<float>(k) * dx + m_xMin));
}

// Beside the range this is the distance to the nearer end. Inside it, a caller who passes index
// gets the distance to the point nearest in x; without index it is the vertical distance to the
// interpolated curve, since rx equals x. An empty curve returns 0 and does not write index.
float CSigCurve::PointDistance(float x, float y, unsigned* index) const {
    unsigned n = DLen();
    if (n == 0)
        return 0;
    float rx, ry;
    unsigned i = 0;
    if (x < m_xMin) {
        rx = m_xMin;
        ry = FData()[0];
    } else if (x > m_xMax) {
        i = n - 1;
        rx = m_xMax;
        ry = FData()[i];
    } else if (index) {
        i = GetIndex(x);
        rx = GetPoint(static_cast<int>(i));
        ry = FData()[i];
    } else {
        rx = x;
        ry = GetValue(x);
    }
    if (index)
        *index = i;
    return static_cast<float>(std::hypot(double(x) - rx, double(y) - ry));
}

CSigCurve& CSigCurve::operator=(float c) {
    return ForEach([c](float) { return c; });
}

CSigCurve& CSigCurve::operator+=(float c) {
    return ForEach([c](float v) { return v + c; });
}

CSigCurve& CSigCurve::operator-=(float c) {
    return ForEach([c](float v) { return v - c; });
}

CSigCurve& CSigCurve::operator*=(float c) {
    return ForEach([c](float v) { return v * c; });
}

CSigCurve& CSigCurve::operator/=(float c) {
    // Division by zero leaves the curve unchanged.
    if (c == 0)
        return *this;
    float r = 1.0f / c;
    return ForEach([r](float v) { return v * r; });
}

CSigCurve& CSigCurve::operator+=(CSigCurve const& o) {
    return ForEachWith(o, [](float v, float w) { return v + w; });
}

CSigCurve& CSigCurve::operator-=(CSigCurve const& o) {
    return ForEachWith(o, [](float v, float w) { return v - w; });
}

CSigCurve& CSigCurve::AddWithWeight(CSigCurve const& o, float g) {
    return ForEachWith(o, [g](float v, float w) { return g * w + v; });
}

CSigCurve& CSigCurve::AddSquared(CSigCurve const& o, float g) {
    return ForEachWith(o, [g](float v, float w) { return w * w * g + v; });
}

CSigCurve& CSigCurve::SubtractSquared(CSigCurve const& o) {
    return ForEachWith(o, [](float v, float w) { return v - w * w; });
}

// A NaN on either side makes the comparison false, so this curve's value stays; the same holds in
// Max.
CSigCurve& CSigCurve::Min(CSigCurve const& o) {
    return ForEachWith(o, [](float v, float w) { return w < v ? w : v; });
}

CSigCurve& CSigCurve::Max(CSigCurve const& o) {
    return ForEachWith(o, [](float v, float w) { return w > v ? w : v; });
}

CSigCurve& CSigCurve::Square() {
    ForEach([](float v) { return v * v; });
    YUnit().power(2);
    return *this;
}

// Negative values and NaN become 0, so the root is never taken of them.
CSigCurve& CSigCurve::SquareRoot() {
    ForEach([](float v) { return v > 0 ? std::sqrt(v) : 0.0f; });
    YUnit().root(2);
    return *this;
}

// Level 20/q * log10(v / ref^q), where q is the power of the unit. With ref 1, an amplitude of 10
// gives 20, and its square 100 with power 2 gives 10 * 2 = 20 as well. Values not above 0 become
// 0.
CSigCurve& CSigCurve::Log(float ref) {
    // Read before the unit is changed below, because factor and scale depend on the old power.
    short p = YUnit().power();
    // A unit without a power counts as an amplitude, as in the visualisation vector.
    float const q = p != 0 ? static_cast<float>(p) : 1.0f;
    float factor = 20.0f / q;
    float scale = std::pow(ref, -q);
    ForEach([=](float v) { return v > 0 ? factor * std::log10(v * scale) : 0.0f; });
    YUnit().root(p);
    YUnit().logref(ref);
    YUnit().set_log(true);
    return *this;
}

CSigCurve& CSigCurve::MirrorY() {
    return ForEach([](float v) { return -v; });
}

// Reverses the values and negates the range with its ends swapped: 2 to 10 becomes -10 to -2.
CSigCurve& CSigCurve::MirrorX() {
    std::reverse(FData(), FData() + DLen());
    float lo = m_xMin;
    m_xMin = -m_xMax;
    m_xMax = -lo;
    return *this;
}

void CSigCurve::Abs() {
    ForEach([](float v) { return std::fabs(v); });
}

// With upper set, c is the highest value left, otherwise the lowest. A NaN passes unchanged.
void CSigCurve::Clip(float c, bool upper) {
    if (upper)
        ForEach([c](float v) { return v >= c ? c : v; });
    else
        ForEach([c](float v) { return v <= c ? c : v; });
}

// Drops the points before the one nearest to x; an x without a valid index changes nothing. The
// new start is x itself, not the position of that point.
void CSigCurve::CutLeft(float x) {
    int i = 0;
    if (!GetIndexValidate(x, i))
        return;
    unsigned n = DLen() - static_cast<unsigned>(i);
    // Source and target overlap, and the values must move to the front before the curve is
    // shortened at its end.
    std::memmove(FData(), FData() + i, size_t(n) * 4);
    CSignal::Resize(n);
    m_xMin = x;
}

void CSigCurve::CutRight(float x) {
    int i = 0;
    if (!GetIndexValidate(x, i))
        return;
    // The point at index i is kept, hence the + 1.
    CSignal::Resize(static_cast<unsigned>(i) + 1);
    m_xMax = x;
}

void CSigCurve::CutLR(float a, float b) {
    // The left cut comes first, so CutRight finds its index in the range already shortened.
    CutLeft(a);
    CutRight(b);
}

// Moves the curve to a new range on its own grid and returns the snapped limits in from and to,
// also when it returns 0 for an empty span. With range 0 to 10 and 5 points, 3 to 7 gives indexes
// 2 and 4, so the range becomes 4 to 8 with 2 points and the spacing stays 2.
int CSigCurve::Resize(float& from, float& to) {
    if (DLen() == 0) {
        CSignal::Malloc(100);
        SetXLen(DLen());
    }
    // Without a width there is no spacing, and each position would map to index 0.
    if (m_xMin == m_xMax)
        m_xMax = m_xMin + 100;
    int e = GetIndexA(from);
    int f = GetIndexA(to);
    from = GetPoint(e);
    to = GetPoint(f);
    if (f <= e)
        return 0;
    // A growing curve gets its room before the shift, so that no value falls off at the end.
    unsigned length = static_cast<unsigned>(f - e);
    if (length > DLen()) {
        if (!Resize(length))
            return 0;
        ShiftData(-e);
    } else {
        ShiftData(-e);
        if (!Resize(length))
            return 0;
    }
    // Set last, because GetIndexA and GetPoint above work on the old range.
    m_xMin = from;
    m_xMax = to;
    SetXLen(DLen());
    return 1;
}

bool CSigCurve::WriteToFile(CFile& file, unsigned version) const {
    CSignal::WriteToFile(file, version);
    unsigned n = DLen();
    float const* v = FData();
    // An empty curve writes 0 for both. Otherwise these are the limits the byte codes are scaled
    // to, so the reader needs them to restore the values.
    float lo = 0, hi = 0;
    if (n)
        DVL::VectorMinMax(v, n, 1, lo, hi);
    unsigned payload = m_compression == 0 ? 4 * n : n;
    // The values of a little-endian host are already in the file's order: they go out as they
    // are, behind the head, without a copy.
    const bool direct = m_compression == 0 && std::endian::native == std::endian::little;
    // Every byte is written below: the record is not zeroed first. A file with a buffer of its
    // own takes the record straight into it.
    size_t const size = kDataHead + (direct ? 0 : payload);
    void* room = nullptr;
    bool const inPlace = !direct && size <= std::numeric_limits<UINT>::max() &&
                         (file.GetBufferPtr(CFile::bufferCheck) & CFile::bufferDirect) &&
                         file.GetBufferPtr(CFile::bufferWrite, UINT(size), &room) >= size;
    std::unique_ptr<uint8_t[]> const own(inPlace ? nullptr : new uint8_t[size]);
    uint8_t* const bytes = inPlace ? static_cast<uint8_t*>(room) : own.get();
    platform::le::LeWriter out(bytes, size);
    out.I32(m_compression);
    out.U32(payload);
    // The total includes the head; ReadCurveSection reads past this field without using it.
    out.I32(static_cast<int32_t>(kDataHead + payload));
    out.F32(m_xMin);
    out.F32(m_xMax);
    out.F32(lo);
    out.F32(hi);
    if (direct) {
        file.Write(bytes, static_cast<UINT>(size));
        if (n)
            file.Write(v, static_cast<UINT>(payload));
        return true;
    }
    if (m_compression == 0) {
        uint8_t* values = bytes + kDataHead;
        for (unsigned i = 0; i < n; ++i)
            platform::le::PutF32(values + 4 * size_t(i), v[i]);
    } else {
        // The codes go straight into the record's bytes: this loop runs for every archived line.
        // A value without a code (NaN, or an infinite range) takes the lowest.
        DVL::FloatToByteCodes(bytes + kDataHead, v, n, lo, hi == lo ? 0.0f : 1.0f / (hi - lo));
    }
    // A record built in the file's own buffer counts as written only after this commit; one built
    // in own memory is written normally.
    if (inPlace)
        file.GetBufferPtr(CFile::bufferCommit, UINT(size));
    else
        file.Write(bytes, static_cast<UINT>(size));
    return true;
}

// Reads one section into out without touching a curve. After a false result out may be partly
// filled and must not be used.
bool CSigCurve::ReadCurveSection(CFile& file, unsigned version, CurveSection& out) {
    if (!ReadSignalSection(file, version, out.signal))
        return false;
    uint8_t head[kDataHead];
    if (!sigfile::ReadExactly(file, head, kDataHead))
        return false;
    platform::le::LeReader in(head, kDataHead);
    out.mode = in.I32();
    uint32_t payload = in.U32();
    in.I32();
    out.xMin = in.F32();
    out.xMax = in.F32();
    float lo = in.F32();
    float hi = in.F32();
    // A count beyond the end of the file is refused before any allocation.
    if (payload > file.GetLength() - std::min(file.GetLength(), file.GetPosition()))
        return false;
    std::vector<uint8_t> bytes(payload);
    if (!sigfile::ReadExactly(file, bytes.data(), payload))
        return false;
    // Mode 0 holds floats, and any other mode is read as one byte per value.
    if (out.mode == 0) {
        out.values.resize(payload / 4);
        for (size_t i = 0; i < out.values.size(); ++i)
            out.values[i] = platform::le::GetF32(bytes.data() + 4 * i);
    } else {
        out.values.resize(payload);
        // Code 0 gives lo and code 255 gives hi. A constant curve has step 0 and reads back as lo.
        float step = (hi - lo) * kInv255;
        for (size_t i = 0; i < payload; ++i)
            out.values[i] = step * static_cast<float>(bytes[i]) + lo;
    }
    return true;
}

bool CSigCurve::TakeCurveSection(CurveSection const& section) {
    unsigned n = static_cast<unsigned>(section.values.size());
    // The allocation comes before any header field changes, so a failure here returns with the
    // header still untouched.
    if (n && !CSignal::Malloc(n))
        return false;
    if (n == 0)
        CSignal::Free();
    if (n)
        std::memcpy(FData(), section.values.data(), size_t(n) * 4);
    TakeSignalSection(section.signal);
    m_compression = section.mode;
    m_xMin = section.xMin;
    m_xMax = section.xMax;
    SetXLen(n);
    return true;
}

bool CSigCurve::ReadFromFile(CFile& file, unsigned version) {
    CurveSection section;
    // The second call runs only after the section was read completely, so a short or damaged file
    // leaves the curve as it was.
    return ReadCurveSection(file, version, section) && TakeCurveSection(section);
}
