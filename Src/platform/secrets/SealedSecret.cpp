/*
 * Encrypts short secrets into printable text and opens them again, with a random key kept in a
 * file of the user's own. Seal makes the key file if there is none, reads the key back from it,
 * and writes prefix plus base64 of nonce, authentication tag and ciphertext. Open undoes these
 * steps in reverse and tells text that was never sealed from text it refuses. The key is read from
 * the file for each call and wiped from the buffer after use; the only state kept between calls is
 * the chosen path, under a mutex.
 */
#include "platform/secrets/SealedSecret.h"

#include "platform/core/CString.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::secrets {

namespace {

std::mutex g_keyFileMutex;
// Empty means that no path was set and DefaultKeyFile decides.
std::wstring g_keyFile;

// The first variable that is set and not empty wins. The first one names the whole file, the
// others only a folder: with HOME=/home/u alone, the folder is /home/u/.config.
std::wstring DefaultKeyFile() {
    if (const char* variable = std::getenv("SONVARA_SECRET_KEY"); variable && *variable)
        return FromUtf8(variable).GetString();
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    else
        folder = "/tmp";
    return FromUtf8(folder + "/sonvara/secret.key").GetString();
}

std::wstring Errno(const wchar_t* what, const std::string& path) {
    return std::wstring(what) + L" " + FromUtf8(path).GetString() + L": " + FromUtf8(std::strerror(errno)).GetString();
}

bool Ready(std::wstring& failure) {
    if (sodium_init() < 0) {
        failure = L"the cipher library cannot be initialised";
        return false;
    }
    return true;
}

// Reads the key; a file of another user, with rights for others, or of the wrong size is refused.
bool ReadKey(const std::string& path, unsigned char (&key)[crypto_secretbox_KEYBYTES], std::wstring& failure) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below examine
    // the open descriptor, so they apply to the very file that is read, even if the path is
    // changed meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        failure = Errno(L"cannot open the key file", path);
        return false;
    }
    struct stat info {};
    // The chain stops at the first check that fails, and the read comes last. For the mode, 0640 &
    // 0077 leaves 0040, so a file readable by the group is refused.
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        failure = Errno(L"cannot examine the key file", path);
    else if (!S_ISREG(info.st_mode))
        failure = L"the key file " + FromUtf8(path) + L" is not a regular file", ok = false;
    else if (info.st_uid != ::geteuid())
        failure = L"the key file " + FromUtf8(path) + L" belongs to another user", ok = false;
    else if ((info.st_mode & 0077) != 0)
        failure = L"the key file " + FromUtf8(path) + L" is open to other users (it must have mode 0600)", ok = false;
    else if (info.st_size != static_cast<off_t>(sizeof key))
        failure = L"the key file " + FromUtf8(path) + L" does not hold a key", ok = false;
    else if (::read(fd, key, sizeof key) != static_cast<ssize_t>(sizeof key))
        failure = Errno(L"cannot read the key file", path), ok = false;
    ::close(fd);
    return ok;
}

// Makes a new key file with a random key, unless one appeared meanwhile.
bool MakeKey(const std::string& path, std::wstring& failure) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        std::string partial;
        // Makes the folders from the top down. For the folder /a/b the first round finds the slash
        // at 2 and makes /a; the second finds none, so substr takes the whole text and makes /a/b.
        // Folders that exist are passed over.
        for (size_t at = 1; at != std::string::npos;) {
            at = folder.find('/', at + 1);
            partial = folder.substr(0, at);
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
                failure = Errno(L"cannot make the key folder", partial);
                return false;
            }
        }
    }
    // O_EXCL makes a file only where none exists, so a key that others may already have sealed
    // with is not overwritten. If another process was quicker, that counts as success and its key
    // is used. Mode 0600 is what ReadKey demands.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        failure = Errno(L"cannot make the key file", path);
        return false;
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    // fsync comes before success is reported: text sealed under a key that never reached the disk
    // could not be opened again.
    const bool ok = ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ::close(fd);
    // A partly written file has to go. ReadKey would refuse its size, and Seal makes no new key
    // while a file is there.
    if (!ok) {
        failure = Errno(L"cannot write the key file", path);
        ::unlink(path.c_str());
    }
    return ok;
}

// Whether a message of that many UTF-8 bytes stays within kMaxSealedLength once sealed.
bool MessageFitsSealed(size_t bytes) {
    // For 8 bytes of message: 24 for the nonce, 16 for the tag and 8 make 48, which is 64
    // characters of base64 plus the prefix.
    const size_t box = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + bytes;
    // The encoded length counts the terminating zero.
    return std::wcslen(kSealedPrefix) + sodium_base64_encoded_len(box, sodium_base64_VARIANT_ORIGINAL) - 1 <=
           kMaxSealedLength;
}

}  // namespace

