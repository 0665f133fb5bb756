#pragma once
// Child processes of tests: a shell command run to its end, with what it printed, and a program
// that runs beside the test.

#include <chrono>
#include <string>
#include <sys/types.h>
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
// The lines the command printed, without their line ends (LF or CR LF).
PLATFORMTESTING_EXPORT std::vector<std::string> CommandOutputLines(const std::string& command);
// Debian's python3 on an inline script with quoted arguments; as RunCommand.
PLATFORMTESTING_EXPORT int RunPythonScript(const std::string& script, const std::vector<std::string>& arguments,
                                           std::string& output);
// Debian's libfaketime, for LD_PRELOAD: a program under it reads the clock its FAKETIME (or
// FAKETIME_TIMESTAMP_FILE) sets. Tests preload it themselves: the faketime wrapper leaves its
// semaphore behind when it is killed, and a later wrapper with the same process id fails.
// In a sanitizer build (see FakeClockRefusal) the test fails and the name is empty.
PLATFORMTESTING_EXPORT std::string FakeClockLibrary();
// Empty when a program of this build may run under libfaketime, else why not. In a sanitizer
// build it may not: the sanitizer's allocator reads the clock while it holds its own lock, and
// libfaketime's clock allocates on its first use, so the program can wait on itself for ever.
// A test that starts this build's programs under the fake clock skips with this text; the build
// without sanitizers runs it (CTest label fakeclock).
PLATFORMTESTING_EXPORT std::string FakeClockRefusal();
// The shell words that run a command under libfaketime with FAKETIME set to `faketime`
// ("@2019-01-07 12:00:00" starts the clock there, "2019-01-07 12:00:00" stops it there),
// ending in a space.
PLATFORMTESTING_EXPORT std::string FakeClockPrefix(const std::string& faketime);

// A program started with an argument array (no shell; a name without '/' is searched on PATH)
// that runs beside the test. It shares the test's standard streams unless it gets pipes to its
// standard input or output, or files for its output and errors. A child still running when the
// object ends is killed (SIGKILL) and reaped.
class PLATFORMTESTING_EXPORT ChildProcess {
public:
    struct Streams {
        bool pipeInput = false;
        bool pipeOutput = false;
        std::string outputFile;  // standard output, truncated, unless piped
        std::string errorFile;   // standard error, truncated
    };

    explicit ChildProcess(const std::vector<std::string>& arguments);
    ChildProcess(const std::vector<std::string>& arguments, const Streams& streams);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // The child's process id while it has not been waited for, else -1.
    pid_t Id() const { return m_pid; }
    // Sends the signal to the child while it has not been waited for.
    void Signal(int signal);
    // Waits for the end: the exit code, 128 plus the signal that ended it, -1 without a child.
    int Wait();
    // The next line of the output pipe without its line feed; empty at the end of the output or
    // when nothing came within `timeout`.
    std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::minutes(1));
    // Writes the text and a line feed to the input pipe; false when that failed.
    bool WriteLine(const std::string& line);
    // Closes the input pipe: the child reads the end of its input.
    void CloseInput();
    // Lets the child be: it is no longer signalled, waited for or killed at the end (a forked
    // copy of the process that started it leaves it to that process).
    void Disown() { m_pid = -1; }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffer;
};

}  // namespace platform::testing
