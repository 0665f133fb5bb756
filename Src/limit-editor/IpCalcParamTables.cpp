/*
 * Loads the calculation parameters of instruments and instrument parameters from the database into
 * pooled records, and writes edits back. Load() reads the instrument tables first, because both
 * entry readers look up instruments in them; it then takes the IpCalcParameter layout or, failing
 * that, the older key and value tables, and last indexes which entries refer to which polygon. The
 * edit methods hand a copy to a replaceable dialog, write the result in one transaction and change
 * the records in memory only after the commit. The lists hold plain pointers into the pools, so a
 * new Load() ends the use of earlier entries.
 */
#include "limit-editor/IpCalcParamTables.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/KestrimStrings.h"

#include "databases/VyrDbConnection.h"
#include "limit-editor/DbSession.h"

#include "Bellcove/PrWin.h"

#include "platform/core/LibraryStrings.h"

namespace {

// Given as InstrumentId to key rows of the older layout that carry no InstrParamId. FindEntryByRow
// compares the instrument too, so only the value table read for this instrument id can fill such
// entries.
constexpr int kInstrumentOfUnkeyedRows = 9600;
// Inclusive. Value columns start at ordinal 2, so at most 250 of them are read from one table.
constexpr unsigned kLastValueColumn = 251;
// The name kinds handed to the document's IdNameService; the parameter names must be refreshed
// after a write to InstrumentParam.
constexpr unsigned kInstrumentNames = 1;
constexpr unsigned kIpParamNames = 4;

using kestrim::Session;

void ReportError() { CVyrDbConnection::PrintLastError(nullptr); }

// Opens the table and moves to its first row. Quietly false when it cannot be opened; false with
// the last error when the first row cannot be fetched or it has fewer columns than `columns`
// (counted with the bookmark).
bool OpenRows(CVyrDbConnection& connection, CVyrDbRowSet& rows, const wchar_t* name, unsigned columns, bool& opened,
              CVyrDbRowSet::MoveResult& move) {
    // `opened` lets the caller tell the two failures apart: when it is true the error has already
    // been reported here, when it is false nothing has been said yet.
    opened = connection.OpenTableQuiet(rows, name);
    if (!opened)
        return false;
    // The first row is fetched here, so callers must use the current row before they call MoveNext
    // again. An empty table is a success, with `move` at the end of the row set.
    move = rows.MoveNext();
    // The bookmark is column 0, so a caller that passes 4 is sure of ordinals 1 to 3.
    if (move == CVyrDbRowSet::MoveFailed || rows.GetColumnCount() < columns) {
        // A failed move has its own last error, which must not be overwritten; only the missing
        // columns need one made here.
        if (move != CVyrDbRowSet::MoveFailed)
            platform::db::SetLastError(connection.Dialect().Name(), std::wstring(L"Too few columns in ") + name);
        ReportError();
        rows.Close();
        return false;
    }
    return true;
}

// NULL and unreadable values both come back as -1, the same mark the records use for "no id".
// Callers that must skip such rows call GetInt themselves.
int32_t IntAt(const CVyrDbRowSet& rows, unsigned ordinal) {
    int32_t value = -1;
    return rows.GetInt(ordinal, value) ? value : -1;
}

bool Execute(CVyrDbConnection& connection, const wchar_t* statement, const std::vector<platform::db::Value>& values) {
    return connection.Database().ExecuteBracketed(statement, values);
}

// Takes the place of a dialog until one is installed: it prints which dialog is needed and returns
// a default answer, so callers can run Dialog() without testing for an empty function.
CIpCalcParamTables::EditAnswer NotAvailable(CIpCalcParamTables::EditRequest&) {
    PrWin::Output(platform::FormatLibraryString(kestrim::kNeedsWindowLibrary, {L"CEditSubparamsDialog"}) + L"\n",
                  PrWin::CatParameterDataBase, PrWin::StyleStandard);
    return {};
}

// One dialog serves all table objects. Being local to the function, it is constructed on first
// use, so it can be installed during static initialization as well.
CIpCalcParamTables::EditDialog& Dialog() {
    static CIpCalcParamTables::EditDialog dialog = NotAvailable;
    return dialog;
}

// A copy of an entry to edit; its values go back to the pool when it ends.
struct EntryCopy {
    // Assign also takes over the entry's ValuePool, so values added to the copy while editing come
    // from the same pool.
    explicit EntryCopy(const CIpParamEntry& entry) { copy.Assign(entry); }
    ~EntryCopy() { copy.Clear(); }
    // A second holder of the same value pointers would give them back to the pool twice.
    EntryCopy(const EntryCopy&) = delete;
    EntryCopy& operator=(const EntryCopy&) = delete;
    CIpParamEntry copy;
};

// The definition of the entry's instrument, or null with a warning.
const CInstrCalcParamDef* DefinitionOrWarning(const CInstrCalcParamDef* definition, int instrument) {
    if (!definition)
        PrWin::Output(
            PrWin::CatParameterDataBase, PrWin::StyleWarning,
            platform::FormatLibraryString(kestrim::kNoCalcParamDefinition, {std::to_wstring(instrument).c_str()}) +
                L"\n");
    return definition;
}

// Runs `write` on the document's working copy in one transaction: false when there is no
// connection or working copy or the session does not open, and false with the last error
// reported when a statement or the commit fails (the tables stay as they were).
template <class Write>
bool WriteInOneTransaction(CKestrimDoc& document, CVyrParamDbConnection* connection, const Write& write) {
    if (!connection || !document.EnsureWorkingCopy())
        return false;
    Session session(connection);
    if (!session.Open())
        return false;
    // Declared after the session and therefore destroyed before it: the transaction ends while the
    // session is still open.
    platform::db::Transaction transaction(connection->Database());
    // The order of the tests matters: nothing is written unless the transaction started, and
    // nothing is committed unless `write` succeeded.
    if (!transaction.Started() || !write(*connection) || !transaction.Commit()) {
        ReportError();
        return false;
    }
    return true;
}

}  // namespace

