/*
 * Mirrors a database's polygon list in memory and writes edits through to the tables. Load comes
 * first: it joins the usages of the property table to the polygon rows and notes ids that are
 * occupied but not listed, and both the choice of new ids and the form of the insert statements
 * depend on what it found. Lookups then use the list alone, while points are fetched from the
 * database on request. An edit opens a session, writes, and changes the list after the write has
 * succeeded. A separate index leads from a polygon id back to the limit keys that refer to it.
 */
#include "limit-editor/IpPolygonContainer.h"

#include "limit-editor/KestrimStrings.h"

#include "databases/VyrDbConnection.h"
#include "limit-editor/DbSession.h"
#include "databases/VyrDbLimitTables.h"

#include "Sibrant/VisDataPolygon.h"

#include "Bellcove/PrWin.h"

#include "platform/core/LibraryStrings.h"

#include <climits>
#include <cmath>

namespace {

constexpr const wchar_t* kPolygonTable = L"IpPolygon";
constexpr const wchar_t* kPropertyTable = L"IpPolygonProperty";
constexpr const wchar_t* kValueTable = L"IpPolygonValue";
// Generic axis units of the measuring-unit table.
constexpr unsigned kUnitAxisX = 2;
constexpr unsigned kUnitAxisY = 3;

void Message(const CString& text) { PrWin::Output(text + L"\n", PrWin::CatParameterDataBase, PrWin::StyleStandard); }

void ReportError() { CVyrDbConnection::PrintLastError(nullptr); }

using kestrim::Session;

// The values are bound to the question marks in the order given, so the list must follow the order
// of the marks in the statement.
bool Execute(CVyrDbConnection& connection, const wchar_t* statement, const std::vector<platform::db::Value>& values) {
    return connection.Database().ExecuteBracketed(statement, values);
}

}  // namespace

// The three usage names are loaded by adding the usage to one base id, so their string ids must
// stay consecutive and in the order of usages 0, 1, 2.
CIpPolygonContainer::CIpPolygonContainer(ConnectionSource connection) : m_connection(std::move(connection)) {
    for (int usage = 0; usage < 3; ++usage)
        m_usageNames[usage] = platform::LoadLibraryString(kestrim::kUsageParameterPolygon + usage);
}

