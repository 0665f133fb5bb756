#pragma once
// Trigger information result: its trigger states and their texts, and its tag in trains.

#include "Fundrel/PODs.h"

#include <cstdint>
#include "Sibrant/SibrantExport.h"

struct SIBRANT_EXPORT STriggerInfoPOD {
    enum state : int32_t {
        undef = 0,
        start = 1,
        enter = 2,
        leave = 3,
        inval = 4,
        stop = 5,
    };
};

class SIBRANT_EXPORT CTriggerInfo {
public:
    // The text of a state; "?" for a value outside the enumeration.
    static wchar_t const* StateName(STriggerInfoPOD::state state);
};

template <>
char const MarshalingYard::ID<CTriggerInfo>::m_id[4];
