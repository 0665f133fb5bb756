/*
 * Holds curve limits and single-value limits in maps sorted by key, each with a key set that grows
 * with every insertion. For curve limits SetValues also leaves a mark, and WriteData visits only
 * the marked keys, sending their values as statement parameters. A mark disappears when its key is
 * written, so a failed key is tried again by the next write. ReadData should come before
 * WriteData, because it finds out whether the limit type columns exist and the UPDATE text depends
 * on that. Single-value limits carry no marks and are not written back here.
 */
#include "databases/VyrDbLimitTables.h"

#include "databases/VyrDbConnection.h"

#include "Bellcove/PrWin.h"

using platform::db::Value;

namespace {

// The order is that of the parts in QIdx8. WriteData builds its WHERE clause from these names and
// fills the placeholders from key.part in turn, so a changed order would select the wrong rows.
const wchar_t* const kKeyColumns[8] = {L"TypeId",    L"BenchId",    L"ModeId",       L"InstrumentId",
                                       L"AnaChanId", L"LocationId", L"InstrParamId", L"ApplicationSignalId"};

// A NULL or unreadable integer cell reads as 0.
int32_t IntOrZero(const CVyrDbRowSet& rows, unsigned ordinal) {
    int32_t value = 0;
    if (!rows.GetInt(ordinal, value))
        return 0;
    return value;
}

void FormatError(const wchar_t* what) {
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"Table format error:\n\t%s\n", what);
}

}  // namespace

bool CVyrDbLimCValueTable::ReadData(CVyrDbConnection* connection) {
    // Clearing comes before any check, so a failed read does not leave the previous table behind.
    // Marks of edits not yet written are lost as well.
    m_table.clear();
    m_keys.clear();
    m_marks.clear();
    if (!connection || !connection->StartSession())
        return false;
    CVyrDbRowSet rows;
    if (!connection->OpenTableQuiet(rows, L"LimCValue")) {
        CVyrDbConnection::PrintLastError(nullptr);
        return false;
    }
    CVyrDbRowSet::MoveResult move = rows.MoveNext();
    if (move == CVyrDbRowSet::MoveFailed || rows.GetColumnCount() <= 11) {
        // A failed move has its own database error; the format message is only for a table with
        // too few columns.
        if (move != CVyrDbRowSet::MoveFailed)
            FormatError(L"LimCValue has fewer than eleven columns.");
        CVyrDbConnection::PrintLastError(nullptr);
        return false;
    }
    // 64-bit columns are accepted besides the shorter ones. A cell that GetInt cannot deliver then
    // reads as 0.
    for (unsigned ordinal = 1; ordinal <= 11; ++ordinal)
        if (!rows.IsShortOrIntColumn(ordinal) && rows.GetColumnKind(ordinal) != platform::db::ColumnKind::Integer64) {
            FormatError(L"a key or bound column of LimCValue holds no integers.");
            return false;
        }
    // Set back on each read, since the object may have held a table with another layout before.
    m_limitTypeColumn = 0;
    // The pair is found by the name of its first column, so it may stand at any ordinal. WriteData
    // also uses the result to choose its statement.
    for (unsigned ordinal = 1; ordinal < rows.GetColumnCount(); ++ordinal)
        if (rows.GetColumnName(ordinal) == L"LimitType" && rows.IsInt32Column(ordinal))
            m_limitTypeColumn = static_cast<int>(ordinal);
    // The fixed-limit reference follows the limit type; without it the pair is missing.
    if (m_limitTypeColumn != 0 && !rows.IsInt32Column(static_cast<unsigned>(m_limitTypeColumn) + 1))
        m_limitTypeColumn = 0;
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        // Ordinals 1 to 8 fill parts 0 to 7, so this part of the layout is fixed by position, not
        // by column name.
        QIdx8 key;
        for (unsigned part = 0; part < 8; ++part)
            key.part[part] = IntOrZero(rows, part + 1);
        QVLimCValue value;
        value.EvalOn = IntOrZero(rows, 9);
        value.MinBoundIdx = IntOrZero(rows, 10);
        value.MaxBoundIdx = IntOrZero(rows, 11);
        if (m_limitTypeColumn != 0) {
            value.LimitType = IntOrZero(rows, static_cast<unsigned>(m_limitTypeColumn));
            value.FixLimitIdx = IntOrZero(rows, static_cast<unsigned>(m_limitTypeColumn) + 1);
        } else {
            // Type 0 keeps WriteData from reporting a fixed limit that cannot be stored. The
            // reference is -1 rather than 0 so that a search for polygon 0 does not find every
            // entry.
            value.LimitType = 0;
            value.FixLimitIdx = -1;
        }
        // If two rows have the same key, the values of the first one are kept.
        m_table.emplace(key, value);
        m_keys += key;
    }
    if (move == CVyrDbRowSet::MoveFailed) {
        CVyrDbConnection::PrintLastError(nullptr);
        return false;
    }
    return true;
}

