#pragma once
// Texts of the main program's own string table, in the thread's user-interface language,
// whatever module is current and from any thread; unknown ids give an empty text.

#include "main-application/SonvaraMainTextIds.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "main-application/SonvaraMainExport.h"

SONVARAMAIN_EXPORT CString SonvaraLoadString(unsigned int id);
// The module of this library, for its dialog templates.
SONVARAMAIN_EXPORT HINSTANCE SonvaraModule();

// Ids of the texts.
