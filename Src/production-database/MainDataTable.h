#pragma once
// The MainData writer: one row per test object and measurement. The rows of one serial and type
// form the object's group, whose derived columns an insert keeps right: ThisLast (1 on the
// latest row only), Ordinal (1-based place in time order; groups of ten rows or more give a new
// row the highest ordinal plus one), TimeOfNextMeasurement where the table has it, and the
// repair marking in Property (RepairThreshold of the sea group "MainData", -1 for none).
//
// Times are local; beside Time the column UtcOffset holds the offset from UTC in minutes, and
// wherever times are compared (the lookup of a measurement, the order of a group) a time counts
// with its offset, so that the hour repeated when summer time ends keeps two measurements apart.
//
// An insert runs in one transaction, serialised per group against other writers (PostgreSQL: an
// advisory lock on serial and type; SQLite: the database's write lock, which the first statement
// takes), so that a failure leaves the group as it was and concurrent writers keep one ThisLast
// and distinct ordinals. Serials are cut to the column's length everywhere and travel as bound
// values.
//
// Threads: one thread per object.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/KeyTables.h"
#include "production-database/CollectorProperties.h"

#include "platform/core/Time.h"

#include <optional>

#include "production-database/HolletExport.h"

// One state per connection and table, shared by every holder in the process and forgotten when
// the settings' version rises: 0 not yet known, 1 present, 2 absent.
class HOLLET_EXPORT CPerConnectionCache {
public:
    CPerConnectionCache(const CDatabaseConnectionData& settings, const CString& table);
    int State() const;
    void SetState(int state) const;

private:
    const CDatabaseConnectionData& m_settings;
    CString m_table;
    int* m_version;
    int* m_state;
};

class HOLLET_EXPORT CAdoDataMainTable : public CAdoKeysTable {
public:
    // Renumbers the ordinals of a group and writes the repair marking.
    class HOLLET_EXPORT COrdinalAssi : public CDatabaseTableAccessor {
    public:
        explicit COrdinalAssi(const CDatabaseConnectionData& settings);
        ~COrdinalAssi() override;
        // Not for this table: it never inserts (throws).
        void AddNewRow() override;

        // Groups under ten rows: ordinals in time order, the marking over the whole group.
        void AssignAll(const CString& condition, const CSqlValues& values, long newIdent, int& ordinal, int threshold);
        // Larger groups: the new row keeps its ordinal; it is marked from the row before it in
        // time (2 when that row has 2 or when the interval holds more rows than the threshold),
        // and a 2 passes on to the rows after it.
        void AssignLatest(const CString& condition, const CSqlValues& values, long newIdent, int& ordinal,
                          int threshold);
        // "SELECT [c1],[c2] FROM [MainData] WHERE <condition>" for the two most recent rows
        // (the limit is appended after the caller's ORDER BY).
        CString CreateTop2SelectString(const CString& condition, const CDatabaseColumnList& columns) const;
        // The instant of a row, as an SQL subquery whose one placeholder takes the row's
        // identity.
        CString TimeSubquery() const;
        // The instant of a row's Time (its UTC offset applied) as an SQL expression; `table` a
        // bracketed name or alias prefix ("" for the statement's table).
        CString InstantExpression(const CString& table = CString()) const;

        CDatabaseColumnLong m_pkIdent{L"PkIdent"};
        CDatabaseColumnLong m_ordinal{L"Ordinal"};
        CDatabaseColumnLong m_property{L"Property"};
        CDatabaseColumnTime m_time{L"Time"};
        CDatabaseColumnList m_readColumns{&m_pkIdent};

    private:
        // Rows of the whole table whose instant lies between those of the two rows.
        long RowsBetween(long earlier, long later) const;
    };

    explicit CAdoDataMainTable(const CDatabaseConnectionData& settings);
    ~CAdoDataMainTable() override;

    void SetSerial(const CString& serial) { m_serial = serial; }
    void SetTime(CTime time) { m_timeValue = time; }
    void SetType(int value) { m_type = value; }
    void SetBaseType(int value) { m_baseType = value; }
    void SetTypeClass(int value) { m_typeClass = value; }
    void SetTestBench(int value) { m_testBench = value; }
    void SetFactory(int value) { m_factory = value; }
    void SetTestKind(int value) { m_testKind = value; }
    void SetResult(int value) { m_result = value; }
    void SetProperty(int value) { m_property = value; }
    int GetPkIdent() const { return m_pkIdent; }
    int GetOrdinal() const { return m_ordinal; }
    int SerialLength() const { return m_serialLength; }
    const CString& Serial() const { return m_serial; }
    CTime Time() const { return m_timeValue; }
    int ThisLast() const { return m_thisLast; }

    // The Serial column's length from the catalogue; a value other than 0 becomes the length.
    int QuerySerialLength();
    // The group's row with the row's time; a database failure throws CDatabaseAccessorException.
    bool FindMeasurement(int& ident, int& result, int& testKind, int& property);
    bool MeasurementExists();
    bool UpdateResult(int ident, int value);
    bool UpdateTestKind(int ident, int value);
    bool UpdateProperty(int ident, int value);
    // True when the row was inserted and its group brought up to date; else nothing changed.
    bool NeueZeile() override;
    // The failure of the last NeueZeile that returned false (its SQL state and driver code
    // tell a refused value from a database that cannot take any); empty after a success.
    const std::optional<CDatabaseAccessorException>& InsertFailure() const { return m_insertFailure; }
    // "([Serial] = ? AND [Type] = ?)"; its values (the serial cut to the column's length).
    virtual CString SerialTypeCondition() const;
    CSqlValues SerialTypeValues() const;
    int MaxOrdinal();
    int RowCount();
    // Sets TimeOfNextMeasurement of the group's rows, where the table has the column.
    void UpdateTimeOfNextMeasurement(const CString& serial, int type);
    void ReadRow() override;
    // Refused: the table is never read whole.
    int ReadTable(CNameKeyMap& map, const CString& tableName) override;

    // The offset of the local time from UTC at the instant, in minutes.
    static int UtcOffsetMinutes(CTime time);
    static CString GermanTimeText(CTime time);
    static CString IsoTimeText(CTime time);

    CPropertyOwner m_propertyOwner{L"MainData", nullptr};
    CIntProperty m_repairThreshold{L"RepairThreshold", m_propertyOwner, -1};

private:
    // The count or maximum of the group; a failure throws.
    long GroupNumber(const wchar_t* expression) const;
    // The same, 1 without a connection string or table, 0 (reported) on a failure.
    int CheckedGroupNumber(const wchar_t* expression);
    void ReportFailure(const CString& description);
    bool UpdateColumn(const wchar_t* column, int ident, int value);
    void LockGroup();
    long InsertRow(int ordinal);

    COrdinalAssi m_ordinalAssi;
    CPerConnectionCache m_nextColumnState;
    CDatabaseColumnTime m_timeOfNextMeasurement{L"TimeOfNextMeasurement"};

    int m_pkIdent = 0;
    std::optional<CDatabaseAccessorException> m_insertFailure;
    CString m_serial;
    int m_serialLength = 50;
    int m_ordinal = 0;
    int m_type = 0;
    int m_baseType = 0;
    int m_typeClass = 0;
    int m_testBench = 0;
    int m_factory = 0;
    CTime m_timeValue{0};
    int m_testKind = 0;
    int m_result = 0;
    int m_property = 0;
    int m_thisLast = 0;
};
