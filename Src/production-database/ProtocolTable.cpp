#include "production-database/ProtocolTable.h"

#include "production-database/DatabaseReader.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "archive/EzakeweStore.h"
#include "archive/GtrProtocolStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/DateTimeFormat.h"

#include <cmath>

const CString CProtocolTable::TABLE = L"ProtocolData";
const CString CProtocolTable::LAST_ERROR = L"Collector_ProtocolTable_LastError";
const CString CProtocolTable::LAST_ERROR_TIME = L"Collector_ProtocolTable_LastErrorTime";

namespace {

// The channel part of a stored channel text: before the first comma, the whole text when it has
// none or starts with one.
CString ChannelPart(const CString& text) {
    const int comma = text.Find(L',');
    return comma <= 0 ? text : text.Left(comma);
}

CString SensorPart(const CString& text) {
    const int comma = text.Find(L',');
    return comma <= 0 ? CString() : text.Mid(comma + 1);
}

// Gives the store's temporary protocol list back however the write ends.
class TemporaryList {
public:
    explicit TemporaryList(CGtrProtocolStore& store) : m_store(store) { m_store.BildeTempProtListe(nullptr); }
    ~TemporaryList() { m_store.LeereTempProtListe(nullptr); }
    TemporaryList(const TemporaryList&) = delete;
    TemporaryList& operator=(const TemporaryList&) = delete;

private:
    CGtrProtocolStore& m_store;
};

}  // namespace

// ---- Readers ----

CProtocolReader_Obj::CProtocolReader_Obj() = default;
CProtocolReader_Obj::~CProtocolReader_Obj() = default;
long CProtocolReader_Obj::Rows() const { return m_reader ? m_reader->Rows() : 0; }
bool CProtocolReader_Obj::Empty() const { return !m_reader || m_reader->Empty(); }
bool CProtocolReader_Obj::MoveNext() { return m_reader && m_reader->MoveNext(); }

CProtocolTable::CModeReader_Obj::CModeReader_Obj() = default;
CProtocolTable::CModeReader_Obj::~CModeReader_Obj() = default;
long CProtocolTable::CModeReader_Obj::Rows() const { return m_reader ? m_reader->Rows() : 0; }
bool CProtocolTable::CModeReader_Obj::Empty() const { return !m_reader || m_reader->Empty(); }
bool CProtocolTable::CModeReader_Obj::MoveNext() { return m_reader && m_reader->MoveNext(); }

// ---- Table ----

CProtocolTable::CProtocolTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_modes(settings, L"ModeId", true),
      m_channels(settings, L"InstanceId", true), m_locations(settings, L"LocationId", true),
      m_instruments(settings, L"InstrumentId", true), m_parameters(settings, L"InstrParamId", true),
      m_units(settings, L"UnitId", false),
      m_extras(settings, L"ExtraPInfoId", false), m_row{&m_ident,      &m_mode,      &m_channel, &m_location,
                                                        &m_instrument, &m_parameter, &m_value,   &m_upper,
                                                        &m_lower,      &m_position,  &m_unit,    &m_extra} {}

CProtocolTable::~CProtocolTable() = default;

void CProtocolTable::AddNewRow() { CDatabaseTableAccessor::AddNewRow(m_row, true); }

void CProtocolTable::AddNewRow(long ident, long mode, long channel, long location, long instrument, long parameter,
                               float value, float upperLimit, float lowerLimit, float position, long unit, long extra) {
    m_ident = ident;
    m_mode = mode;
    m_channel = channel;
    m_location = location;
    m_instrument = instrument;
    m_parameter = parameter;
    m_value = value;
    m_upper = upperLimit;
    m_lower = lowerLimit;
    m_position = position;
    m_unit = unit;
    m_extra = extra;
    AddNewRow();
}

long CProtocolTable::IdOf(CIdStringTable& table, const CString& text, bool insert) {
    long id = -1;
    if (!table.GetCutID(text, id, insert))
        return -1;
    return id;
}

CString CProtocolTable::NameOf(CIdStringTable& table, long id) {
    CString text;
    table.GetName(id, text);
    return text;
}

