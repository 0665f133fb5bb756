/*
 * Tests how the data page of the archive presentation answers text commands sent to it, in German
 * ("Daten:...") and English ("Data:..."). The fixture builds a small box tree over two
 * measurements and joins it to a command handler and a recording window. A test describes a box as
 * key and parameter texts, passes them with a command to OnFernbedienung or Ausfuehren, and then
 * checks the result number, the recorded window calls and the handler's option fields. Other tests
 * cover the way back, from texts to a box, the announcements sent through a dispatcher, and what
 * the tree collects about its measurements.
 */
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "SeaTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/Resources.h"
#include "platform/testing/Environment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace {

// The page's window as a recorder: every call as "name(argument)".
class DatenKommandoFenster : public CDatenSeitenFenster {
public:
    void ZeigeDatenSeite() override { aufrufe.push_back("ZeigeDatenSeite"); }
    // A query, so it is not recorded: an empty aufrufe means that the handler asked nothing more
    // of the window.
    bool FensterDa() const override { return fensterDa; }
    void BoxWaehlen(CDatenBox* box) override { aufrufe.push_back("BoxWaehlen(" + platform::ToUtf8(box->name) + ")"); }
    bool SelektionAnzeigen(int extra) override {
        aufrufe.push_back("SelektionAnzeigen(" + std::to_string(extra) + ")");
        return anzeigenGelingt;
    }
    // Records the handler's fernZaehler instead of an argument. That makes visible that the
    // counter stands at 1 while a command runs, although it is back at 0 once the command has
    // returned.
    void DarstellenIn() override { aufrufe.push_back("DarstellenIn(" + std::to_string(kommandos->fernZaehler) + ")"); }
    void Wegwischen() override { aufrufe.push_back("Wegwischen"); }
    void OptionenZeigen() override { aufrufe.push_back("OptionenZeigen"); }
    void AbsoluteOrdnungSetzen(bool an) override {
        aufrufe.push_back(std::string("AbsoluteOrdnung(") + (an ? "1" : "0") + ")");
    }
    void ExtraktionBilden(CDatenBox* box, int nummer) override {
        aufrufe.push_back("ExtraktionBilden(" + platform::ToUtf8(box->name) + "," + std::to_string(nummer) + ")");
    }
    std::vector<std::string> aufrufe;
    bool fensterDa = true;
    bool anzeigenGelingt = true;
    // Set in SetUp, because the window is a member declared before the handler and is built first.
    // DarstellenIn dereferences it without a check.
    CGtrArPrDatenKommandos* kommandos = nullptr;
};

