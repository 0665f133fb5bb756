/*
 * Checks that a stored file is replaced as a whole: after a success, a failed step, a full disc or
 * a killed writer, the target must hold one complete content, old or new. The usual path is that
 * WriteBytes lays down the old file, WriteFileAtomically or CAtomicFile acts on it, and ReadBytes
 * and FilesIn then compare the content and the folder's listing. Faults come in through a hook
 * that compares the current step with g_failingStep, so a test sets that variable before it
 * writes. Kills and races run in child processes, whose exit codes carry the verdict back to the
 * parent.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/Errors.h"
#include "platform/core/FileLock.h"
#include "platform/core/FileSystem.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::AtomicWriteStep;
using platform::testing::FilesIn;
using platform::testing::ReadBytes;
using platform::testing::WriteBytes;

// Masks off the file type and keeps the permission bits with setuid, setgid and sticky: 0100644
// gives 0644. A failed stat gives 0, which no test here expects, so a missing file fails the
// comparison.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

CString WidePath(const std::string& path) { return platform::FromNativePath(path); }

class AtomicFileTest : public ::testing::Test {
protected:
    // GoogleTest calls this after a failed ASSERT too, so a hook set by one test cannot disturb
    // the writes of the next.
    void TearDown() override { platform::SetAtomicWriteHook(nullptr); }

    // Members are initialised in the order of declaration, and each of these reads the one before
    // it; keep the order.
    platform::testing::TempFolder m_folder{"atomic-file"};
    std::string m_dir = m_folder.Path().string();
    std::string m_target = m_dir + "/stored.dat";
};

TEST_F(AtomicFileTest, ReplacesTheContentAndKeepsTheTargetsMode) {
    // 0660 and 0755 show that the mode is taken from the target and not from a plain create: under
    // a umask of 022 a create would give 0644.
    for (const mode_t mode : {0600, 0640, 0644, 0755, 0660}) {
        WriteBytes(m_target, "old content");
        ASSERT_EQ(chmod(m_target.c_str(), mode), 0);
        ASSERT_TRUE(platform::WriteFileAtomically(WidePath(m_target), "new"));
        EXPECT_EQ(ReadBytes(m_target), "new");
        EXPECT_EQ(ModeOf(m_target), mode);
    }
    EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"stored.dat"});
}

TEST_F(AtomicFileTest, ANewFileGetsTheModeOfAPlainCreate) {
    // The mask is fixed so that the result does not hang on the caller's environment: 0666 without
    // 022 is 0644, while an explicit 0600 loses nothing to it.
    const mode_t mask = umask(022);
    ASSERT_TRUE(platform::WriteFileAtomically(WidePath(m_target), "x"));
    ASSERT_TRUE(platform::WriteFileAtomically(WidePath(m_dir + "/private.dat"), std::string("x"), 0600));
    umask(mask);
    EXPECT_EQ(ModeOf(m_target), 0644u);
    EXPECT_EQ(ModeOf(m_dir + "/private.dat"), 0600u);
}

TEST_F(AtomicFileTest, RefusesReadOnlyTargetsFoldersAndMissingFolders) {
    WriteBytes(m_target, "kept");
    // A rename needs write permission on the folder, not on the file it replaces, so the refusal
    // has to come from the writer's own look at the target.
    ASSERT_EQ(chmod(m_target.c_str(), 0444), 0);
    EXPECT_FALSE(platform::WriteFileAtomically(WidePath(m_target), "lost"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadBytes(m_target), "kept");
    EXPECT_EQ(ModeOf(m_target), 0444u);

    EXPECT_FALSE(platform::WriteFileAtomically(WidePath(m_dir), "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // What is missing is the folder on the way, not just the file, hence the path code and not
    // ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(platform::WriteFileAtomically(WidePath(m_dir + "/missing/file.dat"), "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"stored.dat"});
}

TEST_F(AtomicFileTest, ALinkStaysAndTheFileItNamesIsReplaced) {
    const std::string real = m_dir + "/real.dat";
    WriteBytes(real, "old");
    ASSERT_EQ(symlink(real.c_str(), m_target.c_str()), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(WidePath(m_target), "new"));
    // is_symlink looks at the link itself. A rename straight onto the link would turn it into a
    // regular file and leave "old" in real.dat.
    EXPECT_TRUE(fs::is_symlink(m_target));
    EXPECT_EQ(ReadBytes(real), "new");
}

TEST_F(AtomicFileTest, AFullDiscKeepsTheOldFileAndLeavesNoTemporary) {
    // The old 1000 bytes fit in 64 KiB, the new 200 KiB cannot, so the write runs out of room
    // after the old file is in place.
    platform::testing::SmallDisc disc(64 * 1024);
    const std::string target = disc.Folder() + "/stored.dat";
    WriteBytes(target, std::string(1000, 'o'));
    EXPECT_FALSE(platform::WriteFileAtomically(WidePath(target), std::string(200 * 1024, 'n')));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadBytes(target), std::string(1000, 'o'));
    EXPECT_EQ(FilesIn(disc.Folder()), std::vector<std::string>{"stored.dat"});
}

// The hook functions receive only the step, so the step to hit has to reach them from outside.
int g_failingStep = -1;
// The result is an errno value that makes the step fail; 0 lets it go on.
int FailAtStep(AtomicWriteStep step) { return static_cast<int>(step) == g_failingStep ? EIO : 0; }

TEST_F(AtomicFileTest, EveryFailingStepKeepsTheOldFileAndRemovesTheTemporary) {
    platform::SetAtomicWriteHook(&FailAtStep);
    // Renamed is left out: by then the new content is in place and "old" could no longer be
    // expected.
    for (const AtomicWriteStep step : {AtomicWriteStep::Write, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        g_failingStep = static_cast<int>(step);
        WriteBytes(m_target, "old");
        EXPECT_FALSE(platform::WriteFileAtomically(WidePath(m_target), "new")) << g_failingStep;
        EXPECT_EQ(ReadBytes(m_target), "old") << g_failingStep;
        EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"stored.dat"}) << g_failingStep;
    }
}

// SIGKILL cannot be caught, so no destructor or handler tidies up and the temporary file stays as
// it was at that moment.
int KillAtStep(AtomicWriteStep step) {
    if (static_cast<int>(step) == g_failingStep)
        raise(SIGKILL);
    return 0;
}

// A writer killed at each step leaves the old file or the new one; its temporary file goes with
// the next write of the target.
TEST_F(AtomicFileTest, AWriterKilledAtEachStepLeavesOldOrNewWhole) {
    struct Case {
        AtomicWriteStep step;
        const char* expected;
    };
    // A kill at Rename still leaves the old file, as the hook is called before the rename; Renamed
    // is called after it.
    const Case cases[] = {{AtomicWriteStep::Write, "old"},
                          {AtomicWriteStep::Sync, "old"},
                          {AtomicWriteStep::Rename, "old"},
                          {AtomicWriteStep::Renamed, "new"}};
    for (const Case& c : cases) {
        WriteBytes(m_target, "old");
        g_failingStep = static_cast<int>(c.step);
        // g_failingStep is set before the child starts, so the child sees it. The hook is set
        // inside the child only, so the parent's write further down runs undisturbed.
        const int code = platform::testing::RunInChild([this] {
            platform::SetAtomicWriteHook(&KillAtStep);
            return platform::WriteFileAtomically(WidePath(m_target), "new") ? 0 : 1;
        });
        // A child ended by a signal is reported as 128 plus its number, here 137; 0 or 1 would
        // mean that the kill never happened.
        EXPECT_EQ(code, 128 + SIGKILL);
        EXPECT_EQ(ReadBytes(m_target), c.expected) << g_failingStep;
        ASSERT_TRUE(platform::WriteFileAtomically(WidePath(m_target), "next"));
        EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"stored.dat"}) << g_failingStep;
    }
}

TEST_F(AtomicFileTest, AWriterKilledAtRandomNeverTearsTheFile) {
    // The contents differ in letter and length, so a cut or mixed file equals neither: 2 MiB of b
    // written over the longer text in place would still end in 1 MiB of a.
    const std::string first(3 << 20, 'a');
    const std::string second(2 << 20, 'b');
    WriteBytes(m_target, first);
    for (unsigned round = 0; round < 20; ++round) {
        platform::testing::KillInMidWrite(
            [&] {
                platform::WriteFileAtomically(WidePath(m_target), second);
                platform::WriteFileAtomically(WidePath(m_target), first);
            },
            std::chrono::milliseconds(30), round);
        const std::string now = ReadBytes(m_target);
        // Only the size is printed; EXPECT_EQ would put megabytes of text into the log.
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
    }
    // Killed rounds may leave temporaries behind; one undisturbed write has to clear them.
    ASSERT_TRUE(platform::WriteFileAtomically(WidePath(m_target), "last"));
    EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"stored.dat"});
}

TEST_F(AtomicFileTest, OnlyTemporariesOfDeadWritersAreRemoved) {
    // The child must be waited for, as an unreaped one still counts as an existing process. _exit
    // keeps it from running the parent's exit handlers or flushing copied buffers.
    const int deadPid = [] {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(0);
        waitpid(pid, nullptr, 0);
        return static_cast<int>(pid);
    }();
    const std::string self = std::to_string(getpid());
    const std::string dead = std::to_string(deadPid);
    // Only the first two may go: this target, a dead writer, with and without the extra number.
    // The others belong to a living process, to another target, or are no temporaries at all.
    const std::vector<std::string> names = {"stored.dat." + dead + ".3.saving", "stored.dat." + dead + ".saving",
                                            "stored.dat." + self + ".9.saving", "other.dat." + dead + ".1.saving",
                                            "stored.dat.bak"};
    for (const std::string& name : names)
        WriteBytes(m_dir + "/" + name, "x");
    ASSERT_TRUE(platform::WriteFileAtomically(WidePath(m_target), "new"));
    // The lists are compared by position, so the names stand in byte order: the digits of a
    // process id come before "bak".
    const std::vector<std::string> expected = {"other.dat." + dead + ".1.saving", "stored.dat",
                                               "stored.dat." + self + ".9.saving", "stored.dat.bak"};
    EXPECT_EQ(FilesIn(m_dir), expected);
}

TEST_F(AtomicFileTest, ABuiltFolderTakesThePlaceOfItsTarget) {
    const std::string built = m_dir + "/.target.building";
    const std::string target = m_dir + "/target";
    fs::create_directories(built);
    WriteBytes(built + "/record.xml", "first");
    ASSERT_TRUE(platform::PutFolderInPlace(built, target));
    EXPECT_EQ(ReadBytes(target + "/record.xml"), "first");
    EXPECT_FALSE(fs::exists(built));

    // The first call moved the built folder away, so it is made again. This time the target exists
    // and has a file in it, which a plain rename cannot replace; the two folders change places
    // instead.
    fs::create_directories(built);
    WriteBytes(built + "/record.xml", "second");
    ASSERT_TRUE(platform::PutFolderInPlace(built, target));
    EXPECT_EQ(ReadBytes(target + "/record.xml"), "second");
    EXPECT_EQ(ReadBytes(built + "/record.xml"), "first") << "the old content waits under the built name";

    EXPECT_FALSE(platform::PutFolderInPlace(m_dir + "/missing", target));
    EXPECT_EQ(ReadBytes(target + "/record.xml"), "second");
}

// Each version can be told by letter and length: 0 is 10 times a, 1 is 11 times b, 2 is 100000
// times c.
std::string Version(int version) {
    return std::string(version == 2 ? 100000 : 10 + version, static_cast<char>('a' + version));
}

TEST(StoredFileWriters, TheSafeWriterPassesEveryCheck) {
    const auto write = [](const std::string& path, int version) {
        return platform::WriteFileAtomically(WidePath(path), Version(version));
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "stored.dat"), "");
}

// The check itself finds the faults of a writer that truncates its target and writes in place.
TEST(StoredFileWriters, AWriterInPlaceFailsTheCheck) {
    const auto write = [](const std::string& path, int version) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = Version(version);
        // Version 2 goes out in 100 pieces, which gives many moments with a partial file; a short
        // version takes one piece.
        for (size_t done = 0; out && done < bytes.size(); done += 1000)
            out.write(bytes.data() + done, static_cast<std::streamsize>(std::min<size_t>(1000, bytes.size() - done)));
        // Errors may show only when the buffer is emptied, so the result is taken after the flush.
        return static_cast<bool>(out.flush());
    };
    EXPECT_NE(platform::testing::CheckStoredFileWriter(write, "stored.dat"), "");
}

// Two writers at once and a reader: the reader only ever sees one writer's content whole.
TEST_F(AtomicFileTest, WritersAtOnceNeverShowATornFile) {
    const std::string contents[2] = {std::string(300000, 'a'), std::string(200000, 'b')};
    // The target must exist before the children start, or an early read would count as torn.
    WriteBytes(m_target, contents[0]);
    // Children 0 and 1 write, child 2 reads. Code 1 means a failed write and 2 a torn read.
    const std::vector<int> codes = platform::testing::RunInChildrenAtOnce(3, [&](int index) {
        if (index < 2) {
            for (int i = 0; i < 60; ++i) {
                if (!platform::WriteFileAtomically(WidePath(m_target), contents[index]))
                    return 1;
            }
            return 0;
        }
        for (int i = 0; i < 300; ++i) {
            const std::string now = ReadBytes(m_target);
            if (now != contents[0] && now != contents[1])
                return 2;
        }
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"stored.dat"});
}

// Reload, change and save under the lock: no process saves over an update it has not seen.
TEST_F(AtomicFileTest, TheFileLockKeepsEveryUpdateOfProcessesAtOnce) {
    WriteBytes(m_target, "0");
    const std::vector<int> codes = platform::testing::RunInChildrenAtOnce(3, [&](int) {
        for (int i = 0; i < 40; ++i) {
            // The lock is taken before the read and covers the write. Without it two processes
            // could both read 7 and both save 8, losing one update.
            platform::FileLock lock(m_target);
            if (!lock.Held())
                return 1;
            const int value = std::atoi(ReadBytes(m_target).c_str());
            if (!platform::WriteFileAtomically(WidePath(m_target), std::to_string(value + 1)))
                return 2;
        }
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
    // 3 processes with 40 updates each.
    EXPECT_EQ(ReadBytes(m_target), "120");
}

TEST_F(AtomicFileTest, CAtomicFileCommitsOnCloseOnly) {
    WriteBytes(m_target, "old");
    {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(WidePath(m_target), CFile::modeCreate | CFile::modeWrite));
        EXPECT_TRUE(file.IsWritingSafely());
        file.Write("new", 3);
        EXPECT_EQ(ReadBytes(m_target), "old");
    }  // dropped: no Close
    EXPECT_EQ(ReadBytes(m_target), "old");
    EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"stored.dat"});

    CAtomicFile file;
    ASSERT_TRUE(file.Open(WidePath(m_target), CFile::modeCreate | CFile::modeWrite));
    // The path reported is the target's, even while the bytes go elsewhere.
    EXPECT_EQ(file.GetFilePath(), WidePath(m_target));
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(ReadBytes(m_target), "new");

    // Other opens are plain ones.
    ASSERT_TRUE(file.Open(WidePath(m_target), CFile::modeRead));
    EXPECT_FALSE(file.IsWritingSafely());
    // Zeroed and one longer than the read, so the text stays terminated for the comparison.
    char bytes[4] = {};
    EXPECT_EQ(file.Read(bytes, 3), 3u);
    EXPECT_STREQ(bytes, "new");
}

TEST_F(AtomicFileTest, CAtomicFileReportsAFullDiscAndARefusedTarget) {
    platform::testing::SmallDisc disc(64 * 1024);
    const std::string target = disc.Folder() + "/stored.dat";
    WriteBytes(target, "old");
    CAtomicFile file;
    ASSERT_TRUE(file.Open(WidePath(target), CFile::modeCreate | CFile::modeWrite));
    const std::string big(200 * 1024, 'n');
    // Depending on buffering the full disc may show in Write or only in Close, so both stand in
    // the try block.
    try {
        file.Write(big.data(), static_cast<UINT>(big.size()));
        file.Close();
        ADD_FAILURE() << "no failure reported";
    } catch (CFileException* error) {
        EXPECT_EQ(error->m_cause, CFileException::diskFull);
        // The exception is thrown as a pointer and has to be freed by whoever catches it, after
        // its cause is read.
        error->Delete();
        // Gives up the unfinished write without committing it, so that the same object can be
        // opened again below.
        file.Abort();
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(FilesIn(disc.Folder()), std::vector<std::string>{"stored.dat"});

    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    // Open reports a refusal through its result and this object, not by throwing, so nothing needs
    // freeing here.
    CFileException error;
    EXPECT_FALSE(file.Open(WidePath(target), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
}

TEST_F(AtomicFileTest, AFailedCopyKeepsTheOldTarget) {
    const std::string source = m_dir + "/source.dat";
    WriteBytes(source, std::string(200 * 1024, 's'));
    platform::testing::SmallDisc disc(64 * 1024);
    const std::string target = disc.Folder() + "/copy.dat";
    WriteBytes(target, "old copy");
    // FALSE allows an existing target to be overwritten, so the failure comes from the lack of
    // room and not from the old copy being there.
    EXPECT_FALSE(CopyFileW(WidePath(source), WidePath(target), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadBytes(target), "old copy");
    EXPECT_EQ(FilesIn(disc.Folder()), std::vector<std::string>{"copy.dat"});
}

}  // namespace
