// The curve assistant's statistics, distributions, text files and listing.

#include "Sibrant/SigCurveAssistent.h"

#include "Bellcove/PrWin.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// ln(10) / 10 in single precision: exp(v * k) = 10^(v / 10).
constexpr float kStatisticsLevel = 0.2302585f;
constexpr size_t kMaxLine = 199;

// Level sums relative to a reference value, so that large levels do not overflow.
class LevelSum {
public:
    // A value equal to the reference adds exactly one unit to the sum. With reference 80, adding
    // 80 twice gives a sum of 2, and Result returns 80 + 10 * log10(2), about 83.01. Any reference
    // gives the same result apart from rounding, because Result divides the scale out again.
    explicit LevelSum(float reference) : m_scale(1.0 / std::exp(double(reference) * kStatisticsLevel)) {}
    void Add(float v) { m_sum += std::exp(double(v) * kStatisticsLevel) * m_scale; }
    // A sum without terms returns level 0, which avoids taking the logarithm of zero.
    float Result() const { return m_sum > 0 ? static_cast<float>(std::log(m_sum / m_scale) / kStatisticsLevel) : 0.0f; }

private:
    double m_scale;
    double m_sum = 0;
};

// A line of the system code page: UTF-8, or Windows-1252 when it is not valid UTF-8.
CString Wide(std::string const& line) {
    // The conversion there and back is the validity test: bytes that are not valid UTF-8 do not
    // come back unchanged, and the line is then decoded as Windows-1252.
    std::wstring wide = platform::Utf8ToWide(line);
    if (platform::WideToUtf8(wide) != line)
        wide = platform::Cp1252ToWide(line);
    return CString(wide.c_str());
}

std::string Narrow(CString const& text) { return platform::WideToUtf8(text.GetString()); }

// The next line without its break, at most `limit` bytes, cut before a UTF-8 continuation byte;
// false at the end.
bool ReadLine(std::istream& in, std::string& line, size_t limit = kMaxLine) {
    // The whole line is consumed before it is cut, so the rest of an overlong line is dropped and
    // does not turn up as the next line. The carriage return goes first, so that it does not count
    // towards the limit.
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    line = platform::CutUtf8(std::move(line), limit);
    return true;
}

// v + 0.5 cut to a whole number, held within int (NaN gives 0).
int RoundedInt(float v) {
    // The cast cuts towards zero, so 2.5 gives 3 and -2.5 gives -2. The comparison below is
    // negated so that NaN also enters the branch; casting NaN or a value beyond int would be
    // undefined.
    double const t = double(v + 0.5f);
    if (!(t > double(INT_MIN)))
        return std::isnan(t) ? 0 : INT_MIN;
    return t >= double(INT_MAX) ? INT_MAX : static_cast<int>(t);
}

// The X field and value of a data line; false without a comma.
bool ParseData(std::string const& line, float& x, float& v) {
    // strtof stops at the comma by itself, so the X field needs no copy. A field that is no number
    // gives 0, and text after the second field is ignored.
    size_t comma = line.find(',');
    if (comma == std::string::npos)
        return false;
    x = std::strtof(line.c_str(), nullptr);
    v = std::strtof(line.c_str() + comma + 1, nullptr);
    return true;
}

}  // namespace

// Takes the ranges as consecutive pairs of bounds and calls f for each index of each pair, both
// ends included. An unpaired last bound is ignored, a pair that VonBisAnpassen rejects is skipped,
// and an index lying in two overlapping ranges is visited twice.
template <class F>
void CSigCurveAssistent::ForEachRangeIndex(CSigCurve const* c, float const* ranges, int count, F f) {
    for (int r = 0; ranges && r + 1 < count; r += 2) {
        unsigned i1 = 0, i2 = 0;
        if (!VonBisAnpassen(c, ranges[r], ranges[r + 1], i1, i2))
            continue;
        for (unsigned i = i1; i <= i2; ++i)
            f(i);
    }
}

// Returns the X of the point found and puts its Y into value; without a usable range both are 0.
// Mode 0 looks for the largest value, mode 2 for the smallest, and with other modes the loop does
// not run, so the first point of the range is taken. The strict comparisons keep the first of
// several equal extremes.
float CSigCurveAssistent::FindePosition(CSigCurve const* c, float& value, int mode, float a, float b) {
    unsigned i1 = 0, i2 = 0;
    value = 0;
    if (!c || !VonBisAnpassen(c, a, b, i1, i2))
        return 0;
    float const* v = c->FData();
    unsigned best = i1;
    for (unsigned i = i1 + 1; i <= i2 && (mode == 0 || mode == 2); ++i)
        if (mode == 0 ? v[i] > v[best] : v[i] < v[best])
            best = i;
    value = v[best];
    return c->GetPoint(static_cast<int>(best));
}

