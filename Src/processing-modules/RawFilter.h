#pragma once
// CRawFilter filters the raw acquisition channels of each train (one unsigned 32-bit signal whose
// words are floats, channels interleaved) through the filter groups the hub assigns to their
// application signals; each signal's filter history carries over from train to train. Filters
// whose corner frequencies are orders follow the speed of their source from the pulse lists in
// the trains; a train is cut into blocks at the pulses so that each block is filtered with the
// speeds of its pulse interval.

#include "processing-modules/FilterHub.h"
#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/SetPoint.h"

#include <memory>
#include <set>
#include <vector>
#include "processing-modules/TessilExport.h"

// Cuts a train into blocks at the pulses of up to 16 speed sources.
class TESSIL_EXPORT CPulseStepper {
public:
    static constexpr int kSlots = 16;

    void SetLength(int length) { m_length = length; }
    int Length() const { return m_length; }
    // The slot's list for this train; false when every slot is taken.
    bool AddList(CDzPulsListe const* list);
    void Forget();
    void Start();
    // 0, then the pulse positions in ascending order, then the length, then 0 again.
    int Next();
    CSetPoint const& Speeds() const { return m_speeds; }

private:
    int m_length = 0;
    int m_position[kSlots] = {};
    int m_index[kSlots] = {};
    CDzPulsListe const* m_list[kSlots] = {};
    int m_next = 0;
    CSetPoint m_speeds;
};

class TESSIL_EXPORT CRawFilter : public CProcModuleBase, public CFilterModuleBase {
    DECLARE_DYNCREATE(CRawFilter)
public:
    CRawFilter();
    ~CRawFilter() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;
    bool ActiveChannel(CFilterHub::signals_t::iterator signal, Filter::groups_t::iterator group) const override;

    float SourceSpeed(int id) const;
    std::set<int> const& OrderSources() const { return m_orderSources; }

    void CollectSynchFilters();
    void ResolveOrderSources();
    void CollectPulseLists(CTrain const& train);
    bool TrackOrders();

protected:
    void OnTrainData(CTrain const& train) override;

private:
    std::vector<std::unique_ptr<CDzPulsListe>> m_pulseBuffers;
    std::set<int> m_orderSources;
    CPulseStepper m_stepper;
    CSetPoint m_currentSpeeds;
};
