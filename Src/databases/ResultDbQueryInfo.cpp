#include "databases/ResultDbQueryInfo.h"

#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbTableInfo.h"
#include "databases/VyrDbConnection.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <climits>

using platform::db::Value;

namespace {

constexpr size_t kLongestKey = 199;
// Further back than this no measurement lies; a window that would start before it starts there.
constexpr int kEarliestYear = 1970;

std::tm LocalTime(int64_t seconds) {
    std::tm local{};
    const std::time_t when = static_cast<std::time_t>(seconds);
    if (!localtime_r(&when, &local)) {
        const std::time_t zero = 0;
        gmtime_r(&zero, &local);
    }
    return local;
}

std::tm Epoch() {
    std::tm utc{};
    const std::time_t zero = 0;
    gmtime_r(&zero, &utc);
    return utc;
}

void SetClock(std::tm& time, int hour, int minute, int second) {
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
}

// Calendar days back (or forward for a negative count): the same clock time on that day, also
// across a change of daylight saving time.
void MinusDays(std::tm& time, int64_t days) {
    const int64_t day = static_cast<int64_t>(time.tm_mday) - days;
    std::tm moved = time;
    if (day < INT_MIN / 2 || day > INT_MAX / 2) {
        time = Epoch();
        return;
    }
    moved.tm_mday = static_cast<int>(day);
    moved.tm_isdst = -1;
    if (std::mktime(&moved) == static_cast<std::time_t>(-1) || moved.tm_year + 1900 < kEarliestYear) {
        time = Epoch();
        return;
    }
    time = moved;
}

// The bound text of a calendar time, as the result tables store times.
Value TimeValue(const std::tm& time) {
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"%04d-%02d-%02d %02d:%02d:%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                  time.tm_hour, time.tm_min, time.tm_sec);
    return Value(text);
}

bool NoCondition(const std::set<int>& ids) { return ids.empty() || ids.count(-1) != 0; }

}  // namespace

CResultDbQueryInfo::CResultDbQueryInfo() { Reset(); }

CResultDbQueryInfo::CResultDbQueryInfo(const CResultDbQueryInfo& other) { *this = other; }

CResultDbQueryInfo& CResultDbQueryInfo::operator=(const CResultDbQueryInfo& other) {
    if (this == &other)
        return *this;
    m_timeSelection = other.m_timeSelection;
    m_count = other.m_count;
    m_firstTime = other.m_firstTime;
    m_secondTime = other.m_secondTime;
    m_repetition = other.m_repetition;
    m_types = other.m_types;
    m_baseTypes = other.m_baseTypes;
    m_benches = other.m_benches;
    m_serialFilter = other.m_serialFilter;
    m_results = other.m_results;
    m_modes = other.m_modes;
    m_kinds = other.m_kinds;
    m_propertyBits = other.m_propertyBits;
    m_aiKeys = other.m_aiKeys;
    m_aiTexts = other.m_aiTexts;
    m_aiValues = other.m_aiValues;
    m_queryFilter = other.m_queryFilter;
    m_statement.clear();
    m_parameters.clear();
    return *this;
}

bool CResultDbQueryInfo::operator==(const CResultDbQueryInfo& other) const {
    if (m_timeSelection != other.m_timeSelection || m_count != other.m_count || m_firstTime != other.m_firstTime ||
        m_secondTime != other.m_secondTime || m_serialFilter != other.m_serialFilter ||
        m_queryFilter != other.m_queryFilter)
        return false;
    for (unsigned i = 0; i < kAdditionalFilters; ++i)
        if (m_aiKeys[i] != other.m_aiKeys[i] || m_aiTexts[i] != other.m_aiTexts[i])
            return false;
    return m_types == other.m_types && m_baseTypes == other.m_baseTypes && m_benches == other.m_benches &&
           m_propertyBits == other.m_propertyBits && m_results == other.m_results &&
           m_repetition == other.m_repetition && m_modes == other.m_modes && m_kinds == other.m_kinds;
}

void CResultDbQueryInfo::Reset() {
    m_timeSelection = 7;
    m_count = 3;
    m_firstTime = m_secondTime = static_cast<int64_t>(std::time(nullptr));
    for (std::set<int>* ids : {&m_types, &m_baseTypes, &m_benches, &m_results, &m_modes, &m_kinds, &m_propertyBits})
        ids->insert(-1);
    m_serialFilter.Empty();
    for (unsigned i = 0; i < kAdditionalFilters; ++i) {
        m_aiKeys[i] = -1;
        m_aiTexts[i].Empty();
        m_aiValues[i].clear();
    }
    m_queryFilter.Empty();
    m_statement.clear();
    m_parameters.clear();
    ZeitpunkteAnpassen();
}

