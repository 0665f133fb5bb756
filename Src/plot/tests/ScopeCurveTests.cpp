// Curve list: numbering, drawing order, pools, markers and data ownership.

#include "ScopeTestItem.h"
#include "plot/ScopeCurve.h"

#include <gtest/gtest.h>

TEST(ScopeCurveList, NumbersFollowRequestOrSmallestFree) {
    CnScopeCurveList list;
    EXPECT_EQ(5, list.NewCurve(5, false)->Id);
    // Number 5 is taken, so the request falls back to the smallest free number, 1. Zero and
    // negative requests go the same way and give 2, 3 and 4, then 6 because 5 is still in use.
    EXPECT_EQ(1, list.NewCurve(5, false)->Id);
    EXPECT_EQ(2, list.NewCurve(0, false)->Id);
    EXPECT_EQ(3, list.NewCurve(-4, false)->Id);
    EXPECT_EQ(4, list.NewCurve(0, false)->Id);
    EXPECT_EQ(6, list.NewCurve(0, false)->Id);
    EXPECT_EQ(nullptr, list.RemoveCurve(42));
    EXPECT_EQ(6u, list.Anzahl());
    // Removing 3 leaves a gap among 1 to 6, and the next curve without a wish fills it instead of
    // becoming 7.
    ASSERT_NE(nullptr, list.RemoveCurve(3));
    EXPECT_EQ(nullptr, list.KurveSuchen(3));
    EXPECT_EQ(3, list.NewCurve(0, false)->Id);
}

TEST(ScopeCurveList, RecycledCurveCarriesNoTrace) {
    CnScopeCurveList list;
    CTestItem item(0, 1, 0, 1);
    CnScopeCurve* c = list.NewCurve(7, false);
    // With true the curve holds its own copy of the item, so recycling has to drop both the data
    // pointer and the ownership flag.
    c->SetData(&item, true);
    c->Name = L"old";
    c->Pane = 3;
    c->Sichtbar = false;
    c->AddPointMark(1.f, L"m", 0);
    list.AlleKurvenEntfernen();
    CnScopeCurve* again = list.NewCurve(0, false);
    // The same address comes back, so the object was reused, and whatever was set above must have
    // been reset on the way.
    EXPECT_EQ(c, again);
    EXPECT_EQ(1, again->Id);
    EXPECT_EQ(nullptr, again->Daten);
    EXPECT_FALSE(again->EigeneKopie);
    EXPECT_TRUE(again->Name.IsEmpty());
    EXPECT_EQ(0u, again->Pane);
    EXPECT_TRUE(again->Sichtbar);
    EXPECT_TRUE(again->Marken.empty());
}

TEST(ScopeCurveList, WalkOfAPaneSkipsHiddenAndOtherPanesInDrawingOrder) {
    CnScopeCurveList list;
    // Odd numbers land in pane 1 and even ones in pane 0. With 3 hidden, pane 1 still shows 1 and
    // 5.
    for (int i = 1; i <= 5; ++i)
        list.NewCurve(i, false)->Pane = i % 2;
    list.KurveSuchen(3)->Sichtbar = false;
    list.NewCurve(9, true)->Pane = 1;  // head: drawn first
    CnScopeCurveList::Position pos;
    std::vector<int> order;
    for (CnScopeCurve* c = list.FirstVisibleCurve(1, pos); c; c = list.NextVisibleCurve(1, pos))
        order.push_back(c->Id);
    EXPECT_EQ((std::vector<int>{9, 1, 5}), order);
    // The two moves swap the ends of the walk: 5 goes to the front with 1, and 9 goes to the back
    // with 0, which leaves 1 in the middle.
    list.MoveCurve(list.KurveSuchen(5), 1);
    list.MoveCurve(list.KurveSuchen(9), 0);
    order.clear();
    for (CnScopeCurve* c = list.FirstVisibleCurve(1, pos); c; c = list.NextVisibleCurve(1, pos))
        order.push_back(c->Id);
    EXPECT_EQ((std::vector<int>{5, 1, 9}), order);
}

TEST(ScopeCurve, DataErrorsThrowTheScopeCodes) {
    CnScopeCurveList list;
    CnScopeCurve* c = list.NewCurve(0, false);
    EXPECT_THROW(c->SetData(nullptr, false), int);
    try {
        c->NeueDaten(nullptr, false);
        // FAIL returns from the test and throws nothing, so the handler for int cannot swallow it.
        FAIL();
    } catch (int code) {
        EXPECT_EQ(1, code);
    }
    CTestFixedItem fixed(0, 1, 0, 1);
    try {
        c->SetData(&fixed, true);
        FAIL();
    } catch (int code) {
        EXPECT_EQ(2, code);
    }
    // Both attempts above failed, so the curve still has no data whose name could be set.
    EXPECT_THROW(c->NameSetzen(L"x"), int);
}

