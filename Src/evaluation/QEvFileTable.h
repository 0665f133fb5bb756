#pragma once
// Typed tables with a binary file form: a 28-byte table header (format 2, key version 1, the
// value's version, the row count), then per row in key order the key's parts (4 bytes each) and
// the value's fields, each in its own width, little-endian. A learned curve adds a presence flag
// and, when 1, the curve records of its two curves.
//
// Reading replaces the contents; a failed row stops the read with false and keeps the rows read
// before it. Rows are inserted as they arrive: a count from the file is never allocated ahead.
// Of two rows with one key the first stays.

#include "evaluation/QEvalTableDef.h"

#include "Dunmere/DynTables.h"
#include "Dunmere/QParamTable.h"

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include "evaluation/VerdanExport.h"

class CFile;

class VERDAN_EXPORT CQParamFileTable : public virtual CQParamBaseTableInterface {
public:
    virtual bool ReadFromFile(CFile& file) = 0;
    virtual bool WriteToFile(CFile& file) = 0;
};

namespace ev_rows {

// The value version a table of R writes into its header.
template <class R>
constexpr unsigned ValueVersion() {
    if constexpr (std::is_same_v<R, QEvLearnSValue> || std::is_same_v<R, QEvLearnCurve>)
        return R::s_version;
    else
        return 1;
}

// Writes or reads the fields of a tuple of references in their own widths.
template <class Tuple>
void WriteFields(CFile& file, Tuple&& fields) {
    std::apply(
        [&](auto const&... f) {
            const int sizes[] = {static_cast<int>(sizeof(f))...};
            const void* const pointers[] = {static_cast<const void*>(&f)...};
            DynTables::WriteToFile(file, sizes, pointers, sizeof...(f));
        },
        fields);
}

template <class Tuple>
bool ReadFields(CFile& file, Tuple&& fields) {
    return std::apply(
        [&](auto&... f) {
            const int sizes[] = {static_cast<int>(sizeof(f))...};
            void* const pointers[] = {static_cast<void*>(&f)...};
            return DynTables::ReadFromFile(file, sizes, pointers, sizeof...(f));
        },
        fields);
}

VERDAN_EXPORT void WriteValue(CFile& file, QEvLearnCurve const& value);
VERDAN_EXPORT bool ReadValue(CFile& file, QEvLearnSValue& value, unsigned version);
VERDAN_EXPORT bool ReadValue(CFile& file, QEvLearnCurve& value, unsigned version);

template <class R>
void WriteValue(CFile& file, R const& value) {
    WriteFields(file, value.tuple());
}

// Single values and track numbers exist in version 1 only.
template <class R>
bool ReadValue(CFile& file, R& value, unsigned version) {
    return version == 1 && ReadFields(file, value.tuple());
}

// False for a missing or foreign header (a short read or a wrong marker).
VERDAN_EXPORT bool ReadHeader(CFile& file, DynTables::QtTableHeader& header);
VERDAN_EXPORT void WriteHeader(CFile& file, unsigned valueVersion, unsigned rows);

}  // namespace ev_rows

template <class Map>
class CQParamFileTypedTable : public CQParamTypedTable<Map>, public CQParamFileTable {
public:
    using key_type = typename Map::key_type;
    using record_type = typename Map::mapped_type;

    explicit CQParamFileTypedTable(const wchar_t* tag) : CQParamTypedTable<Map>(tag) {}

    bool WriteToFile(CFile& file) override {
        ev_rows::WriteHeader(file, ev_rows::ValueVersion<record_type>(), static_cast<unsigned>(Map::size()));
        for (auto const& [key, value] : static_cast<Map const&>(*this)) {
            ev_rows::WriteFields(file, key.tuple());
            ev_rows::WriteValue(file, value);
        }
        return true;
    }

    bool ReadFromFile(CFile& file) override {
        DynTables::QtTableHeader header;
        if (!ev_rows::ReadHeader(file, header))
            return false;
        Map::clear();
        for (uint32_t row = 0; row < header.recordCount; ++row) {
            key_type key;
            record_type value;
            if (header.keyLayoutVersion != 1 || !ev_rows::ReadFields(file, key.tuple()) ||
                !ev_rows::ReadValue(file, value, header.valueLayoutVersion))
                return false;
            Map::emplace(key, value);
        }
        return true;
    }
};
