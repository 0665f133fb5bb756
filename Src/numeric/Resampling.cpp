#include "numeric/Resampling.h"

#include "numeric/SampleConversion.h"
#include "numeric/StridedLoops.h"
#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <cmath>

namespace DVL {

using detail::At;

namespace {

constexpr unsigned kModeMean = 2;
constexpr unsigned kModeLinear = 4;

// Group boundaries from one running single-precision sum of the ratio, rounded to nearest with
// ties to even; groups hold floor(ratio) or ceil(ratio) elements. The last boundary is the end.
class Boundaries {
public:
    Boundaries(unsigned end, unsigned groups) : m_end(end), m_groups(groups), m_ratio(float(end) / float(groups)) {}

    // Boundary behind group g, for g = 0, 1, ... in order.
    unsigned next(unsigned g) {
        m_sum += m_ratio;
        if (g + 1 >= m_groups)
            return m_end;
        unsigned b = unsigned(detail::RoundEven(m_sum));
        return b < m_end ? b : m_end;
    }

private:
    unsigned m_end;
    unsigned m_groups;
    float m_ratio;
    float m_sum = 0;
};

struct Group {
    unsigned first;
    unsigned end;
};

// Calls f(g, group) for each of groups groups over count elements. A group left empty (when the
// source is shorter than the destination) takes the one element at its boundary.
template <class F>
void ForGroups(unsigned count, unsigned groups, F f) {
    Boundaries bounds(count, groups);
    unsigned first = 0;
    for (unsigned g = 0; g < groups; ++g) {
        unsigned end = bounds.next(g);
        if (end > first)
            f(g, Group{first, end});
        else
            f(g, Group{first < count ? first : count - 1, (first < count ? first : count - 1) + 1});
        first = end;
    }
}

// The sum of a group; one that overflows a float (of finite samples near its limit) is summed
// again in double, so that the mean stays finite.
float GroupMean(const float* src, unsigned step, Group g) {
    const unsigned n = g.end - g.first;
    const float sum = VectorSum(src + At(g.first, step), n, step);
    if (std::isfinite(sum))
        return sum / float(n);
    double wide = 0;
    for (unsigned i = g.first; i < g.end; ++i)
        wide += src[At(i, step)];
    return float(wide / n);
}

// count values from a towards b in steps of (b - a) / parts; in double where the difference of
// two large floats of opposite sign overflows a float.
void Ramp(float a, float b, unsigned parts, float* dst, unsigned count) {
    const float d = (b - a) / float(parts);
    if (std::isfinite(d) || !std::isfinite(a) || !std::isfinite(b)) {
        for (unsigned i = 0; i < count; ++i)
            dst[i] = a + float(i) * d;
        return;
    }
    const double wide = (double(b) - a) / parts;
    for (unsigned i = 0; i < count; ++i)
        dst[i] = float(a + i * wide);
}

void GroupMinMax(const float* src, unsigned step, Group g, float& minimum, float& maximum) {
    VectorMinMax(src + At(g.first, step), g.end - g.first, step, minimum, maximum);
}

bool copied(const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount, float factor) {
    if (srcCount != dstCount)
        return false;
    Interleave(dst, 1, src, srcStep, dstCount);
    MulFloatIp(dst, dstCount, 1, factor);
    return true;
}

void stretch(bool linear, const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount,
             float factor) {
    if (srcCount == 1) {
        SetConstant(dst, dstCount, 1, src[0]);
    } else if (srcCount == 2) {
        // The ramp stops short of the second sample.
        Ramp(src[0], src[srcStep], dstCount + 1, dst, dstCount);
    } else {
        unsigned intervals = srcCount - 1;
        Boundaries bounds(dstCount, intervals);
        unsigned first = 0;
        for (unsigned k = 0; k < intervals; ++k) {
            unsigned end = bounds.next(k);
            unsigned n = end - first;
            float a = src[At(k, srcStep)];
            float b = src[At(k + 1, srcStep)];
            if (linear) {
                Ramp(a, b, n, dst + first, n);
            } else {
                unsigned holdFirst = 1 + n / 2;  // the first element and ceil((n - 1) / 2) more
                for (unsigned i = 0; i < n; ++i)
                    dst[first + i] = i < holdFirst ? a : b;
            }
            first = end;
        }
    }
    MulFloatIp(dst, dstCount, 1, factor);
}

}  // namespace

void Resamling(unsigned mode, const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount,
               float factor) {
    if (srcCount == 0 || dstCount == 0 || copied(src, srcCount, srcStep, dst, dstCount, factor))
        return;
    if (dstCount > srcCount)
        stretch((mode & kModeLinear) != 0, src, srcCount, srcStep, dst, dstCount, factor);
    else if (mode & kModeMean)
        DownsamlingMean(src, srcCount, srcStep, dst, dstCount, factor);
    else
        DownsamlingMax(src, srcCount, srcStep, dst, dstCount, factor);
}

void DownsamlingMean(const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount,
                     float factor) {
    if (srcCount == 0 || dstCount == 0 || copied(src, srcCount, srcStep, dst, dstCount, factor))
        return;
    ForGroups(srcCount, dstCount, [&](unsigned g, Group group) { dst[g] = GroupMean(src, srcStep, group) * factor; });
}

void DownsamlingMax(const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount,
                    float factor) {
    if (srcCount == 0 || dstCount == 0 || copied(src, srcCount, srcStep, dst, dstCount, factor))
        return;
    ForGroups(srcCount, dstCount, [&](unsigned g, Group group) {
        float minimum;
        float maximum;
        GroupMinMax(src, srcStep, group, minimum, maximum);
        dst[g] = maximum * factor;
    });
}

void DownsamlingMinMax(const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount,
                       float factor) {
    if (srcCount == 0 || dstCount == 0 || copied(src, srcCount, srcStep, dst, dstCount, factor))
        return;
    if (dstCount == 1) {
        dst[0] = VectorMean(src, srcCount, srcStep) * factor;
        return;
    }
    if (dstCount <= 3) {
        VectorMinMax(src, srcCount, srcStep, dst[0], dst[1]);
        if (dstCount == 3)
            dst[2] = (dst[0] + dst[1]) / 2;
        MulFloatIp(dst, dstCount, 1, factor);
        return;
    }
    unsigned pairs = dstCount / 2;
    ForGroups(srcCount, pairs,
              [&](unsigned g, Group group) { GroupMinMax(src, srcStep, group, dst[2 * g], dst[2 * g + 1]); });
    if (dstCount % 2 != 0)
        dst[dstCount - 1] = (dst[dstCount - 2] + dst[dstCount - 3]) / 2;
    MulFloatIp(dst, dstCount, 1, factor);
}

}  // namespace DVL
