#pragma once
// The window library of the audio modules: the open window of a module.

#include "audio/SondrelUiExport.h"

class CSoundCardInput;
class CSoundCardInputWindow;

namespace sondrelui {

// The window made for the module; null before its first show. Main thread only.
SONDRELUI_EXPORT CSoundCardInputWindow* WindowOf(CSoundCardInput const& module);

}  // namespace sondrelui
