// The firmware images' checks before a transfer: the file filters, the FPGA file's size and
// signature by model, and the box serial written into the FX2 image. The UTF-16 bytes below
// come from Python's str.encode("utf-16-le").

#include "acquisition-box/FirmwareImages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fenwick::Fx2SerialPatch;

std::vector<uint8_t> const kFieldText = {0x53, 0x00, 0x65, 0x00, 0x72, 0x00, 0x69, 0x00, 0x61, 0x00, 0x6C, 0x00, 0x20,
                                         0x00, 0x4E, 0x00, 0x75, 0x00, 0x6D, 0x00, 0x62, 0x00, 0x65, 0x00, 0x72, 0x00};

std::wstring Text(wchar_t const* text) { return text ? std::wstring(text) : std::wstring(L"(none)"); }

TEST(FirmwareImages, FiltersByModelAndKind) {
    struct Row {
        char kind;  // 'X' FX2, 'F' FPGA, 'A' AVR
        int firmwareKind;
        int model;
        wchar_t const* filter;
    };
    Row const rows[] = {
        {'X', 0, 1, L"VYR08 FX2 Firmware (VYR_FX2LP_*.iic) | VYR_FX2LP_*.iic|"},
        {'X', 0, 2, L"VYR28 FX2 Firmware (VYR28_FX2_*.iic) | VYR28_FX2_*.iic|"},
        {'X', 0, 3, L"ROVavar FX2 Firmware (ROVavar_FX2_*.iic) | ROVavar_FX2_*.iic|"},
        {'X', 0, 4, L"VYR48 FX2 Firmware (VYR48_FX2_*.iic) | VYR48_FX2_*.iic|"},
        {'X', 0, 0, nullptr},
        {'X', 0, 5, nullptr},
        {'F', 0, 1, L"VYR08 FPGA Firmware (VYR_USB_FPGA*.bin) | VYR_USB_FPGA*.bin|"},
        {'F', 0, 2, L"VYR28 FPGA Firmware (VYR28_BASE_FPGA*.bin) | VYR28_BASE_FPGA*.bin|"},
        {'F', 0, 3, L"ROVavar FPGA Firmware (ROVavar_FPGA*.bin) | ROVavar_FPGA*.bin|"},
        {'F', 0, 4, L"VYR48 FPGA Firmware (VYR48_BASE_FPGA*.bin) | VYR48_BASE_FPGA*.bin|"},
        {'F', 0, 0, nullptr},
        {'F', 0, -1, nullptr},
        {'A', 0, 1, nullptr},
        {'A', 0, 2, L"VYR28 BASE AVR Firmware (VYR28_BASE_AVR_*.hex) | VYR28_BASE_AVR_*.hex|"},
        {'A', 0, 3, L"ROVavar BASE AVR Firmware (ROVavar_AVR_*.hex) | ROVavar_AVR_*.hex|"},
        {'A', 0, 4, L"VYR48 BASE AVR Firmware (VYR48_BASE_AVR_*.hex) | VYR48_BASE_AVR_*.hex|"},
        {'A', 0, 0, nullptr},
        {'A', 3, 1, L"VYR28 VI2R7 AVR Firmware (V28VI2R7_*.hex) | V28VI2R7_*.hex|"},
        {'A', 11, 2, L"VYR28 QRT AVR Firmware (V28QRT_AVR_*.hex) | V28QRT_AVR_*.hex|"},
        {'A', 12, 4, L"VYR28 SPDIF AVR Firmware (V28SPDIF_*.hex) | V28SPDIF_*.hex|"},
        {'A', 13, 0, L"VYR28 SPORX AVR Firmware (V28SPORX_*.hex) | V28SPORX_*.hex|"},
        {'A', 14, 3, L"VYR28 ADS-LP AVR Firmware (V28ADSLP*.hex) | V28ADSLP*.hex|"},
        {'A', 15, 2, L"VYR28 ADS-HE AVR Firmware (V28ADSHE*.hex) | V28ADSHE*.hex|"},
        {'A', 1, 2, nullptr},
        {'A', 2, 2, nullptr},
        {'A', 4, 2, nullptr},
        {'A', 10, 2, nullptr},
        {'A', 16, 2, nullptr},
        {'A', -1, 2, nullptr},
    };
    for (Row const& row : rows) {
        wchar_t const* got = row.kind == 'X'   ? fenwick::Fx2FirmwareFilter(row.model)
                             : row.kind == 'F' ? fenwick::FpgaFirmwareFilter(row.model)
                                               : fenwick::AvrFirmwareFilter(row.firmwareKind, row.model);
        EXPECT_EQ(Text(got), Text(row.filter)) << row.kind << " kind " << row.firmwareKind << " model " << row.model;
    }
}