template <class Fill>
void CProtocolTable::Replace(long ident, Fill fill) {
    CDatabaseTransaction transaction(*this);
    {
        CBatchInserter batch = GetBatchInserter();
        // Left by an exception, the queued inserts are dropped before the batch ends, so that
        // they do not run into the transaction that rolls back.
        struct Discard {
            CProtocolTable& table;
            bool armed = true;
            ~Discard() {
                if (armed)
                    table.DiscardPendingBatch();
            }
        } discard{*this};
        ClearTable(ident);
        fill();
        discard.armed = false;
        batch.Flush();
    }
    transaction.Commit();
}

bool CProtocolTable::ReportInvalid(const CString& mode, const CString& channel, const CString& location,
                                   const CString& instrument, const CString& parameter, float value, float limit,
                                   float position, float average) {
    if (!std::isnan(value) && !std::isnan(limit) && !std::isnan(average) && !std::isnan(position))
        return false;
    CString text;
    text.Format(L"Clavis %s | %s | %s | %s | %s nicht eingetragen, da Zahlenwerte (%g / %g @ %g ^ %g) ungültig.",
                mode.GetString(), channel.GetString(), location.GetString(), instrument.GetString(),
                parameter.GetString(), double(value), double(limit), double(position), double(average));
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s\n", text.GetString());
    if (CResourceSea* status = CSeaBase::StatusSea()) {
        status->LookupSetString(LAST_ERROR_TIME, DateTimeFormat_Imp::UserDefaultFormat(CTime::GetCurrentTime(),
                                                                                       DateTimeFormat_Imp::dtf_sortable)
                                                     .GetString());
        status->LookupSetString(LAST_ERROR, text.GetString());
    }
    return true;
}

void CProtocolTable::AddNewRows(long ident, CGtrProtocolStore* store) {
    if (!store)
        return;
    TemporaryList list(*store);
    CObList* items = store->Protokolle();
    if (!items || items->GetCount() == 0)
        return;
    Replace(ident, [&] {
        for (POSITION pos = items->GetHeadPosition(); pos;) {
            const auto* item = dynamic_cast<const CProtocolItem*>(items->GetNext(pos));
            if (!item)
                continue;
            const CQuinterMFC& key = item->Quinter();
            // The channel with its sensor, as the single values and the readers key it.
            const CString channel = key.GetChanPlusSensor();
            if (ReportInvalid(key.Mode(), channel, key.Location(), key.Instrument(), key.Parameter(), item->Value(),
                              item->Limit(), item->Position(), item->Average()))
                continue;
            m_ident = ident;
            m_mode = IdOf(m_modes, key.Mode(), true);
            m_channel = IdOf(m_channels, channel, true);
            m_location = IdOf(m_locations, key.Location(), true);
            m_instrument = IdOf(m_instruments, key.Instrument(), true);
            m_parameter = IdOf(m_parameters, key.Parameter(), true);
            m_value = item->Value();
            m_upper = item->Limit();
            m_lower = item->Average();
            m_position = item->Position();
            m_unit = IdOf(m_units, item->Unit(), true);
            m_extra = IdOf(m_extras, item->Specification(), true);
            AddNewRow();
        }
    });
}

void CProtocolTable::AddNewRows(long ident, CEzakeweStore* store) {
    if (!store || store->Anzahl() == 0)
        return;
    if (CIdStringTable::g_newIdCreated) {
        m_modes.GetIdNameMap(m_sortMaps[0]);
        m_channels.GetIdNameMap(m_sortMaps[1]);
        m_locations.GetIdNameMap(m_sortMaps[2]);
        m_instruments.GetIdNameMap(m_sortMaps[3]);
        m_parameters.GetIdNameMap(m_sortMaps[4]);
        CIdStringTable::g_newIdCreated = false;
    }
    store->EintraegeSortieren(m_sortMaps);
    Replace(ident, [&] {
        for (unsigned i = 0; i < store->Anzahl(); ++i) {
            const CString channel = store->EintragChanPlusSensor(i);
            if (ReportInvalid(store->EintragMode(i), channel, store->EintragLocation(i), store->EintragInstrument(i),
                              store->EintragParameter(i), store->EintragWert(i), store->EintragGrenze(i),
                              store->EintragPosition(i), store->EintragLernmittel(i)))
                continue;
            m_ident = ident;
            m_mode = IdOf(m_modes, store->EintragMode(i), true);
            m_channel = IdOf(m_channels, channel, true);
            m_location = IdOf(m_locations, store->EintragLocation(i), true);
            m_instrument = IdOf(m_instruments, store->EintragInstrument(i), true);
            m_parameter = IdOf(m_parameters, store->EintragParameter(i), true);
            m_value = store->EintragWert(i);
            m_upper = store->EintragGrenze(i);
            m_lower = store->EintragLernmittel(i);
            m_position = store->EintragPosition(i);
            m_unit = IdOf(m_units, store->EintragEinheit(i), true);
            m_extra = 1;
            AddNewRow();
        }
    });
}

