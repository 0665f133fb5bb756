/*
 * Shows text as segment characters in two ways: a static control that paints itself through GDI,
 * and a windowless object that draws into a GDI+ surface. Changes to the control's text, colours
 * or digit style are recorded and passed to DoInvalidate; OnPaint rebuilds the characters if
 * m_modified is set and scales them to the client area. The windowless class builds its characters
 * in BuildString with the style and spacing of that moment, so those are set before the text.
 * Colours are read while drawing and need no rebuild.
 */
#include "dialog-toolkit/ui/DigiStatic.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/WindowRegion.h"

#include <algorithm>
#include <cstdarg>
#include <memory>

namespace {

struct Scheme {
    COLORREF on;
    COLORREF off;
    COLORREF background;
};

const Scheme kSchemes[6] = {
    {RGB(0x00, 0xFF, 0x00), RGB(0x00, 0x50, 0x00), RGB(0x00, 0x1E, 0x50)},
    {RGB(0xFF, 0xFF, 0x00), RGB(0x5A, 0x40, 0x14), RGB(0x00, 0x1E, 0x50)},
    {RGB(0xFF, 0xB4, 0x00), RGB(0x5A, 0x40, 0x14), RGB(0x00, 0x1E, 0x50)},
    {RGB(0xFF, 0x00, 0x00), RGB(0x50, 0x00, 0x00), RGB(0x00, 0x32, 0x0A)},
    {RGB(0x00, 0xFF, 0xFF), RGB(0x00, 0x28, 0x80), RGB(0x00, 0x1E, 0x50)},
    {RGB(0x40, 0x40, 0x40), RGB(0xBE, 0xC6, 0xBE), RGB(0xCD, 0xD7, 0xCD)},
};

constexpr COLORREF kInitialOff = RGB(0x00, 0x50, 0x00);
constexpr COLORREF kInitialOn = RGB(0x00, 0xFF, 0x00);
constexpr COLORREF kInitialBackground = RGB(0x00, 0x1E, 0x50);

// 75 % segment colour and 25 % background, per channel, truncated.
COLORREF Soft(COLORREF segment, COLORREF background) {
    // Segment 255 over background 30 gives 191.25 + 7.5 = 198.75, stored as 198.
    auto mix = [](int s, int b) { return static_cast<BYTE>(0.75 * s + 0.25 * b); };
    return RGB(mix(GetRValue(segment), GetRValue(background)), mix(GetGValue(segment), GetGValue(background)),
               mix(GetBValue(segment), GetBValue(background)));
}

}  // namespace

// ---- CDigiStatic ----

IMPLEMENT_DYNAMIC(CDigiStatic, CStatic)

BEGIN_MESSAGE_MAP(CDigiStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDigiStatic::CDigiStatic() : m_offColor(kInitialOff), m_onColor(kInitialOn), m_bkColor(kInitialBackground) {}

CDigiStatic::~CDigiStatic() = default;

void CDigiStatic::SetText(const wchar_t* text) {
    const CString next(text ? text : L"");
    if (next == m_text)
        return;
    m_text = next;
    m_modified = true;
    DoInvalidate();
}

void CDigiStatic::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format ? format : L"", args);
    va_end(args);
    SetText(text);
}

void CDigiStatic::Format(unsigned formatId, ...) {
    CString format;
    // An id that cannot be loaded leaves an empty format, which clears the display.
    if (!format.LoadString(formatId))
        format.Empty();
    va_list args;
    va_start(args, formatId);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    SetText(text);
}

void CDigiStatic::SetColorScheme(ColorScheme scheme) {
    // A value outside 0 to 5 falls back to the first scheme.
    const Scheme& chosen = kSchemes[scheme >= 0 && scheme <= 5 ? scheme : 0];
    m_onColor = chosen.on;
    m_bkColor = chosen.background;
    // Unlit segments lie halfway between the scheme's off colour and its background. Scheme 0 gets
    // green (80 + 30) / 2 = 55 and blue (0 + 80) / 2 = 40.
    m_offColor = RGB((GetRValue(chosen.off) + GetRValue(chosen.background)) / 2,
                     (GetGValue(chosen.off) + GetGValue(chosen.background)) / 2,
                     (GetBValue(chosen.off) + GetBValue(chosen.background)) / 2);
    DoInvalidate();
}

// The off colour comes first here, the reverse of CLedTextAnzeiger::SetColors.
void CDigiStatic::SetColor(unsigned long off, unsigned long on) {
    if (off == m_offColor && on == m_onColor)
        return;
    m_offColor = off;
    m_onColor = on;
    DoInvalidate();
}

unsigned long CDigiStatic::SetBkColor(unsigned long background) {
    const unsigned long previous = m_bkColor;
    m_bkColor = background;
    if (background != previous)
        DoInvalidate();
    return previous;
}

void CDigiStatic::SetTransparent(bool transparent) {
    m_transparent = transparent;
    if (m_hWnd)
        ModifyStyleEx(transparent ? 0 : WS_EX_TRANSPARENT, transparent ? WS_EX_TRANSPARENT : 0);
}

