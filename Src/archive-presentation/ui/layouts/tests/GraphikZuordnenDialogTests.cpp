// "Graphik zuordnen" offscreen over three loaded layout pages: the tree's pictures per class and
// its states, filtering by data type, ">>" and "X" with their announcements, a text box moved
// from another box, the colour codes, the "GraphMod:" commands with their results, a replay of
// what the user did, and the layouts page's release reaching the data tree.

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/layouts/GraphikZuordnung.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/reports/RapportVokabular.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArPrDaten.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"

#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTabelle.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/UiLanguage.h"
#include "platform/testing/Environment.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/UiTesting.h"

#include "Fundrel/ScopeColours.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Zu = CGraphikZuordnung;
using GzD = CGraphikZuordnenDialog;

// One heard announcement: the command name and its first block of texts. Going by the tests, text1
// carries the layout, text2 the module and text4 a list row or a colour code.
struct GzAnsage {
    std::wstring befehl;
    SFernbedienungTexte fuenf;
};

// Records what the dialog announces through the dispatcher, so that a test can check it and also
// send it back as a replay.
class GzZuhoerer : public CCommandDispatcherClient {
public:
    long Hoeren(unsigned long, void const* data, wchar_t const* text, void const*) {
        GzAnsage a;
        // A std::wstring must not be built from a null pointer, so a missing text is kept as an
        // empty command.
        a.befehl = text != nullptr ? text : L"";
        // TexteUebernehmen fills two blocks of texts. The second has to be passed but is dropped,
        // as no test looks at it.
        SQuinterTexte sechs;
        CFernbedienung::TexteUebernehmen(data, a.fuenf, sechs);
        ansagen.push_back(a);
        return 0;
    }
    std::vector<GzAnsage> ansagen;
};

// Collects the dialog's callbacks in two parallel vectors, event and box at the same index. The
// tests see event 1 for an apply and event 2 for a cancel.
struct GzRueckrufe {
    std::vector<int> ereignisse;
    std::vector<CDatenBox*> boxen;
    // Static, so that it fits a plain function pointer. The object comes back through the untyped
    // pointer, which must therefore be the address of the GzRueckrufe that was given to the
    // dialog's constructor.
    static void Merken(int ereignis, CDatenBox* box, void* daten) {
        auto* r = static_cast<GzRueckrufe*>(daten);
        r->ereignisse.push_back(ereignis);
        r->boxen.push_back(box);
    }
};

