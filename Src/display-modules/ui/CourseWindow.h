#pragma once
// The test course's window and options dialog for the tools and tests that look at it: its
// frame and tile view while it is open, else null. Main thread only.

#include "display-modules/PanoretUiExport.h"

class CSchogettenView;
class CStandaloneFrameWnd;
class CTestVerlaufsOptDlg;
class CTestVerlaufsModul;

namespace panoretui {

PANORETUI_EXPORT CStandaloneFrameWnd* CourseFrame(CTestVerlaufsModul const& module);
PANORETUI_EXPORT CSchogettenView* CourseViewOf(CTestVerlaufsModul const& module);
// The module's options dialog once it was shown, else null.
PANORETUI_EXPORT CTestVerlaufsOptDlg* CourseOptionsDialog(CTestVerlaufsModul const& module);

}  // namespace panoretui
