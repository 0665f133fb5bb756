#pragma once
// The table window: a standalone frame with the extended list view of the result views, showing
// the table window module's rows, one per module, made by the window hook that VerdanUi fills.
// Main thread only.

#include "evaluation/VerdanUiExport.h"

class CImageList;
class CStandaloneFrameWnd;
class CTableWindowModule;
class CTableWindowSettingsDlg;
class CXListView;

namespace verdanui {

// The module's frame and view while its window is open, else null.
VERDANUI_EXPORT CStandaloneFrameWnd* TableFrame(CTableWindowModule const& module);
VERDANUI_EXPORT CXListView* TableView(CTableWindowModule const& module);
// The module's settings dialog once it was shown, else null.
VERDANUI_EXPORT CTableWindowSettingsDlg* TableSettingsDialog(CTableWindowModule const& module);
// The row icons (bitmap 10022 cut into 15 x 15 images: 0 empty, 4 a red ball), made on first use.
VERDANUI_EXPORT CImageList& TableRowIcons();

}  // namespace verdanui
