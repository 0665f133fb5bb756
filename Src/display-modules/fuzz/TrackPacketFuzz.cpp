// Track packets of any bytes: the key and the index are read only where the record announces
// them and the buffer holds them.

#include "display-modules/track/TrackScopeModule.h"

#include "Runcible/SimpleDataPacket.h"

#include "platform/core/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    CSimpleDataPacket const packet(3, size == 0 ? nullptr : data, static_cast<unsigned>(size));
    panoret::TrackPacket got;
    bool const ok = panoret::ReadTrackPacket(packet, got);
    if (size < 3) {
        FUZZ_CHECK(!ok);
        return 0;
    }
    size_t const needed = 3 + 4u * data[0] + 4u * data[1] + 2u * data[2];
    FUZZ_CHECK(ok == (needed <= size && data[1] >= 6));
    if (ok) {
        FUZZ_CHECK(got.hasIndex == (data[1] > 6));
        FUZZ_CHECK(got.index >= 0 && got.index <= 0xFFFF);
    }
    return 0;
}
