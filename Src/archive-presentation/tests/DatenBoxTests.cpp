// The data box's fields at construction, its kinds' run-time classes, its references, the
// summary text and the group entries of its context menu.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxAlleInfos.h"
#include "archive-presentation/data-boxes/DatenBoxBerichte.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/DatenBoxExtra.h"
#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "PellionTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the resource language of the thread for one test.
class Sprache {
public:
    // The initialiser list reads the current language before the body sets the new one, so the
    // destructor can put it back even when an ASSERT leaves the test early.
    explicit Sprache(LANGID sprache) : m_vorher(platform::GetResourceLanguage()) {
        platform::SetResourceLanguage(sprache);
    }
    ~Sprache() { platform::SetResourceLanguage(m_vorher); }

private:
    LANGID m_vorher;
};

LANGID const Englisch = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
LANGID const Deutsch = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);

// A root with a group below it and a box below the group, all on one collection.
struct KleinerBaum {
    // Builds the tree from the top down: the group hangs on the root before the leaf hangs on the
    // group. The leaf's insertion therefore meets a group that already belongs to the root.
    KleinerBaum() {
        wurzel.Initialisieren(&sammlung, 1, 0);
        // The root is its own root. This is set after Initialisieren, which is expected to clear
        // the pointer on a box, and before the insertions, after which the boxes below are
        // expected to hold it too.
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Inhalt";
        gruppe.Initialisieren(&sammlung, 2, 20);
        gruppe.name = L"Spektren";
        wurzel.UnterboxEinfuegen(&gruppe, nullptr);
        blatt.Initialisieren(&sammlung, 4, 7);
        blatt.name = L"Pegel";
        gruppe.UnterboxEinfuegen(&blatt, nullptr);
    }

    // Declared first and so destroyed last: the three boxes were initialised with its address and
    // go before it does.
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    CDatenBox gruppe;
    CDatenBox blatt;
};

// Records the menu entries the boxes add; the menu is never read.
class MenueProtokoll : public pellion::PellionWindows {
public:
    // Registering replaces the window library for the whole process, not for one box. The earlier
    // one is read first and put back by the destructor, so a protocol made inside a loop lasts for
    // one case only.
    MenueProtokoll() : m_vorher(pellion::GetPellionWindows()) { pellion::RegisterPellionWindows(this); }
    ~MenueProtokoll() override { pellion::RegisterPellionWindows(m_vorher); }

    // Answers from the counter instead of the menu, which is what lets the tests pass a pointer to
    // no real menu.
    int MenuCount(CMenu*) override { return anzahl; }
    // Keeps the position exactly as the box asked for it, without working out where the entry
    // would land. The counter grows with each call, so a later MenuCount sees the entries added so
    // far.
    void InsertMenuEntry(CMenu*, int position, unsigned id, CString const& text) override {
        eintraege.push_back({position, id, text});
        ++anzahl;
    }
    void DisableMenuEntry(CMenu*, unsigned id) override { gesperrt.push_back(id); }
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return IDCANCEL; }
    // Runs the work at once on the calling thread and passes its result on. The work receives a
    // null progress object here.
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        return arbeit(nullptr);
    }

    struct Eintrag {
        int position;
        unsigned id;
        CString text;
    };
    // Starts at three to stand for a menu that already has entries. The position expected for the
    // first added entry depends on this number.
    int anzahl = 3;
    std::vector<Eintrag> eintraege;
    std::vector<unsigned> gesperrt;

private:
    pellion::PellionWindows* m_vorher;
};

// Gives a non-null address that is no CMenu at all. It may be passed on and compared but never
// dereferenced; MenueProtokoll keeps to this by ignoring its menu arguments.
CMenu* IrgendeinMenue() {
    static int menue;
    return reinterpret_cast<CMenu*>(&menue);
}

}  // namespace

