// A box's graph assignments over a real layout tree: written to and read from the assignment
// sea (as a separate reader sees it), re-keyed when a module moves, dead codes dropped, data
// withdrawn per module kind, and assignments released by module, by layout and as a whole.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/Module.h"

#include "OrbelleTestSupport.h"
#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include "platform/testing/Processes.h"

#include <algorithm>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using pelliontest::Eintraege;

// Asks the module for its list of users, the far side of an assignment. The box's own map is the
// near side and is checked through Schluessel; the two can differ, for example after
// GraphDatenEntfernen(true), so the tests look at both.
bool IstNutzer(CGraphMod const* modul, CGraphModUser const* nutzer) {
    auto const& nutzer_ = modul->Users();
    return std::find(nutzer_.begin(), nutzer_.end(), nutzer) != nutzer_.end();
}

// Collects the keys only and leaves the module pointers aside. A hash map hands out its pairs in
// no useful order, so the list is sorted and can be compared with a literal; an empty map gives an
// empty list.
std::vector<std::string> Schluessel(CMapStringToPtr const& karte) {
    std::vector<std::string> liste;
    POSITION position = karte.GetStartPosition();
    while (position != nullptr) {
        CString schluessel;
        void* wert = nullptr;
        // Moves the position on to the next pair and sets it to null after the last one, which
        // ends the loop.
        karte.GetNextAssoc(position, schluessel, wert);
        liste.push_back(platform::ToUtf8(schluessel));
    }
    std::sort(liste.begin(), liste.end());
    return liste;
}

// Layouts "Getriebe" (a plot, a text box) and "Motor" (a plot, a multi-value display, a keys
// text box)
// below one root; the box (type 4, subtype 7) and its sub-box hang below that root's layouts.
class GraphZuordnungen : public orbelletest::PageTest {
protected:
    // The order of the calls fixes the position codes that the tests use as literals. L1 is opened
    // before L2, which makes them A and B, and the modules of a page count from A again: keys2,
    // created third on L2, is BC.
    GraphZuordnungen() {
        l1 = OpenPage(PathIn("L1.sea"), L"L1", wurzel.get());
        l2 = OpenPage(PathIn("L2.sea"), L"L2", wurzel.get());
        l1->SetLayoutName(L"Getriebe");
        l2->SetLayoutName(L"Motor");
        plot1 = Modul<CGSigCurvePlot>(l1, L"CGSigCurvePlot", L"P1");
        text1 = Modul<CGTextBox>(l1, L"CGTextBox", L"T1");
        plot2 = Modul<CGSigCurvePlot>(l2, L"CGSigCurvePlot", L"P2");
        anzeige2 = Modul<CGMultiValueDisplay>(l2, L"CGMultiValueDisplay", L"M2");
        keys2 = Modul<CGKeysTextBox>(l2, L"CGKeysTextBox", L"K2");
        // Type and subtype form the start of the names of the box's entries in a sea: 4 and 7 give
        // "4-7-GraphZuordnungen", the sub-box with 4 and 8 gives "4-8-GraphZuordnungen".
        box.Initialisieren(&sammlung, 4, 7);
        box.name = L"Pegel";
        // The root is set on each box separately, the sub-box included. The boxes in this file
        // that read codes from a sea are given it beforehand, because a code such as "BA" means a
        // module only in relation to a tree.
        box.layoutWurzel = wurzel.get();
        unter.Initialisieren(&sammlung, 4, 8);
        unter.layoutWurzel = wurzel.get();
        // From here on, calls on the box that descend also reach the sub-box, which the tests of
        // recursive writing, data removal and release rely on.
        box.UnterboxEinfuegen(&unter, nullptr);
    }
    // The assignments are released while the modules still exist, since releasing goes to each
    // module to take the box off its user list. Only then are the pages told of their end. The
    // sub-box is released along with the box.
    ~GraphZuordnungen() override {
        box.GraphZuordnungenLoesen();
        for (CLayoutViewContainer* seite : {l1, l2})
            if (seite != nullptr)
                seite->PreDestroy();
    }

