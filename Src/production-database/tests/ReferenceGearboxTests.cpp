/*
 * Checks the lookup of a test kind by type against SQLite and PostgreSQL: the answers and, in two
 * of the tests, how many reads of the table they cost. Rows come in through the table object
 * itself or, to get past its cache, through plain SQL of the fixture. The statement log of the
 * table's connection then shows whether an answer came from the cache.
 */
#include "HolletTestSupport.h"

#include "production-database/ReferenzGetriebeTabelle.h"

#include <algorithm>

using namespace holletest;

namespace {

class ReferenceGearboxes : public HolletTest {
protected:
    // Reads of the table sent on the table's connection so far.
    long Reads(CReferenzGetriebeTabelle& table) {
        const auto& entries = StatementLogOf(table).Entries();
        // Only texts that begin with SELECT and name the table count, so the inserts made by Add
        // stay out of the number.
        return static_cast<long>(std::count_if(entries.begin(), entries.end(), [](const std::wstring& sql) {
            return sql.starts_with(L"SELECT") && sql.find(L"Referenzgetriebe") != std::wstring::npos;
        }));
    }
    void Add(CReferenzGetriebeTabelle& table, long type, long kind) {
        table.m_type = type;
        table.m_testKind = kind;
        table.AddNewRow();
    }
};

TEST_P(ReferenceGearboxes, AnEmptyTableGivesMinusOneAndIsReadEachTime) {
    CReferenzGetriebeTabelle table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    EXPECT_EQ(table.GetTestKind(3), -1);
    // An empty result is not remembered, so the second miss costs a second read.
    EXPECT_EQ(table.GetTestKind(3), -1);
    EXPECT_EQ(Reads(table), 2);
}

TEST_P(ReferenceGearboxes, KindsComeFromTheCacheAndTheLaterRowOfATypeWins) {
    CReferenzGetriebeTabelle table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    Add(table, 5, 2);
    Add(table, 6, 0);
    Add(table, 5, 7);
    EXPECT_EQ(Rows(L"SELECT count(*) FROM \"Referenzgetriebe\""), (std::vector<std::wstring>{L"3"}));
    EXPECT_EQ(table.GetTestKind(5), 7);
    EXPECT_EQ(table.GetTestKind(6), 0);
    EXPECT_EQ(table.GetTestKind(5), 7);
    // The first lookup loads both types at once; the two after it send nothing.
    EXPECT_EQ(Reads(table), 1);
}

TEST_P(ReferenceGearboxes, ARowAddedOutsideIsFoundAtTheNextMiss) {
    CReferenzGetriebeTabelle table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    Add(table, 1, 4);
    EXPECT_EQ(table.GetTestKind(1), 4);
    EXPECT_EQ(table.GetTestKind(9), -1);
    Rows(L"INSERT INTO \"Referenzgetriebe\" (\"Type\", \"TestKind\") VALUES (9, 3)");
    Rows(L"UPDATE \"Referenzgetriebe\" SET \"TestKind\" = 8 WHERE \"Type\" = 1");
    // A cached type keeps its kind until a miss reads the table again.
    EXPECT_EQ(table.GetTestKind(1), 4);
    // The miss on 9 reloads the whole table, which is why type 1 then turns from 4 to 8.
    EXPECT_EQ(table.GetTestKind(9), 3);
    EXPECT_EQ(table.GetTestKind(1), 8);
}

TEST_P(ReferenceGearboxes, AFailedReadLeavesTheCacheEmpty) {
    CReferenzGetriebeTabelle table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    Add(table, 2, 5);
    EXPECT_EQ(table.GetTestKind(2), 5);
    Rows(L"ALTER TABLE \"Referenzgetriebe\" RENAME TO \"Elsewhere\"");
    EXPECT_THROW(table.GetTestKind(4), CDatabaseAccessorException);
    // Type 2 was cached before, so this throw shows that the failed read dropped the old entries
    // too.
    EXPECT_THROW(table.GetTestKind(2), CDatabaseAccessorException);
    Rows(L"ALTER TABLE \"Elsewhere\" RENAME TO \"Referenzgetriebe\"");
    EXPECT_EQ(table.GetTestKind(2), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReferenceGearboxes, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
