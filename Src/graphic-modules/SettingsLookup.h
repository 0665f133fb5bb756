#pragma once
// The moded sea lookups of the graphic modules, with the entry checked before it is read: an
// entry with too few values, a value that is not a number or a number that is not finite (for
// "%f" as a float) is reported with the sea's file and the key and read not at all (the
// variables keep what they hold), so no setting takes a half-read or undefined value.

#include "graphic-modules/OrbelleExport.h"

#include "Bellcove/ResourceSea.h"

namespace orbelle {

// Whether the entry's values fit the format ("%d", "%x", "%f", "%lf", "%s"); the problem is
// reported first when they do not. True when the entry is missing.
ORBELLE_EXPORT bool EntryFitsFormat(CResourceSea& sea, wchar_t const* key, wchar_t const* format);

// Reports a setting that was read but not taken as it stands, naming the sea's file and the key.
ORBELLE_EXPORT void ReportEntry(CResourceSea& sea, wchar_t const* key, CString const& problem);

template <typename... Args>
int LookupSettings(CResourceSea* sea, int mode, wchar_t const* key, wchar_t const* format, Args*... variables) {
    if (sea == nullptr)
        return 0;
    if ((mode == lookup::read || mode == lookup::readonly) && !EntryFitsFormat(*sea, key, format))
        return 0;
    return sea->Lookup(mode, key, format, variables...);
}

}  // namespace orbelle
