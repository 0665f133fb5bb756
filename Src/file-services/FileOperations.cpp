#include "file-services/FileOperations.h"

#include "file-services/FileNames.h"

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <vector>

namespace FileIO {

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Calls the visitor for every match of the pattern, dots included.
template <typename Visitor>
void forEachMatch(const wchar_t* pattern, Visitor visit) {
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        more = finder.FindNextFile();
        if (!visit(finder))
            return;
    }
}

bool isRegularFile(const CFileFind& finder) { return !finder.IsDots() && !finder.IsDirectory(); }

struct DatedFile {
    CString path;
    CTime time;
    uint64_t size;
};

// Regular matches other than keepName (case counts), newest first. total, when given, sums
// the sizes of all regular matches, each in whole units of unitBytes, keepName included.
std::vector<DatedFile> listDatedFiles(const CString& pattern, const wchar_t* keepName, int64_t* total,
                                      uint64_t unitBytes = 1) {
    std::vector<DatedFile> files;
    forEachMatch(pattern, [&](CFileFind& finder) {
        if (!isRegularFile(finder))
            return true;
        const uint64_t size = finder.GetLength();
        if (total != nullptr)
            *total += static_cast<int64_t>(size / unitBytes);
        if (keepName != nullptr && finder.GetFileName() == keepName)
            return true;
        DatedFile file{finder.GetFilePath(), CTime(), size};
        finder.GetLastWriteTime(file.time);
        files.push_back(file);
        return true;
    });
    std::stable_sort(files.begin(), files.end(),
                     [](const DatedFile& a, const DatedFile& b) { return a.time.GetTime() > b.time.GetTime(); });
    return files;
}

// Deletes the files of the housekeeping functions; failures are counted and the first one is
// described in the caller's exception.
class CountedDeleter {
public:
    CountedDeleter(unsigned int* failures, CFileException* error) : m_failures(failures), m_error(error) {
        if (m_failures != nullptr)
            *m_failures = 0;
    }

    bool Delete(const CString& path) {
        if (DeleteFileW(path))
            return true;
        const DWORD code = GetLastError();
        if (m_failed == 0 && m_error != nullptr) {
            m_error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(code));
            m_error->m_lOsError = static_cast<LONG>(code);
            m_error->m_strFileName = path;
        }
        ++m_failed;
        if (m_failures != nullptr)
            *m_failures = m_failed;
        return false;
    }

private:
    unsigned int* m_failures;
    CFileException* m_error;
    unsigned int m_failed = 0;
};

void collectFiles(const CString& folder, const CString& pattern, uint64_t minSize,
                  const std::function<void(const CString&)>& add) {
    const CString dir = withSeparator(folder);
    forEachMatch(dir + pattern, [&](CFileFind& finder) {
        if (isRegularFile(finder) && finder.GetLength() >= minSize)
            add(finder.GetFilePath());
        return true;
    });
    forEachMatch(dir + L"*", [&](CFileFind& finder) {
        if (finder.IsDirectory() && !finder.IsDots())
            collectFiles(finder.GetFilePath(), pattern, minSize, add);
        return true;
    });
}

// A new, empty folder with a unique name in the user's temporary folder; empty on failure.
CString makeTemporaryFolder() {
    wchar_t tempPath[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, tempPath);
    if (length == 0 || length > static_cast<DWORD>(MAX_PATH))
        return CString();
    wchar_t savedFolder[MAX_PATH + 1];
    const DWORD savedLength = GetCurrentDirectoryW(MAX_PATH + 1, savedFolder);
    CString folder;
    wchar_t name[MAX_PATH + 1];
    for (int attempt = 0; attempt < 10 && folder.IsEmpty(); ++attempt) {
        if (GetTempFileNameW(tempPath, L"SWP", 0, name) == 0)
            break;
        DeleteFileW(name);
        if (CreateDirectoryW(name, nullptr))
            folder = name;
    }
    if (savedLength > 0 && savedLength <= static_cast<DWORD>(MAX_PATH))
        SetCurrentDirectoryW(savedFolder);
    return folder.IsEmpty() ? folder : withSeparator(folder);
}

}  // namespace

// ---- Tests and properties ------------------------------------------------------------------

bool FileExists(const wchar_t* name) {
    if (name == nullptr || name[0] == L'\0')
        return false;
    CFileFind finder;
    return finder.FindFile(name) != FALSE;
}

bool FolderExists(const wchar_t* path) {
    if (path == nullptr || path[0] == L'\0')
        return false;
    CString folder(path, static_cast<int>(std::min<size_t>(std::wcslen(path), MAX_PATH - 1)));
    if (!folder.IsEmpty() && isSeparator(folder[folder.GetLength() - 1]))
        folder.Truncate(folder.GetLength() - 1);
    return FileExists(folder);
}

uint64_t GetFileSize(const wchar_t* file) {
    CFileStatus status;
    return file != nullptr && CFile::GetStatus(file, status) ? status.m_size : 0;
}

