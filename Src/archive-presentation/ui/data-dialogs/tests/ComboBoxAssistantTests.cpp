// The combo-box assistant over a real combo box: entries read back whole from the sorted items,
// the no-choice entry, selection by id (and member) through the item text, a missing id leaving
// the selection, Clear releasing the entries while returned copies stay, and no item chosen by
// being added.

#include "archive-presentation/ui/data-dialogs/ComboBoxAssistant.h"

#include "platform/ui/ComboBox.h"

#include "FacettaTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test runs once for each combo-box style given at the end of the file. The box is a real
// sorted child window, so an item's position depends on its text and not on the order of adding.
class ComboAssistentTest : public ::testing::TestWithParam<DWORD> {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // A failed ASSERT in SetUp ends it and keeps the test body from running on windows that do
        // not exist.
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Combo host", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                    nullptr));
        ASSERT_TRUE(m_combo.Create(WS_VISIBLE | CBS_SORT | GetParam(), CRect(10, 10, 160, 120), &m_host, 77));
    }
    void TearDown() override {
        // The child goes before its parent.
        m_combo.DestroyWindow();
        m_host.DestroyWindow();
    }
    std::vector<std::wstring> Items() {
        std::vector<std::wstring> texte;
        for (int i = 0; i < m_combo.GetCount(); ++i) {
            CString text;
            m_combo.GetLBText(i, text);
            texte.emplace_back(text.GetString());
        }
        return texte;
    }
    // Joins id, name and member into one text such as "3|Farbe|" and the member's number, so that
    // one comparison covers the whole entry.
    std::wstring Gewaehlt() {
        const CIdNamePair entry = m_assistent.GetSelectedItem();
        return std::to_wstring(entry.ID()) + L"|" + entry.Name().GetString() + L"|" +
               std::to_wstring(entry.Member().Int());
    }
    // The entry that stands for no choice: id -1, name "-" and the member ANY.
    static std::wstring Keine() { return L"-1|-|" + std::to_wstring(CMember::ANY.Int()); }

    CWnd m_host;
    CComboBox m_combo;
    // Bound to m_combo, so it has to be declared after it.
    CComboBoxAssistant m_assistent{m_combo};
};

// Selecting -1, the id of the no-choice entry, must not pick an item either.
TEST_P(ComboAssistentTest, AnEmptyBoxAndAnEmptyListChooseNothing) {
    EXPECT_EQ(Gewaehlt(), Keine());
    m_assistent.SetItems({});
    EXPECT_EQ(m_combo.GetCount(), 0);
    EXPECT_EQ(Gewaehlt(), Keine());
    m_assistent.SelectById(-1);
    EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
}

TEST_P(ComboAssistentTest, EntriesComeBackWholeFromTheSortedItemsAndAreSelectedByIdThroughTheirText) {
    const CMember key = CMember::ADDITIONAL_KEY;
    // The ids are out of alphabetical order, and "Farbe" is also the beginning of "Farbe2": a
    // search by prefix could take the wrong item for id 3.
    m_assistent.SetItems({CIdNamePair(7, L"Farbe2", key), CIdNamePair(3, L"Farbe", key), CIdNamePair(9, L"Bediener", key)});
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Bediener", L"Farbe", L"Farbe2"}));
    // Added, not chosen.
    EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(Gewaehlt(), Keine());
    const std::wstring k = L"|" + std::to_wstring(key.Int());
    struct Fall {
        long id;
        std::wstring gewaehlt;
    };
    // The cases run in sequence on one box: 42 is unknown and leaves 7 chosen, and -1 leaves 9.
    const Fall faelle[] = {{3, L"3|Farbe" + k}, {7, L"7|Farbe2" + k}, {42, L"7|Farbe2" + k}, {9, L"9|Bediener" + k},
                           {-1, L"9|Bediener" + k}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.id);
        m_assistent.SelectById(fall.id);
        EXPECT_EQ(Gewaehlt(), fall.gewaehlt);
    }
    // By id and member: the member must agree as well.
    m_assistent.SelectByIdAndMember(3, CMember::ADDITIONAL_VALUE.Int());
    // Id 3 exists but has another member, so the choice stays at 9.
    EXPECT_EQ(Gewaehlt(), L"9|Bediener" + k);
    m_assistent.SelectByIdAndMember(3, key.Int());
    EXPECT_EQ(Gewaehlt(), L"3|Farbe" + k);
    // An entry added later sorts in; the chosen one stays chosen.
    m_assistent.AddItem(CIdNamePair(11, L"Anna", CMember::ADDITIONAL_VALUE));
    EXPECT_EQ(Items().front(), L"Anna");
    // "Anna" moves "Farbe" from index 1 to 2; the selection must follow the item and not the
    // index.
    EXPECT_EQ(Gewaehlt(), L"3|Farbe" + k);
    m_assistent.SelectById(11);
    EXPECT_EQ(Gewaehlt(), L"11|Anna|" + std::to_wstring(CMember::ADDITIONAL_VALUE.Int()));
}

