#pragma once
// The window library of the archive: the pop-up scope last opened on a curve chunk.

#include "archive/CairnelUiExport.h"

class CnScopeBalloon;

namespace cairnelui {

// The pop-up scope of the last curve chunk shown; null before the first. Main thread only.
CAIRNELUI_EXPORT CnScopeBalloon* LastCurveBalloon();

}  // namespace cairnelui
