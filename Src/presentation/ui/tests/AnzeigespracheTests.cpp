// The viewer's windows in German and in English: the frame with its menus and bar, and the
// project, write-protection, file-type and About dialogs show the texts of the chosen language
// and none that the string tables give the other language instead.
#include "presentation/ui/AboutDlg.h"
#include "presentation/ui/ProjektAnlegenDialog.h"
#include "presentation/ui/ProjektEigenschaftenDialog.h"
#include "presentation/ui/ProjektFavoritenDialog.h"
#include "presentation/ui/ProjektOptionenDialog.h"
#include "presentation/ui/ProjektPfadDialog.h"
#include "presentation/ui/RegisterFileTypesDlg.h"
#include "presentation/ui/SperrenDialog.h"

#include "presentation/engine/DateitypenRegistrierung.h"
#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"
#include "presentation/RevoraraduzoEngineTextIds.h"

#include "FrameTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace revoraraduzotest;

// The texts of a string table file by section ("en", "de") and id, read as the file is written:
// "[section]" lines, "id<TAB>text" or "id name<TAB>text" lines, \n, \t, \" and \\ escapes.
using Tabelle = std::map<std::string, std::map<unsigned, std::wstring>>;

// Adds to the table it is given, so several files can be merged; where section and id repeat, the
// later text wins. It returns void because ASSERT needs that, and the caller gets its result
// through the reference.
void TabelleLesen(std::string const& datei, Tabelle& tabelle) {
    std::ifstream in(datei);
    ASSERT_TRUE(in) << datei;
    std::string zeile;
    std::string abschnitt;
    while (std::getline(in, zeile)) {
        if (zeile.empty() || zeile[0] == '#')
            continue;
        if (zeile[0] == '[') {
            // In "[de]" the closing bracket is at 3, so two characters from position 1 give "de".
            abschnitt = zeile.substr(1, zeile.find(']') - 1);
            continue;
        }
        size_t const tab = zeile.find('\t');
        ASSERT_NE(tab, std::string::npos) << datei << ": " << zeile;
        std::wstring const roh(platform::Utf8ToWide(zeile.substr(tab + 1)));
        std::wstring text;
        for (size_t i = 0; i < roh.size(); ++i) {
            // A backslash at the very end of the text has nothing to escape and is kept as it is.
            if (roh[i] != L'\\' || i + 1 == roh.size()) {
                text += roh[i];
                continue;
            }
            wchar_t const n = roh[++i];
            // Apart from n and t the escaped character stands for itself, which covers the quote
            // and the backslash. Thus "Neubeginn\tStrg+N" in the file gets a real tab, as the menu
            // shows it.
            text += n == L'n' ? L'\n' : n == L't' ? L'\t' : n;
        }
        // stoul stops at the first character that is no digit, so the optional name after the id
        // is ignored.
        tabelle[abschnitt][static_cast<unsigned>(std::stoul(zeile.substr(0, tab)))] = text;
    }
}

// Every text a window and its descendants show.
void FensterTexte(CWnd& fenster, std::vector<std::wstring>& texte) {
    CString text;
    fenster.GetWindowText(text);
    if (!text.IsEmpty())
        texte.emplace_back(text.GetString());
    // Goes down to the first child and then along its siblings, calling itself for each, so nested
    // controls are reached at every depth.
    for (CWnd* kind = fenster.GetWindow(GW_CHILD); kind != nullptr; kind = kind->GetWindow(GW_HWNDNEXT))
        FensterTexte(*kind, texte);
}

