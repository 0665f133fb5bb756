// The list's fast export into a new archive and the deletion from archives, against the archive
// tool's catalogue of the same files (testdata/export_reference.py).

#include "archive-presentation/tests/PraesentationTestSupport.h"

#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/tests/PellionTestSupport.h"

#include "archive/ArchiveDialogs.h"
#include "archive/MessungReferenz.h"
#include "archive/tests/FortschrittTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/WriteFaults.h"

#include "ListeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using pelliontest::PraesentationTest;

namespace {

using platform::testing::ReadBytes;

class ListeExport : public PraesentationTest {
protected:
    void SetUp() override {
        PraesentationTest::SetUp();
        Machen();
        for (char const* name : {"two.mzq", "three.mzq", "forty.mzq"})
            ASSERT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Archiv(name), true, nullptr)) << name;
        Liste().ListeFuellen(0, false);
    }
    CGtrArPrListe& Liste() { return *m_modul->ListenSeite(); }
    CMessungReferenz* Messung(char const* serial) {
        return listetest::MessungMitNummer(*m_modul->Messungen(), CString(serial));
    }
    // The bytes the reference gives for archive:serial items.
    std::string Referenz(std::vector<std::pair<char const*, char const*>> const& items) {
        std::filesystem::path const out = m_ordner.Path() / "reference.bin";
        std::vector<std::string> args{out.string()};
        for (auto const& [archive, serial] : items)
            args.push_back((m_ordner.Path() / archive).string() + ":" + serial);
        std::string ausgabe;
        EXPECT_EQ(platform::testing::RunCommand(Befehl(args), ausgabe), 0) << ausgabe;
        return ReadBytes(out);
    }
    std::vector<std::string> Python(char const* what, std::filesystem::path const& file) {
        std::string ausgabe;
        EXPECT_EQ(platform::testing::RunCommand(Befehl({what, file.string()}), ausgabe), 0) << ausgabe;
        std::vector<std::string> lines;
        std::istringstream in(ausgabe);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }
    static std::string Befehl(std::vector<std::string> const& args) {
        std::string befehl =
            "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("export_reference.py"));
        for (std::string const& a : args)
            befehl += " " + platform::testing::ShellQuoted(a);
        return befehl;
    }
    CString Ziel(char const* name) const { return CString((m_ordner.Path() / name).wstring().c_str()); }
};

TEST_F(ListeExport, MarkedSelectedAndInterleavedExportsAreTheStoredChunksInListOrder) {
    struct Fall {
        char const* name;
        std::vector<std::pair<char const*, char const*>> items;
    } const faelle[] = {
        {"one", {{"three.mzq", "S3-1"}}},
        {"interleaved", {{"two.mzq", "S2-2"}, {"forty.mzq", "S40-07"}, {"two.mzq", "S2-1"}}},
        {"same-archive", {{"forty.mzq", "S40-30"}, {"forty.mzq", "S40-01"}}},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::vector<CMessungReferenz*> liste;
        for (auto const& [archive, serial] : fall.items)
            liste.push_back(Messung(serial));
        CString const ziel = Ziel((std::string(fall.name) + ".mzq").c_str());
        EXPECT_EQ(Liste().ArchivExportierenNach(liste, ziel), int(liste.size()));
        std::filesystem::path const datei(ziel.GetString());
        EXPECT_EQ(ReadBytes(datei), Referenz(fall.items));
        // The tool's catalogue and the presentation's reader both list it.
        std::vector<std::string> erwartet;
        for (auto const& item : fall.items)
            erwartet.emplace_back(item.second);
        EXPECT_EQ(Python("serials", datei), erwartet);
    }
    // The marked ones, through the menu command, in the collection's order.
    m_modul->Messungen()->Sortieren(0, 1);
    Messung("S3-2")->Markieren(true);
    Messung("S2-1")->Markieren(true);
    platform::SaveFileHook const vorher =
        platform::SetSaveFileHook([this](platform::SaveFileRequest const& request, CString& path) {
            EXPECT_EQ(request.fileName, CString(L"export.mzq"));
            path = Ziel("marked.mzq");
            return true;
        });
    Liste().MarkierteExportieren();
    platform::SetSaveFileHook(vorher);
    EXPECT_EQ(ReadBytes(m_ordner.Path() / "marked.mzq"), Referenz({{"two.mzq", "S2-1"}, {"three.mzq", "S3-2"}}));
    m_modul->AlleArchiveEntfernen();
    EXPECT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Ziel("marked.mzq"), true, nullptr));
    EXPECT_EQ(Seriennummern(), (std::vector<std::string>{"S2-1", "S3-2"}));
}

