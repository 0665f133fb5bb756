// The reader of the PLC's calibration commands on any text, with and without a value: a usable
// request names a signal, has kind 0 or 1 and a finite value (a factor above 0).

#include "calibration/CalibrationCommand.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536)
        return 0;
    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<wchar_t>(data[i]));
    for (bool withValue : {false, true}) {
        SCalibrationCommand command;
        if (!ReadCalibrationCommand(text.c_str(), withValue, command).IsEmpty())
            continue;
        if (command.signal.IsEmpty() || (command.kind != 0 && command.kind != 1) || !std::isfinite(command.value) ||
            (withValue && command.kind == 1 && !(command.value > 0.0f)))
            std::abort();
    }
    return 0;
}
