// GDI text: output with alignment and background, DrawText layout and font metrics.

#include "platform/ui/internal/GdiObjects.h"

#include <QFontMetricsF>

#include <cmath>

using namespace platform::ui;

namespace {

// A null pointer gives an empty string, a negative count reads up to the terminating zero, and a
// count of zero or more takes exactly that many characters, zeros included. The null test comes
// first, so callers may pass null with a count of 0.
QString TextOf(LPCWSTR text, int count) {
    if (!text)
        return QString();
    if (count < 0)
        return QString::fromWCharArray(text);
    return QString::fromWCharArray(text, count);
}

// Draws one run of text with its reference point at `origin` (device), honouring the text
// alignment, the background mode and the font's escapement. Returns the advance in pixels.
double DrawRun(GdiDc& dc, QPainter& p, const QString& text, QPointF origin, UINT align, bool opaque) {
    const QFont font = dc.CurrentFont();
    const QFontMetricsF fm(font);
    const double width = fm.horizontalAdvance(text);
    double x = 0;
    // TA_CENTER contains the TA_RIGHT bit, so the centre test compares the whole mask and has to
    // come first; otherwise centred text would be taken for right-aligned. A run 40 pixels wide
    // starts at x = -20 when centred and at -40 when right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        x = -width / 2;
    else if (align & TA_RIGHT)
        x = -width;
    // The cell is whole pixels: ascent and descent rounded up, as the text metrics give them.
    const double ascent = std::ceil(fm.ascent());
    const double descent = std::ceil(fm.descent());
    double baseline = ascent;
    // TA_BASELINE contains the TA_BOTTOM bit, hence the same full-mask test first. With ascent 12
    // and descent 3 the baseline lies at 12 for top alignment, at 0 for baseline alignment and at
    // -3 for bottom alignment, always relative to the origin.
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -descent;

    p.save();
    // Moving to the origin before rotating makes the reference point the centre of the rotation,
    // so x and baseline can stay plain offsets for slanted text as well.
    p.translate(origin);
    const LONG escapement = dc.state.font ? dc.state.font->log.lfEscapement : 0;
    // Escapement is in tenths of a degree anticlockwise, while QPainter turns clockwise for
    // positive angles: 900 becomes rotate(-90) and the text runs upwards. The background is filled
    // after this, so it turns with the text.
    if (escapement)
        p.rotate(-escapement / 10.0);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (opaque)
        p.fillRect(QRectF(x, baseline - ascent, width, ascent + descent), ColorOf(dc.state.bkColor));
    p.setFont(font);
    p.setPen(ColorOf(dc.state.textColor));
    p.drawText(QPointF(x, baseline), text);
    p.restore();
    return width;
}

// '&' marks the next character as the mnemonic ("&&" is a literal '&'); returns the text
// without markers and the position of the marked character (-1 for none).
QString StripPrefix(const QString& text, int* marked) {
    // "Save && &Exit" becomes "Save & Exit" with *marked = 7, the index in the stripped text and
    // not in the source. With several markers the last one wins, and a lone '&' at the very end is
    // kept as an ordinary character.
    QString out;
    *marked = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&'))
                *marked = static_cast<int>(out.size());
        }
        out += text[i];
    }
    return out;
}

// Breaks a paragraph into lines no wider than `width` at spaces; a word wider than the line
// stands on a line of its own.
QStringList WrapParagraph(const QString& paragraph, const QFontMetricsF& fm, double width) {
    QStringList lines;
    QString line;
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The test for an empty line lets the first word in whatever its width, so no empty line
        // is put out ahead of an overlong word. With words 20 wide, spaces 5 and a width of 50,
        // "aaa bbb" (45) stays together and "ccc" (70 in all) starts the next line.
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    // The last line is added even when it is empty, so an empty paragraph still yields one line
    // and blank lines keep their height in DrawTextW.
    lines << line;
    return lines;
}

}  // namespace

