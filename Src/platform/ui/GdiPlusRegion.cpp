// Gdiplus::Region: areas combined from rectangles, paths and GDI regions.

#include "platform/ui/GdiPlusRegion.h"
#include "platform/ui/internal/GdiPlusData.h"

namespace Gdiplus {

Region::Region() : m_data(std::make_unique<RegionData>()) {}

// Delegating first creates m_data, which the body then fills. Clearing the infinite flag makes the
// path decide what the region covers.
Region::Region(const RectF& rect) : Region() {
    m_data->path.addRect(Q(rect));
    m_data->infinite = false;
}

Region::Region(const Rect& rect)
    : Region(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                   static_cast<REAL>(rect.Height))) {}

// A null path is accepted and adds no area; the region still ends up finite.
Region::Region(const GraphicsPath* path) : Region() {
    if (path)
        m_data->path = ToQPath(*path);
    m_data->infinite = false;
}

Region::Region(HRGN hRgn) : Region() {
    // A handle that does not resolve to a region object adds no area, and the constructor reports
    // no error.
    auto region = platform::ui::LookupAs<platform::ui::GdiRegion>(hRgn, OBJ_REGION);
    if (region)
        m_data->path.addRegion(region->region);
    m_data->infinite = false;
}

Region::Region(const Region& other) : m_data(std::make_unique<RegionData>(*other.m_data)) {}

Region& Region::operator=(const Region& other) {
    *m_data = *other.m_data;
    // The existing RegionData was overwritten in place, so references obtained from Data() stay
    // valid across an assignment.
    return *this;
}

Region::~Region() = default;

Status Region::MakeInfinite() {
    // The path is cleared because the flag alone describes an infinite region; the combining
    // methods therefore test the flag before they use the path.
    m_data->path = QPainterPath();
    m_data->infinite = true;
    return Ok;
}

Status Region::MakeEmpty() {
    m_data->path = QPainterPath();
    m_data->infinite = false;
    return Ok;
}

// The temporary region lives until the end of the full expression, so the pointer is valid for the
// whole call.
Status Region::Intersect(const RectF& rect) { return Intersect(std::make_unique<Region>(rect).get()); }

Status Region::Intersect(const Region* region) {
    if (!region)
        return InvalidParameter;
    // Everything intersected with an area is that area, so the other region's data is taken over,
    // including its own infinite flag.
    if (m_data->infinite) {
        *m_data = *region->m_data;
        return Ok;
    }
    // An infinite operand cuts nothing away, and its empty path must not reach intersected(),
    // which would wipe out this region.
    if (!region->m_data->infinite)
        m_data->path = m_data->path.intersected(region->m_data->path);
    return Ok;
}

Status Region::Union(const RectF& rect) { return Union(std::make_unique<Region>(rect).get()); }

Status Region::Union(const Region* region) {
    if (!region)
        return InvalidParameter;
    if (region->m_data->infinite)
        return MakeInfinite();
    // An infinite region already covers whatever would be added.
    if (!m_data->infinite)
        m_data->path = m_data->path.united(region->m_data->path);
    return Ok;
}

Status Region::Exclude(const RectF& rect) { return Exclude(std::make_unique<Region>(rect).get()); }

Status Region::Exclude(const Region* region) {
    if (!region)
        return InvalidParameter;
    // AreaOf stands in for the bare path because an infinite region's path is empty. The result is
    // complete before it is assigned, so a region can be excluded from itself.
    m_data->path = AreaOf(*m_data).subtracted(AreaOf(*region->m_data));
    m_data->infinite = false;
    return Ok;
}

Status Region::Xor(const Region* region) {
    if (!region)
        return InvalidParameter;
    const QPainterPath a = AreaOf(*m_data), b = AreaOf(*region->m_data);
    // Keeps what lies in exactly one operand: spans 0 to 10 and 5 to 15 leave 0 to 5 and 10 to 15.
    m_data->path = a.subtracted(b).united(b.subtracted(a));
    m_data->infinite = false;
    return Ok;
}

Status Region::Translate(REAL dx, REAL dy) {
    // On an infinite region this moves an empty path, and the region stays infinite.
    m_data->path.translate(dx, dy);
    return Ok;
}

BOOL Region::IsVisible(REAL x, REAL y, const Graphics*) const {
    return m_data->infinite || m_data->path.contains(QPointF(x, y));
}

// Judged by the bounding box, so a path without width or without height, such as a single straight
// horizontal line, counts as empty.
BOOL Region::IsEmpty(const Graphics*) const { return !m_data->infinite && m_data->path.boundingRect().isEmpty(); }

BOOL Region::IsInfinite(const Graphics*) const { return m_data->infinite; }

Status Region::GetBounds(RectF* rect, const Graphics*) const {
    if (!rect)
        return InvalidParameter;
    const QRectF r = AreaOf(*m_data).boundingRect();
    *rect = RectF(static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
                  static_cast<REAL>(r.height()));
    return Ok;
}

}  // namespace Gdiplus
