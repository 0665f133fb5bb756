#include "processing-modules/BuildSetPoints.h"

#include <algorithm>
#include <bit>
#include <limits>

CBuildSetPoints::CBuildSetPoints(unsigned int interval_ms) : m_params(nullptr), m_interval(interval_ms) {}

void CBuildSetPoints::ClearLists() {
    std::fill(std::begin(m_nextPositions), std::end(m_nextPositions), 0u);
    std::fill(std::begin(m_entryIndices), std::end(m_entryIndices), 0u);
    std::fill(std::begin(m_lists), std::end(m_lists), nullptr);
    m_activeCount = 0;
    m_stale = 0;
}

void CBuildSetPoints::CollectActive() {
    m_activeCount = 0;
    for (unsigned int i = 0; i < kLists; ++i)
        if (m_lists[i] != nullptr)
            m_active[m_activeCount++] = i;
    m_stale = (1u << m_activeCount) - 1u;
}

void CBuildSetPoints::SetSignalProps(unsigned int frames, float delta) {
    ClearLists();
    if (frames == m_frames && delta == m_delta)
        return;
    m_frames = frames;
    m_delta = delta;
    m_position = frames;
    m_intervalSamples =
        delta > 0.0f ? static_cast<unsigned int>(static_cast<float>(m_interval) / (delta * 1000.0f) + 0.5f) : 0u;
}

bool CBuildSetPoints::SetList(unsigned int i, CDzPulsListe const* list) {
    if (i >= kLists)
        return false;
    if (list != nullptr)
        for (unsigned int k = 0; k < list->size(); ++k)
            if (list->entry(k).NrSamples() == 0)
                return false;
    m_lists[i] = list;
    CollectActive();
    return true;
}

bool CBuildSetPoints::TimeMode() const { return m_interval != 0 && m_params.TimeSignalId() != -1; }

void CBuildSetPoints::Init() {
    m_current = 0;
    m_nextEvent = 0;
    m_setPoint = CSetPoint();
    if (m_params.TimeSignalId() != -1)
        m_setPoint.def(0, m_params.TimeSignalId());
    for (unsigned int i = 0; i < kLists; ++i)
        if (m_lists[i] != nullptr)
            m_setPoint.def(i + 1, m_lists[i]->SignalId());
    m_stale = (1u << m_activeCount) - 1u;
}

int CBuildSetPoints::Process() {
    if (m_nextEvent < 0) {
        m_current = m_nextEvent = 0;
        return -1;
    }
    int const result = std::min(m_nextEvent, m_current);
    bool const timeMode = TimeMode();
    if (timeMode)
        m_setPoint[0] =
            static_cast<float>(static_cast<int>(m_position) + m_current - static_cast<int>(m_frames)) * m_delta;
    // A list's value stays in the set point until its entry changes. A list that has run out
    // ends nowhere (at the largest int, never before the block's end).
    for (unsigned int stale = m_stale; stale != 0; stale &= stale - 1) {
        auto const a = static_cast<unsigned int>(std::countr_zero(stale));
        unsigned int const i = m_active[a];
        CDzPulsListe const* list = m_lists[i];
        unsigned int const k = m_entryIndices[i];
        if (k >= list->entries().size()) {
            m_ends[a] = std::numeric_limits<int>::max();
            continue;
        }
        PulsEntry const& entry = list->entry(k);
        m_setPoint[i + 1] = list->IsRealSpeedList() ? 60.0f * list->PulsSpeed(k) : entry.Value();
        m_ends[a] = static_cast<int>(m_nextPositions[i] + entry.NrSamples());
    }
    m_stale = 0;
    int const frames = static_cast<int>(m_frames);
    int next = frames;
    for (unsigned int a = 0; a < m_activeCount; ++a)
        next = std::min(next, m_ends[a]);
    m_nextEvent = next;
    if (timeMode)
        m_current = std::min(m_current + static_cast<int>(m_intervalSamples), frames);
    if (next != frames && (!timeMode || m_current >= next)) {
        // Below the block's end, so no list that has run out is among them.
        unsigned int stale = 0;
        for (unsigned int a = 0; a < m_activeCount; ++a) {
            bool const ends = m_ends[a] == next;
            unsigned int const i = m_active[a];
            m_entryIndices[i] += ends ? 1u : 0u;
            m_nextPositions[i] = ends ? static_cast<unsigned int>(next) : m_nextPositions[i];
            stale |= (ends ? 1u : 0u) << a;
        }
        m_stale = stale;
        m_current = next;
    }
    bool const finished =
        timeMode ? m_current == static_cast<int>(m_frames) : m_nextEvent == static_cast<int>(m_frames);
    if (finished) {
        ClearLists();
        m_current = m_nextEvent = -1;
    }
    return result;
}

CSetPoint CBuildSetPoints::Point(unsigned int offset) const {
    CSetPoint point(m_setPoint);
    point[0] = static_cast<float>(static_cast<long long>(m_position) + offset - m_frames) * m_delta;
    for (unsigned int i = 0; i < kLists; ++i) {
        CDzPulsListe const* list = m_lists[i];
        if (list == nullptr)
            continue;
        auto const pulse = list->FindPulsForSample(offset, nullptr, nullptr);
        float const period = pulse != list->entries().end() ? pulse->Value() : list->AverPulsT();
        point[i + 1] = list->IsRealSpeedList() ? 60.0f * list->TimeBase() / period : period;
    }
    return point;
}
