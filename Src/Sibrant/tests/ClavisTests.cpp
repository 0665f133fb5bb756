/*
 * Pins down the behaviour of the six-element key: which elements count as set, how two keys match,
 * order and merge, and how a key travels through text, its 24-byte record and a sea. In matching
 * and merging, -1 stands for an element that is not set. Two tests work on state outside their own
 * keys, the application sea and the resource language; the language test puts its setting back at
 * the end.
 */
#include "Sibrant/Clavis.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/Resources.h"

#include "SeaTestSupport.h"
#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(Clavis, DefaultKeyIsEmptyAndOneSetElementIsNeitherEmptyNorValid) {
    CClavis key;
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_FALSE(key.IsValid());
    // Empty needs all six elements unset and valid needs all six set, so a key with one element
    // set is neither.
    key.Channel(3);
    EXPECT_FALSE(key.IsEmpty());
    EXPECT_FALSE(key.IsValid());
    // Zero counts as a set element.
    EXPECT_TRUE(CClavis(0, 0, 0, 0, 0, 0).IsValid());
}

TEST(Clavis, AccessorsMapToElementOrder) {
    CClavis key;
    key.Mode(10);
    key.Instrument(11);
    key.Channel(12);
    key.Location(13);
    key.InstrParam(14);
    key.ApplicationSignal(15);
    // The setters above ran in element order, so element i must hold 10 + i; two swapped accessors
    // would show here.
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(key[i], 10 + static_cast<int>(i));
    // Parameter and Sensor read the same elements as InstrParam (index 4) and ApplicationSignal
    // (index 5).
    EXPECT_EQ(key.Parameter(), 14);
    EXPECT_EQ(key.Sensor(), 15);
    EXPECT_EQ(key.Field()[3], 13);
}

TEST(Clavis, CompatibilityTreatsMinusOneAsWildcard) {
    CClavis full(1, 2, 3, 4, 5, 6);
    CClavis pattern(1, -1, 3, -1, -1, 6);
    EXPECT_TRUE(full & pattern);
    EXPECT_TRUE(pattern & full);
    // One differing element that is set on both sides is enough to break the match: 2 against 1.
    pattern.Mode(2);
    EXPECT_FALSE(full & pattern);
    EXPECT_TRUE(CClavis() & full);
}

TEST(Clavis, OrderIsLexicographicBySignedElement) {
    // The first differing element decides: in the last row 4 against 3 settles it, although the
    // later elements are smaller. The row starting with -1 would fail under an unsigned
    // comparison.
    struct Case {
        CClavis a, b;
        bool less;
    } const cases[] = {
        {{1, 99, 99, 99, 99, 99}, {2, 0, 0, 0, 0, 0}, true}, {{-1, 5, 5, 5, 5, 5}, {0, 0, 0, 0, 0, 0}, true},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, true},      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, false},
        {{1, 2, 4, 0, 0, 0}, {1, 2, 3, 9, 9, 9}, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.b > c.a, c.less);
        EXPECT_EQ(c.a >= c.b, !c.less);
        EXPECT_EQ(c.b <= c.a, !c.less);
    }
    EXPECT_TRUE(CClavis(1, 2, 3, 4, 5, 6) == CClavis(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(CClavis(1, 2, 3, 4, 5, 6) != CClavis(1, 2, 3, 4, 5, -1));
}

TEST(Clavis, OverrideAndCompleteCombineKeys) {
    CClavis a(1, -1, 3, -1, 5, -1);
    CClavis b(9, 8, -1, 7, -1, 6);
    CClavis overridden = a;
    // The right side wins wherever it is set; its -1 at index 2 leaves the 3 of the left side
    // standing.
    overridden *= b;
    EXPECT_EQ(overridden, CClavis(9, 8, 3, 7, 5, 6));
    CClavis completed = a;
    // Here the left side wins and only its gaps are filled, so element 0 stays 1 where *= gave 9.
    completed += b;
    EXPECT_EQ(completed, CClavis(1, 8, 3, 7, 5, 6));
}

TEST(Clavis, TextFormRoundTrips) {
    CClavis key(3, 12, 1, 4, -1, 0);
    std::wostringstream out;
    out << key;
    EXPECT_EQ(out.str(), L"3 12 1 4 -1 0");
    // Extra blanks and a line break between the numbers must not matter when reading.
    std::wistringstream in(L"  3 12\n1 4 -1 0");
    CClavis back;
    in >> back;
    EXPECT_EQ(back, key);
}

TEST(Clavis, StoredFormIsSixLittleEndianInts) {
    CClavis key(1, -1, 0x01020304, 4, 5, -2);
    SClavis record = key.Base();
    uint8_t const expected[24] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4,    3,    2,    1,
                                  4, 0, 0, 0, 5,    0,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(record.bytes, expected, 24));
    EXPECT_EQ(CClavis(record), key);

    // The view works on the record itself, so the channel written through it turns up in element 2
    // of the record.
    CClavisPODOwner view(record);
    EXPECT_FALSE(view.ownmem());
    view.Channel(7);
    EXPECT_EQ(record.element(2), 7);
    EXPECT_EQ(CClavis(view).Channel(), 7);
    CClavisPODOwner fresh;
    EXPECT_TRUE(CClavis(fresh).IsEmpty());
}

