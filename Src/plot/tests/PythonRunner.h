#pragma once
// Runs a script of the test data folder with Debian's python3 and returns what it printed.

#include <cstdio>
#include <cstdlib>
#include <memory>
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

// What a shell command printed.
inline std::string Shell(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}
