// The sequencer's history files and moving-average machines: settings lines, registration,
// saving and loading per type and platform (read back by an independent Python reader), bad
// files, and the project back-up and restore.
#include "HistoryTestSupport.h"

#include "evaluation/QEvSequencerHistory.h"

#include "Bellcove/ResourceList.h"
#include "module-framework/ProjectBackupInfo.h"

#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <filesystem>
#include <sstream>

namespace {

using namespace learntest;
using namespace historytest;
namespace fs = std::filesystem;

// The history's constructor takes an owner object. The tests need nothing from it beyond being a
// CObject that outlives the history.
struct HistoryOwner : CObject {};

CString Wide(fs::path const& path) { return CString(path.wstring().c_str()); }

// Gives each test a project folder of its own with an application sea, the parameter tables, an
// empty value store and a history bound to that store. Depths and machines are not set here, so a
// test that needs them calls SetUpStores first.
class SequencerHistoryTest : public ::testing::Test {
protected:
    // The order matters: the sea file must exist before InitAppDirect opens it, the lake must be
    // read before the tables are taken from it, and the value store must exist before the history
    // that refers to it. If an assertion fails here, the test body is skipped but TearDown still
    // runs.
    void SetUp() override {
        fs::create_directories(Project());
        WriteBytes(Project() / "app.sea", "A: 1\n");
        ASSERT_TRUE(m_seas.InitAppDirect(Wide(Project() / "app.sea")));
        // The lake is shared by the whole process, so parameters left by an earlier test have to
        // go before the fixture is read.
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(Wide(Fixture("learn.lake"))));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        m_values = std::make_unique<CQEvValueStore>();
        m_history = std::make_unique<CQEvSequencerHistory>(*m_values, &m_owner, L"Sequencer");
    }
    void TearDown() override {
        // The history goes first because it was built on a reference to *m_values. The tables and
        // seas follow once nothing built on them is left.
        m_history.reset();
        m_values.reset();
        m_instance.PurgeTables();
        m_seas.Cleanup();
        CParameterLake::Lake().clear();
    }

    fs::path Top() const { return m_folder / "projects"; }
    fs::path Project() const { return Top() / "Gearbox"; }
    fs::path History() const { return Project() / "History"; }

    // The final-value history of depth 3 and two machines, as the sequencer keeps them.
    void SetUpStores(CQEvValueStore& values, CQEvSequencerHistory& history) {
        // The depth is set on both sides: on the store that keeps the final values and on the
        // history that saves them. The other three depths stay 0.
        values.SetHistoryDepth(3);
        history.SetHistoryDepths({3, 0, 0, 0});
        // The machines start with handle -1 and no store. CreateMachineStores supplies the stores,
        // and Feed and SaveHistory depend on them.
        history.Machines() = {{L"MA-Fast", 1, -1, nullptr}, {L"MA-Slow", 4, -1, nullptr}};
        history.CreateMachineStores(false);
    }
    void SetUpStores() { SetUpStores(*m_values, *m_history); }

    // Test objects with single values and a scalar track: into the history, then learned.
    void Feed(int objects, float offset = 0.0f) {
        // Values differ by object and by sensor, so mixed-up records show. With offset 0, sensor 2
        // of the second object (k = 1) gets 10 * 2 + 0.25 = 20.25.
        for (int k = 0; k < objects; ++k) {
            // Clears the current values at the start of a round, not at its end, so the last
            // object's values are still in the store when Feed returns.
            m_values->DismissValues();
            for (int sensor = 1; sensor <= 5; ++sensor)
                m_values->InsertSValue(SingleKey(sensor),
                                       QEvStoreSValue(offset + 10.0f * sensor + 0.25f * k, 0.5f * k,
                                                      QVInstrumentParam::evalNone, 1.0f, 2.0f),
                                       Pa(), 1);
            // Four points at positions 1 to 4. For k = 1 and offset 0 their values are 1, 2, 3 and
            // 4.
            for (int i = 0; i < 4; ++i)
                m_values->TrackScalarStore().InsertValue(kLearnTrack, int64_t(i + 1), offset + float(i + k), Pa(), 22,
                                                         SignalBase::measuring_expire_t(1), 1);
            // Both steps work on the values of this round: they are copied into the history and
            // then learned by the machines, before the next round dismisses them.
            m_values->CopyToHistoryStore();
            m_values->validated();
            m_history->LearnMachines(3, QEval::seMeasurementEnd);
        }
    }

