/*
 * Checks the in-memory file and the sharing rules of files on disk. The memory tests tell a buffer
 * lent by the caller, which has a fixed size, from one the file owns and can enlarge. The sharing
 * tests hold a file open in the test process and let a forked child try a second opening, whose
 * exit code carries the outcome back.
 */
#include "platform/core/Errors.h"
#include "platform/core/MemFile.h"
#include "platform/core/ShareLock.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

TEST(MemFileTest, ReadsAndRewritesTheCallersBufferInPlace) {
    BYTE buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 8u);
    BYTE got[16] = {};
    EXPECT_EQ(file.Read(got, 3), 3u);
    EXPECT_EQ(got[2], 3);
    // Two before the end of 8 bytes is position 6, so asking for 16 bytes yields only the last
    // two, 7 and 8. The next read stands at the end and returns 0 instead of failing.
    file.Seek(-2, CFile::end);
    EXPECT_EQ(file.Read(got, 16), 2u);
    EXPECT_EQ(got[1], 8);
    EXPECT_EQ(file.Read(got, 16), 0u);
    file.Seek(1, CFile::begin);
    const BYTE put[2] = {42, 43};
    file.Write(put, 2);
    EXPECT_EQ(buffer[1], 42);
    EXPECT_EQ(buffer[2], 43);
    // The write began at 1 and moved the position by its two bytes.
    EXPECT_EQ(file.GetPosition(), 3u);
    // Detaching hands back the caller's own pointer, not a copy, and leaves the file empty.
    EXPECT_EQ(file.Detach(), buffer);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFileTest, AnAttachedBufferNeverGrows) {
    BYTE buffer[4] = {};
    CMemFile file(buffer, sizeof buffer);
    file.Seek(3, CFile::begin);
    const BYTE put[2] = {1, 2};
    // The exception arrives as a pointer and must be released with Delete, so it is caught inside
    // the statement. The int thrown instead tells EXPECT_THROW that this path was taken; a write
    // that succeeded would throw nothing and fail the test.
    EXPECT_THROW(
        {
            try {
                file.Write(put, 2);
            } catch (CFileException* error) {
                EXPECT_EQ(error->m_cause, CFileException::diskFull);
                error->Delete();
                throw 0;
            }
        },
        int);
    // Position 3 plus two bytes would need 5 of 4. The first byte would have fitted, but the write
    // is refused as a whole.
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST(MemFileTest, AnOwnedBufferGrowsAndFillsGapsWithZeros) {
    CMemFile file;
    // Seeking past the end of an empty file is allowed; the length changes only with the write, to
    // 3 skipped bytes plus 2 written.
    file.Seek(3, CFile::begin);
    const BYTE put[2] = {9, 9};
    file.Write(put, 2);
    EXPECT_EQ(file.GetLength(), 5u);
    file.SeekToBegin();
    // Filled with ones so that a zero read back must come from the file.
    BYTE got[5] = {1, 1, 1, 1, 1};
    EXPECT_EQ(file.Read(got, 5), 5u);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[4], 9);
    file.SetLength(2);
    EXPECT_EQ(file.GetLength(), 2u);
    EXPECT_THROW(
        {
            try {
                // With a length of 2 this would be position -1, which is refused by an exception.
                file.Seek(-3, CFile::end);
            } catch (CFileException* error) {
                error->Delete();
                throw 0;
            }
        },
        int);
}