TEST_F(ListeExport, AnExportOverMoreArchivesThanItKeepsOpenReadsThemAgainInTurn) {
    // 18 archives taken twice in turns: more than the export keeps open at a time.
    constexpr int kArchive = 18;
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("make_archives.py")) +
                      " --bench " + platform::testing::ShellQuoted((m_ordner.Path() / "viele").string()) + " " +
                      std::to_string(kArchive) + " 2",
                  ausgabe),
              0)
        << ausgabe;
    std::vector<std::string> dateien, serien;
    for (int runde = 0; runde < 2; ++runde)
        for (int a = 0; a < kArchive; ++a) {
            char datei[32], serie[32];
            std::snprintf(datei, sizeof datei, "viele/bench-%02d.mzq", a);
            std::snprintf(serie, sizeof serie, "B%02d-%05d", a, runde);
            dateien.emplace_back(datei);
            serien.emplace_back(serie);
            if (runde == 0) {
                ASSERT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Ziel(datei), true, nullptr)) << datei;
            }
        }
    std::vector<std::pair<char const*, char const*>> items;
    std::vector<CMessungReferenz*> liste;
    for (size_t i = 0; i < dateien.size(); ++i) {
        items.emplace_back(dateien[i].c_str(), serien[i].c_str());
        liste.push_back(Messung(serien[i].c_str()));
        ASSERT_NE(liste.back(), nullptr) << serien[i];
    }
    EXPECT_EQ(Liste().ArchivExportierenNach(liste, Ziel("viele.mzq")), 2 * kArchive);
    EXPECT_EQ(ReadBytes(m_ordner.Path() / "viele.mzq"), Referenz(items));
    EXPECT_EQ(Python("serials", m_ordner.Path() / "viele.mzq"), serien);
}

TEST_F(ListeExport, NothingMarkedOrSelectedIsReported) {
    Liste().MarkierteExportieren();
    Liste().Selektion({});
    Liste().SelektierteExportieren();
    ASSERT_EQ(m_boxen.size(), 2u);
    EXPECT_EQ(m_boxen[0].text, L"Es gibt keine markierten Messungen.");
    EXPECT_EQ(m_boxen[1].text, L"Bitte selektieren Sie den betreffenden Eintrag in der Liste.");
    EXPECT_EQ(m_boxen[1].typ & MB_ICONMASK, unsigned(MB_ICONERROR));
}

TEST_F(ListeExport, TheDecodingFormReadsBackEqual) {
    int aus = 0;
    m_sea.Lookup(2, L"FastArchiveExport", L"%d", &aus);
    std::vector<CMessungReferenz*> const liste{Messung("S40-03"), Messung("S2-2"), Messung("S3-0")};
    EXPECT_EQ(Liste().ArchivExportierenNach(liste, Ziel("slow.mzq")), 3);
    std::vector<std::string> const erwartet{"S40-03", "S2-2", "S3-0"};
    EXPECT_EQ(Python("serials", m_ordner.Path() / "slow.mzq"), erwartet);
    CMessungReferenz const vorher = *Messung("S40-03");
    m_modul->AlleArchiveEntfernen();
    EXPECT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Ziel("slow.mzq"), true, nullptr));
    CMessungReferenz* wieder = Messung("S40-03");
    ASSERT_NE(wieder, nullptr);
    EXPECT_EQ(wieder->Zeitpunkt(), vorher.Zeitpunkt());
    EXPECT_EQ(wieder->TypName(), vorher.TypName());
    EXPECT_EQ(wieder->PrfstdName(), vorher.PrfstdName());
    EXPECT_EQ(wieder->BewertungCode(), vorher.BewertungCode());
}

