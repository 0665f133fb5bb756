#include "Sibrant/ClavisSet.h"

#include "SibrantTestSupport.h"

#include "Bellcove/ResValueReservoir.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Set = std::set<int>;

struct ExposedClavisSet : CClavisSet {
    using CClavisSet::CheckForCompleteness;
};

}  // namespace

TEST(ClavisSet, InsertAndContains) {
    CClavisSet set;
    EXPECT_FALSE(set.valid());
    set.insert(CClavis(1, 5, 2, 7, 3, 0), false);
    EXPECT_TRUE(set.valid());
    EXPECT_TRUE(set.contains(CClavis(1, 5, 2, 7, 3, 0)));
    EXPECT_TRUE(set && CClavis(1, 5, 2, 7, 3, 0));
    EXPECT_FALSE(set.contains(CClavis(2, 5, 2, 7, 3, 0)));
    EXPECT_TRUE(set.LocaChanSet().count({7, 2}));
    EXPECT_TRUE(set.InstrParamSet().count({5, 3}));

    set.insert(CClavis(1, -1, -1, -1, -1, -1), true);
    EXPECT_EQ(set[1], std::set<int>{-1});
    EXPECT_TRUE(set.contains(CClavis(1, 999, 2, 7, 3, 0)));
    EXPECT_TRUE(set.contains(1, 12345));

    // A set that already holds -1 keeps its other values.
    CClavisSet keep;
    keep[2] = {-1, 2};
    keep.insert(CClavis(1, -1, -1, -1, -1, -1), true);
    EXPECT_EQ(keep[2], (std::set<int>{-1, 2}));
    EXPECT_EQ(keep[3], std::set<int>{-1});

    // Without `all`, -1 adds nothing.
    CClavisSet plain;
    plain += CClavis(4, -1, 1, -1, -1, -1);
    EXPECT_TRUE(plain[1].empty());
    EXPECT_TRUE(plain.LocaChanSet().empty());
    int const six[6] = {4, 2, 1, 8, 6, 9};
    plain += six;
    EXPECT_TRUE(plain.contains(six));
    EXPECT_TRUE(plain && six);
}

TEST(ClavisSet, RemoveUnionIntersection) {
    CClavisSet a;
    a.insert(CClavis(1, 5, 2, 7, 3, 0), false);
    a.insert(CClavis(2, 6, 2, 8, 4, 0), false);
    a -= CClavis(2, 6, -1, 8, 4, 9);
    EXPECT_EQ(a[0], std::set<int>{1});
    EXPECT_EQ(a[2], std::set<int>{2});
    EXPECT_EQ(a.LocaChanSet(), (std::set<CClavisSet::Pair>{{7, 2}, {8, 2}})) << "the pair (8, -1) was never there";
    EXPECT_EQ(a.InstrParamSet(), (std::set<CClavisSet::Pair>{{5, 3}}));

    CClavisSet b;
    b.insert(CClavis(3, -1, 2, 7, 3, 1), true);
    CClavisSet u = a;
    u |= b;
    EXPECT_EQ(u[0], (std::set<int>{1, 3}));
    EXPECT_EQ(u[1], (std::set<int>{-1, 5}));

    CClavisSet i = a;
    i &= b;
    EXPECT_TRUE(i[0].empty()) << "plain intersection";
    EXPECT_EQ(i[1], std::set<int>{5}) << "the other's -1 keeps this set";
    EXPECT_EQ(i[2], std::set<int>{2});
    CClavisSet j = b;
    j &= a;
    EXPECT_EQ(j[1], std::set<int>{5}) << "this -1 takes the other's values";
    EXPECT_EQ(j.LocaChanSet(), (std::set<CClavisSet::Pair>{{7, 2}}));
}

TEST(ClavisSet, PairsAndCompleteness) {
    CClavisSet set;
    set.insertLocaChan(7, 2, false);
    EXPECT_TRUE(set.containsLocaChan(7, 2));
    EXPECT_FALSE(set.containsLocaChan(7, 3));
    set.insertLocaChan(-1, 2, true);
    EXPECT_TRUE(set.containsLocaChan(9, 2)) << "location -1 with the channel in its set";
    EXPECT_FALSE(set.containsLocaChan(9, 3));
    set.insertLocaChan(9, -1, true);
    EXPECT_TRUE(set.containsLocaChan(9, 3));

    CClavisSet ip;
    ip.insertInstrPar(4, -1, true);
    EXPECT_TRUE(ip.containsInstrPar(4, 77));
    EXPECT_FALSE(ip.containsInstrPar(5, 77));

    CClavisSet available;
    available[0] = {1, 2, 3};
    available[1] = {1, 2, 3};
    CClavisSet selected;
    selected[0] = {1, 2, 3};
    selected[1] = {1, 3};
    selected.completeness_check(available);
    EXPECT_EQ(selected[0], std::set<int>{-1});
    EXPECT_EQ(selected[1], (std::set<int>{1, 3}));
    selected.clear();
    EXPECT_TRUE(selected[0].empty());
}

