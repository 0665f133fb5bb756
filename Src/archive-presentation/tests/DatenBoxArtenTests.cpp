// The single-value and info boxes: their fields, the setters the data page fills them with, the
// two getters that make them, their key texts; and every box kind made through its setters.

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxAlleInfos.h"
#include "archive-presentation/data-boxes/DatenBoxBerichte.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/DatenBoxExtra.h"
#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrInfoStore.h"
#include "archive/MessungReferenz.h"

#include "platform/core/Resources.h"

#include "PellionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks the single-value and info boxes, and in the last test the other box kinds, through gtest
// cases that are mostly tables of inputs and expected fields. Tests that need a tree build a root
// with one group below it; getters called on the group find or make boxes, and references then tie
// a box to one measurement and hold its text and numbers. Heap boxes belong to the root's list,
// which the tree empties of objects when it goes. Tests that compare resource texts hold a
// language guard for their whole scope, because the language is shared state and has to be set
// before the boxes are made.
class ArtenSprache {
public:
    // The initialiser list reads the current language before the body changes it. Read afterwards,
    // the saved value would be the new language and the destructor would restore nothing.
    explicit ArtenSprache(LANGID sprache) : m_vorher(platform::GetResourceLanguage()) {
        platform::SetResourceLanguage(sprache);
    }
    // Runs also when an ASSERT_ macro returns early from the test, so a failing case does not
    // leave its language behind for the next test.
    ~ArtenSprache() { platform::SetResourceLanguage(m_vorher); }

private:
    LANGID m_vorher;
};

LANGID const ArtenEnglisch = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
LANGID const ArtenDeutsch = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);

// A root and the single-values group below it; the root's list takes what the getters make and
// deletes it.
struct ArtenBaum {
    // The root needs its list and environment before getters run on the group, since boxes made
    // there are registered in this list and take their number format from this environment.
    ArtenBaum() {
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Inhalt";
        wurzel.boxListe = &liste;
        wurzel.umgebung = &praesentation;
        gruppe.Initialisieren(&sammlung, 2, 19);
        gruppe.name = L"Einzahlkennwerte";
        // One letter per key part, in the order mode, channel, location, instrument, parameter,
        // sensor, so a copied set reads "MCLIPS". The key is derived from these texts, so
        // QuinterAusTexten has to follow the assignment, and the data key is copied last.
        gruppe.texte = SQuinterTexte(L"M", L"C", L"L", L"I", L"P", L"S");
        gruppe.QuinterAusTexten();
        gruppe.datenQuinter = gruppe.quinter;
        wurzel.UnterboxEinfuegen(&gruppe, nullptr);
    }
    // CObList does not own the objects it points to, so the boxes are deleted by hand. GetNext
    // moves the position on before the delete. The body runs before the members are destroyed, so
    // the collection, root and group still exist while the boxes go.
    ~ArtenBaum() {
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(liste.GetNext(pos));
    }

    // Returns the direct children only, in list order, so that tests can compare both membership
    // and order in one step.
    std::vector<CDatenBox*> Kinder(CDatenBox const& box) const {
        std::vector<CDatenBox*> kinder;
        for (POSITION pos = box.unterboxen.GetHeadPosition(); pos != nullptr;)
            kinder.push_back(static_cast<CDatenBox*>(box.unterboxen.GetNext(pos)));
        return kinder;
    }

    // Declared first and therefore destroyed last: the root and the group were initialised with a
    // pointer to this collection and must not outlive it.
    CMessungReferenzSammlung sammlung;
    pelliontest::TestPraesentation praesentation;
    // Holds heap boxes only. The root and the group are members of the tree and must not be added
    // here, or the destructor would delete them.
    CObList liste;
    CDatenBoxWurzel wurzel;
    CDatenBox gruppe;
};

// Takes the parts in the same order as the group's texts above. Callers may pass "-" or an empty
// text for a part, which the naming test relies on.
CQuinterMFC Schluessel(CString const& mode, CString const& channel, CString const& location, CString const& instrument,
                       CString const& parameter, CString const& sensor) {
    CQuinterMFC k;
    k.Mode(mode);
    k.Channel(channel);
    k.Location(location);
    k.Instrument(instrument);
    k.Parameter(parameter);
    k.Sensor(sensor);
    return k;
}

CString Schluesseltext(CDatenBox& box) {
    wchar_t puffer[CDatenBox::SchluesselLaenge];
    // The marks replace whatever the stack held, so a stray zero cannot pass for the terminator
    // that SchluesselText has to write itself.
    std::fill(std::begin(puffer), std::end(puffer), L'#');
    box.SchluesselText(puffer);
    return CString(puffer);
}

}  // namespace

// Looks at a box straight from its constructor, before Initialisieren and without a parent, so the
// values come from the constructor alone.
TEST(DatenBoxArten, SingleValueBoxAtConstruction) {
    CDatenBoxEzakewe box;
    EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CDatenBoxEzakewe");
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CDatenBox)));
    EXPECT_EQ(box.typ, 5);
    EXPECT_EQ(box.untertyp, 0);
    // 0x60B is 0x400 + 0x200 + 0x8 + 0x2 + 0x1. The column boxes made by the getter carry 0x601
    // instead, which is this mask without 0x8 and 0x2.
    EXPECT_EQ(box.datenquellenArten, 0x60Bu);
    for (CDatenBoxEzakewe* zeiger :
         {box.wertBox, box.grenzBox, box.positionBox, box.einheitBox, box.zusatzBox, box.lernMwBox, box.hauptBox})
        EXPECT_EQ(zeiger, nullptr);
    EXPECT_TRUE(box.zeilen.empty());
    EXPECT_EQ(box.allePunkte, nullptr);
    EXPECT_EQ(box.markiertePunkte, nullptr);
    for (float zahl : {box.wert, box.grenze, box.position, box.lernMw, box.minimum, box.maximum, box.grenzMittel,
                       box.positionMin, box.positionMax})
        EXPECT_EQ(zahl, 0.0f);
    EXPECT_EQ(box.mittelwert, 0.0);
    EXPECT_EQ(box.quadratMittel, 0.0);
    EXPECT_EQ(box.standardAbw, 0.0);
    EXPECT_FALSE(box.hatWerte);
    for (CString const* text : {&box.titel, &box.protokollText, &box.kopfText, &box.einheit, &box.zusatzText})
        EXPECT_TRUE(text->IsEmpty());
}

