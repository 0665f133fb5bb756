// The multiple-selection dialog, offscreen and driven by clicks: the stored choice on the right,
// the rest on the left, both sorted by name; the move buttons enabled by a marked row; "&>>",
// "&<<", double clicks, "*>>" and "<<*"; OK hands the working choice to the model in the order
// it was made and writes it to the sea with the model, Cancel changes nothing; an empty choice
// is refused with the message unless allowed or the model is empty; entries of one name told
// apart by their ids; the lists on light red and light green.

#include "archive-presentation/database/Mehrfachauswahl.h"
#include "archive-presentation/ui/database/MultiselectionDialog.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace {

using MS = CMultiselectionDialog;

class MehrfachauswahlDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_sprache = GetThreadUILanguage();
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
        for (auto [id, name] : std::vector<std::pair<long, const wchar_t*>>{
                 {1, L"Stand 3"}, {2, L"Stand 1"}, {3, L"stand 2"}, {4, L"Pr\u00fcfstand"}, {5, L"Stand 1"}})
            m_alle.emplace_back(id, name, CMember::BENCH);
    }
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
        SetThreadUILanguage(m_sprache);
    }
    static std::vector<std::wstring> Zeilen(CWnd& dialog, int id) {
        auto* liste = static_cast<CListBox*>(dialog.GetDlgItem(id));
        std::vector<std::wstring> texte;
        for (int i = 0; i < liste->GetCount(); ++i) {
            CString text;
            liste->GetText(i, text);
            auto* paar = static_cast<CIdNamePair*>(liste->GetItemDataPtr(i));
            texte.push_back(std::wstring(text.GetString()) + L"#" + (paar ? std::to_wstring(paar->ID()) : L"?"));
        }
        return texte;
    }
    // A click on the row whose pair has the id (with Ctrl: added to the marked rows).
    static bool Klick(CWnd& dialog, int listId, long ident, bool ctrl = false, bool doppelt = false) {
        auto* liste = static_cast<CListBox*>(dialog.GetDlgItem(listId));
        for (int i = 0; i < liste->GetCount(); ++i) {
            auto* paar = static_cast<CIdNamePair*>(liste->GetItemDataPtr(i));
            if (paar == nullptr || paar->ID() != ident)
                continue;
            CRect rect;
            liste->GetItemRect(i, &rect);
            const CPoint mitte = rect.CenterPoint();
            if (doppelt)
                platform::ui::SendClick(liste->GetSafeHwnd(), mitte.x, mitte.y, true);
            else if (ctrl)
                platform::ui::SendClickWithKeys(liste->GetSafeHwnd(), mitte.x, mitte.y, {VK_CONTROL});
            else
                platform::ui::SendClick(liste->GetSafeHwnd(), mitte.x, mitte.y);
            platform::ui::PumpPending();
            return true;
        }
        return false;
    }
    static std::vector<long> Ids(CIdNamePairList const& paare) {
        std::vector<long> ids;
        for (CIdNamePair const& p : paare)
            ids.push_back(p.ID());
        return ids;
    }
    CIdNamePairList Mit(std::vector<long> const& ids) const {
        CIdNamePairList paare;
        for (long id : ids)
            for (CIdNamePair const& p : m_alle)
                if (p.ID() == id)
                    paare.push_back(p);
        return paare;
    }

    seatest::ScopedSeas m_seen;
    CResourceSea m_sea;
    CIdNamePairList m_alle;
    std::vector<std::wstring> boxen;

private:
    platform::MessageBoxHook m_vorher;
    LANGID m_sprache = 0;
};

