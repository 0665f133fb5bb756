#pragma once
// The rows of one query, delivered into the caller's column objects: made standing on the first
// row (its values already in the columns) or at the end; MoveNext goes on. The whole result is
// fetched when the query runs, so Rows is exact. The reader keeps the shared connection open
// until the last CDatabaseReader handle on it goes; the columns are the caller's and must outlive
// it. Used on the thread that made it.

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseColumn.h"

#include <vector>
#include "production-database/HolletExport.h"

class HOLLET_EXPORT CDatabaseReader_Obj {
public:
    ~CDatabaseReader_Obj();
    CDatabaseReader_Obj(const CDatabaseReader_Obj&) = delete;
    CDatabaseReader_Obj& operator=(const CDatabaseReader_Obj&) = delete;

    bool Empty() const { return m_next > m_rows.size() || m_rows.empty(); }
    // False at the end; the columns keep the last row's values then.
    bool MoveNext();
    long Rows() const { return static_cast<long>(m_rows.size()); }
    const CString& Query() const { return m_query; }

private:
    friend class CDatabaseAccessor;
    CDatabaseReader_Obj(const wchar_t* query, const CDatabaseColumnList& columns, const CDatabaseAccessor& accessor,
                        const CSqlValues& values);
    void ReadCurrentRow();

    // Registers with the settings like any accessor, so that the shared connection outlives
    // the accessor that made the reader.
    CDatabaseAccessor m_accessor;
    std::vector<std::vector<platform::db::Value>> m_rows;
    std::vector<CDatabaseColumn*> m_columns;
    std::vector<int> m_fields;  // the result column of each column object
    COpenConnection m_token;
    CString m_query;
    size_t m_next = 0;  // the row after the current one
};