TEST(DatenBoxArten, InfoBoxAtConstructionAndItsSourceKinds) {
    CDatenBoxInfo box;
    EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CDatenBoxInfo");
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CDatenBox)));
    // Both classes derive from CDatenBox but not from one another, so a cast between them has to
    // fail.
    EXPECT_FALSE(box.IsKindOf(RUNTIME_CLASS(CDatenBoxEzakewe)));
    EXPECT_EQ(box.typ, 3);
    EXPECT_EQ(box.datenquellenArten, 3u);
    EXPECT_TRUE(box.summenText.IsEmpty());
    EXPECT_EQ(box.zahlenWert, 0.0f);
    EXPECT_FALSE(box.zahlGueltig);
    EXPECT_TRUE(box.inTabelle);

    // Initialisieren derives the mask from the subtype. The base is 3; subtypes 2 to 6 add 0x400,
    // 33 and 34 add 0x8, and 35 adds 0x8 and 0x4, giving 0xF.
    struct Fall {
        int untertyp;
        uint32_t quellen;
    } const faelle[] = {{1, 3},  {2, 0x403}, {3, 0x403}, {4, 0x403}, {5, 0x403}, {6, 0x403}, {7, 3},
                        {15, 3}, {32, 3},    {33, 0xB},  {34, 0xB},  {35, 0xF},  {36, 3},    {49, 3}};
    CMessungReferenzSammlung sammlung;
    for (Fall const& fall : faelle) {
        // A new box per row, so a bit set for one subtype cannot carry over into the next.
        CDatenBoxInfo info;
        info.Initialisieren(&sammlung, 3, fall.untertyp);
        EXPECT_EQ(info.datenquellenArten, fall.quellen) << fall.untertyp;
    }
}

TEST(DatenBoxArten, SingleValueNaming) {
    // mode, channel, location, instrument, parameter; short naming; name, title.
    struct Fall {
        // The sensor is left out of the table because it takes no part in the name or title; the
        // loop passes a fixed "S".
        wchar_t const* teile[5];
        // Short naming uses parameter and instrument for the name and puts the location in
        // brackets in the title. Long naming adds the location to the name and puts the channel in
        // brackets.
        bool kurz;
        // A part that is "-" or empty counts as absent. With M, Kanal1, Ort, Pegel, Max the long
        // name is "Max (Ort)"; without a parameter it becomes "Pegel (Ort)", and without an
        // instrument as well just "Ort".
        wchar_t const* name;
        // The bracketed part is followed by a blank, which belongs to the expected text. Long
        // titles drop the brackets when the channel is absent, but short ones keep them, as in
        // "Pegel [] ". With no instrument the location stands without parentheses: "Ort Max".
        wchar_t const* titel;
    } const faelle[] = {
        {{L"M", L"Kanal1", L"Ort", L"Pegel", L"Max"}, true, L"Max", L"Pegel (Max) [Ort] "},
        {{L"M", L"Kanal1", L"Ort", L"Pegel", L"-"}, true, L"Pegel", L"Pegel [Ort] "},
        {{L"M", L"Kanal1", L"", L"Pegel", L""}, true, L"Pegel", L"Pegel [] "},
        {{L"M", L"Kanal1", L"Ort", L"Pegel", L"Max"}, false, L"Max (Ort)", L"Pegel (Ort) Max [Kanal1] "},
        {{L"M", L"-", L"Ort", L"Pegel", L"Max"}, false, L"Max (Ort)", L"Pegel (Ort) Max"},
        {{L"M", L"Kanal1", L"-", L"Pegel", L"Max"}, false, L"Max", L"Pegel Max [Kanal1] "},
        {{L"M", L"", L"Ort", L"-", L"Max"}, false, L"Max (Ort)", L"Ort Max"},
        {{L"M", L"Kanal1", L"Ort", L"", L"-"}, false, L"Ort", L"Ort [Kanal1] "},
        {{L"M", L"Kanal1", L"Ort", L"Pegel", L""}, false, L"Pegel (Ort)", L"Pegel (Ort) [Kanal1] "},
    };
    for (Fall const& fall : faelle) {
        CDatenBoxEzakewe box;
        // The box has no parent and was not initialised, so the result depends on the key and the
        // flag only.
        box.QuinterSetzen(Schluessel(fall.teile[0], fall.teile[1], fall.teile[2], fall.teile[3], fall.teile[4], L"S"),
                          fall.kurz);
        // The failure message prints the title here and the name in the next check, so that either
        // failure identifies its row by the text that was not compared.
        EXPECT_EQ(box.name, CString(fall.name)) << fall.kurz << " " << platform::ToUtf8(fall.titel);
        EXPECT_EQ(box.titel, CString(fall.titel)) << fall.kurz << " " << platform::ToUtf8(fall.name);
        EXPECT_EQ(box.texte.channel, CString(fall.teile[1]));
        EXPECT_EQ(box.texte.sensor, CString(L"S"));
        EXPECT_EQ(box.quinter.Instrument(), CString(fall.teile[3]));
        EXPECT_EQ(box.datenquellenArten, 0x60Bu);
    }
}

