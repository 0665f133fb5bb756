/*
 * Keeps X and Y pairs interleaved in the float buffer inherited from CSignal: DLen() / 2 is the
 * room and m_pairs the part in use. m_sorted and m_inverse record whether X rises or falls, and
 * lookup, interpolation and section copying choose their path by them. Code that writes X values
 * directly therefore has to bring the flags up to date, usually through PruefeSortierung. In a
 * file the X and Y values form two separate blocks, which are read and checked in a PairSection
 * before the object takes them over.
 */
#include "Sibrant/SigPairs.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

IMPLEMENT_DYNCREATE(CSigPairs, CSignal)

namespace {

// Five 4-byte fields and 20 zero bytes come before the 40-byte name, so the name starts at 40 and
// the value blocks at 80.
constexpr unsigned kPairHead = 80;
constexpr unsigned kNameOffset = 40;
constexpr unsigned kNameField = 40;
// ln(10) / 10 in single precision: exp(v * k) = 10^(v / 10).
constexpr float kPairsLevel = 0.2302585f;

}  // namespace

CSigPairs::CSigPairs() { InitHeader(); }

// n is room for pairs, not a count; the list starts empty.
CSigPairs::CSigPairs(unsigned n) {
    InitHeader();
    NeueGroesse(n);
}

CSigPairs::CSigPairs(CSigPairs const& o, bool deepCopyExtName) : CSignal(o, deepCopyExtName) {
    InitHeader(o, deepCopyExtName);
}

CSigPairs::CSigPairs(CSigCurve const& c) {
    InitHeader();
    AusSigCurveBilden(c);
}

CSigPairs& CSigPairs::operator=(CSigPairs const& o) {
    if (this != &o) {
        CSignal::operator=(o);
        InitHeader(o, true);
    }
    return *this;
}

CSigPairs& CSigPairs::operator=(CSigCurve const& c) {
    AusSigCurveBilden(c);
    return *this;
}

void CSigPairs::InitHeader() {
    CSignal::InitHeader();
    SetSigId(sigKindPairs);
    m_pairs = 0;
    m_parameter = 0;
    m_number = 0;
    m_tolerance = -101;
    // An empty list counts as both rising and falling, so the first pairs added decide which flag
    // survives.
    m_sorted = m_inverse = true;
    SetXLen(0);
}

void CSigPairs::InitHeader(CSigPairs const& o, bool deepCopyExtName) {
    CSignal::InitHeader(o, deepCopyExtName);
    SetSigId(sigKindPairs);
    // The count is limited by the room this object really has, so a shorter data copy cannot leave
    // pairs counted beyond the buffer.
    m_pairs = std::min(o.m_pairs, DLen() / 2);
    m_parameter = o.m_parameter;
    m_number = o.m_number;
    m_tolerance = o.m_tolerance;
    m_sorted = o.m_sorted;
    m_inverse = o.m_inverse;
    SetXLen(m_pairs);
}

// Replaces the list by the curve's points, for an extended curve only those in its window. A
// window without indexes in the data leaves no pairs.
void CSigPairs::AusSigCurveBilden(CSigCurve const& c) {
    Neustart();
    if (c.DLen() == 0)
        return;
    int first = 0;
    int last = static_cast<int>(c.DLen()) - 1;
    if (auto const* ext = dynamic_cast<CSigCurveExt const*>(&c)) {
        // Only the part of the window that lies in the data.
        first = std::max(ext->IMin(), 0);
        last = std::min(ext->IMax(), last);
    }
    // Room for the whole curve is made at once, so NeuesPaar need not enlarge the buffer in the
    // loop.
    if (!NeueGroesse(c.DLen()))
        return;
    SetName(c.Name());
    SetXUnit(c.XUnit());
    SetYUnit(c.YUnit());
    float dx = c.XDelta();
    float x = c.GetPoint(first);
    for (int i = first; i <= last; ++i, x += dx)
        NeuesPaar(x, c[i]);
    // NeuesPaar leaves both flags set for a single pair; here the list is declared rising only.
    m_sorted = true;
    m_inverse = false;
}

std::valarray<float> CSigPairs::ValArray() const { return std::valarray<float>(FloatData(), 2 * size_t(m_pairs)); }

bool CSigPairs::NeueGroesse(unsigned n) {
    // A refused allocation is an error only if room was asked for, so n = 0 succeeds with an empty
    // list.
    if (!CSignal::Malloc(2 * n) && n)
        return false;
    Neustart();
    return true;
}

