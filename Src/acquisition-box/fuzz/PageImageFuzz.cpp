// The page builder on any text as a firmware file: byte 0 chooses the family, the rest is the
// file. An accepted image holds every data byte of the file in order, every page but the last
// full, each page's bytes and checksum summing to 0 modulo 256; a refused one leaves no pages.
#include "acquisition-box/FlashPages.h"

#include "usb-interface/IntelHex.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 64 * 1024)
        return 0;
    int const family = static_cast<int>(data[0] % 4);
    std::string const text(reinterpret_cast<char const*>(data + 1), size - 1);
    std::istringstream input(text);
    std::vector<CFlashPage> pages;
    bool const built = BuildPageImage(pages, input, family);
    if (!built) {
        FUZZ_CHECK(pages.empty());
        return 0;
    }
    fenwick::PageGeometry const* geometry = fenwick::FindPageGeometry(family);
    FUZZ_CHECK(geometry != nullptr && !pages.empty());
    std::istringstream again(text);
    CIntelHex hex;
    FUZZ_CHECK(hex.read(again));
    std::vector<uint8_t> expected;
    for (auto const& [address, bytes] : hex()) {
        FUZZ_CHECK(address + bytes.size() < geometry->flashEnd);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    FUZZ_CHECK(expected.size() <= geometry->flashEnd);
    std::vector<uint8_t> packed;
    for (size_t i = 0; i < pages.size(); ++i) {
        CFlashPage const& page = pages[i];
        FUZZ_CHECK(page.Bytes().size() == geometry->pageSize);
        FUZZ_CHECK(i + 1 == pages.size() ? page.Room() > 0 : page.Room() == 0);
        unsigned sum = static_cast<uint8_t>(page.Checksum());
        for (size_t b = 0; b < page.Bytes().size(); ++b) {
            sum += page.Bytes()[b];
            FUZZ_CHECK(b < page.Position() || page.Bytes()[b] == 0);
        }
        FUZZ_CHECK(sum % 256 == 0);
        packed.insert(packed.end(), page.Bytes().begin(), page.Bytes().begin() + page.Position());
    }
    FUZZ_CHECK(packed == expected);
    return 0;
}
