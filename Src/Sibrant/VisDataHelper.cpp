/*
 * Draws lines into sample vectors, measures distances, mirrors, clones and converts items to and
 * from the older signal classes, keeping no state between calls. Functions that accept an item of
 * any kind look at its data type first and then static_cast to the matching class, so that tag
 * must agree with the real object. Curves travel through a CVisDataVector: the array and grid
 * builders load them with BuildFromSigCurve, and the way back sends each row through
 * TransferToSigCurve. Targets are sized first, then filled, then completed or given new ranges,
 * and a null target ends a call early.
 */
#include "Sibrant/VisDataHelper.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The line is passed first to std::max and std::min, so a NaN sample loses against it: the
// comparison is false and the first argument is returned.
float Combine(float line, float sample, CVisDataHelper::CalcOption option) {
    if (option == CVisDataHelper::calcMax)
        return std::max(line, sample);
    if (option == CVisDataHelper::calcMin)
        return std::min(line, sample);
    return line;
}

// Adding 0.5 before the truncating cast rounds to the nearest index: offset 1.3 at density 2 gives
// 2.6, then 3.1, then index 3. The offset must not be negative.
unsigned Index(float offset, float density) { return static_cast<unsigned>(offset * density + 0.5f); }

}  // namespace

void CVisDataHelper::BuildLineSegment(CVisDataVector* vector, unsigned start, unsigned end, float from, float to,
                                      CalcOption option) {
    if (!vector || vector->DLen() == 0)
        return;
    // Ends and values are swapped together, so a line drawn from right to left gives the same
    // samples as one drawn from left to right.
    if (end < start) {
        std::swap(start, end);
        std::swap(from, to);
    }
    unsigned lastSample = vector->DLen() - 1;
    if (start > lastSample)
        return;
    unsigned last = std::min(end, lastSample);
    // The rise is divided by the number of samples, both ends included, and by the unclipped end,
    // so clipping does not change the slope. From 0 to 4 over samples 0 to 3 the step is 1 and the
    // samples get 0, 1, 2, 3.
    float step = (to - from) / static_cast<float>(end - start + 1);
    // A single sample gets the value half a step along. With start equal to end and a line from 2
    // to 6, the step is 4 and the sample is combined with 4.
    if (start == last) {
        vector->SetAt(start, Combine(from + step * 0.5f, (*vector)[start], option));
        return;
    }
    float v = from;
    for (unsigned k = start; k <= last; ++k, v += step)
        vector->SetAt(k, Combine(v, (*vector)[k], option));
}

void CVisDataHelper::BuildLineSegment(CVisDataVector* vector, float xStart, float xEnd, float from, float to,
                                      CalcOption option) {
    if (!vector)
        return;
    // The indices are signed here because a position before the first sample gives a negative one,
    // which the unsigned overload could not take.
    int a = vector->GetIndexA(xStart);
    int b = vector->GetIndexA(xEnd);
    if (a >= 0 && b >= 0) {
        BuildLineSegment(vector, static_cast<unsigned>(a), static_cast<unsigned>(b), from, to, option);
        return;
    }
    // A line that begins before the vector: nothing of it lies in the vector when both ends are
    // before it; otherwise the part from the first sample on, with the line's values there.
    if (b < a) {
        std::swap(a, b);
        std::swap(from, to);
    }
    if (b < 0 || vector->DLen() == 0)
        return;
    // The whole line from a to b sets the slope, not just the part inside the vector. With a = -2,
    // b = 3 and a line from 0 to 6 the step is 1, so sample 0 gets 2 and sample 3 gets 5.
    double const step = (double(to) - from) / (double(b) - a + 1);
    unsigned const last = std::min(static_cast<unsigned>(b), vector->DLen() - 1);
    for (unsigned k = 0; k <= last; ++k) {
        auto const v = static_cast<float>(from + step * (double(k) - a));
        vector->SetAt(k, Combine(v, (*vector)[k], option));
    }
}

