// The command edit dialog and the command assistant offscreen, driven by clicks and typing: the
// twelve fields loaded and written back, the assistant's fourteen templates in German and
// English with the question for a missing module, and a layout page and graphic module chosen
// through the graphic-assignment dialog on loaded layout pages.
#include "archive-presentation/ui/reports/RapportBefehlEditDialog.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"

#include "Bellcove/ResourceSea.h"
#include "EditorTestHilfen.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Environment.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Edit = CRapportBefehlEditDialog;
using Assi = CRapportBefehlAssistent;

// Common ground of the dialog tests: German resources and locale, scoped seas, and message boxes
// answered from a queue. A test puts its answers into antworten before the click that raises the
// box and reads the questions from boxen afterwards.
class BefehlDialoge : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // Fixes the language so that the expected German captions do not depend on the machine;
        // TearDown resets it to 0.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    }
    void TearDown() override { platform::SetResourceLanguage(0); }
    // Reads the controls in the order of kFeldIds, so the result can be compared with the twelve
    // texts in one step.
    static std::vector<std::wstring> Felder(CWnd& dialog) {
        std::vector<std::wstring> out;
        for (int id : Edit::kFeldIds)
            out.emplace_back(facettatest::ControlText(dialog, id).GetString());
        return out;
    }
    static std::vector<std::wstring> Vorlagen(Assi& a) {
        std::vector<std::wstring> out;
        for (int i = 0; i < a.vorlagen.GetItemCount(); ++i)
            out.emplace_back(a.vorlagen.GetItemText(i, 0).GetString());
        return out;
    }

    seatest::ScopedSeas m_seen;
    editortest::Meldungen m_meldungen;
    // The two references bind to members of m_meldungen, which therefore has to be declared before
    // them.
    std::vector<std::wstring>& boxen = m_meldungen.boxen;
    std::vector<int>& antworten = m_meldungen.antworten;
    // Set while the fixture is constructed, so it is already in force when SetUp runs. The English
    // test lays its own value over it.
    platform::testing::ScopedEnv m_all{"LC_ALL", "de_DE.UTF-8"};
};

}  // namespace

// Follows one command through load, display, typing and writing back, then checks that Escape
// discards what was typed.
TEST_F(BefehlDialoge, TheEditDialogShowsZeroForEmptyNumbersAndWritesTheTypedTexts) {
    CRapportBefehl befehl;
    // The fifth and sixth texts are left empty on purpose: they are the number fields, which the
    // dialog shows as "0".
    befehl.Setzen(L"Daten:Zeigen", L"Ordnung 2", L"", L"", L"", L"", L"Hochlauf", L"K1", L"", L"", L"", L"S1");
    Edit dialog;
    dialog.BefehlLaden(befehl);
    INT_PTR antwort = 0;
    // The first function blocks in DoModal while the listed step works on the open dialog. The
    // answer goes out through the captured variable and is checked once the dialog has closed.
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 CString titel;
                                 dialog.GetWindowText(titel);
                                 EXPECT_EQ(titel, L"Rapport-Befehl bearbeiten");
                                 EXPECT_EQ(Felder(dialog),
                                           (std::vector<std::wstring>{L"Daten:Zeigen", L"Ordnung 2", L"", L"", L"0",
                                                                      L"0", L"Hochlauf", L"K1", L"", L"", L"", L"S1"}));
                                 EXPECT_EQ(facettatest::ControlText(dialog, 1600 + 6), L"Pr.Zustand:");
                                 EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-report-command.png"), 0u);
                                 editortest::Tippen(dialog, Edit::IdKommando, L"Show:Kurve [K]");
                                 // "00" and not "0", to tell a typed number from the zero the
                                 // dialog shows for an empty one.
                                 editortest::Tippen(dialog, Edit::IdNum1, L"00");
                                 editortest::Tippen(dialog, Edit::IdArg3, L"drei");
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                             }});
    ASSERT_EQ(antwort, IDOK);
    // OK alone leaves the command unchanged in this test's flow; the texts reach it through this
    // call.
    dialog.BefehlSchreiben(befehl);
    EXPECT_EQ(befehl.Text, L"Show:Kurve [K]");
    // Writing the text also renews what is derived from it: the kind, the argument after the
    // colon, and the placeholder mark for the "[K]" in it.
    EXPECT_EQ(befehl.Art, Show);
    EXPECT_EQ(befehl.Argument, L"Kurve [K]");
    EXPECT_TRUE(befehl.PlatzhalterIn[0]);
    EXPECT_EQ(befehl.Texte.Text(3), L"drei");
    // The typed "00" arrives as typed, while the untouched sixth field, shown as "0", goes back as
    // empty.
    EXPECT_EQ(befehl.Texte.Text(4), L"00");
    EXPECT_TRUE(befehl.Texte.Text(5).IsEmpty());
    EXPECT_EQ(rapport::Quinter(befehl.Quinter, 6), L"S1");

    // Cancel (Escape) leaves the texts as loaded.
    Edit zweiter;
    zweiter.BefehlLaden(befehl);
    facettatest::DuringModal([&] { antwort = zweiter.DoModal(); }, {[&] {
                                 editortest::Tippen(zweiter, Edit::IdKommando, L"weg");
                                 // Escape in a field cancels.
                                 platform::ui::SendKey(zweiter.GetDlgItem(Edit::IdKommando)->GetSafeHwnd(), VK_ESCAPE);
                                 platform::ui::PumpPending();
                             }});
    EXPECT_EQ(antwort, IDCANCEL);
    EXPECT_EQ(zweiter.texte[0], L"Show:Kurve [K]");
}

