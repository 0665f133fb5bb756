/*
 * Turns table names into the form a connection's dialect takes and holds the process-wide time
 * shift; the schema is what stands before the first dot.
 */
#include "databases/ResultDbTableInfo.h"

int CResultDbTableInfo::TimeShift = 0;

std::wstring ResultDbName(const platform::db::SqlDialect& dialect, const wchar_t* qualified) {
    const std::wstring name(qualified ? qualified : L"");
    const size_t dot = name.find(L'.');
    // A name without a dot, or the empty one that null becomes, is bracketed whole.
    if (dot == std::wstring::npos)
        return L"[" + name + L"]";
    const std::wstring table = L"[" + name.substr(dot + 1) + L"]";
    return dialect.HasSchemas() ? L"[" + name.substr(0, dot) + L"]." + table : table;
}

std::wstring ResultDbTableName(const platform::db::SqlDialect& dialect, const wchar_t* qualified) {
    const std::wstring name(qualified ? qualified : L"");
    const size_t dot = name.find(L'.');
    return dialect.HasSchemas() || dot == std::wstring::npos ? name : name.substr(dot + 1);
}