// Both curves are treated as evenly spread over their ranges, so an index is the distance from the
// range start times samples per X unit. With A over 0 to 10 and B over 5 to 15, ten samples each,
// firstA is 5, firstB is 0 and five B samples are common.
unsigned CVisDataHelper::ResampleBereichFinden(std::pair<float, float> const& rangeA, unsigned countA,
                                               std::pair<float, float> const& rangeB, unsigned countB, unsigned& firstA,
                                               unsigned& lastA, unsigned& firstB) {
    float lo = std::max(rangeA.first, rangeB.first);
    float hi = std::min(rangeA.second, rangeB.second);
    // Ranges that merely touch count as no overlap, and the negated test also catches NaN limits.
    // Passing it means both ranges have a positive width, so neither division below can be by
    // zero.
    if (!(hi > lo))
        return 0;
    float dA = static_cast<float>(countA) / (rangeA.second - rangeA.first);
    firstA = Index(lo - rangeA.first, dA);
    lastA = Index(hi - rangeA.first, dA);
    float dB = static_cast<float>(countB) / (rangeB.second - rangeB.first);
    firstB = rangeB.first >= rangeA.first ? 0 : Index(rangeA.first - rangeB.first, dB);
    // When B ends inside the common range its full count is used directly, so rounding cannot lose
    // or add a sample at the end.
    unsigned endB = hi >= rangeB.second ? countB : Index(hi - rangeB.first, dB);
    return endB - firstB;
}

namespace {

// A template because vector and polygon are filled alike, while the signal side needs just the
// common base CSignal. The Z unit is not touched.
template <class Item>
void TakeInfo(CSignal const& signal, Item* item) {
    item->SetName(signal.Name());
    item->SetExtName(signal.ExtName());
    item->XUnit() = signal.XUnit();
    item->YUnit() = signal.YUnit();
}

template <class Item>
void GiveInfo(Item const* item, CSignal* signal) {
    signal->SetName(item->Name());
    signal->SetExtName(item->ExtName());
    signal->XUnit() = item->XUnit();
    signal->YUnit() = item->YUnit();
}

}  // namespace

void CVisDataHelper::BuildFromSigCurve(CSigCurve const& curve, CVisDataVector* vector, bool withInfo) {
    if (!vector)
        return;
    if (withInfo) {
        TakeInfo(curve, vector);
        vector->SetScaleFactor(curve.ScaleFactor());
    }
    // A zeroed buffer only: what the vector holds beside its samples stays.
    if (!vector->FormatCurve(curve.DLen(), curve.XMin(), curve.XDelta()))
        return;
    float const* samples = curve.FData();
    unsigned count = curve.DLen();
    float xmin = curve.XMin(), xmax = curve.XMax(), xstep = curve.XDelta();
    // An extended curve has a window of valid samples, and just that window goes into the vector.
    // The plain limits read above are then replaced by those of the window.
    if (curve.IsSigCurveExt()) {
        auto const& ext = static_cast<CSigCurveExt const&>(curve);
        // The cast turns a negative IMax into a huge number, so one comparison rejects it as well
        // as an index past the end. With an unusable window the vector is emptied, not left with
        // the zeroed buffer made above.
        if (ext.ILen() <= 0 || ext.IMin() < 0 || unsigned(ext.IMax()) >= curve.DLen()) {
            vector->FormatCurve(0, 0.0f, 1.0f);
            return;
        }
        samples += ext.IMin();
        count = static_cast<unsigned>(ext.ILen());
        xmin = ext.VMin();
        xmax = ext.VMax();
        // A window of zero width would give step 0, so 1 is used instead.
        xstep = xmax != xmin ? (xmax - xmin) / static_cast<float>(count) : 1.0f;
    }
    if (count == 0)
        return;
    if (!vector->CopyCurve(samples, count, xmin, xstep))
        return;
    // The upper limit is taken from the curve itself, after CopyCurve, which was handed the start
    // and the step but not the end.
    vector->XRange().second = xmax;
    // Needs the copied samples, so it comes last.
    vector->CalcRange(CVisDataItem::daY);
}

