#include "module-framework/TimerModule.h"

#include "module-framework/LittleMessageWindow.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <limits>

IMPLEMENT_DYNCREATE(CTimerModule, CModule)

namespace {

constexpr int kUnitSeconds[] = {1, 60, 3600};

// The unit's index, or `fallback` for a unit that is none of the three.
int UnitIndex(int unit, int fallback) {
    for (int i = 0; i < 3; ++i)
        if (kUnitSeconds[i] == unit)
            return i;
    return fallback;
}

}  // namespace

// ---- CTimerModule ----

CTimerModule::CTimerModule() = default;

// Withdraws the registrations, so a module deleted at run time is never called again.
CTimerModule::~CTimerModule() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CTimerModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(L"InhibitTimers", this, AsCommandHandler(&CTimerModule::OnInhibitTimer), UserIfName(),
                              nullptr);
        dispatcher->AddClient(L"SetSpecialMode", this, AsCommandHandler(&CTimerModule::OnSpecialMode), UserIfName(),
                              nullptr);
    }
    m_timerWindow = std::make_unique<CLittleTimerWindow>();
    m_timerWindow->Create(this);
}

long CTimerModule::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    if (code == 1) {
        LookupParams(lookup::read);
        m_outputWire = dynamic_cast<CModuleOutputWire*>(FindModuleByName(L"TimerOutput"));
        StartTimer();
    } else if (code == 3) {
        LookupParams(lookup::write);
        StopTimer();
    }
    return 0;
}

void CTimerModule::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    auto key = [this](wchar_t const* suffix) { return Name() + suffix; };
    int const count = m_intervalCount;
    int const unit = m_intervalUnit;
    sea->LookupInt(mode, key(L"-timing"), m_timing, 0);
    sea->LookupInt(mode, key(L"-intervall"), m_intervalCount, 0);
    sea->LookupInt(mode, key(L"-intervall"), m_intervalUnit, 1);
    sea->LookupInt(mode, key(L"-zeitpunkt"), m_hour, 0);
    sea->LookupInt(mode, key(L"-zeitpunkt"), m_minute, 1);
    sea->LookupInt(mode, key(L"-inhibierbar"), m_inhibitable, 0);
    sea->LookupInt(mode, key(L"-gesichert"), m_secured, 0);
    if (mode == lookup::write)
        return;
    // The interval in seconds is sent as an int: a pair whose product does not fit is refused with
    // one message and the pair before kept.
    int64_t const seconds = int64_t{m_intervalCount} * m_intervalUnit;
    if (seconds > std::numeric_limits<int>::max() || seconds < std::numeric_limits<int>::min()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: \"%s-intervall\" %d %d is out of range; %d %d is kept.\n", UserIfName().GetString(),
                      Name().GetString(), m_intervalCount, m_intervalUnit, count, unit);
        m_intervalCount = count;
        m_intervalUnit = unit;
    }
}

int CTimerModule::UnitSeconds(int index) { return index >= 0 && index < 3 ? kUnitSeconds[index] : 0; }

int CTimerModule::AlarmDelay(int hour, int minute, int nowHour, int nowMinute, int nowSecond) {
    // In 64 bits: a stored hour or minute far out of the day must not overflow.
    int64_t delay = (int64_t{minute} - nowMinute) * 60 + (int64_t{hour} - nowHour) * 3600 - nowSecond;
    if (delay < 1)
        delay += 86400;
    return static_cast<int>(
        std::clamp<int64_t>(delay, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CTimerModule::StartTimer() {
    if (m_timing == TimingOff)
        return;
    if (m_timing == TimingInterval) {
        m_tickValue = 0;
        m_timerRunning = m_timerWindow ? m_timerWindow->StartTimerSeconds(m_intervalCount * m_intervalUnit) : 0;
    } else if (m_timing == TimingAlarm) {
        CTime const now = CTime::GetCurrentTime();
        m_tickValue = AlarmDelay(m_hour, m_minute, now.GetHour(), now.GetMinute(), now.GetSecond());
        m_timerRunning = m_timerWindow ? m_timerWindow->StartTimerSeconds(m_tickValue) : 0;
    }
    if (m_timerRunning == 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Error: %s could not get Windows Timer!\n",
                      UserIfName().GetString());
}

void CTimerModule::StopTimer() {
    if (m_timerWindow)
        m_timerWindow->StopTimer();
    m_timerRunning = 0;
}

void CTimerModule::Send() {
    m_sending = true;
    m_outputWire->SendData(&m_tickValue, 1, nullptr);
    m_sending = false;
}

void CTimerModule::OnTimer() {
    if (m_timing == TimingInterval)
        m_tickValue = m_intervalCount * m_intervalUnit;
    if (m_inhibited != 0)
        m_heldBack = true;
    else if (m_outputWire != nullptr && !(m_secured && m_sending))
        Send();
    if (m_timing == TimingAlarm)
        StartTimer();
}

long CTimerModule::OnInhibitTimer(unsigned long number, void const*, wchar_t const*, void const*) {
    if (!m_inhibitable)
        return 0;
    m_inhibited = number;
    UpdateSendNow();
    if (number == 0 && m_heldBack) {
        m_heldBack = false;
        if (m_outputWire != nullptr)
            Send();
    }
    return 0;
}

void CTimerModule::UpdateSendNow() {
    if (m_dialog)
        m_dialog->EnableSendNow(m_inhibited == 0);
}

void CTimerModule::OnPopupDialog() {
    if (!m_dialog)
        if (nodara::ModuleWindows* windows = nodara::ModuleWindowsOrReport(L"Timer settings"))
            m_dialog = windows->MakeTimerModuleWindow(*this);
    if (!m_dialog)
        return;
    m_dialog->m_timing = m_timing;
    m_dialog->m_minute = m_minute;
    m_dialog->m_hour = m_hour;
    m_dialog->m_intervalCount = m_intervalCount;
    m_dialog->m_inhibitable = m_inhibitable;
    m_dialog->m_unitIndex = UnitIndex(m_intervalUnit, m_dialog->m_unitIndex);
    m_dialog->Open();
    UpdateSendNow();
}

void CTimerModule::ApplyDialog() {
    if (!m_dialog)
        return;
    m_minute = m_dialog->m_minute;
    m_hour = m_dialog->m_hour;
    m_intervalCount = m_dialog->m_intervalCount;
    m_inhibitable = m_dialog->m_inhibitable;
    if (int const unit = UnitSeconds(m_dialog->m_unitIndex))
        m_intervalUnit = unit;
    m_timing = m_dialog->m_timing;
    if (m_timing != TimingOff)
        StartTimer();
    else
        StopTimer();
    LookupParams(lookup::write);
}

void CTimerModule::RunNowDialog() {
    if (m_timing == TimingInterval)
        m_tickValue = m_intervalCount * m_intervalUnit;
    if (m_outputWire != nullptr && !(m_secured && m_sending))
        Send();
}
