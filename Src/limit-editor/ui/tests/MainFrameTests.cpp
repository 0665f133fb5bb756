// The limit editor's ribbon frame on Qt's offscreen platform: the ribbon, menus and accelerators
// against the tables of the frame's description in both languages, the routing of every command,
// the panes, view options, looks and languages, the status panes, the output handler, pictures.

#include "limit-editor/ui/KestrimFrame.h"
#include "limit-editor/ui/AboutDlg.h"
#include "limit-editor/ui/InstrumentsManager.h"
#include "limit-editor/ui/KinematikerDialog.h"
#include "limit-editor/ui/PolygonWizardDlg.h"
#include "limit-editor/ui/ProjectSettingsSheet.h"
#include "limit-editor/ui/SignalsAndChannelsManager.h"

#include "archive/ArchivInhaltsManager.h"
#include "archive/ui/AssignDialogsUi.h"

#include "FacettaTestSupport.h"
#include "KestrimTestSupport.h"

#include "databases/VyrParamDbServices.h"
#include "dialog-toolkit/ui/Clipboard.h"
#include "Sibrant/VisDataPolygon.h"
#include "result-views/FortschrittAnzeiger.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Accel.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuImages.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/VisualManager.h"
#include "platform/ui/WinApp.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/RegistryKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kestrimtest {
namespace {

using Kind = platform::ui::RibbonElementKind;

// One element of the ribbon as the frame's description types it.
struct Row {
    // Index as the ribbon's GetCategory takes it. The rows of kDockedWindows leave this and the
    // panel at 0, because the check of that menu compares kind, id and text alone.
    int category;  // 1 "Basic", 2 "Maintenance"
    // Position of the panel inside its category, counted from 0. Together with the category it is
    // the key into kPanels: category 2 with panel 3 is "Standard Items".
    int panel;
    Kind kind;
    // The command id, which is also how FindByID, State and Send address the element.
    UINT id;
    // Compared verbatim with the element's text, so an ampersand that is to be shown stands
    // doubled here, as in "Signals && Channels".
    const wchar_t* english;
    const wchar_t* german;
};

// The order of the rows counts. The ribbon test walks categories, panels and elements in turn and
// compares the whole list at once, so a new or moved ribbon element needs its row at the same
// place here. For example, 32822 has to be the first row of category 1, panel 2.
const std::vector<Row> kRibbonRows = {
    {1, 0, Kind::Button, 57603, L"Save Changes", L"Änderungen speichern"},
    {1, 0, Kind::Button, 57601, L"Switch Project", L"Projekt wechseln"},
    {1, 0, Kind::Button, 32787, L"Settings", L"Einstellungen"},
    {1, 1, Kind::MenuButton, 32845, L"Docked Windows", L"Andockfenster"},
    {1, 2, Kind::Button, 32822, L"Refresh reference curves", L"Kurven aktualisieren"},
    {1, 2, Kind::CheckBox, 32804, L"Auto-sync reference data", L"Auto-Sync. Referenzdaten"},
    {1, 2, Kind::CheckBox, 32825, L"Auto-sync clavis selection", L"Auto-Sync. Clavis-Auswahl"},
    {1, 2, Kind::CheckBox, 32802, L"Show all columns", L"Alle Spalten zeigen"},
    {1, 3, Kind::Button, 32788, L"Save Changes", L"Änderungen speichern"},
    {1, 3, Kind::Button, 32789, L"Save as new...", L"Speichern als..."},
    {1, 3, Kind::Button, 32790, L"Undo changes", L"Änderungen verwerfen"},
    {1, 3, Kind::Button, 32808, L"Copy Points", L"Punkte kopieren"},
    {1, 3, Kind::Button, 32809, L"Paste Points", L"Punkte einfügen"},
    {1, 3, Kind::Button, 32833, L"Rename", L"Umbenennen"},
    {1, 3, Kind::Button, 32810, L"Polygon Wizard", L"Polygon-Assistent"},
    {2, 0, Kind::Button, 32829, L"Tidy up", L"Aufräumen"},
    {2, 1, Kind::Button, 32830, L"Check clavis names", L"Clavis-Namen ordnen"},
    {2, 2, Kind::ComboBox, 32831, L"User interface language", L"Sprache der Benutzeroberfläche"},
    {2, 2, Kind::ComboBox, 32832, L"Database language (VyrForms)", L"Sprache der Datenbank (VyrForms)"},
    {2, 3, Kind::Button, 32834, L"Signals && Channels", L"Signale && Kanäle"},
    {2, 3, Kind::Button, 32836, L"Instruments && Parameters", L"Instrumente && Parameter"},
    {2, 3, Kind::Button, 32835, L"External Error Codes", L"Externe Fehlercodes"},
};

// One caption in both languages; the test picks a side by the language its frame was opened in.
struct Names {
    const wchar_t* english;
    const wchar_t* german;
};
// Keyed by category and panel. The test reads it with at(), so a panel without an entry ends the
// test with an exception instead of being compared with an empty name.
const std::map<std::pair<int, int>, Names> kPanels = {
    {{1, 0}, {L"Project", L"Projekt"}},
    {{1, 1}, {L"View", L"Ansicht"}},
    {{1, 2}, {L"Control", L"Steuerung"}},
    {{1, 3}, {L"Polygon", L"Polygon"}},
    {{2, 0}, {L"Polygon Collection", L"Polygon-Sammlung"}},
    {{2, 1}, {L"Archive Import", L"Archiv-Import"}},
    {{2, 2}, {L"User Interface", L"Benutzeroberfläche"}},
    {{2, 3}, {L"Standard Items", L"Standardeinträge"}},
};

// The "Docked Windows" menu button: ids and texts, 0 for separators.
const std::vector<Row> kDockedWindows = {
    {0, 0, Kind::Button, 32775, L"Navigation Pane", L"Navigations-Fenster"},
    {0, 0, Kind::Button, 32777, L"List of Measurements", L"Liste der Messungen"},
    {0, 0, Kind::Button, 32779, L"Output Window", L"Ausgabe-Fenster"},
    {0, 0, Kind::Separator, 0, L"", L""},
    {0, 0, Kind::Button, 32801, L"Clavis Selection", L"Clavis-Auswahl"},
    {0, 0, Kind::Button, 32817, L"Archive Content", L"Archiv-Inhalt"},
    {0, 0, Kind::Button, 32815, L"Limit Settings Table", L"Grenzen-Tabelle"},
    {0, 0, Kind::Separator, 0, L"", L""},
    {0, 0, Kind::Button, 59393, L"Status Bar", L"Statuszeile"},
    {0, 0, Kind::Button, 32784, L"Menu Bar", L"Menüleiste"},
};

// The fixture behind the tests of the frame. It keeps one application object and at most one
// current frame, records message boxes instead of showing them and lets the file dialogs end
// without a choice, so that no test waits for a user. A test that destroys its frame must set
// m_frame to null, because the frame object deletes itself with its window.
class MainFrameTest : public KestrimTest {
protected:
    // The base class prepares its test environment first, then the user interface is started, then
    // the hooks go in. Each hook setter returns the hook it replaces; TearDown needs these to
    // leave the process as it was.
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        // A box is recorded before m_atBox runs, so the callback already finds it in the list. The
        // answer is IDOK in each case, which means that code asking a question through this hook
        // goes on as if the user had agreed.
        m_previousHook = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            m_typedBoxes.emplace_back(text, type);
            if (m_atBox)
                m_atBox();
            return IDOK;
        });
        // Both file dialogs answer false and leave the path untouched. This lets the command table
        // test send the open and save-as commands without a dialog that nobody would close.
        m_previousOpen = platform::SetOpenFileHook([](const platform::OpenFileRequest&, CString&) { return false; });
        m_previousSave = platform::SetSaveFileHook([](const platform::SaveFileRequest&, CString&) { return false; });
    }
    // Windows go first, hooks after them. A message box raised while the frame is being destroyed
    // still meets the recording hook.
    void TearDown() override {
        // A preview can still be open when a test ended early at an ASSERT. It is a window of its
        // own, not reached through m_frame, so it has to be looked up and destroyed here.
        if (HWND preview = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(preview);
        // Null when the test has already destroyed its frame or never made one. DestroyWindow also
        // deletes the object, so m_frame must not be used after this.
        if (m_frame)
            m_frame->DestroyWindow();
        ::SetThreadUILanguage(1024);
        // The box hook captures this, so it must not outlive the fixture. The previous hooks are
        // moved back because the setters take them over and the fixture has no more use for them.
        platform::SetOpenFileHook(std::move(m_previousOpen));
        platform::SetSaveFileHook(std::move(m_previousSave));
        platform::SetMessageBoxHook(std::move(m_previousHook));
        KestrimTest::TearDown();
    }
    // A frame in the language (1031, 1033), stored as the program's choice.
    void Open(unsigned short language) {
        // The language is stored before the frame exists because the frame loads its ribbon,
        // captions and strings while it is created. An ASSERT in this helper leaves the helper
        // alone; the calling test goes on after it.
        ASSERT_TRUE(CKestrimApp::SetUiLanguage(language));
        // Overwrites the pointer without destroying what it held. A test that opens a second frame
        // has to destroy the first one itself before calling Open again.
        m_frame = new CMainFrame(m_app);
        ASSERT_TRUE(m_frame->CreateFrame());
        m_frame->ShowWindow(SW_SHOW);
        // Gives the bars their enabled and checked states now. Tests that change a state later
        // call it again before they read a ribbon element.
        m_frame->OnUpdateControlBars();
    }
    // SendMessage returns when the handler has finished. For a command that shows a modal dialog
    // this is not before the dialog closes, which is why those tests send it inside DuringModal.
    // The zero notification code and zero window make it look like a menu choice.
    void Send(UINT id) { m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The state the frame's routing gives the command, as a menu or bar asks it.
    CCmdUI State(UINT id) {
        // Each question gets a fresh CCmdUI, so nothing remains from an earlier one. The TRUE
        // passed to DoUpdate disables a command that no handler takes; without it an unknown id
        // such as 40000 would not read as disabled.
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(m_frame, TRUE);
        return state;
    }
    // Runs the command twice (Cancel, then OK in its modal dialog): the dialog is made on the first
    // command, the same object on every later one, a window only while it is shown, and the document
    // stays unmodified.
    template <class Dialog>
    void ExpectAKeptModalDialog(UINT command, Dialog* (CMainFrame::*kept)() const, const wchar_t* caption,
                                const char* handler) {
        // Names the command in each failure message below, since several tests share this helper.
        SCOPED_TRACE(command);
        std::vector<std::pair<UINT, std::string>> reached;
        m_frame->SetCommandObserver([&](UINT id, const char* by) { reached.emplace_back(id, by); });
        // Asked before the first command: a null pointer shows that the dialog is made on demand
        // and not together with the frame.
        EXPECT_EQ((m_frame->*kept)(), nullptr);
        EXPECT_TRUE(State(command).m_bEnabled);
        Dialog* first = nullptr;
        // Cancel comes first and OK second. Both ways out must leave the dialog object alive and
        // the document unmodified, and the second round is what shows that the object is used
        // again.
        for (const UINT button : {UINT(IDCANCEL), UINT(IDOK)}) {
            CString shownCaption;
            Dialog* shown = nullptr;
            // The second argument lists the steps to run while the modal loop is up; here there is
            // one. The returned count of 1 shows that the dialog really came up, since otherwise
            // the checks after it would look at nothing.
            const size_t steps =
                facettatest::DuringModal([&] { Send(command); }, {[&] {
                                             // The pointer and the caption are taken inside the
                                             // step because the window exists only now. After the
                                             // button's command the object is still there, but it
                                             // has no window text to read.
                                             shown = (m_frame->*kept)();
                                             if (!shown || !shown->IsWindow())
                                                 return;
                                             shown->GetWindowText(shownCaption);
                                             // The same message a pressed button sends to its
                                             // dialog. It ends the modal loop, so this has to be
                                             // the last thing the step does.
                                             shown->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                                         }});
            EXPECT_EQ(steps, 1u);
            ASSERT_NE(shown, nullptr);
            // The pointer of the first round is remembered, and the comparison after it becomes
            // meaningful in the second round, where a newly made dialog would have to have another
            // address while the first one still exists.
            if (!first)
                first = shown;
            EXPECT_EQ(shown, first) << "kept for the next command";
            EXPECT_EQ(shown->Document(), &m_app.Document());
            EXPECT_EQ(shownCaption, CString(caption));
            EXPECT_FALSE(shown->IsWindow());
        }
        // Two rounds give exactly two entries. The handler name tells which object in the command
        // routing took the command, so a handler moved from the frame to the document shows up
        // here.
        EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{command, handler}, {command, handler}}));
        EXPECT_FALSE(m_app.Document().IsModified());
    }
    // Reads one integer below the program's registry key. A section that cannot be opened yields
    // 0, so callers compare with values other than 0, such as 1033 or a look's id.
    static unsigned long Registry(const wchar_t* section, const wchar_t* name) {
        CRegistryKey key;
        unsigned long value = 0;
        if (key.Open((CString(L"Software\\Brenlo.Kestrim\\Kestrim\\") + section).GetString()))
            key.GetIntValue(value, name);
        return value;
    }

    // The frame is constructed with a reference to this object and uses its document. That is why
    // the frame is destroyed in TearDown, before the fixture's members go.
    CKestrimApp m_app;
    // Not owned through this pointer: the window's destruction deletes the object. Null means that
    // there is nothing for TearDown to destroy.
    CMainFrame* m_frame = nullptr;
    // Text and flags of the message boxes in the order they came. It grows over a whole test, so
    // tests clear it before the action whose boxes they count.
    std::vector<std::pair<CString, UINT>> m_typedBoxes;
    // Optional callback run while a box would be on the screen. With it a test can look at the
    // frame's state at that moment, as the language switch test does; when it is empty the box is
    // simply answered.
    std::function<void()> m_atBox;

private:
    // The hooks that were in place before SetUp, held for TearDown alone.
    platform::MessageBoxHook m_previousHook;
    platform::OpenFileHook m_previousOpen;
    platform::SaveFileHook m_previousSave;
};