    template <class T>
    T* Modul(CLayoutViewContainer* seite, wchar_t const* klasse, wchar_t const* name) {
        // The cast yields null when the class name creates another type than T. The check below it
        // does not stop the test, because a fatal assertion cannot be used in a function that
        // returns a value.
        auto* modul = dynamic_cast<T*>(seite->CreateSubModule(klasse, name, name, 12));
        EXPECT_NE(modul, nullptr) << platform::ToUtf8(name);
        return modul;
    }
    // Worked out from the tree at the moment of the call. After a page is put at the head of the
    // root, the same module answers with another code, so a code kept from before is then out of
    // date.
    CString Code(CGraphMod* modul) const { return wurzel->SubModules().ModulePositionCode(modul); }
    // Assigns as the assignment dialog does: under the position code, registered.
    void Zuordnen(CDatenBox& b, CGraphMod* modul) {
        // An assignment has two sides, the pair in the box's map and the box in the module's user
        // list. With the pair alone the module would not know the box, and IstNutzer would answer
        // false.
        b.graphZuordnungen.SetAt(Code(modul), modul);
        modul->RegisterGraphModUser(&b);
    }
    // Puts the sea on disk and hands back the path, so that a call can be passed straight on to a
    // reader of the file. The tests thereby compare what was stored and not what the sea object
    // holds in memory.
    CString SeeSpeichern(CResourceSea& sea, char const* datei) {
        CString const pfad = PathIn(datei);
        EXPECT_TRUE(sea.SaveAs(pfad));
        return pfad;
    }

    // Members are destroyed in the reverse of this order: both boxes go before the collection they
    // were initialised with, and the root goes last of all. Keep the root first and the boxes last
    // when adding members.
    std::unique_ptr<CModule> wurzel = std::make_unique<CModule>();
    CLayoutViewContainer* l1 = nullptr;
    CLayoutViewContainer* l2 = nullptr;
    CGSigCurvePlot* plot1 = nullptr;
    CGTextBox* text1 = nullptr;
    CGSigCurvePlot* plot2 = nullptr;
    CGMultiValueDisplay* anzeige2 = nullptr;
    CGKeysTextBox* keys2 = nullptr;
    CMessungReferenzSammlung sammlung;
    CDatenBox box;
    CDatenBox unter;
};

// The first letter is the place of the page below the root, the second the place of the module on
// its page. The other tests write these codes as literals, so a failure here explains failures
// there.
TEST_F(GraphZuordnungen, PositionCodesOfTheFixture) {
    EXPECT_EQ(Code(plot1), L"AA");
    EXPECT_EQ(Code(text1), L"AB");
    EXPECT_EQ(Code(plot2), L"BA");
    EXPECT_EQ(Code(anzeige2), L"BB");
    EXPECT_EQ(Code(keys2), L"BC");
}

TEST_F(GraphZuordnungen, WrittenAndReadIntoAFreshBox) {
    // BA is assigned before AB, yet the stored list is expected as AB, BA; the order of assigning
    // does not show in the file.
    Zuordnen(box, plot2);
    Zuordnen(box, text1);
    box.QuellenIdSetzen(L"BA", 3);
    box.farbe = 5;
    box.grenzFarbe = 7;
    CResourceSea sea;
    box.GraphZuordnungenLookup(&sea, lookup::write, false);
    CString const pfad = SeeSpeichern(sea, "Zuordnungen.sea");
    // The comparison covers every entry with the prefix 4-7, so an additional entry would fail it
    // as well as a missing one. The list's own name carries no values; its lines follow under [0]
    // and [1], and the options hold farbe and grenzFarbe, here 5 and 7.
    EXPECT_EQ(pelliontest::MitPraefix(pelliontest::SeeLesen(pfad), "4-7"),
              (Eintraege{{"4-7-GraphZuordnungen", {}},
                         {"4-7-GraphZuordnungen[0]", {"AB"}},
                         {"4-7-GraphZuordnungen[1]", {"BA"}},
                         {"4-7-GraphOptionen", {"5", "7"}}}));

    CResourceSea gelesen;
    ASSERT_TRUE(gelesen.OpenFileBase(pfad));
    CDatenBox frisch;
    // The same type and subtype give the fresh box the same entry names, so it finds what the
    // fixture's box has written.
    frisch.Initialisieren(&sammlung, 4, 7);
    frisch.layoutWurzel = wurzel.get();
    frisch.GraphZuordnungenLookup(&gelesen, lookup::readonly, false);
    EXPECT_EQ(Schluessel(frisch.graphZuordnungen), (std::vector<std::string>{"AB", "BA"}));
    void* modul = nullptr;
    ASSERT_TRUE(frisch.graphZuordnungen.Lookup(L"BA", modul));
    // The code read from the file is turned back into the module that stands at this place in the
    // tree, hence the very same pointer and not a copy.
    EXPECT_EQ(modul, plot2);
    // Reading registers the fresh box with the modules as well as filling its map. The fixture's
    // box remains registered with them too, so a module has several users here.
    EXPECT_TRUE(IstNutzer(plot2, &frisch));
    EXPECT_TRUE(IstNutzer(text1, &frisch));
    EXPECT_EQ(frisch.farbe, 5u);
    EXPECT_EQ(frisch.grenzFarbe, 7u);
    // Source ids are not stored.
    EXPECT_EQ(frisch.QuellenId(L"BA"), -1);
    frisch.GraphZuordnungenLoesen();
    EXPECT_FALSE(IstNutzer(plot2, &frisch));
}

