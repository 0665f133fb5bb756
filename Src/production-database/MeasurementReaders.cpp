/*
 * Builds the SELECT statements that deliver the measurements of a temporary set, and holds the
 * columns their rows are read into. GetMeasurementReader yields the measurements with their names;
 * GetAdditionalColumn and GetModeColumn yield one further property each. All three sort by time
 * and then ident, so that a caller can walk them side by side and match rows on the ident. Each
 * gives out its columns together with the reader, because the values arrive in those columns.
 * GetMeasurements instead fills a list with file positions, unsorted, through the table's own
 * columns.
 */
#include "production-database/MainDataQueries.h"
#include "production-database/MainDataSql.h"

#include "production-database/HolletLibrary.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/WinTypes.h"

#include <array>

using namespace maindatasql;

namespace {

using Columns = CMainDataTable::CMeasurementReaderColumns;

// Member pointers to the columns through their common base.
template <class T, T Columns::*member>
CDatabaseColumnWithValue<CString>* ColumnOf(Columns& columns) {
    // T is the column's own class; the return converts its address to the common base. Columns of
    // different classes thus share one function type and fit into one table.
    return &(columns.*member);
}

// One text column a caller can pick: the id it is asked for by, the string resource of its
// caption, and a function that finds the column in a given Columns object. It is a function
// because the table is shared while each reader has columns of its own.
struct CDescribed {
    long id;
    UINT resource;
    CDatabaseColumnWithValue<CString>* (*column)(Columns&);
};

// The order of the rows is the order in which the columns are listed, not that of the ids: id 6
// stands third and id 2 fourth, so lookups compare the id and never index with it. Ids must stay
// unique, as the first match wins. The size must grow with a new row: too many rows do not
// compile, and too few leave a zeroed entry whose null function _GetColumnData would call.
const std::array<CDescribed, 10> kDescribed{{
    {0, 12, &ColumnOf<CDatabaseColumnString, &Columns::m_serial>},
    {1, 13, &ColumnOf<CDatabaseColumnFormattedTime, &Columns::m_timeText>},
    {6, 46, &ColumnOf<CDatabaseColumnThisLast, &Columns::m_thisLastText>},
    {2, 15, &ColumnOf<CDatabaseColumnString, &Columns::m_typeName>},
    {7, 48, &ColumnOf<CDatabaseColumnString, &Columns::m_baseTypeName>},
    {3, 16, &ColumnOf<CDatabaseColumnString, &Columns::m_benchName>},
    {9, 14, &ColumnOf<CDatabaseColumnString, &Columns::m_factoryName>},
    {4, 17, &ColumnOf<CDatabaseColumnString, &Columns::m_resultName>},
    {5, 18, &ColumnOf<CDatabaseColumnString, &Columns::m_testKindName>},
    {8, 50, &ColumnOf<CDatabaseColumnString, &Columns::m_ordinal>},
}};

// "COALESCE([table].[column],'') AS [alias]": a measurement whose id has no row in its id table
// is delivered with an empty name.
CString NameOf(const CString& table, const CString& column, const CString& alias) {
    return L"COALESCE(" + Full(table, column) + L",'') AS " + Bracketed(alias);
}

}  // namespace

// ---- measurement reader columns ----

CMainDataTable::CMeasurementReaderColumns::CMeasurementReaderColumns() = default;
CMainDataTable::CMeasurementReaderColumns::~CMeasurementReaderColumns() = default;

// The order here is not that of the SELECT in GetMeasurementReader (m_serial is second here,
// [Serial] fourth there), so the two lists cannot be paired by position. A column added to one
// needs its counterpart in the other.
CDatabaseColumnList CMainDataTable::CMeasurementReaderColumns::Columns() {
    return {&m_ident,        &m_serial,       &m_time,      &m_timeText,    &m_thisLastText, &m_typeName,
            &m_baseTypeName, &m_benchName,    &m_factoryId, &m_factoryName, &m_result,       &m_resultName,
            &m_testKind,     &m_testKindName, &m_property,  &m_ordinal};
}

