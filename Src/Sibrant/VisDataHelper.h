#pragma once
// Operations on visualisation items of any kind.

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include <utility>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CVisDataHelper {
public:
    // How a line is combined with the existing samples: 1 the larger, 2 the smaller, else the line.
    enum CalcOption {
        calcReplace = 0,
        calcMax = 1,
        calcMin = 2
    };

    // A new item of the same kind (vector, polygon, array or grid), owned by the caller; null else.
    static CVisDataItem* Clone(CVisDataItem const* item);
    // Copies between items of the same kind; false for differing or unhandled kinds.
    static bool Copy(CVisDataItem* target, CVisDataItem const* source);
    // Distance of (x, y) from a vector or polygon (index: the sample or point found); -1 else.
    static float PointDistance(CVisDataItem const* item, float x, float y, unsigned* index);
    // Mirrors at x = 0, or changes the sign of the values.
    static void MirrorX(CVisDataItem* item);
    static void MirrorValues(CVisDataItem* item);

    // A straight line from sample start (value from) to sample end (value to), clipped to the vector.
    static void BuildLineSegment(CVisDataVector* vector, unsigned start, unsigned end, float from, float to,
                                 CalcOption option);
    static void BuildLineSegment(CVisDataVector* vector, float xStart, float xEnd, float from, float to,
                                 CalcOption option);

    // The common X range of two equidistant curves: A's first and last index in it, B's first
    // index, and the number of B samples in it (0, outputs untouched, without overlap).
    static unsigned ResampleBereichFinden(std::pair<float, float> const& rangeA, unsigned countA,
                                          std::pair<float, float> const& rangeB, unsigned countB, unsigned& firstA,
                                          unsigned& lastA, unsigned& firstB);

    // Conversions from and to the older curve classes; withInfo also takes names, units and scale.
    static void BuildFromSigCurve(CSigCurve const& curve, CVisDataVector* vector, bool withInfo);
    static void TransferToSigCurve(CVisDataVector const* vector, CSigCurve* curve);
    static void BuildFromSigPairs(CSigPairs const& pairs, CVisDataPolygon* polygon, bool withInfo);
    static void TransferToSigPairs(CVisDataPolygon const* polygon, CSigPairs* pairs);
    // One row per curve at its position, sorted by position.
    static void BuildFromSigCurveArray(CSigCurveArray const& curves, CVisDataArray* array);
    // Even rows: every curve is held until the next one's position.
    static void BuildFromSigCurveArray(CSigCurveArray const& curves, CVisDataGrid* grid);
    static void TransferToSigCurveArray(CVisData3dObject const* set, CSigCurveArray* curves);
};
