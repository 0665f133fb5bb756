// The limit-curve box's tables as a separate reader (testdata/read_exports.py: html.parser and
// csv) sees them: the four forms with their colours, the column limit, the focus measurement's
// limit, resampled rows, point lists as curves, escaped and quoted archive texts; and the
// clipboard text in a German and the "C" number format.

#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"
#include "file-services/UnicodeFile.h"

#include "PellionTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zkt_export_tests {

namespace fs = std::filesystem;

std::string U(CString const& text) { return platform::ToUtf8(text); }

// getline yields nothing for an empty field after the last tab, so that field is added by hand.
// "3\t3.5\t9\t" gives four parts, the last one empty, while an empty text gives no parts at all.
// That is why blank lines compare equal to {}.
std::vector<std::string> Teilen(std::string const& zeile) {
    std::vector<std::string> teile;
    std::string teil;
    std::istringstream strom(zeile);
    while (std::getline(strom, teil, '\t'))
        teile.push_back(teil);
    if (!zeile.empty() && zeile.back() == '\t')
        teile.emplace_back();
    return teile;
}

// The reader's lines of that key, each split at its tabs after the key.
struct Gelesen {
    // The reader's whole output in order, one entry per line, with the keys still in front.
    std::vector<std::string> alle;
    // The key must be followed by a tab to count, so a longer key that merely starts with the same
    // letters is not taken. The hits keep the order of the output, which lets the tests address
    // rows by index.
    std::vector<std::vector<std::string>> Mit(std::string const& schluessel) const {
        std::vector<std::vector<std::string>> treffer;
        for (std::string const& zeile : alle)
            if (zeile.rfind(schluessel + "\t", 0) == 0)
                treffer.push_back(Teilen(zeile.substr(schluessel.size() + 1)));
        return treffer;
    }
};

// Runs the Python reader on a file and keeps its output. The function returns a value, so it can
// only use EXPECT: after a failed run the test goes on with whatever was printed, and that output
// stands in the failure message.
Gelesen Lesen(fs::path const& pfad) {
    std::string ausgabe;
    int const code = platform::testing::RunCommand(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("read_exports.py")) + " --cells " +
            platform::testing::ShellQuoted(pfad.string()),
        ausgabe);
    EXPECT_EQ(code, 0) << ausgabe;
    Gelesen gelesen;
    std::istringstream strom(ausgabe);
    for (std::string zeile; std::getline(strom, zeile);)
        gelesen.alle.push_back(zeile);
    return gelesen;
}

// A reader's number: exactly the float it was written from.
float Zahl(std::string const& text) { return std::strtof(text.c_str(), nullptr); }

// Each test gets a root with one curve box below it, plus its own collection and settings. Members
// are destroyed in reverse order, so box and wurzel go before the collection, the presentation and
// the settings whose addresses they or each other were handed.
class ZKTExportTest : public ::testing::Test {
protected:
    // The row titles are compared as English texts ("Time", "Serial number"), so the resource
    // language is fixed here and the former one is kept for TearDown.
    void SetUp() override {
        sprache = platform::GetResourceLanguage();
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        praesentation.AttachApplicationSea(&sea, CString());
        wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Root";
        wurzel.praesentation = &praesentation;
        // Subtype 7 is the one the tests use for curves. The point list tests switch the box to 8,
        // and the test without data also tries 0.
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
        box.name = L"Pegel";
        box.wurzel = &wurzel;
        box.praesentation = &praesentation;
        wurzel.UnterboxEinfuegen(&box, nullptr);
        gruppe = sammlung.GruppeAnlegen();
        // The group name carries the characters that HTML must escape and the quotes that CSV must
        // double, so every export with a group row checks both.
        gruppe->m_name = L"G<1> & \"2\"";
    }
    void TearDown() override { platform::SetResourceLanguage(sprache); }

