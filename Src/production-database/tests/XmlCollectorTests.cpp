// The XML collector in a headless tree (settings module, collector, timer wire) on both
// servers: result files written by xml_results.py, one tick, and the tables read with the
// servers' clients against the script's model; renamed benches, result edge cases, hostile names
// and the dispositions.

#include "HolletTestSupport.h"

#include "production-database/DatabaseSettingsModule.h"
#include "production-database/HolletLibrary.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/ProdDbXmlCollector.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"
#include "legacy/MainThreadSynch.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/db/testing/StoppableCluster.h"
#include "platform/testing/Processes.h"

#include "production-database/ResultTables.h"

#include "Bellcove/PrWin.h"
#include "platform/db/Connection.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace holletest;
using platform::testing::ShellQuoted;
namespace fs = std::filesystem;

namespace {

using platform::testing::ReadBytes;

// Gives two lower-case digits per byte, high half first, so byte 10 becomes "0a"; both SQL
// expressions in StoredHex yield the same form. The loop variable is unsigned because a negative
// char would index outside the digit table.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A result file of the tests: serial, errors and the time after 2026-01-05 08:00 in minutes.
std::string ResultSpec(const std::string& serial, const std::string& extra = "", int minute = 0) {
    // The extra text is spliced in after a comma, so it has to be whole key-value pairs without a
    // comma at either end. It comes after the date and may repeat that key to replace it. The
    // serial goes in unescaped: a double quote or backslash in it would break the JSON, so a test
    // that needs one writes its spec by hand.
    return R"({"serial": ")" + serial + R"(", "type": "G7", "bench": "P1", "date": [5, 1, 2026], "time": [8, )" +
           std::to_string(minute) + R"(, 0])" + (extra.empty() ? "" : ", " + extra) + "}";
}

// Holds the collector's module tree and the folders it works on. A test writes its files, calls
// Start, then Tick for each round, and compares the tables with the script's model. Checks that go
// through Read follow the server of the derived fixture; those that call Rows stay on the
// parameter's own database.
class XmlCollector : public HolletTest {
protected:
    // Prepares folders, settings and the tree's description but creates no module, so a test can
    // still change the application sea or write files before Start. The "backup" and "garbage"
    // folders are deliberately absent here, since the tests check when they appear.
    void SetUp() override {
        HolletTest::SetUp();
        CMainThreadSynch::IsMainThread();
        fs::create_directories(m_inbox);
        fs::create_directories(m_log);
        Rows(L"INSERT INTO \"TypeClassId\" (\"ID\", \"Text\") VALUES (1, 'Getriebe')");
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->LookupSetInt(L"MainData-RepairThreshold", -1);
        application->LookupSetString(L"Xml-Inbox", platform::Utf8ToWide(m_inbox.string() + "/").c_str());
        application->LookupSetString(L"Xml-LogbuchPfad", platform::Utf8ToWide(m_log.string() + "/").c_str());
        m_sea.Create();
        // In each line the second word is the name that FindModule looks up in Start, and the
        // children of a module are listed under its name, as in "Db.Modules". Both wire modules
        // carry the name TickWire, which is what joins the output that Tick uses to the
        // collector's TimerInput.
        m_sea.AddListLine(L"Root.Modules", L"CDatabaseSettingsModule Db Db");
        m_sea.AddListLine(L"Root.Modules", L"CModuleOutputWire Ticks TickWire 21");
        m_sea.AddListLine(L"Db.Modules", L"CProdDbXmlCollector Xml Xml");
        m_sea.AddListLine(L"Xml.Modules", L"CModuleInputWire TimerInput TickWire 17");
    }
    // A test that never called Start, or that built a tree of its own, has nothing in m_manager to
    // delete. Deleting here, ahead of the destructors, means the modules go while the sea, the
    // folders and a derived fixture's server still exist.
    void TearDown() override {
        if (m_started)
            m_manager.DeleteModules();
    }

    // The settings module exists only after Create, so the database can be set only then; nothing
    // is scanned before the first Tick. m_started is set ahead of the lookups so that TearDown
    // still deletes the modules when the assertion returns early.
    virtual void Start() {
        m_manager.Create(&m_sea, L"Root.Modules");
        m_started = true;
        m_db = dynamic_cast<CDatabaseSettingsModule*>(m_manager.FindModule(L"Db"));
        m_collector = dynamic_cast<CProdDbXmlCollector*>(m_manager.FindModule(L"Xml"));
        m_ticks = dynamic_cast<CModuleOutputWire*>(m_manager.FindModule(L"Ticks"));
        ASSERT_TRUE(m_db && m_collector && m_ticks);
        PointAt(m_db->GetSettings(), m_database);
    }
    // The tests look at tables and folders straight after this call, so they rely on the round
    // having run to its end inside SendData.
    void Tick() { m_ticks->SendData(nullptr, 1, nullptr); }

