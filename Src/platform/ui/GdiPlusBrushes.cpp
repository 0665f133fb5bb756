// GDI+ brushes: solid, hatch, linear and path gradients, texture.

#include "platform/ui/GdiPlusBrushes.h"
#include "platform/ui/internal/GdiPlusData.h"

namespace Gdiplus {

Brush::~Brush() = default;

Status SolidBrush::GetColor(Color* color) const {
    if (!color)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status HatchBrush::GetForegroundColor(Color* color) const {
    if (!color)
        return InvalidParameter;
    *color = m_fore;
    return Ok;
}

Status HatchBrush::GetBackgroundColor(Color* color) const {
    if (!color)
        return InvalidParameter;
    *color = m_back;
    return Ok;
}

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : Brush(BrushTypeLinearGradient), m_start(point1), m_end(point2), m_colors{color1, color2} {
    m_rect = RectF(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::fabs(point2.X - point1.X),
                   std::fabs(point2.Y - point1.Y));
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(PointF(static_cast<REAL>(point1.X), static_cast<REAL>(point1.Y)),
                          PointF(static_cast<REAL>(point2.X), static_cast<REAL>(point2.Y)), color1, color2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_colors{color1, color2}, m_rect(rect) {
    static const REAL angles[] = {0, 90, 45, 135};
    InitRect(rect, angles[std::clamp(static_cast<int>(mode), 0, 3)]);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                static_cast<REAL>(rect.Height)),
                          color1, color2, mode) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle, BOOL)
    : Brush(BrushTypeLinearGradient), m_colors{color1, color2}, m_rect(rect) {
    InitRect(rect, angle);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : LinearGradientBrush(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                static_cast<REAL>(rect.Height)),
                          color1, color2, angle, isAngleScalable) {}

// The gradient runs through the rectangle's centre at the angle, from the corner where the
// first colour starts to the opposite one.
void LinearGradientBrush::InitRect(const RectF& rect, REAL angle) {
    const double a = qDegreesToRadians(static_cast<double>(angle));
    const double dx = std::cos(a), dy = std::sin(a);
    const double half = (rect.Width * std::fabs(dx) + rect.Height * std::fabs(dy)) / 2;
    const double cx = rect.X + rect.Width / 2.0, cy = rect.Y + rect.Height / 2.0;
    m_start = PointF(static_cast<REAL>(cx - dx * half), static_cast<REAL>(cy - dy * half));
    m_end = PointF(static_cast<REAL>(cx + dx * half), static_cast<REAL>(cy + dy * half));
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2) {
    m_colors[0] = color1;
    m_colors[1] = color2;
    m_presetColors.clear();
    m_presetPositions.clear();
    return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
    if (!colors)
        return InvalidParameter;
    colors[0] = m_colors[0];
    colors[1] = m_colors[1];
    return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const {
    if (!rect)
        return InvalidParameter;
    *rect = m_rect;
    return Ok;
}

Status LinearGradientBrush::SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count) {
    // Positions must run from 0 to 1.
    if (!blendFactors || !blendPositions || count < 2 || blendPositions[0] != 0.0f || blendPositions[count - 1] != 1.0f)
        return m_status = InvalidParameter;
    m_blendFactors.assign(blendFactors, blendFactors + count);
    m_blendPositions.assign(blendPositions, blendPositions + count);
    m_presetColors.clear();
    m_presetPositions.clear();
    return Ok;
}

Status LinearGradientBrush::SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count) {
    if (!presetColors || !blendPositions || count < 2 || blendPositions[0] != 0.0f || blendPositions[count - 1] != 1.0f)
        return m_status = InvalidParameter;
    m_presetColors.assign(presetColors, presetColors + count);
    m_presetPositions.assign(blendPositions, blendPositions + count);
    m_blendFactors.clear();
    m_blendPositions.clear();
    return Ok;
}

Status LinearGradientBrush::SetBlendBellShape(REAL focus, REAL scale) {
    // A bell from the first colour to `scale` of the second at `focus`, sampled.
    const int n = 33;
    std::vector<REAL> factors(n), positions(n);
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / (n - 1);
        const double t = x < focus ? (focus > 0 ? x / focus : 1.0) : (focus < 1 ? (1 - x) / (1 - focus) : 1.0);
        factors[i] = static_cast<REAL>(scale * (1 - std::cos(t * M_PI)) / 2);
        positions[i] = static_cast<REAL>(x);
    }
    return SetBlend(factors.data(), positions.data(), n);
}

