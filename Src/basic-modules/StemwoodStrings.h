#pragma once
// Texts of the plug-in's own string table, in the user-interface language, whichever library's
// resources the caller has chosen; unknown ids give an empty text.

#include "basic-modules/StemwoodEngineTextIds.h"
#include "platform/core/CString.h"

#include "basic-modules/StemwoodEngineExport.h"

STEMWOODENGINE_EXPORT CString StemwoodLoadString(unsigned int id);
// The text of the id with every "%1" (and "%2") replaced by the arguments.
STEMWOODENGINE_EXPORT void StemwoodFormatString(CString& out, unsigned int id, wchar_t const* text);
STEMWOODENGINE_EXPORT void StemwoodFormatString2(CString& out, unsigned int id, wchar_t const* text1,
                                                 wchar_t const* text2);
