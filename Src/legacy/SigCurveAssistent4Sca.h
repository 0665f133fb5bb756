#pragma once
// Combines several curve arrays (one per measurement, curves stacked by date) point by point
// into one: a common grid of dates from all inputs, then per grid date the mean, mean of
// squares, minimum or maximum of the curves in force at that date; smooths a result array.
//
// Calling order: ScaOperationVorbereiten on the list of arrays, and only when it answers true
// the statistics with that same list and grid, then ScaGlaettung on the final array. The
// caller keeps owning the arrays. Not for use from several threads at once.

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveAssistent.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/SigPairsList.h"

#include "platform/core/List.h"

#include <memory>
#include "legacy/AntrelExport.h"

class ANTREL_EXPORT CSigCurveAssistent4Sca : public CSigCurveAssistent {
public:
    enum {
        scaMittelwert = 0,
        scaQuadratMittel = 1,
        scaMinimum = 2,
        scaMaximum = 3
    };

    CSigCurveAssistent4Sca();
    ~CSigCurveAssistent4Sca() override;
    CSigCurveAssistent4Sca(CSigCurveAssistent4Sca const&) = delete;
    CSigCurveAssistent4Sca& operator=(CSigCurveAssistent4Sca const&) = delete;

    // The grid of dates; arrays without curves leave the list (and are deleted with
    // deleteEmpty). False for an empty list, no array with curves, date ranges that do not
    // overlap, and for unusable arrays (a missing or empty curve, curves of different point
    // counts, a non-finite sample or date, an x axis that is not finite and rising): then the
    // list is left as it was.
    bool ScaOperationVorbereiten(CObList& arrays, CSigPairs& grid, bool deleteEmpty);
    // One combined curve per grid date into out. False (out unchanged) for an empty grid and
    // for a list that ScaOperationVorbereiten would refuse or that holds an empty array.
    bool ScaBerechnung(CObList& arrays, CSigPairs const& grid, CSigCurveArray* out, int mode);
    bool ScaMittelwert(CObList& arrays, CSigPairs const& grid, CSigCurveArray* out) {
        return ScaBerechnung(arrays, grid, out, scaMittelwert);
    }
    bool ScaQuadratMittel(CObList& arrays, CSigPairs const& grid, CSigCurveArray* out) {
        return ScaBerechnung(arrays, grid, out, scaQuadratMittel);
    }
    bool ScaMinimum(CObList& arrays, CSigPairs const& grid, CSigCurveArray* out) {
        return ScaBerechnung(arrays, grid, out, scaMinimum);
    }
    bool ScaMaximum(CObList& arrays, CSigPairs const& grid, CSigCurveArray* out) {
        return ScaBerechnung(arrays, grid, out, scaMaximum);
    }
    // Running maximum over i - n ... i + n, then running mean over a window of half width
    // `width` along x (a span, the same number of points wherever the axis starts).
    void ScaGlaettung(CSigCurveArray& array, int n, float width);

private:
    std::unique_ptr<CSigPairsList> m_pairs;
};
