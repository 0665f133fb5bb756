// The main window and its dialogs in German and in English: the frame made in either language
// shows that language's menus and pane captions and none of the other's (also while another
// library has texts of the same numbers), and the language change takes the menu from one to the
// other.

#include "MainTestSupport.h"

#include "main-application/ui/AboutDlg.h"
#include "main-application/ui/InsertCandidateDialog.h"
#include "main-application/ui/LogfileDialog.h"
#include "main-application/ui/MainFrm.h"
#include "main-application/ui/PreferencesManageDlg.h"
#include "main-application/ui/RevertToDefaultsDialog.h"
#include "main-application/ui/SelectTestStepDlg.h"
#include "main-application/ui/SonvaraStrings.h"
#include "main-application/ui/UserLevelDialog.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Windows language identifiers: the low ten bits name the language (0x07 German, 0x09 English),
// the bits above them the regional variant.
constexpr LANGID kGerman = 0x0407;
constexpr LANGID kEnglish = 0x0409;

// Another library loaded after the program's, whose table has texts of the program's numbers in
// both languages: the program shows its own texts all the same.
class OtherLibrary {
public:
    OtherLibrary() {
        // One line per text, number and text parted by a tab, under a section for each language.
        // The numbers include those of the pane captions checked below, so a lookup in the wrong
        // table would show "Other" or "Andere".
        static const char table[] = "[en]\n124\tOther\n156\tOther\n157\tOther\n159\tOther\n160\tOther\n62000\tOther\n"
                                    "62021\tOther\n62035\tOther\n47000\tOther\n47046\tOther\n"
                                    "[de]\n124\tAndere\n156\tAndere\n157\tAndere\n159\tAndere\n160\tAndere\n"
                                    "62000\tAndere\n62021\tAndere\n47000\tAndere\n47046\tAndere\n";
        // The size leaves out the terminating null of the literal. EXPECT is used because ASSERT
        // returns from the function, which a constructor does not allow.
        EXPECT_EQ(platform::RegisterStringTable(m_module, L"DisplayLanguageOther", table, sizeof table - 1), 0);
    }
    ~OtherLibrary() { platform::UnregisterStringTable(m_module); }
    // A copy would unregister the same module a second time.
    OtherLibrary(const OtherLibrary&) = delete;
    OtherLibrary& operator=(const OtherLibrary&) = delete;

private:
    // A made-up handle that only identifies the table when it is registered and unregistered; no
    // library is loaded for it.
    HINSTANCE m_module = reinterpret_cast<HINSTANCE>(uintptr_t{0x7e5b0000});
};

// What id means depends on the table: a command in kMenuItems, a position in kMenuTitles and
// kViewPopups, caption or control in the dialog tables, and a mere label for failures in the pane
// list.
struct Text {
    UINT id;
    const wchar_t* english;  // null: the English menu has no such item
    const wchar_t* german;
};

// Menu items by command: the texts of both languages.
const std::vector<Text> kMenuItems{
    {57664, L"&About Sonvara...", L"&Info über Sonvara..."},
    {57603, L"&Save current settings", L"Einstellungen &Speichern"},
    {32850, L"Auto-save parameters at Exit", L"Autom. Speichern beim Beenden"},
    {32892, L"Use only main monitor", L"Fenster nur auf Hauptmonitor"},
    {215, L"Style '&blue'", L"Stil '&Blau'"},
    {216, L"Style 'b&lack'", L"Stil 'S&chwarz'"},
    {57600, L"&New Test Run\tF5", L"&Neuer Prüflauf...\tF5"},
    {32888, nullptr, L"Neuer Prüflauf Admin"},
    {32877, L"Test run properties...\tCtrl+F2", L"Prüflauf-Eigenschaften...\tStrg+F2"},
    {57609, L"&Print Preview", L"&Seitenansicht"},
    {57607, L"&Print...\tStrg+P", L"&Drucken...\tStrg+P"},
    {32810, L"Log file...", L"&Logbuch..."},
    {32843, L"Back-up current project...", L"Projekt sichern..."},
    {32844, L"Restore current project...", L"Projekt wiederherstellen..."},
    {32819, L"Window &position favorites...", L"Fenster&positions-Favoriten..."},
    {32773, L"User rights...", L"Benutzerrechte..."},
    {57634, L"Copy", L"&Kopieren\tStrg+C"},
    {57651, L"Tile horizontal", L"Nebeneinander"},
    {32770, L"Show data base keys", L"Datenbank-Schlüssel zeigen"},
};

