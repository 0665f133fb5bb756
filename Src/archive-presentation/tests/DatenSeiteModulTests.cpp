// The data page inside the presentation module: loading fills the module's tree, removing
// empties it, the display settings and the graph-association file follow the module's
// settings, and data commands reach the page's window through the module.

#include "PellionTestSupport.h"
#include "PraesentationTestSupport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/data-page/DatenZuordnungsSeen.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using pelliontest::PraesentationTest;

namespace {

class DatenSeiteModul : public PraesentationTest {
protected:
    void SetUp() override {
        PraesentationTest::SetUp();
        m_alterAusgang = PrWin::InstallOutputHandler(
            [](PrWin::Category, PrWin::Style, wchar_t const* text) { Zeilen().push_back(platform::ToUtf8(text)); });
        Zeilen().clear();
    }
    void TearDown() override { PrWin::InstallOutputHandler(m_alterAusgang); }
    static std::vector<std::string>& Zeilen() {
        static std::vector<std::string> zeilen;
        return zeilen;
    }
    CString Zeile(wchar_t const* key) {
        CString zeile;
        m_sea.GetLine(key, zeile);
        return zeile;
    }
    PrWin::OutputHandler m_alterAusgang;
};

}  // namespace

TEST_F(DatenSeiteModul, LoadingFillsTheModulesTreeAndRemovingEmptiesIt) {
    Machen();
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    EXPECT_EQ(baum.wurzel.name, L"Inhalt");
    EXPECT_FALSE(baum.zeitpunkt->HatDaten(false));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("forty.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    ASSERT_EQ(messungen.Anzahl(), 42u);
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        EXPECT_NE(baum.seriennummer->DRefZurMessung(messungen.Messung(i)), nullptr) << i;

    // Known information titles are taken as they are, unknown ones marked.
    m_modul->ListeZusatzInfoSpalten(L"Schicht", L"Keine");
    m_modul->NeueMessungenGeladen();
    EXPECT_EQ(messungen.InfoTitel(13), L"Schicht");
    EXPECT_EQ(messungen.InfoTitel(14), L"Keine ?");
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        CMessungReferenz const* m = messungen.Messung(i);
        EXPECT_EQ(CString(m->ExtraLabel(1)).Trim(),
                  m->ArchivId() == 0 ? CString() : baum.ZusatzInfoText(messungen.Messung(i), L"Schicht").Trim())
            << i;
        EXPECT_TRUE(m->ExtraLabel(2).IsEmpty());
    }

    CMessungReferenz* erste = messungen.Messung(0);
    m_modul->MessungEntfernen(erste);
    EXPECT_EQ(messungen.Anzahl(), 41u);
    EXPECT_EQ(baum.seriennummer->DRefZurMessung(erste), nullptr);
    m_modul->KomplettEntleeren();
    EXPECT_EQ(messungen.Anzahl(), 0u);
    EXPECT_FALSE(baum.wurzel.HatDaten(true));
}