void CDigiStatic::SetButtonRect(CRect* rect) {
    if (rect) {
        // The position is dropped because OnPaint puts the area in the lower left corner of the
        // client.
        m_buttonRect = CRect(0, 0, rect->Width(), rect->Height());
        m_style |= kKeepButtonArea;
    } else {
        m_style &= ~kKeepButtonArea;
    }
    m_modified = true;
    DoInvalidate();
}

int CDigiStatic::ModifyDigiStyle(unsigned long remove, unsigned long add) {
    ASSERT(!(remove & add));
    if (remove & add)
        return 0;
    m_style = (m_style | add) & ~remove;
    // A character's kind and curvature are fixed when it is made, so a new style needs new
    // characters.
    m_modified = true;
    DoInvalidate();
    return 1;
}

void CDigiStatic::BuildString() {
    if (!m_modified)
        return;
    m_chars.clear();
    CString text = m_text;
    // A lone "?" stands for the window's own text, which is read at a rebuild and not again until
    // m_modified is set.
    if (text == L"?" && m_hWnd)
        GetWindowText(text);
    for (int i = 0; i < text.GetLength(); ++i) {
        std::unique_ptr<DigiStatic::CDigiChar> made(DigiStatic::MakeDigiChar(text[i], m_style));
        // The derived kinds add no fields, so a plain CDigiChar copy keeps the width, outlines and
        // mask that drawing needs.
        m_chars.push_back(*made);
    }
    m_modified = false;
}

void CDigiStatic::DoInvalidate() {
    ++m_repaints;
    if (!m_hWnd)
        return;
    // OnPaint cuts the window to the segments it drew. That region has to go first, or the next
    // painting would be clipped to the old characters.
    if (m_transparent)
        ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    if (m_drawImmediately)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    else
        Invalidate(FALSE);
}

void CDigiStatic::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    paint.SetBkColor(m_bkColor);
    // Clipped out of the paint DC before the buffer is set up, so the button's pixels survive. A
    // 20 by 10 button in a 200 by 50 client protects x 0 to 20 and y 40 to 50.
    if (m_style & kKeepButtonArea)
        paint.ExcludeClipRect(client.left, client.bottom - m_buttonRect.Height(), client.left + m_buttonRect.Width(),
                              client.bottom);
    CMemDC memory(paint, this);
    CDC& dc = memory.GetDC();
    dc.FillSolidRect(&client, m_bkColor);

    BuildString();
    int width = 0;
    for (const auto& c : m_chars)
        width += c.GetWidth();
    CRgn region;
    // An empty text has width 0 and would divide by zero. "12.5" is 3 * 49 + 18 = 165 units wide;
    // in a 330 by 83 client sx is 2 and sy is 1. With kProportional both become 1 and x starts at
    // (330 - 165) / 2 = 82.5.
    if (width > 0) {
        double sx = static_cast<double>(client.Width()) / width;
        double sy = static_cast<double>(client.Height()) / DigiStatic::kCellHeight;
        double x = 0.0;
        double top = 0.0;
        if (m_style & kProportional) {
            sx = sy = std::min(sx, sy);
            x = (client.Width() - width * sx) / 2.0;
            top = (client.Height() - DigiStatic::kCellHeight * sy) / 2.0;
        }
        const bool soft = (m_style & kSoft) != 0;
        CPen offPen(PS_SOLID, 1, soft ? Soft(m_offColor, m_bkColor) : m_offColor);
        CPen onPen(PS_SOLID, 1, soft ? Soft(m_onColor, m_bkColor) : m_onColor);
        CBrush offBrush(m_offColor);
        CBrush onBrush(m_onColor);
        // Draw leaves its own choice selected, so the originals are kept and put back before these
        // pens and brushes are destroyed at the end of the block.
        CPen* oldPen = dc.SelectObject(&offPen);
        CBrush* oldBrush = dc.SelectObject(&offBrush);
        for (const auto& c : m_chars) {
            const double rect[4] = {x, top, x + c.GetWidth() * sx, top + DigiStatic::kCellHeight * sy};
            c.Draw(&dc, rect, &offPen, &onPen, &offBrush, &onBrush, m_transparent ? &region : nullptr);
            x += c.GetWidth() * sx;
        }
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    if (m_transparent) {
        // With nothing drawn, an empty region hides the window, where a null one would show it
        // whole. SetWindowRgn takes ownership, hence Detach; FALSE avoids a redraw from within
        // this paint.
        if (!region.m_hObject)
            region.CreateRectRgn(0, 0, 0, 0);
        ::SetWindowRgn(m_hWnd, static_cast<HRGN>(region.Detach()), FALSE);
    }
}

// ---- CLedTextAnzeiger ----

CLedTextAnzeiger::CLedTextAnzeiger() : m_offColor(kInitialOff), m_onColor(kInitialOn), m_bkColor(kInitialBackground) {}

CLedTextAnzeiger::~CLedTextAnzeiger() { DeleteCharacters(); }

CLedTextAnzeiger::CLedTextAnzeiger(const CLedTextAnzeiger& other)
    : m_style(other.m_style), m_offColor(other.m_offColor), m_onColor(other.m_onColor), m_bkColor(other.m_bkColor),
      m_spacing(other.m_spacing) {
    // Characters are owned through raw pointers, so a copy builds its own, after style and spacing
    // are in place.
    BuildString(other.m_text);
}

