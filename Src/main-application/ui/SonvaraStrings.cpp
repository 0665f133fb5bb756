#include "main-application/ui/SonvaraStrings.h"

#include "platform/core/LibraryStrings.h"

HINSTANCE SonvaraModule() { return platform::ThisLibrary(); }

CString SonvaraLoadString(unsigned int id) { return platform::LoadLibraryOwnString(id); }
