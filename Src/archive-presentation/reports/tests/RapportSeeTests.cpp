// The report sea of the report page: opening, switching, loading and saving the report list and
// the global definitions, write protection and encodings.
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportFenster.h"
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "../../tests/PellionTestSupport.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include "platform/core/FileSystem.h"

#include <chrono>
#include <filesystem>

using pelliontest::SeeLesen;
using rapporttest::Ausgabe;
using rapporttest::FakePraesentation;
namespace fs = std::filesystem;

namespace {

// Stands in for the window that shows messages and asks questions, so tests can script the answer
// and read back what was shown. The constructor registers the object with RapportFensterSetzen and
// the destructor registers nullptr whatever was set before, so two of these must not overlap in
// lifetime.
class Fenster : public rapport::RapportFenster {
public:
    Fenster() { rapport::RapportFensterSetzen(this); }
    ~Fenster() override { rapport::RapportFensterSetzen(nullptr); }
    void FensterNachrichten() override {}
    void MalNachrichten() override {}
    // Records the question before answering, so a test can check both the wording and how often
    // the user was asked. Since ja starts as false, a test that sets nothing plays a user who
    // declines.
    bool JaNeinFrage(CString const& text) override {
        fragen.emplace_back(text.GetString());
        return ja;
    }
    void Meldung(CString const& text, Symbol symbol) override { meldungen.push_back({text.GetString(), symbol}); }
    bool ja = false;
    std::vector<std::wstring> fragen;
    std::vector<std::pair<std::wstring, Symbol>> meldungen;
};

// Shared setup for the tests: a temporary project folder, a fake presentation and the two seas it
// hands to the page. The dispatcher stands before fake because fake is constructed from it. Pages
// are locals of the test bodies, so they are gone before these members are destroyed.
struct See : ::testing::Test {
    seatest::TempFolder ordner;
    CCommandDispatcher dispatcher;
    FakePraesentation fake{dispatcher};
    CResourceSea app;
    CResourceSea meldungen;
    Fenster fenster;
    Ausgabe ausgabe;

