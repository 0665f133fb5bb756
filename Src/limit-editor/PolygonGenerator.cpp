/*
 * Turns a collection of reference curves into one limit polygon. The rule setters pick a rule and
 * store its parameters; Calculate then runs the matching routine, which asks the collection for
 * statistics, shapes the points and ends in Finish for clipping and rounding. The work goes into
 * local copies, and a finite result alone reaches the caller's polygon and the stored slope and
 * point. The rules share one offset member, so the setter called last decides its value.
 */
#include "limit-editor/PolygonGenerator.h"

#include <cmath>
#include <vector>

namespace {

bool Finite(float const* values, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Relies on FData giving the points as one run of floats, two for each point.
bool PointsFinite(CVisDataPolygon const& polygon) { return Finite(polygon.FData(), 2 * polygon.NPoints()); }

void AddToValues(CVisDataPolygon& polygon, float offset) {
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        polygon.SetValue(i, polygon.Value(i) + offset);
}

}  // namespace

void CPolygonGenerator::SetGrid(float xStep, float yStep, float tolerance, bool intervalMean) {
    m_gridX = xStep;
    m_gridY = yStep;
    m_tolerance = tolerance;
    m_intervalMean = intervalMean;
}

void CPolygonGenerator::SetMeanDeviationRule(float offset, float factor) {
    m_rule = RuleMeanDeviation;
    m_offset = offset;
    m_factor = factor;
}

void CPolygonGenerator::SetRegressionRule(float offset, bool fixedSlope, float slope, bool fixedPoint, float x,
                                          float y) {
    m_rule = RuleRegression;
    m_offset = offset;
    m_fixedSlope = fixedSlope;
    m_slope = slope;
    m_fixedPoint = fixedPoint;
    m_pointX = x;
    m_pointY = y;
}

void CPolygonGenerator::SetMaximizedRule(float offset, float additionalFraction) {
    m_rule = RuleMaximized;
    m_offset = offset;
    m_additional = additionalFraction;
}

// Checks the settings of every rule, not just the current one: a slope that is not finite also
// stops a mean calculation.
bool CPolygonGenerator::SettingsFinite() const {
    float const settings[] = {m_gridX, m_gridY,  m_tolerance, m_offset,        m_factor,       m_additional,
                              m_slope, m_pointX, m_pointY,    m_globalMaximum, m_globalMinimum};
    return Finite(settings, sizeof settings / sizeof settings[0]);
}

bool CPolygonGenerator::Calculate(CVisDataItemCollection_Base& collection, CVisDataPolygon& polygon) {
    // Set before the checks, because the rule routines read the collection from here. The pointer
    // stays after a failed run too, so the collection must outlive any use of Source().
    m_source = &collection;
    if (collection.IsEmpty() || !SettingsFinite() || !collection.ValuesFinite())
        return false;
    CVisDataPolygon result;
    // Regression changes these through references. Working on copies keeps the members intact when
    // a later step fails.
    float slope = m_slope;
    float pointX = m_pointX;
    float pointY = m_pointY;
    bool done = false;
    switch (m_rule) {
    case RuleMeanDeviation: done = MeanDeviation(result); break;
    case RuleRegression: done = Regression(result, slope, pointX, pointY); break;
    case RuleMaximized: done = Maximized(result); break;
    default: return false;
    }
    // pointX needs no test: Regression either leaves it at the setting already checked or makes it
    // 0.
    if (!done || !PointsFinite(result) || !std::isfinite(slope) || !std::isfinite(pointY))
        return false;
    // The same members hold the settings and the results, so a regression replaces a slope or
    // point that was not fixed. Call SetRegressionRule again before a run that should start from
    // other values.
    m_slope = slope;
    m_pointX = pointX;
    m_pointY = pointY;
    polygon.CopyPolygonPoints(result);
    polygon.PolygonCompleted(1);
    return true;
}

void CPolygonGenerator::Finish(CVisDataPolygon& polygon) const {
    polygon.ClipppingMinMax(m_globalMinimum, m_globalMaximum);
    // A step of 0 or less turns rounding off and keeps the division below from dividing by zero.
    if (m_gridY > 0.0f) {
        float const factor = 1.0f / m_gridY;
        // Adding a half before cutting off the fraction rounds values from zero up to the nearest
        // step: 7.3 with step 0.5 gives 14.6 + 0.5 = 15.1, then 15, then 7.5.
        for (unsigned i = 0; i < polygon.NPoints(); ++i)
            polygon.SetValue(i, std::trunc(polygon.Value(i) * factor + 0.5f) * m_gridY);
    }
    polygon.PolygonCompleted(1);
}

bool CPolygonGenerator::MeanDeviation(CVisDataPolygon& polygon) const {
    m_source->SetCalcIntervalMean(m_intervalMean);
    CVisDataVector mean;
    CVisDataVector deviation;
    if (!m_source->CalcMeanStddevVectors(mean, deviation, m_gridX))
        return false;
    unsigned const n = mean.DLen();
    // With no intervals, limit[0] and limit[n - 1] below would be out of bounds.
    if (n == 0 || deviation.DLen() != n)
        return false;
    std::vector<float> limit(n);
    // Mean 10, offset 5, deviation 2 and factor 3 give 15 + 6 = 21.
    for (unsigned i = 0; i < n; ++i)
        limit[i] = (mean[i] + m_offset) + deviation[i] * m_factor;
    float const x0 = mean.XRange().first;
    float const d = mean.XDelta();
    // The n interval limits become n + 1 points on the interval borders. An inner border takes the
    // average of its two neighbours, the outer ones take the first and last limit. Limits 10, 20,
    // 30 from x 0 with step 1 give (0, 10), (1, 15), (2, 25), (3, 30).
    polygon.StartPolygon(n + 1);
    polygon.AddPoint(x0, limit[0]);
    for (unsigned i = 0; i + 1 < n; ++i)
        polygon.AddPoint(x0 + static_cast<float>(i + 1) * d, (limit[i] + limit[i + 1]) / 2.0f);
    polygon.AddPoint(x0 + static_cast<float>(n) * d, limit[n - 1]);
    polygon.PolygonCompleted(1);
    Finish(polygon);
    return true;
}

// The fixed point lies on the finished limit line, offset included, while the line is first built
// without the offset. Each branch must therefore take m_offset out of the point's y, and
// AddToValues puts it back into the values at the end.
bool CPolygonGenerator::Regression(CVisDataPolygon& polygon, float& slope, float& pointX, float& pointY) const {
    if (m_fixedSlope && m_fixedPoint) {
        // Point (2, 25), offset 5 and slope 3 give intercept 14. The line is 20 at x = 2, and 25
        // once the offset is added.
        float const intercept = pointY - m_offset - pointX * slope;
        if (!m_source->ConstructLinearPolygon(polygon, m_gridX, intercept, slope))
            return false;
    } else if (m_fixedSlope || m_fixedPoint) {
        float meanX = 0.0f;
        float meanY = 0.0f;
        if (!m_source->CalcOverallMean(meanX, meanY))
            return false;
        float intercept = 0.0f;
        if (m_fixedSlope) {
            // The line runs through the overall mean and is reported by its value at x = 0: mean
            // (4, 20) with slope 2 gives 12, plus the offset further down.
            pointX = 0.0f;
            pointY = meanY - slope * meanX;
            intercept = pointY;
        } else {
            pointY -= m_offset;
            if (meanX != pointX) {
                slope = (meanY - pointY) / (meanX - pointX);
            } else {
                // A fixed point straight above or below the mean determines no slope, so the slope
                // of the free regression is used. It needs two points with different x, or the
                // division would fail.
                CVisDataPolygon whole;
                if (!m_source->CalcRegressionPolygon(whole, 0.0f) || whole.NPoints() < 2 ||
                    whole.Point(1) == whole.Point(0))
                    return false;
                slope = (whole.Value(1) - whole.Value(0)) / (whole.Point(1) - whole.Point(0));
            }
            intercept = pointY - pointX * slope;
        }
        if (!m_source->ConstructLinearPolygon(polygon, m_gridX, intercept, slope))
            return false;
        pointY += m_offset;
    } else {
        if (!m_source->CalcRegressionPolygon(polygon, m_gridX))
            return false;
        unsigned const points = polygon.NPoints();
        if (points >= 2) {
            float const dx = polygon.Point(1) - polygon.Point(0);
            slope = dx == 0.0f ? 0.0f : (polygon.Value(1) - polygon.Value(0)) / dx;
            // Running mean of the segment slopes: 1, 2 and 6 give 1, then 1.5, then (2 * 1.5 + 6)
            // / 3 = 3. A segment without width leaves the mean as it is.
            for (unsigned i = 2; i < points; ++i) {
                float const step = polygon.Point(i) - polygon.Point(i - 1);
                if (step != 0.0f)
                    slope = (static_cast<float>(i - 1) * slope + (polygon.Value(i) - polygon.Value(i - 1)) / step) /
                            static_cast<float>(i);
            }
            // The line found passes through the first point with the (mean) slope.
            pointX = 0.0f;
            // The polygon does not hold the offset yet, so it is added here to make the point
            // match the finished line.
            pointY = polygon.Value(0) - polygon.Point(0) * slope + m_offset;
        }
    }
    AddToValues(polygon, m_offset);
    Finish(polygon);
    return true;
}

bool CPolygonGenerator::Maximized(CVisDataPolygon& polygon) const {
    m_source->SetCalcIntervalMean(m_intervalMean);
    if (!m_source->CalcMaximumPolygon(polygon, m_gridX))
        return false;
    float const factor = 1.0f + m_additional;
    // The fraction scales the curve value but not the offset: 100 with fraction 0.1 and offset 5
    // becomes 115.
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        polygon.SetValue(i, polygon.Value(i) * factor + m_offset);
    Finish(polygon);
    // The reduction sees the clipped and rounded values, so it has to follow Finish.
    if (m_gridX > 0.0f)
        polygon.ReduceStraightLines(m_tolerance, 5);
    return true;
}
