/*
 * Exercises a table that maps a key of several texts to the number of its row in "Quinters" and
 * back: GetIndex goes from key to number and can insert on request, GetQuint goes from number to
 * key. Results are cached per settings object, so a test that wants to see what the database
 * really holds calls Touch on the settings first, and compares statement counts to tell a cached
 * answer from a queried one. The fixtures take the backend as test parameter; the race test at the
 * end runs on PostgreSQL alone.
 */
#include "HolletTestSupport.h"

#include "production-database/QuintIndexTable.h"
#include "production-database/TransactionScope.h"

#include <chrono>
#include <thread>

using namespace holletest;

namespace {

class QuinterIndex : public HolletTest {
protected:
    uint64_t Sent(CQuintIndexTable& table) { return StatementLogOf(table).Count(); }
    // Rows come back with their columns joined by '|', an empty text leaving nothing between two
    // bars. ORDER BY 1 sorts by "Id", so expected lists must name the earlier insert first.
    std::vector<std::wstring> Stored() {
        return Rows(
            L"SELECT \"Id\", \"Mode\", \"Channel\", \"Location\", \"Instrument\", \"Parameter\" FROM \"Quinters\" "
            L"ORDER BY 1");
    }
};

TEST_P(QuinterIndex, ANewKeyGetsTheDatabasesIdAndThenComesFromTheCache) {
    CQuintIndexTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    const CQuinterMFC first(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
    const CQuinterMFC second(L"Run", L"Ch2", L"", L"Spectrum", L"Max", L"");
    long a = 0, b = 0;
    ASSERT_TRUE(table.GetIndex(first, a, true));
    ASSERT_TRUE(table.GetIndex(second, b, true));
    EXPECT_EQ(Stored(), (std::vector<std::wstring>{std::to_wstring(a) + L"|Run|Ch1|Loc|Spectrum|Max",
                                                   std::to_wstring(b) + L"|Run|Ch2||Spectrum|Max"}));
    // Taken after both inserts, so an unchanged count further down means the repeated lookups sent
    // nothing through this table.
    const uint64_t before = Sent(table);
    long again = 0;
    EXPECT_TRUE(table.GetIndex(second, again, true));
    EXPECT_EQ(again, b);
    // Another object on the same settings shares the cache.
    CQuintIndexTable other(m_settings);
    EXPECT_TRUE(other.GetIndex(first, again, false));
    EXPECT_EQ(again, a);
    EXPECT_EQ(Sent(table), before);
    // The texts travel as values.
    for (const std::wstring& sql : StatementLogOf(table).Entries())
        EXPECT_EQ(sql.find(L"Spectrum"), std::wstring::npos) << Narrow(sql.c_str());
    for (const std::wstring& text : Logged())
        EXPECT_EQ(text.find(L"Spectrum"), std::wstring::npos) << Narrow(text.c_str());
}

TEST_P(QuinterIndex, WithoutInsertAMissingKeyIsFalseAndNothingIsEntered) {
    CQuintIndexTable table(m_settings);
    // A value no lookup would set here: a failed GetIndex must leave the caller's variable as it
    // was. The filled key below checks the same for GetQuint.
    long index = 42;
    EXPECT_FALSE(table.GetIndex(CQuinterMFC(L"Run", L"Ch1", L"Loc", L"Order", L"Rms", L""), index, false));
    EXPECT_EQ(index, 42);
    EXPECT_TRUE(Stored().empty());
    CQuinterMFC key(L"a", L"b", L"c", L"d", L"e", L"f");
    EXPECT_FALSE(table.GetQuint(77, key));
    EXPECT_EQ(key, CQuinterMFC(L"a", L"b", L"c", L"d", L"e", L"f"));
}

TEST_P(QuinterIndex, AKeyWithASensorComesBackEqualAndTheSensorTellsKeysApart) {
    CQuintIndexTable table(m_settings);
    const CQuinterMFC withSensor(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"Acc 3");
    const CQuinterMFC withoutSensor(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
    long a = 0, b = 0;
    ASSERT_TRUE(table.GetIndex(withSensor, a, true));
    ASSERT_TRUE(table.GetIndex(withoutSensor, b, true));
    EXPECT_NE(a, b);
    // The sensor has no column of its own: it is stored behind the channel after a comma, so "Ch1"
    // with "Acc 3" becomes "Ch1,Acc 3".
    EXPECT_EQ(Rows(L"SELECT \"Channel\" FROM \"Quinters\" WHERE \"Id\" = " + std::to_wstring(a)),
              (std::vector<std::wstring>{L"Ch1,Acc 3"}));
    // Without this, GetQuint could answer from the cache filled by the inserts and the splitting
    // of the stored channel text would go untested.
    m_settings.Touch();
    CQuinterMFC key;
    ASSERT_TRUE(table.GetQuint(a, key));
    EXPECT_EQ(key, withSensor);
    EXPECT_EQ(key.Sensor(), L"Acc 3");
    ASSERT_TRUE(table.GetQuint(b, key));
    EXPECT_EQ(key, withoutSensor);
    // The current quinter is the one the last successful GetQuint delivered, here that of b.
    EXPECT_EQ(table.GetCurrentQuinter(), withoutSensor);
}

TEST_P(QuinterIndex, TouchMakesBothDirectionsQueryAgain) {
    CQuintIndexTable table(m_settings);
    COpenConnection token = table.GetOpenConnection();
    const CQuinterMFC key(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
    long index = 0;
    ASSERT_TRUE(table.GetIndex(key, index, true));
    CQuinterMFC back;
    ASSERT_TRUE(table.GetQuint(index, back));
    uint64_t before = Sent(table);
    ASSERT_TRUE(table.GetIndex(key, index, false));
    ASSERT_TRUE(table.GetQuint(index, back));
    EXPECT_EQ(Sent(table), before);
    // Rows changed by another program are seen after the version rose.
    Rows(L"UPDATE \"Quinters\" SET \"Parameter\" = 'Min' WHERE \"Id\" = " + std::to_wstring(index));
    // The cache still holds the old text, as the UPDATE went past the table and did not raise the
    // version.
    ASSERT_TRUE(table.GetQuint(index, back));
    EXPECT_EQ(back.Parameter(), L"Max");
    m_settings.Touch();
    before = Sent(table);
    ASSERT_TRUE(table.GetQuint(index, back));
    EXPECT_EQ(back.Parameter(), L"Min");
    long found = 0;
    // The row now says Min, so the key with Max matches nothing any more.
    EXPECT_FALSE(table.GetIndex(key, found, false));
    // One statement for each direction: GetQuint and GetIndex both had to ask again.
    EXPECT_EQ(Sent(table), before + 2);
}

TEST_P(QuinterIndex, AKeyLongerThanTheColumnsIsRefusedWithOneMessage) {
    CQuintIndexTable table(m_settings);
    const CString longName(std::wstring(256, L'x').c_str());
    const CQuinterMFC key(L"Run", L"Ch1", L"Loc", longName, L"Max", L"");
    long index = 3;
    // Merely looking for a key that is too long is an ordinary miss; only the attempt to insert it
    // throws.
    EXPECT_FALSE(table.GetIndex(key, index, false));
    try {
        table.GetIndex(key, index, true);
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        // Find gives -1 when the text is absent, so 0 or more means the message contains it.
        EXPECT_GE(failure.ErrorMessage().Find(L"a name is longer than 255 characters"), 0)
            << Narrow(failure.ErrorMessage());
    }
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(Stored().empty());
    // 255 characters are kept whole (the sensor counts with the channel).
    const CQuinterMFC longest(L"Run", L"Ch1", L"Loc", CString(std::wstring(255, L'y').c_str()), L"Max", L"");
    ASSERT_TRUE(table.GetIndex(longest, index, true));
    m_settings.Touch();
    CQuinterMFC back;
    ASSERT_TRUE(table.GetQuint(index, back));
    EXPECT_EQ(back, longest);
    // Each text fits by itself, but channel and sensor share a column: 250 + 1 for the comma + 6 =
    // 257 characters, over the limit of 255.
    const CQuinterMFC sensorTooLong(L"Run", CString(std::wstring(250, L'c').c_str()), L"Loc", L"I", L"P", L"sensor");
    EXPECT_THROW(table.GetIndex(sensorTooLong, index, true), CDatabaseAccessorException);
}

TEST_P(QuinterIndex, TheTableRefusesASecondRowOfOneKey) {
    CQuintIndexTable table(m_settings);
    const CQuinterMFC key(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
    // AddNewRow is called directly because GetIndex would find the existing row and return its
    // number instead of trying a second insert.
    table.AddNewRow(key);
    EXPECT_THROW(table.AddNewRow(key), CDatabaseAccessorException);
    EXPECT_EQ(Rows(L"SELECT count(*) FROM \"Quinters\""), (std::vector<std::wstring>{L"1"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, QuinterIndex, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// Two writers at once: the second's query finds nothing while the first has not committed, and
// its insert waits for the first. On PostgreSQL, where a writer waits for another's row.
class QuinterIndexRace : public QuinterIndex {};

TEST_P(QuinterIndexRace, TheLaterOfTwoWritersOfOneNewKeyTakesTheEarliersNumber) {
    // The first writer needs settings of its own: tables on the same settings share a cache, which
    // could hand the second writer the number without a query.
    CDatabaseConnectionData firstSettings(nullptr);
    PointAt(firstSettings, m_database);
    CQuintIndexTable first(firstSettings);
    const CQuinterMFC key(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
    // Keeps the first insert uncommitted until the scope is committed below.
    auto scope = std::make_unique<CTransactionScope>(first);
    long firstIndex = 0;
    ASSERT_TRUE(first.GetIndex(key, firstIndex, true));
    long secondIndex = 0;
    bool found = false;
    // An exception leaving a thread's function ends the whole process, so the failure is carried
    // out as text and checked after the join.
    std::string failure;
    std::thread second([&] {
        try {
            CQuintIndexTable table(m_settings);
            found = table.GetIndex(key, secondIndex, true);
        } catch (const CDatabaseAccessorException& error) {
            failure = Narrow(error.ErrorMessage());
        }
    });
    // Until the second writer waits for the first's row.
    for (int i = 0; i < 600; ++i) {
        const auto waiting = Rows(L"SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                                  L"datname = current_database()");
        if (waiting == std::vector<std::wstring>{L"1"})
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The commit has to come before the join, since the second writer's insert waits for this
    // transaction and joining first would block forever.
    scope->Commit();
    scope.reset();
    // The results written by the thread may be read only after this.
    second.join();
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(found);
    EXPECT_EQ(secondIndex, firstIndex);
    EXPECT_EQ(Rows(L"SELECT count(*) FROM \"Quinters\""), (std::vector<std::wstring>{L"1"}));
}

// Separate from the other suite because the wait is observed through pg_stat_activity, which
// SQLite does not have.
INSTANTIATE_TEST_SUITE_P(Backends, QuinterIndexRace, ::testing::Values(Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
