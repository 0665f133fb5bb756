/*
 * Tests the collector's base class, the settings module above it, the disposal of files and the
 * log book without running a collector round. Tests with a database run on SQLite and PostgreSQL
 * and use a tree whose root is the settings module pointed at the test database; the disposal and
 * log book tests work in temporary folders only. Besides return values and rows, many tests check
 * the recorded reports, since these are what an operator sees. The rules for a repeated
 * measurement are compared with a Python model instead of fixed rows.
 */
#include "HolletTestSupport.h"

#include "production-database/CollectorBase.h"
#include "production-database/DatabaseSettingsModule.h"
#include "production-database/HolletWindows.h"
#include "production-database/KeyTables.h"
#include "production-database/ProdDbCollectorDialog.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "archive/GtrChunkInfo.h"
#include "legacy/NtServiceInfoHub.h"
#include "platform/core/CodePage.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace holletest;
namespace fs = std::filesystem;

namespace {

// 2026-01-05 08:00:00 UTC.
constexpr time_t kCollectorMonday = 1767600000;

class TestCollector : public CCollectorBase {};

// A settings module at the root, plain modules between it and the collector.
struct CollectorTree {
    // The number of levels is the distance from the collector up to the root. With 1 the loop does
    // not run and the collector hangs directly below Db; with 3 two plain modules come between.
    explicit CollectorTree(int levels) {
        root.Create(L"Db", nullptr);
        CModule* parent = &root;
        for (int i = 0; i < levels - 1; ++i) {
            between.push_back(std::make_unique<CModule>());
            between.back()->Create(L"Level", parent);
            parent = between.back().get();
        }
        collector.Create(L"Collector", parent);
    }
    // The root is declared first and the collector last, so the collector is destroyed before the
    // modules it hangs below. The modules between are held by pointer, because their addresses
    // must not change while the vector grows: each is the parent of the next.
    CDatabaseSettingsModule root;
    std::vector<std::unique_ptr<CModule>> between;
    TestCollector collector;
};

using platform::testing::ReadBytes;
using platform::testing::WriteBytes;

class Collector : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        CSeaBase::ApplicationSea()->LookupSetInt(L"MainData-RepairThreshold", -1);
        PointAt(m_tree.root.GetSettings(), m_database);
        // The site's type classes: new types go into class 1.
        CAdoKeysTable table(&m_settings);
        // ExecuteSql is given names in square brackets on both backends, whereas the statements
        // passed to Rows use double quotes.
        ASSERT_TRUE(table.ExecuteSql(L"INSERT INTO [TypeClassId] ([ID], [Text]) VALUES (1, 'Getriebe')"));
        // Comes after the settings point at the test database and the type class exists. A
        // collector that was never prepared fails its connection test.
        m_tree.collector.PrepareCollector();
    }

    // Type and bench are the same for all records, so serial number and time tell measurements
    // apart. Calling this twice with the same serial and minutes describes the same measurement
    // again.
    CMainDataRecord Record(const wchar_t* serial, int result, int minutes = 0) {
        CMainDataRecord record;
        record.type = L"G7";
        record.bench = L"P1";
        record.serial = serial;
        record.resultCode = result;
        record.time = CTime(kCollectorMonday + minutes * 60);
        return record;
    }

    // In January Berlin is one hour ahead of UTC, so the start time of 08:00 UTC has to appear as
    // 09:00 in the reports.
    ScopedZone m_zone{"Europe/Berlin"};
    CollectorTree m_tree{1};
};

