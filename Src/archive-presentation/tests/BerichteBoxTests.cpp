// The report-text boxes on an archive from testdata/make_reports.py (the archive library's
// independent writer): the focus measurement's texts, the short report of a Qmr73 measurement,
// all reports with their lines, the mark filters and the HTML page as html.parser reads it.

#include "archive-presentation/data-boxes/DatenBoxBerichte.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "PellionTestSupport.h"
#include "PraesentationTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "archive/ValMonStore.h"

#include "file-services/UnicodeFile.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GTextBox.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests compare in UTF-8 so that gtest prints readable text on a mismatch; W goes the other way
// for literals and paths.
std::string U(CString const& text) { return platform::ToUtf8(text); }
CString W(std::string const& text) { return platform::FromUtf8(text); }

// The short report that make_reports.py gives B-3 when called without a text of its own. Its angle
// brackets, ampersand and quotes must come through extraction unchanged, and so must both CR LF
// pairs.
std::string const KurzBericht = "Kurz <b>B-3</b> & \"x\"\r\nZeile 2\r\n";

// Writes a new archive for each test, loads it into the module and keeps the data tree and the
// extractor at hand. A test picks a measurement by serial number, sets the focus or the marks,
// calls Extrahieren and then looks at the box's public texts or at its exported page.
class BerichteBox : public pelliontest::PraesentationTest {
protected:
    void SetUp() override {
        pelliontest::PraesentationTest::SetUp();
        // The script writes the archive and prints one line per measurement: the serial number,
        // then three positions in the file. The archive can therefore be loaded only after this
        // loop.
        for (std::string const& zeile : pelliontest::PythonZeilen("make_reports.py", {m_ordner.Path().string()})) {
            std::istringstream in(zeile);
            std::string serie;
            long long haupt = 0, rpst = 0, gtrs = 0;
            in >> serie >> haupt >> rpst >> gtrs;
            lagen[serie] = {haupt, rpst, gtrs};
        }
        // Equal serial numbers would overwrite one another in the map, so five entries prove five
        // different measurements. A fatal failure here also keeps gtest from running the test
        // body, which relies on the pointers set below.
        ASSERT_EQ(lagen.size(), 5u);
        Machen();
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("berichte.mzq"), true));
        baum = m_modul->DatenBaum();
        ASSERT_NE(baum, nullptr);
        extraktor = m_modul->Extraktor();
    }
    // Linear search by serial number, giving the first match or nullptr. Callers check the result
    // before they read through it, or pass it on as it is.
    CMessungReferenz* Messung(char const* serie) const {
        CMessungReferenzSammlung const& messungen = *m_modul->Messungen();
        for (unsigned i = 0; i < messungen.Anzahl(); ++i)
            if (U(messungen.Messung(i)->Seriennummer()) == serie)
                return messungen.Messung(i);
        return nullptr;
    }
    // Writes the flag on every measurement, not just on the new one, so at most one holds the
    // focus afterwards. With nullptr no pointer matches and the focus is cleared everywhere.
    void Fokus(CMessungReferenz* fokus) {
        CMessungReferenzSammlung const& messungen = *m_modul->Messungen();
        for (unsigned i = 0; i < messungen.Anzahl(); ++i)
            messungen.Messung(i)->FokusSetzen(messungen.Messung(i) == fokus);
    }
    // Builds the expected head line from the measurement's own texts, so a comparison checks their
    // order, the brackets and the closing CR LF, not the texts themselves. GetString is needed
    // because Format takes variable arguments.
    static CString Kopf(CMessungReferenz const* m) {
        CString kopf;
        kopf.Format(L"%s %s %s [%s] %s >> %s\r\n", m->ZeitText().GetString(), m->PrfstdName().GetString(),
                    m->TypName().GetString(), m->BasTypName().GetString(), m->Seriennummer().GetString(),
                    m->BewertungText().GetString());
        return kopf;
    }
    // Exports the box to seite.htm and gives back the lines read_report_page.py makes of it. If
    // the export fails, the result is a single string with the file's size in bytes, so \"2\"
    // means nothing beyond the UTF-16 byte-order mark. Each call overwrites the file of the one
    // before.
    std::vector<std::string> Seite(CDatenBoxBerichte* box, bool& ok) {
        fs::path const pfad = m_ordner.Path() / "seite.htm";
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        // EXPECT and not ASSERT, since gtest's fatal assertions can only be used in functions
        // returning void.
        EXPECT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        ok = box->Exportieren(&datei, 1, 4);
        // The file must be closed before its size is taken and before the script opens it; until
        // then written text may still be buffered.
        datei.Close();
        if (!ok)
            return {std::to_string(fs::file_size(pfad))};
        return pelliontest::PythonZeilen("read_report_page.py", {pfad.string()});
    }

    // Per serial number the three positions the script printed. Index 0 is used as the start of
    // the whole test, index 2 as the start of the report chunk.
    std::map<std::string, std::vector<long long>> lagen;
    // Tree and extractor come from the module and are not deleted here. The line-feed test
    // replaces the archive and therefore fetches both again.
    CGtrArPrDatenBaum* baum = nullptr;
    CGtrExtraktor* extraktor = nullptr;
};

