// The evaluation wizard's engine on archives of an independent writer loaded into a presentation:
// single values evaluated as mean + 2 standard deviations against numpy, the result archive read
// back by the archive tool and by the library's reader, the reset, the default file name, and
// saving onto a full disc, into a read-only folder and over an existing file.

#include "PellionTestSupport.h"
#include "PraesentationTestSupport.h"

#include "archive-presentation/wizards/tests/ArchivWerkzeugZeilen.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/wizards/AuswerteAssistent.h"

#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ProtocolItem.h"
#include "archive/CurveStore.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/core/MessageBox.h"
#include "result-views/Progress.h"
#include "result-views/ProgressTree.h"
#include "platform/testing/Environment.h"
#include "platform/testing/Processes.h"
#include "platform/testing/WriteFaults.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using pelliontest::PraesentationTest;

namespace {

std::string U(CString const& text) { return platform::ToUtf8(text); }

using auswertungtest::Feld;
using auswertungtest::Pruefen;
using auswertungtest::Teile;

std::string Befehl(std::string const& skript) { return auswertungtest::Python(skript); }

// Matches only at the start of a line, since rfind with position 0 looks nowhere else. The "=" in
// a prefix such as "gtps.0=" matters, because it ends the name being counted and keeps out longer
// names that begin alike.
size_t Anzahl(std::vector<std::string> const& zeilen, std::string const& anfang) {
    size_t n = 0;
    for (std::string const& zeile : zeilen)
        n += zeile.rfind(anfang, 0) == 0 ? 1 : 0;
    return n;
}

using KurvenSchluessel = std::tuple<std::string, std::string, std::string>;

// Every test starts with the two evaluation archives loaded and the independently computed values
// at hand. The model script writes the archives into the test's own folder and prints the expected
// values in the same run, so both come from the same numbers.
class AuswerteAssistent : public PraesentationTest {
protected:
    void SetUp() override {
        PraesentationTest::SetUp();
        std::string ausgabe;
        ASSERT_EQ(platform::testing::RunCommand(Befehl(platform::testing::TreePath(PELLION_EVALUATION_MODEL)) +
                                                    " write " +
                                                    platform::testing::ShellQuoted(m_ordner.Path().string()),
                                                ausgabe),
                  0)
            << ausgabe;
        // Value lines have five tab-separated fields: the word "value", three key parts and the
        // number. Other lines are passed over, which is why the size is asserted afterwards: a
        // changed output format would otherwise leave the map empty. Two lines with the same key
        // would also fall short of three.
        for (std::string const& zeile : Teile(ausgabe, '\n')) {
            std::vector<std::string> const f = Teile(zeile, '\t');
            if (f.size() == 5 && f[0] == "value")
                m_erwartet[{f[1], f[2], f[3]}] = std::stod(f[4]);
        }
        ASSERT_EQ(m_erwartet.size(), 3u);
        Machen();
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("eval-a.mzq"), true));
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("eval-b.mzq"), true));
        m_modul->ArchivLadenAbschliessen();
        ASSERT_EQ(m_modul->AnzahlMessungen(), 5);
    }

    // A computed result with serial, type and bench, ready to save.
    void Berechnen(CWizardAuswertung& assistent) {
        // The order matters. Starting comes first because it discards the results of an earlier
        // run, the factors and the kind of data must stand before the computation, and the report
        // and the transfer of results come after it. The checks here are EXPECTs, so a failed
        // computation is reported while the calling test carries on.
        assistent.Starten(m_modul.get(), nullptr, false);
        assistent.verfahren.NameSetzen(L"MW2S");
        // The 1 weights the mean and the 2 the standard deviation, matching what the model script
        // computes. The other terms of the formula drop out with 0.
        assistent.verfahren.FaktorenSetzen(0, 1, 2, 0, 0, 0, 0);
        assistent.datenArten = CWizardAuswertung::ArtEinzelwerte;
        EXPECT_EQ(assistent.AuswertungBerechnen(nullptr), 0);
        EXPECT_TRUE(assistent.AuswertungGueltig());
        assistent.AllgemeineInfosSetzen(L"R-1", L"Getriebe", L"Basis", L"PS1");
        assistent.AuswerteBerichtSchreiben();
        assistent.ErgebnisseUebernehmen();
    }

    std::string Pfad(char const* name) const { return (m_ordner.Path() / name).string(); }

    // Keyed by mode, channel and parameter, in that order. Both the fields of the tool's lines and
    // the keys from the library's reader have to be arranged this way before a lookup.
    std::map<KurvenSchluessel, double> m_erwartet;
};

