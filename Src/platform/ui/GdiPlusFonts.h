/*
 * Value types that describe text for drawing: which family, what size and style, and how a string
 * is laid out. Each object keeps its data in plain members, with names in fixed buffers, so a copy
 * shares nothing with its source and Clone is just a heap copy. FontFamily and Font carry a status
 * that IsAvailable and GetLastStatus report without clearing it, so it can be read repeatedly.
 */
#pragma once
// GDI+ font families, fonts and string formats.

#include "platform/ui/GdiPlusTypes.h"

#include "platform/ui/PlatformUiExport.h"

namespace Gdiplus {

class FontCollection;
class Graphics;

class PLATFORMUI_EXPORT FontFamily {
public:
    FontFamily();
    explicit FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr);
    // The caller owns the returned object and has to delete it.
    FontFamily* Clone() const { return new FontFamily(*this); }
    Status GetFamilyName(WCHAR name[LF_FACESIZE], WORD language = 0) const;
    BOOL IsAvailable() const { return m_status == Ok; }
    Status GetLastStatus() const { return m_status; }
    static const FontFamily* GenericSansSerif();
    static const FontFamily* GenericSerif();
    static const FontFamily* GenericMonospace();

private:
    // LF_FACESIZE counts the terminator too, so a longer name cannot be kept whole.
    WCHAR m_name[LF_FACESIZE] = {};
    Status m_status = Ok;
};

class PLATFORMUI_EXPORT Font {
public:
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* fontCollection = nullptr);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    explicit Font(HDC hdc);
    Font(HDC hdc, const LOGFONTW* logfont);
    Font(HDC hdc, HFONT hfont);
    Font* Clone() const { return new Font(*this); }

    // The number is in the unit that GetUnit returns: 12 with UnitPoint is 12 points, not 12
    // pixels.
    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }
    Status GetFamily(FontFamily* family) const;
    // Line spacing in the graphics' units (pixels), or for a resolution in dots per inch.
    REAL GetHeight(const Graphics* graphics) const;
    REAL GetHeight(REAL dpi) const;
    Status GetLogFontW(const Graphics* g, LOGFONTW* logfontW) const;
    BOOL IsAvailable() const { return m_status == Ok; }
    Status GetLastStatus() const { return m_status; }

    // Size in pixels at 96 dpi.
    REAL PixelSize() const;
    // Points into this Font, so the text must be copied if it is needed after the Font is gone.
    const WCHAR* FamilyName() const { return m_family; }

private:
    void FromLogFont(const LOGFONTW& log);
    WCHAR m_family[LF_FACESIZE] = {};
    // Size, style and unit have no default here, so every constructor has to set them, also when
    // it fails.
    REAL m_size;
    INT m_style;
    Unit m_unit;
    Status m_status = Ok;
};

class PLATFORMUI_EXPORT StringFormat {
public:
    // The language is accepted but has no effect.
    explicit StringFormat(INT formatFlags = 0, WORD language = 0) : m_flags(formatFlags) { (void)language; }
    // Delegates to the copy constructor through the pointer, so format must not be null.
    StringFormat(const StringFormat* format) : StringFormat(*format) {}
    StringFormat* Clone() const { return new StringFormat(*this); }
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

    Status SetFormatFlags(INT flags) {
        m_flags = flags;
        return Ok;
    }
    INT GetFormatFlags() const { return m_flags; }
    Status SetAlignment(StringAlignment align) {
        m_align = align;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_align; }
    Status SetLineAlignment(StringAlignment align) {
        m_lineAlign = align;
        return Ok;
    }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }
    Status SetTrimming(StringTrimming trimming) {
        m_trimming = trimming;
        return Ok;
    }
    StringTrimming GetTrimming() const { return m_trimming; }
    Status SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix) {
        m_prefix = hotkeyPrefix;
        return Ok;
    }
    HotkeyPrefix GetHotkeyPrefix() const { return m_prefix; }
    // The setters store their values unchecked, so there is no error to report.
    Status GetLastStatus() const { return Ok; }
    // GenericTypographic lays text out without the padding of the default format.
    bool Typographic() const { return m_typographic; }

private:
    INT m_flags;
    StringAlignment m_align = StringAlignmentNear;
    StringAlignment m_lineAlign = StringAlignmentNear;
    StringTrimming m_trimming = StringTrimmingCharacter;
    HotkeyPrefix m_prefix = HotkeyPrefixNone;
    bool m_typographic = false;
};

}  // namespace Gdiplus
