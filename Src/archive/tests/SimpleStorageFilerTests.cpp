#include "CairnelTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/GtrExtraktor.h"
#include "archive/SimpleStorageFiler.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace cairnel_test;
namespace fs = std::filesystem;

namespace {

CString PathText(fs::path const& path) { return CString(path.wstring().c_str()); }

class StorageFilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = TempPath("storage-filer-" + std::to_string(++s_count));
        fs::create_directories(m_folder / "in");
        fs::create_directories(m_folder / "out");
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            m_boxes.push_back(text);
            return platform::DefaultMessageBoxAnswer(type);
        });
        m_filer.Create(L"Filer", nullptr);
        m_filer.m_sourceFolder = PathText(m_folder / "in") + L"\\";
        m_filer.m_targetFolder = PathText(m_folder / "out") + L"\\";
        m_filer.m_targetPath = m_filer.m_targetFolder + L"all.mzq";
    }
    void TearDown() override { platform::SetMessageBoxHook(m_previous); }
    // A file of `size` bytes, each the letter.
    fs::path Source(std::string const& name, size_t size, uint8_t letter, fs::path folder = {}) {
        const fs::path path = (folder.empty() ? m_folder / "in" : folder) / name;
        WriteBytes(path, std::vector<uint8_t>(size, letter));
        return path;
    }
    static size_t Count(std::vector<uint8_t> const& bytes, uint8_t letter) {
        return size_t(std::count(bytes.begin(), bytes.end(), letter));
    }

    static inline int s_count = 0;
    seatest::ScopedSeas m_seas;
    fs::path m_folder;
    CSimpleStorageFiler m_filer;
    std::vector<CString> m_boxes;
    platform::MessageBoxHook m_previous;
};

TEST_F(StorageFilerTest, FilesAreCopiedInBlocksOf8192Bytes) {
    struct Case {
        size_t size;
        std::vector<unsigned> blocks;
    };
    const Case cases[] = {
        {20000, {8192, 8192, 3616}},
        {16384, {8192, 8192, 0}},
        {0, {0}},
        {100, {100}},
    };
    CFile target(PathText(m_folder / "out" / "blocks.bin").GetString(), CFile::modeCreate | CFile::modeReadWrite);
    size_t total = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path source = Source("b.bin", c.size, 'b');
        EXPECT_EQ(m_filer.DateiAnhaengen(PathText(source), target), 1);
        EXPECT_EQ(m_filer.LetzteBloecke(), c.blocks);
        total += c.size;
        EXPECT_EQ(target.GetLength(), total);
    }
}

TEST_F(StorageFilerTest, MatchingFilesExtendTheTarget) {
    Source("a.mzq", 20000, 'a');
    Source("b.mzq", 9000, 'b');
    Source("c.mzq", 1, 'c');
    Source("d.txt", 50, 'd');
    fs::create_directories(m_folder / "in" / "folder.mzq");
    WriteBytes(m_folder / "out" / "all.mzq", std::vector<uint8_t>(10, 'x'));
    EXPECT_EQ(m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq"), 3);
    const std::vector<uint8_t> target = ReadBytes(m_folder / "out" / "all.mzq");
    EXPECT_EQ(target.size(), 10u + 20000 + 9000 + 1);
    EXPECT_EQ(std::vector<uint8_t>(target.begin(), target.begin() + 10), std::vector<uint8_t>(10, 'x'));
    EXPECT_EQ(Count(target, 'a'), 20000u);
    EXPECT_EQ(Count(target, 'b'), 9000u);
    EXPECT_EQ(Count(target, 'd'), 0u);
    // Sources stay; the settings were written.
    EXPECT_TRUE(fs::exists(m_folder / "in" / "a.mzq"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"FilerQuelle", 0, L""), m_filer.m_sourceFolder);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"FilerFilter", 0, L""), CString(L"*.mzq"));

    // Nothing found, and a target that cannot be opened: 0 files.
    EXPECT_EQ(m_filer.Sammeln(m_filer.m_sourceFolder, L"*.none"), 0);
    m_filer.m_targetPath = PathText(m_folder / "missing" / "all.mzq");
    EXPECT_EQ(m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq"), 0);
}

