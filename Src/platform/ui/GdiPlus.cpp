// GDI+ over QPainter and QImage.

#include "platform/ui/GdiPlus.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/UiInternal.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>
#include <QtMath>

#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

using platform::ui::PainterHost;

namespace Gdiplus {

// ---- Internal data ----

struct ImageData {
    // Pixels are held in a 32-bit QImage whatever `format` says. The loaders and constructors
    // below convert to RGB32, ARGB32 or premultiplied ARGB32, and UnlockBits copies rows back in
    // that stored format.
    QImage image;
    // The format a caller is told about, which can differ from the storage: a 24bppRGB bitmap is
    // kept as Format_RGB32. GetPixelFormat therefore reads this field and not the QImage.
    PixelFormat format = PixelFormat32bppARGB;
    GUID rawFormat{};
    // Set from a successful LockBits until UnlockBits. While it is set, a second LockBits and
    // SetPixel answer WrongState.
    bool locked = false;
    QRect lockRect;
    UINT lockFlags = 0;
    // The layout the caller's buffer was handed out in. UnlockBits dereferences LockFormatOf of
    // this value without a check, which holds because LockBits stores a format after that lookup
    // has succeeded.
    PixelFormat lockFormat = 0;
    // Backing store for a lock without a caller buffer. BitmapData::Scan0 points into it, so it
    // must not be resized or cleared until UnlockBits has copied the pixels back.
    std::vector<uchar> lockBuffer;
    // The caller's own memory under ImageLockModeUserInputBuf, borrowed and not freed here. Null
    // means that lockBuffer is in use.
    void* userBuffer = nullptr;
    INT userStride = 0;
};

// An area as a path plus a flag. While `infinite` is set the path carries no meaning and AreaOf
// supplies a large rectangle in its place. The flag starts set, so a constructor that gives the
// region a shape has to clear it.
struct RegionData {
    QPainterPath path;
    bool infinite = true;
};

// The snapshot that Save pushes and Restore reads back. Save fills it by aggregate initialisation,
// so a new field must take the same position there and also be copied in Restore. The DC's clip,
// the origin and the last status are not part of it.
struct GraphicsState_ {
    QTransform world;
    // No value means unlimited drawing. That differs from a value holding an empty path, which
    // clips everything away.
    std::optional<QPainterPath> clip;
    SmoothingMode smoothing;
    TextRenderingHint textHint;
    CompositingMode compositing;
    InterpolationMode interpolation;
    PixelOffsetMode pixelOffset;
};

// State behind a Graphics. Setters write plain fields here, and a drawing call then asks Painter()
// for a QPainter that has been brought in line with them.
struct GraphicsImpl {
    std::shared_ptr<PainterHost> host;
    QImage* image = nullptr;               // surface pixels when they are an image
    // Taken once by the Graphics(HDC) constructor and intersected with `clip` in Painter(), so
    // neither SetClip nor ResetClip can widen drawing beyond it.
    std::optional<QRegion> baseClip;       // the DC's clip, device pixels
    HDC ownDc = nullptr;                   // Graphics(HWND) owns its window DC
    HWND ownDcWindow = nullptr;
    HDC sourceDc = nullptr;                // the DC a Graphics(HDC) draws on
    HDC lentDc = nullptr;                  // GetHDC's DC over an image
    QTransform world;
    QTransform origin;                     // a Graphics(HDC)'s logical origin on the DC's device
    // Stored after the world transform and origin were applied, so a later change of the transform
    // does not move a clip that is already set.
    std::optional<QPainterPath> clip;      // device pixels
    SmoothingMode smoothing = SmoothingModeNone;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    CompositingMode compositing = CompositingModeSourceOver;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    // Save returns the size of this stack as its token, so token n stands for element n - 1.
    std::vector<GraphicsState_> saved;
    // Keeps the latest failure: Fail sets it, later successful calls leave it alone, and
    // GetLastStatus returns it and puts it back to Ok.
    Status last = Ok;
    // Says that the clip on the painter is out of date. Code that changes `clip` must set it. The
    // transform, render hints and composition mode need no flag, because Painter() writes them
    // each time it succeeds.
    bool dirty = true;

    // Size in device pixels. The image is preferred over the host's device, and a Graphics whose
    // construction failed has neither and gets an invalid QSize, which counts as empty.
    QSize SurfaceSize() const
    {
        if (image)
            return image->size();
        return host && host->Device() ? QSize(host->Device()->width(), host->Device()->height()) : QSize();
    }

    bool AntiAliased() const
    {
        // Other smoothing modes, the default included, draw aliased. Besides the render hint this
        // decides whether Device() adds its half-pixel shift.
        return smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeAntiAlias8x8 ||
               smoothing == SmoothingModeHighQuality;
    }

    // Integer coordinates are pixel centres unless the pixel offset mode is half. Qt's aliased
    // rasteriser already puts integer coordinates into the pixel they name.
    QTransform Device() const
    {
        // With anti-aliasing and the default offset, a vertical line at x = 10 goes to 10.5, the
        // middle of pixel 10. In the half modes, or without anti-aliasing, it stays at 10.
        const bool half = pixelOffset == PixelOffsetModeHalf || pixelOffset == PixelOffsetModeHighQuality;
        // Qt transforms row vectors, so the leftmost factor acts first: world, then the shift,
        // then the origin. Putting the shift after the world keeps it at half a device pixel; in
        // front of it, a scale of 4 would turn it into two pixels.
        return (half || !AntiAliased() ? world : world * QTransform::fromTranslate(0.5, 0.5)) * origin;
    }

    // Returns the host's painter set up for this object, or null without a host or an active
    // painter, which the drawing methods turn into a failure status. The painter belongs to the
    // host, so callers fetch it for each drawing call instead of keeping the pointer.
    QPainter* Painter()
    {
        if (!host)
            return nullptr;
        bool mustApply = false;
        // The host learns who is about to draw and can ask, through mustApply, for the clip to be
        // set again even though nothing changed in this object.
        QPainter& p = host->Begin(this, &mustApply);
        if (!p.isActive())
            return nullptr;
        if (mustApply || dirty) {
            // The clip paths are in device pixels and QPainter maps a clip through its current
            // transform, so the transform has to be the identity while the clip is set.
            p.resetTransform();
            p.setOpacity(1.0);
            std::optional<QPainterPath> effective = clip;
            // The DC's clip limits the caller's clip. With both present their intersection counts,
            // and with one present that one is used alone.
            if (baseClip) {
                QPainterPath base;
                base.addRegion(*baseClip);
                effective = effective ? effective->intersected(base) : base;
            }
            // Both branches replace whatever clip the painter carried before. Without a clip of
            // its own, the object sets a very large rectangle so that an older, smaller clip
            // cannot stay in force.
            if (effective)
                p.setClipPath(*effective);
            else
                p.setClipRect(platform::ui::kEverywhere);
            dirty = false;
        }
        // Comes after the clip, which had to be set under the identity transform.
        p.setTransform(Device());
        p.setRenderHint(QPainter::Antialiasing, AntiAliased());
        // The two single-bit hints turn smoothing off; other hints, the system default among them,
        // leave it on.
        p.setRenderHint(QPainter::TextAntialiasing, textHint != TextRenderingHintSingleBitPerPixel &&
                                                        textHint != TextRenderingHintSingleBitPerPixelGridFit);
        p.setRenderHint(QPainter::SmoothPixmapTransform, interpolation != InterpolationModeNearestNeighbor &&
                                                             interpolation != InterpolationModeLowQuality);
        // Source copy replaces the destination together with its alpha, so a half-transparent fill
        // leaves half-transparent pixels. Source over blends it with what is there.
        p.setCompositionMode(compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                     : QPainter::CompositionMode_SourceOver);
        return &p;
    }

