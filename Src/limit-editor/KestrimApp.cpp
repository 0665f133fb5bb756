/*
 * Turns the command line into options, opens the first database and passes the user's commands on
 * to the document. Start, the recent files, the open dialog and dropped files end in OpenFile,
 * which records a path once the document has taken it. Where an open document would be replaced,
 * SaveModified is asked first, and a false answer leaves it as it is. Language, look and window
 * layout are kept in the registry below one profile key. Exit has to come last: closing the
 * document may request a restore, and Exit carries that out afterwards.
 */
#include "limit-editor/KestrimApp.h"

#include "limit-editor/KestrimReplay.h"
#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ParamDbFiles.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/RegistryKey.h"
#include "platform/core/UiLanguage.h"
#include "file-services/FileOperations.h"

#include "platform/core/CodePage.h"
#include "platform/core/CommandLine.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

// The command numbers are typed out here and do not follow the Command enum, so a changed id must
// be changed in this text too. 32788, 32789, 32790 and 32809 are not in that enum: OnCommand
// passes them to the document's OnPolygonCommand.
const char* const kKestrimUsage =
    "Usage: Kestrim [file] [-attachdebug] [-replay FILE]\n"
    "\n"
    "Edits the limits of a parameter database: a SQLite file (.sqlite, or .mdb as benches name\n"
    "it; Access files are not read), or a .ksmp project file that names one. Without a file the\n"
    "database used last is opened, else a file dialog asks.\n"
    "\n"
    "  -attachdebug   show a box at start-up, so that a debugger can be attached\n"
    "  -replay FILE   run the user actions of FILE after the start: one a line,\n"
    "                   command ID             a command: 57600 new, 57601 open, 57603 save,\n"
    "                                          57604 save as, 57665 exit, 32812 save as project,\n"
    "                                          32835 versions, 32788 store the polygon,\n"
    "                                          32789 store it as a new one, 32790 undo its\n"
    "                                          changes, 32809 paste points\n"
    "                   file PATH              the answer to the next file dialog\n"
    "                   answer ok|cancel|yes|no  the answer to the next message box\n"
    "                   commit keep [COMMENT] | commit discard | commit cancel\n"
    "                                          the answer to the next commit dialog\n"
    "                   paste ok OFFSET | paste cancel\n"
    "                                          the answer to the next paste question\n"
    "                   polygon ID             makes the polygon ID the current one\n"
    "                   tree PATH              a double click on the navigation tree's item at\n"
    "                                          PATH (texts joined by /; */ first: at any depth)\n"
    "                   cell ROW COLUMN TEXT   TEXT typed into the table view's cell (column 0 x,\n"
    "                                          1 y)\n"
    "                   drag X Y X Y [cancel]  the plot's point at the first place dragged to\n"
    "                                          the second (cancel: let go with Ctrl held, the\n"
    "                                          point stays)\n"
    "                   mark PATH              writes an empty file at PATH\n"
    "                   wait PATH              waits until a file is at PATH\n"
    "                 lines starting with # are skipped; a line that cannot be done ends the\n"
    "                 program with exit code 1\n"
    "  -h, -help, --help  show this text and exit\n";

namespace {

constexpr wchar_t kAttachDebug[] = L"-attachdebug";

// Sections are subkeys of this key. CKestrimDoc holds the same path in g_registryKey for its
// "Project" section, so the two must change together.
constexpr wchar_t kProfileKey[] = L"Software\\Brenlo.Kestrim\\Kestrim";
// With four entries the recent files' commands run from 57616 to 57619.
constexpr int kRecentFiles = 4;

CString RegistryKeyOf(const wchar_t* section) { return CString(kProfileKey) + L"\\" + section; }

}  // namespace

