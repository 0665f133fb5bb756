// Threads that work with the database each with settings of their own, accessors made and
// dropped at once (run under ThreadSanitizer).
#include "../HolletTestSupport.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseColumn.h"
#include "production-database/DatabaseReader.h"
#include "production-database/IdStringTable.h"
#include "production-database/QuintIndexTable.h"
#include "production-database/ResultTables.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include <thread>
#include <vector>

using namespace holletest;

namespace {

// A SQLite database with the result tables for each of two threads, and settings of its own
// without seas (they live in memory only).
struct TwoDatabases {
    TwoDatabases() {
        for (int t = 0; t < 2; ++t) {
            databases.push_back(std::make_unique<platform::db::testing::TestDatabase>(Backend::Sqlite));
            if (!databases.back()->Ready())
                return;
            settings.push_back(std::make_unique<CDatabaseConnectionData>(nullptr));
            PointAt(*settings.back(), *databases.back());
            CDatabaseAccessor accessor(*settings.back());
            ResultTables::Create(accessor);
        }
    }
    bool Ready() const { return settings.size() == 2; }

    ScopedSecrets secrets;
    seatest::ReportRecorder reports;
    std::vector<std::unique_ptr<platform::db::testing::TestDatabase>> databases;
    std::vector<std::unique_ptr<CDatabaseConnectionData>> settings;
};

TEST(HolletThreads, TwoThreadsWithTheirOwnSettings) {
    TwoDatabases both;
    ASSERT_TRUE(both.Ready());
    auto& settings = both.settings;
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

// Scopes, quinter caches and sets of two threads at once: the nesting counts, the caches and
// the owner locks are tables of the process.
TEST(HolletThreads, ScopesQuinterCachesAndSetsOfTwoThreads) {
    TwoDatabases both;
    ASSERT_TRUE(both.Ready());
    auto& settings = both.settings;
    std::vector<std::string> failures(2);
    std::vector<long> kept(2, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            try {
                CQuintIndexTable quinters(*settings[t]);
                CTemporaryTable all(*settings[t], L"All");
                CTemporaryTable even(*settings[t], L"Even");
                for (int i = 0; i < 20; ++i) {
                    CTransactionScope scope(quinters);
                    long index = 0;
                    const CString channel = std::to_wstring(i % 5).c_str();
                    if (!quinters.GetIndex(CQuinterMFC(L"Run", channel, L"Loc", L"Spectrum", L"Max", L""), index, true))
                        throw CDatabaseAccessorException(L"no index");
                    all.AddNewRow(index * 100 + i);
                    if (i % 2 == 0)
                        even.AddNewRow(index * 100 + i);
                    if (i % 4 == 3)
                        settings[t]->Touch();
                    scope.Commit();
                }
                all &= even;
                kept[t] = all.Rows();
            } catch (const CDatabaseAccessorException& failure) {
                failures[t] = Narrow(failure.ErrorMessage());
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(kept, (std::vector<long>{10, 10}));
    EXPECT_EQ(CTransactionScope::Depth(*settings[0]), 0);
    EXPECT_EQ(CDatabaseAccessor::RegisteredProxies(), 0u);
}

// Two threads with copies of one settings object share the id caches of its connection and the
// flag of new ids, each with a connection of its own.
TEST(HolletThreads, IdCachesAndTheNewIdFlagOfTwoThreads) {
    TwoDatabases both;
    ASSERT_TRUE(both.Ready());
    const CDatabaseConnectionData& shared = *both.settings[0];
    std::vector<std::string> failures(2);
    std::vector<std::vector<long>> ids(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            try {
                CDatabaseConnectionData settings(shared);
                CIdTextTable modes(settings, L"ModeId", true);
                for (int round = 0; round < 3; ++round)
                    for (int i = 0; i < 20; ++i) {
                        long id = 0;
                        if (!modes.GetID((L"mode " + std::to_wstring(i)).c_str(), id, true))
                            throw CDatabaseAccessorException(L"no id");
                        CString name;
                        if (!modes.GetName(id, name) || name != (L"mode " + std::to_wstring(i)).c_str())
                            throw CDatabaseAccessorException(L"wrong name");
                        if (round == 2)
                            ids[t].push_back(id);
                        if (CIdStringTable::g_newIdCreated.exchange(false) && i % 7 == 0)
                            settings.Touch();
                    }
            } catch (const CDatabaseAccessorException& failure) {
                failures[t] = Narrow(failure.ErrorMessage());
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[0].size(), 20u);
    EXPECT_EQ(CDatabaseAccessor::RegisteredProxies(), 0u);
}

}  // namespace
