#pragma once
// Texts of the plug-in's string table, in the user-interface language; unknown ids give an empty
// text.

#include "display-modules/PanoretEngineTextIds.h"
#include "platform/core/CString.h"

#include "display-modules/PanoretEngineExport.h"

PANORETENGINE_EXPORT CString PanoretLoadString(unsigned int id);
// The text of the id with every "%1" replaced by the argument.
PANORETENGINE_EXPORT void PanoretFormatStringInto(CString& out, unsigned int id, wchar_t const* argument);