TEST_F(GraphZuordnungen, WritingWithoutAssignmentsDeletesBothEntries) {
    CResourceSea sea;
    // Entries left by an earlier state are laid down first. A box without assignments must remove
    // them when it writes; otherwise the next reading would bring back AA and the colours 3 and 4.
    sea.SetLine(L"4-7-GraphOptionen", L"3 4");
    ASSERT_TRUE(sea.AddListLine(L"4-7-GraphZuordnungen", L"AA"));
    box.GraphZuordnungenLookup(&sea, lookup::write, false);
    EXPECT_FALSE(sea.HasEntry(L"4-7-GraphZuordnungen"));
    EXPECT_FALSE(sea.HasEntry(L"4-7-GraphOptionen"));
}

TEST_F(GraphZuordnungen, DeadCodesAreDroppedAndAListWithoutModulesGoes) {
    struct Fall {
        std::vector<wchar_t const*> codes;
        std::vector<std::string> bleiben;
    };
    // In the tree of the fixture ZZ, AQ, C and AZ name nothing. The first list therefore loses all
    // its codes, the second keeps BB only, and the third consists of the one-letter codes of the
    // two pages.
    Fall const faelle[] = {{{L"ZZ", L"AQ", L"C"}, {}}, {{L"ZZ", L"BB", L"AZ"}, {"BB"}}, {{L"A", L"B"}, {"A", "B"}}};
    for (Fall const& fall : faelle) {
        CResourceSea sea;
        for (wchar_t const* code : fall.codes)
            ASSERT_TRUE(sea.AddListLine(L"4-7-GraphZuordnungen", code));
        sea.SetLine(L"4-7-GraphOptionen", L"9 2");
        box.GraphZuordnungenLookup(&sea, lookup::readonly, false);
        EXPECT_EQ(Schluessel(box.graphZuordnungen), fall.bleiben);
        // Even a read-only lookup takes the list out of the sea when none of its codes led to a
        // module. The options are still read in that case, so 9 and 2 are expected in all three
        // rounds.
        EXPECT_EQ(sea.HasEntry(L"4-7-GraphZuordnungen"), !fall.bleiben.empty());
        EXPECT_EQ(box.farbe, 9u);
        EXPECT_EQ(box.grenzFarbe, 2u);
        // The rounds share the fixture's box, so it is emptied before the next list is read into
        // it.
        box.GraphZuordnungenLoesen();
    }
    // "A" and "B" are the layout pages themselves, graphic modules too.
}