// ---- Pooled records ----

void ResetPooled(CCalcParamValue& value) { value.Reset(); }

// Unlike Clear(), this drops the value pointers without giving them back and also unlinks the
// pool. Until TakeEntry or Assign links one again, GetOrAddValue can find values but not add them.
void ResetPooled(CIpParamEntry& entry) {
    entry.InstrumentId = entry.IpParamId = entry.KeyRowId = entry.ModeId = entry.TypeId = entry.BenchId = -1;
    entry.Values.clear();
    entry.ValuePool = nullptr;
}

// The emptied table name matters for reuse: ReadValueTable takes an empty name as "no table",
// whereas a leftover name would load another instrument's values.
void ResetPooled(CInstrCalcParamDef& definition) {
    definition.InstrumentId = -1;
    definition.ParamIds.clear();
    definition.ValueTableName.Empty();
}

// ---- CIpParamEntry ----

CCalcParamValue* CIpParamEntry::FindValue(int id) const {
    for (CCalcParamValue* value : Values)
        if (value->Id == id)
            return value;
    return nullptr;
}

// Keeps at most one value per id in an entry. The result is null only when the value is missing
// and the entry has no pool to take one from.
CCalcParamValue* CIpParamEntry::GetOrAddValue(int id) {
    if (CCalcParamValue* value = FindValue(id))
        return value;
    if (!ValuePool)
        return nullptr;
    CCalcParamValue* value = ValuePool->Add();
    value->Owner = this;
    value->Id = id;
    Values.push_back(value);
    return value;
}

// Gives the values back but keeps ValuePool, so the entry can be filled again at once.
void CIpParamEntry::Clear() {
    InstrumentId = IpParamId = KeyRowId = ModeId = TypeId = BenchId = -1;
    if (ValuePool)
        for (CCalcParamValue* value : Values)
            ValuePool->GiveBack(value);
    Values.clear();
}

// Makes a deep copy: each entry ends up with value records of its own, so both can later give
// theirs back independently.
void CIpParamEntry::Assign(const CIpParamEntry& other) {
    // Clearing first would give back the very values that are about to be copied.
    if (&other == this)
        return;
    Clear();
    InstrumentId = other.InstrumentId;
    IpParamId = other.IpParamId;
    KeyRowId = other.KeyRowId;
    ModeId = other.ModeId;
    TypeId = other.TypeId;
    BenchId = other.BenchId;
    // Must follow Clear(), which returns the old values to the old pool, and precede the loop,
    // where GetOrAddValue draws from the new one.
    ValuePool = other.ValuePool;
    for (const CCalcParamValue* value : other.Values)
        if (CCalcParamValue* own = GetOrAddValue(value->Id))
            own->Assign(*value);
}