// Collects what the ribbon holds as tuples and compares them in one go with the rows of the table.
// A missing, extra or misplaced element therefore appears in the failure output together with its
// neighbours.
TEST_F(MainFrameTest, TheRibbonIsTheTableInEitherLanguage) {
    for (const unsigned short language : {1033, 1031}) {
        SCOPED_TRACE(language);
        const bool english = language == 1033;
        Open(language);
        CMFCRibbonBar& ribbon = m_frame->RibbonBar();
        // The count includes the category at index 0. The tables do not describe it, so the loop
        // below starts at 1 and this line is the check that covers it.
        ASSERT_EQ(ribbon.GetCategoryCount(), 3);
        EXPECT_EQ(ribbon.GetCategory(1)->GetName(), english ? L"Basic" : L"Allgemein");
        EXPECT_EQ(ribbon.GetCategory(2)->GetName(), english ? L"Maintenance" : L"Werkstatt");
        // The tuple carries category, panel, kind, id and text. Comparing the vectors checks the
        // order of the elements as well as their content.
        std::vector<std::tuple<int, int, Kind, UINT, std::wstring>> seen, expected;
        for (int c = 1; c < 3; ++c) {
            CMFCRibbonCategory* category = ribbon.GetCategory(c);
            ASSERT_EQ(category->GetPanelCount(), 4);
            // The panels are numbered as they stand in the category, and that number is used for
            // the lookup in kPanels. Swapping two panels changes the names and the tuples at once.
            for (int p = 0; p < category->GetPanelCount(); ++p) {
                CMFCRibbonPanel* panel = category->GetPanel(p);
                const Names& names = kPanels.at({c, p});
                EXPECT_EQ(panel->GetName(), english ? names.english : names.german);
                for (int i = 0; i < panel->GetCount(); ++i) {
                    CMFCRibbonBaseElement* element = panel->GetElement(i);
                    seen.emplace_back(c, p, element->Kind(), element->GetID(), element->GetText().GetString());
                }
            }
        }
        // The one table serves both languages; the text of the current one is chosen here.
        for (const Row& row : kRibbonRows)
            expected.emplace_back(row.category, row.panel, row.kind, row.id, english ? row.english : row.german);
        EXPECT_EQ(seen, expected);
        // The docked-windows button's menu.
        CMFCRibbonBaseElement* docked = ribbon.FindByID(32845, FALSE);
        ASSERT_NE(docked, nullptr);
        // An ASSERT because the loop below indexes the menu's items by the positions of
        // kDockedWindows; with fewer items it would read past the end.
        ASSERT_EQ(docked->GetSubItems().size(), kDockedWindows.size());
        for (size_t i = 0; i < kDockedWindows.size(); ++i) {
            const auto& item = docked->GetSubItems()[i];
            EXPECT_EQ(item->Kind(), kDockedWindows[i].kind);
            EXPECT_EQ(item->GetID(), kDockedWindows[i].id);
            EXPECT_EQ(item->GetText(), english ? kDockedWindows[i].english : kDockedWindows[i].german);
        }
        // The language combos, found by id in "User Interface" of "Maintenance" (108 wide).
        for (UINT id : {32831u, 32832u}) {
            // The cast gives null both when the id is not in this panel and when the element is no
            // combo box, so one ASSERT covers both cases.
            auto* combo = dynamic_cast<CMFCRibbonComboBox*>(ribbon.GetCategory(2)->GetPanel(2)->FindByID(id));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetDropDownWidth(), 108);
        }
        // Application button, its menu and the quick access row.
        CMFCRibbonApplicationButton* application = ribbon.GetApplicationButton();
        ASSERT_NE(application, nullptr);
        EXPECT_EQ(application->GetKeys(), L"F");
        std::vector<std::pair<UINT, std::wstring>> menu;
        for (const auto& element : application->GetMenuElements())
            menu.emplace_back(element->GetID(), element->GetText().GetString());
        // The expected texts of the application menu have no German side although the loop also
        // runs with 1031: these entries read in English in both languages, and so do the print
        // items, Exit and the label above the recent documents.
        EXPECT_EQ(menu, (std::vector<std::pair<UINT, std::wstring>>{{57600, L"&New"},
                                                                    {57601, L"&Open..."},
                                                                    {57603, L"&Save"},
                                                                    {57604, L"Save &As..."},
                                                                    {57607, L"Print"}}));
        CMFCRibbonBaseElement* print = application->FindByID(57607);
        EXPECT_EQ(print->GetKeys(), L"P");
        EXPECT_EQ(print->GetDescription(), L"Preview and print the document");
        std::vector<std::pair<UINT, std::wstring>> printItems;
        for (const auto& element : print->GetSubItems())
            printItems.emplace_back(element->GetID(), element->GetText().GetString());
        EXPECT_EQ(printItems, (std::vector<std::pair<UINT, std::wstring>>{
                                  {57608, L"&Quick Print"}, {57609, L"Print Pre&view"}, {57606, L"Print Set&up"}}));
        ASSERT_EQ(application->GetMainButtons().size(), 1u);
        EXPECT_EQ(application->GetMainButtons()[0]->GetID(), 57665u);
        EXPECT_EQ(application->GetMainButtons()[0]->GetText(), L"E&xit");
        EXPECT_EQ(application->GetRecentLabel(), L"Recent Documents");
        EXPECT_EQ(application->GetRecentWidth(), 300);
        std::vector<UINT> quick;
        ribbon.GetQuickAccessCommands(quick);
        // The quick access row takes four of the commands, with quick print in place of save-as.
        EXPECT_EQ(quick, (std::vector<UINT>{57600, 57601, 57603, 57608}));
        EXPECT_TRUE(ribbon.IsQuickAccessToolbarOnTop());
        EXPECT_TRUE(ribbon.IsToolTipEnabled());
        EXPECT_TRUE(ribbon.IsKeyTipEnabled());
        // The tab row: the look's drop-down (key S) and About (key A).
        ASSERT_EQ(ribbon.GetTabElements().size(), 2u);
        const auto& style = ribbon.GetTabElements()[0];
        EXPECT_EQ(style->GetText(), english ? L"Style" : L"Design");
        EXPECT_EQ(style->GetKeys(), L"S");
        std::vector<UINT> looks;
        for (const auto& item : style->GetSubItems())
            looks.push_back(item->GetID());
        // In the order of the drop-down, not of the ids. The looks 208, 209 and 210 are not
        // offered here, though the View menu lists them, and 219 is offered here but not in that
        // menu.
        EXPECT_EQ(looks, (std::vector<UINT>{215, 216, 217, 218, 206, 219, 207, 205}));
        EXPECT_EQ(ribbon.GetTabElements()[1]->GetID(), 57664u);
        EXPECT_EQ(ribbon.GetTabElements()[1]->GetKeys(), L"A");
        // The next round calls Open again, which would drop this pointer. The frame deletes
        // itself, so the pointer is cleared at once for the case that the next round fails before
        // it sets a new one.
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

// A menu's items as "text=id", popups as "text[...]"; separators left out.
std::wstring MenuText(HMENU menu) {
    // Walks the menu by position and calls itself for popups, so a nested menu becomes one string.
    // An item gives text, equals sign, id and semicolon; a popup gives its title and its content
    // in brackets without a semicolon, as in "Edit[Cu&t=57635;&Copy=57634;&Paste=57637;]".
    std::wstring text;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t buffer[128] = {};
        // Addressed by position because popups have no command id of their own and separators
        // share the id 0.
        GetMenuString(menu, static_cast<UINT>(i), buffer, 128, MF_BYPOSITION);
        // Popups are tested before the id is asked for, since GetMenuItemID gives -1 for them and
        // they would be written as items with a senseless number.
        if (HMENU sub = GetSubMenu(menu, i)) {
            text += std::wstring(buffer) + L"[" + MenuText(sub) + L"]";
            continue;
        }
        // A separator has the id 0 and is skipped. A change in the separators alone is therefore
        // not noticed by the comparisons made with this function.
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0)
            continue;
        text += std::wstring(buffer) + L"=" + std::to_wstring(id) + L";";
    }
    return text;
}

TEST_F(MainFrameTest, MenusAndAcceleratorsAreTheFramesTables) {
    Open(1033);
    // Written in the form MenuText gives. Behind "&Aqua Style" the first bracket closes Office
    // 2007, the second the look menu and the third the View menu. The tab characters separate a
    // text from its shortcut and are part of the menu string.
    const std::wstring expected =
        L"&File[&New\tCtrl+N=57600;&Open...\tCtrl+O=57601;&Save\tCtrl+S=57603;Save &As...=57604;"
        L"Save As Project...=32812;&Print...\tCtrl+P=57607;Print Pre&view=57609;P&rint Setup...=57606;"
        L"Recent File=57616;E&xit=57665;]"
        L"&Edit[&Undo\tCtrl+Z=57643;Cu&t\tCtrl+X=57635;&Copy\tCtrl+C=57634;&Paste\tCtrl+V=57637;]"
        L"&Measurements[&Load Archive=32799;&Querly Result Database=32819;]"
        L"&View[&Status Bar=59393;&Menu Bar=32784;&Navigation Pane=32775;&List Pane=32777;&Output Window=32779;"
        L"&Clavis Selection=32801;Limit Table Pane=32815;Archive Content Pane=32817;Show all Clavis Columns=32802;"
        L"&Application Look[Windows &2000=205;Office &XP=206;&Windows XP=207;Office 200&3=208;"
        L"Visual Studio 200&5=209;Visual Studio 200&8=210;Office 200&7[&Blue Style=215;B&lack Style=216;"
        L"&Silver Style=217;&Aqua Style=218;]]]"
        L"&Control[Sync referenc data=32804;Sync limit table=32825;Refresh limit table=32828;]"
        L"&Help[&About Kestrim...=57664;]";
    // The menus and the plot view's context menu 119 read in English in either language.
    for (const unsigned short language : {1031, 1033}) {
        SCOPED_TRACE(language);
        ::SetThreadUILanguage(language);
        // Two menu resources with the same content; an entry added to one of them has to go into
        // the other as well.
        for (const wchar_t* id : {MAKEINTRESOURCE(128), MAKEINTRESOURCE(129)}) {
            HMENU menu = LoadMenu(nullptr, id);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(MenuText(menu), expected);
            // A menu from LoadMenu that is attached to no window belongs to the caller and has to
            // be destroyed by it. The frame's own menu, read further down, is left alone.
            DestroyMenu(menu);
        }
        HMENU edit = LoadMenu(nullptr, MAKEINTRESOURCE(119));
        ASSERT_NE(edit, nullptr);
        // The popup's title is compared as well, so the resource has to keep its single popup
        // around the three commands.
        EXPECT_EQ(MenuText(edit), L"Edit[Cu&t=57635;&Copy=57634;&Paste=57637;]");
        DestroyMenu(edit);
    }
    // The frame shows menu 128.
    ASSERT_NE(m_frame->MenuBar().GetHMenu(), nullptr);
    EXPECT_EQ(MenuText(m_frame->MenuBar().GetHMenu()), expected);

    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(128));
    ASSERT_NE(table, nullptr);
    // Called with a null buffer, CopyAcceleratorTable returns the number of entries. The vector
    // gets that size and the second call fills it.
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTable(table, nullptr, 0)));
    CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
    DestroyAcceleratorTable(table);
    std::vector<std::tuple<int, int, int>> seen;
    for (const ACCEL& entry : entries)
        seen.emplace_back(entry.fVirt, entry.key, entry.cmd);
    // The modifiers are bits in one field, so Ctrl+N is FVIRTKEY and FCONTROL joined with the key
    // 'N'. Without FVIRTKEY the key would be taken as a character code.
    constexpr int V = FVIRTKEY, C = FCONTROL, S = FSHIFT, A = FALT;
    // The order is that of the loaded table. The four editing commands have two keys each: 57643,
    // for instance, is reached by Ctrl+Z and by Alt+Backspace.
    const std::vector<std::tuple<int, int, int>> expectedKeys = {
        {V | C, 'N', 57600},     {V | C, 'O', 57601},       {V | C, 'S', 57603},       {V | C, 'P', 57607},
        {V | C, 'Z', 57643},     {V | C, 'X', 57635},       {V | C, 'C', 57634},       {V | C, 'V', 57637},
        {V | A, VK_BACK, 57643}, {V | S, VK_DELETE, 57635}, {V | C, VK_INSERT, 57634}, {V | S, VK_INSERT, 57637},
        {V, VK_F6, 57680},       {V | S, VK_F6, 57681}};
    EXPECT_EQ(seen, expectedKeys);
    // A key of the table, pressed in the ribbon, reaches the frame as its command.
    std::vector<UINT> reached;
    m_frame->SetCommandObserver([&](UINT id, const char*) { reached.push_back(id); });
    // The key goes to the ribbon's window and not to the frame, which shows that the accelerators
    // also work while a bar has the focus. The pending messages have to be pumped before the
    // command can be looked for.
    platform::ui::SendKey(m_frame->RibbonBar().m_hWnd, 'S', {VK_CONTROL});
    platform::ui::PumpPending();
    EXPECT_EQ(reached, std::vector<UINT>{57603});
}

