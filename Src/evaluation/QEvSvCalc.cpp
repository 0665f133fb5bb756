#include "evaluation/QEvSvCalc.h"

#include "evaluation/QEvInstrumentFrame.h"

namespace {

struct SvCalcOperand {
    QEvStoreSValue const* value = nullptr;
    bool waiting = false;  // listed for validation
    unsigned pass = 0;
};

SvCalcOperand SvCalcFind(CQEvValueStore const& store, QClavis const& key) {
    SvCalcOperand operand;
    auto const& waiting = store.FinalScalarStore().ToValidateMap();
    const auto listed = waiting.find(key);
    if (listed != waiting.end()) {
        operand.value = &listed->second.entry->second;
        operand.waiting = true;
        operand.pass = listed->second.tag;
        return operand;
    }
    auto const& values = store.SingleValueMap();
    const auto found = values.find(key);
    if (found != values.end())
        operand.value = &found->second;
    return operand;
}

}  // namespace

CSvCalc::CSvCalc(CQtParamInstance* params, CQEvValueStore* store) : CBinOp(kInstrument, params, store) {}

float CSvCalc::Operate(float a, float b) const { return Combine(a, b); }

bool CSvCalc::process(int pass) {
    bool stored = false;
    for (QClavis const& key : m_keys) {
        if (!FetchParameters(key.part[4]))
            continue;
        if (m_operation < opSum || m_operation > opQuotient) {
            QInstrumentFrame::Report(*m_params, L"CSvCalc::process(): Calculation not supported for", key);
            continue;
        }
        const QClavis firstKey = OperandKey(key, m_first);
        const QClavis secondKey = OperandKey(key, m_second);
        const SvCalcOperand first = SvCalcFind(*m_store, firstKey);
        const SvCalcOperand second = SvCalcFind(*m_store, secondKey);
        if (first.value == nullptr || second.value == nullptr)
            continue;
        const unsigned current = static_cast<unsigned>(pass);
        if (!(first.waiting && first.pass == current) && !(second.waiting && second.pass == current))
            continue;
        // A zero divisor stores its infinite or undefined quotient: the evaluation enters it as a
        // limit violation and learning leaves it out.
        const float result = Operate(first.value->Value, second.value->Value);
        QEvStoreSValue value(result, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f);
        value.context(first.value->context() | second.value->context());
        value.expire(first.value->expire());
        m_store->InsertSValue(key, value, ResultUnit(firstKey), current + 1);
        stored = true;
    }
    return stored;
}
