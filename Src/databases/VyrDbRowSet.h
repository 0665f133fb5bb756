#pragma once
// CVyrDbRowSet: the rows of a table or a query as the parameter-database readers address them.
// Columns are counted with a bookmark in front, as the readers' column checks expect: the data
// columns have the ordinals 1 to GetColumnCount() - 1; ordinal 0 and ordinals beyond the last
// data column map to no column, so nothing is ever read past a row's end.

#include "platform/core/CString.h"
#include "platform/db/Connection.h"

#include <cstdint>
#include "databases/FenmarkExport.h"

class CVyrDbConnection;

class FENMARK_EXPORT CVyrDbRowSet {
public:
    enum MoveResult {
        Moved,
        EndOfRowSet,
        MoveFailed
    };

    bool IsOpen() const { return m_statement.IsOpen(); }
    void Close() { m_statement.Close(); }

    // The first move after opening reaches the first row; every further one the next row.
    MoveResult MoveNext();
    bool OnRow() const { return m_statement.OnRow(); }

    // Data columns plus one for the bookmark.
    unsigned GetColumnCount() const { return static_cast<unsigned>(m_statement.ColumnCount() + 1); }
    bool HasColumn(unsigned ordinal) const { return ordinal >= 1 && ordinal < GetColumnCount(); }
    // Empty for an ordinal that maps to no column.
    CString GetColumnName(unsigned ordinal) const;
    platform::db::ColumnKind GetColumnKind(unsigned ordinal) const;
    // Integer columns of 2 or 4 bytes ("32-bit integer" of the readers: 4 bytes only).
    bool IsInt32Column(unsigned ordinal) const;
    bool IsShortOrIntColumn(unsigned ordinal) const;
    bool IsTextColumn(unsigned ordinal) const;

    // The value of the current row; false (the output unchanged) for a NULL, an ordinal without a
    // column or a value that does not fit.
    bool GetInt(unsigned ordinal, int32_t& value) const;
    bool GetFloat(unsigned ordinal, float& value) const;
    bool GetText(unsigned ordinal, CString& text) const;
    bool IsNull(unsigned ordinal) const;
    const platform::db::Value& Cell(unsigned ordinal) const { return m_statement.Cell(ordinal - 1); }

    platform::db::Statement& Statement() { return m_statement; }

private:
    platform::db::Statement m_statement;
};