TEST(ClavisSet, PairsAnswerWithWildcardsOfTheirParts) {
    CClavisSet set;
    set += CClavis(3, 1001, 2, 5, 150, 20);
    struct Case {
        Set locations, channels;
        int location, channel;
        bool contained;
    } const cases[] = {
        {{5}, {2}, 5, 2, true},                             // the pair itself
        {{5}, {2}, 5, 7, false},  {{-1}, {2}, 9, 2, true},  // any location with a listed channel
        {{-1}, {2}, 9, 7, false}, {{-1}, {-1}, 9, 7, true},
        {{5}, {-1}, 5, 7, true},  // any channel at a listed location
        {{5}, {-1}, 6, 7, false},
    };
    for (const Case& c : cases) {
        set.ElementSet(3) = c.locations;
        set.ElementSet(2) = c.channels;
        EXPECT_EQ(set.containsLocaChan(c.location, c.channel), c.contained) << c.location << " " << c.channel;
    }
    EXPECT_TRUE(set.containsInstrPar(1001, 150));
    EXPECT_FALSE(set.containsInstrPar(1001, 151));
}

TEST(ClavisSet, AddRemoveAndMatch) {
    const int key[6] = {3, 1001, 2, 5, 150, -1};
    CClavisSet set;
    set += key;
    EXPECT_FALSE(set.valid());  // no sensor
    EXPECT_FALSE(set && CClavis(3, 1001, 2, 5, 150, 20));
    set.insert(key, true);
    EXPECT_TRUE(set.valid());
    EXPECT_TRUE(set && CClavis(3, 1001, 2, 5, 150, 20));
    EXPECT_FALSE(set && CClavis(4, 1001, 2, 5, 150, 20));
    EXPECT_TRUE(set.contains(5, 12345));
    EXPECT_FALSE(set.contains(6, 1));

    set -= key;  // six parts
    EXPECT_TRUE(set.ElementSet(0).empty());
    EXPECT_TRUE(set.LocaChanSet().empty());
    EXPECT_TRUE(set.InstrParamSet().empty());
    EXPECT_TRUE(set.ElementSet(5).empty());  // the unset sensor erased the wildcard
}

TEST(ClavisSet, CompletenessAgainstAReference) {
    Set values = {1, 2};
    EXPECT_TRUE(ExposedClavisSet::CheckForCompleteness(values, {1, 2}));
    EXPECT_EQ(values, Set({-1}));
    values = {1};
    EXPECT_FALSE(ExposedClavisSet::CheckForCompleteness(values, {1, 2}));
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

TEST(MaskedClavis, ComparisonUsesMaskedElementsOnly) {
    CMaskedClavis::Mask const mask(0b000101);
    CMaskedClavis a(CClavis(1, 2, 3, 4, 5, 6), mask);
    CMaskedClavis b(CClavis(1, 9, 3, 9, 9, 9), mask);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a < b);
    CMaskedClavis c(CClavis(1, 0, 4, 0, 0, 0), mask);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(c > a);
    EXPECT_TRUE(a <= b);
    EXPECT_NE(a, CMaskedClavis(CClavis(1, 2, 3, 4, 5, 6), CMaskedClavis::default_mask));
    EXPECT_EQ(CMaskedClavis().mask(), CMaskedClavis::default_mask);
    EXPECT_TRUE(CMaskedClavis().key().IsEmpty());

    a = CClavis(7, 7, 7, 7, 7, 7);
    EXPECT_EQ(a.mask(), mask) << "assigning a key keeps the mask";
}