TEST(Clavis, ElementNamesAreLocalisedAndUnknownKindsGiveQuestionMark) {
    EXPECT_EQ(Clavis::ElementName(Clavis::qLocation, 1), CString(L"Location"));
    // A count of 0 takes the singular, as 1 does; 2 takes the plural.
    EXPECT_EQ(Clavis::ElementName(Clavis::qLocation, 0), CString(L"Location"));
    EXPECT_EQ(Clavis::ElementName(Clavis::qLocation, 2), CString(L"Locations"));
    EXPECT_EQ(Clavis::ElementName(static_cast<Clavis::qOrder>(8), 1), CString(L"?"));
    EXPECT_EQ(Clavis::ModeName(), CString(L"Test step"));
    EXPECT_EQ(Clavis::BenchNamePlural(), CString(L"Benches"));
    EXPECT_EQ(Clavis::AllName(), CString(L"(all)"));
}

TEST(Clavis, SeaLookupWritesAndReadsSixValues) {
    CResourceSea sea;
    CClavis key(3, 12, 1, 4, -1, 0);
    key.SeaLookup(lookup::write, L"Key", &sea);
    CClavis back;
    back.SeaLookup(lookup::read, L"Key", &sea);
    EXPECT_EQ(back, key);
    EXPECT_EQ(sea.LookupGetInt(L"Key", 1, 0), 12);
}

TEST(Clavis, SeaLookupWithoutASeaUsesTheApplicationSea) {
    seatest::ScopedSeas seas;
    CClavis(7, 6, 5, 4, 3, 2).SeaLookup(lookup::write, L"Sibrant.TestKey");
    // Reading index 5 straight from the application sea proves where the write without a sea
    // argument went.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Sibrant.TestKey", 5, 0), 2);
    CClavis back;
    back.SeaLookup(lookup::read, L"Sibrant.TestKey");
    EXPECT_EQ(back, CClavis(7, 6, 5, 4, 3, 2));
}

TEST(Clavis, ElementNamesFollowTheLanguageOnReload) {
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    Clavis::ReloadElementNames();
    EXPECT_EQ(Clavis::ElementName(Clavis::qChannel, 2), CString(L"Kan\u00E4le"));
    EXPECT_EQ(Clavis::AllName(), CString(L"(alle)"));
    // Language and names are shared by later tests, so both are set back; without the second
    // reload the German names would stay.
    platform::SetResourceLanguage(0);
    Clavis::ReloadElementNames();
    EXPECT_EQ(Clavis::ElementName(Clavis::qChannel, 2), CString(L"Channels"));
}
