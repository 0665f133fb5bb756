// The presentation module: its settings, borrowed projects, titles, list refreshes and its own
// remote-control commands.

#include "PraesentationTestSupport.h"

#include "archive-presentation/Fernbedienung.h"

#include "archive/MessungReferenz.h"

#include "platform/core/MessageQueue.h"

#include <gtest/gtest.h>

using pelliontest::PraesentationTest;

namespace {

class PraesentationModul : public PraesentationTest {
protected:
    CString Zeile(wchar_t const* key) {
        CString zeile;
        m_sea.GetLine(key, zeile);
        return zeile;
    }
    // Writes a sea file.
    CString See(char const* name, std::vector<std::string> const& zeilen) {
        CString const pfad = Archiv(name);
        seatest::WriteBytes(pfad, seatest::SeaText(zeilen));
        return pfad;
    }
};

}  // namespace

TEST_F(PraesentationModul, OptionsAreCreatedAndTheReservedValueWrittenAsOne) {
    Machen();
    EXPECT_NE(Zeile(L"ArchivPresent-Optionen").Find(L"0 1 1"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-Optionen"));
    EXPECT_FALSE(m_modul->DatenbankSeiteSichtbar());
    EXPECT_TRUE(m_modul->AutoRefreshMessungen());

    m_modul.reset();
    m_sea.Set(L"ArchivPresent-Optionen", L"%d %d %d", 1, 5, 0);
    Machen();
    EXPECT_TRUE(m_modul->DatenbankSeiteSichtbar());
    EXPECT_FALSE(m_modul->AutoRefreshMessungen());
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_NE(Zeile(L"ArchivPresent-Optionen").Find(L"1 1 0"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-Optionen"));
    // Other texts do nothing.
    m_sea.Set(L"ArchivPresent-Optionen", L"%d %d %d", 0, 9, 1);
    EXPECT_EQ(m_modul->OnSpecialMode(0, nullptr, L"$Idle", nullptr), 0);
    EXPECT_NE(Zeile(L"ArchivPresent-Optionen").Find(L"0 9 1"), -1);
}

TEST_F(PraesentationModul, BorrowedReportsAreCollectedWithTheirKeys) {
    CString const basis = See("base.sea", {"ApplicationFile: app.sea"});
    See("app.sea", {"GtrRapportSeePfad: reports.sea"});
    See("reports.sea", {"Rapports: {", "Lauf A:1", "Zweiter", "Dritter Lauf", "}", "Lauf_A>1-Optionen: 3 0",
                        "Zweiter-Optionen: 1 1", "Dritter_Lauf-Optionen: 0 0"});
    for (int modus : {1, 2}) {
        SCOPED_TRACE(modus);
        m_sea.Set(L"BorrowedProjects", L"%d", modus);
        m_sea.Delete(L"BorrowedProjectsList");
        m_sea.AddListLine(L"BorrowedProjectsList", basis);
        m_sea.Set(L"SaveLayouts", L"%d", 1);
        Machen();
        EXPECT_EQ(m_modul->GelieheneProjekte(), modus == 1);
        auto const& rapports = m_modul->GelieheneRapports();
        ASSERT_EQ(rapports.size(), 2u);
        EXPECT_EQ(rapports[0].first, L"Lauf_A>1");
        EXPECT_EQ(rapports[0].second, basis);
        EXPECT_EQ(rapports[1].first, L"Dritter_Lauf");
        EXPECT_EQ(m_sea.LookupGetBool(L"SaveLayouts", 0, true), false);
        EXPECT_EQ(m_sea.LookupGetBool(L"SaveRapports", 0, true), false);
        m_modul.reset();
    }
    EXPECT_TRUE(m_boxen.empty());
}

TEST_F(PraesentationModul, BorrowingFailuresAreShownAndCollectNothing) {
    m_sea.Set(L"BorrowedProjects", L"%d", 1);
    CString const ohne = See("without.sea", {"Other: 1"});
    m_sea.AddListLine(L"BorrowedProjectsList", Archiv("missing.sea"));
    m_sea.AddListLine(L"BorrowedProjectsList", ohne);
    Machen();
    EXPECT_TRUE(m_modul->GelieheneRapports().empty());
    EXPECT_FALSE(std::filesystem::exists(m_ordner / "missing.sea")) << "a missing project is not made";
    ASSERT_EQ(m_boxen.size(), 2u);
    EXPECT_NE(m_boxen[0].text.find(L"Fehler beim \u00d6ffnen der Datei\n"), std::wstring::npos);
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(m_boxen[1].text, std::wstring(L"Fehler beim 'Ausleihen' von ") + ohne.GetString() +
                                   L":\nEintrag 'ApplicationFile' nicht gefunden!");
    EXPECT_EQ(m_boxen[1].typ, unsigned(MB_OK | MB_ICONERROR));
}

TEST_F(PraesentationModul, TitlesAndLoadingThroughTheModule) {
    Machen();
    EXPECT_EQ(m_modul->MessungTitel(nullptr), L"Archiv(e) laden");
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("three.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    CMessungReferenz* erste = messungen.Messung(0);
    EXPECT_EQ(m_modul->MessungTitel(erste),
              CString(L"Typ-") + erste->TypName().Mid(4) + L"_" + erste->Seriennummer() + L"_" + erste->ZeitText());
    messungen.FokusMessungSetzen(messungen.Messung(1));
    EXPECT_EQ(m_modul->MessungTitel(nullptr), m_modul->MessungTitel(messungen.Messung(1)));
    EXPECT_EQ(m_modul->AnzahlMessungen(), 5);

    m_modul->ArchivMessungenMarkieren(1);
    m_modul->ArchivMessungenZuGruppe(0, 4);
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        EXPECT_EQ(messungen.Messung(i)->IstMarkiert(), messungen.Messung(i)->ArchivId() == 1);
        EXPECT_EQ(messungen.Messung(i)->GruppenId(), messungen.Messung(i)->ArchivId() == 0 ? 4 : -1);
    }
    m_modul->GruppenAlleLoesen();
    EXPECT_EQ(messungen.Messung(0)->GruppenId(), -1);

    EXPECT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), false));
    EXPECT_EQ(messungen.Anzahl(), 3u);
    EXPECT_TRUE(m_modul->ArchivLaden(nullptr, false)) << "null removes all archives";
    EXPECT_EQ(messungen.Anzahl(), 0u);
    EXPECT_EQ(m_modul->ArchivSeite()->AnzahlArchive(), 0);
    EXPECT_FALSE(m_modul->ArchivLaden(Archiv("none.mzq"), true));
}

TEST_F(PraesentationModul, CleaningUpTheListDeletesAFileOfOnlyDeletedMeasurements) {
    Machen();
    int const id = m_modul->ArchivSeite()->ArchivAnmelden(Archiv("only-deleted.mzq"));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    m_modul->ArchivListeBereinigen(m_modul->ArchivIdZu(Archiv("two.mzq")));
    EXPECT_TRUE(std::filesystem::exists(m_ordner / "two.mzq")) << "measurements of it are loaded";
    m_modul->ArchivListeBereinigen(id);
    EXPECT_FALSE(std::filesystem::exists(m_ordner / "only-deleted.mzq"));
    EXPECT_EQ(m_modul->ArchivSeite()->ArchivZuId(id), nullptr);
}

TEST_F(PraesentationModul, ListRefreshesWaitForTheMessageLoopWhileTheSheetIsOpen) {
    Machen();
    int const marken = m_modul->Darstellungen(true);
    m_modul->ListeNeuDarstellen(false);
    EXPECT_EQ(m_modul->Darstellungen(true), marken + 1) << "a closed sheet redraws only the markings";
    EXPECT_EQ(m_modul->Darstellungen(false), 0);

    m_modul->DialogOffen(true);
    int const aufbauten = m_modul->ListenAufbauten();
    m_modul->ListeNeuDarstellen(true);
    m_modul->ListeNeuDarstellen(false);
    EXPECT_EQ(m_modul->ListenAufbauten(), aufbauten) << "nothing before the handler returns";
    platform::PumpPendingMessages();
    EXPECT_EQ(m_modul->ListenAufbauten(), aufbauten + 2);
    EXPECT_EQ(m_modul->Darstellungen(true), marken + 2);
    EXPECT_EQ(m_modul->Darstellungen(false), 1);

    m_modul->AutoRefreshMessungen(false);
    m_modul->ListeNeuDarstellen(false);
    platform::PumpPendingMessages();
    EXPECT_EQ(m_modul->ListenAufbauten(), aufbauten + 3);
    EXPECT_EQ(m_modul->Darstellungen(false), 1);
}

TEST_F(PraesentationModul, PopupTwiceRebuildsTheListAtMostOnce) {
    Machen();
    m_modul->OnPopupDialog();
    int const nachErstem = m_modul->ListenAufbauten();
    EXPECT_LE(nachErstem, 1);
    m_modul->OnPopupDialog();
    EXPECT_EQ(m_modul->ListenAufbauten(), nachErstem);
}

TEST_F(PraesentationModul, OwnRemoteCommands) {
    Machen();
    long ergebnis = -5;
    struct {
        wchar_t const* befehl;
        long erwartet;
    } const faelle[] = {{L"ArchivPresent:ShowDialog", 1},
                        {L"ArchivPresent:DialogZeigen", 1},
                        {L"ArchivPresent:Unknown", 0},
                        {L"GraphMod:ShowDialog", 0},
                        {L"ArchivPresent:showdialog", 0}};
    for (auto const& f : faelle) {
        CFernbedienung::Fernbedienen(&m_dispatcher, f.befehl, SFernbedienungTexte(), SQuinterTexte(), &ergebnis);
        EXPECT_EQ(ergebnis, f.erwartet) << platform::ToUtf8(CString(f.befehl));
    }
    // A null data pointer works with empty texts.
    EXPECT_EQ(m_dispatcher.ProcessCommand(pellion::kFernbedienen, 0, nullptr, L"ArchivPresent:ShowDialog"), 1);
}
