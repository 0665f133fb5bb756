#pragma once
// COglWindow, the render window of an OpenGL array view: a child window over the module's
// rectangle with one OpenGL context (compatibility profile, 16-bit depth) drawing into an
// off-screen frame buffer, whose pixels are painted into the window. Printing renders the same
// scene in a second, short-lived context at the print rectangle's size. Mouse messages go to the
// owning module first. Main thread only.

#include "spectrogram-3d/TrivoltExport.h"

#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <vector>

class COglGL;
class COglManager;

class TRIVOLT_EXPORT COglWindow : public CWnd {
public:
    COglWindow();
    ~COglWindow() override;

    void SetOwner(COglManager* owner) { m_owner = owner; }
    COglManager* Owner() const { return m_owner; }
    // A visible child of the page window named "OglWindow" + name, id the instance number.
    using CWnd::Create;
    BOOL Create(CWnd* parent, CString const& name, UINT id);
    // Chooses the context's format and makes the context; false leaves the window blank.
    virtual bool SetupPixelFormat();
    // Lights, materials, client arrays and the projection of the view.
    virtual void InitView();

    // The window's context made current (null without one).
    COglGL* MakeCurrent();
    bool HasContext() const;
    // The scene rendered now into the window's picture and painted.
    void RenderNow();
    // The scene at w x h pixels in a context of its own (immediate mode): top-down 0x00RRGGBB
    // rows; empty when that context cannot be made. The window's context is left alone.
    std::vector<std::uint32_t> RenderOffscreen(int width, int height);
    // Printing and recording: the off-screen picture stretched into the rectangle.
    void PrintInto(CDC* dc, CRect const& rect);
    // The last picture painted (top-down 0x00RRGGBB rows) and its size.
    std::vector<std::uint32_t> const& Picture() const { return m_picture; }
    CSize PictureSize() const { return m_pictureSize; }

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Context;
    // The scene into the context's frame buffer of w x h and read back.
    bool RenderInto(Context& context, int width, int height, bool immediate, std::vector<std::uint32_t>& pixels);

    COglManager* m_owner = nullptr;
    std::unique_ptr<Context> m_context;
    std::vector<std::uint32_t> m_picture;
    CSize m_pictureSize{0, 0};
};
