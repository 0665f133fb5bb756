// The binary file reader on any file at any block length: the first two bytes give the block
// length (1 to 4096), the rest is the file. The blocks must put the file together again, all
// full but the last, which is shorter than a block (0 bytes when the length divides the file).
#include "basic-modules/FileReaderMDlg.h"

#include "platform/core/CString.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 256 * 1024)
        return 0;
    int const block = static_cast<int>((data[0] | (data[1] << 8)) % 4096) + 1;
    fuzz::WriteFile("replay.bin", data + 2, size - 2);
    std::string joined;
    std::vector<unsigned long> lengths;
    stemwood::ReadBlocksResult const result =
        stemwood::ReadBlocks(platform::FromUtf8((fuzz::ScratchFolder() / "replay.bin").string()), block,
                             [&](void const* bytes, unsigned long length) {
                                 joined.append(static_cast<char const*>(bytes), length);
                                 lengths.push_back(length);
                             });
    FUZZ_CHECK(result == stemwood::ReadBlocksResult::Sent);
    FUZZ_CHECK(joined == std::string(reinterpret_cast<char const*>(data + 2), size - 2));
    size_t const n = size - 2;
    FUZZ_CHECK(lengths.size() == n / static_cast<size_t>(block) + 1);
    for (size_t i = 0; i + 1 < lengths.size(); ++i)
        FUZZ_CHECK(lengths[i] == static_cast<unsigned long>(block));
    FUZZ_CHECK(lengths.back() == n % static_cast<size_t>(block));
    return 0;
}