// Runs the assistant as a second modal dialog inside the edit dialog, answers its question first
// with No and then with Yes, and follows the chosen template into the fields.
TEST_F(BefehlDialoge, TheAssistantAsksForAModuleKeepsTheLayoutNameAndFillsTheEditDialog) {
    Edit dialog;
    CRapportBefehl leer;
    dialog.BefehlLaden(leer);
    std::vector<std::wstring> gesehen;
    // Replaces the showing of the assistant, so that the test can drive the nested dialog with
    // steps of its own.
    dialog.assistentZeigen = [&](Assi& a) {
        INT_PTR antwort = 0;
        facettatest::DuringModal([&] { antwort = a.DoModal(); },
                                 {[&] {
                                      gesehen = Vorlagen(a);
                                      for (int i = 0; i < rapport::VorlagenAnzahl; ++i)
                                          EXPECT_EQ(a.vorlagen.GetItemImage(i, 0), rapport::VorlagenIcon(i)) << i;
                                      EXPECT_GT(facettatest::RenderPicture(a, "pellion-report-assistant.png"), 0u);
                                      // OK without a template does nothing.
                                      EXPECT_TRUE(facettatest::ClickControl(a, IDOK));
                                      EXPECT_TRUE(a.IsWindow());
                                      // The answer must be queued before the click on OK, because
                                      // the box is raised and answered while that click is
                                      // handled.
                                      antworten = {IDNO};
                                      EXPECT_TRUE(facettatest::ClickListRow(a, Assi::IdVorlagen, 4));
                                      EXPECT_TRUE(facettatest::ClickControl(a, IDOK));
                                  },
                                  [&] {
                                      ASSERT_TRUE(a.IsWindow()) << "No keeps the assistant open";
                                      // The template's texts are already in the command although
                                      // No kept the dialog open; the next choice replaces them.
                                      EXPECT_EQ(a.befehl.Texte.Text(2), L"Textbox-Name");
                                      antworten = {IDYES};
                                      EXPECT_TRUE(facettatest::ClickListRow(a, Assi::IdVorlagen, 2));
                                      EXPECT_TRUE(facettatest::ClickControl(a, IDOK));
                                  }});
        return antwort;
    };
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 // The click returns after the nested dialog has ended, so the
                                 // fields can be compared right away.
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, Edit::IdAssistent));
                                 // Without a chosen module the template's own "Layout-Name" stays,
                                 // and the empty numbers again show as "0".
                                 EXPECT_EQ(Felder(dialog),
                                           (std::vector<std::wstring>{L"Layouts:OnWischen", L"Layout-Name", L"", L"",
                                                                      L"0", L"0", L"", L"", L"", L"", L"", L""}));
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                             }});
    // Fatal on a wrong count, because the next lines index the list up to 13.
    ASSERT_EQ(gesehen.size(), size_t(rapport::VorlagenAnzahl));
    EXPECT_EQ(gesehen[0], L"Unter-Rapport aufrufen");
    EXPECT_EQ(gesehen[13], L"Grafik-Zuordnen-Dialog schlie\u00dfen");
    std::wstring const frage = L"M\u00f6chten Sie auf die Wahl eines Grafikmoduls verzichten?";
    // Two entries, one for No and one for Yes: the earlier OK without a template raised no box.
    EXPECT_EQ(boxen, (std::vector<std::wstring>{frage, frage}));

    // A template that names no module asks nothing; a double click on it is OK.
    boxen.clear();
    Assi a;
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = a.DoModal(); }, {[&] {
                                 CRect r;
                                 // The row's rectangle is asked for at run time, so the click hits
                                 // row 9 whatever the font or row height. A single click comes
                                 // first, then the double click, as from a real mouse.
                                 a.vorlagen.GetItemRect(9, &r, LVIR_BOUNDS);
                                 platform::ui::SendClick(a.vorlagen.GetSafeHwnd(), r.left + 5, r.CenterPoint().y);
                                 platform::ui::SendClick(a.vorlagen.GetSafeHwnd(), r.left + 5, r.CenterPoint().y, true);
                                 platform::ui::PumpPending();
                             }});
    EXPECT_EQ(antwort, IDOK);
    EXPECT_TRUE(boxen.empty());
    EXPECT_EQ(a.befehl.Text, L"Wenn:Daten");
    // The template also fills the further fields, here with a German text that contains an umlaut.
    EXPECT_EQ(rapport::Quinter(a.befehl.Quinter, 1), L"Pr\u00fcfz.");
}