// Several of these defaults are not zero: the four colours start at 0, 1, 2 and 4, the source
// kinds at 1, the column limit at 16000 and the export sub-format at -1. Clearing the memory of a
// box would therefore not give the same state.
TEST(DatenBox, FieldsAtConstruction) {
    CDatenBox box;
    EXPECT_EQ(box.typ, 0);
    EXPECT_EQ(box.untertyp, 0);
    EXPECT_TRUE(box.name.IsEmpty());
    EXPECT_TRUE(box.quinter.IsEmpty());
    EXPECT_EQ(box.datenReferenzBox, nullptr);
    EXPECT_EQ(box.eltern, nullptr);
    EXPECT_EQ(box.wurzel, nullptr);
    EXPECT_TRUE(box.unterboxen.IsEmpty());
    EXPECT_FALSE(box.geladen);
    EXPECT_EQ(box.datenquellenArten, 1u);
    EXPECT_EQ(box.farbe, 0u);
    EXPECT_EQ(box.grenzFarbe, 1u);
    EXPECT_EQ(box.zusatzFarbe, 2u);
    EXPECT_EQ(box.auswerteFarbe, 4u);
    EXPECT_FALSE(box.zusatzMerker);
    EXPECT_FALSE(box.ausgewertet);
    EXPECT_EQ(box.baumEintrag, nullptr);
    EXPECT_EQ(box.layoutWurzel, nullptr);
    EXPECT_EQ(box.praesentation, nullptr);
    EXPECT_EQ(box.maxSpalten, 16000);
    EXPECT_EQ(box.exportUnterformat, -1);
    CDatenBoxWurzel wurzel;
    EXPECT_EQ(wurzel.boxListe, nullptr);
    EXPECT_TRUE(wurzel.rueckruf.IsNull());
}

TEST(DatenBox, KindsRunTimeClassesTypesAndSources) {
    CDatenBox box;
    CDatenBoxWurzel wurzel;
    CDatenBoxExtra extra;
    CDatenBoxBerichte berichte;
    CDatenBoxAlleInfos alleInfos;
    CDatenBoxExtraktion extraktion;
    CDatenBoxExtraktModeKurven modeKurven;
    CDatenBoxZKT zkt;
    CDatenBoxEzakewe ezakewe;
    CDatenBoxInfo info;
    struct Fall {
        CDatenBox const* box;
        char const* klasse;  // name of its run-time class
        int typ;
        uint32_t quellen;
    } const faelle[] = {
        {&box, "CDatenBox", 0, 1},
        // The root and the extraction boxes have no run-time class of their own.
        {&wurzel, "CDatenBox", 0, 1},
        {&extraktion, "CDatenBox", 7, 1},
        {&modeKurven, "CDatenBox", 7, 12},
        {&extra, "CDatenBoxExtra", 0, 1},
        {&berichte, "CDatenBoxBerichte", 6, 3},
        {&alleInfos, "CDatenBoxAlleInfos", 2, 3},
        {&zkt, "CDatenBoxZKT", 4, 1},
        {&ezakewe, "CDatenBoxEzakewe", 5, 0x60B},
        {&info, "CDatenBoxInfo", 3, 3},
    };
    // GetRuntimeClass is virtual, and a class that declares no run-time class of its own inherits
    // the answer of its base. The name tells the kinds apart, while IsKindOf climbs the base
    // classes and so must hold for all rows.
    for (Fall const& fall : faelle) {
        EXPECT_STREQ(fall.box->GetRuntimeClass()->m_lpszClassName, fall.klasse);
        EXPECT_TRUE(fall.box->IsKindOf(RUNTIME_CLASS(CDatenBox))) << fall.klasse;
        EXPECT_EQ(fall.box->typ, fall.typ) << fall.klasse;
        EXPECT_EQ(fall.box->datenquellenArten, fall.quellen) << fall.klasse;
    }
    // The opposite direction: a plain box is not one of the derived kinds, since IsKindOf looks
    // only upwards.
    EXPECT_FALSE(box.IsKindOf(RUNTIME_CLASS(CDatenBoxExtra)));
    EXPECT_TRUE(berichte.messBericht.IsEmpty() && berichte.langerBericht.IsEmpty() &&
                berichte.fehlerBericht.IsEmpty() && berichte.alleBerichte.IsEmpty());
    EXPECT_TRUE(berichte.berichtsZeilen.empty());
    EXPECT_TRUE(alleInfos.zeilen.empty());
    EXPECT_TRUE(extraktion.quellBoxen.IsEmpty());
    EXPECT_TRUE(modeKurven.IsKindOf(RUNTIME_CLASS(CDatenBox)));
    EXPECT_FALSE(modeKurven.IsKindOf(RUNTIME_CLASS(CDatenBoxExtra)));
}

