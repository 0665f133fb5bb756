#pragma once
// The test course's window for the tools and tests that look at it: its frame and tile view
// while it is open, else null. Main thread only.

#include "display-modules/PanoretUiExport.h"

class CSchogettenView;
class CStandaloneFrameWnd;
class CTestVerlaufsModul;

namespace panoretui {

PANORETUI_EXPORT CStandaloneFrameWnd* CourseFrame(CTestVerlaufsModul const& module);
PANORETUI_EXPORT CSchogettenView* CourseViewOf(CTestVerlaufsModul const& module);

}  // namespace panoretui
