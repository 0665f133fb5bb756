// The presentation module's edits of archived measurements: taking over another measurement's
// data, editing the additional information, the archive save dialog, emptying everything, and the
// module's menu and user-interface commands. Archive contents are checked with the archive
// library's independent reader.

#include "PraesentationTestSupport.h"

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/presentation/PraesentationFenster.h"

#include "archive/GtrInfoStore.h"
#include "archive/MessungReferenz.h"

#include "databases/ResultDbArchiveFileService.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include "PellionTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using pelliontest::PraesentationTest;

namespace {

class PraesentationBearbeiten : public PraesentationTest {
protected:
    // The hooks are set for the whole process and hold references to locals of the test. The
    // destructor runs even after a fatal assertion, so no later test can call into a finished one.
    ~PraesentationBearbeiten() override {
        pellion::SetZusatzinfoEditor(nullptr);
        platform::SetSaveFileHook(nullptr);
    }

    // The first measurement with this serial number, given in UTF-8, or nullptr. Tests look it up
    // again after reloading an archive instead of keeping the old pointer.
    CMessungReferenz* Messung(char const* serial) const {
        CMessungReferenzSammlung& messungen = *m_modul->Messungen();
        for (unsigned i = 0; i < messungen.Anzahl(); ++i)
            if (platform::ToUtf8(messungen.Messung(i)->Seriennummer()) == serial)
                return messungen.Messung(i);
        return nullptr;
    }

    // The independent reader's output: "catalogue" or "check" of the archive.
    std::string Werkzeug(char const* was, CString const& pfad) const {
        std::string ausgabe;
        // The mode word goes into the command unquoted, so it has to be a plain word; the paths
        // are quoted. A failing reader is recorded as a test failure, and its output is returned
        // all the same.
        int const status = platform::testing::RunCommand(
            "/usr/bin/python3 " +
                platform::testing::ShellQuoted(pelliontest::TestDaten("../../archive/testdata/archive_tool.py")) + " " +
                was + " " + platform::testing::ShellQuoted(platform::ToUtf8(pfad)),
            ausgabe);
        EXPECT_EQ(status, 0) << ausgabe;
        return ausgabe;
    }

    std::vector<std::string> Katalog(CString const& pfad) const {
        std::vector<std::string> zeilen = pelliontest::Aufteilen(Werkzeug("catalogue", pfad), '\n');
        // The split leaves empty pieces behind the last line break. Without them the size is the
        // number of catalogue entries, which the tests count.
        while (!zeilen.empty() && zeilen.back().empty())
            zeilen.pop_back();
        return zeilen;
    }

    // The "check" lines of the test that starts at the position.
    std::string Test(CString const& pfad, uint64_t position) const {
        std::string const alles = Werkzeug("check", pfad);
        // The line break belongs to the search text, so position 33 does not match "test@339".
        std::string const kopf = "test@" + std::to_string(position) + "\n";
        size_t const von = alles.find(kopf);
        if (von == std::string::npos)
            return std::string();
        // The block ends before the next test's head or, for the last test, at the end of the
        // output. An unknown position has already given an empty string.
        size_t const bis = alles.find("test@", von + kopf.size());
        return alles.substr(von, bis == std::string::npos ? std::string::npos : bis - von);
    }
};

}  // namespace

