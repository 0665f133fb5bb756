// The single-value exports: one box as spreadsheet-HTML, CSV and text as read_exports.py reads
// them, and the group tables in rows and in columns against the Python model
// (testdata/value_tables.py: html.parser, numpy statistics), with the count message.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"
#include "file-services/UnicodeFile.h"

#include "PellionTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string U(CString const& text) { return platform::ToUtf8(text); }
CString W(std::string const& text) { return platform::FromUtf8(text); }

std::string Json(CString const& text) { return pelliontest::JsonText(text); }

// Gives a float as a JSON token for the Python model. printf would write nan and inf in a spelling
// Python's json module does not read, so the three special values get the names it accepts. Nine
// significant digits are enough to bring any float back unchanged: 0.1f becomes 0.100000001.
std::string Zahl(double wert) {
    if (std::isnan(wert))
        return "NaN";
    if (std::isinf(wert))
        return wert > 0 ? "Infinity" : "-Infinity";
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%.9g", wert);
    return puffer;
}

// Runs the reader script on one exported file and returns its output lines. The tests rely on
// their form: a keyword, a tab, then tab-separated content, such as "row", "line", "tail" or
// "closed". Index 1 holds the coding and index 2 the form.
std::vector<std::string> Lesen(fs::path const& pfad) {
    return pelliontest::PythonZeilen("read_exports.py", {pfad.string()});
}

// One value of a box for one measurement. The limit is not part of it, because Box gives each
// reference the limit 1.
struct Messwert {
    float wert;
    float position;
};

