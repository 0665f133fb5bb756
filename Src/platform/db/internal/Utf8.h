#pragma once
// UTF-8 and wide text for the sources that include the ODBC headers, which clash with the
// platform's Windows types and so see none of them.

#include <string>
#include <string_view>

namespace platform::db::internal {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace platform::db::internal