TEST_P(Collector, SecondMeasurementsFollowTheRulesOfTheModel) {
    std::string command = "/usr/bin/python3 " + platform::testing::TreePath(HOLLET_COLLECTOR_RULES);
    int n = 0;
    // Four stored results, four new ones and four protect values make 64 cases. The number n also
    // picks the kinds and decides which optional values are left out, so those vary without
    // further loops.
    for (int stored = 1; stored <= 4; ++stored)
        for (int next = 1; next <= 4; ++next)
            for (int protect = 0; protect < 4; ++protect, ++n) {
                // Bit 0 of protect sets 0x100 in the stored flags and bit 1 sets it in the new
                // ones: with protect 2 the stored flags are 0x061 and the new ones 0x1a2.
                const int storedFlags = 0x061 | ((protect & 1) ? 0x100 : 0);
                // By the remainder of n divided by 3: at 0 the stored kind is 1 and no new kind is
                // given, at 1 both are 1, and at 2 kind 5 is stored and 7 arrives.
                const int storedKind = (n % 3 == 2) ? 5 : 1;
                int newFlags = 0x0a2 | ((protect & 2) ? 0x100 : 0);
                const int newKinds[] = {0, 1, 7};
                int newKind = newKinds[n % 3];
                // The flags are left out when n is 4, 9, 14 and so on.
                const bool flagsGiven = n % 5 != 4;
                const bool kindGiven = n % 3 != 0;
                const std::wstring serial = L"S" + std::to_wstring(n);
                SCOPED_TRACE(n);

                CMainDataRecord first = Record(serial.c_str(), stored, n);
                // The record holds pointers to these values, so they must live until WriteMainData
                // has returned. A null pointer means that the value was not given.
                int firstFlags = storedFlags, firstKind = storedKind;
                first.propertyFlags = &firstFlags;
                first.kind = &firstKind;
                // Caught by hand, so that a failure shows the database's own message.
                try {
                    m_tree.collector.WriteMainData(first);
                } catch (const CDatabaseAccessorException& e) {
                    FAIL() << Narrow(e.ErrorMessage());
                }
                ASSERT_FALSE(first.result.existed);

                CMainDataRecord second = Record(serial.c_str(), next, n);
                second.propertyFlags = flagsGiven ? &newFlags : nullptr;
                second.kind = kindGiven ? &newKind : nullptr;
                ASSERT_NO_THROW(m_tree.collector.WriteMainData(second));
                EXPECT_TRUE(second.result.existed);
                EXPECT_EQ(second.result.key, first.result.key);

                // Each case adds one argument, in which an empty field stands for a value not
                // given. For n = 0 it is S0|1|1|97|162|1| with nothing after the last bar, as the
                // new kind is missing.
                command +=
                    " " + platform::testing::ShellQuoted(
                              Narrow(serial.c_str()) + "|" + std::to_string(stored) + "|" + std::to_string(next) + "|" +
                              std::to_string(storedFlags) + "|" + (flagsGiven ? std::to_string(newFlags) : "") + "|" +
                              std::to_string(storedKind) + "|" + (kindGiven ? std::to_string(newKind) : ""));
            }
    std::vector<std::wstring> expected;
    for (const std::string& line : platform::testing::CommandOutputLines(command))
        expected.push_back(platform::Utf8ToWide(line));
    // The model is run once for all cases and answers with one line each, in the order of the
    // arguments. Sorting the stored rows by PkIdent gives the same order, because the keys rise as
    // the rows are written.
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(Rows(L"SELECT \"Serial\", \"Result\", \"TestKind\", \"Property\" FROM \"MainData\" ORDER BY \"PkIdent\""),
              expected);
    // There were 128 writes for 64 rows: the second write of each pair changes the first one's
    // row.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\""), (std::vector<std::wstring>{L"64"}));
}

TEST_P(Collector, ANewRowGetsItsKeysAndIsShownAndReported) {
    CMainDataRecord record = Record(L"A1", 2);
    record.baseType = L"Basis";
    record.testLine = L"Linie 3";
    m_tree.collector.WriteMainData(record);
    EXPECT_FALSE(record.result.existed);
    EXPECT_EQ(
        Rows(L"SELECT t.\"Name\", b.\"Text\" FROM \"TypeId\" t JOIN \"BaseTypeId\" b ON b.\"ID\" = t.\"BaseType\""),
        (std::vector<std::wstring>{L"G7|Basis"}));
    // The last column compares the base type in the measurement with that of its type. SQLite
    // shows a true comparison as 1 and PostgreSQL as t, hence the two expected texts. Test kind 1
    // and property 0 are what a record without kind and flags receives.
    EXPECT_EQ(Rows(L"SELECT m.\"Serial\", m.\"Result\", m.\"TestKind\", m.\"Property\", m.\"Ordinal\", b.\"Name\", "
                   L"f.\"Text\", m.\"BaseType\" = t.\"BaseType\" FROM \"MainData\" m JOIN \"BenchId\" b ON b.\"ID\" = "
                   L"m.\"TestBench\" JOIN \"FactoryID\" f ON f.\"ID\" = m.\"Factory\" JOIN \"TypeId\" t ON t.\"ID\" = "
                   L"m.\"Type\""),
              (std::vector<std::wstring>{GetParam() == Backend::Sqlite ? L"A1|2|1|0|1|P1|Linie 3|1"
                                                                       : L"A1|2|1|0|1|P1|Linie 3|t"}));
    // Compared with the archive library's own name for kind 1, so the check holds in whatever
    // language is set.
    EXPECT_EQ(Rows(L"SELECT \"Text\" FROM \"TestKindID\" WHERE \"ID\" = 1"),
              (std::vector<std::wstring>{CGtrChunkInfo::MessArtName(1).GetString()}));
    CProdDbCollectorDialog& dialog = *m_tree.collector.Dialog();
    EXPECT_EQ(dialog.DialogTitle(), L"Collector") << "the module's user-interface name";
    EXPECT_EQ(m_tree.collector.SettingsModule(), &m_tree.root);
    EXPECT_EQ(dialog.m_serial, L"A1");
    EXPECT_EQ(dialog.m_resultText, L"n.i.O.");
    EXPECT_EQ(dialog.m_repetition, 1);
    EXPECT_EQ(dialog.m_bench, L"P1");
    // Only the first six characters are compared: day and month without leading zeros, then the
    // start of the year.
    EXPECT_EQ(dialog.m_time.Left(6), L"5.1.20");
    EXPECT_FALSE(m_reports.Containing(L"Bisher unbekannten Typ 'G7' gefunden; Schlüssel 1 wurde vergeben.").empty());
    EXPECT_FALSE(m_reports.Containing(L"Type \"G7\" with serial number \"A1\", measurement 1. Result: n.i.O., ident 1.")
                     .empty());
    EXPECT_FALSE(
        m_reports.Containing(L"Measurement from test bench P1, type G7, serial number A1, time stamp 2026-01-05.09:00")
            .empty());
}

