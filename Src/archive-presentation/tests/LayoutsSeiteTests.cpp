// The layouts page's engine: the layout list loaded in order with its failures, names and
// searches, colours, write protection, borrowed mode, new, cloned, removed and switched pages
// against the files (read back by the Python sea reader), views, data and the layout commands.

#include "KombiProtokoll.h"
#include "PellionTestSupport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/layouts/LayoutsFenster.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Fundrel/ScopeColours.h"

#include "OrbelleTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"
#include "platform/core/Wnd.h"
#include "platform/testing/Environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Views that open as one window object without a window and close as the frame would.
class Ansichten : public orbelletest::ScriptedWindows {
public:
    // Every page gets the same window object; the tests only need a page to count as having a
    // view.
    CWnd* OpenLayoutFrame(CLayoutViewContainer& page) override {
        geoeffnet.push_back(&page);
        return &m_fenster;
    }
    // No real frame exists that could report its end, so the page is told directly. Without this
    // call it would go on counting as open.
    void CloseLayoutFrame(CLayoutViewContainer& page) override { page.BeiFrameAbleben(false); }
    std::vector<CLayoutViewContainer*> geoeffnet;

private:
    CWnd m_fenster;
};

// One announced command with its first group of texts, kept so that a test can compare it and send
// it again.
struct Ansage {
    std::wstring befehl;
    SFernbedienungTexte fuenf;
};

class Zuhoerer : public CCommandDispatcherClient {
public:
    // Unpacks the announcement into its two groups of texts. The second group is dropped, as the
    // tests compare only the first, and a null command name is kept as an empty text.
    long Hoeren(unsigned long, void const* data, wchar_t const* text, void const*) {
        Ansage a;
        a.befehl = text != nullptr ? text : L"";
        SQuinterTexte sechs;
        CFernbedienung::TexteUebernehmen(data, a.fuenf, sechs);
        ansagen.push_back(a);
        return 0;
    }
    std::vector<Ansage> ansagen;
};

class LayoutsTest : public ::testing::Test {
protected:
    LayoutsTest() {
        // Notes the text of every message box and answers with the next queued value, or with the
        // default for the box type when the queue is empty. A test queues its answer before the
        // call; an answer that no box collects stays for the next one.
        m_vorherBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.push_back(text.GetString());
            if (!antworten.empty()) {
                int const a = antworten.front();
                antworten.pop_front();
                return a;
            }
            return platform::DefaultMessageBoxAnswer(typ);
        });
        // The tests compare messages and command names in German, so the language is set here and
        // through the environment members below, not taken from the machine.
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorherFenster = orbelle::GetOrbelleWindows();
        orbelle::RegisterOrbelleWindows(&ansichten);
        // Lets the listener hear what the page announces on the dispatcher it shares with the
        // module.
        dispatcher.AddClient(pellion::kTutEtwas, &zuhoerer, AsCommandHandler(&Zuhoerer::Hoeren), L"t", nullptr);
    }
    // The module ends first, while hooks, dispatcher and seas are still there. Left to the
    // members, it would outlive boxen and antworten, which are declared after it and which the
    // message box hook uses.
    ~LayoutsTest() override {
        modul.reset();
        orbelle::RegisterOrbelleWindows(m_vorherFenster);
        platform::SetMessageBoxHook(m_vorherBox);
        SetThreadUILanguage(0x0400);
    }

    // Kept out of the constructor so that a test can first write its files and set values in the
    // application sea. The dispatcher and the application sea are connected before Create, and the
    // layouts page is fetched after it.
    void Machen() {
        modul = std::make_unique<CGtrArchivPresent>();
        modul->ConnectCommandDispatcher(&dispatcher);
        modul->AttachApplicationSea(&anwendung, ordner.WidePath());
        modul->Create(L"ArchivPresent", nullptr);
        // The page belongs to the module; this pointer is no longer valid once the module is
        // reset, and a second call sets it anew.
        layouts = modul->LayoutSeite();
        layouts->MeldungsSee(&meldungen);
    }

    CString Pfad(char const* name) const { return CString((ordner.Path() / name).wstring().c_str()); }
    void Schreiben(char const* name, std::vector<std::string> const& zeilen) {
        seatest::WriteBytes(Pfad(name), seatest::SeaText(zeilen));
    }
    // The list sea: a file in the folder holding "-LayoutListe" with these lines.
    void ListenSee(std::vector<std::string> const& zeilen) {
        std::vector<std::string> text{"ArchivPresent-LayoutListe: {"};
        for (std::string const& z : zeilen)
            text.push_back("\t" + z);
        text.push_back("}");
        Schreiben("Liste.sea", text);
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(listenSee.Create(Pfad("Liste.sea")));
    }
    std::vector<std::wstring> Namen() const {
        std::vector<std::wstring> namen;
        for (CLayoutViewContainer* page : layouts->Seiten())
            namen.push_back(page->LayoutName());
        return namen;
    }
    // Reads the title from the file on disk, not from the loaded page. A missing entry and one
    // without a value both come back as an empty string.
    std::string Text(char const* name) const {
        pelliontest::Eintraege const e = pelliontest::SeeLesen(Pfad(name));
        auto const f = e.find("LayoutName");
        return f == e.end() || f->second.empty() ? std::string() : f->second.front();
    }

    // LC_ALL outranks the two variables below and is taken out of the way. The three stand first
    // among the members, so the environment is set before the other members are built and restored
    // after they are gone.
    platform::testing::ScopedEnv m_all{"LC_ALL", nullptr};
    platform::testing::ScopedEnv m_messages{"LC_MESSAGES", "de_DE.UTF-8"};
    platform::testing::ScopedEnv m_lang{"LANG", "de_DE.UTF-8"};
    seatest::ScopedSeas seas;
    seatest::TempFolder ordner;
    seatest::ReportRecorder berichte;
    Ansichten ansichten;
    // Declared before the module, so it is still there when the module is destroyed.
    CCommandDispatcher dispatcher;
    Zuhoerer zuhoerer;
    CResourceSea anwendung;
    CResourceSea meldungen;
    CResourceSea listenSee;
    std::unique_ptr<CGtrArchivPresent> modul;
    CGtrArPrLayouts* layouts = nullptr;
    std::vector<std::wstring> boxen;
    std::deque<int> antworten;

private:
    platform::MessageBoxHook m_vorherBox;
    orbelle::OrbelleWindows* m_vorherFenster = nullptr;
};

