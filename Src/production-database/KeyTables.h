#pragma once
// Key tables: the small tables of types, benches, id/texts and quinter numbers, each row read
// into a row image, a whole table into caller-owned name maps, and one row inserted. Every
// operation opens a connection of its own and closes it again (a read keeps it while its rows
// are walked), unless the table is told to use the settings' shared connection (then it runs
// inside a transaction open there, and opens nothing while a caller holds that connection
// open); values travel as bound parameters. A failure is reported, not thrown: through the
// report hook (a window of the user interface when the program is interactive), else as an alarm
// line in the output; the operation answers false. A row whose value cannot be read (a missing
// column, a NULL) throws CDatabaseAccessorException out of ReadRow and ReadTable.
//
// CDbNameKey: a name/key cache over one key table, extended on a miss.
//
// Threads: one thread per object; objects share only the settings they point to.

#include "production-database/DatabaseAccessor.h"

#include "platform/core/CString.h"
#include "platform/core/Map.h"
#include "platform/db/Connection.h"

#include <functional>
#include <memory>
#include "production-database/HolletExport.h"

using CNameKeyMap = CMap<CString, LPCTSTR, int, int>;

namespace KeyTableReports {
// Shows a failure of a key table to the user; answers whether it was shown.
using Hook = std::function<bool(const CString& text)>;
// Installs the hook for interactive programs (an empty function removes it); the previous one.
HOLLET_EXPORT Hook SetHook(Hook hook);
// The hook when the program is interactive and one is set, else an alarm line in the output.
HOLLET_EXPORT void Report(const CString& text);
}  // namespace KeyTableReports

// The connection one operation of a key or BLOB table runs on: one of its own, or the
// settings' shared one, held open while this lives.
class HOLLET_EXPORT CTableConnection {
public:
    CTableConnection();
    ~CTableConnection();
    CTableConnection(const CTableConnection&) = delete;
    CTableConnection& operator=(const CTableConnection&) = delete;

    // Throws CDatabaseAccessorException when the connection cannot be opened.
    void Open(const CDatabaseConnectionData& settings, bool shared);
    platform::db::Connection& Connection() { return m_token ? m_token->Connection() : m_own; }

private:
    platform::db::Connection m_own;
    std::unique_ptr<CDatabaseAccessor> m_accessor;
    std::unique_ptr<COpenConnection> m_token;
};

class HOLLET_EXPORT CAdoKeysTable {
public:
    explicit CAdoKeysTable(const CDatabaseConnectionData* settings);
    virtual ~CAdoKeysTable();
    CAdoKeysTable(const CAdoKeysTable&) = delete;
    CAdoKeysTable& operator=(const CAdoKeysTable&) = delete;

    void SetTableName(const CString& name) { m_tableName = name; }
    const CString& TableName() const { return m_tableName; }
    long RecordsAffected() const { return m_recordsAffected; }
    const CDatabaseConnectionData* Settings() const { return m_settings; }
    // Operations run on the settings' shared connection instead of one of their own.
    void UseSharedConnection(bool shared) { m_shared = shared; }
    bool UsesSharedConnection() const { return m_shared; }

    // Runs a bracketed query on a connection of its own and keeps its rows.
    bool OpenRecordset(CString sql, const CSqlValues& values = {});
    // Runs a bracketed statement on a connection of its own, then closes it.
    bool ExecuteSql(CString sql, const CSqlValues& values = {});
    bool OpenAllRows();
    // "SELECT * FROM <table> <clause>".
    bool OpenRowsWhere(const wchar_t* clause, const CSqlValues& values = {});
    bool MoveFirstRow();
    bool MoveNextRow();
    void CloseRecordset();
    // Reports the failure of the last operation with the table's name.
    void ShowAdoError(const CString& description) const;

    virtual void ReadRow() {}
    // -1 when the table cannot be read, 0 without rows, else 1 (row classes: the rows read).
    virtual int ReadTable(CNameKeyMap& map, const CString& tableName);
    virtual bool NeueZeile() { return true; }

protected:
    // The current row's value of the named column; a missing column or a value that does not
    // fit (NULL) throws CDatabaseAccessorException.
    long LongField(const wchar_t* name) const;
    CString TextField(const wchar_t* name) const;
    const platform::db::Value& Field(const wchar_t* name) const;

    const CDatabaseConnectionData* m_settings;
    CString m_tableName;
    long m_recordsAffected = 0;

private:
    bool Run(const CString& sql, const CSqlValues& values, bool keepRows);

    std::unique_ptr<CTableConnection> m_connection;
    std::unique_ptr<platform::db::Statement> m_recordset;
    bool m_atEnd = true;
    bool m_shared = false;
};

