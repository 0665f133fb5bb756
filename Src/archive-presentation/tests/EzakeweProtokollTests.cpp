// The single-value box's text protocol against a Python model (padding, head, focus marks,
// statistics with numpy over finite values), German and English, and its bad inputs.

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "PellionTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/SigPairs.h"

#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

LANGID const ProtokollDeutsch = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
LANGID const ProtokollEnglisch = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

using ProtokollSprache = pelliontest::SpracheFuerTest;

// Filled by position in braced lists, here and in the tests. The four floats share a type, so
// reordering them would compile and quietly swap value, limit, position and learned average.
struct ProtokollMessung {
    float wert, grenze, position, lernMw;
    bool verborgen, markiert, fokus;
    std::wstring serie;
};

// std::stof parses "nan" and "inf", which stream extraction into a float does not do reliably, so
// the fixture can carry non-finite numbers. Text that is no number makes it throw.
float Lesen(std::string const& text) { return std::stof(text); }

std::vector<std::vector<ProtokollMessung>> const& ProtokollFixtur() {
    // The Python model runs once per process, on first use; later calls return the same vectors,
    // so references to them stay valid between cases.
    static std::vector<std::vector<ProtokollMessung>> const fixtur = [] {
        std::vector<std::vector<ProtokollMessung>> f;
        std::string ausgabe;
        int const code = platform::testing::RunCommand(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("protocol_model.py")) +
                " fixture",
            ausgabe);
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. After
        // a failed run the caller's check on the number of boxes stops the test.
        EXPECT_EQ(code, 0) << ausgabe;
        std::istringstream in(ausgabe);
        std::string art, v, g, p, l, serie;
        unsigned box = 0;
        int h = 0, m = 0, o = 0;
        // Ten blank-separated tokens make one measurement, so a serial must be non-empty and hold
        // no blank. The numbers are read as text first and converted by Lesen. An incomplete last
        // row is dropped.
        while (in >> art >> box >> v >> g >> p >> l >> h >> m >> o >> serie) {
            // Boxes come into being as their numbers turn up; a number left out by the model would
            // leave an empty box in between.
            if (f.size() <= box)
                f.resize(box + 1);
            std::wstring breit(platform::FromUtf8(serie).GetString());
            f[box].push_back({Lesen(v), Lesen(g), Lesen(p), Lesen(l), h != 0, m != 0, o != 0, breit});
        }
        return f;
    }();
    return fixtur;
}

// The single-values tree with a presentation's display options.
struct ProtokollBaum : pelliontest::EzBaum {
    ProtokollBaum() {
        // The tree reaches the options by two pointers: root to presentation, presentation to
        // options. Both targets live inside this object, which is why copying is deleted.
        praesentation.optionen = &optionen;
        wurzel.umgebung = &praesentation;
    }
    // wurzel belongs to the base class and is destroyed after this class's members, so the pointer
    // to praesentation is cleared before that member goes.
    ~ProtokollBaum() { wurzel.umgebung = nullptr; }
    ProtokollBaum(ProtokollBaum const&) = delete;
    ProtokollBaum& operator=(ProtokollBaum const&) = delete;
    // Hides the base's Messung, calls it to build the reference, then adds the time and serial
    // that the protocol lines need.
    CDatenReferenz* Messung(CDatenBoxEzakewe* box, ProtokollMessung const& werte, int64_t zeit) {
        CDatenReferenz* ref = EzBaum::Messung(box, werte.wert, werte.grenze, werte.position, werte.lernMw,
                                              werte.verborgen, werte.markiert, werte.fokus);
        ref->Messung()->EigenschaftenSetzen(zeit, werte.serie.c_str(), L"T", L"B", L"P", L"L");
        return ref;
    }
    // The low six bits of p are one switch each, so 0 to 63 covers every combination. For example
    // 0x2A = 0x20 + 8 + 2 shows mean and deviation, the measurement id and the limits, and hides
    // values, positions and the table head.
    void Optionen(unsigned p, int nachkomma) {
        SDarstellProtokollSeite& s = optionen.protokollSeite;
        s.werteAnzeigen = (p & 1) != 0;
        s.grenzenAnzeigen = (p & 2) != 0;
        s.positionenAnzeigen = (p & 4) != 0;
        s.messungIdAnzeigen = (p & 8) != 0;
        s.tabellenkopfAnzeigen = (p & 0x10) != 0;
        s.mwStdAbwAnzeigen = (p & 0x20) != 0;
        s.nachkommastellen = nachkomma;
        // Called after the assignments so that it works from the new settings and not from the
        // previous ones.
        optionen.FlagsBerechnen();
    }