void CProtocolTable::ClearTable(long ident) {
    m_ident = ident;
    CDatabaseTableAccessor::ClearTable(m_ident.WhereExpression(), {m_ident.SqlValue()});
}

bool CProtocolTable::HasEntries(long ident) {
    m_ident = ident;
    CDatabaseColumnLong count(L"count");
    CDatabaseReader reader = CDatabaseAccessor::GetDatabaseReader(L"SELECT COUNT(*) AS [count] FROM [" + TABLE +
                                                                      L"] WHERE " + m_ident.WhereExpression(),
                                                                  {&count}, {m_ident.SqlValue()});
    return !reader->Empty() && count.m_value >= 1;
}

void CProtocolTable::FillItem(CProtocolItem& item) {
    item.SetValues(m_value.m_value, m_upper.m_value, m_lower.m_value, m_position.m_value, item.IsMeasured());
    item.Unit(NameOf(m_units, m_unit.m_value));
    item.Specification(NameOf(m_extras, m_extra.m_value));
}

int CProtocolTable::ReadTable(long ident, std::vector<CProtocolItem>& items) {
    m_ident = ident;
    CDatabaseReader reader = GetTableReader(m_ident.WhereExpression(), m_row, {m_ident.SqlValue()});
    const long rows = reader->Rows();
    items.resize(static_cast<size_t>(rows));
    int filled = 0;
    while (filled < rows && !reader->Empty()) {
        CProtocolItem& item = items[static_cast<size_t>(filled)];
        // The whole channel text: the key splits it into channel and sensor.
        item.Quinter(
            CQuinterMFC(Mode(), NameOf(m_channels, m_channel.m_value), Location(), Instrument(), Parameter(), L""));
        FillItem(item);
        ++filled;
        reader->MoveNext();
    }
    return filled;
}

bool CProtocolTable::ReadTable(long ident, CProtocolItem& item) {
    const CQuinterMFC& key = item.Quinter();
    m_ident = ident;
    m_mode = IdOf(m_modes, key.Mode(), false);
    m_channel = IdOf(m_channels, key.GetChanPlusSensor(), false);
    m_location = IdOf(m_locations, key.Location(), false);
    m_instrument = IdOf(m_instruments, key.Instrument(), false);
    m_parameter = IdOf(m_parameters, key.Parameter(), false);
    const CDatabaseColumnList keys{&m_ident, &m_mode, &m_channel, &m_location, &m_instrument, &m_parameter};
    CDatabaseReader reader = GetTableReader(
        CreateWhereString(keys), {&m_value, &m_upper, &m_lower, &m_position, &m_unit, &m_extra}, WhereValues(keys));
    if (reader->Empty())
        return false;
    FillItem(item);
    return true;
}

CDatabaseReader CProtocolTable::GetDatabaseReader(const CString& table, const CString& column) {
    return CDatabaseAccessor::GetDatabaseReader(L"SELECT [" + TABLE + L"].* FROM [" + TABLE + L"] INNER JOIN [" +
                                                    table + L"] ON [" + table + L"].[" + column + L"]=[" + TABLE +
                                                    L"].[FkIdent]",
                                                m_row);
}

void CProtocolTable::ReadCurrent(long& ident, CProtocolItem& item) {
    ident = m_ident.m_value;
    item.Quinter(
        CQuinterMFC(Mode(), NameOf(m_channels, m_channel.m_value), Location(), Instrument(), Parameter(), L""));
    FillItem(item);
}

CString CProtocolTable::Mode() { return NameOf(m_modes, m_mode.m_value); }
CString CProtocolTable::Channel() { return ChannelPart(NameOf(m_channels, m_channel.m_value)); }
CString CProtocolTable::Location() { return NameOf(m_locations, m_location.m_value); }
CString CProtocolTable::Instrument() { return NameOf(m_instruments, m_instrument.m_value); }
CString CProtocolTable::Parameter() { return NameOf(m_parameters, m_parameter.m_value); }
CString CProtocolTable::Sensor() { return SensorPart(NameOf(m_channels, m_channel.m_value)); }
CString CProtocolTable::Unit() { return NameOf(m_units, m_unit.m_value); }
CString CProtocolTable::Extra() { return NameOf(m_extras, m_extra.m_value); }