// With TA_UPDATECP the x and y arguments are ignored: the text starts at the DC's current
// position, which then moves along by the advance.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    auto dc = LookupDc(hdc);
    if (!dc || (!lpString && c > 0))
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    const bool updateCp = dc->state.textAlign & TA_UPDATECP;
    const POINT at = updateCp ? dc->state.current : POINT{x, y};
    const double advance = DrawRun(*dc, *p, TextOf(lpString, c), dc->ToDevice(at.x, at.y), dc->state.textAlign,
                                   dc->state.bkMode == OPAQUE);
    // DrawRun returns device pixels but the current position is logical, so the advance is divided
    // by the scale: 30 pixels at a scale of 2 move it by 15. Only x changes.
    if (updateCp)
        dc->state.current.x += static_cast<LONG>(std::lround(advance / dc->ScaleX()));
    return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT* lpDx) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    const QRect box = lprect ? dc->ToDeviceRect(*lprect) : QRect();
    if ((options & ETO_OPAQUE) && lprect) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->fillRect(box, ColorOf(dc->state.bkColor));
    }
    // This comes after the fill, so a call with ETO_OPAQUE and no text still paints the rectangle
    // and succeeds.
    if (!lpString || c == 0)
        return TRUE;
    const QString text = TextOf(lpString, static_cast<int>(c));
    p->save();
    // The clip is intersected with the one already on the painter, so it can only narrow the
    // output. It is set between save and restore and ends with this call.
    if ((options & ETO_CLIPPED) && lprect)
        p->setClipRect(box, Qt::IntersectClip);
    const bool opaque = dc->state.bkMode == OPAQUE && !(options & ETO_OPAQUE);
    const POINT at = (dc->state.textAlign & TA_UPDATECP) ? dc->state.current : POINT{x, y};
    double advance = 0;
    if (lpDx) {
        // Each character at its own given advance.
        QPointF origin = dc->ToDevice(at.x, at.y);
        // With given advances each character is placed by its left edge, so the horizontal
        // alignment bits are removed; left in, DrawRun would shift every single character by its
        // own width. The vertical bits stay in force.
        const UINT align = dc->state.textAlign & ~(TA_RIGHT | TA_CENTER);
        for (qsizetype i = 0; i < text.size(); ++i) {
            DrawRun(*dc, *p, text.mid(i, 1), origin, align, opaque);
            // The lpDx values are logical and must cover every character of the text. With {10,
            // 12} and a scale of 2 the second character is drawn 20 pixels after the first, and
            // the total advance is 44 pixels, or 22 logical units.
            const double step = lpDx[i] * dc->ScaleX();
            origin.rx() += step;
            advance += step;
        }
    } else {
        advance = DrawRun(*dc, *p, text, dc->ToDevice(at.x, at.y), dc->state.textAlign, opaque);
    }
    p->restore();
    if (dc->state.textAlign & TA_UPDATECP)
        dc->state.current.x += static_cast<LONG>(std::lround(advance / dc->ScaleX()));
    return TRUE;
}

