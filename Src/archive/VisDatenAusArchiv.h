#pragma once
// Visualisation items built from the stores of archived curves as the viewers draw them: tracks
// of the shift-force instrument are mirrored so that both shift directions point the same way.
// Read errors met on the way are reported as warnings.

#include "archive/CairnelExport.h"

class CClavis;
class CStorageException;
class CSigCurveArray;
class CSigPairs;
class CVisDataGrid;
class CVisDataPolygon;

namespace cairnel {

constexpr int kSchaltkraftInstrument = 5000;

// The measured pairs of a track; mirrored for the shift-force instrument at an odd location.
CAIRNEL_EXPORT void MessPolygonBauen(CSigPairs const& pairs, CClavis const& key, CVisDataPolygon* polygon);
// Limit pairs worth drawing: present and valid.
CAIRNEL_EXPORT bool GrenzPolygonGueltig(CSigPairs const* limit);
// The limit pairs of a track; mirrored for the shift-force instrument when its values end at or
// below 0.
CAIRNEL_EXPORT void GrenzPolygonBauen(CSigPairs const& limit, CClavis const& key, CVisDataPolygon* polygon);
// A spectrogram with one column per curve.
CAIRNEL_EXPORT void SpektrogrammGridBauen(CSigCurveArray const& curves, CVisDataGrid* grid);
// The warning of a chunk that could not be read: "<message> [<origin>]".
CAIRNEL_EXPORT void ArchivLesefehlerMelden(CStorageException const& failure);

}  // namespace cairnel