TEST_F(PraesentationBearbeiten, DataTransferRewritesTheTargetWithTheSourcesData) {
    Machen();
    CString const zielDatei = Archiv("two.mzq");
    CString const quellDatei = Archiv("forty.mzq");
    ASSERT_TRUE(m_modul->ArchivLaden(zielDatei, true));
    ASSERT_TRUE(m_modul->ArchivLaden(quellDatei, true));
    // Kept as bytes, so that any write to the source archive shows up, even one that the reader
    // would not notice.
    std::string const quelleVorher = seatest::ReadBytes(quellDatei);
    // The new test is appended, so the old file size is the position where it must start.
    uint64_t const ende = std::filesystem::file_size(m_ordner / "two.mzq");
    CMessungReferenz* ziel = Messung("S2-1");
    CMessungReferenz* quelle = Messung("S40-01");
    ASSERT_TRUE(ziel && quelle);
    // The two verdicts have to differ beforehand, else taking over the source's verdict could not
    // be seen.
    ASSERT_EQ(quelle->BewertungCode(), 0);
    ASSERT_EQ(ziel->BewertungCode(), 1);
    // A property that only the target's old data has; it must be gone after the transfer.
    EXPECT_TRUE(m_modul->DatenMessungHatEigenschaft(ziel, L"Comment", L"-"));

    EXPECT_TRUE(m_modul->SpezialDatenTransfer(ziel, quelle));
    EXPECT_TRUE(m_boxen.empty()) << platform::ToUtf8(CString(m_boxen.front().text.c_str()));

    // The old test is marked deleted, the new one stands at the old end with the target's head.
    std::vector<std::string> const katalog = Katalog(zielDatei);
    // Three entries: the old first test as deleted, the untouched second one at 339, and the
    // appended one.
    ASSERT_EQ(katalog.size(), 3u);
    EXPECT_EQ(katalog[0], "deleted@0");
    EXPECT_EQ(katalog[1].rfind("entry@339|Typ-A|Basis|S2-2|", 0), 0u) << katalog[1];
    // The reader stamps the new test with the time of writing.
    std::string const kopf = "entry@" + std::to_string(ende) + "|Typ-A|Basis|S2-1|Stand-1|Linie|0|1|0|";
    ASSERT_EQ(katalog[2].rfind(kopf, 0), 0u) << katalog[2];
    // The time follows the fixed head. stoll stops at the first character that is not a digit, so
    // the rest of the line does not matter. The module must later report this same time.
    int64_t const zeit = std::stoll(katalog[2].substr(kopf.size()));
    std::string const neu = Test(zielDatei, ende);
    EXPECT_NE(neu.find("info.item.Schicht=Spaet|"), std::string::npos) << neu;
    EXPECT_NE(neu.find("info.item.Pruefer=P1|"), std::string::npos) << neu;
    // The information items above came from the source, which must be byte for byte as before.
    EXPECT_EQ(seatest::ReadBytes(quellDatei), quelleVorher) << "the source archive is only read";

    // The module follows: the target points at its new test, with its verdict and data.
    EXPECT_EQ(ziel->StartImFile(), ende);
    EXPECT_EQ(ziel->BewertungCode(), 0);
    EXPECT_EQ(ziel->Zeitpunkt(), zeit);
    EXPECT_TRUE(m_modul->DatenMessungHatEigenschaft(ziel, L"Schicht", L"Spaet"));
    EXPECT_FALSE(m_modul->DatenMessungHatEigenschaft(ziel, L"Comment", L"-"));
    // Loading the archive anew gives the target once, from its new test.
    ASSERT_TRUE(m_modul->ArchivLaden(zielDatei, false));
    ASSERT_TRUE(m_modul->ArchivLaden(zielDatei, true));
    ASSERT_NE(Messung("S2-1"), nullptr);
    // Two measurements from one archive and 40 from the other. Were the deleted test still
    // counted, it would be 43.
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 42u);
    EXPECT_EQ(Messung("S2-1")->StartImFile(), ende);
    EXPECT_EQ(Messung("S2-1")->BewertungCode(), 0);
}