// Drops the pairs but keeps the buffer, so its room can be filled again without an allocation.
void CSigPairs::Neustart() {
    m_pairs = 0;
    m_sorted = m_inverse = true;
    SetXLen(0);
}

bool CSigPairs::Resize(unsigned pairs) {
    if (!CSignal::Resize(2 * pairs))
        return false;
    m_pairs = std::min(m_pairs, pairs);
    // The X length gets the room here, not the pair count; the methods that add pairs set it to
    // the count afterwards.
    SetXLen(pairs);
    return true;
}

bool CSigPairs::Grow() {
    unsigned capacity = DLen() / 2;
    if (m_pairs < capacity)
        return true;
    // The room grows 0, 2, 4, 8 and so on, which keeps the copying per added pair small on
    // average.
    return Resize(capacity ? 2 * capacity : 2);
}

// Appends without sorting and returns the new number of pairs, 0 on failure. The comparisons are
// strict: after X values 1, 2, 2 neither flag is set, although PruefeSortierung would accept the
// list as rising.
int CSigPairs::NeuesPaar(float x, float y) {
    if (!Grow())
        return 0;
    if (m_pairs > 0) {
        float last = Punkt(m_pairs - 1);
        m_sorted = m_sorted && x > last;
        m_inverse = m_inverse && x < last;
    }
    Setzen(m_pairs, x, y);
    ++m_pairs;
    SetXLen(m_pairs);
    return static_cast<int>(m_pairs);
}

// Inserts by X and returns the new pair's index, or -1 on failure. A falling list stays falling; a
// list in no order is sorted upwards first.
int CSigPairs::NeuesPaarEinsortieren(float x, float y) {
    if (m_pairs == 0)
        return NeuesPaar(x, y) == 1 ? 0 : -1;
    if (!Grow())
        return -1;
    // One pair fits both orders, and the branch below would take it as falling; clearing the flag
    // makes rising the default.
    if (m_pairs == 1 && m_sorted)
        m_inverse = false;
    unsigned k = m_pairs - 1;
    unsigned place;
    if (!m_inverse) {
        if (!m_sorted)
            DatenSortieren(false);
        // The search runs from the end, so pairs arriving in order are placed at once. Inserting 3
        // into 1, 3, 5 stops at index 1 and gives place 2, behind the equal X.
        while (k > 0 && x < Punkt(k))
            --k;
        // The loop also stops at 0 without comparing, so whether x goes before or after the first
        // pair is decided here.
        place = x < Punkt(k) ? 0 : k + 1;
    } else {
        while (k > 0 && Punkt(k) < x)
            --k;
        place = Punkt(k) < x ? 0 : k + 1;
    }
    // The areas overlap, so memmove is needed. A pair takes 8 bytes, and Grow has already made
    // room for the extra one.
    std::memmove(Pair(place + 1), Pair(place), size_t(m_pairs - place) * 8);
    Setzen(place, x, y);
    ++m_pairs;
    SetXLen(m_pairs);
    return static_cast<int>(place);
}

// Changes pair i and returns the index where it ends up. If the new X stays strictly between its
// neighbours, or the list has no order to keep, it is written in place. Otherwise it is removed
// and inserted again: index 0 of 1, 3, 5 changed to X 4 ends at index 1.
unsigned CSigPairs::Aendern(unsigned i, float x, float y) {
    if (i >= m_pairs)
        return 0;
    bool fits = true;
    if (m_sorted)
        fits = (i == 0 || Punkt(i - 1) < x) && (i + 1 == m_pairs || x < Punkt(i + 1));
    else if (m_inverse)
        fits = (i == 0 || Punkt(i - 1) > x) && (i + 1 == m_pairs || x > Punkt(i + 1));
    if (fits) {
        Setzen(i, x, y);
        return i;
    }
    PunktEntfernen(i);
    return static_cast<unsigned>(NeuesPaarEinsortieren(x, y));
}

void CSigPairs::PunktEntfernen(unsigned i) { PunkteEntfernen(i, 1); }

void CSigPairs::PunkteEntfernen(unsigned i, unsigned m) {
    if (m == 0 || i >= m_pairs)
        return;
    // Cuts m to the pairs that exist from i on; the subtraction cannot wrap because i is below
    // m_pairs.
    m = std::min(m, m_pairs - i);
    std::memmove(Pair(i), Pair(i + m), size_t(m_pairs - i - m) * 8);
    m_pairs -= m;
    SetXLen(m_pairs);
}