    // A measurement with its texts; verdict code, focus and mark as given.
    CMessungReferenz* Messung(std::wstring const& serie, int urteil, bool fokus, bool markiert) {
        // The measurement belongs to the collection. The tests hold plain pointers to it and do
        // not delete them.
        CMessungReferenz* messung = sammlung.NeueMessung();
        // The time moves on by 60 seconds for each measurement in the collection, so two
        // measurements of one test do not share a time. Type and test bench texts contain a comma,
        // quotes and markup characters on purpose.
        messung->EigenschaftenSetzen(1700000000 + 60 * int64_t(sammlung.Anzahl()), serie.c_str(), L"Typ <A>, 2", L"",
                                     L"Stand & \"B\"", L"");
        messung->ErgebnisSetzen(urteil, 0, 0);
        messung->FokusSetzen(fokus);
        messung->Markieren(markiert);
        messung->GruppeSetzen(gruppe->m_id);
        // Two labels with different prefixes, so that a row of extra information shows which of
        // the two it was filled from: "i1-S2" or "i2-S2".
        messung->ExtraLabelSetzen(1, (L"i1-" + serie).c_str());
        messung->ExtraLabelSetzen(2, (L"i2-" + serie).c_str());
        return messung;
    }
    // A curve of n points over x0 .. x0 + n * dx with values y(i) = a + b i, for the measurement
    // (none: null).
    CSigCurveExt* Kurve(CMessungReferenz* messung, int n, float x0, float dx, float a, float b,
                        CSigCurveList* liste = nullptr) {
        // Without a list the curve goes into the box's curves. The order of the calls to this
        // helper is the order in which the tests expect the columns.
        CSigCurveExt* kurve = (liste != nullptr ? liste : &box.kurven)->NeueKurve(n);
        // The upper end lies one step behind the last point, so point i stands at x0 + i * dx.
        // With n = 4, x0 = 10 and dx = 0.5 the range is 10 to 12 and the points are 10, 10.5, 11
        // and 11.5.
        kurve->SetXMinMax(x0, x0 + dx * float(n));
        kurve->ResetVMinMax();
        for (int i = 0; i < n; ++i)
            kurve->SetAt(unsigned(i), a + b * float(i));
        kurve->SetName(L"Ordnung <2> & \"x\"");
        kurve->SetXUnit(CString(L"Hz"));
        kurve->SetYUnit(CString(L"Pa"));
        // The reference is what ties a curve to its measurement. A curve without one is still
        // exported with its values, but its title cells stay empty.
        kurve->SetExtData(messung != nullptr ? box.NeueReferenz(messung, 0) : nullptr);
        box.geladen = true;
        return kurve;
    }
    // Writes the box in the given format and layout and reads the result back. The running number
    // gives each export of a test its own file, and the name ends in .htm for CSV and text as
    // well.
    Gelesen Exportieren(int format, int anordnung) {
        fs::path const pfad = ordner.Path() / ("export" + std::to_string(++nummer) + ".htm");
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        EXPECT_TRUE(datei.CreateForWrite(CString(pfad.c_str()), false));
        EXPECT_TRUE(box.Exportieren(&datei, format, anordnung));
        // Closed before reading, because another process opens the file and has to find it
        // complete.
        datei.Close();
        return Lesen(pfad);
    }
    // Stores the setting in the sea that SetUp attached to the presentation. The tests change it
    // between exports of the same box, so an export has to go by the value it finds at that time.
    void SpaltenBegrenzen(bool an) { sea.LookupBool(lookup::write, L"ExcelExport-LimitedColumns", an, 0); }

    platform::testing::TempFolder ordner;
    LANGID sprache = 0;
    CResourceSea sea;
    CGtrArchivPresent praesentation;
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    CDatenBoxZKT box;
    CMessungGruppenInfo* gruppe = nullptr;
    int nummer = 0;
};