bool CResultDbQueryInfo::ZusatzInfoFilterAktiv() const {
    for (unsigned i = 0; i < kAdditionalFilters; ++i)
        if (m_aiKeys[i] >= 0 && !m_aiValues[i].empty())
            return true;
    return false;
}

void CResultDbQueryInfo::ZeitpunkteAnpassen() const {
    m_start = LocalTime(static_cast<int64_t>(std::time(nullptr)));
    SetClock(m_start, 0, 0, 0);
    m_end = m_start;
    SetClock(m_end, 23, 59, 59);
    switch (m_timeSelection) {
    case 1:
        MinusDays(m_start, 1);
        MinusDays(m_end, 1);
        break;
    case 2:
        if (m_start.tm_wday == 0)
            MinusDays(m_start, 1);
        m_start.tm_hour = 12;
        MinusDays(m_start, m_start.tm_wday);
        break;
    case 3:
        if (m_end.tm_wday == 0)
            MinusDays(m_end, 1);
        SetClock(m_end, 12, 0, 0);
        MinusDays(m_end, m_end.tm_wday);
        m_start = m_end;
        MinusDays(m_start, 7);
        break;
    case 4: m_start.tm_mday = 1; break;
    case 5:
        m_start.tm_mday = 1;
        m_start.tm_mon -= 2;
        if (m_start.tm_mon < 0) {
            m_start.tm_mon += 12;
            m_start.tm_year -= 1;
        }
        break;
    case 6:
        m_start.tm_mon = 0;
        m_start.tm_mday = 1;
        break;
    case 7: MinusDays(m_start, m_count); break;
    case 8: MinusDays(m_start, 7 * static_cast<int64_t>(m_count)); break;
    case 9:
        m_start = LocalTime(m_firstTime);
        SetClock(m_start, 0, 0, 0);
        m_end = LocalTime(m_secondTime);
        SetClock(m_end, 23, 59, 59);
        break;
    case 10:
        m_start = LocalTime(m_firstTime);
        m_end = LocalTime(m_secondTime);
        break;
    case 11: m_start = Epoch(); break;
    case 12:
        m_start = Epoch();
        m_end = LocalTime(m_secondTime);
        break;
    case 13: m_start = LocalTime(m_firstTime); break;
    default: break;
    }
}

bool CResultDbQueryInfo::ExtendWhereExpression(const std::set<int>& ids, const wchar_t* column) {
    m_fragment.clear();
    m_fragmentParameters.clear();
    if (NoCondition(ids))
        return false;
    m_fragment = std::wstring(L" AND ") + column + L" IN (";
    bool first = true;
    for (int id : ids) {
        m_fragment += first ? L"?" : L", ?";
        m_fragmentParameters.emplace_back(id);
        first = false;
    }
    m_fragment += L")";
    return true;
}

bool CResultDbQueryInfo::AppendFragment(CString& failure) {
    if (m_fragment.size() > kFragmentLimit) {
        failure.Format(L"SQL expression exceeded text size limit of %d!\n", static_cast<int>(kFragmentLimit + 1));
        return false;
    }
    m_statement += m_fragment;
    m_parameters.insert(m_parameters.end(), m_fragmentParameters.begin(), m_fragmentParameters.end());
    m_fragment.clear();
    m_fragmentParameters.clear();
    return true;
}

bool CResultDbQueryInfo::IsSingleCondition(const CString& condition, CString& reason) {
    const std::wstring text = condition.GetString();
    wchar_t quote = 0;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;  // a doubled quote re-enters on the next character
            continue;
        }
        if (c == L'\'' || c == L'"')
            quote = c;
        else if (c == L'[')
            quote = L']';
        else if (c == L';') {
            reason = L"The query filter holds a ';': it must be one condition.";
            return false;
        } else if ((c == L'-' && i + 1 < text.size() && text[i + 1] == L'-') ||
                   (c == L'/' && i + 1 < text.size() && text[i + 1] == L'*')) {
            reason = L"The query filter holds a comment: it must be one condition.";
            return false;
        } else if (c == L'(')
            ++depth;
        else if (c == L')' && --depth < 0)
            break;
    }
    if (quote || depth != 0) {
        reason = L"The query filter has an unbalanced quote or parenthesis.";
        return false;
    }
    return true;
}

