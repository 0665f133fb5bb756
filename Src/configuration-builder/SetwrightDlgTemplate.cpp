// The dialog's template in English and in German; the user's language chooses.

#include "configuration-builder/SetwrightDlg.h"

#include "platform/core/Resources.h"

namespace {

// Both tables below fill this by position, and the members share one type, so a swapped or
// inserted entry still compiles and only shows as a wrong caption. A new member needs its text at
// the same place in both tables.
struct Texts {
    const wchar_t* caption;
    const wchar_t* workingDir;
    const wchar_t* baseFile;
    const wchar_t* resultFile;
    const wchar_t* generalFolders;
    const wchar_t* additionalFolders;
    const wchar_t* additionalCommands;
    const wchar_t* doIt;
    const wchar_t* done;
    const wchar_t* cancel;
};

const Texts kEnglish{L"Configuration Builder",
                     L"Working directory:",
                     L"Configuration base file (\"ConfInclude\"):",
                     L"Name of desired result file:",
                     L"Folder for general configuration source files:",
                     L"Folder for additional source files (has precedence over general sources):",
                     L"Additional preprocessor commands:",
                     L"Do it!",
                     L"Done",
                     L"Cancel"};

const Texts kGerman{L"Configuration Builder",
                    L"Arbeitsverzeichnis:",
                    L"Konfigurations-Quelldatei (\"ConfInclude\"):",
                    L"Name des gewünschten Ergebnisses:",
                    L"Verzeichnis für allgemeine Quellen:",
                    L"Verzeichnis für zusätzliche Quellen (mit Vorrang vor den allgemeinen Quellen):",
                    L"Zusätzliche Präprozessor-Kommandos:",
                    L"Los geht's!",
                    L"Fertig",
                    L"Abbrechen"};

// ES_AUTOHSCROLL lets an entry grow past the visible width of its field, which a long path soon
// does.
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// Without WS_TABSTOP the Tab key goes from field to field and passes over the labels.
constexpr DWORD kLabel = SS_LEFT | WS_VISIBLE;

// Both languages share this one layout, so every label has to fit its width in the longer of the
// two texts. The six input rows are 30 units apart, each field 10 below its label: the third label
// lies at 67, its field at 77, and the fourth row starts at 97. The order of the entries is also
// the tab order, so a new control belongs where the user should reach it. Labels carry the id -1
// because no code has to address them; the other controls need an id of their own.
DialogTemplate MakeTemplate(const Texts& t) {
    return DialogTemplate{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER,
        0, 0, 0, 320, 264, t.caption, L"MS Shell Dlg", 8,
        {
            {WC_STATIC, static_cast<UINT>(-1), t.workingDir, kLabel, 10, 7, 300, 9},
            {WC_EDIT, IDC_WORKING_DIR, L"", kEdit, 10, 17, 300, 14},
            {WC_STATIC, static_cast<UINT>(-1), t.baseFile, kLabel, 10, 37, 300, 9},
            {WC_EDIT, IDC_BASE_FILE, L"", kEdit, 10, 47, 300, 14},
            {WC_STATIC, static_cast<UINT>(-1), t.resultFile, kLabel, 10, 67, 300, 9},
            {WC_EDIT, IDC_RESULT_FILE, L"", kEdit, 10, 77, 300, 14},
            {WC_STATIC, static_cast<UINT>(-1), t.generalFolders, kLabel, 10, 97, 300, 9},
            {WC_EDIT, IDC_GENERAL_FOLDERS, L"", kEdit, 10, 107, 300, 14},
            {WC_STATIC, static_cast<UINT>(-1), t.additionalFolders, kLabel, 10, 127, 300, 9},
            {WC_EDIT, IDC_ADDITIONAL_FOLDERS, L"", kEdit, 10, 137, 300, 14},
            {WC_STATIC, static_cast<UINT>(-1), t.additionalCommands, kLabel, 10, 157, 300, 9},
            {WC_EDIT, IDC_ADDITIONAL_COMMANDS, L"", kEdit, 10, 167, 300, 14},
            {WC_BUTTON, IDC_DO_IT, t.doIt, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 10, 189, 60, 16},
            {WC_EDIT, IDC_MESSAGE, L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_BORDER | WS_VISIBLE,
             80, 189, 230, 48},
            {WC_BUTTON, IDOK, t.done, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 200, 244, 52, 14},
            {WC_BUTTON, IDCANCEL, t.cancel, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 258, 244, 52, 14},
        }};
}

}  // namespace

// The first call builds both templates, whatever the language, and they live until the program
// ends, so the returned reference stays valid for the caller. The language is asked anew on each
// call.
const DialogTemplate& SetwrightDialogTemplate() {
    static const DialogTemplate english = MakeTemplate(kEnglish);
    static const DialogTemplate german = MakeTemplate(kGerman);
    // PRIMARYLANGID drops the regional part, so Austrian or Swiss German gets the German texts
    // too; every language other than German falls back to English.
    return PRIMARYLANGID(platform::GetResourceLanguage()) == LANG_GERMAN ? german : english;
}