CIdNamePair CProtocolTable::IdPair(CIdStringTable& table, const CString& text, CMember member) {
    const long id = IdOf(table, text, false);
    return CIdNamePair(id < 0 ? 0 : id, text, member);
}

CIdNamePair CProtocolTable::GetModeId(const CString& text) { return IdPair(m_modes, text, CMember::Mode()); }
CIdNamePair CProtocolTable::GetChannelId(const CString& text) { return IdPair(m_channels, text, CMember::Channel()); }
CIdNamePair CProtocolTable::GetLocationId(const CString& text) {
    return IdPair(m_locations, text, CMember::Location());
}
CIdNamePair CProtocolTable::GetInstrumentId(const CString& text) {
    return IdPair(m_instruments, text, CMember::Instrument());
}
CIdNamePair CProtocolTable::GetParameterId(const CString& text) {
    return IdPair(m_parameters, text, CMember::Parameter());
}

CIdNamePair CProtocolTable::GetChanPlusSensorId(const CString& channel, const CString& sensor) {
    CString combined = sensor.IsEmpty() ? channel : channel + L"," + sensor;
    // As the single-value store cuts it.
    if (combined.GetLength() > kMaxChanPlusSensor)
        combined = combined.Left(kMaxChanPlusSensor);
    return IdPair(m_channels, combined, CMember::Channel());
}

CIdStringTable* CProtocolTable::TableOf(CMember member) {
    CIdStringTable* tables[] = {&m_modes, &m_channels, &m_locations, &m_instruments, &m_parameters};
    for (CIdStringTable* table : tables)
        if (member != CMember::Any() && member != CMember::AdditionalKey() && member != CMember::AdditionalValue() &&
            table->TableName() == member.GetTableName())
            return table;
    return nullptr;
}

void CProtocolTable::GetQuinterMemberValues(CIdNamePairList& out, CMember member, const CIdNamePairList& restrictions,
                                            bool withWildcard, const CTemporaryTable* idents) {
    out.clear();
    CIdStringTable* table = TableOf(member);
    if (!table)
        return;
    CString conditions;
    CSqlValues values;
    for (const CIdNamePair& restriction : restrictions) {
        if (!conditions.IsEmpty())
            conditions += L" AND ";
        CDatabaseColumnLong column(restriction.Member().GetColumnName());
        column = restriction.ID();
        conditions += column.WhereExpression();
        values.push_back(column.SqlValue());
    }
    if (conditions.IsEmpty())
        conditions = L"1=1";
    CString where = L"[ID] IN (SELECT [" + member.GetColumnName() + L"] FROM [" + TABLE + L"] WHERE " + conditions;
    if (idents)
        where +=
            L" AND [FkIdent] IN (SELECT [" + idents->m_ident.ColumnName() + L"] FROM [" + idents->TableName() + L"])";
    where += L")";
    table->GetIdNamePairs(out, member, withWildcard, where, values);
}

void CProtocolTable::GetQuinterList(CIdNameQuinterList& out, const CTemporaryTable* idents) {
    const CMember members[] = {CMember::Mode(), CMember::Channel(), CMember::Location(), CMember::Instrument(),
                               CMember::Parameter()};
    std::vector<std::unique_ptr<CDatabaseColumnLong>> ids;
    std::vector<std::unique_ptr<CDatabaseColumnString>> names;
    CDatabaseColumnList columns;
    CString select, joins, group;
    for (const CMember& member : members) {
        const CString& c = member.GetColumnName();
        const CString& t = member.GetTableName();
        ids.push_back(std::make_unique<CDatabaseColumnLong>(c + L"_ID"));
        names.push_back(std::make_unique<CDatabaseColumnString>(c + L"_Name"));
        columns.push_back(ids.back().get());
        columns.push_back(names.back().get());
        if (!select.IsEmpty()) {
            select += L",";
            group += L",";
        }
        select += L"[" + t + L"].[ID] AS [" + c + L"_ID],[" + t + L"].[Text] AS [" + c + L"_Name]";
        joins += L" INNER JOIN [" + t + L"] ON [" + t + L"].[ID]=[" + TABLE + L"].[" + c + L"]";
        group += L"[" + t + L"].[ID],[" + t + L"].[Text]";
    }
    CString query = L"SELECT " + select + L" FROM [" + TABLE + L"]";
    if (idents)
        query += L" INNER JOIN [" + idents->TableName() + L"] ON [" + idents->TableName() + L"].[" +
                 idents->m_ident.ColumnName() + L"]=[" + TABLE + L"].[FkIdent]";
    query += joins + L" GROUP BY " + group;
    CDatabaseReader reader = CDatabaseAccessor::GetDatabaseReader(query, columns);
    if (reader->Empty())
        return;
    do {
        CIdNamePair pairs[5] = {{ids[0]->m_value, names[0]->m_value, members[0]},
                                {ids[1]->m_value, names[1]->m_value, members[1]},
                                {ids[2]->m_value, names[2]->m_value, members[2]},
                                {ids[3]->m_value, names[3]->m_value, members[3]},
                                {ids[4]->m_value, names[4]->m_value, members[4]}};
        out.emplace_back(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4]);
    } while (reader->MoveNext());
}

