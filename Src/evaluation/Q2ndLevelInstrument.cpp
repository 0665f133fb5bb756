#include "evaluation/Q2ndLevelInstrument.h"

#include <cmath>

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

CMeasuringUnit CBinOp::ResultUnit(QClavis const& key) const { return ResultUnit(m_store->GetMeasuringUnit(key)); }

CMeasuringUnit CBinOp::ResultUnit(CMeasuringUnit const& operandUnit) const {
    switch (m_operation) {
    case opSum:
    case opDifference:
    case opAbsoluteDifference: return operandUnit;
    case opProduct: {
        CMeasuringUnit unit(operandUnit);
        unit.power(2);
        return unit;
    }
    case opShare:
    case opRelativeDifference: return CMeasuringUnit(CMeasuringUnit::muPercent);
    default: return CMeasuringUnit();
    }
}

QClavis CBinOp::OperandKey(QClavis const& key, int operand) const {
    QClavis result(key);
    result.part[1] = m_params->InstrumentParameterToInstrument(operand);
    result.part[4] = operand;
    return result;
}

float CBinOp::Combine(float a, float b) const {
    switch (m_operation) {
    case opSum: return a + b;
    case opDifference: return a - b;
    case opProduct: return a * b;
    case opShare: return a / (a + b) * 100.0f;
    case opRelativeDifference: return std::fabs((a - b) / b) * 100.0f;
    case opAbsoluteDifference: return std::fabs(a - b);
    case opQuotient: return a / b;
    default: return 0.0f;
    }
}
