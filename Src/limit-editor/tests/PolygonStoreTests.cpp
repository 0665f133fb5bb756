// The polygon limit-curve store on both database servers: a script of operations against an
// outside model of the store (testdata/polygon_store_model.py), the tables read back with the
// server's own client; failures of single statements, names at the length limit, and the
// reference index of the curve-limit table.

#include "KestrimTestSupport.h"

#include "limit-editor/IpPolygonContainer.h"

#include "databases/VyrDbConnection.h"
#include "databases/VyrDbLimitTables.h"

#include "Sibrant/VisDataPolygon.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrimtest {
namespace {

using platform::db::Backend;
using platform::db::testing::TestDatabase;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

// The script is run in two ways: "make" writes the fixture database of a variant, and "run" plays
// a file of operations and prints the result that is expected of the store.
const std::string kStoreModel = platform::testing::TreePath(KESTRIM_TESTDATA "/polygon_store_model.py");

// A client's row with every number in one form (sqlite3 writes 10.0, psql 10).
std::string Normalised(const std::wstring& row) {
    // Splits the row at its bars, rewrites each field that is a number as a whole, and joins the
    // fields again, so "3|10.0" and "3|10" both become "3|10".
    std::string out;
    std::istringstream fields(platform::WideToUtf8(row));
    for (std::string field; std::getline(fields, field, '|');) {
        char* end = nullptr;
        const double number = std::strtod(field.c_str(), &end);
        // strtod must have used up the whole field, so a name such as "12a" stays text. An empty
        // field also leaves the end pointer on a terminator; without the test for it, an empty
        // field would turn into "0".
        if (!field.empty() && end && *end == '\0') {
            char text[64];
            // Six significant digits are kept: 2.50 becomes 2.5, but 1234567 would become
            // 1.23457e+06, so fixture numbers have to stay short.
            std::snprintf(text, sizeof text, "%g", number);
            field = text;
        }
        out += (out.empty() ? "" : "|") + field;
    }
    // A row that ends in an empty field.
    if (!row.empty() && row.back() == L'|')
        out += "|";
    return out;
}

// The count is the answer of LoadPoints and the points come from the polygon itself, so a
// disagreement between the two shows in the text. Three points read "3 10:1 20:2.5 30:3".
std::string PointsText(int count, const CVisDataPolygon& polygon) {
    std::string text = std::to_string(count);
    char point[64];
    for (unsigned i = 0; i < polygon.NPoints(); ++i) {
        std::snprintf(point, sizeof point, " %g:%g", polygon.Point(i), polygon.Value(i));
        text += point;
    }
    return text;
}

// Runs each test once per server. A test calls Open for a fixture variant and then loads m_store
// itself; the tables are read back through Client, which does not go through the connection under
// test.
class PolygonStoreTest : public KestrimTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The fixture of the variant in the test's database, the connection open on it.
    void Open(const char* variant) {
        // The connection is closed before its database is replaced, because a test may call Open
        // several times and the old TestDatabase is destroyed by the assignment below.
        m_connection.CloseConnection();
        m_database = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(m_database->Ready()) << m_database->Failure();
        const std::string fixture = (m_folder / "fixture.db").string();
        // The file name is the same for every variant, so the file of an earlier Open is removed
        // before the script writes the next one.
        std::filesystem::remove(fixture);
        std::string output;
        ASSERT_EQ(RunCommand("python3 " + ShellQuoted(kStoreModel) + " make " + ShellQuoted(fixture) + " " + variant +
                                 " 2>&1",
                             output),
                  0)
            << output;
        std::string failure;
        // Both servers start from the same SQLite fixture, which is copied into the database of
        // the server under test; the expected rows therefore need no variant per server.
        ASSERT_TRUE(m_database->CopyFrom(platform::Utf8ToWide(fixture), failure)) << failure;
        if (GetParam() == Backend::Sqlite) {
            ASSERT_TRUE(m_connection.OpenAccessDb(m_database->Database().c_str()));
        } else {
            const auto& cluster = platform::db::testing::PostgresCluster::Instance();
            // The server is given as socket folder, colon and port.
            const std::wstring server = cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port());
            ASSERT_TRUE(m_connection.OpenSqlServerDb(server.c_str(), m_database->Database().c_str(),
                                                     cluster.User().c_str(), L""));
        }
    }
    std::vector<std::string> Client(const std::wstring& sql) {
        std::vector<std::string> rows;
        for (const std::wstring& row : platform::db::testing::ClientRows(*m_database, sql))
            rows.push_back(Normalised(row));
        return rows;
    }
    // The three tables as the model prints them.
    std::vector<std::string> Tables(bool properties) {
        std::vector<std::string> lines{"IpPolygon"};
        // Lines are compared by position later, so each query needs its ORDER BY; SQL promises no
        // row order without it.
        for (const auto& row : Client(L"SELECT \"Id\", \"InstrumentId\", \"Name\" FROM \"IpPolygon\" ORDER BY \"Id\""))
            lines.push_back(row);
        lines.push_back("IpPolygonProperty");
        // The heading is printed even when the table is absent, and only the query is left out.
        // SELECT * compares whatever columns the table of this variant has.
        if (properties)
            for (const auto& row : Client(L"SELECT * FROM \"IpPolygonProperty\" ORDER BY \"Id\""))
                lines.push_back(row);
        lines.push_back("IpPolygonValue");
        for (const auto& row :
             Client(L"SELECT \"Id\", \"Nr\", \"x\", \"y\" FROM \"IpPolygonValue\" ORDER BY \"Id\", \"Nr\""))
            lines.push_back(row);
        return lines;
    }
    // The table a property-less database has no rows of.
    bool HasPropertyTable() {
        // EXPECT and not ASSERT, since a googletest ASSERT returns without a value and does not
        // compile in a function that has a result. If the query fails, the answer stays false.
        bool exists = false;
        EXPECT_TRUE(m_connection.Database().TableExists(L"IpPolygonProperty", exists));
        return exists;
    }
    // Plays the script in the model and gives its output line by line. A failed run is reported as
    // a test failure but still returns its lines, the error output among them.
    std::vector<std::string> Model(const char* variant, const std::string& script) {
        const std::string ops = (m_folder / "ops.tsv").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the model reads it. Binary mode keeps the line ends as plain \n.
        std::ofstream(ops, std::ios::binary) << script;
        std::string output;
        EXPECT_EQ(
            RunCommand("python3 " + ShellQuoted(kStoreModel) + " run " + variant + " " + ShellQuoted(ops) + " 2>&1",
                       output),
            0)
            << output;
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Members are destroyed in reverse order, so the store goes first, then the connection, and
    // the database last. Keep this order when adding members.
    std::unique_ptr<TestDatabase> m_database;
    CVyrDbConnection m_connection;
    // The store reaches the connection through the lambda, so Open can reopen the same connection
    // object on another database without a new store; a new Load is then needed to replace the
    // list.
    CIpPolygonContainer m_store{[this] { return &m_connection; }};
};