bool CVyrDbLimCValueTable::ResetValues(const QIdx8& key, const QVLimCValue& value) {
    auto found = m_table.find(key);
    if (found == m_table.end())
        return false;
    found->second = value;
    // Without its mark the key is passed over by the next WriteData.
    m_marks.erase(key);
    return true;
}

// The mark decides the statement used later: 2 leads to an INSERT followed by an UPDATE, 1 to an
// UPDATE alone. Values are not compared, so setting equal ones marks the key too.
void CVyrDbLimCValueTable::SetValues(const QIdx8& key, const QVLimCValue& value) {
    auto found = m_table.find(key);
    if (found == m_table.end()) {
        m_table.emplace(key, value);
        m_keys += key;
        auto mark = m_marks.find(key);
        if (mark == m_marks.end())
            m_marks[key] = 2;
        else if (mark->second != 2)
            mark->second = 1;
        return;
    }
    found->second = value;
    // The index operator creates a missing mark as 0, which then becomes 1. A mark of 2 must stay,
    // because the row is not yet in the database: a new key set twice before a write is still
    // inserted.
    int& mark = m_marks[key];
    if (mark != 2)
        mark = 1;
}

// After the session has started nothing returns before EndSession, so its use stays balanced even
// when statements fail.
bool CVyrDbLimCValueTable::WriteData(CVyrDbConnection* connection) {
    if (!connection || !connection->StartSession())
        return false;
    const bool withLimitType = m_limitTypeColumn != 0;
    CString selection;
    // Gives "WHERE [TypeId] = ? AND [BenchId] = ?" and so on, with eight placeholders for the key
    // parts.
    for (unsigned part = 0; part < 8; ++part) {
        CString condition;
        condition.Format(part == 0 ? L"WHERE [%s] = ?" : L" AND [%s] = ?", kKeyColumns[part]);
        selection += condition;
    }
    int errors = 0;
    // Collected separately because m_marks is being iterated; it replaces the marks at the end.
    std::map<QIdx8, int> failed;
    // Returns false in every case, so that it can stand behind || in the two helpers below.
    auto fail = [&](const CString& text) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"Query failure:\n\t%s\n", text);
        CVyrDbConnection::PrintLastError(L"LimCValues");
        ++errors;
        return false;
    };
    auto run = [&](const CString& text, const std::vector<Value>& parameters) {
        CVyrDbRowSet command;
        return connection->Database().QueryBracketed(command.Statement(), text.GetString(), parameters) || fail(text);
    };
    // The update is the same statement for every key: prepared once, run with each key's values.
    const CString update =
        withLimitType
            ? L"UPDATE [LimCValue] SET [LimitType] = ?, [MinBoundIdx] = ?, [MaxBoundIdx] = ?, "
              L"[FixLimitIdx] = ?, [EvalOn] = ? " +
                  selection + L";"
            : L"UPDATE [LimCValue] SET [MinBoundIdx] = ?, [MaxBoundIdx] = ?, [EvalOn] = ? " + selection + L";";
    platform::db::Statement prepared;
    bool preparedOnce = false;
    // Preparing waits for the first update, so a write without marks prepares nothing. If
    // translating or preparing fails, the same text is run as a single statement and the next key
    // tries to prepare again.
    auto runUpdate = [&](const std::vector<Value>& parameters) {
        if (!preparedOnce) {
            std::wstring sql;
            preparedOnce = connection->Database().Dialect().Translate(update.GetString(), sql) &&
                           prepared.Prepare(connection->Database(), sql);
            if (!preparedOnce)
                return run(update, parameters);
        }
        return prepared.Execute(parameters) || fail(update);
    };
    for (const auto& [key, mark] : m_marks) {
        auto entry = m_table.find(key);
        // A mark without a table entry has nothing to write and is dropped, as it does not enter
        // the failed map.
        if (entry == m_table.end())
            continue;
        const QVLimCValue& value = entry->second;
        std::vector<Value> keyValues;
        for (int32_t part : key.part)
            keyValues.emplace_back(part);
        bool written = true;
        if (mark == 2) {
            // Eleven values in the column order of the INSERT: the key parts, then EvalOn and the
            // two bounds.
            std::vector<Value> row = keyValues;
            for (int32_t field : {value.EvalOn, value.MinBoundIdx, value.MaxBoundIdx})
                row.emplace_back(field);
            written =
                run(L"INSERT INTO [LimCValue] ([TypeId], [BenchId], [ModeId], [InstrumentId], [AnaChanId], "
                    L"[LocationId], [InstrParamId], [ApplicationSignalId], [EvalOn], [MinBoundIdx], [MaxBoundIdx]) "
                    L"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                    row);
        }
        // The update also follows a successful insert, since the INSERT does not carry LimitType
        // and FixLimitIdx. After a failed insert it is skipped.
        if (written) {
            std::vector<Value> assigned;
            if (withLimitType) {
                // The order must be that of the placeholders in the UPDATE text, where EvalOn
                // comes last, unlike in the INSERT.
                for (int32_t field :
                     {value.LimitType, value.MinBoundIdx, value.MaxBoundIdx, value.FixLimitIdx, value.EvalOn})
                    assigned.emplace_back(field);
            } else {
                // Without the column the limit type cannot be stored; the bounds and the
                // evaluation switch still are.
                for (int32_t field : {value.MinBoundIdx, value.MaxBoundIdx, value.EvalOn})
                    assigned.emplace_back(field);
            }
            // The WHERE clause ends the statement, so the key values go last: 5 + 8 = 13
            // parameters with the limit type, 3 + 8 = 11 without.
            assigned.insert(assigned.end(), keyValues.begin(), keyValues.end());
            written = runUpdate(assigned);
            // The bounds are stored by now, but the limit type is not. The key counts as failed
            // and keeps its mark, so the caller is told that the entry is incomplete.
            if (written && !withLimitType && value.LimitType > 0) {
                PrWin::Output(
                    PrWin::CatParameterDataBase, PrWin::StyleLine,
                    L"Table format error:\n\tcannot insert fixed limits into LimCValues table, no appropriate "
                    L"columns. Please update data base!\n");
                ++errors;
                written = false;
            }
        }
        if (!written)
            failed[key] = mark;
    }
    connection->EndSession();
    m_marks = std::move(failed);
    // Each key adds at most one error, because a failed step skips the ones after it.
    if (errors > 0) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%d errors occured while updating curve limit table. See output window for details.\n", errors);
        return false;
    }
    return true;
}