TEST(DatenBoxArten, SingleValueGetterMakesTheColumnsOnce) {
    ArtenSprache const sprache(ArtenEnglisch);
    struct Fall {
        // Decides two things at once: 0 gives five columns and the short name "Max", 1 adds a
        // sixth column and switches to the long name "Max (Ort)".
        int weitere;
        // In the order of the columns, not of the numbers: 45 stands between 27 and 28.
        std::vector<int> untertypen;
        std::vector<CString> namen;
        wchar_t const* name;
    } const faelle[] = {
        {0, {25, 26, 27, 45, 28}, {L"Value", L"Limit", L"Position", L"Learned avg.", L"Unit"}, L"Max"},
        {1,
         {25, 26, 27, 45, 28, 29},
         {L"Value", L"Limit", L"Position", L"Learned avg.", L"Unit", L"Further information"},
         L"Max (Ort)"},
    };
    for (Fall const& fall : faelle) {
        ArtenBaum baum;
        CQuinterMFC const k = Schluessel(L"M", L"Kanal1", L"Ort", L"Pegel", L"Max", L"S");
        CDatenBox* box = baum.gruppe.EzakeweBoxHolen(k, fall.weitere);
        auto* ez = dynamic_cast<CDatenBoxEzakewe*>(box);
        ASSERT_NE(ez, nullptr);
        EXPECT_EQ(ez->name, CString(fall.name));
        EXPECT_EQ(ez->eltern, &baum.gruppe);
        EXPECT_EQ(ez->wurzel, &baum.wurzel);
        // The new box takes its measurement collection from the group, so references made later
        // belong to the same set of measurements.
        EXPECT_EQ(ez->datenReferenzBox->DieMRefSammlung(), &baum.sammlung);
        EXPECT_EQ(ez->quinter, k);
        EXPECT_EQ(ez->datenQuinter, k);
        EXPECT_EQ(ez->hauptBox, nullptr);
        // The columns plus the main box: 5 + 1 = 6 without the further column, 6 + 1 = 7 with it.
        EXPECT_EQ(baum.liste.GetCount(), static_cast<int>(fall.untertypen.size()) + 1);
        // The main box is registered before its columns, so it stands at the head of the list.
        EXPECT_EQ(baum.liste.GetHead(), ez);

        std::vector<CDatenBox*> const teile = baum.Kinder(*ez);
        ASSERT_EQ(teile.size(), fall.untertypen.size());
        for (size_t i = 0; i < teile.size(); ++i) {
            auto* teil = dynamic_cast<CDatenBoxEzakewe*>(teile[i]);
            ASSERT_NE(teil, nullptr);
            EXPECT_EQ(teil->typ, 5);
            EXPECT_EQ(teil->untertyp, fall.untertypen[i]);
            EXPECT_EQ(teil->name, fall.namen[i]);
            // Columns point back to the main box, while the main box itself has a null hauptBox;
            // that pointer tells the two apart, as both have the same class and type.
            EXPECT_EQ(teil->hauptBox, ez);
            EXPECT_EQ(teil->datenquellenArten, 0x601u);
            EXPECT_EQ(teil->quinter, k);
            EXPECT_EQ(teil->datenQuinter, k);
            EXPECT_EQ(teil->GruppenUntertyp(), 19);
            // The path starts at the group and leaves out the root's name: "Einzahlkennwerte / Max
            // / Value", without "Inhalt".
            EXPECT_EQ(teil->PfadName(), CString(L"Einzahlkennwerte / ") + fall.name + L" / " + fall.namen[i]);
        }
        // Listed in child order, which differs from the order in the construction test: the
        // learned average comes before the unit. The loop compares by index and would fail if this
        // order changed.
        std::vector<CDatenBoxEzakewe*> const felder = {ez->wertBox,   ez->grenzBox,   ez->positionBox,
                                                       ez->lernMwBox, ez->einheitBox, ez->zusatzBox};
        // Runs over the six fields, not over the children, so that with five columns the sixth
        // field is checked to be null.
        for (size_t i = 0; i < felder.size(); ++i)
            EXPECT_EQ(felder[i], i < teile.size() ? teile[i] : nullptr) << i;

        // Asked again, with either `weitere`, the box is found and nothing is made.
        EXPECT_EQ(baum.gruppe.EzakeweBoxHolen(k, 1 - fall.weitere), ez);
        // The first request fixes the columns. A box made with 0 does not gain the sixth one when
        // it is later asked for with 1, and one made with 1 does not lose it.
        EXPECT_EQ(baum.liste.GetCount(), static_cast<int>(fall.untertypen.size()) + 1);
        // Another sensor is another quantity; a key differing in letter case too.
        CDatenBox* zweite = baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"Kanal1", L"Ort", L"Pegel", L"Max", L"T"), 0);
        EXPECT_NE(zweite, ez);
        CDatenBox* dritte = baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"kanal1", L"Ort", L"Pegel", L"Max", L"S"), 0);
        EXPECT_NE(dritte, ez);
        EXPECT_NE(dritte, zweite);
        // Only the three main boxes hang directly below the group; their columns are one level
        // deeper.
        EXPECT_EQ(baum.Kinder(baum.gruppe).size(), 3u);
    }
}

TEST(DatenBoxArten, SingleValueColumnNamesInGerman) {
    // Has to be in force before the getter runs, because the columns receive their names when they
    // are made.
    ArtenSprache const sprache(ArtenDeutsch);
    ArtenBaum baum;
    // The argument 2 also brings the sixth column, so the getter accepts more than 0 and 1 as a
    // request for it.
    auto* ez =
        dynamic_cast<CDatenBoxEzakewe*>(baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"I", L"P", L"S"), 2));
    ASSERT_NE(ez, nullptr);
    std::vector<CString> namen;
    for (CDatenBox* teil : baum.Kinder(*ez))
        namen.push_back(teil->name);
    EXPECT_EQ(namen, (std::vector<CString>{L"Wert", L"Grenze", L"Position", L"Lern-MW", L"Einheit",
                                           L"weitere Informationen"}));
}

