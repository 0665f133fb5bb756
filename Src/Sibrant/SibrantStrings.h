#pragma once
// Texts of this library's string table, and the localised names of test results, test kinds and
// test properties with the one-character symbols of the property bits.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "Sibrant/SibrantExport.h"

// A text of this library's string table.
SIBRANT_EXPORT CString SibrantLoadString(UINT id);
// The text with its first placeholder replaced by `argument`.
SIBRANT_EXPORT void SibrantFormatString(CString& out, UINT id, wchar_t const* argument);

namespace QuarnStrings {

// A negative index gives the heading; an index out of range the fallback text U+30A6.
SIBRANT_EXPORT CString const& ResultName(int index);
SIBRANT_EXPORT CString const& MessArtName(int index);
SIBRANT_EXPORT CString const& TestPropBitName(int bit);
// The symbol of a property bit 0 to 31; U+30A6 for any other bit.
SIBRANT_EXPORT wchar_t TestPropBitChar(unsigned bit);
// The symbols of all set bits in ascending order. One process-wide buffer, overwritten by the
// next call: one thread at a time.
SIBRANT_EXPORT wchar_t const* TestPropsSymbolForm(unsigned bits);
// Loads the names again in the current user-interface language.
SIBRANT_EXPORT void ReloadElementNames();

}  // namespace QuarnStrings
