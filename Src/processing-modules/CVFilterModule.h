#pragma once
// CCVFilterModule filters the control-value channels of raw sample signals through the hub's
// filter groups, for the control-value container of the resampling library, which finds it
// among its sub-modules and calls ProcessTrain and then ProcessSignal on its own worker thread.

#include "processing-modules/FilterHub.h"

#include "module-framework/LifeCycleClient.h"

#include "processing-modules/TessilExport.h"

class TESSIL_EXPORT CCVFilterModule : public CSpecialModeClient, public CFilterModuleBase {
    DECLARE_DYNCREATE(CCVFilterModule)
public:
    CCVFilterModule();
    ~CCVFilterModule() override;

    void ProcessTrain(CTrain const& train, bool inserted);
    CTypedSignal<uint32_t> const& ProcessSignal(CTypedSignal<uint32_t> const& input);
    bool ActiveChannel(CFilterHub::signals_t::iterator signal, Filter::groups_t::iterator group) const override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;
};
