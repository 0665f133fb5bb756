/*
 * Makes and checks password hash strings with libsodium and computes SHA-256 digests. The hash
 * string carries its own salt and costs, so verifying needs only that string and the typed
 * password. All three users of the library go through Ready first.
 */
#include "platform/secrets/PasswordHash.h"

#include "platform/core/CString.h"

#include <sodium.h>

#include <iterator>

namespace platform::secrets {

namespace {

// std::size counts the terminating zero; without it the prefix has 10 characters.
constexpr size_t kPrefixLength = std::size(kPasswordHashPrefix) - 1;

// sodium_init returns 1 when the library is already initialised, so repeated calls count as
// success.
bool Ready() { return sodium_init() >= 0; }

}  // namespace

bool IsPasswordHash(const std::wstring& stored) {
    // STRBYTES includes the terminating zero, hence "less than".
    return stored.size() < crypto_pwhash_STRBYTES && stored.compare(0, kPrefixLength, kPasswordHashPrefix) == 0;
}

bool HashPassword(const std::wstring& password, std::wstring& hash, std::wstring& failure) {
    hash.clear();
    if (!Ready()) {
        failure = L"the cipher library cannot be initialised";
        return false;
    }
    const std::string bytes = ToUtf8(CString(password.c_str()));
    char text[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(text, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        failure = L"no memory to hash the password";
        return false;
    }
    hash = FromUtf8(text).GetString();
    return true;
}

bool VerifyPassword(const std::wstring& hash, const std::wstring& typed) {
    // A stored value in another format gives false here before any costly hashing.
    if (!IsPasswordHash(hash) || !Ready())
        return false;
    const std::string stored = ToUtf8(CString(hash.c_str()));
    const std::string bytes = ToUtf8(CString(typed.c_str()));
    return crypto_pwhash_str_verify(stored.c_str(), bytes.data(), bytes.size()) == 0;
}

std::array<uint8_t, 32> Sha256(const std::string& bytes) {
    static_assert(crypto_hash_sha256_BYTES == 32);
    std::array<uint8_t, 32> digest{};
    if (Ready())
        crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return digest;
}

}  // namespace platform::secrets
