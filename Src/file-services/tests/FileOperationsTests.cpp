/*
 * Runs the FileIO functions on real files in a fresh TestFolder per test and compares their
 * results with what is then on disk. The TestFolder helpers prepare and inspect the disk without
 * the functions under test, and Listing turns a folder into one sorted vector to compare. Steps
 * inside a test build on each other: later counts depend on what earlier calls copied, moved or
 * deleted. The tests that delete by age set write times explicitly, so the order of deletion
 * doesn't depend on how fast the files were made.
 */
#include "file-services/FileOperations.h"

#include "TestFolder.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace FileIO;

namespace {

// One repeated byte is enough, as the tests that use it look at sizes, times and names but not at
// content.
std::vector<uint8_t> Filled(size_t size, uint8_t value = 'x') { return std::vector<uint8_t>(size, value); }

// Names of the entries of a folder, sorted.
std::vector<std::string> Listing(const CString& folder) {
    std::vector<std::string> names;
    CFileFind finder;
    // FindFile only tells whether something matches; a name can be read after FindNextFile, whose
    // result tells whether another entry follows. The last entry is therefore handled in the pass
    // in which more becomes FALSE.
    BOOL more = finder.FindFile(folder + L"/*");
    while (more) {
        more = finder.FindNextFile();
        // The pattern can also report "." and ".."; they are left out so that an empty folder
        // gives an empty vector.
        if (!finder.IsDots())
            names.push_back(platform::ToUtf8(finder.GetFileName()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FileOperations, ExistenceOfFilesFoldersAndPatterns) {
    TestFolder folder;
    MakeFolder(folder / L"Logs");
    WriteText(folder / L"Logs/one.log", "1");

    EXPECT_TRUE(FileExists(folder / L"Logs"));
    // A closing separator of either kind makes FileExists fail although the folder is there.
    // FolderExists accepts the same path below.
    EXPECT_FALSE(FileExists(folder / L"Logs/"));
    EXPECT_FALSE(FileExists(folder / L"Logs\\"));
    // A pattern counts as existing when at least one entry matches: one.log does for "*.log",
    // nothing does for "*.txt".
    EXPECT_TRUE(FileExists(folder / L"Logs\\*.log"));
    EXPECT_FALSE(FileExists(folder / L"Logs/*.txt"));
    // Empty and null paths are permitted input and simply don't exist.
    EXPECT_FALSE(FileExists(L""));
    EXPECT_FALSE(FileExists(nullptr));

    EXPECT_TRUE(FolderExists(folder / L"Logs/"));
    EXPECT_TRUE(FolderExists(folder / L"Logs"));
    // A path to a plain file gives true as well, so true is no proof that the path itself names a
    // folder.
    EXPECT_TRUE(FolderExists(folder / L"Logs/one.log"));
    EXPECT_FALSE(FolderExists(folder / L"Missing/"));
    EXPECT_FALSE(FolderExists(L""));
}

TEST(FileOperations, FilePropertiesAndFailuresGiveZero) {
    TestFolder folder;
    const CString file = folder / L"data.bin";
    WriteBytes(file, Filled(1500));
    // Set after the content is written, because writing would move the time to now and the exact
    // comparison below would fail.
    SetWriteTime(file, 1700000000);

    // The FileIO qualifier is needed for these two names because the Windows API has functions
    // called GetFileSize and GetFileTime too.
    EXPECT_EQ(FileIO::GetFileSize(file), 1500u);
    EXPECT_EQ(FileIO::GetFileTime(file).GetTime(), 1700000000);
    // SetWriteTime can't preset this time, so the test expects no exact value, just one that
    // differs from the 0 of a failure.
    EXPECT_GT(GetFileCTime(file).GetTime(), 0);
    EXPECT_FALSE(GetFileReadOnly(file));
    // Mode 0444 takes the write permission from owner, group and others alike.
    chmod(platform::ToUtf8(file).c_str(), 0444);
    EXPECT_TRUE(GetFileReadOnly(file));

    const CString missing = folder / L"missing.bin";
    // A size of 0 can therefore mean an empty file or a missing one; callers that care have to ask
    // FileExists.
    EXPECT_EQ(FileIO::GetFileSize(missing), 0u);
    EXPECT_EQ(FileIO::GetFileTime(missing).GetTime(), 0);
    EXPECT_EQ(GetFileCTime(missing).GetTime(), 0);
    EXPECT_FALSE(GetFileReadOnly(missing));
}

TEST(FileOperations, FolderFileSizeCountsWholeKiBAndMiB) {
    TestFolder folder;
    WriteBytes(folder / L"small.dat", Filled(1023));
    // 1023 bytes hold no whole KiB, so this file adds nothing.
    EXPECT_EQ(GetFolderFileSize(folder / L"*.dat"), 0u);
    WriteBytes(folder / L"big.dat", Filled(2 * 1024 * 1024));
    MakeFolder(folder / L"sub.dat");
    // small.dat adds 0 KiB and big.dat 2048 KiB, which makes 2048 / 1024 = 2 MiB. The folder
    // sub.dat matches the pattern too and must not disturb the result.
    EXPECT_EQ(GetFolderFileSize(folder / L"*.dat"), 2u);
    // 1050 whole KiB make one whole MiB.
    for (int i = 0; i < 3; ++i)
        WriteBytes(folder / (L"k" + std::to_wstring(i) + L".bin").c_str(), Filled(350 * 1024));
    // No single file reaches a MiB, so a result of 1 shows that the KiB of all files are added up
    // before the division: 3 * 350 = 1050, and 1050 / 1024 = 1.
    EXPECT_EQ(GetFolderFileSize(folder / L"*.bin"), 1u);
    EXPECT_EQ(GetFolderFileSize(folder / L"none.*"), 0u);
}

TEST(FileOperations, WritePermissionProbeLeavesNothingBehind) {
    TestFolder folder;
    EXPECT_TRUE(CheckWritePermission(folder.Path()));
    // The new folder was empty before the probe, so anything the probe left would show up here.
    EXPECT_TRUE(Listing(folder.Path()).empty());
    EXPECT_FALSE(CheckWritePermission(folder / L"missing"));
}

TEST(FileOperations, DiskSpaceOfThePathsFolder) {
    TestFolder folder;
    // A marker value: if it is still there after the call, the output was not filled.
    unsigned int freeMiB = 12345;
    // file.dat is not created; the question goes to the folder of the path, and a need of 0 MiB is
    // met there.
    EXPECT_TRUE(CheckDiskSpace(folder / L"file.dat", 0, &freeMiB));
    EXPECT_NE(freeMiB, 12345u);
    // Half of the space just measured leaves a margin, because other programs may use the disk
    // between the two calls. The output pointer may be null.
    EXPECT_TRUE(CheckDiskSpace(folder / L"file.dat", freeMiB / 2, nullptr));
    // 0xFFFFFFFF MiB is about 4 PiB, far more than a test machine is expected to have free.
    EXPECT_FALSE(CheckDiskSpace(folder / L"file.dat", 0xFFFFFFFFu, nullptr));
    // A folder that cannot be asked has no free space.
    EXPECT_FALSE(CheckDiskSpace(folder / L"missing/deeper/file.dat", 1, &freeMiB));
    // The output is overwritten with 0 and doesn't keep the amount from the first call.
    EXPECT_EQ(freeMiB, 0u);
}

TEST(FileOperations, EnsureDirectoryCreatesOneLevelOnly) {
    TestFolder folder;
    EXPECT_NE(ensureDirectory(folder / L"a"), 0);
    EXPECT_TRUE(FolderExists(folder / L"a"));
    // A folder that is there already counts as success, so callers needn't check first.
    EXPECT_NE(ensureDirectory(folder / L"a"), 0);
    // The level x is missing and is not created on the way to y; CreateFolder is the function that
    // makes several levels.
    EXPECT_EQ(ensureDirectory(folder / L"x/y"), 0);
    WriteText(folder / L"file", "");
    // The name exists but belongs to a file, which is a failure.
    EXPECT_EQ(ensureDirectory(folder / L"file"), 0);
}

TEST(FileOperations, CreateFolderRelativeMakesEveryLevelSafe) {
    TestFolder folder;
    const CString base = folder / L"base";
    MakeFolder(base);

    // The backslash separates levels just as a slash does, and the colon, which can't stand in a
    // Windows file name, becomes a hyphen: "x:y" is created as "x-y".
    EXPECT_TRUE(CreateFolderRelative(base, L"sub\\x:y"));
    EXPECT_TRUE(FolderExists(base + L"/sub"));
    EXPECT_TRUE(FolderExists(base + L"/sub/x-y"));

    // An absolute second path is accepted when it lies below the base. The next two calls name
    // places outside it and are refused.
    EXPECT_TRUE(CreateFolderRelative(base, base + L"/abs/inner"));
    EXPECT_TRUE(FolderExists(base + L"/abs/inner"));
    EXPECT_FALSE(CreateFolderRelative(base, folder / L"other"));
    EXPECT_FALSE(CreateFolderRelative(base, L"D:\\other"));
    // The base itself has to exist and be absolute; it isn't created along with the levels below
    // it.
    EXPECT_FALSE(CreateFolderRelative(folder / L"nobase", L"sub"));
    EXPECT_FALSE(CreateFolderRelative(L"relative", L"sub"));
    // An empty relative path means the base, so there is nothing to create and the call succeeds.
    EXPECT_TRUE(CreateFolderRelative(base, L""));

    EXPECT_FALSE(CreateFolder(L"rel\\dir"));
    // Four missing levels are made in one call, with both separators mixed.
    EXPECT_TRUE(CreateFolder(folder / L"deep/er/still\\deeper"));
    EXPECT_TRUE(FolderExists(folder / L"deep/er/still/deeper"));
    EXPECT_TRUE(CreateFolder(folder / L"deep"));
    WriteText(folder / L"plain", "x");
    EXPECT_FALSE(CreateFolder(folder / L"plain"));
    // A file in the way of a level.
    EXPECT_FALSE(CreateFolder(folder / L"plain/below"));
}

TEST(FileOperations, CopyMoveAndDeleteByPattern) {
    TestFolder folder;
    const CString source = folder / L"src";
    const CString target = folder / L"dst";
    MakeFolder(source);
    MakeFolder(target);
    WriteText(source + L"/a.log", "A");
    WriteText(source + L"/b.log", "B");
    WriteText(source + L"/c.txt", "C");
    WriteText(target + L"/a.log", "old");

    // a.log replaces the "old" text in the target, b.log is new there, and c.txt doesn't match and
    // stays behind.
    EXPECT_TRUE(CopyFiles(source + L"/*.log", target + L"/"));
    EXPECT_EQ(ReadText(target + L"/a.log"), "A");
    EXPECT_EQ(ReadText(target + L"/b.log"), "B");
    EXPECT_EQ(Listing(source), (std::vector<std::string>{"a.log", "b.log", "c.txt"}));
    // No match means nothing to copy, which is success and not an error.
    EXPECT_TRUE(CopyFiles(source + L"/*.none", target + L"/"));

    // The destination folder must exist.
    EXPECT_FALSE(MoveFiles(source + L"/*.log", folder / L"moved"));
    MakeFolder(folder / L"moved");
    // The same call works once the folder exists, which also shows that the failed attempt left
    // both log files in the source.
    EXPECT_TRUE(MoveFiles(source + L"/*.log", folder / L"moved"));
    EXPECT_EQ(Listing(folder / L"moved"), (std::vector<std::string>{"a.log", "b.log"}));
    // A plain name works like a pattern with one match, and the target needs no closing separator.
    EXPECT_TRUE(MoveFiles(source + L"\\c.txt", target));
    EXPECT_EQ(ReadText(target + L"/c.txt"), "C");
    EXPECT_TRUE(Listing(source).empty());

    EXPECT_TRUE(DeleteFiles(target + L"/*.log"));
    EXPECT_EQ(Listing(target), (std::vector<std::string>{"c.txt"}));
    // The log files are gone by now; deleting nothing succeeds as well.
    EXPECT_TRUE(DeleteFiles(target + L"/*.log"));
}

TEST(FileOperations, FolderAmongMatchesStopsCopyAndDelete) {
    TestFolder folder;
    // MakeFolder makes the missing level "in" too, so b.dat can be written next to a.dir.
    MakeFolder(folder / L"in/a.dir");
    WriteText(folder / L"in/b.dat", "B");
    MakeFolder(folder / L"out");
    // Matches come in name order: the folder first.
    EXPECT_FALSE(CopyFiles(folder / L"in/*", folder / L"out/"));
    // b.dat comes after a.dir in name order, and the work stopped at a.dir, so nothing was copied.
    EXPECT_TRUE(Listing(folder / L"out").empty());
    EXPECT_FALSE(DeleteFiles(folder / L"in/*"));
    EXPECT_TRUE(Exists(folder / L"in/b.dat"));
    // "*.*" lists no dots as matches to fail on.
    EXPECT_TRUE(CopyFiles(folder / L"in/*.dat", folder / L"out/"));
    EXPECT_TRUE(DeleteFiles(folder / L"out/*.*"));
    EXPECT_TRUE(Listing(folder / L"out").empty());
}

TEST(FileOperations, SwapFilesExchangesTheTwoFiles) {
    TestFolder folder;
    MakeFolder(folder / L"one");
    MakeFolder(folder / L"two");
    WriteText(folder / L"one/p.cfg", "first");
    WriteText(folder / L"two/p.cfg", "second");

    // The second argument names a folder, not a file. The counterpart is the entry in it with the
    // same name as the first file.
    EXPECT_TRUE(SwapFiles(folder / L"one/p.cfg", folder / L"two"));
    EXPECT_EQ(ReadText(folder / L"one/p.cfg"), "second");
    EXPECT_EQ(ReadText(folder / L"two/p.cfg"), "first");

    // Without a counterpart the file simply moves.
    WriteText(folder / L"one/q.cfg", "only");
    EXPECT_TRUE(SwapFiles(folder / L"one/q.cfg", folder / L"two/"));
    EXPECT_FALSE(Exists(folder / L"one/q.cfg"));
    EXPECT_EQ(ReadText(folder / L"two/q.cfg"), "only");
}

TEST(FileOperations, SwapFilesIntoMissingFolderKeepsTheOriginal) {
    TestFolder folder;
    WriteText(folder / L"p.cfg", "keep me");
    // The file can't be moved into a folder that doesn't exist, and it has to stay where it was.
    EXPECT_FALSE(SwapFiles(folder / L"p.cfg", folder / L"missing"));
    EXPECT_EQ(ReadText(folder / L"p.cfg"), "keep me");
}

TEST(FileOperations, SwapFilesUndoesTheFirstMoveWhenTheSecondFails) {
    TestFolder folder;
    // The counterpart is the folder that holds the file's own folder: moving it into the file's
    // folder would put a folder inside itself, which fails.
    MakeFolder(folder / L"sub/a");
    // The file's name is "sub", so its counterpart in the outer folder is the folder "sub", which
    // contains the file.
    WriteText(folder / L"sub/a/sub", "data");
    EXPECT_FALSE(SwapFiles(folder / L"sub/a/sub", folder.Path()));
    // The text at its old path shows that the file was put back under its own name.
    EXPECT_EQ(ReadText(folder / L"sub/a/sub"), "data");
}

TEST(FileOperations, CollectAllFilesDepthFirstWithMinimumSize) {
    TestFolder folder;
    MakeFolder(folder / L"a/deep");
    MakeFolder(folder / L"b");
    // A folder whose name matches the pattern; taken for a file it would raise the count to five.
    MakeFolder(folder / L"c.log");
    WriteBytes(folder / L"top.log", Filled(10));
    WriteBytes(folder / L"tiny.log", Filled(1));
    WriteBytes(folder / L"a/one.log", Filled(10));
    WriteBytes(folder / L"a/deep/two.log", Filled(10));
    WriteBytes(folder / L"b/three.log", Filled(10));
    WriteBytes(folder / L"b/other.txt", Filled(10));

    CStringList list;
    // An entry from earlier use, which must be gone afterwards: the list is replaced, not
    // extended.
    list.AddTail(L"stale");
    // The four 10-byte log files count. tiny.log is below the minimum of 5 bytes and other.txt
    // doesn't match. The folders a, deep and b are entered although their names don't match
    // "*.log", so the pattern applies to files only.
    EXPECT_EQ(CollectAllFiles(list, folder.Path(), L"*.log", 5), 4u);
    std::vector<CString> paths;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        paths.push_back(list.GetNext(pos));
    ASSERT_EQ(paths.size(), 4u);
    // The order is fixed: a folder's own files come before its subfolders, and a is finished with
    // everything below it before b begins.
    EXPECT_TRUE(paths[0].Find(L"top.log") > 0);
    EXPECT_TRUE(paths[1].Find(L"one.log") > 0);
    EXPECT_TRUE(paths[2].Find(L"two.log") > 0);
    EXPECT_TRUE(paths[3].Find(L"three.log") > 0);
    EXPECT_TRUE(Exists(paths[2]));

    std::list<CString> all;
    // With "*" and no minimum, tiny.log and other.txt join the four. The std::list form and a
    // closing separator on the folder work as well.
    EXPECT_EQ(CollectAllFiles(all, folder.Path() + L"/", L"*", 0), 6u);
}

namespace {

// Makes name0.log .. name(n-1).log, each a minute older than the one before.
void MakeAgedFiles(const TestFolder& folder, int count, size_t size) {
    for (int i = 0; i < count; ++i) {
        // The highest number is the oldest: with a count of 7, f6.log is 360 seconds older than
        // f0.log.
        const CString path = folder / (L"f" + std::to_wstring(i) + L".log").c_str();
        WriteBytes(path, Filled(size));
        SetWriteTime(path, 1700000000 - 60 * i);
    }
}

}  // namespace

TEST(FileOperations, DeleteOldFilesCountLeavesRoomForOneMore) {
    TestFolder folder;
    MakeAgedFiles(folder, 7, 10);
    WriteText(folder / L"keep.log", "k");
    // This makes keep.log the oldest file, the first to go if its name were not given.
    SetWriteTime(folder / L"keep.log", 1);
    unsigned int failures = 99;
    CFileException error;
    // keep.log is not counted, which leaves seven files. A limit of 5 with room for one more lets
    // four stay, so 7 - 4 = 3 go: f6, f5 and f4.
    EXPECT_EQ(DeleteOldFilesCount(folder / L"*.log", 5, L"keep.log", &failures, &error), 3u);
    EXPECT_EQ(failures, 0u);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"f0.log", "f1.log", "f2.log", "f3.log", "keep.log"}));

    EXPECT_EQ(DeleteOldFilesCount(folder / L"*.log", 5, L"keep.log", nullptr, nullptr), 0u);
    // A limit of 0 switches deletion off; it doesn't mean that no file may stay.
    EXPECT_EQ(DeleteOldFilesCount(folder / L"*.log", 0, nullptr, nullptr, nullptr), 0u);
    // Without keepName the kept file counts and, being oldest, goes first.
    EXPECT_EQ(DeleteOldFilesCount(folder / L"*.log", 4, nullptr, nullptr, nullptr), 2u);
    // Five files were counted and three may stay under a limit of 4, so keep.log and then f3.log
    // went.
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"f0.log", "f1.log", "f2.log"}));
}

