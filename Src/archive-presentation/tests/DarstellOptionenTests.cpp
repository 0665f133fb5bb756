// The display options: their values at construction, the six sea entries as a separate reader
// sees them, the masks each field sets, the number format and the sheet through the hook.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "Bellcove/ResourceSea.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pelliontest::Eintraege;

// Keeps just the options' own entries, so anything else a saved sea holds cannot upset the
// comparison.
Eintraege OptionenEintraege(Eintraege const& alle) { return pelliontest::MitPraefix(alle, "DarstellOptionen-"); }
using pelliontest::SeeLesen;

// What a sea holds after the defaults were written, value by value as text. The dash in the eighth
// place of the legend entry is the empty additional text. Other tests copy this table and change
// single places, so the order of the values matters.
Eintraege const FrischeEintraege = {
    {"DarstellOptionen-Kurven-Legende", {"0", "1", "0", "0", "1", "0", "0", "-", "0", "0"}},
    {"DarstellOptionen-Protokoll-Text", {"1", "1", "1", "1", "1", "1"}},
    {"DarstellOptionen-Protokoll-Weitere", {"0", "1", "2"}},
    {"DarstellOptionen-Protokoll-MvdLabel", {"1", "1", "0", "0"}},
    {"DarstellOptionen-AllgDaten", {"0", "0", "0", "0", "0"}},
    {"DarstellOptionen-Spektrogramme", {"0", "0"}},
};

// Gives each test a temporary folder for its sea files and a recorder for the messages reported
// during the test; the last test looks into that recorder.
class DarstellOptionenTest : public ::testing::Test {
protected:
    seatest::TempFolder ordner;
    seatest::ReportRecorder meldungen;

    // A sea on a file in the test's folder, holding the lines.
    CString SeeDatei(std::vector<std::string> const& zeilen) {
        // The name is fixed, so a second call in the same test would overwrite the first file.
        CString const pfad = ordner.File("App.sea");
        seatest::WriteBytes(pfad, seatest::SeaText(zeilen));
        return pfad;
    }
};

TEST_F(DarstellOptionenTest, ValuesAtConstruction) {
    CDarstellOptionen o;
    EXPECT_EQ(o.startSeite, 0);
    // The masks before the first computation are not those the defaults give.
    EXPECT_EQ(o.LegendenFlags(), 1u);
    EXPECT_EQ(o.ProtokollTextFlags(), 63u);
    // The label mask is 0 here but 3 once it is computed from the same defaults. The getters
    // return stored masks and do not work them out from the fields.
    EXPECT_EQ(o.MvdLabelFlags(), 0u);
    EXPECT_EQ(o.ZahlenFormat(), L"%5.2f");
    EXPECT_TRUE(o.ZusatzText().IsEmpty());
    EXPECT_FALSE(o.AlleMessungenLaden());
    EXPECT_FALSE(o.Zeitachse());
}

TEST_F(DarstellOptionenTest, AFreshSeaGetsTheSixEntriesWithTheDefaults) {
    CResourceSea sea;
    CDarstellOptionen o;
    // In read mode, entries missing from the sea are created with the current field values. This
    // is how an empty sea comes to hold six entries.
    o.OptionenLookup(&sea, lookup::read);
    // Serial number 0x2 plus original designation 0x1, the two legend fields that are on by
    // default.
    EXPECT_EQ(o.LegendenFlags(), 3u);
    EXPECT_EQ(o.ProtokollTextFlags(), 63u);
    EXPECT_EQ(o.MvdLabelFlags(), 3u);
    EXPECT_EQ(o.ZahlenFormat(), L"%5.2f");
    EXPECT_TRUE(o.kurvenSeite.zusatzInfoText.IsEmpty());

    CString const pfad = ordner.File("Frisch.sea");
    ASSERT_TRUE(sea.SaveAs(pfad));
    EXPECT_EQ(OptionenEintraege(SeeLesen(pfad)), FrischeEintraege);
}

