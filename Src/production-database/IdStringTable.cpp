#include "production-database/IdStringTable.h"

#include "production-database/ConnectionCache.h"
#include "production-database/DatabaseReader.h"
#include "production-database/HolletLibrary.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Set at the start: nothing has been loaded from the watched tables yet.
std::atomic<bool> CIdStringTable::g_newIdCreated{true};

namespace {

constexpr UINT kTruncatedText = 43;

// The caches of one table and text column (a table read through two text columns has two).
CString CacheKey(const CString& table, const CString& column) { return table + L"." + column; }

// A LIKE value that matches the text itself: the escape character before %, _ and itself.
CString Escaped(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'%' || c == L'_' || c == L'\\')
            out += L'\\';
        out += c;
    }
    return out;
}

}  // namespace

CIdStringTable::CIdStringTable(const CDatabaseConnectionData& settings, const CString& tableName,
                               const CString& textColumn, bool notify)
    : CIdentityTableAccessor(settings, tableName), m_text(textColumn), m_notify(notify),
      m_names(std::make_unique<CConnectionCache<long, CString>>(settings, CacheKey(tableName, textColumn))),
      m_ids(std::make_unique<CConnectionCache<std::wstring, long>>(settings, CacheKey(tableName, textColumn))),
      m_length(std::make_unique<CConnectionCache<int, int>>(settings, CacheKey(tableName, textColumn))) {}

CIdStringTable::~CIdStringTable() = default;
CIdNameTable::~CIdNameTable() = default;
CIdTextTable::~CIdTextTable() = default;

bool CIdStringTable::GetName(long id, CString& text) {
    if (m_names->Find(id, text))
        return true;
    m_id = id;
    CDatabaseReader reader = GetTableReader(m_id.WhereExpression(), {&m_text}, {m_id.SqlValue()});
    if (reader->Empty())
        return false;
    text = m_text.m_value;
    m_names->Store(id, text);
    return true;
}

bool CIdStringTable::GetID(const CString& text, long& id, bool create) {
    const std::wstring key(text.GetString());
    if (m_ids->Find(key, id))
        return true;
    m_text = text;
    if (m_notify)
        g_newIdCreated = true;
    {
        CDatabaseReader reader = GetTableReader(m_text.WhereExpression(), {&m_id}, {m_text.SqlValue()});
        if (!reader->Empty()) {
            id = m_id.m_value;
            m_ids->Store(key, id);
            return true;
        }
    }
    if (!create)
        return false;
    // Insert or get: a text that another writer entered since it was looked up is left out
    // without a failure (which would spoil the caller's transaction), and its row is the text's.
    // A row left out without the text meets a computed key that the other writer took first.
    for (int attempt = 0; attempt < kInsertAttempts; ++attempt) {
        m_text = text;
        CIdentityTableAccessor::AddNewRowUnlessPresent(CDatabaseColumnList{&m_text}, m_id);
        if (GetID(text, id, false))
            return true;
    }
    throw CDatabaseAccessorException(L"The text '" + text + L"' cannot be entered into the table '" + TableName() +
                                     L"'.");
}

bool CIdStringTable::GetCutID(const CString& text, long& id, bool create) {
    CString key = text;
    if (create) {
        TruncateIfTooLong(key);
    } else {
        const int length = GetMaxStringLength();
        if (length > 0 && key.GetLength() > length)
            key = key.Left(length);
    }
    return GetID(key, id, create);
}

void CIdStringTable::AddNewRow() { CIdentityTableAccessor::AddNewRow(CDatabaseColumnList{&m_text}, m_id); }

void CIdStringTable::AddNewRow(const CString& text) {
    m_text = text;
    AddNewRow();
}

bool CIdStringTable::AddNewRow(int id, const CString& text) {
    m_id = id;
    m_text = text;
    AddNewRowWithPresetId(CDatabaseColumnList{&m_text}, m_id);
    return true;
}

