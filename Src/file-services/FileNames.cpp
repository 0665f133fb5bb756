/*
 * Splits, composes, compares and rewrites paths, mainly as plain text; isContent also asks the
 * system for full paths. A CFileNames holds a path and its four fragments, with two flags that
 * tell which side is current, so that one is derived from the other on demand. Several free
 * functions come in pairs: one form changes the caller's buffer in place, the CString form runs it
 * on a copy, through onPathCopy where the MAX_PATH limit applies. Path comparisons treat both
 * kinds of separator and both letter cases alike.
 */
#include "file-services/FileNames.h"

#include "Fundrel/Formatting.h"
#include "platform/core/FileSystem.h"

#include <string>
#include <cwchar>
#include <cwctype>
#include <locale>
#include <stdexcept>

namespace FileIO {

namespace {

bool isSep(wchar_t c) { return c == L'\\' || c == L'/'; }

// Upper case by Unicode's rules whatever the process's locale: the C library's rules follow
// LC_CTYPE, so two programs (or one before and after a dialog) would disagree on one path.
wchar_t upperChar(wchar_t c) {
    // Looked up once and kept. The locale is static too, because the facet belongs to it and must
    // not outlive it.
    static const std::ctype<wchar_t>* const facet = []() -> const std::ctype<wchar_t>* {
        try {
            static const std::locale utf8("C.UTF-8");
            return &std::use_facet<std::ctype<wchar_t>>(utf8);
        } catch (const std::runtime_error&) {
            // The system has no such locale; upperChar then falls back to towupper, which follows
            // LC_CTYPE.
            return nullptr;
        }
    }();
    return facet != nullptr ? facet->toupper(c) : static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

// Characters of two paths agree when both are separators or their upper-case forms are equal.
// Separators agree everywhere, so a '\' that was added matches a '/' of the other path.
bool charsAgree(wchar_t a, wchar_t b) { return (isSep(a) && isSep(b)) || upperChar(a) == upperChar(b); }

// The text may be shorter than length, as its terminator ends the comparison; the prefix must have
// at least length characters.
bool prefixAgrees(const wchar_t* text, const wchar_t* prefix, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == L'\0' || !charsAgree(text[i], prefix[i]))
            return false;
    }
    return true;
}

// Copies at most maxChars characters and terminates.
void copyLimited(wchar_t* target, const wchar_t* source, size_t maxChars) {
    size_t i = 0;
    if (source != nullptr) {
        for (; i < maxChars && source[i] != L'\0'; ++i)
            target[i] = source[i];
    }
    // The target needs room for maxChars + 1 characters. A null source gives an empty string.
    target[i] = L'\0';
}

// Printable without regard to the process locale: control characters are not.
bool isPrintable(wchar_t c) { return !(c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029); }

// Runs a buffer form on a copy of the string; writes back only on success.
template <typename Function>
bool onPathCopy(CString& text, Function function) {
    // A longer text is refused rather than cut, since a cut path would name another file.
    if (text.GetLength() > MAX_PATH)
        return false;
    wchar_t buffer[MAX_PATH + 1];
    copyLimited(buffer, text.GetString(), MAX_PATH);
    if (!function(buffer))
        return false;
    text = buffer;
    return true;
}

// Finds the common beginning in whole folders, in the spelling of a. The buffer must hold MAX_PATH
// characters.
const wchar_t* commonRoot(const wchar_t* a, const wchar_t* b, wchar_t* buffer) {
    copyLimited(buffer, a, MAX_PATH - 1);
    const size_t lengthB = b != nullptr ? std::wcslen(b) : 0;
    size_t count = 0;
    while (count < lengthB && buffer[count] != L'\0' && charsAgree(buffer[count], b[count]))
        ++count;
    buffer[count] = L'\0';
    if (count > 0) {
        // Goes back to the last separator, so that a partly equal name is not taken for a folder:
        // "C:\data\one" and "C:\data\only" agree up to "C:\data\on" and give "C:\data\".
        size_t i = count - 1;
        while (i > 0 && !isSep(buffer[i]))
            --i;
        buffer[i + 1] = L'\0';
    }
    return buffer;
}

const wchar_t* const kDeviceNames[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4",
                                       L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
                                       L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};

// Replacements of sanitizeFileName and sanitizeFilePath (absolute, relative), position by
// position.
const wchar_t kNameFrom[] = L"\\/:*?'\"<>|";
// Both strings of a pair must have the same length: the fifth character '?' becomes the fifth
// here, '.'.
const wchar_t kNameTo[] = L"---..`\u00B4()!";
// The colon is missing here, unlike in the other two tables, so that the one after the drive
// letter survives.
const wchar_t kAbsoluteFrom[] = L"*?'\"<>|";
const wchar_t kAbsoluteTo[] = L"..`\u00B4()!";
const wchar_t kRelativeFrom[] = L":*?'\"<>|";
const wchar_t kRelativeTo[] = L"-..`\u00B4()!";

}  // namespace

