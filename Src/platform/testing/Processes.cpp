/*
 * Runs other programs for tests in two ways. Shell commands go through RunCommand, which reads
 * their output from popen to its end; the helpers around it quote arguments, split lines or build
 * the words that preload a fake clock. ChildProcess instead spawns a program without a shell and
 * keeps its process id and its own pipe ends. Its m_pid is positive only while there is a child to
 * signal or reap, and Signal, Wait, Disown and the destructor rely on that.
 */
#include "platform/testing/Processes.h"

#include "platform/core/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote in the text closes the word, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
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
    // Reading to the end before pclose matters: a command with more output than the pipe holds
    // would otherwise still be writing when its reader goes away.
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

std::vector<std::string> CommandOutputLines(const std::string& command) {
    std::istringstream output(CommandOutput(command));
    std::vector<std::string> lines;
    // Empty lines in the middle are kept, and a final line feed adds no extra line: "a", CR LF,
    // LF, "b", LF gives "a", "" and "b".
    for (std::string line; std::getline(output, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int RunPythonScript(const std::string& script, const std::vector<std::string>& arguments, std::string& output) {
    std::string command = "/usr/bin/python3 -c " + ShellQuoted(script);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    return RunCommand(command, output);
}

std::string FakeClockRefusal() {
#if defined(PLATFORM_ADDRESS_SANITIZER) || defined(PLATFORM_THREAD_SANITIZER)
    return "libfaketime is not preloaded into a sanitizer build (its clock allocates while the sanitizer's "
           "allocator holds its lock); the build without sanitizers runs this test (label fakeclock)";
#else
    return "";
#endif
}

std::string FakeClockLibrary() {
    // A sanitizer build gets no fake clock: a test that asks anyway fails, and nothing is preloaded.
    if (const std::string refusal = FakeClockRefusal(); !refusal.empty()) {
        ADD_FAILURE() << refusal;
        return "";
    }
    return SONVARA_LIBFAKETIME;
}

std::string FakeClockPrefix(const std::string& faketime) {
    return "LD_PRELOAD=" + ShellQuoted(FakeClockLibrary()) + " FAKETIME=" + ShellQuoted(faketime) + " ";
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) : ChildProcess(arguments, Streams{}) {}

// With no arguments, or when a pipe or the spawn fails, m_pid stays -1 and Started() tells the
// caller.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Streams& streams) {
    if (arguments.empty())
        return;
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    // O_CLOEXEC keeps the original pipe ends out of the child; the copies dup2 makes do not carry
    // the flag. Without it the child would hold the write end of its own input and never read its
    // end.
    if ((streams.pipeInput && ::pipe2(input, O_CLOEXEC) != 0) ||
        (streams.pipeOutput && ::pipe2(output, O_CLOEXEC) != 0)) {
        // Only the input pipe can be open here, since the output pipe is made last.
        for (int fd : {input[0], input[1]})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.pipeInput)
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    if (streams.pipeOutput)
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    else if (!streams.outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!streams.errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, streams.errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pointers refer to the caller's strings, which stay alive through the spawn; the array
    // has to end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies now. If the test kept output[1] open, ReadLine would never see
    // the end of the output.
    for (int fd : {input[0], output[1]})
        if (fd >= 0)
            ::close(fd);
    m_input = input[1];
    m_output = output[0];
}

// The kill comes before Wait, which would otherwise block on a child that does not end by itself.
// Both do nothing after an earlier Wait or Disown.
ChildProcess::~ChildProcess() {
    Signal(SIGKILL);
    Wait();
    CloseInput();
    if (m_output >= 0)
        ::close(m_output);
}

void ChildProcess::Signal(int signal) {
    if (m_pid > 0)
        ::kill(m_pid, signal);
}

int ChildProcess::Wait() {
    int status = 0;
    if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid)
        return -1;
    // Once reaped, the process id may be given to another process, so it is forgotten and a later
    // Signal cannot hit a stranger. A child killed by SIGKILL (9) returns 128 + 9 = 137.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Takes lines out of m_buffer and reads more only when it holds no whole line; what follows the
// line feed stays for the next call. The timeout applies to each wait for data, not to the line as
// a whole. A last line without a line feed is not returned.
std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    for (;;) {
        const size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        pollfd ready{m_output, POLLIN, 0};
        if (m_output < 0 || ::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0)
            return {};
        char chunk[256];
        const ssize_t n = ::read(m_output, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool ChildProcess::WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    // The line goes out in a single write, and a partial write counts as failure.
    return m_input >= 0 && ::write(m_input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void ChildProcess::CloseInput() {
    if (m_input >= 0)
        ::close(m_input);
    // Marks the pipe as closed, so that the destructor's call after an explicit one does not close
    // a descriptor number reused meanwhile.
    m_input = -1;
}

}  // namespace platform::testing