// A small tree: a time box and an information box with values for two measurements, a spectrum
// leaf with data below two levels, an empty curve level, a channel information box under the
// spectrum. Boxes with data (themselves or below) have a tree item, as the page shows them.
class DatenKommandoTest : public ::testing::Test {
public:
    // The order matters: the tree must exist before boxes are hung into it, and references must be
    // made before the tree items are assigned. The language is set to German first, since tests
    // compare German names such as "Spektren".
    void SetUp() override {
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        baum.Erzeugen(&sammlung, &extraktor, &sea);
        a = sammlung.NeueMessung();
        b = sammlung.NeueMessung();
        for (CMessungReferenz* m : {a, b})
            for (CDatenBox* box : {static_cast<CDatenBox*>(&baum.wurzel), baum.zeitpunkt})
                box->NeueReferenz(m, 0);
        info = new CDatenBox;
        // The fixture has no delete for the boxes it creates itself; each is entered in
        // baum.eigeneBoxen directly after new.
        baum.eigeneBoxen.AddTail(info);
        info->Initialisieren(&sammlung, CDatenBox::TypInfo, 6);
        info->name = L"Schicht";
        baum.weitereInfos.UnterboxEinfuegen(info, nullptr);
        info->NeueReferenz(a, 0)->TextWertSetzen(L"Frueh");
        ebene = baum.spektren.ZKTBoxHolen(L"Hochlauf", nullptr, nullptr, nullptr, nullptr);
        // The level is fetched by mode alone, then the leaf below it by mode, location and "Spec".
        // The level gets no reference of its own, which makes it the case "data only below".
        spektrum = ebene->ZKTBoxHolen(L"Hochlauf", L"Lager (K1)", nullptr, nullptr, L"Spec");
        spektrum->UntertypSetzen(7);
        static_cast<CDatenBoxZKT*>(spektrum)->TexteSetzen(L"Hochlauf", L"Spec", L"Lager (K1)", L"Lager", nullptr);
        spektrum->NeueReferenz(a, 100);
        // No reference is ever made here in SetUp, neither in the box nor below it, so eintragen
        // leaves it without a tree item.
        leereKurve = baum.messKurven.ZKTBoxHolen(L"Auslauf", nullptr, nullptr, nullptr, nullptr);
        kanal = new CDatenBox;
        baum.eigeneBoxen.AddTail(kanal);
        kanal->Initialisieren(&sammlung, CDatenBox::TypInfo, 33);
        kanal->name = L"Ratio";
        // The channel box takes over the spectrum's key, so that it can be found by that key
        // without a name.
        kanal->texte = spektrum->QuinterTexte();
        spektrum->UnterboxEinfuegen(kanal, nullptr);
        kanal->NeueReferenz(a, 100);
        std::function<void(CDatenBox*)> eintragen = [&](CDatenBox* box) {
            box->baumEintrag = box->HatDaten(true) ? static_cast<void*>(box) : nullptr;
            for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;)
                eintragen(static_cast<CDatenBox*>(box->unterboxen.GetNext(p)));
        };
        eintragen(&baum.wurzel);
        fenster.kommandos = &kommandos;
        kommandos.sammlung = &sammlung;
        kommandos.dateiSee = &dateiSee;
        kommandos.schmierSee = &schmierSee;
        kommandos.aktuelleSee = &dateiSee;
    }
    void TearDown() override { platform::SetResourceLanguage(m_sprache); }

    // Returns just the parameter texts and drops the key, for calls that pass an empty key or one
    // of their own.
    static SFernbedienungTexte Parameter(CDatenBox* box) {
        SQuinterTexte s;
        SFernbedienungTexte p;
        CGtrArPrDatenKommandos::BoxBeschreiben(box, s, p);
        return p;
    }

    // Initialised when the fixture is constructed, before SetUp changes the language, so it holds
    // the value that TearDown puts back.
    LANGID m_sprache = platform::GetResourceLanguage();
    // Members are built in this order and destroyed in reverse: the seas live within the scope of
    // seen, and the tree goes before the collection and the extractor handed to it. The handler
    // holds on to tree and window and therefore comes after both.
    seatest::ScopedSeas seen;
    CResourceSea sea, dateiSee, schmierSee;
    CGtrExtraktor extraktor;
    CMessungReferenzSammlung sammlung;
    CGtrArPrDatenBaum baum;
    DatenKommandoFenster fenster;
    CGtrArPrDatenKommandos kommandos{baum, fenster};
    CMessungReferenz* a = nullptr;
    CMessungReferenz* b = nullptr;
    CDatenBox* info = nullptr;
    CDatenBox* ebene = nullptr;
    CDatenBox* spektrum = nullptr;
    CDatenBox* leereKurve = nullptr;
    CDatenBox* kanal = nullptr;
};