// ---- CFileNames ----------------------------------------------------------------------------

CFileNames::CFileNames() : m_fragsValid(false), m_pathValid(false) {
    m_path[0] = m_path[kMaxPath] = L'\0';
    m_drive[0] = m_drive[kMaxDrive] = L'\0';
    m_dir[0] = m_dir[kMaxPart] = L'\0';
    m_base[0] = m_base[kMaxPart] = L'\0';
    m_ext[0] = m_ext[kMaxPart] = L'\0';
}

CFileNames::CFileNames(const wchar_t* path) : CFileNames() { this->path(path); }

CFileNames::CFileNames(const wchar_t* drive, const wchar_t* directory, const wchar_t* base, const wchar_t* extension)
    : CFileNames() {
    path(drive, directory, base, extension);
}

// Replaces path and fragments together; a path longer than kMaxPath is cut.
void CFileNames::path(const wchar_t* path) {
    copyLimited(m_path, path, kMaxPath);
    m_pathValid = true;
    m_fragsValid = false;
    // Split at once, so that a later setter for one part finds the others filled in.
    dofrags();
}

const wchar_t* CFileNames::path(const wchar_t* drive, const wchar_t* directory, const wchar_t* base,
                                const wchar_t* extension) {
    this->drive(drive);
    this->directory(directory);
    this->base(base);
    this->extension(extension);
    return path();
}

// The pointer leads into the object: it lives no longer than the object does, and its text changes
// when the path is composed or set anew.
const wchar_t* CFileNames::path() const {
    dopath();
    return m_path;
}

void CFileNames::drive(const wchar_t* drive) {
    copyLimited(m_drive, drive, kMaxDrive);
    invalidate();
}

void CFileNames::directory(const wchar_t* directory) {
    copyLimited(m_dir, directory, kMaxPart);
    invalidate();
}

void CFileNames::base(const wchar_t* base) {
    copyLimited(m_base, base, kMaxPart);
    invalidate();
}

void CFileNames::extension(const wchar_t* extension) {
    copyLimited(m_ext, extension, kMaxPart);
    invalidate();
}

const wchar_t* CFileNames::drive() const {
    dofrags();
    return m_drive;
}

const wchar_t* CFileNames::directory() const {
    dofrags();
    return m_dir;
}

const wchar_t* CFileNames::base() const {
    dofrags();
    return m_base;
}

const wchar_t* CFileNames::extension() const {
    dofrags();
    return m_ext;
}

// Fills the fragments from the path, though const: they are a cache. "C:\data\a.b.txt" gives "C:",
// "\data\", "a.b" and ".txt".
void CFileNames::dofrags() const {
    if (m_fragsValid)
        return;
    // With neither side valid, the path is composed from the fragments first. They then come back
    // in normal form: a directory set as "\data" reads "\data\".
    if (!m_pathValid)
        dopath();

    const wchar_t* p = m_path;
    const size_t length = std::wcslen(p);
    size_t start = 0;
    if (length >= 2 && p[1] == L':') {
        m_drive[0] = p[0];
        m_drive[1] = L':';
        m_drive[2] = L'\0';
        start = 2;
    } else {
        m_drive[0] = L'\0';
    }

    // One past the last separator, so the directory keeps its closing separator; without any
    // separator it is empty.
    size_t dirEnd = start;
    for (size_t i = start; i < length; ++i) {
        if (isSep(p[i]))
            dirEnd = i + 1;
    }
    // The last dot of the file name starts the extension. The search begins after the directory,
    // so a dot in a folder name does not count, and without a dot the extension is empty.
    size_t dot = length;
    for (size_t i = dirEnd; i < length; ++i) {
        if (p[i] == L'.')
            dot = i;
    }

    auto copyRange = [](wchar_t* target, const wchar_t* from, size_t count) {
        if (count > static_cast<size_t>(kMaxPart))
            count = kMaxPart;
        std::wmemcpy(target, from, count);
        target[count] = L'\0';
    };
    copyRange(m_dir, p + start, dirEnd - start);
    copyRange(m_base, p + dirEnd, dot - dirEnd);
    copyRange(m_ext, p + dot, length - dot);
    m_fragsValid = true;
}

