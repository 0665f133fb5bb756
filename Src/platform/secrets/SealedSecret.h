#pragma once
// Secrets that a program must send to a server (a database login) and so cannot store as a hash:
// sealed with libsodium's secretbox (XSalsa20-Poly1305) under a key file of the deployment, so
// that a configuration file holds no clear byte of them. A sealed text is "sealed1:" followed by
// the base64 of nonce and box; any other stored text is a clear value of an older installation.
//
// The key file holds the 32 key bytes and nothing else; it must be a regular file of the
// process's user with mode 0600 (no rights for group or others), else it is refused. Seal makes
// it (and its folder, mode 0700) when it is missing. Its path: SetKeyFile, else the variable
// SONVARA_SECRET_KEY, else $XDG_CONFIG_HOME/sonvara/secret.key (~/.config/sonvara/secret.key).
//
// Threads: every function may be called from any thread.

#include <string>
#include "platform/secrets/PlatformSecretsExport.h"

namespace platform::secrets {

constexpr wchar_t kSealedPrefix[] = L"sealed1:";
// Sealed texts above this length are refused before they are decoded.
constexpr size_t kMaxSealedLength = 4096;

enum class OpenResult {
    Opened,     // a sealed text, opened
    NotSealed,  // a clear value of an older installation, returned as it stands
    Refused     // sealed, but damaged, too long or under another key; `failure` says why
};

// The key file in use.
PLATFORMSECRETS_EXPORT std::wstring KeyFile();
// Uses this key file from now on (empty: back to the variable or the default); returns the
// previous choice.
PLATFORMSECRETS_EXPORT std::wstring SetKeyFile(const std::wstring& path);

PLATFORMSECRETS_EXPORT bool IsSealed(const std::wstring& stored);
// Whether the text's sealed form stays within kMaxSealedLength (no key needed).
PLATFORMSECRETS_EXPORT bool FitsSealed(const std::wstring& plain);
// Seals the text; false with `failure` when the key file cannot be made or read.
PLATFORMSECRETS_EXPORT bool Seal(const std::wstring& plain, std::wstring& sealed, std::wstring& failure);
// Opens a stored text; `plain` is empty unless Opened or NotSealed.
PLATFORMSECRETS_EXPORT OpenResult Open(const std::wstring& stored, std::wstring& plain, std::wstring& failure);

}  // namespace platform::secrets
