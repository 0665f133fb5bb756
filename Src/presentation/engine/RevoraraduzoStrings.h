#pragma once
// Texts of the viewer's string table, in the user-interface language; "%1" filled with one text.

#include "presentation/RevoraraduzoEngineTextIds.h"
#include "platform/core/CString.h"

#include "presentation/RevoraraduzoEngineExport.h"

REVORARADUZOENGINE_EXPORT CString RevoraraduzoString(unsigned id);
REVORARADUZOENGINE_EXPORT CString RevoraraduzoFormat(unsigned id, wchar_t const* text);