    // Has the script write one result file into m_inbox. The path and the spec pass through a
    // shell, and the tests put spaces, quotes and dollar signs in them, hence the quoting. Error
    // output is merged into the captured text so that a failing script explains itself in the
    // assertion.
    void Write(const std::string& name, const std::string& spec) {
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + platform::testing::TreePath(HOLLET_XML_RESULTS) +
                                                    " write " + ShellQuoted((m_inbox / name).string()) + " " +
                                                    ShellQuoted(spec) + " 2>&1",
                                                output),
                  0)
            << output;
    }
    // Asks the script which rows the given specs should leave, one line per row with the columns
    // parted by "|", the form in which the clients answer. Being a set, it drops order and
    // repetition: a code that two files share is one row.
    static std::set<std::wstring> Model(const std::vector<std::string>& specs) {
        std::string command = "/usr/bin/python3 " + platform::testing::TreePath(HOLLET_XML_RESULTS) + " model";
        for (const std::string& spec : specs)
            command += " " + ShellQuoted(spec);
        std::set<std::wstring> rows;
        for (const std::string& line : platform::testing::CommandOutputLines(command))
            rows.insert(platform::Utf8ToWide(line));
        return rows;
    }
    // The rows the server's own client answers; a fixture with a server of its own reads there.
    virtual std::vector<std::wstring> Read(const std::wstring& sql) { return Rows(sql); }
    // Reads the tables in the form of Model's lines, the first column naming the kind of row.
    // Names are joined in instead of the IDs, which the model does not carry. A set hides a row
    // stored twice, so tests that care about duplicates also call Count.
    std::set<std::wstring> Stored() {
        std::set<std::wstring> rows;
        // The inner joins make a row whose type, bench or location is missing vanish from the
        // result, which then differs from the model. The priority alone is a left join, as an
        // error may have none and then ends in an empty column. The cast to text is needed because
        // PostgreSQL does not accept a number and '' in one COALESCE.
        for (const wchar_t* sql :
             {L"SELECT 'main', m.\"Serial\", t.\"Name\", b.\"Name\", m.\"Result\", m.\"Property\", m.\"TestKind\" FROM "
              L"\"MainData\" m JOIN \"TypeId\" t ON t.\"ID\" = m.\"Type\" JOIN \"BenchId\" b ON b.\"ID\" = "
              L"m.\"TestBench\"",
              L"SELECT 'error', m.\"Serial\", e.\"Nr\", e.\"FkInternCode\", l.\"Text\", COALESCE(CAST(p.\"Priority\" "
              L"AS "
              L"TEXT), '') FROM \"ErrorData\" e JOIN \"MainData\" m ON m.\"PkIdent\" = e.\"FkIdent\" JOIN "
              L"\"LocationId\" l ON l.\"ID\" = e.\"FkLocation\" LEFT JOIN \"ErrorPriorityInfo\" p ON p.\"FkIdent\" = "
              L"e.\"FkIdent\" AND p.\"Nr\" = e.\"Nr\"",
              L"SELECT 'code', \"PkInternCode\", \"Text\" FROM \"ErrorCodes\"",
              L"SELECT 'blob', m.\"Serial\", b.\"BlobType\" FROM \"BlobData\" b JOIN \"MainData\" m ON m.\"PkIdent\" = "
              L"b.\"FkIdent\""})
            for (const std::wstring& row : Read(sql))
                rows.insert(row);
        return rows;
    }
    // Answers -1 when the query gives no row at all, which no expected count can equal.
    long Count(const wchar_t* table) {
        const auto rows = Read(std::wstring(L"SELECT COUNT(*) FROM \"") + table + L"\"");
        return rows.empty() ? -1 : std::stol(rows.front());
    }
    // Empty unless exactly one BLOB belongs to the serial, so a second copy fails a comparison
    // just as a missing one does. The serial is placed in the SQL literal as it is and must hold
    // no apostrophe. It reads through Rows, not Read, and so does not follow a fixture with its
    // own server.
    std::string StoredHex(const std::string& serial) {
        const std::wstring hex =
            GetParam() == Backend::Sqlite ? L"lower(hex(b.\"BlobData\"))" : L"encode(b.\"BlobData\", 'hex')";
        const auto rows = Rows(L"SELECT " + hex +
                               L" FROM \"BlobData\" b JOIN \"MainData\" m ON m.\"PkIdent\" = "
                               L"b.\"FkIdent\" WHERE m.\"Serial\" = '" +
                               platform::Utf8ToWide(serial) + L"'");
        return rows.size() == 1 ? platform::WideToUtf8(rows.front()) : "";
    }
    // Lists one folder without its subfolders, so "backup" and "garbage" inside the inbox do not
    // count as files of the inbox. A missing folder gives the same empty list as an empty one.
    // Links are asked for separately because is_regular_file follows a link and is false once its
    // target has been moved. Sorting is needed as the iterator promises no order.
    std::vector<std::string> Files(const fs::path& folder) {
        std::vector<std::string> names;
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file() || entry.is_symlink())
                    names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay ahead of the two paths, which are built from it during construction. The blank in
    // the inbox's name makes every test run with a path that needs quoting.
    platform::testing::TempFolder m_folder{"hollet-xml-collector"};
    fs::path m_inbox = m_folder.Path() / "in box";
    fs::path m_log = m_folder.Path() / "log";
    CCentralMessageService m_service;
    // Declared before m_manager, which is handed a pointer to it, so that the sea is destroyed
    // after the manager.
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    bool m_started = false;
    // These three point into the module tree: null before Start, and not to be used once
    // DeleteModules has run.
    CDatabaseSettingsModule* m_db = nullptr;
    CProdDbXmlCollector* m_collector = nullptr;
    CModuleOutputWire* m_ticks = nullptr;
};

