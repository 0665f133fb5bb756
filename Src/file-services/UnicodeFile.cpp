/*
 * Reads and writes text lines in the coding held in m_coding. Line readers take units or bytes
 * from a block that ReadAhead fills, so the base file's own position stands at the block's end
 * while the reader's place is m_blockStart + m_aheadPos. Whatever writes, resizes or moves outside
 * the block must therefore empty it first, and m_aheadEnd == 0 means that there is no block.
 * Conversions between 8-bit and wide text go through static buffers that one caller holds at a
 * time, from the conversion until its release.
 */
#include "file-services/UnicodeFile.h"

#include "file-services/FileErrors.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr uint16_t kCr = 0x0D;
constexpr uint16_t kLf = 0x0A;
// In UTF-8 a piece needs at most 4096 * 4 = 16384 bytes, which fits the 32768 bytes of
// g_charConvert.
constexpr unsigned int kWritePiece = 4096;
constexpr size_t kReadAheadBytes = 1 << 16;
// Taken bytes kept before the position when the block is read again: a step back over one
// character (two UTF-16 units) stays in the block.
constexpr size_t kKeptBehind = 8;

bool isHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool isLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Gives the shared conversion buffers back when a write in between throws.
class ConversionRelease {
public:
    // Create it only after a conversion has taken the flag. Copying is deleted because a second
    // destructor would clear a flag that another thread may hold by then.
    explicit ConversionRelease(void (*release)()) : m_release(release) {}
    ~ConversionRelease() { m_release(); }
    ConversionRelease(const ConversionRelease&) = delete;
    ConversionRelease& operator=(const ConversionRelease&) = delete;

private:
    void (*m_release)();
};

}  // namespace

wchar_t CUnicodeFile::g_wcharConvert[kLineBufferSize];
char CUnicodeFile::g_charConvert[4 * kLineBufferSize];
std::atomic_flag CUnicodeFile::g_convertBlock = ATOMIC_FLAG_INIT;

// The coding set at construction matters for writing; OpenForRead replaces it with what ReadBOM
// finds.
CUnicodeFile::CUnicodeFile() : m_coding(CodingUtf8) {}

CUnicodeFile::CUnicodeFile(unsigned int coding) : m_coding(coding) {}

CUnicodeFile::~CUnicodeFile() = default;

bool CUnicodeFile::ReportOpenError(const wchar_t* fileName, bool report) {
    if (report) {
        CString text = FileIO::CFileErrorText::GetText(FileIO::CFileErrorText::OpenError);
        text += L" ";
        text += fileName != nullptr ? fileName : L"";
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    }
    // The result is false in either case, so callers can return this call directly.
    return false;
}

