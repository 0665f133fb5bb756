#pragma once
// How much of a wide text fits a byte limit once written in UTF-8: for names kept as wide text but
// stored or used under a limit in bytes. CutUtf8 (CodePage.h) cuts UTF-8 bytes themselves.

#include <cstddef>
#include <string_view>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// The number of leading wchar_t of `text` whose UTF-8 form, as WideToUtf8 writes it, takes at most
// `limit` bytes. A UTF-16 pair held in two wchar_t is kept or dropped whole; a unit that is no
// character counts as the U+FFFD it becomes.
PLATFORMCORE_EXPORT size_t Utf8FitLength(std::wstring_view text, size_t limit);

}  // namespace platform