    // Records the status for GetLastStatus and hands it back, so a method can report and leave in
    // a single return statement.
    Status Fail(Status s)
    {
        last = s;
        return s;
    }
};

namespace {

// The count of start-ups also serves as the token. It starts at 0 and is raised before use, so the
// first token is 1.
std::atomic<int> g_startups{0};

QColor Q(const Color& c)
{
    // fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would ignore it and
    // make the colour opaque.
    return QColor::fromRgba(c.GetValue());
}

QPointF Q(const PointF& p)
{
    return QPointF(p.X, p.Y);
}

QRectF Q(const RectF& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}

QString Text(const WCHAR* s, INT length)
{
    // A null pointer gives a null QString. A negative length means that the text ends at its
    // terminator, while zero or more takes exactly that many characters.
    if (!s)
        return QString();
    return length < 0 ? QString::fromWCharArray(s) : QString::fromWCharArray(s, length);
}

std::vector<PointF> ToF(const Point* points, INT count)
{
    // Lets the integer overloads reuse the float ones. They pass data() of the temporary vector,
    // which lives until the end of the full expression and so outlasts the call. A count of zero
    // or less gives an empty vector, and the float overload then rejects the count itself.
    std::vector<PointF> out;
    for (INT i = 0; i < count; ++i)
        out.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
    return out;
}

QImage::Format QtFormatOf(PixelFormat format)
{
    // Storage format for a GDI+ format. Formats without alpha, the 16-bit and 24-bit ones
    // included, are widened to RGB32, and whatever is not listed becomes ARGB32.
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
std::optional<QImage::Format> LockFormatOf(PixelFormat format)
{
    // No value means that the format cannot be exchanged with a caller's buffer; LockBits and the
    // scan0 constructor answer InvalidParameter then. 24bppRGB maps to BGR888 because its bytes
    // lie in memory as blue, green, red.
    switch (format) {
    case PixelFormat24bppRGB: return QImage::Format_BGR888;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    default: return std::nullopt;
    }
}

// Bezier control points of a cardinal spline through the points.
QPainterPath CardinalSpline(const PointF* points, INT count, REAL tension, bool closed)
{
    // Each pair of neighbouring points becomes one cubic whose control points follow the direction
    // between the points on either side. A tension of 0 puts the control points on the end points
    // and gives straight lines. Fewer than two points give an empty path.
    QPainterPath path;
    if (count < 2)
        return path;
    path.moveTo(Q(points[0]));
    // Looks up a neighbour that may lie past either end. A closed curve wraps, so with 4 points
    // index -1 is point 3 and index 4 is point 0. The inner remainder can be negative in C++,
    // hence the added count. An open curve repeats its end point instead.
    const auto at = [&](INT i) {
        if (closed)
            return Q(points[(i % count + count) % count]);
        return Q(points[std::clamp(i, 0, count - 1)]);
    };
    // A closed curve has one segment more than an open one, running from the last point back to
    // the first.
    const INT segments = closed ? count : count - 1;
    for (INT i = 0; i < segments; ++i) {
        const QPointF p0 = at(i), p1 = at(i + 1);
        // For an open curve through x = 0, 30, 60 with tension 0.5 the factor is 1/6. The first
        // segment gets c1 = 0 + 30/6 = 5 and c2 = 30 - 60/6 = 20.
        const QPointF c1 = p0 + (at(i + 1) - at(i - 1)) * (tension / 3.0);
        const QPointF c2 = p1 - (at(i + 2) - at(i)) * (tension / 3.0);
        path.cubicTo(c1, c2, p1);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

}  // namespace

// ---- Pens and brushes to Qt ----

struct BrushAccess {
    // Builds the Qt brush at the moment of drawing, so later changes to the GDI+ brush take effect
    // on the next call. The casts are unchecked and rely on GetType matching the concrete class. A
    // null brush, or a type not handled here, paints nothing.
    static QBrush ToQBrush(const Brush* brush)
    {
        if (!brush)
            return QBrush(Qt::NoBrush);
        switch (brush->GetType()) {
        case BrushTypeSolidColor: return QBrush(Q(static_cast<const SolidBrush*>(brush)->m_color));
        case BrushTypeHatchFill: return Hatch(*static_cast<const HatchBrush*>(brush));
        case BrushTypeLinearGradient: return Linear(*static_cast<const LinearGradientBrush*>(brush));
        case BrushTypePathGradient: return PathGradient(*static_cast<const PathGradientBrush*>(brush));
        case BrushTypeTextureFill: {
            const auto* t = static_cast<const TextureBrush*>(brush);
            // A texture brush without an image gives a default QBrush, which paints nothing.
            return t->m_image ? QBrush(t->m_image->Data().image) : QBrush();
        }
        }
        return QBrush();
    }

    // A hatch's background colour, when it paints one.
    static std::optional<QColor> HatchBackground(const Brush* brush)
    {
        // Qt's pattern brushes leave the gaps between their lines unpainted, so Fill paints this
        // colour first and the pattern on top. A fully transparent background gives no value and
        // saves that first pass.
        if (!brush || brush->GetType() != BrushTypeHatchFill)
            return std::nullopt;
        const auto* h = static_cast<const HatchBrush*>(brush);
        if (h->m_back.GetAlpha() == 0)
            return std::nullopt;
        return Q(h->m_back);
    }

    static QBrush Hatch(const HatchBrush& h)
    {
        Qt::BrushStyle style = Qt::CrossPattern;
        switch (h.m_style) {
        case HatchStyleHorizontal: style = Qt::HorPattern; break;
        case HatchStyleVertical: style = Qt::VerPattern; break;
        case HatchStyleForwardDiagonal: style = Qt::BDiagPattern; break;
        case HatchStyleBackwardDiagonal: style = Qt::FDiagPattern; break;
        case HatchStyleCross: style = Qt::CrossPattern; break;
        case HatchStyleDiagonalCross: style = Qt::DiagCrossPattern; break;
        default:
            // The percent styles are consecutive, so the distance from 05Percent is the table
            // index: 25Percent is 3 and gives Dense5Pattern, 90Percent is 11, the last entry. The
            // range check keeps the index inside the table, and styles beyond it keep the cross
            // pattern.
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

    // Preset colours win over blend factors, and those win over the plain pair of colours. The
    // setters clear the list that would otherwise hide the one just set.
    static QBrush Linear(const LinearGradientBrush& b)
    {
        QLinearGradient g(Q(b.m_start), Q(b.m_end));
        if (!b.m_presetColors.empty()) {
            for (size_t i = 0; i < b.m_presetColors.size(); ++i)
                g.setColorAt(std::clamp<double>(b.m_presetPositions[i], 0, 1), Q(b.m_presetColors[i]));
        } else if (!b.m_blendFactors.empty()) {
            const QColor c1 = Q(b.m_colors[0]), c2 = Q(b.m_colors[1]);
            for (size_t i = 0; i < b.m_blendFactors.size(); ++i) {
                const double f = b.m_blendFactors[i];
                // Moves a channel from the first colour towards the second by the factor: from 0
                // to 200 at 0.25 gives 50. Alpha is mixed in the same way.
                const auto mix = [f](int a, int c) { return static_cast<int>(std::lround(a + (c - a) * f)); };
                g.setColorAt(std::clamp<double>(b.m_blendPositions[i], 0, 1),
                             QColor(mix(c1.red(), c2.red()), mix(c1.green(), c2.green()), mix(c1.blue(), c2.blue()),
                                    mix(c1.alpha(), c2.alpha())));
            }
        } else {
            g.setColorAt(0, Q(b.m_colors[0]));
            g.setColorAt(1, Q(b.m_colors[1]));
        }
        // Qt has no separate flip for each axis, so the flip modes share the reflecting spread.
        switch (b.m_wrap) {
        case WrapModeClamp: g.setSpread(QGradient::PadSpread); break;
        case WrapModeTile: g.setSpread(QGradient::RepeatSpread); break;
        default: g.setSpread(QGradient::ReflectSpread);
        }
        return QBrush(g);
    }

    // A radial gradient from the centre point to the boundary, which covers the common case
    // of a path gradient over an ellipse or a convex outline.
    static QBrush PathGradient(const PathGradientBrush& b)
    {
        // The gradient circle is centred on the bounds of the outline, while the brush's own
        // centre point becomes the focal point where the centre colour sits.
        QPolygonF outline;
        for (const PointF& p : b.m_points)
            outline << Q(p);
        const QRectF bounds = outline.boundingRect();
        double radius = 0;
        for (const QPointF& p : outline)
            radius = std::max(radius, QLineF(bounds.center(), p).length());
        // Corners lie further out than edges, so the radius is capped at half the longer side. For
        // a 100 x 50 rectangle the corners are about 55.9 away and the cap is 50. An outline
        // without width or height keeps the uncapped distance.
        if (bounds.width() > 0 && bounds.height() > 0)
            radius = std::min(radius, std::max(bounds.width(), bounds.height()) / 2);
        // The lower limit of 0.5 keeps the radius above zero when the points coincide.
        QRadialGradient g(bounds.center(), std::max(radius, 0.5), Q(b.m_centerPoint));
        g.setColorAt(0, Q(b.m_center));
        // A radial gradient has a single outer colour, so the first surround colour is used, or
        // white when none was set.
        g.setColorAt(1, Q(b.m_surround.empty() ? Color(Color::White) : b.m_surround.front()));
        return QBrush(g);
    }

    static QPen ToQPen(const Pen* pen)
    {
        if (!pen)
            return QPen(Qt::NoPen);
        // A brush, when the pen has one, takes precedence over the colour, which is why
        // Pen::SetColor drops the brush.
        QPen q(pen->m_brush ? ToQBrush(pen->m_brush.get()) : QBrush(Q(pen->m_color)), pen->m_width);
        if (pen->m_width <= 0)
            q.setWidthF(0);  // GDI+ draws a zero width as one pixel
        switch (pen->m_dashStyle) {
        // Dash and gap lengths are multiples of the pen width, in Qt as in GDI+, so the numbers
        // carry over: with a width of 2, {3, 1} draws 6 units and skips 2.
        case DashStyleDash: q.setDashPattern({3, 1}); break;
        case DashStyleDot: q.setDashPattern({1, 1}); break;
        case DashStyleDashDot: q.setDashPattern({3, 1, 1, 1}); break;
        case DashStyleDashDotDot: q.setDashPattern({3, 1, 1, 1, 1, 1}); break;
        case DashStyleCustom:
            // Qt reads the pattern as pairs of dash and gap. With fewer than two entries the pen
            // stays solid.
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
        // A QPen has one cap style for both ends, and the start cap decides it. Square and round
        // anchors take the plain cap of that shape, and other caps become flat.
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

// ---- Matrix ----

namespace {

QTransform ToQ(const REAL* m)
{
    // The array holds m11, m12, m21, m22, dx, dy, the order that SetElements and Assign write. The
    // remaining column of the QTransform stays that of an affine transform.
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// GDI+ prepends by default: the new operation applies before the existing transform.
QTransform Combine(const QTransform& current, const QTransform& op, MatrixOrder order)
{
    // The left factor acts first. With a current scale of 2 and a translation by 10, x = 1 becomes
    // (1 + 10) * 2 = 22 when prepended and 1 * 2 + 10 = 12 when appended.
    return order == MatrixOrderPrepend ? op * current : current * op;
}

}  // namespace

Status Matrix::GetElements(REAL* elements) const
{
    if (!elements)
        return InvalidParameter;
    // Copies the whole member array, so the caller must have room for six REAL values.
    std::memcpy(elements, m, sizeof(m));
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    m[0] = m11, m[1] = m12, m[2] = m21, m[3] = m22, m[4] = dx, m[5] = dy;
    return Ok;
}

namespace {

Status Assign(REAL* m, const QTransform& t)
{
    // The arithmetic runs in double and is narrowed to REAL here, once per operation.
    m[0] = static_cast<REAL>(t.m11()), m[1] = static_cast<REAL>(t.m12()), m[2] = static_cast<REAL>(t.m21());
    m[3] = static_cast<REAL>(t.m22()), m[4] = static_cast<REAL>(t.dx()), m[5] = static_cast<REAL>(t.dy());
    return Ok;
}

}  // namespace

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return InvalidParameter;
    // The product is complete before Assign writes to m, so multiplying a matrix by itself works.
    return Assign(m, Combine(ToQ(m), ToQ(matrix->m), order));
}

Status Matrix::Translate(REAL offsetX, REAL offsetY, MatrixOrder order)
{
    return Assign(m, Combine(ToQ(m), QTransform::fromTranslate(offsetX, offsetY), order));
}

Status Matrix::Scale(REAL scaleX, REAL scaleY, MatrixOrder order)
{
    return Assign(m, Combine(ToQ(m), QTransform::fromScale(scaleX, scaleY), order));
}

Status Matrix::Rotate(REAL angle, MatrixOrder order)
{
    return Assign(m, Combine(ToQ(m), QTransform().rotate(angle), order));
}

Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order)
{
    // Moves the centre to the origin, turns, and moves it back. Turning (10, 0) by 90 degrees
    // about (10, 10): it becomes (0, -10), then (10, 0), and ends at (20, 10), clockwise on a
    // screen with y pointing down.
    const QTransform op = QTransform::fromTranslate(-center.X, -center.Y) * QTransform().rotate(angle) *
                          QTransform::fromTranslate(center.X, center.Y);
    return Assign(m, Combine(ToQ(m), op, order));
}

Status Matrix::Invert()
{
    bool invertible = false;
    const QTransform inverse = ToQ(m).inverted(&invertible);
    // A matrix without an inverse, such as a scale by 0 along one axis, is left unchanged and
    // InvalidParameter comes back.
    return invertible ? Assign(m, inverse) : InvalidParameter;
}

Status Matrix::TransformPoints(PointF* pts, INT count) const
{
    if (!pts)
        return InvalidParameter;
    // The matrix is converted once, outside the loop. The points are overwritten in place, and a
    // count of zero or less changes nothing.
    const QTransform t = ToQ(m);
    for (INT i = 0; i < count; ++i) {
        const QPointF p = t.map(QPointF(pts[i].X, pts[i].Y));
        pts[i] = PointF(static_cast<REAL>(p.x()), static_cast<REAL>(p.y()));
    }
    return Ok;
}

Status Matrix::TransformPoints(Point* pts, INT count) const
{
    if (!pts)
        return InvalidParameter;
    const QTransform t = ToQ(m);
    for (INT i = 0; i < count; ++i) {
        const QPointF p = t.map(QPointF(pts[i].X, pts[i].Y));
        // Rounds to the nearest integer with halves going away from zero: 2.5 becomes 3 and -2.5
        // becomes -3. A plain cast would cut towards zero instead.
        pts[i] = Point(static_cast<INT>(std::lround(p.x())), static_cast<INT>(std::lround(p.y())));
    }
    return Ok;
}

BOOL Matrix::Equals(const Matrix* matrix) const
{
    // Compares the stored bits without a tolerance, so two matrices that reached nearly the same
    // values by different steps count as different. A null argument gives false.
    return matrix && std::memcmp(m, matrix->m, sizeof(m)) == 0;
}

// ---- Start-up ----

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2)
        return UnsupportedGdiplusVersion;
    // A caller that suppresses the background thread has to run the notification hooks itself, so
    // it must supply the structure that receives them.
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    platform::ui::EnsureApplication();
    if (output) {
        // The hooks have nothing to do here: the first hands out a fixed token and the second
        // accepts it without acting.
        output->NotificationHook = [](ULONG_PTR* t) {
            *t = 1;
            return Ok;
        };
        output->NotificationUnhook = [](ULONG_PTR) {};
    }
    *token = static_cast<ULONG_PTR>(++g_startups);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR)
{
    // The token is not consulted, just the count. The check keeps a surplus shutdown from taking
    // the count below zero.
    if (g_startups > 0)
        --g_startups;
}

// ---- Brushes ----

Brush::~Brush() = default;

Status SolidBrush::GetColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status HatchBrush::GetForegroundColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_fore;
    return Ok;
}

Status HatchBrush::GetBackgroundColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_back;
    return Ok;
}

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : Brush(BrushTypeLinearGradient), m_start(point1), m_end(point2), m_colors{color1, color2}
{
    // GetRectangle reports the bounding box of the two points, whichever comes first: (10, 5) and
    // (2, 9) give x 2, y 5, width 8, height 4.
    m_rect = RectF(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::fabs(point2.X - point1.X),
                   std::fabs(point2.Y - point1.Y));
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(PointF(static_cast<REAL>(point1.X), static_cast<REAL>(point1.Y)),
                          PointF(static_cast<REAL>(point2.X), static_cast<REAL>(point2.Y)), color1, color2)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_colors{color1, color2}, m_rect(rect)
{
    // The mode is the index of its angle in degrees: horizontal, vertical, forward diagonal,
    // backward diagonal. The clamp keeps a value outside the enumeration from reading past the
    // table.
    static const REAL angles[] = {0, 90, 45, 135};
    InitRect(rect, angles[std::clamp(static_cast<int>(mode), 0, 3)]);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                static_cast<REAL>(rect.Height)),
                          color1, color2, mode)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle, BOOL)
    : Brush(BrushTypeLinearGradient), m_colors{color1, color2}, m_rect(rect)
{
    InitRect(rect, angle);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : LinearGradientBrush(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                static_cast<REAL>(rect.Height)),
                          color1, color2, angle, isAngleScalable)
{
}

// The gradient runs through the rectangle's centre at the angle, from the corner where the
// first colour starts to the opposite one.
void LinearGradientBrush::InitRect(const RectF& rect, REAL angle)
{
    // `half` is half the length of the rectangle's projection on the gradient direction, so lines
    // across the gradient at its ends touch opposite corners. For 100 x 50 at the origin, angle 0
    // gives (0, 25) to (100, 25). At 45 degrees half is about 53, which gives (12.5, -12.5) to
    // (87.5, 62.5).
    const double a = qDegreesToRadians(static_cast<double>(angle));
    const double dx = std::cos(a), dy = std::sin(a);
    const double half = (rect.Width * std::fabs(dx) + rect.Height * std::fabs(dy)) / 2;
    const double cx = rect.X + rect.Width / 2.0, cy = rect.Y + rect.Height / 2.0;
    m_start = PointF(static_cast<REAL>(cx - dx * half), static_cast<REAL>(cy - dy * half));
    m_end = PointF(static_cast<REAL>(cx + dx * half), static_cast<REAL>(cy + dy * half));
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2)
{
    // The presets are dropped because Linear() would prefer them to these colours. Blend factors
    // stay, since they describe how this pair is mixed.
    m_colors[0] = color1;
    m_colors[1] = color2;
    m_presetColors.clear();
    m_presetPositions.clear();
    return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const
{
    if (!colors)
        return InvalidParameter;
    colors[0] = m_colors[0];
    colors[1] = m_colors[1];
    return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const
{
    if (!rect)
        return InvalidParameter;
    *rect = m_rect;
    return Ok;
}

Status LinearGradientBrush::SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count)
{
    // Positions must run from 0 to 1.
    if (!blendFactors || !blendPositions || count < 2 || blendPositions[0] != 0.0f || blendPositions[count - 1] != 1.0f)
        return m_status = InvalidParameter;
    // Factors and preset colours exclude each other, so setting one list clears the other. When
    // the check above fails, the earlier blend stays as it was and m_status keeps the error.
    m_blendFactors.assign(blendFactors, blendFactors + count);
    m_blendPositions.assign(blendPositions, blendPositions + count);
    m_presetColors.clear();
    m_presetPositions.clear();
    return Ok;
}

Status LinearGradientBrush::SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count)
{
    // The same rule for positions as in SetBlend: at least two of them, starting at exactly 0 and
    // ending at exactly 1.
    if (!presetColors || !blendPositions || count < 2 || blendPositions[0] != 0.0f || blendPositions[count - 1] != 1.0f)
        return m_status = InvalidParameter;
    m_presetColors.assign(presetColors, presetColors + count);
    m_presetPositions.assign(blendPositions, blendPositions + count);
    m_blendFactors.clear();
    m_blendPositions.clear();
    return Ok;
}

Status LinearGradientBrush::SetBlendBellShape(REAL focus, REAL scale)
{
    // A bell from the first colour to `scale` of the second at `focus`, sampled.
    const int n = 33;
    // With 33 samples the steps are 1/32 apart, so the first position is exactly 0 and the last
    // exactly 1, as SetBlend demands.
    std::vector<REAL> factors(n), positions(n);
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / (n - 1);
        // t rises from 0 to 1 up to the focus and falls back to 0 after it. The inner conditions
        // avoid a division by zero when the focus sits at either end.
        const double t = x < focus ? (focus > 0 ? x / focus : 1.0) : (focus < 1 ? (1 - x) / (1 - focus) : 1.0);
        // Half a cosine wave turns t into a smooth slope. With focus 0.5 and scale 1, x = 0.25
        // gives t = 0.5 and a factor of 0.5, and x = 0.5 gives the peak of 1.
        factors[i] = static_cast<REAL>(scale * (1 - std::cos(t * M_PI)) / 2);
        positions[i] = static_cast<REAL>(x);
    }
    return SetBlend(factors.data(), positions.data(), n);
}

Status LinearGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale)
{
    const REAL factors[] = {0, scale, 0};
    const REAL positions[] = {0, std::clamp(focus, 0.0f, 1.0f), 1};
    // With the focus at an end, the peak would share its position with an end stop, so two stops
    // are enough: focus 0 gives {scale, 0} and focus 1 gives {0, scale}.
    if (focus <= 0 || focus >= 1) {
        const REAL f2[] = {focus <= 0 ? scale : 0, focus <= 0 ? 0 : scale};
        const REAL p2[] = {0, 1};
        return SetBlend(f2, p2, 2);
    }
    return SetBlend(factors, positions, 3);
}

PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode)
    : Brush(BrushTypePathGradient), m_wrap(wrapMode)
{
    // A rejected outline leaves the brush without points; the error is kept in m_status for the
    // caller to query.
    if (!points || count < 2) {
        m_status = InvalidParameter;
        return;
    }
    m_points.assign(points, points + count);
    // The default centre is the average of the points, not the middle of their bounds: (0, 0),
    // (10, 0), (10, 10), (0, 10) give (5, 5).
    double sx = 0, sy = 0;
    for (const PointF& p : m_points)
        sx += p.X, sy += p.Y;
    m_centerPoint = PointF(static_cast<REAL>(sx / count), static_cast<REAL>(sy / count));
}

