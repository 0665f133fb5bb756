#include "evaluation/Q2ndLevelInstrument.h"

C2ndLevelInstrument::C2ndLevelInstrument(int instrument, CQtParamInstance* params, CQEvValueStore* store)
    : m_params(params), m_store(store), m_instrument(instrument) {}

C2ndLevelInstrument::~C2ndLevelInstrument() = default;

void C2ndLevelInstrument::OnInsertCandidate() {
    m_keys.clear();
    for (auto const& entry : m_params->IpParamAndStore())
        if (entry.first.part[1] == m_instrument)
            m_keys.insert(entry.first);
}

CBinOp::CBinOp(int instrument, CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(instrument, params, store), m_operationSource(kOperationParameter, instrument),
      m_firstSource(kFirstOperandParameter, instrument), m_secondSource(kSecondOperandParameter, instrument) {}

void CBinOp::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_operationSource.Reset();
    m_firstSource.Reset();
    m_secondSource.Reset();
}

bool CBinOp::FetchParameters(int instrumentParameter) {
    return m_operationSource.Get(m_operation, instrumentParameter) && m_firstSource.Get(m_first, instrumentParameter) &&
           m_secondSource.Get(m_second, instrumentParameter);
}

CMeasuringUnit CBinOp::ResultUnit(QClavis const& key) const {
    switch (m_operation) {
    case opSum:
    case opDifference:
    case opAbsoluteDifference: return m_store->GetMeasuringUnit(key);
    case opProduct: {
        CMeasuringUnit unit(m_store->GetMeasuringUnit(key));
        unit.power(2);
        return unit;
    }
    case opShare:
    case opRelativeDifference: return CMeasuringUnit(CMeasuringUnit::muPercent);
    default: return CMeasuringUnit();
    }
}