// The four files differ in encoding, line ends and result, and the last has an apostrophe in its
// serial and no result at all. One comparison with the model therefore covers the reading of each
// variant as well as the rows made from it.
TEST_P(XmlCollector, OneTickEntersMainDataErrorsAndTheFileAsTheModelSays) {
    const std::vector<std::string> specs = {
        ResultSpec(
            "SN1",
            R"("result": "0", "coding": "utf-8-sig", "prod": "R", "kind": "4", "errors": [[17, "Mech", "Zu laut"],
              [23, "Abrechnungsfehler", 3, "O'Neil \"quoted\" Ω"]])"),
        ResultSpec("SN2", R"("result": "1", "coding": "utf-16", "eol": "lf")", 1),
        ResultSpec("SN3", R"("result": "7", "coding": "utf-8-sig", "eol": "cr", "errors": [[30, "x", "Dreißig"]])", 2),
        ResultSpec("SN'4", R"("eol": "lfcr", "errors": [[40, "x", "not entered"]])", 3),
    };
    for (size_t i = 0; i < specs.size(); ++i)
        Write("file " + std::to_string(i) + ".xml", specs[i]);
    // Read before the tick, because the collector takes the file out of the inbox. This is the
    // UTF-16 file, so equal hex digits later show that the BLOB holds the file's own bytes and not
    // a converted text.
    const std::string bytes = ReadBytes(m_inbox / "file 1.xml");
    Start();
    Tick();
    std::set<std::wstring> expected = Model(specs);
    // The code of SN'4 is not entered: its file has no result code.
    expected.erase(L"code|40|not entered");
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Count(L"BlobInfo"), 4);
    EXPECT_EQ(StoredHex("SN2"), Hex(bytes));
    EXPECT_TRUE(Files(m_inbox).empty());
    // The message may come in English or German depending on the program's language; the sum of
    // both is 4 either way.
    EXPECT_EQ(m_reports.Containing(L"processed without errors").size() +
                  m_reports.Containing(L"korrekt verarbeitet").size(),
              4u);

    // A second copy: the measurement is found, its bench errors replaced, no second BLOB.
    Write("again.xml", specs[0]);
    Tick();
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Count(L"BlobData"), 4);
    EXPECT_EQ(Count(L"BlobInfo"), 4);
    EXPECT_EQ(Count(L"MainData"), 4);
}

// Of 27 files the two faulty ones sort first. If they counted towards the limit of twenty, only 18
// results would be entered; instead the first round enters 20 and files 2 in "garbage", which
// leaves 25 - 20 = 5 for the second.
TEST_P(XmlCollector, TwentyFilesARoundFaultyAndSkippedOnesNotCounted) {
    for (int i = 0; i < 25; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "r%02d.xml", i);
        Write(name, ResultSpec("S" + std::to_string(i), R"("result": "1")", i));
    }
    // This one has no type. The next repeats the date key with day 1 of month 13. Two different
    // causes are used because the report is expected to read the same for both.
    Write("a-faulty.xml", R"({"serial": "F", "date": [1, 1, 2026], "time": [0, 0, 0]})");
    Write("b-faulty.xml", ResultSpec("G", R"("date": [1, 13, 2026])"));
    Start();
    // The dialog can be reached only after Start. Without this setting a rejected file is deleted
    // and there would be no "garbage" folder to look at.
    m_collector->Dialog()->m_keepInGarbage = 1;
    Tick();
    EXPECT_EQ(Count(L"MainData"), 20);
    EXPECT_EQ(Files(m_inbox / "garbage"), (std::vector<std::string>{"a-faulty.xml", "b-faulty.xml"}));
    EXPECT_EQ(Files(m_inbox).size(), 5u);
    const auto rejected = m_reports.Containing(L"Manual Parse error");
    ASSERT_EQ(rejected.size(), 2u);
    EXPECT_EQ(rejected.front().category, PrWin::CatCommunication);
    EXPECT_EQ(rejected.front().style, PrWin::StyleWarning);
    // The text is the library's message with the fixed parse error, whatever made the file faulty.
    std::set<std::wstring> messages, reported;
    for (const char* name : {"a-faulty.xml", "b-faulty.xml"}) {
        const std::wstring path = platform::Utf8ToWide((m_inbox / name).string());
        messages.insert(HolletFormatString(34, {path.c_str(), L"Manual Parse error"}).GetString());
    }
    for (const auto& report : rejected)
        reported.insert(report.text.substr(0, report.text.size() - 1));
    EXPECT_EQ(reported, messages);
    EXPECT_EQ(rejected.front().text.back(), L'\n');
    Tick();
    EXPECT_EQ(Count(L"MainData"), 25);
    EXPECT_TRUE(Files(m_inbox).empty());
    // The log book holds the rejections.
    std::string logBook;
    // The files in the log folder are read together, so the test does not depend on what the log
    // book is called or on how many files it is split into.
    for (const auto& entry : fs::directory_iterator(m_log))
        logBook += ReadBytes(entry.path());
    EXPECT_NE(logBook.find("a-faulty.xml"), std::string::npos) << logBook;
    for (const std::wstring& message : messages)
        EXPECT_NE(logBook.find(platform::WideToUtf8(message)), std::string::npos) << logBook;
    EXPECT_EQ(logBook.find("Manual Parse error ("), std::string::npos) << logBook;
}