float CSigCurveAssistent::MittelwertBerechnen(CSigCurve const* c, float a, float b) {
    float range[2] = {a, b};
    return MittelwertBerechnen(c, range, 2);
}

float CSigCurveAssistent::MittelwertBerechnen(CSigCurve const* c, float const* ranges, int count) {
    float sum = 0;
    unsigned n = 0;
    ForEachRangeIndex(c, ranges, count, [&](unsigned i) {
        sum += (*c)[static_cast<int>(i)];
        ++n;
    });
    // The divisor is at least 1, so ranges that hit no point give a mean of 0 and no division by
    // zero.
    return sum / static_cast<float>(std::max(1u, n));
}

// Writes sd only when there is a range to evaluate, so a caller must initialise it, as
// VerteilungVorbereiten does.
float CSigCurveAssistent::MittelwertStdabwBerechnen(CSigCurve const* c, float& sd) {
    unsigned i1 = 0, i2 = 0;
    if (!c || !VonBisAnpassen(c, 1, 0, i1, i2))
        return 0;
    float sum = 0, squares = 0;
    for (unsigned i = i1; i <= i2; ++i) {
        float v = (*c)[static_cast<int>(i)];
        sum += v;
        squares += v * v;
    }
    float n = static_cast<float>(i2 - i1 + 1);
    float mean = sum / n;
    // The variance is the mean of the squares less the square of the mean: 1 and 3 give 5 - 4 = 1.
    // Rounding can push it slightly below zero for nearly constant data, hence the test before the
    // root.
    float var = squares / n - mean * mean;
    sd = var > 0 ? std::sqrt(var) : 0.0f;
    return mean;
}

float CSigCurveAssistent::MaximumBestimmen(CSigCurve const* c, float const* ranges, int count) {
    // The flag makes the first value the starting point, so -5 and -3 give -3; starting from 0
    // would hide a maximum below zero. No point at all gives 0.
    bool any = false;
    float best = 0;
    ForEachRangeIndex(c, ranges, count, [&](unsigned i) {
        float v = (*c)[static_cast<int>(i)];
        best = any ? std::max(best, v) : v;
        any = true;
    });
    return best;
}

float CSigCurveAssistent::RmswertBerechnen(CSigCurve const* c, float a, float b) {
    float range[2] = {a, b};
    return RmswertBerechnen(c, range, 2);
}

float CSigCurveAssistent::RmswertBerechnen(CSigCurve const* c, float const* ranges, int count) {
    // Squares are summed in double and divided by the number of visits: 3 and 4 give the root of
    // 12.5, about 3.54.
    double squares = 0;
    unsigned n = 0;
    ForEachRangeIndex(c, ranges, count, [&](unsigned i) {
        double v = (*c)[static_cast<int>(i)];
        squares += v * v;
        ++n;
    });
    double mean = squares / std::max(1u, n);
    return mean > 0 ? static_cast<float>(std::sqrt(mean)) : 0.0f;
}

float CSigCurveAssistent::Integral(CSigCurve const* c, bool dB) {
    float lo = 0, hi = 0;
    OwnXRange(c, lo, hi);
    return Integral(c, lo, hi, dB);
}

float CSigCurveAssistent::Integral(CSigCurve const* c, float a, float b, bool dB) {
    if (!c || c->XDelta() == 0)
        return 0;
    // The section is narrowed to the curve's X range and, for an extended curve, also to its
    // window. Bounds that are reversed or meet after this give 0.
    a = std::max(a, c->XMin());
    b = std::min(b, c->XMax());
    if (c->IsSigCurveExt()) {
        auto const* e = static_cast<CSigCurveExt const*>(c);
        a = std::max(a, e->VMin());
        b = std::min(b, e->VMax());
    }
    if (b <= a)
        return 0;
    int i = static_cast<int>(c->GetIndex(a));
    // e is exclusive. The maximum keeps at least one value in a section narrower than the point
    // spacing, and the minimum then keeps the loops inside the data.
    int e = std::max(c->GetIndexA(b), i + 1);
    e = std::min(e, static_cast<int>(c->DLen()));
    if (!dB) {
        double sum = 0;
        for (int k = i; k < e; ++k)
            sum += (*c)[k];
        // The linear form is a sum of rectangles: values 2, 4 and 6 at a spacing of 0.5 give 6.
        // The level form below adds the levels energetically and leaves the spacing out.
        return static_cast<float>(c->XDelta() * sum);
    }
    LevelSum level((*c)[i]);
    for (int k = i; k < e; ++k)
        level.Add((*c)[k]);
    return level.Result();
}