// Builds a module with three layout pages, two data boxes under a root and a dialog that is not
// yet shown. Pages 1 and 2 hold T, P, M, Tab and T2, the third stays empty. Listener, callbacks,
// beeps and output are recorded side by side, so a test can also prove that something did not
// happen.
class GraphikZuordnenFenster : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The language is fixed before any window is built, because the tests compare German texts
        // letter by letter.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // The hook replaces the audible beep by an entry in piepser and returns the hook that was
        // there before, which TearDown puts back.
        m_beep = platform::ui::SetBeepHook([this](UINT typ) { piepser.push_back(typ); });
        PrWin::InstallOutputHandler([this](PrWin::Category k, PrWin::Style s, wchar_t const* text) {
            ausgaben.push_back({k, s, text});
        });
        // The listener is in place before the module is created. A test that expects exactly two
        // announcements after two adds thereby also proves that building the fixture announces
        // none.
        dispatcher.AddClient(pellion::kTutEtwas, &zuhoerer, AsCommandHandler(&GzZuhoerer::Hoeren), L"t", nullptr);
        // Writes L0.sea to L2.sea with the layout names "Motor 0" to "Motor 2" and enters the file
        // names in the application sea. This must be done before Create, after which the three
        // pages are expected to exist.
        for (int i = 0; i < 3; ++i) {
            std::string const name = "L" + std::to_string(i) + ".sea";
            seatest::WriteBytes(CString((ordner.Path() / name).c_str()),
                                seatest::SeaText({"LayoutName: \"Motor " + std::to_string(i) + "\""}));
            sea.AddListLine(L"ArchivPresent-LayoutListe", CString(name.c_str()));
        }
        modul = std::make_unique<CGtrArchivPresent>();
        modul->ConnectCommandDispatcher(&dispatcher);
        modul->AttachApplicationSea(&sea, CString(ordner.Path().c_str()));
        modul->Create(L"ArchivPresent", nullptr);
        layouts = modul->LayoutSeite();
        // The lines below use the pages at index 0 and 1 without a check, so a wrong page count
        // ends the set-up here.
        ASSERT_EQ(layouts->AnzahlSeiten(), 3);
        // Despite its name this is no null pointer but the page at index 0, which the dialog shows
        // as "[1]: Motor 0".
        CLayoutViewContainer* null = layouts->SeiteAn(0);
        text = Machen<CGTextBox>(null, L"CGTextBox", L"T");
        plot = Machen<CGSigCurvePlot>(null, L"CGSigCurvePlot", L"P");
        anzeige = Machen<CGMultiValueDisplay>(null, L"CGMultiValueDisplay", L"M");
        tabelle = Machen<CGTabelle>(null, L"CGTabelle", L"Tab");
        text2 = Machen<CGTextBox>(layouts->SeiteAn(1), L"CGTextBox", L"T2");
        // Layout 3 holds nothing that shows data.
        wurzel.name = L"Daten";
        for (CDatenBox* box : {&box1, &box2}) {
            box->name = box == &box1 ? L"Kurve" : L"Andere";
            // Both boxes start with the four source kinds that the four module classes show, so
            // each module is offered in the tree. Tests that need a refusal narrow this mask on
            // box1.
            box->datenquellenArten = CDatenBox::QuelleTextBox | CDatenBox::QuelleKurven | CDatenBox::QuelleTabelle |
                                     CDatenBox::QuelleMehrfachwert;
            box->layoutWurzel = modul->LayoutWurzel();
            wurzel.UnterboxEinfuegen(box, nullptr);
        }
        // The dialog gets the addresses of fixture members. They have to outlive it, which is why
        // TearDown destroys the dialog first.
        dialog = std::make_unique<GzD>(&dispatcher, &GzRueckrufe::Merken, &rueckrufe, nullptr);
        dialog->LayoutWurzel(modul->LayoutWurzel());
        dialog->WurzelBox(&wurzel);
    }
    void TearDown() override {
        dialog.reset();
        // The boxes' maps hold plain pointers to graphic modules, so the assignments are undone
        // while the module that owns the layouts still exists.
        wurzel.GraphZuordnungenLoesen();
        // box1 and box2 are members of the fixture. The root lets go of them here, before their
        // own destructors run.
        wurzel.unterboxen.RemoveAll();
        modul.reset();
        platform::ui::PumpPending();
        PrWin::UninstallOutputHandler();
        platform::ui::SetBeepHook(m_beep);
        platform::SetResourceLanguage(0);
        // 0x0400 is the neutral language with the default sublanguage, which ends the thread's
        // German setting.
        SetThreadUILanguage(0x0400);
    }
    template <class Klasse>
    Klasse* Machen(CLayoutViewContainer* seite, wchar_t const* klasse, wchar_t const* name) {
        // The class is asked for by name, so the cast checks that the name led to the expected
        // type. Otherwise the result is null and the failure message gives the class name.
        auto* m = dynamic_cast<Klasse*>(seite->CreateSubModule(klasse, name, name, 12));
        EXPECT_NE(m, nullptr) << klasse;
        return m;
    }
    // Shows the dialog for a box and works off the pending messages. The assertion leaves this
    // helper when it fails, not the calling test, which carries on with its next line.
    void Zeigen(CDatenBox* box) {
        dialog->AufDenSchirm(box, 1);
        platform::ui::PumpPending();
        ASSERT_TRUE(dialog->Offen());
    }
    // Walks the siblings from the given item and goes down into the children of each before moving
    // on. Items are recognised by the module pointer in their item data, not by their text. The
    // result is null when the module is not offered, and tests rely on that to prove an absence.
    HTREEITEM Finden(CGraphMod const* m, HTREEITEM ab) {
        CTreeCtrl& baum = dialog->Baum();
        for (HTREEITEM i = ab; i != nullptr; i = baum.GetNextSiblingItem(i)) {
            if (reinterpret_cast<CGraphMod const*>(baum.GetItemData(i)) == m)
                return i;
            if (HTREEITEM u = Finden(m, baum.GetChildItem(i)))
                return u;
        }
        return nullptr;
    }
    HTREEITEM Finden(CGraphMod const* m) { return Finden(m, dialog->Baum().GetRootItem()); }
    // The tree keeps the number of the state picture in bits 12 to 15 of the item state. A masked
    // value of 0x3000, shifted by 12, gives 3, and 0 means that the item has no state picture.
    int Status(CGraphMod const* m) { return int(dialog->Baum().GetItemState(Finden(m), TVIS_STATEIMAGEMASK) >> 12); }
    std::vector<std::wstring> Zeilen() {
        std::vector<std::wstring> zeilen;
        for (int i = 0; i < dialog->Liste().GetCount(); ++i) {
            CString t;
            dialog->Liste().GetText(i, t);
            zeilen.emplace_back(t.GetString());
        }
        return zeilen;
    }
    // A null module clears the selection, which is how the tests bring about the "nothing
    // selected" failures.
    void Waehlen(CGraphMod const* m) { dialog->Baum().SelectItem(m != nullptr ? Finden(m) : nullptr); }
    // Writes into the two edit fields as a user would. The dialog's own colour values follow when
    // it reads its controls, so a test must call OnApply or UpdateData(TRUE) afterwards.
    void Farben(int erste, int zweite) {
        dialog->GetDlgItem(GzD::IdFarbe)->SetWindowText(std::to_wstring(erste).c_str());
        dialog->GetDlgItem(GzD::IdGfarbe)->SetWindowText(std::to_wstring(zweite).c_str());
    }
    long Senden(wchar_t const* befehl, SFernbedienungTexte fuenf = {}) {
        // -5 is none of the answers the tests expect, so a command that leaves the result
        // untouched fails the comparison instead of passing by chance.
        long ergebnis = -5;
        CFernbedienung::Fernbedienen(&dispatcher, befehl, fuenf, SQuinterTexte(), &ergebnis);
        return ergebnis;
    }
    // Searches the map by its value, the module, because the key is the module's position code.
    // GetNextAssoc moves the position on, so the loop header has no step of its own.
    bool Zugeordnet(CDatenBox const& box, CGraphMod const* m) const {
        CString code;
        void* wert = nullptr;
        for (POSITION p = box.graphZuordnungen.GetStartPosition(); p != nullptr;) {
            box.graphZuordnungen.GetNextAssoc(p, code, wert);
            if (wert == m)
                return true;
        }
        return false;
    }
    // Keeps the lines that begin with "GraphMod", since rfind with position 0 matches at the start
    // alone. Output from elsewhere in the program cannot disturb the comparisons.
    std::vector<std::wstring> Ausgaben() const {
        std::vector<std::wstring> t;
        for (auto const& a : ausgaben)
            if (a.text.rfind(L"GraphMod", 0) == 0)
                t.push_back(a.text);
        return t;
    }

    // LC_ALL takes precedence over LC_MESSAGES and LANG, so it must be out of the way for the
    // German setting below to count. The message language also decides which spelling of a command
    // is announced.
    platform::testing::ScopedEnv m_all{"LC_ALL", nullptr};
    platform::testing::ScopedEnv m_messages{"LC_MESSAGES", "de_DE.UTF-8"};
    platform::testing::ScopedEnv m_lang{"LANG", "de_DE.UTF-8"};
    seatest::ScopedSeas seen;
    seatest::TempFolder ordner;
    // Members are destroyed in reverse order, so the dispatcher, declared before the module
    // connected to it, outlives that module.
    CCommandDispatcher dispatcher;
    GzZuhoerer zuhoerer;
    CResourceSea sea;
    std::unique_ptr<CGtrArchivPresent> modul;
    CGtrArPrLayouts* layouts = nullptr;
    CGTextBox* text = nullptr;
    CGSigCurvePlot* plot = nullptr;
    CGMultiValueDisplay* anzeige = nullptr;
    CGTabelle* tabelle = nullptr;
    CGTextBox* text2 = nullptr;
    // Declared after the module: the boxes go first.
    CDatenBoxWurzel wurzel;
    CDatenBox box1;
    CDatenBox box2;
    GzRueckrufe rueckrufe;
    std::unique_ptr<GzD> dialog;
    std::vector<UINT> piepser;
    struct Ausgabe {
        PrWin::Category kategorie;
        PrWin::Style stil;
        std::wstring text;
    };
    std::vector<Ausgabe> ausgaben;

private:
    platform::ui::BeepHook m_beep;
};