// Builds a small archive tree, exports it and has the result checked twice: Lesen shows what a
// reader finds in a file, while Fall and Pruefen describe the same objects as JSON for the Python
// model. Measurements are known by their index in messungen throughout, so they must be created
// before the boxes that refer to them. Message boxes are caught in meldungen and arten.
class EzakeweTabellenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers each message box with IDOK, so no test waits for a user. Text and style are
        // appended together, but a test that clears meldungen leaves arten growing, so the two
        // indexes match only as long as neither is cleared.
        alteMeldung = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT art) {
            meldungen.push_back(U(text));
            arten.push_back(art);
            return IDOK;
        });
        praesentation.AttachApplicationSea(&sea, CString());
        baum.gruppe.praesentation = &praesentation;
        baum.wurzel.praesentation = &praesentation;
    }
    // The hook captures this fixture, so the previous one has to be back before the fixture is
    // destroyed.
    void TearDown() override { platform::SetMessageBoxHook(alteMeldung); }

    // Switches the column limits on or off in the settings that the presentation reads. It has to
    // be called before the export it should affect.
    void Begrenzen(bool an) { sea.LookupBool(lookup::write, L"ExcelExport-LimitedColumns", an, 0); }

    // A measurement with time, serial, texts, verdict code, group and marks.
    CMessungReferenz* NeueMessung(CString const& serie, int code, int gruppe, bool markiert, bool fokus,
                                  bool verborgen = false) {
        CMessungReferenz* m = baum.sammlung.NeueMessung();
        // The size before the push_back is the index this measurement will get, so each has its
        // own time, 3671 seconds (1:01:11) after the one before: index 2 gets 1700007342. The cast
        // keeps the product in 64 bits. The texts contain <, > and & so that missing HTML escaping
        // shows up.
        m->EigenschaftenSetzen(1700000000 + 3671 * static_cast<int64_t>(messungen.size()), serie, L"Typ <A>", L"Basis",
                               L"Stand & 1", L"L");
        m->ErgebnisSetzen(code, 0, 0);
        m->GruppeSetzen(gruppe);
        m->Markieren(markiert);
        m->FokusSetzen(fokus);
        m->Verbergen(verborgen);
        messungen.push_back(m);
        return m;
    }
    // Creates the one named group. It must run before a measurement is made with gruppeId, which
    // stays -1, the value used for measurements without a group, until then. Quotes, comma and
    // angle brackets in the name test the escaping.
    void Gruppen() {
        CMessungGruppenInfo* g = baum.sammlung.GruppeAnlegen();
        g->m_name = L"Gruppe \"eins\", <1>";
        gruppeId = g->m_id;
    }

    // A single-value box of that parameter with values for the measurements given (by index).
    CDatenBoxEzakewe* Box(CString const& parameter, std::map<size_t, Messwert> const& werte,
                          wchar_t const* sensor = L"S") {
        // Boxes made here differ only in parameter and sensor, so each call in a test passes its
        // own parameter name. The location contains an ampersand for the escaping.
        CQuinterMFC q;
        q.Mode(L"Hochlauf");
        q.Channel(L"K1");
        q.Location(L"Ort & Stelle");
        q.Instrument(L"Pegel");
        q.Parameter(parameter);
        q.Sensor(sensor);
        auto* box = dynamic_cast<CDatenBoxEzakewe*>(baum.gruppe.EzakeweBoxHolen(q, 0));
        box->praesentation = &praesentation;
        // The map runs in ascending index, so the references are added in the order of the
        // measurements however the caller wrote them. An index without a measurement makes at()
        // throw instead of building a wrong box.
        for (auto const& [index, w] : werte) {
            CDatenReferenz* ref = box->NeueReferenz(messungen.at(index), 0);
            box->WerteSetzen(ref, w.wert, 1.0f, w.position, 0.0f, L"dB", nullptr);
        }
        box->Extrahieren(nullptr, 0);
        boxen.push_back(box);
        return box;
    }

    // The case for the model: file, layout, decimals, the measurements and the boxes.
    std::string Fall(fs::path const& datei, bool zeilen, int nachkomma, bool begrenzt) const {
        // Reads the live objects, not a copy made at export time. Call it before measurements,
        // boxes or references change, or the model will expect a different table from the one in
        // the file.
        std::ostringstream j;
        // The decimals go to the model as requested, even -1 or 1000, so the model has to apply
        // the bounds itself and is not told the exporter's result.
        j << "{\"file\":" << Json(W(datei.string())) << ",\"layout\":\"" << (zeilen ? "rows" : "columns")
          << "\",\"decimals\":" << nachkomma << ",\"limited\":" << (begrenzt ? "true" : "false")
          << ",\"measurements\":[";
        // Lists all measurements, hidden ones and those without values included, so that a
        // position in this array equals the index used in "order", "values" and "positions" below.
        for (size_t i = 0; i < messungen.size(); ++i) {
            CMessungReferenz const* m = messungen[i];
            j << (i ? "," : "") << "{\"time\":" << Json(m->ZeitText()) << ",\"serial\":" << Json(m->Seriennummer())
              << ",\"type\":" << Json(m->TypName()) << ",\"bench\":" << Json(m->PrfstdName())
              << ",\"verdict\":" << Json(m->BewertungText()) << ",\"code\":" << m->BewertungCode()
              << ",\"group\":" << Json(m->GruppenName()) << ",\"focus\":" << (m->HatFokus() ? "true" : "false")
              << ",\"marked\":" << (m->IstMarkiert() ? "true" : "false") << "}";
        }
        j << "],\"boxes\":[";
        // The boxes in the tree's order (the getter keeps the group's sub-boxes in key order).
        std::vector<CDatenBoxEzakewe const*> baumOrdnung(freieBoxen.begin(), freieBoxen.end());
        // GetNext returns the current element and moves pos on, which is why the loop header has
        // no step. Sub-boxes that Box did not create are skipped, and this check is also what
        // makes the static_cast to the derived type valid.
        for (POSITION pos = baum.gruppe.unterboxen.GetHeadPosition(); pos != nullptr;) {
            auto const* box = static_cast<CDatenBox const*>(baum.gruppe.unterboxen.GetNext(pos));
            if (std::find(boxen.begin(), boxen.end(), box) != boxen.end())
                baumOrdnung.push_back(static_cast<CDatenBoxEzakewe const*>(box));
        }
        for (size_t b = 0; b < baumOrdnung.size(); ++b) {
            CDatenBoxEzakewe const* box = baumOrdnung[b];
            CQuinterMFC const& q = box->datenQuinter;
            j << (b ? "," : "") << "{\"mode\":" << Json(q.Mode()) << ",\"instrument\":" << Json(q.Instrument())
              << ",\"location\":" << Json(q.Location()) << ",\"channel\":" << Json(q.Channel())
              << ",\"sensor\":" << Json(q.Sensor()) << ",\"parameter\":" << Json(q.Parameter()) << ",\"order\":[";
            std::string werte, positionen;
            CDatenReferenzBox const* refs = box->datenReferenzBox;
            bool erste = true;
            // NaechsteSichtbareReferenz advances i itself and makes it negative at the end. Hidden
            // measurements do not appear: for the first box of Grundfall the order is 0,1,2,3,
            // though it has a value for the hidden measurement 4.
            for (int i = refs->ErsterSichtbarerIndex(); i >= 0;) {
                CDatenReferenz const* ref = refs->NaechsteSichtbareReferenz(i);
                // Turns the measurement pointer back into its index, the key the model uses. A
                // pointer not in messungen would give messungen.size(), an index outside the JSON
                // array.
                size_t const index = static_cast<size_t>(std::find(messungen.begin(), messungen.end(), ref->Messung()) -
                                                         messungen.begin());
                j << (erste ? "" : ",") << index;
                // JSON object keys must be strings, so the index is quoted: the first box of
                // Grundfall gives "0":1.25,"1":-2.5 and so on. Values and positions are gathered
                // in two strings during the same pass because they end up in separate objects
                // after the order.
                std::string const k = "\"" + std::to_string(index) + "\":";
                werte += (erste ? "" : ",") + k + Zahl(ref->FWert());
                positionen += (erste ? "" : ",") + k + Zahl(ref->FPosition());
                erste = false;
            }
            j << "],\"values\":{" << werte << "},\"positions\":{" << positionen << "}}";
        }
        j << "]}";
        return j.str();
    }

    // Checks several cases in one run of the script, which saves starting Python for each file. If
    // all agree, the only output line is "checked N" with the number of cases; comparing the whole
    // vector makes any further line a failure and shows it. Each call overwrites cases.json.
    std::vector<std::string> Pruefen(std::vector<std::string> const& faelle) const {
        std::string json = "[";
        for (size_t i = 0; i < faelle.size(); ++i)
            json += (i ? ",\n" : "") + faelle[i];
        json += "]";
        fs::path const datei = ordner.Path() / "cases.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the script opens it.
        std::ofstream(datei) << json;
        return pelliontest::PythonZeilen("value_tables.py", {"check", datei.string()});
    }

    // The group table into a fresh file.
    bool Exportieren(fs::path const& pfad, int format, int anordnung, int nachkomma) {
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        // ASSERT_TRUE cannot be used here because it returns without a value, and this method
        // returns bool.
        EXPECT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        // In this call format 1 is HTML, 2 CSV and 0 text; layout 5 puts the measurements in rows,
        // 4 in columns. The result is kept so that the file can be closed before the caller reads
        // it.
        bool const ok = EzakeweTabelleExportieren(&baum.gruppe, &datei, format, anordnung, nachkomma);
        datei.Close();
        return ok;
    }

    // Six measurements: verdicts 1, 0, 3, 2; one focused, two marked, one hidden; a group.
    void Grundfall() {
        // Has to come first, since two of the measurements below take gruppeId.
        Gruppen();
        NeueMessung(L"S-1", 1, -1, false, false);
        NeueMessung(L"S-2 <&>", 0, gruppeId, true, false);
        NeueMessung(L"S,3 \"x\"", 3, gruppeId, false, true);
        NeueMessung(L"S-4", 2, -1, true, true);
        // This hidden measurement is the reason the messages speak of 5 measurements although six
        // exist. Its value 9 in the first box must not reach a table or a statistic.
        NeueMessung(L"S-5", 1, -1, false, false, true);
        NeueMessung(L"S-6", 0, -1, false, false);
        Box(L"Pegel <dB>", {{0, {1.25f, 100.0f}},
                            {1, {-2.5f, 150.5f}},
                            {2, {3.75f, 100.0f}},
                            {3, {0.125f, 90.25f}},
                            {4, {9.0f, 1.0f}}});
        // No value for measurement 1; measurement 5 only here.
        Box(L"Ordnung \"2\"", {{0, {10.0f, 7.0f}}, {2, {12.5f, 7.0f}}, {3, {std::nanf(""), 7.0f}}, {5, {-4.0f, 7.0f}}},
            L"");
        // A tiny, a large and a negative value show how the number format copes with different
        // magnitudes. The comma in the name would split a CSV field if it were not quoted.
        Box(L"Wert, roh", {{0, {1e-6f, 3.0f}}, {1, {123456.7f, 4.0f}}, {2, {-0.0625f, 5.0f}}});
    }

    platform::testing::TempFolder ordner;
    platform::MessageBoxHook alteMeldung;
    std::vector<std::string> meldungen;
    std::vector<UINT> arten;
    // praesentation is given the address of sea, and the tree the address of praesentation.
    // Members are destroyed in reverse order, so keeping these three in this order lets each
    // outlive those that point to it.
    CResourceSea sea;
    CGtrArchivPresent praesentation;
    pelliontest::EzBaum baum;
    std::vector<CMessungReferenz*> messungen;
    // In order of creation, which may differ from the order in the tree. Tests pick boxes from it
    // by index; Fall uses it only to recognise the boxes.
    std::vector<CDatenBoxEzakewe*> boxen;
    int gruppeId = -1;
    // Boxes outside the tree, in the order of a list handed to the table writers.
    std::vector<CDatenBoxEzakewe*> freieBoxen;
    // Owns the boxes outside the tree. It may hold more than freieBoxen, which lists only those
    // the model should expect.
    std::vector<std::unique_ptr<CDatenBoxEzakewe>> freieBesitz;
};