// One saved file is read by two independent readers. The archive tool shows that the format is
// right for others, at the precision of its printed text, and the library's reader then checks the
// same three values much more tightly.
TEST_F(AuswerteAssistent, MeanPlusTwoSigmaOfTheSingleValuesIsSavedAsAResultArchive) {
    CWizardAuswertung assistent(m_modul.get());
    Berechnen(assistent);
    std::string const datei = Pfad("ergebnis.mzq");
    ASSERT_TRUE(assistent.AlsArchivSpeichern(CString(datei.c_str())));

    // The formula text is taken from the wizard itself, so the checks below prove that the
    // information item and the report carry this text, without fixing its wording here.
    CString formel;
    assistent.verfahren.FormelText(formel, true);
    std::vector<std::string> const zeilen = Pruefen(datei);
    EXPECT_EQ(Anzahl(zeilen, "test@"), 1u);
    EXPECT_EQ(Feld(zeilen, "kind"), "10");
    EXPECT_EQ(Feld(zeilen, "verdict"), "2");
    EXPECT_EQ(Feld(zeilen, "typename"), "Getriebe");
    EXPECT_EQ(Feld(zeilen, "serial20"), "R-1");
    EXPECT_EQ(Feld(zeilen, "bench20"), "PS1");
    // The procedure under the information name, which is "Auswertung" unless set.
    EXPECT_EQ(Feld(zeilen, "info.item.Auswertung"), U(formel) + "|" + std::to_string(U(formel).size()));
    // One report entry, ending in a line of 80 hyphens between two line breaks.
    std::string const bericht = Feld(zeilen, "gtrs.short");
    // The tool prints a line break as a backslash followed by an "n", so the doubled backslash is
    // meant literally. The ending is 2 + 80 + 2 = 84 characters long.
    std::string const ende = "\\n" + std::string(80, '-') + "\\n";
    // This has to be an ASSERT: with a report shorter than the ending, the unsigned subtraction in
    // the next line would wrap round and substr would throw.
    ASSERT_GE(bericht.size(), ende.size());
    EXPECT_EQ(bericht.substr(bericht.size() - ende.size()), ende) << bericht;
    EXPECT_EQ(bericht.rfind("Auswertung: " + U(formel) + "\\nTyp Getriebe,  Serien-Nr. R-1,  PS1\\n", 0), 0u)
        << bericht;

    // The protocol entries by the tool (the condensed form): mean + 2σ of numpy, to the tool's
    // six digits.
    EXPECT_EQ(Feld(zeilen, "gtps.version"), "1");
    // Counted because the loop alone would also pass on a file without a single protocol entry.
    size_t gefunden = 0;
    for (std::string const& zeile : zeilen) {
        // Lets through numbered entries such as "gtps.0=" and skips "gtps.version" and
        // "gtps.count", which have a letter after the dot. The cast is needed because isdigit is
        // undefined for negative char values.
        if (zeile.rfind("gtps.", 0) != 0 || !std::isdigit(static_cast<unsigned char>(zeile[5])))
            continue;
        std::vector<std::string> const f = Teile(zeile.substr(zeile.find('=') + 1), '|');
        ASSERT_GE(f.size(), 6u) << zeile;
        // Fields 0, 1 and 4 are the mode, channel and parameter, and field 5 is the value, hence
        // the demand for at least six fields. An entry whose key the model does not know fails
        // here and is not ignored.
        auto const treffer = m_erwartet.find({f[0], f[1], f[4]});
        ASSERT_NE(treffer, m_erwartet.end()) << zeile;
        // The margin combines a relative and an absolute part: an expected 100 may be off by 0.001
        // + 0.001 = 0.002. The absolute part keeps values near zero from needing an exact match.
        EXPECT_NEAR(std::stod(f[5]), treffer->second, 1e-5 * std::fabs(treffer->second) + 1e-3) << zeile;
        ++gefunden;
    }
    EXPECT_EQ(gefunden, 3u);

    // The library's reader: the same test, the values within single precision.
    CGtrExtraktor leser;
    // The reader is taken through its steps in order: initialise, open, look through the entries,
    // extract one. The chunk accessors below are used only after the extraction, and the archive
    // is closed once all comparisons are done.
    ASSERT_TRUE(leser.Initialisieren(true));
    ASSERT_TRUE(leser.ArchivOeffnen(CString(datei.c_str()), nullptr));
    ASSERT_EQ(leser.ArchivBesichtigen(), 1);
    ASSERT_TRUE(leser.ChunkExtrahieren(leser.ErsterEintrag()));
    EXPECT_EQ(leser.MainChunk()->MessungArt(), 10u);
    EXPECT_EQ(leser.MainChunk()->Bewertung(), 2u);
    EXPECT_EQ(U(leser.InfoChunk()->ZusatzInfo(L"Auswertung")), U(formel));
    auto* protokoll = leser.ProtokollChunk();
    ASSERT_NE(protokoll, nullptr);
    CObList eintraege;
    // The list is filled for temporary use and goes back to the same chunk through
    // LeereTempProtListe when the comparison is over. The tests do this after an empty result as
    // well.
    ASSERT_EQ(protokoll->BildeTempProtListe(&eintraege), 3);
    for (POSITION p = eintraege.GetHeadPosition(); p != nullptr;) {
        auto const* eintrag = static_cast<CProtocolItem const*>(eintraege.GetNext(p));
        CQuinterMFC const& q = eintrag->Quinter();
        auto const treffer = m_erwartet.find({U(q.Mode()), U(q.Channel()), U(q.Parameter())});
        ASSERT_NE(treffer, m_erwartet.end()) << U(q.Mode()) << " " << U(q.Channel());
        // The relative margin of 4e-7 is a little over three times the spacing of single precision
        // numbers near 1, about 1.2e-7. It allows for rounding to float, but not for a value that
        // went through the tool's six digits.
        EXPECT_NEAR(eintrag->Value(), treffer->second, 4e-7 * std::fabs(treffer->second) + 1e-6);
    }
    protokoll->LeereTempProtListe(&eintraege);
    leser.ArchivSchliessen();
}

