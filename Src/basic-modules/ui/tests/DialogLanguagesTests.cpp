// The plug-in's dialog templates in German and in English: the caption and every text of a
// control, in the template's order, read as the windows read them in that language.
#include "basic-modules/StemwoodStrings.h"
#include "basic-modules/ui/MirrorModuleDlg.h"
#include "basic-modules/ui/ParamDbInspectorDlg.h"
#include "basic-modules/ui/ParameterDataBaseInterfaceDlg.h"
#include "basic-modules/ui/ParameterDbExtErrorDialog.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "Fundrel/LibMgr.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <tuple>
#include <vector>

namespace {

constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The caption and the texts of the template's controls that are not empty, in template order,
// as read in the language.
std::vector<std::wstring> TemplateTexts(UINT templateId, LANGID language) {
    platform::SetResourceLanguage(language);
    CSwitchResourceDefault resources(StemwoodUiDLL.hModule);
    std::vector<std::wstring> texts;
    if (const DialogTemplate* found = platform::ui::FindDialogTemplate(templateId)) {
        texts.emplace_back(platform::ui::DialogTemplateText(*found, found->caption).GetString());
        for (const DialogItemTemplate& item : found->items)
            if (const CString text = platform::ui::DialogTemplateText(*found, item.text); !text.IsEmpty())
                texts.emplace_back(text.GetString());
    }
    platform::SetResourceLanguage(0);
    return texts;
}

using Texts = std::tuple<UINT, LANGID, std::vector<std::wstring>>;

class DialogLanguages : public ::testing::TestWithParam<Texts> {};

TEST_P(DialogLanguages, TemplateTextsAreThoseOfTheLanguage) {
    const auto& [templateId, language, texts] = GetParam();
    EXPECT_EQ(TemplateTexts(templateId, language), texts);
}

INSTANTIATE_TEST_SUITE_P(
    Stemwood, DialogLanguages,
    ::testing::Values(
        Texts{CMirrorModuleDlg::kTemplateId,
              kGerman,
              {L"Dateiverwaltung",
               L"Modul &aktiv",
               L"Datei&typ (Filter):",
               L"&Quellverzeichnis:",
               L"&Zielverzeichnis:",
               L"Kopieren oder verschieben:",
               L"&Kopieren",
               L"&Verschieben",
               L"Nur &neuere Dateien kopieren.",
               L"Dateien im Zielverzeichnis &l\u00f6schen, falls sie im Quellverzeichnis nicht mehr vorhanden sind.",
               L"Gr\u00f6\u00dfe des Zielverzeichnisses \u00fcberwachen:",
               L"Max. Gr\u00f6\u00dfe in MB (0 = unbegrenzt):",
               L"Bei \u00dcberschreitung Fehler melden:",
               L"Bei \u00dcberschreitung \u00e4lteste Dateien l\u00f6schen",
               L"Ablaufsteuerung",
               L"Vorgang wird ausgef\u00fchrt:",
               L"bei &Programmstart",
               L"bei Programm&ende",
               L"in eigenem Thread",
               L"bei internem Ablauf-Schritt",
               L"und auf Kabel-&Callback von:",
               L"&Jetzt ausf\u00fchren",
               L"OK",
               L"An&wenden",
               L"Abbruch"}},
        Texts{CMirrorModuleDlg::kTemplateId,
              kEnglish,
              {L"Automatic file copying",
               L"Module &active",
               L"&File type (filter):",
               L"Source directory:",
               L"Target directory:",
               L"Copy or move:",
               L"&Copy",
               L"&Move",
               L"&Newer files only",
               L"&Delete files from target directory which are not present in source directory",
               L"Check size of target directory",
               L"Max. size in MB (0 = unlimited):",
               L"When exceeded, report error code:",
               L"When exceeded, delete oldest files",
               L"Control",
               L"Perform action",
               L"at program start&up",
               L"at program shutdo&wn",
               L"in its own thread",
               L"in archive writer post processing step:",
               L"at callback from",
               L"&Perform now",
               L"OK",
               L"Appl&y",
               L"Cancel"}},
        Texts{CParamDbInspectorDlg::kTemplateId,
              kGerman,
              {L"Inspector D", L"Datenbank-Datei:", L"Verbinden", L"Tabellen in dieser Datenbank:", L"\u00dcbersicht",
               L"OK", L"Abbruch"}},
        Texts{CParamDbInspectorDlg::kTemplateId,
              kEnglish,
              {L"Inspector D", L"Data base file:", L"Connect", L"Tables in this data base:", L"Overview", L"OK",
               L"Abbruch"}},
        Texts{CParameterDataBaseInterfaceDlg::kTemplateId,
              kGerman,
              {L"Parameter-Datenbank", L"Database", L"File", L"Open exclusively",
               L"If opening fails, just complain silently", L"Cache", L"Cache folder", L"Use cache files only",
               L"Re-cache", L"Re-cache now", L"OK", L"Cancel"}},
        Texts{CParameterDataBaseInterfaceDlg::kTemplateId,
              kEnglish,
              {L"Parameter database", L"Database", L"File", L"Open exclusively",
               L"If opening fails, just complain silently", L"Cache", L"Cache folder", L"Use cache files only",
               L"Re-cache", L"Re-cache now", L"OK", L"Cancel"}},
        Texts{CParameterDbExtErrorDialog::kTemplateId,
              kGerman,
              {L"ExtError-Spezifikation",
               L"Hier k\u00f6nnen Sie den Clavis festlegen, der f\u00fcr \u201EExternalError\u201C-Meldungen der "
               L"Pr\u00fcfstandssteuerung (Kommando SetExtError) verwendet wird, f\u00fcr die kein eigener Clavis "
               L"definiert wurde:",
               L"Hilfe...", L"Inhalt der \u201CExtError\u201D-Tabelle ausgeben", L"Abbrechen", L"Anwenden", L"OK"}},
        Texts{CParameterDbExtErrorDialog::kTemplateId,
              kEnglish,
              {L"ExtError Specification",
               L"Here you can specify the Clavis to be used for \u201CExternalError\u201D messages sent by test stand "
               L"conrol for which no individual Clavis was defined otherwise:",
               L"Help...", L"Print out \u201CExtError\u201D table content", L"Cancel", L"Apply", L"OK"}}));

// The file dialogs' filters and the inspector's messages and cell texts in German and in English;
// the binary file's filter, the messages other than the open and load failures and the cell texts
// read in English, those failures and the table list's head in German, in both; the external-error
// window's write failure, its start-a-test-run hint and its hints notice and the mirror window's
// restart warning in English in both.
TEST(StemwoodTexts, ReadInTheLanguage) {
    struct Case {
        unsigned int id;
        wchar_t const* german;
        wchar_t const* english;
    } const cases[] = {
        {stemwood_text::BinaryFileFilter, L"Binary File (*.BIN) |*.BIN| All Files (*.*) |*.*||",
         L"Binary File (*.BIN) |*.BIN| All Files (*.*) |*.*||"},
        {stemwood_text::DatabaseFileFilter, L"Parameter-Datenbankdateien (*.mdb;*.db)|*.mdb;*.db||",
         L"Parameter database files (*.mdb;*.db)|*.mdb;*.db||"},
        {stemwood_text::OpenDatabaseFailed, L"Fehler beim \u00d6ffnen der Datenbank!",
         L"Fehler beim \u00d6ffnen der Datenbank!"},
        {stemwood_text::LoadTablesFailed, L"Fehler beim Laden der Tabellen!", L"Fehler beim Laden der Tabellen!"},
        {stemwood_text::CannotSetType, L"Unsupported data type %1; could not set value.",
         L"Unsupported data type %1; could not set value."},
        {stemwood_text::UnsupportedType, L"(unsupported data type)", L"(unsupported data type)"},
        {stemwood_text::CellTrue, L"true", L"true"},
        {stemwood_text::CellFalse, L"false", L"false"},
        {stemwood_text::TableColumn, L"Tabelle", L"Tabelle"},
        {stemwood_text::DatabaseWriteFailed, L"Error in writing to database. Please check output window, 'StdOut' tab.",
         L"Error in writing to database. Please check output window, 'StdOut' tab."},
        {stemwood_text::StartTestRunFirst,
         L"First start a test run (load a type), then reopen this dialog.\r\nYou can use F5 to manually start a test "
         L"run.",
         L"First start a test run (load a type), then reopen this dialog.\r\nYou can use F5 to manually start a test "
         L"run."},
        {stemwood_text::HintsWritten,
         L"Some hints for settung up \u201CExternalError\u201D data have been written to output window, 'Parameter "
         L"Data Base' tab.",
         L"Some hints for settung up \u201CExternalError\u201D data have been written to output window, 'Parameter "
         L"Data Base' tab."},
        {stemwood_text::DispatcherAfterRestart,
         L"Changes of 'Dispatcher command' will take effect\nonly after program restart!",
         L"Changes of 'Dispatcher command' will take effect\nonly after program restart!"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.english);
        for (auto const& [language, text] : {std::pair{kGerman, c.german}, std::pair{kEnglish, c.english}}) {
            platform::SetResourceLanguage(language);
            EXPECT_EQ(StemwoodLoadString(c.id), CString(text)) << language;
        }
    }
    platform::SetResourceLanguage(0);
}

}  // namespace