using Sprache = pelliontest::SpracheFuerTest;
// Each test sets this language before exporting, because messages and column headings are compared
// as English text.
LANGID const Englisch = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

TEST_F(EzakeweTabellenTest, GroupTablesInRowsAndColumnsAgreeWithTheModel) {
    Sprache sprache(Englisch);
    Grundfall();
    std::vector<std::string> faelle;
    struct Art {
        int format;
        int anordnung;
        int nachkomma;
    };
    // The text and CSV formats give the spreadsheet table too; decimals above 15 are bounded.
    Art const arten[] = {{1, 5, -1}, {1, 5, 0}, {0, 5, 3}, {2, 4, -1}, {1, 4, 0}, {1, 4, 3}, {1, 4, 1000}};
    int n = 0;
    // The seven exports go to files of their own, t0.htm to t6.htm, so that all are still there
    // when the model checks them together after the loop.
    for (Art const& art : arten) {
        fs::path const pfad = ordner.Path() / ("t" + std::to_string(n++) + ".htm");
        meldungen.clear();
        ASSERT_TRUE(Exportieren(pfad, art.format, art.anordnung, art.nachkomma));
        faelle.push_back(Fall(pfad, art.anordnung == 5, art.nachkomma, false));
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0], "Export finished for 3 values from 5 measurements.");
        // The local table of cases hides the member of the same name, hence this->. Only meldungen
        // is cleared in each round, so the style of the latest message is the last element.
        EXPECT_EQ(this->arten.back(), UINT(MB_OK | MB_ICONINFORMATION));
    }
    EXPECT_EQ(Pruefen(faelle), std::vector<std::string>{"checked " + std::to_string(faelle.size())});
    // Head and foot around the one table.
    std::vector<std::string> const gelesen = Lesen(ordner.Path() / "t0.htm");
    ASSERT_GE(gelesen.size(), 4u);
    EXPECT_EQ(gelesen[1], "coding\tutf-16-le");
    EXPECT_EQ(gelesen[2], "form\thtml");
    EXPECT_EQ(gelesen[gelesen.size() - 2], "closed\tbody,html");
}