TEST_F(BerichteBox, TheFocusMeasurementsReportsAndDefectReports) {
    CMessungReferenz* b1 = Messung("B-1");
    CMessungReferenz* b2 = Messung("B-2");
    ASSERT_TRUE(b1 != nullptr && b2 != nullptr);
    // The focus has to be set before Extrahieren, because it decides whose reports these boxes
    // read.
    Fokus(b1);
    for (CDatenBoxBerichte* box : {baum->messBericht, baum->langerBericht, baum->fehlerBerichte})
        EXPECT_EQ(box->Extrahieren(extraktor, 0), 1) << box->untertyp;
    CString const fehler = baum->fehlerBerichte->fehlerBericht;
    // Two defect lines, each with its text, in the store's order.
    std::string const f = U(fehler);
    // npos is the largest size_t, so the order check below would also pass if the second text were
    // missing. That is why both finds are checked against npos first.
    size_t const laut = f.find("Zu laut <script>&"), klappern = f.find("Klappern \"a\",b");
    EXPECT_NE(laut, std::string::npos) << f;
    EXPECT_NE(klappern, std::string::npos) << f;
    EXPECT_LT(laut, klappern);
    // One line feed per defect line; a third would mean an extra line or a break inside a defect
    // text.
    EXPECT_EQ(std::count(f.begin(), f.end(), '\n'), 2);
    // The measurement report is the head line followed by exactly the text the defect box
    // extracted on its own, with nothing in between.
    EXPECT_EQ(baum->messBericht->messBericht, Kopf(b1) + fehler);
    // A newer measurement's reports do not go into the long-report box: without the focus
    // measurement it shows its first one's, the older B-3's short report.
    EXPECT_EQ(baum->langerBericht->DRefZurMessung(b1), nullptr);
    EXPECT_EQ(U(baum->langerBericht->langerBericht), KurzBericht);
    EXPECT_EQ(U(baum->messBericht->BeschreibungText()), U(baum->messBericht->name) + " B-1 " + U(b1->ZeitText()));

    // One text box serves all three cases, so each delivery has to replace the text of the one
    // before, not append to it.
    CGTextBox text;
    struct Fall {
        CDatenBoxBerichte* box;
        CString erwartet;
    };
    for (Fall const& fall : {Fall{baum->messBericht, Kopf(b1) + fehler}, Fall{baum->langerBericht, W(KurzBericht)},
                             Fall{baum->fehlerBerichte, fehler}}) {
        EXPECT_EQ(fall.box->TextBoxBeliefern(&text, 0), 1);
        EXPECT_EQ(text.GetTextStr(), fall.erwartet);
    }

    // No defect entries: the head line alone, no defect text.
    Fokus(b2);
    // Both boxes still hold B-1's texts at this point, so the checks below also show that a
    // measurement without defects clears them.
    for (CDatenBoxBerichte* box : {baum->messBericht, baum->fehlerBerichte})
        EXPECT_EQ(box->Extrahieren(extraktor, 0), 1);
    EXPECT_EQ(baum->messBericht->messBericht, Kopf(b2));
    EXPECT_EQ(U(baum->fehlerBerichte->fehlerBericht), "");
    EXPECT_FALSE(extraktor->IstOffen());
}

