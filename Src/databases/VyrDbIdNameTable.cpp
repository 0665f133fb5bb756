/*
 * Loads id/name tables of a parameter database into sorted maps and turns ids into display texts.
 * A full read runs inside one session: the channel and sensor type bits come first, then the
 * tables in kReadOrder, and the first nonzero result stops it. One slot number ties everything
 * together: it picks the row of kServiceTables, the table object in m_tables and the key part
 * being looked up. The Build and Format methods work on the loaded maps alone, so a read has to
 * come before them. Reset empties those maps, so references taken from a table do not outlive its
 * next successful opening.
 */
#include "databases/VyrDbIdNameTable.h"

#include "databases/VyrDbConnection.h"
#include "databases/FenmarkLibrary.h"
#include "databases/VyrDbRowSet.h"

#include "Bellcove/PrWin.h"
#include "platform/core/Resources.h"

using namespace Clavis;

namespace {

// Column ordinals count from 1, which leaves 0 free in extra to say that the table has no second
// integer column.
struct ServiceTable {
    const wchar_t* name;
    unsigned id;
    unsigned text;
    unsigned extra;
};

// The position of a row is its slot number, and the key-part overload of ReadData indexes this
// array with qOrder values, so rows must not be moved. InstrumentParam, for example, has its id in
// column 1, the owning instrument in column 2 and the name in column 3, while the two alias tables
// keep the id in column 3.
constexpr ServiceTable kServiceTables[CVyrDbIdNameService::kTables] = {{L"Mode", 1, 2, 0},
                                                                       {L"Instrument", 1, 2, 0},
                                                                       {L"Channel", 1, 2, 0},
                                                                       {L"Location", 1, 2, 0},
                                                                       {L"InstrumentParam", 1, 3, 2},
                                                                       {L"ApplicationSignal", 1, 2, 0},
                                                                       {L"Type", 1, 2, 0},
                                                                       {L"TestBench", 1, 2, 0},
                                                                       {L"AliasType", 3, 1, 2},
                                                                       {L"AliasBench", 3, 1, 2},
                                                                       {L"PhysMode", 1, 2, 0},
                                                                       {L"SensorGroup", 1, 2, 0},
                                                                       {L"ResamplingGroup", 1, 2, 0},
                                                                       {L"Trigger", 1, 2, 0},
                                                                       {L"IpPolygon", 1, 3, 2},
                                                                       {L"LearnProcedure", 1, 2, 0}};

struct ColumnMatch {
    const wchar_t* column;
    int index;
};

// Both AnaChanId and ChannelId lead to slot 2. Slots 8 and 9, the alias tables, have no id column
// listed here and so are not found by GetNameMatch.
constexpr ColumnMatch kColumnMatches[] = {
    {L"ModeId", 0},         {L"InstrumentId", 1},        {L"AnaChanId", 2},  {L"ChannelId", 2},  {L"LocationId", 3},
    {L"InstrParamId", 4},   {L"ApplicationSignalId", 5}, {L"TypeId", 6},     {L"BenchId", 7},    {L"PhysModeId", 10},
    {L"ResampGroupId", 12}, {L"SensorGroupId", 11},      {L"TriggerId", 13}, {L"PolygonId", 14}, {L"LearnProcId", 15}};

// A permutation of all slots: 3 comes before 2 and 5 before 4. Each slot must appear exactly once,
// or its table stays unread. Because a full read stops at the first failure, this order also
// decides which tables are already loaded at that point.
constexpr unsigned kReadOrder[CVyrDbIdNameService::kTables] = {0, 1, 3, 2, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// A static object, so that GetNameDash can hand out a reference for an unknown id.
const CString& Dash() {
    static const CString dash(L"-");
    return dash;
}

}  // namespace

int CVyrDbIdNameTable::ReadData(CVyrDbConnection* connection, const wchar_t* table, unsigned idColumn,
                                unsigned nameColumn, unsigned extraColumn) {
    if (!connection || !connection->SessionOpen())
        return 1;
    // Set before the table is opened, so that later messages can name it. A null name becomes an
    // empty one. The old entries stay until the new table has opened, since Reset runs only in
    // ReadDataCols.
    m_tableName = table ? table : L"";
    CVyrDbRowSet rows;
    if (!connection->OpenTableQuiet(rows, m_tableName)) {
        // The error is taken and dropped here; the caller learns of the failure through the result
        // code alone.
        platform::db::TakeLastError();
        return 2;
    }
    return ReadDataCols(rows, idColumn, nameColumn, extraColumn);
}

int CVyrDbIdNameTable::ReadData(CVyrDbConnection* connection, qOrder part) {
    // Only key parts are accepted, which also keeps the array index in range. ReadTable handles
    // the slots above qSensor.
    if (part < qMode || part > qSensor)
        return 2;
    const ServiceTable& table = kServiceTables[part];
    return ReadData(connection, table.name, table.id, table.text, table.extra);
}

void CVyrDbIdNameTable::Reset() {
    m_map.clear();
    m_plusMap.clear();
    m_names.clear();
    m_ids.clear();
}

void CVyrDbIdNameTable::ReportUnread(unsigned textId, unsigned column, const CString& columnName) const {
    CString number;
    number.Format(L"%u", column);
    // These pointers refer to the buffers of the three strings, which must stay unchanged until
    // AfxFormatStrings has replaced %1, %2 and %3 in the loaded text.
    const LPCTSTR parts[] = {m_tableName.GetString(), number.GetString(), columnName.GetString()};
    CString text;
    AfxFormatStrings(text, FenmarkLoadString(textId), parts, 3);
    PrWin::Output(text, PrWin::CatInternal, CVyrDbConnection::MessageLevel());
}

int CVyrDbIdNameTable::ReadDataCols(CVyrDbRowSet& table, unsigned idColumn, unsigned nameColumn, unsigned extraColumn) {
    Reset();
    // The first move is made before the column checks and its result is carried into the loop
    // below, so the first row is not lost. A table without rows passes the checks and gives 0 with
    // empty maps.
    CVyrDbRowSet::MoveResult move = table.MoveNext();
    if (move == CVyrDbRowSet::MoveFailed) {
        table.Close();
        CVyrDbConnection::PrintLastError(m_tableName);
        return 2;
    }
    // Column 0 means absent and is skipped, so a table with extra 0 is not refused for lacking
    // one.
    for (unsigned column : {idColumn, nameColumn, extraColumn})
        if (column != 0 && !table.HasColumn(column)) {
            table.Close();
            ReportUnread(kMissingColumnText, column, CString());
            return 2;
        }
    for (unsigned column : {idColumn, extraColumn})
        if (column != 0 && !table.IsShortOrIntColumn(column)) {
            // The message takes the column name from the row set, so it has to be written before
            // Close.
            ReportUnread(kNoIntegersText, column, table.GetColumnName(column));
            table.Close();
            return 3;
        }
    if (!table.IsTextColumn(nameColumn)) {
        ReportUnread(kNoTextText, nameColumn, table.GetColumnName(nameColumn));
        table.Close();
        return 3;
    }
    for (; move == CVyrDbRowSet::Moved; move = table.MoveNext()) {
        int32_t id = 0;
        if (!table.GetInt(idColumn, id))
            continue;  // a row without an id names nothing
        // The filter works only while reading: IgnoreSpecialId must be called before the read and
        // does not remove entries already loaded.
        if (m_ignoreSpecial && id == m_specialId)
            continue;
        CString name;
        table.GetText(nameColumn, name);
        // A row with id 17 and no name is shown as "(Id 17)", so every entry that is read has a
        // visible text.
        if (name.IsEmpty())
            name.Format(L"(Id %d)", id);
        // With a repeated id the map keeps the first name, while the two lists below take every
        // row. Rows with ids 5 and 5 give GetCount 1 but two names. The lists keep row order and
        // match each other by index.
        m_map.emplace(id, name);
        if (extraColumn != 0) {
            int32_t extra = 0;
            table.GetInt(extraColumn, extra);
            m_plusMap.emplace(id, std::make_pair(static_cast<int>(extra), name));
        }
        m_names.push_back(name);
        m_ids.push_back(id);
    }
    table.Close();
    // The loop ends both at the last row and on a failed move; this test tells a complete read
    // from a partial one.
    if (move == CVyrDbRowSet::MoveFailed) {
        CVyrDbConnection::PrintLastError(m_tableName);
        return 2;
    }
    return 0;
}

// An unknown id gives a reference to the member m_empty, which lives as long as the table object.
const CString& CVyrDbIdNameTable::GetName(int id) const {
    auto found = m_map.find(id);
    return found == m_map.end() ? m_empty : found->second;
}

const CString& CVyrDbIdNameTable::GetNameDash(int id) const {
    auto found = m_map.find(id);
    return found == m_map.end() ? Dash() : found->second;
}

int CVyrDbIdNameTable::GetId(const wchar_t* name) const {
    if (!name)
        return -1;
    // A linear search in ascending id, so of two entries with the same name the lower id is
    // returned.
    for (const auto& [id, text] : m_map)
        if (text == name)
            return id;
    return -1;
}

// A name already present keeps its id and the wanted one is ignored. A new entry lives in memory
// until the next Reset and gets no record in m_plusMap.
int CVyrDbIdNameTable::AddEntry(const CString& name, int wanted) {
    const int existing = GetId(name);
    if (existing != -1)
        return existing;
    int id = wanted;
    // A free wanted id is used as it is. Otherwise the search starts at the number of entries and
    // goes up: with ids 0, 1 and 3 and wanted 1 it starts at 3, finds it taken and returns 4. The
    // gap at 2 is not filled.
    if (wanted == -1 || m_map.count(wanted) != 0)
        for (id = static_cast<int>(m_map.size()); m_map.count(id) != 0; ++id) {
        }
    m_map.emplace(id, name);
    m_names.push_back(name);
    m_ids.push_back(id);
    return id;
}

void CVyrDbIdNameTable::IgnoreSpecialId(int id, bool ignore) {
    m_specialId = id;
    m_ignoreSpecial = ignore;
}

void CVyrDbIdNameTable::DumpTrace() const {
    TRACE(L"%s:\n", m_tableName.GetString());
    if (m_map.empty())
        TRACE(L"\t(empty)\n");
    // TRACE expands to nothing in release builds, which would leave the loop variable unused.
    for ([[maybe_unused]] const auto& entry : m_map)
        TRACE(L"\t%d\t%s\n", entry.first, entry.second.GetString());
}

// Service

CVyrDbIdNameService::CVyrDbIdNameService() {
    // Every slot gets an empty table at once, so IdNameTable can dereference it without a null
    // test even before the first read.
    for (auto& table : m_tables)
        table = std::make_unique<CVyrDbIdNameTable>();
}

CVyrDbIdNameService::~CVyrDbIdNameService() = default;

// The index must be below kTables; both callers see to that.
int CVyrDbIdNameService::ReadTable(unsigned index, CVyrDbConnection* connection) {
    if (index <= qSensor)
        return m_tables[index]->ReadData(connection, static_cast<qOrder>(index));
    const ServiceTable& table = kServiceTables[index];
    return m_tables[index]->ReadData(connection, table.name, table.id, table.text, table.extra);
}

int CVyrDbIdNameService::ReadData(CVyrDbConnection* connection) {
    if (!connection || !connection->StartSession())
        return 1;
    // ReadChanTypeTable only checks that a session is open, so it has to run after StartSession.
    // If it fails, no name table is read.
    int result = ReadChanTypeTable(connection);
    for (unsigned i = 0; result == 0 && i < kTables; ++i)
        result = ReadTable(kReadOrder[i], connection);
    connection->EndSession();
    return result;
}

int CVyrDbIdNameService::RefreshData(unsigned index, CVyrDbConnection* connection) {
    if (!connection || !connection->StartSession())
        return 1;
    // A bad index still passes through EndSession, which keeps the session use balanced. The type
    // bits of channels and sensors are not read again here.
    const int result = index < kTables ? ReadTable(index, connection) : 2;
    connection->EndSession();
    return result;
}

int CVyrDbIdNameService::ReadChanTypeTable(CVyrDbConnection* connection) {
    if (!connection || !connection->SessionOpen())
        return 1;
    m_channelTypes.clear();
    m_sensorTypes.clear();
    // Both tables are read alike, with the id in column 1 and the bits in column 2, each into its
    // own map.
    for (auto [table, map] : {std::pair<const wchar_t*, std::map<int, int>*>{L"ChannelProperty", &m_channelTypes},
                              {L"AppSignalProperty", &m_sensorTypes}}) {
        CVyrDbRowSet rows;
        if (!connection->OpenTableQuiet(rows, table)) {
            platform::db::TakeLastError();
            return 2;
        }
        CVyrDbRowSet::MoveResult move = rows.MoveNext();
        if (move == CVyrDbRowSet::MoveFailed || rows.GetColumnCount() < 3) {
            platform::db::TakeLastError();
            return 2;
        }
        for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
            int32_t id = 0, bits = 0;
            // A row counts only if both cells can be read; for a repeated id the first row wins.
            if (rows.GetInt(1, id) && rows.GetInt(2, bits))
                map->emplace(id, bits);
        }
    }
    return 0;
}