TEST(FileOperations, DeleteOldFilesSizeDeletesOldestUntilWithinLimit) {
    TestFolder folder;
    MakeAgedFiles(folder, 3, 600 * 1024);  // f2 oldest, then f1, f0
    // 1800 KiB are over the limit of 1024. Without f2 it is 1200, still over; without f1 it is
    // 600, so f0 stays.
    EXPECT_EQ(DeleteOldFilesSize(folder / L"*.log", 1, nullptr, nullptr, nullptr), 2u);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"f0.log"}));
    EXPECT_EQ(DeleteOldFilesSize(folder / L"*.log", 0, nullptr, nullptr, nullptr), 0u);
}

TEST(FileOperations, DeleteOldFilesSizeCountsButKeepsTheKeptFile) {
    TestFolder folder;
    MakeAgedFiles(folder, 3, 100 * 1024);
    WriteBytes(folder / L"big.log", Filled(2 * 1024 * 1024));
    unsigned int failures = 5;
    // big.log alone has 2048 KiB and may not be deleted, so the limit of 1024 is out of reach and
    // the three other files go in vain.
    EXPECT_EQ(DeleteOldFilesSize(folder / L"*.log", 1, L"big.log", &failures, nullptr), 3u);
    EXPECT_EQ(failures, 0u);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"big.log"}));
}

