#pragma once
// Puts the array resampler to work on the older curves: one curve onto another curve's point
// count, and a curve array rasterised into rows (date slices) and columns (x points),
// optionally restricted to a cut-out in x and date. The raster is read row by row through
// PZeile after Resample2d. Not for use from several threads at once.

#include "Sibrant/ResampleTool.h"
#include "Sibrant/SigCurveArray.h"

#include "legacy/AntrelExport.h"

class ANTREL_EXPORT CResampleTool4SigCurve : public CResampleTool {
public:
    CResampleTool4SigCurve() = default;
    ~CResampleTool4SigCurve() override;
    CResampleTool4SigCurve(CResampleTool4SigCurve const&) = delete;
    CResampleTool4SigCurve& operator=(CResampleTool4SigCurve const&) = delete;

    using CResampleTool::Resample1d;
    // src's samples (its valid range when windowed) onto all of dst's points; x axes, windows
    // and headers stay. Nothing for a missing or empty curve or a non-finite source sample.
    void Resample1d(CSigCurve const* src, CSigCurve* dst, InterpOpts opts);
    // Fills rows x columns of the row buffer: the rows between two rows that took curves are
    // interpolated, the rows before the first such row are copies of it and those after the
    // last copies of the last; with no curve in any row every row is a copy of row 0 as it
    // stood. False (nothing done) for fewer than two curves, an empty first curve, no cells, a
    // date range that does not rise, more than kMaxZellen cells, an x cut-out that is empty or
    // non-finite, and for a missing curve, curves of different point counts, or a non-finite
    // date or sample.
    bool Resample2d(CSigCurveArray const* array, unsigned columns, unsigned rows);
    void Setze2dAusschnitt(bool on, float xFrom, float xTo, float dateFrom, float dateTo);

    // The largest raster (32 MB of row buffer).
    static constexpr unsigned long long kMaxZellen = 1ull << 22;

private:
    bool Usable(CSigCurveArray const& array) const;
    // Copies (first) or merges by the larger value the w samples from index i1 of c.
    void Merge(CSigCurveExt const& c, int i1, int w, bool first);

    float m_xFrom = 0.0f;
    float m_xTo = 1.0f;
    float m_dateFrom = 0.0f;
    float m_dateTo = 1.0f;
    bool m_cutOut = false;
};