bool CIpPolygonContainer::Load() {
    m_polygons.clear();
    m_hiddenIds.clear();
    m_instruments.clear();
    m_hasUsageColumn = false;
    m_hasPropertyTable = false;
    // Calling an empty std::function would throw, hence the test before the call. The connection
    // is dereferenced only after Open has succeeded; the other methods follow the same pattern.
    CVyrDbConnection* connection = m_connection ? m_connection() : nullptr;
    Session session(connection);
    if (!session.Open())
        return false;
    CVyrDbRowSet polygons;
    if (!connection->OpenTableQuiet(polygons, kPolygonTable)) {
        ReportError();
        return false;
    }
    // The usage stands in the property table, not in the polygon row, so it is collected by id
    // first and joined when the polygon rows are read.
    std::map<int, int> usages;
    CVyrDbRowSet properties;
    m_hasPropertyTable = connection->OpenTableQuiet(properties, kPropertyTable);
    if (m_hasPropertyTable) {
        // The first move is made before the loop because its result also decides whether the
        // column count can be used.
        CVyrDbRowSet::MoveResult move = properties.MoveNext();
        // An empty table with the usage column still takes the usage of new polygons.
        m_hasUsageColumn = move != CVyrDbRowSet::MoveFailed && properties.GetColumnCount() > 3;
        for (; move == CVyrDbRowSet::Moved; move = properties.MoveNext()) {
            // A row whose usage cannot be read keeps 1, the same value a polygon without a
            // property row gets below.
            int32_t id = -1, usage = 1;
            if (!properties.GetInt(1, id) || id == -1)
                continue;
            // Its id is taken even when no polygon row has it.
            m_hiddenIds.insert(id);
            if (m_hasUsageColumn) {
                properties.GetInt(3, usage);
                usages[id] = usage;
            }
        }
        properties.Close();
    }
    // A missing or short property table is not an error.
    platform::db::TakeLastError();
    CVyrDbRowSet::MoveResult move = polygons.MoveNext();
    if (move == CVyrDbRowSet::MoveFailed || polygons.GetColumnCount() <= 3) {
        ReportError();
        return false;
    }
    // Columns are read by position: 1 id, 2 instrument, 3 name. A table with other types there is
    // refused before a row is taken over.
    if (!polygons.IsInt32Column(1) || !polygons.IsInt32Column(2) || !polygons.IsTextColumn(3)) {
        m_hiddenIds.clear();
        return false;
    }
    for (; move == CVyrDbRowSet::Moved; move = polygons.MoveNext()) {
        CIpPolygonInfo info;
        int32_t id = -1, instrument = -1;
        if (!polygons.GetInt(1, id))
            continue;
        polygons.GetInt(2, instrument);
        // A row without a positive instrument is not listed, but its id is occupied in the table
        // and must not be given out again.
        if (instrument <= 0) {
            m_hiddenIds.insert(id);
            continue;
        }
        info.Id = id;
        info.InstrumentId = instrument;
        polygons.GetText(3, info.Name);
        const auto usage = usages.find(id);
        info.Usage = usage == usages.end() ? 1 : usage->second;
        m_polygons[id] = info;
        m_instruments.insert(instrument);
    }
    // The read broke off midway. The partial list is dropped, since a caller could not tell it
    // from a complete one.
    if (move == CVyrDbRowSet::MoveFailed) {
        ReportError();
        m_polygons.clear();
        m_hiddenIds.clear();
        m_instruments.clear();
        return false;
    }
    // Leaves in the hidden set just the ids that are not listed. With property rows for 3 and 5,
    // and polygon rows 5 (instrument 2) and 8 (instrument 0), the list holds 5 and the hidden set
    // ends as 3 and 8.
    for (const auto& [id, info] : m_polygons)
        m_hiddenIds.erase(id);
    return true;
}

// The pointers lead into the map itself. They survive the creation of other polygons, but not the
// deletion of their own polygon or the next Load.
int CIpPolygonContainer::ListPolygons(int usage, int instrument, std::vector<const CIpPolygonInfo*>& list) const {
    list.clear();
    for (const auto& [id, info] : m_polygons)
        if (info.Usage == usage && (instrument == -1 || info.InstrumentId == instrument))
            list.push_back(&info);
    return static_cast<int>(list.size());
}

// Returns a copy, so the result stays valid after later edits; an unknown id gives the default
// record with id -1.
CIpPolygonInfo CIpPolygonContainer::Info(int id) const {
    const auto found = m_polygons.find(id);
    return found == m_polygons.end() ? CIpPolygonInfo{} : found->second;
}

CString CIpPolygonContainer::Name(int id) const {
    const auto found = m_polygons.find(id);
    return found == m_polygons.end() ? CString() : found->second.Name;
}

int CIpPolygonContainer::InstrumentId(int id) const {
    const auto found = m_polygons.find(id);
    return found == m_polygons.end() ? -1 : found->second.InstrumentId;
}

// The -1 for an unknown id is also the "any" value of FindPolygon, so check it before passing it
// on as a filter.
int CIpPolygonContainer::Usage(int id) const {
    const auto found = m_polygons.find(id);
    return found == m_polygons.end() ? -1 : found->second.Usage;
}

int CIpPolygonContainer::FindPolygon(const CString& name, int instrument, int usage) const {
    for (const auto& [id, info] : m_polygons)
        if (info.Name == name && (instrument == -1 || info.InstrumentId == instrument) &&
            (usage == -1 || info.Usage == usage))
            return id;
    return -1;
}

// A usage outside 0 to 2 can come from the property table, which Load takes over unchecked; it
// gets a readable substitute such as "(usage 7)".
CString CIpPolygonContainer::UsageName(int usage) const {
    if (usage >= 0 && usage < 3)
        return m_usageNames[usage];
    CString text;
    text.Format(L"(usage %d)", usage);
    return text;
}

