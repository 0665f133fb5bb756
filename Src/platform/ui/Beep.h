#pragma once
// Hears MessageBeep: with a hook installed the beep goes to it instead of the speaker (tests
// count beeps this way).

#include "platform/core/WinTypes.h"

#include <functional>
#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

using BeepHook = std::function<void(UINT type)>;
// Installs the hook (an empty function removes it); returns the previous one.
PLATFORMUI_EXPORT BeepHook SetBeepHook(BeepHook hook);
// Calls the hook with the beep's type; false when none is installed.
PLATFORMUI_EXPORT bool BeepToHook(UINT type);

}  // namespace platform::ui
