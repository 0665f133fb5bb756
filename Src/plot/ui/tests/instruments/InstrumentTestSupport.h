#pragma once
// Shared pieces of the instrument tests: the windowed layer on the offscreen platform, an
// offscreen picture of an indicator, and the folder for pictures to look at.

#include "plot/ui/InstrumentPane.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace instrumenttest {

// A memory DC over a bitmap of the given size.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    CDC& Dc() { return m_dc; }
    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }
    CRect Area() const { return CRect(0, 0, m_width, m_height); }
    bool AsPng(std::string const& path);

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_previous = nullptr;
    int m_width, m_height;
};

// Draws a pane as it paints itself (fill, static part, value part) onto a canvas.
void Draw(CAnalogAnzeigePane& pane, Canvas& canvas);

// Where pictures for a look go (created on first use).
std::filesystem::path PictureFolder();

// The distance of two colours, the largest channel difference.
int Distance(COLORREF a, COLORREF b);

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
};

}  // namespace instrumenttest
