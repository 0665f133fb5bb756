#pragma once
// The scope window and data-sources dialog of a module, for the tools and tests that look at it: its frame and plot
// view while it is open, else null. Main thread only.

#include "display-modules/PanoretUiExport.h"

class CnScopeView;
class CScopeModule;
class CScopeModuleDialog;
class CStandaloneFrameWnd;

namespace panoretui {

PANORETUI_EXPORT CStandaloneFrameWnd* ScopeFrame(CScopeModule const& module);
PANORETUI_EXPORT CnScopeView* ScopeViewOf(CScopeModule const& module);
// The module's data-sources dialog once it was shown, else null.
PANORETUI_EXPORT CScopeModuleDialog* SourcesDialog(CScopeModule const& module);

}  // namespace panoretui
