#pragma once
// The traffic-light window: a stand-alone frame with the result view, one per traffic-light
// module, made by the window hook that VerdanUi fills. Main thread only.

#include "evaluation/VerdanUiExport.h"

class CAmpelModul;
class CAmpelView;
class CStandaloneFrameWnd;

namespace verdanui {

// The module's frame and its view while the window is open, else null.
VERDANUI_EXPORT CStandaloneFrameWnd* AmpelFrame(CAmpelModul const& module);
VERDANUI_EXPORT CAmpelView* AmpelView(CAmpelModul const& module);

}  // namespace verdanui
