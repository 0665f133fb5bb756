/*
 * Checks the classes that read key tables into name-to-key maps, and CDbNameKey, which caches such
 * a table and enters missing names. The tables are created by SetUp, filled by plain SQL and read
 * back the same way after the calls. Failures are followed on two channels: the log, counted by
 * Alarms(), and the message box hook, counted in m_boxes. Several tests check that a failure
 * reaches exactly the intended channel.
 */
#include "HolletTestSupport.h"

#include "production-database/KeyTables.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/MessageBox.h"

#include <map>
#include <string>
#include <vector>

using namespace holletest;

namespace {

// Copying into a sorted map makes the comparison independent of the order in which the source map
// hands out its entries.
std::map<std::wstring, int> Entries(const CNameKeyMap& map) {
    std::map<std::wstring, int> entries;
    for (const auto* pair = map.PGetFirstAssoc(); pair; pair = map.PGetNextAssoc(pair))
        entries[pair->key.GetString()] = pair->value;
    return entries;
}

class KeyTables : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        Rows(L"CREATE TABLE \"Colours\" (\"Id\" INTEGER, \"Text\" VARCHAR(50))");
        Rows(L"CREATE TABLE \"Types\" (\"Id\" INTEGER, \"Name\" VARCHAR(50), \"LongName\" VARCHAR(50), "
             L"\"BaseType\" INTEGER, \"TypeClass\" INTEGER)");
        Rows(L"CREATE TABLE \"Benches\" (\"Id\" INTEGER, \"Name\" VARCHAR(50), \"LongName\" VARCHAR(50), "
             L"\"BenchGroup\" INTEGER)");
        Rows(L"CREATE TABLE \"QuintKeys\" (\"PkIdent\" INTEGER, \"FkMode\" INTEGER, \"FkInstance\" INTEGER, "
             L"\"FkLocation\" INTEGER, \"FkInstrument\" INTEGER, \"FkParam\" INTEGER)");
        // The hook answers in place of a real box, so a test cannot hang waiting for a click, and
        // the count shows whether a box was asked for.
        m_previousBox = platform::SetMessageBoxHook([this](const CString&, const CString&, UINT) {
            ++m_boxes;
            return IDOK;
        });
    }
    // The installed hook captures this fixture, so it must be taken out before the object goes
    // away.
    void TearDown() override { platform::SetMessageBoxHook(m_previousBox); }

    size_t Alarms() {
        size_t count = 0;
        for (const std::wstring& text : Logged())
            if (text.find(L"SQL or ADO error while accessing") != std::wstring::npos)
                ++count;
        return count;
    }

    int m_boxes = 0;
    platform::MessageBoxHook m_previousBox;
};

TEST_P(KeyTables, RowsOfEachKindFillTheirMaps) {
    Rows(L"INSERT INTO \"Colours\" VALUES (0, 'none'), (5, 'G')");
    Rows(L"INSERT INTO \"Types\" VALUES (3, 'T', 'Type T', 4, 6), (0, 'x', 'x', 9, 9)");
    Rows(L"INSERT INTO \"Benches\" VALUES (2, 'B', 'Bench B', 8)");
    Rows(L"INSERT INTO \"QuintKeys\" VALUES (9, 1, 2, 3, 4, 5)");
    struct Case {
        std::unique_ptr<CAdoKeysTable> table;
        const wchar_t* name;
        int count;
        std::map<std::wstring, int> main;
    };
    CNameKeyMap first, second;
    auto t2 = std::make_unique<CAdoKeysTableT2>(&m_settings);
    // Side maps are handed over as plain pointers and filled during ReadTable, so they have to
    // outlive the table object.
    t2->m_baseTypeMap = &first;
    t2->m_typeClassMap = &second;
    std::vector<Case> cases;
    // A row with id 0 is entered under the table's name instead of its own text: 'none' becomes
    // "Colours" with 0.
    cases.push_back({std::make_unique<CAdoKeysTableT1>(&m_settings), L"Colours", 2, {{L"Colours", 0}, {L"G", 5}}});
    cases.push_back({std::move(t2), L"Types", 2, {{L"T", 3}, {L"Types", 0}}});
    // This kind has no name column; its five foreign keys joined by spaces, "1 2 3 4 5", serve as
    // the name for key 9.
    cases.push_back({std::make_unique<CAdoKeysTableT5>(&m_settings), L"QuintKeys", 1, {{L"1 2 3 4 5", 9}}});
    for (Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        CNameKeyMap map;
        // An entry from before must be gone once rows have been read.
        map.SetAt(L"old", 1);
        EXPECT_EQ(c.table->ReadTable(map, c.name), c.count);
        EXPECT_EQ(Entries(map), c.main);
    }
    // For the row with id 0 the side maps also get 0 under the table's name, not the 9 stored in
    // its columns.
    EXPECT_EQ(Entries(first), (std::map<std::wstring, int>{{L"T", 4}, {L"Types", 0}}));
    EXPECT_EQ(Entries(second), (std::map<std::wstring, int>{{L"T", 6}, {L"Types", 0}}));
    CAdoKeysTableT3 benches(&m_settings);
    CNameKeyMap groups, map;
    benches.m_benchGroupMap = &groups;
    EXPECT_EQ(benches.ReadTable(map, L"Benches"), 1);
    EXPECT_EQ(Entries(map), (std::map<std::wstring, int>{{L"B", 2}}));
    EXPECT_EQ(Entries(groups), (std::map<std::wstring, int>{{L"B", 8}}));
    EXPECT_EQ(Alarms(), 0u);
}

