/*
 * Checks the file classes, the file-system functions and the mapping of drive-letter paths against
 * real files in a temporary folder. Tests prepare and inspect files through native paths and raw
 * bytes, while the calls under test get wide paths, some with backslashes, so most results are
 * confirmed from outside the layer. Failures show up either as a FALSE or zero result with
 * GetLastError, which has to be read before another call changes it, or as a thrown
 * CFileException, which the catching test must Delete. The search tests add a fixed set of files
 * to the common fixture. The last test touches no files and depends only on environment variables.
 */
#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UserFolders.h"
#include "platform/testing/Environment.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The test framework builds a new fixture object for each test, so every test starts in its own
// empty folder and may reuse file names freely.
class FileTest : public ::testing::Test {
protected:
    // An empty name gives the folder itself with a trailing slash, which the tests use as Path("")
    // where a call wants a folder.
    std::string Native(const std::string& name) const { return m_dir + "/" + name; }
    CString Path(const std::string& name) const { return CString(platform::Utf8ToWide(Native(name))); }
    // The same path written with Windows separators.
    CString BackslashPath(const std::string& name) const {
        CString path = Path(name);
        path.Replace(L'/', L'\\');
        return path;
    }
    void WriteBytes(const std::string& name, const std::string& bytes) const {
        platform::testing::WriteBytes(Native(name), bytes);
    }
    std::string ReadBytes(const std::string& name) const { return platform::testing::ReadBytes(Native(name)); }
    // Mode 0444 takes the write permission from everyone, the owner included. The kernel does not
    // hold root to it.
    void MakeReadOnly(const std::string& name) const { chmod(Native(name).c_str(), 0444); }

    // Must stay declared before m_dir: members are initialised in declaration order, and m_dir
    // takes its text from this folder.
    platform::testing::TempFolder m_folder{"sonvara-files"};
    std::string m_dir = m_folder.Path().string();
};

// ---- CFile ----

TEST_F(FileTest, OpenFailuresReportTheWindowsCause) {
    WriteBytes("locked.txt", "x");
    MakeReadOnly("locked.txt");
    fs::create_directory(Native("folder"));
    // POSIX reports ENOENT both for a missing file and for a missing folder on the way, while
    // Windows has a code for each, so the table needs both cases. The folder case matters because
    // a plain POSIX open of a directory for reading succeeds, so the refusal has to come from the
    // layer.
    struct Case {
        std::string name;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {"missing.txt", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"nofolder/file.txt", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"nofolder/file.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"locked.txt", CFile::modeWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"folder", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(Path(c.name), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        EXPECT_EQ(error.m_strFileName, Path(c.name));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.osError));
        // A failed Open leaves the object without a handle, and its destructor then runs in that
        // state at the end of each round.
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        wchar_t message[256];
        EXPECT_TRUE(error.GetErrorMessage(message, 256));
        EXPECT_NE(CString(message).Find(Path(c.name)), -1);
    }
}

TEST_F(FileTest, ConstructorThrowsAHeapFileException) {
    try {
        CFile file(Path("missing.bin"), CFile::modeRead);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_strFileName, Path("missing.bin"));
        // The exception is thrown as a pointer to a heap object, so the handler owns it and has to
        // release it through Delete.
        e->Delete();
    }
}

TEST_F(FileTest, WritesReadsSeeksAndResizes) {
    CFile file(BackslashPath("data.bin"), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);
    // Four back from the end of ten bytes is position 6. The read then asks for 16 bytes but gets
    // the four that are left, "6789", and reports 4 instead of failing.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    // Zero-filled, because Read adds no terminator and the string comparison below needs one after
    // the four bytes.
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 16), 4u);
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    // Counted from the current position: 2 + 3 = 5.
    EXPECT_EQ(file.Seek(3, CFile::current), 5u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 10u);
    // The position stands at 10 when the file is cut to three bytes, so only "012" remains on
    // disk.
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetFileName(), L"data.bin");
    EXPECT_EQ(file.GetFileTitle(), L"data");
    // The file was opened with backslashes, but its path is reported with forward slashes.
    EXPECT_EQ(file.GetFilePath(), Path("data.bin"));
    file.Close();
    EXPECT_EQ(ReadBytes("data.bin"), "012");
}