void CVisDataHelper::TransferToSigCurve(CVisDataVector const* vector, CSigCurve* curve) {
    if (!vector || !curve || vector->DLen() == 0)
        return;
    // Every value is copied over below: no zeroing first.
    if (!curve->Reserve(vector->DLen()))
        return;
    GiveInfo(vector, curve);
    curve->SetScaleFactor(vector->ScaleFactor());
    curve->SetXMinMax(vector->XRange().first, vector->XRange().second);
    std::copy(vector->FData(), vector->FData() + vector->DLen(), curve->FData());
    // Done after the copy, as the window limits of an extended curve belong to the samples it held
    // before.
    if (curve->IsSigCurveExt())
        static_cast<CSigCurveExt*>(curve)->ResetVMinMax();
}

void CVisDataHelper::BuildFromSigPairs(CSigPairs const& pairs, CVisDataPolygon* polygon, bool withInfo) {
    if (!polygon)
        return;
    if (withInfo)
        TakeInfo(pairs, polygon);
    // The polygon is opened with the expected number of points, filled one by one and then closed;
    // PolygonCompleted has to follow the last AddPoint.
    polygon->StartPolygon(pairs.NPaare());
    for (unsigned i = 0; i < pairs.NPaare(); ++i)
        polygon->AddPoint(pairs.Punkt(i), pairs.Wert(i));
    polygon->PolygonCompleted(0);
}

void CVisDataHelper::TransferToSigPairs(CVisDataPolygon const* polygon, CSigPairs* pairs) {
    if (!polygon || !pairs)
        return;
    // Restarted before the test for an empty polygon, so an empty source does not leave the old
    // pairs standing.
    pairs->Neustart();
    if (polygon->NPoints() == 0)
        return;
    // Room is requested for two numbers per point, X and value, before the first pair is added.
    pairs->NeueGroesse(2 * polygon->NPoints());
    GiveInfo(polygon, pairs);
    for (unsigned i = 0; i < polygon->NPoints(); ++i)
        pairs->NeuesPaar(polygon->Point(i), polygon->Value(i));
}

