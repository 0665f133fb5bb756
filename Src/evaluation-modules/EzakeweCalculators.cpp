/*
 * Reduces a block of samples to one figure and translates database parameters into accumulation
 * settings. Constructing a calculator enters it in a shared registry under two ids, and Find and
 * ResetAllSources work through that registry. DbParams reads the instrument parameter, picks the
 * track or the final data sources and maps the calculation to codes. The classes in the Ezakewe
 * namespace hand their signal's samples to the static functions of the base, so the same
 * arithmetic is available for plain arrays.
 */
#include "evaluation-modules/EzakeweCalculators.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include "numeric/VectorStatistics.h"

#include <cmath>

namespace {

// The calculation values of the parameter database and the accumulation code each stands for;
// 0: unsupported.
int CalculationCode(int calculation) {
    switch (calculation) {
    case 1: return 2;   // "Minimum"
    case 2: return 3;   // "Maximum"
    case 3: return 5;   // "Average"
    default: return 0;  // "not defined", "Log. average / RMS", "Sum", "Log. sum" and any other
    }
}

// Keeps a null name from reaching the %s of a format call.
wchar_t const* NameOrEmpty(wchar_t const* text) { return text != nullptr ? text : L""; }

CMeasuringUnit Dimensionless() { return CMeasuringUnit(CMeasuringUnit::muNone, 0, 1, 1.0f, 0); }

}  // namespace

CEzakeweCalculatorBase::CEzakeweCalculatorBase(int trackId, int finalId)
    : m_trackId(trackId), m_finalId(finalId), m_trackCalculation(kCalculation, trackId),
      m_finalCalculation(kCalculation, finalId), m_trackAveraging(kAveragingConstant, trackId),
      m_finalAveraging(kAveragingConstant, finalId) {
    // Plain assignment means that a later calculator with the same id replaces the earlier entry;
    // the destructor takes this into account.
    MutableRegistry()[trackId] = this;
    MutableRegistry()[finalId] = this;
}

CEzakeweCalculatorBase::~CEzakeweCalculatorBase() {
    RegistryType& registry = MutableRegistry();
    for (int id : {m_trackId, m_finalId}) {
        auto const it = registry.find(id);
        // The entry is removed only if it still points here, so the end of a replaced calculator
        // does not unregister its successor.
        if (it != registry.end() && it->second == this)
            registry.erase(it);
    }
}

CEzakeweCalculatorBase::RegistryType& CEzakeweCalculatorBase::MutableRegistry() {
    // A local static exists from the first call on, so calculators that are static objects in
    // different source files can register in whatever order they are built. It is complete before
    // the first calculator's constructor ends and is therefore destroyed after the static
    // calculators, whose destructors still need it.
    static RegistryType registry;
    return registry;
}

CEzakeweCalculatorBase::RegistryType const& CEzakeweCalculatorBase::Registry() { return MutableRegistry(); }

CEzakeweCalculatorBase* CEzakeweCalculatorBase::Find(int instrument) {
    auto const it = Registry().find(instrument);
    return it != Registry().end() ? it->second : nullptr;
}

void CEzakeweCalculatorBase::ResetAllSources() {
    for (auto const& [id, calculator] : Registry())
        calculator->ResetSources();
}

void CEzakeweCalculatorBase::ResetSources() {
    m_trackCalculation.Reset();
    m_finalCalculation.Reset();
    m_trackAveraging.Reset();
    m_finalAveraging.Reset();
}