// Composes the path from the fragments and supplies missing punctuation: "C", "\data", "log" and
// "txt" give "C:\data\log.txt".
void CFileNames::dopath() const {
    if (m_pathValid)
        return;
    std::wstring composed;
    // Only the first character is used, so "C" and "C:" mean the same.
    if (m_drive[0] != L'\0') {
        composed += m_drive[0];
        composed += L':';
    }
    if (m_dir[0] != L'\0') {
        composed += m_dir;
        if (!isSep(composed.back()))
            composed += L'\\';
    }
    composed += m_base;
    if (m_ext[0] != L'\0') {
        if (m_ext[0] != L'.')
            composed += L'.';
        composed += m_ext;
    }
    copyLimited(m_path, composed.c_str(), kMaxPath);
    m_pathValid = true;
}

// ---- Parts of a path -----------------------------------------------------------------------

CString stripFileName(const CFileNames& names, int parts) {
    // Directory and extension carry their own separator and dot, so the parts can be joined
    // without adding anything.
    CString result;
    if ((parts & PartDrive) != 0)
        result += names.drive();
    if ((parts & PartDirectory) != 0)
        result += names.directory();
    if ((parts & PartBase) != 0)
        result += names.base();
    if ((parts & PartExtension) != 0)
        result += names.extension();
    return result;
}

CString stripFileName(const CString& path, int parts) { return stripFileName(CFileNames(path.GetString()), parts); }

std::wstring stripFileName(const std::wstring& path, int parts) {
    return stripFileName(CFileNames(path.c_str()), parts).GetStdString();
}

CString getFileName(const CString& path) { return stripFileName(path, PartBase | PartExtension); }

// For "C:\a\b.txt" this is "C:\a\", with the closing separator.
CString getFilePath(const CString& path) { return stripFileName(path, PartDrive | PartDirectory); }

CString stripFileExt(const CString& path) { return stripFileName(path, PartDrive | PartDirectory | PartBase); }

// ---- Path tests and steps ------------------------------------------------------------------

bool ensureLimitedPath(wchar_t* path) {
    if (path == nullptr || path[0] == L'\0')
        return false;
    const size_t length = std::wcslen(path);
    if (isSep(path[length - 1]))
        return true;
    // The separator and the terminator need two places, so the caller's buffer must hold MAX_PATH
    // + 1 characters. A path of MAX_PATH - 1 characters can still grow.
    if (length >= static_cast<size_t>(MAX_PATH))
        return false;
    path[length] = L'\\';
    path[length + 1] = L'\0';
    return true;
}

bool ensureLimitedPath(CString& path) {
    return onPathCopy(path, [](wchar_t* buffer) { return ensureLimitedPath(buffer); });
}

// An empty or overlong folder comes back unchanged, as the result of the call is not looked at.
CString withSeparator(CString folder) {
    ensureLimitedPath(folder);
    return folder;
}

bool isAbsolutePath(const wchar_t* path) {
    if (path == nullptr || path[0] == L'\0')
        return false;
    // The file system here has one root: a leading separator (either kind) starts at it. This
    // also covers "\\server\share" and "\/x".
    if (isSep(path[0]))
        return true;
    // Short texts are ruled out before path[2] is used. "C:" and "C:x" are not absolute, as no
    // separator follows the colon.
    if (path[1] == L'\0' || path[2] == L'\0')
        return false;
    return path[1] == L':' && isSep(path[2]);
}

bool isNetworkPath(const wchar_t* path) {
    return path != nullptr && std::wcslen(path) >= 4 && path[0] == L'\\' && path[1] == L'\\';
}

// Counts separators, less the one of the root in an absolute path: "C:\" is 0, "C:\a\" is 1 and
// "a\b" is 1.
int getPathDepth(const wchar_t* path) {
    if (path == nullptr)
        return 0;
    int separators = 0;
    for (const wchar_t* p = path; *p != L'\0'; ++p) {
        if (isSep(*p))
            ++separators;
    }
    return isAbsolutePath(path) ? separators - 1 : separators;
}

bool oneDirUp(wchar_t* path) {
    if (path == nullptr || path[0] == L'\0')
        return false;
    const size_t length = std::wcslen(path);
    // Looks at the character before i, so a closing separator is passed over: "C:\a\b\" becomes
    // "C:\a\". For "C:\" nothing is found, and the path stays as it is.
    for (size_t i = length - 1; i > 0; --i) {
        if (isSep(path[i - 1])) {
            path[i] = L'\0';
            return true;
        }
    }
    return false;
}

bool oneDirUp(CString& path) {
    return onPathCopy(path, [](wchar_t* buffer) { return oneDirUp(buffer); });
}