TEST_F(BerichteBox, AQmr73MeasurementShowsItsShortReport) {
    CMessungReferenz* b3 = Messung("B-3");
    CMessungReferenz* b1 = Messung("B-1");
    ASSERT_TRUE(b3 != nullptr && b1 != nullptr);
    // This property selects the path under test: such a measurement shows its stored short report
    // instead of a head line with defects.
    ASSERT_TRUE(b3->IstQmr73Messung());
    // The report chunk's own position; then, as a database measurement, its whole test.
    CDatenBoxBerichte* box = baum->messBericht;
    // The reference is made by hand at index 2, the report chunk. The pointer is kept so that the
    // same reference can be moved to the whole test further down.
    CDatenReferenz* ref = box->NeueReferenz(b3, static_cast<uint64_t>(lagen["B-3"][2]));
    ASSERT_NE(ref, nullptr);
    Fokus(b3);
    EXPECT_EQ(box->Extrahieren(extraktor, 0), 1);
    EXPECT_EQ(U(box->messBericht), KurzBericht);
    EXPECT_EQ(U(box->fehlerBericht), "");
    // The measurement's origin and the box's reference are both moved to index 0, so that they
    // name the same test.
    b3->HerkunftSetzen(9, b3->ArchivId(), static_cast<uint64_t>(lagen["B-3"][0]));
    ref->StartImFile(static_cast<uint64_t>(lagen["B-3"][0]));
    // The correct text is already there from the first read. Without this marker the next
    // comparison would pass even if nothing had been read.
    box->messBericht = L"alt";
    EXPECT_EQ(box->Extrahieren(extraktor, 0), 1);
    EXPECT_EQ(U(box->messBericht), KurzBericht);

    // A database measurement of the other kind: head line and defect reports from its test.
    b1->SetzeQmr73Messung(false);
    b1->HerkunftSetzen(8, b1->ArchivId(), static_cast<uint64_t>(lagen["B-1"][0]));
    box->DRefZurMessung(b1)->StartImFile(static_cast<uint64_t>(lagen["B-1"][0]));
    Fokus(b1);
    EXPECT_EQ(box->Extrahieren(extraktor, 0), 1);
    // rfind with start position 0 can match only at index 0, so a result of 0 means the text
    // begins with the head line.
    EXPECT_EQ(U(box->messBericht).rfind(U(Kopf(b1)), 0), 0u);
    EXPECT_NE(U(box->messBericht).find("Klappern"), std::string::npos);
    // A position holding no test: nothing read, the texts empty.
    box->DRefZurMessung(b1)->StartImFile(5);
    // Still 1 although nothing could be read: the result does not tell whether the read succeeded.
    // The text does, since even the head line is missing.
    EXPECT_EQ(box->Extrahieren(extraktor, 0), 1);
    EXPECT_EQ(U(box->messBericht), "");
    EXPECT_FALSE(extraktor->IstOffen()) << "closed after a failed read too";
}

