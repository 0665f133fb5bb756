#pragma once
// Texts of this library's own string table.

#include "platform/core/CString.h"
#include "filters/QuillonExport.h"

namespace Filter {

// Id of "Section", the base of default section names.
constexpr unsigned ids_section = 1000;

// The text of the id in this library's table; empty when it has none.
QUILLON_EXPORT CString LoadOwnString(unsigned id);

}  // namespace Filter
