#pragma once
// Narrow sea texts are in code page 1252. The conversions go through one process-wide pair of
// buffers, held under a lock until the result has been copied out.

#include "platform/core/CString.h"

#include <string>
#include "Bellcove/BellcoveExport.h"

namespace sea_code_page {

constexpr int kBufferSize = 8192;

// Text in the code page (1252 for the narrow sea forms) as a wide string; at most 8191
// characters.
BELLCOVE_EXPORT CString ToWide(const char* text, unsigned int codePage = 1252);
// Wide text as bytes of the code page; at most 8191 bytes.
BELLCOVE_EXPORT std::string FromWide(const wchar_t* text, unsigned int codePage = 1252);

}  // namespace sea_code_page
