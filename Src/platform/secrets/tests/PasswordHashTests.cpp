// Password hash strings against the reference implementation's command-line tool (Debian's
// argon2), and SHA-256 against the FIPS 180-2 examples.

#include "platform/secrets/PasswordHash.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::secrets;

// Writes the high half of each byte first, so 0xba gives "ba" and 32 bytes give 64 characters. The
// digits are lower case because the expected digests below are compared as plain text.
std::string HexOf(std::array<uint8_t, 32> const& digest) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The tool's encoded hash of the UTF-8 password with the costs libsodium's interactive limits
// stand for: 2 passes over 64 MiB, one lane.
std::wstring ReferenceHash(std::string const& password, std::string const& salt) {
    using platform::testing::ShellQuoted;
    // printf %s adds no newline, which the tool would otherwise hash as part of the password. The
    // tool takes -m as a power of two in KiB: 16 means 65536 KiB, the 64 MiB that libsodium writes
    // as m=65536.
    std::vector<std::string> const lines = platform::testing::CommandOutputLines(
        "printf %s " + ShellQuoted(password) + " | argon2 " + ShellQuoted(salt) + " -id -t 2 -m 16 -p 1 -e");
    EXPECT_EQ(lines.size(), 1u) << "is Debian's argon2 installed?";
    // EXPECT lets the function go on after a failure, and ASSERT cannot be used where a value is
    // returned, so a missing line must not be indexed here.
    return lines.empty() ? std::wstring() : platform::Utf8ToWide(lines[0]);
}

TEST(PasswordHash, ReferenceHashesVerifyOnlyWithTheirPassword) {
    // The tool gets the password as UTF-8 bytes, VerifyPassword as wide text: c3 a4 and U+00E4 are
    // the same letter, so the second case passes only if the typed text is hashed as UTF-8. Each
    // wrong text is a near miss: another case, a trailing space, 99 letters for 100.
    struct Case {
        std::string password;
        std::string salt;
        std::wstring typed;
        std::wstring wrong;
    } const cases[] = {
        {"pelvor", "saltsalt", L"pelvor", L"Pelvor"},
        {"Geh\xc3\xa4im 7", "another salt", L"Geh\u00e4im 7", L"Geh\u00e4im 7 "},
        // The tool reads no empty password; a long one instead.
        {std::string(100, 'p'), "longpass", std::wstring(100, L'p'), std::wstring(99, L'p')},
    };
    for (Case const& c : cases) {
        std::wstring const reference = ReferenceHash(c.password, c.salt);
        SCOPED_TRACE(platform::WideToUtf8(reference));
        ASSERT_TRUE(IsPasswordHash(reference));
        EXPECT_TRUE(VerifyPassword(reference, c.typed));
        EXPECT_FALSE(VerifyPassword(reference, c.wrong));
    }
}

TEST(PasswordHash, OwnHashesAreSaltedAndCarryTheInteractiveCosts) {
    std::wstring first, second, failure;
    ASSERT_TRUE(HashPassword(L"Geheim", first, failure)) << platform::WideToUtf8(failure);
    ASSERT_TRUE(HashPassword(L"Geheim", second, failure)) << platform::WideToUtf8(failure);
    EXPECT_NE(first, second);
    // rfind from position 0 can match only at the start, so this checks the prefix without
    // searching the rest of the string.
    EXPECT_EQ(first.rfind(L"$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << platform::WideToUtf8(first);
    EXPECT_TRUE(VerifyPassword(first, L"Geheim"));
    // The two strings differ, yet both verify, because each carries its own salt.
    EXPECT_TRUE(VerifyPassword(second, L"Geheim"));
    EXPECT_FALSE(VerifyPassword(first, L"geheim"));
}

TEST(PasswordHash, AnythingButAHashStringNeverVerifies) {
    std::wstring hash, failure;
    ASSERT_TRUE(HashPassword(L"x", hash, failure));
    // The first text equals the typed password, so a plain comparison of the two would wrongly
    // accept it. The cut and the lengthened hash start as a real one does, so a matching prefix
    // must not be enough.
    for (std::wstring const& stored :
         {std::wstring(L"x"), std::wstring(),
          std::wstring(L"SHA256-2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881"),
          std::wstring(L"$argon2id$"), hash.substr(0, hash.size() - 4), hash + L"AAAA", std::wstring(200, L'$')}) {
        EXPECT_FALSE(VerifyPassword(stored, L"x")) << platform::WideToUtf8(stored);
    }
}

TEST(PasswordHash, Sha256OfReferenceTexts) {
    // The lengths reach different paths of the padding: the 56-byte text leaves no room for the
    // length field in its first 64-byte block and needs a second, and a million bytes fill exactly
    // 15625 blocks before a block of padding alone.
    struct Case {
        std::string input;
        char const* digest;
    } const cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(HexOf(Sha256(c.input)), c.digest) << c.input.size() << " bytes";
}

}  // namespace