TEST_F(DarstellOptionenTest, ReadingAtTheStartTakesThePresentationsSea) {
    // A sea that holds two of the six entries: those are read, the others made with the values.
    CResourceSea sea;
    ASSERT_TRUE(sea.OpenFileBase(
        SeeDatei({"DarstellOptionen-Protokoll-Weitere: 0 0 4", "DarstellOptionen-Spektrogramme: 1 1"})));
    CGtrArchivPresent praesentation;
    praesentation.AttachApplicationSea(&sea, CString());
    CDarstellOptionen o;
    // The sea has no legend entry, so this value is not overwritten. It survives the reading, goes
    // into the newly made entry as its fourth value and adds 0x4 to the mask: 3 + 4 = 7.
    o.kurvenSeite.zeitpunkt = 1;
    o.OptionenLesen(&praesentation);
    EXPECT_EQ(o.ZahlenFormat(), L"%5.4f");
    EXPECT_EQ(o.protokollSeite.wertWahl, 0);
    EXPECT_TRUE(o.AlleMessungenLaden());
    EXPECT_TRUE(o.Zeitachse());
    EXPECT_EQ(o.LegendenFlags(), 7u);

    CString const gespeichert = ordner.File("Gespeichert.sea");
    ASSERT_TRUE(sea.SaveAs(gespeichert));
    // The two entries from the file must be saved as they were read, and the legend entry with the
    // time switched on; the remaining three are the defaults.
    Eintraege erwartet = FrischeEintraege;
    erwartet["DarstellOptionen-Kurven-Legende"][3] = "1";
    erwartet["DarstellOptionen-Protokoll-Weitere"] = {"0", "0", "4"};
    erwartet["DarstellOptionen-Spektrogramme"] = {"1", "1"};
    EXPECT_EQ(OptionenEintraege(SeeLesen(gespeichert)), erwartet);
}

TEST_F(DarstellOptionenTest, ReadingAtTheStartWithoutASeaKeepsTheOptions) {
    CGtrArchivPresent ohneSee;
    CDarstellOptionen o;
    o.protokollSeite.nachkommastellen = 3;
    // Neither a presentation without a sea nor a null pointer may change anything. The masks and
    // the format are not recomputed either: the format keeps two decimals although the field says
    // 3.
    o.OptionenLesen(&ohneSee);
    o.OptionenLesen(nullptr);
    EXPECT_EQ(o.protokollSeite.nachkommastellen, 3);
    EXPECT_EQ(o.ZahlenFormat(), L"%5.2f");
}

TEST_F(DarstellOptionenTest, ReadOnlyLeavesAnEmptySeaEmpty) {
    CResourceSea sea;
    CDarstellOptionen o;
    o.protokollSeite.nachkommastellen = 3;
    // Unlike read mode, this adds no entries to the sea. The computation still runs, so the format
    // follows the field's 3 decimals and the legend mask goes from 1 to 3.
    o.OptionenLookup(&sea, lookup::readonly);
    EXPECT_EQ(sea.NrEntries(), 0);
    EXPECT_EQ(o.ZahlenFormat(), L"%5.3f");
    EXPECT_EQ(o.LegendenFlags(), 3u);
}

