#pragma once
// The window library of the processing modules: its extension-module record, through which its
// dialogs take their templates, and the open window of a dialog state.

#include "platform/core/ExtensionModule.h"

#include "processing-modules/TessilUiExport.h"

class CDialog3d;

// Initialised when the library is loaded.
extern TESSILUI_EXPORT AFX_EXTENSION_MODULE TessilUiDLL;

namespace tessilui {

// The window made for a dialog state (a CProcModuleBaseDialog, CMuxFftDialog or
// CTransformSpectraDialog); null before the first show. Main thread only.
TESSILUI_EXPORT CDialog3d* WindowOf(void const* dialog);

}  // namespace tessilui
