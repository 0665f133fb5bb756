#include "platform/testing/Processes.h"

#include <cstdio>
#include <sys/wait.h>

namespace platform::testing {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    const int status = ::pclose(pipe);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string CommandOutput(const std::string& command) {
    std::string output;
    RunCommand(command, output);
    return output;
}

int RunPythonScript(const std::string& script, const std::vector<std::string>& arguments, std::string& output) {
    std::string command = "/usr/bin/python3 -c " + ShellQuoted(script);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    return RunCommand(command, output);
}

}  // namespace platform::testing