// Each case breaks one precondition of the transfer and expects exactly one message box. The cases
// are prepared by functions, because they need a loaded module and files that can be spoilt, which
// exist only inside the loop.
TEST_F(PraesentationBearbeiten, DataTransferFailuresAreShownAndLeaveTheArchivesAlone) {
    struct Fall {
        char const* name;
        // Prepares the case; returns (target, source).
        std::function<std::pair<CMessungReferenz*, CMessungReferenz*>()> vorbereiten;
        std::wstring text;
    };
    // A measurement made straight in the collection has no archive as its origin.
    auto const ohneArchiv = [this] { return m_modul->Messungen()->NeueMessung(); };
    std::vector<Fall> const faelle = {
        {"source without archive", [&] { return std::make_pair(Messung("S2-1"), ohneArchiv()); },
         L"Fehler: Quelle kommt nicht aus einem Archiv."},
        {"null source", [&] { return std::make_pair(Messung("S2-1"), static_cast<CMessungReferenz*>(nullptr)); },
         L"Fehler: Quelle kommt nicht aus einem Archiv."},
        {"source archive gone",
         [&] {
             // Only the file goes; the loaded measurement stays in the collection, so the transfer
             // gets as far as opening the archive.
             std::filesystem::remove(m_ordner / "forty.mzq");
             return std::make_pair(Messung("S2-1"), Messung("S40-01"));
         },
         std::wstring(L"Fehler: Quell-Archiv nicht ge\u00f6ffnet:\n") + Archiv("forty.mzq").GetString()},
        {"target without archive", [&] { return std::make_pair(ohneArchiv(), Messung("S40-01")); },
         L"Fehler: Ziel kommt nicht aus einem Archiv."},
        {"target archive not to be opened",
         [&] {
             // A folder under the archive's name makes opening fail. With the file merely missing,
             // the name would still be free.
             std::filesystem::remove(m_ordner / "two.mzq");
             std::filesystem::create_directory(m_ordner / "two.mzq");
             return std::make_pair(Messung("S2-1"), Messung("S40-01"));
         },
         std::wstring(L"Fehler: Ziel-Archiv nicht ge\u00f6ffnet:\n") + Archiv("two.mzq").GetString()},
        {"target test no longer there",
         [&] {
             // The second test starts at 339, so 61 bytes of it are left. The archive itself can
             // still be opened, and the failure comes only when copying.
             std::filesystem::resize_file(m_ordner / "two.mzq", 400);
             return std::make_pair(Messung("S2-2"), Messung("S40-01"));
         },
         L"Fehler bei der Kopier-Operation."},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The framework has called SetUp once already; calling it in each round puts back the
        // files that the round before spoilt or removed.
        SetUp();
        Machen();
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("forty.mzq"), true));
        auto const [ziel, quelle] = fall.vorbereiten();
        // Asked before the transfer, since a target without an archive has no such property and
        // must not be checked for it afterwards.
        bool const zielHatteDaten = ziel != nullptr && m_modul->DatenMessungHatEigenschaft(ziel, L"Comment", L"-");
        // In one case a folder stands in the file's place and cannot be read as bytes.
        std::string const vorher = std::filesystem::is_regular_file(m_ordner / "two.mzq")
                                       ? seatest::ReadBytes(Archiv("two.mzq"))
                                       : std::string();
        // Drops boxes from loading and preparing, so that the count below is that of the transfer
        // alone.
        m_boxen.clear();
        EXPECT_FALSE(m_modul->SpezialDatenTransfer(ziel, quelle));
        ASSERT_EQ(m_boxen.size(), 1u);
        EXPECT_EQ(m_boxen[0].text, fall.text);
        EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK));
        // The bytes are compared only where the failure came before the copy began. For the failed
        // copy the test looks at the data shown instead.
        bool const vorDerKopie = fall.text != L"Fehler bei der Kopier-Operation.";
        if (std::filesystem::is_regular_file(m_ordner / "two.mzq") && vorDerKopie) {
            EXPECT_EQ(seatest::ReadBytes(Archiv("two.mzq")), vorher);
        }
        // A copy that failed too leaves the target's data shown.
        if (!vorDerKopie) {
            EXPECT_TRUE(zielHatteDaten);
        }
        if (zielHatteDaten) {
            EXPECT_TRUE(m_modul->DatenMessungHatEigenschaft(ziel, L"Comment", L"-")) << "the target keeps its data";
        }
        // The module goes first, then its files. The folder is left empty but existing, ready for
        // the next SetUp.
        m_modul.reset();
        std::filesystem::remove_all(m_ordner.Path());
        std::filesystem::create_directories(m_ordner.Path());
    }
}