TEST_P(Collector, WithoutBaseTypeOrTestLineTheDefaultsAreTaken) {
    CMainDataRecord record = Record(L"B1", 1);
    // An empty test line counts like none at all: the measurement gets factory 1 and no row is
    // added to FactoryID.
    record.testLine = L"";
    m_tree.collector.WriteMainData(record);
    EXPECT_EQ(Rows(L"SELECT t.\"BaseType\", m.\"BaseType\", m.\"Factory\", m.\"TypeClass\" FROM \"MainData\" m JOIN "
                   L"\"TypeId\" t ON t.\"ID\" = m.\"Type\""),
              (std::vector<std::wstring>{L"1|1|1|1"}));
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"FactoryID\""), (std::vector<std::wstring>{L"0"}));
}

TEST_P(Collector, TheReferenceGearboxKindWinsOverTheGivenOne) {
    // This first measurement gives type G7 the key 1, on which the row inserted below relies. The
    // record is made on the heap because WriteMainData fills in its result and so needs an object
    // it may change, not a temporary; it lives until the end of the statement.
    m_tree.collector.WriteMainData(*std::make_unique<CMainDataRecord>(Record(L"R0", 1)));
    CAdoKeysTable table(&m_settings);
    ASSERT_TRUE(table.ExecuteSql(L"INSERT INTO [Referenzgetriebe] ([Type], [TestKind]) VALUES (1, 9)"));
    CMainDataRecord record = Record(L"R1", 1, 5);
    const int kind = 3;
    record.kind = &kind;
    m_tree.collector.WriteMainData(record);
    EXPECT_EQ(Rows(L"SELECT \"Serial\", \"TestKind\" FROM \"MainData\" ORDER BY \"PkIdent\""),
              (std::vector<std::wstring>{L"R0|1", L"R1|9"}));
    // Kind 3 was given but not used, and it leaves no name behind either.
    EXPECT_EQ(Rows(L"SELECT \"ID\" FROM \"TestKindID\" ORDER BY \"ID\""), (std::vector<std::wstring>{L"1", L"9"}));
}

// The names come from the archive library's tables in English: the verdicts not OK, OK, not
// evaluated and system error give the result codes 2, 1, 3 and 4.
TEST_P(Collector, EveryResultAndTestKindWrittenGetsItsNameOnce) {
    const ScopedNameLanguage english(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    // The site named result 4 itself, and gave the text "n.OK" to a code of its own.
    CAdoKeysTable table(&m_settings);
    // Code 4 must keep the site's text. The text of code 2 is already used by code 7, so 2 has to
    // be stored with its number added, as "n.OK (2)".
    ASSERT_TRUE(table.ExecuteSql(L"INSERT INTO [ResultID] ([ID], [Text]) VALUES (4, 'Anlage'), (7, 'n.OK')"));
    int minute = 0;
    // Results 1 and 2 come twice, to show that a name is written only the first time. The kinds
    // alternate between 11 and 12, and the second of them gets its number added because the name
    // is the same.
    for (const int result : {1, 2, 3, 0, 1, 2}) {
        CMainDataRecord record = Record((L"R" + std::to_wstring(minute)).c_str(), result, minute);
        // Kinds 11 and 12 are both beyond the archive library's table: one name, two rows.
        const int kind = 11 + minute % 2;
        record.kind = &kind;
        ++minute;
        ASSERT_NO_THROW(m_tree.collector.WriteMainData(record));
    }
    // A stored measurement that changes to result 4 and to kind 5.
    CMainDataRecord again = Record(L"R0", 4, 0);
    const int kind = 5;
    again.kind = &kind;
    // R0 was stored with kind 11. It is set to 1 behind the collector's back so that the second
    // write can change it to 5. Kind 1 has no row among the names, so if it stayed, the last check
    // would find 5 measurements instead of 6.
    Rows(L"UPDATE \"MainData\" SET \"TestKind\" = 1 WHERE \"Serial\" = 'R0'");
    ASSERT_NO_THROW(m_tree.collector.WriteMainData(again));
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Text\" FROM \"ResultID\" ORDER BY \"ID\""),
              (std::vector<std::wstring>{L"0|0", L"1|OK", L"2|n.OK (2)", L"3|n.eval.", L"4|Anlage", L"7|n.OK"}));
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Text\" FROM \"TestKindID\" ORDER BY \"ID\""),
              (std::vector<std::wstring>{L"5|Averaged measurement", L"11|\u30A6", L"12|\u30A6 (12)"}));
    // Every measurement's result and kind has its name.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\" m JOIN \"ResultID\" r ON r.\"ID\" = m.\"Result\" JOIN "
                   L"\"TestKindID\" k ON k.\"ID\" = m.\"TestKind\""),
              (std::vector<std::wstring>{L"6"}));
}

