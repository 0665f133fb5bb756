#pragma once
// The states of a popup's items from a command target's update handlers, as a menu asks them
// when it opens; with auto-disable, items without a handler (below the system ids) go grey.

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace platform::ui {

void UpdateMenuStates(CMenu& popup, CCmdTarget* target, bool autoDisable);

}  // namespace platform::ui
