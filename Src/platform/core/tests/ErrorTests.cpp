/*
 * Checks the Windows-style error layer: FormatMessageW with its fixed English texts and its
 * inserts, the last error kept per thread, the mapping from errno, and the assertion and trace
 * output. SystemText fetches system messages into a buffer allocated by the call, and
 * FormatFromString passes variable arguments on for the insert tests. Failing calls are checked
 * twice, by the result 0 and by the code GetLastError gives afterwards, which has to be read
 * before another call can replace it.
 */
#include "platform/core/Errors.h"

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

// With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer parameter is really the address of a pointer,
// hence the cast, and the call fills in that pointer. The extra flags may carry a line width in
// their low byte.
std::wstring SystemText(DWORD code, DWORD flags = 0) {
    LPWSTR text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | flags, nullptr,
        code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    // Nothing was allocated on failure, so there is nothing to free. The marker text makes the
    // comparison in the calling test fail visibly.
    if (n == 0)
        return L"<failed>";
    std::wstring result(text);
    EXPECT_EQ(result.size(), n);
    // The text was copied above, so the buffer can go; LocalFree answers null on success.
    EXPECT_EQ(nullptr, LocalFree(text));
    return result;
}

TEST(SystemMessageText, GivesTheEnglishSystemTexts) {
    struct Case {
        DWORD code;
        const wchar_t* text;
    };
    // The texts end in a line break, as they do on Windows. "%1" survives in the last one because
    // SystemText asks for inserts to be ignored.
    const Case cases[] = {
        {ERROR_SUCCESS, L"The operation completed successfully.\r\n"},
        {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified.\r\n"},
        {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified.\r\n"},
        {ERROR_ACCESS_DENIED, L"Access is denied.\r\n"},
        {ERROR_INVALID_HANDLE, L"The handle is invalid.\r\n"},
        {ERROR_SHARING_VIOLATION,
         L"The process cannot access the file because it is being used by another process.\r\n"},
        {ERROR_INVALID_PARAMETER, L"The parameter is incorrect.\r\n"},
        {ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists.\r\n"},
        {ERROR_DISK_FULL, L"There is not enough space on the disk.\r\n"},
        {ERROR_MOD_NOT_FOUND, L"The specified module could not be found.\r\n"},
        {ERROR_DIR_NOT_EMPTY, L"The directory is not empty.\r\n"},
        {ERROR_BAD_PATHNAME, L"The specified path is invalid.\r\n"},
        {ERROR_FILE_READ_ONLY, L"The specified file is read only.\r\n"},
        {ERROR_TIMEOUT, L"This operation returned because the timeout period expired.\r\n"},
        {258, L"The wait operation timed out.\r\n"},
        {9, L"The storage control block address is invalid.\r\n"},
        {10, L"The environment is incorrect.\r\n"},
        {ERROR_BAD_EXE_FORMAT, L"%1 is not a valid Win32 application.\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.text), SystemText(c.code)) << c.code;
}

TEST(SystemMessageText, MaximumWidthMakesOneLine) {
    // With the full mask the line break at the end becomes a single blank.
    EXPECT_EQ(L"Access is denied. ", SystemText(ERROR_ACCESS_DENIED, FORMAT_MESSAGE_MAX_WIDTH_MASK));
    // Lines break between words at 30 characters at most: "The process cannot access the" has 29,
    // and " file" would make it 34.
    const std::wstring wrapped = SystemText(ERROR_SHARING_VIOLATION, 30);
    EXPECT_EQ(L"The process cannot access the\r\nfile because it is being used\r\nby another process. ", wrapped);
}

TEST(SystemMessageText, FailsLikeWindows) {
    wchar_t buffer[8];
    SetLastError(0);
    EXPECT_EQ(0u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 999999, 0, buffer, 8, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND), GetLastError());

    // The text has 17 characters and a line break, 19 in all, so it needs 20 places with the
    // terminator and cannot fit in 8. The result does not count the terminator, as the 19 below
    // shows.
    EXPECT_EQ(0u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, buffer, 8, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());

    wchar_t large[64];
    EXPECT_EQ(19u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, large, 64, nullptr));
    EXPECT_STREQ(L"Access is denied.\r\n", large);

    // The texts exist in English only; asking for another language fails instead of silently
    // giving English.
    EXPECT_EQ(0u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED,
                                 MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), large, 64, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND), GetLastError());

    // An insert without arguments is refused rather than read from nowhere.
    EXPECT_EQ(0u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_BAD_EXE_FORMAT, 0, large, 64, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

// Turns its variable arguments into the va_list that FormatMessageW takes by address. The
// arguments have to match the inserts in number and type, as nothing checks them.
DWORD FormatFromString(LPWSTR buffer, DWORD size, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING, format, 0, 0, buffer, size, &args);
    va_end(args);
    return n;
}

TEST(SystemMessageText, FillsInsertsFromArgumentsAndArrays) {
    wchar_t buffer[128];
    // The numbers refer to the argument list, not to the place in the text: %2 is printed first
    // but is still the second argument. %1 is used twice, as 42 and as 002A in hexadecimal, "%%"
    // gives one percent sign and "%n" a line break.
    ASSERT_NE(0u, FormatFromString(buffer, 128, L"%2 then %1!d! (%1!04X!)%%%n", 42, L"text"));
    EXPECT_STREQ(L"text then 42 (002A)%\r\n", buffer);

    // In array form each argument fills one pointer-sized slot, so text goes in as its address and
    // the number 7 as it is. "%0" ends the message there, without a line break.
    const DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>(L"file.txt"), 7};
    ASSERT_NE(0u, FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                 L"'%1' line %2!u!%0 never shown", 0, 0, buffer, 128,
                                 reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(array))));
    EXPECT_STREQ(L"'file.txt' line 7", buffer);

    // Ignored inserts are copied as written, which is why no arguments are needed here.
    ASSERT_NE(0u, FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, L"keep %1 and %2!d!", 0, 0,
                                 buffer, 128, nullptr));
    EXPECT_STREQ(L"keep %1 and %2!d!", buffer);
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // A value no check expects, so the test fails if the thread never stores its own.
    DWORD seenByOther = 12345;
    std::thread([&] {
        seenByOther = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    }).join();
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), seenByOther);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST(LastError, MapsErrnoToWindowsCodes) {
    struct Case {
        int err;
        DWORD code;
    };
    // Several errno values may share one code, as EACCES and EPERM do, so the mapping cannot be
    // reversed.
    const Case cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EBADF, ERROR_INVALID_HANDLE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {EEXIST, ERROR_FILE_EXISTS},
        {ENOSPC, ERROR_DISK_FULL},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {EROFS, ERROR_WRITE_PROTECT},
        {ETIMEDOUT, ERROR_TIMEOUT},
        {ETXTBSY, ERROR_SHARING_VIOLATION},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, platform::ErrorFromErrno(c.err)) << c.err;

    errno = ENOENT;
    // The mapped code is both returned and stored as the last error.
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), platform::SetLastErrorFromErrno());
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(Diagnostics, AssertionReportsFileAndLineWithoutStopping) {
    testing::internal::CaptureStderr();
    // Returning from this call is part of the test: a failed assertion is reported and the program
    // goes on.
    AfxAssertFailedLine("Some/File.cpp", 123);
    AfxTrace(L"value %d of %s\n", 5, CString(L"\u00e4"));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, output.find("Some/File.cpp(123)"));
    // The wide text is written as UTF-8, so the one character of the CString appears as two bytes.
    // The output is searched, not compared whole, because both calls write to the same stream.
    EXPECT_NE(std::string::npos, output.find("value 5 of \xc3\xa4\n"));
}

}  // namespace