// Result codes of verdicts, and the four names; a code no verdict gives is named by its number.
TEST(CollectorNames, VerdictsGiveTheResultCodesAndTheirNames) {
    const ScopedNameLanguage german(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    // Each row is checked in two steps, from verdict to code and from code to name. Verdicts 4 and
    // 99 are outside the known ones, give code 0 and so show the name "0".
    const struct {
        uint32_t verdict;
        int code;
        const wchar_t* name;
    } cases[] = {{0, 2, L"n.i.O."}, {1, 1, L"i.O."}, {2, 3, L"o.Bew."}, {3, 4, L"Sys.F."}, {4, 0, L"0"}, {99, 0, L"0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verdict);
        EXPECT_EQ(CCollectorBase::ResultCodeOfVerdict(c.verdict), c.code);
        EXPECT_EQ(CCollectorBase::ResultName(c.code), CString(c.name));
    }
    // Codes outside 1 to 4 are shown as plain decimal numbers, negative ones with their sign.
    EXPECT_EQ(CCollectorBase::ResultName(17), CString(L"17"));
    EXPECT_EQ(CCollectorBase::ResultName(-3), CString(L"-3"));
}

TEST_P(Collector, TestConnectionReadsTheResultTableOnAConnectionOfItsOwn) {
    EXPECT_TRUE(m_tree.collector.TestConnection());
    CAdoKeysTable table(&m_settings);
    // The database can still be reached after this, so the failure that follows shows that the
    // test reads the table and does not stop at connecting.
    ASSERT_TRUE(table.ExecuteSql(L"DROP TABLE [ResultID]"));
    EXPECT_FALSE(m_tree.collector.TestConnection());
    PointAtMissing(m_tree.root.GetSettings(), m_database);
    EXPECT_FALSE(m_tree.collector.TestConnection());
    // This collector was neither put into a tree nor prepared. The answer must be false, not an
    // exception.
    TestCollector unprepared;
    EXPECT_FALSE(unprepared.TestConnection());
}

INSTANTIATE_TEST_SUITE_P(Backends, Collector, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// ---- The settings module ----

TEST(DatabaseSettingsModule, CollectorsFindItDirectlyAboveAndThreeLevelsUp) {
    seatest::ScopedSeas seas;
    ScopedSecrets secrets;
    for (int levels : {1, 3}) {
        CollectorTree tree(levels);
        EXPECT_EQ(&CDatabaseSettingsModule::GetDatabaseSettingsModule(tree.collector), &tree.root);
        // The search starts with the module it is given, so a settings module finds itself.
        EXPECT_EQ(&CDatabaseSettingsModule::GetDatabaseSettingsModule(tree.root), &tree.root);
        EXPECT_EQ(tree.root.GetSettings().Name(), L"Db_DBSettings");
    }
}

TEST(DatabaseSettingsModuleDeathTest, AMissingAncestorEndsTheProgramWithAFailure) {
    // A fresh process: the collectors' tests leave threads that a forked child must not inherit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, and a death test compares the text with what the
    // child wrote to stderr. The output handler is there to send the report to that stream. Lonely
    // has a parent, but no settings module above it, so the search runs out and the program must
    // end with the given code.
    EXPECT_EXIT(
        {
            seatest::ScopedSeas seas;
            ScopedSecrets secrets;
            CModule top;
            top.Create(L"Top", nullptr);
            TestCollector lonely;
            lonely.Create(L"Lonely", &top);
            PrWin::InstallOutputHandler(
                [](PrWin::Category, PrWin::Style, const wchar_t* text) { fputws(text, stderr); });
            CDatabaseSettingsModule::GetDatabaseSettingsModule(lonely);
        },
        ::testing::ExitedWithCode(CDatabaseSettingsModule::kMissingAncestorExitCode),
        "Lonely: Ein Vorfahr dieses Moduls muss ein CDatabaseSettingsModule sein");
}

// Counts the connection dialogs and answers them as told.
class DialogStandIn : public hollet::HolletWindows {
public:
    // The repair runs before the answer is returned, so the caller finds the changed settings when
    // it tries again. An answer of 1 accepts the dialog and 2, the default, cancels it.
    int RunConnectionDialog(CDatabaseConnectionData& settings) override {
        ++runs;
        if (repair)
            repair(settings);
        return answer;
    }
    int RunConnectionListDialog(CDatabaseConnectionDataList&) override { return 1; }
    bool ShowCollectorDialog(CProdDbCollectorDialog&) override { return true; }
    void RefreshCollectorDialog(CProdDbCollectorDialog&) override {}
    void CloseCollectorDialog(CProdDbCollectorDialog&) override {}
    void SetCheck(CCmdUI*, bool) override {}

    int runs = 0;
    int answer = 2;
    std::function<void(CDatabaseConnectionData&)> repair;
};

class SettingsModule : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        hollet::RegisterHolletWindows(&m_dialogs);
    }
    void TearDown() override {
        // The registered object is a member of this fixture and dies with it, so the registration
        // must be withdrawn first. The service status is process-wide and is put back as well.
        hollet::RegisterHolletWindows(nullptr);
        CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::NoService);
    }
    size_t Reported() { return m_reports.Containing(L"Db: Keine Verbindung zur Datenbank: ").size(); }
    // Turns the exception of a failed connection into false. The connection is given back on
    // return, so each call is an attempt of its own.
    bool Connects() {
        try {
            COpenConnection token = m_tree.root.GetOpenConnection();
            return true;
        } catch (const CDatabaseAccessorException&) {
            return false;
        }
    }

    DialogStandIn m_dialogs;
    CollectorTree m_tree{1};
};