    TempFolder m_folder;
    CSeaBase m_seas;
    CQtParamInstance m_instance;
    HistoryOwner m_owner;
    // Declared before m_history, and members are destroyed in reverse order, so the store outlives
    // the history that refers to it even without TearDown.
    std::unique_ptr<CQEvValueStore> m_values;
    std::unique_ptr<CQEvSequencerHistory> m_history;
};

// ---- Machines ----

TEST_F(SequencerHistoryTest, MachineLinesReadNameAndProcedureAndWriteTheHandle) {
    CResourceList list(CSeaBase::ApplicationSea(), CString(L"Sequencer-MA-Params"));
    // The quotes keep a name with a blank together as one field. The trailing 7 looks like a
    // handle, and reading must ignore it.
    list.AddLineTail()->SetSeaLine(L"\"Fast one\" 1 7");
    list.AddLineTail()->SetSeaLine(L"Slow 4");
    m_history->ReadParams();
    auto& machines = m_history->Machines();
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0].name, L"Fast one");
    EXPECT_EQ(machines[0].learnProcedure, 1);
    EXPECT_EQ(machines[0].handle, -1) << "the handle of a line is not read";
    EXPECT_EQ(machines[1].name, L"Slow");
    EXPECT_EQ(machines[1].learnProcedure, 4);
    EXPECT_EQ(machines[1].store, nullptr);

    // With true the stores are registered and the machines receive real handles, which WriteParams
    // then puts in the third column. The name with a blank is written in quotes again, the other
    // without.
    m_history->CreateMachineStores(true);
    m_history->WriteParams();
    EXPECT_EQ(verdantest::ApplicationListLines(L"Sequencer-MA-Params"),
              (std::vector<std::wstring>{L"\"Fast one\" 1 " + std::to_wstring(machines[0].handle),
                                         L"Slow 4 " + std::to_wstring(machines[1].handle)}));
}

TEST_F(SequencerHistoryTest, WithoutAListTheMachinesStayAndNothingIsWrittenBeforeReading) {
    m_history->Machines() = {{L"Kept", 2, -1, nullptr}};
    // WriteParams before any ReadParams must leave the sea alone, otherwise the machines in memory
    // would overwrite settings that were not looked at yet.
    m_history->WriteParams();
    EXPECT_NE(
        CResourceList(static_cast<CResourceSea const*>(CSeaBase::ApplicationSea()), CString(L"Sequencer-MA-Params"))
            .Status(),
        1)
        << "written before it was read";
    // A missing list is not an empty one: the machine set in memory has to survive the read.
    m_history->ReadParams();
    ASSERT_EQ(m_history->Machines().size(), 1u);
    EXPECT_EQ(m_history->Machines()[0].name, L"Kept");
}

// Copies of a machine share one store, and its registration lives as long as the last of them.
// Code that keeps a copy therefore keeps the handle valid.
TEST_F(SequencerHistoryTest, TheLastCopyOfAMachineReleasesItsRegistration) {
    auto& registry = CEvStoreServer<CQEvLearnStore>::Object();
    m_history->Machines() = {{L"MA-Fast", 1, -1, nullptr}};
    m_history->CreateMachineStores(true);
    // Saved as a number because the machine it belongs to is cleared below, while the registry is
    // still asked for it.
    const int handle = m_history->Machines()[0].handle;
    ASSERT_GT(handle, 0);
    EXPECT_EQ(registry.Store(handle), m_history->Machines()[0].store.get());
    EXPECT_EQ(registry.StoreName(handle), L"MA-Fast");

    CQEvSequencerHistory::SMAMachine copy = m_history->Machines()[0];
    m_history->Machines().clear();
    EXPECT_EQ(registry.Store(handle), copy.store.get()) << "a copy still holds the store";
    // Assigning an empty machine drops the last reference. After that the handle yields neither a
    // store nor a name.
    copy = CQEvSequencerHistory::SMAMachine();
    EXPECT_EQ(registry.Store(handle), nullptr);
    EXPECT_EQ(registry.StoreName(handle), L"");
}

