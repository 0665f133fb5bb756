/*
 * Adds a window to a curve: a stretch of the data to which reading, summing and arithmetic are
 * confined. The window is held twice, as indices and as X positions, and its setters update both
 * together with the XLen of the base class. Changes to the data or the X range run the base class
 * step first and set the window afterwards, because the setters clip against the new range. The
 * window can outlast its data, so code that indexes the samples checks WindowInData beforehand. In
 * files the window is stored as positions, and its indices are worked out again on reading.
 */
#include "Sibrant/SigCurveExt.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CSigCurveExt, CSigCurve)

namespace {

// ln(10) / 10 in single precision: exp(v * k) = 10^(v / 10).
constexpr float kLevel = 0.2302585f;
// Three floats of 4 bytes: date, window start and window end. WriteToFile and ReadFromFile must
// agree on their order.
constexpr unsigned kWindowTail = 12;

// The upper bound is applied first, so that n = 0 yields 0 and not -1. With n = 5, 7 becomes 4.
int Limit(int i, int n) {
    if (i > n - 1)
        i = n - 1;
    return i < 0 ? 0 : i;
}

}  // namespace

CSigCurveExt::CSigCurveExt() { InitHeader(); }

CSigCurveExt::CSigCurveExt(unsigned n) : CSigCurve(n) {
    InitHeader();
    // InitHeader leaves an empty window ending at -1, so the last index has to be set after it.
    m_iMax = static_cast<int>(n) - 1;
}

CSigCurveExt::CSigCurveExt(CSigCurveExt const& o, bool deepCopyExtName)
    : CSigCurve(o, deepCopyExtName), m_vMin(o.m_vMin), m_vMax(o.m_vMax), m_date(o.m_date), m_curveId(o.m_curveId),
      m_iMin(o.m_iMin), m_iMax(o.m_iMax) {
    SetSigId(sigKindCurveExt);
    // The clamp keeps a negative length from turning into a huge unsigned one.
    SetXLen(static_cast<unsigned>(std::max(0, ILen())));
}

CSigCurveExt& CSigCurveExt::operator=(CSigCurveExt const& o) {
    if (this != &o) {
        CSigCurve::operator=(o);
        InitHeader(o, true);
    }
    return *this;
}

CSigCurveExt& CSigCurveExt::operator=(CSigCurve const& o) {
    if (this != &o) {
        CSigCurve::operator=(o);
        InitHeader(o, true);
    }
    return *this;
}

void CSigCurveExt::InitExtHeader() {
    SetSigId(sigKindCurveExt);
    m_date = 0;
    m_iMin = 0;
    m_iMax = -1;
    m_vMin = 0;
    m_vMax = 1;
    m_curveId = 0;
}

void CSigCurveExt::InitHeader() {
    CSigCurve::InitHeader();
    InitExtHeader();
}

void CSigCurveExt::InitHeader(CSigCurveExt const& o, bool deepCopyExtName) {
    CSigCurve::InitHeader(o, deepCopyExtName);
    TakeWindow(o);
    m_date = o.m_date;
}

// Takes the window over unchecked; it is not cut to the length of the data held here.
void CSigCurveExt::TakeWindow(CSigCurveExt const& o) {
    SetSigId(o.SigId());
    m_iMin = o.m_iMin;
    m_iMax = o.m_iMax;
    m_vMin = o.m_vMin;
    m_vMax = o.m_vMax;
    m_curveId = o.m_curveId;
    SetXLen(static_cast<unsigned>(std::max(0, ILen())));
}

void CSigCurveExt::InitHeader(CSigCurve const& o, bool deepCopyExtName) {
    CSigCurve::InitHeader(o, deepCopyExtName);
    SetSigId(sigKindCurveExt);
    // A plain source brings no window, so the whole curve is selected. This reads DLen, XMin and
    // XMax, which is why operator= copies the base part before calling InitHeader.
    ResetVMinMax();
    m_date = 0;
    m_curveId = -1;
}

void CSigCurveExt::MakeSameSize(CSigCurveExt const& o) {
    CSigCurve::MakeSameSize(o);
    TakeWindow(o);
}

void CSigCurveExt::Reset() {
    // Read before the reset, because InitHeader empties the window and the old length is needed to
    // span it again.
    int n = static_cast<int>(DLen());
    CSigCurve::Reset();
    InitHeader();
    m_iMax = n - 1;
}

// Sets the window by position. With an X range of 0..10, -2..12 is cut to 0..10. The ends are not
// swapped if b lies below a, so the caller has to pass them in order.
void CSigCurveExt::SetVMinMax(float a, float b) {
    m_vMin = a < XMin() ? XMin() : a;
    m_vMax = b > XMax() ? XMax() : b;
    m_iMin = static_cast<int>(GetIndex(a));
    m_iMax = static_cast<int>(GetIndex(b));
    SetXLen(static_cast<unsigned>(std::max(0, ILen())));
}

