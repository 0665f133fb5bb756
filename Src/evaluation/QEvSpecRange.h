#pragma once
// CQEvSpecRange: the line ranges that a hat (the spectral intervals of a curve-interval
// instrument parameter) covers on one spectrum, and the three uses of them: one value of the
// spectrum over the hat, the hat's error code in a spectral error vector, and a constant limit
// over the hat's lines. Made on the stack for one pass; must not outlive the parameter instance.
//
// Threads: the evaluation sequencer's thread only.

#include "evaluation/QEvalTableDef.h"

#include "Dunmere/QtOrderInterval.h"
#include "Dunmere/QtParamInstance.h"

#include <cstdint>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CQEvSpecRange {
public:
    // Hat instruments: single-value intervals of spectra (2500) and of orders (2700).
    static constexpr int kHatOfSpectrum = 1001;
    static constexpr int kHatOfOrders = 1070;

    enum interval_lines_t {
        lines_ok = 0,
        lines_beyond_spectrum = 1,
        lines_failed = 2
    };

    explicit CQEvSpecRange(CQtParamInstance const& instance) : m_instance(&instance), m_calculator(instance) {}

    // Interpretation 1/5 minimum, 2/6 maximum, 4/8 energy sum over the hat's lines of the
    // curve's measured data; the position is the extreme's line times the spacing. The outputs
    // stay untouched when a band width cannot be computed. True when a value was found.
    bool SingleValueOfSpectrum(QClavis const& spectrum, QClavis const& hat, int interpretation,
                               QEvSigLimitCurve const& curve, float& value, float& position);
    // Lines of the hat's pure order/frequency intervals get the error code and the hat's instrument.
    void ApplyECOnSpectralErcVector(QClavis const& spectrum, QClavis const& hat, int* errorCodes, int* instruments,
                                    unsigned lines, float spacing, int errorCode);
    // The limit data over the hat's lines becomes the value.
    void ApplyHatOnSpectralLimit(QClavis const& spectrum, QClavis const& hat, QEvSigLimitCurve& curve, float value);

    static interval_lines_t IntervalLines(CQtSpecInterval const& calculator, QVSpecIntervalEntry const& entry,
                                          CQtSpecInterval::IndexInterval& range, unsigned lines, float spacing);
    // Folds the extreme of lines range.startLine..stopLine into (extreme, line) when strictly beyond it.
    static void MinOfRange(float const* data, CQtSpecInterval::IndexInterval const& range, float& extreme, int& line);
    static void MaxOfRange(float const* data, CQtSpecInterval::IndexInterval const& range, float& extreme, int& line);
    // The common domain of an entry's two bounds, 3 when they differ.
    static int Domain(QVSpecIntervalEntry const& entry) { return entry.domain(); }

private:
    using EntryRange = std::pair<CQtSpecIntervalStore::const_iterator, CQtSpecIntervalStore::const_iterator>;
    EntryRange Start(QClavis const& spectrum, QClavis const& hat);
    void ReportBandWidth(wchar_t const* operation, QClavis const& spectrum, QClavis const& hat) const;
    CString HatAndLocation(QClavis const& spectrum, QClavis const& hat) const;

    CQtParamInstance const* m_instance;
    CQtSpecInterval m_calculator;
};