TEST_F(BerichteBox, AWholeTestWithoutReportsShowsNoEarlierDefectsAndLeavesTheExtractorAsItWas) {
    CMessungReferenz* b1 = Messung("B-1");
    CMessungReferenz* b4 = Messung("B-4");
    ASSERT_TRUE(b1 != nullptr && b4 != nullptr);
    CDatenBoxBerichte* box = baum->messBericht;
    // Both as database measurements: their whole tests are read, B-4's holds no report store.
    b1->SetzeQmr73Messung(false);
    b1->HerkunftSetzen(8, b1->ArchivId(), static_cast<uint64_t>(lagen["B-1"][0]));
    box->DRefZurMessung(b1)->StartImFile(static_cast<uint64_t>(lagen["B-1"][0]));
    b4->SetzeQmr73Messung(false);
    b4->HerkunftSetzen(9, b4->ArchivId(), static_cast<uint64_t>(lagen["B-4"][0]));
    // B-4 gets its reference here, at the start of its whole test.
    ASSERT_NE(box->NeueReferenz(b4, static_cast<uint64_t>(lagen["B-4"][0])), nullptr);
    ASSERT_NE(extraktor->ValMonChunk(), nullptr);
    // Sets a known value, so that the last check can tell whether reading two whole tests left the
    // shared extractor's setting as it was. Called without an argument, the same method returns
    // the current value.
    extraktor->ValMonChunk()->SpektrenAuslesen(1);

    Fokus(b1);
    ASSERT_EQ(box->Extrahieren(extraktor, 0), 1);
    // Makes sure there is a defect text to get rid of; otherwise the empty text after B-4 would
    // prove nothing.
    ASSERT_NE(U(box->fehlerBericht).find("Klappern"), std::string::npos);
    Fokus(b4);
    EXPECT_EQ(box->Extrahieren(extraktor, 0), 1);
    EXPECT_EQ(U(box->messBericht), U(Kopf(b4)));
    EXPECT_EQ(U(box->fehlerBericht), "");
    // The shared extractor reads spectra again for the limit-curve boxes.
    EXPECT_EQ(extraktor->ValMonChunk()->SpektrenAuslesen(), 1);
}