// Test the result before using it as an index: -1 converted to unsigned is out of range, and
// IdNameTable would then answer with slot 0, the modes.
int CVyrDbIdNameService::GetNameMatch(const CString& columnName) {
    for (const ColumnMatch& match : kColumnMatches)
        if (columnName == match.column)
            return match.index;
    return -1;
}

bool CVyrDbIdNameService::BuildLocaChanName(std::pair<int, int> locationChannel, CString& text) const {
    const CVyrDbIdNameTable& locations = IdNameTable(qLocation);
    const CVyrDbIdNameTable& channels = IdNameTable(qChannel);
    // An unknown id leaves text untouched and gives false.
    if (!locations.Contains(locationChannel.first) || !channels.Contains(locationChannel.second))
        return false;
    const CString& location = locations.GetName(locationChannel.first);
    const CString& channel = channels.GetName(locationChannel.second);
    // For location "Roof" and channel "X", bit 4 gives "Roof (X)", bit 2 gives "X (Roof)" and
    // neither gives "Roof X". Bit 4 is tested first, so it wins when both are set.
    if (ChannelIsFix(locationChannel.second))
        text.Format(L"%s (%s)", location, channel);
    else if (ChannelIsMix(locationChannel.second))
        text.Format(L"%s (%s)", channel, location);
    else
        text.Format(L"%s %s", location, channel);
    return true;
}

