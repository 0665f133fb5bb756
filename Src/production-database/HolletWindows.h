#pragma once
// The hook through which the window library (HolletUi) opens the library's dialogs (the
// connection dialog on one settings object, the list dialog on a settings list and the
// collector's modeless dialog) and shows the wait cursor. HolletUi registers its implementation when it loads; without one,
// a call that would open a window reports on the output window and does nothing (a modal dialog
// then counts as cancelled). Main thread only.

#include "production-database/HolletExport.h"

class CDatabaseConnectionData;
class CDatabaseConnectionDataList;
class CProdDbCollectorDialog;
class CCmdUI;

namespace hollet {

class HOLLET_EXPORT HolletWindows {
public:
    virtual ~HolletWindows() = default;

    // Runs the connection dialog modally on the settings: 1 Apply, 2 Cancel.
    virtual int RunConnectionDialog(CDatabaseConnectionData& settings) = 0;
    // Runs the list dialog modally on the list: 1 when closed.
    virtual int RunConnectionListDialog(CDatabaseConnectionDataList& list) = 0;
    // Shows the collector's dialog, or brings it forward; false when it could not be made.
    virtual bool ShowCollectorDialog(CProdDbCollectorDialog& dialog) = 0;
    // The collector's dialog shows the dialog object's values again (when it is shown).
    virtual void RefreshCollectorDialog(CProdDbCollectorDialog& dialog) = 0;
    // Destroys the collector's dialog when it was made.
    virtual void CloseCollectorDialog(CProdDbCollectorDialog& dialog) = 0;
    // Sets the check mark of a menu item (null: nothing).
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // The wait cursor: a Begin and an End pair up; nested waits keep it until the outermost ends.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

// The wait cursor for the lifetime of the object, when the window library is loaded.
class HOLLET_EXPORT WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HolletWindows* m_windows;
};

// Registers the implementation (null removes it).
HOLLET_EXPORT void RegisterHolletWindows(HolletWindows* windows);
HOLLET_EXPORT HolletWindows* GetHolletWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
HOLLET_EXPORT HolletWindows* HolletWindowsOrReport(wchar_t const* what);

}  // namespace hollet
