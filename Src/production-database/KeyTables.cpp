/*
 * Reads small key tables into maps from name to number and inserts new rows, with a cache on top
 * that hands out keys for names. A read goes from CDbNameKey::Load through the row class's
 * ReadTable to Run, which opens a connection, executes the SQL and fetches the first row;
 * ReadAllRows then walks the rows and fills the maps. A miss in GetKey leads to AddNew, which
 * fills a row object and writes it with NeueZeile through the same Run. Key 0 is special
 * throughout: a row with id 0 is entered under its table's name, and 0 also answers for an unknown
 * name. Database errors met on the way pass through ShowAdoError to one process-wide report hook,
 * guarded by a mutex.
 */
#include "production-database/KeyTables.h"

#include "production-database/HolletLibrary.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/TestRunState.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared by all threads, so it is read and replaced only while HookMutex is held. As a local
// static it is constructed on first use, which also lets code that runs during static
// initialization install a hook.
KeyTableReports::Hook& TheHook() {
    static KeyTableReports::Hook hook;
    return hook;
}

constexpr UINT kAccessErrorText = 7;

}  // namespace

namespace KeyTableReports {

Hook SetHook(Hook hook) {
    std::lock_guard lock(HookMutex());
    Hook previous = std::move(TheHook());
    TheHook() = std::move(hook);
    return previous;
}

void Report(const CString& text) {
    // The hook is copied under the lock and called after the lock is released. A hook may open a
    // window and take long, or call SetHook itself, which would lock the same non-recursive mutex
    // a second time.
    Hook hook;
    {
        std::lock_guard lock(HookMutex());
        hook = TheHook();
    }
    // A hook that answers false has not shown the text, so the alarm line below is written in that
    // case too.
    if (hook && AppIsInteractive::Get() && hook(text))
        return;
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleAlarm, L"%s\n", text.GetString());
}

}  // namespace KeyTableReports

// ---- CTableConnection ----

CTableConnection::CTableConnection() = default;

CTableConnection::~CTableConnection() = default;

void CTableConnection::Open(const CDatabaseConnectionData& settings, bool shared) {
    // With a connection of its own m_token stays null, and that is how Connection() knows to
    // return m_own.
    if (!shared) {
        CDatabaseAccessor::OpenConnectionOf(settings, m_own);
        return;
    }
    // The token comes from the accessor, so the accessor is kept as a member as well. It is
    // declared before m_token and is therefore destroyed after it.
    m_accessor = std::make_unique<CDatabaseAccessor>(settings);
    m_token.reset(new COpenConnection(m_accessor->GetOpenConnection()));
}

// ---- CAdoKeysTable ----

CAdoKeysTable::CAdoKeysTable(const CDatabaseConnectionData* settings) : m_settings(settings) {}

CAdoKeysTable::~CAdoKeysTable() { CloseRecordset(); }

// Connection and statement are built as locals and moved into the members only after the query has
// succeeded. A failed run therefore leaves an earlier recordset and its position as they were,
// while the affected-row count is already back at 0.
bool CAdoKeysTable::Run(const CString& sql, const CSqlValues& values, bool keepRows) {
    m_recordsAffected = 0;
    auto connection = std::make_unique<CTableConnection>();
    auto rows = std::make_unique<platform::db::Statement>();
    try {
        connection->Open(*m_settings, m_shared);
    } catch (const CDatabaseAccessorException& failure) {
        ShowAdoError(failure.ErrorMessage());
        return false;
    }
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", sql.GetString());
    if (!connection->Connection().QueryBracketed(*rows, sql.GetString(), values)) {
        const auto diagnostic = platform::db::TakeLastError();
        ShowAdoError(diagnostic ? diagnostic->description.c_str() : L"");
        return false;
    }
    // A driver may give a negative count when it knows none; that becomes 0, so -1 is stored as 0
    // and 3 as 3.
    m_recordsAffected = static_cast<long>(rows->RowsAffected() > 0 ? rows->RowsAffected() : 0);
    if (!keepRows)
        return true;
    // The old statement has to go before its connection. Assigning m_connection first would
    // destroy the old connection while the old statement still existed.
    CloseRecordset();
    m_connection = std::move(connection);
    m_recordset = std::move(rows);
    // The first row is fetched here, so a successful open already stands on row one, or has
    // m_atEnd set when the result is empty.
    m_atEnd = m_recordset->Fetch() != platform::db::FetchResult::Row;
    return true;
}

