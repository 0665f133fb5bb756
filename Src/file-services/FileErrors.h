#pragma once
// Texts of file errors for messages: the library's own texts per kind of failure, the system's
// text of an error code, and both put together with the file names.

#include "platform/core/CString.h"
#include "file-services/ScrivelExport.h"

class CFileException;

namespace FileIO {

class SCRIVEL_EXPORT CFileErrorText {
public:
    enum FileErrorId {
        OpenError,
        ReadError,
        WriteError,
        CreateError,
        DeleteError,
        RenameError,
        MoveError,
        CopyError,
        CreateDirError,
        RemoveDirError,
        NotExistError,
        ZeroLengthError,
        FormatError
    };

    // String id of each value.
    static const unsigned int m_errorTextIndex[13];

    // The text of the value in the language of the running thread.
    static CString GetText(FileErrorId id);
};

// The system's message text for an error code, as one line.
SCRIVEL_EXPORT CString GetLastErrorMessage(unsigned long errorCode);

// The text, then " 'file'" when a name is given, then ": " and the system text of the thread's
// last error when asked for and that error is not 0.
SCRIVEL_EXPORT CString FormatFileErrorMessage(CFileErrorText::FileErrorId id, const wchar_t* file, bool withSystemText);
// For renaming, moving and copying: the text, CR LF, "'from' to 'to'", then CR LF and the
// system text (when asked for and the last error is not 0) or a full stop.
SCRIVEL_EXPORT CString FormatFileErrorMessage(CFileErrorText::FileErrorId id, const wchar_t* from, const wchar_t* to,
                                              bool withSystemText);

// Tells the user in a message box that the file could not be written, with the system's text
// of the thread's last error.
SCRIVEL_EXPORT void ShowWriteError(const wchar_t* file);
// The same for a write that threw: the exception's error is shown and the exception deleted.
SCRIVEL_EXPORT void ShowWriteError(const wchar_t* file, CFileException* error);

}  // namespace FileIO
