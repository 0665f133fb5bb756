#pragma once
// Places of the process image as the image names them: (byte, bit) with byte > 0 an input,
// < 0 an output, 0 the internal byte; bit 0..7 one bit, -1 a byte, -n an area of n bytes.

#include "plc-port/BufferManager.h"

#include "platform/core/Geometry.h"

namespace pluvar {

inline CPoint UnknownPlace() { return CPoint(0, CBufferManager::kUnknownBit); }
inline bool IsUnknown(CPoint const& place) { return place == UnknownPlace(); }
inline int ByteOf(CPoint const& place) { return static_cast<int>(place.x); }
inline int BitOf(CPoint const& place) { return static_cast<int>(place.y); }

// The row of a bit in the image's window: input 3 bit 2 is 3.2, output 3 bit 2 is -3.2; a
// whole byte or an area counts as bit 0.
inline float RowPosition(CPoint const& place) {
    int const bit = BitOf(place) < 0 ? 0 : BitOf(place);
    int const byte = ByteOf(place);
    return byte > 0 ? static_cast<float>(byte) + static_cast<float>(bit) * 0.1f
                    : static_cast<float>(byte) - static_cast<float>(bit) * 0.1f;
}

}  // namespace pluvar
