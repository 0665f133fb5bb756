#pragma once
// Runs a script of the test data folder with Debian's python3 and returns what it printed.

#include "platform/testing/Processes.h"

#include <cstdlib>
#include <string>

// The argument goes into one pair of single quotes as it is, so "a' 'b" passes two.
inline std::string RunPython(const std::string& script, const std::string& argument = {}) {
    const char* dir = std::getenv("SONVARA_TESTDATA");
    std::string command = "/usr/bin/python3 '" + std::string(dir ? dir : "testdata") + "/" + script + "'";
    if (!argument.empty())
        command += " '" + argument + "'";
    return platform::testing::CommandOutput(command);
}

// What a shell command printed.
inline std::string Shell(const std::string& command) { return platform::testing::CommandOutput(command); }