bool CUnicodeFile::OpenForRead(const wchar_t* fileName, bool report) {
    if (fileName == nullptr || !Open(fileName, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
        return ReportOpenError(fileName, report);
    ReadBOM();
    return true;
}

bool CUnicodeFile::CreateForWrite(const wchar_t* fileName, bool report) {
    if (fileName == nullptr ||
        !Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
        return ReportOpenError(fileName, report);
    WriteBOM();
    return true;
}

unsigned int CUnicodeFile::ReadBOM() {
    uint8_t head[4] = {};
    SeekToBegin();
    const UINT count = Read(head, sizeof head);
    // Going back here leaves a file without a mark at its first byte; the branches below step over
    // a mark they recognize.
    SeekToBegin();
    if (count >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        m_coding = CodingUtf8;
        Seek(3, CFile::begin);
    } else if (count >= 2 && head[0] == 0xFF && head[1] == 0xFE &&
               (count == 2 || head[2] != 0 || (count == 4 && head[3] != 0))) {
        m_coding = CodingUtf16;
        Seek(2, CFile::begin);
    } else {
        m_coding = CodingDefault8Bit;
    }
    return m_coding;
}

// The mark goes to the current position, so this must run before any text is written.
void CUnicodeFile::WriteBOM() {
    static const uint8_t utf8Mark[] = {0xEF, 0xBB, 0xBF};
    static const uint8_t utf16Mark[] = {0xFF, 0xFE};
    if (m_coding == CodingUtf8)
        Write(utf8Mark, sizeof utf8Mark);
    else if (m_coding == CodingUtf16)
        Write(utf16Mark, sizeof utf16Mark);
}

// ---- Read-ahead ----------------------------------------------------------------------------

bool CUnicodeFile::ReadAhead() {
    if (!m_ahead)
        m_ahead = std::make_unique<uint8_t[]>(kReadAheadBytes);
    // Without a block the base position is the reader's place, and the new block starts there.
    if (m_aheadEnd == 0)
        m_blockStart = CAtomicFile::GetPosition();
    // With a full, used-up block (position and end both 65536), keepFrom is 65528: the last 8
    // bytes move to the front, position and end become 8, m_blockStart grows by 65528, and up to
    // 65528 new bytes follow.
    const size_t keepFrom = m_aheadPos > kKeptBehind ? m_aheadPos - kKeptBehind : 0;
    std::memmove(m_ahead.get(), m_ahead.get() + keepFrom, m_aheadEnd - keepFrom);
    m_aheadEnd -= keepFrom;
    m_aheadPos -= keepFrom;
    m_blockStart += keepFrom;
    const UINT got = CAtomicFile::Read(m_ahead.get() + m_aheadEnd, static_cast<UINT>(kReadAheadBytes - m_aheadEnd));
    m_aheadEnd += got;
    return got > 0;
}

void CUnicodeFile::DropReadAhead() {
    if (m_aheadEnd == 0)
        return;
    // The position must be taken before the block is emptied, since GetPosition would then report
    // the base position at the block's end. With a block of 65536 bytes from 0 and 100 taken, the
    // file goes back to 100.
    const ULONGLONG position = GetPosition();
    m_aheadPos = m_aheadEnd = 0;
    CAtomicFile::Seek(static_cast<LONGLONG>(position), CFile::begin);
}

BOOL CUnicodeFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // A block left from an earlier file must not be served as content of the new one.
    m_aheadPos = m_aheadEnd = 0;
    return CAtomicFile::Open(lpszFileName, nOpenFlags, pError);
}

UINT CUnicodeFile::Read(void* lpBuf, UINT nCount) {
    auto* target = static_cast<uint8_t*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        if (Buffered() == 0) {
            // A large read goes straight to the file once the block is used up.
            if (nCount - done >= kReadAheadBytes) {
                // The used-up block ends where the base file stands, so the direct read continues
                // without a gap. Emptying the block makes GetPosition follow the base file again.
                m_aheadPos = m_aheadEnd = 0;
                return done + CAtomicFile::Read(target + done, nCount - done);
            }
            if (!ReadAhead())
                break;
        }
        const size_t piece = std::min<size_t>(Buffered(), nCount - done);
        std::memcpy(target + done, m_ahead.get() + m_aheadPos, piece);
        m_aheadPos += piece;
        done += static_cast<UINT>(piece);
    }
    return done;
}

void CUnicodeFile::Write(const void* lpBuf, UINT nCount) {
    DropReadAhead();
    CAtomicFile::Write(lpBuf, nCount);
}

ULONGLONG CUnicodeFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_aheadEnd > 0 && nFrom != CFile::end) {
        // Within the block only the reader's place moves.
        const ULONGLONG blockStart = m_blockStart;
        // An offset from the current position counts from the reader's place, not from the base
        // file's. With a block of 500 bytes at 1000 and the reader at 1200, a step of -2 gives
        // target 1198 and m_aheadPos 198.
        const LONGLONG target = nFrom == CFile::begin ? lOff : static_cast<LONGLONG>(GetPosition()) + lOff;
        // The block's end is a valid target too: nothing is buffered then, and the next read
        // fetches more.
        if (target >= static_cast<LONGLONG>(blockStart) && target <= static_cast<LONGLONG>(blockStart + m_aheadEnd)) {
            m_aheadPos = static_cast<size_t>(static_cast<ULONGLONG>(target) - blockStart);
            return static_cast<ULONGLONG>(target);
        }
        m_aheadPos = m_aheadEnd = 0;
        // The target is absolute by now, so the seek starts at the beginning even when the caller
        // gave a relative offset.
        return CAtomicFile::Seek(target, CFile::begin);
    }
    m_aheadPos = m_aheadEnd = 0;
    return CAtomicFile::Seek(lOff, nFrom);
}

ULONGLONG CUnicodeFile::GetPosition() const {
    return m_aheadEnd > 0 ? m_blockStart + m_aheadPos : CAtomicFile::GetPosition();
}

void CUnicodeFile::SetLength(ULONGLONG dwNewLen) {
    DropReadAhead();
    CAtomicFile::SetLength(dwNewLen);
}