TEST_F(LayoutsTest, TheListLoadsInOrderReportingMissingDoubleAndNamelessFiles) {
    Schreiben("L1.sea", {"LayoutName: \"A b:c\""});
    Schreiben("L2.sea", {"LayoutName: Zweites"});
    Schreiben("L3.sea", {"LayoutName: \"A b:c\""});
    Schreiben("L4.sea", {"Zoom: 100"});
    // Only the first and third line survive: fehlt.sea does not exist, L3.sea has the title that
    // L1.sea already brought, and L4.sea has no title. Each failure is reported once and loading
    // goes on with the next line.
    ListenSee({"L2.sea", "fehlt.sea", "L1.sea", "L3.sea", "L4.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    EXPECT_EQ(Namen(), (std::vector<std::wstring>{L"Zweites", L"A b:c"}));
    EXPECT_EQ(berichte.Containing(L"Fehler beim Öffnen der Datei\nfehlt.sea").size(), 1u);
    EXPECT_EQ(berichte.Containing(L"Ein Layout namens 'A b:c' ist bereits geladen.").size(), 1u);
    EXPECT_EQ(berichte.Containing(L"Die Datei 'L4.sea'\nenthält keine Layout-Beschreibung.").size(), 1u);
    EXPECT_TRUE(boxen.empty()) << "loading reports to the output window only";

    // Names and searches.
    CLayoutViewContainer* abc = layouts->SeiteAn(1);
    // The module name is "Layout-" and the title with the blank turned into an underscore and the
    // colon into a dot: "A b:c" becomes "Layout-A_b.c".
    EXPECT_EQ(abc->Name(), CString(L"Layout-A_b.c"));
    EXPECT_EQ(abc->BitmapId(), 63);
    EXPECT_EQ(abc->ContainerModule(), layouts->Wurzel());
    EXPECT_EQ(abc->TheProjectSea(), &anwendung);
    EXPECT_TRUE(abc->AutoDruckMoeglich());
    // A page is found by its title, by its module name and by the module name without the prefix.
    // The half-converted "A b.c" is none of these and finds nothing.
    EXPECT_EQ(layouts->LayoutSuchen(L"A b:c"), abc);
    EXPECT_EQ(layouts->LayoutSuchen(L"Layout-A_b.c"), abc);
    EXPECT_EQ(layouts->LayoutSuchen(L"A_b.c"), abc);
    EXPECT_EQ(layouts->LayoutSuchen(L"A b.c"), nullptr);
    EXPECT_EQ(layouts->ListenIndex(L"Zweites"), 0);
    EXPECT_EQ(layouts->ListenIndex(L"nichts"), -1);
    EXPECT_EQ(layouts->EintragsName(abc), CString(L"L1.sea"));
    EXPECT_EQ(layouts->Wurzel()->Name(), CString(L"Layouts"));
    EXPECT_EQ(layouts->Wurzel()->BitmapId(), 63);

    // Written back: only the lines that loaded.
    layouts->SeaLookup(2, L"ArchivPresent", &listenSee, false);
    // Brings the sea to disk; the next lines read the bytes of the file, not the sea in memory.
    ASSERT_TRUE(listenSee.UpdateFile());
    std::vector<std::string> const zeilen = seatest::SeaLines(seatest::ReadBytes(Pfad("Liste.sea")));
    // The three lines that failed are missing from the written list, and the colours and the print
    // option appear with their defaults although the file had neither.
    EXPECT_EQ(zeilen, (std::vector<std::string>{"ArchivPresent-LayoutListe: {", "L2.sea", "L1.sea", "}",
                                                "ArchivPresent-Farben:\t0 3 2 6 ", "ArchivPresent-Druckoption:\t1 "}));
}

TEST_F(LayoutsTest, ColoursAreCreatedCheckedAndLookedUpInTheTable) {
    Machen();
    CResourceSea see;
    // The sea is empty, so this lookup creates the entry with the defaults 0 3 2 6.
    layouts->SeaLookup(1, L"ArchivPresent", &see, false);
    EXPECT_EQ(see.LookupGetString(L"ArchivPresent-Farben", 0, L"?"), CString(L"0"));
    int f[4] = {};
    ASSERT_GT(see.Lookup(3, L"ArchivPresent-Farben", L"%d %d %d %d", &f[0], &f[1], &f[2], &f[3]), 0);
    EXPECT_EQ((std::vector<int>{f[0], f[1], f[2], f[3]}), (std::vector<int>{0, 3, 2, 6}));
    // NormaleGrenzen is not among the four stored values, which stand for Normal, Markiert, Fokus
    // and GrenzenMitFokus in this order.
    EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::NormaleGrenzen), 1);
    EXPECT_EQ(layouts->FarbAnzahl(), 29);
    // With 29 colours the indices run from 0 to 28, so this takes the first, one between and the
    // last.
    for (int i : {0, 5, 28})
        EXPECT_EQ(layouts->FarbeZuIndex(i), static_cast<COLORREF>(Farbtabellen::JorvelFarbe(i)));
    // Outside the filled table: black, never a read beyond it.
    for (int i : {-1, 29, 99, 100, 1000})
        EXPECT_EQ(layouts->FarbeZuIndex(i), 0u) << i;
    // Every index the spins give is taken, past the filled table too.
    for (int i : {-1, 101, 1000})
        EXPECT_FALSE(layouts->FarbIndexSetzen(CGtrArPrLayouts::Fokus, i)) << i;
    // Two ranges meet here: an index may be set from 0 to 100, but the table is filled only up to
    // 28. So 29 and 100 are stored, although both are shown as black.
    for (int i : {28, 29, 100}) {
        EXPECT_TRUE(layouts->FarbIndexSetzen(CGtrArPrLayouts::Fokus, i)) << i;
        EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::Fokus), i);
    }

    // Indices from the sea no spin can give go back to the defaults, naming the key.
    see.SetLine(L"ArchivPresent-Farben", L"-1 29 100 1000");
    see.SetLine(L"ArchivPresent-Druckoption", L"0");
    layouts->SeaLookup(3, L"ArchivPresent", &see, false);
    EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::Normal), 0);
    EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::Markiert), 29);
    EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::Fokus), 100);
    EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::GrenzenMitFokus), 6);
    EXPECT_EQ(berichte.Containing(L"ArchivPresent-Farben: colour index").size(), 2u);
    EXPECT_EQ(layouts->DruckerAuswahl(), 0);
    see.SetLine(L"ArchivPresent-Farben", L"4 5 7 8");
    layouts->SeaLookup(3, L"ArchivPresent", &see, false);
    EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::Normal), 4);
    EXPECT_EQ(layouts->FarbIndex(CGtrArPrLayouts::GrenzenMitFokus), 8);
}

TEST_F(LayoutsTest, BorrowedModeWritesNothing) {
    // Has to be set before the module is made; the assertion after Machen makes sure that the
    // module took it over.
    anwendung.LookupSetInt(L"BorrowedProjects", 1);
    Schreiben("L1.sea", {"LayoutName: Eins"});
    ListenSee({"L1.sea"});
    Machen();
    ASSERT_TRUE(modul->GelieheneProjekte());
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    // The lookup above may itself have left entries in the sea. They are deleted first, so any
    // entry found after the write lookup can only come from that one.
    listenSee.Delete(L"ArchivPresent-LayoutListe");
    listenSee.Delete(L"ArchivPresent-Farben");
    listenSee.Delete(L"ArchivPresent-Druckoption");
    layouts->SeaLookup(2, L"ArchivPresent", &listenSee, false);
    EXPECT_FALSE(listenSee.HasEntry(L"ArchivPresent-LayoutListe"));
    EXPECT_FALSE(listenSee.HasEntry(L"ArchivPresent-Farben"));
    EXPECT_FALSE(listenSee.HasEntry(L"ArchivPresent-Druckoption"));
}

