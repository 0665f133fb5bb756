#include "Dunmere/DynNameIdTable.h"
#include "Dunmere/QParamTable.h"
#include "Dunmere/QtRecords.h"

#include "DunmereTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

using namespace dunmeretest;

namespace {

using LimitTable = CQParamSeaTypedTable<CDbUniqueMap<QClavis, QVLimCValue>>;
using InstrumentTable = CQParamSeaTypedTable<CDbUniqueMap<QIdx1, QVInstrumentParam>>;
using GroupTable = CQParamSeaTypedTable<CDbMultiMap<QIdx1, QVSensorGroupList>>;

std::vector<std::wstring> Texts(OutputCapture& output) {
    std::vector<std::wstring> texts;
    for (const Report& r : output.reports())
        texts.push_back(r.text);
    return texts;
}

// The reports of a row of record R (key QIdx1) that must fail to parse.
template <class R>
std::wstring FailedParseText(const wchar_t* line) {
    OutputCapture output;
    QIdx1 key;
    R record;
    field_text::LineCursor cursor(line);
    EXPECT_FALSE(qparam_rows::Parse(cursor, key, record)) << platform::ToUtf8(CString(line));
    return output.text();
}

}  // namespace

TEST(TableRows, FieldsParseFromTheLine) {
    struct Case {
        const wchar_t* line;
        bool ok;
        int32_t instrument;
        const wchar_t* name;
        int32_t evalMode;
        uint32_t context;
    } cases[] = {
        {L"9000 9000 General 2 0 0", true, 9000, L"General", 2, 0},
        {L"9000 9000 \"Gen eral\" 2 7", true, 9000, L"Gen eral", 2, 7},
        {L"9000 9000 General 2", true, 9000, L"General", 2, 0},  // short: defaults
        {L"9000 9000 \"open quote", true, 9000, L"open quote", 0, 0},
        {L"9000 9000 General 2 -1", true, 9000, L"General", 2, 4294967295u},
        {L"9000 9000 General 2 ", false, 9000, L"General", 2, 0},  // a trailing blank is no number
        {L"9000 x General", false, -1, L"", 0, 0},
        {L"9000 9000 General 2 4294967296", false, 9000, L"General", 2, 0},
        {L"", false, -1, L"", 0, 0},  // a row has at least its key
    };
    for (const Case& c : cases) {
        OutputCapture output;
        QIdx1 key;
        QVInstrumentParam record;
        field_text::LineCursor cursor(c.line);
        EXPECT_EQ(qparam_rows::Parse(cursor, key, record), c.ok) << platform::ToUtf8(CString(c.line));
        EXPECT_EQ(record.InstrumentId, c.instrument) << platform::ToUtf8(CString(c.line));
        EXPECT_EQ(std::wstring(record.Name), c.name) << platform::ToUtf8(CString(c.line));
        EXPECT_EQ(record.EvalMode, c.evalMode) << platform::ToUtf8(CString(c.line));
        EXPECT_EQ(record.ResultContext, c.context) << platform::ToUtf8(CString(c.line));
    }
}

TEST(TableRows, ConversionFailuresAreReportedWithTheRuntimeTexts) {
    struct Case {
        const wchar_t* line;
        const wchar_t* message;
    } cases[] = {
        {L"5 x", L"Error converting parameter sea to parameter tables: 'invalid stoi argument' for substring ' x'\n"},
        {L"5 1 99999999999", L"Error converting parameter sea to parameter tables: 'stoi argument out of range' for "
                             L"substring ' 99999999999'\n"},
        {L"", L"Error converting parameter sea to parameter tables: 'invalid stoi argument' for substring ''\n"},
    };
    for (const Case& c : cases) {
        OutputCapture output;
        QIdx1 key;
        QVRefFlag record;
        field_text::LineCursor cursor(c.line);
        EXPECT_FALSE(qparam_rows::Parse(cursor, key, record));
        ASSERT_EQ(output.reports().size(), 1u);
        EXPECT_EQ(output.reports()[0].text, c.message);
        EXPECT_EQ(output.reports()[0].category, PrWin::CatParameterDataBase);
    }
    EXPECT_NE(FailedParseText<QVShadowGroupProperty>(L"1 x").find(L"'invalid stol argument'"), std::wstring::npos);
    EXPECT_NE(FailedParseText<QVLimSValue>(L"1 1 1 x").find(L"'invalid stof argument'"), std::wstring::npos);
    EXPECT_NE(FailedParseText<QVLimSValue>(L"1 1 1 1e39").find(L"'stof argument out of range'"), std::wstring::npos);
    EXPECT_NE(FailedParseText<QVIpLearnParameter>(L"1 1 x").find(L"'invalid stoll argument'"), std::wstring::npos);
}

