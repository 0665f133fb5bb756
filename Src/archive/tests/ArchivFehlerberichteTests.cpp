/*
 * Checks the defect lists kept per measurement and the table of defect texts beside them. Asking
 * the container for a measurement's list creates it on first use and returns the same list
 * afterwards, while the find call answers null where no list exists. The fixture gives each test a
 * new collection and container, and the measurements come from that collection. A restart empties
 * both lists and texts.
 */
#include "archive/ArchivFehlerberichte.h"
#include "archive/MessungReferenz.h"

#include <gtest/gtest.h>

namespace {

class FehlerberichteTest : public ::testing::Test {
protected:
    CMessungReferenzSammlung m_collection;
    CArchivFehlerberichtsContainer m_container;
};

TEST_F(FehlerberichteTest, EntriesNumberedPerList) {
    CMessungReferenz* m = m_collection.NeueMessung();
    CArchivFehlerberichtsListe* list = m_container.LiefereFehlerlisteZu(m);
    EXPECT_EQ(m_container.LiefereFehlerlisteZu(m), list);
    EXPECT_EQ(list->DieMessung(), m);
    CArchivFehlerberichtsEintrag* entries[3];
    for (auto& entry : entries)
        entry = list->NeuerEintrag();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[i]->m_index, i);
    // Numbers run from 0 in order of creation, so three entries have 0, 1 and 2, and 3 finds
    // nothing.
    EXPECT_EQ(list->FindeEintragZumIndex(1), entries[1]);
    EXPECT_EQ(list->FindeEintragZumIndex(3), nullptr);
    entries[0]->WerteSetzen(17, 2, 5.0f, 4.0f, 1200.0f, 3.5f);
    EXPECT_EQ(entries[0]->m_code, 17);
    EXPECT_EQ(entries[0]->m_average, 3.5f);
}

TEST_F(FehlerberichteTest, MeasurementsRemovedWithTheirEntries) {
    CMessungReferenz* a = m_collection.NeueMessung();
    CMessungReferenz* b = m_collection.NeueMessung();
    // Removing a measurement without a list must not create one on the way.
    m_container.MessungEntfernen(a);
    EXPECT_EQ(m_container.AnzahlListen(), 0u);
    m_container.LiefereFehlerlisteZu(a)->NeuerEintrag();
    m_container.LiefereFehlerlisteZu(a)->NeuerEintrag();
    m_container.LiefereFehlerlisteZu(b)->NeuerEintrag();
    EXPECT_EQ(m_container.AnzahlEintraege(), 3u);
    m_container.MessungEntfernen(a);
    EXPECT_EQ(m_container.AnzahlEintraege(), 1u);
    EXPECT_EQ(m_container.FindeFehlerlisteZu(a), nullptr);
    ASSERT_NE(m_container.FindeFehlerlisteZu(b), nullptr);
    EXPECT_EQ(m_container.FindeFehlerlisteZu(b)->GetCount(), 1);
    m_container.Neustart();
    EXPECT_EQ(m_container.AnzahlListen(), 0u);
    EXPECT_EQ(m_container.FindeFehlerlisteZu(b), nullptr);
}

TEST_F(FehlerberichteTest, DefectTextsKeepTheirCodeAsId) {
    EXPECT_EQ(m_container.FehlertextEintragen(L"Zu laut", 7), 7);
    // Code 7 already has a text, so a second text for it is refused with 0. A known text keeps its
    // first code: asking for 3 below returns 7.
    EXPECT_EQ(m_container.FehlertextEintragen(L"Klappern", 7), 0);
    EXPECT_EQ(m_container.FehlertextEintragen(L"Zu laut", 3), 7);
    EXPECT_TRUE(m_container.FehlertextIdBekannt(0));
    EXPECT_EQ(std::wstring(m_container.FehlertextZu(7)), L"Zu laut");
    EXPECT_EQ(std::wstring(m_container.FehlertextZu(9)), L"");
    m_container.Neustart();
    EXPECT_FALSE(m_container.FehlertextIdBekannt(7));
}

}  // namespace
