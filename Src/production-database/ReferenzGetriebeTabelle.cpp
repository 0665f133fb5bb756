/*
 * Answers which test kind belongs to a type, reading the whole table into a map whenever the type
 * asked for is not in it.
 */
#include "production-database/ReferenzGetriebeTabelle.h"

#include "production-database/DatabaseReader.h"

CReferenzGetriebeTabelle::CReferenzGetriebeTabelle(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, L"Referenzgetriebe") {}

CReferenzGetriebeTabelle::~CReferenzGetriebeTabelle() = default;

void CReferenzGetriebeTabelle::AddNewRow() { CDatabaseTableAccessor::AddNewRow(m_columns, true); }

long CReferenzGetriebeTabelle::GetTestKind(long type) {
    if (const auto found = m_cache.find(type); found != m_cache.end())
        return found->second;
    m_cache.clear();
    long result = -1;
    // Of several rows with the same type the last one read wins, in the map and in the result
    // alike: kinds 2 and then 3 give 3.
    for (CDatabaseReader reader = GetTableReader(L"", m_columns); !reader->Empty(); reader->MoveNext()) {
        m_cache[m_type.m_value] = m_testKind.m_value;
        if (m_type.m_value == type)
            result = m_testKind.m_value;
    }
    return result;
}