void CSigPairs::Append(CSigPairs const& o) {
    if (o.m_pairs == 0)
        return;
    // o may be this object, and Resize may move the buffer, so its pairs are copied first.
    std::vector<float> source(o.FloatData(), o.FloatData() + 2 * size_t(o.m_pairs));
    unsigned n = m_pairs;
    if (DLen() / 2 < n + o.m_pairs && !Resize(n + o.m_pairs))
        return;
    // An empty list takes over o's order. Otherwise an order survives only if both parts have it
    // and the joint fits; an equal X at the joint is accepted.
    if (n == 0) {
        m_sorted = o.m_sorted;
        m_inverse = o.m_inverse;
    } else {
        m_sorted = m_sorted && o.m_sorted && Punkt(n - 1) <= source[0];
        m_inverse = m_inverse && o.m_inverse && Punkt(n - 1) >= source[0];
    }
    std::memcpy(Pair(n), source.data(), source.size() * 4);
    m_pairs = n + o.m_pairs;
    SetXLen(m_pairs);
}

void CSigPairs::Append(CSignal const& o) {
    if (o.IsSigPairs())
        Append(static_cast<CSigPairs const&>(o));
}

// Copies the pairs around a to b, including the neighbour on each side when a bound falls between
// two pairs: 4 to 6 from X values 1, 3, 5, 7 gives 3, 5, 7. A section needs an order, so other
// lists give an empty result.
unsigned CSigPairs::AbschnittKopieren(CSigPairs const& o, float a, float b) {
    if (!o.m_sorted && !o.m_inverse) {
        Neustart();
        return 0;
    }
    return AbschnittKopierenIdx(o, o.IndexZu(a, 0), o.IndexZu(b, 1));
}

unsigned CSigPairs::AbschnittKopierenIdx(CSigPairs const& o, int i1, int i2) {
    // The copy lets o be this object, whose count Neustart clears on the next line.
    std::vector<float> source(o.FloatData(), o.FloatData() + 2 * size_t(o.m_pairs));
    Neustart();
    if (source.empty())
        return 0;
    int last = static_cast<int>(source.size() / 2) - 1;
    i1 = std::clamp(i1, 0, last);
    i2 = std::clamp(i2, 0, last);
    // In a falling list the lower X has the higher index, so the two indexes arrive reversed.
    if (i2 < i1)
        std::swap(i1, i2);
    for (int i = i1; i <= i2; ++i)
        NeuesPaar(source[2 * size_t(i)], source[2 * size_t(i) + 1]);
    return static_cast<unsigned>(i2 - i1 + 1);
}

// Sorts by rising X; force ignores the m_sorted flag. Each pass exchanges a pair with the first
// earlier one that has a larger X, until a pass changes nothing: 3, 1, 2 becomes 1, 3, 2 and then
// 1, 2, 3. The effort grows at least with the square of the number of pairs.
void CSigPairs::DatenSortieren(bool force) {
    if (m_pairs < 2 || (!force && m_sorted))
        return;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (unsigned i = 1; i < m_pairs; ++i) {
            for (unsigned j = 0; j < i; ++j) {
                if (Punkt(j) > Punkt(i)) {
                    std::swap(Pair(j)[0], Pair(i)[0]);
                    std::swap(Pair(j)[1], Pair(i)[1]);
                    exchanged = true;
                    break;
                }
            }
        }
    }
    m_sorted = true;
    m_inverse = false;
}

// Determines both flags anew from the data. Equal neighbours break neither order, so both stay set
// for equal X values or fewer than two pairs.
bool CSigPairs::PruefeSortierung() {
    m_sorted = m_inverse = true;
    for (unsigned i = 1; i < m_pairs; ++i) {
        if (Punkt(i) < Punkt(i - 1))
            m_sorted = false;
        if (Punkt(i) > Punkt(i - 1))
            m_inverse = false;
    }
    return m_sorted;
}

// On success the list counts as falling only, even with a single pair; on failure m_sorted stays
// as it was.
bool CSigPairs::PruefeInverseSortierung() {
    for (unsigned i = 1; i < m_pairs; ++i) {
        if (Punkt(i) > Punkt(i - 1)) {
            m_inverse = false;
            return false;
        }
    }
    if (m_pairs)
        m_sorted = false;
    m_inverse = true;
    return true;
}

void CSigPairs::DatenWenden() {
    // j is one past the partner, so five pairs exchange 0 with 4 and 1 with 3, and the middle one
    // stays.
    for (unsigned i = 0, j = m_pairs; i + 1 < j; ++i, --j) {
        std::swap(Pair(i)[0], Pair(j - 1)[0]);
        std::swap(Pair(i)[1], Pair(j - 1)[1]);
    }
    PruefeSortierung();
}