// ---- CIpCalcParamTables ----

CIpCalcParamTables::EditDialog CIpCalcParamTables::InstallEditDialog(EditDialog dialog) {
    EditDialog previous = std::move(Dialog());
    // An empty function restores the default, so the stored dialog stays callable.
    Dialog() = dialog ? std::move(dialog) : EditDialog(NotAvailable);
    return previous;
}

CIpCalcParamTables::CIpCalcParamTables(CKestrimDoc& document) : m_document(document) {}
CIpCalcParamTables::~CIpCalcParamTables() = default;

CVyrParamDbConnection* CIpCalcParamTables::GetConnection() const { return m_document.Connection(); }

// Entries should be taken through here: without the pool link GetOrAddValue returns null, and the
// readers use its result unchecked. The entry pool keeps ownership; the caller only adds the
// pointer to a list.
CIpParamEntry* CIpCalcParamTables::TakeEntry() {
    CIpParamEntry* entry = m_entryPool.Add();
    entry->ValuePool = &m_valuePool;
    return entry;
}

// False only when the session does not open. Tables that are missing or cannot be read still count
// as a load, with fewer or no entries and the layout flags left false as needed.
bool CIpCalcParamTables::Load() {
    m_currentLayout = false;
    m_olderLayout = false;
    m_valuePool.Reset();
    m_entryPool.Reset();
    m_general.clear();
    m_specific.clear();
    CVyrParamDbConnection* connection = GetConnection();
    {
        // One use of the session for the whole load: the caller's use stays counted.
        Session session(connection);
        if (!session.Open())
            return false;
        // Has to run first: it fills the map from instrument parameter to instrument, and the
        // definitions whose value tables ReadOlderLayout goes through.
        ReadInstrumentTables(*connection);
        // An IpCalcParameter table that opens but is empty counts as the current layout; the older
        // tables are tried only when it cannot be opened, its first fetch fails or it lacks
        // columns.
        if (!ReadIpCalcParameter(*connection))
            ReadOlderLayout(*connection);
    }
    // Reads the finished general list, so it comes after whichever layout was loaded.
    BuildPolygonUsage();
    return true;
}

// Reads three tables in turn: the parameter ids per instrument, the value table name per
// instrument, and the instrument of each instrument parameter. A failure ends the method and
// leaves the later tables unread; what was read before it stays.
void CIpCalcParamTables::ReadInstrumentTables(CVyrParamDbConnection& connection) {
    m_definitionPool.Reset();
    m_definitions.clear();
    // Nothing of an earlier database stays, also when the tables cannot be read.
    m_ipToInstrument.clear();
    CVyrDbRowSet rows;
    bool opened = false;
    CVyrDbRowSet::MoveResult move = CVyrDbRowSet::EndOfRowSet;
    if (!OpenRows(connection, rows, L"InstrCalcParameter", 4, opened, move))
        return;
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        int32_t instrument = -1, parameter = -1;
        // A row without both ids names nothing.
        if (!rows.GetInt(1, instrument) || !rows.GetInt(3, parameter))
            continue;
        CInstrCalcParamDef* definition = FindInstrDef(instrument);
        if (!definition) {
            definition = m_definitionPool.Add();
            definition->InstrumentId = instrument;
            m_definitions.push_back(definition);
        }
        // A set, so repeated rows do no harm: the rows (5, 10), (5, 31) and (5, 10) give one
        // definition for instrument 5 with the ids 10 and 31.
        definition->ParamIds.insert(parameter);
    }
    if (move == CVyrDbRowSet::MoveFailed) {
        ReportError();
        return;
    }
    // The same row set is used for the next table, so it is closed first.
    rows.Close();
    if (!OpenRows(connection, rows, L"InstrumentProperty", 4, opened, move)) {
        if (!opened)
            ReportError();
        return;
    }
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        CString text;
        CInstrCalcParamDef* definition = FindInstrDef(IntAt(rows, 1));
        // Rows with these two texts leave the definition without a value table. Instruments that
        // had no row in InstrCalcParameter have no definition and are passed over; with several
        // usable rows for one instrument the last one counts.
        if (!rows.GetText(3, text) || text == L"IpContainer" || text == L"NONE" || !definition)
            continue;
        definition->ValueTableName = text;
    }
    if (move == CVyrDbRowSet::MoveFailed) {
        ReportError();
        return;
    }
    rows.Close();
    if (!OpenRows(connection, rows, L"InstrumentParam", 4, opened, move)) {
        if (!opened)
            ReportError();
        return;
    }
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        int32_t id = -1, instrument = -1;
        if (rows.GetInt(1, id) && rows.GetInt(2, instrument))
            m_ipToInstrument[id] = instrument;
    }
    if (move == CVyrDbRowSet::MoveFailed)
        ReportError();
}

