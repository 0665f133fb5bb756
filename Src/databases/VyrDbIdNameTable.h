#pragma once
// Id/name tables: CVyrDbIdNameTable reads one table of ids and display names (and optionally
// one more integer column) and answers lookups both ways; CVyrDbIdNameService holds the sixteen
// id/name tables of a parameter database with the channel and sensor type bits, and builds the
// display texts of keys from them.
//
// Result codes: 0 read, 1 no open session, 2 the table could not be opened, its first row not
// reached or it has too few columns (or an unknown index), 3 a column has the wrong type (the
// table is then empty).

#include "platform/core/CString.h"

#include "Sibrant/Clavis.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "databases/FenmarkExport.h"

class CComboBox;
class CVyrDbConnection;
class CVyrDbRowSet;

class FENMARK_EXPORT CVyrDbIdNameTable {
public:
    using IdMap = std::map<int, CString>;
    using PlusMap = std::map<int, std::pair<int, CString>>;

    // Ordinals from 1; extra 0 for none. 0 read, 1 without an open session, 2 when the table
    // cannot be opened or read or lacks a column, 3 when a column holds the wrong type; a table
    // opened but not read is empty, and one message names it with its column.
    int ReadData(CVyrDbConnection* connection, const wchar_t* table, unsigned idColumn, unsigned nameColumn,
                 unsigned extraColumn);
    // The parameter-database table of a key part, with the service's columns.
    int ReadData(CVyrDbConnection* connection, Clavis::qOrder part);
    void Reset();

    bool Contains(int id) const { return m_map.count(id) != 0; }
    const CString& GetName(int id) const;
    const CString& GetNameDash(int id) const;
    int GetId(const wchar_t* name) const;
    int AddEntry(const CString& name, int wanted);
    void IgnoreSpecialId(int id, bool ignore);
    unsigned GetCount() const { return static_cast<unsigned>(m_map.size()); }
    const std::vector<CString>& AllNames() const { return m_names; }
    const std::vector<int>& AllNameIds() const { return m_ids; }
    const IdMap& TheMap() const { return m_map; }
    const PlusMap& ThePlusMap() const { return m_plusMap; }
    const CString& TableName() const { return m_tableName; }
    void DumpTrace() const;

protected:
    // 0, 2 (no first row, too few columns) or 3 (a column of the wrong type).
    int ReadDataCols(CVyrDbRowSet& table, unsigned idColumn, unsigned nameColumn, unsigned extraColumn);

private:
    // Texts of the string table: the table is not read, for a column (number, name) it lacks,
    // that holds no integers or that holds no text.
    static constexpr unsigned kMissingColumnText = 1107;
    static constexpr unsigned kNoIntegersText = 1105;
    static constexpr unsigned kNoTextText = 1106;
    void ReportUnread(unsigned textId, unsigned column, const CString& columnName) const;

    CString m_tableName;
    IdMap m_map;
    PlusMap m_plusMap;
    std::vector<CString> m_names;
    std::vector<int> m_ids;
    CString m_empty;
    bool m_ignoreSpecial = false;
    int m_specialId = 0;
};

class FENMARK_EXPORT CVyrDbIdNameService {
public:
    static constexpr unsigned kTables = 16;

    CVyrDbIdNameService();
    ~CVyrDbIdNameService();
    CVyrDbIdNameService(const CVyrDbIdNameService&) = delete;
    CVyrDbIdNameService& operator=(const CVyrDbIdNameService&) = delete;

    int ReadData(CVyrDbConnection* connection);
    int RefreshData(unsigned index, CVyrDbConnection* connection);
    // The service table of an id-column name; -1 when the name is not one.
    static int GetNameMatch(const CString& columnName);

    const CString& GetName(unsigned index, int id) const { return IdNameTable(index).GetName(id); }
    CVyrDbIdNameTable& IdNameTable(unsigned index) { return *m_tables[index < kTables ? index : 0]; }
    const CVyrDbIdNameTable& IdNameTable(unsigned index) const { return *m_tables[index < kTables ? index : 0]; }
    int GetIdCount(unsigned index) const { return static_cast<int>(IdNameTable(index).AllNames().size()); }
    const CVyrDbIdNameTable::IdMap& GetIdNameMap(unsigned index) const { return IdNameTable(index).TheMap(); }
    const CVyrDbIdNameTable::PlusMap& GetIdNamePMap(unsigned index) const { return IdNameTable(index).ThePlusMap(); }
    const std::vector<CString>& AllNames(unsigned index) const { return IdNameTable(index).AllNames(); }
    const std::vector<int>& AllNameIds(unsigned index) const { return IdNameTable(index).AllNameIds(); }

    bool BuildLocaChanName(std::pair<int, int> locationChannel, CString& text) const;
    bool BuildInstrParName(std::pair<int, int> instrumentParameter, CString& text) const;
    void FormatClavisText(const int* clavis, CString& text) const;
    void FormatQIdx8Text(const int* key, CString& text) const;
    unsigned FillIpIdNameMap(int instrument, std::map<int, CString>& map) const;
    // Lives in FenmarkUi (ui/IdNameComboBox.cpp): link it to use it. Fills the box with the names
    // of the table in ascending id, the id as item data, and selects the item of `id`; without
    // such an item the box selects nothing.
    void FillComboBox(CComboBox& box, unsigned index, int id) const;

    int ChannelResampType(int channel) const;
    bool ChannelIsSync(int channel) const { return (ChannelResampType(channel) & 1) != 0; }
    bool ChannelIsMix(int channel) const { return (ChannelResampType(channel) & 2) != 0; }
    bool ChannelIsFix(int channel) const { return (ChannelResampType(channel) & 4) != 0; }
    bool ChannelIs0Deg(int channel) const { return (ChannelResampType(channel) & 8) != 0; }
    int SensorType(int signal) const;
    bool SensorIsResamp(int signal) const { return (SensorType(signal) & 16) != 0; }

protected:
    int ReadChanTypeTable(CVyrDbConnection* connection);

private:
    int ReadTable(unsigned index, CVyrDbConnection* connection);

    std::unique_ptr<CVyrDbIdNameTable> m_tables[kTables];
    std::map<int, int> m_channelTypes;
    std::map<int, int> m_sensorTypes;
};
