#include "Dunmere/TriggerStore.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kFieldBits = 16;
constexpr int64_t kFieldMask = 0xFFFF;
constexpr int64_t kMaxIndex = 65535;
constexpr int32_t kBothWays = 1;
constexpr int32_t kRising = 2;
constexpr int32_t kFalling = 3;

int16_t Field(int64_t cell, unsigned dimension) {
    return static_cast<int16_t>((cell >> (kFieldBits * dimension)) & kFieldMask);
}

// Steps of zero or below leave no whole step in a range.
unsigned StepCount(float start, float stop, float step) {
    if (!(step > 0.0f))
        return 0;
    return static_cast<unsigned>((stop - start) / step);
}

float Position(const CTriggerStore::CInterval& range, int index, float shift) {
    return (static_cast<float>(index) + shift) * range.step() + range.start();
}

// Index of the step holding the position, truncated toward zero; false when it falls outside
// the cell field without clamp (or the step is not positive, or the position is not a number).
bool Index(const CTriggerStore::CInterval& range, float position, bool clamp, int64_t& index) {
    if (!(range.step() > 0.0f))
        return false;
    const double steps = std::trunc((static_cast<double>(position) - range.start()) / range.step());
    if (std::isnan(steps))
        return false;
    if (clamp) {
        index = steps < 0.0 ? 0 : (steps > kMaxIndex ? kMaxIndex : static_cast<int64_t>(steps));
        return true;
    }
    if (!(steps >= 0.0 && steps <= kMaxIndex))
        return false;
    index = static_cast<int64_t>(steps);
    return true;
}

int64_t Placed(int64_t index, unsigned dimension) { return index << (kFieldBits * dimension); }

// Dimension numbers of the table run from 1 to 4; others are no dimension.
bool DimensionOf(const QIdx3& key, unsigned& dimension) {
    if (key.part[2] < 1 || key.part[2] > static_cast<int>(CTriggerStore::dimensions_d))
        return false;
    dimension = static_cast<unsigned>(key.part[2] - 1);
    return true;
}

// Calls visit(dimension, record) for every entry of the range with a dimension number of 1 to
// 4; false (nothing visited) when the range is empty, or when a visit returns false.
template <class Range, class Visit>
bool ForEachDimension(const Range& range, Visit visit) {
    if (range.first == range.second)
        return false;
    for (auto it = range.first; it != range.second; ++it) {
        unsigned d = 0;
        if (DimensionOf(it->first, d) && !visit(d, it->second))
            return false;
    }
    return true;
}

}  // namespace

CTriggerStore::CInterval::CInterval(float start, float step, unsigned len, bool raising)
    : m_start(start), m_len(len), m_step(step), m_stop(start + static_cast<float>(len) * step), m_raising(raising) {}

CTriggerStore::CInterval& CTriggerStore::CInterval::operator=(const QVTriggerParams& record) {
    set(record.Start, record.Step, record.Stop);
    return *this;
}

void CTriggerStore::CInterval::set(float start, float step, float stop) {
    m_raising = stop >= start;
    if (!m_raising)
        std::swap(start, stop);
    m_start = start;
    m_step = step;
    m_stop = stop;
    m_len = StepCount(start, stop, step);
}

void CTriggerStore::CInterval::clear() {
    m_start = 0.0f;
    m_len = 0;
    m_step = 1.0f;
    m_stop = 0.0f;
}

std::pair<CTriggerStore::Table::const_iterator, CTriggerStore::Table::const_iterator>
CTriggerStore::param_range(int mode, int trigger) const {
    const Table& table = m_instance->TriggerParam();
    const int base = CQtParamInstance::VirtMode2BaseMode(mode);
    return {table.lower_bound(QIdx3(base, trigger, 0)), table.lower_bound(QIdx3(base, trigger + 1, 0))};
}

CTriggerStore::Table::const_iterator CTriggerStore::find(int mode, int trigger, unsigned dimension) const {
    return m_instance->TriggerParam().find(
        QIdx3(CQtParamInstance::VirtMode2BaseMode(mode), trigger, static_cast<int>(dimension) + 1));
}

int CTriggerStore::dimension(int mode, int trigger) const {
    int found = -1;
    const auto [first, last] = param_range(mode, trigger);
    for (auto it = first; it != last; ++it) {
        if (it->second.Direction == kBothWays)
            continue;
        if (found != -1)
            return -1;
        found = it->first.part[2] - 1;
    }
    return found;
}

