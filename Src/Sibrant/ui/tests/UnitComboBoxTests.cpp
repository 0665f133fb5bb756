// The unit and SI-prefix combo boxes on real combo-box windows.

#include "Sibrant/ui/UnitComboBoxes.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

// Gives each test fresh boxes in a real parent window, because selection and item data are kept by
// the controls themselves.
class UnitCombos : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // The parent must exist before the boxes, which are created as its children. ASSERT_TRUE
        // ends the setup at the first failure, so no box is created without a parent.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"units", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(units.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 5, 150, 200), &parent, 1));
        ASSERT_TRUE(prefixes.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(160, 5, 250, 200), &parent, 2));
    }
    // Destroying the parent also destroys its child windows, so the boxes need no call of their
    // own.
    void TearDown() override { parent.DestroyWindow(); }
    CString SelectedText(CComboBox& box) {
        CString text;
        if (box.GetCurSel() >= 0)
            box.GetLBText(box.GetCurSel(), text);
        return text;
    }

    CWnd parent;
    CMeasuringUnitComboBox units;
    CSiPrefixComboBox prefixes;
};

TEST_F(UnitCombos, KiloHertzSelectsHertzAndPrefixKiloAndReadsBackWithoutPrefix) {
    CMeasuringUnit const kiloHertz(CMeasuringUnit::muHertz, 3);
    units.Prepare(kiloHertz);
    prefixes.Prepare(kiloHertz);
    ASSERT_EQ(units.GetCount(), 30);
    EXPECT_EQ(SelectedText(units), CString(CMeasuringUnit::UnitString(CMeasuringUnit::muHertz)));
    EXPECT_EQ(SelectedText(prefixes), CString(L"k"));
    // The unit box knows nothing of the prefix, so the 3 of kilohertz comes back as 0. The
    // reference points into the box and changes with its next Retrieve or SetSelection.
    CMeasuringUnit const& back = units.Retrieve();
    EXPECT_EQ(back.unit(), CMeasuringUnit::muHertz);
    EXPECT_EQ(back.exponent(), 0);
    EXPECT_EQ(back.power(), 1);
    EXPECT_EQ(back.flags(), 0u);

    // "k" turns Pa into kPa and leaves the rest.
    CMeasuringUnit pascal(CMeasuringUnit::muPascal, 0, 2);
    prefixes.RetrieveExponent(pascal);
    EXPECT_EQ(pascal.exponent(), 3);
    EXPECT_EQ(pascal.unit(), CMeasuringUnit::muPascal);
    EXPECT_EQ(pascal.power(), 2);
}

TEST_F(UnitCombos, ValuesWithoutItemSelectNothing) {
    // This index lies past the fixed units the list is filled with, so no row carries it.
    units.Prepare(CMeasuringUnit(CMeasuringUnit::muFixedCount + 3));
    EXPECT_EQ(units.GetCurSel(), -1);
    EXPECT_FALSE(units.SetSelection(CMeasuringUnit(40)));
    EXPECT_TRUE(units.Retrieve().empty());

    prefixes.Prepare(static_cast<short>(-4));
    EXPECT_EQ(prefixes.GetCurSel(), -1);
    EXPECT_EQ(prefixes.CurrentExponent(), -4) << "kept while nothing is selected";
    // Reading back with nothing selected overwrites the remembered -4 with 0.
    EXPECT_EQ(prefixes.Retrieve(), 0);
    // 15 has no row while -15 has one, which shows that the sign survives storage as item data.
    EXPECT_FALSE(prefixes.SetSelection(static_cast<short>(15)));
    EXPECT_TRUE(prefixes.SetSelection(static_cast<short>(-15)));
    EXPECT_EQ(SelectedText(prefixes), CString(L"f"));
}

TEST(UnitMaps, MapsHoldTheSameChoices) {
    // The stale entry must go, otherwise the map would count 11. The second fill reuses the map,
    // so the negative prefix keys have to vanish too for exactly 30.
    std::map<int, CString> map{{99, L"stale"}};
    CSiPrefixComboBox::FillIdNameMap(map);
    EXPECT_EQ(map.size(), 10u);
    EXPECT_EQ(map.at(-6), CString(L"\u00B5"));
    EXPECT_EQ(map.at(0), CString(L"(1)"));
    EXPECT_EQ(map.at(12), CString(L"T"));
    CMeasuringUnitComboBox::FillIdNameMap(map);
    EXPECT_EQ(map.size(), 30u);
    EXPECT_EQ(map.at(CMeasuringUnit::muVolt), CString(CMeasuringUnit::UnitString(CMeasuringUnit::muVolt)));
}

}  // namespace