// The boxes are asked for in the order B, C, A and must end up as A, B, C: the getter inserts by
// key and does not append. Only the parameter differs between the keys.
TEST(DatenBoxArten, SingleValueBoxesStayInKeyOrder) {
    ArtenBaum baum;
    CDatenBox* b = baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"I", L"B", L"S"), 0);
    CDatenBox* c = baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"I", L"C", L"S"), 0);
    CDatenBox* a = baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"I", L"A", L"S"), 0);
    EXPECT_EQ(baum.Kinder(baum.gruppe), (std::vector<CDatenBox*>{a, b, c}));
}

TEST(DatenBoxArten, StoringAResultFormatsTheProtocolText) {
    struct Fall {
        // Without display options the text has two decimals, so the first two rows expect the same
        // result.
        int nachkommastellen;  // -1: no display options
        // The learned average is stored in the reference but does not appear in the text, which
        // joins only value, limit and position with " / ".
        float wert, grenze, position, lernMw;
        // Five is a minimum width, so 1.5 gives " 1.50" while longer numbers simply grow. Halves
        // round to even: with no decimals 2.5 becomes 2 and 3.5 becomes 4. A small negative keeps
        // its sign as "-0", and 1234.5678 shows the nearest float, 1234.5677.
        wchar_t const* text;  // Python's "%5.Nf" of the float32 values
    } const faelle[] = {
        {-1, 1.5f, 10.0f, -3.25f, 7.0f, L" 1.50 / 10.00 / -3.25"},
        {2, 1.5f, 10.0f, -3.25f, 7.0f, L" 1.50 / 10.00 / -3.25"},
        {0, 2.5f, 3.5f, -0.4f, 0.0f, L"    2 /     4 /    -0"},
        {4, 1234.5678f, 0.1f, 1e-5f, 1.0f, L"1234.5677 / 0.1000 / 0.0000"},
        {9, 0.1f, 2.5f, -7.0f, 1.0f, L"0.100000001 / 2.500000000 / -7.000000000"},
        {2, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
         -std::numeric_limits<float>::infinity(), 0.0f, L"  nan /   inf /  -inf"},
    };
    for (Fall const& fall : faelle) {
        ArtenBaum baum;
        CDarstellOptionen optionen;
        // With -1 the presentation is left as the tree made it, which is the case without options.
        if (fall.nachkommastellen >= 0) {
            optionen.protokollSeite.nachkommastellen = fall.nachkommastellen;
            optionen.FlagsBerechnen();
            baum.praesentation.optionen = &optionen;
        }
        auto* ez = static_cast<CDatenBoxEzakewe*>(
            baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"I", L"P", L"S"), 1));
        CDatenReferenz* ref = ez->NeueReferenz(baum.sammlung.NeueMessung(), 0);
        ASSERT_NE(ref, nullptr);
        ez->WerteSetzen(ref, fall.wert, fall.grenze, fall.position, fall.lernMw, L"dB", L"Hinweis");
        EXPECT_EQ(ref->TextWert(), CString(fall.text)) << fall.nachkommastellen;
        // NaN is not equal to itself, so it needs the second condition. The infinities in the same
        // row compare equal and can use the plain checks below.
        EXPECT_TRUE(ref->FWert() == fall.wert || (std::isnan(ref->FWert()) && std::isnan(fall.wert)));
        EXPECT_EQ(ref->FGrenze(), fall.grenze);
        EXPECT_EQ(ref->FPosition(), fall.position);
        EXPECT_EQ(ref->FLernMW(), fall.lernMw);
        // Unit and additional text are stored in the box, not in the reference, so they are shared
        // by its measurements.
        EXPECT_EQ(ez->einheit, CString(L"dB"));
        EXPECT_EQ(ez->zusatzText, CString(L"Hinweis"));
    }
}

// Values belong to one reference, while unit and additional text belong to the box and are
// overwritten by each call.
TEST(DatenBoxArten, TheLastResultSetsTheUnitOfTheWholeBox) {
    ArtenBaum baum;
    auto* ez =
        static_cast<CDatenBoxEzakewe*>(baum.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"I", L"P", L"S"), 0));
    CDatenReferenz* erste = ez->NeueReferenz(baum.sammlung.NeueMessung(), 0);
    CDatenReferenz* zweite = ez->NeueReferenz(baum.sammlung.NeueMessung(), 0);
    ez->WerteSetzen(erste, 1, 2, 3, 4, L"dB", L"eins");
    // A null text empties the additional text; it does not leave the earlier "eins" standing.
    ez->WerteSetzen(zweite, 5, 6, 7, 8, L"mm/s", nullptr);
    EXPECT_EQ(ez->einheit, CString(L"mm/s"));
    EXPECT_TRUE(ez->zusatzText.IsEmpty());
    // The text is formatted when the values are stored, so the later call for the other
    // measurement does not touch it.
    EXPECT_EQ(erste->TextWert(), CString(L" 1.00 /  2.00 /  3.00"));
    EXPECT_EQ(erste->FLernMW(), 4.0f);
    EXPECT_EQ(ez->datenReferenzBox->Anzahl(), 2u);
    // Without a reference only the box's texts change.
    ez->WerteSetzen(nullptr, 9, 9, 9, 9, L"Hz", L"x");
    EXPECT_EQ(ez->einheit, CString(L"Hz"));
    // A null reference is not redirected to the last one used: the second measurement keeps 5 and
    // not 9.
    EXPECT_EQ(zweite->FWert(), 5.0f);
}

