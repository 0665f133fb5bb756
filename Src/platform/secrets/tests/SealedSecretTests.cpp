/*
 * Checks sealing and opening against real key files, each test with a key path in a temporary
 * folder of its own. The fixture points the process-wide key file choice at that path and puts the
 * previous choice back afterwards. The tests then seal a text and change the stored text, the key
 * file or its mode, to see that Open returns the text unchanged or refuses it with a reason. Key
 * files are made by Seal itself, so a test must seal something before it can touch the file.
 */
#include "platform/secrets/SealedSecret.h"

#include "platform/core/CodePage.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::secrets;

class SealedSecret : public ::testing::Test {
protected:
    SealedSecret() : m_previous(SetKeyFile(Key().c_str())) {}
    ~SealedSecret() override { SetKeyFile(m_previous); }
    std::wstring Key() const { return platform::Utf8ToWide((m_folder.Path() / "keys" / "secret.key").string()); }
    std::string KeyPath() const { return (m_folder.Path() / "keys" / "secret.key").string(); }

    // Must stay declared before m_previous: members are initialised in this order, and the
    // initialiser of m_previous calls Key(), which reads the folder's path. The "keys" folder
    // below it is not made here, so the first Seal has to make it.
    platform::testing::TempFolder m_folder{"sonvara-secret"};
    std::wstring m_previous;
};

TEST_F(SealedSecret, SealsUnderANewKeyFileOfMode0600AndOpensAgain) {
    std::wstring sealed, failure, plain;
    ASSERT_TRUE(Seal(L"80716 ünï", sealed, failure)) << platform::WideToUtf8(failure);
    struct stat info {};
    ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    EXPECT_TRUE(IsSealed(sealed));
    EXPECT_EQ(sealed.find(L"80716"), std::wstring::npos);
    EXPECT_EQ(Open(sealed, plain, failure), OpenResult::Opened);
    EXPECT_EQ(plain, L"80716 ünï");
}

TEST_F(SealedSecret, TwoSealsOfOneTextDiffer) {
    std::wstring first, second, failure;
    ASSERT_TRUE(Seal(L"x", first, failure));
    ASSERT_TRUE(Seal(L"x", second, failure));
    // Equal texts give different seals because of the nonce: with the same key and nonce,
    // secretbox would give the same box twice.
    EXPECT_NE(first, second);
}

TEST_F(SealedSecret, ClearValuesOfOlderInstallationsPassUnchanged) {
    std::wstring plain, failure;
    EXPECT_EQ(Open(L"80716", plain, failure), OpenResult::NotSealed);
    EXPECT_EQ(plain, L"80716");
    EXPECT_EQ(Open(L"", plain, failure), OpenResult::NotSealed);
}

TEST_F(SealedSecret, DamagedOrForeignSealsAreRefused) {
    std::wstring sealed, failure, plain;
    ASSERT_TRUE(Seal(L"secret", sealed, failure));
    std::wstring flipped = sealed;
    // The choice makes sure that the character really changes: an A becomes B, anything else
    // becomes A.
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == L'A' ? L'B' : L'A';
    // After the flipped text: three decoded bytes, fewer than the 40 of nonce and tag; a character
    // outside base64; 8 + 4096 characters, beyond the limit; and the prefix with nothing after it.
    const std::wstring cases[] = {flipped, std::wstring(kSealedPrefix) + L"AAAA", std::wstring(kSealedPrefix) + L"é",
                                  std::wstring(kSealedPrefix) + std::wstring(kMaxSealedLength, L'A'),
                                  std::wstring(kSealedPrefix)};
    for (const auto& text : cases) {
        // Cleared so that a reason left by the case before cannot satisfy the check below.
        failure.clear();
        EXPECT_EQ(Open(text, plain, failure), OpenResult::Refused) << platform::WideToUtf8(text);
        EXPECT_TRUE(plain.empty());
        EXPECT_FALSE(failure.empty());
    }
    // Another key: the seal does not open.
    std::filesystem::remove(KeyPath());
    std::wstring other;
    // With the file gone, Seal makes a new key at the same path. The refusal below therefore also
    // needs Open to use the file as it now is, not a key remembered from the first Seal.
    ASSERT_TRUE(Seal(L"y", other, failure));
    EXPECT_EQ(Open(sealed, plain, failure), OpenResult::Refused);
}

TEST_F(SealedSecret, KeyFileOpenToOthersIsRefused) {
    std::wstring sealed, failure, plain;
    ASSERT_TRUE(Seal(L"secret", sealed, failure));
    ASSERT_EQ(::chmod(KeyPath().c_str(), 0640), 0);
    EXPECT_EQ(Open(sealed, plain, failure), OpenResult::Refused);
    EXPECT_NE(failure.find(L"0600"), std::wstring::npos);
    std::wstring again;
    // Seal must refuse the existing file too, rather than replace it: a new key would leave
    // earlier seals unreadable.
    EXPECT_FALSE(Seal(L"again", again, failure));
    ASSERT_EQ(::chmod(KeyPath().c_str(), 0600), 0);
    // The mode is right again and appending keeps it, so the length, now 33 bytes, is the one
    // thing left to refuse.
    std::ofstream(KeyPath(), std::ios::app) << "x";
    EXPECT_EQ(Open(sealed, plain, failure), OpenResult::Refused);
}

// The sealed form is "sealed1:" and the base64 of nonce (24), tag (16) and the UTF-8 bytes: at
// most 4096 characters, so 3026 bytes of text fit. A longer text is refused before any key is made.
TEST_F(SealedSecret, TheLongestTextThatFitsIsSealedOneMoreIsRefused) {
    // 3026 + 40 bytes are 1022 groups of three, so 4088 base64 characters and 8 of prefix make
    // exactly 4096. The ü takes two bytes in UTF-8, so 1513 of them also make 3026 bytes and 1514
    // make 3028: the limit counts bytes, not characters.
    struct Case {
        std::wstring text;
        bool fits;
    } const cases[] = {{std::wstring(3026, L'a'), true},
                       {std::wstring(3027, L'a'), false},
                       {std::wstring(1513, L'\u00fc'), true},
                       {std::wstring(1514, L'\u00fc'), false}};
    for (Case const& c : cases) {
        std::wstring sealed, failure, plain;
        EXPECT_EQ(FitsSealed(c.text), c.fits) << c.text.size();
        EXPECT_EQ(Seal(c.text, sealed, failure), c.fits) << c.text.size();
        if (c.fits) {
            EXPECT_LE(sealed.size(), kMaxSealedLength);
            EXPECT_EQ(Open(sealed, plain, failure), OpenResult::Opened);
            EXPECT_EQ(plain, c.text);
        } else {
            EXPECT_EQ(failure, L"the secret is too long to be sealed");
            EXPECT_TRUE(sealed.empty());
        }
    }
    // The fitting cases above left a key file, which would make the last check fail whatever the
    // refused Seal does.
    std::filesystem::remove(KeyPath());
    std::wstring sealed, failure;
    EXPECT_FALSE(Seal(std::wstring(3027, L'a'), sealed, failure));
    EXPECT_FALSE(std::filesystem::exists(KeyPath()));
}

}  // namespace
