#pragma once
// The windows that the windowless library asks for: FenmarkUi fills the hook while it is loaded
// (platform::HookRegistration). Without it every question is answered as cancelled.

#include "platform/core/CString.h"
#include "platform/core/HookRegistration.h"
#include "platform/core/List.h"
#include "databases/FenmarkExport.h"

class CResultDbConnectionInfo;

class FENMARK_EXPORT FenmarkWindows {
public:
    virtual ~FenmarkWindows();
    // The connection dialog, modal, on a copy; true with the edited texts after OK.
    virtual bool AskConnectionSettings(CResultDbConnectionInfo& info) = 0;
    // The archive search path dialog, modal; true with the edited list after OK.
    virtual bool OrganiseSearchPaths(CStringList& paths) = 0;
    // The folder picker; true with the chosen folder after OK.
    virtual bool PickFolder(const CString& title, const CString& initialFolder, CString& folder) = 0;
    // The application's wait cursor on or off, while a connection is attempted.
    virtual void ShowWaitCursor(bool shown);
};

FENMARK_EXPORT void SetFenmarkWindows(FenmarkWindows* windows);
FENMARK_EXPORT FenmarkWindows* CurrentFenmarkWindows();

using FenmarkWindowsHook = platform::HookFunctions<FenmarkWindows, SetFenmarkWindows, CurrentFenmarkWindows>;

// A setting of the installation (HKEY_LOCAL_MACHINE\Software\Brenlo\Fenmark), or the fallback.
FENMARK_EXPORT CString FenmarkInstallationSetting(const wchar_t* name, const wchar_t* fallback);
