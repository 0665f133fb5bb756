/*
 * Describes an area either as a path or as infinite, and combines areas in place. The state sits
 * behind a pointer to RegionData, which this header only declares, so users of the class do not
 * see the Qt types inside. The rectangle overloads build a temporary region and pass it to the
 * pointer overloads.
 */
#pragma once
// A GDI+ region: an area combined from rectangles, paths and GDI regions.

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusGeometry.h"

#include "platform/ui/PlatformUiExport.h"

#include <memory>

namespace Gdiplus {

class Graphics;
class GraphicsPath;

// Incomplete here, so the destructor is only declared in the class and defined where RegionData is
// complete, as unique_ptr requires.
struct RegionData;

class PLATFORMUI_EXPORT Region {
public:
    Region();
    explicit Region(const RectF& rect);
    explicit Region(const Rect& rect);
    explicit Region(const GraphicsPath* path);
    explicit Region(HRGN hRgn);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();
    Region* Clone() const { return new Region(*this); }
    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const RectF& rect);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Union(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const Region* region);
    Status Xor(const Region* region);
    Status Translate(REAL dx, REAL dy);
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    BOOL IsVisible(const PointF& point, const Graphics* g = nullptr) const { return IsVisible(point.X, point.Y, g); }
    BOOL IsEmpty(const Graphics* g) const;
    BOOL IsInfinite(const Graphics* g) const;
    Status GetBounds(RectF* rect, const Graphics* g) const;
    Status GetLastStatus() const { return Ok; }

    // Const applies to the pointer, not to the data: callers can modify the region through this
    // reference.
    RegionData& Data() const { return *m_data; }

private:
    std::unique_ptr<RegionData> m_data;
};

}  // namespace Gdiplus