void CSigCurveExt::SetVIMinMax(int i1, int i2) {
    int n = static_cast<int>(DLen());
    m_iMin = Limit(i1, n);
    m_iMax = Limit(i2, n);
    m_vMin = GetPoint(i1);
    m_vMax = GetPoint(i2);
    SetXLen(static_cast<unsigned>(std::max(0, ILen())));
}

void CSigCurveExt::ResetVMinMax() {
    m_vMin = XMin();
    m_vMax = XMax();
    m_iMin = 0;
    m_iMax = static_cast<int>(DLen()) - 1;
    SetXLen(DLen());
}

// Spans both ranges and any gap between them: 2..4 widened by 6..9 becomes 2..9.
void CSigCurveExt::Expandieren(float a, float b) { SetVMinMax(std::min(a, m_vMin), std::max(b, m_vMax)); }

// Keeps the overlap: 2..8 with 5..20 becomes 5..8. Ranges that do not meet, such as 2..4 and 6..9,
// ask for 6..4, a window that ends before it starts.
void CSigCurveExt::Schrumpfen(float a, float b) { SetVMinMax(std::max(a, m_vMin), std::min(b, m_vMax)); }

// Clamps to the window, lower end last, so an inverted window yields m_iMin. The result may be
// used as a sample index only if WindowInData holds.
int CSigCurveExt::GetIndexV(float x) const {
    int i = GetIndexA(x);
    if (i > m_iMax)
        i = m_iMax;
    if (i < m_iMin)
        i = m_iMin;
    return i;
}

float CSigCurveExt::GetValue(float x) const {
    if (!WindowInData())
        return 0;
    // A thousandth of a grid step is allowed at the edges, 0.0005 for a spacing of 0.5. Positions
    // built by repeated addition, as in CSigCurveAssistent::Addieren, thus still hit the edge
    // sample despite rounding. Beyond the window the edge value is held; 0 is returned only for an
    // unusable window.
    float e = 0.001f * XDelta();
    if (x <= m_vMin + e)
        return FData()[m_iMin];
    if (x >= m_vMax - e)
        return FData()[m_iMax];
    return CSigCurve::GetValue(x);
}

bool CSigCurveExt::WindowInData() const { return IsValid() && m_iMin >= 0 && m_iMax < static_cast<int>(DLen()); }

bool CSigCurveExt::IsInRange(float x) const { return m_vMin <= x && x <= m_vMax; }

void CSigCurveExt::GetXRange(float& lo, float& hi) const {
    lo = m_vMin;
    hi = m_vMax;
}

void CSigCurveExt::GetYRange(float& lo, float& hi) const { GetYRangeXI(lo, hi, m_iMin, m_iMax); }

void CSigCurveExt::GetYRangeX(float& lo, float& hi, float x1, float x2) const {
    if (DLen())
        GetYRangeXI(lo, hi, static_cast<int>(GetIndex(x1)), static_cast<int>(GetIndex(x2)));
}

// Leaves lo and hi untouched when the request and the window share no index, so callers must give
// them a value beforehand.
void CSigCurveExt::GetYRangeXI(float& lo, float& hi, int i1, int i2) const {
    if (DLen() == 0 || i2 < i1)
        return;
    i1 = std::max(i1, m_iMin);
    i2 = std::min(i2, m_iMax);
    if (i1 > i2)
        return;
    CSigCurve::GetYRangeXI(lo, hi, static_cast<unsigned>(i1), static_cast<unsigned>(i2));
}

// Measures to the nearest edge point when x lies outside the window: 3 to the left of it and 4
// above gives 5. Inside, passing index measures to a real sample and reports it, while null
// measures straight up or down to the curve's value at x. If the window is unusable, the result is
// 0 and index is not written.
float CSigCurveExt::PointDistance(float x, float y, unsigned* index) const {
    if (!WindowInData())
        return 0;
    float const* v = FData();
    float rx, ry;
    int i = m_iMin;
    if (x < m_vMin) {
        rx = m_vMin;
        ry = v[m_iMin];
    } else if (x > m_vMax) {
        i = m_iMax;
        rx = m_vMax;
        ry = v[m_iMax];
    } else if (index) {
        i = GetIndexV(x);
        rx = GetPoint(i);
        ry = v[i];
    } else {
        rx = x;
        ry = GetValue(x);
    }
    if (index)
        *index = static_cast<unsigned>(i);
    return static_cast<float>(std::hypot(double(x) - rx, double(y) - ry));
}

