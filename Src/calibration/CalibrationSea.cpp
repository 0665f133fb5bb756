/*
 * Gives the general XML document the fixed layout of a calibration file and looks up its entries
 * by name or Id. Lookups on a const document return what exists, while those on a writable one can
 * return a pending handle that tests as false until it is named and written. Loading accepts a
 * file by its root name and version, and saving stamps that version first. The value readers fall
 * back to an empty text or 0, so callers can read missing elements without testing for them.
 */
#include "calibration/CalibrationSea.h"

#include "Fundrel/DateTimeFormat.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Time.h"

#include <cstdio>
#include <cwchar>

namespace {

// The order must follow the enum `section`, whose values are the indices here. SectionTag repeats
// the length as 5, so a new section has to be added in all three places.
wchar_t const* const kSections[] = {L"Version", L"FileDate", L"Sources", L"Signals", L"AdditionalInfos"};
wchar_t const* const kInfos[] = {L"TestStand"};
_bstr_t const kRoot(L"Calibration");

}  // namespace

namespace {

// The document engine takes the file system's form of a path ('/' separators).
CString FileSystemPath(wchar_t const* path) { return platform::FromNativePath(platform::NativePath(path)); }

}  // namespace

bool CCalibrationSea::read(wchar_t const* path) {
    if (path == nullptr || !xmldoc::read(FileSystemPath(path)))
        return false;
    // The const reference selects the const form of Section, so looking for a missing Version
    // gives an empty handle and not one that could create it.
    CCalibrationSea const& self = *this;
    if (self.root().Name() != kRoot)
        return false;
    const xmlnode version = self.Section(secVersion);
    return !!version && ReadInt(version) == 1;
}

bool CCalibrationSea::write(wchar_t const* path) const {
    // Stamping changes the document although the method is const, so the object itself must not be
    // defined const. The new Version and FileDate stay in memory even when the path is null or the
    // saving fails.
    CCalibrationSea& self = const_cast<CCalibrationSea&>(*this);
    self.Section(secVersion) = L"1";
    self.Section(secFileDate) =
        DateTimeFormat_Imp::UserDefaultFormat(CTime::GetCurrentTime(), DateTimeFormat_Imp::dtf_sortable);
    return path != nullptr && xmldoc::write(FileSystemPath(path));
}

const _bstr_t& CCalibrationSea::rootname() const { return kRoot; }

_bstr_t CCalibrationSea::SectionTag(int index) {
    // An index outside the table gives an empty tag.
    return index >= 0 && index < 5 ? _bstr_t(kSections[index]) : _bstr_t();
}

_bstr_t CCalibrationSea::InfoTag(int index) { return index == 0 ? _bstr_t(kInfos[0]) : _bstr_t(); }

xmlnode CCalibrationSea::Section(int index) { return root()[SectionTag(index)]; }

const xmlnode CCalibrationSea::Section(int index) const { return root()[SectionTag(index)]; }

xmlnode CCalibrationSea::Info(int index) { return Section(secAdditionalInfos)[InfoTag(index)]; }

void CCalibrationSea::RemoveSignals() { root().Delete(SectionTag(secSignals)); }

void CCalibrationSea::InsertStyleSheet(CString const& styleSheetPath) {
    CString const data = L"type=\"text/xsl\" href=\"file:" + FileIO::getFileName(styleSheetPath) + L"\"";
    add_processing_instruction(_bstr_t(L"xml-stylesheet"), _bstr_t(static_cast<wchar_t const*>(data)));
}

void CCalibrationSea::SetTestStand(CString const& name) { Info(infoTestStand) = name; }

namespace {

// The name travels as an XPath variable, so quotes or brackets in it can't alter the expression.
std::vector<std::pair<_bstr_t, _bstr_t>> NameVariable(CString const& name) {
    return {{_bstr_t(L"name"), _bstr_t(static_cast<wchar_t const*>(name))}};
}

// Matches nothing: a handle through it makes an element once it is named and written.
_bstr_t const kPending(L"*[false()]");

}  // namespace

const xmlnode FindNamedChild(CCalibrationSea const& document, int section, CString const& name) {
    const xmlnode parent = document.Section(section);
    // Find sets the selection on the handle, and the first step with ++ gives the first match.
    parent.Find(_bstr_t(L"*[Name=$name]"), NameVariable(name));
    return parent++;
}

xmlnode FindNamedChild(CCalibrationSea& document, int section, CString const& name) {
    xmlnode parent = document.Section(section);
    parent.Find(_bstr_t(L"*[Name=$name]"), NameVariable(name));
    xmlnode found = parent++;
    // The caller can tell a new entry from a found one by testing the handle, and must name a new
    // one before filling it.
    return !!found ? found : parent[kPending];
}

namespace {

std::vector<std::pair<_bstr_t, _bstr_t>> IdAndName(CString const& name, int id) {
    return {{_bstr_t(L"id"), _bstr_t(std::to_wstring(id).c_str())},
            {_bstr_t(L"name"), _bstr_t(static_cast<wchar_t const*>(name))}};
}

}  // namespace

const xmlnode FindInputByIdOrName(CCalibrationSea const& document, CString const& name, int id) {
    const xmlnode signals = document.Section(CCalibrationSea::secSignals);
    // With both conditions in one expression, an earlier entry with the right Name wins over a
    // later one with the right Id.
    signals.Find(_bstr_t(L"*[@Id=$id or Name=$name]"), IdAndName(name, id));
    return signals++;
}

xmlnode FindInputByIdOrName(CCalibrationSea& document, CString const& name, int id) {
    xmlnode signals = document.Section(CCalibrationSea::secSignals);
    signals.Find(_bstr_t(L"*[@Id=$id or Name=$name]"), IdAndName(name, id));
    xmlnode found = signals++;
    return !!found ? found : signals[kPending];
}

CString ReadText(xmlnode const& node) {
    if (!node)
        return CString();
    _variant_t const value = node;
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return CString();
    _bstr_t const text(value);
    return CString(static_cast<wchar_t const*>(text) ? static_cast<wchar_t const*>(text) : L"");
}

// The range covers signed and unsigned 32-bit numbers: 4294967295 comes back as -1, and a caller
// that wants it unsigned casts it back. "12 " gives 12, but "12abc" and "1.5" give 0 because the
// rest of the text isn't blank.
int ReadInt(xmlnode const& node) {
    CString const text = ReadText(node);
    wchar_t const* begin = text;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but doesn't clear it, so an old value would look like an
    // error.
    errno = 0;
    long long const value = std::wcstoll(begin, &end, 10);
    if (end == begin || errno != 0 || value < INT32_MIN || value > UINT32_MAX)
        return 0;
    while (*end == L' ' || *end == L'\t' || *end == L'\r' || *end == L'\n')
        ++end;
    return *end == 0 ? static_cast<int>(value) : 0;
}

bool ReadBool(xmlnode const& node) { return ReadInt(node) != 0; }