PathGradientBrush::PathGradientBrush(const Point* points, INT count, WrapMode wrapMode)
    : PathGradientBrush(points ? ToF(points, count).data() : nullptr, count, wrapMode)
{
}

PathGradientBrush::PathGradientBrush(const GraphicsPath* path) : Brush(BrushTypePathGradient)
{
    if (!path || path->GetPointCount() < 2) {
        m_status = InvalidParameter;
        return;
    }
    // The outline of the path, flattened; the centre is the middle of its bounds.
    QPainterPath q;
    // Points and types are parallel arrays. The mask strips flags such as the closing one, which
    // leaves the kind of point.
    const auto& pts = path->Points();
    const auto& types = path->Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        const BYTE t = types[i] & PathPointTypePathTypeMask;
        if (t == PathPointTypeStart)
            q.moveTo(Q(pts[i]));
        else if (t == PathPointTypeBezier && i + 2 < pts.size()) {
            // A Bezier segment is stored as three consecutive points, so the loop has to step over
            // the two consumed here in addition to its own increment.
            q.cubicTo(Q(pts[i]), Q(pts[i + 1]), Q(pts[i + 2]));
            i += 2;
        } else
            q.lineTo(Q(pts[i]));
    }
    // Flattening turns curves into short lines and joins the subpaths into a single polygon, since
    // the brush stores one list of points.
    for (const QPointF& p : q.toFillPolygon())
        m_points.emplace_back(static_cast<REAL>(p.x()), static_cast<REAL>(p.y()));
    const QRectF bounds = q.boundingRect();
    m_centerPoint = PointF(static_cast<REAL>(bounds.center().x()), static_cast<REAL>(bounds.center().y()));
}

Status PathGradientBrush::GetCenterColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_center;
    return Ok;
}

Status PathGradientBrush::GetCenterPoint(PointF* point) const
{
    if (!point)
        return InvalidParameter;
    *point = m_centerPoint;
    return Ok;
}

Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count)
{
    // There may be as many colours as boundary points. The lower bound of 1 lets a brush without
    // points still take a single colour.
    if (!colors || !count || *count < 1 || *count > static_cast<INT>(std::max<size_t>(1, m_points.size())))
        return m_status = InvalidParameter;
    m_surround.assign(colors, colors + *count);
    return Ok;
}

// The brush keeps its own clone, so the caller may delete the image afterwards. Without an image
// the member stays null and the status says so.
TextureBrush::TextureBrush(Image* image, WrapMode wrapMode)
    : Brush(BrushTypeTextureFill), m_image(image ? image->Clone() : nullptr), m_wrap(wrapMode)
{
    if (!image)
        m_status = InvalidParameter;
}

// Clones the image once more, because the destructor of each brush deletes its own.
TextureBrush::TextureBrush(const TextureBrush& other)
    : Brush(BrushTypeTextureFill), m_image(other.m_image ? other.m_image->Clone() : nullptr), m_wrap(other.m_wrap)
{
}

TextureBrush::~TextureBrush()
{
    delete m_image;
}

// ---- Pens ----

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {}

Pen::Pen(const Brush* brush, REAL width) : m_brush(brush ? brush->Clone() : nullptr), m_width(width)
{
    // The pen keeps a clone of the brush for drawing, and for a solid brush also its colour, so
    // that GetColor can answer.
    if (brush && brush->GetType() == BrushTypeSolidColor)
        static_cast<const SolidBrush*>(brush)->GetColor(&m_color);
}

Pen::Pen(const Pen& other)
    : m_color(other.m_color), m_brush(other.m_brush ? other.m_brush->Clone() : nullptr), m_width(other.m_width),
      m_dashStyle(other.m_dashStyle), m_dashPattern(other.m_dashPattern), m_dashOffset(other.m_dashOffset),
      m_dashCap(other.m_dashCap), m_join(other.m_join), m_miterLimit(other.m_miterLimit),
      m_startCap(other.m_startCap), m_endCap(other.m_endCap), m_alignment(other.m_alignment)
{
}

Pen& Pen::operator=(const Pen& other)
{
    if (this != &other) {
        // Everything that allocates happens while the copy is made, before this pen is touched.
        // The swap then hands the old brush to `copy`, which releases it at the end of the block.
        Pen copy(other);
        std::swap(m_color, copy.m_color);
        std::swap(m_brush, copy.m_brush);
        m_width = copy.m_width;
        m_dashStyle = copy.m_dashStyle;
        m_dashPattern = copy.m_dashPattern;
        m_dashOffset = copy.m_dashOffset;
        m_dashCap = copy.m_dashCap;
        m_join = copy.m_join;
        m_miterLimit = copy.m_miterLimit;
        m_startCap = copy.m_startCap;
        m_endCap = copy.m_endCap;
        m_alignment = copy.m_alignment;
    }
    return *this;
}

Pen::~Pen() = default;

Status Pen::SetColor(const Color& color)
{
    m_color = color;
    // Without this the old brush would go on deciding the look of the pen, since ToQPen asks for
    // the brush first.
    m_brush.reset();
    return Ok;
}

Status Pen::GetColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status Pen::SetBrush(const Brush* brush)
{
    if (!brush)
        return InvalidParameter;
    // The clone is made before reset lets go of the old brush, so passing the pen's own brush is
    // fine.
    m_brush.reset(brush->Clone());
    return Ok;
}

Status Pen::SetDashPattern(const REAL* dashArray, INT count)
{
    if (!dashArray || count < 1)
        return InvalidParameter;
    // Qt wants pairs of dash and gap, so an odd list repeats its last entry: {4} becomes {4, 4}
    // and {3, 1, 2} becomes {3, 1, 2, 2}.
    m_dashPattern.assign(dashArray, dashArray + count);
    if (m_dashPattern.size() % 2)
        m_dashPattern.push_back(m_dashPattern.back());
    // A pattern has an effect under the custom style alone, so setting one selects that style.
    m_dashStyle = DashStyleCustom;
    return Ok;
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
{
    m_startCap = startCap;
    m_endCap = endCap;
    m_dashCap = dashCap;
    return Ok;
}

// ---- Fonts ----

namespace {

void CopyName(WCHAR* to, const WCHAR* from)
{
    // Zeroing the whole field and copying at most LF_FACESIZE - 1 characters keeps the result
    // terminated. Longer names are cut, and a null source gives an empty name.
    std::wmemset(to, 0, LF_FACESIZE);
    if (from)
        std::wcsncpy(to, from, LF_FACESIZE - 1);
}

}  // namespace

FontFamily::FontFamily() {}

FontFamily::FontFamily(const WCHAR* name, const FontCollection*)
{
    // A null or empty name is reported as not found. Whether the named font is installed is not
    // examined here.
    CopyName(m_name, name);
    if (!name || !*name)
        m_status = FontFamilyNotFound;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], WORD) const
{
    if (!name)
        return InvalidParameter;
    CopyName(name, m_name);
    return Ok;
}

const FontFamily* FontFamily::GenericSansSerif()
{
    // Built on first use and shared from then on, so the caller gets a borrowed pointer and must
    // not delete it. The serif and monospace versions work the same way.
    static const FontFamily family(L"Microsoft Sans Serif");
    return &family;
}

const FontFamily* FontFamily::GenericSerif()
{
    static const FontFamily family(L"Times New Roman");
    return &family;
}