// The file menu shows the recent files of the last runs in place of its placeholder; an entry
// chosen is opened.
TEST_F(MainFrameTest, TheFileMenuListsTheRecentFilesOfTheLastRunAndOpensTheChosenOne) {
    // Two databases under different names, so that the list entries can be told apart by their
    // file names.
    const CString first = Wide(WriteFixture("current", "A.sqlite"));
    const CString second = Wide(WriteFixture("current", "B.sqlite"));
    {
        // A complete earlier run in a scope of its own: it starts with the first file and exits
        // before the frame is opened. The list that m_app finds afterwards can only come from what
        // that run left behind.
        CKestrimApp earlier;
        ASSERT_TRUE(earlier.Start(ReadKestrimOptions({first})));
        earlier.Exit();
    }
    Open(1033);
    // Starting with the second file puts it in front of the one from the earlier run, which gives
    // the order B, A expected below.
    ASSERT_TRUE(m_app.Start(ReadKestrimOptions({second})));
    HMENU const file = ::GetSubMenu(m_frame->MenuBar().GetHMenu(), 0);
    ASSERT_NE(file, nullptr);
    // Opens the file menu as far as the program can tell and returns its usable recent entries.
    // WM_INITMENUPOPUP has to be sent first because the frame updates the entries at that moment;
    // reading the menu without it would show an older state.
    const auto opened = [&] {
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        std::vector<std::pair<std::wstring, UINT>> items;
        for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
            const UINT id = ::GetMenuItemID(file, i);
            // The four ids the lambda accepts as recent files. The menu's placeholder has the
            // first of them, 57616, so the id alone does not tell a file from the placeholder.
            if (id < 57616 || id > 57619)
                continue;
            wchar_t text[128] = {};
            ::GetMenuString(file, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            // Greyed entries are left out, so a disabled placeholder does not count as a file.
            if ((::GetMenuState(file, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0)
                items.emplace_back(text, id);
        }
        return items;
    };
    using Items = std::vector<std::pair<std::wstring, UINT>>;
    // The newest file comes first, and the digit is the entry's mnemonic. The paths appear
    // shortened to their file names, which keeps the expectation independent of the test folder.
    EXPECT_EQ(opened(), (Items{{L"&1 /.../B.sqlite", 57616}, {L"&2 /.../A.sqlite", 57617}}));
    std::vector<std::pair<UINT, std::string>> reached;
    m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
    // 57617 is the second entry, which is A at this point. Opening it moves it to the front, so
    // the next list reads A, B and the same id then means B.
    Send(57617);
    EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{57617, "application"}}));
    EXPECT_EQ(m_app.Document().ParamDbPath(), first);
    EXPECT_EQ(opened(), (Items{{L"&1 /.../A.sqlite", 57616}, {L"&2 /.../B.sqlite", 57617}}));
    // The ribbon's application menu lists them too, below "Recent Documents" and above Exit; an
    // entry chosen there is opened.
    m_frame->OnUpdateControlBars();
    // The application button is reached here as a child control of the ribbon, by the control id
    // 0xFF00. Its m_hMenu is the menu that a click pops up.
    auto* application = dynamic_cast<CMFCMenuButton*>(m_frame->RibbonBar().GetDlgItem(0xFF00));
    ASSERT_NE(application, nullptr);
    std::vector<std::pair<std::wstring, UINT>> ribbonItems;
    for (int i = 0; i < ::GetMenuItemCount(application->m_hMenu); ++i) {
        wchar_t text[128] = {};
        ::GetMenuString(application->m_hMenu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        // Separators have no text and are dropped. "Print" is a popup and therefore appears with
        // the id -1, and the heading above the files has the id 0, since neither of them is a
        // command.
        if (*text)
            ribbonItems.emplace_back(text, ::GetMenuItemID(application->m_hMenu, i));
    }
    EXPECT_EQ(ribbonItems, (Items{{L"&New", 57600},
                                  {L"&Open...", 57601},
                                  {L"&Save", 57603},
                                  {L"Save &As...", 57604},
                                  {L"Print", static_cast<UINT>(-1)},
                                  {L"Recent Documents", 0},
                                  {L"&1 /.../A.sqlite", 57616},
                                  {L"&2 /.../B.sqlite", 57617},
                                  {L"E&xit", 57665}}));
    // The entry A chosen earlier is still recorded; without clearing, the comparison below would
    // find two entries.
    reached.clear();
    // Has to be set up before the click, because the popup is handled while it is open and the
    // choice must be made from inside.
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(57617)); });
    application->Click();
    platform::ui::PumpPending();
    EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{57617, "application"}}));
    // After A was opened, B took the second place. Choosing 57617 in the ribbon's menu therefore
    // opens B again.
    EXPECT_EQ(m_app.Document().ParamDbPath(), second);
}

// The instruments command shows the instruments dialog modally: made on the first command, the
// same object on every later one, a window only while it is shown.
TEST_F(MainFrameTest, TheInstrumentsCommandShowsItsDialogEveryTime) {
    Open(1033);
    // The name "frame" says that the frame handles this command itself. The caption expected here
    // is the German one although the frame was opened in English.
    ExpectAKeptModalDialog(32836, &CMainFrame::InstrumentsDialog, L"Instrumente und Parameter", "frame");
}

// The settings command shows the project settings sheet modally: made on the first command and
// kept; OK without a change leaves the project unmodified, a changed maximum is stored.
TEST_F(MainFrameTest, TheSettingsCommandShowsTheProjectSettingsSheet) {
    Open(1033);
    std::vector<std::pair<UINT, std::string>> reached;
    m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
    // The sheet does not exist before the first command, as with the other kept dialogs.
    EXPECT_EQ(m_frame->ProjectSettingsSheet(), nullptr);
    EXPECT_TRUE(State(32787).m_bEnabled);
    CProjectSettingsPropSheet* first = nullptr;
    // 0 stands for the round that changes nothing and 8 for the value typed in the second round.
    // The order matters: the unmodified document can be shown only before the change.
    for (const int maximum : {0, 8}) {
        CString caption;
        CProjectSettingsPropSheet* shown = nullptr;
        const size_t steps =
            facettatest::DuringModal([&] { Send(32787); }, {[&] {
                                         shown = m_frame->ProjectSettingsSheet();
                                         // The sheet's object may exist without a window, so both
                                         // are checked before it is used.
                                         if (!shown || !::IsWindow(shown->GetSafeHwnd()))
                                             return;
                                         shown->GetWindowText(caption);
                                         if (maximum > 0) {
                                             // A property page gets its window when it is
                                             // activated for the first time. The page with the
                                             // maximum has to be made active before its field can
                                             // be filled.
                                             shown->SetActivePage(1);
                                             shown->GetActivePage()->SetDlgItemInt(
                                                 CProjectSettingsPpMeasurements::IdMaximum, static_cast<UINT>(maximum));
                                         }
                                         // OK in both rounds. It ends the modal loop, and in the
                                         // second round it also carries the typed value into the
                                         // document.
                                         facettatest::ClickControl(*shown, IDOK);
                                     }});
        EXPECT_EQ(steps, 1u);
        ASSERT_NE(shown, nullptr);
        if (!first)
            first = shown;
        EXPECT_EQ(shown, first) << "kept for the next command";
        EXPECT_EQ(shown->Document(), &m_app.Document());
        EXPECT_EQ(caption, CString(L"Project Settings"));
        EXPECT_FALSE(::IsWindow(shown->GetSafeHwnd()));
        // False after the first round and true after the second, so pressing OK alone does not
        // mark the project as changed.
        EXPECT_EQ(m_app.Document().IsModified(), maximum > 0) << maximum;
    }
    EXPECT_EQ(m_app.Document().MaxReferenceMeasurements(), 8);
    EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{32787, "frame"}, {32787, "frame"}}));
}

// The tidy-up command shows the kinematics dialog modeless: made on the first command with its
// lists, the same object with its networks on every later one.
TEST_F(MainFrameTest, TheTidyUpCommandShowsTheKinematicsDialog) {
    Open(1033);
    // Made on demand: the accessor gives null until the command has been sent once.
    EXPECT_EQ(m_frame->KinematicsDialog(), nullptr);
    // The dialog is modeless, so the command returns with the dialog still open and no DuringModal
    // is needed.
    Send(32829);
    KinematikerDialog* first = m_frame->KinematicsDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindow());
    EXPECT_TRUE(first->Shown());
    CString caption;
    first->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Kinematiker"));
    // Rotor locations come from the document's location table, with "Freilauf" last.
    ASSERT_GE(first->Model().Store().RotorLocations().Count(), 1u);
    // The count is kept for the end of the test, where the same number shows that opening the
    // dialog again did not append the locations a second time.
    const size_t rotors = first->Model().Store().RotorLocations().Count();
    EXPECT_EQ(first->Model().Store().RotorLocations().At(rotors - 1)->m_name, CString(L"Freilauf"));
    // A network made by hand as a marker. Finding it after the dialog was closed and opened again
    // shows that the model lives in the dialog object and not in its window.
    first->Model().Store().FindOrCreate(5, 6);
    // Cancel takes the window away but not the object, so the pointer stays usable and the next
    // command can be compared with it.
    ASSERT_TRUE(facettatest::ClickControl(*first, IDCANCEL));
    EXPECT_FALSE(first->IsWindow());
    Send(32829);
    EXPECT_EQ(m_frame->KinematicsDialog(), first);
    EXPECT_TRUE(first->IsWindow());
    EXPECT_NE(first->Model().Store().Find(5, 6), nullptr) << "the networks stay";
    EXPECT_EQ(first->Model().Store().RotorLocations().Count(), rotors) << "the lists are read once";
}

// About shows the version info box modally: the program icon, what the program is in the frame's
// language, and "Version" with the build date as "Jan 11 2019".
TEST_F(MainFrameTest, TheAboutCommandShowsTheVersionInfo) {
    for (const unsigned short language : {1033, 1031}) {
        SCOPED_TRACE(language);
        Open(language);
        std::vector<std::pair<UINT, std::string>> reached;
        m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
        EXPECT_TRUE(State(57664).m_bEnabled);
        CString caption, program, version;
        HICON icon = nullptr;
        CWnd* shown = nullptr;
        const size_t steps =
            facettatest::DuringModal([&] { Send(57664); }, {[&] {
                                         // The frame is not asked for this dialog as it is for the
                                         // kept ones; the active window is taken instead. If that
                                         // is still the frame, the box did not come up and there
                                         // is nothing to read.
                                         shown = CWnd::FromHandle(::GetActiveWindow());
                                         if (!shown || shown == m_frame)
                                             return;
                                         shown->GetWindowText(caption);
                                         // The texts and the icon are read while the box is open,
                                         // because its controls are gone when the command returns.
                                         program = facettatest::ControlText(*shown, 1002);
                                         version = facettatest::ControlText(*shown, 1001);
                                         if (auto* field = static_cast<CStatic*>(shown->GetDlgItem(1000)))
                                             icon = field->GetIcon();
                                         // The picture is made for one language only, since both
                                         // rounds would write to the same file name.
                                         if (language == 1033)
                                             platform::ui::RenderToPng(*shown, Picture(L"kestrim-about.png").c_str());
                                         facettatest::ClickControl(*shown, IDOK);
                                     }});
        EXPECT_EQ(steps, 1u);
        EXPECT_EQ(caption, CString(L"Kestrim Version Info"));
        EXPECT_EQ(program, language == 1033 ? CString(L"Kestrim, the limit editor of the Sonvara programs")
                                            : CString(L"Kestrim, der Grenzwert-Editor der Sonvara-Programme"));
        // The compiler's date with the day unpadded.
        std::string date = __DATE__;
        // __DATE__ pads a day below 10 with a blank, so the ninth reads "Jan  9 2019" with the
        // second blank at index 4. Removing it gives "Jan 9 2019"; a two-digit day such as "Jan 11
        // 2019" has a digit there and stays as it is.
        if (date[4] == ' ')
            date.erase(4, 1);
        EXPECT_EQ(Narrow(version), "Version " + date);
        // Checks the form apart from the value: a month of three letters, a day without a leading
        // zero or blank, and a year of four digits.
        EXPECT_TRUE(std::regex_match(Narrow(version), std::regex("Version [A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}")));
        EXPECT_NE(icon, nullptr);
        EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{57664, "application"}}));
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

// The signals and channels command shows its dialog modally, kept as the instruments dialog is.
TEST_F(MainFrameTest, TheSignalsCommandShowsItsDialogEveryTime) {
    Open(1033);
    // The name "document" is the difference from the instruments dialog: the command is taken by
    // the document, while the dialog object is still asked from the frame.
    ExpectAKeptModalDialog(32834, &CMainFrame::SignalsDialog, L"Signale und Kan\u00e4le", "document");
}

// The archive clavis names command shows the reference name service's manager of the archive
// names, then stores the extra name associations in the database's table.
TEST_F(MainFrameTest, TheClavisNamesCommandShowsTheManagerAndStoresTheNames) {
    Open(1033);
    const std::string db = WriteFixture("current");
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    // Held by reference, so the name added below goes into the service the command works with and
    // not into a copy.
    CArchivIdNameService& names = m_app.Document().ArchiveContents().ReferenzIdNameService();
    ASSERT_FALSE(names.IdNameMapOf(0).empty());
    // The id of an entry that already exists is used, so that the test does not depend on a
    // certain number in the fixture. The ASSERT before it keeps begin() from being read on an
    // empty map.
    const int mode = names.IdNameMapOf(0).begin()->first;
    ASSERT_TRUE(names.AddName(0, L"ArchiveOnlyMode", mode, -1));
    std::vector<std::pair<UINT, std::string>> reached;
    m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
    EXPECT_TRUE(State(32830).m_bEnabled);
    bool manager = false;
    const size_t steps =
        facettatest::DuringModal([&] { Send(32830); }, {[&] {
                                     CWnd* shown = CWnd::FromHandle(::GetActiveWindow());
                                     // A dynamic_cast of a null pointer gives null, so this line
                                     // also holds when no window is active. The type is what tells
                                     // the manager from another dialog that might have come up.
                                     manager = dynamic_cast<CAssignClavisManagerDlg*>(shown) != nullptr;
                                     if (shown && shown != m_frame)
                                         shown->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                 }});
    EXPECT_EQ(steps, 1u);
    EXPECT_TRUE(manager);
    EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{32830, "document"}}));
    bool stored = false;
    // The whole row is searched as text, so the test does not depend on the order or number of the
    // table's columns.
    for (const std::string& row : Rows(db, "SELECT * FROM KestrimExtraNameIdAssociations"))
        stored = stored || row.find("ArchiveOnlyMode") != std::string::npos;
    EXPECT_TRUE(stored);
}

// The generator's settings are edited in the polygon wizard run modally, without a polygon open
// and without reference curves: no preview, and OK hands the values to the generator.
TEST_F(MainFrameTest, TheGeneratorSettingsRunThePolygonWizardModally) {
    Open(1033);
    CKestrimDoc& document = m_app.Document();
    // The starting condition: without a polygon the wizard command is disabled. The generator
    // settings must work all the same, which is why they are called on the document directly.
    ASSERT_FALSE(document.PolygonCommandEnabled(CKestrimDoc::CmdPolygonWizard));
    // Values set before the dialog opens so that they can be recognised afterwards. The percentage
    // is turned into a fraction on the way to the generator: 10 percent is expected as 0.1.
    document.WizardValues().rule = 2;
    document.WizardValues().additionalPercent = 10.0f;
    // Both flags start with the opposite of what is expected. If the step does not run or finds
    // another window, the checks after it fail.
    bool modal = false;
    bool preview = true;
    const size_t steps = facettatest::DuringModal(
        [&] { document.EditGeneratorSettings(); }, {[&] {
            auto* shown = dynamic_cast<CPolygonWizardDlg*>(CWnd::FromHandle(::GetActiveWindow()));
            if (!shown)
                return;
            modal = shown->Modal();
            // The control exists in the modal case too; it is its visibility that is asked for
            // here.
            preview = shown->GetDlgItem(CPolygonWizardDlg::IdPreview)->IsWindowVisible() != FALSE;
            facettatest::ClickControl(*shown, IDOK);
        }});
    EXPECT_EQ(steps, 1u);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(preview);
    EXPECT_EQ(document.PolygonGenerator().GetRule(), 2);
    EXPECT_FLOAT_EQ(document.PolygonGenerator().AdditionalFraction(), 0.1f);
}

// A database load hands the document to the archive content pane, which fills itself again.
TEST_F(MainFrameTest, LoadingADatabaseFillsTheArchiveContentPane) {
    Open(1033);
    CArchivContentPane& content = m_frame->ArchiveContentPane();
    CViewList& list = content.ListAt(CClavisPaneBase::ListInstrumentParameter);
    // The list is emptied and the document taken from the pane, so the row found after the load
    // can only have been put there by the load itself.
    list.DeleteAllItems();
    content.SetDocument(nullptr);
    const std::string db = WriteFixture("current");
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    // An ASSERT, since the next line reads row 0. The single row is the text that stands for an
    // empty list.
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"(no entries)"));
}