TEST_F(EzakeweTabellenTest, PositionCellsInTheirThreeForms) {
    Sprache sprache(Englisch);
    NeueMessung(L"A", 1, -1, false, false);
    NeueMessung(L"B", 1, -1, false, false, true);
    NeueMessung(L"C", 0, -1, false, false);
    // Both visible measurements share one position, so the cell needs a single number. The next
    // box has two different ones and needs a range.
    Box(L"gleich", {{0, {1.0f, 12.5f}}, {2, {2.0f, 12.5f}}});
    Box(L"Bereich", {{0, {1.0f, 2.0f}}, {2, {2.0f, -1.25f}}});
    // Only a hidden measurement: no positions.
    Box(L"verborgen", {{1, {1.0f, 2.0f}}});
    // Only a NaN: listed, nothing counted.
    Box(L"leer", {{0, {std::nanf(""), 2.0f}}});
    std::vector<std::string> faelle;
    for (int nachkomma : {-1, 2}) {
        // Adding 1 keeps a minus sign out of the file name: -1 gives p0.htm and 2 gives p3.htm.
        fs::path const pfad = ordner.Path() / ("p" + std::to_string(nachkomma + 1) + ".htm");
        ASSERT_TRUE(Exportieren(pfad, 1, 4, nachkomma));
        faelle.push_back(Fall(pfad, false, nachkomma, false));
    }
    EXPECT_EQ(Pruefen(faelle), std::vector<std::string>{"checked 2"});
    // The range cell as a reader sees it.
    bool bereich = false;
    // The box has position 2 first and -1.25 second, but the smaller number has to stand on the
    // left. The escaped bytes are the UTF-8 form of U+2194, the left-right arrow. Two decimals are
    // expected although p0.htm was exported with -1.
    for (std::string const& zeile : Lesen(ordner.Path() / "p0.htm"))
        bereich = bereich || zeile.find("-1.25 \xe2\x86\x94  2.00") != std::string::npos;
    EXPECT_TRUE(bereich);
}

