#pragma once
// The lines of a list entry of a sea, read and rewritten as a whole.

#include "platform/core/CString.h"

#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CResourceSea;

namespace varnock {

// The value part of every line; `exists` tells whether the key is there.
VARNOCK_EXPORT std::vector<CString> ReadListLines(CResourceSea& sea, CString const& key, bool& exists);
// Replaces all lines of the key; no lines and no key: nothing is created.
VARNOCK_EXPORT void WriteListLines(CResourceSea& sea, CString const& key, std::vector<CString> const& lines);

}  // namespace varnock