TEST_F(LayoutsTest, WriteProtectionKeepsEveryLayoutFileAndRefusesNewAndClone) {
    struct Fall {
        bool schreibschutz;
        // Either setting alone must be enough to block writing: the first case has the global
        // protection with saving switched on, the second has no protection but saving switched
        // off.
        bool speichern;
    } const faelle[] = {{true, true}, {false, false}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.schreibschutz);
        // The module of the round before has to end before the settings change and its file is
        // written anew.
        modul.reset();
        meldungen.LookupSetBool(L"GlobalerSchreibschutz", fall.schreibschutz);
        anwendung.LookupSetBool(L"SaveLayouts", fall.speichern);
        Schreiben("L1.sea", {"LayoutName: Eins"});
        // The file is kept byte by byte, so rewriting it with the same content in another form
        // would be noticed too.
        std::string const vorher = seatest::ReadBytes(Pfad("L1.sea"));
        ListenSee({"L1.sea"});
        Machen();
        layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
        ASSERT_EQ(layouts->AnzahlSeiten(), 1);
        EXPECT_FALSE(layouts->LayoutsSpeichern());
        CLayoutViewContainer* eins = layouts->SeiteAn(0);
        // Gives the page a state that differs from its file. Without it, a forbidden save might go
        // unnoticed.
        eins->SetZoom(250);
        EXPECT_EQ(layouts->NeuesLayout(L"Neu", L"Neu", L"Layout-Neu.sea"), nullptr);
        EXPECT_EQ(layouts->LayoutKlonen(eins, L"Klon", L"Klon", L"Layout-Klon.sea"), nullptr);
        EXPECT_FALSE(layouts->AlsVarianteSpeichern(eins, Pfad("Variante.sea")));
        // Both the write lookup and the removal of all pages are occasions on which a page could
        // still save itself, so the file is compared only after them.
        layouts->SeaLookup(2, L"ArchivPresent", &listenSee, true);
        layouts->AlleLayoutsEntfernen();
        EXPECT_EQ(seatest::ReadBytes(Pfad("L1.sea")), vorher);
        for (char const* neu : {"Layout-Neu.sea", "Layout-Klon.sea", "Variante.sea"})
            EXPECT_FALSE(fs::exists(ordner.Path() / neu)) << neu;
    }
}

