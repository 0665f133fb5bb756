#pragma once
// Environment references in texts and command lines run without a shell.
//
// A command line is split into arguments by one rule: runs of blanks and tabs separate
// arguments; a double quote starts or ends a quoted part, in which blanks and tabs belong to the
// argument; the quotes themselves are dropped. No other character has a meaning: ";", "|", "&",
// "$(...)", backquotes, redirections and variables reach the program as they are written, and
// the first argument names the program (looked up in PATH when it holds no "/").

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/PlatformCoreExport.h"

// Every "%NAME%" whose variable is set is replaced by its value; other texts between percent
// signs stay as they are. Returns the characters needed with the terminator (the text is written
// only when they fit), 0 with ERROR_INVALID_PARAMETER for a null source.
PLATFORMCORE_EXPORT DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize);
inline constexpr auto& ExpandEnvironmentStrings = ExpandEnvironmentStringsW;

namespace platform {

// True for the words every program of the suite takes as a request for its usage: "-h", "-help"
// and "--help".
PLATFORMCORE_EXPORT bool IsHelpOption(std::string_view word);
PLATFORMCORE_EXPORT bool IsHelpOption(std::wstring_view word);
// The first look at a program's arguments: -1 when the program goes on; 0 after `usage` on the
// standard output when an argument asks for it (IsHelpOption); 2 after "<program>: unknown option
// '<word>'" and `usage` on the error output for the first argument that begins with '-' (but "-"
// alone) and is none of `known`.
PLATFORMCORE_EXPORT int HelpOrUnknownOption(int argc, const char* const* argv, const char* program, const char* usage,
                                            std::initializer_list<std::string_view> known = {});

// ExpandEnvironmentStringsW without a size limit.
PLATFORMCORE_EXPORT CString ExpandEnvironment(const CString& text);

// The arguments of a command line by the rule above; empty for a blank line.
PLATFORMCORE_EXPORT std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Runs the command line's program with its arguments and waits for it to end. Returns its exit
// code; -1 when the line is blank or the program cannot be started, 128 plus the signal that
// ended it.
PLATFORMCORE_EXPORT int RunCommandLine(const std::string& commandLine);
// The same for arguments given one by one: each reaches the program exactly as it is.
PLATFORMCORE_EXPORT int RunProgram(std::vector<std::string> arguments);
// Starts the program (found on PATH unless it names a folder) with its arguments, no signal
// blocked, and does not wait: a thread of this library collects its end, so that it leaves no
// zombie and outlives no library that is unloaded meanwhile. Its process id, 0 when it could
// not be started.
PLATFORMCORE_EXPORT long StartProgram(std::vector<std::string> arguments);

}  // namespace platform
