#pragma once
// Reduction of a polyline whose points run left to right: per pixel column the first, lowest,
// highest and last point remain, in that column's order of first and last. Drawing the reduced
// line covers the same pixels at the top and bottom of every column as drawing every point.

#include "platform/core/WinTypes.h"

#include <cstddef>
#include "plot/TraceonEngineExport.h"

// Writes at most 4 points per column (never more than the input had) to out, which may be in;
// returns the count.
// Points of one column must be consecutive.
TRACEONENGINE_EXPORT size_t ReduceColumns(const POINT* in, size_t count, POINT* out);