float CSigCurveAssistent::PunkteSumme(CSigCurve const* c, float const* xs, int count, bool dB) {
    if (!c || !xs)
        return 0;
    float lo = 0, hi = 0;
    c->GetXRange(lo, hi);
    float sum = 0;
    // The value at the start of the range only sets the scale; it is not added to the sum.
    LevelSum level(c->GetValue(lo));
    bool any = false;
    for (int i = 0; i < count; ++i) {
        // Points outside the curve's range are skipped, while a point listed twice counts twice.
        if (xs[i] < lo || xs[i] > hi)
            continue;
        float v = c->GetValue(xs[i]);
        sum += v;
        level.Add(v);
        any = true;
    }
    // Both sums were kept in the loop, so the choice is made here. Without the flag, a true sum of
    // 0 and no hit at all need no distinction, but the level form does get its 0 explicitly.
    return !any ? 0.0f : dB ? level.Result() : sum;
}

// Neighbouring bounds form the intervals, so 0, 10 and 20 stand for 0 to 10 and 10 to 20. A single
// bound encloses nothing and gives 0.
float CSigCurveAssistent::IntervallSumme(CSigCurve const* c, float const* bounds, int count, bool dB) {
    if (!c || !bounds || count < 2)
        return 0;
    if (!dB) {
        float sum = 0;
        for (int i = 0; i + 1 < count; ++i)
            sum += Integral(c, bounds[i], bounds[i + 1], false);
        return sum;
    }
    // Every consecutive interval counts, as in the linear form.
    float first = Integral(c, bounds[0], bounds[1], true);
    // The first interval's level sets the scale and must still be added, which is why the loop
    // starts at 1.
    LevelSum level(first);
    level.Add(first);
    for (int i = 1; i + 1 < count; ++i)
        level.Add(Integral(c, bounds[i], bounds[i + 1], true));
    return level.Result();
}

namespace {

// Sums f(value, weight) over the whole window; false without a range.
template <class F>
bool Weighted(CSigCurve const* c, CSigPairs const* w, F f, unsigned first, unsigned last) {
    // The weight is looked up at the point's X, so it is interpolated between the pairs and stays
    // constant beyond their ends. Pairs in neither rising nor falling order give weight 0. The
    // caller has already determined first and last.
    for (unsigned i = first; i <= last; ++i)
        f((*c)[static_cast<int>(i)], w->WertBei(c->GetPoint(static_cast<int>(i))));
    return true;
}

}  // namespace

float CSigCurveAssistent::MittelwertGewichtet(CSigCurve const* c, CSigPairs const* w) {
    unsigned i1 = 0, i2 = 0;
    if (!c || !w || !VonBisAnpassen(c, 1, 0, i1, i2))
        return 0;
    double sum = 0, weights = 0;
    Weighted(
        c, w,
        [&](float v, float g) {
            sum += double(v) * g;
            weights += g;
        },
        i1, i2);
    // Values 10 and 20 with weights 1 and 3 give 70 / 4 = 17.5. Weights that add up to zero give 0
    // and no division.
    return weights != 0 ? static_cast<float>(sum / weights) : 0.0f;
}

float CSigCurveAssistent::RmswertGewichtet(CSigCurve const* c, CSigPairs const* w) {
    unsigned i1 = 0, i2 = 0;
    if (!c || !w || !VonBisAnpassen(c, 1, 0, i1, i2))
        return 0;
    double sum = 0, weights = 0;
    Weighted(
        c, w,
        [&](float v, float g) {
            sum += double(v) * v * g;
            weights += g;
        },
        i1, i2);
    double r = weights != 0 ? sum / weights : 0;
    // Negative weights can make the quotient negative, so the root is taken only above zero.
    return r > 0 ? static_cast<float>(std::sqrt(r)) : 0.0f;
}

