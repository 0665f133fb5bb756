#include "legacy/ResampleTool4SigCurve.h"

#include "legacy/internal/CurveParts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool Finite(float const* v, int n) {
    return std::all_of(v, v + n, [](float x) { return std::isfinite(x); });
}

}  // namespace

CResampleTool4SigCurve::~CResampleTool4SigCurve() = default;

void CResampleTool4SigCurve::Resample1d(CSigCurve const* src, CSigCurve* dst, InterpOpts opts) {
    if (!src || !dst || src->DLen() == 0 || dst->DLen() == 0)
        return;
    int first = 0, last = 0;
    antrel::OwnIndexRange(*src, first, last);
    int count = last - first + 1;
    if (count <= 0 || !Finite(src->FData() + first, count))
        return;
    CResampleTool::Resample1d(src->FData() + first, count, dst->FData(), static_cast<int>(dst->DLen()), opts);
}

bool CResampleTool4SigCurve::Usable(CSigCurveArray const& array) const {
    CSigCurveExt const* head = array.Kurve(0);
    if (array.ALen() < 2 || !head || head->DLen() == 0)
        return false;
    for (unsigned i = 0; i < array.ALen(); ++i) {
        CSigCurveExt const* c = array.Kurve(i);
        // Every curve is read on the first curve's grid: another point count would be read
        // past its end or leave columns unfilled.
        if (!c || c->DLen() != head->DLen() || !std::isfinite(c->Date()))
            return false;
        if (!Finite(c->FData(), static_cast<int>(c->DLen())))
            return false;
    }
    return true;
}

void CResampleTool4SigCurve::Merge(CSigCurveExt const& c, int i1, int w, bool first) {
    float* work = Puffer1d();
    float const* v = c.FData() + i1;
    if (first) {
        std::memcpy(work, v, sizeof(float) * size_t(w));
        return;
    }
    for (int k = 0; k < w; ++k)
        work[k] = std::max(work[k], v[k]);
}

bool CResampleTool4SigCurve::Resample2d(CSigCurveArray const* array, unsigned columns, unsigned rows) {
    unsigned long long cells = static_cast<unsigned long long>(columns) * rows;
    if (!array || cells == 0 || cells > kMaxZellen || !(array->TMax() > array->TMin()) || !Usable(*array))
        return false;
    CSigCurveExt const& head = *array->Kurve(0);
    float firstDate = array->TMin();
    float lastDate = array->TMax();
    int i1 = 0;
    int w = static_cast<int>(head.DLen());
    if (m_cutOut) {
        if (!std::isfinite(m_xFrom) || !std::isfinite(m_xTo) || !std::isfinite(m_dateFrom) || !std::isfinite(m_dateTo))
            return false;
        firstDate = m_dateFrom;
        lastDate = m_dateTo;
        i1 = static_cast<int>(head.GetIndex(m_xFrom));
        w = static_cast<int>(head.GetIndex(m_xTo)) - i1 + 1;
        if (w <= 0)
            return false;
    }
    Adjust2dPuffer(columns, rows);
    Adjust1dPuffer(head.DLen());
    float const slice = (lastDate - firstDate) / static_cast<float>(rows);
    unsigned const count = array->ALen();
    unsigned k = static_cast<unsigned>(array->FindeKurveHinter(firstDate, 0));
    float end = firstDate;
    unsigned filled = 0;
    bool anyFilled = false;
    unsigned j = 0;
    for (; k < count && j < rows; ++j) {
        end += slice;
        bool got = false;
        while (k < count && array->Kurve(k)->Date() < end) {
            Merge(*array->Kurve(k), i1, w, !got);
            got = true;
            ++k;
            // The last curve's date is the range's end: the slice reaching it is widened so that
            // the curve is not lost to rounding.
            if (k == count - 1)
                end += slice;
        }
        if (!got)
            continue;
        Resample1dDmUi(Puffer1d(), w, PZeile(j), static_cast<int>(columns));
        // Rows before the first row that took curves become copies of it, as rows after the
        // last do of the last: none keeps what an earlier raster left.
        if (!anyFilled)
            for (unsigned r = 0; r < j; ++r)
                std::memcpy(PZeile(r), PZeile(j), sizeof(float) * columns);
        else if (j - filled > 1)
            Interpol2dy(filled, j);
        filled = j;
        anyFilled = true;
    }
    for (; j < rows; ++j)
        if (j != filled)
            std::memcpy(PZeile(j), PZeile(filled), sizeof(float) * columns);
    return true;
}

void CResampleTool4SigCurve::Setze2dAusschnitt(bool on, float xFrom, float xTo, float dateFrom, float dateTo) {
    m_cutOut = on;
    m_xFrom = xFrom;
    m_xTo = xTo;
    m_dateFrom = dateFrom;
    m_dateTo = dateTo;
}
