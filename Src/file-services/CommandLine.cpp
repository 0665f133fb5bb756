/*
 * Cuts a command line into arguments and adds them to the array in order, so that x "a b" y gives
 * x, a b and y.
 */
#include "file-services/CommandLine.h"

#include <cwctype>

CCommandLine::CCommandLine(const wchar_t* commandLine) {
    const wchar_t* p = commandLine != nullptr ? commandLine : L"";
    for (;;) {
        while (*p != L'\0' && std::iswspace(static_cast<wint_t>(*p)))
            ++p;
        if (*p == L'\0')
            return;
        const wchar_t* start;
        const wchar_t* end;
        if (*p == L'"') {
            start = p + 1;
            end = start;
            while (*end != L'\0' && *end != L'"')
                ++end;
            if (*end == L'\0')
                return;  // unterminated: the unfinished argument is dropped
        } else {
            start = p;
            end = start;
            while (*end != L'\0' && !std::iswspace(static_cast<wint_t>(*end)))
                ++end;
        }
        // An empty pair of quotes still adds an argument, the empty string.
        Add(CString(start, static_cast<int>(end - start)));
        if (*end == L'\0')
            return;
        // Steps over the closing quote or the blank that ended the argument; the return above
        // keeps this from passing the terminator.
        p = end + 1;
    }
}

CCommandLine::~CCommandLine() = default;