// A lone "-" in the script stands for a null name, which asks the store for its default name. The
// pointer returned points into the caller's buffer, which has to outlive the call it is passed to.
const wchar_t* NameOrNull(const std::string& text, CString& buffer) {
    if (text == "-")
        return nullptr;
    buffer = Wide(text);
    return buffer.GetString();
}

// Runs one tab-separated line of the model's script on the store; its answer as the model prints
// it.
std::string RunLine(CIpPolygonContainer& store, const std::string& line) {
    // The line must not be empty, as the first field is read unchecked, and each operation needs
    // all its columns. getline gives no field after a trailing tab, so an empty last column would
    // be missing from args.
    std::vector<std::string> args;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');)
        args.push_back(field);
    const std::string& op = args[0];
    // Declared out here so that the text behind NameOrNull's pointer lives until the store's call
    // is over.
    CString name;
    std::string result;
    // Columns are instrument, name and usage; the answer is the new id, or -1 when nothing was
    // created.
    if (op == "create")
        result = std::to_string(store.CreatePolygon(std::stoi(args[1]), NameOrNull(args[2], name), std::stoi(args[3])));
    else if (op == "copy")
        result = std::to_string(
            store.CopyPolygon(std::stoi(args[1]), std::stoi(args[2]), NameOrNull(args[3], name), std::stoi(args[4])));
    else if (op == "delete")
        result = std::to_string(store.DeletePolygon(std::stoi(args[1])));
    else if (op == "rename")
        result = std::to_string(store.RenamePolygon(std::stoi(args[1]), Wide(args[2])));
    else if (op == "write") {
        CVisDataPolygon polygon;
        // The item id in the polygon decides which stored polygon WritePoints replaces; there is
        // no separate id argument.
        polygon.SetItemId(std::stoi(args[1]));
        polygon.StartPolygon(4);
        // "-" means no points at all, which writes an empty polygon. Otherwise the points are x:y
        // pairs between commas, so "5:1,1:2" adds (5, 1) and then (1, 2), unsorted on purpose of
        // the script's data.
        std::istringstream points(args[2] == "-" ? "" : args[2]);
        for (std::string point; std::getline(points, point, ',');)
            polygon.AddPoint(std::stof(point.substr(0, point.find(':'))), std::stof(point.substr(point.find(':') + 1)));
        result = std::to_string(store.WritePoints(polygon));
    } else if (op == "load") {
        CVisDataPolygon polygon;
        // A negative count means an unknown id and is printed alone; 0 is a known polygon without
        // points and prints "0".
        const int count = store.LoadPoints(std::stoi(args[1]), polygon);
        result = count < 0 ? std::to_string(count) : PointsText(count, polygon);
    }
    return op + " " + result;
}