// A copy that cannot be made leaves the curve with the data it held, never with a deleted item.
TEST(ScopeCurve, ACopyThatCannotBeMadeKeepsTheHeldData) {
    struct Case {
        const char* name;
        bool owned;
        bool throughNewData;
    };
    const Case cases[] = {
        {"owned copy, set data", true, false},
        {"owned copy, new data of another type", true, true},
        {"borrowed item, set data", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CnScopeCurveList list;
        CnScopeCurve* c = list.NewCurve(0, false);
        CTestItem item(0, 2, 0, 1);
        item.SetName(CString(L"held"));
        c->SetData(&item, k.owned);
        // For an owned case this is the curve's private copy, for the borrowed case it is the
        // address of item itself. Either way the pointer must survive the failed call.
        CVisDataItem* const held = c->Daten;
        CTestFixedItem fixed(0, 1, 0, 1);
        // Zero stands for "nothing thrown", so a call that succeeds by mistake fails the check for
        // code 2.
        int code = 0;
        try {
            if (k.throughNewData)
                c->NeueDaten(&fixed, false);
            else
                c->SetData(&fixed, true);
        } catch (int thrown) {
            code = thrown;
        }
        EXPECT_EQ(2, code);
        EXPECT_EQ(held, c->Daten);
        EXPECT_EQ(k.owned, c->EigeneKopie);
        ASSERT_NE(nullptr, c->Daten);
        EXPECT_STREQ(L"held", c->Daten->Name());
        // Bit 4 reports a change of data type. It stays clear because the curve still holds an
        // item of the first type.
        EXPECT_EQ(0u, c->NeueDaten(&item, false) & 4u);
    }
}

TEST(ScopeCurve, NewDataReportsNameUnitAndTypeChanges) {
    CnScopeCurveList list;
    CnScopeCurve* c = list.NewCurve(0, false);
    CTestItem held(0, 1, 0, 1);
    c->SetData(&held, true);
    CVisDataItem* copy = c->Daten;
    EXPECT_NE(&held, copy);

    CTestItem renamed(0, 2, 0, 2);
    renamed.SetName(L"other");
    // The results are bits: 1 for the name, 2 for the unit, 4 for the type. The range grows from 1
    // to 2 here as well, but that is not reported.
    EXPECT_EQ(1, c->NeueDaten(&renamed, true));
    EXPECT_EQ(copy, c->Daten);  // copied into the owned item
    EXPECT_EQ(2.f, c->Daten->XRange().second);

    CTestArray map(0, 1, 0, 1);
    // The name matches the held one, so the type is the only difference and the result is exactly
    // 4.
    map.SetName(L"other");
    EXPECT_EQ(4, c->NeueDaten(&map, true));
    EXPECT_NE(&map, c->Daten);
    EXPECT_TRUE(c->Daten->DtIsArray());
    EXPECT_TRUE(c->EigeneKopie);

    CTestArray seconds(0, 1, 0, 1);
    seconds.SetName(L"other");
    seconds.ZUnit() = CMeasuringUnit(CMeasuringUnit::muSecond);
    EXPECT_EQ(2, c->NeueDaten(&seconds, true));
}

TEST(ScopeCurve, MarkersActOnTheFirstAddedAndCutTexts) {
    CnScopeCurveList list;
    CnScopeCurve* c = list.NewCurve(0, false);
    c->Farbe = 0x00123456;
    // The text of 40 characters is cut to 31. With -1 as last argument the mark takes the curve's
    // colour 0x123456 under the alpha value 0xC8.
    KurvenMarke* first = c->AddPointMark(2.f, CString(L'a', 40).GetString(), -1);
    KurvenMarke* second = c->AddRangeMark(2.f, 3.f, L"b", 2);
    EXPECT_EQ(31u, std::wstring(first->Text).size());
    EXPECT_EQ(0xC8123456u, first->ArgbFarbe);
    EXPECT_EQ(2, second->Art);
    // Both marks start at 2, and the one added first wins. Removing at 2 takes away that one
    // alone, after which the second is found at the same place.
    EXPECT_EQ(first, c->MarkAt(2.f));
    EXPECT_EQ(second, c->MarkNumber(1));
    EXPECT_EQ(nullptr, c->MarkNumber(2));
    EXPECT_TRUE(c->RemoveMark(2.f));
    EXPECT_EQ(second, c->MarkAt(2.f));
    EXPECT_FALSE(c->RemoveMark(9.f));
}
