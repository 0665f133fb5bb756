#include "Dunmere/QIdx8Set.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <set>

using namespace dunmeretest;
using Set = std::set<int>;

namespace {

// type, bench, mode, instrument, channel, location, parameter, sensor
const QIdx8 kKey(3, 1, 10, 1001, 2, 5, 4, 0);

QIdx8 With(QIdx8 key, unsigned part, int value) {
    key.part[part] = value;
    return key;
}

}  // namespace

TEST(KeySet, MembershipOfKeys) {
    CQIdx8Set set;
    EXPECT_FALSE(set.valid());
    set += kKey;
    EXPECT_TRUE(set.valid());
    struct Case {
        QIdx8 key;
        bool contained;
    } const cases[] = {
        {kKey, true},
        {With(kKey, 1, 2), false},   // other bench
        {With(kKey, 0, 4), false},   // other type
        {With(kKey, 5, 6), false},   // other location
        {With(kKey, 7, -1), false},  // unset part in the key, no wildcard in the set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.contains(c.key), c.contained);
        EXPECT_EQ(set && c.key, c.contained);
    }
    EXPECT_TRUE(set.containsLocaChan(5, 2));
    EXPECT_FALSE(set.containsLocaChan(5, 3));
    EXPECT_TRUE(set.containsInstrPar(1001, 4));
    EXPECT_TRUE(set.contains(CClavis(10, 1001, 2, 5, 4, 0)));
}

TEST(KeySet, WildcardInsertion) {
    const QIdx8 anyType = With(kKey, 0, -1);
    CQIdx8Set plain;
    plain.insert(anyType, false);
    EXPECT_TRUE(plain.TypeSet().empty());
    EXPECT_FALSE(plain.contains(With(kKey, 0, 77)));

    CQIdx8Set wild;
    wild.insertTypeBench(5, -1, false);
    wild.insert(anyType, true);
    EXPECT_EQ(wild.TypeSet(), Set({-1}));
    EXPECT_EQ(wild.BenchSet(), Set({1}));
    EXPECT_TRUE(wild.contains(With(kKey, 0, 77)));
    EXPECT_TRUE(wild.contains(6, 12345));
    EXPECT_FALSE(wild.contains(7, 2));

    wild.insertTypeBench(8, -1, true);  // a set holding -1 stays as it is
    EXPECT_EQ(wild.TypeSet(), Set({-1, 8}));
    EXPECT_EQ(wild.BenchSet(), Set({-1}));
    wild.insertLocaChan(-1, 9, true);
    EXPECT_EQ(wild.ElementSet(3), Set({-1}));
    EXPECT_EQ(wild.ElementSet(2), Set({2, 9}));
    EXPECT_TRUE(wild.containsLocaChan(77, 9));  // any location with a listed channel
    EXPECT_FALSE(wild.containsLocaChan(77, 8));
}

TEST(KeySet, IntersectionOfTypeSets) {
    struct Case {
        Set mine, theirs, result;
    } const cases[] = {
        {{1, 2, 3}, {-1}, {1, 2, 3}}, {{-1}, {2, 5}, {2, 5}}, {{1, 2, 3}, {2, 5}, {2}}, {{1}, {}, {}},
        {{-1}, {-1}, {-1}},
    };
    for (const Case& c : cases) {
        CQIdx8Set a;
        CQIdx8Set b;
        a.TypeSet() = c.mine;
        b.TypeSet() = c.theirs;
        a.BenchSet() = c.mine;
        b.BenchSet() = c.theirs;
        a &= b;
        EXPECT_EQ(a.TypeSet(), c.result);
        EXPECT_EQ(a.BenchSet(), c.result);
    }
}

