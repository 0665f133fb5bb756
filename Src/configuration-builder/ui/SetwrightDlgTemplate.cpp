// The dialog's template in English and in German; the user's language chooses.

#include "configuration-builder/ui/SetwrightDlg.h"

#include "platform/core/Resources.h"

#include <utility>

namespace {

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

constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kLabel = SS_LEFT | WS_VISIBLE;

DialogTemplate MakeTemplate(const Texts& t) {
    DialogTemplate result{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER,
                          0,
                          0,
                          0,
                          320,
                          264,
                          t.caption,
                          L"MS Shell Dlg",
                          8,
                          {}};
    // Six labelled edit fields, one under the other.
    const std::pair<const wchar_t*, UINT> fields[] = {
        {t.workingDir, IDC_WORKING_DIR},
        {t.baseFile, IDC_BASE_FILE},
        {t.resultFile, IDC_RESULT_FILE},
        {t.generalFolders, IDC_GENERAL_FOLDERS},
        {t.additionalFolders, IDC_ADDITIONAL_FOLDERS},
        {t.additionalCommands, IDC_ADDITIONAL_COMMANDS},
    };
    short y = 7;
    for (const auto& [label, id] : fields) {
        result.items.push_back({WC_STATIC, static_cast<UINT>(-1), label, kLabel, 10, y, 300, 9});
        result.items.push_back({WC_EDIT, id, L"", kEdit, 10, static_cast<short>(y + 10), 300, 14});
        y = static_cast<short>(y + 30);
    }
    result.items.push_back({WC_BUTTON, IDC_DO_IT, t.doIt, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 10, 189, 60, 16});
    result.items.push_back({WC_EDIT, IDC_MESSAGE, L"",
                            ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_BORDER | WS_VISIBLE, 80, 189, 230, 48});
    result.items.push_back({WC_BUTTON, IDOK, t.done, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 200, 244, 52, 14});
    result.items.push_back({WC_BUTTON, IDCANCEL, t.cancel, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 258, 244, 52, 14});
    return result;
}

}  // namespace

const DialogTemplate& SetwrightDialogTemplate() {
    static const DialogTemplate english = MakeTemplate(kEnglish);
    static const DialogTemplate german = MakeTemplate(kGerman);
    return PRIMARYLANGID(platform::GetResourceLanguage()) == LANG_GERMAN ? german : english;
}