Status LinearGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale) {
    const REAL factors[] = {0, scale, 0};
    const REAL positions[] = {0, std::clamp(focus, 0.0f, 1.0f), 1};
    if (focus <= 0 || focus >= 1) {
        const REAL f2[] = {focus <= 0 ? scale : 0, focus <= 0 ? 0 : scale};
        const REAL p2[] = {0, 1};
        return SetBlend(f2, p2, 2);
    }
    return SetBlend(factors, positions, 3);
}

PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode)
    : Brush(BrushTypePathGradient), m_wrap(wrapMode) {
    if (!points || count < 2) {
        m_status = InvalidParameter;
        return;
    }
    m_points.assign(points, points + count);
    double sx = 0, sy = 0;
    for (const PointF& p : m_points)
        sx += p.X, sy += p.Y;
    m_centerPoint = PointF(static_cast<REAL>(sx / count), static_cast<REAL>(sy / count));
}

PathGradientBrush::PathGradientBrush(const Point* points, INT count, WrapMode wrapMode)
    : PathGradientBrush(points ? ToF(points, count).data() : nullptr, count, wrapMode) {}

PathGradientBrush::PathGradientBrush(const GraphicsPath* path) : Brush(BrushTypePathGradient) {
    if (!path || path->GetPointCount() < 2) {
        m_status = InvalidParameter;
        return;
    }
    // The outline of the path, flattened; the centre is the middle of its bounds.
    QPainterPath q;
    const auto& pts = path->Points();
    const auto& types = path->Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        const BYTE t = types[i] & PathPointTypePathTypeMask;
        if (t == PathPointTypeStart)
            q.moveTo(Q(pts[i]));
        else if (t == PathPointTypeBezier && i + 2 < pts.size()) {
            q.cubicTo(Q(pts[i]), Q(pts[i + 1]), Q(pts[i + 2]));
            i += 2;
        } else
            q.lineTo(Q(pts[i]));
    }
    for (const QPointF& p : q.toFillPolygon())
        m_points.emplace_back(static_cast<REAL>(p.x()), static_cast<REAL>(p.y()));
    const QRectF bounds = q.boundingRect();
    m_centerPoint = PointF(static_cast<REAL>(bounds.center().x()), static_cast<REAL>(bounds.center().y()));
}

Status PathGradientBrush::GetCenterColor(Color* color) const {
    if (!color)
        return InvalidParameter;
    *color = m_center;
    return Ok;
}

Status PathGradientBrush::GetCenterPoint(PointF* point) const {
    if (!point)
        return InvalidParameter;
    *point = m_centerPoint;
    return Ok;
}

Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count) {
    if (!colors || !count || *count < 1 || *count > static_cast<INT>(std::max<size_t>(1, m_points.size())))
        return m_status = InvalidParameter;
    m_surround.assign(colors, colors + *count);
    return Ok;
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode)
    : Brush(BrushTypeTextureFill), m_image(image ? image->Clone() : nullptr), m_wrap(wrapMode) {
    if (!image)
        m_status = InvalidParameter;
}

TextureBrush::TextureBrush(const TextureBrush& other)
    : Brush(BrushTypeTextureFill), m_image(other.m_image ? other.m_image->Clone() : nullptr), m_wrap(other.m_wrap) {}

TextureBrush::~TextureBrush() { delete m_image; }

}  // namespace Gdiplus