// False means "not this layout" and sends Load() to the older tables. A fetch that fails after the
// first row is reported but still gives true, with the entries read so far.
bool CIpCalcParamTables::ReadIpCalcParameter(CVyrParamDbConnection& connection) {
    CVyrDbRowSet rows;
    bool opened = false;
    CVyrDbRowSet::MoveResult move = CVyrDbRowSet::EndOfRowSet;
    if (!OpenRows(connection, rows, L"IpCalcParameter", 4, opened, move)) {
        // Falling back to the older layout is a normal case, so the error is taken away here and
        // cannot show up in a later report.
        platform::db::TakeLastError();
        return false;
    }
    std::map<int, CIpParamEntry*> byIpParam;
    // The rows of one instrument parameter usually follow each other: the last entry is tried
    // before the index.
    CIpParamEntry* last = nullptr;
    CString text;
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        int32_t ipParam = -1, calcParam = -1;
        // The result of GetText is not tested below; emptying the text first keeps a row without
        // one from taking over the text of the row before.
        text.Empty();
        // NULL keys name no value; the row is reported and skipped.
        if (!rows.GetInt(1, ipParam) || !rows.GetInt(2, calcParam)) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"IpCalcParameter: a row without its ids is skipped.\n");
            continue;
        }
        rows.GetText(3, text);
        // The general list holds only this table's entries: the index finds them by id.
        if (!last || last->IpParamId != ipParam) {
            // Indexing creates a null pointer for a new id, and the reference lets the new entry
            // be stored in place. With ids 7, 7, 9, 7 the second row uses `last`, the third makes
            // an entry, and the fourth finds the first entry again through the index.
            CIpParamEntry*& entry = byIpParam[ipParam];
            if (!entry) {
                entry = TakeEntry();
                const auto instrument = m_ipToInstrument.find(ipParam);
                // A parameter unknown to InstrumentParam is still listed, with instrument -1.
                entry->InstrumentId = instrument == m_ipToInstrument.end() ? -1 : instrument->second;
                entry->IpParamId = ipParam;
                m_general.push_back(entry);
            }
            last = entry;
        }
        // Not null, because TakeEntry linked the pool. If a pair of ids occurs twice, the later
        // text replaces the earlier one.
        last->GetOrAddValue(calcParam)->SetText(text);
    }
    if (move == CVyrDbRowSet::MoveFailed)
        ReportError();
    rows.Close();
    // This flag is what permits editing; without it the edit methods write nothing.
    m_currentLayout = true;
    return true;
}

// Works in two passes: the key tables create the entries, then the value table of each instrument
// fills them. GrexKeyP feeds the general list, the other four the specific one.
void CIpCalcParamTables::ReadOlderLayout(CVyrParamDbConnection& connection) {
    int rows = ReadKeyTable(connection, L"GrexKeyP", m_general);
    for (const wchar_t* table : {L"GrexKeyMP", L"GrexKeyTMP", L"GrexKeyTBMP", L"GrexKeyTP"})
        rows += ReadKeyTable(connection, table, m_specific);
    // No key rows at all means that the database does not have this layout either, so the flag
    // stays false and no value table is opened.
    if (rows == 0)
        return;
    m_olderLayout = true;
    // Starts only after every key table is read, since FindEntryByRow searches both lists and rows
    // without an entry are dropped.
    for (const CInstrCalcParamDef* definition : m_definitions)
        ReadValueTable(connection, definition->ValueTableName, definition->InstrumentId);
}