TEST_F(DarstellOptionenTest, EntriesReadFromAFile) {
    CResourceSea sea;
    ASSERT_TRUE(sea.OpenFileBase(SeeDatei({
        "DarstellOptionen-Kurven-Legende: 1 0 1 1 0 1 1 \"Order no\" 1 1",
        "DarstellOptionen-Protokoll-Text: 0 1 0 1 0 1",
        "DarstellOptionen-Protokoll-Weitere: 7 0 4",
        "DarstellOptionen-Protokoll-MvdLabel: 0 0 1 1",
        "DarstellOptionen-AllgDaten: 1 1 2 3 1",
        "DarstellOptionen-Spektrogramme: 1 1",
    })));
    CDarstellOptionen o;
    o.OptionenLookup(&sea, lookup::read);
    // The second and fifth values are 0, so bits 0x2 and 0x1 are missing and the rest add up to
    // 0xC7C.
    EXPECT_EQ(o.LegendenFlags(), 0x10u | 0x8 | 0x4 | 0x20 | 0x40 | 0x400 | 0x800);
    EXPECT_EQ(o.ZusatzText(), L"Order no");
    // The values 0 1 0 1 0 1 set the second, fourth and sixth bit, together 0x2A.
    EXPECT_EQ(o.ProtokollTextFlags(), 0x2u | 0x8 | 0x20);
    // The first value of the further entry is not read.
    EXPECT_EQ(o.protokollSeite.wertWahl, 0);
    EXPECT_EQ(o.ZahlenFormat(), L"%5.4f");
    // Only the last two labels are on: 0x4 + 0x8 = 0xC.
    EXPECT_EQ(o.MvdLabelFlags(), 0xCu);
    EXPECT_EQ(o.allgDatenSeite.bezeichnungVoranstellen, 1);
    EXPECT_EQ(o.allgDatenSeite.uebereinander, 1);
    EXPECT_EQ(o.allgDatenSeite.tabellenSpalten, 2);
    EXPECT_EQ(o.allgDatenSeite.zusammenfassung, 3);
    EXPECT_EQ(o.allgDatenSeite.laufendeNummer, 1);
    EXPECT_TRUE(o.AlleMessungenLaden());
    EXPECT_TRUE(o.Zeitachse());
}

TEST_F(DarstellOptionenTest, ADashReadsAsTheEmptyText) {
    CResourceSea sea;
    ASSERT_TRUE(sea.OpenFileBase(SeeDatei({"DarstellOptionen-Kurven-Legende: 0 1 0 0 1 0 1 - 0 0"})));
    CDarstellOptionen o;
    // A text set beforehand shows that the dash really clears the field and does not merely leave
    // it as it was.
    o.kurvenSeite.zusatzInfoText = L"vorher";
    o.OptionenLookup(&sea, lookup::read);
    EXPECT_TRUE(o.kurvenSeite.zusatzInfoText.IsEmpty());
    EXPECT_TRUE(o.ZusatzText().IsEmpty());
    // 0x40 + 0x2 + 0x1: the bit for the additional information follows its own switch and stays
    // set even when the text is empty.
    EXPECT_EQ(o.LegendenFlags(), 0x43u);
}

