// A font's glyphs as OpenGL fonts are built from them: metrics, outlines and grey pictures, the
// outline and the picture of one glyph checked against each other.

#include "platform/ui/GlyphFont.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class GlyphFontTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
};

struct Bounds {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

Bounds BoundsOf(std::vector<std::vector<platform::ui::GlyphFont::Point>> const& polygons) {
    Bounds b;
    for (auto const& polygon : polygons)
        for (auto const& p : polygon) {
            b.left = std::min(b.left, p.x);
            b.right = std::max(b.right, p.x);
            b.top = std::min(b.top, p.y);
            b.bottom = std::max(b.bottom, p.y);
        }
    return b;
}

}  // namespace

TEST_F(GlyphFontTest, MetricsGrowWithThePixelSize) {
    platform::ui::GlyphFont const small(L"Liberation Sans", 12);
    platform::ui::GlyphFont const large(L"Liberation Sans", 24);
    EXPECT_GT(small.Ascent(), 0.0);
    EXPECT_GT(small.Descent(), 0.0);
    EXPECT_NEAR(small.Height(), small.Ascent() + small.Descent(), 1.0);
    EXPECT_NEAR(large.Height(), 2.0 * small.Height(), 2.0);
    EXPECT_NEAR(large.Advance(u'W'), 2.0 * small.Advance(u'W'), 1.0);
    // A proportional face: a narrow and a wide letter.
    EXPECT_LT(small.Advance(u'i'), small.Advance(u'W'));
    EXPECT_GT(small.Advance(u' '), 0.0);
}

TEST_F(GlyphFontTest, OutlinesAreClosedPolygonsAboveTheBaseLine) {
    platform::ui::GlyphFont const font(L"Liberation Sans", 12);
    struct Case {
        char16_t glyph;
        size_t polygons;
    };
    // 'O' has an outer and an inner path, 'I' one, a space none.
    for (Case const c : {Case{u'O', 2}, Case{u'I', 1}, Case{u' ', 0}}) {
        auto const outline = font.Outline(c.glyph);
        ASSERT_EQ(outline.size(), c.polygons) << static_cast<int>(c.glyph);
        for (auto const& polygon : outline) {
            ASSERT_GE(polygon.size(), 4U);
            EXPECT_DOUBLE_EQ(polygon.front().x, polygon.back().x);
            EXPECT_DOUBLE_EQ(polygon.front().y, polygon.back().y);
        }
        if (outline.empty())
            continue;
        // Capitals stand on the base line (y = 0, downwards positive) and reach about the cap height.
        Bounds const b = BoundsOf(outline);
        EXPECT_GE(b.left, 0.0);
        EXPECT_LE(b.right, font.Advance(c.glyph));
        EXPECT_NEAR(b.bottom, 0.0, 0.5);
        EXPECT_LT(b.top, -0.5 * font.Ascent());
        EXPECT_GE(b.top, -font.Ascent());
    }
}

TEST_F(GlyphFontTest, PictureCoversTheOutline) {
    platform::ui::GlyphFont const font(L"Liberation Sans", 24);
    int const width = static_cast<int>(std::ceil(font.Advance(u'I')));
    int const height = static_cast<int>(std::ceil(font.Height()));
    auto const grey = font.Picture(u'I', width, height);
    ASSERT_EQ(grey.size(), static_cast<size_t>(width * height));
    // The middle of the bar's outline, moved to the picture's base line, is white; the rows
    // below the base line and the columns left and right of the bar are black.
    Bounds const b = BoundsOf(font.Outline(u'I'));
    int const cx = static_cast<int>((b.left + b.right) / 2.0);
    int const cy = static_cast<int>(font.Ascent() + (b.top + b.bottom) / 2.0);
    EXPECT_GE(grey[static_cast<size_t>(cy * width + cx)], 200);
    int const base = static_cast<int>(std::ceil(font.Ascent())) + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool const outside = y > base || x + 1 < static_cast<int>(b.left) || x > static_cast<int>(b.right) + 1;
            if (outside) {
                EXPECT_EQ(grey[static_cast<size_t>(y * width + x)], 0) << x << "," << y;
            }
        }
    auto const blank = font.Picture(u' ', width, height);
    EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [](std::uint8_t v) { return v == 0; }));
    EXPECT_TRUE(font.Picture(u'I', 0, height).empty());
}
