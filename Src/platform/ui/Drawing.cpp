// GDI drawing: lines, shapes, fills, paths, pixels and block transfers. Geometry is mapped to
// device pixels first and drawn without anti-aliasing, with GDI's pixel rules: lines leave out
// their last pixel, filled shapes leave out their right and bottom edge.

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include <QtMath>

#include <cmath>

using namespace platform::ui;

namespace {

// Pens under R2_COPYPEN fall to the default and paint normally. R2_BLACK and R2_WHITE land there
// too, because PaintShape has already recoloured the pen and brush for them, and R2_NOP returns
// before this is called.
QPainter::CompositionMode CompositionOfRop2(int rop2) {
    switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Draws a shape with the DC's pen and brush under its raster operation; hatched brushes get
// the background colour behind them in opaque mode.
template <class Draw>
BOOL PaintShape(GdiDc& dc, bool withBrush, Draw draw) {
    // Asking for the painter comes first, so a DC that cannot be painted on reports FALSE even for
    // R2_NOP, which otherwise succeeds without drawing.
    QPainter* p = dc.Painter();
    if (!p)
        return FALSE;
    const int rop2 = dc.state.rop2;
    if (rop2 == R2_NOP)
        return TRUE;
    QPen pen = dc.CurrentPen();
    QBrush brush = withBrush ? dc.CurrentBrush() : QBrush(Qt::NoBrush);
    // Black and white ignore the pen and brush colours but not their absence: a null pen or null
    // brush stays null, so a hollow shape does not become filled. A hatched brush turns solid here
    // and so skips the background pass below.
    if (rop2 == R2_BLACK || rop2 == R2_WHITE) {
        const QColor c = rop2 == R2_BLACK ? Qt::black : Qt::white;
        if (pen.style() != Qt::NoPen)
            pen.setColor(c);
        if (brush.style() != Qt::NoBrush)
            brush = QBrush(c);
    }
    p->setCompositionMode(CompositionOfRop2(rop2));
    // The range runs over Qt's six line hatches, which leave gaps between their lines; solid and
    // dense patterns lie outside it. The gaps are filled by a first pass in the background colour
    // without a pen, so `draw` may run twice and must give the same shape each time. Both passes
    // use the raster operation.
    if (brush.style() >= Qt::HorPattern && brush.style() <= Qt::DiagCrossPattern && dc.state.bkMode == OPAQUE) {
        p->setPen(Qt::NoPen);
        p->setBrush(ColorOf(dc.state.bkColor));
        draw(*p);
    }
    p->setPen(pen);
    p->setBrush(brush);
    draw(*p);
    // The DC's painter is used by the other drawing functions as well, and several of them assume
    // source-over, so each raster operation has to be undone before returning.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

// Fills a device rectangle with a brush (no pen), under a given composition.
BOOL FillDeviceRect(GdiDc& dc, const QRect& r, const QBrush& brush,
                    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) {
    QPainter* p = dc.Painter();
    if (!p)
        return FALSE;
    // Nothing to paint counts as success, both for an empty rectangle and for a null brush.
    // Callers that only need the composition mode must therefore still pass a real brush.
    if (r.isEmpty() || brush.style() == Qt::NoBrush)
        return TRUE;
    p->setCompositionMode(mode);
    p->fillRect(r, brush);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

// `points` must hold `count` entries; callers check the pointer and the count first. Each point is
// mapped on its own, so the result is in device pixels and must not be mapped again.
QPolygon DevicePolygon(const GdiDc& dc, const POINT* points, int count) {
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << dc.ToDevicePoint(points[i].x, points[i].y);
    return polygon;
}

// The inner rectangle of a shape with a pen: right and bottom edge excluded.
QRect Inner(const QRect& r) {
    // Qt's outline of a rectangle w wide touches w + 1 pixel columns with a one-pixel pen. Taking
    // one off makes a device rectangle of 10 by 10 give 9 by 9 here and cover exactly 10 by 10
    // once outlined. The clamp keeps empty rectangles from getting a negative size.
    return QRect(r.left(), r.top(), std::max(0, r.width() - 1), std::max(0, r.height() - 1));
}

// Counter-clockwise angles (degrees) of a start and an end radial of an ellipse in `r`.
void ArcAngles(const QRect& r, QPoint start, QPoint end, double* startDeg, double* spanDeg) {
    // Only the direction of each radial from the centre matters, not its length. The y difference
    // is negated because device y grows downwards while the angles grow counter-clockwise.
    const QPointF c = QRectF(r).center();
    const double a1 = qRadiansToDegrees(std::atan2(-(start.y() - c.y()), start.x() - c.x()));
    const double a2 = qRadiansToDegrees(std::atan2(-(end.y() - c.y()), end.x() - c.x()));
    double span = a2 - a1;
    // Brings the span into the range above 0 up to 360. A start straight above the centre (90) and
    // an end to its right (0) give -90, which becomes 270. Equal radials give 0, which becomes
    // 360: the whole ellipse.
    while (span <= 0)
        span += 360;
    *startDeg = a1;
    *spanDeg = span;
}

// Read when a shape is drawn or a finished path is taken, so the mode set at that moment counts.
// Any value other than WINDING is treated as alternate filling.
Qt::FillRule FillRuleOf(const GdiDc& dc) {
    return dc.state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
}

}  // namespace

// ---- Lines ----

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // The old position has to be handed out before it is overwritten below.
    if (lppt)
        *lppt = dc->state.current;
    // The current position is kept in logical units and mapped only when used, so a mapping change
    // between MoveToEx and LineTo affects where the line starts.
    dc->state.current = POINT{x, y};
    if (dc->inPath)
        dc->path.moveTo(dc->ToDevicePoint(x, y));
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // The start must be mapped before the current position moves to the new end point. That move
    // happens before painting, so it holds even when the DC has no painter and the call returns
    // FALSE.
    const QPoint from = dc->ToDevicePoint(dc->state.current.x, dc->state.current.y);
    const QPoint to = dc->ToDevicePoint(x, y);
    dc->state.current = POINT{x, y};
    if (dc->inPath) {
        // A path begun without MoveToEx has no start point yet, and Qt would begin it at (0, 0).
        // With elements present the path already stands at its last point.
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(from);
        dc->path.lineTo(to);
        return TRUE;
    }
    return PaintShape(*dc, false, [&](QPainter& p) { p.drawLine(from, to); });
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
    auto dc = LookupDc(hdc);
    if (!dc || !apt || cpt < 2)
        return FALSE;
    const QPolygon polygon = DevicePolygon(*dc, apt, cpt);
    // Starts a new figure in the path instead of continuing the open one. The DC's current
    // position is neither read nor changed, with or without a path.
    if (dc->inPath) {
        dc->path.moveTo(polygon.first());
        for (int i = 1; i < polygon.size(); ++i)
            dc->path.lineTo(polygon[i]);
        return TRUE;
    }
    return PaintShape(*dc, false, [&](QPainter& p) { p.drawPolyline(polygon); });
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
    auto dc = LookupDc(hdc);
    if (!dc || !apt || cpt < 2)
        return FALSE;
    const QPolygon polygon = DevicePolygon(*dc, apt, cpt);
    if (dc->inPath) {
        // Qt adds the points as an open figure, so the closing edge has to be added for StrokePath
        // to draw it.
        dc->path.addPolygon(polygon);
        dc->path.closeSubpath();
        return TRUE;
    }
    const Qt::FillRule rule = FillRuleOf(*dc);
    return PaintShape(*dc, true, [&](QPainter& p) { p.drawPolygon(polygon, rule); });
}

BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt) {
    auto dc = LookupDc(hdc);
    // One start point plus three points per curve: 4, 7 or 10 points are accepted, 5 or 6 are not.
    // Testing for fewer than 4 first also keeps `cpt - 1` from wrapping round at zero.
    if (!dc || !apt || cpt < 4 || (cpt - 1) % 3 != 0)
        return FALSE;
    QPainterPath path(dc->ToDevicePoint(apt[0].x, apt[0].y));
    // With 7 points, i takes the values 1 and 4, giving two curves; each ends where the next
    // begins.
    for (DWORD i = 1; i + 2 < cpt; i += 3)
        path.cubicTo(dc->ToDevicePoint(apt[i].x, apt[i].y), dc->ToDevicePoint(apt[i + 1].x, apt[i + 1].y),
                     dc->ToDevicePoint(apt[i + 2].x, apt[i + 2].y));
    if (dc->inPath) {
        dc->path.addPath(path);
        return TRUE;
    }
    return PaintShape(*dc, false, [&](QPainter& p) { p.drawPath(path); });
}

BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt) {
    auto dc = LookupDc(hdc);
    // The start is the DC's current position, so the array holds only whole groups of three: two
    // control points and an end point.
    if (!dc || !apt || cpt < 3 || cpt % 3 != 0)
        return FALSE;
    const QPoint start = dc->ToDevicePoint(dc->state.current.x, dc->state.current.y);
    QPainterPath path(start);
    for (DWORD i = 0; i + 2 < cpt; i += 3)
        path.cubicTo(dc->ToDevicePoint(apt[i].x, apt[i].y), dc->ToDevicePoint(apt[i + 1].x, apt[i + 1].y),
                     dc->ToDevicePoint(apt[i + 2].x, apt[i + 2].y));
    // The current position becomes the last end point, in logical units. `start` was mapped above
    // because this overwrites it.
    dc->state.current = apt[cpt - 1];
    if (dc->inPath) {
        // Unlike PolyBezier, the curves continue the figure being recorded. They are appended one
        // by one, and a start point is set only when the path is still empty; adding the local
        // path would bring its own start along.
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(start);
        for (DWORD i = 0; i + 2 < cpt; i += 3)
            dc->path.cubicTo(dc->ToDevicePoint(apt[i].x, apt[i].y), dc->ToDevicePoint(apt[i + 1].x, apt[i + 1].y),
                             dc->ToDevicePoint(apt[i + 2].x, apt[i + 2].y));
        return TRUE;
    }
    return PaintShape(*dc, false, [&](QPainter& p) { p.drawPath(path); });
}