TEST(FileOperations, DeleteOldFilesBytesCountsEveryByte) {
    TestFolder folder;
    // In whole KiB such a file would count as 1 and keep.log as 0, so the totals below come out
    // right only when single bytes are added.
    MakeAgedFiles(folder, 3, 1500);  // f2 oldest, then f1, f0; each one whole KiB
    WriteBytes(folder / L"keep.log", Filled(700));
    SetWriteTime(folder / L"keep.log", 1);
    // 5200 bytes: f2 goes (3700), then f1 (2200), which is at the limit.
    EXPECT_EQ(DeleteOldFilesBytes(folder / L"*.log", 2200, L"keep.log", nullptr, nullptr), 2u);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"f0.log", "keep.log"}));
    // 1500 + 700 = 2200 equals the limit, and only a larger total causes deletion.
    EXPECT_EQ(DeleteOldFilesBytes(folder / L"*.log", 2200, L"keep.log", nullptr, nullptr), 0u);
    EXPECT_EQ(DeleteOldFilesBytes(folder / L"*.log", 0, nullptr, nullptr, nullptr), 0u);
    // One byte over: without keepName the kept file is the oldest and goes first.
    EXPECT_EQ(DeleteOldFilesBytes(folder / L"*.log", 2199, nullptr, nullptr, nullptr), 1u);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"f0.log"}));
}

