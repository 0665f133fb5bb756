/*
 * Keeps the last error code of each thread, translates errno values into Windows codes and builds
 * message texts. FormatMessageW takes a definition from the caller's string or from the built-in
 * English table, has Expand resolve its escapes and inserts, has Wrap break the lines when a width
 * asks for it, and writes the result to the caller's buffer or to a new block. That block comes
 * from LocalAlloc, which sits on malloc, and is released with LocalFree. The functions under
 * platform feed the same per-thread code from failed system calls.
 */
#include "platform/core/Errors.h"

#include "platform/core/CString.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each thread starts with ERROR_SUCCESS and sees only its own codes, so a failure on one thread
// cannot overwrite the code another is about to read.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// One row of the message table. The text is a literal that lives as long as the program, so
// SystemMessage can return it without a copy.
struct MessageText {
    DWORD id;
    const wchar_t* text;
};

// The English texts of the system's message table, without their closing line break.
constexpr MessageText kMessages[] = {
    {ERROR_SUCCESS, L"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, L"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, L"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, L"Access is denied."},
    {ERROR_INVALID_HANDLE, L"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, L"Not enough memory resources are available to process this command."},
    {9, L"The storage control block address is invalid."},
    {10, L"The environment is incorrect."},
    {ERROR_BAD_FORMAT, L"An attempt was made to load a program with an incorrect format."},
    {ERROR_INVALID_ACCESS, L"The access code is invalid."},
    {ERROR_INVALID_DATA, L"The data is invalid."},
    {ERROR_OUTOFMEMORY, L"Not enough memory resources are available to complete this operation."},
    {ERROR_INVALID_DRIVE, L"The system cannot find the drive specified."},
    {ERROR_CURRENT_DIRECTORY, L"The directory cannot be removed."},
    {ERROR_NOT_SAME_DEVICE, L"The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, L"There are no more files."},
    {ERROR_WRITE_PROTECT, L"The media is write protected."},
    {ERROR_NOT_READY, L"The device is not ready."},
    {ERROR_CRC, L"Data error (cyclic redundancy check)."},
    {ERROR_SEEK, L"The drive cannot locate a specific area or track on the disk."},
    {ERROR_WRITE_FAULT, L"The system cannot write to the specified device."},
    {ERROR_READ_FAULT, L"The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, L"A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, L"The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     L"The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, L"Reached the end of the file."},
    {ERROR_HANDLE_DISK_FULL, L"The disk is full."},
    {ERROR_NOT_SUPPORTED, L"The request is not supported."},
    {ERROR_BAD_NETPATH, L"The network path was not found."},
    {ERROR_DEV_NOT_EXIST, L"The specified network resource or device is no longer available."},
    {ERROR_NETWORK_ACCESS_DENIED, L"Network access is denied."},
    {ERROR_BAD_NET_NAME, L"The network name cannot be found."},
    {ERROR_FILE_EXISTS, L"The file exists."},
    {ERROR_CANNOT_MAKE, L"The directory or file cannot be created."},
    {ERROR_INVALID_PARAMETER, L"The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, L"The pipe has been ended."},
    {ERROR_OPEN_FAILED, L"The system cannot open the device or file specified."},
    {ERROR_BUFFER_OVERFLOW, L"The file name is too long."},
    {ERROR_DISK_FULL, L"There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, L"This function is not supported on this system."},
    {ERROR_SEM_TIMEOUT, L"The semaphore timeout period has expired."},
    {ERROR_INSUFFICIENT_BUFFER, L"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, L"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, L"The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, L"The specified procedure could not be found."},
    {ERROR_NEGATIVE_SEEK, L"An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_DIR_NOT_EMPTY, L"The directory is not empty."},
    {ERROR_PATH_BUSY, L"The path specified cannot be used at this time."},
    {ERROR_BAD_ARGUMENTS, L"One or more arguments are not correct."},
    {ERROR_BAD_PATHNAME, L"The specified path is invalid."},
    {ERROR_BUSY, L"The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, L"%1 is not a valid Win32 application."},
    {ERROR_ENVVAR_NOT_FOUND, L"The system could not find the environment option that was entered."},
    {ERROR_FILENAME_EXCED_RANGE, L"The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, L"The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_BAD_PIPE, L"The pipe state is invalid."},
    {ERROR_PIPE_BUSY, L"All pipe instances are busy."},
    {ERROR_NO_DATA, L"The pipe is being closed."},
    {ERROR_MORE_DATA, L"More data is available."},
    {258, L"The wait operation timed out."},
    {ERROR_NO_MORE_ITEMS, L"No more data is available."},
    {ERROR_DIRECTORY, L"The directory name is invalid."},
    {ERROR_NOT_OWNER, L"Attempt to release mutex not owned by caller."},
    {ERROR_TOO_MANY_POSTS, L"Too many posts were made to a semaphore."},
    {ERROR_MR_MID_NOT_FOUND,
     L"The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_INVALID_ADDRESS, L"Attempt to access invalid address."},
    {ERROR_ARITHMETIC_OVERFLOW, L"Arithmetic result exceeded 32 bits."},
    {ERROR_OPERATION_ABORTED,
     L"The I/O operation has been aborted because of either a thread exit or an application request."},
    {ERROR_IO_INCOMPLETE, L"Overlapped I/O event is not in a signaled state."},
    {ERROR_IO_PENDING, L"Overlapped I/O operation is in progress."},
    {ERROR_NOACCESS, L"Invalid access to memory location."},
    {ERROR_INVALID_FLAGS, L"Invalid flags."},
    {ERROR_CANTOPEN, L"The configuration registry key could not be opened."},
    {ERROR_CANTREAD, L"The configuration registry key could not be read."},
    {ERROR_CANTWRITE, L"The configuration registry key could not be written."},
    {ERROR_REGISTRY_CORRUPT, L"The registry is corrupted. The structure of one of the files containing registry data "
                             L"is corrupted, or the system's memory image of the file is corrupted, or the file could "
                             L"not be recovered because the alternate copy or log was absent or corrupted."},
    {ERROR_KEY_DELETED, L"Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_NO_UNICODE_TRANSLATION, L"No mapping for the Unicode character exists in the target multi-byte code page."},
    {ERROR_DLL_INIT_FAILED, L"A dynamic link library (DLL) initialization routine failed."},
    {ERROR_IO_DEVICE, L"The request could not be performed because of an I/O device error."},
    {ERROR_POSSIBLE_DEADLOCK, L"A potential deadlock condition has been detected."},
    {ERROR_DLL_NOT_FOUND, L"One of the library files needed to run this application cannot be found."},
    {ERROR_DEVICE_NOT_CONNECTED, L"The device is not connected."},
    {ERROR_NOT_FOUND, L"Element not found."},
    {ERROR_CANCELLED, L"The operation was canceled by the user."},
    {ERROR_CONNECTION_REFUSED, L"The remote computer refused the network connection."},
    {ERROR_PRIVILEGE_NOT_HELD, L"A required privilege is not held by the client."},
    {ERROR_FILE_CORRUPT, L"The file or directory is corrupted and unreadable."},
    {ERROR_INVALID_WINDOW_HANDLE, L"Invalid window handle."},
    {ERROR_CANNOT_FIND_WND_CLASS, L"Cannot find window class."},
    {ERROR_CLASS_ALREADY_EXISTS, L"Class already exists."},
    {ERROR_INVALID_INDEX, L"Invalid index."},
    {ERROR_INVALID_THREAD_ID, L"Invalid thread identifier."},
    {ERROR_NO_SYSTEM_RESOURCES, L"Insufficient system resources exist to complete the requested service."},
    {ERROR_TIMEOUT, L"This operation returned because the timeout period expired."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, L"The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, L"The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, L"The specified resource name cannot be found in the image file."},
    {ERROR_RESOURCE_LANG_NOT_FOUND, L"The specified resource language ID cannot be found in the image file."},
    {ERROR_CANT_RESOLVE_FILENAME, L"The name of the file cannot be resolved by the system."},
    {ERROR_INVALID_STATE, L"The group or resource is not in the correct state to perform the requested operation."},
    {ERROR_FILE_READ_ONLY, L"The specified file is read only."},
};

// Takes the first row with the id. Null for an unknown id, which FormatMessageW reports as
// ERROR_MR_MID_NOT_FOUND.
const wchar_t* SystemMessage(DWORD id) {
    for (const MessageText& m : kMessages)
        if (m.id == id)
            return m.text;
    return nullptr;
}

// Zero is FormatMessageW's failure value, so a failing branch can set the code and return in one
// statement.
DWORD Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// The values of the insert arguments, fetched as far as the inserts used need them.
class Inserts {
public:
    // With isArray set, args is not really a va_list pointer but the address of an array of
    // pointer-sized values, and Get casts it back.
    Inserts(va_list* args, bool isArray) : m_args(args), m_isArray(isArray) {}

    // Must be checked before Get, which dereferences the argument pointer without a test.
    bool Available() const { return m_args != nullptr; }

    // Number counts from 1, as in the text; Expand passes 1 to 99.
    DWORD_PTR Get(int number) {
        // An array can be read at any position, so nothing is cached for it.
        if (m_isArray)
            return reinterpret_cast<const DWORD_PTR*>(m_args)[number - 1];
        // Every argument of a variadic call takes one pointer-sized slot here.
        while (static_cast<int>(m_fetched.size()) < number)
            m_fetched.push_back(va_arg(*m_args, DWORD_PTR));
        // A va_list can only be read forwards, so the values passed over are kept. For "%2 %1" the
        // first insert fetches two values and the second takes its value from the cache.
        return m_fetched[static_cast<size_t>(number - 1)];
    }

private:
    // Belongs to the caller; fetching from it moves the caller's list forward.
    va_list* m_args;
    bool m_isArray;
    std::vector<DWORD_PTR> m_fetched;
};

// Expects one conversion, such as "%s" or "%04d", and hands it the raw slot value. With "%s" the
// value is taken as a pointer to a string, so the definition and the arguments must agree on
// types.
CStringW FormatInsert(const std::wstring& format, DWORD_PTR value) {
    CStringW text;
    text.Format(format.c_str(), value);
    return text;
}

// Expands a message definition: escapes, inserts and line breaks as the width setting asks.
// Returns false for an insert that has no arguments to take from.
bool Expand(const wchar_t* source, DWORD flags, Inserts& inserts, std::wstring& out) {
    const unsigned width = flags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
    const bool ignoreInserts = (flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0;
    // The loop has no step of its own: each branch moves p past what it consumed.
    for (const wchar_t* p = source; *p;) {
        if (*p == L'\r' || *p == L'\n') {
            // A line break of the definition: kept, or a blank when lines are formatted.
            p += (p[0] == L'\r' && p[1] == L'\n') ? 2 : 1;
            // With width 0 a lone "\n" also becomes "\r\n", so the output has one kind of line
            // break.
            out += width == 0 ? L"\r\n" : L" ";
            continue;
        }
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        // Remembers the percent sign, so that an ignored insert can be copied out unchanged
        // together with its format part.
        const wchar_t* start = p++;
        if (*p >= L'1' && *p <= L'9') {
            // At most two digits belong to the number: "%12" is insert 12, while "%123" is insert
            // 12 followed by the character 3.
            int number = *p++ - L'0';
            if (*p >= L'0' && *p <= L'9')
                number = number * 10 + (*p++ - L'0');
            // An insert without a format part is a string.
            std::wstring format = L"%s";
            if (*p == L'!') {
                const wchar_t* end = std::wcschr(p + 1, L'!');
                if (end) {
                    // "%1!04d!" gives the format "%04d", and p moves behind the closing mark. With
                    // no closing mark the format stays "%s" and the "!" is copied as ordinary
                    // text.
                    format = L"%" + std::wstring(p + 1, end);
                    p = end + 1;
                }
            }
            if (ignoreInserts)
                out.append(start, p);
            else if (!inserts.Available())
                return false;
            else
                out += FormatInsert(format, inserts.Get(number)).GetString();
            continue;
        }
        // These escapes are resolved even when inserts are ignored.
        switch (*p) {
        case L'0': return true;  // ends the message without a closing line break
        // A break asked for by "%n" is kept at every width, unlike a line break in the definition,
        // which turns into a blank once a width is set.
        case L'n':
            out += L"\r\n";
            ++p;
            break;
        case L'r':
            out += L'\r';
            ++p;
            break;
        case L't':
            out += L'\t';
            ++p;
            break;
        // A percent sign at the very end stands for itself. p stays on the terminator, so the loop
        // ends next.
        case L'\0': out += L'%'; break;
        default:
            out += *p++;  // %% %. %! %space and the like stand for the character
            break;
        }
    }
    return true;
}

// Breaks lines longer than width at blanks, keeping the hard breaks of the text.
std::wstring Wrap(const std::wstring& text, unsigned width) {
    std::wstring out;
    // Both positions index out, not text, because each inserted break makes out one character
    // longer than the text read so far.
    size_t lineStart = 0;
    size_t lastBlank = std::wstring::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A hard break starts a new line, and a blank before it must no longer be used for
        // breaking.
        if (text[i] == L'\n') {
            lineStart = out.size();
            lastBlank = std::wstring::npos;
            continue;
        }
        if (text[i] == L' ')
            lastBlank = out.size() - 1;
        // With width 5, "ab cdef" reaches six characters at the "e"; the blank becomes a break and
        // the result is "ab\r\ncdef". A word longer than the width is not split: the line runs on
        // until a blank turns up.
        if (out.size() - lineStart > width && lastBlank != std::wstring::npos) {
            out.replace(lastBlank, 1, L"\r\n");
            // Two characters replaced the blank, so the new line begins two places on, and the
            // characters already copied after it count towards its length.
            lineStart = lastBlank + 2;
            lastBlank = std::wstring::npos;
        }
    }
    return out;
}

// Compares only the primary language, so that every regional form of English is accepted as well
// as the neutral id 0. The table has no other language to offer.
bool IsEnglishOrNeutral(DWORD languageId) {
    const WORD primary = PRIMARYLANGID(languageId);
    return primary == LANG_NEUTRAL || primary == LANG_ENGLISH;
}

}  // namespace

void SetLastError(DWORD error) { t_lastError = error; }

// Reading leaves the code in place; it stays until the next SetLastError on this thread.
DWORD GetLastError() { return t_lastError; }

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    // A request for zero bytes gets one byte, because malloc may return null for zero and null
    // here has to mean that memory ran out.
    void* block = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

// Null is accepted, as free ignores it. The null result is the success value of this call on
// Windows.
HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}

// Returns the length without the terminator, or 0 with the last error set on failure. A message
// that expands to nothing, such as the string "%0", also returns 0 but leaves the last error
// untouched.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* args) {
    const wchar_t* definition = nullptr;
    // When several source flags are given, the caller's string wins over the system table, and the
    // table over a module. The message id and language are not looked at for a string.
    if (flags & FORMAT_MESSAGE_FROM_STRING)
        definition = static_cast<const wchar_t*>(source);
    else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
        if (!IsEnglishOrNeutral(languageId))
            return Fail(ERROR_RESOURCE_LANG_NOT_FOUND);
        definition = SystemMessage(messageId);
        if (!definition)
            return Fail(ERROR_MR_MID_NOT_FOUND);
    } else if (flags & FORMAT_MESSAGE_FROM_HMODULE)
        return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);  // libraries carry no message tables here
    // Reached with a null definition when no source flag is set or the given string is null. The
    // buffer is required in allocating mode too, since it receives the block's address.
    if (!definition || !buffer)
        return Fail(ERROR_INVALID_PARAMETER);

    // System texts end with a line break of their definition.
    std::wstring text = definition;
    // When a width is set, Expand turns this added break into a blank like any other break of the
    // definition.
    if (!(flags & FORMAT_MESSAGE_FROM_STRING))
        text += L"\r\n";
    Inserts inserts(args, (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) != 0);
    std::wstring out;
    if (!Expand(text.c_str(), flags, inserts, out))
        return Fail(ERROR_INVALID_PARAMETER);
    // Three cases: 0 keeps the definition's breaks, the full mask value turns them into blanks and
    // wraps nothing, and a value between wraps at that many characters.
    const unsigned width = flags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
    if (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK)
        out = Wrap(out, width);

    // Counted in characters, with the terminator.
    const size_t needed = out.size() + 1;
    // In this mode buffer is really the address of a pointer, which is set to the new block; the
    // caller owns the block and frees it with LocalFree.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // Size is a minimum here: a message needing 21 characters with size 100 gets a block of
        // 100.
        const size_t count = std::max<size_t>(needed, size);
        auto* block = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, count * sizeof(wchar_t)));
        // LocalAlloc has already set the error code.
        if (!block)
            return 0;
        std::wmemcpy(block, out.c_str(), needed);
        *reinterpret_cast<LPWSTR*>(buffer) = block;
    } else {
        // Nothing is written when the text does not fit; it is not cut. Ten characters need a size
        // of at least 11.
        if (needed > size)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::wmemcpy(buffer, out.c_str(), needed);
    }
    return static_cast<DWORD>(out.size());
}

namespace platform {

// Several errno values share one code, so the translation cannot be reversed.
DWORD ErrorFromErrno(int err) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    // Linux reports ENOENT for a missing folder within the path as well as for a missing file, so
    // a caller that must tell the two apart has to check the folder itself.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // Windows answers an attempt to open a folder as a file with access denied, hence the same
    // code as for missing rights.
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EEXIST: return ERROR_FILE_EXISTS;
    // Raised for writing to a program file that is being executed, which Windows reports as a
    // sharing violation.
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EBUSY:
    case EAGAIN: return ERROR_BUSY;
    case ENOSPC:
    // An exhausted quota looks like a full disk to the caller.
    case EDQUOT: return ERROR_DISK_FULL;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENOMEDIUM: return ERROR_NOT_READY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EIO: return ERROR_IO_DEVICE;
    case ENOSYS: return ERROR_CALL_NOT_IMPLEMENTED;
    // EOPNOTSUPP has the same value on Linux, so a separate label for it would not compile.
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EINTR:
    case ECANCELED: return ERROR_OPERATION_ABORTED;
    case ENODEV:
    case ENXIO: return ERROR_DEV_NOT_EXIST;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ESPIPE: return ERROR_SEEK;
    case EDEADLK: return ERROR_POSSIBLE_DEADLOCK;
    case ENOLCK: return ERROR_LOCK_VIOLATION;
    case ENOBUFS: return ERROR_NO_SYSTEM_RESOURCES;
    case EFAULT: return ERROR_NOACCESS;
    case ENOTTY: return ERROR_INVALID_FUNCTION;
    case ECONNREFUSED: return ERROR_CONNECTION_REFUSED;
    // Calls such as getcwd use ERANGE to say that the buffer given is too small.
    case ERANGE: return ERROR_INSUFFICIENT_BUFFER;
    case EOVERFLOW: return ERROR_ARITHMETIC_OVERFLOW;
    case EILSEQ: return ERROR_NO_UNICODE_TRANSLATION;
    case EMLINK: return ERROR_CANNOT_MAKE;
    // A value without a case still becomes an error, so an unfamiliar failure is never taken for
    // success.
    default: return ERROR_GEN_FAILURE;
    }
}

// Must directly follow the failed call, since any library call in between may change errno. When
// cleanup has to come first, save errno and pass it to the other overload.
DWORD SetLastErrorFromErrno() { return SetLastErrorFromErrno(errno); }

// Returns the code it stored, so the caller can test or pass it on without reading it back. An err
// of 0 stores ERROR_SUCCESS and so clears an earlier code.
DWORD SetLastErrorFromErrno(int err) {
    const DWORD error = ErrorFromErrno(err);
    SetLastError(error);
    return error;
}

}  // namespace platform