// A round trip over the whole tree: what BoxBeschreiben writes, BoxFinden must lead back to the
// very same box object, not merely to one of the same name.
TEST_F(DatenKommandoTest, DescribedBoxesAreFoundAgain) {
    std::vector<CDatenBox*> alle;
    std::function<void(CDatenBox*)> sammeln = [&](CDatenBox* box) {
        alle.push_back(box);
        for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;)
            sammeln(static_cast<CDatenBox*>(box->unterboxen.GetNext(p)));
    };
    sammeln(&baum.wurzel);
    // Guards against a loop that passes because the tree is nearly empty.
    ASSERT_GT(alle.size(), 28u);
    int gefunden = 0;
    for (CDatenBox* box : alle) {
        SQuinterTexte s;
        SFernbedienungTexte p;
        CGtrArPrDatenKommandos::BoxBeschreiben(box, s, p);
        CDatenBox* wieder = kommandos.BoxFinden(s, p);
        // Same-named group boxes ("Einzahlkennwerte" and its "(nicht geladen)" share type and
        // subtype) are found by their first.
        if (box == &baum.nichtGeladen) {
            EXPECT_EQ(wieder, &baum.einzahlKennwerte);
            continue;
        }
        EXPECT_EQ(wieder, box) << platform::ToUtf8(box->PfadName()) << " " << box->typ << "-" << box->untertyp;
        gefunden += wieder == box;
    }
    // One less than the number of boxes, since the "nicht geladen" group leaves the loop before it
    // is counted.
    EXPECT_EQ(gefunden, int(alle.size()) - 1);
    // A spectrum is described without its location and still found.
    SQuinterTexte s;
    SFernbedienungTexte p;
    CGtrArPrDatenKommandos::BoxBeschreiben(spektrum, s, p);
    EXPECT_TRUE(s.location.IsEmpty());
    EXPECT_EQ(p.text1, L"Spektren");
    // text4 carries the type and text5 the subtype, both as decimal text: "4" and "7" for this
    // spectrum, whose subtype was set in SetUp. The information box "Schicht" is asked for further
    // down with "3" and "6".
    EXPECT_EQ(p.text4, L"4");
    EXPECT_EQ(p.text5, L"7");
    // An additional information named by nothing: the empty name is no criterion, and the search
    // stops at "weitere Informationen" itself, which holds no data of its own.
    SFernbedienungTexte ohneName;
    ohneName.text4 = L"3";
    ohneName.text5 = L"6";
    EXPECT_EQ(kommandos.BoxFinden({}, ohneName), &baum.weitereInfos);
    EXPECT_EQ(kommandos.Ausfuehren(L"Data:HasData", {}, ohneName), 8);
    ohneName.text1 = L"Schicht";
    EXPECT_EQ(kommandos.BoxFinden(spektrum->QuinterTexte(), ohneName), info) << "the key is no criterion";
}