void CSigPairs::PunkteSpiegeln() {
    ForEachX([](float x) { return -x; });
    // Negating X turns a rising list into a falling one, so exchanging the flags replaces a new
    // check.
    std::swap(m_sorted, m_inverse);
}

void CSigPairs::DatenSpiegeln() {
    ForEachY([](float y) { return -y; });
}

// Interpolates linearly between the neighbours and holds the end values outside the range. For (0,
// 10) and (10, 30), x = 4 gives 10 + 4 * 20 / 10 = 18. An empty list or one in no order gives 0.
float CSigPairs::WertBei(float x) const {
    unsigned n = m_pairs;
    if (n == 0)
        return 0;
    unsigned k = 0;
    if (m_sorted) {
        if (x <= Punkt(0))
            return Wert(0);
        if (x >= Punkt(n - 1))
            return Wert(n - 1);
        // Needs no bound, because the test before it has ensured that the last X lies above x.
        while (Punkt(k) < x)
            ++k;
    } else if (m_inverse) {
        if (x >= Punkt(0))
            return Wert(0);
        if (x <= Punkt(n - 1))
            return Wert(n - 1);
        while (Punkt(k) > x)
            ++k;
    } else {
        return 0;
    }
    // No neighbour below: x (or the first x) is no number.
    if (k == 0)
        return std::numeric_limits<float>::quiet_NaN();
    // x lies above the X of k - 1 and not beyond that of k, so the divisor is not zero even if the
    // list contains equal X values.
    return Wert(k - 1) + (x - Punkt(k - 1)) * (Wert(k) - Wert(k - 1)) / (Punkt(k) - Punkt(k - 1));
}

// Mode 0 gives the neighbour with the lower X, 1 the one with the higher X and 2 the nearer one.
// For X values 1, 4, 9 and x = 5 these are indexes 1, 2 and 1. Outside the range the end index is
// returned.
int CSigPairs::IndexZu(float x, int mode) const {
    int n = static_cast<int>(m_pairs);
    if (n == 0)
        return 0;
    auto at = [this](int i) { return Punkt(static_cast<unsigned>(i)); };
    if (m_sorted) {
        if (x <= at(0))
            return 0;
        if (x >= at(n - 1))
            return n - 1;
        int k = 0;
        while (at(k) < x)
            ++k;
        if (k == 0)
            return 0;
        if (at(k) == x || mode == 1)
            return k;
        if (mode == 0)
            return k - 1;
        return x - at(k - 1) < at(k) - x ? k - 1 : k;
    }
    // Here the lower neighbour has the higher index, so modes 0 and 1 pick the opposite sides of
    // the step.
    if (m_inverse) {
        if (x >= at(0))
            return 0;
        if (x <= at(n - 1))
            return n - 1;
        int k = 0;
        while (at(k) > x)
            ++k;
        if (k == 0)
            return 0;
        if (at(k) == x || mode == 0)
            return k;
        if (mode != 2)
            return k - 1;
        return at(k - 1) - x < x - at(k) ? k - 1 : k;
    }
    // Without an order the mode has no effect: the nearest X counts, and the first one if several
    // are equally near.
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (std::fabs(at(i) - x) < std::fabs(at(best) - x))
            best = i;
    return best;
}

bool CSigPairs::HatWertBei(float x, float tol) const {
    // The distance must be strictly below tol, so a tolerance of 0 finds nothing.
    return m_pairs && std::fabs(Punkt(static_cast<unsigned>(IndexZu(x, 2))) - x) < tol;
}

bool CSigPairs::IsInRange(float x) const {
    if (m_pairs == 0)
        return false;
    // With an order the two ends suffice, and they belong to the range. Otherwise there must be
    // one X strictly below x and one strictly above.
    if (m_sorted || m_inverse) {
        float a = Punkt(0), b = Punkt(m_pairs - 1);
        return std::min(a, b) <= x && x <= std::max(a, b);
    }
    bool below = false, above = false;
    for (unsigned i = 0; i < m_pairs; ++i) {
        below = below || Punkt(i) < x;
        above = above || Punkt(i) > x;
    }
    return below && above;
}

// A nonzero init sets lo and hi; 0 only widens them, so ranges of several lists can be joined. An
// empty list leaves both as they are. YBereich follows the same rule.
void CSigPairs::XBereich(float& lo, float& hi, int init) const {
    if (m_pairs == 0)
        return;
    float a, b;
    if (m_sorted) {
        a = Punkt(0);
        b = Punkt(m_pairs - 1);
    } else if (m_inverse) {
        a = Punkt(m_pairs - 1);
        b = Punkt(0);
    } else {
        a = b = Punkt(0);
        for (unsigned i = 1; i < m_pairs; ++i) {
            a = std::min(a, Punkt(i));
            b = std::max(b, Punkt(i));
        }
    }
    lo = init ? a : std::min(lo, a);
    hi = init ? b : std::max(hi, b);
}

