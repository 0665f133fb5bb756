#pragma once
// COglManager ("Open-GL 2D"), an array visualiser that draws its array as a flat coloured OpenGL
// surface in a render window laid over its rectangle; the base of the 3D module. The view is
// placed by translation, rotation and scale ("distortion"); the visible ends of the windows lie
// on whole steps. Main thread only.

#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "spectrogram-3d/ui/OglSurface.h"

#include <array>
#include <memory>

class COglGL;
class COglWindow;

class TRIVOLT_EXPORT COglManager : public CGArrayVisualizer {
    DECLARE_DYNCREATE(COglManager)
public:
    // Grid steps beyond this many per axis are not drawn (a window of millions of steps).
    static constexpr int kMaxTicks = 1000;

    COglManager();
    ~COglManager() override;

    CString ModuleName() const override { return L"Open-GL 2D"; }
    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void InitialUpdate() override;
    void DrawMe(CDC* dc) override;
    void LoadSettings(CResourceSea* sea) override;
    void PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits) override;
    void EnterCurves(unsigned row, CSigCurveExt* curve, CSigCurveExt* limit) override;
    using CGArrayVisualizer::Ausschnitt;
    void Ausschnitt(int mode) override;
    float XMaxWnd() const override;
    float YMaxWnd() const override;
    float ZMaxWnd() const override;

    virtual void PlotSCA(CSigCurveArray* data, CSigCurveArray* limits);
    virtual void EnterCrv(int index, CSigCurveExt* curve, CSigCurveExt* limit);
    // Mouse messages of the render window (flags as key state: shift 4, control 8).
    virtual bool MouseMove(unsigned flags, CPoint point);
    virtual int LButtonDown(unsigned flags, CPoint point);
    virtual int LButtonUp(unsigned flags, CPoint point);
    virtual int RButtonDown(unsigned flags, CPoint point);
    virtual int RButtonUp(unsigned flags, CPoint point);
    // The model-view matrix of the view, and the scene (immediate: no display lists).
    virtual void Viewpoint(COglGL& gl);
    virtual void Render(COglGL& gl, int immediate);
    virtual void SetDefaultFonts(COglGL& /*gl*/) {}
    // A context is about to go (the window's own, or a print's): what lives in it is forgotten.
    virtual void ContextGone(COglGL const& /*gl*/, bool screen) {
        if (screen)
            m_surface->ForgetLists();
    }

    // Whole steps in [min, max]: trunc(n), plus one for a part step or a window 0 ... 0; at
    // least one, and one for a step that is no positive finite number.
    static int GetTicks(float min, float max, float step);
    void GetAllTicks();
    std::array<int, 3> const& Ticks() const { return m_ticks; }
    COLORREF GetBackcolor() const;
    void CreateOglWnd(CString const& name);
    void PaintWindow();
    COglSurface::Frame SurfaceFrame() const;

    COglSurface& Surface() { return *m_surface; }
    COglWindow* Window() const { return m_window.get(); }
    int InstanceNumber() const { return m_instance; }
    static int InstanceCount() { return s_instances; }
    COLORREF BackgroundColour() const { return m_background; }

    // The view.
    std::array<float, 3> scale{4.93F, 0.0001F, 4.93F};
    std::array<float, 3> translation{-2.465F, -2.465F, 4.0F};
    std::array<int, 3> rotation{90, 90, 0};

protected:
    // The render window's context made current, or null without one.
    COglGL* CurrentGL();
    std::unique_ptr<COglSurface> m_surface;

private:
    static int s_instances;
    std::unique_ptr<COglWindow> m_window;
    int m_instance = 0;
    COLORREF m_background = RGB(255, 255, 255);
    std::array<int, 3> m_ticks{1, 1, 1};
};
