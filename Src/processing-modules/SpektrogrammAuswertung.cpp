#include "processing-modules/SpektrogrammAuswertung.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <algorithm>
#include <cmath>

namespace flaechen {

namespace {

// Start and end of axis `a`, and the first index and count of [low, high] on it.
bool AuswertungAxis(CXChannelDescription const& axis, float low, float high, unsigned& first, unsigned& count) {
    float const d = axis.delta();
    if (d <= 0.0f || axis.size() <= 0)
        return false;
    float const start = static_cast<float>(axis.begin()) * d + axis.origin();
    float const end = start + static_cast<float>(axis.count()) * d;
    float const a0 = std::max(low, std::max(start, 0.0f));
    float const a1 = std::min(high, end);
    if (a0 > a1)
        return false;
    unsigned const n = static_cast<unsigned>(axis.size());
    first = static_cast<unsigned>(a0 * (1.0f / d));
    if (first >= n)
        return false;
    count = static_cast<unsigned>((a1 - a0) * (1.0f / d)) + 1;
    count = std::min(count, n - first);
    return true;
}

// The statistic of effective mode k over count values spaced step.
float AuswertungStatistic(int k, float const* v, unsigned count, unsigned step) {
    float minimum = 0.0f;
    float maximum = 0.0f;
    switch (k) {
    case 1: DVL::VectorMinMax(v, count, step, minimum, maximum); return minimum;
    case 2: DVL::VectorMinMax(v, count, step, minimum, maximum); return maximum;
    case 4: return DVL::VectorLogMean(v, count, step);
    case 6: return DVL::VectorLogSum(v, count, step);
    default: return DVL::VectorSum(v, count, step);
    }
}

bool AuswertungSingle(CFlaechenDefinition const& job, CSignalieee32 const& spectrogram, bool logUnit, float dbReference,
                      float& value) {
    CDescription const& description = spectrogram.description();
    unsigned const n1 = static_cast<unsigned>(description.X(0).size());
    unsigned const n2 = static_cast<unsigned>(description.X(1).size());
    int const mode = job.calc_mode;
    bool const levels = logUnit && (mode == 4 || mode == 6);
    float minimum = 0, maximum = 0, sum = 0, mean = 0, rms = 0, levelSum = 0, levelMean = 0;
    unsigned count = 0;
    bool any = false;
    for (SFlaechenRechteck const& rectangle : job.rectangles) {
        IndexRange r;
        if (rectangle.exclusion || !ClipRectangle(rectangle, description, r))
            continue;
        if (levels)
            DVL::MatrixElementLogStats(spectrogram.begin(), n1, n2, r.i0, r.j0, r.ni, r.nj, levelSum, levelMean, count,
                                       !any);
        else
            DVL::MatrixElementStats(spectrogram.begin(), n1, n2, r.i0, r.j0, r.ni, r.nj, minimum, maximum, sum, mean,
                                    rms, count, !any);
        any = true;
    }
    if (!any)
        return false;
    switch (mode) {
    case 1: value = minimum; break;
    case 2: value = maximum; break;
    case 3: value = mean; break;
    case 4: value = levels ? levelMean : rms; break;
    case 5: value = sum; break;
    case 6: value = levels ? levelSum : sum; break;
    default: value = 0.0f; break;
    }
    if (job.log && !logUnit && dbReference != 0.0f) {
        if (value <= 0.0f)
            return false;
        value = 20.0f * std::log10(value / dbReference);
    }
    return true;
}

bool AuswertungSection(CFlaechenDefinition const& job, CSignalieee32 const& spectrogram, bool logUnit,
                       float dbReference, float& value, CSignalieee32& section, std::vector<float>& scratch) {
    CDescription const& description = spectrogram.description();
    unsigned const n1 = static_cast<unsigned>(description.X(0).size());
    if (scratch.size() < n1)
        scratch.resize(n1);
    int k = job.calc_mode;
    if (!logUnit && k == 4)
        k = 3;
    if (!logUnit && k == 6)
        k = 5;
    if (section.samples() < n1)
        return false;
    unsigned w = 0;
    bool any = false;
    for (SFlaechenRechteck const& rectangle : job.rectangles) {
        if (rectangle.exclusion)
            continue;
        unsigned j0 = 0;
        unsigned nj = 0;
        if (!AuswertungAxis(description.X(1), rectangle.y0, rectangle.y1, j0, nj))
            return false;
        float* target = any ? scratch.data() : section.begin();
        for (unsigned i = 0; i < n1; ++i)
            target[i] = AuswertungStatistic(k, spectrogram.begin() + static_cast<size_t>(j0) * n1 + i, nj, n1);
        if (k >= 3)
            w += nj;
        float const r = AuswertungStatistic(k, target, n1, 1);
        if (!any) {
            value = r;
        } else if (k == 1) {
            DVL::MinimizeVectors(section.begin(), scratch.data(), n1);
            value = std::min(value, r);
        } else if (k == 2) {
            DVL::MaximizeVectors(section.begin(), scratch.data(), n1);
            value = std::max(value, r);
        } else {
            DVL::VectorAddVector(section.begin(), 1, scratch.data(), 1, n1, 1.0f);
            value += r;
        }
        any = true;
    }
    // Energetic means (mode 4) are means already: only plain sums become means.
    if (k == 3 && w != 0) {
        DVL::MulFloatIp(section.begin(), n1, 1, 1.0f / static_cast<float>(w));
        value /= static_cast<float>(w);
    }
    if (any && job.log && !logUnit && dbReference != 0.0f)
        DVL::CalcLogdBIp(section.begin(), n1, 1, dbReference);
    return any;
}

}  // namespace

bool ClipRectangle(SFlaechenRechteck const& rectangle, CDescription const& description, IndexRange& range) {
    return AuswertungAxis(description.X(0), rectangle.x0, rectangle.x1, range.i0, range.ni) &&
           AuswertungAxis(description.X(1), rectangle.y0, rectangle.y1, range.j0, range.nj);
}

void PrepareSection(CSignalieee32& section, CSignalieee32 const& spectrogram) {
    CDescription description(spectrogram.description());
    description.XDims(1);
    description.YDims(1);
    section.description() = description;
    section.reshape_array();
    section.set_id(spectrogram.id());
    for (unsigned e = 0; e < CClavis::elements; ++e)
        section.clavis().element(e, spectrogram.clavis().element(e));
}

bool EvaluateJob(CFlaechenDefinition const& job, CSignalieee32& spectrogram, float dbReference, float& value,
                 CSignalieee32* section, std::vector<float>& scratch) {
    if (job.rectangles.empty())
        return false;
    value = 0.0f;
    CDescription const& description = spectrogram.description();
    if (description.XDims() < 2)
        return false;
    unsigned const n1 = static_cast<unsigned>(description.X(0).size());
    unsigned const n2 = static_cast<unsigned>(description.X(1).size());
    if (spectrogram.samples() < static_cast<size_t>(n1) * n2)
        return false;
    for (SFlaechenRechteck const& rectangle : job.rectangles) {
        IndexRange r;
        if (rectangle.exclusion && ClipRectangle(rectangle, description, r))
            DVL::MatrixSetElements(spectrogram.begin(), n1, n2, r.i0, r.j0, r.ni, r.nj, 0.0f);
    }
    bool const logUnit = description.Y(0).unit().is_log();
    if (job.SectionJob())
        return section != nullptr &&
               AuswertungSection(job, spectrogram, logUnit, dbReference, value, *section, scratch);
    return AuswertungSingle(job, spectrogram, logUnit, dbReference, value);
}

}  // namespace flaechen