// The measurements pane's tool bar tips are the commands' strings in the frame's language:
// description, then the short text the button shows.
TEST_F(MainFrameTest, TheMeasurementsToolBarsTipsAreTheCommandsStrings) {
    // In each pair, element 0 is the long description and element 1 the short text. The string
    // resource holds both, joined by a line break.
    struct Tip {
        UINT id;
        const wchar_t* english[2];
        const wchar_t* german[2];
    } const tips[] = {
        {143,
         {L"Load measurement archive file", L"Load archiv files"},
         {L"Messdaten-Archivdatei laden", L"Archivdatei laden"}},
        {32811,
         {L"Load measurements from result data base", L"Query result data base"},
         {L"Messungen aus der Ergebnisdatenbank laden", L"Messungen aus Datenbank laden"}},
        {32827,
         {L"Un-load selected or all archives and reference measurements", L"Unload archives"},
         {L"Alle oder ausgew\u00e4hlte Referenzmessungen und Archive ent-laden", L"Archive vergessen"}},
    };
    for (const unsigned short language : {1033, 1031}) {
        SCOPED_TRACE(language);
        Open(language);
        CPaneToolBar& bar = m_frame->MeasurementsPane().ToolBar();
        for (const Tip& tip : tips) {
            const wchar_t* const* texts = language == 1033 ? tip.english : tip.german;
            CStringW entry;
            ASSERT_TRUE(platform::LoadStringResource(tip.id, entry)) << tip.id;
            // For 143 in English this is "Load measurement archive file", a line break and "Load
            // archiv files". The button's tip is then expected to be the second part alone.
            EXPECT_EQ(entry, CString(texts[0]) + L"\n" + texts[1]) << tip.id;
            // The tip is asked by the button's position and not by its command. The ASSERT stops
            // at a command that has no button before an invalid index is used.
            const int index = bar.CommandToIndex(tip.id);
            ASSERT_GE(index, 0) << tip.id;
            EXPECT_EQ(bar.ToolTipOf(index), CString(texts[1])) << tip.id;
        }
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

TEST_F(MainFrameTest, EveryCommandOfTheTableReachesItsHandler) {
    Open(1033);
    // The print commands print the active view into a file.
    platform::ui::SetDefaultPrinterOutput(CString((m_folder / "printed.pdf").c_str()));
    std::vector<std::pair<UINT, std::string>> reached;
    m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
    // The modal commands 32787, 32830, 32834, 32836 and 57664 are not in the table, because they
    // would wait for a dialog; they have tests of their own. The order matters for printing: the
    // preview command 57609 stands behind 57607 and 57608, since an open preview makes the frame
    // take those two instead of the view.
    struct Case {
        UINT id;
        const char* handler;
    } cases[] = {
        {57601, "application"}, {57600, "application"}, {57603, "application"}, {57604, "application"},
        {32812, "application"}, {32835, "application"}, {57606, "application"}, {57607, "view"},
        {57608, "view"},        {57609, "view"},        {205, "frame"},         {206, "frame"},
        {207, "frame"},         {208, "frame"},         {209, "frame"},         {210, "frame"},
        {215, "frame"},         {216, "frame"},         {217, "frame"},         {218, "frame"},
        {219, "frame"},         {32775, "frame"},       {32777, "frame"},       {32779, "frame"},
        {32801, "frame"},       {32815, "frame"},       {32817, "frame"},       {32784, "frame"},
        {32802, "frame"},       {32804, "frame"},       {32825, "frame"},       {32828, "frame"},
        {32831, "frame"},       {32832, "frame"},       {32845, "frame"},       {32788, "document"},
        {32789, "document"},    {32790, "document"},    {32799, "frame"},       {32808, "document"},
        {32809, "document"},    {32810, "document"},    {32822, "document"},    {32829, "frame"},
        {32833, "document"},
    };
    for (const Case& c : cases) {
        reached.clear();
        // One frame takes all the commands in turn, so a state left by one, such as a hidden pane
        // or another look, is still there for the next.
        Send(c.id);
        // Stops the loop if a command has closed the frame; the next Send would otherwise go
        // through a deleted object.
        ASSERT_TRUE(::IsWindow(m_frame->GetSafeHwnd())) << c.id;
        // Comparing the whole list requires exactly one report for a command, so a command handled
        // twice or passed on to a second handler fails here.
        EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{c.id, c.handler}})) << c.id;
    }
    platform::ui::SetDefaultPrinterOutput(CString());
    // Left open by 57609 in the loop. It has to be closed before the commands that follow.
    if (HWND preview = platform::ui::PrintPreviewWindow())
        ::DestroyWindow(preview);
    // The print set-up is the application's page set-up: with nobody to ask on this platform the
    // printer's orientation stays, and nothing is reported.
    {
        // The page set-up is a matter of the application object, so one is made for this block
        // only and disappears at its end.
        CWinApp application(L"KestrimPrintSetUp");
        // Landscape is set so that an orientation that stays can be told from one that was put to
        // portrait, the value restored at the end of the block.
        platform::ui::SetDefaultPrinterOrientation(DMORIENT_LANDSCAPE);
        COutputList& general = m_frame->OutputWindow().List(0);
        general.OnClearAll();
        Send(57606);
        // Messages reach the list when the window takes them from its queue. Without this call the
        // count could be 0 although something had been reported.
        m_frame->OutputWindow().OnTextMessage(0, 0);
        EXPECT_EQ(general.GetCount(), 0);
        EXPECT_EQ(platform::ui::DefaultPrinterOrientation(), DMORIENT_LANDSCAPE);
        platform::ui::SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
    }
    // No window takes 32819: it is disabled, as an unknown id; the frame's own are enabled.
    EXPECT_FALSE(State(32819).m_bEnabled);
    // An id that belongs to nothing, as a comparison for 32819: both are disabled for the same
    // reason, that no handler is found.
    EXPECT_FALSE(State(40000).m_bEnabled);
    EXPECT_TRUE(State(32775).m_bEnabled);
    EXPECT_TRUE(State(57601).m_bEnabled);
    // Without a current polygon the polygon commands are off, on the ribbon too.
    EXPECT_FALSE(State(32788).m_bEnabled);
    // The ribbon shows the states of its last update, so it is brought up to date before the
    // element is asked.
    m_frame->OnUpdateControlBars();
    EXPECT_TRUE(m_frame->RibbonBar().FindByID(32788, FALSE)->IsDisabled());
    EXPECT_FALSE(m_frame->RibbonBar().ClickElement(32788));
    // A click on an enabled ribbon element is its command.
    reached.clear();
    EXPECT_TRUE(m_frame->RibbonBar().ClickElement(32802));
    EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{32802, "frame"}}));
    // Exit last: the frame goes (and deletes itself).
    reached.clear();
    // The handle is saved as a plain value, because after Exit the frame object no longer exists
    // and cannot be asked for it.
    HWND const window = m_frame->GetSafeHwnd();
    Send(57665);
    EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{57665, "application"}}));
    EXPECT_FALSE(::IsWindow(window));
    // Without this TearDown would call DestroyWindow on the deleted frame.
    m_frame = nullptr;
}

TEST_F(MainFrameTest, PaneCommandsToggleTheirPanesAndAreCheckedWhileShown) {
    Open(1033);
    // Six panes and the menu bar 32784. The status bar is not in this list of toggles.
    for (UINT id : {32775u, 32777u, 32779u, 32801u, 32815u, 32817u, 32784u}) {
        SCOPED_TRACE(id);
        // A tabbed pane shows when its tab is active: each is brought up first.
        if (State(id).m_nCheck == 0)
            Send(id);
        // From here the pane is shown and its item checked. Two further commands hide it and bring
        // it back, so each round leaves its pane visible.
        ASSERT_EQ(State(id).m_nCheck, 1);
        Send(id);
        EXPECT_EQ(State(id).m_nCheck, 0);
        Send(id);
        EXPECT_EQ(State(id).m_nCheck, 1);
    }
    // The menu bar's toggle takes the menu off the frame and puts it back.
    Send(32784);
    // The loop above ended with the menu bar shown, so the first command hides it and the frame
    // has no menu at all. The second has to attach the same menu handle again and not a newly
    // loaded one.
    EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), nullptr);
    Send(32784);
    EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), m_frame->MenuBar().GetHMenu());
}

TEST_F(MainFrameTest, ViewOptionsReachThePanesAndShowAsChecks) {
    Open(1033);
    // The starting values of a frame without a database: all columns off, both kinds of
    // synchronising on. The commands below toggle from these, so the expected states depend on
    // them.
    EXPECT_FALSE(m_frame->ShowAllClavisColumns());
    EXPECT_TRUE(m_frame->AutoSyncReference());
    EXPECT_TRUE(m_frame->AutoSyncLimitTable());
    EXPECT_EQ(State(32802).m_nCheck, 0);
    EXPECT_EQ(State(32804).m_nCheck, 1);
    EXPECT_EQ(State(32825).m_nCheck, 1);
    // One option with three receivers: the clavis pane, the archive content pane and the limit
    // table.
    Send(32802);
    EXPECT_TRUE(m_frame->ClavisPane().ShowAll());
    EXPECT_TRUE(m_frame->ArchiveContentPane().ShowAll());
    EXPECT_TRUE(m_frame->LimitTable().ShowAllColumns());
    // The two synchronising options are separate. 32804 reaches the archive content pane and
    // leaves the clavis pane alone; 32825 is the one the clavis pane follows.
    Send(32804);
    EXPECT_FALSE(m_frame->ArchiveContentPane().AutoSync());
    EXPECT_TRUE(m_frame->ClavisPane().AutoSync());
    Send(32825);
    EXPECT_FALSE(m_frame->ClavisPane().AutoSync());
    // The check boxes on the ribbon follow with the next update and not with the command itself.
    m_frame->OnUpdateControlBars();
    CMFCRibbonBar& ribbon = m_frame->RibbonBar();
    EXPECT_TRUE(ribbon.FindByID(32802, FALSE)->IsChecked());
    EXPECT_FALSE(ribbon.FindByID(32804, FALSE)->IsChecked());
    EXPECT_FALSE(ribbon.FindByID(32825, FALSE)->IsChecked());
    // The same command again takes the option back from the receivers, so it toggles and does not
    // merely switch on.
    Send(32802);
    EXPECT_FALSE(m_frame->LimitTable().ShowAllColumns());
    EXPECT_FALSE(m_frame->ClavisPane().ShowAll());
}