// Runs the same wizard object three times: computed, computed again without a new start, and
// started anew. The second computation has to replace the entries, not add to them, and the start
// has to empty everything that would go into the archive.
TEST_F(AuswerteAssistent, ANewStartAndARecomputationLeaveNoEntriesOfTheLastRun) {
    CWizardAuswertung assistent(m_modul.get());
    Berechnen(assistent);
    // Set before the general information is written again, so that the run about to be discarded
    // also carries an information name other than the default.
    assistent.zusatzInfoName = L"Verfahren";
    assistent.AllgemeineInfosSetzen(L"R-1", L"Getriebe", L"Basis", L"PS1");
    // Computed twice: still one protocol entry per key.
    EXPECT_EQ(assistent.AuswertungBerechnen(nullptr), 0);
    assistent.AuswerteBerichtSchreiben();
    assistent.ErgebnisseUebernehmen();
    // This pointer is used again after the new start below. The test therefore relies on Starten
    // emptying the result's protocol chunk in place and not replacing it with another object.
    auto* protokoll = assistent.Ergebnis()->ProtokollChunk();
    ASSERT_NE(protokoll, nullptr);
    CObList eintraege;
    EXPECT_EQ(protokoll->BildeTempProtListe(&eintraege), 3);
    protokoll->LeereTempProtListe(&eintraege);

    // A new start: no information, report or protocol entry of the run before.
    assistent.Starten(m_modul.get(), nullptr, false);
    EXPECT_FALSE(assistent.AuswertungGueltig());
    EXPECT_TRUE(assistent.Ergebnis()->InfoChunk()->ZusatzInfos()->IsEmpty());
    EXPECT_EQ(protokoll->BildeTempProtListe(&eintraege), 0);
    protokoll->LeereTempProtListe(&eintraege);
    auto* bericht = assistent.Ergebnis()->ReportChunkDpm();
    ASSERT_NE(bericht, nullptr);
    // A null short report counts as empty. It is mapped to "" first because building a std::string
    // from a null pointer is undefined.
    EXPECT_EQ(std::string(bericht->KurzBericht() ? bericht->KurzBericht() : ""), "");

    // Saved after the start without a computation: no protocol, no report entry, no information.
    std::string const datei = Pfad("leer.mzq");
    ASSERT_TRUE(assistent.AlsArchivSpeichern(CString(datei.c_str())));
    std::vector<std::string> const zeilen = Pruefen(datei);
    // Only the old count of three is ruled out here. That no entry was written at all is shown by
    // the next check, which looks for the first numbered line.
    EXPECT_NE(Feld(zeilen, "gtps.count"), "3");
    EXPECT_EQ(Anzahl(zeilen, "gtps.0="), 0u);
    EXPECT_EQ(Anzahl(zeilen, "info.item."), 0u);
    EXPECT_EQ(Feld(zeilen, "kind"), "10");
}