// ---- Shapes ----

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    const QRect r = dc->ToDeviceRect(RECT{left, top, right, bottom});
    if (dc->inPath) {
        dc->path.addRect(r);
        return TRUE;
    }
    if (dc->PenIsNull())  // without a pen the shape is one pixel smaller
        return PaintShape(*dc, true, [&](QPainter& p) { p.drawRect(QRect(r.topLeft(), Inner(r).size())); });
    // The pen width is in logical units, so it is scaled to pixels before it is compared. The
    // absolute value is needed because a mirrored mapping has a negative scale.
    const double penWidth = dc->state.pen->width * std::fabs(dc->ScaleX());
    if ((dc->state.pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME && penWidth > 1.0) {
        // An inside-frame pen keeps the whole line within the rectangle, with square corners.
        const double half = penWidth / 2;
        // Qt centres the line on the outline, so the outline moves in by half the width. A pen of
        // 3 units at scale 2 is 6 pixels wide; moved in by 3, it covers pixels 0 to 6 from the
        // edge.
        const QRectF inside = QRectF(r).adjusted(half, half, -half, -half);
        return PaintShape(*dc, true, [&](QPainter& p) {
            // The pen is read back from the painter because PaintShape sets it just before each
            // call. In the background pass of a hatched brush it is a null pen and stays one,
            // since only the join changes.
            QPen pen = p.pen();
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.drawRect(inside);
        });
    }
    return PaintShape(*dc, true, [&](QPainter& p) { p.drawRect(Inner(r)); });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    const QRect r = Inner(dc->ToDeviceRect(RECT{left, top, right, bottom}));
    // `width` and `height` are the full axes of the corner ellipse while Qt takes radii, hence the
    // halving. A width of 20 at scale 1.5 gives a radius of 15 pixels.
    const double rx = std::fabs(width * dc->ScaleX()) / 2;
    const double ry = std::fabs(height * dc->ScaleY()) / 2;
    if (dc->inPath) {
        dc->path.addRoundedRect(r, rx, ry);
        return TRUE;
    }
    return PaintShape(*dc, true, [&](QPainter& p) { p.drawRoundedRect(r, rx, ry); });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    const QRect r = Inner(dc->ToDeviceRect(RECT{left, top, right, bottom}));
    if (dc->inPath) {
        dc->path.addEllipse(r);
        return TRUE;
    }
    return PaintShape(*dc, true, [&](QPainter& p) { p.drawEllipse(r); });
}