// The frame docks its panes smartly and lets them hide on every side, in a look that does not
// set smart docking by itself too; the panes may dock anywhere, the menu bar only at the top.
TEST_F(MainFrameTest, PanesDockSmartlyAndAutoHideOnEverySide) {
    // Look 205 leaves the docking mode as it finds it, and the mode is set to standard first.
    // Smart docking after Open can therefore only come from the frame itself.
    ASSERT_TRUE(CKestrimApp::StoreApplicationLook(205));
    CDockingManager::SetDockingMode(DT_STANDARD);
    Open(1033);
    EXPECT_EQ(CDockingManager::GetDockingMode(), DT_SMART);
    EXPECT_EQ(m_frame->GetAutoHideSides(), static_cast<DWORD>(CBRS_ALIGN_ANY));
    EXPECT_EQ(m_frame->MenuBar().GetEnabledAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    for (CBasePane* pane : std::initializer_list<CBasePane*>{&m_frame->OutputWindow(), &m_frame->ClavisPane(),
                                                             &m_frame->LimitTable(), &m_frame->ArchiveContentPane(),
                                                             &m_frame->NavigationPane(), &m_frame->MeasurementsPane()})
        EXPECT_EQ(pane->GetEnabledAlignment(), static_cast<DWORD>(CBRS_ALIGN_ANY)) << pane->GetDlgCtrlID();
    COutputWnd& output = m_frame->OutputWindow();
    // Hiding has to be allowed for the pane before the mode is switched; the ASSERT keeps a
    // refusal from being mistaken for a fault of the strip.
    ASSERT_TRUE(output.CanAutoHide());
    // Hiding the pane at the bottom makes the frame create the strip of that side, which is what
    // the next lines look for.
    output.SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(output.IsAutoHideMode());
    EXPECT_NE(m_frame->GetAutoHideStrip(CBRS_ALIGN_BOTTOM), nullptr);
    output.SetAutoHideMode(FALSE, 0);
    EXPECT_FALSE(output.IsAutoHideMode());
}

TEST_F(MainFrameTest, ALookIsAppliedStoredAndTakenByTheNextFrame) {
    using platform::ui::Office2007Style;
    using platform::ui::VisualLook;
    // Walks through the looks in one frame and checks for each the visual manager, the docking
    // mode, the registry and the marks in the menus. At the end a second frame shows that the
    // stored look is read again.
    Open(1033);
    // Without a stored look the frame starts in the default one.
    EXPECT_EQ(m_frame->ApplicationLook(), 219);
    EXPECT_EQ(platform::ui::CurrentVisualLook(), VisualLook::Windows7);
    EXPECT_TRUE(m_frame->RibbonBar().IsWindows7Look());
    // The style tells the four Office 2007 looks apart. For the others it is not compared, and
    // Blue merely fills the field.
    struct Case {
        UINT id;
        VisualLook look;
        Office2007Style style;
    } cases[] = {
        {205, VisualLook::Windows2000, Office2007Style::Blue},
        {206, VisualLook::OfficeXP, Office2007Style::Blue},
        {207, VisualLook::WindowsXP, Office2007Style::Blue},
        {208, VisualLook::Office2003, Office2007Style::Blue},
        {209, VisualLook::VisualStudio2005, Office2007Style::Blue},
        {210, VisualLook::VisualStudio2008, Office2007Style::Blue},
        {215, VisualLook::Office2007, Office2007Style::Blue},
        {216, VisualLook::Office2007, Office2007Style::Black},
        {217, VisualLook::Office2007, Office2007Style::Silver},
        {218, VisualLook::Office2007, Office2007Style::Aqua},
        {219, VisualLook::Windows7, Office2007Style::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Set back in each round; otherwise the smart mode set by one look would still be there
        // for the next and hide that a look leaves it alone.
        CDockingManager::SetDockingMode(DT_STANDARD);
        Send(c.id);
        EXPECT_EQ(platform::ui::CurrentVisualLook(), c.look);
        // The looks from Office 2003 on set smart docking again, the older ones leave it.
        EXPECT_EQ(CDockingManager::GetDockingMode(), c.id >= 208 ? DT_SMART : DT_STANDARD);
        if (c.look == VisualLook::Office2007) {
            EXPECT_EQ(platform::ui::CurrentOffice2007Style(), c.style);
        }
        EXPECT_EQ(m_frame->RibbonBar().IsWindows7Look(), c.id == 219);
        EXPECT_EQ(Registry(L"Workspace", L"ApplicationLook"), c.id);
        // The current look's item is a radio check, the others are not.
        const CCmdUI current = State(c.id);
        EXPECT_EQ(current.m_nCheck, 1);
        // One other look is enough to show that the mark moves. It is 205, except in the round of
        // 205 itself, where 206 takes its place.
        EXPECT_EQ(State(c.id == 205 ? 206 : 205).m_nCheck, 0);
        // The Style menu of the tab row marks the current look.
        m_frame->OnUpdateControlBars();
        // These three looks have no item in the Style menu, so there is no mark to look for; the
        // check through State above covers them.
        if (c.id != 208 && c.id != 209 && c.id != 210) {
            auto* style = dynamic_cast<CMFCMenuButton*>(m_frame->RibbonBar().GetDlgItem(0));
            ASSERT_NE(style, nullptr);
            EXPECT_NE(GetMenuState(style->m_hMenu, c.id, MF_BYCOMMAND) & MF_CHECKED, 0u);
            EXPECT_EQ(GetMenuState(style->m_hMenu, c.id == 205 ? 206 : 205, MF_BYCOMMAND) & MF_CHECKED, 0u);
        }
    }
    // The last look of the loop was 219, which is also the default. Another one is stored now, so
    // that the second frame cannot pass by simply starting in the default.
    Send(216);
    m_frame->DestroyWindow();
    // Made directly and not through Open, because neither the language nor showing the window
    // matters here. The old frame was destroyed just before and its pointer is replaced at once.
    m_frame = new CMainFrame(m_app);
    ASSERT_TRUE(m_frame->CreateFrame());
    EXPECT_EQ(m_frame->ApplicationLook(), 216);
    EXPECT_EQ(platform::ui::CurrentVisualLook(), VisualLook::Office2007);
    EXPECT_EQ(platform::ui::CurrentOffice2007Style(), Office2007Style::Black);
    // The look belongs to the process and not to the frame, so it is set to a fixed one instead of
    // leaving black for the tests that follow.
    platform::ui::SetVisualLook(VisualLook::VisualStudio2008);
}

TEST_F(MainFrameTest, SwitchingToEnglishReloadsCaptionsAndRibbonThenAsksForARestart) {
    Open(1031);
    CMFCRibbonBar& ribbon = m_frame->RibbonBar();
    // The caption as a wide string, so that whole lists of captions can be compared and printed.
    auto caption = [](CWnd& pane) {
        CString text;
        pane.GetWindowText(text);
        return std::wstring(text.GetString());
    };
    // Reads the first two column headings of the measurements list. GetColumn writes into the
    // buffer handed to it, at most 64 characters with the end; if it fails, an empty text is
    // taken, which the comparison then reports.
    auto headings = [this] {
        std::vector<std::wstring> texts;
        for (int column = 0; column < 2; ++column) {
            wchar_t text[64] = {};
            LVCOLUMNW item{};
            item.mask = LVCF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            texts.emplace_back(m_frame->MeasurementsPane().List().GetColumn(column, &item) ? text : L"");
        }
        return texts;
    };
    EXPECT_EQ(headings(), (std::vector<std::wstring>{L"Zeitpunkt", L"Seriennr."}));
    EXPECT_EQ(ribbon.GetCategory(1)->GetName(), L"Allgemein");
    EXPECT_EQ(caption(m_frame->MeasurementsPane()), L"Messungen");
    EXPECT_EQ(caption(m_frame->OutputWindow()), L"Ausgabe");
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(ribbon.FindByID(32831, FALSE));
    ASSERT_NE(combo, nullptr);
    std::vector<std::pair<std::wstring, DWORD_PTR>> items;
    for (int i = 0; i < combo->GetCount(); ++i)
        items.emplace_back(combo->GetItem(i).GetString(), combo->GetItemData(i));
    EXPECT_EQ(items, (std::vector<std::pair<std::wstring, DWORD_PTR>>{
                         {L"(Windows)", 1024}, {L"Deutsch", 1031}, {L"English", 1033}}));
    // Index 1 is the entry with 1031, the language the frame was opened in.
    EXPECT_EQ(combo->GetCurSel(), 1);
    // What the frame shows when the restart message comes.
    std::vector<std::wstring> atBox;
    // Called by the box hook, so it sees the frame at the moment of the message. The captions must
    // be English by then: the reload comes first and the request to restart after it.
    m_atBox = [&] {
        CMFCRibbonBar& now = m_frame->RibbonBar();
        atBox = {now.GetCategory(1)->GetName().GetString(),
                 now.GetCategory(2)->GetName().GetString(),
                 caption(m_frame->MeasurementsPane()),
                 caption(m_frame->NavigationPane()),
                 caption(m_frame->ClavisPane()),
                 caption(m_frame->LimitTable()),
                 caption(m_frame->ArchiveContentPane()),
                 caption(m_frame->OutputWindow())};
    };
    // Index 2 is "English" with the value 1033, the value expected in the registry below.
    ASSERT_TRUE(ribbon.ChooseComboItem(32831, 2));
    ASSERT_EQ(m_typedBoxes.size(), 1u);
    EXPECT_EQ(m_typedBoxes[0].first, L"Restart Kestrim to completely switch the user inteface language.");
    EXPECT_NE(m_typedBoxes[0].second & MB_ICONINFORMATION, 0u);
    EXPECT_EQ(atBox, (std::vector<std::wstring>{L"Basic", L"Maintenance", L"Measurements", L"Navigation",
                                                L"Clavis Selection", L"Limit Table", L"Archive Content", L"Output"}));
    EXPECT_EQ(Registry(L"Settings", L"UiLanguage"), 1033u);
    EXPECT_EQ(headings(), (std::vector<std::wstring>{L"Time Stamp", L"Serial No."}));
    // The reloaded ribbon has its combos filled again, English selected.
    combo = dynamic_cast<CMFCRibbonComboBox*>(ribbon.FindByID(32831, FALSE));
    // The combo was looked up again because the pointer taken before the switch belongs to the
    // ribbon content that was replaced.
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(dynamic_cast<CMFCRibbonComboBox*>(ribbon.FindByID(32832, FALSE))->GetCount(), 8);
    // The current language again: nothing happens.
    m_typedBoxes.clear();
    // The selection does not change this time, so neither a reload nor a message may follow.
    ASSERT_TRUE(ribbon.ChooseComboItem(32831, 2));
    EXPECT_TRUE(m_typedBoxes.empty());
}

// The program's start with English stored and a German environment: the language comes
// before the frame, whose ribbon and pane captions are English from the start.
TEST_F(MainFrameTest, AStoredLanguageIsTheFramesFromTheStart) {
    // The default resource language belongs to the process; it is kept so that it can be put back
    // after the frame has been made.
    const LANGID environment = platform::GetDefaultResourceLanguage();
    platform::SetDefaultResourceLanguage(1031);
    CRegistryKey key;
    // The value is written straight into the registry instead of through the application, as if an
    // earlier run had stored it.
    ASSERT_TRUE(key.Create(L"Software\\Brenlo.Kestrim\\Kestrim\\Settings"));
    ASSERT_TRUE(key.SetIntValue(1033, L"UiLanguage"));
    // Confirms the German start: as long as the stored language is not applied, the thread follows
    // the environment.
    ASSERT_EQ(::GetThreadUILanguage(), 1031);
    // Must come before the frame is made. The frame loads its texts while it is created and would
    // otherwise take the German ones.
    CKestrimApp::ApplyUiLanguage();
    m_frame = new CMainFrame(m_app);
    // The result is kept and checked two lines later, so that the environment's language is put
    // back even if the creation failed and the ASSERT leaves the test.
    const bool created = m_frame->CreateFrame();
    platform::SetDefaultResourceLanguage(environment);
    ASSERT_TRUE(created);
    auto caption = [](CWnd& pane) {
        CString text;
        pane.GetWindowText(text);
        return std::wstring(text.GetString());
    };
    CMFCRibbonBar& ribbon = m_frame->RibbonBar();
    EXPECT_EQ(std::vector<std::wstring>(
                  {ribbon.GetCategory(1)->GetName().GetString(), ribbon.GetCategory(2)->GetName().GetString(),
                   caption(m_frame->MeasurementsPane()), caption(m_frame->ClavisPane()), caption(m_frame->LimitTable()),
                   caption(m_frame->ArchiveContentPane()), caption(m_frame->OutputWindow())}),
              (std::vector<std::wstring>{L"Basic", L"Maintenance", L"Measurements", L"Clavis Selection", L"Limit Table",
                                         L"Archive Content", L"Output"}));
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(ribbon.FindByID(32831, FALSE));
    ASSERT_NE(combo, nullptr);
    // Index 2 is the entry for English, so the combo follows the stored choice and not the German
    // environment.
    EXPECT_EQ(combo->GetCurSel(), 2);
}

TEST_F(MainFrameTest, SwitchingTheLanguageGivesTheCalculationParametersTheirTextsOfIt) {
    Open(1031);
    const std::string db = WriteFixture("current");
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    // The reference is taken once and used again after the switch: the service object stays, and
    // its texts are replaced.
    CCalcParamNameService& names = m_app.Document().CalcParamNames();
    // Two kinds of text follow the language, the parameter's name and the text of one of its
    // enumeration values. The key name checked at the end is an identifier and reads the same
    // after the switch to English.
    EXPECT_EQ(names.GetName(4), CString(L"Basisordnungsgeber"));
    EXPECT_EQ(names.GetEnumText(0, 3), CString(L"Mittelwert"));
    ASSERT_TRUE(m_frame->RibbonBar().ChooseComboItem(32831, 2));
    EXPECT_EQ(names.GetName(4), CString(L"Base order ref."));
    EXPECT_EQ(names.GetEnumText(0, 3), CString(L"Average"));
    EXPECT_EQ(names.GetKeyName(4), CString(L"BOLocationId"));
}

// Every text a window and its descendants show.
void WindowTexts(CWnd& window, std::vector<std::wstring>& texts) {
    // Collects the window's own text and then goes through its children and theirs. Visibility is
    // not asked, so texts of hidden windows and inactive tabs are included; empty texts are left
    // out.
    CString text;
    window.GetWindowText(text);
    if (!text.IsEmpty())
        texts.emplace_back(text.GetString());
    for (CWnd* child = window.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        WindowTexts(*child, texts);
}

void ElementTexts(const CMFCRibbonBaseElement& element, std::vector<std::wstring>& texts) {
    // Takes the text and the description of an element and repeats this for its sub-items, so that
    // menus opened from a button are covered to their full depth.
    for (const CString& text : {element.GetText(), element.GetDescription()})
        if (!text.IsEmpty())
            texts.emplace_back(text.GetString());
    for (const auto& item : element.GetSubItems())
        ElementTexts(*item, texts);
}

void MenuTexts(HMENU menu, std::vector<std::wstring>& texts) {
    // Takes the titles of popups as well as the texts of items. In contrast to MenuText the ids
    // are dropped, because the texts are looked up in a set. Separators have no text and fall out
    // by themselves.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t buffer[256] = {};
        GetMenuString(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
        if (buffer[0] != 0)
            texts.emplace_back(buffer);
        if (HMENU sub = GetSubMenu(menu, i))
            MenuTexts(sub, texts);
    }
}

// The frame's windows in German and in English: the ribbon with its menus and tool tips, the
// menu bar, the panes' captions and the About box show no text that the window and engine
// libraries' string tables give the other language for the same id.
TEST_F(MainFrameTest, TheWindowsShowNoTextOfTheOtherLanguage) {
    // The string tables lie in two libraries. Each module is found by the address of something
    // defined in it: the type information of CMainFrame for one and a constant for the other.
    const HINSTANCE libraries[] = {platform::ModuleFromAddress(&typeid(CMainFrame)),
                                   platform::ModuleFromAddress(&kKestrimUsage)};
    // If both addresses lay in the same module, one table would be read twice and the other not at
    // all.
    ASSERT_NE(libraries[0], libraries[1]);
    // Each library's texts in the language, as its windows load them.
    auto tableIn = [&](LANGID language) {
        ::SetThreadUILanguage(language);
        // The key holds the library's index beside the id, since both libraries may use the same
        // number for different texts.
        std::map<std::pair<int, UINT>, std::wstring> table;
        for (int l = 0; l < 2; ++l)
            for (UINT id = 1; id < 0x10000; ++id)
                if (const wchar_t* text = platform::FindStringResource(libraries[l], id))
                    table[{l, id}] = text;
        return table;
    };
    // Both tables are read before a frame is opened. Reading changes the thread's language, which
    // Open then sets for the round.
    const auto german = tableIn(1031), english = tableIn(1033);
    struct Case {
        unsigned short language;
        // References to the two maps above; each round swaps the roles of own and other language.
        const std::map<std::pair<int, UINT>, std::wstring>& own;
        const std::map<std::pair<int, UINT>, std::wstring>& other;
        std::vector<std::wstring> expected;
    } const cases[] = {
        {1031,
         german,
         english,
         {L"Allgemein", L"Werkstatt", L"Messungen", L"Ausgabe", L"Grenzen-Tabelle",
          L"Kestrim, der Grenzwert-Editor der Sonvara-Programme"}},
        {1033,
         english,
         german,
         {L"Basic", L"Maintenance", L"Measurements", L"Output", L"Limit Table",
          L"Kestrim, the limit editor of the Sonvara programs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The texts of the frame's own language, whatever their id. A word that is right under one
        // id must not be counted as foreign because the other language uses it under another.
        std::set<std::wstring> ownTexts;
        for (const auto& [key, text] : c.own)
            ownTexts.insert(text);
        // The scope view's scale buttons carry the plot library's German names in every language;
        // one of them is also the ribbon's German "Settings".
        const std::set<std::wstring> plotButtons = {L"Einstellungen"};
        // A text counts as foreign when the same library and id has a different text in the own
        // language, and it appears nowhere among the own texts. A word spelled alike in both, such
        // as "Polygon", therefore stays out, and so does an id that exists in the other language
        // alone.
        std::set<std::wstring> foreign;
        for (const auto& [key, text] : c.other) {
            const auto same = c.own.find(key);
            if (same != c.own.end() && same->second != text && ownTexts.count(text) == 0 &&
                plotButtons.count(text) == 0)
                foreign.insert(text);
        }
        // Guards the check at the end: with an empty or nearly empty set nothing could be found,
        // and the test would pass without having tested much.
        ASSERT_GT(foreign.size(), 100u);

        Open(c.language);
        std::vector<std::wstring> texts;
        CMFCRibbonBar& ribbon = m_frame->RibbonBar();
        // Starts at 0, unlike the ribbon table test, so the category that the tables leave out is
        // searched too.
        for (int i = 0; i < ribbon.GetCategoryCount(); ++i) {
            CMFCRibbonCategory* category = ribbon.GetCategory(i);
            texts.emplace_back(category->GetName().GetString());
            for (int p = 0; p < category->GetPanelCount(); ++p) {
                CMFCRibbonPanel* panel = category->GetPanel(p);
                texts.emplace_back(panel->GetName().GetString());
                for (int e = 0; e < panel->GetCount(); ++e) {
                    CMFCRibbonBaseElement* element = panel->GetElement(e);
                    ElementTexts(*element, texts);
                    // Tool tips are not part of the elements' texts; the ribbon gives them by
                    // command id.
                    texts.emplace_back(ribbon.GetToolTip(element->GetID()).GetString());
                    texts.emplace_back(ribbon.GetToolTipDescription(element->GetID()).GetString());
                }
            }
        }
        for (const auto& element : ribbon.GetTabElements())
            ElementTexts(*element, texts);
        if (CMFCRibbonApplicationButton* application = ribbon.GetApplicationButton()) {
            for (const auto& element : application->GetMenuElements())
                ElementTexts(*element, texts);
            for (const auto& element : application->GetMainButtons())
                ElementTexts(*element, texts);
            texts.emplace_back(application->GetRecentLabel().GetString());
        }
        MenuTexts(m_frame->MenuBar().GetHMenu(), texts);
        // The panes are visited by name as well as through the frame, so that one which is not a
        // descendant of the frame at the moment is still searched. A text collected twice does no
        // harm.
        for (CWnd* pane :
             {static_cast<CWnd*>(&m_frame->MeasurementsPane()), static_cast<CWnd*>(&m_frame->OutputWindow()),
              static_cast<CWnd*>(&m_frame->NavigationPane()), static_cast<CWnd*>(&m_frame->ClavisPane()),
              static_cast<CWnd*>(&m_frame->LimitTable()), static_cast<CWnd*>(&m_frame->ArchiveContentPane())})
            WindowTexts(*pane, texts);
        WindowTexts(*m_frame, texts);
        // The About box is no child of the frame and exists only while it is shown, so its texts
        // are added from inside the modal loop.
        const size_t steps = facettatest::DuringModal([&] { Send(57664); }, {[&] {
                                                          CWnd* shown = CWnd::FromHandle(::GetActiveWindow());
                                                          if (!shown || shown == m_frame)
                                                              return;
                                                          WindowTexts(*shown, texts);
                                                          facettatest::ClickControl(*shown, IDOK);
                                                      }});
        EXPECT_EQ(steps, 1u);

        // First the expected texts must be there. This shows that the collecting reached the
        // ribbon, the panes and the About box; without it, finding nothing foreign would say
        // little.
        const std::set<std::wstring> shown(texts.begin(), texts.end());
        for (const std::wstring& text : c.expected)
            EXPECT_EQ(shown.count(text), 1u) << Narrow(CString(text.c_str()));
        // Goes through the collected list, not the set, so a foreign text shown in two places is
        // reported twice.
        for (const std::wstring& text : texts)
            EXPECT_EQ(foreign.count(text), 0u) << Narrow(CString(text.c_str()));
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

TEST_F(MainFrameTest, TheDatabaseLanguageIsWrittenIntoTheOpenDatabase) {
    Open(1033);
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(m_frame->RibbonBar().FindByID(32832, FALSE));
    ASSERT_NE(combo, nullptr);
    std::vector<DWORD_PTR> data;
    for (int i = 0; i < combo->GetCount(); ++i)
        data.push_back(combo->GetItemData(i));
    // The order matters to the rest of the test, which chooses by index: 5 is the entry with 1040
    // and 3 the one with 3082.
    EXPECT_EQ(data, (std::vector<DWORD_PTR>{1029, 1031, 1033, 3082, 1036, 1040, 2070, 2052}));
    EXPECT_EQ(combo->GetItem(7), L"中文 (Chinese)");
    // No database open: nothing to write, and no failure.
    ASSERT_TRUE(m_frame->RibbonBar().ChooseComboItem(32832, 5));
    const std::string db = WriteFixture("current");
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    ASSERT_TRUE(m_frame->RibbonBar().ChooseComboItem(32832, 5));
    // Read back through the open connection, so the choice has to be in the database as soon as
    // the combo's handler returns.
    EXPECT_EQ(CVyrParamDbServices::GetParamDbLanguage(m_app.Document().Connection()), 1040);
    ASSERT_TRUE(m_frame->RibbonBar().ChooseComboItem(32832, 3));
    EXPECT_EQ(CVyrParamDbServices::GetParamDbLanguage(m_app.Document().Connection()), 3082);
}

// The menu items of tool bar 179's commands show its images; others none.
TEST_F(MainFrameTest, MenuItemsOfTheImageToolBarsCommandsShowImages) {
    Open(1033);
    for (UINT id : {57600u, 57601u, 57603u, 57607u, 57609u, 57643u, 57635u, 57634u, 57637u, 57664u})
        EXPECT_TRUE(platform::ui::HasMenuImage(id)) << id;
    // These five are items of the frame's menu as well, so what is tested is a menu item without
    // an image and not an unknown id.
    for (UINT id : {57604u, 32812u, 32819u, 32799u, 59393u})
        EXPECT_FALSE(platform::ui::HasMenuImage(id)) << id;
}

TEST_F(MainFrameTest, TheStatusBarHasTheTwoDatabasePanes) {
    Open(1033);
    CMFCStatusBar& status = m_frame->StatusBar();
    EXPECT_EQ(status.GetDlgCtrlID(), 59393);
    // The panes are found by their command ids 120 and 121. The positions are asserted because the
    // texts below are read by position.
    ASSERT_EQ(status.CommandToIndex(120), 0);
    ASSERT_EQ(status.CommandToIndex(121), 1);
    EXPECT_EQ(status.GetPaneText(0), L"(no database loaded)");
    EXPECT_EQ(status.GetPaneText(1), L"(no result data base connected)");
    // The path of the parameter database goes to the first pane and the name of the result
    // database to the second; neither call touches the other pane.
    m_frame->SetParamDbStatusText(L"/data/QDb.mdb");
    m_frame->SetResultDbStatusText(L"VyrResults");
    EXPECT_EQ(status.GetPaneText(0), L"/data/QDb.mdb");
    EXPECT_EQ(status.GetPaneText(1), L"VyrResults");
}

// Opening a database shows its path; without a working result database its pane says so.
TEST_F(MainFrameTest, OpeningADatabaseSetsTheStatusTexts) {
    Open(1031);
    CMFCStatusBar& status = m_frame->StatusBar();
    // A text that opening the database has to replace. Without it the pane could read the same
    // before and after, and nothing would be shown.
    m_frame->SetResultDbStatusText(L"VyrResults");
    const std::string db = WriteFixture("current");
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    EXPECT_EQ(status.GetPaneText(0), Wide(db));
    EXPECT_EQ(status.GetPaneText(1), L"(keine Ergebnisdatenbank angebunden)");
    // A database that cannot be read leaves the texts as they were.
    const std::filesystem::path other = m_folder / "QDb.mdb";
    { std::ofstream(other) << "no database"; }
    // The text is set again so that the failing attempt below has something to leave alone. The
    // first pane still holds the path of the database opened before.
    m_frame->SetResultDbStatusText(L"VyrResults");
    EXPECT_FALSE(m_app.Document().OnOpenDocument(CString(other.c_str())));
    EXPECT_EQ(status.GetPaneText(0), Wide(db));
    EXPECT_EQ(status.GetPaneText(1), L"VyrResults");
}

// The frame registers menus 119 and 174 by the names of strings 306 and 305 (in the language of
// the program's first frame) and menu 182 as "Popup", and popups do not force the focus.
TEST_F(MainFrameTest, TheContextMenusAreRegisteredByName) {
    Open(1031);
    CContextMenuManager& menus = platform::ui::ContextMenuManager();
    EXPECT_FALSE(menus.GetForceMenuFocus());
    const std::vector<CString> names = menus.GetMenuNames();
    // The names were registered by the first frame of the process, which may have belonged to
    // another test and another language. Either name is therefore accepted, and the comparison
    // below requires exactly one of the two.
    const bool german = std::find(names.begin(), names.end(), CString(L"Bearbeiten")) != names.end();
    const bool english = std::find(names.begin(), names.end(), CString(L"Edit")) != names.end();
    EXPECT_NE(german, english);
    for (const auto& [name, id] :
         {std::pair{german ? L"Bearbeiten" : L"Edit", 119u}, std::pair{L"Explorer", 174u}, std::pair{L"Popup", 182u}}) {
        // The manager returns the menu and, through the second argument, its resource id. The
        // returned menu is destroyed by the test, so it is not the manager's stored one.
        UINT found = 0;
        HMENU menu = menus.GetMenuByName(name, &found);
        ASSERT_NE(menu, nullptr) << Narrow(name);
        EXPECT_EQ(found, id);
        ::DestroyMenu(menu);
    }
    // A second frame finds them registered.
    m_frame->DestroyWindow();
    m_frame = nullptr;
    Open(1033);
    // The second frame has the other language. The same number of names shows that it did not add
    // its own "Edit" beside "Bearbeiten".
    EXPECT_EQ(platform::ui::ContextMenuManager().GetMenuNames().size(), names.size());
}

// The ribbon's tool tips are the string-table entries of the commands, in the frame's language;
// after a switch the reloaded ribbon has the new language's.
TEST_F(MainFrameTest, TheRibbonsToolTipsAreTheCommandsStrings) {
    // A few entries checked word for word, with title and description apart. The ids in the list
    // below are only required to have some text in both parts.
    struct Tip {
        LANGID language;
        UINT id;
        const wchar_t* title;
        const wchar_t* description;
    } const tips[] = {
        {1033, 32810, L"Polygon Wizard", L"Call the wizard for generating a polygon from reference curves"},
        {1031, 32810, L"Polygon-Assistent aufrufen",
         L"Den Assistenten zum Erzeugen eines Polygons aus Messdaten aufrufen"},
        {1033, 32836, L"Manage instruments and parameters",
         L"Setup standard instruments and manage instruments and parameters"},
        {1031, 32836, L"Instrumente und Parameter verwalten",
         L"Standard-Instrumente einrichten und andere Instrumente verwalten"},
    };
    // Every command of the ribbon, the application menu's and the tab row's included.
    const UINT commands[] = {57600, 57601, 57603, 57604, 57607, 57608, 57609, 57606, 57665, 215,   216,   217,
                             218,   206,   219,   207,   205,   32787, 32845, 32775, 32777, 32779, 32801, 32817,
                             32815, 59393, 32784, 32822, 32804, 32825, 32802, 32788, 32789, 32790, 32808, 32809,
                             32833, 32810, 32829, 32830, 32831, 32832, 32834, 32836, 32835};
    for (const LANGID language : {LANGID(1031), LANGID(1033)}) {
        Open(static_cast<unsigned short>(language));
        CMFCRibbonBar& ribbon = m_frame->RibbonBar();
        // The table holds both languages, so the rows of the other one are skipped.
        for (const Tip& tip : tips)
            if (tip.language == language) {
                EXPECT_EQ(ribbon.GetToolTip(tip.id), tip.title) << language << " " << tip.id;
                EXPECT_EQ(ribbon.GetToolTipDescription(tip.id), tip.description) << language << " " << tip.id;
            }
        for (UINT id : commands) {
            EXPECT_FALSE(ribbon.GetToolTipDescription(id).IsEmpty()) << language << " " << id;
            EXPECT_FALSE(ribbon.GetToolTip(id).IsEmpty()) << language << " " << id;
        }
        // The polygon wizard's button shows its tip where it lies.
        ribbon.SetActiveCategory(1);
        // The button lies in category 1, which was made the active one just before, so that the
        // button is in its place on the ribbon and can be hit.
        CWnd* wizard = ribbon.GetDlgItem(32810);
        ASSERT_NE(wizard, nullptr);
        CRect place;
        wizard->GetWindowRect(&place);
        // GetWindowRect gives screen coordinates, while the hit test expects the ribbon's own.
        ribbon.ScreenToClient(&place);
        TTTOOLINFOW info{};
        ASSERT_EQ(ribbon.OnToolHitTest(place.CenterPoint(), &info), 32810);
        // The hit test delivers title and description as one text, joined by a line break, and the
        // two getters deliver them apart.
        EXPECT_EQ(CString(info.lpszText), ribbon.GetToolTip(32810) + L"\n" + ribbon.GetToolTipDescription(32810));
        if (language == 1031) {
            // A switch to English reloads the ribbon with the English entries.
            m_atBox = [] {};
            // The restart message that follows is answered by the fixture's hook. The tip is read
            // again from the same bar, whose content has been reloaded by then.
            ASSERT_TRUE(ribbon.ChooseComboItem(32831, 2));
            EXPECT_EQ(ribbon.GetToolTip(32810), L"Polygon Wizard");
        }
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

TEST_F(MainFrameTest, AlarmsGoToTheOutputWindowAndAnErrorBox) {
    Open(1033);
    // The lists may already hold messages from the start of the frame; the rows are counted below,
    // so they are emptied first.
    for (int tab = 0; tab < COutputWnd::kTabs; ++tab)
        m_frame->OutputWindow().List(tab).OnClearAll();
    m_typedBoxes.clear();
    // An ordinary line waits in the output window's queue and raises no box. The alarm after it
    // raises one at once, before the window has taken anything.
    PrWin::Output(L"plain line\n", PrWin::CatParameterDataBase, PrWin::StyleLine);
    EXPECT_TRUE(m_typedBoxes.empty());
    PrWin::Output(L"an alarm\n", PrWin::CatParameterDataBase, PrWin::StyleAlarm);
    ASSERT_EQ(m_typedBoxes.size(), 1u);
    EXPECT_EQ(m_typedBoxes[0].first, L"an alarm\n");
    EXPECT_NE(m_typedBoxes[0].second & MB_ICONERROR, 0u);
    // The output window takes both from its queue; the alarm gets its own box there too.
    m_frame->OutputWindow().OnTextMessage(0, 0);
    // The second box belongs to the same alarm: one came when it was put out, the other when the
    // window took it from the queue.
    EXPECT_EQ(m_typedBoxes.size(), 2u);
    COutputList& list = m_frame->OutputWindow().List(0);
    // The plain line is row 0 and the alarm row 1, in the order of output. The line break at the
    // end is not part of the stored row, though the box shows the text with it.
    ASSERT_EQ(list.GetCount(), 2);
    CString line;
    list.GetText(1, line);
    EXPECT_EQ(line, L"an alarm");
}

// The frame's rectangle of a child window, in the frame's client coordinates.
CRect PlaceOf(CWnd& frame, CWnd& child) {
    // Goes through screen coordinates, so it also works for a window that is nested several levels
    // deep and not a direct child of the frame.
    CRect r;
    child.GetWindowRect(&r);
    frame.ScreenToClient(&r);
    return r;
}

TEST_F(MainFrameTest, TheClientAreaIsTheTwoViewsBesideTheBarsAndPanes) {
    Open(1033);
    // A fixed size, so that the limits below do not depend on the size the frame starts with. The
    // layout and the pending messages have to be finished before a rectangle is read.
    m_frame->MoveWindow(CRect(0, 0, 1100, 900));
    m_frame->RecalcLayout();
    platform::ui::PumpPending();
    CSplitterWnd& splitter = m_frame->Splitter();
    ASSERT_TRUE(::IsWindow(splitter.GetSafeHwnd()));
    // With this id the frame's layout gives the window the space that the bars and docked panes
    // leave free.
    EXPECT_EQ(splitter.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    ASSERT_NE(m_frame->TableView(), nullptr);
    ASSERT_NE(m_frame->PlotView(), nullptr);
    EXPECT_TRUE(m_frame->TableView()->IsKindOf(RUNTIME_CLASS(CPgTableView)));
    EXPECT_TRUE(m_frame->PlotView()->IsKindOf(RUNTIME_CLASS(CPgScopeView)));
    // The table view is the active one at the start, so a print command sent without a further
    // click goes to it.
    EXPECT_EQ(m_frame->GetActiveView(), m_frame->TableView());
    ASSERT_NE(m_frame->PlotView()->Scope(), nullptr) << "the initial update made the plot control";
    int width = 0, minimum = 0;
    splitter.GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, 150);
    // The views take what the bars and the docked panes leave, and none of them is covered.
    const CRect client = PlaceOf(*m_frame, splitter);
    EXPECT_GT(client.Width(), 300);
    EXPECT_GT(client.Height(), 100);
    std::vector<std::pair<const char*, CWnd*>> others = {
        {"menu bar", &m_frame->MenuBar()},       {"ribbon", &m_frame->RibbonBar()},
        {"status bar", &m_frame->StatusBar()},   {"output", &m_frame->OutputWindow()},
        {"limit table", &m_frame->LimitTable()}, {"measurements", &m_frame->MeasurementsPane()}};
    CRect frameClient;
    m_frame->GetClientRect(&frameClient);
    for (auto& [name, window] : others) {
        // Hidden windows, such as a pane behind another tab, keep a rectangle that says nothing
        // about what is covered.
        if (!window->IsWindowVisible())
            continue;
        const CRect place = PlaceOf(*m_frame, *window);
        CRect overlap;
        // IntersectRect returns zero when the two rectangles share no area; touching edges are
        // allowed.
        EXPECT_FALSE(overlap.IntersectRect(&client, &place)) << name;
    }
    const CRect ribbon = PlaceOf(*m_frame, m_frame->RibbonBar());
    EXPECT_GE(client.top, ribbon.bottom);
    EXPECT_LE(client.bottom, PlaceOf(*m_frame, m_frame->StatusBar()).top);
    // Paint order: a click into the plot area reaches the plot view.
    CPoint inside = PlaceOf(*m_frame, *m_frame->PlotView()).CenterPoint();
    m_frame->ClientToScreen(&inside);
    HWND hit = ::WindowFromPoint(inside);
    // WindowFromPoint gives the innermost window, which may be the plot control inside the view,
    // so the parents are followed up to the view. If another window covers the point, the walk
    // ends at null and the comparison fails.
    while (hit && hit != m_frame->PlotView()->GetSafeHwnd())
        hit = ::GetParent(hit);
    EXPECT_EQ(hit, m_frame->PlotView()->GetSafeHwnd());
    const std::filesystem::path pictures = platform::testing::PictureFolder("kestrim");
    EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, Wide((pictures / "kestrim-frame-client.png").string())));
}

// The print commands go to the active view: one page of the plot, one of the table.
TEST_F(MainFrameTest, PrintCommandsPrintTheActiveView) {
    Open(1033);
    std::vector<std::pair<UINT, std::string>> reached;
    m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
    // Each view is made active in turn, and the same command then has to print that one. The file
    // is named after the view's class, so the second print cannot pass by means of the first one's
    // file.
    for (CView* view : {static_cast<CView*>(m_frame->PlotView()), static_cast<CView*>(m_frame->TableView())}) {
        m_frame->SetActiveView(view);
        const std::filesystem::path pdf = m_folder / (std::string(view->GetRuntimeClass()->m_lpszClassName) + ".pdf");
        platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
        reached.clear();
        EXPECT_TRUE(State(ID_FILE_PRINT_DIRECT).m_bEnabled);
        Send(ID_FILE_PRINT_DIRECT);
        // The output file is a setting of the process; it is cleared before the first ASSERT that
        // could leave the test.
        platform::ui::SetDefaultPrinterOutput(CString());
        EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{ID_FILE_PRINT_DIRECT, "view"}}));
        ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
        std::string info;
        platform::testing::RunCommand("pdfinfo " + platform::testing::ShellQuoted(pdf.string()), info);
        // The blanks belong to the way pdfinfo aligns its output, so the searched text has to
        // carry them as they are.
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    }
}

// While the preview of a view is shown, printing prints from the preview and the preview
// button (checked meanwhile) closes it; the frame posts the preview's own commands.
TEST_F(MainFrameTest, PrintCommandsInPrintPreviewGoToThePreview) {
    Open(1033);
    std::vector<std::pair<UINT, std::string>> reached;
    m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
    // The command sent while the preview is open, the preview command the frame posts in its
    // place, and whether a file has to come out of it.
    struct Case {
        UINT command;
        UINT posted;
        bool printed;
    } cases[] = {{ID_FILE_PRINT_DIRECT, AFX_ID_PREVIEW_PRINT, true},
                 {ID_FILE_PRINT, AFX_ID_PREVIEW_PRINT, true},
                 {ID_FILE_PRINT_PREVIEW, AFX_ID_PREVIEW_CLOSE, false}};
    for (const Case& c : cases) {
        m_frame->SetActiveView(m_frame->PlotView());
        EXPECT_EQ(State(ID_FILE_PRINT_PREVIEW).m_nCheck, 0);
        reached.clear();
        // Opens the preview through the view, which gives the first entry of the expected list.
        Send(ID_FILE_PRINT_PREVIEW);
        const HWND preview = platform::ui::PrintPreviewWindow();
        ASSERT_TRUE(::IsWindow(preview));
        EXPECT_EQ(State(ID_FILE_PRINT_PREVIEW).m_nCheck, 1);
        EXPECT_TRUE(State(c.command).m_bEnabled);
        const std::filesystem::path pdf = m_folder / ("preview-" + std::to_string(c.command) + ".pdf");
        platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
        Send(c.command);
        // Posted: the preview is still open until the frame takes its message.
        EXPECT_TRUE(::IsWindow(preview));
        platform::ui::PumpPending();
        platform::ui::SetDefaultPrinterOutput(CString());
        EXPECT_FALSE(::IsWindow(preview)) << c.command;
        // The three entries follow the path of the command: the view opens the preview, the frame
        // takes the command because a preview is open, and the posted command arrives at the
        // preview. The last comes only with PumpPending.
        EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{
                               {ID_FILE_PRINT_PREVIEW, "view"}, {c.command, "frame"}, {c.posted, "preview"}}));
        // Printing from the preview leaves a file and closes the preview; the preview button
        // closes it without one.
        EXPECT_EQ(std::filesystem::exists(pdf), c.printed) << c.command;
        if (c.printed) {
            std::string info;
            platform::testing::RunCommand("pdfinfo " + platform::testing::ShellQuoted(pdf.string()), info);
            EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        }
        EXPECT_EQ(State(ID_FILE_PRINT_PREVIEW).m_nCheck, 0);
    }
}

// The preview of a window that is not one of the frame's views leaves the print commands to
// the active view.
TEST_F(MainFrameTest, AnotherWindowsPreviewLeavesThePrintCommandsToTheView) {
    Open(1033);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    // The smallest view that can be created: OnDraw is purely virtual in CView and has to be
    // given, even if nothing is drawn.
    struct OtherView : CView {
        void OnDraw(CDC*) override {}
    };
    auto* view = new OtherView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, L"other", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &other, 1));
    // Called on the view itself, because the frame's routing does not reach a view in another
    // window.
    view->OnFilePrintPreview();
    ASSERT_NE(platform::ui::PrintPreviewWindow(), nullptr);
    // A preview is open, yet the frame's item stays unchecked: what counts is whose preview it is.
    EXPECT_EQ(State(ID_FILE_PRINT_PREVIEW).m_nCheck, 0);
    std::vector<std::pair<UINT, std::string>> reached;
    m_frame->SetCommandObserver([&](UINT id, const char* handler) { reached.emplace_back(id, handler); });
    m_frame->SetActiveView(m_frame->TableView());
    const std::filesystem::path pdf = m_folder / "table.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    Send(ID_FILE_PRINT_DIRECT);
    platform::ui::PumpPending();
    platform::ui::SetDefaultPrinterOutput(CString());
    EXPECT_EQ(reached, (std::vector<std::pair<UINT, std::string>>{{ID_FILE_PRINT_DIRECT, "view"}}));
    // The print must not have closed the other window's preview. It is then destroyed here by
    // hand, before the window its view belongs to.
    EXPECT_TRUE(::IsWindow(platform::ui::PrintPreviewWindow()));
    ::DestroyWindow(platform::ui::PrintPreviewWindow());
    // The window object lies on the stack, so its window is destroyed before the object goes. The
    // child view goes with it and deletes itself.
    other.DestroyWindow();
}

