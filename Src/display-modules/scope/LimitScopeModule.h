#pragma once
// The limit scope: a scope module that draws beside each measured curve the quantity's limit
// curve from the limit shop (mode 1 in the registry) and the learned mean of every learn store
// (mode 10 + n), only while a test object is inserted. At a new test step all curves are hidden;
// the limit and mean curves already fetched for that step come back shortly after through a
// delayed message on the main thread; a refreshed report fetches the shown step's limits again at
// once. Main thread only.

#include "display-modules/scope/ScopeModule.h"

#include <map>
#include <memory>

#include "display-modules/PanoretEngineExport.h"

class PANORETENGINE_EXPORT CLimitScopeModule : public CScopeModule {
    DECLARE_DYNCREATE(CLimitScopeModule)
public:
    static constexpr int kLimitMode = 1;
    static constexpr int kMeanMode = 10;

    CLimitScopeModule();
    ~CLimitScopeModule() override;

    void Datenverarbeitung(CSignalieee32 const* signal, CTrain const& train) override;
    void BeiPrueflaufBeginn() override;
    void BeiPrueflaufEnde(unsigned int number) override;
    void NeuenPruefzustandVorbereiten(int mode) override;
    void BeiNeuemBericht() override;

    bool GrenzkurveZeigen(CClavis const& key, KvEintrag_t& entry, bool useStored);
    bool MittelwertkurveZeigen(CClavis const& key, KvEintrag_t& entry, int store);
    bool MittelwertkurvenZeigen(CClavis const& key, CTrain const& train);
    void AlleKurvenAusblenden();
    void KurvenVerzoegertZeigen();

    bool Active() const { return m_active; }
    bool LimitsComplete() const { return m_limitsComplete; }

private:
    static constexpr int kNoStep = -1;

    bool m_active = true;
    bool m_limitsComplete = true;
    // The step of the last signal since the curves were hidden, and the train's scale factor of
    // each limit fetched for it: a refreshed report fetches those limits at once.
    int m_signalStep = kNoStep;
    std::map<CClavis, float> m_limitScales;
    // Held while the module lives: a delayed redraw queued before the module went finds it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