// Id/text key tables.
class HOLLET_EXPORT CAdoKeysTableT1 : public CAdoKeysTable {
public:
    using CAdoKeysTable::CAdoKeysTable;
    ~CAdoKeysTableT1() override;
    void SetId(long id) { m_id = id; }
    void SetText(const CString& text) { m_text = text; }
    long Id() const { return m_id; }
    const CString& Text() const { return m_text; }
    void ReadRow() override;
    int ReadTable(CNameKeyMap& map, const CString& tableName) override;
    bool NeueZeile() override;

private:
    long m_id = 0;
    CString m_text;
};

// Unit-type tables.
class HOLLET_EXPORT CAdoKeysTableT2 : public CAdoKeysTable {
public:
    using CAdoKeysTable::CAdoKeysTable;
    ~CAdoKeysTableT2() override;
    void SetId(long id) { m_id = id; }
    void SetName(const CString& name) { m_name = name; }
    void SetLongName(const CString& name) { m_longName = name; }
    void SetBaseType(int value) { m_baseType = value; }
    void SetTypeClass(int value) { m_typeClass = value; }
    void ReadRow() override;
    int ReadTable(CNameKeyMap& map, const CString& tableName) override;
    bool NeueZeile() override;

    CNameKeyMap* m_baseTypeMap = nullptr;
    CNameKeyMap* m_typeClassMap = nullptr;

private:
    long m_id = 0;
    CString m_name;
    CString m_longName;
    int m_baseType = 0;
    int m_typeClass = 0;
};

// Test-bench tables.
class HOLLET_EXPORT CAdoKeysTableT3 : public CAdoKeysTable {
public:
    using CAdoKeysTable::CAdoKeysTable;
    ~CAdoKeysTableT3() override;
    void SetId(long id) { m_id = id; }
    void SetName(const CString& name) { m_name = name; }
    void SetLongName(const CString& name) { m_longName = name; }
    void SetBenchGroup(int value) { m_benchGroup = value; }
    void ReadRow() override;
    int ReadTable(CNameKeyMap& map, const CString& tableName) override;
    bool NeueZeile() override;

    CNameKeyMap* m_benchGroupMap = nullptr;

private:
    long m_id = 0;
    CString m_name;
    CString m_longName;
    int m_benchGroup = 0;
};

// The table that numbers combinations of the five quinter member ids.
class HOLLET_EXPORT CAdoKeysTableT5 : public CAdoKeysTable {
public:
    using CAdoKeysTable::CAdoKeysTable;
    ~CAdoKeysTableT5() override;
    void SetRow(long pkIdent, long mode, long instance, long location, long instrument, long param);
    void ReadRow() override;
    int ReadTable(CNameKeyMap& map, const CString& tableName) override;
    bool NeueZeile() override;

private:
    long m_pkIdent = 0;
    long m_fkMode = 0;
    long m_fkInstance = 0;
    long m_fkLocation = 0;
    long m_fkInstrument = 0;
    long m_fkParam = 0;
};

// Where CDbNameKey::FillComboBox puts its names (a combo box of the user interface).
class HOLLET_EXPORT CNameKeyList {
public:
    virtual ~CNameKeyList();
    // The new item's index.
    virtual int AddString(const CString& text) = 0;
    virtual void SetItemData(int index, int data) = 0;
};

class HOLLET_EXPORT CDbNameKey {
public:
    explicit CDbNameKey(const CDatabaseConnectionData* settings);
    virtual ~CDbNameKey();
    CDbNameKey(const CDbNameKey&) = delete;
    CDbNameKey& operator=(const CDbNameKey&) = delete;

    void SetTableName(const CString& name) { m_tableName = name; }
    // 1 id/text table, 2 type table, 3 bench table.
    void SetKind(int kind) { m_kind = kind; }

    int Load();
    int Lookup(const CString& name) const;
    // Enters the name with the next key (the map's largest plus one); when the row cannot be
    // written the table is read again: the name's stored key, else one more try with the next
    // key. -1 for another kind or when that fails too.
    int AddNew(const CString& name);
    int GetKey(const CString& name);
    CString NameOf(int key) const;
    int BaseTypeOf(const CString& name) const;
    int TypeClassOf(const CString& name) const;
    int BenchGroupOf(const CString& name) const;
    int FillComboBox(CNameKeyList& list) const;

private:
    std::unique_ptr<CAdoKeysTable> MakeTable();
    std::unique_ptr<CAdoKeysTable> MakeRow(int key, const CString& name) const;
    static int Attribute(const CNameKeyMap& map, const CString& name);

    const CDatabaseConnectionData* m_settings;
    CString m_tableName;
    CNameKeyMap m_main{10};
    CNameKeyMap m_first{10};
    CNameKeyMap m_second{10};
    int m_kind = 0;
};