TEST_F(ListeExport, ProgressFromSixMeasurementsOn) {
    for (int anzahl : {5, 6}) {
        SCOPED_TRACE(anzahl);
        cairnel_test::RecordedProgress fortschritt;
        std::vector<CMessungReferenz*> liste;
        for (int i = 0; i < anzahl; ++i)
            liste.push_back(Messung(("S40-1" + std::to_string(i)).c_str()));
        EXPECT_EQ(Liste().ArchivExportierenNach(liste, Ziel("p.mzq")), anzahl);
        if (anzahl == 5) {
            EXPECT_TRUE(fortschritt.windows.empty());
        } else {
            ASSERT_EQ(fortschritt.windows.size(), 1u);
            EXPECT_EQ(fortschritt.windows[0].range, 6);
            EXPECT_EQ(fortschritt.windows[0].steps, 6);
            EXPECT_EQ(fortschritt.windows[0].caption, L"Daten lesen...");
            EXPECT_TRUE(fortschritt.windows[0].hidden);
        }
    }
}

TEST_F(ListeExport, DatabaseAndUnreadableMeasurementsAreSkipped) {
    CMessungReferenz* datenbank = m_modul->Messungen()->NeueMessung();
    datenbank->HerkunftSetzen(17, -1, 0);
    // The archive goes from the disc after loading: its measurement cannot be read.
    ASSERT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Ziel("dup-a.mzq"), true, nullptr));
    CMessungReferenz* weg = Messung("D1");
    ASSERT_NE(weg, nullptr);
    std::filesystem::remove(m_ordner.Path() / "dup-a.mzq");
    EXPECT_EQ(Liste().ArchivExportierenNach({datenbank, Messung("S3-0"), weg, Messung("S40-00")}, Ziel("skip.mzq")), 2);
    EXPECT_EQ(ReadBytes(m_ordner.Path() / "skip.mzq"), Referenz({{"three.mzq", "S3-0"}, {"forty.mzq", "S40-00"}}));
}

TEST_F(ListeExport, BadTargetsAreReportedAndLeaveNoFile) {
    std::string const quelle = ReadBytes(m_ordner.Path() / "three.mzq");
    // A loaded archive as target, by its own name and through another spelling.
    for (CString const& ziel : {Ziel("three.mzq"), Ziel("sub/../three.mzq")}) {
        pelliontest::SpracheFuerTest const deutsch(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        std::filesystem::create_directories(m_ordner.Path() / "sub");
        m_boxen.clear();
        EXPECT_EQ(Liste().ArchivExportierenNach({Messung("S3-0")}, ziel), -1);
        ASSERT_EQ(m_boxen.size(), 1u);
        EXPECT_NE(m_boxen[0].text.find(L"geladenes Archiv"), std::wstring::npos);
        EXPECT_EQ(ReadBytes(m_ordner.Path() / "three.mzq"), quelle);
    }
    // Removed from the presentation, the archive may be written over.
    m_modul->ArchivLaden(Ziel("two.mzq").GetString(), false);
    EXPECT_EQ(Liste().ArchivExportierenNach({Messung("S3-0")}, Ziel("two.mzq")), 1);
    EXPECT_EQ(ReadBytes(m_ordner.Path() / "two.mzq"), Referenz({{"three.mzq", "S3-0"}}));
    // A folder without write permission.
    std::filesystem::path const gesperrt = m_ordner.Path() / "locked";
    std::filesystem::create_directories(gesperrt);
    {
        platform::testing::ReadOnlyMount const mount(gesperrt.string());
        if (!mount.Active())
            std::filesystem::permissions(gesperrt,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // Root writes anywhere without the read-only mount.
        if (mount.Active() || ::geteuid() != 0) {
            m_boxen.clear();
            CString const ziel((gesperrt / "x.mzq").wstring().c_str());
            EXPECT_EQ(Liste().ArchivExportierenNach({Messung("S3-0")}, ziel), -1);
            EXPECT_EQ(m_boxen.size(), 1u);
        }
        if (!mount.Active())
            std::filesystem::permissions(gesperrt, std::filesystem::perms::owner_all);
    }
    EXPECT_TRUE(std::filesystem::is_empty(gesperrt));
    // A full disc: nothing of the export is left.
    platform::testing::SmallDisc const disc(16 * 1024);
    std::vector<CMessungReferenz*> alle;
    for (int i = 0; i < 40; ++i) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "S40-%02d", i);
        alle.push_back(Messung(serial));
    }
    m_boxen.clear();
    CString const voll((std::filesystem::path(disc.Folder()) / "full.mzq").wstring().c_str());
    EXPECT_EQ(Liste().ArchivExportierenNach(alle, voll), -1);
    EXPECT_EQ(m_boxen.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(disc.Folder()));
    EXPECT_EQ(ReadBytes(m_ordner.Path() / "forty.mzq").size(),
              std::filesystem::file_size(m_ordner.Path() / "forty.mzq"));
}