// Sets up one module for each state: T belongs to box1, M and T2 belong to box2, P and Tab belong
// to nobody. Showing box1 must then give each its own picture and state.
TEST_F(GraphikZuordnenFenster, TreeShowsPicturesPerClassAndStatesOneToFour) {
    // An assignment has two halves: the box's map from position code to module, and the box's
    // registration as a user at the module. Code that sets one up or takes it away by hand has to
    // do both.
    box1.graphZuordnungen.SetAt(modul->LayoutWurzel()->SubModules().ModulePositionCode(text), text);
    text->RegisterGraphModUser(&box1);
    box2.graphZuordnungen.SetAt(modul->LayoutWurzel()->SubModules().ModulePositionCode(text2), text2);
    text2->RegisterGraphModUser(&box2);
    box2.graphZuordnungen.SetAt(modul->LayoutWurzel()->SubModules().ModulePositionCode(anzeige), anzeige);
    anzeige->RegisterGraphModUser(&box2);
    Zeigen(&box1);
    CTreeCtrl& baum = dialog->Baum();
    std::vector<std::wstring> wurzeln;
    for (HTREEITEM i = baum.GetRootItem(); i != nullptr; i = baum.GetNextSiblingItem(i)) {
        wurzeln.emplace_back(baum.GetItemText(i).GetString());
        int bild = -1, gewaehlt = -1;
        baum.GetItemImage(i, bild, gewaehlt);
        EXPECT_EQ(bild, Zu::BildLayout);
    }
    EXPECT_EQ(wurzeln, (std::vector<std::wstring>{L"[1]: Motor 0", L"[2]: Motor 1", L"[3]: Motor 2"}));
    // Two sibling steps from the first root item lead to the third layout, the one without
    // modules. It still has its own line in the tree.
    HTREEITEM dritte = baum.GetNextSiblingItem(baum.GetNextSiblingItem(baum.GetRootItem()));
    EXPECT_EQ(baum.GetChildItem(dritte), nullptr) << "a layout without usable modules has no items";
    struct Fall {
        // M and T2 are both held by box2 but expect different states, because a text box can show
        // just one box at a time while a multi-value display can be shared.
        CGraphMod const* modul;
        int bild;
        int status;
    } const faelle[] = {{text, Zu::BildTextBox, Zu::DieseBox},
                        {plot, Zu::BildKurven, Zu::Frei},
                        {anzeige, Zu::BildMehrfachwert, Zu::AndereBoxen},
                        {tabelle, Zu::BildTabelle, Zu::Frei},
                        {text2, Zu::BildTextBox, Zu::AndereBoxEinzeln}};
    for (Fall const& f : faelle) {
        HTREEITEM item = Finden(f.modul);
        ASSERT_NE(item, nullptr) << f.modul->Name().GetString();
        int bild = -1, gewaehlt = -1;
        baum.GetItemImage(item, bild, gewaehlt);
        EXPECT_EQ(bild, f.bild) << f.modul->Name().GetString();
        // The picture for a selected item lies nine places after the plain one of the same kind.
        EXPECT_EQ(gewaehlt, f.bild + 9);
        EXPECT_EQ(Status(f.modul), f.status) << f.modul->Name().GetString();
    }
    // The list shows the assignments of the displayed box with the layout's number counted from 1.
    // T2 and M belong to box2 and must not appear.
    EXPECT_EQ(Zeilen(), std::vector<std::wstring>{L"[1] T"});
    CString titel;
    dialog->GetDlgItem(GzD::IdTitel)->GetWindowText(titel);
    EXPECT_EQ(titel, box1.PfadName());
    // A layout page is itself a module but none of the four classes with a picture of their own,
    // so it gets the general one.
    EXPECT_EQ(Zu::BildZuGM(layouts->SeiteAn(0)), Zu::BildAndere);
    EXPECT_GT(facettatest::RenderPicture(*dialog, "pellion-graphik-zuordnen.png"), 0u);

    // Another data type: only the multi-value display stays, and the list drops the rest.
    box1.datenquellenArten = CDatenBox::QuelleMehrfachwert;
    // The mask was changed directly on the box, which tells the dialog nothing. Going to box2 and
    // back makes it take up box1 again with the new data types.
    dialog->AufDenSchirm(&box2, 0);
    dialog->AufDenSchirm(&box1, 0);
    EXPECT_NE(Finden(anzeige), nullptr);
    for (CGraphMod const* weg : {static_cast<CGraphMod const*>(text), static_cast<CGraphMod const*>(plot),
                                 static_cast<CGraphMod const*>(tabelle), static_cast<CGraphMod const*>(text2)})
        EXPECT_EQ(Finden(weg), nullptr) << weg->Name().GetString();
    EXPECT_TRUE(Zeilen().empty());
    EXPECT_FALSE(Zugeordnet(box1, text)) << "a module that does not show the type is dropped";
}

// Follows one user session from adding through failures to removal, then sends the recorded
// announcements back. The steps build on each other, so the order of the blocks matters.
TEST_F(GraphikZuordnenFenster, AddAndRemoveAnnounceAndATextBoxMovesFromAnotherBox) {
    // T starts out with box2, so that adding it to box1 has to take it away from there.
    box2.graphZuordnungen.SetAt(modul->LayoutWurzel()->SubModules().ModulePositionCode(text), text);
    text->RegisterGraphModUser(&box2);
    Zeigen(&box1);
    EXPECT_EQ(Status(text), Zu::AndereBoxEinzeln);
    Waehlen(text);
    dialog->OnHinzunehmen();
    EXPECT_TRUE(Zugeordnet(box1, text));
    EXPECT_FALSE(Zugeordnet(box2, text)) << "a text box shows one box at a time";
    EXPECT_EQ(Status(text), Zu::DieseBox);
    Waehlen(plot);
    dialog->OnHinzunehmen();
    dialog->OnHinzunehmen();
    EXPECT_EQ(Zeilen(), (std::vector<std::wstring>{L"[1] T", L"[1] P"})) << "a second add of P changes nothing";
    // Three adds were tried, yet two are announced: T, and P once. An add that changes nothing
    // stays silent, otherwise a replay would hold needless steps.
    ASSERT_EQ(zuhoerer.ansagen.size(), 2u);
    EXPECT_EQ(zuhoerer.ansagen[0].befehl, L"GraphMod:OnHinzunehmen");
    EXPECT_EQ(zuhoerer.ansagen[0].fuenf.text1, CString(L"Motor 0"));
    EXPECT_EQ(zuhoerer.ansagen[0].fuenf.text2, text->Name());
    EXPECT_TRUE(dialog->Zuordnung().geaendert);

    // Failures beep: no item, an item without a module.
    Waehlen(nullptr);
    dialog->OnHinzunehmen();
    EXPECT_EQ(dialog->Zuordnung().letztesErgebnis, Zu::NichtsSelektiert);
    // A root item stands for a layout, so something is selected but it is no graphic module. That
    // gives a different result from the empty selection above.
    dialog->Baum().SelectItem(dialog->Baum().GetRootItem());
    dialog->OnHinzunehmen();
    EXPECT_EQ(dialog->Zuordnung().letztesErgebnis, Zu::KeinGrafikmodul);
    dialog->Liste().SetCurSel(-1);
    dialog->OnEntfernen();
    EXPECT_EQ(piepser, (std::vector<UINT>{MB_ICONERROR, MB_ICONERROR, MB_ICONERROR}));
    // Outside report mode a failure beeps and writes no line. The report mode test below checks
    // the opposite case.
    EXPECT_TRUE(Ausgaben().empty());

    // Removing the text box empties it and is announced with the row.
    text->SetTextStr(L"alt");
    dialog->Liste().SetCurSel(0);
    {
        // With English messages the removal is announced as "GraphMod:OnRemove", while the adds
        // above went out under the German spelling. The replay below therefore mixes both, and
        // both must be understood.
        platform::testing::ScopedEnv englisch{"LC_MESSAGES", "en_GB.UTF-8"};
        dialog->OnEntfernen();
    }
    EXPECT_FALSE(Zugeordnet(box1, text));
    EXPECT_EQ(text->GetTextStr(), CString());
    EXPECT_EQ(Zeilen(), std::vector<std::wstring>{L"[1] P"});
    EXPECT_EQ(Status(text), Zu::Frei);
    ASSERT_EQ(zuhoerer.ansagen.size(), 3u);
    EXPECT_EQ(zuhoerer.ansagen[2].befehl, L"GraphMod:OnRemove");
    // Row numbers travel as text and count from 0, so "0" is the first row, where T stood.
    EXPECT_EQ(zuhoerer.ansagen[2].fuenf.text4, CString(L"0"));

    // The announcements replay on a fresh box to the same assignments.
    std::vector<GzAnsage> const aufgezeichnet = zuhoerer.ansagen;
    // T is already free, so P is the one assignment left on box1. Both of its halves are taken
    // away before box2 is shown as the box the replay works on.
    box1.graphZuordnungen.RemoveAll();
    plot->UnRegisterGraphModUser(&box1);
    dialog->AufDenSchirm(&box2, 0);
    for (GzAnsage const& a : aufgezeichnet)
        EXPECT_EQ(Senden(a.befehl.c_str(), a.fuenf), 1) << a.befehl;
    // The replay adds T and P and then removes row 0. That row is T, so P alone must be left on
    // box2.
    EXPECT_TRUE(Zugeordnet(box2, plot));
    EXPECT_FALSE(Zugeordnet(box2, text));
    EXPECT_EQ(zuhoerer.ansagen.size(), aufgezeichnet.size()) << "a replay announces nothing";
    EXPECT_EQ(dialog->Zuordnung().RapportZaehler(), 0);
}

