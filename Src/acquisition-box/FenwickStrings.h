#pragma once
// The box library's own texts: its string table, the flash results, the supply errors of the
// digital audio modules, the names of the box configuration document and the stylesheet that
// sorts its modules. The fixed texts exist while the library is loaded and are read-only.

#include "acquisition-box/FenwickTextIds.h"
#include "platform/core/CString.h"
#include "acquisition-box/FenwickExport.h"

// Text `id` of the library's string table; empty when it has none.
FENWICK_EXPORT CString FenwickLoadString(unsigned id);

namespace fenwick {

// The text of a flash result (0 to 5); empty for another code.
FENWICK_EXPORT wchar_t const* FlashResultText(int code);
// The text of bit 0 to 5 of a digital audio module's error byte; empty for another bit.
FENWICK_EXPORT wchar_t const* SupplyErrorText(int bit);

// Names of the box configuration document.
enum XmlNameCode : int {
    XmlModules = 0,
    XmlRoot = 1,
    XmlTouched = 2,
    XmlKind = 3,
    XmlAddress = 4
};
FENWICK_EXPORT wchar_t const* XmlName(int code);
// Sorts the module elements of "Modules" by "@Id" (as text) and copies everything else.
FENWICK_EXPORT wchar_t const* ModuleSortStylesheet();

}  // namespace fenwick