const wchar_t* getCommonRootDir(const wchar_t* a, const wchar_t* b) {
    // The next call of this overload overwrites the result, so a caller that needs it longer must
    // copy it.
    static wchar_t buffer[MAX_PATH];
    return commonRoot(a, b, buffer);
}

const wchar_t* getCommonRootDir(const CString& a, const CString& b) {
    static wchar_t buffer[MAX_PATH];
    return commonRoot(a.GetString(), b.GetString(), buffer);
}

bool makePathRelative(wchar_t* path, const wchar_t* baseFolder) {
    if (path == nullptr || path[0] == L'\0' || !isAbsolutePath(path) || baseFolder == nullptr || baseFolder[0] == L'\0')
        return false;

    wchar_t base[MAX_PATH + 1];
    copyLimited(base, baseFolder, MAX_PATH - 1);
    // With the closing separator, the base "C:\data" cannot match the beginning of "C:\database".
    ensureLimitedPath(base);
    const size_t baseLength = std::wcslen(base);
    const size_t pathLength = std::wcslen(path);

    if (pathLength == baseLength && prefixAgrees(path, base, baseLength)) {
        std::wcscpy(path, L"./");
        return true;
    }
    // The path lies below the base, so the base is cut off: "C:\data\x.txt" becomes "x.txt". The
    // ranges overlap, hence wmemmove; the 1 moves the terminator along.
    if (pathLength >= baseLength && prefixAgrees(path, base, baseLength)) {
        std::wmemmove(path, path + baseLength, pathLength - baseLength + 1);
        return true;
    }

    wchar_t root[MAX_PATH];
    copyLimited(root, getCommonRootDir(path, base), MAX_PATH - 1);
    // Paths that share less than two folder levels stay absolute: "C:\a\" has depth 1, "C:\a\b\"
    // has depth 2.
    if (getPathDepth(root) < 2)
        return false;
    const size_t rootLength = std::wcslen(root);
    std::wstring relative;
    // One step up for each folder of the base below the common root. From the base "C:\a\b\y\z",
    // "C:\a\b\x\f.txt" becomes "..\..\x\f.txt".
    for (size_t i = rootLength; i < baseLength; ++i) {
        if (isSep(base[i]))
            relative += L"..\\";
    }
    relative += path + rootLength;
    // The relative form can be longer than the path was, so the caller's buffer must hold MAX_PATH
    // + 1 characters.
    if (relative.size() > static_cast<size_t>(MAX_PATH))
        return false;
    std::wcscpy(path, relative.c_str());
    return true;
}

bool makePathRelative(CString& path, const wchar_t* baseFolder) {
    return onPathCopy(path, [baseFolder](wchar_t* buffer) { return makePathRelative(buffer, baseFolder); });
}

// Undoes makePathRelative: "..\..\x\f.txt" with the base "C:\a\b\y\z" gives "C:\a\b\x\f.txt".
bool makePathAbsolute(wchar_t* path, const wchar_t* baseFolder) {
    if (path == nullptr || path[0] == L'\0' || isAbsolutePath(path) || baseFolder == nullptr || baseFolder[0] == L'\0')
        return false;

    const wchar_t* rest = path;
    if (rest[0] == L'.' && isSep(rest[1]))
        rest += 2;
    int steps = 0;
    // Only steps at the beginning are resolved; a ".." further on stays in the path.
    while (rest[0] == L'.' && rest[1] == L'.' && isSep(rest[2])) {
        rest += 3;
        ++steps;
    }

    wchar_t absolute[MAX_PATH + 1];
    copyLimited(absolute, baseFolder, MAX_PATH);
    // At the root there is nothing left to remove, and the remaining steps are dropped.
    for (int i = 0; i < steps; ++i) {
        if (!oneDirUp(absolute))
            break;
    }
    if (!ensureLimitedPath(absolute))
        return false;
    const size_t length = std::wcslen(absolute);
    if (length + std::wcslen(rest) > static_cast<size_t>(MAX_PATH))
        return false;
    // rest points into path, so the result is put together in absolute before path is overwritten.
    std::wcscpy(absolute + length, rest);
    std::wcscpy(path, absolute);
    return true;
}

bool makePathAbsolute(CString& path, const wchar_t* baseFolder) {
    return onPathCopy(path, [baseFolder](wchar_t* buffer) { return makePathAbsolute(buffer, baseFolder); });
}