TEST_F(GraphikZuordnenFenster, ColourCodesFollowThePythonModel) {
    // Pairs and codes as a Python model of the coding gives them.
    struct Paar {
        // The second colour counts in thousands, and 1 as the second colour adds nothing. So (5,
        // 1) stays 5, (5, 2) gives 2 * 1000 + 5 = 2005, and (-1, 2) gives 2000 - 1 = 1999.
        int erste, zweite, code;
    } const paare[] = {{5, 1, 5}, {5, 2, 2005}, {0, 28, 28000}, {28, 28, 28028}, {-1, 2, 1999}};
    for (Paar const& p : paare)
        EXPECT_EQ(Zu::FarbCode(p.erste, p.zweite), p.code);
    struct Lesen {
        int code, erste, zweite;
    } const gelesen[] = {{5, 5, 1},      {2005, 5, 2},   {1000, 1000, 1}, {1001, 1, 1},
                         {1999, 999, 1}, {196608, 0, 3}, {458756, 4, 7},  {0, 0, 1}};
    for (Lesen const& l : gelesen) {
        // -7 occurs in no expected value, so an output that was never written shows up as a
        // failure.
        int e = -7, z = -7;
        Zu::FarbCodeLesen(l.code, e, z);
        EXPECT_EQ(e, l.erste) << l.code;
        EXPECT_EQ(z, l.zweite) << l.code;
    }
    // A replay takes the colours as the code gives them, also beyond the colour table.
    Zu zuordnung(nullptr);
    for (Lesen const& l : gelesen) {
        zuordnung.ersteFarbe = -7;
        zuordnung.zweiteFarbe = -7;
        zuordnung.FarbenAusCode(l.code);
        EXPECT_EQ(zuordnung.ersteFarbe, l.erste) << l.code;
        EXPECT_EQ(zuordnung.zweiteFarbe, l.zweite) << l.code;
    }
    EXPECT_TRUE(Ausgaben().empty());
}

// Checks the way of a colour pair from the edit fields into the box and the announcement, then
// back from a code into the box. The replay at the end depends on the colours that the last apply
// left behind.
TEST_F(GraphikZuordnenFenster, ApplyAndOkAnnounceTheColourCodeAndReplay) {
    Zeigen(&box1);
    Farben(5, 1);
    dialog->OnApply();
    Farben(5, 2);
    dialog->OnApply();
    EXPECT_EQ(box1.farbe, 5u);
    EXPECT_EQ(box1.grenzFarbe, 2u);
    ASSERT_EQ(zuhoerer.ansagen.size(), 2u);
    EXPECT_EQ(zuhoerer.ansagen[0].befehl, L"GraphMod:OnApply");
    EXPECT_EQ(zuhoerer.ansagen[0].fuenf.text4, CString(L"5"));
    EXPECT_EQ(zuhoerer.ansagen[1].fuenf.text4, CString(L"2005"));
    CString zahl;
    dialog->GetDlgItem(GzD::IdGfarbe)->GetWindowText(zahl);
    EXPECT_EQ(zahl, CString(L"2")) << "announcing leaves the colours as they are";
    EXPECT_EQ(dialog->GfarbKombi().GetCurSel(), 2);
    // The spins reach one step beyond the table at both ends of the first colour (-1: the
    // colour by line) and at the top of the second; the boxes take what is entered.
    int tief = -9, hoch = -9;
    static_cast<CSpinButtonCtrl*>(dialog->GetDlgItem(GzD::IdFarbeSpin))->GetRange(tief, hoch);
    EXPECT_EQ(tief, -1);
    EXPECT_EQ(hoch, 29);
    static_cast<CSpinButtonCtrl*>(dialog->GetDlgItem(GzD::IdGfarbeSpin))->GetRange(tief, hoch);
    EXPECT_EQ(tief, 1);
    EXPECT_EQ(hoch, 29);
    // The list holds the indices 0 to 28, which makes 29, the upper end of both spins, the step
    // beyond the table.
    EXPECT_EQ(dialog->FarbKombi().GetCount(), 29);
    // 100 is outside the spin's range and still accepted, since the spin limits its own steps and
    // not what is typed. The code is 29 * 1000 + 100 = 29100.
    Farben(100, 29);
    dialog->OnApply();
    EXPECT_EQ(box1.farbe, 100u);
    EXPECT_EQ(box1.grenzFarbe, 29u);
    EXPECT_EQ(zuhoerer.ansagen.back().fuenf.text4, CString(L"29100"));
    Farben(-1, 1);
    dialog->OnApply();
    // farbe is an unsigned field, so -1 is stored as its largest value and has to be cast back for
    // the comparison.
    EXPECT_EQ(static_cast<int>(box1.farbe), -1);
    EXPECT_EQ(zuhoerer.ansagen.back().fuenf.text4, CString(L"-1"));
    dialog->GetDlgItem(GzD::IdFarbe)->GetWindowText(zahl);
    EXPECT_EQ(zahl, CString(L"-1"));
    EXPECT_EQ(rueckrufe.ereignisse, (std::vector<int>{1, 1, 1, 1}));

    // Replayed: the box gets the code's colours, nothing is announced, the window stays.
    zuhoerer.ansagen.clear();
    SFernbedienungTexte code;
    // The box holds -1 and 1 from the last apply. The code 2005 must change both values, so the
    // replay cannot pass on leftovers.
    code.text4 = L"2005";
    EXPECT_EQ(Senden(L"GraphMod:OnApply", code), 1);
    EXPECT_EQ(box1.farbe, 5u);
    EXPECT_EQ(box1.grenzFarbe, 2u);
    EXPECT_TRUE(zuhoerer.ansagen.empty());
    EXPECT_TRUE(dialog->Offen());
    EXPECT_EQ(dialog->Zuordnung().Box(), nullptr) << "a replay lets the box go";
    // The replayed apply has let the box go, so it must be shown again before the next command has
    // something to work on.
    Zeigen(&box1);
    // 3004 splits into first colour 4 and second colour 3, both different from the 5 and 2 now in
    // the box.
    code.text4 = L"3004";
    EXPECT_EQ(Senden(L"GraphMod:OnOK", code), 1);
    EXPECT_EQ(box1.farbe, 4u);
    EXPECT_EQ(box1.grenzFarbe, 3u);
    EXPECT_FALSE(dialog->Offen());
    EXPECT_EQ(dialog->GetSafeHwnd(), nullptr);
    ASSERT_EQ(zuhoerer.ansagen.size(), 1u) << "OK is announced whenever there is a dispatcher";
    EXPECT_EQ(zuhoerer.ansagen[0].befehl, L"GraphMod:OnOK");
    EXPECT_EQ(zuhoerer.ansagen[0].fuenf.text4, CString(L"3004"));
}

