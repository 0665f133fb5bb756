/*
 * Loads a parameter database's signals and their properties into two maps keyed by signal id, and
 * answers lookups from those maps alone. ReadData fills the names first, then the properties, and
 * last gives each named signal that has no property a default one. It must therefore have
 * succeeded before the lookups can be relied on.
 */
#include "databases/VyrDbAppSignalTable.h"

#include "databases/VyrDbConnection.h"

namespace {

// The record's assignment: the fields a property carries from the database.
void CopyProperty(const QVAppSignalProperty& from, QVAppSignalProperty& to) {
    to.SensorType = from.SensorType;
    to.DbReference = from.DbReference;
    std::wcscpy(to.UnitText, from.UnitText);
    to.UnitIndex = from.UnitIndex;
    to.UnitExponent = from.UnitExponent;
}

}  // namespace

bool CVyrDbAppSignalTable::ReadData(CVyrDbConnection* connection) {
    m_names.clear();
    m_properties.clear();
    if (!connection || !connection->StartSession())
        return false;
    CVyrDbRowSet signals;
    if (!connection->OpenTableQuiet(signals, L"ApplicationSignal")) {
        platform::db::TakeLastError();
        return false;
    }
    CVyrDbRowSet::MoveResult move = signals.MoveNext();
    // The first move comes before the column checks, and the loop below starts with the row it
    // reached. An empty table passes the move and fails later, at the test for no names.
    if (move == CVyrDbRowSet::MoveFailed || !signals.IsShortOrIntColumn(1) || !signals.IsTextColumn(2)) {
        platform::db::TakeLastError();
        return false;
    }
    for (; move == CVyrDbRowSet::Moved; move = signals.MoveNext()) {
        int32_t id = 0;
        CString name;
        if (signals.GetInt(1, id) && signals.GetText(2, name))
            m_names.emplace(id, name);
    }
    signals.Close();
    if (m_names.empty())
        return false;
    CVyrDbRowSet properties;
    if (!connection->OpenTableQuiet(properties, L"AppSignalProperty")) {
        platform::db::TakeLastError();
        return false;
    }
    move = properties.MoveNext();
    if (move == CVyrDbRowSet::MoveFailed || properties.GetColumnCount() < 7) {
        platform::db::TakeLastError();
        return false;
    }
    QVAppSignalProperty working;
    for (; move == CVyrDbRowSet::Moved; move = properties.MoveNext()) {
        int32_t id = 0;
        if (!properties.GetInt(1, id))
            continue;
        int32_t sensorType = 0, unitCode = 0, unitPower = 0;
        float reference = 1.0f;
        if (!properties.GetInt(2, sensorType) || !properties.GetFloat(4, reference) ||
            !properties.GetInt(5, unitCode) || !properties.GetInt(6, unitPower))
            continue;  // a row with a NULL, a non-finite reference or a wrong value is no property
        working.SensorType = sensorType;
        working.DbReference = reference;
        working.UnitIndex = unitCode;
        working.UnitExponent = unitPower;
        m_properties.emplace(id, working);
    }
    // After this loop each id in m_names has a record in m_properties. The reverse does not hold,
    // as property rows of unnamed ids stay in the map.
    for (const auto& [id, name] : m_names)
        if (m_properties.count(id) == 0) {
            QVAppSignalProperty fallback = working;
            fallback.SensorType = 1;
            fallback.DbReference = 1.0f;
            fallback.UnitIndex = 0;
            fallback.UnitExponent = 0;
            m_properties.emplace(id, fallback);
        }
    return true;
}

int CVyrDbAppSignalTable::GetAppSigId(const CString& name) const {
    // The map runs in ascending id order, so if ids 3 and 8 bear the same name, 3 is returned.
    for (const auto& [id, signal] : m_names)
        if (signal == name)
            return id;
    return -1;
}

bool CVyrDbAppSignalTable::GetAppSigInfos(int id, CString& name, QVAppSignalProperty& property) const {
    auto found = m_names.find(id);
    auto record = m_properties.find(id);
    // Both records are looked up before anything is written, so on false the caller's name and
    // property are unchanged.
    if (found == m_names.end() || record == m_properties.end())
        return false;
    name = found->second;
    CopyProperty(record->second, property);
    return true;
}

int CVyrDbAppSignalTable::GetAppSigInfos(const CString& name, QVAppSignalProperty& property) const {
    const int id = GetAppSigId(name);
    auto record = m_properties.find(id);
    // -1 is the answer for an unknown name, so a property row stored under id -1 must not count as
    // a hit.
    if (id == -1 || record == m_properties.end())
        return -1;
    CopyProperty(record->second, property);
    return id;
}
