/*
 * Fixes the numbers, names and ordering rules of the id and name types, without a database. A
 * CMember says which kind of thing a CIdNamePair names, five pairs of different members form a
 * CIdNameQuinter, and a quinter list gives back the pairs of one member under a filter. The tests
 * go from the single member up to whole lists, which are finally written to a sea and read back.
 */
#include "production-database/IdNamePairs.h"

#include "SeaTestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One expected row: the member as its function returns it, the constant that must equal it, and
// its number and names.
struct MemberRow {
    CMember member;
    CMember constant;
    int value;
    // A null pointer means that the names are not checked for this member; an empty text is
    // compared like any other, as for ThisLast and Ordinal.
    const wchar_t* table;
    const wchar_t* column;
};

// The members, their numbers, id tables and referring columns.
const std::vector<MemberRow>& MemberRows() {
    // Built on the first call, from inside a running test, so it does not depend on the order in
    // which statics of other source files are initialised. The numbers run without a gap from
    // 2347890 to 2347906.
    static const std::vector<MemberRow> rows{
        {CMember::Type(), CMember::TYPE, 2347890, L"TypeId", L"Type"},
        {CMember::BaseType(), CMember::BASE_TYPE, 2347891, L"BaseTypeId", L"BaseType"},
        {CMember::Bench(), CMember::BENCH, 2347892, L"BenchId", L"TestBench"},
        {CMember::StoreModule(), CMember::STORE_MODULE, 2347893, L"StoreModules", L"FkStoreModule"},
        {CMember::AdditionalKey(), CMember::ADDITIONAL_KEY, 2347894, nullptr, nullptr},
        {CMember::AdditionalValue(), CMember::ADDITIONAL_VALUE, 2347895, nullptr, nullptr},
        {CMember::Result(), CMember::RESULT, 2347896, L"ResultID", L"Result"},
        {CMember::TestKind(), CMember::TEST_KIND, 2347897, L"TestKindID", L"TestKind"},
        {CMember::Mode(), CMember::MODE, 2347898, L"ModeId", L"FkMode"},
        {CMember::Any(), CMember::ANY, 2347899, nullptr, nullptr},
        {CMember::Channel(), CMember::CHANNEL, 2347900, L"InstanceId", L"FkChannel"},
        {CMember::Location(), CMember::LOCATION, 2347901, L"LocationId", L"FkLocation"},
        {CMember::Instrument(), CMember::INSTRUMENT, 2347902, L"InstrumentId", L"FkInstrument"},
        {CMember::Parameter(), CMember::PARAMETER, 2347903, L"InstrParamId", L"FkParameter"},
        {CMember::ThisLast(), CMember::THIS_LAST, 2347904, L"", L"ThisLast"},
        {CMember::Ordinal(), CMember::ORDINAL, 2347905, L"", L"Ordinal"},
        {CMember::Factory(), CMember::FACTORY, 2347906, L"FactoryID", L"Factory"},
    };
    return rows;
}

TEST(Members, NumbersTablesAndColumnsAreThoseOfTheSchema) {
    for (const MemberRow& row : MemberRows()) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(row.member.Int(), row.value);
        EXPECT_EQ(row.constant, row.member);
        if (row.table) {
            EXPECT_EQ(row.member.GetTableName(), row.table);
            EXPECT_EQ(row.member.GetColumnName(), row.column);
        }
        // Checked for every row in both directions: ThisLast and Ordinal have a fixed list instead
        // of a database table, and no other member may claim one.
        EXPECT_EQ(row.member.HasFakeTable(), row.value == 2347904 || row.value == 2347905);
    }
    // The order follows the numbers, 2347890 before 2347891, and a member is not less than itself.
    EXPECT_TRUE(CMember::Type() < CMember::BaseType());
    EXPECT_FALSE(CMember::Factory() < CMember::Factory());
    EXPECT_NE(CMember::Mode(), CMember::Channel());
}

TEST(Members, TheFixedListsHoldTheLatestFlagAndTheRepetitionNumbers) {
    std::vector<std::pair<long, std::wstring>> thisLast, ordinal;
    for (const CIdNamePair& pair : CMember::ThisLast().GetFakeTable()) {
        // Each pair in a fixed list has to carry the member whose list it is in.
        EXPECT_EQ(pair.Member(), CMember::ThisLast());
        thisLast.emplace_back(pair.ID(), pair.Name().GetString());
    }
    for (const CIdNamePair& pair : CMember::Ordinal().GetFakeTable()) {
        EXPECT_EQ(pair.Member(), CMember::Ordinal());
        ordinal.emplace_back(pair.ID(), pair.Name().GetString());
    }
    EXPECT_EQ(thisLast, (std::vector<std::pair<long, std::wstring>>{{0, L"previous"}, {1, L"latest"}}));
    // Compared as vectors, so the order counts as well. The first three are words; from 4 on the
    // name is the number with two digits, 4 as "04" and 10 as "10".
    EXPECT_EQ(ordinal, (std::vector<std::pair<long, std::wstring>>{{1, L"first"},
                                                                   {2, L"second"},
                                                                   {3, L"third"},
                                                                   {4, L"04"},
                                                                   {5, L"05"},
                                                                   {6, L"06"},
                                                                   {7, L"07"},
                                                                   {8, L"08"},
                                                                   {9, L"09"},
                                                                   {10, L"10"},
                                                                   {11, L"11"},
                                                                   {12, L"12"}}));
}

