/*
 * Checks how the graph-association sea is opened, tied to the data commands, saved and read back,
 * directly on CDatenZuordnungsSeen and without the presentation module. A test opens the seas
 * against an application sea and a temporary folder, binds them to the commands and then calls
 * Lookup, whose first argument selects reading, writing or deleting. The display settings travel
 * through the application sea and the associations through the file sea. When the file cannot be
 * read, the application sea takes its place and must survive the object that borrowed it.
 */
#include "archive-presentation/data-page/DatenZuordnungsSeen.h"

#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ZuordnungsSeenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The category number is put in front of each line, so a test can check the kind of
        // message together with its text, as in "1 Eintrag ...".
        alterAusgang = PrWin::InstallOutputHandler([](PrWin::Category kategorie, PrWin::Style, wchar_t const* text) {
            Zeilen().push_back(std::to_string(int(kategorie)) + " " + platform::ToUtf8(text));
        });
        Zeilen().clear();
        baum.Erzeugen(&sammlung, &extraktor, &anwendung);
    }
    void TearDown() override { PrWin::InstallOutputHandler(alterAusgang); }
    static std::vector<std::string>& Zeilen() {
        static std::vector<std::string> zeilen;
        return zeilen;
    }

    seatest::ScopedSeas seen;
    seatest::TempFolder ordner;
    CResourceSea anwendung;
    CResourceSea meldungen;
    CGtrExtraktor extraktor;
    CMessungReferenzSammlung sammlung;
    CGtrArPrDatenBaum baum;
    pelliontest::DatenFensterProtokoll fenster;
    // Declared after baum and fenster because it is built from both. Members are destroyed in
    // reverse order, so the commands also go before the two objects they refer to.
    CGtrArPrDatenKommandos kommandos{baum, fenster};
    PrWin::OutputHandler alterAusgang;
};

TEST_F(ZuordnungsSeenTest, FileSeaSavedUnlessWriteProtected) {
    anwendung.LookupSetString(L"GraphAssociateSeaFile", L"Zuordnung.sea");
    CDatenZuordnungsSeen z;
    ASSERT_TRUE(z.Oeffnen(&anwendung, ordner.WidePath()));
    EXPECT_TRUE(z.dateiSeeEigen);
    EXPECT_NE(z.schmierSee, nullptr);
    EXPECT_TRUE(Zeilen().empty());
    z.Anbinden(kommandos);
    EXPECT_EQ(kommandos.aktuelleSee, z.dateiSee);
    // Settings written: the four values into the application sea, the file sea to its file.
    kommandos.markierungsFilter = 2;
    kommandos.grenzenZeigen = true;
    kommandos.rekursivAnzeigen = 0;
    kommandos.nurLetzteGrenze = true;
    z.dateiSee->LookupSetInt(L"Marke", 7);
    // The write protection is read from the message sea, not from the application sea. The entry
    // Marke was added just before, so a write despite the protection would change the file's size.
    meldungen.LookupSetInt(L"GlobalerSchreibschutz", 1);
    std::filesystem::path const datei(platform::ToUtf8(z.dateiPfad));
    auto const vorher = std::filesystem::file_size(datei);
    z.Lookup(2, L"ArchivPresent", &anwendung, baum, kommandos, true, &meldungen);
    EXPECT_EQ(std::filesystem::file_size(datei), vorher) << "write-protected: the file stays as it was";
    EXPECT_EQ(z.dateiSee->LookupGetInt(L"Marke", 0, 0), 7) << "the sea in memory keeps its entries";
    meldungen.LookupSetInt(L"GlobalerSchreibschutz", 0);
    // The same call with the protection lifted must now write the entry, which shows that the flag
    // alone held it back.
    z.Lookup(2, L"ArchivPresent", &anwendung, baum, kommandos, true, &meldungen);
    pelliontest::Eintraege const gelesen = pelliontest::SeeLesen(z.dateiPfad);
    ASSERT_EQ(gelesen.count("Marke"), 1u);
    EXPECT_EQ(gelesen.at("Marke"), std::vector<std::string>{"7"});
    EXPECT_TRUE(z.dateiSee->IsUnicodeFile());
    // Read back into fresh commands.
    CGtrArPrDatenKommandos andere{baum, fenster};
    // The commands are new, so the values checked below can only come from the line saved in the
    // application sea.
    z.Lookup(1, L"ArchivPresent", &anwendung, baum, andere, false, &meldungen);
    EXPECT_EQ(andere.markierungsFilter, 2);
    EXPECT_TRUE(andere.grenzenZeigen);
    EXPECT_EQ(andere.rekursivAnzeigen, 0);
    EXPECT_TRUE(andere.nurLetzteGrenze);
    // Deleting the settings reads the time-zone settings again, as every mode but writing does.
    anwendung.SetLine(L"ZeitzonenOrtszeitKorrektur", L"0 -60");
    z.Lookup(7, L"ArchivPresent", &anwendung, baum, andere, false, &meldungen);
    EXPECT_FALSE(anwendung.HasEntry(L"ArchivPresent-DarstellungsOptionen"));
    EXPECT_FALSE(baum.zeitzonenKorrektur);
    EXPECT_EQ(baum.festerAufnahmeBias, -60);
    // Missing settings keep the defaults; an out-of-range filter gives "all".
    anwendung.SetLine(L"ArchivPresent-DarstellungsOptionen", L"9");
    CGtrArPrDatenKommandos dritte{baum, fenster};
    z.Lookup(3, L"ArchivPresent", &anwendung, baum, dritte, false, &meldungen);
    EXPECT_EQ(dritte.markierungsFilter, 0);
    EXPECT_EQ(dritte.rekursivAnzeigen, 1);
}

