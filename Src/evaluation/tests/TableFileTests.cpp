#include "evaluation/QEvFileTable.h"

#include "VerdanTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace verdantest;

namespace {

using SValueTable = CQParamFileTypedTable<CUniqueTreeMap<QClavis, QEvStoreSValue>>;
using HistoryTable = CQParamFileTypedTable<CUniqueTreeMap<QIdx7, QEvStoreSValue>>;
using KeyTable = CQParamFileTypedTable<CUniqueTreeMap<QClavis, QIdx1>>;
using LearnSValueTable = CQParamFileTypedTable<std::map<QClavis, QEvLearnSValue>>;
using LearnCurveTable = CQParamFileTypedTable<std::map<QClavis, QEvLearnCurve>>;

QEvStoreSValue SValue(float value, float position, int state, int extra, float limit, float reference) {
    QEvStoreSValue v(value, position, QVInstrumentParam::eval_mode_t(state), limit, reference);
    v.Extra = extra;
    return v;
}

// The rows of the golden files, as make_golden.py makes them.
void FillSValues(SValueTable& table) {
    table[QClavis(3, 1001, 1, 2, 150, 7)] = SValue(1.5f, 1200.0f, 2, 0, 2.0f, 1.25f);
    table[QClavis(3, 1001, 1, 1, 150, 7)] = SValue(-0.25f, 0.0f, 0, 9, 0.0f, 0.0f);
    table[QClavis(1, 1002, 4, 2, 151, 1)] = SValue(3.4028235e38f, -3.4028235e38f, 3, -1, 1e-7f, 42.0f);
}

void FillKeys(KeyTable& table) {
    table[QClavis(3, 2001, 1, 2, 152, 7)] = QIdx1(0);
    table[QClavis(1, 2001, 4, 2, 153, 1)] = QIdx1(1);
    table[QClavis(3, 3500, 2, 5, 152, 7)] = QIdx1(2);
}

void FillLearnSValues(LearnSValueTable& table) {
    QEvLearnSValue a(5, 12, 1, 2.5f, 6.5f);
    a.StartTime = 1700000000;
    a.UpdateTime = 1700000100;
    QEvLearnSValue b(-1, 3, 0, -1.0f, 1.0f);
    b.StartTime = -5;
    b.UpdateTime = 0x123456789;
    table[QClavis(3, 1001, 1, 2, 150, 7)] = a;
    table[QClavis(2, 1001, 1, 2, 150, 7)] = b;
}

void FillLearnCurves(LearnCurveTable& table) {
    QEvLearnCurve learned;
    learned.Remaining = 4;
    learned.LearnCount = 2;
    learned.StartTime = 1700000000;
    learned.UpdateTime = 1700000200;
    learned.Average() = MakeCurve({1.0f, 2.0f, 3.0f}, 0.5f);
    learned.SqAverage() = MakeCurve({1.0f, 4.0f, 9.0f}, 0.5f);
    QEvLearnCurve empty;
    empty.StartTime = empty.UpdateTime = 1700000000;
    table[QClavis(3, 2100, 1, 2, 150, 7)] = learned;
    table[QClavis(3, 2100, 1, 3, 150, 7)] = empty;
}

template <class Table>
std::string Written(TempFolder const& folder, Table& table) {
    return WrittenBytes(folder, [&](CFile& f) { EXPECT_TRUE(table.WriteToFile(f)); });
}

template <class Table>
bool Read(TempFolder const& folder, std::string const& bytes, Table& table) {
    return ReadFrom(folder, bytes, [&](CFile& f) { return table.ReadFromFile(f); });
}

}  // namespace

TEST(TableFiles, EveryKeyAndValueTypeWritesTheGoldenBytes) {
    TempFolder folder;
    SValueTable svalues(L"<EvStoreSValue>");
    FillSValues(svalues);
    EXPECT_EQ(Written(folder, svalues), ReadBytes(Fixture("table_svalue.bin")));
    KeyTable keys(L"<EvTrackScalarStoreQuinter2KeyTable>");
    FillKeys(keys);
    EXPECT_EQ(Written(folder, keys), ReadBytes(Fixture("table_keymap.bin")));
    LearnSValueTable learnValues(L"<LearnSValue>");
    FillLearnSValues(learnValues);
    EXPECT_EQ(Written(folder, learnValues), ReadBytes(Fixture("table_learn_svalue_v2.bin")));
    LearnCurveTable learnCurves(L"<LearnCurve>");
    FillLearnCurves(learnCurves);
    EXPECT_EQ(Written(folder, learnCurves), ReadBytes(Fixture("table_learn_curve_v2.bin")));
}