void CSigPairs::YBereich(float& lo, float& hi, int init) const {
    if (m_pairs == 0)
        return;
    float a = Wert(0), b = Wert(0);
    for (unsigned i = 1; i < m_pairs; ++i) {
        a = std::min(a, Wert(i));
        b = std::max(b, Wert(i));
    }
    lo = init ? a : std::min(lo, a);
    hi = init ? b : std::max(hi, b);
}

// Checks each pair, so it needs no order. If no X lies in a to b, lo and hi keep the caller's
// values.
void CSigPairs::GetYRangeX(float& lo, float& hi, float a, float b) const {
    bool any = false;
    float mn = 0, mx = 0;
    for (unsigned i = 0; i < m_pairs; ++i) {
        if (Punkt(i) < a || Punkt(i) > b)
            continue;
        mn = any ? std::min(mn, Wert(i)) : Wert(i);
        mx = any ? std::max(mx, Wert(i)) : Wert(i);
        any = true;
    }
    if (any) {
        lo = mn;
        hi = mx;
    }
}

void CSigPairs::GetYRangeXI(float& lo, float& hi, unsigned i1, unsigned i2) const {
    if (m_pairs == 0)
        return;
    i2 = std::min(i2, m_pairs - 1);
    // Also catches an i1 beyond the last pair, since i2 has just been limited to it.
    if (i2 < i1)
        return;
    lo = hi = Wert(i1);
    for (unsigned i = i1 + 1; i <= i2; ++i) {
        lo = std::min(lo, Wert(i));
        hi = std::max(hi, Wert(i));
    }
}

CSignal::Range CSigPairs::YRange() const {
    if (m_pairs == 0)
        return {{0.0f, 0.0f}, {0.0f, 0.0f}};
    float xl = 0, xh = 0;
    float yl = FindeYMin(xl, nullptr);
    float yh = FindeYMax(xh, nullptr);
    return {{xl, yl}, {xh, yh}};
}

// The strict comparison returns the first of equal extremes. For an empty list x becomes 0 and
// index is not written.
float CSigPairs::FindY(float& x, unsigned* index, bool largest) const {
    x = 0;
    if (m_pairs == 0)
        return 0;
    unsigned best = 0;
    for (unsigned i = 1; i < m_pairs; ++i)
        if (largest ? Wert(i) > Wert(best) : Wert(i) < Wert(best))
            best = i;
    x = Punkt(best);
    if (index)
        *index = best;
    return Wert(best);
}

// Outside the X range the distance runs to the end pair. Inside, a caller who asks for index gets
// the distance to the pair nearest in X, others the vertical distance to the interpolated line.
// For (0, 0) and (10, 10) the point (4, 5) gives about 6.4 with index and 1 without.
float CSigPairs::PointDistance(float x, float y, unsigned* index) const {
    if (m_pairs == 0)
        return 0;
    unsigned nearest = static_cast<unsigned>(IndexZu(x, 2));
    if (index)
        *index = nearest;
    float lo = 0, hi = 0;
    XBereich(lo, hi, 1);
    float rx = x, ry;
    if (x < lo) {
        rx = lo;
        ry = WertBei(lo);
    } else if (x > hi) {
        rx = hi;
        ry = WertBei(hi);
    } else if (index) {
        rx = Punkt(nearest);
        ry = Wert(nearest);
    } else {
        ry = WertBei(x);
    }
    return static_cast<float>(std::hypot(double(x) - rx, double(y) - ry));
}

// Sorts first, so a falling list comes out rising. The last pair below x is kept so that the list
// still covers x: cutting 1, 3, 5, 7 at 4 leaves 3, 5, 7. NaN changes nothing, and x at or beyond
// the last X empties the list.
void CSigPairs::CutLeft(float x) {
    DatenSortieren(false);
    if (m_pairs == 0 || std::isnan(x) || x <= Punkt(0))
        return;
    if (x >= Punkt(m_pairs - 1)) {
        Neustart();
        return;
    }
    int a = IndexZu(x, 1);
    if (a > 1)
        PunkteEntfernen(0, static_cast<unsigned>(a - 1));
}