// The curves are entered as focus, marked, without measurement, normal, and the limit goes into
// its own list. The expected rows follow that order, with the limit's column last.
TEST_F(ZKTExportTest, HtmlColumnsCarryTitlesColoursValuesAndTheFocusLimit) {
    praesentation.ListeZusatzInfoSpalten(L"Info <1>", L"");
    praesentation.DatenKommandos()->grenzenZeigen = true;
    CMessungReferenz* fokus = Messung(L"S<1>,\"a\"", 1, true, false);
    CMessungReferenz* markiert = Messung(L"S2", 0, false, true);
    CMessungReferenz* normal = Messung(L"S3", 3, false, false);
    Kurve(fokus, 4, 10.0f, 0.5f, 1.0f, 0.25f);
    Kurve(markiert, 4, 10.0f, 0.5f, -2.0f, 1.5f);
    Kurve(nullptr, 4, 10.0f, 0.5f, 7.0f, 0.0f);
    Kurve(normal, 4, 10.0f, 0.5f, 3.0e-7f, 1.0e-7f);
    CSigCurveExt* grenze = Kurve(fokus, 4, 10.0f, 0.5f, 100.0f, -3.0f, &box.grenzKurven);
    // Kurve gave the limit a new reference of its own. It is replaced by the one the box finds for
    // the focus measurement.
    grenze->SetExtData(box.DRefZurMessung(fokus));

    Gelesen const g = Exportieren(CDatenBox::ExportHtml, CDatenBox::AnordnungSpalten);
    EXPECT_EQ(g.Mit("h2"), (std::vector<std::vector<std::string>>{{"Ordnung <2> & \"x\""}}));
    auto const zeilen = g.Mit("row");
    // Eight head rows (time, serial number, type, test bench, result, the titled information,
    // group, units), then one row per point.
    ASSERT_EQ(zeilen.size(), 8u + 4u);
    // Takes the getter as a member pointer, so one loop can check four title rows that differ only
    // in the text they fetch.
    auto titel = [&](CMessungReferenz const* m, CString const& (CMessungReferenz::*text)() const) {
        return U((m->*text)());
    };
    using T = CString const& (CMessungReferenz::*)() const;
    struct Titelzeile {
        char const* titel;
        T text;
    };
    Titelzeile const titelzeilen[] = {{"Time", &CMessungReferenz::ZeitText},
                                      {"Serial number", &CMessungReferenz::Seriennummer},
                                      {"Type", &CMessungReferenz::TypName},
                                      {"Test bench", &CMessungReferenz::PrfstdName}};
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(titelzeilen[r].titel);
        T const text = titelzeilen[r].text;
        // The first entry is the row's colour; a cell's own colour follows its text after "@".
        // Blue stands for the focus and green for the mark. The curve without measurement has an
        // empty cell, and the limit's column repeats the focus text without colour.
        EXPECT_EQ(zeilen[r],
                  (std::vector<std::string>{"#d8d8d8", std::string(titelzeilen[r].titel) + "@#c0c0c0",
                                            titel(fokus, text) + "@#8080ff", titel(markiert, text) + "@#c0ffc0", "",
                                            titel(normal, text), titel(fokus, text)}));
    }
    // Each verdict cell in its own measurement's colour; the limit's column plain.
    EXPECT_EQ(zeilen[4],
              (std::vector<std::string>{"#d8d8d8", "Test result@#c0c0c0", U(fokus->BewertungText()) + "@#00FF00",
                                        U(markiert->BewertungText()) + "@#FF0000", "",
                                        U(normal->BewertungText()) + "@#FF00FF", U(fokus->BewertungText())}));
    // Information cells carry no colour, and the limit's column gets no cell here, so the row is
    // one shorter. The second information column has an empty title and therefore no row in HTML.
    EXPECT_EQ(zeilen[5],
              (std::vector<std::string>{"#d8d8d8", "Info <1>@#c0c0c0", "i1-S<1>,\"a\"", "i1-S2", "", "i1-S3"}));
    std::string const g1 = "G<1> & \"2\"";
    EXPECT_EQ(zeilen[6], (std::vector<std::string>{"#d8d8d8", "Group@#c0c0c0", g1 + "@#8080ff", g1 + "@#c0ffc0", "", g1,
                                                   "lim@#ff0000"}));
    // The units row has just two cells, the x unit and one y unit for all the curves.
    EXPECT_EQ(zeilen[7], (std::vector<std::string>{"#c0c0FF", "Hz", "Pa"}));
    // Values: the fixture's, as numbers and as shown, the limit last.
    float const werte[5][2] = {{1.0f, 0.25f}, {-2.0f, 1.5f}, {7.0f, 0.0f}, {3.0e-7f, 1.0e-7f}, {100.0f, -3.0f}};
    for (int i = 0; i < 4; ++i) {
        auto const& zeile = zeilen[size_t(8 + i)];
        ASSERT_EQ(zeile.size(), 7u);
        EXPECT_EQ(zeile[0], "-");
        std::string const x = zeile[1].substr(0, zeile[1].find('@'));
        // Compared exactly, because 10, 10.5, 11 and 11.5 have exact binary values and need at
        // most three digits.
        EXPECT_EQ(Zahl(x), 10.0f + 0.5f * float(i));
        EXPECT_EQ(zeile[1], x + "@#d8d8d8=" + x);
        for (int k = 0; k < 5; ++k) {
            std::string const zelle = zeile[size_t(2 + k)];
            std::string const wert = zelle.substr(0, zelle.find('='));
            // Behind "=" stands the number stored with the cell, which must be the same text as
            // the one displayed.
            EXPECT_EQ(zelle, wert + "=" + wert);
            // Start and step of each column, as passed to Kurve: column 3, row 1 gives 3e-7 + 1e-7
            // = 4e-7. None of the expected values is zero, so the relative tolerance below never
            // shrinks to nothing.
            double const erwartet = werte[k][0] + werte[k][1] * float(i);
            // "%g" keeps six digits.
            EXPECT_NEAR(Zahl(wert), erwartet, 1e-5 * std::fabs(erwartet)) << i << " " << k;
        }
    }
}

