/*
 * Plots one curve with plain GDI calls, in steps that build on each other: background and grid,
 * frame, then the curve in the rectangle left inside the frame. "Along" is the abscissa direction
 * and "across" the value direction; TakeLengths maps them to width and height by orientation and
 * must run again whenever m_rect or the orientation changes. The curve is a borrowed pointer that
 * must outlive its use here or be replaced through SetCurve.
 */
#include "spectrogram-3d/ui/SimpleCurveArea.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A coordinate of the plot: far outside values are held where drawing them stays defined.
int Coordinate(double value) { return static_cast<int>(std::clamp(value, -1.0e6, 1.0e6)); }

}  // namespace

// A null or empty curve leaves both ranges as they were. Since a filled curve overwrites them,
// SetAbscissaRange and SetValueRange have to be called after SetCurve.
void CSimpleCurveArea::SetCurve(CSigCurveExt const* curve) {
    m_curve = curve;
    if (curve == nullptr || curve->DLen() == 0)
        return;
    curve->GetXRange(m_from, m_to);
    curve->GetYRange(m_min, m_max);
}

void CSimpleCurveArea::TakeLengths() {
    bool const across = m_orientation == Across;
    m_along = across ? m_rect.Width() : m_rect.Height();
    m_across = across ? m_rect.Height() : m_rect.Width();
}

void CSimpleCurveArea::DrawArea(CDC* dc, CRect const& rect) {
    if (dc == nullptr)
        return;
    m_rect = rect;
    TakeLengths();
    // Pen widths grow with the plot so that prints look like the screen: 300 by 100 gives a frame
    // of 2 and a grid of 1.
    int const width = (m_along + m_across) / 200;
    CPen frame(PS_SOLID, width, RGB(0, 0, 0));
    CPen grid(PS_SOLID, width / 2, RGB(128, 128, 128));
    CPen* previous = dc->SelectObject(&grid);
    dc->Rectangle(&m_rect);
    bool const horizontal = m_orientation == Across;
    // Lines parallel to the value axis at steps along the abscissa, and parallel to the abscissa
    // at steps across it.
    auto const lines = [&](int divisions, int length, bool vertical) {
        if (divisions <= 1)
            return;
        // Kept as a double so that rounding does not add up: 3 divisions of 100 give lines at 33
        // and 66. The outer edges are left to the frame.
        double const step = static_cast<double>(length) / divisions;
        for (int i = 1; i < divisions; ++i) {
            if (vertical) {
                int const x = m_rect.left + static_cast<int>(i * step);
                dc->MoveTo(x, m_rect.top);
                dc->LineTo(x, m_rect.bottom);
            } else {
                int const y = m_rect.top + static_cast<int>(i * step);
                dc->MoveTo(m_rect.left, y);
                dc->LineTo(m_rect.right, y);
            }
        }
    };
    lines(m_gridAlong, m_along, horizontal);
    lines(m_gridAcross, m_across, !horizontal);
    dc->SelectObject(&frame);
    dc->MoveTo(m_rect.left, m_rect.top);
    dc->LineTo(m_rect.right, m_rect.top);
    dc->LineTo(m_rect.right, m_rect.bottom);
    dc->LineTo(m_rect.left, m_rect.bottom);
    dc->LineTo(m_rect.left, m_rect.top);
    // The pens must be out of the device context before their destructors delete them.
    dc->SelectObject(previous);
    // Half the frame's width lies inside the rectangle; the lengths are taken again so that the
    // curve is scaled to what remains.
    m_rect.DeflateRect(width / 2, width / 2);
    TakeLengths();

    if (m_curve == nullptr || m_curve->DLen() == 0) {
        DrawPlaceholder(dc);
        return;
    }
    int const i0 = static_cast<int>(m_curve->GetIndex(m_from));
    int const i1 = static_cast<int>(m_curve->GetIndex(m_to));
    // A range of less than one sample step leaves just the frame and grid, without a placeholder.
    if (i0 >= i1)
        return;
    // Written as a negation so that a NaN limit also ends here, before the division by the value
    // range.
    if (!(m_min < m_max)) {
        DrawPlaceholder(dc);
        return;
    }
    // Dividing by the number of steps puts sample i0 on the start and i1 on the far end: 100 steps
    // over 200 pixels are 2 pixels each.
    double const a = static_cast<double>(m_along) / (i1 - i0);
    double const b = static_cast<double>(m_across) / (static_cast<double>(m_max) - m_min);
    CPen pen(PS_SOLID, (m_along + m_across) / 300, RGB(0, 128, 0));
    previous = dc->SelectObject(&pen);
    // Non-finite samples break the line.
    std::vector<CPoint> points;
    // Draws the run collected so far and starts a new one; a lone sample between two gaps has no
    // line and is dropped.
    auto const flush = [&] {
        if (points.size() > 1)
            dc->Polyline(points.data(), static_cast<int>(points.size()));
        points.clear();
    };
    float const* values = m_curve->FData();
    for (int i = i0; i <= i1; ++i) {
        float const v = values[i];
        if (!std::isfinite(v)) {
            flush();
            continue;
        }
        int const along = Coordinate((i - i0) * a);
        // With a range of 0 to 10 over 100 pixels, a value of 2.5 lies 25 pixels from the base
        // line.
        int const across = Coordinate((static_cast<double>(v) - m_min) * b);
        switch (m_orientation) {
        case UpFromRight: points.emplace_back(m_rect.right - across, m_rect.bottom - along); break;
        case UpFromLeft: points.emplace_back(m_rect.left + across, m_rect.bottom - along); break;
        default: points.emplace_back(m_rect.left + along, m_rect.bottom - across);
        }
    }
    flush();
    dc->SelectObject(previous);
}

// A peak one third of the way along the abscissa, turned with the orientation. It uses m_rect and
// the lengths, so DrawArea must have set them.
void CSimpleCurveArea::DrawPlaceholder(CDC* dc) {
    CPen pen(PS_SOLID, (m_along + m_across) / 300, RGB(0, 128, 0));
    CPen* previous = dc->SelectObject(&pen);
    CRect const& r = m_rect;
    switch (m_orientation) {
    case UpFromRight:
        dc->MoveTo(r.right, r.bottom);
        dc->LineTo(r.left, r.bottom - r.Height() / 3);
        dc->LineTo(r.right, r.top);
        break;
    case UpFromLeft:
        dc->MoveTo(r.left, r.bottom);
        dc->LineTo(r.right, r.bottom - r.Height() / 3);
        dc->LineTo(r.left, r.top);
        break;
    default:
        dc->MoveTo(r.left, r.bottom);
        dc->LineTo(r.left + r.Width() / 3, r.top);
        dc->LineTo(r.right, r.bottom);
    }
    dc->SelectObject(previous);
}
