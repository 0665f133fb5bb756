#pragma once
// CDynNameIdTable: the name table of one id space (modes, channels, locations, ...): rows of id
// and name, with an index from name to id. Of several ids with one name the index keeps the
// first added (after a read: the smallest id). Clear, Purge and every read empty the index with the rows.

#include "Dunmere/QParamTable.h"
#include "Dunmere/QtKeys.h"

#include <map>
#include <utility>
#include "Dunmere/DunmereExport.h"

class DUNMERE_EXPORT CDynNameIdTable : public CQParamSeaTypedTable<CUniqueTreeMap<QIdx1, QIdxName>> {
public:
    using Base = CQParamSeaTypedTable<CUniqueTreeMap<QIdx1, QIdxName>>;

    explicit CDynNameIdTable(const wchar_t* tableName) : Base(tableName, nullptr) {}

    // The name of the id; an empty text when the table has no such row. Valid until the table
    // is cleared, purged or read.
    const wchar_t* Name(int id) const;
    // The id of the name (cut to 199 characters); -1 when not indexed or null.
    int Idx(const wchar_t* name) const;
    bool IsValidId(int id) const { return find(QIdx1(id)) != end(); }

    // Adds the row when the id has none yet, and the name to the index when it is new there.
    std::pair<iterator, bool> Insert(int id, const QIdxName& name);

    bool ReadTable(CResourceSea* sea) override;
    bool ReadTable(const CLake& lake) override;
    void Clear() override;
    void Purge() override;

private:
    void IndexRows();

    std::map<QIdxName, int, std::less<QIdxName>, allocator_unbounded<std::pair<const QIdxName, int>>> m_nameIndex;
};
