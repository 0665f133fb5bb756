#pragma once
// C2ndLevelInstrument: the base of the instruments that compute further quantities from values
// already in the value store, in calculation passes run by the instrument shop; it keeps the
// keys the parameter database assigns to its instrument number. CBinOp: the base of the
// calculations of two operands (operation code, first and second operand from the calculation
// parameters 27, 8 and 29 of the instrument's parameters).
//
// Main thread only.

#include "evaluation/QEvValueStore.h"

#include "Dunmere/DataSource.h"
#include "Dunmere/QtParamInstance.h"
#include "Sibrant/MeasuringUnit.h"

#include <cstdint>
#include <set>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT C2ndLevelInstrument {
public:
    C2ndLevelInstrument(int instrument, CQtParamInstance* params, CQEvValueStore* store);
    virtual ~C2ndLevelInstrument();
    C2ndLevelInstrument(C2ndLevelInstrument const&) = delete;
    C2ndLevelInstrument& operator=(C2ndLevelInstrument const&) = delete;

    // The keys of the stored-quantity table with this instrument number, afresh.
    virtual void OnInsertCandidate();
    // One calculation pass; true when a new value was stored in it.
    virtual bool process(int pass) = 0;

    std::set<QClavis> const& OutputKeys() const { return m_keys; }
    int Instrument() const { return m_instrument; }

protected:
    CQtParamInstance* m_params;
    CQEvValueStore* m_store;
    std::set<QClavis> m_keys;
    int32_t m_instrument;
};

class VERDAN_EXPORT CBinOp : public C2ndLevelInstrument {
public:
    enum operation_t : int32_t {
        opSum = 1,
        opDifference = 2,
        opProduct = 3,
        opShare = 4,               // the first's share of the sum, in percent
        opRelativeDifference = 5,  // in percent
        opAbsoluteDifference = 6,
        opQuotient = 7
    };
    static constexpr int kOperationParameter = 27;
    static constexpr int kFirstOperandParameter = 8;
    static constexpr int kSecondOperandParameter = 29;

    CBinOp(int instrument, CQtParamInstance* params, CQEvValueStore* store);

    // The base's keys, then the three sources load again on their next use.
    void OnInsertCandidate() override;
    // Operation code, first and second operand of the instrument parameter, in that order; false
    // at the first one missing (those before it keep their new values).
    bool FetchParameters(int instrumentParameter);
    // The unit of a value calculated with the last fetched operation.
    CMeasuringUnit ResultUnit(QClavis const& key) const;
    // The same from the first operand's unit (a track's own unit).
    CMeasuringUnit ResultUnit(CMeasuringUnit const& operandUnit) const;
    // The key with the operand's instrument parameter and the instrument it belongs to.
    QClavis OperandKey(QClavis const& key, int operand) const;
    // The last fetched operation of a and b; not finite for a zero divisor, 0 for an unknown one.
    float Combine(float a, float b) const;

    int32_t Operation() const { return m_operation; }
    int32_t FirstOperand() const { return m_first; }
    int32_t SecondOperand() const { return m_second; }

protected:
    int32_t m_operation = -1;
    int32_t m_first = -1;
    int32_t m_second = -1;
    DataSource::CCandidateSeaDataSource<int> m_operationSource;
    DataSource::CCandidateSeaDataSource<int> m_firstSource;
    DataSource::CCandidateSeaDataSource<int> m_secondSource;
};
