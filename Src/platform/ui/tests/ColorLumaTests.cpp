// Hue, luminance and saturation of colours and the luminance adjustment.

#include "platform/ui/ColorLuma.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Checks the conversion between RGB and hue, luminance and saturation, each on a scale up to 240,
// against fixed values and then there and back, and checks luminance adjustment given in
// thousandths.
TEST(ColorLuma, ConversionRoundTripsAndKnownValues) {
    struct Case {
        COLORREF colour;
        WORD hue;
        WORD lum;
        WORD sat;
    };
    const Case cases[] = {{RGB(255, 0, 0), 0, 120, 240},   {RGB(0, 255, 0), 80, 120, 240},
                          {RGB(0, 0, 255), 160, 120, 240}, {RGB(255, 255, 255), 160, 240, 0},
                          {RGB(0, 0, 0), 160, 0, 0},       {RGB(128, 128, 128), 160, 120, 0}};
    for (const Case& c : cases) {
        WORD h = 0, l = 0, s = 0;
        ColorRGBToHLS(c.colour, &h, &l, &s);
        EXPECT_EQ(h, c.hue) << std::hex << c.colour;
        EXPECT_EQ(l, c.lum) << std::hex << c.colour;
        EXPECT_EQ(s, c.sat) << std::hex << c.colour;
    }
    for (COLORREF colour : {RGB(180, 180, 200), RGB(12, 200, 77), RGB(250, 10, 130)}) {
        WORD h = 0, l = 0, s = 0;
        ColorRGBToHLS(colour, &h, &l, &s);
        const COLORREF back = ColorHLSToRGB(h, l, s);
        // Going through 240 steps and back rounds the channels, so each may differ by up to 3.
        EXPECT_LE(std::abs(GetRValue(back) - GetRValue(colour)), 3);
        EXPECT_LE(std::abs(GetGValue(back) - GetGValue(colour)), 3);
        EXPECT_LE(std::abs(GetBValue(back) - GetBValue(colour)), 3);
    }
}

TEST(ColorLuma, ScaledAdjustmentMovesTowardsWhiteOrBlack) {
    const COLORREF base = RGB(180, 180, 200);
    WORD h = 0, l = 0, s = 0;
    ColorRGBToHLS(base, &h, &l, &s);
    WORD lighter = 0, darker = 0;
    ColorRGBToHLS(ColorAdjustLuma(base, 500, TRUE), nullptr, &lighter, nullptr);
    ColorRGBToHLS(ColorAdjustLuma(base, -333, TRUE), nullptr, &darker, nullptr);
    // The luminance of the base is about 179, so 500 gives 179 + 61 / 2 = 209, and -333 gives 179
    // - 59 = 120.
    EXPECT_NEAR(lighter, l + (240 - l) / 2, 2) << "half way to white";
    EXPECT_NEAR(darker, l - l * 333 / 1000, 2) << "a third of the way to black";
    EXPECT_EQ(ColorAdjustLuma(base, 0, TRUE), base);
    // Unscaled, 1000 adds the whole range to the luminance already there, so the sum passes the
    // top and has to stop at white.
    EXPECT_EQ(ColorAdjustLuma(RGB(10, 10, 10), 1000, FALSE), RGB(255, 255, 255)) << "the whole range up";
}