CString CIpPolygonContainer::NamePrefix(int usage) const {
    static const wchar_t* const prefixes[] = {L"Pp", L"P", L"Lp"};
    if (usage >= 0 && usage < 3)
        return prefixes[usage];
    CString text;
    text.Format(L"P%d", usage);
    return text;
}

// Usage 2, instrument 4 and id 9 give "Lp_4-9". The id is part of the name, so it must be chosen
// before the name can be built.
CString CIpPolygonContainer::DefaultName(int usage, int instrument, int id) const {
    CString name;
    name.Format(L"%s_%d-%d", NamePrefix(usage).GetString(), instrument, id);
    return name;
}

bool CIpPolygonContainer::IdTaken(int id) const { return m_polygons.count(id) != 0 || m_hiddenIds.count(id) != 0; }

// The search starts after the lowest id the instrument already has for this usage, otherwise at
// the instrument's own id for usage 2 and at 1 for the rest. It then skips taken ids: if
// instrument 4 has standard polygons 10 and 11, it starts at 11 and returns 12. Counting in long
// long lets the loop pass INT_MAX without overflow, which gives -1.
int CIpPolygonContainer::ChooseId(int instrument, int usage) const {
    long long id = usage == 2 ? instrument : 1;
    for (const auto& [known, info] : m_polygons)
        if (info.InstrumentId == instrument && info.Usage == usage) {
            id = static_cast<long long>(known) + 1;
            break;
        }
    while (id <= INT_MAX && IdTaken(static_cast<int>(id)))
        ++id;
    return id > INT_MAX ? -1 : static_cast<int>(id);
}

// Tells the user about a name that is too long, so callers just give up without a message of their
// own.
bool CIpPolygonContainer::CheckName(const CString& name) const {
    if (name.GetLength() <= kMaxNameChars)
        return true;
    Message(
        platform::FormatLibraryString(kestrim::kPolygonNameTooLong, {CString(std::to_wstring(kMaxNameChars).c_str())}));
    return false;
}

int CIpPolygonContainer::CreatePolygon(int instrument, const wchar_t* name, int usage) {
    // Load leaves out rows without a positive instrument, so such a polygon would be gone from the
    // list after the next load.
    if (instrument <= 0) {
        Message(platform::FormatLibraryString(kestrim::kPolygonNoInstrument,
                                              {CString(std::to_wstring(instrument).c_str())}));
        return -1;
    }
    if (name && !CheckName(name))
        return -1;
    const int id = ChooseId(instrument, usage);
    if (id < 0)
        return -1;
    CVyrDbConnection* connection = m_connection ? m_connection() : nullptr;
    Session session(connection);
    if (!session.Open())
        return -1;
    const CString polygonName = name ? CString(name) : DefaultName(usage, instrument, id);
    // Covers the polygon row and its property row together; leaving before Commit keeps neither.
    platform::db::Transaction transaction(connection->Database());
    // The property row is part of the polygon: without it the polygon would come back as a
    // standard polygon at the next load.
    const bool written =
        transaction.Started() &&
        Execute(*connection, L"INSERT INTO [IpPolygon] ([Id], [InstrumentId], [Name]) VALUES (?, ?, ?)",
                {id, instrument, polygonName.GetString()}) &&
        (!m_hasPropertyTable ||
         (m_hasUsageColumn
              ? Execute(*connection, L"INSERT INTO [IpPolygonProperty] ([Id], [Usage]) VALUES (?, ?)", {id, usage})
              : Execute(*connection, L"INSERT INTO [IpPolygonProperty] ([Id]) VALUES (?)", {id}))) &&
        transaction.Commit();
    if (!written) {
        ReportError();
        return -1;
    }
    // The list changes after the commit, so a failed insert leaves no polygon in memory that the
    // database lacks.
    m_polygons[id] = CIpPolygonInfo{id, polygonName, instrument, usage};
    m_instruments.insert(instrument);
    return id;
}

