#pragma once
// Texts of the plug-in's own string table, in the user-interface language, whichever library's
// resources the caller has chosen; unknown ids give an empty text.

#include "platform/core/CString.h"

#include "basic-modules/StemwoodEngineExport.h"

STEMWOODENGINE_EXPORT CString StemwoodLoadString(unsigned int id);
// The text of the id with every "%1" (and "%2") replaced by the arguments.
STEMWOODENGINE_EXPORT void StemwoodFormatString(CString& out, unsigned int id, wchar_t const* text);
STEMWOODENGINE_EXPORT void StemwoodFormatString2(CString& out, unsigned int id, wchar_t const* text1,
                                                 wchar_t const* text2);

namespace stemwood_text {
constexpr unsigned int Done = 18;
constexpr unsigned int TablesInDatabase = 19;
constexpr unsigned int ContentOfTable = 20;
constexpr unsigned int ChangeFailed = 21;
constexpr unsigned int OpenTableFailed = 22;
constexpr unsigned int Settings = 28;
constexpr unsigned int OpenInspector = 29;
constexpr unsigned int OpenExtError = 30;
constexpr unsigned int SeeOutputWindow = 33;
constexpr unsigned int CreateDefaultEntry = 34;
}  // namespace stemwood_text
