#pragma once
// Child processes of tests: a shell command run to its end, with what it printed.

#include <string>
#include <vector>
#include "platform/testing/PlatformTestingExport.h"

namespace platform::testing {

// The text quoted for the shell as one word.
PLATFORMTESTING_EXPORT std::string ShellQuoted(const std::string& text);
// Runs the command with /bin/sh; `output` receives its standard output. The exit code, or -1
// when it could not be started or did not exit normally.
PLATFORMTESTING_EXPORT int RunCommand(const std::string& command, std::string& output);
// What the command printed on its standard output (empty when it could not be started).
PLATFORMTESTING_EXPORT std::string CommandOutput(const std::string& command);
// Debian's python3 on an inline script with quoted arguments; as RunCommand.
PLATFORMTESTING_EXPORT int RunPythonScript(const std::string& script, const std::vector<std::string>& arguments,
                                           std::string& output);

}  // namespace platform::testing
