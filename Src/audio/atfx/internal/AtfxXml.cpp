/*
 * Formats doubles as text through a fixed buffer: 0.5 gives "0.5", and the list {0, 1} gives "0 1
 * ".
 */
#include "audio/atfx/internal/AtfxXml.h"

#include <cstdio>

namespace AsamAtf::xml {

CString Number(double value) {
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.18g", value);
    return CString(digits);
}

CString NumberList(std::vector<double> const& values) {
    CString text;
    for (double value : values)
        text += Number(value) + L" ";
    return text;
}

}  // namespace AsamAtf::xml