TEST_F(SequencerHistoryTest, MachinesLearnWhatTheValueStoreHolds) {
    SetUpStores();
    Feed(2);
    // Checks both learning procedures, 1 and 4. A machine that was skipped would still have an
    // empty table.
    for (auto const& machine : m_history->Machines())
        EXPECT_FALSE(machine.store->LearnedSingleValue().empty()) << machine.name.GetString();
}

// ---- Names ----

TEST_F(SequencerHistoryTest, FileNamesFollowPlatformAndType) {
    // Platform and type are joined by an underscore only if both are present. Characters unfit for
    // a file name are replaced: ":" and "/" become "-", and "*" becomes ".", so "P:7" with
    // "Gear/4*" gives "P-7_Gear-4.".
    const struct {
        const wchar_t* platform;
        const wchar_t* type;
        const wchar_t* base;
    } cases[] = {
        {L"P7", L"Gear-4", L"P7_Gear-4"},     {L"", L"Gear-4", L"Gear-4"}, {L"P7", L"", L"P7"}, {L"", L"", L""},
        {L"P:7", L"Gear/4*", L"P-7_Gear-4."},
    };
    for (auto const& c : cases) {
        m_history->SetCandidate(c.platform, c.type);
        EXPECT_EQ(m_history->BaseName(), c.base) << c.platform << " " << c.type;
    }
    m_history->SetCandidate(L"P7", L"Gear-4");
    // Both kinds share the folder and the base name and differ only in the extension, so one
    // candidate owns a pair of files.
    EXPECT_EQ(m_history->FilePath(CQEvSequencerHistory::fkValueHistory),
              CSeaBase::DefaultLocalsPath() + L"History\\P7_Gear-4.dhf");
    EXPECT_EQ(m_history->FilePath(CQEvSequencerHistory::fkMachines),
              CSeaBase::DefaultLocalsPath() + L"History\\P7_Gear-4.ma");
}

// ---- Saving and loading ----

TEST_F(SequencerHistoryTest, SavedFilesReadFieldForFieldByThePythonReader) {
    SetUpStores();
    // Four objects are one more than the history depth of 3, so the save happens with the history
    // filled beyond its depth.
    Feed(4);
    m_history->SetCandidate(L"P7", L"Gear-4");
    ASSERT_TRUE(m_history->SaveHistory());
    // Without this check two empty dumps would compare equal and the test would prove nothing.
    ASSERT_FALSE(m_values->SingleValueMapSectionHistory().empty());
    // The expected text comes from the stores in memory and the other side from a separate reader,
    // so an error shared by the program's own save and load code cannot hide here.
    EXPECT_EQ(PythonDump("dhf", History() / "P7_Gear-4.dhf"), ValueHistoryText(*m_values));
    EXPECT_EQ(PythonDump("ma", History() / "P7_Gear-4.ma"), MachinesText(*m_history));
    EXPECT_NE(MachinesText(*m_history).find("sv 1 "), std::string::npos);
}

TEST_F(SequencerHistoryTest, ARestartedSequencerReadsTheSameStoresBack) {
    SetUpStores();
    Feed(5);
    m_history->SetCandidate(L"P7", L"Gear-4");
    ASSERT_TRUE(m_history->SaveHistory());
    // Taken as text before the stores are destroyed, since the objects themselves are gone when
    // the comparison is made.
    const std::string values = ValueHistoryText(*m_values);
    // Loading cleans the learned tables up against the parameter database.
    for (auto const& machine : m_history->Machines())
        machine.store->CleanUp();
    // Taken after CleanUp, because the loaded machines are cleaned as well. A text from before
    // could contain entries that loading removes.
    const std::string machines = MachinesText(*m_history);
    ASSERT_NE(machines.find("sv 1 "), std::string::npos);
    // A copy, not a reference: the store it comes from is replaced a few lines below.
    const auto counters = m_values->FinalScalarStore().SectionCounterMap();

    // Same order as in TearDown: the history must be gone before the value store it refers to is
    // replaced.
    m_history.reset();
    m_values = std::make_unique<CQEvValueStore>();
    m_history = std::make_unique<CQEvSequencerHistory>(*m_values, &m_owner, L"Sequencer");
    // The new stores get their depths and machines before LoadHistory, which fills them from the
    // files.
    SetUpStores();
    m_history->SetCandidate(L"P7", L"Gear-4");
    ASSERT_TRUE(m_history->LoadHistory());
    EXPECT_EQ(ValueHistoryText(*m_values), values);
    EXPECT_EQ(MachinesText(*m_history), machines);
    EXPECT_EQ(m_values->FinalScalarStore().SectionCounterMap(), counters);
}