// Relative folders lie in the project folder, wherever the program was started; the same folder
// named once relatively and once in full is still refused without deletion.
TEST_F(StorageFilerTest, RelativeFoldersLieInTheProjectFolder) {
    Source("a.mzq", 300, 'a');
    Source("b.mzq", 200, 'b');
    seatest::ScopedProjectFolder project(PathText(m_folder) + L"\\");
    m_filer.m_sourceFolder = L"in\\";
    m_filer.m_targetFolder = L"out\\";
    m_filer.m_targetPath = L"out\\all.mzq";
    EXPECT_EQ(m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq"), 2);
    EXPECT_EQ(ReadBytes(m_folder / "out" / "all.mzq").size(), 500u);
    m_filer.m_targetFolder = PathText(m_folder / "in") + L"\\";
    m_filer.m_targetPath = L"in\\all.mzq";
    EXPECT_EQ(m_filer.Sammeln(L"in\\", L"*.mzq"), 0);
    EXPECT_FALSE(fs::exists(m_folder / "in" / "all.mzq"));
}

TEST_F(StorageFilerTest, SameFolderWithoutDeletionIsRefused) {
    Source("a.mzq", 100, 'a');
    m_filer.m_targetFolder = m_filer.m_sourceFolder;
    m_filer.m_targetPath = m_filer.m_sourceFolder + L"all.mzq";
    EXPECT_EQ(m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq"), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_GE(m_boxes[0].Find(L"Quell- und Zielverzeichnis sind identisch"), 0);
    EXPECT_FALSE(fs::exists(m_folder / "in" / "all.mzq"));
    EXPECT_NE(CSeaBase::ApplicationSea()->LookupGetString(L"FilerQuelle", 0, L""), m_filer.m_sourceFolder);
}

// The target matches its own filter: it must not be appended to itself nor deleted.
TEST_F(StorageFilerTest, SameFolderWithDeletionSkipsTheTarget) {
    Source("a.mzq", 20000, 'a');
    Source("b.mzq", 300, 'b');
    const fs::path target = Source("all.mzq", 7, 'x');
    m_filer.m_targetFolder = m_filer.m_sourceFolder;
    m_filer.m_targetPath = PathText(target);
    m_filer.m_deleteSources = 1;
    EXPECT_EQ(m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq"), 2);
    EXPECT_TRUE(m_boxes.empty());
    std::vector<fs::path> left;
    for (auto const& entry : fs::directory_iterator(m_folder / "in"))
        left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{target});
    const std::vector<uint8_t> bytes = ReadBytes(target);
    EXPECT_EQ(bytes.size(), 7u + 20000 + 300);
    EXPECT_EQ(Count(bytes, 'x'), 7u);
}

TEST_F(StorageFilerTest, ASourceThatCannotBeDeletedEndsTheRun) {
    const fs::path locked = Source("locked.mzq", 500, 'l');
    const fs::path plain = Source("plain.mzq", 300, 'p');
    ASSERT_TRUE(SetFileAttributesW(PathText(locked).GetString(), FILE_ATTRIBUTE_READONLY));
    m_filer.m_deleteSources = 1;
    const int count = m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq");
    // The locked file was appended but not counted; the plain one only when it came first.
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_EQ(count, fs::exists(plain) ? 0 : 1);
    const std::vector<uint8_t> target = ReadBytes(m_folder / "out" / "all.mzq");
    EXPECT_EQ(Count(target, 'l'), 500u);
    EXPECT_EQ(Count(target, 'p'), fs::exists(plain) ? 0u : 300u);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_GE(m_boxes[0].Find(L"locked.mzq"), 0);
    EXPECT_GE(m_boxes[0].Find(L"cannot be deleted automatically"), 0);
    SetFileAttributesW(PathText(locked).GetString(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(StorageFilerTest, DialogChoiceIsCheckedBeforeItCloses) {
    struct Case {
        SimpleStorageFilerChoice choice;
        bool ok;
        wchar_t const* message;
    };
    Case cases[] = {
        {{L"C:\\in", L"C:\\out", L"  ", L"*.mzq", 0}, false, L"Please enter a filename."},
        {{L"  ", L"C:\\out", L"x.mzq", L"*.mzq", 0}, false, L"Please name source and target directory."},
        {{L"C:\\in", L"", L"x.mzq", L"*.mzq", 0}, false, L"Please name source and target directory."},
        {{L" C:\\in ", L"C:\\out\\", L" x.mzq ", L"*.mzq", 1}, true, L""},
    };
    for (Case& c : cases) {
        CString message;
        EXPECT_EQ(c.choice.Check(message), c.ok);
        EXPECT_EQ(message, CString(c.message));
    }
    EXPECT_EQ(cases[3].choice.sourceFolder, CString(L"C:\\in\\"));
    EXPECT_EQ(cases[3].choice.targetFolder, CString(L"C:\\out\\"));
    EXPECT_EQ(cases[3].choice.targetName, CString(L"x.mzq"));
}

TEST_F(StorageFilerTest, ARunTakesTheDialogsChoiceAndReportsTheCount) {
    struct Dialog : SimpleStorageFilerDialog {
        CString target;
        bool Ask(SimpleStorageFilerChoice& choice) override {
            choice.targetName = L"glued.mzq";
            choice.filter = L"*.bin";
            choice.targetFolder = target;
            return true;
        }
    } dialog;
    dialog.target = PathText(m_folder / "out") + L"\\";
    Source("a.bin", 10, 'a');
    Source("b.bin", 10, 'b');
    RegisterSimpleStorageFilerDialog(&dialog);
    m_filer.OnPopupDialog();
    RegisterSimpleStorageFilerDialog(nullptr);
    EXPECT_EQ(ReadBytes(m_folder / "out" / "glued.mzq").size(), 20u);
    EXPECT_EQ(m_filer.m_filter, CString(L"*.bin"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], CString(L"2 Files concatenated."));
    // The settings come back at the next creation.
    CSimpleStorageFiler again;
    again.Create(L"Filer", nullptr);
    EXPECT_EQ(again.m_filter, CString(L"*.bin"));
}

}  // namespace

TEST_F(StorageFilerTest, AnArchiveAnotherProcessStillWritesIsLeftAlone) {
    // The storage module holds its archive open for editing while it writes a test.
    const fs::path busy = m_folder / "in" / "busy.mzq";
    {
        CFile file(PathText(busy).GetString(), CFile::modeCreate | CFile::modeWrite);
        ArchiveTree tree;
        tree.main->MessungDatenSetzen(1700000000, L"Typ", L"", L"PS1", L"S1");
        WriteTree(tree, file);
    }
    const std::vector<uint8_t> busyBytes = ReadBytes(busy);
    int exitCode = -1;
    RunTool("check " + platform::testing::ShellQuoted(busy.string()), &exitCode);
    ASSERT_EQ(exitCode, 0);
    Source("done.mzq", 300, 'd');
    m_filer.m_deleteSources = 1;
    CGtrExtraktor writer;
    ASSERT_TRUE(writer.Initialisieren(true));
    ASSERT_TRUE(writer.ArchivOeffnenLS(PathText(busy), false));
    // The filer of another process collects the finished file only.
    EXPECT_EQ(platform::testing::RunInChild([&] { return m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq"); }), 1);
    EXPECT_EQ(ReadBytes(busy), busyBytes);
    EXPECT_FALSE(fs::exists(m_folder / "in" / "done.mzq"));
    EXPECT_EQ(ReadBytes(m_folder / "out" / "all.mzq"), std::vector<uint8_t>(300, 'd'));
    // Once the writer is done, the archive is collected whole.
    writer.ArchivSchliessen();
    EXPECT_EQ(platform::testing::RunInChild([&] { return m_filer.Sammeln(m_filer.m_sourceFolder, L"*.mzq"); }), 1);
    EXPECT_FALSE(fs::exists(busy));
    std::vector<uint8_t> expected(300, 'd');
    expected.insert(expected.end(), busyBytes.begin(), busyBytes.end());
    EXPECT_EQ(ReadBytes(m_folder / "out" / "all.mzq"), expected);
}