void CUnicodeFile::Close() {
    m_aheadPos = m_aheadEnd = 0;
    CAtomicFile::Close();
}

void CUnicodeFile::Abort() {
    m_aheadPos = m_aheadEnd = 0;
    CAtomicFile::Abort();
}

// ---- Reading -------------------------------------------------------------------------------

bool CUnicodeFile::ReadUnit(uint16_t& unit) {
    // A loop is needed because one read may bring a single byte. An odd byte at the block's end is
    // kept by ReadAhead and joined with the next one.
    while (Buffered() < 2)
        if (!ReadAhead()) {
            // A lone last byte is taken, as a read of two bytes would take it.
            m_aheadPos = m_aheadEnd;
            return false;
        }
    unit = static_cast<uint16_t>(m_ahead[m_aheadPos] | (m_ahead[m_aheadPos + 1] << 8));
    m_aheadPos += 2;
    return true;
}

bool CUnicodeFile::ReadByte(uint8_t& byte) {
    if (Buffered() == 0 && !ReadAhead())
        return false;
    byte = m_ahead[m_aheadPos++];
    return true;
}

// False means that no unit was left at the start. An empty line, or a last line without a line
// end, gives true.
bool CUnicodeFile::ReadUtf16Line(wchar_t* buffer, unsigned int size) {
    buffer[0] = L'\0';
    unsigned int count = 0;
    uint16_t unit;
    if (!ReadUnit(unit))
        return false;
    while (unit != kCr && unit != kLf) {
        // wchar_t holds a whole code point here: a surrogate pair becomes one character.
        wchar_t character = unit;
        int units = 1;
        if (isHighSurrogate(unit)) {
            uint16_t low;
            if (ReadUnit(low)) {
                if (isLowSurrogate(low)) {
                    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Such a character
                    // counts as two units if it has to be put back.
                    character = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    units = 2;
                } else {
                    // The unit after an unpaired high surrogate may be ordinary text or a line
                    // end, so it is put back and read again on its own.
                    Seek(-2, CFile::current);
                    character = platform::kReplacementChar;
                }
            } else {
                character = platform::kReplacementChar;
            }
        } else if (isLowSurrogate(unit)) {
            character = platform::kReplacementChar;
        }
        buffer[count++] = character;
        // The character that fills the last place is given back to the file, and its place goes to
        // the terminator. With size 5, a line of 4 characters arrives whole; of a longer one the
        // fifth character starts the next call.
        if (count == size) {
            m_lineOverflow = true;
            Seek(-2 * units, CFile::current);
            buffer[size - 1] = L'\0';
            return true;
        }
        // Plain units of the block go straight into the line while room for one more stays.
        while (count + 1 < size && Buffered() >= 2) {
            const uint8_t* at = m_ahead.get() + m_aheadPos;
            const uint16_t plain = static_cast<uint16_t>(at[0] | (at[1] << 8));
            // These units need the handling of the outer loop, so they are left in the block for
            // ReadUnit.
            if (plain == kCr || plain == kLf || isHighSurrogate(plain) || isLowSurrogate(plain))
                break;
            buffer[count++] = plain;
            m_aheadPos += 2;
        }
        if (!ReadUnit(unit)) {
            buffer[count] = L'\0';
            return true;
        }
    }
    if (unit == kCr) {
        uint16_t next;
        if (ReadUnit(next)) {
            if (next == kLf)
                unit = kLf;
            else
                Seek(-2, CFile::current);
        }
    }
    // This also runs after CR LF and takes a CR that follows. For "a CR LF CR LF b" the first call
    // takes CR LF CR, the second starts at the remaining LF and returns the empty line, and the
    // third returns "b".
    if (unit == kLf) {
        uint16_t next;
        if (ReadUnit(next) && next != kCr)
            Seek(-2, CFile::current);
    }
    buffer[count] = L'\0';
    return true;
}

void CUnicodeFile::TakeLineEnd(uint8_t byte) {
    uint8_t next;
    if (byte == kCr && ReadByte(next)) {
        if (next == kLf)
            byte = static_cast<uint8_t>(kLf);
        else
            --m_aheadPos;
    }
    if (byte == kLf && ReadByte(next) && next != kCr)
        --m_aheadPos;
}

