#pragma once
// The hook through which the window library of the archive (CairnelUi) shows the windows of the
// content manager and the reloader: the reloader's dialog and the dialog that asks for the folder
// of a missing file (their progress windows come through ArchivFortschritt.h). Without a
// registered implementation no window opens: the reloader works without its dialog and no folder
// is chosen. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>

#include "archive/CairnelExport.h"

class CArchiveReloader;

namespace cairnel {

class CAIRNEL_EXPORT ManagerWindows {
public:
    virtual ~ManagerWindows() = default;

    // The reloader's dialog: shown the first time, brought to the front afterwards.
    virtual void ShowReloader(CArchiveReloader& reloader) = 0;
    // The reloader's outcome changed: an open dialog shows it again.
    virtual void ReloaderChanged(CArchiveReloader& reloader) = 0;
    // The wait cursor on an open dialog while data are loaded.
    virtual void ReloaderBusy(CArchiveReloader& reloader, bool busy) = 0;
    // The reloader ends: its dialog goes with it.
    virtual void ForgetReloader(CArchiveReloader const& reloader) = 0;

    // Tells that `file` was not found and lets the user choose another search folder; IDOK (1)
    // with the folder changed, or IDCANCEL (2).
    virtual int AskSearchFolder(CString const& file, CString& folder) = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterManagerWindows(ManagerWindows* windows);
CAIRNEL_EXPORT ManagerWindows* GetManagerWindows();

}  // namespace cairnel