// Setting the subtype also replaces the source kinds: 7 to 10 share the value 12, 11 gives 0x1000,
// and 0 leaves the value 1 that a new box has. A fresh box for each case keeps the result of one
// subtype out of the next.
TEST(DatenBox, SubtypeSetsTheSourceKinds) {
    struct Fall {
        int untertyp;
        uint32_t quellen;
    } const faelle[] = {{0, 1}, {7, 12}, {8, 12}, {9, 12}, {10, 12}, {11, 0x1000}};
    for (Fall const& fall : faelle) {
        CDatenBox box;
        box.UntertypSetzen(fall.untertyp);
        EXPECT_EQ(box.untertyp, fall.untertyp);
        EXPECT_EQ(box.datenquellenArten, fall.quellen) << fall.untertyp;
    }
}

// An extraction box counts as having data as soon as its source list has an entry. The leaf and
// the group used as sources hold no references of their own here, and the answer is still yes.
TEST(DatenBox, ExtractionBoxHasDataThroughItsSources) {
    KleinerBaum baum;
    CDatenBoxExtraktion extraktion;
    extraktion.Initialisieren(&baum.sammlung, 7, 7);
    CDatenBoxExtraktion unten;
    unten.Initialisieren(&baum.sammlung, 7, 8);
    extraktion.UnterboxEinfuegen(&unten, nullptr);
    EXPECT_FALSE(extraktion.HatDaten(true));
    unten.quellBoxen.AddTail(&baum.blatt);
    // With false the question is about the box alone, with true it includes the boxes below. Only
    // the lower box has a source so far, so the two answers differ.
    EXPECT_FALSE(extraktion.HatDaten(false));
    EXPECT_TRUE(extraktion.HatDaten(true));
    extraktion.quellBoxen.AddTail(&baum.gruppe);
    EXPECT_TRUE(extraktion.HatDaten(false));
    // Emptying works downwards too: the lower box loses its source although the call goes to the
    // upper one.
    extraktion.Leeren();
    EXPECT_TRUE(extraktion.quellBoxen.IsEmpty());
    EXPECT_TRUE(unten.quellBoxen.IsEmpty());
    EXPECT_FALSE(extraktion.HatDaten(true));
}

