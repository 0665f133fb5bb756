#pragma once
// The argument text of the PLC's calibration commands: "name kind value" for setting a value,
// "name kind" for starting a calibration. Fields are separated by white space; the kind is
// "Offset" (0) or "Factor" (1), exactly so. A value is a decimal number; a factor must be finite
// and above 0, an offset finite.

#include "platform/core/CString.h"

#include "calibration/MensorEngineExport.h"

struct SCalibrationCommand {
    CString signal;
    int kind = -1;
    float value = 0.0f;
};

// The fields read into `command`; an empty text when they are usable, else why not.
MENSORENGINE_EXPORT CString ReadCalibrationCommand(wchar_t const* text, bool withValue, SCalibrationCommand& command);