TEST_F(EzakeweTabellenTest, ColumnLimitsCountWhatWasWritten) {
    Sprache sprache(Englisch);
    Begrenzen(true);
    // Both counts exceed their limits: 250 measurements against 240 columns and 300 boxes against
    // 233. The verdict code runs through 0 to 3.
    for (int i = 0; i < 250; ++i)
        NeueMessung(W("M" + std::to_string(i)), i % 4, -1, i == 3, i == 7);
    std::map<size_t, Messwert> werte;
    for (size_t i = 0; i < 250; ++i)
        werte[i] = {static_cast<float>(i) * 0.5f, 1.0f};
    // Starting at 1000 gives all names four digits, so sorting them as text keeps the numeric
    // order and the limit cuts off the boxes with the highest numbers.
    for (int b = 0; b < 300; ++b)
        Box(W("P" + std::to_string(1000 + b)), werte);
    fs::path const zeilen = ordner.Path() / "zeilen.htm", spalten = ordner.Path() / "spalten.htm";
    // With measurements in rows the limit cuts the boxes, with measurements in columns it cuts the
    // measurements. The other count stays complete in each message.
    ASSERT_TRUE(Exportieren(zeilen, 1, 5, 1));
    ASSERT_TRUE(Exportieren(spalten, 1, 4, 1));
    ASSERT_EQ(meldungen.size(), 2u);
    // 233 box columns beside the six fixed ones; 240 measurement columns.
    EXPECT_EQ(meldungen[0], "Export finished for 233 values from 250 measurements.");
    EXPECT_EQ(meldungen[1], "Export finished for 300 values from 240 measurements.");
    std::vector<std::string> faelle{Fall(zeilen, true, 1, true), Fall(spalten, false, 1, true)};
    EXPECT_EQ(Pruefen(faelle), std::vector<std::string>{"checked 2"});
}