bool CAdoKeysTable::OpenRecordset(CString sql, const CSqlValues& values) {
    // A table name is required even though the SQL is passed in, because the error texts and the
    // column lookups name the table. These refusals return false before Run and produce no report.
    if (!m_settings || m_settings->ConnectionString().IsEmpty() || m_tableName.IsEmpty())
        return false;
    return Run(sql, values, true);
}

bool CAdoKeysTable::ExecuteSql(CString sql, const CSqlValues& values) {
    if (!m_settings || m_settings->ConnectionString().IsEmpty() || sql.IsEmpty())
        return false;
    return Run(sql, values, false);
}

bool CAdoKeysTable::OpenAllRows() { return OpenRecordset(L"SELECT * FROM [" + m_tableName + L"]"); }

// The clause is appended after the table name and brings its own keyword, for example L"WHERE
// [Id]=?" with one entry in values. Values belong in the bound list, whereas the table name has to
// be part of the text because SQL cannot bind an identifier.
bool CAdoKeysTable::OpenRowsWhere(const wchar_t* clause, const CSqlValues& values) {
    return OpenRecordset(L"SELECT * FROM [" + m_tableName + L"] " + clause, values);
}

// The rows are fetched as they are walked: the first one on opening.
bool CAdoKeysTable::MoveFirstRow() { return m_recordset && !m_atEnd; }

bool CAdoKeysTable::MoveNextRow() {
    if (!m_recordset || m_atEnd)
        return false;
    const platform::db::FetchResult result = m_recordset->Fetch();
    if (result == platform::db::FetchResult::Error) {
        const auto diagnostic = platform::db::TakeLastError();
        ShowAdoError(diagnostic ? diagnostic->description.c_str() : L"");
    }
    // An error ends the walk just as the last row does. The caller gets false either way; the
    // difference shows only in the report made above.
    m_atEnd = result != platform::db::FetchResult::Row;
    return !m_atEnd;
}

void CAdoKeysTable::CloseRecordset() {
    // The statement is released before the connection it runs on.
    m_recordset.reset();
    m_connection.reset();
    m_atEnd = true;
}

void CAdoKeysTable::ShowAdoError(const CString& description) const {
    CString text = HolletFormatString(kAccessErrorText, {m_tableName.GetString()});
    // At most 199 characters of the description are used: one of 250 characters is cut, a shorter
    // one is appended whole.
    KeyTableReports::Report(text + description.Left(199));
}

// Leaves the map alone and only opens the table on its first row. The row classes pass this result
// to ReadAllRows as its opening state, so 1 means here that a row is ready, not that one row was
// counted.
int CAdoKeysTable::ReadTable(CNameKeyMap& /*map*/, const CString& tableName) {
    m_tableName = tableName;
    if (!OpenAllRows())
        return -1;
    return MoveFirstRow() ? 1 : 0;
}

// Searches the columns by name without regard to case, for each value read. A closed recordset or
// a position past the last row ends in the same exception as an unknown column.
const platform::db::Value& CAdoKeysTable::Field(const wchar_t* name) const {
    if (m_recordset && !m_atEnd) {
        const auto& columns = m_recordset->Columns();
        for (size_t i = 0; i < columns.size(); ++i)
            if (CString(columns[i].name.c_str()).CompareNoCase(name) == 0)
                return m_recordset->Cell(i);
    }
    throw CDatabaseAccessorException(L"The table '" + m_tableName + L"' has no column '" + name + L"' in its row.");
}

long CAdoKeysTable::LongField(const wchar_t* name) const {
    int32_t value = 0;
    if (!Field(name).ToInt32(value))
        throw CDatabaseAccessorException(L"The column '" + CString(name) + L"' of the table '" + m_tableName +
                                         L"' holds no 32-bit number.");
    return value;
}

CString CAdoKeysTable::TextField(const wchar_t* name) const {
    const platform::db::Value& value = Field(name);
    if (value.IsNull())
        throw CDatabaseAccessorException(L"The column '" + CString(name) + L"' of the table '" + m_tableName +
                                         L"' holds no text.");
    return value.ToText().c_str();
}

