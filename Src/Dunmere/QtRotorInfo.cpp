#include "Dunmere/QtRotorInfo.h"

#include "Dunmere/QtDerivedLookups.h"
#include "Dunmere/QtParamStore.h"

#include "Bellcove/PrWin.h"

namespace {

// The reference of the entry under the key, or `missing`.
template <class Table, class Key>
int RefOr(const Table& table, const Key& key, int missing) {
    const auto it = table.find(key);
    return it == table.end() ? missing : it->second.Ref;
}

}  // namespace

CQtRotorInfo::CQtRotorInfo(const CQtParamStore& store, const CQtPhysInfo& phys, const CQtBaseChannelInfo& baseChannels)
    : m_store(store), m_phys(phys), m_baseChannels(baseChannels) {}

void CQtRotorInfo::Init() {
    m_rotor2OrderSources.Purge();
    BuildRotor2OrderSourcesLookup();
}

void CQtRotorInfo::BuildRotor2OrderSourcesLookup() {
    int n = 0;
    for (const auto& entry : m_store.m_orderSource2Rotor) {
        const int orderSource = entry.first.part[0];
        const int physMode = entry.first.part[1];
        const int rotor = entry.second.Ref;
        const int gear = m_phys.Virtual2PhysGear(physMode, orderSource);
        if (m_store.m_baseOrder.find(QIdx1(gear)) == m_store.m_baseOrder.end()) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                          L"CQtRotorInfo::BuildRotor2OrderSourcesLookup(): Parameter database: No base order for "
                          L"RotorId %d in PhysMode %d, skipping entry into m_rotor2OrderSources\n",
                          rotor, physMode);
            continue;
        }
        const int speedSource = m_phys.PhysRotorSpeedSource(physMode, rotor);
        m_rotor2OrderSources[QIdx4(physMode, speedSource, rotor, n)].Ref = orderSource;
        ++n;
    }
}

std::pair<CQtRotorInfo::const_iterator, CQtRotorInfo::const_iterator>
CQtRotorInfo::OrderSourceRange(int mode, int channel, int rotor) const {
    const int p = m_phys.PhysModeId(mode);
    const int s = m_phys.PhysRotorSpeedSource(p, rotor);
    const unsigned flags = ChannelFlags(mode, channel);
    const auto& table = m_rotor2OrderSources;
    if ((flags & 2u) != 0)
        return {table.lower_bound(QIdx4(p, s, 0, 0)), table.lower_bound(QIdx4(p, s + 1, 0, 0))};
    if ((flags & 1u) != 0)
        return {table.lower_bound(QIdx4(p, s, rotor, 0)), table.lower_bound(QIdx4(p, s, rotor + 1, 0))};
    return {table.end(), table.end()};
}

int CQtRotorInfo::SpeedInfoOfRotor(int mode, int rotor) const {
    return SpeedSourceAppId(m_phys.PhysRotorSpeedSource(m_phys.PhysModeId(mode), rotor));
}

int CQtRotorInfo::SpeedSourceAppId(int speedSource) const {
    return RefOr(m_store.m_speedSource, QIdx1(speedSource), -1);
}

float CQtRotorInfo::BaseOrder(int mode, int gear) const {
    const int g = m_phys.Virtual2PhysGear(m_phys.PhysModeId(mode), gear);
    const auto it = m_store.m_baseOrder.find(QIdx1(g));
    return it == m_store.m_baseOrder.end() ? 0.0f : it->second.Order;
}

int CQtPhysInfo::PhysModeId(int mode) const {
    if (mode == -1)
        return -1;
    const auto it = m_store->m_modeProperty.find(QIdx1(mode));
    return it == m_store->m_modeProperty.end() ? -1 : it->second.PhysModeId;
}

int CQtPhysInfo::Virtual2PhysGear(int physMode, int gear) const {
    if (physMode == -1 || gear == -1)
        return -1;
    return RefOr(m_store->m_virtual2PhysGear, QIdx2(physMode, gear), gear);
}

int CQtPhysInfo::PhysRotorSpeedSource(int physMode, int rotor) const {
    return RefOr(m_store->m_rotorSpeedSource, QIdx2(physMode, rotor), -1);
}

int CQtRotorInfo::ParentChannel(int mode, int channel) const {
    const int parent = RefOr(m_store.m_channelInheritance, QIdx2(channel, mode), -1);
    return parent != -1 ? parent : RefOr(m_store.m_channelInheritance, QIdx2(channel, -1), -1);
}

unsigned CQtRotorInfo::ChannelFlags(int mode, int channel) const {
    return static_cast<unsigned>(m_baseChannels.ChannelFlags(mode, channel));
}