TEST_F(GraphZuordnungen, AMovedModuleIsReKeyedWithItsSourceAndWrittenUnderItsNewCode) {
    Zuordnen(box, plot2);
    int slot = plot2->RegisterSource();
    // The slot must be above zero for the rest to mean something, since a source id of 0 cancels
    // nothing and the slot would then not be freed at the end.
    ASSERT_GT(slot, 0);
    box.QuellenIdSetzen(L"BA", slot);
    // A new layout at the head moves L2 from B to C.
    CLayoutViewContainer* vorne = OpenPage(PathIn("L0.sea"), L"L0", nullptr);
    // The root owns it from now on.
    static_cast<void>(pages.back().release());
    // The pointer was released first, so this removes an empty holder. Popping it without the
    // release would delete the page that is about to enter the tree.
    pages.pop_back();
    wurzel->SubModules().AddHead(vorne);
    ASSERT_EQ(Code(plot2), L"CA");
    // Looks for each assigned module at its present place and moves pair and source id together
    // from the old key to the new one. BA becomes CA with the same slot, and the id under BA is
    // gone; an id left behind would make a later release miss the plot's slot.
    box.GraphZuordnungenNachfuehren(wurzel.get());
    EXPECT_EQ(Schluessel(box.graphZuordnungen), std::vector<std::string>{"CA"});
    EXPECT_EQ(box.QuellenId(L"CA"), slot);
    EXPECT_EQ(box.QuellenId(L"BA"), -1);

    CResourceSea sea;
    box.GraphZuordnungenLookup(&sea, lookup::write, false);
    EXPECT_EQ(pelliontest::MitPraefix(pelliontest::SeeLesen(SeeSpeichern(sea, "Bewegt.sea")), "4-7-GraphZuordnungen"),
              (Eintraege{{"4-7-GraphZuordnungen", {}}, {"4-7-GraphZuordnungen[0]", {"CA"}}}));
    // Released under the new key, the plot's slot is free again.
    box.QuelleFreigeben(L"CA", plot2, false, true);
    EXPECT_FALSE(plot2->SlotUsed(slot));
    // The fixture's destructor looks after L1 and L2 only, so the additional page is told of its
    // end here.
    vorne->PreDestroy();
}

// One call withdraws data from three kinds of module: the plot and the display free the slot named
// by the source id, the text box has no slot and loses its text instead.
TEST_F(GraphZuordnungen, WithdrawingDataByModuleKind) {
    Zuordnen(box, plot1);
    Zuordnen(box, text1);
    Zuordnen(box, anzeige2);
    int const plotSlot = plot1->RegisterSource();
    int const anzeigeSlot = anzeige2->RegisterSource(L"Pegel");
    ASSERT_GT(plotSlot, 0);
    ASSERT_GT(anzeigeSlot, 0);
    box.QuellenIdSetzen(L"AA", plotSlot);
    box.QuellenIdSetzen(L"BB", anzeigeSlot);
    text1->SetTextStr(L"Pegel");

    // The last argument decides whether the box forgets the source id. With false the slot is free
    // while the id stays under AA; the call for BB below passes true and leaves -1.
    box.QuelleFreigeben(L"AA", plot1, true, false);
    EXPECT_FALSE(plot1->SlotUsed(plotSlot));
    EXPECT_EQ(box.QuellenId(L"AA"), plotSlot);
    box.QuelleFreigeben(L"AB", text1, false, true);
    EXPECT_TRUE(text1->GetTextStr().IsEmpty());
    box.QuelleFreigeben(L"BB", anzeige2, false, true);
    EXPECT_FALSE(anzeige2->SlotAt(anzeigeSlot).inUse);
    EXPECT_EQ(box.QuellenId(L"BB"), -1);

    // Ids 0 and -1 cancel nothing.
    int const anderer = plot1->RegisterSource();
    // Both ids are put in the place of the real one while the plot has a slot in use. A release
    // that took 0 or -1 for a slot, or for all slots, would free it.
    for (int id : {0, -1}) {
        box.QuellenIdSetzen(L"AA", id);
        box.QuelleFreigeben(L"AA", plot1, false, false);
        EXPECT_TRUE(plot1->SlotUsed(anderer));
    }
    // A key without any id is the third way of having no source, and again the used slot has to
    // survive the release.
    box.QuellenIdEntfernen(L"AA");
    box.QuelleFreigeben(L"AA", plot1, false, false);
    EXPECT_TRUE(plot1->SlotUsed(anderer));
}

TEST_F(GraphZuordnungen, RemovingGraphDataKeepsTheAssignments) {
    Zuordnen(box, plot1);
    Zuordnen(unter, plot2);
    int const slot = plot2->RegisterSource();
    unter.QuellenIdSetzen(L"BA", slot);
    // Called on the outer box, but the slot belongs to the sub-box, so this also shows the
    // descent. With false the slot is freed, while the source id, the registration and the pair in
    // the map remain.
    box.GraphDatenEntfernen(false);
    EXPECT_FALSE(plot2->SlotUsed(slot));
    EXPECT_EQ(unter.QuellenId(L"BA"), slot);
    EXPECT_TRUE(IstNutzer(plot2, &unter));

    // With true the ids and the registrations go too, in both boxes. The pairs in the maps still
    // remain.
    box.GraphDatenEntfernen(true);
    EXPECT_EQ(unter.QuellenId(L"BA"), -1);
    EXPECT_FALSE(IstNutzer(plot2, &unter));
    EXPECT_FALSE(IstNutzer(plot1, &box));
    EXPECT_EQ(Schluessel(box.graphZuordnungen), std::vector<std::string>{"AA"});
    EXPECT_EQ(Schluessel(unter.graphZuordnungen), std::vector<std::string>{"BA"});
    // The boxes are no longer registered with the modules, but their maps still name them.
    // Emptying the maps leaves the release in the fixture's destructor nothing to do.
    box.graphZuordnungen.RemoveAll();
    unter.graphZuordnungen.RemoveAll();
}

