/*
 * Implements Windows-style file access on POSIX descriptors, a buffered text layer over C streams
 * and a folder search. An opening passes argument checks, then the share markers, then truncation,
 * and only after that does the object own the descriptor. The stream class opens through the
 * descriptor class and wraps the same descriptor, so it must be released once, by fclose or by
 * close. Read, write and seek failures are thrown as heap-allocated CFileException objects, while
 * Open answers FALSE and fills an optional exception object. A folder search collects its matches
 * at once and then steps through them.
 */
#include "platform/core/File.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/internal/FileSystemDetail.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// The cast through intptr_t keeps the sign, so -1 becomes the invalid handle. Descriptor 0 becomes
// a null pointer and is still a valid file, which is why the code compares with hFileNull and not
// with nullptr.
HANDLE HandleFromDescriptor(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

// Share modes as advisory open-file-description locks on marker bytes far behind any data: an
// opening with a share mode holds a read lock on the marker of its writing and on that of its
// denying others to write, then looks for another opening's lock on the marker it must not meet.
// Openings of this process and of others keep each other out alike; openings without a share
// mode take part in nothing. Reading is never denied: readers in the tree ask for exclusive
// sharing where they mean that nobody writes meanwhile, and several of them read one file at once.
constexpr off_t kShareMarkers = off_t(0x7FFFFFFFFFFFFF00LL);
// Byte offsets from kShareMarkers. Two readers that deny writing both hold markerDeniesWrite and
// get along, since read locks coexist. A writer with a share mode then takes markerWrites, finds
// markerDeniesWrite held and is turned away.
enum ShareMarker {
    markerWrites,
    markerDeniesWrite
};

// Runs one lock command on a single marker byte, repeating it when a signal interrupts. For a
// query the kernel overwrites the structure with its answer, which goes out through found. False
// means that the command itself failed.
bool ShareMarkerLock(int fd, int marker, short type, int command, struct flock* found = nullptr) {
    // Zeroed because the open-file-description commands require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShareMarkers + marker;
    lock.l_len = 1;
    int result = 0;
    do
        result = fcntl(fd, command, &lock);
    while (result != 0 && errno == EINTR);
    if (found != nullptr)
        *found = lock;
    return result == 0;
}

// True when another opening holds a lock on the marker.
bool ShareMarkerTaken(int fd, int marker) {
    // Asks about a write lock because that collides even with a read lock. Locks of the same open
    // file description never collide, so the opening does not see its own marker. The kernel
    // answers F_UNLCK when nothing is in the way, and a failed query counts as not taken.
    struct flock found {};
    return ShareMarkerLock(fd, marker, F_WRLCK, F_OFD_GETLK, &found) && found.l_type != F_UNLCK;
}

// Takes the markers of the writing and the share mode on `lockFd` (open for reading) and answers
// whether no other opening stands against them.
bool ShareMarkersAgree(int lockFd, bool writes, bool deniesWrite) {
    // A marker that cannot be set counts as disagreement. Markers already taken are not undone
    // here; they vanish when the caller closes the descriptor.
    if ((writes && !ShareMarkerLock(lockFd, markerWrites, F_RDLCK, F_OFD_SETLK)) ||
        (deniesWrite && !ShareMarkerLock(lockFd, markerDeniesWrite, F_RDLCK, F_OFD_SETLK)))
        return false;
    // Looked at after taking its own, so that of two openings at once neither misses the other.
    return !(writes && ShareMarkerTaken(lockFd, markerDeniesWrite)) &&
           !(deniesWrite && ShareMarkerTaken(lockFd, markerWrites));
}

// The first call returns the size with the terminator, the second the length without it, so the
// resize drops the terminator. If no full path can be formed, the name is used as given.
CString FullPath(LPCTSTR name) {
    DWORD size = GetFullPathNameW(name, 0, nullptr, nullptr);
    if (size == 0)
        return CString(name);
    std::wstring buffer(size, L'\0');
    DWORD length = GetFullPathNameW(name, size, buffer.data(), nullptr);
    buffer.resize(length);
    return CString(buffer);
}

// Both separators count, and the later one wins: in "a\b/c.txt" the slash gives "c.txt". Without a
// separator the index is -1 and the whole text is returned.
CString LastElement(const CString& path) {
    int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(slash + 1);
}

// A dot at index 0 belongs to the name, so ".profile" stays whole, while "a.tar.gz" becomes
// "a.tar".
CString WithoutExtension(const CString& name) {
    int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

// Cuts the text to fit and always terminates it when there is room for anything: "report" in a
// buffer of 4 becomes "rep". A null or empty buffer is left alone.
void CopyToBuffer(const CString& text, LPTSTR buffer, UINT size) {
    if (buffer == nullptr || size == 0)
        return;
    UINT count = std::min(static_cast<UINT>(text.GetLength()), size - 1);
    std::wmemcpy(buffer, text.GetString(), count);
    buffer[count] = L'\0';
}

// Ties a cause code to its English sentence.
struct CauseText {
    int cause;
    const wchar_t* text;  // %1: the file name
};

const CauseText kCauseTexts[] = {
    {CFileException::none, L"No error occurred while accessing %1."},
    {CFileException::genericException, L"An unexpected error occurred while accessing %1."},
    {CFileException::fileNotFound, L"%1 was not found."},
    {CFileException::badPath, L"%1 contains an invalid path."},
    {CFileException::tooManyOpenFiles, L"%1 could not be opened because there are too many open files."},
    {CFileException::accessDenied, L"Access to %1 was denied."},
    {CFileException::invalidFile, L"An invalid file handle was associated with %1."},
    {CFileException::removeCurrentDir, L"%1 could not be removed because it is the current directory."},
    {CFileException::directoryFull, L"%1 could not be created because the directory is full."},
    {CFileException::badSeek, L"Seek failed on %1."},
    {CFileException::hardIO, L"A hardware I/O error was reported while accessing %1."},
    {CFileException::sharingViolation, L"A sharing violation occurred while accessing %1."},
    {CFileException::lockViolation, L"A locking violation occurred while accessing %1."},
    {CFileException::diskFull, L"Disk full while accessing %1."},
    {CFileException::endOfFile, L"An attempt was made to access %1 past its end."},
};

}  // namespace

// ---- CFileException ----

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName != nullptr ? lpszFileName : L"") {}

