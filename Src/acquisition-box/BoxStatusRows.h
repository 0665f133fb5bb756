#pragma once
// The rows of the status windows: a box's from its status record: module count, the power
// controller's four fault flags and the temperature, then each supply value the record holds,
// with the image of its state (good strictly inside its range); a digital audio module's from
// its receiver status; a linear encoder's bar. Main thread.

#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrSpdif.h"

#include "platform/core/CString.h"

#include <vector>
#include "acquisition-box/FenwickExport.h"

namespace fenwick {

// The images of the status windows' bitmap.
enum StatusImage : int {
    StatusNone = 0,
    StatusGrey = 1,
    StatusGood = 2,
    StatusBad = 3,
    StatusAmber = 4
};

struct FENWICK_EXPORT StatusRow {
    CString name;
    // The value's text; for a supply the value itself (the list formats it).
    CString text;
    bool supply = false;
    float value = 0.0f;
    int image = StatusNone;
};

FENWICK_EXPORT std::vector<StatusRow> BoxStatusRows(BoxStatus const& status);

// The rows of a digital audio module's status: "PLL", "Error", "Uptime", "Voltage", and with a
// first identification byte other than 0 "Firmware" and "Type" (names from the string table).
FENWICK_EXPORT std::vector<StatusRow> SpdifStatusRows(SpdifStatus const& status);

// A linear encoder's position `value` (24 bits) as a bar from 0 to 100 (50 at 0) and the
// percentage it shows (-100 to 100).
struct LinearBar {
    int position = 50;
    int shown = 0;
};
FENWICK_EXPORT LinearBar LinearEncoderBar(int value);

}  // namespace fenwick
