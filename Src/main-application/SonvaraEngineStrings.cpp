#include "main-application/SonvaraEngineStrings.h"

#include "platform/core/LibraryStrings.h"

CString SonvaraEngineLoadString(unsigned int id) { return platform::LoadLibraryOwnString(id); }
