#pragma once
// CTriggerCounters collects the trigger-information wagons of a train and works out, per trigger,
// which of them are the first and the middle "leave" after a "start", the first "leave" as it
// stood at the "stop", and the "stop", so that a module attaches exactly those wagons to one of
// its own trains, once. A value class for one thread; the collected wagons point into the train
// given to `fill`, which must outlive their use.

#include "Sibrant/TriggerInfo.h"

#include "Runcible/Train.h"

#include <bitset>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "processing-modules/TessilExport.h"

class TESSIL_EXPORT CTriggerCounters {
public:
    enum event_t {
        first_leave = 0,
        middle_leave = 1,
        leave_at_stop = 2,
        stop = 3
    };

    class TESSIL_EXPORT CTriggerCounter {
    public:
        CTriggerCounter() { clear(); }
        void clear();
        bool any() const;
        int& operator[](event_t event) { return m_positions[event]; }
        int operator[](event_t event) const { return m_positions[event]; }
        int* begin() { return m_positions; }
        int* end() { return m_positions + 4; }
        int const* begin() const { return m_positions; }
        int const* end() const { return m_positions + 4; }
        bool& sent() { return m_sent; }

    private:
        int m_positions[4];
        bool m_sent = false;
    };

    using counter_map = std::map<int, CTriggerCounter>;

    static std::bitset<6> const std_mask;
    static std::bitset<6> const stop_mask;

    CTriggerCounters();
    CTriggerCounters(CTriggerCounters const& other);
    CTriggerCounters& operator=(CTriggerCounters const& other);
    ~CTriggerCounters();

    // Collects the wagons whose state is in the mask; true when any was collected. A wagon
    // whose state is outside the six known ones is left out and reported.
    bool fill(CTrain const& train, std::bitset<6> mask);
    void calculate_positions(int mode);
    bool any(int trigger) const;
    CTriggerInfo const* info(int trigger, event_t event) const;
    // Appends the trigger's wagons once per calculation.
    void send(CTrain& train, int trigger);

    counter_map::iterator begin() { return m_counters.begin(); }
    counter_map::iterator end() { return m_counters.end(); }
    counter_map::const_iterator begin() const { return m_counters.begin(); }
    counter_map::const_iterator end() const { return m_counters.end(); }
    bool empty() const { return m_collected.empty(); }
    size_t size() const { return m_collected.size(); }

private:
    void clear_pos_map();
    CTriggerInfo const& Collected(size_t i) const { return *m_infos[i]; }
    void AttachInfos();

    counter_map m_counters;
    std::map<std::pair<int, int>, bool> m_openStates;
    std::vector<CTrain::SWagon> m_collected;
    // One reader per collected wagon plus a spare.
    std::vector<std::unique_ptr<CTriggerInfo>> m_buffers;
    // The information each collected wagon carries (its object, or its buffer viewing its bytes).
    std::vector<CTriggerInfo const*> m_infos;
    bool m_calculated = false;
};
