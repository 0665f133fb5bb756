#pragma once
// Paths of the tree and of the build, found at run time from the running program, so that no
// compiled object holds either folder. A program of a build lies in <build>/bin; the build's
// CMakeCache.txt names the tree (CMAKE_HOME_DIRECTORY). A program that lies elsewhere stops with
// a message naming what was looked for, so a test never runs on a wrong path.

#include <filesystem>
#include <string>
#include <string_view>
#include "platform/testing/PlatformBuildPathsExport.h"

namespace platform::testing {

// "<tree>/<relative>"; the tree's top when `relative` is empty.
PLATFORMBUILDPATHS_EXPORT std::string TreePath(std::string_view relative = {});
// "<build>/bin/<relative>": every program, library and plug-in of the build; the folder itself
// when `relative` is empty.
PLATFORMBUILDPATHS_EXPORT std::string BinPath(std::string_view relative = {});
// "<build>/<relative>": files the configuration writes outside bin.
PLATFORMBUILDPATHS_EXPORT std::string BuildPath(std::string_view relative = {});

namespace detail {

struct BuildFolders {
    std::string tree;
    std::string build;
};

// The folders of a build holding `program` in its bin folder. False, with `error` naming what was
// looked for, when the program lies in no build's bin folder.
PLATFORMBUILDPATHS_EXPORT bool FindBuildFolders(const std::filesystem::path& program, BuildFolders& folders,
                                                std::string& error);
// FindBuildFolders, or a message on stderr and abort.
PLATFORMBUILDPATHS_EXPORT BuildFolders BuildFoldersOrAbort(const std::filesystem::path& program);
// `folder` joined with `relative` (the folder itself when `relative` is empty).
PLATFORMBUILDPATHS_EXPORT std::string Joined(const std::string& folder, std::string_view relative);

}  // namespace detail

}  // namespace platform::testing
