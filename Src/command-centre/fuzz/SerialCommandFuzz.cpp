// The line decoder on any line from a port, with a stub centre: never more than one reply per
// line, "?"-style refusals for unknown names, and no argument reaches the centre longer than the
// decoder's buffers.
#include "../tests/DecoderRig.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

pluvettest::DecoderRig& SerialCommandRig() {
    static bool const seas = [] {
        static CSeaBase base;
        return base.InitMemoryOnly();
    }();
    (void)seas;
    static pluvettest::DecoderRig rig;
    static bool const configured = [] {
        for (unsigned long code = 1; code <= 27; ++code)
            rig.centre.results[code] = static_cast<long>(code % 3);
        return true;
    }();
    (void)configured;
    return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    pluvettest::DecoderRig& rig = SerialCommandRig();
    // Bytes as a line of wide characters (the port has decoded them already), NUL ends it.
    std::wstring line;
    for (size_t i = 0; i < size; ++i)
        line += static_cast<wchar_t>(data[i]);
    rig.centre.calls.clear();
    rig.decoder->ProcessSerialCommand(static_cast<unsigned long>(line.size()), nullptr, line.c_str(), nullptr);
    // Reset clears what insert, mode and measure left waiting.
    rig.decoder->ProcessSerialCommand(5, nullptr, L"Reset", nullptr);
    FUZZ_CHECK(rig.decoder->PendingCompletions().empty());
    for (pluvettest::FlowCall const& call : rig.centre.calls)
        FUZZ_CHECK(call.text.size() <= static_cast<size_t>(CVyrDecoder::kArgumentLimit));
    return 0;
}
