/*
 * Checks how nested transaction scopes share one database transaction, by counting the BEGIN,
 * COMMIT and ROLLBACK statements in the connection's log and by reading the rows that remain. The
 * fixture opens the connection before each test and clears its log, so the counts start at zero.
 * The depth of nesting is asked by the connection settings, whose version number shows whether a
 * rollback took place. The tests run on SQLite and on PostgreSQL.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/QuintIndexTable.h"
#include "production-database/TransactionScope.h"

#include <algorithm>

using namespace holletest;

namespace {

class TransactionScopes : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        m_held = std::make_unique<Held>(m_settings);
        m_accessor = &m_held->accessor;
        Connection().Log().Clear();
    }
    void TearDown() override { m_held.reset(); }
    platform::db::Connection& Connection() { return m_held->token.Connection(); }
    // How often the adapter logged the statement.
    long Sent(const wchar_t* statement) {
        // Whole texts are compared, so "COMMIT" counts just the entries that are exactly this
        // word.
        const auto& entries = StatementLogOf(*m_accessor).Entries();
        return static_cast<long>(std::count(entries.begin(), entries.end(), std::wstring(statement)));
    }
    void Insert(const wchar_t* name) {
        m_accessor->ExecuteSqlCommand(L"INSERT INTO [BenchId] ([Name]) VALUES (?)", {name});
    }
    std::vector<std::wstring> Benches() { return Rows(L"SELECT \"Name\" FROM \"BenchId\" ORDER BY 1"); }

    // The connection stays open through the test, so that its statement log is one.
    struct Held {
        explicit Held(const CDatabaseConnectionData& settings)
            : accessor(settings), token(accessor.GetOpenConnection()) {}
        // Must stand before the token: members are constructed in the order of declaration, and
        // the token comes from this accessor. They are destroyed in reverse, so the token goes
        // first.
        CDatabaseAccessor accessor;
        COpenConnection token;
    };
    std::unique_ptr<Held> m_held;
    CDatabaseAccessor* m_accessor = nullptr;
};

TEST_P(TransactionScopes, NestedScopesBeginOnceAndCommitOnce) {
    {
        CTransactionScope outer(*m_accessor);
        EXPECT_TRUE(outer.Began());
        Insert(L"A");
        {
            CDatabaseTransaction inner(*m_accessor);
            EXPECT_FALSE(inner.Began());
            EXPECT_EQ(CTransactionScope::Depth(m_settings), 2);
            Insert(L"B");
            inner.Commit();
            // The inner Commit sends nothing; the outermost scope sends the one COMMIT.
            EXPECT_EQ(Sent(L"COMMIT"), 0);
        }
        // The rows are read from outside the open transaction, so A and B don't show until the
        // outer commit.
        EXPECT_TRUE(Benches().empty());
        outer.Commit();
    }
    EXPECT_EQ(Sent(L"BEGIN"), 1);
    EXPECT_EQ(Sent(L"COMMIT"), 1);
    EXPECT_EQ(Sent(L"ROLLBACK"), 0);
    EXPECT_EQ(CTransactionScope::Depth(m_settings), 0);
    EXPECT_EQ(Benches(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(m_reports.Containing(L"BEGIN TRAN").size(), 1u);
    EXPECT_EQ(m_reports.Containing(L"COMMIT TRAN").size(), 1u);
}

TEST_P(TransactionScopes, AnInnerScopeWithoutCommitRollsNothingBack) {
    const int version = m_settings.Version();
    {
        // The outermost scope alone decides: C stays although the inner scope ends without Commit,
        // and the version stays as no rollback was sent.
        CTransactionScope outer(*m_accessor);
        {
            CTransactionScope inner(*m_accessor);
            Insert(L"C");
        }
        outer.Commit();
    }
    EXPECT_EQ(Sent(L"ROLLBACK"), 0);
    EXPECT_EQ(m_settings.Version(), version);
    EXPECT_EQ(Benches(), (std::vector<std::wstring>{L"C"}));
}

TEST_P(TransactionScopes, AnOuterScopeWithoutCommitRollsBackAndCachesStartAgain) {
    CQuintIndexTable quinters(m_settings);
    const CQuinterMFC key(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
    const int version = m_settings.Version();
    try {
        CTransactionScope outer(*m_accessor);
        Insert(L"D");
        long index = 0;
        // With true as last argument an unknown key is entered and gets a number; with false, as
        // below, it is only looked up.
        ASSERT_TRUE(quinters.GetIndex(key, index, true));
        throw CDatabaseAccessorException(L"step failed");
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_EQ(failure.ErrorMessage(), L"step failed");
    }
    EXPECT_EQ(Sent(L"ROLLBACK"), 1);
    EXPECT_EQ(m_reports.Containing(L"ROLLBACK TRAN").size(), 1u);
    // One rollback raises the version by exactly one. The table object outlives the transaction,
    // so it must not go on answering from what it cached inside.
    EXPECT_EQ(m_settings.Version(), version + 1);
    EXPECT_TRUE(Benches().empty());
    // The number given inside the transaction is gone with it, also from the cache.
    long index = -5;
    EXPECT_FALSE(quinters.GetIndex(key, index, false));
    EXPECT_EQ(index, -5);
}

TEST_P(TransactionScopes, AFailingRollbackRaisesNothing) {
    EXPECT_NO_THROW({
        CTransactionScope scope(*m_accessor);
        Insert(L"E");
        // Someone ends the transaction behind the scope's back: its rollback then fails.
        ASSERT_TRUE(Connection().Commit());
    });
    EXPECT_EQ(Sent(L"ROLLBACK"), 0);
    // The failed rollback must leave no error waiting, or a later TakeLastError would report it
    // for some other step.
    EXPECT_FALSE(platform::db::TakeLastError().has_value());
    EXPECT_EQ(CTransactionScope::Depth(m_settings), 0);
}

TEST_P(TransactionScopes, AfterAFailedBeginTheNextScopeBeginsAgain) {
    {
        // An open transaction that no scope knows of makes the scope's own BEGIN fail. It ends
        // with this block, which frees the connection for the scope further down.
        platform::db::Transaction foreign(Connection());
        ASSERT_TRUE(foreign.Started());
        try {
            CTransactionScope scope(*m_accessor);
            ADD_FAILURE() << "no exception";
        } catch (const CDatabaseAccessorException& failure) {
            EXPECT_EQ(failure.ErrorMessage().Find(L"Couldn't execute command:\nBEGIN TRAN"), 0)
                << Narrow(failure.ErrorMessage());
        }
        // A constructor that throws is not followed by its destructor, so the depth must be back
        // at 0 before the exception leaves. Otherwise the next scope would take itself for a
        // nested one and begin nothing.
        EXPECT_EQ(CTransactionScope::Depth(m_settings), 0);
    }
    CTransactionScope scope(*m_accessor);
    EXPECT_TRUE(scope.Began());
    EXPECT_EQ(Sent(L"BEGIN"), 2);
    Insert(L"F");
    scope.Commit();
    EXPECT_EQ(Benches(), (std::vector<std::wstring>{L"F"}));
}

TEST_P(TransactionScopes, ACopyOfTheSettingsHasAConnectionAndATransactionOfItsOwn) {
    const CDatabaseConnectionData other(m_settings);
    ASSERT_EQ(other.UniqueIdentifier(), m_settings.UniqueIdentifier());
    CDatabaseAccessor otherAccessor(other);
    CTransactionScope first(*m_accessor);
    // On a shared connection this scope would be nested in the first, and Began would answer
    // false. Equal identifiers of the settings therefore don't mean a shared transaction.
    CTransactionScope second(otherAccessor);
    EXPECT_TRUE(first.Began());
    EXPECT_TRUE(second.Began());
    second.Commit();
    first.Commit();
}

INSTANTIATE_TEST_SUITE_P(Backends, TransactionScopes, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
