#include "evaluation/QEvInstrumentShop.h"

#include "evaluation/QEvCurveInstruments.h"
#include "evaluation/QEvSpecRange.h"
#include "evaluation/QEvSpectrogramInstruments.h"
#include "evaluation/QEvSvCalc.h"
#include "evaluation/QEvTrackCalc.h"
#include "evaluation/QEvTrackIntervals.h"
#include "evaluation/QEvTrackPolygon.h"
#include "evaluation/QEvTrackRegression.h"
#include "evaluation/QEvTrackTracks.h"

#include "Bellcove/PrWin.h"

// The second-level instruments, in the order in which every pass calls them.
CQEvInstrumentShop::CQEvInstrumentShop(CQEvValueStore& values, CQEvLearnStore& learn)
    : m_values(values), m_learn(learn) {
    Add(std::make_unique<CSvCalc>(&m_params, &m_values));
    Add(std::make_unique<CCurveDeviation>(&m_params, &m_values, &m_learn));
    Add(std::make_unique<CCurveIntervals>(CQEvSpecRange::kHatOfSpectrum, &m_params, &m_values));
    Add(std::make_unique<CCurveIntervals>(CQEvSpecRange::kHatOfOrders, &m_params, &m_values));
    Add(std::make_unique<CCurveFirstMax>(&m_params, &m_values));
    Add(std::make_unique<CTrackIntervals>(&m_params, &m_values));
    Add(std::make_unique<CTrackTracks>(&m_params, &m_values));
    Add(std::make_unique<CTrackPolygon>(&m_params, &m_values));
    Add(std::make_unique<CTrackCalc>(&m_params, &m_values));
    Add(std::make_unique<CSchlauchTool>(&m_params, &m_values));
    Add(std::make_unique<CTrackRegression>(&m_params, &m_values));
    Add(std::make_unique<CCurveTrackDeviation>(&m_params, &m_values, &m_learn));
}

// The instruments go in reverse order of their construction.
CQEvInstrumentShop::~CQEvInstrumentShop() {
    while (!m_instruments.empty())
        m_instruments.pop_back();
}

C2ndLevelInstrument& CQEvInstrumentShop::Add(std::unique_ptr<C2ndLevelInstrument> instrument) {
    m_instruments.push_back(std::move(instrument));
    return *m_instruments.back();
}

void CQEvInstrumentShop::OnInsertCandidate() {
    for (auto& instrument : m_instruments)
        instrument->OnInsertCandidate();
}

int CQEvInstrumentShop::Calculate() {
    int pass = 1;
    for (;; ++pass) {
        bool changed = false;
        for (auto& instrument : m_instruments)
            changed = instrument->process(pass) || changed;
        if (!changed)
            return pass;
        if (pass >= kMaxPasses) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                          L"CQEvInstrumentShop::Calculate(): the instruments still computed new values after %d "
                          L"passes; calculation stopped.\n",
                          pass);
            return pass;
        }
    }
}
