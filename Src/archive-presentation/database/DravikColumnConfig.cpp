#include "archive-presentation/database/DravikColumnConfig.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"

#include "platform/core/WinTypes.h"

#include <iterator>

namespace {

constexpr int kDefaultIds[] = {1, 0, 2, 3, 4, 5};
constexpr int kStandardIdCount = 10;

}  // namespace

CDravikColumnConfig::CDravikColumnConfig(int columns)
    : m_config(columns > 0 ? static_cast<size_t>(columns) : 0u, {ColumnTypeStandard, 1}),
      m_active(m_config.size(), false) {
    for (unsigned i = 0; i < Size(); ++i)
        SetDefault(i);
}

void CDravikColumnConfig::SetDefault(unsigned column) {
    m_config[column] = {ColumnTypeStandard, 1};
    m_active[column] = false;
    if (column < std::size(kDefaultIds)) {
        m_config[column].second = kDefaultIds[column];
        m_active[column] = true;
    }
}

bool CDravikColumnConfig::Check(unsigned column, unsigned size) const {
    if (column < size)
        return true;
    ASSERT(!"column < size");
    TRACE(L"CDravikColumnConfig: column %u outside %u columns\n", column, size);
    return false;
}

int CDravikColumnConfig::GetColumnType(unsigned column) const {
    return Check(column, Size()) ? m_config[column].first : ColumnTypeStandard;
}

int CDravikColumnConfig::GetColumnId(unsigned column) const {
    return Check(column, Size()) ? m_config[column].second : 1;
}

void CDravikColumnConfig::SetColumn(unsigned column, int type, int value) {
    if (Check(column, Size()))
        m_config[column] = {type, value};
}

bool CDravikColumnConfig::IsActive(unsigned column) const {
    return Check(column, static_cast<unsigned>(m_active.size())) && m_active[column];
}

void CDravikColumnConfig::SetActive(unsigned column, bool active) {
    if (Check(column, static_cast<unsigned>(m_active.size())))
        m_active[column] = active;
}

int CDravikColumnConfig::CountAdditionalColumns() const {
    int count = 0;
    for (auto const& [type, value] : m_config)
        count += type == ColumnTypeAdditional ? 1 : 0;
    return count;
}

bool CDravikColumnConfig::IsValidType(int type) {
    return type == ColumnTypeStandard || type == ColumnTypeAdditional || type == ColumnTypeModes;
}

void CDravikColumnConfig::Load(CResourceList& list) {
    unsigned column = 0;
    for (bool more = list.GotoHead(); more; more = list.GotoNext(), ++column) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr || column >= Size())
            continue;
        const int type = line->GetInt(0);
        const int value = line->GetInt(1);
        const bool active = line->GetBool(2);
        if (!IsValidType(type) || (type == ColumnTypeStandard && (value < 0 || value >= kStandardIdCount))) {
            SetDefault(column);
            continue;
        }
        m_config[column] = {type, value};
        m_active[column] = active;
    }
}

void CDravikColumnConfig::Save(CResourceList& list) const {
    list.RemoveAll();
    for (unsigned i = 0; i < Size(); ++i) {
        CResourceEntry* line = list.AddLineTail();
        if (line == nullptr)
            return;
        line->SetInt(m_config[i].first, 0);
        line->SetInt(m_config[i].second, 1);
        line->SetInt(m_active[i] ? 1 : 0, 2);
    }
}