namespace {

// Reads every row through the row class and stores it; the count, or the base's 0 and -1.
template <class Store>
int ReadAllRows(CAdoKeysTable& table, CNameKeyMap& map, int opened, Store store) {
    // Returning before RemoveAll means that a table that is empty or cannot be read leaves the
    // map's earlier entries in place.
    if (opened <= 0)
        return opened;
    map.RemoveAll();
    int count = 0;
    // Opening has already fetched the first row, so it is read before the first MoveNextRow; a
    // loop that moved first would skip it. If ReadRow throws, the map keeps the rows stored up to
    // then.
    do {
        table.ReadRow();
        store();
        ++count;
    } while (table.MoveNextRow());
    table.CloseRecordset();
    return count;
}

}  // namespace

// ---- T1 ----

CAdoKeysTableT1::~CAdoKeysTableT1() = default;

void CAdoKeysTableT1::ReadRow() {
    m_id = LongField(L"Id");
    m_text = TextField(L"Text");
}

int CAdoKeysTableT1::ReadTable(CNameKeyMap& map, const CString& tableName) {
    // The base opens the table while the arguments are evaluated, and the lambda runs after each
    // ReadRow, so it sees the current row's members. With the table Units, a row with Id 5 and
    // Text Nm is stored as Nm = 5, and a row with Id 0 as Units = 0, whatever its text. Of two
    // rows with the same text the later one wins.
    return ReadAllRows(*this, map, CAdoKeysTable::ReadTable(map, tableName),
                       [&] { map.SetAt(m_id != 0 ? m_text : tableName, m_id != 0 ? static_cast<int>(m_id) : 0); });
}

bool CAdoKeysTableT1::NeueZeile() {
    if (m_tableName.IsEmpty())
        return false;
    return ExecuteSql(L"INSERT INTO [" + m_tableName + L"] ([Id], [Text]) VALUES (?, ?)",
                      {static_cast<int>(m_id), m_text.GetString()});
}

// ---- T2 ----

CAdoKeysTableT2::~CAdoKeysTableT2() = default;

void CAdoKeysTableT2::ReadRow() {
    m_id = LongField(L"Id");
    m_name = TextField(L"Name");
    m_longName = TextField(L"LongName");
    m_baseType = static_cast<int>(LongField(L"BaseType"));
    m_typeClass = static_cast<int>(LongField(L"TypeClass"));
}

int CAdoKeysTableT2::ReadTable(CNameKeyMap& map, const CString& tableName) {
    return ReadAllRows(*this, map, CAdoKeysTable::ReadTable(map, tableName), [&] {
        const bool keyed = m_id != 0;
        // The side maps use the same name as the main map, so an attribute can be found by the
        // name alone. The row with id 0 enters them under the table's name with the value 0. A
        // side map that was not set is skipped.
        const CString& name = keyed ? m_name : tableName;
        map.SetAt(name, keyed ? static_cast<int>(m_id) : 0);
        if (m_baseTypeMap)
            m_baseTypeMap->SetAt(name, keyed ? m_baseType : 0);
        if (m_typeClassMap)
            m_typeClassMap->SetAt(name, keyed ? m_typeClass : 0);
    });
}

bool CAdoKeysTableT2::NeueZeile() {
    if (m_tableName.IsEmpty())
        return false;
    return ExecuteSql(L"INSERT INTO [" + m_tableName +
                          L"] ([Id], [Name], [LongName], [BaseType], [TypeClass]) VALUES (?, ?, ?, ?, ?)",
                      {static_cast<int>(m_id), m_name.GetString(), m_longName.GetString(), m_baseType, m_typeClass});
}

// ---- T3 ----

CAdoKeysTableT3::~CAdoKeysTableT3() = default;

void CAdoKeysTableT3::ReadRow() {
    m_id = LongField(L"Id");
    m_name = TextField(L"Name");
    m_longName = TextField(L"LongName");
    m_benchGroup = static_cast<int>(LongField(L"BenchGroup"));
}

int CAdoKeysTableT3::ReadTable(CNameKeyMap& map, const CString& tableName) {
    return ReadAllRows(*this, map, CAdoKeysTable::ReadTable(map, tableName), [&] {
        const bool keyed = m_id != 0;
        const CString& name = keyed ? m_name : tableName;
        map.SetAt(name, keyed ? static_cast<int>(m_id) : 0);
        if (m_benchGroupMap)
            m_benchGroupMap->SetAt(name, keyed ? m_benchGroup : 0);
    });
}