TEST_F(SequencerHistoryTest, EachPlatformOfATypeHasItsOwnFiles) {
    SetUpStores();
    Feed(2);
    m_history->SetCandidate(L"P7", L"Gear-4");
    ASSERT_TRUE(m_history->SaveHistory());
    const std::string first = ValueHistoryText(*m_values);
    // Fed on top of the first two objects without clearing the history. The offset of 100 makes
    // the second platform's content clearly different.
    Feed(2, 100.0f);
    m_history->SetCandidate(L"P8", L"Gear-4");
    ASSERT_TRUE(m_history->SaveHistory());
    const std::string second = ValueHistoryText(*m_values);
    ASSERT_NE(first, second);

    // One set of stores serves both platforms. SetCandidate picks the files and LoadHistory
    // replaces the content, so the text must match exactly, with nothing left from the platform
    // before.
    m_history->SetCandidate(L"P7", L"Gear-4");
    ASSERT_TRUE(m_history->LoadHistory());
    EXPECT_EQ(ValueHistoryText(*m_values), first);
    m_history->SetCandidate(L"P8", L"Gear-4");
    ASSERT_TRUE(m_history->LoadHistory());
    EXPECT_EQ(ValueHistoryText(*m_values), second);
}

// Having nothing to save counts as success: SaveHistory answers true and does not even create the
// folder.
TEST_F(SequencerHistoryTest, NothingToKeepWritesNoFile) {
    m_history->SetCandidate(L"P7", L"Gear-4");
    EXPECT_TRUE(m_history->SaveHistory()) << "all depths 0 and no machine";
    EXPECT_FALSE(fs::exists(History()));

    SetUpStores();
    Feed(1);
    // The base name would be "P7" here, which is not empty, yet without a type nothing is written.
    m_history->SetCandidate(L"P7", L"");
    EXPECT_TRUE(m_history->SaveHistory()) << "no type";
    EXPECT_FALSE(fs::exists(History()));

    m_history->SetCandidate(L"", L"");
    // Loading is stricter than saving: without a name it answers false.
    EXPECT_FALSE(m_history->LoadHistory()) << "no name";
}

TEST_F(SequencerHistoryTest, MissingFilesLeaveTheStoresAsTheyAre) {
    SetUpStores();
    Feed(2);
    const std::string values = ValueHistoryText(*m_values);
    const std::string machines = MachinesText(*m_history);
    // The capture starts after the feeding, so it holds just what loading prints.
    OutputCapture output;
    m_history->SetCandidate(L"P7", L"New");
    // A type that was not saved before is a normal case: the load succeeds without a message, and
    // the stores keep what they held.
    EXPECT_TRUE(m_history->LoadHistory());
    EXPECT_EQ(ValueHistoryText(*m_values), values);
    EXPECT_EQ(MachinesText(*m_history), machines);
    EXPECT_EQ(output.text(), L"");
}

TEST_F(SequencerHistoryTest, AFailedSaveKeepsTheOldFile) {
    SetUpStores();
    Feed(2);
    m_history->SetCandidate(L"P7", L"Gear-4");
    ASSERT_TRUE(m_history->SaveHistory());
    const std::string values = ReadBytes(History() / "P7_Gear-4.dhf");
    const std::string machines = ReadBytes(History() / "P7_Gear-4.ma");
    // Changes both the history and the machines, so a save that got through would alter the files
    // and be noticed.
    Feed(2, 50.0f);

    // The hook returns an error number for the step it wants to fail and 0 for the others. Here
    // writing the data fails as if the disk were full.
    platform::SetAtomicWriteHook(
        [](platform::AtomicWriteStep step) { return step == platform::AtomicWriteStep::Write ? ENOSPC : 0; });
    const bool saved = m_history->SaveHistory();
    // The hook applies to the whole process, so it is removed before the checks and before the
    // next save. That is why the result is kept in a variable first.
    platform::SetAtomicWriteHook(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(History() / "P7_Gear-4.dhf"), values);
    EXPECT_EQ(ReadBytes(History() / "P7_Gear-4.ma"), machines);

    // A machine without its store cannot be written: the old machine file stays.
    m_history->Machines().push_back({L"Unmade", 1, -1, nullptr});
    EXPECT_FALSE(m_history->SaveHistory());
    // The two files are saved independently: the value history is renewed although the call as a
    // whole reports failure because of the machines.
    EXPECT_NE(ReadBytes(History() / "P7_Gear-4.dhf"), values);
    EXPECT_EQ(ReadBytes(History() / "P7_Gear-4.ma"), machines);
}