// The pointers lead into this object's members, so the list may be used only while the object
// lives. Its order is that of GetColumnDescriptions, as both walk the same table.
std::list<std::pair<CIdNamePair, CDatabaseColumnWithValue<CString>*>>
CMainDataTable::CMeasurementReaderColumns::_GetColumnData() {
    std::list<std::pair<CIdNamePair, CDatabaseColumnWithValue<CString>*>> data;
    for (const CDescribed& described : kDescribed)
        data.emplace_back(CIdNamePair(described.id, HolletLoadString(described.resource), CMember::ANY),
                          described.column(*this));
    return data;
}

CIdNamePairList CMainDataTable::CMeasurementReaderColumns::GetColumnDescriptions() {
    CIdNamePairList out;
    for (const CDescribed& described : kDescribed)
        out.emplace_back(described.id, HolletLoadString(described.resource), CMember::ANY);
    return out;
}

// The address is that of a member of this object and holds the value of the row read last. An id
// not in the table asserts; where asserts are compiled out the caller gets null and has to test
// for it.
CDatabaseColumnWithValue<CString>* CMainDataTable::CMeasurementReaderColumns::GetColumnAddress(long id) {
    for (const CDescribed& described : kDescribed)
        if (described.id == id)
            return described.column(*this);
    ASSERT(!"it != data.end()");
    return nullptr;
}

// Unlike GetColumnAddress this needs no row and no reader, just the caption resource. An unknown
// id asserts and gives an empty string.
CString CMainDataTable::CMeasurementReaderColumns::GetColumnName(long id) {
    for (const CDescribed& described : kDescribed)
        if (described.id == id)
            return HolletLoadString(described.resource);
    ASSERT(!"it != data.end()");
    return CString();
}

// ---- mode groups ----

CMainDataTable::CModeColumnReader_Obj::CModeColumnReader_Obj() = default;
CMainDataTable::CModeColumnReader_Obj::~CModeColumnReader_Obj() = default;

// The first group is collected at once, so m_ident and m_modes are filled without a prior
// MoveNext. The reader must already be bound to m_identColumn and m_modeColumn, since Initialize
// takes the values from there.
void CMainDataTable::CModeColumnReader_Obj::SetDatabaseReader(CDatabaseReader reader) {
    m_reader = reader;
    Initialize();
}

// True also before a reader has been set; the null test has to come first.
bool CMainDataTable::CModeColumnReader_Obj::Empty() const { return !m_reader.get() || m_reader->Empty(); }

bool CMainDataTable::CModeColumnReader_Obj::MoveNext() {
    // No step of the underlying reader is needed before this: the previous call stopped on the
    // first row of the next ident.
    Initialize();
    return Empty();
}

// Folds the rows of one ident into a single comma-separated text by reading one row too far. With
// the rows (5,"A"), (5,"B"), (9,"A") the first call ends with ident 5 and "A,B" while the columns
// already hold the row of 9, where the next call starts.
void CMainDataTable::CModeColumnReader_Obj::Initialize() {
    // Both values are copied before reading on, because MoveNext replaces what the columns hold.
    m_ident = m_identColumn.m_value;
    m_modes = m_modeColumn.m_value;
    if (Empty())
        return;
    bool more = m_reader->MoveNext();
    // Only adjacent rows are joined, so the statement must sort by ident within the time;
    // scattered rows of one ident would come out as several groups. The test of more comes first,
    // as the columns hold no new row once the reader has ended.
    while (more && m_identColumn.m_value == m_ident) {
        m_modes += L"," + m_modeColumn.m_value;
        more = m_reader->MoveNext();
    }
}

// ---- readers ----