// A quantity key is six numbers: a part that is none fails the row without a conversion report;
// the record's fields after it are reported as every field is.
TEST(TableRows, QuantityKeysFailWithoutAConversionReport) {
    const struct {
        const wchar_t* line;
        bool ok;
        size_t reports;
        int32_t channel;
    } cases[] = {
        {L"3 2 1 5 40 -1 17", true, 0, 1},
        {L"3 2 x 5 40 -1 17", false, 0, -1},
        {L"3 2 1 5 99999999999 -1 17", false, 0, 1},
        {L"3 2 1 5 40 -1 x", false, 1, 1},
        {L"", false, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.line)));
        OutputCapture output;
        QClavis key;
        QVIpParamAndStore record;
        field_text::LineCursor cursor(c.line);
        EXPECT_EQ(qparam_rows::Parse(cursor, key, record), c.ok);
        EXPECT_EQ(output.reports().size(), c.reports);
        EXPECT_EQ(key.part[2], c.channel);
    }
}

TEST(TableRows, TextFieldFailsWhenMoreThan198CharactersRemain) {
    const std::wstring fits = L"7 " + std::wstring(197, L'n');     // 198 after the key
    const std::wstring tooLong = L"7 " + std::wstring(198, L'n');  // 199 after the key
    QIdx1 key;
    QIdxName name;
    field_text::LineCursor good(fits.c_str());
    EXPECT_TRUE(qparam_rows::Parse(good, key, name));
    EXPECT_EQ(std::wcslen(name.name), 197u);
    field_text::LineCursor bad(tooLong.c_str());
    EXPECT_FALSE(qparam_rows::Parse(bad, key, name));
}

TEST(SeaTable, LakeRowsAreReadInKeyOrderAndFailedRowsAreLeftOut) {
    OutputCapture output;
    LimitTable table(L"<TLimCValue>", nullptr);
    const CLake lake = SectionLake(L"<TLimCValue>", {L"3 2 1 5 40 -1 1 7 8 0 -1", L"3 2 1 5 41 -1 1",
                                                     L"1 2 1 5 40 -1 x", L"3 2 1 5 40 -1 1 9 9 1 5", L"; note"});
    EXPECT_FALSE(table.ReadTable(lake));
    ASSERT_EQ(table.size(), 2u);
    const QVLimCValue& first = table.find(QClavis(3, 2, 1, 5, 40, -1))->second;
    EXPECT_EQ(first.MinBoundIdx, 7);  // the first row of a key wins
    const QVLimCValue& shortRow = table.find(QClavis(3, 2, 1, 5, 41, -1))->second;
    EXPECT_EQ(shortRow.MinBoundIdx, -1);  // missing fields take their defaults
    EXPECT_EQ(shortRow.FixLimitIdx, -1);
    EXPECT_EQ(table.find(QClavis(1, 2, 1, 5, 40, -1)), table.end());
    const std::vector<std::wstring> texts = Texts(output);
    ASSERT_EQ(texts.size(), 4u);
    // The short row is kept and named with its first missing field; the bad one is left out.
    EXPECT_EQ(texts[0], L"CQParamSeaTypedTable< T >::ReadTable(): Table '<TLimCValue>', row 2: field 8 and the fields "
                        L"after it are missing, defaults kept\n");
    EXPECT_EQ(
        texts[2],
        L"CQParamSeaTypedTable< T >::ReadTable(): Error reading line '1 2 1 5 40 -1 x' of table '<TLimCValue>'\n");
    EXPECT_EQ(
        texts[3],
        L"CQParamSeaTypedTable< T >::ReadTable(): Table '<TLimCValue>', row 3: field 7 is not valid, row left out\n");
    for (size_t i : {0u, 2u, 3u})
        EXPECT_EQ(output.reports()[i].style, PrWin::StyleWarning);
}