TEST_P(KeyTables, AnEmptyTableLeavesTheMapsAndAMissingOneIsReportedOnce) {
    CAdoKeysTableT1 table(&m_settings);
    CNameKeyMap map;
    map.SetAt(L"kept", 4);
    // With no rows the old entry stays, in contrast to a table that has some. The result 0 differs
    // from -1, which stands for a failed read.
    EXPECT_EQ(table.ReadTable(map, L"Colours"), 0);
    EXPECT_EQ(Entries(map), (std::map<std::wstring, int>{{L"kept", 4}}));
    EXPECT_EQ(table.ReadTable(map, L"NoSuchTable"), -1);
    EXPECT_EQ(Entries(map), (std::map<std::wstring, int>{{L"kept", 4}}));
    EXPECT_EQ(Alarms(), 1u);
}

TEST_P(KeyTables, AnUnreachableServerGivesMinusOneOneReportAndNoBox) {
    CDatabaseConnectionData settings;
    PointAtMissing(settings, m_database);
    CDbNameKey keys(&settings);
    keys.SetKind(1);
    keys.SetTableName(L"Colours");
    EXPECT_EQ(keys.Load(), -1);
    EXPECT_EQ(Alarms(), 1u);
    // The failure goes to the log alone, so a program without a user is not stopped by a box.
    EXPECT_EQ(m_boxes, 0);
}

TEST_P(KeyTables, AnInteractiveProgramShowsTheFailureThroughItsHookOnly) {
    std::vector<std::wstring> shown;
    // Returning true marks the text as shown: it then appears neither in the log nor in a box.
    KeyTableReports::Hook previous = KeyTableReports::SetHook([&shown](const CString& text) {
        shown.push_back(text.GetString());
        return true;
    });
    CAdoKeysTableT1 table(&m_settings);
    CNameKeyMap map;
    EXPECT_EQ(table.ReadTable(map, L"NoSuchTable"), -1);
    // Put back before the first assertion that can leave the test, because the hook refers to the
    // local vector.
    KeyTableReports::SetHook(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().rfind(L"SQL or ADO error while accessing 'NoSuchTable':\n", 0), 0u)
        << Narrow(shown.front().c_str());
    EXPECT_EQ(Alarms(), 0u);
    EXPECT_EQ(m_boxes, 0);
}

TEST_P(KeyTables, ARowWithAQuoteIsInsertedUnchangedAndBound) {
    CAdoKeysTableT1 table(&m_settings);
    table.SetTableName(L"Colours");
    table.SetId(7);
    table.SetText(L"O'Neil's");
    EXPECT_TRUE(table.NeueZeile());
    CAdoKeysTableT5 quints(&m_settings);
    quints.SetTableName(L"QuintKeys");
    quints.SetRow(11, 1, 2, 3, 4, 5);
    EXPECT_TRUE(quints.NeueZeile());
    EXPECT_EQ(Rows(L"SELECT \"Id\", \"Text\" FROM \"Colours\""), (std::vector<std::wstring>{L"7|O'Neil's"}));
    EXPECT_EQ(Rows(L"SELECT * FROM \"QuintKeys\""), (std::vector<std::wstring>{L"11|1|2|3|4|5"}));
    // The inserted text must not turn up in any logged line, which shows that it was bound and not
    // written into the statement.
    for (const std::wstring& text : Logged())
        EXPECT_EQ(text.find(L"Neil"), std::wstring::npos) << Narrow(text.c_str());
}

TEST_P(KeyTables, WithoutConnectionStringTableNameOrStatementNothingRuns) {
    CDatabaseConnectionData empty;
    const size_t reports = Logged().size();
    empty.ConnectionString(L"");
    CAdoKeysTableT1 none(&empty);
    // The table name is set here, so the empty connection string is the only reason to refuse. The
    // next object has a connection but no table name.
    none.SetTableName(L"Colours");
    EXPECT_FALSE(none.OpenAllRows());
    CAdoKeysTableT1 table(&m_settings);
    EXPECT_FALSE(table.OpenAllRows());
    EXPECT_FALSE(table.NeueZeile());
    EXPECT_FALSE(table.ExecuteSql(L""));
    // These refusals are silent: they return false without adding to the log.
    EXPECT_EQ(Logged().size(), reports);
}

