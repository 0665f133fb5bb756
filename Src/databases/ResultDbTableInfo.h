#pragma once
// CResultDbTableInfo: the names under which the query side addresses the result database: its
// tables, schema-qualified as "dbo.Name", and the bracketed columns of the main table; and the
// process-wide time shift of the query side. ResultDbName turns a qualified table name into the
// bracketed form of a connection's dialect ("[dbo].[MainData]", or "[MainData]" where the server
// has no schemas).

#include "platform/db/Dialect.h"

#include <string>
#include "databases/FenmarkExport.h"

class FENMARK_EXPORT CResultDbTableInfo {
public:
    // Hours between the time zone of the measurements and that of the user (east below zero).
    static int TimeShift;

    static const wchar_t* MainDataTableName() { return L"dbo.MainData"; }
    static const wchar_t* AddInfoKeysTableName() { return L"dbo.AdditionalKeys"; }
    static const wchar_t* AddInfoValuesTableName() { return L"dbo.AdditionalValues"; }
    static const wchar_t* AddInfoTableName() { return L"dbo.AdditionalInfo"; }
    static const wchar_t* BaseTypeIdTableName() { return L"dbo.BaseTypeId"; }
    static const wchar_t* BenchIdTableName() { return L"dbo.BenchId"; }
    static const wchar_t* FilenamesTableName() { return L"dbo.Files"; }
    static const wchar_t* LineIdTableName() { return L"dbo.FactoryID"; }
    static const wchar_t* MeasureKindTableName() { return L"dbo.TestKindID"; }
    static const wchar_t* ModeNamesTableName() { return L"dbo.ModeId"; }
    static const wchar_t* ModesPerMsmtTableName() { return L"dbo.ModesPerMeasurement"; }
    static const wchar_t* ResultIdTableName() { return L"dbo.ResultID"; }
    static const wchar_t* TypeIdTableName() { return L"dbo.TypeId"; }
    static const wchar_t* ArchiveDataTableName() { return L"dbo.ArchiveData"; }
    static const wchar_t* QuintersTableName() { return L"dbo.Quinters"; }

    static const wchar_t* MainDataIdentColumnName() { return L"[PkIdent]"; }
    static const wchar_t* MainDataTimeColumnName() { return L"[Time]"; }
    static const wchar_t* MainDataTypeColumnName() { return L"[Type]"; }
    static const wchar_t* MainDataBaseTypeColumnName() { return L"[BaseType]"; }
    static const wchar_t* MainDataTypeClassColumnName() { return L"[TypeClass]"; }
    static const wchar_t* MainDataSerialColumnName() { return L"[Serial]"; }
    static const wchar_t* MainDataResultColumnName() { return L"[Result]"; }
    static const wchar_t* MainDataTestKindColumnName() { return L"[TestKind]"; }
    static const wchar_t* MainDataBenchColumnName() { return L"[TestBench]"; }
    static const wchar_t* MainDataFactoryColumnName() { return L"[Factory]"; }
    static const wchar_t* MainDataOrdinalColumnName() { return L"[Ordinal]"; }
    static const wchar_t* MainDataThisLastColumnName() { return L"[ThisLast]"; }
    static const wchar_t* MainDataPropertyColumnName() { return L"[Property]"; }
    static const wchar_t* MainDataTestPropsColumnName() { return L"[Property]"; }
};

// "dbo.Name" (or "Name") in brackets for the dialect.
FENMARK_EXPORT std::wstring ResultDbName(const platform::db::SqlDialect& dialect, const wchar_t* qualified);
// The name as the table reader opens it: "dbo.Name", or "Name" where the server has no schemas.
FENMARK_EXPORT std::wstring ResultDbTableName(const platform::db::SqlDialect& dialect, const wchar_t* qualified);