CString CIdStringTable::EnterIfMissing(long id, const CString& text) {
    CString stored;
    if (GetName(id, stored))
        return stored;
    CString number;
    number.Format(L"%ld", id);
    // An insert that meets a row of the id or of the text does nothing, also on a server whose
    // failed statement would spoil the open transaction.
    const CString insert = L"INSERT INTO [" + TableName() + L"] ([" + m_id.ColumnName() + L"], [" +
                           m_text.ColumnName() + L"]) VALUES (?, ?) ON CONFLICT DO NOTHING";
    CString first = text;
    TruncateIfTooLong(first);
    // The second text keeps its number whole within the column.
    const CString suffix = L" (" + number + L")";
    const int length = GetMaxStringLength();
    const CString second = (length > 0 && first.GetLength() + suffix.GetLength() > length
                                ? first.Left(std::max(0, length - suffix.GetLength()))
                                : first) +
                           suffix;
    for (const CString& candidate : {first, second}) {
        ExecuteSqlCommand(insert, {static_cast<int64_t>(id), std::wstring(candidate.GetString())});
        if (GetName(id, stored))
            return stored;
    }
    throw CDatabaseAccessorException(L"The id " + number + L" of the table '" + TableName() +
                                     L"' cannot be entered with the text '" + text + L"'.");
}

long CIdStringTable::GetMaxId() { return GetMaxValue(m_id); }

void CIdStringTable::GetIdNamePairs(CIdNamePairList& out, CMember member, bool addWildcard, CString where,
                                    const CSqlValues& values) {
    if (addWildcard)
        out.push_back(CIdNamePair::CreateWildcard(member));
    CDatabaseReader reader = GetTableReader(where, {&m_id, &m_text}, values);
    if (reader->Empty())
        return;
    do
        if (m_text.m_value != CIdNamePair::WILDCARD_NAME)
            out.emplace_back(m_id.m_value, m_text.m_value, member);
    while (reader->MoveNext());
}

void CIdStringTable::GetIdNameMap(CIdNameDoubleMap& map) {
    map.reset();
    CDatabaseReader reader = GetTableReader(CString(), {&m_id, &m_text});
    if (reader->Empty())
        return;
    do
        if (m_text.m_value != CIdNamePair::WILDCARD_NAME)
            map.insert(static_cast<int>(m_id.m_value), m_text.m_value);
    while (reader->MoveNext());
}

CString CIdStringTable::CreateVelbrockWhereString(const CDatabaseColumnString& column, const CString& pattern,
                                                  CSqlValues& values) {
    // The user's own %, _ and \ are escaped first; then "*" becomes the run of any characters.
    CString copy = Escaped(pattern);
    copy.Replace(L"*", L"%");
    std::vector<CString> alternatives;
    int start = 0;
    while (!copy.IsEmpty()) {
        const int at = copy.Find(L" + ", start);
        if (at < 0) {
            // A separator at the very end adds no alternative.
            const CString last = copy.Mid(start);
            if (start == 0 || !last.IsEmpty())
                alternatives.push_back(last);
            break;
        }
        alternatives.push_back(copy.Mid(start, at - start));
        start = at + 3;
    }
    CString joined;
    for (CString& alternative : alternatives) {
        alternative.Trim();
        if (!joined.IsEmpty())
            joined += L" OR ";
        joined += column.WhereExpression(L"LIKE") + L" ESCAPE '\\'";
        values.emplace_back((L"%" + alternative + L"%").GetString());
    }
    return joined.IsEmpty() ? CString(L"(1=1)") : L"(" + joined + L")";
}

CString CIdStringTable::SelectIDsForPattern(const CString& pattern, CSqlValues& values) const {
    CDatabaseColumnLong id(m_id.ColumnName());
    return CreateSelectString(CreateVelbrockWhereString(m_text, pattern, values), {&id});
}

int CIdStringTable::GetMaxStringLength() const {
    int length = 0;
    if (m_length->Find(0, length))
        return length;
    try {
        COpenConnection token = GetOpenConnection();
        std::vector<platform::db::ColumnInfo> columns;
        if (!token.Connection().Columns(TableName().GetString(), columns))
            RaiseAccessorError(L"Cannot look up the columns of the table '" + TableName() + L"' in the catalogue");
        length = -1;
        for (const auto& column : columns)
            if (m_text.ColumnName().CompareNoCase(column.name.c_str()) == 0)
                length = column.size > 0 ? static_cast<int>(column.size) : -1;
    } catch (const CDatabaseAccessorException&) {
        return 0;
    }
    m_length->Store(0, length);
    return length;
}

void CIdStringTable::TruncateIfTooLong(CString& text) const {
    const int length = GetMaxStringLength();
    if (length < 1 || text.GetLength() <= length)
        return;
    const CString cut = text.Left(length);
    CString number;
    number.Format(L"%d", length);
    const CString message =
        HolletFormatString(kTruncatedText, {TableName().GetString(), m_text.ColumnName().GetString(),
                                            number.GetString(), text.GetString(), cut.GetString()});
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleStandard, L"%s\n", message.GetString());
    text = cut;
}
