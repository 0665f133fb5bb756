#pragma once
// The storage module's windows as the window library holds them; null before the first opening.
// Main thread only.

#include "archive/CairnelUiExport.h"

class CArchivInhaltDialog;
class CStorageDialog3;
class CStorageModule;

namespace cairnelui {

CAIRNELUI_EXPORT CStorageDialog3* StorageSettingsWindowOf(CStorageModule const& module);
CAIRNELUI_EXPORT CArchivInhaltDialog* StorageOptionsWindowOf(CStorageModule const& module);

}  // namespace cairnelui
