#pragma once
// The page image of a module controller's firmware: the bytes of an Intel HEX file packed back
// to back into pages of the controller's page size, each with a checksum byte that makes the
// page's byte sum 0 modulo 256. The boot loader takes the image page by page.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class FENWICK_EXPORT CFlashPage {
public:
    explicit CFlashPage(size_t size) : m_bytes(size, 0) {}

    std::vector<uint8_t> const& Bytes() const { return m_bytes; }
    // The index of the next free byte.
    size_t Position() const { return m_position; }
    size_t Room() const { return m_bytes.size() - m_position; }
    int8_t Checksum() const { return m_checksum; }

    // Copies up to Room() bytes and adds them to the checksum; gives the number copied.
    size_t Append(uint8_t const* bytes, size_t count);
    // The checksum becomes its negation.
    void Seal() { m_checksum = static_cast<int8_t>(-m_checksum); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    int8_t m_checksum = 0;
};

namespace fenwick {

struct PageGeometry {
    uint32_t flashEnd;
    uint32_t bootStart;
    uint32_t pageSize;
};

inline constexpr int kPageGeometries = 3;
// Row `index` of the processor families' geometry; null for any other index.
FENWICK_EXPORT PageGeometry const* FindPageGeometry(int index);

}  // namespace fenwick

// Reads Intel HEX from `stream` and fills `pages` (expected empty) for the family `index`.
// False, with `pages` left empty, when the text cannot be read, holds no data, reaches the end
// of the flash, runs from below into the boot area, holds more bytes than the flash, or the
// index is unknown.
FENWICK_EXPORT bool BuildPageImage(std::vector<CFlashPage>& pages, std::istream& stream, int index);
