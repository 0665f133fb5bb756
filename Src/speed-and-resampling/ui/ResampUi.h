#pragma once
// The windows made for the resampling modules, the ratio checker, the camshaft source and the
// control-value display module.

#include "speed-and-resampling/VarnockUiExport.h"

class CResampContainer;
class CResampContainerDlg;
class CResampMultiGroup;
class CResampMultiGroupDlg;
class CUebersetzungsPruefer;
class CUebersetzungsPrueferDlg;
class CDrehzahlNockenwelleNp;
class CDrehzahlNockenwelleDlg;
class CFueGroeAnzeiger;
class CFueGroeEinfachDialog;
class CFueGroeEinfachOptDlg;

namespace varnockui {

// The window made for the module; null before its first show. Main thread only.
VARNOCKUI_EXPORT CResampContainerDlg* ContainerWindowOf(CResampContainer const& container);
VARNOCKUI_EXPORT CResampMultiGroupDlg* GroupWindowOf(CResampMultiGroup const& group);
VARNOCKUI_EXPORT CUebersetzungsPrueferDlg* RatioWindowOf(CUebersetzungsPruefer const& module);
VARNOCKUI_EXPORT CDrehzahlNockenwelleDlg* CamshaftWindowOf(CDrehzahlNockenwelleNp const& source);
VARNOCKUI_EXPORT CFueGroeEinfachDialog* GaugeWindowOf(CFueGroeAnzeiger const& module);
VARNOCKUI_EXPORT CFueGroeEinfachOptDlg* DisplaySettingsWindowOf(CFueGroeAnzeiger const& module);

}  // namespace varnockui
