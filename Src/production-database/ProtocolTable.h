#pragma once
// The protocol of the measurements: table "ProtocolData", one row per evaluated quantity of a
// measurement (FkIdent) with its value, limit, average (in LLimit) and position. The five key
// members, the unit and the extra text are ids into seven id/text tables ("ModeId",
// "InstanceId", "LocationId", "InstrumentId", "InstrParamId", "UnitId", "ExtraPInfoId").
//
// Writers replace the protocol of one measurement by a store's in one transaction, the inserts
// gathered in one batch: a failure leaves the measurement's earlier protocol; a store without
// entries leaves it too. Both stores key the channel as "channel,sensor" when it has a sensor,
// the same text the readers look up. An entry with a NaN value, limit, position or average is
// skipped and reported (output, status sea "Collector_ProtocolTable_LastError" and
// "Collector_ProtocolTable_LastErrorTime"). Texts longer than an id table's column are cut to
// it, with a message. Single values carry no extra text: FkExtra is 1 (the empty text of the
// schema). Sort maps of the single values are reloaded only after a watched id
// table missed its cache (CIdStringTable::g_newIdCreated).
//
// Readers: the rows of a measurement (each item's key splits the stored channel into channel
// and sensor), one row by key, the rows joined with a set of idents
// (GetDatabaseReader, then ReadCurrent after every step), the modes of a measurement, the
// values of one key member and the distinct quinters that occur, and one quantity over a set of
// measurements (a row without a value delivers NaN). Lookups on the read side never insert: an
// unknown text matches no row. Names of callers' tables and columns pass the dialect's quoting.
//
// Threads: one thread per object; a reader from GetDatabaseReader writes into this object's
// columns, so the object outlives it.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdNamePairs.h"
#include "production-database/IdStringTable.h"

#include "archive/ProtocolItem.h"
#include "archive/QuinterMFC.h"

#include "Fundrel/IdNameDoubleMap.h"
#include "legacy/shared_ptr_vanterholm.h"
#include "platform/core/Time.h"

#include <list>
#include <vector>
#include "production-database/HolletExport.h"

class CEzakeweStore;
class CGtrProtocolStore;
class CTemporaryTable;

// One quantity over the measurements of a set; stands on the first row when handed out.
class HOLLET_EXPORT CProtocolReader_Obj {
public:
    CProtocolReader_Obj();
    ~CProtocolReader_Obj();
    CProtocolReader_Obj(const CProtocolReader_Obj&) = delete;
    CProtocolReader_Obj& operator=(const CProtocolReader_Obj&) = delete;

    long Rows() const;
    bool Empty() const;
    bool MoveNext();
    long Ident() const { return m_ident.m_value; }
    long Type() const { return m_type.m_value; }
    long Bench() const { return m_bench.m_value; }
    CTime Time() const { return m_time.m_value; }
    float Value() const { return m_value.m_value; }
    float UpperLimit() const { return m_upper.m_value; }
    float LowerLimit() const { return m_lower.m_value; }
    float Position() const { return m_position.m_value; }
    const CString& Unit() const { return m_unit.m_value; }

private:
    friend class CProtocolTable;
    CDatabaseColumnLong m_ident{L"_Ident"};
    CDatabaseColumnLong m_type{L"_Type"};
    CDatabaseColumnLong m_bench{L"_Bench"};
    CDatabaseColumnTime m_time{L"_Time"};
    CDatabaseColumnFloat m_value{L"_Val"};
    CDatabaseColumnString m_unit{L"_Unit"};
    CDatabaseColumnFloat m_upper{L"_ULim"};
    CDatabaseColumnFloat m_lower{L"_LLim"};
    CDatabaseColumnFloat m_position{L"_Pos"};
    CDatabaseReader m_reader;
};

class HOLLET_EXPORT CProtocolTable : public CDatabaseTableAccessor {
public:
    // The distinct modes of one measurement.
    class HOLLET_EXPORT CModeReader_Obj {
    public:
        CModeReader_Obj();
        ~CModeReader_Obj();
        CModeReader_Obj(const CModeReader_Obj&) = delete;
        CModeReader_Obj& operator=(const CModeReader_Obj&) = delete;
        long Rows() const;
        bool Empty() const;
        bool MoveNext();
        long FkMode() const { return m_mode.m_value; }

    private:
        friend class CProtocolTable;
        CDatabaseColumnLong m_mode{L"Mode"};
        CDatabaseReader m_reader;
    };

