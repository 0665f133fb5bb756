#pragma once
// What the eight configurable columns of the customer query's result list show: per column a
// type code (a standard column of the measurement reader, an additional-information key or the
// test modes), its value (the standard column's or the key's id) and whether it is shown. Kept
// as a list entry of the application sea, one line per column: type code, value, active flag.

#include "archive-presentation/PellionExport.h"

#include <utility>
#include <vector>

class CResourceList;

class PELLION_EXPORT CDravikColumnConfig {
public:
    static constexpr int ColumnTypeStandard = 12368;
    static constexpr int ColumnTypeAdditional = 12369;
    static constexpr int ColumnTypeModes = 12370;

    // The default: columns 1 to 6 shown with the standard ids 1, 0, 2, 3, 4, 5, the others
    // hidden with standard id 1.
    explicit CDravikColumnConfig(int columns);

    // A column index at or above the count is reported as an internal error; the getters then
    // answer a standard column with id 1, hidden, and the setters change nothing.
    int GetColumnType(unsigned column) const;
    int GetColumnId(unsigned column) const;
    void SetColumn(unsigned column, int type, int value);
    bool IsActive(unsigned column) const;
    void SetActive(unsigned column, bool active);
    unsigned Size() const { return static_cast<unsigned>(m_config.size()); }
    // Shown or hidden.
    int CountAdditionalColumns() const;

    // Lines beyond the column count are ignored, columns without a line keep their state. A
    // type code other than the three, or a standard id outside 0 to 9, makes that column the
    // default column of its position.
    void Load(CResourceList& list);
    void Save(CResourceList& list) const;

    static bool IsValidType(int type);

private:
    bool Check(unsigned column, unsigned size) const;
    void SetDefault(unsigned column);

    std::vector<std::pair<int, int>> m_config;
    std::vector<bool> m_active;
};
