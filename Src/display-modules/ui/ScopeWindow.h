#pragma once
// The scope window (of a scope or track scope) and the data-sources or track-choice dialog of a
// module, for the tools and tests that look at it: its frame and plot view while it is open, else
// null. Main thread only.

#include "display-modules/PanoretUiExport.h"

class CnScopeView;
class CScopeModule;
class CScopeModuleDialog;
class CStandaloneFrameWnd;
class CTrackScopeDialog;
class CTrackScopeModule;

namespace panoret {
class ScopeFrameOwner;
}

namespace panoretui {

PANORETUI_EXPORT CStandaloneFrameWnd* ScopeFrame(panoret::ScopeFrameOwner const& module);
PANORETUI_EXPORT CnScopeView* ScopeViewOf(panoret::ScopeFrameOwner const& module);
// The module's data-sources dialog once it was shown, else null.
PANORETUI_EXPORT CScopeModuleDialog* SourcesDialog(CScopeModule const& module);
// The track scope's choice dialog once it was shown, else null.
PANORETUI_EXPORT CTrackScopeDialog* TrackChoiceDialog(CTrackScopeModule const& module);

}  // namespace panoretui