    static const CString TABLE;
    static const CString LAST_ERROR;
    static const CString LAST_ERROR_TIME;

    explicit CProtocolTable(const CDatabaseConnectionData& settings);
    ~CProtocolTable() override;

    // Inserts the current columns (queued while a batch gathers).
    void AddNewRow() override;
    void AddNewRow(long ident, long mode, long channel, long location, long instrument, long parameter, float value,
                   float upperLimit, float lowerLimit, float position, long unit, long extra);
    void AddNewRows(long ident, CGtrProtocolStore* store);
    void AddNewRows(long ident, CEzakeweStore* store);

    bool HasEntries(long ident);
    int ReadTable(long ident, std::vector<CProtocolItem>& items);
    bool ReadTable(long ident, CProtocolItem& item);
    CDatabaseReader GetDatabaseReader(const CString& table, const CString& column);
    using CDatabaseAccessor::GetDatabaseReader;
    void ReadCurrent(long& ident, CProtocolItem& item);

    CString Mode();
    CString Channel();
    CString Location();
    CString Instrument();
    CString Parameter();
    CString Sensor();
    CString Unit();
    CString Extra();
    float Value() const { return m_value.m_value; }
    float UpperLimit() const { return m_upper.m_value; }
    float LowerLimit() const { return m_lower.m_value; }
    float Position() const { return m_position.m_value; }
    const CDatabaseColumnLong& FkIdent() const { return m_ident; }

    CIdNamePair GetModeId(const CString& text);
    CIdNamePair GetChannelId(const CString& text);
    CIdNamePair GetLocationId(const CString& text);
    CIdNamePair GetInstrumentId(const CString& text);
    CIdNamePair GetParameterId(const CString& text);
    CIdNamePair GetChanPlusSensorId(const CString& channel, const CString& sensor);

    void GetQuinterMemberValues(CIdNamePairList& out, CMember member, const CIdNamePairList& restrictions,
                                bool withWildcard, const CTemporaryTable* idents);
    void GetQuinterList(CIdNameQuinterList& out, const CTemporaryTable* idents);
    shared_ptr_vanterholm<CProtocolReader_Obj> GetProtocolReader(const CQuinterMFC& quinter, CTemporaryTable& idents);
    shared_ptr_vanterholm<CModeReader_Obj> GetModeReader(long ident);

    void ClearTable(long ident);
    using CDatabaseTableAccessor::ClearTable;

    // The longest channel-plus-sensor text.
    static constexpr int kMaxChanPlusSensor = 99;

private:
    // The text's id in the table, the text cut to the column's length first; -1 when missing
    // and not entered.
    long IdOf(CIdStringTable& table, const CString& text, bool insert);
    CString NameOf(CIdStringTable& table, long id);
    CIdNamePair IdPair(CIdStringTable& table, const CString& text, CMember member);
    // Skips the entry and reports it when a number is NaN; true when it was skipped.
    bool ReportInvalid(const CString& mode, const CString& channel, const CString& location, const CString& instrument,
                       const CString& parameter, float value, float limit, float position, float average);
    void FillItem(CProtocolItem& item);
    CIdStringTable* TableOf(CMember member);
    // Runs the replacement of one measurement's rows: clear, then `fill` queues the inserts.
    template <class Fill>
    void Replace(long ident, Fill fill);

    CDatabaseColumnLong m_ident{L"FkIdent"};
    CDatabaseColumnLong m_mode{L"FkMode"};
    CDatabaseColumnLong m_channel{L"FkChannel"};
    CDatabaseColumnLong m_location{L"FkLocation"};
    CDatabaseColumnLong m_instrument{L"FkInstrument"};
    CDatabaseColumnLong m_parameter{L"FkParameter"};
    // Sort maps of the single values, in the order mode, channel, location, instrument, parameter.
    CIdNameDoubleMap m_sortMaps[5];
    CDatabaseColumnFloat m_value{L"Value"};
    CDatabaseColumnFloat m_upper{L"ULimit"};
    CDatabaseColumnFloat m_lower{L"LLimit"};
    CDatabaseColumnFloat m_position{L"Position"};
    CDatabaseColumnLong m_unit{L"FkUnit"};
    CDatabaseColumnLong m_extra{L"FkExtra"};
    CIdTextTable m_modes;
    CIdTextTable m_channels;
    CIdTextTable m_locations;
    CIdTextTable m_instruments;
    CIdTextTable m_parameters;
    CIdTextTable m_units;
    CIdTextTable m_extras;
    CDatabaseColumnList m_row;
};
