/*
 * Sends an empty packet through a wire each time a configured interval has passed. A regular
 * callback drives OnTick, which compares the current tick count with that of the last signal. The
 * interval is held in milliseconds but stored in seconds, and 0 switches the timer off.
 */
#include "basic-modules/IntervalTimer.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/Time.h"

#include <atomic>
#include <cstdint>

IMPLEMENT_DYNCREATE(CIntervalTimer, CModule)

namespace {

// Shared by all timers; null selects GetTickCount.
std::atomic<CIntervalTimer::TickSource> g_tickSource{nullptr};

constexpr int kTickPeriod = 25;
// The longest interval the 32-bit millisecond difference can measure, in whole seconds.
constexpr int64_t kMaximumSeconds = UINT32_MAX / 1000;

}  // namespace

void CIntervalTimer::SetTickSource(TickSource source) { g_tickSource = source; }

DWORD CIntervalTimer::Now() {
    TickSource const source = g_tickSource.load();
    return source != nullptr ? source() : GetTickCount();
}

CIntervalTimer::CIntervalTimer() : m_lastTick(Now()) {}

CIntervalTimer::~CIntervalTimer() {
    // The callback captures `this`, so it must not outlive the object.
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
}

void CIntervalTimer::PostCreate() {
    CModule::PostCreate();
    m_callback = CCentralMessageService::RegisterRegularCallback([this] { OnTick(); }, kTickPeriod, true);
    LookupParams(lookup::read);
    if (m_interval != 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"IntervalTimer '%s': Interval %u seconds.\n",
                      Name().GetString(), m_interval / 1000);
    else
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"IntervalTimer '%s' is deactivated.",
                      Name().GetString());
    m_outputWire = CModuleOutputWire::FindAndConnectOutWire(this, nullptr, false);
}

void CIntervalTimer::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const secondsKey = Name() + L"_IntervalLength_Seconds";
    unsigned int configured = m_interval / 1000;
    sea->LookupInt(mode, secondsKey, configured, 0);
    int64_t seconds = configured;
    if (mode == lookup::read || mode == lookup::readonly) {
        CString const timingKey = Name() + L"-timing";
        CString const countKey = Name() + L"-intervall";
        int const timing = sea->LookupGetInt(timingKey, 0, 0);
        int64_t const count = sea->LookupGetInt(countKey, 0, 0);
        int64_t const per = sea->LookupGetInt(countKey, 1, 0);
        // Where the timing entry exists it overrides the seconds: 0 switches off, 1 multiplies, so
        // count 5 and factor 60 give 300 seconds. Other values leave the seconds as read.
        if (sea->FindEntry(timingKey) != nullptr) {
            if (timing == 0)
                seconds = 0;
            else if (timing == 1)
                seconds = count * per;
        }
    }
    // 4294967 seconds is the limit, as 4294967000 ms still fits into 32 bits; beyond it the
    // product below would wrap.
    if (seconds < 0 || seconds > kMaximumSeconds) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"IntervalTimer '%s': an interval of %lld seconds cannot be timed.\n", Name().GetString(),
                      static_cast<long long>(seconds));
        seconds = 0;
    }
    // Stores the resulting value, so the seconds entry agrees with the interval in use.
    if (mode == lookup::read || mode == lookup::readonly)
        sea->LookupSetInt(secondsKey, static_cast<int>(seconds), 0);
    m_interval = static_cast<unsigned>(seconds) * 1000u;
}

void CIntervalTimer::OnTick() {
    if (m_interval == 0)
        return;
    DWORD const now = Now();
    // Unsigned subtraction survives the wrap of the tick count: from 4294967000 to 500 it gives
    // 796 ms.
    if (static_cast<DWORD>(now - m_lastTick) < m_interval)
        return;
    // Counts from now, not from the due time, so a late tick causes no burst of catch-up signals.
    m_lastTick = now;
    if (m_outputWire != nullptr)
        m_outputWire->SendData(nullptr, 0, nullptr);
}
