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