TEST(IdNamePairs, WildcardPatternAndTheirTests) {
    // Wildcard and pattern are told apart by reserved negative ids, -1 and -2.
    const CIdNamePair wildcard = CIdNamePair::CreateWildcard(CMember::Mode());
    EXPECT_EQ(wildcard.ID(), -1);
    EXPECT_EQ(wildcard.Name(), L"*");
    EXPECT_TRUE(wildcard.IsWildcard());
    EXPECT_FALSE(wildcard.IsPattern());
    const CIdNamePair pattern = CIdNamePair::CreatePattern(CMember::Type(), L"GX*2 + A");
    EXPECT_EQ(pattern.ID(), -2);
    EXPECT_EQ(pattern.Name(), L"GX*2 + A");
    // The asterisk inside the text does not make the pattern a wildcard.
    EXPECT_TRUE(pattern.IsPattern());
    EXPECT_FALSE(pattern.IsWildcard());
    EXPECT_EQ(pattern.Member(), CMember::Type());
    // HasId makes a predicate that looks at the id alone. As each pattern has the id -2, only
    // HasIdAndName can tell two of them apart, and it respects case.
    EXPECT_TRUE(CIdNamePair::HasId(-2)(pattern));
    EXPECT_FALSE(CIdNamePair::HasIdAndName(-2, L"gx*2 + a")(pattern));
    EXPECT_TRUE(CIdNamePair::HasIdAndName(-2, L"GX*2 + A")(pattern));
}

TEST(IdNamePairs, EqualityAndOrderByIdThenCaseSensitiveName) {
    const CMember m = CMember::Bench();
    struct Case {
        CIdNamePair a, b;
        bool equal, less;
    };
    // The id decides first: 2 "zzz" comes before 3 "aaa". With equal ids the name decides, and
    // "ABC" comes before "abc" since capitals have the lower character codes. The wildcard's -1
    // puts it ahead of id 0.
    const std::vector<Case> cases{
        {{3, L"abc", m}, {3, L"abc", m}, true, false},  {{3, L"abc", m}, {3, L"ABC", m}, false, false},
        {{3, L"ABC", m}, {3, L"abc", m}, false, true},  {{2, L"zzz", m}, {3, L"aaa", m}, false, true},
        {{4, L"aaa", m}, {3, L"zzz", m}, false, false}, {{-1, L"*", m}, {0, L"", m}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.ID()) + " " + std::to_string(c.b.ID()));
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a < c.b, c.less);
    }
    CIdNamePair pair(1, L"  padded\t", m);
    // Removes the tab at the end as well as the spaces in front.
    pair.TrimSpaces();
    EXPECT_EQ(pair.Name(), L"padded");
    pair = CIdNamePair(8, L"eight", m);
    EXPECT_EQ(pair.ID(), 8);
    EXPECT_EQ(pair.Name(), L"eight");
}

TEST(IdNamePairs, CopyPutsTheWildcardFirstWhenAsked) {
    const CIdNamePairList& source = CMember::ThisLast().GetFakeTable();
    // Starts with an entry of another member to show that the copy replaces the content: three
    // entries are the wildcard and the two of the source, not four.
    CIdNamePairList out{CIdNamePair(9, L"old", CMember::Type())};
    CopyIdNamePairs(out, source, CMember::ThisLast(), true);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out.front().IsWildcard());
    EXPECT_EQ(out.front().Member(), CMember::ThisLast());
    // The source's order is kept behind the wildcard, so "latest" with id 1 is last.
    EXPECT_EQ(out.back().ID(), 1);
    // Without the wildcard the earlier one must vanish too, leaving ids 0 and 1.
    CopyIdNamePairs(out, source, CMember::ThisLast(), false);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(out.front().ID(), 0);
}

// Builds a quinter from ids; the names are fixed except for the mode's, so that two quinters can
// have equal ids and still differ by name.
CIdNameQuinter Quinter(long mode, long channel, long location, long instrument = 1, long parameter = 1,
                       const wchar_t* modeName = L"m") {
    return CIdNameQuinter(CIdNamePair(mode, modeName, CMember::Mode()), CIdNamePair(channel, L"c", CMember::Channel()),
                          CIdNamePair(location, L"l", CMember::Location()),
                          CIdNamePair(instrument, L"i", CMember::Instrument()),
                          CIdNamePair(parameter, L"p", CMember::Parameter()));
}