shared_ptr_vanterholm<CProtocolReader_Obj> CProtocolTable::GetProtocolReader(const CQuinterMFC& quinter,
                                                                             CTemporaryTable& idents) {
    shared_ptr_vanterholm<CProtocolReader_Obj> result(new CProtocolReader_Obj);
    CProtocolReader_Obj& reader = *result;
    struct Condition {
        CIdStringTable& table;
        CString text;
        const wchar_t* column;
    };
    const Condition members[] = {{m_modes, quinter.Mode(), L"FkMode"},
                                 {m_channels, quinter.GetChanPlusSensor(), L"FkChannel"},
                                 {m_locations, quinter.Location(), L"FkLocation"},
                                 {m_instruments, quinter.Instrument(), L"FkInstrument"},
                                 {m_parameters, quinter.Parameter(), L"FkParameter"}};
    CString conditions;
    CSqlValues values;
    for (const Condition& member : members) {
        // A wildcard channel stands for every channel, whatever its sensor.
        if (member.text == CQuinterMFC::Asterisk() ||
            (&member.table == &m_channels && quinter.Channel() == CQuinterMFC::Asterisk()))
            continue;
        if (!conditions.IsEmpty())
            conditions += L" AND ";
        conditions += L"[" + TABLE + L"].[" + member.column + L"]=?";
        values.emplace_back(static_cast<int64_t>(IdOf(member.table, member.text, false)));
    }
    // Every quantity of the set. NULL values, limits and positions read as NaN.
    if (conditions.IsEmpty())
        conditions = L"1=1";
    const CString set = idents.TableName();
    const CString query =
        L"SELECT [" + TABLE +
        L"].[FkIdent] AS [_Ident],[MainData].[Type] AS [_Type],[MainData].[TestBench] AS "
        L"[_Bench],[MainData].[Time] AS [_Time],[Value] AS [_Val],[ULimit] AS [_ULim],[LLimit] AS [_LLim],[Position] "
        L"AS [_Pos],[UnitId].[Text] AS [_Unit] FROM [" +
        TABLE + L"] INNER JOIN [UnitId] ON [UnitId].[ID]=[" + TABLE + L"].[FkUnit] INNER JOIN [" + set + L"] ON [" +
        set + L"].[" + idents.m_ident.ColumnName() + L"]=[" + TABLE + L"].[FkIdent] INNER JOIN [MainData] ON " +
        L"[MainData].[PkIdent]=[" + TABLE + L"].[FkIdent] WHERE " + conditions;
    reader.m_reader = CDatabaseAccessor::GetDatabaseReader(query,
                                                           {&reader.m_ident, &reader.m_type, &reader.m_bench,
                                                            &reader.m_time, &reader.m_value, &reader.m_unit,
                                                            &reader.m_upper, &reader.m_lower, &reader.m_position},
                                                           values);
    return result;
}

shared_ptr_vanterholm<CProtocolTable::CModeReader_Obj> CProtocolTable::GetModeReader(long ident) {
    shared_ptr_vanterholm<CModeReader_Obj> result(new CModeReader_Obj);
    m_ident = ident;
    result->m_reader = CDatabaseAccessor::GetDatabaseReader(L"SELECT [FkMode] AS [Mode] FROM [" + TABLE + L"] WHERE " +
                                                                m_ident.WhereExpression() + L" GROUP BY [FkMode]",
                                                            {&result->m_mode}, {m_ident.SqlValue()});
    return result;
}