// Returns the number of rows seen, including those that added no entry, and 0 when the table is
// missing, unreadable or empty.
int CIpCalcParamTables::ReadKeyTable(CVyrParamDbConnection& connection, const wchar_t* name,
                                     std::vector<CIpParamEntry*>& list) {
    CVyrDbRowSet rows;
    bool opened = false;
    CVyrDbRowSet::MoveResult move = CVyrDbRowSet::EndOfRowSet;
    if (!OpenRows(connection, rows, name, 4, opened, move))
        return 0;
    static const wchar_t* const kKeys[4] = {L"InstrParamId", L"ModeId", L"TypeId", L"BenchId"};
    // Columns are found by name because the tables need not have all four keys. Ordinal 0 is the
    // bookmark, so 0 can mean "no such column"; that key then stays -1.
    unsigned keyColumns[4] = {0, 0, 0, 0};
    for (unsigned column = 1; column < rows.GetColumnCount(); ++column)
        for (unsigned k = 0; k < 4; ++k)
            if (keyColumns[k] == 0 && rows.GetColumnName(column) == kKeys[k])
                keyColumns[k] = column;
    int count = 0;
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        int32_t keys[4] = {-1, -1, -1, -1};
        for (unsigned k = 0; k < 4; ++k)
            if (keyColumns[k] != 0)
                keys[k] = IntAt(rows, keyColumns[k]);
        // The first column is the row id by which ReadValueTable later joins the values to this
        // entry.
        const int32_t row = IntAt(rows, 1);
        ++count;
        CIpParamEntry* found = nullptr;
        for (CIpParamEntry* entry : list)
            if (entry->KeyRowId == row && entry->IpParamId == keys[0] && (keys[1] == -1 || entry->ModeId == keys[1]) &&
                (keys[2] == -1 || entry->TypeId == keys[2]) && (keys[3] == -1 || entry->BenchId == keys[3])) {
                found = entry;
                break;
            }
        if (found)
            continue;
        CIpParamEntry* entry = TakeEntry();
        if (keys[0] == -1) {
            entry->InstrumentId = kInstrumentOfUnkeyedRows;
        } else {
            const auto instrument = m_ipToInstrument.find(keys[0]);
            entry->InstrumentId = instrument == m_ipToInstrument.end() ? -1 : instrument->second;
        }
        entry->IpParamId = keys[0];
        entry->KeyRowId = row;
        entry->ModeId = keys[1];
        entry->TypeId = keys[2];
        entry->BenchId = keys[3];
        list.push_back(entry);
    }
    if (move == CVyrDbRowSet::MoveFailed)
        ReportError();
    return count;
}

