/*
 * Holds the settings of a pen as plain values, plus an optional brush that it owns. The pen draws
 * nothing itself: setters store what they are given, mostly without range checks, and BrushAccess,
 * as a friend, can read the private fields. Colour and brush are linked, since setting a colour
 * discards the brush. Dash style and dash pattern are linked too, since setting a pattern selects
 * the custom style.
 */
#pragma once
// A GDI+ pen: a colour or a brush, its width, dashes, caps and joins.

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusBrushes.h"
#include "platform/ui/GdiPlusColor.h"

#include "platform/ui/PlatformUiExport.h"

#include <memory>
#include <vector>

namespace Gdiplus {

class PLATFORMUI_EXPORT Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    Pen(const Pen& other);
    Pen& operator=(const Pen& other);
    ~Pen();
    // The copy gets its own clone of the brush; the caller owns the returned pen.
    Pen* Clone() const { return new Pen(*this); }

    Status SetWidth(REAL width) {
        m_width = width;
        return Ok;
    }
    REAL GetWidth() const { return m_width; }
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetBrush(const Brush* brush);
    // Leaves a stored dash pattern in place, so going back to DashStyleCustom finds the earlier
    // pattern again.
    Status SetDashStyle(DashStyle dashStyle) {
        m_dashStyle = dashStyle;
        return Ok;
    }
    DashStyle GetDashStyle() const { return m_dashStyle; }
    // Dash and gap lengths in pen widths.
    Status SetDashPattern(const REAL* dashArray, INT count);
    Status SetDashOffset(REAL dashOffset) {
        m_dashOffset = dashOffset;
        return Ok;
    }
    Status SetDashCap(DashCap dashCap) {
        m_dashCap = dashCap;
        return Ok;
    }
    Status SetLineJoin(LineJoin lineJoin) {
        m_join = lineJoin;
        return Ok;
    }
    LineJoin GetLineJoin() const { return m_join; }
    Status SetMiterLimit(REAL miterLimit) {
        m_miterLimit = miterLimit;
        return Ok;
    }
    Status SetStartCap(LineCap startCap) {
        m_startCap = startCap;
        return Ok;
    }
    Status SetEndCap(LineCap endCap) {
        m_endCap = endCap;
        return Ok;
    }
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    LineCap GetStartCap() const { return m_startCap; }
    LineCap GetEndCap() const { return m_endCap; }
    Status SetAlignment(PenAlignment alignment) {
        m_alignment = alignment;
        return Ok;
    }
    PenAlignment GetAlignment() const { return m_alignment; }
    Status GetLastStatus() const { return Ok; }

private:
    friend struct BrushAccess;
    Color m_color;
    // Null when the pen was made from a colour or last given one by SetColor.
    std::unique_ptr<Brush> m_brush;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    // Empty until SetDashPattern succeeds; from then on its length is even.
    std::vector<REAL> m_dashPattern;
    REAL m_dashOffset = 0;
    DashCap m_dashCap = DashCapFlat;
    LineJoin m_join = LineJoinMiter;
    REAL m_miterLimit = 10;
    LineCap m_startCap = LineCapFlat;
    LineCap m_endCap = LineCapFlat;
    PenAlignment m_alignment = PenAlignmentCenter;
};

}  // namespace Gdiplus
