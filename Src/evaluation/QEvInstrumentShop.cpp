#include "evaluation/QEvInstrumentShop.h"

#include "Bellcove/PrWin.h"

CQEvInstrumentShop::CQEvInstrumentShop(CQEvValueStore& values, CQEvLearnStore& learn)
    : m_values(values), m_learn(learn) {}

CQEvInstrumentShop::~CQEvInstrumentShop() = default;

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
