/*
 * Reads the name and value pairs an archive carries and judges what they may start.
 * ReadRevoraraduzoArchiveInfos copies the pairs into a sorted map; the two Judge functions work
 * from that map and return a verdict with a reason text instead of acting on it. Both sides of the
 * project's location test pass through RevoraraduzoLocalPath first, so that they are compared in
 * one form.
 */
#include "presentation/engine/RevoraraduzoArchiveInfo.h"

#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"

#include "platform/core/Collections.h"
#include "platform/core/UserFolders.h"

#include <filesystem>

namespace {

constexpr wchar_t const* kPresentationPath = L"PresentationPath";
constexpr wchar_t const* kRapport = L"Rapport";

bool HoldsCommandCharacter(std::wstring const& text) { return text.find_first_of(L",=[]") != std::wstring::npos; }

}  // namespace

bool ReadRevoraraduzoArchiveInfos(CString const& archive, RevoraraduzoArchiveInfos& infos) {
    infos.clear();
    // The reader is asked not to throw, yet an exception from it or from the copying still ends as
    // false, with a half-filled map emptied.
    try {
        CGtrExtraktor reader;
        reader.ExceptionsWerfen(false);
        if (!reader.Initialisieren(false) || !reader.ArchivOeffnen(archive, nullptr))
            return false;
        CGtrInfoStore* block = reader.ProjectInfoChunk();
        if (block == nullptr)
            return true;
        CMapStringToString* pairs = block->ZusatzInfos();
        for (POSITION pos = pairs->GetStartPosition(); pos;) {
            CString key, value;
            pairs->GetNextAssoc(pos, key, value);
            infos[std::wstring(key.GetString())] = std::wstring(value.GetString());
        }
        return true;
    } catch (...) {
        infos.clear();
        return false;
    }
}

CString RevoraraduzoLocalPath(CString const& path) {
    CString text = path;
    // Backslashes are turned first, so UserFolderOf and the filesystem path both see one kind of
    // separator.
    text.Replace(L'\\', L'/');
    text = platform::UserFolderOf(text);
    std::filesystem::path const given(platform::ToUtf8(text));
    if (!given.is_absolute())
        return CString();
    // This runs on the path as given, since normalising would fold "/a/../b" into "/b" and the
    // ".." could no longer be seen.
    for (auto const& part : given)
        if (part == "..")
            return CString();
    std::string normal = given.lexically_normal().string();
    return platform::FromUtf8(normal);
}

RevoraraduzoArchiveProject JudgeRevoraraduzoArchiveProject(RevoraraduzoArchiveInfos const& infos,
                                                           CString const& defaultProjectLocation) {
    RevoraraduzoArchiveProject result;
    auto const found = infos.find(kPresentationPath);
    if (found == infos.end())
        return result;
    result.named = true;
    CString const value(found->second.c_str());
    CString const path = RevoraraduzoLocalPath(value);
    CString location = RevoraraduzoLocalPath(defaultProjectLocation);
    if (path.IsEmpty()) {
        result.reason = value + L" (not an absolute path without \"..\")";
        return result;
    }
    if (location.IsEmpty()) {
        result.reason = value + L" (no default project location)";
        return result;
    }
    // With the closing separator a folder that merely begins alike does not match: "/p/Pres/" is
    // no prefix of "/p/Presentations/x.bse".
    if (location[location.GetLength() - 1] != L'/')
        location += L'/';
    // The path must be longer than the location, so the location itself is refused as well.
    if (path.GetLength() <= location.GetLength() || path.Left(location.GetLength()) != location) {
        result.reason = value + L" (outside " + location + L")";
        return result;
    }
    result.taken = true;
    result.basePath = path;
    return result;
}

RevoraraduzoArchiveRapport JudgeRevoraraduzoArchiveRapport(RevoraraduzoArchiveInfos const& infos) {
    RevoraraduzoArchiveRapport result;
    auto const found = infos.find(kRapport);
    if (found == infos.end())
        return result;
    result.named = true;
    result.name = found->second.c_str();
    if (found->second.empty() || HoldsCommandCharacter(found->second) ||
        found->second.find(L' ') != std::wstring::npos) {
        result.reason = result.name + L" (a rapport name holds no blank, \",\", \"=\", \"[\" or \"]\")";
        return result;
    }
    CString command = result.name;
    bool first = true;
    for (auto const& [name, value] : infos) {
        if (name.empty() || name[0] != L'[')
            continue;
        // Strips the brackets: "[a]" gives "a". Without the closing bracket inner stays equal to
        // name, and "[]" gives an empty inner; both are refused below, and a single bad pair
        // refuses the whole rapport.
        std::wstring const inner = name.size() >= 2 && name.back() == L']' ? name.substr(1, name.size() - 2) : name;
        if (inner.empty() || inner == name || HoldsCommandCharacter(inner) || HoldsCommandCharacter(value)) {
            result.reason = CString(name.c_str()) + L"=" + value.c_str() +
                            L" (\",\", \"=\", \"[\" and \"]\" only as the name's brackets)";
            return result;
        }
        // The first pair follows a blank and later ones a comma, so a comma inside a value would
        // read as the start of another pair.
        command += first ? L" " : L",";
        first = false;
        command += name.c_str();
        command += L"=";
        command += value.c_str();
    }
    result.valid = true;
    result.command = command;
    return result;
}
