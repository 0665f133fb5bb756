#pragma once
// The errors (rejects) of the measurements: table "ErrorData", one row per ident and number Nr
// (from 0) with the error code, the keys of its mode, channel, location, instrument, parameter
// and unit texts, and value, limit and position; "ErrorPriorityInfo" holds one priority per
// error. Errors the result files add carry the location "TestStand"; a report of an archive
// takes the numbers 0 to n-1, the "TestStand" errors move behind it with their priorities.
//
// Storing a report replaces the measurement's archive errors in one transaction: a second import
// updates the rows, and rows of an earlier, longer report go with their priorities. When the
// database has the optional procedure spXmlRejectSort (the owner sets RejectSortAvailable), it
// is called with the ident afterwards.
//
// Threads: one thread per object.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/ErrorCodeTables.h"
#include "production-database/IdStringTable.h"

#include "production-database/HolletExport.h"

class CGtrReportStore;
class CReportStore;

class HOLLET_EXPORT CErrorPriorityInfo : public CDatabaseTableAccessor {
public:
    static const CString TABLE;
    explicit CErrorPriorityInfo(const CDatabaseConnectionData& settings);
    ~CErrorPriorityInfo() override;
    void AddNewRow() override;
    // Replaces the error's priority.
    void SetPriority(long ident, long nr, long priority);
    bool GetPriority(long ident, long nr, long& priority);
    void DeleteEntry(long ident, long nr);
    void InsertEntry(long ident, long nr, long priority);

private:
    CDatabaseColumnLong m_ident{L"FkIdent"};
    CDatabaseColumnLong m_nr{L"Nr"};
    CDatabaseColumnLong m_priority{L"Priority"};
    CDatabaseColumnList m_all{&m_ident, &m_nr, &m_priority};
    CDatabaseColumnList m_key{&m_ident, &m_nr};
};

class HOLLET_EXPORT CErrorDataTable : public CDatabaseTableAccessor {
public:
    static const CString TABLE;
    static const CString TEST_STAND;

    explicit CErrorDataTable(const CDatabaseConnectionData& settings);
    ~CErrorDataTable() override;

    // Updates the row of the current ident and number, or inserts it.
    void AddNewRow() override;
    void AddErrors(long ident, CGtrReportStore* report);
    void AddErrors(long ident, CReportStore* store);
    void AddError(long ident, long nr, const wchar_t* text, long code, long mode, long channel, long location,
                  long instrument, long parameter, float value, float limit, float position, const wchar_t* unit);
    void AddSimpleError(long ident, long nr, const wchar_t* text, long code, const wchar_t* location);
    // Inserts a row of the code at the location "TestStand" (the other keys empty, values 0) under
    // a number that is free, without registering the code; gathered while a batch inserter lives.
    void InsertTestStandError(long ident, long nr, long code);
    void AddErrorWithNextNr(long ident, const wchar_t* text, long code);
    void RegisterErrorCode(const wchar_t* text, long code);
    // -1 for a measurement without errors.
    long MaxNr(long ident);
    bool RowExists(long ident, long nr);
    void SetPriority(long ident, long nr, long priority);
    // Moves the "TestStand" errors (and their priorities) so that the numbers below count are free.
    void ShiftTestStandErrors(long ident, long count);
    void DeleteTestStandErrors(long ident);

    bool m_rejectSortAvailable = false;
    CErrorPriorityInfo& Priorities() { return m_priorities; }

private:
    struct Entry {
        // Copies: the report's text accessors share one buffer.
        long code;
        CString text, mode, channel, location, instrument, parameter;
        float value, limit, position;
        CString unit;
    };
    // Stores a report's entries (those with code 0 skipped) as numbers 0, 1, ...
    template <class Get>
    void StoreReport(long ident, unsigned count, Get entry);
    long KeyOf(CIdTextTable& table, const CString& text);
    long TestStandKey();

    CDatabaseColumnLong m_ident{L"FkIdent"};
    CDatabaseColumnLong m_nr{L"Nr"};
    CDatabaseColumnLong m_code{L"FkInternCode"};
    CDatabaseColumnLong m_mode{L"FkMode"};
    CDatabaseColumnLong m_channel{L"FkChannel"};
    CDatabaseColumnLong m_location{L"FkLocation"};
    CDatabaseColumnLong m_instrument{L"FkInstrument"};
    CDatabaseColumnLong m_parameter{L"FkParameter"};
    CDatabaseColumnFloat m_value{L"FehlerWert"};
    CDatabaseColumnFloat m_limit{L"FehlerGrenze"};
    CDatabaseColumnFloat m_position{L"FehlerPosition"};
    CDatabaseColumnLong m_unit{L"FkUnit"};
    CErrorCodeTable m_codes;
    CIdTextTable m_units, m_modes, m_channels, m_locations, m_instruments, m_parameters;
    CErrorPriorityInfo m_priorities;
    CDatabaseColumnList m_all{&m_ident,      &m_nr,        &m_code,  &m_mode,  &m_channel,  &m_location,
                              &m_instrument, &m_parameter, &m_value, &m_limit, &m_position, &m_unit};
};
