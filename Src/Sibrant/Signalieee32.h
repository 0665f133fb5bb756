#pragma once
// The float signal most modules exchange ("Sf32"): in-place arithmetic, channel splitting and
// statistics over the whole signal or over a strided range of it, on the vector kernels.

#include "Sibrant/Signal.h"

#include <utility>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CSignalieee32 : public CTypedSignal<float> {
public:
    using const_iterator = CTypedSignal<float>::const_iterator;

    CSignalieee32() = default;
    explicit CSignalieee32(CDescription const& description) : CTypedSignal<float>(description) {}
    CSignalieee32(CSignalieee32 const& other, unsigned mask = all_channels)
        : CSerializable(), CTypedSignal<float>(other, mask) {}
    CSignalieee32& operator=(CSignalieee32 const& other) {
        CTypedSignal<float>::operator=(other);
        return *this;
    }

    // Whole-signal operations act on every held sample; the other signal must hold as many.
    CSignalieee32& operator=(float v);
    CSignalieee32& operator+=(CTypedSignal<float> const& other);
    CSignalieee32& operator-=(CTypedSignal<float> const& other);
    // s = s * a + o * b.
    CSignalieee32& WeightedSum(CTypedSignal<float> const& other, float a, float b);
    CSignalieee32& Maximize(CTypedSignal<float> const& other);
    CSignalieee32& Minimize(CTypedSignal<float> const& other);
    // Nothing happens for the factor 1.
    CSignalieee32& operator*=(float f);
    // Unchanged for the divisor 0.
    CSignalieee32& operator/=(float f);
    CSignalieee32& Square();
    // 0 for samples that are not above 0 (NaN included).
    CSignalieee32& SquareRoot();
    // A copy of `other`, transposed when it has exactly two axes (samples and axes swapped).
    CSignalieee32& MakeTransposedOf(CTypedSignal<float> const& other);

    // Every channel into its own signal; `outs` points to channels() signals.
    void demux(CTypedSignal<float>* outs, bool reshape) const;
    using CTypedSignal<float>::demux;

    float Sum() const;
    float Sum(const_iterator begin, const_iterator end) const;
    float SumSquares() const;
    float SumSquares(const_iterator begin, const_iterator end) const;
    float Mean() const;
    float Mean(const_iterator begin, const_iterator end) const;
    float MeanSquare() const;
    float MeanSquare(const_iterator begin, const_iterator end) const;
    float RMS() const;
    float RMS(const_iterator begin, const_iterator end) const;
    float MeanMagnitude() const;
    float MeanMagnitude(const_iterator begin, const_iterator end) const;
    float MaxMagnitude() const;
    float MaxMagnitude(const_iterator begin, const_iterator end) const;
    // Smallest and largest sample: (0, 0) for an empty signal, (largest float, lowest float) for
    // an empty range.
    std::pair<float, float> YRange() const;
    std::pair<float, float> YRange(const_iterator begin, const_iterator end) const;
};

template <>
char const MarshalingYard::ID<CSignalieee32>::m_id[4];
