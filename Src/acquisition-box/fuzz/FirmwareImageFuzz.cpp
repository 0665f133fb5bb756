// The FX2 and FPGA image checks on any bytes as a firmware file: byte 0 gives the length of the
// serial (0 to 15 characters), the rest is the image. A patched image keeps its length and every
// byte outside the first "Serial Number" field; a refused one stays as it was. The FPGA check
// agrees with a byte-wise comparison for every model.
#include "acquisition-box/FirmwareImages.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 256 * 1024)
        return 0;
    std::wstring serial;
    for (unsigned i = 0; i < data[0] % 16u; ++i)
        serial += static_cast<wchar_t>(L'A' + i);
    std::vector<uint8_t> const original(data + 1, data + size);

    for (int model = 0; model <= 5; ++model) {
        std::vector<uint8_t> const signature = fenwick::FpgaSignature(model);
        bool const expected = !signature.empty() && original.size() >= signature.size() &&
                              std::equal(signature.begin(), signature.end(), original.begin());
        FUZZ_CHECK(fenwick::FpgaSignatureOk(model, original.data(), original.size()) == expected);
    }

    std::vector<uint8_t> field;
    for (char c : std::string("Serial Number"))
        field.insert(field.end(), {static_cast<uint8_t>(c), 0});
    auto const found = std::search(original.begin(), original.end(), field.begin(), field.end());
    std::vector<uint8_t> image = original;
    fenwick::Fx2SerialPatch const outcome = fenwick::PatchFx2Serial(image, serial);
    if (found == original.end()) {
        FUZZ_CHECK(outcome == fenwick::Fx2SerialPatch::noField);
        FUZZ_CHECK(image == original);
        return 0;
    }
    if (serial.size() > 13) {
        FUZZ_CHECK(outcome == fenwick::Fx2SerialPatch::tooLong);
        FUZZ_CHECK(image == original);
        return 0;
    }
    FUZZ_CHECK(outcome == fenwick::Fx2SerialPatch::patched);
    FUZZ_CHECK(image.size() == original.size());
    size_t const at = static_cast<size_t>(found - original.begin());
    for (size_t i = 0; i < image.size(); ++i) {
        if (i < at || i >= at + field.size()) {
            FUZZ_CHECK(image[i] == original[i]);
            continue;
        }
        size_t const k = i - at;
        uint8_t const want = k / 2 < serial.size() && k % 2 == 0 ? static_cast<uint8_t>(serial[k / 2]) : 0;
        FUZZ_CHECK(image[i] == want);
    }
    return 0;
}
