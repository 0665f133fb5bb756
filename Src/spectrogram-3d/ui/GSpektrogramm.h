#pragma once
// CGSpektrogramm, the spectrogram as a graphic module: a spectrogram window laid over the map
// part of its rectangle, a colour bar with its two end values, two small section areas and the
// scale grid around it, order and frequency lines over the map, and the value under the mouse
// in the value text box. The "Ordnungslinien" page keeps its lines. Main thread only.

#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "spectrogram-3d/ui/SimpleCurveArea.h"
#include "spectrogram-3d/ui/SpectrogramWnd.h"
#include "spectrogram-3d/ui/SpektroLinienPP.h"

#include <memory>
#include <vector>

class CDibArea;

class TRIVOLT_EXPORT CGSpektrogramm : public CGArrayVisualizer, public CSpectrogramWndUser {
    DECLARE_DYNCREATE(CGSpektrogramm)
public:
    static constexpr UINT kWindowId = 42;
    // The record a user answers "SpektrogrammDatenpunktInfo" with: the text is appended to.
    struct DatenpunktInfo {
        float a = 0.0F;
        float b = 0.0F;
        unsigned row = 0;
        CString* answer = nullptr;
    };

    CGSpektrogramm();
    ~CGSpektrogramm() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CString ModuleName() const override { return L"CGSpektrogramm"; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void Invalidate(int erase) override;
    void DrawMe(CDC* dc) override;
    void InitialUpdate() override;
    bool IsInside(float x, float y) const override;
    CRect BoundingRect(bool withGrid) const override;
    int OnMouseWheel(UINT flags, short delta, CPoint point) override;
    bool OnArrowKey(UINT key, UINT flags) override;
    void PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits) override;
    using CGArrayVisualizer::NeueSchnitte;
    void NeueSchnitte() override;
    using CGArrayVisualizer::Ausschnitt;
    void Ausschnitt(int mode) override;
    void EnterCurves(unsigned row, CSigCurveExt* curve, CSigCurveExt* limit) override;

    // ---- From the window ----
    void NeueOrientierung(unsigned) override;
    void NeuerBereich(unsigned) override;
    void NeuerSchnitt(float a, float b, int third, unsigned set) override;
    void NeuerDatenpunkt(float a, float b, float value, unsigned row) override;
    void EigenschaftenAufruf() override;
    void ContextAufruf(unsigned flags, CPoint screen) override;
    void MoveAufruf(unsigned flags, CPoint screen) override;
    int Mausbewegung(unsigned flags, int x, int y) override;

    // ---- For the pages: set 0 reads the module's values, else takes them ----
    void SkalaAnAus(int& shown, int set);
    void SchnitteAnAus(int& xShown, int& zShown, int set);
    void Abstaende(float& xDistance, float& zDistance, float& barDistance, int set);
    void TickMarks(float& length, float& thickness, int set);
    int DotSpacing() const { return m_dotSpacing; }
    void SetDotSpacing(int spacing);
    void VerlaufsFarbenFuellen(int start, int direction, int divisor);
    void HilfslinieEinzeichnen(CDC* dc, float value, unsigned long colour, bool order);
    void Informieren(int mode);

    // The X coordinate of a line at a row's speed p: an order line by the order, a fixed line
    // by its frequency, on a frequency axis (yUnitNotHz false) or an order axis.
    static float LineCoordinate(float value, bool order, float p, bool yUnitNotHz, float firstXMax);
    // A colour-bar end rounded as it is shown: above 20 to a whole number, above 2 to one
    // decimal, else two decimals; halves away from zero.
    static float RoundForDisplay(float value);
    // The text of a colour-bar end: "%g %s" for prefix index 2, else "%g %c%s" of the value
    // multiplied by the factor.
    static CString LabelText(float value, int prefixIndex, wchar_t prefix, float factor, CString const& unit);

    CSpectrogramWnd* Window() const { return m_window.get(); }
    CGSpektroLinienPP& LinesPage() { return *m_linesPage; }
    CDibArea* ColourBar() const { return m_colourBar.get(); }
    CSimpleCurveArea& HorizontalSection() { return m_horizontalSection; }
    CSimpleCurveArea& VerticalSection() { return m_verticalSection; }
    bool YUnitNotHz() const { return m_yUnitNotHz; }
    CRect MapRect() const { return m_mapRect; }
    CRect ColourBarRect() const { return m_barRect; }
    CRect LabelledBarRect() const { return m_labelledBarRect; }
    CRect HorizontalSectionRect() const { return m_horizontalRect; }
    CRect VerticalSectionRect() const { return m_verticalRect; }
    CString const& ReadoutText() const { return m_readout; }

    void CreateSpecWnd();
    void SkalaBeschriften(CDC* dc);
    void LayoutBerechnen(CRect r);

private:
    // The spectra's positions, read once for all the lines of a drawing.
    std::vector<float> LinePositions() const;
    // One line as a polyline through its rows' points.
    void DrawLine(CDC* dc, float value, unsigned long colour, bool order, std::vector<float> const& positions);
    void AxisLook();

    std::unique_ptr<CSpectrogramWnd> m_window;
    std::unique_ptr<CGSpektroLinienPP> m_linesPage;
    std::unique_ptr<CDibArea> m_colourBar;
    CSimpleCurveArea m_horizontalSection;
    CSimpleCurveArea m_verticalSection;
    int m_scaleShown = 1;
    int m_horizontalShown = 0;
    int m_verticalShown = 0;
    int m_dotSpacing = 1;
    bool m_yUnitNotHz = false;
    CRect m_mapRect, m_barRect, m_labelledBarRect, m_horizontalRect, m_verticalRect;
    float m_horizontalDistance = 0.3F;
    float m_verticalDistance = -0.3F;
    float m_barDistance = 0.3F;
    float m_tickLength = 0.1F;
    float m_tickThickness = 0.04F;
    bool m_inSectionUpdate = false;
    CString m_readout;
};