TEST(MaskedClavis, EntryFormWritesMaskThenMaskedElements) {
    CResValueReservoir reservoir(4);
    CResourceEntry entry(&reservoir);
    CMaskedClavis key(CClavis(11, 12, 13, 14, 15, 16), CMaskedClavis::Mask(0b000101));
    EXPECT_EQ(key.Write(entry), 3u);
    ASSERT_EQ(entry.NValues(), 3u);
    EXPECT_EQ(entry.GetInt(0), 5);
    EXPECT_EQ(entry.GetInt(1), 11);
    EXPECT_EQ(entry.GetInt(2), 13);

    CMaskedClavis back;
    EXPECT_EQ(back.Read(entry), 3u);
    EXPECT_EQ(back, key);

    CResourceEntry shortEntry(&reservoir);
    shortEntry.SetInt(5, 0);
    CMaskedClavis current(CClavis(21, 22, 23, 24, 25, 26), CMaskedClavis::default_mask);
    EXPECT_EQ(current.Read(shortEntry), 3u);
    ASSERT_EQ(shortEntry.NValues(), 3u) << "the current elements are appended";
    EXPECT_EQ(shortEntry.GetInt(1), 21);
    EXPECT_EQ(shortEntry.GetInt(2), 23);
    EXPECT_EQ(current.mask(), CMaskedClavis::Mask(0b000101));
}

TEST(MaskedClavis, SeaFormRoundTrips) {
    CResourceSea sea;
    CMaskedClavis key(CClavis(1, 2, 3, 4, 5, 6), CMaskedClavis::Mask(0b110010));
    EXPECT_EQ(key.Write(L"Result.Key", sea), 4u);
    CMaskedClavis back;
    EXPECT_EQ(back.Read(L"Result.Key", sea), 4u);
    EXPECT_EQ(back, key);
    EXPECT_EQ(sea.LookupGetInt(L"Result.Key", 0, 0), 0b110010);
}

TEST(ClavisFilter, MatchingTable) {
    CClavisFilter empty(-1, true);
    EXPECT_FALSE(empty.Active());
    EXPECT_TRUE(empty || CClavis(1, 2, 3, 4, 5, 6).Base());
    EXPECT_TRUE(empty && CClavis(1, 2, 3, 4, 5, 6).Base());

    struct Case {
        CClavis pattern;
        bool inverted;
        CClavis key;
        bool any;
        bool all;
    } const cases[] = {
        // touches (instrument 5 equal) and covers
        {{-1, 5, -1, -1, -1, -1}, false, {1, 5, 2, 3, 4, 6}, true, false},
        // neither touches nor covers
        {{-1, 5, -1, -1, -1, -1}, false, {1, 6, 2, 3, 4, 6}, false, true},
        // covers through the key's -1 but does not touch
        {{-1, 5, -1, -1, -1, -1}, false, {1, -1, 2, 3, 4, 6}, false, false},
        // inverted entries
        {{-1, 5, -1, -1, -1, -1}, true, {1, 5, 2, 3, 4, 6}, false, true},
        {{-1, 5, -1, -1, -1, -1}, true, {1, 6, 2, 3, 4, 6}, true, false},
    };
    for (Case const& c : cases) {
        CClavisFilter filter(-1, true);
        filter.append(c.pattern, c.inverted);
        EXPECT_TRUE(filter.Active());
        EXPECT_EQ(filter || c.key.Base(), c.any);
        EXPECT_EQ(filter && c.key.Base(), c.all);
        EXPECT_EQ(filter.FilterMatch(c.key), c.any);
        CClavisFilter allMode(-1, false);
        allMode.append(c.pattern.Base(), c.inverted);
        EXPECT_EQ(allMode.FilterMatch(c.key), c.all);
    }
}

TEST(ClavisFilter, TestStepDecidesFirst) {
    CClavisFilter filter(3, true);
    EXPECT_FALSE(filter.FilterMatch(CClavis(4, 1, 1, 1, 1, 1)));
    EXPECT_TRUE(filter.FilterMatch(CClavis(-1, 1, 1, 1, 1, 1))) << "no entries: every key passes";
    filter.append(CClavis(-1, 1, -1, -1, -1, -1), false);
    EXPECT_TRUE(filter.FilterMatch(CClavis(3, 1, 0, 0, 0, 0)));
    EXPECT_FALSE(filter.FilterMatch(CClavis(-1, 2, 0, 0, 0, 0)));
    filter.SetMode(-1);
    EXPECT_TRUE(filter.FilterMatch(CClavis(4, 1, 0, 0, 0, 0)));
    EXPECT_EQ(filter.Mode(), -1);
}