// Ids of a walk through the store (a standard polygon of instrument 12 after 1 and 3 gets 4; the
// first limit-curve polygon of instrument 7 gets 7, the next one the first free id above it; rows
// without an instrument keep their ids), default names, quotes kept, copies, renames, writes.
const char* const kScript = "create\t12\t-\t1\n"
                            "create\t7\t-\t2\n"
                            "create\t7\t-\t2\n"
                            "create\t12\t-\t0\n"
                            "create\t5\tHe said \"hi\", it's\t1\n"
                            "create\t12\t-\t7\n"
                            "create\t0\t-\t1\n"
                            "create\t-1\tNone\t2\n"
                            "copy\t3\t-1\t-\t-1\n"
                            "copy\t2\t12\tCopy of A\t-1\n"
                            "copy\t3\t7\tLimit from B\t2\n"
                            "copy\t77\t-1\t-\t-1\n"
                            "load\t3\n"
                            "load\t14\n"
                            "load\t15\n"
                            "rename\t3\tIt's \"B\"\n"
                            "rename\t3\tIt's \"B\"\n"
                            "rename\t9\tP_12-4\n"
                            "rename\t1\tA\n"
                            "rename\t99\tx\n"
                            "write\t1\t-\n"
                            "load\t1\n"
                            "write\t2\t5:1,1:2,3:-0.5\n"
                            "load\t2\n"
                            "write\t99\t1:1\n"
                            "delete\t3\n"
                            "delete\t3\n"
                            "delete\t5\n"
                            "load\t5\n"
                            "create\t12\t-\t1\n";

// Three things are gathered in one list and compared at once: the answer of each operation, the
// tables as the server holds them, and the list of a store loaded afresh.
TEST_P(PolygonStoreTest, AScriptOfOperationsEndsAsTheModelSays) {
    for (const char* variant : {"store", "noproperty", "shortproperty"}) {
        SCOPED_TRACE(variant);
        Open(variant);
        ASSERT_TRUE(m_store.Load());
        std::vector<std::string> lines;
        std::istringstream script(kScript);
        for (std::string line; std::getline(script, line);)
            lines.push_back(RunLine(m_store, line));
        for (const auto& line : Tables(HasPropertyTable()))
            lines.push_back(line);
        // The store's list after a new load.
        lines.push_back("Reloaded");
        // A second container knows only what the database holds, so a change that the first one
        // made in memory but did not store would show here.
        CIpPolygonContainer reloaded([this] { return &m_connection; });
        ASSERT_TRUE(reloaded.Load());
        // The usages that the script gives its polygons, with 7 as one that has no name of its
        // own. Instrument -1 lists the polygons of all instruments.
        for (const int usage : {0, 1, 2, 7}) {
            std::vector<const CIpPolygonInfo*> list;
            reloaded.ListPolygons(usage, -1, list);
            for (const CIpPolygonInfo* info : list)
                lines.push_back(std::to_string(info->Id) + "|" + std::to_string(info->InstrumentId) + "|" +
                                Narrow(info->Name) + "|" + std::to_string(info->Usage));
        }
        auto expected = Model(variant, kScript);
        // The list comes by usage; the model's rows by id.
        const auto reloadedAt = std::find(expected.begin(), expected.end(), "Reloaded");
        // The sort below starts one past this position, which would be undefined if the heading
        // were not found.
        ASSERT_NE(reloadedAt, expected.end());
        // The key is the text from the last bar on, so "3|12|B|1" sorts by "|1" and a bar within a
        // name does no harm. The stable sort keeps the order by id within a usage. Text order
        // equals number order only while usages have one digit.
        std::stable_sort(reloadedAt + 1, expected.end(), [](const std::string& a, const std::string& b) {
            return a.substr(a.rfind('|')) < b.substr(b.rfind('|'));
        });
        auto actualAt = std::find(lines.begin(), lines.end(), "Reloaded");
        std::stable_sort(actualAt + 1, lines.end(), [](const std::string& a, const std::string& b) {
            return a.substr(a.rfind('|')) < b.substr(b.rfind('|'));
        });
        EXPECT_EQ(lines, expected);
        // None of the operations may create the property table in a database that came without
        // one.
        EXPECT_EQ(HasPropertyTable(), std::string(variant) != "noproperty");
    }
}

