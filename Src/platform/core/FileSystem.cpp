/*
 * Implements Windows file, folder and path functions on POSIX calls. An incoming wide path goes
 * through NativePath to become UTF-8 with '/' separators, a system call does the work, and a
 * failure is turned into a Windows code by SetLastErrorForPath or FailWith before FALSE, 0 or an
 * invalid value is returned. Text results leave through CopyOut, which sets the length rules for
 * the caller's buffer. Copies, and moves between devices, meet in CopyNative, which either creates
 * a new target or replaces an old one through CopyReplacing. Calls share the thread's errno, which
 * must be read before another system call changes it, and the process's current folder.
 */
#include "platform/core/FileSystem.h"

#include "platform/core/CodePage.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Errors.h"
#include "platform/core/internal/FileSystemDetail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// A null path gives an empty string, the same as an empty path; callers test for empty and report
// it as not found or invalid instead of passing it on. Only the separators change.
std::string NativePath(LPCWSTR path) {
    if (path == nullptr)
        return {};
    std::wstring wide(path);
    std::replace(wide.begin(), wide.end(), L'\\', L'/');
    return WideToUtf8(wide);
}

CString FromNativePath(const std::string& path) { return CString(Utf8ToWide(path)); }

// Works on the text alone, without asking the file system. Trailing slashes are dropped first:
// "/a/b/" gives "/a", "/b" gives "/", a bare "b" gives "." and "/" stays "/".
std::string ParentFolder(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT alone does not say which part of the path is missing, so the parent is looked up. For
// "/tmp/none/x" with no folder "/tmp/none" the answer is ERROR_PATH_NOT_FOUND; with the folder
// there it is ERROR_FILE_NOT_FOUND. The lookup may change errno, which is why the code comes in as
// an argument.
DWORD ErrorForPath(int err, const std::string& path) {
    // Windows tells a missing file from a missing folder on the way to it.
    if (err == ENOTDIR || (err == ENOENT && !IsFolder(ParentFolder(path))))
        return ERROR_PATH_NOT_FOUND;
    if (err == ENOENT)
        return ERROR_FILE_NOT_FOUND;
    return ErrorFromErrno(err);
}

DWORD SetLastErrorForPath(int err, const std::string& path) {
    DWORD error = ErrorForPath(err, path);
    SetLastError(error);
    return error;
}

// Judges by the owner's write bit, the same bit SetFileAttributesW sets and clears, not by whether
// this process may write. Folders never count as read-only here, though AttributesFromStat does
// report the attribute for them.
bool IsReadOnlyFile(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

// A FILETIME counts units of 100 ns, so seconds are multiplied by 10,000,000 and nanoseconds
// divided by 100. A time 1.5 s after the Unix epoch becomes the epoch constant plus 15,000,000; a
// remainder below 100 ns is cut off.
FILETIME FileTimeFromTimespec(const timespec& ts) {
    return FileTimeFromInt64(kFileTimeUnixEpoch + static_cast<int64_t>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100);
}

DWORD AttributesFromStat(const std::string& path, const struct stat& st) {
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name. ".config" is hidden; "." fails the length test and ".." is excluded by name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is returned just when no other bit was
    // set.
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace platform

namespace {

using platform::NativePath;
using platform::SetLastErrorForPath;

// Copies a text into a caller's buffer with the Windows length rules: the length without the
// terminator on success, the size needed (with terminator) when the buffer is too small.
DWORD CopyOut(const std::wstring& text, DWORD size, LPWSTR buffer) {
    // For "abc" a size of 4 copies the text and returns 3, while a size of 3 writes nothing and
    // returns 4. A caller can therefore tell failure by a result that is larger than the text
    // length.
    if (buffer == nullptr || text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = L'\0';
    return static_cast<DWORD>(text.size());
}

// Returns false so that a caller can set the error and return in one statement; functions that
// answer a number add ", 0" after the call.
bool FailWith(DWORD error) {
    SetLastError(error);
    return false;
}

// write may take fewer bytes than asked for, so the loop moves on by the count taken until nothing
// is left. With size 0 it succeeds without a call.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CopyContents(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(n)))
            return false;
    }
}

// Copies over a target through a safe write: a failed copy leaves the old target as it was.
BOOL CopyReplacing(int from, const struct stat& sourceStat, const std::string& target) {
    // This function owns the source descriptor from here on: fail closes it on the error paths and
    // the end of the function closes it before Commit.
    platform::AtomicFileWriter writer(platform::FromNativePath(target));
    const auto fail = [&](DWORD error) {
        close(from);
        writer.Discard();
        SetLastError(error);
        return FALSE;
    };
    // The last error is read as the argument, before fail closes the source and discards the
    // writer, so neither can overwrite it.
    if (!writer.Begin())
        return fail(GetLastError());
    struct stat targetStat {};
    // The mode is set only if nothing exists at the writer's target path. fchmod is not subject to
    // the umask, so the source's permission bits arrive unchanged.
    if (stat(writer.TargetPath().c_str(), &targetStat) != 0)
        fchmod(writer.Descriptor(), sourceStat.st_mode & 0777);  // a new file: the source's mode
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(platform::ErrorFromErrno(errno));
        if (n == 0)
            break;
        if (!writer.Write(buffer.data(), static_cast<size_t>(n)))
            return fail(GetLastError());
    }
    // The copy keeps the last-write time, as on Windows.
    timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    futimens(writer.Descriptor(), times);
    close(from);
    return writer.Commit() ? TRUE : FALSE;
}

BOOL CopyNative(const std::string& source, const std::string& target, bool failIfExists) {
    struct stat sourceStat {};
    // stat follows symbolic links, so copying a link copies the file it points to.
    if (stat(source.c_str(), &sourceStat) != 0)
        return SetLastErrorForPath(errno, source), FALSE;
    if (S_ISDIR(sourceStat.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    struct stat targetStat {};
    if (stat(target.c_str(), &targetStat) == 0) {
        if (failIfExists)
            return FailWith(ERROR_FILE_EXISTS);
        // Device and inode are compared instead of the paths, because a hard link, a symbolic link
        // or a different spelling can lead two names to one file.
        if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
            return FailWith(ERROR_SHARING_VIOLATION);  // copying a file onto itself would empty it
        if (S_ISDIR(targetStat.st_mode) || platform::IsReadOnlyFile(targetStat))
            return FailWith(ERROR_ACCESS_DENIED);
    }
    int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return SetLastErrorForPath(errno, source), FALSE;
    // Replacing goes through the safe write. Below this line the target must be new: O_EXCL makes
    // open fail with EEXIST if another process created the name after the stat above, and that is
    // reported like a target found by the stat.
    if (!failIfExists)
        return CopyReplacing(from, sourceStat, target);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_EXCL;
    int to = open(target.c_str(), flags, sourceStat.st_mode & 0777);
    if (to < 0) {
        int err = errno;
        close(from);
        return err == EEXIST ? FailWith(ERROR_FILE_EXISTS) : (SetLastErrorForPath(err, target), FALSE);
    }
    bool copied = CopyContents(from, to);
    // Saved at once, since the calls that follow may change errno. The value matters only if the
    // copy failed.
    int err = errno;
    if (copied) {
        // The copy keeps the last-write time, as on Windows.
        timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
        // Set after the last write, because a later write would move the modification time again.
        futimens(to, times);
    }
    close(from);
    // close can report a write error that was held back until now, so a failure here also makes
    // the copy fail. An earlier error takes precedence and keeps its code.
    if (close(to) != 0 && copied) {
        copied = false;
        err = errno;
    }
    if (!copied) {
        // O_EXCL ensures that this call created the target, so removing the partial copy cannot
        // delete a file that was there before.
        unlink(target.c_str());
        SetLastError(platform::ErrorFromErrno(err));
        return FALSE;
    }
    return TRUE;
}

bool IsPathSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

std::string CurrentFolder() {
    std::string path(4096, '\0');
    // ERANGE means the path did not fit, so the buffer doubles from 4096 and getcwd is called
    // again. Any other error gives an empty string, with the reason in errno.
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return path;
}

// "." and ".." taken out textually; repeated separators collapsed; a trailing one kept.
std::string NormalisePath(const std::string& path) {
    // The result starts with '/' whatever the input, so callers put the current folder before a
    // relative path first. "/a/./b//../c/" leaves the parts "a" and "c" and gives "/a/c/".
    // Symbolic links are not looked at: ".." removes the name before it, wherever that name may
    // point.
    std::vector<std::string> parts;
    size_t pos = 0;
    // The test is <= because a path ending in '/' puts pos at its size; the last part is then
    // empty and is skipped.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part == "..") {
            // At the root there is nothing to take out, so "/../x" becomes "/x".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    if (result.empty())
        return "/";
    if (path.size() > 1 && path.back() == '/')
        result += '/';
    return result;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    std::string path = NativePath(lpFileName);
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        // No system call was made for an empty path, so errno says nothing about it and ENOENT
        // stands in.
        SetLastErrorForPath(path.empty() ? ENOENT : errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    return platform::AttributesFromStat(path, st);
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
    if (fInfoLevelId != GetFileExInfoStandard || lpFileInformation == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string path = NativePath(lpFileName);
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return SetLastErrorForPath(path.empty() ? ENOENT : errno, path), FALSE;
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
    data->dwFileAttributes = platform::AttributesFromStat(path, st);
    // stat has no creation time; the last status change takes its place, so a chmod or rename can
    // move it.
    data->ftCreationTime = platform::FileTimeFromTimespec(st.st_ctim);
    data->ftLastAccessTime = platform::FileTimeFromTimespec(st.st_atim);
    data->ftLastWriteTime = platform::FileTimeFromTimespec(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    // The 64-bit size is split in two halves: 5 GiB (5368709120 bytes) gives high 1 and low
    // 1073741824.
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    std::string path = NativePath(lpFileName);
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return SetLastErrorForPath(path.empty() ? ENOENT : errno, path), FALSE;
    // Only FILE_ATTRIBUTE_READONLY has an effect; other bits are ignored and the call still
    // succeeds. Setting it removes write permission for owner, group and others, clearing it gives
    // back only the owner's: 0666 becomes 0444 and then 0644.
    mode_t mode = st.st_mode & 07777;
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (chmod(path.c_str(), mode) != 0)
        return SetLastErrorForPath(errno, path), FALSE;
    return TRUE;
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    return CopyNative(NativePath(lpExistingFileName), NativePath(lpNewFileName), bFailIfExists != FALSE);
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
    // An existing target is refused since the replace flag is not passed, while a move to another
    // device may fall back to copying.
    return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string source = NativePath(lpExistingFileName);
    std::string target = NativePath(lpNewFileName);
    bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    struct stat sourceStat {};
    // lstat looks at a symbolic link itself, as rename moves the link and not the file behind it.
    if (lstat(source.c_str(), &sourceStat) != 0)
        return SetLastErrorForPath(errno, source), FALSE;
    struct stat targetStat {};
    if (lstat(target.c_str(), &targetStat) == 0) {
        bool same = targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino;
        if (!same && !replace)
            return FailWith(ERROR_ALREADY_EXISTS);
        if (!same && (S_ISDIR(targetStat.st_mode) || platform::IsReadOnlyFile(targetStat)))
            return FailWith(ERROR_ACCESS_DENIED);
    }
    // Without replacing, the name must not appear between the test above and the rename.
    int result = replace ? rename(source.c_str(), target.c_str())
                         : renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && !replace && errno == EINVAL)
        result = rename(source.c_str(), target.c_str());
    if (result == 0)
        return TRUE;
    // EEXIST means the target appeared after the lstat test; EXDEV means source and target lie on
    // different devices, the one failure that goes on to the copy below.
    int err = errno;
    if (err == EEXIST)
        return FailWith(ERROR_ALREADY_EXISTS);
    if (err != EXDEV)
        return SetLastErrorForPath(err, target), FALSE;
    // CopyNative handles the contents of one file, so a folder or a symbolic link is not moved
    // across devices even when copying is allowed.
    if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(sourceStat.st_mode))
        return FailWith(ERROR_NOT_SAME_DEVICE);
    if (!CopyNative(source, target, !replace))
        return FALSE;
    // The source goes only after the copy has succeeded, so a failed copy leaves it in place.
    if (unlink(source.c_str()) != 0)
        return SetLastErrorForPath(errno, source), FALSE;
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
    std::string path = NativePath(lpFileName);
    struct stat st {};
    // lstat judges a symbolic link by itself: a link to a folder or to a read-only file passes the
    // test below, and unlink removes just the link.
    if (path.empty() || lstat(path.c_str(), &st) != 0)
        return SetLastErrorForPath(path.empty() ? ENOENT : errno, path), FALSE;
    // Folders and read-only files cannot be deleted as files on Windows.
    if (S_ISDIR(st.st_mode) || platform::IsReadOnlyFile(st))
        return FailWith(ERROR_ACCESS_DENIED);
    if (unlink(path.c_str()) != 0)
        return SetLastErrorForPath(errno, path), FALSE;
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    std::string path = NativePath(lpPathName);
    if (path.empty())
        return FailWith(ERROR_PATH_NOT_FOUND);
    // Creates one level only: with a missing parent mkdir gives ENOENT, which becomes
    // ERROR_PATH_NOT_FOUND. EEXIST covers a file of that name as well as a folder. The umask
    // reduces the mode.
    if (mkdir(path.c_str(), 0777) != 0) {
        int err = errno;
        return err == EEXIST ? FailWith(ERROR_ALREADY_EXISTS) : (SetLastErrorForPath(err, path), FALSE);
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    std::string path = NativePath(lpPathName);
    if (path.empty())
        return FailWith(ERROR_PATH_NOT_FOUND);
    if (rmdir(path.c_str()) != 0) {
        int err = errno;
        if (err == ENOTEMPTY || err == EEXIST)
            return FailWith(ERROR_DIR_NOT_EMPTY);
        // ENOTDIR can mean that the path names a file or that a part on the way to it is one. If
        // the path itself can be reached it is the former, reported as ERROR_DIRECTORY; otherwise
        // it ends as ERROR_PATH_NOT_FOUND.
        if (err == ENOTDIR && !platform::IsFolder(path) && access(path.c_str(), F_OK) == 0)
            return FailWith(ERROR_DIRECTORY);
        return SetLastErrorForPath(err, path), FALSE;
    }
    return TRUE;
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    const char* folder = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both lead to "/tmp". The result ends in one added '/' when it
    // had none, so "/tmp" comes out as "/tmp/" and needs a buffer of 6. Whether the folder exists
    // is not tested.
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    if (path.back() != '/')
        path += '/';
    return CopyOut(platform::Utf8ToWide(path), nBufferLength, lpBuffer);
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
    if (lpPathName == nullptr || lpTempFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER), 0;
    std::wstring base(lpPathName);
    if (!base.empty() && !IsPathSeparator(base.back()))
        base += L'/';
    // At most three characters of the prefix are used: "report" with number 0x2A gives
    // "rep002A.TMP".
    if (lpPrefixString != nullptr)
        base += std::wstring(lpPrefixString).substr(0, 3);

    auto nameFor = [&](UINT number) {
        wchar_t digits[8];
        std::swprintf(digits, 8, L"%04X", number & 0xFFFF);
        return base + digits + L".TMP";
    };
    auto store = [&](const std::wstring& name) {
        if (name.size() + 1 > MAX_PATH)
            return false;
        std::copy(name.begin(), name.end(), lpTempFileName);
        lpTempFileName[name.size()] = L'\0';
        return true;
    };

    // A number given by the caller only builds the name: no file is created and none is looked
    // for.
    if (uUnique != 0)
        return store(nameFor(uUnique)) ? (uUnique & 0xFFFF) : (FailWith(ERROR_BUFFER_OVERFLOW), 0);

    // The counter gives calls within the same second different starting points, and being atomic
    // it does so between threads too. The process id spreads the starts of different processes.
    static std::atomic<UINT> counter{0};
    UINT start = static_cast<UINT>(getpid()) * 31u + static_cast<UINT>(std::time(nullptr)) + counter++;
    for (UINT i = 0; i < 0xFFFF; ++i) {
        // A sum of 65534 gives 65535, and 65535 wraps to 1.
        UINT number = (start + i) % 0xFFFF + 1;  // 1..0xFFFF: 0 means failure
        std::wstring name = nameFor(number);
        // Tested before the file is created, so a name too long for the caller's buffer leaves no
        // file behind, and the store below cannot fail.
        if (name.size() + 1 > MAX_PATH)
            return FailWith(ERROR_BUFFER_OVERFLOW), 0;
        std::string path = NativePath(name.c_str());
        // O_EXCL tests and creates in one step, so two processes cannot get the same name. The
        // empty file stays behind to reserve it, and the caller has to delete it.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            store(name);
            return number;
        }
        // Only a name already taken is worth another number; other errors would meet the next one
        // as well.
        if (errno != EEXIST) {
            int err = errno;
            SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_DIRECTORY : platform::ErrorFromErrno(err));
            return 0;
        }
    }
    return FailWith(ERROR_FILE_EXISTS), 0;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, ULARGE_INTEGER* lpFreeBytesAvailableToCaller,
                         ULARGE_INTEGER* lpTotalNumberOfBytes, ULARGE_INTEGER* lpTotalNumberOfFreeBytes) {
    std::string path = lpDirectoryName != nullptr ? NativePath(lpDirectoryName) : std::string(".");
    struct statvfs info {};
    if (statvfs(path.empty() ? "." : path.c_str(), &info) != 0)
        return SetLastErrorForPath(errno, path), FALSE;
    // statvfs counts blocks in units of f_frsize, with f_bsize used if that is 0. With a unit of
    // 4096, 1000 available blocks are 4096000 bytes.
    uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    // f_bavail leaves out the blocks reserved for privileged users, while f_bfree below includes
    // them, so the two free counts can differ. A null output pointer is skipped.
    if (lpFreeBytesAvailableToCaller != nullptr)
        lpFreeBytesAvailableToCaller->QuadPart = static_cast<ULONGLONG>(info.f_bavail) * unit;
    if (lpTotalNumberOfBytes != nullptr)
        lpTotalNumberOfBytes->QuadPart = static_cast<ULONGLONG>(info.f_blocks) * unit;
    if (lpTotalNumberOfFreeBytes != nullptr)
        lpTotalNumberOfFreeBytes->QuadPart = static_cast<ULONGLONG>(info.f_bfree) * unit;
    return TRUE;
}

BOOL GetVolumePathNameW(LPCWSTR lpszFileName, LPWSTR lpszVolumePathName, DWORD cchBufferLength) {
    if (lpszFileName == nullptr || *lpszFileName == L'\0' || lpszVolumePathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER), FALSE;
    std::string path = NativePath(lpszFileName);
    if (path[0] != '/')
        path = CurrentFolder() + "/" + path;
    path = NormalisePath(path);
    struct stat here {};
    // The path need not exist: the search climbs to the nearest folder that does, and its device
    // is the one compared below.
    while (stat(path.c_str(), &here) != 0 && path != "/")
        path = platform::ParentFolder(path);
    if (path == "/" && stat("/", &here) != 0)
        return SetLastErrorForPath(errno, path), FALSE;
    // Up the folders while the parent lies on the same device.
    while (path.size() > 1) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        const std::string parent = platform::ParentFolder(path);
        struct stat above {};
        // A parent on another device means that path is where this volume is mounted. With a
        // device mounted at "/mnt/usb", "/mnt/usb/a/b" climbs to "/mnt/usb" and stops there.
        if (stat(parent.c_str(), &above) != 0 || above.st_dev != here.st_dev)
            break;
        path = parent;
    }
    if (path.back() != '/')
        path += '/';
    const std::wstring volume = platform::Utf8ToWide(path);
    // CopyOut returns the text length only if it copied; for a buffer that is too small it returns
    // one more, which fails this test.
    if (CopyOut(volume, cchBufferLength, lpszVolumePathName) != volume.size())
        return FailWith(ERROR_FILENAME_EXCED_RANGE), FALSE;
    return TRUE;
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
    std::string folder = CurrentFolder();
    if (folder.empty())
        return SetLastError(platform::ErrorFromErrno(errno)), 0;
    return CopyOut(platform::Utf8ToWide(folder), nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
    std::string path = NativePath(lpPathName);
    // The current folder belongs to the whole process, so this changes what relative paths mean in
    // all its threads.
    if (path.empty() || chdir(path.c_str()) != 0)
        return SetLastErrorForPath(path.empty() ? ENOENT : errno, path), FALSE;
    return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
    if (lpFileName == nullptr || *lpFileName == L'\0')
        return SetLastError(ERROR_INVALID_NAME), 0;
    std::string path = NativePath(lpFileName);
    if (path[0] != '/')
        path = CurrentFolder() + "/" + path;
    std::wstring full = platform::Utf8ToWide(NormalisePath(path));
    DWORD result = CopyOut(full, nBufferLength, lpBuffer);
    if (lpFilePart != nullptr) {
        *lpFilePart = nullptr;
        // A buffer that is too small gives a result above nBufferLength, so no pointer is set into
        // text that was not written. For "/a/b.txt" a buffer of 9 returns 8 and points at "b.txt";
        // a path ending in '/' has no file part.
        if (result < nBufferLength && full.back() != L'/')
            *lpFilePart = lpBuffer + full.rfind(L'/') + 1;
    }
    return result;
}

DWORD GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer) {
    if (lpszShortPath == nullptr)
        return SetLastError(ERROR_INVALID_PARAMETER), 0;
    std::string path = NativePath(lpszShortPath);
    if (access(path.c_str(), F_OK) != 0)
        return SetLastErrorForPath(errno, path), 0;
    // The path must exist, but it is handed back as the caller wrote it, backslashes included:
    // long and short names are not told apart here.
    return CopyOut(lpszShortPath, cchBuffer, lpszLongPath);
}

DWORD GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer) {
    return GetLongPathNameW(lpszLongPath, lpszShortPath, cchBuffer);
}