// Builds the sentence from the cause alone; m_lOsError does not enter into it. The answer is TRUE
// even when the buffer is null or too small for the whole text.
BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // The fallback for an unlisted cause is fetched by index, so the genericException row must
    // stay at the position equal to its enum value. The loop below compares causes and does not
    // depend on the order.
    const wchar_t* pattern = kCauseTexts[CFileException::genericException].text;
    for (const CauseText& entry : kCauseTexts) {
        if (entry.cause == m_cause)
            pattern = entry.text;
    }
    CString message(pattern);
    message.Replace(L"%1", m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
    // A sentence that begins with the substitute name needs a capital: "an unnamed file was not
    // found." becomes "An unnamed file was not found."
    message.SetAt(0, static_cast<wchar_t>(std::towupper(message[0])));
    CopyToBuffer(message, lpszError, nMaxError);
    return TRUE;
}

// The exception is made with new, and whoever catches the pointer releases it with Delete().
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

// The cause comes straight from errno, while the stored system error is the matching Windows
// number, so a catcher can use either.
void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
    throw new CFileException(ErrnoToException(nErrno), static_cast<LONG>(platform::ErrorFromErrno(nErrno)),
                             lpszFileName);
}

// Many numbers fold into one cause, so the result is coarser than the input: ERROR_FILE_EXISTS and
// ERROR_DIR_NOT_EMPTY both give accessDenied. Callers that must tell them apart read m_lOsError.
// Numbers not listed give genericException.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_NO_MORE_FILES:
    case ERROR_MOD_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_FILE_READ_ONLY:
    case ERROR_PRIVILEGE_NOT_HELD: return accessDenied;
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_FORMAT:
    case ERROR_FILE_CORRUPT: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED: return hardIO;
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
    case ERROR_PATH_BUSY: return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_POSSIBLE_DEADLOCK: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

// The errno counterpart of OsErrorToException. Open classifies through the Windows number and
// ThrowErrno through this table, so a change to one grouping should be matched in the other to
// keep causes consistent, as with ENOSPC and ERROR_DISK_FULL, which both give diskFull.
int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE: return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV: return hardIO;
    case EBUSY:
    case EAGAIN:
    case ETXTBSY: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