// The titles of the menu bar's popups, left to right, and of the popups inside "View".
const std::vector<Text> kMenuTitles{{0, L"&File", L"&Datei"},      {1, L"&Project", L"&Projekt"},
                                    {2, L"&Edit", L"&Bearbeiten"}, {3, L"&View", L"&Ansicht"},
                                    {4, L"&Window", L"&Fenster"},  {5, L"&Help", L"&Hilfe"}};
// Positions inside the "View" popup, counting every entry there, separators too. Inserting an
// entry above one of these popups shifts its number.
const std::vector<Text> kViewPopups{{0, L"&Tool windows", L"&Symbolleisten und Andockfenster"},
                                    {5, L"&Application skinning", L"&Anwendungsdarstellung"}};

// Dialog templates: caption (id 0) and control texts of both languages.
struct DialogTexts {
    // In texts, id 0 stands for the caption and any other id for a text that some child control
    // must show; which control shows it is not checked.
    UINT templateId;
    std::vector<Text> texts;
};
// Each text listed for a control must differ between the languages, because the dialog test also
// expects the other language's text to be absent.
const std::vector<DialogTexts> kDialogs{
    {CAboutDlg::kTemplateId, {{0, L"About Sonvara", L"Info über Sonvara"}}},
    {CUserLevelDialog::kTemplateId,
     {{0, L"User Level", L"Benutzerrechte"},
      {1, L"Change User Level", L"Berechtigungsstufe ändern"},
      {1, L"Operator", L"Benutzer"},
      {1, L"Maintenance", L"Einrichter"},
      {1, L"Cancel", L"Abbruch"}}},
    {CPreferencesManageDlg::kTemplateId,
     {{0, L"Window Position Favorites", L"Fensterpositions-Favoriten"},
      {1, L"Saved window position settings:", L"Gespeicherte Fensterpositions- Voreinstellungen:"},
      {1, L"Manage", L"Verwalten"},
      {1, L"Create new", L"Neu anlegen"},
      {1, L"Switch", L"Umschalten"}}},
    {CLogfileDialog::kTemplateId,
     {{0, L"Log File", L"Logbuch"},
      {1, L"Log file directory:", L"Logbuch-Verzeichnis:"},
      {1, L"Start new log file now", L"Jetzt neues Logbuch beginnen"},
      {1, L"Max. total size:", L"Max. Gesamtgröße:"},
      {1, L"Save file to disk after each entry (\"flush file\")",
       L"Datei bei jedem Eintrag speichern (\"flush file\")"},
      {1, L"Apply", L"Anwenden"},
      {1, L"Cancel", L"Abbruch"}}},
    {CRevertToDefaultsDialog::kTemplateId,
     {{0, L"Revert to Standard Settings", L"Zurücksetzen auf Standardeinstellungen"},
      {1,
       L"2. Execute this function. In the output window, \u201cInternal Messages\u201d tab, a list will show all "
       L"changes which were made.",
       L"2. Führen Sie diese Funktion aus. Daraufhin wird im Ausgabefenster, Abteilung \u201eInterne "
       L"Nachrichten\u201d, "
       L"eine Liste der geänderten Einstellungen ausgegeben."},
      {1, L"Execute now 'Revert to Standard Settings'?", L"Zurücksetzen auf Standardeinstellungen jetzt ausführen?"}}},
    {CSelectTestStepDlg::kTemplateId, {{0, L"Select Test Step", L"Prüfzustand auswählen"}}},
    {CInsertCandidateDialog::kTemplateId, {{0, L"Start Test Run", L"Prüflauf steuern"}}},
};

