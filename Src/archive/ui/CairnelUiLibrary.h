#pragma once
// The window library of the archive: its extension-module record and the pop-up scope last
// opened on a curve chunk.

#include "platform/core/ExtensionModule.h"

#include "archive/CairnelUiExport.h"

class CModuleTree;
class CnScope;
class CnScopeBalloon;
class CStoreModuleTree;

namespace cairnel {
class CurveExportPlot;
}

// The library's extension-module record, through which its dialogs find their templates;
// initialised when the library is loaded.
extern CAIRNELUI_EXPORT AFX_EXTENSION_MODULE CairnelUiDLL;

namespace cairnelui {

// The pop-up scope of the last curve chunk shown; null before the first. Main thread only.
CAIRNELUI_EXPORT CnScopeBalloon* LastCurveBalloon();
// The window opened on a reader's chunk-object tree; null before the first. Main thread only.
CAIRNELUI_EXPORT CModuleTree* ChunkTreeWindowOf(CStoreModuleTree const& tree);

// The plot of a curve export module's plot frame; null while it has no frame. Main thread only.
CAIRNELUI_EXPORT CnScope* CurveExportScope(cairnel::CurveExportPlot const* plot);

}  // namespace cairnelui
