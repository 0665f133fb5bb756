#pragma once
// CKestrimApp: the limit editor's application without windows: the command line, the file it
// starts on (the one named, else the database used last, else the file-open dialog), the
// commands of the application and the document, and the exit, which puts a discarded
// database back from its backup once the document's connection is closed.
//
// The program's window layer creates one, starts it, routes its commands to OnCommand and ends
// with Exit. Threads: the main thread only.

#include "limit-editor/KestrimDoc.h"

#include "platform/core/CString.h"
#include "platform/core/RecentFileList.h"

#include <functional>
#include <string>
#include <vector>
#include "limit-editor/KestrimEngineExport.h"

struct KESTRIMENGINE_EXPORT KestrimOptions {
    std::vector<CString> files;
    int attachDebug = 0;  // the number of "-attachdebug" words, any letter case
    CString replay;       // -replay FILE
    bool help = false;
    std::string error;  // an unknown option or a missing value
};

// The program's usage text (--help).
KESTRIMENGINE_EXPORT extern const char* const kKestrimUsage;
// Exit code of a command line that cannot be read.
constexpr int kKestrimExitUsage = 2;

KESTRIMENGINE_EXPORT KestrimOptions ReadKestrimOptions(const std::vector<CString>& words);

class KESTRIMENGINE_EXPORT CKestrimApp {
public:
    // Command ids.
    enum Command : unsigned {
        CmdNew = 57600,
        CmdOpen = 57601,
        CmdSave = 57603,
        CmdSaveAs = 57604,
        CmdAppExit = 57665,
        CmdSaveAsProject = 32812,
        CmdVersions = 32835,
        // The first of the recent files' commands, one per entry.
        CmdRecentFile = 57616
    };

    CKestrimApp();
    CKestrimApp(const CKestrimApp&) = delete;
    CKestrimApp& operator=(const CKestrimApp&) = delete;

    CKestrimDoc& Document() { return m_document; }

    // The start-up's file part: a box per "-attachdebug", then the file opened. False when no
    // file is opened (the program then ends).
    bool Start(const KestrimOptions& options);
    // The file the start opens without asking: the first one named, else the database used
    // last when it still exists; empty when the user must be asked.
    static CString StartFile(const KestrimOptions& options);
    // 1024 when none was chosen.
    static unsigned short UiLanguage();
    // The stored language, when one was chosen, becomes the thread's; the program does this
    // before it makes the main frame, so that the ribbon and the panes are built in it.
    static void ApplyUiLanguage();
    // Stores the language ("Settings", "UiLanguage") and reads the thread's texts in it (1024:
    // the user's default). False when it cannot be stored.
    static bool SetUiLanguage(unsigned short language);
    // The look of the windows, "ApplicationLook" of the profile (the default when none stored).
    static int StoredApplicationLook(int defaultLook);
    static bool StoreApplicationLook(int look);
    // A text of the window layout (the frame's place, its panes' sizes), "Workspace" of the
    // profile; empty when none is stored.
    static CString StoredWorkspaceText(const wchar_t* name);
    static bool StoreWorkspaceText(const wchar_t* name, const CString& text);

    // Files dropped on the main window, in their order: archives (".mzq") go to the measurements
    // pane, a single project or parameter database ("QDb.mdb", ".ksmp", ".sqlite") is opened,
    // any other name stops the handling with a message.
    void DropFiles(const std::vector<CString>& names);
    // The measurements pane's part of a drop: an archive added, and the pane shown at the end.
    using ArchiveDrop = std::function<void(const CString&)>;
    void SetArchiveDrop(ArchiveDrop add, std::function<void()> show) {
        m_addArchive = std::move(add);
        m_showMeasurements = std::move(show);
    }

    // The recent files (four, newest first), kept in the profile and read by the start; commands
    // from 57616 on open them.
    CRecentFileList& RecentFiles() { return m_recent; }
    // Entry `index` opened (the document's changes asked about first); an entry that does not
    // open leaves the list.
    bool OpenRecentFile(int index);

    // False for a command id that is not the application's or the document's.
    bool OnCommand(unsigned id);
    // The exit was asked for (command 57665) and the document let it.
    bool ExitRequested() const { return m_exitRequested; }
    // Before the main window closes: false keeps it open.
    bool CanClose();

    void SetRestoreOnExit(const CString& target, const CString& source);
    bool RestorePending() const { return m_restorePending; }
    // Closes the document and carries out a pending restore. 0, or 1 when the restore failed
    // (reported; the backup stays).
    int Exit();

private:
    bool OpenWithDialog();
    // The document opens the file; when it did, the file heads the recent files.
    bool OpenFile(const CString& path);
    void StoreRecentFiles();
    bool SaveAs();
    bool SaveAsProject();

    CKestrimDoc m_document;
    CRecentFileList m_recent;
    CString m_restoreTarget;
    CString m_restoreSource;
    bool m_restorePending = false;
    bool m_exitRequested = false;
    ArchiveDrop m_addArchive;
    std::function<void()> m_showMeasurements;
};
