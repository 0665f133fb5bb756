/*
 * Declares the drawing object that callers use to paint lines, shapes, text and images on a DC, a
 * window or an Image. A caller makes a Graphics for one target, sets modes, transform and clip on
 * it, then issues Draw and Fill calls that report a Status. The inline overloads only repack their
 * arguments and pass them to a sibling overload, so the drawing itself sits behind the ones
 * declared without a body. The state lives in a GraphicsImpl that the object owns alone and that
 * Impl() hands out by reference.
 */
#pragma once
// A GDI+ Graphics: drawing over a window DC or an image, with its state, transforms and clipping.
// Coordinates are pixels; a Graphics keeps the platform's pixel-centre convention (integer
// coordinates are pixel centres unless the pixel offset mode says half).

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusGeometry.h"

#include "platform/ui/PlatformUiExport.h"

#include <memory>

namespace Gdiplus {

// Names are enough here because the declarations below use these types only through pointers and
// references. Code that creates or passes one needs that type's own header.
class Brush;
class Color;
class Font;
class GraphicsPath;
class Image;
class Matrix;
class Pen;
class Region;
class StringFormat;

struct GraphicsImpl;

// Copying is deleted, since the implementation has a single owner. Share a Graphics by pointer or
// reference.
class PLATFORMUI_EXPORT Graphics {
public:
    // The three constructors are told apart by pointer type alone, so a bare nullptr is ambiguous;
    // cast it or use a typed variable. They are explicit so that a handle never turns into a
    // Graphics unnoticed.
    explicit Graphics(HDC hdc);
    explicit Graphics(Image* image);
    explicit Graphics(HWND hwnd, BOOL icm = FALSE);
    // Has to be defined where GraphicsImpl is a complete type, because destroying the unique_ptr
    // deletes it. An inline or defaulted destructor here would not compile for users that see only
    // the forward declaration.
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    // The From functions return a new object that the caller must delete. None of them returns
    // null to report a problem; ask GetLastStatus() for the outcome.
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromHWND(HWND hwnd, BOOL icm = FALSE) { return new Graphics(hwnd, icm); }
    Status GetLastStatus() const;

    // A DC over the same surface (drawing of both lands together); release it before drawing
    // through the Graphics again.
    HDC GetHDC();
    // Ends the span opened by GetHDC() and takes the DC that call returned. Keep the two paired,
    // also on early returns.
    void ReleaseHDC(HDC hdc);
    void Flush(int intention = 0);

    // To change a mode for a short while, read it with the getter, set it, draw, and set the old
    // value again. Compositing quality and page scale have no getter in this class, so a caller
    // has to remember those values itself.
    Status SetSmoothingMode(SmoothingMode smoothingMode);
    SmoothingMode GetSmoothingMode() const;
    Status SetTextRenderingHint(TextRenderingHint newMode);
    TextRenderingHint GetTextRenderingHint() const;
    Status SetCompositingMode(CompositingMode compositingMode);
    CompositingMode GetCompositingMode() const;
    Status SetCompositingQuality(CompositingQuality compositingQuality);
    Status SetInterpolationMode(InterpolationMode interpolationMode);
    InterpolationMode GetInterpolationMode() const;
    Status SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode);
    PixelOffsetMode GetPixelOffsetMode() const;
    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const;
    Status SetPageScale(REAL scale);
    REAL GetDpiX() const;
    REAL GetDpiY() const;

    Status SetTransform(const Matrix* matrix);
    Status ResetTransform();
    Status GetTransform(Matrix* matrix) const;
    // With the default prepend order the new step acts on coordinates before the transform already
    // in place. After TranslateTransform(10, 0), a prepended ScaleTransform(2, 2) takes x = 5 to 5
    // * 2 + 10 = 20; appended, it gives (5 + 10) * 2 = 30.
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    // The default mode replaces the clip, so a plain SetClip drops any limit set earlier. Pass a
    // combine mode, or call IntersectClip or ExcludeClip, to build on the present clip.
    Status SetClip(const RectF& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const Rect& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode combineMode = CombineModeReplace);
    Status SetClip(HRGN hRgn, CombineMode combineMode = CombineModeReplace);
    Status IntersectClip(const RectF& rect);
    Status IntersectClip(const Rect& rect);
    Status ExcludeClip(const RectF& rect);
    Status ResetClip();
    Status GetClipBounds(RectF* rect) const;
    BOOL IsClipEmpty() const;
    BOOL IsVisible(const PointF& point) const;
    BOOL IsVisible(REAL x, REAL y) const { return IsVisible(PointF(x, y)); }