TEST_P(XmlCollector, DispositionsAndFilesLeftForTheNextRound) {
    Write("kept.xml", ResultSpec("K", R"("result": "1")"));
    Start();
    m_collector->Dialog()->m_keepInBackup = 1;
    // A symbolic link is neither read nor moved; a hidden file is not taken.
    fs::create_symlink(m_inbox / "kept.xml", m_inbox / "link.xml");
    Write(".hidden.xml", ResultSpec("H"));
    Tick();
    EXPECT_EQ(Files(m_inbox / "backup"), (std::vector<std::string>{"kept.xml"}));
    EXPECT_EQ(Files(m_inbox), (std::vector<std::string>{".hidden.xml", "link.xml"}));
    EXPECT_EQ(Count(L"MainData"), 1);

    // A file that grows between two rounds waits for a round in which it stayed the same; one
    // that its writer holds is skipped silently.
    fs::remove(m_inbox / "link.xml");
    Write("growing.xml", ResultSpec("G", R"("result": "1")"));
    {
        // The block keeps the file open for writing during exactly one tick. It has to be closed
        // before the append below, or the next round would skip it for being held and not for
        // having changed.
        CFile held;
        ASSERT_TRUE(held.Open(platform::Utf8ToWide((m_inbox / "growing.xml").string()).c_str(),
                              CFile::modeReadWrite | CFile::shareDenyNone));
        Tick();
    }
    EXPECT_EQ(Count(L"MainData"), 1);
    // The temporary stream is closed at the end of the statement, so the next tick sees the full
    // new size. That round finds the file changed since the last and waits; the one after finds it
    // unchanged and enters it, taking the count from 1 to 2.
    std::ofstream(m_inbox / "growing.xml", std::ios::app) << "<!-- more -->\r\n";
    Tick();
    EXPECT_EQ(Count(L"MainData"), 1);
    EXPECT_TRUE(fs::exists(m_inbox / "growing.xml"));
    Tick();
    EXPECT_EQ(Count(L"MainData"), 2);
    EXPECT_FALSE(fs::exists(m_inbox / "growing.xml"));

    // Faulty files are deleted unless kept; "garbage" is made when missing.
    Write("bad.xml", R"({"serial": "B"})");
    Tick();
    EXPECT_FALSE(fs::exists(m_inbox / "bad.xml"));
    EXPECT_FALSE(fs::exists(m_inbox / "garbage"));
    EXPECT_FALSE(m_reports.Containing(L"bad.xml\" is deleted.").empty());
}

