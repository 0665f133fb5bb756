#pragma once

#include "dialog-toolkit/ui/Dialog3d.h"

#include "processing-modules/TessilUiExport.h"

namespace tessilui {

// The window made for a channel module's dialog state; null before the first show. Main thread
// only.
TESSILUI_EXPORT CDialog3d* ChannelWindowOf(void const* dialog);

}  // namespace tessilui
