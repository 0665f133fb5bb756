#pragma once
// The parameter database describes itself: query lists ("[C++GeneralQuery]",
// "[C++CandidateQuery]") name the stored queries that produce the general data and the data of
// one type, and say for each how its rows become named values of a lake. CQueryListTransformer
// runs such lists into one lake, CTransformRecordSet turns one data row set into lake nodes by
// output kind, CVarToString gives a column value its lake text. Nested lists ("ListOfList") are
// followed depth first, at most kMaxListDepth levels deep, so a list naming itself ends with a
// report.
//
// Threads: one transformer per read, on the thread that owns the database.

#include "basic-modules/ParamDatabase.h"

#include "Dunmere/Lake.h"

#include <string>
#include <vector>
#include "basic-modules/StemwoodEngineExport.h"

namespace stemwood {

// Value texts: code 0 with the text, 1 for a NULL ("----"), 2 for a value of a type that has no
// text (no text).
class STEMWOODENGINE_EXPORT CVarToString {
public:
    static int Convert(const platform::db::Value& value, platform::db::ColumnKind kind, std::wstring& text);
    // Reports a non-zero code for the column of the record set (style 3); false for it.
    static bool process(int code, const std::wstring& column, const std::wstring& recordSet);
};

// Output kinds of a query-list row; 0 for any other keyword (compared exactly).
enum QueryKind {
    kindUnknown = 0,
    kindTableSnglLine = 1,
    kindTableMultiLine = 2,
    kindTableToCols = 3,
    kindSingleList = 4,
    kindMultiList = 5,
    kindListOfList = 6
};
STEMWOODENGINE_EXPORT int ParseQueryKind(const std::wstring& keyword);

// One open data row set and the lake it fills.
class STEMWOODENGINE_EXPORT CTransformRecordSet {
public:
    CTransformRecordSet(CParamRecordSet& rows, CLake& lake) : m_rows(rows), m_lake(lake) {}

    // Kinds 1, 2 and 5 over every record; false on the first failed record or move.
    bool TransformTable(int kind);
    bool TableToCols(const std::wstring& basePath);
    bool SingleList(const std::wstring& basePath);

    // The processing of one record by kind (1 and 5 alike, 2 one node per value column).
    class query_base {
    public:
        explicit query_base(CTransformRecordSet& owner) : m_owner(owner) {}
        virtual ~query_base() = default;
        // The record at the current row; false when a value has no text.
        virtual bool process() = 0;

    protected:
        // The concatenated key texts; false when one has no text.
        bool KeyPath(std::wstring& path);
        CTransformRecordSet& m_owner;
    };
    class transform_table;
    class transform_table_multi;
    class transform_table_list;

private:
    friend class query_base;
    // The text of a column of the current record, reported when it has none.
    bool Text(size_t column, std::wstring& text, size_t reportColumn);
    bool FindIdColumn();

    CParamRecordSet& m_rows;
    CLake& m_lake;
    size_t m_idColumn = 0;
};

class STEMWOODENGINE_EXPORT CQueryListTransformer {
public:
    static constexpr int kMaxListDepth = 16;

    // Clears the lake.
    CQueryListTransformer(CParamDatabase& database, CLake& lake);

    // Runs the list (a table or stored query, "[name]") with the two parameter values.
    bool RunList(const std::wstring& listName, const std::wstring& first, const std::wstring& second);
    // Names of the "WheelName" table into "UserWheelName_<name>" and the list "WheelNames".
    void ReadWheelNames();

private:
    struct ListRow {
        std::wstring name, parameterNames, path, structure, defaultParameter;
    };
    bool RunList(const std::wstring& listName, const std::wstring& first, const std::wstring& second, int depth);
    bool TransformWithParameterRecursive(CParamRecordSet& list, const std::wstring& first, const std::wstring& second,
                                         bool nested, int depth);
    bool TransformQuery(const std::wstring& first, const std::wstring& second, const ListRow& row);
    bool BindParameters(CParamQueryDef& query, const ListRow& row, const std::wstring& first,
                        const std::wstring& second);
    static bool ReadListRow(CParamRecordSet& list, ListRow& row);

    CParamDatabase& m_database;
    CLake& m_lake;
};

// The two read operations of the parameter-database module: the general data (true when the list
// succeeded) and the data of a type (0 read, 1 type not found, 2 the data cannot be decoded).
STEMWOODENGINE_EXPORT bool ReadGeneralData(CParamDatabase& database, CLake& lake);
STEMWOODENGINE_EXPORT int ReadTypeData(CParamDatabase& database, CLake& lake, const std::wstring& type,
                                       const std::wstring& bench);

}  // namespace stemwood