TEST_F(GraphikZuordnenFenster, SpinStepsReachTheEndsOfTheirRanges) {
    // Sends the notification a spin control gives before it changes its position. iPos stays 0,
    // yet a step of -1 from 29 is expected to give 28, so the handler has to count from the
    // dialog's own colour and not from the position in the message.
    auto schritt = [this](int spin, int delta) {
        NMUPDOWN step{};
        step.hdr.hwndFrom = dialog->GetDlgItem(spin)->m_hWnd;
        step.hdr.idFrom = static_cast<UINT_PTR>(spin);
        step.hdr.code = UDN_DELTAPOS;
        step.iDelta = delta;
        dialog->SendMessage(WM_NOTIFY, static_cast<WPARAM>(spin), reinterpret_cast<LPARAM>(&step));
    };
    Zeigen(&box1);
    Farben(0, 2);
    // Brings the typed 0 and 2 into the dialog's values, from which the first step counts.
    dialog->UpdateData(TRUE);
    struct Fall {
        // Each case starts where the one before ended. The first colour goes from 0 to -1, stays
        // at -1, jumps by 30 to 29 and returns to 28. The second goes from 2 to 1, stays at 1, and
        // 1 + 40 is held at 29. The list selection is -1 whenever the colour has no entry, as with
        // -1 and 29.
        int spin, delta, erste, zweite, auswahl;
    } const faelle[] = {
        {GzD::IdFarbeSpin, -1, -1, 2, -1},   {GzD::IdFarbeSpin, -1, -1, 2, -1}, {GzD::IdFarbeSpin, 30, 29, 2, -1},
        {GzD::IdFarbeSpin, -1, 28, 2, 28},   {GzD::IdGfarbeSpin, -1, 28, 1, 1}, {GzD::IdGfarbeSpin, -1, 28, 1, 1},
        {GzD::IdGfarbeSpin, 40, 28, 29, -1},
    };
    for (Fall const& f : faelle) {
        schritt(f.spin, f.delta);
        EXPECT_EQ(dialog->Zuordnung().ersteFarbe, f.erste) << f.spin << " " << f.delta;
        EXPECT_EQ(dialog->Zuordnung().zweiteFarbe, f.zweite) << f.spin << " " << f.delta;
        CComboBox& kombi = f.spin == GzD::IdFarbeSpin ? dialog->FarbKombi() : dialog->GfarbKombi();
        EXPECT_EQ(kombi.GetCurSel(), f.auswahl) << f.spin << " " << f.delta;
    }
    // The second colour's list sets it to any entry, 0 too.
    dialog->GfarbKombi().SetCurSel(0);
    // SetCurSel does not notify the parent window, so the message a user's choice would cause is
    // sent by hand.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(GzD::IdGfarbKombi, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(dialog->GfarbKombi().m_hWnd));
    EXPECT_EQ(dialog->Zuordnung().zweiteFarbe, 0);
}

// Goes through the answers in turn: 2 without a window, 64 for an unknown layout, 128 for an
// unknown module, 0 for an unknown command and 1 for a command that was carried out, even if it
// achieved nothing.
TEST_F(GraphikZuordnenFenster, RemoteCommandsGiveTheirResults) {
    SFernbedienungTexte t;
    EXPECT_EQ(Senden(L"GraphMod:Close"), 2) << "no window";
    EXPECT_EQ(Senden(L"GraphMod:OnShowIn", t), 2);
    EXPECT_EQ(Senden(L"GraphMod:OnCancel"), 1) << "cancel works without a window";
    EXPECT_EQ(rueckrufe.ereignisse, std::vector<int>{2});
    Zeigen(&box1);
    t.text1 = L"Motor 9";
    t.text2 = L"T";
    EXPECT_EQ(Senden(L"GraphMod:OnShowIn", t), 64);
    // This layout exists, so the search gets one step further and fails at the module name, which
    // gives 128 instead of 64.
    t.text1 = L"Motor 1";
    t.text2 = L"Nirgends";
    EXPECT_EQ(Senden(L"GraphMod:OnHinzunehmen", t), 128);
    EXPECT_EQ(dialog->Zuordnung().RapportZaehler(), 0) << "the counter is restored";
    // By module name of the page too, and a module that does not show the type: 1 with a
    // report of the failure.
    t.text1 = layouts->SeiteAn(1)->Name();
    t.text2 = L"T2";
    EXPECT_EQ(Senden(L"GraphMod:OnHinzunehmen", t), 1);
    EXPECT_TRUE(Zugeordnet(box1, text2));
    EXPECT_EQ(Senden(L"GraphMod:Unbekannt"), 0);
    t.Leeren();
    // The list has one row, so row 5 does not exist. The command still answers 1, and the failure
    // appears solely as the warning line checked below.
    t.text4 = L"5";
    EXPECT_EQ(Senden(L"GraphMod:OnRemove", t), 1);
    EXPECT_EQ(Ausgaben(), std::vector<std::wstring>{L"GraphMod-Entfernen gescheitert: kein Grafikmodul selektiert\n"});
    EXPECT_EQ(ausgaben.back().kategorie, PrWin::CatInternal);
    EXPECT_EQ(ausgaben.back().stil, PrWin::StyleWarning);
    t.text4 = L"0";
    EXPECT_EQ(Senden(L"GraphMod:OnEntfernen", t), 1);
    EXPECT_FALSE(Zugeordnet(box1, text2));
    EXPECT_TRUE(piepser.empty()) << "remote failures do not beep";
    // Only the cancel is announced, as it is whenever there is a dispatcher.
    ASSERT_EQ(zuhoerer.ansagen.size(), 1u);
    EXPECT_EQ(zuhoerer.ansagen[0].befehl, L"GraphMod:OnCancel");
    EXPECT_EQ(zuhoerer.ansagen[0].fuenf, SFernbedienungTexte());
    // Three spellings of the same command, one of them with a sharp s. The window is opened anew
    // for each, because the one before has closed it.
    for (wchar_t const* schliessen : {L"GraphMod:Schließen", L"GraphMod:Schliessen", L"GraphMod:Close"}) {
        Zeigen(&box1);
        EXPECT_EQ(Senden(schliessen), 1) << schliessen;
        EXPECT_FALSE(dialog->Offen());
    }
    EXPECT_EQ(dialog->Zuordnung().RapportZaehler(), 0);
}

