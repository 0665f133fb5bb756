/*
 * Keeps one default key in step with a database table, with the in-memory copy standing between
 * reading and writing. ReadTable fills the key and the flag saying that its row exists;
 * WriteDefaultKey uses that flag to choose its SQL statement, so a read should come first.
 * ProposeDefaultKey touches neither the database nor the members: its result takes effect only
 * once a caller hands it to SetDefaultKey and writes it. Failures are reported in the output
 * window and returned as false.
 */
#include "basic-modules/ExternalErrorTable.h"

#include "Dunmere/QtParamInstance.h"

#include "file-services/FileNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

namespace stemwood {

namespace {

constexpr unsigned kParts = 6;

void Say(PrWin::Style style, const CString& text) {
    PrWin::Output(text.GetString(), PrWin::CatParameterDataBase, style);
}

// The name lookups may yield null, which must not reach a %s conversion; an empty text prints in
// its place.
const wchar_t* NameOr(const wchar_t* name) { return name != nullptr ? name : L""; }

}  // namespace

// On success the caller owns the open session and must call EndSession and then CloseConnection on
// each of its exits. On failure both are already done here, so callers just return false.
bool CExternalErrorTable::Open() {
    CString path = m_databasePath;
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    if (m_connection.OpenAccessDb(path) && m_connection.StartSession())
        return true;
    CVyrDbConnection::PrintLastError(nullptr);
    m_connection.EndSession();
    m_connection.CloseConnection();
    CString line;
    line.Format(L"Error when opening parameter data base file %s\n", path.GetString());
    Say(PrWin::StyleWarning, line);
    return false;
}

bool CExternalErrorTable::ReadTable(bool print) {
    // Cleared before opening, so a failed open also reports no default row. The key itself is not
    // reset and keeps its former value when no row with Id 0 turns up.
    m_defaultExists = false;
    if (!Open())
        return false;
    CString path = m_databasePath;
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    CVyrDbRowSet table;
    const int columns = m_connection.OpenTable(table, L"ExternalError", false);
    if (columns == -2) {
        // The table opened but its first row could not be fetched.
        CVyrDbConnection::PrintLastError(nullptr);
        m_connection.EndSession();
        m_connection.CloseConnection();
        CString line;
        line.Format(L"Error when reading \u201CExternalError\u201D table from %s\n", path.GetString());
        Say(PrWin::StyleWarning, line);
        return false;
    }
    if (columns < 1 || columns < static_cast<int>(kParts) + 3) {
        CVyrDbConnection::PrintLastError(nullptr);
        m_connection.EndSession();
        m_connection.CloseConnection();
        CString line;
        line.Format(L"Error when opening \u201CExternalError\u201D table from %s\n", path.GetString());
        Say(PrWin::StyleWarning, line);
        return false;
    }
    if (print)
        Say(PrWin::StyleLine, L"Content of \u201CExternalError\u201D table:\n\n");
    const CQtParamInstance instance;
    // An empty table skips the loop and still counts as a successful read, with no default row.
    for (bool more = table.OnRow(); more;) {
        int32_t values[kParts + 2] = {};
        // Columns count from 1, the array from 0: values[0] is the Id, values[1] the error code
        // and values[2] to values[7] the six key parts. A column that yields no integer becomes
        // -1, so it can't be mistaken for Id 0.
        for (unsigned i = 0; i < kParts + 2; ++i)
            if (!table.GetInt(i + 1, values[i]))
                values[i] = -1;
        if (print) {
            CString line;
            line.Format(L"%d: %d (%s \u2016 %s \u2016 %s \u2016 %s \u2016 %s \u2016 %s)\n", values[0], values[1],
                        NameOr(instance.ModeName(values[2])), NameOr(instance.InstrumentName(values[3])),
                        NameOr(instance.ChannelName(values[4])), NameOr(instance.LocationName(values[5])),
                        NameOr(instance.InstrumentParamName(values[6])),
                        NameOr(instance.ApplicationSignalName(values[7])));
            Say(PrWin::StyleLine, line);
        }
        if (values[0] == 0) {
            m_defaultKey = CClavis(values[2], values[3], values[4], values[5], values[6], values[7]);
            m_defaultExists = true;
        }
        const CVyrDbRowSet::MoveResult moved = table.MoveNext();
        // A failed move is kept apart from the normal end of the table. A default row met before
        // the failure stays in the members although the result is false.
        if (moved == CVyrDbRowSet::MoveFailed) {
            CVyrDbConnection::PrintLastError(nullptr);
            CString line;
            line.Format(L"Error when reading \u201CExternalError\u201D table from %s\n", path.GetString());
            Say(PrWin::StyleWarning, line);
            table.Close();
            m_connection.EndSession();
            m_connection.CloseConnection();
            return false;
        }
        more = moved == CVyrDbRowSet::Moved;
    }
    if (print)
        Say(PrWin::StyleLine, L"End of \u201CExternalError\u201D table.\n\n");
    table.Close();
    m_connection.EndSession();
    m_connection.CloseConnection();
    return true;
}

bool CExternalErrorTable::WriteDefaultKey() {
    if (!Open())
        return false;
    std::vector<platform::db::Value> values;
    // The parts are bound by position, so their order in the key must match the column order in
    // both statements below.
    for (unsigned i = 0; i < kParts; ++i)
        values.emplace_back(m_defaultKey[i]);
    // Rests on the last read or write, not on a fresh query: without a preceding ReadTable an
    // existing row would be met with an INSERT.
    const bool update = m_defaultExists;
    CVyrDbRowSet command;
    bool done = false;
    if (update) {
        done =
            m_connection.ExecuteCommand(command,
                                        L"UPDATE [ExternalError] SET [ModeId]=?, [InstrumentId]=?, [AnaChannelId]=?, "
                                        L"[LocationId]=?, [InstrParamId]=?, [ApplicationSignalId]=? WHERE [Id]=0;",
                                        values);
    } else {
        // Id 0 and error code 0 go in front of the six parts, giving the eight values for the
        // eight placeholders of the INSERT.
        values.insert(values.begin(), {platform::db::Value(0), platform::db::Value(0)});
        done = m_connection.ExecuteCommand(
            command,
            L"INSERT INTO [ExternalError] ([Id], [ErrorCode], [ModeId], [InstrumentId], [AnaChannelId], [LocationId], "
            L"[InstrParamId], [ApplicationSignalId]) VALUES (?, ?, ?, ?, ?, ?, ?, ?);",
            values);
    }
    if (!done)
        CVyrDbConnection::PrintLastError(nullptr);
    command.Close();
    m_defaultExists = done || update;
    m_connection.EndSession();
    m_connection.CloseConnection();
    return done;
}

CClavis CExternalErrorTable::ProposeDefaultKey(const CQtParamInstance& instance) {
    // The two parts set to 9000 are final; the four at -1 are searched for below and keep -1 if
    // their table is empty.
    CClavis key(-1, 9000, -1, -1, 9000, -1);
    for (const auto& [id, name] : instance.Mode()) {
        const auto property = instance.ModeProperty().find(id);
        // Assigned before the test, so the first mode with the function flag wins and, if none has
        // it, the last mode remains.
        key[Clavis::qMode] = id.part[0];
        if (property != instance.ModeProperty().end() &&
            (property->second.ModeTypeFlags & QVModeProps::modeFunction) != 0)
            break;
    }
    // Three choices in falling order: the first location with property flag 4, the last one whose
    // class has bit 4, the last one at all. With ids 1, 2, 3, no flag and the class bit on 2 only,
    // the loop leaves 3 in the key and 2 in `third`, and 2 is taken.
    int third = -1;
    bool flagged = false;
    for (const auto& [id, name] : instance.Location()) {
        const int location = id.part[0];
        key[Clavis::qLocation] = location;
        if ((instance.LocationPropertyFlag(location) & 4u) != 0) {
            flagged = true;
            break;
        }
        const auto property = instance.LocationProperty().find(id);
        if (property != instance.LocationProperty().end() && (property->second.LocationClass & 4) != 0)
            third = location;
    }
    if (!flagged && third >= 0)
        key[Clavis::qLocation] = third;
    // The first channel with resampling type 0 wins, otherwise the last channel.
    for (const auto& [id, name] : instance.Channel()) {
        key[Clavis::qChannel] = id.part[0];
        if (instance.ChannelResamplingType(id.part[0]) == 0)
            break;
    }
    // No break here, so the last match of each kind counts. A unit match beats a sensor type match
    // even at a lower id; with neither, the part is -1.
    int byUnit = -1, byType = -1;
    for (const auto& [id, name] : instance.ApplicationSignal()) {
        const auto property = instance.AppSignalProperty().find(id);
        if (property == instance.AppSignalProperty().end())
            continue;
        if (property->second.UnitIndex < 5)
            byUnit = id.part[0];
        if (property->second.SensorType == 4)
            byType = id.part[0];
    }
    key[Clavis::qSensor] = byUnit >= 0 ? byUnit : byType;
    return key;
}

}  // namespace stemwood