// ---- CFile ----

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Wraps a handle without taking it over: the destructor leaves it open, though an explicit Close
// or Abort does close it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// The local error object only collects the details; a heap copy is thrown because catchers delete
// what they receive. Since construction was delegated to CFile(), the object counts as constructed
// and its destructor still runs after the throw.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Uses Abort because Close can throw, which a destructor must not do.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        CFile::Abort();
}

int CFile::Descriptor() const { return static_cast<int>(reinterpret_cast<intptr_t>(m_hFile)); }

// Must be called directly after the failing system call, before anything else can change errno.
void CFile::ThrowLastErrno() const { CFileException::ThrowErrno(errno, m_strFileName); }

// Opens by the low two bits for access, the share bits and the create flags. On failure the object
// stays closed and every descriptor opened on the way is closed again.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Reopening drops the previous file first, without reporting errors from closing it.
    if (m_hFile != hFileNull)
        Abort();
    // Every failure goes through here, so the last error and the optional exception object agree.
    auto fail = [&](DWORD osError) {
        SetLastError(osError);
        if (pError != nullptr) {
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(osError));
            pError->m_lOsError = static_cast<LONG>(osError);
            pError->m_strFileName = lpszFileName != nullptr ? lpszFileName : L"";
        }
        return FALSE;
    };
    if (lpszFileName == nullptr || *lpszFileName == L'\0')
        return fail(ERROR_PATH_NOT_FOUND);

    // Keeps the descriptor from leaking into programs started with exec.
    int flags = O_CLOEXEC;
    // The access modes are values and not separate bits, so they are compared after masking; the
    // one remaining value, 3, is rejected.
    switch (nOpenFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: return fail(ERROR_INVALID_PARAMETER);
    }
    // The file is cut only once the share mode allows the opening.
    const bool truncate = (nOpenFlags & modeCreate) != 0 && (nOpenFlags & modeNoTruncate) == 0;
    // With modeNoTruncate an existing file is opened with its content and a missing one is
    // created. O_TRUNC is left out on purpose, since it would empty the file before the share
    // check below.
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT;

    std::string path = platform::NativePath(lpszFileName);
    // A failing stat is no error yet: the file may be about to be created, and otherwise open
    // reports the reason.
    struct stat st {};
    // Windows opens no folder as a file, and a read-only file not for writing (not even for root).
    if (stat(path.c_str(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || ((nOpenFlags & 3) != modeRead && platform::IsReadOnlyFile(st))))
        return fail(ERROR_ACCESS_DENIED);
    int fd = open(path.c_str(), flags, 0666);
    if (fd < 0)
        return fail(platform::ErrorForPath(errno, path));

    // Opening with shareCompat takes no markers and looks for none.
    const UINT share = nOpenFlags & 0x70;
    if (share != shareCompat) {
        const bool writes = (nOpenFlags & 3) != modeRead;
        const bool deniesWrite = share == shareExclusive || share == shareDenyWrite;
        // A read lock needs a descriptor open for reading.
        int lockFd = fd;
        // The second descriptor is its own open file description and carries the markers for a
        // write-only file. If it cannot be opened, the opening goes on without markers.
        if ((nOpenFlags & 3) == modeWrite)
            lockFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // Closing the descriptors also drops any marker taken on them, so no unlock is needed.
        if (lockFd >= 0 && !ShareMarkersAgree(lockFd, writes, deniesWrite)) {
            if (lockFd != fd)
                close(lockFd);
            close(fd);
            return fail(ERROR_SHARING_VIOLATION);
        }
        // Kept open for as long as the file, because closing it would release the markers. For the
        // other access modes they sit on the file's own descriptor.
        if (lockFd != fd)
            m_shareLockFd = lockFd;
    }
    if (truncate && ftruncate(fd, 0) != 0) {
        // Saved first, since the close calls below may overwrite errno.
        const int error = errno;
        ReleaseShareLock();
        close(fd);
        return fail(platform::ErrorForPath(error, path));
    }

    // From here on the object owns the descriptor. The full path is stored so that later messages
    // and GetStatus do not depend on the current directory.
    m_hFile = HandleFromDescriptor(fd);
    m_bCloseOnDelete = TRUE;
    m_strFileName = FullPath(lpszFileName);
    return TRUE;
}

