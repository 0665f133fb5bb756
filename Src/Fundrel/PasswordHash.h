#pragma once
// Stored passwords and the comparison with a typed one. A stored value is either the
// password itself (older projects) or "SHA256-" followed by the 64 hexadecimal digits of the
// SHA-256 digest of the password's UTF-8 bytes, so that no password need stand in clear text.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <string>
#include "Fundrel/FundrelExport.h"

namespace password_check {

constexpr wchar_t kHashPrefix[] = L"SHA256-";

FUNDREL_EXPORT std::array<uint8_t, 32> Sha256(const std::string& bytes);
// "SHA256-" and the digest of the password in lower-case hexadecimal.
FUNDREL_EXPORT CString Hashed(const CString& password);
// True when the typed text is the stored password (clear or hashed); exact, case-sensitive.
FUNDREL_EXPORT bool Matches(const CString& stored, const CString& typed);

}  // namespace password_check
