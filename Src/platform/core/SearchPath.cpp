/*
 * Builds candidate paths one after another and stops at the first that exists. SearchPathW
 * completes the name and forms the candidates, Exists tests each against the file system, and
 * Found turns the hit into a full path in the caller's buffer. Nothing is kept between calls, so
 * each search asks the file system afresh.
 */
#include "platform/core/SearchPath.h"

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <string>

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

DWORD Found(const std::wstring& path, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
    wchar_t full[4096];
    const DWORD length = GetFullPathNameW(path.c_str(), 4096, full, nullptr);
    if (length == 0 || length >= 4096)
        return 0;
    // A path of 10 characters needs size 11; with size 10 the result is 11 and neither buffer nor
    // filePart is written.
    if (length + 1 > size || buffer == nullptr)
        return length + 1;
    std::copy(full, full + length + 1, buffer);
    if (filePart) {
        LPWSTR name = buffer + length;
        while (name > buffer && !IsSeparator(name[-1]))
            --name;
        *filePart = name;
    }
    return length;
}

}  // namespace

DWORD SearchPathW(LPCWSTR lpPath, LPCWSTR lpFileName, LPCWSTR lpExtension, DWORD nBufferLength, LPWSTR lpBuffer,
                  LPWSTR* lpFilePart) {
    if (lpFileName == nullptr || *lpFileName == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring name(lpFileName);
    const size_t nameStart = name.find_last_of(L"\\/") == std::wstring::npos ? 0 : name.find_last_of(L"\\/") + 1;
    // The dot is sought only after the last separator, so "v1.2/readme" with ".txt" still becomes
    // "v1.2/readme.txt".
    if (lpExtension && *lpExtension && name.find(L'.', nameStart) == std::wstring::npos)
        name += lpExtension;

    const bool standsAlone = IsSeparator(name[0]) || (name.size() > 1 && name[1] == L':');
    if (standsAlone) {
        if (Exists(name))
            return Found(name, nBufferLength, lpBuffer, lpFilePart);
    } else if (lpPath) {
        const std::wstring folders(lpPath);
        // For "a;b" begin runs 0, 2, 4 and ends the loop beyond size 3; an empty list makes one
        // pass, skipped as an empty folder.
        for (size_t begin = 0; begin <= folders.size();) {
            size_t end = folders.find(L';', begin);
            if (end == std::wstring::npos)
                end = folders.size();
            std::wstring folder = folders.substr(begin, end - begin);
            begin = end + 1;
            if (folder.empty())
                continue;
            if (!IsSeparator(folder.back()))
                folder += L'/';
            if (Exists(folder + name))
                return Found(folder + name, nBufferLength, lpBuffer, lpFilePart);
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}