TEST_F(ZuordnungsSeenTest, UnreadableFileLetsTheApplicationSeaStandIn) {
    // A folder in the file's place cannot be read.
    std::filesystem::create_directory(platform::ToUtf8(ordner.WidePath() + L"/Associate.sea"));
    CString const anwendungsDatei = ordner.WidePath() + L"/Anwendung.sea";
    {
        // The sea is declared before z in this block, so z is destroyed first and its borrowed
        // pointer stays valid for its whole life.
        CResourceSea anwendungAusDatei(4001);
        ASSERT_TRUE(anwendungAusDatei.Create(anwendungsDatei));
        CDatenZuordnungsSeen z;
        EXPECT_FALSE(z.Oeffnen(&anwendungAusDatei, ordner.WidePath()));
        EXPECT_EQ(z.dateiSee, &anwendungAusDatei);
        EXPECT_FALSE(z.dateiSeeEigen);
        ASSERT_FALSE(Zeilen().empty());
        EXPECT_EQ(Zeilen().back(), "1 Eintrag 'GraphAssociateSeaFile' im Applikationssee ungültig oder defekt!\n");
        z.Anbinden(kommandos);
        // Unicode saving is switched off first, so finding it on afterwards shows that the save
        // itself set it.
        anwendungAusDatei.SaveAsUnicode(false);
        // Saving sets the stand-in to the module's Unicode saving and writes it to its file.
        z.Lookup(2, L"ArchivPresent", &anwendungAusDatei, baum, kommandos, true, &meldungen);
        EXPECT_TRUE(anwendungAusDatei.IsUnicodeFile());
        EXPECT_EQ(pelliontest::SeeLesen(anwendungsDatei).count("ArchivPresent-DarstellungsOptionen"), 1u);
    }
    // The application sea outlives the page's seas.
    {
        CDatenZuordnungsSeen z;
        EXPECT_FALSE(z.Oeffnen(&anwendung, ordner.WidePath()));
        EXPECT_EQ(z.dateiSee, &anwendung);
    }
    // The application sea outlives the page's seas.
    EXPECT_TRUE(anwendung.HasEntry(L"GraphAssociateSeaFile"));
    // A missing file is made, as the seas make their files.
    std::filesystem::remove(platform::ToUtf8(ordner.WidePath() + L"/Associate.sea"));
    CDatenZuordnungsSeen neu;
    EXPECT_TRUE(neu.Oeffnen(&anwendung, ordner.WidePath()));
    EXPECT_TRUE(std::filesystem::exists(platform::ToUtf8(ordner.WidePath() + L"/Associate.sea")));
}

}  // namespace