// Here a row holds all the values of one key row, with one column per calculation parameter. A
// table that cannot be used is noted in the output and skipped, so the other instruments still
// load.
void CIpCalcParamTables::ReadValueTable(CVyrParamDbConnection& connection, const CString& name, int instrument) {
    const CString& instrumentName = m_document.IdNameService().GetName(kInstrumentNames, instrument);
    // The name comes from the database: only a plain name the dialect can quote is a table.
    std::wstring quoted;
    CVyrDbRowSet rows;
    const bool plain =
        !name.IsEmpty() && name.Find(L'.') < 0 && connection.Dialect().QuoteName(name.GetString(), quoted);
    if (!plain || !connection.OpenTableQuiet(rows, name)) {
        platform::db::TakeLastError();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"Table %s (for instrument %s [%d]) not found in data base.\n", name.GetString(),
                      instrumentName.GetString(), instrument);
        return;
    }
    CVyrDbRowSet::MoveResult move = rows.MoveNext();
    if (move == CVyrDbRowSet::MoveFailed || rows.GetColumnCount() < 2) {
        platform::db::TakeLastError();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"Table %s (for instrument %s [%d]) could not be read or is missing columns.\n", name.GetString(),
                      instrumentName.GetString(), instrument);
        return;
    }
    struct Column {
        unsigned ordinal;
        int id;
        platform::db::ColumnKind kind;
    };
    // The columns are resolved once, before the rows, so an unknown column is reported once and
    // not for every row.
    std::vector<Column> columns;
    const CCalcParamNameService& names = m_document.CalcParamNames();
    // Ordinal 0 is the bookmark and 1 the row id, so the values begin at 2.
    for (unsigned column = 2; column < rows.GetColumnCount() && column <= kLastValueColumn; ++column) {
        const CString columnName = rows.GetColumnName(column);
        const int id = names.FindByKeyName(columnName);
        if (id < 0) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Error when reading %s (for %s [%d]): don't know which CalcParameterId is column %s [%d].\n",
                          name.GetString(), instrumentName.GetString(), instrument, columnName.GetString(), column);
            continue;
        }
        columns.push_back({column, id, rows.GetColumnKind(column)});
    }
    for (; move == CVyrDbRowSet::Moved; move = rows.MoveNext()) {
        int32_t row = -1;
        // Rows without an id, or whose id belongs to no entry of this instrument, are skipped
        // without a message.
        CIpParamEntry* entry = rows.GetInt(1, row) ? FindEntryByRow(row, instrument) : nullptr;
        if (!entry)
            continue;
        for (const Column& column : columns) {
            // The value is added before the column is read, so a NULL column still leaves the
            // entry with a record for that id.
            CCalcParamValue* value = entry->GetOrAddValue(column.id);
            int32_t number = 0;
            float real = 0;
            CString text;
            switch (column.kind) {
            case platform::db::ColumnKind::Integer16:
                // Narrowed to the column's 16 bits with its sign: a number delivered as 65535 is
                // stored as -1.
                if (rows.GetInt(column.ordinal, number))
                    value->SetInt(static_cast<int16_t>(number));
                break;
            case platform::db::ColumnKind::Integer32:
                if (rows.GetInt(column.ordinal, number))
                    value->SetInt(number);
                break;
            // SQLite reports its REAL columns as 8-byte reals.
            case platform::db::ColumnKind::Real32:
            case platform::db::ColumnKind::Real64:
                if (rows.GetFloat(column.ordinal, real))
                    value->SetFloat(real);
                break;
            case platform::db::ColumnKind::Text:
                if (rows.GetText(column.ordinal, text))
                    value->SetText(text);
                break;
            default: break;
            }
        }
    }
    if (move == CVyrDbRowSet::MoveFailed)
        ReportError();
}

CInstrCalcParamDef* CIpCalcParamTables::FindInstrDef(int instrument) const {
    for (CInstrCalcParamDef* definition : m_definitions)
        if (definition->InstrumentId == instrument)
            return definition;
    return nullptr;
}

// keyRow must match exactly; -1 is compared like any other number and is not a wildcard here.
CIpParamEntry* CIpCalcParamTables::FindGeneralEntry(int ipParam, int keyRow) const {
    for (CIpParamEntry* entry : m_general)
        if (entry->IpParamId == ipParam && entry->KeyRowId == keyRow)
            return entry;
    return nullptr;
}

CCalcParamValue* CIpCalcParamTables::FindGeneralValue(int ipParam, int keyRow, int calcParam) const {
    const CIpParamEntry* entry = FindGeneralEntry(ipParam, keyRow);
    return entry ? entry->FindValue(calcParam) : nullptr;
}

// A row id alone is not enough, as entries of different instruments may share it. The general list
// is searched first, so it wins when both lists have a match.
CIpParamEntry* CIpCalcParamTables::FindEntryByRow(int keyRow, int instrument) const {
    for (const auto* list : {&m_general, &m_specific})
        for (CIpParamEntry* entry : *list)
            if (entry->KeyRowId == keyRow && entry->InstrumentId == instrument)
                return entry;
    return nullptr;
}

