#pragma once
// The settings windows made for the derived speed sources, the zero-pulse marker and the pulse
// generators.

#include "speed-and-resampling/VarnockUiExport.h"

class CDerivedSourceDlg;
class CModule;

namespace varnockui {

// The window made for the module; null before its first show. Main thread only.
VARNOCKUI_EXPORT CDerivedSourceDlg* DerivedWindowOf(CModule const& module);

}  // namespace varnockui