// Adds up the samples between a and b, cut to the window. With dB set, the values are levels and
// are added as powers.
float CSigCurveExt::AbschnittSumme(float a, float b, bool dB) const {
    if (!WindowInData() || a > m_vMax || b < m_vMin)
        return 0;
    int i = GetIndexV(a);
    int j = GetIndexV(b);
    if (j < i)
        return 0;
    float const* v = FData();
    if (!dB) {
        float sum = 0;
        for (int k = i; k <= j; ++k)
            sum += v[k];
        return sum;
    }
    // The powers are scaled by the first one, and the division inside the logarithm takes the
    // scaling out again. Two levels of 60 give c = 1e-6 and s = 2, so s / c is 2e6 and the result
    // about 63.
    float c = 1.0f / std::exp(v[i] * kLevel);
    double s = 0;
    for (int k = i; k <= j; ++k)
        s += double(std::exp(v[k] * kLevel)) * c;
    return s > 0 ? static_cast<float>(std::log(s / c) / kLevel) : 0.0f;
}

CSigCurveExt& CSigCurveExt::operator=(float c) {
    for (int i = m_iMin; WindowInData() && i <= m_iMax; ++i)
        FData()[i] = c;
    return *this;
}

CSigCurveExt& CSigCurveExt::operator+=(float c) {
    for (int i = m_iMin; WindowInData() && i <= m_iMax; ++i)
        FData()[i] += c;
    return *this;
}

// Pairs equal indices and ignores a window in o, whereas AddFrom lines up the starts of the
// windows.
CSigCurveExt& CSigCurveExt::operator+=(CSigCurve const& o) {
    if (!WindowInData())
        return *this;
    int last = std::min(m_iMax, static_cast<int>(o.DLen()) - 1);
    for (int i = m_iMin; i <= last; ++i)
        FData()[i] += o.FData()[i];
    return *this;
}

// Keeps the larger of both values if upper is nonzero and the smaller otherwise, where the windows
// overlap. After the common start the curves are paired index by index, so both need the same
// spacing. Windows 0..10 and 4..20 at spacing 1 share 4..10, which is 7 values.
CSigCurveExt& CSigCurveExt::Maximize(CSigCurveExt const* o, int upper) {
    if (!o || !WindowInData() || !o->WindowInData())
        return *this;
    float lo = std::max(m_vMin, o->m_vMin);
    float hi = std::min(m_vMax, o->m_vMax);
    if (lo > hi)
        return *this;
    int a = GetIndexV(lo);
    int b = o->GetIndexV(lo);
    int count = std::min(GetIndexV(hi) - a, o->GetIndexV(hi) - b) + 1;
    float* v = FData();
    float const* w = o->FData();
    for (int k = 0; k < count; ++k)
        v[a + k] = upper ? std::max(v[a + k], w[b + k]) : std::min(v[a + k], w[b + k]);
    return *this;
}

// Combines o into this curve through f(own value, o's value). The first value of o, or of its
// window if it has one, meets index m_iMin + offset. A negative offset can therefore write below
// m_iMin, but nothing is written past m_iMax.
template <class F>
CSigCurveExt& CSigCurveExt::AddFrom(CSigCurve const& o, int offset, F f) {
    if (!WindowInData())
        return *this;
    float const* w = o.FData();
    int count = static_cast<int>(o.DLen());
    if (auto const* ext = dynamic_cast<CSigCurveExt const*>(&o)) {
        if (!ext->WindowInData())
            return *this;
        w += ext->IMin();
        count = ext->ILen();
    }
    int target = m_iMin + offset;
    // Values that would land before index 0 are skipped. With m_iMin = 2 and an offset of -5 the
    // target is -3, so the first 3 values of o are dropped and writing begins at 0.
    if (target < 0) {
        w -= target;
        count += target;
        target = 0;
    }
    float* v = FData();
    for (int k = 0; k < count && target + k <= m_iMax; ++k)
        v[target + k] = f(v[target + k], w[k]);
    return *this;
}

CSigCurveExt& CSigCurveExt::AddWithWeight(CSigCurve const& o, float g, int offset) {
    if (g == 0)
        return *this;
    return AddFrom(o, offset, [g](float v, float w) { return g * w + v; });
}

CSigCurveExt& CSigCurveExt::AddSquared(CSigCurve const& o, float g, int offset) {
    if (g == 0)
        return *this;
    return AddFrom(o, offset, [g](float v, float w) { return g * w * w + v; });
}

CSigCurveExt& CSigCurveExt::MirrorX() {
    if (DLen() == 0)
        return *this;
    float lo = m_vMin, hi = m_vMax;
    CSigCurve::MirrorX();
    // A window of 2..5 becomes -5..-2. The data must be mirrored first, because SetVMinMax clips
    // against the current X range.
    SetVMinMax(-hi, -lo);
    return *this;
}

