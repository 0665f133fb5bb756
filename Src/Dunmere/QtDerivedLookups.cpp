#include "Dunmere/QtDerivedLookups.h"

#include "Dunmere/QtParamStore.h"

#include <set>

namespace {

// The single integer of a reference row, or the fallback.
template <class Table, class Key>
int RefOr(const Table& table, const Key& key, int fallback)
{
    const auto it = table.find(key);
    return it == table.end() ? fallback : it->second.Ref;
}

} // namespace

int CQtPhysInfo::PhysModeId(int mode) const
{
    if (mode == -1)
        return -1;
    const auto it = m_store->m_modeProperty.find(QIdx1(mode));
    return it == m_store->m_modeProperty.end() ? -1 : it->second.PhysModeId;
}

int CQtPhysInfo::Virtual2PhysGear(int physMode, int gear) const
{
    if (physMode == -1 || gear == -1)
        return -1;
    return RefOr(m_store->m_virtual2PhysGear, QIdx2(physMode, gear), gear);
}

int CQtPhysInfo::PhysOrderSource2Rotor(int physMode, int orderSource) const
{
    if (physMode == -1 || orderSource == -1)
        return -1;
    return RefOr(m_store->m_orderSource2Rotor, QIdx2(orderSource, physMode), orderSource);
}

int CQtPhysInfo::OrderSource2Rotor(int mode, int orderSource) const
{
    if (mode == -1 || orderSource == -1)
        return 0;
    return PhysOrderSource2Rotor(PhysModeId(mode), orderSource);
}

int CQtPhysInfo::PhysRotorSpeedSource(int physMode, int rotor) const
{
    return RefOr(m_store->m_rotorSpeedSource, QIdx2(physMode, rotor), -1);
}

int CQtPhysInfo::RotorSpeedSource(int mode, int rotor) const
{
    if (mode == -1 || rotor == -1)
        return -1;
    const int physMode = PhysModeId(mode);
    return PhysRotorSpeedSource(physMode, PhysOrderSource2Rotor(physMode, rotor));
}

int CQtPhysInfo::SpeedSourceSignal(int speedSource) const
{
    if (speedSource == -1)
        return -1;
    return RefOr(m_store->m_speedSource, QIdx1(speedSource), -1);
}

float CQtPhysInfo::RotorSpeed(int mode, int rotor) const
{
    if (mode == -1 || rotor == -1)
        return 0.0f;
    const int physMode = PhysModeId(mode);
    const auto& speeds = m_store->m_rotorSpeed;
    auto it = speeds.find(QIdx2(physMode, PhysOrderSource2Rotor(physMode, PhysicalGear(mode, rotor))));
    if (it == speeds.end())
        it = speeds.find(QIdx2(physMode, PhysOrderSource2Rotor(physMode, rotor)));
    return it == speeds.end() ? 0.0f : it->second.Speed;
}

float CQtPhysInfo::FrequencyRatioToGeneratingRotor(int mode, int a, int b) const
{
    if (mode == -1 || a == -1 || b == -1)
        return 0.0f;
    const float speedA = RotorSpeed(mode, a);
    return speedA == 0.0f ? 0.0f : RotorSpeed(mode, b) / speedA;
}

int CQtBaseChannelInfo::ParentChannel(int mode, int channel) const
{
    const auto& inheritance = m_store->m_channelInheritance;
    const auto own = inheritance.find(QIdx2(channel, mode));
    return own != inheritance.end() ? own->second.Ref : RefOr(inheritance, QIdx2(channel, -1), -1);
}

int CQtBaseChannelInfo::BaseChannel(int mode, int channel) const
{
    const auto it = m_baseChannels.find(QIdx2(mode, channel));
    return it == m_baseChannels.end() ? 0 : it->second.Ref;
}

int CQtBaseChannelInfo::ChannelFlags(int mode, int channel) const
{
    const auto it = m_baseChannels.find(QIdx2(mode, channel));
    return it == m_baseChannels.end() ? 0 : it->second.Flags;
}

void CQtBaseChannelInfo::Rebuild()
{
    m_baseChannels.Purge();
    const auto& properties = m_store->m_channelProperty;
    for (const auto& mode : m_store->m_mode)
        for (const auto& channel : m_store->m_channel)
        {
            QVRefFlag row;
            row.Flags = 0;
            // A chain that comes back to a channel stops there.
            std::set<int> visited;
            for (int v = channel.first.part[0]; v != -1 && visited.insert(v).second; v = ParentChannel(mode.first.part[0], v))
            {
                const auto property = properties.find(QIdx1(v));
                row.Flags |= property == properties.end() ? 0 : static_cast<int32_t>(property->second.ResamplingType);
                row.Ref = v;
            }
            m_baseChannels.emplace(QIdx2(mode.first.part[0], channel.first.part[0]), row);
        }
}

CQtDerivedLookups::CQtDerivedLookups(CQtParamStore* store)
    : m_store(store), m_physInfo(store), m_baseChannels(store, &m_physInfo), m_grexInfo(store)
{
}

void CQtDerivedLookups::Rebuild()
{
    m_triggerSource.Reset();
    m_baseChannels.Rebuild();
    m_specIntervals.Reload();
    m_grexInfo.Init();
    int unused = 0;
    m_triggerSource.Get(unused, -1); // loads the cache now
    if (m_store->m_resamplingM.empty())
        GenerateResamplingM();
}

void CQtDerivedLookups::GenerateResamplingM()
{
    auto& generated = m_store->m_resamplingM;
    for (const auto& row : m_store->m_resampling)
        for (const auto& mode : m_store->m_modeProperty)
            if (mode.second.PhysModeId == row.first.part[1])
                generated.insert({QIdx2(row.first.part[0], mode.first.part[0]), row.second});
}

void CQtDerivedLookups::Dump(unsigned maxEntries) const
{
    m_baseChannels.Dump(maxEntries);
    m_specIntervals.Dump(maxEntries);
}

int CQtDerivedLookups::TriggerId(int instrumentParameter)
{
    int trigger = -1;
    return m_triggerSource.Get(trigger, instrumentParameter) ? trigger : -1;
}
