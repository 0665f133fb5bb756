#include "CairnelTestSupport.h"

#include "archive/ProtocolItem.h"
#include "archive/QuinterMFC.h"

#include "Sibrant/SigCurveExt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cairnel_test;

TEST(QuinterMFC, WildcardsMatchesAndOverlay) {
    const CQuinterMFC key(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"Mic");
    struct Case {
        CQuinterMFC pattern;
        bool matches;
    };
    const Case cases[] = {
        {CQuinterMFC(L"*", L"Ch1", L"Loc", L"Spec", L"Max", L"Mic"), true},
        {CQuinterMFC::TheAsterisks(), true},
        {CQuinterMFC(L"Drive", L"ch1", L"Loc", L"Spec", L"Max", L"Mic"), false},
        {CQuinterMFC(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"**"), false},
        {CQuinterMFC(L"Drive", L"Ch1", L"", L"Spec", L"Max", L"Mic"), false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(key.matchesPattern(c.pattern), c.matches) << CString(c.pattern.Mode()).GetString();
    EXPECT_FALSE(key.isPattern());
    EXPECT_TRUE(CQuinterMFC::TheAsterisks().isTotalPattern());
    EXPECT_TRUE(CQuinterMFC::TheAsterisks().IsEmpty());
    EXPECT_FALSE(key.IsEmpty());

    CQuinterMFC open(L"*", L"*", L"Loc", L"*", L"Max", L"Mic");
    const auto flags = open.pattern();
    EXPECT_TRUE(flags[0] && flags[1] && !flags[2] && flags[3] && !flags[4] && !flags[5]);
    EXPECT_TRUE(open.Overlay(CQuinterMFC(L"Coast", L"*", L"x", L"Spec", L"y", L"z")));
    EXPECT_EQ(open, CQuinterMFC(L"Coast", L"*", L"Loc", L"Spec", L"Max", L"Mic"));
    EXPECT_FALSE(open.Overlay(key));
    EXPECT_EQ(open.Channel(), L"Ch1");
}

TEST(QuinterMFC, OrderChannelPlusSensorAndIdentificationTexts) {
    const CQuinterMFC a(L"A", L"b", L"c", L"d", L"e", L"f");
    const CQuinterMFC b(L"A", L"b", L"c", L"d", L"e", L"g");
    EXPECT_TRUE(a < b && b > a && a <= b && !(a >= b) && a <= a && a >= a && !(a < a));
    EXPECT_TRUE(CQuinterMFC(L"B", L"", L"", L"", L"", L"x") > a);

    CQuinterMFC key;
    struct Split {
        wchar_t const* text;
        wchar_t const* channel;
        wchar_t const* sensor;
    };
    const Split splits[] = {
        {L"Ch,Mic", L"Ch", L"Mic"}, {L",Mic", L",Mic", L""}, {L"A,B,C", L"A", L"B,C"}, {L"Plain", L"Plain", L""}};
    for (Split const& s : splits) {
        key.SetChanPlusSensor(s.text);
        EXPECT_EQ(key.Channel(), s.channel) << s.text;
        EXPECT_EQ(key.Sensor(), s.sensor) << s.text;
    }
    EXPECT_EQ(CQuinterMFC(L"M", L"Ch,Mic", L"L", L"I", L"P", L"").Sensor(), L"Mic");
    EXPECT_EQ(CQuinterMFC(L"M", L"Ch,Mic", L"L", L"I", L"P", L"S").GetChanPlusSensor(), L"Ch,Mic,S");

    wchar_t buffer[64];
    ASSERT_TRUE(a.BuildIdentificationString(buffer, 64));
    EXPECT_STREQ(buffer, L"A¦b¦c¦d¦e¦f");
    wchar_t small[11] = L"unchanged";
    EXPECT_FALSE(a.BuildIdentificationString(small, 11));
    EXPECT_STREQ(small, L"unchanged");
    CQuinterMFC read;
    EXPECT_TRUE(read.ReadIdentificationString(buffer));
    EXPECT_EQ(read, a);
    read.ReadIdentificationString(L"only");
    EXPECT_EQ(read.Mode(), L"only");
    EXPECT_TRUE(read.Channel().IsEmpty() && read.Sensor().IsEmpty());
    read.ReadIdentificationString(L"1¦2¦3¦4¦5¦6¦7");
    EXPECT_EQ(read.Sensor(), L"6");
}

TEST(Quinter, IntegerKeys) {
    Quinter::SQuinter a{}, b{};
    Quinter::SQuinterClear(a);
    EXPECT_TRUE(Quinter::SQuinterIsEmpty(a));
    a.id[1] = 5;  // instrument
    b.id[3] = 1;  // location: compared before the instrument
    Quinter::SQuinterClear(b);
    b.id[3] = 1;
    EXPECT_TRUE(Quinter::SQuinterLessThan(a, b));
    EXPECT_FALSE(Quinter::SQuinterLessThan(b, a));
    Quinter::SQuinterCopy(b, a);
    EXPECT_TRUE(Quinter::SQuinterEquals(a, b));
    EXPECT_FALSE(Quinter::SQuinterLessThan(a, b));
    Clavis::RQuinter r{};
    Clavis::RQuinterClear(r);
    EXPECT_EQ(r.id[4], -1);
}

TEST(ProtocolItem, IdentificationTextsAndParsing) {
    CProtocolItem item;
    item.Quinter(CQuinterMFC(L"Drive up", L"Ch:1", L"Loc", L"Spec", L"Max", L"Mic"));
    item.SetType(CProtocolItem::TypeSingleCurve);
    EXPECT_EQ(item.IdentificationString(), L"SC/Drive_up/Spec/Ch_1/Loc/Max");
    item.SetType(7);
    item.Quinter(CQuinterMFC(L" lead", L"C", L"L", L"I", L"P", L"S"));
    EXPECT_EQ(item.IdentificationString(), L" lead/I/C/L/P");

    CString type;
    CQuinterMFC key;
    CProtocolItem::ParseIdentificationString(L"V/M/I/C/L/P/rest", type, key);
    EXPECT_EQ(type, L"V");
    EXPECT_EQ(key.Instrument(), L"I");
    EXPECT_EQ(key.Channel(), L"C");
    EXPECT_EQ(key.Parameter(), L"P/rest");
    EXPECT_EQ(key.Location(), L"L");
    CProtocolItem::ParseIdentificationString(L"D/M/I", type, key);
    EXPECT_EQ(key.Mode(), L"M");
    EXPECT_TRUE(key.Instrument().IsEmpty() && key.Channel().IsEmpty() && key.Parameter().IsEmpty());
    const auto flags = CProtocolItem::pattern(L"C/*/I/*/L/P");
    EXPECT_TRUE(flags[0] && flags[1] && !flags[2] && !flags[3]);
}

TEST(ProtocolItem, EvaluationResetAndCopies) {
    struct Case {
        int mode;
        float value, limit;
        int result;
    };
    const Case cases[] = {{0, 5, 4, -1},
                          {1, 5, 4, 0},
                          {1, 4, 4, 1},
                          {2, 5, 4, 1},
                          {2, 3, 4, 0},
                          {3, 5, 4, 1},
                          {1, std::nanf(""), 4, 0},
                          {2, std::nanf(""), 4, 0}};
    for (Case const& c : cases) {
        CProtocolItem item;
        item.EvalMode(c.mode);
        item.SetValues(c.value, c.limit, 0, 0, true);
        EXPECT_EQ(item.EvalOK(), c.result) << c.mode << " " << c.value;
    }
    CProtocolItem item;
    item.EvalMode(1);
    item.SetValues(2, 3, 4, 5, true);
    item.SetDefectValues(6, 7, 8, 9);
    item.Unit(L"dB");
    item.Definition(L"def");
    item.Store(0);
    item.ResetValues();
    EXPECT_EQ(item.Limit(), 3.f);
    EXPECT_EQ(item.DefCode(), 6);
    EXPECT_EQ(item.ExtCode(), 0);
    EXPECT_TRUE(item.Unit().IsEmpty());
    item.EvalMode(4);
    item.ResetValues();
    EXPECT_EQ(item.Limit(), 0.f);

    CProtocolItem source;
    source.Quinter(CQuinterMFC(L"M", L"C", L"L", L"I", L"P", L"S"));
    source.SetValues(1, 2, 3, 4, true);
    source.Definition(L"not copied");
    CSigCurveExt curve(8);
    source.SetCurve(&curve);
    CProtocolItem target;
    target.Store(0);
    target = source;
    EXPECT_EQ(target.Quinter(), source.Quinter());
    EXPECT_TRUE(target.Definition().IsEmpty());
    EXPECT_EQ(target.ToStore(), 0);
    ASSERT_NE(target.Curve(), nullptr);
    EXPECT_NE(target.Curve(), source.Curve());
    target.SetCurve(nullptr);
    EXPECT_EQ(target.Curve(), nullptr);

    const CMiniProtocolItem mini(source);
    CProtocolItem fromMini;
    fromMini = mini;
    EXPECT_EQ(fromMini.Value(), 1.f);
    EXPECT_EQ(fromMini.Quinter(), source.Quinter());
    EXPECT_FALSE(fromMini.IsMeasured());
    // A default-made mini item refers to nothing: its unit, its other text and its key are empty.
    fromMini.Unit(L"dB");
    fromMini.Specification(L"< 6");
    fromMini = CMiniProtocolItem();
    EXPECT_TRUE(fromMini.Unit().IsEmpty());
    EXPECT_TRUE(fromMini.Specification().IsEmpty());
    EXPECT_EQ(fromMini.Quinter(), CQuinterMFC());
    EXPECT_EQ(fromMini.Value(), 0.f);
}

TEST(ProtocolItem, OrderingOfItems) {
    CProtocolItem a, b;
    a.Quinter(CQuinterMFC(L"M", L"C", L"L", L"I", L"P", L"S"));
    b.Quinter(CQuinterMFC(L"A", L"C", L"L", L"I", L"P", L"T"));
    a.SetType(1);
    b.SetType(2);
    // Either test alone suffices: a smaller key makes the item less whatever its type.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a == b);
    b.SetType(1);
    EXPECT_EQ(a % b, 0);  // mode and sensor are not compared
    b.Quinter(CQuinterMFC(L"A", L"D", L"L", L"I", L"P", L"T"));
    EXPECT_EQ(a % b, -1);
    EXPECT_EQ(b % a, 1);
}

TEST(ProtocolItem, ItemRecordsOfBothLayouts) {
    CProtocolItem item;
    item.Quinter(CQuinterMFC(L"Mode", L"Chan", L"Loc", L"Inst", L"Par", L"Sens"));
    item.Label(std::wstring(250, L'a').c_str());
    item.LongInstName(L"");
    item.SetValues(1.5f, 2.5f, 3.5f, 4.5f, true);
    item.EvalMode(2);
    item.SetType(10);
    item.EntryNumber(42);
    item.Unit(L"m/s²");
    // 198 + 2 bytes: the cut falls inside the last character, which is left out whole.
    item.Specification((std::wstring(198, L'b') + L"é").c_str());
    item.SetDefectValues(1, 2, 3, 4);
    for (int layout : {0, 1}) {
        const auto path = TempPath("item.bin");
        {
            CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
            item.InDateiSchreiben(file, layout);
        }
        CProtocolItem read;
        read.Quinter(CQuinterMFC(L"", L"", L"", L"", L"", L"kept"));
        {
            CFile file(CString(path.c_str()), CFile::modeRead);
            ASSERT_TRUE(read.AusDateiLesen(file, layout));
            EXPECT_EQ(file.GetPosition(), file.GetLength());
        }
        EXPECT_EQ(read.Quinter().Sensor(), L"kept");
        EXPECT_EQ(read.Quinter().Location(), L"Loc");
        EXPECT_EQ(read.Label(), std::wstring(199, L'a').c_str());
        EXPECT_TRUE(read.LongInstName().IsEmpty());
        EXPECT_EQ(read.Limit(), 2.5f);
        EXPECT_EQ(read.Position(), 4.5f);
        EXPECT_EQ(read.Unit(), L"m/s²");
        EXPECT_EQ(read.Specification(), std::wstring(198, L'b').c_str());
        EXPECT_EQ(read.Priority(), 4);
        EXPECT_EQ(read.Type(), 10);
        EXPECT_EQ(read.EntryNumber(), 42);
        EXPECT_EQ(read.IsMeasured(), layout == 0);
        EXPECT_EQ(read.EvalMode(), layout == 0 ? 0 : 2);
        // Every cut of the record fails.
        const std::vector<uint8_t> whole = ReadBytes(path);
        for (size_t length = 0; length < whole.size(); ++length) {
            WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
            CFile cut(CString(path.c_str()), CFile::modeRead);
            CProtocolItem partial;
            EXPECT_FALSE(partial.AusDateiLesen(cut, layout)) << length;
        }
    }
}

TEST(ProtocolItemList, GroupsFindAndPool) {
    CProtocolItemList list;
    CProtocolItem* first = list.AddNewItem(CQuinterMFC(L"Drive", L"C1", L"L", L"I", L"P", L"S"));
    CProtocolItem* second = list.AddNewItem(CQuinterMFC(L"Coast", L"C1", L"L", L"I", L"P", L"S"));
    CProtocolItem* third = list.AddNewItem(CQuinterMFC(L"Drive", L"C2", L"L", L"I", L"P", L"S"));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find(CQuinterMFC(L"*", L"C1", L"L", L"I", L"P", L"S")), first);
    EXPECT_EQ(list.Find(CQuinterMFC(L"Coast", L"*", L"L", L"I", L"P", L"S")), second);
    EXPECT_EQ(list.FindOrAdd(CQuinterMFC(L"Drive", L"*", L"X", L"I", L"P", L"S")), nullptr);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.FindOrAdd(CQuinterMFC(L"Drive", L"C2", L"L", L"I", L"P", L"S")), third);
    list.FindOrAdd(CQuinterMFC(L"Drive", L"C3", L"L", L"I", L"P", L"S"))->Measured(true);
    third->Measured(true);
    third->SetType(6);
    EXPECT_EQ(list.GetMeasuredCount(), 2);
    std::vector<CProtocolItem const*> found;
    list.FindItems(found, CQuinterMFC(L"Drive", L"*", L"*", L"*", L"*", L"*"), true, 2, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], third);

    // Walk order: groups in order, items in order.
    std::vector<CProtocolItem*> walked;
    CProtocolItemList::Position pos = list.GetHeadPosition();
    while (CProtocolItem* item = list.GetNext(pos))
        walked.push_back(item);
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked[0], first);
    EXPECT_EQ(walked[1], third);
    EXPECT_EQ(walked[3], second);

    pos = list.GetHeadPosition();
    EXPECT_TRUE(list.RemoveAt(pos, false));
    EXPECT_EQ(list.GetAt(pos), third);
    EXPECT_EQ(list.GetUnusedCount(), 1);
    EXPECT_EQ(list.AddNewItem(CQuinterMFC(L"New", L"", L"", L"", L"", L"")), first);
    list.CleanAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetUnusedCount(), 4);
    EXPECT_EQ(list.GetMeasuredCount(), 0);
    CProtocolItemList::Position empty = list.GetHeadPosition();
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(list.RemoveAt(empty, true));
}
