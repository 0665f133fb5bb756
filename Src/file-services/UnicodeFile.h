#pragma once
// A text file read and written in whole lines, in UTF-16 little-endian (code page 1200), UTF-8
// (65001) or an 8-bit code page (1252 when nothing else is known). Reading takes the coding
// from the byte-order mark; writing puts the mark of the chosen coding first. Written lines end
// in CR LF; CR LF, LF CR, CR and LF all end a line that is read.
//
// Reading goes through a read-ahead block of 64 KiB; Read, Seek and GetPosition count from what
// the reader took, so a caller may mix them with line reading. Read and write errors of the file
// reach the caller as CFileException*.

#include "platform/core/CString.h"
#include "platform/core/AtomicFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include "file-services/ScrivelExport.h"

class SCRIVEL_EXPORT CUnicodeFile : public CAtomicFile {
public:
    static constexpr unsigned int CodingUtf16 = 1200;
    static constexpr unsigned int CodingUtf8 = 65001;
    static constexpr unsigned int CodingDefault8Bit = 1252;
    static constexpr unsigned int kLineBufferSize = 8192;

    CUnicodeFile();
    explicit CUnicodeFile(unsigned int coding);
    ~CUnicodeFile() override;

    // Opens for reading and reads the byte-order mark. On failure, with report set, shows
    // "Error when opening file" and the name in a message box.
    bool OpenForRead(const wchar_t* fileName, bool report);
    // Starts the file's new content and writes the mark of the current coding. The content goes
    // beside the file and takes its place at Close, which throws a CFileException* when that
    // fails; without Close (Abort, destruction, an exception) the old file stays as it was.
    bool CreateForWrite(const wchar_t* fileName, bool report);

    // Takes the coding from the mark at the start of the file (1252 without one) and leaves
    // the position behind the mark; returns the coding.
    unsigned int ReadBOM();
    // Writes the mark of the current coding (nothing for 8-bit codings).
    void WriteBOM();

    unsigned int Coding() const { return m_coding; }
    void SetCoding(unsigned int coding) { m_coding = coding; }

    // The next line, converted to wide characters, in a buffer of size characters (at least 2);
    // a longer line is cut (LineOverflow) and continues with the next call. False at the end.
    bool ReadNextLine(wchar_t* buffer, unsigned int size);
    // The next line, in pieces of at most 8191 characters.
    bool ReadNextLine(CString& line);
    // The next line as 8-bit text: the bytes as they stand in an 8-bit file; from a UTF-16 file
    // the line in UTF-8 (the narrow text of this platform), cut between whole characters.
    bool ReadNextLine(char* buffer, unsigned int size);
    // True once any line read by this object has been cut.
    bool LineOverflow() const { return m_lineOverflow; }
    // Lets a caller see whether the next line read is cut.
    void ClearLineOverflow() { m_lineOverflow = false; }

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Close() override;
    void Abort() override;

    // The text without line end, in the file's coding.
    void WriteText(const wchar_t* text);
    // The line and CR LF; a final LF of the line is not written.
    void WriteLine(const wchar_t* line);
    // 8-bit form: the bytes as they are in an 8-bit file; into a UTF-16 file the text is taken
    // as UTF-8.
    void WriteLine(const char* line);
    void WriteCrLf();

private:
    // Conversions through the buffers shared by all objects, one conversion at a time: the
    // result stays in the shared buffer until KonversionFreigeben gives them back.
    static int KonvertiereNachWChar(const char* text, unsigned int coding, int count);
    static int KonvertiereNachChar(const wchar_t* text, unsigned int coding, int count);
    static void KonversionFreigeben();

    bool ReportOpenError(const wchar_t* fileName, bool report);
    // Bytes read from the file and not yet taken.
    size_t Buffered() const { return m_aheadEnd - m_aheadPos; }
    // Reads more of the file behind the bytes not yet taken, keeping a few taken ones before
    // them (so that stepping back a character stays in the block); false when nothing came.
    bool ReadAhead();
    // Puts the file's own position where the reader stands and empties the block.
    void DropReadAhead();
    bool ReadUnit(uint16_t& unit);
    bool ReadByte(uint8_t& byte);
    bool ReadUtf16Line(wchar_t* buffer, unsigned int size);
    bool ReadByteLine(char* buffer, unsigned int size, unsigned int& count);
    // Takes the rest of a line end that began with byte: CR LF, LF CR, CR or LF.
    void TakeLineEnd(uint8_t byte);
    void WriteBody(const wchar_t* text, size_t length);

    unsigned int m_coding;
    std::unique_ptr<char[]> m_byteLine;
    std::unique_ptr<wchar_t[]> m_wideLine;
    bool m_lineOverflow = false;
    std::unique_ptr<uint8_t[]> m_ahead;
    size_t m_aheadPos = 0;
    size_t m_aheadEnd = 0;
    ULONGLONG m_blockStart = 0;  // the file position of the block's first byte

    static wchar_t g_wcharConvert[kLineBufferSize];
    // Room for 4096 characters of any coding (up to 4 bytes each in UTF-8).
    static char g_charConvert[4 * kLineBufferSize];
    static std::atomic_flag g_convertBlock;
};
