#include "Dunmere/DynNameIdTable.h"

const wchar_t* CDynNameIdTable::Name(int id) const {
    const auto it = find(QIdx1(id));
    return it == end() ? L"" : it->second.name;
}

int CDynNameIdTable::Idx(const wchar_t* name) const {
    if (name == nullptr)
        return -1;
    const auto it = m_nameIndex.find(QIdxName(name));
    return it == m_nameIndex.end() ? -1 : it->second;
}

std::pair<CDynNameIdTable::iterator, bool> CDynNameIdTable::Insert(int id, const QIdxName& name) {
    const auto result = insert(value_type(QIdx1(id), name));
    if (result.second)
        m_nameIndex.emplace(name, id);
    return result;
}

void CDynNameIdTable::IndexRows() {
    for (const auto& row : *this)
        m_nameIndex.emplace(row.second, row.first.part[0]);
}

// The index follows the rows that were read, also when some lines failed: Name and Idx answer
// for the same rows.
bool CDynNameIdTable::ReadTable(CResourceSea* sea) {
    m_nameIndex.clear();
    const bool ok = Base::ReadTable(sea);
    IndexRows();
    return ok;
}

bool CDynNameIdTable::ReadTable(const CLake& lake) {
    m_nameIndex.clear();
    const bool ok = Base::ReadTable(lake);
    IndexRows();
    return ok;
}

void CDynNameIdTable::Clear() {
    Base::Clear();
    m_nameIndex.clear();
}

void CDynNameIdTable::Purge() {
    Base::Purge();
    m_nameIndex.clear();
}
