#pragma once
// Displays built from segment characters: CDigiStatic, a static control that shows its text as
// LED digits (GDI, double-buffered; six colour schemes, curved or straight segments, optional
// fourteen-segment digits, a transparent mode), and CLedTextAnzeiger, a window-less LED text
// that paints through GDI+ into any rectangle with alignment and extra spacing.

#include "dialog-toolkit/ui/DigiChar.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/ui/Controls.h"

#include <vector>
#include "dialog-toolkit/FacettaExport.h"

class FACETTA_EXPORT CDigiStatic : public CStatic {
    DECLARE_DYNAMIC(CDigiStatic)
public:
    // Of fixed type: a caller's number outside the list falls back to green, not to undefined.
    enum ColorScheme : int {
        Green = 0,
        Yellow = 1,
        Amber = 2,
        Red = 3,
        Blue = 4,
        Grey = 5
    };

    static constexpr unsigned long kCurved = 1;
    static constexpr unsigned long k14Segment = 2;
    static constexpr unsigned long kProportional = 4;
    static constexpr unsigned long kHideOff = 8;
    static constexpr unsigned long kSoft = 16;
    static constexpr unsigned long kKeepButtonArea = 32;

    CDigiStatic();
    ~CDigiStatic() override;

    void SetText(const wchar_t* text);
    void Format(const wchar_t* format, ...);
    void Format(unsigned formatId, ...);
    void SetColorScheme(ColorScheme scheme);
    void SetColor(unsigned long off, unsigned long on);
    unsigned long SetBkColor(unsigned long background);
    unsigned long GetOffColor() const { return m_offColor; }
    unsigned long GetOnColor() const { return m_onColor; }
    unsigned long GetBkColor() const { return m_bkColor; }
    void SetDrawImmediately(bool immediately) { m_drawImmediately = immediately; }
    void SetTransparent(bool transparent);
    void SetButtonRect(CRect* rect);
    // 0 (nothing changed) when the two masks share a bit.
    int ModifyDigiStyle(unsigned long remove, unsigned long add);
    unsigned long GetDigiStyle() const { return m_style; }
    const CString& Text() const { return m_text; }
    const std::vector<DigiStatic::CDigiChar>& Characters() const { return m_chars; }
    // Repaint requests so far (for callers that count them).
    int RepaintRequests() const { return m_repaints; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    DECLARE_MESSAGE_MAP()

private:
    void BuildString();
    void DoInvalidate();

    std::vector<DigiStatic::CDigiChar> m_chars;
    CString m_text;
    bool m_modified = true;
    unsigned long m_offColor;
    unsigned long m_onColor;
    unsigned long m_bkColor;
    unsigned long m_style = kProportional | kSoft;
    bool m_drawImmediately = false;
    bool m_transparent = false;
    CRect m_buttonRect;
    int m_repaints = 0;
};

namespace Gdiplus {
class Graphics;
}

class FACETTA_EXPORT CLedTextAnzeiger {
public:
    static constexpr unsigned kLeft = 64;
    static constexpr unsigned kRight = 128;

    CLedTextAnzeiger();
    ~CLedTextAnzeiger();
    CLedTextAnzeiger(const CLedTextAnzeiger& other);
    CLedTextAnzeiger& operator=(const CLedTextAnzeiger& other);

    void SetText(const CString& text) { BuildString(text); }
    void SetColors(unsigned long on, unsigned long off, unsigned long background);
    void SetExtraSpacing(unsigned spacing) { m_spacing = spacing; }
    // 0 centred, 64 left, 128 right; other values change nothing.
    void SetTextAlign(unsigned align);
    void Always14Sement(bool always);
    void ShowOffSegments(bool show);
    unsigned TextWidht() const { return m_textWidth; }
    unsigned Style() const { return m_style; }
    const CString& Text() const { return m_text; }
    unsigned long BackgroundColor() const { return m_bkColor; }
    unsigned long OnColor() const { return m_onColor; }
    unsigned long OffColor() const { return m_offColor; }
    int CharacterCount() const { return m_count; }
    const DigiStatic::CDigiChar& Character(int i) const { return *m_chars[static_cast<size_t>(i)]; }
    // The scale and the text's upper left corner that DrawTextW uses for a rectangle.
    void Einpassen(const CRect& rect, double& scale, double& x0, double& y0) const;
    void DrawTextW(Gdiplus::Graphics& graphics, CRect& rect);

private:
    void BuildString(const CString& text);
    void DeleteCharacters();

    unsigned m_style = 4;
    unsigned long m_offColor;
    unsigned long m_onColor;
    unsigned long m_bkColor;
    unsigned m_spacing = 0;
    CString m_text;
    std::vector<DigiStatic::CDigiChar*> m_chars = std::vector<DigiStatic::CDigiChar*>(20, nullptr);
    int m_count = 0;
    unsigned m_textWidth = 0;
};
