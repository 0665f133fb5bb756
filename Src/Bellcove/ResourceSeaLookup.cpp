// The moded lookups of a sea: one call with the same variables reads, writes or deletes a
// setting, creating missing entries with the caller's value as default.

#include "Bellcove/ResourceSea.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/internal/SeaLine.h"
#include "file-services/FileNames.h"

#include <cwchar>
#include <cwctype>
#include <mutex>
#include <set>
#include <tuple>

namespace {

// Whether a stored text is a whole number as a whole: blanks, a sign, digits, blanks.
bool IsWholeNumber(const CString& text) {
    // " -7 " passes, while "12abc", "3.5", "+" and the empty text fail: at least one digit must
    // follow the optional sign, and nothing but blanks may follow the digits.
    const wchar_t* at = text.GetString();
    while (std::iswspace(static_cast<wint_t>(*at)))
        ++at;
    if (*at == L'+' || *at == L'-')
        ++at;
    if (!std::iswdigit(static_cast<wint_t>(*at)))
        return false;
    while (std::iswdigit(static_cast<wint_t>(*at)))
        ++at;
    while (std::iswspace(static_cast<wint_t>(*at)))
        ++at;
    return *at == L'\0';
}

// A value read as a whole number that is none: reported once per file, entry, value and text,
// with the entry's line and the number the reader takes from it.
void ReportNotANumber(const CResourceSea& sea, const wchar_t* name, unsigned int index, long long used) {
    CResourceEntry* entry = sea.FindEntry(name);
    // With no entry, or no value at this index, there is no stored text to judge.
    if (entry == nullptr || index >= entry->NValues())
        return;
    // The separator of a value list stays with the value's text.
    CString text = entry->GetString(index);
    // Blanks go first, then commas: "5 ," becomes "5 ", and IsWholeNumber skips the blank that is
    // left. Without this step a value followed by its separator would be reported although its
    // number is fine.
    text.TrimRight();
    text.TrimRight(L',');
    if (IsWholeNumber(text))
        return;
    // Both statics live until the program ends, so a setting that is read repeatedly gives one
    // message. If its text changes to another bad one, the key differs and it is reported again.
    static std::mutex lock;
    static std::set<std::tuple<std::wstring, std::wstring, unsigned int, std::wstring>> reported;
    const CString where = sea.IsFilebased() ? sea.Filename() : sea.SeaName() + L" sea";
    {
        // emplace tests and records in one step under the lock, so two threads that read the same
        // bad value cannot both go on to print. The lock is released before the message is built.
        std::lock_guard guard(lock);
        if (!reported.emplace(where.GetString(), name, index, text.GetString()).second)
            return;
    }
    CString line;
    // The line is looked up after the duplicate check, so the search runs just for a message that
    // is printed. A sea without a file, or a result of 0, leaves the line part out.
    if (const int number = sea.IsFilebased() ? LineOfEntryInFile(sea.Filename(), name) : 0; number > 0)
        line.Format(L", line %d", number);
    // The index counts from 0 in the code and from 1 in the message, so index 0 is shown as value
    // 1.
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"%s%s: %s: value %u \"%s\" is not a whole number; %lld is used.\n", where, line, name, index + 1,
                  text, used);
}

// The absolute form of a path stored relative to the base folder.
void MakeAbsolute(CString& path, const wchar_t* base) {
    // An empty path stays empty; otherwise an unset file name would turn into the base folder's
    // path. A null base leaves the path as it is.
    if (!path.IsEmpty() && base != nullptr && !FileIO::isAbsolutePath(path))
        FileIO::makePathAbsolute(path, base);
}

CString MakeRelative(const wchar_t* path, const wchar_t* base) {
    // A null path is treated as empty, and an empty one is not made relative, so "no file"
    // survives the way into the sea and back.
    CString relative(path != nullptr ? path : L"");
    if (!relative.IsEmpty() && base != nullptr)
        FileIO::makePathRelative(relative, base);
    return relative;
}

}  // namespace

// Finds the entry for a mode and says how it was obtained. A missing entry is created in the read
// and write modes, but not for readonly or remove, where entry stays null and the result is none.
// Nothing is deleted here; EntryForLookup does that.
int CResourceSea::LookupEntry(CResourceEntry*& entry, int mode, const wchar_t* name, int flags) {
    entry = FindEntry(name);
    if (mode == lookup::readonly || mode == lookup::remove)
        return entry != nullptr ? lookup::existed : lookup::none;
    if (entry != nullptr)
        return lookup::existed;
    entry = CreateEntry(name, flags);
    return lookup::created;
}

