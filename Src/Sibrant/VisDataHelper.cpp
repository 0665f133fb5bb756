#include "Sibrant/VisDataHelper.h"

#include <algorithm>

namespace {

float Combine(float line, float sample, CVisDataHelper::CalcOption option)
{
    if (option == CVisDataHelper::calcMax)
        return std::max(line, sample);
    if (option == CVisDataHelper::calcMin)
        return std::min(line, sample);
    return line;
}

unsigned Index(float offset, float density)
{
    return static_cast<unsigned>(offset * density + 0.5f);
}

} // namespace

void CVisDataHelper::BuildLineSegment(CVisDataVector* vector, unsigned start, unsigned end, float from, float to, CalcOption option)
{
    if (!vector || vector->DLen() == 0)
        return;
    if (end < start)
    {
        std::swap(start, end);
        std::swap(from, to);
    }
    unsigned lastSample = vector->DLen() - 1;
    if (start > lastSample)
        return;
    unsigned last = std::min(end, lastSample);
    float step = (to - from) / static_cast<float>(end - start + 1);
    if (start == last)
    {
        vector->SetAt(start, Combine(from + step * 0.5f, (*vector)[start], option));
        return;
    }
    float v = from;
    for (unsigned k = start; k <= last; ++k, v += step)
        vector->SetAt(k, Combine(v, (*vector)[k], option));
}

void CVisDataHelper::BuildLineSegment(CVisDataVector* vector, float xStart, float xEnd, float from, float to, CalcOption option)
{
    if (!vector)
        return;
    int a = vector->GetIndexA(xStart);
    int b = vector->GetIndexA(xEnd);
    // A position before the vector starts at its first sample.
    BuildLineSegment(vector, static_cast<unsigned>(std::max(a, 0)), static_cast<unsigned>(std::max(b, 0)), from, to, option);
}

unsigned CVisDataHelper::ResampleBereichFinden(std::pair<float, float> const& rangeA, unsigned countA,
                                               std::pair<float, float> const& rangeB, unsigned countB,
                                               unsigned& firstA, unsigned& lastA, unsigned& firstB)
{
    float lo = std::max(rangeA.first, rangeB.first);
    float hi = std::min(rangeA.second, rangeB.second);
    if (!(hi > lo))
        return 0;
    float dA = static_cast<float>(countA) / (rangeA.second - rangeA.first);
    firstA = Index(lo - rangeA.first, dA);
    lastA = Index(hi - rangeA.first, dA);
    float dB = static_cast<float>(countB) / (rangeB.second - rangeB.first);
    firstB = rangeB.first >= rangeA.first ? 0 : Index(rangeA.first - rangeB.first, dB);
    unsigned endB = hi >= rangeB.second ? countB : Index(hi - rangeB.first, dB);
    return endB - firstB;
}

namespace {

template <class Item>
void TakeInfo(CSignal const& signal, Item* item)
{
    item->SetName(signal.Name());
    item->SetExtName(signal.ExtName());
    item->XUnit() = signal.XUnit();
    item->YUnit() = signal.YUnit();
}

template <class Item>
void GiveInfo(Item const* item, CSignal* signal)
{
    signal->SetName(item->Name());
    signal->SetExtName(item->ExtName());
    signal->XUnit() = item->XUnit();
    signal->YUnit() = item->YUnit();
}

} // namespace

void CVisDataHelper::BuildFromSigCurve(CSigCurve const& curve, CVisDataVector* vector, bool withInfo)
{
    if (!vector)
        return;
    if (!vector->Prepare(curve.DLen()))
    {
        vector->Prepare(0);
        return;
    }
    if (withInfo)
    {
        TakeInfo(curve, vector);
        vector->SetScaleFactor(curve.ScaleFactor());
    }
    float const* samples = curve.FData();
    unsigned count = curve.DLen();
    float xmin = curve.XMin(), xmax = curve.XMax(), xstep = curve.XDelta();
    if (curve.IsSigCurveExt())
    {
        auto const& ext = static_cast<CSigCurveExt const&>(curve);
        if (ext.ILen() <= 0 || ext.IMin() < 0 || unsigned(ext.IMax()) >= curve.DLen())
        {
            vector->FormatCurve(0, 0.0f, 1.0f);
            return;
        }
        samples += ext.IMin();
        count = static_cast<unsigned>(ext.ILen());
        xmin = ext.VMin();
        xmax = ext.VMax();
        xstep = xmax != xmin ? (xmax - xmin) / static_cast<float>(count) : 1.0f;
    }
    if (count == 0)
        return;
    if (!vector->CopyCurve(samples, count, xmin, xstep))
        return;
    vector->XRange().second = xmax;
    vector->CalcRange(CVisDataItem::daY);
}

void CVisDataHelper::TransferToSigCurve(CVisDataVector const* vector, CSigCurve* curve)
{
    if (!vector || !curve || vector->DLen() == 0)
        return;
    if (!curve->Malloc(vector->DLen()))
        return;
    GiveInfo(vector, curve);
    curve->SetScaleFactor(vector->ScaleFactor());
    curve->SetXMinMax(vector->XRange().first, vector->XRange().second);
    std::copy(vector->FData(), vector->FData() + vector->DLen(), curve->FData());
    if (curve->IsSigCurveExt())
        static_cast<CSigCurveExt*>(curve)->ResetVMinMax();
}

void CVisDataHelper::BuildFromSigPairs(CSigPairs const& pairs, CVisDataPolygon* polygon, bool withInfo)
{
    if (!polygon)
        return;
    if (withInfo)
        TakeInfo(pairs, polygon);
    polygon->StartPolygon(pairs.NPaare());
    for (unsigned i = 0; i < pairs.NPaare(); ++i)
        polygon->AddPoint(pairs.Punkt(i), pairs.Wert(i));
    polygon->PolygonCompleted(0);
}

void CVisDataHelper::TransferToSigPairs(CVisDataPolygon const* polygon, CSigPairs* pairs)
{
    if (!polygon || !pairs)
        return;
    pairs->Neustart();
    if (polygon->NPoints() == 0)
        return;
    pairs->NeueGroesse(2 * polygon->NPoints());
    GiveInfo(polygon, pairs);
    for (unsigned i = 0; i < polygon->NPoints(); ++i)
        pairs->NeuesPaar(polygon->Point(i), polygon->Value(i));
}