CLedTextAnzeiger& CLedTextAnzeiger::operator=(const CLedTextAnzeiger& other) {
    if (this == &other)
        return *this;
    m_style = other.m_style;
    m_offColor = other.m_offColor;
    m_onColor = other.m_onColor;
    m_bkColor = other.m_bkColor;
    m_spacing = other.m_spacing;
    DeleteCharacters();
    // Otherwise an equal text would make BuildString return early and leave no characters.
    m_text.Empty();
    BuildString(other.m_text);
    return *this;
}

void CLedTextAnzeiger::SetColors(unsigned long on, unsigned long off, unsigned long background) {
    m_onColor = on;
    m_offColor = off;
    m_bkColor = background;
}

void CLedTextAnzeiger::SetTextAlign(unsigned align) {
    // Neither bit set means centred in Einpassen. Values other than 0, kLeft and kRight change
    // nothing.
    if (align == 0)
        m_style &= ~(kLeft | kRight);
    else if (align == kLeft)
        m_style = (m_style & ~kRight) | kLeft;
    else if (align == kRight)
        m_style = (m_style & ~kLeft) | kRight;
}

void CLedTextAnzeiger::Always14Sement(bool always) {
    // Characters already built keep their kind; the flag takes effect when BuildString next gets a
    // different text.
    m_style = always ? (m_style | DigiStatic::kStyle14Segment) : (m_style & ~DigiStatic::kStyle14Segment);
}

void CLedTextAnzeiger::ShowOffSegments(bool show) {
    m_style = show ? (m_style & ~DigiStatic::kStyleHideOff) : (m_style | DigiStatic::kStyleHideOff);
}

void CLedTextAnzeiger::DeleteCharacters() {
    // Slots are nulled but kept for reuse, so a repeated call deletes nothing twice.
    for (auto*& c : m_chars) {
        delete c;
        c = nullptr;
    }
    m_count = 0;
}

void CLedTextAnzeiger::BuildString(const CString& text) {
    if (text == m_text)
        return;
    DeleteCharacters();
    m_text = text;
    m_textWidth = 0;
    if (text.IsEmpty())
        return;
    const size_t length = static_cast<size_t>(text.GetLength());
    // Grows by the whole new length: 4 slots and a text of 6 give 10. Overwriting with null leaks
    // nothing, since DeleteCharacters has just emptied the slots.
    if (m_chars.size() < length)
        m_chars.assign(m_chars.size() + length, nullptr);
    for (size_t i = 0; i < length; ++i) {
        m_chars[i] = DigiStatic::MakeDigiChar(text[static_cast<int>(i)], m_style);
        m_textWidth += static_cast<unsigned>(m_chars[i]->GetWidth()) + m_spacing;
    }
    m_count = static_cast<int>(length);
    // The loop also adds spacing after the last character. "12" with spacing 4 gives 53 + 53 - 4 =
    // 102.
    m_textWidth -= m_spacing;
}

void CLedTextAnzeiger::Einpassen(const CRect& rect, double& scale, double& x0, double& y0) const {
    // The smaller ratio fits the text in both directions. A width of 102 in a 204 by 83 rectangle
    // at the origin gives scale 1, and x0 is 0, 51 or 102 for left, centred and right.
    scale = m_textWidth == 0 ? 0.0
                             : std::min(static_cast<double>(rect.Width()) / m_textWidth,
                                        static_cast<double>(rect.Height()) / DigiStatic::kCellHeight);
    y0 = rect.top + (rect.Height() - DigiStatic::kCellHeight * scale) / 2.0;
    x0 = rect.left;
    if (m_style & kRight)
        x0 = rect.left + rect.Width() - m_textWidth * scale;
    else if (!(m_style & kLeft))
        x0 = rect.left + (rect.Width() - m_textWidth * scale) / 2.0;
}

void CLedTextAnzeiger::DrawTextW(Gdiplus::Graphics& graphics, CRect& rect) {
    // The background is left to the caller; m_bkColor is not painted here.
    if (m_count == 0 || m_textWidth == 0)
        return;
    double s, x, top;
    Einpassen(rect, s, x, top);
    Gdiplus::Color on;
    on.SetFromCOLORREF(m_onColor);
    Gdiplus::Color off;
    off.SetFromCOLORREF(m_offColor);
    Gdiplus::Pen onPen(on, 1.0f);
    Gdiplus::SolidBrush onBrush(on);
    Gdiplus::SolidBrush offBrush(off);
    for (int i = 0; i < m_count; ++i) {
        const DigiStatic::CDigiChar& c = *m_chars[static_cast<size_t>(i)];
        const double r[4] = {x, top, x + c.GetWidth() * s, top + DigiStatic::kCellHeight * s};
        c.DrawPlus(graphics, r, &onPen, &offBrush, &onBrush);
        // Spacing is in cell units and scales with the characters, matching m_textWidth.
        x += (c.GetWidth() + m_spacing) * s;
    }
}
