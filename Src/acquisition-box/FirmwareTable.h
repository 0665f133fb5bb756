#pragma once
// CFirmwareTable: every programmable element of a box in rows of eight texts (box, module,
// element, slot, kind of firmware, version in decimal and hexadecimal, date) after a header
// row, with where each element sits and its firmware record, for the firmware page and the
// container's flash requests. Rebuilt whenever the container configures its box. Main thread.

#include "acquisition-box/VyrBox.h"

#include <array>
#include <string>
#include <vector>
#include "acquisition-box/FenwickExport.h"

namespace fenwick {

FENWICK_EXPORT std::wstring ElementKindText(int kind);
FENWICK_EXPORT std::wstring ModuleKindText(int kind);
FENWICK_EXPORT std::wstring FirmwareKindText(int kind);

}  // namespace fenwick

class FENWICK_EXPORT CFirmwareTable {
public:
    static constexpr size_t kColumns = 8;
    struct Row {
        std::array<std::wstring, kColumns> cells;
        bool flashable = false;
    };
    struct RowInfo {
        unsigned itemIndex = 0;
        unsigned address = 0;
        fenwick::FirmwareRecord const* record = nullptr;
    };

    // Only the header row.
    void Reset();
    void AddBox(CVyrBox const& box);
    // Element row `index` (0 the first after the header); null beyond the rows.
    RowInfo const* GetRowInfo(size_t index) const;
    std::vector<Row> const& Rows() const { return m_rows; }

private:
    void AddElement(CVyrBox const& box, std::wstring const& module, std::wstring const& slot, unsigned address,
                    fenwick::FirmwareRecord const& record);

    std::vector<Row> m_rows;
    std::vector<RowInfo> m_info;
};