TEST(IdNameQuinters, DefaultIsFiveWildcardsAndOrderIsLexicographic) {
    const CIdNameQuinter any;
    for (const CMember member :
         {CMember::Mode(), CMember::Channel(), CMember::Location(), CMember::Instrument(), CMember::Parameter()}) {
        EXPECT_TRUE(any.GetMember(member).IsWildcard());
        EXPECT_EQ(any.GetMember(member).Member(), member);
    }
    // The mode is compared first: 1 comes before 2 although the location 2 is greater than 1.
    const CIdNameQuinter first = Quinter(1, 1, 2);
    const CIdNameQuinter second = Quinter(2, 1, 1);
    EXPECT_TRUE(first < second);
    EXPECT_FALSE(second < first);
    // With the first four members equal, the parameter decides as the last one.
    EXPECT_TRUE(Quinter(1, 1, 1, 1, 1) < Quinter(1, 1, 1, 1, 2));
    EXPECT_FALSE(Quinter(1, 1, 1) < Quinter(1, 1, 1));
    EXPECT_TRUE(Quinter(1, 1, 1) == Quinter(1, 1, 1));
    // Equality looks at the names as well as the ids.
    EXPECT_FALSE(Quinter(1, 1, 1, 1, 1, L"a") == Quinter(1, 1, 1, 1, 1, L"b"));
}

TEST(IdNameQuinters, MemberListsGiveTheDistinctValuesThatMatchTheFilterIds) {
    CIdNameQuinterList list;
    // Ids 5 of the channel and 1 of the mode occur several times and out of order, so that
    // removing duplicates and sorting both show in the results.
    list.push_back(Quinter(2, 5, 1));
    list.push_back(Quinter(1, 5, 1));
    list.push_back(Quinter(1, 6, 2, 1, 1, L"other name"));
    list.push_back(Quinter(1, 5, 3));
    list.push_back(Quinter(3, 7, 1));
    struct Case {
        CMember member;
        CIdNamePairList filter;
        bool wildcard;
        std::vector<long> ids;
    };
    // A row must pass the whole filter. Mode 1 leaves the second to fourth rows, whose channels 5,
    // 6, 5 give {5, 6}. Adding channel 5 leaves the second and fourth, whose locations are 1 and
    // 3, with the wildcard's -1 in front. Channel 9 matches no row, and the result is empty.
    const std::vector<Case> cases{
        {CMember::Channel(), {}, true, {-1, 5, 6, 7}},
        {CMember::Channel(), {}, false, {5, 6, 7}},
        // The mode pair of another name still passes the filter of its id.
        {CMember::Channel(), {CIdNamePair(1, L"m", CMember::Mode())}, false, {5, 6}},
        {CMember::Location(),
         {CIdNamePair(1, L"m", CMember::Mode()), CIdNamePair(5, L"c", CMember::Channel())},
         true,
         {-1, 1, 3}},
        {CMember::Mode(), {CIdNamePair(9, L"c", CMember::Channel())}, false, {}},
    };
    for (const Case& c : cases) {
        // The stale entry must be gone afterwards, even when nothing matches.
        CIdNamePairList out{CIdNamePair(99, L"stale", c.member)};
        list.GetMemberList(out, c.member, c.filter, c.wildcard);
        std::vector<long> ids;
        for (const CIdNamePair& pair : out) {
            EXPECT_EQ(pair.Member(), c.member);
            ids.push_back(pair.ID());
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(IdNameQuinters, AListComesBackFromTheSeaAsItWasWritten) {
    // Fresh seas, so that the list written here meets no entries from elsewhere.
    seatest::ScopedSeas seas;
    CIdNameQuinterList list;
    list.push_back(Quinter(1, 2, 3, 4, 5, L"Run up"));
    // Five wildcards: the negative id and the name "*" have to survive the writing too.
    list.push_back(CIdNameQuinter());
    // Separators, quotes and an equals sign inside a name must not split or end the entry when it
    // is read.
    list.push_back(Quinter(7, 8, 9, 10, 11, L"a;b \"c\" = 'd'"));
    list.WriteToSea(L"SelectedQuinters");
    CIdNameQuinterList back;
    // Reading replaces the content: this entry must not remain in front of the three that were
    // written.
    back.push_back(Quinter(0, 0, 0));
    back.ReadFromSea(L"SelectedQuinters");
    EXPECT_EQ(back, list);
    CIdNameQuinterList empty;
    // Writing an empty list has to remove the three entries stored under this name; otherwise the
    // next read would bring them back.
    empty.WriteToSea(L"SelectedQuinters");
    back.ReadFromSea(L"SelectedQuinters");
    EXPECT_TRUE(back.empty());
}

}  // namespace