TEST_F(BerichteBox, AllReportsWithTheirLinesAndMarkFilters) {
    CDatenBoxBerichte* alle = baum->alleBerichte;
    CMessungReferenz* b1 = Messung("B-1");
    CMessungReferenz* b2 = Messung("B-2");
    // The older measurements' report chunks (B-3, B-5) are the short-report tests' matter.
    ASSERT_EQ(alle->datenReferenzBox->Anzahl(), 4u);
    for (char const* serie : {"B-3", "B-5"})
        alle->ReferenzEntfernen(Messung(serie));
    ASSERT_EQ(alle->datenReferenzBox->Anzahl(), 2u);
    // Filter 0 takes the references regardless of marks and focus, hence 2 for B-1 and B-2.
    EXPECT_EQ(alle->Extrahieren(extraktor, 0), 2);
    // The expected defect text is taken from the defect box, which needs B-1 in focus. The box
    // under test was filled before, so this does not disturb it.
    CString const fehler = [&] {
        Fokus(b1);
        baum->fehlerBerichte->Extrahieren(extraktor, 0);
        return baum->fehlerBerichte->fehlerBericht;
    }();
    // An extra CR LF closes each report, the last one too. B-2 has no defects, so its head line is
    // followed directly by the blank one.
    EXPECT_EQ(alle->alleBerichte, Kopf(b1) + fehler + L"\r\n" + Kopf(b2) + L"\r\n");
    // Pieces between the line feeds keep their carriage returns; each report ends in an empty one.
    std::vector<std::string> zeilen;
    std::vector<CMessungReferenz const*> von;
    for (auto const& [ref, zeile] : alle->berichtsZeilen) {
        zeilen.push_back(U(zeile));
        von.push_back(ref->Messung());
    }
    // B-1's head line and two defect lines hold three line feeds, which give four pieces, the last
    // one empty. B-2's single head line gives two, so six in total.
    ASSERT_EQ(zeilen.size(), 6u);
    CString kopf1 = Kopf(b1), kopf2 = Kopf(b2);
    // Left with the length minus one drops the line feed alone; the carriage return stays in the
    // piece.
    EXPECT_EQ(zeilen[0], U(kopf1.Left(kopf1.GetLength() - 1)));
    EXPECT_EQ(zeilen[1].back(), '\r');
    EXPECT_NE(zeilen[1].find("Zu laut"), std::string::npos);
    EXPECT_NE(zeilen[2].find("Klappern"), std::string::npos);
    EXPECT_EQ(zeilen[3], "");
    EXPECT_EQ(zeilen[4], U(kopf2.Left(kopf2.GetLength() - 1)));
    EXPECT_EQ(zeilen[5], "");
    EXPECT_EQ(von, (std::vector<CMessungReferenz const*>{b1, b1, b1, b1, b2, b2}));

    // One key per line in its measurement's colour.
    CGKeysTextBox keys;
    alle->farbe = 0;
    EXPECT_EQ(alle->KeysTextBoxBeliefern(&keys, 0), 1);
    // Empty pieces get a key as well, unlike on the page below, so key i belongs to line i.
    ASSERT_EQ(keys.Keys().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        CString zeile = alle->berichtsZeilen[i].second;
        // Keys carry their text without the trailing carriage return that the stored pieces keep.
        zeile.TrimRight();
        EXPECT_EQ(U(keys.Keys()[i].text), U(zeile)) << i;
        EXPECT_EQ(keys.Keys()[i].colourIndex, alle->KurvenFarbe(von[i], 0, static_cast<int>(i))) << i;
    }

    // The HTML page: a heading at the first line of each measurement, empty pieces left out.
    Fokus(b2);
    bool ok = false;
    std::vector<std::string> const seite = Seite(alle, ok);
    ASSERT_TRUE(ok);
    std::vector<std::string> inhalt;
    // The script prints the tag name, a tab and the content. Only the names of headings and
    // paragraphs are kept: B-1 gives a heading and two paragraphs, B-2 just a heading, as its
    // second piece is empty.
    for (std::string const& z : seite)
        if (z.rfind("h3\t", 0) == 0 || z.rfind("p\t", 0) == 0)
            inhalt.push_back(z.substr(0, z.find('\t')));
    EXPECT_EQ(inhalt, (std::vector<std::string>{"h3", "p", "p", "h3"}));
    EXPECT_EQ(seite.front(), "charset\tutf-16");
    EXPECT_EQ(seite[seite.size() - 2], "tags\tbody,h1,h3,head,html,meta,p,title");
    // The script shows a carriage return as a backslash and an r, so the real one is cut off and
    // these two characters are put in its place. The defect's angle brackets come back as text,
    // and the tag list above has no script element.
    EXPECT_NE(
        std::find(
            seite.begin(), seite.end(),
            "p\t" + U(CString(alle->berichtsZeilen[1].second)).substr(0, U(alle->berichtsZeilen[1].second).size() - 1) +
                "\\r"),
        seite.end());

    // Only marked, none marked: nothing; a marks refresh keeps the texts, with 8 it reads again.
    EXPECT_EQ(alle->Extrahieren(extraktor, 1), 0);
    EXPECT_EQ(U(alle->alleBerichte), "");
    EXPECT_TRUE(alle->berichtsZeilen.empty());
    b2->Markieren(true);
    // The marker shows whether the text was touched. 0x21 is the mark filter 1 plus 0x20, which
    // leaves it alone but still counts B-2; 0x29 adds 8 and replaces it.
    alle->alleBerichte = L"bleibt";
    EXPECT_EQ(alle->Extrahieren(extraktor, 0x21), 1);
    EXPECT_EQ(U(alle->alleBerichte), "bleibt");
    EXPECT_EQ(alle->Extrahieren(extraktor, 0x29), 1);
    EXPECT_EQ(alle->alleBerichte, Kopf(b2) + L"\r\n");
    // With B-2 marked, filter 2 gives the other one, B-1.
    EXPECT_EQ(alle->Extrahieren(extraktor, 2), 1);
    EXPECT_EQ(alle->alleBerichte, Kopf(b1) + fehler + L"\r\n");
}

