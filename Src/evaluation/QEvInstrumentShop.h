#pragma once
// CQEvInstrumentShop: holds the second-level instruments and runs them in calculation passes
// until a pass stores nothing new, so that one instrument's results can feed another's.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"
#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"

#include "Dunmere/QtParamInstance.h"

#include <memory>
#include <vector>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CQEvInstrumentShop {
public:
    // Instruments that keep feeding each other stop here.
    static constexpr int kMaxPasses = 50;

    // Starts with the system's instruments, in the order in which every pass calls them.
    CQEvInstrumentShop(CQEvValueStore& values, CQEvLearnStore& learn);
    ~CQEvInstrumentShop();
    CQEvInstrumentShop(CQEvInstrumentShop const&) = delete;
    CQEvInstrumentShop& operator=(CQEvInstrumentShop const&) = delete;

    // Appends an instrument; instruments run in the order they were added.
    C2ndLevelInstrument& Add(std::unique_ptr<C2ndLevelInstrument> instrument);
    void OnInsertCandidate();
    // The passes run; the number of the last pass.
    int Calculate();

    CQtParamInstance& Params() { return m_params; }
    CQEvValueStore& Values() { return m_values; }
    CQEvLearnStore& Learn() { return m_learn; }

private:
    CQtParamInstance m_params;
    CQEvValueStore& m_values;
    CQEvLearnStore& m_learn;
    std::vector<std::unique_ptr<C2ndLevelInstrument>> m_instruments;
};