// ---- Bad files ----

class BadHistoryFileTest : public SequencerHistoryTest {
protected:
    // Saved files of two objects, then stores that hold something else.
    void SetUp() override {
        SequencerHistoryTest::SetUp();
        SetUpStores();
        // Three objects fill the history up to its depth of 3.
        Feed(3);
        m_history->SetCandidate(L"P7", L"Gear-4");
        ASSERT_TRUE(m_history->SaveHistory());
        // The good bytes are kept in memory because each check deletes the files and writes a
        // damaged one in their place.
        m_dhf = ReadBytes(History() / "P7_Gear-4.dhf");
        m_ma = ReadBytes(History() / "P7_Gear-4.ma");
    }

    // Loads the bytes as the file of the kind (the other file removed): the message and purged
    // stores of that kind.
    void ExpectUnreadable(fs::path const& file, std::string const& bytes, std::string const& what) {
        // With both files gone and one written back, a failed load can only come from the kind
        // under test.
        fs::remove(History() / "P7_Gear-4.dhf");
        fs::remove(History() / "P7_Gear-4.ma");
        WriteBytes(file, bytes);
        // Puts something into the history and the machines again. Otherwise the stores purged by
        // the previous call would make the checks for empty stores pass by themselves.
        Feed(1, 7.0f);
        OutputCapture output;
        EXPECT_FALSE(m_history->LoadHistory()) << what;
        const auto kind =
            file.extension() == ".dhf" ? CQEvSequencerHistory::fkValueHistory : CQEvSequencerHistory::fkMachines;
        auto const reports = output.reports();
        // Fatal, because back() on an empty list of reports would be undefined.
        ASSERT_FALSE(reports.empty()) << what;
        auto const& report = reports.back();
        EXPECT_EQ(report.text, L"CQEvSequencer::LoadHistory() :Error reading history file " +
                                   std::wstring(m_history->FilePath(kind).GetString()) + L"\n")
            << what;
        EXPECT_EQ(report.category, PrWin::CatInternal);
        EXPECT_EQ(report.style, PrWin::StyleWarning);
        // A bad value history empties the history, its counter and the current values alike, so no
        // part of a half-read file is left.
        if (kind == CQEvSequencerHistory::fkValueHistory) {
            EXPECT_TRUE(m_values->SingleValueMapSectionHistory().empty()) << what;
            EXPECT_EQ(m_values->HistoryCounter(), 0) << what;
            EXPECT_TRUE(m_values->empty()) << what;
        } else {
            // The machines stay in the list with their stores. What is purged is the learned
            // content.
            for (auto const& machine : m_history->Machines()) {
                EXPECT_TRUE(machine.store->LearnedSingleValue().empty()) << what;
                EXPECT_TRUE(machine.store->LearnedScalarTrack().Records() == 0) << what;
            }
        }
    }

    std::string m_dhf;
    std::string m_ma;
};

TEST_F(BadHistoryFileTest, AnotherVersionIsNotRead) {
    for (auto const& [name, bytes] : {std::pair{"P7_Gear-4.dhf", m_dhf}, std::pair{"P7_Gear-4.ma", m_ma}}) {
        std::string other = bytes;
        // Changing the first byte is enough to have the whole file refused, although everything
        // behind it is intact.
        other[0] = 2;
        ExpectUnreadable(History() / name, other, name);
    }
}