void CSigPairs::CutRight(float x) {
    DatenSortieren(false);
    if (m_pairs == 0 || std::isnan(x) || x >= Punkt(m_pairs - 1))
        return;
    if (x <= Punkt(0)) {
        Neustart();
        return;
    }
    // The list ends with the last X not above x: cutting 1, 3, 5, 7 at 6 leaves 1, 3, 5. Lowering
    // the count is enough, as nothing has to move.
    m_pairs = static_cast<unsigned>(IndexZu(x, 0)) + 1;
    SetXLen(m_pairs);
}

void CSigPairs::CutLR(float a, float b) {
    CutLeft(a);
    CutRight(b);
}

template <class F>
CSigPairs& CSigPairs::ForEachY(F f) {
    for (unsigned i = 0; i < m_pairs; ++i)
        Pair(i)[1] = f(Pair(i)[1]);
    return *this;
}

template <class F>
CSigPairs& CSigPairs::ForEachX(F f) {
    for (unsigned i = 0; i < m_pairs; ++i)
        Pair(i)[0] = f(Pair(i)[0]);
    return *this;
}

CSigPairs& CSigPairs::operator=(float c) {
    return ForEachY([c](float) { return c; });
}

CSigPairs& CSigPairs::operator+=(float c) {
    return c == 0 ? *this : ForEachY([c](float y) { return y + c; });
}

CSigPairs& CSigPairs::operator*=(float c) {
    return ForEachY([c](float y) { return y * c; });
}

CSigPairs& CSigPairs::operator/=(float c) {
    // Dividing by zero sets each Y to 0 and so keeps infinities out of the list.
    if (c == 0)
        return *this = 0.0f;
    return *this *= 1.0f / c;
}

// Shifts the pairs towards smaller X. Each X moves by the same amount, so the order flags are left
// alone.
CSigPairs& CSigPairs::operator<<(float c) {
    return c == 0 ? *this : ForEachX([c](float x) { return x - c; });
}

CSigPairs& CSigPairs::operator>>(float c) {
    return c == 0 ? *this : ForEachX([c](float x) { return x + c; });
}

void CSigPairs::Abs() {
    ForEachY([](float y) { return std::fabs(y); });
}

// A NaN fails either comparison and is replaced by the limit c.
void CSigPairs::Clip(float c, bool upper) {
    if (upper)
        ForEachY([c](float y) { return y < c ? y : c; });
    else
        ForEachY([c](float y) { return y > c ? y : c; });
}

CSigPairs& CSigPairs::WurzelZiehen() {
    return ForEachY([](float y) { return y > 0 ? std::sqrt(y) : 0.0f; });
}

CSigPairs& CSigPairs::Glaetten(float width) {
    if (m_pairs <= 2)
        return *this;
    // The means go to a separate buffer, so that later ones are still formed from the original
    // values.
    std::vector<float> smoothed(m_pairs);
    for (unsigned i = 0; i < m_pairs; ++i) {
        double sum = 0;
        unsigned count = 0;
        for (unsigned j = 0; j < m_pairs; ++j) {
            // The window is open on both sides: with X values 0, 1, 2, 3 and width 1.5 the pair at
            // 1 averages 0, 1 and 2. A width of 0 finds no pair, not even itself, and keeps the
            // value.
            if (std::fabs(Punkt(j) - Punkt(i)) < width) {
                sum += Wert(j);
                ++count;
            }
        }
        smoothed[i] = count ? static_cast<float>(sum / count) : Wert(i);
    }
    for (unsigned i = 0; i < m_pairs; ++i)
        Pair(i)[1] = smoothed[i];
    return *this;
}

// Keeps the first pair and then one per group of step pairs, at the X of the group's last pair.
// Seven pairs with step 3 keep the X values of 0, 3 and 6. The last group may be shorter, so the
// end of the list is preserved.
CSigPairs& CSigPairs::Unterabtasten(unsigned step, bool mean) {
    if (step <= 1 || m_pairs <= 2)
        return *this;
    unsigned kept = 1;
    for (unsigned begin = 1; begin < m_pairs;) {
        unsigned end = std::min(begin + step - 1, m_pairs - 1);
        float y = Wert(end);
        if (mean) {
            double sum = 0;
            for (unsigned i = begin; i <= end; ++i)
                sum += Wert(i);
            y = static_cast<float>(sum / (end - begin + 1));
        }
        // Writing in place works because kept does not run ahead of begin, and y has been formed
        // before the write.
        Setzen(kept++, Punkt(end), y);
        begin = end + 1;
    }
    m_pairs = kept;
    SetXLen(m_pairs);
    return *this;
}

