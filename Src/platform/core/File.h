#pragma once
// CFile (unbuffered file over a descriptor), CStdioFile (buffered, with text lines),
// CFileException, CFileStatus and CFileFind. Paths accept '\' and '/' as separators; the file
// system sees '/'. Error codes in exceptions and GetLastError are the Windows codes of Errors.h.

#include "platform/core/CString.h"
#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

#include <cstdio>
#include <memory>
#include <string>
#include "platform/core/PlatformCoreExport.h"

class PLATFORMCORE_EXPORT CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)

public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
    ~CFileException() override = default;

    // A message naming the failure and the file.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    // Throw a new heap exception for a Windows error code or an errno value.
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);
    // The cause for a Windows error code or an errno value.
    static int OsErrorToException(LONG lOsError);
    static int ErrnoToException(int nErrno);

    int m_cause;
    LONG m_lOsError;  // Windows error code; -1 when none
    CString m_strFileName;
};

[[noreturn]] PLATFORMCORE_EXPORT void AfxThrowFileException(int cause, LONG lOsError = -1,
                                                            LPCTSTR lpszFileName = nullptr);

struct PLATFORMCORE_EXPORT CFileStatus {
    CTime m_ctime;         // creation (here: last status change)
    CTime m_mtime;         // last write
    CTime m_atime;         // last access
    ULONGLONG m_size = 0;  // bytes
    BYTE m_attribute = 0;  // CFile::Attribute bits
    BYTE m_padding = 0;
    TCHAR m_szFullName[MAX_PATH] = {};
};

class PLATFORMCORE_EXPORT CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };

    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };

    enum SeekPosition {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };

    // Commands and answer of GetBufferPtr.
    enum BufferCommand {
        bufferRead,
        bufferWrite,
        bufferCommit,
        bufferCheck
    };
    enum BufferFlags {
        bufferDirect = 0x01,
        bufferBlocking = 0x02
    };

    static const HANDLE hFileNull;

    CFile();
    // Takes over an open handle (a descriptor as returned by GetHandle / m_hFile).
    explicit CFile(HANDLE hFile);
    // Opens the file; throws a CFileException* on failure.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // FALSE on failure, with pError (when given) filled; never throws.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin();
    ULONGLONG SeekToEnd();
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without throwing, whatever state the file is in.
    virtual void Abort();
    // Direct access to a file's own buffer. bufferCheck answers bufferDirect when the file has
    // one. bufferWrite asks for room for nCount bytes at the position: the answer is the room
    // given from *ppBufStart to *ppBufMax (0: none, write with Write). bufferCommit takes nCount
    // bytes written there as written and moves the position behind them. A plain file has no
    // buffer and answers 0 to every command.
    virtual UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr, void** ppBufMax = nullptr);

    virtual CString GetFileName() const;   // name with extension
    virtual CString GetFileTitle() const;  // name without extension
    virtual CString GetFilePath() const;   // full path
    virtual void SetFilePath(LPCTSTR lpszNewName);

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    // These throw a CFileException* on failure.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    HANDLE GetHandle() const { return m_hFile; }
    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;

protected:
    int Descriptor() const;
    [[noreturn]] void ThrowLastErrno() const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName;

    // Gives up the share-mode locks (closing the file does).
    void ReleaseShareLock();

private:
    // The descriptor that holds the share-mode locks when the file's own cannot (opened for
    // writing only); -1 when none.
    int m_shareLockFd = -1;
};

// Buffered file. In text mode lines end in "\n"; reading also removes a "\r" before it, so
// files written on Windows read the same. Text is UTF-8 on disk.
class PLATFORMCORE_EXPORT CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)

public:
    CStdioFile();
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Writes the text as UTF-8.
    virtual void WriteString(LPCTSTR lpsz);
    // Reads up to nMax - 1 characters; keeps the "\n" as the C library does. nullptr at the end.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // Reads one whole line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream;

private:
    FILE* Stream() const;
    [[noreturn]] void ThrowStreamError() const;

    bool m_textMode = true;
};

// Lists the entries of a folder that match a name with the wildcards '*' and '?' (no case
// distinction in wildcard patterns), in name order. "." and ".." are listed like other entries.
class PLATFORMCORE_EXPORT CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)

public:
    CFileFind();
    ~CFileFind() override;

    // TRUE when something matches; call FindNextFile before reading the first match.
    // A null name means "*.*" in the current folder.
    virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Moves to the next match; FALSE when the match it moved to is the last one.
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const;
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL GetCreationTime(CTime& refTime) const;
    BOOL GetLastAccessTime(CTime& refTime) const;

    BOOL IsDots() const;
    BOOL IsDirectory() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;
    BOOL IsNormal() const;
    BOOL IsArchived() const;
    BOOL IsSystem() const;
    BOOL IsTemporary() const;
    BOOL IsCompressed() const { return FALSE; }
    BOOL MatchesMask(DWORD dwMask) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
