/*
 * Drives a collector module through CollectorRig on SQLite and PostgreSQL and checks what a round
 * leaves behind in the tables, the inbox, the backup and garbage folders and the reports. Archives
 * are written into the inbox, Start builds the module tree, and Round sends a tick and waits until
 * the collector is idle. Start has to come before Round and before a test reaches for the glue
 * module, the collector or its dialog, because it fills those pointers. Faults come in through the
 * glue module's beforeGlue hook and refusals counter, through SQL, or through file permissions and
 * locks.
 */
#include "CollectorRig.h"

#include "production-database/ErrorDataTable.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/MainDataQueries.h"

#include "Bellcove/SeaBase.h"
#include "legacy/NtServiceInfoHub.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/Thread.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace holletest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class CollectorModule : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // The rig writes a row into m_database while it is constructed, so it may only be made
        // after the base class has set the database up. That is why it sits in an optional, and
        // emplace builds it in place because it cannot be copied.
        m_rig.emplace(m_database, "hollet-inbox");
    }
    // Destroying the rig deletes the module tree and puts the service status back to NoService, so
    // a test that ran as a service does not hand that state to the next one.
    void TearDown() override { m_rig.reset(); }

    void Start() { m_rig->Start(); }
    // An ASSERT inside a helper returns from the helper alone: after a round that timed out the
    // failure is recorded, but the calling test goes on with its own checks.
    void Round(std::chrono::milliseconds timeout = 20s) { ASSERT_TRUE(m_rig->Round(timeout)); }
    void Archive(const char* name, const std::vector<std::string>& specs) { m_rig->Archive(name, specs); }
    static std::set<std::wstring> Expected(const std::vector<std::string>& specs, const char* kind) {
        return CollectorRig::Expected(specs, kind);
    }
    std::set<std::wstring> Stored(const char* kind) { return m_rig->Stored(kind); }
    static std::vector<std::string> Files(const fs::path& folder) { return CollectorRig::Files(folder); }
    long Count(const wchar_t* table) { return m_rig->Count(table); }

    // Two entries; before the second is glued the statement runs on the collector's own
    // connection, so that the database cannot take the entry. The file waits in the inbox with
    // the cause reported, and is filed by the next round.
    void FaultBeforeTheSecondEntry(const wchar_t* sql, const wchar_t* cause);

    std::optional<CollectorRig> m_rig;
};

// The first entry is stored, the hook disturbs the session before the second glue call, and the
// round must end with one row and the file still in the inbox under its own name. The next round
// ends at two rows, not three, so the entry that was already stored is not added again.
void CollectorModule::FaultBeforeTheSecondEntry(const wchar_t* sql, const wchar_t* cause) {
    Archive("a.mzq", {"A1:1", "A2:1"});
    Start();
    CProdDbCollectorModule* collector = m_rig->Collector();
    m_rig->Glue()->beforeGlue = [collector, sql](int call) {
        if (call != 2)
            return;
        COpenConnection connection = collector->SettingsModule()->GetOpenConnection();
        platform::db::Statement statement;
        if (statement.Prepare(connection.Connection(), sql))
            statement.Execute();
    };
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_EQ(Files(m_rig->Inbox()), (std::vector<std::string>{"a.mzq"}));
    EXPECT_TRUE(Files(m_rig->Inbox() / "garbage").empty());
    // Several reports can mention the file, so it is enough that one of them also names the cause.
    bool reported = false;
    for (const auto& report : m_reports.Containing(L"a.mzq"))
        reported = reported || report.text.find(cause) != std::wstring::npos;
    EXPECT_TRUE(reported) << "no report on a.mzq names " << Narrow(CString(cause));
    // Without this the statement could run again and spoil the round that has to succeed.
    m_rig->Glue()->beforeGlue = nullptr;
    Round();
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
}

TEST_P(CollectorModule, AnArchiveOfThreeEntriesIsFiledAndDeleted) {
    const std::vector<std::string> specs{"S1:1", "S2:0", "S3:2:q"};
    Archive("a.mzq", specs);
    Start();
    Round();
    // The expected rows come from the same Python model that wrote the archive, fed with the same
    // specs, so a changed spec needs no change here.
    EXPECT_EQ(Stored("main"), Expected(specs, "main"));
    EXPECT_EQ(Stored("info"), Expected(specs, "info"));
    EXPECT_EQ(Stored("error"), Expected(specs, "error"));
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
    EXPECT_EQ(m_rig->Glue()->calls, 3);
    // Each measurement's whole-archive row points at where the gluer put it.
    EXPECT_EQ(Rows(L"SELECT COUNT(DISTINCT \"FkIdent\") FROM \"ArchiveData\" WHERE \"FkStoreModule\" = 0"),
              (std::vector<std::wstring>{L"3"}));
    // Three entries were glued, yet there is one file in the target folder: they share a store.
    EXPECT_EQ(Files(m_rig->Target()).size(), 1u);
}