bool CVyrDbLimCValueTable::GetValues(const QIdx8& key, QVLimCValue& value) const {
    auto found = m_table.find(key);
    if (found == m_table.end())
        return false;
    value = found->second;
    return true;
}

// The search begins at position itself, so to go on after a hit the caller must advance the
// iterator first. Without a hit position stays where it was and does not become the end. It must
// be an iterator of this table's map.
bool CVyrDbLimCValueTable::FindNextPolygonReference(int polygon, TableMap::const_iterator& position, int kind) const {
    for (auto entry = position; entry != m_table.end(); ++entry) {
        const QVLimCValue& value = entry->second;
        const bool bound = (kind == -1 || kind == 1) && (value.MinBoundIdx == polygon || value.MaxBoundIdx == polygon);
        const bool fixed = (kind == -1 || kind == 2) && value.FixLimitIdx == polygon;
        if (bound || fixed) {
            position = entry;
            return true;
        }
    }
    return false;
}

unsigned CVyrDbLimCValueTable::UsageCount(const CQIdx8Set& set, unsigned& otherTypes, unsigned& typeOne) const {
    otherTypes = 0;
    typeOne = 0;
    // Type 1 is counted apart and all other types, 0 included, together: entries of types 0, 1, 1
    // and 2 give typeOne 2, otherTypes 2 and the result 4.
    for (const auto& [key, value] : m_table)
        if (set.contains(key))
            ++(value.LimitType == 1 ? typeOne : otherTypes);
    return otherTypes + typeOne;
}