// Instrument or usage -1 takes over the source's value. The name is not taken over: a null name
// gives the default name built from the new id.
int CIpPolygonContainer::CopyPolygon(int source, int instrument, const wchar_t* name, int usage) {
    const CIpPolygonInfo original = Info(source);
    if (instrument == -1)
        instrument = original.InstrumentId;
    if (usage == -1)
        usage = original.Usage;
    CVisDataPolygon points;
    // The points are read before anything is created, so a failed query leaves nothing to undo.
    const int count = LoadPoints(source, points);
    if (count == -2)
        return -1;
    const int id = CreatePolygon(instrument, name, usage);
    if (id < 0)
        return -1;
    if (count > 0) {
        // WritePoints finds its target by the item id. Without this line it would replace the
        // points of the source.
        points.SetItemId(id);
        if (!WritePoints(points)) {
            // Without its points the copy is no copy.
            DeletePolygon(id);
            return -1;
        }
    }
    return id;
}

bool CIpPolygonContainer::DeletePolygon(int id) {
    if (!m_polygons.count(id))
        return false;
    CVyrDbConnection* connection = m_connection ? m_connection() : nullptr;
    Session session(connection);
    if (!session.Open())
        return false;
    // Points, property row and polygon row go in one transaction, so no points stay behind under
    // an id that ChooseId may hand out again.
    platform::db::Transaction transaction(connection->Database());
    const bool deleted =
        transaction.Started() && Execute(*connection, L"DELETE FROM [IpPolygonValue] WHERE [Id] = ?", {id}) &&
        (!m_hasPropertyTable || Execute(*connection, L"DELETE FROM [IpPolygonProperty] WHERE [Id] = ?", {id})) &&
        Execute(*connection, L"DELETE FROM [IpPolygon] WHERE [Id] = ?", {id}) && transaction.Commit();
    if (!deleted) {
        ReportError();
        return false;
    }
    m_polygons.erase(id);
    return true;
}

// The checks run from cheap to costly, and the first that fails decides the code. A name that is
// too long gives 4, the same code as a failed update.
int CIpPolygonContainer::RenamePolygon(int id, const CString& name) {
    const auto found = m_polygons.find(id);
    if (found == m_polygons.end())
        return 1;
    if (found->second.Name == name)
        return 0;
    // Names must differ within one instrument, whatever the usage; two instruments may use the
    // same name.
    for (const auto& [other, info] : m_polygons)
        if (other != id && info.InstrumentId == found->second.InstrumentId && info.Name == name)
            return 2;
    CVyrDbConnection* connection = m_connection ? m_connection() : nullptr;
    Session session(connection);
    if (!session.Open())
        return 3;
    if (!CheckName(name))
        return 4;
    if (!Execute(*connection, L"UPDATE [IpPolygon] SET [Name] = ? WHERE [Id] = ?", {name.GetString(), id})) {
        ReportError();
        return 4;
    }
    found->second.Name = name;
    return 0;
}

// The polygon's id, name, instrument, usage and units are filled in before the session is opened,
// so without a session the caller still gets a described polygon, with no points.
int CIpPolygonContainer::LoadPoints(int id, CVisDataPolygon& polygon) {
    const auto found = m_polygons.find(id);
    if (found == m_polygons.end())
        return -1;
    const CIpPolygonInfo& info = found->second;
    polygon.SetItemId(id);
    polygon.SetName(info.Name);
    polygon.ClavisData()[1] = info.InstrumentId;
    polygon.ClavisData()[4] = info.Usage;
    polygon.XUnit().set(kUnitAxisX, 0, 1, 1.0f, 0);
    polygon.YUnit().set(kUnitAxisY, 0, 1, 1.0f, 0);
    polygon.StartPolygon(64);
    CVyrDbConnection* connection = m_connection ? m_connection() : nullptr;
    Session session(connection);
    if (!session.Open())
        return 0;
    CVyrDbRowSet rows;
    if (!connection->Database().QueryBracketed(rows.Statement(),
                                               L"SELECT [x], [y] FROM [IpPolygonValue] WHERE [Id] = ?", {id})) {
        // Takes the pending database error away; the caller learns of the failure from -2 alone.
        platform::db::TakeLastError();
        return -2;
    }
    unsigned refused = 0;
    CVyrDbRowSet::MoveResult move = rows.MoveNext();
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        float x = 0.0f, y = 0.0f;
        // A point that is not a finite number is never a limit.
        if (!rows.GetFloat(1, x) || !rows.GetFloat(2, y)) {
            ++refused;
            continue;
        }
        polygon.AddPoint(x, y);
    }
    // Restarting the polygon drops the points read so far, so a curve cut off halfway is not taken
    // for the whole one.
    if (move == CVyrDbRowSet::MoveFailed) {
        platform::db::TakeLastError();
        polygon.StartPolygon(64);
        return -2;
    }
    polygon.PolygonCompleted(1);
    // Refused rows do not make the load fail: the remaining points are kept, and the user is told
    // how many were left out.
    if (refused)
        Message(platform::FormatLibraryString(kestrim::kPolygonPointsRefused,
                                              {info.Name, CString(std::to_wstring(refused).c_str())}));
    return static_cast<int>(polygon.NPoints());
}

