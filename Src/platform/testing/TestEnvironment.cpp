// Linked into every test program: what CTest gives a test program's run (its test data folder,
// SONVARA_TESTDATA, and the variables its sonvara_tests call names) is set when the program
// starts, for every variable not already set, so that the program runs the same by hand, from
// any folder. The configuration writes them to <build>/test-environments/<program>.env, one
// per line: "tree NAME=<path relative to the tree>", "set NAME=value", or "wrap ARGUMENT", the
// words of a command the program runs under (xvfb-run): started without a display, the program
// starts itself again under that command.

#include "platform/testing/BuildPaths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The program's own arguments, as the kernel keeps them.
std::vector<std::string> OwnArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return arguments;
}

// Runs the program again under `wrapper` (the program's own path, then its arguments but the
// first); returns only when that cannot be started.
void StartUnder(std::vector<std::string> wrapper, const std::filesystem::path& program) {
    std::vector<std::string> arguments = OwnArguments();
    wrapper.push_back(program.string());
    for (size_t i = 1; i < arguments.size(); ++i)
        wrapper.push_back(arguments[i]);
    std::vector<char*> pointers;
    for (std::string& word : wrapper)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
}

void SetTestEnvironment() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    platform::testing::detail::BuildFolders folders;
    std::string error;
    // A program outside a build's bin folder finds no file: BuildPaths says so when it is asked.
    if (failed || !platform::testing::detail::FindBuildFolders(program, folders, error))
        return;
    std::ifstream in(folders.build + "/test-environments/" + program.filename().string() + ".env");
    std::vector<std::string> wrapper;
    std::string ownData;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string kind = line.substr(0, space);
        if (kind == "wrap") {
            wrapper.push_back(line.substr(space + 1));
            continue;
        }
        const std::size_t equals = line.find('=', space);
        if (equals == std::string::npos || equals == space + 1)
            continue;
        const std::string name = line.substr(space + 1, equals - space - 1);
        std::string value = line.substr(equals + 1);
        if (kind == "tree")
            value = platform::testing::detail::Joined(folders.tree, value);
        else if (kind != "set")
            continue;
        if (name == "SONVARA_TESTDATA" && ownData.empty())
            ownData = value;
        setenv(name.c_str(), value.c_str(), 0);
    }
    // A test data folder set by hand that is not there would fail the tests one by one, some on
    // the first byte they read: the program stops at once and says where its data is.
    const char* data = std::getenv("SONVARA_TESTDATA");
    if (data != nullptr && !ownData.empty() && !std::filesystem::is_directory(data, failed) &&
        std::filesystem::is_directory(ownData, failed)) {
        std::fprintf(stderr, "%s: the test data folder %s (SONVARA_TESTDATA) does not exist; this program's is %s\n",
                     program.filename().c_str(), data, ownData.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const char* display = std::getenv("DISPLAY");
    if (!wrapper.empty() && (display == nullptr || *display == '\0'))
        StartUnder(std::move(wrapper), program);
}

[[maybe_unused]] const bool g_testEnvironmentSet = (SetTestEnvironment(), true);

}  // namespace
