/*
 * Wraps the stdio file so that its errors come back as return values instead of exceptions. The
 * calls that can throw run inside try blocks, and Remember turns what they throw into stored text
 * and code. A later success does not clear these, so they mean something only right after a failed
 * result.
 */
#include "file-services/SafeStdioFile.h"

namespace FileIO {

CSafeStdioFile::CSafeStdioFile() : m_lastException(CFileException::none, -1, nullptr), m_errorCode(0) {
    m_errorMessage[0] = L'\0';
}

CSafeStdioFile::~CSafeStdioFile() = default;

bool CSafeStdioFile::IsOpen() const { return m_pStream != nullptr || m_hFile != hFileNull; }

void CSafeStdioFile::Remember(CFileException* error) {
    m_errorMessage[0] = L'\0';
    error->GetErrorMessage(m_errorMessage, kMaxMessage);
    m_errorCode = static_cast<int32_t>(error->m_lOsError);
    // Open's exception object is a member and must not be deleted; caught ones belong to the
    // catcher and are.
    if (error != &m_lastException)
        error->Delete();
}

int CSafeStdioFile::Open(const wchar_t* fileName, unsigned int openFlags) {
    if (CStdioFile::Open(fileName, openFlags, &m_lastException))
        return 1;
    Remember(&m_lastException);
    return 0;
}

int CSafeStdioFile::CloseFile() {
    // With nothing open this counts as success, so closing twice gives 1 both times.
    if (!IsOpen())
        return 1;
    try {
        CStdioFile::Close();
        return 1;
    } catch (CFileException* error) {
        Remember(error);
        return 0;
    }
}

void CSafeStdioFile::Close() { CloseFile(); }

int CSafeStdioFile::Read(char* buffer, unsigned int count) {
    try {
        return static_cast<int>(CStdioFile::Read(buffer, count));
    } catch (CFileException* error) {
        Remember(error);
        return -1;
    }
}

UINT CSafeStdioFile::Read(void* buffer, UINT count) {
    // The cast to char* selects the non-throwing overload; without it this method would call
    // itself.
    return static_cast<UINT>(Read(static_cast<char*>(buffer), static_cast<unsigned int>(count)));
}

int CSafeStdioFile::Write(const char* data, unsigned int count) {
    try {
        CStdioFile::Write(data, count);
        return static_cast<int>(count);
    } catch (CFileException* error) {
        Remember(error);
        return -1;
    }
}

void CSafeStdioFile::Write(const void* data, UINT count) {
    Write(static_cast<const char*>(data), static_cast<unsigned int>(count));
}

int CSafeStdioFile::ReadLine(CString& line) {
    try {
        // The end of the file gives -1, so an empty line, with length 0, stays distinguishable.
        if (!ReadString(line))
            return -1;
        return line.GetLength();
    } catch (CFileException* error) {
        Remember(error);
        return -1;
    }
}

int CSafeStdioFile::WriteLine(const CString& line) {
    CString text = line;
    // The empty test must come first, as the index would otherwise be -1. Both "abc" and "abc\n"
    // are written as 4 characters.
    if (text.IsEmpty() || text[text.GetLength() - 1] != L'\n')
        text += L'\n';
    try {
        WriteString(text);
        return text.GetLength();
    } catch (CFileException* error) {
        Remember(error);
        return -1;
    }
}

int CSafeStdioFile::Remove(const wchar_t* fileName) {
    if (IsOpen())
        return 0;
    try {
        CFile::Remove(fileName);
        return 1;
    } catch (CFileException* error) {
        Remember(error);
        return 0;
    }
}

int CSafeStdioFile::Rename(const wchar_t* oldName, const wchar_t* newName) {
    if (IsOpen())
        return 0;
    try {
        CFile::Rename(oldName, newName);
        return 1;
    } catch (CFileException* error) {
        Remember(error);
        return 0;
    }
}

}  // namespace FileIO
