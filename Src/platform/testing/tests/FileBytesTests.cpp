// Whole files read and written byte for byte.

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::testing::ReadBytes;
using platform::testing::TempFolder;
using platform::testing::WriteBytes;

TEST(FileBytes, WrittenBytesReadBackUnchanged) {
    // The name of a case is also its file name. The last text is given its length, 4, because a
    // string made from the bare literal would end at the leading zero byte.
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"line ends kept as they are", "a\r\nb\nc\r"},
        {"zero and high bytes", std::string("\0\xff\x80z", 4)},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const auto path = folder / c.name;
        ASSERT_TRUE(WriteBytes(path, c.bytes)) << c.name;
        // The size on the disc is checked apart from the reading, so that a conversion of line
        // ends made on writing and undone on reading cannot go unseen.
        EXPECT_EQ(std::filesystem::file_size(path), c.bytes.size()) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
    }
}

TEST(FileBytes, WritingReplacesTheWholeContent) {
    TempFolder folder;
    const auto path = folder / "f.bin";
    ASSERT_TRUE(WriteBytes(path, "a longer first content"));
    // Three bytes over a content of 22: anything left of the longer one would show in the reads
    // below.
    ASSERT_TRUE(WriteBytes(path, std::vector<uint8_t>{0x01, 0x00, 0xfe}));
    EXPECT_EQ(ReadBytes(path), std::string("\x01\x00\xfe", 3));
    EXPECT_EQ(platform::testing::ReadBytesAs<std::vector<uint8_t>>(path), (std::vector<uint8_t>{0x01, 0x00, 0xfe}));
    EXPECT_EQ(platform::testing::ReadBytesAs<std::vector<char>>(path), (std::vector<char>{'\x01', '\x00', '\xfe'}));
}

TEST(FileBytes, AMissingFileReadsEmptyAndAMissingFolderCannotBeWritten) {
    TempFolder folder;
    // A missing file reads the same as an empty one; a test that must tell them apart has to ask
    // whether the file exists.
    EXPECT_EQ(ReadBytes(folder / "missing"), "");
    EXPECT_FALSE(WriteBytes(folder / "no-folder" / "f.bin", "x"));
    EXPECT_FALSE(std::filesystem::exists(folder / "no-folder"));
}

}  // namespace