TEST(FileOperations, DeleteSmallFilesUpToTheLimit) {
    TestFolder folder;
    WriteBytes(folder / L"empty.dat", {});
    WriteBytes(folder / L"one.dat", Filled(1));
    WriteBytes(folder / L"ten.dat", Filled(10));
    WriteBytes(folder / L"keep.dat", {});
    MakeFolder(folder / L"dir.dat");

    // A limit of 0 is meaningful here, unlike for old files: it selects empty files. empty.dat
    // goes and keep.dat is spared by its name.
    EXPECT_EQ(DeleteSmallFiles(folder / L"*.dat", 0, L"keep.dat", nullptr, nullptr), 1u);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"dir.dat", "keep.dat", "one.dat", "ten.dat"}));
    // The limit is inclusive, so ten.dat goes with one.dat, and keep.dat goes because no name is
    // given now. The folder dir.dat matches but is left alone.
    EXPECT_EQ(DeleteSmallFiles(folder / L"*.dat", 10, nullptr, nullptr, nullptr), 3u);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"dir.dat"}));
    EXPECT_EQ(DeleteSmallFiles(folder / L"*.none", 10, nullptr, nullptr, nullptr), 0u);
}

namespace {

// A read-only file cannot be deleted as a file.
void MakeReadOnly(const CString& path) { chmod(platform::ToUtf8(path).c_str(), 0444); }

}  // namespace