TEST_F(ZKTExportTest, ColumnLimitAndRowLayoutsWithManyCurves) {
    // Each curve is constant at its own index and has five points, which makes both layouts easy
    // to count. Only the first measurement has the focus.
    for (int i = 0; i < 300; ++i)
        Kurve(Messung(L"S" + std::to_wstring(i), 1, i == 0, false), 5, 0.0f, 1.0f, float(i), 0.0f);
    struct Fall {
        bool begrenzt;
        int format;
        int anordnung;
        size_t datenZeilen;
        size_t zellenJeZeile;
    };
    // Columns: 240 or all 300 curves beside the x cell; rows: all 300 curves below the head.
    Fall const faelle[] = {{true, CDatenBox::ExportHtml, CDatenBox::AnordnungSpalten, 5, 1 + 1 + 240},
                           {false, CDatenBox::ExportHtml, CDatenBox::AnordnungSpalten, 5, 1 + 1 + 300},
                           {true, CDatenBox::ExportHtml, CDatenBox::AnordnungZeilen, 300, 1 + 6 + 5},
                           {true, CDatenBox::ExportCsv, CDatenBox::AnordnungSpalten, 5, 1 + 240},
                           {false, CDatenBox::ExportCsv, CDatenBox::AnordnungSpalten, 5, 1 + 300},
                           {true, CDatenBox::ExportText, CDatenBox::AnordnungZeilen, 300, 6 + 5}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.format) + " " + std::to_string(fall.anordnung) + " " +
                     std::to_string(fall.begrenzt));
        SpaltenBegrenzen(fall.begrenzt);
        Gelesen const g = Exportieren(fall.format, fall.anordnung);
        if (fall.format == CDatenBox::ExportHtml) {
            auto zeilen = g.Mit("row");
            // Seven head rows, one fewer than with a titled information column, which is not set
            // here. The row layout has a single head row.
            size_t const kopf = fall.anordnung == CDatenBox::AnordnungSpalten ? 7 : 1;
            ASSERT_EQ(zeilen.size(), kopf + fall.datenZeilen);
            for (size_t i = kopf; i < zeilen.size(); ++i)
                ASSERT_EQ(zeilen[i].size(), fall.zellenJeZeile) << i;
        } else {
            // In columns the eight title lines include both information lines even though their
            // titles are empty; a blank line and the units follow, which makes 13.
            auto zeilen = g.Mit("line");
            // Title, name, blank, then the layout's own lines.
            size_t const kopf = fall.anordnung == CDatenBox::AnordnungSpalten ? 3 + 8 + 2 : 4 + 1;
            ASSERT_EQ(zeilen.size(), kopf + fall.datenZeilen);
            for (size_t i = kopf; i < zeilen.size(); ++i)
                ASSERT_EQ(zeilen[i].size(), fall.zellenJeZeile) << i;
        }
    }
}