TEST_F(ListeExport, DeletingMarksTheTestsDeletedAndRemovesAnArchiveLeftEmpty) {
    CMessungReferenz* datenbank = m_modul->Messungen()->NeueMessung();
    datenbank->HerkunftSetzen(5, -1, 0);
    Liste().ListeFuellen(1, false);
    auto zeile = [this](char const* serial) { return Liste().ZeileDerMessung(Messung(serial)); };
    uint64_t const position = Messung("S40-05")->StartImFile();
    Liste().Selektion({zeile("S40-05"), zeile("S2-1"), zeile("S2-2"), Liste().ZeileDerMessung(datenbank)});
    m_antworten = {IDOK, IDYES};
    Liste().LoeschenAusArchiven();
    ASSERT_EQ(m_boxen.size(), 2u);
    EXPECT_EQ(m_boxen[0].text, L"Einige der selektierten Messungen stammen aus einer SQL-Abfrage.\nDiese k\u00f6nnen "
                               L"nicht als Archiv exportiert werden.");
    EXPECT_EQ(m_boxen[0].typ & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_EQ(m_boxen[1].text,
              L"Sollen die selektierten Messungen ENDG\u00dcLTIG \naus dem Archiv gel\u00f6scht werden?");
    EXPECT_EQ(Python("deleted", m_ordner.Path() / "forty.mzq"), (std::vector<std::string>{std::to_string(position)}));
    EXPECT_EQ(Messung("S40-05"), nullptr);
    EXPECT_NE(Messung("S40-06"), nullptr);
    EXPECT_NE(datenbank, nullptr);
    // two.mzq had only these two: gone as a file, and from the archive list.
    EXPECT_FALSE(std::filesystem::exists(m_ordner.Path() / "two.mzq"));
    for (int i = 0; i < m_modul->ArchivSeite()->AnzahlArchive(); ++i)
        EXPECT_NE(m_modul->ArchivNameZu(m_modul->ArchivSeite()->Archiv(i).archivId), Ziel("two.mzq"));
    EXPECT_EQ(m_modul->ArchivSeite()->AnzahlArchive(), 2);
    EXPECT_EQ(Liste().AnzahlZeilen(), 3 + 39 + 1);
}

TEST_F(ListeExport, DeletingAnsweredNoChangesNothing) {
    std::string const vorher = ReadBytes(m_ordner.Path() / "three.mzq");
    Liste().Selektion({Liste().ZeileDerMessung(Messung("S3-1"))});
    m_antworten = {IDNO};
    Liste().LoeschenAusArchiven();
    EXPECT_EQ(ReadBytes(m_ordner.Path() / "three.mzq"), vorher);
    EXPECT_NE(Messung("S3-1"), nullptr);
}

// The properties dialog: the type changed, the verdict ticked to n.i.O.
struct EigenschaftenDialog : cairnel::ArchiveDialogs {
    EigenschaftenDialog() { cairnel::RegisterArchiveDialogs(this); }
    ~EigenschaftenDialog() override { cairnel::RegisterArchiveDialogs(nullptr); }
    bool AskArchives(CString const&, CString const&, CString const&, bool, std::vector<CString>&) override {
        return false;
    }
    int ShowChunkInfo(cairnel::ChunkInfoEdit& edit) override {
        gesehen = edit.entry;
        edit.entry.m_typeName = L"Typ-N";
        edit.ticked[cairnel::ChunkInfoEdit::Type] = true;
        edit.entry.m_verdict = 0;
        edit.ticked[cairnel::ChunkInfoEdit::Verdict] = true;
        return IDOK;
    }
    CGtrChunkInfo gesehen;
};

TEST_F(ListeExport, BasePropertiesAreWrittenIntoTheArchivesAndReadBack) {
    EigenschaftenDialog dialog;
    CMessungReferenz* datenbank = m_modul->Messungen()->NeueMessung();
    datenbank->HerkunftSetzen(9, -1, 0);
    Liste().ListeFuellen(1, false);
    Liste().Selektion({Liste().ZeileDerMessung(Messung("S40-02")), Liste().ZeileDerMessung(Messung("S40-05")),
                       Liste().ZeileDerMessung(datenbank)});
    EXPECT_TRUE(Liste().MenueBefehl(23100));
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].typ & MB_ICONMASK, unsigned(MB_ICONWARNING));
    // Only what both have in common reached the dialog: S40-02 is Typ-C, S40-05 Typ-C; benches differ.
    EXPECT_EQ(dialog.gesehen.m_typeName, CString(L"Typ-C"));
    EXPECT_TRUE(dialog.gesehen.m_serial.IsEmpty());
    EXPECT_EQ(Messung("S40-02")->TypName(), CString(L"Typ-N"));
    std::string ausgabe;
    std::string const skript = R"(