TEST_F(DatenKommandoTest, ResultsOfTheCommandTable) {
    struct Fall {
        wchar_t const* deutsch;
        wchar_t const* englisch;
        // A pointer to a member, resolved with this->*f.box in the loop, so a row names a box of
        // the fixture and not an address.
        CDatenBox* DatenKommandoTest::*box;
        wchar_t const* wert;
        long ergebnis;
        char const* aufruf;  // the window call after selecting, "" none
    };
    // In these rows 1 means done or true and 0 means a failed comparison or an unknown command. A
    // command can need less than another: wiping the table succeeds on the level box, while
    // displaying or extracting there gives 8.
    Fall const faelle[] = {
        {L"Daten:DatenVorhanden", L"Data:HasData", &DatenKommandoTest::spektrum, L"", 1, ""},
        // Data only below: 8; no data at all: no tree item, 4.
        {L"Daten:DatenVorhanden", L"Data:HasData", &DatenKommandoTest::ebene, L"", 8, ""},
        {L"Daten:DatenVorhanden", L"Data:HasData", &DatenKommandoTest::leereKurve, L"", 4, ""},
        {L"Daten:OnDatenAnzeigen", L"Data:OnDisplayData", &DatenKommandoTest::spektrum, L"32", 1,
         "SelektionAnzeigen(32)"},
        {L"Daten:OnDatenAnzeigen", L"Data:OnDisplayData", &DatenKommandoTest::ebene, L"", 8, ""},
        {L"Daten:OnGraphAuswahl", L"Data:OnGraphSelect", &DatenKommandoTest::spektrum, L"", 1, "DarstellenIn(1)"},
        {L"Daten:OnTafelWischen", L"Data:OnWipeTable", &DatenKommandoTest::ebene, L"", 1, "Wegwischen"},
        {L"Daten:ExtraktionBilden", L"Data:GatherExtraction", &DatenKommandoTest::spektrum, L"", 1,
         "ExtraktionBilden(Spec,0)"},
        {L"Daten:ExtraktionBilden", L"Data:GatherExtraction", &DatenKommandoTest::ebene, L"", 8, ""},
        {L"Daten:DatenGrenzeNio", L"Data:DataLimitNOK", &DatenKommandoTest::spektrum, L"", 8, ""},
        {L"Daten:DatenTextGleich", L"Data:DataTextEquals", &DatenKommandoTest::info, L"nie", 0, ""},
        {L"Daten:DatenTextGleich", L"Daten:DataTextEquals", &DatenKommandoTest::leereKurve, L"", 4, ""},
        {L"Daten:Unbekannt", L"Data:Unknown", &DatenKommandoTest::spektrum, L"", 0, ""},
    };
    for (Fall const& f : faelle)
        for (wchar_t const* befehl : {f.deutsch, f.englisch}) {
            fenster.aufrufe.clear();
            SQuinterTexte s;
            SFernbedienungTexte p;
            CGtrArPrDatenKommandos::BoxBeschreiben(this->*f.box, s, p);
            p.text2 = f.wert;
            SQuinterTexte const* schluessel = &s;
            SFernbedienungTexte const* parameter = &p;
            // The handler receives untyped pointers, so the order is the contract: first the key,
            // then the parameters. Swapping them would still compile.
            void const* records[2] = {schluessel, parameter};
            EXPECT_EQ(kommandos.OnFernbedienung(records, befehl), f.ergebnis) << platform::ToUtf8(befehl);
            ASSERT_FALSE(fenster.aufrufe.empty());
            // The page is brought up before the command is judged, so this also holds for the
            // unknown command and for those ending in 4 or 8.
            EXPECT_EQ(fenster.aufrufe.front(), "ZeigeDatenSeite");
            // The last call is compared because selecting the box may be recorded in between. With
            // an empty text this check is skipped.
            if (*f.aufruf != '\0') {
                EXPECT_EQ(fenster.aufrufe.back(), f.aufruf) << platform::ToUtf8(befehl);
            }
            // Both counters must return to 0 on every way out, including the rows that end with an
            // error number.
            EXPECT_EQ(kommandos.fernZaehler, 0);
            EXPECT_EQ(kommandos.auflistungsSperre, 0);
        }
    // Not a data command: 0 without switching to the page; no window: 2.
    fenster.aufrufe.clear();
    EXPECT_EQ(kommandos.OnFernbedienung(nullptr, L"Layouts:Laden"), 0);
    EXPECT_TRUE(fenster.aufrufe.empty());
    fenster.fensterDa = false;
    EXPECT_EQ(kommandos.OnFernbedienung(nullptr, L"Data:HasData"), 2);
    fenster.fensterDa = true;
    // Showing that fails: 32.
    fenster.anzeigenGelingt = false;
    SFernbedienungTexte p = Parameter(spektrum);
    // The box's own key, not the one from BoxBeschreiben, which leaves the location empty.
    SQuinterTexte s = spektrum->QuinterTexte();
    EXPECT_EQ(kommandos.Ausfuehren(L"Data:OnDisplayData", s, p), 32);
    // The focus measurement: none 4, older 8, else 1.
    EXPECT_EQ(kommandos.Ausfuehren(L"Daten:IstVyrMessung", {}, {}), 4);
    b->FokusSetzen(true);
    EXPECT_EQ(kommandos.Ausfuehren(L"Data:IsVyrMeasurement", {}, {}), 1);
    // The focus stays on b; the flag alone turns the answer from 1 to 8.
    b->SetzeQmr73Messung(true);
    EXPECT_EQ(kommandos.Ausfuehren(L"Data:IsVyrMeasurement", {}, {}), 8);
}