TEST(DatenBox, ModeCurveExtractionBoxFieldsAndSources) {
    KleinerBaum baum;
    CDatenBoxExtraktModeKurven box;
    EXPECT_EQ(box.typ, 7);
    EXPECT_EQ(box.untertyp, 0);
    EXPECT_EQ(box.extraktionsArt, CDatenBoxExtraktModeKurven::ArtWerte);
    EXPECT_TRUE(box.ordnungsMarken);
    EXPECT_TRUE(box.kurven.IsEmpty() && box.grenzKurven.IsEmpty());
    EXPECT_TRUE(box.paare.IsEmpty() && box.grenzPaare.IsEmpty());
    EXPECT_EQ(box.datenArray.ALen(), 0u);
    EXPECT_EQ(box.grenzArray.ALen(), 0u);
    // The subtype is that of the sources, set as the box is initialised.
    box.Initialisieren(&baum.sammlung, 7, 8);
    // The constructor alone left the subtype at 0. Initialising with 8 brings the source kinds to
    // 12, the same value UntertypSetzen gives for 8.
    EXPECT_EQ(box.untertyp, 8);
    EXPECT_EQ(box.datenquellenArten, 12u);
    EXPECT_FALSE(box.HatDaten(false));

    // Never inserted into the tree. Its parent is still expected to be null at the end, so serving
    // as a source does not make a box a child.
    CDatenBox zweite;
    zweite.Initialisieren(&baum.sammlung, 4, 8);
    CObList quellen;
    quellen.AddTail(&zweite);
    quellen.AddTail(&baum.blatt);
    box.QuellBoxenSetzen(quellen);
    ASSERT_EQ(box.quellBoxen.GetCount(), 2);
    EXPECT_EQ(box.quellBoxen.GetHead(), &zweite);
    EXPECT_EQ(box.quellBoxen.GetTail(), &baum.blatt);
    EXPECT_TRUE(box.HatDaten(false));
    // A new list replaces the sources; the list itself keeps them.
    CObList eine;
    eine.AddTail(&baum.blatt);
    box.QuellBoxenSetzen(eine);
    ASSERT_EQ(box.quellBoxen.GetCount(), 1);
    EXPECT_EQ(box.quellBoxen.GetHead(), &baum.blatt);
    // Here the argument is the very list that is to be replaced. Emptying the member before
    // reading the argument would lose the entry; the count has to stay 1.
    box.QuellBoxenSetzen(box.quellBoxen);
    EXPECT_EQ(box.quellBoxen.GetCount(), 1);
    // An empty list is a valid argument and removes the sources. The caller's own list from before
    // still has its one entry afterwards, so the box holds entries of its own and does not share
    // the list.
    box.QuellBoxenSetzen(CObList());
    EXPECT_TRUE(box.quellBoxen.IsEmpty());
    EXPECT_FALSE(box.HatDaten(true));
    EXPECT_EQ(eine.GetCount(), 1);
    EXPECT_EQ(zweite.eltern, nullptr);

    // Curves in the lists and their pools, rows in both arrays: all go with the box.
    auto* voll = new CDatenBoxExtraktModeKurven;
    // The lists are left in different states for the destructor: this one has curves both in the
    // pool and in use, two others have only objects in use, and grenzPaare has only a pooled one.
    // The count of 1 below shows that pooled curves are not counted.
    voll->kurven.NeueKurve(16);
    voll->kurven.NeueKurve(8);
    voll->kurven.AllesInDenVorrat();
    voll->kurven.NeueKurve(4);
    voll->grenzKurven.NeueKurve(16);
    voll->paare.NeuesObjekt(3);
    voll->grenzPaare.NeuesObjekt(3);
    voll->grenzPaare.AllesInDenVorrat();
    voll->datenArray.Expandieren(3);
    voll->grenzArray.Expandieren(1);
    EXPECT_EQ(voll->kurven.Anzahl(), 1);
    EXPECT_EQ(voll->datenArray.ALen(), 3u);
    delete voll;
}

