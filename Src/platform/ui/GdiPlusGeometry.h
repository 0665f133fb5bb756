/*
 * Plain value types for positions, extents and boxes, each in a REAL and an INT form with public
 * fields. A rectangle stores its top-left corner and its extent, and works out the right and
 * bottom edges on demand, so changing X or Y moves the whole box. Those two edges lie just outside
 * the area. A negative width or height is not normalised; it counts as an empty area.
 */
#pragma once
// GDI+ sizes, points and rectangles, in REAL (the F forms) or INT pixels.

#include "platform/ui/GdiPlusTypes.h"

#include "platform/ui/PlatformUiExport.h"

namespace Gdiplus {

class PLATFORMUI_EXPORT SizeF {
public:
    SizeF() : Width(0), Height(0) {}
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    REAL Width, Height;
};

class PLATFORMUI_EXPORT Size {
public:
    Size() : Width(0), Height(0) {}
    Size(INT width, INT height) : Width(width), Height(height) {}
    INT Width, Height;
};

class PLATFORMUI_EXPORT PointF {
public:
    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF operator+(const PointF& p) const { return PointF(X + p.X, Y + p.Y); }
    PointF operator-(const PointF& p) const { return PointF(X - p.X, Y - p.Y); }
    // Compares exactly, with no tolerance, so REAL values that differ only by rounding are
    // unequal.
    bool Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
    REAL X, Y;
};

class PLATFORMUI_EXPORT Point {
public:
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    Point operator+(const Point& p) const { return Point(X + p.X, Y + p.Y); }
    Point operator-(const Point& p) const { return Point(X - p.X, Y - p.Y); }
    bool Equals(const Point& p) const { return X == p.X && Y == p.Y; }
    INT X, Y;
};

class PLATFORMUI_EXPORT RectF {
public:
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    RectF(const PointF& location, const SizeF& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    // This getter and the next two write through the pointer unconditionally, so it must not be
    // null.
    void GetLocation(PointF* point) const { *point = PointF(X, Y); }
    void GetSize(SizeF* size) const { *size = SizeF(Width, Height); }
    void GetBounds(RectF* rect) const { *rect = *this; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    // Half-open test: with X 10 and Width 5, x from 10 to just below 15 is inside and 15 is not,
    // so a neighbour starting at 15 takes over without overlap.
    BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const PointF& pt) const { return Contains(pt.X, pt.Y); }
    // Moves all four edges outwards, hence twice the amount on the extent: X 10, Width 20 and dx 5
    // give X 5, Width 30. Negative amounts shrink: Width 4 with dx -3 becomes -2, which
    // IsEmptyArea reports as empty.
    void Inflate(REAL dx, REAL dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Offset(REAL dx, REAL dy) {
        X += dx;
        Y += dy;
    }
    BOOL Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    RectF* Clone() const { return new RectF(*this); }
    REAL X, Y, Width, Height;
};

class PLATFORMUI_EXPORT Rect {
public:
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    Rect(const Point& location, const Size& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    // One past the last column: X 10 and Width 5 give 15, while the last pixel inside is 14.
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const Point& pt) const { return Contains(pt.X, pt.Y); }
    void Inflate(INT dx, INT dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Offset(INT dx, INT dy) {
        X += dx;
        Y += dy;
    }
    BOOL Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    INT X, Y, Width, Height;
};

}  // namespace Gdiplus
