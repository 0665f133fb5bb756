#pragma once
// CQtRotorInfo: the kinematic lookups of a test-object type over the parameter store (physical
// modes, physical gears, speed sources, channel inheritance, base orders) and the table of the
// order sources each rotor generates, built again after every read of the tables.
//
// Ids of gears, order sources and rotors are locations. Modes given here are used as they are;
// CQtParamInstance reduces virtual modes to their base mode first.

#include "Dunmere/QParamTable.h"
#include "Dunmere/QtRecords.h"

#include <utility>
#include "Dunmere/DunmereExport.h"

class CQtBaseChannelInfo;
class CQtParamStore;

// The physical relations of a test step, read from the store's tables as they stand.
class DUNMERE_EXPORT CQtPhysInfo {
public:
    explicit CQtPhysInfo(const CQtParamStore* store) : m_store(store) {}

    // The physical mode of the mode's record; -1 for mode -1 or no record.
    int PhysModeId(int mode) const;
    // The physical gear of a gear in a physical mode: the gear itself without a mapping, -1
    // when either id is -1.
    int Virtual2PhysGear(int physMode, int gear) const;
    // The speed source that measures the rotor in the physical mode; -1 when none.
    int PhysRotorSpeedSource(int physMode, int rotor) const;

private:
    const CQtParamStore* m_store;
};

class DUNMERE_EXPORT CQtRotorInfo {
public:
    // Keyed by (physical mode, speed source or -1, rotor, running number); Ref is the order source.
    using Rotor2OrderSources = CQParamTypedTable<CUniqueTreeMap<QIdx4, QVRefIdx>>;
    using const_iterator = Rotor2OrderSources::const_iterator;

    // The store, the physical relations and the base channels are not owned and outlive this
    // object; the base channels are only read after construction.
    CQtRotorInfo(const CQtParamStore& store, const CQtPhysInfo& phys, const CQtBaseChannelInfo& baseChannels);

    // Purges the order-source table and builds it again from the store.
    void Init();
    void BuildRotor2OrderSourcesLookup();
    const Rotor2OrderSources& Rotor2OrderSourcesTable() const { return m_rotor2OrderSources; }

    // The order sources of the rotor (channel flag bit 0 without bit 1) or of every rotor of
    // the rotor's speed source (bit 1); empty otherwise.
    std::pair<const_iterator, const_iterator> OrderSourceRange(int mode, int channel, int rotor) const;
    int SpeedInfoOfRotor(int mode, int rotor) const;
    // The speed signal of the speed source; -1 when there is none.
    int SpeedSourceAppId(int speedSource) const;
    // The base order of the gear's physical gear; 0 when there is none.
    float BaseOrder(int mode, int gear) const;

    // The channel's parent in the mode, else its parent in all modes, else -1.
    int ParentChannel(int mode, int channel) const;
    // The channel flags of "<PiBaseChannelId>": the resampling types of the channel and of all
    // its parents, or-ed, as of the last rebuild; 0 for a step or channel without a row.
    unsigned ChannelFlags(int mode, int channel) const;

private:
    const CQtParamStore& m_store;
    const CQtPhysInfo& m_phys;
    const CQtBaseChannelInfo& m_baseChannels;
    Rotor2OrderSources m_rotor2OrderSources{L"<PiRotor2OrderSources>"};
};
