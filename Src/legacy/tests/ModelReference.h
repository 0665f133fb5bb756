#pragma once
// The numpy model's results (testdata/make_reference.py) and curves built from them.

#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include <memory>

#include <limits>
#include <string>
#include <vector>

namespace antreltest {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

// The values of a field "<case>.<field>"; fails the calling test when the field is missing.
std::vector<float> Field(std::string const& name);
float Number(std::string const& name, size_t index = 0);

// A curve of these samples over [xMin, xMax].
CSigCurve Curve(std::vector<float> const& v, float xMin, float xMax);
CSigCurveExt CurveExt(std::vector<float> const& v, float xMin, float xMax);
std::vector<float> Values(CSigCurve const& c);
// An array of curves of the given dates (date range from the first to the last), curve k
// holding values[k] over [0, its point count).
std::unique_ptr<CSigCurveArray> DatedArray(std::vector<float> const& dates,
                                           std::vector<std::vector<float>> const& values);

}  // namespace antreltest
