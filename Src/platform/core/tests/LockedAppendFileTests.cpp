/*
 * Checks a file writer that appends text as UTF-8 and keeps other writers out while it is open.
 * Each test works on a path in its own temporary folder and compares return values, the last error
 * or the raw bytes on disk. Writing and flushing need a successful opening first and are refused
 * otherwise.
 */
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LockedAppendFile.h"
#include "platform/testing/FileBytes.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct TempFile {
    // The folder must stay declared before the path, which is built from it during initialisation.
    platform::testing::TempFolder folder{"locked-append"};
    std::filesystem::path path = folder / "file.txt";
    CString Wide() const { return platform::FromNativePath(path.string()); }
    std::string Bytes() const { return platform::testing::ReadBytes(path); }
};

}  // namespace

TEST(LockedAppendFile, AppendsUtf8AfterExistingContent) {
    TempFile file;
    { std::ofstream(file.path, std::ios::binary) << "old\n"; }
    platform::CLockedAppendFile writer;
    ASSERT_TRUE(writer.Open(file.Wide()));
    EXPECT_TRUE(writer.Write(L"Pr\u00fcfl\u00e4ufe\n"));
    EXPECT_TRUE(writer.Write(L""));
    EXPECT_TRUE(writer.Flush());
    // U+00FC becomes c3 bc and U+00E4 becomes c3 a4. The literal is split because the f after \xbc
    // is a hex digit and would be taken into the escape.
    EXPECT_EQ(file.Bytes(), "old\nPr\xc3\xbc"
                            "fl\xc3\xa4ufe\n");
    EXPECT_TRUE(writer.Close());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Write(L"closed"));
}

TEST(LockedAppendFile, SecondWriterIsRefusedUntilTheFirstCloses) {
    TempFile file;
    platform::CLockedAppendFile first;
    platform::CLockedAppendFile second;
    ASSERT_TRUE(first.Open(file.Wide()));
    EXPECT_FALSE(second.Open(file.Wide()));
    EXPECT_NE(GetLastError(), 0u);
    // Readers are not refused.
    std::ifstream reader(file.path);
    EXPECT_TRUE(reader.good());
    first.Close();
    EXPECT_TRUE(second.Open(file.Wide()));
}

TEST(LockedAppendFile, MissingFolderFailsToOpen) {
    platform::CLockedAppendFile writer;
    platform::testing::TempFolder folder;
    // The missing parent folder makes the opening fail: the writer does not create folders.
    const auto path = folder / "no-such-folder" / "x.txt";
    EXPECT_FALSE(writer.Open(platform::FromNativePath(path.string())));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Flush());
}