    See() {
        fake.applicationSea = &app;
        fake.messagesSea = &meldungen;
        // The project folder is the temporary one, which is why a bare "Rapports.sea" in the tests
        // leads to a file below ordner.
        fake.projektOrdner = ordner.WidePath();
        // Unicode output is the default here; tests about code page 1252 set this to false
        // themselves.
        fake.utf16 = true;
    }
    // A report sea with two reports (one German, one English) and global definitions.
    CString Beispiel(char const* name) {
        // The file is built with the sea classes directly, not by saving a page, so a loading test
        // does not depend on the page's own saving.
        CResourceSea sea;
        CRapportListe liste;
        CRapport* de = liste.NeuerRapport(L"Prüfung Getriebe");
        de->NeuerBefehl()->Setzen(L"Archive:ArchivLaden", L"C:\\Daten\\a.mzq", L"Serie", L"");
        de->NeuerBefehl()->Setzen(L"Show:Drehzahl", L"Seite 1", L"Plot", L"2003", L"4", L"7", L"m", L"k", L"o", L"i",
                                  L"p", L"s");
        de->NeuerBefehl()->Setzen(L"Wenn:IstGleich", L"[Typ]", L"A", L"");
        de->NeuerBefehl()->Setzen(L"Layouts:OnDrucken", L"Seite 1");
        CRapport* en = liste.NeuerRapport(L"Check: engine");
        en->NeuerBefehl()->Setzen(L"If:Data", L"Level");
        en->NeuerBefehl()->Setzen(L"Call:Prüfung Getriebe", L"[Typ]=B");
        // Each report stores its commands under its key, and the Rapports list gets one row with
        // name and key. For "Check: engine" that row holds "Check: engine" and "Check-_engine",
        // and the commands are found under the second.
        for (CRapport* r : liste.Rapporte) {
            r->Speichern(&sea);
            CResourceList l(&sea, L"Rapports");
            CResourceEntry* z = l.AddLineTail();
            z->SetString(r->Name, 0);
            z->SetString(r->Schluessel, 1);
        }
        CResourceList g(&sea, L"GlobalDefs");
        // Rows are name, value, title. A lone "," stands for an empty field: the second row thus
        // has no name and is dropped on reading, while the third has no title and gets its name
        // "Linie" instead. Three rows therefore give two definitions.
        for (auto const& [n, w, t] : {std::tuple{L"Werk", L"Süd", L"Standort"}, std::tuple{L",", L"x", L"leer"},
                                      std::tuple{L"Linie", L"3", L","}}) {
            CResourceEntry* z = g.AddLineTail();
            z->SetString(n, 0);
            z->SetString(w, 1);
            z->SetString(t, 2);
        }
        CString const pfad = ordner.File(name);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function returning CString.
        EXPECT_TRUE(sea.SaveAs(pfad));
        return pfad;
    }
};

TEST_F(See, WithoutAPathTheProjectsRapportsSeaIsOpened) {
    CString const pfad = Beispiel("Rapports.sea");
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    ASSERT_NE(seite.RapportSee, nullptr);
    // No path was set beforehand, so opening must have entered the default name itself. The
    // fallback "?" would show up here if the entry were still missing.
    EXPECT_EQ(app.LookupGetString(L"GtrRapportSeePfad", 0, L"?"), L"Rapports.sea");
    ASSERT_EQ(seite.RapportListe.Rapporte.size(), 2u);
    CRapport const* de = seite.RapportListe.RapportSuchen(L"Prüfung Getriebe");
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->Befehle.size(), 4u);
    EXPECT_EQ(de->Befehle[1]->Art, Show);
    EXPECT_EQ(de->Praesentation, &fake);
    EXPECT_TRUE(seite.BearbeitenErlaubt);
    // The definition with an empty name is left out.
    ASSERT_EQ(seite.GlobaleDefinitionen.GetCount(), 2);
    // Order follows the rows of the file, with the nameless one skipped: index 0 is Werk and index
    // 1 is Linie.
    EXPECT_EQ(seite.GlobaleDefinitionen.variablen[0].Wert(), L"Süd");
    EXPECT_EQ(seite.GlobaleDefinitionen.variablen[0].Titel(), L"Standort");
    EXPECT_EQ(seite.GlobaleDefinitionen.variablen[1].Titel(), L"Linie");
}

// A project without a report file has no reports yet: no message, no file until a report is
// saved. What cannot be read as a file (a folder of that name) is reported.
TEST_F(See, AMissingSeaIsAnEmptyCollectionAndOneThatCannotBeReadIsReported) {
    app.LookupSetString(L"GtrRapportSeePfad", L"Fehlt.sea");
    fs::path const datei = ordner.Path() / "Fehlt.sea";
    {
        // The page lives in its own block so that the check afterwards also covers whatever its
        // destruction does to the file.
        CGtrArPrRapport seite;
        seite.Initialisieren(&fake);
        ASSERT_NE(seite.RapportSee, nullptr);
        EXPECT_EQ(ausgabe.Text(), L"");
        EXPECT_TRUE(seite.RapportListe.Rapporte.empty());
        EXPECT_TRUE(seite.BearbeitenErlaubt);
        seite.RapportSeeSpeichern();
    }
    EXPECT_FALSE(fs::exists(datei)) << "nothing to save makes no file";
    {
        CGtrArPrRapport seite;
        seite.Initialisieren(&fake);
        // Adding a report with a command is the edit that makes the following save create the
        // file; the path and the missing file are the same as in the block before.
        seite.RapportListe.NeuerRapport(L"Erster")->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
        seite.RapportSeeSpeichern();
    }
    ASSERT_TRUE(fs::exists(datei));
    // SeeLesen keys its rows as list name plus row index, so "Erster[0]" is the first command of
    // the report Erster.
    EXPECT_EQ(SeeLesen(ordner.File("Fehlt.sea")).count("Erster[0]"), 1u);

    fs::remove(datei);
    // A folder under the same name exists but cannot be read as a file. This separates the
    // defective case from the missing one: the sea stays null and a message is printed.
    fs::create_directory(datei);
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    EXPECT_EQ(seite.RapportSee, nullptr);
    EXPECT_EQ(ausgabe.Text(), L"GtrRapportSeePfad im Applikationssee ungültig oder defekt!\n");
    EXPECT_TRUE(seite.RapportListe.Rapporte.empty());
}