// The shared first step of the moded lookups. A null return means there is no value to read or
// write, and the caller must hand back result at once; this covers both a missing entry and one
// that was just removed.
CResourceEntry* CResourceSea::EntryForLookup(int mode, const wchar_t* name, int& result) {
    CResourceEntry* entry = nullptr;
    result = LookupEntry(entry, mode, name, 0);
    if (entry != nullptr && mode == lookup::remove) {
        // The found pointer must not be used after the deletion, so null is returned although the
        // result says that the entry existed.
        Delete(name);
        result = lookup::existed;
        return nullptr;
    }
    return entry;
}

// The common body of the single-value lookups; read and write are member functions of
// CResourceEntry. In a reading mode the caller's value goes in as the fallback and is overwritten
// by what the reader returns. When no entry comes back, value is left untouched.
template <typename T, typename Read, typename Write>
int CResourceSea::LookupValue(int mode, const wchar_t* name, T& value, unsigned int index, Read read, Write write) {
    int result = lookup::none;
    CResourceEntry* entry = EntryForLookup(mode, name, result);
    if (entry == nullptr)
        return result;
    if (mode == lookup::write)
        (entry->*write)(value, index);
    else
        value = (entry->*read)(index, value);
    return result;
}

int CResourceSea::LookupInt(int mode, const wchar_t* name, int& value, unsigned int index) {
    const int result = LookupValue(mode, name, value, index, &CResourceEntry::GetIntFb, &CResourceEntry::SetInt);
    // The check is for values that were really read. By now value holds the reader's result, which
    // is the number the message quotes as used.
    if (mode != lookup::write && mode != lookup::remove && result != lookup::none)
        ReportNotANumber(*this, name, index, value);
    return result;
}

// Goes through the signed lookup and casts back, so large values survive: 4294967295 is handed on
// as -1 and returns as 4294967295.
int CResourceSea::LookupInt(int mode, const wchar_t* name, unsigned int& value, unsigned int index) {
    int signedValue = static_cast<int>(value);
    const int result = LookupInt(mode, name, signedValue, index);
    value = static_cast<unsigned int>(signedValue);
    return result;
}

int CResourceSea::LookupInt(int mode, const wchar_t* name, long& value, unsigned int index) {
    const int result = LookupValue(mode, name, value, index, &CResourceEntry::GetLongFb, &CResourceEntry::SetLong);
    if (mode != lookup::write && mode != lookup::remove && result != lookup::none)
        ReportNotANumber(*this, name, index, value);
    return result;
}

// The whole-number check of LookupInt is not made here, since a hexadecimal text may hold letters
// and would be reported wrongly.
int CResourceSea::LookupHex(int mode, const wchar_t* name, uint64_t& value, unsigned int index) {
    return LookupValue(mode, name, value, index, &CResourceEntry::GetHexFb, &CResourceEntry::SetHex);
}

int CResourceSea::LookupFloat(int mode, const wchar_t* name, float& value, unsigned int index) {
    return LookupValue(mode, name, value, index, &CResourceEntry::GetFloatFb, &CResourceEntry::SetFloat);
}

int CResourceSea::LookupDouble(int mode, const wchar_t* name, double& value, unsigned int index) {
    return LookupValue(mode, name, value, index, &CResourceEntry::GetDoubleFb, &CResourceEntry::SetDouble);
}

int CResourceSea::LookupBool(int mode, const wchar_t* name, bool& value, unsigned int index) {
    return LookupValue(mode, name, value, index, &CResourceEntry::GetBoolFb, &CResourceEntry::SetBool);
}

int CResourceSea::LookupRgbColor(int mode, const wchar_t* name, unsigned long& value, unsigned int index) {
    return LookupValue(mode, name, value, index, &CResourceEntry::GetRgbColorFb, &CResourceEntry::SetRgbColor);
}

