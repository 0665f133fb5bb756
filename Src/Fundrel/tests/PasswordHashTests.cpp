#include "Fundrel/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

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

TEST(PasswordHash, HashedTextsAndTheirComparison) {
    EXPECT_EQ(password_check::Hashed(L""),
              CString(L"SHA256-e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(password_check::Hashed(L"abc"),
              CString(L"SHA256-ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(password_check::Hashed(CString(L'a', 1000)).GetLength(), 7 + 64);
    EXPECT_TRUE(password_check::Matches(password_check::Hashed(L"Geheim"), L"Geheim"));
    EXPECT_FALSE(password_check::Matches(password_check::Hashed(L"Geheim"), L"geheim"));
    // Upper-case digits in a stored hash still match.
    CString upper = password_check::Hashed(L"Geheim");
    upper = CString(L"SHA256-") + upper.Mid(7).MakeUpper();
    EXPECT_TRUE(password_check::Matches(upper, L"Geheim"));
    EXPECT_TRUE(password_check::Matches(L"clear", L"clear"));
    EXPECT_FALSE(password_check::Matches(L"clear", L"Clear"));
    // Non-ASCII passwords hash their UTF-8 bytes.
    EXPECT_EQ(password_check::Hashed(L"\u00e4"),
              CString(L"SHA256-") + CString(HexOf(password_check::Sha256("\xc3\xa4")).c_str()));
}

}  // namespace