// The pane's small icon drawn on white: the colour of its title strip and of its body.
std::pair<COLORREF, COLORREF> IconColours(HICON icon) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(16, 16, 1, 32, nullptr);
    // The bitmap that was in the device context is kept so that it can be selected again at the
    // end; a bitmap still selected cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // The ground is filled first, because a new bitmap has no defined content and the transparent
    // parts of the icon would let it through.
    CDC::FromHandle(dc)->FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    ::DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    // Two sample points in the middle column: row 2 lies in the title strip and row 9 in the body.
    // The colours are read before the bitmap is released.
    const std::pair<COLORREF, COLORREF> colours{::GetPixel(dc, 8, 2), ::GetPixel(dc, 8, 9)};
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return colours;
}

TEST_F(MainFrameTest, EveryDockingPaneHasItsSmallIcon) {
    Open(1031);
    // The high-colour icons 164, 162, 319, 321, 322 and 166.
    const struct {
        const char* name;
        CDockablePane* pane;
        // Expected colour at the first sample point, the title strip. It differs from pane to
        // pane, so a mixed-up icon is noticed.
        COLORREF ink;
        COLORREF body;
    } panes[] = {
        {"measurements", &m_frame->MeasurementsPane(), RGB(0x20, 0xA0, 0x40), RGB(0xF0, 0xFF, 0xF4)},
        {"navigation", &m_frame->NavigationPane(), RGB(0x10, 0x60, 0xC0), RGB(0xF0, 0xF6, 0xFF)},
        {"clavis", &m_frame->ClavisPane(), RGB(0xA0, 0x60, 0x00), RGB(0xFF, 0xF8, 0xE0)},
        {"limit table", &m_frame->LimitTable(), RGB(0xC0, 0x20, 0x20), RGB(0xFF, 0xF0, 0xF0)},
        {"archive content", &m_frame->ArchiveContentPane(), RGB(0x60, 0x20, 0x80), RGB(0xF8, 0xF0, 0xFF)},
        {"output", &m_frame->OutputWindow(), RGB(0x60, 0x60, 0x60), RGB(0xF8, 0xF8, 0xF8)},
    };
    for (const auto& p : panes) {
        SCOPED_TRACE(p.name);
        // FALSE asks for the small icon. The large one is expected to be missing, which the line
        // with TRUE checks.
        const HICON icon = p.pane->GetIcon(FALSE);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(p.pane->GetIcon(TRUE), nullptr) << "only the small icon";
        EXPECT_EQ(IconColours(icon), std::make_pair(p.ink, p.body));
    }
    m_frame->MoveWindow(CRect(0, 0, 1100, 700));
    m_frame->RecalcLayout();
    platform::ui::PumpPending();
    const std::wstring path = std::wstring(kestrimtest::Picture(L"kestrim-pane-icons").c_str()) + L".png";
    EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, path.c_str()));
}

