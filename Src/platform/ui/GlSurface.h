#pragma once
// An OpenGL context (compatibility profile, 8-bit red, green and blue, 16-bit depth) on an
// off-screen surface, drawing into a frame buffer object whose pixels a window paints. The
// frame buffer keeps the size last bound. Needs the windowed layer started; main thread only.

#include "platform/ui/PlatformUiExport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::ui {

class PLATFORMUI_EXPORT GlSurface {
public:
    GlSurface();
    // Frees the frame buffer in the context, then the context.
    ~GlSurface();
    GlSurface(GlSurface const&) = delete;
    GlSurface& operator=(GlSurface const&) = delete;

    // Makes the surface and the context and makes the context current; false without the
    // windowed layer or without OpenGL (the surface stays unusable).
    bool Create();
    // The context made current on its surface; false when there is none.
    bool MakeCurrent();
    // A frame buffer of width x height (RGBA8 colour, 16-bit depth) bound on the current context,
    // made again when the size changed; false when it cannot be made complete.
    bool BindFrame(int width, int height);
    // The context's own frame buffer bound again.
    void UnbindFrame();
    // The bound frame buffer's width x height pixels as top-down 0x00RRGGBB rows.
    std::vector<std::uint32_t> ReadPixels(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::ui