TEST_F(GraphZuordnungen, ReleasingByLayoutByModuleAndWhole) {
    struct Fall {
        char const* wie;
        std::vector<std::string> box, unter;
    };
    // Each round starts with AA and BA in the box and AB and BC in the sub-box; the table lists
    // what is left. "Motor" takes BA and BC. An empty name and null take everything, while
    // "getriebe" takes nothing, because the layout name is compared with its case.
    Fall const faelle[] = {{"Motor", {"AA"}, {"AB"}},
                           {"Getriebe", {"BA"}, {"BC"}},
                           {"", {}, {}},
                           {"null", {}, {}},
                           {"getriebe", {"AA", "BA"}, {"AB", "BC"}},
                           {"plot2", {"AA"}, {"AB", "BC"}},
                           {"all", {}, {}}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.wie);
        Zuordnen(box, plot1);
        Zuordnen(box, plot2);
        Zuordnen(unter, text1);
        Zuordnen(unter, keys2);
        int const slot = plot2->RegisterSource();
        box.QuellenIdSetzen(L"BA", slot);
        // Held as a string so that the comparisons below go by content; comparing the character
        // pointers would go by address.
        std::string const wie = fall.wie;
        // The question descends but does not climb: keys2 belongs to the sub-box and counts for
        // the box, whereas plot1 belongs to the box and does not count for the sub-box.
        EXPECT_TRUE(box.IstZugeordnet(keys2));
        EXPECT_FALSE(unter.IstZugeordnet(plot1));
        if (wie == "all")
            box.GraphZuordnungenLoesen();
        else if (wie == "plot2")
            box.GraphZuordnungLoesen(plot2);
        else if (wie == "null")
            box.GraphZuordnungenLoesenFuerLayout(nullptr);
        else
            box.GraphZuordnungenLoesenFuerLayout(platform::FromUtf8(wie));
        EXPECT_EQ(Schluessel(box.graphZuordnungen), fall.box);
        EXPECT_EQ(Schluessel(unter.graphZuordnungen), fall.unter);
        // Derived from the table: plot2 keeps its registration, slot and id exactly when BA is
        // still expected in the box, as in the rounds "Getriebe" and "getriebe".
        bool const plot2Bleibt = std::find(fall.box.begin(), fall.box.end(), "BA") != fall.box.end();
        EXPECT_EQ(IstNutzer(plot2, &box), plot2Bleibt);
        EXPECT_EQ(box.IstZugeordnet(plot2), plot2Bleibt);
        // A released module loses the box's source and the box the id.
        EXPECT_EQ(plot2->SlotUsed(slot), plot2Bleibt);
        EXPECT_EQ(box.QuellenId(L"BA"), plot2Bleibt ? slot : -1);
        // Some rounds leave assignments behind. They are cleared here, because the next round
        // expects only what comes of its own four.
        box.GraphZuordnungenLoesen();
        plot2->ResetContent(-1);
    }
}

TEST_F(GraphZuordnungen, AModuleThatGoesLeavesTheBoxAndABoxThatGoesLeavesTheModule) {
    Zuordnen(box, plot1);
    Zuordnen(box, text1);
    box.QuellenIdSetzen(L"AB", 4);
    // The box is not called at all; deleting the module alone has to take the pair AB and its
    // source id out of the box. The pointer is set to null afterwards, so nothing can reach the
    // deleted module through it.
    l1->SubmodulLoeschen(text1, true);
    text1 = nullptr;
    EXPECT_EQ(Schluessel(box.graphZuordnungen), std::vector<std::string>{"AA"});
    EXPECT_EQ(box.QuellenId(L"AB"), -1);

    {
        // The short-lived box ends with the block while still registered with plot2, and nothing
        // releases it by hand.
        CDatenBox kurz;
        kurz.Initialisieren(&sammlung, 4, 9);
        Zuordnen(kurz, plot2);
        ASSERT_TRUE(IstNutzer(plot2, &kurz));
    }
    // The box no longer exists, so the list is searched for a user other than the two of the
    // fixture. Only addresses are compared; a stale one would be found without being followed.
    EXPECT_TRUE(std::none_of(plot2->Users().begin(), plot2->Users().end(),
                             [this](CGraphModUser* n) { return n != &box && n != &unter; }));
}