bool CVyrDbIdNameService::BuildInstrParName(std::pair<int, int> instrumentParameter, CString& text) const {
    const CVyrDbIdNameTable& instruments = IdNameTable(qInstrument);
    const CVyrDbIdNameTable& parameters = IdNameTable(qParameter);
    if (!instruments.Contains(instrumentParameter.first) || !parameters.Contains(instrumentParameter.second))
        return false;
    // Counts the parameters that belong to this instrument. With fewer than two the parameter name
    // would distinguish nothing, so the instrument name stands alone.
    unsigned count = 0;
    for (const auto& entry : parameters.ThePlusMap())
        if (entry.second.first == instrumentParameter.first)
            ++count;
    if (count < 2)
        text = instruments.GetName(instrumentParameter.first);
    else
        text.Format(L"%s %s", instruments.GetName(instrumentParameter.first),
                    parameters.GetName(instrumentParameter.second));
    return true;
}

// The array is indexed by qOrder, from qMode to qSensor. Unknown modes and sensors show a dash and
// unknown pairs an empty field, so the separators stay: with nothing known the text is "- /  /  /
// -".
void CVyrDbIdNameService::FormatClavisText(const int* clavis, CString& text) const {
    CString locaChan, instrPar;
    if (!BuildLocaChanName(std::make_pair(clavis[qLocation], clavis[qChannel]), locaChan))
        locaChan.Empty();
    if (!BuildInstrParName(std::make_pair(clavis[qInstrument], clavis[qParameter]), instrPar))
        instrPar.Empty();
    text.Format(L"%s / %s / %s / %s", IdNameTable(qMode).GetNameDash(clavis[qMode]), instrPar, locaChan,
                IdNameTable(qSensor).GetNameDash(clavis[qSensor]));
}

