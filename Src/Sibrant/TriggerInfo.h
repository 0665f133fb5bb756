#pragma once
// Trigger information result: a trigger event sent in trains ("TrgI"), its states and their texts.

#include "Sibrant/RecordBytes.h"

#include "Fundrel/PODs.h"

#include <cstdint>
#include "Sibrant/SibrantExport.h"

// Eight ints: trigger id i32 @0, state i32 @8, cell i64 @16 (ints 4 and 5); the others are 0.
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

    // Trigger -1, state undef, cell 0.
    CTriggerInfo();
    CTriggerInfo(int trigger, state st, int64_t cell);
    CTriggerInfo(CTriggerInfo const& other) : CSerializable(), CPODOwner<STriggerInfoPOD>(other) {}
    CTriggerInfo& operator=(CTriggerInfo const& other);

    int TriggerId() const { return pod().i32(0); }
    void TriggerId(int v) { pod().i32(0, v); }
    state State() const { return static_cast<state>(pod().i32(8)); }
    void State(state v) { pod().i32(8, v); }
    int64_t Cell() const { return pod().i64(16); }
    void Cell(int64_t v) { pod().i64(16, v); }

    // The text of a state; "?" for a value outside the enumeration.
    static wchar_t const* StateName(STriggerInfoPOD::state state);
};

template <>
char const MarshalingYard::ID<CTriggerInfo>::m_id[4];
