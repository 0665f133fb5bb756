/*
 * Forwards to CFile::Open with unchanged arguments, adding no locking of its own.
 */
#include "platform/core/ShareLock.h"

namespace platform {

BOOL OpenWithShareLock(CFile& file, LPCTSTR path, UINT openFlags, CFileException* error) {
    return file.Open(path, openFlags, error);
}

}  // namespace platform
