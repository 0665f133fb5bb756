#include "platform/core/CString.h"

#include <cstdio>
#include <string>

// Traces and failed assertions go to the error output; an assertion never stops the program.

void AfxTrace(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    CStringW text;
    text.FormatV(format, args);
    va_end(args);
    const std::string bytes = platform::ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

void AfxAssertFailedLine(const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s(%d)\n", file ? file : "?", line);
    std::fflush(stderr);
}