TEST(SeaTable, MultimapKeepsEqualKeysInLineOrder) {
    GroupTable table(L"<TSensorGroupList>", nullptr);
    EXPECT_TRUE(table.ReadTable(SectionLake(L"<TSensorGroupList>", {L"1 0 20", L"1 1 12", L"0 -1 7", L"1 2 20"})));
    std::vector<int> sensors;
    for (const auto& row : table)
        sensors.push_back(row.second.SensorId);
    EXPECT_EQ(sensors, (std::vector<int>{7, 20, 12, 20}));
}

TEST(SeaTable, MissingSectionPlainValueAndEmptySection) {
    InstrumentTable table(L"<TInstrumentParam>", nullptr);
    CLake lake;
    EXPECT_FALSE(table.ReadTable(lake));
    lake[L"<TInstrumentParam>"] = 1;
    EXPECT_FALSE(table.ReadTable(lake));
    CLake empty;
    empty[L"<TInstrumentParam>"].position()->push_back(L"1 1 a");
    empty[L"<TInstrumentParam>"].position()->clear_section();
    EXPECT_TRUE(table.ReadTable(empty));
    EXPECT_TRUE(table.empty());
}

TEST(SeaTable, FallbackSeaReadsAndWritesQuotedTexts) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    InstrumentTable table(L"<TInstrumentParam>", &sea);
    ASSERT_TRUE(table.ReadTable(SectionLake(L"<TInstrumentParam>", {L"9000 9000 \"Gen eral\" 2 0 0", L"7 1 \"\" 1"})));
    ASSERT_TRUE(table.WriteTable(nullptr));
    CResourceList list(static_cast<const CResourceSea*>(&sea), L"<TInstrumentParam>");
    std::vector<std::wstring> lines;
    CString line;
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        list.GetCurrentLine()->GetLine(line);
        line.TrimLeft();
        lines.push_back(line.GetString());
    }
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"7 1 \"\" 1 0 0", L"9000 9000 \"Gen eral\" 2 0 0"}));

    // A lake without the section falls back to the sea, which reads the written texts back.
    InstrumentTable copy(L"<TInstrumentParam>", &sea);
    EXPECT_TRUE(copy.ReadTable(CLake()));
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(std::wstring(copy.find(QIdx1(9000))->second.Name), L"Gen eral");

    copy.Purge();
    EXPECT_TRUE(copy.WriteTable(nullptr));  // the sea stays bound
    copy.Clear();
    EXPECT_FALSE(copy.WriteTable(nullptr));
    EXPECT_FALSE(copy.ReadTable(static_cast<CResourceSea*>(nullptr)));
}

// A sea whose entry of the table's name is a plain value (a hand-edited file) keeps it.
TEST(SeaTable, WritingBesideAPlainEntryOfTheNameWritesNothing) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    sea.SetSeaName(L"Local");
    sea.SetLine(L"<TInstrumentParam>", L"9000 9000 General 2 0 0");
    InstrumentTable table(L"<TInstrumentParam>", &sea);
    ASSERT_TRUE(table.ReadTable(SectionLake(L"<TInstrumentParam>", {L"7 1 Name 1"})));
    OutputCapture output;
    EXPECT_FALSE(table.WriteTable(nullptr));
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].text,
              L"CQParamSeaTypedTable< T >::WriteTable(): Local sea: '<TInstrumentParam>' is a "
              L"value, not a table; the table is not written\n");
    EXPECT_EQ(output.reports()[0].category, PrWin::CatParameterDataBase);
    EXPECT_FALSE(sea.IsListEntry(L"<TInstrumentParam>"));
    CString kept;
    ASSERT_EQ(sea.GetLine(L"<TInstrumentParam>", kept), 1);
    EXPECT_EQ(kept, CString(L"9000 9000 General 2 0 0"));
}

