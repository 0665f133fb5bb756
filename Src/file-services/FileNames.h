#pragma once
// Path algebra on wide-character paths: splitting and composing, absolute and relative forms,
// walking up, common roots, safe file names and comparisons. Both '\' and '/' separate; a
// separator that is added is always '\'. Drive letters and UNC names are handled as text; a
// path that begins with a separator is absolute (as it is for the file system here).
//
// The wchar_t* forms change a caller's buffer in place; it must hold MAX_PATH characters and
// the terminator. The CString forms run the buffer form on a copy and write the result back
// only when it reports success.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <string>
#include "file-services/ScrivelExport.h"

namespace FileIO {

// Part bits of stripFileName.
enum FileNamePart : int {
    PartDrive = 1,
    PartDirectory = 2,
    PartBase = 4,
    PartExtension = 8
};

// A path and its four parts (drive, directory, base, extension), each side rebuilt from the
// other on demand. Returned pointers point into the object and stay valid until it changes.
class SCRIVEL_EXPORT CFileNames {
public:
    static constexpr int kMaxPath = MAX_PATH;  // 260
    static constexpr int kMaxDrive = 3;
    static constexpr int kMaxPart = 256;

    CFileNames();
    explicit CFileNames(const wchar_t* path);
    CFileNames(const wchar_t* drive, const wchar_t* directory, const wchar_t* base, const wchar_t* extension);

    void path(const wchar_t* path);
    const wchar_t* path(const wchar_t* drive, const wchar_t* directory, const wchar_t* base, const wchar_t* extension);
    const wchar_t* path() const;

    void drive(const wchar_t* drive);
    void directory(const wchar_t* directory);
    void base(const wchar_t* base);
    void extension(const wchar_t* extension);
    const wchar_t* drive() const;
    const wchar_t* directory() const;
    const wchar_t* base() const;
    const wchar_t* extension() const;

    void invalidate() {
        m_fragsValid = false;
        m_pathValid = false;
    }
    void invalidateFrags() { m_fragsValid = false; }
    void invalidatePath() { m_pathValid = false; }

    // The lazy split and compose.
    void dofrags() const;
    void dopath() const;

private:
    mutable bool m_fragsValid;
    mutable bool m_pathValid;
    mutable wchar_t m_path[kMaxPath + 1];
    mutable wchar_t m_drive[kMaxDrive + 1];
    mutable wchar_t m_dir[kMaxPart + 1];
    mutable wchar_t m_base[kMaxPart + 1];
    mutable wchar_t m_ext[kMaxPart + 1];
};

// The chosen parts (FileNamePart bits) in the order drive, directory, base, extension.
SCRIVEL_EXPORT CString stripFileName(const CString& path, int parts);
SCRIVEL_EXPORT CString stripFileName(const CFileNames& names, int parts);
SCRIVEL_EXPORT std::wstring stripFileName(const std::wstring& path, int parts);
SCRIVEL_EXPORT CString getFileName(const CString& path);   // base and extension
SCRIVEL_EXPORT CString getFilePath(const CString& path);   // drive and directory
SCRIVEL_EXPORT CString stripFileExt(const CString& path);  // all but the extension

// Appends '\' unless the path ends in a separator; false for a null or empty path (and for a
// full buffer that has no room for the separator).
SCRIVEL_EXPORT bool ensureLimitedPath(wchar_t* path);
SCRIVEL_EXPORT bool ensureLimitedPath(CString& path);
// The folder with a separator at its end, added as ensureLimitedPath adds it: an empty folder
// stays empty, one that a separator would take to MAX_PATH stays as it is.
SCRIVEL_EXPORT CString withSeparator(CString folder);

SCRIVEL_EXPORT bool isAbsolutePath(const wchar_t* path);
// At least 4 characters beginning with two backslashes.
SCRIVEL_EXPORT bool isNetworkPath(const wchar_t* path);
// Separators in the path, one fewer for an absolute path.
SCRIVEL_EXPORT int getPathDepth(const wchar_t* path);

// Removes the last element (a trailing separator is ignored); false when there is none.
SCRIVEL_EXPORT bool oneDirUp(wchar_t* path);
SCRIVEL_EXPORT bool oneDirUp(CString& path);

// The longest common directory prefix, ending in its separator. Points to a static buffer per
// overload, valid until the next call of that overload; not for concurrent use.
SCRIVEL_EXPORT const wchar_t* getCommonRootDir(const wchar_t* a, const wchar_t* b);
SCRIVEL_EXPORT const wchar_t* getCommonRootDir(const CString& a, const CString& b);

// The path relative to the base folder ("./" for the folder itself); false (unchanged) when the
// path is not absolute or only a drive root or first-level folder is shared.
SCRIVEL_EXPORT bool makePathRelative(wchar_t* path, const wchar_t* baseFolder);
SCRIVEL_EXPORT bool makePathRelative(CString& path, const wchar_t* baseFolder);
// A relative path (with leading ".\" and "..\" steps) resolved against the base folder.
SCRIVEL_EXPORT bool makePathAbsolute(wchar_t* path, const wchar_t* baseFolder);
SCRIVEL_EXPORT bool makePathAbsolute(CString& path, const wchar_t* baseFolder);

// True when the candidate is the container folder or lies inside it (full paths from the
// system, compared without case).
SCRIVEL_EXPORT bool isContent(const wchar_t* container, const wchar_t* candidate);

// True when the base name (before the first '.') is a leading part of a device name such as
// CON, NUL, COM1 or LPT9, compared without case; an empty base counts as reserved.
SCRIVEL_EXPORT bool isReservedFilename(const wchar_t* name);

// Makes one file name safe; true when anything was changed.
SCRIVEL_EXPORT bool sanitizeFileName(wchar_t* name);
SCRIVEL_EXPORT bool sanitizeFileName(CString& name);
// Makes a whole path safe ('/' becomes '\', which alone is no change); true when a character
// was replaced.
SCRIVEL_EXPORT bool sanitizeFilePath(wchar_t* path);
SCRIVEL_EXPORT bool sanitizeFilePath(CString& path);

// Upper-cases the string and turns every '/' into '\'.
SCRIVEL_EXPORT void normalizeFileName(wchar_t* path);
SCRIVEL_EXPORT void normalizeFileName(CString& path);

// Same length, and position by position any two separators agree and other characters agree
// without case.
SCRIVEL_EXPORT bool equivalentFileNames(const wchar_t* a, const wchar_t* b);
SCRIVEL_EXPORT bool equivalentFileNames(const CString& a, const CString& b);

// '?' for every character, '.' kept: "abc.de" gives "???.??".
SCRIVEL_EXPORT CString buildPattern(const CString& name);

}  // namespace FileIO