TEST_F(MainFrameTest, PicturesOfTheFrameInBothLanguages) {
    for (const unsigned short language : {1031, 1033}) {
        Open(language);
        m_frame->MoveWindow(CRect(0, 0, 1100, 700));
        m_frame->RecalcLayout();
        platform::ui::PumpPending();
        // The language becomes part of the file name, so the second picture does not replace the
        // first.
        const std::wstring path = std::wstring(kestrimtest::Picture(L"kestrim-frame-").c_str()) +
                                  (language == 1031 ? L"de" : L"en") + L".png";
        // What is tested is that the picture could be made and written; its content is not
        // compared with anything.
        EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, path.c_str()));
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// A parameter polygon selected: the limit table shows the measured quantities whose calculation
// parameters use it; a measured quantity as the reference: that quantity alone.
TEST_F(MainFrameTest, TheLimitTableShowsTheUsersOfAParameterPolygon) {
    Open(1033);
    const std::string db = WriteFixture("current");
    std::string output;
    // The tables have to be in the file before the document opens it. The script's error output is
    // joined to its normal output, so a failing run shows its reason in the message of the ASSERT.
    ASSERT_EQ(platform::testing::RunCommand("python3 " +
                                                platform::testing::ShellQuoted(platform::testing::TreePath(
                                                    KESTRIM_TESTDATA "/calc_param_tables.py")) +
                                                " write " + platform::testing::ShellQuoted(db) + " current 2>&1",
                                            output),
              0)
        << output;
    // Polygons 10 and 11 for the calculation parameters to refer to, and curve limits as their
    // users. The first value of a limit row is the type and the seventh the instrument parameter:
    // the row starting with 4 has 78 there, which is what the counts below look for.
    Rows(db,
         "CREATE TABLE IpPolygonProperty (Id INTEGER PRIMARY KEY, RotorId INTEGER, Usage INTEGER);"
         "INSERT INTO IpPolygonProperty VALUES (10, 0, 0), (11, 0, 0);"
         "CREATE TABLE IpPolygonValue (Id INTEGER, Nr INTEGER, x REAL, y REAL, PRIMARY KEY (Id, Nr));"
         "INSERT INTO IpPolygonValue VALUES (10, 1, 0, 1), (10, 2, 50, 2), (11, 1, 0, 3);"
         // Curve limits of the types the calculation parameters' test set-ups name.
         "INSERT INTO LimCValue VALUES (4, 2, 2, 2001, 2, 2, 78, 2, 0, 11, 12, '', 0, -1),"
         " (1, 2, 2, 1003, 1, 1, 77, 1, 1, 10, 11, '', 0, -1), (1, 3, 2, 2001, 2, 2, 78, 2, 1, 10, 11, '', 0, -1);");
    CKestrimDoc& document = m_app.Document();
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    // The limit table follows a selection only while this option is on, so the test depends on its
    // default.
    ASSERT_TRUE(m_frame->AutoSyncLimitTable());
    // The sensors of the calculation parameters' test set-ups are not resampling ones: all shown.
    Send(32802);
    // Polygon 10 is used by the calculation parameters of instrument parameter 78 on type 4.
    const auto count = [&](const std::function<bool(const QIdx8&)>& used) {
        // The expected numbers are counted in the document's own table, so matching rows that the
        // fixture brings along are included without a fixed number here.
        unsigned n = 0;
        for (const auto& [key, value] : document.LimCValueTable().GetTableMap())
            n += used(key) ? 1 : 0;
        return n;
    };
    const unsigned users = count([](const QIdx8& key) { return key.part[0] == 4 && key.part[6] == 78; });
    // Without at least one user an empty limit table would satisfy the comparison.
    ASSERT_GT(users, 0u);
    document.SelectPolygon(CKestrimDoc::KindParameterPolygons, 10);
    EXPECT_EQ(m_frame->LimitTable().EntryCount(), users);
    // Types 1 and 4 use polygon 11 with both parameters.
    document.SelectPolygon(CKestrimDoc::KindParameterPolygons, 11);
    // Polygon 11 takes in more than polygon 10: the type alone decides, with either instrument
    // parameter, and type 1 comes in addition.
    EXPECT_EQ(m_frame->LimitTable().EntryCount(),
              count([](const QIdx8& key) { return key.part[0] == 1 || key.part[0] == 4; }));
    // One measured quantity as the reference.
    const QIdx8 first = document.LimCValueTable().GetTableMap().begin()->first;
    // Any key of the table would do; the first is simply at hand. The limit table then has to
    // shrink from the users of polygon 11 to this one row.
    document.ShowReferencePolygon(CKestrimDoc::KindIndividualKeys, -1, NaviKey(first).data());
    EXPECT_EQ(m_frame->LimitTable().EntryCount(), 1u);
}