// The report vocabulary's "GraphMod:" commands against the dialog, closed and open: without its
// window every spelling answers 2 except "GraphMod:OnCancel"; with it, an answer the table lists,
// the same for every spelling of a command.
TEST_F(GraphikZuordnenFenster, EverySpellingOfTheVocabularyAnswersAsTheTableSays) {
    SFernbedienungTexte t;
    // The texts are filled so that each command finds what it needs: an existing layout with T on
    // no page of that name is one case, row 0 and colour code 0 serve the others. The same texts
    // go to each spelling, which makes the answers comparable.
    t.text1 = L"Motor 1";
    t.text2 = L"T";
    t.text4 = L"0";
    int befehle = 0;
    for (rapport::Vokabel const& v : rapport::Vokabular()) {
        if (v.empfaenger != rapport::Empfaenger::GraphMod)
            continue;
        ++befehle;
        // Marks that no spelling of this command has answered yet. The first answer becomes the
        // measure for the remaining spellings.
        long erste = -5;
        for (wchar_t const* name : v.namen) {
            SCOPED_TRACE(platform::ToUtf8(CString(name)));
            // A spelling may have left the window open, depending on its command. It is closed
            // first, because each spelling is tried without a window and then with one.
            if (dialog->Offen())
                Senden(L"GraphMod:Close");
            ASSERT_FALSE(dialog->Offen());
            EXPECT_EQ(Senden(name, t), std::wstring(name) == L"GraphMod:OnCancel" ? 1 : 2);
            Zeigen(&box1);
            long const offen = Senden(name, t);
            EXPECT_NE(std::find(v.antworten.begin(), v.antworten.end(), offen), v.antworten.end()) << offen;
            if (erste == -5)
                erste = offen;
            EXPECT_EQ(offen, erste);
        }
    }
    // Guards against a loop that finds nothing to check, and fails when the vocabulary gains or
    // loses a "GraphMod:" command.
    EXPECT_EQ(befehle, 5);
}

// Report mode is a counter, not a switch. Two calls with true and one with false leave it at 1, so
// the mode is still on when the dialog is shown.
TEST_F(GraphikZuordnenFenster, ReportModeShowsNeutralPicturesAndWritesFailures) {
    dialog->RapportModus(true);
    dialog->RapportModus(true);
    dialog->RapportModus(false);
    Zeigen(&box1);
    int bild = -1, gewaehlt = -1;
    dialog->Baum().GetItemImage(Finden(plot), bild, gewaehlt);
    EXPECT_EQ(bild, Zu::BildNeutral);
    EXPECT_EQ(Status(plot), 0);
    Waehlen(nullptr);
    // The last remote name is put at the end of each failure line, here "X1", so that a report
    // shows which command failed.
    dialog->Zuordnung().letzterFernName = L"X1";
    dialog->OnHinzunehmen();
    box1.datenquellenArten = CDatenBox::QuelleTextBox;
    // Hands the box over again with its narrowed mask while the tree still lists P. P can
    // therefore be selected and is then refused for its data type, which is the second message
    // expected below.
    dialog->Vorgabe(&box1);
    Waehlen(plot);
    dialog->OnHinzunehmen();
    EXPECT_EQ(Ausgaben(), (std::vector<std::wstring>{
                              L"GraphMod-Hinzunehmen gescheitert: kein Grafikmodul-Knoten selektiert X1\n",
                              L"GraphMod-Hinzunehmen gescheitert: Grafikmodul unterstützt Datentyp 1 nicht. X1\n"}));
    EXPECT_TRUE(piepser.empty());
    // The counter stands at 1 here. The first call brings it to 0 and the second must leave it
    // there, as a negative count would swallow the next switch into report mode.
    dialog->RapportModus(false);
    dialog->RapportModus(false);
    EXPECT_EQ(dialog->Zuordnung().RapportZaehler(), 0) << "never below 0";
}

TEST_F(GraphikZuordnenFenster, TheLayoutsPagesReleaseReachesTheDataTree) {
    // The data tree that belongs to the module, not the fixture's own root. The layouts page has
    // to find the boxes there without any help from the dialog.
    CDatenBoxWurzel& daten = modul->DatenBaum()->wurzel;
    CDatenBox a, b;
    for (CDatenBox* box : {&a, &b}) {
        box->layoutWurzel = modul->LayoutWurzel();
        daten.UnterboxEinfuegen(box, nullptr);
    }
    a.graphZuordnungen.SetAt(modul->LayoutWurzel()->SubModules().ModulePositionCode(text), text);
    text->RegisterGraphModUser(&a);
    b.graphZuordnungen.SetAt(modul->LayoutWurzel()->SubModules().ModulePositionCode(text2), text2);
    text2->RegisterGraphModUser(&b);
    // Releases the assignments of the second page alone: T2 goes from b, while T on the first page
    // stays with a.
    layouts->ZuordnungenLoesen(layouts->SeiteAn(1));
    EXPECT_TRUE(Zugeordnet(a, text));
    EXPECT_FALSE(Zugeordnet(b, text2));
    ASSERT_FALSE(zuhoerer.ansagen.empty());
    EXPECT_EQ(zuhoerer.ansagen.back().fuenf.text1, CString(L"Motor 1"));
    // Null stands for no particular page, so the assignment left on the first page is released
    // too.
    layouts->ZuordnungenLoesen(nullptr);
    EXPECT_FALSE(Zugeordnet(a, text));
    // a and b are local and end with this test, before TearDown runs, so the module's tree must
    // not keep pointers to them.
    daten.unterboxen.RemoveAll();
}

