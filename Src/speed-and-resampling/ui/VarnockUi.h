#pragma once
// The window library of the speed sources: the windows made for a source.

#include "speed-and-resampling/VarnockUiExport.h"

class CDrehzahlExportDlg;
class CDrehzahlQuelleBasis;
class CDrehzahlQuelleStandard;
class CDrehzahlQuelleStandardDlg;
class CFueGroeBasis;
class CFueGroeEinfachDialog;
class CFueGroeEinfachOptDlg;

namespace varnockui {

// The export window made for the source; null before its first show. Main thread only.
VARNOCKUI_EXPORT CDrehzahlExportDlg* ExportWindowOf(CDrehzahlQuelleBasis const& source);
// The settings window made for the pulse-channel source; null before its first show.
VARNOCKUI_EXPORT CDrehzahlQuelleStandardDlg* SettingsWindowOf(CDrehzahlQuelleStandard const& source);
// The gauge window made for the control-value module; null before its first show.
VARNOCKUI_EXPORT CFueGroeEinfachDialog* DisplayWindowOf(CFueGroeBasis const& module);
// The settings window made for the control-value module; null before its first show.
VARNOCKUI_EXPORT CFueGroeEinfachOptDlg* OptionsWindowOf(CFueGroeBasis const& module);

}  // namespace varnockui
