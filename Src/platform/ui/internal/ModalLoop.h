#pragma once
// The nested message loop of modal windows (dialogs, property sheets). Internal to platform/ui.

#include "platform/core/Wnd.h"

#include <functional>

namespace platform::ui {

// Runs wnd modally over its owner (parent's top-level window, else the main window): the owner
// is disabled, create(owner) makes the window hidden, then it is shown and served by a nested
// message loop until `ended` is set or the window goes; the window is then destroyed and the
// owner enabled and activated again. Runs on the Qt thread (called elsewhere, it waits there).
// Returns `result`, -1 when the window cannot be made.
INT_PTR RunModal(CWnd& wnd, CWnd* parent, bool& modal, bool& ended, INT_PTR& result,
                 const std::function<bool(HWND owner)>& create);

}  // namespace platform::ui
