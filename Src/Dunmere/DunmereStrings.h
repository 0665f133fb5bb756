#pragma once
// The texts of the library's string table, whatever module the host has made current.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "Dunmere/DunmereExport.h"

// The text in the current user-interface language; empty when the id is not in the table. The
// host's resource handle is never switched, so any thread may call it.
DUNMERE_EXPORT CString DunmereLoadString(UINT id);
