#pragma once
// The hook through which the library's window library (PellionUi) reaches windows: the entries
// of a data box's context menu, the display-options sheet and the progress bar. PellionUi registers its implementation when it loads. Without
// one, a call that needs a window reports on the output window and does nothing. Main thread
// only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <functional>

class CContainerProgress;
class CDarstellOptionen;
class CMenu;
class CWnd;

namespace pellion {

class PELLION_EXPORT PellionWindows {
public:
    virtual ~PellionWindows() = default;

    // Context-menu entries: the number of entries, an entry inserted by position before
    // `position` (-1 appends), and an entry found by its identifier greyed.
    virtual int MenuCount(CMenu* menu) = 0;
    virtual void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text) = 0;
    virtual void DisableMenuEntry(CMenu* menu, unsigned id) = 0;
    // The display-options sheet, modal, first showing page optionen.startSeite; confirmed, it
    // writes the pages' controls into `optionen`. IDOK or IDCANCEL.
    virtual int DarstellOptionenZeigen(CDarstellOptionen& optionen, CWnd* eltern) = 0;
    // Runs the work under an interruptible progress bar, with the bar's progress container;
    // the work's result. A cancel reaches the caller as the work's CUserInterruption.
    virtual int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) = 0;
};

// Registers the implementation (null removes it).
PELLION_EXPORT void RegisterPellionWindows(PellionWindows* windows);
PELLION_EXPORT PellionWindows* GetPellionWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
PELLION_EXPORT PellionWindows* PellionWindowsOrReport(wchar_t const* what);

}  // namespace pellion