TEST_F(EzakeweTabellenTest, UnlimitedRowsTakeAtMost15993Boxes) {
    Sprache sprache(Englisch);
    NeueMessung(L"A", 1, -1, false, false);
    NeueMessung(L"B", 0, -1, true, false);
    CObList liste;
    // Seven boxes more than the table takes. They are built without the group and handed to the
    // writer as a list.
    for (int b = 0; b < 16000; ++b) {
        auto box = std::make_unique<CDatenBoxEzakewe>();
        box->Initialisieren(&baum.sammlung, CDatenBox::TypEzakewe, 0);
        box->datenQuinter = CQuinterMFC(L"M", L"K", L"O", L"I", W("P" + std::to_string(b)).GetString(), L"");
        box->praesentation = &praesentation;
        for (size_t i = 0; i < 2; ++i)
            box->WerteSetzen(box->NeueReferenz(messungen[i], 0), i == 0 ? float(b) : -float(b) - 0.5f, 1.0f, 2.0f, 0.0f,
                             L"dB", nullptr);
        liste.AddTail(box.get());
        // Only P0 to P15992 are expected in the file. P15993 to P15999 are in the list for the
        // writer but not in the one for the model, so a table that includes them fails the check.
        if (b < 15993)
            freieBoxen.push_back(box.get());
        // The move empties box, so it has to come after both uses of box.get(). The list holds
        // plain pointers and depends on freieBesitz for their lifetime.
        freieBesitz.push_back(std::move(box));
    }
    fs::path const pfad = ordner.Path() / "viele.htm";
    {
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        ASSERT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        int spalten = 0;
        // Returns the number of measurements written and stores the number of boxes in spalten.
        EXPECT_EQ(EzakeweTabelleMessungenInZeilen(&datei, liste, -1, &spalten), 2);
        EXPECT_EQ(spalten, 15993);
        datei.Close();
    }
    // The model takes the 15993 boxes as the whole list.
    EXPECT_EQ(Pruefen({Fall(pfad, true, -1, false)}), std::vector<std::string>{"checked 1"});
}

TEST_F(EzakeweTabellenTest, NoSingleValuesGiveMessage7AndNoTable) {
    Sprache sprache(Englisch);
    NeueMessung(L"A", 1, -1, false, false);
    // A box without data is not collected.
    Box(L"leer", {});
    fs::path const pfad = ordner.Path() / "leer.htm";
    EXPECT_FALSE(Exportieren(pfad, 1, 5, 0));
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], U(baum.gruppe.PfadName()) + ": no data found.");
    // No information icon here, unlike the message after a successful export.
    EXPECT_EQ(arten[0], UINT(MB_OK));
    // The file exists and can still be read, but it must hold no table row, and the reader must
    // report no closed elements.
    std::vector<std::string> const gelesen = Lesen(pfad);
    for (std::string const& zeile : gelesen) {
        EXPECT_EQ(zeile.rfind("row\t", 0), std::string::npos) << zeile;
        if (zeile.rfind("closed\t", 0) == 0) {
            EXPECT_EQ(zeile, "closed\t");
        }
    }
}

