/*
 * Builds the messages for failed file operations from a library text, the file names and the
 * system's text for the thread's last error. That error is shared state which the formatters read
 * themselves, so a caller must reach them before another system call replaces it.
 */
#include "file-services/FileErrors.h"

#include "platform/core/LibraryStrings.h"

#include "file-services/ScrivelStrings.h"

#include "Fundrel/Formatting.h"
#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"

namespace FileIO {

// Indexed by FileErrorId, so the order must follow the enumeration: MoveError is 6 and picks
// string 6, CopyError is 7 and picks string 9.
const unsigned int CFileErrorText::m_errorTextIndex[13] = {1, 2, 3, 4, 5, 10, 6, 9, 7, 8, 12, 19, 18};

CString CFileErrorText::GetText(FileErrorId id) {
    ASSERT(id >= OpenError && id <= FormatError);
    // An id out of range gives an empty text instead of a read past the table.
    if (id < OpenError || id > FormatError)
        return CString();
    return platform::LoadLibraryString(m_errorTextIndex[id]);
}

CString GetLastErrorMessage(unsigned long errorCode) { return FormatWinError(errorCode); }

CString FormatFileErrorMessage(CFileErrorText::FileErrorId id, const wchar_t* file, bool withSystemText) {
    // Taken first: loading the texts may change the thread's last error.
    const DWORD lastError = GetLastError();
    CString message = CFileErrorText::GetText(id);
    if (file != nullptr && file[0] != L'\0') {
        message += L" '";
        message += file;
        message += L"'";
    }
    if (withSystemText && lastError != 0) {
        message += L": ";
        message += GetLastErrorMessage(lastError);
    }
    return message;
}

CString FormatFileErrorMessage(CFileErrorText::FileErrorId id, const wchar_t* from, const wchar_t* to,
                               bool withSystemText) {
    const DWORD lastError = GetLastError();
    CString message = CFileErrorText::GetText(id);
    message += L"\r\n";
    message += ScrivelFormatString2(11, from, to);
    if (withSystemText && lastError != 0) {
        message += L"\r\n";
        message += GetLastErrorMessage(lastError);
    } else {
        message += L".";
    }
    return message;
}

void ShowWriteError(const wchar_t* file) {
    AfxMessageBox(FormatFileErrorMessage(CFileErrorText::WriteError, file, true), MB_OK | MB_ICONSTOP);
}

void ShowWriteError(const wchar_t* file, CFileException* error) {
    // The code must be read before Delete ends the exception; the form with one argument takes it
    // from the thread's last error.
    SetLastError(static_cast<DWORD>(error->m_lOsError));
    error->Delete();
    ShowWriteError(file);
}

}  // namespace FileIO