    // Declared before praesentation, which points to it: members are destroyed in reverse order,
    // so the options outlive that pointer.
    CDarstellOptionen optionen;
    pelliontest::TestPraesentation praesentation;
};

std::string Json(CString const& text) { return pelliontest::JsonText(text); }

// One combination to be checked. flags goes to the protocol; its bit 0x40 is set in exactly those
// cases where ausgewertet is true.
struct ProtokollFall {
    unsigned box;
    unsigned p;
    int nachkomma;
    int flags;
    bool deutsch;
    bool ausgewertet;
};

// One case's box, options and results as a JSON object for the model.
std::string FallAusfuehren(ProtokollFall const& fall) {
    // Set before the tree is built and held until the JSON is complete, so that the protocol and
    // the time texts arise in the same language.
    ProtokollSprache sprache(fall.deutsch ? ProtokollDeutsch : ProtokollEnglisch);
    ProtokollBaum baum;
    baum.Optionen(fall.p, fall.nachkomma);
    CDatenBoxEzakewe* box = baum.Box(L"Pegel");
    std::string zeiten;
    int64_t zeit = 1700000000;
    for (ProtokollMessung const& m : ProtokollFixtur().at(fall.box)) {
        CDatenReferenz* ref = baum.Messung(box, m, zeit);
        // The model gets the time texts ready made, so their formatting is not checked here, just
        // their place and padding in the lines.
        zeiten += (zeiten.empty() ? "" : ",") + Json(ref->Messung()->ZeitText());
        zeit += 3671;
    }
    // Bit 0x40 is held back because the box has no evaluated result yet. A case with flags 0x41
    // extracts with 1 and passes the full 0x41 to ProtokollErstellen below.
    int ergebnis = box->Extrahieren(nullptr, fall.flags & ~0x40);
    float const wert = 12.345f, grenze = -0.5f, position = 1234.5678f, lern = 7.25f;
    if (fall.ausgewertet) {
        // Fixed results are written straight into the box, so the protocol is tested apart from
        // the evaluation arithmetic. The order matters: main box first, then the sub-boxes, which
        // copy from it, then the protocol.
        box->ausgewertet = true;
        box->wert = wert;
        box->grenze = grenze;
        box->position = position;
        box->lernMw = lern;
        for (CDatenBoxEzakewe* teil : {box->wertBox, box->grenzBox, box->positionBox, box->einheitBox, box->lernMwBox})
            teil->Auswerten(nullptr, 0, nullptr);
        ergebnis = box->ProtokollErstellen(fall.flags);
    }
    std::ostringstream j;
    // Nine significant digits bring any float back unchanged. With the default six, 1234.5678
    // would reach the model as 1234.57 and its text could differ.
    j.precision(9);
    j << "{\"box\":" << fall.box << ",\"P\":" << fall.p << ",\"dec\":" << fall.nachkomma << ",\"flags\":" << fall.flags
      << ",\"lang\":\"" << (fall.deutsch ? "de" : "en") << "\",\"times\":[" << zeiten
      << "],\"evaluated\":" << (fall.ausgewertet ? "true" : "false") << ",\"wert\":" << wert << ",\"grenze\":" << grenze
      << ",\"position\":" << position << ",\"lern\":" << lern << ",\"ret\":" << ergebnis
      << ",\"text\":" << Json(box->protokollText) << ",\"lines\":[";
    // Just the text of each line is passed on; the reference in first means nothing outside this
    // process.
    for (size_t i = 0; i < box->zeilen.size(); ++i)
        j << (i ? "," : "") << Json(box->zeilen[i].second);
    j << "],\"value_column\":" << Json(box->wertBox->protokollText)
      << ",\"limit_column\":" << Json(box->grenzBox->protokollText) << "}";
    return j.str();
}

