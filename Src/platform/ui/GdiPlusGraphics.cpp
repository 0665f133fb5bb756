// Gdiplus::Graphics: its surface, state, transforms, clipping, shapes and images.

#include "platform/ui/GdiPlusGraphics.h"
#include "platform/ui/internal/GdiPlusData.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

using platform::ui::PainterHost;

#include <QLinearGradient>

#include <cmath>
#include <QRadialGradient>

namespace Gdiplus {

// Draws through the DC's own host and image instead of a surface of its own. When the handle has
// no usable DC, the host stays empty and the error waits in last. The origin is viewport minus
// window origin: viewport (10, 20) and window (3, 5) shift drawing by (7, 15).
Graphics::Graphics(HDC hdc) : m_impl(std::make_unique<GraphicsImpl>()) {
    auto dc = platform::ui::LookupDc(hdc);
    if (!dc || !dc->host) {
        m_impl->last = InvalidParameter;
        return;
    }
    m_impl->host = dc->host;
    m_impl->image = dc->image;
    m_impl->sourceDc = hdc;
    // Kept apart from clip, so ResetClip drops the caller's clip but not the limits that came with
    // the DC.
    m_impl->baseClip = dc->EffectiveClip();
    m_impl->dpiX = static_cast<REAL>(::GetDeviceCaps(hdc, LOGPIXELSX));
    m_impl->dpiY = static_cast<REAL>(::GetDeviceCaps(hdc, LOGPIXELSY));
    // One unusable value replaces both, so the two axes never mix a real resolution with the
    // fallback.
    if (m_impl->dpiX <= 0 || m_impl->dpiY <= 0)
        m_impl->dpiX = m_impl->dpiY = 96.0f;
    // Drawing on a DC starts from the DC's origins, as its own GDI drawing does.
    m_impl->origin = QTransform::fromTranslate(dc->state.viewportOrg.x - dc->state.windowOrg.x,
                                               dc->state.viewportOrg.y - dc->state.windowOrg.y);
}

// Draws straight into the image's pixels. A null or empty image, or an indexed format, leaves the
// host unset and the reason in last.
Graphics::Graphics(Image* image) : m_impl(std::make_unique<GraphicsImpl>()) {
    if (!image || image->Data().image.isNull()) {
        m_impl->last = InvalidParameter;
        return;
    }
    if (image->Data().format & PixelFormatIndexed) {
        m_impl->last = OutOfMemory;  // as the platform answers for indexed images
        return;
    }
    // A borrowed pointer into the Image, which therefore has to outlive this Graphics.
    m_impl->image = &image->Data().image;
    m_impl->host = PainterHost::For(m_impl->image);
}

// Obtains the window's DC itself. The BOOL argument is ignored.
Graphics::Graphics(HWND hwnd, BOOL) : m_impl(std::make_unique<GraphicsImpl>()) {
    HDC hdc = ::GetDC(hwnd);
    auto dc = platform::ui::LookupDc(hdc);
    if (!dc || !dc->host) {
        m_impl->last = InvalidParameter;
        return;
    }
    // Recorded with its window because ReleaseDC in the destructor needs both; ownDc is what tells
    // this DC from one the caller passed in.
    m_impl->ownDc = hdc;
    m_impl->ownDcWindow = hwnd;
    m_impl->host = dc->host;
    m_impl->image = dc->image;
    m_impl->sourceDc = hdc;
}

// The order matters: the host first forgets this object's state, so that it keeps no pointer to
// it, then the reference is dropped, and only then do the DCs go. A DC passed in by the caller is
// left alone.
Graphics::~Graphics() {
    if (m_impl->host)
        m_impl->host->Forget(m_impl.get());
    m_impl->host.reset();
    if (m_impl->lentDc)
        ::DeleteDC(m_impl->lentDc);
    if (m_impl->ownDc)
        ::ReleaseDC(m_impl->ownDcWindow, m_impl->ownDc);
}

// Reading clears the error: after one failure the first call returns it and the next returns Ok. A
// const method can do this because the state sits behind m_impl.
Status Graphics::GetLastStatus() const {
    const Status s = m_impl->last;
    m_impl->last = Ok;
    return s;
}

// A Graphics made from a DC or window hands back that same DC. One made from an image creates a DC
// on it at first use and returns the same one until ReleaseHDC.
HDC Graphics::GetHDC() {
    if (m_impl->sourceDc)
        return m_impl->sourceDc;
    if (!m_impl->lentDc)
        m_impl->lentDc = platform::ui::CreateDcOnImage(m_impl->image);
    return m_impl->lentDc;
}

void Graphics::ReleaseHDC(HDC hdc) {
    // Only the lent DC is deleted. The source DC belongs to the caller or is released by the
    // destructor, so deleting it here would end it too early.
    if (hdc && hdc == m_impl->lentDc) {
        ::DeleteDC(hdc);
        m_impl->lentDc = nullptr;
    }
    // Set for whatever handle is passed, even null or the source DC.
    m_impl->dirty = true;
}

// Ends the painting that is open on the host; the argument is ignored and without a host nothing
// happens.
void Graphics::Flush(int) {
    if (m_impl->host)
        m_impl->host->End();
}

// Writes a setter and getter pair over one GraphicsImpl field. The value is stored unchecked, so
// the setter always returns Ok.
#define GDIPLUS_SETTER(Name, Type, field)                                                                              \
    Status Graphics::Set##Name(Type value) {                                                                           \
        m_impl->field = value;                                                                                         \
        return Ok;                                                                                                     \
    }                                                                                                                  \
    Type Graphics::Get##Name() const { return m_impl->field; }

