// Threads that work with the database each with settings of their own, accessors made and
// dropped at once (run under ThreadSanitizer).
#include "../HolletTestSupport.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseColumn.h"
#include "production-database/DatabaseReader.h"
#include "production-database/ResultTables.h"

#include <thread>
#include <vector>

using namespace holletest;

namespace {

TEST(HolletThreads, TwoThreadsWithTheirOwnSettings) {
    ScopedSecrets secrets;
    seatest::ReportRecorder reports;
    std::vector<std::unique_ptr<platform::db::testing::TestDatabase>> databases;
    std::vector<std::unique_ptr<CDatabaseConnectionData>> settings;
    for (int t = 0; t < 2; ++t) {
        databases.push_back(std::make_unique<platform::db::testing::TestDatabase>(Backend::Sqlite));
        ASSERT_TRUE(databases.back()->Ready());
        // Without seas: the settings live in memory only.
        settings.push_back(std::make_unique<CDatabaseConnectionData>(nullptr));
        PointAt(*settings.back(), *databases.back());
        CDatabaseAccessor accessor(*settings.back());
        ResultTables::Create(accessor);
    }
    std::vector<long> counts(2, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                CDatabaseAccessor accessor(*settings[t]);
                accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([Name]) VALUES (?)",
                                           {std::wstring(L"type ") + std::to_wstring(i)});
            }
            CDatabaseAccessor accessor(*settings[t]);
            CDatabaseColumnLong count(L"Result");
            CDatabaseReader reader = accessor.GetDatabaseReader(L"SELECT COUNT(*) AS [Result] FROM [TypeId]", {&count});
            counts[t] = count.m_value;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counts, (std::vector<long>{50, 50}));
    EXPECT_EQ(CDatabaseAccessor::RegisteredProxies(), 0u);
}

}  // namespace