// Opening and closing without an edit leaves the file as it was, bytes and time; an edit writes.
TEST_F(See, AFileIsWrittenOnlyAfterAnEdit) {
    for (bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16);
        fake.utf16 = utf16;
        CString const pfad = Beispiel("Rapports.sea");
        fs::path const datei = ordner.Path() / "Rapports.sea";
        {
            // Once written by the page: the example's definitions without a name or title are
            // left out or completed on reading.
            CGtrArPrRapport seite;
            seite.Initialisieren(&fake);
            // Touch marks the list as changed. Without it the save would find nothing to write and
            // the file would keep the form Beispiel gave it.
            seite.RapportSee->Touch(L"Rapports");
            seite.RapportSeeSpeichern();
        }
        // The time is set a day back so that a rewrite shows even when it happens at once and
        // yields the same bytes.
        auto const alt = fs::file_time_type::clock::now() - std::chrono::hours(24);
        fs::last_write_time(datei, alt);
        std::string const vorher = seatest::ReadBytes(pfad);
        {
            CGtrArPrRapport seite;
            seite.Initialisieren(&fake);
            seite.RapportSeeSpeichern();
            // This call is held to the same rule as the save: neither it nor the end of the page
            // may write to an unedited file.
            seite.SeaLookup(2, L"ArchivPresent", &app);
        }
        EXPECT_EQ(seatest::ReadBytes(pfad), vorher);
        EXPECT_EQ(fs::last_write_time(datei), alt);
        {
            CGtrArPrRapport seite;
            seite.Initialisieren(&fake);
            seite.RapportListe.RapportSuchen(L"Check: engine")->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
            seite.RapportSeeSpeichern();
        }
        EXPECT_NE(fs::last_write_time(datei), alt);
        CGtrArPrRapport wieder;
        wieder.Initialisieren(&fake);
        // Two commands from Beispiel plus the one added above.
        EXPECT_EQ(wieder.RapportListe.RapportSuchen(L"Check: engine")->Befehle.size(), 3u);
    }
}

// Without the UTF-16 setting a character code page 1252 lacks is not lost: the file is written as
// Unicode, with a warning naming it; characters the code page holds keep the code page.
TEST_F(See, CharactersTheCodePageLacksAreWrittenAsUnicodeWithAWarning) {
    fake.utf16 = false;
    // The first text has Chinese characters and an Omega, which code page 1252 lacks. The second
    // has umlaut, sharp s and euro sign, all of which it holds, so the euro sign alone must not
    // force Unicode.
    struct Fall {
        wchar_t const* text;
        bool unicode;
    } const faelle[] = {{L"\u6771\u4eac \u03a9 \u20ac", true}, {L"Gr\u00fc\u00dfe \u20ac", false}};
    for (Fall const& f : faelle) {
        SCOPED_TRACE(platform::ToUtf8(f.text));
        // Captured output adds up over the rounds, so the warning of the first case would
        // otherwise fail the second, which expects none.
        ausgabe.Leeren();
        // The file is made anew for each case. Otherwise the text from the first case would still
        // be in it, forcing Unicode again and raising the command count from 3 to 4.
        CString const pfad = Beispiel("Rapports.sea");
        {
            CGtrArPrRapport seite;
            seite.Initialisieren(&fake);
            seite.RapportListe.RapportSuchen(L"Check: engine")->NeuerBefehl()->Setzen(L"Stdout:", f.text);
            seite.RapportSeeSpeichern();
        }
        std::string const bytes = seatest::ReadBytes(pfad);
        // The UTF-8 byte order mark at the start of the file tells which of the two encodings was
        // chosen.
        EXPECT_EQ(bytes.substr(0, 3) == "\xef\xbb\xbf", f.unicode);
        CString const warnung = PellionFormatString(317, ordner.File("Rapports.sea")) + L"\n";
        EXPECT_EQ(ausgabe.Text(), f.unicode ? std::wstring(warnung.GetString()) : std::wstring());
        CGtrArPrRapport wieder;
        wieder.Initialisieren(&fake);
        CRapport const* r = wieder.RapportListe.RapportSuchen(L"Check: engine");
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->Befehle.size(), 3u);
        // Reading back closes the circle: the text must survive in either encoding, at index 2
        // behind the two commands of the example.
        EXPECT_EQ(r->Befehle[2]->Texte.text1, f.text);
    }
}