TEST(KeySet, IntersectionOfClavisPartsAndPairs) {
    CQIdx8Set a;
    a += kKey;
    a += QIdx8(3, 1, 11, 1002, 3, 6, 5, 0);
    CQIdx8Set b;
    b += QIdx8(3, 1, 11, 1002, 3, 6, 5, 0);
    b.ElementSet(0) = {-1};
    a &= b;
    EXPECT_EQ(a.ElementSet(0), Set({10, 11}));
    EXPECT_EQ(a.ElementSet(1), Set({1002}));
    EXPECT_EQ(a.LocaChanSet(), (std::set<CClavisSet::Pair>{{6, 3}}));
    EXPECT_EQ(a.InstrParamSet(), (std::set<CClavisSet::Pair>{{1002, 5}}));
}

TEST(KeySet, UnionRemovalAndCompleteness) {
    CQIdx8Set a;
    a += kKey;
    CQIdx8Set b;
    b += With(kKey, 0, 4);
    a |= b;
    EXPECT_EQ(a.TypeSet(), Set({3, 4}));

    CQIdx8Set reference;
    reference.TypeSet() = {3, 4};
    reference.BenchSet() = {1, 2};
    reference.ElementSet(2) = {2};
    CQIdx8Set copy = a;
    copy.completeness_check(reference);
    EXPECT_EQ(copy.TypeSet(), Set({-1}));
    EXPECT_EQ(copy.BenchSet(), Set({1}));
    EXPECT_EQ(copy.ElementSet(2), Set({-1}));
    EXPECT_EQ(copy.ElementSet(3), Set({5}));
    EXPECT_EQ(copy.LocaChanSet(), a.LocaChanSet());

    copy -= With(kKey, 0, -1);
    EXPECT_TRUE(copy.TypeSet().empty());  // -1 erases the wildcard
    EXPECT_TRUE(copy.BenchSet().empty());
    EXPECT_FALSE(copy.valid());

    CQIdx8Set clavisOnly;
    clavisOnly += CClavis(10, 1001, 2, 5, 4, 0);
    EXPECT_TRUE(clavisOnly.TypeSet().empty());
    EXPECT_FALSE(clavisOnly.valid());
    clavisOnly.clear();
    EXPECT_TRUE(clavisOnly.ElementSet(0).empty());
}

TEST_F(DerivedLakeTest, LimitKeysShrinkToWildcardsAgainstTheDatabase) {
    // The keys of the single-value limits, for type 1 on bench 1, against all known ids.
    CQIdx8Set limits;
    for (const auto& row : m_instance.LimSValue())
        limits += QIdx8(1, 1, row.first.part[0], row.first.part[1], row.first.part[2], row.first.part[3],
                        row.first.part[4], row.first.part[5]);
    CQIdx8Set known;
    for (const auto& row : m_instance.TypeNames())
        known.TypeSet().insert(row.first.part[0]);
    for (const auto& row : m_instance.BenchNames())
        known.BenchSet().insert(row.first.part[0]);
    for (const auto& row : m_instance.Location())
        known.ElementSet(3).insert(row.first.part[0]);
    known.ElementSet(2) = {1};
    limits.completeness_check(known);
    EXPECT_EQ(limits.TypeSet(), Set({1}));    // types 1 and 2 known
    EXPECT_EQ(limits.BenchSet(), Set({-1}));  // the only bench
    EXPECT_EQ(limits.ElementSet(2), Set({-1}));
    EXPECT_EQ(limits.ElementSet(3), Set({5}));
    EXPECT_EQ(limits.ElementSet(0), Set({1, 3}));
    // The limits hold no sensor and the reference knows none: equal sets, so "all".
    EXPECT_EQ(limits.ElementSet(5), Set({-1}));
    EXPECT_EQ(limits.ElementSet(4), Set({40, 41, 150}));
    EXPECT_TRUE(limits.valid());
    EXPECT_TRUE(limits.contains(QIdx8(1, 7, 3, 2, 1, 5, 41, 7)));
    EXPECT_FALSE(limits.contains(QIdx8(2, 1, 3, 2, 1, 5, 41, 7)));
    EXPECT_FALSE(limits.contains(QIdx8(1, 1, 3, 2, 1, 2, 41, 7)));
}
