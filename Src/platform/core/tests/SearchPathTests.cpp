// SearchPathW: folders in order, both separators, names that stand alone, buffer sizes.

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SearchPath.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Every test starts with a.txt in both folders and b.txt only in two, so the folder that a search
// picked can be told from the path it returns.
class SearchPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"one/a.txt", "two/a.txt", "two/b.txt"}) {
            std::filesystem::create_directories((m_root / name).parent_path());
            // The temporary stream closes at the end of the statement, so the file is complete
            // before a test looks for it.
            std::ofstream(m_root / name) << name;
        }
    }
    std::wstring W(const std::filesystem::path& p) const { return p.wstring(); }

    platform::testing::TempFolder m_folder{"searchpath"};
    // Set from m_folder, so it must stay declared below it: members are initialised in the order
    // of their declaration.
    const std::filesystem::path m_root = m_folder.Path();
};

TEST_F(SearchPathTest, FoldersAreSearchedInTheirOrder) {
    wchar_t buffer[1040];
    LPWSTR filePart = nullptr;
    // The first folder does not exist and must be passed over. The second ends in a backslash, and
    // the expected path still has just one separator before a.txt.
    const std::wstring folders = W(m_root / "missing") + L";" + W(m_root / "two") + L"\\;" + W(m_root / "one");
    DWORD length = SearchPathW(folders.c_str(), L"a.txt", nullptr, 1040, buffer, &filePart);
    EXPECT_EQ(W(m_root / "two/a.txt"), std::wstring(buffer));
    EXPECT_EQ(length, std::wstring(buffer).size());
    EXPECT_STREQ(L"a.txt", filePart);
    // The empty entry between the two semicolons must not end or spoil the search.
    const std::wstring reversed = W(m_root / "one") + L";;" + W(m_root / "two");
    SearchPathW(reversed.c_str(), L"a.txt", nullptr, 1040, buffer, nullptr);
    EXPECT_EQ(W(m_root / "one/a.txt"), std::wstring(buffer));
    // A name with a folder part and backslashes.
    EXPECT_GT(SearchPathW(W(m_root).c_str(), L"two\\b.txt", nullptr, 1040, buffer, nullptr), 0u);
    EXPECT_EQ(W(m_root / "two/b.txt"), std::wstring(buffer));
}

TEST_F(SearchPathTest, MissingNamesFailAndSmallBuffersAskForTheSize) {
    wchar_t buffer[1040];
    SetLastError(0);
    EXPECT_EQ(0u, SearchPathW(W(m_root / "one").c_str(), L"b.txt", nullptr, 1040, buffer, nullptr));
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
    const std::wstring expected = W(m_root / "one/a.txt");
    // Success returns the length without the terminator. When the buffer is too small, here 4
    // characters, the result is the length plus 1, the size a caller has to provide.
    EXPECT_EQ(expected.size() + 1, SearchPathW(W(m_root / "one").c_str(), L"a.txt", nullptr, 4, buffer, nullptr));
    // An extension is appended to a name without one.
    EXPECT_EQ(expected.size(), SearchPathW(W(m_root / "one").c_str(), L"a", L".txt", 1040, buffer, nullptr));
}

TEST_F(SearchPathTest, AnAbsoluteNameStandsAsWritten) {
    wchar_t buffer[1040];
    const std::wstring absolute = W(m_root / "two/b.txt");
    EXPECT_EQ(absolute.size(),
              SearchPathW(W(m_root / "one").c_str(), absolute.c_str(), nullptr, 1040, buffer, nullptr));
    EXPECT_EQ(absolute, std::wstring(buffer));
    // The folder list names two, which does hold b.txt. A name that begins with a slash or a drive
    // must still fail, because it is not joined to the folders.
    EXPECT_EQ(0u, SearchPathW(W(m_root / "two").c_str(), L"/b.txt", nullptr, 1040, buffer, nullptr));
    EXPECT_EQ(0u, SearchPathW(W(m_root / "two").c_str(), L"C:\\b.txt", nullptr, 1040, buffer, nullptr));
}

}  // namespace
