/*
 * Supplies the base control value with an offset, a factor and an absolute flag, and lets the
 * factor follow a rotor ratio. Settings arrive through Lookup() or ApplyScaling() and wait in
 * m_scaling under m_scalingLock; TakeScaling() turns them into the effective values, called from
 * SetupFromSignal() and ReadModeTables(). The latter works out the ratio first and then sends it
 * as a packet, from which PaketFuerMainThread() keeps a separate copy for the window.
 */
#include "speed-and-resampling/control-values/FueGroeSkaliert.h"

#include "speed-and-resampling/ValueWindows.h"

#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CFueGroeSkaliert, CFueGroeEinfach)

namespace {

// Marks the packet of a test step's ratio among the display packets of the base.
constexpr long kRatioPacket = 0x5241;

}  // namespace

CFueGroeSkaliert::CFueGroeSkaliert() = default;

CFueGroeSkaliert::~CFueGroeSkaliert() {
    // Tells the windows to drop this object before it goes; without a window registry there is
    // nothing to tell.
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->Forget(this);
}

void CFueGroeSkaliert::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 0)
        return;
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ShowScaledSettings(*this);
}

void CFueGroeSkaliert::Lookup(lookup::mode mode) {
    CFueGroeEinfach::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_scalingLock);
    SFueGroeSkaliertSettings& s = m_scaling;
    sea->LookupInt(mode, Key(L"-OutputSigId"), s.outputSignal, 0);
    CString const scaling = Key(L"-Scaling");
    // The three values share one key and are told apart by index: 0 offset, 1 factor, 2 absolute.
    sea->LookupFloat(mode, scaling, s.offset, 0);
    sea->LookupFloat(mode, scaling, s.factor, 1);
    int absolute = s.absolute ? 1 : 0;
    sea->LookupInt(mode, scaling, absolute, 2);
    // Just 1 counts as on here, while the ratio flag below takes any non-zero number.
    s.absolute = absolute == 1;
    CString const ratio = Key(L"-RatioSources");
    int use = s.useRatio ? 1 : 0;
    sea->LookupInt(mode, ratio, use, 0);
    s.useRatio = use != 0;
    sea->LookupInt(mode, ratio, s.realRotor, 1);
    sea->LookupInt(mode, ratio, s.destinationRotor, 2);
}

SFueGroeSkaliertSettings CFueGroeSkaliert::Scaling() const {
    std::lock_guard<std::mutex> guard(m_scalingLock);
    return m_scaling;
}

void CFueGroeSkaliert::ApplyScaling(SFueGroeSkaliertSettings const& settings) {
    {
        std::lock_guard<std::mutex> guard(m_scalingLock);
        m_scaling = settings;
    }
    // Comes after the lock is released: m_scalingLock isn't recursive, so a refresh that called
    // Scaling() on this thread would block.
    RequestRefresh();
}

void CFueGroeSkaliert::TakeScaling() {
    // Works on a copy, so the lock is held just for the copying. With factor 2 and ratio 1.5 the
    // effective factor becomes 3.
    SFueGroeSkaliertSettings const s = Scaling();
    m_calculation = Settings().calculation;
    m_offset = s.offset;
    // The test step's ratio stays in the factor until the next test step.
    m_factor = s.factor * m_ratio;
    m_absolute = s.absolute;
}

void CFueGroeSkaliert::SetupFromSignal(CSignalBase const& signal) {
    CFueGroeEinfach::SetupFromSignal(signal);
    // Kept apart from the list's id, which may be the output signal's instead.
    m_sensorSignal = AppSignal();
    int const output = Scaling().outputSignal;
    m_list.SetSignalId(output != -1 ? output : m_sensorSignal);
    TakeScaling();
}

void CFueGroeSkaliert::ReadModeTables(int mode) {
    CFueGroeEinfach::ReadModeTables(mode);
    SFueGroeSkaliertSettings const s = Scaling();
    float r1 = 1.0f;
    float r2 = 1.0f;
    // Back to 1 first, so a test step without a ratio doesn't inherit the one before.
    m_ratio = 1.0f;
    CQtParamInstance params(nullptr);
    if (mode != -1 && s.useRatio) {
        if (s.realRotor != -1)
            r1 = params.RotorFrequencyRelativeToSpeedSourceRotor(mode, s.realRotor);
        if (s.destinationRotor != -1)
            r2 = params.RotorFrequencyRelativeToSpeedSourceRotor(mode, s.destinationRotor);
        // An unset rotor counts as 1 and a zero divisor gives 1; 3.0 over 1.5 makes 2.0.
        m_ratio = r2 != 0.0f ? r1 / r2 : 1.0f;
    }
    TakeScaling();
    if (Verbose()) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s in %s:\n", UserIfName().GetString(),
                      params.ModeName(mode));
        int const rotors[2] = {s.useRatio ? s.realRotor : -1, s.useRatio ? s.destinationRotor : -1};
        for (int i = 0; i < 2; ++i) {
            if (rotors[i] == -1)
                continue;
            int const source = params.RotorSpeedSourceAppId(mode, rotors[i]);
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"\tLocation %d '%s' [%d]: Dz-Quelle %s [%d]\n", i + 1,
                          params.LocationName(rotors[i]), rotors[i], params.ApplicationSignalName(source), source);
        }
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"\t=> Ratio 1 = %5.3f, Ratio 2 = %5.3f, gesamt = %5.3f\n",
                      static_cast<double>(r1), static_cast<double>(r2), static_cast<double>(m_ratio));
    }
    // Sent for a ratio of 1 too, so the window doesn't go on showing an older one.
    CSimpleParameterPacket packet(m_ratioPacket, 1, 0, 0);
    packet.SetNumArg(kRatioPacket);
    packet.SetFloat(0, m_ratio);
    SendeDatenAnMainThread(m_ratioPacket);
}

void CFueGroeSkaliert::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    // Tag and exact shape together pick out the ratio; other packets go to the base.
    if (packet.NumArg() == kRatioPacket && packet.NFloats() == 1 && packet.NInts() == 0) {
        m_shownRatio = packet.FValue(0);
        if (varnock::ValueWindows* windows = varnock::GetValueWindows())
            windows->ScaledRatioChanged(*this);
        return;
    }
    CFueGroeEinfach::PaketFuerMainThread(packet);
}