bool CTriggerStore::dimensions(int mode, int trigger, unsigned& mask) const {
    mask = 0;
    const auto [first, last] = param_range(mode, trigger);
    for (auto it = first; it != last; ++it) {
        unsigned d = 0;
        if (DimensionOf(it->first, d))
            mask |= 1u << d;
    }
    return mask != 0;
}

bool CTriggerStore::field(int mode, int trigger, CIntervals& intervals) const {
    intervals.present = 0;
    return ForEachDimension(param_range(mode, trigger), [&](unsigned d, const QVTriggerParams& record) {
        intervals.present |= 1u << d;
        intervals.interval[d] = record;
        return true;
    });
}

bool CTriggerStore::field(int mode, int trigger, unsigned dimension, CInterval& interval) const {
    const auto it = find(mode, trigger, dimension);
    if (it == m_instance->TriggerParam().end())
        return false;
    interval = it->second;
    return true;
}

bool CTriggerStore::position(int mode, int trigger, int64_t cell, int64_t offset, CDimensions& dimensions) const {
    dimensions.reset();
    return ForEachDimension(param_range(mode, trigger), [&](unsigned d, const QVTriggerParams& record) {
        const int16_t o = Field(offset, d);
        const auto s = static_cast<int16_t>(Field(cell, d) + o);
        dimensions.present |= 1u << d;
        dimensions.position[d] = Position(CInterval(record), s, o == 0 ? 0.5f : 0.0f);
        return true;
    });
}

bool CTriggerStore::position(int mode, int trigger, int64_t cell, unsigned dimension, float& position) const {
    const auto it = find(mode, trigger, dimension);
    if (it == m_instance->TriggerParam().end())
        return false;
    const int32_t direction = it->second.Direction;
    if (direction != kRising && direction != kFalling)
        return false;
    position = Position(CInterval(it->second), Field(cell, dimension), direction == kRising ? 1.0f : 0.0f);
    return true;
}

bool CTriggerStore::cell(int mode, int trigger, const CDimensions& dimensions, int64_t& cell, bool clamp) const {
    int64_t result = 0;
    const bool ok = ForEachDimension(param_range(mode, trigger), [&](unsigned d, const QVTriggerParams& record) {
        int64_t index = 0;
        if ((dimensions.present & (1u << d)) == 0)
            return true;
        if (!Index(CInterval(record), dimensions.position[d], clamp, index))
            return false;
        result |= Placed(index, d);
        return true;
    });
    if (ok)
        cell = result;
    return ok;
}

bool CTriggerStore::cell(int mode, int trigger, unsigned dimension, float position, int64_t& cell, bool clamp) const {
    const auto it = find(mode, trigger, dimension);
    if (it == m_instance->TriggerParam().end())
        return false;
    return CTriggerStore::cell(CInterval(it->second), dimension, position, cell, clamp);
}

bool CTriggerStore::position(const CIntervals& intervals, int64_t cell, int64_t offset, CDimensions& dimensions) {
    for (unsigned d = 0; d < dimensions_d; ++d) {
        const int16_t o = Field(offset, d);
        const auto s = static_cast<int16_t>(Field(cell, d) + o);
        dimensions.position[d] = Position(intervals.interval[d], s, o == 0 ? 0.5f : 0.0f);
    }
    dimensions.present = (1u << dimensions_d) - 1;
    return true;
}

bool CTriggerStore::position(const CInterval& interval, int64_t cell, unsigned dimension, float& position) {
    position = Position(interval, Field(cell, dimension), interval.raising() ? 1.0f : 0.0f);
    return true;
}

bool CTriggerStore::cell(const CIntervals& intervals, const CDimensions& dimensions, int64_t& cell, bool clamp) {
    int64_t result = 0;
    for (unsigned d = 0; d < dimensions_d; ++d) {
        if ((intervals.present & dimensions.present & (1u << d)) == 0)
            continue;
        int64_t index = 0;
        if (!Index(intervals.interval[d], dimensions.position[d], clamp, index))
            return false;
        result |= Placed(index, d);
    }
    cell = result;
    return true;
}

bool CTriggerStore::cell(const CInterval& interval, unsigned dimension, float position, int64_t& cell, bool clamp) {
    int64_t index = 0;
    if (!Index(interval, position, clamp, index))
        return false;
    cell |= Placed(index, dimension);
    return true;
}