TEST_F(DatenKommandoTest, OptionsAndValues) {
    // "OnOptionen" with text 4 holding 4: the option bit alone; 16 and 3 leave it clear.
    kommandos.grenzenZeigen = true;
    kommandos.markierungsFilter = 2;
    SFernbedienungTexte p;
    // 7 has the bits 1, 2 and 4 set. Were it evaluated, both limit switches would go on and the
    // filter would fall to 0; as text4 is not 0 it is ignored, and the filter still reads 2 after
    // the loop.
    p.text5 = L"7";
    for (auto [text, bit] : {std::pair{L"16", false}, {L"3", false}, {L"4", true}}) {
        p.text4 = text;
        EXPECT_EQ(kommandos.Ausfuehren(L"Daten:OnOptionen", {}, p), 1);
        EXPECT_EQ(kommandos.optionBit16, bit) << text;
    }
    EXPECT_TRUE(kommandos.grenzenZeigen);
    EXPECT_EQ(kommandos.markierungsFilter, 2);
    // The limits give 0x4 and the filter adds its value in the low bits, 6 together. optionBit16
    // is still set here and does not show in the flags.
    EXPECT_EQ(kommandos.DarstellungsFlags(), 0x4 | 2);
    // Clears the bit again, so that the series below starts with it off.
    p.text4 = L"16";
    EXPECT_EQ(kommandos.Ausfuehren(L"Daten:OnOptionen", {}, p), 1);
    EXPECT_FALSE(kommandos.optionBit16);
    EXPECT_TRUE(kommandos.grenzenZeigen);
    // a = 0 and b bit 1: limits from b bit 2, last limit from bit 4, the filter from bits 8 on.
    struct Fall {
        int b;
        bool grenzen, letzte;
        int filter;
    };
    // In turn; a filter above 2 leaves the filter alone, and without b bit 1 nothing changes.
    for (Fall const f :
         {Fall{0x1, false, false, 0}, Fall{0x3 | (1 << 8), true, false, 1}, Fall{0x7 | (2 << 8), true, true, 2},
          Fall{0x3 | (15 << 8), true, false, 2}, Fall{0x2 | (1 << 8), true, false, 2}}) {
        p.text4 = L"0";
        // Sent as decimal text: 0x3 | (1 << 8) goes out as "259" and is read as bit 1 (take over),
        // bit 2 (limits on), bit 4 clear and filter 1. The fields are not reset between the rows,
        // so the expected filter 2 in the last two rows is left over from the third.
        p.text5.Format(L"%d", f.b);
        EXPECT_EQ(kommandos.Ausfuehren(L"Data:OnOptions", {}, p), 1);
        EXPECT_FALSE(kommandos.optionBit16);
        EXPECT_EQ(kommandos.grenzenZeigen, f.grenzen) << f.b;
        EXPECT_EQ(kommandos.nurLetzteGrenze, f.letzte) << f.b;
        EXPECT_EQ(kommandos.markierungsFilter, f.filter) << f.b;
    }
    // "SetOption": "2" limits and only the last, "1" all limits, "0" none.
    for (auto [text, grenzen, letzte, flags] :
         {std::tuple{L"2", true, true, 0x104}, {L"1", true, false, 0x4}, {L"0", false, false, 0}}) {
        SFernbedienungTexte o;
        o.text1 = L"GrenzenZeigen";
        o.text2 = text;
        // Set to 0 so that the flags show the limits alone: 0x4 for limits, and 0x100 more when
        // just the last one is shown.
        kommandos.markierungsFilter = 0;
        EXPECT_EQ(kommandos.Ausfuehren(L"Data:SetOption", {}, o), 1);
        EXPECT_EQ(kommandos.grenzenZeigen, grenzen);
        EXPECT_EQ(kommandos.nurLetzteGrenze, letzte);
        EXPECT_EQ(kommandos.DarstellungsFlags(), flags);
    }
    fenster.aufrufe.clear();
    SFernbedienungTexte o;
    o.text1 = L"SpectraAbsOrders";
    o.text2 = L"1";
    kommandos.Ausfuehren(L"Daten:OptionSetzen", {}, o);
    o.text2 = L"";
    kommandos.Ausfuehren(L"Daten:OptionSetzen", {}, o);
    // The page is also brought up when Ausfuehren is called directly. This option reaches the
    // window as a call, unlike "GrenzenZeigen", which is checked in the handler's fields.
    EXPECT_EQ(fenster.aufrufe, (std::vector<std::string>{"ZeigeDatenSeite", "AbsoluteOrdnung(1)", "ZeigeDatenSeite",
                                                         "AbsoluteOrdnung(0)"}));
}

