#pragma once
// Texts of the library's own string table, in the user-interface language; unknown ids give
// an empty text.

#include "plc-port/PlexoTextIds.h"
#include "platform/core/CString.h"
#include "plc-port/PlexoExport.h"

PLEXO_EXPORT CString PlexoLoadString(unsigned int id);
