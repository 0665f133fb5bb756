#pragma once
// What an archive given on the command line may decide: the project information of its project
// block ("PresentationPath" names the project's base file, "Rapport" a rapport to start, every
// name in brackets a value for it). An archive is outside input, so a project is taken only
// below the default project location (no ".." anywhere), and a rapport only with a name and
// values that cannot change the command's form (none holds ",", "=", "[" or "]", the bracketed
// names only their brackets).

#include "platform/core/CString.h"

#include <map>
#include <string>

#include "presentation/RevoraraduzoEngineExport.h"

// The project information, by name (names in their sorted order).
using RevoraraduzoArchiveInfos = std::map<std::wstring, std::wstring>;

// Reads the project block of the archive; false when the archive cannot be opened (infos
// empty then). An archive without a block gives true with no infos.
REVORARADUZOENGINE_EXPORT bool ReadRevoraraduzoArchiveInfos(CString const& archive, RevoraraduzoArchiveInfos& infos);

struct REVORARADUZOENGINE_EXPORT RevoraraduzoArchiveProject {
    bool named = false;  // the infos hold "PresentationPath"
    bool taken = false;  // and it lies below the default project location
    CString basePath;    // the base file to start (when taken)
    CString reason;      // why it was not taken
};

// A path with a drive letter is taken as a folder of the user's (platform::UserFolderOf), "\"
// as "/".
REVORARADUZOENGINE_EXPORT RevoraraduzoArchiveProject
JudgeRevoraraduzoArchiveProject(RevoraraduzoArchiveInfos const& infos, CString const& defaultProjectLocation);

struct REVORARADUZOENGINE_EXPORT RevoraraduzoArchiveRapport {
    bool named = false;  // the infos hold "Rapport"
    bool valid = false;
    CString name;
    // The name, then " [a]=1,[b]=2" for the bracketed infos in their order.
    CString command;
    CString reason;
};

REVORARADUZOENGINE_EXPORT RevoraraduzoArchiveRapport
JudgeRevoraraduzoArchiveRapport(RevoraraduzoArchiveInfos const& infos);

// The path as the program uses it: a drive-letter path as the user's folder, "/" separators,
// made lexically normal; empty when it is not absolute or holds a ".." component.
REVORARADUZOENGINE_EXPORT CString RevoraraduzoLocalPath(CString const& path);
