#pragma once
// The trend: the recent course of the value as a line over a square grid, newest value at the
// right edge, optionally with lines through the trailing minima and maxima. The history keeps
// raw values and normalises them with the range in force when it is drawn.

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/ValueIndicator.h"

#include <vector>
#include "plot/TraceonExport.h"

class TRACEON_EXPORT CWertAnzeigerVerlauf : public CWertAnzeigerBasis {
    DECLARE_DYNAMIC(CWertAnzeigerVerlauf)
public:
    static constexpr unsigned Laenge = 100;

    CWertAnzeigerVerlauf();
    ~CWertAnzeigerVerlauf() override;

    void WertFormatSetzen(unsigned width, unsigned decimals, int prefix) override;
    void Zuruecksetzen() override;
    void WertZeichnen(CDC* dc, float value, bool valid) override;
    void HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) override;
    bool IsInstantDisplay() const override { return false; }
    // Accelerated path: N points of the value line, then N pairs of the trailing band.
    void GeraetRessourcenAnlegen(CDirect3DHelper* helper) override;
    void GeraetRessourcenFreigeben(CDirect3DHelper* helper) override;
    void HintergrundVorbereiten(CDirect3DHelper* helper, bool valid) override;
    void WertDarstellen(CDirect3DHelper* helper, float value, bool valid) override;
    std::vector<D3DTransformedVertex> const& Vertices() const { return m_vertices; }

    // One history step: every history moves one entry towards the old end and entry 0 takes
    // the value, its flag and the current trailing values. The pane calls it once per value;
    // drawing does not advance the history.
    void Advance(float value, bool valid) override;
    CRect const& TrendArea() const { return m_trendArea; }
    CRect const& ValueTextArea() const { return m_valueArea; }
    // Grid spacing for a trend area width: a tenth, halved while above 30 pixels.
    static int GridSpacing(int width);
    // Number of newest entries that a line would join (0 when the newest is invalid).
    unsigned ValidValueCount() const;

private:
    float Y(float normalised) const;

    CRect m_valueArea;
    CRect m_trendArea;
    std::unique_ptr<CFont> m_valueFont;
    int m_valueFontHeight = 1;
    std::vector<float> m_values;
    std::vector<unsigned char> m_valid;
    std::vector<float> m_trailMin;
    std::vector<float> m_trailMax;
    std::vector<unsigned char> m_trailValid;
    std::vector<D3DTransformedVertex> m_vertices;
};