bool CIpPolygonContainer::WritePoints(const CVisDataPolygon& polygon) {
    const int id = polygon.ItemId();
    const auto found = m_polygons.find(id);
    if (found == m_polygons.end())
        return false;
    // All points are checked before the transaction begins, so one bad value leaves the stored
    // curve untouched. The message counts from 1, like the Nr column.
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        if (!std::isfinite(polygon.Point(i)) || !std::isfinite(polygon.Value(i))) {
            Message(platform::FormatLibraryString(kestrim::kPolygonPointNotFinite,
                                                  {found->second.Name, CString(std::to_wstring(i + 1).c_str())}));
            return false;
        }
    CVyrDbConnection* connection = m_connection ? m_connection() : nullptr;
    Session session(connection);
    if (!session.Open())
        return false;
    platform::db::Connection& database = connection->Database();
    // The old points go only together with the new ones coming in.
    platform::db::Transaction transaction(database);
    // The points are replaced as a whole. An empty polygon is valid input: the old rows are
    // deleted and none are inserted.
    bool written = transaction.Started() && Execute(*connection, L"DELETE FROM [IpPolygonValue] WHERE [Id] = ?", {id});
    if (written && polygon.NPoints() > 0) {
        std::wstring sql;
        platform::db::Statement insert;
        written = connection->Dialect().Translate(
                      L"INSERT INTO [IpPolygonValue] ([Id], [Nr], [x], [y]) VALUES (?, ?, ?, ?)", sql) &&
                  insert.Prepare(database, sql);
        // The statement is prepared once and run per point; the loop stops at the first failure.
        // Nr is the position counted from 1, so the point at index 2 is stored as 3.
        for (unsigned i = 0; written && i < polygon.NPoints(); ++i)
            written = insert.Execute({id, static_cast<int>(i + 1), static_cast<double>(polygon.Point(i)),
                                      static_cast<double>(polygon.Value(i))});
    }
    written = written && transaction.Commit();
    if (!written) {
        ReportError();
        return false;
    }
    return true;
}

// The index is a snapshot and must be rebuilt after the limit table changes. A fixed-limit index
// counts as a polygon reference for limit type 1 only. A key that names polygon 5 as both its
// lower and upper bound is entered twice under 5.
void CIpPolygonReferences::Rebuild(const CVyrDbLimCValueTable& limits) {
    m_index.clear();
    for (const auto& [key, value] : limits.GetTableMap()) {
        m_index.emplace(value.MinBoundIdx, key);
        m_index.emplace(value.MaxBoundIdx, key);
        if (value.LimitType == 1)
            m_index.emplace(value.FixLimitIdx, key);
    }
}

// The set is emptied first, so an id without references gives an empty set rather than the keys of
// an earlier call.
void CIpPolygonReferences::KeysOfPolygon(int id, CQIdx8Set& keys) const {
    keys.clear();
    const auto [first, last] = m_index.equal_range(id);
    for (auto entry = first; entry != last; ++entry)
        keys += entry->second;
}
