#pragma once
// The search side of "MainData" for the viewers. A search is a chain of statements, each filling
// a set of idents (CTemporaryTable) on the server from the main table or from another set:
// RunQuery selects by time window, types, benches and a serial pattern, the RefineQuery forms
// keep the members of a set that meet conditions on additional information, on key columns or
// on test steps, RefineQueryFirstN / LastN keep the n earliest or latest. The readers deliver
// the rows of a set ordered by time and ident, so that a viewer walks them side by side; the
// value lists fill the selection lists of a search dialog.
//
// Every value (times, ids, names, patterns) travels bound; statements and conditions that would
// pass kStatementLimit or kConditionLimit characters are refused with a
// CDatabaseAccessorException, never run cut. Database failures throw the same class.
//
// A wildcard pair (id -1) in the type or bench list of RunQuery means any type or bench.
//
// Threads: one thread per object; it must not outlive its settings.

#include "production-database/AdditionalInfoTable.h"
#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseColumn.h"
#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdNamePairs.h"
#include "production-database/IdStringTable.h"
#include "production-database/ModesPerMeasurementTable.h"

#include "platform/core/Time.h"

#include "legacy/shared_ptr_vanterholm.h"

#include <cstdint>
#include <list>
#include <utility>
#include "production-database/HolletExport.h"

class CContainerProgress;
class CTemporaryTable;

// Where the archive of a measurement lies, with its keys.
class HOLLET_EXPORT CMeasurementRef {
public:
    CMeasurementRef(long ident, const CString& archive, uint64_t offset, const CString& serial, CTime time,
                    const CIdNamePair& type, const CIdNamePair& baseType, const CIdNamePair& bench,
                    const CIdNamePair& factory);
    CMeasurementRef(const CMeasurementRef&) = default;
    ~CMeasurementRef();

    long Ident() const { return m_ident; }
    const CString& Archive() const { return m_archive; }
    uint64_t Offset() const { return m_offset; }
    const CString& Serial() const { return m_serial; }
    CTime Time() const { return m_time; }
    CIdNamePair Type() const { return m_type; }
    CIdNamePair BaseType() const { return m_baseType; }
    CIdNamePair Bench() const { return m_bench; }
    CIdNamePair Factory() const { return m_factory; }

private:
    long m_ident;
    CString m_archive;
    uint64_t m_offset;
    CString m_serial;
    CTime m_time;
    CIdNamePair m_type;
    CIdNamePair m_baseType;
    CIdNamePair m_bench;
    CIdNamePair m_factory;
};

class HOLLET_EXPORT CMainDataTable : public CDatabaseTableAccessor {
public:
    static constexpr int kStatementLimit = 15999;
    static constexpr int kConditionLimit = 11999;
    // The rows RunQuery keeps in modes 1 and 2.
    static constexpr long kQueryLimit = 1000;
    // Test kinds of this id and above are special.
    static constexpr long kSpecialTestKind = 10;

    // 0: no limit; 1: the kQueryLimit latest measurements; any other value: the earliest.
    class HOLLET_EXPORT RunQueryMode {
    public:
        explicit RunQueryMode(int mode) : m_mode(mode) {}
        bool operator==(const RunQueryMode& other) const { return m_mode == other.m_mode; }
        bool operator!=(const RunQueryMode& other) const { return m_mode != other.m_mode; }
        int Value() const { return m_mode; }

    private:
        int m_mode;
    };

    using CCriterion = std::pair<CIdNamePair, CIdNamePairList>;
    using CCriteriaList = std::list<CCriterion>;
    using CGroupList = std::list<CIdNamePairList>;

    // The columns a measurement reader fills; users read their values directly.
    class HOLLET_EXPORT CMeasurementReaderColumns {
    public:
        CMeasurementReaderColumns();
        ~CMeasurementReaderColumns();
        CMeasurementReaderColumns(const CMeasurementReaderColumns&) = delete;
        CMeasurementReaderColumns& operator=(const CMeasurementReaderColumns&) = delete;

        // The ten columns shown in lists, as pairs of the member ANY: ids 0, 1, 6, 2, 7, 3, 9,
        // 4, 5, 8 with their texts.
        static CIdNamePairList GetColumnDescriptions();
        // The described column of the id; null (and asserted) for an id not described.
        CDatabaseColumnWithValue<CString>* GetColumnAddress(long id);
        // The description text of the id; empty (and asserted) for an id not described.
        static CString GetColumnName(long id);

        CDatabaseColumnLong m_ident{L"Ident"};
        CDatabaseColumnString m_serial{L"Serial"};
        CDatabaseColumnTime m_time{L"Time"};
        CDatabaseColumnFormattedTime m_timeText{L"TimeText"};
        CDatabaseColumnThisLast m_thisLastText{L"ThisLastText"};
        CDatabaseColumnString m_typeName{L"TypeName"};
        CDatabaseColumnString m_baseTypeName{L"BaseTypeName"};
        CDatabaseColumnString m_benchName{L"BenchName"};
        CDatabaseColumnLong m_factoryId{L"FactoryId"};
        CDatabaseColumnString m_factoryName{L"FactoryName"};
        CDatabaseColumnLong m_result{L"Result"};
        CDatabaseColumnString m_resultName{L"ResultName"};
        CDatabaseColumnLong m_testKind{L"TestKind"};
        CDatabaseColumnString m_testKindName{L"TestKindName"};
        CDatabaseColumnLong m_property{L"Property"};
        CDatabaseColumnString m_ordinal{L"Ordinal"};