bool CResultDbQueryInfo::BuildStatement(const CIdentCollectionTable& collection, CString& failure) {
    const platform::db::SqlDialect& dialect = collection.DbConnection()->Dialect();
    const std::wstring mainData = ResultDbName(dialect, CResultDbTableInfo::MainDataTableName());
    const std::wstring modes = ResultDbName(dialect, CResultDbTableInfo::ModesPerMsmtTableName());
    const std::wstring additional = ResultDbName(dialect, CResultDbTableInfo::AddInfoTableName());
    const std::wstring ident = mainData + L"." + CResultDbTableInfo::MainDataIdentColumnName();
    const std::wstring time = mainData + L"." + CResultDbTableInfo::MainDataTimeColumnName();
    const bool limited = static_cast<unsigned>(m_timeSelection) > 10;

    m_statement = L"INSERT INTO " + std::wstring(collection.BracketedName().GetString()) +
                  L" ([PkIdent]) SELECT [sq].[PkIdent] FROM (SELECT DISTINCT " + ident + L", " + time + L" FROM " +
                  mainData;
    if (!NoCondition(m_modes))
        m_statement += L" INNER JOIN " + modes + L" ON " + ident + L" = " + modes + L".[FkIdent]";
    ZeitpunkteAnpassen();
    m_statement += L" WHERE " + time + L" >= ? AND " + time + L" <= ?";
    m_parameters.push_back(TimeValue(m_start));
    m_parameters.push_back(TimeValue(m_end));

    const std::pair<const std::set<int>*, const wchar_t*> sets[] = {
        {&m_types, CResultDbTableInfo::MainDataTypeColumnName()},
        {&m_benches, CResultDbTableInfo::MainDataBenchColumnName()},
        {&m_baseTypes, CResultDbTableInfo::MainDataBaseTypeColumnName()},
        {&m_results, CResultDbTableInfo::MainDataResultColumnName()},
        {&m_kinds, CResultDbTableInfo::MainDataTestKindColumnName()}};
    for (const auto& [ids, column] : sets)
        if (ExtendWhereExpression(*ids, (mainData + L"." + column).c_str()) && !AppendFragment(failure))
            return false;
    if (!NoCondition(m_propertyBits)) {
        uint32_t mask = 0;
        for (int bit : m_propertyBits)
            mask |= uint32_t{1} << (static_cast<unsigned>(bit) % 32u);
        m_statement += L" AND (CAST(" + mainData + L"." + CResultDbTableInfo::MainDataPropertyColumnName() +
                       L" AS BIGINT) & ?) <> 0";
        m_parameters.emplace_back(static_cast<int64_t>(mask));
    }
    if (ExtendWhereExpression(m_modes, (modes + L".[FkMode]").c_str()) && !AppendFragment(failure))
        return false;
    if (m_repetition == 0)
        m_statement += L" AND " + mainData + L"." + CResultDbTableInfo::MainDataThisLastColumnName() + L" = 1";
    else if (m_repetition == 1)
        m_statement += L" AND " + mainData + L"." + CResultDbTableInfo::MainDataOrdinalColumnName() + L" = 1";
    if (!m_serialFilter.IsEmpty()) {
        m_statement += L" AND " + mainData + L"." + CResultDbTableInfo::MainDataSerialColumnName() + L" " +
                       dialect.CaselessLike() + L" ?";
        m_parameters.emplace_back(std::wstring(L"%") + m_serialFilter.GetString() + L"%");
    }
    // Each filter on a row of its own: filters of different keys can all hold.
    for (unsigned i = 0; i < kAdditionalFilters; ++i) {
        if (m_aiKeys[i] < 0 || m_aiValues[i].empty())
            continue;
        const std::wstring alias = L"[ai" + std::to_wstring(i) + L"]";
        ExtendWhereExpression(m_aiValues[i], (alias + L".[ValueId]").c_str());
        m_fragment = L" AND EXISTS (SELECT 1 FROM " + additional + L" " + alias + L" WHERE " + alias +
                     L".[FkIdent] = " + ident + L" AND " + alias + L".[KeyId] = ?" + m_fragment + L")";
        m_fragmentParameters.insert(m_fragmentParameters.begin(), Value(m_aiKeys[i]));
        if (!AppendFragment(failure))
            return false;
    }
    if (!m_queryFilter.IsEmpty()) {
        if (!IsSingleCondition(m_queryFilter, failure))
            return false;
        m_statement += std::wstring(L" AND (") + m_queryFilter.GetString() + L")";
    }
    if (m_timeSelection == 11 || m_timeSelection == 12)
        m_statement += L" ORDER BY " + time + L" DESC";
    else if (m_timeSelection == 13)
        m_statement += L" ORDER BY " + time + L" ASC";
    if (limited) {
        m_statement += L" LIMIT ?";
        m_parameters.emplace_back(static_cast<int64_t>(static_cast<uint32_t>(m_count)));
    }
    m_statement += L") [sq]";
    if (m_statement.size() > kStatementLimit) {
        failure.Format(L"SQL expression exceeded text size limit of %d!\n", static_cast<int>(kStatementLimit + 1));
        return false;
    }
    return true;
}