TEST_P(SettingsModule, AServiceReportsTheFirstFailureOnlyAndAfterAnEditAgainWithoutADialog) {
    CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::ServiceRunning);
    CDatabaseConnectionData& settings = m_tree.root.GetSettings();
    settings.Password(L"geheim-77");
    PointAtMissing(settings, m_database);
    EXPECT_FALSE(Connects());
    EXPECT_EQ(Reported(), 1u);
    EXPECT_FALSE(Connects());
    EXPECT_FALSE(Connects());
    EXPECT_EQ(Reported(), 1u) << "later failures are silent";
    // The new timeout cannot mend the connection. It only counts as an edit, which is enough to
    // have the next failure reported.
    settings.CommandTimeout(31);
    EXPECT_FALSE(Connects());
    EXPECT_EQ(Reported(), 2u) << "an edit reports the next failure again";
    // None of the failures so far opened a dialog, because the program runs as a service.
    EXPECT_EQ(m_dialogs.runs, 0);
    const auto reports = m_reports.Containing(L"Keine Verbindung");
    EXPECT_EQ(reports.front().style, PrWin::StyleAlarm);
    for (const auto& report : reports)
        EXPECT_EQ(report.text.find(L"geheim-77"), std::wstring::npos) << "the password stays out";

    PointAt(settings, m_database);
    EXPECT_TRUE(Connects());
    PointAtMissing(settings, m_database);
    EXPECT_FALSE(Connects());
    EXPECT_EQ(Reported(), 3u) << "after a success the next failure is reported";
}

TEST_P(SettingsModule, InteractivelyTheDialogIsOfferedUntilItIsCancelled) {
    PointAtMissing(m_tree.root.GetSettings(), m_database);
    m_dialogs.answer = 2;
    EXPECT_FALSE(Connects());
    EXPECT_EQ(m_dialogs.runs, 1);
    EXPECT_EQ(Reported(), 1u);
    EXPECT_FALSE(Connects());
    EXPECT_EQ(m_dialogs.runs, 1) << "a failure with unchanged settings asks nobody";

    // The operator mends the settings in the dialog.
    m_tree.root.GetSettings().Touch();
    m_dialogs.answer = 1;
    m_dialogs.repair = [this](CDatabaseConnectionData& settings) { PointAt(settings, m_database); };
    // One call does all of it: the first attempt fails, the dialog runs for the second time and
    // mends the settings, and a new attempt succeeds.
    EXPECT_TRUE(Connects());
    EXPECT_EQ(m_dialogs.runs, 2);
}