TEST_F(DatenKommandoTest, ValueComparisonInFloatWithoutTheLocale) {
    // The box's value text: the focus measurement's; here a box whose value text is fixed.
    struct WertBox : CDatenBox {
        CString WertText() override { return wert; }
        CString wert;
    };
    auto* box = new WertBox;
    baum.eigeneBoxen.AddTail(box);
    box->Initialisieren(&sammlung, CDatenBox::TypInfo, 6);
    box->name = L"Wert";
    baum.weitereInfos.UnterboxEinfuegen(box, nullptr);
    box->NeueReferenz(a, 0);
    // SetUp has already assigned the tree items, so this late box needs its own; a box without one
    // is answered with 4.
    box->baumEintrag = box;
    char const* vorher = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string, because a later setlocale may overwrite the text the returned pointer
    // refers to.
    std::string const alteLocale = vorher != nullptr ? vorher : "C";
    // A decimal comma where the locale is installed: the comparison reads the point all the same.
    char const* deutsch = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // If the German locale is not installed, setlocale returns null and changes nothing, so the
    // old name remains the expected one.
    std::string const erwartet = deutsch != nullptr ? deutsch : alteLocale;
    struct Fall {
        wchar_t const* wert;
        wchar_t const* soll;
        long ergebnis;
    };
    // Near 0.1 neighbouring floats lie about 7.5e-9 apart: 0.100000001 rounds to the same float as
    // 0.1, 0.10000001 to the next one. Under a decimal comma a locale-bound reading would stop at
    // the point and take both 0.1 and 0.2 as 0, which the fourth case would expose. Text that is
    // no number does not count as 0, NaN is not equal to itself, and blanks around the number do
    // not matter.
    for (Fall const f : {Fall{L"0.1", L"0.1", 1}, Fall{L"0.1", L"0.100000001", 1}, Fall{L"0.1", L"0.10000001", 0},
                         Fall{L"0.1", L"0.2", 0}, Fall{L"abc", L"0", 0}, Fall{L"nan", L"nan", 0}, Fall{L"3", L" 3 ", 1},
                         Fall{L"1e3", L"1000", 1}}) {
        box->wert = f.wert;
        SFernbedienungTexte p = Parameter(box);
        p.text2 = f.soll;
        EXPECT_EQ(kommandos.Ausfuehren(L"Data:DataValueEquals", {}, p), f.ergebnis)
            << platform::ToUtf8(f.wert) << " " << platform::ToUtf8(f.soll);
    }
    // The numeric locale is left as it was.
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), erwartet);
    // The locale belongs to the whole process, so later tests would inherit it. The checks above
    // are EXPECTs, which carry on after a failure; an ASSERT there could skip this line.
    std::setlocale(LC_NUMERIC, alteLocale.c_str());
}

TEST_F(DatenKommandoTest, AssignmentSeas) {
    dateiSee.SetLine(L"4-7_Hochlauf_Lager_(K1)_-GraphZuordnungen", L"x");
    schmierSee.SetLine(L"Rest", L"1");
    // Resetting makes schmierSee the current sea and empties it, which the entry "Rest" shows.
    // Restoring then points back to dateiSee.
    EXPECT_EQ(kommandos.Ausfuehren(L"Data:OnResetAllAssignments", {}, {}), 1);
    EXPECT_EQ(kommandos.aktuelleSee, &schmierSee);
    EXPECT_FALSE(schmierSee.HasEntry(L"Rest"));
    EXPECT_EQ(kommandos.Ausfuehren(L"Daten:OnAlleZuordnungenWiederherstellen", {}, {}), 1);
    EXPECT_EQ(kommandos.aktuelleSee, &dateiSee);
    // Fills schmierSee again to show that transferring empties it too. aktuelleSee already points
    // to dateiSee at this moment and must stay there.
    schmierSee.SetLine(L"Rest", L"1");
    EXPECT_EQ(kommandos.Ausfuehren(L"Daten:OnAlleZuordnungenÜbertragen", {}, {}), 1);
    EXPECT_EQ(kommandos.aktuelleSee, &dateiSee);
    EXPECT_FALSE(schmierSee.HasEntry(L"Rest"));
    EXPECT_EQ(kommandos.Ausfuehren(L"Data:OnRemoveAllAssignments", {}, {}), 1);
}