// The polygon commands 32808 and 32809 carry the current polygon's points over the clipboard.
TEST_F(MainFrameTest, PointsGoToTheClipboardAndComeBackFromIt) {
    Open(1033);
    // The library's fixture with the polygon tables of the store's model.
    const std::string db = WriteFixture("current");
    // The fixture's own table has to go first, because the script below creates the polygon tables
    // in its own form.
    Rows(db, "DROP TABLE IpPolygon;");
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand("python3 " +
                                                platform::testing::ShellQuoted(platform::testing::TreePath(
                                                    KESTRIM_TESTDATA "/polygon_store_model.py")) +
                                                " make " + platform::testing::ShellQuoted(db) + " store 2>&1",
                                            output),
              0)
        << output;
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    m_app.Document().SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    // The copy and paste commands work on the current polygon, so the selection must have
    // succeeded before they are sent.
    ASSERT_TRUE(m_app.Document().PolygonActive());
    Send(32808);
    CString text;
    ASSERT_TRUE(Clipboard::StringFromClipboard(text));
    // One point to a line, position and value separated by a tab, with a carriage return and line
    // feed after each line including the last.
    EXPECT_EQ(text, L"10\t1\r\n20\t2.5\r\n30\t3\r\n");
    std::vector<std::wstring> questions;
    // Replaces the question the paste command asks. The lambda records that it was asked, accepts,
    // and sets the offset to 0 so that the points arrive unshifted. The hook is static and refers
    // to a local vector, so the former one is put back after the command.
    auto previous =
        CKestrimDoc::InstallPastePolygonQuestion([&](const CString& name, const CVisDataPolygon&, float& offset) {
            questions.emplace_back(name.GetString());
            offset = 0.0f;
            return true;
        });
    ASSERT_TRUE(Clipboard::StringToClipboard(L"1\t2\r\n3\t4\r\n"));
    Send(32809);
    CKestrimDoc::InstallPastePolygonQuestion(std::move(previous));
    EXPECT_EQ(questions.size(), 1u);
    const CVisDataPolygon& points = m_app.Document().CurrentPolygon();
    // The two lines on the clipboard replace the three points the polygon had. "1", tab, "2"
    // becomes position 1 with value 2, and "3", tab, "4" position 3 with value 4.
    ASSERT_EQ(points.NPoints(), 2u);
    EXPECT_EQ(points.Point(0), 1.0f);
    EXPECT_EQ(points.Value(0), 2.0f);
    EXPECT_EQ(points.Point(1), 3.0f);
    EXPECT_EQ(points.Value(1), 4.0f);
    EXPECT_TRUE(m_app.Document().PolygonModified());
    // Letters are refused with the text in the message; the points stay.
    m_typedBoxes.clear();
    ASSERT_TRUE(Clipboard::StringToClipboard(L"letters"));
    Send(32809);
    ASSERT_EQ(m_typedBoxes.size(), 1u);
    // Find gives -1 when the text is missing, so 0 or more means that the message names what was
    // refused.
    EXPECT_GE(m_typedBoxes[0].first.Find(L"letters"), 0);
    EXPECT_EQ(m_app.Document().CurrentPolygon().NPoints(), 2u);
    // The pasted points are not meant to be saved. The flag is cleared so that the frame is closed
    // with a document that has no open changes.
    m_app.Document().MarkModified(false);
}

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// The view flags go into the database's settings with the document's and come back at the next
// opening; the database language is selected from the database.
// Saving takes the measurements pane's query into the document; closing closes the polygon
// properties dialog.
TEST_F(MainFrameTest, SavingTakesThePanesQueryAndClosingClosesThePropertiesDialog) {
    Open(1033);
    const std::string db = WriteFixture("current");
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    CResultDbQueryInfo query;
    // Values that differ from a new query, so that the comparison before saving can tell the two
    // apart.
    query.m_count = 6;
    query.m_types = {3601};
    m_frame->MeasurementsPane().SetQueryInfo(query);
    // The query is so far in the pane alone; setting it there does not pass it on. The save
    // command below is what brings it into the document.
    EXPECT_NE(m_app.Document().ResultDbQuery(), query);
    Send(57603);
    EXPECT_EQ(m_app.Document().ResultDbQuery(), query);
    m_frame->PolygonProperties().ShowDialog(m_frame);
    // The dialog must really be open first, or its being closed at the end would show nothing.
    ASSERT_TRUE(m_frame->PolygonProperties().Shown());
    m_app.Document().OnCloseDocument();
    // Both the dialog's own flag and the real window are checked, since one could change without
    // the other.
    EXPECT_FALSE(m_frame->PolygonProperties().Shown());
    EXPECT_FALSE(::IsWindowVisible(m_frame->PolygonProperties().GetSafeHwnd()));
}

// A load shows the progress window while it reads and removes it at the end.
TEST_F(MainFrameTest, LoadingShowsTheProgressWindowUntilTheEnd) {
    Open(1033);
    const std::string db = WriteFixture("current");
    bool shownDuring = false;
    // The status text callback serves as a look into the load: the document calls it while
    // OnOpenDocument is still running. For the parameter database's text the progress window has
    // to exist and be visible.
    m_app.Document().SetStatusTextCall([&](int pane, const CString&) {
        const CFortschrittAnzeiger2* progress = m_frame->LoadProgress();
        if (pane == CKestrimDoc::StatusParamDb)
            shownDuring = progress != nullptr && ::IsWindowVisible(progress->DialogWindow());
    });
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    EXPECT_TRUE(shownDuring);
    // The window is gone when the load returns, not at some later message.
    EXPECT_EQ(m_frame->LoadProgress(), nullptr);
    // Closed while the local variable that the callback writes to still exists.
    m_app.Document().OnCloseDocument();
}

TEST_F(MainFrameTest, ViewFlagsAreStoredWithTheSettingsAndTheDatabaseLanguageSelected) {
    Open(1033);
    const std::string db = WriteFixture("current");
    ASSERT_TRUE(m_app.Document().OnOpenDocument(Wide(db)));
    // Written directly into the database and not by the combo, so that the selection in the second
    // frame can only come from reading the database.
    CVyrParamDbServices::SetParamDbLanguage(1040, m_app.Document().Connection());
    // Two of the three flags are turned from their defaults: all columns to on, the limit table's
    // synchronising to off. The third stays on, so the reading back is tested with changed and
    // unchanged values.
    Send(32802);
    Send(32825);
    ASSERT_TRUE(m_app.Document().StoreSettings());
    std::string stored;
    for (const std::string& row : Rows(db, "SELECT * FROM KestrimSeaBase"))
        stored += row + "\n";
    // All three names have to be stored, including that of the flag nobody changed.
    for (const char* name :
         {"Mainframe-ShowAllClavisColumns", "Mainframe-AutoSyncReference", "Mainframe-AutoSyncLimitTable"})
        EXPECT_NE(stored.find(name), std::string::npos) << name;
    m_app.Document().OnCloseDocument();
    m_frame->DestroyWindow();
    m_frame = nullptr;

    // A second application with its own document and frame takes the place of a later run. The
    // frame is held in a local variable, so the test has to destroy it itself.
    CKestrimApp other;
    auto* frame = new CMainFrame(other);
    ASSERT_TRUE(frame->CreateFrame());
    // Still the default before the database is opened. The values found after it therefore come
    // from the database and not from the frame's start.
    EXPECT_FALSE(frame->ShowAllClavisColumns());
    ASSERT_TRUE(other.Document().OnOpenDocument(Wide(db)));
    EXPECT_TRUE(frame->ShowAllClavisColumns());
    EXPECT_TRUE(frame->AutoSyncReference());
    EXPECT_FALSE(frame->AutoSyncLimitTable());
    EXPECT_TRUE(frame->ClavisPane().ShowAll());
    EXPECT_TRUE(frame->LimitTable().ShowAllColumns());
    EXPECT_FALSE(frame->ClavisPane().AutoSync());
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(frame->RibbonBar().FindByID(32832, FALSE));
    ASSERT_NE(combo, nullptr);
    // Without a selection the index is negative and must not be used to ask for the item's value.
    ASSERT_GE(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), 1040u);
    other.Document().OnCloseDocument();
    // The frame refers to the second application, so it has to go before that object leaves the
    // scope.
    frame->DestroyWindow();
}

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// Refreshing the curves hands the rows checked in the archive content pane to the document as its
// reference keys; a reference measurement without an archive behind it gives no curve, which is
// reported in a box.
TEST_F(MainFrameTest, RefreshingCurvesTakesTheArchiveContentPanesCheckedRows) {
    Open(1033);
    CKestrimDoc& document = m_app.Document();
    // A reference measurement with nothing behind it: enough for the command to go ahead, but with
    // no curve to be found, which leads to the message checked at the end.
    document.References().NeueMessung();
    CArchivContentPane& content = m_frame->ArchiveContentPane();
    // Fills the lists with the pane's own rows first. The rows of the test are appended to them
    // and would be lost if this came later.
    content.Refill();
    // Bench and type: the checked "(all)" rows of the pane itself.
    const struct {
        // The number of the pane's list the row goes into; the list also decides whether one or
        // two values belong to it.
        int list;
        int first;
        // Used in the two lists whose rows stand for a pair, location with channel and instrument
        // with parameter. In the others it is 0 and is not stored.
        int second;
        // Unchecked rows are included on purpose: mode 5 and the pair 2001 with 155 must not reach
        // the keys.
        bool checked;
    } rows[] = {
        {CClavisPaneBase::ListMode, 3, 0, true},
        {CClavisPaneBase::ListMode, 5, 0, false},
        {CClavisPaneBase::ListSensor, 7, 0, true},
        {CClavisPaneBase::ListLocationChannel, 2, 1, true},
        {CClavisPaneBase::ListInstrumentParameter, 2100, 154, true},
        {CClavisPaneBase::ListInstrumentParameter, 2001, 155, false},
    };
    for (const auto& row : rows) {
        CViewList& list = content.ListAt(row.list);
        const int at = list.AddItem(L"row");
        // The data has to be stored as the list's kind expects it, as a pair or as a single value,
        // because the pane builds the keys from it.
        if (row.list == CClavisPaneBase::ListLocationChannel || row.list == CClavisPaneBase::ListInstrumentParameter)
            list.SetItemData(at, row.first, row.second);
        else
            list.SetItemData(at, row.first);
        list.SetCheckbox(at, 1, row.checked ? 1 : 0);
    }
    m_typedBoxes.clear();
    // The command collects the checked rows and hands them over before it looks for curves, so the
    // keys are set although no curve is found.
    Send(CKestrimDoc::CmdRefreshCurves);
    const CQIdx8Set& keys = document.ReferenceKeys();
    // -1 is the value of the "(all)" row, the one checked in the lists for bench and type.
    EXPECT_EQ(keys.BenchSet(), std::set<int>{-1});
    EXPECT_EQ(keys.TypeSet(), std::set<int>{-1});
    // Of the two mode rows, 3 was checked and 5 was not, so the set holds 3 alone.
    EXPECT_EQ(keys.ElementSet(0), std::set<int>{3});
    EXPECT_EQ(keys.ElementSet(5), std::set<int>{7});
    EXPECT_TRUE(keys.containsLocaChan(2, 1));
    EXPECT_TRUE(keys.containsInstrPar(2100, 154));
    EXPECT_FALSE(keys.containsInstrPar(2001, 155));
    ASSERT_EQ(m_typedBoxes.size(), 1u);
    EXPECT_EQ(m_typedBoxes[0].first, CString(L"No matching reference measurements were found in the archives.\r\n"
                                             L"(Details are in the output window.)"));
    // The icon kinds are values in a shared group of bits and not single flags. The mask cuts out
    // the group so that it can be compared as a whole, without the bits for the buttons.
    EXPECT_EQ(m_typedBoxes[0].second & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

}  // namespace
}  // namespace kestrimtest