TEST_P(PolygonStoreTest, TheListLeavesOutRowsWithoutInstrumentAndNamesTheUsages) {
    Open("store");
    ASSERT_TRUE(m_store.Load());
    EXPECT_TRUE(m_store.HasUsageColumn());
    EXPECT_EQ(m_store.Instruments(), (std::set<int>{5, 12}));
    // The list starts with an entry in it: since list[0] is polygon 1 afterwards, ListPolygons has
    // to replace the contents and not append to them.
    std::vector<const CIpPolygonInfo*> list{nullptr};
    EXPECT_EQ(m_store.ListPolygons(1, -1, list), 3);
    EXPECT_EQ(list[0]->Id, 1);
    EXPECT_EQ(list[2]->Id, 3);
    EXPECT_EQ(m_store.ListPolygons(1, 12, list), 2);
    EXPECT_EQ(m_store.ListPolygons(0, 12, list), 1);
    EXPECT_EQ(m_store.ListPolygons(1, 0, list), 0);
    // Rows without an instrument cannot be found by name either, although they are in the table
    // and keep their ids.
    EXPECT_EQ(m_store.FindPolygon(L"no instrument"), -1);
    EXPECT_EQ(m_store.FindPolygon(L"P_7-8", -1, -1), -1);
    // The search is exact: "B" is found only with its own instrument and usage, and "b" is a
    // different name.
    EXPECT_EQ(m_store.FindPolygon(L"B", 12, 1), 3);
    EXPECT_EQ(m_store.FindPolygon(L"b", 12, 1), -1);
    EXPECT_EQ(m_store.FindPolygon(L"B", 12, 0), -1);
    // The answers for an unknown id differ: Info gives a blank record with id -1 but usage 1,
    // whereas Usage gives -1. To tell whether a polygon exists, check the id and not the usage of
    // the record.
    EXPECT_EQ(m_store.Info(5).Id, -1);
    EXPECT_EQ(m_store.Info(5).Usage, 1);
    EXPECT_EQ(m_store.Usage(5), -1);
    EXPECT_EQ(m_store.InstrumentId(6), -1);
    EXPECT_EQ(m_store.Name(8), CString());
    EXPECT_EQ(Narrow(m_store.UsageName(2)), "Limit curve polygon");
    // A usage without a name still gets a text and a prefix built from its number, so 9 gives
    // "(usage 9)" and "P9".
    EXPECT_EQ(m_store.UsageName(9), CString(L"(usage 9)"));
    EXPECT_EQ(m_store.NamePrefix(0), CString(L"Pp"));
    EXPECT_EQ(m_store.NamePrefix(9), CString(L"P9"));
    // The polygon as loaded: key data, units and the sorted points.
    CVisDataPolygon polygon;
    // Polygon 9 has no points, so the answer is 0 and not -1, and its name, units and key data are
    // filled in all the same.
    EXPECT_EQ(m_store.LoadPoints(9, polygon), 0);
    EXPECT_EQ(polygon.ClavisData()[1], 12);
    EXPECT_EQ(polygon.ClavisData()[4], 0);
    EXPECT_EQ(polygon.XUnit().unit(), 2u);
    EXPECT_EQ(polygon.YUnit().unit(), 3u);
    EXPECT_EQ(std::wstring(polygon.Name()), L"Par");
    // An unknown id leaves the polygon alone.
    polygon.AddPoint(1.0f, 2.0f);
    EXPECT_EQ(m_store.LoadPoints(6, polygon), -1);
    EXPECT_EQ(polygon.NPoints(), 1u);
    EXPECT_EQ(polygon.ItemId(), 9);
}

TEST_P(PolygonStoreTest, WrongColumnTypesFailTheLoadWithoutAMessage) {
    Open("wrongtypes");
    EXPECT_FALSE(m_store.Load());
    std::vector<const CIpPolygonInfo*> list;
    // After a failed load the store is empty but can still be asked.
    EXPECT_EQ(m_store.ListPolygons(1, -1, list), 0);
    EXPECT_TRUE(m_store.Instruments().empty());
    EXPECT_TRUE(m_reports.Containing(L"").empty());
}

TEST_P(PolygonStoreTest, WithoutSessionEveryOperationAnswersItsFailure) {
    Open("store");
    ASSERT_TRUE(m_store.Load());
    m_connection.CloseConnection();
    // Rename checks the name against the loaded list before it needs the session. "C" is free and
    // "A" belongs to another instrument, so both get as far as the missing session and answer 3;
    // "Par" is taken within the instrument and answers 2.
    EXPECT_EQ(m_store.RenamePolygon(3, L"C"), 3);
    EXPECT_EQ(m_store.RenamePolygon(3, L"A"), 3);  // another instrument's name
    EXPECT_EQ(m_store.RenamePolygon(3, L"Par"), 2);
    CVisDataPolygon polygon;
    // The id is known from the loaded list, so the answer is 0 points and the item id is set; -1
    // is kept for unknown ids.
    EXPECT_EQ(m_store.LoadPoints(3, polygon), 0);
    EXPECT_EQ(polygon.ItemId(), 3);
    EXPECT_FALSE(m_store.WritePoints(polygon));
    EXPECT_FALSE(m_store.DeletePolygon(3));
    EXPECT_EQ(m_store.CreatePolygon(12, nullptr, 1), -1);
    // None of the failed operations above may have touched the list in memory.
    EXPECT_EQ(m_store.Name(3), CString(L"B"));
    EXPECT_FALSE(m_store.Load());
}

