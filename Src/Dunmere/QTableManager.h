#pragma once
// CQTableManager: the parameter store's list of tables. It runs every operation that concerns
// all tables, always in registration order: clear, purge, dump, read from the candidate lake
// after a version check, and write back to the tables' own seas. It neither owns nor deletes
// the tables.

#include <vector>
#include "Dunmere/DunmereExport.h"

class CQParamSeaTable;

class DUNMERE_EXPORT CQTableManager {
public:
    // The supported database design: 215.1 and every later minor version of 215.
    static constexpr int kMajorVersion = 215;
    static constexpr int kLeastMinorVersion = 1;

    CQTableManager();

    // The number of registered tables after the append (1 for the first).
    unsigned RegisterTable(CQParamSeaTable& table);
    // Null when the position is not below the number of tables.
    const CQParamSeaTable* Table(unsigned position) const;
    unsigned TableCount() const { return static_cast<unsigned>(m_tables.size()); }

    void Clear();
    void PurgeTables();
    // 0 means all rows; the limit is taken as unsigned.
    void DumpTables(int maxEntries) const;
    // False without a message for an empty candidate lake; false with an alarm for an
    // unsupported table version (no table touched); otherwise every table reads its section and
    // the result is false when a section that the lake holds could not be read whole (a section
    // the lake lacks gives an empty table, or the table's own sea).
    bool ReadTablesFromCandidateLake();
    void WriteTablesToLocalSeas();

private:
    std::vector<CQParamSeaTable*> m_tables;
};