// The new list holds BA and not AA. Reading therefore has to let go of plot1 completely, with
// registration and slot, and not merely overwrite the map; otherwise the plot would keep a source
// that no box knows.
TEST_F(GraphZuordnungen, ReadingReleasesTheAssignmentsItReplaces) {
    Zuordnen(box, plot1);
    int const slot = plot1->RegisterSource();
    box.QuellenIdSetzen(L"AA", slot);
    CResourceSea sea;
    ASSERT_TRUE(sea.AddListLine(L"4-7-GraphZuordnungen", L"BA"));
    box.GraphZuordnungenLookup(&sea, lookup::read, false);
    EXPECT_EQ(Schluessel(box.graphZuordnungen), std::vector<std::string>{"BA"});
    EXPECT_FALSE(IstNutzer(plot1, &box));
    EXPECT_FALSE(plot1->SlotUsed(slot));
    EXPECT_TRUE(IstNutzer(plot2, &box));
    // Mode 1 creates the missing options with the box's values.
    EXPECT_TRUE(sea.HasEntry(L"4-7-GraphOptionen"));
}

TEST_F(GraphZuordnungen, RecursiveLookupUsesEachBoxsKey) {
    Zuordnen(box, plot1);
    Zuordnen(unter, anzeige2);
    CResourceSea sea;
    // The last argument lets the call descend into the sub-boxes. Each box writes under its own
    // prefix, AA under 4-7 and BB under 4-8, so the two lists do not mix.
    box.GraphZuordnungenLookup(&sea, lookup::write, true);
    Eintraege const alle = pelliontest::SeeLesen(SeeSpeichern(sea, "Rekursiv.sea"));
    EXPECT_EQ(alle.at("4-7-GraphZuordnungen[0]"), std::vector<std::string>{"AA"});
    EXPECT_EQ(alle.at("4-8-GraphZuordnungen[0]"), std::vector<std::string>{"BB"});
    box.GraphZuordnungenLoesen();
    box.GraphZuordnungenLookup(&sea, lookup::readonly, true);
    EXPECT_EQ(Schluessel(box.graphZuordnungen), std::vector<std::string>{"AA"});
    EXPECT_EQ(Schluessel(unter.graphZuordnungen), std::vector<std::string>{"BB"});
    box.GraphZuordnungenLookup(&sea, lookup::readonly, false);
    EXPECT_EQ(Schluessel(unter.graphZuordnungen), std::vector<std::string>{"BB"});
}