TEST_F(See, SavingTwiceGivesTheSameBytes) {
    CString const pfad = Beispiel("Rapports.sea");
    // The file is not rebuilt between rounds. The first round turns the Unicode example into code
    // page 1252, and the second starts from that file and turns it back, so both conversions are
    // covered.
    for (bool utf16 : {false, true}) {
        fake.utf16 = utf16;
        {
            CGtrArPrRapport seite;
            seite.Initialisieren(&fake);
            seite.RapportSee->Touch(L"Rapports");
            seite.RapportSeeSpeichern();
        }
        // The first save may still change encoding or complete definitions, so its result, not the
        // example file, is the yardstick for the second save.
        std::string const erste = seatest::ReadBytes(pfad);
        {
            CGtrArPrRapport seite;
            seite.Initialisieren(&fake);
            seite.RapportSee->Touch(L"Rapports");
            seite.RapportSeeSpeichern();
        }
        EXPECT_EQ(seatest::ReadBytes(pfad), erste) << utf16;
        // The literals are split after the hex escape because C++ takes every following hex digit
        // into it: "\xfcd" would be one oversized escape rather than ü and d.
        if (utf16)
            EXPECT_EQ(erste.substr(0, 3), std::string("\xef\xbb\xbf"));
        else
            EXPECT_NE(erste.find("S\xfc"
                                 "d"),
                      std::string::npos);  // "Süd" in code page 1252
        if (utf16) {
            auto const e = SeeLesen(pfad);
            EXPECT_EQ(e.at("Rapports[1]"), (std::vector<std::string>{"Check: engine", "Check-_engine"}));
            // Row 1 is the Show command. Its column 7 holds two of the values given to Setzen, "k"
            // and "s", joined by a middle dot, which is c2 b7 in UTF-8.
            EXPECT_EQ(e.at("Pr\xc3\xbc"
                           "fung_Getriebe[1]")
                          .at(7),
                      "k\xc2\xb7s");
        }
    }
}

