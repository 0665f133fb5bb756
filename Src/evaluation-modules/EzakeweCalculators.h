#pragma once
// The characteristic calculators of the single-value module: RMS, peak, crest factor and kurtosis
// of one whole signal block. Each calculator is a static object of the library, entered in the
// registry under its track and its final instrument id, and tells from the parameter tables how a
// quantity of its instruments is accumulated (aggregation and selection, see EzakewePool.h).
//
// Threads: Calculate and ResultUnit on any thread; DbParams and ResetSources only while the pool
// holds its lock (the parameter sources load lazily and are not guarded themselves).

#include "Dunmere/DataSource.h"

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/Signal.h"

#include <cstdint>
#include <map>
#include "evaluation-modules/OstrelExport.h"

class CQtParamInstance;

// How one quantity is accumulated; every field 0 when cleared.
struct OSTREL_EXPORT SEzakeweParams {
    int selection = 0;
    int aggregation = 0;
    unsigned averaging = 0;  // N, the constant of the exponential mean
    uint64_t context = 0;
    SignalBase::measuring_expire_t expiry = SignalBase::measuring_expire_t(0);
};

class OSTREL_EXPORT CEzakeweCalculatorBase {
public:
    using RegistryType = std::map<int, CEzakeweCalculatorBase*>;

    // Calculation-parameter types of the parameter database.
    static constexpr int kCalculation = 0;
    static constexpr int kAveragingConstant = 11;
    // From this averaging constant on a mean is a plain arithmetic mean.
    static constexpr unsigned kArithmeticFrom = 10000;

    CEzakeweCalculatorBase(int trackId, int finalId);
    virtual ~CEzakeweCalculatorBase();
    CEzakeweCalculatorBase(CEzakeweCalculatorBase const&) = delete;
    CEzakeweCalculatorBase& operator=(CEzakeweCalculatorBase const&) = delete;

    // Every calculator under both its ids, walked in ascending id.
    static RegistryType const& Registry();
    // The calculator of an instrument id; null when none is registered.
    static CEzakeweCalculatorBase* Find(int instrument);
    // ResetSources of every registered calculator.
    static void ResetAllSources();

    // The characteristic of the signal's whole sample array; 0 for a block without samples.
    virtual float Calculate(CTypedSignal<float> const& signal) const = 0;
    // The unit of the characteristic for a signal of that unit.
    virtual CMeasuringUnit ResultUnit(CMeasuringUnit const& unit) const { return unit; }

    // The accumulation settings of an instrument parameter (the caller cleared them); false, with
    // a message, for a missing instrument parameter or an unsupported calculation.
    bool DbParams(CQtParamInstance const& tables, int parameter, SEzakeweParams& settings);
    void ResetSources();

    int TrackId() const { return m_trackId; }
    int FinalId() const { return m_finalId; }

    // The characteristics on plain sample arrays (single precision, as the library computes them).
    static float Rms(float const* x, unsigned n);
    static float Peak(float const* x, unsigned n);
    static float Crest(float const* x, unsigned n);
    static float Kurtosis(float const* x, unsigned n);

private:
    static RegistryType& MutableRegistry();

    int m_trackId;
    int m_finalId;
    DataSource::CCandidateSeaDataSource<int> m_trackCalculation;
    DataSource::CCandidateSeaDataSource<int> m_finalCalculation;
    DataSource::CCandidateSeaDataSource<unsigned int> m_trackAveraging;
    DataSource::CCandidateSeaDataSource<unsigned int> m_finalAveraging;
};

namespace Ezakewe {

// The root mean square: sqrt(x1^2 + ... + xn^2) / sqrt(n); track 2003, final 1003.
class OSTREL_EXPORT CRms : public CEzakeweCalculatorBase {
public:
    CRms() : CEzakeweCalculatorBase(2003, 1003) {}
    float Calculate(CTypedSignal<float> const& signal) const override;
};

// The largest magnitude; track 2004, final 1004.
class OSTREL_EXPORT CPeak : public CEzakeweCalculatorBase {
public:
    CPeak() : CEzakeweCalculatorBase(2004, 1004) {}
    float Calculate(CTypedSignal<float> const& signal) const override;
};

// The peak over the mean magnitude (not over the RMS), dimensionless; track 2002, final 1002.
class OSTREL_EXPORT CCrest : public CEzakeweCalculatorBase {
public:
    CCrest() : CEzakeweCalculatorBase(2002, 1002) {}
    float Calculate(CTypedSignal<float> const& signal) const override;
    CMeasuringUnit ResultUnit(CMeasuringUnit const& unit) const override;
};

// The fourth standardised moment (3 for normal samples, not the excess), dimensionless; track
// 2005, final 1005.
class OSTREL_EXPORT CKurtosis : public CEzakeweCalculatorBase {
public:
    CKurtosis() : CEzakeweCalculatorBase(2005, 1005) {}
    float Calculate(CTypedSignal<float> const& signal) const override;
    CMeasuringUnit ResultUnit(CMeasuringUnit const& unit) const override;
};

}  // namespace Ezakewe
