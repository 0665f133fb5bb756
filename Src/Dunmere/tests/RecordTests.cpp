/*
 * Checks the parameter records on their own and through tables of one section, without filling a
 * parameter store. Most tests set the fields of a record directly and run a list of cases through
 * its conversions, such as values, shadow masks, keys, units and virtual mode numbers. The row
 * tests let ReadTable parse a text line from a SectionLake and compare RowText with the expected
 * line, which checks reading and writing together. One test queries a shared record from several
 * threads and relies on the queries being read-only.
 */
#include "Dunmere/QParamTable.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtRecords.h"

#include "DunmereTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <list>
#include <string>
#include <thread>
#include <vector>

using namespace dunmeretest;

namespace {

std::wstring W(const CString& text) { return std::wstring(text.GetString()); }

QVIpCalcParameter CalcValue(const wchar_t* text) {
    QVIpCalcParameter record;
    // wcscpy does not check the length, so a text passed here has to fit into Val with its closing
    // zero.
    std::wcscpy(record.Val, text);
    return record;
}

TEST(CalcParameter, ValuesAsIntegerFloatAndText) {
    // An empty text is -1 as integer but 0 as float, while unreadable text is 0 in both. The
    // integer drops the fraction toward zero, -3.75 to -3, and a number beyond 32 bits stops at
    // 2147483647 instead of wrapping.
    struct Case {
        const wchar_t* text;
        int32_t asInt;
        float asFloat;
    };
    const Case cases[] = {
        {L"", -1, 0.0f},        {L"abc", 0, 0.0f},   {L" 12x", 12, 12.0f},
        {L"-3.75", -3, -3.75f}, {L"0.25", 0, 0.25f}, {L"99999999999", 2147483647, 99999999999.0f},
    };
    for (const Case& c : cases) {
        const QVIpCalcParameter record = CalcValue(c.text);
        EXPECT_EQ(record.ValueInt(), c.asInt) << platform::WideToUtf8(c.text);
        EXPECT_FLOAT_EQ(record.ValueFloat(), c.asFloat) << platform::WideToUtf8(c.text);
        EXPECT_EQ(record.ValueText(), record.Val);
    }
    const QVIpCalcParameter copy = CalcValue(L"a + b");
    QVIpCalcParameter assigned;
    assigned = copy;
    EXPECT_EQ(std::wstring(QVIpCalcParameter(copy).Val), L"a + b");
    EXPECT_EQ(std::wstring(assigned.Val), L"a + b");
}

TEST(CalcParameter, QuotedTextIsReadWholeAndWrittenBackPlain) {
    using Table = CQParamSeaTypedTable<CDbUniqueMap<QIdx2, QVIpCalcParameter>>;
    Table table(L"<TIpCalcParameter>", nullptr);
    OutputCapture output;
    // Two rows share the key 17 11. The second is dropped without making ReadTable fail, which
    // leaves two entries from three rows.
    const CLake lake = SectionLake(L"<TIpCalcParameter>", {L"17 3 \"a + b\"", L"17 11 0.25", L"17 11 0.5"});
    EXPECT_TRUE(table.ReadTable(lake));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(std::wstring(table.find(QIdx2(17, 3))->second.ValueText()), L"a + b");
    EXPECT_FLOAT_EQ(table.find(QIdx2(17, 11))->second.ValueFloat(), 0.25f);  // the first row read wins
    // The quotes come back because the text has blanks; a plain word such as NOK in the row tests
    // is written without them.
    EXPECT_EQ(Table::RowText(QIdx2(17, 3), table.find(QIdx2(17, 3))->second), L"17 3 \"a + b\"");
}

TEST(CalcParameter, DisplayTextsWithTheirFallbacks) {
    // Names exist for 0 to 42. Of the other numbers tested, 43 and -5 get the general text with #
    // and the number, -1 gets it without a number, and 100 meets a text of its own.
    EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumText(11)), L"Avg. const.");
    EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumText(0)), L"Calculation");
    EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumText(42)), L"Polygon mode");
    EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumText(43)), L"Calculation parameter #43");
    EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumText(-5)), L"Calculation parameter #-5");
    EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumText(100)), L"not defined");  // resource 200
    EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumText(-1)), L"Calculation parameter");

    // The list starts with old content because the function must replace it and not append: 43
    // texts result, not 45.
    std::list<CString> texts = {CString(L"old"), CString(L"older")};
    EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumTexts(texts), 43u);
    ASSERT_EQ(texts.size(), 43u);
    EXPECT_EQ(W(texts.front()), L"Calculation");
    EXPECT_EQ(W(texts.back()), L"Polygon mode");

    // The value is not always a position in the list of texts: 34 knows the value 4, though its
    // list below has 3 entries. A pair without a text gives an empty one, such as value 7 of
    // number 0, whose list of 7 ends at 6.
    struct Sub {
        int number, value;
        const wchar_t* text;
    };
    const Sub subs[] = {
        {9, 7, L"RMS below"}, {34, 4, L"Shifting time"}, {5, 1, L""},        {0, 7, L""}, {0, 2, L"Maximum"},
        {27, 0, L"invalid"},  {33, 3, L"Quantile 90%"},  {2, 6, L"Maximum"},
    };
    for (const Sub& s : subs)
        EXPECT_EQ(W(QVIpCalcParameter::GetCalcParamEnumSubText(s.number, s.value)), s.text)
            << s.number << " " << s.value;

    // A number without texts for its values, such as 5 or 40, still gives one entry, the
    // placeholder (0).
    struct List {
        int number;
        uint32_t count;
        const wchar_t* last;
    };
    const List lists[] = {{0, 7, L"Log. sum"},   {2, 9, L"Sum"},           {9, 5, L"Sum below"},
                          {27, 5, L"Rel.Magn."}, {33, 4, L"Quantile 90%"}, {34, 3, L"Maximum force"},
                          {5, 1, L"(0)"},        {40, 1, L"(0)"}};
    for (const List& l : lists) {
        std::list<CString> values = {CString(L"stale")};
        EXPECT_EQ(QVIpCalcParameter::GetCalcParamEnumSubTexts(l.number, values), l.count) << l.number;
        ASSERT_EQ(values.size(), l.count) << l.number;
        if (l.last != nullptr) {
            EXPECT_EQ(W(values.back()), l.last) << l.number;
        }
    }
    // Values 1 and 7 of number 2 have no text. A numbered placeholder holds their place, so the
    // index in the list stays equal to the value.
    std::list<CString> interpretation;
    QVIpCalcParameter::GetCalcParamEnumSubTexts(2, interpretation);
    const std::vector<CString> v(interpretation.begin(), interpretation.end());
    EXPECT_EQ(W(v[1]), L"(1)");
    EXPECT_EQ(W(v[7]), L"(7)");
}