CMainDataTable::CMeasurementReader CMainDataTable::GetMeasurementReader(const CTemporaryTable& set) {
    // Created on the heap before the query, so that the column addresses given to the reader stay
    // valid when the pair is returned.
    shared_ptr_vanterholm<CMeasurementReaderColumns> columns(new CMeasurementReaderColumns);
    const CString type = m_types.TableName(), baseType = m_baseTypes.TableName(), bench = m_benches.TableName(),
                  factory = m_factories.TableName(), result = m_results.TableName(), testKind = m_testKinds.TableName();
    // Time is selected twice, once for the time itself and once for its formatted text, and
    // Result, Factory and TestKind come as id and as name. Sorting by PkIdent after Time gives
    // measurements of the same time a fixed order, which the readers walked beside this one
    // repeat.
    const CString statement =
        L"SELECT " + Full(kMainData, L"PkIdent") + L" AS [Ident]," + Full(kMainData, L"Time") + L" AS [Time]," +
        Full(kMainData, L"Result") + L" AS [Result]," + Full(kMainData, L"Serial") + L" AS [Serial]," +
        Full(kMainData, L"Time") + L" AS [TimeText]," + Full(kMainData, L"ThisLast") + L" AS [ThisLastText]," +
        Full(kMainData, L"Ordinal") + L" AS [Ordinal]," + NameOf(type, L"Name", L"TypeName") + L"," +
        NameOf(baseType, L"Text", L"BaseTypeName") + L"," + NameOf(bench, L"Name", L"BenchName") + L"," +
        Full(kMainData, L"Factory") + L" AS [FactoryId]," + NameOf(factory, L"Text", L"FactoryName") + L"," +
        NameOf(result, L"Text", L"ResultName") + L"," + Full(kMainData, L"TestKind") + L" AS [TestKind]," +
        NameOf(testKind, L"Text", L"TestKindName") + L"," + Full(kMainData, L"Property") + L" AS [Property]" +
        L" FROM " + Bracketed(kMainData) +
        // Left joins: every measurement of the set is delivered, so that readers walked beside
        // this one never wait on an ident it left out.
        L" LEFT JOIN " + Bracketed(type) + L" ON " + Full(kMainData, L"Type") + L"=" + Full(type, L"ID") +
        L" LEFT JOIN " + Bracketed(baseType) + L" ON " + Full(kMainData, L"BaseType") + L"=" + Full(baseType, L"ID") +
        L" LEFT JOIN " + Bracketed(bench) + L" ON " + Full(kMainData, L"TestBench") + L"=" + Full(bench, L"ID") +
        L" LEFT JOIN " + Bracketed(factory) + L" ON " + Full(kMainData, L"Factory") + L"=" + Full(factory, L"ID") +
        L" LEFT JOIN " + Bracketed(result) + L" ON " + Full(kMainData, L"Result") + L"=" + Full(result, L"ID") +
        L" LEFT JOIN " + Bracketed(testKind) + L" ON " + Full(kMainData, L"TestKind") + L"=" + Full(testKind, L"ID") +
        L" WHERE " + Full(kMainData, L"PkIdent") + L" IN (SELECT " + Bracketed(set.m_ident.ColumnName()) + L" FROM " +
        Bracketed(set.TableName()) + L")" + L" ORDER BY " + Full(kMainData, L"Time") + L"," +
        Full(kMainData, L"PkIdent");
    // The table names are part of the text, so its length is not fixed; it is checked before the
    // statement goes to the database.
    CheckLength(statement, kStatementLimit, L"statement");
    CDatabaseReader reader = GetDatabaseReader(statement, columns->Columns());
    return {reader, columns};
}