// Removes pairs that lie almost on a straight line. The tolerance is the Y span divided by
// divisor: span 10 and divisor 100 give 0.1, so of (0, 0), (1, 1), (2, 2.05) the middle one goes.
CSigPairs& CSigPairs::Linearisieren(float divisor) {
    if (m_pairs <= 2 || (!m_sorted && !m_inverse))
        return *this;
    float lo = 0, hi = 0;
    YBereich(lo, hi, 1);
    float threshold = (hi - lo) / divisor;
    for (unsigned i = 0; i + 2 < m_pairs; ++i) {
        // The slope stays that of the first neighbour while following pairs are removed, so the
        // deviation is measured against one fixed line.
        float s = (Wert(i + 1) - Wert(i)) / (Punkt(i + 1) - Punkt(i));
        while (i + 2 < m_pairs && std::fabs(Wert(i + 2) - Wert(i) - (Punkt(i + 2) - Punkt(i)) * s) < threshold)
            PunktEntfernen(i + 1);
    }
    return *this;
}

float CSigPairs::Mittelwert(float* sd) const {
    if (m_pairs == 0)
        return 0;
    // With fewer than two pairs sd is not written.
    if (m_pairs == 1)
        return Wert(0);
    // Two passes in double: the squares about the mean, so that a small spread about a large
    // mean keeps its digits.
    double sum = 0;
    for (unsigned i = 0; i < m_pairs; ++i)
        sum += double(Wert(i));
    double const n = double(m_pairs);
    double const mean = sum / n;
    if (sd) {
        double squares = 0;
        for (unsigned i = 0; i < m_pairs; ++i) {
            double const d = double(Wert(i)) - mean;
            squares += d * d;
        }
        *sd = static_cast<float>(std::sqrt(squares / n));
    }
    return static_cast<float>(mean);
}

float CSigPairs::MittelwertDb() const {
    if (m_pairs == 0)
        return 0;
    if (m_pairs == 1)
        return Wert(0);
    // The energetic mean: the level sum less 10 * log10(n).
    float c = 1.0f / std::exp(Wert(0) * kPairsLevel);
    // The terms are relative to the first level. Levels 80 and 90 give 1 + 10 = 11, a level sum of
    // about 90.41 and, less 3.01 for two pairs, a mean of about 87.40.
    double s = 0;
    for (unsigned i = 0; i < m_pairs; ++i)
        s += double(std::exp(Wert(i) * kPairsLevel)) * c;
    if (s <= 0)
        return 0;
    double levelSum = std::log(s / c) / kPairsLevel;
    return static_cast<float>(levelSum - 10.0 * std::log10(double(m_pairs)));
}

float CSigPairs::RmsWert() const {
    if (m_pairs == 0)
        return 0;
    if (m_pairs == 1)
        return Wert(0);
    float squares = 0;
    for (unsigned i = 0; i < m_pairs; ++i)
        squares += Wert(i) * Wert(i);
    return std::sqrt(squares / static_cast<float>(m_pairs));
}

// Fills a curve whose length the caller has chosen. Fewer than two pairs span no segment and leave
// it unchanged. With setRange the curve takes the pairs' X range, otherwise it keeps its own.
void CSigPairs::KurveBilden(CSigCurve* c, bool setRange) const {
    if (!c || c->DLen() == 0 || m_pairs < 2)
        return;
    c->SetName(Name());
    c->SetXUnit(XUnit());
    c->SetYUnit(YUnit());
    bool ascending = Punkt(0) < Punkt(m_pairs - 1);
    // The curve's X range runs upwards even for falling pairs; the sign of the scale factor
    // records their direction.
    c->SetScaleFactor(ascending ? 1.0f : -1.0f);
    float start = ascending ? Punkt(0) : Punkt(m_pairs - 1);
    float end = ascending ? Punkt(m_pairs - 1) : Punkt(0);
    auto* ext = c->IsSigCurveExt() ? static_cast<CSigCurveExt*>(c) : nullptr;
    if (setRange) {
        c->SetXMinMax(start, end);
        if (ext)
            ext->SetVMinMax(start, end);
    }
    int const lastIndex = static_cast<int>(c->DLen()) - 1;
    // Read after SetVMinMax, so that a window just set is the one filled. Limiting it to the data
    // keeps the writes through v inside the buffer.
    int first = ext ? std::max(ext->IMin(), 0) : 0;
    int last = ext ? std::min(ext->IMax(), lastIndex) : lastIndex;
    float* v = c->FData();
    WalkSegments(*c, !ascending, first, last, [v](int k, float y) { v[k] = y; });
}

