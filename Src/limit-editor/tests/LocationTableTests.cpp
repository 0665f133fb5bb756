// The location table over fixture databases changed with sqlite3: rows as sqlite3 reads them,
// property flags from a five-column table only, the first of two base orders, missing tables,
// NULL and -1 rows, long texts, a second read, and the document's load counting it.
#include "limit-editor/LocationTable.h"

#include "KestrimTestSupport.h"

#include "databases/VyrDbConnection.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrimtest::Narrow;
using kestrimtest::Wide;

// Compares the table with the same rows fetched by sqlite3. The helpers render records in
// sqlite3's own "a|b|c" form, so both sides can be compared as plain strings.
class LocationTableTest : public kestrimtest::KestrimTest {
protected:
    // Runs the statements on the database with Python's sqlite3.
    void Change(const std::string& db, const std::vector<std::string>& statements) {
        // The database path becomes argv[1] and the statements follow it, each as one argument, so
        // no shell quoting is involved. A failing statement raises in Python and gives a non-zero
        // exit code. The ASSERT then leaves only this helper, not the test that called it.
        std::vector<std::string> arguments{db};
        arguments.insert(arguments.end(), statements.begin(), statements.end());
        std::string output;
        ASSERT_EQ(platform::testing::RunPythonScript("import sqlite3, sys\n"
                                                     "db = sqlite3.connect(sys.argv[1])\n"
                                                     "for s in sys.argv[2:]:\n"
                                                     "    db.execute(s)\n"
                                                     "db.commit()\n",
                                                     arguments, output),
                  0)
            << output;
    }
    bool Read(const std::string& db, CLocationTable& table) {
        CVyrDbConnection connection;
        EXPECT_TRUE(connection.OpenAccessDb(Wide(db)));
        const bool read = table.ReadData(&connection);
        // ReadData has to give back every session it took before the connection is closed, on
        // failure as on success. The result is returned rather than asserted, since some tests
        // expect false.
        EXPECT_EQ(connection.SessionUses(), 0);
        connection.CloseConnection();
        return read;
    }
    static std::vector<std::string> LocationRows(const CLocationTable& table) {
        std::vector<std::string> rows;
        // Rows keep the order of the table's records; nothing is sorted, so a changed reading
        // order shows as a failure.
        for (size_t i = 0; i < table.Locations().Count(); ++i) {
            const CLocationRecord* location = table.Locations().At(i);
            rows.push_back(std::to_string(location->Id) + "|" + Narrow(location->Name) + "|" +
                           std::to_string(location->Flags));
        }
        return rows;
    }
    static std::vector<std::string> TypeRows(const CLocationTable& table) {
        std::vector<std::string> rows;
        for (size_t i = 0; i < table.Types().Count(); ++i)
            rows.push_back(std::to_string(table.Types().At(i)->Id) + "|" + Narrow(table.Types().At(i)->Name) + "|" +
                           std::to_string(table.Types().At(i)->Flags));
        return rows;
    }
    static std::vector<std::string> OrderRows(const CLocationTable& table) {
        std::vector<std::string> rows;
        for (const auto& [pair, order] : table.BaseOrders()) {
            char text[64];
            // "%g" matches the printf('%g') of the SQL references, so 2.5 is "2.5" on both sides
            // and 7.0 is "7". The pair is type, then location.
            std::snprintf(text, sizeof text, "%d|%d|%g", pair.first, pair.second, order);
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_F(LocationTableTest, ReadsTheFixturesTables) {
    const std::string db = WriteFixture("current");
    CLocationTable table(nullptr);
    ASSERT_TRUE(Read(db, table));
    EXPECT_EQ(LocationRows(table),
              Rows(db, "SELECT l.LocationId, l.Name, p.Properties FROM Location l JOIN LocationProperty p "
                       "ON p.LocationId = l.LocationId ORDER BY l.rowid"));
    // Pins the literal rows as well, since the comparison above would also hold if both sides were
    // empty.
    EXPECT_EQ(LocationRows(table), (std::vector<std::string>{"1|Front|1", "2|Rear|2"}));
    // Type 4 has an empty name and still counts as a type.
    EXPECT_EQ(TypeRows(table), (std::vector<std::string>{"3|Type 3|0", "4||0"}));
    EXPECT_EQ(OrderRows(table), Rows(db, "SELECT TypeId, LocationId, printf('%g', BaseOrder) FROM BaseOrder"));
    EXPECT_EQ(table.BaseOrder(3, 1), 2.5f);
    // A pair without a base order gives 0, the same value as a stored 0; the lookup alone can't
    // tell them apart.
    EXPECT_EQ(table.BaseOrder(3, 2), 0.0f);
    EXPECT_EQ(table.BaseOrder(1, 3), 0.0f);
    EXPECT_EQ(table.FindLocation(2)->Name, CString(L"Rear"));
    EXPECT_EQ(table.FindLocation(7), nullptr);
    EXPECT_EQ(table.FindType(4)->Id, 4);
    EXPECT_EQ(table.FindType(1), nullptr);
}

// NULL and -1 ids, properties of locations that do not exist, NULL values, the first of two base
// orders, base orders that are no float, a text of 10 000 characters.
TEST_F(LocationTableTest, SkipsRowsWithoutIdsAndKeepsTheFirstBaseOrder) {
    const std::string db = WriteFixture("current");
    // The tables are emptied first so that only the rows below decide the result. Of the
    // locations, ids -1 and NULL are dropped while 0 is a valid id. The zeroblob of 5000 bytes
    // turns into 10 000 hex digits "0", the long name of location 6.
    Change(db, {"DELETE FROM Location", "DELETE FROM LocationProperty", "DELETE FROM Type", "DELETE FROM BaseOrder",
                "INSERT INTO Location VALUES (-1, 'minus'), (NULL, 'null'), (5, NULL), "
                "(6, substr(hex(zeroblob(5000)), 1, 10000)), (0, 'zero')",
                "INSERT INTO LocationProperty VALUES (5, 3, 0, 0, ''), (-1, 7, 0, 0, ''), (99, 1, 0, 0, ''), "
                "(NULL, 2, 0, 0, ''), (6, NULL, 0, 0, ''), (0, -1, 0, 0, '')",
                "INSERT INTO Type VALUES (-1, 'minus'), (NULL, 'null'), (8, 'T8')", "DELETE FROM TypeProperty",
                "INSERT INTO TypeProperty VALUES (8, 4), (9, 1), (-1, 5)",
                "INSERT INTO BaseOrder VALUES (8, 5, 1.5), (8, 5, 9.0), (8, -1, 3.0), (8, 6, NULL), "
                "(8, 0, 'abc'), (8, 0, 1e39), (NULL, 6, 2.0), (9, 0, 4.25), (8, 6, 7.0)"});
    CLocationTable table(nullptr);
    ASSERT_TRUE(Read(db, table));
    // Location 5 has a NULL name, read as empty, and flags 3. Location 6 has NULL flags, read as
    // 0. The -1 of location 0 shows as 4294967295 because flags are unsigned 32-bit. The property
    // rows for -1, 99 and NULL create no location.
    const std::vector<std::string> expected = {"5||3", "6|" + std::string(10000, '0') + "|0", "0|zero|4294967295"};
    EXPECT_EQ(LocationRows(table), expected);
    // Checks the long name against the database itself, so a cut text can't pass.
    EXPECT_EQ(LocationRows(table)[1],
              One(db, "SELECT LocationId || '|' || Name || '|0' FROM Location WHERE LocationId = 6"));
    // Properties for types 9 and -1 are ignored, as neither is among the types read.
    EXPECT_EQ(TypeRows(table), (std::vector<std::string>{"8|T8|4"}));
    // The reference: per pair the first row with a number in float range.
    EXPECT_EQ(OrderRows(table),
              Rows(db, "SELECT coalesce(b.TypeId, -1), b.LocationId, printf('%g', b.BaseOrder) FROM BaseOrder b "
                       "WHERE b.rowid = (SELECT min(c.rowid) FROM BaseOrder c WHERE c.TypeId IS b.TypeId "
                       "AND c.LocationId = b.LocationId AND c.LocationId >= 0 "
                       "AND typeof(c.BaseOrder) IN ('real', 'integer') AND abs(c.BaseOrder) <= 3.4e38) "
                       "ORDER BY coalesce(b.TypeId, -1), b.LocationId"));
    // The first row of the pair wins over the later 9.0. In all, four pairs remain: -1|6|2 from
    // the NULL type, 8|5|1.5, 8|6|7 and 9|0|4.25.
    EXPECT_EQ(table.BaseOrder(8, 5), 1.5f);
    // The NULL row came first but holds no number, so it doesn't take the place of the later 7.0.
    EXPECT_EQ(table.BaseOrder(8, 6), 7.0f);
    // Neither row counts: 'abc' is no number, and 1e39 lies beyond the largest float of about
    // 3.4e38.
    EXPECT_EQ(table.BaseOrder(8, 0), 0.0f);
    EXPECT_EQ(table.BaseOrder(8, -1), 0.0f);
}

TEST_F(LocationTableTest, AFourColumnPropertyTableLeavesTheFlagsZero) {
    const std::string db = WriteFixture("current");
    Change(db, {"ALTER TABLE LocationProperty DROP COLUMN Remark"});
    // Makes sure the column is really gone; otherwise the zero flags below would prove nothing
    // about a four-column table.
    ASSERT_EQ(One(db, "SELECT count(*) FROM pragma_table_info('LocationProperty')"), "4");
    CLocationTable table(nullptr);
    ASSERT_TRUE(Read(db, table));
    // The locations are still read in full and the read succeeds, though the rows of the property
    // table still exist.
    EXPECT_EQ(LocationRows(table), (std::vector<std::string>{"1|Front|0", "2|Rear|0"}));
}

// "Location" and "LocationProperty" must be there; the other three may be missing.
TEST_F(LocationTableTest, MissingTablesFailOnlyForLocations) {
    // The expected counts show the reading order. Without "LocationProperty" the two locations are
    // already in the table when the read fails, but types and base orders are not reached. Without
    // "Type" the read goes on and still finds the base order.
    struct Case {
        const char* table;
        bool read;
        size_t locations, types, orders;
    } cases[] = {{"Location", false, 0, 0, 0},
                 {"LocationProperty", false, 2, 0, 0},
                 {"Type", true, 2, 0, 1},
                 {"TypeProperty", true, 2, 2, 1},
                 {"BaseOrder", true, 2, 2, 0}};
    for (const Case& c : cases) {
        // Each case writes its own file, because dropping a table spoils the fixture for the next
        // one.
        const std::string db = WriteFixture("current", std::string(c.table) + ".mdb");
        Change(db, {std::string("DROP TABLE [") + c.table + "]"});
        // The recorder collects over all cases, so only growth since this point belongs to the
        // current one.
        const size_t before = m_reports.Reports().size();
        CLocationTable table(nullptr);
        EXPECT_EQ(Read(db, table), c.read) << c.table;
        EXPECT_EQ(table.Locations().Count(), c.locations) << c.table;
        EXPECT_EQ(table.Types().Count(), c.types) << c.table;
        EXPECT_EQ(table.BaseOrders().size(), c.orders) << c.table;
        // A failure prints the database's error; a skipped table prints nothing.
        EXPECT_EQ(m_reports.Reports().size() > before, !c.read) << c.table;
    }
    CLocationTable table(nullptr);
    CVyrDbConnection closed;
    // A connection that was never opened and a null pointer both give false.
    EXPECT_FALSE(table.ReadData(&closed));
    EXPECT_FALSE(table.ReadData(nullptr));
}

// A second read shows only the rows that stand then.
TEST_F(LocationTableTest, ASecondReadShowsOnlyTheNewRows) {
    const std::string db = WriteFixture("current");
    CLocationTable table(nullptr);
    ASSERT_TRUE(Read(db, table));
    // Location 3 gets no property row and so flags 0. The new base order names type 4 although
    // every type is deleted: base orders are kept without a matching type.
    Change(db, {"DELETE FROM Location WHERE LocationId = 1", "INSERT INTO Location VALUES (3, 'Middle')",
                "DELETE FROM BaseOrder", "INSERT INTO BaseOrder VALUES (4, 3, 0.5)", "DELETE FROM Type"});
    ASSERT_TRUE(Read(db, table));
    EXPECT_EQ(LocationRows(table), (std::vector<std::string>{"2|Rear|2", "3|Middle|0"}));
    EXPECT_TRUE(TypeRows(table).empty());
    EXPECT_EQ(OrderRows(table), (std::vector<std::string>{"4|3|0.5"}));
    // The pair of the first read is gone, not merely hidden by the new one.
    EXPECT_EQ(table.BaseOrder(3, 1), 0.0f);
}

// The document's load counts the table: without "LocationProperty" it fails with message 110.
TEST_F(LocationTableTest, TheDocumentsLoadCountsTheTable) {
    const std::string db = WriteFixture("current");
    {
        // The inner block ends this document before the table is dropped, so the second one starts
        // from the changed file alone.
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        EXPECT_EQ(LocationRows(document.LocationTable()), (std::vector<std::string>{"1|Front|1", "2|Rear|2"}));
        EXPECT_EQ(document.LocationTable().BaseOrder(3, 1), 2.5f);
    }
    Change(db, {"DROP TABLE LocationProperty"});
    // Only boxes of the second load are to be counted.
    m_boxes.clear();
    CKestrimDoc document;
    EXPECT_FALSE(document.OnOpenDocument(Wide(db)));
    // ASSERT, because the next line indexes the first box.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(Narrow(m_boxes[0]).find("Reading the database tables failed"), std::string::npos);
}

}  // namespace
