#include "platform/core/ShareLock.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <cstdint>
#include <sys/file.h>

namespace platform {

BOOL OpenWithShareLock(CFile& file, LPCTSTR path, UINT openFlags, CFileException* error) {
    if (!file.Open(path, openFlags, error))
        return FALSE;
    int operation = 0;
    switch (openFlags & 0x70) {
    case CFile::shareDenyWrite: operation = LOCK_SH; break;
    case CFile::shareExclusive:
    case CFile::shareDenyRead: operation = LOCK_EX; break;
    default: return TRUE;
    }
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(file.GetHandle()));
    int result = 0;
    do
        result = flock(fd, operation | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return TRUE;
    file.Abort();
    SetLastError(ERROR_SHARING_VIOLATION);
    if (error != nullptr) {
        error->m_cause = CFileException::OsErrorToException(ERROR_SHARING_VIOLATION);
        error->m_lOsError = ERROR_SHARING_VIOLATION;
        error->m_strFileName = path != nullptr ? path : L"";
    }
    return FALSE;
}

}  // namespace platform
