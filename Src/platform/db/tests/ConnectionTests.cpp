#include "platform/db/Connection.h"
#include "platform/db/testing/PostgresCluster.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

using namespace platform::db;
using platform::db::testing::TestDatabase;

namespace {

class ConnectionTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
        ASSERT_TRUE(m_database.Open(m_connection)) << Reason();
    }
    static std::string Reason() { return platform::db::testing::Diagnosis(); }

    TestDatabase m_database{GetParam()};
    Connection m_connection;
};

}  // namespace

TEST_P(ConnectionTest, TextsRoundTripThroughBoundParameters) {
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [Mixed] ([Id] INTEGER, [Name] " +
                                              m_connection.Dialect().TextType(40) + L", [X] REAL)"))
        << Reason();
    const std::wstring text = L"O'Brien \"quoted\" Äöü €";
    ASSERT_TRUE(
        m_connection.ExecuteBracketed(L"INSERT INTO [Mixed] ([Id], [Name], [X]) VALUES (?, ?, ?)", {7, text, 2.5}))
        << Reason();
    Statement rows;
    ASSERT_TRUE(m_connection.QueryBracketed(rows, L"SELECT [Id], [Name], [X] FROM [Mixed] WHERE [Name] = ?", {text}))
        << Reason();
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    int32_t id = 0;
    EXPECT_TRUE(rows.Cell(0).ToInt32(id));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(rows.Cell(1).ToText(), text);
    double x = 0;
    EXPECT_TRUE(rows.Cell(2).ToDouble(x));
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(rows.Columns()[0].kind, ColumnKind::Integer32);
    EXPECT_EQ(rows.Columns()[1].kind, ColumnKind::Text);
    EXPECT_EQ(rows.Fetch(), FetchResult::End);
    for (const std::wstring& sql : m_connection.Log().Entries())
        EXPECT_EQ(sql.find(L"Brien"), std::wstring::npos) << platform::WideToUtf8(sql);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);