TEST(DatenBox, FocusingAndMarkingAMeasurementThroughTheListPage) {
    struct Fall {
        char const* was;
        bool mitPraesentation;
        bool listenSeiteGewechselt;
        int aktion;  // 0 focus, 1 mark, 2 unmark
        std::vector<std::string> aufrufe;
        bool markiert;
    } const faelle[] = {
        {"focus", true, true, 0, {"ZeigeListenSeite", "ListenFokusSetzen(m)"}, true},
        // The list page already shown: the focus still moves.
        {"focus, page shown", true, false, 0, {"ZeigeListenSeite", "ListenFokusSetzen(m)"}, true},
        {"mark", true, true, 1, {"ZeigeListenSeite", "MarkenNeuDarstellen"}, true},
        {"unmark", true, false, 2, {"ZeigeListenSeite", "MarkenNeuDarstellen"}, false},
        {"focus alone", false, true, 0, {}, true},
        {"unmark alone", false, true, 2, {}, false},
    };
    for (Fall const& fall : faelle) {
        KleinerBaum baum;
        pelliontest::TestPraesentation praesentation;
        praesentation.listenSeiteGewechselt = fall.listenSeiteGewechselt;
        // The presentation is attached to the root while the calls go to the leaf, so the leaf has
        // to find it through the tree. Without one, no call is recorded, yet unmarking must still
        // change the measurement, as in "unmark alone".
        if (fall.mitPraesentation)
            baum.wurzel.umgebung = &praesentation;
        CMessungReferenz* messung = baum.sammlung.NeueMessung();
        // Marked before, so that a focus that touched the mark would show.
        messung->Markieren(true);
        // The measurement is marked at this point. Focusing must leave that as it is, marking
        // repeats it, and unmarking is the one action that clears it.
        if (fall.aktion == 0)
            baum.blatt.MessungFokussieren(messung);
        else
            baum.blatt.MessungMarkieren(messung, fall.aktion == 1);
        EXPECT_EQ(praesentation.aufrufe, fall.aufrufe) << fall.was;
        EXPECT_EQ(messung->IstMarkiert(), fall.markiert) << fall.was;
        // The condition covers both tests before the question mark. For "mark" the expected focus
        // is null although a presentation is there, because marking does not move the focus.
        EXPECT_EQ(praesentation.listenFokus, fall.mitPraesentation && fall.aktion == 0 ? messung : nullptr) << fall.was;
    }
    // A null measurement only redraws.
    KleinerBaum baum;
    pelliontest::TestPraesentation praesentation;
    baum.wurzel.umgebung = &praesentation;
    baum.blatt.MessungMarkieren(nullptr, true);
    EXPECT_EQ(praesentation.aufrufe, (std::vector<std::string>{"ZeigeListenSeite", "MarkenNeuDarstellen"}));
}

TEST(DatenBox, InitialisingDetachesAndKeepsTheReferenceBox) {
    KleinerBaum baum;
    // Remembered before the second Initialisieren, to show that the same object is kept. Pointers
    // to the reference box therefore stay valid when a box is initialised again, while parent,
    // root and the loaded flag are reset.
    CDatenReferenzBox* const referenzen = baum.blatt.datenReferenzBox;
    ASSERT_NE(referenzen, nullptr);
    EXPECT_EQ(referenzen->DieMRefSammlung(), &baum.sammlung);
    baum.blatt.geladen = true;
    baum.blatt.Initialisieren(&baum.sammlung, 4, 8);
    EXPECT_EQ(baum.blatt.datenReferenzBox, referenzen);
    EXPECT_EQ(baum.blatt.eltern, nullptr);
    EXPECT_EQ(baum.blatt.wurzel, nullptr);
    EXPECT_FALSE(baum.blatt.geladen);
    EXPECT_EQ(baum.blatt.untertyp, 8);
}

TEST(DatenBox, InsertingBeforeAStrangerAppends) {
    KleinerBaum baum;
    CDatenBox zweites, fremd;
    zweites.Initialisieren(&baum.sammlung, 4, 8);
    // The second argument names the sub-box to insert before. This one is not in the group's list,
    // so there is no such place and the new box goes to the end: leaf first, then zweites.
    baum.gruppe.UnterboxEinfuegen(&zweites, &fremd);
    ASSERT_EQ(baum.gruppe.unterboxen.GetCount(), 2);
    EXPECT_EQ(baum.gruppe.unterboxen.GetTail(), &zweites);
    EXPECT_EQ(zweites.wurzel, &baum.wurzel);
    EXPECT_TRUE(zweites.LiegtUnter(&baum.wurzel));
    EXPECT_FALSE(baum.gruppe.LiegtUnter(&zweites));
    // The group subtype comes from the group above, not from the box: zweites has 8 itself but
    // reports the group's 20. The root has no group above it and gives 0.
    EXPECT_EQ(zweites.GruppenUntertyp(), 20);
    EXPECT_EQ(baum.wurzel.GruppenUntertyp(), 0);
    // Only the address matters, as a non-null mark for a tree entry; the value is never read.
    int eintrag;
    for (CDatenBox* box : {static_cast<CDatenBox*>(&baum.wurzel), &baum.gruppe, &baum.blatt, &zweites})
        box->baumEintrag = &eintrag;
    // Forgets the entries of the group and of both boxes below it. The root above keeps its entry.
    baum.gruppe.BaumEintraegeVergessen();
    EXPECT_EQ(baum.wurzel.baumEintrag, &eintrag);
    EXPECT_EQ(baum.gruppe.baumEintrag, nullptr);
    EXPECT_EQ(baum.blatt.baumEintrag, nullptr);
    EXPECT_EQ(zweites.baumEintrag, nullptr);
}

