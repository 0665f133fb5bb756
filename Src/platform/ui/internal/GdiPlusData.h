#pragma once
// The data behind the GDI+ objects (images, regions, a Graphics' surface and state), their Qt
// conversions, and the Qt brush and pen a GDI+ brush or pen stands for. Internal to platform/ui.

#include "platform/ui/GdiPlus.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <optional>
#include <vector>

namespace Gdiplus {

using platform::ui::PainterHost;

struct ImageData {
    QImage image;
    PixelFormat format = PixelFormat32bppARGB;
    GUID rawFormat{};
    bool locked = false;
    QRect lockRect;
    UINT lockFlags = 0;
    PixelFormat lockFormat = 0;
    std::vector<uchar> lockBuffer;
    void* userBuffer = nullptr;
    INT userStride = 0;
};

struct RegionData {
    QPainterPath path;
    bool infinite = true;
};

struct GraphicsState_ {
    QTransform world;
    std::optional<QPainterPath> clip;
    SmoothingMode smoothing;
    TextRenderingHint textHint;
    CompositingMode compositing;
    InterpolationMode interpolation;
    PixelOffsetMode pixelOffset;
};

struct GraphicsImpl {
    std::shared_ptr<PainterHost> host;
    QImage* image = nullptr;          // surface pixels when they are an image
    std::optional<QRegion> baseClip;  // the DC's clip, device pixels
    HDC ownDc = nullptr;              // Graphics(HWND) owns its window DC
    HWND ownDcWindow = nullptr;
    HDC sourceDc = nullptr;  // the DC a Graphics(HDC) draws on
    HDC lentDc = nullptr;    // GetHDC's DC over an image
    QTransform world;
    // The page unit's scale to device pixels at the surface's resolution (a printer's or 96).
    Unit pageUnit = UnitDisplay;
    REAL pageScale = 1.0f;
    REAL dpiX = 96.0f;
    REAL dpiY = 96.0f;
    QTransform page;
    QTransform origin;                 // a Graphics(HDC)'s logical origin on the DC's device
    std::optional<QPainterPath> clip;  // device pixels
    SmoothingMode smoothing = SmoothingModeNone;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    CompositingMode compositing = CompositingModeSourceOver;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    std::vector<GraphicsState_> saved;
    Status last = Ok;
    bool dirty = true;

    QSize SurfaceSize() const {
        if (image)
            return image->size();
        return host && host->Device() ? QSize(host->Device()->width(), host->Device()->height()) : QSize();
    }

    bool AntiAliased() const {
        return smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeAntiAlias8x8 ||
               smoothing == SmoothingModeHighQuality;
    }

    // Integer coordinates are pixel centres unless the pixel offset mode is half. Qt's aliased
    // rasteriser already puts integer coordinates into the pixel they name.
    QTransform Device() const {
        const bool half = pixelOffset == PixelOffsetModeHalf || pixelOffset == PixelOffsetModeHighQuality;
        return (half || !AntiAliased() ? world * page : world * page * QTransform::fromTranslate(0.5, 0.5)) * origin;
    }
    // The page transform of the unit and scale.
    void SetPage() {
        double perInch = 0.0;
        switch (pageUnit) {
        case UnitPoint: perInch = 72.0; break;
        case UnitInch: perInch = 1.0; break;
        case UnitDocument: perInch = 300.0; break;
        case UnitMillimeter: perInch = 25.4; break;
        default: break;
        }
        double const x = perInch > 0.0 ? dpiX / perInch : 1.0;
        double const y = perInch > 0.0 ? dpiY / perInch : 1.0;
        page = QTransform::fromScale(x * pageScale, y * pageScale);
        dirty = true;
    }
    // World coordinates to device pixels, without the centre offset of shapes.
    QTransform WorldToDevice() const { return world * page * origin; }
    // A font's size in page units: a font of a physical unit keeps its size on the device
    // whatever the page unit, as GDI+ draws it; a pixel font is one of device pixels.
    double FontSizeInPage(const Font& font) const {
        const double scale = page.m22() != 0.0 ? page.m22() : 1.0;
        if (font.GetUnit() == UnitPixel)
            return font.PixelSize() / scale;
        if (font.GetUnit() == UnitWorld || font.GetUnit() == UnitDisplay)
            return font.PixelSize();
        return font.PixelSize() * dpiY / 96.0 / scale;
    }

