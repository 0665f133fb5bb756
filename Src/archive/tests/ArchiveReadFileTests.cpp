#include "CairnelTestSupport.h"

#include "archive/ArchiveReadFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <utility>
#include <vector>

using namespace cairnel_test;

// Reads through the cache, writes and cuts in between: every read gives what the file holds.
TEST(ArchiveReadFile, ReadsStayTrueToWritesAndCuts) {
    std::vector<uint8_t> bytes(3 * CArchiveReadFile::kCacheSize);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    const auto path = TempPath("read-file.bin");
    WriteBytes(path, bytes);
    CArchiveReadFile file;
    ASSERT_TRUE(file.Open(CString(path.c_str()), CFile::modeReadWrite));
    auto expectAt = [&](uint64_t position, UINT count) {
        std::vector<uint8_t> got(count);
        file.Seek(LONGLONG(position), CFile::begin);
        const UINT read = file.Read(got.data(), count);
        const UINT expected = position >= bytes.size() ? 0 : UINT(std::min<uint64_t>(count, bytes.size() - position));
        ASSERT_EQ(read, expected) << position;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + read, bytes.begin() + LONGLONG(position))) << position;
        EXPECT_EQ(file.GetPosition(), position + read);
    };
    expectAt(10, 16);
    expectAt(20, 16);                                       // from the cache
    expectAt(CArchiveReadFile::kCacheSize - 8, 16);         // across the cache's end
    expectAt(100, UINT(CArchiveReadFile::kCacheSize + 5));  // larger than the cache
    const uint8_t put[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    file.Seek(22, CFile::begin);
    file.Write(put, 4);
    std::copy(put, put + 4, bytes.begin() + 22);
    EXPECT_EQ(file.GetPosition(), 26u);
    expectAt(20, 16);
    file.Seek(0, CFile::end);
    file.Write(put, 4);
    bytes.insert(bytes.end(), put, put + 4);
    EXPECT_EQ(file.GetLength(), bytes.size());
    file.SetLength(50);
    bytes.resize(50);
    EXPECT_EQ(file.GetLength(), 50u);
    expectAt(40, 16);
    expectAt(60, 16);
    EXPECT_EQ(file.SeekToEnd(), 50u);
    EXPECT_THROW(
        {
            try {
                file.Seek(-51, CFile::end);
            } catch (CFileException* error) {
                error->Delete();
                throw 0;
            }
        },
        int);
    file.Close();
    EXPECT_EQ(ReadBytes(path), bytes);
}

// Reads that reach the end of the file: short counts at the end, nothing behind it, the cache
// still true afterwards, bytes written behind the old end readable, and a file cut by another
// process (a damaged tail) read as far as it goes.
TEST(ArchiveReadFile, ReadsAtTheEndGiveWhatTheFileHolds) {
    const size_t size = 2 * CArchiveReadFile::kCacheSize + 100;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    const auto path = TempPath("read-file-end.bin");
    WriteBytes(path, bytes);
    CArchiveReadFile file;
    ASSERT_TRUE(file.Open(CString(path.c_str()), CFile::modeReadWrite));
    auto expectAt = [&](uint64_t position, UINT count) {
        std::vector<uint8_t> got(count, 0xEE);
        file.Seek(LONGLONG(position), CFile::begin);
        const UINT read = file.Read(got.data(), count);
        const UINT expected = position >= bytes.size() ? 0 : UINT(std::min<uint64_t>(count, bytes.size() - position));
        ASSERT_EQ(read, expected) << position << " " << count;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + read, bytes.begin() + LONGLONG(position))) << position;
        EXPECT_EQ(file.GetPosition(), position + read);
    };
    const uint64_t end = size;
    const UINT big = UINT(CArchiveReadFile::kCacheSize);
    struct Case {
        uint64_t position;
        UINT count;
    };
    for (Case const c : std::initializer_list<Case>{{end - 8, 16},        // across the end
                                                    {end, 16},            // at the end
                                                    {end + 1000, 16},     // behind it
                                                    {100, 16},            // the start again, after peeks at the end
                                                    {end - big - 8, 16},  // across a cache's end near the file's end
                                                    {end - 50, big},      // a read larger than the cache across the end
                                                    {end, big},           // and at the end
                                                    {CArchiveReadFile::kCacheSize, 16}})  // the middle again
        expectAt(c.position, c.count);
    // Written behind the old end through the file itself: read back.
    const uint8_t put[6] = {1, 2, 3, 4, 5, 6};
    file.Seek(0, CFile::end);
    file.Write(put, 6);
    bytes.insert(bytes.end(), put, put + 6);
    expectAt(end - 2, 16);
    expectAt(end + 6, 16);
    // Cut by another process behind the reader's back: the reader gets what is left.
    bytes.resize(CArchiveReadFile::kCacheSize + 40);
    std::filesystem::resize_file(path, bytes.size());
    expectAt(CArchiveReadFile::kCacheSize + 30, 16);
    expectAt(CArchiveReadFile::kCacheSize + 50, 16);
    expectAt(30, big);
    file.Close();
}