namespace {

template <class Item>
CVisDataItem* CloneAs(CVisDataItem const* item) {
    // The cast holds only because Clone picks Item from the data type. With nothrow, a failed
    // allocation of the object comes back as null, which the caller has to test for.
    return new (std::nothrow) Item(static_cast<Item const&>(*item));
}

template <class Item>
bool CopyAs(CVisDataItem* target, CVisDataItem const* source) {
    // Assigning through the concrete class runs its own operator=, not just that of the base. The
    // base assignment leaves the kind alone, which is why Copy insists on equal kinds beforehand.
    static_cast<Item&>(*target) = static_cast<Item const&>(*source);
    return true;
}

float Distance(float x1, float y1, float x2, float y2) { return std::hypot(x1 - x2, y1 - y2); }

// Outside the X range the distance runs to the nearer end sample. Inside it depends on index: with
// one, the distance to the sample found at x; without one, the vertical distance to the curve's
// value at x. The same point can therefore give two results. An empty vector gives 0 and leaves
// index unset.
float VectorDistance(CVisDataVector const& v, float x, float y, unsigned* index) {
    if (v.DLen() == 0)
        return 0.0f;
    unsigned last = v.DLen() - 1;
    if (x < v.XRange().first) {
        if (index)
            *index = 0;
        return Distance(x, y, v.XRange().first, v[0u]);
    }
    if (x > v.XRange().second) {
        if (index)
            *index = last;
        return Distance(x, y, v.XRange().second, v[last]);
    }
    if (index) {
        // Limited to the last sample, since x may lie exactly on the upper end of the range.
        unsigned i = std::min(v.GetIndex(x), last);
        *index = i;
        return Distance(x, y, v.GetPoint(i), v[i]);
    }
    return std::fabs(y - v.GetValue(x));
}

// Expects the points in ascending X order, because the end tests and the segment search rely on
// it. With index set, the nearest point is searched; without it, the distance to the line through
// the two points around x is computed.
float PolygonDistance(CVisDataPolygon const& p, float x, float y, unsigned* index) {
    unsigned n = p.NPoints();
    if (n == 0)
        return 0.0f;
    if (n == 1 || x < p.Point(0)) {
        if (index)
            *index = 0;
        return Distance(x, y, p.Point(0), p.Value(0));
    }
    if (x >= p.Point(n - 1)) {
        if (index)
            *index = n - 1;
        return Distance(x, y, p.Point(n - 1), p.Value(n - 1));
    }
    if (index) {
        unsigned best = 0;
        float nearest = Distance(x, y, p.Point(0), p.Value(0));
        // All points are compared, not just the neighbours of x, because a steep polygon may have
        // a nearer point further along. On a tie the earlier point is kept.
        for (unsigned k = 1; k < n; ++k) {
            float d = Distance(x, y, p.Point(k), p.Value(k));
            if (d < nearest) {
                nearest = d;
                best = k;
            }
        }
        *index = best;
        return nearest;
    }
    unsigned g = 0;
    // Stops at n - 2 at the latest, so that g + 1 is still a point.
    while (g + 2 < n && !(p.Point(g) <= x && x < p.Point(g + 1)))
        ++g;
    double a = Distance(x, y, p.Point(g), p.Value(g));
    double b = Distance(x, y, p.Point(g + 1), p.Value(g + 1));
    double c = Distance(p.Point(g), p.Value(g), p.Point(g + 1), p.Value(g + 1));
    // Two coinciding points span no line, and the distance to either one is the answer.
    if (c == 0)
        return static_cast<float>(a);
    double a2 = a * a, b2 = b * b, c2 = c * c;
    // Heron's formula: q is 16 times the squared area of the triangle formed by (x, y) and both
    // points, and the height over side c is sqrt(q) / (2c). For sides 3, 4 and 5, q is 576 and the
    // distance 24 / 10 = 2.4. Rounding can push q slightly below zero when the point lies on the
    // line, hence the clamp before the root.
    double q = 2 * (a2 * b2 + b2 * c2 + c2 * a2) - (a2 * a2 + b2 * b2 + c2 * c2);
    return static_cast<float>(0.5 / c * std::sqrt(std::max(q, 0.0)));
}

void Negate(float* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        values[i] = -values[i];
}

}  // namespace

CVisDataItem* CVisDataHelper::Clone(CVisDataItem const* item) {
    if (!item)
        return nullptr;
    switch (item->DataType()) {
    case CVisDataItem::dtVector: return CloneAs<CVisDataVector>(item);
    case CVisDataItem::dtPolygon: return CloneAs<CVisDataPolygon>(item);
    case CVisDataItem::dtArray: return CloneAs<CVisDataArray>(item);
    case CVisDataItem::dtGrid: return CloneAs<CVisDataGrid>(item);
    // Integer vectors and items without a kind end up here.
    default: return nullptr;
    }
}

bool CVisDataHelper::Copy(CVisDataItem* target, CVisDataItem const* source) {
    if (!target || !source || !target->DtSameAs(*source))
        return false;
    switch (source->DataType()) {
    case CVisDataItem::dtVector: return CopyAs<CVisDataVector>(target, source);
    case CVisDataItem::dtPolygon: return CopyAs<CVisDataPolygon>(target, source);
    case CVisDataItem::dtArray: return CopyAs<CVisDataArray>(target, source);
    case CVisDataItem::dtGrid: return CopyAs<CVisDataGrid>(target, source);
    default: return false;
    }
}

