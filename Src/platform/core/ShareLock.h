#pragma once
// Opening with a Windows share mode. CFile::Open itself keeps openings with share modes apart,
// between processes and between separate openings in one process, by advisory locks (see
// File.cpp); this name stays for the callers that ask for it explicitly.

#include "platform/core/File.h"
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// Opens as CFile::Open does: when another opening's share mode stands against it, the result is
// FALSE with ERROR_SHARING_VIOLATION (and `error`, when given, filled).
PLATFORMCORE_EXPORT BOOL OpenWithShareLock(CFile& file, LPCTSTR path, UINT openFlags, CFileException* error = nullptr);

}  // namespace platform