// These five settings are also the ones that Save and Restore carry, so a new one has to be added
// there as well.
GDIPLUS_SETTER(SmoothingMode, SmoothingMode, smoothing)
GDIPLUS_SETTER(TextRenderingHint, TextRenderingHint, textHint)
GDIPLUS_SETTER(CompositingMode, CompositingMode, compositing)
GDIPLUS_SETTER(InterpolationMode, InterpolationMode, interpolation)
GDIPLUS_SETTER(PixelOffsetMode, PixelOffsetMode, pixelOffset)
#undef GDIPLUS_SETTER

Status Graphics::SetCompositingQuality(CompositingQuality) { return Ok; }

// Pixel, display and world units are device pixels; the physical units scale by the
// surface's resolution; the page scale multiplies either.
Status Graphics::SetPageUnit(Unit unit) {
    // Unlisted values are refused before anything is stored, so the previous unit stays in force.
    switch (unit) {
    case UnitPixel:
    case UnitDisplay:
    case UnitWorld:
    case UnitPoint:
    case UnitInch:
    case UnitDocument:
    case UnitMillimeter: break;
    default: return m_impl->Fail(InvalidParameter);
    }
    m_impl->pageUnit = unit;
    // Has to follow the assignment: SetPage takes no argument and works from the stored unit and
    // scale.
    m_impl->SetPage();
    return Ok;
}

Unit Graphics::GetPageUnit() const { return m_impl->pageUnit; }

Status Graphics::SetPageScale(REAL scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales;
    // isfinite then stops infinity.
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return m_impl->Fail(InvalidParameter);
    m_impl->pageScale = scale;
    m_impl->SetPage();
    return Ok;
}

REAL Graphics::GetDpiX() const { return m_impl->dpiX; }
REAL Graphics::GetDpiY() const { return m_impl->dpiY; }

// Replaces the world transform only; page unit, page scale and the DC origin are held separately.
// A null matrix is answered directly, without going through Fail.
Status Graphics::SetTransform(const Matrix* matrix) {
    if (!matrix)
        return InvalidParameter;
    REAL m[6];
    matrix->GetElements(m);
    m_impl->world = ToQ(m);
    return Ok;
}