TEST(FileOperations, DeleteOldFilesCountCountsFailuresAndTakesNoSubstitute) {
    TestFolder folder;
    MakeAgedFiles(folder, 7, 10);  // f6 oldest
    // POSIX would let a read-only file be removed, since the folder's permissions decide; the
    // functions are expected to refuse it as Windows does.
    MakeReadOnly(folder / L"f6.log");
    MakeReadOnly(folder / L"f5.log");
    unsigned int failures = 99;
    CFileException error;
    // Four of seven may stay, so f6, f5 and f4 are chosen. The first two fail, which leaves one
    // deletion.
    EXPECT_EQ(DeleteOldFilesCount(folder / L"*.log", 5, nullptr, &failures, &error), 1u);
    EXPECT_EQ(failures, 2u);
    // The first failure is described: the oldest file, tried first.
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_NE(error.m_strFileName.Find(L"f6.log"), -1) << platform::ToUtf8(error.m_strFileName);
    // Only f4 went; f3 does not take the place of a file that could not be deleted.
    EXPECT_EQ(Listing(folder.Path()),
              (std::vector<std::string>{"f0.log", "f1.log", "f2.log", "f3.log", "f5.log", "f6.log"}));

    // Without the optional outputs a failure is still no reason to stop.
    EXPECT_EQ(DeleteOldFilesCount(folder / L"*.log", 5, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(Listing(folder.Path()).size(), 6u);
}

TEST(FileOperations, DeleteOldFilesSizeGoesOnPastAFailureWithTheTotalUnchanged) {
    TestFolder folder;
    MakeAgedFiles(folder, 3, 600 * 1024);  // f2 oldest, then f1, f0
    MakeReadOnly(folder / L"f2.log");
    unsigned int failures = 0;
    CFileException error;
    // 1800 KiB: f2 fails and its size still counts, so f1 (1200) and f0 (600) go as well.
    EXPECT_EQ(DeleteOldFilesSize(folder / L"*.log", 1, nullptr, &failures, &error), 2u);
    EXPECT_EQ(failures, 1u);
    EXPECT_NE(error.m_strFileName.Find(L"f2.log"), -1);
    // Had f2 been subtracted despite its failure, 1200 KiB would remain, f1 would bring that to
    // 600, and f0 would still be here.
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"f2.log"}));
}

TEST(FileOperations, DeleteSmallFilesCountsFailures) {
    TestFolder folder;
    WriteBytes(folder / L"a.dat", {});
    WriteBytes(folder / L"b.dat", {});
    MakeReadOnly(folder / L"a.dat");
    unsigned int failures = 0;
    CFileException error;
    // a.dat fails and b.dat is still deleted, so one failure doesn't end the run.
    EXPECT_EQ(DeleteSmallFiles(folder / L"*.dat", 0, nullptr, &failures, &error), 1u);
    EXPECT_EQ(failures, 1u);
    EXPECT_NE(error.m_strFileName.Find(L"a.dat"), -1);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"a.dat"}));
}