int CResourceSea::LookupString(int mode, const wchar_t* name, CString& value, unsigned int index) {
    int result = lookup::none;
    CResourceEntry* entry = EntryForLookup(mode, name, result);
    if (entry == nullptr)
        return result;
    // The temporary copy keeps the fallback text alive until the assignment is done, so value is
    // not read through its own buffer while it is being replaced.
    if (mode == lookup::write)
        entry->SetText(value, index);
    else
        value = entry->GetStringFb(index, CString(value).GetString());
    return result;
}

int CResourceSea::LookupIntVector(int mode, const wchar_t* name, int* values, int n) {
    int result = lookup::none;
    CResourceEntry* entry = EntryForLookup(mode, name, result);
    if (entry == nullptr)
        return result;
    // A negative n counts as 0, because the plain cast would turn -1 into a huge element count.
    const unsigned int count = n > 0 ? static_cast<unsigned int>(n) : 0;
    // GetIntVector takes no fallback, so an entry that a read has just created is filled from the
    // caller's values instead of being read.
    if (mode == lookup::write || result == lookup::created)
        entry->SetIntVector(values, count);
    else
        entry->GetIntVector(values, count);
    return result;
}

int CResourceSea::LookupIntSet(int mode, const wchar_t* name, std::set<int>& values) {
    int result = lookup::none;
    CResourceEntry* entry = EntryForLookup(mode, name, result);
    if (entry == nullptr)
        return result;
    // Same rule as for the vector: a freshly created entry receives the caller's set as its
    // default.
    if (mode == lookup::write || result == lookup::created)
        entry->SetIntSet(values);
    else
        entry->GetIntSet(values);
    return result;
}

// The sea holds the path relative to base, the caller gets it absolute. The incoming path is made
// relative first, so it also serves as default in stored form. The conversion back runs in every
// mode, so path is absolute afterwards even on a write or when no entry was found.
int CResourceSea::LookupFilename(int mode, const wchar_t* name, CString& path, const wchar_t* base,
                                 unsigned int index) {
    CString stored = MakeRelative(path, base);
    const int result = LookupString(mode, name, stored, index);
    path = stored;
    MakeAbsolute(path, base);
    return result;
}

// ---- Reads with default ----

namespace {

// Reads without a mode: a missing entry yields the fallback and is not created, unlike a lookup in
// read mode.
template <typename T, typename Read>
T LookupGetValue(CResourceSea& sea, const wchar_t* name, unsigned int index, T fallback, Read read) {
    CResourceEntry* entry = sea.FindEntry(name);
    return entry != nullptr ? (entry->*read)(index, fallback) : fallback;
}

}  // namespace

int CResourceSea::LookupGetInt(const wchar_t* name, unsigned int index, int fallback) {
    return LookupGetValue(*this, name, index, fallback, &CResourceEntry::GetIntFb);
}

float CResourceSea::LookupGetFloat(const wchar_t* name, unsigned int index, float fallback) {
    return LookupGetValue(*this, name, index, fallback, &CResourceEntry::GetFloatFb);
}

double CResourceSea::LookupGetDouble(const wchar_t* name, unsigned int index, double fallback) {
    return LookupGetValue(*this, name, index, fallback, &CResourceEntry::GetDoubleFb);
}

bool CResourceSea::LookupGetBool(const wchar_t* name, unsigned int index, bool fallback) {
    return LookupGetValue(*this, name, index, fallback, &CResourceEntry::GetBoolFb);
}

uint64_t CResourceSea::LookupGetHex(const wchar_t* name, unsigned int index, uint64_t fallback) {
    return LookupGetValue(*this, name, index, fallback, &CResourceEntry::GetHexFb);
}

unsigned long CResourceSea::LookupGetRgbColor(const wchar_t* name, unsigned int index, unsigned long fallback) {
    return LookupGetValue(*this, name, index, fallback, &CResourceEntry::GetRgbColorFb);
}

CString CResourceSea::LookupGetString(const wchar_t* name, unsigned int index, const CString& fallback) {
    CResourceEntry* entry = FindEntry(name);
    // GetString takes no fallback, so the index is checked here; a list that is too short gives
    // the fallback like a missing entry.
    if (entry == nullptr || index >= entry->NValues())
        return fallback;
    return entry->GetString(index);
}

CString CResourceSea::LookupGetFilename(const wchar_t* name, const wchar_t* base, unsigned int index,
                                        const CString& fallback) {
    // The fallback takes the same way as a stored path, so a relative fallback also comes back
    // absolute.
    CString path = LookupGetString(name, index, fallback);
    MakeAbsolute(path, base);
    return path;
}