TEST(ErrorRecords, ShadowBitsExternalKeysAndUserNameKeys) {
    struct Bit {
        int32_t group;
        uint32_t bit;
    };
    // Group n sets bit n - 1, so 3 gives 4 and 32 gives the top bit. The count wraps after 32,
    // group 33 sharing the bit of group 1, and groups of 0 or less have no bit.
    for (const Bit& b : {Bit{1, 1u}, Bit{32, 0x80000000u}, Bit{33, 1u}, Bit{0, 0u}, Bit{-4, 0u}, Bit{3, 4u}}) {
        QVErrorCode code;
        code.ShadowGroup = b.group;
        EXPECT_EQ(code.ShadowGroupBit(), b.bit) << b.group;
    }
    QVShadowGroupProperty shadow;
    shadow.ShadowMask = 0xFF;
    // The mask for group n loses the bits of groups 1 to n and keeps the higher ones: 0xFF without
    // its low three bits is 0xF8. Groups of 0 or less give an empty mask.
    EXPECT_EQ(shadow.EffectiveMask(3), 0xF8u);
    EXPECT_EQ(shadow.EffectiveMask(0), 0u);
    EXPECT_EQ(shadow.EffectiveMask(-1), 0u);
    shadow.ShadowMask = -1;
    // No group lies above 32. Shifting a 32-bit value by 32 is undefined in C++, so this end of
    // the range has its own check.
    EXPECT_EQ(shadow.EffectiveMask(32), 0u);
    EXPECT_EQ(shadow.EffectiveMask(31), 0x80000000u);

    QVExternalError external;
    // The error code does not enter the key.
    external.ErrorCode = 512;
    EXPECT_EQ(static_cast<QClavis>(external), QClavis());  // a short first line: every part -1
    external.ModeId = 6;
    external.InstrumentId = 9000;
    external.InstrParamId = 9100;
    EXPECT_EQ(static_cast<QClavis>(external), QClavis(6, 9000, -1, -1, 9100, -1));

    QClavis clavis(5, -1, -1, -1, -1, -1);
    // The mode already in the passed key is kept, since the index has none: 5 stays in front. The
    // third index part, 7, moves to the end of the key.
    QVClavisUserNames::Clavis(QIdx5(1001, 3, 7, 2, 40), clavis);
    EXPECT_EQ(clavis, QClavis(5, 1001, 3, 2, 40, 7));
}