TEST_F(BadHistoryFileTest, EveryCutLengthIsReportedAndPurges) {
    // Cuts run from 0 bytes to one byte short of the full length. An empty file is therefore an
    // error, unlike a missing one.
    for (auto const& [name, bytes] : {std::pair{"P7_Gear-4.dhf", m_dhf}, std::pair{"P7_Gear-4.ma", m_ma}})
        for (size_t n = 0; n < bytes.size(); ++n)
            ExpectUnreadable(History() / name, bytes.substr(0, n), std::string(name) + " cut at " + std::to_string(n));
}

TEST_F(BadHistoryFileTest, TheNextSaveSetsTheUnreadableFileAside) {
    const fs::path dhf = History() / "P7_Gear-4.dhf";
    // The 11 bytes are kept to show later that the file set aside is the damaged one, unchanged.
    const std::string cut = m_dhf.substr(0, 11);
    WriteBytes(dhf, cut);
    // The failed load must come first: after it, the next save renames the file instead of writing
    // over it.
    EXPECT_FALSE(m_history->LoadHistory());
    Feed(1);
    ASSERT_TRUE(m_history->SaveHistory());
    EXPECT_EQ(ReadBytes(History() / "P7_Gear-4.dhf.unreadable"), cut);
    EXPECT_EQ(PythonDump("dhf", dhf), ValueHistoryText(*m_values));

    // A second unreadable file does not replace the first; a readable one is simply rewritten.
    WriteBytes(dhf, "bad");
    // The name ".unreadable" is taken now, so the second file gets "-1" and the earlier evidence
    // stays as it was.
    EXPECT_FALSE(m_history->LoadHistory());
    ASSERT_TRUE(m_history->SaveHistory());
    EXPECT_EQ(ReadBytes(History() / "P7_Gear-4.dhf.unreadable"), cut);
    EXPECT_EQ(ReadBytes(History() / "P7_Gear-4.dhf.unreadable-1"), "bad");
    ASSERT_TRUE(m_history->LoadHistory());
    // After a successful load the file is no longer marked, so this save rewrites it and no "-2"
    // appears.
    ASSERT_TRUE(m_history->SaveHistory());
    EXPECT_FALSE(fs::exists(History() / "P7_Gear-4.dhf.unreadable-2"));
    // The machine file was readable throughout, so the setting aside works for each file on its
    // own.
    EXPECT_FALSE(fs::exists(History() / "P7_Gear-4.ma.unreadable"));
}

// ---- Project back-up and restore ----

class ProjectHistoryTest : public SequencerHistoryTest {
protected:
    void SetUp() override {
        SequencerHistoryTest::SetUp();
        SetUpStores();
        Feed(2);
        // Both types are saved with the same content. Gear-5 stays the current candidate, so later
        // saves in these tests go to its files, and Gear-4 changes only by moving and copying.
        for (const wchar_t* type : {L"Gear-4", L"Gear-5"}) {
            m_history->SetCandidate(L"P7", type);
            ASSERT_TRUE(m_history->SaveHistory());
        }
        m_info.depth = 1;
        // The top folders end in a backslash, while dstBaseDir does not.
        m_info.srcTopDir = Wide(Top()) + L"\\";
        m_info.dstTopDir = Wide(m_folder / "backups" / "Week 12") + L"\\";
        m_info.dstBaseDir = Wide(Backup());
    }
    fs::path Backup() const { return m_folder / "backups" / "Week 12" / "Gearbox"; }
    // Hides the fixture's Project() in this class, so these tests reach the data folder through
    // History(). Returns 0 on success and 1 on failure.
    long Project(unsigned long flags) { return m_history->OnProject(flags, &m_info, Wide(Backup()), nullptr); }

    ProjectBackupInfo m_info;
};

TEST_F(ProjectHistoryTest, BackupCopiesBothKindsBelowTheBackupFolder) {
    // Flag 4 is the back-up. It takes the files of both types, not just those of the current
    // candidate.
    EXPECT_EQ(Project(4), 0);
    for (const char* name : {"P7_Gear-4.dhf", "P7_Gear-4.ma", "P7_Gear-5.dhf", "P7_Gear-5.ma"})
        EXPECT_EQ(ReadBytes(Backup() / "History" / name), ReadBytes(History() / name)) << name;
}