// Checks the colours drawn in the picture and not just the values, because the boxes paint their
// entries themselves from the dialog's colour table.
TEST_F(GraphikZuordnenFenster, TheColourBoxesShowTheTableColours) {
    box1.farbe = 5;
    box1.grenzFarbe = 2;
    Zeigen(&box1);
    EXPECT_EQ(dialog->FarbKombi().GetItemHeight(0), 14);
    // 28 is the last index of the table, and the two lines below ask for one step beyond it at
    // either end, where black is the answer.
    EXPECT_EQ(dialog->Farbe(28), COLORREF(Farbtabellen::JorvelFarbe(28)));
    EXPECT_EQ(dialog->Farbe(29), RGB(0, 0, 0)) << "nothing is read past the table";
    EXPECT_EQ(dialog->Farbe(-1), RGB(0, 0, 0));
    platform::testing::TempFolder temp;
    std::filesystem::path const datei = temp.Path() / "zuordnen.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*dialog, datei.wstring().c_str()));
    QImage const bild(QString::fromStdString(datei.string()));
    ASSERT_FALSE(bild.isNull());
    // The casts make both pairs the same type, which the braced list needs.
    for (auto [id, index] : {std::pair{int(GzD::IdFarbKombi), 5}, std::pair{int(GzD::IdGfarbKombi), 2}}) {
        CRect kasten;
        dialog->GetDlgItem(id)->GetWindowRect(&kasten);
        // GetWindowRect gives screen coordinates, while the picture is read in the dialog's client
        // coordinates.
        dialog->ScreenToClient(&kasten);
        COLORREF const farbe = dialog->Farbe(index);
        // The field left of the drop-down button carries the colour.
        QColor const punkt = bild.pixelColor(kasten.left + 8, kasten.top + kasten.Height() / 2);
        EXPECT_EQ(punkt, QColor(GetRValue(farbe), GetGValue(farbe), GetBValue(farbe))) << index;
    }
    // If the two colours were equal, the samples above could not tell a mix-up of the two boxes.
    EXPECT_NE(dialog->Farbe(5), dialog->Farbe(2));
}

// The coloured pixels of an icon drawn at 16 x 16 on white.
std::map<std::pair<int, int>, QColor> GzIconPunkte(HICON icon) {
    std::map<std::pair<int, int>, QColor> punkte;
    CDC speicher;
    speicher.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&speicher, 16, 16);
    CBitmap* alt = speicher.SelectObject(&bitmap);
    // The white ground makes the transparent parts of the icon white, and white pixels are left
    // out of the result. White parts of the glyph itself are therefore missing as well.
    speicher.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    ::DrawIconEx(speicher.m_hDC, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (COLORREF const c = speicher.GetPixel(x, y); c != RGB(255, 255, 255))
                punkte[{x, y}] = QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    // The bitmap must not be selected in a device context when it is destroyed, so the old one is
    // put back before the local objects end.
    speicher.SelectObject(alt);
    return punkte;
}

// The pixels of a picture inside a rectangle that have one of the colours, from their top left.
std::map<std::pair<int, int>, QColor> GzBildPunkte(QImage const& bild, CRect const& kasten,
                                                   std::set<QRgb> const& farben) {
    // The keys remain coordinates of the whole picture. GzVonObenLinks moves them when two sets
    // are to be compared. The alpha byte is set to full before the lookup, as the wanted colours
    // come from QColor::rgb, which is opaque.
    std::map<std::pair<int, int>, QColor> punkte;
    for (int y = kasten.top; y < kasten.bottom; ++y)
        for (int x = kasten.left; x < kasten.right; ++x)
            if (farben.count(bild.pixel(x, y) | 0xFF000000u) != 0)
                punkte[{x, y}] = bild.pixelColor(x, y);
    return punkte;
}

// Moves a set of pixels so that its leftmost column and its top row become 0, which makes shapes
// comparable wherever they were drawn. Points at (103, 40) and (101, 42) become (2, 0) and (0, 2).
// An empty set stays empty.
std::map<std::pair<int, int>, QColor> GzVonObenLinks(std::map<std::pair<int, int>, QColor> const& punkte) {
    // The start value 1048576 lies far above the pixel coordinates used here, so the first point
    // replaces it.
    int x0 = 1 << 20, y0 = 1 << 20;
    for (auto const& [p, c] : punkte) {
        x0 = std::min(x0, p.first);
        y0 = std::min(y0, p.second);
    }
    std::map<std::pair<int, int>, QColor> verschoben;
    for (auto const& [p, c] : punkte)
        verschoben[{p.first - x0, p.second - y0}] = c;
    return verschoben;
}

TEST_F(GraphikZuordnenFenster, TheFourButtonsShowTheirPicturesAndKeepTheirTexts) {
    Zeigen(&box1);
    platform::testing::TempFolder temp;
    std::filesystem::path const datei = temp.Path() / "knoepfe.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*dialog, datei.wstring().c_str()));
    QImage const bild(QString::fromStdString(datei.string()));
    ASSERT_FALSE(bild.isNull());
    struct Fall {
        int id;
        UINT bild;
        wchar_t const* text;
    } const faelle[] = {{GzD::IdHinzunehmen, 138, L">>"},
                        {GzD::IdEntfernen, 139, L"X"},
                        {GzD::IdExpandieren, 161, L"+"},
                        {GzD::IdZusammenfalten, 162, L"-"}};
    // Holds each glyph as its list of coordinates without colours. The map gives the points in
    // sorted order, so equal shapes give equal lists and would fall together in the set.
    std::set<std::vector<std::pair<int, int>>> formen;
    for (Fall const& f : faelle) {
        auto* knopf = static_cast<CButton*>(dialog->GetDlgItem(f.id));
        ASSERT_NE(knopf, nullptr) << f.id;
        HICON const icon = PellionKnopfBild(f.bild);
        ASSERT_NE(icon, nullptr) << f.bild;
        // Compares handles, not pixels, so the button and this test must get the same icon object
        // for the same number.
        EXPECT_EQ(knopf->GetIcon(), icon) << f.id;
        EXPECT_EQ(facettatest::ControlText(*dialog, f.id), f.text) << "the text stays, unseen";
        auto const glyphe = GzIconPunkte(icon);
        // An icon that was not drawn would give no pixels, and two empty sets would compare as
        // equal further down.
        ASSERT_GT(glyphe.size(), 20u) << f.bild;
        std::set<QRgb> farben;
        std::vector<std::pair<int, int>> form;
        for (auto const& [p, c] : glyphe) {
            farben.insert(c.rgb());
            form.push_back(p);
        }
        formen.insert(form);
        // The whole glyph, unscaled, inside the button and nowhere else in the picture near it.
        CRect kasten;
        knopf->GetWindowRect(&kasten);
        dialog->ScreenToClient(&kasten);
        auto const gezeigt = GzBildPunkte(bild, kasten, farben);
        // Both sets are moved to their own corner first, so the place inside the button does not
        // matter, while scaling, clipping or a changed colour does.
        EXPECT_EQ(GzVonObenLinks(gezeigt), GzVonObenLinks(glyphe)) << f.id;
        CRect umgebung = kasten;
        // Two pixels more on each side must not add a single pixel in the glyph's colours, which
        // shows that nothing is drawn over the button's edge.
        umgebung.InflateRect(2, 2);
        EXPECT_EQ(GzBildPunkte(bild, umgebung, farben).size(), gezeigt.size()) << f.id;
    }
    EXPECT_EQ(formen.size(), 4u) << "four different pictures";
}

