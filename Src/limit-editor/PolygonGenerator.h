#pragma once
// CPolygonGenerator: computes a limit polygon from a collection of reference curves by one of
// three rules: 0 mean + factor x standard deviation + offset on the x grid, 1 a straight line by
// linear regression (with a fixed slope and/or a fixed point), 2 the maximum of all curves. The
// result is clipped to the global minimum and maximum and rounded to the y grid.
//
// A calculation that fails (the collection's statistics fail, a reference value or a setting is
// not finite, the result would hold a value that is not finite) leaves the polygon and the
// regression results as they were.
//
// Threads: the main thread only.

#include "Sibrant/VisDataItemCollection.h"
#include "Sibrant/VisDataPolygon.h"
#include "limit-editor/KestrimEngineExport.h"

class CKestrimDoc;

class KESTRIMENGINE_EXPORT CPolygonGenerator {
public:
    enum Rule : int {
        RuleMeanDeviation = 0,
        RuleRegression = 1,
        RuleMaximized = 2
    };

    explicit CPolygonGenerator(CKestrimDoc* document = nullptr) : m_document(document) {}

    void SetGrid(float xStep, float yStep, float tolerance, bool intervalMean);
    void SetMeanDeviationRule(float offset, float factor);
    void SetRegressionRule(float offset, bool fixedSlope, float slope, bool fixedPoint, float x, float y);
    void SetMaximizedRule(float offset, float additionalFraction);
    void SetGlobalMinimum(float value) { m_globalMinimum = value; }
    void SetGlobalMaximum(float value) { m_globalMaximum = value; }

    // Runs the current rule over the collection into the polygon's points; the polygon's
    // identity (item id, name, clavis data) stays.
    bool Calculate(CVisDataItemCollection_Base& collection, CVisDataPolygon& polygon);

    CKestrimDoc* Document() const { return m_document; }
    int GetRule() const { return m_rule; }
    CVisDataItemCollection_Base* Source() const { return m_source; }
    float GridXStep() const { return m_gridX; }
    float GridYStep() const { return m_gridY; }
    float ReductionTolerance() const { return m_tolerance; }
    float Offset() const { return m_offset; }
    float DeviationFactor() const { return m_factor; }
    float AdditionalFraction() const { return m_additional; }
    bool IntervalMean() const { return m_intervalMean; }
    bool FixedSlope() const { return m_fixedSlope; }
    float Slope() const { return m_slope; }
    bool FixedPoint() const { return m_fixedPoint; }
    float PointX() const { return m_pointX; }
    float PointY() const { return m_pointY; }
    float GlobalMaximum() const { return m_globalMaximum; }
    float GlobalMinimum() const { return m_globalMinimum; }

private:
    bool MeanDeviation(CVisDataPolygon& polygon) const;
    bool Regression(CVisDataPolygon& polygon, float& slope, float& pointX, float& pointY) const;
    bool Maximized(CVisDataPolygon& polygon) const;
    bool SettingsFinite() const;
    // Clipping to the global range and rounding to the y grid.
    void Finish(CVisDataPolygon& polygon) const;

    CKestrimDoc* m_document;
    int m_rule = RuleMeanDeviation;
    CVisDataItemCollection_Base* m_source = nullptr;
    float m_gridX = 1.0f;
    float m_gridY = 1.0f;
    float m_tolerance = 0.0f;
    float m_offset = 0.0f;
    float m_factor = 0.0f;
    float m_additional = 0.0f;
    bool m_intervalMean = true;
    bool m_fixedSlope = false;
    float m_slope = 1.0f;
    bool m_fixedPoint = false;
    float m_pointX = 0.0f;
    float m_pointY = 0.0f;
    float m_globalMaximum = 500.0f;
    float m_globalMinimum = 0.0f;
};