const FontFamily* FontFamily::GenericMonospace()
{
    static const FontFamily family(L"Courier New");
    return &family;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const FontCollection*)
    : m_size(emSize), m_style(style), m_unit(unit)
{
    // The name is checked before the size, so with both unusable the status ends up as
    // InvalidParameter.
    CopyName(m_family, familyName);
    if (!familyName || !*familyName)
        m_status = FontFamilyNotFound;
    if (emSize <= 0)
        m_status = InvalidParameter;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_size(emSize), m_style(style), m_unit(unit)
{
    // Copies the family name into the font, so the FontFamily need not outlive it.
    if (!family || family->GetFamilyName(m_family) != Ok)
        m_status = InvalidParameter;
}

void Font::FromLogFont(const LOGFONTW& log)
{
    CopyName(m_family, log.lfFaceName);
    // Uses the pixel size of the QFont that the GDI side builds for this LOGFONT, so both derive
    // the size in the same way. With the unit set to pixels, PixelSize returns the number
    // unchanged.
    m_size = static_cast<REAL>(platform::ui::MakeFont(log).pixelSize());
    m_unit = UnitPixel;
    // GDI+ has a bold flag but no weights. Weights from FW_BOLD up count as bold, and lighter ones
    // such as 600 become regular.
    m_style = (log.lfWeight >= FW_BOLD ? FontStyleBold : 0) | (log.lfItalic ? FontStyleItalic : 0) |
              (log.lfUnderline ? FontStyleUnderline : 0) | (log.lfStrikeOut ? FontStyleStrikeout : 0);
}

Font::Font(HDC hdc) : m_size(0), m_style(0), m_unit(UnitPixel)
{
    auto dc = platform::ui::LookupDc(hdc);
    if (!dc) {
        m_status = InvalidParameter;
        return;
    }
    // A DC without a selected font falls back to the default GUI font.
    FromLogFont(dc->state.font ? dc->state.font->log : platform::ui::DefaultGuiLogFont());
}

Font::Font(HDC, const LOGFONTW* logfont) : m_size(0), m_style(0), m_unit(UnitPixel)
{
    if (!logfont) {
        m_status = InvalidParameter;
        return;
    }
    FromLogFont(*logfont);
}

Font::Font(HDC, HFONT hfont) : m_size(0), m_style(0), m_unit(UnitPixel)
{
    auto font = platform::ui::LookupAs<platform::ui::GdiFont>(hfont, OBJ_FONT);
    if (!font) {
        m_status = InvalidParameter;
        return;
    }
    FromLogFont(font->log);
}

Status Font::GetFamily(FontFamily* family) const
{
    if (!family)
        return InvalidParameter;
    *family = FontFamily(m_family);
    return Ok;
}

REAL Font::PixelSize() const
{
    // Converts to pixels at a fixed 96 dpi: 12 points, 1/6 inch and 50 document units each come to
    // 16 pixels. A size in another unit is taken as pixels already.
    switch (m_unit) {
    case UnitPoint: return m_size * 96.0f / 72.0f;
    case UnitInch: return m_size * 96.0f;
    case UnitDocument: return m_size * 96.0f / 300.0f;
    case UnitMillimeter: return m_size * 96.0f / 25.4f;
    default: return m_size;
    }
}

namespace {

QFont ToQFont(const Font& font)
{
    QFont q;
    q.setFamilies({QString::fromWCharArray(font.FamilyName())});
    q.setStyleHint(QFont::SansSerif);
    // Pixel sizes are whole numbers in QFont and must be above zero. 10 points are 13.33 pixels
    // and become 13, and tiny sizes become 1.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.PixelSize()))));
    const INT style = font.GetStyle();
    q.setBold(style & FontStyleBold);
    q.setItalic(style & FontStyleItalic);
    q.setUnderline(style & FontStyleUnderline);
    q.setStrikeOut(style & FontStyleStrikeout);
    return q;
}

}  // namespace

REAL Font::GetHeight(REAL dpi) const
{
    QFont q = ToQFont(*this);
    // The line spacing is measured in pixels at 96 dpi and scaled from there: 20 pixels become 40
    // at 192 dpi.
    return static_cast<REAL>(QFontMetricsF(q).lineSpacing() * dpi / 96.0);
}

REAL Font::GetHeight(const Graphics* graphics) const
{
    return GetHeight(graphics ? graphics->GetDpiY() : 96.0f);
}

Status Font::GetLogFontW(const Graphics*, LOGFONTW* logfontW) const
{
    if (!logfontW)
        return InvalidParameter;
    *logfontW = LOGFONTW{};
    // A negative height asks GDI for the character height and not for the cell height, which
    // matches the em size kept here. 12 points give -16.
    logfontW->lfHeight = -static_cast<LONG>(std::lround(PixelSize()));
    logfontW->lfWeight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    logfontW->lfItalic = (m_style & FontStyleItalic) ? 1 : 0;
    logfontW->lfUnderline = (m_style & FontStyleUnderline) ? 1 : 0;
    logfontW->lfStrikeOut = (m_style & FontStyleStrikeout) ? 1 : 0;
    logfontW->lfCharSet = DEFAULT_CHARSET;
    CopyName(logfontW->lfFaceName, m_family);
    return Ok;
}

const StringFormat* StringFormat::GenericDefault()
{
    static const StringFormat format;
    return &format;
}

const StringFormat* StringFormat::GenericTypographic()
{
    static const StringFormat format = [] {
        // A lambda builds the object because these fields are set after construction, while the
        // shared instance itself stays const. The typographic mark makes LayOut and MeasureString
        // leave out the side padding.
        StringFormat f(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
        f.m_trimming = StringTrimmingNone;
        f.m_typographic = true;
        return f;
    }();
    return &format;
}

// ---- Paths ----

GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode) : m_fillMode(fillMode)
{
    // Without usable arguments the path stays empty. Otherwise the copied figure counts as open,
    // so the next line or curve continues from its last point.
    if (points && types && count > 0) {
        m_points.assign(points, points + count);
        m_types.assign(types, types + count);
        m_newFigure = false;
    }
}

Status GraphicsPath::Reset()
{
    m_points.clear();
    m_types.clear();
    m_newFigure = true;
    m_fillMode = FillModeAlternate;
    return Ok;
}

void GraphicsPath::AddPoint(PointF point, BYTE type)
{
    m_points.push_back(point);
    m_types.push_back(type);
}

// Starts a figure at the point, or continues the open one with a line to it.
void GraphicsPath::Begin(PointF point)
{
    // AddLine(0, 0, 10, 0) followed by AddLine(10, 0, 10, 10) stores three points, since the
    // second call starts where the first ended. From another start, a connecting line would be
    // added first.
    if (m_newFigure || m_points.empty()) {
        AddPoint(point, PathPointTypeStart);
        m_newFigure = false;
    } else if (!m_points.back().Equals(point)) {
        AddPoint(point, PathPointTypeLine);
    }
}

Status GraphicsPath::CloseFigure()
{
    // The closing mark is a flag on the last point of the figure and adds no point. Afterwards the
    // next Begin starts a new figure.
    if (!m_types.empty())
        m_types.back() |= PathPointTypeCloseSubpath;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::CloseAllFigures()
{
    // A figure ends at the point before the next start point, or at the end of the path, so i runs
    // one past the last index. For start, line, line, start, line the points 2 and 4 get the flag.
    for (size_t i = 1; i <= m_types.size(); ++i)
        if (i == m_types.size() || (m_types[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            m_types[i - 1] |= PathPointTypeCloseSubpath;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    Begin(PointF(x1, y1));
    AddPoint(PointF(x2, y2), PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLines(const PointF* points, INT count)
{
    if (!points || count < 1)
        return InvalidParameter;
    // The first point may merge with the end of an open figure, while the others are added as they
    // are, repeated points included.
    Begin(points[0]);
    for (INT i = 1; i < count; ++i)
        AddPoint(points[i], PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLines(const Point* points, INT count)
{
    return points ? AddLines(ToF(points, count).data(), count) : InvalidParameter;
}

Status GraphicsPath::AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4)
{
    Begin(pt1);
    AddPoint(pt2, PathPointTypeBezier);
    AddPoint(pt3, PathPointTypeBezier);
    AddPoint(pt4, PathPointTypeBezier);
    return Ok;
}

Status GraphicsPath::AddBeziers(const PointF* points, INT count)
{
    // The first curve needs four points and each further one three, so 4, 7 and 10 are valid
    // counts.
    if (!points || count < 4 || (count - 1) % 3)
        return InvalidParameter;
    // Neighbouring curves share a point. Begin finds it already stored as the last one and does
    // not add it again.
    for (INT i = 0; i + 3 < count; i += 3)
        AddBezier(points[i], points[i + 1], points[i + 2], points[i + 3]);
    return Ok;
}

namespace {

// Appends a Qt path's elements to a GDI+ path as lines and Beziers.
void AppendQPath(GraphicsPath& path, const QPainterPath& q, bool closeEach)
{
    std::vector<PointF> pts;
    // Works through the path's public methods rather than pushing points directly, so the rules
    // for starting and closing figures stay with GraphicsPath.
    for (int i = 0; i < q.elementCount(); ++i) {
        const QPainterPath::Element e = q.elementAt(i);
        const PointF p(static_cast<REAL>(e.x), static_cast<REAL>(e.y));
        if (e.isMoveTo()) {
            // A move ends the subpath before it. The test on i keeps the first move from closing a
            // figure the path held before this call.
            if (closeEach && i > 0)
                path.CloseFigure();
            path.StartFigure();
            // The zero-length line plants the start point, so that GetLastPoint has something to
            // return for the element that follows.
            path.AddLine(p, p);
        } else if (e.isLineTo()) {
            // Starting from the stored last point makes Begin add nothing, so just the new end
            // point is appended.
            PointF last;
            path.GetLastPoint(&last);
            path.AddLine(last, p);
        } else if (e.type == QPainterPath::CurveToElement) {
            // Qt stores a cubic as a curve element with the first control point, followed by two
            // elements with the second control point and the end. They are read here and then
            // skipped.
            const QPainterPath::Element c2 = q.elementAt(i + 1), end = q.elementAt(i + 2);
            PointF last;
            path.GetLastPoint(&last);
            path.AddBezier(last, p, PointF(static_cast<REAL>(c2.x), static_cast<REAL>(c2.y)),
                           PointF(static_cast<REAL>(end.x), static_cast<REAL>(end.y)));
            i += 2;
        }
    }
    // No move follows the last subpath, so it is closed here.
    if (closeEach)
        path.CloseFigure();
}

}  // namespace

Status GraphicsPath::AddCurve(const PointF* points, INT count, REAL tension)
{
    if (!points || count < 2)
        return InvalidParameter;
    AppendQPath(*this, CardinalSpline(points, count, tension, false), false);
    return Ok;
}

Status GraphicsPath::AddClosedCurve(const PointF* points, INT count, REAL tension)
{
    if (!points || count < 3)
        return InvalidParameter;
    StartFigure();
    AppendQPath(*this, CardinalSpline(points, count, tension, true), true);
    return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    StartFigure();
    // The corners are written with their types directly and run from the top left clockwise in
    // screen coordinates. CloseFigure then marks the fourth one, so the closing edge is implied
    // and needs no fifth point.
    AddPoint(PointF(rect.X, rect.Y), PathPointTypeStart);
    AddPoint(PointF(rect.GetRight(), rect.Y), PathPointTypeLine);
    AddPoint(PointF(rect.GetRight(), rect.GetBottom()), PathPointTypeLine);
    AddPoint(PointF(rect.X, rect.GetBottom()), PathPointTypeLine);
    m_newFigure = false;
    return CloseFigure();
}

Status GraphicsPath::AddRectangle(const Rect& rect)
{
    return AddRectangle(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                              static_cast<REAL>(rect.Height)));
}

Status GraphicsPath::AddRectangles(const RectF* rects, INT count)
{
    if (!rects)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i)
        AddRectangle(rects[i]);
    return Ok;
}

Status GraphicsPath::AddEllipse(const RectF& rect)
{
    QPainterPath q;
    q.addEllipse(Q(rect));
    StartFigure();
    AppendQPath(*this, q, true);
    return Ok;
}

Status GraphicsPath::AddEllipse(const Rect& rect)
{
    return AddEllipse(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                            static_cast<REAL>(rect.Height)));
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count)
{
    if (!points || count < 3)
        return InvalidParameter;
    // Forces a new figure, since AddLines would otherwise connect the polygon to one that is still
    // open.
    StartFigure();
    AddLines(points, count);
    return CloseFigure();
}

Status GraphicsPath::AddPolygon(const Point* points, INT count)
{
    return points ? AddPolygon(ToF(points, count).data(), count) : InvalidParameter;
}

// GDI+ angles run clockwise on the screen (y down), Qt's counter-clockwise.
Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    QPainterPath q;
    // Places the path on the ellipse first, because arcTo would otherwise draw a line from the
    // origin to the start of the arc. Both angles change sign: start 0 and sweep 90 run from the
    // right edge to the bottom.
    q.arcMoveTo(Q(rect), -startAngle);
    q.arcTo(Q(rect), -startAngle, -sweepAngle);
    AppendQPath(*this, q, false);
    return Ok;
}

Status GraphicsPath::AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    QPainterPath q;
    // Starting at the centre makes arcTo draw the first straight side of the slice, and
    // closeSubpath draws the second.
    q.moveTo(Q(rect).center());
    q.arcTo(Q(rect), -startAngle, -sweepAngle);
    q.closeSubpath();
    StartFigure();
    AppendQPath(*this, q, true);
    return Ok;
}

Status GraphicsPath::AddPath(const GraphicsPath* addingPath, BOOL connect)
{
    if (!addingPath)
        return InvalidParameter;
    for (size_t i = 0; i < addingPath->m_points.size(); ++i) {
        BYTE type = addingPath->m_types[i];
        // To connect, the first point of the added path changes from a start to a line, while its
        // flag bits are kept. This needs an open figure to join; after a closed one the start
        // point stays a start.
        if (i == 0 && connect && !m_points.empty() && !m_newFigure)
            type = (type & ~PathPointTypePathTypeMask) | PathPointTypeLine;
        AddPoint(addingPath->m_points[i], type);
    }
    // The end of the path is now the end of the added one, so whether a figure is open is taken
    // over from there.
    m_newFigure = addingPath->m_newFigure;
    return Ok;
}

Status GraphicsPath::Transform(const Matrix* matrix)
{
    // A null matrix is accepted and leaves the points as they are.
    if (!matrix)
        return Ok;
    return matrix->TransformPoints(m_points.data(), static_cast<INT>(m_points.size()));
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const
{
    // The buffer must hold the whole path. A smaller one is rejected before anything is written;
    // GetPathTypes follows the same rule.
    if (!points || count < GetPointCount())
        return InvalidParameter;
    std::copy(m_points.begin(), m_points.end(), points);
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const
{
    if (!types || count < GetPointCount())
        return InvalidParameter;
    std::copy(m_types.begin(), m_types.end(), types);
    return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* lastPoint) const
{
    // On an empty path the output is left untouched.
    if (!lastPoint || m_points.empty())
        return InvalidParameter;
    *lastPoint = m_points.back();
    return Ok;
}

namespace {

QPainterPath ToQPath(const GraphicsPath& path)
{
    QPainterPath q;
    // The fill rule travels with the Qt path, so filling and hit tests treat overlapping parts as
    // the GDI+ fill mode says.
    q.setFillRule(path.GetFillMode() == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const auto& pts = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        const BYTE t = types[i] & PathPointTypePathTypeMask;
        BYTE flags = types[i];
        if (t == PathPointTypeStart) {
            q.moveTo(Q(pts[i]));
        } else if (t == PathPointTypeBezier && i + 2 < pts.size()) {
            // Takes three points at once, as they are stored. The closing flag sits on the last
            // point of a figure, so the flags are read again after the skip; those of the first
            // control point would miss it.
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

}  // namespace

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const
{
    if (!bounds)
        return InvalidParameter;
    QPainterPath q = ToQPath(*this);
    if (matrix) {
        REAL m[6];
        matrix->GetElements(m);
        // The path itself is mapped before its bounds are taken. Mapping the finished rectangle
        // would give too large a result for a rotated curve.
        q = ToQ(m).map(q);
    }
    QRectF r = q.controlPointRect().isEmpty() ? q.boundingRect() : q.boundingRect();
    if (pen) {
        // A stroke reaches half its width to either side, so a pen of width 4 grows the bounds by
        // 2 on each side. The width is added after the matrix and is not scaled by it.
        const double w = pen->GetWidth() / 2;
        r.adjust(-w, -w, w, w);
    }
    *bounds = RectF(static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
                    static_cast<REAL>(r.height()));
    return Ok;
}

BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics*) const
{
    // Tests the filled area under the path's fill mode, so a point inside a doubly covered part
    // can count as outside in alternate mode.
    return ToQPath(*this).contains(QPointF(x, y));
}

// ---- Regions ----

Region::Region() : m_data(std::make_unique<RegionData>()) {}

Region::Region(const RectF& rect) : Region()
{
    m_data->path.addRect(Q(rect));
    // The delegated constructor made an infinite region. Without clearing the flag, the rectangle
    // would be ignored.
    m_data->infinite = false;
}

Region::Region(const Rect& rect) : Region(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y),
                                                static_cast<REAL>(rect.Width), static_cast<REAL>(rect.Height)))
{
}

Region::Region(const GraphicsPath* path) : Region()
{
    // A null path gives an empty region rather than an infinite one. The HRGN constructor treats
    // an unknown handle in the same way.
    if (path)
        m_data->path = ToQPath(*path);
    m_data->infinite = false;
}

Region::Region(HRGN hRgn) : Region()
{
    auto region = platform::ui::LookupAs<platform::ui::GdiRegion>(hRgn, OBJ_REGION);
    if (region)
        m_data->path.addRegion(region->region);
    m_data->infinite = false;
}

// Copies the contents, so the two regions change independently of each other.
Region::Region(const Region& other) : m_data(std::make_unique<RegionData>(*other.m_data)) {}

// The constructors give each region its data, so the contents are copied in place without
// allocating a new block, and assigning a region to itself changes nothing.
Region& Region::operator=(const Region& other)
{
    *m_data = *other.m_data;
    return *this;
}

Region::~Region() = default;

Status Region::MakeInfinite()
{
    m_data->path = QPainterPath();
    m_data->infinite = true;
    return Ok;
}

Status Region::MakeEmpty()
{
    m_data->path = QPainterPath();
    m_data->infinite = false;
    return Ok;
}

namespace {

// An infinite region stands for a very large rectangle in combinations.
QPainterPath AreaOf(const RegionData& d)
{
    // The substitute is a square centred on the origin that reaches 4194304 units each way, which
    // path operations can work with.
    if (!d.infinite)
        return d.path;
    QPainterPath all;
    all.addRect(QRectF(-4194304, -4194304, 8388608, 8388608));
    return all;
}

}  // namespace

Status Region::Intersect(const RectF& rect)
{
    // The temporary region lives until the end of the full expression, so the pointer stays valid
    // for the whole call. Union and Exclude with a rectangle rely on the same rule.
    return Intersect(std::make_unique<Region>(rect).get());
}

Status Region::Intersect(const Region* region)
{
    if (!region)
        return InvalidParameter;
    // An infinite region intersected with another is that other one, so its data is copied, flag
    // included. In the reverse case this region stays as it is. Neither needs path arithmetic.
    if (m_data->infinite) {
        *m_data = *region->m_data;
        return Ok;
    }
    if (!region->m_data->infinite)
        m_data->path = m_data->path.intersected(region->m_data->path);
    return Ok;
}

Status Region::Union(const RectF& rect)
{
    return Union(std::make_unique<Region>(rect).get());
}

Status Region::Union(const Region* region)
{
    if (!region)
        return InvalidParameter;
    // An infinite operand on either side gives an infinite result, so the paths are joined just
    // when both are finite.
    if (region->m_data->infinite)
        return MakeInfinite();
    if (!m_data->infinite)
        m_data->path = m_data->path.united(region->m_data->path);
    return Ok;
}

Status Region::Exclude(const RectF& rect)
{
    return Exclude(std::make_unique<Region>(rect).get());
}

Status Region::Exclude(const Region* region)
{
    if (!region)
        return InvalidParameter;
    // Cutting a hole into an infinite region leaves the large square of AreaOf with that hole. The
    // result is a real path, so the flag has to go. Excluding an infinite region from a finite one
    // likewise subtracts the square.
    m_data->path = AreaOf(*m_data).subtracted(AreaOf(*region->m_data));
    m_data->infinite = false;
    return Ok;
}

Status Region::Xor(const Region* region)
{
    if (!region)
        return InvalidParameter;
    const QPainterPath a = AreaOf(*m_data), b = AreaOf(*region->m_data);
    // What lies in exactly one of the two areas: a without b, joined with b without a.
    m_data->path = a.subtracted(b).united(b.subtracted(a));
    m_data->infinite = false;
    return Ok;
}

Status Region::Translate(REAL dx, REAL dy)
{
    // An infinite region stays infinite when moved, since its flag is not touched and its path is
    // not used.
    m_data->path.translate(dx, dy);
    return Ok;
}

BOOL Region::IsVisible(REAL x, REAL y, const Graphics*) const
{
    return m_data->infinite || m_data->path.contains(QPointF(x, y));
}

BOOL Region::IsEmpty(const Graphics*) const
{
    // A region counts as empty when its bounds have no area, so one that has collapsed to a line
    // is empty too.
    return !m_data->infinite && m_data->path.boundingRect().isEmpty();
}

BOOL Region::IsInfinite(const Graphics*) const
{
    return m_data->infinite;
}

Status Region::GetBounds(RectF* rect, const Graphics*) const
{
    if (!rect)
        return InvalidParameter;
    // For an infinite region this is the large square from AreaOf, not an error.
    const QRectF r = AreaOf(*m_data).boundingRect();
    *rect = RectF(static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
                  static_cast<REAL>(r.height()));
    return Ok;
}

}  // namespace Gdiplus

// ---- Images and encoders ----

namespace Gdiplus {

const GUID EncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
const GUID ImageFormatMemoryBMP = {0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatTIFF = {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

namespace {

// One row ties what GDI+ reports about an encoder to the name under which Qt writes the format.
// Save finds a row by its class id and hands qtFormat to QImageWriter.
struct Codec {
    CLSID clsid;
    const GUID* format;
    const wchar_t* name;
    const wchar_t* description;
    const wchar_t* extensions;
    const wchar_t* mime;
    const char* qtFormat;
};

// The encoders' class ids: 557CF40n-1A04-11D3-9A73-0000F81EF32E, n by format.
constexpr CLSID EncoderClsid(uint32_t n)
{
    // The number is added to the first field, so 1 gives 557CF401 for JPEG and 6 gives 557CF406
    // for PNG.
    return CLSID{0x557cf400u + n, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

const Codec kCodecs[] = {
    {EncoderClsid(0), &ImageFormatBMP, L"Built-in BMP Codec", L"BMP", L"*.BMP;*.DIB;*.RLE", L"image/bmp", "BMP"},
    {EncoderClsid(1), &ImageFormatJPEG, L"Built-in JPEG Codec", L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg", "JPEG"},
    {EncoderClsid(2), &ImageFormatGIF, L"Built-in GIF Codec", L"GIF", L"*.GIF", L"image/gif", "GIF"},
    {EncoderClsid(5), &ImageFormatTIFF, L"Built-in TIFF Codec", L"TIFF", L"*.TIF;*.TIFF", L"image/tiff", "TIFF"},
    {EncoderClsid(6), &ImageFormatPNG, L"Built-in PNG Codec", L"PNG", L"*.PNG", L"image/png", "PNG"},
};

// Only the formats Qt can write here are offered.
std::vector<const Codec*> Encoders()
{
    // Qt lists its format names in lower case, so the table's names are lowered before the
    // comparison. The returned pointers refer to the static table and stay valid.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    std::vector<const Codec*> out;
    for (const Codec& c : kCodecs)
        if (writable.contains(QByteArray(c.qtFormat).toLower()))
            out.push_back(&c);
    return out;
}

size_t StringBytes(const wchar_t* s)
{
    // Size in bytes with the terminator, which is copied along: "BMP" takes 4 characters, or 16
    // bytes where wchar_t has 4.
    return (std::wcslen(s) + 1) * sizeof(wchar_t);
}

size_t CodecStringBytes(const Codec& c)
{
    // Must count the same strings that GetImageEncoders writes, the empty DllName with its
    // terminator included. Otherwise the reported size would not cover what is copied into the
    // caller's block.
    return StringBytes(c.name) + StringBytes(L"") + StringBytes(c.description) + StringBytes(c.extensions) +
           StringBytes(c.mime);
}

GUID FormatOfReader(const QByteArray& format)
{
    // Qt may name a format in two ways, such as "jpg" and "jpeg", so both lead to one id. A format
    // that is not listed is reported as an in-memory bitmap.
    const QByteArray f = format.toLower();
    if (f == "png")
        return ImageFormatPNG;
    if (f == "jpeg" || f == "jpg")
        return ImageFormatJPEG;
    if (f == "gif")
        return ImageFormatGIF;
    if (f == "tiff" || f == "tif")
        return ImageFormatTIFF;
    if (f == "bmp")
        return ImageFormatBMP;
    return ImageFormatMemoryBMP;
}

Status LoadInto(ImageData& data, const WCHAR* filename)
{
    if (!filename)
        return InvalidParameter;
    // A missing file and an undecodable one give different statuses. `data` is not touched until
    // the image has been read, so after a failure the object holds a null image.
    const QString path = QString::fromWCharArray(filename);
    if (!QFileInfo::exists(path))
        return FileNotFound;
    QImageReader reader(path);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        return UnknownImageFormat;
    data.rawFormat = FormatOfReader(format);
    // The reported format follows the decoded pixels, with or without alpha, and not the bit depth
    // of the file.
    data.format = image.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    data.image = image.convertToFormat(QtFormatOf(data.format));
    return Ok;
}

}  // namespace

Status GetImageEncodersSize(UINT* numEncoders, UINT* size)
{
    if (!numEncoders || !size)
        return InvalidParameter;
    const auto encoders = Encoders();
    // The caller allocates one block for the records and their strings, so both are counted in
    // bytes.
    size_t total = encoders.size() * sizeof(ImageCodecInfo);
    for (const Codec* c : encoders)
        total += CodecStringBytes(*c);
    *numEncoders = static_cast<UINT>(encoders.size());
    *size = static_cast<UINT>(total);
    return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders)
{
    // The numbers are computed afresh and compared with the caller's. The count has to match
    // exactly because the strings begin right after that many records.
    UINT count = 0, needed = 0;
    GetImageEncodersSize(&count, &needed);
    if (!encoders || numEncoders != count || size < needed)
        return GenericError;
    // Records first, then their strings, all inside the caller's block.
    BYTE* strings = reinterpret_cast<BYTE*>(encoders + count);
    // Copies a string to the cursor, moves the cursor past its terminator and returns where the
    // copy begins. The records thus point into the caller's own block and are released together
    // with it.
    const auto put = [&strings](const wchar_t* s) {
        const size_t bytes = StringBytes(s);
        std::memcpy(strings, s, bytes);
        const auto* at = reinterpret_cast<const WCHAR*>(strings);
        strings += bytes;
        return at;
    };
    const auto list = Encoders();
    for (UINT i = 0; i < count; ++i) {
        const Codec& c = *list[i];
        ImageCodecInfo& info = encoders[i];
        // Clears the record first, so that fields not set below are zero.
        info = ImageCodecInfo{};
        info.Clsid = c.clsid;
        info.FormatID = *c.format;
        info.CodecName = put(c.name);
        info.DllName = put(L"");
        info.FormatDescription = put(c.description);
        info.FilenameExtension = put(c.extensions);
        info.MimeType = put(c.mime);
        info.Flags = 0x00010007;  // encoder, decoder, supports bitmaps, built in
        info.Version = 1;
    }
    return Ok;
}

// Gives each image its data from the start, so the getters can use m_data without a null check
// even after a failed load.
Image::Image() : m_data(std::make_unique<ImageData>()) {}

Image::Image(const WCHAR* filename, BOOL) : Image()
{
    m_status = LoadInto(*m_data, filename);
}

Image::~Image() = default;

Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement)
{
    // Returns an object even when loading failed. The caller owns it and learns the outcome from
    // GetLastStatus.
    return new Image(filename, useEmbeddedColorManagement);
}

Image* Image::Clone() const
{
    // The clone has data of its own and does not take over a lock: just the pixels, the formats
    // and the status are copied, so it starts unlocked.
    auto* copy = new Image();
    *copy->m_data = ImageData{};
    copy->m_data->image = m_data->image.copy();
    copy->m_data->format = m_data->format;
    copy->m_data->rawFormat = m_data->rawFormat;
    copy->m_status = m_status;
    return copy;
}

UINT Image::GetWidth() const { return m_data->image.isNull() ? 0 : static_cast<UINT>(m_data->image.width()); }
UINT Image::GetHeight() const { return m_data->image.isNull() ? 0 : static_cast<UINT>(m_data->image.height()); }
PixelFormat Image::GetPixelFormat() const { return m_data->format; }
ImageType Image::GetType() const { return m_data->image.isNull() ? ImageTypeUnknown : ImageTypeBitmap; }
Status Image::GetLastStatus() const
{
    // Reading the status resets it, so a second call in a row returns Ok.
    const Status s = m_status;
    m_status = Ok;
    return s;
}

Status Image::GetRawFormat(GUID* format) const
{
    if (!format)
        return InvalidParameter;
    *format = m_data->rawFormat;
    return Ok;
}

Status Image::GetBounds(RectF* srcRect, Unit* srcUnit) const
{
    if (!srcRect || !srcUnit)
        return InvalidParameter;
    *srcRect = RectF(0, 0, static_cast<REAL>(GetWidth()), static_cast<REAL>(GetHeight()));
    *srcUnit = UnitPixel;
    return Ok;
}

Status Image::Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams)
{
    if (!filename || !clsidEncoder || m_data->image.isNull())
        return InvalidParameter;
    const Codec* codec = nullptr;
    // Searches just the encoders Qt can write, so a class id from the table whose format is
    // unavailable is treated like an unknown one.
    for (const Codec* c : Encoders())
        if (c->clsid == *clsidEncoder)
            codec = c;
    if (!codec)
        return FileNotFound;  // no encoder with that class id
    // -1 means that the caller gave no quality, and the writer then keeps its own default.
    int quality = -1;
    if (encoderParams)
        for (UINT i = 0; i < encoderParams->Count; ++i) {
            const EncoderParameter& p = encoderParams->Parameter[i];
            // Other parameters are skipped, and the last quality given wins. The value is read as
            // a ULONG and capped at 100, so 150 counts as 100.
            if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value)
                quality = static_cast<int>(std::min<ULONG>(100, *static_cast<const ULONG*>(p.Value)));
        }
    QImageWriter writer(QString::fromWCharArray(filename), codec->qtFormat);
    if (quality >= 0)
        writer.setQuality(quality);
    QImage out = m_data->image;
    // JPEG and BMP are written without alpha. For the other formats the alpha channel is kept when
    // the image has one, in its non-premultiplied form.
    if (std::strcmp(codec->qtFormat, "JPEG") == 0 || std::strcmp(codec->qtFormat, "BMP") == 0)
        out = out.convertToFormat(QImage::Format_RGB32);
    else
        out = out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!writer.write(out))
        return writer.error() == QImageWriter::DeviceError ? Win32Error : GenericError;
    return Ok;
}

// ---- Bitmaps ----

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    m_data = std::make_unique<ImageData>();
    // Indexed formats are refused because the storage has no palette.
    if (width <= 0 || height <= 0 || (format & PixelFormatIndexed)) {
        m_status = InvalidParameter;
        return;
    }
    m_data->format = format;
    m_data->rawFormat = ImageFormatMemoryBMP;
    m_data->image = QImage(width, height, QtFormatOf(format));
    // New bitmaps are transparent black, or black without alpha.
    m_data->image.fill(m_data->image.hasAlphaChannel() ? Qt::transparent : Qt::black);
    // QImage reports a failed allocation by being null. Filling a null image does nothing, so the
    // check may come after it.
    if (m_data->image.isNull())
        m_status = OutOfMemory;
}

Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) : Bitmap(width, height, format)
{
    // A null scan0 leaves the blank bitmap that the delegated constructor made, and an error from
    // there is kept.
    if (m_status != Ok || !scan0)
        return;
    const auto layout = LockFormatOf(format);
    if (!layout) {
        m_status = InvalidParameter;
        return;
    }
    // This image wraps the caller's memory without copying it. When layout and storage format are
    // equal, as for 32bppARGB, the conversion returns the same shared pixels, so the block has to
    // outlive the bitmap. For 24bppRGB the conversion makes a copy of its own.
    const QImage source(scan0, width, height, stride, *layout);
    m_data->image = source.convertToFormat(QtFormatOf(format));
}

Bitmap::Bitmap(INT width, INT height, Graphics*) : Bitmap(width, height, PixelFormat32bppPARGB) {}

Bitmap::Bitmap(const WCHAR* filename, BOOL)
{
    m_data = std::make_unique<ImageData>();
    m_status = LoadInto(*m_data, filename);
}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE)
{
    m_data = std::make_unique<ImageData>();
    auto bitmap = platform::ui::LookupAs<platform::ui::GdiBitmap>(hbm, OBJ_BITMAP);
    if (!bitmap) {
        m_status = InvalidParameter;
        return;
    }
    m_data->format = PixelFormat32bppRGB;
    m_data->rawFormat = ImageFormatMemoryBMP;
    // The pixels are taken as opaque: converting to RGB32 drops an alpha channel, and the format
    // reported is 32bppRGB to match.
    m_data->image = bitmap->image.convertToFormat(QImage::Format_RGB32);
}

Bitmap::Bitmap(HICON hicon)
{
    m_data = std::make_unique<ImageData>();
    auto icon = platform::ui::LookupAs<platform::ui::GdiIcon>(hicon, platform::ui::kObjIcon);
    if (!icon) {
        m_status = InvalidParameter;
        return;
    }
    m_data->format = PixelFormat32bppARGB;
    m_data->rawFormat = ImageFormatMemoryBMP;
    // Unlike the HBITMAP constructor this one keeps alpha, which carries the transparent parts of
    // the icon.
    m_data->image = icon->image.convertToFormat(QImage::Format_ARGB32);
}

Image* Bitmap::Clone() const
{
    return Clone(0, 0, static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()), m_data->format);
}

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const
{
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) const
{
    auto* copy = new Bitmap();
    copy->m_data = std::make_unique<ImageData>();
    // The part must lie wholly inside the bitmap. QImage::copy would accept an overhanging
    // rectangle and fill the outside, so the test comes first. The caller gets an object with an
    // error status and owns it in either case.
    if (!QRect(0, 0, static_cast<int>(GetWidth()), static_cast<int>(GetHeight())).contains(QRect(x, y, width, height))) {
        copy->m_status = InvalidParameter;
        return copy;
    }
    copy->m_data->format = format;
    copy->m_data->rawFormat = m_data->rawFormat;
    copy->m_data->image = m_data->image.copy(x, y, width, height).convertToFormat(QtFormatOf(format));
    return copy;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!color || !m_data->image.valid(x, y))
        return InvalidParameter;
    // Reading through QColor gives plain colour values even when the storage is premultiplied.
    QRgb argb = m_data->image.pixelColor(x, y).rgba();
    // The top byte has no meaning in an image without alpha, so the colour is reported as opaque.
    if (!m_data->image.hasAlphaChannel())
        argb |= 0xFF000000u;
    *color = Color(argb);
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!m_data->image.valid(x, y))
        return InvalidParameter;
    // UnlockBits writes the locked area back from its buffer and would overwrite a pixel set in
    // the meantime.
    if (m_data->locked)
        return WrongState;
    m_data->image.setPixelColor(x, y, Q(color));
    return Ok;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData)
{
    if (!lockedBitmapData)
        return InvalidParameter;
    if (m_data->locked)
        return WrongState;
    // A null rectangle locks the whole image.
    const QRect area = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : m_data->image.rect();
    const auto layout = LockFormatOf(format);
    // Checked before any state changes, so a refused lock leaves the bitmap unlocked.
    if (!layout || area.isEmpty() || !m_data->image.rect().contains(area))
        return InvalidParameter;
    ImageData& d = *m_data;
    // A copy of the area in the requested layout. The caller works on a buffer and not on the
    // bitmap, which stays unchanged until UnlockBits.
    const QImage part = d.image.copy(area).convertToFormat(*layout);
    d.locked = true;
    d.lockRect = area;
    d.lockFlags = flags;
    d.lockFormat = format;
    d.userBuffer = nullptr;
    if (flags & ImageLockModeUserInputBuf) {
        // The flag promises a buffer in Scan0. Without one the lock set above is taken back, so
        // that a later LockBits can succeed.
        if (!lockedBitmapData->Scan0) {
            d.locked = false;
            return InvalidParameter;
        }
        d.userBuffer = lockedBitmapData->Scan0;
        d.userStride = lockedBitmapData->Stride;
    } else {
        // Takes the rows with their padding, since the stride reported below is the padded row
        // length: 3 pixels of 24bppRGB are 9 bytes in a 12-byte row.
        d.lockBuffer.assign(part.constBits(), part.constBits() + part.sizeInBytes());
    }
    const INT stride = d.userBuffer ? d.userStride : static_cast<INT>(part.bytesPerLine());
    BYTE* base = d.userBuffer ? static_cast<BYTE*>(d.userBuffer) : d.lockBuffer.data();
    // A caller's buffer is filled just for reading, row by row because its stride may differ.
    // Whole padded rows are copied, so it needs room for that length in each row, 12 bytes for 3
    // pixels of 24bppRGB.
    if (d.userBuffer && (flags & ImageLockModeRead))
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(base + static_cast<ptrdiff_t>(y) * stride, part.constScanLine(y), static_cast<size_t>(part.bytesPerLine()));
    lockedBitmapData->Width = static_cast<UINT>(area.width());
    lockedBitmapData->Height = static_cast<UINT>(area.height());
    lockedBitmapData->Stride = stride;
    lockedBitmapData->PixelFormat = format;
    lockedBitmapData->Scan0 = base;
    lockedBitmapData->Reserved = 0;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* lockedBitmapData)
{
    ImageData& d = *m_data;
    if (!lockedBitmapData || !d.locked)
        return WrongState;
    d.locked = false;
    // Without the write flag the buffer is dropped, and changes the caller made in it do not reach
    // the bitmap.
    if (d.lockFlags & ImageLockModeWrite) {
        // Wraps the caller's buffer as an image without copying. Address and stride come from the
        // BitmapData passed in, while size and layout come from the values kept by LockBits.
        const QImage written(static_cast<const uchar*>(lockedBitmapData->Scan0), d.lockRect.width(), d.lockRect.height(),
                             lockedBitmapData->Stride, *LockFormatOf(d.lockFormat));
        // Converting to the storage format first makes the bytes of both images compatible, so
        // that whole rows can be copied.
        const QImage converted = written.convertToFormat(d.image.format());
        const size_t rowBytes = static_cast<size_t>(d.lockRect.width()) * (converted.depth() / 8);
        // The rows land at the place that was locked. With a left edge of 10 and 4 bytes per
        // pixel, the copy starts 40 bytes into the row.
        for (int y = 0; y < converted.height(); ++y)
            std::memcpy(d.image.scanLine(d.lockRect.top() + y) + d.lockRect.left() * (d.image.depth() / 8),
                        converted.constScanLine(y), rowBytes);
    }
    // Must follow the copy, since Scan0 may point into this buffer.
    d.lockBuffer.clear();
    d.userBuffer = nullptr;
    return Ok;
}