TEST(DatenBoxArten, KeyTextsOfSingleValueAndInfoBoxes) {
    CMessungReferenzSammlung sammlung;
    CDatenBoxEzakewe ez;
    ez.Initialisieren(&sammlung, 5, 26);
    ez.QuinterSetzen(Schluessel(L"Lauf 1", L"Kanal A", L"Ort", L"Pegel max", L"P", L"Sensor x"), true);
    // Type and subtype come first, then five key parts, each after an underscore, with blanks
    // turned into underscores. The sensor does not enter the text.
    EXPECT_EQ(Schluesseltext(ez), CString(L"5-26_Lauf_1_Kanal_A_Ort_Pegel_max_P"));
    ez.QuinterSetzen(Schluessel(L"", L"", L"", L"", L"", L""), true);
    // Empty parts keep their separators, which leaves five underscores, one for each part.
    EXPECT_EQ(Schluesseltext(ez), CString(L"5-26_____"));

    CDatenBoxInfo info;
    info.Initialisieren(&sammlung, 3, 6);
    info.name = L"Wave File";
    // For this subtype an info box appends its name, and here the blank stays a blank, unlike in
    // the single-value key.
    EXPECT_EQ(Schluesseltext(info), CString(L"3-6_Wave File"));
    info.Initialisieren(&sammlung, 3, 33);
    // Subtype 33 yields the two numbers only, with neither a name nor a separator after them.
    EXPECT_EQ(Schluesseltext(info), CString(L"3-33"));

    // Long keys end at the buffer, terminated.
    CString const lang(L'x', 400);
    ez.QuinterSetzen(Schluessel(lang, lang, L"", L"", L"", L""), true);
    CString const t = Schluesseltext(ez);
    // SchluesselLaenge counts the terminator, so the longest text is one character shorter.
    EXPECT_EQ(t.GetLength(), CDatenBox::SchluesselLaenge - 1);
    EXPECT_EQ(t.Left(6), CString(L"5-26_x"));
    info.Initialisieren(&sammlung, 3, 6);
    info.name = lang;
    // The full text would be "3-6_" plus 400 characters, 404 in all. The check therefore holds
    // only while SchluesselLaenge is at most 405; a larger buffer needs a longer name here.
    EXPECT_EQ(Schluesseltext(info).GetLength(), CDatenBox::SchluesselLaenge - 1);
}

TEST(DatenBoxArten, InfoGetterNamesTheParameterForSpeedChannelSubtypes) {
    // The range goes beyond the special subtypes at both ends and covers the gap from 43 to 47, so
    // the ordinary case is checked on each side of the limits.
    for (int untertyp = 30; untertyp <= 50; ++untertyp) {
        ArtenBaum baum;
        CDatenBox* box = baum.gruppe.InfoBoxHolen(L"Rad 1", untertyp);
        auto* info = dynamic_cast<CDatenBoxInfo*>(box);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->IstTyp(3, untertyp));
        EXPECT_EQ(info->name, CString(L"Rad 1"));
        // The constructor leaves inTabelle true; the getter clears it for the boxes it makes.
        EXPECT_FALSE(info->inTabelle);
        EXPECT_EQ(info->eltern, &baum.gruppe);
        EXPECT_EQ(baum.liste.GetCount(), 1);
        SQuinterTexte const& t = info->texte;
        // The texts are copied from the group unchanged, even where the key's parameter is
        // replaced. For subtype 32 the text still says "P" while the key says "Rad 1".
        EXPECT_EQ(t.mode + t.channel + t.location + t.instrument + t.parameter + t.sensor, CString(L"MCLIPS"));
        // For these subtypes the name takes the parameter's place in both keys, so boxes with
        // different names get different keys under one group. The rest keep the group's "P".
        bool const parameterIstName = (untertyp >= 32 && untertyp <= 42) || untertyp == 48 || untertyp == 49;
        CString const parameter = parameterIstName ? CString(L"Rad 1") : CString(L"P");
        EXPECT_EQ(info->quinter.Parameter(), parameter) << untertyp;
        EXPECT_EQ(info->datenQuinter.Parameter(), parameter) << untertyp;
        EXPECT_EQ(info->quinter.Instrument(), CString(L"I"));
        EXPECT_EQ(info->datenQuinter.Sensor(), CString(L"S"));

        EXPECT_EQ(baum.gruppe.InfoBoxHolen(L"Rad 1", untertyp), box);
        // The name is compared with regard to letter case, and the next line shows that the
        // subtype counts as well. Each of the two requests makes a new box.
        EXPECT_NE(baum.gruppe.InfoBoxHolen(L"rad 1", untertyp), box);
        EXPECT_NE(baum.gruppe.InfoBoxHolen(L"Rad 1", untertyp + 1), box);
        // The first box and the two made just above; the repeated request added none.
        EXPECT_EQ(baum.liste.GetCount(), 3);
    }
}

