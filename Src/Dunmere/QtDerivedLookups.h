#pragma once
// CQtDerivedLookups: answers that follow references between the parameter tables (physical
// test steps and gears, rotors and speed sources, base channels, the trigger of an instrument
// parameter), the spectral intervals and the track polygons. Rebuilt after every successful
// read of the candidate lake; until then (and after a purge) it answers from the last read.
// Reads the store's tables and writes none, except that an empty "<TResamplingM>" is generated.
//
// Threads: main thread only, like the store.

#include "Dunmere/DataSource.h"
#include "Dunmere/GrexInfo.h"
#include "Dunmere/QtRecords.h"
#include "Dunmere/QtSpecIntervalStore.h"

class CQtParamStore;

// Physical test steps, gears, rotors and speed sources (-1 arguments mean none).
class CQtPhysInfo
{
public:
    explicit CQtPhysInfo(const CQtParamStore* store) : m_store(store) {}

    int PhysModeId(int mode) const;
    int Virtual2PhysGear(int physMode, int gear) const;
    int PhysicalGear(int mode, int gear) const { return Virtual2PhysGear(PhysModeId(mode), gear); }
    int PhysOrderSource2Rotor(int physMode, int orderSource) const;
    // 0 (not -1) when the mode or the order source is -1.
    int OrderSource2Rotor(int mode, int orderSource) const;
    int PhysRotorSpeedSource(int physMode, int rotor) const;
    int RotorSpeedSource(int mode, int rotor) const;
    int SpeedSourceSignal(int speedSource) const;
    int RotorSpeedSourceAppId(int mode, int rotor) const { return SpeedSourceSignal(RotorSpeedSource(mode, rotor)); }
    float RotorSpeed(int mode, int rotor) const;
    // Speed of b over speed of a; 0 for a -1 argument or a zero speed of a.
    float FrequencyRatioToGeneratingRotor(int mode, int a, int b) const;
    float RotorFrequencyRelativeToSpeedSourceRotor(int mode, int rotor) const
    {
        return FrequencyRatioToGeneratingRotor(mode, RotorSpeedSource(mode, rotor), rotor);
    }

private:
    const CQtParamStore* m_store;
};

// "<PiBaseChannelId>": per (test step, channel) the root of the channel's inheritance chain and
// the channel-property flags of the whole chain.
class CQtBaseChannelInfo
{
public:
    CQtBaseChannelInfo(const CQtParamStore* store, const CQtPhysInfo* phys) : m_store(store), m_phys(phys) {}

    int ParentChannel(int mode, int channel) const;
    int BaseChannel(int mode, int channel) const;
    int ChannelFlags(int mode, int channel) const;
    void Rebuild();
    void Dump(unsigned maxEntries) const { m_baseChannels.Dump(maxEntries); }

private:
    const CQtParamStore* m_store;
    const CQtPhysInfo* m_phys;
    CQParamTypedTable<CUniqueTreeMap<QIdx2, QVRefFlag>> m_baseChannels{L"<PiBaseChannelId>"};
};

class CQtDerivedLookups
{
public:
    static constexpr int kTriggerParameter = 1;

    explicit CQtDerivedLookups(CQtParamStore* store);

    void Rebuild();
    void Dump(unsigned maxEntries) const;
    // Calculation parameter 1 of the instrument parameter; -1 when it has none.
    int TriggerId(int instrumentParameter);

    CQtParamStore* m_store;
    DataSource::CCandidateSeaDataSource<int> m_triggerSource{kTriggerParameter, -1};
    CQtPhysInfo m_physInfo;
    CQtSpecIntervalStore m_specIntervals;
    CQtBaseChannelInfo m_baseChannels;
    CGrexInfo m_grexInfo;

private:
    void GenerateResamplingM();
};