TEST(SignalUnit, UnitFromIndexOrTextLeavesTheTextAsRead) {
    struct Case {
        int32_t index, exponent;
        const wchar_t* text;
        bool empty;
        unsigned unit;
        short unitExponent;
    };
    const Case cases[] = {
        {1, 0, L"----", true, 0, 0},   // "----" with an index that selects the text: no unit
        {5, -1, L"old", false, 5, 0},  // exponents 1 and -1 count as 0
        {5, 1, L"old", false, 5, 0},  {5, 3, L"old", false, 5, 3},
        {0, 0, L"----", true, 0, 0},  // index 0 is the no-unit entry of the class
        {-1, 0, L"----", true, 0, 0},
    };
    for (const Case& c : cases) {
        QVAppSignalProperty record;
        record.UnitIndex = c.index;
        record.UnitExponent = c.exponent;
        std::wcscpy(record.UnitText, c.text);
        const CMeasuringUnit unit = record.Unit();
        EXPECT_EQ(unit.empty(), c.empty) << c.index;
        EXPECT_EQ(unit.unit(), c.unit) << c.index;
        EXPECT_EQ(unit.exponent(), c.unitExponent) << c.index;
        EXPECT_EQ(std::wstring(record.UnitText), c.text) << c.index;
    }
    // Index 30 takes the unit from the text, as an index of -1 does.
    QVAppSignalProperty fromText;
    fromText.UnitIndex = 30;
    std::wcscpy(fromText.UnitText, L"m/s\u00B2");
    QVAppSignalProperty reference;
    reference.UnitIndex = -1;
    std::wcscpy(reference.UnitText, L"m/s\u00B2");
    EXPECT_FALSE(fromText.Unit().empty());
    // Compared with a record of index -1 and not with a number, so the test holds whatever number
    // the unit has.
    EXPECT_EQ(fromText.Unit().unit(), reference.Unit().unit());
}

