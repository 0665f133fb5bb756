/*
 * Loads locations, types and base orders from the parameter database into memory and answers
 * lookups by id. ReadData drives everything inside one database session: it empties the
 * containers, fills the location records, then attaches flags to them by id, so the order of the
 * passes matters. A failure in either location pass fails the load, while the type and base order
 * passes that follow cannot change its result. The small helpers at the top turn unreadable ids
 * into -1 and walk a row set for each pass.
 */
#include "limit-editor/LocationTable.h"

#include "databases/VyrDbConnection.h"
#include "databases/VyrDbRowSet.h"

namespace {

// A NULL or unreadable id counts as the "no row" id -1.
int LocationTableIntAt(const CVyrDbRowSet& rows, unsigned ordinal) {
    int32_t value = -1;
    return rows.GetInt(ordinal, value) ? value : -1;
}

// The result of GetText is ignored, so a name that cannot be read does not drop its row.
CString LocationTableTextAt(const CVyrDbRowSet& rows, unsigned ordinal) {
    CString text;
    rows.GetText(ordinal, text);
    return text;
}

// Rows from the first to the end; false when a move fails.
template <class Visit>
bool LocationTableEachRow(CVyrDbRowSet& rows, Visit visit) {
    // MoveNext runs before the first visit, so callers pass a freshly opened row set. A return
    // inside the visitor skips just that row; the walk goes on.
    for (;;) {
        const CVyrDbRowSet::MoveResult move = rows.MoveNext();
        if (move == CVyrDbRowSet::EndOfRowSet)
            return true;
        if (move == CVyrDbRowSet::MoveFailed)
            return false;
        visit();
    }
}

// A table that must be there: the database's error when it cannot be opened or read.
bool LocationTableRequired(CVyrDbConnection& connection, const wchar_t* name, CVyrDbRowSet& rows) {
    if (connection.OpenTableQuiet(rows, name))
        return true;
    CVyrDbConnection::PrintLastError(nullptr);
    return false;
}

}  // namespace

// Puts back the default values of the record; a field added to CLocationRecord needs its line here
// too.
void ResetPooled(CLocationRecord& location) {
    location.Id = -1;
    location.Name.Empty();
    location.Flags = 0;
}

void ResetPooled(CTypeRecord& type) {
    type.Id = -1;
    type.Name.Empty();
    type.Flags = 0;
}

bool CLocationTable::ReadData(CVyrDbConnection* connection) {
    m_locations.Reset();
    m_types.Reset();
    m_baseOrders.clear();
    if (!connection || !connection->StartSession())
        return false;
    // The && keeps the property pass from running without its locations. When it fails, records
    // already added stay in the table, so callers must go by the return value.
    const bool read = ReadLocations(*connection) && ReadLocationProperties(*connection);
    if (read) {
        ReadTypes(*connection);
        ReadTypeProperties(*connection);
        ReadBaseOrders(*connection);
    }
    // Reached after success and failure alike, so each session started above is ended.
    connection->EndSession();
    return read;
}

bool CLocationTable::ReadLocations(CVyrDbConnection& connection) {
    CVyrDbRowSet rows;
    if (!LocationTableRequired(connection, L"Location", rows))
        return false;
    const bool read = LocationTableEachRow(rows, [&] {
        const int id = LocationTableIntAt(rows, 1);
        if (id == -1)
            return;
        CLocationRecord* location = m_locations.Add();
        location->Id = id;
        location->Name = LocationTableTextAt(rows, 2);
    });
    rows.Close();
    if (!read)
        CVyrDbConnection::PrintLastError(nullptr);
    return read;
}

bool CLocationTable::ReadLocationProperties(CVyrDbConnection& connection) {
    CVyrDbRowSet rows;
    if (!LocationTableRequired(connection, L"LocationProperty", rows))
        return false;
    // The bookmark counts as a column: five data columns are six.
    constexpr unsigned kPropertyColumns = 5 + 1;
    bool read = true;
    // A table with fewer columns is not an error: the flags are left alone and the load succeeds.
    if (rows.GetColumnCount() >= kPropertyColumns)
        read = LocationTableEachRow(rows, [&] {
            CLocationRecord* location = FindLocation(LocationTableIntAt(rows, 1));
            int32_t flags = 0;
            // Rows for an unknown location are skipped. With several rows for one id the last
            // readable flags win.
            if (location && location->Id != -1 && rows.GetInt(2, flags))
                location->Flags = static_cast<uint32_t>(flags);
        });
    rows.Close();
    if (!read)
        CVyrDbConnection::PrintLastError(nullptr);
    return read;
}

void CLocationTable::ReadTypes(CVyrDbConnection& connection) {
    CVyrDbRowSet rows;
    if (!connection.OpenTableQuiet(rows, L"Type"))
        return;
    // The result of the walk is dropped: if a move fails, the types read so far are kept.
    LocationTableEachRow(rows, [&] {
        const int id = LocationTableIntAt(rows, 1);
        if (id == -1)
            return;
        CTypeRecord* type = m_types.Add();
        type->Id = id;
        type->Name = LocationTableTextAt(rows, 2);
    });
    rows.Close();
}

// The flags are the table's second column, as for the locations.
void CLocationTable::ReadTypeProperties(CVyrDbConnection& connection) {
    CVyrDbRowSet rows;
    if (!connection.OpenTableQuiet(rows, L"TypeProperty"))
        return;
    LocationTableEachRow(rows, [&] {
        const int id = LocationTableIntAt(rows, 1);
        CTypeRecord* type = id == -1 ? nullptr : FindType(id);
        int32_t flags = 0;
        if (type && rows.GetInt(2, flags))
            type->Flags = static_cast<uint32_t>(flags);
    });
    rows.Close();
}

// A base order that is NULL, not a number or infinite is no base order.
void CLocationTable::ReadBaseOrders(CVyrDbConnection& connection) {
    CVyrDbRowSet rows;
    if (!connection.OpenTableQuiet(rows, L"BaseOrder"))
        return;
    LocationTableEachRow(rows, [&] {
        const int typeId = LocationTableIntAt(rows, 1);
        const int locationId = LocationTableIntAt(rows, 2);
        float order = 0.0f;
        // emplace keeps the first row of a pair: after (3, 7, 1.5), a row (3, 7, 2.0) changes
        // nothing. A NULL type id is stored under -1, whereas a negative location id is rejected.
        if (locationId >= 0 && rows.GetFloat(3, order))
            m_baseOrders.emplace(std::make_pair(typeId, locationId), order);
    });
    rows.Close();
}

// Linear search; with duplicate ids the lowest index answers, so a later duplicate receives no
// flags from the property pass.
CLocationRecord* CLocationTable::FindLocation(int id) const {
    for (size_t i = 0; i < m_locations.Count(); ++i)
        if (m_locations.At(i)->Id == id)
            return m_locations.At(i);
    return nullptr;
}

CTypeRecord* CLocationTable::FindType(int id) const {
    for (size_t i = 0; i < m_types.Count(); ++i)
        if (m_types.At(i)->Id == id)
            return m_types.At(i);
    return nullptr;
}

float CLocationTable::BaseOrder(int typeId, int locationId) const {
    const auto found = m_baseOrders.find({typeId, locationId});
    // A stored order of 0 looks the same as a missing pair; BaseOrders() tells them apart.
    return found == m_baseOrders.end() ? 0.0f : found->second;
}
