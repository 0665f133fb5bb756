/*
 * Runs float arithmetic and statistics by handing the sample array to the DVL kernels.
 * Whole-signal forms pass begin(), samples() and step 1, so they cover all channels together and
 * go by the samples held, not by the description. Range forms take their start and step from the
 * first iterator and their count from RangeCount. The arithmetic works in place and returns the
 * signal for chaining; apart from MakeTransposedOf, it leaves the description alone.
 */
#include "Sibrant/Signalieee32.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <cfloat>
#include <vector>

// This id belongs to CSignalieee32, not to its base CTypedSignal<float>.
template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CSignalieee32>::m_id[4] = {'S', 'f', '3', '2'};

namespace {

// The samples of a range: begin, begin + step, ... before end.
unsigned RangeCount(CSignalieee32::const_iterator begin, CSignalieee32::const_iterator end) {
    // Only begin's step counts; the step of end is ignored. A reversed range that gets past the
    // ASSERT counts as empty, and step 0 is caught before it could divide.
    ASSERT(begin <= end);
    if (!(begin < end) || begin.step() == 0)
        return 0;
    auto span = static_cast<size_t>(end.position() - begin.position());
    // Rounds up, because a last partial step still starts on a sample before end: span 10 with
    // step 3 gives (10 + 2) / 3 = 4, for offsets 0, 3, 6 and 9.
    return static_cast<unsigned>((span + begin.step() - 1) / begin.step());
}

}  // namespace

CSignalieee32& CSignalieee32::operator=(float v) {
    DVL::SetConstant(begin(), samples(), 1, v);
    return *this;
}

CSignalieee32& CSignalieee32::operator+=(CTypedSignal<float> const& other) {
    DVL::VectorAddVector(begin(), 1, other.begin(), 1, samples(), 1.0f);
    return *this;
}

CSignalieee32& CSignalieee32::operator-=(CTypedSignal<float> const& other) {
    // Subtraction is the addition kernel with the factor -1. The count comes from this signal, so
    // other must hold at least as many samples.
    DVL::VectorAddVector(begin(), 1, other.begin(), 1, samples(), -1.0f);
    return *this;
}

CSignalieee32& CSignalieee32::WeightedSum(CTypedSignal<float> const& other, float a, float b) {
    ASSERT(elements() == other.elements());
    DVL::VectorWeightedSum(begin(), 1, other.begin(), 1, samples(), a, b);
    return *this;
}

CSignalieee32& CSignalieee32::Maximize(CTypedSignal<float> const& other) {
    ASSERT(elements() == other.elements());
    DVL::MaximizeVectors(begin(), other.begin(), samples());
    return *this;
}

CSignalieee32& CSignalieee32::Minimize(CTypedSignal<float> const& other) {
    ASSERT(elements() == other.elements());
    DVL::MinimizeVectors(begin(), other.begin(), samples());
    return *this;
}

CSignalieee32& CSignalieee32::operator*=(float f) {
    if (f != 1.0f)
        DVL::MulFloatIp(begin(), samples(), 1, f);
    return *this;
}

CSignalieee32& CSignalieee32::operator/=(float f) {
    // Multiplies by the reciprocal, so results can differ from a true division in the last bit.
    // Both +0 and -0 count as the divisor 0.
    if (f != 0.0f)
        DVL::MulFloatIp(begin(), samples(), 1, 1.0f / f);
    return *this;
}

CSignalieee32& CSignalieee32::Square() {
    DVL::SquareIp(begin(), samples(), 1);
    return *this;
}

CSignalieee32& CSignalieee32::SquareRoot() {
    DVL::SquareRootIp(begin(), samples(), 1);
    return *this;
}

CSignalieee32& CSignalieee32::MakeTransposedOf(CTypedSignal<float> const& other) {
    std::vector<float> own;
    float const* source = other.begin();
    // Transposing a signal into itself would overwrite samples still to be read, so they are first
    // copied aside. The assignment further down then returns at once, as source and target are the
    // same.
    if (&other == this) {
        own.assign(begin(), begin() + samples());
        source = own.data();
    }
    CTypedSignal<float>::operator=(other);
    CDescription& d = description();
    if (d.XDims() != 2)
        return *this;
    // The counts are taken before the axes are swapped below.
    auto a = static_cast<unsigned>(d.X(1).count());
    auto b = static_cast<unsigned>(d.X(0).count());
    // The product is formed in size_t so that it cannot wrap in 32 bits, and the kernel runs only
    // if the whole matrix lies within the held samples.
    if (static_cast<size_t>(a) * b <= samples())
        DVL::MatrixTranspose(begin(), source, b, a);
    // The first axis needs a copy of its own, because the next line overwrites it.
    CXChannelDescription first(d.X(0));
    d.X(0) = d.X(1);
    d.X(1) = first;
    return *this;
}