class ShareLockTest : public ::testing::Test {
protected:
    // Every test starts with a fresh file of three bytes; the size checks further down rely on
    // that.
    void SetUp() override { std::ofstream(m_folder / "a.bin", std::ios::binary) << "abc"; }
    // Opens the file in a second process with the flags: 0 when it could, 1 when refused.
    int OtherProcessOpens(UINT flags) {
        const pid_t pid = fork();
        if (pid == 0) {
            CFile file;
            // Ends the child with _exit, so that it neither returns into the test run nor runs the
            // exit handlers and static destructors inherited from the parent.
            _exit(platform::OpenWithShareLock(file, m_folder.File("a.bin"), flags) ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which matches neither expected answer.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    platform::testing::TempFolder m_folder;
};

TEST_F(ShareLockTest, ReadersDenyWritersAndEditorsDenyEveryone) {
    constexpr UINT kReader = CFile::modeRead | CFile::shareDenyWrite;
    constexpr UINT kEditor = CFile::modeReadWrite | CFile::shareExclusive;
    {
        CFile reader;
        ASSERT_TRUE(platform::OpenWithShareLock(reader, m_folder.File("a.bin"), kReader));
        EXPECT_EQ(OtherProcessOpens(kReader), 0);
        EXPECT_EQ(OtherProcessOpens(kEditor), 1);
        // An opening that asks to deny nothing also succeeds, since it only reads.
        EXPECT_EQ(OtherProcessOpens(CFile::modeRead | CFile::shareDenyNone), 0);
    }
    CFile editor;
    ASSERT_TRUE(platform::OpenWithShareLock(editor, m_folder.File("a.bin"), kEditor));
    EXPECT_EQ(OtherProcessOpens(kReader), 1);
    EXPECT_EQ(OtherProcessOpens(kEditor), 1);
    // A second opening in the same process is kept out as well.
    CFile again;
    CFileException error;
    EXPECT_FALSE(platform::OpenWithShareLock(again, m_folder.File("a.bin"), kReader, &error));
    EXPECT_EQ(error.m_lOsError, ERROR_SHARING_VIOLATION);
    // A refused opening leaves the file object closed, not open without its lock.
    EXPECT_EQ(again.m_hFile, CFile::hFileNull);
    editor.Close();
    EXPECT_EQ(OtherProcessOpens(kEditor), 0);
}

TEST_F(ShareLockTest, ShareModesOfPlainOpeningsKeepWritersApartBetweenProcesses) {
    constexpr UINT R = CFile::modeRead, W = CFile::modeWrite, RW = CFile::modeReadWrite;
    constexpr UINT none = CFile::shareDenyNone, denyWrite = CFile::shareDenyWrite, denyRead = CFile::shareDenyRead,
                   exclusive = CFile::shareExclusive;
    // The last field is the exit code expected from the child. A clash arises whichever side
    // denies writing: a reader with denyWrite keeps out a later RW with none, and a writer already
    // open makes a later reader with denyWrite fail.
    const struct {
        UINT held;
        UINT asked;
        int refused;
    } cases[] = {
        {R | denyWrite, RW | none, 1},
        {R | denyWrite, R | none, 0},
        {R | denyWrite, R | denyWrite, 0},
        {RW | none, R | denyWrite, 1},
        {RW | none, R | exclusive, 1},
        {RW | none, RW | none, 0},
        {W | denyWrite, W | none, 1},
        {W | denyWrite, R | none, 0},
        {W | none, R | denyWrite, 1},
        {R | exclusive, W | none, 1},
        {W | none, R | exclusive, 1},
        {R | none, R | none, 0},
        // Reading is never denied, and an opening without a share mode takes no part.
        {R | denyRead, R | none, 0},
        {R | exclusive, R | exclusive, 0},
        {R, R | exclusive, 0},
        {R | exclusive, RW, 0},
    };
    for (auto const& c : cases) {
        // Declared inside the loop, so the held file closes before the next case opens it with
        // other flags.
        CFile held;
        ASSERT_TRUE(held.Open(m_folder.File("a.bin"), c.held)) << c.held;
        EXPECT_EQ(OtherProcessOpens(c.asked), c.refused) << std::hex << c.held << " " << c.asked;
    }
    // A refused opening that would create the file anew leaves it as it was.
    CFile reader;
    ASSERT_TRUE(reader.Open(m_folder.File("a.bin"), R | denyWrite));
    // Creating anew would cut the file to nothing, so the refusal has to come before the
    // truncation; the three bytes show that it does.
    EXPECT_EQ(OtherProcessOpens(CFile::modeCreate | W | none), 1);
    EXPECT_EQ(std::filesystem::file_size(m_folder / "a.bin"), 3u);
    reader.Close();
    EXPECT_EQ(OtherProcessOpens(CFile::modeCreate | W | none), 0);
    // Once the reader is closed the same flags succeed and empty the file.
    EXPECT_EQ(std::filesystem::file_size(m_folder / "a.bin"), 0u);
}

}  // namespace
