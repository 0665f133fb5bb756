#include "Sibrant/ClavisSet.h"

#include <gtest/gtest.h>

#include <set>

using Set = std::set<int>;

TEST(ClavisSet, PairsAnswerWithWildcardsOfTheirParts)
{
    CClavisSet set;
    set += CClavis(3, 1001, 2, 5, 150, 20);
    struct Case
    {
        Set locations, channels;
        int location, channel;
        bool contained;
    } const cases[] = {
        {{5}, {2}, 5, 2, true},     // the pair itself
        {{5}, {2}, 5, 7, false},
        {{-1}, {2}, 9, 2, true},    // any location with a listed channel
        {{-1}, {2}, 9, 7, false},
        {{-1}, {-1}, 9, 7, true},
        {{5}, {-1}, 5, 7, true},    // any channel at a listed location
        {{5}, {-1}, 6, 7, false},
    };
    for (const Case& c : cases)
    {
        set.ElementSet(3) = c.locations;
        set.ElementSet(2) = c.channels;
        EXPECT_EQ(set.containsLocaChan(c.location, c.channel), c.contained) << c.location << " " << c.channel;
    }
    EXPECT_TRUE(set.containsInstrPar(1001, 150));
    EXPECT_FALSE(set.containsInstrPar(1001, 151));
}

TEST(ClavisSet, AddRemoveAndMatch)
{
    const int key[6] = {3, 1001, 2, 5, 150, -1};
    CClavisSet set;
    set += key;
    EXPECT_FALSE(set.valid()); // no sensor
    EXPECT_FALSE(set && CClavis(3, 1001, 2, 5, 150, 20));
    set.insert(key, true);
    EXPECT_TRUE(set.valid());
    EXPECT_TRUE(set && CClavis(3, 1001, 2, 5, 150, 20));
    EXPECT_FALSE(set && CClavis(4, 1001, 2, 5, 150, 20));
    EXPECT_TRUE(set.contains(5, 12345));
    EXPECT_FALSE(set.contains(6, 1));

    set -= key;
    EXPECT_TRUE(set.ElementSet(0).empty());
    EXPECT_TRUE(set.LocaChanSet().empty());
    EXPECT_TRUE(set.InstrParamSet().empty());
    EXPECT_TRUE(set.ElementSet(5).empty()); // the unset sensor erased the wildcard
}

TEST(ClavisSet, CompletenessAgainstAReference)
{
    Set values = {1, 2};
    EXPECT_TRUE(CClavisSet::CheckForCompleteness(values, {1, 2}));
    EXPECT_EQ(values, Set({-1}));
    values = {1};
    EXPECT_FALSE(CClavisSet::CheckForCompleteness(values, {1, 2}));
    EXPECT_EQ(values, Set({1}));

    CClavisSet set;
    set += CClavis(3, 1001, 2, 5, 150, 20);
    CClavisSet reference = set;
    reference.ElementSet(0) = {3, 4};
    set.completeness_check(reference);
    EXPECT_EQ(set.ElementSet(0), Set({3}));
    EXPECT_EQ(set.ElementSet(1), Set({-1}));
    EXPECT_EQ(set.LocaChanSet().size(), 1u);
}