Status Bitmap::GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn)
{
    if (!hbmReturn)
        return InvalidParameter;
    QImage composed(m_data->image.size(), QImage::Format_RGB32);
    // The result has no alpha, so transparent parts show this colour. Its own alpha is replaced by
    // 255.
    composed.fill(Q(Color(255, colorBackground.GetR(), colorBackground.GetG(), colorBackground.GetB())));
    {
        // The inner block ends the painter before `composed` is handed on; a QImage should not be
        // shared while a painter is active on it.
        QPainter p(&composed);
        p.drawImage(0, 0, m_data->image);
    }
    auto bitmap = std::make_shared<platform::ui::GdiBitmap>();
    bitmap->image = composed;
    *hbmReturn = static_cast<HBITMAP>(platform::ui::Register(bitmap));
    return Ok;
}

Status Bitmap::GetHICON(HICON* hicon)
{
    if (!hicon)
        return InvalidParameter;
    auto icon = std::make_shared<platform::ui::GdiIcon>();
    icon->image = m_data->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    *hicon = static_cast<HICON>(platform::ui::Register(icon));
    return Ok;
}

}  // namespace Gdiplus

// ---- Graphics ----

namespace Gdiplus {

Graphics::Graphics(HDC hdc) : m_impl(std::make_unique<GraphicsImpl>())
{
    auto dc = platform::ui::LookupDc(hdc);
    // Without a host Painter() returns null, so on an unusable Graphics the drawing calls fail in
    // an orderly way instead of crashing.
    if (!dc || !dc->host) {
        m_impl->last = InvalidParameter;
        return;
    }
    m_impl->host = dc->host;
    m_impl->image = dc->image;
    m_impl->sourceDc = hdc;
    // The clip and the origins of the DC are read at this moment. Changes made to the DC
    // afterwards do not reach this object.
    m_impl->baseClip = dc->EffectiveClip();
    // Drawing on a DC starts from the DC's origins, as its own GDI drawing does.
    m_impl->origin = QTransform::fromTranslate(dc->state.viewportOrg.x - dc->state.windowOrg.x,
                                               dc->state.viewportOrg.y - dc->state.windowOrg.y);
}

Graphics::Graphics(Image* image) : m_impl(std::make_unique<GraphicsImpl>())
{
    if (!image || image->Data().image.isNull()) {
        m_impl->last = InvalidParameter;
        return;
    }
    if (image->Data().format & PixelFormatIndexed) {
        m_impl->last = OutOfMemory;  // as the platform answers for indexed images
        return;
    }
    // A borrowed pointer into the image, which therefore has to outlive this Graphics.
    m_impl->image = &image->Data().image;
    m_impl->host = PainterHost::For(m_impl->image);
}

Graphics::Graphics(HWND hwnd, BOOL) : m_impl(std::make_unique<GraphicsImpl>())
{
    HDC hdc = ::GetDC(hwnd);
    auto dc = platform::ui::LookupDc(hdc);
    if (!dc || !dc->host) {
        m_impl->last = InvalidParameter;
        return;
    }
    // Remembered together with the window, because the destructor has to release this DC with
    // both.
    m_impl->ownDc = hdc;
    m_impl->ownDcWindow = hwnd;
    m_impl->host = dc->host;
    m_impl->image = dc->image;
    m_impl->sourceDc = hdc;
}

Graphics::~Graphics()
{
    // The host knows this object by its address, so it must be told before that address goes away.
    // The reference is dropped next, and the DCs are given back last.
    if (m_impl->host)
        m_impl->host->Forget(m_impl.get());
    m_impl->host.reset();
    if (m_impl->lentDc)
        ::DeleteDC(m_impl->lentDc);
    if (m_impl->ownDc)
        ::ReleaseDC(m_impl->ownDcWindow, m_impl->ownDc);
}

Status Graphics::GetLastStatus() const
{
    const Status s = m_impl->last;
    m_impl->last = Ok;
    return s;
}

HDC Graphics::GetHDC()
{
    // A Graphics made from a DC hands that DC back. For an image a DC is created on first request
    // and reused until ReleaseHDC or the destructor deletes it.
    if (m_impl->sourceDc)
        return m_impl->sourceDc;
    if (!m_impl->lentDc)
        m_impl->lentDc = platform::ui::CreateDcOnImage(m_impl->image);
    return m_impl->lentDc;
}

void Graphics::ReleaseHDC(HDC hdc)
{
    // Just the DC created by GetHDC is deleted here; one that came from outside stays with its
    // owner.
    if (hdc && hdc == m_impl->lentDc) {
        ::DeleteDC(hdc);
        m_impl->lentDc = nullptr;
    }
    // Drawing through the DC may have left another clip on the painter, so the next Painter() call
    // sets it again.
    m_impl->dirty = true;
}

void Graphics::Flush(int)
{
    // Ends the painting on the host. The next drawing call begins again through Painter().
    if (m_impl->host)
        m_impl->host->End();
}

// Generates a setter and getter pair for a plain field. The setters do not mark the object dirty,
// because Painter() passes these values on each time it is asked.
#define GDIPLUS_SETTER(Name, Type, field)       \
    Status Graphics::Set##Name(Type value)      \
    {                                           \
        m_impl->field = value;                  \
        return Ok;                              \
    }                                           \
    Type Graphics::Get##Name() const { return m_impl->field; }

GDIPLUS_SETTER(SmoothingMode, SmoothingMode, smoothing)
GDIPLUS_SETTER(TextRenderingHint, TextRenderingHint, textHint)
GDIPLUS_SETTER(CompositingMode, CompositingMode, compositing)
GDIPLUS_SETTER(InterpolationMode, InterpolationMode, interpolation)
GDIPLUS_SETTER(PixelOffsetMode, PixelOffsetMode, pixelOffset)
#undef GDIPLUS_SETTER

Status Graphics::SetCompositingQuality(CompositingQuality) { return Ok; }

// Pixels are the only page unit; a graphics starts in it and stays there.
Status Graphics::SetPageUnit(Unit unit)
{
    // Accepts the units that equal one pixel here. Another unit is recorded as a failure rather
    // than drawn at the wrong size.
    return unit == UnitPixel || unit == UnitDisplay || unit == UnitWorld ? Ok : m_impl->Fail(NotImplemented);
}

Unit Graphics::GetPageUnit() const { return UnitDisplay; }

Status Graphics::SetPageScale(REAL scale)
{
    // A scale of 1 changes nothing and is accepted; other values are refused.
    return scale == 1.0f ? Ok : m_impl->Fail(NotImplemented);
}

REAL Graphics::GetDpiX() const { return 96.0f; }
REAL Graphics::GetDpiY() const { return 96.0f; }

Status Graphics::SetTransform(const Matrix* matrix)
{
    if (!matrix)
        return InvalidParameter;
    REAL m[6];
    matrix->GetElements(m);
    m_impl->world = ToQ(m);
    return Ok;
}

Status Graphics::ResetTransform()
{
    m_impl->world = QTransform();
    return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return InvalidParameter;
    const QTransform& t = m_impl->world;
    return matrix->SetElements(static_cast<REAL>(t.m11()), static_cast<REAL>(t.m12()), static_cast<REAL>(t.m21()),
                               static_cast<REAL>(t.m22()), static_cast<REAL>(t.dx()), static_cast<REAL>(t.dy()));
}

Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return InvalidParameter;
    REAL m[6];
    matrix->GetElements(m);
    // Calls build on each other, and with prepend the latest one acts first on the coordinates:
    // after ScaleTransform(2, 2), a translation by 10 moves the drawing by 20 pixels.
    m_impl->world = Combine(m_impl->world, ToQ(m), order);
    return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    m_impl->world = Combine(m_impl->world, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    m_impl->world = Combine(m_impl->world, QTransform::fromScale(sx, sy), order);
    return Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    m_impl->world = Combine(m_impl->world, QTransform().rotate(angle), order);
    return Ok;
}

namespace {

// Combines a new clip area (device pixels) with the current one; none means unlimited.
std::optional<QPainterPath> CombineClip(const std::optional<QPainterPath>& current, const QPainterPath& area,
                                        CombineMode mode, QSize surface)
{
    // The whole surface takes the place of a missing clip where a mode has to compute with one.
    // Excluding the left half of a 100 x 100 surface from no clip leaves x from 50 to 100.
    QPainterPath all;
    all.addRect(QRectF(QPointF(0, 0), QSizeF(surface)));
    const QPainterPath now = current ? *current : all;
    switch (mode) {
    case CombineModeReplace: return area;
    case CombineModeIntersect: return now.intersected(area);
    // Adding to an unlimited clip leaves it unlimited, so no value is returned instead of the
    // surface rectangle.
    case CombineModeUnion: return current ? std::optional(now.united(area)) : std::nullopt;
    case CombineModeXor: return now.subtracted(area).united(area.subtracted(now));
    case CombineModeExclude: return now.subtracted(area);
    // The reverse of exclude: what the new area has beyond the current clip.
    case CombineModeComplement: return area.subtracted(now);
    }
    return current;
}

}  // namespace

// Maps the area from world to device coordinates, stores the combination and marks the clip as
// changed. The macro returns from the method that uses it, so nothing may follow it there. It
// leaves out the half-pixel shift of Device(), as clip edges lie on pixel borders.
#define GDIPLUS_CLIP(area, mode)                                                                   \
    do {                                                                                           \
        m_impl->clip = CombineClip(m_impl->clip, (m_impl->world * m_impl->origin).map(area), mode, m_impl->SurfaceSize()); \
        m_impl->dirty = true;                                                                      \
        return Ok;                                                                                 \
    } while (false)

Status Graphics::SetClip(const RectF& rect, CombineMode combineMode)
{
    QPainterPath area;
    area.addRect(Q(rect));
    GDIPLUS_CLIP(area, combineMode);
}

Status Graphics::SetClip(const Rect& rect, CombineMode combineMode)
{
    return SetClip(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                         static_cast<REAL>(rect.Height)),
                   combineMode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode combineMode)
{
    if (!path)
        return InvalidParameter;
    // The clip is a converted copy, so later changes to the path do not affect it.
    const QPainterPath area = ToQPath(*path);
    GDIPLUS_CLIP(area, combineMode);
}

Status Graphics::SetClip(const Region* region, CombineMode combineMode)
{
    if (!region)
        return InvalidParameter;
    // Replacing by an infinite region means no clip at all. Resetting keeps IsClipEmpty and
    // GetClipBounds working with the surface instead of the large square of AreaOf.
    if (region->Data().infinite && combineMode == CombineModeReplace)
        return ResetClip();
    const QPainterPath area = AreaOf(region->Data());
    GDIPLUS_CLIP(area, combineMode);
}

Status Graphics::SetClip(HRGN hRgn, CombineMode combineMode)
{
    auto region = platform::ui::LookupAs<platform::ui::GdiRegion>(hRgn, OBJ_REGION);
    if (!region)
        return InvalidParameter;
    QPainterPath area;
    area.addRegion(region->region);  // device units already
    // Combined without the world transform and origin, unlike the other overloads.
    m_impl->clip = CombineClip(m_impl->clip, area, combineMode, m_impl->SurfaceSize());
    m_impl->dirty = true;
    return Ok;
}
#undef GDIPLUS_CLIP

Status Graphics::IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
Status Graphics::IntersectClip(const Rect& rect) { return SetClip(rect, CombineModeIntersect); }
Status Graphics::ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }

Status Graphics::ResetClip()
{
    m_impl->clip.reset();
    m_impl->dirty = true;
    return Ok;
}

Status Graphics::GetClipBounds(RectF* rect) const
{
    if (!rect)
        return InvalidParameter;
    // Without a clip the bounds are those of the surface.
    QRectF bounds = m_impl->clip ? m_impl->clip->boundingRect() : QRectF(QPointF(0, 0), QSizeF(m_impl->SurfaceSize()));
    // The clip is kept in device pixels but reported in world coordinates: on a 200 x 100 surface
    // with a scale of 2, the result is 100 x 50.
    bounds = (m_impl->world * m_impl->origin).inverted().mapRect(bounds);
    *rect = RectF(static_cast<REAL>(bounds.x()), static_cast<REAL>(bounds.y()), static_cast<REAL>(bounds.width()),
                  static_cast<REAL>(bounds.height()));
    return Ok;
}

BOOL Graphics::IsClipEmpty() const
{
    // A missing clip is unlimited and therefore not empty.
    return m_impl->clip && m_impl->clip->boundingRect().isEmpty();
}

BOOL Graphics::IsVisible(const PointF& point) const
{
    // The point is moved to device pixels, where both the surface and the clip are described.
    const QPointF d = (m_impl->world * m_impl->origin).map(Q(point));
    if (!QRectF(QPointF(0, 0), QSizeF(m_impl->SurfaceSize())).contains(d))
        return FALSE;
    return !m_impl->clip || m_impl->clip->contains(d);
}