bool CEzakeweCalculatorBase::DbParams(CQtParamInstance const& tables, int parameter, SEzakeweParams& settings) {
    auto const& instrumentParams = tables.InstrumentParam();
    auto const found = instrumentParams.find(QIdx1(parameter));
    if (found == instrumentParams.end()) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CEzakeweCalculatorBase::DbParams(): Instrument parameter with ID %d not found in database\n",
                      parameter);
        return false;
    }
    QVInstrumentParam const& record = found->second;
    // Zero in the record stands for not set and is replaced: context by 22, expiry by 1. Both
    // fields are already written when an unsupported calculation returns false below, so a caller
    // must not use settings after a false.
    settings.context = record.ResultContext != 0 ? static_cast<uint64_t>(record.ResultContext) : 22u;
    settings.expiry = SignalBase::measuring_expire_t(record.ResultExpire != 0 ? record.ResultExpire : 1u);
    bool const track = tables.IsTrackInstrument(record.InstrumentId);

    unsigned n = 0;
    int calculation = 0;
    // A failed Get counts as 0. For the averaging constant this is a usable value; for the
    // calculation it leads to the unsupported branch.
    if (!(track ? m_trackAveraging : m_finalAveraging).Get(n, parameter))
        n = 0;
    if (!(track ? m_trackCalculation : m_finalCalculation).Get(calculation, parameter))
        calculation = 0;

    int code = CalculationCode(calculation);
    if (code == 0) {
        CString line;
        line.Format(L"CEzakeweCalculatorBase::DbParams(): Instrument '%s' with parameter '%s' requests an unsupported "
                    L"calculation\n",
                    NameOrEmpty(tables.InstrumentName(record.InstrumentId)),
                    NameOrEmpty(tables.InstrumentParamName(parameter)));
        PrWin::Output(line, PrWin::CatParameterDataBase, PrWin::StyleWarning);
        return false;
    }
    // Only an average depends on n here: 0 gives code 1, 1 to 9999 keeps code 5, and 10000 or more
    // gives code 4, the arithmetic mean.
    if (code == 5 && n == 0)
        code = 1;
    else if (code == 5 && n >= kArithmeticFrom)
        code = 4;

    // A track instrument puts its code into aggregation. A final instrument does so for the means
    // 4 and 5 only; otherwise the code becomes the selection and n decides the aggregation. A
    // final maximum with n = 8 gives code 3, so aggregation 5, selection 3, averaging 8; the same
    // on a track instrument gives aggregation 3, selection 1.
    if (track) {
        settings.aggregation = code;
        settings.selection = 1;
    } else if (code == 4 || code == 5) {
        settings.aggregation = code;
        settings.selection = 1;
    } else {
        settings.aggregation = n != 0 ? 5 : 1;
        settings.selection = code;
    }
    settings.averaging = n;
    return true;
}

float CEzakeweCalculatorBase::Rms(float const* x, unsigned n) {
    if (n == 0)
        return 0.0f;
    return DVL::VectorL2Norm(x, n, 1) / std::sqrt(static_cast<float>(n));
}

float CEzakeweCalculatorBase::Peak(float const* x, unsigned n) { return n == 0 ? 0.0f : DVL::VectorAbsMax(x, n, 1); }

// Samples 2 and -6 give a sum of 8 and a peak of 6, so 2 * 6 / 8 = 1.5. An all-zero block has no
// mean magnitude to divide by and returns 0.
float CEzakeweCalculatorBase::Crest(float const* x, unsigned n) {
    if (n == 0)
        return 0.0f;
    float const sum = DVL::VectorAbsSum(x, n, 1);
    if (sum == 0.0f)
        return 0.0f;
    return static_cast<float>(n) * DVL::VectorAbsMax(x, n, 1) / sum;
}

float CEzakeweCalculatorBase::Kurtosis(float const* x, unsigned n) { return DVL::Kurtosis(x, n); }

namespace Ezakewe {

float CRms::Calculate(CTypedSignal<float> const& signal) const { return Rms(signal.begin(), signal.samples()); }

float CPeak::Calculate(CTypedSignal<float> const& signal) const { return Peak(signal.begin(), signal.samples()); }

float CCrest::Calculate(CTypedSignal<float> const& signal) const { return Crest(signal.begin(), signal.samples()); }

// The signal's unit cancels out in the ratio, so the argument is ignored.
CMeasuringUnit CCrest::ResultUnit(CMeasuringUnit const&) const { return Dimensionless(); }

float CKurtosis::Calculate(CTypedSignal<float> const& signal) const {
    return Kurtosis(signal.begin(), signal.samples());
}

CMeasuringUnit CKurtosis::ResultUnit(CMeasuringUnit const&) const { return Dimensionless(); }

}  // namespace Ezakewe