// Reads the words from left to right and stops at the first error, so the options then hold just
// what came before it. The caller has to look at `error` before it uses the rest.
KestrimOptions ReadKestrimOptions(const std::vector<CString>& words) {
    KestrimOptions options;
    for (size_t i = 0; i < words.size(); ++i) {
        const CString& word = words[i];
        // Help does not end the loop: a bad word after it still sets `error`.
        if (platform::IsHelpOption(std::wstring_view(word.GetString()))) {
            options.help = true;
        } else if (word.CompareNoCase(kAttachDebug) == 0) {
            ++options.attachDebug;
        } else if (word == L"-replay") {
            // The word after -replay is taken as it stands, even when it begins with '-'. A second
            // -replay replaces the first one's file.
            if (i + 1 >= words.size()) {
                options.error = "-replay needs a file";
                return options;
            }
            // Steps over the value, which would otherwise be read again as a file name or an
            // option.
            options.replay = words[++i];
        } else if (word.GetLength() > 1 && word[0] == L'-') {
            // A single "-" does not get here, as its length is 1; it counts as a file name.
            options.error = "unknown option '" + platform::WideToUtf8(word.GetString()) + "'";
            return options;
        } else {
            options.files.push_back(word);
        }
    }
    return options;
}

// The document keeps a callback that holds `this`, which is one reason why the class must not be
// copied. With the callback set, a restore at exit is handed to SetRestoreOnExit and not done by
// the document itself.
CKestrimApp::CKestrimApp() : m_recent(CmdRecentFile, L"Recent File List", L"File%d", kRecentFiles) {
    m_document.SetRestoreRequest(
        [this](const CString& target, const CString& source) { SetRestoreOnExit(target, source); });
}

// A file named on the command line is returned unchecked, so that a wrong name ends in the
// document's error box. The remembered database is checked here, and when it is gone the user is
// asked for a file without an error.
CString CKestrimApp::StartFile(const KestrimOptions& options) {
    if (!options.files.empty())
        return options.files.front();
    const CString last = CKestrimDoc::LastUsedProject();
    return !last.IsEmpty() && FileIO::FileExists(last) ? last : CString();
}

// Starts from 1024, which stays the answer when the "Settings" key cannot be opened.
unsigned short CKestrimApp::UiLanguage() {
    CRegistryKey key;
    unsigned long language = 1024;
    if (key.Open(RegistryKeyOf(L"Settings")))
        key.GetIntValue(language, L"UiLanguage");
    return static_cast<unsigned short>(language);
}

// For 1024 nothing is called, so the thread keeps the language it has.
void CKestrimApp::ApplyUiLanguage() {
    const unsigned short language = UiLanguage();
    if (language != 1024)
        ::SetThreadUILanguage(language);
}

// The thread changes its language even when storing fails; the result speaks of the registry
// alone.
bool CKestrimApp::SetUiLanguage(unsigned short language) {
    ::SetThreadUILanguage(language);
    CRegistryKey key;
    return key.Create(RegistryKeyOf(L"Settings")) && key.SetIntValue(language, L"UiLanguage");
}

// The registry holds the look as an unsigned number. The casts here and in StoreApplicationLook
// undo each other, so that -1 is stored as 4294967295 and read back as -1.
int CKestrimApp::StoredApplicationLook(int defaultLook) {
    CRegistryKey key;
    unsigned long look = static_cast<unsigned long>(defaultLook);
    if (key.Open(RegistryKeyOf(L"Workspace")))
        key.GetIntValue(look, L"ApplicationLook");
    return static_cast<int>(look);
}

bool CKestrimApp::StoreApplicationLook(int look) {
    CRegistryKey key;
    return key.Create(RegistryKeyOf(L"Workspace")) &&
           key.SetIntValue(static_cast<unsigned long>(look), L"ApplicationLook");
}

CString CKestrimApp::StoredWorkspaceText(const wchar_t* name) {
    CRegistryKey key;
    CString text;
    if (key.Open(RegistryKeyOf(L"Workspace")))
        key.GetStringValue(text, name);
    return text;
}

