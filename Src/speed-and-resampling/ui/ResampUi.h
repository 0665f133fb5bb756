#pragma once
// The windows made for the resampling modules, the ratio checker and the camshaft source.

#include "speed-and-resampling/VarnockUiExport.h"

class CResampContainer;
class CResampContainerDlg;
class CResampMultiGroup;
class CResampMultiGroupDlg;
class CUebersetzungsPruefer;
class CUebersetzungsPrueferDlg;
class CDrehzahlNockenwelleNp;
class CDrehzahlNockenwelleDlg;

namespace varnockui {

// The window made for the module; null before its first show. Main thread only.
VARNOCKUI_EXPORT CResampContainerDlg* ContainerWindowOf(CResampContainer const& container);
VARNOCKUI_EXPORT CResampMultiGroupDlg* GroupWindowOf(CResampMultiGroup const& group);
VARNOCKUI_EXPORT CUebersetzungsPrueferDlg* RatioWindowOf(CUebersetzungsPruefer const& module);
VARNOCKUI_EXPORT CDrehzahlNockenwelleDlg* CamshaftWindowOf(CDrehzahlNockenwelleNp const& source);

}  // namespace varnockui