TEST_F(PraesentationBearbeiten, AdditionalInformationIsWrittenBackInPlaceWhenItKeepsItsLength) {
    Machen();
    CString const datei = Archiv("forty.mzq");
    ASSERT_TRUE(m_modul->ArchivLaden(datei, true));
    CMessungReferenz* m = Messung("S40-03");
    ASSERT_NE(m, nullptr);
    // Catalogue and file size are kept from before: writing in place may neither add a test nor
    // mark one deleted.
    std::vector<std::string> const katalog = Katalog(datei);
    auto const groesse = std::filesystem::file_size(m_ordner / "forty.mzq");
    int gefragt = 0;
    // The editor changes the information it is handed, chooses through the flag between writing
    // back and saving a copy, and confirms with its return value.
    pellion::SetZusatzinfoEditor([&gefragt](CGtrInfoStore& info, bool& kopie) {
        ++gefragt;
        // Trimmed before comparing, so blanks around the stored value do not matter.
        EXPECT_EQ(info.ZusatzInfo(L"Comment").Trim(), L"c3");
        EXPECT_EQ(info.ZusatzInfo(L"Schicht"), L"Frueh");
        kopie = false;
        return info.ZusatzInfoAendern(L"Comment", L"neuer Kommentar", false);
    });
    EXPECT_TRUE(m_modul->ZusatzInfosEditieren(m));
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(m_boxen.empty());
    EXPECT_EQ(std::filesystem::file_size(m_ordner / "forty.mzq"), groesse);
    EXPECT_EQ(Katalog(datei), katalog);
    std::string const test = Test(datei, m->StartImFile());
    EXPECT_NE(test.find("info.item.Comment=neuer Kommentar"), std::string::npos) << test;
    // The next measurement's comment must be intact, which shows that the write stayed within its
    // own test.
    EXPECT_NE(Test(datei, Messung("S40-04")->StartImFile()).find("info.item.Comment=c4"), std::string::npos);
    EXPECT_TRUE(m_modul->DatenMessungHatEigenschaft(m, L"Comment", L"neuer Kommentar"));
}

TEST_F(PraesentationBearbeiten, AdditionalInformationOfAnotherLengthIsRefusedAndNothingCut) {
    Machen();
    CString const datei = Archiv("forty.mzq");
    ASSERT_TRUE(m_modul->ArchivLaden(datei, true));
    std::string const vorher = seatest::ReadBytes(datei);
    pellion::SetZusatzinfoEditor([](CGtrInfoStore& info, bool& kopie) {
        kopie = false;
        // Longer than its place: the reservation goes.
        info.ZusatzInfoSetzen(L"Schicht", L"Fr\u00fchschicht am Montag");
        return true;
    });
    EXPECT_FALSE(m_modul->ZusatzInfosEditieren(Messung("S40-03")));
    // The whole file is compared: a refused edit must not leave even a shortened value behind.
    EXPECT_EQ(seatest::ReadBytes(datei), vorher);
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_NE(m_boxen[0].text.find(L"passen nicht an ihren Platz"), std::wstring::npos);
    EXPECT_NE(m_boxen[0].text.find(datei.GetString()), std::wstring::npos);
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONERROR));
    // The module too must still show the old value, although the editor had already changed the
    // information handed to it.
    EXPECT_TRUE(m_modul->DatenMessungHatEigenschaft(Messung("S40-03"), L"Schicht", L"Frueh"));
}

TEST_F(PraesentationBearbeiten, AdditionalInformationSavedAsACopyTakesAnyLength) {
    Machen();
    CString const datei = Archiv("forty.mzq");
    ASSERT_TRUE(m_modul->ArchivLaden(datei, true));
    // Set by hand, so that the folder offered by the save dialog can be checked below.
    m_modul->ArchivSeite()->m_letzterOrdner = m_ordner.WidePath();
    std::string const vorher = seatest::ReadBytes(datei);
    pellion::SetZusatzinfoEditor([](CGtrInfoStore& info, bool& kopie) {
        kopie = true;
        // Longer than its place: the reservation goes.
        info.ZusatzInfoSetzen(L"Schicht", L"Fr\u00fchschicht am Montag");
        return true;
    });
    CString const kopie = Archiv("kopie.mzq");
    platform::FileDialogRequest frage;
    bool antwort = false;
    // The hook sets a path even when it answers with cancel, so the test also shows that the path
    // is ignored then. The answer is captured by reference and can be switched later.
    platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& pfad) {
        frage = request;
        pfad = kopie;
        return antwort;
    });
    EXPECT_FALSE(m_modul->ZusatzInfosEditieren(Messung("S40-03"))) << "the save dialog cancelled";
    EXPECT_FALSE(std::filesystem::exists(m_ordner / "kopie.mzq"));
    EXPECT_EQ(frage.fileName, L"export.mzq");
    EXPECT_EQ(frage.title, L"Export-Datei");
    EXPECT_EQ(frage.initialFolder, m_ordner.WidePath());

    // From here the same hook confirms, since it reads the variable at each call.
    antwort = true;
    EXPECT_TRUE(m_modul->ZusatzInfosEditieren(Messung("S40-03")));
    EXPECT_EQ(seatest::ReadBytes(datei), vorher);
    std::vector<std::string> const katalog = Katalog(kopie);
    // The copy holds the edited measurement alone, starting at 0, and not the other 39 of the
    // archive.
    ASSERT_EQ(katalog.size(), 1u);
    EXPECT_EQ(katalog[0].rfind("entry@0|Typ-A|Basis|S40-03|Stand-2|", 0), 0u) << katalog[0];
    // The two escaped bytes are the UTF-8 form of the umlaut. The escape ends at the h, which is
    // no hexadecimal digit.
    EXPECT_NE(Test(kopie, 0).find("info.item.Schicht=Fr\xc3\xbchschicht am Montag|"), std::string::npos)
        << Test(kopie, 0);
    // An item that was not edited has to come along into the copy.
    EXPECT_NE(Test(kopie, 0).find("info.item.Pruefer=P3|"), std::string::npos);

    // A second copy goes behind the first.
    EXPECT_TRUE(m_modul->ZusatzInfosEditieren(Messung("S40-05")));
    EXPECT_EQ(Katalog(kopie).size(), 2u);
    EXPECT_TRUE(m_boxen.empty());

    // A copy that cannot be written is shown.
    platform::SetSaveFileHook([this](platform::SaveFileRequest const&, CString& pfad) {
        // The parent folder does not exist, so the file cannot be created.
        pfad = Archiv("no-such-folder/kopie.mzq");
        return true;
    });
    EXPECT_FALSE(m_modul->ZusatzInfosEditieren(Messung("S40-05")));
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].text,
              std::wstring(L"Fehler beim \u00d6ffnen der Datei\n") + Archiv("no-such-folder/kopie.mzq").GetString());
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONERROR));
}

