#include "acquisition-box/FirmwareImages.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstring>

namespace fenwick {
namespace {

wchar_t const* ByModel(wchar_t const* const (&table)[4], int model) {
    return model >= 1 && model <= 4 ? table[model - 1] : nullptr;
}

wchar_t const* const kFx2Filters[] = {
    L"VYR08 FX2 Firmware (VYR_FX2LP_*.iic) | VYR_FX2LP_*.iic|",
    L"VYR28 FX2 Firmware (VYR28_FX2_*.iic) | VYR28_FX2_*.iic|",
    L"ROVavar FX2 Firmware (ROVavar_FX2_*.iic) | ROVavar_FX2_*.iic|",
    L"VYR48 FX2 Firmware (VYR48_FX2_*.iic) | VYR48_FX2_*.iic|",
};

wchar_t const* const kFpgaFilters[] = {
    L"VYR08 FPGA Firmware (VYR_USB_FPGA*.bin) | VYR_USB_FPGA*.bin|",
    L"VYR28 FPGA Firmware (VYR28_BASE_FPGA*.bin) | VYR28_BASE_FPGA*.bin|",
    L"ROVavar FPGA Firmware (ROVavar_FPGA*.bin) | ROVavar_FPGA*.bin|",
    L"VYR48 FPGA Firmware (VYR48_BASE_FPGA*.bin) | VYR48_BASE_FPGA*.bin|",
};

// The base board has no firmware of its own on a VYR08.
wchar_t const* const kBaseAvrFilters[] = {
    nullptr,
    L"VYR28 BASE AVR Firmware (VYR28_BASE_AVR_*.hex) | VYR28_BASE_AVR_*.hex|",
    L"ROVavar BASE AVR Firmware (ROVavar_AVR_*.hex) | ROVavar_AVR_*.hex|",
    L"VYR48 BASE AVR Firmware (VYR48_BASE_AVR_*.hex) | VYR48_BASE_AVR_*.hex|",
};

struct ModuleFilter {
    int kind;
    wchar_t const* filter;
};

ModuleFilter const kModuleAvrFilters[] = {
    {3, L"VYR28 VI2R7 AVR Firmware (V28VI2R7_*.hex) | V28VI2R7_*.hex|"},
    {11, L"VYR28 QRT AVR Firmware (V28QRT_AVR_*.hex) | V28QRT_AVR_*.hex|"},
    {12, L"VYR28 SPDIF AVR Firmware (V28SPDIF_*.hex) | V28SPDIF_*.hex|"},
    {13, L"VYR28 SPORX AVR Firmware (V28SPORX_*.hex) | V28SPORX_*.hex|"},
    {14, L"VYR28 ADS-LP AVR Firmware (V28ADSLP*.hex) | V28ADSLP*.hex|"},
    {15, L"VYR28 ADS-HE AVR Firmware (V28ADSHE*.hex) | V28ADSHE*.hex|"},
};

}  // namespace

wchar_t const* Fx2FirmwareFilter(int model) { return ByModel(kFx2Filters, model); }
wchar_t const* FpgaFirmwareFilter(int model) { return ByModel(kFpgaFilters, model); }

wchar_t const* AvrFirmwareFilter(int kind, int model) {
    if (kind == 0)
        return ByModel(kBaseAvrFilters, model);
    for (ModuleFilter const& row : kModuleAvrFilters)
        if (row.kind == kind)
            return row.filter;
    return nullptr;
}

int AvrPageGeometryIndex(int kind, int model) { return kind == 0 && model == kModelVyr28 ? 2 : 1; }

size_t FpgaImageSize(int model) {
    switch (model) {
    case kModelVyr08: return 130952;
    case kModelVyr28:
    case kModelRovavar: return 340672;
    case kModelVyr48: return 801530;
    default: return 0;
    }
}

std::vector<uint8_t> FpgaSignature(int model) {
    if (model == kModelVyr08)
        return {0xFF, 0xFF, 0xFF, 0xFF, 0x55, 0x99, 0xAA, 0x66};
    if (model < kModelVyr28 || model > kModelVyr48)
        return {};
    return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};
}

bool FpgaSignatureOk(int model, uint8_t const* bytes, size_t count) {
    std::vector<uint8_t> const signature = FpgaSignature(model);
    return !signature.empty() && bytes != nullptr && count >= signature.size() &&
           std::equal(signature.begin(), signature.end(), bytes);
}

Fx2SerialPatch PatchFx2Serial(std::vector<uint8_t>& image, std::wstring_view serial) {
    std::vector<uint8_t> const field = platform::WideToUtf16LE(L"Serial Number");
    auto const place = std::search(image.begin(), image.end(), field.begin(), field.end());
    if (place == image.end())
        return Fx2SerialPatch::noField;
    std::vector<uint8_t> const units = platform::WideToUtf16LE(serial);
    if (units.size() > kFx2SerialFieldBytes)
        return Fx2SerialPatch::tooLong;
    auto const next = std::copy(units.begin(), units.end(), place);
    std::fill(next, place + static_cast<std::ptrdiff_t>(kFx2SerialFieldBytes), uint8_t{0});
    return Fx2SerialPatch::patched;
}

}  // namespace fenwick
