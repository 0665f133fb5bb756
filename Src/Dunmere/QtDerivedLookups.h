#pragma once
// CQtDerivedLookups: answers that follow references between the parameter tables (base
// channels, the trigger of an instrument parameter) and the spectral intervals. Rebuilt after
// every successful read of the candidate lake; until then (and after a purge) it answers from the last read.
// Reads the store's tables and writes none, except that an empty "<TResamplingM>" is generated.
//
// Threads: main thread only, like the store.

#include "Dunmere/DataSource.h"
#include "Dunmere/QtRecords.h"
#include "Dunmere/QtOrderIntervalStore.h"
#include "Dunmere/QtGrexInfo.h"
#include "Dunmere/QtRotorInfo.h"
#include "Dunmere/DunmereExport.h"

class CQtParamStore;

// "<PiBaseChannelId>": per (test step, channel) the root of the channel's inheritance chain and
// the channel-property flags of the whole chain.
class DUNMERE_EXPORT CQtBaseChannelInfo {
public:
    // The rotor info answers the parents; it is not owned and outlives this object.
    CQtBaseChannelInfo(const CQtParamStore* store, const CQtRotorInfo* rotors) : m_store(store), m_rotors(rotors) {}

    int BaseChannel(int mode, int channel) const;
    int ChannelFlags(int mode, int channel) const;
    void Rebuild();
    void Dump(unsigned maxEntries) const { m_baseChannels.Dump(maxEntries); }

private:
    const CQtParamStore* m_store;
    const CQtRotorInfo* m_rotors;
    CQParamTypedTable<CUniqueTreeMap<QIdx2, QVRefFlag>> m_baseChannels{L"<PiBaseChannelId>"};
};

class DUNMERE_EXPORT CQtDerivedLookups {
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
    CQtRotorInfo m_rotorInfo;
    CGrexInfo m_grexInfo;

private:
    void GenerateResamplingM();
};