TEST(DatenBoxArten, InfoReferencesTakeTheMeasurementsText) {
    struct Fall {
        // Subtypes 1, 2, 3, 5, 44 and 47 take their text from the measurement. The others in the
        // table start with an empty text that a setter has to fill.
        int untertyp;
        wchar_t const* text;  // null: the measurement's time text
    } const faelle[] = {{1, nullptr},     {2, L"SN-17"}, {3, L"Typ-A"}, {5, L"Stand-3"}, {44, L"Basis-B"},
                        {47, L"Linie-2"}, {6, L""},      {7, L""},      {32, L""},       {36, L""}};
    for (Fall const& fall : faelle) {
        CMessungReferenzSammlung sammlung;
        CMessungReferenz* messung = sammlung.NeueMessung();
        messung->EigenschaftenSetzen(1700000000, L"SN-17", L"Typ-A", L"Basis-B", L"Stand-3", L"Linie-2");
        // The time text is built from the properties, so this has to follow EigenschaftenSetzen
        // and come before the reference is made.
        messung->ZeitTextBilden();
        CDatenBoxInfo info;
        info.Initialisieren(&sammlung, 3, fall.untertyp);
        CDatenReferenz* ref = info.NeueReferenz(messung, 0);
        ASSERT_NE(ref, nullptr);
        if (fall.text == nullptr) {
            // Without this check two empty texts would match and the comparison below would prove
            // nothing.
            EXPECT_FALSE(messung->ZeitText().IsEmpty());
            EXPECT_EQ(ref->TextWert(), messung->ZeitText());
        } else {
            EXPECT_EQ(ref->TextWert(), CString(fall.text)) << fall.untertyp;
        }
        // A second call finds the reference and sets the text again.
        ref->TextWertSetzen(L"anders");
        EXPECT_EQ(info.NeueReferenz(messung, 0), ref);
        // True means that "anders" survived. That is expected for 6, 7, 32 and 36, which the
        // measurement does not feed; for the other subtypes the second call overwrites it.
        EXPECT_EQ(ref->TextWert() == L"anders", fall.untertyp >= 6 && fall.untertyp != 44 && fall.untertyp != 47)
            << fall.untertyp;
    }
}

// Follows one reference through the setters. The additional info is looked up in the store under
// the box's name, and the return value says whether an entry was found.
TEST(DatenBoxArten, InfoSettersAndTheStoresAdditionalInfo) {
    CMessungReferenzSammlung sammlung;
    CDatenBoxInfo info;
    info.Initialisieren(&sammlung, 3, 6);
    info.name = L"WaveFileName";
    CDatenReferenz* ref = info.NeueReferenz(sammlung.NeueMessung(), 0);
    info.TextWertSetzen(L"1.25", ref);
    EXPECT_EQ(ref->TextWert(), CString(L"1.25"));
    // A null reference is accepted and has no effect.
    info.TextWertSetzen(L"x", nullptr);

    CGtrInfoStore speicher;
    speicher.ZusatzInfoSetzen(L"WaveFileName", L"lauf.wav");
    // Differs from the entry before only in letter case. Both have to exist side by side, and the
    // lookup must pick the exact spelling.
    speicher.ZusatzInfoSetzen(L"wavefilename", L"klein.wav");
    EXPECT_TRUE(info.ZusatzInfoUebernehmen(&speicher, ref));
    EXPECT_EQ(ref->TextWert(), CString(L"lauf.wav"));
    // An entry with an empty value still counts as found: the call returns true and empties the
    // text. Only the return value distinguishes this from a missing entry.
    speicher.ZusatzInfoSetzen(L"WaveFileName", L"");
    EXPECT_TRUE(info.ZusatzInfoUebernehmen(&speicher, ref));
    EXPECT_TRUE(ref->TextWert().IsEmpty());
    // Put in so that the next check can see the text being cleared: a failed lookup must not leave
    // the former value standing.
    ref->TextWertSetzen(L"alt");
    info.name = L"Fehlt";
    EXPECT_FALSE(info.ZusatzInfoUebernehmen(&speicher, ref));
    EXPECT_TRUE(ref->TextWert().IsEmpty());
    ref->TextWertSetzen(L"alt");
    EXPECT_FALSE(info.ZusatzInfoUebernehmen(nullptr, ref));
    EXPECT_TRUE(ref->TextWert().IsEmpty());
    EXPECT_FALSE(info.ZusatzInfoUebernehmen(&speicher, nullptr));

    // A start value other than zero shows that the output stays untouched when there is no valid
    // number. Callers have to look at the return value first.
    float zahl = 3.0f;
    EXPECT_FALSE(info.ZahlenWert(zahl));
    EXPECT_EQ(zahl, 3.0f);
    info.zahlGueltig = true;
    info.zahlenWert = -0.5f;
    EXPECT_TRUE(info.ZahlenWert(zahl));
    EXPECT_EQ(zahl, -0.5f);
}

// A name counts as system info if it begins with "{" or equals one of two fixed names exactly. The
// closing brace is not needed, a brace further on does not count, and neither another letter case
// nor a trailing blank is tolerated.
TEST(DatenBoxArten, SystemInfos) {
    struct Fall {
        wchar_t const* name;
        bool system;
    } const faelle[] = {{L"{SoftwareVersion}", true},
                        {L"{", true},
                        {L"GeneralDbVersion", true},
                        {L"CandidateDbVersion", true},
                        {L"generaldbversion", false},
                        {L"x{", false},
                        {L"", false},
                        {L"GeneralDbVersion ", false}};
    for (Fall const& fall : faelle) {
        CDatenBoxInfo info;
        info.name = fall.name;
        EXPECT_EQ(info.IstSystemInfo(), fall.system) << platform::ToUtf8(fall.name);
    }
}

