#include "Dunmere/QtDerivedLookups.h"

#include "Dunmere/QtParamStore.h"
#include "Dunmere/QtRotorInfo.h"

#include <set>

int CQtBaseChannelInfo::BaseChannel(int mode, int channel) const {
    const auto it = m_baseChannels.find(QIdx2(mode, channel));
    return it == m_baseChannels.end() ? 0 : it->second.Ref;
}

int CQtBaseChannelInfo::ChannelFlags(int mode, int channel) const {
    const auto it = m_baseChannels.find(QIdx2(mode, channel));
    return it == m_baseChannels.end() ? 0 : it->second.Flags;
}

void CQtBaseChannelInfo::Rebuild() {
    m_baseChannels.Purge();
    const auto& properties = m_store->m_channelProperty;
    for (const auto& mode : m_store->m_mode)
        for (const auto& channel : m_store->m_channel) {
            QVRefFlag row;
            row.Flags = 0;
            // A chain that comes back to a channel stops there.
            std::set<int> visited;
            for (int v = channel.first.part[0]; v != -1 && visited.insert(v).second;
                 v = m_rotors->ParentChannel(mode.first.part[0], v)) {
                const auto property = properties.find(QIdx1(v));
                row.Flags |= property == properties.end() ? 0 : static_cast<int32_t>(property->second.ResamplingType);
                row.Ref = v;
            }
            m_baseChannels.emplace(QIdx2(mode.first.part[0], channel.first.part[0]), row);
        }
}

CQtDerivedLookups::CQtDerivedLookups(CQtParamStore* store)
    : m_store(store), m_physInfo(store), m_baseChannels(store, &m_rotorInfo),
      m_rotorInfo(*store, m_physInfo, m_baseChannels), m_grexInfo(*store) {}

void CQtDerivedLookups::Rebuild() {
    m_triggerSource.Reset();
    m_baseChannels.Rebuild();
    m_specIntervals.Reload();
    m_rotorInfo.Init();
    m_grexInfo.Init();
    int unused = 0;
    m_triggerSource.Get(unused, -1);  // loads the cache now
    if (m_store->m_resamplingM.empty())
        GenerateResamplingM();
}

void CQtDerivedLookups::GenerateResamplingM() {
    auto& generated = m_store->m_resamplingM;
    for (const auto& row : m_store->m_resampling)
        for (const auto& mode : m_store->m_modeProperty)
            if (mode.second.PhysModeId == row.first.part[1])
                generated.insert({QIdx2(row.first.part[0], mode.first.part[0]), row.second});
}

void CQtDerivedLookups::Dump(unsigned maxEntries) const {
    m_baseChannels.Dump(maxEntries);
    m_specIntervals.Dump(maxEntries);
}

int CQtDerivedLookups::TriggerId(int instrumentParameter) {
    int trigger = -1;
    return m_triggerSource.Get(trigger, instrumentParameter) ? trigger : -1;
}
