#pragma once
// Texts of the plug-in's own string table, in the user-interface language; unknown ids give an
// empty text.

#include "platform/core/CString.h"
#include "command-centre/PluvetEngineExport.h"

PLUVETENGINE_EXPORT CString PluvetLoadString(unsigned int id);
// The text of the id with every "%1" replaced by the argument.
PLUVETENGINE_EXPORT void PluvetFormatString(CString& out, unsigned int id, wchar_t const* argument);

namespace pluvet_text {
constexpr unsigned int SmallDisplay = 4;
constexpr unsigned int NormalDisplay = 5;
constexpr unsigned int Ready = 7;
constexpr unsigned int TypeNotFound = 8;
constexpr unsigned int ParamDbNotLoadable = 9;
constexpr unsigned int ParamDbLoaded = 11;
constexpr unsigned int CommandTest = 12;
constexpr unsigned int DebugVerbose = 16;
constexpr unsigned int TestDurationCheck = 17;
constexpr unsigned int ExtensionCommands = 107;
constexpr unsigned int StartLine = 108;
constexpr unsigned int StartLineManual = 109;
constexpr unsigned int StartLineWave = 110;
constexpr unsigned int StartLineF5 = 111;
constexpr unsigned int Loading = 10003;
constexpr unsigned int Settings = 10005;
}  // namespace pluvet_text
