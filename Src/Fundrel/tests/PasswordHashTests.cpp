/*
 * Tests the SHA-256 function against published digests, and then the stored password forms built
 * on hashing. A stored text may be a salted hash string, a prefixed SHA-256 digest or clear text,
 * and Matches accepts a typed password against each of them. IsOlderForm marks the last two, and
 * Renew replaces such a value after a match.
 */
#include "Fundrel/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

// Writes each byte as two lower-case digits, high half first, so 0x0a becomes 0a and the text
// always has 64 characters.
std::string HexOf(std::array<uint8_t, 32> const& digest) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

TEST(PasswordHash, Sha256OfReferenceTexts) {
    // The million bytes fill exactly 15625 blocks of 64, so the padding there takes a whole block
    // of its own. Together with the empty text this covers both ends of the padding.
    struct Case {
        std::string input;
        char const* digest;
    } const cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the padding needs a second block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(HexOf(password_check::Sha256(c.input)), c.digest) << c.input.size() << " bytes";
}

// New values are salted hash strings; the older forms (clear, "SHA256-") still match and are
// marked for replacement.
TEST(PasswordHash, HashedTextsAndTheirComparison) {
    CString const hashed = password_check::Hashed(L"Geheim");
    EXPECT_EQ(hashed.Left(10), CString(L"$argon2id$"));
    // The same password gives another text each time, so stored values can be compared through
    // Matches but not with each other.
    EXPECT_NE(password_check::Hashed(L"Geheim"), hashed) << "salted";
    EXPECT_TRUE(password_check::Matches(hashed, L"Geheim"));
    EXPECT_FALSE(password_check::Matches(hashed, L"geheim"));
    EXPECT_TRUE(password_check::IsHashed(hashed));
    EXPECT_FALSE(password_check::IsOlderForm(hashed));

    // The digest may be written in either case, whereas the typed password is case-sensitive. A
    // text without a known prefix is taken as the clear password, so it is not hashed but still
    // matches.
    struct Case {
        wchar_t const* stored;
        wchar_t const* typed;
        bool matches;
        bool hashed;
    } const cases[] = {
        {L"SHA256-ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", L"abc", true, true},
        {L"SHA256-BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", L"abc", true, true},
        {L"SHA256-ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", L"ABC", false, true},
        {L"SHA256-e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", L"", true, true},
        // A non-ASCII password's UTF-8 bytes (Python: hashlib.sha256("\u00e4".encode())).
        {L"SHA256-33e6d73fee82904c8d7afb78de1154d1e8dc2a0edb08120e63df5b9385c2d9cc", L"\u00e4", true, true},
        {L"clear", L"clear", true, false},
        {L"clear", L"Clear", false, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(password_check::Matches(c.stored, c.typed), c.matches) << platform::ToUtf8(CString(c.stored));
        EXPECT_EQ(password_check::IsHashed(c.stored), c.hashed) << platform::ToUtf8(CString(c.stored));
        // Needs no column in the table, since each row holds one of the two older forms.
        EXPECT_TRUE(password_check::IsOlderForm(c.stored)) << platform::ToUtf8(CString(c.stored));
    }
    // An empty value is not marked for replacement.
    EXPECT_FALSE(password_check::IsOlderForm(L""));

    // A matched value of an older form is renewed once; the new form stays.
    CString stored = L"clear";
    // The result tells whether the stored text was replaced, so a caller can see when there is
    // something to save.
    EXPECT_TRUE(password_check::Renew(stored, L"clear"));
    EXPECT_FALSE(password_check::IsOlderForm(stored));
    EXPECT_TRUE(password_check::Matches(stored, L"clear"));
    CString const renewed = stored;
    EXPECT_FALSE(password_check::Renew(stored, L"clear"));
    // Text equality is a strict check here: hashing again would have brought a new salt and so a
    // different string.
    EXPECT_EQ(stored, renewed);
}

}  // namespace