std::wstring KeyFile() {
    std::lock_guard lock(g_keyFileMutex);
    return g_keyFile.empty() ? DefaultKeyFile() : g_keyFile;
}

// Returns the earlier setting so that a caller can put it back; an empty path brings back the
// default.
std::wstring SetKeyFile(const std::wstring& path) {
    std::lock_guard lock(g_keyFileMutex);
    std::wstring previous = g_keyFile;
    g_keyFile = path;
    return previous;
}

bool IsSealed(const std::wstring& stored) { return stored.starts_with(kSealedPrefix); }

bool FitsSealed(const std::wstring& plain) { return MessageFitsSealed(ToUtf8(plain.c_str()).size()); }

bool Seal(const std::wstring& plain, std::wstring& sealed, std::wstring& failure) {
    sealed.clear();
    const std::string message = ToUtf8(plain.c_str());
    if (!MessageFitsSealed(message.size())) {
        failure = L"the secret is too long to be sealed";
        return false;
    }
    if (!Ready(failure))
        return false;
    const std::string path = ToUtf8(KeyFile().c_str());
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as present and is then refused by
    // ReadKey.
    if (::lstat(path.c_str(), &info) != 0 && !MakeKey(path, failure))
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    // Read back even when just made, since the file may hold another process's key.
    if (!ReadKey(path, key, failure))
        return false;
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size());
    // The nonce is new for each message and stored in front, because opening needs it. Sealing the
    // same text twice therefore gives different results.
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.data()), message.size(), box.data(), key);
    sodium_memzero(key, sizeof key);
    std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length includes the terminating zero, which is cut off here: 65 becomes 64 in
    // the example of 8 bytes.
    text.resize(std::strlen(text.c_str()));
    sealed = std::wstring(kSealedPrefix) + FromUtf8(text).GetString();
    return true;
}

OpenResult Open(const std::wstring& stored, std::wstring& plain, std::wstring& failure) {
    plain.clear();
    if (!IsSealed(stored)) {
        // Text without the prefix is handed back unchanged, and the result tells the caller that
        // it was stored in the clear.
        plain = stored;
        return OpenResult::NotSealed;
    }
    if (stored.size() > kMaxSealedLength) {
        failure = L"the sealed text is too long";
        return OpenResult::Refused;
    }
    std::string text;
    for (size_t at = std::wcslen(kSealedPrefix); at < stored.size(); ++at) {
        // Checked before the cast to char, which would otherwise cut a wide character down to a
        // valid one: 0x141 would become 0x41, the letter A.
        if (stored[at] < 0x21 || stored[at] > 0x7e) {
            failure = L"the sealed text holds a character outside its alphabet";
            return OpenResult::Refused;
        }
        text.push_back(static_cast<char>(stored[at]));
    }
    if (text.empty()) {
        failure = L"the sealed text is empty";
        return OpenResult::Refused;
    }
    // Base64 decodes four characters to at most three bytes, so a buffer of the text's length is
    // enough.
    std::vector<unsigned char> box(text.size());
    size_t length = 0;
    // With no end pointer given, the decoder fails unless it has used up the whole text, so
    // trailing characters are refused. The minimum of 40 bytes keeps the subtraction for the
    // message length from going below zero.
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        failure = L"the sealed text is damaged";
        return OpenResult::Refused;
    }
    if (!Ready(failure))
        return OpenResult::Refused;
    unsigned char key[crypto_secretbox_KEYBYTES];
    // Unlike Seal, this makes no key file: a new key could not open text sealed before it existed.
    if (!ReadKey(ToUtf8(KeyFile().c_str()), key, failure))
        return OpenResult::Refused;
    std::string message(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                                  box.data() + crypto_secretbox_NONCEBYTES,
                                                  length - crypto_secretbox_NONCEBYTES, box.data(), key);
    sodium_memzero(key, sizeof key);
    // The tag is checked before anything is decrypted, so changed text and a wrong key both end
    // here and cannot be told apart. `plain` stays empty.
    if (opened != 0) {
        failure = L"the sealed text does not open under this key (damaged, or sealed under another key)";
        return OpenResult::Refused;
    }
    plain = FromUtf8(message).GetString();
    sodium_memzero(message.data(), message.size());
    return OpenResult::Opened;
}

}  // namespace platform::secrets