CTime GetFileTime(const wchar_t* file) {
    CFileStatus status;
    return file != nullptr && CFile::GetStatus(file, status) ? status.m_mtime : CTime(0);
}

CTime GetFileCTime(const wchar_t* file) {
    CFileStatus status;
    return file != nullptr && CFile::GetStatus(file, status) ? status.m_ctime : CTime(0);
}

bool GetFileReadOnly(const wchar_t* file) {
    CFileStatus status;
    return file != nullptr && CFile::GetStatus(file, status) && (status.m_attribute & CFile::readOnly) != 0;
}

uint32_t GetFolderFileSize(const wchar_t* pattern) {
    uint64_t totalKiB = 0;
    forEachMatch(pattern, [&](CFileFind& finder) {
        if (isRegularFile(finder))
            totalKiB += finder.GetLength() / 1024;
        return true;
    });
    return static_cast<uint32_t>(totalKiB / 1024);
}

bool CheckWritePermission(const wchar_t* folder) {
    wchar_t probe[MAX_PATH + 1];
    if (folder == nullptr || GetTempFileNameW(folder, L"X", 0, probe) == 0)
        return false;
    CFile file;
    if (!file.Open(probe, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
        DeleteFileW(probe);
        return false;
    }
    file.Abort();
    DeleteFileW(probe);
    return true;
}

bool CheckDiskSpace(const wchar_t* path, unsigned int neededMiB, unsigned int* freeMiB) {
    const CString folder = withSeparator(getFilePath(path != nullptr ? path : L""));
    ULARGE_INTEGER available{};
    const uint64_t freeBytes = GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr) ? available.QuadPart : 0;
    if (freeMiB != nullptr)
        *freeMiB = static_cast<unsigned int>(freeBytes / 1048576);
    return freeBytes >= static_cast<uint64_t>(neededMiB) * 1048576;
}

// ---- Folders -------------------------------------------------------------------------------

int ensureDirectory(const wchar_t* folder) {
    const DWORD attributes = GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return CreateDirectoryW(folder, nullptr) ? 1 : 0;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
}

bool CreateFolder(const CString& folder) { return CreateFolderRelative(nullptr, folder); }

bool CreateFolderRelative(const wchar_t* base, const wchar_t* folder) {
    if (folder == nullptr || folder[0] == L'\0')
        return true;
    CString target(folder, static_cast<int>(std::min<size_t>(std::wcslen(folder), MAX_PATH - 1)));
    ensureLimitedPath(target);

    CString prefix;
    if (base != nullptr && base[0] != L'\0') {
        prefix = CString(base, static_cast<int>(std::min<size_t>(std::wcslen(base), MAX_PATH - 1)));
        ensureLimitedPath(prefix);
        if (!isAbsolutePath(prefix) || !FolderExists(prefix))
            return false;
    } else {
        if (!isAbsolutePath(target))
            return false;
        const DWORD attributes = GetFileAttributesW(target);
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isNetworkPath(target)) {
            int end = 2;
            while (end < target.GetLength() && !isSeparator(target[end]))
                ++end;
            prefix = target.Left(end + 1);
        } else if (target.GetLength() >= 3 && target[1] == L':') {
            prefix = target.Left(3);
        } else {
            prefix = target.Left(1);  // the root of a path that begins with a separator
        }
    }

    CString relative = target;
    if (isAbsolutePath(target)) {
        // Case counts; the two separators agree, as the prefix may end in an added '\'.
        const int length = prefix.GetLength();
        if (target.GetLength() < length)
            return false;
        for (int i = 0; i < length; ++i) {
            if (target[i] != prefix[i] && !(isSeparator(target[i]) && isSeparator(prefix[i])))
                return false;
        }
        relative = target.Mid(length);
    }
    sanitizeFilePath(relative);

    CString path = prefix;
    int start = 0;
    while (start < relative.GetLength()) {
        int end = start;
        while (end < relative.GetLength() && !isSeparator(relative[end]))
            ++end;
        if (end > start) {
            path += relative.Mid(start, end - start);
            path += L'\\';
            CreateDirectoryW(path, nullptr);
            const DWORD attributes = GetFileAttributesW(path);
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                return false;
        }
        start = end + 1;
    }
    return true;
}

// ---- Files by pattern ----------------------------------------------------------------------

bool CopyFiles(const CString& pattern, const CString& destination) {
    bool ok = true;
    forEachMatch(pattern, [&](CFileFind& finder) {
        if (finder.IsDots())
            return true;
        ok = !finder.IsDirectory() && CopyFileW(finder.GetFilePath(), destination + finder.GetFileName(), FALSE);
        return ok;
    });
    return ok;
}

