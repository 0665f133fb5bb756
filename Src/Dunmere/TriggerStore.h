#pragma once
// CTriggerStore: the trigger ranges of a test step (up to four dimensions, each a range cut into
// equal steps) from the instance's "<TTriggerParam>", and the conversion between positions and
// cells. A cell packs the step index of dimension d into bits 16d to 16d + 15. The static
// operations work on caller-owned intervals and need no instance. Holds no data: every call
// reads the current table, so the store must not outlive the instance.

#include "Dunmere/QtParamInstance.h"

#include <cstdint>
#include <utility>
#include "Dunmere/DunmereExport.h"

class DUNMERE_EXPORT CTriggerStore {
public:
    static constexpr unsigned dimensions_d = 4;
    static constexpr unsigned max_dims() { return dimensions_d; }

    // One dimension's range, kept with start <= stop and len = (stop - start) / step truncated.
    class CInterval {
    public:
        CInterval() = default;
        CInterval(float start, float step, unsigned len, bool raising);
        explicit CInterval(const QVTriggerParams& record) { *this = record; }
        CInterval& operator=(const QVTriggerParams& record);
        void set(float start, float step, float stop);
        // raising keeps its value.
        void clear();

        float start() const { return m_start; }
        float step() const { return m_step; }
        float stop() const { return m_stop; }
        unsigned len() const { return m_len; }
        bool raising() const { return m_raising; }

    private:
        float m_start = 0.0f;
        unsigned m_len = 0;
        float m_step = 1.0f;
        float m_stop = 0.0f;
        bool m_raising = true;
    };

    struct CIntervals {
        CInterval interval[dimensions_d];
        unsigned present = 0;  // bit d: dimension d given
    };

    struct CDimensions {
        float position[dimensions_d] = {};
        unsigned present = 0;
        // Clears the bits only.
        void reset() { present = 0; }
    };

    explicit CTriggerStore(const CQtParamInstance& instance) : m_instance(&instance) {}

    // The one dimension (0-based) whose direction is not 1 (both ways); -1 when none or several.
    int dimension(int mode, int trigger) const;
    bool dimensions(int mode, int trigger, unsigned& mask) const;
    bool field(int mode, int trigger, CIntervals& intervals) const;
    bool field(int mode, int trigger, unsigned dimension, CInterval& interval) const;
    // Centres of the cell's steps, moved by the offset's steps (no half step where an offset is given).
    bool position(int mode, int trigger, int64_t cell, int64_t offset, CDimensions& dimensions) const;
    // Upper edge for direction 2 (rising), lower edge for 3 (falling); false for other directions.
    bool position(int mode, int trigger, int64_t cell, unsigned dimension, float& position) const;
    bool cell(int mode, int trigger, const CDimensions& dimensions, int64_t& cell, bool clamp) const;
    // Ors the index into the caller's cell.
    bool cell(int mode, int trigger, unsigned dimension, float position, int64_t& cell, bool clamp) const;

    static bool position(const CIntervals& intervals, int64_t cell, int64_t offset, CDimensions& dimensions);
    static bool position(const CInterval& interval, int64_t cell, unsigned dimension, float& position);
    static bool cell(const CIntervals& intervals, const CDimensions& dimensions, int64_t& cell, bool clamp);
    static bool cell(const CInterval& interval, unsigned dimension, float position, int64_t& cell, bool clamp);

private:
    using Table = CQUniqueTable<QIdx3, QVTriggerParams>;
    std::pair<Table::const_iterator, Table::const_iterator> param_range(int mode, int trigger) const;
    Table::const_iterator find(int mode, int trigger, unsigned dimension) const;

    const CQtParamInstance* m_instance;
};