// Keeps reading until the count is reached or the file ends, so a short result means the end:
// asking for 16 bytes of a 10-byte file returns 10, and the next call returns 0. An error throws,
// even if some bytes have already reached the buffer.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile == hFileNull)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = read(Descriptor(), out + done, nCount - done);
        // A signal arrived before any byte was transferred; the same read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowLastErrno();
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

// Returns only when all bytes are handed to the system, continuing after partial writes. After an
// exception part of the data may already be in the file.
void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_hFile == hFileNull)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = write(Descriptor(), in + done, nCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowLastErrno();
        // Zero bytes accepted for a non-empty request would loop forever, so it is reported as a
        // full disk.
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

// Returns the new absolute position. Going past the end is allowed and does not lengthen the file
// by itself; a later write there does.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_hFile == hFileNull)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    // Relies on end being the largest of the three origins, which also makes it the remaining case
    // in the choice below.
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    off_t position = lseek(Descriptor(), static_cast<off_t>(lOff), whence);
    if (position < 0) {
        // lseek answers EINVAL when the target lies before the start, such as -10 from position 4.
        // Without this case ErrnoToException would make it a genericException.
        if (errno == EINVAL)
            AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
        ThrowLastErrno();
    }
    return static_cast<ULONGLONG>(position);
}

void CFile::SeekToBegin() { Seek(0, begin); }

ULONGLONG CFile::SeekToEnd() { return Seek(0, end); }

// Takes the size from the file's status, so the read and write position is not moved.
ULONGLONG CFile::GetLength() const {
    struct stat st {};
    if (m_hFile == hFileNull)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    if (fstat(Descriptor(), &st) != 0)
        ThrowLastErrno();
    return static_cast<ULONGLONG>(st.st_size);
}

// Cuts the file or extends it with zero bytes. The position stays where it was, even if it now
// lies behind the end.
void CFile::SetLength(ULONGLONG dwNewLen) {
    if (m_hFile == hFileNull)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    if (ftruncate(Descriptor(), static_cast<off_t>(dwNewLen)) != 0)
        ThrowLastErrno();
}

// A relative seek by 0 reports the position without changing it. Pipes have none and end in
// badSeek through ESPIPE.
ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    off_t position = lseek(Descriptor(), 0, SEEK_CUR);
    if (position < 0)
        ThrowLastErrno();
    return static_cast<ULONGLONG>(position);
}

// Waits until the data is on the device. A closed file is no error here, unlike in the other
// operations.
void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    // Descriptors that cannot be synchronised, such as pipes, answer EINVAL or EROFS and have
    // nothing to flush.
    if (fsync(Descriptor()) != 0 && errno != EINVAL && errno != EROFS)
        ThrowLastErrno();
}

// There is no buffer to expose directly, so callers get null pointers and 0 and have to use Read
// and Write.
UINT CFile::GetBufferPtr(UINT, UINT, void** ppBufStart, void** ppBufMax) {
    if (ppBufStart)
        *ppBufStart = nullptr;
    if (ppBufMax)
        *ppBufMax = nullptr;
    return 0;
}

// Safe to call repeatedly, as -1 marks that no separate lock descriptor is held.
void CFile::ReleaseShareLock() {
    if (m_shareLockFd >= 0)
        close(m_shareLockFd);
    m_shareLockFd = -1;
}

// Closes and reports a failure, in contrast to Abort. A second call does nothing more.
void CFile::Close() {
    ReleaseShareLock();
    if (m_hFile == hFileNull)
        return;
    int fd = Descriptor();
    // The members are cleared before close, so that an exception leaves a closed object and the
    // destructor cannot close a reused descriptor number.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // On Linux the descriptor is gone even after EINTR, so it must not be closed again. The file
    // name is emptied only after success, because the exception still needs it.
    if (close(fd) != 0 && errno != EINTR)
        ThrowLastErrno();
    m_strFileName.Empty();
}

// Ends in the same closed state as Close but ignores errors, which suits destructors and failed
// openings.
void CFile::Abort() {
    ReleaseShareLock();
    if (m_hFile != hFileNull)
        close(Descriptor());
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const { return LastElement(m_strFileName); }

CString CFile::GetFileTitle() const { return WithoutExtension(GetFileName()); }

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName != nullptr ? lpszNewName : L""; }

