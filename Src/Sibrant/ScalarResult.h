#pragma once
// A result that carries one value with its unit ("MRSW"), and its variant with a target value
// carried unchanged ("MRST").

#include "Sibrant/MeasuringResult.h"
#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/RecordOwner.h"
#include "Sibrant/SibrantExport.h"

// head @0 (192 bytes), value f32 @192, unit @196 (16 bytes), padding @212.
struct SIBRANT_EXPORT SMeasuringResultScalarPOD : SRecordBytes<216> {
    static constexpr size_t at_value = 192;
    SMeasuringResultBasePOD& head() { return sub<SMeasuringResultBasePOD>(0); }
    SMeasuringResultBasePOD const& head() const { return sub<SMeasuringResultBasePOD>(0); }
    SMeasuringUnitPOD& unit() { return sub<SMeasuringUnitPOD>(196); }
    SMeasuringUnitPOD const& unit() const { return sub<SMeasuringUnitPOD>(196); }
};

// scalar @0 (216 bytes), target u32 @216, padding @220.
struct SIBRANT_EXPORT SMeasuringResultScalarTargetPOD : SRecordBytes<224> {
    SMeasuringResultScalarPOD& scalar() { return sub<SMeasuringResultScalarPOD>(0); }
    SMeasuringResultScalarPOD const& scalar() const { return sub<SMeasuringResultScalarPOD>(0); }
};

class SIBRANT_EXPORT CMeasuringResultScalar
    : public CNestingRecordOwner<CMeasuringResultScalar, SMeasuringResultScalarPOD, CMeasuringResultBase> {
public:
    using POD = SMeasuringResultScalarPOD;
    using Nesting = CNestingRecordOwner<CMeasuringResultScalar, POD, CMeasuringResultBase>;

    // Owning: value 0, the default unit, the result defaults with a fresh id.
    CMeasuringResultScalar();
    // Attached writable to the caller's record, which gets the defaults and a fresh id.
    explicit CMeasuringResultScalar(POD& record);
    // The scalar part of an outer record, viewed as it is.
    explicit CMeasuringResultScalar(SNestedRecord<POD> part);
    CMeasuringResultScalar(CMeasuringResultScalar const& other);
    CMeasuringResultScalar& operator=(CMeasuringResultScalar const& other);

    void _construct(bool keep);

    // The number of values: one.
    virtual unsigned values() const { return 1; }

    FieldRef<float> value() { return FieldRef<float>(pod().bytes + POD::at_value); }
    float value() const { return pod().f32(POD::at_value); }
    CMeasuringUnit& unit() { return m_unit; }
    CMeasuringUnit const& unit() const { return m_unit; }

protected:
    // Equal units.
    bool _description_eq(CMeasuringResultBase const& other) const override;

private:
    friend Owner;
    friend Nesting;
    template <class Record>
    static auto& inner_record(Record& record) {
        return record.head();
    }
    void repoint();

    CMeasuringUnit m_unit;
};

class SIBRANT_EXPORT CMeasuringResultScalarTarget
    : public CNestingRecordOwner<CMeasuringResultScalarTarget, SMeasuringResultScalarTargetPOD,
                                 CMeasuringResultScalar> {
public:
    using POD = SMeasuringResultScalarTargetPOD;
    using Nesting = CNestingRecordOwner<CMeasuringResultScalarTarget, POD, CMeasuringResultScalar>;

    // Owning: the scalar defaults and target 0.
    CMeasuringResultScalarTarget();
    // Attached writable to the caller's record; no field changes.
    explicit CMeasuringResultScalarTarget(POD& record);
    CMeasuringResultScalarTarget(CMeasuringResultScalarTarget const& other);
    CMeasuringResultScalarTarget& operator=(CMeasuringResultScalarTarget const& other);

    void _construct(bool keep);

    uint32_t target() const { return pod().u32(216); }
    void target(uint32_t v) { pod().u32(216, v); }

private:
    friend Owner;
    friend Nesting;
    template <class Record>
    static auto& inner_record(Record& record) {
        return record.scalar();
    }
    void repoint() { repoint_inner(); }
};

template <>
char const MarshalingYard::ID<CMeasuringResultScalar>::m_id[4];
template <>
char const MarshalingYard::ID<CMeasuringResultScalarTarget>::m_id[4];