TEST(FirmwareImages, OnlyTheBaseBoardOfAVyr28UsesTheSecondGeometry) {
    EXPECT_EQ(fenwick::AvrPageGeometryIndex(0, 2), 2);
    for (int model : {0, 1, 3, 4})
        EXPECT_EQ(fenwick::AvrPageGeometryIndex(0, model), 1) << model;
    for (int kind : {3, 11, 15})
        EXPECT_EQ(fenwick::AvrPageGeometryIndex(kind, 2), 1) << kind;
}

TEST(FirmwareImages, FpgaSizesAndSignaturesByModel) {
    EXPECT_EQ(fenwick::FpgaImageSize(1), 130952u);
    EXPECT_EQ(fenwick::FpgaImageSize(2), 340672u);
    EXPECT_EQ(fenwick::FpgaImageSize(3), 340672u);
    EXPECT_EQ(fenwick::FpgaImageSize(4), 801530u);
    for (int model : {0, 5, -1}) {
        EXPECT_EQ(fenwick::FpgaImageSize(model), 0u) << model;
        EXPECT_TRUE(fenwick::FpgaSignature(model).empty()) << model;
    }
    std::vector<uint8_t> const vyr08 = {0xFF, 0xFF, 0xFF, 0xFF, 0x55, 0x99, 0xAA, 0x66};
    EXPECT_EQ(fenwick::FpgaSignature(1), vyr08);
    std::vector<uint8_t> const later = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};
    for (int model : {2, 3, 4})
        EXPECT_EQ(fenwick::FpgaSignature(model), later) << model;
}

TEST(FirmwareImages, EveryByteOfTheSignatureCounts) {
    for (int model : {1, 2, 3, 4}) {
        std::vector<uint8_t> chunk = fenwick::FpgaSignature(model);
        chunk.resize(512, 0x5A);
        EXPECT_TRUE(fenwick::FpgaSignatureOk(model, chunk.data(), chunk.size())) << model;
        size_t const length = model == 1 ? 8 : 20;
        EXPECT_TRUE(fenwick::FpgaSignatureOk(model, chunk.data(), length)) << model;
        EXPECT_FALSE(fenwick::FpgaSignatureOk(model, chunk.data(), length - 1)) << model;
        for (size_t i = 0; i < length; ++i) {
            std::vector<uint8_t> wrong = chunk;
            wrong[i] ^= 0x01;
            EXPECT_FALSE(fenwick::FpgaSignatureOk(model, wrong.data(), wrong.size())) << model << " byte " << i;
        }
        EXPECT_FALSE(fenwick::FpgaSignatureOk(model, nullptr, 512)) << model;
    }
    // The first eight bytes of a later model are not a VYR08's signature, and the other way round.
    std::vector<uint8_t> const vyr08 = fenwick::FpgaSignature(1);
    EXPECT_FALSE(fenwick::FpgaSignatureOk(2, vyr08.data(), vyr08.size()));
    std::vector<uint8_t> const vyr28 = fenwick::FpgaSignature(2);
    EXPECT_FALSE(fenwick::FpgaSignatureOk(1, vyr28.data(), vyr28.size()));
    EXPECT_FALSE(fenwick::FpgaSignatureOk(0, vyr28.data(), vyr28.size()));
}

