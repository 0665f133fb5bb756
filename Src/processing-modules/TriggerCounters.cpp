#include "processing-modules/TriggerCounters.h"

#include "Bellcove/PrWin.h"

#include <algorithm>

std::bitset<6> const CTriggerCounters::std_mask(0x2A);
std::bitset<6> const CTriggerCounters::stop_mask(0x20);

void CTriggerCounters::CTriggerCounter::clear() {
    std::fill(std::begin(m_positions), std::end(m_positions), -1);
    m_sent = false;
}

bool CTriggerCounters::CTriggerCounter::any() const {
    return std::any_of(begin(), end(), [](int position) { return position != -1; });
}

CTriggerCounters::CTriggerCounters() { m_buffers.push_back(std::make_unique<CTriggerInfo>()); }

CTriggerCounters::CTriggerCounters(CTriggerCounters const& other)
    : m_counters(other.m_counters), m_openStates(other.m_openStates), m_collected(other.m_collected),
      m_calculated(other.m_calculated) {
    for (auto const& buffer : other.m_buffers)
        m_buffers.push_back(std::make_unique<CTriggerInfo>(*buffer));
    AttachInfos();
}

CTriggerCounters& CTriggerCounters::operator=(CTriggerCounters const& other) {
    if (&other != this) {
        CTriggerCounters copy(other);
        std::swap(m_counters, copy.m_counters);
        std::swap(m_openStates, copy.m_openStates);
        std::swap(m_collected, copy.m_collected);
        std::swap(m_buffers, copy.m_buffers);
        std::swap(m_infos, copy.m_infos);
        m_calculated = copy.m_calculated;
    }
    return *this;
}

CTriggerCounters::~CTriggerCounters() = default;

void CTriggerCounters::AttachInfos() {
    m_infos.clear();
    for (size_t i = 0; i < m_collected.size(); ++i)
        m_infos.push_back(CWagonBuffer<CTriggerInfo>::Get(&m_collected[i], *m_buffers[i]));
}

bool CTriggerCounters::fill(CTrain const& train, std::bitset<6> mask) {
    m_collected.clear();
    m_infos.clear();
    m_calculated = false;
    uint32_t const id = static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id());
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
        if (wagon->id != id)
            continue;
        CTriggerInfo* info = CWagonBuffer<CTriggerInfo>::Get(wagon, *m_buffers[m_collected.size()]);
        if (info == nullptr)
            continue;
        int const state = info->State();
        if (state < 0 || state >= static_cast<int>(mask.size())) {
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                          L"CTriggerCounters::fill(): trigger %d with invalid state %d left out\n", info->TriggerId(),
                          state);
            continue;
        }
        if (!mask.test(static_cast<size_t>(state)))
            continue;
        m_collected.push_back(*wagon);
        m_infos.push_back(info);
        if (m_collected.size() == m_buffers.size())
            m_buffers.push_back(std::make_unique<CTriggerInfo>());
    }
    return !m_collected.empty();
}

void CTriggerCounters::clear_pos_map() {
    for (auto& [trigger, counter] : m_counters)
        counter.clear();
}

void CTriggerCounters::calculate_positions(int mode) {
    if (m_calculated)
        return;
    clear_pos_map();
    for (size_t i = 0; i < m_collected.size(); ++i) {
        CTriggerInfo const& info = Collected(i);
        int const trigger = info.TriggerId();
        CTriggerCounter& counter = m_counters[trigger];
        bool& open = m_openStates[{trigger, mode}];
        switch (info.State()) {
        case STriggerInfoPOD::start:
            open = true;
            counter.clear();
            break;
        case STriggerInfoPOD::leave:
            if (open) {
                open = false;
                counter[first_leave] = static_cast<int>(i);
            }
            ++counter[middle_leave];
            break;
        case STriggerInfoPOD::stop:
            open = false;
            counter[leave_at_stop] = counter[first_leave];
            counter[stop] = static_cast<int>(i);
            break;
        default: break;
        }
    }
    for (auto& [trigger, counter] : m_counters) {
        if (counter[middle_leave] < 0)
            continue;
        int const wanted = counter[middle_leave] / 2;
        counter[middle_leave] = -1;
        int seen = 0;
        size_t const from = counter[first_leave] >= 0 ? static_cast<size_t>(counter[first_leave]) : 0;
        for (size_t i = from; i < m_collected.size(); ++i) {
            CTriggerInfo const& info = Collected(i);
            if (info.TriggerId() != trigger || info.State() != STriggerInfoPOD::leave)
                continue;
            if (seen++ == wanted) {
                counter[middle_leave] = static_cast<int>(i);
                break;
            }
        }
    }
    m_calculated = true;
}

bool CTriggerCounters::any(int trigger) const {
    auto const found = m_counters.find(trigger);
    return found != m_counters.end() && found->second.any();
}

CTriggerInfo const* CTriggerCounters::info(int trigger, event_t event) const {
    auto const found = m_counters.find(trigger);
    if (found == m_counters.end() || found->second[event] < 0)
        return nullptr;
    return &Collected(static_cast<size_t>(found->second[event]));
}

void CTriggerCounters::send(CTrain& train, int trigger) {
    auto const found = m_counters.find(trigger);
    if (found == m_counters.end() || found->second.sent())
        return;
    for (int position : found->second)
        if (position != -1)
            train.append(&m_collected[static_cast<size_t>(position)]);
    found->second.sent() = true;
}
