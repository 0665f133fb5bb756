/*
 * Keeps a list of distinct names, newest first, and stores it as numbered string values in the
 * registry. Add, Remove and OpenEntry change only the list in memory, so a change lasts once
 * WriteList runs; OpenEntry calls its store callback for that after dropping an entry. GetMenuText
 * builds on GetDisplayName, which shortens long paths by whole folders.
 */
#include "platform/core/RecentFileList.h"

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// A null or empty application key gives the section alone, without a leading backslash.
CString SectionPath(LPCTSTR appKey, CString const& section) {
    CString path = appKey != nullptr ? appKey : L"";
    if (!path.IsEmpty())
        path += L"\\";
    return path + section;
}

// ReverseFind gives -1 for an absent separator, so the larger result is the last of either kind,
// or -1 when there is none.
int LastSeparator(CString const& path) { return std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\')); }

int FirstSeparator(CString const& path, int from) {
    for (int i = from; i < path.GetLength(); ++i)
        if (path[i] == L'/' || path[i] == L'\\')
            return i;
    return -1;
}

}  // namespace

// A negative size becomes 0, so the later casts to size_t can't wrap; with size 0 the list stays
// empty.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection != nullptr ? lpszSection : L""),
      m_strEntryFormat(lpszEntryFormat != nullptr ? lpszEntryFormat : L""), m_nMaxDisplayLength(nMaxDispLen),
      m_nSize(std::max(nSize, 0)) {}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    // Copied first, since the argument may point into an entry that the erase below destroys.
    CString const name = lpszPathName != nullptr ? lpszPathName : L"";
    if (name.IsEmpty() || m_nSize == 0)
        return;
    m_arrNames.erase(std::remove(m_arrNames.begin(), m_arrNames.end(), name), m_arrNames.end());
    m_arrNames.insert(m_arrNames.begin(), name);
    if (m_arrNames.size() > static_cast<size_t>(m_nSize))
        m_arrNames.resize(static_cast<size_t>(m_nSize));
}

BOOL CRecentFileList::OpenEntry(int nIndex, std::function<bool(CString const&)> const& open,
                                std::function<void()> const& store) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CString const name = m_arrNames[static_cast<size_t>(nIndex)];
    if (open && open(name))
        return TRUE;
    // Removed by name, not by index, because open may have reordered the list. A missing open
    // callback counts as a failure and drops the entry too.
    Remove(name);
    if (store)
        store();
    return FALSE;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < GetCount())
        m_arrNames.erase(m_arrNames.begin() + nIndex);
}

BOOL CRecentFileList::Remove(LPCTSTR lpszPathName) {
    auto const found =
        std::find(m_arrNames.begin(), m_arrNames.end(), CString(lpszPathName != nullptr ? lpszPathName : L""));
    if (found == m_arrNames.end())
        return FALSE;
    m_arrNames.erase(found);
    return TRUE;
}

void CRecentFileList::ReadList(LPCTSTR lpszAppKey) {
    m_arrNames.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath(lpszAppKey, m_strSectionName), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (int i = 1; i <= m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i);
        DWORD type = 0;
        DWORD size = 0;
        // The first query asks only for type and size. A missing number is skipped, not taken as
        // the end, so File1 and File3 load as entries 0 and 1.
        if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ ||
            size < sizeof(wchar_t))
            continue;
        std::wstring text(size / sizeof(wchar_t), L'\0');
        if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) != ERROR_SUCCESS)
            continue;
        // The stored data may or may not include a terminator. "ab" stored with one gives 3
        // characters, cut here to 2.
        text.resize(wcsnlen(text.c_str(), text.size()));
        CString const name = text.c_str();
        if (!name.IsEmpty() && std::find(m_arrNames.begin(), m_arrNames.end(), name) == m_arrNames.end())
            m_arrNames.push_back(name);
    }
    RegCloseKey(key);
}

BOOL CRecentFileList::WriteList(LPCTSTR lpszAppKey) const {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionPath(lpszAppKey, m_strSectionName), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    bool ok = true;
    for (int i = 1; i <= m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i);
        if (i <= GetCount()) {
            CString const& name = m_arrNames[static_cast<size_t>(i - 1)];
            // The call stands before "&& ok" so that a failed entry doesn't stop the later ones
            // from being written. The length counts the terminator: "ab" is stored as 3
            // characters.
            ok = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<BYTE const*>(name.GetString()),
                                static_cast<DWORD>((name.GetLength() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
                 ok;
        } else {
            // Clears numbers left by a longer list: with size 4 and 2 entries, 3 and 4 go. The
            // result is ignored, as such a value often doesn't exist.
            RegDeleteValueW(key, entry);
        }
    }
    RegCloseKey(key);
    return ok ? TRUE : FALSE;
}

CString CRecentFileList::GetDisplayName(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    CString const path = m_arrNames[static_cast<size_t>(nIndex)];
    int const slash = LastSeparator(path);
    CString const fileName = path.Mid(slash + 1);
    std::error_code error;
    CString const current = platform::FromUtf8(std::filesystem::current_path(error).string());
    // On an error the current folder comes back empty and would match the empty folder part of
    // "/a.txt", hence the test of error.
    if (slash >= 0 && !error && path.Left(slash) == current)
        return fileName;
    if (path.GetLength() <= m_nMaxDisplayLength || slash < 0)
        return path;
    // The root (up to the first separator after a drive or the leading one), "...", then the
    // longest tail of whole folders that keeps the text within the length.
    int rootEnd = FirstSeparator(path, path.GetLength() > 2 && path[1] == L':' ? 2 : 0);
    CString const root = path.Left(rootEnd + 1);
    int tail = slash;
    // Takes in one more folder per round while the text fits. With a limit of 30,
    // "/home/work/docs/notes/report.txt" (32 characters) grows its tail to 21 and then 26
    // characters in all; adding "/work" would make 31, so the result is
    // "/.../docs/notes/report.txt".
    for (;;) {
        int const before = LastSeparator(path.Left(tail));
        if (before <= rootEnd || root.GetLength() + 3 + (path.GetLength() - before) > m_nMaxDisplayLength)
            break;
        tail = before;
    }
    // Even the file name with root and dots is too long, or the file lies directly under the root,
    // where nothing can be cut out.
    if (root.GetLength() + 3 + (path.GetLength() - tail) > m_nMaxDisplayLength)
        return fileName;
    return root + L"..." + path.Mid(tail);
}

CString CRecentFileList::GetMenuText(int nIndex) const {
    CString name = GetDisplayName(nIndex);
    if (name.IsEmpty())
        return name;
    // Doubled before the number is put in front, so the "&" of the number still marks the access
    // key: "R&D.txt" at index 0 becomes "&1 R&&D.txt".
    name.Replace(L"&", L"&&");
    CString text;
    text.Format(L"&%d %s", nIndex + 1, name.GetString());
    return text;
}