bool MoveFiles(const CString& pattern, const CString& destination) {
    const CString target = withSeparator(destination);
    bool ok = true;
    forEachMatch(pattern, [&](CFileFind& finder) {
        if (finder.IsDots())
            return true;
        ok = MoveFileExW(finder.GetFilePath(), target + finder.GetFileName(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != FALSE;
        return ok;
    });
    return ok;
}

bool DeleteFiles(const CString& pattern) {
    bool ok = true;
    forEachMatch(pattern, [&](CFileFind& finder) {
        if (finder.IsDots())
            return true;
        ok = !finder.IsDirectory() && DeleteFileW(finder.GetFilePath());
        return ok;
    });
    return ok;
}

bool SwapFiles(const CString& file, const CString& folder) {
    const CString temporary = makeTemporaryFolder();
    if (temporary.IsEmpty())
        return false;
    const CString name = getFileName(file);
    const CString fileFolder = getFilePath(file);
    const CString otherFolder = withSeparator(folder);

    // Each failure puts back what the steps before it moved, so no file is left behind in the
    // temporary folder.
    auto restoreOriginals = [&]() { return MoveFiles(temporary + L"*", fileFolder); };
    bool swapped = false;
    if (MoveFiles(file, temporary)) {
        if (MoveFiles(otherFolder + name, fileFolder)) {
            if (MoveFiles(temporary + name, otherFolder)) {
                swapped = true;
            } else {
                MoveFiles(otherFolder + name, temporary);
                MoveFiles(withSeparator(fileFolder) + name, otherFolder);
                restoreOriginals();
            }
        } else {
            MoveFiles(withSeparator(fileFolder) + name, otherFolder);
            restoreOriginals();
        }
    } else {
        restoreOriginals();
    }
    // Fails, and keeps the folder, when something could not be put back.
    RemoveDirectoryW(temporary);
    return swapped;
}

unsigned int CollectAllFiles(CStringList& files, const CString& folder, const CString& pattern, uint64_t minSize) {
    files.RemoveAll();
    collectFiles(folder, pattern, minSize, [&](const CString& path) { files.AddTail(path); });
    return static_cast<unsigned int>(files.GetCount());
}

unsigned int CollectAllFiles(std::list<CString>& files, const CString& folder, const CString& pattern,
                             uint64_t minSize) {
    files.clear();
    collectFiles(folder, pattern, minSize, [&](const CString& path) { files.push_back(path); });
    return static_cast<unsigned int>(files.size());
}

// ---- Housekeeping --------------------------------------------------------------------------

unsigned int DeleteOldFilesCount(const CString& pattern, unsigned int maxCount, const wchar_t* keepName,
                                 unsigned int* failures, CFileException* error) {
    CountedDeleter deleter(failures, error);
    if (maxCount == 0)
        return 0;
    const std::vector<DatedFile> files = listDatedFiles(pattern, keepName, nullptr);
    const int64_t excess = static_cast<int64_t>(files.size()) - static_cast<int64_t>(maxCount) + 1;
    if (excess <= 0)
        return 0;
    unsigned int deleted = 0;
    for (int64_t i = 0; i < excess; ++i) {
        if (deleter.Delete(files[files.size() - 1 - static_cast<size_t>(i)].path))
            ++deleted;
    }
    return deleted;
}

namespace {

// Deletes the oldest matches until their sizes, each in whole units of unitBytes, total at most
// limit units; a limit of 0 does nothing.
unsigned int deleteOldestBeyondTotal(const CString& pattern, int64_t limit, uint64_t unitBytes, const wchar_t* keepName,
                                     unsigned int* failures, CFileException* error) {
    CountedDeleter deleter(failures, error);
    if (limit == 0)
        return 0;
    int64_t total = 0;
    std::vector<DatedFile> files = listDatedFiles(pattern, keepName, &total, unitBytes);
    unsigned int deleted = 0;
    while (total > limit && !files.empty()) {
        const DatedFile oldest = files.back();
        files.pop_back();
        if (deleter.Delete(oldest.path)) {
            total -= static_cast<int64_t>(oldest.size / unitBytes);
            ++deleted;
        }
    }
    return deleted;
}

}  // namespace

unsigned int DeleteOldFilesSize(const CString& pattern, int64_t maxMiB, const wchar_t* keepName, unsigned int* failures,
                                CFileException* error) {
    return deleteOldestBeyondTotal(pattern, maxMiB * 1024, 1024, keepName, failures, error);
}

unsigned int DeleteOldFilesBytes(const CString& pattern, int64_t maxBytes, const wchar_t* keepName,
                                 unsigned int* failures, CFileException* error) {
    return deleteOldestBeyondTotal(pattern, maxBytes, 1, keepName, failures, error);
}

unsigned int DeleteSmallFiles(const CString& pattern, uint64_t maxBytes, const wchar_t* keepName,
                              unsigned int* failures, CFileException* error) {
    CountedDeleter deleter(failures, error);
    unsigned int deleted = 0;
    for (const DatedFile& file : listDatedFiles(pattern, keepName, nullptr)) {
        if (file.size <= maxBytes && deleter.Delete(file.path))
            ++deleted;
    }
    return deleted;
}

}  // namespace FileIO
