/*
 * Replaces %NAME% references in wide text with environment values, screens a program's arguments
 * for help requests and unknown options, and starts child processes without a shell. Both public
 * expansion functions rely on one scanner, Expand. RunCommandLine passes the words from
 * SplitCommandLine to RunProgram, which blocks until the child ends, while StartProgram takes a
 * ready argument list and leaves the waiting to a detached thread.
 */
#include "platform/core/CommandLine.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Works in one pass from left to right. Inserted values are not scanned again, so a value that
// itself holds percent signs cannot cause recursion.
CString Expand(const wchar_t* text) {
    CString out;
    const wchar_t* at = text;
    while (*at != L'\0') {
        const wchar_t* open = std::wcschr(at, L'%');
        const wchar_t* close = open != nullptr ? std::wcschr(open + 1, L'%') : nullptr;
        if (close == nullptr) {
            out += at;
            break;
        }
        out += CString(at, static_cast<int>(open - at));
        const CString name(open + 1, static_cast<int>(close - open - 1));
        const char* value = name.IsEmpty() ? nullptr : std::getenv(platform::ToUtf8(name).c_str());
        if (value == nullptr) {
            // Not a variable: the first percent sign stays, the second may open a reference.
            out += CString(open, static_cast<int>(close - open));
            // Resuming on the closing sign lets it open the next reference: with A set to 1 and x
            // unset, "50%x%A%" becomes "50%x1".
            at = close;
            continue;
        }
        out += platform::FromUtf8(value);
        at = close + 1;
    }
    return out;
}

}  // namespace

DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
    if (lpSrc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const CString expanded = Expand(lpSrc);
    // Counts the terminator: "abc" needs 4, so a buffer of 3 stays untouched and the caller still
    // learns the size.
    const auto needed = static_cast<DWORD>(expanded.GetLength() + 1);
    if (lpDst != nullptr && needed <= nSize)
        std::wmemcpy(lpDst, expanded.GetString(), needed);
    return needed;
}

namespace platform {

bool IsHelpOption(std::string_view word) { return word == "-h" || word == "-help" || word == "--help"; }

bool IsHelpOption(std::wstring_view word) { return word == L"-h" || word == L"-help" || word == L"--help"; }

int HelpOrUnknownOption(int argc, const char* const* argv, const char* program, const char* usage,
                        std::initializer_list<std::string_view> known) {
    // A full pass for help comes first, so "-x --help" prints the usage and returns 0 even when -x
    // is unknown.
    for (int a = 1; a < argc; ++a)
        if (IsHelpOption(std::string_view(argv[a]))) {
            std::fputs(usage, stdout);
            return 0;
        }
    for (int a = 1; a < argc; ++a) {
        const std::string_view word(argv[a]);
        if (word.size() > 1 && word[0] == '-' && std::find(known.begin(), known.end(), word) == known.end()) {
            std::fprintf(stderr, "%s: unknown option '%s'\n%s", program, argv[a], usage);
            return 2;
        }
    }
    return -1;
}

CString ExpandEnvironment(const CString& text) { return Expand(text.GetString()); }

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone begins an argument, so a "" b yields three arguments with an empty one
            // in the middle.
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unclosed quote runs to the end of the line, and its text is kept as the last argument.
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

int RunCommandLine(const std::string& commandLine) { return RunProgram(SplitCommandLine(commandLine)); }

int RunProgram(std::vector<std::string> arguments) {
    if (arguments.empty() || arguments[0].empty())
        return -1;
    std::vector<char*> argv;
    // These pointers refer into the strings of arguments, which must not be changed or resized
    // before the spawn call returns.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal handler can interrupt the wait, which is then repeated so that the exit status is
    // not lost.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by signal 9 gives 137, the same result as one that exits with code 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

long StartProgram(std::vector<std::string> arguments) {
    if (arguments.empty() || arguments[0].empty())
        return 0;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // A child inherits the caller's signal mask unless an empty set is supplied together with the
    // flag that puts it into effect.
    sigset_t none;
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    int const error = ::posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return 0;
    // The process id is captured by value because the thread outlives this call.
    std::thread([child] {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return static_cast<long>(child);
}

}  // namespace platform
