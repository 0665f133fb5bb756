#pragma once
// The bar (a horizontal bar growing from the left of its trough) and the column (the same
// turned upright, growing from the bottom): name above, value number and unit below, marks as
// thin lines across the trough, limits as lines with coloured zones.

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/ValueIndicator.h"

#include <algorithm>
#include "plot/TraceonExport.h"

class TRACEON_EXPORT CWertAnzeigerBalken : public CWertAnzeigerBasis {
    DECLARE_DYNAMIC(CWertAnzeigerBalken)
public:
    CWertAnzeigerBalken();
    ~CWertAnzeigerBalken() override;

    void WertFormatSetzen(unsigned width, unsigned decimals, int prefix) override;
    void WertZeichnen(CDC* dc, float value, bool valid) override;
    void HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) override;
    bool IsInstantDisplay() const override { return true; }
    // Accelerated path: a strip of ten vertices for the bar and four line pairs for the thresholds.
    void GeraetRessourcenAnlegen(CDirect3DHelper* helper) override;
    void GeraetRessourcenFreigeben(CDirect3DHelper* helper) override;
    void HintergrundVorbereiten(CDirect3DHelper* helper, bool valid) override;
    void WertDarstellen(CDirect3DHelper* helper, float value, bool valid) override;
    static constexpr unsigned kVertexCount = 18;
    D3DTransformedVertex const* Vertices() const { return m_vertices; }

    CRect const& TextArea() const { return m_textArea; }
    CRect const& Trough() const { return m_trough; }
    unsigned ValueFormat() const { return m_valueFormat; }
    int NameFontHeight() const { return m_nameFontHeight; }
    bool IsVertical() const { return m_vertical; }
    // The filled share of the trough for a position: none (-1) below 0, at most the whole.
    static float Filling(float position) { return position < 0.0f ? -1.0f : std::min(position, 1.0f); }

protected:
    bool m_vertical = false;

private:
    void DrawTrough(Gdiplus::Graphics& g, bool valid, bool lines) const;
    void DrawThreshold(Gdiplus::Graphics& g, float t, Gdiplus::ARGB colour) const;
    bool Alarm() const;
    // Colours of the strip pairs (dark at 0 and 0.7, bar at 0.3 and 0.5, edge at 1.0) and of the
    // threshold lines.
    void StripColours(Gdiplus::ARGB bar, Gdiplus::ARGB dark, Gdiplus::ARGB edge, Gdiplus::ARGB upperLimitLine);
    void Geometry();

    CRect m_textArea;
    CRect m_trough;
    std::unique_ptr<CFont> m_nameFont;
    int m_nameFontHeight = 0;
    unsigned m_valueFormat = 32;
    D3DTransformedVertex m_vertices[kVertexCount]{};
    Gdiplus::ARGB m_barColour = 0;
};

class TRACEON_EXPORT CWertAnzeigerSaeule : public CWertAnzeigerBalken {
    DECLARE_DYNAMIC(CWertAnzeigerSaeule)
public:
    CWertAnzeigerSaeule() { m_vertical = true; }
};