TEST_P(SettingsModule, WithoutTheWindowLibraryNoDialogIsShownAndTheFailureReachesTheCaller) {
    // Takes back the registration made in SetUp, so that no window library is present.
    hollet::RegisterHolletWindows(nullptr);
    PointAtMissing(m_tree.root.GetSettings(), m_database);
    EXPECT_FALSE(Connects());
    EXPECT_FALSE(m_reports.Containing(L"no window library loaded (HolletUi)").empty());
    // Asking for the dialog by command gives the same report as the failed connection did, hence
    // two in all.
    m_tree.root.OnUserIfCommand(1);
    EXPECT_EQ(m_reports.Containing(L"no window library loaded (HolletUi)").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsModule, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// ---- Disposal of files ----

class DisposeFile : public ::testing::Test {
protected:
    CString Path(const char* name) { return m_folder.File(name); }
    fs::path At(const std::string& name) { return m_folder / name; }
    seatest::ScopedSeas m_seas;
    seatest::ReportRecorder m_reports;
    platform::testing::TempFolder m_folder{"hollet-dispose"};
    // This collector is in no tree and has no database; disposing of a file needs neither.
    TestCollector m_collector;
};

TEST_F(DisposeFile, MovesRenamesAndDeletesAsTheModeSays) {
    struct Case {
        const char* name;
        const char* file;
        int mode;
        const char* blocker;  // a plain file where the target folder would be
        bool result;
        const char* afterwards;  // where the file is then ("" gone)
        const wchar_t* message;
    };
    // Mode 0 deletes, 1 moves into "backup" and 2 into "garbage". On such a move the extension
    // .mz$ becomes .mzq. When the folder cannot be made, the file stays where it is and the last
    // character of its extension is replaced, by _ for backup and # for garbage, so e.mzq becomes
    // e.mz#. If that is already its name, nothing is moved and the result is false.
    const Case cases[] = {
        {"delete", "a.mzq", 0, nullptr, true, "", L"is deleted"},
        {"in work into backup", "b.mz$", 1, nullptr, true, "backup/b.mzq", L"moved to"},
        {"archive into garbage", "c.mzq", 2, nullptr, true, "garbage/c.mzq", L"moved to"},
        {"other extension kept", "d.txt", 1, nullptr, true, "backup/d.txt", L"moved to"},
        {"longer extension ending like the temporary one", "k.amz$", 1, nullptr, true, "backup/k.mzq", L"moved to"},
        {"two letters only", "l.mz", 1, nullptr, true, "backup/l.mz", L"moved to"},
        {"no garbage folder", "e.mzq", 2, "garbage", true, "e.mz#", L"moved to"},
        {"no garbage folder, in work", "f.mz$", 2, "garbage", true, "f.mz#", L"moved to"},
        {"no backup folder", "g.mzq", 1, "backup", true, "g.mz_", L"moved to"},
        {"no extension, no backup folder", "h", 1, "backup", true, "h._", L"moved to"},
        {"target is the source", "i.mz#", 2, "garbage", false, "i.mz#", nullptr},
        {"unknown mode", "j.mzq", 3, nullptr, false, "j.mzq", L"unknown disposal mode 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that neither files nor blockers of an earlier row affect
        // it.
        platform::testing::TempFolder folder{"hollet-case"};
        WriteBytes(folder / c.file, "data");
        // A plain file with the folder's name stops the folder from being made, whatever rights
        // the user has.
        if (c.blocker)
            WriteBytes(folder / c.blocker, "");
        // Remembered so that a report from an earlier row cannot pass for one of this row.
        const size_t before = m_reports.Reports().size();
        EXPECT_EQ(m_collector.DisposeFile(folder.File(c.file), c.mode, true), c.result);
        // An empty name means that the file is gone. Joined to the folder it would not name a
        // file, so there is nothing to read.
        if (*c.afterwards) {
            EXPECT_EQ(ReadBytes(folder / c.afterwards), "data");
        }
        if (std::string(c.afterwards) != c.file) {
            EXPECT_FALSE(fs::exists(folder / c.file));
        }
        const auto reports = m_reports.Reports();
        if (c.message) {
            ASSERT_GT(reports.size(), before);
            EXPECT_NE(reports.back().text.find(c.message), std::wstring::npos);
        }
        if (c.blocker) {
            // The failure to make the folder is reported too, with its path, even though the file
            // found another name.
            EXPECT_FALSE(m_reports.Containing(folder.File(c.blocker).GetString()).empty());
        }
    }
}

TEST_F(DisposeFile, WithoutTheLogFlagSuccessesAreSilent) {
    WriteBytes(At("a.mzq"), "x");
    WriteBytes(At("b.mzq"), "x");
    EXPECT_TRUE(m_collector.DisposeFile(Path("a.mzq"), 0, false));
    EXPECT_TRUE(m_collector.DisposeFile(Path("b.mzq"), 1, false));
    // Deleting and moving both succeeded without a report. Only a name already taken is reported
    // when the flag is off, as the next test shows.
    EXPECT_TRUE(m_reports.Reports().empty());
}

TEST_F(DisposeFile, AFileOfTheSameNameThereStaysAndTheNewOneTakesAFreeName) {
    struct Case {
        const char* name;
        int mode;
        const char* blocker;  // a plain file where the target folder would be
        const char* taken;    // the name already there
        const char* free;     // the name the file gets
    };
    const Case cases[] = {
        {"backup", 1, nullptr, "backup/x.mzq", "backup/x_2.mzq"},
        {"garbage", 2, nullptr, "garbage/x.mzq", "garbage/x_2.mzq"},
        {"marked in place", 2, "garbage", "x.mz#", "x_2.mz#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder folder{"hollet-case"};
        if (c.blocker)
            WriteBytes(folder / c.blocker, "");
        fs::create_directories((folder / c.taken).parent_path());
        WriteBytes(folder / c.taken, "first");
        // "second" finds the plain name taken and gets _2; "third" finds both taken and gets _3.
        // The file that was there first keeps its content.
        for (const char* content : {"second", "third"}) {
            WriteBytes(folder / "x.mz$", content);
            EXPECT_TRUE(m_collector.DisposeFile(folder.File("x.mz$"), c.mode, false));
        }
        EXPECT_EQ(ReadBytes(folder / c.taken), "first");
        EXPECT_EQ(ReadBytes(folder / c.free), "second");
        const std::string third = std::string(c.free).replace(std::string(c.free).find("_2"), 2, "_3");
        EXPECT_EQ(ReadBytes(folder / third), "third");
        // The report names the file, its new name and the one that was taken, even without the
        // log flag.
        const auto reports = m_reports.Containing(folder.File(c.free).GetString());
        // The move of "third" is reported as well, but its report names the path with _3, so only
        // one report contains the path with _2.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].text.find(folder.File("x.mz$").GetString()), std::wstring::npos);
        EXPECT_NE(reports[0].text.find(folder.File(c.taken).GetString()), std::wstring::npos);
    }
}

TEST_F(DisposeFile, TheMoveReportShowsTheTargetPathAsItIs) {
    WriteBytes(At("015.mzq"), "x");
    // The name begins with digits, and the report must show the full path with them unchanged. A
    // move into "garbage" is reported as an alarm.
    EXPECT_TRUE(m_collector.DisposeFile(Path("015.mzq"), 2, true));
    EXPECT_EQ(ReadBytes(At("garbage/015.mzq")), "x");
    const auto reports = m_reports.Containing(L"moved to");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find(m_folder.File("garbage/015.mzq").GetString()), std::wstring::npos)
        << Narrow(CString(reports[0].text.c_str()));
    EXPECT_EQ(reports[0].style, PrWin::StyleAlarm);
    EXPECT_EQ(reports[0].category, PrWin::CatInternal);
}

TEST_F(DisposeFile, AFaultyFileKeptInGarbageHasItsCauseBesideTheMove) {
    WriteBytes(At("016.mz$"), "x");
    WriteBytes(At("017.mz$"), "y");
    fs::create_directory(At("garbage"));
    // Takes the name in "garbage" beforehand, so that the second report has to hold both the
    // remark on the existing file and the cause.
    WriteBytes(At("garbage/017.mzq"), "kept");
    EXPECT_TRUE(m_collector.DisposeFile(Path("016.mz$"), 2, true, L"it cannot be read as an archive"));
    EXPECT_TRUE(m_collector.DisposeFile(Path("017.mz$"), 2, true, L"it cannot be read as an archive"));
    const auto reports = m_reports.Containing(L"it cannot be read as an archive");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(CString(reports[0].text.c_str()), L"File \"" + Path("016.mz$") + L"\" moved to \"" +
                                                    Path("garbage/016.mzq") +
                                                    L"\": it cannot be read as an archive.\n");
    // The cause follows the remark in parentheses, and the text still ends with a full stop and a
    // line break.
    EXPECT_EQ(CString(reports[1].text.c_str()), L"File \"" + Path("017.mz$") + L"\" moved to \"" +
                                                    Path("garbage/017_2.mzq") + L"\" (\"" + Path("garbage/017.mzq") +
                                                    L"\" exists already and stays as it is): it cannot be read as an "
                                                    L"archive.\n");
}

TEST_F(DisposeFile, ARefusedDeleteOrMoveIsAMessageAndFalse) {
    // A folder in place of the file cannot be deleted as a file, also by the super-user.
    fs::create_directory(At("folder.mzq"));
    // A folder inside makes the outer one non-empty, so removing it as an empty folder would fail
    // as well.
    fs::create_directory(At("folder.mzq/inner"));
    EXPECT_FALSE(m_collector.DisposeFile(Path("folder.mzq"), 0, true));
    EXPECT_TRUE(fs::exists(At("folder.mzq/inner")));
    const auto refused = m_reports.Containing(L"could not be deleted");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].style, PrWin::StyleAlarm);
    EXPECT_NE(refused[0].text.find(L"Please end the application"), std::wstring::npos);

    // The super-user is not held back by permission bits, so this part makes sense only for other
    // users. Without the right to write in "locked", the file can be neither deleted nor renamed,
    // and no "backup" folder can be made there. The right is given back before the last check, so
    // that the temporary folder can be removed.
    if (::geteuid() != 0) {
        fs::create_directory(At("locked"));
        WriteBytes(At("locked/y.mzq"), "x");
        ::chmod(At("locked").c_str(), 0555);
        EXPECT_FALSE(m_collector.DisposeFile(m_folder.File("locked/y.mzq"), 0, true));
        EXPECT_FALSE(m_collector.DisposeFile(m_folder.File("locked/y.mzq"), 1, true));
        ::chmod(At("locked").c_str(), 0755);
        EXPECT_TRUE(fs::exists(At("locked/y.mzq")));
    }
    const size_t before = m_reports.Reports().size();
    // A source that does not exist is handled like a refused move: false, with a report.
    EXPECT_FALSE(m_collector.DisposeFile(Path("missing.mzq"), 1, true));
    EXPECT_GT(m_reports.Reports().size(), before);
}

// ---- The log book ----

class LogBook : public ::testing::Test {
protected:
    seatest::ScopedSeas m_seas;
    seatest::ReportRecorder m_reports;
    platform::testing::TempFolder m_folder{"hollet-log"};
    // The log folder is a relative path, "Logbuch\" unless changed, and is looked for below this
    // project folder.
    seatest::ScopedProjectFolder m_project{m_folder.File("")};
    // Must stay declared before m_dialog, whose constructor is given its address.
    CString m_inbox{L"Inbox\\"};
    CProdDbCollectorDialog m_dialog{nullptr, nullptr, &m_inbox};
};

TEST_F(LogBook, LinesGoUnchangedIntoTheFileOfTodayInTheFolder) {
    // The test has to make the folder, because the dialog does not: without it a line is lost and
    // reported.
    fs::create_directory(m_folder / "Logbuch");
    m_dialog.WriteLogLine(L"erste Zeile\n");
    m_dialog.WriteLogLine(L"zweite ohne Umbruch");
    // Continues the line above, which had no line break: the dialog adds none of its own. The dash
    // also checks that the file is written in UTF-8.
    m_dialog.WriteLogLine(L" – Ende\n");
    EXPECT_TRUE(m_reports.Reports().empty());
    const CTime now = CTime::GetCurrentTime();
    char name[64];
    std::snprintf(name, sizeof name, "Log_%04d-%02d-%02d.txt", now.GetYear(), now.GetMonth(), now.GetDay());
    EXPECT_EQ(ReadBytes(m_folder / "Logbuch" / name), "erste Zeile\nzweite ohne Umbruch – Ende\n");
}

TEST_F(LogBook, WithTheBoxOffNoFileOrFolderIsMade) {
    m_dialog.m_writeLogBook = 0;
    m_dialog.WriteLogLine(L"nichts\n");
    EXPECT_TRUE(fs::is_empty(m_folder.Path()));
    // There is no log folder here either, yet nothing is reported, so the box is looked at before
    // the file is opened.
    EXPECT_TRUE(m_reports.Reports().empty());
}

TEST_F(LogBook, AMissingFolderGivesOneMessagePerLine) {
    m_dialog.WriteLogLine(L"eins\n");
    m_dialog.WriteLogLine(L"zwei\n");
    const auto reports = m_reports.Containing(L"Öffnen der Logbuch-Datei in 'Logbuch\\' gescheitert!");
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].style, PrWin::StyleStandard);
    // Each line tries again and reports again, and none of the attempts makes the folder.
    EXPECT_TRUE(fs::is_empty(m_folder.Path()));
}