void CSigCurveExt::CutLeft(float x) {
    CSigCurve::CutLeft(x);
    SetVMinMax(x, m_vMax);
}

void CSigCurveExt::CutRight(float x) {
    CSigCurve::CutRight(x);
    SetVMinMax(m_vMin, x);
}

// Uses the base class cuts directly, so the window is set once, after both ends are in place.
void CSigCurveExt::CutLR(float a, float b) {
    CSigCurve::CutLeft(a);
    CSigCurve::CutRight(b);
    SetVMinMax(a, b);
}

void CSigCurveExt::Append(CSigCurveExt const& o) {
    CSigCurve::Append(o);
    // The window grows by the width of o's window: 0..4 with an appended 1..3 ends at 6, unless
    // XMax is smaller.
    SetVMinMax(m_vMin, m_vMax + (o.m_vMax - o.m_vMin));
}

void CSigCurveExt::Append(CSignal const& o) {
    if (o.IsSigCurveExt())
        Append(static_cast<CSigCurveExt const&>(o));
    else
        CSigCurve::Append(o);
}

bool CSigCurveExt::Resize(unsigned n) {
    if (!CSignal::Resize(n))
        return false;
    // The window is widened to all the data, so a caller that wants a narrower one must set it
    // again. If resizing fails, the window is not touched here.
    ResetVMinMax();
    return true;
}

// Overwrites the values at the indices of o's window, even outside this curve's own window, which
// does not change. Indices are matched directly, without comparing the start positions.
CSigCurveExt& CSigCurveExt::operator|=(CSigCurveExt const& o) {
    if (XDelta() != o.XDelta() || !o.IsValid())
        return *this;
    int last = std::min(o.m_iMax, static_cast<int>(DLen()) - 1);
    for (int i = o.m_iMin; i <= last; ++i)
        FData()[i] = o.FData()[i];
    return *this;
}

// Widens the window to cover o's and takes only the newly covered values from o; those already
// inside stay. On a common grid, 5..8 joined with 2..10 takes 2..4 and 9..10. Windows that do not
// meet are left alone, since neither curve's window covers the gap.
CSigCurveExt& CSigCurveExt::operator^=(CSigCurveExt const& o) {
    if (XDelta() != o.XDelta() || o.m_vMin > m_vMax || m_vMin > o.m_vMax || DLen() == 0)
        return *this;
    float* v = FData();
    int on = static_cast<int>(o.DLen());
    if (o.m_vMin < m_vMin && m_iMin > 0) {
        int a = static_cast<int>(GetIndex(o.m_vMin));
        int end = m_iMin;
        m_iMin = a;
        m_vMin = GetPoint(a);
        // Converted through the position, because the same X can have a different index in o.
        int s = static_cast<int>(o.GetIndex(m_vMin));
        for (int i = a; i < end && s < on; ++i, ++s)
            v[i] = o.FData()[s];
    }
    if (o.m_vMax > m_vMax && m_iMax < static_cast<int>(DLen()) - 1) {
        int a = static_cast<int>(GetIndex(o.m_vMax));
        int old = m_iMax;
        m_iMax = a;
        m_vMax = GetPoint(a);
        int s = static_cast<int>(o.GetIndex(GetPoint(old + 1)));
        for (int i = old + 1; i <= a && s < on; ++i, ++s)
            v[i] = o.FData()[s];
    }
    return *this;
}

bool CSigCurveExt::WriteToFile(CFile& file, unsigned version) const {
    CSigCurve::WriteToFile(file, version);
    if (version >= 2) {
        uint8_t tail[kWindowTail];
        platform::le::LeWriter out(tail, kWindowTail);
        out.F32(m_date);
        out.F32(m_vMin);
        out.F32(m_vMax);
        file.Write(tail, kWindowTail);
    }
    return true;
}

// The tail is read into locals first, so a file that ends too early is refused before
// TakeCurveSection and the window are reached. Versions below 2 have no tail and get the full
// window and a date of 0.
bool CSigCurveExt::ReadFromFile(CFile& file, unsigned version) {
    CurveSection section;
    if (!ReadCurveSection(file, version, section))
        return false;
    float date = 0, vMin = 0, vMax = 0;
    if (version >= 2) {
        uint8_t tail[kWindowTail];
        if (!sigfile::ReadExactly(file, tail, kWindowTail))
            return false;
        platform::le::LeReader in(tail, kWindowTail);
        date = in.F32();
        vMin = in.F32();
        vMax = in.F32();
    }
    if (!TakeCurveSection(section))
        return false;
    ResetVMinMax();
    m_date = date;
    // Must follow TakeCurveSection, because the stored positions are clipped and turned into
    // indices using the X range just read.
    if (version >= 2)
        SetVMinMax(vMin, vMax);
    return true;
}