TEST_F(DarstellOptionenTest, WrittenAndReadBackIntoFreshOptions) {
    CResourceSea sea;
    CDarstellOptionen o;
    // Creates the entries with the defaults first, so the write below has to replace existing
    // ones.
    o.OptionenLookup(&sea, lookup::read);
    o.kurvenSeite.typ = 1;
    o.kurvenSeite.zusatzInfo = 1;
    // The quotes must survive the quoting inside the entry, and the umlaut the way through the
    // file.
    o.kurvenSeite.zusatzInfoText = L"Gang \"3\" rückwärts";
    o.protokollSeite.wertWahl = 0;
    o.protokollSeite.nachkommastellen = 5;
    o.protokollSeite.labelSensor = 1;
    o.allgDatenSeite.zusammenfassung = 2;
    o.spektrogrammSeite.zeitachse = 1;
    o.OptionenLookup(&sea, lookup::write);

    CString const pfad = ordner.File("Geschrieben.sea");
    ASSERT_TRUE(sea.SaveAs(pfad));
    // The report-text entry is left at its defaults, as no field of it was changed; the other five
    // differ.
    Eintraege erwartet = FrischeEintraege;
    erwartet["DarstellOptionen-Kurven-Legende"] = {"0", "1", "1", "0", "1", "0", "1", "Gang \"3\" rückwärts", "0", "0"};
    erwartet["DarstellOptionen-Protokoll-Weitere"] = {"0", "0", "5"};
    erwartet["DarstellOptionen-Protokoll-MvdLabel"] = {"1", "1", "0", "1"};
    erwartet["DarstellOptionen-AllgDaten"] = {"0", "0", "0", "2", "0"};
    erwartet["DarstellOptionen-Spektrogramme"] = {"0", "1"};
    EXPECT_EQ(OptionenEintraege(SeeLesen(pfad)), erwartet);

    CResourceSea wieder;
    ASSERT_TRUE(wieder.OpenFileBase(pfad));
    CDarstellOptionen w;
    // Reading without creating is enough here, because the file holds all six entries.
    w.OptionenLookup(&wieder, lookup::readonly);
    EXPECT_EQ(w.ZusatzText(), L"Gang \"3\" rückwärts");
    // The defaults 0x1 and 0x2 plus the type 0x8 and the additional information 0x40.
    EXPECT_EQ(w.LegendenFlags(), 0x1u | 0x2 | 0x8 | 0x40);
    EXPECT_EQ(w.ZahlenFormat(), L"%5.5f");
    // The default labels 0x1 and 0x2 plus the sensor 0x8.
    EXPECT_EQ(w.MvdLabelFlags(), 0xBu);
    EXPECT_EQ(w.protokollSeite.wertWahl, 0);
    EXPECT_EQ(w.allgDatenSeite.zusammenfassung, 2);
    EXPECT_TRUE(w.Zeitachse());
    EXPECT_FALSE(w.AlleMessungenLaden());
}

// Each field alone sets its own bit and no other.
TEST_F(DarstellOptionenTest, EachFieldSetsItsBit) {
    // One row per field. Exactly one of the two member pointers is set and says which page the
    // field is on; the three numbers are the complete masks expected, so a stray bit in another
    // mask fails too.
    struct Fall {
        char const* feld;
        int32_t SDarstellKurvenSeite::*kurven;
        int32_t SDarstellProtokollSeite::*protokoll;
        uint32_t legende, text, label;
    };
    using K = SDarstellKurvenSeite;
    using P = SDarstellProtokollSeite;
    Fall const faelle[] = {
        {"pruefstand", &K::pruefstand, nullptr, 0x10, 0, 0},
        {"seriennummer", &K::seriennummer, nullptr, 0x2, 0, 0},
        {"typ", &K::typ, nullptr, 0x8, 0, 0},
        {"zeitpunkt", &K::zeitpunkt, nullptr, 0x4, 0, 0},
        {"ursprungsbezeichnung", &K::ursprungsbezeichnung, nullptr, 0x1, 0, 0},
        {"datenName", &K::datenName, nullptr, 0x20, 0, 0},
        {"zusatzInfo", &K::zusatzInfo, nullptr, 0x40, 0, 0},
        {"kurvenNameImTitel", &K::kurvenNameImTitel, nullptr, 0x400, 0, 0},
        {"ordnungenSkalieren", &K::ordnungenSkalieren, nullptr, 0x800, 0, 0},
        {"werteAnzeigen", nullptr, &P::werteAnzeigen, 0, 0x1, 0},
        {"grenzenAnzeigen", nullptr, &P::grenzenAnzeigen, 0, 0x2, 0},
        {"positionenAnzeigen", nullptr, &P::positionenAnzeigen, 0, 0x4, 0},
        {"messungIdAnzeigen", nullptr, &P::messungIdAnzeigen, 0, 0x8, 0},
        {"tabellenkopfAnzeigen", nullptr, &P::tabellenkopfAnzeigen, 0, 0x10, 0},
        {"mwStdAbwAnzeigen", nullptr, &P::mwStdAbwAnzeigen, 0, 0x20, 0},
        {"labelPruefzustand", nullptr, &P::labelPruefzustand, 0, 0, 0x1},
        {"labelKanal", nullptr, &P::labelKanal, 0, 0, 0x2},
        {"labelInstrument", nullptr, &P::labelInstrument, 0, 0, 0x4},
        {"labelSensor", nullptr, &P::labelSensor, 0, 0, 0x8},
        // wertWahl sets no bit.
        {"wertWahl", nullptr, &P::wertWahl, 0, 0, 0},
    };
    for (Fall const& fall : faelle) {
        // Names the row in a failure message, since the checks are the same lines for every field.
        SCOPED_TRACE(fall.feld);
        CDarstellOptionen o;
        // Resetting to K{} brings back the defaults, two of which are 1, so these are cleared
        // separately. Otherwise the row for typ, for example, would give 0xB instead of 0x8.
        o.kurvenSeite = K{};
        o.kurvenSeite.seriennummer = o.kurvenSeite.ursprungsbezeichnung = 0;
        P& p = o.protokollSeite;
        // Clears the report fields that are on by default; the instrument and sensor labels start
        // at 0 already.
        p.werteAnzeigen = p.grenzenAnzeigen = p.positionenAnzeigen = p.messungIdAnzeigen = 0;
        p.tabellenkopfAnzeigen = p.mwStdAbwAnzeigen = p.wertWahl = p.labelPruefzustand = p.labelKanal = 0;
        if (fall.kurven != nullptr)
            o.kurvenSeite.*fall.kurven = 1;
        else
            o.protokollSeite.*fall.protokoll = 1;
        // Assigning to a field does not change the masks; they follow with this call.
        o.FlagsBerechnen();
        EXPECT_EQ(o.LegendenFlags(), fall.legende);
        EXPECT_EQ(o.ProtokollTextFlags(), fall.text);
        EXPECT_EQ(o.MvdLabelFlags(), fall.label);
    }
}