// Readers on several threads ask the same record for its unit while others read its text: the
// text never changes (it was rewritten by each query before).
TEST(SignalUnit, ConcurrentQueriesLeaveTheRecordUnchanged) {
    QVAppSignalProperty record;
    record.UnitIndex = 5;
    record.UnitExponent = 3;
    std::wcscpy(record.UnitText, L"as read");
    const QVAppSignalProperty& shared = record;
    const unsigned expected = shared.Unit().unit();
    std::vector<std::thread> threads;
    // One counter per thread: the threads write to different elements and need no lock. The
    // counters may be read only after the joins below.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (shared.Unit().unit() != expected || std::wcscmp(shared.UnitText, L"as read") != 0)
                    ++wrong[t];
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(VirtualModes, BaseModeExtensionAndGeneration) {
    struct Case {
        int mode, base, extension;
        bool isVirtual;
    };
    // A mode is extension * 2048 + base, so 12388 splits into 6 and 100. Negative numbers are not
    // split; both functions hand them back unchanged, even -4096, a multiple of 2048.
    const Case cases[] = {
        {2047, 2047, 0, false}, {2048, 0, 1, true},           {2048 * 6 + 100, 100, 6, true}, {0, 0, 0, false},
        {-1, -1, -1, false},    {-4096, -4096, -4096, false}, {100, 100, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQtParamInstance::VirtMode2BaseMode(c.mode), c.base) << c.mode;
        EXPECT_EQ(CQtParamInstance::VirtMode2Extension(c.mode), c.extension) << c.mode;
        EXPECT_EQ(CQtParamInstance::IsVirtualMode(c.mode), c.isVirtual) << c.mode;
    }
    EXPECT_EQ(CQtParamInstance::GenerateVirtMode(100, 6), 2048 * 6 + 100);
    // A base mode of -1 passes through and gets no extension.
    EXPECT_EQ(CQtParamInstance::GenerateVirtMode(-1, 6), -1);
    // One split dimension: class index 2, variant Z is class value 5, stored as digit 6.
    EXPECT_EQ(CQtParamInstance::VirtMode2Extension(CQtParamInstance::GenerateVirtMode(3, 6)) % 64, 6);
}

// Reads one line into a fresh table of that record; the first row's write-back text, or "-"
// when no row was kept, and whether a missing field was reported.
template <class K, class R>
std::pair<std::wstring, bool> ReadOneLine(const wchar_t* line) {
    using Table = CQParamSeaTypedTable<CDbUniqueMap<K, R>>;
    Table table(L"<TTest>", nullptr);
    OutputCapture output;
    // The return value is ignored because some lines are meant to fail; the result is judged by
    // the table and the captured text.
    table.ReadTable(SectionLake(L"<TTest>", {line}));
    const bool missing = output.text().find(L"missing, defaults kept") != std::wstring::npos;
    if (table.empty())
        return {L"-", missing};
    return {Table::RowText(table.begin()->first, table.begin()->second), missing};
}

// The example rows of the record tables read into their records and are written back in line
// order; first lines that lack fields take the defaults and are reported.
TEST(RecordRows, ExampleRowsReadAndWriteBack) {
    struct Case {
        // A pointer to the matching ReadOneLine instance lets one array hold rows for records of
        // different types.
        std::pair<std::wstring, bool> (*read)(const wchar_t*);
        const wchar_t* line;
        const wchar_t* writtenBack;
        bool missing;
    };
    // A short first line is filled up: 100 alone comes back as 100 -1 0 -1 0, with missing set. A
    // field that is present but does not fit drops the row instead, and missing then stays false.
    // 4294967295 is accepted in a QVIpLearnParameter row, while 4294967296 does not fit a mode
    // field, nor 2147483648 a shadow mask.
    const Case cases[] = {
        {ReadOneLine<QIdx1, QVModeProps>, L"100 3 128 0 1", L"100 3 128 0 1", false},
        {ReadOneLine<QIdx1, QVModeProps>, L"100", L"100 -1 0 -1 0", true},
        {ReadOneLine<QIdx1, QVLearnProcedures>, L"4 10 3 0.9 \"Base run\"", L"4 10 3 0.9 \"Base run\"", false},
        {ReadOneLine<QClavis, QVIpParamAndStore>, L"3 2 1 5 40 -1 17 0.5 3 1 10", L"3 2 1 5 40 -1 17 0.5 3 1 10",
         false},
        {ReadOneLine<QClavis, QVIpRunTest>, L"-1 11 -1 -1 -1 -1", L"-1 11 -1 -1 -1 -1 1", true},
        {ReadOneLine<QClavis, QVIpRunTest>, L"-1 11 -1 -1 -1 -1 0", L"-1 11 -1 -1 -1 -1 0", false},
        {ReadOneLine<QClavis, QVIpLearnParameter>, L"3 2 1 5 40 -1 4 4102444800 4294967295 4102448400",
         L"3 2 1 5 40 -1 4 4102444800 4294967295 4102448400", false},
        {ReadOneLine<QClavis, QVIpSvTrackPolygon>, L"-1 -1 -1 -1 40 -1 2 -1 41 -1 0.5 1 1000 3000 5 5",
         L"-1 -1 -1 -1 40 -1 2 -1 41 -1 0.5 1 1000 3000 5 5", false},
        {ReadOneLine<QIdx1, QVChannelProperty>, L"12 5", L"12 5 -1", true},
        {ReadOneLine<QIdx1, QVLocationProperty>, L"5 4 3 1", L"5 4 3 1", false},
        {ReadOneLine<QIdx1, QVAppSignalProperty>, L"20 2 \"1/min s\" 0 5 -1", L"20 2 \"1/min s\" 0 5 -1", false},
        {ReadOneLine<QIdx1, QVErrorCode>, L"512 512", L"512 512 \"\" -1 -1 0", true},
        {ReadOneLine<QIdx1, QVErrorGroup>, L"3 2 4 NOK Noise", L"3 2 4 NOK Noise", false},
        {ReadOneLine<QIdx1, QVExternalError>, L"0 9000 -1 9000 -1 -1 9000 -1", L"0 9000 -1 9000 -1 -1 9000 -1", false},
        {ReadOneLine<QIdx5, QVClavisUserNames>, L"1001 3 -1 2 40 OilTemp", L"1001 3 -1 2 40 OilTemp 0 1", true},
        {ReadOneLine<QIdx1, QVAutoModeSelector>, L"1 3 1001 1 5 150 -1 0 80 2", L"1 3 1001 1 5 150 -1 0 80 2", false},
        {ReadOneLine<QIdx1, QVAutoModeSelector>, L"1 3 1001 1", L"1 3 1001 1 -1 -1 -1 0 0 -1", true},
        {ReadOneLine<QIdx2, QVRefIdx>, L"7 2 3", L"7 2 3", false},
        {ReadOneLine<QIdx3, QVSensorConfiguration>, L"2 0 14 31", L"2 0 14 31", false},
        {ReadOneLine<QIdx3, QVTriggerParams>, L"1 3 1 7 1 1000 5000 250 0 0 0 -1 0",
         L"1 3 1 7 1 1000 5000 250 0 0 0 -1 0", false},
        {ReadOneLine<QIdx2, QVResampling>, L"4 100 12 -1 3", L"4 100 12 -1 3 1024 1 1 1 50 -1", true},
        {ReadOneLine<QIdx2, QVResampling>, L"4 100 12 -1 3 1024 1 8 0 50 -1", L"4 100 12 -1 3 1024 1 8 0 50 -1", false},
        // Out of range or of the wrong type: reported, left out.
        {ReadOneLine<QIdx1, QVModeProps>, L"100 3 4294967296", L"-", false},
        {ReadOneLine<QIdx1, QVBaseOrder>, L"2 fast", L"-", false},
        {ReadOneLine<QIdx1, QVShadowGroupProperty>, L"3 2147483648", L"-", false},
    };
    for (const Case& c : cases) {
        const auto [text, missing] = c.read(c.line);
        EXPECT_EQ(text, c.writtenBack) << platform::WideToUtf8(c.line);
        EXPECT_EQ(missing, c.missing) << platform::WideToUtf8(c.line);
    }
}

}  // namespace
