// Gdiplus::GraphicsPath: figures of lines and Beziers.

#include "platform/ui/GdiPlusPath.h"
#include "platform/ui/internal/GdiPlusData.h"

#include <QtMath>

namespace Gdiplus {

// Points and types run in parallel: entry i of one describes entry i of the other, and every
// change must keep both the same length. Null or empty input leaves the path empty. Otherwise the
// arrays are copied and the last figure counts as open.
GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
    : m_fillMode(fillMode) {
    if (points && types && count > 0) {
        m_points.assign(points, points + count);
        m_types.assign(types, types + count);
        m_newFigure = false;
    }
}

// Also puts the fill mode back to alternate, so a caller that reuses a path must set winding
// again.
Status GraphicsPath::Reset() {
    m_points.clear();
    m_types.clear();
    m_newFigure = true;
    m_fillMode = FillModeAlternate;
    return Ok;
}

void GraphicsPath::AddPoint(PointF point, BYTE type) {
    m_points.push_back(point);
    m_types.push_back(type);
}

// Starts a figure at the point, or continues the open one with a line to it.
void GraphicsPath::Begin(PointF point) {
    if (m_newFigure || m_points.empty()) {
        AddPoint(point, PathPointTypeStart);
        // A figure is now open, so the next segment joins it until it is closed or a new one is
        // started.
        m_newFigure = false;
    } else if (!m_points.back().Equals(point)) {
        // A point equal to the last one is not stored again. Lines (0,0)-(10,0) and (10,0)-(10,10)
        // therefore give three points, not four.
        AddPoint(point, PathPointTypeLine);
    }
}

// Closing is a flag on the figure's last point; no extra point is added. On an empty path it only
// makes the next segment start a new figure.
Status GraphicsPath::CloseFigure() {
    if (!m_types.empty())
        m_types.back() |= PathPointTypeCloseSubpath;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::CloseAllFigures() {
    // Marks the point before each start, and the very last one. With two figures of three points,
    // starts lie at 0 and 3, so points 2 and 5 get the flag. The size test comes first because
    // m_types[i] does not exist on the last round.
    for (size_t i = 1; i <= m_types.size(); ++i)
        if (i == m_types.size() || (m_types[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            m_types[i - 1] |= PathPointTypeCloseSubpath;
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    Begin(PointF(x1, y1));
    AddPoint(PointF(x2, y2), PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLines(const PointF* points, INT count) {
    if (!points || count < 1)
        return InvalidParameter;
    Begin(points[0]);
    for (INT i = 1; i < count; ++i)
        AddPoint(points[i], PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLines(const Point* points, INT count) {
    // The converted array is a temporary that lives until the inner call returns, which is long
    // enough because the points are copied into the path.
    return points ? AddLines(ToF(points, count).data(), count) : InvalidParameter;
}

Status GraphicsPath::AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4) {
    Begin(pt1);
    AddPoint(pt2, PathPointTypeBezier);
    AddPoint(pt3, PathPointTypeBezier);
    AddPoint(pt4, PathPointTypeBezier);
    return Ok;
}

Status GraphicsPath::AddBeziers(const PointF* points, INT count) {
    // The first curve needs four points and each further one three, so 4, 7 and 10 are valid
    // counts. With 7 points, i takes 0 and 3, and Begin() drops the shared point 3 the second
    // time.
    if (!points || count < 4 || (count - 1) % 3)
        return InvalidParameter;
    for (INT i = 0; i + 3 < count; i += 3)
        AddBezier(points[i], points[i + 1], points[i + 2], points[i + 3]);
    return Ok;
}

namespace {

// Appends a Qt path's elements to a GDI+ path as lines and Beziers.
void AppendQPath(GraphicsPath& path, const QPainterPath& q, bool closeEach) {
    std::vector<PointF> pts;
    for (int i = 0; i < q.elementCount(); ++i) {
        const QPainterPath::Element e = q.elementAt(i);
        const PointF p(static_cast<REAL>(e.x), static_cast<REAL>(e.y));
        if (e.isMoveTo()) {
            if (closeEach && i > 0)
                path.CloseFigure();
            path.StartFigure();
            // Writes the start and a line to the same place, so a figure taken from Qt begins with
            // its first point twice.
            path.AddLine(p, p);
        } else if (e.isLineTo()) {
            PointF last;
            path.GetLastPoint(&last);
            // The line starts at the last stored point, so Begin() adds nothing and only p is
            // appended.
            path.AddLine(last, p);
        } else if (e.type == QPainterPath::CurveToElement) {
            // Qt stores a curve as three elements: this one is the first control point, the next
            // two are the second control point and the end. The loop then skips those two, which
            // would otherwise be taken as elements of their own.
            const QPainterPath::Element c2 = q.elementAt(i + 1), end = q.elementAt(i + 2);
            PointF last;
            path.GetLastPoint(&last);
            path.AddBezier(last, p, PointF(static_cast<REAL>(c2.x), static_cast<REAL>(c2.y)),
                           PointF(static_cast<REAL>(end.x), static_cast<REAL>(end.y)));
            i += 2;
        }
    }
    // The loop closes a figure only when the next one starts, so the last is closed here.
    if (closeEach)
        path.CloseFigure();
}

}  // namespace

Status GraphicsPath::AddCurve(const PointF* points, INT count, REAL tension) {
    if (!points || count < 2)
        return InvalidParameter;
    AppendQPath(*this, CardinalSpline(points, count, tension, false), false);
    return Ok;
}

Status GraphicsPath::AddClosedCurve(const PointF* points, INT count, REAL tension) {
    if (!points || count < 3)
        return InvalidParameter;
    StartFigure();
    // The flag passed to CardinalSpline() asks for a closed curve, and the one to AppendQPath()
    // sets the close flag on the figure.
    AppendQPath(*this, CardinalSpline(points, count, tension, true), true);
    return Ok;
}

// Stores four corners from the top left, and the close flag supplies the fourth side. (10, 20, 30,
// 40) gives (10,20), (40,20), (40,60), (10,60).
Status GraphicsPath::AddRectangle(const RectF& rect) {
    StartFigure();
    AddPoint(PointF(rect.X, rect.Y), PathPointTypeStart);
    AddPoint(PointF(rect.GetRight(), rect.Y), PathPointTypeLine);
    AddPoint(PointF(rect.GetRight(), rect.GetBottom()), PathPointTypeLine);
    AddPoint(PointF(rect.X, rect.GetBottom()), PathPointTypeLine);
    m_newFigure = false;
    return CloseFigure();
}

Status GraphicsPath::AddRectangle(const Rect& rect) {
    return AddRectangle(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                              static_cast<REAL>(rect.Height)));
}

Status GraphicsPath::AddRectangles(const RectF* rects, INT count) {
    if (!rects)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i)
        AddRectangle(rects[i]);
    return Ok;
}

Status GraphicsPath::AddEllipse(const RectF& rect) {
    QPainterPath q;
    q.addEllipse(Q(rect));
    StartFigure();
    // Qt describes an ellipse as one move and four curves. That makes 14 points here: the doubled
    // start and three for each curve.
    AppendQPath(*this, q, true);
    return Ok;
}

Status GraphicsPath::AddEllipse(const Rect& rect) {
    return AddEllipse(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                            static_cast<REAL>(rect.Height)));
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
    if (!points || count < 3)
        return InvalidParameter;
    // Without a new figure first, AddLines() would join the polygon to whatever figure is open.
    StartFigure();
    AddLines(points, count);
    return CloseFigure();
}

Status GraphicsPath::AddPolygon(const Point* points, INT count) {
    return points ? AddPolygon(ToF(points, count).data(), count) : InvalidParameter;
}

// GDI+ angles run clockwise on the screen (y down), Qt's counter-clockwise.
Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle) {
    QPainterPath q;
    // Both angles change sign for Qt. Start 0 and sweep 90 become 0 and -90, which runs from the
    // right edge to the bottom. arcMoveTo() puts the start on the arc; otherwise Qt would draw a
    // line to it from the origin.
    q.arcMoveTo(Q(rect), -startAngle);
    q.arcTo(Q(rect), -startAngle, -sweepAngle);
    AppendQPath(*this, q, false);
    return Ok;
}

Status GraphicsPath::AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle) {
    QPainterPath q;
    // Starting at the centre makes arcTo() add the first straight side, and closeSubpath() adds
    // the second.
    q.moveTo(Q(rect).center());
    q.arcTo(Q(rect), -startAngle, -sweepAngle);
    q.closeSubpath();
    StartFigure();
    AppendQPath(*this, q, true);
    return Ok;
}

Status GraphicsPath::AddPath(const GraphicsPath* addingPath, BOOL connect) {
    if (!addingPath)
        return InvalidParameter;
    for (size_t i = 0; i < addingPath->m_points.size(); ++i) {
        BYTE type = addingPath->m_types[i];
        // To connect, the first added point turns from a start into a line, which joins it to the
        // open figure. Its other flag bits are kept. If the last figure here is closed, the start
        // stays and nothing is joined.
        if (i == 0 && connect && !m_points.empty() && !m_newFigure)
            type = (type & ~PathPointTypePathTypeMask) | PathPointTypeLine;
        AddPoint(addingPath->m_points[i], type);
    }
    m_newFigure = addingPath->m_newFigure;
    return Ok;
}

Status GraphicsPath::Transform(const Matrix* matrix) {
    // No matrix means nothing to do and counts as success.
    if (!matrix)
        return Ok;
    return matrix->TransformPoints(m_points.data(), static_cast<INT>(m_points.size()));
}

// The array may be larger than the path but not smaller; ask GetPointCount() first. Entries past
// the path's points are left alone.
Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
    if (!points || count < GetPointCount())
        return InvalidParameter;
    std::copy(m_points.begin(), m_points.end(), points);
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
    if (!types || count < GetPointCount())
        return InvalidParameter;
    std::copy(m_types.begin(), m_types.end(), types);
    return Ok;
}

// An empty path has no last point, so it gives InvalidParameter and leaves the output untouched.
Status GraphicsPath::GetLastPoint(PointF* lastPoint) const {
    if (!lastPoint || m_points.empty())
        return InvalidParameter;
    *lastPoint = m_points.back();
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const {
    if (!bounds)
        return InvalidParameter;
    QPainterPath q = ToQPath(*this);
    if (matrix) {
        REAL m[6];
        matrix->GetElements(m);
        // The path is transformed before it is measured. Measuring first and mapping the box would
        // give a box that is too large under rotation.
        q = ToQ(m).map(q);
    }
    QRectF r = q.controlPointRect().isEmpty() ? q.boundingRect() : q.boundingRect();
    if (pen) {
        // Half the line lies outside the outline, so a pen 4 wide adds 2 on each side. This comes
        // after the matrix, so the pen width is not scaled by it.
        const double w = pen->GetWidth() / 2;
        r.adjust(-w, -w, w, w);
    }
    *bounds = RectF(static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
                    static_cast<REAL>(r.height()));
    return Ok;
}

// Tests the filled inside in the path's own coordinates; the Graphics argument is not used.
BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics*) const { return ToQPath(*this).contains(QPointF(x, y)); }

}  // namespace Gdiplus
