#pragma once
// Binary table files: a fixed header and records of typed fields, all integers little-endian,
// text fields as a 32-bit count and that many UTF-16 code units. Used by the typed file tables
// of the evaluation side for their cache files; CFile errors pass through as its exceptions.

#include <cstdint>
#include <string>
#include "Dunmere/DunmereExport.h"

class CFile;

namespace DynTables {

constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kFormatVersion = 2;
// Longest text field a reader accepts, in characters.
constexpr uint32_t kMaxTextField = 200;

struct DUNMERE_EXPORT QtTableHeader {
    uint32_t headerSize = 0;
    char magic[8] = {};
    uint32_t formatVersion = 0;
    uint32_t keyLayoutVersion = 0;
    uint32_t valueLayoutVersion = 0;
    uint32_t recordCount = 0;
};

DUNMERE_EXPORT void FillHeader(QtTableHeader& header, uint32_t formatVersion, uint32_t keyLayoutVersion,
                               uint32_t valueLayoutVersion, uint32_t recordCount);
DUNMERE_EXPORT void WriteToFile(CFile& file, const QtTableHeader& header);
// False on a short read or a wrong magic (the header is then partly filled). Format versions
// 0 and 1 have no layout versions (both read as 1).
DUNMERE_EXPORT bool ReadFromFile(CFile& file, QtTableHeader& header);

// One record: for each field, size n >= 0 is n bytes of the field's memory (4-byte integers and
// floats little-endian), size -n a text buffer of n wchar_t written as the count n and n UTF-16
// code units.
DUNMERE_EXPORT void WriteToFile(CFile& file, const int* sizes, const void* const* fields, unsigned count);
// Stops at the first failing field: a short read, or a text whose stored count is not the
// field's own size or exceeds 200.
DUNMERE_EXPORT bool ReadFromFile(CFile& file, const int* sizes, void* const* fields, unsigned count);

// Reports a table line that could not be read (category 8, warning entry).
DUNMERE_EXPORT void log_error(const wchar_t* context, const wchar_t* table, const std::wstring& line);

}  // namespace DynTables