TEST_F(EzakeweTabellenTest, OneBoxAsHtmlCsvAndText) {
    Sprache sprache(Englisch);
    // Adds two columns to the HTML table. The measurements have no such texts, so the headings
    // appear above empty cells.
    praesentation.ListeZusatzInfoSpalten(L"Info <1>", L"Info & 2");
    Grundfall();
    CDatenBoxEzakewe* box = boxen[0];
    fs::path const html = ordner.Path() / "box.htm", csv = ordner.Path() / "box.csv", text = ordner.Path() / "box.txt";
    // For a single box the three formats really differ, whereas the group export writes the
    // spreadsheet table for each of them.
    for (auto const& [pfad, format] : {std::pair{html, 1}, std::pair{csv, 2}, std::pair{text, 0}}) {
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        ASSERT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        // A column sub-box exports its main box.
        ASSERT_TRUE(box->grenzBox->Exportieren(&datei, format, 4));
        datei.Close();
    }
    std::string const pfadName = U(box->PfadName());
    std::vector<std::string> zeilen;
    for (std::string const& z : Lesen(html))
        if (z.rfind("row\t", 0) == 0)
            zeilen.push_back(z);
    std::string const t = "\t";
    // The heading and four rows; the value of the hidden measurement is left out.
    ASSERT_EQ(zeilen.size(), 5u);
    EXPECT_EQ(zeilen[0],
              "row\tTime\tSerial number\tType\tTest bench\tTest result\tInfo <1>\tInfo & 2\tGroup\tValue\tLimit\t"
              "Position");
    // Builds the expected row from the measurement itself, so that time and verdict follow its own
    // text methods. The three tabs after the verdict enclose the two empty additional columns, and
    // the 1 is the limit set in Box.
    auto zeile = [&](size_t i, char const* wert, char const* pos) {
        CMessungReferenz const* m = messungen[i];
        return "row\t" + U(m->ZeitText()) + t + U(m->Seriennummer()) + "\tTyp <A>\tStand & 1\t" +
               U(m->BewertungText()) + "\t\t\t" + U(m->GruppenName()) + t + wert + "\t1\t" + pos;
    };
    EXPECT_EQ(zeilen[1], zeile(0, "1.25", "100"));
    EXPECT_EQ(zeilen[2], zeile(1, "-2.5", "150.5"));
    EXPECT_EQ(zeilen[3], zeile(2, "3.75", "100"));
    EXPECT_EQ(zeilen[4], zeile(3, "0.125", "90.25"));

    std::vector<std::string> const c = Lesen(csv);
    // Three lines from the reader about the file, the path twice, an empty line, the headings and
    // four measurements.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[2], "form\ttext");
    // The box path twice: from the head and from the body.
    EXPECT_EQ(c[3], "line\t" + pfadName);
    EXPECT_EQ(c[4], "line\t" + pfadName);
    EXPECT_EQ(c[5], "line\t");
    EXPECT_EQ(c[6], "line\tTime\tSerial\tValue\tLimit\tPosition");
    EXPECT_EQ(c[7], "line\t" + U(messungen[0]->ZeitText()) + "\tS-1\t1.25\t1\t100");
    EXPECT_EQ(c[8], "line\t" + U(messungen[1]->ZeitText()) + "\tS-2 <&>\t-2.5\t1\t150.5");
    // The comma and the quotes of the serial survive as one field.
    EXPECT_EQ(c[9], "line\t" + U(messungen[2]->ZeitText()) + "\tS,3 \"x\"\t3.75\t1\t100");
    EXPECT_EQ(c[10], "line\t" + U(messungen[3]->ZeitText()) + "\tS-4\t0.125\t1\t90.25");

    // The text: the path line, then the protocol lines.
    std::vector<std::string> const txt = Lesen(text);
    // The text file is compared whole and unprocessed, so that line ends and empty lines count
    // too.
    std::ifstream roh(text, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(roh)), std::istreambuf_iterator<char>());
    // Skips the two bytes of the byte order mark and takes the rest as 16-bit units, hence half
    // the number of bytes.
    std::u16string breit(reinterpret_cast<char16_t const*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    std::string erwartet = pfadName + "\n";
    for (auto const& z : box->zeilen)
        erwartet += U(z.second) + "\n";
    CString gelesenBreit;
    // wchar_t can be wider than 16 bits, so the units are converted one at a time instead of being
    // copied as a block.
    for (char16_t ch : breit)
        gelesenBreit += static_cast<wchar_t>(ch);
    EXPECT_EQ(U(gelesenBreit), erwartet);
    // Keeps the comparison above from passing with hardly any protocol lines.
    EXPECT_GT(box->zeilen.size(), 4u);
}

