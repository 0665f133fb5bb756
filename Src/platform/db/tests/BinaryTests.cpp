// Bytes through bound parameters and back in parts, byte for byte, checked also with the
// server's own client.
#include "platform/db/Connection.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"

#include <gtest/gtest.h>

using namespace platform::db;
using platform::db::testing::TestDatabase;

namespace {

// Each test runs once per backend, on a fresh database with an empty Blobs table whose binary type
// comes from the dialect.
class BinaryTest : public ::testing::TestWithParam<Backend> {
protected:
    // The fatal assertions matter here: when one fails in SetUp, googletest does not run the test
    // body.
    void SetUp() override {
        ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
        ASSERT_TRUE(m_database.Open(m_connection)) << platform::db::testing::Diagnosis();
        ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [Blobs] ([Id] INTEGER, [Data] " +
                                                  m_connection.Dialect().BinaryType() + L")"))
            << platform::db::testing::Diagnosis();
    }

    // The query with its first column read as bytes.
    bool QueryBytes(Statement& rows, const std::wstring& bracketed, const std::vector<Value>& parameters = {}) {
        std::wstring sql;
        if (!m_connection.Dialect().Translate(bracketed, sql) || !rows.Prepare(m_connection, sql))
            return false;
        // The request has to stand between the two calls: Prepare forgets earlier requests, and
        // Execute already runs the query. That is why the statement is prepared and executed
        // separately.
        rows.ReadAsBytes(0);
        return rows.Execute(parameters);
    }

    // Inserts the row with its bytes bound as binary.
    bool Insert(int64_t id, const Statement::Bytes& bytes) {
        std::wstring sql;
        Statement statement;
        if (!m_connection.Dialect().Translate(L"INSERT INTO [Blobs] ([Id], [Data]) VALUES (?, ?)", sql) ||
            !statement.Prepare(m_connection, sql))
            return false;
        // Parameters count from 0, so 1 is the marker for Data. The empty Value passed to Execute
        // only holds that place, and the id fills place 0.
        statement.BindBytes(1, bytes);
        return statement.Execute({id, Value()});
    }

    // Declared before the connection, so it is destroyed after it: the connection closes before
    // the database is dropped.
    TestDatabase m_database{GetParam()};
    Connection m_connection;
};

// Bytes of every value, zeros included, in an order that no chunk boundary repeats.
Statement::Bytes Pattern(size_t size) {
    Statement::Bytes bytes(size);
    // A xorshift generator needs a state other than zero, as zero would only ever yield zero. The
    // fixed start gives the same bytes on every run, so a failure can be repeated.
    uint32_t state = 2463534242u;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return bytes;
}

TEST_P(BinaryTest, BytesRoundTripWholeAcrossChunkBoundaries) {
    // Empty, a single byte, one below, exactly at and one above the chunk size, and 5 MiB (5242880
    // bytes) for many chunks. The size also serves as the row's id.
    const size_t sizes[] = {
        0, 1, Statement::kBinaryChunk - 1, Statement::kBinaryChunk, Statement::kBinaryChunk + 1, 5u << 20};
    for (size_t size : sizes) {
        const Statement::Bytes bytes = Pattern(size);
        ASSERT_TRUE(Insert(static_cast<int64_t>(size), bytes)) << platform::db::testing::Diagnosis();
        Statement rows;
        ASSERT_TRUE(QueryBytes(rows, L"SELECT [Data] FROM [Blobs] WHERE [Id] = ?", {static_cast<int64_t>(size)}));
        ASSERT_EQ(rows.Fetch(), FetchResult::Row) << size;
        EXPECT_EQ(rows.Columns()[0].kind, ColumnKind::Binary);
        // Holds for size 0 too: an empty value is an empty list of bytes, not a null pointer,
        // which is kept for NULL.
        ASSERT_NE(rows.CellBytes(0), nullptr) << size;
        EXPECT_TRUE(*rows.CellBytes(0) == bytes) << size;
        // A column read as bytes shows null through Cell() even when it holds data, so only
        // CellBytes() can tell a value from NULL.
        EXPECT_TRUE(rows.Cell(0).IsNull());
        // The server holds the bytes themselves.
        const std::wstring id = std::to_wstring(size);
        const std::wstring head = GetParam() == Backend::Sqlite
                                      ? L"SELECT length(\"Data\"), lower(hex(substr(\"Data\", 1, 4))) FROM \"Blobs\" "
                                        L"WHERE \"Id\" = " +
                                            id
                                      : L"SELECT length(\"Data\"), encode(substring(\"Data\" from 1 for 4), 'hex') "
                                        L"FROM \"Blobs\" WHERE \"Id\" = " +
                                            id;
        // The client's row is the length, a bar and up to four bytes as two hex digits each. Size
        // 0 expects 0| and size 1 expects 1| with one pair.
        std::wstring expected = std::to_wstring(size) + L"|";
        for (size_t i = 0; i < std::min<size_t>(4, size); ++i) {
            wchar_t pair[3];
            std::swprintf(pair, 3, L"%02x", bytes[i]);
            expected += pair;
        }
        EXPECT_EQ(platform::db::testing::ClientRows(m_database, head), (std::vector<std::wstring>{expected}));
    }
    // Even the 5 MiB insert must leave only a short log entry, so bound bytes may not be written
    // out in the log.
    for (const std::wstring& sql : m_connection.Log().Entries())
        EXPECT_LT(sql.size(), 200u);
}

TEST_P(BinaryTest, ANullCellStaysNull) {
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [Blobs] ([Id], [Data]) VALUES (1, ?)", {Value()}));
    Statement rows;
    ASSERT_TRUE(QueryBytes(rows, L"SELECT [Data] FROM [Blobs]"));
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    EXPECT_TRUE(rows.Cell(0).IsNull());
    EXPECT_EQ(rows.CellBytes(0), nullptr);
}

TEST_P(BinaryTest, OnlyColumnsAskedForAreReadAsBytes) {
    ASSERT_TRUE(Insert(4, Statement::Bytes{'a', 'b'}));
    Statement rows;
    ASSERT_TRUE(QueryBytes(rows, L"SELECT [Data], [Id], COUNT(*) FROM [Blobs] GROUP BY [Data], [Id]"));
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    ASSERT_NE(rows.CellBytes(0), nullptr);
    EXPECT_TRUE(*rows.CellBytes(0) == (Statement::Bytes{'a', 'b'}));
    EXPECT_EQ(rows.CellBytes(1), nullptr);
    int32_t id = 0, count = 0;
    EXPECT_TRUE(rows.Cell(1).ToInt32(id));
    EXPECT_TRUE(rows.Cell(2).ToInt32(count));
    // One check for both numbers: id 4 and a count of 1 give 4 * 10 + 1 = 41.
    EXPECT_EQ(id * 10 + count, 41);
    EXPECT_NE(rows.Columns()[2].kind, ColumnKind::Binary);
    // A statement prepared anew forgets the columns asked for.
    ASSERT_TRUE(m_connection.QueryBracketed(rows, L"SELECT [Id] FROM [Blobs]"));
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    // Column 0 was read as bytes before, which would make this cell null. An integer here shows
    // that the request is gone.
    EXPECT_TRUE(rows.Cell(0).IsInteger());
}

// The returned name ends the test's full name, so a filter can pick one backend.
INSTANTIATE_TEST_SUITE_P(Backends, BinaryTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
