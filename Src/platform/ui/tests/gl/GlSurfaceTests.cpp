// The OpenGL surface drawn for real (Mesa, run under xvfb-run): frame buffers of a size, the
// pixels read back top-down as 0x00RRGGBB, a surface without a context refusing.

#include "platform/ui/GlSurface.h"
#include "platform/ui/UiTesting.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class GlSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
};

// Clears the whole frame to one colour and its lower left w x h corner to another.
void ClearWithCorner(std::uint32_t whole, std::uint32_t corner, int w, int h) {
    auto const clear = [](std::uint32_t rgb) {
        glClearColor(static_cast<float>((rgb >> 16) & 0xFF) / 255.0F, static_cast<float>((rgb >> 8) & 0xFF) / 255.0F,
                     static_cast<float>(rgb & 0xFF) / 255.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    glDisable(GL_SCISSOR_TEST);
    clear(whole);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w, h);
    clear(corner);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

TEST_F(GlSurfaceTest, PixelsComeBackTopDownAsRgb) {
    platform::ui::GlSurface surface;
    ASSERT_TRUE(surface.Create());
    ASSERT_TRUE(surface.MakeCurrent());
    int const width = 7, height = 5;
    ASSERT_TRUE(surface.BindFrame(width, height));
    ClearWithCorner(0x123456, 0xC08040, 3, 2);
    glFinish();
    std::vector<std::uint32_t> const pixels = surface.ReadPixels(width, height);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width * height));
    // The corner at the bottom of the frame is in the last rows of the picture.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool const corner = x < 3 && y >= height - 2;
            EXPECT_EQ(pixels[static_cast<size_t>(y * width + x)], corner ? 0xC08040U : 0x123456U) << x << "," << y;
        }
    surface.UnbindFrame();
}

TEST_F(GlSurfaceTest, FrameFollowsTheSizeAndHasADepthBuffer) {
    platform::ui::GlSurface surface;
    ASSERT_TRUE(surface.Create());
    struct Size {
        int width, height;
    };
    for (Size const size : {Size{4, 3}, Size{4, 3}, Size{9, 2}, Size{1, 1}}) {
        ASSERT_TRUE(surface.MakeCurrent());
        ASSERT_TRUE(surface.BindFrame(size.width, size.height)) << size.width << "x" << size.height;
        GLint viewport[4] = {};
        glViewport(0, 0, size.width, size.height);
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], size.width);
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_EQ(depthBits, 16);
        ClearWithCorner(0x0000FF, 0x00FF00, size.width, size.height);
        auto const pixels = surface.ReadPixels(size.width, size.height);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size.width * size.height));
        for (std::uint32_t const pixel : pixels)
            EXPECT_EQ(pixel, 0x00FF00U);
        surface.UnbindFrame();
    }
    EXPECT_FALSE(surface.BindFrame(0, 3));
}

TEST_F(GlSurfaceTest, TwoSurfacesKeepTheirOwnFrames) {
    platform::ui::GlSurface first;
    platform::ui::GlSurface second;
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(second.Create());
    ASSERT_TRUE(first.MakeCurrent());
    ASSERT_TRUE(first.BindFrame(2, 2));
    ClearWithCorner(0xFF0000, 0xFF0000, 2, 2);
    ASSERT_TRUE(second.MakeCurrent());
    // The frame is bound only on the current context.
    EXPECT_TRUE(first.ReadPixels(2, 2).empty());
    ASSERT_TRUE(second.BindFrame(2, 2));
    ClearWithCorner(0x0000FF, 0x0000FF, 2, 2);
    ASSERT_TRUE(first.MakeCurrent());
    ASSERT_TRUE(first.BindFrame(2, 2));
    EXPECT_EQ(first.ReadPixels(2, 2), std::vector<std::uint32_t>(4, 0xFF0000U));
}

TEST_F(GlSurfaceTest, WithoutAContextNothingIsDone) {
    platform::ui::GlSurface surface;
    EXPECT_FALSE(surface.MakeCurrent());
    EXPECT_FALSE(surface.BindFrame(4, 4));
    EXPECT_TRUE(surface.ReadPixels(4, 4).empty());
    surface.UnbindFrame();
}
