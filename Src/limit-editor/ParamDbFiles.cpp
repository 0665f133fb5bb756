#include "limit-editor/ParamDbFiles.h"

#include "databases/VyrDbConnection.h"

#include "file-services/FileErrors.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Native(const CString& path) { return platform::WideToUtf8(path.GetString()); }

bool SyncPath(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

std::string ParentOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// The open file's bytes written safely to the target (a temporary file put in its place), with
// the source's mode for a new file and its last-write time. False with GetLastError set.
bool CopyFrom(int from, const CString& target) {
    struct stat source {};
    if (fstat(from, &source) != 0)
        return SetLastError(platform::ErrorFromErrno(errno)), false;
    struct stat existing {};
    if (stat(Native(target).c_str(), &existing) == 0 && existing.st_dev == source.st_dev &&
        existing.st_ino == source.st_ino)
        return SetLastError(ERROR_SHARING_VIOLATION), false;
    // A folder or a read-only file in the target's place is refused by the writer.
    platform::AtomicFileWriter writer(target, source.st_mode & 0777);
    if (!writer.Begin())
        return false;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t n = pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            writer.Discard();
            return SetLastError(platform::ErrorFromErrno(error)), false;
        }
        if (n == 0)
            break;
        if (!writer.Write(buffer.data(), static_cast<size_t>(n))) {
            const DWORD error = GetLastError();
            writer.Discard();
            return SetLastError(error), false;
        }
        at += n;
    }
    const timespec times[2] = {source.st_atim, source.st_mtim};
    futimens(writer.Descriptor(), times);
    return writer.Commit();
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CString CParamDbFiles::BackupPath(const CString& database) { return database + L".kestrim-bak"; }

CString CParamDbFiles::FolderOf(const CString& path) {
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return slash < 0 ? CString() : path.Left(slash + 1);
}

CString CParamDbFiles::NameOf(const CString& path) {
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(slash + 1);
}

CString CParamDbFiles::NumberedBackupPath(const CString& database, unsigned long version) {
    CString path;
    path.Format(L"%sBackup/%lu_%s", FolderOf(database).GetString(), version, NameOf(database).GetString());
    return path;
}

CString CParamDbFiles::LastFailure() {
    CString text = FileIO::GetLastErrorMessage(GetLastError());
    text.TrimRight();
    return text;
}

namespace {

// Takes the write lock of SQLite on a file database's connection: readers go on, no other writer
// starts until it is rolled back. The driver opens the transaction itself once autocommit is off;
// a write that changes nothing takes the lock at once, as BEGIN IMMEDIATE does (a BEGIN of our own
// would be the driver's second and fail, and in autocommit the driver does not keep it). True
// without a lock to take (no connection, or not a file database); `locked` says whether it was.
bool TakeWriteLock(CVyrDbConnection* connection, bool& locked, CString& failure) {
    locked = connection && connection->Connected() && connection->ConnectionKind() == CVyrDbConnection::FileDatabase;
    if (!locked)
        return true;
    platform::db::Connection& db = connection->Database();
    if (!db.Begin())
        return locked = false, failure = L"the database is in a transaction", false;
    if (db.ExecuteBracketed(L"UPDATE [Version] SET [Version] = [Version] WHERE 0 = 1"))
        return true;
    // Another writer's lock, or a database this process may not write at all.
    const auto error = platform::db::TakeLastError();
    db.Rollback();
    locked = false;
    constexpr int kBusy = 5, kLocked = 6;  // SQLite's result codes
    if (!error || error->nativeCode == kBusy || error->nativeCode == kLocked)
        failure = L"the database is being written by another program";
    else
        failure = error->description.c_str();
    return false;
}

}  // namespace

bool CParamDbFiles::CheckWritable(CVyrDbConnection* connection, CString& failure) {
    bool locked = false;
    if (!TakeWriteLock(connection, locked, failure))
        return false;
    if (locked)
        connection->Database().Rollback();
    return true;
}