        // All sixteen columns in the order above.
        CDatabaseColumnList Columns();

    private:
        std::list<std::pair<CIdNamePair, CDatabaseColumnWithValue<CString>*>> _GetColumnData();
    };

    // The values of one additional-information key, row by row.
    class HOLLET_EXPORT CAdditionalColumn {
    public:
        explicit CAdditionalColumn(const CIdNamePair& key) : m_key(key) {}
        CAdditionalColumn(const CAdditionalColumn&) = delete;
        CAdditionalColumn& operator=(const CAdditionalColumn&) = delete;

        CDatabaseColumnLong m_ident{L"Ident"};
        CIdNamePair m_key;
        CDatabaseColumnString m_value{L"AddVal"};
    };

    // The test steps of the measurements, one group per measurement: m_ident and m_modes (the
    // mode names joined by ",") are the current group; the reader stands on the first row of the
    // next group or at the end.
    class HOLLET_EXPORT CModeColumnReader_Obj {
    public:
        CModeColumnReader_Obj();
        ~CModeColumnReader_Obj();
        CModeColumnReader_Obj(const CModeColumnReader_Obj&) = delete;
        CModeColumnReader_Obj& operator=(const CModeColumnReader_Obj&) = delete;

        // Keeps the reader and loads its first group.
        void SetDatabaseReader(CDatabaseReader reader);
        // Loads the next group; true when the reader is at its end afterwards (also for the
        // last group just loaded).
        bool MoveNext();
        bool Empty() const;

        long m_ident = 0;
        CString m_modes;
        CDatabaseReader m_reader;
        CDatabaseColumnLong m_identColumn{L"IdentColumn"};
        CDatabaseColumnString m_modeColumn{L"ModeColumn"};

    private:
        void Initialize();
    };

    using CMeasurementReader = std::pair<CDatabaseReader, shared_ptr_vanterholm<CMeasurementReaderColumns>>;
    using CAdditionalReader = std::pair<CDatabaseReader, shared_ptr_vanterholm<CAdditionalColumn>>;

    explicit CMainDataTable(const CDatabaseConnectionData& settings);
    ~CMainDataTable() override;

    const CArchiveDataTable& ArchiveDataTable() const { return m_archive; }

    // ---- searches ----
    // Inserts the measurements of the window [from, to] of the types (or base types) and benches
    // whose serial matches the pattern (see CIdStringTable::CreateVelbrockWhereString) into
    // result, which is expected empty; within the restriction set when one is given. An empty
    // type or bench list selects nothing. The rows inserted.
    long RunQuery(CTemporaryTable& result, CTime from, CTime to, const CIdNamePairList& types,
                  const CIdNamePairList& benches, CString serialPattern, CTemporaryTable* restriction,
                  RunQueryMode mode, bool useBaseType);
    // Each refinement empties result first and fills it from source (a different set).
    // Additional information: a measurement qualifies when it holds, for every key whose value
    // list is not empty, one of the values (or, when the first value is a pattern, a value
    // matching it); keys with empty value lists are ignored.
    long RefineQuery(CTemporaryTable& result, const CTemporaryTable& source, const CCriteriaList& criteria);
    // Key columns of the main table: one of the ids of every group that is not empty. A group of
    // store modules asks for an archive row of one of them.
    long RefineQuery(CTemporaryTable& result, const CTemporaryTable& source, const CGroupList& groups);
    // Test steps: at least one of the modes, matched by name.
    long RefineQuery(CTemporaryTable& result, const CTemporaryTable& source, const CIdNamePairList& modes);
    long RefineQueryFirstN(CTemporaryTable& result, const CTemporaryTable& source, unsigned int n);
    long RefineQueryLastN(CTemporaryTable& result, const CTemporaryTable& source, unsigned int n);
    // Whether the set holds a measurement of a test kind of kSpecialTestKind or above.
    bool HasSpecialTestKind(const CTemporaryTable& set);
    // Removes the measurements of the set from every table, in one transaction (a failure
    // leaves all of them); the set itself stays. Progress texts "n / total".
    void DeleteMeasurements(CTemporaryTable& set, CContainerProgress* progress);

    // ---- readers ----
    CMeasurementReader GetMeasurementReader(const CTemporaryTable& set);
    CAdditionalReader GetAdditionalColumn(const CTemporaryTable& set, const CIdNamePair& key);
    shared_ptr_vanterholm<CModeColumnReader_Obj> GetModeColumn(CTemporaryTable& set);
    // Appends the whole-archive location of every measurement of the set whose type, base type,
    // bench and factory are known; the number appended.
    int GetMeasurements(std::list<CMeasurementRef>& out, const CTemporaryTable& set);