TEST_F(DatenSeiteModul, TheArchiveFilterAsksTheTree) {
    Machen();
    CGtrArPrArchive& archiv = *m_modul->ArchivSeite();
    archiv.m_filterAktiv = 1;
    archiv.m_infoTitel[0] = L"Schicht";
    archiv.m_infoWert[0] = L"Spaet";
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("forty.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    // Every third of the forty works the late shift.
    EXPECT_EQ(messungen.Anzahl(), 13u);
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        EXPECT_TRUE(m_modul->DatenMessungHatEigenschaft(messungen.Messung(i), L"Schicht", L"Spaet"));
}

TEST_F(DatenSeiteModul, DisplaySettingsAndTheAssociationFileFollowTheModulesSettings) {
    m_sea.Set(L"ArchivPresent-DarstellungsOptionen", L"%d %d %d %d", 2, 1, 0, 1);
    m_sea.LookupSetString(L"GraphAssociateSeaFile", L"Zuordnung.sea");
    Machen();
    CGtrArPrDatenKommandos& kommandos = *m_modul->DatenKommandos();
    EXPECT_EQ(kommandos.markierungsFilter, 2);
    EXPECT_TRUE(kommandos.grenzenZeigen);
    EXPECT_EQ(kommandos.rekursivAnzeigen, 0);
    EXPECT_TRUE(kommandos.nurLetzteGrenze);
    CDatenZuordnungsSeen& seen = *m_modul->DatenSeen();
    EXPECT_TRUE(seen.dateiSeeEigen);
    EXPECT_EQ(kommandos.aktuelleSee, seen.dateiSee);
    EXPECT_EQ(std::filesystem::path(platform::ToUtf8(seen.dateiPfad)), m_ordner / "Zuordnung.sea");

    kommandos.markierungsFilter = 1;
    kommandos.grenzenZeigen = false;
    kommandos.rekursivAnzeigen = 1;
    seen.dateiSee->LookupSetString(L"ZuordnungsProbe", L"da");
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_NE(Zeile(L"ArchivPresent-DarstellungsOptionen").Find(L"1 0 1 1"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-DarstellungsOptionen"));
    std::string const datei = seatest::ReadBytes(seen.dateiPfad);
    EXPECT_NE(datei.find("ZuordnungsProbe"), std::string::npos) << datei;

    // Read back by the next module.
    m_modul.reset();
    Machen();
    EXPECT_EQ(m_modul->DatenKommandos()->markierungsFilter, 1);
    EXPECT_EQ(m_modul->DatenSeen()->dateiSee->LookupGetString(L"ZuordnungsProbe", 0, L""), L"da");
}

TEST_F(DatenSeiteModul, AnUnreadableAssociationFileLetsTheApplicationSeaStandIn) {
    std::filesystem::create_directory(m_ordner / "Associate.sea");
    Machen();
    CDatenZuordnungsSeen& seen = *m_modul->DatenSeen();
    EXPECT_EQ(seen.dateiSee, &m_sea);
    EXPECT_FALSE(seen.dateiSeeEigen);
    EXPECT_EQ(m_modul->DatenKommandos()->aktuelleSee, &m_sea);
    EXPECT_NE(std::find(Zeilen().begin(), Zeilen().end(),
                        "Eintrag 'GraphAssociateSeaFile' im Applikationssee ungültig oder defekt!\n"),
              Zeilen().end());
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(m_ordner / "Associate.sea"));
    m_modul.reset();
}

TEST_F(DatenSeiteModul, DataCommandsReachThePagesWindowThroughTheModule) {
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    SQuinterTexte schluessel;
    SFernbedienungTexte parameter;
    CGtrArPrDatenKommandos::BoxBeschreiben(baum.seriennummer, schluessel, parameter);
    long ergebnis = -5;
    // Without a window the command answers so.
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Data:HasData", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::KeinFenster);

    pelliontest::DatenFensterProtokoll fenster;
    m_modul->DatenFensterSetzen(&fenster);
    baum.seriennummer->baumEintrag = reinterpret_cast<HTREEITEM>(baum.seriennummer);
    for (wchar_t const* befehl : {L"Data:HasData", L"Daten:DatenVorhanden"}) {
        CFernbedienung::Fernbedienen(&m_dispatcher, befehl, parameter, schluessel, &ergebnis);
        EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::Erledigt) << platform::ToUtf8(CString(befehl));
    }
    EXPECT_EQ(fenster.gezeigt, 0) << "the module switches its sheet's page, not the window";
    ASSERT_FALSE(fenster.gewaehlt.empty());
    EXPECT_EQ(fenster.gewaehlt.back(), baum.seriennummer);
    // The module's own commands stay its own.
    CFernbedienung::Fernbedienen(&m_dispatcher, L"ArchivPresent:Unknown", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, 0);
    m_modul->DatenFensterSetzen(nullptr);
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Data:HasData", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::KeinFenster);
    baum.seriennummer->baumEintrag = nullptr;
}