import sys
sys.path.insert(0, sys.argv[1])
import archive_tool as at
for l in at.catalogue(sys.argv[2]):
    if l.startswith("entry@"):
        f = l.split("|"); print(f[3], f[1], f[6])
)";
    ASSERT_EQ(platform::testing::RunPythonScript(
                  skript, {pelliontest::TestDaten("../../archive/testdata"), (m_ordner.Path() / "forty.mzq").string()},
                  ausgabe),
              0)
        << ausgabe;
    EXPECT_NE(ausgabe.find("S40-02 Typ-N 0\n"), std::string::npos) << ausgabe;
    EXPECT_NE(ausgabe.find("S40-05 Typ-N 0\n"), std::string::npos) << ausgabe;
    EXPECT_NE(ausgabe.find("S40-08 Typ-C "), std::string::npos) << ausgabe;
    // The presentation's reader sees the same.
    m_modul->AlleArchiveEntfernen();
    ASSERT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Ziel("forty.mzq"), true, nullptr));
    EXPECT_EQ(Messung("S40-05")->TypName(), CString(L"Typ-N"));
    EXPECT_EQ(Messung("S40-05")->BewertungCode(), 0);
}

TEST_F(ListeExport, RefusalsReadInTheUsersLanguage) {
    ASSERT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Ziel("dup-a.mzq"), true, nullptr));
    std::filesystem::remove(m_ordner.Path() / "dup-a.mzq");
    Liste().ListeFuellen(0, false);
    ASSERT_GE(Liste().ZeileDerMessung(Messung("D1")), 0);
    std::wstring const geladen = Ziel("three.mzq").GetString();
    std::wstring const weg = Ziel("dup-a.mzq").GetString();
    struct Fall {
        LANGID sprache;
        std::wstring exportZiel, titel, eigenschaften;
    } const faelle[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         geladen + L"\nist ein geladenes Archiv und kann nicht Ziel des Exports sein.",
         L"Der Titel \"zwei Worte\" kann nicht gespeichert werden: er darf keine Leerzeichen enthalten und "
         L"h\u00f6chstens 199 Zeichen lang sein.",
         L"Die Eigenschaften der Messung D1 konnten nicht in\n" + weg + L"\ngeschrieben werden."},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
         geladen + L"\nis a loaded archive and cannot be the target of the export.",
         L"The title \"zwei Worte\" cannot be stored: it must not contain blanks and may be at most 199 characters "
         L"long.",
         L"The properties of measurement D1 could not be written into\n" + weg + L"."},
    };
    EigenschaftenDialog dialog;
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.sprache);
        pelliontest::SpracheFuerTest const gewaehlt(fall.sprache);
        m_boxen.clear();
        EXPECT_EQ(Liste().ArchivExportierenNach({Messung("S3-0")}, Ziel("three.mzq")), -1);
        EXPECT_FALSE(Liste().ZusatzTitelSetzen(1, L"zwei Worte"));
        Liste().Selektion({Liste().ZeileDerMessung(Messung("D1"))});
        EXPECT_TRUE(Liste().MenueBefehl(23100));
        ASSERT_EQ(m_boxen.size(), 3u);
        EXPECT_EQ(m_boxen[0].text, fall.exportZiel);
        EXPECT_EQ(m_boxen[1].text, fall.titel);
        EXPECT_EQ(m_boxen[2].text, fall.eigenschaften);
        for (auto const& box : m_boxen)
            EXPECT_EQ(box.typ & MB_ICONMASK, unsigned(MB_ICONERROR));
    }
}

