#pragma once
// The digital display: the value as segment digits, the name as a segment line above it and
// the unit as segment text at the lower right; two small symbols show whether the upper mark
// and the upper limit are reached.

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

    CLedTextAnzeiger const& ValueDisplay() const { return m_valueDisplay; }
    CLedTextAnzeiger const& NameDisplay() const { return m_nameDisplay; }
    CLedTextAnzeiger const& UnitDisplay() const { return m_unitDisplay; }
    CRect const& ValueArea() const { return m_valueArea; }
    CRect const& MarkArea() const { return m_markArea; }
    CRect const& LimitArea() const { return m_limitArea; }

private:
    static void DrawSymbol(Gdiplus::Graphics& g, CRect const& area, bool up, COLORREF colour);

    CLedTextAnzeiger m_valueDisplay;
    CLedTextAnzeiger m_nameDisplay;
    CLedTextAnzeiger m_unitDisplay;
    CRect m_valueArea;
    CRect m_markArea;
    CRect m_limitArea;
};