TEST_P(ComboAssistentTest, TwoEntriesOfOneNameSelectTheFirstItemOfThatNameIgnoringCase) {
    const CMember value = CMember::ADDITIONAL_VALUE;
    m_assistent.SetItems({CIdNamePair(1, L"rot", value), CIdNamePair(2, L"ROT", value), CIdNamePair(3, L"blau", value)});
    m_assistent.SelectById(2);
    const CIdNamePair gewaehlt = m_assistent.GetSelectedItem();
    CString erstes;
    // Which of "rot" and "ROT" sorts first is left open; the box itself is asked, and the entry
    // returned must match the item found.
    m_combo.GetLBText(m_combo.FindStringExact(-1, L"rot"), erstes);
    EXPECT_EQ(gewaehlt.Name(), erstes);
    EXPECT_EQ(m_combo.GetCurSel(), m_combo.FindStringExact(-1, L"ROT"));
}

TEST_P(ComboAssistentTest, ClearEmptiesTheBoxAndACopyTakenBeforeStaysValid) {
    m_assistent.SetItems({CIdNamePair(5, L"gelb", CMember::ADDITIONAL_VALUE)});
    m_assistent.SelectById(5);
    const CIdNamePair kopie = m_assistent.GetSelectedItem();
    m_assistent.Clear();
    EXPECT_EQ(m_combo.GetCount(), 0);
    EXPECT_EQ(Gewaehlt(), Keine());
    // The copy owns its values: it is read after the box and the entries have been emptied.
    EXPECT_EQ(kopie.ID(), 5);
    EXPECT_EQ(kopie.Name(), L"gelb");
    // SetItems replaces what was there.
    m_assistent.SetItems({CIdNamePair(6, L"blau", CMember::ADDITIONAL_VALUE)});
    m_assistent.SetItems({CIdNamePair(8, L"rot", CMember::ADDITIONAL_VALUE)});
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"rot"});
    // Id 6 went with the first list, so selecting it changes nothing, and nothing was chosen
    // before.
    m_assistent.SelectById(6);
    EXPECT_EQ(Gewaehlt(), Keine());
}

TEST_P(ComboAssistentTest, AnItemAddedWithoutTheAssistantGivesNoEntry) {
    m_combo.AddString(L"fremd");
    m_combo.SetCurSel(0);
    // An item is selected, but no entry of the assistant stands behind it, so the result is the
    // no-choice entry.
    EXPECT_EQ(Gewaehlt(), Keine());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComboAssistentTest, ::testing::Values(CBS_DROPDOWN, CBS_DROPDOWNLIST),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                             // The returned text becomes the end of the test's name, so a failure
                             // shows which style it belongs to.
                             return info.param == CBS_DROPDOWN ? "DropDown" : "DropDownList";
                         });

}  // namespace
