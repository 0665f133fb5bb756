/*
 * Stores a path as two parallel vectors, one of points and one of type bytes, which the Add
 * methods extend and the query methods read. The inline overloads only repackage their arguments
 * (integers to REAL, loose coordinates to PointF or RectF) and forward to one floating-point
 * version of the same shape. StartFigure leaves its request in m_newFigure, so its place among the
 * Add calls matters. The fill mode is kept beside the geometry and can be changed without touching
 * the points.
 */
#pragma once
// A GDI+ path: figures of lines and Beziers.

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusGeometry.h"

#include "platform/ui/PlatformUiExport.h"

#include <vector>

namespace Gdiplus {

// Named only through pointers here, so the header needs no definitions of them.
class Graphics;
class Matrix;
class Pen;

class PLATFORMUI_EXPORT GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate) : m_fillMode(fillMode) {}
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
    // The copy has its own vectors and flags; the caller owns the returned object and must delete
    // it.
    GraphicsPath* Clone() const { return new GraphicsPath(*this); }

    Status Reset();
    Status SetFillMode(FillMode fillmode) {
        m_fillMode = fillmode;
        return Ok;
    }
    FillMode GetFillMode() const { return m_fillMode; }
    // Adds no point itself: it just raises the flag, so calling it twice in a row is the same as
    // calling it once.
    Status StartFigure() {
        m_newFigure = true;
        return Ok;
    }
    Status CloseFigure();
    Status CloseAllFigures();
    Status AddLine(const PointF& pt1, const PointF& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    // The casts select the REAL overload; passing the INT members on unchanged would pick the INT
    // overload instead.
    Status AddLine(const Point& pt1, const Point& pt2) {
        return AddLine(static_cast<REAL>(pt1.X), static_cast<REAL>(pt1.Y), static_cast<REAL>(pt2.X),
                       static_cast<REAL>(pt2.Y));
    }
    // Without the casts this would call itself without end.
    Status AddLine(INT x1, INT y1, INT x2, INT y2) {
        return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
    }
    Status AddLines(const PointF* points, INT count);
    Status AddLines(const Point* points, INT count);
    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
        return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
    }
    Status AddBeziers(const PointF* points, INT count);
    Status AddCurve(const PointF* points, INT count, REAL tension = 0.5f);
    Status AddClosedCurve(const PointF* points, INT count, REAL tension = 0.5f);
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect);
    Status AddRectangles(const RectF* rects, INT count);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height) { return AddEllipse(RectF(x, y, width, height)); }
    Status AddEllipse(const Rect& rect);
    Status AddPolygon(const PointF* points, INT count);
    Status AddPolygon(const Point* points, INT count);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
        return AddArc(RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPath(const GraphicsPath* addingPath, BOOL connect);
    Status Transform(const Matrix* matrix);

    INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetLastPoint(PointF* lastPoint) const;
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    BOOL IsVisible(const PointF& point, const Graphics* g = nullptr) const { return IsVisible(point.X, point.Y, g); }
    // Always Ok, so a failure shows only in the Status returned by the call that failed.
    Status GetLastStatus() const { return Ok; }

    // A reference into the path, not a copy: it lasts no longer than the path, and its iterators
    // can become invalid once points are added.
    const std::vector<PointF>& Points() const { return m_points; }
    const std::vector<BYTE>& Types() const { return m_types; }

private:
    void AddPoint(PointF point, BYTE type);
    void Begin(PointF point);
    std::vector<PointF> m_points;
    // Runs parallel to m_points: entry i is the type of point i, so both vectors must grow and
    // shrink together.
    std::vector<BYTE> m_types;
    FillMode m_fillMode;
    // Starts true, which puts a fresh path in the same state as after StartFigure.
    bool m_newFigure = true;
};

}  // namespace Gdiplus
