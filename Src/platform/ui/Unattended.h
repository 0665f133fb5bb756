#pragma once
// A program that runs with nobody at the screen (no display, or a test bench run by a script):
// modal dialogs end at once as Cancel and say so on the error output. Message boxes already
// answer with their default button without a display.

#include "platform/core/CString.h"

#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

PLATFORMUI_EXPORT void SetUnattended(bool unattended);
PLATFORMUI_EXPORT bool Unattended();
// True when the windowed layer runs (or will run) without a display.
PLATFORMUI_EXPORT bool RunsHeadless();

// The program ends (a signal asked for it): the message boxes and modal dialogs on the screen
// close as by the window manager's close (a box answers Cancel, else its only button, else No,
// else Abort; a dialog ends as Cancel), and those asked for from now on answer so at once. Any thread.
PLATFORMUI_EXPORT void EndModalWindows();
PLATFORMUI_EXPORT bool ModalWindowsEnding();

}  // namespace platform::ui