    // ---- value lists ----
    int GetTypeList(CIdNamePairList& out, bool wildcard);
    int GetBaseTypeList(CIdNamePairList& out, bool wildcard);
    int GetBenchList(CIdNamePairList& out, bool wildcard);
    // Look-ups by name that enter nothing; an unknown name gives the id 0. A store module's id
    // is the one its archive rows refer to.
    CIdNamePair GetType(const CString& name);
    CIdNamePair GetBaseType(const CString& name);
    CIdNamePair GetBench(const CString& name);
    CIdNamePair InterpretStoreModuleName(const CString& name);
    void GetModeList(CIdNamePairList& out, bool wildcard);
    void GetMainTableCategories(CIdNamePairList& out);
    // The values of the category's member (of one with an id table: also TYPE, BENCH or
    // STORE_MODULE), or those the measurements of the set have.
    void GetMainTableCategoryValues(CIdNamePairList& out, const CIdNamePair& category, bool wildcard);
    void GetMainTableCategoryValues(CIdNamePairList& out, const CTemporaryTable& set, const CIdNamePair& category,
                                    bool wildcard);
    void GetAdditionalKeys(CIdNamePairList& out, bool wildcard);
    void GetAdditionalValues(CIdNamePairList& out, long keyId, bool wildcard);
    void GetAdditionalValues(CIdNamePairList& out, const CTemporaryTable& set, long keyId, bool wildcard);
    CString GetAdditionalValue(long ident, const CString& key);
    // The types (member TYPE) or benches (BENCH) that occur with every filter pair's value.
    void GetTypeBenchMemberValues(CIdNamePairList& out, CMember member, const CIdNamePairList& filters, bool wildcard,
                                  const CTemporaryTable* set);

    // Not for searching: inserts a row from the insert list's columns.
    void AddNewRow() override;

    CDatabaseColumnLong m_pkIdent{L"PkIdent"};
    CDatabaseColumnString m_serial{L"Serial"};
    CDatabaseColumnLong m_ordinal{L"Ordinal"};
    CDatabaseColumnLong m_type{L"Type"};
    CDatabaseColumnLong m_baseType{L"BaseType"};
    CDatabaseColumnLong m_typeClass{L"TypeClass"};
    CDatabaseColumnLong m_property{L"Property"};
    CDatabaseColumnLong m_testBench{L"TestBench"};
    CDatabaseColumnLong m_factory{L"Factory"};
    CDatabaseColumnTime m_time{L"Time"};
    CDatabaseColumnLong m_testKind{L"TestKind"};
    CDatabaseColumnLong m_result{L"Result"};
    CDatabaseColumnLong m_thisLast{L"ThisLast"};

protected:
    // Run after the length check; the rows changed.
    long Execute(const CString& statement, const CSqlValues& values);
    // Throws when the text passes the limit.
    static void CheckLength(const CString& text, int limit, const wchar_t* what);

private:
    // The tests reach the private upkeep through it.
    friend class MainDataTableTestAccess;

    long RefineQueryFirstOrLastN(CTemporaryTable& result, const CTemporaryTable& source, unsigned int n, bool first);
    int GetMemberList(CMember member, CIdNamePairList& out, bool wildcard);
    void GetAdditionalValues(CIdNamePairList& out, const CTemporaryTable* set, long keyId, bool wildcard);
    CString BuildMeasurementSelectString(const CTemporaryTable& set) const;
    // Removes the rows of the member's id table that no measurement uses (for types, nor a
    // reference gearbox).
    void DeleteUnused(CMember member);
    bool ModesTableExists() const;
    // The member's id table among the members, or null.
    CIdStringTable* MemberTable(CMember member);
    // "The measurement's value of the member is one of ids" over a row of "MainData".
    CString MemberIn(CMember member, const CString& ids) const;
    // The query of the member's values that the measurements (of the set) refer to.
    CString MemberValues(CMember member, const CTemporaryTable* set) const;

    CDatabaseColumnList m_insertList{&m_serial,    &m_ordinal, &m_type, &m_baseType, &m_typeClass, &m_property,
                                     &m_testBench, &m_factory, &m_time, &m_testKind, &m_result,    &m_thisLast};
    CDatabaseColumnTime m_from{L"Time", L">="};
    CDatabaseColumnTime m_to{L"Time", L"<="};
    CAdditionalInfoTable m_additional;
    CArchiveDataTable m_archive;
    CModesPerMeasurementTable m_modes;
    CIdNameTable m_types;
    CIdTextTable m_baseTypes;
    CIdNameTable m_benches;
    CIdTextTable m_factories;
    CIdTextTable m_testKinds;
    CIdTextTable m_results;
    CIdNameTable m_storeModules;
    CDatabaseColumnString m_fileName{L"Name"};
    CDatabaseColumnLongLong m_offset{L"Offset"};
};