namespace {

// Arc is drawn with the pen alone; Pie and Chord also fill with the brush and differ in how they
// close: through the centre or straight across.
enum class ArcKind {
    Arc,
    Pie,
    Chord
};

BOOL DrawArc(HDC hdc, ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // (x1, y1) and (x2, y2) bound the ellipse. The other two points only give the directions in
    // which the arc starts and ends and need not lie on it.
    const QRect r = Inner(dc->ToDeviceRect(RECT{x1, y1, x2, y2}));
    double start = 0, span = 0;
    ArcAngles(r, dc->ToDevicePoint(x3, y3), dc->ToDevicePoint(x4, y4), &start, &span);
    // The painter's arc calls take whole sixteenths of a degree, so 90 degrees becomes 1440. The
    // path calls below take plain degrees and use the unrounded values.
    const int a = static_cast<int>(std::lround(start * 16));
    const int s = static_cast<int>(std::lround(span * 16));
    if (dc->inPath) {
        dc->path.arcMoveTo(r, start);
        dc->path.arcTo(r, start, span);
        return TRUE;
    }
    switch (kind) {
    case ArcKind::Arc: return PaintShape(*dc, false, [&](QPainter& p) { p.drawArc(r, a, s); });
    case ArcKind::Pie: return PaintShape(*dc, true, [&](QPainter& p) { p.drawPie(r, a, s); });
    default: return PaintShape(*dc, true, [&](QPainter& p) { p.drawChord(r, a, s); });
    }
}

}  // namespace

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return DrawArc(hdc, ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL Pie(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return DrawArc(hdc, ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return DrawArc(hdc, ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

// ---- Fills ----

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    auto dc = LookupDc(hDC);
    auto brush = LookupAs<GdiBrush>(hbr, OBJ_BRUSH);
    if (!dc || !lprc || !brush)
        return 0;
    // The brush is the one passed in, not the DC's selected one, and nothing is outlined. BrushOf
    // turns it into a Qt brush for this DC.
    return FillDeviceRect(*dc, dc->ToDeviceRect(*lprc), dc->BrushOf(*brush));
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    auto dc = LookupDc(hDC);
    auto brush = LookupAs<GdiBrush>(hbr, OBJ_BRUSH);
    if (!dc || !lprc || !brush)
        return 0;
    const QRect r = dc->ToDeviceRect(*lprc);
    if (r.isEmpty())
        return TRUE;
    const QBrush b = dc->BrushOf(*brush);
    // The frame is one device pixel thick whatever the scale. A rectangle 2 pixels wide or high
    // has no inside left, so all of it is painted. The region's parts do not overlap, so no pixel
    // is painted twice.
    QRegion frame = QRegion(r).subtracted(QRegion(r.adjusted(1, 1, -1, -1)));
    QPainter* p = dc->Painter();
    if (!p)
        return 0;
    for (const QRect& part : frame)
        p->fillRect(part, b);
    return 1;
}

BOOL InvertRect(HDC hDC, const RECT* lprc) {
    auto dc = LookupDc(hDC);
    if (!dc || !lprc)
        return FALSE;
    // The operation looks only at the destination, so white has no effect on the result. It is
    // there because FillDeviceRect would skip a null brush. Inverting the same rectangle again
    // restores it.
    return FillDeviceRect(*dc, dc->ToDeviceRect(*lprc), QBrush(Qt::white), QPainter::RasterOp_NotDestination);
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
    auto dc = LookupDc(hDC);
    if (!dc || !lprc)
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    const QRect r = dc->ToDeviceRect(*lprc);
    if (r.isEmpty())
        return TRUE;
    // Every other pixel of the frame is inverted, so drawing it twice removes it.
    QPolygon dots;
    // The pattern depends on the device position, not on the rectangle's corner, so a second call
    // with the same rectangle picks the same pixels.
    const auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    // The rows take the corners and the columns below leave them out. With the checks for
    // one-pixel heights and widths, each pixel is listed once; listed twice, it would be inverted
    // back and vanish.
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        if (r.bottom() != r.top())
            dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left())
            dot(r.right(), y);
    }
    // Exclusive-or with white flips the colour bits, which makes the second call undo the first.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(Qt::white, 0));
    p->drawPoints(dots);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

namespace {

// One line of a 3-D edge: top and left in `topLeft`, bottom and right in `bottomRight`.
void EdgeFrame(GdiDc& dc, QRect& r, COLORREF topLeft, COLORREF bottomRight, UINT flags) {
    QPainter* p = dc.Painter();
    if (!p || r.isEmpty())
        return;
    const QColor tl = ColorOf(topLeft), br = ColorOf(bottomRight);
    // Order decides the corners: bottom and right are painted last, so the top-right and
    // bottom-left pixels take the `bottomRight` colour when those sides are asked for.
    if (flags & BF_TOP)
        p->fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
    if (flags & BF_LEFT)
        p->fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
    if (flags & BF_BOTTOM)
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    if (flags & BF_RIGHT)
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    // Moves in only on the sides that were drawn, so the next call draws its line directly inside
    // this one. A 10 by 10 rectangle with all four sides becomes 8 by 8.
    r.adjust(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0, flags & BF_RIGHT ? -1 : 0, flags & BF_BOTTOM ? -1 : 0);
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    auto dc = LookupDc(hdc);
    if (!dc || !qrc)
        return FALSE;
    QRect r = dc->ToDeviceRect(*qrc);
    // Keeps the four side bits only; the other flags are tested separately from `grfFlags`.
    const UINT sides = grfFlags & BF_RECT;
    if (grfFlags & (BF_FLAT | BF_MONO)) {
        const COLORREF c = GetSysColor(grfFlags & BF_MONO ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        // The outer line must come before the inner one, because EdgeFrame shrinks `r` as it
        // draws. Monochrome edges have no inner line.
        if (edge & BDR_OUTER)
            EdgeFrame(*dc, r, c, c, sides);
        if ((edge & BDR_INNER) && !(grfFlags & BF_MONO))
            EdgeFrame(*dc, r, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE), sides);
    } else {
        // Outer and inner lines are chosen independently, so mixed edges such as a raised outer
        // with a sunken inner line work. If both the raised and the sunken bit of one line are
        // set, raised wins.
        if (edge & BDR_RAISEDOUTER)
            EdgeFrame(*dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW), sides);
        else if (edge & BDR_SUNKENOUTER)
            EdgeFrame(*dc, r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT), sides);
        if (edge & BDR_RAISEDINNER)
            EdgeFrame(*dc, r, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW), sides);
        else if (edge & BDR_SUNKENINNER)
            EdgeFrame(*dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT), sides);
    }
    // `r` is by now what the lines left over, so the fill does not cover them.
    if (grfFlags & BF_MIDDLE)
        FillDeviceRect(*dc, r, QBrush(ColorOf(GetSysColor(COLOR_BTNFACE))));
    if (grfFlags & BF_ADJUST) {
        // The caller gets the remaining area back in logical units. QRect's right and bottom are
        // the last pixels inside, so one is added to return to exclusive edges: at scale 1, {0, 0,
        // 100, 20} with EDGE_RAISED on all sides becomes {2, 2, 98, 18}.
        const QPointF a = dc->ToLogical(r.left(), r.top());
        const QPointF b = dc->ToLogical(r.right() + 1, r.bottom() + 1);
        *qrc = RECT{static_cast<LONG>(std::lround(a.x())), static_cast<LONG>(std::lround(a.y())),
                    static_cast<LONG>(std::lround(b.x())), static_cast<LONG>(std::lround(b.y()))};
    }
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
    auto dc = LookupDc(hdc);
    if (!dc || !lprc || uType != DFC_BUTTON)
        return FALSE;
    // A copy, because DrawEdge with BF_ADJUST writes to the rectangle it is given and the caller's
    // must stay unchanged.
    RECT r = *lprc;
    // The kind of button sits in the low five bits. State flags such as DFCS_CHECKED and
    // DFCS_PUSHED lie above them and must not disturb the comparisons. Any kind other than push or
    // radio is drawn as a check box.
    const UINT kind = uState & 0x1F;
    if (kind == DFCS_BUTTONPUSH) {
        const UINT edge = (uState & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
        DrawEdge(hdc, &r, edge, BF_RECT | BF_MIDDLE | BF_ADJUST | (uState & DFCS_FLAT ? BF_FLAT : 0));
        return TRUE;
    }
    // Check boxes and radio buttons: a 13-pixel box or circle, checked with a mark.
    const QRect box = dc->ToDeviceRect(r);
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    const QColor face = ColorOf(GetSysColor(uState & (DFCS_INACTIVE | DFCS_PUSHED) ? COLOR_BTNFACE : COLOR_WINDOW));
    const QColor mark = ColorOf(GetSysColor(uState & DFCS_INACTIVE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    p->setPen(QPen(ColorOf(GetSysColor(COLOR_BTNSHADOW)), 0));
    p->setBrush(face);
    if (kind == DFCS_BUTTONRADIO) {
        // Only the round button is smoothed. The hint is switched off again below because later
        // drawing on this painter expects hard pixel edges.
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawEllipse(Inner(box));
        if (uState & DFCS_CHECKED) {
            p->setBrush(mark);
            p->setPen(Qt::NoPen);
            // The dot is inset by 30 percent on each side: in a 13-pixel circle it is 5.2 pixels
            // across.
            p->drawEllipse(
                QRectF(box).adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3, -box.height() * 0.3));
        }
        p->setRenderHint(QPainter::Antialiasing, false);
        return TRUE;
    }
    p->drawRect(Inner(box));
    if (uState & DFCS_CHECKED) {
        // The mark thickens with the box, from 1 pixel up to 2 pixels at a width of 16.
        p->setPen(QPen(mark, std::max(1.0, box.width() / 8.0)));
        const QRectF in = QRectF(box).adjusted(3, 3, -3, -3);
        // Three points: middle of the left side, a low elbow at 40 percent, top right. In a
        // 13-pixel box at the origin these are (3, 6.5), (5.8, 10) and (10, 3).
        p->drawPolyline(QPolygonF({QPointF(in.left(), in.center().y()),
                                   QPointF(in.left() + in.width() * 0.4, in.bottom()), QPointF(in.right(), in.top())}));
    }
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    auto dc = LookupDc(hdc);
    auto region = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    auto brush = LookupAs<GdiBrush>(hbr, OBJ_BRUSH);
    if (!dc || !region || !brush)
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    const QBrush b = dc->BrushOf(*brush);
    for (const QRect& r : region->region)
        p->fillRect(r, b);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
    auto dc = LookupDc(hdc);
    // The brush is the DC's selected one, passed on by handle so that FillRgn does the lookup and
    // the painting.
    return dc && FillRgn(hdc, hrgn, static_cast<HBRUSH>(dc->state.brushHandle));
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
    auto dc = LookupDc(hdc);
    auto region = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    auto brush = LookupAs<GdiBrush>(hbr, OBJ_BRUSH);
    if (!dc || !region || !brush)
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    // The frame is the region less itself shrunk by w and h (erosion by shifted copies).
    QRegion inner = region->region;
    // Each loop visits -w, 0 and w (or h likewise), so nine shifted copies are intersected and a
    // pixel stays inside only if all of them cover it. The step is at least 1 so that a width of 0
    // gives a single pass instead of an endless loop; such a frame has no thickness in that
    // direction.
    for (int dx = -w; dx <= w; dx += std::max(1, w))
        for (int dy = -h; dy <= h; dy += std::max(1, h))
            inner &= region->region.translated(dx, dy);
    const QBrush b = dc->BrushOf(*brush);
    for (const QRect& r : region->region.subtracted(inner))
        p->fillRect(r, b);
    return TRUE;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh, ULONG ulMode) {
    auto dc = LookupDc(hdc);
    if (!dc || !pVertex || !pMesh)
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    // Vertex colours have 16 bits per channel and Qt's take 8, so the high byte is used: 0xFF00
    // becomes 255. Alpha is not read.
    const auto color = [](const TRIVERTEX& v) { return QColor(v.Red >> 8, v.Green >> 8, v.Blue >> 8); };
    if (ulMode == GRADIENT_FILL_TRIANGLE) {
        const auto* triangles = static_cast<const GRADIENT_TRIANGLE*>(pMesh);
        for (ULONG i = 0; i < nMesh; ++i) {
            const GRADIENT_TRIANGLE& t = triangles[i];
            // Indices are checked as each triangle is reached, so those before a bad one are
            // already painted when the call returns FALSE.
            if (t.Vertex1 >= nVertex || t.Vertex2 >= nVertex || t.Vertex3 >= nVertex)
                return FALSE;
            const TRIVERTEX* v[3] = {&pVertex[t.Vertex1], &pVertex[t.Vertex2], &pVertex[t.Vertex3]};
            QPolygon tri;
            for (const TRIVERTEX* x : v)
                tri << dc->ToDevicePoint(x->x, x->y);
            // Colours blend over the triangle by barycentric weights, pixel by pixel.
            const QRect box = tri.boundingRect();
            // Twice the signed area of the triangle, and the divisor of the weights below. It is
            // zero when the three points lie on one line, and such a triangle is skipped without
            // failing the call.
            const double d = double(tri[1].y() - tri[2].y()) * (tri[0].x() - tri[2].x()) +
                             double(tri[2].x() - tri[1].x()) * (tri[0].y() - tri[2].y());
            if (d == 0)
                continue;
            const QRegion inside(tri);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    if (!inside.contains(QPoint(x, y)))
                        continue;
                    // Each weight is 1 at its own vertex and 0 on the opposite side, and the three
                    // add up to 1. For (0, 0), (10, 0), (0, 10), d is 100; the point (5, 0) gets
                    // 0.5, 0.5 and 0, an even mix of the first two colours.
                    const double w0 =
                        ((tri[1].y() - tri[2].y()) * (x - tri[2].x()) + (tri[2].x() - tri[1].x()) * (y - tri[2].y())) /
                        d;
                    const double w1 =
                        ((tri[2].y() - tri[0].y()) * (x - tri[2].x()) + (tri[0].x() - tri[2].x()) * (y - tri[2].y())) /
                        d;
                    const double w2 = 1 - w0 - w1;
                    // Takes the channel as a member pointer, so one formula serves red, green and
                    // blue. Dividing by 256 brings 16 bits down to 8, and the clamp catches
                    // weights that fall slightly outside 0 to 1 at the border.
                    const auto mix = [&](COLOR16 TRIVERTEX::*c) {
                        return std::clamp(static_cast<int>((w0 * (v[0]->*c) + w1 * (v[1]->*c) + w2 * (v[2]->*c)) / 256),
                                          0, 255);
                    };
                    p->setPen(QColor(mix(&TRIVERTEX::Red), mix(&TRIVERTEX::Green), mix(&TRIVERTEX::Blue)));
                    p->drawPoint(x, y);
                }
        }
        return TRUE;
    }
    if (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V)
        return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
    for (ULONG i = 0; i < nMesh; ++i) {
        if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex)
            return FALSE;
        const TRIVERTEX& a = pVertex[rects[i].UpperLeft];
        const TRIVERTEX& b = pVertex[rects[i].LowerRight];
        const QRect r = dc->ToDeviceRect(RECT{a.x, a.y, b.x, b.y});
        if (r.isEmpty())
            continue;
        // Colours run from the first vertex's edge to the second's, whichever side each is on.
        const QPoint from = dc->ToDevicePoint(a.x, a.y);
        const QPoint to = dc->ToDevicePoint(b.x, b.y);
        // The gradient varies along one axis only, so the other coordinate can be 0 at both ends.
        // Positions are in device pixels, as is the rectangle being filled.
        QLinearGradient g = ulMode == GRADIENT_FILL_RECT_H ? QLinearGradient(from.x(), 0, to.x(), 0)
                                                           : QLinearGradient(0, from.y(), 0, to.y());
        g.setColorAt(0, color(a));
        g.setColorAt(1, color(b));
        p->fillRect(r, g);
    }
    return TRUE;
}

