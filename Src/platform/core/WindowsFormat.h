#pragma once
// The format engine of CString::Format, for any code that formats text: printf-style formats
// with the Windows meaning, whatever the character type of the format: %s and %c take the
// format's own width (wide in a wide format), %S and %C the other one, %hs/%ls and %hc/%lc name
// the width; %I64d, %I32d and %Id are sizes; %p shows every digit of the pointer in upper case.
// Numbers follow the C library's conversions (and the program's locale).

#include <cstdarg>
#include <string>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

PLATFORMCORE_EXPORT std::wstring FormatWindowsV(const wchar_t* format, va_list args);
PLATFORMCORE_EXPORT std::string FormatWindowsV(const char* format, va_list args);

}  // namespace platform