CMainDataTable::CAdditionalReader CMainDataTable::GetAdditionalColumn(const CTemporaryTable& set,
                                                                      const CIdNamePair& key) {
    shared_ptr_vanterholm<CAdditionalColumn> column(new CAdditionalColumn(key));
    const CString setIdent = set.m_ident.FullColumnName(set);
    const CString info = CAdditionalInfoTable::TABLE, values = m_additional.Values().TableName();
    const CString select = L"SELECT " + setIdent + L" AS [Ident]," + Full(values, L"Name") + L" AS [AddVal]";
    // Inner joins: a measurement without a value for the key yields no row, and one with two
    // values yields two. A caller walking this beside the measurement reader must therefore
    // compare idents and not count rows. The main table is joined for the time to sort by.
    const CString from = L"FROM " + Bracketed(set.TableName()) + L" INNER JOIN " + Bracketed(kMainData) + L" ON " +
                         Full(kMainData, L"PkIdent") + L"=" + setIdent + L" INNER JOIN " + Bracketed(info) + L" ON " +
                         setIdent + L"=" + Full(info, L"FkIdent") + L" INNER JOIN " + Bracketed(values) + L" ON " +
                         Full(info, L"ValueId") + L"=" + Full(values, L"ID");
    // The key id is bound as a parameter when the reader is opened, so the text is the same for
    // every key.
    const CString where = L"WHERE " + Full(info, L"KeyId") + L"=?";
    // Several values of the key for one measurement come in a stable order.
    const CString statement = select + L" " + from + L" " + where + L" ORDER BY " + Full(kMainData, L"Time") + L"," +
                              setIdent + L"," + Full(values, L"Name");
    CheckLength(statement, kStatementLimit, L"statement");
    CDatabaseReader reader =
        GetDatabaseReader(statement, {&column->m_ident, &column->m_value}, {static_cast<int64_t>(key.ID())});
    return {reader, column};
}

// Delivers the modes of each measurement as one text, from the modes table when it exists and
// otherwise from the archive rows. Both statements give the same two columns in the same order, so
// the grouping reader need not know the source. A measurement without modes is left out by the
// inner joins.
shared_ptr_vanterholm<CMainDataTable::CModeColumnReader_Obj> CMainDataTable::GetModeColumn(CTemporaryTable& set) {
    shared_ptr_vanterholm<CModeColumnReader_Obj> modes(new CModeColumnReader_Obj);
    const CString pk = Full(kMainData, L"PkIdent"), time = Full(kMainData, L"Time");
    const CString head = L"SELECT " + pk + L" AS [IdentColumn],";
    const CString joinSet = L" FROM " + Bracketed(kMainData) + L" INNER JOIN " + Bracketed(set.TableName()) + L" ON " +
                            pk + L"=" + set.m_ident.FullColumnName(set);
    CString statement;
    if (ModesTableExists()) {
        const CString modeText = Full(CMember::MODE.GetTableName(), L"Text");
        // The grouping leaves one row per ident and mode text. Time takes part in it only because
        // the statement sorts by it; it is the same for all rows of an ident.
        statement = head + modeText + L" AS [ModeColumn]" + joinSet + L" INNER JOIN " +
                    Bracketed(CModesPerMeasurementTable::TABLE) + L" ON " + pk + L"=" +
                    Full(CModesPerMeasurementTable::TABLE, L"FkIdent") + L" INNER JOIN " +
                    Bracketed(CMember::MODE.GetTableName()) + L" ON " + Full(CMember::MODE.GetTableName(), L"ID") +
                    L"=" + Full(CModesPerMeasurementTable::TABLE, L"FkMode") + L" GROUP BY " + pk + L"," + time + L"," +
                    modeText + L" ORDER BY " + time + L"," + pk + L"," + modeText;
    } else {
        const CString mode = L"[Quinters].[Mode]";
        // Several archive rows of a measurement can carry the same mode; the grouping keeps one,
        // so "A", "A", "B" ends as "A,B". The condition drops empty modes and also NULL, for which
        // the comparison is not true.
        statement = head + mode + L" AS [ModeColumn]" + joinSet + L" INNER JOIN " + Bracketed(m_archive.TableName()) +
                    L" ON " + pk + L"=" + Full(m_archive.TableName(), L"FkIdent") + L" INNER JOIN [Quinters] ON " +
                    L"[Quinters].[Id]=" + Full(m_archive.TableName(), L"FkQuinter") + L" WHERE " + mode + L"!= ''" +
                    L" GROUP BY " + pk + L"," + time + L"," + mode + L" ORDER BY " + time + L"," + pk + L"," + mode;
    }
    CheckLength(statement, kStatementLimit, L"statement");
    // The columns are members of the object that receives the reader, so it has to exist before
    // the query is opened.
    modes->SetDatabaseReader(GetDatabaseReader(statement, {&modes->m_identColumn, &modes->m_modeColumn}));
    return modes;
}