TEST_F(ListeExport, TheExtendedMenuOnlyWithCtrlAndShift) {
    auto hat = [](std::vector<CGtrArPrListe::MenueEintrag> const& menu, UINT id) {
        for (auto const& e : menu)
            if (e.id == id)
                return true;
        return false;
    };
    for (bool erweitert : {false, true}) {
        auto const menu = Liste().KontextMenue(erweitert);
        EXPECT_EQ(hat(menu, 32791), erweitert);
        EXPECT_EQ(hat(menu, 23100), erweitert);
        EXPECT_TRUE(hat(menu, 32789));
        EXPECT_FALSE(hat(menu, 30113));
    }
    m_modul->GruppenSeite();
    CMessungReferenzSammlung& c = *m_modul->Messungen();
    c.GruppeAnlegen()->m_name = L"Eins";
    EXPECT_FALSE(hat(Liste().KontextMenue(false), 30113));
    c.GruppeAnlegen()->m_name = L"Zwei";
    auto const menu = Liste().KontextMenue(false);
    EXPECT_TRUE(hat(menu, 30102));
    EXPECT_TRUE(hat(menu, 30113));
    // Keys: Space focuses, X clears all marks, Left is not consumed.
    Liste().Selektion({0});
    EXPECT_TRUE(Liste().Taste(0x20));
    EXPECT_EQ(Liste().Fokus(), Liste().MessungInZeile(0));
    Liste().MessungInZeile(3)->Markieren(true);
    EXPECT_TRUE(Liste().Taste('X'));
    EXPECT_FALSE(Liste().MessungInZeile(3)->IstMarkiert());
    EXPECT_FALSE(Liste().Taste(0x27));
    EXPECT_EQ(Liste().Fokus(), Liste().MessungInZeile(1));
    EXPECT_FALSE(Liste().Taste('Q'));
}

TEST_F(ListeExport, TheContextMenuHasItsGermanTextsInEveryLanguage) {
    std::vector<CGtrArPrListe::MenueEintrag> const erwartet{
        {L"", 32788, L"Diese Messung(en) &markieren"},
        {L"", 32775, L"Zu den Markierten hinzunehmen"},
        {L"", 32780, L"Markierungen aufheben"},
        {L"Markieren/Allgemeines", 32779, L"Alle markieren"},
        {L"Markieren/Allgemeines", 32793, L"Mit Filter markieren..."},
        {L"Markieren/Allgemeines", 32778, L"Markierung umkehren"},
        {L"Markieren/Allgemeines", 32810, L"Markierte gruppieren"},
        {L"Markieren/Allgemeines", 32782, L"Markierte ausblenden"},
        {L"Markieren/Allgemeines", 32829, L"Markierte exportieren"},
        {L"Gruppieren", 32802, L"L\u00f6sen"},
        {L"Gruppieren", 32803, L"Neu..."},
        {L"", 32776, L"Selektierte &Ausblenden"},
        {L"", 32781, L"Ausblenden aufheben"},
        {L"", 32785, L"Aus Liste l\u00f6schen"},
        {L"Archiv-Arbeiten", 32787, L"Archiv-Export..."},
        {L"Archiv-Arbeiten", 32789, L"L\u00f6schen aus Archiv(en)"},
        {L"Archiv-Arbeiten", 32795, L"\"Weitere Informationen\" bearbeiten"},
        {L"Archiv-Arbeiten", 32791, L"Daten \u00fcbertragen"},
        {L"Archiv-Arbeiten", 23100, L"Basis-Eigenschaften \u00e4ndern"},
        {L"", 32777, L"Woher?"},
        {L"", 23101, L"Excel-Export der Liste"},
        {L"", 32830, L"Messung-Kurzinformation"},
    };
    for (LANGID sprache : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(sprache);
        std::vector<CGtrArPrListe::MenueEintrag> menu;
        {
            pelliontest::SpracheFuerTest const gewaehlt(sprache);
            menu = Liste().KontextMenue(true);
        }
        ASSERT_EQ(menu.size(), erwartet.size());
        for (size_t i = 0; i < menu.size(); ++i) {
            EXPECT_EQ(menu[i].popup, erwartet[i].popup) << i;
            EXPECT_EQ(menu[i].id, erwartet[i].id) << i;
            EXPECT_EQ(menu[i].text, erwartet[i].text) << i;
        }
    }
}

}  // namespace
