// A statement stopped from another thread while it runs, on both servers; the connection goes on.
#include "platform/db/Connection.h"
#include "platform/db/testing/PostgresCluster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform::db;
using platform::db::testing::TestDatabase;

namespace {

class CancelTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
        ASSERT_TRUE(m_database.Open(m_connection)) << platform::db::testing::Diagnosis();
    }

    TestDatabase m_database{GetParam()};
    Connection m_connection;
};

}  // namespace

TEST_P(CancelTest, ARunningQueryStopsWhenCancelledAndTheConnectionGoesOn) {
    // Many seconds of work on either server.
    const std::wstring slow =
        GetParam() == Backend::Sqlite
            ? L"SELECT x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
              L"x < 300000000) SELECT x FROM c) WHERE x % 100000000 = 0"
            : L"SELECT pg_sleep(30)";
    // The filter lets SQLite return three rows at most, 100000000, 200000000 and 300000000, so
    // nearly all the time goes into work between rows.
    Statement rows;
    ASSERT_TRUE(rows.Prepare(m_connection, slow));
    const auto start = std::chrono::steady_clock::now();
    bool cancelled = false;
    // The thread writes `cancelled` through a reference, so the flag may be read only after the
    // join.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cancelled = rows.Cancel();
    });
    bool ran = rows.Execute();
    // The cancel can land inside Execute, which then returns false, or between rows, where Fetch
    // stops returning Row. The loop covers both.
    while (ran && rows.Fetch() == FetchResult::Row) {
    }
    stopper.join();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(ran && rows.Fetch() == FetchResult::End);
    // Ten seconds is well under the thirty that the sleep would take on PostgreSQL, so a cancel
    // that merely waits for the query to end fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(TakeLastError().has_value());
    rows.Close();
    Statement next;
    // The same connection has to run a new statement and return its row after the cancelled one.
    ASSERT_TRUE(m_connection.Query(next, L"SELECT 7"));
    ASSERT_EQ(next.Fetch(), FetchResult::Row);
    EXPECT_EQ(next.Cell(0).ToText(), L"7");
    // Without a prepared statement there is nothing to cancel.
    Statement none;
    EXPECT_FALSE(none.Cancel());
}

INSTANTIATE_TEST_SUITE_P(Backends, CancelTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);