float CVisDataHelper::PointDistance(CVisDataItem const* item, float x, float y, unsigned* index) {
    if (item && item->DtIsVector())
        return VectorDistance(static_cast<CVisDataVector const&>(*item), x, y, index);
    if (item && item->DtIsPolygon())
        return PolygonDistance(static_cast<CVisDataPolygon const&>(*item), x, y, index);
    return -1.0f;
}

void CVisDataHelper::MirrorX(CVisDataItem* item) {
    if (!item)
        return;
    if (item->DtIsPolygon()) {
        auto& p = static_cast<CVisDataPolygon&>(*item);
        // Negating X reverses the order of the points, so the polygon is completed again once all
        // of them have moved.
        for (unsigned i = 0; i < p.NPoints(); ++i)
            p.MovePoint(i, -p.Point(i), p.Value(i));
        p.PolygonCompleted(0);
        return;
    }
    auto& range = item->XRange();
    // The limits change places as well as sign, which keeps the lower one first: 1 to 4 becomes -4
    // to -1. Reversing the samples below keeps each value at its mirrored position.
    range = CVisDataItem::Range_t(-range.second, -range.first);
    if (item->DtIsVector()) {
        auto& v = static_cast<CVisDataVector&>(*item);
        std::reverse(v.FDataA(), v.FDataA() + v.DLen());
    } else if (item->DtIsArray() || item->DtIsGrid()) {
        auto& o = static_cast<CVisData3dObject&>(*item);
        // Each row is reversed on its own; the order of the rows and their Y positions stay.
        for (unsigned i = 0; i < o.YLen(); ++i)
            std::reverse(o.Vector(i), o.Vector(i) + o.XLen());
    }
}

void CVisDataHelper::MirrorValues(CVisDataItem* item) {
    if (!item)
        return;
    if (item->DtIsPolygon()) {
        auto& p = static_cast<CVisDataPolygon&>(*item);
        for (unsigned i = 0; i < p.NPoints(); ++i)
            p.SetValue(i, -p.Value(i));
    } else if (item->DtIsVector()) {
        auto& v = static_cast<CVisDataVector&>(*item);
        Negate(v.FDataA(), v.DLen());
        // Ranges are worked out anew from the changed samples; the Y range follows below for every
        // kind.
        item->CalcRange(CVisDataItem::daZ);
    } else if (item->DtIsArray() || item->DtIsGrid()) {
        auto& o = static_cast<CVisData3dObject&>(*item);
        for (unsigned i = 0; i < o.YLen(); ++i)
            Negate(o.Vector(i), o.XLen());
        item->CalcRange(CVisDataItem::daZ);
    }
    item->CalcRange(CVisDataItem::daY);
}

namespace {

// Reset, then the curve array's name and its position unit as Y unit.
void StartFrom(CSigCurveArray const& curves, CVisData3dObject* set) {
    set->Reset();
    set->SetName(curves.Name().GetString());
    set->YUnit() = curves.TUnit();
}

}  // namespace

void CVisDataHelper::BuildFromSigCurveArray(CSigCurveArray const& curves, CVisDataArray* array) {
    if (!array)
        return;
    StartFrom(curves, array);
    // The first curve is required, since it sets the format of all rows. Without it the array
    // stays reset, with just its name and Y unit.
    if (curves.ALen() == 0 || !curves.Kurve(0))
        return;
    CVisDataVector first;
    BuildFromSigCurve(*curves.Kurve(0), &first, true);
    if (!array->Prepare(first, curves.ALen()))
        return;
    // Set again because Prepare was handed a vector carrying the first curve's own name and Y
    // unit.
    array->SetName(curves.Name().GetString());
    array->YUnit() = curves.TUnit();
    array->SetVector(0, first, curves.TPos(0));
    CVisDataVector next;
    for (unsigned i = 1; i < curves.ALen(); ++i) {
        if (!curves.Kurve(i))
            continue;
        BuildFromSigCurve(*curves.Kurve(i), &next, false);
        // Curves that are missing or differ in length from the first are skipped, but the others
        // keep their own index, so row i still belongs to curve i.
        if (next.DLen() == first.DLen())
            array->SetVector(i, next, curves.TPos(i));
    }
    array->ArrayCompleted();
}