// Default names are built from the texts of the bench and type boxes and from the mode of the key
// filter. The test writes those texts directly into the boxes and looks at both the name and the
// folder it resolves to.
TEST_F(AuswerteAssistent, DefaultNamesStayInTheProjectFolder) {
    CWizardAuswertung assistent(m_modul.get());
    assistent.Starten(m_modul.get(), nullptr, false);
    // The last argument picks the box: 5 for the bench, 3 for the type and, further down, 2 for
    // the serial. The cast gives null when there is no such box. The loop tolerates that, whereas
    // the part that saves a file asserts the bench box.
    auto* pruefstand = dynamic_cast<CDatenBoxInfo*>(m_modul->DatenBaum()->wurzel.BoxMitTyp(CDatenBox::TypInfo, 5));
    auto* typ = dynamic_cast<CDatenBoxInfo*>(m_modul->DatenBaum()->wurzel.BoxMitTyp(CDatenBox::TypInfo, 3));
    struct Fall {
        wchar_t const* pruefstand;
        wchar_t const* typ;
        wchar_t const* mode;
        std::string name;
    };
    // An empty text or a lone asterisk becomes "x" for bench and type, while for the mode it drops
    // the part together with its underscore. An asterisk inside a text turns into "x", so "Getr*"
    // gives "Getrx". Slash, backslash and colon each become one hyphen: "C:\x" gives "C--x". Dots
    // are kept, so the mode ".." before ".mzq" leads to three dots in a row.
    Fall const faelle[] = {
        {L"", L"", L"*", "Auswertung_x_x.mzq"},
        {L"*", L"*", L"", "Auswertung_x_x.mzq"},
        {L"PS1", L"Getr*", L"Hochlauf", "Auswertung_PS1_Getrx_Hochlauf.mzq"},
        // Database texts with separators and climbing steps stay one name in the folder.
        {L"../../etc", L"a/b", L"..", "Auswertung_..-..-etc_a-b_...mzq"},
        {L"C:\\x", L"T", L"*", "Auswertung_C--x_T.mzq"},
    };
    for (Fall const& fall : faelle) {
        if (pruefstand != nullptr)
            pruefstand->summenText = fall.pruefstand;
        if (typ != nullptr)
            typ->summenText = fall.typ;
        assistent.schluesselFilter = CQuinterMFC(fall.mode, L"*", L"*", L"*", L"*", L"*");
        CString const name = assistent.StandardDateiname();
        EXPECT_EQ(U(name), fall.name) << U(CString(fall.pruefstand));
        EXPECT_EQ(U(name).find('/'), std::string::npos);
        // Relative to the project folder, not the process's current folder.
        std::filesystem::path const voll(U(assistent.ArchivPfadImProjekt(name)));
        // Comparing the parent folder catches what the search for a slash cannot: a name that
        // resolves to another folder, whatever characters led there.
        EXPECT_EQ(voll.parent_path(), m_ordner.Path()) << voll;
    }
    // The saved default name lands in the project folder.
    ASSERT_NE(pruefstand, nullptr);
    // The last case left "C:\x" and "T" in the boxes. They are emptied, and the filter is opened
    // again, so that the name is back to "Auswertung_x_x.mzq" for the real save.
    pruefstand->summenText = L"";
    typ->summenText = L"";
    assistent.schluesselFilter = CQuinterMFC::TheAsterisks();
    ASSERT_TRUE(assistent.AlsArchivSpeichern(assistent.StandardDateiname()));
    EXPECT_TRUE(std::filesystem::exists(m_ordner.Path() / "Auswertung_x_x.mzq"));
    // A relative name opened as it stands would land in the process's current folder, so its
    // absence there is checked too.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "Auswertung_x_x.mzq"));
    // An empty serial box gives the result serial "Auswertung".
    if (auto* serie = dynamic_cast<CDatenBoxInfo*>(m_modul->DatenBaum()->wurzel.BoxMitTyp(CDatenBox::TypInfo, 2))) {
        serie->summenText = L"";
        EXPECT_EQ(U(assistent.SeriennummerText()), "Auswertung");
    }
}