// Decimals outside 0 to 9 would make a format printf cannot take ("%5.-1f") or one that fills a
// label with hundreds of digits; they are bounded, in the field too, so that the sea gets the
// bounded value.
TEST_F(DarstellOptionenTest, NumberFormatByDecimals) {
    // stellen is the value put in, feld the value the field must hold after the computation.
    struct Fall {
        int32_t stellen;
        wchar_t const* format;
        int32_t feld;
    };
    // Both limits, the values just past them and two far outside. For instance 10 becomes 9 and -1
    // becomes 0, in the format and in the field.
    Fall const faelle[] = {{4, L"%5.4f", 4},  {0, L"%5.0f", 0},   {9, L"%5.9f", 9},        {-1, L"%5.0f", 0},
                           {10, L"%5.9f", 9}, {500, L"%5.9f", 9}, {INT32_MIN, L"%5.0f", 0}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.stellen);
        CDarstellOptionen o;
        o.protokollSeite.nachkommastellen = fall.stellen;
        o.FlagsBerechnen();
        EXPECT_EQ(o.ZahlenFormat(), fall.format);
        EXPECT_EQ(o.protokollSeite.nachkommastellen, fall.feld);
    }
    // Five wide, four decimals.
    CDarstellOptionen o;
    o.protokollSeite.nachkommastellen = 4;
    o.FlagsBerechnen();
    CString text;
    // Five is a minimum width: 3.1416 has six characters and is neither cut nor padded.
    text.Format(o.ZahlenFormat(), 3.14159265);
    EXPECT_EQ(text, L"3.1416");
    text.Format(o.ZahlenFormat(), 0.5);
    EXPECT_EQ(text, L"0.5000");
    o.protokollSeite.nachkommastellen = 1;
    o.FlagsBerechnen();
    // 2.25 is exact in binary, so this is a true tie, and the expected text takes the even digit
    // 2. The three characters are padded with two blanks to the width of five.
    text.Format(o.ZahlenFormat(), 2.25);
    EXPECT_EQ(text, L"  2.2");
}

