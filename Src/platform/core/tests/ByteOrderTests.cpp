/*
 * Pins the byte layout that LeWriter produces and LeReader takes back. Both keep a failure state:
 * once a call runs out of room or input, ok() turns false. Most values are compared as raw bytes
 * before they are read back, so a mistake made the same way on both sides still shows.
 */
#include "platform/core/ByteOrder.h"

#include <gtest/gtest.h>

using namespace platform::le;

TEST(ByteOrder, FieldsAreWrittenLowByteFirstInTheirOwnWidths) {
    std::vector<uint8_t> out;
    LeWriter w(out);
    w.U8(0x01);
    w.I16(-2);
    w.U32(0x04030201u);
    w.I32(-1);
    w.F32(1.0f);
    w.F64(-2.0);
    w.U64(0x0807060504030201ull);
    ASSERT_TRUE(w.ok());
    // As a 16-bit value -2 is 0xFFFE, hence FE FF; 1.0f is 0x3F800000 and -2.0 is
    // 0xC000000000000000, so their zero bytes come first.
    const std::vector<uint8_t> expected = {0x01, 0xFE, 0xFF, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0x00,
                                           0xC0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    EXPECT_EQ(out, expected);

    LeReader r(out.data(), out.size());
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0x04030201u);
    EXPECT_EQ(r.I32(), -1);
    EXPECT_EQ(r.F32(), 1.0f);
    EXPECT_EQ(r.F64(), -2.0);
    EXPECT_EQ(r.U64(), 0x0807060504030201ull);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteOrder, ReadingPastTheEndFailsAndReadsNothing) {
    const uint8_t bytes[] = {1, 2, 3};
    LeReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U16(), 0x0201);
    // One byte is left for a four-byte read, so the position stays at 2. The U8 below would fit,
    // yet it yields 0 too.
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.U8(), 0u);  // stays failed
    EXPECT_EQ(r.position(), 2u);
}

TEST(ByteOrder, CountsFromTheInputAreCheckedAgainstWhatRemains) {
    const uint8_t bytes[8] = {};
    LeReader r(bytes, sizeof bytes);
    EXPECT_TRUE(r.fits(2, 4));
    EXPECT_FALSE(r.fits(3, 4));
    EXPECT_FALSE(r.fits(UINT64_MAX, 4));
    // Five units need 10 bytes and only 8 remain.
    EXPECT_TRUE(r.Utf16(5).empty());
    EXPECT_FALSE(r.ok());
}

TEST(ByteOrder, FixedBufferRefusesToOverflow) {
    uint8_t buffer[6] = {};
    LeWriter w(buffer, sizeof buffer);
    w.U32(0xAABBCCDDu);
    EXPECT_TRUE(w.ok());
    // Two of the six bytes are free, so no part of this value may be written.
    w.U32(1);
    EXPECT_FALSE(w.ok());
    EXPECT_EQ(w.size(), 4u);
    EXPECT_EQ(buffer[4], 0u);
}

TEST(ByteOrder, TextIsUtf16WithSurrogatePairs) {
    std::vector<uint8_t> out;
    LeWriter w(out);
    w.Utf16(L"A\u00fc\U0001F600");
    const std::vector<uint8_t> expected = {0x41, 0, 0xFC, 0, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(out, expected);
    LeReader r(out.data(), out.size());
    EXPECT_EQ(r.Utf16(4), L"A\u00fc\U0001F600");

    const uint8_t lone[] = {0x00, 0xD8, 0x41, 0x00};
    LeReader lr(lone, sizeof lone);
    EXPECT_EQ(lr.Utf16(2), L"\uFFFDA");
}

TEST(ByteOrder, FixedTextFieldsArePaddedCutAndNeverSplitAPair) {
    std::vector<uint8_t> out;
    LeWriter w(out);
    w.Utf16Fixed(L"ab", 4);
    // x and the pair need three units and the field has two, so the pair is dropped whole and the
    // second unit is padding.
    w.Utf16Fixed(L"x\U0001F600", 2);
    ASSERT_EQ(out.size(), 12u);
    LeReader r(out.data(), out.size());
    EXPECT_EQ(r.Utf16Fixed(4), L"ab");
    EXPECT_EQ(r.Utf16Fixed(2), L"x");
}