TEST_P(CollectorModule, TheWaitCursorShowsWhileEachMeasurementIsWritten) {
    WaitCursorProbe cursor;
    Archive("a.mzq", {"W1:1", "W2:0", "W3:2"});
    Start();
    std::vector<int> onAtGlue;
    m_rig->Glue()->beforeGlue = [&](int) { onAtGlue.push_back(cursor.on); };
    Round();
    EXPECT_EQ(Count(L"MainData"), 3);
    // The hook samples the probe at the moment of gluing. A value of 1 each time, with 3 begun in
    // all and 0 at the end, means that the cursor is begun once per measurement, is not nested,
    // and is ended after the last one.
    EXPECT_EQ(onAtGlue, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(cursor.begun, 3);
    EXPECT_EQ(cursor.on, 0);
}

TEST_P(CollectorModule, CurveStoresAreFiledUnderTheirModulesAndFoundByTheirNames) {
    const std::vector<std::string> specs{"C1:1:c", "C2:0", "C3:1:cn"};
    Archive("c.mzq", specs);
    Start();
    Round();
    EXPECT_EQ(Stored("main"), Expected(specs, "main"));
    EXPECT_EQ(Stored("module"), Expected(specs, "module"));
    EXPECT_EQ(Stored("error"), Expected(specs, "error"));
    CMainDataTable table(m_settings);
    for (const wchar_t* name : {L"MCC", L"VMC"}) {
        SCOPED_TRACE(Narrow(name));
        const CIdNamePair module = table.InterpretStoreModuleName(name);
        EXPECT_EQ(module.Member(), CMember::STORE_MODULE);
        // DISTINCT has to give exactly one row. That proves both that archive rows exist for the
        // module and that they all carry the key which InterpretStoreModuleName found for the
        // name.
        EXPECT_EQ(Rows(L"SELECT DISTINCT a.\"FkStoreModule\" FROM \"ArchiveData\" a JOIN \"StoreModules\" s ON "
                       L"s.\"ID\" = a.\"FkStoreModule\" WHERE s.\"Name\" = '" +
                       std::wstring(name) + L"'"),
                  (std::vector<std::wstring>{std::to_wstring(module.ID())}));
    }
}

TEST_P(CollectorModule, TwentyFiveArchivesTakeTwoRoundsOfTwentyAndFive) {
    // Counting from 100 keeps the file names at equal length, n100 to n124, so their alphabetical
    // order is also their numerical order.
    for (int i = 0; i < 25; ++i)
        Archive(("n" + std::to_string(100 + i) + ".mzq").c_str(), {"N" + std::to_string(i) + ":1"});
    Start();
    // A full round files twenty archives and therefore gets a longer limit than the default of 20
    // seconds. The 25 files leave 5 for the second round.
    Round(60s);
    EXPECT_EQ(Count(L"MainData"), 20);
    EXPECT_EQ(Files(m_rig->Inbox()).size(), 5u);
    Round();
    EXPECT_EQ(Count(L"MainData"), 25);
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
}

TEST_P(CollectorModule, AFaultySectionIsSkippedAndTheFileFiledWhenItsLastEntryIsWritten) {
    const std::vector<std::string> specs{"F1:1", "F2:1:f", "F3:1"};
    Archive("f.mzq", specs);
    Start();
    // With these settings a success ends in "backup" and a failure would be deleted, so finding
    // f.mzq in "backup" shows how the file was judged. They are set after Start because the dialog
    // exists only then and Start itself sets m_keepInGarbage to 1.
    m_rig->Collector()->Dialog()->m_keepInBackup = 1;
    m_rig->Collector()->Dialog()->m_keepInGarbage = 0;
    Round();
    EXPECT_EQ(Stored("main"), Expected(specs, "main"));
    EXPECT_FALSE(m_reports.Containing(L"Faulty section in archive file 'f.mzq' ignored.").empty());
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
    EXPECT_TRUE(Files(m_rig->Inbox() / "garbage").empty());
    EXPECT_EQ(Files(m_rig->Inbox() / "backup"), (std::vector<std::string>{"f.mzq"}));
}

TEST_P(CollectorModule, TemporaryFilesComeBackOnlyInATickWithoutArchives) {
    // Three rounds are needed. The first files a.mzq and leaves b.mz$ alone, the second finds no
    // archive and only renames b.mz$ to b.mzq, so the count stays at 1, and the third files it.
    Archive("a.mzq", {"A1:1"});
    Archive("b.mz$", {"B1:1"});
    Start();
    Round();
    EXPECT_EQ(Files(m_rig->Inbox()), (std::vector<std::string>{"b.mz$"}));
    Round();  // recycles only
    EXPECT_EQ(Files(m_rig->Inbox()), (std::vector<std::string>{"b.mzq"}));
    EXPECT_EQ(Count(L"MainData"), 1);
    Round();
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
    EXPECT_EQ(Count(L"MainData"), 2);
}

TEST_P(CollectorModule, AFileLockedByItsWriterWaitsForTheNextRound) {
    Archive("a.mzq", {"A1:1"});
    Start();
    {
        // The inner braces end the lock: the file is closed when writer goes out of scope, before
        // the second round. While it is open with writing denied to others, the collector must
        // neither store nor rename the archive.
        CFile writer;
        ASSERT_TRUE(writer.Open(platform::Utf8ToWide((m_rig->Inbox() / "a.mzq").string()).c_str(),
                                CFile::modeReadWrite | CFile::shareDenyWrite));
        Round();
        EXPECT_EQ(Files(m_rig->Inbox()), (std::vector<std::string>{"a.mzq"}));
        EXPECT_EQ(Count(L"MainData"), 0);
    }
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
}

TEST_P(CollectorModule, AFileTheReaderRefusesStaysAsTemporaryFile) {
    std::ofstream(m_rig->Inbox() / "x.mzq") << "not an archive at all";
    Start();
    Round();
    EXPECT_EQ(Count(L"MainData"), 0);
    // Refused after the claim, or not scanned: never deleted.
    const std::vector<std::string> inbox = Files(m_rig->Inbox());
    const std::vector<std::string> garbage = Files(m_rig->Inbox() / "garbage");
    // Either place is accepted, whatever the file is called there. The sum of 1 says that it was
    // neither lost nor doubled; Files skips subfolders, so "garbage" itself does not count as an
    // inbox file.
    EXPECT_EQ(inbox.size() + garbage.size(), 1u);
}

TEST_P(CollectorModule, ARefusingGlueModuleIsTriedAgainThenTheFileWaitsInTheInbox) {
    Archive("a.mzq", {"A1:1", "A2:1"});
    Start();
    // One refusal costs one extra call: A1 is tried twice and A2 once, which makes the 3 calls
    // expected below.
    m_rig->Glue()->refusals = 1;
    Round();
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_EQ(m_rig->Glue()->calls, 3);
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());

    // The store refuses every try: the file and the one after it wait, under their own names,
    // and are filed once the store takes measurements again.
    Archive("b.mzq", {"B1:1", "B2:1"});
    Archive("c.mzq", {"C1:1"});
    // These refusals are used up by the tries for B1 alone. The call count equal to kGlueRetries
    // shows that the round then stops and does not try B2 or c.mzq. As no refusals remain, the
    // next round adds three rows to the two stored, giving 5.
    m_rig->Glue()->refusals = CProdDbCollectorModule::kGlueRetries;
    // Set to zero so that the check below counts the calls of the coming round only.
    m_rig->Glue()->calls = 0;
    Round(30s);
    EXPECT_EQ(m_rig->Glue()->calls, CProdDbCollectorModule::kGlueRetries);
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_EQ(Files(m_rig->Inbox()), (std::vector<std::string>{"b.mzq", "c.mzq"}));
    EXPECT_TRUE(Files(m_rig->Inbox() / "garbage").empty());
    EXPECT_FALSE(m_reports.Containing(L"b.mzq").empty());
    Round();
    EXPECT_EQ(Count(L"MainData"), 5);
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
    EXPECT_TRUE(Files(m_rig->Inbox() / "garbage").empty());
}

