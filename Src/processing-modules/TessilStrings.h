#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "platform/core/CString.h"
#include "processing-modules/TessilExport.h"

namespace tessil_text {

constexpr unsigned ParameterTitle = 1;  // "%1 Parameter"
constexpr unsigned Filter = 21;         // "Filter"
constexpr unsigned FiltersInUse = 57;   // "Verwendete Filter"
constexpr unsigned Octave = 93;         // "Oktave"
constexpr unsigned TakeOver = 89;       // "(übernehmen)"

}  // namespace tessil_text

TESSIL_EXPORT CString TessilLoadString(unsigned id);
// False, with an empty text, when the table has no text for the id.
TESSIL_EXPORT bool TessilLoadString(CString& text, unsigned id);
// The text with "%1" (and "%2") replaced.
TESSIL_EXPORT CString TessilFormatString(unsigned id, wchar_t const* text1);
TESSIL_EXPORT CString TessilFormatString(unsigned id, wchar_t const* text1, wchar_t const* text2);
