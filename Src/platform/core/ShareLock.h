#pragma once
// The share modes of Windows file opening as advisory locks (flock) on the opened file, between
// processes and between separate openings in one process: shareDenyWrite takes a shared lock,
// shareExclusive and shareDenyRead an exclusive one, shareDenyNone and shareCompat none. Only
// openings that ask for a share mode through here are kept out; a lock ends when the file closes.

#include "platform/core/File.h"
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// Opens as CFile::Open does, then takes the lock of the flags' share mode without waiting. When
// another opening holds a lock against it, the file is closed again and the result is FALSE,
// with ERROR_SHARING_VIOLATION (and `error`, when given, filled).
PLATFORMCORE_EXPORT BOOL OpenWithShareLock(CFile& file, LPCTSTR path, UINT openFlags, CFileException* error = nullptr);

}  // namespace platform
