#pragma once
// The window library of the speed sources: the open windows of a source.

#include "speed-and-resampling/VarnockUiExport.h"

class CDrehzahlExportDlg;
class CDrehzahlQuelleBasis;

namespace varnockui {

// The export window made for the source; null before its first show. Main thread only.
VARNOCKUI_EXPORT CDrehzahlExportDlg* ExportWindowOf(CDrehzahlQuelleBasis const& source);

}  // namespace varnockui
