/*
 * Fits a row of floats to another length, scales floats to integer steps and fills rows of a 2D
 * buffer between two given ones. Resample1d checks its arguments, then copies, shrinks or
 * stretches; the low three bits of the options choose the rule for the values. The group loops add
 * up sample shares of 1/n or 1/m and carry the remainder on, which spreads uneven ratios over the
 * row. Adjust2dPuffer has to set the dimensions before Interpol2dy runs.
 */
#include "Sibrant/ResampleTool.h"

#include "numeric/Resampling.h"

#include <algorithm>
#include <cmath>

namespace {

// The value of one group of a shrinking resample by the rule of the options.
float GroupValue(float const* v, int count, int rule) {
    // Needs a count of at least 1, which the do loop in ShrinkGroups ensures. A NaN after the
    // first value leaves lo and hi alone but spoils the sum.
    float lo = v[0];
    float hi = v[0];
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        lo = std::min(lo, v[i]);
        hi = std::max(hi, v[i]);
        sum += v[i];
    }
    switch (rule) {
    case 1:
    case 5: return hi;
    case 2: return lo;
    case 3: return sum / static_cast<float>(count);
    case 4: return (hi + lo) / 2.0f;
    default: return v[0];
    }
}

// Writes the q outputs of one input v whose predecessor is w.
void StretchOutputs(float* dst, int q, float w, float v, int rule) {
    if (q == 1) {
        dst[0] = v;
        return;
    }
    if (q == 2) {
        float first = v;
        if (rule == 1)
            first = std::max(w, v);
        else if (rule == 2)
            first = std::min(w, v);
        else if (rule >= 3 && rule <= 5)
            first = (w + v) / 2.0f;
        dst[0] = first;
        dst[1] = v;
        return;
    }
    // From three outputs on, rules 1 and 2 just repeat v. For q = 4, w = 0 and v = 8, rule 3 gives
    // 2, 4, 6, 8 and rule 4 gives 4, 4, 8, 8.
    float const g = (v - w) / static_cast<float>(q);
    for (int k = 0; k < q; ++k) {
        if (rule == 3 || rule == 5)
            dst[k] = k == q - 1 ? v : w + static_cast<float>(k + 1) * g;
        else if (rule == 4)
            dst[k] = k < q / 2 ? (w + v) / 2.0f : v;
        else
            dst[k] = v;
    }
}

// The outputs of the next input: at least one, then while outputs remain and a stays below h.
int TakeOutputs(int& used, int m, float& a, float u, float h, float s) {
    int const start = used;
    do {
        a += u;
        ++used;
    } while (used < m && a < h);
    a -= s;
    return used - start;
}

// Groups of inputs per output: each group takes inputs at least once and while the accumulated
// input share stays below the threshold h; outputs left over take the last input.
void ShrinkGroups(float const* src, int n, float* dst, int m, float h, int rule) {
    // With n = 8, m = 2 and the h of Resample1dDown, 0.25, the first group is inputs 0 and 1 and
    // the second inputs 2 to 5, so the groups lie around inputs 0 and 4.
    float const s = 1.0f / static_cast<float>(n);
    float a = 0.0f;
    int i = 0;
    int j = 0;
    while (i < m && j < n) {
        int const start = j;
        do {
            a += s;
            ++j;
        } while (j < n && a < h);
        a -= 1.0f / static_cast<float>(m);
        dst[i++] = GroupValue(src + start, j - start, rule);
    }
    std::fill(dst + i, dst + m, src[n - 1]);
}

// The last input of the previous stretch on this thread, shared by all calls without a remembered
// argument; signals that alternate on one thread each need their own variable.
thread_local float t_remembered = 0.0f;

}  // namespace

void CResampleTool::Resample1d(float const* src, int n, float* dst, int m, InterpOpts opts) {
    Resample1d(src, n, dst, m, opts, t_remembered);
}

void CResampleTool::Resample1d(float const* src, int n, float* dst, int m, InterpOpts opts, float& remembered) {
    if (n <= 0 || m <= 0 || src == nullptr || dst == nullptr)
        return;
    // Equal lengths are copied whatever the rule, and rule 5 goes to the library in both
    // directions. Of these paths only Resample1dUp updates remembered.
    if (n == m)
        std::copy(src, src + n, dst);
    else if ((opts & 7) == 5)
        Resample1dDmUi(src, n, dst, m);
    else if (m < n)
        Resample1dDown(src, n, dst, m, opts);
    else
        Resample1dUp(src, n, dst, m, opts, remembered);
}

void CResampleTool::Resample1dDmUi(float const* src, int n, float* dst, int m) {
    DVL::Resamling(5, src, static_cast<unsigned>(n), 1, dst, static_cast<unsigned>(m), 1.0f);
}

void CResampleTool::Resample1dDown(float const* src, int n, float* dst, int m, InterpOpts opts) {
    ShrinkGroups(src, n, dst, m, 1.0f / (2.0f * static_cast<float>(m)), opts & 7);
}

void CResampleTool::Resample1dDownMaxi(float const* src, int n, float* dst, int m) {
    if (n == m) {
        std::copy(src, src + n, dst);
        return;
    }
    // Half an input share as threshold, not half an output share, ends the groups earlier: 8
    // inputs to 2 outputs give input 0, then inputs 1 to 4.
    ShrinkGroups(src, n, dst, m, 1.0f / (2.0f * static_cast<float>(n)), 1);
}