    QPainter* Painter() {
        if (!host)
            return nullptr;
        bool mustApply = false;
        QPainter& p = host->Begin(this, &mustApply);
        if (!p.isActive())
            return nullptr;
        if (mustApply || dirty) {
            p.resetTransform();
            p.setOpacity(1.0);
            std::optional<QPainterPath> effective = clip;
            if (baseClip) {
                QPainterPath base;
                base.addRegion(*baseClip);
                effective = effective ? effective->intersected(base) : base;
            }
            if (effective)
                p.setClipPath(*effective);
            else
                p.setClipRect(platform::ui::kEverywhere);
            dirty = false;
        }
        p.setTransform(Device());
        p.setRenderHint(QPainter::Antialiasing, AntiAliased());
        p.setRenderHint(QPainter::TextAntialiasing, textHint != TextRenderingHintSingleBitPerPixel &&
                                                        textHint != TextRenderingHintSingleBitPerPixelGridFit);
        p.setRenderHint(QPainter::SmoothPixmapTransform, interpolation != InterpolationModeNearestNeighbor &&
                                                             interpolation != InterpolationModeLowQuality);
        p.setCompositionMode(compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                      : QPainter::CompositionMode_SourceOver);
        return &p;
    }

    Status Fail(Status s) {
        last = s;
        return s;
    }
};

// ---- Conversions to Qt ----

QColor Q(const Color& c);
QPointF Q(const PointF& p);
QRectF Q(const RectF& r);
QString Text(const WCHAR* s, INT length);
std::vector<PointF> ToF(const Point* points, INT count);
QImage::Format QtFormatOf(PixelFormat format);
// The layout of LockBits buffers: GDI+ byte orders (B, G, R[, A]).
std::optional<QImage::Format> LockFormatOf(PixelFormat format);
// Bezier control points of a cardinal spline through the points.
QPainterPath CardinalSpline(const PointF* points, INT count, REAL tension, bool closed);
QTransform ToQ(const REAL* m);
// GDI+ prepends by default: the new operation applies before the existing transform.
QTransform Combine(const QTransform& current, const QTransform& op, MatrixOrder order);
QFont ToQFont(const Font& font);
QPainterPath ToQPath(const GraphicsPath& path);
// An infinite region stands for a very large rectangle in combinations.
QPainterPath AreaOf(const RegionData& d);
// Reads an image file into data (Image and Bitmap from a file).
Status LoadInto(ImageData& data, const WCHAR* filename);

// ---- Pens and brushes to Qt ----

struct BrushAccess {
    static QBrush ToQBrush(const Brush* brush) {
        if (!brush)
            return QBrush(Qt::NoBrush);
        switch (brush->GetType()) {
        case BrushTypeSolidColor: return QBrush(Q(static_cast<const SolidBrush*>(brush)->m_color));
        case BrushTypeHatchFill: return Hatch(*static_cast<const HatchBrush*>(brush));
        case BrushTypeLinearGradient: return Linear(*static_cast<const LinearGradientBrush*>(brush));
        case BrushTypePathGradient: return PathGradient(*static_cast<const PathGradientBrush*>(brush));
        case BrushTypeTextureFill: {
            const auto* t = static_cast<const TextureBrush*>(brush);
            return t->m_image ? QBrush(t->m_image->Data().image) : QBrush();
        }
        }
        return QBrush();
    }

    // A hatch's background colour, when it paints one.
    static std::optional<QColor> HatchBackground(const Brush* brush) {
        if (!brush || brush->GetType() != BrushTypeHatchFill)
            return std::nullopt;
        const auto* h = static_cast<const HatchBrush*>(brush);
        if (h->m_back.GetAlpha() == 0)
            return std::nullopt;
        return Q(h->m_back);
    }

    static QBrush Hatch(const HatchBrush& h) {
        Qt::BrushStyle style = Qt::CrossPattern;
        switch (h.m_style) {
        case HatchStyleHorizontal: style = Qt::HorPattern; break;
        case HatchStyleVertical: style = Qt::VerPattern; break;
        case HatchStyleForwardDiagonal: style = Qt::BDiagPattern; break;
        case HatchStyleBackwardDiagonal: style = Qt::FDiagPattern; break;
        case HatchStyleCross: style = Qt::CrossPattern; break;
        case HatchStyleDiagonalCross: style = Qt::DiagCrossPattern; break;
        default:
            if (h.m_style >= HatchStyle05Percent && h.m_style <= HatchStyle90Percent) {
                // Qt's dense patterns run from 94 % (Dense1) to 6 % (Dense7).
                static const Qt::BrushStyle dense[] = {Qt::Dense7Pattern, Qt::Dense7Pattern, Qt::Dense6Pattern,
                                                       Qt::Dense5Pattern, Qt::Dense5Pattern, Qt::Dense4Pattern,
                                                       Qt::Dense4Pattern, Qt::Dense3Pattern, Qt::Dense3Pattern,
                                                       Qt::Dense2Pattern, Qt::Dense2Pattern, Qt::Dense1Pattern};
                style = dense[h.m_style - HatchStyle05Percent];
            }
        }
        return QBrush(Q(h.m_fore), style);
    }