bool CKestrimApp::StoreWorkspaceText(const wchar_t* name, const CString& text) {
    CRegistryKey key;
    return key.Create(RegistryKeyOf(L"Workspace")) && key.SetStringValue(text, name);
}

bool CKestrimApp::Start(const KestrimOptions& options) {
    for (int i = 0; i < options.attachDebug; ++i)
        AfxMessageBox(L"Jetzt ist die Gelegenheit, einen Debugger anzubinden!", MB_OK);
    // The list is read before any file is opened, because OpenFile adds to it and writes it back
    // at once; read later, the stored entries would be overwritten.
    m_recent.ReadList(kProfileKey);
    // Nobody waits at a replay: another writer's lock ends its step soon, with the reason.
    if (!options.replay.IsEmpty())
        m_document.SetLockWait(CKestrimReplay::kLockWaitMs);
    const CString file = StartFile(options);
    if (file.IsEmpty())
        return OpenWithDialog();
    return OpenFile(file);
}

// A path enters the list only after the document has opened it. The list is stored right away and
// does not wait for the exit.
bool CKestrimApp::OpenFile(const CString& path) {
    if (!m_document.OnOpenDocument(path))
        return false;
    m_recent.Add(path);
    StoreRecentFiles();
    return true;
}

void CKestrimApp::StoreRecentFiles() { m_recent.WriteList(kProfileKey); }

// The index comes from a command id and can lie past the end of a shorter list, hence the check.
// The list's OpenEntry gets two callbacks, one to open the path and one to store the list.
bool CKestrimApp::OpenRecentFile(int index) {
    if (index < 0 || index >= m_recent.GetCount())
        return false;
    // False here means that the user cancelled or that the save failed; the list and the open
    // document stay as they are.
    if (m_document.Connection() && !m_document.SaveModified(false))
        return false;
    return m_recent.OpenEntry(
        index, [this](const CString& path) { return OpenFile(path); }, [this] { StoreRecentFiles(); });
}

// The file is chosen before the question about unsaved changes, so that a cancelled file dialog
// never leads to a save or a discard.
bool CKestrimApp::OpenWithDialog() {
    platform::OpenFileRequest request;
    request.filter = platform::LoadLibraryString(kestrim::kOpenFilter);
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    CString path;
    if (!platform::AskOpenFileName(request, path))
        return false;
    if (m_document.Connection() && !m_document.SaveModified(false))
        return false;
    return OpenFile(path);
}

// Proposes the present name and folder. A different database path makes the document copy itself
// there and go on with the copy, while the present path means an ordinary commit.
bool CKestrimApp::SaveAs() {
    platform::SaveFileRequest request;
    request.fileName = CParamDbFiles::NameOf(m_document.ParamDbPath());
    request.initialFolder = CParamDbFiles::FolderOf(m_document.ParamDbPath());
    request.filter = platform::LoadLibraryString(kestrim::kSaveAsFilter);
    // ".sqlite" has seven characters, so a path ending in ".SQLITE" proposes sqlite and any other
    // ending proposes mdb.
    request.defaultExtension = m_document.ParamDbPath().Right(7).CompareNoCase(L".sqlite") == 0 ? L"sqlite" : L"mdb";
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CString path;
    if (!platform::AskSaveFileName(request, path) || !m_document.OnSaveDocument(path, false))
        return false;
    // The file saved under heads the recent files, as an opened one does.
    m_recent.Add(path);
    StoreRecentFiles();
    return true;
}

// Writes a small file that names the database. The database's own changes are neither saved nor
// committed by this.
bool CKestrimApp::SaveAsProject() {
    platform::SaveFileRequest request;
    request.fileName = L"KestrimProject.ksmp";
    request.defaultExtension = L"*.ksmp";
    request.filter = L"Kestrim Project Files (*.ksmp)|*.ksmp|All Files (*.*)|*.*||";
    request.flags = 0x800E;
    request.title = platform::LoadLibraryString(kestrim::kSaveProjectTitle);
    request.initialFolder = CParamDbFiles::FolderOf(m_document.ParamDbPath());
    CString path;
    return platform::AskSaveFileName(request, path) && m_document.SaveAsProject(path);
}

