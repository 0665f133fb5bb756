// Gdiplus::Pen.

#include "platform/ui/GdiPlusPen.h"
#include "platform/ui/internal/GdiPlusData.h"

namespace Gdiplus {

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {}

// Keeps its own clone, so the caller may destroy the brush afterwards. A null brush leaves the pen
// with no brush and a default colour.
Pen::Pen(const Brush* brush, REAL width) : m_brush(brush ? brush->Clone() : nullptr), m_width(width) {
    // Copies a solid brush's colour into m_color, so that GetColor reports it; for other brush
    // types m_color stays at its default.
    if (brush && brush->GetType() == BrushTypeSolidColor)
        static_cast<const SolidBrush*>(brush)->GetColor(&m_color);
}

// Written out because the owned brush must be cloned. A field added to the class has to be added
// here and in the assignment operator too, or copies silently lose it.
Pen::Pen(const Pen& other)
    : m_color(other.m_color), m_brush(other.m_brush ? other.m_brush->Clone() : nullptr), m_width(other.m_width),
      m_dashStyle(other.m_dashStyle), m_dashPattern(other.m_dashPattern), m_dashOffset(other.m_dashOffset),
      m_dashCap(other.m_dashCap), m_join(other.m_join), m_miterLimit(other.m_miterLimit), m_startCap(other.m_startCap),
      m_endCap(other.m_endCap), m_alignment(other.m_alignment) {}

Pen& Pen::operator=(const Pen& other) {
    if (this != &other) {
        // The brush is cloned before anything in this pen changes. After the swap the old brush
        // belongs to the temporary and is freed with it.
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

Status Pen::SetColor(const Color& color) {
    m_color = color;
    // Dropping the brush leaves the colour as the pen's only paint.
    m_brush.reset();
    return Ok;
}

Status Pen::GetColor(Color* color) const {
    if (!color)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status Pen::SetBrush(const Brush* brush) {
    if (!brush)
        return InvalidParameter;
    m_brush.reset(brush->Clone());
    return Ok;
}

Status Pen::SetDashPattern(const REAL* dashArray, INT count) {
    if (!dashArray || count < 1)
        return InvalidParameter;
    // An odd pattern repeats its last length to keep dashes and gaps in pairs: 3, 1, 2 is stored
    // as 3, 1, 2, 2.
    m_dashPattern.assign(dashArray, dashArray + count);
    if (m_dashPattern.size() % 2)
        m_dashPattern.push_back(m_dashPattern.back());
    // Setting a pattern switches the style as well, so no separate SetDashStyle call is needed.
    m_dashStyle = DashStyleCustom;
    return Ok;
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) {
    m_startCap = startCap;
    m_endCap = endCap;
    m_dashCap = dashCap;
    return Ok;
}

}  // namespace Gdiplus
