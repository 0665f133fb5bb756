#pragma once
// One curve drawn into a rectangle, inside a frame with an optional grid, in one of three
// orientations: the sections beside a colour map. The curve belongs to its owner.

#include "spectrogram-3d/TrivoltExport.h"

#include "platform/core/Geometry.h"

class CDC;
class CSigCurveExt;

class TRIVOLT_EXPORT CSimpleCurveArea {
public:
    // 0: the abscissa left to right, values upward; 1: the abscissa bottom to top, values
    // leftward from the right edge; 2: bottom to top, values rightward from the left edge.
    enum Orientation {
        Across = 0,
        UpFromRight = 1,
        UpFromLeft = 2
    };

    CSimpleCurveArea() = default;
    virtual ~CSimpleCurveArea() = default;

    // With a curve of samples the abscissa range becomes its x extent and the value range its
    // y range.
    void SetCurve(CSigCurveExt const* curve);
    void SetAbscissaRange(float from, float to) {
        m_from = from;
        m_to = to;
    }
    void SetValueRange(float min, float max) {
        m_min = min;
        m_max = max;
    }
    void SetOrientation(int orientation) { m_orientation = orientation; }
    void SetGrid(int along, int across) {
        m_gridAlong = along;
        m_gridAcross = across;
    }

    // Frame, grid and the curve (or, without one or with a flat value range, a placeholder);
    // the plotting rectangle stays as Rect().
    void DrawArea(CDC* dc, CRect const& rect);

    CRect Rect() const { return m_rect; }
    int Orientation() const { return m_orientation; }
    float From() const { return m_from; }
    float To() const { return m_to; }
    float ValueMin() const { return m_min; }
    float ValueMax() const { return m_max; }

private:
    void TakeLengths();
    void DrawPlaceholder(CDC* dc);

    CRect m_rect;
    int m_along = 0;
    int m_across = 0;
    int m_orientation = Across;
    int m_gridAlong = 0;
    int m_gridAcross = 0;
    float m_from = 0.0f;
    float m_to = 0.0f;
    float m_min = 0.0f;
    float m_max = 0.0f;
    CSigCurveExt const* m_curve = nullptr;
};