// True says that the id was known, not that the command succeeded: a cancelled dialog or a failed
// save returns true as well.
bool CKestrimApp::OnCommand(unsigned id) {
    switch (id) {
    // New shares the open dialog; no empty database is made.
    case CmdNew:
    case CmdOpen: OpenWithDialog(); return true;
    case CmdSave:
        if (m_document.Connection())
            m_document.OnSaveDocument(m_document.ParamDbPath(), false);
        return true;
    case CmdSaveAs:
        if (m_document.Connection())
            SaveAs();
        return true;
    case CmdSaveAsProject: SaveAsProject(); return true;
    case CmdVersions: m_document.ShowVersions(); return true;
    // A refused close sets the flag back to false, so an earlier request does not linger.
    case CmdAppExit: m_exitRequested = CanClose(); return true;
    default: return m_document.OnPolygonCommand(id);
    }
}

// Works through the names in order and hands archives on as they are met. An unsupported name ends
// the handling at that point, with the archives before it already handed on and the pane not
// shown.
void CKestrimApp::DropFiles(const std::vector<CString>& names) {
    bool archive = false;
    std::vector<CString> files;
    for (const CString& name : names) {
        if (name.Find(L".mzq") >= 0) {
            if (m_addArchive)
                m_addArchive(name);
            else
                PrWin::Output(platform::FormatLibraryString(kestrim::kNeedsWindowLibrary, {name}) + L"\n",
                              PrWin::CatParameterDataBase, PrWin::StyleLine);
            archive = true;
            continue;
        }
        // The parts are looked for anywhere in the path, with case counting. An .mdb file must
        // have "QDb.mdb" in its path: "LineQDb.mdb" passes, "Line.mdb" does not.
        if (name.Find(L"QDb.mdb") < 0 && name.Find(L".ksmp") < 0 && name.Find(L".sqlite") < 0) {
            AfxMessageBox(platform::FormatLibraryString(kestrim::kDropNotSupported, {name}), MB_OK | MB_ICONERROR);
            return;
        }
        files.push_back(name);
    }
    // One archive in the drop decides for the measurements pane; database files dropped along with
    // it are not opened.
    if (archive) {
        if (m_showMeasurements)
            m_showMeasurements();
    } else if (files.size() == 1) {
        if (m_document.SaveModified(false))
            OpenFile(files.front());
    } else if (files.size() > 1) {
        AfxMessageBox(platform::LoadLibraryString(kestrim::kDropOneFile), MB_OK | MB_ICONERROR);
    }
}

// Passing true means closing: a chosen discard then lets the window close, where it would
// otherwise keep the document open.
bool CKestrimApp::CanClose() { return m_document.SaveModified(true); }

// Only remembers the two paths, as copies; Exit does the move. A second call replaces the first
// pair.
void CKestrimApp::SetRestoreOnExit(const CString& target, const CString& source) {
    m_restoreTarget = target;
    m_restoreSource = source;
    m_restorePending = true;
}

// The pending flag is tested after OnCloseDocument, because that call is what sets it through the
// restore callback. The document's connection is closed by then, so the database file can be
// replaced.
int CKestrimApp::Exit() {
    m_document.OnCloseDocument();
    if (!m_restorePending)
        return 0;
    // Cleared before the move, so that a second call does not try it again, whether or not the
    // move succeeded.
    m_restorePending = false;
    CString failure;
    if (CParamDbFiles::MoveDurably(m_restoreSource, m_restoreTarget, failure))
        return 0;
    AfxMessageBox(platform::FormatLibraryString(kestrim::kRestoreFailed, {m_restoreTarget, failure}),
                  MB_OK | MB_ICONERROR);
    return 1;
}