// Builds two maps keyed by polygon id from the general entries: the instrument and parameter pairs
// that use a polygon, and the pairs named as its source. It must run again after each change to
// the general list or its values, or GetPolygonUsage answers from old data.
void CIpCalcParamTables::BuildPolygonUsage() {
    // Only the sets are emptied; the polygon ids stay as keys, which is why GetPolygonUsage also
    // tests for an empty set.
    for (auto* map : {&m_polygonUsers, &m_polygonSources})
        for (auto& [polygon, pairs] : *map)
            pairs.clear();
    for (const CIpParamEntry* entry : m_general) {
        const std::pair<int, int> user{entry->InstrumentId, entry->IpParamId};
        // Values 10 and 31 hold polygon ids, values 7 and 8 the source pair. For an entry (2, 40)
        // with 10=5, 31=6, 7=3 and 8=41, polygons 5 and 6 both get the user (2, 40) and the source
        // (3, 41).
        const CCalcParamValue* first = entry->FindValue(10);
        const CCalcParamValue* instrument = entry->FindValue(7);
        const CCalcParamValue* parameter = entry->FindValue(8);
        // Value 10 is required as well: an entry with only value 31 is recorded as a user of that
        // polygon but adds no source.
        const bool source = first && instrument && parameter;
        const std::pair<int, int> sourcePair{instrument ? instrument->IntValue : -1,
                                             parameter ? parameter->IntValue : -1};
        if (first) {
            m_polygonUsers[first->IntValue].insert(user);
            if (source)
                m_polygonSources[first->IntValue].insert(sourcePair);
        }
        const CCalcParamValue* second = entry->FindValue(31);
        if (second && (!first || second->IntValue != first->IntValue)) {
            m_polygonUsers[second->IntValue].insert(user);
            if (source)
                m_polygonSources[second->IntValue].insert(sourcePair);
        }
    }
}

// Collects the keys of the parameters that use the polygon and of those that are its source. True
// says that the polygon has a user; the key set may still be empty.
bool CIpCalcParamTables::GetPolygonUsage(int polygon, CQIdx8Set& keys) const {
    keys.clear();
    const auto users = m_polygonUsers.find(polygon);
    if (users == m_polygonUsers.end() || users->second.empty())
        return false;
    const CVyrDbTestSetupService& setup = m_document.TestSetup();
    for (const auto& [instrument, parameter] : users->second)
        setup.GetIpParamUsageSet(parameter, keys);
    const auto sources = m_polygonSources.find(polygon);
    if (sources != m_polygonSources.end())
        for (const auto& [instrument, parameter] : sources->second)
            setup.GetIpParamUsageSet(parameter, keys);
    return true;
}

// Stops at the first failed insert and leaves the earlier rows in place, so it must run inside a
// transaction that the caller abandons on false.
bool CIpCalcParamTables::InsertValues(CVyrParamDbConnection& connection, const CIpParamEntry& entry, int ipParam,
                                      const CInstrCalcParamDef& definition) {
    for (const CCalcParamValue* value : entry.Values) {
        // Values whose id the instrument's definition does not list are passed over and do not
        // reach the table.
        if (!definition.ParamIds.count(value->Id))
            continue;
        if (!Execute(connection, L"INSERT INTO [IpCalcParameter] ([IpParamId], [CalcParamId], [Val]) VALUES (?, ?, ?)",
                     {ipParam, value->Id, value->Text.GetString()}))
            return false;
    }
    return true;
}

// True only when a changed set of ids was committed. Cancelling, a read-only request and an
// unchanged set all return false without touching the database.
bool CIpCalcParamTables::EditInstrumentCalcParams(CInstrCalcParamDef& definition, bool allowEditing) {
    EditRequest request;
    request.document = &m_document;
    request.editable = allowEditing && m_currentLayout;
    // The dialog works on this copy, so cancelling or a failed write leaves the caller's
    // definition as it was.
    CInstrCalcParamDef copy = definition;
    request.definition = &copy;
    const EditAnswer answer = Dialog()(request);
    // Comparing the sets as well avoids a rewrite when an id was removed and then put back.
    if (!answer.ok || !request.editable || !answer.changed || copy.ParamIds == definition.ParamIds)
        return false;
    // Deletion and inserts are one transaction: on any failure the table and the definition stay.
    const bool written = WriteInOneTransaction(m_document, GetConnection(), [&](CVyrParamDbConnection& connection) {
        if (!Execute(connection, L"DELETE FROM [InstrCalcParameter] WHERE [InstrumentId] = ?",
                     {definition.InstrumentId}))
            return false;
        // All rows of the instrument are replaced, so the numbering starts again: the first id
        // gets Nr 1, the second 2.
        int nr = 0;
        for (const int id : copy.ParamIds)
            if (!Execute(connection,
                         L"INSERT INTO [InstrCalcParameter] ([InstrumentId], [Nr], [CalcParamId]) VALUES (?, ?, ?)",
                         {definition.InstrumentId, ++nr, id}))
                return false;
        return true;
    });
    if (!written)
        return false;
    // Follows the commit, and precedes the rebuild so that the navigation is made with the new ids
    // in place.
    definition = copy;
    m_document.RebuildNavigation();
    return true;
}