// Builds a dialog of its own for each language, since the fixture's dialog was created under the
// German setting. The texts must come from the language that is set when the window is made.
TEST_F(GraphikZuordnenFenster, TheTemplateAndTipsAreGermanOrEnglish) {
    struct Fall {
        LANGID sprache;
        wchar_t const* titel;
        wchar_t const* module;
        wchar_t const* darstellung;
        wchar_t const* farben;
        wchar_t const* anwenden;
        wchar_t const* hinzu;
        wchar_t const* zuklappen;
    } const faelle[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Graphik zuordnen", L"Graphikmodule:", L"Darstellung in:",
         L"Farben:", L"Anwenden", L"zur Liste hinzuf\u00fcgen", L"Baum zusammenfalten"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Assign graphics", L"Graphic modules:", L"Show in:",
         L"Colours:", L"Apply", L"add to list", L"collapse tree"},
    };
    for (Fall const& f : faelle) {
        platform::SetResourceLanguage(f.sprache);
        // Runs without a dispatcher and without a callback, so showing and closing must work when
        // nobody listens.
        GzD fenster(nullptr, nullptr, nullptr, nullptr);
        fenster.LayoutWurzel(modul->LayoutWurzel());
        fenster.WurzelBox(&wurzel);
        fenster.AufDenSchirm(&box1, 1);
        platform::ui::PumpPending();
        ASSERT_TRUE(fenster.Offen());
        CString titel;
        fenster.GetWindowText(titel);
        EXPECT_EQ(titel, CString(f.titel));
        EXPECT_EQ(facettatest::ControlText(fenster, GzD::IdModulLabel), f.module);
        EXPECT_EQ(facettatest::ControlText(fenster, GzD::IdDarstellungLabel), f.darstellung);
        EXPECT_EQ(facettatest::ControlText(fenster, GzD::IdFarbGruppe), f.farben);
        EXPECT_EQ(facettatest::ControlText(fenster, GzD::IdAnwenden), f.anwenden);
        EXPECT_EQ(facettatest::ControlText(fenster, IDOK), L"OK");
        CString tip;
        fenster.Tips().GetText(tip, fenster.GetDlgItem(GzD::IdHinzunehmen));
        EXPECT_EQ(tip, CString(f.hinzu));
        fenster.Tips().GetText(tip, fenster.GetDlgItem(GzD::IdZusammenfalten));
        EXPECT_EQ(tip, CString(f.zuklappen));
        EXPECT_GT(facettatest::RenderPicture(fenster, f.sprache == faelle[0].sprache
                                                          ? "pellion-graphik-zuordnen-de.png"
                                                          : "pellion-graphik-zuordnen-en.png"),
                  0u);
        // The window is closed before the local dialog object ends and before the next pass
        // changes the language.
        fenster.FensterSchliessen();
    }
}

// Takes the user's way through the data page: choose a box, click the button, add a module,
// confirm with OK. It then checks that the assignment was written to the sea and can be read from
// it.
TEST_F(GraphikZuordnenFenster, TheDataPageShowsItForTheSelectedBoxAndKeepsWhatOkChose) {
    CGtrArchivPresentPSheet blatt(*modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'D');
    platform::ui::PumpPending();
    CGtrArPrDaten& seite = blatt.datenSeite;
    ASSERT_NE(seite.GetSafeHwnd(), nullptr);
    CResourceSea zuordnungen;
    // The page keeps a plain pointer to this local sea. It is set back to null further down,
    // because the sea is destroyed before the sheet, which was declared earlier.
    seite.zuordnungsSee = &zuordnungen;
    CDatenBox* box = modul->DatenBaum()->seriennummer;
    ASSERT_NE(box, nullptr);
    box->layoutWurzel = modul->LayoutWurzel();
    seite.BoxWaehlen(box);
    // A click message takes the same path as the mouse, so the button's connection to the page is
    // tested too.
    seite.GetDlgItem(CGtrArPrDaten::IdDarstellenIn)->SendMessage(BM_CLICK);
    platform::ui::PumpPending();
    CGraphikZuordnenDialog* zu = seite.ZuordnenDialog();
    ASSERT_NE(zu, nullptr);
    ASSERT_TRUE(zu->Offen());
    EXPECT_EQ(zu->Zuordnung().Box(), box);
    EXPECT_EQ(zu->Zuordnung().layoutWurzel, modul->LayoutWurzel());
    // Looks for T2 among the children of each layout item. The outer loop ends as soon as the item
    // is found.
    HTREEITEM item = nullptr;
    for (HTREEITEM l = zu->Baum().GetRootItem(); l != nullptr && item == nullptr; l = zu->Baum().GetNextSiblingItem(l))
        for (HTREEITEM i = zu->Baum().GetChildItem(l); i != nullptr; i = zu->Baum().GetNextSiblingItem(i))
            if (reinterpret_cast<CGraphMod*>(zu->Baum().GetItemData(i)) == text2)
                item = i;
    ASSERT_NE(item, nullptr) << "the text box of the second layout is offered";
    zu->Baum().SelectItem(item);
    zu->OnHinzunehmen();
    zu->GetDlgItem(IDOK)->SendMessage(BM_CLICK);
    EXPECT_FALSE(zu->Offen());
    // OK wrote the tree's assignments: they read back into a box that forgot them.
    text2->UnRegisterGraphModUser(box);
    // With the registration gone and the map empty, the box knows nothing of T2 any more. What the
    // lookup finds can then only come from the sea.
    box->graphZuordnungen.RemoveAll();
    box->GraphZuordnungenLookup(&zuordnungen, 1, false);
    EXPECT_TRUE(Zugeordnet(*box, text2));
    seite.zuordnungsSee = nullptr;
    // The assignment read back points into the module's layouts, so it is undone while the module
    // is still there.
    modul->DatenBaum()->wurzel.GraphZuordnungenLoesen();
    blatt.DestroyWindow();
}

TEST_F(GraphikZuordnenFenster, TheModuleHidesItWithTheSheetAndClosingTheSheetClosesIt) {
    modul->DialogZeigen();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(*modul);
    ASSERT_NE(blatt, nullptr);
    blatt->SeiteWaehlen(L'D');
    platform::ui::PumpPending();
    CGraphikZuordnenDialog* zu = blatt->datenSeite.ZuordnenDialog();
    ASSERT_NE(zu, nullptr);
    // The dialog is opened directly here and not through the page's button, so the layout root it
    // shows has to be handed over first.
    zu->LayoutWurzel(modul->LayoutWurzel());
    zu->AufDenSchirm(modul->DatenBaum()->seriennummer, 1);
    ASSERT_TRUE(zu->Offen());
    // Hiding must keep the window: it becomes visible again below without another call to
    // AufDenSchirm. Closing the sheet, in contrast, destroys it, so its handle is null at the end.
    modul->UnsichtbarMachen(true);
    EXPECT_FALSE(zu->IsWindowVisible());
    modul->UnsichtbarMachen(false);
    EXPECT_TRUE(zu->IsWindowVisible());
    modul->DialogSchliessen();
    platform::ui::PumpPending();
    EXPECT_FALSE(zu->Offen());
    EXPECT_EQ(zu->GetSafeHwnd(), nullptr);
}

}  // namespace