// Limit-curve boxes of channels "K 1" and "K_1" come out under one key: writing the subtree, the
// first box with assignments keeps the entries, one without deletes nothing another wrote, and a
// later one whose assignments cannot be stored is reported; a key longer than any fixed name
// buffer writes whole entries.
TEST_F(GraphZuordnungen, BoxesOfOneKeyKeepTheFirstAssignmentsAndTheClashIsReported) {
    CDatenBoxZKT blank, strich;
    for (CDatenBoxZKT* b : {&blank, &strich}) {
        // Same type and subtype as the fixture's box, but these boxes take texts into their key,
        // so their entries are named differently from its "4-7" ones.
        b->Initialisieren(&sammlung, 4, 7);
        b->layoutWurzel = wurzel.get();
        // A blank becomes an underscore in the key, so "K 1" and "K_1" both give
        // "4-7_Hochlauf_K_1_Lager". The second text, Mic, does not appear in it.
        b->TexteSetzen(L"Hochlauf", L"Mic", b == &blank ? L"K 1" : L"K_1", L"Lager", L"");
        b->name = b == &blank ? L"K 1" : L"K_1";
        box.UnterboxEinfuegen(b, nullptr);
    }
    std::string const schluessel = "4-7_Hochlauf_K_1_Lager";
    struct Fall {
        bool blankZugeordnet, strichZugeordnet;
        std::vector<std::string> zeilen;  // the entry list's codes; none: no entry
        size_t meldungen;
    };
    // The box "K 1" was inserted first and is written first. With both assigned, AA stays and the
    // BB of "K_1" is reported. With only the second assigned, BB is stored, and the empty first
    // box neither blocks nor deletes it. With neither, no entry appears and nothing is reported.
    Fall const faelle[] = {
        {true, true, {"AA"}, 1},
        {true, false, {"AA"}, 0},
        {false, true, {"BB"}, 0},
        {false, false, {}, 0},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.blankZugeordnet) + std::to_string(fall.strichZugeordnet));
        box.GraphZuordnungenLoesen();
        if (fall.blankZugeordnet)
            Zuordnen(blank, plot1);
        if (fall.strichZugeordnet)
            Zuordnen(strich, anzeige2);
        // Made anew for each round, so the number of reports belongs to one writing only.
        seatest::ReportRecorder meldungen;
        CResourceSea sea;
        box.GraphZuordnungenLookup(&sea, lookup::write, true);
        Eintraege const alle =
            pelliontest::MitPraefix(pelliontest::SeeLesen(SeeSpeichern(sea, "Gleich.sea")), schluessel);
        if (fall.zeilen.empty()) {
            EXPECT_TRUE(alle.empty());
        } else {
            EXPECT_EQ(alle.at(schluessel + "-GraphZuordnungen[0]"), fall.zeilen);
            // A second line would mean that the codes of the two boxes had been merged into one
            // list.
            EXPECT_EQ(alle.count(schluessel + "-GraphZuordnungen[1]"), 0u);
        }
        auto const gemeldet = meldungen.Containing(L"are not saved");
        ASSERT_EQ(gemeldet.size(), fall.meldungen);
        if (!gemeldet.empty()) {
            // The report names both boxes with the path from the outer box down, so the two
            // channels can be told apart although their key is the same.
            EXPECT_EQ(gemeldet[0].text, L"The graph assignments of \"Pegel / K_1\" are not saved: \"Pegel / K 1\" "
                                        L"has the same key \"4-7_Hochlauf_K_1_Lager\"\n");
        }
    }
    box.GraphZuordnungenLoesen();

    // A channel of 300 characters: the key is cut to its buffer, the entries' names are whole.
    std::wstring const lang(300, L'k');
    blank.TexteSetzen(L"Hochlauf", L"Mic", lang.c_str(), L"Lager", L"");
    Zuordnen(blank, plot1);
    wchar_t puffer[CDatenBox::SchluesselLaenge];
    blank.SchluesselText(puffer);
    std::string const langerSchluessel = platform::ToUtf8(puffer);
    // Makes sure that the cut key is still long; with a short one the checks on long entry names
    // below would prove nothing.
    ASSERT_GT(langerSchluessel.size(), 200u);
    CResourceSea sea;
    blank.GraphZuordnungenLookup(&sea, lookup::write, false);
    Eintraege const alle = pelliontest::SeeLesen(SeeSpeichern(sea, "Lang.sea"));
    EXPECT_EQ(alle.at(langerSchluessel + "-GraphZuordnungen[0]"), std::vector<std::string>{"AA"});
    EXPECT_EQ(alle.count(langerSchluessel + "-GraphOptionen"), 1u);
    CDatenBoxZKT frisch;
    frisch.Initialisieren(&sammlung, 4, 7);
    frisch.layoutWurzel = wurzel.get();
    frisch.TexteSetzen(L"Hochlauf", L"Mic", lang.c_str(), L"Lager", L"");
    // The fresh box has the same long channel and so arrives at the same cut key; AA is found only
    // if writing and reading build the entry name alike.
    frisch.GraphZuordnungenLookup(&sea, lookup::readonly, false);
    EXPECT_EQ(Schluessel(frisch.graphZuordnungen), std::vector<std::string>{"AA"});
    frisch.GraphZuordnungenLoesen();
    blank.GraphZuordnungenLoesen();
    // The two limit-curve boxes end with this test, and the fixture's box must not keep pointers
    // to them. Clearing the list also takes out the fixture's sub-box, which is put back for the
    // release in the destructor.
    box.unterboxen.RemoveAll();
    box.UnterboxEinfuegen(&unter, nullptr);
}