// The sum is not divided by the weights, unlike the mean; IntegralGewichtet multiplies it by the
// point spacing.
float CSigCurveAssistent::SummeGewichtet(CSigCurve const* c, CSigPairs const* w) {
    unsigned i1 = 0, i2 = 0;
    if (!c || !w || c->XDelta() == 0 || !VonBisAnpassen(c, 1, 0, i1, i2))
        return 0;
    double sum = 0;
    Weighted(
        c, w, [&](float v, float g) { sum += double(v) * g; }, i1, i2);
    return static_cast<float>(sum);
}

float CSigCurveAssistent::IntegralGewichtet(CSigCurve const* c, CSigPairs const* w) {
    return c ? SummeGewichtet(c, w) * c->XDelta() : 0.0f;
}

// Finds the largest signed difference a - b at b's points in the common X range. If a lies below b
// throughout, the result is negative. where needs room for three values, the X and both curves'
// values there, and stays unwritten when there is no overlap.
float CSigCurveAssistent::MaxAbweichung(CSigCurve const* a, CSigCurve const* b, float* where) {
    if (!a || !b || a->DLen() == 0 || b->DLen() == 0)
        return 0;
    float s = 0, t = 0, as = 0, at = 0;
    OwnXRange(b, s, t);
    OwnXRange(a, as, at);
    s = std::max(s, as);
    t = std::min(t, at);
    if (t < s)
        return 0;
    int c = static_cast<int>(b->GetIndex(s));
    int e = static_cast<int>(b->GetIndex(t));
    // With equal spacing both indexes advance in step from the common start, which saves a lookup
    // per point. Otherwise a is evaluated at each X of b.
    bool equal = a->XDelta() == b->XDelta();
    int ai = static_cast<int>(a->GetIndex(s));
    int lastA = static_cast<int>(a->DLen()) - 1;
    float best = 0;
    int bestIndex = c;
    for (int j = c; j <= e; ++j, ++ai) {
        // Index rounding at the start can let a's index run out before b's does.
        if (equal && ai > lastA)
            break;
        float d = (equal ? (*a)[ai] : a->GetValue(b->GetPoint(j))) - (*b)[j];
        // The first difference is taken unconditionally, so that negative differences can win over
        // the initial 0.
        if (j == c || d > best) {
            best = d;
            bestIndex = j;
        }
    }
    if (where) {
        float x = b->GetPoint(bestIndex);
        where[0] = x;
        where[1] = a->GetValue(x);
        where[2] = (*b)[bestIndex];
    }
    return best;
}

// Chooses a round step for n divisions and moves lo down to a multiple of it. From 3 to 47 with n
// = 10 the raw step 4.4 becomes 5, lo becomes 0 and hi 50. Unusable input returns 1 and leaves
// both bounds alone.
float CSigCurveAssistent::NiceStep(int n, float& lo, float& hi) {
    if (n <= 0 || lo >= hi || !std::isfinite(lo) || !std::isfinite(hi))
        return 1;
    double d = (double(hi) - lo) / n;
    double p = 1;
    while (d > 10) {
        d /= 10;
        p *= 10;
    }
    while (d <= 1) {
        d *= 10;
        p /= 10;
    }
    // The loops have brought d above 1 and up to 10. Below 4 it is rounded up to a half, so 2.3
    // becomes 2.5; from 4 on it is rounded up to a whole number.
    double mantissa = d < 4 ? std::ceil(2 * d) / 2 : std::ceil(d);
    double step = mantissa * p;
    // The small addition keeps a start that is already a multiple from dropping a whole step
    // through a rounding error in the quotient.
    double start = std::floor(lo / step + 1e-9) * step;
    lo = static_cast<float>(start);
    hi = static_cast<float>(start + n * step);
    return static_cast<float>(step);
}

