// The short information of a measurement: the report text from its archive (report chunk, else
// report store, else empty; empty when the archive is gone) and the information rows of the data
// tree (boxes under the root, then under the last further-information group, only with a
// reference for the measurement).
#include "archive-presentation/presentation/MessungKurzinfo.h"

#include "PellionTestSupport.h"
#include "PraesentationTestSupport.h"

#include "archive-presentation/data-boxes/DatenBox.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class MessungKurzinfo : public pelliontest::PraesentationTest {
protected:
    void SetUp() override {
        pelliontest::PraesentationTest::SetUp();
        std::string ausgabe;
        // A fatal failure in SetUp keeps the test body from running, so no test meets a half-made
        // archive. The script gets the folder as its argument and its output is shown when it ends
        // with another code than 0.
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("make_kurzinfo.py")) +
                          " " + platform::testing::ShellQuoted(m_ordner.Path().string()),
                      ausgabe),
                  0)
            << ausgabe;
        // Machen has to come before the first use of m_modul.
        Machen();
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("kurzinfo.mzq"), true));
    }
    // The first measurement with this serial number, or nullptr. The pointer belongs to the
    // module's collection, so callers check it and never delete it.
    CMessungReferenz* Messung(wchar_t const* serial) const {
        CMessungReferenzSammlung const& messungen = *m_modul->Messungen();
        for (unsigned i = 0; i < messungen.Anzahl(); ++i)
            if (messungen.Messung(i)->Seriennummer() == serial)
                return messungen.Messung(i);
        return nullptr;
    }
    // The tree gets a bare pointer while the fixture keeps the box. Moving the unique_ptr, or
    // growing the vector, leaves the box at its address, so the tree's pointer stays good.
    CDatenBox* Box(CDatenBox* eltern, int typ, int untertyp, wchar_t const* name) {
        auto box = std::make_unique<CDatenBox>();
        box->Initialisieren(m_modul->Messungen(), typ, untertyp);
        box->name = name;
        eltern->UnterboxEinfuegen(box.get(), nullptr);
        m_boxen.push_back(std::move(box));
        return m_boxen.back().get();
    }
    // Gives the box a reference for the measurement, which is what makes a row possible. The
    // ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    static void Wert(CDatenBox* box, CMessungReferenz* messung, wchar_t const* text) {
        CDatenReferenz* referenz = box->NeueReferenz(messung, 0);
        ASSERT_NE(referenz, nullptr);
        referenz->TextWertSetzen(text);
    }
    // Plain pairs let one EXPECT_EQ compare names, values and order of all rows at once.
    static std::vector<std::pair<std::wstring, std::wstring>> Paare(std::vector<pellion::KurzinfoZeile> const& zeilen) {
        std::vector<std::pair<std::wstring, std::wstring>> paare;
        for (auto const& z : zeilen)
            paare.emplace_back(z.name.GetString(), z.wert.GetString());
        return paare;
    }
    std::vector<std::unique_ptr<CDatenBox>> m_boxen;
};

}  // namespace

TEST_F(MessungKurzinfo, TheReportTextComesFromTheReportChunkElseTheReportStoreElseNothing) {
    CMessungReferenz* eins = Messung(L"K-1");
    CMessungReferenz* zwei = Messung(L"K-2");
    CMessungReferenz* drei = Messung(L"K-3");
    ASSERT_TRUE(eins != nullptr && zwei != nullptr && drei != nullptr);
    // Each in turn, with one reader: what one read leaves never shows in the next.
    for (int runde = 0; runde < 2; ++runde) {
        EXPECT_EQ(pellion::KurzinfoBerichtLesen(*m_modul, eins), L"Typ-A: K-1 i.O.\r\nL\u00e4rm \u00fcber Grenze");
        EXPECT_EQ(platform::ToUtf8(pellion::KurzinfoBerichtLesen(*m_modul, zwei)), "");
        CString const store = pellion::KurzinfoBerichtLesen(*m_modul, drei);
        // Find gives -1 for a missing text, so 0 or more accepts the fragment at whatever position
        // it stands in the report.
        EXPECT_GE(store.Find(L" Stand-1 Typ-A [Basis] K-3 >> "), 0) << platform::ToUtf8(store);
    }
    EXPECT_EQ(pellion::KurzinfoBerichtLesen(*m_modul, nullptr), L"");
    EXPECT_TRUE(m_boxen.empty());
}