TEST_F(See, AWriteProtectedFileIsWrittenOnlyAfterYes) {
    CString const pfad = Beispiel("Rapports.sea");
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    seite.RapportListe.NeuerRapport(L"Neu")->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    // Taken after the edit but before any save: the edit exists in memory alone, so these are
    // still the bytes of the example.
    std::string const vorher = seatest::ReadBytes(pfad);
    fs::path const datei = ordner.Path() / "Rapports.sea";
    fs::permissions(datei, fs::perms::owner_write, fs::perm_options::remove);
    seite.RapportSeeSpeichern();
    ASSERT_EQ(fenster.fragen.size(), 1u);
    EXPECT_EQ(fenster.fragen[0], L"Rapport file\n" + std::wstring(seite.RapportSee->Filename().GetString()) +
                                     L"\nhas read-only attribute. Overwrite anyway?");
    // The answer was no, as ja is still false, so the file must be untouched.
    EXPECT_EQ(seatest::ReadBytes(pfad), vorher);
    fenster.ja = true;
    // No new edit is made here. A declined save must keep the change pending, or this second
    // attempt would have nothing to write.
    seite.RapportSeeSpeichern();
    EXPECT_NE(seatest::ReadBytes(pfad), vorher);
    // The protection must be in place again after the overwrite, so the next edit leads to the
    // question once more.
    EXPECT_EQ(fs::status(datei).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(SeeLesen(pfad).count("Neu[0]"), 1u);
    // Saved again without an edit: nothing to write, so nothing to ask.
    std::string const geschrieben = seatest::ReadBytes(pfad);
    seite.RapportSeeSpeichern();
    // One question was declined and one accepted; the third save adds none.
    EXPECT_EQ(fenster.fragen.size(), 2u);
    EXPECT_EQ(seatest::ReadBytes(pfad), geschrieben);
}

TEST_F(See, SavingIsSwitchedOffByTheSettings) {
    CString const pfad = Beispiel("Rapports.sea");
    std::string const vorher = seatest::ReadBytes(pfad);
    for (int fall = 0; fall < 2; ++fall) {
        // Fresh seas for each round keep the switch of the first round from deciding the second.
        // They are declared before the page, so they outlive it.
        CResourceSea a;
        CResourceSea m;
        fake.applicationSea = &a;
        fake.messagesSea = &m;
        if (fall == 0)
            m.LookupSetBool(L"GlobalerSchreibschutz", true);
        else
            a.LookupSetBool(L"SaveRapports", false);
        CGtrArPrRapport seite;
        seite.Initialisieren(&fake);
        EXPECT_FALSE(seite.BearbeitenErlaubt);
        // The page is edited although editing is not allowed, and the file itself is writable, so
        // the setting alone must hold the save back.
        seite.RapportListe.NeuerRapport(L"Neu");
        seite.RapportSeeSpeichern();
        EXPECT_EQ(seatest::ReadBytes(pfad), vorher);
    }
}

TEST_F(See, SwitchingSeas) {
    CString const erste = Beispiel("Rapports.sea");
    CString const zweite = Beispiel("R2.sea");
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    // This edit is left unsaved on purpose: it has to survive the two failed switches and reach
    // the first file when the third one succeeds.
    seite.RapportListe.RapportSuchen(L"Check: engine")->NeuerBefehl()->Setzen(L"Layouts:CloseAll", L"");
    // A file that does not exist: warning, nothing changes.
    EXPECT_FALSE(seite.RapportSeeLaden(ordner.File("Fehlt.sea")));
    ASSERT_EQ(fenster.meldungen.size(), 1u);
    EXPECT_EQ(fenster.meldungen[0].first, L"Error opening " + std::wstring(ordner.File("Fehlt.sea").GetString()));
    EXPECT_EQ(fenster.meldungen[0].second, rapport::RapportFenster::Warnung);
    // One that cannot be read: error, the old sea stays open.
    fs::create_directory(ordner.Path() / "Ordner.sea");
    EXPECT_FALSE(seite.RapportSeeLaden(ordner.File("Ordner.sea")));
    EXPECT_EQ(fenster.meldungen.back().second, rapport::RapportFenster::Fehler);
    ASSERT_NE(seite.RapportSee, nullptr);
    // Both sides go through NativePath, so a different spelling of the same path does not fail the
    // comparison.
    EXPECT_EQ(platform::NativePath(seite.RapportSee->Filename()), platform::NativePath(erste));
    // A readable one: the old sea is saved first, the new path is stored relative.
    EXPECT_TRUE(seite.RapportSeeLaden(zweite));
    EXPECT_EQ(platform::NativePath(seite.RapportSee->Filename()), platform::NativePath(zweite));
    // Just the last six characters are compared, which leaves room for a relative prefix before
    // "R2.sea".
    EXPECT_EQ(app.LookupGetString(L"GtrRapportSeePfad", 0, L"?").Right(6), L"R2.sea");
    EXPECT_FALSE(fs::path(platform::ToUtf8(seite.RapportSeePfad)).is_absolute());
    // Row 2 follows the two example commands. The empty text passed to Setzen leaves no column
    // behind, so the row consists of the command name alone.
    EXPECT_EQ(SeeLesen(erste).at("Check-_engine[2]"), std::vector<std::string>{"Layouts:CloseAll"});
    // Both files started alike, so a count of 2 proves the list was reloaded from the second file;
    // the edited list of the first would give 3.
    EXPECT_EQ(seite.RapportListe.RapportSuchen(L"Check: engine")->Befehle.size(), 2u);
}

TEST_F(See, GlobalDefinitionsStayWhenThereAreNone) {
    CString const pfad = Beispiel("Rapports.sea");
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    // Emptying the list in the page is not a request to delete: the rows already stored in the sea
    // must still be there after the save.
    seite.GlobaleDefinitionen.Leeren();
    seite.RapportSeeSpeichern();
    EXPECT_EQ(SeeLesen(pfad).at("GlobalDefs[0]"), (std::vector<std::string>{"Werk",
                                                                            "S\xc3\xbc"
                                                                            "d",
                                                                            "Standort"}));
}

TEST_F(See, ClashingKeysAreReportedOnLoad) {
    CResourceSea sea;
    CResourceList l(&sea, L"Rapports");
    // Only the name column is filled, so the keys come from the names. "A=B" becomes "A-B" and
    // collides with the report really called that; "GlobalDefs" collides with the list of
    // definitions; "A=B_Params" becomes "A-B_Params" and is reported against "A=B".
    for (wchar_t const* n : {L"A=B", L"A-B", L"GlobalDefs", L"A=B_Params"})
        l.AddLineTail()->SetString(n, 0);
    ASSERT_TRUE(sea.SaveAs(ordner.File("Rapports.sea")));
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    // A clash is reported but drops nothing: all four reports stay in the list.
    EXPECT_EQ(seite.RapportListe.Rapporte.size(), 4u);
    auto const zeilen = ausgabe.Zeilen();
    EXPECT_EQ(zeilen,
              (std::vector<std::wstring>{L"Rapport 'A-B': its sea key 'A-B' clashes with 'A=B'",
                                         L"Rapport 'GlobalDefs': its sea key 'GlobalDefs' clashes with "
                                         L"'GlobalDefs'",
                                         L"Rapport 'A=B_Params': its sea key 'A-B_Params' clashes with 'A=B'"}));
}

}  // namespace

