#pragma once
// The hook through which the window library of the archive (CairnelUi) shows the windows of the
// content manager and the reloader: progress windows of long work, the reloader's dialog and the
// dialog that asks for the folder of a missing file. Without a registered implementation no
// window opens: no progress is shown, the reloader works without its dialog and no folder is
// chosen. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>

#include "archive/CairnelExport.h"

class CArchiveReloader;

namespace cairnel {

// A progress window, hidden until it is shown.
class CAIRNEL_EXPORT ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void Caption(CString const& text) = 0;
    virtual void Range(int maximum) = 0;
    virtual void Show() = 0;
    virtual void Step() = 0;
    // True once the user asked to cancel.
    virtual bool CancelAsked() const = 0;
    virtual void Hide() = 0;
    // Its window, for owners that place or inspect it; null when it has none.
    virtual HWND Window() const { return nullptr; }
};

class CAIRNEL_EXPORT ManagerWindows {
public:
    virtual ~ManagerWindows() = default;

    // A new progress window, with a Cancel button when `cancellable`.
    virtual std::unique_ptr<ProgressWindow> OpenProgress(bool cancellable) = 0;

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