// Renaming ErrorData makes a file with an error report fail on the database while the file itself
// is sound. Such a file must be tried again and only given up after kMaxDatabaseFailures rounds,
// unlike a faulty one, which is rejected at once.
TEST_P(XmlCollector, ADatabaseFailureKeepsTheFileAndFiveInARowSendItToGarbage) {
    Write("a.xml", ResultSpec("A", R"("result": "0", "errors": [[5, "x", "t"]])"));
    Write("b.xml", ResultSpec("B", R"("result": "1")", 1));
    Start();
    Rows(L"ALTER TABLE \"ErrorData\" RENAME TO \"ErrorDataGone\"");
    // Four rounds are one fewer than the limit, so a.xml is still in the inbox when the table
    // comes back. The 4 here, the count of failures below and the "5" in the expected messages all
    // have to follow a change of kMaxDatabaseFailures.
    for (int round = 1; round <= 4; ++round) {
        Tick();
        EXPECT_TRUE(fs::exists(m_inbox / "a.xml")) << round;
        // The round ends at the failing file: b.xml waits.
        EXPECT_TRUE(fs::exists(m_inbox / "b.xml")) << round;
    }
    const auto failures = m_reports.Containing(L"Database-Error: ");
    ASSERT_EQ(failures.size(), 4u);
    const CString last = CSeaBase::StatusSea()->LookupGetString(L"Collector_DbAccessor_LastError", 0, L"");
    // The prefix is 16 characters long, including the blank after the colon.
    EXPECT_EQ(last.Left(16), CString(L"Database-Error: ")) << last.GetString();
    // The prefix stands alone before the database's own text.
    EXPECT_EQ(failures.back().text, std::wstring(last.GetString()) + L"\n");
    EXPECT_EQ(last.Find(L"a.xml"), -1) << last.GetString();
    Rows(L"ALTER TABLE \"ErrorDataGone\" RENAME TO \"ErrorData\"");
    Tick();
    EXPECT_FALSE(fs::exists(m_inbox / "a.xml"));
    EXPECT_EQ(Count(L"ErrorData"), 1);

    Write("c.xml", ResultSpec("C", R"("result": "0", "errors": [[6, "x", "t"]])", 2));
    Rows(L"ALTER TABLE \"ErrorData\" RENAME TO \"ErrorDataGone\"");
    for (int round = 1; round <= CProdDbXmlCollector::kMaxDatabaseFailures; ++round)
        Tick();
    EXPECT_EQ(Files(m_inbox / "garbage"), (std::vector<std::string>{"c.xml"}));
    EXPECT_EQ(m_reports.Containing(L"failed on the database 5 times in a row").size(), 1u);
    {
        // The language is switched for this block alone, so the same sequence of failures can be
        // checked against the German message.
        const ScopedNameLanguage german(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        Write("d.xml", ResultSpec("D", R"("result": "0", "errors": [[6, "x", "t"]])", 2));
        for (int round = 1; round <= CProdDbXmlCollector::kMaxDatabaseFailures; ++round)
            Tick();
    }
    EXPECT_EQ(Files(m_inbox / "garbage"), (std::vector<std::string>{"c.xml", "d.xml"}));
    EXPECT_EQ(m_reports.Containing(L"d.xml\" ist 5-mal hintereinander an der Datenbank gescheitert").size(), 1u);
    Rows(L"ALTER TABLE \"ErrorDataGone\" RENAME TO \"ErrorData\"");
}

// Code 12 changes its text between the two files and code 13 does not. Skipping codes already
// entered in the round must not go by number alone, or the new text for 12 would be lost.
TEST_P(XmlCollector, ACodeOfTheRoundIsEnteredOnceYetAChangedTextStillReplacesTheStoredOne) {
    Write("a.xml", ResultSpec("A", R"("result": "0", "errors": [[12, "x", "alt"], [13, "x", "dreizehn"]])"));
    Write("b.xml", ResultSpec("B", R"("result": "0", "errors": [[12, "x", "neu"], [13, "x", "dreizehn"]])", 1));
    Start();
    Tick();
    EXPECT_TRUE(Files(m_inbox).empty());
    // The file read last holds the text that stays; the change is reported once.
    const auto opened = m_reports.Containing(L"Öffne XML-Datei ");
    ASSERT_EQ(opened.size(), 2u);
    // Which text should survive is taken from the reported opening order, not assumed from the
    // file names.
    const std::wstring last = opened.back().text.find(L"b.xml") != std::wstring::npos ? L"neu" : L"alt";
    EXPECT_EQ(Read(L"SELECT \"PkInternCode\", \"Text\" FROM \"ErrorCodes\" ORDER BY 1"),
              (std::vector<std::wstring>{L"12|" + last, L"13|dreizehn"}));
    EXPECT_EQ(m_reports.Containing(L"Fehlertext zum Fehlercode 12 hat sich ge").size(), 1u);
    EXPECT_EQ(m_reports.Containing(L"Fehlertext zum Fehlercode 13").size(), 0u);
}

TEST_P(XmlCollector, ACodeEnteredByAFileThatRolledBackIsEnteredByTheNextFileOfTheRound) {
    // The first file (the inbox is taken in name order) fails on its priority, after entering its
    // code; the one behind it carries the same code without a priority.
    const std::vector<std::string> order = {"p.xml", "q.xml"};
    Write(order[0], ResultSpec("F", R"("result": "0", "errors": [[77, "Abrechnung", "sieben"]])"));
    Write(order[1], ResultSpec("G", R"("result": "0", "errors": [[77, "x", "sieben"]])", 1));
    Start();
    // The server refuses every new priority.
    if (GetParam() == Backend::Sqlite) {
        Read(L"CREATE TRIGGER refuse BEFORE INSERT ON \"ErrorPriorityInfo\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        Read(L"CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused'; END$$");
        Read(L"CREATE TRIGGER refuse BEFORE INSERT ON \"ErrorPriorityInfo\" FOR EACH ROW EXECUTE FUNCTION refuse()");
    }
    // Runs four rounds, one short of the limit. No main data afterwards means that p.xml's row was
    // rolled back each time and that q.xml was not reached, as each round ended at the failure.
    for (int round = 1; round < CProdDbXmlCollector::kMaxDatabaseFailures; ++round)
        Tick();
    EXPECT_EQ(Count(L"MainData"), 0);
    // The fifth failure sends the first file to "garbage", and the round goes on with the second.
    Tick();
    EXPECT_EQ(Files(m_inbox / "garbage"), (std::vector<std::string>{order[0]}));
    EXPECT_TRUE(Files(m_inbox).empty());
    // The inner join to ErrorCodes is the real check: without a stored code 77 the query would
    // answer nothing, even with q.xml's error in place.
    EXPECT_EQ(Read(L"SELECT m.\"Serial\", e.\"FkInternCode\", c.\"Text\" FROM \"ErrorData\" e JOIN \"MainData\" m ON "
                   L"m.\"PkIdent\" = e.\"FkIdent\" JOIN \"ErrorCodes\" c ON c.\"PkInternCode\" = e.\"FkInternCode\""),
              (std::vector<std::wstring>{L"G|77|sieben"}));
}

TEST_P(XmlCollector, BenchesRenamedAndTheEdgeCasesOfTheResult) {
    // The same bench is listed twice with different new names; the first entry is the one expected
    // to count. The specs carry the new name under "renamed" so that the model expects it too.
    CSeaBase::ApplicationSea()->AddListLine(L"Xml-TestBench", L"\"P1\" \"Line 1 bench\"");
    CSeaBase::ApplicationSea()->AddListLine(L"Xml-TestBench", L"\"P1\" \"not this\"");
    const std::vector<std::string> specs = {
        ResultSpec("X",
                   R"("result": "5", "prod": "X", "errors": [[8, "Abrechnungsfehler", 2, "acht"], [9, "x", 3, "neun"]],
             "renamed": "Line 1 bench")"),
        ResultSpec("Y", R"("errors": [[10, "Abrechnung", "zehn"]], "renamed": "Line 1 bench")", 1),
    };
    Write("x.xml", specs[0]);
    Write("y.xml", specs[1]);
    Start();
    Tick();
    std::set<std::wstring> expected = Model(specs);
    // The model lists the code, but y.xml has no result and so its code is not entered.
    expected.erase(L"code|10|zehn");
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(m_reports.Containing(L"Umwandlung Prüfstandsname: \"P1\" -> \"Line 1 bench\"").size(), 2u);
}

// Builds a separate tree without the timer input and leaves the fixture's own manager unused, so
// TearDown has nothing to delete. The file is in the inbox before the modules are created, which
// would show a scan made without a tick.
TEST_P(XmlCollector, WithoutTimerWireItIsReportedAtCreateAndNeverScans) {
    CResourceSea tree;
    tree.Create();
    tree.AddListLine(L"Root.Modules", L"CDatabaseSettingsModule Db Db");
    tree.AddListLine(L"Db.Modules", L"CProdDbXmlCollector Xml Xml");
    Write("a.xml", ResultSpec("A", R"("result": "1")"));
    CModuleTreeManager manager;
    manager.Create(&tree, L"Root.Modules");
    auto* db = dynamic_cast<CDatabaseSettingsModule*>(manager.FindModule(L"Db"));
    ASSERT_NE(db, nullptr);
    PointAt(db->GetSettings(), m_database);
    // Taken before the modules are deleted, so that only what was reported up to then counts.
    const bool reported = !m_reports.Containing(L"\"TimerInput\"").empty();
    manager.DeleteModules();
    EXPECT_TRUE(reported);
    EXPECT_TRUE(fs::exists(m_inbox / "a.xml"));
    EXPECT_EQ(Count(L"MainData"), 0);
}

TEST_P(XmlCollector, AnInboxWhosePatternPassesTheLimitIsRefusedNotCut) {
    // 255 characters and "*.xml" pass the 259 a pattern may have; the folder cut to 259 would be
    // another one.
    const fs::path deep = m_folder.Path() / std::string(255 - m_folder.Path().string().size() - 1, 'd');
    fs::create_directories(deep);
    std::string name = (deep / "").string();
    ASSERT_EQ(name.size(), 256u);
    // Replaces the inbox set in SetUp, which works because Start has not run yet. m_inbox is
    // changed along with it so that Write puts the file into the same folder.
    CSeaBase::ApplicationSea()->LookupSetString(L"Xml-Inbox", platform::Utf8ToWide(name).c_str());
    m_inbox = deep;
    Write("a.xml", ResultSpec("A", R"("result": "1")"));
    Start();
    // The refusal is said in the program's language, once per tick.
    const struct {
        LANGID language;
        const wchar_t* text;
    } cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), L"is longer than 254 characters; it is not scanned."},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"ist länger als 254 Zeichen; er wird nicht durchsucht."},
    };
    for (const auto& c : cases) {
        const ScopedNameLanguage language(c.language);
        Tick();
        EXPECT_TRUE(fs::exists(deep / "a.xml"));
        EXPECT_EQ(Count(L"MainData"), 0);
        EXPECT_EQ(m_reports.Containing(c.text).size(), 1u) << c.language;
    }
}