// Layout is done in device pixels, and results are divided by the scale before they go back to the
// caller. The text is split into lines and measured first; DT_CALCRECT then returns before a
// painter is asked for, so measuring does not need one.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    auto dc = LookupDc(hdc);
    if (!dc || !lprc || (!lpchText && cchText != 0))
        return 0;
    QString text = TextOf(lpchText, cchText);
    int marked = -1;
    if (!(format & DT_NOPREFIX))
        text = StripPrefix(text, &marked);
    if (format & DT_EXPANDTABS)
        text.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')));

    const QFont font = dc->CurrentFont();
    const QFontMetricsF fm(font);
    const QRect box = dc->ToDeviceRect(*lprc);
    // Whole pixels per line, as the text metrics report them.
    const double lineHeight = std::ceil(fm.ascent()) + std::ceil(fm.descent()) +
                              ((format & DT_EXTERNALLEADING) ? std::ceil(fm.leading()) : 0);
    const bool single = format & DT_SINGLELINE;

    QStringList lines;
    if (single) {
        // A single line turns its line breaks into spaces. "\r\n" is replaced before '\n', so that
        // the pair becomes one space.
        lines << QString(text)
                     .replace(QLatin1String("\r\n"), QLatin1String(" "))
                     .replace(QLatin1Char('\n'), QLatin1Char(' '));
    } else {
        for (const QString& paragraph : QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
            lines << ((format & DT_WORDBREAK) ? WrapParagraph(paragraph, fm, box.width()) : QStringList{paragraph});
    }
    const Qt::TextElideMode elide = (format & DT_PATH_ELLIPSIS)                       ? Qt::ElideMiddle
                                    : (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) ? Qt::ElideRight
                                                                                      : Qt::ElideNone;
    double widest = 0;
    for (QString& line : lines) {
        // Ellipses are left out while measuring: DT_CALCRECT has to report the size of the full
        // text, not of the text cut to the rectangle passed in.
        if (elide != Qt::ElideNone && !(format & DT_CALCRECT) && fm.horizontalAdvance(line) > box.width())
            line = fm.elidedText(line, elide, box.width());
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    const double height = lineHeight * lines.size();
    // The scale can be negative when an axis is flipped; sizes need its magnitude only.
    const double sy = std::fabs(dc->ScaleY());
    const double sx = std::fabs(dc->ScaleX());

    if (format & DT_CALCRECT) {
        // Only right and bottom are written, and they are rounded up so that the text fits the
        // result: a width of 45.2 pixels at a scale of 2 gives 23, not 22.
        lprc->right = lprc->left + static_cast<LONG>(std::ceil(widest / sx));
        lprc->bottom = lprc->top + static_cast<LONG>(std::ceil(height / sy));
        return static_cast<int>(std::ceil(height / sy));
    }

    double top = box.top();
    if (single && (format & DT_VCENTER))
        top = box.top() + std::floor((box.height() - lineHeight) / 2);
    else if (single && (format & DT_BOTTOM))
        top = box.bottom() + 1 - lineHeight;

    QPainter* p = dc->Painter();
    if (!p)
        return 0;
    p->save();
    if (!(format & DT_NOCLIP))
        p->setClipRect(box, Qt::IntersectClip);
    p->setFont(font);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor textColor = ColorOf(dc->state.textColor);
    int markLine = marked >= 0 ? 0 : -1;
    int markAt = marked;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const double w = fm.horizontalAdvance(line);
        double x = box.left();
        if (format & DT_CENTER)
            x = box.left() + (box.width() - w) / 2;
        else if (format & DT_RIGHT)
            x = box.right() + 1 - w;
        const double y = top + i * lineHeight;
        if (dc->state.bkMode == OPAQUE)
            p->fillRect(QRectF(x, y, w, lineHeight), ColorOf(dc->state.bkColor));
        p->setPen(textColor);
        p->drawText(QPointF(x, y + fm.ascent()), line);
        if (markLine == i && !(format & DT_HIDEPREFIX)) {
            if (markAt < line.size()) {
                const double mx = x + fm.horizontalAdvance(line.left(markAt));
                const double mw = fm.horizontalAdvance(line.mid(markAt, 1));
                const double uy = y + fm.ascent() + fm.underlinePos();
                // The underline is at least one pixel thick, so it does not vanish with small
                // fonts.
                p->fillRect(QRectF(mx, uy, mw, std::max(1.0, fm.lineWidth())), textColor);
                markLine = -1;
            } else {
                markAt -= static_cast<int>(line.size()) + 1;
                ++markLine;
            }
        }
    }
    p->restore();
    double result = height;
    // For centred or bottom-aligned text the result is the distance from the top of the box to the
    // bottom of the text. In the example above, centred, that is 12 + 15 - 10 = 17 rather than the
    // line height of 15.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        result = top + lineHeight - box.top();
    return static_cast<int>(std::lround(result / sy));
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    auto dc = LookupDc(hdc);
    if (!dc || !psizl || c < 0 || (!lpString && c > 0))
        return FALSE;
    const QFontMetricsF fm(dc->CurrentFont());
    const double width = fm.horizontalAdvance(TextOf(lpString, c));
    psizl->cx = static_cast<LONG>(std::lround(width / std::fabs(dc->ScaleX())));
    // Ascent and descent are rounded up separately, as in DrawRun, so the height reported matches
    // the background cell drawn there.
    psizl->cy =
        static_cast<LONG>(std::lround((std::ceil(fm.ascent()) + std::ceil(fm.descent())) / std::fabs(dc->ScaleY())));
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    auto dc = LookupDc(hdc);
    if (!dc || !lptm)
        return FALSE;
    const QFont font = dc->CurrentFont();
    const QFontMetricsF fm(font);
    const double sy = std::fabs(dc->ScaleY());
    const double sx = std::fabs(dc->ScaleX());
    const auto ly = [&](double v) { return static_cast<LONG>(std::lround(v / sy)); };
    const auto lx = [&](double v) { return static_cast<LONG>(std::lround(v / sx)); };
    // Without a selected font the attributes come from the default GUI font, so weight, style and
    // character set are still filled in.
    const LOGFONTW log = dc->state.font ? dc->state.font->log : DefaultGuiLogFont();
    *lptm = TEXTMETRICW{};
    lptm->tmAscent = static_cast<LONG>(std::ceil(fm.ascent() / sy));
    lptm->tmDescent = static_cast<LONG>(std::ceil(fm.descent() / sy));
    // The height is the sum of the two rounded parts, which keeps tmAscent + tmDescent == tmHeight
    // exact; rounding the total by itself could be off by one.
    lptm->tmHeight = lptm->tmAscent + lptm->tmDescent;
    // Internal leading is what the cell has beyond the font's em size: a height of 15 with a pixel
    // size of 12 gives 3. It is held at 0 for fonts whose cell is smaller than that.
    lptm->tmInternalLeading = std::max<LONG>(0, lptm->tmHeight - ly(font.pixelSize()));
    lptm->tmExternalLeading = std::max<LONG>(0, ly(fm.leading()));
    lptm->tmAveCharWidth = lx(fm.averageCharWidth());
    lptm->tmMaxCharWidth = lx(fm.maxWidth());
    // A weight of 0 in the LOGFONT means "don't care", so FW_NORMAL is reported in its place.
    lptm->tmWeight = log.lfWeight ? log.lfWeight : FW_NORMAL;
    lptm->tmDigitizedAspectX = 96;
    lptm->tmDigitizedAspectY = 96;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFFFC;
    lptm->tmDefaultChar = 0x1F;
    lptm->tmBreakChar = 0x20;
    lptm->tmItalic = log.lfItalic;
    lptm->tmUnderlined = log.lfUnderline;
    lptm->tmStruckOut = log.lfStrikeOut;
    // The "fixed pitch" bit is set for variable-pitch fonts.
    lptm->tmPitchAndFamily = static_cast<BYTE>((log.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                                               (font.fixedPitch() ? 0 : TMPF_FIXED_PITCH));
    lptm->tmCharSet = log.lfCharSet;
    return TRUE;
}

int GetTextFaceW(HDC hdc, int c, LPWSTR lpName) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0;
    const LOGFONTW log = dc->state.font ? dc->state.font->log : DefaultGuiLogFont();
    int n = 0;
    // The scan also stops at LF_FACESIZE, since a name that fills the array has no terminating
    // zero.
    while (n < LF_FACESIZE && log.lfFaceName[n])
        ++n;
    if (!lpName)
        return n + 1;
    if (c <= 0)
        return 0;
    // The count c includes the terminating zero. For "Arial", c = 4 stores "Ari" and returns 3, c
    // = 10 stores the whole name and returns 5, and a null buffer returns 6, the size needed.
    const int copied = std::min(n, c - 1);
    std::wmemcpy(lpName, log.lfFaceName, static_cast<size_t>(copied));
    lpName[copied] = 0;
    return copied;
}
