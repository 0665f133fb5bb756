#include "basic-modules/ParamQueryTransformer.h"

#include <cstdio>
#include <ctime>
#include <cwctype>
#include <locale>
#include <sstream>

namespace stemwood {

using platform::db::ColumnKind;
using platform::db::Value;

namespace {

void Line(PrWin::Style style, const std::wstring& text) {
    PrWin::Output(text.c_str(), PrWin::CatParameterDataBase, style);
}

bool HasWhiteSpace(const std::wstring& text) {
    for (wchar_t c : text)
        if (std::iswspace(c))
            return true;
    return false;
}

// "yyyy-mm-dd[ hh:mm:ss[.fraction]]" as seconds since 1970, the time taken as UTC.
bool DateSeconds(const std::wstring& text, int64_t& seconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int read =
        std::swscanf(text.c_str(), L"%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second);
    if (read != 3 && read != 6)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    seconds = static_cast<int64_t>(timegm(&time));
    return true;
}

std::wstring DoubleText(double value) {
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// The texts of a list's columns, in the order the transformer reads them.
constexpr const wchar_t* kListFields[] = {
    L"Name", L"QueryParameterName", L"P-Name", L"QueryDataStructure", L"QueryDefaultParameter", L"QueryDataOption"};

}  // namespace

// ---- CVarToString ----

int CVarToString::Convert(const Value& value, ColumnKind kind, std::wstring& text) {
    text.clear();
    if (value.IsNull()) {
        text = L"----";
        return 1;
    }
    if (kind == ColumnKind::Other)
        return 2;
    if (kind == ColumnKind::Timestamp) {
        int64_t seconds = 0;
        if (value.IsText() && DateSeconds(std::get<std::wstring>(value.Raw()), seconds)) {
            text = std::to_wstring(static_cast<uint64_t>(seconds));
            return 0;
        }
        return 2;
    }
    if (value.IsInteger()) {
        text = std::to_wstring(std::get<int64_t>(value.Raw()));
        return 0;
    }
    if (value.IsReal()) {
        text = DoubleText(std::get<double>(value.Raw()));
        return 0;
    }
    text = std::get<std::wstring>(value.Raw());
    if (HasWhiteSpace(text))
        text = L"\"" + text + L"\"";
    return 0;
}

bool CVarToString::process(int code, const std::wstring& column, const std::wstring& recordSet) {
    if (code == 0)
        return true;
    // Code 1 is a NULL, code 2 a type without a text (the texts as the database module has them).
    const wchar_t* const what = code == 1 ? L"Unknown value type" : L"Missing value";
    Line(PrWin::StyleWarning, std::wstring(L"CVarToString::process(): ") + what + L" in column '" + column +
                                  L"' of record set '" + recordSet + L"'\n");
    return false;
}

int ParseQueryKind(const std::wstring& keyword) {
    static const wchar_t* const kKeywords[] = {L"TableSnglLine", L"TableMultiLine", L"TableToCols",
                                               L"SingleList",    L"MultiList",      L"ListOfList"};
    for (int i = 0; i < 6; ++i)
        if (keyword == kKeywords[i])
            return i + 1;
    return kindUnknown;
}

// ---- CTransformRecordSet ----

bool CTransformRecordSet::Text(size_t column, std::wstring& text, size_t reportColumn) {
    const int code = CVarToString::Convert(m_rows.Value(column), m_rows.Field(column).kind, text);
    return CVarToString::process(code, m_rows.Field(reportColumn).name, m_rows.Name());
}

bool CTransformRecordSet::FindIdColumn() {
    const int id = m_rows.FieldIndex(L"ID");
    if (id < 0 || static_cast<size_t>(id) + 1 >= m_rows.FieldCount()) {
        Line(PrWin::StyleAlarm, L"Field name 'ID' not found in Query, contact Brenlo\n");
        return false;
    }
    m_idColumn = static_cast<size_t>(id);
    return true;
}

bool CTransformRecordSet::query_base::KeyPath(std::wstring& path) {
    path.clear();
    std::wstring text;
    for (size_t column = 0; column <= m_owner.m_idColumn; ++column) {
        if (!m_owner.Text(column, text, column))
            return false;
        if (column < m_owner.m_idColumn)
            path += text;
    }
    return true;
}

class CTransformRecordSet::transform_table : public query_base {
public:
    using query_base::query_base;
    bool process() override {
        std::wstring path, value, text;
        if (!KeyPath(path))
            return false;
        for (size_t column = m_owner.m_idColumn + 1; column < m_owner.m_rows.FieldCount(); ++column) {
            if (!m_owner.Text(column, text, column))
                return false;
            value += text + L" ";
        }
        m_owner.m_lake[path] = value;
        return true;
    }
};

class CTransformRecordSet::transform_table_list : public transform_table {
public:
    using transform_table::transform_table;
};

class CTransformRecordSet::transform_table_multi : public query_base {
public:
    using query_base::query_base;
    bool process() override {
        std::wstring path, text;
        if (!KeyPath(path))
            return false;
        for (size_t column = m_owner.m_idColumn + 1; column < m_owner.m_rows.FieldCount(); ++column) {
            if (!m_owner.Text(column, text, column))
                return false;
            m_owner.m_lake[path + L"<F" + m_owner.m_rows.Field(column).name + L">"] = text;
        }
        return true;
    }
};

bool CTransformRecordSet::TransformTable(int kind) {
    if (!FindIdColumn())
        return false;
    transform_table single(*this);
    transform_table_multi multi(*this);
    transform_table_list list(*this);
    query_base& record = kind == kindTableMultiLine ? static_cast<query_base&>(multi)
                         : kind == kindMultiList    ? static_cast<query_base&>(list)
                                                    : static_cast<query_base&>(single);
    while (!m_rows.IsEOF()) {
        if (!record.process() || !m_rows.MoveNext())
            return false;
    }
    return true;
}

bool CTransformRecordSet::TableToCols(const std::wstring& basePath) {
    // Every pass starts at the first record: the row set is read once and kept.
    std::vector<std::vector<Value>> records;
    while (!m_rows.IsEOF()) {
        std::vector<Value>& record = records.emplace_back();
        for (size_t column = 0; column < m_rows.FieldCount(); ++column)
            record.push_back(m_rows.Value(column));
        if (!m_rows.MoveNext())
            return false;
    }
    std::wstring name, text;
    for (size_t column = 1; column < m_rows.FieldCount(); ++column) {
        const std::wstring& columnName = m_rows.Field(column).name;
        CLake::Position node = m_lake[basePath + L"<" + columnName + L">"].position();
        node->clear_section();
        for (const std::vector<Value>& record : records) {
            const int nameCode = CVarToString::Convert(record[0], m_rows.Field(0).kind, name);
            const int textCode = CVarToString::Convert(record[column], m_rows.Field(column).kind, text);
            if (!CVarToString::process(nameCode != 0 ? nameCode : textCode, columnName, m_rows.Name()))
                return false;
            (*node)[name] = text;
        }
    }
    return true;
}

bool CTransformRecordSet::SingleList(const std::wstring& basePath) {
    std::wstring value, text;
    while (!m_rows.IsEOF()) {
        value.clear();
        for (size_t column = 0; column < m_rows.FieldCount(); ++column) {
            if (!Text(column, text, column))
                return false;
            value += (column == 0 ? L"" : L" ") + text;
        }
        m_lake[basePath].position()->push_back(value);
        if (!m_rows.MoveNext())
            return false;
    }
    return true;
}

// ---- CQueryListTransformer ----

CQueryListTransformer::CQueryListTransformer(CParamDatabase& database, CLake& lake)
    : m_database(database), m_lake(lake) {
    m_lake.clear();
}

bool CQueryListTransformer::RunList(const std::wstring& listName, const std::wstring& first,
                                    const std::wstring& second) {
    return RunList(listName, first, second, 0);
}

bool CQueryListTransformer::RunList(const std::wstring& listName, const std::wstring& first, const std::wstring& second,
                                    int depth) {
    CParamRecordSet list;
    if (!list.Open(m_database, listName))
        return false;
    return TransformWithParameterRecursive(list, first, second, false, depth);
}

bool CQueryListTransformer::ReadListRow(CParamRecordSet& list, ListRow& row) {
    std::wstring* const texts[] = {&row.name, &row.parameterNames, &row.path, &row.structure, &row.defaultParameter};
    for (size_t i = 0; i < 5; ++i) {
        const int index = list.FieldIndex(kListFields[i]);
        if (index < 0) {
            platform::db::SetLastError(L"Parameter database",
                                       std::wstring(L"Item not found in this collection: field '") + kListFields[i] +
                                           L"' of '" + list.Name() + L"'.");
            ReportDatabaseError(PrWin::StyleWarning);
            return false;
        }
        *texts[i] = list.Value(static_cast<size_t>(index)).ToText();
    }
    return true;
}

bool CQueryListTransformer::TransformWithParameterRecursive(CParamRecordSet& list, const std::wstring& first,
                                                            const std::wstring& second, bool nested, int depth) {
    if (depth >= kMaxListDepth) {
        Line(PrWin::StyleWarning, L"TransformWithParameterRecursive() list of list query nested deeper than " +
                                      std::to_wstring(kMaxListDepth) + L" levels in '" + list.Name() + L"'\n");
        return false;
    }
    bool success = true;
    ListRow row;
    while (!list.IsEOF() && success) {
        if (!ReadListRow(list, row))
            return false;
        const int kind = ParseQueryKind(row.structure);
        if (kind == kindUnknown)
            return false;
        if (kind == kindListOfList) {
            if (row.parameterNames.empty() || nested) {
                if (!RunList(L"[" + row.name + L"]", std::wstring(), second, depth + 1)) {
                    Line(PrWin::StyleWarning,
                         L"TransformWithParameterRecursive() can not decode database list of list query\n");
                    success = false;
                }
            } else {
                const std::wstring& value = row.defaultParameter.empty() ? first : row.defaultParameter;
                CParamQueryDef query;
                CParamRecordSet inner;
                if (!BindParameters(query, row, value, second) || !inner.Open(m_database, query) ||
                    !TransformWithParameterRecursive(inner, value, second, true, depth + 1)) {
                    Line(PrWin::StyleWarning,
                         L"TransformWithParameterRecursive() can not decode database list of list query w. params\n");
                    success = false;
                }
            }
        } else {
            success = TransformQuery(first, second, row);
        }
        if (!list.MoveNext())
            return false;
    }
    return success;
}

bool CQueryListTransformer::BindParameters(CParamQueryDef& query, const ListRow& row, const std::wstring& first,
                                           const std::wstring& second) {
    const int count = query.Open(m_database, row.name);
    if (count < 0)
        return false;
    if (count == 0 || row.parameterNames.empty())
        return true;
    const size_t comma = row.parameterNames.find(L',');
    if (comma == std::wstring::npos || comma == 0)
        return query.SetParamValue(row.parameterNames, first);
    if (!query.SetParamValue(row.parameterNames.substr(0, comma), first))
        return false;
    return count < 2 || query.SetParamValue(row.parameterNames.substr(comma + 1), second);
}

bool CQueryListTransformer::TransformQuery(const std::wstring& first, const std::wstring& second, const ListRow& row) {
    const std::wstring& value = row.defaultParameter.empty() ? first : row.defaultParameter;
    CParamQueryDef query;
    if (!BindParameters(query, row, value, second)) {
        Line(PrWin::StyleWarning, L"TransformQuery() failed to open a record set\n");
        return false;
    }
    CParamRecordSet rows;
    if (!rows.Open(m_database, query)) {
        Line(PrWin::StyleWarning, L"TransformQuery() failed opening record set with the query\n" + query.Sql());
        return false;
    }
    if (rows.IsEOF())
        return true;
    CTransformRecordSet transform(rows, m_lake);
    const int kind = ParseQueryKind(row.structure);
    bool result = false;
    if (kind == kindTableToCols)
        result = transform.TableToCols(row.path);
    else if (kind == kindSingleList)
        result = transform.SingleList(row.path);
    else
        result = transform.TransformTable(kind);
    rows.Close();
    if (!result)
        Line(PrWin::StyleWarning, L"TransformQuery() can not decode database query\n");
    return result;
}

void CQueryListTransformer::ReadWheelNames() {
    if (!m_database.HasTable(L"WheelName"))
        return;
    CParamRecordSet rows;
    if (!rows.Open(m_database, L"[WheelName]"))
        return;
    const int program = rows.FieldIndex(L"ProgWheelName");
    const int user = rows.FieldIndex(L"UserWheelName");
    if (program < 0 || user < 0)
        return;
    constexpr size_t kNameChars = 255;
    while (!rows.IsEOF()) {
        const std::wstring name = rows.Value(static_cast<size_t>(program)).ToText().substr(0, kNameChars);
        m_lake[L"UserWheelName_" + name] = rows.Value(static_cast<size_t>(user)).ToText().substr(0, kNameChars);
        CLake::Position names = m_lake[L"WheelNames"].position();
        if (names->find_value(name) < 0)
            names->push_back(name);
        if (!rows.MoveNext())
            return;
    }
}

bool ReadGeneralData(CParamDatabase& database, CLake& lake) {
    CQueryListTransformer transformer(database, lake);
    const bool result = transformer.RunList(L"[C++GeneralQuery]", std::wstring(), std::wstring());
    transformer.ReadWheelNames();
    return result;
}

int ReadTypeData(CParamDatabase& database, CLake& lake, const std::wstring& type, const std::wstring& bench) {
    CQueryListTransformer transformer(database, lake);
    if (type.empty())
        return 0;
    if (!transformer.RunList(L"[C++CandidateQuery]", type, bench))
        return 2;
    if (lake[L"<QType><FAliasName>"].missing() || lake[L"<QType><FBaseName>"].missing())
        return 1;
    return 0;
}

}  // namespace stemwood
