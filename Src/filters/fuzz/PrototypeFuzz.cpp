// The prototype file reader on any text: it reads a cascade within the section limit, or fails
// and leaves the cascade as it was.
#include "filters/Biquad.h"
#include "filters/Filter.h"
#include "platform/core/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("proto.adt", data, size).c_str());
    CAnalogBiquad biquad;
    if (!biquad.Read(path)) {
        FUZZ_CHECK(biquad.size() == 0);
        return 0;
    }
    FUZZ_CHECK(biquad.size() <= Filter::max_sections);
    FUZZ_CHECK(biquad.WCoefs().size() == biquad.size());
    static_cast<void>(biquad.ConvertToZ(1.0f / 48000.0f, 0.45f));
    return 0;
}
