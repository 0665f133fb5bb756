// The wave player's conversion on any file: every whole block of a file that opens is converted
// as the player sends it, plain and with swapped 16-bit stereo channels, which stay within full scale.
#include "audio/WavPlayer.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("input.wav", data, size).c_str());
    CAudioFile file;
    if (!file.OpenForPlayback(path, 0))
        return 0;
    unsigned const channels = file.NumChannels();
    unsigned const frameBytes = unsigned(file.BytesPerSample()) * channels;
    if (channels == 0 || channels > 32 || frameBytes == 0)
        return 0;
    constexpr unsigned kFrames = 64;
    std::vector<char> block(size_t(kFrames) * frameBytes);
    std::vector<uint32_t> out(size_t(kFrames) * channels);
    bool const swappable = file.IsInt16Format() && channels == 2;
    while (file.Read(block.data(), unsigned(block.size())) == int(block.size())) {
        CWavPlayerModuleT::ConvertBlock(file, block.data(), kFrames, false, out.data());
        if (!swappable)
            continue;
        CWavPlayerModuleT::ConvertBlock(file, block.data(), kFrames, true, out.data());
        for (uint32_t const word : out) {
            float value;
            std::memcpy(&value, &word, 4);
            FUZZ_CHECK(std::fabs(value) <= 1.0001f);
        }
    }
    file.Close(false);
    return 0;
}
