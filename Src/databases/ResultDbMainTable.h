#pragma once
// The measurements a query collected: CResultDbMainTable reads their main-data rows (by the
// ident collection table, or one identity), one CResultDbMainTableEntry each. The id/name
// service holds the ten id/name tables of the result database for showing an entry's ids as
// names, and finds file names and quantity keys; the additional-information service finds the
// value ids whose text contains a text. Every value reaches the server as a bound parameter.
//
// Threads: used on the user-interface thread; no locks.

#include "databases/VyrDbIdNameTable.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"
#include "platform/db/Value.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>
#include "databases/FenmarkExport.h"

class CIdentCollectionTable;
class CVyrDbConnection;

class FENMARK_EXPORT CResultDbMainTableEntry {
public:
    static constexpr unsigned kSerialLength = 50;

    CResultDbMainTableEntry() { Reset(); }
    // Identity and the integers -1 (the property mask stays), serial empty.
    void Reset();

    int32_t m_ident = -1;
    wchar_t m_serial[kSerialLength + 1] = {};
    platform::db::Value m_timeValue;
    // Local time of m_timeValue; 0 when unknown.
    CTime m_time;
    int32_t m_ordinal = -1;
    int32_t m_type = -1;
    int32_t m_baseType = -1;
    int32_t m_bench = -1;
    int32_t m_factory = -1;
    int32_t m_result = -1;
    int32_t m_testKind = -1;
    uint32_t m_property = 0;
    int32_t m_thisLast = -1;
};

class FENMARK_EXPORT CResultDbMainTable {
public:
    CResultDbMainTable();
    ~CResultDbMainTable();
    CResultDbMainTable(const CResultDbMainTable&) = delete;
    CResultDbMainTable& operator=(const CResultDbMainTable&) = delete;

    // The rows of the collected identities; true when at least one was read.
    bool ReadData(CIdentCollectionTable& collection);
    bool ReadData(CVyrDbConnection* connection, int ident);

    unsigned Count() const { return m_count; }
    CResultDbMainTableEntry* Entry(unsigned index) { return m_entries[index].get(); }
    const CResultDbMainTableEntry* Entry(unsigned index) const { return m_entries[index].get(); }
    const CResultDbMainTableEntry* operator[](unsigned index) const { return m_entries[index].get(); }

protected:
    bool ReadDataContent(CVyrDbConnection* connection, const std::wstring& statement,
                         const std::vector<platform::db::Value>& parameters);

private:
    std::wstring ColumnList(const std::wstring& mainData) const;

    std::vector<std::unique_ptr<CResultDbMainTableEntry>> m_entries;
    unsigned m_count = 0;
};

class FENMARK_EXPORT CResultDbIdNameService {
public:
    enum Table : unsigned {
        Types = 0,
        BaseTypes = 1,
        Benches = 2,
        Factories = 3,
        Modes = 4,
        Instruments = 5,
        Instances = 6,
        Locations = 7,
        InstrParams = 8,
        StoreModules = 9,
        kTables = 10
    };
    static constexpr unsigned kFileNameLength = 259;
    static constexpr unsigned kChannelLength = 99;

    CResultDbIdNameService();
    ~CResultDbIdNameService();
    CResultDbIdNameService(const CResultDbIdNameService&) = delete;
    CResultDbIdNameService& operator=(const CResultDbIdNameService&) = delete;

    // The ten tables, once; true when all were read.
    bool ReadData(CVyrDbConnection* connection);
    void Reset();
    bool Loaded() const { return m_loaded; }

    const CString& GetName(unsigned index, int id) const { return IdNameTable(index).GetName(id); }
    int GetId(unsigned index, const wchar_t* name) const { return IdNameTable(index).GetId(name); }
    CVyrDbIdNameTable& IdNameTable(unsigned index) { return m_tables[index < kTables ? index : 0]; }
    const CVyrDbIdNameTable& IdNameTable(unsigned index) const { return m_tables[index < kTables ? index : 0]; }
    const CVyrDbIdNameTable::IdMap& GetIdNameMap(unsigned index) const { return IdNameTable(index).TheMap(); }

    // The stored name of a file id into a buffer of 260 characters (a longer name is refused).
    bool GetFileName(int id, wchar_t* buffer, CVyrDbConnection* connection);
    // The id of a quantity key, -1 when there is none.
    int GetQuinterKey(CVyrDbConnection* connection, int mode, int instance, int location, int instrument,
                      int parameter);
    int GetQuinterKey(CVyrDbConnection* connection, const wchar_t* mode, const wchar_t* channel,
                      const wchar_t* location, const wchar_t* instrument, const wchar_t* parameter);
    // The channel compared is "channel,sensor" (at most 99 characters).
    int GetQuinterKey(CVyrDbConnection* connection, const wchar_t* mode, const wchar_t* channel,
                      const wchar_t* location, const wchar_t* instrument, const wchar_t* parameter,
                      const wchar_t* sensor);

private:
    CVyrDbIdNameTable m_tables[kTables];
    bool m_loaded = false;
};

class FENMARK_EXPORT CResultDbAdditionalInfoService {
public:
    // The ids of the additional-information values whose name contains the text (percent signs
    // and underscores are wildcards; letter case does not count); the number of ids.
    static unsigned CollectAiValues(CVyrDbConnection* connection, const CString& text, std::set<int>& values);
};
