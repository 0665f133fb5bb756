#pragma once
// The bounded copy into the fixed text buffers of keys and records.

#include "Dunmere/DunmereExport.h"

namespace TableType {

// Capacity of the name and text buffers of keys and records, terminator included.
constexpr unsigned kNameSize = 200;

// Copies `source` into `destination` of `capacity` characters (terminator included). A text
// that does not fit is cut to capacity - 1 characters, the cut is reported on the output
// window (category 1, line only) and the result is false.
DUNMERE_EXPORT bool strcopy(wchar_t* destination, const wchar_t* source, unsigned capacity);

}  // namespace TableType

using TableType::kNameSize;