// Under a clock that the test sets through libfaketime's time-stamp file: run in a child.
TEST_F(LogBook, AFileCoversTwentyFourHoursFromItsFirstLine) {
    // The test runs in two roles. Without the variable it starts its own program again under the
    // false clock and judges the outcome; with it, it is the child and does the real checks.
    const char* clock = std::getenv("HOLLET_LOGBOOK_CLOCK");
    if (!clock) {
        if (const std::string refusal = platform::testing::FakeClockRefusal(); !refusal.empty())
            GTEST_SKIP() << refusal;
        platform::testing::TempFolder clockFolder{"hollet-clock"};
        const std::string stamp = (clockFolder / "now").string();
        WriteBytes(stamp, "@2026-06-14 18:00:00\n");
        std::string output;
        // Resolved here because /proc/self would mean another process once the command runs.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        // The filter limits the child to this one test. FAKETIME_NO_CACHE makes the library read
        // the time-stamp file anew each time, so a changed stamp takes effect at once, and TZ=UTC
        // fixes the day that goes into the file names.
        const int code =
            platform::testing::RunCommand("TZ=UTC HOLLET_LOGBOOK_CLOCK=" + platform::testing::ShellQuoted(stamp) +
                                              " FAKETIME_TIMESTAMP_FILE=" + platform::testing::ShellQuoted(stamp) +
                                              " FAKETIME_NO_CACHE=1 LD_PRELOAD=" +
                                              platform::testing::ShellQuoted(platform::testing::FakeClockLibrary()) +
                                              " " + platform::testing::ShellQuoted(self) +
                                              " --gtest_filter=LogBook.AFileCoversTwentyFourHoursFromItsFirstLine 2>&1",
                                          output);
        EXPECT_EQ(code, 0) << output;
        // The exit code is also 0 when the child skipped the test or the filter matched none, so
        // the line with one passed test is needed as well.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    auto at = [&](const char* when) { WriteBytes(clock, std::string("@") + when + "\n"); };
    fs::create_directory(m_folder / "Logbuch");
    // The age of the file decides, not the date. Line b comes 23 hours after a and joins it
    // although midnight has passed; line c comes after 24 hours and one minute and starts the file
    // of the 15th.
    at("2026-06-14 18:00:00");
    m_dialog.WriteLogLine(L"a\n");
    at("2026-06-15 17:00:00");  // 23 hours later, past midnight
    m_dialog.WriteLogLine(L"b\n");
    at("2026-06-15 18:01:00");  // past 24 hours
    m_dialog.WriteLogLine(L"c\n");
    EXPECT_EQ(ReadBytes(m_folder / "Logbuch" / "Log_2026-06-14.txt"), "a\nb\n");
    EXPECT_EQ(ReadBytes(m_folder / "Logbuch" / "Log_2026-06-15.txt"), "c\n");
    // A new folder chosen: the next line starts a file named for that day.
    fs::create_directory(m_folder / "Neu");
    m_dialog.m_logFolder = L"Neu\\";
    at("2026-06-15 20:00:00");
    // At 20:00 the file begun at 18:01 is less than two hours old, so the new file is owed to this
    // call and not to the 24 hours.
    m_dialog.StartNewLogFile();
    m_dialog.WriteLogLine(L"d\n");
    EXPECT_EQ(ReadBytes(m_folder / "Neu" / "Log_2026-06-15.txt"), "d\n");
}

}  // namespace
