#pragma once
// Helpers of the dialects that take words by name. What a PLC peer may reach through the dialects that read or write by name: only what an
// application-sea entry of the module lists, one name a value. A missing or empty list allows
// nothing. Main thread.

#include "platform/core/CString.h"

#include <vector>

class CModule;

namespace pluvet {

// Whether `name` is exactly one of the values of the application-sea entry `key`.
bool AllowedByList(CString const& key, CString const& name);
// Words separated by runs of blanks.
std::vector<CString> BlankWords(CString const& text);
// The output line of a refused request: "<display name>: <what> '<name>' refused, not listed in
// '<key>'".
void ReportRefusal(CModule const& module, wchar_t const* what, CString const& name, CString const& key);

}  // namespace pluvet