namespace {

// Shared by both GetStatus forms. A full name of MAX_PATH characters or more is cut to fit the
// record.
void FillStatus(const std::string& path, const struct stat& st, const CString& fullName, CFileStatus& status) {
    // The change time of the inode stands in for the creation time, so it also moves when
    // permissions or the name change.
    status.m_ctime = CTime(st.st_ctim.tv_sec);
    status.m_mtime = CTime(st.st_mtim.tv_sec);
    status.m_atime = CTime(st.st_atim.tv_sec);
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    DWORD attributes = platform::AttributesFromStat(path, st);
    // The record has one byte for attributes and expresses "nothing special" as 0, so
    // FILE_ATTRIBUTE_NORMAL is not passed on as a bit. Attributes above the low byte are dropped.
    status.m_attribute = static_cast<BYTE>(attributes == FILE_ATTRIBUTE_NORMAL ? 0 : attributes & 0xFF);
    CopyToBuffer(fullName, status.m_szFullName, MAX_PATH);
}

}  // namespace

// Times and size come from the open descriptor and stay right even if the path now leads
// elsewhere; only the attributes also get the path.
BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    struct stat st {};
    if (m_hFile == hFileNull || fstat(Descriptor(), &st) != 0)
        return FALSE;
    FillStatus(platform::NativePath(m_strFileName), st, m_strFileName, rStatus);
    return TRUE;
}

// Works on a path without opening the file and follows symbolic links. A failed lookup sets the
// last error; a null name just answers FALSE.
BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    if (lpszFileName == nullptr)
        return FALSE;
    std::string path = platform::NativePath(lpszFileName);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        platform::SetLastErrorForPath(errno, path);
        return FALSE;
    }
    FillStatus(path, st, FullPath(lpszFileName), rStatus);
    return TRUE;
}

