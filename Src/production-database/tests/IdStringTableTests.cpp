/*
 * Checks how the id tables translate between texts and ids: the caching, the creation of rows, the
 * search patterns and the cutting of long texts. A test fills a table with Rows, which goes past
 * the table objects, calls one or more of these objects and compares the answers with what Rows
 * reads back. Translations are remembered beyond a single object and dropped when
 * m_settings.Touch() raises the version, so the order of lookups within a test decides which of
 * them reach the database. The last test uses child processes, because writers in one process
 * would share what is remembered.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/IdStringTable.h"
#include "production-database/TransactionScope.h"

#include "platform/core/CodePage.h"

#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace holletest;

namespace {

class IdTables : public HolletTest {
protected:
    // The flag is static and outlives a test, so one raised by an earlier test would otherwise
    // still be up here.
    void SetUp() override {
        HolletTest::SetUp();
        CIdStringTable::g_newIdCreated = false;
    }
    // The log may already hold statements when a test starts counting, so callers compare the
    // difference between two readings, not the plain count.
    uint64_t Sent(const CDatabaseAccessor& table) { return StatementLogOf(table).Count(); }
};

TEST_P(IdTables, ASecondLookupOfATextTouchesNoTable) {
    Rows(L"INSERT INTO \"BenchId\" (\"Name\") VALUES ('P1'), ('P2')");
    CIdNameTable table(m_settings, L"BenchId", false);
    COpenConnection token = table.GetOpenConnection();
    long id = 0;
    ASSERT_TRUE(table.GetID(L"P2", id, false));
    const long p2 = id;
    EXPECT_EQ(Rows(L"SELECT \"ID\" FROM \"BenchId\" WHERE \"Name\" = 'P2'"),
              (std::vector<std::wstring>{std::to_wstring(p2)}));
    const uint64_t before = Sent(table);
    // A second object for the same table and settings finds the id already known. Asking with
    // create set also shows that a known text does not lead to an insert.
    CIdNameTable other(m_settings, L"BenchId", false);
    id = 0;
    EXPECT_TRUE(other.GetID(L"P2", id, true));
    EXPECT_EQ(id, p2);
    CString name;
    EXPECT_TRUE(table.GetName(p2, name));
    EXPECT_EQ(name, L"P2");
    EXPECT_TRUE(table.GetName(p2, name));
    // The one statement comes from the first GetName: looking up an id by its text does not fill
    // the opposite direction. The second GetName is answered from the cache.
    EXPECT_EQ(Sent(table), before + 1);
    // A rise of the version drops the caches.
    m_settings.Touch();
    EXPECT_TRUE(table.GetID(L"P2", id, false));
    EXPECT_TRUE(table.GetName(p2, name));
    // Both directions were dropped, so the two lookups cost one statement each: before + 1 + 2.
    EXPECT_EQ(Sent(table), before + 3);
    // The text travels as a bound value, so it must not appear in the wording of a statement.
    for (const std::wstring& sql : StatementLogOf(table).Entries())
        EXPECT_EQ(sql.find(L"P2"), std::wstring::npos) << Narrow(sql.c_str());
}

TEST_P(IdTables, CreateInsertsOneRowAndWithoutCreateNothing) {
    CIdTextTable table(m_settings, L"FactoryID", false);
    long id = 77;
    // A failed lookup leaves the caller's variable alone, hence the odd start value 77. The quotes
    // in the text would break a statement that had the text pasted into it.
    EXPECT_FALSE(table.GetID(L"Plant 'North'", id, false));
    EXPECT_EQ(id, 77);
    EXPECT_TRUE(Rows(L"SELECT * FROM \"FactoryID\"").empty());
    // The miss just before must not be remembered as a final answer, or this call could not create
    // the row.
    EXPECT_TRUE(table.GetID(L"Plant 'North'", id, true));
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Text\" FROM \"FactoryID\""),
              (std::vector<std::wstring>{std::to_wstring(id) + L"|Plant 'North'"}));
    long again = 0;
    EXPECT_TRUE(table.GetID(L"Plant 'North'", again, true));
    EXPECT_EQ(again, id);
    EXPECT_EQ(table.GetMaxId(), id);
    // Letter case makes another text.
    long other = 0;
    EXPECT_TRUE(table.GetID(L"plant 'north'", other, true));
    EXPECT_NE(other, id);
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"FactoryID\""), (std::vector<std::wstring>{L"2"}));
    CString text = L"kept";
    // An id 100 above the highest one in the table has no row. The text passed in must survive the
    // failed call, as the id did above.
    EXPECT_FALSE(table.GetName(other + 100, text));
    EXPECT_EQ(text, L"kept");
    // Here the caller chooses the id, whereas GetID with create leaves that choice to the table.
    EXPECT_TRUE(table.AddNewRow(40, L"preset"));
    EXPECT_TRUE(table.GetName(40, text));
    EXPECT_EQ(text, L"preset");
}

// The two rows hold the same texts in swapped columns. A cache that told tables apart by name
// alone would answer the second question for 'A' with 1, the id found through the other column,
// instead of 2.
TEST_P(IdTables, ATableReadThroughTwoTextColumnsKeepsTheirTranslationsApart) {
    Rows(L"CREATE TABLE \"Kinds\" (\"ID\" INTEGER PRIMARY KEY, \"Name\" VARCHAR(20), \"LongName\" VARCHAR(40))");
    Rows(L"INSERT INTO \"Kinds\" VALUES (1, 'A', 'B'), (2, 'B', 'A')");
    CIdNameTable names(m_settings, L"Kinds", false);
    CIdStringTable longNames(m_settings, L"Kinds", L"LongName", false);
    long byName = 0, byLongName = 0;
    ASSERT_TRUE(names.GetID(L"A", byName, false));
    ASSERT_TRUE(longNames.GetID(L"A", byLongName, false));
    EXPECT_EQ(byName, 1);
    EXPECT_EQ(byLongName, 2);
    CString name, longName;
    ASSERT_TRUE(names.GetName(1, name));
    ASSERT_TRUE(longNames.GetName(1, longName));
    EXPECT_EQ(name, L"A");
    EXPECT_EQ(longName, L"B");
}

// The flag follows cache misses, not inserts: it goes up for a row that was there all along and
// even for a text that has no row at all.
TEST_P(IdTables, TheNotifyFlagIsRaisedByEveryCacheMissOfAWatchedTable) {
    Rows(L"INSERT INTO \"ModeId\" (\"Text\") VALUES ('Run up')");
    CIdTextTable watched(m_settings, L"ModeId", true);
    CIdTextTable unwatched(m_settings, L"UnitId", false);
    long id = 0;
    // This call does insert a row, yet the flag stays down because the table was opened with false
    // as its last argument.
    EXPECT_TRUE(unwatched.GetID(L"Pa", id, true));
    EXPECT_FALSE(CIdStringTable::g_newIdCreated);
    EXPECT_TRUE(watched.GetID(L"Run up", id, false));
    EXPECT_TRUE(CIdStringTable::g_newIdCreated);
    CIdStringTable::g_newIdCreated = false;
    // The flag was lowered by hand; the answer now comes from the cache, so nothing raises it
    // again.
    EXPECT_TRUE(watched.GetID(L"Run up", id, false));
    EXPECT_FALSE(CIdStringTable::g_newIdCreated);
    EXPECT_FALSE(watched.GetID(L"Coast", id, false));
    EXPECT_TRUE(CIdStringTable::g_newIdCreated);
}

// Two halves: first the condition and its bound values are compared as text, then the same kind of
// pattern runs against real rows, which shows that the server reads the escapes in the same way.
TEST_P(IdTables, PatternsBecomeLikeSearchesWhoseSpecialCharactersMatchThemselves) {
    const CDatabaseColumnString column(L"Name");
    struct Case {
        const wchar_t* pattern;
        std::wstring condition;
        std::vector<std::wstring> values;
    };
    const std::wstring like = L"[Name] LIKE ? ESCAPE '\\'";
    // " + " separates alternatives, '*' stands for any run of characters, and each alternative is
    // wrapped in '%'. So "a + b*c" gives "%a%" and "%b%c%" joined by OR. The empty piece after "a
    // + " is dropped; kept, it would become a search that matches everything. A '%' typed by the
    // user is escaped: "100%" becomes "%100\%%". An empty pattern gives a condition that is true
    // for each row and binds nothing.
    const std::vector<Case> conditions{
        {L"", L"(1=1)", {}},
        {L"a + b*c", L"(" + like + L" OR " + like + L")", {L"%a%", L"%b%c%"}},
        {L"a + ", L"(" + like + L")", {L"%a%"}},
        {L"100%", L"(" + like + L")", {L"%100\\%%"}},
    };
    for (const Case& c : conditions) {
        SCOPED_TRACE(Narrow(c.pattern));
        CSqlValues values;
        EXPECT_EQ(std::wstring(CIdStringTable::CreateVelbrockWhereString(column, c.pattern, values).GetString()),
                  c.condition);
        std::vector<std::wstring> texts;
        for (const auto& value : values)
            texts.push_back(value.ToText());
        EXPECT_EQ(texts, c.values);
    }
    // The rows come in pairs that only correct escaping keeps apart: '1000' would also match "0%"
    // if '%' were a wildcard, 'axb' would match "a_b", and 'qr' would match "q\r" if the backslash
    // were swallowed.
    Rows(L"INSERT INTO \"TypeId\" (\"Name\") VALUES ('100%'), ('1000'), ('a_b'), ('axb'), ('b-c'), ('q\\r'), "
         L"('qr'), ('zzz')");
    CIdNameTable table(m_settings, L"TypeId", false);
    struct Search {
        const wchar_t* pattern;
        std::set<std::wstring> names;
    };
    const std::vector<Search> searches{
        {L"0%", {L"100%"}},
        {L"a_b", {L"a_b"}},
        {L"q\\r", {L"q\\r"}},
        {L"a + b*c", {L"a_b", L"axb", L"b-c"}},
        {L"", {L"100%", L"1000", L"a_b", L"axb", L"b-c", L"q\\r", L"qr", L"zzz"}},
        {L"x*z", {}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(Narrow(s.pattern));
        CSqlValues values;
        const CString query = table.SelectIDsForPattern(s.pattern, values);
        // The reader writes the ID of its current row into this column object, so m_value changes
        // with each MoveNext.
        CDatabaseColumnLong id(L"ID");
        CDatabaseReader reader = table.GetDatabaseReader(query, {&id}, values);
        std::set<std::wstring> names;
        // An opened reader already stands on its first row, so the loop reads before it moves. The
        // check for Empty keeps it from using a row that does not exist, as with "x*z".
        if (!reader->Empty())
            do {
                CString name;
                ASSERT_TRUE(table.GetName(id.m_value, name));
                names.insert(name.GetString());
            } while (reader->MoveNext());
        EXPECT_EQ(names, s.names);
    }
}

TEST_P(IdTables, PairsAndMapsLeaveOutTheWildcardRow) {
    CIdNameTable table(m_settings, L"StoreModuleId", false);
    CIdNamePairList pairs{CIdNamePair(5, L"before", CMember::StoreModule())};
    // The list is added to, not replaced: the pair put in beforehand stays, and the wildcard asked
    // for by the last argument follows it although the table has no rows yet.
    table.GetIdNamePairs(pairs, CMember::StoreModule(), true);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_TRUE(pairs.back().IsWildcard());
    Rows(L"INSERT INTO \"StoreModuleId\" (\"ID\", \"Name\") VALUES (1, 'Archiv'), (2, '*'), (3, 'Spektrum')");
    pairs.clear();
    // The condition lets ids 2 and 3 through, and row 2 is then left out because its name is '*'.
    // One pair remains.
    table.GetIdNamePairs(pairs, CMember::StoreModule(), false, L"[ID] >= ?", {2});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().ID(), 3);
    EXPECT_EQ(pairs.front().Name(), L"Spektrum");
    CIdNameDoubleMap map;
    // Unlike the list of pairs, the map is emptied before it is filled, so the entry for 9 must be
    // gone afterwards.
    map.insert(9, L"stale");
    table.GetIdNameMap(map);
    EXPECT_EQ(map.TheIdNameMap(), (std::map<int, CString>{{1, L"Archiv"}, {3, L"Spektrum"}}));
}

TEST_P(IdTables, TextsAreCutToTheColumnLengthWithOneMessage) {
    CIdNameTable table(m_settings, L"TypeId", false);
    EXPECT_EQ(table.GetMaxStringLength(), 50);
    const size_t reports = Logged().size();
    // Exactly the column length is still allowed: no cut and no message. The first text to be cut
    // has 51 characters.
    CString exact(std::wstring(50, L'x').c_str());
    table.TruncateIfTooLong(exact);
    EXPECT_EQ(exact.GetLength(), 50);
    EXPECT_EQ(Logged().size(), reports);
    CString longer(std::wstring(50, L'x').append(L"y").c_str());
    table.TruncateIfTooLong(longer);
    EXPECT_EQ(longer, exact);
    ASSERT_EQ(Logged().size(), reports + 1);
    EXPECT_EQ(Logged().back(), L"Column 'Name' in database table 'TypeId' allows maximal length of 50 characters. The "
                               L"string \"" +
                                   std::wstring(50, L'x') + L"y\" has been truncated and has become \"" +
                                   std::wstring(50, L'x') + L"\".\n");
    // A table that does not exist: -1, kept until the version rises.
    CIdNameTable missing(m_settings, L"NotThere", false);
    EXPECT_EQ(missing.GetMaxStringLength(), -1);
    Rows(L"CREATE TABLE \"NotThere\" (\"ID\" INTEGER, \"Name\" VARCHAR(12))");
    EXPECT_EQ(missing.GetMaxStringLength(), -1);
    m_settings.Touch();
    EXPECT_EQ(missing.GetMaxStringLength(), 12);
}

TEST_P(IdTables, AnIdWithoutRowIsEnteredWithAFreeTextAndARowPresentStays) {
    // As long as the column allows, so a suffix can only be added by giving up characters at the
    // end.
    const std::wstring full(255, L'x');
    Rows(L"INSERT INTO \"ResultID\" (\"ID\", \"Text\") VALUES (1, 'OK'), (7, '" + full +
         L"'), (8, 'A'), "
         L"(9, 'A (10)')");
    CIdTextTable table(m_settings, L"ResultID", false);
    {
        // Inside a transaction: a text that is taken spoils nothing, also on PostgreSQL.
        CTransactionScope scope(table);
        // Row 1 exists, so its stored text comes back and the proposed one is ignored.
        EXPECT_EQ(table.EnterIfMissing(1, L"Other"), CString(L"OK"));
        // 'OK' belongs to id 1, so the new id is appended in parentheses to make the text free.
        EXPECT_EQ(table.EnterIfMissing(2, L"OK"), CString(L"OK (2)"));
        // The 257 characters are cut to 255, which gives the text of row 7. The suffix " (3)"
        // takes 4 characters, so 251 of the original ones remain: 251 + 4 = 255.
        EXPECT_EQ(table.EnterIfMissing(3, (full + L"yy").c_str()),
                  CString((std::wstring(251, L'x') + L" (3)").c_str()));
        EXPECT_EQ(table.EnterIfMissing(4, L"n.eval."), CString(L"n.eval."));
        // PostgreSQL rejects further statements in a transaction once one has failed, until a
        // rollback, so these rows can only be committed if no taken text has left the transaction
        // in that state.
        scope.Commit();
    }
    try {
        // 'A' is held by row 8 and 'A (10)' by row 9. With both candidates taken the call throws,
        // and the listing below shows that no row 10 was left behind.
        table.EnterIfMissing(10, L"A");
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& e) {
        EXPECT_EQ(e.ErrorMessage(), L"The id 10 of the table 'ResultID' cannot be entered with the text 'A'.");
    }
    EXPECT_EQ(Rows(L"SELECT \"ID\", LENGTH(\"Text\"), SUBSTR(\"Text\", 1, 6) FROM \"ResultID\" ORDER BY \"ID\""),
              (std::vector<std::wstring>{L"1|2|OK", L"2|6|OK (2)", L"3|255|xxxxxx", L"4|7|n.eval", L"7|255|xxxxxx",
                                         L"8|1|A", L"9|6|A (10)"}));
}

// Writers in processes of their own enter the same names at once: one row each, one id for all.
TEST_P(IdTables, WritersEnteringOneNameAtOnceGetOneRowAndOneId) {
    constexpr int kNames = 40;
    std::vector<std::string> files;
    std::vector<pid_t> children;
    for (int process = 0; process < 3; ++process) {
        files.push_back((m_database.Folder().Path() / ("ids" + std::to_string(process))).string());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child builds its own settings and table, so it works on a connection of its own and
        // not on one copied from the parent by fork.
        if (child == 0) {
            CDatabaseConnectionData settings;
            PointAt(settings, m_database);
            CIdNameTable table(settings, L"AdditionalKeys", false);
            std::ofstream out(files.back());
            bool ok = true;
            for (int i = 0; i < kNames; ++i) {
                long id = 0;
                try {
                    // GetID stands before "&& ok" so that it still runs after an earlier failure;
                    // the other way round, the remaining names would be skipped.
                    ok = table.GetID((L"Key " + std::to_wstring(i)).c_str(), id, true) && ok;
                } catch (const CDatabaseAccessorException&) {
                    ok = false;
                }
                // One line per name in a fixed order lets the parent compare whole files. A name
                // that failed shows up as id 0.
                out << i << "=" << id << "\n";
            }
            // _exit runs no destructors, so the file must be closed by hand or its buffered lines
            // would be lost. It also keeps the child from going on with the parent's remaining
            // tests and cleanup.
            out.close();
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that was killed by a signal counts as failed too, not just one that returned 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::vector<std::string> answers;
    for (const std::string& file : files) {
        std::ifstream in(file);
        answers.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(answers[0], answers[2]);
    // Three writers with 40 names each make 120 calls, but the table must end with 40 rows and 40
    // different names.
    EXPECT_EQ(Rows(L"SELECT COUNT(*), COUNT(DISTINCT \"Name\") FROM \"AdditionalKeys\""),
              (std::vector<std::wstring>{std::to_wstring(kNames) + L"|" + std::to_wstring(kNames)}));
}

INSTANTIATE_TEST_SUITE_P(Servers, IdTables, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
