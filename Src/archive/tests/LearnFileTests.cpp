#include "CairnelTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/LearnChunks.h"
#include "archive/LearnFile.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "file-services/FileNames.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace cairnel_test;

namespace {

// The parameter databases of the evaluation library's learn tests: learn_edited.lake renumbers
// channel 1 to 2 and mode 3 to 0 of learn.lake.
std::filesystem::path LakeFixture(char const* name) {
    char const* data = std::getenv("SONVARA_TESTDATA");
    return std::filesystem::path(data ? data : "testdata") / ".." / ".." / "evaluation" / "testdata" / name;
}

size_t FindType(std::vector<uint8_t> const& bytes, char const* type) {
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, type, 4) == 0)
            return at;
    return std::string::npos;
}

class LearnFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadLake("learn.lake");
        m_values = std::make_unique<CQEvValueStore>();
        m_learn = std::make_unique<CQEvLearnStore>(*m_values, 2);
        PrWin::InstallOutputHandler([this](PrWin::Category, PrWin::Style, wchar_t const* text) { m_output += text; });
    }
    void TearDown() override {
        PrWin::UninstallOutputHandler();
        m_learn.reset();
        m_values.reset();
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }
    void LoadLake(char const* name) {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(LakeFixture(name).c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    }
    void Learn(QClavis const& key, float value, int mode) { LearnSingleValue(*m_values, *m_learn, key, value, mode); }
    // A learn file of two single values of mode 1 (channels 1 and 2) and one of mode 3.
    std::filesystem::path WriteLearnFile() {
        Learn(QClavis(1, 1001, 1, 5, 150, 2), 1.0f, 1);
        Learn(QClavis(1, 1001, 2, 5, 150, 2), 2.0f, 1);
        Learn(QClavis(3, 1001, 1, 5, 150, 2), 3.0f, 3);
        const auto path =
            TempPath(std::string("learn-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".qrc");
        CQLearnFile file(m_learn.get());
        file.SetPath(CString(path.c_str()));
        EXPECT_TRUE(file.Write());
        return path;
    }

    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    std::unique_ptr<CQEvValueStore> m_values;
    std::unique_ptr<CQEvLearnStore> m_learn;
    std::wstring m_output;
};

TEST_F(LearnFileTest, LearnedValuesFollowTheirNamesIntoARenumberedDatabase) {
    const auto path = WriteLearnFile();
    const auto bytes = ReadBytes(path);
    // One main chunk with the two content chunks, found by their magics.
    const size_t tables = FindType(bytes, "QTSt");
    const size_t learned = FindType(bytes, "QLDC");
    ASSERT_NE(tables, std::string::npos);
    ASSERT_LT(tables, learned);
    EXPECT_EQ(platform::le::GetU32(bytes.data() + tables - 4), 109581u);
    EXPECT_EQ(platform::le::GetU32(bytes.data() + learned - 4), 1699341u);
    EXPECT_EQ(platform::le::GetU32(bytes.data() + tables + 4), 0u);  // data version
    EXPECT_EQ(platform::le::GetU32(bytes.data() + tables + 8), 1953u);
    EXPECT_EQ(platform::le::GetU32(bytes.data() + learned + 8), 1954u);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    LoadLake("learn_edited.lake");
    CQEvValueStore values;
    CQEvLearnStore store(values, -1);
    CQLearnFile file(&store);
    ASSERT_TRUE(file.LoadFile(CString(path.c_str())));
    auto const& singles = store.LearnedSingleValue();
    ASSERT_EQ(singles.size(), 2u);
    EXPECT_EQ(singles.at(QClavis(1, 1001, 2, 5, 150, 2)).Mean, 1.0f);
    EXPECT_EQ(singles.at(QClavis(1, 1001, 1, 5, 150, 2)).Mean, 2.0f);
    // Mode 3 has no namesake any more: its value is dropped, not filed under id 0.
    EXPECT_EQ(singles.count(QClavis(0, 1001, 1, 5, 150, 2)), 0u);
}

// The Python tool's learn file names its ids differently: each value is found under the current
// id of its names; the one whose mode name the database lacks is dropped.
TEST_F(LearnFileTest, APythonWrittenLearnFileTranslatesByNames) {
    const auto folder = TempPath("python-learn");
    std::filesystem::create_directories(folder);
    RunTool("fixtures " + folder.string());
    CQEvValueStore values;
    CQEvLearnStore store(values, -1);
    CQLearnFile file(&store);
    ASSERT_TRUE(file.LoadFile(CString((folder / "learn.qrc").c_str())));
    auto const& singles = store.LearnedSingleValue();
    ASSERT_EQ(singles.size(), 2u);
    EXPECT_EQ(singles.at(QClavis(1, 1001, 2, 5, 150, 2)).Mean, 1.5f);
    EXPECT_EQ(singles.at(QClavis(1, 1001, 2, 5, 150, 2)).LearnCount, 3u);
    EXPECT_EQ(singles.at(QClavis(1, 1001, 1, 5, 150, 2)).Mean, 2.5f);
}

TEST_F(LearnFileTest, AFileThatDoesNotReadWholeLeavesStoreAndFileAsTheyWere) {
    const auto path = WriteLearnFile();
    const auto good = ReadBytes(path);
    const size_t learned = FindType(good, "QLDC");
    struct Case {
        char const* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto newer = good;
    platform::le::PutU32(newer.data() + learned + 4, 1);  // data version of a later program
    cases.push_back({"newer version", newer});
    auto cut = good;
    cut.resize(good.size() - 9);  // the last chunk states a length past the file
    cases.push_back({"cut short", cut});
    auto table = good;
    platform::le::PutU32(table.data() + learned + 8 + 16 + 8, 2004);  // a table id no learner has
    cases.push_back({"unknown table", table});
    for (Case const& c : cases) {
        CQEvValueStore values;
        CQEvLearnStore store(values, -1);
        store.LearnedSingleValue() = m_learn->LearnedSingleValue();
        const auto before = store.LearnedSingleValue().size();
        const auto damaged = TempPath("damaged.qrc");
        WriteBytes(damaged, c.bytes);
        m_output.clear();
        CQLearnFile file(&store);
        EXPECT_FALSE(file.LoadFile(CString(damaged.c_str()))) << c.what;
        EXPECT_NE(m_output.find(L"Error reading learnfile"), std::wstring::npos) << c.what;
        EXPECT_EQ(store.LearnedSingleValue().size(), before) << c.what;
        EXPECT_EQ(store.LearnedSingleValue().at(QClavis(1, 1001, 2, 5, 150, 2)).Mean, 2.0f) << c.what;
        EXPECT_EQ(ReadBytes(damaged), c.bytes) << c.what;
    }
}

// Learn parameters of learn.lake: both time stamps 1700000000, count 0, for mode 3 only.
// A learn file that cannot take the place of the old one is named; nothing is left beside it.
TEST_F(LearnFileTest, AFileThatCannotTakeItsPlaceIsNamed) {
    Learn(QClavis(1, 1001, 1, 5, 150, 2), 1.0f, 1);
    const auto path = TempPath("learn-in-the-way.qrc");
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "inside");
    CQLearnFile file(m_learn.get());
    file.SetPath(CString(path.c_str()));
    m_output.clear();
    EXPECT_FALSE(file.Write());
    EXPECT_NE(m_output.find(L"CQLearnFileDlg::WriteLearnFile(): "), std::wstring::npos) << m_output;
    EXPECT_NE(m_output.find(CString(path.c_str()).GetString()), std::wstring::npos) << m_output;
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    std::filesystem::remove_all(path);
}

TEST_F(LearnFileTest, ReconcilingWithTheLearnParameters) {
    const int32_t restart = m_learn->NrToLearn(QClavis(3, 1001, 1, 5, 150, 1)).first;
    const struct {
        int mode;
        int64_t start;
        int64_t set;
        int32_t remaining;
        uint32_t count;
    } cases[] = {
        {3, 1600000000, 1800000000, restart, 0},  // learned before the parameters' start: restarted
        {3, 1800000000, 1600000000, 0, 7},        // target set before their change: the new count
        {3, 1800000000, 1800000000, 9, 7},        // newer than both: unchanged
        {4, 1600000000, 1600000000, 9, 7},        // a key without learn parameters: skipped
    };
    for (auto const& c : cases) {
        m_learn->LearnedSingleValue().clear();
        QEvLearnSValue item(9, 7, 9, 1.0f, 1.0f);
        item.StartTime = c.start;
        item.UpdateTime = c.set;
        const QClavis key(c.mode, 1001, 1, 5, 150, 1);
        m_learn->LearnedSingleValue()[key] = item;
        CQLearnFile(m_learn.get()).Reconcile(m_instance);
        QEvLearnSValue const& after = m_learn->LearnedSingleValue().at(key);
        EXPECT_EQ(after.Remaining, c.remaining) << c.mode << " " << c.start;
        EXPECT_EQ(after.LearnCount, c.count) << c.mode << " " << c.start;
    }
}

// A scalar track learned before its parameters' start loses its entries; a curve track in the
// same place restarts each of its entries.
TEST_F(LearnFileTest, ReconcilingTracksOnTheirFirstEntry) {
    const QClavis key(3, 2001, 1, 2, 152, 7);
    const unsigned track = m_values->TrackScalarStore().GenerateKeyOfQuinter(key);
    auto& entries = m_learn->LearnedScalarTrack().Map()[QIdx1(int32_t(track))];
    QEvLearnSValue early(9, 7, 9, 1.0f, 1.0f);
    early.StartTime = 1600000000;
    QEvLearnSValue late = early;
    late.StartTime = 1800000000;
    entries[1] = early;
    entries[2] = late;
    // A second track, newer than its parameters, with its target set before their change.
    const QClavis other(3, 5000, 1, 2, 160, 7);
    const unsigned second = m_values->TrackScalarStore().GenerateKeyOfQuinter(other);
    QEvLearnSValue kept(9, 7, 9, 1.0f, 1.0f);
    kept.StartTime = 1800000000;
    kept.UpdateTime = 1600000000;
    m_learn->LearnedScalarTrack().Map()[QIdx1(int32_t(second))][5] = kept;
    CQLearnFile(m_learn.get()).Reconcile(m_instance);
    EXPECT_TRUE(m_learn->LearnedScalarTrack().Map().at(QIdx1(int32_t(track))).empty());
    QEvLearnSValue const& after = m_learn->LearnedScalarTrack().Map().at(QIdx1(int32_t(second))).at(5);
    EXPECT_EQ(after.Remaining, 0);
    EXPECT_EQ(after.LearnCount, 7u);
}

TEST_F(LearnFileTest, ChunksWithoutAStoreRefuseWithCode8) {
    CQTableChunk tables;
    tables.Create(L"QTableStore", nullptr);
    CQLearnDataChunk learned;
    learned.Create(L"QLearnDataStore", nullptr);
    EXPECT_EQ(tables.Magic(), 109581u);
    EXPECT_EQ(learned.Magic(), 1699341u);
    const auto path = TempPath("nostore.bin");
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeReadWrite);
    for (CStoreModule* chunk : {static_cast<CStoreModule*>(&tables), static_cast<CStoreModule*>(&learned)}) {
        try {
            chunk->WriteChunk(file, 0);
            ADD_FAILURE();
        } catch (CStorageException const& error) {
            EXPECT_EQ(error.m_code, CStorageException::NoLearnStore);
            EXPECT_EQ(error.m_message, L"CQEvLearnStore not initialized");
        }
        EXPECT_THROW(chunk->ReadChunk(file), CStorageException);
    }
    EXPECT_EQ(file.GetLength(), 0u);
    // Without a store a learn file does nothing.
    CQLearnFile inert(nullptr);
    inert.SetPath(CString(path.c_str()));
    EXPECT_FALSE(inert.Write());
    EXPECT_FALSE(inert.LoadFile(CString(path.c_str())));
    EXPECT_EQ(inert.ProjectCommand(CQLearnFile::ProjectReset, L"", L""), 0);
}

TEST_F(LearnFileTest, PathsFromTheParameterSetAndTheConfiguration) {
    const CString folder = CString(TempPath("learnfolder").c_str()) + L"/";
    CSeaBase::ApplicationSea()->LookupSetString(L"LearnArchivePath", folder);
    EXPECT_EQ(CQLearnFile::LearnFolder(), folder);
    // learn.lake names its learn file.
    EXPECT_EQ(CQLearnFile::LearnFilePath(m_instance), folder + L"learn archive.zip");
    // A relative folder lies in the locals folder, not in the project folder.
    CSeaBase::ApplicationSea()->LookupSetString(L"LearnArchivePath", L"Learned/Bench 3");
    seatest::ScopedProjectFolder project(folder);
    ASSERT_NE(CSeaBase::DefaultLocalsPath(), folder);
    CString const locals = FileIO::withSeparator(CSeaBase::DefaultLocalsPath());
    EXPECT_EQ(std::wstring(CQLearnFile::LearnFolder()), std::wstring(locals + L"Learned/Bench 3\\"));
    EXPECT_EQ(std::wstring(CQLearnFile::LearnFilePath(m_instance)),
              std::wstring(locals + L"Learned/Bench 3\\learn archive.zip"));
}

TEST_F(LearnFileTest, ResettingTheProjectBacksTheLearnFilesUp) {
    const auto folder = TempPath("backups");
    std::filesystem::create_directories(folder);
    CSeaBase::ApplicationSea()->LookupSetString(L"LearnArchivePath", CString(folder.c_str()) + L"/");
    WriteBytes(folder / "a.qrc", {1, 2, 3});
    WriteBytes(folder / "a.qrc.bak", {9});
    WriteBytes(folder / "b.txt", {7});
    CQLearnFile file(m_learn.get());
    EXPECT_EQ(file.ProjectCommand(CQLearnFile::ProjectReset, L"", L""), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.qrc"));
    EXPECT_EQ(ReadBytes(folder / "a.qrc.bak"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::exists(folder / "b.txt"));
}

// Copying the project takes the learn files along into the target's learn folder; restoring
// brings them back after backing up the present ones. A learn folder outside the project is
// left alone.
TEST_F(LearnFileTest, ProjectCopiesTakeTheLearnFilesAlong) {
    const std::filesystem::path locals = TempPath("locals");
    const std::filesystem::path target = TempPath("target");
    std::filesystem::create_directories(locals / "LearnData");
    std::filesystem::create_directories(target);
    // The locals folder of a memory-only configuration is the working folder.
    const auto working = std::filesystem::current_path();
    m_seas.Seas().Cleanup();
    std::filesystem::current_path(locals);
    ASSERT_TRUE(m_seas.Seas().InitMemoryOnly());
    std::filesystem::current_path(working);
    CSeaBase::ApplicationSea()->LookupSetString(L"LearnArchivePath", CString((locals / "LearnData").c_str()) + L"/");
    WriteBytes(locals / "LearnData" / "a.qrc", {1});
    CQLearnFile file(m_learn.get());
    EXPECT_EQ(
        file.ProjectCommand(CQLearnFile::ProjectCopy, CString(TempPath("elsewhere").c_str()), CString(target.c_str())),
        0);
    EXPECT_FALSE(std::filesystem::exists(target / "LearnData"));
    EXPECT_EQ(file.ProjectCommand(CQLearnFile::ProjectCopy, CString(locals.c_str()), CString(target.c_str())), 0);
    EXPECT_EQ(ReadBytes(target / "LearnData" / "a.qrc"), (std::vector<uint8_t>{1}));
    WriteBytes(target / "LearnData" / "a.qrc", {2});
    EXPECT_EQ(file.ProjectCommand(CQLearnFile::ProjectRestore, L"", CString(target.c_str())), 0);
    EXPECT_EQ(ReadBytes(locals / "LearnData" / "a.qrc"), (std::vector<uint8_t>{2}));
    EXPECT_EQ(ReadBytes(locals / "LearnData" / "a.qrc.bak"), (std::vector<uint8_t>{1}));
}

}  // namespace
