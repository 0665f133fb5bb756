// The segment text display: glyph choice per character, widths, alignment, and the lit and
// unlit segments of a drawn text.

#include "dialog-toolkit/LedTextAnzeiger.h"

#include "platform/ui/GdiPlus.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using Glyph = CLedTextAnzeiger::Glyph;

TEST(LedTextAnzeiger, CharactersTakeSevenOrFourteenSegmentsOrTheSeparator)
{
    CLedTextAnzeiger led;
    EXPECT_EQ(led.TextWidht(), 0.0f);
    led.SetText(L"-1.5:C x");
    auto const& g = led.Glyphen();
    ASSERT_EQ(g.size(), 8u);
    EXPECT_EQ(g[0].art, Glyph::Sieben);
    EXPECT_EQ(g[0].segmente, 0x40u);
    EXPECT_EQ(g[1].segmente, 0x06u);
    EXPECT_EQ(g[2].art, Glyph::Trenner);
    EXPECT_EQ(g[2].segmente, 4u);  // the decimal point alone
    EXPECT_EQ(g[4].art, Glyph::Trenner);
    EXPECT_EQ(g[4].segmente, 3u);  // both colon dots
    EXPECT_EQ(g[5].segmente, 0x58u);  // upper-case C lights d, e and g
    EXPECT_EQ(g[7].art, Glyph::Vierzehn);
    // Six glyphs of 49 and two separators of 18 make 294 + 36 = 330.
    EXPECT_EQ(led.TextWidht(), 6 * 49.0f + 2 * 18.0f);
    led.SetExtraSpacing(5);
    // Spacing counts between neighbours only: eight glyphs have seven gaps, so 330 + 35 = 365.
    EXPECT_EQ(led.TextWidht(), 6 * 49.0f + 2 * 18.0f + 7 * 5.0f);
    // The glyphs of a text already set change with the mode, without another SetText.
    led.Always14Sement(true);
    EXPECT_EQ(led.Glyphen()[0].art, Glyph::Vierzehn);
    EXPECT_EQ(led.Glyphen()[0].segmente, 0xC0u);  // both middle halves
}

TEST(LedTextAnzeiger, AlignmentPlacesTheTextInItsRectangle)
{
    CLedTextAnzeiger led;
    led.SetText(L"88");
    // The height of 83 gives scale 1, so two glyphs take 98. Centred, which applies before any
    // SetTextAlign call, they start at 10 + 151 = 161.
    Gdiplus::RectF const rect(10, 0, 400, 83);
    float scale, x, y;
    led.Einpassen(rect, scale, x, y);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_FLOAT_EQ(x, 10 + (400 - 98) / 2.0f);
    led.SetTextAlign(CLedTextAnzeiger::AlignRight);
    led.Einpassen(rect, scale, x, y);
    // The right edge is 10 + 400 = 410, so the text starts at 312.
    EXPECT_FLOAT_EQ(x, 410 - 98);
    led.SetTextAlign(77);  // ignored
    led.Einpassen(rect, scale, x, y);
    EXPECT_FLOAT_EQ(x, 410 - 98);
    led.SetTextAlign(CLedTextAnzeiger::AlignLeft);
    led.Einpassen(rect, scale, x, y);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST(LedTextAnzeiger, DashesLightTheMiddleSegmentOnly)
{
    platform::ui::StartForTests();
    // Three cells of 49 fill the 147 pixels exactly, so the text is drawn unscaled and the cells
    // start at 0, 49 and 98.
    Gdiplus::Bitmap picture(147, 83);
    Gdiplus::Graphics g(&picture);
    CLedTextAnzeiger led;
    led.SetColors(RGB(0, 255, 0), RGB(0, 80, 0), RGB(0, 0, 0));
    led.SetText(L"---");
    led.DrawTextW(&g, Gdiplus::RectF(0, 0, 147, 83));
    for (int cell = 0; cell < 3; ++cell) {
        Gdiplus::Color middle, top;
        // The sample columns are 24, 73 and 122, the middle of each cell; row 41 crosses the
        // middle segment and row 7 the top one.
        picture.GetPixel(cell * 49 + 24, 41, &middle);
        picture.GetPixel(cell * 49 + 24, 7, &top);
        // GetValue returns alpha, red, green, blue from the high byte down, so the off colour's
        // green of 80 reads as 0x50 behind an opaque alpha.
        EXPECT_EQ(middle.GetValue(), 0xFF00FF00u) << cell;
        EXPECT_EQ(top.GetValue(), 0xFF005000u) << cell;
    }
    led.ShowOffSegments(false);
    Gdiplus::Bitmap second(147, 83);
    Gdiplus::Graphics g2(&second);
    led.DrawTextW(&g2, Gdiplus::RectF(0, 0, 147, 83));
    Gdiplus::Color top;
    second.GetPixel(24, 7, &top);
    // A new bitmap starts fully transparent, so alpha 0 shows that neither an unlit segment nor a
    // background was painted at this pixel.
    EXPECT_EQ(top.GetAlpha(), 0);
}

} // namespace