// ---- Writes ----

namespace {

template <typename T, typename Write>
int LookupSetValue(CResourceSea& sea, const wchar_t* name, T value, unsigned int index, Write write) {
    CResourceEntry* entry = nullptr;
    // In write mode LookupEntry either finds the entry or creates it, which is why the pointer is
    // used without a null test. The result tells the caller which of the two happened.
    const int result = sea.LookupEntry(entry, lookup::write, name, 0);
    (entry->*write)(value, index);
    return result;
}

}  // namespace

int CResourceSea::LookupSetInt(const wchar_t* name, int value, unsigned int index) {
    return LookupSetValue(*this, name, value, index, &CResourceEntry::SetInt);
}

int CResourceSea::LookupSetFloat(const wchar_t* name, float value, unsigned int index) {
    return LookupSetValue(*this, name, value, index, &CResourceEntry::SetFloat);
}

int CResourceSea::LookupSetDouble(const wchar_t* name, double value, unsigned int index) {
    return LookupSetValue(*this, name, value, index, &CResourceEntry::SetDouble);
}

int CResourceSea::LookupSetBool(const wchar_t* name, bool value, unsigned int index) {
    return LookupSetValue(*this, name, value, index, &CResourceEntry::SetBool);
}

int CResourceSea::LookupSetHex(const wchar_t* name, uint64_t value, unsigned int index) {
    return LookupSetValue(*this, name, value, index, &CResourceEntry::SetHex);
}

int CResourceSea::LookupSetString(const wchar_t* name, const wchar_t* value, unsigned int index) {
    // SetText is overloaded, and a template parameter cannot choose among overloads; the cast
    // names the one that takes a plain text. Null is stored as an empty text.
    return LookupSetValue(
        *this, name, value != nullptr ? value : L"", index,
        static_cast<void (CResourceEntry::*)(const wchar_t*, unsigned int)>(&CResourceEntry::SetText));
}

int CResourceSea::LookupSetRgbColor(const wchar_t* name, unsigned long value, unsigned int index) {
    return LookupSetValue(*this, name, value, index, &CResourceEntry::SetRgbColor);
}

int CResourceSea::LookupSetFilename(const wchar_t* name, const wchar_t* path, const wchar_t* base, unsigned int index) {
    // The platform's path limit: longer paths are outside the data model.
    CString limited = CString(path != nullptr ? path : L"").Left(MAX_PATH - 1);
    // The limit is applied to the path as given, before the base folder is taken off.
    return LookupSetString(name, MakeRelative(limited, base), index);
}

// ---- Format-string lookups ----

int CResourceSea::LookupP(int mode, const wchar_t* name, const wchar_t* format, const ResourceLookupArg* args,
                          size_t count) {
    if (mode == lookup::remove)
        return Delete(name);
    // For an existing entry, read and readonly fill the caller's args from it; the other modes
    // that get here write the args into it.
    if (CResourceEntry* entry = FindEntry(name)) {
        if (mode == lookup::read || mode == lookup::readonly)
            entry->GetVarArgP(0, format, args, count);
        else
            entry->SetVarArgP(format, args, count);
        return lookup::existed;
    }
    if (mode != lookup::read && mode != lookup::write)
        return lookup::none;
    // In read mode too, the new entry takes its content from args, so the caller's values become
    // the stored default.
    CreateEntry(name, 0)->SetVarArgP(format, args, count);
    return lookup::created;
}

// Returns 1 when the entry was found and 0 when not; in the latter case args keep their values and
// nothing is created.
int CResourceSea::GetP(const wchar_t* name, const wchar_t* format, const ResourceLookupArg* args, size_t count) const {
    CResourceEntry* entry = FindEntry(name);
    if (entry == nullptr)
        return 0;
    entry->GetVarArgP(0, format, args, count);
    return 1;
}

void CResourceSea::SetV(const wchar_t* name, const wchar_t* format, const ResourceSetArg* args, size_t count) {
    // Names that begin with "$LT" are not accepted here; debug builds stop on them.
    ASSERT(name != nullptr && std::wcsncmp(name, L"$LT", 3) != 0);
    CreateEntry(name, 0)->SetVarArg(format, args, count);
}