// The clip does not move, because it is stored in device pixels.
Status Graphics::ResetTransform() {
    m_impl->world = QTransform();
    return Ok;
}

// Returns the world part alone, in the order m11, m12, m21, m22, dx, dy that SetElements expects,
// so page scale and DC origin never show up in it.
Status Graphics::GetTransform(Matrix* matrix) const {
    if (!matrix)
        return InvalidParameter;
    const QTransform& t = m_impl->world;
    return matrix->SetElements(static_cast<REAL>(t.m11()), static_cast<REAL>(t.m12()), static_cast<REAL>(t.m21()),
                               static_cast<REAL>(t.m22()), static_cast<REAL>(t.dx()), static_cast<REAL>(t.dy()));
}

// The order decides which transform acts first. By the GDI+ rule, with a world scale of 2, a
// prepended shift of 10 takes x = 0 to 20, since the shift is then scaled, while an appended one
// takes it to 10.
Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order) {
    if (!matrix)
        return InvalidParameter;
    REAL m[6];
    matrix->GetElements(m);
    m_impl->world = Combine(m_impl->world, ToQ(m), order);
    return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
    m_impl->world = Combine(m_impl->world, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
    m_impl->world = Combine(m_impl->world, QTransform::fromScale(sx, sy), order);
    return Ok;
}

// Degrees need no sign change here: on a surface whose y axis points down, Qt's rotate(90) takes
// (1, 0) to (0, 1), which is clockwise as in GDI+.
Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
    m_impl->world = Combine(m_impl->world, QTransform().rotate(angle), order);
    return Ok;
}

namespace {

// Combines a new clip area (device pixels) with the current one; none means unlimited.
std::optional<QPainterPath> CombineClip(const std::optional<QPainterPath>& current, const QPainterPath& area,
                                        CombineMode mode, QSize surface) {
    // The whole surface stands in for an unlimited clip, since the path operations need a finite
    // area. Excluding a rectangle when no clip is set therefore leaves the surface with a hole in
    // it.
    QPainterPath all;
    all.addRect(QRectF(QPointF(0, 0), QSizeF(surface)));
    const QPainterPath now = current ? *current : all;
    switch (mode) {
    case CombineModeReplace: return area;
    case CombineModeIntersect: return now.intersected(area);
    // Adding to an unlimited clip leaves it unlimited; uniting with the surface rectangle would
    // turn it into a finite one.
    case CombineModeUnion: return current ? std::optional(now.united(area)) : std::nullopt;
    // Keeps what lies in exactly one area: 0 to 10 combined with 5 to 15 leaves 0 to 5 and 10 to
    // 15.
    case CombineModeXor: return now.subtracted(area).united(area.subtracted(now));
    case CombineModeExclude: return now.subtracted(area);
    // The reverse of Exclude: keeps the part of the new area outside the current clip.
    case CombineModeComplement: return area.subtracted(now);
    }
    // A mode outside the enumeration leaves the clip as it was.
    return current;
}

}  // namespace

// Maps the area from world to device units at the time of the call, so later transform changes do
// not move the clip: after a shift of 10, a clip from 0 to 5 stays at 10 to 15. It returns from
// the enclosing method, so nothing placed after it runs.
#define GDIPLUS_CLIP(area, mode)                                                                                       \
    do {                                                                                                               \
        m_impl->clip = CombineClip(m_impl->clip, m_impl->WorldToDevice().map(area), mode, m_impl->SurfaceSize());      \
        m_impl->dirty = true;                                                                                          \
        return Ok;                                                                                                     \
    } while (false)

Status Graphics::SetClip(const RectF& rect, CombineMode combineMode) {
    QPainterPath area;
    area.addRect(Q(rect));
    GDIPLUS_CLIP(area, combineMode);
}