TEST(EzakeweProtokoll, AgreesWithThePythonModelCharacterByCharacter) {
    // Fatal, since the cases below address boxes 0 and 1.
    ASSERT_EQ(ProtokollFixtur().size(), 2u);
    std::vector<ProtokollFall> faelle;
    // All 64 option sets for both boxes, 128 cases. Language and decimals vary along with p
    // instead of multiplying the cases: p = 7, box 1 gives (7 + 1) % 5 = 3 decimals, in German
    // because p is odd.
    for (unsigned p = 0; p < 64; ++p)
        for (unsigned box = 0; box < 2; ++box)
            faelle.push_back({box, p, static_cast<int>((p + box) % 5), 0, (p & 1) != 0, false});
    // Selected option sets crossed with the mark bits, the evaluated state and both languages: 4 *
    // 6 * 2 * 2 = 96 further cases, 224 in all.
    for (int flags : {1, 2, 0x40, 0x41})
        for (unsigned p : {63u, 0x3Bu, 0x08u, 0x02u, 0x2Au, 0x15u})
            for (unsigned box = 0; box < 2; ++box)
                for (bool deutsch : {false, true})
                    faelle.push_back({box, p, static_cast<int>(p % 5), flags, deutsch, (flags & 0x40) != 0});
    std::string json = "[";
    for (size_t i = 0; i < faelle.size(); ++i)
        json += (i ? ",\n" : "") + FallAusfuehren(faelle[i]);
    json += "]";
    platform::testing::TempFolder ordner;
    std::string const datei = (ordner / "cases.json").string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Python opens it. ordner has to outlive the run below.
    std::ofstream(datei) << json;
    std::string ausgabe;
    int const code = platform::testing::RunCommand(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("protocol_model.py")) + " check " +
            platform::testing::ShellQuoted(datei),
        ausgabe);
    EXPECT_EQ(code, 0);
    // The count guards against a model that ends early with exit code 0: all 224 cases must be
    // reported as checked, with no other output.
    EXPECT_EQ(ausgabe, "checked " + std::to_string(faelle.size()) + "\n");
}

TEST(EzakeweProtokoll, TheExamplesOfItsLayout) {
    ProtokollSprache sprache(ProtokollEnglisch);
    ProtokollBaum baum;
    baum.Optionen(63, 1);
    CDatenBoxEzakewe* box = baum.Box(L"Pegel");
    baum.Messung(box, {1.0f, 2.0f, 3.0f, 4.0f, false, false, false, L"A"}, 1700000000);
    CDatenReferenz* markiert = baum.Messung(box, {3.0f, 2.0f, 3.0f, 4.0f, false, true, true, L"B"}, 1700000000);
    ASSERT_EQ(box->Extrahieren(nullptr, 0), 2);
    // Table head, two measurements, mean and deviation. The head has no reference, hence the null
    // pointer below, while a measurement's line carries its own.
    ASSERT_EQ(box->zeilen.size(), 5u);
    EXPECT_EQ(box->zeilen[0].first, nullptr);
    EXPECT_NE(box->zeilen[1].first, nullptr);
    EXPECT_EQ(box->zeilen[3].second, CString(L"Mean value:   2.0"));
    // Values 1 and 3 have mean 2 and deviation sqrt((1 + 9) / 2 - 4) = 1. The divisor is n; with n
    // - 1 the line would read 1.4.
    EXPECT_EQ(box->zeilen[4].second, CString(L"Std. deviation:   1.0"));
    // The focus mark is part of the joined text but not of the stored line, so it is appended here
    // before searching.
    CString const zweite = box->zeilen[2].second + L" <<-- \r\n";
    EXPECT_NE(box->protokollText.Find(zweite), -1) << "the focus line ends its mark, then CR LF";
    EXPECT_EQ(box->wertBox->zeilen.back().second, CString(L"Std. deviation   1.0")) << "a column's single blank";
    EXPECT_EQ(box->allePunkte->NPaare(), 2u);
    EXPECT_EQ(box->markiertePunkte->NPaare(), 1u);
    EXPECT_EQ(box->markiertePunkte->Punkt(0), 3.0f);
    EXPECT_EQ(box->markiertePunkte->Wert(0), 2.0f);
    // Nothing marked but only marked ones asked for: -1, nothing written.
    markiert->Messung()->Markieren(false);
    EXPECT_EQ(box->Extrahieren(nullptr, 1), -1);
    // The protocol of the first extraction must be gone as well, or it would pass for the result
    // of this one.
    EXPECT_TRUE(box->protokollText.IsEmpty());
    EXPECT_TRUE(box->zeilen.empty());
}