// Sizes dist for VerteilungBilden. The range is the mean plus and minus three standard deviations,
// cut to the curve's Y range and widened to lo and hi if these come in as lo < hi. A step of 0
// asks for a round one; lo and hi return the range before that rounding.
void CSigCurveAssistent::VerteilungVorbereiten(CSigCurve const* c, CSigCurve* dist, float& lo, float& hi, float& step) {
    if (!c || !dist)
        return;
    float ymin = 0, ymax = 0, sd = 0;
    c->GetYRange(ymin, ymax);
    float m = MittelwertStdabwBerechnen(c, sd);
    float start = std::max(ymin, m - 3 * sd);
    float end = std::min(ymax, m + 3 * sd);
    if (lo < hi) {
        start = std::min(start, lo);
        end = std::max(end, hi);
    }
    lo = start;
    hi = end;
    if (step == 0) {
        // Below 100 points 20 classes are aimed at, otherwise a fifth of the points: 500 points
        // aim at 100.
        int n = c->DLen() < 100 ? 20 : static_cast<int>(c->DLen() / 5);
        step = NiceStep(n, start, end);
    }
    double count = std::ceil((double(end) - start) / step);
    // A negative step, a range without finite bounds or a tiny step would give a count that cannot
    // be cast or allocated; dist then becomes empty, and VerteilungBilden does nothing with it.
    if (!std::isfinite(count) || count < 0 || count > 1e8) {
        dist->Free();
        dist->SetXMinMax(0, 1);
    } else {
        dist->Malloc(static_cast<unsigned>(count));
        // The qualified call passes by the extended curve's override; its window is set once at
        // the end, when the X range is known.
        dist->CSigCurve::Resize(dist->DLen());
        dist->SetXMinMax(start, end);
    }
    if (dist->IsSigCurveExt())
        static_cast<CSigCurveExt*>(dist)->ResetVMinMax();
}

// Counts the curve's values into dist's classes and turns the counts into percentages. Counts are
// added to what dist holds, so its classes must be zero on entry. cumulative may be null.
void CSigCurveAssistent::VerteilungBilden(CSigCurve const* c, CSigCurve* dist, CSigCurve* cumulative, bool exactBins,
                                          bool skipZeros) {
    unsigned i1 = 0, i2 = 0;
    if (!c || !dist || dist->DLen() == 0 || !VonBisAnpassen(c, 1, 0, i1, i2))
        return;
    float below = 0;
    float* classes = dist->FData();
    for (unsigned i = i1; i <= i2; ++i) {
        float v = (*c)[static_cast<int>(i)];
        if (skipZeros && v == 0)
            continue;
        if (exactBins) {
            int k = 0;
            if (dist->GetIndexValidate(v, k))
                classes[k] += 1;
            else if (v < dist->XMin())
                below += 1;
        } else {
            classes[dist->GetIndex(v)] += 1;
        }
    }
    // The base is the full index range, including zeros left out by skipZeros: with 200 points, 50
    // of them skipped, the classes add up to at most 75.
    float percent = 100.0f / static_cast<float>(i2 - i1 + 1);
    for (unsigned k = 0; k < dist->DLen(); ++k)
        classes[k] *= percent;
    below *= percent;
    dist->SetXUnit(c->YUnit());
    dist->SetYUnit(CMeasuringUnit(CMeasuringUnit::muPercent));
    if (!cumulative)
        return;
    cumulative->MakeSameSize(*dist);
    cumulative->SetXUnit(dist->XUnit());
    cumulative->SetYUnit(dist->YUnit());
    // Values below the first class count from the start: 5 percent below and classes of 10 and 20
    // give 15 and 35.
    float running = below;
    for (unsigned k = 0; k < dist->DLen(); ++k) {
        running += classes[k];
        cumulative->SetAt(k, running);
    }
}

// Flag 1 writes the index in place of X, 2 rounds the X field, 4 rounds the value, 8 puts the name
// first and 0x10 omits the unit line. ExcelImport must be given the same 8 and 0x10 to read the
// head lines correctly. Returns 1 when the file was written.
int CSigCurveAssistent::ExcelExport(CSigCurve const* c, CString const& path, unsigned flags) {
    if (!c)
        return 0;
    std::string text;
    // Wide enough for the longest field: the largest float in %f has 39 digits, and sign, point,
    // six decimals and line break add ten more.
    char line[128];
    if (flags & 8)
        text += platform::WideToUtf8(c->Name()) + "\r\n";
    if (!(flags & 0x10))
        text += Narrow(c->XUnit().prefixunit(false)) + "," + Narrow(c->YUnit().prefixunit(false)) + "\r\n";
    int first = 0, last = 0;
    OwnIndexRange(c, first, last);
    for (int i = std::max(0, first); i <= last && i < static_cast<int>(c->DLen()); ++i) {
        float x = (flags & 1) ? static_cast<float>(i) : c->GetPoint(i);
        float v = (*c)[i];
        if (flags & 2)
            std::snprintf(line, sizeof line, "%d,", RoundedInt(x));
        else
            std::snprintf(line, sizeof line, "%f,", double(x));
        text += line;
        if (flags & 4)
            std::snprintf(line, sizeof line, "%d\r\n", RoundedInt(v));
        else
            std::snprintf(line, sizeof line, "%f\r\n", double(v));
        text += line;
    }
    return platform::WriteFileAtomically(path, text) ? 1 : 0;
}

