#pragma once
// Texts of the library's own string table in the user-interface language, with "%1" and "%2"
// replaced; unknown ids give an empty text.

#include "graphic-modules/OrbelleTextIds.h"
#include "graphic-modules/OrbelleExport.h"

#include "platform/core/CString.h"

ORBELLE_EXPORT CString OrbelleLoadString(unsigned int id);
// The text from this library's table, else from the table of another loaded library that has
// the id (the texts of modules' special menu entries live in their own libraries).
ORBELLE_EXPORT CString OrbelleOrLibraryString(unsigned int id);
ORBELLE_EXPORT CString OrbelleFormatString(unsigned int id, wchar_t const* a1);
ORBELLE_EXPORT CString OrbelleFormatString2(unsigned int id, wchar_t const* a1, wchar_t const* a2);
ORBELLE_EXPORT void OrbelleFormatStringInto(CString& out, unsigned int id, wchar_t const* a1);