TEST(SeaTable, SeaRowsAreNamedWithTheirRowAndField) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    for (const wchar_t* line : {L"7 1 Name 1 0 0", L"8 1 Short", L"x 1 Bad 1 0 0", L"9 1 Last 2 0 0"})
        sea.AddListLine(L"<TInstrumentParam>", line);
    CResourceList(&sea, L"<TInstrumentParam>").AddLineTail()->SetSeaLine(L"");
    OutputCapture output;
    InstrumentTable table(L"<TInstrumentParam>", nullptr);
    EXPECT_FALSE(table.ReadTable(&sea));
    EXPECT_EQ(table.size(), 3u);  // the bad row and the empty one are left out
    EXPECT_EQ(table.find(QIdx1(8))->second.EvalMode, QVInstrumentParam::evalNone);
    const std::wstring text = output.text();
    EXPECT_NE(
        text.find(L"Table '<TInstrumentParam>', row 2: field 4 and the fields after it are missing, defaults kept\n"),
        std::wstring::npos);
    EXPECT_NE(text.find(L"Table '<TInstrumentParam>', row 3: field 1 is not valid, row left out\n"),
              std::wstring::npos);
    EXPECT_NE(text.find(L"Error reading line '' of table '<TInstrumentParam>'\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"Table '<TInstrumentParam>', row 5: field 1 is not valid, row left out\n"),
              std::wstring::npos);
}

TEST(SeaTable, DumpFormatAndLimit) {
    struct Case {
        int rows;
        unsigned limit;
        int printed;
        bool more;
    } cases[] = {{5, 0, 5, false}, {5, 2, 3, true}, {3, 2, 3, false}, {0, 0, 0, false}, {4, 3, 4, false}};
    for (const Case& c : cases) {
        CQParamTypedTable<CUniqueTreeMap<QIdx2, QVRefFlag>> table(L"<PiBaseChannelId>");
        for (int i = 0; i < c.rows; ++i) {
            QVRefFlag record;
            record.Ref = i;
            record.Flags = 5;
            table.insert({QIdx2(2, i), record});
        }
        OutputCapture output;
        table.Dump(c.limit);
        const std::vector<std::wstring> texts = Texts(output);
        ASSERT_EQ(texts.size(), size_t(c.printed + 2 + (c.more ? 1 : 0))) << c.rows << " " << c.limit;
        EXPECT_EQ(texts.front(), L"<-\t<PiBaseChannelId>\n");
        EXPECT_EQ(texts.back(), L"->\t<PiBaseChannelId>\n");
        if (c.printed > 0) {
            EXPECT_EQ(texts[1], L"   1:\t2 0 | 0 5\n");
        }
        if (c.more) {
            EXPECT_EQ(texts[texts.size() - 2], L"... more ...\n");
        }
    }
    CQParamTypedTable<CDbUniqueMap<QIdx1, QVAppSignalProperty>> wide(L"<T>");
    for (int i = 0; i < 10001; ++i)
        wide.insert(wide.end(), {QIdx1(i), QVAppSignalProperty()});
    OutputCapture output;
    wide.Dump(0);
    EXPECT_EQ(Texts(output)[10001], L"10001:\t10000 | 0  1 0 0\n");
}

TEST(Maps, UniqueVectorKeepsFirstAppendsInOrderAndReusesItsBlock) {
    CDbUniqueMap<QIdx1, QVRefIdx> map;
    EXPECT_EQ(map.find(QIdx1(1)), map.end());
    QVRefIdx a, b;
    a.Ref = 10;
    b.Ref = 20;
    for (int k : {5, 3, 9, 1})
        map.insert(map.end(), {QIdx1(k), a});
    EXPECT_FALSE(map.insert({QIdx1(5), b}).second);
    std::vector<int> keys;
    for (const auto& row : map)
        keys.push_back(row.first.part[0]);
    EXPECT_EQ(keys, (std::vector<int>{1, 3, 5, 9}));
    EXPECT_EQ(map.find(QIdx1(5))->second.Ref, 10);
    const auto* block = &*map.begin();
    const size_t capacity = map.capacity();
    map.clear();
    for (int k = 0; k < static_cast<int>(capacity); ++k)
        map.insert(map.end(), {QIdx1(k), b});
    EXPECT_EQ(&*map.begin(), block);
}

TEST(Maps, UniqueVectorIsTheBaseWithAnyOrderAndAllocator) {
    static_assert(
        std::is_base_of_v<CUniqueVectorMap<QIdx1, QVRefIdx, std::less<QIdx1>, tl_allocator<std::pair<QIdx1, QVRefIdx>>>,
                          CDbUniqueMap<QIdx1, QVRefIdx>>);
    CUniqueVectorMap<int, int, std::greater<int>, std::allocator<std::pair<int, int>>> map;
    for (int k : {2, 7, 5, 7})
        map.insert(map.end(), {k, k * 10});
    EXPECT_FALSE(map.insert({5, 0}).second);
    std::vector<int> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<int>{7, 5, 2}));
    EXPECT_EQ(map.find(5)->second, 50);
    EXPECT_EQ(map.find(3), map.end());
    EXPECT_EQ(map.lower_bound(6)->first, 5);
}