// The exception names the old file, even when the new name caused the failure.
void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
    if (!DeleteFileW(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}

// ---- CStdioFile ----

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

// Wraps a stream that stays the caller's: the destructor does not close it, but Close and Abort
// do. A null stream gives a closed object.
CStdioFile::CStdioFile(FILE* pOpenStream)
    : CFile(HandleFromDescriptor(pOpenStream != nullptr ? fileno(pOpenStream) : -1)), m_pStream(pOpenStream) {}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CStdioFile() {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Runs before the base destructor and clears the handle, so the base finds nothing left to close.
CStdioFile::~CStdioFile() {
    if (m_pStream != nullptr && m_bCloseOnDelete)
        CStdioFile::Abort();
}

// The common guard of the stream operations: a closed file throws invalidFile instead of passing a
// null stream to the C library.
FILE* CStdioFile::Stream() const {
    if (m_pStream == nullptr)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    return m_pStream;
}

// Callers set errno to 0 before calls that may fail without setting it; a remaining 0 is reported
// as EIO, so the exception never says that no error occurred.
void CStdioFile::ThrowStreamError() const {
    int err = errno != 0 ? errno : EIO;
    // Clears the sticky error flag, or the next successful read would be taken for a failure by
    // its ferror check.
    clearerr(m_pStream);
    CFileException::ThrowErrno(err, m_strFileName);
}

// Lets the base open the file, with all its share and truncation rules, and then puts a stream on
// the same descriptor.
BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_pStream != nullptr)
        Abort();
    if (!CFile::Open(lpszFileName, nOpenFlags, pError))
        return FALSE;
    // With fdopen the mode "w" does not empty the file; truncation was already settled in
    // CFile::Open. On an "r+" stream C requires a flush or seek between writing and reading, for
    // which Flush and Seek serve.
    const char* mode = (nOpenFlags & 3) == modeRead ? "r" : (nOpenFlags & 3) == modeWrite ? "w" : "r+";
    m_pStream = fdopen(Descriptor(), mode);
    if (m_pStream == nullptr) {
        // Saved before Abort closes the descriptor, which still belongs to the base because no
        // stream took it over.
        int err = errno;
        CFile::Abort();
        if (pError != nullptr) {
            pError->m_cause = CFileException::ErrnoToException(err);
            pError->m_lOsError = static_cast<LONG>(platform::ErrorFromErrno(err));
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    // Text mode affects only how the ReadString functions treat a carriage return; writing is the
    // same in both modes.
    m_textMode = (nOpenFlags & typeBinary) == 0;
    return TRUE;
}

// Writes the text as UTF-8 without adding a line end or turning "\n" into "\r\n"; "a\n" puts two
// bytes in the file.
void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (lpsz == nullptr)
        AfxThrowFileException(CFileException::genericException, ERROR_INVALID_PARAMETER, m_strFileName);
    std::string bytes = platform::WideToUtf8(lpsz);
    FILE* stream = Stream();
    errno = 0;
    if (fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        ThrowStreamError();
}

// Reads one line and keeps its "\n", as fgets does. nMax counts characters and not bytes,
// terminator included. Null means that nothing was read; a line longer than the buffer continues
// with the next call.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    FILE* stream = Stream();
    if (lpsz == nullptr || nMax == 0)
        return nullptr;
    UINT count = 0;
    bool readAny = false;
    errno = 0;
    // Leaves one place for the terminator. With nMax of 1 nothing is read, the buffer becomes
    // empty and the answer is null.
    while (count + 1 < nMax) {
        int c = getc(stream);
        if (c == EOF)
            break;
        readAny = true;
        // In text mode "ab\r\n" is stored as "ab\n". A carriage return followed by anything else
        // is kept, and the byte looked at goes back to the stream.
        if (c == '\r' && m_textMode) {
            int next = getc(stream);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                ungetc(next, stream);
        }
        // One character: the lead byte and the continuation bytes that follow it.
        std::string sequence(1, static_cast<char>(c));
        const size_t expected = platform::Utf8SequenceLength(static_cast<unsigned char>(c)) - 1;
        for (size_t i = 0; i < expected; ++i) {
            int next = getc(stream);
            if (next == EOF)
                break;
            // Continuation bytes have the form 10xxxxxx. Anything else, such as "A" (0x41 & 0xC0
            // is 0x40), starts the next character and is put back, so a broken sequence does not
            // swallow it.
            if ((next & 0xC0) != 0x80) {
                ungetc(next, stream);
                break;
            }
            sequence += static_cast<char>(next);
        }
        std::wstring wide = platform::Utf8ToWide(sequence);
        // Each sequence fills exactly one place; one that converts to nothing still leaves a
        // visible replacement.
        lpsz[count++] = wide.empty() ? platform::kReplacementChar : wide[0];
        if (c == '\n')
            break;
    }
    if (ferror(stream))
        ThrowStreamError();
    lpsz[count] = L'\0';
    return readAny ? lpsz : nullptr;
}

// Reads a line of any length and drops its "\n". An empty line answers TRUE with an empty string,
// and only the end of the file with no byte read answers FALSE. A last line without "\n" still
// counts.
BOOL CStdioFile::ReadString(CString& rString) {
    FILE* stream = Stream();
    std::string bytes;
    bool readAny = false;
    errno = 0;
    for (int c = getc(stream); c != EOF; c = getc(stream)) {
        readAny = true;
        if (c == '\n')
            break;
        bytes += static_cast<char>(c);
    }
    if (ferror(stream))
        ThrowStreamError();
    // The bytes are collected first and converted together, so only the final carriage return of
    // the line goes: "a\r\n" gives "a". In binary mode it stays in the text.
    if (m_textMode && !bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    rString = CString(platform::Utf8ToWide(bytes));
    return readAny ? TRUE : FALSE;
}

// Delivers raw bytes in text mode too. It shares the stream's buffer and position with ReadString,
// so the two can be mixed.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    FILE* stream = Stream();
    errno = 0;
    size_t n = fread(lpBuf, 1, nCount, stream);
    if (n < nCount && ferror(stream))
        ThrowStreamError();
    return static_cast<UINT>(n);
}

// Success means that the stream accepted the bytes; a full disk may show only at a later Flush or
// Close.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    FILE* stream = Stream();
    errno = 0;
    if (fwrite(lpBuf, 1, nCount, stream) != nCount)
        ThrowStreamError();
}

// Moves the stream and not the bare descriptor, because the buffer has to follow. Pending output
// is written first, so a write error can surface here.
ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    FILE* stream = Stream();
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    if (fseeko(stream, static_cast<off_t>(lOff), whence) != 0) {
        if (errno == EINVAL)
            AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
        ThrowStreamError();
    }
    return GetPosition();
}