GraphicsState Graphics::Save()
{
    GraphicsImpl& g = *m_impl;
    g.saved.push_back(GraphicsState_{g.world, g.clip, g.smoothing, g.textHint, g.compositing, g.interpolation, g.pixelOffset});
    // The size after the push, so the first token is 1 and 0 can stand for an invalid one.
    return static_cast<GraphicsState>(g.saved.size());
}

Status Graphics::Restore(GraphicsState gstate)
{
    GraphicsImpl& g = *m_impl;
    if (gstate == 0 || gstate > g.saved.size())
        return InvalidParameter;
    // Has to be a copy, since the element is removed in the next step.
    const GraphicsState_ s = g.saved[gstate - 1];
    // Drops the restored state and those saved after it. After three saves, Restore(2) leaves just
    // the first, and tokens 2 and 3 are no longer valid.
    g.saved.resize(gstate - 1);
    g.world = s.world;
    g.clip = s.clip;
    g.smoothing = s.smoothing;
    g.textHint = s.textHint;
    g.compositing = s.compositing;
    g.interpolation = s.interpolation;
    g.pixelOffset = s.pixelOffset;
    // The clip may differ from the one on the painter.
    g.dirty = true;
    return Ok;
}

Status Graphics::Clear(const Color& color)
{
    QPainter* p = m_impl->Painter();
    if (!p)
        return m_impl->Fail(InvalidParameter);
    // The painter is shared through the host, so the transform and mode changed here are put back
    // afterwards.
    p->save();
    // The surface size is in device pixels, so the world transform must not apply. The clip stays
    // in force and limits what is cleared.
    p->resetTransform();
    // Replaces the pixels instead of blending, so clearing with a transparent colour really
    // erases.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(QPoint(0, 0), m_impl->SurfaceSize()), Q(color));
    p->restore();
    return Ok;
}

namespace {

// Common path of the outline methods: check the pen, get the painter, set pen and no brush, then
// call draw. The callback receives world coordinates unchanged, as the transform is already set.
// Failures end up in the last status.
template <class Draw>
Status Stroke(GraphicsImpl& g, const Pen* pen, Draw draw)
{
    if (!pen)
        return g.Fail(InvalidParameter);
    QPainter* p = g.Painter();
    if (!p)
        return g.Fail(InvalidParameter);
    p->setPen(BrushAccess::ToQPen(pen));
    p->setBrush(Qt::NoBrush);
    draw(*p);
    return Ok;
}

// Counterpart of Stroke for filled shapes. The callback runs twice for a hatch with a visible
// background, so it must draw the same shape each time and have no other effect.
template <class Draw>
Status Fill(GraphicsImpl& g, const Brush* brush, Draw draw)
{
    if (!brush)
        return g.Fail(InvalidParameter);
    QPainter* p = g.Painter();
    if (!p)
        return g.Fail(InvalidParameter);
    // Without a pen, drawRect and the like cover the interior and add no outline.
    p->setPen(Qt::NoPen);
    if (auto back = BrushAccess::HatchBackground(brush)) {
        p->setBrush(*back);
        draw(*p);
    }
    p->setBrush(BrushAccess::ToQBrush(brush));
    draw(*p);
    return Ok;
}

QPolygonF Polygon(const PointF* points, INT count)
{
    QPolygonF polygon;
    for (INT i = 0; i < count; ++i)
        polygon << Q(points[i]);
    return polygon;
}

}  // namespace

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawLine(QLineF(x1, y1, x2, y2)); });
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    if (!points || count < 2)
        return m_impl->Fail(InvalidParameter);
    const QPolygonF polyline = Polygon(points, count);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPolyline(polyline); });
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count)
{
    return points ? DrawLines(pen, ToF(points, count).data(), count) : m_impl->Fail(InvalidParameter);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawRect(Q(rect)); });
}

Status Graphics::DrawRectangle(const Pen* pen, const Rect& rect)
{
    return DrawRectangle(pen, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                    static_cast<REAL>(rect.Height)));
}

Status Graphics::DrawRectangles(const Pen* pen, const RectF* rects, INT count)
{
    if (!rects)
        return m_impl->Fail(InvalidParameter);
    // Stops at the first failure and returns it; rectangles before it stay drawn. A count of zero
    // or less draws nothing and gives Ok.
    for (INT i = 0; i < count; ++i)
        if (Status s = DrawRectangle(pen, rects[i]); s != Ok)
            return s;
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawRect(Q(rect)); });
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect)
{
    return FillRectangle(brush, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y),
                                      static_cast<REAL>(rect.Width), static_cast<REAL>(rect.Height)));
}

Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, INT count)
{
    if (!rects)
        return m_impl->Fail(InvalidParameter);
    for (INT i = 0; i < count; ++i)
        if (Status s = FillRectangle(brush, rects[i]); s != Ok)
            return s;
    return Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect)
{
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawEllipse(Q(rect)); });
}

Status Graphics::DrawEllipse(const Pen* pen, const Rect& rect)
{
    return DrawEllipse(pen, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                  static_cast<REAL>(rect.Height)));
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawEllipse(Q(rect)); });
}

