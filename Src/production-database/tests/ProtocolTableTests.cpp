/*
 * Runs the protocol table and the cross reference table on SQLite and PostgreSQL and compares the
 * stored rows with those a Python model derives from the same archive file. For each case the
 * fixture lets the model write the archive, reads it into chunk stores and keeps the model's
 * expected lines beside them under the same index. Rows from the database and from the model are
 * both turned into sorted texts with '|' between the fields, so order and number format do not
 * matter. The cross reference cases build on the same fixture, and a last group lets two writers
 * meet on PostgreSQL.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/ProtocolCrossReferenceTable.h"
#include "production-database/ProtocolTable.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "archive/EzakeweStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

using namespace holletest;

namespace {

// One test of the archive: the main chunk with the single values and the protocol below it.
struct Stores {
    // `main` is declared first and so exists before the constructor body hands the two other
    // chunks to it. The raw pointers are kept for access by the cases; this struct does not delete
    // them itself.
    std::unique_ptr<CGtrChunkStore> main = std::make_unique<CGtrChunkStore>();
    CEzakeweStore* values = new CEzakeweStore;
    CGtrProtocolStore* protocol = new CGtrProtocolStore;

    Stores() {
        // The main chunk is created before Add names it as top module and parent of the others.
        main->Create(L"MainChunkStore", nullptr);
        Add(values, L"EzakeweStore");
        Add(protocol, L"ProtokollStore");
    }
    template <class T>
    void Add(T* chunk, const wchar_t* name) {
        chunk->SetTopModule(main.get());
        chunk->SetParent(main.get());
        chunk->Create(name, main.get());
        main->AddModule(chunk);
    }
};

// The arguments go into the command line as they are, so callers pass paths through ShellQuoted.
std::string Model(const std::string& arguments) {
    return "/usr/bin/python3 " + platform::testing::TreePath(HOLLET_PROTOCOL_MODEL) + " " +
           platform::testing::TreePath(HOLLET_ARCHIVE_TOOL) + " " + arguments;
}

// A number field as %g, so that the two servers' exports and the model compare.
std::wstring Normalized(const std::wstring& row) {
    // Goes field by field: "10|Mic,S1|1.50" becomes "10|Mic,S1|1.5". %g keeps six significant
    // digits, so numbers that differ only beyond them compare as equal.
    std::wstring out;
    size_t at = 0;
    while (true) {
        const size_t bar = row.find(L'|', at);
        std::wstring field = row.substr(at, bar == std::wstring::npos ? std::wstring::npos : bar - at);
        wchar_t* end = nullptr;
        const double number = field.empty() ? 0 : std::wcstod(field.c_str(), &end);
        // A field is a number only if wcstod used all of it; "Mic,S1" or "2x" stay as they are. An
        // empty field stays empty and is not turned into 0.
        if (!field.empty() && end && *end == L'\0') {
            wchar_t text[64];
            std::swprintf(text, 64, L"%g", number);
            field = text;
        }
        // `at` is 0 for the first field only, so the bar is placed correctly even when the first
        // field is empty.
        out += (at ? L"|" : L"") + field;
        if (bar == std::wstring::npos)
            break;
        at = bar + 1;
    }
    return out;
}

// Holds the archive in two forms: m_tests as chunk stores and m_expected as the model's lines.
// Both are filled anew for each case, and one index means the same test in both.
class ProtocolTables : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // The model writes protocol.mzq into the folder, so it has to run before the file is
        // opened.
        platform::testing::CommandOutput(Model("fixtures " + platform::testing::ShellQuoted(m_folder.Path().string())));
        CFile file(CString((m_folder.Path() / "protocol.mzq").c_str()), CFile::modeRead);
        // One round reads one main chunk with the stores below it. The ASSERT leaves SetUp on a
        // failed read; without it a read that does not move the file position would repeat
        // forever.
        while (file.GetPosition() < file.GetLength()) {
            auto stores = std::make_unique<Stores>();
            ASSERT_EQ(stores->main->ReadChunk(file), 1);
            m_tests.push_back(std::move(stores));
        }
        // The cases address the tests by the fixed indexes 0 to 2. Test 0 has several entries,
        // some with NaN, test 1 has a single protocol key, and test 2 has no entries.
        ASSERT_EQ(m_tests.size(), 3u);
        // The model's lines of every test.
        for (const std::string& line : platform::testing::CommandOutputLines(
                 Model("expect " + platform::testing::ShellQuoted((m_folder.Path() / "protocol.mzq").string())))) {
            // A line starting with "test " opens the block of the next test, and the lines after
            // it belong to that block.
            if (line.rfind("test ", 0) == 0) {
                m_expected.emplace_back();
                continue;
            }
            // back() on an empty vector is undefined, so output that does not begin with a "test "
            // line ends here.
            ASSERT_FALSE(m_expected.empty());
            m_expected.back().push_back(platform::Utf8ToWide(line));
        }
        ASSERT_EQ(m_expected.size(), 3u);
    }

    // The model's rows of one store of a test, as the export gives them for the ident.
    std::vector<std::wstring> Expected(size_t test, const wchar_t* store, long ident) {
        // The prefix gives way to the ident: "row|protocol|Drive|..." becomes "10|Drive|..." for
        // ident 10. The model does not know the idents, since each case picks its own.
        std::vector<std::wstring> rows;
        const std::wstring prefix = std::wstring(L"row|") + store + L"|";
        for (const std::wstring& line : m_expected[test])
            if (line.rfind(prefix, 0) == 0)
                rows.push_back(Normalized(std::to_wstring(ident) + L"|" + line.substr(prefix.size())));
        return Sorted(rows);
    }
    std::vector<std::wstring> Skipped(size_t test, const wchar_t* store) {
        // The texts stay in the model's order and number format, because they are compared with
        // messages and not with rows.
        std::vector<std::wstring> texts;
        const std::wstring prefix = std::wstring(L"skip|") + store + L"|";
        for (const std::wstring& line : m_expected[test])
            if (line.rfind(prefix, 0) == 0)
                texts.push_back(line.substr(prefix.size()));
        return texts;
    }
    static std::vector<std::wstring> Sorted(std::vector<std::wstring> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The stored rows with their texts, as the server's client exports them.
    std::vector<std::wstring> Stored(const std::wstring& where = L"1=1") {
        // The joins replace each id by its text, so the comparison does not depend on the order in
        // which ids were given out. They are inner joins: a row pointing at an id without an entry
        // drops out and shows up as missing. `where` is pasted in as SQL and names the protocol's
        // columns with "p.".
        std::vector<std::wstring> rows;
        for (const std::wstring& row :
             Rows(L"SELECT p.\"FkIdent\", m.\"Text\", c.\"Text\", l.\"Text\", i.\"Text\", a.\"Text\", p.\"Value\", "
                  L"p.\"ULimit\", p.\"LLimit\", p.\"Position\", u.\"Text\", e.\"Text\" FROM \"ProtocolData\" p "
                  L"JOIN \"ModeId\" m ON m.\"ID\" = p.\"FkMode\" JOIN \"InstanceId\" c ON c.\"ID\" = p.\"FkChannel\" "
                  L"JOIN \"LocationId\" l ON l.\"ID\" = p.\"FkLocation\" "
                  L"JOIN \"InstrumentId\" i ON i.\"ID\" = p.\"FkInstrument\" "
                  L"JOIN \"InstrParamId\" a ON a.\"ID\" = p.\"FkParameter\" JOIN \"UnitId\" u ON u.\"ID\" = "
                  L"p.\"FkUnit\" "
                  L"JOIN \"ExtraPInfoId\" e ON e.\"ID\" = p.\"FkExtra\" WHERE " +
                  where))
            rows.push_back(Normalized(row));
        return Sorted(rows);
    }
    long Count(const wchar_t* table) {
        return std::stol(Rows(std::wstring(L"SELECT count(*) FROM \"") + table + L"\"").at(0));
    }
    // Inserts into the table whose condition holds fail.
    void Reject(const wchar_t* table, const std::wstring& condition) {
        // SQLite can raise the error in the trigger itself, PostgreSQL needs a function for it.
        // The condition is SQL over NEW, the row about to be inserted, and both messages contain
        // "rejected", which the cases look for. The names are fixed, so one case can call this
        // once.
        if (GetParam() == Backend::Sqlite) {
            Rows(std::wstring(L"CREATE TRIGGER \"Reject\" BEFORE INSERT ON \"") + table + L"\" WHEN " + condition +
                 L" BEGIN SELECT RAISE(ABORT, 'rejected'); END");
        } else {
            Rows(L"CREATE FUNCTION reject() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " + condition +
                 L" THEN RAISE EXCEPTION 'rejected'; END IF; RETURN NEW; END $$");
            Rows(std::wstring(L"CREATE TRIGGER reject BEFORE INSERT ON \"") + table +
                 L"\" FOR EACH ROW EXECUTE FUNCTION reject()");
        }
    }
    // Statements the adapter sent that contain the fragment (in either server's quoting).
    long Sent(const CDatabaseAccessor& accessor, const std::wstring& bracketed) {
        // The caller writes the fragment with brackets, as in INSERT INTO [ProtocolData]; the
        // second form is INSERT INTO "ProtocolData". A statement counts once, whichever form it
        // matches.
        std::wstring quoted = bracketed;
        std::replace(quoted.begin(), quoted.end(), L'[', L'"');
        std::replace(quoted.begin(), quoted.end(), L']', L'"');
        long count = 0;
        for (const std::wstring& sql : StatementLogOf(accessor).Entries())
            if (sql.find(bracketed) != std::wstring::npos || sql.find(quoted) != std::wstring::npos)
                ++count;
        return count;
    }
    CGtrProtocolStore* Protocol(size_t test) { return m_tests[test]->protocol; }
    CEzakeweStore* Values(size_t test) { return m_tests[test]->values; }
    // Adds the measurement's own row, which supplies type, bench and time to the quantity reader.
    // The time is pasted in as a literal, and serial and result are the same for all.
    void AddMeasurement(long ident, int type, int bench, const wchar_t* time) {
        Rows(L"INSERT INTO \"MainData\" (\"PkIdent\", \"Serial\", \"Type\", \"TestBench\", \"Time\", \"Result\") "
             L"VALUES (" +
             std::to_wstring(ident) + L", 'S', " + std::to_wstring(type) + L", " + std::to_wstring(bench) + L", '" +
             time + L"', 1)");
    }

    platform::testing::TempFolder m_folder{"hollet-protocol"};
    std::vector<std::unique_ptr<Stores>> m_tests;
    std::vector<std::vector<std::wstring>> m_expected;
};

// The result is sorted again, since two sorted lists put one behind the other are not sorted, and
// it is compared with sorted rows.
std::vector<std::wstring> Joined(std::vector<std::wstring> a, const std::vector<std::wstring>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

TEST_P(ProtocolTables, TheStoresOfSeveralMeasurementsBecomeTheModelsRows) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    table.AddNewRows(12, Protocol(1));
    // Three writes under three idents must stand side by side; none may remove the rows of
    // another.
    EXPECT_EQ(Stored(),
              Joined(Joined(Expected(0, L"protocol", 10), Expected(0, L"values", 11)), Expected(1, L"protocol", 12)));
    // Keys that differ by the sensor only are two rows with two channel ids.
    EXPECT_EQ(Rows(L"SELECT \"Text\" FROM \"InstanceId\" WHERE \"Text\" LIKE 'Mic%' ORDER BY 1"),
              (std::vector<std::wstring>{L"Mic", L"Mic,S1"}));
    // Every entry with a NaN is reported once; the status sea holds the last one.
    std::vector<std::wstring> skipped = Joined(Skipped(0, L"protocol"), Skipped(0, L"values"));
    std::vector<std::wstring> reported;
    // The message ends with one more character than the model's text, so the last one is cut off
    // before comparing.
    for (const auto& report : m_reports.Containing(L"Clavis "))
        reported.push_back(report.text.substr(0, report.text.size() - 1));
    EXPECT_EQ(Sorted(reported), skipped);
    // Makes sure the archive really has entries to skip; two empty lists would also be equal.
    ASSERT_EQ(skipped.size(), 5u);
    CResourceSea* status = CSeaBase::StatusSea();
    ASSERT_NE(status, nullptr);
    // The single values are written in their sorted order: the last is one of theirs.
    const std::vector<std::wstring> values = Skipped(0, L"values");
    // Which of the single values comes last is left open here, so belonging to their list is
    // enough.
    EXPECT_NE(std::find(values.begin(), values.end(),
                        std::wstring(status->LookupGetString(CProtocolTable::LAST_ERROR, 0, L"").GetString())),
              values.end());
    const CString when = status->LookupGetString(CProtocolTable::LAST_ERROR_TIME, 0, L"");
    // Ten characters of date, a dot at index 10 and eight characters of time make 19.
    EXPECT_EQ(when.GetLength(), 19) << Narrow(when);
    EXPECT_EQ(when[10], L'.');
}

TEST_P(ProtocolTables, ASecondWriteReplacesTheRowsInOneTransaction) {
    CProtocolTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    // The recorder already holds the messages of the first two writes, so only the growth from
    // here on is compared.
    const size_t begins = m_reports.Containing(L"BEGIN TRAN").size();
    table.AddNewRows(10, Protocol(1));
    EXPECT_EQ(Stored(), Joined(Expected(1, L"protocol", 10), Expected(0, L"values", 11)));
    // Removing the old rows and inserting the new ones share one transaction, so no reader can
    // find the measurement with its old rows gone and the new ones not yet there. One begin and
    // one commit are the proof.
    EXPECT_EQ(m_reports.Containing(L"BEGIN TRAN").size(), begins + 1);
    EXPECT_EQ(m_reports.Containing(L"COMMIT TRAN").size(), begins + 1);
    table.AddNewRows(11, Values(1));
    EXPECT_EQ(Stored(), Joined(Expected(1, L"protocol", 10), Expected(1, L"values", 11)));
    EXPECT_TRUE(table.HasEntries(10));
    // 12 was never written, so HasEntries must look at the ident and not just for rows in the
    // table.
    EXPECT_FALSE(table.HasEntries(12));
}

TEST_P(ProtocolTables, AStoreWithoutEntriesLeavesTheOldRows) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    const std::vector<std::wstring> before = Stored();
    ASSERT_FALSE(before.empty());
    COpenConnection token = table.GetOpenConnection();
    // Taken after the first writes, so the comparison below covers only the two empty stores. An
    // equal count means that not even a delete was sent: an empty store does not stand for "remove
    // the protocol".
    const uint64_t sent = StatementLogOf(table).Count();
    table.AddNewRows(10, Protocol(2));
    table.AddNewRows(11, Values(2));
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(StatementLogOf(table).Count(), sent);
    // The temporary list of the store is given back also then.
    EXPECT_EQ(Protocol(2)->Protokolle()->GetCount(), 0);
}

TEST_P(ProtocolTables, AFailingInsertKeepsTheEarlierProtocolAndRaisesTheVersion) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(1));
    const std::vector<std::wstring> before = Stored();
    // Set up after the first write, so the rows of test 1 are in place. Test 0 has an entry with
    // the value 7, which makes its write fail on the way.
    Reject(L"ProtocolData", L"NEW.\"Value\" = 7");
    const int version = m_settings.Version();
    EXPECT_THROW(table.AddNewRows(10, Protocol(0)), CDatabaseAccessorException);
    EXPECT_EQ(Stored(), before);
    // An id entered inside a transaction that rolls back no longer exists, and a cache still
    // holding it would point later rows at nothing. The raised version makes the caches start
    // over.
    EXPECT_EQ(m_settings.Version(), version + 1);
    // The failure is thrown once, not reported a second time by the batch's end.
    EXPECT_TRUE(m_reports.Containing(L"rejected").empty());
    // The temporary list must be emptied on the way out through the exception as well.
    EXPECT_EQ(Protocol(0)->Protokolle()->GetCount(), 0);
    // The caches start again: a later write finds its ids.
    table.AddNewRows(11, Values(0));
    EXPECT_EQ(Stored(L"p.\"FkIdent\" = 11"), Expected(0, L"values", 11));
}

// A lookup that fails after some inserts were queued: they are dropped, not run into the
// transaction that rolls back (where PostgreSQL would refuse them with a second failure).
TEST_P(ProtocolTables, AFailingLookupRunsNoneOfTheQueuedInserts) {
    CProtocolTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    table.AddNewRows(10, Protocol(1));
    const std::vector<std::wstring> before = Stored();
    // Test 0 uses the modes "Drive" and "Coast". "Drive" is known from the write before, so the
    // failure comes from entering "Coast" and not from a protocol row.
    Reject(L"ModeId", L"NEW.\"Text\" = 'Coast'");
    // Counts what the first write sent; the failing write must add no insert to it.
    const long inserts = Sent(table, L"INSERT INTO [ProtocolData]");
    // Caught by hand and not with EXPECT_THROW, because the message is checked too: it must be the
    // trigger's own failure, not a later one that follows from it. Find gives -1 when the text is
    // absent.
    try {
        table.AddNewRows(10, Protocol(0));
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_GE(failure.ErrorMessage().Find(L"rejected"), 0) << Narrow(failure.ErrorMessage());
    }
    EXPECT_EQ(Sent(table, L"INSERT INTO [ProtocolData]"), inserts);
    EXPECT_TRUE(m_reports.Containing(L"Cannot add new rows").empty());
    EXPECT_EQ(Stored(), before);
}

TEST_P(ProtocolTables, TheSortMapsAreReloadedOnlyAfterAFlaggedMiss) {
    CProtocolTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    // The flag is static and keeps its state from earlier cases, so it is set here to give the
    // first write a known start.
    CIdStringTable::g_newIdCreated = true;
    // Compared as a whole, with the space at the end, so that a query for a single text from the
    // same table is not counted as a load.
    const std::wstring load = L"SELECT [ID],[Text] FROM [ModeId] ";
    auto loads = [&] {
        long count = 0;
        for (const std::wstring& sql : StatementLogOf(table).Entries())
            if (sql == load || sql == L"SELECT \"ID\",\"Text\" FROM \"ModeId\" ")
                ++count;
        return count;
    };
    table.AddNewRows(11, Values(0));
    EXPECT_EQ(loads(), 1);
    // The first write's texts missed the caches: the next write reloads.
    EXPECT_TRUE(CIdStringTable::g_newIdCreated);
    // Load number two brings in the ids entered by the first write. Every text is found this time,
    // so the flag stays down and the third write loads nothing: the counts are 1, 2, 2.
    table.AddNewRows(11, Values(0));
    EXPECT_EQ(loads(), 2);
    EXPECT_FALSE(CIdStringTable::g_newIdCreated);
    table.AddNewRows(11, Values(0));
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(Stored(), Expected(0, L"values", 11));
}

TEST_P(ProtocolTables, ReadTableGivesTheRowsOfAMeasurementAndOneRowByItsKey) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    // Starts with seven items to show that the list is replaced: three rows come back and three
    // items remain.
    std::vector<CProtocolItem> items(7);
    ASSERT_EQ(table.ReadTable(10, items), 3);
    ASSERT_EQ(items.size(), 3u);
    std::vector<std::wstring> read;
    for (const CProtocolItem& item : items) {
        const CQuinterMFC& key = item.Quinter();
        wchar_t numbers[80];
        // Limit() goes with the upper limit and Average() with the lower one, since the expected
        // rows have the order value, upper limit, lower limit, position.
        std::swprintf(numbers, 80, L"%g|%g|%g|%g", double(item.Value()), double(item.Limit()), double(item.Average()),
                      double(item.Position()));
        // An item carries no ident, so the 10 that was asked for is put in front by hand.
        read.push_back(std::wstring(L"10|") + key.Mode().GetString() + L"|" + key.GetChanPlusSensor().GetString() +
                       L"|" + key.Location().GetString() + L"|" + key.Instrument().GetString() + L"|" +
                       key.Parameter().GetString() + L"|" + numbers + L"|" + item.Unit().GetString() + L"|" +
                       item.Specification().GetString());
    }
    EXPECT_EQ(Sorted(read), Sorted(Expected(0, L"protocol", 10)));
    EXPECT_EQ(table.ReadTable(99, items), 0);
    EXPECT_TRUE(items.empty());

    CProtocolItem withSensor;
    // The last argument is the sensor. This key and the one below have the same five other texts,
    // and only the sensor decides between the row with value 1 and the one with value 4.
    withSensor.Quinter(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"S1"));
    ASSERT_TRUE(table.ReadTable(10, withSensor));
    EXPECT_EQ(withSensor.Value(), 1.0f);
    EXPECT_EQ(withSensor.Specification(), L"Spez ä");
    CProtocolItem without;
    without.Quinter(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L""));
    ASSERT_TRUE(table.ReadTable(10, without));
    EXPECT_EQ(without.Value(), 4.0f);
    EXPECT_EQ(without.Position(), 6.0f);
    EXPECT_EQ(without.Unit(), L"");
    // An unknown text matches nothing and enters nothing.
    const long modes = Count(L"ModeId");
    CProtocolItem unknown;
    unknown.Quinter(CQuinterMFC(L"Neverseen", L"Mic", L"Gear", L"Spektrum", L"RMS", L""));
    // Recognizable values, so that a lookup without a hit is seen to leave the item as it was.
    unknown.SetValues(42, 43, 44, 45, false);
    EXPECT_FALSE(table.ReadTable(10, unknown));
    EXPECT_EQ(unknown.Value(), 42.0f);
    EXPECT_EQ(Count(L"ModeId"), modes);
}

TEST_P(ProtocolTables, ReadCurrentFollowsAJoinWithASet) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    table.AddNewRows(12, Protocol(1));
    // The temporary table holds the idents the reader is joined with. 12 is in the protocol but
    // not in the set, so its rows must not appear.
    CTemporaryTable set(m_settings, L"Messungen");
    set.AddNewRow(10);
    set.AddNewRow(11);
    CDatabaseReader reader = table.GetDatabaseReader(set.TableName(), CTemporaryTable::IDENT);
    std::vector<std::wstring> read;
    for (; !reader->Empty(); reader->MoveNext()) {
        long ident = 0;
        CProtocolItem item;
        // Fills ident and item from the reader's current row, so it has to come before MoveNext
        // and only while the reader is not empty.
        table.ReadCurrent(ident, item);
        const CQuinterMFC& key = item.Quinter();
        // The stored text is one field, such as "Mic,S1"; the table's accessors must split it the
        // same way as the item's key does.
        EXPECT_EQ(table.Channel(), key.Channel());
        EXPECT_EQ(table.Sensor(), key.Sensor());
        wchar_t numbers[80];
        std::swprintf(numbers, 80, L"%g|%g|%g|%g", double(item.Value()), double(item.Limit()), double(item.Average()),
                      double(item.Position()));
        read.push_back(std::to_wstring(ident) + L"|" + key.Mode().GetString() + L"|" +
                       key.GetChanPlusSensor().GetString() + L"|" + key.Location().GetString() + L"|" +
                       key.Instrument().GetString() + L"|" + key.Parameter().GetString() + L"|" + numbers + L"|" +
                       item.Unit().GetString() + L"|" + item.Specification().GetString());
    }
    EXPECT_EQ(Sorted(read), Joined(Expected(0, L"protocol", 10), Expected(0, L"values", 11)));
    // A name that the dialect cannot quote is refused, not spliced.
    EXPECT_THROW(table.GetDatabaseReader(L"x\"; DROP TABLE \"MainData", L"Ident"), CDatabaseAccessorException);
    // The count is answered only if the table still exists, and this case put no rows into it.
    EXPECT_EQ(Count(L"MainData"), 0);
}

TEST_P(ProtocolTables, TheModesOfAMeasurementAndTheIdsOfTexts) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    const CIdNamePair drive = table.GetModeId(L"Drive");
    const CIdNamePair coast = table.GetModeId(L"Coast");
    EXPECT_GT(drive.ID(), 0);
    EXPECT_GT(coast.ID(), 0);
    std::vector<long> modes;
    auto reader = table.GetModeReader(10);
    // Measurement 10 has three rows but only two modes, so the reader must deliver each mode once.
    EXPECT_EQ(reader->Rows(), 2);
    for (; !reader->Empty(); reader->MoveNext())
        modes.push_back(reader->FkMode());
    std::sort(modes.begin(), modes.end());
    // Which of the two texts got the smaller id depends on the order of entry, so the expected
    // pair is put in order here.
    EXPECT_EQ(modes, (std::vector<long>{std::min(drive.ID(), coast.ID()), std::max(drive.ID(), coast.ID())}));
    EXPECT_EQ(table.GetModeReader(99)->Rows(), 0);
    EXPECT_TRUE(table.GetModeReader(99)->Empty());

    const CIdNamePair unknown = table.GetModeId(L"Unbekannt");
    // An unknown text is not entered: the pair comes back with id 0 and still carries the name
    // asked for and its member.
    EXPECT_EQ(unknown.ID(), 0);
    EXPECT_EQ(unknown.Name(), L"Unbekannt");
    EXPECT_EQ(unknown.Member(), CMember::Mode());
    // Channel and sensor are joined by a comma into one text with an id of its own, different from
    // that of the plain channel. An empty sensor adds no comma.
    const CIdNamePair channel = table.GetChanPlusSensorId(L"Mic", L"S1");
    EXPECT_EQ(channel.Name(), L"Mic,S1");
    EXPECT_GT(channel.ID(), 0);
    EXPECT_NE(channel.ID(), table.GetChannelId(L"Mic").ID());
    EXPECT_EQ(table.GetChanPlusSensorId(L"Mic", L"").Name(), L"Mic");
    EXPECT_EQ(table.GetParameterId(L"Max").Member(), CMember::Parameter());
}

TEST_P(ProtocolTables, TheValuesOfOneMemberUnderRestrictionsAndASet) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    auto names = [](const CIdNamePairList& pairs) {
        std::vector<std::wstring> out;
        for (const CIdNamePair& pair : pairs)
            out.push_back(pair.Name().GetString());
        return out;
    };
    // The entry left over in the list must be gone after the call, so the function replaces the
    // content and does not append.
    CIdNamePairList out{CIdNamePair(5, L"left over", CMember::Mode())};
    table.GetQuinterMemberValues(out, CMember::Instrument(), {}, false, nullptr);
    EXPECT_EQ(Sorted(names(out)), (std::vector<std::wstring>{L"Ordnung", L"Spektrum"}));
    // With the fourth argument true the wildcard "*" comes first. The mode that follows has an
    // apostrophe and a percent sign in its text, which must come back unchanged.
    table.GetQuinterMemberValues(out, CMember::Mode(), {table.GetInstrumentId(L"Ordnung")}, true, nullptr);
    EXPECT_EQ(names(out), (std::vector<std::wstring>{L"*", L"Zug 'O''Neil' 100%"}));
    EXPECT_EQ(out.front().ID(), CIdNamePair::WILDCARD_ID);
    // Several restrictions apply together: only channels with a row that has both the mode "Drive"
    // and the parameter "RMS" are named.
    table.GetQuinterMemberValues(out, CMember::Channel(), {table.GetModeId(L"Drive"), table.GetParameterId(L"RMS")},
                                 false, nullptr);
    EXPECT_EQ(Sorted(names(out)), (std::vector<std::wstring>{L"Mic", L"Mic,S1"}));
    CTemporaryTable set(m_settings, L"Messungen");
    set.AddNewRow(11);
    // The same question limited to measurement 11, which has such a row for "Mic,S1" but not for
    // "Mic".
    table.GetQuinterMemberValues(out, CMember::Channel(), {table.GetModeId(L"Drive"), table.GetParameterId(L"RMS")},
                                 false, &set);
    EXPECT_EQ(names(out), (std::vector<std::wstring>{L"Mic,S1"}));
    // Not a member of the protocol: nothing, not even the wildcard.
    table.GetQuinterMemberValues(out, CMember::Bench(), {}, true, nullptr);
    EXPECT_TRUE(out.empty());
    // The unknown mode has id 0, which no row uses, so no value is left and the wildcard stands
    // alone. It is added whether or not there are rows.
    table.GetQuinterMemberValues(out, CMember::Mode(), {table.GetModeId(L"Unbekannt")}, true, nullptr);
    EXPECT_EQ(names(out), (std::vector<std::wstring>{L"*"}));
}

TEST_P(ProtocolTables, TheDistinctQuintersOfTheProtocol) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    table.AddNewRows(12, Protocol(1));
    // Does not remove duplicates, so a quinter that is listed twice makes the comparison fail.
    auto texts = [](const CIdNameQuinterList& list) {
        std::vector<std::wstring> out;
        for (const CIdNameQuinter& q : list) {
            std::wstring line;
            for (CMember member : {CMember::Mode(), CMember::Channel(), CMember::Location(), CMember::Instrument(),
                                   CMember::Parameter()}) {
                const CIdNamePair pair = q.GetMember(member);
                EXPECT_EQ(pair.Member(), member);
                line += (line.empty() ? L"" : L"|") + std::wstring(pair.Name().GetString());
            }
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    // Cuts the key out of an expected row: "10|Drive|Mic|Gear|Spektrum|RMS|1|..." gives
    // "Drive|Mic|Gear|Spektrum|RMS". `at` stands behind the ident's bar, the loop moves `end`
    // behind the bar after the fifth text, and the -1 drops that bar.
    auto keys = [](std::vector<std::wstring> rows) {
        std::vector<std::wstring> out;
        for (const std::wstring& row : rows) {
            size_t at = row.find(L'|') + 1;
            size_t end = at;
            for (int i = 0; i < 5; ++i)
                end = row.find(L'|', end) + 1;
            out.push_back(row.substr(at, end - at - 1));
        }
        std::sort(out.begin(), out.end());
        // std::unique removes equal neighbours only, so the sort has to come first.
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    CIdNameQuinterList all;
    table.GetQuinterList(all, nullptr);
    EXPECT_EQ(texts(all), keys(Joined(Joined(Expected(0, L"protocol", 10), Expected(0, L"values", 11)),
                                      Expected(1, L"protocol", 12))));
    CTemporaryTable set(m_settings, L"Messungen");
    set.AddNewRow(12);
    CIdNameQuinterList some;
    table.GetQuinterList(some, &set);
    EXPECT_EQ(texts(some), keys(Expected(1, L"protocol", 12)));
    // front() is enough here, since measurement 12 has a single key. The ids in the list must be
    // those of the lookup tables, not only the right names.
    EXPECT_EQ(some.front().GetMember(CMember::Mode()).ID(), table.GetModeId(L"Drive").ID());
}

TEST_P(ProtocolTables, OneQuantityOverTheMeasurementsOfASet) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    table.AddNewRows(12, Protocol(1));
    AddMeasurement(10, 7, 3, L"2026-01-05 09:00:00");
    AddMeasurement(11, 8, 4, L"2026-01-05 09:30:15");
    AddMeasurement(12, 7, 3, L"2026-01-05 10:00:00");
    // Measurement 12 has a row with the key asked for as well, so two rows in the result show that
    // the set limits the answer.
    CTemporaryTable set(m_settings, L"Messungen");
    set.AddNewRow(10);
    set.AddNewRow(11);
    auto reader = table.GetProtocolReader(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"S1"), set);
    ASSERT_EQ(reader->Rows(), 2);
    std::vector<std::wstring> read;
    for (; !reader->Empty(); reader->MoveNext()) {
        wchar_t line[200];
        std::swprintf(line, 200, L"%ld|%ld|%ld|%ls|%g|%g|%g|%g|%ls", reader->Ident(), reader->Type(), reader->Bench(),
                      reader->Time().Format(L"%Y-%m-%d %H:%M:%S").GetString(), double(reader->Value()),
                      double(reader->UpperLimit()), double(reader->LowerLimit()), double(reader->Position()),
                      reader->Unit().GetString());
        read.push_back(line);
    }
    // The fields are ident, type, bench, time, value, upper limit, lower limit, position and unit.
    // The first three and the time show that each protocol row met the MainData row of its own
    // measurement.
    EXPECT_EQ(Sorted(read), (std::vector<std::wstring>{L"10|7|3|2026-01-05 09:00:00|1|2|0|3|Pa",
                                                       L"11|8|4|2026-01-05 09:30:15|1.5|2|1.25|300|m/s²"}));
    // Every quantity of the set's measurements.
    EXPECT_EQ(table.GetProtocolReader(CQuinterMFC::TheAsterisks(), set)->Rows(),
              static_cast<long>(Expected(0, L"protocol", 10).size() + Expected(0, L"values", 11).size()));
    // Asterisks leave their members open, but the instrument is unknown. The answer is an empty
    // reader, not an exception.
    auto none = table.GetProtocolReader(CQuinterMFC(L"Drive", L"*", L"*", L"Unbekannt", L"*", L""), set);
    EXPECT_EQ(none->Rows(), 0);
    EXPECT_TRUE(none->Empty());
}

// A row without a value (a NaN that SQLite kept as NULL, or a foreign writer's) is delivered with
// NaN as its value; the reader does not fail on it.
TEST_P(ProtocolTables, TheQuantityReaderDeliversARowWithoutAValueAsNaN) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    AddMeasurement(10, 7, 3, L"2026-01-05 09:00:00");
    AddMeasurement(11, 8, 4, L"2026-01-05 09:30:15");
    CTemporaryTable set(m_settings, L"Messungen");
    set.AddNewRow(10);
    set.AddNewRow(11);
    const CQuinterMFC key(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"S1");
    // The number of rows before the change, so that a row lost by the NULL would be noticed.
    const long before = table.GetProtocolReader(key, set)->Rows();
    ASSERT_EQ(before, 2);
    // Touches the "Drive" rows of measurement 10 only; measurement 11 keeps its number for
    // comparison.
    Rows(L"UPDATE \"ProtocolData\" SET \"Value\"=NULL WHERE \"FkIdent\"=10 AND \"FkMode\"=" +
         std::to_wstring(table.GetModeId(L"Drive").ID()));
    auto reader = table.GetProtocolReader(key, set);
    ASSERT_EQ(reader->Rows(), 2);
    std::vector<std::wstring> read;
    for (; !reader->Empty(); reader->MoveNext()) {
        wchar_t line[80];
        // NaN is unequal to everything, itself included, so it is written as a flag: "10|1|2" is
        // ident 10, value missing, upper limit 2.
        std::swprintf(line, 80, L"%ld|%d|%g", reader->Ident(), int(std::isnan(reader->Value())),
                      double(reader->UpperLimit()));
        read.push_back(line);
    }
    EXPECT_EQ(Sorted(read), (std::vector<std::wstring>{L"10|1|2", L"11|0|2"}));
}

// Limits and position are written as NULL when they are NaN: such a row is delivered with NaN
// there and its value, and the reader does not fail on it.
TEST_P(ProtocolTables, TheQuantityReaderReadsNullLimitsAndPositionAsNaN) {
    CProtocolTable table(m_settings);
    table.AddNewRows(10, Protocol(0));
    table.AddNewRows(11, Values(0));
    AddMeasurement(10, 7, 3, L"2026-01-05 09:00:00");
    AddMeasurement(11, 8, 4, L"2026-01-05 09:30:15");
    CTemporaryTable set(m_settings, L"Messungen");
    set.AddNewRow(10);
    set.AddNewRow(11);
    // Only the limits and the position of measurement 10 are removed. Its value 1 must still
    // arrive, and measurement 11 must not be affected.
    Rows(L"UPDATE \"ProtocolData\" SET \"ULimit\"=NULL, \"LLimit\"=NULL, \"Position\"=NULL WHERE \"FkIdent\"=10");
    auto reader = table.GetProtocolReader(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"S1"), set);
    ASSERT_EQ(reader->Rows(), 2);
    std::vector<std::wstring> read;
    for (; !reader->Empty(); reader->MoveNext()) {
        wchar_t line[200];
        // The flags stand for upper limit, lower limit and position. The numbers are printed too,
        // and "nan" without a sign asks for a NaN whose sign bit is clear, as one with the bit set
        // may print as "-nan".
        std::swprintf(line, 200, L"%ld|%g|%d%d%d|%g|%g|%g", reader->Ident(), double(reader->Value()),
                      int(std::isnan(reader->UpperLimit())), int(std::isnan(reader->LowerLimit())),
                      int(std::isnan(reader->Position())), double(reader->UpperLimit()), double(reader->LowerLimit()),
                      double(reader->Position()));
        read.push_back(line);
    }
    EXPECT_EQ(Sorted(read), (std::vector<std::wstring>{L"10|1|111|nan|nan|nan", L"11|1.5|000|2|1.25|300"}));
}

// Texts that need quoting, a long text and letters beyond Latin travel bound and come back.
TEST_P(ProtocolTables, AwkwardTextsTravelBoundAndComeBack) {
    // Holds characters with a meaning in SQL: both quotes, the wildcards % and _, brackets, a
    // semicolon and the start of a comment.
    const CString quoted = L"It's \"100%\" _x_ [a]; --";
    const CString greek = L"Δοκιμή Ölstand 試験";
    // 300 letters are 45 more than the column takes.
    const CString longText(std::wstring(300, L'l').c_str());
    CGtrProtocolStore store;
    store.ProtokollEintragEintragen(CQuinterMFC(quoted, greek, L"Loc", L"I", L"P", L""), 1.0f, 2.0f, 3.0f, quoted,
                                    greek);
    store.ProtokollEintragEintragen(CQuinterMFC(L"M", longText, L"Loc", L"I", L"P", L""), 4.0f, 5.0f, 6.0f, L"u", L"");
    CProtocolTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    table.AddNewRows(10, &store);
    // The long name is cut to the column, with a message.
    EXPECT_EQ(m_reports.Containing(L"allows maximal length of 255").size(), 1u);
    std::vector<CProtocolItem> items;
    ASSERT_EQ(table.ReadTable(10, items), 2);
    // The order in which rows are read is not fixed, so they are put in order of their values 1
    // and 4 before being addressed by index.
    std::sort(items.begin(), items.end(),
              [](const CProtocolItem& a, const CProtocolItem& b) { return a.Value() < b.Value(); });
    EXPECT_EQ(items[0].Quinter(), CQuinterMFC(quoted, greek, L"Loc", L"I", L"P", L""));
    EXPECT_EQ(items[0].Unit(), quoted);
    EXPECT_EQ(items[0].Specification(), greek);
    EXPECT_EQ(items[1].Quinter().Channel(), longText.Left(255));
    // A reader looking up the long text meets the cut row.
    CProtocolItem item;
    item.Quinter(CQuinterMFC(L"M", longText, L"Loc", L"I", L"P", L""));
    // The key searched for is cut to 255 as the stored one was; compared at its full length it
    // would find nothing.
    ASSERT_TRUE(table.ReadTable(10, item));
    EXPECT_EQ(item.Value(), 4.0f);
    // The texts must reach the server as bound parameters, so they may stand neither in the
    // statements nor, as checked below, in the log.
    for (const std::wstring& sql : StatementLogOf(table).Entries()) {
        EXPECT_EQ(sql.find(L"100%"), std::wstring::npos) << Narrow(sql.c_str());
        EXPECT_EQ(sql.find(L"Ölstand"), std::wstring::npos) << Narrow(sql.c_str());
    }
    for (const std::wstring& text : Logged()) {
        EXPECT_EQ(text.find(L"Ölstand"), std::wstring::npos) << Narrow(text.c_str());
        EXPECT_EQ(text.find(L"It's"), std::wstring::npos) << Narrow(text.c_str());
    }
}

// Single values point at extra text 1, whatever its text and wherever the empty text is.
TEST_P(ProtocolTables, SingleValuesTakeExtraTextOne) {
    Rows(L"UPDATE \"ExtraPInfoId\" SET \"Text\"='Label' WHERE \"ID\"=1");
    // Taken after the text was changed. A search for the empty text could now lead to another row
    // or a new one, and the equal count and the single id 1 rule both out.
    const long extras = Count(L"ExtraPInfoId");
    CProtocolTable table(m_settings);
    table.AddNewRows(11, Values(0));
    EXPECT_EQ(Rows(L"SELECT DISTINCT \"FkExtra\" FROM \"ProtocolData\""), (std::vector<std::wstring>{L"1"}));
    EXPECT_EQ(Count(L"ExtraPInfoId"), extras);
    EXPECT_EQ(Count(L"ProtocolData"), static_cast<long>(Expected(0, L"values", 11).size()));
}

// PostgreSQL would keep a bound NaN (SQLite a NULL): a protocol line with one is left out too.
TEST_P(ProtocolTables, AProtocolLineWithANaNIsLeftOutAsASingleValueIs) {
    CGtrProtocolStore store;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two entries differ in the parameter, so they are separate keys and leaving out "P" must
    // not take "Q" along.
    store.ProtokollEintragEintragen(CQuinterMFC(L"M", L"C", L"L", L"I", L"P", L""), 1.0f, nan, 3.0f, L"u", L"");
    store.ProtokollEintragEintragen(CQuinterMFC(L"M", L"C", L"L", L"I", L"Q", L""), 1.0f, 2.0f, 3.0f, L"u", L"");
    CProtocolTable table(m_settings);
    table.AddNewRows(10, &store);
    EXPECT_EQ(Count(L"ProtocolData"), 1);
    // The message lists the four numbers of the entry. The last one is 0 because no position was
    // given to the store.
    EXPECT_EQ(m_reports
                  .Containing(L"Clavis M | C | L | I | P nicht eingetragen, da Zahlenwerte (1 / nan @ 3 ^ 0) "
                              L"ungültig.")
                  .size(),
              1u);
}

// Each case above runs once for each server. The suites derived from this class have
// instantiations of their own and do not repeat its cases.
INSTANTIATE_TEST_SUITE_P(Backends, ProtocolTables, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// Takes the archive and the model's lines from the base class, and adds views on the cross
// reference rows and on the keys they should hold.
class CrossReferences : public ProtocolTables {
protected:
    // The rows as number and the five texts, in order of number.
    std::vector<std::wstring> References() {
        // Inner joins again: a row with an id that has no text is not shown here, so a comparison
        // of sizes would miss it.
        return Rows(L"SELECT r.\"PkIdent\", m.\"Text\", c.\"Text\", l.\"Text\", i.\"Text\", a.\"Text\" FROM "
                    L"\"ProtocolCrossReference\" r JOIN \"ModeId\" m ON m.\"ID\" = r.\"FkMode\" "
                    L"JOIN \"InstanceId\" c ON c.\"ID\" = r.\"FkInstance\" "
                    L"JOIN \"LocationId\" l ON l.\"ID\" = r.\"FkLocation\" "
                    L"JOIN \"InstrumentId\" i ON i.\"ID\" = r.\"FkInstrument\" "
                    L"JOIN \"InstrParamId\" a ON a.\"ID\" = r.\"FkParam\" ORDER BY 1");
    }
    // Counts the questions whether a key already has its row, recognized by the column name that
    // only these statements carry.
    long Queries(const CDatabaseAccessor& accessor) { return Sent(accessor, L"AS [RowExists] FROM"); }
    // The keys of the model's lines of a store, written and skipped alike.
    std::vector<std::wstring> Keys(size_t test, const wchar_t* store) {
        // A cross reference is also wanted for entries whose values are skipped, so both kinds of
        // lines are read. "row|values|M|C|L|I|P|1|..." and "skip|values|Clavis M | C | L | I | P
        // nicht eingetragen..." both give "M|C|L|I|P".
        std::vector<std::wstring> keys;
        for (const std::wstring& line : m_expected[test]) {
            std::wstring rest;
            if (line.rfind(std::wstring(L"row|") + store + L"|", 0) == 0) {
                // Position 4 is behind "row|", so the bar found is the one after the store's name
                // and the key starts behind it.
                rest = line.substr(line.find(L'|', 4) + 1);
            } else if (line.rfind(std::wstring(L"skip|") + store + L"|Clavis ", 0) == 0) {
                rest = line.substr(line.find(L"Clavis ") + 7);
                rest = rest.substr(0, rest.find(L" nicht eingetragen"));
                size_t at;
                while ((at = rest.find(L" | ")) != std::wstring::npos)
                    rest.replace(at, 3, L"|");
                // The loop below looks for a bar after each of the five texts, and the fifth text
                // of a skipped line has none yet.
                rest += L"|";
            } else {
                continue;
            }
            size_t end = 0;
            for (int i = 0; i < 5; ++i)
                end = rest.find(L'|', end) + 1;
            keys.push_back(rest.substr(0, end - 1));
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }
    // The numbers follow the order of entry, so the keys are compared without them and sorted.
    static std::vector<std::wstring> WithoutNumbers(const std::vector<std::wstring>& rows) {
        std::vector<std::wstring> out;
        for (const std::wstring& row : rows)
            out.push_back(row.substr(row.find(L'|') + 1));
        return Sorted(out);
    }
};

TEST_P(CrossReferences, NumbersStartAtOneAndEveryKeyHasOneRow) {
    CProtocolCrossReferenceTable table(m_settings);
    table.EnsureRowsExist(*Protocol(1));
    EXPECT_EQ(References(), (std::vector<std::wstring>{L"1|Drive|Mic,S1|Gear|Spektrum|RMS"}));
    table.EnsureRowsExist(*Values(0));
    const std::vector<std::wstring> rows = References();
    // The one key written first is also among those of the single values, so the total equals
    // their number and not one more.
    ASSERT_EQ(rows.size(), Keys(0, L"values").size());
    // The numbers must run from 1 without gaps, also across the two calls.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].substr(0, rows[i].find(L'|')), std::to_wstring(i + 1));
    // Every entry's key, also those whose values are left out of the protocol.
    EXPECT_EQ(WithoutNumbers(rows), Keys(0, L"values"));
    // The key is entered once, by number and by its five ids.
    CDatabaseAccessor accessor(m_settings);
    // Row 1 once more under the free number 99, so only the uniqueness of the five ids can refuse
    // it. The statement after it turns this round, with new ids under the used number 1.
    EXPECT_THROW(accessor.ExecuteSqlCommand(L"INSERT INTO [ProtocolCrossReference] SELECT 99, [FkMode], [FkInstance], "
                                            L"[FkLocation], [FkInstrument], [FkParam] FROM [ProtocolCrossReference] "
                                            L"WHERE [PkIdent] = 1"),
                 CDatabaseAccessorException);
    EXPECT_THROW(accessor.ExecuteSqlCommand(L"INSERT INTO [ProtocolCrossReference] VALUES (1, 0, 0, 0, 0, 0)"),
                 CDatabaseAccessorException);
    EXPECT_EQ(References().size(), rows.size());
}

TEST_P(CrossReferences, AStoreSeenAgainAddsNothingAndEachKeyIsQueriedUntilConfirmed) {
    CProtocolCrossReferenceTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    const size_t keys = Keys(0, L"protocol").size();
    table.EnsureRowsExist(*Protocol(0));
    const std::vector<std::wstring> rows = References();
    EXPECT_EQ(WithoutNumbers(rows), Keys(0, L"protocol"));
    // One question for each key on the first pass. With four keys the counts in this case would
    // run 4, 8, 8 and 12.
    EXPECT_EQ(Queries(table), static_cast<long>(keys));
    // The second pass confirms each key once; later passes and other objects ask nothing.
    table.EnsureRowsExist(*Protocol(0));
    EXPECT_EQ(Queries(table), static_cast<long>(2 * keys));
    table.EnsureRowsExist(*Protocol(0));
    // A second object finds the keys already confirmed, so that knowledge is shared and not held
    // by one table object. Its statements would appear in the log read through `table`, as the
    // count after Touch shows.
    CProtocolCrossReferenceTable other(m_settings);
    other.EnsureRowsExist(*Protocol(0));
    EXPECT_EQ(Queries(table), static_cast<long>(2 * keys));
    EXPECT_EQ(References(), rows);
    // A raised version asks again, once.
    m_settings.Touch();
    other.EnsureRowsExist(*Protocol(0));
    other.EnsureRowsExist(*Protocol(0));
    EXPECT_EQ(Queries(table), static_cast<long>(3 * keys));
    EXPECT_EQ(References(), rows);
    // The store is passed in many times here, and its temporary list must be empty after the last
    // pass.
    EXPECT_EQ(Protocol(0)->Protokolle()->GetCount(), 0);
}

TEST_P(CrossReferences, EmptyStoresAskNothing) {
    CProtocolCrossReferenceTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    const uint64_t sent = StatementLogOf(table).Count();
    table.EnsureRowsExist(*Protocol(2));
    table.EnsureRowsExist(*Values(2));
    // With no keys to look up, no statement of any kind goes to the server.
    EXPECT_EQ(StatementLogOf(table).Count(), sent);
    EXPECT_EQ(Protocol(2)->Protokolle()->GetCount(), 0);
    EXPECT_TRUE(References().empty());
}

TEST_P(CrossReferences, TheQuinterListNamesEveryRowAndAnUnknownIdHasNoName) {
    CProtocolCrossReferenceTable table(m_settings);
    table.EnsureRowsExist(*Protocol(1));
    // A second row with the location id 999, which has no text in its lookup table.
    Rows(L"INSERT INTO \"ProtocolCrossReference\" SELECT 2, \"FkMode\", \"FkInstance\", 999, \"FkInstrument\", "
         L"\"FkParam\" FROM \"ProtocolCrossReference\" WHERE \"PkIdent\" = 1");
    CIdNameQuinterList list;
    // The entry put in beforehand stays, as this function appends: one old entry and two rows make
    // three. The loop below therefore begins at the second.
    list.push_back(CIdNameQuinter());
    table.GetQuinterList(list);
    ASSERT_EQ(list.size(), 3u);
    std::vector<std::wstring> read;
    for (auto it = std::next(list.begin()); it != list.end(); ++it) {
        std::wstring line;
        for (CMember member :
             {CMember::Mode(), CMember::Channel(), CMember::Location(), CMember::Instrument(), CMember::Parameter()}) {
            const CIdNamePair pair = it->GetMember(member);
            EXPECT_EQ(pair.Member(), member);
            line += (line.empty() ? L"" : L"|") + std::wstring(pair.Name().GetString());
            if (member == CMember::Location() && pair.Name().IsEmpty()) {
                // The name is empty but the id is kept, so the broken row can still be told apart.
                EXPECT_EQ(pair.ID(), 999);
            }
        }
        read.push_back(line);
    }
    EXPECT_EQ(Sorted(read),
              (std::vector<std::wstring>{L"Drive|Mic,S1|Gear|Spektrum|RMS", L"Drive|Mic,S1||Spektrum|RMS"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, CrossReferences, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// Two writers at once, the first holding its transaction open while the second inserts: on
// PostgreSQL, where the second waits for the first's row.
class CrossReferenceRace : public CrossReferences {
protected:
    // The second writer's number of rows for its key, after the first committed its own.
    void Race(const wchar_t* firstMode, const wchar_t* secondMode) {
        // The texts are known to both before the race.
        Rows(L"INSERT INTO \"ModeId\" (\"Text\") VALUES ('M1'), ('M2')");
        // If a writer had to enter these texts itself, it could wait there already, and the race
        // would not be about the cross reference row.
        Rows(L"INSERT INTO \"InstanceId\" (\"Text\") VALUES ('C')");
        Rows(L"INSERT INTO \"LocationId\" (\"Text\") VALUES ('L')");
        Rows(L"INSERT INTO \"InstrumentId\" (\"Text\") VALUES ('I')");
        Rows(L"INSERT INTO \"InstrParamId\" (\"Text\") VALUES ('P')");
        // A separate set of connection data for the same database, so the first writer's
        // transaction is not shared with the second, which uses m_settings.
        CDatabaseConnectionData firstSettings(nullptr);
        PointAt(firstSettings, m_database);
        CProtocolCrossReferenceTable first(firstSettings);
        CGtrProtocolStore firstStore, secondStore;
        firstStore.ProtokollEintragEintragen(CQuinterMFC(firstMode, L"C", L"L", L"I", L"P", L""), 1, 2, 3, L"", L"");
        secondStore.ProtokollEintragEintragen(CQuinterMFC(secondMode, L"C", L"L", L"I", L"P", L""), 1, 2, 3, L"", L"");
        // Opened before the row is written, so the row stays uncommitted and keeps the second
        // writer waiting until Commit.
        auto scope = std::make_unique<CTransactionScope>(first);
        first.EnsureRowsExist(firstStore);
        std::string failure;
        // An exception that leaves a thread's function ends the whole process, so the failure is
        // carried out as text. The main thread reads it only after join().
        std::thread second([&] {
            try {
                CProtocolCrossReferenceTable table(m_settings);
                table.EnsureRowsExist(secondStore);
            } catch (const CDatabaseAccessorException& error) {
                failure = Narrow(error.ErrorMessage());
            }
        });
        // Waits until the server shows one session of this database blocked on a lock, which is
        // the second writer. After 600 rounds of 50 ms, 30 seconds without counting the queries,
        // it goes on even if none was seen.
        for (int i = 0; i < 600; ++i) {
            const auto waiting = Rows(L"SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                                      L"datname = current_database()");
            if (waiting == std::vector<std::wstring>{L"1"})
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Ends the second writer's wait. This has to come before join(), or both threads would
        // wait for each other.
        scope->Commit();
        scope.reset();
        second.join();
        EXPECT_EQ(failure, "");
    }
};

// Having waited, the second writer must accept the row that now exists: no second row and no
// exception.
TEST_P(CrossReferenceRace, TheLaterWriterOfOneKeyLeavesTheEarliersRow) {
    Race(L"M1", L"M1");
    EXPECT_EQ(References(), (std::vector<std::wstring>{L"1|M1|C|L|I|P"}));
}

// The number 1 is taken by the time the second writer gets through, so its key has to end up under
// 2.
TEST_P(CrossReferenceRace, TheLaterWriterOfAnotherKeyTakesTheNextNumber) {
    Race(L"M1", L"M2");
    EXPECT_EQ(References(), (std::vector<std::wstring>{L"1|M1|C|L|I|P", L"2|M2|C|L|I|P"}));
}

// Only PostgreSQL is listed, as the wait is watched through its pg_stat_activity view.
INSTANTIATE_TEST_SUITE_P(Backends, CrossReferenceRace, ::testing::Values(Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