void CResampleTool::Resample1dUp(float const* src, int n, float* dst, int m, InterpOpts opts, float& remembered) {
    int const rule = opts & 7;
    if (rule == 5) {
        Resample1dUpInterpol(src, n, dst, m);
        remembered = src[n - 1];
        return;
    }
    bool const cont = (opts & kContinue) != 0;
    float const s = 1.0f / static_cast<float>(n);
    float const u = 1.0f / static_cast<float>(m);
    float const h = s / 2.0f;
    // Starting at -h gives the first input its full share. With n = 2 and m = 4 the inputs then
    // yield 2 and 2 outputs; from 0 they yield 1 and 2, and the fill adds the fourth.
    float a = cont ? -h : 0.0f;
    int used = 0;
    for (int i = 0; i < n && used < m; ++i) {
        float const v = src[i];
        float const w = i > 0 ? src[i - 1] : (cont ? remembered : v);
        int const start = used;
        int const q = TakeOutputs(used, m, a, u, h, s);
        StretchOutputs(dst + start, q, w, v, rule);
    }
    std::fill(dst + used, dst + m, src[n - 1]);
    remembered = src[n - 1];
}

void CResampleTool::Resample1dUpInterpol(float const* src, int n, float* dst, int m) {
    float const s = 1.0f / static_cast<float>(n);
    float const u = 1.0f / static_cast<float>(m);
    dst[0] = src[0];
    // Starting a whole input share back gives the ramp to src[1] its full length: inputs 0 and 6
    // stretched to four outputs become 0, 2, 4, 6.
    float a = -s;
    int used = 1;
    for (int i = 1; i < n && used < m; ++i) {
        int const start = used;
        int const q = TakeOutputs(used, m, a, u, s / 2.0f, s);
        StretchOutputs(dst + start, q, src[i - 1], src[i], 3);
    }
    std::fill(dst + used, dst + m, src[n - 1]);
}

namespace {
// Truncated and limited to 0 ... steps before the conversion, so that values beyond long and values
// that are no number come out as 0 or steps.
long LimitedSteps(float v, long steps) {
    if (!(v > 0.0f))
        return 0;
    if (v >= static_cast<float>(steps))
        return steps;
    return static_cast<long>(v);
}
}  // namespace

void CResampleTool::IntConversion(float const* src, int n, float lo, float hi, long* dst, int steps) {
    // The 0.5 added below rounds to the nearest step: 7 in the range 0 to 10 with 4 steps gives
    // 3.3, hence 3. With lo == hi a value equal to lo gives 0.
    float const factor = lo == hi ? static_cast<float>(steps) : static_cast<float>(steps) / (hi - lo);
    for (int i = 0; i < n; ++i) {
        dst[i] = LimitedSteps((src[i] - lo) * factor + 0.5f, steps);
    }
}

void CResampleTool::ByteConversion(float const* src, int n, float lo, float hi, unsigned char* dst,
                                   unsigned char steps) {
    // With lo == hi this factor is never used: the two tests below settle each value, and one
    // equal to lo gives steps, unlike in IntConversion.
    float const inverse = lo == hi ? 1.0f : 1.0f / (hi - lo);
    for (int i = 0; i < n; ++i) {
        float const x = src[i];
        if (x >= hi)
            dst[i] = steps;
        else if (!(x > lo))
            dst[i] = 0;
        else
            dst[i] =
                static_cast<unsigned char>(LimitedSteps((x - lo) * static_cast<float>(steps) * inverse + 0.5f, steps));
    }
}

void CResampleTool::Adjust1dPuffer(unsigned int n) {
    // Growth reserves twice the request and zeroes everything; a buffer already large enough keeps
    // its old contents.
    if (m_buffer1d.size() < n)
        m_buffer1d.assign(2 * static_cast<size_t>(n), 0.0f);
}

void CResampleTool::Adjust2dPuffer(unsigned int columns, unsigned int rows) {
    m_columns = columns;
    m_rows = rows;
    size_t const need = 2 * static_cast<size_t>(columns) * rows;
    if (m_buffer2d.size() < need)
        m_buffer2d.assign(need, 0.0f);
}

void CResampleTool::Interpol2dy(unsigned int a, unsigned int b) {
    // Rows a and b must be filled beforehand. With a = 2 and b = 6, row 3 lies a quarter of the
    // way from row 2 to row 6.
    if (b <= a + 1 || b >= m_rows)
        return;
    float const* first = PZeile(a);
    float const* last = PZeile(b);
    for (unsigned int i = a + 1; i < b; ++i) {
        float const steps = static_cast<float>(i - a);
        float const span = static_cast<float>(b - a);
        float* row = PZeile(i);
        for (unsigned int c = 0; c < m_columns; ++c) {
            float const v = first[c] + (last[c] - first[c]) * steps / span;
            // In double where the difference of two large finite floats of opposite sign
            // overflows a float.
            if (std::isfinite(v) || !std::isfinite(first[c]) || !std::isfinite(last[c]))
                row[c] = v;
            else
                row[c] = static_cast<float>(first[c] + (static_cast<double>(last[c]) - first[c]) * (i - a) / (b - a));
        }
    }
}