TEST_P(XmlCollector, HostileNamesAreBoundAndStoredAsWritten) {
    // Written out in full because ResultSpec does not escape the double quotes in the serial and
    // the bench.
    const std::string spec = R"({"serial": "S$'1 \"Ω\"", "type": "T$'x", "bench": "B \"1\"", "coding": "utf-8-sig",
        "date": [5, 1, 2026], "time": [8, 0, 0], "result": "0", "errors": [[12, "x", "Ärger $HOME"]]})";
    Write("a '$x' \"q\".xml", spec);
    Start();
    Tick();
    EXPECT_TRUE(Files(m_inbox).empty());
    EXPECT_EQ(Rows(L"SELECT m.\"Serial\", t.\"Name\", b.\"Name\" FROM \"MainData\" m JOIN \"TypeId\" t ON t.\"ID\" = "
                   L"m.\"Type\" JOIN \"BenchId\" b ON b.\"ID\" = m.\"TestBench\""),
              (std::vector<std::wstring>{L"S$'1 \"\x3A9\"|T$'x|B \"1\""}));
    EXPECT_EQ(Rows(L"SELECT \"Text\" FROM \"ErrorCodes\""), (std::vector<std::wstring>{L"\xC4rger $HOME"}));
    // No value reached a statement's text on the shared connection.
    CDatabaseAccessor accessor(m_db->GetSettings());
    const auto entries = StatementLogOf(accessor).Entries();
    // An empty log would let the loop below pass without checking a single statement.
    EXPECT_FALSE(entries.empty());
    for (const std::wstring& sql : entries)
        for (const wchar_t* value : {L"S$", L"T$", L"B \"1", L"rger"})
            EXPECT_EQ(sql.find(value), std::wstring::npos) << Narrow(sql.c_str());
    // The BLOB tables wrote on that connection too: their statements are among those checked.
    for (const wchar_t* table : {L"BlobData", L"BlobInfo"})
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const std::wstring& sql) {
            return sql.rfind(L"INSERT INTO ", 0) == 0 && sql.find(table) != std::wstring::npos;
        })) << Narrow(table);
}