// Replaces all stored values of one instrument parameter and optionally renames it. The caller's
// entry changes only after the commit; false means that nothing was changed.
bool CIpCalcParamTables::EditGeneralEntry(CIpParamEntry& entry) {
    EntryCopy edited(entry);
    CIpParamEntry& copy = edited.copy;
    EditRequest request;
    request.document = &m_document;
    request.editable = m_currentLayout;
    request.entry = &copy;
    const EditAnswer answer = Dialog()(request);
    if (!answer.ok || !answer.changed || !m_currentLayout)
        return false;
    // Looked up before anything is deleted: InsertValues needs the definition's ids, and without
    // them the old rows would go with nothing to replace them.
    const CInstrCalcParamDef* definition = DefinitionOrWarning(FindInstrDef(copy.InstrumentId), copy.InstrumentId);
    if (!definition)
        return false;
    // An empty new name is ignored and the old one kept; the values are still written.
    const bool rename = answer.nameChanged && !answer.name.IsEmpty();
    const bool written = WriteInOneTransaction(m_document, GetConnection(), [&](CVyrParamDbConnection& connection) {
        // The deletion must come first, as it matches by parameter id and would otherwise remove
        // the new rows too. The chain stops at the first failure, which leaves the transaction
        // uncommitted.
        return Execute(connection, L"DELETE FROM [IpCalcParameter] WHERE [IpParamId] = ?", {entry.IpParamId}) &&
               InsertValues(connection, copy, entry.IpParamId, *definition) &&
               (!rename || Execute(connection, L"UPDATE [InstrumentParam] SET [Name] = ? WHERE [Id] = ?",
                                   {answer.name.GetString(), entry.IpParamId}));
    });
    if (!written)
        return false;
    if (rename)
        m_document.RefreshIdNames(kIpParamNames);
    // The entry is refilled in place, so the pointer in the general list stays valid.
    entry.Assign(copy);
    BuildPolygonUsage();
    return true;
}

// Adds a new instrument parameter with the edited values of an existing one. Nothing is reserved
// or listed before the commit, so cancelling leaves no trace.
bool CIpCalcParamTables::DuplicateEntry(CIpParamEntry& entry) {
    if (!m_currentLayout)
        return false;
    EntryCopy duplicate(entry);
    CIpParamEntry& copy = duplicate.copy;
    // Takes the first free id above the original's: for 12, with 13 and 14 in use, the copy gets
    // 15.
    int id = entry.IpParamId + 1;
    while (m_ipToInstrument.count(id))
        ++id;
    copy.IpParamId = id;
    EditRequest request;
    request.document = &m_document;
    request.editable = true;
    request.entry = &copy;
    request.nameEnabled = true;
    request.name = m_document.IdNameService().GetName(kIpParamNames, entry.IpParamId) + L" (2)";
    const EditAnswer answer = Dialog()(request);
    if (!answer.ok || !answer.changed || !m_currentLayout)
        return false;
    const CInstrCalcParamDef* definition = DefinitionOrWarning(FindInstrDef(copy.InstrumentId), copy.InstrumentId);
    if (!definition)
        return false;
    // The parameter's row and its values share one transaction, so a failed value insert does not
    // leave a parameter without its values.
    const bool written = WriteInOneTransaction(m_document, GetConnection(), [&](CVyrParamDbConnection& connection) {
        return Execute(connection,
                       L"INSERT INTO [InstrumentParam] ([Id], [InstrumentId], [Name], [EvalMode]) VALUES (?, ?, ?, ?)",
                       {id, copy.InstrumentId, request.name.GetString(), 2}) &&
               InsertValues(connection, copy, id, *definition);
    });
    if (!written)
        return false;
    // Keeps the map in step with the table; otherwise the next duplicate could pick the same id
    // again.
    m_ipToInstrument[id] = copy.InstrumentId;
    m_document.RefreshIdNames(kIpParamNames);
    CIpParamEntry* added = TakeEntry();
    added->InstrumentId = copy.InstrumentId;
    added->IpParamId = id;
    m_general.push_back(added);
    // Gives the listed entry value records of its own, since those of the edited copy go back to
    // the pool when this method ends.
    added->Assign(copy);
    BuildPolygonUsage();
    return true;
}