TEST(DatenBox, ReferencesComeOnceAndGoFromTheSubtree) {
    KleinerBaum baum;
    CMessungReferenz* messung = baum.sammlung.NeueMessung();
    // Both flags are raised first so that their reset shows: a new reference makes the loaded and
    // evaluated state out of date.
    baum.blatt.geladen = baum.blatt.ausgewertet = true;
    CDatenReferenz* referenz = baum.blatt.NeueReferenz(messung, 0x1234);
    ASSERT_NE(referenz, nullptr);
    EXPECT_EQ(referenz->StartImFile(), 0x1234u);
    EXPECT_FALSE(baum.blatt.geladen);
    EXPECT_FALSE(baum.blatt.ausgewertet);
    // A second call gives the same reference; a zero start keeps the start.
    EXPECT_EQ(baum.blatt.NeueReferenz(messung, 0), referenz);
    EXPECT_EQ(referenz->StartImFile(), 0x1234u);
    EXPECT_EQ(baum.blatt.datenReferenzBox->Anzahl(), 1u);
    // A null measurement gives a null reference instead of an error.
    EXPECT_EQ(baum.blatt.NeueReferenz(nullptr, 0), nullptr);

    // The group finds the measurement in the leaf only when asked to include the boxes below.
    EXPECT_TRUE(baum.gruppe.HatDatenZurMessung(messung, true));
    EXPECT_FALSE(baum.gruppe.HatDatenZurMessung(messung, false));
    // The root says no to this question even with true, although the leaf below it has the
    // measurement. HatDaten and HatDatenGeladen do look down from the root, so the three queries
    // are not interchangeable.
    EXPECT_FALSE(baum.wurzel.HatDatenZurMessung(messung, true));
    EXPECT_TRUE(baum.wurzel.HatDaten(true));
    EXPECT_FALSE(baum.wurzel.HatDaten(false));
    EXPECT_FALSE(baum.wurzel.HatDatenGeladen(true));
    baum.blatt.geladen = true;
    EXPECT_TRUE(baum.wurzel.HatDatenGeladen(true));

    // Called on the root, this removes the reference from the leaf two levels down and returns the
    // root itself. The leaf's loaded flag, raised again just before, has to fall with it.
    EXPECT_EQ(baum.wurzel.ReferenzEntfernen(messung), &baum.wurzel);
    EXPECT_EQ(baum.blatt.DRefZurMessung(messung), nullptr);
    EXPECT_FALSE(baum.blatt.geladen);
    EXPECT_FALSE(baum.wurzel.HatDaten(true));
}

