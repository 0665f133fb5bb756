// The combo-box assistant on real combo boxes (unsorted and sorted): entries copied and kept as
// long as the box shows them, item data pointing at them, selection by id and by id and member
// through the item text, the empty selection, and copies that outlive a clear.

#include "archive-presentation/ui/data-dialogs/ComboBoxAssistant.h"

#include "platform/ui/ComboBox.h"

#include "FacettaTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ComboBoxAssistantTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(
            m_fenster.CreateEx(0, nullptr, L"Assistent", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_kombi.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | (GetParam() ? CBS_SORT : 0),
                                   CRect(5, 5, 205, 155), &m_fenster, 4711));
    }
    void TearDown() override {
        m_kombi.DestroyWindow();
        m_fenster.DestroyWindow();
    }
    std::vector<std::wstring> Texte() const {
        std::vector<std::wstring> texte;
        for (int i = 0; i < m_kombi.GetCount(); ++i) {
            CString text;
            m_kombi.GetLBText(i, text);
            texte.emplace_back(text.GetString());
        }
        return texte;
    }
    std::wstring Gewaehlt() const {
        CString text;
        if (m_kombi.GetCurSel() >= 0)
            m_kombi.GetLBText(m_kombi.GetCurSel(), text);
        return text.GetString();
    }
    static CIdNamePairList Eintraege() {
        return {CIdNamePair(3, L"Farbe2", CMember::AdditionalKey()), CIdNamePair(1, L"Farbe", CMember::AdditionalKey()),
                CIdNamePair(7, L"Linie", CMember::AdditionalValue()), CIdNamePair(8, L"Linie", CMember::Bench()),
                CIdNamePair(9, L"Schicht", CMember::AdditionalKey())};
    }

    CWnd m_fenster;
    CComboBox m_kombi;
};

}  // namespace

TEST_P(ComboBoxAssistantTest, AnEmptyBoxGivesTheAnyEntryAndAnEmptyListLeavesItEmpty) {
    CComboBoxAssistant assistent(&m_kombi);
    assistent.SetItems({});
    EXPECT_EQ(m_kombi.GetCount(), 0);
    const CIdNamePair leer = assistent.GetSelectedItem();
    EXPECT_EQ(leer.ID(), -1);
    EXPECT_EQ(leer.Name(), L"-");
    EXPECT_EQ(leer.Member(), CMember::Any());
    assistent.SelectById(1);
    EXPECT_EQ(m_kombi.GetCurSel(), CB_ERR);
}

TEST_P(ComboBoxAssistantTest, ItemsCarryTheirEntriesAndSelectionGoesByIdThroughTheText) {
    CComboBoxAssistant assistent(&m_kombi);
    assistent.SetItems(Eintraege());
    EXPECT_EQ(assistent.Entries(), 5u);
    const std::vector<std::wstring> erwartet =
        GetParam() ? std::vector<std::wstring>{L"Farbe", L"Farbe2", L"Linie", L"Linie", L"Schicht"}
                   : std::vector<std::wstring>{L"Farbe2", L"Farbe", L"Linie", L"Linie", L"Schicht"};
    EXPECT_EQ(Texte(), erwartet);
    for (int i = 0; i < m_kombi.GetCount(); ++i) {
        const auto* eintrag = static_cast<const CIdNamePair*>(m_kombi.GetItemDataPtr(i));
        ASSERT_NE(eintrag, nullptr);
        CString text;
        m_kombi.GetLBText(i, text);
        EXPECT_EQ(eintrag->Name(), text);
    }
    // "Farbe" is not "Farbe2": the exact text.
    assistent.SelectById(1);
    EXPECT_EQ(Gewaehlt(), L"Farbe");
    CIdNamePair gewaehlt = assistent.GetSelectedItem();
    EXPECT_EQ(gewaehlt.ID(), 1);
    EXPECT_EQ(gewaehlt.Member(), CMember::AdditionalKey());
    assistent.SelectById(3);
    EXPECT_EQ(assistent.GetSelectedItem().Name(), L"Farbe2");
    // An id no entry has leaves the selection.
    assistent.SelectById(42);
    EXPECT_EQ(assistent.GetSelectedItem().ID(), 3);
    // Two entries of one name: the first item of the name, whichever entry was meant.
    assistent.SelectByIdAndMember(8, CMember::Bench().Int());
    EXPECT_EQ(m_kombi.GetCurSel(), m_kombi.FindStringExact(-1, L"Linie"));
    const CIdNamePair erste = assistent.GetSelectedItem();
    EXPECT_EQ(erste.Name(), L"Linie");
    // Id right, member wrong: nothing changes.
    assistent.SelectById(9);
    assistent.SelectByIdAndMember(9, CMember::Bench().Int());
    EXPECT_EQ(assistent.GetSelectedItem().ID(), 9);
    assistent.SelectByIdAndMember(7, CMember::AdditionalValue().Int());
    EXPECT_EQ(Gewaehlt(), L"Linie");
}

TEST_P(ComboBoxAssistantTest, ACopyOutlivesTheClearAndSetItemsStartsAgain) {
    CComboBoxAssistant assistent(&m_kombi);
    assistent.SetItems(Eintraege());
    assistent.SelectById(9);
    const CIdNamePair kopie = assistent.GetSelectedItem();
    assistent.Clear();
    EXPECT_EQ(m_kombi.GetCount(), 0);
    EXPECT_EQ(assistent.Entries(), 0u);
    EXPECT_EQ(kopie.ID(), 9);
    EXPECT_EQ(kopie.Name(), L"Schicht");
    EXPECT_EQ(assistent.GetSelectedItem().ID(), -1);
    // An item added in another way carries no entry and is not known to the assistant.
    const int fremd = m_kombi.AddString(L"Fremd");
    m_kombi.SetCurSel(fremd);
    EXPECT_EQ(assistent.GetSelectedItem().ID(), -1);
    assistent.SetItems({CIdNamePair(5, L"Neu", CMember::AdditionalKey())});
    EXPECT_EQ(Texte(), std::vector<std::wstring>{L"Neu"});
    assistent.SelectById(5);
    EXPECT_EQ(assistent.GetSelectedItem().Name(), L"Neu");
    // Added one by one after the list.
    assistent.AddItem(CIdNamePair(6, L"Dazu", CMember::AdditionalValue()));
    assistent.SelectByIdAndMember(6, CMember::AdditionalValue().Int());
    EXPECT_EQ(assistent.GetSelectedItem().ID(), 6);
    EXPECT_EQ(assistent.Entries(), 2u);
    // The item text is found without regard to case, from the top.
    assistent.SetItems(
        {CIdNamePair(1, L"farbe", CMember::AdditionalKey()), CIdNamePair(2, L"FARBE", CMember::Bench())});
    assistent.SelectById(2);
    EXPECT_EQ(m_kombi.GetCurSel(), 0);
    EXPECT_EQ(std::wstring(assistent.GetSelectedItem().Name().GetString()), Texte().front());
    if (!GetParam()) {
        EXPECT_EQ(assistent.GetSelectedItem().ID(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sortierung, ComboBoxAssistantTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Sorted") : std::string("Unsorted");
                         });
