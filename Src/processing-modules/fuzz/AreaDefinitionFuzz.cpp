// The spectrogram area parser on any definition text from the parameter data: it stays within
// the text and the limits of parts and rectangles, and a valid definition expands.
#include "processing-modules/SpektrogrammFlaechen.h"

#include "platform/core/CString.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    CString const text = platform::FromUtf8(std::string_view(reinterpret_cast<char const*>(data), size));
    for (int instrument : {1700, CFlaechenDefinition::kSectionInstrument}) {
        CFlaechenDefinition job;
        job.key.Instrument(instrument);
        flaechen::HasBrackets(text.GetString());
        bool const valid = flaechen::ParseDefinition(job, text.GetString());
        FUZZ_CHECK(job.parts.size() <= CFlaechenDefinition::kMaxParts);
        FUZZ_CHECK(!valid || !job.parts.empty());
        bool const expanded = flaechen::ExpandRectangles(job, 3, 1000.0f, 1000.0f);
        FUZZ_CHECK(expanded == valid);
        FUZZ_CHECK(job.rectangles.size() <= CFlaechenDefinition::kMaxRectangles);
    }
    return 0;
}