    // Keep the returned value: it is what Restore() takes to say which saved state to go back to.
    GraphicsState Save();
    Status Restore(GraphicsState gstate);

    Status Clear(const Color& color);

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2) {
        return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
    }
    // Integer calls are widened to REAL, so both kinds share one implementation. The arguments
    // must be all INT or all REAL: a mix such as (pen, 1, 2.5f, 3, 4) matches neither overload
    // better and does not compile.
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
        return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                        static_cast<REAL>(y2));
    }
    Status DrawLine(const Pen* pen, const Point& pt1, const Point& pt2) {
        // The members of Point are INT, so this picks the integer overload, which then widens to
        // REAL: two hops to the same drawing code.
        return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
    }
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    // The last two numbers are a size and not a corner: (10, 20, 30, 40) reaches from x 10 to 40
    // and from y 20 to 60. The same holds for the other overloads that take a width and a height.
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
        return DrawRectangle(pen, RectF(x, y, width, height));
    }
    Status DrawRectangle(const Pen* pen, const Rect& rect);
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
        // Stays in integers and goes to the Rect overload, which is separate from the RectF one. A
        // change to how rectangles are outlined has to consider both.
        return DrawRectangle(pen, Rect(x, y, width, height));
    }
    Status DrawRectangles(const Pen* pen, const RectF* rects, INT count);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return FillRectangle(brush, RectF(x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
        return FillRectangle(brush, Rect(x, y, width, height));
    }
    Status FillRectangles(const Brush* brush, const RectF* rects, INT count);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
        return DrawEllipse(pen, RectF(x, y, width, height));
    }
    Status DrawEllipse(const Pen* pen, const Rect& rect);
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
        return DrawEllipse(pen, Rect(x, y, width, height));
    }
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return FillEllipse(brush, RectF(x, y, width, height));
    }
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
        return FillEllipse(brush, Rect(x, y, width, height));
    }
    // Angles are in degrees, and the second is a sweep relative to the first, not an end angle:
    // start 90 with sweep 45 ends at 135.
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
        return DrawArc(pen, RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
        return FillPie(brush, RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    // The default alternate mode fills by even and odd crossings. In a five-pointed star drawn in
    // one stroke, a ray from the centre crosses two edges, so the middle stays empty; winding mode
    // fills it.
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode = FillModeAlternate);
    Status DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
        return DrawBezier(pen, PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
    }
    // Neighbouring curves share an end point: the first takes four points and each further one
    // three, so 7 points make two curves.
    Status DrawBeziers(const Pen* pen, const PointF* points, INT count);
    // A cardinal spline through the points (tension 0.5 by default).
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    Status DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension = 0.5f);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    // The fill mode comes before the tension, so a call that sets the tension must spell out the
    // fill mode too.
    Status FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate,
                           REAL tension = 0.5f);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillRegion(const Brush* brush, const Region* region);

    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                      const StringFormat* stringFormat, const Brush* brush);
    // The two counts are optional outputs and default to null. Only this overload offers them; the
    // shorter ones give just the bounding box.
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         const StringFormat* stringFormat, RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         RectF* boundingBox) const;

    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, REAL x, REAL y);
    // A Point goes to the INT overload and a PointF to the REAL one, so fractions in a PointF are
    // kept.
    Status DrawImage(Image* image, const Point& point) { return DrawImage(image, point.X, point.Y); }
    Status DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const Rect& rect) {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawImage(Image* image, const RectF& rect) {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    // The destination comes first, then the source as position and size. The trailing pointers are
    // untyped and default to null, so a plain call can leave them out.
    Status DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                     Unit srcUnit, const void* imageAttributes = nullptr, void* callback = nullptr,
                     void* callbackData = nullptr);
    Status DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                     const void* imageAttributes = nullptr, void* callback = nullptr, void* callbackData = nullptr);
    // Names a source rectangle but only a position for the destination; use one of the overloads
    // with a destination rectangle to choose the drawn size.
    Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit);

    // A const Graphics still gives out a mutable GraphicsImpl, because the constness of the object
    // does not pass through the pointer. The reference is valid only as long as this Graphics
    // lives.
    GraphicsImpl& Impl() const { return *m_impl; }

private:
    std::unique_ptr<GraphicsImpl> m_impl;
};

}  // namespace Gdiplus