TEST_P(CollectorModule, AReadOnlyStoreLeavesTheFileInTheInboxWithTheCause) {
    Archive("a.mzq", {"A1:1"});
    Start();
    Round();
    ASSERT_EQ(Count(L"MainData"), 1);
    std::vector<fs::path> stores;
    for (const auto& entry : fs::recursive_directory_iterator(m_rig->Target()))
        if (entry.is_regular_file())
            stores.push_back(entry.path());
    // The code below works on stores[0], so there must be exactly one store file for the second
    // archive to be glued to.
    ASSERT_EQ(stores.size(), 1u);
    fs::permissions(stores[0], fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Archive("b.mzq", {"B1:1"});
    Round(30s);
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_EQ(Files(m_rig->Inbox()), (std::vector<std::string>{"b.mzq"}));
    const auto causes = m_reports.Containing(L"read-only");
    ASSERT_FALSE(causes.empty());
    EXPECT_NE(causes.front().text.find(platform::Utf8ToWide(stores[0].string())), std::wstring::npos);
    // The permission has to return before the next round, which files the waiting archive without
    // any other help.
    fs::permissions(stores[0], fs::perms::owner_write, fs::perm_options::add);
    Round();
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
}

TEST_P(CollectorModule, AReadOnlyDatabaseLeavesTheFileInTheInbox) {
    // Each backend has its own way to make a session refuse writes, and its own spelling in the
    // message: "readonly" from SQLite, "read-only" from PostgreSQL.
    if (GetParam() == Backend::Sqlite)
        FaultBeforeTheSecondEntry(L"PRAGMA query_only = 1", L"readonly");
    else
        FaultBeforeTheSecondEntry(L"SET default_transaction_read_only = on", L"read-only");
}

TEST_P(CollectorModule, AStoppedServerLeavesTheFileInTheInbox) {
    if (GetParam() == Backend::Sqlite)
        GTEST_SKIP() << "SQLite has no server";
    // The session ends itself while the server goes on running. The collector sees a lost
    // connection, and the following round can connect again.
    FaultBeforeTheSecondEntry(L"SELECT pg_terminate_backend(pg_backend_pid())", L"SQL state");
}

TEST_P(CollectorModule, AFailedFileIsKeptInGarbageWhenTheBoxIsChecked) {
    // The faulty section is the last: the entry before it does not make the file a success.
    Archive("f.mzq", {"F1:1", "F2:1:f"});
    Start();
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
    EXPECT_EQ(Files(m_rig->Inbox() / "garbage"), (std::vector<std::string>{"f.mzq"}));
}

TEST_P(CollectorModule, AFailedFileIsDeletedWhenTheBoxIsCleared) {
    Archive("f.mzq", {"F1:1", "F2:1:f"});
    Start();
    // Has to follow Start, which sets the box to 1. The archive is the same as in the test above,
    // so this flag alone decides between keeping and deleting.
    m_rig->Collector()->Dialog()->m_keepInGarbage = 0;
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_FALSE(m_reports.Containing(L"f.mzq").empty());
    EXPECT_TRUE(Files(m_rig->Inbox() / "garbage").empty());
    EXPECT_TRUE(Files(m_rig->Inbox()).empty());
}

TEST_P(CollectorModule, ADatabaseErrorInAnEntryLeavesNoneOfItsRows) {
    Archive("a.mzq", {"A1:1", "A2:1"});
    Start();
    // The additional-information values cannot be written: the second entry's rows go with it.
    Round();
    ASSERT_EQ(Count(L"MainData"), 2);
    Archive("b.mzq", {"B1:1", "B2:1:q"});
    // This breaks both entries: the count stays at 2, no archive row has a serial beginning with
    // B, and two glue calls are undone. Unlike a read-only or lost database, the error sends the
    // file to "garbage" instead of leaving it for the next round.
    Rows(L"ALTER TABLE \"AdditionalValues\" RENAME TO \"Gone\"");
    Round();
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"ArchiveData\" a JOIN \"MainData\" m ON m.\"PkIdent\" = a.\"FkIdent\" "
                   L"WHERE m.\"Serial\" LIKE 'B%'"),
              (std::vector<std::wstring>{L"0"}));
    EXPECT_EQ(m_rig->Glue()->undone, 2);
    EXPECT_EQ(Files(m_rig->Inbox() / "garbage"), (std::vector<std::string>{"b.mzq"}));
}

