#pragma once
// The checks and the preparation of the box's firmware images before a transfer: the file-dialog
// filter of each firmware, the size and leading signature of the USB FPGA's configuration, and
// the box serial written into the FX2 controller's EEPROM image. Images are outside input.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include "acquisition-box/FenwickExport.h"

namespace fenwick {

// Box models as the box reports them.
inline constexpr int kModelVyr08 = 1;
inline constexpr int kModelVyr28 = 2;
inline constexpr int kModelRovavar = 3;
inline constexpr int kModelVyr48 = 4;

// The open-file filters ("shown text | pattern|"); null for a model or kind without firmware.
FENWICK_EXPORT wchar_t const* Fx2FirmwareFilter(int model);
FENWICK_EXPORT wchar_t const* FpgaFirmwareFilter(int model);
// `kind` is the firmware kind of the flashed row; the base board (kind 0) needs model 2 to 4.
FENWICK_EXPORT wchar_t const* AvrFirmwareFilter(int kind, int model);
// The page geometry the base board of a VYR28 uses, and every other controller.
FENWICK_EXPORT int AvrPageGeometryIndex(int kind, int model);

// The exact size of the FPGA file of `model`; 0 for an unknown model.
FENWICK_EXPORT size_t FpgaImageSize(int model);
// The bytes the first chunk of the FPGA image starts with (8 for model 1, 20 for models 2 to 4);
// empty for an unknown model.
FENWICK_EXPORT std::vector<uint8_t> FpgaSignature(int model);
FENWICK_EXPORT bool FpgaSignatureOk(int model, uint8_t const* bytes, size_t count);

// The field of the FX2 image the serial goes into: "Serial Number" in UTF-16 little-endian.
inline constexpr size_t kFx2SerialFieldBytes = 26;

enum class Fx2SerialPatch {
    patched,
    noField,
    tooLong
};
// Writes `serial` (UTF-16 little-endian, the rest of the field zero) over the first "Serial
// Number" field of `image`; the image keeps its length. A serial of more than 13 characters, or
// an image without the field, leaves the image as it was.
FENWICK_EXPORT Fx2SerialPatch PatchFx2Serial(std::vector<uint8_t>& image, std::wstring_view serial);

}  // namespace fenwick
