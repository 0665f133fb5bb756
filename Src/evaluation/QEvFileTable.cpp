/*
 * Reads and writes the table header and the learned values whose binary rows need more than a
 * plain list of fields. The table template calls WriteHeader or ReadHeader once and then
 * WriteValue or ReadValue per row, passing the value version from the header so that rows of
 * version 1 stay readable.
 */
#include "evaluation/QEvFileTable.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace ev_rows {

namespace {

bool ReadU32(CFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    value = platform::le::GetU32(bytes);
    return true;
}

void WriteU32(CFile& file, uint32_t value) {
    std::vector<uint8_t> bytes;
    platform::le::LeWriter(bytes).U32(value);
    file.Write(bytes.data(), 4);
}

// A flag of 0 empties both curves. Otherwise both must be read completely and have the same
// nonzero size, or the row fails; value may then be half filled, and the table drops it.
bool ReadCurves(CFile& file, QEvLearnCurve& value) {
    uint32_t present = 0;
    if (!ReadU32(file, present))
        return false;
    if (present == 0) {
        value.Average() = QEvSigCurve();
        value.SqAverage() = QEvSigCurve();
        return true;
    }
    return value.Average().ReadFromFile(file, QEvSigCurve::s_version) &&
           value.SqAverage().ReadFromFile(file, QEvSigCurve::s_version) && value.Average().size() != 0 &&
           value.Average().size() == value.SqAverage().size();
}

}  // namespace

// The size word is written and not checked: the marker and the file's length decide.
bool ReadHeader(CFile& file, DynTables::QtTableHeader& header) { return DynTables::ReadFromFile(file, header); }

// The reader loops over exactly this many rows, so the count must match the rows written after it.
void WriteHeader(CFile& file, unsigned valueVersion, unsigned rows) {
    DynTables::QtTableHeader header;
    DynTables::FillHeader(header, DynTables::kFormatVersion, 1, valueVersion, rows);
    DynTables::WriteToFile(file, header);
}

void WriteValue(CFile& file, QEvLearnCurve const& value) {
    WriteFields(file, value.tuple());
    // Both curves must have lines to be written, since the reader rejects an empty one behind a
    // flag of 1.
    const bool present = value.Average().size() != 0 && value.SqAverage().size() != 0;
    WriteU32(file, present ? 1u : 0u);
    if (!present)
        return;
    value.Average().WriteToFile(file);
    value.SqAverage().WriteToFile(file);
}

bool ReadValue(CFile& file, QEvLearnSValue& value, unsigned version) {
    ASSERT(version == 1 || version == 2);
    if (version == 2)
        return ReadFields(file, value.tuple());
    // Version 1 rows hold just these five fields; members outside the list keep the values the
    // caller's object came with.
    if (version == 1)
        return ReadFields(file,
                          std::tie(value.Remaining, value.LearnCount, value.Learning, value.Mean, value.MeanSquares));
    return false;
}

bool ReadValue(CFile& file, QEvLearnCurve& value, unsigned version) {
    ASSERT(version == 1 || version == 2);
    if (version == 2) {
        if (!ReadFields(file, value.tuple()))
            return false;
    } else if (version == 1) {
        if (!ReadFields(file, std::tie(value.Remaining, value.LearnCount, value.Learning)))
            return false;
    } else
        return false;
    // The curves follow the fields in both versions.
    return ReadCurves(file, value);
}

}  // namespace ev_rows
