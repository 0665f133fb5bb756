#pragma once
// CQEvEvalSpec: evaluates the stored spectra of a test object against their limit curves. Every
// separate run of lines beyond the limit becomes one error entry at its peak; lines under a
// spectral hat carry the hat's error code and instrument in the spectrum's error vector and are
// left to the hat's own single value. Error vectors are kept per spectrum until the next insert.
//
// Main thread only (the evaluation sequencer's); nothing locks.

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/QEvalTableDef.h"
#include "evaluation/ResultShop.h"

#include "Dunmere/QParamTable.h"
#include "Dunmere/QtParamInstance.h"
#include "Fundrel/AlignedMem.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include "evaluation/VerdanExport.h"

// Error code and instrument of every line of one spectrum. Copies share the line arrays.
class VERDAN_EXPORT CQEvSpecErrorVector : public QValueBase {
public:
    using Lines = CAlignedMem<int32_t>;

    CQEvSpecErrorVector() = default;
    CQEvSpecErrorVector(int32_t lines, float spacing);
    virtual ~CQEvSpecErrorVector() = default;
    CQEvSpecErrorVector(CQEvSpecErrorVector const&) = default;
    CQEvSpecErrorVector& operator=(CQEvSpecErrorVector const&) = default;

    // Defaults from the key's error code and instrument, then the hats over them.
    void Fill(CQtParamInstance const& instance, QClavis const& key);
    // Own arrays when either is shared, with the old contents.
    void Detach();
    void SetDefaults(CQtParamInstance const& instance, QClavis const& key);
    void ApplyHats(CQtParamInstance const& instance, QClavis const& key);

    int32_t ErrorCode(unsigned line) const { return errorCodes->data()[line]; }
    int32_t Instrument(unsigned line) const { return instruments->data()[line]; }

    // The dump shows the length and the spacing.
    auto tuple() { return std::tie(length, delta); }
    auto tuple() const { return std::tie(length, delta); }

    int32_t length = 0;
    float delta = 0.0f;
    std::shared_ptr<Lines> errorCodes;
    std::shared_ptr<Lines> instruments;
};

class VERDAN_EXPORT CQEvEvalSpec {
public:
    using ErrorVectorTable = CQParamTypedTable<CUniqueTreeMap<QClavis, CQEvSpecErrorVector>>;

    static constexpr int kSpectrumOfHats = 2500;
    static constexpr int kOrderSpectrumOfHats = 2700;

    CQEvEvalSpec(CQtParamInstance const& instance, CQEvValueStore& values, CResultShop& results, CQEvLearnStore& learn);
    CQEvEvalSpec(CQEvEvalSpec const&) = delete;
    CQEvEvalSpec& operator=(CQEvEvalSpec const&) = delete;

    // The number of error entries made.
    int Evaluate();
    void OnInsertCandidate();

    // The largest excess of the curve over its limit (below it in mode 1); stored negated with
    // its line as the curve's minimum limit distance.
    float UpdateMinLimDist(QEvSigLimitCurve& curve) const;
    int ReportExceedances(QEvSigLimitCurve const& curve, QClavis const& key);
    CQEvSpecErrorVector const& ErrorVector(QEvSigLimitCurve const& curve, QClavis const& key);
    bool LearnedValue(QClavis const& key, unsigned line, unsigned points, float spacing, float& value) const;

    ErrorVectorTable const& ErrorVectors() const { return m_vectors; }

private:
    CQtParamInstance const& m_instance;
    CQEvValueStore& m_values;
    CResultShop& m_results;
    CQEvLearnStore& m_learn;
    ErrorVectorTable m_vectors;
};
