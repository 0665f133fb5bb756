#pragma once
// The rows of a box's status window from its status record: module count, the power
// controller's four fault flags and the temperature, then each supply value the record holds,
// with the image of its state (good strictly inside its range). Main thread.

#include "acquisition-box/VyrBox.h"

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

}  // namespace fenwick
