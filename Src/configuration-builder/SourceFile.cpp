/*
 * Holds a source as raw bytes and decodes it one line at a time. Both constructors fill the buffer
 * first and then settle the code page, the place behind the mark and the unit size, on which all
 * later reading depends. Reading a line moves the shared position unit by unit to the line end and
 * only then decodes the bytes passed. The position never returns to the start, so an object gives
 * its lines once.
 */
#include "configuration-builder/SourceFile.h"

#include "platform/core/CodePage.h"
#include "platform/core/File.h"

namespace {

// Compared with whole units, not bytes: in UTF-16 the character U+010A is stored as 0A 01, reads
// as 0x010A and ends no line.
constexpr uint32_t kCr = 0x0D;
constexpr uint32_t kLf = 0x0A;

// Valid UTF-8 holding at least one multi-byte sequence; plain ASCII reads the same either way.
bool LooksLikeUtf8(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool multiByte = false;
    for (size_t i = 0; i < text.size();) {
        // Taken before the decoding, which moves i on to the next character.
        const bool ascii = bytes[i] < 0x80;
        char32_t code = 0;
        if (!platform::DecodeUtf8(text, i, code))
            return false;
        multiByte = multiByte || !ascii;
    }
    return multiByte;
}

}  // namespace

CSourceFile::CSourceFile(const CString& path) {
    CFile file(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    uint8_t chunk[65536];
    for (UINT got = file.Read(chunk, sizeof chunk); got > 0; got = file.Read(chunk, sizeof chunk))
        m_bytes.insert(m_bytes.end(), chunk, chunk + got);
    file.Close();
    DetectEncoding();
}

CSourceFile::CSourceFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { DetectEncoding(); }

// Only the bytes the file has are looked at: a file of the two bytes FF FE is an empty UTF-16
// file, any other file shorter than a mark is code page 1252.
void CSourceFile::DetectEncoding() {
    // The bound is tested before the byte, so an empty or very short file can be asked for any
    // index.
    const auto has = [this](size_t index, uint8_t value) { return index < m_bytes.size() && m_bytes[index] == value; };
    if (has(0, 0xEF) && has(1, 0xBB) && has(2, 0xBF)) {
        m_codePage = cpUtf8;
        m_position = 3;
    } else if (has(0, 0xFF) && has(1, 0xFE) && (m_bytes.size() == 2 || m_bytes[2] != 0)) {
        m_codePage = cpUtf16LE;
        m_position = 2;
        m_unitSize = 2;
    } else {
        m_codePage = LooksLikeUtf8(m_bytes) ? cpUtf8 : cp1252;
    }
}

// At the end both the position and unit stay as they were. In UTF-16 a single byte left over
// counts as the end: of FF FE 41 00 42 only the character 41 00 is read.
bool CSourceFile::ReadUnit(uint32_t& unit) {
    if (m_position + m_unitSize > m_bytes.size())
        return false;
    unit = m_unitSize == 2 ? static_cast<uint32_t>(m_bytes[m_position] | (m_bytes[m_position + 1] << 8))
                           : m_bytes[m_position];
    m_position += m_unitSize;
    return true;
}

// Valid only directly after a ReadUnit that returned true, since a failed one has not moved the
// position.
void CSourceFile::StepBack() { m_position -= m_unitSize; }

bool CSourceFile::ReadLine(CString& line) {
    uint32_t unit = 0;
    if (!ReadUnit(unit))
        return false;
    // The first unit is already consumed, so the line begins one unit back.
    const size_t begin = m_position - m_unitSize;
    size_t end = begin;
    bool more = true;
    while (more && unit != kCr && unit != kLf) {
        // Follows one unit behind the reading, so the line end stays outside: for "ab" and LF, end
        // goes from 0 to 1 to 2 while the position reaches 3. For an empty line it stays equal to
        // begin.
        end = m_position;
        more = ReadUnit(unit);
    }
    if (more) {
        if (unit == kCr) {
            if (ReadUnit(unit) && unit != kLf)
                StepBack(), unit = kCr;
        }
        if (unit == kLf) {
            uint32_t next = 0;
            // A second LF belongs to the next line and is put back, so LF LF gives an empty line
            // in between. At the end of the file nothing was read and nothing is put back.
            if (ReadUnit(next) && next != kCr)
                StepBack();
        }
    }
    line = Decode(begin, end);
    // A last line without a line end still counts; a line end that closes the file adds no empty
    // line behind it.
    return true;
}

// Takes byte offsets, not characters. Cutting at CR or LF cannot split a UTF-8 character, whose
// multi-byte sequences hold only bytes from 0x80 up.
CString CSourceFile::Decode(size_t begin, size_t end) const {
    const uint8_t* bytes = m_bytes.data() + begin;
    const size_t count = end - begin;
    const std::string_view text(reinterpret_cast<const char*>(bytes), count);
    const std::wstring wide = m_codePage == cpUtf16LE ? platform::Utf16LEToWide(bytes, count)
                              : m_codePage == cpUtf8  ? platform::Utf8ToWide(text)
                                                      : platform::Cp1252ToWide(text);
    return CString(wide.data(), static_cast<int>(wide.size()));
}