TEST(DatenBoxArten, InfoBoxesCountLoadedDataOnlyBelowThem) {
    CMessungReferenzSammlung sammlung;
    CDatenBoxInfo info;
    info.Initialisieren(&sammlung, 3, 35);
    info.NeueReferenz(sammlung.NeueMessung(), 0);
    // Reference and flag are both set, so the box does hold loaded data; the two checks below show
    // that it still does not count its own.
    info.geladen = true;
    EXPECT_FALSE(info.HatDatenGeladen(false));
    EXPECT_FALSE(info.HatDatenGeladen(true));
    // An info box below counts only what is below it in turn.
    CDatenBoxInfo unten;
    unten.Initialisieren(&sammlung, 3, 36);
    info.UnterboxEinfuegen(&unten, nullptr);
    unten.NeueReferenz(sammlung.NeueMessung(), 0);
    unten.geladen = true;
    // The argument true includes the boxes below, but the only one there is an info box, which
    // leaves out its own data too.
    EXPECT_FALSE(info.HatDatenGeladen(true));
    CDatenBox blatt;
    // An ordinary box of another type, which does count its own loaded data. It is placed two
    // levels down to show that the search passes through the info box between.
    blatt.Initialisieren(&sammlung, 4, 8);
    unten.UnterboxEinfuegen(&blatt, nullptr);
    blatt.NeueReferenz(sammlung.NeueMessung(), 0);
    blatt.geladen = true;
    // With false the boxes below are ignored, and nothing is left to count.
    EXPECT_FALSE(info.HatDatenGeladen(false));
    EXPECT_TRUE(info.HatDatenGeladen(true));
    // HatDaten differs from HatDatenGeladen here: the box's own reference is enough, even without
    // looking below.
    EXPECT_TRUE(info.HatDaten(false));
}

