#pragma once
// CResultDbQueryInfo: the criteria with which a user selects measurements from the result
// database (a time window, types, base types, benches, part of a serial, verdicts, modes, kinds
// of measurement, test property bits, repetitions, up to four filters on additional information
// and a free condition), kept in a sea under a key prefix, compared, copied, and turned into one
// statement that writes the identities of the matching measurements into an ident collection
// table. Matching runs on the server; every value reaches it as a bound parameter.
//
// The free condition is SQL of the user's own, taken as it stands, but only as one condition:
// a ';', a comment or an unbalanced parenthesis or quote outside quoted text is refused, and the
// statement runs in a read-only transaction where the server has them. Sites give the query
// side a login that may only read the result tables and make temporary ones.
//
// In every id set -1 means "all": a set that is empty or holds -1 adds no condition.
//
// Threads: used on the user-interface thread; the object holds no lock.

#include "platform/core/CString.h"
#include "platform/db/Value.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>
#include "databases/FenmarkExport.h"

class CIdentCollectionTable;
class CResourceSea;

class FENMARK_EXPORT CResultDbQueryInfo {
public:
    static constexpr unsigned kAdditionalFilters = 4;
    // Characters of a statement, and of one condition, that a query may use.
    static constexpr size_t kStatementLimit = 4095;
    static constexpr size_t kFragmentLimit = 511;

    CResultDbQueryInfo();
    CResultDbQueryInfo(const CResultDbQueryInfo& other);
    CResultDbQueryInfo& operator=(const CResultDbQueryInfo& other);

    bool operator==(const CResultDbQueryInfo& other) const;
    bool operator!=(const CResultDbQueryInfo& other) const { return !(*this == other); }

    void Reset();
    bool ZusatzInfoFilterAktiv() const;
    // Adds the identities of the matching measurements to the collection and counts it; true when
    // the statement ran.
    bool CollectMatchingIdents(CIdentCollectionTable* collection);
    // The statement built last (names bracketed, values as '?'), and its values.
    const wchar_t* SqlExpression() const { return m_statement.c_str(); }
    const std::vector<platform::db::Value>& SqlParameters() const { return m_parameters; }
    void SeaLookup(CResourceSea* sea, const wchar_t* prefix, int mode);

    // The stored criteria.
    int m_timeSelection = 7;
    int m_count = 3;
    int64_t m_firstTime = 0;
    int64_t m_secondTime = 0;
    int m_repetition = -1;
    std::set<int> m_types;
    std::set<int> m_baseTypes;
    std::set<int> m_benches;
    CString m_serialFilter;
    std::set<int> m_results;
    std::set<int> m_modes;
    std::set<int> m_kinds;
    std::set<int> m_propertyBits;
    std::array<int, kAdditionalFilters> m_aiKeys{-1, -1, -1, -1};
    std::array<CString, kAdditionalFilters> m_aiTexts;
    // Not stored: filled from the texts (CResultDbAdditionalInfoService::CollectAiValues).
    std::array<std::set<int>, kAdditionalFilters> m_aiValues;
    CString m_queryFilter;

    // The window of the last computation, local calendar time.
    const std::tm& Start() const { return m_start; }
    const std::tm& End() const { return m_end; }

    // Whether the free condition stays one condition; false with the reason.
    static bool IsSingleCondition(const CString& condition, CString& reason);

protected:
    void ZeitpunkteAnpassen() const;
    // Appends " AND column IN (?, ...)" to the fragment with the set's ids; false when the set
    // makes no condition.
    bool ExtendWhereExpression(const std::set<int>& ids, const wchar_t* column);

private:
    bool BuildStatement(const CIdentCollectionTable& collection, CString& failure);
    bool AppendFragment(CString& failure);

    mutable std::tm m_start{};
    mutable std::tm m_end{};
    std::wstring m_statement;
    std::wstring m_fragment;
    std::vector<platform::db::Value> m_parameters;
    std::vector<platform::db::Value> m_fragmentParameters;
};
