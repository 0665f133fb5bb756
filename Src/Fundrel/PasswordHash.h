#pragma once
// Stored passwords and the comparison with a typed one. New and changed passwords are stored as
// salted hash strings (Argon2id, "$argon2id$..."). Older projects hold the password itself or
// "SHA256-" followed by the 64 hexadecimal digits of the SHA-256 digest of its UTF-8 bytes: both
// still match, and their owners store Hashed(typed) in their place at the next save.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <string>
#include "Fundrel/FundrelExport.h"

namespace password_check {

constexpr wchar_t kHashPrefix[] = L"SHA256-";

FUNDREL_EXPORT std::array<uint8_t, 32> Sha256(const std::string& bytes);
// The salted hash string of the password; empty when no hash could be made (no memory).
FUNDREL_EXPORT CString Hashed(const CString& password);
// A hash in either form, new or older (so not a clear password).
FUNDREL_EXPORT bool IsHashed(const CString& stored);
// A non-empty value in an older form (clear or "SHA256-"), to be replaced.
FUNDREL_EXPORT bool IsOlderForm(const CString& stored);
// True when the typed text is the stored password (any form); exact, case-sensitive.
FUNDREL_EXPORT bool Matches(const CString& stored, const CString& typed);
// A stored value of an older form, just matched by the password, becomes the password's hash;
// true when it was replaced.
FUNDREL_EXPORT bool Renew(CString& stored, const CString& password);

}  // namespace password_check
