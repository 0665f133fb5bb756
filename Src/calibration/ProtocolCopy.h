#pragma once
// The dated, read-only protocol copy of the calibration document, next to the report style
// sheet.

#include "calibration/CalibrationSpec.h"
#include "calibration/SignalInfo.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <map>
#include <vector>

#include "calibration/MensorEngineExport.h"

class CCalibrationSea;

struct SProtocolCopy {
    CString calibrationFile;
    CString styleSheet;
    CString testStand;
    bool calibrated = false;  // values are being applied; otherwise a proof
    bool logScale = false;    // levels of alternating sources in dB
    bool accepted = false;    // records with accepted new values exist and no run is active
};

// The copy's path for that time: the style sheet's folder, the calibration file's base name,
// "_", the sortable time made a valid name, ".xml"; with a counter before ".xml" while a file of
// that name exists, so a second copy in the same second is kept too.
MENSORENGINE_EXPORT CString ProtocolCopyPath(SProtocolCopy const& copy, CTime time);
// Writes the copy of the document (the style sheet first when it is missing): with accepted
// values their report entries, else every record with a result as a plain entry. The written
// path, or empty when a step failed.
MENSORENGINE_EXPORT CString WriteProtocolCopy(CCalibrationSea const& document, SProtocolCopy const& copy,
                                              std::map<int, SSignalInfo> const& records,
                                              std::vector<SCalibrationSpec> const& sources, CTime time);
