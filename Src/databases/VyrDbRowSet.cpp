#include "databases/VyrDbRowSet.h"

#include <cmath>

using platform::db::ColumnKind;
using platform::db::FetchResult;

CVyrDbRowSet::MoveResult CVyrDbRowSet::MoveNext() {
    switch (m_statement.Fetch()) {
    case FetchResult::Row: return Moved;
    case FetchResult::End: return EndOfRowSet;
    default: return MoveFailed;
    }
}

CString CVyrDbRowSet::GetColumnName(unsigned ordinal) const {
    if (!HasColumn(ordinal))
        return CString();
    return CString(m_statement.Columns()[ordinal - 1].name.c_str());
}

ColumnKind CVyrDbRowSet::GetColumnKind(unsigned ordinal) const {
    if (!HasColumn(ordinal))
        return ColumnKind::Other;
    return m_statement.Columns()[ordinal - 1].kind;
}

bool CVyrDbRowSet::IsInt32Column(unsigned ordinal) const { return GetColumnKind(ordinal) == ColumnKind::Integer32; }

bool CVyrDbRowSet::IsShortOrIntColumn(unsigned ordinal) const {
    const ColumnKind kind = GetColumnKind(ordinal);
    return kind == ColumnKind::Integer16 || kind == ColumnKind::Integer32;
}

bool CVyrDbRowSet::IsTextColumn(unsigned ordinal) const { return GetColumnKind(ordinal) == ColumnKind::Text; }

bool CVyrDbRowSet::GetInt(unsigned ordinal, int32_t& value) const {
    if (!HasColumn(ordinal))
        return false;
    return Cell(ordinal).ToInt32(value);
}

bool CVyrDbRowSet::GetFloat(unsigned ordinal, float& value) const {
    double wide = 0.0;
    if (!HasColumn(ordinal) || !Cell(ordinal).ToDouble(wide))
        return false;
    // A value beyond the float range would become infinite.
    if (!std::isfinite(wide) || std::fabs(wide) > 3.4028234663852886e38)
        return false;
    value = static_cast<float>(wide);
    return true;
}

bool CVyrDbRowSet::GetText(unsigned ordinal, CString& text) const {
    if (!HasColumn(ordinal) || Cell(ordinal).IsNull())
        return false;
    text = Cell(ordinal).ToText().c_str();
    return true;
}

bool CVyrDbRowSet::IsNull(unsigned ordinal) const { return !HasColumn(ordinal) || Cell(ordinal).IsNull(); }