// The feeders of the plain box: text boxes receive its name in the palette colour of farbe and
// answer 1. The plot, scope, array and further-module feeders answer 0 and touch nothing, which is
// why null will do as a module.
TEST_F(GraphZuordnungen, BaseFeeders) {
    box.farbe = 5;
    EXPECT_EQ(box.TextBoxBeliefern(text1, 0), 1);
    EXPECT_EQ(text1->GetTextStr(), L"Pegel");
    EXPECT_EQ(text1->TextColor(), windows.PaletteColour(5));
    EXPECT_EQ(box.KeysTextBoxBeliefern(keys2, 0), 1);
    EXPECT_EQ(box.SigCurvePlotBeliefern(plot1, 0, L"AA"), 0);
    EXPECT_EQ(box.ScopeBeliefern(nullptr, 0, L"AA"), 0);
    EXPECT_EQ(box.ArrayVisualizerBeliefern(nullptr, 0, L"AA"), 0);
    EXPECT_EQ(box.WeiteresModulBeliefern(anzeige2, 0, L"BB"), 0);
    EXPECT_FALSE(plot1->SlotUsed(1));
    EXPECT_EQ(box.OnMessageFromGraphMod(0, nullptr, L"KurvenPlotSelektion", plot1), 0);
}

}  // namespace

namespace {

// Compares the colour choice with a Python script that works out the same rules. Each line holds
// the state, six inputs and the two expected colours, for curve and limit.
TEST(DatenBoxFarben, CurveAndLimitColoursAgainstTheModel) {
    std::vector<std::string> const zeilen = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("colour_rules.py")));
    // Five states and three values for each of six inputs make 5 * 729 = 3645 lines. Without this
    // check a script that failed and printed nothing would let the test pass.
    ASSERT_EQ(zeilen.size(), 5u * 3 * 3 * 3 * 3 * 3 * 3);
    pelliontest::TestPraesentation farben;
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, 1, 0);
    // The box gets at the colours through its root, so the root points to itself and to the colour
    // source, and the box is pointed at the root by hand.
    wurzel.wurzel = &wurzel;
    wurzel.umgebung = &farben;
    CDatenBox box;
    box.Initialisieren(&sammlung, 4, 7);
    wurzel.UnterboxEinfuegen(&box, nullptr);
    box.wurzel = &wurzel;
    CMessungReferenz* messung = sammlung.NeueMessung();
    for (std::string const& zeile : zeilen) {
        SCOPED_TRACE(zeile);
        std::istringstream in(zeile);
        std::string zustand;
        int gruppe, modus, farbe, ersatz, grenzFarbe, hervorhebung, kurve, grenze;
        in >> zustand >> gruppe >> modus >> farbe >> ersatz >> grenzFarbe >> hervorhebung >> kurve >> grenze;
        ASSERT_FALSE(in.fail());
        farben.modus = modus;
        messung->GruppeSetzen(gruppe);
        // One measurement serves all lines, so both marks are set anew each time, also to false.
        // "both" sets the two together, and "none" passes null below instead of the measurement.
        messung->Markieren(zustand == "marked" || zustand == "both");
        messung->FokusSetzen(zustand == "focus" || zustand == "both");
        CMessungReferenz const* m = zustand == "none" ? nullptr : messung;
        EXPECT_EQ(box.KurvenFarbe(m, farbe, ersatz), kurve);
        EXPECT_EQ(box.GrenzFarbe(m, grenzFarbe, hervorhebung), grenze);
    }
    EXPECT_EQ(box.GruppenFarbe(4), 64);
}

// The box has no root here and so no colour source. The focus then changes nothing: 5 stays 5, the
// limit stays 9 in spite of the highlight 2, and only the negative colour -2 gives way to the
// substitute 3.
TEST(DatenBoxFarben, WithoutColoursTheBoxsOwn) {
    CMessungReferenzSammlung sammlung;
    CDatenBox box;
    box.Initialisieren(&sammlung, 4, 7);
    CMessungReferenz* messung = sammlung.NeueMessung();
    messung->FokusSetzen(true);
    EXPECT_EQ(box.KurvenFarbe(messung, 5, 0), 5);
    EXPECT_EQ(box.KurvenFarbe(messung, -2, 3), 3);
    EXPECT_EQ(box.GrenzFarbe(messung, 9, 2), 9);
    EXPECT_EQ(box.GruppenFarbe(1), 0);
}

}  // namespace