// Widens to REAL and shares the path of the RectF form. REAL is a float, exact for whole numbers
// up to 16,777,216.
Status Graphics::SetClip(const Rect& rect, CombineMode combineMode) {
    return SetClip(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                         static_cast<REAL>(rect.Height)),
                   combineMode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode combineMode) {
    if (!path)
        return InvalidParameter;
    const QPainterPath area = ToQPath(*path);
    GDIPLUS_CLIP(area, combineMode);
}

Status Graphics::SetClip(const Region* region, CombineMode combineMode) {
    if (!region)
        return InvalidParameter;
    // Replacing with an infinite region means no clip at all, so it is dropped rather than swapped
    // for a finite path. The other modes go on with the region's area.
    if (region->Data().infinite && combineMode == CombineModeReplace)
        return ResetClip();
    const QPainterPath area = AreaOf(region->Data());
    GDIPLUS_CLIP(area, combineMode);
}

// Bypasses the macro because a GDI region must not be transformed again. The area is copied into
// the clip, which keeps no tie to hRgn afterwards.
Status Graphics::SetClip(HRGN hRgn, CombineMode combineMode) {
    auto region = platform::ui::LookupAs<platform::ui::GdiRegion>(hRgn, OBJ_REGION);
    if (!region)
        return InvalidParameter;
    QPainterPath area;
    area.addRegion(region->region);  // device units already
    m_impl->clip = CombineClip(m_impl->clip, area, combineMode, m_impl->SurfaceSize());
    m_impl->dirty = true;
    return Ok;
}
#undef GDIPLUS_CLIP

Status Graphics::IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
Status Graphics::IntersectClip(const Rect& rect) { return SetClip(rect, CombineModeIntersect); }
Status Graphics::ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }

// An empty optional means unlimited, which differs from a clip with an empty path, where nothing
// is visible.
Status Graphics::ResetClip() {
    m_impl->clip.reset();
    m_impl->dirty = true;
    return Ok;
}

// Answers in world units: an unclipped 200 by 100 surface under a scale of 2 gives 100 by 50.
// Under a rotation the result is the upright box around the mapped bounds, so it can be larger
// than the clip itself. For a matrix without an inverse Qt returns the identity, and the bounds
// stay in device units.
Status Graphics::GetClipBounds(RectF* rect) const {
    if (!rect)
        return InvalidParameter;
    QRectF bounds = m_impl->clip ? m_impl->clip->boundingRect() : QRectF(QPointF(0, 0), QSizeF(m_impl->SurfaceSize()));
    bounds = m_impl->WorldToDevice().inverted().mapRect(bounds);
    *rect = RectF(static_cast<REAL>(bounds.x()), static_cast<REAL>(bounds.y()), static_cast<REAL>(bounds.width()),
                  static_cast<REAL>(bounds.height()));
    return Ok;
}

// With no clip set the answer is FALSE, since the drawing is then unlimited.
BOOL Graphics::IsClipEmpty() const { return m_impl->clip && m_impl->clip->boundingRect().isEmpty(); }

// Tests in device pixels, as the clip is stored in them. The surface check comes first because a
// missing clip alone would accept points far outside the image.
BOOL Graphics::IsVisible(const PointF& point) const {
    const QPointF d = m_impl->WorldToDevice().map(Q(point));
    if (!QRectF(QPointF(0, 0), QSizeF(m_impl->SurfaceSize())).contains(d))
        return FALSE;
    return !m_impl->clip || m_impl->clip->contains(d);
}

// The token is the stack depth after the push, so the first is 1 and 0 is never valid. Page unit
// and page scale are not part of the snapshot and survive a Restore.
GraphicsState Graphics::Save() {
    GraphicsImpl& g = *m_impl;
    g.saved.push_back(
        GraphicsState_{g.world, g.clip, g.smoothing, g.textHint, g.compositing, g.interpolation, g.pixelOffset});
    return static_cast<GraphicsState>(g.saved.size());
}