// A rising curve of 1000 points resampled by the largest value per span onto the row's points:
// about the value at each span's middle, the last span near the curve's end (nothing cut off:
// 256 points of which 240 written would end near 935).
TEST_F(ZKTExportTest, RowLayoutsResampleLongCurvesOntoTheirLimit) {
    CMessungReferenz* eine = Messung(L"A", 1, true, false);
    CMessungReferenz* andere = Messung(L"B", 1, false, false);
    // Each value equals its index, so a resampled value tells directly which point of the curve it
    // came from. Both curves span 0 to 100.
    Kurve(eine, 1000, 0.0f, 0.1f, 0.0f, 1.0f);
    Kurve(andere, 240, 0.0f, 100.0f / 240.0f, 5.0f, 2.0f);
    // With 240 points a span covers about 4.17 values: the middle of the first is floor(0.5 *
    // 4.17) = 2, that of the last floor(997.9) = 997. With 1000 points the middle is the index
    // itself. A failed ASSERT leaves only this lambda, not the test.
    auto pruefen = [](std::vector<std::string> const& werte, size_t punkte) {
        ASSERT_EQ(werte.size(), punkte);
        for (size_t j = 0; j < punkte; ++j) {
            double const mitte = std::floor((double(j) + 0.5) * 1000.0 / double(punkte));
            EXPECT_NEAR(Zahl(werte[j]), mitte, 1.0) << j;
        }
        EXPECT_GE(Zahl(werte.back()), 996.0f);
    };
    // Drops the stored number behind "=" and keeps the displayed text.
    auto ohneZahl = [](std::string const& zelle) { return zelle.substr(0, zelle.find('=')); };
    // HTML: 240 points; the head's abscissas those of 240 points over the first curve's range.
    Gelesen const html = Exportieren(CDatenBox::ExportHtml, CDatenBox::AnordnungZeilen);
    auto zeilen = html.Mit("row");
    ASSERT_EQ(zeilen.size(), 3u);
    ASSERT_EQ(zeilen[0].size(), 1u + 6u + 240u);
    // The focus measurement's texts in its colour, markup characters kept as text.
    EXPECT_EQ(std::vector<std::string>(zeilen[1].begin() + 2, zeilen[1].begin() + 7),
              (std::vector<std::string>{"A@#8080ff", "Typ <A>, 2@#8080ff", "Stand & \"B\"@#8080ff",
                                        platform::ToUtf8(eine->BewertungText()) + "@#00FF00", "G<1> & \"2\"@#8080ff"}));
    EXPECT_EQ(Zahl(ohneZahl(zeilen[0][7])), 0.0f);
    // The last of 240 abscissas lies one step before the range's end: 239 * 100 / 240 = 99.583.
    // The tolerance allows for the six digits written.
    EXPECT_NEAR(Zahl(ohneZahl(zeilen[0].back())), 239.0 * 100.0 / 240.0, 1e-3);
    std::vector<std::string> werte;
    for (size_t i = 7; i < zeilen[1].size(); ++i)
        werte.push_back(ohneZahl(zeilen[1][i]));
    pruefen(werte, 240);
    // A curve of 240 points is written whole.
    for (size_t i = 0; i < 240; ++i)
        EXPECT_EQ(Zahl(ohneZahl(zeilen[2][7 + i])), 5.0f + 2.0f * float(i));
    // CSV rows: resampled onto the column limit.
    for (bool begrenzt : {true, false}) {
        SpaltenBegrenzen(begrenzt);
        size_t const punkte = begrenzt ? 240 : 1000;
        auto linien = Exportieren(CDatenBox::ExportCsv, CDatenBox::AnordnungZeilen).Mit("line");
        // Four lines before the head, the head itself, and one line per curve.
        ASSERT_EQ(linien.size(), 4u + 1u + 2u);
        EXPECT_EQ(std::vector<std::string>(linien[4].begin(), linien[4].begin() + 6),
                  (std::vector<std::string>{"Time", "Serial number", "Type", "Test bench", "Group", "Markings"}));
        ASSERT_EQ(linien[4].size(), 6u + punkte);
        // Group and marking in their own cells, the first value under the first abscissa.
        EXPECT_EQ(linien[5][4], "G<1> & \"2\"");
        EXPECT_EQ(linien[5][5], "O");
        EXPECT_EQ(linien[4][6], "0");
        pruefen(std::vector<std::string>(linien[5].begin() + 6, linien[5].end()), punkte);
        // A shorter curve is not stretched to the head's width: without the limit its line has 246
        // cells beside the other's 1006.
        EXPECT_EQ(linien[6].size(), 6u + 240u);
    }
}