bool CResultDbQueryInfo::CollectMatchingIdents(CIdentCollectionTable* collection) {
    m_statement.clear();
    m_parameters.clear();
    if (!collection || !collection->DbConnection())
        return false;
    CVyrDbConnection& connection = *collection->DbConnection();
    CString failure;
    bool ran = false;
    if (!BuildStatement(*collection, failure)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s", failure);
        if (!m_statement.empty())
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", CString(m_statement.c_str()));
        m_statement.clear();
        m_parameters.clear();
    } else if (connection.StartSession()) {
        platform::db::Connection& database = connection.Database();
        // Only the temporary table may change, whatever the free condition says.
        const bool guarded = database.Kind() == platform::db::Backend::Postgres;
        bool started = !guarded || (database.Begin() && database.Execute(L"SET TRANSACTION READ ONLY"));
        ran = started && database.ExecuteBracketed(m_statement, m_parameters);
        if (guarded && database.InTransaction()) {
            if (ran)
                ran = database.Commit();
            else {
                const auto error = platform::db::TakeLastError();
                database.Rollback();
                if (error)
                    platform::db::SetLastError(error->source, error->description);
            }
        }
        if (!ran) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                          L"Error in SQL expression! (See output window for "
                          L"details.)\n");
            CVyrDbConnection::PrintLastError(nullptr);
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", CString(m_statement.c_str()));
        }
    }
    collection->GetCount();
    connection.EndSession();
    return ran;
}

void CResultDbQueryInfo::SeaLookup(CResourceSea* sea, const wchar_t* prefix, int mode) {
    const std::wstring base(prefix ? prefix : L"");
    if (!sea || base.size() + 20 > kLongestKey) {
        if (sea)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"The settings key '%s' is too long.\n",
                          CString(base.c_str()));
        return;
    }
    auto key = [&](const wchar_t* suffix) { return base + suffix; };
    sea->LookupInt(mode, key(L"-ZeitAuswahl").c_str(), m_timeSelection, 0);
    sea->LookupInt(mode, key(L"-ZeitAuswahl").c_str(), m_count, 1);
    uint64_t first = static_cast<uint64_t>(m_firstTime), second = static_cast<uint64_t>(m_secondTime);
    sea->LookupHex(mode, key(L"-ZeitAuswahl").c_str(), first, 2);
    sea->LookupHex(mode, key(L"-ZeitAuswahl").c_str(), second, 3);
    m_firstTime = static_cast<int64_t>(first);
    m_secondTime = static_cast<int64_t>(second);
    sea->LookupIntSet(mode, key(L"-TypAuswahl").c_str(), m_types);
    sea->LookupIntSet(mode, key(L"-BasistypAuswahl").c_str(), m_baseTypes);
    sea->LookupIntSet(mode, key(L"-PrfstdAuswahl").c_str(), m_benches);
    sea->LookupString(mode, key(L"-SernrFilter").c_str(), m_serialFilter, 0);
    sea->LookupIntSet(mode, key(L"-ResultAuswahl").c_str(), m_results);
    sea->LookupIntSet(mode, key(L"-ModeAuswahl").c_str(), m_modes);
    sea->LookupIntSet(mode, key(L"-MessartAuswahl").c_str(), m_kinds);
    sea->LookupIntSet(mode, key(L"-TestPropsAuswahl").c_str(), m_propertyBits);
    sea->LookupInt(mode, key(L"-OrdinalAuswahl").c_str(), m_repetition, 0);
    for (unsigned i = 0; i < kAdditionalFilters; ++i) {
        sea->LookupInt(mode, key(L"-ZusatzFilter").c_str(), m_aiKeys[i], 2 * i);
        sea->LookupString(mode, key(L"-ZusatzFilter").c_str(), m_aiTexts[i], 2 * i + 1);
    }
    sea->LookupString(mode, key(L"-QueryFilter").c_str(), m_queryFilter, 0);
    if (mode != lookup::write)
        for (auto& values : m_aiValues)
            values.clear();
}