// The stored time must be the file's own clock time, with the offset in minutes that applied on
// that date: 60 for 5 January, 120 for 5 July. Using the offset of the day on which the test runs
// would get one of the two wrong. The late July time would also show a shift into another day.
TEST_P(XmlCollector, TimesAreTheFilesLocalTimeWithTheOffsetOfThatTime) {
    // Berlin is an hour ahead of UTC in winter and two in summer (tz database).
    ScopedZone zone("Europe/Berlin");
    Write("w.xml", R"({"serial": "W", "type": "G7", "date": [5, 1, 2026], "time": [8, 30, 15], "result": "1"})");
    Write("s.xml", R"({"serial": "S", "type": "G7", "date": [5, 7, 2026], "time": [23, 59, 59], "result": "1"})");
    Start();
    Tick();
    EXPECT_EQ(Read(L"SELECT \"Serial\", \"Time\", \"UtcOffset\" FROM \"MainData\" ORDER BY \"Serial\""),
              (std::vector<std::wstring>{L"S|2026-07-05 23:59:59|120", L"W|2026-01-05 08:30:15|60"}));
}

// Runs each test of XmlCollector once per server. The tests of the derived fixture below belong to
// a suite of their own and are not repeated here.
INSTANTIATE_TEST_SUITE_P(Backends, XmlCollector, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// The collector on a server that is stopped in the middle of a round.
class XmlCollectorServerStop : public XmlCollector {
protected:
    // The base prepares the shared database, which this fixture's collector does not use. The
    // tables and the row in TypeClassId are therefore made again on the private server; Read
    // already goes there.
    void SetUp() override {
        XmlCollector::SetUp();
        ASSERT_TRUE(m_server.Ready()) << m_server.Failure();
        m_own.ConnectionString(m_server.ConnectionString().c_str());
        m_own.UserName(L"sonvara");
        CDatabaseAccessor accessor(m_own);
        ASSERT_NO_THROW(ResultTables::Create(accessor));
        Read(L"INSERT INTO \"TypeClassId\" (\"ID\", \"Text\") VALUES (1, 'Getriebe')");
    }
    // The base call points the settings at the shared database, so the private server has to be
    // set after it and before the first Tick.
    void Start() override {
        XmlCollector::Start();
        m_db->GetSettings().ConnectionString(m_server.ConnectionString().c_str());
        m_db->GetSettings().UserName(L"sonvara");
    }
    // Stored and Count go through here and so see the private server. Rows and StoredHex do not.
    std::vector<std::wstring> Read(const std::wstring& sql) override { return m_server.Rows(sql); }

    platform::db::testing::StoppableCluster m_server{"xml"};
    CDatabaseConnectionData m_own{L"Own"};
};

// Each run writes three files and stops the server during the second, so one file is complete, one
// is cut off and one is never opened. After the restart the tables must hold the first file whole
// and no trace of the cut one, and a further tick must enter both remaining files without the
// collector being created anew.
TEST_P(XmlCollectorServerStop, AStopMidRoundLosesNothingAndFilesNothingByHalves) {
    // Where the server goes: amid a file's error reports (main data and some rows written), and
    // between its BLOB and the BLOB's information row.
    const std::vector<std::wstring> stopsAt = {L"Fehlercode: ", L"XML-BLOB eintragen"};
    std::vector<std::string> specs;
    std::map<std::string, std::string> specOf;
    Start();
    for (size_t run = 0; run < stopsAt.size(); ++run) {
        // The run's number keeps serials and file names apart, so the rows of the first run stay
        // in the tables and remain part of what the second compares.
        const std::string prefix = "R" + std::to_string(run) + "-";
        for (int f = 0; f < 3; ++f) {
            specs.push_back(ResultSpec(prefix + std::to_string(f),
                                       R"("result": "0", "errors": [[5, "Mech", "f"], [6, "Abrechnung", "g"]])", f));
            specOf[prefix + std::to_string(f) + ".xml"] = specs.back();
            Write(prefix + std::to_string(f) + ".xml", specs.back());
        }
        // The output of the second file opened in the round stops the server at once.
        int opened = 0;
        CString stoppedIn;
        // The lambda holds this variable by reference; it has its value once the call returns,
        // before the tick produces output. Each text is passed on first, so m_reports still
        // receives everything. The test on stoppedIn lets the server be stopped only once per run.
        const PrWin::OutputHandler previous =
            PrWin::InstallOutputHandler([&](PrWin::Category c, PrWin::Style style, const wchar_t* text) {
                previous(c, style, text);
                const std::wstring line(text);
                if (line.rfind(L"Öffne XML-Datei ", 0) == 0)
                    ++opened;
                if (opened == 2 && stoppedIn.IsEmpty() && line.find(stopsAt[run]) != std::wstring::npos) {
                    stoppedIn = line.c_str();
                    m_server.StopImmediately();
                }
            });
        // Reports pile up over both runs, so the new failure is counted from here.
        const size_t failuresBefore = m_reports.Containing(L"Database-Error: ").size();
        Tick();
        // The handler refers to locals of this loop pass and has to be removed before they go.
        PrWin::InstallOutputHandler(previous);
        ASSERT_FALSE(stoppedIn.IsEmpty()) << run;

        // The round ended at the failing file: one file entered, two in the inbox, the failure
        // reported once, as a warning of the database category, and in the status sea.
        EXPECT_EQ(opened, 2) << run;
        EXPECT_EQ(Files(m_inbox).size(), 2u) << run;
        const auto failures = m_reports.Containing(L"Database-Error: ");
        ASSERT_EQ(failures.size(), failuresBefore + 1) << run;
        EXPECT_EQ(failures.back().category, PrWin::CatParameterDataBase);
        EXPECT_EQ(failures.back().style, PrWin::StyleWarning);
        const CString last = CSeaBase::StatusSea()->LookupGetString(L"Collector_DbAccessor_LastError", 0, L"");
        EXPECT_EQ(last.Left(16), CString(L"Database-Error: ")) << last.GetString();
        EXPECT_FALSE(CSeaBase::StatusSea()->LookupGetString(L"Collector_DbAccessor_LastErrorTime", 0, L"").IsEmpty());

        // Back up: the file entered whole, nothing of the two in the inbox.
        ASSERT_TRUE(m_server.Start()) << m_server.Failure();
        std::vector<std::string> entered;
        const std::vector<std::string> waiting = Files(m_inbox);
        // A file no longer in the inbox counts as entered, which includes all those of the earlier
        // run. The expectation thus follows from the folder and does not assume which file was
        // opened first.
        for (const auto& [name, spec] : specOf)
            if (std::find(waiting.begin(), waiting.end(), name) == waiting.end())
                entered.push_back(spec);
        EXPECT_EQ(Stored(), Model(entered)) << run;
        EXPECT_EQ(Count(L"BlobInfo"), Count(L"BlobData")) << run;
        // Two files are still waiting: 3 - 2 = 1 BLOB in the first run and 6 - 2 = 4 in the
        // second.
        EXPECT_EQ(Count(L"BlobData"), long(specs.size()) - 2) << run;

        // The next round enters the rest, each once.
        Tick();
        EXPECT_TRUE(Files(m_inbox).empty()) << run;
        EXPECT_EQ(Stored(), Model(specs)) << run;
        EXPECT_EQ(Count(L"MainData"), long(specs.size())) << run;
        EXPECT_EQ(Count(L"BlobData"), long(specs.size())) << run;
        EXPECT_EQ(Count(L"BlobInfo"), long(specs.size())) << run;
    }
}

// Only PostgreSQL, since SQLite has no server process that could be stopped.
INSTANTIATE_TEST_SUITE_P(OwnServer, XmlCollectorServerStop, ::testing::Values(Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