TEST_F(ZKTExportTest, CsvColumnsQuoteArchiveTextsAndLeaveShortCurvesEmpty) {
    praesentation.ListeZusatzInfoSpalten(L"Info, \"1\"", L"");
    CMessungReferenz* fokus = Messung(L"S<1>,\"a\"", 1, true, false);
    // The line break in the serial number must stay inside its quoted field. The reader prints it
    // as a backslash and an n, so the record still arrives as one line.
    CMessungReferenz* markiert = Messung(L"S2\n2", 0, false, true);
    Kurve(fokus, 3, 1.0f, 1.0f, 1.5f, 1.0f);
    Kurve(nullptr, 3, 1.0f, 1.0f, 9.0f, 0.0f);
    // One point shorter than the others; its column must end in an empty cell rather than shift or
    // repeat a value.
    Kurve(markiert, 2, 1.0f, 1.0f, -1.0f, -1.0f);
    auto const linien = Exportieren(CDatenBox::ExportCsv, CDatenBox::AnordnungSpalten).Mit("line");
    auto feld = [](CString const& text) { return U(text); };
    // Unlike HTML, CSV writes the information line whose title is empty. The marking line has "O"
    // for the focus and "M" for the mark, and the curve without measurement has an empty field in
    // each title line.
    std::vector<std::vector<std::string>> const erwartet = {
        {"Pegel"},
        {"Ordnung <2> & \"x\""},
        {},
        {"Time", feld(fokus->ZeitText()), "", feld(markiert->ZeitText())},
        {"Serial number", "S<1>,\"a\"", "", "S2\\n2"},
        {"Type", "Typ <A>, 2", "", "Typ <A>, 2"},
        {"Test bench", "Stand & \"B\"", "", "Stand & \"B\""},
        {"Info, \"1\"", "i1-S<1>,\"a\"", "", "i1-S2\\n2"},
        {"", "i2-S<1>,\"a\"", "", "i2-S2\\n2"},
        {"Group", "G<1> & \"2\"", "", "G<1> & \"2\""},
        {"Markings", "O", "", "M"},
        {},
        {"Hz", "Pa"},
        {"1", "1.5", "9", "-1"},
        {"2", "2.5", "9", "-2"},
        {"3", "3.5", "9", ""}};
    EXPECT_EQ(linien, erwartet);
}

