#pragma once
// The base of the six value indicators of an instrument pane: colour scheme and the colours
// derived from it, name and unit texts, display flags, value range, the normalised value and
// thresholds, the formatted value text and the main font. The pane writes flags, range minimum
// and range scale directly and draws through HintergrundZeichnen (static part) and
// WertZeichnen (value part) on a device context. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/ui/GdiPlus.h"

#include <cstdint>
#include <memory>
#include "plot/TraceonExport.h"

class CDC;
class CFont;
class CDirect3DHelper;

class TRACEON_EXPORT CWertAnzeigerBasis : public CObject {
    DECLARE_DYNAMIC(CWertAnzeigerBasis)
public:
    static constexpr int SchemaAnzahl = 7;
    static constexpr int SystemSchema = 6;

    CWertAnzeigerBasis();
    ~CWertAnzeigerBasis() override;
    CWertAnzeigerBasis(CWertAnzeigerBasis const&) = delete;
    CWertAnzeigerBasis& operator=(CWertAnzeigerBasis const&) = delete;

    // A scheme outside 0..6 falls back to scheme 0 (the pane hands stored numbers unchecked).
    virtual void FarbschemaSetzen(int scheme);
    virtual void WertFormatSetzen(unsigned width, unsigned decimals, int prefix);
    virtual void NamenSetzen(CString const& name);
    virtual void NamenLoeschen();
    virtual void EinheitSetzen(CString const& unit);
    virtual void EinheitLoeschen();
    virtual void Zuruecksetzen() {}
    // Accelerated drawing: every indicator draws its static part into the helper's background
    // surface and its value part through GDI on the offscreen surface (no indicator has vertex
    // geometry of its own, so the device resources are empty).
    virtual void GeraetVorbereiten(CDirect3DHelper*) {}
    virtual void GeraetRessourcenAnlegen(CDirect3DHelper*) {}
    virtual void GeraetRessourcenFreigeben(CDirect3DHelper*) {}
    virtual void HintergrundVorbereiten(CDirect3DHelper* helper, bool valid);
    virtual void WertZeichnen(CDC* dc, float value, bool valid) = 0;
    virtual void WertDarstellen(CDirect3DHelper* helper, float value, bool valid);
    virtual void HintergrundZeichnen(CDC* dc, CRect const& area, bool valid);
    virtual bool IsInstantDisplay() const = 0;
    // True when the static part shows something of the value (it is then drawn with every value).
    virtual bool HintergrundFolgtWert() const { return false; }
    // Called once per value the pane receives (not per paint); the trend advances its history.
    virtual void Weiterschieben(float, bool) {}

    void WertSetzen(float value, bool valid);
    // Normalised with the range in force now; a later range change does not renormalise them.
    void GrenzenSetzen(float upperMark, float upperLimit, float lowerMark, float lowerLimit);
    void SchleppzeigerSetzen(bool show, float minimum, float maximum);

    // Written directly by the pane.
    uint32_t Anzeigeflags = 0;
    float BereichMinimum = 0.0f;
    float BereichSkala = 1.0f;

    int Schema() const { return m_scheme; }
    COLORREF Palettenfarbe(int i) const { return m_palette[i]; }
    Gdiplus::ARGB Fuellfarbe(int i) const { return m_fill[i]; }
    Gdiplus::ARGB TransparentSekundaer() const { return m_translucent; }
    Gdiplus::ARGB Geraetefarbe(int i) const { return m_device[i]; }
    Gdiplus::ARGB Hellfarbe() const { return m_light; }
    Gdiplus::ARGB Mittelfarbe12() const { return m_mid12; }
    Gdiplus::ARGB Mittelfarbe52() const { return m_mid52; }
    CString const& Name() const { return m_name; }
    CString const& Einheit() const { return m_unit; }
    CString const& ValueText() const { return m_valueText; }
    CString const& Zahlenformat() const { return m_format; }
    CString const& PraefixText() const { return m_prefixText; }
    float Praefixfaktor() const { return m_prefixFactor; }
    bool Gueltig() const { return m_valid; }
    float Position() const { return m_position; }
    float ObereMarke() const { return m_upperMark; }
    float ObereGrenze() const { return m_upperLimit; }
    float UntereMarke() const { return m_lowerMark; }
    float UntereGrenze() const { return m_lowerLimit; }
    float SchleppMinimum() const { return m_trailMin; }
    float SchleppMaximum() const { return m_trailMax; }
    bool SchleppzeigerZeigen() const { return m_showTrail; }

    // The shared palette table (scheme 6 holds the system colours of the last construction).
    static COLORREF Tabellenfarbe(int scheme, int i);
    static Gdiplus::ARGB Argb(COLORREF colour, unsigned alpha = 255);

protected:
    enum Flag : uint32_t {
        FlagName = 1,
        FlagEinheit = 2,
        FlagZahl = 4,
        FlagObereMarke = 8,
        FlagObereGrenze = 16,
        FlagUntereMarke = 32,
        FlagUntereGrenze = 64
    };
    bool Zeigt(uint32_t flags) const { return (Anzeigeflags & flags) != 0; }
    // Recreates the main font when the wanted pixel height differs; true when it exists.
    bool HauptschriftSichern(int height, wchar_t const* face, int weight, bool italic);
    CFont* Hauptschrift() const { return m_mainFont.get(); }
    int HauptschriftHoehe() const { return m_mainFontHeight; }
    void HauptschriftHoeheSetzen(int height) { m_mainFontHeight = height; }
    // Replaces the number format alone (the bar, column and trend drop the field width).
    void ZahlenformatOhneFeldbreite(unsigned width, unsigned decimals);

    bool m_valid = false;

private:
    int m_scheme = 0;
    COLORREF m_palette[8]{};
    Gdiplus::ARGB m_fill[8]{};
    Gdiplus::ARGB m_translucent = 0;
    Gdiplus::ARGB m_device[8]{};
    Gdiplus::ARGB m_light = 0;
    Gdiplus::ARGB m_mid12 = 0;
    Gdiplus::ARGB m_mid52 = 0;
    CString m_name;
    CString m_unit;
    float m_prefixFactor = 1.0f;
    CString m_valueText = L"---";
    CString m_format = L"%g";
    CString m_prefixText;
    float m_position = 0.0f;
    float m_upperMark = 1.0f;
    float m_upperLimit = 1.0f;
    float m_lowerMark = 0.0f;
    float m_lowerLimit = 0.0f;
    float m_trailMin = 0.0f;
    float m_trailMax = 0.0f;
    bool m_showTrail = false;
    std::unique_ptr<CFont> m_mainFont;
    int m_mainFontHeight = 0;
};

namespace traceon {

// Creates a GDI font of that character height (negative LOGFONT height) into `font` when its
// remembered height differs; true when a font exists afterwards.
TRACEON_EXPORT bool SchriftSichern(std::unique_ptr<CFont>& font, int& rememberedHeight, int height, wchar_t const* face,
                                   int weight, bool italic);

// GDI+ on a device context, anti-aliased.
TRACEON_EXPORT std::unique_ptr<Gdiplus::Graphics> GlatteGrafik(CDC* dc);

// Clamps a normalised position to 0..1.
TRACEON_EXPORT float Begrenzt(float position);

}  // namespace traceon