TEST_F(PraesentationBearbeiten, AdditionalInformationNeedsAnArchiveAndAnEditor) {
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    std::string const vorher = seatest::ReadBytes(Archiv("two.mzq"));
    // This case must be refused before an editor is looked for: none is set yet, and the box names
    // the missing archive.
    EXPECT_FALSE(m_modul->ZusatzInfosEditieren(m_modul->Messungen()->NeueMessung()));
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(
        m_boxen[0].text,
        L"Diese Messung stammt nicht aus einer Archiv-Datei.\nDie Operation kann nicht durchgef\u00fchrt werden.");
    m_boxen.clear();

    // Without an editor, and with one that is cancelled: nothing written.
    EXPECT_FALSE(m_modul->ZusatzInfosEditieren(Messung("S2-1")));
    // The missing editor is only logged. No box appears, as the check at the end of the test
    // confirms.
    EXPECT_GE(Meldungen(L"needs the window library, which is not loaded"), 1u);
    int gefragt = 0;
    pellion::SetZusatzinfoEditor([&gefragt](CGtrInfoStore& info, bool&) {
        ++gefragt;
        // The information is changed before cancelling, so the test shows that the return value
        // decides and that the change is dropped.
        info.ZusatzInfoAendern(L"Comment", L"x", false);
        return false;
    });
    EXPECT_FALSE(m_modul->ZusatzInfosEditieren(Messung("S2-1")));
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(seatest::ReadBytes(Archiv("two.mzq")), vorher);
    EXPECT_TRUE(m_boxen.empty());
}

TEST_F(PraesentationBearbeiten, ArchiveSaveDialog) {
    Machen();
    m_modul->ArchivSeite()->m_letzterOrdner = L"/some/folder";
    platform::FileDialogRequest frage;
    bool antwort = false;
    platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& pfad) {
        frage = request;
        pfad = L"/chosen/file.mzq";
        return antwort;
    });
    CString datei = L"unchanged";
    // On cancel the caller's name stays as it was, although the hook has already written a path
    // into its own argument.
    EXPECT_FALSE(m_modul->ArchivSpeichernDateinamenFragen(44, datei, L"neu.mzq"));
    EXPECT_EQ(datei, L"unchanged");
    EXPECT_EQ(frage.fileName, L"neu.mzq");
    EXPECT_EQ(frage.title, L"Export-Datei");
    EXPECT_EQ(frage.filter, L"Mess-Archive (*.mzq)|*.mzq|Alle Dateien (*.*)|*.*||");
    EXPECT_EQ(frage.initialFolder, L"/some/folder");
    EXPECT_EQ(frage.defaultExtension, L"mzq");
    EXPECT_NE(frage.flags & OFN_OVERWRITEPROMPT, 0u);
    antwort = true;
    // Without a proposed name the dialog starts with an empty one. The confirmed path reaches the
    // caller this time.
    EXPECT_TRUE(m_modul->ArchivSpeichernDateinamenFragen(10, datei, nullptr));
    EXPECT_EQ(datei, L"/chosen/file.mzq");
    EXPECT_EQ(frage.fileName, L"");
}