TEST_F(AuswerteAssistent, AnExistingArchiveIsReplacedOnlyWhenTheAnswerSaysSo) {
    CWizardAuswertung assistent(m_modul.get());
    Berechnen(assistent);
    std::string const datei = Pfad("alt.mzq");
    // The old content is no archive. When the tool later finds exactly one test in the file, this
    // can only come from the new archive having taken its place.
    std::string const alt(70000, 'a');
    std::ofstream(datei, std::ios::binary) << alt;

    // Answers are queued before the call that asks for them, and the recorded boxes are cleared so
    // that the count covers this save alone. One box means the user was asked once and got no
    // further message after saying no.
    m_antworten.push_back(IDNO);
    m_boxen.clear();
    EXPECT_FALSE(assistent.AlsArchivSpeichern(CString(datei.c_str())));
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_NE(m_boxen[0].text.find(L"existiert bereits"), std::wstring::npos);
    EXPECT_EQ(std::filesystem::file_size(datei), alt.size());

    // The "no" belongs to the first save, so this "yes" is the answer to the second question.
    m_antworten.push_back(IDYES);
    EXPECT_TRUE(assistent.AlsArchivSpeichern(CString(datei.c_str())));
    std::vector<std::string> const zeilen = Pruefen(datei);
    EXPECT_EQ(Anzahl(zeilen, "test@"), 1u);
    EXPECT_EQ(Feld(zeilen, "verdict"), "2");
}

// Two ways for writing to fail are tried in turn. Both must return false, tell the user, and leave
// neither a partial archive nor a temporary file behind.
TEST_F(AuswerteAssistent, AFullDiscOrAReadOnlyFolderIsReportedAndLeavesTheOldFile) {
    CWizardAuswertung assistent(m_modul.get());
    Berechnen(assistent);
    {
        platform::testing::SmallDisc disc(64 * 1024);
        // A disc that really fills is filled first.
        if (disc.Mounted()) {
            // Up to 64 blocks of 4096 bytes, 256 KiB in all, are four times what the disc of 64
            // KiB holds, so the loop ends at a failed write. Flushing after each block makes the
            // failure show in the stream at once and not only when it is closed.
            std::ofstream fueller(disc.Folder() + "/fueller", std::ios::binary);
            std::string const block(4096, 'f');
            for (int i = 0; i < 64 && fueller.write(block.data(), std::streamsize(block.size())); ++i)
                fueller.flush();
        }
        std::string const datei = disc.Folder() + "/voll.mzq";
        m_boxen.clear();
        EXPECT_FALSE(assistent.AlsArchivSpeichern(CString(datei.c_str())));
        ASSERT_EQ(m_boxen.size(), 1u);
        EXPECT_NE(m_boxen[0].text.find(L"nicht gespeichert"), std::wstring::npos);
        // The whole folder is listed, not just the target's name, so a leftover under a temporary
        // name would be noticed. On the mounted disc the filler file is the only one expected.
        std::vector<std::string> const uebrig = platform::testing::FilesIn(disc.Folder());
        EXPECT_EQ(uebrig, disc.Mounted() ? std::vector<std::string>{"fueller"} : std::vector<std::string>{});
    }
    std::filesystem::path const ordner = m_ordner.Path() / "geschuetzt";
    std::filesystem::create_directory(ordner);
    std::string const datei = (ordner / "alt.mzq").string();
    std::ofstream(datei, std::ios::binary) << "alt";
    ::chmod(ordner.c_str(), 0555);
    // Permission bits do not stop a superuser, so a read-only mount is tried on top of them. The
    // access call then tells whether the folder really refuses writing when the mount is not
    // active.
    platform::testing::ReadOnlyMount schutz(ordner.string());
    bool const geschuetzt = schutz.Active() || ::access(ordner.c_str(), W_OK) != 0;
    if (geschuetzt) {
        // The existing file brings up the question first, and it is answered with yes so that the
        // save goes on to the write. The failure message is therefore the second box, at index 1.
        m_antworten.push_back(IDYES);
        m_boxen.clear();
        EXPECT_FALSE(assistent.AlsArchivSpeichern(CString(datei.c_str())));
        ASSERT_EQ(m_boxen.size(), 2u);
        EXPECT_NE(m_boxen[1].text.find(L"alt.mzq"), std::wstring::npos);
        EXPECT_EQ(std::filesystem::file_size(datei), 3u);
        EXPECT_EQ(platform::testing::FilesIn(ordner.string()), std::vector<std::string>{"alt.mzq"});
    }
    ::chmod(ordner.c_str(), 0755);
    // Skipping comes last: by now the disc part has been checked and the folder's permissions have
    // been put back.
    if (!geschuetzt)
        GTEST_SKIP() << "the folder cannot be made read-only here";
}