TEST_F(FileTest, APlainFileOffersNoBufferAndMovesNothing) {
    CFile file(Path("plain.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abc", 3);
    // Both pointers start at a real variable, so finding them null after the first command proves
    // that the call cleared them and did not just leave them alone.
    int mark = 0;
    void* start = &mark;
    void* end = &mark;
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferCheck), 0u);
    for (UINT command : {CFile::bufferWrite, CFile::bufferRead, CFile::bufferCommit}) {
        EXPECT_EQ(file.GetBufferPtr(command, 16, &start, &end), 0u) << command;
        EXPECT_EQ(start, nullptr);
        EXPECT_EQ(end, nullptr);
        // Three bytes were written, so the position is 3. A buffer request of 16 bytes must
        // neither advance it nor change the contents.
        EXPECT_EQ(file.GetPosition(), 3u);
    }
    file.Close();
    EXPECT_EQ(ReadBytes("plain.bin"), "abc");
}

TEST_F(FileTest, ModeCreateTruncatesUnlessNoTruncate) {
    WriteBytes("keep.txt", "old contents");
    {
        // The inner blocks close each file before the next open. "old contents" has 12 bytes: they
        // survive with modeNoTruncate, and the same open without that flag leaves 0.
        CFile file(Path("keep.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 12u);
    }
    {
        CFile file(Path("keep.txt"), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 0u);
    }
}

TEST_F(FileTest, SeekBeforeTheStartAndUseAfterCloseThrow) {
    CFile file(Path("x.bin"), CFile::modeCreate | CFile::modeReadWrite);
    try {
        file.Seek(-1, CFile::begin);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    file.Close();
    char c;
    try {
        file.Read(&c, 1);
        // Unlike FAIL, this records the failure without leaving the test, so the second Close
        // below still runs.
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        e->Delete();
    }
    file.Close();  // closing twice is harmless
}

TEST(FileException, CauseOfAnErrnoAgreesWithTheCauseOfItsWindowsCode) {
    // An exception thrown from errno carries both; they must tell the same story.
    for (int err : {ENOENT,  ENOTDIR, ENAMETOOLONG, ELOOP,  EXDEV,  EMFILE, ENFILE, EACCES, EPERM, EROFS,
                    EISDIR,  EEXIST,  ENOTEMPTY,    EBADF,  ESPIPE, EIO,    ENXIO,  ENODEV, EBUSY, EAGAIN,
                    ETXTBSY, EDEADLK, ENOLCK,       ENOSPC, EDQUOT, EFBIG,  EINVAL, ENOMEM}) {
        // The left side below goes from errno straight to a cause, the right side takes two steps
        // through the Windows code. An errno changed in only one of these mappings makes the sides
        // differ, provided it is listed above.
        const DWORD code = platform::ErrorFromErrno(err);
        EXPECT_EQ(CFileException::ErrnoToException(err), CFileException::OsErrorToException(static_cast<LONG>(code)))
            << "errno " << err << ", Windows code " << code;
    }
}

TEST_F(FileTest, SeekFromAnUnknownOriginThrowsAndKeepsThePosition) {
    WriteBytes("origin.txt", "0123456789");
    CFile plain(Path("origin.txt"), CFile::modeRead);
    CStdioFile buffered(Path("origin.txt"), CFile::modeRead | CFile::typeBinary);
    // The cast gives both list elements the type CFile*. Without it the list would mix two pointer
    // types and the loop would not compile.
    for (CFile* file : {&plain, static_cast<CFile*>(&buffered)}) {
        file->Seek(4, CFile::begin);
        try {
            // The origin 3 is none of begin, current and end.
            file->Seek(1, 3);
            FAIL() << "no exception";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, CFileException::badSeek);
            EXPECT_EQ(e->m_lOsError, ERROR_INVALID_PARAMETER);
            e->Delete();
        }
        // The position is still 4. Had the bad origin been taken as begin it would be 1, and as
        // current it would be 5.
        EXPECT_EQ(file->GetPosition(), 4u);
    }
}

TEST_F(FileTest, RenameAndRemoveThrowOnFailure) {
    WriteBytes("a.txt", "a");
    WriteBytes("b.txt", "b");
    try {
        // A POSIX rename silently replaces an existing target, so the Windows refusal has to be
        // made by the layer itself.
        CFile::Rename(Path("a.txt"), Path("b.txt"));
        FAIL() << "rename onto an existing file succeeded";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_lOsError, ERROR_ALREADY_EXISTS);
        e->Delete();
    }
    CFile::Rename(Path("a.txt"), Path("c.txt"));
    EXPECT_EQ(ReadBytes("c.txt"), "a");
    CFile::Remove(Path("c.txt"));
    EXPECT_FALSE(fs::exists(Native("c.txt")));
    try {
        CFile::Remove(Path("c.txt"));
        FAIL() << "removing a missing file succeeded";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST_F(FileTest, GetStatusReportsSizeTimeAndAttributes) {
    WriteBytes("s.txt", "12345");
    MakeReadOnly("s.txt");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(Path("s.txt"), status));
    EXPECT_EQ(status.m_size, 5u);
    // Masked, because the status may carry other attribute bits as well.
    EXPECT_EQ(status.m_attribute & CFile::readOnly, CFile::readOnly);
    // The file was written a moment ago, so its time must lie within five seconds of now. The
    // absolute value allows a difference in either direction.
    EXPECT_LE(std::llabs(static_cast<long long>(status.m_mtime.GetTime() - CTime::GetCurrentTime().GetTime())), 5);
    EXPECT_EQ(CString(status.m_szFullName), Path("s.txt"));
    EXPECT_FALSE(CFile::GetStatus(Path("none.txt"), status));
}

// ---- CStdioFile ----

TEST_F(FileTest, StdioReadStringDropsLineEndsOfBothKinds) {
    // Covers a CR LF end, a bare LF, an empty line and a last line without any end. The empty line
    // still counts as a line read, and the unfinished "last" is returned before the end is
    // reported.
    WriteBytes("lines.txt", "one\r\ntwo\n\r\nlast");
    CStdioFile file(Path("lines.txt"), CFile::modeRead | CFile::typeText);
    CString line;
    const wchar_t* expected[] = {L"one", L"two", L"", L"last"};
    for (const wchar_t* text : expected) {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, text);
    }
    EXPECT_FALSE(file.ReadString(line));
    // At the end of the file the string is emptied, so the caller does not see "last" a second
    // time.
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(FileTest, StdioBufferReadKeepsNewlineAndSplitsLongLines) {
    WriteBytes("lines.txt", "abcdef\r\nxy\n");
    CStdioFile file(Path("lines.txt"), CFile::modeRead);
    // Room for four characters and the terminator. "abcdef" with its line end therefore arrives in
    // two pieces, "abcd" and "ef\n": the carriage return is dropped, but this overload keeps the
    // newline, which tells the caller that the line is complete.
    wchar_t buffer[5];
    const wchar_t* expected[] = {L"abcd", L"ef\n", L"xy\n"};
    for (const wchar_t* text : expected) {
        ASSERT_NE(file.ReadString(buffer, 5), nullptr);
        EXPECT_STREQ(buffer, text);
    }
    EXPECT_EQ(file.ReadString(buffer, 5), nullptr);
}

TEST_F(FileTest, StdioTextIsUtf8BothWays) {
    {
        CStdioFile file(Path("u.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString(L"Grüße €\n");
        file.WriteString(L"\U0001F600\n");
    }
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the next letter, "e", is one.
    EXPECT_EQ(ReadBytes("u.txt"), "Gr\xC3\xBC\xC3\x9F"
                                  "e \xE2\x82\xAC\n\xF0\x9F\x98\x80\n");
    CStdioFile file(Path("u.txt"), CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, L"Grüße €");
    // On Linux a wchar_t has 32 bits, so the character that takes four bytes in the file fills one
    // element here.
    wchar_t buffer[8];
    ASSERT_NE(file.ReadString(buffer, 8), nullptr);
    EXPECT_STREQ(buffer, L"\U0001F600\n");
}

TEST_F(FileTest, StdioBinaryModeKeepsCarriageReturns) {
    WriteBytes("b.txt", "a\r\nb");
    CStdioFile file(Path("b.txt"), CFile::modeRead | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // In binary mode the line still ends at the newline, which is dropped, but the carriage return
    // before it stays in the text.
    EXPECT_EQ(line, L"a\r");
}

TEST_F(FileTest, StdioCloseAndAbortGiveUpTheShareMode) {
    // The file is kept between rounds by modeNoTruncate. Each round denies writing to others, so
    // if Close or Abort left that denial in place, the Open of the next round would fail.
    const UINT flags = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite;
    for (int round = 0; round < 3; ++round) {
        CStdioFile file;
        ASSERT_TRUE(file.Open(Path("shared.txt"), flags)) << round;
        // Without this step each round would overwrite the first byte, and the file would end as
        // "x" and not "xxx".
        file.SeekToEnd();
        file.WriteString(L"x");
        // The middle round leaves through Abort, and its "x" must reach the file as well.
        if (round == 1)
            file.Abort();
        else
            file.Close();
    }
    EXPECT_EQ(ReadBytes("shared.txt"), "xxx");
}

TEST_F(FileTest, StdioOpenFailureFillsTheException) {
    CStdioFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path("no/such.txt"), CFile::modeRead, &error));
    // The folder "no" is missing, not just the file, so the cause is badPath, as it is for a plain
    // CFile.
    EXPECT_EQ(error.m_cause, CFileException::badPath);
}

// ---- CFileFind ----

class FileFindTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        // Each file holds its own name as contents, so its size is known: "cc.log" has 6 bytes,
        // which a later test relies on.
        for (const char* name : {"a.txt", "B.TXT", "c.log", "cc.log", ".hidden", "noext"})
            WriteBytes(name, name);
        fs::create_directory(Native("sub"));
    }

    std::vector<CString> Names(const CString& pattern) {
        std::vector<CString> names;
        CFileFind finder;
        BOOL more = finder.FindFile(pattern);
        while (more) {
            // FindNextFile loads an entry and returns whether another one follows. The name must
            // therefore be taken after the call even when it returned FALSE, or the last match
            // would be lost.
            more = finder.FindNextFile();
            names.push_back(finder.GetFileName());
        }
        return names;
    }
};

TEST_F(FileFindTest, WildcardsMatchWithoutCaseInNameOrder) {
    // The expected lists also fix the order, which goes by character code: a dot comes before "B",
    // and capitals come before small letters, so "B.TXT" precedes "a.txt" although matching
    // ignores case. As on Windows, "noext.*" finds a name without a dot, and "*" includes the two
    // dot entries.
    struct Case {
        const char* pattern;
        std::vector<CString> names;
    } cases[] = {
        {"*.txt", {L"B.TXT", L"a.txt"}},
        {"?.log", {L"c.log"}},
        {"c*.LOG", {L"c.log", L"cc.log"}},
        {"noext.*", {L"noext"}},
        {"a.txt", {L"a.txt"}},
        {"*", {L".", L"..", L".hidden", L"B.TXT", L"a.txt", L"c.log", L"cc.log", L"noext", L"sub"}},
        {"*.none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Names(BackslashPath(c.pattern)), c.names);
    }
}

TEST_F(FileFindTest, ReportsKindPathAndSize) {
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Path("*")));
    int seen = 0;
    BOOL more = TRUE;
    while (more) {
        more = finder.FindNextFile();
        CString name = finder.GetFileName();
        EXPECT_EQ(finder.IsDots(), name == L"." || name == L"..");
        // The two dot entries count as directories too, so "sub" is not the only one.
        EXPECT_EQ(finder.IsDirectory() != FALSE, name == L"sub" || finder.IsDots());
        EXPECT_EQ(finder.IsHidden() != FALSE, name == L".hidden");
        if (name == L"cc.log") {
            // Counted so that the test fails if the entry never turns up and the checks in this
            // block are skipped.
            ++seen;
            EXPECT_EQ(finder.GetLength(), 6u);
            EXPECT_EQ(finder.GetFilePath(), Path("cc.log"));
            EXPECT_EQ(finder.GetFileTitle(), L"cc");
            CTime written;
            EXPECT_TRUE(finder.GetLastWriteTime(written));
            EXPECT_GT(written.GetTime(), 0);
        }
    }
    EXPECT_EQ(seen, 1);
    // Asking again after the last entry gives FALSE.
    EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileFindTest, MissingFolderOrNoMatchFails) {
    CFileFind finder;
    // A missing folder and a folder without a match both fail, but with different codes. The same
    // finder is used again after the first failure.
    EXPECT_FALSE(finder.FindFile(Path("nothere/*.txt")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(finder.FindFile(Path("*.xyz")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// ---- file-system functions ----

TEST_F(FileTest, CopyFileHonoursFailIfExists) {
    WriteBytes("src.txt", "new");
    WriteBytes("dst.txt", "old");
    EXPECT_FALSE(CopyFile(Path("src.txt"), Path("dst.txt"), TRUE));
    // An existing target gives ERROR_FILE_EXISTS when copying, whereas moving onto one gives
    // ERROR_ALREADY_EXISTS. Callers that compare codes depend on the difference.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadBytes("dst.txt"), "old");
    EXPECT_TRUE(CopyFile(BackslashPath("src.txt"), BackslashPath("dst.txt"), FALSE));
    EXPECT_EQ(ReadBytes("dst.txt"), "new");
    EXPECT_TRUE(CopyFile(Path("src.txt"), Path("fresh.txt"), TRUE));
    EXPECT_EQ(ReadBytes("fresh.txt"), "new");
}

TEST_F(FileTest, CopyFileOntoItselfKeepsTheContents) {
    WriteBytes("self.txt", "precious");
    // Opening the target with truncation before reading would empty the source, as both are one
    // file. The call has to refuse even though overwriting is allowed.
    EXPECT_FALSE(CopyFile(Path("self.txt"), Path("self.txt"), FALSE));
    EXPECT_EQ(ReadBytes("self.txt"), "precious");
}

TEST_F(FileTest, CopyFileOfAMissingSourceFails) {
    EXPECT_FALSE(CopyFile(Path("none.txt"), Path("dst.txt"), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The failed copy must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(Native("dst.txt")));
}

TEST_F(FileTest, MoveFileExReplacesOnlyWhenAsked) {
    WriteBytes("from.txt", "from");
    WriteBytes("to.txt", "to");
    EXPECT_FALSE(MoveFileEx(Path("from.txt"), Path("to.txt"), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // MoveFile acts like MoveFileEx without flags: it does not replace the target.
    EXPECT_FALSE(MoveFile(Path("from.txt"), Path("to.txt")));
    EXPECT_EQ(ReadBytes("to.txt"), "to");
    EXPECT_TRUE(MoveFileEx(Path("from.txt"), Path("to.txt"), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadBytes("to.txt"), "from");
    EXPECT_FALSE(fs::exists(Native("from.txt")));
}

TEST_F(FileTest, MoveFileExCopiesAcrossFileSystemsOnlyWhenAllowed) {
    std::string other = "/dev/shm";
    struct stat here {
    }, there{};
    // Equal device numbers mean one file system, where a plain rename would succeed and show
    // nothing, so the test is skipped.
    if (stat(m_dir.c_str(), &here) != 0 || stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    WriteBytes("far.txt", "far");
    // The process id keeps test runs at the same time apart. This target lies outside the
    // temporary folder, so the test has to delete it itself at the end.
    CString target = CString(platform::Utf8ToWide(other + "/sonvara-move-" + std::to_string(getpid())));
    EXPECT_FALSE(MoveFileEx(Path("far.txt"), target, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    // A rename cannot cross file systems, so the flag permits a copy followed by the removal of
    // the source.
    EXPECT_TRUE(MoveFileEx(Path("far.txt"), target, MOVEFILE_COPY_ALLOWED));
    EXPECT_FALSE(fs::exists(Native("far.txt")));
    EXPECT_TRUE(DeleteFile(target));
}

TEST_F(FileTest, AttributesReflectKindAndWritePermission) {
    WriteBytes("f.txt", "x");
    WriteBytes(".dot", "x");
    fs::create_directory(Native("d"));
    // Compared as a whole, since FILE_ATTRIBUTE_NORMAL means that no other attribute is set. The
    // next two checks mask one bit and allow others beside it.
    EXPECT_EQ(GetFileAttributes(Path("f.txt")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(Path("d")) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(Path(".dot")) & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributes(Path("none")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes(Path("none/x")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    EXPECT_TRUE(SetFileAttributes(Path("f.txt"), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(Path("f.txt")), FILE_ATTRIBUTE_READONLY);
    // POSIX lets a file be unlinked whenever its folder is writable, whatever the mode of the
    // file. Refusing a read-only file is a Windows rule that the layer has to add.
    EXPECT_FALSE(DeleteFile(Path("f.txt")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Setting the normal attribute takes the read-only state away again, and only then does the
    // deletion succeed.
    EXPECT_TRUE(SetFileAttributes(Path("f.txt"), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(Path("f.txt")));
}

TEST_F(FileTest, DirectoriesAreCreatedAndRemovedWithWindowsErrors) {
    EXPECT_TRUE(CreateDirectory(BackslashPath("top"), nullptr));
    EXPECT_TRUE(CreateDirectory(BackslashPath("top\\inner"), nullptr));
    EXPECT_TRUE(fs::is_directory(Native("top/inner")));
    EXPECT_FALSE(CreateDirectory(Path("top"), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // A call makes one level only: with "a" and "a/b" missing, "a/b/c" is refused and not built up
    // from the top.
    EXPECT_FALSE(CreateDirectory(Path("a/b/c"), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(RemoveDirectory(Path("top")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    // The inner folder has to go first, since a folder that is not empty cannot be removed.
    EXPECT_TRUE(RemoveDirectory(Path("top/inner")));
    EXPECT_TRUE(RemoveDirectory(Path("top")));
}

TEST_F(FileTest, TempFileNamesAreUniqueAndCreated) {
    wchar_t first[MAX_PATH];
    wchar_t second[MAX_PATH];
    UINT a = GetTempFileName(Path(""), L"Xyzzy", 0, first);
    UINT b = GetTempFileName(Path(""), L"Xyzzy", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(CString(first), CString(second));
    CString name(first);
    EXPECT_EQ(name.Left(Path("Xyz").GetLength()), Path("Xyz"));
    EXPECT_EQ(name.Right(4), L".TMP");
    // Only the first three letters of the prefix are used. Four hex digits and ".TMP" follow,
    // which makes the 8 further characters.
    EXPECT_EQ(name.GetLength(), Path("Xyz").GetLength() + 8);
    EXPECT_NE(GetFileAttributes(first), INVALID_FILE_ATTRIBUTES);

    wchar_t fixed[MAX_PATH];
    // A number other than zero is used as given, padded to four digits (0x2a becomes 002A), and no
    // file is made. With zero, as above, the call picks a number and creates the file.
    EXPECT_EQ(GetTempFileName(Path(""), L"Q", 0x2a, fixed), 0x2au);
    EXPECT_EQ(CString(fixed), Path("Q002A.TMP"));
    EXPECT_EQ(GetFileAttributes(fixed), INVALID_FILE_ATTRIBUTES);

    EXPECT_EQ(GetTempFileName(Path("missing"), L"X", 0, fixed), 0u);
}

TEST_F(FileTest, PathQueriesFollowWindowsLengthRules) {
    wchar_t small[2];
    // When the buffer is too small, the result is the size needed with the terminator. On success
    // it is the length without it, hence needed - 1 below, and the closing slash sits at needed -
    // 2.
    DWORD needed = GetTempPath(2, small);
    ASSERT_GT(needed, 2u);
    std::wstring buffer(needed, L'\0');
    EXPECT_EQ(GetTempPath(needed, buffer.data()), needed - 1);
    EXPECT_EQ(buffer[needed - 2], L'/');

    wchar_t full[MAX_PATH];
    LPWSTR filePart = nullptr;
    // Neither "x" nor "y" exists, so the dots must be resolved in the text alone, without looking
    // at the disk.
    CString relative = Path("x/../y/./z.txt");
    DWORD length = GetFullPathName(relative, MAX_PATH, full, &filePart);
    EXPECT_EQ(CString(full), Path("y/z.txt"));
    EXPECT_EQ(length, static_cast<DWORD>(Path("y/z.txt").GetLength()));
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, L"z.txt");

    ULARGE_INTEGER available{}, total{}, free{};
    EXPECT_TRUE(GetDiskFreeSpaceEx(Path(""), &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, total.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpaceEx(Path("none"), &available, &total, &free));
}

// The mount points the kernel lists for this process (its own account, not the layer's).
std::vector<std::string> MountPoints() {
    std::vector<std::string> points;
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        // The fifth field of a mountinfo line is the mount point. The four before it are read only
        // to get there.
        fields >> id >> parent >> device >> root >> point;
        points.push_back(point);
    }
    return points;
}

TEST_F(FileTest, VolumePathIsTheMountPointHoldingThePath) {
    const std::vector<std::string> points = MountPoints();
    ASSERT_FALSE(points.empty());
    auto volume = [](CString const& path) {
        wchar_t buffer[4096] = {};
        EXPECT_TRUE(GetVolumePathName(path, buffer, 4096)) << platform::NativePath(path);
        return platform::WideToUtf8(buffer);
    };
    // The kernel lists mount points without symbolic links, so the folder must be resolved before
    // the two can be compared as text.
    const std::string canonical = fs::canonical(m_dir).string();
    const std::string here = volume(CString(platform::Utf8ToWide(canonical).c_str()));
    // The longest listed mount point that the folder lies in.
    std::string expected = "/";
    // The added slash makes a match end at a folder name, so "/home" does not claim "/homework/x".
    // The root never matches this way, as it would become "//", and is therefore the starting
    // value.
    for (std::string const& point : points)
        if ((canonical == point || canonical.rfind(point + "/", 0) == 0) && point.size() > expected.size())
            expected = point;
    // The reported volume ends with a slash. The root already has one and must not get a second.
    EXPECT_EQ(here, expected == "/" ? expected : expected + "/");
    // A path that does not exist yet counts by the folder it would be made in.
    EXPECT_EQ(volume(CString(platform::Utf8ToWide(canonical + "/not/yet/there").c_str())), here);
    EXPECT_EQ(volume(L"/"), "/");
    if (std::find(points.begin(), points.end(), "/proc") != points.end()) {
        EXPECT_EQ(volume(L"/proc/self/status"), "/proc/");
    }

    wchar_t small[2] = {};
    // One element cannot hold even "/" with its terminator, so the call fails whatever the mount
    // point is.
    EXPECT_FALSE(GetVolumePathName(Path(""), small, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_FALSE(GetVolumePathName(L"", small, 2));
}

TEST_F(FileTest, CurrentDirectoryCanBeChangedAndRead) {
    // The working directory belongs to the whole process. It is put back at the end, or later
    // tests would run in a temporary folder that no longer exists.
    wchar_t saved[4096];
    ASSERT_GT(GetCurrentDirectory(4096, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectory(Path("")));
    wchar_t now[4096];
    GetCurrentDirectory(4096, now);
    // The system reports the working directory with symbolic links resolved, so the expected path
    // is made canonical first.
    EXPECT_EQ(CString(now), CString(platform::Utf8ToWide(fs::canonical(m_dir).string())));
    EXPECT_FALSE(SetCurrentDirectory(Path("none")));
    EXPECT_TRUE(SetCurrentDirectory(saved));
}

}  // namespace

using platform::testing::ScopedEnv;

TEST(UserFolderOf, DriveLetterFoldersGoUnderTheUsersDataFolder) {
    ScopedEnv home("HOME", "/home/anna");
    struct Case {
        const char* data;
        const wchar_t* path;
        const wchar_t* folder;
    };
    // A letter with a colon is dropped and the rest goes below the data folder with forward
    // slashes. When the data folder is null or relative, the path falls back to .local/share under
    // HOME. Text without a drive letter comes back unchanged, backslashes included, and "1:" is no
    // drive because 1 is not a letter.
    const Case cases[] = {
        {"/data", L"C:\\Brenlo\\Measurement\\", L"/data/sonvara/Brenlo/Measurement/"},
        {"/data", L"d:/Bench/x.sea", L"/data/sonvara/Bench/x.sea"},
        {"/data", L"C:\\", L"/data/sonvara/"},
        {"/data", L"C:", L"/data/sonvara"},
        {nullptr, L"C:\\Brenlo\\Measurement\\", L"/home/anna/.local/share/sonvara/Brenlo/Measurement/"},
        {"relative", L"C:\\Brenlo\\", L"/home/anna/.local/share/sonvara/Brenlo/"},
        {"/data", L"/srv/bench/", L"/srv/bench/"},
        {"/data", L"Brenlo\\Measurement", L"Brenlo\\Measurement"},
        {"/data", L"1:\\x", L"1:\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.path)));
        ScopedEnv data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(platform::UserFolderOf(c.path), CString(c.folder));
    }
    // A null path gives an empty string.
    EXPECT_EQ(platform::UserFolderOf(nullptr), CString());
}