bool CSigPairs::WriteToFile(CFile& file, unsigned version) const {
    CSignal::WriteToFile(file, version);
    DateiExport(file);
    return true;
}

// Writes the head with length and count, then the whole X block and the whole Y block, including
// unused room. Six floats give blocks of 12 bytes each, with Y starting 12 bytes after X.
void CSigPairs::DateiExport(CFile& file) const {
    unsigned length = DLen();
    unsigned half = length / 2;
    // The blocks take 4 bytes per element of the buffer, the values starting halfway; an odd
    // length leaves bytes after both.
    std::vector<uint8_t> bytes(kPairHead + 4 * size_t(length));
    platform::le::LeWriter out(bytes.data(), bytes.size());
    out.U32(length);
    out.U32(0);
    out.U32(m_pairs);
    out.F32(m_parameter);
    out.I32(m_number);
    out.Zeros(20);
    // Cut to 39 bytes, so at least one zero byte ends the name in its field.
    std::string name = platform::CutUtf8(NameA(), kNameField - 1);
    out.Bytes(name.data(), name.size());
    out.Zeros(kNameField - name.size());
    uint8_t* const xBlock = bytes.data() + kPairHead;
    uint8_t* const yBlock = xBlock + 2 * size_t(length);
    for (unsigned i = 0; i < half && i < m_pairs; ++i) {
        platform::le::PutF32(xBlock + 4 * size_t(i), Punkt(i));
        platform::le::PutF32(yBlock + 4 * size_t(i), Wert(i));
    }
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Fills only the section, so a failed read leaves the pairs as they were.
bool CSigPairs::ReadPairSection(CFile& file, PairSection& out) {
    uint8_t head[kPairHead];
    if (!sigfile::ReadExactly(file, head, 4))
        return false;
    out.length = platform::le::GetU32(head);
    // The blocks must lie in the file before anything is allocated for them.
    uint64_t rest = file.GetLength() - std::min(file.GetLength(), file.GetPosition());
    // Calculated in 64 bits, because four times a large length would overflow 32. The 4 bytes
    // already read are taken off the head.
    if (rest < kPairHead - 4 + 4 * uint64_t(out.length))
        return false;
    if (!sigfile::ReadExactly(file, head + 4, kPairHead - 4))
        return false;
    platform::le::LeReader in(head + 4, kPairHead - 4);
    in.U32();
    unsigned n = in.U32();
    out.parameter = in.F32();
    out.number = in.I32();
    char const* name = reinterpret_cast<char const*>(head + kNameOffset);
    // The bounded length copes with a name field that has no zero byte.
    out.name.assign(name, strnlen(name, kNameField - 1));
    std::vector<uint8_t> blocks(4 * size_t(out.length));
    if (!sigfile::ReadExactly(file, blocks.data(), static_cast<unsigned>(blocks.size())))
        return false;
    // This keeps both loops' reads inside the blocks. With length 7 there are 28 bytes and at most
    // 3 pairs, X in bytes 0 to 11 and Y in 14 to 25.
    if (n > out.length / 2)
        return false;
    size_t yBlock = 2 * size_t(out.length);
    out.x.resize(n);
    out.y.resize(n);
    for (size_t i = 0; i < n; ++i) {
        out.x[i] = platform::le::GetF32(blocks.data() + 4 * i);
        out.y[i] = platform::le::GetF32(blocks.data() + yBlock + 4 * i);
    }
    return true;
}

bool CSigPairs::TakePairSection(PairSection const& section) {
    // Allocation comes first, so the count and values are only taken over when there is room for
    // them.
    if (!CSignal::Malloc(section.length) && section.length)
        return false;
    m_pairs = static_cast<unsigned>(section.x.size());
    for (unsigned i = 0; i < m_pairs; ++i)
        Setzen(i, section.x[i], section.y[i]);
    m_parameter = section.parameter;
    m_number = section.number;
    SetNameA(section.name.c_str());
    // The file holds no order flags, so they are determined once the pairs are in place.
    PruefeSortierung();
    SetXLen(m_pairs);
    return true;
}

int CSigPairs::DateiImport(CFile& file) {
    PairSection section;
    return ReadPairSection(file, section) && TakePairSection(section) ? 1 : 0;
}

bool CSigPairs::ReadFromFile(CFile& file, unsigned version) {
    SignalSection signal;
    PairSection section;
    // Both sections are read before either is taken over, so a damaged pair section does not leave
    // the object with half of the new data. The order matches WriteToFile.
    if (!ReadSignalSection(file, version, signal) || !ReadPairSection(file, section))
        return false;
    TakeSignalSection(signal);
    return TakePairSection(section);
}
