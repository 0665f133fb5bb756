#include "Dunmere/DunmereStrings.h"

#include "platform/core/LibraryStrings.h"

CString DunmereLoadString(UINT id) { return platform::LoadLibraryOwnString(id); }
