// GDI+ font families, fonts and string formats.

#include "platform/ui/GdiPlusFonts.h"
#include "platform/ui/internal/GdiPlusData.h"

#include <QFontMetricsF>

#include <cstring>

namespace Gdiplus {

namespace {

void CopyName(WCHAR* to, const WCHAR* from) {
    std::wmemset(to, 0, LF_FACESIZE);
    if (from)
        std::wcsncpy(to, from, LF_FACESIZE - 1);
}

}  // namespace

FontFamily::FontFamily() {}

FontFamily::FontFamily(const WCHAR* name, const FontCollection*) {
    CopyName(m_name, name);
    if (!name || !*name)
        m_status = FontFamilyNotFound;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], WORD) const {
    if (!name)
        return InvalidParameter;
    CopyName(name, m_name);
    return Ok;
}

const FontFamily* FontFamily::GenericSansSerif() {
    static const FontFamily family(L"Microsoft Sans Serif");
    return &family;
}

const FontFamily* FontFamily::GenericSerif() {
    static const FontFamily family(L"Times New Roman");
    return &family;
}

const FontFamily* FontFamily::GenericMonospace() {
    static const FontFamily family(L"Courier New");
    return &family;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const FontCollection*)
    : m_size(emSize), m_style(style), m_unit(unit) {
    CopyName(m_family, familyName);
    if (!familyName || !*familyName)
        m_status = FontFamilyNotFound;
    if (emSize <= 0)
        m_status = InvalidParameter;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit) : m_size(emSize), m_style(style), m_unit(unit) {
    if (!family || family->GetFamilyName(m_family) != Ok)
        m_status = InvalidParameter;
}

void Font::FromLogFont(const LOGFONTW& log) {
    CopyName(m_family, log.lfFaceName);
    m_size = static_cast<REAL>(platform::ui::MakeFont(log).pixelSize());
    m_unit = UnitPixel;
    m_style = (log.lfWeight >= FW_BOLD ? FontStyleBold : 0) | (log.lfItalic ? FontStyleItalic : 0) |
              (log.lfUnderline ? FontStyleUnderline : 0) | (log.lfStrikeOut ? FontStyleStrikeout : 0);
}

Font::Font(HDC hdc) : m_size(0), m_style(0), m_unit(UnitPixel) {
    auto dc = platform::ui::LookupDc(hdc);
    if (!dc) {
        m_status = InvalidParameter;
        return;
    }
    FromLogFont(dc->state.font ? dc->state.font->log : platform::ui::DefaultGuiLogFont());
}

Font::Font(HDC, const LOGFONTW* logfont) : m_size(0), m_style(0), m_unit(UnitPixel) {
    if (!logfont) {
        m_status = InvalidParameter;
        return;
    }
    FromLogFont(*logfont);
}

Font::Font(HDC, HFONT hfont) : m_size(0), m_style(0), m_unit(UnitPixel) {
    auto font = platform::ui::LookupAs<platform::ui::GdiFont>(hfont, OBJ_FONT);
    if (!font) {
        m_status = InvalidParameter;
        return;
    }
    FromLogFont(font->log);
}

Status Font::GetFamily(FontFamily* family) const {
    if (!family)
        return InvalidParameter;
    *family = FontFamily(m_family);
    return Ok;
}

REAL Font::PixelSize() const {
    switch (m_unit) {
    case UnitPoint: return m_size * 96.0f / 72.0f;
    case UnitInch: return m_size * 96.0f;
    case UnitDocument: return m_size * 96.0f / 300.0f;
    case UnitMillimeter: return m_size * 96.0f / 25.4f;
    default: return m_size;
    }
}

REAL Font::GetHeight(REAL dpi) const {
    QFont q = ToQFont(*this);
    return static_cast<REAL>(QFontMetricsF(q).lineSpacing() * dpi / 96.0);
}

REAL Font::GetHeight(const Graphics* graphics) const { return GetHeight(graphics ? graphics->GetDpiY() : 96.0f); }

Status Font::GetLogFontW(const Graphics*, LOGFONTW* logfontW) const {
    if (!logfontW)
        return InvalidParameter;
    *logfontW = LOGFONTW{};
    logfontW->lfHeight = -static_cast<LONG>(std::lround(PixelSize()));
    logfontW->lfWeight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    logfontW->lfItalic = (m_style & FontStyleItalic) ? 1 : 0;
    logfontW->lfUnderline = (m_style & FontStyleUnderline) ? 1 : 0;
    logfontW->lfStrikeOut = (m_style & FontStyleStrikeout) ? 1 : 0;
    logfontW->lfCharSet = DEFAULT_CHARSET;
    CopyName(logfontW->lfFaceName, m_family);
    return Ok;
}

const StringFormat* StringFormat::GenericDefault() {
    static const StringFormat format;
    return &format;
}

const StringFormat* StringFormat::GenericTypographic() {
    static const StringFormat format = [] {
        StringFormat f(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
        f.m_trimming = StringTrimmingNone;
        f.m_typographic = true;
        return f;
    }();
    return &format;
}

}  // namespace Gdiplus
