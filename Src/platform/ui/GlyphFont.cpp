/*
 * Measures, outlines and rasterises single glyphs of one Qt font. The constructor fixes the font
 * and its metrics in Impl, and the const methods only read them, so they can be called in any
 * order. A glyph is one UTF-16 unit.
 */
#include "platform/ui/GlyphFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform::ui {

struct GlyphFont::Impl {
    QFont font;
    QFontMetricsF metrics;

    explicit Impl(QFont const& f) : font(f), metrics(f) {}
};

namespace {

QFont MakeFont(std::wstring const& face, int pixelSize) {
    QFont font(QString::fromStdWString(face));
    // QFont refuses sizes below 1, so 0 and negative sizes become 1 pixel.
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

}  // namespace

GlyphFont::GlyphFont(std::wstring const& face, int pixelSize)
    : m_impl(std::make_unique<Impl>(MakeFont(face, pixelSize))) {}

GlyphFont::~GlyphFont() = default;

double GlyphFont::Advance(char16_t glyph) const { return m_impl->metrics.horizontalAdvance(QChar(glyph)); }
double GlyphFont::Height() const { return m_impl->metrics.height(); }
double GlyphFont::Ascent() const { return m_impl->metrics.ascent(); }
double GlyphFont::Descent() const { return m_impl->metrics.descent(); }

std::vector<std::vector<GlyphFont::Point>> GlyphFont::Outline(char16_t glyph) const {
    QPainterPath path;
    // Drawn at (0, 0), which addText takes as the base line: parts above it get negative y.
    path.addText(0.0, 0.0, m_impl->font, QString(QChar(glyph)));
    std::vector<std::vector<Point>> polygons;
    for (QPolygonF const& polygon : path.toSubpathPolygons()) {
        std::vector<Point> points;
        points.reserve(static_cast<size_t>(polygon.size()));
        for (QPointF const& p : polygon)
            points.push_back({p.x(), p.y()});
        polygons.push_back(std::move(points));
    }
    return polygons;
}

std::vector<std::uint8_t> GlyphFont::Picture(char16_t glyph, int width, int height) const {
    std::vector<std::uint8_t> grey;
    if (width < 1 || height < 1)
        return grey;
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        // The block ends the painter before the image's rows are read.
        QPainter painter(&image);
        painter.setFont(m_impl->font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(0.0, m_impl->metrics.ascent()), QString(QChar(glyph)));
    }
    grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // QImage pads each scan line to 4 bytes: at width 5 a line takes 8, of which 5 are copied, so
    // the result has no gaps.
    for (int y = 0; y < height; ++y)
        std::copy_n(image.constScanLine(y), width, grey.begin() + static_cast<std::ptrdiff_t>(y) * width);
    return grey;
}

}  // namespace platform::ui