// A recorder of "PräsentationTutEtwas".
struct DatenKommandoAnsagen : CCommandDispatcherClient {
    long Empfangen(unsigned long, void const* data, wchar_t const* text, void const*) {
        befehle.push_back(platform::ToUtf8(text != nullptr ? text : L""));
        // Takes the records over into members, as they are read after Ansagen has returned. Each
        // announcement overwrites the one before, so the last one remains.
        CFernbedienung::TexteUebernehmen(data, fuenf, sechs);
        return 1;
    }
    std::vector<std::string> befehle;
    SFernbedienungTexte fuenf;
    SQuinterTexte sechs;
};

TEST_F(DatenKommandoTest, AnnouncementsNamedByTheLanguage) {
    CCommandDispatcher dispatcher;
    DatenKommandoAnsagen ansagen;
    dispatcher.AddClient(pellion::kTutEtwas, &ansagen, AsCommandHandler(&DatenKommandoAnsagen::Empfangen), L"t",
                         nullptr);
    // By the POSIX order LC_ALL and LC_MESSAGES outrank LANG. Both are taken out for this test, or
    // a setting on the machine would decide the language instead of the values below.
    platform::testing::ScopedEnv all("LC_ALL", nullptr);
    platform::testing::ScopedEnv messages("LC_MESSAGES", nullptr);
    {
        platform::testing::ScopedEnv lang("LANG", "de_DE.UTF-8");
        // Actions 1, 2 and 3 stand for displaying, wiping the table and selecting for the graph,
        // in the order expected below.
        for (int aktion : {1, 2, 3})
            kommandos.Ansagen(&dispatcher, aktion, spektrum);
    }
    {
        platform::testing::ScopedEnv lang("LANG", "en_GB.UTF-8");
        // The resource language is still German from SetUp, yet English names are expected: the
        // announcement follows the environment, not the resources.
        for (int aktion : {1, 2, 3})
            kommandos.Ansagen(&dispatcher, aktion, spektrum);
    }
    EXPECT_EQ(ansagen.befehle,
              (std::vector<std::string>{"Daten:OnDatenAnzeigen", "Daten:OnTafelWischen", "Daten:OnGraphAuswahl",
                                        "Data:OnDisplayData", "Data:OnWipeTable", "Data:OnGraphSelect"}));
    // The records describe the box: found again from what was announced.
    EXPECT_EQ(kommandos.BoxFinden(ansagen.sechs, ansagen.fuenf), spektrum);
}

}  // namespace

// DatenBoxSuchen uses a different criterion for each kind of box. Information boxes of subtype 6
// go by name, whatever the key; subtypes 1, 2, 4 and 5 lead to the tree's fixed boxes and ignore
// both; the spectrum and the channel box of subtype 33 go by key. A missing or null name for
// subtype 6 gives null here, where BoxFinden stops at the group box.
TEST_F(DatenKommandoTest, BoxesNamedByReportCommands) {
    SQuinterTexte const leer;
    SQuinterTexte const spektrumSchluessel = spektrum->QuinterTexte();
    SQuinterTexte anderer = spektrumSchluessel;
    // Differs from the spectrum's key in the mode alone, which is enough for the spectrum not to
    // be found.
    anderer.mode = L"Auslauf";
    struct Fall {
        int typ;
        int untertyp;
        wchar_t const* name;
        SQuinterTexte const* schluessel;
        CDatenBox* erwartet;
    };
    for (Fall const& f :
         {Fall{CDatenBox::TypInfo, 6, L"Schicht", &spektrumSchluessel, info},
          Fall{CDatenBox::TypInfo, 6, L"Fehlt", &leer, nullptr}, Fall{CDatenBox::TypInfo, 6, nullptr, &leer, nullptr},
          Fall{CDatenBox::TypInfo, 1, L"egal", &anderer, baum.zeitpunkt},
          Fall{CDatenBox::TypInfo, 2, nullptr, &leer, baum.seriennummer},
          Fall{CDatenBox::TypInfo, 4, nullptr, &leer, baum.bewertung},
          Fall{CDatenBox::TypInfo, 5, nullptr, &leer, baum.pruefstand},
          Fall{CDatenBox::TypZKT, 7, L"egal", &spektrumSchluessel, spektrum},
          Fall{CDatenBox::TypZKT, 7, nullptr, &anderer, nullptr},
          Fall{CDatenBox::TypInfo, 33, nullptr, &spektrumSchluessel, kanal}})
        EXPECT_EQ(kommandos.DatenBoxSuchen(f.typ, f.untertyp, f.name, *f.schluessel), f.erwartet)
            << f.typ << "-" << f.untertyp << " " << (f.name != nullptr ? platform::ToUtf8(CString(f.name)) : "");
}