// Pending output has to reach the file before fstat can count it: after 5 bytes written to an
// empty file, the size could otherwise still read 0.
ULONGLONG CStdioFile::GetLength() const {
    FILE* stream = Stream();
    if (fflush(stream) != 0)
        ThrowStreamError();
    return CFile::GetLength();
}

// Flushed first, or bytes still in the buffer would be written after the cut and lengthen the file
// again.
void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    FILE* stream = Stream();
    if (fflush(stream) != 0)
        ThrowStreamError();
    CFile::SetLength(dwNewLen);
}

// Asks the stream, since the descriptor usually runs ahead after buffered reads and lags behind
// after buffered writes.
ULONGLONG CStdioFile::GetPosition() const {
    off_t position = ftello(Stream());
    if (position < 0)
        ThrowStreamError();
    return static_cast<ULONGLONG>(position);
}

// Hands the buffer to the system but does not wait for the device as CFile::Flush does.
void CStdioFile::Flush() {
    if (m_pStream != nullptr && fflush(m_pStream) != 0)
        ThrowStreamError();
}

// fclose writes the remaining buffer and closes the descriptor too, so the base must not close it
// again. A late write error is thrown from here, whereas Abort and the destructor swallow it.
void CStdioFile::Close() {
    if (m_pStream == nullptr) {
        CFile::Close();
        return;
    }
    FILE* stream = m_pStream;
    // Cleared before fclose, which frees the stream even when it fails; an exception therefore
    // leaves a closed object.
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    ReleaseShareLock();
    if (fclose(stream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    m_strFileName.Empty();
}

void CStdioFile::Abort() {
    ReleaseShareLock();
    if (m_pStream != nullptr)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// ---- CFileFind ----

struct CFileFind::State {
    // One match, with its status taken during the search. The name holds the bytes from the folder
    // and is converted only when asked for.
    struct Entry {
        std::string name;
        std::string path;
        struct stat st;
    };
    CString root;  // the folder as given, ending in a separator
    std::vector<Entry> matches;
    size_t next = 0;
    // Null until the first FindNextFile, then points into matches, which must not change after the
    // search or the pointer would dangle.
    const Entry* current = nullptr;
};

namespace {

bool HasWildcards(const CString& pattern) { return pattern.FindOneOf(L"*?") >= 0; }

// Matches in one pass, remembering only the latest star. On a mismatch that star takes one more
// character and matching resumes behind it: "*.TXT" against "A.B.TXT" fails at "B", retries, and
// succeeds at the second dot.
bool WildcardMatch(const wchar_t* pattern, const wchar_t* name) {
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name != L'\0') {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else
            return false;
    }
    // Stars left over may stand for nothing, so "A*" matches "A".
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
}

// Windows rules: wildcards ignore case, and "name.*" also matches "name" without extension.
bool MatchesPattern(const CString& pattern, const CString& name) {
    // A name without wildcards is compared exactly, including its case.
    if (!HasWildcards(pattern))
        return pattern == name;
    CString upperPattern = pattern;
    CString upperName = name;
    upperPattern.MakeUpper();
    upperName.MakeUpper();
    if (WildcardMatch(upperPattern, upperName))
        return true;
    // "*.*" does not match "README" above for want of a dot; cutting ".*" leaves "*", which does.
    // Names that contain a dot get no second try.
    return upperPattern.GetLength() >= 2 && upperPattern.Right(2) == L".*" && upperName.Find(L'.') < 0 &&
           WildcardMatch(upperPattern.Left(upperPattern.GetLength() - 2), upperName);
}

}  // namespace

CFileFind::CFileFind() = default;

// Defined where State is complete, since destroying the search state needs the full type.
CFileFind::~CFileFind() = default;

void CFileFind::Close() { m_state.reset(); }

// Splits the text into folder and pattern and gathers all matches at once, so later changes in the
// folder are not seen. No entry is current yet; FindNextFile must be called before the getters. A
// failed search leaves the object closed.
BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
    Close();
    CString search = pstrName != nullptr ? pstrName : L"*.*";
    int slash = std::max(search.ReverseFind(L'/'), search.ReverseFind(L'\\'));
    CString folder = search.Left(slash + 1);
    CString pattern = search.Mid(slash + 1);
    // A path ending in a separator names a folder but nothing to look for in it.
    if (pattern.IsEmpty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }

    auto state = std::make_unique<State>();
    state->root = folder;
    // A bare pattern searches the current directory, and its full path becomes the root so that
    // GetFilePath gives an absolute path. A relative folder in the search text stays relative.
    if (folder.IsEmpty()) {
        wchar_t current[4096];
        DWORD n = GetCurrentDirectoryW(4096, current);
        state->root = n > 0 && n < 4096 ? CString(current) + L"/" : CString();
    }
    std::string nativeFolder = folder.IsEmpty() ? std::string(".") : platform::NativePath(folder);
    DIR* dir = opendir(nativeFolder.c_str());
    if (dir == nullptr) {
        // A missing folder is reported differently from a folder without matches, which gives
        // ERROR_FILE_NOT_FOUND.
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::ErrorFromErrno(errno));
        return FALSE;
    }
    while (dirent* entry = readdir(dir)) {
        CString name = platform::FromNativePath(entry->d_name);
        if (!MatchesPattern(pattern, name))
            continue;
        State::Entry match{entry->d_name, nativeFolder + "/" + entry->d_name, {}};
        // lstat keeps a symbolic link whose target is missing, with the link's own status. An
        // entry that fails both, such as one deleted meanwhile, is skipped.
        if (stat(match.path.c_str(), &match.st) != 0 && lstat(match.path.c_str(), &match.st) != 0)
            continue;
        state->matches.push_back(std::move(match));
    }
    closedir(dir);
    if (state->matches.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // readdir gives no particular order; sorting by the bytes of the name makes results
    // repeatable.
    std::sort(state->matches.begin(), state->matches.end(),
              [](const State::Entry& a, const State::Entry& b) { return a.name < b.name; });
    m_state = std::move(state);
    return TRUE;
}

// Moves to the next match and answers whether another follows, so FALSE on the last match still
// leaves valid data. With two matches the calls give TRUE, then FALSE with the second one current;
// a third gives FALSE and ERROR_NO_MORE_FILES. Loops must handle the entry after FALSE as well.
BOOL CFileFind::FindNextFile() {
    if (!m_state || m_state->next >= m_state->matches.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    m_state->current = &m_state->matches[m_state->next++];
    return m_state->next < m_state->matches.size() ? TRUE : FALSE;
}

CString CFileFind::GetFileName() const {
    return m_state && m_state->current ? platform::FromNativePath(m_state->current->name) : CString();
}

CString CFileFind::GetFilePath() const {
    return m_state && m_state->current ? m_state->root + GetFileName() : CString();
}

CString CFileFind::GetFileTitle() const { return WithoutExtension(GetFileName()); }

CString CFileFind::GetRoot() const { return m_state ? m_state->root : CString(); }

// Folders report 0, and so does a search without a current entry.
ULONGLONG CFileFind::GetLength() const {
    return m_state && m_state->current && !S_ISDIR(m_state->current->st.st_mode)
               ? static_cast<ULONGLONG>(m_state->current->st.st_size)
               : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
    if (!m_state || !m_state->current)
        return FALSE;
    refTime = CTime(m_state->current->st.st_mtim.tv_sec);
    return TRUE;
}

// Uses the inode change time, as FillStatus does.
BOOL CFileFind::GetCreationTime(CTime& refTime) const {
    if (!m_state || !m_state->current)
        return FALSE;
    refTime = CTime(m_state->current->st.st_ctim.tv_sec);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
    if (!m_state || !m_state->current)
        return FALSE;
    refTime = CTime(m_state->current->st.st_atim.tv_sec);
    return TRUE;
}

// TRUE if at least one bit of the mask is set on the current entry; without a current entry the
// answer is FALSE, which the attribute queries below inherit.
BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    if (!m_state || !m_state->current)
        return FALSE;
    const State::Entry& entry = *m_state->current;
    return (platform::AttributesFromStat(entry.path, entry.st) & dwMask) != 0 ? TRUE : FALSE;
}

// The folder's own "." and ".." entries are listed too and match "*", so a recursive caller has to
// skip them or it would never finish.
BOOL CFileFind::IsDots() const {
    CString name = GetFileName();
    return name == L"." || name == L"..";
}

BOOL CFileFind::IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }

BOOL CFileFind::IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }

BOOL CFileFind::IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }

BOOL CFileFind::IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }

BOOL CFileFind::IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

BOOL CFileFind::IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }

BOOL CFileFind::IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