// Walks the table, not the set, so the keys come out in ascending order and keys of the set
// without an entry are left out. A limitType of -1 takes every type.
unsigned CVyrDbLimCValueTable::CollectKeys(const CQIdx8Set& set, std::list<QIdx8>& keys, int limitType) const {
    keys.clear();
    for (const auto& [key, value] : m_table)
        if (set.contains(key) && (limitType == -1 || value.LimitType == limitType))
            keys.push_back(key);
    return static_cast<unsigned>(keys.size());
}

bool CVyrDbLimSValueTable::ReadData(CVyrDbConnection* connection) {
    m_table.clear();
    m_keys.clear();
    if (!connection || !connection->Connected())
        return false;
    CVyrDbRowSet rows;
    // Naming the columns fixes their ordinals whatever their order in the database. They are
    // listed alphabetically, and the reads below depend on exactly this order.
    if (!connection->Database().QueryBracketed(
            rows.Statement(),
            L" \tSELECT \t\t[AnaChanId], \t\t[ApplicationSignalId], \t\t[BenchId], \t\t[EvalOn], \t\t[InstrParamId], "
            L"\t\t[InstrumentId], \t\t[LocationId], \t\t[MaxBound], \t\t[MinBound], \t\t[ModeId], \t\t[TypeId] "
            L"\t\tFROM "
            L"[LimSValue]")) {
        CVyrDbConnection::PrintLastError(nullptr);
        return false;
    }
    for (CVyrDbRowSet::MoveResult move = rows.MoveNext(); move != CVyrDbRowSet::EndOfRowSet; move = rows.MoveNext()) {
        if (move == CVyrDbRowSet::MoveFailed) {
            CVyrDbConnection::PrintLastError(nullptr);
            return false;
        }
        // Puts the alphabetical ordinals into key order: type is 11, bench 3, mode 10, instrument
        // 6, channel 1, location 7, parameter 5 and sensor 2.
        QIdx8 key(IntOrZero(rows, 11), IntOrZero(rows, 3), IntOrZero(rows, 10), IntOrZero(rows, 6), IntOrZero(rows, 1),
                  IntOrZero(rows, 7), IntOrZero(rows, 5), IntOrZero(rows, 2));
        QVLimSValue value;
        value.EvalOn = IntOrZero(rows, 4);
        // MaxBound is column 8 and MinBound column 9, so the ordinals run against the usual order
        // of the pair.
        for (auto [ordinal, bound] : {std::pair<unsigned, float*>{9, &value.MinBound}, {8, &value.MaxBound}}) {
            *bound = 0.0f;
            // NULL leaves the bound at 0. Only a cell that holds something GetFloat refuses ends
            // the read, and both containers are then emptied so that no part of the table is used.
            if (!rows.IsNull(ordinal) && !rows.GetFloat(ordinal, *bound)) {
                FormatError(L"a bound of LimSValue is no finite 32-bit number.");
                m_table.clear();
                m_keys.clear();
                return false;
            }
        }
        m_table.emplace(key, value);
        m_keys += key;
    }
    return true;
}

bool CVyrDbLimSValueTable::GetValues(const QIdx8& key, QVLimSValue& value) const {
    auto found = m_table.find(key);
    if (found == m_table.end())
        return false;
    value = found->second;
    return true;
}

// Changes memory only, and the next ReadData discards it.
void CVyrDbLimSValueTable::SetValues(const QIdx8& key, const QVLimSValue& value) {
    auto found = m_table.find(key);
    if (found == m_table.end()) {
        m_table.emplace(key, value);
        m_keys += key;
        return;
    }
    found->second = value;
}