// An image of `before` bytes 0xA5, the field, and `after` bytes 0x3C.
std::vector<uint8_t> Image(size_t before, size_t after) {
    std::vector<uint8_t> image(before, 0xA5);
    image.insert(image.end(), kFieldText.begin(), kFieldText.end());
    image.insert(image.end(), after, 0x3C);
    return image;
}

TEST(FirmwareImages, TheSerialFillsTheFieldAndZerosItsRest) {
    struct Row {
        std::wstring serial;
        std::vector<uint8_t> field;
    };
    std::vector<uint8_t> five = {0x56, 0x00, 0x59, 0x00, 0x31, 0x00, 0x32, 0x00, 0x33, 0x00};
    five.resize(26, 0x00);
    std::vector<uint8_t> const thirteen = {0x56, 0x00, 0x59, 0x00, 0x52, 0x00, 0x34, 0x00, 0x38,
                                           0x00, 0x30, 0x00, 0x30, 0x00, 0x30, 0x00, 0x31, 0x00,
                                           0x32, 0x00, 0x33, 0x00, 0x34, 0x00, 0x35, 0x00};
    std::vector<uint8_t> surrogate = {0x3D, 0xD8, 0x00, 0xDE, 0x61, 0x00, 0x62, 0x00};
    surrogate.resize(26, 0x00);
    Row const rows[] = {
        {L"VY123", five},
        {L"VYR4800012345", thirteen},
        {L"\U0001F600ab", surrogate},
        {L"", std::vector<uint8_t>(26, 0x00)},
    };
    for (Row const& row : rows)
        for (size_t before : {size_t{0}, size_t{1}, size_t{7}})
            for (size_t after : {size_t{0}, size_t{3}}) {
                std::vector<uint8_t> image = Image(before, after);
                ASSERT_EQ(fenwick::PatchFx2Serial(image, row.serial), Fx2SerialPatch::patched);
                std::vector<uint8_t> expected(before, 0xA5);
                expected.insert(expected.end(), row.field.begin(), row.field.end());
                expected.insert(expected.end(), after, 0x3C);
                EXPECT_EQ(image, expected) << before << " " << after;
            }
}

TEST(FirmwareImages, OnlyTheFirstFieldIsWritten) {
    std::vector<uint8_t> image = Image(4, 2);
    image.insert(image.end(), kFieldText.begin(), kFieldText.end());
    ASSERT_EQ(fenwick::PatchFx2Serial(image, L"VY123"), Fx2SerialPatch::patched);
    EXPECT_EQ(std::vector<uint8_t>(image.end() - 26, image.end()), kFieldText);
    EXPECT_EQ(image[4], 0x56);
    EXPECT_EQ(image.size(), 4u + 26u + 2u + 26u);
}

TEST(FirmwareImages, AnImageWithoutTheFieldOrASerialTooLongStaysAsItWas) {
    std::vector<uint8_t> narrow = {'S', 'e', 'r', 'i', 'a', 'l', ' ', 'N', 'u', 'm', 'b', 'e', 'r'};
    std::vector<uint8_t> cut(kFieldText.begin(), kFieldText.end() - 2);
    std::vector<uint8_t> bigEndian;
    for (size_t i = 0; i < kFieldText.size(); i += 2)
        bigEndian.insert(bigEndian.end(), {kFieldText[i + 1], kFieldText[i]});
    std::vector<uint8_t> empty;
    for (std::vector<uint8_t> const* original : {&narrow, &cut, &bigEndian, &empty}) {
        std::vector<uint8_t> image = *original;
        EXPECT_EQ(fenwick::PatchFx2Serial(image, L"VY123"), Fx2SerialPatch::noField);
        EXPECT_EQ(image, *original);
    }
    for (std::wstring const& serial :
         {std::wstring(L"VYR48000123456"), std::wstring(40, L'7'), std::wstring(L"VYR480001234\U0001F600")}) {
        std::vector<uint8_t> image = Image(3, 3);
        std::vector<uint8_t> const original = image;
        EXPECT_EQ(fenwick::PatchFx2Serial(image, serial), Fx2SerialPatch::tooLong);
        EXPECT_EQ(image, original);
    }
}

}  // namespace