TEST_F(BefehlDialoge, InEnglishTheTemplatesAndCommandsAreEnglish) {
    // Changes the locale alone; the resource language is still the German of SetUp. The English
    // texts expected below thus follow LC_ALL.
    platform::testing::ScopedEnv englisch{"LC_ALL", "en_GB.UTF-8"};
    Assi a;
    INT_PTR antwort = 0;
    std::vector<std::wstring> gesehen;
    facettatest::DuringModal([&] { antwort = a.DoModal(); }, {[&] {
                                 gesehen = Vorlagen(a);
                                 EXPECT_TRUE(facettatest::ClickListRow(a, Assi::IdVorlagen, 6));
                                 EXPECT_TRUE(facettatest::ClickControl(a, IDOK));
                             }});
    ASSERT_EQ(antwort, IDOK);
    // Guards the two indexed reads that follow.
    ASSERT_EQ(gesehen.size(), size_t(rapport::VorlagenAnzahl));
    EXPECT_EQ(gesehen[1], L"Close all layout pages");
    EXPECT_EQ(gesehen[8], L"Conditional: text comparision");
    EXPECT_EQ(a.befehl.Text, L"Def:Var");
    // One blank, not an empty text; the comparison tells the two apart.
    EXPECT_EQ(a.befehl.Texte.Text(3), L" ");
}

