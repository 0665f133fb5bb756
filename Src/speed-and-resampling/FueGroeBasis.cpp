#include "speed-and-resampling/FueGroeBasis.h"

#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/SpeedSourceWindows.h"

#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CFueGroeBasis, CProcModuleBase)

CFueGroeBasis::CFueGroeBasis() : CProcModuleBase(0) {}

CFueGroeBasis::~CFueGroeBasis() {
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->Forget(this);
    int const id = m_appSignal.load();
    if (id != -1)
        CFueGroeSignalRegistry::Instance().Unregister(id);
}

CString CFueGroeBasis::Key(wchar_t const* suffix) const {
    CString key(Name());
    key += suffix;
    return key;
}

void CFueGroeBasis::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    int id = m_appSignal.load();
    CString const signalKey = Key(L"-ApplicationSignal");
    sea->LookupInt(mode, signalKey, id, 0);
    bool enabled = m_enabled.load();
    sea->LookupBool(mode, signalKey, enabled, 1);
    m_enabled.store(enabled);
    CString const testKey = Key(L"-TestWert");
    sea->LookupFloat(mode, testKey, m_testValue, 0);
    sea->LookupFloat(mode, testKey, m_testSecond, 1);
    sea->LookupFloat(mode, Key(L"-SampleRate"), m_sampleRate, 0);
    // A refused id keeps the previous one; the setting stays until the next save.
    if (mode != lookup::write)
        AssignAppSignal(id);
}

bool CFueGroeBasis::AssignAppSignal(int id) {
    int const current = m_appSignal.load();
    if (id == current)
        return true;
    CFueGroeSignalRegistry& registry = CFueGroeSignalRegistry::Instance();
    if (id == -1) {
        registry.Unregister(current);
        m_appSignal.store(-1);
        return true;
    }
    if (!registry.Register({id, this})) {
        CQtParamInstance params(nullptr);
        if (params.Initialized())
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"\u2018%s\u2019 not assigned to signal \u2018%s\u2019 because another module is already "
                          L"generating this control value.\n",
                          UserIfName().GetString(), params.ApplicationSignalName(id));
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"\u2018%s\u2019 not assigned to a signal with ID %d because another module is already "
                          L"generating this control value.\n",
                          UserIfName().GetString(), id);
        return false;
    }
    if (current != -1)
        registry.Unregister(current);
    m_appSignal.store(id);
    return true;
}

bool CFueGroeBasis::ApplySettingsSignal(int id) {
    if (id == m_appSignal.load())
        return true;
    if (!AssignAppSignal(id))
        return false;
    m_refresh.store(true);
    return true;
}

int CFueGroeBasis::ChannelOf(CSignalBase const& signal, int id) {
    if (id == -1)
        return -1;
    CDescription const& description = signal.description();
    for (unsigned i = 0; i < description.YDims(); ++i) {
        CYChannelDescription const& y = description.Y(i);
        int const stored = y.AppSigId();
        if ((y.flags() & CYChannelDescription::flagTwoAppSigIds) == 0) {
            if (stored == id)
                return static_cast<int>(i);
            continue;
        }
        // Coded channels carry two ids, one in each half; a stored -1 stays -1.
        auto const low = static_cast<int16_t>(stored & 0xFFFF);
        auto const high = static_cast<int16_t>((static_cast<uint32_t>(stored) >> 16) & 0xFFFF);
        if (low == id || high == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool CFueGroeBasis::FindInputChannel(CSignalBase const& signal) {
    int const found = ChannelOf(signal, m_appSignal.load());
    if (found < 0)
        return false;
    m_channel = found;
    return true;
}

void CFueGroeBasis::TakeSampleRate(CSignalBase const& signal) {
    float const dt = signal.description().X(0).delta();
    float const rate = dt > 0.0f ? 1.0f / dt : 0.0f;
    // A spacing so small that its rate is no number counts as none.
    m_sampleRate = std::isfinite(rate) ? rate : 0.0f;
}

void CFueGroeBasis::InitFromSignal(CSignalBase const& signal) {
    TakeSampleRate(signal);
    m_countdown = 0.0f;
    m_lastSignalId = signal.id();
    float const a = std::exp(-m_displayInterval / m_timeConstant);
    m_weightOld = a;
    m_weightNew = 1.0f - a;
}

void CFueGroeBasis::SendDisplay(int kind, float v, float minimum, float maximum) {
    CSimpleParameterPacket values(m_packet, 3, 1, 0);
    values.SetFloat(0, v);
    values.SetFloat(1, minimum);
    values.SetFloat(2, maximum);
    values.SetInt(0, kind);
    SendeDatenAnMainThread(m_packet);
    m_countdown = m_displayInterval;
}

void CFueGroeBasis::DisplayValue(float v) { SendDisplay(1, v, 0.0f, 0.0f); }

void CFueGroeBasis::DisplayValueRange(float v, float minimum, float maximum) { SendDisplay(2, v, minimum, maximum); }

void CFueGroeBasis::ClearDisplay() { SendDisplay(0, 0.0f, 0.0f, 0.0f); }

void CFueGroeBasis::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NFloats() < 1 || packet.NInts() < 1)
        return;
    float v = packet.FValue(0);
    if (m_displayBehaviour == 1 || (m_displayBehaviour == 2 && v < m_smoothed))
        v = m_weightNew * v + m_weightOld * m_smoothed;
    m_smoothed = v;
    int const kind = packet.IValue(0);
    m_shownKind = kind == 1 || kind == 2 ? kind : 0;
    m_shown = m_shownKind != 0 ? v : 0.0f;
    m_shownMinimum = kind == 2 && packet.NFloats() >= 3 ? packet.FValue(1) : 0.0f;
    m_shownMaximum = kind == 2 && packet.NFloats() >= 3 ? packet.FValue(2) : 0.0f;
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->DisplayChanged(*this);
}