TEST_F(MehrfachauswahlDialogTest, MovesByButtonsAndDoubleClicksAndOkStoresTheChoiceInItsOrder) {
    {
        CMultiselectionListe modell(m_alle, L"Staende", &m_sea);
        modell.AuswahlSetzen(Mit({3, 1}));
        MS dialog(modell, false);
        INT_PTR antwort = 0;
        facettatest::DuringModal(
            [&] { antwort = dialog.DoModal(); }, {[&] {
                EXPECT_EQ(facettatest::ControlText(dialog, MS::IdNichtGewaehltText), L"&Nicht ausgew\u00e4hlt: ");
                // Sorted by name regardless of case; the two "Stand 1" told apart by their ids.
                EXPECT_EQ(Zeilen(dialog, MS::IdNichtGewaehlt),
                          (std::vector<std::wstring>{L"Pr\u00fcfstand#4", L"Stand 1#2", L"Stand 1#5"}));
                EXPECT_EQ(Zeilen(dialog, MS::IdGewaehlt), (std::vector<std::wstring>{L"stand 2#3", L"Stand 3#1"}));
                EXPECT_FALSE(facettatest::ControlEnabled(dialog, MS::IdRein));
                EXPECT_FALSE(facettatest::ControlEnabled(dialog, MS::IdRaus));
                // Two marked rows go right with "&>>" and join the choice in the list's order.
                ASSERT_TRUE(Klick(dialog, MS::IdNichtGewaehlt, 5));
                EXPECT_TRUE(facettatest::ControlEnabled(dialog, MS::IdRein));
                EXPECT_FALSE(facettatest::ControlEnabled(dialog, MS::IdRaus));
                ASSERT_TRUE(Klick(dialog, MS::IdNichtGewaehlt, 4, true));
                EXPECT_TRUE(facettatest::ClickControl(dialog, MS::IdRein));
                EXPECT_EQ(Zeilen(dialog, MS::IdNichtGewaehlt), (std::vector<std::wstring>{L"Stand 1#2"}));
                EXPECT_EQ(Ids(dialog.Arbeitsauswahl()), (std::vector<long>{3, 1, 4, 5}));
                EXPECT_FALSE(facettatest::ControlEnabled(dialog, MS::IdRein));
                // A double click on the right sends the row back.
                ASSERT_TRUE(Klick(dialog, MS::IdGewaehlt, 1, false, true));
                EXPECT_EQ(Ids(dialog.Arbeitsauswahl()), (std::vector<long>{3, 4, 5}));
                EXPECT_EQ(Zeilen(dialog, MS::IdNichtGewaehlt), (std::vector<std::wstring>{L"Stand 1#2", L"Stand 3#1"}));
                // Marked on the right, "&<<" sends back.
                ASSERT_TRUE(Klick(dialog, MS::IdGewaehlt, 4));
                EXPECT_TRUE(facettatest::ControlEnabled(dialog, MS::IdRaus));
                EXPECT_TRUE(facettatest::ClickControl(dialog, MS::IdRaus));
                EXPECT_EQ(Ids(dialog.Arbeitsauswahl()), (std::vector<long>{3, 5}));
                // A double click on the left takes one.
                ASSERT_TRUE(Klick(dialog, MS::IdNichtGewaehlt, 2, false, true));
                EXPECT_EQ(Ids(dialog.Arbeitsauswahl()), (std::vector<long>{3, 5, 2}));
                EXPECT_EQ(Zeilen(dialog, MS::IdGewaehlt),
                          (std::vector<std::wstring>{L"Stand 1#5", L"Stand 1#2", L"stand 2#3"}));
                facettatest::RenderPicture(dialog, "pellion-multiple-selection.png");
                EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
            }});
        EXPECT_EQ(antwort, IDOK);
        EXPECT_EQ(Ids(modell.Auswahl()), (std::vector<long>{3, 5, 2}));
        EXPECT_EQ(modell.AuswahlText(), L"stand 2, Stand 1, Stand 1");
    }
    // The model wrote the choice in its order when it went.
    std::vector<std::wstring> zeilen;
    CResourceList liste(&m_sea, L"Staende");
    for (bool mehr = liste.GotoHead(); mehr; mehr = liste.GotoNext())
        zeilen.push_back(std::to_wstring(liste.GetCurrentLine()->GetInt(0)) + L"|" +
                         liste.GetCurrentLine()->GetString(1).GetString());
    EXPECT_EQ(zeilen, (std::vector<std::wstring>{L"3|stand 2", L"5|Stand 1", L"2|Stand 1"}));
    EXPECT_TRUE(boxen.empty());
}

