// The speed box's code-word decoder on any stream: the first bytes choose the block length, the
// sample rate, the pulses per entry and the stride; the rest are the words, block after block.
// Every list covers its block, the pulse-time buffer keeps its size and every entry is positive.
#include "speed-and-resampling/QrtSpeedDecoder.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8 || size > 64 * 1024)
        return 0;
    unsigned const n = 1u + (static_cast<unsigned>(data[0]) | static_cast<unsigned>(data[1]) << 8) % 2048u;
    static constexpr float rates[] = {50000.0f, 48000.0f, 96000.0f, 25000.0f, 12000.0f, 51200.0f, 0.0f, 1.0f};
    float const rate = rates[data[2] % 8];
    unsigned const stride = 1u + data[3] % 4u;
    CQrtSpeedDecoder decoder;
    decoder.SetPulsesPerRev(1 + data[4] % 120);
    decoder.SetPulsesPerEntry(data[5] % 8);
    decoder.SetResolution(data[6] % 3);
    decoder.SetLowWord((data[7] & 1) != 0);
    decoder.Restart(n, rate, (data[7] & 2) != 0 ? -1.0f : static_cast<float>(data[7] >> 2), 20);
    std::vector<uint32_t> words((size - 8) / 4);
    if (!words.empty())
        std::memcpy(words.data(), data + 8, words.size() * 4);
    size_t const perBlock = static_cast<size_t>(n) * stride;
    for (size_t start = 0; start < words.size() || start == 0; start += perBlock) {
        size_t const available = start < words.size() ? words.size() - start : 0;
        bool const decoded = decoder.Decode(words.data() + start, available, stride, n);
        FUZZ_CHECK(decoder.Pending() <= decoder.BufferCapacity());
        if (!decoded) {
            FUZZ_CHECK(decoder.List().empty());
            break;
        }
        uint64_t covered = 0;
        for (PulsEntry const& e : decoder.List().entries()) {
            covered += e.NrSamples();
            FUZZ_CHECK(e.IsFiller() || e.NrSamples() > 0);
        }
        FUZZ_CHECK(covered == n);
    }
    return 0;
}