namespace {

// Adds a real presentation module with two layout pages loaded from temporary files, a text box on
// the first page and a curve plot on the second. Tests can then choose modules from a tree that
// has more than one page.
class AssistentAufLayouts : public BefehlDialoge {
protected:
    void SetUp() override {
        BefehlDialoge::SetUp();
        for (int i = 0; i < 2; ++i) {
            std::string const name = "L" + std::to_string(i) + ".sea";
            seatest::WriteBytes(CString((ordner.Path() / name).c_str()),
                                seatest::SeaText({"LayoutName: \"Motor " + std::to_string(i) + "\""}));
            // The list in the sea names the files to load, so files and lines must exist before
            // the module is attached and created.
            sea.AddListLine(L"ArchivPresent-LayoutListe", CString(name.c_str()));
        }
        modul = std::make_unique<CGtrArchivPresent>();
        modul->ConnectCommandDispatcher(&dispatcher);
        modul->AttachApplicationSea(&sea, CString(ordner.Path().c_str()));
        modul->Create(L"ArchivPresent", nullptr);
        CGtrArPrLayouts* layouts = modul->LayoutSeite();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use text and
        // plot without a null check.
        ASSERT_EQ(layouts->AnzahlSeiten(), 2);
        // The cast gives null if the page creates nothing or another class, which the asserts
        // below catch.
        text = dynamic_cast<CGTextBox*>(layouts->SeiteAn(0)->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
        plot = dynamic_cast<CGSigCurvePlot*>(layouts->SeiteAn(1)->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(plot, nullptr);
    }
    void TearDown() override {
        // The module goes first, while dispatcher, sea and folder still exist, and the messages
        // left over are then handled before the language is reset. text and plot must not be used
        // after this.
        modul.reset();
        platform::ui::PumpPending();
        BefehlDialoge::TearDown();
    }
    // Searches depth first through an item, its children and its following siblings, comparing the
    // module pointer kept as item data. Gives null when the module is not in the tree.
    static HTREEITEM Finden(CTreeCtrl& baum, CGraphMod const* m, HTREEITEM ab) {
        for (HTREEITEM i = ab; i != nullptr; i = baum.GetNextSiblingItem(i)) {
            if (reinterpret_cast<CGraphMod const*>(baum.GetItemData(i)) == m)
                return i;
            if (HTREEITEM u = Finden(baum, m, baum.GetChildItem(i)))
                return u;
        }
        return nullptr;
    }
    // The user picks the modules in this order with ">>", then OK.
    INT_PTR Waehlen(CGraphikZuordnenDialog& zu, std::vector<CGraphMod*> const& module, UINT ende = IDOK) {
        // Stands in for the user in the assignment dialog and returns its answer. The order of the
        // modules is the order of the assignments; an empty list goes straight to the closing
        // step.
        INT_PTR antwort = 0;
        facettatest::DuringModal([&] { antwort = zu.DoModal(); }, {[&] {
                                     for (CGraphMod* m : module) {
                                         // Starts at the root item and its siblings, so modules on
                                         // either layout page are found.
                                         HTREEITEM item = Finden(zu.Baum(), m, zu.Baum().GetRootItem());
                                         EXPECT_NE(item, nullptr) << m->Name().GetString();
                                         zu.Baum().SelectItem(item);
                                         EXPECT_TRUE(
                                             facettatest::ClickControl(zu, CGraphikZuordnenDialog::IdHinzunehmen));
                                     }
                                     // The dialog has no Cancel button: Escape or the window's close.
                                     if (ende == IDCANCEL)
                                         zu.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                     else
                                         EXPECT_TRUE(facettatest::ClickControl(zu, IDOK));
                                 }});
        return antwort;
    }

    seatest::TempFolder ordner;
    CCommandDispatcher dispatcher;
    CResourceSea sea;
    // Declared after dispatcher and sea, to which it is connected, so it would be destroyed before
    // them even without the reset in TearDown.
    std::unique_ptr<CGtrArchivPresent> modul;
    CGTextBox* text = nullptr;
    CGSigCurvePlot* plot = nullptr;
};

}  // namespace

// Chooses a module through the assignment dialog, checks the names it puts into the command, and
// then checks that neither cancelling nor an empty choice leaves a name behind.
TEST_F(AssistentAufLayouts, TheChosenModuleNamesTheLayoutAndTheTemporaryBoxLetsGo) {
    Assi a;
    a.layoutWurzel = modul->LayoutWurzel();
    // The plot comes first although it lies on the second page; this separates the order of
    // choosing from the order of the pages.
    std::vector<CGraphMod*> reihe = {plot, text};
    // The list is captured by reference, so the later changes to it also take effect inside the
    // functions set on b.
    a.zuordnenZeigen = [&](CGraphikZuordnenDialog& zu) { return Waehlen(zu, reihe); };
    INT_PTR antwort = 0;
    CString auswahl;
    facettatest::DuringModal([&] { antwort = a.DoModal(); }, {[&] {
                                 EXPECT_TRUE(facettatest::ClickControl(a, Assi::IdWaehlen));
                                 // Read while the assistant is open, since the control is gone
                                 // once DoModal returns.
                                 auswahl = facettatest::ControlText(a, Assi::IdAuswahl);
                                 EXPECT_TRUE(facettatest::ClickListRow(a, Assi::IdVorlagen, 12));
                                 EXPECT_TRUE(facettatest::ClickControl(a, IDOK));
                             }});
    ASSERT_EQ(antwort, IDOK);
    ASSERT_NE(plot->TopGraphModule(), nullptr);
    CString const seite = plot->TopGraphModule()->Name();
    EXPECT_FALSE(seite.IsEmpty());
    EXPECT_EQ(auswahl, seite + L" / P") << "the module chosen first, not the first by position";
    EXPECT_EQ(a.befehl.Text, L"Layouts:SetPlotStyle");
    // The page and module names take the place of the template's own texts, which the earlier test
    // saw unchanged when nothing was chosen.
    EXPECT_EQ(a.befehl.Texte.Text(1), seite);
    EXPECT_EQ(a.befehl.Texte.Text(2), L"P");
    EXPECT_TRUE(boxen.empty()) << "a module is chosen: no question";
    // Checked on both modules, as both were assigned even though the first alone gives the names.
    EXPECT_TRUE(text->Users().empty()) << "the temporary box's assignments are released";
    EXPECT_TRUE(plot->Users().empty());

    // Cancel, or OK without an assignment, keeps the names.
    reihe = {text};
    Assi b;
    b.layoutWurzel = modul->LayoutWurzel();
    b.zuordnenZeigen = [&](CGraphikZuordnenDialog& zu) { return Waehlen(zu, reihe, IDCANCEL); };
    // Called directly, without opening the assistant; the text is read from the member instead of
    // the control.
    b.GrafikmodulWaehlen();
    EXPECT_TRUE(b.auswahlText.IsEmpty());
    // Now the dialog ends with OK but without any assignment, the second way to leave the names
    // alone.
    reihe.clear();
    b.zuordnenZeigen = [&](CGraphikZuordnenDialog& zu) { return Waehlen(zu, reihe); };
    b.GrafikmodulWaehlen();
    EXPECT_TRUE(b.auswahlText.IsEmpty());
    EXPECT_TRUE(text->Users().empty());
}