// Returns the number of points, or 0 when the file, a head line or the first data line cannot be
// read; the curve is then unchanged.
int CSigCurveAssistent::ExcelImport(CSigCurve* c, CString const& path, unsigned flags) {
    if (!c)
        return 0;
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    if (!in)
        return 0;
    std::string line;
    CString name;
    if (flags & 8) {
        // At most kMaxLine characters, each up to four bytes when the name is written.
        if (!ReadLine(in, line, 4 * kMaxLine))
            return 0;
        name = Wide(line).Left(static_cast<int>(kMaxLine));
    }
    CString xUnit, yUnit;
    bool units = !(flags & 0x10);
    if (units) {
        if (!ReadLine(in, line))
            return 0;
        size_t comma = line.find(',');
        if (comma == std::string::npos)
            return 0;
        xUnit = Wide(line.substr(0, comma));
        yUnit = Wide(line.substr(comma + 1));
    }
    float xFirst = 0, xLast = 0, v = 0;
    if (!ReadLine(in, line) || !ParseData(line, xFirst, v))
        return 0;
    std::vector<float> values{v};
    xLast = xFirst;
    while (ReadLine(in, line)) {
        float x = 0;
        // An empty line at the very end of the file is no data. Elsewhere a line without a comma
        // still takes up a point, with X and value 0, so that later points keep their places.
        if (line.empty() && in.peek() == EOF)
            break;
        if (!ParseData(line, x, v))
            x = v = 0;
        values.push_back(v);
        xLast = x;
    }
    // Read completely: only now the curve changes.
    if (flags & 8)
        c->SetName(name.GetString());
    if (units) {
        c->SetXUnit(xUnit);
        c->SetYUnit(yUnit);
    }
    c->Malloc(static_cast<unsigned>(values.size()));
    std::copy(values.begin(), values.end(), c->FData());
    // Only the first and last X fields are used; those between are read but do not influence the
    // curve.
    c->SetXMinMax(xFirst, xLast);
    c->CSigCurve::Resize(c->DLen());
    if (c->IsSigCurveExt())
        static_cast<CSigCurveExt*>(c)->ResetVMinMax();
    return static_cast<int>(values.size());
}

void CSigCurveAssistent::PrWinAusgabe(CSigCurve const* c) {
    if (!c)
        return;
    CString text;
    CString part;
    part.Format(L"%s  (%d):\n", c->Name(), static_cast<int>(c->DLen()));
    text += part;
    part.Format(L"[%5.2f, %5.2f] %s\n", double(c->XMin()), double(c->XMax()), c->XUnit().prefixunit(false).GetString());
    text += part;
    if (c->IsSigCurveExt()) {
        auto const* e = static_cast<CSigCurveExt const*>(c);
        float lo = 0, hi = 0;
        e->GetYRange(lo, hi);
        part.Format(L"y = [%5.2f, %5.2f] %s;   Date: %5.2f, ID: %d\n", double(lo), double(hi),
                    c->YUnit().prefixunit(false).GetString(), double(e->Date()), e->CurveId());
        text += part;
        part.Format(L"[%d, %d] = [%5.2f, %5.2f]", e->IMin(), e->IMax(), double(e->VMin()), double(e->VMax()));
        text += part;
    } else {
        part.Format(L"y = %s; ", c->YUnit().prefixunit(false).GetString());
        text += part;
    }
    part.Format(L"scale <%5.2f>\n", double(c->ScaleFactor()));
    text += part;
    unsigned n = c->DLen();
    for (unsigned i = 0; i < n; ++i) {
        // Four values share a row, and the first carries its index. Six values give a row of four
        // and a row of two, which the test after the loop closes with its own line break.
        if (i % 4 == 0)
            part.Format(L"%3d:\t", static_cast<int>(i));
        else
            part = L"\t";
        text += part;
        part.Format(L"%5.2f \t", double((*c)[static_cast<int>(i)]));
        text += part;
        if (i % 4 == 3)
            text += L"\n";
    }
    if (n % 4 != 0)
        text += L"\n";
    text += L"\n";
    PrWin::Output(text.GetString(), PrWin::CatDebugging, PrWin::StyleLine);
}