TEST_F(PraesentationBearbeiten, EmptyingEverythingRemovesEveryArchive) {
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("three.mzq"), true));
    // Only the increase is compared: emptying raises the count by exactly one, even with two
    // archives loaded.
    int const marken = m_modul->Darstellungen(true);
    m_modul->KomplettEntleeren();
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 0u);
    EXPECT_EQ(m_modul->ArchivSeite()->AnzahlArchive(), 0);
    EXPECT_EQ(m_modul->Darstellungen(true), marken + 1);
    EXPECT_TRUE(std::filesystem::exists(m_ordner / "two.mzq")) << "files stay";
    // The path must not be remembered as loaded, and only this archive's two measurements may come
    // back.
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true)) << "and load again";
    EXPECT_EQ(Seriennummern(), Erwartet("S2-1,S2-2"));
}

TEST_F(PraesentationBearbeiten, MenuAndUserInterfaceCommands) {
    Machen();
    // The first menu entry toggles the database page, which the next save writes.
    m_modul->ProcessContextMenu(1);
    EXPECT_TRUE(m_modul->DatenbankSeiteSichtbar());
    // Saving makes the module write its options line, which is then read back from the sea file.
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    CString zeile;
    m_sea.GetLine(L"ArchivPresent-Optionen", zeile);
    EXPECT_NE(zeile.Find(L"1 1 1"), -1) << platform::ToUtf8(zeile);
    m_modul->ProcessContextMenu(1);
    EXPECT_FALSE(m_modul->DatenbankSeiteSichtbar());
    // None of these entries may switch the database page, which the second toggle above has just
    // hidden.
    for (int i : {0, 2, 4, 5})
        m_modul->ProcessContextMenu(i);
    EXPECT_FALSE(m_modul->DatenbankSeiteSichtbar());
    EXPECT_EQ(Meldungen(L"needs the window library, which is not loaded"), 0u) << "the database page is the module's";
    // The connection entry reaches the module's database page, whose list dialog needs the window
    // library: it says so.
    ASSERT_EQ(m_boxen.size(), 1u);
    // The text depends on the resource language in force, so both versions are accepted.
    EXPECT_TRUE(m_boxen[0].text == L"This function needs the window library, which is not loaded." ||
                m_boxen[0].text == L"Diese Funktion braucht die Fensterbibliothek, die nicht geladen ist.")
        << platform::ToUtf8(CString(m_boxen[0].text.c_str()));
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(Meldungen(L"The graphic-module tree needs the window library"), 1u);

    m_modul->OnUserIfCommand(2);
    EXPECT_TRUE(m_modul->Unsichtbar());
    // The command only hides here, so the test makes the module visible again itself.
    m_modul->UnsichtbarMachen(false);
    EXPECT_FALSE(m_modul->Unsichtbar());
    // Without the window library there is no menu to fill.
    EXPECT_EQ(m_modul->BuildContextMenu(nullptr), 0);
}

TEST_F(PraesentationBearbeiten, MarksSortingArchiveNamesAndTheRetiredCurveEditor) {
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    // Both are marked, so that clearing just one of them would be noticed.
    messungen.Messung(0)->Markieren(true);
    messungen.Messung(1)->Markieren(true);
    m_modul->ListeAlleMarkenLoeschen();
    EXPECT_FALSE(messungen.Messung(0)->IstMarkiert());
    EXPECT_FALSE(messungen.Messung(1)->IstMarkiert());
    EXPECT_EQ(m_modul->Sortierung(), messungen.SortierInfo());

    CString datei = L"unchanged";
    EXPECT_TRUE(m_modul->ArchivNamenNennen(Messung("S2-1"), datei));
    EXPECT_EQ(datei, Archiv("two.mzq"));
    datei = L"unchanged";
    EXPECT_FALSE(m_modul->ArchivNamenNennen(messungen.NeueMessung(), datei)) << "no archive";
    EXPECT_FALSE(m_modul->ArchivNamenNennen(nullptr, datei));
    CMessungReferenz* relativ = messungen.NeueMessung();
    // The archive is entered under a relative name, so the module has to look for its folder
    // before it can name the file.
    relativ->HerkunftSetzen(-1, messungen.ArchivEintragen(L"relative/archive.mzq", -1), 0);
    // Answers the folder question with cancel. Without the prepared answer the result would hang
    // on the default of the test's message box.
    m_antworten = {IDCANCEL};
    EXPECT_FALSE(m_modul->ArchivNamenNennen(relativ, datei)) << "under no search folder, the question cancelled";
    EXPECT_EQ(datei, L"unchanged");
    ASSERT_EQ(m_boxen.size(), 1u);
    // Emptied so that the count below concerns only the curve editor's box.
    m_boxen.clear();

    m_modul->ArchivKurvenEditorRufen();
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].text, L"This tool is no longer available.");
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONINFORMATION));
}