// Names up to the field's 499 characters are kept; longer ones are refused with a message.
TEST_P(PolygonStoreTest, NamesAtTheLengthLimit) {
    Open("store");
    ASSERT_TRUE(m_store.Load());
    struct Case {
        int length;
        bool kept;
    };
    for (const Case c : {Case{499, true}, Case{500, false}, Case{10000, false}}) {
        SCOPED_TRACE(c.length);
        // Reports add up over the loop, so each case counts only its own: a refused length gives
        // two, one from the creation and one from the rename.
        const size_t before = m_reports.Containing(L"499").size();
        // This letter takes two bytes in UTF-8, so a limit counted in bytes would already refuse
        // 499 of them.
        const CString name(std::wstring(static_cast<size_t>(c.length), L'\u00e4').c_str());
        const int id = m_store.CreatePolygon(12, name, 1);
        EXPECT_EQ(id >= 0, c.kept);
        // Polygon 2 belongs to another instrument than 12, so it may take the name just created
        // there. A name that is too long answers 4.
        EXPECT_EQ(m_store.RenamePolygon(2, name), c.kept ? 0 : 4);
        EXPECT_EQ(m_reports.Containing(L"499").size() - before, c.kept ? 0u : 2u);
        if (c.kept) {
            EXPECT_EQ(Client(L"SELECT length(\"Name\") FROM \"IpPolygon\" WHERE \"Id\" = " + std::to_wstring(id)),
                      std::vector<std::string>{"499"});
            EXPECT_EQ(m_store.Name(2), name);
            // Gives polygon 2 its old name back, so the next case starts from the same state.
            ASSERT_EQ(m_store.RenamePolygon(2, L"A"), 0);
        }
    }
    // Seven fixture rows and the one created with 499 characters; the refused creations left no
    // row.
    EXPECT_EQ(Client(L"SELECT count(*) FROM \"IpPolygon\""), std::vector<std::string>{"8"});
}

TEST_P(PolygonStoreTest, NamesAreBoundAndNeverInTheStatementLog) {
    Open("store");
    ASSERT_TRUE(m_store.Load());
    // Drops the statements of Load, so that only those of the creation and the rename are
    // examined.
    m_connection.Database().Log().Clear();
    const int id = m_store.CreatePolygon(12, L"Secret'; DROP TABLE [IpPolygon]; --", 1);
    ASSERT_GT(id, 0);
    ASSERT_EQ(m_store.RenamePolygon(id, L"Hidden \"word\""), 0);
    // With an empty log the loop below would check nothing and pass.
    ASSERT_FALSE(m_connection.Database().Log().Entries().empty());
    for (const std::wstring& sql : m_connection.Database().Log().Entries()) {
        EXPECT_EQ(sql.find(L"Secret"), std::wstring::npos) << platform::WideToUtf8(sql);
        EXPECT_EQ(sql.find(L"Hidden"), std::wstring::npos) << platform::WideToUtf8(sql);
        // Ids have to be bound as well. This is a plain search for the digits, so a statement that
        // holds the same digits for another reason would fail here too.
        EXPECT_EQ(sql.find(std::to_wstring(id)), std::wstring::npos) << platform::WideToUtf8(sql);
    }
    EXPECT_EQ(Client(L"SELECT \"Name\" FROM \"IpPolygon\" WHERE \"Id\" = " + std::to_wstring(id)),
              std::vector<std::string>{"Hidden \"word\""});
}