void CSignalieee32::demux(CTypedSignal<float>* outs, bool reshape) const {
    // outs is indexed as an array of CTypedSignal<float>. The base demux selects nothing for
    // channels from 32 on: with reshape their outputs get no channels, without it they stay as
    // they are.
    for (unsigned i = 0; i < channels(); ++i)
        CTypedSignal<float>::demux(i, outs[i], reshape);
}

float CSignalieee32::Sum() const { return DVL::VectorSum(begin(), samples(), 1); }

float CSignalieee32::Sum(const_iterator first, const_iterator last) const {
    return DVL::VectorSum(first.position(), RangeCount(first, last), first.step());
}

float CSignalieee32::SumSquares() const { return DVL::VectorSqrSum(begin(), samples(), 1); }

float CSignalieee32::SumSquares(const_iterator first, const_iterator last) const {
    return DVL::VectorSqrSum(first.position(), RangeCount(first, last), first.step());
}

float CSignalieee32::Mean() const { return DVL::VectorMean(begin(), samples(), 1); }

float CSignalieee32::Mean(const_iterator first, const_iterator last) const {
    return DVL::VectorMean(first.position(), RangeCount(first, last), first.step());
}

float CSignalieee32::MeanSquare() const { return DVL::VectorSqrMean(begin(), samples(), 1); }

float CSignalieee32::MeanSquare(const_iterator first, const_iterator last) const {
    unsigned n = RangeCount(first, last);
    // An empty range returns 0 here, before the division by n.
    if (n == 0)
        return 0.0f;
    float const* x = first.position();
    if (first.step() == 1) {
        float sum = 0.0f;
        for (unsigned k = 0; k < n; ++k)
            sum += x[k] * x[k];
        return sum / static_cast<float>(n);
    }
    // A running mean over the strided samples.
    float m = 0.0f;
    // With w = k / (k + 1) the mean is right after every step. Samples 1, 2, 3 give m = 1, then 1
    // * 0.5 + 4 * 0.5 = 2.5, then 2.5 * 2/3 + 9 * 1/3 = 14/3. No large sum builds up, and the
    // weight is worked out in double because float cannot hold every k above 2^24.
    for (unsigned k = 0; k < n; ++k, x += first.step()) {
        auto w = static_cast<float>(static_cast<double>(k) / static_cast<double>(k + 1));
        m = m * w + *x * *x * (1.0f - w);
    }
    return m;
}

float CSignalieee32::RMS() const { return DVL::VectorRMS(begin(), samples(), 1); }

float CSignalieee32::RMS(const_iterator first, const_iterator last) const {
    return DVL::VectorRMS(first.position(), RangeCount(first, last), first.step());
}

float CSignalieee32::MeanMagnitude() const { return DVL::VectorAbsMean(begin(), samples(), 1); }

float CSignalieee32::MeanMagnitude(const_iterator first, const_iterator last) const {
    return DVL::VectorAbsMean(first.position(), RangeCount(first, last), first.step());
}

float CSignalieee32::MaxMagnitude() const { return DVL::VectorAbsMax(begin(), samples(), 1); }

float CSignalieee32::MaxMagnitude(const_iterator first, const_iterator last) const {
    return DVL::VectorAbsMax(first.position(), RangeCount(first, last), first.step());
}

std::pair<float, float> CSignalieee32::YRange() const {
    std::pair<float, float> range{0.0f, 0.0f};
    DVL::VectorMinMax(begin(), samples(), 1, range.first, range.second);
    return range;
}

std::pair<float, float> CSignalieee32::YRange(const_iterator first, const_iterator last) const {
    // The inverted pair is neutral when ranges are merged: the smaller of FLT_MAX and x is x, and
    // likewise for the maximum.
    std::pair<float, float> range{FLT_MAX, -FLT_MAX};
    DVL::VectorMinMax(first.position(), RangeCount(first, last), first.step(), range.first, range.second);
    return range;
}