bool CParamDbFiles::CopyLocked(CVyrDbConnection* connection, const CString& database, const CString& target,
                               CString& failure) {
    bool lock = false;
    if (!TakeWriteLock(connection, lock, failure))
        return false;
    // Closing any descriptor of the database drops every POSIX lock this process holds on it,
    // SQLite's too: the copy reads through one descriptor that is closed only after the lock ended.
    const int from = open(Native(database).c_str(), O_RDONLY | O_CLOEXEC);
    const bool copied = from >= 0 && CopyFrom(from, target);
    if (!copied)
        failure = from < 0 ? FileIO::GetLastErrorMessage(platform::ErrorFromErrno(errno)).TrimRight() : LastFailure();
    if (lock)
        connection->Database().Rollback();
    if (from >= 0)
        close(from);
    return copied;
}

bool CParamDbFiles::MoveDurably(const CString& source, const CString& target, CString& failure) {
    if (!MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH | MOVEFILE_COPY_ALLOWED)) {
        failure = LastFailure();
        return false;
    }
    const std::string to = Native(target);
    const std::string from = Native(source);
    bool synced = SyncPath(to, O_RDONLY) && SyncPath(ParentOf(to), O_RDONLY | O_DIRECTORY);
    if (ParentOf(from) != ParentOf(to))
        synced = SyncPath(ParentOf(from), O_RDONLY | O_DIRECTORY) && synced;
    if (!synced) {
        failure = FileIO::GetLastErrorMessage(platform::ErrorFromErrno(errno));
        failure.TrimRight();
        return false;
    }
    return true;
}

bool CParamDbFiles::EnsureFolder(const CString& folder, CString& failure) {
    struct stat status {};
    const std::string path = Native(folder);
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return true;
    if (!CreateDirectoryW(folder, nullptr)) {
        failure = LastFailure();
        return false;
    }
    return true;
}

std::vector<CString> CParamDbFiles::PruneBackups(const CString& backupFolder, const CString& name) {
    struct Found {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
    };
    const std::string suffix = "_" + Native(name);
    std::vector<Found> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Native(backupFolder), error)) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // "<version>_<name>" only: "Old_Params.mdb" is another database's backup.
        if (!AllDigits(file.substr(0, file.size() - suffix.size())) || !entry.is_regular_file(error))
            continue;
        found.push_back({entry.path(), entry.last_write_time(error)});
    }
    std::vector<CString> deleted;
    if (found.size() <= kKeptBackups)
        return deleted;
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.time != b.time ? a.time < b.time : a.path < b.path; });
    for (size_t i = 0; i + kKeptBackups < found.size(); ++i)
        if (std::filesystem::remove(found[i].path, error))
            deleted.push_back(CString(platform::Utf8ToWide(found[i].path.filename().string()).c_str()));
    return deleted;
}

namespace {

// SQLite's lock bytes of a rollback-journal database (pending, reserved, shared range) and the
// write-lock byte of a WAL database's shared-memory file.
constexpr unsigned long long kPendingByte = 0x40000000;
constexpr unsigned long long kSharedEnd = kPendingByte + 2 + 510;
constexpr unsigned long long kWalWriteByte = 120;

// The process of a write lock on [first, last] of the file in the system's lock table; 0 when
// none. Read from the table: a descriptor opened to ask would drop this process's own locks
// when closed.
long WriteLockHolder(const std::string& path, unsigned long long first, unsigned long long last) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0)
        return 0;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    std::ifstream table("/proc/locks");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, type, pid, where, from, to;
        if (!(fields >> number >> kind))
            continue;
        // "->": a process waiting for the lock above, not holding one.
        if (kind == "->")
            continue;
        if (!(fields >> mode >> type >> pid >> where >> from >> to) || type != "WRITE" || where != device)
            continue;
        const unsigned long long start = std::strtoull(from.c_str(), nullptr, 10);
        const unsigned long long end = to == "EOF" ? ~0ull : std::strtoull(to.c_str(), nullptr, 10);
        if (start <= last && end >= first)
            return std::strtol(pid.c_str(), nullptr, 10);
    }
    return 0;
}

}  // namespace

bool CParamDbFiles::FindWriteLock(const CString& database, CString& holder) {
    holder.Empty();
    const std::string path = Native(database);
    long pid = WriteLockHolder(path, kPendingByte, kSharedEnd - 1);
    if (pid == 0)
        pid = WriteLockHolder(path + "-shm", kWalWriteByte, kWalWriteByte);
    if (pid == 0)
        return false;
    if (pid > 0) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        if (std::getline(comm, name) && !name.empty())
            holder.Format(L"%s (process %ld)", platform::Utf8ToWide(name).c_str(), pid);
    }
    return true;
}
