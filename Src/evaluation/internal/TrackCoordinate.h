#pragma once
// Library-internal: the coordinate of a packed track position on one dimension of its trigger
// interval, shared by the scalar and curve track stores.

#include "Dunmere/TriggerStore.h"

#include <cstdint>

namespace track_position {

inline float Coordinate(CTriggerStore::CInterval const& interval, int64_t position, int dimension) {
    float x = 0.0f;
    CTriggerStore::position(interval, position, static_cast<unsigned>(dimension), x);
    return x;
}

}  // namespace track_position
