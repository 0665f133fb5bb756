/*
 * Tells salted hashes, "SHA256-" digests and clear passwords apart by their text, compares a typed
 * password accordingly and replaces older forms. Renew does not check the password, so Matches
 * must have succeeded first.
 */
#include "Fundrel/PasswordHash.h"

#include "platform/secrets/PasswordHash.h"

#include <iterator>

namespace password_check {

namespace {

bool IsSha256Form(const CString& stored) {
    // The array size counts the terminating zero, so 8 - 1 = 7 characters are compared.
    return stored.Left(static_cast<int>(std::size(kHashPrefix)) - 1) == kHashPrefix;
}

CString Sha256Form(const CString& password) {
    CString text = kHashPrefix;
    for (uint8_t byte : Sha256(platform::ToUtf8(password))) {
        CString digits;
        // Two digits with a leading zero keep the length fixed: 10 becomes "0a".
        digits.Format(L"%02x", byte);
        text += digits;
    }
    return text;
}

}  // namespace

std::array<uint8_t, 32> Sha256(const std::string& bytes) { return platform::secrets::Sha256(bytes); }

CString Hashed(const CString& password) {
    std::wstring hash, failure;
    if (!platform::secrets::HashPassword(password.GetString(), hash, failure))
        return CString();
    return CString(hash.c_str());
}

bool IsHashed(const CString& stored) {
    return IsSha256Form(stored) || platform::secrets::IsPasswordHash(stored.GetString());
}

bool IsOlderForm(const CString& stored) {
    return !stored.IsEmpty() && !platform::secrets::IsPasswordHash(stored.GetString());
}

bool Matches(const CString& stored, const CString& typed) {
    if (platform::secrets::IsPasswordHash(stored.GetString()))
        return platform::secrets::VerifyPassword(stored.GetString(), typed.GetString());
    if (IsSha256Form(stored))
        return Sha256Form(typed).CompareNoCase(stored) == 0;
    return stored == typed;
}

bool Renew(CString& stored, const CString& password) {
    if (!IsOlderForm(stored))
        return false;
    const CString hashed = Hashed(password);
    // Without a new hash the old value stays, so the password still matches.
    if (hashed.IsEmpty())
        return false;
    stored = hashed;
    return true;
}

}  // namespace password_check
