#pragma once
// The plug-in loader: loads the libraries that the configuration sea lists under "LoadDll" from
// the folder "LoadDllPath". No entry point is called: a plug-in announces its module classes
// through its static registration objects when it is loaded.

#include "platform/core/CString.h"
#include "Bellcove/BellcoveExport.h"

// Loads every listed library (the debug builds, whose names end in "D", when `debug` is set);
// true only when the list exists and every library loaded. A library that fails is reported
// with its file name and the loader's reason, and the others are still loaded.
BELLCOVE_EXPORT bool LoadDll(bool debug);
// Frees the loaded libraries, the last loaded first; true when every free succeeded.
BELLCOVE_EXPORT bool UnloadDll();

namespace plugins {

// The configured name completed as the system names its libraries: "D" before ".dll" in
// debug builds, ".dll" appended to a name without it (compared exactly, so "A.DLL" counts as
// a name without extension).
BELLCOVE_EXPORT CString CompletedName(const CString& name, bool debug);
// The file this platform loads for a completed name: "lib" + name + ".so" in the same folder.
BELLCOVE_EXPORT CString PlatformFileName(const CString& folder, const CString& completedName);

}  // namespace plugins
