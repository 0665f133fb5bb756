#pragma once
// The digital display: the value as segment digits, the name as a segment line above it and
// the unit as segment text at the lower right; two small symbols show whether the upper mark
// and the upper limit are reached.

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/ValueIndicator.h"

#include "dialog-toolkit/ui/DigiStatic.h"
#include "plot/TraceonExport.h"

class TRACEON_EXPORT CWertAnzeigerDigital : public CWertAnzeigerBasis {
    DECLARE_DYNAMIC(CWertAnzeigerDigital)
public:
    CWertAnzeigerDigital();
    ~CWertAnzeigerDigital() override;

    void FarbschemaSetzen(int scheme) override;
    void WertFormatSetzen(unsigned width, unsigned decimals, int prefix) override;
    void NamenSetzen(CString const& name) override;
    void NamenLoeschen() override;
    void EinheitSetzen(CString const& unit) override;
    void EinheitLoeschen() override;
    void WertZeichnen(CDC* dc, float value, bool valid) override;
    void HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) override;
    bool IsInstantDisplay() const override { return true; }
    // Accelerated path: the value number in seven-segment glyphs of its own, then the symbols.
    void GeraetRessourcenAnlegen(CDirect3DHelper* helper) override;
    void GeraetRessourcenFreigeben(CDirect3DHelper* helper) override;
    void WertDarstellen(CDirect3DHelper* helper, float value, bool valid) override;

    static constexpr unsigned kMaxCharacters = 40;
    static constexpr unsigned kGlyphVertices = 1215;
    // The segment code of a character (bit 0 segment a ... bit 6 segment g).
    static unsigned SegmentCode(wchar_t c);
    D3DVertex const* GlyphVertices() const { return m_glyphs; }
    unsigned VertexCapacity() const { return m_capacity; }
    D3DVertex const* MarkSymbolVertices() const { return m_markSymbol; }
    D3DVertex const* LimitSymbolVertices() const { return m_limitSymbol; }

    CLedTextAnzeiger const& ValueDisplay() const { return m_valueDisplay; }
    CLedTextAnzeiger const& NameDisplay() const { return m_nameDisplay; }
    CLedTextAnzeiger const& UnitDisplay() const { return m_unitDisplay; }
    CRect const& ValueArea() const { return m_valueArea; }
    CRect const& MarkArea() const { return m_markArea; }
    CRect const& LimitArea() const { return m_limitArea; }

private:
    static void DrawSymbol(Gdiplus::Graphics& g, CRect const& area, bool up, COLORREF colour);
    static void SymbolVertices(CRect const& area, bool up, D3DVertex* vertices);
    // Glyphs of the first characters of the text from vertex 0 on; returns the vertex count and
    // the text width in glyph units.
    unsigned BuildGlyphs(CString const& text, unsigned characters, D3DCOLOR lit, D3DCOLOR unlit, float& width);

    CLedTextAnzeiger m_valueDisplay;
    CLedTextAnzeiger m_nameDisplay;
    CLedTextAnzeiger m_unitDisplay;
    CRect m_valueArea;
    CRect m_markArea;
    CRect m_limitArea;
    D3DVertex m_glyphs[kGlyphVertices]{};
    D3DVertex m_digit[30]{};
    D3DVertex m_separator[12]{};
    unsigned m_capacity = 150;
    bool m_separatorUsed[kMaxCharacters]{};
    D3DVertex m_markSymbol[7]{};
    D3DVertex m_limitSymbol[7]{};
};
