#pragma once
// Picture export of graphic modules: the module's GDI drawing recorded in a metafile DC with the
// page's mapping, saved as SVG or PNG, or put on the clipboard (SVG and PNG, or PNG under the
// format "PNG"). Every failure is shown in a warning box; nothing is written then.

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/OrbelleUiExport.h"

namespace orbelle {

// Format 0 vector picture (SVG), else PNG; without `toFile` the clipboard. An empty file name
// asks for one.
ORBELLEUI_EXPORT void ExportModulePicture(CGraphMod& module, int format, bool toFile, CString fileName);
// The save dialog for the picture, starting in the project's "WmfExportDirectory"; the chosen
// file's folder is stored there. False when cancelled.
ORBELLEUI_EXPORT bool AskForPictureFilename(CGraphMod& module, int format, CString const& title, CString& fileName);
// The description of the picture: the title, a zero, the module name, two zeros; 200
// characters in all.
ORBELLEUI_EXPORT std::wstring PictureDescription(CString const& title, CString const& moduleName);

}  // namespace orbelle
