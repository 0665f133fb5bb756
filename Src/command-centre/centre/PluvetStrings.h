#pragma once
// Texts of the plug-in's own string table, in the user-interface language; unknown ids give an
// empty text.

#include "command-centre/PluvetEngineTextIds.h"
#include "platform/core/CString.h"
#include "command-centre/PluvetEngineExport.h"

PLUVETENGINE_EXPORT CString PluvetLoadString(unsigned int id);
// The text of the id with every "%1" replaced by the argument.
PLUVETENGINE_EXPORT void PluvetFormatString(CString& out, unsigned int id, wchar_t const* argument);