// Spectra of make_archives.py --boxes (three measurements in two files) evaluated as mean + 2σ:
// the result spectra saved under their keys, as the archive tool lists them, and the values of
// the spectra over one x range by the library's reader equal to numpy's within single precision.
TEST_F(AuswerteAssistent, SpectraEvaluatedAsMeanPlusTwoSigmaEqualNumpysInTheSavedArchive) {
    std::string ausgabe;
    std::string const ordner = m_ordner.Path().string();
    // The archives are made first because the model script reads boxes.txt from the same folder.
    ASSERT_EQ(platform::testing::RunCommand(Befehl(pelliontest::TestDaten("make_archives.py").c_str()) + " --boxes " +
                                                platform::testing::ShellQuoted(ordner),
                                            ausgabe),
              0)
        << ausgabe;
    ASSERT_EQ(platform::testing::RunCommand(Befehl(platform::testing::TreePath(PELLION_EVALUATION_MODEL)) +
                                                " spectra " + platform::testing::ShellQuoted(ordner + "/boxes.txt"),
                                            ausgabe),
              0)
        << ausgabe;
    // Each spectrum line names the channel in field 1 and lists its values, separated by commas,
    // in field 4. Values are appended, so a second line for a channel would lengthen its list and
    // fail the later length check.
    std::map<std::string, std::vector<double>> erwartet;
    for (std::string const& zeile : Teile(ausgabe, '\n')) {
        std::vector<std::string> const f = Teile(zeile, '\t');
        if (f.size() == 5 && f[0] == "spectrum")
            for (std::string const& wert : Teile(f[4], ','))
                erwartet[f[1]].push_back(std::stod(wert));
    }
    // K2's spectra share one x range; K1's are over three.
    ASSERT_EQ(erwartet.size(), 1u);
    ASSERT_EQ(erwartet.count("K2"), 1u);
    // The set-up has already loaded five measurements. Without removing them they would enter the
    // evaluation, and the count of three below would not hold.
    m_modul->AlleArchiveEntfernen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("boxes-a.mzq"), true));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("boxes-b.mzq"), true));
    m_modul->ArchivLadenAbschliessen();
    ASSERT_EQ(m_modul->AnzahlMessungen(), 3);

    CWizardAuswertung assistent(m_modul.get());
    assistent.Starten(m_modul.get(), nullptr, false);
    assistent.verfahren.FaktorenSetzen(0, 1, 2, 0, 0, 0, 0);
    assistent.datenArten = CWizardAuswertung::ArtSpektren;
    EXPECT_EQ(assistent.AuswertungBerechnen(nullptr), 0);
    assistent.AllgemeineInfosSetzen(L"R-2", L"Getriebe", L"", L"PS1");
    assistent.AuswerteBerichtSchreiben();
    assistent.ErgebnisseUebernehmen();
    std::string const datei = Pfad("spektren.mzq");
    ASSERT_TRUE(assistent.AlsArchivSpeichern(CString(datei.c_str())));

    std::vector<std::string> const zeilen = Pruefen(datei);
    EXPECT_EQ(Feld(zeilen, "kind"), "10");
    // Two curves are saved although the model gives values for K2 only. K1 is checked by its key
    // and its presence, not by its values.
    EXPECT_EQ(Feld(zeilen, "curves.count"), "2");
    EXPECT_EQ(Anzahl(zeilen, "mcc.labels="), 2u);
    // The archives' measurements are of the second kind: the keys are the boxes' texts.
    EXPECT_EQ(Feld(zeilen, "directory.0").rfind("Hochlauf|K1|Lager|Spec|", 0), 0u) << Feld(zeilen, "directory.0");
    EXPECT_EQ(Feld(zeilen, "directory.1").rfind("Hochlauf|K2|Lager|Spec|", 0), 0u) << Feld(zeilen, "directory.1");

    CGtrExtraktor leser;
    ASSERT_TRUE(leser.Initialisieren(true));
    ASSERT_TRUE(leser.ArchivOeffnen(CString(datei.c_str()), nullptr));
    ASSERT_EQ(leser.ArchivBesichtigen(), 1);
    // Requested before the extraction, so that the chunk is read with its curves. The test of the
    // single values needs no curves and leaves this call out.
    leser.KurvendatenSollenGelesenWerden(true, false);
    ASSERT_TRUE(leser.ChunkExtrahieren(leser.ErsterEintrag()));
    // The map only points at stores reached through the reader's spectra chunk, so they are
    // compared before the archive is closed.
    std::map<std::string, CCurveStore*> gelesen;
    for (POSITION p = leser.SpectraChunk()->StartMCCs(); p != nullptr;) {
        CCurveStore* speicher = leser.SpectraChunk()->NaechstesMCC(p);
        gelesen[U(speicher->Channel())] = speicher;
    }
    ASSERT_EQ(gelesen.size(), 2u);
    for (auto const& [kanal, werte] : erwartet) {
        // For a channel that was not read, the index operator inserts a null pointer, which the
        // following assertion reports.
        CCurveStore* speicher = gelesen[kanal];
        ASSERT_NE(speicher, nullptr) << kanal;
        CSigCurveExt const* kurve = speicher->Kurve();
        ASSERT_NE(kurve, nullptr) << kanal;
        // Equal lengths are asserted before the loop, which indexes both sequences with the same
        // counter.
        ASSERT_EQ(kurve->DLen(), werte.size()) << kanal;
        for (size_t i = 0; i < werte.size(); ++i)
            EXPECT_NEAR(kurve->FData()[i], werte[i], 2e-6 * std::fabs(werte[i]) + 1e-5) << kanal << " " << i;
    }
    leser.ArchivSchliessen();
}

