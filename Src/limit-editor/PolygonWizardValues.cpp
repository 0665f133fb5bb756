/*
 * Moves the wizard's values between storage, the generator and a computed polygon. Lookup uses one
 * list of calls for both reading and writing, so the two directions cannot drift apart. Compute
 * transfers the values, runs the generator on the chosen curves and takes a regression's line back
 * into the values. TakeSnapGrid should come before Compute while a grid step is still negative,
 * since Transfer passes steps on unchanged.
 */
#include "limit-editor/PolygonWizardValues.h"

#include <cmath>

namespace {

// These names identify the stored values; changing one cuts the wizard off from settings already
// saved.
constexpr wchar_t kGeneral[] = L"PolygonWizardSettings";
constexpr wchar_t kMeanDeviation[] = L"PolygonWizardSettings-MwStdabw";
constexpr wchar_t kRegression[] = L"PolygonWizardSettings-Regression";
constexpr wchar_t kMaximized[] = L"PolygonWizardSettings-Maximieren";
constexpr wchar_t kGlobal[] = L"PolygonWizardSettings-GlobalMinMax";

void Float(CResourceSea& sea, int mode, const wchar_t* key, float& value, unsigned index) {
    // Reading goes through a local, so a stored value that is not finite never reaches the member.
    // Writing is not filtered.
    float read = value;
    sea.LookupFloat(mode, key, read, index);
    if (mode == lookup::write || std::isfinite(read))
        value = read;
}

void Int(CResourceSea& sea, int mode, const wchar_t* key, int& value, unsigned index, int lowest, int highest) {
    int read = value;
    sea.LookupInt(mode, key, read, index);
    // A value out of range is dropped, not clamped: a stored reduction of 12 leaves the current
    // one in place.
    if (mode == lookup::write || (read >= lowest && read <= highest))
        value = read;
}

}  // namespace

void CPolygonWizardValues::Lookup(CResourceSea& sea, int mode) {
    // The numbers after the values are their indices under the key. They are part of the stored
    // layout, so a new value needs an unused index.
    Int(sea, mode, kGeneral, rule, 0, 0, 2);
    Float(sea, mode, kGeneral, gridX, 1);
    Float(sea, mode, kGeneral, gridY, 2);
    Int(sea, mode, kGeneral, reduction, 3, 1, 10);
    Float(sea, mode, kMeanDeviation, offset, 0);
    Float(sea, mode, kMeanDeviation, deviationFactor, 1);
    Int(sea, mode, kMeanDeviation, intervalMode, 2, 0, 1);
    // Rule 2 uses this offset too, although it is stored with the regression values.
    Float(sea, mode, kRegression, overallOffset, 0);
    sea.LookupBool(mode, kRegression, fixedSlope, 1);
    Float(sea, mode, kRegression, slope, 2);
    sea.LookupBool(mode, kRegression, fixedPoint, 3);
    Float(sea, mode, kRegression, pointX, 4);
    Float(sea, mode, kRegression, pointY, 5);
    Float(sea, mode, kMaximized, additionalPercent, 0);
    Float(sea, mode, kGlobal, globalMinimum, 0);
    Float(sea, mode, kGlobal, globalMaximum, 1);
}

void CPolygonWizardValues::Transfer(CPolygonGenerator& generator) const {
    // Track bar positions 1 to 10 become tolerances from 0.0001 to 0.001.
    generator.SetGrid(gridX, gridY, static_cast<float>(reduction) * 0.0001f, intervalMode == 1);
    if (rule == 0)
        generator.SetMeanDeviationRule(offset, deviationFactor);
    else if (rule == 1)
        generator.SetRegressionRule(overallOffset, fixedSlope, slope, fixedPoint, pointX, pointY);
    else
        generator.SetMaximizedRule(overallOffset, additionalPercent * 0.01f);
    generator.SetGlobalMinimum(globalMinimum);
    generator.SetGlobalMaximum(globalMaximum);
}

void CPolygonWizardValues::TakeSnapGrid(float x, float y) {
    // A step of 0 is kept; for y it means no rounding in the generator.
    if (gridX < 0.0f)
        gridX = x;
    if (gridY < 0.0f)
        gridY = y;
}

bool CPolygonWizardValues::Compute(CPolygonGenerator& generator, const CVisDataPolygon& current,
                                   CVisDataPolygonCollection& polygons, CVisDataVectorCollection& vectors,
                                   CVisDataPolygon& result) {
    // Copied first, so the result equals the current polygon when there are no curves or the
    // calculation fails.
    result = current;
    CVisDataItemCollection_Base& source = polygons.IsEmpty() ? static_cast<CVisDataItemCollection_Base&>(vectors)
                                                             : static_cast<CVisDataItemCollection_Base&>(polygons);
    if (source.IsEmpty())
        return false;
    Transfer(generator);
    if (!generator.Calculate(source, result))
        return false;
    if (rule == 1) {
        slope = generator.Slope();
        pointX = generator.PointX();
        pointY = generator.PointY();
    }
    return true;
}