void MenueTexte(HMENU menue, std::vector<std::wstring>& texte) {
    for (int i = 0; i < ::GetMenuItemCount(menue); ++i) {
        wchar_t text[256] = {};
        ::GetMenuString(menue, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        // Separators have no text and are left out; an item with a submenu gives its own text
        // first and then those below it.
        if (text[0] != 0)
            texte.emplace_back(text);
        if (HMENU const sub = ::GetSubMenu(menue, i))
            MenueTexte(sub, texte);
    }
}

// Makes the dialog from the arguments of its constructor, collects its texts and destroys it
// again. The dialog class must offer kTemplateId. A failed ASSERT leaves just this function, so
// the remaining dialogs are still tried.
template <class Dialog, class... Argumente>
void DialogTexte(std::vector<std::wstring>& texte, Argumente&&... argumente) {
    Dialog dialog(std::forward<Argumente>(argumente)...);
    ASSERT_TRUE(dialog.Create(Dialog::kTemplateId, nullptr));
    FensterTexte(dialog, texte);
    dialog.DestroyWindow();
}

// Makes a new frame and new dialogs for each language, because windows that already stand would
// keep the texts they were made with.
class Anzeigesprache : public FrameEngineTest {
protected:
    // The texts of the frame and of the dialogs, made while `sprache` is the interface language.
    std::vector<std::wstring> AlleTexte(LANGID sprache) {
        std::vector<std::wstring> texte;
        // Has to come before Machen, since the menus and windows take their texts while they are
        // being made.
        SetThreadUILanguage(sprache);
        Machen({Project("p")});
        // Without a frame the list stays empty, and the expected texts in the test then fail
        // visibly.
        if (m_frame == nullptr || !::IsWindow(m_frame->m_hWnd))
            return texte;
        MenueTexte(::GetMenu(m_frame->m_hWnd), texte);
        // The menu of the document windows is loaded by itself, so it is covered without opening a
        // document. It is attached to no window and must therefore be destroyed here, unlike the
        // frame's menu.
        HMENU const dokument = ::LoadMenuW(nullptr, MAKEINTRESOURCEW(129));
        MenueTexte(dokument, texte);
        ::DestroyMenu(dokument);
        FensterTexte(*m_frame, texte);
        DialogTexte<CAboutDlg>(texte);
        CRevoraraduzoEngine::SperrenAnsicht sperren;
        // With a hint id set, the dialog replaces the template's text, so the string table of the
        // engine is checked too.
        sperren.hinweis = revoraraduzo_text::HinweisSperren;
        DialogTexte<CSperrenDialog>(texte, sperren);
        CProjektFavoriten favoriten;
        DialogTexte<CProjektFavoritenDialog>(texte, favoriten);
        CProjektFavoriten::Eintrag eintrag;
        DialogTexte<CProjektEigenschaftenDialog>(texte, eintrag);
        DialogTexte<CProjektAnlegenDialog>(texte);
        DialogTexte<CProjektPfadDialog>(texte);
        CProjektOptionen optionen;
        DialogTexte<CProjektOptionenDialog>(texte, optionen);
        revoraraduzo::DateitypenZiel ziel = revoraraduzo::StandardDateitypenZiel(L"/opt/sonvara/bin/R", false);
        // The tool is replaced by a function that does nothing and reports 0, so the dialog has no
        // real one to call.
        ziel.werkzeug = [](std::vector<std::string> const&) { return 0; };
        DialogTexte<CRegisterFileTypesDlg>(texte, ziel);
        // Closes the frame so that the next language starts with a new one.
        Schliessen();
        return texte;
    }
};

TEST_F(Anzeigesprache, EveryWindowShowsTheChosenLanguageOnly) {
    Tabelle tabelle;
    // Both files go into one table, because the windows draw their texts from the two together.
    TabelleLesen(platform::testing::TreePath("Src/presentation/ui/RevoraraduzoUi.str"), tabelle);
    TabelleLesen(platform::testing::TreePath("Src/presentation/Revoraraduzo.str"), tabelle);
    ASSERT_FALSE(tabelle["de"].empty());
    ASSERT_FALSE(tabelle["en"].empty());
    struct Fall {
        LANGID sprache;
        char const* eigene;
        char const* andere;
        // Texts that must appear. They guard against windows that show nothing at all, which the
        // search for foreign texts alone would let through.
        std::vector<std::wstring> erwartet;
    } const faelle[] = {
        {0x0407,
         "de",
         "en",
         {L"&Datei", L"&Neubeginn\tStrg+N", L"Schreibschutz...", L"Einstellungen Schreibschutz",
          L"Folgende Projekt-Einstellungen sind schreib- geschützt (werden nicht gespeichert):",
          L"(Eingedrückter Knopf = schreibgeschützt)", L"Info über Präsentation", L"Projekt-Einstellungen",
          L"Projekt-Verzeichnis", L"Dateitypen registrieren", L"Registrieren", L"Abbruch", L"&Bearbeiten"}},
        {0x0409,
         "en",
         "de",
         {L"&File", L"Clea&n pages\tCtrl+N", L"L&oad Archive...\tCtrl+O", L"&Save parameters\tCtrl+S",
          L"Read-Only Settings...", L"Write Protection Settings", L"Layout pages", L"Rapports (Macros)",
          L"(Pessed button = write protected)", L"About Presentation", L"Project Settings", L"Project Folder",
          L"Register file types", L"Register", L"Cancel", L"&Edit"}},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.eigene);
        std::map<unsigned, std::wstring> const& eigene = tabelle[fall.eigene];
        std::set<std::wstring> eigeneTexte;
        for (auto const& [id, text] : eigene)
            eigeneTexte.insert(text);
        // The other language's texts of ids that both languages have, where they differ.
        std::set<std::wstring> fremde;
        for (auto const& [id, text] : tabelle[fall.andere]) {
            // A text counts as foreign when this language has the same id with another text and
            // uses the wording nowhere else. In the German case "Cancel" is foreign if its id
            // reads "Abbruch" there; a word spelt alike in both languages is not, and neither is
            // an id that one language lacks.
            auto const gleich = eigene.find(id);
            if (gleich != eigene.end() && gleich->second != text && eigeneTexte.count(text) == 0)
                fremde.insert(text);
        }
        // With few or no foreign texts the last loop would pass without checking much.
        ASSERT_GT(fremde.size(), 100u);
        std::vector<std::wstring> const texte = AlleTexte(fall.sprache);
        // The set drops repeats, so the count for an expected text is 1 or 0 however often it is
        // shown.
        std::set<std::wstring> const gezeigt(texte.begin(), texte.end());
        for (std::wstring const& erwartet : fall.erwartet)
            EXPECT_EQ(gezeigt.count(erwartet), 1u) << platform::ToUtf8(erwartet.c_str());
        for (std::wstring const& text : texte)
            EXPECT_EQ(fremde.count(text), 0u) << platform::ToUtf8(text.c_str());
    }
}

// The item of the database tab stands in the German menu only.
TEST_F(Anzeigesprache, TheDatabaseTabItemIsInTheGermanMenuOnly) {
    for (auto const& [sprache, vorhanden] : {std::pair{LANGID(0x0407), true}, std::pair{LANGID(0x0409), false}}) {
        SCOPED_TRACE(sprache);
        // Set before the frame is made, as its menu is chosen by the language at that moment.
        SetThreadUILanguage(sprache);
        Machen({Project("p")});
        ASSERT_NE(m_frame, nullptr);
        HMENU const menue = ::GetMenu(m_frame->m_hWnd);
        ASSERT_NE(menue, nullptr);
        // GetMenuState gives -1 as an unsigned value when no item has the command. By command it
        // also searches the submenus, so the item's place in the menu does not matter.
        EXPECT_EQ(::GetMenuState(menue, revoraraduzo::kDatenbankSeite, MF_BYCOMMAND) != UINT(-1), vorhanden);
        Schliessen();
    }
    // Takes back the chosen language, so later tests in the same process do not inherit English.
    SetThreadUILanguage(0);
}

}  // namespace