TEST(DatenBox, SummaryTextByVisibleReferences) {
    struct Fall {
        LANGID sprache;
        int eigene;  // visible references of the group itself
        int unten;   // visible references of its sub-box
        // Hidden references are expected to count for nothing: two visible and one hidden read as
        // "2 values", and two hidden alone read as no data.
        int verborgen;
        wchar_t const* text;
    } const faelle[] = {
        {Englisch, 1, 0, 0, L"Spektren\ncontains one value."},
        {Englisch, 2, 0, 1, L"Spektren\ncontains 2 values."},
        {Englisch, 0, 3, 0, L"Spektren:\n3 data entries in all sub-elements."},
        {Englisch, 0, 0, 2, L"Spektren: no data found."},
        {Deutsch, 1, 0, 0, L"Spektren\nein Daten-Eintrag."},
        {Deutsch, 12, 0, 0, L"Spektren\n12 Daten-Einträge."},
        {Deutsch, 0, 3, 0, L"Spektren:\n3 Daten-Einträge in allen Unterelementen."},
        {Deutsch, 0, 0, 0, L"Spektren: keine Daten vorhanden."},
    };
    for (Fall const& fall : faelle) {
        Sprache const sprache(fall.sprache);
        KleinerBaum baum;
        // The visible references come first, the hidden ones after them. With eigene 2 and
        // verborgen 1, measurements 0 and 1 stay visible and measurement 2 is hidden.
        for (int i = 0; i < fall.eigene + fall.verborgen; ++i) {
            CMessungReferenz* messung = baum.sammlung.NeueMessung();
            messung->Verbergen(i >= fall.eigene);
            baum.gruppe.NeueReferenz(messung, 0);
        }
        for (int i = 0; i < fall.unten; ++i)
            baum.blatt.NeueReferenz(baum.sammlung.NeueMessung(), 0);
        EXPECT_EQ(baum.gruppe.InfoText(), CString(fall.text)) << fall.eigene << " " << fall.unten;
    }
}

TEST(DatenBox, SummaryNamesThePathBelowTheRoot) {
    Sprache const sprache(Englisch);
    KleinerBaum baum;
    // The root's name "Inhalt" is left out and the path starts at the group. A box directly below
    // the root therefore shows just its own name, as in the cases above.
    EXPECT_EQ(baum.blatt.InfoText(), CString(L"Spektren / Pegel: no data found."));
}

TEST(DatenBox, GroupMenuEntriesFollowTheData) {
    Sprache const sprache(Englisch);
    // The entries build up with the state. 6003 and 6002 are there in all three cases, 6004 needs
    // data, and 6007 needs loaded data. 6002 is disabled until the data is loaded.
    struct Fall {
        bool daten, geladen;
        std::vector<unsigned> ids;
        std::vector<unsigned> gesperrt;
    } const faelle[] = {
        {false, false, {6003, 6002}, {6002}},
        {true, false, {6003, 6004, 6002}, {6002}},
        {true, true, {6003, 6004, 6002, 6007}, {}},
    };
    for (Fall const& fall : faelle) {
        KleinerBaum baum;
        MenueProtokoll protokoll;
        if (fall.daten)
            baum.blatt.NeueReferenz(baum.sammlung.NeueMessung(), 0);
        // Has to follow NeueReferenz, which clears the flag; set earlier, the third case would run
        // as the second. The flag sits on the leaf while the menu is asked of the group, so the
        // group looks at the boxes below it.
        baum.blatt.geladen = fall.geladen;
        EXPECT_EQ(baum.gruppe.KontextMenueErgaenzen(IrgendeinMenue()), int(fall.ids.size()));
        std::vector<unsigned> ids;
        for (auto const& e : protokoll.eintraege)
            ids.push_back(e.id);
        EXPECT_EQ(ids, fall.ids);
        EXPECT_EQ(protokoll.gesperrt, fall.gesperrt);
        // An ASSERT, because the lines below index the first entry and must not run on an empty
        // list.
        ASSERT_FALSE(protokoll.eintraege.empty());
        // The options go before the last of the page's own three entries, the rest after all.
        EXPECT_EQ(protokoll.eintraege[0].position, 2);
        EXPECT_EQ(protokoll.eintraege[0].text, CString(L"Display options..."));
        for (size_t i = 1; i < protokoll.eintraege.size(); ++i)
            EXPECT_EQ(protokoll.eintraege[i].position, -1);
        if (fall.geladen) {
            EXPECT_EQ(protokoll.eintraege.back().text, CString(L"Export Filter..."));
        }
    }
}