bool CUnicodeFile::ReadByteLine(char* buffer, unsigned int size, unsigned int& count) {
    count = 0;
    buffer[0] = '\0';
    uint8_t byte;
    if (!ReadByte(byte))
        return false;
    for (;;) {
        if (byte == kCr || byte == kLf) {
            TakeLineEnd(byte);
            break;
        }
        // There is room for this byte: size is at least 2 at the start, and later passes arrive
        // with a full buffer only when the byte is a line end, which is handled above.
        buffer[count++] = static_cast<char>(byte);
        // The rest of the line as far as the block, the buffer and the line go.
        bool ended = false;
        while (count < size - 1 && !ended) {
            if (Buffered() == 0 && !ReadAhead())
                break;
            const uint8_t* run = m_ahead.get() + m_aheadPos;
            // The run is bounded by both the block and the space left before the terminator.
            // Stopping short of that bound means a line end was found; reaching it makes the loop
            // check for more data or a full buffer.
            const size_t most = std::min<size_t>(Buffered(), size - 1 - count);
            size_t n = 0;
            while (n < most && run[n] != kCr && run[n] != kLf)
                ++n;
            std::memcpy(buffer + count, run, n);
            count += static_cast<unsigned int>(n);
            m_aheadPos += n;
            ended = n < most;
        }
        uint8_t next;
        if (!ReadByte(next))
            break;
        // A full buffer is a cut only if the line goes on. With size 5, "abcd" before a line end
        // is complete, while "abcde" gives "abcd", sets the flag and leaves "e" for the next call.
        if (count >= size - 1 && next != kCr && next != kLf) {
            m_lineOverflow = true;
            --m_aheadPos;
            break;
        }
        byte = next;
    }
    buffer[count] = '\0';
    return true;
}

bool CUnicodeFile::ReadNextLine(wchar_t* buffer, unsigned int size) {
    ASSERT(buffer != nullptr && size >= 2);
    if (buffer == nullptr || size < 2)
        return false;
    if (m_coding == CodingUtf16)
        return ReadUtf16Line(buffer, size);

    if (!m_byteLine)
        m_byteLine = std::make_unique<char[]>(kLineBufferSize);
    unsigned int count = 0;
    // At most 8191 bytes are taken, and a byte yields no more than one wide character, so the
    // result fits g_wcharConvert.
    if (!ReadByteLine(m_byteLine.get(), std::min(size, kLineBufferSize), count)) {
        buffer[0] = L'\0';
        return false;
    }
    buffer[0] = L'\0';
    // An empty line returns before the conversion, which would treat a count of 0 as an error and
    // would take the shared buffers for nothing.
    if (count == 0)
        return true;
    const int converted = KonvertiereNachWChar(m_byteLine.get(), m_coding, static_cast<int>(count));
    // Declared after the conversion, which takes the buffers, and alive until the return, so no
    // other thread can overwrite them during the copy.
    const ConversionRelease release(&CUnicodeFile::KonversionFreigeben);
    const unsigned int copied = std::min(static_cast<unsigned int>(std::max(converted, 0)), size - 1);
    std::wmemcpy(buffer, g_wcharConvert, copied);
    // The conversion gets an explicit count and therefore adds no terminator of its own.
    buffer[copied] = L'\0';
    return true;
}

bool CUnicodeFile::ReadNextLine(CString& line) {
    line.Empty();
    // Allocated on first use and kept for later lines; the narrow form reads UTF-16 lines into the
    // same buffer.
    if (!m_wideLine)
        m_wideLine = std::make_unique<wchar_t[]>(kLineBufferSize);
    if (!ReadNextLine(m_wideLine.get(), kLineBufferSize))
        return false;
    line = m_wideLine.get();
    return true;
}

