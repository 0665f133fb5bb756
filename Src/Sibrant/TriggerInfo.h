#pragma once
// Trigger information result: one trigger event (trigger id, frame position, state, value, cell
// and distance), its state texts, and its tag in trains.

#include "Sibrant/RecordBytes.h"

#include "Fundrel/PODs.h"

#include <cstdint>
#include "Sibrant/SibrantExport.h"

// Trigger id i32 @0, position i32 @4, state i32 @8, value i32 @12, cell u64 @16 (four 16-bit
// indices), distance u64 @24 (four 16-bit values).
struct SIBRANT_EXPORT STriggerInfoPOD : SRecordBytes<32> {
    enum state : int32_t {
        undef = 0,
        start = 1,
        enter = 2,
        leave = 3,
        inval = 4,
        stop = 5,
    };
};

class SIBRANT_EXPORT CTriggerInfo : public CPODOwner<STriggerInfoPOD> {
public:
    using state = STriggerInfoPOD::state;

    // Trigger -1, everything else 0.
    CTriggerInfo() { _construct(false); }
    CTriggerInfo(int trigger, state st, uint64_t cell) {
        _construct(false);
        TriggerId(trigger);
        State(st);
        Cell(cell);
    }
    // Works on the caller's record unchanged.
    explicit CTriggerInfo(STriggerInfoPOD& record) : CPODOwner<STriggerInfoPOD>(record) {}
    explicit CTriggerInfo(STriggerInfoPOD const& record) : CPODOwner<STriggerInfoPOD>(record) {}
    CTriggerInfo(CTriggerInfo const& other) : CSerializable(), CPODOwner<STriggerInfoPOD>(other) {}
    CTriggerInfo& operator=(CTriggerInfo const& other);

    using CPODOwner<STriggerInfoPOD>::ownmem;

    // The text of a state; "?" for a value outside the enumeration.
    static wchar_t const* StateName(STriggerInfoPOD::state state);

    int TriggerId() const { return pod().i32(0); }
    void TriggerId(int v) { pod().i32(0, v); }
    int Position() const { return pod().i32(4); }
    void Position(int v) { pod().i32(4, v); }
    // Read as stored: a record from outside may hold any number.
    int State() const { return pod().i32(8); }
    void State(int v) { pod().i32(8, v); }
    int Value() const { return pod().i32(12); }
    void Value(int v) { pod().i32(12, v); }
    uint64_t Cell() const { return pod().u64(16); }
    void Cell(uint64_t v) { pod().u64(16, v); }
    // Index k (0 to 3) of the cell.
    int CellIndex(unsigned k) const { return static_cast<int>((Cell() >> (16 * k)) & 0xFFFFu); }
    uint64_t Distance() const { return pod().u64(24); }
    void Distance(uint64_t v) { pod().u64(24, v); }

private:
    // With keep false: trigger id -1, everything else 0; with keep true nothing.
    void _construct(bool keep);
};

template <>
char const MarshalingYard::ID<CTriggerInfo>::m_id[4];
