/*
 * Translates between quinter keys and their row numbers, first from two caches and then from the
 * table. The public columns are shared working storage: a lookup puts its search values there and
 * a read puts the row's values there, so a call that goes past the caches can change what
 * GetCurrentQuinter returns. Only rows that were found enter the caches; after a miss the next
 * lookup asks the database again.
 */
#include "production-database/QuintIndexTable.h"

#include "production-database/ConnectionCache.h"
#include "production-database/DatabaseReader.h"

namespace {

// Each text is checked by itself against the limit: 255 characters pass, 256 fail. The channel is
// measured in its stored form, with the sensor joined to it.
bool Storable(const CQuinterMFC& key) {
    const int limit = CQuintIndexTable::kMaxTextLength;
    return key.Mode().GetLength() <= limit && key.GetChanPlusSensor().GetLength() <= limit &&
           key.Location().GetLength() <= limit && key.Instrument().GetLength() <= limit &&
           key.Parameter().GetLength() <= limit;
}

}  // namespace

CQuintIndexTable::CQuintIndexTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, L"Quinters"),
      m_keys(std::make_unique<CConnectionCache<long, CQuinterMFC>>(settings, TableName())),
      m_indexes(std::make_unique<CConnectionCache<CQuinterMFC, long>>(settings, TableName())) {}

CQuintIndexTable::~CQuintIndexTable() = default;

void CQuintIndexTable::AddNewRow() { CDatabaseTableAccessor::AddNewRow(m_quintList, true); }

void CQuintIndexTable::AddNewRow(const CQuinterMFC& key) {
    SetColumns(key);
    AddNewRow();
}

void CQuintIndexTable::SetColumns(const CQuinterMFC& key) {
    m_mode = key.Mode();
    m_channel = key.GetChanPlusSensor();
    m_location = key.Location();
    m_instrument = key.Instrument();
    m_parameter = key.Parameter();
}

bool CQuintIndexTable::Query(const CQuinterMFC& key, long& index) {
    SetColumns(key);
    CDatabaseReader reader = GetTableReader(CreateWhereString(m_quintList), {&m_id}, WhereValues(m_quintList));
    if (reader->Empty())
        return false;
    index = m_id.m_value;
    m_indexes->Store(key, index);
    return true;
}

bool CQuintIndexTable::GetIndex(const CQuinterMFC& key, long& index, bool insert) {
    if (m_indexes->Find(key, index))
        return true;
    // A cached key came from a row, so the length matters only from here on. A plain lookup
    // answers false without a query.
    if (!Storable(key)) {
        if (!insert)
            return false;
        CString text;
        text.Format(L"The quantity %s cannot be entered in the table '%s': a name is longer than %d characters.",
                    (key.Mode() + L"/" + key.GetChanPlusSensor() + L"/" + key.Location() + L"/" + key.Instrument() +
                     L"/" + key.Parameter())
                        .Left(300)
                        .GetString(),
                    TableName().GetString(), kMaxTextLength);
        throw CDatabaseAccessorException(text);
    }
    if (Query(key, index))
        return true;
    if (!insert)
        return false;
    // Another writer may have entered the key since the query: its row is the key's. The insert
    // leaves it alone instead of failing (which would spoil a caller's transaction).
    SetColumns(key);
    CString statement = InsertString(m_quintList);
    // The conflict clause has to continue the INSERT statement, so line breaks at its end go
    // first.
    statement.TrimRight(L"\n");
    ExecuteSqlCommand(statement + L" ON CONFLICT DO NOTHING", WhereValues(m_quintList));
    // A conflict inserts nothing and raises no error, so the number is read back in either case;
    // this also fills the cache.
    return Query(key, index);
}

bool CQuintIndexTable::GetQuint(long index, CQuinterMFC& key) {
    if (m_keys->Find(index, key))
        return true;
    m_id = index;
    CDatabaseReader reader = GetTableReader(CreateWhereString({&m_id}), m_quintList, WhereValues({&m_id}));
    if (reader->Empty())
        return false;
    // The key is built aside and assigned last, so the caller's key changes only on success.
    CQuinterMFC found;
    found.Mode(m_mode.m_value);
    found.SetChanPlusSensor(m_channel.m_value);
    found.Location(m_location.m_value);
    found.Instrument(m_instrument.m_value);
    found.Parameter(m_parameter.m_value);
    m_keys->Store(index, found);
    key = found;
    return true;
}

CQuinterMFC CQuintIndexTable::GetCurrentQuinter() const {
    return CQuinterMFC(m_mode.m_value, m_channel.m_value, m_location.m_value, m_instrument.m_value, m_parameter.m_value,
                       L"");
}