TEST_F(DarstellOptionenTest, DecimalsFromTheSeaAreBounded) {
    CResourceSea sea;
    ASSERT_TRUE(sea.OpenFileBase(SeeDatei({"DarstellOptionen-Protokoll-Weitere: 0 1 -1"})));
    CDarstellOptionen o;
    o.OptionenLookup(&sea, lookup::read);
    EXPECT_EQ(o.ZahlenFormat(), L"%5.0f");
    // Writes the field back without setting it again, so the entry shows whether the bounded 0 or
    // the -1 from the file was kept.
    o.OptionenLookup(&sea, lookup::write);
    // Starts at -5, which is neither the file's value nor the expected one, so a Get that fills
    // nothing cannot pass for a 0.
    int frei = 0, wahl = 0, stellen = -5;
    EXPECT_EQ(sea.Get(L"DarstellOptionen-Protokoll-Weitere", L"%d %d %d", &frei, &wahl, &stellen), 1);
    EXPECT_EQ(stellen, 0);
}

TEST_F(DarstellOptionenTest, ScalingOrdersByReportOption) {
    struct Fall {
        wchar_t const* wert;
        int32_t feld;
    };
    // Just the exact text \"0\" switches scaling off. The empty text, a word and even \"00\"
    // switch it on.
    Fall const faelle[] = {{L"0", 0}, {L"1", 1}, {L"", 1}, {L"ja", 1}, {L"00", 1}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(platform::ToUtf8(fall.wert));
        CDarstellOptionen o;
        // Starts from the opposite value, so a setter that does nothing fails in every row.
        o.kurvenSeite.ordnungenSkalieren = 1 - fall.feld;
        o.OrdnungenSkalierenSetzen(fall.wert);
        EXPECT_EQ(o.kurvenSeite.ordnungenSkalieren, fall.feld);
        // The setter brings the mask up to date itself, with no call to FlagsBerechnen here. The
        // mask with 0x800 hides the other legend bits.
        EXPECT_EQ(o.LegendenFlags() & 0x800u, fall.feld != 0 ? 0x800u : 0u);
    }
}

using pelliontest::BlattProtokoll;

TEST_F(DarstellOptionenTest, TheSheetOpensAtItsStartPageAndTheMasksFollowWhateverTheButton) {
    for (int antwort : {IDOK, IDCANCEL}) {
        // Takes the place of the sheet while it is in scope: it records the pages and the parent
        // it is called with and answers with the given button.
        BlattProtokoll blatt;
        blatt.antwort = antwort;
        CDarstellOptionen o;
        o.startSeite = CDarstellOptionen::SeiteSpektrogramme;
        // A window object whose address alone matters, to check that the parent is passed through.
        CWnd elternFenster;
        CWnd* eltern = &elternFenster;
        o.Zeigen(eltern);
        EXPECT_EQ(blatt.seiten, std::vector<int32_t>{3});
        EXPECT_EQ(blatt.eltern, eltern);
        // The defaults 0x3 plus 0x10, a bit no line here sets on the options, so it comes from the
        // sheet. It is there after IDCANCEL as well.
        EXPECT_EQ(o.LegendenFlags(), 0x13u);
    }
}

TEST_F(DarstellOptionenTest, WithoutTheWindowLibraryItSaysSoAndRecomputes) {
    // The test depends on no window library being loaded in this process, so that is checked
    // first.
    ASSERT_EQ(pellion::GetPellionWindows(), nullptr);
    CDarstellOptionen o;
    o.Zeigen(nullptr);
    // 3 and not the 1 from construction: the masks are recomputed even though no sheet could be
    // shown.
    EXPECT_EQ(o.LegendenFlags(), 3u);
    EXPECT_EQ(meldungen.Containing(L"Display options: no window library loaded (PellionUi)").size(), 1u);
}

}  // namespace