// Every box kind as the data page makes it: constructed, initialised, given its texts and keys
// through its setters and given one measurement's data.
TEST(DatenBoxArten, EveryKindThroughItsSetters) {
    // The column's expected name "Further information" is a resource text, so the language has to
    // be fixed.
    ArtenSprache const sprache(ArtenEnglisch);
    struct Fall {
        char const* art;
        // Returns a box that the tree owns. Boxes made with new are therefore added to the list at
        // once; those from the getters are already in it and must not be added again, or they
        // would be deleted twice.
        std::function<CDatenBox*(ArtenBaum&, CMessungReferenz*)> machen;
        char const* klasse;
        int typ, untertyp;
        uint32_t quellen;
        wchar_t const* name;
        // Null means that the box must have no reference for the measurement; an empty text means
        // that there is one, but without text.
        wchar_t const* textWert;  // of the measurement's reference
    };
    Fall const faelle[] = {
        {"group",
         [](ArtenBaum& b, CMessungReferenz*) {
             auto* g = new CDatenBox;
             b.liste.AddTail(g);
             g->Initialisieren(&b.sammlung, 2, 20);
             g->name = L"Spectra";
             b.wurzel.UnterboxEinfuegen(g, b.wurzel.Einfuegeposition(g));
             return g;
         },
         "CDatenBox", 2, 20, 1, L"Spectra", nullptr},
        {"limit curves",
         [](ArtenBaum& b, CMessungReferenz* m) {
             CDatenBox* z = b.gruppe.ZKTBoxHolen(L"M", L"C", L"L", L"Terz", L"Pegel");
             // The getter does not take a subtype, so it is set afterwards; the mask 12 is
             // expected for the box in this state.
             z->UntertypSetzen(7);
             z->NeueReferenz(m, 0x40);
             return z;
         },
         "CDatenBoxZKT", 4, 7, 12, L"Terz", L""},
        {"single value",
         [](ArtenBaum& b, CMessungReferenz* m) {
             auto* ez = static_cast<CDatenBoxEzakewe*>(
                 b.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"Pegel", L"Max", L"S"), 0));
             ez->WerteSetzen(ez->NeueReferenz(m, 0), 1.0f, 2.0f, 3.0f, 4.0f, L"dB", L"");
             return static_cast<CDatenBox*>(ez);
         },
         "CDatenBoxEzakewe", 5, 0, 0x60B, L"Max", L" 1.00 /  2.00 /  3.00"},
        {"single-value column",
         [](ArtenBaum& b, CMessungReferenz* m) {
             // The 1 is needed here: without it the sixth column is not made and zusatzBox stays
             // null.
             auto* ez = static_cast<CDatenBoxEzakewe*>(
                 b.gruppe.EzakeweBoxHolen(Schluessel(L"M", L"C", L"L", L"Pegel", L"Max", L"S"), 1));
             // A column has data through its main box.
             ez->NeueReferenz(m, 0);
             // The column needs a reference of its own as well, because the loop below asks the
             // column for it and not the main box.
             ez->zusatzBox->NeueReferenz(m, 0);
             return static_cast<CDatenBox*>(ez->zusatzBox);
         },
         "CDatenBoxEzakewe", 5, 29, 0x601, L"Further information", L""},
        {"info, text value",
         [](ArtenBaum& b, CMessungReferenz* m) {
             auto* info = static_cast<CDatenBoxInfo*>(b.gruppe.InfoBoxHolen(L"Welle", 33));
             info->TextWertSetzen(L"2.5", info->NeueReferenz(m, 0));
             return static_cast<CDatenBox*>(info);
         },
         "CDatenBoxInfo", 3, 33, 0xB, L"Welle", L"2.5"},
        {"info, additional info",
         [](ArtenBaum& b, CMessungReferenz* m) {
             auto* info = static_cast<CDatenBoxInfo*>(b.gruppe.InfoBoxHolen(L"Pruefer", 6));
             // The store ends with this function, while the text is compared later, so the
             // reference has to keep its own copy of "Meier".
             CGtrInfoStore speicher;
             speicher.ZusatzInfoSetzen(L"Pruefer", L"Meier");
             // EXPECT_TRUE is usable here, but an ASSERT_ macro would not compile, since it
             // returns without a value from a function that has to return a box.
             EXPECT_TRUE(info->ZusatzInfoUebernehmen(&speicher, info->NeueReferenz(m, 0)));
             return static_cast<CDatenBox*>(info);
         },
         "CDatenBoxInfo", 3, 6, 0x403, L"Pruefer", L"Meier"},
        {"info, serial",
         [](ArtenBaum& b, CMessungReferenz* m) {
             // No setter is called: subtype 2 takes the serial number from the measurement when
             // the reference is made.
             CDatenBox* info = b.gruppe.InfoBoxHolen(L"Serial number", 2);
             info->NeueReferenz(m, 0);
             return info;
         },
         "CDatenBoxInfo", 3, 2, 0x403, L"Serial number", L"SN-1"},
        {"reports",
         [](ArtenBaum& b, CMessungReferenz* m) {
             auto* box = new CDatenBoxBerichte;
             b.liste.AddTail(box);
             box->Initialisieren(&b.sammlung, 6, 12);
             box->name = L"Measurement report";
             b.gruppe.UnterboxEinfuegen(box, nullptr);
             box->NeueReferenz(m, 0)->TextWertSetzen(L"Bericht");
             return static_cast<CDatenBox*>(box);
         },
         "CDatenBoxBerichte", 6, 12, 3, L"Measurement report", L"Bericht"},
        {"all infos",
         [](ArtenBaum& b, CMessungReferenz*) {
             auto* box = new CDatenBoxAlleInfos;
             b.liste.AddTail(box);
             box->Initialisieren(&b.sammlung, 2, 16);
             box->name = L"General Information";
             b.wurzel.UnterboxEinfuegen(box, nullptr);
             return static_cast<CDatenBox*>(box);
         },
         "CDatenBoxAlleInfos", 2, 16, 3, L"General Information", nullptr},
        {"extra",
         [](ArtenBaum& b, CMessungReferenz* m) {
             auto* box = new CDatenBoxExtra;
             b.liste.AddTail(box);
             box->Initialisieren(&b.sammlung, 2, 18);
             box->name = L"Extra";
             b.gruppe.UnterboxEinfuegen(box, nullptr);
             box->NeueReferenz(m, 0);
             return static_cast<CDatenBox*>(box);
         },
         "CDatenBoxExtra", 2, 18, 1, L"Extra", L""},
        {"extraction",
         [](ArtenBaum& b, CMessungReferenz*) {
             // GetRuntimeClass reports "CDatenBox" for this box and for the mode-curve one, so
             // MFC's runtime class does not tell them from a plain group; a dynamic_cast does.
             auto* box = new CDatenBoxExtraktion;
             b.liste.AddTail(box);
             box->Initialisieren(&b.sammlung, 2, 24);
             box->name = L"Extractions";
             b.wurzel.UnterboxEinfuegen(box, nullptr);
             // The group has no reference in this case, yet the box is expected to report data
             // once it is entered as a source.
             box->quellBoxen.AddTail(&b.gruppe);
             return static_cast<CDatenBox*>(box);
         },
         "CDatenBox", 2, 24, 1, L"Extractions", nullptr},
        {"mode-curve extraction",
         [](ArtenBaum& b, CMessungReferenz* m) {
             CDatenBox* quelle = b.gruppe.ZKTBoxHolen(L"M", L"C", L"L", L"Terz", L"Pegel");
             quelle->UntertypSetzen(7);
             quelle->NeueReferenz(m, 0x40);
             auto* box = new CDatenBoxExtraktModeKurven;
             b.liste.AddTail(box);
             box->Initialisieren(&b.sammlung, 7, 7);
             box->name = L"Pegel";
             box->extraktionsArt = CDatenBoxExtraktModeKurven::ArtAbstandGrenze;
             box->ordnungsMarken = false;
             // A local list that is gone when the function returns, so the box has to take over
             // the entries and cannot keep a pointer to the list.
             CObList quellen;
             quellen.AddTail(quelle);
             box->QuellBoxenSetzen(quellen);
             b.wurzel.UnterboxEinfuegen(box, nullptr);
             return static_cast<CDatenBox*>(box);
         },
         "CDatenBox", 7, 7, 12, L"Pegel", nullptr},
    };
    for (Fall const& fall : faelle) {
        // A new tree per row, so the boxes and measurements of one kind cannot influence the next.
        ArtenBaum baum;
        CMessungReferenz* messung = baum.sammlung.NeueMessung();
        // Only the serial number reappears in the table. The time text is not built, as no row
        // uses it.
        messung->EigenschaftenSetzen(1700000000, L"SN-1", L"Typ", L"Basis", L"Stand", L"Linie");
        CDatenBox* box = fall.machen(baum, messung);
        ASSERT_NE(box, nullptr) << fall.art;
        EXPECT_STREQ(box->GetRuntimeClass()->m_lpszClassName, fall.klasse) << fall.art;
        EXPECT_EQ(box->typ, fall.typ) << fall.art;
        EXPECT_EQ(box->untertyp, fall.untertyp) << fall.art;
        EXPECT_EQ(box->datenquellenArten, fall.quellen) << fall.art;
        EXPECT_EQ(box->name, CString(fall.name)) << fall.art;
        EXPECT_EQ(box->wurzel, &baum.wurzel) << fall.art;
        EXPECT_TRUE(box->LiegtUnter(&baum.wurzel)) << fall.art;
        // The extraction box has data through its sources, the others through their references.
        EXPECT_EQ(box->HatDaten(false), fall.textWert != nullptr || fall.untertyp == 24 || fall.typ == 7) << fall.art;
        CDatenReferenz* ref = box->DRefZurMessung(messung);
        // Includes the two extraction boxes, which report data but hold no reference themselves;
        // having data does not imply that this lookup succeeds.
        if (fall.textWert == nullptr) {
            EXPECT_EQ(ref, nullptr) << fall.art;
        } else {
            ASSERT_NE(ref, nullptr) << fall.art;
            EXPECT_EQ(ref->TextWert(), CString(fall.textWert)) << fall.art;
        }
    }
}
