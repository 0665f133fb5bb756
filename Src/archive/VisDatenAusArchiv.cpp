/*
 * Turns stored pairs and curve arrays into drawable polygons and grids by letting CVisDataHelper
 * convert them and then adjusting the result in place.
 */
#include "archive/VisDatenAusArchiv.h"

#include "archive/StoreModule.h"

#include "Bellcove/PrWin.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataHelper.h"

namespace cairnel {

void MessPolygonBauen(CSigPairs const& pairs, CClavis const& key, CVisDataPolygon* polygon) {
    CVisDataHelper::BuildFromSigPairs(pairs, polygon, true);
    // Comparing with 0 also catches negative odd locations, where % yields -1.
    if (key.Instrument() == kSchaltkraftInstrument && (key.Location() % 2) != 0)
        CVisDataHelper::MirrorValues(polygon);
}

bool GrenzPolygonGueltig(CSigPairs const* limit) { return limit != nullptr && limit->Gueltig(); }

void GrenzPolygonBauen(CSigPairs const& limit, CClavis const& key, CVisDataPolygon* polygon) {
    CVisDataHelper::BuildFromSigPairs(limit, polygon, true);
    float low = 0.0f, high = 0.0f;
    // Only the upper end decides: values from -80 to -20 are mirrored, values from -80 to 5 are
    // not.
    limit.YBereich(low, high, 1);
    if (key.Instrument() == kSchaltkraftInstrument && high <= 0.0f)
        CVisDataHelper::MirrorValues(polygon);
}

void SpektrogrammGridBauen(CSigCurveArray const& curves, CVisDataGrid* grid) {
    CVisDataHelper::BuildFromSigCurveArray(curves, grid);
    // Swaps the helper's rows and columns so that each curve becomes a column.
    grid->Transpose();
}

void ArchivLesefehlerMelden(CStorageException const& failure) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s [%s]\n", failure.m_message, failure.m_origin);
}

}  // namespace cairnel