TEST_F(MessungKurzinfo, AnArchiveThatCannotBeOpenedGivesAnEmptyText) {
    CMessungReferenz* eins = Messung(L"K-1");
    ASSERT_NE(eins, nullptr);
    // The reference was made while the archive was there, so the module still knows the
    // measurement after its file has gone.
    std::filesystem::remove(m_ordner.Path() / "kurzinfo.mzq");
    EXPECT_EQ(pellion::KurzinfoBerichtLesen(*m_modul, eins), L"");
    // Cut short behind the main chunk's head: still empty, nothing thrown.
    std::string ausgabe;
    // The file was removed above, so the script writes it again before it is cut to 60 bytes.
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("make_kurzinfo.py")) +
                      " " + platform::testing::ShellQuoted(m_ordner.Path().string()),
                  ausgabe),
              0);
    std::filesystem::resize_file(m_ordner.Path() / "kurzinfo.mzq", 60);
    EXPECT_EQ(pellion::KurzinfoBerichtLesen(*m_modul, eins), L"");
}

// Every box with the value "nein" stands where the collection must not look, so one misplaced
// search shows up as an extra row.
TEST_F(MessungKurzinfo, RowsOfTheRootsInformationBoxesThenOfTheLastFurtherInformationGroup) {
    CMessungReferenz* eins = Messung(L"K-1");
    CMessungReferenz* zwei = Messung(L"K-2");
    ASSERT_TRUE(eins != nullptr && zwei != nullptr);
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(m_modul->Messungen(), CDatenBox::TypWurzel, 0);
    wurzel.wurzel = &wurzel;
    Wert(Box(&wurzel, CDatenBox::TypInfo, 15, L"Dateiname"), eins, L"kurzinfo.mzq");
    Box(&wurzel, CDatenBox::TypInfo, 44, L"Basistyp");  // no reference: no row
    // A group of subtype 16 is no further-information group, so the box under it gives no row
    // although it has a reference.
    CDatenBox* alle = Box(&wurzel, CDatenBox::TypGruppe, 16, L"Allgemeine Daten");
    Wert(Box(alle, CDatenBox::TypInfo, 30, L"unter 16"), eins, L"nein");
    // A later group of the same subtype 17 takes this one's place; its box must stay out.
    CDatenBox* erste = Box(&wurzel, CDatenBox::TypGruppe, 17, L"weitere Informationen");
    Wert(Box(erste, CDatenBox::TypInfo, 0, L"aus der ersten"), eins, L"nein");
    Box(&wurzel, CDatenBox::TypZKT, 0, L"Kurve");
    CDatenBox* letzte = Box(&wurzel, CDatenBox::TypGruppe, 17, L"weitere Informationen");
    CDatenBox* schicht = Box(letzte, CDatenBox::TypInfo, 0, L"Schicht");
    // One box holds a value for each of two measurements; the collection must pick "Nacht" for the
    // first and the other text for the second.
    Wert(schicht, eins, L"Nacht");
    Wert(schicht, zwei, L"Fr\u00fch");
    Wert(Box(letzte, CDatenBox::TypInfo, 0, L"Pr\u00fcfer"), eins, L"P1");
    // Only boxes directly under the last group count, so one a level deeper is left out.
    CDatenBox* tiefer = Box(letzte, CDatenBox::TypGruppe, 2, L"darunter");
    Wert(Box(tiefer, CDatenBox::TypInfo, 0, L"zu tief"), eins, L"nein");
    // Added last, yet its row is expected second: the root's own boxes are collected before those
    // of the group.
    Wert(Box(&wurzel, CDatenBox::TypInfo, 46, L"Projekt"), eins, L"P-7");

    using Z = std::vector<std::pair<std::wstring, std::wstring>>;
    EXPECT_EQ(
        Paare(pellion::KurzinfoZeilenSammeln(&wurzel, eins)),
        (Z{{L"Dateiname", L"kurzinfo.mzq"}, {L"Projekt", L"P-7"}, {L"Schicht", L"Nacht"}, {L"Pr\u00fcfer", L"P1"}}));
    // The second measurement has a reference only in the box "Schicht", so one row is left of the
    // four.
    EXPECT_EQ(Paare(pellion::KurzinfoZeilenSammeln(&wurzel, zwei)), (Z{{L"Schicht", L"Fr\u00fch"}}));
    EXPECT_TRUE(pellion::KurzinfoZeilenSammeln(&wurzel, nullptr).empty());
    EXPECT_TRUE(pellion::KurzinfoZeilenSammeln(nullptr, eins).empty());
    // The local root goes before the fixture does. Its list is emptied first, since the boxes in
    // it belong to the fixture's vector.
    wurzel.unterboxen.RemoveAll();
}