// Returns null where the language has no such item, so callers test for null before they build a
// CString from it.
const wchar_t* In(const Text& text, LANGID language) { return language == kGerman ? text.german : text.english; }
const wchar_t* Other(const Text& text, LANGID language) { return language == kGerman ? text.english : text.german; }
// Accepts null so that a failure message can name a missing text. The call inside needs its
// namespace, as this function has the same name.
std::string Narrow(const wchar_t* text) { return text ? maintest::Narrow(CString(text)) : std::string("(none)"); }

// Every command item of the menu and its popups (no separators): id to text.
void CollectItems(HMENU menu, std::map<UINT, CString>& items) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Popups are handled first because they have no command id of their own: GetMenuItemID
        // gives -1 for them, which would end up in the map as an item.
        if (HMENU popup = ::GetSubMenu(menu, i)) {
            CollectItems(popup, items);
            continue;
        }
        // Separators have the id 0.
        if (::GetMenuItemID(menu, i) == 0)
            continue;
        // Texts beyond the buffer are cut off, so a longer menu text in the tables would not
        // compare equal.
        wchar_t text[128] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 127, MF_BYPOSITION);
        // A command that occurs in several popups keeps the text met last, so only that one is
        // compared.
        items[::GetMenuItemID(menu, i)] = text;
    }
}

// Reads by position, since a popup's title cannot be looked up by a command id.
CString TitleAt(HMENU menu, int position) {
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 127, MF_BYPOSITION);
    return text;
}

// The frame's menu in the language: every item, title and popup of the tables in that language.
void ExpectMenuIn(CMainFrame& frame, LANGID language) {
    HMENU bar = ::GetMenu(frame.m_hWnd);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_NE(bar, nullptr);
    std::map<UINT, CString> items;
    CollectItems(bar, items);
    for (const Text& text : kMenuItems) {
        const auto found = items.find(text.id);
        // Item 32888 has no English text: in English it must be missing from the menu, in German
        // it must read "Neuer Prüflauf Admin".
        if (In(text, language) == nullptr) {
            EXPECT_EQ(found, items.end()) << text.id << " is not in this language's menu";
            continue;
        }
        // Ends the helper before the next line would dereference the end iterator.
        ASSERT_NE(found, items.end()) << text.id;
        EXPECT_EQ(found->second, CString(In(text, language))) << text.id << ": " << maintest::Narrow(found->second);
    }
    // The second pass looks for leftovers of the other language. It compares with every shown
    // item, not just the one of the same id, so a text that landed on a wrong command is found
    // too.
    for (const Text& text : kMenuItems) {
        const wchar_t* other = Other(text, language);
        // Skips items the other language lacks and texts that read the same in both, which would
        // be reported although they are right. For 32888 in English the German text is still
        // searched for.
        if (other == nullptr || (In(text, language) != nullptr && CString(In(text, language)) == other))
            continue;
        for (const auto& [id, shown] : items)
            EXPECT_NE(shown, CString(other)) << id << " shows the other language's text";
    }
    // Covers items that the tables do not list as well: whatever their text is, it must not be
    // empty.
    for (const auto& [id, shown] : items)
        EXPECT_FALSE(shown.IsEmpty()) << id << " has no text";
    for (const Text& title : kMenuTitles)
        EXPECT_EQ(TitleAt(bar, static_cast<int>(title.id)), CString(In(title, language))) << Narrow(title.english);
    // Position 3 is the "View" popup, as in kMenuTitles.
    HMENU view = ::GetSubMenu(bar, 3);
    for (const Text& popup : kViewPopups)
        EXPECT_EQ(TitleAt(view, static_cast<int>(popup.id)), CString(In(popup, language))) << Narrow(popup.english);
}