TEST_P(CollectorModule, AMeasurementPresentGetsNewArchiveRowsButKeepsItsOtherRows) {
    Archive("a.mzq", {"A1:1"});
    Start();
    Round();
    // The counts are taken before the same measurement arrives again. Equal counts afterwards mean
    // that the archive rows were replaced, not added to; the offset above 0 shows that the
    // replacement points behind the first copy in the store.
    const long archiveRows = Count(L"ArchiveData");
    const long infoRows = Count(L"AdditionalInfo");
    Archive("again.mzq", {"A1:1"});
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_EQ(Count(L"ArchiveData"), archiveRows);
    EXPECT_EQ(Count(L"AdditionalInfo"), infoRows);
    // The rows point at the second glue.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"ArchiveData\" WHERE \"FkStoreModule\" = 0 AND \"Offset\" > 0"),
              (std::vector<std::wstring>{L"1"}));
}

TEST_P(CollectorModule, AServiceCollectorWaitsWhileTheApplicationRuns) {
    Archive("a.mzq", {"A1:1"});
    // The flag and the service status are in place before Start, so the first tick already finds
    // an application that seems to be running. Once the flag is cleared, the next round files the
    // waiting archive.
    CSeaBase::StatusSea()->LookupSetBool(L"Collector_Applikation_läuft", true);
    CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::ServiceRunning);
    Start();
    Round();
    EXPECT_EQ(Count(L"MainData"), 0);
    EXPECT_EQ(Files(m_rig->Inbox()), (std::vector<std::string>{"a.mzq"}));
    CSeaBase::StatusSea()->LookupSetBool(L"Collector_Applikation_läuft", false);
    Round();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_FALSE(CSeaBase::StatusSea()->LookupGetBool(L"Collector_Service_arbeitet", 0, true));
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetString(L"Collector_Service_letztesArchiv", 0, L""), CString(L"a.mzq"));
}

