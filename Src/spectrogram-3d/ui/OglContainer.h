#pragma once
// COglContainer ("Open-GL 3D"): the array as a lit 3D surface with grid, section planes, tick
// labels, unit names, a title and a second surface for the limit curves, turned, moved and zoomed
// with the mouse; the view is kept in the settings by its "Ansicht" page. Main thread only.

#include "spectrogram-3d/ui/OglManager.h"

class COglAxis;
class COglFont;
class CGOglViewPP;

class TRIVOLT_EXPORT COglContainer : public COglManager {
    DECLARE_DYNCREATE(COglContainer)
public:
    static constexpr unsigned kShift = 4;
    static constexpr unsigned kControl = 8;

    COglContainer();
    ~COglContainer() override;

    CString ModuleName() const override { return L"Open-GL 3D"; }
    void Create(CString const& name, CModule* parent) override;
    unsigned int SupportedDataSource() const override { return COglManager::SupportedDataSource() | 1U; }
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    int OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OrientLiRe(int orientation) override;
    using CGArrayVisualizer::NeueSchnitte;
    void NeueSchnitte() override;
    using COglManager::Ausschnitt;
    void Ausschnitt(int mode) override;

    void PlotSCA(CSigCurveArray* data, CSigCurveArray* limits) override;
    void EnterCrv(int index, CSigCurveExt* curve, CSigCurveExt* limit) override;
    bool MouseMove(unsigned flags, CPoint point) override;
    int LButtonDown(unsigned flags, CPoint point) override;
    int LButtonUp(unsigned flags, CPoint point) override;
    int RButtonDown(unsigned flags, CPoint point) override;
    int RButtonUp(unsigned flags, CPoint point) override;
    void Viewpoint(COglGL& gl) override;
    void Render(COglGL& gl, int immediate) override;
    void SetDefaultFonts(COglGL& gl) override;
    void ContextGone(COglGL const& gl, bool screen) override;
    // The text with the font's outline lists at the size.
    void TextOutW(COglGL& gl, CString const& text, float size);

    // The view page from the module (and the view settings written).
    void UpdateView();
    // The window went away: a drag in progress ends, capture and cursor given back.
    void EndDrag();

    COglSurface& LimitSurface() { return *m_limitSurface; }
    CGOglViewPP& ViewPage() { return *m_viewPage; }
    COglAxis& Axes() { return *m_axes; }
    COglFont& Font() { return *m_font; }
    CString const& TitleText() const { return m_title; }
    bool Dragging() const { return m_dragging; }

    std::array<int, 3> labelPosition{0, 0, 0};

private:
    void StartDrag(bool right);

    std::unique_ptr<COglSurface> m_limitSurface;
    std::unique_ptr<CGOglViewPP> m_viewPage;
    std::unique_ptr<COglAxis> m_axes;
    std::unique_ptr<COglFont> m_font;
    unsigned m_flags = 0;
    CPoint m_current{0, 0};
    CPoint m_last{0, 0};
    bool m_dragging = false;
    bool m_stopAfterUpdate = false;
    bool m_rightDrag = false;
    bool m_cursorHidden = false;
    CString m_title;
};
