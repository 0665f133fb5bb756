/*
 * Turns relative names into absolute paths by working out, from the running program's own
 * location, which build it belongs to and which source tree that build was configured from. The
 * first path asked for triggers the search: the program's link in /proc is read, its folder must
 * be a bin folder, and the CMake cache beside that folder names the tree. The result is kept for
 * the life of the process, and a failed search ends the process, so callers need not check for an
 * error.
 */
#include "platform/testing/BuildPaths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform::testing {

namespace detail {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTreeKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";

}  // namespace

// For /b/bin/tests the cache is /b/CMakeCache.txt and the build is /b. The common part of the
// message is made first, and each refusal adds its own cause. `folders` is written only on
// success.
bool FindBuildFolders(const fs::path& program, BuildFolders& folders, std::string& error) {
    const fs::path bin = program.parent_path();
    const fs::path cache = bin.parent_path() / "CMakeCache.txt";
    const std::string wanted = "cannot find the tree and the build of " + program.string() +
                               ": looked for it in a build's bin folder, with the build's " + cache.string() +
                               " holding a line " + std::string(kTreeKey) + "<tree> that names an existing folder";
    if (bin.filename() != "bin") {
        error = wanted + "; but the program's folder is not named bin";
        return false;
    }
    std::ifstream in(cache);
    if (!in) {
        error = wanted + "; but " + cache.string() + " cannot be read";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The key has to stand at the very start of the line. The first line that matches decides,
        // for success or refusal; later ones are not read.
        if (line.compare(0, kTreeKey.size(), kTreeKey) != 0)
            continue;
        std::string tree = line.substr(kTreeKey.size());
        std::error_code failed;
        // A relative name is refused since it would depend on the working directory. With the
        // error_code, is_directory returns false for an unreadable path instead of throwing.
        if (tree.empty() || tree.front() != '/' || !fs::is_directory(tree, failed)) {
            error = wanted + "; but its line names '" + tree + "'";
            return false;
        }
        folders.tree = std::move(tree);
        folders.build = bin.parent_path().string();
        return true;
    }
    error = wanted + "; but " + cache.string() + " has no such line";
    return false;
}

BuildFolders BuildFoldersOrAbort(const fs::path& program) {
    BuildFolders folders;
    std::string error;
    if (!FindBuildFolders(program, folders, error)) {
        std::fprintf(stderr, "platform::testing::BuildPaths: %s\n", error.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return folders;
}

// "/b" and "bin/x" give "/b/bin/x"; an empty `relative` adds no slash at the end.
std::string Joined(const std::string& folder, std::string_view relative) {
    if (relative.empty())
        return folder;
    std::string path = folder;
    path += '/';
    path += relative;
    return path;
}

}  // namespace detail

namespace {

const detail::BuildFolders& Folders() {
    // Initialised once, on the first call, even when several threads arrive together; later calls
    // get the same object.
    static const detail::BuildFolders folders = [] {
        std::error_code failed;
        // The link holds the program's absolute path, whatever the working directory or the name
        // it was started by.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
        if (failed) {
            std::fprintf(stderr, "platform::testing::BuildPaths: /proc/self/exe cannot be read: %s\n",
                         failed.message().c_str());
            std::fflush(stderr);
            std::abort();
        }
        return detail::BuildFoldersOrAbort(program);
    }();
    return folders;
}

}  // namespace

std::string TreePath(std::string_view relative) { return detail::Joined(Folders().tree, relative); }

std::string BinPath(std::string_view relative) { return detail::Joined(Folders().build + "/bin", relative); }

std::string BuildPath(std::string_view relative) { return detail::Joined(Folders().build, relative); }

}  // namespace platform::testing