TEST_F(DatenKommandoTest, ModesChannelsTypesAndBenchesOfTheTree) {
    std::vector<CString> modes, kanaele;
    baum.ModesUndKanaeleSammeln(modes, kanaele);
    EXPECT_EQ(modes, std::vector<CString>{L"Hochlauf"}) << "the empty 'Auslauf' curve level adds nothing";
    EXPECT_EQ(kanaele, std::vector<CString>{L"Lager (K1)"});
    // Curves come before spectra; a mode met again is not repeated.
    CDatenBox* kurve = leereKurve->ZKTBoxHolen(L"Auslauf", L"Welle", nullptr, nullptr, nullptr);
    kurve->NeueReferenz(b, 7);
    CDatenBox* hochlaufKurve = baum.messKurven.ZKTBoxHolen(L"Hochlauf", nullptr, nullptr, nullptr, nullptr)
                                   ->ZKTBoxHolen(L"Hochlauf", L"Lager (K1)", nullptr, nullptr, nullptr);
    hochlaufKurve->NeueReferenz(a, 9);
    // Emptied by the test itself; for these two lists nothing here checks that the call would do
    // it, as is checked for the set in TypenSammeln.
    modes.clear();
    kanaele.clear();
    baum.ModesUndKanaeleSammeln(modes, kanaele);
    // The lists keep the order in which the tree is walked. "Auslauf" leads because its curve
    // level was created first; had the spectra been walked first, "Hochlauf" would lead.
    EXPECT_EQ(modes, (std::vector<CString>{L"Auslauf", L"Hochlauf"}));
    EXPECT_EQ(kanaele, (std::vector<CString>{L"Welle", L"Lager (K1)"}));

    CMessungReferenz* c = sammlung.NeueMessung();
    baum.typBox->NeueReferenz(a, 0)->TextWertSetzen(L"T-2");
    baum.typBox->NeueReferenz(b, 0)->TextWertSetzen(L"T-1");
    // c has the same type as a, so three measurements yield two types.
    baum.typBox->NeueReferenz(c, 0)->TextWertSetzen(L"T-2");
    baum.pruefstand->NeueReferenz(a, 0)->TextWertSetzen(L"P7");
    baum.pruefstand->NeueReferenz(b, 0)->TextWertSetzen(L"P3");
    // The old entry "alt" has to be gone after the call.
    std::set<CString> typen{L"alt"}, pruefstaende;
    baum.TypenSammeln(typen);
    EXPECT_EQ(typen, (std::set<CString>{L"T-1", L"T-2"})) << "emptied first";
    // Hiding b takes away T-1 and the bench P3, which no other measurement has; T-2 remains
    // through a and c, and P7 through a.
    b->Verbergen(true);
    baum.TypenSammeln(typen);
    EXPECT_EQ(typen, std::set<CString>{L"T-2"}) << "only visible measurements";
    baum.PruefstaendeSammeln(pruefstaende);
    EXPECT_EQ(pruefstaende, std::set<CString>{L"P7"});
}