// The selected columns stand in the order of the column list in GetMeasurements; change both
// together. The store module is left as a parameter for the caller to bind. A measurement with
// several matching archive rows appears once for each.
CString CMainDataTable::BuildMeasurementSelectString(const CTemporaryTable& set) const {
    const CString archive = m_archive.TableName(), files = L"Files";
    return L"SELECT " + Full(kMainData, L"PkIdent") + L"," + Full(kMainData, L"Time") + L"," +
           Full(kMainData, L"Serial") + L"," + Full(kMainData, L"Type") + L"," + Full(kMainData, L"BaseType") + L"," +
           Full(kMainData, L"TestBench") + L"," + Full(kMainData, L"Factory") + L"," + Full(files, L"Name") + L"," +
           Full(archive, L"Offset") + L" FROM " + Bracketed(kMainData) + L" INNER JOIN " + Bracketed(archive) +
           L" ON " + Full(kMainData, L"PkIdent") + L" = " + Full(archive, L"FkIdent") + L" INNER JOIN " +
           Bracketed(files) + L" ON " + Full(files, L"ID") + L" = " + Full(archive, L"FkFilename") + L" INNER JOIN " +
           Bracketed(set.TableName()) + L" ON " + Full(kMainData, L"PkIdent") + L" = " +
           set.m_ident.FullColumnName(set) + L" WHERE " + Full(archive, L"FkStoreModule") + L" = ?";
}

// Appends to the list without clearing it and returns how many entries this call added. The rows
// are read into the members of this table object, so their former values are lost.
int CMainDataTable::GetMeasurements(std::list<CMeasurementRef>& out, const CTemporaryTable& set) {
    const CString statement = BuildMeasurementSelectString(set);
    CheckLength(statement, kStatementLimit, L"statement");
    CDatabaseReader reader = GetDatabaseReader(
        statement,
        {&m_pkIdent, &m_time, &m_serial, &m_type, &m_baseType, &m_testBench, &m_factory, &m_fileName, &m_offset},
        {int64_t{0}});
    int added = 0;
    for (bool more = !reader->Empty(); more; more = reader->MoveNext()) {
        CString type, baseType, bench, factory;
        // A row whose type, base type, bench or factory id has no name is skipped, whereas
        // GetMeasurementReader delivers such a measurement with an empty name. Of three rows with
        // one unknown bench, two are added and 2 is returned. The continue still moves the reader
        // on, as that happens in the loop header.
        if (!m_types.GetName(m_type.m_value, type) || !m_baseTypes.GetName(m_baseType.m_value, baseType) ||
            !m_benches.GetName(m_testBench.m_value, bench) || !m_factories.GetName(m_factory.m_value, factory))
            continue;
        out.emplace_back(m_pkIdent.m_value, m_fileName.m_value, static_cast<uint64_t>(m_offset.m_value),
                         m_serial.m_value, m_time.m_value, CIdNamePair(m_type.m_value, type, CMember::TYPE),
                         CIdNamePair(m_baseType.m_value, baseType, CMember::BASE_TYPE),
                         CIdNamePair(m_testBench.m_value, bench, CMember::BENCH),
                         CIdNamePair(m_factory.m_value, factory, CMember::FACTORY));
        ++added;
    }
    return added;
}