TEST_F(LayoutsTest, NewAndClonedPagesGetTheirFilesAndNames) {
    Schreiben("L1.sea", {"LayoutName: Eins", "Zoom: 120"});
    ListenSee({"L1.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    // Takes title, module name and file. The module name is used as given, without a "Layout-" in
    // front, and the file holds the title unchanged as soon as the call returns.
    CLayoutViewContainer* neu = layouts->NeuesLayout(L"A b:c=d", L"A_b-c-d", L"Layout-Neu.sea");
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Name(), CString(L"A_b-c-d"));
    EXPECT_EQ(neu->IsOpen(), true);
    EXPECT_EQ(Text("Layout-Neu.sea"), "A b:c=d");
    EXPECT_EQ(layouts->EintragsName(neu), CString(L"Layout-Neu.sea"));

    // A title that is loaded, a file a loaded page uses: refused, nothing written.
    EXPECT_EQ(layouts->NeuesLayout(L"Eins", L"Eins", L"Layout-X.sea"), nullptr);
    EXPECT_EQ(boxen.back(), L"Ein Layout dieses Namens ist bereits geladen.\nBitte wählen Sie einen anderen Namen.");
    EXPECT_EQ(layouts->NeuesLayout(L"Drei", L"Drei", L"Layout-Neu.sea"), nullptr);
    EXPECT_NE(boxen.back().find(L"gehört schon zu einem geladenen Layout"), std::wstring::npos);
    EXPECT_FALSE(fs::exists(ordner.Path() / "Layout-X.sea"));
    EXPECT_EQ(Text("Layout-Neu.sea"), "A b:c=d");
    // Another existing file is taken over only after Yes.
    Schreiben("Fremd.sea", {"LayoutName: Fremd"});
    // The foreign file belongs to no loaded page, so this is a question and not a refusal. After
    // No it still says "Fremd", after Yes it says "Drei".
    antworten.push_back(IDNO);
    EXPECT_EQ(layouts->NeuesLayout(L"Drei", L"Drei", L"Fremd.sea"), nullptr);
    EXPECT_EQ(Text("Fremd.sea"), "Fremd");
    antworten.push_back(IDYES);
    ASSERT_NE(layouts->NeuesLayout(L"Drei", L"Drei", L"Fremd.sea"), nullptr);
    EXPECT_EQ(Text("Fremd.sea"), "Drei");
    // Names over 79 characters refused.
    EXPECT_EQ(layouts->NeuesLayout(CString(std::wstring(80, L'x').c_str()), L"x", L"Lang.sea"), nullptr);
    EXPECT_FALSE(fs::exists(ordner.Path() / "Lang.sea"));

    // The clone copies the source's file under the new title.
    CLayoutViewContainer* eins = layouts->SeiteAn(0);
    // The clone takes the settings from its source, here the zoom 120, and differs in the title.
    // The source's file keeps its own title, and the new page goes to the end of the list.
    CLayoutViewContainer* klon = layouts->LayoutKlonen(eins, L"Eins (2)", L"Eins_(2)", L"Layout-Klon.sea");
    ASSERT_NE(klon, nullptr);
    EXPECT_EQ(Text("Layout-Klon.sea"), "Eins (2)");
    EXPECT_EQ(pelliontest::SeeLesen(Pfad("Layout-Klon.sea")).at("Zoom"), std::vector<std::string>{"120"});
    EXPECT_EQ(Text("L1.sea"), "Eins");
    EXPECT_EQ(Namen(), (std::vector<std::wstring>{L"Eins", L"A b:c=d", L"Drei", L"Eins (2)"}));

    // Removing one page drops its entry only; its file stays.
    layouts->LayoutEntfernen(neu);
    EXPECT_EQ(Namen(), (std::vector<std::wstring>{L"Eins", L"Drei", L"Eins (2)"}));
    EXPECT_TRUE(fs::exists(ordner.Path() / "Layout-Neu.sea"));
    EXPECT_EQ(layouts->LayoutSuchen(L"A_b-c-d"), nullptr);

    // Saved as a variant onto another page's file, two entries share a name: removing the one
    // page leaves the other listed under it.
    ASSERT_TRUE(layouts->AlsVarianteSpeichern(klon, Pfad("L1.sea")));
    // Both entries now read L1.sea. Removing by entry name could hit the wrong one, so the entry
    // has to be found by its page.
    EXPECT_EQ(layouts->EintragsName(klon), layouts->EintragsName(eins));
    layouts->LayoutEntfernen(klon);
    EXPECT_EQ(Namen(), (std::vector<std::wstring>{L"Eins", L"Drei"}));
    EXPECT_EQ(layouts->EintragsName(eins), CString(L"L1.sea"));
}

TEST_F(LayoutsTest, VariantChangesAgainstTheFiles) {
    Schreiben("L1.sea", {"LayoutName: Eins", "Zoom: 120"});
    // Files count as variants of one layout when their titles agree; this one shares "Eins" with
    // L1.sea and differs in the zoom, which shows below which of them is loaded.
    Schreiben("L1b.sea", {"LayoutName: Eins", "Zoom: 300"});
    Schreiben("L2.sea", {"LayoutName: Zwei"});
    ListenSee({"L1.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    CLayoutViewContainer* eins = layouts->SeiteAn(0);
    // Another layout's file: refused with string 106.
    EXPECT_FALSE(layouts->VarianteWechseln(eins, Pfad("L2.sea"), true));
    EXPECT_EQ(boxen.back(), L"Die ausgewählt Datei enthält keine Variante \ndes Layouts 'Eins' (sondern 'Zwei').");
    // A missing file: refused and not made.
    EXPECT_FALSE(layouts->VarianteWechseln(eins, Pfad("fehlt.sea"), false));
    EXPECT_FALSE(fs::exists(ordner.Path() / "fehlt.sea"));
    // The other variant: the page takes it, the entry follows; the old file got the state.
    eins->SetZoom(150);
    ASSERT_TRUE(layouts->VarianteWechseln(eins, Pfad("L1b.sea"), true));
    EXPECT_EQ(eins->Zoom(), 300);
    EXPECT_EQ(layouts->EintragsName(eins), CString(L"L1b.sea"));
    EXPECT_EQ(pelliontest::SeeLesen(Pfad("L1.sea")).at("Zoom"), std::vector<std::string>{"150"});
    // Its own file: No keeps the page, Yes goes back to the saved state without writing.
    eins->SetZoom(90);
    // Going to the file the page already uses would discard the unsaved zoom 90, so the user is
    // asked; No leaves the page as it is.
    antworten.push_back(IDNO);
    EXPECT_FALSE(layouts->VarianteWechseln(eins, Pfad("L1b.sea"), true));
    EXPECT_EQ(eins->Zoom(), 90);
    antworten.push_back(IDYES);
    // Given as a bare file name this time, and still recognised as the page's own file. The 90 is
    // dropped without being written, so page and file both say 300.
    EXPECT_TRUE(layouts->VarianteWechseln(eins, L"L1b.sea", true));
    EXPECT_EQ(eins->Zoom(), 300);
    EXPECT_EQ(pelliontest::SeeLesen(Pfad("L1b.sea")).at("Zoom"), std::vector<std::string>{"300"});
    // Not interactive: no message, no question.
    size_t const vorher = boxen.size();
    // Without a user to ask, going back to the own file is refused silently.
    EXPECT_FALSE(layouts->VarianteWechseln(eins, Pfad("L1b.sea"), false));
    EXPECT_EQ(boxen.size(), vorher);
    // Saved as a variant: the file is written, the entry renamed.
    eins->SetZoom(77);
    // Saving as a variant writes the current state under the old title and makes the new file the
    // page's entry, so later saves go there.
    ASSERT_TRUE(layouts->AlsVarianteSpeichern(eins, Pfad("L1c.sea")));
    EXPECT_EQ(Text("L1c.sea"), "Eins");
    EXPECT_EQ(pelliontest::SeeLesen(Pfad("L1c.sea")).at("Zoom"), std::vector<std::string>{"77"});
    EXPECT_EQ(layouts->EintragsName(eins), CString(L"L1c.sea"));
    // The announced change replays by command: no question, the other variant taken.
    modul->DialogOffen(true);
    SFernbedienungTexte fuenf;
    fuenf.text1 = L"Eins";
    fuenf.text2 = Pfad("L1b.sea");
    // A value none of the commands here gives as an answer, so a command that nobody handled would
    // show.
    long ergebnis = -5;
    CFernbedienung::Fernbedienen(&dispatcher, L"Layouts:ChangeVariant", fuenf, SQuinterTexte(), &ergebnis);
    EXPECT_EQ(ergebnis, 1);
    EXPECT_EQ(eins->Zoom(), 300);
    EXPECT_EQ(layouts->EintragsName(eins), CString(L"L1b.sea"));
    fuenf.text2 = Pfad("L2.sea");
    CFernbedienung::Fernbedienen(&dispatcher, L"Layouts:VarianteWechseln", fuenf, SQuinterTexte(), &ergebnis);
    // 16 is the answer when the page exists but the variant is refused, here because L2.sea holds
    // the layout "Zwei".
    EXPECT_EQ(ergebnis, 16);
}

TEST_F(LayoutsTest, ViewsToggleAndTheLastPageStandsForPositionsBeyond) {
    for (char const* n : {"1", "2", "3"})
        Schreiben((std::string("L") + n + ".sea").c_str(), {std::string("LayoutName: S") + n});
    ListenSee({"L1.sea", "L2.sea", "L3.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    EXPECT_FALSE(layouts->LayoutOffen(-1));
    // With three pages the position 5 stands for the last one, index 2, and asking for 7 means the
    // same page. Position -1 is not moved to the first page in the same way.
    layouts->LayoutUmschalten(5);
    EXPECT_TRUE(layouts->LayoutOffen(2));
    EXPECT_TRUE(layouts->LayoutOffen(7));
    EXPECT_FALSE(layouts->LayoutOffen(0));
    layouts->LayoutUmschalten(2);
    EXPECT_FALSE(layouts->LayoutOffen(2));
    // Here -1 stands for all pages; all three are closed at this point, and all three are opened.
    layouts->LayoutUmschalten(-1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(layouts->LayoutOffen(i));
    // Takes the module name, not the title, and the false closes the page.
    layouts->LayoutZeigen(L"Layout-S2", false);
    EXPECT_FALSE(layouts->LayoutOffen(1));
    layouts->AlleLayoutsSchliessen();
    EXPECT_FALSE(layouts->LayoutOffen(0));
}

TEST_F(LayoutsTest, CommandsAnswerByTheTable) {
    Schreiben("L1.sea", {"LayoutName: \"X Y\""});
    ListenSee({"L1.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    CLayoutViewContainer* page = layouts->SeiteAn(0);
    auto* text = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
    auto* keys = dynamic_cast<CGKeysTextBox*>(page->CreateSubModule(L"CGKeysTextBox", L"K", L"K", 12));
    auto* grid = dynamic_cast<CGScaleGrid*>(page->CreateSubModule(L"CGScaleGrid", L"G", L"G", 12));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(grid, nullptr);
    // Sends a command the way a remote caller would and returns the answer. The start value -5
    // remains if no client takes the command.
    auto senden = [&](wchar_t const* befehl, SFernbedienungTexte fuenf, SQuinterTexte sechs = SQuinterTexte()) {
        long ergebnis = -5;
        CFernbedienung::Fernbedienen(&dispatcher, befehl, fuenf, sechs, &ergebnis);
        return ergebnis;
    };
    // Fills the texts from the front, so a test names only as many as the command needs and the
    // rest stay empty.
    auto fuenf = [](wchar_t const* a, wchar_t const* b = L"", wchar_t const* c = L"", wchar_t const* d = L"",
                    wchar_t const* e = L"") {
        SFernbedienungTexte t;
        t.text1 = a, t.text2 = b, t.text3 = c, t.text4 = d, t.text5 = e;
        return t;
    };
    // The sheet closed: 2 for every layouts command.
    EXPECT_EQ(senden(L"Layouts:WipeAll", fuenf(L"")), 2);
    modul->DialogOffen(true);
    struct Fall {
        wchar_t const* befehl;
        wchar_t const* text1;
        long ergebnis;
    } const faelle[] = {
        {L"Layouts:OnWischen", L"X Y", 1},      {L"Layouts:OnWipe", L"Layout-X_Y", 1},
        {L"Layouts:OnWipe", L"fehlt", 64},      {L"Layouts:AlleWischen", L"", 1},
        {L"Layouts:WipeAll", L"", 1},           {L"Layouts:OnVordergrund", L"X Y", 1},
        {L"Layouts:OnForeground", L"nein", 64}, {L"Layouts:OnSchliessen", L"X Y", 1},
        {L"Layouts:OnClose", L"X_Y", 1},        {L"Layouts:Schliessen", L"nein", 64},
        {L"Layouts:Close", L"X Y", 1},          {L"Layouts:AlleSchliessen", L"", 1},
        {L"Layouts:AlleSchließen", L"", 1},     {L"Layouts:CloseAll", L"", 1},
        {L"Layouts:Minmieren", L"nein", 64},    {L"Layouts:Maximize", L"nein", 64},
        {L"Layouts:OnPrint", L"Layout-X_Y", 1}, {L"Layouts:Unbekannt", L"", 0},
        {L"layouts:WipeAll", L"", 0},
    };
    for (Fall const& f : faelle)
        EXPECT_EQ(senden(f.befehl, fuenf(f.text1)), f.ergebnis) << f.befehl << " " << f.text1;
    // Another module's command: not this page's (the module itself answers it).
    EXPECT_EQ(layouts->OnFernbedienung(0, nullptr, L"ArchivPresent:DialogZeigen", nullptr), 0);

    // Text 1 is empty, so text 4 decides: "1" switches the flag on, and the empty text in the next
    // command switches it off again.
    EXPECT_EQ(senden(L"Layouts:IgnorePrint", fuenf(L"", L"", L"", L"1")), 1);
    EXPECT_TRUE(layouts->DruckenIgnorieren());
    EXPECT_EQ(senden(L"Layouts:DruckenIgnorieren", fuenf(L"")), 1);
    EXPECT_FALSE(layouts->DruckenIgnorieren());
    // A line of a report names the number in text 1, which then decides.
    EXPECT_EQ(senden(L"Layouts:DruckenIgnorieren", fuenf(L"1")), 1);
    EXPECT_TRUE(layouts->DruckenIgnorieren());
    // The two texts contradict each other on purpose: the "0" in text 1 wins over the "1" in text
    // 4.
    EXPECT_EQ(senden(L"Layouts:IgnorePrint", fuenf(L"0", L"", L"", L"1")), 1);
    EXPECT_FALSE(layouts->DruckenIgnorieren());

    EXPECT_EQ(senden(L"Layouts:ChangeVariant", fuenf(L"X Y", Pfad("fehlt.sea"))), 16);
    EXPECT_FALSE(fs::exists(ordner.Path() / "fehlt.sea"));
    EXPECT_EQ(senden(L"Layouts:VarianteWechseln", fuenf(L"nein", L"")), 64);

    // Texts.
    EXPECT_EQ(senden(L"Layouts:DisplayText", fuenf(L"X Y", L"T", L"$Count$")), 1);
    EXPECT_EQ(text->GetTextStr(), CString(L"0"));
    EXPECT_EQ(senden(L"Layouts:TextAusgeben", fuenf(L"X Y", L"T", L"Hallo", L"0")), 1);
    EXPECT_EQ(text->GetTextStr(), CString(L"Hallo"));
    // 128 stands for a module that is missing or of the wrong kind: G exists but is a scale grid.
    // The page is looked up before the module, so an unknown page gives 64 even with a good module
    // name.
    EXPECT_EQ(senden(L"Layouts:TextAnzeigen", fuenf(L"X Y", L"G", L"x")), 128);
    EXPECT_EQ(senden(L"Layouts:TextAnzeigen", fuenf(L"X Y", L"fehlt", L"x")), 128);
    EXPECT_EQ(senden(L"Layouts:TextAnzeigen", fuenf(L"nein", L"T", L"x")), 64);

    // Plot styles: a text box is no scale grid; colours modulo 256.
    EXPECT_EQ(senden(L"Layouts:SetPlotStyle", fuenf(L"X Y", L"T", L",", L"1", L"0")), 128);
    EXPECT_EQ(senden(L"Layouts:SetPlotStyle", fuenf(L"X Y", L"T", L",", L"4", L"0"),
                     SQuinterTexte(L"256", L"513", L"-1", L"", L"")),
              1);
    // Each part is reduced to the range 0 to 255: 256 becomes 0, 513 becomes 1 and -1 becomes 255.
    EXPECT_EQ(text->Color(), RGB(0, 1, 255));
    EXPECT_EQ(text->Transparent(), 1);
    EXPECT_EQ(senden(L"Layouts:SetPlotStyle", fuenf(L"X Y", L"G", L",", L"1", L"0"),
                     SQuinterTexte(L"-2", L"8", L"2", L"", L"")),
              1);
    // Style 1 with the last text "0" switched the x axis off automatic scaling; style 2 with "1"
    // then switches it on for the y axis.
    EXPECT_EQ(grid->XAutoscale(), 0);
    EXPECT_EQ(senden(L"Layouts:SetPlotStyle", fuenf(L"X Y", L"G", L",", L"2", L"1")), 1);
    EXPECT_EQ(grid->YAutoscale(), 1);
}

TEST_F(LayoutsTest, ActionsAnnounceInTheUsersLanguageAndReplay) {
    Schreiben("L1.sea", {"LayoutName: Eins"});
    ListenSee({"L1.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    CLayoutViewContainer* eins = layouts->SeiteAn(0);
    layouts->Wischen(eins);
    // Null stands for all pages and is announced as a command of its own, without a page title.
    layouts->Wischen(nullptr);
    layouts->InDenVordergrund(eins);
    ASSERT_EQ(zuhoerer.ansagen.size(), 3u);
    EXPECT_EQ(zuhoerer.ansagen[0].befehl, L"Layouts:OnWischen");
    EXPECT_EQ(zuhoerer.ansagen[0].fuenf.text1, L"Eins");
    EXPECT_EQ(zuhoerer.ansagen[1].befehl, L"Layouts:AlleWischen");
    EXPECT_EQ(zuhoerer.ansagen[2].befehl, L"Layouts:OnVordergrund");
    {
        // The announced name follows the language at the moment of the action. Both variables are
        // put back at the end of the block, so the rest of the test speaks German again.
        platform::testing::ScopedEnv englisch{"LANG", "en_GB.UTF-8"};
        platform::testing::ScopedEnv nachrichten{"LC_MESSAGES", "en_GB.UTF-8"};
        layouts->Wischen(eins);
        EXPECT_EQ(zuhoerer.ansagen.back().befehl, L"Layouts:OnWipe");
    }
    // The announced commands replay.
    modul->DialogOffen(true);
    // Works on a copy, because replaying may announce again and so lengthen the listener's list
    // while the loop runs over it.
    for (Ansage const& a : std::vector<Ansage>(zuhoerer.ansagen)) {
        long ergebnis = -5;
        CFernbedienung::Fernbedienen(&dispatcher, a.befehl.c_str(), a.fuenf, SQuinterTexte(), &ergebnis);
        EXPECT_EQ(ergebnis, 1) << a.befehl;
    }
}

// Notes which feeder each module kind reached.
class Aufzeichnung : public CDatenBox {
public:
    int TextBoxBeliefern(CGTextBox* modul, int) override {
        wege.push_back(L"text:" + std::wstring(modul->Name()));
        return 1;
    }
    int KeysTextBoxBeliefern(CGKeysTextBox* modul, int) override {
        wege.push_back(L"keys:" + std::wstring(modul->Name()));
        return 1;
    }
    // Also notes the key, since the plot feeder needs it to find its source id; the table below
    // expects it as "plot:P@C".
    int SigCurvePlotBeliefern(CGSigCurvePlot* modul, int, CString schluessel) override {
        wege.push_back(L"plot:" + std::wstring(modul->Name()) + L"@" + std::wstring(schluessel));
        return 1;
    }
    int WeiteresModulBeliefern(CGraphMod* modul, int, CString) override {
        wege.push_back(L"anzeige:" + std::wstring(modul->Name()));
        return 1;
    }
    std::vector<std::wstring> wege;
};

TEST_F(LayoutsTest, DataGoToEachAssignedModuleByItsKindAndNullModulesAreDropped) {
    Schreiben("L1.sea", {"LayoutName: Eins"});
    ListenSee({"L1.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    CLayoutViewContainer* page = layouts->SeiteAn(0);
    auto* text = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
    auto* keys = dynamic_cast<CGKeysTextBox*>(page->CreateSubModule(L"CGKeysTextBox", L"K", L"K", 12));
    auto* plot = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    auto* anzeige = dynamic_cast<CGMultiValueDisplay*>(page->CreateSubModule(L"CGMultiValueDisplay", L"M", L"M", 12));
    ASSERT_TRUE(text && keys && plot && anzeige);
    struct Fall {
        int typ;
        int flags;
        // The keys text box shows the effect of the flags: with 0 it is fed like a plain text box,
        // with 2 through its own feeder. The type decides on the display, which is fed for 5 and 3
        // but left out for 4.
        std::vector<std::wstring> wege;
    } const faelle[] = {
        {5, 0, {L"anzeige:M", L"text:K", L"plot:P@C", L"text:T"}},
        {3, 2, {L"anzeige:M", L"keys:K", L"plot:P@C", L"text:T"}},
        {4, 2, {L"keys:K", L"plot:P@C", L"text:T"}},
    };
    for (Fall const& f : faelle) {
        Aufzeichnung box;
        box.typ = f.typ;
        // The keys are free letters and no position codes. Feeding goes by the module pointers in
        // the map, so the letters serve only as names for the pairs.
        box.graphZuordnungen.SetAt(L"A", anzeige);
        box.graphZuordnungen.SetAt(L"B", keys);
        box.graphZuordnungen.SetAt(L"C", plot);
        box.graphZuordnungen.SetAt(L"D", text);
        box.graphZuordnungen.SetAt(L"E", nullptr);
        layouts->DatenZeigen(&box, f.flags);
        std::vector<std::wstring> wege = box.wege;
        // The modules are fed in the order of the map, which says nothing, so both lists are
        // sorted before they are compared.
        std::sort(wege.begin(), wege.end());
        std::vector<std::wstring> erwartet = f.wege;
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(wege, erwartet) << f.typ;
        void* weg = nullptr;
        EXPECT_FALSE(box.graphZuordnungen.Lookup(L"E", weg)) << "a deleted module's pair goes";
        EXPECT_EQ(box.graphZuordnungen.GetCount(), 4);
        // The pairs were set without registering this box with the modules, so they are taken out
        // before it ends.
        box.graphZuordnungen.RemoveAll();
    }
    // Wiping empties a text box and forgets the source ids; a null module's pair goes.
    Aufzeichnung box;
    text->SetTextStr(L"alt");
    box.graphZuordnungen.SetAt(L"D", text);
    box.graphZuordnungen.SetAt(L"E", nullptr);
    // A text box has no source slot, but an id stored under its key must be forgotten by the
    // wiping all the same.
    box.QuellenIdSetzen(L"D", 7);
    layouts->DatenWegwischen(&box);
    EXPECT_EQ(text->GetTextStr(), CString());
    EXPECT_EQ(box.QuellenId(L"D"), -1);
    // Only the null pair E is gone; the pair of the text box stays, so wiping withdraws data and
    // not assignments.
    EXPECT_EQ(box.graphZuordnungen.GetCount(), 1);
    box.graphZuordnungen.RemoveAll();
}

TEST_F(LayoutsTest, OverlongNamesAndPathsAreRefusedOrCut) {
    std::string const lang(80, 'x');
    Schreiben("Lang.sea", {"LayoutName: " + lang});
    Schreiben("Modul.sea", {"LayoutName: " + std::string(79, 'y')});
    // One title of 80 characters, one of 79 and one path of 264: the first and the last are each
    // refused with a report, and the middle one loads.
    ListenSee({"Lang.sea", "Modul.sea", std::string(260, 'p') + ".sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    ASSERT_EQ(layouts->AnzahlSeiten(), 1);
    EXPECT_EQ(berichte.Containing(L"ist leer oder länger als 79 Zeichen").size(), 1u);
    EXPECT_EQ(berichte.Containing(L"longer than 259 characters").size(), 1u);
    // "Layout-" and 79 characters would make 86; the name is cut to 71. The same limit holds below
    // for a name of 250 characters given to a new page, which is cut and not refused.
    EXPECT_EQ(layouts->SeiteAn(0)->Name().GetLength(), 71) << "cut to what the graphic-module framework takes";
    CLayoutViewContainer* neu = layouts->NeuesLayout(L"Neu", CString(std::wstring(250, L'z').c_str()), L"N.sea");
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Name().GetLength(), 71);
    // The folder's path and 260 letters exceed the limit of 259. Here a user has asked for the
    // page, so the refusal appears as a message box, whereas the list above only reported it.
    CString const tief = Pfad("a") + CString(std::wstring(260, L'b').c_str()) + L".sea";
    EXPECT_EQ(layouts->NeuesLayout(L"Tief", L"Tief", tief), nullptr);
    EXPECT_NE(boxen.back().find(L"länger als 259 Zeichen"), std::wstring::npos);
}

// A print hook that notes the jobs: title, pages handed over, direct or not. Registered for its
// lifetime; the hook before comes back afterwards.
class Druckprotokoll : public pellion::LayoutsFenster {
public:
    Druckprotokoll() : m_vorher(pellion::GetLayoutsFenster()) { pellion::RegisterLayoutsFenster(this); }
    ~Druckprotokoll() override { pellion::RegisterLayoutsFenster(m_vorher); }
    Druckprotokoll(Druckprotokoll const&) = delete;
    Druckprotokoll& operator=(Druckprotokoll const&) = delete;
    struct Auftrag {
        std::wstring titel;
        size_t seiten = 0;
        bool direkt = false;
    };
    // Stands in for the print assistant. It writes its jobs into the protocol object by reference,
    // so it must not outlive that object.
    class Assistent : public pellion::LayoutDruckAssistent {
    public:
        explicit Assistent(Druckprotokoll& p) : m_p(p) {}
        void TitelSetzen(CString const& title) override { m_titel = title.GetString(); }
        void Neubeginn() override { m_seiten.clear(); }
        void LayoutHinzunehmen(CLayoutViewContainer* page) override { m_seiten.push_back(page); }
        // Returns the number of pages that have a view; with 0 the layouts page shows the message
        // that pages must be open. The job is noted in either case, with all pages handed over, so
        // an unsuccessful job takes a place in the list too.
        int AlleOffenenDrucken(bool direct) override {
            int offen = 0;
            for (CLayoutViewContainer* page : m_seiten)
                offen += page->View() != nullptr ? 1 : 0;
            m_p.auftraege.push_back({m_titel, m_seiten.size(), direct});
            return offen;
        }

    private:
        Druckprotokoll& m_p;
        std::wstring m_titel;
        std::vector<CLayoutViewContainer*> m_seiten;
    };
    std::unique_ptr<CModuleTreeManager> ModulBaumMachen(CString const&) override { return nullptr; }
    void ModulBaumZeigen(CModuleTreeManager&) override {}
    // Single pages are kept apart from the jobs of the assistant. The engine says whether to show
    // a dialog, the note says whether printing is direct, hence the negation.
    void DirektDrucken(CLayoutViewContainer& page, bool withDialog) override {
        seiten.push_back({page.LayoutName(), 1, !withDialog});
    }
    std::unique_ptr<pellion::LayoutDruckAssistent> DruckAssistentMachen() override {
        return std::make_unique<Assistent>(*this);
    }
    void ViewMinimieren(CLayoutViewContainer& page, bool minimise) override {
        fenster.push_back(std::wstring(page.LayoutName()) + (minimise ? L" min" : L" max"));
    }
    CString HauptfensterTitel() override { return L"Hauptfenster"; }
    std::vector<std::wstring> fenster;
    std::vector<Auftrag> auftraege;
    std::vector<Auftrag> seiten;

private:
    pellion::LayoutsFenster* m_vorher;
};

// The message on pages that are not open has no translation: English shows it in German too.
TEST_F(LayoutsTest, ThePagesMustBeOpenMessageIsGermanInEnglishToo) {
    Druckprotokoll protokoll;
    Schreiben("L1.sea", {"LayoutName: S1"});
    ListenSee({"L1.sea"});
    Machen();
    // The page is loaded but not opened, so the print job below finds nothing and brings up the
    // message.
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_FALSE(layouts->AlleOffenenDrucken(L"", false));
    // Put back before the assertions, since a fatal one would leave the test here and the English
    // setting would stay for the tests that follow. The thread's language is reset by the fixture.
    platform::SetResourceLanguage(0);
    ASSERT_FALSE(boxen.empty());
    EXPECT_EQ(boxen.back(), L"Die zu druckenden Seiten müssen geöffnet sein.");
}

TEST_F(LayoutsTest, PrintJobsTakeTheTitleTheChoiceAndTheIgnoreFlag) {
    Druckprotokoll protokoll;
    for (char const* n : {"1", "2", "3"})
        Schreiben((std::string("L") + n + ".sea").c_str(), {std::string("LayoutName: S") + n});
    ListenSee({"L1.sea", "L2.sea", "L3.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    modul->DialogOffen(true);
    // No open view: the message after the job found nothing to print.
    EXPECT_FALSE(layouts->AlleOffenenDrucken(L"", false));
    EXPECT_EQ(boxen.back(), L"Die zu druckenden Seiten müssen geöffnet sein.");
    // The first and the third page get a view, the second does not; the job still counts three
    // pages.
    layouts->SeiteAn(0)->ShowView();
    layouts->SeiteAn(2)->ShowView();
    auto senden = [&](wchar_t const* befehl, wchar_t const* text1, wchar_t const* text4 = L"") {
        SFernbedienungTexte fuenf;
        fuenf.text1 = text1;
        fuenf.text4 = text4;
        long ergebnis = -5;
        CFernbedienung::Fernbedienen(&dispatcher, befehl, fuenf, SQuinterTexte(), &ergebnis);
        return ergebnis;
    };
    EXPECT_EQ(senden(L"Layouts:OnPrintAll", L"Auftrag"), 1);
    EXPECT_EQ(senden(L"Layouts:OnAlleDrucken", L"[AutoTitle]"), 1);
    // This way announces the job and asks for the printer, since the printer choice still has its
    // default 1. With 0, set in the next line, the last job goes out directly.
    layouts->AlleDruckenMelden();
    layouts->DruckerAuswahl(0);
    layouts->AlleOffenenDrucken(nullptr, false);
    ASSERT_EQ(protokoll.auftraege.size(), 5u);
    EXPECT_EQ(protokoll.auftraege[1].titel, L"Auftrag");
    EXPECT_EQ(protokoll.auftraege[1].seiten, 3u) << "every page is handed over; the assistant prints the open ones";
    EXPECT_TRUE(protokoll.auftraege[1].direkt) << "by command: the standard printer";
    EXPECT_EQ(protokoll.auftraege[2].titel, L"Archiv(e) laden") << "no measurement: the title of string 120";
    EXPECT_EQ(protokoll.auftraege[3].titel, L"Hauptfenster");
    EXPECT_FALSE(protokoll.auftraege[3].direkt) << "the printer choice asks";
    EXPECT_TRUE(protokoll.auftraege[4].direkt) << "printer choice 0";
    EXPECT_EQ(zuhoerer.ansagen.back().befehl, L"Layouts:OnAlleDrucken");
    // Printing ignored: neither commands nor the page's button print.
    EXPECT_EQ(senden(L"Layouts:DruckenIgnorieren", L"", L"1"), 1);
    // The command still answers 1, so the sender cannot tell from the answer that nothing was
    // printed.
    EXPECT_EQ(senden(L"Layouts:OnPrintAll", L"x"), 1);
    layouts->SeiteDrucken(layouts->SeiteAn(0));
    EXPECT_EQ(protokoll.auftraege.size(), 5u);
    EXPECT_TRUE(protokoll.seiten.empty());
    EXPECT_EQ(senden(L"Layouts:IgnorePrint", L"", L""), 1);
    // One page by command: by layout name only, directly.
    EXPECT_EQ(senden(L"Layouts:OnPrint", L"Layout-S1"), 1);
    EXPECT_TRUE(protokoll.seiten.empty());
    EXPECT_EQ(senden(L"Layouts:OnDrucken", L"S1"), 1);
    ASSERT_EQ(protokoll.seiten.size(), 1u);
    EXPECT_EQ(protokoll.seiten[0].titel, L"S1");
    EXPECT_TRUE(protokoll.seiten[0].direkt);
    // The views' frames, in all spellings.
    for (wchar_t const* befehl : {L"Layouts:Minmieren", L"Layouts:Minimize", L"Layouts:Maxmieren", L"Layouts:Maximize"})
        EXPECT_EQ(senden(befehl, L"S3"), 1) << befehl;
    EXPECT_EQ(protokoll.fenster, (std::vector<std::wstring>{L"S3 min", L"S3 min", L"S3 max", L"S3 max"}));
    // The protocol is local to the test and takes its hook away when it ends, before the fixture's
    // destructor runs. Resetting here lets the module end while the hook is still in place.
    modul.reset();
}

TEST_F(LayoutsTest, TheHostsNumberedCommandsPrintShowCloseAndListThePages) {
    Druckprotokoll protokoll;
    pelliontest::KombiProtokoll kombis;
    // The fourth page's layout name is the first page's module name.
    for (char const* n : {"1", "2", "3"})
        Schreiben((std::string("L") + n + ".sea").c_str(), {std::string("LayoutName: S") + n});
    // Makes "Layout-S1" ambiguous: it is the module name of the first page and the title of the
    // fourth. The commands below differ in which of the two they mean.
    Schreiben("L4.sea", {"LayoutName: Layout-S1"});
    ListenSee({"L1.sea", "L2.sea", "L3.sea", "L4.sea"});
    Machen();
    layouts->SeaLookup(1, L"ArchivPresent", &listenSee, false);
    ASSERT_EQ(layouts->AnzahlSeiten(), 4);
    auto kommando = [&](unsigned long code, wchar_t const* text, void const* data = nullptr) {
        return modul->OnExternesKommando(code, data, text, nullptr);
    };
    // Gives one flag per page in load order, so that a step is checked for the pages it must leave
    // alone as well as for its own.
    auto offen = [&] {
        std::vector<bool> o;
        for (CLayoutViewContainer* page : layouts->Seiten())
            o.push_back(page->View() != nullptr);
        return o;
    };
    // 42 and 43: the module name first, then the layout name; unknown names and null do nothing.
    struct Schritt {
        unsigned long code;
        wchar_t const* text;
        std::vector<bool> danach;
    } const schritte[] = {
        {42, L"Layout-S1", {true, false, false, false}},
        {42, L"S3", {true, false, true, false}},
        {42, L"fehlt", {true, false, true, false}},
        {42, nullptr, {true, false, true, false}},
        {42, L"Layout-S1", {true, false, true, false}},
        {43, L"S1", {false, false, true, false}},
        {42, L"Layout-Layout-S1", {false, false, true, true}},
        {43, L"Layout-S3", {false, false, false, true}},
        {43, L"Layout-S1", {false, false, false, true}},
        {42, L"S2", {false, true, false, true}},
    };
    for (Schritt const& s : schritte) {
        // The distance from the start of the table is the number of the step, which a failure then
        // shows.
        SCOPED_TRACE(std::to_string(&s - schritte));
        EXPECT_EQ(kommando(s.code, s.text), 0);
        EXPECT_EQ(offen(), s.danach);
    }
    // 41: by layout name only, directly.
    for (wchar_t const* text : {L"Layout-S2", L"fehlt", static_cast<wchar_t const*>(nullptr), L"S3", L"Layout-S1"})
        EXPECT_EQ(kommando(41, text), 0);
    ASSERT_EQ(protokoll.seiten.size(), 2u);
    EXPECT_EQ(protokoll.seiten[0].titel, L"S3");
    EXPECT_EQ(protokoll.seiten[1].titel, L"Layout-S1");
    EXPECT_TRUE(protokoll.seiten[0].direkt && protokoll.seiten[1].direkt);
    // 44: one job on the standard printer, titled by the text or the main window.
    modul->DialogOffen(true);
    // Printer choice 1 would normally ask for the printer; the jobs below have to come out as
    // direct in spite of it.
    layouts->DruckerAuswahl(1);
    EXPECT_EQ(kommando(44, L"Lauf 7"), 0);
    EXPECT_EQ(kommando(44, nullptr), 0);
    EXPECT_EQ(kommando(44, L""), 0);
    ASSERT_EQ(protokoll.auftraege.size(), 3u);
    EXPECT_EQ(protokoll.auftraege[0].titel, L"Lauf 7");
    EXPECT_EQ(protokoll.auftraege[0].seiten, 4u);
    EXPECT_TRUE(protokoll.auftraege[0].direkt) << "a command never asks for the printer";
    // Null and an empty text both leave the job without a title, and the main window's title takes
    // their place.
    EXPECT_EQ(protokoll.auftraege[1].titel, L"Hauptfenster");
    EXPECT_EQ(protokoll.auftraege[2].titel, L"Hauptfenster");
    EXPECT_TRUE(boxen.empty());
    // 45 closes every view; printing then has nothing open.
    EXPECT_EQ(kommando(45, nullptr), 0);
    EXPECT_EQ(offen(), (std::vector<bool>{false, false, false, false}));
    // The answer is 0 as with a job that printed; only the message box tells that no view was
    // open.
    EXPECT_EQ(kommando(44, L"leer"), 0);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0], L"Die zu druckenden Seiten müssen geöffnet sein.");
    // 49: the layout names in load order, each with its page.
    auto* const combo = reinterpret_cast<CComboBox*>(&kombis);  // only passed through
    EXPECT_EQ(kommando(49, L"S2", combo), 0);
    // The list is asked for again after one page has gone, which shows that it is built from the
    // loaded pages at each call.
    layouts->LayoutEntfernen(layouts->SeiteAn(1));
    EXPECT_EQ(kommando(49, nullptr, combo), 0);
    EXPECT_EQ(kommando(49, nullptr, nullptr), 0);
    // There were three calls but only two fillings, because a null combo box is not filled.
    ASSERT_EQ(kombis.fuellungen.size(), 2u);
    std::vector<CLayoutViewContainer*> const seiten = layouts->Seiten();
    EXPECT_EQ(kombis.fuellungen[0].combo, combo);
    EXPECT_EQ(kombis.fuellungen[0].texte, (std::vector<std::wstring>{L"S1", L"S2", L"S3", L"Layout-S1"}));
    EXPECT_EQ(kombis.fuellungen[0].auswahl, -1) << "the layout choice selects nothing";
    EXPECT_EQ(kombis.fuellungen[1].texte, (std::vector<std::wstring>{L"S1", L"S3", L"Layout-S1"}));
    // Each entry carries its page as data. The pages were fetched after the removal, so they match
    // the second filling and not the first.
    EXPECT_EQ(kombis.fuellungen[1].daten, (std::vector<void*>{seiten[0], seiten[1], seiten[2]}));
    modul.reset();
}

TEST_F(LayoutsTest, APageGoneLeavesTheModulesDispatcherUsable) {
    Schreiben("L1.sea", {"LayoutName: Eins"});
    ListenSee({"L1.sea"});
    Machen();
    // A dispatcher of its own keeps the count free of the clients of the module's own page. It is
    // declared before the page and so outlives it even if an assertion ends the test early.
    CCommandDispatcher eigener;
    auto seite = std::make_unique<CGtrArPrLayouts>(&eigener);
    seite->Anbinden(modul.get());
    seite->SeaLookup(1, L"Andere", &listenSee, false);
    EXPECT_EQ(seite->AnzahlSeiten(), 0) << "another module name, another list";
    // The page has registered for remote commands; the check after the reset means something only
    // if there was a client before.
    EXPECT_GT(eigener.NrClients(pellion::kFernbedienen), 0);
    seite.reset();
    EXPECT_EQ(eigener.NrClients(pellion::kFernbedienen), 0) << "the client goes with the page";
    // The layout tree's dispatcher went with it: dispatching reaches no dead child.
    EXPECT_EQ(eigener.ProcessCommand(L"SetSpecialMode", 0, nullptr, L"$Idle"), 0);
}

}  // namespace