// A folder counts as its own content. Paths that cannot be resolved give false.
bool isContent(const wchar_t* container, const wchar_t* candidate) {
    if (container == nullptr || candidate == nullptr)
        return false;
    wchar_t outer[MAX_PATH + 1];
    wchar_t inner[MAX_PATH + 1];
    DWORD n = GetFullPathNameW(container, MAX_PATH + 1, outer, nullptr);
    // For a buffer that is too small the call returns the size it needs, which is then above
    // MAX_PATH.
    if (n == 0 || n > static_cast<DWORD>(MAX_PATH))
        return false;
    n = GetFullPathNameW(candidate, MAX_PATH + 1, inner, nullptr);
    if (n == 0 || n > static_cast<DWORD>(MAX_PATH))
        return false;
    normalizeFileName(outer);
    normalizeFileName(inner);
    // Without its closing separator the container can match itself in either spelling.
    size_t outerLength = std::wcslen(outer);
    if (outerLength > 0 && outer[outerLength - 1] == L'\\')
        outer[--outerLength] = L'\0';
    // The character after the common part must be the end or a separator, or "C:\DATABASE" would
    // count as content of "C:\DATA".
    return std::wcsncmp(inner, outer, outerLength) == 0 && (inner[outerLength] == L'\0' || inner[outerLength] == L'\\');
}

bool isReservedFilename(const wchar_t* name) {
    if (name == nullptr)
        name = L"";
    // Only the part before the first dot is compared, so "nul.tar.gz" is judged as "nul".
    const wchar_t* dot = std::wcschr(name, L'.');
    const size_t n = dot != nullptr ? static_cast<size_t>(dot - name) : std::wcslen(name);
    for (const wchar_t* device : kDeviceNames) {
        size_t i = 0;
        while (i < n && upperChar(name[i]) == upperChar(device[i]) && device[i] != L'\0')
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

bool sanitizeFileName(wchar_t* name) {
    if (name == nullptr)
        return false;
    ASSERT(!isAbsolutePath(name));
    bool marked = false;
    // Control characters become '$' here because the tables do not cover them; marked lets them
    // count as a change in the result.
    for (wchar_t* c = name; *c != L'\0'; ++c) {
        if (*c == L'\t' || !isPrintable(*c)) {
            *c = L'$';
            marked = true;
        }
    }
    const unsigned int replaced = strtr(name, kNameFrom, kNameTo);
    return replaced > 0 || marked;
}

bool sanitizeFileName(CString& name) {
    // Any length: a long name from outside must not keep its separators.
    std::wstring buffer(name.GetString());
    if (!sanitizeFileName(buffer.data()))
        return false;
    name = buffer.c_str();
    return true;
}

bool sanitizeFilePath(wchar_t* path) {
    if (path == nullptr)
        return false;
    // The kind of path picks the table: in "C:\a?" the colon stays, in "a:b" it becomes '-'.
    const bool absolute = isAbsolutePath(path);
    for (wchar_t* c = path; *c != L'\0'; ++c) {
        if (*c == L'/')
            *c = L'\\';
    }
    const unsigned int replaced =
        absolute ? strtr(path, kAbsoluteFrom, kAbsoluteTo) : strtr(path, kRelativeFrom, kRelativeTo);
    return replaced > 0;
}

bool sanitizeFilePath(CString& path) {
    return onPathCopy(path, [](wchar_t* buffer) { return sanitizeFilePath(buffer); });
}

// Replaces character by character, so the length stays the same and any buffer that holds the path
// will do.
void normalizeFileName(wchar_t* path) {
    if (path == nullptr)
        return;
    for (wchar_t* c = path; *c != L'\0'; ++c)
        *c = *c == L'/' ? L'\\' : upperChar(*c);
}

// Works on a string of any length, not through onPathCopy, so a path above MAX_PATH is normalised
// too.
void normalizeFileName(CString& path) {
    std::wstring text = path.GetStdString();
    normalizeFileName(text.data());
    path = text.c_str();
}

bool equivalentFileNames(const wchar_t* a, const wchar_t* b) {
    // Two null names are equivalent; a null name and an empty one are not.
    if (a == nullptr || b == nullptr)
        return a == b;
    const size_t length = std::wcslen(a);
    // A comparison of texts only: "a/B" matches "A\b", while "a\.\b" does not match "a\b".
    return std::wcslen(b) == length && prefixAgrees(a, b, length);
}

bool equivalentFileNames(const CString& a, const CString& b) {
    return equivalentFileNames(a.GetString(), b.GetString());
}

CString buildPattern(const CString& name) {
    CString pattern(L'?', name.GetLength());
    for (int i = 0; i < name.GetLength(); ++i) {
        if (name[i] == L'.')
            pattern.SetAt(i, L'.');
    }
    return pattern;
}

}  // namespace FileIO