TEST_P(KeyTables, TheNameKeyCacheEntersAMissingNameOnce) {
    Rows(L"INSERT INTO \"Types\" VALUES (3, 'T', 'Type T', 4, 6)");
    // A known starting value, so that the rise caused by a new name can be seen: 41 becomes 42.
    CSeaBase::MessagesSea()->LookupSetInt(L"DatenTabellenVersion", 41);
    CDbNameKey keys(&m_settings);
    keys.SetKind(2);
    keys.SetTableName(L"Types");
    EXPECT_EQ(keys.Load(), 1);
    EXPECT_EQ(keys.GetKey(L"T"), 3);
    EXPECT_EQ(keys.BaseTypeOf(L"T"), 4);
    EXPECT_EQ(keys.TypeClassOf(L"T"), 6);
    EXPECT_EQ(keys.BenchGroupOf(L"T"), 0);
    // An unknown name gets base type 1, the same value that a newly entered row receives below.
    EXPECT_EQ(keys.BaseTypeOf(L"unknown"), 1);
    // The highest loaded key is 3, so the new name gets 4. The repeated call finds it in the cache
    // and adds no second row.
    EXPECT_EQ(keys.GetKey(L"New'one"), 4);
    EXPECT_EQ(keys.GetKey(L"New'one"), 4);
    EXPECT_EQ(Rows(L"SELECT * FROM \"Types\" ORDER BY \"Id\""),
              (std::vector<std::wstring>{L"3|T|Type T|4|6", L"4|New'one|New'one|1|1"}));
    // Raised by one although GetKey was called twice for the new name, since only the insert
    // counts.
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetInt(L"DatenTabellenVersion", 0, 0), 42);
    EXPECT_EQ(keys.NameOf(4), L"New'one");
    EXPECT_EQ(keys.NameOf(99), L"?");
    // Lookup merely asks: it returns 0 for an absent name, where GetKey would have entered it. The
    // list below therefore still has two entries.
    EXPECT_EQ(keys.Lookup(L"absent"), 0);
    class Names : public CNameKeyList {
    public:
        int AddString(const CString& text) override {
            items.push_back({text.GetString(), 0});
            // The returned index is what SetItemData later uses to attach the key to the right
            // entry.
            return static_cast<int>(items.size()) - 1;
        }
        void SetItemData(int index, int data) override { items[static_cast<size_t>(index)].second = data; }
        std::vector<std::pair<std::wstring, int>> items;
    } names;
    EXPECT_EQ(keys.FillComboBox(names), 2);
    EXPECT_EQ(names.items.size(), 2u);
    CDbNameKey other(&m_settings);
    other.SetKind(5);
    EXPECT_EQ(other.Load(), -1);
    EXPECT_EQ(other.AddNew(L"x"), -1);
}

TEST_P(KeyTables, AKeyTakenByAnotherWriterGivesTheNameItsStoredKey) {
    // Without the unique index both writers could store key 1, and no insert would fail.
    Rows(L"CREATE UNIQUE INDEX \"Colours_Id\" ON \"Colours\" (\"Id\")");
    CDbNameKey mine(&m_settings), theirs(&m_settings);
    for (CDbNameKey* keys : {&mine, &theirs}) {
        keys->SetKind(1);
        keys->SetTableName(L"Colours");
        // Both load the table while it is empty, so each of them starts counting at 1 and knows
        // nothing of the other's rows.
        EXPECT_EQ(keys->Load(), 0);
    }
    EXPECT_EQ(theirs.GetKey(L"red"), 1);
    // Mine does not know the row: its insert of key 1 fails, and the table tells the key.
    EXPECT_EQ(mine.GetKey(L"red"), 1);
    // A name of its own whose key another writer took goes in with the next key.
    EXPECT_EQ(theirs.GetKey(L"green"), 2);
    // This cache knows only red with key 1 and so tries 2 for blue. That key belongs to green and
    // blue is not in the table, so the insert is repeated with 3.
    EXPECT_EQ(mine.GetKey(L"blue"), 3);
    EXPECT_EQ(Rows(L"SELECT \"Id\", \"Text\" FROM \"Colours\" ORDER BY 1"),
              (std::vector<std::wstring>{L"1|red", L"2|green", L"3|blue"}));
}

INSTANTIATE_TEST_SUITE_P(Servers, KeyTables, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