// Points that are no finite numbers are never stored, and stored ones are never loaded.
TEST_P(PolygonStoreTest, NonFinitePointsAreRefused) {
    Open("store");
    ASSERT_TRUE(m_store.Load());
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        CVisDataPolygon polygon;
        polygon.SetItemId(3);
        polygon.StartPolygon(2);
        polygon.AddPoint(1.0f, 1.0f);
        polygon.AddPoint(2.0f, bad);
        EXPECT_FALSE(m_store.WritePoints(polygon));
        // The first write had the bad number as y; now the same point has it as x, and y is finite
        // again.
        polygon.MovePoint(1, bad, 2.0f);
        EXPECT_FALSE(m_store.WritePoints(polygon));
    }
    EXPECT_EQ(Client(L"SELECT count(*) FROM \"IpPolygonValue\" WHERE \"Id\" = 3"), std::vector<std::string>{"3"});
    // The row is inserted past the store, which would refuse it.
    ASSERT_TRUE(m_connection.Database().ExecuteBracketed(L"INSERT INTO [IpPolygonValue] VALUES (?, ?, ?, ?)",
                                                         {3, 4, 15.0, static_cast<double>(INFINITY)}));
    // Beyond the range of a 4-byte float.
    if (GetParam() == Backend::Sqlite) {
        // 1e40 is finite as a double, but the largest float is about 3.4e38, so it cannot be
        // loaded as a point.
        ASSERT_TRUE(m_connection.Database().ExecuteBracketed(L"INSERT INTO [IpPolygonValue] VALUES (?, ?, ?, ?)",
                                                             {3, 5, 1e40, 1.0}));
    }
    CVisDataPolygon polygon;
    // Bad rows are left out and not counted: of the four or five stored rows three remain. They
    // were stored in the order 30, 10, 20 and come back sorted by x.
    EXPECT_EQ(m_store.LoadPoints(3, polygon), 3);
    EXPECT_EQ(PointsText(3, polygon), "3 10:1 20:2.5 30:3");
    // Three bad values with two writes each make six reports. Points are counted from 1 in the
    // message, so index 1 is "point 2".
    EXPECT_EQ(m_reports.Containing(L"Polygon \"B\": point 2 is not a finite number").size(), 6u);
    EXPECT_EQ(m_reports.Containing(L"Polygon \"B\": 1 stored points").size(), GetParam() == Backend::Sqlite ? 0u : 1u);
    EXPECT_EQ(m_reports.Containing(L"Polygon \"B\": 2 stored points").size(), GetParam() == Backend::Sqlite ? 1u : 0u);
}

TEST_P(PolygonStoreTest, TheReferenceIndexListsTheKeysOfAPolygon) {
    CVyrDbLimCValueTable limits;
    // The keys differ in the instrument alone, so the instrument is enough to name a key in the
    // cases below.
    auto key = [](int instrument) { return QIdx8(3, 2, 1, instrument, 1, 1, 77, 1); };
    auto value = [](int min, int max, int type, int fix) {
        QVLimCValue v;
        v.EvalOn = 1;
        v.MinBoundIdx = min;
        v.MaxBoundIdx = max;
        v.LimitType = type;
        v.FixLimitIdx = fix;
        return v;
    };
    // Key 1 uses polygon 6 as its fixed limit, because its type is 1. Key 2 holds the same 6 with
    // type 0, which does not count as a use, so polygon 6 is expected for key 1 only.
    limits.SetValues(key(1), value(4, 5, 1, 6));
    limits.SetValues(key(2), value(4, -1, 0, 6));
    limits.SetValues(key(3), value(-1, 4, 2, 4));
    CIpPolygonReferences references;
    references.Rebuild(limits);
    struct Case {
        int id;
        std::vector<int> instruments;
    };
    // An unset bound is indexed like any other id: -1 stands for key 2, which has no maximum, and
    // key 3, which has no minimum.
    for (const Case& c : {Case{4, {1, 2, 3}}, Case{5, {1}}, Case{6, {1}}, Case{-1, {2, 3}}, Case{7, {}}}) {
        SCOPED_TRACE(c.id);
        CQIdx8Set keys;
        // Put in beforehand and expected to be gone afterwards, even for polygon 7, which nothing
        // uses: KeysOfPolygon replaces the set it is given.
        keys += key(99);
        references.KeysOfPolygon(c.id, keys);
        for (int instrument : {1, 2, 3, 99}) {
            const bool expected =
                std::find(c.instruments.begin(), c.instruments.end(), instrument) != c.instruments.end();
            EXPECT_EQ(keys.contains(key(instrument)), expected) << instrument;
        }
    }
    // Key 3's fixed limit is not taken from a polygon (type 2): it stands under 4 once.
    EXPECT_EQ(references.CountOf(4), 3u);
}