TEST_F(MehrfachauswahlDialogTest, AllButtonsAndTheRefusedEmptyChoice) {
    CMultiselectionListe modell(m_alle, CString(), &m_sea);
    modell.AuswahlSetzen(Mit({2}));
    MS dialog(modell, false);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); },
                             {[&] {
                                  EXPECT_TRUE(facettatest::ClickControl(dialog, MS::IdAlleRein));
                                  EXPECT_TRUE(Zeilen(dialog, MS::IdNichtGewaehlt).empty());
                                  EXPECT_EQ(Zeilen(dialog, MS::IdGewaehlt).size(), 5u);
                                  EXPECT_EQ(Ids(dialog.Arbeitsauswahl()), (std::vector<long>{1, 2, 3, 4, 5}));
                                  EXPECT_TRUE(facettatest::ClickControl(dialog, MS::IdAlleRaus));
                                  EXPECT_TRUE(Zeilen(dialog, MS::IdGewaehlt).empty());
                                  EXPECT_EQ(Zeilen(dialog, MS::IdNichtGewaehlt).size(), 5u);
                                  EXPECT_TRUE(dialog.Arbeitsauswahl().empty());
                                  // OK on the empty choice: the message, and the dialog stays.
                                  EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                                  ASSERT_EQ(boxen.size(), 1u);
                                  EXPECT_EQ(boxen[0], L"Bitte w\u00e4hlen Sie mindestens einen Wert aus!");
                                  EXPECT_TRUE(dialog.IsWindowVisible());
                                  ASSERT_TRUE(Klick(dialog, MS::IdNichtGewaehlt, 4, false, true));
                              },
                              [&] {
                                  EXPECT_TRUE(dialog.IsWindowVisible());
                                  EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                              }});
    EXPECT_EQ(antwort, IDOK);
    EXPECT_EQ(Ids(modell.Auswahl()), std::vector<long>{4});
}

TEST_F(MehrfachauswahlDialogTest, CancelLeavesTheModelAndEmptyChoicesPassWhereAllowed) {
    struct Fall {
        const char* name;
        bool alleEintraege;
        bool leerErlaubt;
        bool abbrechen;
        INT_PTR antwort;
        std::vector<long> danach;
    };
    const Fall faelle[] = {
        {"cancel", true, false, true, IDCANCEL, {2}},
        {"empty allowed", true, true, false, IDOK, {}},
        {"empty model", false, false, false, IDOK, {}},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        boxen.clear();
        CMultiselectionListe modell(fall.alleEintraege ? m_alle : CIdNamePairList(), CString(), &m_sea);
        modell.AuswahlSetzen(fall.alleEintraege ? Mit({2}) : CIdNamePairList());
        MS dialog(modell, fall.leerErlaubt);
        INT_PTR antwort = 0;
        facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                     EXPECT_TRUE(facettatest::ClickControl(dialog, MS::IdAlleRaus));
                                     EXPECT_TRUE(facettatest::ClickControl(dialog, fall.abbrechen ? IDCANCEL : IDOK));
                                 }});
        EXPECT_EQ(antwort, fall.antwort);
        EXPECT_EQ(Ids(modell.Auswahl()), fall.danach);
        EXPECT_TRUE(boxen.empty());
    }
}