bool CAdoKeysTableT3::NeueZeile() {
    if (m_tableName.IsEmpty())
        return false;
    return ExecuteSql(L"INSERT INTO [" + m_tableName +
                          L"] ([Id], [Name], [LongName], [BenchGroup]) VALUES (?, ?, ?, ?)",
                      {static_cast<int>(m_id), m_name.GetString(), m_longName.GetString(), m_benchGroup});
}

// ---- T5 ----

CAdoKeysTableT5::~CAdoKeysTableT5() = default;

void CAdoKeysTableT5::SetRow(long pkIdent, long mode, long instance, long location, long instrument, long param) {
    m_pkIdent = pkIdent;
    m_fkMode = mode;
    m_fkInstance = instance;
    m_fkLocation = location;
    m_fkInstrument = instrument;
    m_fkParam = param;
}

void CAdoKeysTableT5::ReadRow() {
    m_pkIdent = LongField(L"PkIdent");
    m_fkMode = LongField(L"FkMode");
    m_fkInstance = LongField(L"FkInstance");
    m_fkLocation = LongField(L"FkLocation");
    m_fkInstrument = LongField(L"FkInstrument");
    m_fkParam = LongField(L"FkParam");
}

int CAdoKeysTableT5::ReadTable(CNameKeyMap& map, const CString& tableName) {
    return ReadAllRows(*this, map, CAdoKeysTable::ReadTable(map, tableName), [&] {
        if (m_pkIdent == 0) {
            map.SetAt(tableName, 0);
            return;
        }
        CString key;
        // The combination itself is the map key, in the order mode, instance, location,
        // instrument, param: the ids 1, 2, 3, 4, 5 with PkIdent 7 give "1 2 3 4 5" = 7. The blanks
        // keep 1 and 23 apart from 12 and 3. Code that looks up a combination must build exactly
        // this text.
        key.Format(L"%ld %ld %ld %ld %ld", m_fkMode, m_fkInstance, m_fkLocation, m_fkInstrument, m_fkParam);
        map.SetAt(key, static_cast<int>(m_pkIdent));
    });
}

bool CAdoKeysTableT5::NeueZeile() {
    if (m_tableName.IsEmpty())
        return false;
    // The instrument comes before the location here, unlike in SetRow and in the map key. The
    // bound values follow this column list, so both must be changed together.
    return ExecuteSql(L"INSERT INTO [" + m_tableName +
                          L"] ([PkIdent], [FkMode], [FkInstance], [FkInstrument], [FkLocation], [FkParam]) VALUES (?, "
                          L"?, ?, ?, ?, ?)",
                      {static_cast<int>(m_pkIdent), static_cast<int>(m_fkMode), static_cast<int>(m_fkInstance),
                       static_cast<int>(m_fkInstrument), static_cast<int>(m_fkLocation), static_cast<int>(m_fkParam)});
}

// ---- CDbNameKey ----

CNameKeyList::~CNameKeyList() = default;

CDbNameKey::CDbNameKey(const CDatabaseConnectionData* settings) : m_settings(settings) {}

CDbNameKey::~CDbNameKey() = default;

std::unique_ptr<CAdoKeysTable> CDbNameKey::MakeTable() {
    switch (m_kind) {
    case 1: return std::make_unique<CAdoKeysTableT1>(m_settings);
    case 2: {
        auto table = std::make_unique<CAdoKeysTableT2>(m_settings);
        // The table writes through these pointers into this object's maps and so must not outlive
        // it; Load drops the table when it returns. What m_first holds depends on the kind: base
        // types for kind 2, bench groups for kind 3.
        table->m_baseTypeMap = &m_first;
        table->m_typeClassMap = &m_second;
        return table;
    }
    case 3: {
        auto table = std::make_unique<CAdoKeysTableT3>(m_settings);
        table->m_benchGroupMap = &m_first;
        return table;
    }
    default: return nullptr;
    }
}

int CDbNameKey::Load() {
    std::unique_ptr<CAdoKeysTable> table = MakeTable();
    if (!table)
        return -1;
    return table->ReadTable(m_main, m_tableName);
}

int CDbNameKey::Lookup(const CString& name) const {
    int key = 0;
    return m_main.Lookup(name, key) ? key : 0;
}