void ExpectPaneCaptionsIn(CMainFrame& frame, LANGID language) {
    // The numbers only label failures here; the captions are read from the windows themselves.
    const std::vector<std::pair<CWnd*, Text>> panes{
        {&frame.TreePane(), {156, L"System Configuration", L"Systemkonfiguration"}},
        {&frame.FavouritesPane(), {159, L"Favorites", L"Favoriten"}},
        {&frame.OutputWindow(), {157, L"Output", L"Ausgabe"}},
        {&frame.ManualControl(), {160, L"Measurement Control", L"Messablauf-Steuerung"}}};
    for (const auto& [pane, text] : panes) {
        CString caption;
        pane->GetWindowText(caption);
        EXPECT_EQ(caption, CString(In(text, language))) << text.id;
    }
}

// Builds a real main window for each test in the language given as the parameter.
// m_previousLanguage holds the language found at the start, so that tests running later are not
// affected.
class DisplayLanguage : public ::testing::TestWithParam<LANGID> {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        // Registered before the frame is made, so the menus and captions load while both tables
        // hold the same numbers.
        m_other = std::make_unique<OtherLibrary>();
        m_previousLanguage = platform::GetResourceLanguage();
        platform::SetResourceLanguage(GetParam());
        // Not held by a smart pointer: the frame deletes itself once its window is destroyed, so
        // TearDown only calls DestroyWindow.
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        AfxSetMainWnd(m_frame);
        platform::ui::PumpPending();
    }
    void TearDown() override {
        // The key and parameter names that a language change reloads follow the language again.
        m_other.reset();
        // Must come before OnLanguageChanged, which reloads in whatever language is set at that
        // moment.
        platform::SetResourceLanguage(m_previousLanguage);
        if (m_frame) {
            m_frame->OnLanguageChanged();
            m_frame->DestroyWindow();
        }
        // The application would otherwise keep a pointer to the frame that is gone.
        AfxSetMainWnd(nullptr);
    }
    LANGID Language() const { return GetParam(); }
    LANGID OtherLanguage() const { return GetParam() == kGerman ? kEnglish : kGerman; }

    std::unique_ptr<OtherLibrary> m_other;
    LANGID m_previousLanguage = 0;
    CMainFrame* m_frame = nullptr;
};

TEST_P(DisplayLanguage, TheFrameShowsItsMenusAndPanesInTheLanguage) {
    ExpectMenuIn(*m_frame, Language());
    ExpectPaneCaptionsIn(*m_frame, Language());
}

// Goes there and back with the same frame, so a text that is replaced only on the first change is
// noticed. Setting the language comes first each time, then the frame is told.
TEST_P(DisplayLanguage, ALanguageChangeTakesTheMenuAndThePanesToTheOtherLanguage) {
    platform::SetResourceLanguage(OtherLanguage());
    m_frame->OnLanguageChanged();
    ExpectMenuIn(*m_frame, OtherLanguage());
    ExpectPaneCaptionsIn(*m_frame, OtherLanguage());
    platform::SetResourceLanguage(Language());
    m_frame->OnLanguageChanged();
    ExpectMenuIn(*m_frame, Language());
}

// The texts of a dialog window and of its children.
std::set<CString> WindowTexts(CWnd& dialog) {
    std::set<CString> texts;
    // Walks the direct children only, from the first through its siblings; controls nested deeper
    // are not visited.
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        // The set merges equal texts, so a count of 1 later means that at least one control shows
        // the text.
        texts.insert(text);
    }
    return texts;
}