TEST_F(PraesentationBearbeiten, RelativeArchiveNamesAreCompletedUnderTheDatabasePagesSearchFolders) {
    Machen();
    ASSERT_NE(m_modul->SQLSeite(), nullptr);
    // The file lies under the second search folder only, so the search has to go on when the first
    // one lacks it.
    std::filesystem::path const basis = m_ordner.Path() / "suche";
    std::filesystem::create_directories(basis / "eins");
    std::filesystem::create_directories(basis / "zwei/sub");
    std::string const gefunden = (basis / "zwei/sub/run.mzq").string();
    // The content is no real archive; only finding the name is tested here.
    seatest::WriteBytes(CString(platform::Utf8ToWide(gefunden).c_str()), "archive");
    CResultDbArchiveFileService& dateien = m_modul->SQLSeite()->ArchivDateien();
    dateien.ArchivSuchpfadHinzunehmen(platform::Utf8ToWide((basis / "eins").string()).c_str());
    dateien.ArchivSuchpfadHinzunehmen(platform::Utf8ToWide((basis / "zwei").string()).c_str());

    struct Fall {
        std::wstring name;
        bool ergebnis;
        size_t fragen;  // message boxes of the folder question
    };
    std::wstring const absolut = platform::Utf8ToWide(gefunden);
    // Both kinds of slash must lead to the same file. The climbing names do reach it: from "zwei",
    // "sub/../../zwei/sub/run.mzq" goes up to "suche" and down again, and is still refused. The
    // long name has 4 + 300 + 4 = 308 characters, above the limit of 259. These refusals come
    // without a question to the user.
    std::vector<Fall> const faelle = {
        {L"sub/run.mzq", true, 0},
        {L"sub\\run.mzq", true, 0},
        {absolut, true, 0},
        // The file exists there, but the name climbs out of the search folder.
        {L"../zwei/sub/run.mzq", false, 0},
        {L"sub/../../zwei/sub/run.mzq", false, 0},
        {L"sub/" + std::wstring(300, L'a') + L".mzq", false, 0},
        {L"", false, 0},
        // Under no search folder: the user is asked for the folder and cancels.
        {L"sub/fehlt.mzq", false, 1},
    };
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    for (Fall const& fall : faelle) {
        m_boxen.clear();
        // Given anew in each round, though only the last case asks; a cancelled question must
        // count as not found.
        m_antworten = {IDCANCEL};
        CMessungReferenz* messung = messungen.NeueMessung();
        messung->HerkunftSetzen(-1, messungen.ArchivEintragen(fall.name.c_str(), -1), 0);
        CString datei = L"unchanged";
        EXPECT_EQ(m_modul->ArchivNamenNennen(messung, datei), fall.ergebnis) << platform::WideToUtf8(fall.name);
        // Success gives the full path, also for the name that was absolute from the start. Failure
        // leaves the caller's text alone.
        EXPECT_EQ(std::wstring(datei.GetString()), fall.ergebnis ? absolut : std::wstring(L"unchanged"))
            << platform::WideToUtf8(fall.name);
        EXPECT_EQ(m_boxen.size(), fall.fragen) << platform::WideToUtf8(fall.name);
    }
    // One message at least for each of the two climbing names, and below one for the overlong
    // name.
    EXPECT_GE(Meldungen(L"leaves its folder"), 2u);
    EXPECT_GE(Meldungen(L"is longer than 259 characters"), 1u);
}