// Gathered writes: small ones, patches behind them, a large one, reads and cuts in between;
// the file ends as unbuffered writes leave it, and Abort drops what is still gathered.
TEST(ArchiveReadFile, GatheredWritesLeaveTheFileAsDirectWritesDo) {
    std::vector<uint8_t> bytes(1000, 0x10);
    const auto path = TempPath("gathered.bin");
    WriteBytes(path, bytes);
    auto put = [&bytes](uint64_t at, std::vector<uint8_t> const& what) {
        if (at + what.size() > bytes.size())
            bytes.resize(at + what.size());
        std::copy(what.begin(), what.end(), bytes.begin() + LONGLONG(at));
    };
    {
        CArchiveReadFile file;
        ASSERT_TRUE(file.Open(CString(path.c_str()), CFile::modeReadWrite));
        file.BufferWrites(true);
        file.Seek(990, CFile::begin);
        const std::vector<uint8_t> head(16, 0x21), field(7, 0x22), patch(4, 0x23);
        file.Write(head.data(), UINT(head.size()));
        put(990, head);
        file.Write(field.data(), UINT(field.size()));
        put(1006, field);
        EXPECT_EQ(file.GetLength(), 1013u);
        EXPECT_EQ(ReadBytes(path).size(), 1000u);  // still gathered
        file.Seek(994, CFile::begin);              // a header patch within them
        file.Write(patch.data(), UINT(patch.size()));
        put(994, patch);
        file.Seek(10, CFile::begin);  // one far behind them: they go out first
        file.Write(patch.data(), UINT(patch.size()));
        put(10, patch);
        file.Seek(0, CFile::end);
        EXPECT_EQ(file.GetPosition(), 1013u);
        const std::vector<uint8_t> large(CArchiveReadFile::kDirectWrite, 0x24);
        file.Write(large.data(), UINT(large.size()));
        put(1013, large);
        const std::vector<uint8_t> tail(3, 0x25);
        file.Write(tail.data(), UINT(tail.size()));
        put(1013 + large.size(), tail);
        // A read gives what the writes left, the gathered bytes included.
        std::vector<uint8_t> got(20);
        file.Seek(LONGLONG(bytes.size()) - 20, CFile::begin);
        ASSERT_EQ(file.Read(got.data(), 20), 20u);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.end() - 20));
        file.Seek(2, CFile::current);
        file.Write(tail.data(), UINT(tail.size()));
        put(bytes.size() + 2, tail);
        file.SetLength(bytes.size() - 1);
        bytes.pop_back();
        EXPECT_EQ(file.GetLength(), bytes.size());
        file.Write(field.data(), 2);  // gathered, then written by Close
        put(file.GetPosition() - 2, {field.begin(), field.begin() + 2});
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path), bytes);
    {
        CArchiveReadFile file;
        ASSERT_TRUE(file.Open(CString(path.c_str()), CFile::modeReadWrite));
        file.BufferWrites(true);
        file.Write("lost", 4);
        file.Abort();
    }
    EXPECT_EQ(ReadBytes(path), bytes);
}

// Reads from a file held whole give what reads through the cache give, at every kind of
// position; only files opened for reading only, holding bytes and no more than kMostHeld are held;
// reads past the cache read the file.
TEST(ArchiveReadFile, ReadsOfAFileHeldWholeAndReadsPastTheCacheGiveWhatTheFileHolds) {
    std::vector<uint8_t> bytes(2 * CArchiveReadFile::kCacheSize + 77);
    std::iota(bytes.begin(), bytes.end(), uint8_t(3));
    const auto path = TempPath("whole-file.bin");
    WriteBytes(path, bytes);
    const auto empty = TempPath("whole-empty.bin");
    WriteBytes(empty, {});
    std::vector<uint8_t> large(CArchiveReadFile::kMostHeld + 1);
    std::iota(large.begin(), large.end(), uint8_t(5));
    const auto big = TempPath("whole-large.bin");
    WriteBytes(big, large);
    struct Case {
        char const* what;
        std::filesystem::path const* file;
        UINT flags;
        bool held;
    };
    const Case cases[] = {{"read only", &path, CFile::modeRead, true},
                          {"read and write", &path, CFile::modeReadWrite, false},
                          {"empty", &empty, CFile::modeRead, false},
                          {"larger than held", &big, CFile::modeRead, false}};
    const std::pair<uint64_t, UINT> reads[] = {{0, 16},
                                               {5, 3},
                                               {CArchiveReadFile::kCacheSize - 2, 9},
                                               {100, UINT(CArchiveReadFile::kCacheSize + 9)},
                                               {bytes.size() - 4, 16},
                                               {bytes.size(), 4},
                                               {bytes.size() + 9, 4}};
    for (Case const& c : cases) {
        static const std::vector<uint8_t> none;
        const std::vector<uint8_t>& held = c.file == &path ? bytes : c.file == &big ? large : none;
        CArchiveReadFile file;
        file.ReadWhole(true);
        ASSERT_TRUE(file.Open(CString(c.file->c_str()), c.flags)) << c.what;
        EXPECT_EQ(file.WholeBytes() != nullptr, c.held) << c.what;
        EXPECT_EQ(file.GetLength(), held.size()) << c.what;
        for (auto const& [position, count] : reads) {
            const UINT expected = position >= held.size() ? 0 : UINT(std::min<uint64_t>(count, held.size() - position));
            std::vector<uint8_t> got(count), past(count);
            file.Seek(LONGLONG(position), CFile::begin);
            ASSERT_EQ(file.Read(got.data(), count), expected) << c.what << " at " << position;
            EXPECT_EQ(file.GetPosition(), position + expected) << c.what;
            // (Nothing to compare where nothing was read: an empty file's bytes have no position.)
            EXPECT_TRUE(expected == 0 ||
                        std::equal(got.begin(), got.begin() + expected, held.begin() + LONGLONG(position)))
                << c.what;
            ASSERT_EQ(file.ReadPast(position, past.data(), count), expected) << c.what << " at " << position;
            EXPECT_EQ(file.GetPosition(), position + expected) << c.what;
            EXPECT_TRUE(expected == 0 ||
                        std::equal(past.begin(), past.begin() + expected, held.begin() + LONGLONG(position)))
                << c.what;
        }
        file.Close();
        EXPECT_EQ(file.WholeBytes(), nullptr) << c.what;
    }
}
