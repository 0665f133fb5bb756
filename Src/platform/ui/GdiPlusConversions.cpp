// GDI+ values, paths and fonts as their Qt counterparts.

#include "platform/ui/GdiPlus.h"
#include "platform/ui/internal/GdiPlusData.h"

#include <QFont>
#include <QtMath>

#include <cmath>

namespace Gdiplus {

QColor Q(const Color& c) { return QColor::fromRgba(c.GetValue()); }

QPointF Q(const PointF& p) { return QPointF(p.X, p.Y); }

QRectF Q(const RectF& r) { return QRectF(r.X, r.Y, r.Width, r.Height); }

QString Text(const WCHAR* s, INT length) {
    if (!s)
        return QString();
    return length < 0 ? QString::fromWCharArray(s) : QString::fromWCharArray(s, length);
}

std::vector<PointF> ToF(const Point* points, INT count) {
    std::vector<PointF> out;
    for (INT i = 0; i < count; ++i)
        out.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
    return out;
}

QImage::Format QtFormatOf(PixelFormat format) {
    switch (format) {
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB:
    case PixelFormat24bppRGB:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565: return QImage::Format_RGB32;
    default: return QImage::Format_ARGB32;
    }
}

// The layout of LockBits buffers: GDI+ byte orders (B, G, R[, A]).
std::optional<QImage::Format> LockFormatOf(PixelFormat format) {
    switch (format) {
    case PixelFormat24bppRGB: return QImage::Format_BGR888;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    default: return std::nullopt;
    }
}

// Bezier control points of a cardinal spline through the points.
QPainterPath CardinalSpline(const PointF* points, INT count, REAL tension, bool closed) {
    QPainterPath path;
    if (count < 2)
        return path;
    path.moveTo(Q(points[0]));
    const auto at = [&](INT i) {
        if (closed)
            return Q(points[(i % count + count) % count]);
        return Q(points[std::clamp(i, 0, count - 1)]);
    };
    const INT segments = closed ? count : count - 1;
    for (INT i = 0; i < segments; ++i) {
        const QPointF p0 = at(i), p1 = at(i + 1);
        const QPointF c1 = p0 + (at(i + 1) - at(i - 1)) * (tension / 3.0);
        const QPointF c2 = p1 - (at(i + 2) - at(i)) * (tension / 3.0);
        path.cubicTo(c1, c2, p1);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QTransform ToQ(const REAL* m) { return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]); }

// GDI+ prepends by default: the new operation applies before the existing transform.
QTransform Combine(const QTransform& current, const QTransform& op, MatrixOrder order) {
    return order == MatrixOrderPrepend ? op * current : current * op;
}

QFont ToQFont(const Font& font) {
    QFont q;
    q.setFamilies({QString::fromWCharArray(font.FamilyName())});
    q.setStyleHint(QFont::SansSerif);
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.PixelSize()))));
    const INT style = font.GetStyle();
    q.setBold(style & FontStyleBold);
    q.setItalic(style & FontStyleItalic);
    q.setUnderline(style & FontStyleUnderline);
    q.setStrikeOut(style & FontStyleStrikeout);
    return q;
}

QPainterPath ToQPath(const GraphicsPath& path) {
    QPainterPath q;
    q.setFillRule(path.GetFillMode() == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const auto& pts = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        const BYTE t = types[i] & PathPointTypePathTypeMask;
        BYTE flags = types[i];
        if (t == PathPointTypeStart) {
            q.moveTo(Q(pts[i]));
        } else if (t == PathPointTypeBezier && i + 2 < pts.size()) {
            q.cubicTo(Q(pts[i]), Q(pts[i + 1]), Q(pts[i + 2]));
            i += 2;
            flags = types[i];
        } else {
            q.lineTo(Q(pts[i]));
        }
        if (flags & PathPointTypeCloseSubpath)
            q.closeSubpath();
    }
    return q;
}

// An infinite region stands for a very large rectangle in combinations.
QPainterPath AreaOf(const RegionData& d) {
    if (!d.infinite)
        return d.path;
    QPainterPath all;
    all.addRect(QRectF(-4194304, -4194304, 8388608, 8388608));
    return all;
}

}  // namespace Gdiplus