TEST(TableFiles, PythonFilesReadToEqualTables) {
    TempFolder folder;
    SValueTable svalues(L"<EvStoreSValue>");
    ASSERT_TRUE(Read(folder, ReadBytes(Fixture("table_svalue.bin")), svalues));
    SValueTable expected(L"<EvStoreSValue>");
    FillSValues(expected);
    ASSERT_EQ(svalues.size(), expected.size());
    for (auto const& [key, value] : expected) {
        ASSERT_EQ(svalues.count(key), 1u);
        EXPECT_EQ(svalues.at(key).tuple(), value.tuple());
        EXPECT_EQ(svalues.at(key).context(), 22u);
        EXPECT_EQ(svalues.at(key).expire(), 1);
    }

    KeyTable keys(L"<Keys>");
    ASSERT_TRUE(Read(folder, ReadBytes(Fixture("table_keymap.bin")), keys));
    EXPECT_EQ(keys.at(QClavis(3, 3500, 2, 5, 152, 7)).part[0], 2);

    LearnSValueTable v2(L"<LearnSValue>");
    ASSERT_TRUE(Read(folder, ReadBytes(Fixture("table_learn_svalue_v2.bin")), v2));
    LearnSValueTable expectedLearn(L"<LearnSValue>");
    FillLearnSValues(expectedLearn);
    for (auto const& [key, value] : expectedLearn)
        EXPECT_EQ(v2.at(key).tuple(), value.tuple());

    LearnSValueTable v1(L"<LearnSValue>");
    ASSERT_TRUE(Read(folder, ReadBytes(Fixture("table_learn_svalue_v1.bin")), v1));
    QEvLearnSValue const& old = v1.at(QClavis(2, 1001, 1, 2, 150, 7));
    EXPECT_EQ(std::make_tuple(old.Remaining, old.LearnCount, old.Learning, old.Mean, old.MeanSquares),
              std::make_tuple(-1, 3u, 0, -1.0f, 1.0f));
    EXPECT_GT(old.StartTime, 1700000000) << "the time of reading";

    for (const char* name : {"table_learn_curve_v2.bin", "table_learn_curve_v1.bin"}) {
        LearnCurveTable curves(L"<LearnCurve>");
        ASSERT_TRUE(Read(folder, ReadBytes(Fixture(name)), curves)) << name;
        QEvLearnCurve const& learned = curves.at(QClavis(3, 2100, 1, 2, 150, 7));
        EXPECT_EQ(learned.Remaining, 4);
        ASSERT_GE(learned.Average().size(), 2u);
        EXPECT_EQ(learned.SqAverage().data()[1], 4.0f);
        EXPECT_EQ(learned.Average().XUnit(0), Hz());
        EXPECT_EQ(curves.at(QClavis(3, 2100, 1, 3, 150, 7)).Average().size(), 0u) << "presence flag 0";
    }
}

TEST(TableFiles, CutFilesKeepTheRowsBeforeTheCut) {
    TempFolder folder;
    const std::string golden = ReadBytes(Fixture("table_svalue.bin"));
    const size_t row = 24 + 24;
    for (size_t cut = 0; cut < golden.size(); ++cut) {
        SValueTable table(L"<EvStoreSValue>");
        table[QClavis(9, 9, 9, 9, 9, 9)] = QEvStoreSValue();
        EXPECT_FALSE(Read(folder, golden.substr(0, cut), table)) << cut;
        if (cut < 28)
            EXPECT_EQ(table.size(), 1u) << "an unreadable header leaves the table: " << cut;
        else
            EXPECT_EQ(table.size(), (cut - 28) / row) << cut;
    }
    for (const char* name : {"table_learn_curve_v2.bin", "table_learn_svalue_v1.bin", "table_keymap.bin"}) {
        const std::string bytes = ReadBytes(Fixture(name));
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            LearnCurveTable curves(L"<LearnCurve>");
            LearnSValueTable values(L"<LearnSValue>");
            KeyTable keys(L"<Keys>");
            const std::string part = bytes.substr(0, cut);
            EXPECT_FALSE(Read(folder, part, curves) && Read(folder, part, values) && Read(folder, part, keys))
                << name << " " << cut;
        }
    }
}