namespace {

// The same sea in UTF-16 (little-endian, with its mark) reads as in UTF-8.
TEST_F(See, AUtf16SeaReadsTheSame) {
    CString const pfad = Beispiel("Rapports.sea");
    std::string const utf8 = seatest::ReadBytes(pfad);
    // The conversion below cuts off three bytes, so the mark must really be there.
    ASSERT_EQ(utf8.substr(0, 3), "\xef\xbb\xbf");
    CString const text = platform::FromNativePath(utf8.substr(3));
    std::string utf16 = "\xff\xfe";
    // Writes each character as two bytes, low byte first: ü, U+00FC, becomes fc 00. Characters
    // above U+FFFF would lose their upper bits here, so the example text must stay below that.
    for (int i = 0; i < text.GetLength(); ++i) {
        auto const c = static_cast<unsigned>(text[i]);
        utf16 += static_cast<char>(c & 0xff);
        utf16 += static_cast<char>((c >> 8) & 0xff);
    }
    seatest::WriteBytes(pfad, utf16);
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    ASSERT_EQ(seite.RapportListe.Rapporte.size(), 2u);
    CRapport const* de = seite.RapportListe.RapportSuchen(L"Prüfung Getriebe");
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->Befehle[1]->Quinter.sensor, L"s");
    EXPECT_EQ(seite.GlobaleDefinitionen.variablen[0].Wert(), L"Süd");
}

}  // namespace