// Going back to an outer state discards the inner ones: after tokens 1, 2 and 3, Restore(1)
// empties the stack, and 2 and 3 are refused until new saves reach that depth. Each token thus
// works once.
Status Graphics::Restore(GraphicsState gstate) {
    GraphicsImpl& g = *m_impl;
    if (gstate == 0 || gstate > g.saved.size())
        return InvalidParameter;
    // Copied before the resize, which destroys the entry it comes from.
    const GraphicsState_ s = g.saved[gstate - 1];
    g.saved.resize(gstate - 1);
    g.world = s.world;
    g.clip = s.clip;
    g.smoothing = s.smoothing;
    g.textHint = s.textHint;
    g.compositing = s.compositing;
    g.interpolation = s.interpolation;
    g.pixelOffset = s.pixelOffset;
    g.dirty = true;
    return Ok;
}

// Overwrites pixels, alpha included: with source composition a transparent colour really erases
// instead of blending to no effect. The transform is reset so that the rectangle covers the
// surface in device pixels, while the painter's clip still limits the fill. save and restore keep
// both changes from later drawing.
Status Graphics::Clear(const Color& color) {
    QPainter* p = m_impl->Painter();
    if (!p)
        return m_impl->Fail(InvalidParameter);
    p->save();
    p->resetTransform();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(QPoint(0, 0), m_impl->SurfaceSize()), Q(color));
    p->restore();
    return Ok;
}

namespace {

// Common path of the outline methods: check the pen, get the painter, set it up, then let the
// callback draw the shape. The brush is switched off because Qt would otherwise fill closed shapes
// with whatever brush was set last.
template <class Draw>
Status Stroke(GraphicsImpl& g, const Pen* pen, Draw draw) {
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

// Common path of the filling methods. The callback may run twice, so it must only draw and give
// the same shape each time.
template <class Draw>
Status Fill(GraphicsImpl& g, const Brush* brush, Draw draw) {
    if (!brush)
        return g.Fail(InvalidParameter);
    QPainter* p = g.Painter();
    if (!p)
        return g.Fail(InvalidParameter);
    // Without this Qt would add an outline in the pen left by an earlier Stroke; neither helper
    // restores pen or brush, so both set the two.
    p->setPen(Qt::NoPen);
    // A hatch pattern leaves gaps, so its background colour goes down first and the pattern is
    // painted over it.
    if (auto back = BrushAccess::HatchBackground(brush)) {
        p->setBrush(*back);
        draw(*p);
    }
    p->setBrush(BrushAccess::ToQBrush(brush));
    draw(*p);
    return Ok;
}

QPolygonF Polygon(const PointF* points, INT count) {
    QPolygonF polygon;
    for (INT i = 0; i < count; ++i)
        polygon << Q(points[i]);
    return polygon;
}

}  // namespace

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawLine(QLineF(x1, y1, x2, y2)); });
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
    if (!points || count < 2)
        return m_impl->Fail(InvalidParameter);
    const QPolygonF polyline = Polygon(points, count);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPolyline(polyline); });
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
    // The converted points are a temporary that lives until the call returns, which is long enough
    // since they are copied into a polygon there.
    return points ? DrawLines(pen, ToF(points, count).data(), count) : m_impl->Fail(InvalidParameter);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect) {
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawRect(Q(rect)); });
}

Status Graphics::DrawRectangle(const Pen* pen, const Rect& rect) {
    return DrawRectangle(pen, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                    static_cast<REAL>(rect.Height)));
}

// Stops at the first failure and returns it; rectangles drawn before that stay on the surface. A
// count of 0 draws nothing and returns Ok.
Status Graphics::DrawRectangles(const Pen* pen, const RectF* rects, INT count) {
    if (!rects)
        return m_impl->Fail(InvalidParameter);
    for (INT i = 0; i < count; ++i)
        if (Status s = DrawRectangle(pen, rects[i]); s != Ok)
            return s;
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) {
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawRect(Q(rect)); });
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect) {
    return FillRectangle(brush, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y),
                                      static_cast<REAL>(rect.Width), static_cast<REAL>(rect.Height)));
}

Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, INT count) {
    if (!rects)
        return m_impl->Fail(InvalidParameter);
    for (INT i = 0; i < count; ++i)
        if (Status s = FillRectangle(brush, rects[i]); s != Ok)
            return s;
    return Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect) {
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawEllipse(Q(rect)); });
}

