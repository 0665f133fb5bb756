#pragma once
// Values of report-sea list lines: an empty value is written as "," and read back empty.

#include "Bellcove/ResourceEntry.h"

#include "platform/core/CString.h"

namespace rapport {

inline CString SeeWert(CResourceEntry* zeile, unsigned i) {
    if (zeile == nullptr || i >= zeile->NValues())
        return CString();
    CString wert = zeile->GetString(i);
    return wert == L"," ? CString() : wert;
}

inline CString SeeLeer(CString const& text) { return text.IsEmpty() ? CString(L",") : text; }

}  // namespace rapport
