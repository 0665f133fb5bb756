#pragma once
// The window library of the archive: the pop-up scope last opened on a curve chunk.

#include "archive/CairnelUiExport.h"

class CModuleTree;
class CnScopeBalloon;
class CStoreModuleTree;

namespace cairnelui {

// The pop-up scope of the last curve chunk shown; null before the first. Main thread only.
CAIRNELUI_EXPORT CnScopeBalloon* LastCurveBalloon();
// The window opened on a reader's chunk-object tree; null before the first. Main thread only.
CAIRNELUI_EXPORT CModuleTree* ChunkTreeWindowOf(CStoreModuleTree const& tree);

}  // namespace cairnelui