Status Graphics::DrawEllipse(const Pen* pen, const Rect& rect) {
    return DrawEllipse(pen, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                  static_cast<REAL>(rect.Height)));
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect) {
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawEllipse(Q(rect)); });
}

Status Graphics::FillEllipse(const Brush* brush, const Rect& rect) {
    return FillEllipse(brush, RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                    static_cast<REAL>(rect.Height)));
}

// GDI+ angles run clockwise on the screen; Qt's in 1/16 degree counter-clockwise.
Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle) {
    // QPainterPath takes plain degrees, so only the sign changes. A start of 0 and a sweep of 90
    // run from the rightmost point down to the bottom one.
    QPainterPath path;
    // Moves to the start of the arc first; arcTo alone would join it by a line to the path's
    // current position.
    path.arcMoveTo(Q(rect), -startAngle);
    path.arcTo(Q(rect), -startAngle, -sweepAngle);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle) {
    QPainterPath path;
    // Starting at the centre is deliberate: arcTo then draws the first radius to the arc, and
    // closing the subpath draws the second one back.
    path.moveTo(Q(rect).center());
    path.arcTo(Q(rect), -startAngle, -sweepAngle);
    path.closeSubpath();
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle) {
    QPainterPath path;
    path.moveTo(Q(rect).center());
    path.arcTo(Q(rect), -startAngle, -sweepAngle);
    path.closeSubpath();
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
    // Two points suffice for an outline, which is then a line there and back; FillPolygon asks for
    // three because fewer enclose no area.
    if (!points || count < 2)
        return m_impl->Fail(InvalidParameter);
    const QPolygonF polygon = Polygon(points, count);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPolygon(polygon); });
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
    return points ? DrawPolygon(pen, ToF(points, count).data(), count) : m_impl->Fail(InvalidParameter);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode) {
    if (!points || count < 3)
        return m_impl->Fail(InvalidParameter);
    const QPolygonF polygon = Polygon(points, count);
    // Matters where the outline crosses itself: in a five-pointed star drawn in one stroke the
    // middle is filled with winding and left open with odd-even.
    const Qt::FillRule rule = fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill;
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPolygon(polygon, rule); });
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode) {
    return points ? FillPolygon(brush, ToF(points, count).data(), count, fillMode) : m_impl->Fail(InvalidParameter);
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3,
                            const PointF& pt4) {
    QPainterPath path(Q(pt1));
    path.cubicTo(Q(pt2), Q(pt3), Q(pt4));
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawBeziers(const Pen* pen, const PointF* points, INT count) {
    // The first point is the start and each curve adds three more, so valid counts are 4, 7, 10
    // and so on; 6 fails because 5 is not a multiple of 3.
    if (!points || count < 4 || (count - 1) % 3)
        return m_impl->Fail(InvalidParameter);
    QPainterPath path(Q(points[0]));
    // Each step takes two control points and an end point, which is also the start of the next
    // curve. With 7 points it runs at i = 1 and i = 4.
    for (INT i = 1; i + 2 < count; i += 3)
        path.cubicTo(Q(points[i]), Q(points[i + 1]), Q(points[i + 2]));
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
    if (!points || count < 2)
        return m_impl->Fail(InvalidParameter);
    // The last argument selects an open curve; the closed-curve methods pass true and therefore
    // ask for at least three points.
    const QPainterPath path = CardinalSpline(points, count, tension, false);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension) {
    return points ? DrawCurve(pen, ToF(points, count).data(), count, tension) : m_impl->Fail(InvalidParameter);
}

Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
    if (!points || count < 3)
        return m_impl->Fail(InvalidParameter);
    const QPainterPath path = CardinalSpline(points, count, tension, true);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode, REAL tension) {
    if (!points || count < 3)
        return m_impl->Fail(InvalidParameter);
    QPainterPath path = CardinalSpline(points, count, tension, true);
    // The rule is set on the path because drawPath, unlike drawPolygon, has no argument for it.
    path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(path); });
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
    if (!path)
        return m_impl->Fail(InvalidParameter);
    const QPainterPath q = ToQPath(*path);
    return Stroke(*m_impl, pen, [&](QPainter& p) { p.drawPath(q); });
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
    if (!path)
        return m_impl->Fail(InvalidParameter);
    const QPainterPath q = ToQPath(*path);
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(q); });
}