TEST_F(ProjectHistoryTest, BackupOfAHistoryOutsideTheDataFolderFails) {
    // The history folder no longer lies below the source top folder, so it has no place below the
    // back-up folder. The call fails and copies nothing.
    m_info.srcTopDir = Wide(m_folder / "elsewhere") + L"\\";
    EXPECT_EQ(Project(4), 1);
    EXPECT_FALSE(fs::exists(Backup() / "History"));
    EXPECT_EQ(m_history->OnProject(4, nullptr, Wide(Backup()), nullptr), 1) << "without the record";
}

TEST_F(ProjectHistoryTest, RestoreSavesMovesToBakAndCopiesTheBackupIn) {
    ASSERT_EQ(Project(4), 0);
    // Kept to tell the backed-up file from the newer state that is fed next.
    const std::string backedUp = ReadBytes(History() / "P7_Gear-5.dhf");
    Feed(2, 30.0f);  // the current history of Gear-5 moves on after the back-up
    const std::string current = ValueHistoryText(*m_values);

    // The main program restores with 9.
    EXPECT_EQ(Project(9), 0);
    // The last two objects existed only in memory. Finding them in the .bak file shows that the
    // restore saved them first, so the state before a restore can still be recovered.
    EXPECT_EQ(PythonDump("dhf", History() / "P7_Gear-5.dhf.bak"), current) << "saved before it was moved";
    EXPECT_EQ(ReadBytes(History() / "P7_Gear-5.dhf"), backedUp);
    // The other three files go the same way: the old one remains as .bak and the back-up takes its
    // name.
    for (const char* name : {"P7_Gear-4.dhf", "P7_Gear-4.ma", "P7_Gear-5.ma"}) {
        EXPECT_TRUE(fs::exists(History() / (std::string(name) + ".bak"))) << name;
        EXPECT_EQ(ReadBytes(History() / name), ReadBytes(Backup() / "History" / name)) << name;
    }
    // The files are back, and loading them replaces the newer values in the stores.
    ASSERT_TRUE(m_history->LoadHistory());
    EXPECT_NE(ValueHistoryText(*m_values), current);
}

TEST_F(ProjectHistoryTest, FlagWordsActOnTheirBits) {
    ASSERT_EQ(Project(4), 0);
    // Removed so that a back-up made by one of the next calls would be noticed.
    fs::remove_all(Backup() / "History");
    // Flag 1 alone succeeds and does nothing to the files: no .bak and no back-up.
    EXPECT_EQ(Project(1), 0);
    EXPECT_FALSE(fs::exists(History() / "P7_Gear-4.dhf.bak"));
    EXPECT_FALSE(fs::exists(Backup() / "History"));

    // 3 is 1 + 2. The files end up under their .bak names, and without bit 4 no back-up is made.
    EXPECT_EQ(Project(3), 0) << "project clean-up saves and moves aside";
    EXPECT_TRUE(fs::exists(History() / "P7_Gear-4.dhf.bak"));
    EXPECT_FALSE(fs::exists(History() / "P7_Gear-4.dhf"));
    EXPECT_FALSE(fs::exists(Backup() / "History"));

    // The call before moved the Gear-5 files away, so a new .bak can only appear if flag 2 first
    // saves the current candidate again and then moves the file.
    fs::remove(History() / "P7_Gear-5.dhf.bak");
    EXPECT_EQ(Project(2), 0) << "save and move aside";
    EXPECT_TRUE(fs::exists(History() / "P7_Gear-5.dhf.bak"));
    EXPECT_FALSE(fs::exists(History() / "P7_Gear-5.dhf"));

    // Flag 8 is the restore. The back-up was deleted above, so there is nothing to copy, and that
    // still counts as success.
    EXPECT_EQ(Project(8), 0) << "a restore of an empty back-up place copies nothing";
    EXPECT_FALSE(fs::exists(History() / "P7_Gear-4.dhf"));
}

TEST_F(ProjectHistoryTest, ARestoreWithoutTheBackupFolderReportsFailure) {
    // The same flags as in the successful restore, with the record filled in. The empty back-up
    // path alone makes the difference.
    EXPECT_EQ(m_history->OnProject(9, &m_info, L"", nullptr), 1);
}

}  // namespace