TEST(EzakeweProtokoll, BadInput) {
    ProtokollSprache sprache(ProtokollDeutsch);
    ProtokollBaum baum;
    baum.Optionen(63, 2);
    CDatenBoxEzakewe* leer = baum.Box(L"Leer");
    // Called without an extraction and without measurements, it returns 0 and leaves text and
    // lines empty.
    EXPECT_EQ(leer->ProtokollErstellen(0), 0);
    EXPECT_TRUE(leer->protokollText.IsEmpty());
    EXPECT_TRUE(leer->zeilen.empty());

    CDatenBoxEzakewe* eine = baum.Box(L"Eine");
    baum.Messung(eine, {5.0f, 6.0f, 0.0f, 0.0f, false, false, false, L"E"}, 1700000000);
    ASSERT_EQ(eine->Extrahieren(nullptr, 0), 1);
    // A single value gives 0.00 and no undefined result, as the deviation divides by n = 1 and not
    // by n - 1 = 0.
    EXPECT_EQ(eine->zeilen.back().second, CString(L"Standardabw.:  0.00"));

    float const nan = std::numeric_limits<float>::quiet_NaN();
    CDatenBoxEzakewe* nv = baum.Box(L"NV");
    baum.Messung(nv, {nan, nan, nan, nan, false, false, false, L"N"}, 1700000000);
    // The measurement still counts as listed although none of its numbers is finite; it is the
    // statistics that have nothing to work on and show #NV.
    ASSERT_EQ(nv->Extrahieren(nullptr, 0), 1);
    EXPECT_EQ(nv->zeilen.back().second, CString(L"Standardabw.: #NV"));
    EXPECT_EQ(nv->wertBox->zeilen.front().second, CString(L"#NV"));

    // Non-finite values and limits are listed but not counted by the box's statistics either.
    float const unendlich = std::numeric_limits<float>::infinity();
    CDatenBoxEzakewe* gemischt = baum.Box(L"Gemischt");
    baum.Messung(gemischt, {1.0f, 1.0f, 0.0f, 0.0f, false, false, false, L"G1"}, 1700000000);
    baum.Messung(gemischt, {nan, nan, 0.0f, 0.0f, false, false, false, L"G2"}, 1700000000);
    baum.Messung(gemischt, {4.0f, 3.0f, 0.0f, 0.0f, false, false, false, L"G3"}, 1700000000);
    baum.Messung(gemischt, {-unendlich, -unendlich, 0.0f, 0.0f, false, false, false, L"G4"}, 1700000000);
    ASSERT_EQ(gemischt->Extrahieren(nullptr, 0), 4);
    // The finite values are 1 and 4: mean 2.5, deviation sqrt((1 + 16) / 2 - 6.25) = 1.5. Of the
    // limits 1 and 3 remain, mean 2. Had -inf been counted, it would have become the minimum.
    EXPECT_EQ(gemischt->statistikAnzahl, 2u);
    EXPECT_EQ(gemischt->mittelwert, 2.5);
    EXPECT_EQ(gemischt->standardAbw, 1.5);
    EXPECT_EQ(gemischt->minimum, 1.0f);
    EXPECT_EQ(gemischt->maximum, 4.0f);
    EXPECT_EQ(gemischt->grenzMittel, 2.0f);
    EXPECT_EQ(gemischt->grenzBox->mittelwert, 2.0);
    EXPECT_EQ(gemischt->grenzBox->zeilen.back().second, CString(L"Mittelwert  2.00"));

    // 60 000 values and a name and serial of 1 000 characters: nothing cut.
    CDatenBoxEzakewe* viele = baum.Box(CString(L'n', 1000).GetString());
    std::wstring const serie(1000, L's');
    for (int i = 0; i < 60000; ++i)
        baum.Messung(viele,
                     {static_cast<float>(i % 100), 50.0f, 0.0f, 0.0f, false, i % 2 == 0, false, i == 0 ? serie : L"x"},
                     1700000000);
    ASSERT_EQ(viele->Extrahieren(nullptr, 0), 60000);
    // The 60000 measurements plus head, mean and deviation. Values run through 0 to 99 six hundred
    // times, so their mean is exactly 49.5.
    ASSERT_EQ(viele->zeilen.size(), 60003u);
    EXPECT_EQ(viele->wertBox->mittelwert, 49.5);
    EXPECT_GE(viele->zeilen[1].second.GetLength(), 1000 + 21);
    EXPECT_EQ(viele->zeilen[2].second.GetLength(), viele->zeilen[1].second.GetLength()) << "padded to one width";
    // Flag 2 leaves out marked measurements, here those with even i, so half remain. allePunkte
    // follows that selection and does not keep all 60000 pairs.
    EXPECT_EQ(viele->Extrahieren(nullptr, 2), 30000);
    EXPECT_EQ(viele->allePunkte->NPaare(), 30000u);
}

}  // namespace