Status Graphics::FillRegion(const Brush* brush, const Region* region) {
    if (!region)
        return m_impl->Fail(InvalidParameter);
    QPainterPath q = AreaOf(region->Data());
    // An infinite region becomes the surface rectangle, mapped back to world units because the
    // painter's transform will be applied again. Under a scale of 2, a 200 by 100 surface gives a
    // 100 by 50 rectangle that lands on all of it.
    if (region->Data().infinite) {
        q = QPainterPath();
        q.addRect(m_impl->WorldToDevice().inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(m_impl->SurfaceSize()))));
    }
    return Fill(*m_impl, brush, [&](QPainter& p) { p.drawPath(q); });
}

// ---- Images ----

Status Graphics::DrawImage(Image* image, INT x, INT y) {
    // The casts select the REAL overload; without them this would call itself without end.
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
    if (!image)
        return m_impl->Fail(InvalidParameter);
    // The pixel counts are used as world units, so the image's own resolution does not affect its
    // size.
    return DrawImage(image, x, y, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                     static_cast<REAL>(height));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
    if (!image)
        return m_impl->Fail(InvalidParameter);
    return DrawImage(image, RectF(x, y, width, height), 0, 0, static_cast<REAL>(image->GetWidth()),
                     static_cast<REAL>(image->GetHeight()), UnitPixel);
}

// All other overloads end here. The source rectangle is taken as pixels whatever the unit, and
// attributes and callback are unused. It is widened to whole pixels: a start of 0.5 and a width of
// 2 cover pixels 0 to 2, and all three are fitted into destRect. Parts beyond the image are filled
// with zero pixels by the copy.
Status Graphics::DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                           Unit, const void*, void*, void*) {
    if (!image || image->Data().image.isNull())
        return m_impl->Fail(InvalidParameter);
    QPainter* p = m_impl->Painter();
    if (!p)
        return m_impl->Fail(InvalidParameter);
    // A copy: the image may be the very surface being drawn on.
    const QImage source = image->Data().image.copy(QRectF(srcx, srcy, srcwidth, srcheight).toAlignedRect());
    p->save();
    // Replaces the painter's transform instead of adding to it, so destRect is placed by world,
    // page and origin exactly once.
    p->setTransform(m_impl->WorldToDevice());
    p->drawImage(Q(destRect), source);
    p->restore();
    return Ok;
}

Status Graphics::DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                           Unit srcUnit, const void* imageAttributes, void* callback, void* callbackData) {
    return DrawImage(image,
                     RectF(static_cast<REAL>(destRect.X), static_cast<REAL>(destRect.Y),
                           static_cast<REAL>(destRect.Width), static_cast<REAL>(destRect.Height)),
                     static_cast<REAL>(srcx), static_cast<REAL>(srcy), static_cast<REAL>(srcwidth),
                     static_cast<REAL>(srcheight), srcUnit, imageAttributes, callback, callbackData);
}

// The destination takes its size from the source rectangle, so there is no scaling apart from what
// the current transform adds.
Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit) {
    return DrawImage(image, Rect(x, y, srcwidth, srcheight), srcx, srcy, srcwidth, srcheight, srcUnit);
}

}  // namespace Gdiplus