// The attributes are set to 1, the value that Attribute gives for a name missing from the side
// maps. AddNew does not enter a new name in those maps, so both agree until the next Load.
std::unique_ptr<CAdoKeysTable> CDbNameKey::MakeRow(int key, const CString& name) const {
    switch (m_kind) {
    case 1: {
        auto row = std::make_unique<CAdoKeysTableT1>(m_settings);
        row->SetId(key);
        row->SetText(name);
        return row;
    }
    case 2: {
        auto row = std::make_unique<CAdoKeysTableT2>(m_settings);
        row->SetId(key);
        row->SetBaseType(1);
        row->SetTypeClass(1);
        row->SetName(name);
        row->SetLongName(name);
        return row;
    }
    case 3: {
        auto row = std::make_unique<CAdoKeysTableT3>(m_settings);
        row->SetId(key);
        row->SetBenchGroup(1);
        row->SetName(name);
        row->SetLongName(name);
        return row;
    }
    default: return nullptr;
    }
}

int CDbNameKey::AddNew(const CString& name) {
    // A second try after reading the table again: another writer may have taken the key or
    // entered the name meanwhile.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Starting from 0 gives the first name in an empty map the key 1. Gaps are not filled: the
        // keys 1, 2 and 7 lead to 8.
        int largest = 0;
        for (const auto* pair = m_main.PGetFirstAssoc(); pair; pair = m_main.PGetNextAssoc(pair))
            largest = std::max(largest, pair->value);
        const int key = largest + 1;
        m_main.SetAt(name, key);
        std::unique_ptr<CAdoKeysTable> row = MakeRow(key, name);
        if (!row)
            return -1;
        row->SetTableName(m_tableName);
        if (row->NeueZeile()) {
            int version = 0;
            if (CResourceSea* messages = CSeaBase::MessagesSea()) {
                // The counter goes up with each row inserted here, from 0 to 1 on the first one.
                // Without a messages sea nothing is counted and the output line shows 0.
                version = messages->LookupGetInt(L"DatenTabellenVersion", 0, 0) + 1;
                messages->LookupSetInt(L"DatenTabellenVersion", version);
            }
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                          L"Tabelle %s: kein Schlüssel zu %s; lege neuen an (Tabellen-Version --> %d).\n",
                          m_tableName.GetString(), name.GetString(), version);
            return key;
        }
        // The name was entered before the row was written. It has to come out again because Load
        // keeps the old entries when the table has no rows, and Lookup would then return a key
        // that was never stored.
        m_main.RemoveKey(name);
        if (Load() < 0)
            return -1;
        // A key found now was written by someone else and is used as it is. Otherwise the next
        // attempt counts from the fresh map: if 5 was refused and the reload shows 5 taken, 6 is
        // tried.
        if (const int stored = Lookup(name))
            return stored;
    }
    return -1;
}

int CDbNameKey::GetKey(const CString& name) {
    const int key = Lookup(name);
    return key != 0 ? key : AddNew(name);
}

CString CDbNameKey::NameOf(int key) const {
    // The map is keyed by name, so this is a linear search. If names share a key, the first one in
    // the map's order is returned.
    for (const auto* pair = m_main.PGetFirstAssoc(); pair; pair = m_main.PGetNextAssoc(pair))
        if (pair->value == key)
            return pair->key;
    return L"?";
}

int CDbNameKey::Attribute(const CNameKeyMap& map, const CString& name) {
    int value = 0;
    return map.Lookup(name, value) ? value : 1;
}

// 0 means that this kind of table has no base types, while 1 stands for a name without an entry.
int CDbNameKey::BaseTypeOf(const CString& name) const { return m_kind == 2 ? Attribute(m_first, name) : 0; }

int CDbNameKey::TypeClassOf(const CString& name) const { return m_kind == 2 ? Attribute(m_second, name) : 0; }

int CDbNameKey::BenchGroupOf(const CString& name) const { return m_kind == 3 ? Attribute(m_first, name) : 0; }

int CDbNameKey::FillComboBox(CNameKeyList& list) const {
    int added = 0;
    for (const auto* pair = m_main.PGetFirstAssoc(); pair; pair = m_main.PGetNextAssoc(pair)) {
        const int index = list.AddString(pair->value == 0 ? CString(L"*") : pair->key);
        // The key is attached at the index AddString returned, since a sorting list may place the
        // item elsewhere than at the end. Items arrive in the map's order, and the entry with key
        // 0 is shown as "*".
        list.SetItemData(index, pair->value);
        ++added;
    }
    return added;
}