Status Graphics::FillEllipse(const Brush* brush, const Rect& rect)
{
    return FillEllipse(brush, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y),
                                    static_cast<REAL>(rect.Width), static_cast<REAL>(rect.Height)));
}

// GDI+ angles run clockwise on the screen; Qt's in 1/16 degree counter-clockwise.
Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    QPainterPath path;
    // Starts on the ellipse itself, so that no line leads in from the origin. The negated angles
    // turn Qt's direction into that of GDI+, as in GraphicsPath::AddArc.
    path.arcMoveTo(Q(rect), -startAngle);
    path.arcTo(Q(rect), -startAngle, -sweepAngle);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    QPainterPath path;
    // The path runs from the centre to the arc, along it and back, so the outline includes both
    // straight sides.
    path.moveTo(Q(rect).center());
    path.arcTo(Q(rect), -startAngle, -sweepAngle);
    path.closeSubpath();
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    QPainterPath path;
    path.moveTo(Q(rect).center());
    path.arcTo(Q(rect), -startAngle, -sweepAngle);
    path.closeSubpath();
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    if (!points || count < 2)
        return m_impl->Fail(InvalidParameter);
    const QPolygonF polygon = Polygon(points, count);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPolygon(polygon); });
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count)
{
    return points ? DrawPolygon(pen, ToF(points, count).data(), count) : m_impl->Fail(InvalidParameter);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode)
{
    if (!points || count < 3)
        return m_impl->Fail(InvalidParameter);
    const QPolygonF polygon = Polygon(points, count);
    // drawPolygon takes the rule as an argument. In a five-pointed star drawn with one line, the
    // middle is filled in winding mode and left open in alternate mode.
    const Qt::FillRule rule = fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill;
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPolygon(polygon, rule); });
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode)
{
    return points ? FillPolygon(brush, ToF(points, count).data(), count, fillMode) : m_impl->Fail(InvalidParameter);
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4)
{
    QPainterPath path(Q(pt1));
    path.cubicTo(Q(pt2), Q(pt3), Q(pt4));
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawBeziers(const Pen* pen, const PointF* points, INT count)
{
    if (!points || count < 4 || (count - 1) % 3)
        return m_impl->Fail(InvalidParameter);
    QPainterPath path(Q(points[0]));
    // Each step uses two control points and an end point, and the curve begins where the last one
    // ended. With 7 points i is 1 and then 4.
    for (INT i = 1; i + 2 < count; i += 3)
        path.cubicTo(Q(points[i]), Q(points[i + 1]), Q(points[i + 2]));
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    if (!points || count < 2)
        return m_impl->Fail(InvalidParameter);
    const QPainterPath path = CardinalSpline(points, count, tension, false);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension)
{
    return points ? DrawCurve(pen, ToF(points, count).data(), count, tension) : m_impl->Fail(InvalidParameter);
}

Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    if (!points || count < 3)
        return m_impl->Fail(InvalidParameter);
    const QPainterPath path = CardinalSpline(points, count, tension, true);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode, REAL tension)
{
    if (!points || count < 3)
        return m_impl->Fail(InvalidParameter);
    QPainterPath path = CardinalSpline(points, count, tension, true);
    // drawPath takes the fill rule from the path, so it has to be set here.
    path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!path)
        return m_impl->Fail(InvalidParameter);
    const QPainterPath q = ToQPath(*path);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(q); });
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!path)
        return m_impl->Fail(InvalidParameter);
    const QPainterPath q = ToQPath(*path);
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(q); });
}

Status Graphics::FillRegion(const Brush* brush, const Region* region)
{
    if (!region)
        return m_impl->Fail(InvalidParameter);
    QPainterPath q = AreaOf(region->Data());
    // An infinite region is filled as the visible surface, mapped back into world coordinates
    // because the painter maps it forward again.
    if (region->Data().infinite) {
        q = QPainterPath();
        q.addRect((m_impl->world * m_impl->origin).inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(m_impl->SurfaceSize()))));
    }
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(q); });
}

// ---- Text ----

namespace {

// What LayOut works out from font, format and rectangle. DrawString and MeasureString both start
// from it, so they agree on font, text and padding.
struct TextLayout {
    QFont font;
    QString text;
    int flags = 0;
    QRectF box;          // where the text is laid out (padding applied)
    // Whether DrawString has to cut the text at the layout rectangle.
    bool clip = false;
    // The layout rectangle had neither width nor height, so it just gives a point to anchor the
    // text at.
    bool unbounded = false;
};

TextLayout LayOut(const GraphicsImpl& g, const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                  const StringFormat* format)
{
    const StringFormat& f = format ? *format : *StringFormat::GenericDefault();
    TextLayout t;
    t.font = ToQFont(*font);
    if (g.textHint == TextRenderingHintSingleBitPerPixel || g.textHint == TextRenderingHintSingleBitPerPixelGridFit)
        t.font.setStyleStrategy(QFont::NoAntialias);
    t.text = Text(string, length);
    // The default format keeps a sixth of the em free on either side.
    const double pad = f.Typographic() ? 0.0 : font->PixelSize() / 6.0;
    // Both sides must be zero or less. The overloads that take a point pass a rectangle of size 0
    // x 0 to get this.
    t.unbounded = layoutRect.Width <= 0 && layoutRect.Height <= 0;
    // A font of 16 pixels has a padding of 2.67, so a width of 100 leaves 94.67 for the text. Very
    // narrow rectangles end at 0 rather than below it.
    t.box = QRectF(layoutRect.X + pad, layoutRect.Y, std::max<double>(0, layoutRect.Width - 2 * pad), layoutRect.Height);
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
    // Wrapping needs a width to wrap at, so without one the text stays on its lines whatever the
    // format says.
    const bool wrap = !(f.GetFormatFlags() & StringFormatFlagsNoWrap) && layoutRect.Width > 0;
    if (wrap)
        t.flags |= Qt::TextWordWrap;
    if (f.GetHotkeyPrefix() == HotkeyPrefixShow)
        t.flags |= Qt::TextShowMnemonic;
    else if (f.GetHotkeyPrefix() == HotkeyPrefixHide)
        t.flags |= Qt::TextHideMnemonic;
    t.clip = !t.unbounded && !(f.GetFormatFlags() & StringFormatFlagsNoClip);
    const StringTrimming trimming = f.GetTrimming();
    // Shortening with an ellipsis works on a single line, so it is skipped for wrapped text. The
    // path mode cuts the middle to keep the start and end of a file name, and the others cut the
    // right end.
    if (!t.unbounded && t.box.width() > 0 &&
        (trimming == StringTrimmingEllipsisCharacter || trimming == StringTrimmingEllipsisWord ||
         trimming == StringTrimmingEllipsisPath) &&
        !wrap) {
        const QFontMetricsF fm(t.font);
        t.text = fm.elidedText(t.text, trimming == StringTrimmingEllipsisPath ? Qt::ElideMiddle : Qt::ElideRight, t.box.width());
    }
    if (t.unbounded) {
        // Anchored at the point: alignment is around it.
        const QFontMetricsF fm(t.font);
        // Measures the natural size in a practically unlimited box and without wrapping.
        const QRectF extent = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), t.flags & ~Qt::TextWordWrap, t.text);
        // With the point at x = 100, a text 60 wide and a padding of 2, the text starts at 102 for
        // near, 70 for centre and 38 for far alignment.
        double x = layoutRect.X + pad;
        if (f.GetAlignment() == StringAlignmentCenter)
            x = layoutRect.X - extent.width() / 2;
        else if (f.GetAlignment() == StringAlignmentFar)
            x = layoutRect.X - extent.width() - pad;
        double y = layoutRect.Y;
        if (f.GetLineAlignment() == StringAlignmentCenter)
            y -= extent.height() / 2;
        else if (f.GetLineAlignment() == StringAlignmentFar)
            y -= extent.height();
        // The box has exactly the size of the text, so the alignment flags have no room left to
        // move it again.
        t.box = QRectF(x, y, extent.width(), extent.height());
    }
    return t;
}

}  // namespace

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* stringFormat, const Brush* brush)
{
    if (!string || !font || !brush)
        return m_impl->Fail(InvalidParameter);
    QPainter* p = m_impl->Painter();
    if (!p)
        return m_impl->Fail(InvalidParameter);
    const TextLayout t = LayOut(*m_impl, string, length, font, layoutRect, stringFormat);
    // Transform, clip, font and pen change below, and restore gives the painter back as Painter()
    // set it up.
    p->save();
    // Text sits on the pixel grid as GDI+ places it, without the centre offset of shapes.
    p->setTransform(m_impl->world * m_impl->origin);
    // Clips to the layout rectangle without its padding. It is given in world coordinates, so it
    // must follow the transform, and it narrows the clip already set instead of replacing it.
    if (t.clip)
        p->setClipRect(Q(layoutRect), Qt::IntersectClip);
    p->setFont(t.font);
    // QPainter draws text with its pen, so the brush is wrapped in one. This also lets gradient
    // and texture brushes colour the text.
    p->setPen(QPen(BrushAccess::ToQBrush(brush), 0));
    p->drawText(t.box, t.flags, t.text);
    p->restore();
    return Ok;
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    // The empty rectangle makes LayOut treat the origin as an anchor, without wrapping or
    // clipping.
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const StringFormat* stringFormat, const Brush* brush)
{
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, brush);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const
{
    // Errors are returned but not recorded in the last status, unlike in DrawString.
    if (!string || !font || !boundingBox)
        return InvalidParameter;
    const StringFormat& f = stringFormat ? *stringFormat : *StringFormat::GenericDefault();
    const TextLayout t = LayOut(*m_impl, string, length, font, layoutRect, stringFormat);
    const QFontMetricsF fm(t.font);
    // Measures within the padded width, where DrawString would wrap the text, or practically
    // without a limit when the rectangle has no width.
    const double limit = t.unbounded || layoutRect.Width <= 0 ? 1e6 : t.box.width();
    // Just the size is wanted, so the alignment is set to the top left and the wrapping flag is
    // kept.
    const QRectF extent = fm.boundingRect(QRectF(0, 0, limit, 1e6), (t.flags & Qt::TextWordWrap) | Qt::AlignLeft | Qt::AlignTop, t.text);
    const double pad = f.Typographic() ? 0.0 : font->PixelSize() / 6.0;
    // The padding LayOut takes from both sides is added back, so a text 40 wide in a 16-pixel font
    // measures about 45.3.
    double width = extent.width() + 2 * pad;
    double height = extent.height();
    // The result does not exceed the sides of the layout rectangle that are set; a side of zero
    // sets no limit.
    if (!t.unbounded && layoutRect.Width > 0)
        width = std::min<double>(width, layoutRect.Width);
    if (!t.unbounded && layoutRect.Height > 0)
        height = std::min<double>(height, layoutRect.Height);
    *boundingBox = RectF(layoutRect.X, layoutRect.Y, static_cast<REAL>(width), static_cast<REAL>(height));
    if (codepointsFitted)
        *codepointsFitted = static_cast<INT>(t.text.size());
    // Derived from the height: 54 pixels at a line spacing of 18 are 3 lines. An empty text still
    // counts as one.
    if (linesFilled)
        *linesFilled = std::max(1, static_cast<INT>(std::lround(extent.height() / fm.lineSpacing())));
    return Ok;
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               const StringFormat* stringFormat, RectF* boundingBox) const
{
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               RectF* boundingBox) const
{
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const
{
    return MeasureString(string, length, font, layoutRect, nullptr, boundingBox);
}

// ---- Images ----

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    // The size is read from the image in the next statement, so the null check cannot be left to
    // the overload it calls.
    if (!image)
        return m_impl->Fail(InvalidParameter);
    return DrawImage(image, x, y, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    if (!image)
        return m_impl->Fail(InvalidParameter);
    // Uses the whole image as the source, so it is scaled to the target when the sizes differ.
    return DrawImage(image, RectF(x, y, width, height), 0, 0, static_cast<REAL>(image->GetWidth()),
                     static_cast<REAL>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                           Unit, const void*, void*, void*)
{
    if (!image || image->Data().image.isNull())
        return m_impl->Fail(InvalidParameter);
    QPainter* p = m_impl->Painter();
    if (!p)
        return m_impl->Fail(InvalidParameter);
    // A copy: the image may be the very surface being drawn on.
    const QImage source = image->Data().image.copy(QRectF(srcx, srcy, srcwidth, srcheight).toAlignedRect());
    // The transform below is meant for this image alone, so the painter's state is kept and
    // restored.
    p->save();
    // Leaves out the half-pixel shift that shapes get, so an image at whole coordinates covers
    // whole pixels and is not smeared over two.
    p->setTransform(m_impl->world * m_impl->origin);
    p->drawImage(Q(destRect), source);
    p->restore();
    return Ok;
}

Status Graphics::DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                           Unit srcUnit, const void* imageAttributes, void* callback, void* callbackData)
{
    return DrawImage(image,
                     RectF(static_cast<REAL>(destRect.X), static_cast<REAL>(destRect.Y),
                           static_cast<REAL>(destRect.Width), static_cast<REAL>(destRect.Height)),
                     static_cast<REAL>(srcx), static_cast<REAL>(srcy), static_cast<REAL>(srcwidth),
                     static_cast<REAL>(srcheight), srcUnit, imageAttributes, callback, callbackData);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit)
{
    // The target has the size of the source part, so the pixels are drawn one to one unless the
    // world transform scales them.
    return DrawImage(image, Rect(x, y, srcwidth, srcheight), srcx, srcy, srcwidth, srcheight, srcUnit);
}

}  // namespace Gdiplus