#include "platform/testing/Processes.h"

namespace {

// The seas of testdata/report_seas.py: the German report run with both values of its parameter.
TEST_F(See, TheGermanReportOfTheSeparateWriterRuns) {
    std::string ausgabeText;
    // The script's output is captured and shown if it fails, since a missing interpreter or script
    // error would otherwise surface as a bare exit code.
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("report_seas.py")) + " " +
                      platform::testing::ShellQuoted(ordner.Path().string()),
                  ausgabeText),
              0)
        << ausgabeText;
    // copy_file fails if the target exists. That holds here because the folder is new for the test
    // and Beispiel is not called.
    fs::copy_file(ordner.Path() / "german-english.sea", ordner.Path() / "Rapports.sea");
    CGtrArPrRapport seite;
    seite.Initialisieren(&fake);
    ASSERT_EQ(seite.RapportListe.Rapporte.size(), 3u);
    CRapport* de = seite.RapportListe.RapportSuchen(L"Prüfung Getriebe");
    ASSERT_NE(de, nullptr);
    // Collecting the kinds first allows one comparison of the whole sequence, so a failure shows
    // where a command is missing or misread.
    std::vector<int> arten;
    for (CRapportBefehl const* b : de->Befehle)
        arten.push_back(b->Art);
    EXPECT_EQ(arten, (std::vector<int>{Kommentar, Fernbefehl, Fernbefehl, Wenn, Show, Sonst, Stdout, Wenn, Call,
                                       Fernbefehl, Fernbefehl, Return, Fernbefehl}));
    EXPECT_EQ(de->Befehle[4]->Quinter.channel, L"K1");
    EXPECT_EQ(de->Befehle[4]->Quinter.sensor, L"S2");
    EXPECT_EQ(de->Befehle[6]->Texte.Text(2), L"");
    EXPECT_EQ(de->Befehle[6]->Texte.Text(4), L"");
    ASSERT_EQ(de->Parameter.GetCount(), 2);
    EXPECT_EQ(de->Parameter.variablen[0].WertText(), L"Typ A");

    // The same report object runs twice, so this also shows that the first run leaves nothing
    // behind that alters the second. The recorded commands are cleared for each run.
    for (wchar_t const* typ : {L"A", L"B"}) {
        fake.gesendet.clear();
        CRapportVariablenListe variablen;
        variablen.Definieren(L"Typ", typ);
        variablen.Definieren(L"Serie", L"12");
        EXPECT_TRUE(de->Ausfuehren(&dispatcher, variablen, 0)) << typ;
        // These are the commands that reached the presentation, in order. Control commands such as
        // Wenn, Sonst and Return steer the run and do not appear themselves.
        std::vector<std::wstring> erwartet = {
            L"Archive:ArchivLaden", L"Layouts:AlleSchliessen", L"Daten:OnGraphAuswahl", L"GraphMod:OnHinzunehmen",
            L"GraphMod:OnApply",    L"Daten:OnDatenAnzeigen",  L"Layouts:OnDrucken",    L"Daten:OptionSetzen"};
        // With B one more command is sent, between OnDatenAnzeigen at index 5 and OnDrucken,
        // making nine instead of eight.
        if (std::wstring(typ) == L"B")
            erwartet.insert(erwartet.begin() + 6, L"Layouts:TextAnzeigen");
        EXPECT_EQ(fake.Texte(), erwartet) << typ;
        // The value 12 of Serie must have been put into the file name, whichever Typ is used.
        EXPECT_EQ(fake.gesendet[0].texte.Text(1), L"C:\\Brenlo\\Measurement\\12.mzq");
        if (std::wstring(typ) == L"B") {
            // Index 6 is the extra command of the B run; with A the same index holds OnDrucken,
            // hence the condition.
            EXPECT_EQ(fake.gesendet[6].texte.Text(3), L"Typ B");
        }
    }
}

}  // namespace
