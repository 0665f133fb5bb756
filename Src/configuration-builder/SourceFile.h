#pragma once
// One source file of the configuration builder, read whole and split into lines: code page 1252,
// UTF-8 or UTF-16 little-endian, recognised by the byte-order mark (UTF-8 without a mark when
// the bytes are valid UTF-8 with at least one multi-byte character). CR, LF, CR LF and LF CR
// each end one line; lines have no length limit.

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

class CSourceFile {
public:
    enum CodePage : unsigned {
        cp1252 = 1252,
        cpUtf8 = 65001,
        cpUtf16LE = 1200
    };

    // Reads the whole file; a file that cannot be opened or read throws the platform's
    // CFileException*.
    explicit CSourceFile(const CString& path);
    // A source held in memory (tests, and the encoding rules on their own).
    explicit CSourceFile(std::vector<uint8_t> bytes);

    CodePage GetCodePage() const { return m_codePage; }
    // The next line without its line end; false at the end of the file.
    bool ReadLine(CString& line);

private:
    void DetectEncoding();
    bool ReadUnit(uint32_t& unit);
    void StepBack();
    CString Decode(size_t begin, size_t end) const;

    std::vector<uint8_t> m_bytes;
    CodePage m_codePage = cp1252;
    size_t m_position = 0;
    size_t m_unitSize = 1;
};
