#pragma once
// The pointer dial: a needle from the hub at the dial's bottom centre across a half-circle dial.
// The band spans 150 degrees with coloured limit zones and lines at the marks. Angles are
// degrees clockwise from the positive x axis with y down, so the scale lies at negative angles.

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/ValueIndicator.h"

#include "platform/ui/GdiClasses.h"
#include "plot/TraceonExport.h"

class TRACEON_EXPORT CWertAnzeigerZeiger : public CWertAnzeigerBasis {
    DECLARE_DYNAMIC(CWertAnzeigerZeiger)
public:
    static constexpr float kEdgeAngle = 15.0f;
    static constexpr float kStartAngle = kEdgeAngle - 180.0f;
    // The band's inner edge as a part of the dial height.
    static constexpr float kInnerRadius = 0.8f;

    CWertAnzeigerZeiger();
    ~CWertAnzeigerZeiger() override;

    void NamenSetzen(CString const& name) override;
    void WertZeichnen(CDC* dc, float value, bool valid) override;
    void HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) override;
    bool IsInstantDisplay() const override { return true; }
    // Accelerated path: the needle as a fan of seven vertices about the hub.
    void GeraetRessourcenAnlegen(CDirect3DHelper* helper) override;
    void GeraetRessourcenFreigeben(CDirect3DHelper* helper) override;
    void HintergrundVorbereiten(CDirect3DHelper* helper, bool valid) override;
    void WertDarstellen(CDirect3DHelper* helper, float value, bool valid) override;
    D3DTransformedVertex const* NeedleVertices() const { return m_needle; }

    CRect const& ScaleArea() const { return m_dial; }
    CRect const& ValueTextArea() const { return m_valueArea; }
    // Angle of a normalised position: -165 + 150 p.
    static float Angle(float position) { return kStartAngle + (180.0f - 2.0f * kEdgeAngle) * position; }
    // Screen point at an angle and radius about the hub of the dial.
    Gdiplus::PointF Punkt(float angle, float radius) const;
    // The height that makes `text` fill a w x h rectangle in the font `description`; 0 when no
    // font can be made.
    static int FitName(CString const& text, CDC* dc, int w, int h, LOGFONT description, int upper, int lower);

private:
    void DrawScale(Gdiplus::Graphics& g) const;

    CRect m_valueArea;
    CRect m_dial;
    CRect m_nameArea;
    CFont m_nameFont;
    std::unique_ptr<CFont> m_unitFont;
    int m_unitFontHeight = 0;
    D3DTransformedVertex m_needle[7]{};
};