void CVisDataHelper::BuildFromSigCurveArray(CSigCurveArray const& curves, CVisDataGrid* grid) {
    if (!grid)
        return;
    StartFrom(curves, grid);
    unsigned n = curves.ALen();
    // Unlike the array, a grid needs every curve; one gap leaves it reset.
    for (unsigned i = 0; i < n; ++i)
        if (!curves.Kurve(i))
            return;
    if (n == 0)
        return;
    float firstPos = curves.TPos(0), lastPos = curves.TPos(n - 1);
    CVisDataVector current;
    BuildFromSigCurve(*curves.Kurve(0), &current, true);
    unsigned rows = 1;
    float step = 0;
    if (n > 1) {
        step = curves.TPos(1) - firstPos;
        // The smallest positive gap between neighbours becomes the row distance. Positions 0, 1
        // and 3 give step 1 and 3 / 1 + 1 = 4 rows.
        for (unsigned i = 2; i < n; ++i) {
            float d = curves.TPos(i) - curves.TPos(i - 1);
            if (d > 0 && d < step)
                step = d;
        }
        // Positions not ascending: one row per curve.
        rows = step > 0 ? static_cast<unsigned>((lastPos - firstPos) / step + 1) : 0;
        if (rows == 0)
            rows = n;
    }
    if (!grid->Prepare(current, rows))
        return;
    grid->SetName(curves.Name().GetString());
    grid->YUnit() = curves.TUnit();
    grid->SetYRange(firstPos, lastPos);
    if (n > 1) {
        grid->SetVector(0, current);
        unsigned row = 1;
        float rowPos = firstPos + step;
        unsigned i = 1;
        for (; i < n && row < rows; ++i) {
            // Repeats the current curve until the row position reaches the next one. For positions
            // 0, 1, 3 the curve at 1 fills rows 1 and 2, and the curve at 3 takes row 3. With no
            // positive step nothing is repeated and each curve takes one row.
            while (step > 0 && curves.TPos(i) > rowPos && row < rows) {
                grid->SetVector(row++, current);
                rowPos += step;
            }
            if (row >= rows)
                break;
            BuildFromSigCurve(*curves.Kurve(i), &current, false);
            grid->SetVector(row++, current);
            rowPos += step;
        }
        // The rows ran out before the curves did, so the last curve is loaded for the final row.
        if (i < n)
            BuildFromSigCurve(*curves.Kurve(n - 1), &current, false);
    }
    // The final row holds the last curve in each case; for a single curve this is the only row
    // written.
    grid->SetVector(rows - 1, current);
    grid->GridCompleted();
}

void CVisDataHelper::TransferToSigCurveArray(CVisData3dObject const* set, CSigCurveArray* curves) {
    if (!set || !curves || !set->IsValid())
        return;
    curves->Expandieren(set->YLen());
    curves->AlleKurvenAusstatten(set->XLen());
    curves->VonAnfangAn();
    curves->Name() = CString(set->Name());
    // The reverse of StartFrom: the Y axis of the set is the position axis of the curves, and its
    // Z axis holds their values.
    curves->SetTUnit(set->YUnit());
    curves->SetYUnit(set->ZUnit());
    CVisDataVector vector;
    CSigCurveExt work;
    // One vector and one work curve serve all rows. The first row must go through ErsteKurve and
    // the rest through WeitereKurve, with KurvenKomplett closing the series.
    for (unsigned i = 0; i < set->YLen(); ++i) {
        set->GetVector(i, vector, i == 0);
        TransferToSigCurve(&vector, &work);
        work.Date(set->Position(i));
        if (i == 0)
            curves->ErsteKurve(&work);
        else
            curves->WeitereKurve(&work, 1);
    }
    curves->KurvenKomplett(0);
}
