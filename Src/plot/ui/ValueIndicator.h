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
    static constexpr int kSchemeCount = 7;
    static constexpr int SystemSchema = 6;
    // The background pictures of the accelerated path: dark blue, and dark teal for scheme 2.
    static constexpr unsigned kBackgroundBitmap = 187;
    static constexpr unsigned kTealBackgroundBitmap = 188;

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
    // Accelerated drawing: the static part goes into the helper's background surface; the base
    // draws the value part through GDI on the offscreen surface, indicators with geometry of
    // their own keep it in vertex buffer 0 between creating and releasing their resources.
    virtual void GeraetVorbereiten(CDirect3DHelper*) {}
    virtual void GeraetRessourcenAnlegen(CDirect3DHelper*) {}
    virtual void GeraetRessourcenFreigeben(CDirect3DHelper*) {}
    virtual void HintergrundVorbereiten(CDirect3DHelper* helper, bool valid);
    virtual void WertZeichnen(CDC* dc, float value, bool valid) = 0;
    virtual void WertDarstellen(CDirect3DHelper* helper, float value, bool valid);
    virtual void HintergrundZeichnen(CDC* dc, CRect const& area, bool valid);
    virtual bool IsInstantDisplay() const = 0;
    // True when the static part shows something of the value (it is then drawn with every value).
    virtual bool BackgroundFollowsValue() const { return false; }
    // Called once per value the pane receives (not per paint); the trend advances its history.
    virtual void Advance(float, bool) {}

    void WertSetzen(float value, bool valid);
    // Normalised with the range in force now; a later range change does not renormalise them.
    void GrenzenSetzen(float upperMark, float upperLimit, float lowerMark, float lowerLimit);
    void SchleppzeigerSetzen(bool show, float minimum, float maximum);

    // Written directly by the pane.
    uint32_t DisplayFlags = 0;
    float RangeMinimum = 0.0f;
    float RangeScaling = 1.0f;

    int Schema() const { return m_scheme; }
    COLORREF PaletteColourOf(int i) const { return m_palette[i]; }
    Gdiplus::ARGB FillColour(int i) const { return m_fill[i]; }
    Gdiplus::ARGB TranslucentSecondary() const { return m_translucent; }
    Gdiplus::ARGB DeviceColour(int i) const { return m_device[i]; }
    Gdiplus::ARGB LightColour() const { return m_light; }
    Gdiplus::ARGB MidColour12() const { return m_mid12; }
    Gdiplus::ARGB MidColour52() const { return m_mid52; }
    CString const& Name() const { return m_name; }
    CString const& Einheit() const { return m_unit; }
    CString const& ValueText() const { return m_valueText; }
    CString const& NumberFormat() const { return m_format; }
    CString const& PrefixText() const { return m_prefixText; }
    float PrefixFactor() const { return m_prefixFactor; }
    bool Gueltig() const { return m_valid; }
    float Position() const { return m_position; }
    float UpperMark() const { return m_upperMark; }
    float UpperLimit() const { return m_upperLimit; }
    float LowerMark() const { return m_lowerMark; }
    float LowerLimit() const { return m_lowerLimit; }
    float TrailMinimum() const { return m_trailMin; }
    float TrailMaximum() const { return m_trailMax; }
    bool IsTrailShown() const { return m_showTrail; }

    // The shared palette table (scheme 6 holds the system colours of the last construction).
    static COLORREF TableColour(int scheme, int i);
    static Gdiplus::ARGB Argb(COLORREF colour, unsigned alpha = 255);

protected:
    enum Flag : uint32_t {
        FlagName = 1,
        FlagUnit = 2,
        FlagNumber = 4,
        FlagUpperMark = 8,
        FlagUpperLimit = 16,
        FlagLowerMark = 32,
        FlagLowerLimit = 64
    };
    bool IsShowing(uint32_t flags) const { return (DisplayFlags & flags) != 0; }
    // Recreates the main font when the wanted pixel height differs; true when it exists.
    bool KeepMainFont(int height, wchar_t const* face, int weight, bool italic);
    CFont* MainFont() const { return m_mainFont.get(); }
    int GetMainFontHeight() const { return m_mainFontHeight; }
    void SetMainFontHeight(int height) { m_mainFontHeight = height; }
    // Makes the helper's font anew (weight 400, upright) with the digits and the point preloaded.
    static void UseDeviceFont(CDirect3DHelper& helper, wchar_t const* face, int height);
    // Stretches a picture of the library over the helper's background surface.
    static void LoadBackgroundPicture(CDirect3DHelper& helper, UINT id);
    // Replaces the number format alone (the bar, column and trend drop the field width).
    void NumberFormatWithoutWidth(unsigned width, unsigned decimals);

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
TRACEON_EXPORT bool KeepFont(std::unique_ptr<CFont>& font, int& rememberedHeight, int height, wchar_t const* face,
                             int weight, bool italic);

// GDI+ on a device context, anti-aliased.
TRACEON_EXPORT std::unique_ptr<Gdiplus::Graphics> SmoothGraphics(CDC* dc);

// Clamps a normalised position to 0..1.
TRACEON_EXPORT float Clamped(float position);

}  // namespace traceon