TEST_F(BerichteBox, AReportStartingWithALineFeedIsSplitAtEveryLineFeed) {
    // B-3's short report begins with a line feed: an empty first line, then the others.
    fs::path const ordner = m_ordner.Path() / "lf";
    fs::create_directories(ordner);
    std::map<std::string, long long> gtrs;
    for (std::string const& zeile : pelliontest::PythonZeilen("make_reports.py", {ordner.string(), "\nEins\r\nZwei"})) {
        std::istringstream in(zeile);
        std::string serie;
        // The last number goes straight into the map. That works because C++17 evaluates the left
        // side of a shift operator first, so the serial number is filled before it is used as the
        // key.
        long long haupt = 0, rpst = 0;
        in >> serie >> haupt >> rpst >> gtrs[serie];
    }
    // The same measurements again would be taken as loaded already: the fixture's archive goes.
    m_modul->AlleArchiveEntfernen();
    ASSERT_TRUE(m_modul->ArchivLaden(CString((ordner / "berichte.mzq").wstring().c_str()), true));
    baum = m_modul->DatenBaum();
    extraktor = m_modul->Extraktor();
    CMessungReferenz* b3 = Messung("B-3");
    ASSERT_NE(b3, nullptr);
    ASSERT_TRUE(b3->IstQmr73Messung());
    CDatenBoxBerichte* alle = baum->alleBerichte;
    alle->NeueReferenz(b3, static_cast<uint64_t>(gtrs["B-3"]));
    // Marking B-3 and extracting with filter 1 singles it out, so the other references can stay in
    // the box.
    b3->Markieren(true);
    ASSERT_EQ(alle->Extrahieren(extraktor, 1), 1);
    EXPECT_EQ(U(alle->alleBerichte), "\nEins\r\nZwei\r\n");
    std::vector<std::string> zeilen;
    for (auto const& [ref, zeile] : alle->berichtsZeilen) {
        EXPECT_EQ(ref->Messung(), b3);
        zeilen.push_back(U(zeile));
    }
    // Two line feeds give three pieces. The CR LF that closes the report in the joined text is not
    // part of the split, so no fourth piece follows \"Zwei\".
    EXPECT_EQ(zeilen, (std::vector<std::string>{"", "Eins\r", "Zwei"}));
}

TEST_F(BerichteBox, AReportLineOf1500CharactersIsWrittenWhole) {
    CMessungReferenz* b5 = Messung("B-5");
    ASSERT_NE(b5, nullptr);
    CDatenBoxBerichte* box = baum->messBericht;
    box->NeueReferenz(b5, static_cast<uint64_t>(lagen["B-5"][2]));
    Fokus(b5);
    ASSERT_EQ(box->Extrahieren(extraktor, 0), 1);
    // 7 characters, 498 times 3 and another 5 make 1506. Nearly all of them need an entity in
    // HTML, so the line on the page is several times longer than the text; the words at both ends
    // reveal a cut.
    std::string zeile = "Anfang ";
    for (int i = 0; i < 498; ++i)
        zeile += "<&>";
    zeile += " Ende";
    EXPECT_EQ(U(box->messBericht), zeile);
    bool ok = false;
    std::vector<std::string> const seite = Seite(box, ok);
    ASSERT_TRUE(ok);
    EXPECT_NE(std::find(seite.begin(), seite.end(), "pre\t\\n" + zeile), seite.end());
    EXPECT_EQ(seite.back(), "after\t");
}

