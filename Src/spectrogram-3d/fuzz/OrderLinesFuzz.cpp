// Any bytes as the text of the order-lines page: read, written and read again, the same lines (a
// position as its six digits show it), and the written text reads back to itself; every line has
// a finite position above 0.
#include "spectrogram-3d/ui/SpektroLinienPP.h"

#include "platform/core/CLocale.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string const bytes(reinterpret_cast<char const*>(data), size);
    CString const text = platform::FromUtf8(bytes.c_str());
    CGSpektroLinienPP::Lines const lines = CGSpektroLinienPP::ParseText(text);
    for (CGSpektroLinienPP::Line const& line : lines) {
        FUZZ_CHECK(std::isfinite(line.position) && line.position > 0.0F);
        FUZZ_CHECK(line.colour <= 0xFFFFFFU);
    }
    CString const written = CGSpektroLinienPP::WriteText(lines);
    CGSpektroLinienPP::Lines const again = CGSpektroLinienPP::ParseText(written);
    FUZZ_CHECK(again.size() == lines.size());
    for (size_t i = 0; i < lines.size() && i < again.size(); ++i) {
        // "%g" keeps six digits: the position read back is the nearest float to the shown value.
        CString shownText;
        shownText.Format(L"%g", static_cast<double>(lines[i].position));
        float shown = 0.0F;
        {
            platform::ThreadLocaleScope const neutral;
            shown = std::strtof(platform::ToUtf8(shownText).c_str(), nullptr);
        }
        FUZZ_CHECK(again[i].position == shown);
        FUZZ_CHECK(again[i].colour == lines[i].colour);
    }
    FUZZ_CHECK(CGSpektroLinienPP::WriteText(again) == written);
    return 0;
}