bool CUnicodeFile::ReadNextLine(char* buffer, unsigned int size) {
    ASSERT(buffer != nullptr && size >= 2);
    if (buffer == nullptr || size < 2)
        return false;
    if (m_coding != CodingUtf16) {
        unsigned int count = 0;
        return ReadByteLine(buffer, size, count);
    }

    // The line through the wide buffer, then as many whole characters as fit in UTF-8; the
    // file position is set behind the last character delivered.
    const ULONGLONG start = GetPosition();
    if (!m_wideLine)
        m_wideLine = std::make_unique<wchar_t[]>(kLineBufferSize);
    buffer[0] = '\0';
    // A character needs at least one byte in UTF-8, so reading more than size - 1 of them could
    // not help.
    if (!ReadUtf16Line(m_wideLine.get(), std::min(size, kLineBufferSize)))
        return false;
    std::string text;
    ULONGLONG units = 0;
    const wchar_t* line = m_wideLine.get();
    size_t delivered = 0;
    for (; line[delivered] != L'\0'; ++delivered) {
        const std::string piece = platform::WideToUtf8(std::wstring_view(line + delivered, 1));
        if (text.size() + piece.size() > size - 1)
            break;
        text += piece;
        // File offsets count UTF-16 units of 2 bytes. With size 5, "aé€" would need 1 + 2 + 3
        // bytes; "aé" is delivered, units is 2, and reading resumes at start + 4 with "€".
        units += line[delivered] > 0xFFFF ? 2 : 1;
    }
    if (line[delivered] != L'\0') {
        m_lineOverflow = true;
        Seek(static_cast<LONGLONG>(start + 2 * units), CFile::begin);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// ---- Writing -------------------------------------------------------------------------------

void CUnicodeFile::WriteBody(const wchar_t* text, size_t length) {
    if (length == 0)
        return;
    if (m_coding == CodingUtf16) {
        const std::vector<uint8_t> bytes = platform::WideToUtf16LE(std::wstring_view(text, length));
        Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    // The split cannot fall inside a character, as a wchar_t holds a whole code point here.
    for (size_t offset = 0; offset < length; offset += kWritePiece) {
        const size_t piece = std::min<size_t>(kWritePiece, length - offset);
        const int bytes = KonvertiereNachChar(text + offset, m_coding, static_cast<int>(piece));
        // Frees the buffers at the end of each pass, also when Write throws; a flag left set would
        // make later conversions wait forever.
        const ConversionRelease release(&CUnicodeFile::KonversionFreigeben);
        if (bytes > 0)
            Write(g_charConvert, static_cast<UINT>(bytes));
    }
}

void CUnicodeFile::WriteText(const wchar_t* text) {
    if (text != nullptr)
        WriteBody(text, std::wcslen(text));
}

void CUnicodeFile::WriteLine(const wchar_t* line) {
    size_t length = line != nullptr ? std::wcslen(line) : 0;
    // "abc\n" is written as "abc" and CR LF, so a line that brings its own LF does not end twice.
    if (length > 0 && line[length - 1] == L'\n')
        --length;
    // A null line has length 0, and WriteBody returns before it touches the pointer.
    WriteBody(line, length);
    WriteCrLf();
}

void CUnicodeFile::WriteLine(const char* line) {
    if (m_coding == CodingUtf16) {
        // A final LF stays in the converted text, since the wide form removes it.
        const std::wstring wide = platform::Utf8ToWide(line != nullptr ? line : "");
        WriteLine(wide.c_str());
        return;
    }
    size_t length = line != nullptr ? std::strlen(line) : 0;
    if (length > 0 && line[length - 1] == '\n')
        --length;
    if (length > 0)
        Write(line, static_cast<UINT>(length));
    WriteCrLf();
}

void CUnicodeFile::WriteCrLf() {
    static const uint8_t wideCrLf[] = {0x0D, 0x00, 0x0A, 0x00};
    static const uint8_t crLf[] = {0x0D, 0x0A};
    if (m_coding == CodingUtf16)
        Write(wideCrLf, sizeof wideCrLf);
    else
        Write(crLf, sizeof crLf);
}

// ---- Shared conversion buffers -------------------------------------------------------------

int CUnicodeFile::KonvertiereNachWChar(const char* text, unsigned int coding, int count) {
    // test_and_set returns the earlier state, so the loop ends once this thread has set a clear
    // flag. The flag stays set on return, even when the result is 0: the caller must release it
    // before converting again, or it would wait for itself.
    while (g_convertBlock.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    const int produced = MultiByteToWideChar(coding, 0, text, count, g_wcharConvert, kLineBufferSize);
    return std::max(produced, 0);
}

int CUnicodeFile::KonvertiereNachChar(const wchar_t* text, unsigned int coding, int count) {
    while (g_convertBlock.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    // The last two arguments have to be null, because the call rejects them for UTF-8.
    const int produced = WideCharToMultiByte(coding, 0, text, count, g_charConvert,
                                             static_cast<int>(sizeof g_charConvert), nullptr, nullptr);
    return std::max(produced, 0);
}

// The release order pairs with the acquire in the two conversions, so the next holder starts after
// this one's use of the buffers is complete. Only the holder may call it.
void CUnicodeFile::KonversionFreigeben() { g_convertBlock.clear(std::memory_order_release); }
