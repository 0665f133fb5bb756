#pragma once
// The head of every measurement result: key, set point, series id, block counter, context,
// expiry, trigger and track cell (192 bytes). CMeasuringResultBase is the base of every result
// class, CMeasuringResultAggregate the base of results made of many elements (signals).

#include "Sibrant/Clavis.h"
#include "Sibrant/RecordOwner.h"
#include "Sibrant/SetPoint.h"

#include <atomic>
#include <type_traits>
#include "Sibrant/SibrantExport.h"

namespace SignalBase {

// Lifetime class of a value: 1 to 4 are in use; the evaluation side gives them their meaning.
enum measuring_expire_t : int32_t {
};

}  // namespace SignalBase

// clavis @0 (24), set_point @24 (128), id u32 @152, block_counter u64 @160, context u64 @168,
// expire i32 @176, trigger i32 @180, cell i64 @184. Bytes 156 to 159 are padding.
struct SIBRANT_EXPORT SMeasuringResultBasePOD : SRecordBytes<192> {
    static constexpr size_t at_id = 152;
    static constexpr size_t at_block_counter = 160;
    static constexpr size_t at_context = 168;
    static constexpr size_t at_expire = 176;
    static constexpr size_t at_trigger = 180;
    static constexpr size_t at_cell = 184;

    SClavis& clavis() { return sub<SClavis>(0); }
    SClavis const& clavis() const { return sub<SClavis>(0); }
    SSetPointPOD& set_point() { return sub<SSetPointPOD>(24); }
    SSetPointPOD const& set_point() const { return sub<SSetPointPOD>(24); }
};

// The same 192 bytes as the head of an aggregate result.
struct SIBRANT_EXPORT SMeasuringResultAggregatePOD : SMeasuringResultBasePOD {};

static_assert(sizeof(SMeasuringResultAggregatePOD) == 192);

class SIBRANT_EXPORT CMeasuringResultBase : public CRecordOwner<CMeasuringResultBase, SMeasuringResultBasePOD> {
public:
    using POD = SMeasuringResultBasePOD;
    using Owner = CRecordOwner<CMeasuringResultBase, POD>;
    using measuring_expire_t = SignalBase::measuring_expire_t;

    static constexpr uint64_t default_context = 22;
    static constexpr int32_t default_expire = 1;

    // Owning, with the default values and a fresh id.
    CMeasuringResultBase();
    // Attached writable to the given record; no field changes.
    explicit CMeasuringResultBase(POD& record);
    CMeasuringResultBase(CMeasuringResultBase const& other);
    CMeasuringResultBase& operator=(CMeasuringResultBase const& other);

    using CPODOwner<POD>::ownmem;

    // With keep false: the key and set point defaults, block counter 0, context 22, expire 1,
    // trigger -1, cell 0 and a fresh id.
    void _construct(bool keep);

    // Takes a fresh id for a new series of results.
    void touch() { new_id(); }
    unsigned id() const { return pod().u32(POD::at_id); }
    void set_id(unsigned id) { pod().u32(POD::at_id, id); }
    void reset_id() { set_id(0); }
    uint64_t block_counter() const { return pod().u64(POD::at_block_counter); }
    void increment_block_counter() { pod().u64(POD::at_block_counter, block_counter() + 1); }
    void reset_block_counter() { pod().u64(POD::at_block_counter, 0); }
    FieldRef<uint64_t> context() { return FieldRef<uint64_t>(pod().bytes + POD::at_context); }
    uint64_t context() const { return pod().u64(POD::at_context); }
    FieldRef<measuring_expire_t> expire() { return FieldRef<measuring_expire_t>(pod().bytes + POD::at_expire); }
    measuring_expire_t expire() const { return static_cast<measuring_expire_t>(pod().i32(POD::at_expire)); }
    FieldRef<int32_t> trigger() { return FieldRef<int32_t>(pod().bytes + POD::at_trigger); }
    int trigger() const { return pod().i32(POD::at_trigger); }
    FieldRef<int64_t> cell() { return FieldRef<int64_t>(pod().bytes + POD::at_cell); }
    int64_t cell() const { return pod().i64(POD::at_cell); }
    CClavisPODOwner& clavis() { return m_clavis; }
    CClavisPODOwner const& clavis() const { return m_clavis; }
    CSetPoint& set_point() { return m_setPoint; }
    CSetPoint const& set_point() const { return m_setPoint; }

    // The next id to hand out, shared by the whole process (taken atomically by every thread).
    static std::atomic<uint32_t> m_id;

protected:
    void new_id();
    // Both results are of the same most-derived class and their descriptions agree.
    bool description_eq(CMeasuringResultBase const& other) const;
    virtual bool _description_eq(CMeasuringResultBase const& other) const = 0;

private:
    friend Owner;
    // Points the key and set-point views at the current record, as writable as it is.
    void repoint();

    CSetPoint m_setPoint;
    CClavisPODOwner m_clavis;
};

class SIBRANT_EXPORT CMeasuringResultAggregate
    : public CNestingRecordOwner<CMeasuringResultAggregate, SMeasuringResultAggregatePOD, CMeasuringResultBase> {
public:
    using POD = SMeasuringResultAggregatePOD;
    using Nesting = CNestingRecordOwner<CMeasuringResultAggregate, POD, CMeasuringResultBase>;

    // The number of elements (for a signal, its samples).
    virtual unsigned elements() const = 0;

protected:
    // Owning, with the defaults and a fresh id.
    CMeasuringResultAggregate();
    // Attached writable to the given record; no field changes.
    explicit CMeasuringResultAggregate(POD& record);
    CMeasuringResultAggregate(CMeasuringResultAggregate const& other);
    CMeasuringResultAggregate& operator=(CMeasuringResultAggregate const& other);

private:
    friend Owner;
    friend Nesting;
    // The result view covers the whole record.
    template <class Record>
    static auto& inner_record(Record& record) {
        return static_cast<
            std::conditional_t<std::is_const_v<Record>, SMeasuringResultBasePOD const, SMeasuringResultBasePOD>&>(
            record);
    }
    void repoint() { repoint_inner(); }
};
