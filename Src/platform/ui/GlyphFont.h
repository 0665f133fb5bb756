#pragma once
// A font at a pixel size (normal weight, upright, neither underlined nor struck out) as OpenGL
// fonts are built from it: the advance of a glyph, the line's height, ascent and descent, a
// glyph's outline as polygons and a glyph drawn into a grey picture. A face the system does not
// have falls back to its default face. Needs the windowed layer started; main thread only.

#include "platform/ui/PlatformUiExport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class PLATFORMUI_EXPORT GlyphFont {
public:
    struct Point {
        double x, y;
    };

    GlyphFont(std::wstring const& face, int pixelSize);
    ~GlyphFont();
    GlyphFont(GlyphFont const&) = delete;
    GlyphFont& operator=(GlyphFont const&) = delete;

    // In pixels.
    double Advance(char16_t glyph) const;
    double Height() const;
    double Ascent() const;
    double Descent() const;
    // The glyph's outline with its origin on the base line, in pixels with y downwards: one
    // polygon a closed path of the outline, each ending where it starts; none for a blank glyph.
    std::vector<std::vector<Point>> Outline(char16_t glyph) const;
    // The glyph drawn white on black with its origin at (0, Ascent()) into width x height grey
    // bytes (0 black, 255 white), top-down rows without padding.
    std::vector<std::uint8_t> Picture(char16_t glyph, int width, int height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::ui
