#pragma once
// The magic eye: a disc on which four wedges open with the value and close to a full disc at
// the top of the range; past the range four further wedges appear on the axes. Name and value
// text on the left, triangles there show the upper mark and limit.

#include "plot/ui/ValueIndicator.h"
#include "plot/TraceonExport.h"

class TRACEON_EXPORT CWertAnzeigerAuge : public CWertAnzeigerBasis {
    DECLARE_DYNAMIC(CWertAnzeigerAuge)
public:
    CWertAnzeigerAuge();
    ~CWertAnzeigerAuge() override;

    void WertZeichnen(CDC* dc, float value, bool valid) override;
    void HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) override;
    bool IsInstantDisplay() const override { return true; }
    // The threshold triangles of the static part light with the value.
    bool BackgroundFollowsValue() const override { return true; }

    CRect const& TextArea() const { return m_textArea; }
    CRect const& EyeArea() const { return m_eyeArea; }
    // The square the eye is drawn in, for an eye area.
    static CRect Square(CRect const& area);
    // Sweep of each of the four wedges and of the four extra wedges, in degrees.
    static float Opening(float position);
    static float ExtraOpening(float position);

private:
    void DrawTriangles(Gdiplus::Graphics& g) const;
    void DrawEye(Gdiplus::Graphics& g) const;

    CRect m_textArea;
    CRect m_eyeArea;
};
