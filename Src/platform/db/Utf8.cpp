/*
 * Forwards the database layer's conversions between UTF-8 and wide text to the platform's shared
 * functions.
 */
#include "platform/db/internal/Utf8.h"

#include "platform/core/CodePage.h"

namespace platform::db::internal {

std::wstring WideFromUtf8(std::string_view text) { return platform::Utf8ToWide(text); }
std::string Utf8FromWide(std::wstring_view text) { return platform::WideToUtf8(text); }

}  // namespace platform::db::internal