// Breaks off at its first report, as a cancelled progress bar does.
class Abbruch : public _ProgressContainer {
public:
    // Throws only while the flag is set, so one object can serve first a cancelled and then a
    // completed computation.
    void Notify() override {
        if (abbrechen)
            throw CUserInterruption();
    }
    void Info(const CString&) override {}
    bool abbrechen = false;
};

TEST_F(AuswerteAssistent, TheLoadedMeasurementsListsAndAnInterruptedComputation) {
    CWizardAuswertung assistent(m_modul.get());
    assistent.Starten(m_modul.get(), nullptr, false);
    std::vector<std::string> namen;
    for (CString const& mode : assistent.Modes())
        namen.push_back(U(mode));
    // Sorted because the order in which the wizard lists the modes is not part of what is tested.
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{"Auslauf", "Hochlauf"}));
    ASSERT_EQ(assistent.Typen().size(), 1u);
    EXPECT_EQ(U(assistent.Typen()[0]), "Getriebe");
    ASSERT_EQ(assistent.Pruefstaende().size(), 1u);
    EXPECT_EQ(U(assistent.Pruefstaende()[0]), "PS1");
    // Archive measurements only.
    EXPECT_FALSE(assistent.HatDatenbankMessungen());
    // Without a "StandardRapport" box the display macro name stands.
    assistent.standardRapport = L"Anzeige";
    EXPECT_EQ(U(assistent.StandardRapportName()), "Anzeige");

    // A cancel during the computation passes through and leaves it out of date.
    Abbruch wurzel;
    // Reports made to this progress object are passed on to the root, whose exception has to
    // travel back through it and through the wizard.
    CContainerProgress oben(wurzel, 1.0f);
    assistent.datenArten = CWizardAuswertung::ArtEinzelwerte;
    wurzel.abbrechen = true;
    EXPECT_THROW(assistent.AuswertungBerechnen(&oben), CUserInterruption);
    EXPECT_FALSE(assistent.AuswertungGueltig());
    // The same wizard computes again without a new start, which shows that an interrupted run
    // leaves no state that blocks the next one.
    wurzel.abbrechen = false;
    EXPECT_EQ(assistent.AuswertungBerechnen(&oben), 0);
    EXPECT_TRUE(assistent.AuswertungGueltig());
}

}  // namespace
