#pragma once
// The table "Referenzgetriebe": types whose test objects are reference units, each with the test
// kind their measurements get. Lookups come from a cache of the whole table as read at the last
// miss; a type not in the table reads the table again at every lookup.
//
// Threads: one thread, as every accessor.

#include "production-database/DatabaseTableAccessor.h"

#include <map>
#include "production-database/HolletExport.h"

class HOLLET_EXPORT CReferenzGetriebeTabelle : public CDatabaseTableAccessor {
public:
    explicit CReferenzGetriebeTabelle(const CDatabaseConnectionData& settings);
    ~CReferenzGetriebeTabelle() override;

    // Inserts the current "Type" and "TestKind" (batched while an inserter lives).
    void AddNewRow() override;
    // The test kind of the type, -1 when the table has no row for it; a failed read throws
    // CDatabaseAccessorException and leaves the cache empty.
    long GetTestKind(long type);

    CDatabaseColumnLong m_type{L"Type"};
    CDatabaseColumnLong m_testKind{L"TestKind"};

private:
    std::map<long, long> m_cache;
    CDatabaseColumnList m_columns{&m_type, &m_testKind};
};
