#pragma once
// The values of the channel-properties dialog: the texts and switches it shows for one channel's
// properties, and the properties it gives back on OK.

#include "audio/AudioChannelProps.h"

#include "platform/core/CString.h"
#include "audio/SondrelExport.h"

namespace AudioFile {

struct SONDREL_EXPORT CChannelPropsForm {
    CString name;
    CString coding;
    int id1 = -1;
    int id2 = -1;
    bool id2Enabled = false;
    CString calibration, dcOffset, logReference, scaleFactor;
    int pulses1 = 0;  // right edit
    int pulses2 = 0;  // left edit, shown for coded speed channels
    bool pulsesShown = false;
    bool sensor = false, speed = false, controlValue = false, analysis = false;
    bool qrt = false, can = false, analog = false;
    CString unit;

    // The dialog's values for the properties.
    static CChannelPropsForm Load(CAudioChannelProps const& props);
    // The values back into the properties; true when they changed. Calibration and scale factor
    // take only values other than 0; the DC offset and the log reference take any number; a text
    // that is not a number keeps the stored value. A comma reads as a decimal point.
    bool Store(CAudioChannelProps& props) const;
};

}  // namespace AudioFile