// ---- Pixels ----

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return CLR_INVALID;
    QPainter* p = dc->Painter();
    if (!p)
        return CLR_INVALID;
    const QPoint d = dc->ToDevicePoint(x, y);
    // A point outside the surface is reported as a failure instead of being dropped silently by
    // the painter.
    if (!QRect(QPoint(0, 0), dc->SurfaceSize()).contains(d))
        return CLR_INVALID;
    // Source mode replaces the pixel outright instead of blending with what is there.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->setPen(QPen(ColorOf(color), 0));
    p->drawPoint(d);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Returns the requested colour without its top byte, so the result cannot be mistaken for
    // CLR_INVALID. It is not read back from the surface.
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = LookupDc(hdc);
    // Reading needs an image behind the DC; a printer DC is refused even if it has one.
    if (!dc || !dc->image || dc->printer)
        return CLR_INVALID;
    const QPoint d = dc->ToDevicePoint(x, y);
    if (!dc->image->rect().contains(d))
        return CLR_INVALID;
    // No value from EffectiveClip means the DC is not clipped. Pixels that are clipped away cannot
    // be read, just like those outside the image.
    if (auto clip = dc->EffectiveClip(); clip && !clip->contains(d))
        return CLR_INVALID;
    return FromQColor(QColor(dc->image->pixel(d)));
}