TEST(Maps, UniqueVectorReserveBeyondTheAddressSpaceFailsWithTheLengthError) {
    using Map = CDbUniqueMap<QIdx1, QVRefIdx>;
    Map map;
    for (size_t n :
         {std::numeric_limits<size_t>::max() / sizeof(Map::value_type) + 1, std::numeric_limits<size_t>::max()}) {
        try {
            map.reserve(n);
            ADD_FAILURE() << n;
        } catch (const std::length_error& error) {
            EXPECT_STREQ(error.what(), "vector<T> too long");
        }
    }
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.capacity(), 0u);
    map.reserve(4);
    EXPECT_GE(map.capacity(), 4u);
}

TEST(NameTable, RowsIndexAndQuotes) {
    CDynNameIdTable table(L"<TMode>");
    EXPECT_TRUE(table.ReadTable(SectionLake(L"<TMode>", {L"3 \"Run up\"", L"1 Idle", L"2 Coast down", L"5 A", L"5 B",
                                                         L"7 Same", L"4 Same", L"8 \"Open end"})));
    EXPECT_EQ(std::wstring(table.Name(1)), L"Idle");
    EXPECT_EQ(std::wstring(table.Name(2)), L"Coast");
    EXPECT_EQ(std::wstring(table.Name(3)), L"Run up");
    EXPECT_EQ(std::wstring(table.Name(5)), L"A");
    EXPECT_EQ(std::wstring(table.Name(8)), L"Open end");
    EXPECT_EQ(table.Idx(L"Coast"), 2);
    EXPECT_EQ(table.Idx(L"Coast down"), -1);
    EXPECT_EQ(table.Idx(L"idle"), -1);
    EXPECT_EQ(table.Idx(L"Same"), 4);
    EXPECT_EQ(table.Idx(nullptr), -1);
    ASSERT_NE(table.Name(-1), nullptr);
    EXPECT_EQ(std::wstring(table.Name(-1)), L"");
    EXPECT_FALSE(table.IsValidId(99));
}

TEST(NameTable, BadRowsFailTheReadBlankLinesDoNot) {
    OutputCapture output;
    CDynNameIdTable table(L"<TChannel>");
    CLake lake = SectionLake(L"<TChannel>", {L"1 Housing", L"", L"; comment", L"Housing 9", L"2 Shaft"});
    EXPECT_FALSE(table.ReadTable(lake));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.Idx(L"Shaft"), 2);  // the index follows the rows that were read
    const std::vector<std::wstring> texts = Texts(output);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(
        texts[0],
        L"Error converting parameter sea to parameter tables: 'invalid stoi argument' for substring 'Housing 9'\n");
    EXPECT_EQ(texts[1],
              L"CQParamSeaTypedTable< T >::ReadTable(): Error reading line 'Housing 9' of table '<TChannel>'\n");
    EXPECT_EQ(
        texts[2],
        L"CQParamSeaTypedTable< T >::ReadTable(): Table '<TChannel>', row 2: field 1 is not valid, row left out\n");

    CLake plain;
    plain[L"<TChannel>"] = 1;
    EXPECT_FALSE(table.ReadTable(plain));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.Idx(L"Shaft"), -1);
}

TEST(NameTable, ClearForgetsNamesAndInsertAddsRows) {
    CDynNameIdTable table(L"<TMode>");
    ASSERT_TRUE(table.ReadTable(SectionLake(L"<TMode>", {L"1 Idle"})));
    table.Clear();
    EXPECT_EQ(table.Idx(L"Idle"), -1);
    EXPECT_EQ(std::wstring(table.Name(1)), L"");
    EXPECT_TRUE(table.Insert(2049, QIdxName(L"Virtual")).second);
    EXPECT_FALSE(table.Insert(2049, QIdxName(L"Other")).second);
    EXPECT_EQ(table.Idx(L"Virtual"), 2049);
    EXPECT_EQ(table.Idx(L"Other"), -1);
}