void CVyrDbIdNameService::FormatQIdx8Text(const int* key, CString& text) const {
    // The key begins with type and bench; the remaining parts have the order FormatClavisText
    // expects, hence the offset of 2.
    CString parts;
    FormatClavisText(key + 2, parts);
    text.Format(L"%s (%s): %s", IdNameTable(qType).GetNameDash(key[0]), IdNameTable(qBench).GetNameDash(key[1]), parts);
}

unsigned CVyrDbIdNameService::FillIpIdNameMap(int instrument, std::map<int, CString>& map) const {
    map.clear();
    if (!IdNameTable(qInstrument).Contains(instrument))
        return 0;
    // The extra column of the parameter table is the owning instrument, so entry.first selects its
    // parameters.
    for (const auto& [id, entry] : IdNameTable(qParameter).ThePlusMap())
        if (entry.first == instrument)
            map.emplace(id, entry.second);
    return static_cast<unsigned>(map.size());
}

// An unknown channel has no bits set, so every ChannelIs test on it is false and its name is built
// in the plain form.
int CVyrDbIdNameService::ChannelResampType(int channel) const {
    auto found = m_channelTypes.find(channel);
    return found == m_channelTypes.end() ? 0 : found->second;
}

int CVyrDbIdNameService::SensorType(int signal) const {
    auto found = m_sensorTypes.find(signal);
    return found == m_sensorTypes.end() ? 0 : found->second;
}