// A plain dialog: a position stored under its title is not taken, and none is written.
TEST_F(MehrfachauswahlDialogTest, APlainDialogKeepsNoPlaceBetweenRuns) {
    CResourceSea* vorlieben = CSeaBase::PreferenceSea();
    ASSERT_NE(vorlieben, nullptr);
    CResourceEntry* position = vorlieben->CreateEntry(L"Mehrfachauswahl-Dialog-Fensterpos", 0);
    for (int wert : {333, 444, 700, 1100})
        position->SetInt(wert, position->NValues());
    CMultiselectionListe modell(m_alle, CString(), &m_sea);
    MS dialog(modell, false);
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 CString titel;
                                 dialog.GetWindowText(titel);
                                 EXPECT_EQ(titel, L"Mehrfachauswahl-Dialog");
                                 CRect fenster;
                                 dialog.GetWindowRect(&fenster);
                                 EXPECT_NE(fenster.TopLeft(), CPoint(444, 333));
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                             }});
    position = vorlieben->FindEntry(L"Mehrfachauswahl-Dialog-Fensterpos");
    ASSERT_NE(position, nullptr);
    std::vector<int> werte;
    for (unsigned i = 0; i < position->NValues(); ++i)
        werte.push_back(position->GetInt(static_cast<int>(i)));
    EXPECT_EQ(werte, (std::vector<int>{333, 444, 700, 1100}));
    for (const wchar_t* schluessel : {L"Mehrfachauswahl-Dialog-IstOffen", L"Mehrfachauswahl-Dialog-Gestalt",
                                      L"Mehrfachauswahl-Dialog-FensterposMM"})
        EXPECT_FALSE(vorlieben->HasEntry(schluessel)) << platform::ToUtf8(schluessel);
    vorlieben->Delete(L"Mehrfachauswahl-Dialog-Fensterpos");
}

TEST_F(MehrfachauswahlDialogTest, ManyEntriesAndANameOverTheSummarysLimit) {
    CIdNamePairList viele;
    viele.emplace_back(0, CString(std::wstring(3000, L'x').c_str()), CMember::BENCH);
    for (long id = 1; id < 2000; ++id)
        viele.emplace_back(id, CString((L"Stand " + std::to_wstring(id)).c_str()), CMember::BENCH);
    CMultiselectionListe modell(viele, CString(), &m_sea);
    MS dialog(modell, false);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 EXPECT_EQ(Zeilen(dialog, MS::IdGewaehlt).size(), 2000u);
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, MS::IdAlleRaus));
                                 EXPECT_EQ(Zeilen(dialog, MS::IdNichtGewaehlt).size(), 2000u);
                                 // The long name sorts last ("x" after "S").
                                 EXPECT_EQ(Zeilen(dialog, MS::IdNichtGewaehlt).back(),
                                           std::wstring(3000, L'x') + L"#0");
                                 ASSERT_TRUE(Klick(dialog, MS::IdNichtGewaehlt, 0, false, true));
                                 ASSERT_TRUE(Klick(dialog, MS::IdNichtGewaehlt, 1999, false, true));
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                             }});
    EXPECT_EQ(antwort, IDOK);
    EXPECT_EQ(Ids(modell.Auswahl()), (std::vector<long>{0, 1999}));
    EXPECT_EQ(modell.AuswahlText().GetLength(), CMultiselectionListe::kTextLimit);
}

TEST_F(MehrfachauswahlDialogTest, TheListsAreDrawnOnLightRedAndLightGreen) {
    CMultiselectionListe modell(m_alle, CString(), &m_sea);
    modell.AuswahlSetzen(Mit({1}));
    MS dialog(modell, false);
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 platform::testing::TempFolder ordner("pellion-multi");
                                 const auto datei = ordner / "lists.png";
                                 platform::ui::RenderToPng(dialog, datei.wstring().c_str());
                                 platform::ui::RenderToPng(dialog, datei.wstring().c_str());
                                 QImage bild(QString::fromStdString(datei.string()));
                                 for (auto [id, farbe] :
                                      {std::pair<int, QColor>{MS::IdNichtGewaehlt, QColor(255, 200, 200)},
                                       std::pair<int, QColor>{MS::IdGewaehlt, QColor(200, 255, 200)}}) {
                                     CRect rect;
                                     dialog.GetDlgItem(id)->GetWindowRect(&rect);
                                     dialog.ScreenToClient(&rect);
                                     EXPECT_EQ(bild.pixelColor(rect.left + 10, rect.bottom - 10), farbe) << id;
                                 }
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, IDCANCEL));
                             }});
}

}  // namespace