TEST_F(BerichteBox, TheMeasurementPageAndNoFocus) {
    CMessungReferenz* b1 = Messung("B-1");
    Fokus(b1);
    CDatenBoxBerichte* box = baum->fehlerBerichte;
    ASSERT_EQ(box->Extrahieren(extraktor, 0), 1);
    bool ok = false;
    std::vector<std::string> const seite = Seite(box, ok);
    ASSERT_TRUE(ok);
    std::string const name = U(box->name);
    // The checks below go up to index 12, so a shorter page must stop the test here.
    ASSERT_GE(seite.size(), 13u);
    EXPECT_EQ(seite[0], "charset\tutf-16");
    EXPECT_EQ(seite[1], "title\t" + name);
    EXPECT_EQ(seite[2], "h1\t" + name);
    EXPECT_EQ(seite[3], "h2\tB-1 (" + U(b1->ZeitText()) + ")");
    EXPECT_EQ(seite[4], "row\tZeitpunkt:\t" + U(b1->ZeitText()));
    EXPECT_EQ(seite[5], "row\tSeriennummer:\tB-1");
    EXPECT_EQ(seite[6], "row\tTyp:\t" + U(b1->TypName()));
    EXPECT_EQ(seite[8], "row\tBewertung:\t" + U(b1->BewertungText()));
    EXPECT_EQ(seite[9], "row\tGruppe:\t" + U(b1->GruppenName()));
    // The defect text as it is, its markup characters as text.
    std::string pre = U(box->fehlerBericht);
    std::string erwartet;
    // The script prints line breaks as two visible characters, because its own output is read line
    // by line. The expected text is converted in the same way.
    for (char c : pre)
        erwartet += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    // html.parser keeps the line feed after <pre>.
    EXPECT_EQ(seite[10], "pre\t\\n" + erwartet);
    EXPECT_EQ(seite[11], "tags\tbody,h1,h2,head,hr,html,meta,pre,table,td,title,tr");
    EXPECT_EQ(seite[12], "after\t");

    // Without a focus measurement the page is the first reference's.
    Fokus(nullptr);
    // With the focus cleared this search falls back to the first reference, whose measurement has
    // to appear in the page's h2 heading.
    CDatenReferenz const* erste = box->datenReferenzBox->FindeFokusMessung();
    ASSERT_TRUE(erste != nullptr && erste->Messung() != nullptr);
    std::vector<std::string> const ohneFokus = Seite(box, ok);
    ASSERT_TRUE(ok);
    ASSERT_GE(ohneFokus.size(), 4u);
    EXPECT_EQ(ohneFokus[3],
              "h2\t" + U(erste->Messung()->Seriennummer()) + " (" + U(erste->Messung()->ZeitText()) + ")");
    // Without any reference nothing is written, for every subtype.
    CDatenBoxBerichte leer;
    for (int untertyp : {12, 31, 13, 14}) {
        leer.Initialisieren(m_modul->Messungen(), CDatenBox::TypBerichte, untertyp);
        // Two bytes are the UTF-16 byte-order mark alone: the box gave up before writing any text.
        EXPECT_EQ(Seite(&leer, ok), std::vector<std::string>{"2"}) << untertyp;
        EXPECT_FALSE(ok);
    }
    // An unknown subtype writes the head and the measurement's table, then fails.
    CDatenBoxBerichte fremd;
    fremd.Initialisieren(m_modul->Messungen(), CDatenBox::TypBerichte, 77);
    // Position 0 is enough, as this box is only exported and no report is read from the archive.
    ASSERT_NE(fremd.NeueReferenz(b1, 0), nullptr);
    EXPECT_NE(Seite(&fremd, ok), std::vector<std::string>{"2"});
    EXPECT_FALSE(ok);
    // Seite gives just the size after a failed export, so the bytes are read here directly, in
    // binary mode to keep them unchanged.
    std::ifstream gelesen(m_ordner.Path() / "seite.htm", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string const roh((std::istreambuf_iterator<char>(gelesen)), std::istreambuf_iterator<char>());
    std::string schmal;
    // Skips the two bytes of the byte-order mark and then takes the low byte of each little-endian
    // unit, which is enough for the ASCII markup searched below.
    for (size_t i = 2; i + 1 < roh.size(); i += 2)
        schmal += roh[i];
    EXPECT_NE(schmal.find("<tr> <td>Seriennummer:</td> <td>B-1</td> </tr>\n"), std::string::npos);
    EXPECT_NE(schmal.find("</table>\n<hr>\n<pre>\n"), std::string::npos);
    // The missing end tag shows that the export stopped after opening the report block.
    EXPECT_EQ(schmal.find("</html>"), std::string::npos);
    // A box without references reads nothing.
    leer.Initialisieren(m_modul->Messungen(), CDatenBox::TypBerichte, 12);
    // Without references the old text stays, whereas the failed read at position 5 in the Qmr73
    // test emptied it.
    leer.messBericht = L"bleibt";
    EXPECT_EQ(leer.Extrahieren(extraktor, 0), 0);
    EXPECT_EQ(U(leer.messBericht), "bleibt");
    CGTextBox text;
    leer.Initialisieren(m_modul->Messungen(), CDatenBox::TypBerichte, 77);
    // The message goes into the text box itself, and the result 0 marks the failure.
    EXPECT_EQ(leer.TextBoxBeliefern(&text, 0), 0);
    EXPECT_EQ(U(text.GetTextStr()), "Unbekannter Subtyp in CDatenBoxBerichte!");
}

}  // namespace
