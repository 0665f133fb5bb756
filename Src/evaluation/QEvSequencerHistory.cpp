#include "evaluation/QEvSequencerHistory.h"

#include <utility>

namespace {

CQEvSequencerHistory::Factory& SequencerHistoryFactory() {
    static CQEvSequencerHistory::Factory factory;
    return factory;
}

}  // namespace

CQEvSequencerHistory::~CQEvSequencerHistory() = default;

void CQEvSequencerHistory::SetFactory(Factory factory) { SequencerHistoryFactory() = std::move(factory); }

std::unique_ptr<CQEvSequencerHistory> CQEvSequencerHistory::Make(CQEvSequencer& sequencer) {
    Factory const& factory = SequencerHistoryFactory();
    return factory ? factory(sequencer) : nullptr;
}
