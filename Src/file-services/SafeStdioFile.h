#pragma once
// A buffered text or binary file whose operations never throw: a failure of the underlying file
// becomes a result (0 or -1) and is remembered as an error code and message until the next one.

#include "platform/core/File.h"

#include <cstdint>
#include "file-services/ScrivelExport.h"

namespace FileIO {

class SCRIVEL_EXPORT CSafeStdioFile : public CStdioFile {
public:
    static constexpr unsigned int kMaxMessage = 2048;

    CSafeStdioFile();
    ~CSafeStdioFile() override;

    // The byte-block operations of the file forward to the safe forms below; a failed read
    // shows as the largest unsigned count.
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* data, UINT count) override;
    // Calls CloseFile and drops its result.
    void Close() override;

    // Non-zero on success; on failure the message and code describe why.
    virtual int Open(const wchar_t* fileName, unsigned int openFlags);
    // 1 when nothing is open or closing succeeded, 0 when closing failed.
    virtual int CloseFile();
    // Bytes read, or -1 on failure.
    virtual int Read(char* buffer, unsigned int count);
    // count, or -1 on failure.
    virtual int Write(const char* data, unsigned int count);
    // The next line without its line end and its length, or -1 at the end or on failure.
    virtual int ReadLine(CString& line);
    // The line and LF (unless it ends with one); the characters handed over, or -1.
    virtual int WriteLine(const CString& line);
    // 0 without trying while this object has a file open; else 1 on success, 0 on failure.
    virtual int Remove(const wchar_t* fileName);
    virtual int Rename(const wchar_t* oldName, const wchar_t* newName);

    long GetErrorCode() const { return m_errorCode; }
    const wchar_t* GetErrorMessage() const { return m_errorMessage; }

private:
    bool IsOpen() const;
    // Keeps the text and code of a caught exception and deletes it.
    void Remember(CFileException* error);

    CFileException m_lastException;
    wchar_t m_errorMessage[kMaxMessage];
    int32_t m_errorCode;
};

}  // namespace FileIO