INSTANTIATE_TEST_SUITE_P(Servers, PolygonStoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// Single failing statements, made by triggers: every operation is whole or not done at all.
class PolygonFailureTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        std::string output;
        ASSERT_EQ(
            RunCommand("python3 " + ShellQuoted(kStoreModel) + " make " + ShellQuoted(m_db) + " store 2>&1", output), 0)
            << output;
    }
    // The trigger aborts the statement for each row that meets the condition, or for every row if
    // the condition is empty. Its name is fixed, so an earlier trigger has to be dropped before
    // the next is made.
    void Trigger(const std::string& table, const std::string& when, const std::string& event = "INSERT") {
        Rows(m_db, "CREATE TRIGGER refuse BEFORE " + event + " ON " + table + " " + when +
                       " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    }
    // Not part of SetUp, so that a test can place its trigger or empty tables before the store
    // loads.
    void OpenStore() {
        ASSERT_TRUE(m_connection.OpenAccessDb(Wide(m_db)));
        ASSERT_TRUE(m_store.Load());
    }

    // Initialised when the fixture object is built, before SetUp runs, so the base class has to
    // have its folder by then.
    std::string m_db = (m_folder / "polygons.db").string();
    CVyrDbConnection m_connection;
    CIpPolygonContainer m_store{[this] { return &m_connection; }};
};

TEST_F(PolygonFailureTest, AFailedPointInsertKeepsTheStoredPoints) {
    // The first point goes in and the second fails, which stops the write in the middle.
    Trigger("IpPolygonValue", "WHEN NEW.Nr = 2");
    OpenStore();
    CVisDataPolygon polygon;
    ASSERT_EQ(m_store.LoadPoints(3, polygon), 3);
    polygon.AddPoint(40.0f, 4.0f);
    EXPECT_FALSE(m_store.WritePoints(polygon));
    // The stored order 30, 10, 20 is part of the check: the loaded polygon is sorted by x, so rows
    // written back from it would begin with 10.
    EXPECT_EQ(Rows(m_db, "SELECT Nr, x, y FROM IpPolygonValue WHERE Id = 3 ORDER BY Nr"),
              (std::vector<std::string>{"1|30.0|3.0", "2|10.0|1.0", "3|20.0|2.5"}));
    EXPECT_FALSE(m_reports.Containing(L"refused by the test").empty());
}

TEST_F(PolygonFailureTest, AFailedDeletionKeepsThePolygonWhole) {
    // Each table refuses in turn, so the deletion is tried with a failure at each of its steps,
    // whatever their order is.
    for (const char* table : {"IpPolygonValue", "IpPolygonProperty", "IpPolygon"}) {
        SCOPED_TRACE(table);
        Rows(m_db, "DROP TRIGGER IF EXISTS refuse;");
        Trigger(table, "", "DELETE");
        // The store is opened again for each round, so its list comes from the database and not
        // from the attempt before.
        m_connection.CloseConnection();
        OpenStore();
        const size_t before = m_reports.Containing(L"refused by the test").size();
        EXPECT_FALSE(m_store.DeletePolygon(3));
        EXPECT_EQ(m_store.Name(3), CString(L"B"));
        EXPECT_EQ(One(m_db, "SELECT count(*) FROM IpPolygonValue WHERE Id = 3"), "3");
        EXPECT_EQ(One(m_db, "SELECT Usage FROM IpPolygonProperty WHERE Id = 3"), "1");
        EXPECT_EQ(One(m_db, "SELECT Name FROM IpPolygon WHERE Id = 3"), "B");
        EXPECT_GT(m_reports.Containing(L"refused by the test").size(), before);
    }
}

TEST_F(PolygonFailureTest, AFailedPropertyRowCreatesNoPolygon) {
    Trigger("IpPolygonProperty", "");
    OpenStore();
    EXPECT_EQ(m_store.CreatePolygon(7, nullptr, 2), -1);
    // The default name is made of prefix, instrument and id, so "Lp_7-7" is what the refused
    // polygon would have been called. It must not be in the list in memory either.
    EXPECT_EQ(m_store.FindPolygon(L"Lp_7-7"), -1);
    EXPECT_EQ(One(m_db, "SELECT count(*) FROM IpPolygon WHERE Id = 7"), "0");
    EXPECT_EQ(m_store.Instruments().count(7), 0u);
    // A copy whose points cannot be written is taken back.
    Rows(m_db, "DROP TRIGGER refuse;");
    // Now the polygon row and its property row go in and only the points fail, so the copy has to
    // undo what it has already stored.
    Trigger("IpPolygonValue", "");
    m_connection.CloseConnection();
    OpenStore();
    EXPECT_EQ(m_store.CopyPolygon(3, 7, nullptr, 2), -1);
    EXPECT_EQ(One(m_db, "SELECT count(*) FROM IpPolygon WHERE Id = 7"), "0");
    EXPECT_EQ(m_store.FindPolygon(L"Lp_7-7"), -1);
}

TEST_F(PolygonFailureTest, AFailedRenameKeepsTheName) {
    Trigger("IpPolygon", "", "UPDATE");
    OpenStore();
    // 4 is the answer for a name that passed the checks but could not be stored.
    EXPECT_EQ(m_store.RenamePolygon(3, L"C"), 4);
    EXPECT_EQ(m_store.Name(3), CString(L"B"));
    EXPECT_EQ(One(m_db, "SELECT Name FROM IpPolygon WHERE Id = 3"), "B");
}

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// A second writer holds the database's write lock while the points are written: the write gives
// up with the driver's message and the stored points stay whole.
TEST_F(PolygonFailureTest, ASecondWriterLockingTheDatabaseKeepsThePointsWhole) {
    OpenStore();
    // The driver waits 100 s for a lock by default; this connection waits 300 ms.
    platform::db::Connection& database = m_connection.Database();
    // Only the inner connection is closed and reopened. The store keeps its loaded list and goes
    // on using the same connection object, now with the short timeout.
    database.Close();
    ASSERT_TRUE(
        database.Open(platform::db::Backend::Sqlite,
                      platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(m_db)) + L"Timeout=300;"));
    const std::string locked = (m_folder / "locked").string();
    const std::string release = (m_folder / "release").string();
    // BEGIN IMMEDIATE takes the write lock at once, and the first file is created only after that.
    // The script then waits up to 3000 times 10 ms, about 30 s, for the second file and rolls its
    // own deletion back.
    const std::string writer = "import sqlite3, time, pathlib, sys\n"
                               "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                               "db.execute('BEGIN IMMEDIATE')\n"
                               "db.execute('DELETE FROM IpPolygonValue WHERE Id = 3')\n"
                               "pathlib.Path(sys.argv[2]).touch()\n"
                               "for _ in range(3000):\n"
                               "    if pathlib.Path(sys.argv[3]).exists(): break\n"
                               "    time.sleep(0.01)\n"
                               "db.execute('ROLLBACK')\n";
    const std::string script = (m_folder / "writer.py").string();
    std::ofstream(script) << writer;
    // The thread uses the local strings by reference and must be joined before the test returns.
    // Put no ASSERT before the join: its early return would destroy a running thread and end the
    // whole process.
    std::thread other([&] {
        std::string output;
        RunCommand("python3 " + ShellQuoted(script) + " " + ShellQuoted(m_db) + " " + ShellQuoted(locked) + " " +
                       ShellQuoted(release) + " 2>&1",
                   output);
    });
    // Waits until the writer holds the lock, but for about 30 s at most, so a script that fails to
    // start cannot hang the test.
    for (int i = 0; i < 3000 && !std::filesystem::exists(locked); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const size_t before = m_reports.Reports().size();
    CVisDataPolygon polygon;
    polygon.SetItemId(3);
    polygon.StartPolygon(2);
    polygon.AddPoint(1.0f, 1.0f);
    polygon.AddPoint(2.0f, 2.0f);
    const bool written = m_store.WritePoints(polygon);
    // The writer goes on only when this file exists; without it the join would last until the
    // script's own waiting time is over. The result of the write is checked after the join for the
    // reason given at the thread.
    std::ofstream(release) << "";
    other.join();
    EXPECT_FALSE(written);
    // The message may use either word, so one of them is enough.
    EXPECT_GT(m_reports.Containing(L"locked").size() + m_reports.Containing(L"busy").size(), 0u);
    EXPECT_GT(m_reports.Reports().size(), before);
    EXPECT_EQ(Rows(m_db, "SELECT Nr, x, y FROM IpPolygonValue WHERE Id = 3 ORDER BY Nr"),
              (std::vector<std::string>{"1|30.0|3.0", "2|10.0|1.0", "3|20.0|2.5"}));
    // Once the lock is gone the same write goes through.
    EXPECT_TRUE(m_store.WritePoints(polygon));
    // The two new points replace all three old rows, and the numbering starts again at 1.
    EXPECT_EQ(Rows(m_db, "SELECT Nr, x, y FROM IpPolygonValue WHERE Id = 3 ORDER BY Nr"),
              (std::vector<std::string>{"1|1.0|1.0", "2|2.0|2.0"}));
}

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// Empty tables: a database without polygons loads, and an empty property table with the usage
// column still keeps the usage of new polygons.
TEST_F(PolygonFailureTest, EmptyTablesLoad) {
    Rows(m_db, "DELETE FROM IpPolygon; DELETE FROM IpPolygonProperty;");
    OpenStore();
    std::vector<const CIpPolygonInfo*> list;
    EXPECT_EQ(m_store.ListPolygons(1, -1, list), 0);
    // The usage column is recognised by the table's columns and not by its rows, so it is found in
    // an empty table.
    EXPECT_TRUE(m_store.HasUsageColumn());
    EXPECT_EQ(m_store.CreatePolygon(7, nullptr, 2), 7);
    EXPECT_EQ(One(m_db, "SELECT Id || '|' || Usage FROM IpPolygonProperty"), "7|2");
    // Loaded afresh, so the usage has to come from the property row and not from the first store's
    // memory.
    CIpPolygonContainer reloaded([this] { return &m_connection; });
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.Usage(7), 2);
}

}  // namespace
}  // namespace kestrimtest