TEST_P(CollectorModule, AServiceCollectorSeesThroughAnApplicationThatCrashed) {
    CResourceSea* status = CSeaBase::StatusSea();
    status->LookupSetBool(L"Collector_Applikation_läuft", true);
    // No process runs under the largest id a process can have.
    status->LookupSetInt(L"Collector_Applikation_läuft", 2147483647, 1);
    CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::ServiceRunning);
    Start();
    // The operator reads why the service went on, in the program's language.
    const struct {
        LANGID language;
        const char* archive;
        const char* serial;
        const wchar_t* text;
    } cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), "a.mzq", "A1:1",
         L"\"Collector_Applikation_läuft\" is set, but the program (process 2147483647) no longer runs."},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), "b.mzq", "B1:1",
         L"\"Collector_Applikation_läuft\" ist gesetzt, aber das Programm (Prozess 2147483647) läuft nicht mehr."},
    };
    long rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        // The language holds for one pass of the loop, and the round has to run inside that pass
        // because the text is made during the round. The second pass also shows that the stale
        // flag is reported again in a later round.
        const ScopedNameLanguage language(c.language);
        Archive(c.archive, {c.serial});
        Round();
        EXPECT_EQ(Count(L"MainData"), ++rows);
        EXPECT_TRUE(Files(m_rig->Inbox()).empty());
        EXPECT_FALSE(m_reports.Containing(c.text).empty());
    }
}

TEST_P(CollectorModule, TheInteractiveCollectorMarksItselfRunningUntilShutdown) {
    Start();
    EXPECT_TRUE(CSeaBase::StatusSea()->LookupGetBool(L"Collector_Applikation_läuft", 0, false));
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetInt(L"Collector_Applikation_läuft", 1, 0), int(GetCurrentProcessId()));
    // The rig's destructor calls Stop once more, which does nothing then because the tree is
    // already gone.
    m_rig->Stop();
    EXPECT_FALSE(CSeaBase::StatusSea()->LookupGetBool(L"Collector_Applikation_läuft", 0, true));
}

TEST_P(CollectorModule, HasRowsForCountsTheRowsOfAnIdent) {
    Archive("a.mzq", {"A1:1"});
    Start();
    Round();
    const long ident = std::stol(Rows(L"SELECT \"PkIdent\" FROM \"MainData\"").front());
    EXPECT_TRUE(HasRowsFor(*m_rig->Collector()->ErrorData(), ident));
    // The database holds a single measurement, so ident + 1 belongs to none.
    EXPECT_FALSE(HasRowsFor(*m_rig->Collector()->ErrorData(), ident + 1));
}

INSTANTIATE_TEST_SUITE_P(Backends, CollectorModule, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
