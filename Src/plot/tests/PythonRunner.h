#pragma once
// Runs a script of the test data folder with Debian's python3 and returns what it printed.

#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string RunPython(const std::string& script, const std::string& argument = {}) {
    const char* dir = std::getenv("SONVARA_TESTDATA");
    std::string command = "/usr/bin/python3 '" + std::string(dir ? dir : "testdata") + "/" + script + "'";
    if (!argument.empty())
        command += " '" + argument + "'";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[1024];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        pclose(pipe);
    return out;
}