TEST_F(ZKTExportTest, PointListsBecomeCurvesOfTwiceTheirPairs) {
    struct Fall {
        unsigned paare;
        bool begrenzt;
        size_t punkte;
    };
    // 200 pairs give 400 points, or 240 under the column limit. 50 pairs would give 100, but 120
    // are written.
    Fall const faelle[] = {{50, false, 120}, {200, false, 400}, {200, true, 240}};
    CMessungReferenz* vorige = nullptr;
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.paare);
        // The box is used again for each case, so the lists are emptied first; entries of the case
        // before would add columns of their own.
        box.paare.AllesInDenVorrat();
        box.kurven.AllesInDenVorrat();
        box.grenzPaare.AllesInDenVorrat();
        box.untertyp = 8;
        // The focus is taken from the previous measurement, so that only the new one has it when
        // the limit is chosen.
        if (vorige != nullptr)
            vorige->FokusSetzen(false);
        CMessungReferenz* messung = vorige = Messung(L"P", 1, true, false);
        CSigPairs* paare = box.paare.NeuesObjekt(int(fall.paare));
        for (unsigned i = 0; i < fall.paare; ++i)
            paare->NeuesPaar(float(i), 2.0f * float(i));
        paare->SetExtData(box.NeueReferenz(messung, 0));
        // The focus limit from its polygon, drawn over the point lists' range.
        praesentation.DatenKommandos()->grenzenZeigen = true;
        CSigPairs* polygon = box.grenzPaare.NeuesObjekt(2);
        polygon->NeuesPaar(0.0f, 500.0f);
        polygon->NeuesPaar(float(fall.paare - 1), 500.0f);
        // The polygon shares the point list's reference and so belongs to the same focus
        // measurement.
        polygon->SetExtData(paare->ExtData());
        box.geladen = true;
        SpaltenBegrenzen(fall.begrenzt);
        auto const zeilen = Exportieren(CDatenBox::ExportHtml, CDatenBox::AnordnungSpalten).Mit("row");
        ASSERT_EQ(zeilen.size(), 7u + fall.punkte);
        EXPECT_EQ(zeilen[5].back(), "lim@#ff0000");
        for (size_t i = 7; i < zeilen.size(); ++i) {
            // Row colour, abscissa, the point list's value and the limit.
            ASSERT_EQ(zeilen[i].size(), 4u);
            float const x = Zahl(zeilen[i][1].substr(0, zeilen[i][1].find('@')));
            // The conversion stops at "=", so the displayed text is what gets read.
            float const y = Zahl(zeilen[i][2]);
            // The pairs lie on y = 2x, and the tolerance is a little more than one step of the new
            // grid: for 50 pairs on 120 points y moves by about 0.8 per step and 1 is allowed, for
            // 200 pairs on 240 points about 1.7 and 4.
            EXPECT_NEAR(y, 2.0f * x, 0.02f * float(fall.paare)) << i;
            EXPECT_EQ(Zahl(zeilen[i][3]), 500.0f) << i;
        }
    }
}

TEST_F(ZKTExportTest, BoxWithoutDataWritesTheNoDataLine) {
    // A reference alone is no data: the box knows a measurement but has neither curve nor point
    // list.
    box.NeueReferenz(Messung(L"A", 1, true, false), 0);
    // Two ways to have nothing to write: subtype 0 that is not loaded, and subtype 7 that is
    // loaded but has empty lists. Both give the same line and no table row.
    for (int untertyp : {0, 7}) {
        box.untertyp = untertyp;
        box.geladen = untertyp == 7;
        Gelesen const g = Exportieren(CDatenBox::ExportHtml, CDatenBox::AnordnungSpalten);
        EXPECT_EQ(g.Mit("row").size(), 0u);
        EXPECT_EQ(g.Mit("tail"), (std::vector<std::vector<std::string>>{{"Pegel: no data found."}}));
    }
}

TEST_F(ZKTExportTest, ClipboardTextInTheNamedNumberFormatLeavesTheProcessLocale) {
    Kurve(Messung(L"A", 1, true, false), 3, 10.0f, 0.5f, 1.25f, 1.0f);
    // A null argument only asks for the current setting. The result is copied at once, because a
    // later setlocale call may overwrite the text it points to.
    char const* vorher = std::setlocale(LC_NUMERIC, nullptr);
    std::string const prozess = vorher != nullptr ? vorher : "";
    // Only abscissa and value per line, without titles or units, separated by a tab and ended by
    // CR LF. The number format changes the decimal mark and nothing else.
    EXPECT_EQ(U(box.ZwischenablageText("de_DE.UTF-8")), "10\t1,25\r\n10,5\t2,25\r\n11\t3,25\r\n");
    EXPECT_EQ(U(box.ZwischenablageText("C")), "10\t1.25\r\n10.5\t2.25\r\n11\t3.25\r\n");
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), prozess);
    // A point list wins over the curves.
    box.untertyp = 8;
    // The curve from above is still in the box, so the text shows which of the two is taken under
    // subtype 8.
    CSigPairs* paare = box.paare.NeuesObjekt(2);
    paare->NeuesPaar(0.5f, -1.5f);
    // Written as 1e-09, which has no decimal mark and so looks the same in both formats.
    paare->NeuesPaar(2.0f, 1e-9f);
    EXPECT_EQ(U(box.ZwischenablageText("de_DE.UTF-8")), "0,5\t-1,5\r\n2\t1e-09\r\n");
}

}  // namespace zkt_export_tests