TEST_P(DisplayLanguage, TheDialogsShowTheirTextsInTheLanguage) {
    for (const DialogTexts& dialogTexts : kDialogs) {
        SCOPED_TRACE(dialogTexts.templateId);
        // A plain CDialog shows what the template holds. The OnInitDialog of the real classes does
        // not run, so texts set there, such as the no-password text of the user-level dialog, are
        // not part of this check.
        CDialog dialog;
        ASSERT_TRUE(dialog.Create(dialogTexts.templateId, m_frame));
        CString caption;
        dialog.GetWindowText(caption);
        const std::set<CString> texts = WindowTexts(dialog);
        for (const Text& text : dialogTexts.texts) {
            // The caption belongs to the dialog window and is not among the children's texts.
            if (text.id == 0) {
                EXPECT_EQ(caption, CString(In(text, Language())));
                continue;
            }
            // With German as the parameter, "Benutzer" must be among the user-level dialog's
            // controls and "Operator" must not.
            EXPECT_EQ(texts.count(In(text, Language())), 1u) << Narrow(In(text, Language()));
            EXPECT_EQ(texts.count(Other(text, Language())), 0u) << Narrow(Other(text, Language()));
        }
        // Closed within the loop, so that each template is tested without the windows of the ones
        // before.
        dialog.DestroyWindow();
    }
}

// The About box's link leads to the manuals of the interface language.
TEST_P(DisplayLanguage, TheManualsAreThoseOfTheLanguage) {
    // ManualsAddress is asked once in each language and the language is put back before the
    // checks, so a failing one cannot leave the wrong language set.
    const CString address = CAboutDlg::ManualsAddress();
    platform::SetResourceLanguage(OtherLanguage());
    const CString other = CAboutDlg::ManualsAddress();
    platform::SetResourceLanguage(Language());
    EXPECT_EQ(address.Left(8), CString(L"https://"));
    EXPECT_NE(address, other);
    // Checks both directions: the German address must contain "/de/" and the English one must not.
    EXPECT_EQ(address.Find(L"/de/") != -1, Language() == kGerman) << maintest::Narrow(address);
}

// The edit context menu, the About box's legal notice, the question before a project switch during a
// test run and the message of an escaped exception (English only) read in the language.
TEST_P(DisplayLanguage, TheEditMenuTheLegalNoticeAndTheExceptionMessageReadInTheLanguage) {
    const bool german = Language() == kGerman;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(119));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    CString text;
    // Position 0 of the loaded menu is the popup's own title; its entries are read from popup
    // below.
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(german ? L"Bearbeiten" : L"Edit"));
    std::vector<std::wstring> entries;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        entries.emplace_back(text.GetString());
    }
    // Compares the whole list, so an additional, missing or reordered entry fails as well.
    EXPECT_EQ(entries, german ? (std::vector<std::wstring>{L"Ausschneiden", L"Kopieren", L"Einf\u00fcgen"})
                              : (std::vector<std::wstring>{L"Cut", L"Copy", L"Paste"}));
    const CAboutDlg about(L"1.2.3");
    const CString notice =
        german ? L"\n\u00a9 Brenlo. Alle Rechte vorbehalten." : L"\n\u00a9 Brenlo. All rights reserved.";
    // Only the end of the text is compared, so the version and whatever else precedes the notice
    // may change freely.
    EXPECT_EQ(about.Text().Right(notice.GetLength()), notice) << maintest::Narrow(about.Text());
    EXPECT_EQ(SonvaraLoadString(sonvara_text::UncaughtException), CString(L"Uncaught exception fly by:\n"));
    // The %1 is still in the loaded text; the project's name is put in only when the question is
    // asked.
    EXPECT_EQ(SonvaraLoadString(sonvara_text::SwitchDuringTestRun),
              CString(german ? L"Ein Pr\u00fcflauf ist im Gange. Ihn zur\u00fccksetzen und zum Projekt\n%1 wechseln?"
                             : L"A test run is in progress. Reset it and switch to the project\n%1?"));
}

// Runs every TEST_P of the fixture once per language. The function supplies the suffix of the
// test's name, which must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(GermanAndEnglish, DisplayLanguage, ::testing::Values(kGerman, kEnglish),
                         [](const ::testing::TestParamInfo<LANGID>& info) {
                             return info.param == kGerman ? std::string("German") : std::string("English");
                         });

}  // namespace
