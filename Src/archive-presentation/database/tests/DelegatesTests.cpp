// The delegates the database page and the customer query hand each other: one and two arguments,
// reducers, clones, and each callable freed exactly once.

#include "legacy/Delegates.h"

#include "production-database/DatabaseConnectionData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records what each delegate passes on, one vector per signature, so a test can check both the
// values and the order of the calls. The delegates are given its address, so it has to outlive
// every call made through them.
struct Client {
    void Int(int value) { ints.push_back(value); }
    void Bool(bool value) { bools.push_back(value); }
    void Pair(std::pair<int, int> cell) { cells.push_back(cell); }
    void Two(int a, int b) { twos.emplace_back(a, b); }
    // Writes through its parameter, so the caller's vector changes only if no copy was made on the
    // way.
    void Ref(std::vector<int>& target) { target.push_back(42); }
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<std::pair<int, int>> cells;
    std::vector<std::pair<int, int>> twos;
};

// A callable that counts how often one is destroyed.
struct Counted : CArgDelegate_Base<int> {
    explicit Counted(int& deaths, int& calls) : m_deaths(deaths), m_calls(calls) {}
    ~Counted() override { ++m_deaths; }
    void operator()(int) const override { ++m_calls; }
    // The copy is a separate object bound to the same two counters, so its calls and its
    // destruction add to the original's totals.
    CArgDelegate_Base<int>* Clone() const override { return new Counted(m_deaths, m_calls); }
    // References to the test's locals: the counters must be declared before, and outlive, every
    // delegate holding a Counted. They also let the const call operator increment a count.
    int& m_deaths;
    int& m_calls;
};

TEST(ArgDelegate, NullDelegatesDoNothing) {
    CArgDelegate<int> none;
    EXPECT_TRUE(none.IsNull());
    none(3);
    EXPECT_TRUE(none.Clone().IsNull());
    CArgArgDelegate<int, int> nothing(nullptr);
    nothing(1, 2);
    // Reducing a null delegate gives a non-null one: the reducer itself exists, and calling it
    // ends in the null delegate, which ignores the 4.
    CVoidDelegate reduced = ArgDelegate::Reduce(none, 4);
    EXPECT_FALSE(reduced.IsNull());
    reduced();
}

TEST(ArgDelegate, CopiesShareOneCallableFreedOnceAtTheLast) {
    int deaths = 0, calls = 0;
    {
        // The delegate takes ownership of the raw pointer, so the test never deletes it.
        CArgDelegate<int> first(new Counted(deaths, calls));
        {
            CArgDelegate<int> second = first;
            CArgDelegate<int> third;
            third = second;
            second(1);
            third(2);
        }
        // The two inner copies are gone, but first still holds the callable.
        EXPECT_EQ(deaths, 0);
        first(3);
        // One call through each of the three delegates, all landing on the same Counted.
        EXPECT_EQ(calls, 3);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(ArgDelegate, MembersAreCalledOnTheClientInOrder) {
    Client client;
    CArgDelegate<int> a = ArgDelegate::MakeClient(&client, &Client::Int);
    CArgDelegate<int> b = a;
    a(1);
    b(2);
    CArgArgDelegate<int, int> two = ArgDelegate::MakeClient(&client, &Client::Two);
    two(7, 9);
    EXPECT_EQ(client.ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(client.twos, (std::vector<std::pair<int, int>>{{7, 9}}));
}

TEST(ArgDelegate, ReducersBindTheirArgument) {
    Client client;
    CVoidDelegate yes = ArgDelegate::Reduce(ArgDelegate::MakeClient(&client, &Client::Bool), true);
    CVoidDelegate no = ArgDelegate::Reduce(ArgDelegate::MakeClient(&client, &Client::Bool), false);
    yes();
    no();
    yes();
    EXPECT_EQ(client.bools, (std::vector<bool>{true, false, true}));
    CVoidDelegate cell =
        ArgDelegate::Reduce(ArgDelegate::MakeClient(&client, &Client::Pair), std::pair<int, int>(3, 5));
    cell();
    ASSERT_EQ(client.cells.size(), 1u);
    EXPECT_EQ(client.cells[0].first, 3);
    EXPECT_EQ(client.cells[0].second, 5);
    // A reference argument stays the caller's object.
    std::vector<int> target;
    // The explicit template argument makes the bound type a reference, so each of the two calls
    // appends a 42 to target itself.
    CVoidDelegate ref = ArgDelegate::Reduce<std::vector<int>&>(ArgDelegate::MakeClient(&client, &Client::Ref), target);
    ref();
    ref();
    EXPECT_EQ(target, (std::vector<int>{42, 42}));
}

TEST(ArgDelegate, AReducerKeepsItsCallableAndItsCloneSharesNothing) {
    int deaths = 0, calls = 0;
    CVoidDelegate reduced;
    {
        CArgDelegate<int> source(new Counted(deaths, calls));
        reduced = ArgDelegate::Reduce(source, 8);
    }
    // source has ended with its block; the reducer's own share keeps the callable alive.
    EXPECT_EQ(deaths, 0);
    reduced();
    EXPECT_EQ(calls, 1);
    CVoidDelegate clone = reduced.Clone();
    // Assigning an empty delegate drops the last hold on the first Counted, taking deaths from 0
    // to 1.
    reduced = CVoidDelegate();
    // The first reducer and its callable are gone; the clone has its own.
    EXPECT_EQ(deaths, 1);
    clone();
    clone();
    // One call through the first reducer plus two through the clone, added up in the shared
    // counter.
    EXPECT_EQ(calls, 3);
    clone = CVoidDelegate();
    EXPECT_EQ(deaths, 2);
}

TEST(ArgDelegate, CloneOfADelegateIsIndependent) {
    int deaths = 0, calls = 0;
    CArgDelegate<int> clone;
    {
        CArgDelegate<int> first(new Counted(deaths, calls));
        clone = first.Clone();
    }
    // Only the original died with first; had clone merely shared it, deaths would still be 0 here.
    EXPECT_EQ(deaths, 1);
    clone(0);
    EXPECT_EQ(calls, 1);
}

}  // namespace
