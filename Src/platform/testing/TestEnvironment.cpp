// Linked into every test program: what CTest gives a test program's run (its test data folder,
// SONVARA_TESTDATA, and the variables its sonvara_tests call names) is set when the program
// starts, for every variable not already set, so that the program runs the same by hand, from
// any folder. The configuration writes them to <build>/test-environments/<program>.env, one
// per line: "tree NAME=<path relative to the tree>" or "set NAME=value".

#include "platform/testing/BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

void SetTestEnvironment() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    platform::testing::detail::BuildFolders folders;
    std::string error;
    // A program outside a build's bin folder finds no file: BuildPaths says so when it is asked.
    if (failed || !platform::testing::detail::FindBuildFolders(program, folders, error))
        return;
    std::ifstream in(folders.build + "/test-environments/" + program.filename().string() + ".env");
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        const std::size_t equals = line.find('=', space == std::string::npos ? 0 : space);
        if (space == std::string::npos || equals == std::string::npos || equals == space + 1)
            continue;
        const std::string kind = line.substr(0, space);
        const std::string name = line.substr(space + 1, equals - space - 1);
        std::string value = line.substr(equals + 1);
        if (kind == "tree")
            value = platform::testing::detail::Joined(folders.tree, value);
        else if (kind != "set")
            continue;
        setenv(name.c_str(), value.c_str(), 0);
    }
}

[[maybe_unused]] const bool g_testEnvironmentSet = (SetTestEnvironment(), true);

}  // namespace
