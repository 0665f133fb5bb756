#pragma once
// Stored passwords: libsodium's password hash strings (Argon2id, salted, with the costs in the
// string), and the SHA-256 digest that older stored values were made with.
//
// Threads: every function may be called from any thread.

#include <array>
#include <cstdint>
#include <string>
#include "platform/secrets/PlatformSecretsExport.h"

namespace platform::secrets {

constexpr wchar_t kPasswordHashPrefix[] = L"$argon2id$";

// A hash string made by HashPassword (or by another program with the same library).
PLATFORMSECRETS_EXPORT bool IsPasswordHash(const std::wstring& stored);
// Hashes the password's UTF-8 bytes with a new salt; false with `failure` when the library
// cannot (no memory for the hash's work area).
PLATFORMSECRETS_EXPORT bool HashPassword(const std::wstring& password, std::wstring& hash, std::wstring& failure);
// True when the typed password is the one of the hash string; false for anything else.
PLATFORMSECRETS_EXPORT bool VerifyPassword(const std::wstring& hash, const std::wstring& typed);
PLATFORMSECRETS_EXPORT std::array<uint8_t, 32> Sha256(const std::string& bytes);

}  // namespace platform::secrets