// The leaf and the root return 0, the number of entries added, and leave the menu alone, even with
// a window library registered.
TEST(DatenBox, OnlyGroupsAddMenuEntries) {
    KleinerBaum baum;
    MenueProtokoll protokoll;
    EXPECT_EQ(baum.blatt.KontextMenueErgaenzen(IrgendeinMenue()), 0);
    EXPECT_EQ(baum.wurzel.KontextMenueErgaenzen(IrgendeinMenue()), 0);
    EXPECT_TRUE(protokoll.eintraege.empty());
}

TEST(DatenBox, WithoutTheWindowLibraryTheMenuStaysAsItIs) {
    KleinerBaum baum;
    pellion::PellionWindows* const vorher = pellion::GetPellionWindows();
    // Removed and put back by hand. Only EXPECT may stand in between: an ASSERT would return early
    // and leave later tests without a window library.
    pellion::RegisterPellionWindows(nullptr);
    EXPECT_EQ(baum.gruppe.KontextMenueErgaenzen(IrgendeinMenue()), 0);
    pellion::RegisterPellionWindows(vorher);
}

TEST(DatenBox, KeyTextAndKeys) {
    CDatenBox box;
    box.typ = 4;
    box.untertyp = 11;
    wchar_t puffer[32];
    // The text is type, hyphen, subtype: 4 and 11 give "4-11".
    box.SchluesselText(puffer);
    EXPECT_STREQ(puffer, L"4-11");
    CQuinterMFC const schluessel(L"Hochlauf", L"K1", L"Lager", L"Mikrofon", L"Pegel", L"S2");
    box.TexteAusQuinter(schluessel);
    EXPECT_EQ(box.quinter, schluessel);
    EXPECT_EQ(box.QuinterTexte().location, CString(L"Lager"));
    EXPECT_EQ(box.QuinterTexte().sensor, CString(L"S2"));
    // Cleared so that the comparison after QuinterAusTexten can succeed only if the key is rebuilt
    // from the six texts stored by TexteAusQuinter.
    box.quinter.clear();
    box.QuinterAusTexten();
    EXPECT_EQ(box.quinter, schluessel);
    EXPECT_EQ(box.BoxSuchenNachQuinter(schluessel, CString(), 4, 11), &box);
    // With null texts the box returns itself, although neither the name nor the 9 and 9 fit its
    // own 4 and 11. With texts given, one that differs, here the parameter, is enough for a null
    // result.
    EXPECT_EQ(box.BoxSuchenNachTexten(nullptr, L"andere", 9, 9), &box);
    SQuinterTexte andere = box.QuinterTexte();
    andere.parameter = L"Ordnung";
    EXPECT_EQ(box.BoxSuchenNachTexten(&andere, CString(), -1, 0), nullptr);
}

TEST(DatenBox, InformationAndQuestionGoToMessageBoxes) {
    Sprache const sprache(Englisch);
    KleinerBaum baum;
    std::vector<CString> texte;
    std::vector<UINT> arten;
    // The hook captures this by reference, so changing it later changes the answer to the next
    // question without setting a new hook.
    int antwort = IDYES;
    platform::MessageBoxHook const vorher =
        platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT art) {
            texte.push_back(text);
            arten.push_back(art);
            return antwort;
        });
    baum.blatt.InfoZeigen();
    EXPECT_TRUE(baum.blatt.DatenZeigenFragen());
    antwort = IDNO;
    EXPECT_FALSE(baum.blatt.DatenZeigenFragen());
    // Comes before the first ASSERT: the hook refers to local variables and must not stay
    // installed once the test has returned.
    platform::SetMessageBoxHook(vorher);
    // One information box and two questions. The question is the summary text followed by a blank
    // line and "Show data?", and only IDYES turns into true.
    ASSERT_EQ(texte.size(), 3u);
    EXPECT_EQ(texte[0], CString(L"Spektren / Pegel: no data found."));
    EXPECT_EQ(arten[0], UINT(MB_ICONINFORMATION));
    EXPECT_EQ(texte[1], CString(L"Spektren / Pegel: no data found.\n\nShow data?"));
    EXPECT_EQ(arten[1], UINT(MB_YESNO | MB_ICONQUESTION));
}