    static QBrush Linear(const LinearGradientBrush& b) {
        QLinearGradient g(Q(b.m_start), Q(b.m_end));
        if (!b.m_presetColors.empty()) {
            for (size_t i = 0; i < b.m_presetColors.size(); ++i)
                g.setColorAt(std::clamp<double>(b.m_presetPositions[i], 0, 1), Q(b.m_presetColors[i]));
        } else if (!b.m_blendFactors.empty()) {
            const QColor c1 = Q(b.m_colors[0]), c2 = Q(b.m_colors[1]);
            for (size_t i = 0; i < b.m_blendFactors.size(); ++i) {
                const double f = b.m_blendFactors[i];
                const auto mix = [f](int a, int c) { return static_cast<int>(std::lround(a + (c - a) * f)); };
                g.setColorAt(std::clamp<double>(b.m_blendPositions[i], 0, 1),
                             QColor(mix(c1.red(), c2.red()), mix(c1.green(), c2.green()), mix(c1.blue(), c2.blue()),
                                    mix(c1.alpha(), c2.alpha())));
            }
        } else {
            g.setColorAt(0, Q(b.m_colors[0]));
            g.setColorAt(1, Q(b.m_colors[1]));
        }
        switch (b.m_wrap) {
        case WrapModeClamp: g.setSpread(QGradient::PadSpread); break;
        case WrapModeTile: g.setSpread(QGradient::RepeatSpread); break;
        default: g.setSpread(QGradient::ReflectSpread);
        }
        return QBrush(g);
    }

    // A radial gradient from the centre point to the boundary, which covers the common case
    // of a path gradient over an ellipse or a convex outline.
    static QBrush PathGradient(const PathGradientBrush& b) {
        QPolygonF outline;
        for (const PointF& p : b.m_points)
            outline << Q(p);
        const QRectF bounds = outline.boundingRect();
        double radius = 0;
        for (const QPointF& p : outline)
            radius = std::max(radius, QLineF(bounds.center(), p).length());
        if (bounds.width() > 0 && bounds.height() > 0)
            radius = std::min(radius, std::max(bounds.width(), bounds.height()) / 2);
        QRadialGradient g(bounds.center(), std::max(radius, 0.5), Q(b.m_centerPoint));
        g.setColorAt(0, Q(b.m_center));
        g.setColorAt(1, Q(b.m_surround.empty() ? Color(Color::White) : b.m_surround.front()));
        return QBrush(g);
    }

    static QPen ToQPen(const Pen* pen) {
        if (!pen)
            return QPen(Qt::NoPen);
        QPen q(pen->m_brush ? ToQBrush(pen->m_brush.get()) : QBrush(Q(pen->m_color)), pen->m_width);
        if (pen->m_width <= 0)
            q.setWidthF(0);  // GDI+ draws a zero width as one pixel
        switch (pen->m_dashStyle) {
        case DashStyleDash: q.setDashPattern({3, 1}); break;
        case DashStyleDot: q.setDashPattern({1, 1}); break;
        case DashStyleDashDot: q.setDashPattern({3, 1, 1, 1}); break;
        case DashStyleDashDotDot: q.setDashPattern({3, 1, 1, 1, 1, 1}); break;
        case DashStyleCustom:
            if (pen->m_dashPattern.size() >= 2) {
                QList<qreal> pattern;
                for (REAL v : pen->m_dashPattern)
                    pattern << v;
                q.setDashPattern(pattern);
            }
            break;
        default: break;
        }
        q.setDashOffset(pen->m_dashOffset);
        switch (pen->m_join) {
        case LineJoinBevel: q.setJoinStyle(Qt::BevelJoin); break;
        case LineJoinRound: q.setJoinStyle(Qt::RoundJoin); break;
        case LineJoinMiterClipped: q.setJoinStyle(Qt::SvgMiterJoin); break;
        default: q.setJoinStyle(Qt::MiterJoin);
        }
        q.setMiterLimit(pen->m_miterLimit);
        switch (pen->m_startCap) {
        case LineCapSquare:
        case LineCapSquareAnchor: q.setCapStyle(Qt::SquareCap); break;
        case LineCapRound:
        case LineCapRoundAnchor: q.setCapStyle(Qt::RoundCap); break;
        default: q.setCapStyle(Qt::FlatCap);
        }
        return q;
    }
};

}  // namespace Gdiplus
