#include "processing-modules/MultitrackWire.h"

#include "processing-modules/SignalWagons.h"

#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"

#include "Runcible/CentralMessageService.h"

IMPLEMENT_DYNCREATE(CtMultitrackWire, CtBufferWire)

CtMultitrackWire::CtMultitrackWire() : CtBufferWire(false), m_ticks([] { return GetTickCount(); }) {
    m_lastTick = m_ticks();
}

void CtMultitrackWire::SetTickSource(std::function<DWORD()> ticks) {
    m_ticks = std::move(ticks);
    m_lastTick = m_ticks();
}

void CtMultitrackWire::ScheduleData(CTrain const& train) const {
    if (!m_enabled)
        return;
    if (train.count(MarshalingYard::ID<CThreadSynch::Key>::id()) > 0) {
        if (PutTrain(train, false))
            ScheduleMainThreadDelivery();
        return;
    }
    std::unique_ptr<CSignalieee32> signalScratch;
    CSignalieee32* signal = FindWagonObject(train, signalScratch);
    if (signal == nullptr)
        return;
    if (!CheckForDueSignal(CClavis(signal->clavis())) || !CCentralMessageService::Available())
        return;
    CTrain passed;
    passed.couple(*signal);
    CResampInfo resamplingScratch;
    if (CResampInfo* resampling = FindWagonObject(train, resamplingScratch))
        passed.couple(*resampling);
    if (PutTrain(passed, true))
        ScheduleMainThreadDelivery();
}

bool CtMultitrackWire::CheckForDueSignal(CClavis const& key) const {
    unsigned int const now = m_ticks();
    if (now < m_lastTick)
        for (auto& [quantity, lastPass] : m_lastPass)
            lastPass = 0;
    m_lastTick = now;
    CClavis quantity(key);
    quantity.Mode(-1);
    unsigned int& lastPass = m_lastPass.try_emplace(quantity, 0u).first->second;
    if (now - lastPass < m_gatingTime)
        return false;
    lastPass = now;
    return true;
}
