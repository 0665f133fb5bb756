/*
 * Replaces files as a whole: new content goes into a temporary beside the target, and a rename
 * puts it in place, so the target name leads to the old content or the new. AtomicFileWriter runs
 * Begin, Write and Commit, with Discard to drop an attempt; CAtomicFile offers this as a CFile
 * whose Close commits. CopyBatch copies files the same way but leaves flushing to one Sync at the
 * end. Temporary names carry the process id and a shared counter, by which leftovers of ended
 * processes are found. Errors go to the last error, except in PutFolderInPlace, which uses errno.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/CopyBatch.h"

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ProcessState.h"
#include "platform/core/internal/FileSystemDetail.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

IMPLEMENT_DYNAMIC(CAtomicFile, CFile)

namespace platform {

namespace {

constexpr std::string_view kTemporarySuffix = ".saving";

// Atomic, since the hook may be set while other threads write.
std::atomic<AtomicWriteHook> g_hook{nullptr};
// Shared by AtomicFileWriter and CopyBatch, so that two writes in one process do not compete for a
// name.
std::atomic<unsigned> g_counter{0};

// Gives the errno value the hook wants to inject at this step, or 0 to go on, also when no hook is
// set.
int HookError(AtomicWriteStep step) {
    const AtomicWriteHook hook = g_hook.load();
    return hook != nullptr ? hook(step) : 0;
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a run of digits at `pos`; false when there is none or it overflows.
bool ReadNumber(const std::string& text, size_t& pos, long& value) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 10)
        value = value * 10 + (text[pos++] - '0');
    // At most ten digits are read. A digit still following them means the number is too long, and
    // the name is rejected instead of yielding a wrong process id.
    return pos > start && (pos == text.size() || text[pos] < '0' || text[pos] > '9');
}

// The writer's process id from a temporary name "<target>.<pid>[.<counter>].saving" of the
// given target name; 0 when the name is no such temporary of it.
long WriterOf(const std::string& name, const std::string& target) {
    // The length test demands at least one character between the dot and the suffix, which also
    // keeps the index into name within range.
    if (name.size() <= target.size() + 1 + kTemporarySuffix.size() || name.compare(0, target.size(), target) != 0 ||
        name[target.size()] != '.')
        return 0;
    const std::string rest = name.substr(target.size() + 1);
    size_t pos = 0;
    long pid = 0;
    if (!ReadNumber(rest, pos, pid))
        return 0;
    if (rest.compare(pos, std::string::npos, kTemporarySuffix) == 0)
        return pid;
    long counter = 0;
    // For target "a.txt", the name "a.txt.123.4.saving" leaves "123.4.saving": 123 is the process
    // id, 4 the counter, and the suffix must follow directly. The id is the result.
    if (rest[pos] != '.' || !ReadNumber(rest, ++pos, counter))
        return 0;
    return rest.compare(pos, std::string::npos, kTemporarySuffix) == 0 ? pid : 0;
}

// Temporary files of the target left by writers that died.
void RemoveStaleTemporaries(const std::string& folder, const std::string& target) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Ordinary files in the folder give 0 here, so ProcessIsGone must answer false for 0, or
        // they would be deleted.
        if (ProcessIsGone(WriterOf(name, target)))
            unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

// Flushes the folder entry so that a rename survives a crash. Failures are ignored because the
// rename has already happened by then.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

bool Fail(int err) {
    SetLastError(ErrorFromErrno(err));
    return false;
}

// A link is followed, so that the file it names is replaced and the link stays.
std::string ResolvedTarget(const std::string& native) {
    struct stat st {};
    // A path that does not exist or is no link comes back unchanged. Just the last component is
    // examined here.
    if (lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return native;
    char* real = realpath(native.c_str(), nullptr);
    if (real == nullptr)
        return native;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

}  // namespace

// An fd of -1 means nothing is open, and an empty temporary means there is nothing to delete.
// Discard relies on both.
struct AtomicFileWriter::State {
    std::string target;
    std::string folder;
    std::string temporary;
    int fd = -1;
    mode_t newFileMode = 0666;
    bool existed = false;
    // Filled in by Begin and used by Commit to give the new file the mode and owner of the old
    // one.
    struct stat targetStat {};
};

AtomicFileWriter::AtomicFileWriter(LPCWSTR target, unsigned newFileMode) : m_state(std::make_unique<State>()) {
    m_state->newFileMode = static_cast<mode_t>(newFileMode & 07777);
    m_state->target = ResolvedTarget(NativePath(target != nullptr ? target : L""));
    m_state->folder = ParentFolder(m_state->target);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Begin() {
    State& s = *m_state;
    // Drops an earlier attempt first, so a writer can begin again without leaking its descriptor
    // or temporary.
    Discard();
    if (s.target.empty() || s.target.back() == '/')
        return SetLastError(ERROR_PATH_NOT_FOUND), false;
    s.existed = stat(s.target.c_str(), &s.targetStat) == 0;
    if (s.existed && (!S_ISREG(s.targetStat.st_mode) || IsReadOnlyFile(s.targetStat)))
        return SetLastError(ERROR_ACCESS_DENIED), false;
    // errno still belongs to the stat above: when that failed, the condition in between stops at
    // s.existed and calls nothing. A missing file is fine; other failures are reported.
    if (!s.existed && errno != ENOENT)
        return SetLastErrorForPath(errno, s.target), false;
    if (!IsFolder(s.folder))
        return SetLastError(ERROR_PATH_NOT_FOUND), false;
    const std::string name = NameOf(s.target);
    RemoveStaleTemporaries(s.folder, name);
    // A new file gets the mode a plain create would give it; a replaced one gets the old one's
    // at the end, and until then only its owner sees the partial content.
    const mode_t mode = s.existed ? 0600 : s.newFileMode;
    for (;;) {
        // The temporary must lie in the target's folder, because rename cannot cross file systems.
        s.temporary = s.folder + "/" + name + "." + std::to_string(getpid()) + "." +
                      std::to_string(g_counter.fetch_add(1)) + std::string(kTemporarySuffix);
        // O_EXCL refuses a name that is already taken, so no other file is overwritten; the loop
        // then tries the next counter value.
        s.fd = open(s.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (s.fd >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    s.temporary.clear();
    return SetLastErrorForPath(err, s.target), false;
}

int AtomicFileWriter::Descriptor() const { return m_state->fd; }

bool AtomicFileWriter::Write(const void* data, size_t size) {
    State& s = *m_state;
    if (s.fd < 0)
        return SetLastError(ERROR_INVALID_HANDLE), false;
    if (const int injected = HookError(AtomicWriteStep::Write))
        return Fail(injected);
    const auto* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t put = write(s.fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return Fail(errno);
        // Without this, a write that accepts nothing would repeat forever; it is reported as a
        // full disk.
        if (put == 0)
            return Fail(ENOSPC);
        done += static_cast<size_t>(put);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    State& s = *m_state;
    if (s.fd < 0)
        return SetLastError(ERROR_INVALID_HANDLE), false;
    int err = HookError(AtomicWriteStep::Sync);
    // The data must reach the disk before the rename. Otherwise a crash could leave the target
    // name on a file whose content was never stored.
    if (err == 0 && fsync(s.fd) != 0)
        err = errno;
    if (err == 0 && s.existed) {
        // Mode and owner are set while the descriptor is open and before the rename, so the target
        // does not appear with the temporary's 0600. Failing to set the mode fails the commit;
        // failing to set the owner does not. The set-id bits are then dropped, 04755 becoming
        // 0755, as they would act for a different owner.
        if (fchmod(s.fd, s.targetStat.st_mode & 07777) != 0)
            err = errno;
        else if (fchown(s.fd, s.targetStat.st_uid, s.targetStat.st_gid) != 0)
            fchmod(s.fd, s.targetStat.st_mode & 0777);  // another owner is kept only where we may
    }
    // EINTR is not counted as a failure, since Linux has released the descriptor by then. An
    // earlier error is kept over one from close.
    if (close(s.fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    s.fd = -1;
    if (err == 0)
        err = HookError(AtomicWriteStep::Rename);
    if (err == 0 && rename(s.temporary.c_str(), s.target.c_str()) != 0)
        err = errno;
    // Up to here the target is untouched, so deleting the temporary restores the state before
    // Begin.
    if (err != 0) {
        unlink(s.temporary.c_str());
        s.temporary.clear();
        return Fail(err);
    }
    // The temporary's name no longer exists after the rename. Clearing it keeps a later Discard
    // from deleting a file by that name.
    s.temporary.clear();
    SyncFolder(s.folder);
    // The result is ignored: the file is already replaced, and an error could not undo that.
    HookError(AtomicWriteStep::Renamed);
    return true;
}

// Can be called repeatedly and after Commit, when it finds nothing left to do. The target is not
// touched.
void AtomicFileWriter::Discard() {
    State& s = *m_state;
    if (s.fd >= 0)
        close(s.fd);
    s.fd = -1;
    if (!s.temporary.empty())
        unlink(s.temporary.c_str());
    s.temporary.clear();
}

const std::string& AtomicFileWriter::TargetPath() const { return m_state->target; }

const std::string& AtomicFileWriter::TemporaryPath() const { return m_state->temporary; }

bool WriteFileAtomically(LPCWSTR target, const void* data, size_t size, unsigned newFileMode) {
    AtomicFileWriter writer(target, newFileMode);
    // The chain stops at the first failure, so a partial write is not committed; the writer's
    // destructor then removes the temporary.
    return writer.Begin() && writer.Write(data, size) && writer.Commit();
}

bool WriteFileAtomically(LPCWSTR target, const std::string& bytes, unsigned newFileMode) {
    return WriteFileAtomically(target, bytes.data(), bytes.size(), newFileMode);
}

bool PutFolderInPlace(const std::string& built, const std::string& target) {
    const bool replacing = IsFolder(target);
    // An existing folder is swapped in one step, so the target name is there throughout and the
    // old content ends up under the built name. A plain rename cannot replace a folder that has
    // content.
    int result = replacing ? renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE)
                           : rename(built.c_str(), target.c_str());
    // Taken where the kernel or file system cannot exchange. The renames go one after another, so
    // for a moment no folder has the target name.
    if (result != 0 && replacing && (errno == EINVAL || errno == ENOSYS)) {
        const std::string aside = built + ".old";
        if (rename(target.c_str(), aside.c_str()) != 0)
            return false;
        if (rename(built.c_str(), target.c_str()) != 0) {
            const int err = errno;
            // Puts the old folder back. errno is saved around it so that the caller sees why the
            // new one could not be moved in.
            rename(aside.c_str(), target.c_str());
            errno = err;
            return false;
        }
        // The old content goes where the caller looks for it.
        rename(aside.c_str(), built.c_str());
        result = 0;
    }
    if (result != 0)
        return false;
    SyncFolder(ParentFolder(target));
    return true;
}

void SetAtomicWriteHook(AtomicWriteHook hook) { g_hook.store(hook); }

// ---- CopyBatch ----

namespace {

// Removes every temporary of a writer that died, whatever its target.
void RemoveAllStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= kTemporarySuffix.size() ||
            name.compare(name.size() - kTemporarySuffix.size(), std::string::npos, kTemporarySuffix) != 0)
            continue;
        // "<target>.<pid>.<counter>.saving" or "<target>.<pid>.saving": a name that reads both
        // ways is stale only when both writers are gone.
        const std::string stem = name.substr(0, name.size() - kTemporarySuffix.size());
        bool read = false;
        bool gone = true;
        // Tries the last dot, then the one before it, as the end of the target name.
        // "a.txt.123.4.saving" reads as process 4 writing "a.txt.123" or as process 123 writing
        // "a.txt", so it goes only when both are gone.
        for (size_t dots = 1; dots <= 2; ++dots) {
            size_t cut = stem.size();
            for (size_t i = 0; i < dots && cut != std::string::npos && cut > 0; ++i)
                cut = stem.rfind('.', cut - 1);
            // No dot, or one at the very start, leaves no target name to test.
            if (cut == std::string::npos || cut == 0)
                continue;
            const long writer = WriterOf(name, name.substr(0, cut));
            if (writer == 0)
                continue;
            read = true;
            gone = gone && ProcessIsGone(writer);
        }
        if (read && gone)
            unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

bool CopyContentsChecked(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // The hook is asked once for each block read, of at most 64 KiB, so an error can be
        // injected in the middle of a large file. Failures are left in errno for the caller.
        if (const int injected = HookError(AtomicWriteStep::Write)) {
            errno = injected;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t put = write(to, buffer + done, static_cast<size_t>(n - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                if (put == 0)
                    errno = ENOSPC;
                return false;
            }
            done += put;
        }
    }
}

}  // namespace

bool CopyBatch::Copy(LPCWSTR source, LPCWSTR target) {
    if (source == nullptr || target == nullptr)
        return SetLastError(ERROR_INVALID_PARAMETER), false;
    const std::string from = NativePath(source);
    const std::string to = ResolvedTarget(NativePath(target));
    struct stat sourceStat {};
    if (stat(from.c_str(), &sourceStat) != 0)
        return SetLastErrorForPath(errno, from), false;
    if (S_ISDIR(sourceStat.st_mode))
        return SetLastError(ERROR_ACCESS_DENIED), false;
    struct stat targetStat {};
    const bool existed = stat(to.c_str(), &targetStat) == 0;
    // Device and inode identify the file itself, so copying a file onto itself is caught even
    // through a link or another spelling of the path.
    if (existed && targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
        return SetLastError(ERROR_SHARING_VIOLATION), false;
    if (existed && (!S_ISREG(targetStat.st_mode) || IsReadOnlyFile(targetStat)))
        return SetLastError(ERROR_ACCESS_DENIED), false;
    const std::string folder = ParentFolder(to);
    if (!IsFolder(folder))
        return SetLastError(ERROR_PATH_NOT_FOUND), false;
    // insert reports true the first time a folder is seen, so many copies into one folder scan it
    // once per batch.
    if (m_cleaned.insert(folder).second)
        RemoveAllStaleTemporaries(folder);
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return SetLastErrorForPath(errno, from), false;
    std::string temporary;
    int out = -1;
    while (out < 0) {
        temporary = to + "." + std::to_string(getpid()) + "." + std::to_string(g_counter.fetch_add(1)) +
                    std::string(kTemporarySuffix);
        out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST) {
            const int err = errno;
            close(in);
            return Fail(err);
        }
    }
    bool copied = CopyContentsChecked(in, out);
    // errno is taken at once, before close can change it.
    int err = copied ? 0 : errno;
    close(in);
    if (copied) {
        // The times are set after the content, since writing would move the modification time
        // again.
        const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
        futimens(out, times);
        // An existing target keeps its own mode and a new one gets the source's, both without
        // set-id bits. Until here the copy is readable by its owner alone.
        fchmod(out, (existed ? targetStat.st_mode : sourceStat.st_mode) & 0777);
    }
    if (close(out) != 0 && copied) {
        copied = false;
        err = errno;
    }
    if (copied && (err = HookError(AtomicWriteStep::Rename)) != 0)
        copied = false;
    if (copied && rename(temporary.c_str(), to.c_str()) != 0) {
        copied = false;
        err = errno;
    }
    if (!copied) {
        unlink(temporary.c_str());
        return Fail(err);
    }
    // Nothing has been flushed yet; the folder is noted so that Sync can do it.
    m_written.insert(folder);
    return true;
}

bool CopyBatch::Sync() {
    bool synced = true;
    for (const std::string& folder : m_written) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // syncfs flushes the whole file system holding the folder, which covers the copied data
        // and the renames together. After a failure the remaining folders are still flushed, and
        // the last error comes from the latest failure.
        if (fd < 0 || syncfs(fd) != 0) {
            SetLastErrorFromErrno();
            synced = false;
        }
        if (fd >= 0)
            close(fd);
    }
    m_written.clear();
    // The next batch looks for leftovers again, as other writers may have died since.
    m_cleaned.clear();
    return synced;
}

}  // namespace platform

// ---- CAtomicFile ----

CAtomicFile::CAtomicFile() = default;

// Destruction without Close drops what was written and leaves the target as it was. The call is
// qualified because virtual dispatch no longer reaches derived classes here.
CAtomicFile::~CAtomicFile() { CAtomicFile::Abort(); }

BOOL CAtomicFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    const bool creating =
        (nOpenFlags & modeCreate) != 0 && (nOpenFlags & modeNoTruncate) == 0 && (nOpenFlags & 3) != modeRead;
    // Reading, or opening without truncation, needs the existing content in place, so the plain
    // CFile handles it.
    if (!creating)
        return CFile::Open(lpszFileName, nOpenFlags, pError);
    auto writer = std::make_unique<platform::AtomicFileWriter>(lpszFileName);
    if (!writer->Begin()) {
        const DWORD error = GetLastError();
        if (pError != nullptr) {
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(error));
            pError->m_lOsError = static_cast<LONG>(error);
            pError->m_strFileName = lpszFileName != nullptr ? lpszFileName : L"";
        }
        // Set again because filling in the exception may have changed the last error.
        SetLastError(error);
        return FALSE;
    }
    // The writer owns the descriptor; this object only writes through it.
    m_hFile = reinterpret_cast<HANDLE>(static_cast<intptr_t>(writer->Descriptor()));
    m_bCloseOnDelete = FALSE;
    m_strFileName = platform::FromNativePath(writer->TargetPath());
    m_writer = std::move(writer);
    return TRUE;
}

void CAtomicFile::Write(const void* lpBuf, UINT nCount) {
    if (!m_writer) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    if (!m_writer->Write(lpBuf, nCount))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CAtomicFile::Close() {
    if (!m_writer) {
        CFile::Close();
        return;
    }
    // The writer is taken out first, so this object is already closed when a failed commit throws.
    // The name is copied for the exception because the member is emptied.
    const std::unique_ptr<platform::AtomicFileWriter> writer = std::move(m_writer);
    const CString name = m_strFileName;
    m_hFile = hFileNull;
    m_strFileName.Empty();
    if (!writer->Commit())
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), name);
}

void CAtomicFile::Abort() {
    if (!m_writer) {
        CFile::Abort();
        return;
    }
    // Destroying the writer closes the descriptor and deletes the temporary, so the handle must be
    // cleared as well.
    m_writer.reset();
    m_hFile = hFileNull;
    m_strFileName.Empty();
}