// ---- Block transfers ----

namespace {

// These five codes are the ones PatBlt handles, and the two lists must stay in step: Transfer
// sends them there without looking at the source DC. Any other code counts as needing a source.
bool NeedsSource(DWORD rop) {
    return rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS;
}

// SRCCOPY and codes not listed here use the default, which copies the source over the destination.
QPainter::CompositionMode CompositionOfRop3(DWORD rop) {
    switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

// Device rectangle of a logical origin and extent, keeping the sign of the extent (mirroring).
QRectF DeviceBox(const GdiDc& dc, int x, int y, int w, int h) {
    // Both corners are mapped and joined without sorting, so a negative extent or a mirrored axis
    // shows as a negative width or height. At scale 1, x = 30 with w = -20 gives a width of -20;
    // callers normalize it to 10 to 30 after reading the sign.
    const QPointF a = dc.ToDevice(x, y);
    const QPointF b = dc.ToDevice(x + w, y + h);
    return QRectF(a, b);
}

// Brings a DIB section's bits into the image a DC reads from.
void SyncSourceSection(const GdiDc& src) {
    // Applies only when the DC reads from its selected bitmap's own image. The program can write
    // to a section's bits directly, so this must run before pixels are read, or the transfer would
    // show old contents.
    if (src.state.bitmap && src.image == &src.state.bitmap->image)
        SectionToImage(*src.state.bitmap);
}

// The source pixels of a transfer, copied (source and destination may be the same image),
// mirrored as the signs of the two boxes ask.
QImage SourcePixels(const GdiDc& src, QRectF srcBox, const QRectF& dstBox) {
    // Mirroring happens only when the signs differ; two boxes that both run backwards cancel out.
    // The signs must be read before normalizing removes them.
    const bool flipX = (srcBox.width() < 0) != (dstBox.width() < 0);
    const bool flipY = (srcBox.height() < 0) != (dstBox.height() < 0);
    srcBox = srcBox.normalized();
    const QRect r = srcBox.toAlignedRect();
    SyncSourceSection(src);
    // The caller has checked that `src.image` exists. Parts of the rectangle outside the image
    // come back as zero pixels, so the copy keeps its full size and the scaling stays right.
    QImage part = src.image->copy(r);
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    return part;
}

BOOL Transfer(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
              int hSrc, DWORD rop) {
    auto dst = LookupDc(hdcDest);
    if (!dst)
        return FALSE;
    const QRectF dstBox = DeviceBox(*dst, xDest, yDest, wDest, hDest);
    // Decided before the source is looked up, so codes without a source work with a null source
    // DC.
    if (!NeedsSource(rop))
        return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
    auto src = LookupDc(hdcSrc);
    if (!src || !src->image)
        return FALSE;
    const QRectF srcBox = DeviceBox(*src, xSrc, ySrc, wSrc, hSrc);
    const QRect target = dstBox.normalized().toAlignedRect();
    // One to one from another image, inside it: drawn straight from the source, without a copy.
    const QRect from = srcBox.normalized().toAlignedRect();
    // The products are positive only when both boxes run the same way and neither is empty, so no
    // mirroring is needed. Equal sizes rule out scaling, and containment matters because only the
    // copy fills in pixels outside the image.
    bool direct = src->image != dst->image && srcBox.width() * dstBox.width() > 0 &&
                  srcBox.height() * dstBox.height() > 0 && from.size() == target.size() &&
                  src->image->rect().contains(from);
    QImage part;
    if (direct)
        SyncSourceSection(*src);
    else
        part = SourcePixels(*src, srcBox, dstBox);
    QPainter* p = dst->Painter();
    if (!p)
        return FALSE;
    // Pixels of a scaled painter or of the painted image itself go through the copy as before.
    const QTransform& placed = p->transform();
    // A painter that at most shifts by whole pixels maps each source pixel onto exactly one target
    // pixel.
    const bool wholePixels = placed.type() <= QTransform::TxTranslate && placed.dx() == std::floor(placed.dx()) &&
                             placed.dy() == std::floor(placed.dy());
    // The painter is known only now, so the direct route is checked once more. It must not read
    // from the image being painted, which can differ from `dst->image`. A plain copy is enough
    // here, since the earlier test ruled out mirroring.
    if (direct && (p->device() == src->image || !wholePixels)) {
        part = src->image->copy(from);
        direct = false;
    }
    p->setCompositionMode(CompositionOfRop3(rop));
    // Smoothing when scaling is used only in HALFTONE mode; other stretch modes repeat or drop
    // whole pixels. Both settings are put back after drawing.
    p->setRenderHint(QPainter::SmoothPixmapTransform, dst->state.stretchMode == HALFTONE);
    if (direct)
        p->drawImage(target, *src->image, from);
    else
        p->drawImage(target, part);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // Normalized, so negative extents fill the same area as positive ones.
    const QRect r = DeviceBox(*dc, x, y, w, h).normalized().toAlignedRect();
    switch (rop) {
    case PATCOPY: return FillDeviceRect(*dc, r, dc->CurrentBrush());
    case PATINVERT: return FillDeviceRect(*dc, r, dc->CurrentBrush(), QPainter::RasterOp_SourceXorDestination);
    // As in InvertRect, the brush colour does not matter here; only the destination is inverted.
    case DSTINVERT: return FillDeviceRect(*dc, r, QBrush(Qt::white), QPainter::RasterOp_NotDestination);
    case BLACKNESS: return FillDeviceRect(*dc, r, QBrush(Qt::black), QPainter::CompositionMode_Source);
    case WHITENESS: return FillDeviceRect(*dc, r, QBrush(Qt::white), QPainter::CompositionMode_Source);
    default: return FALSE;
    }
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    auto src = LookupDc(hdcSrc);
    auto dst = LookupDc(hdc);
    if (!dst)
        return FALSE;
    // The source extent is the destination's in device pixels, taken back to source units.
    int wSrc = cx, hSrc = cy;
    // The source DC is optional for codes that do not read it, so its scale is touched only when
    // one is needed.
    if (src && NeedsSource(rop)) {
        // Keeps the copy one to one in pixels: 100 units at destination scale 2 are 200 pixels, so
        // a source at scale 1 supplies 200 units. The sign is carried along too, so DCs with
        // opposite axis directions do not mirror the image.
        wSrc = static_cast<int>(std::lround(cx * dst->ScaleX() / src->ScaleX()));
        hSrc = static_cast<int>(std::lround(cy * dst->ScaleY() / src->ScaleY()));
    }
    return Transfer(hdc, x, y, cx, cy, hdcSrc, x1, y1, wSrc, hSrc, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
    // The source extent is passed on as given, so differing sizes scale the image and opposite
    // signs mirror it.
    return Transfer(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                    int hSrc, UINT crTransparent) {
    auto dst = LookupDc(hdcDest);
    auto src = LookupDc(hdcSrc);
    if (!dst || !src || !src->image)
        return FALSE;
    const QRectF dstBox = DeviceBox(*dst, xDest, yDest, wDest, hDest);
    // The fixed 32-bit format gives each pixel an alpha channel and lets the loop below treat a
    // line as an array of QRgb.
    QImage part =
        SourcePixels(*src, DeviceBox(*src, xSrc, ySrc, wSrc, hSrc), dstBox).convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off on both sides so that only the colour decides. RGB(255, 0, 255)
    // gives the key 0xFF00FF.
    const QRgb key = ColorOf(crTransparent).rgb() & 0xFFFFFF;
    // Matching pixels become fully transparent while the copy still has the source's size, so the
    // key is compared with original colours and not with scaled ones.
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    QPainter* p = dst->Painter();
    if (!p)
        return FALSE;
    p->drawImage(dstBox.normalized().toAlignedRect(), part);
    return TRUE;
}

BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, BLENDFUNCTION ftn) {
    auto dst = LookupDc(hdcDest);
    auto src = LookupDc(hdcSrc);
    // AC_SRC_OVER is the only blend operation accepted; anything else fails before pixels are
    // copied.
    if (!dst || !src || !src->image || ftn.BlendOp != AC_SRC_OVER)
        return FALSE;
    const QRectF dstBox = DeviceBox(*dst, xDest, yDest, wDest, hDest);
    QImage part = SourcePixels(*src, DeviceBox(*src, xSrc, ySrc, wSrc, hSrc), dstBox);
    // With per-pixel alpha the source holds premultiplied colours; without, it is opaque.
    if (ftn.AlphaFormat & AC_SRC_ALPHA)
        part.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    else
        part.reinterpretAsFormat(QImage::Format_RGB32);
    QPainter* p = dst->Painter();
    if (!p)
        return FALSE;
    // The constant alpha applies on top of any per-pixel alpha: 255 leaves the source as it is,
    // 128 is about half. It is set back to 1 below because the painter is used again by later
    // calls.
    p->setOpacity(ftn.SourceConstantAlpha / 255.0);
    p->drawImage(dstBox.normalized().toAlignedRect(), part);
    p->setOpacity(1.0);
    return TRUE;
}

// ---- Paths ----

namespace {

// Drops any path; `building` starts a new one.
BOOL ResetPath(HDC hdc, bool building) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // `inPath` means that drawing calls record, `pathReady` that a finished path waits to be used.
    // Clearing the second here means a new BeginPath or AbortPath also discards a finished path
    // nobody used.
    dc->inPath = building;
    dc->pathReady = false;
    dc->path = QPainterPath();
    return TRUE;
}

}  // namespace

BOOL BeginPath(HDC hdc) { return ResetPath(hdc, true); }

BOOL EndPath(HDC hdc) {
    auto dc = LookupDc(hdc);
    // Fails unless BeginPath came first. From here on, shapes are painted again, and the path
    // waits for one of the fill, stroke or region calls.
    if (!dc || !dc->inPath)
        return FALSE;
    dc->inPath = false;
    dc->pathReady = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc) { return ResetPath(hdc, false); }

BOOL CloseFigure(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc || !dc->inPath)
        return FALSE;
    // Adds a line back to the start of the current figure. Without it StrokePath leaves the figure
    // open, although FillPath would still fill it.
    dc->path.closeSubpath();
    return TRUE;
}

namespace {

// Takes the finished path of a DC (the path is used up by every path operation).
bool TakePath(GdiDc& dc, QPainterPath* path) {
    // False while a path is still being recorded, and also after it has been used: a second
    // FillPath without a new path returns FALSE. `*path` is left untouched then.
    if (!dc.pathReady)
        return false;
    *path = dc.path;
    // The fill mode is taken now, so a change made after BeginPath still counts.
    path->setFillRule(FillRuleOf(dc));
    dc.path = QPainterPath();
    dc.pathReady = false;
    return true;
}

BOOL RenderPath(HDC hdc, bool fill, bool stroke) {
    auto dc = LookupDc(hdc);
    QPainterPath path;
    // The path is used up here, before the painter is asked for, so it is gone even if the call
    // then fails.
    if (!dc || !TakePath(*dc, &path))
        return FALSE;
    QPainter* p = dc->Painter();
    if (!p)
        return FALSE;
    if (fill) {
        // Filled path areas close every figure.
        QPainterPath closed;
        // Curves are flattened into polygons, one for each figure. The original path is kept for
        // the stroke, so figures left open are not closed by the outline.
        for (const QPolygonF& polygon : path.toSubpathPolygons())
            closed.addPolygon(polygon);
        // A new path starts with Qt's odd-even rule, so the rule TakePath chose has to be carried
        // over.
        closed.setFillRule(path.fillRule());
        PaintShape(*dc, true, [&](QPainter& painter) {
            // PaintShape sets the pen before each call, so it is removed inside the callback;
            // otherwise FillPath would also draw an outline. StrokeAndFillPath strokes afterwards,
            // on top of the fill.
            painter.setPen(Qt::NoPen);
            painter.drawPath(closed);
        });
    }
    if (stroke)
        PaintShape(*dc, false, [&](QPainter& painter) { painter.drawPath(path); });
    return TRUE;
}

}  // namespace

BOOL FillPath(HDC hdc) { return RenderPath(hdc, true, false); }
BOOL StrokePath(HDC hdc) { return RenderPath(hdc, false, true); }
BOOL StrokeAndFillPath(HDC hdc) { return RenderPath(hdc, true, true); }

HRGN PathToRegion(HDC hdc) {
    auto dc = LookupDc(hdc);
    QPainterPath path;
    if (!dc || !TakePath(*dc, &path))
        return nullptr;
    QRegion region;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        // Path points were mapped when recorded, so the region is in device pixels, rounded to
        // whole ones.
        const QRegion part(polygon.toPolygon(), path.fillRule());
        // Figures are combined one at a time. For a 100-pixel square with a 50-pixel square inside
        // it, exclusive-or leaves a ring in alternate mode, while the union in winding mode keeps
        // the whole outer square.
        region = path.fillRule() == Qt::WindingFill ? region.united(part) : region.xored(part);
    }
    auto object = std::make_shared<GdiRegion>();
    object->region = region;
    // An empty path still yields a region, an empty one; null is returned only when the DC or a
    // finished path is lacking.
    return static_cast<HRGN>(Register(object));
}
