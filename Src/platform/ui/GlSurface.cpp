/*
 * Renders OpenGL without a window: drawing goes into a frame buffer object on an off-screen
 * surface and is then copied into memory. Create comes first; after it BindFrame, UnbindFrame and
 * ReadPixels act only while this object's context is the current one, which MakeCurrent restores.
 * ReadPixels takes whatever frame buffer is bound, so it belongs between BindFrame and
 * UnbindFrame. The buffer names and their size live in Impl and change only in MakeFrame and
 * FreeFrame.
 */
#include "platform/ui/GlSurface.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

namespace platform::ui {

namespace {

QSurfaceFormat ContextFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(16);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    return format;
}

}  // namespace

struct GlSurface::Impl {
    // Members are destroyed in reverse order, so the context goes before the surface it was
    // current on.
    QOffscreenSurface surface;
    QOpenGLContext context;
    QOpenGLFunctions functions;
    GLuint frame = 0, colour = 0, depth = 0;
    int width = 0, height = 0;

    // Needs the context current. The zeroed names let a second call delete nothing and make the
    // next BindFrame build a new frame.
    void FreeFrame() {
        if (frame != 0)
            functions.glDeleteFramebuffers(1, &frame);
        if (colour != 0)
            functions.glDeleteRenderbuffers(1, &colour);
        if (depth != 0)
            functions.glDeleteRenderbuffers(1, &depth);
        frame = colour = depth = 0;
        width = height = 0;
    }
    bool MakeFrame(int w, int h) {
        // The old buffers go first, so a failure below leaves no frame (names and size 0) instead
        // of one with a stale size.
        FreeFrame();
        functions.glGenFramebuffers(1, &frame);
        functions.glBindFramebuffer(GL_FRAMEBUFFER, frame);
        functions.glGenRenderbuffers(1, &colour);
        functions.glBindRenderbuffer(GL_RENDERBUFFER, colour);
        functions.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        functions.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        functions.glGenRenderbuffers(1, &depth);
        functions.glBindRenderbuffer(GL_RENDERBUFFER, depth);
        functions.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
        functions.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (functions.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            FreeFrame();
            return false;
        }
        width = w;
        height = h;
        return true;
    }
};

GlSurface::GlSurface() : m_impl(std::make_unique<Impl>()) {}

GlSurface::~GlSurface() {
    // The frame buffer belongs to the context: it goes while the context is current.
    if (m_impl->context.isValid() && m_impl->context.makeCurrent(&m_impl->surface))
        m_impl->FreeFrame();
    m_impl->context.doneCurrent();
}

bool GlSurface::Create() {
    if (QGuiApplication::instance() == nullptr)
        return false;
    QSurfaceFormat const format = ContextFormat();
    // The format has to be set before create(), which reads it; surface and context get the same
    // one so that they fit together.
    m_impl->surface.setFormat(format);
    m_impl->surface.create();
    if (!m_impl->surface.isValid())
        return false;
    m_impl->context.setFormat(format);
    if (!m_impl->context.create() || !m_impl->context.makeCurrent(&m_impl->surface))
        return false;
    // Resolves the functions against the current context, hence only after makeCurrent.
    m_impl->functions.initializeOpenGLFunctions();
    return true;
}

bool GlSurface::MakeCurrent() { return m_impl->context.isValid() && m_impl->context.makeCurrent(&m_impl->surface); }

bool GlSurface::BindFrame(int width, int height) {
    if (width < 1 || height < 1 || QOpenGLContext::currentContext() != &m_impl->context)
        return false;
    // An unchanged size reuses the frame: 640x480 twice builds once, 800x480 after it builds
    // again.
    if ((m_impl->frame == 0 || m_impl->width != width || m_impl->height != height) && !m_impl->MakeFrame(width, height))
        return false;
    m_impl->functions.glBindFramebuffer(GL_FRAMEBUFFER, m_impl->frame);
    return true;
}

void GlSurface::UnbindFrame() {
    // Qt's default frame buffer is not 0 on every platform, so the context is asked for it.
    if (QOpenGLContext::currentContext() == &m_impl->context)
        m_impl->functions.glBindFramebuffer(GL_FRAMEBUFFER, m_impl->context.defaultFramebufferObject());
}

std::vector<std::uint32_t> GlSurface::ReadPixels(int width, int height) {
    std::vector<std::uint32_t> pixels;
    if (width < 1 || height < 1 || QOpenGLContext::currentContext() != &m_impl->context)
        return pixels;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4U);
    // The arithmetic below counts on rows of exactly width * 4 bytes; an alignment of 8 would pad
    // a row of 3 pixels from 12 to 16.
    m_impl->functions.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_impl->functions.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows come bottom-up.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // With height 3, target row 0 comes from source row 2. The bytes 12 34 56 (hex) become
    // 0x00123456; alpha is dropped.
    for (int y = 0; y < height; ++y) {
        unsigned char const* source =
            rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4U;
        std::uint32_t* target = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x, source += 4)
            target[x] = (std::uint32_t{source[0]} << 16) | (std::uint32_t{source[1]} << 8) | std::uint32_t{source[2]};
    }
    return pixels;
}

}  // namespace platform::ui