TEST(TableFiles, HugeCountsAndForeignVersionsFail) {
    TempFolder folder;
    std::string golden = ReadBytes(Fixture("table_svalue.bin"));
    std::string huge = golden;
    huge[24] = 0;
    huge[25] = 0;
    huge[26] = 0;
    huge[27] = char(0x80);
    SValueTable table(L"<EvStoreSValue>");
    EXPECT_FALSE(Read(folder, huge, table));
    EXPECT_EQ(table.size(), 3u) << "the rows that are there";

    struct Case {
        size_t at;
        char byte;
        const char* what;
    } const cases[] = {{4, '-', "magic"}, {16, 2, "key version"}, {20, 2, "value version"}};
    for (Case const& c : cases) {
        std::string bad = golden;
        bad[c.at] = c.byte;
        SValueTable t(L"<EvStoreSValue>");
        EXPECT_FALSE(Read(folder, bad, t)) << c.what;
    }

    // The size word is written and not checked: any value reads the same rows.
    SValueTable expected(L"<EvStoreSValue>");
    ASSERT_TRUE(Read(folder, golden, expected));
    for (uint32_t size : {0u, 20u, 27u, 99u, 0xFFFFFFFFu}) {
        std::string other = golden;
        for (int i = 0; i < 4; ++i)
            other[static_cast<size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFFu);
        SValueTable t(L"<EvStoreSValue>");
        EXPECT_TRUE(Read(folder, other, t)) << size;
        EXPECT_TRUE(std::equal(t.begin(), t.end(), expected.begin(), expected.end(), [](auto const& a, auto const& b) {
            return a.first == b.first && Bits(a.second.Value) == Bits(b.second.Value);
        })) << size;
    }

    // A learned curve announced present whose average is empty.
    LearnCurveTable curves(L"<LearnCurve>");
    QEvLearnCurve broken;
    broken.Average() = MakeCurve({}, 0.5f);
    broken.SqAverage() = MakeCurve({1.0f}, 0.5f);
    LearnCurveTable source(L"<LearnCurve>");
    source[QClavis(1, 1, 1, 1, 1, 1)] = broken;
    std::string bytes = Written(folder, source);
    EXPECT_TRUE(Read(folder, bytes, curves)) << "written with flag 0";
    const size_t flag = 28 + 24 + 28;
    bytes[flag] = 1;
    std::string curve = WrittenBytes(folder, [&](CFile& f) { broken.Average().WriteToFile(f); });
    bytes += curve + curve;
    EXPECT_FALSE(Read(folder, bytes, curves));
}

TEST(TableFiles, DuplicateKeysKeepTheFirstRowAndEmptyTablesRoundTrip) {
    TempFolder folder;
    KeyTable empty(L"<Keys>");
    const std::string bytes = Written(folder, empty);
    EXPECT_EQ(bytes.size(), 28u);
    KeyTable read(L"<Keys>");
    read[QClavis()] = QIdx1(4);
    EXPECT_TRUE(Read(folder, bytes, read));
    EXPECT_TRUE(read.empty());

    std::string golden = ReadBytes(Fixture("table_keymap.bin"));
    // Row 2 takes row 1's key.
    const std::string rows = golden.substr(28);
    std::string twice =
        golden.substr(0, 28) + rows.substr(0, 28) + rows.substr(0, 24) + rows.substr(52, 4) + rows.substr(56);
    EXPECT_TRUE(Read(folder, twice, read));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.begin()->second.part[0], 1);
}

TEST(TableFiles, DumpListsAtMostOneRowMoreThanTheLimit) {
    SValueTable table(L"<EvStoreSValue>");
    for (int i = 1; i <= 5; ++i)
        table[QClavis(i, 1001, 1, 2, 150, 7)] =
            QEvStoreSValue(0.5f * static_cast<float>(i), 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f);
    OutputCapture output;
    table.Dump(2);
    EXPECT_EQ(output.text(), L"<-\t<EvStoreSValue>\n"
                             L"   1:\t1 1001 1 2 150 7 | 0.5 0 0 0 0 0\n"
                             L"   2:\t2 1001 1 2 150 7 | 1 0 0 0 0 0\n"
                             L"   3:\t3 1001 1 2 150 7 | 1.5 0 0 0 0 0\n"
                             L"... more ...\n"
                             L"->\t<EvStoreSValue>\n");
    for (auto const& report : output.reports()) {
        EXPECT_EQ(report.category, PrWin::CatParameterDataBase);
        EXPECT_EQ(report.style, PrWin::StyleLine);
    }
}