TEST_F(EzakeweTabellenTest, ABoxWithoutLoadedDataWritesTheNoDataFoot) {
    Sprache sprache(Englisch);
    NeueMessung(L"A", 1, -1, false, false);
    CDatenBoxEzakewe* box = Box(L"x", {{0, {1.0f, 2.0f}}});
    // The box has a value, so only this flag can cause the message in the file. The export still
    // returns true, because the foot is a valid result.
    box->geladen = false;
    fs::path const pfad = ordner.Path() / "nicht.htm";
    {
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        ASSERT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        ASSERT_TRUE(box->Exportieren(&datei, 1, 4));
        datei.Close();
    }
    std::vector<std::string> const gelesen = Lesen(pfad);
    bool fuss = false;
    for (std::string const& z : gelesen) {
        EXPECT_EQ(z.rfind("row\t", 0), std::string::npos) << z;
        fuss = fuss || z == "tail\t" + U(box->PfadName()) + ": no data found.";
    }
    EXPECT_TRUE(fuss);
    // A format the head refuses writes nothing more.
    CUnicodeFile datei(CUnicodeFile::CodingUtf16);
    ASSERT_TRUE(datei.CreateForWrite(W((ordner.Path() / "x.htm").string()), false));
    // 7 is none of the formats 0, 1 and 2. The file is then aborted instead of closed.
    EXPECT_FALSE(box->Exportieren(&datei, 7, 4));
    datei.Abort();
}

TEST_F(EzakeweTabellenTest, TheGroupsExportCommandWritesTheTable) {
    Sprache sprache(Englisch);
    Grundfall();
    fs::path const pfad = ordner.Path() / "gruppe.htm";
    std::vector<std::string> gefragt;
    // Stands in for the file dialog: it notes the proposed name, sets the path and confirms. It
    // captures local variables by reference, so it has to be removed before they go out of scope.
    platform::SaveFileHook const alt =
        platform::SetSaveFileHook([&](platform::SaveFileRequest const& anfrage, CString& p) {
            gefragt.push_back(U(anfrage.fileName));
            p = W(pfad.string());
            return true;
        });
    // The layout and decimals of the export settings: rows, 2 decimals.
    CString art = L"htm", richtung = L"Rows";
    int an = 1, unter = 2;
    // The export settings are four values under one name, told apart by the index 0 to 3. They are
    // passed as variables and must be stored before ExcelExport reads them.
    sea.LookupString(lookup::write, L"StandardExportFormat", art, 0);
    sea.LookupString(lookup::write, L"StandardExportFormat", richtung, 1);
    sea.LookupInt(lookup::write, L"StandardExportFormat", an, 2);
    sea.LookupInt(lookup::write, L"StandardExportFormat", unter, 3);
    baum.gruppe.ExcelExport(true);
    platform::SetSaveFileHook(alt);
    ASSERT_EQ(gefragt.size(), 1u);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], "Export finished for 3 values from 5 measurements.");
    EXPECT_EQ(Pruefen({Fall(pfad, true, 2, false)}), std::vector<std::string>{"checked 1"});

    // Without single values the message comes and an earlier file stays as it was.
    std::string const vorher = platform::testing::ReadBytes(pfad);
    // Goes through each pair of box and measurement, including those without a reference, so the
    // boxes stay in the tree but have nothing left to export.
    for (CDatenBoxEzakewe* box : boxen)
        for (CMessungReferenz* m : messungen)
            box->ReferenzEntfernen(m);
    meldungen.clear();
    // Offers the same path again. If the command opened the file before looking for data, the
    // earlier content would be lost and the byte comparison at the end would fail.
    platform::SaveFileHook const alt2 = platform::SetSaveFileHook([&](platform::SaveFileRequest const&, CString& p) {
        p = W(pfad.string());
        return true;
    });
    baum.gruppe.ExcelExport(true);
    platform::SetSaveFileHook(alt2);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], U(baum.gruppe.PfadName()) + ": no data found.");
    std::ifstream f(pfad, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()), vorher);
}

}  // namespace
