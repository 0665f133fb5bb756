// Gdiplus::Graphics drawing and measuring strings.

#include "platform/ui/GdiPlusGraphics.h"
#include "platform/ui/internal/GdiPlusData.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace Gdiplus {

namespace {

// The result of LayOut, shared by drawing and measuring so that both use the same font, text and
// flags.
struct TextLayout {
    QFont font;
    QString text;
    int flags = 0;
    QRectF box;  // where the text is laid out (padding applied)
    bool clip = false;
    bool unbounded = false;
};

// Translates a GDI+ font, format and rectangle into what Qt needs. The order matters: the font is
// final before any metrics are taken, the flags are set before the unbounded text is measured with
// them, and trimming comes before the text is stored for good. The font must not be null; a null
// format means the generic default.
TextLayout LayOut(const GraphicsImpl& g, const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                  const StringFormat* format) {
    const StringFormat& f = format ? *format : *StringFormat::GenericDefault();
    TextLayout t;
    t.font = ToQFont(*font);
    if (!g.page.isIdentity()) {
        // Qt turns points into pixels at the device's resolution; the painter's page scale
        // then brings the size in page units back to the device.
        const double inPage = g.FontSizeInPage(*font);
        // The inverse of Qt's conversion from points to pixels: a size of 16 at 96 dpi becomes 12
        // points, which Qt turns back into 16.
        if (inPage > 0.0)
            t.font.setPointSizeF(inPage * 72.0 / g.dpiY);
    }
    // Both single-bit hints ask for text without grey edge pixels, so antialiasing is switched off
    // for either.
    if (g.textHint == TextRenderingHintSingleBitPerPixel || g.textHint == TextRenderingHintSingleBitPerPixelGridFit)
        t.font.setStyleStrategy(QFont::NoAntialias);
    t.text = Text(string, length);
    // The default format keeps a sixth of the em free on either side.
    const double pad =
        f.Typographic() ? 0.0 : (g.page.isIdentity() ? font->PixelSize() : g.FontSizeInPage(*font)) / 6.0;
    // True for the zero-sized rectangle that the overloads taking an origin pass in. If just one
    // side is zero, the text still counts as bounded.
    t.unbounded = layoutRect.Width <= 0 && layoutRect.Height <= 0;
    // With a 12 unit font the padding is 2, so a rectangle 100 wide leaves 96 for text. The lower
    // limit of 0 keeps a very narrow rectangle from giving a negative width.
    t.box =
        QRectF(layoutRect.X + pad, layoutRect.Y, std::max<double>(0, layoutRect.Width - 2 * pad), layoutRect.Height);
    switch (f.GetAlignment()) {
    case StringAlignmentCenter: t.flags |= Qt::AlignHCenter; break;
    case StringAlignmentFar: t.flags |= Qt::AlignRight; break;
    default: t.flags |= Qt::AlignLeft;
    }
    switch (f.GetLineAlignment()) {
    case StringAlignmentCenter: t.flags |= Qt::AlignVCenter; break;
    case StringAlignmentFar: t.flags |= Qt::AlignBottom; break;
    default: t.flags |= Qt::AlignTop;
    }
    // Wrapping needs a positive width to break at, so text drawn at a point stays unwrapped.
    const bool wrap = !(f.GetFormatFlags() & StringFormatFlagsNoWrap) && layoutRect.Width > 0;
    if (wrap)
        t.flags |= Qt::TextWordWrap;
    if (f.GetHotkeyPrefix() == HotkeyPrefixShow)
        t.flags |= Qt::TextShowMnemonic;
    else if (f.GetHotkeyPrefix() == HotkeyPrefixHide)
        t.flags |= Qt::TextHideMnemonic;
    // Text at a point has no rectangle to clip to, whatever the format flags say.
    t.clip = !t.unbounded && !(f.GetFormatFlags() & StringFormatFlagsNoClip);
    // Qt cuts text at its box unless told otherwise.
    if (!t.clip)
        t.flags |= Qt::TextDontClip;
    const StringTrimming trimming = f.GetTrimming();
    // Shortens only unwrapped text in a box with some width. Path trimming cuts in the middle,
    // which keeps both ends of a file path readable; character and word trimming both cut at the
    // right.
    if (!t.unbounded && t.box.width() > 0 &&
        (trimming == StringTrimmingEllipsisCharacter || trimming == StringTrimmingEllipsisWord ||
         trimming == StringTrimmingEllipsisPath) &&
        !wrap) {
        const QFontMetricsF fm(t.font);
        t.text = fm.elidedText(t.text, trimming == StringTrimmingEllipsisPath ? Qt::ElideMiddle : Qt::ElideRight,
                               t.box.width());
    }
    if (t.unbounded) {
        // Anchored at the point: alignment is around it.
        const QFontMetricsF fm(t.font);
        // The huge rectangle keeps the text from being constrained, and only the width and height
        // of the result are used, so the alignment flags do not matter here.
        const QRectF extent = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), t.flags & ~Qt::TextWordWrap, t.text);
        // For an origin at 100, a text width of 40 and a padding of 2, the left edge is 102 for
        // near, 80 for centre and 58 for far alignment.
        double x = layoutRect.X + pad;
        if (f.GetAlignment() == StringAlignmentCenter)
            x = layoutRect.X - extent.width() / 2;
        else if (f.GetAlignment() == StringAlignmentFar)
            x = layoutRect.X - extent.width() - pad;
        // The vertical direction has no padding: the origin is the top, middle or bottom of the
        // text.
        double y = layoutRect.Y;
        if (f.GetLineAlignment() == StringAlignmentCenter)
            y -= extent.height() / 2;
        else if (f.GetLineAlignment() == StringAlignmentFar)
            y -= extent.height();
        // The box fits the measured text exactly, so the alignment flags have no spare room left
        // in which to shift it again.
        t.box = QRectF(x, y, extent.width(), extent.height());
    }
    return t;
}

}  // namespace

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* stringFormat, const Brush* brush) {
    if (!string || !font || !brush)
        return m_impl->Fail(InvalidParameter);
    QPainter* p = m_impl->Painter();
    if (!p)
        return m_impl->Fail(InvalidParameter);
    const TextLayout t = LayOut(*m_impl, string, length, font, layoutRect, stringFormat);
    // Transform, clip, font and pen all change below; restore() puts the painter back for the next
    // drawing call.
    p->save();
    // Text sits on the pixel grid as GDI+ places it, without the centre offset of shapes.
    p->setTransform(m_impl->WorldToDevice());
    // Clips to the full rectangle, not the padded box, so glyphs may reach into the padding.
    // IntersectClip keeps a clip that is already set. The transform must be set first, because the
    // rectangle is read in world coordinates.
    if (t.clip)
        p->setClipRect(Q(layoutRect), Qt::IntersectClip);
    p->setFont(t.font);
    // Qt draws text with the pen, so the brush is wrapped in one; gradients and textures then work
    // for text as well.
    p->setPen(QPen(BrushAccess::ToQBrush(brush), 0));
    p->drawText(t.box, t.flags, t.text);
    p->restore();
    return Ok;
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const Brush* brush) {
    // A rectangle of zero size marks the text as anchored at the origin instead of laid out in a
    // box.
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const StringFormat* stringFormat, const Brush* brush) {
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, brush);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const {
    if (!string || !font || !boundingBox)
        return InvalidParameter;
    const StringFormat& f = stringFormat ? *stringFormat : *StringFormat::GenericDefault();
    const TextLayout t = LayOut(*m_impl, string, length, font, layoutRect, stringFormat);
    const QFontMetricsF fm(t.font);
    // Without a width to respect, the limit is large enough that no line breaks.
    const double limit = t.unbounded || layoutRect.Width <= 0 ? 1e6 : t.box.width();
    // Measures again from the top left, keeping only the wrapping flag, so the extent does not
    // depend on the alignment.
    const QRectF extent =
        fm.boundingRect(QRectF(0, 0, limit, 1e6), (t.flags & Qt::TextWordWrap) | Qt::AlignLeft | Qt::AlignTop, t.text);
    // The same padding as in LayOut; the two formulas must stay equal, or measured and drawn text
    // would disagree.
    const double pad =
        f.Typographic() ? 0.0 : (m_impl->page.isIdentity() ? font->PixelSize() : m_impl->FontSizeInPage(*font)) / 6.0;
    double width = extent.width() + 2 * pad;
    double height = extent.height();
    // The padded size is capped by the rectangle: a text width of 90 with a padding of 2 gives 94,
    // reported as 80 when the layout is 80 wide.
    if (!t.unbounded && layoutRect.Width > 0)
        width = std::min<double>(width, layoutRect.Width);
    if (!t.unbounded && layoutRect.Height > 0)
        height = std::min<double>(height, layoutRect.Height);
    *boundingBox = RectF(layoutRect.X, layoutRect.Y, static_cast<REAL>(width), static_cast<REAL>(height));
    if (codepointsFitted)
        *codepointsFitted = static_cast<INT>(t.text.size());
    // A height of 45 with a line spacing of 15 gives 3 lines; an empty text still reports 1.
    if (linesFilled)
        *linesFilled = std::max(1, static_cast<INT>(std::lround(extent.height() / fm.lineSpacing())));
    return Ok;
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               const StringFormat* stringFormat, RectF* boundingBox) const {
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               RectF* boundingBox) const {
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const {
    return MeasureString(string, length, font, layoutRect, nullptr, boundingBox);
}

}  // namespace Gdiplus
