#pragma once
// CRecentFileList: a program's recent files, newest first, at most its size. A file added again
// moves to the top; the oldest falls off. The list is kept in the registry under
// HKEY_CURRENT_USER\<application key>\<section>, one string value per entry named by the entry
// format with the 1-based position ("File%d": File1 the newest). The menu items of the list are
// command ids from the first id on, one per entry (platform/ui/RecentFileMenu.h shows them).

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <vector>
#include "platform/core/PlatformCoreExport.h"

class PLATFORMCORE_EXPORT CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);

    // The most entries the list keeps, and how many it has now.
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_arrNames.size()); }
    CString const& operator[](int nIndex) const { return m_arrNames.at(static_cast<size_t>(nIndex)); }
    std::vector<CString> const& Names() const { return m_arrNames; }

    // Entry nIndex opened by `open` (with a copy of its name: `open` may change the list); an
    // entry that does not open leaves the list, and `store` keeps the list so. False for an
    // index out of range (nothing is called) and for an entry that did not open.
    BOOL OpenEntry(int nIndex, std::function<bool(CString const&)> const& open, std::function<void()> const& store);

    // An empty name is ignored; names compare exactly (the file system tells case apart).
    void Add(LPCTSTR lpszPathName);
    void Remove(int nIndex);
    // Removes the entry of this name; false when there is none.
    BOOL Remove(LPCTSTR lpszPathName);

    // The list as stored under the application key (e.g. "Software\\Maker\\Program"); entries
    // beyond the size and empty ones are skipped. WriteList replaces every entry of the section.
    void ReadList(LPCTSTR lpszAppKey);
    BOOL WriteList(LPCTSTR lpszAppKey) const;

    // The name an entry shows: the file name for a file of the current folder, else the path,
    // cut in the middle to "<root>...<last folders and file name>" when longer than the
    // display length (the file name is always whole).
    CString GetDisplayName(int nIndex) const;
    // The menu text of an entry: "&<n> <display name>", ampersands of the name doubled.
    CString GetMenuText(int nIndex) const;

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    // The placeholder's own text, shown (greyed) while the list is empty; taken from the menu.
    CString m_strOriginal;
    int m_nMaxDisplayLength;

private:
    int m_nSize;
    std::vector<CString> m_arrNames;
};
