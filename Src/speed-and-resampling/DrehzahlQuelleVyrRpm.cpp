#include "speed-and-resampling/DrehzahlQuelleVyrRpm.h"
#include "speed-and-resampling/SpeedSourceWindows.h"
#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CDrehzahlQuelleVyrRpm, CDrehzahlQuelleBasis)

namespace {

enum VyrRpmPacket : long {
    VyrRpmSettings = 0,
    VyrRpmErrorBit = 1,
};

}  // namespace

CDrehzahlQuelleVyrRpm::CDrehzahlQuelleVyrRpm() {
    m_decoder.OnFirstError([this] {
        CSimpleParameterPacket error(m_errorPacket, 0, 1, 0);
        error.SetNumArg(VyrRpmErrorBit);
        error.SetInt(0, 1);
        SendeDatenAnMainThread(m_errorPacket);
    });
}

CDrehzahlQuelleVyrRpm::~CDrehzahlQuelleVyrRpm() { varnock::ForgetWindow(*this); }

void CDrehzahlQuelleVyrRpm::Lookup(lookup::mode mode) {
    CDrehzahlQuelleBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    CString const key = Key(L"-Pulse");
    int pulses = m_sourcePulses.load();
    sea->LookupInt(mode, key, pulses, 0);
    sea->LookupBool(mode, key, m_lowWord, 1);
    sea->LookupInt(mode, key, m_resolution, 2);
    sea->LookupBool(mode, key, m_orderSource, 3);
    sea->LookupInt(mode, key, m_orderReference, 4);
    sea->LookupInt(mode, key, m_pulsesPerEntry, 5);
    m_sourcePulses.store(pulses);
}

bool CDrehzahlQuelleVyrRpm::LowWord() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lowWord;
}

void CDrehzahlQuelleVyrRpm::SetOrderSource(bool on, int reference) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_orderSource = on;
    m_orderReference = reference;
}

bool CDrehzahlQuelleVyrRpm::PulsesFromOrderSource(int mode) {
    int reference = -1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_orderSource || m_orderReference == -1)
            return false;
        reference = m_orderReference;
    }
    int const pulses = BaseOrderPulses(mode, reference);
    if (pulses == 0)
        return false;
    m_sourcePulses.store(pulses);
    return true;
}

void CDrehzahlQuelleVyrRpm::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 1)
        return;
    varnock::ShowWindow(*this);
}

SVyrRpmDialogValues CDrehzahlQuelleVyrRpm::DialogValues() const {
    std::lock_guard<std::mutex> guard(m_lock);
    SVyrRpmDialogValues values;
    values.appSignal = AppSignal();
    values.pulsesPerRev = m_sourcePulses.load();
    values.orderSource = m_orderSource;
    values.orderReference = m_orderReference;
    values.pulsesPerEntry = m_pulsesPerEntry;
    values.resolution = m_resolution;
    return values;
}

void CDrehzahlQuelleVyrRpm::TransferDialogData(SVyrRpmDialogValues const& values) {
    SetOrderSource(values.orderSource, values.orderReference);
    SendeDatenAnWorkerThread(
        SettingsPacket(values.appSignal, values.pulsesPerRev, values.resolution, values.pulsesPerEntry));
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->DisplaySignal(*this, values.appSignal);
}

long CDrehzahlQuelleVyrRpm::OnInsertCandidate(wchar_t const* candidate) {
    long const result = CDrehzahlQuelleBasis::OnInsertCandidate(candidate);
    RequestRefresh();
    PulsesFromOrderSource(-1);
    return result;
}

void CDrehzahlQuelleVyrRpm::ReadModeTables(int mode) {
    CDrehzahlQuelleBasis::ReadModeTables(mode);
    if (mode == -1 || !PulsesFromOrderSource(mode))
        return;
    if (Verbose()) {
        CQtParamInstance params(nullptr);
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s in %s: %d Pulse pro Umdr.\n",
                      UserIfName().GetString(), params.ModeName(mode), m_sourcePulses.load());
    }
}

void CDrehzahlQuelleVyrRpm::Restart(unsigned blockLength) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_decoder.SetPulsesPerRev(m_sourcePulses.load());
        if (m_pulsesPerEntry == 0)
            m_pulsesPerEntry = 1;
        m_decoder.SetPulsesPerEntry(m_pulsesPerEntry);
        m_decoder.SetResolution(m_resolution);
    }
    // The latency of the active channels, the same for all of them; the first one counts.
    float latency = -1.0f;
    {
        CQtParamInstance params(nullptr);
        for (auto const& entry : params.AppSignalProperty()) {
            QVAppSignalProperty const& property = entry.second;
            if ((property.SensorType & 1) == 0 || !(property.SignalLatency >= 0.0f))
                continue;
            if (latency < 0.0f) {
                latency = property.SignalLatency;
            } else if (property.SignalLatency != latency) {
                PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                              L"CDrehzahlQuelleVyrRpm::Restart(): The signal latency must be the same for every "
                              L"channel\n");
                break;
            }
        }
    }
    if (latency < 0.0f)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                      L"CDrehzahlQuelleVyrRpm::Restart(): No signal latency (delay) information found. Legacy Wave "
                      L"playback or no active ADC channels?\n");
    m_decoder.Restart(blockLength, m_sampleRate, latency, AppSignal());
    m_currentSpeed = 0.0f;
}

void CDrehzahlQuelleVyrRpm::ProcessSignal(CSignalBase& signal, CTrain& train) {
    CDescription const& description = signal.description();
    int const count = description.X(0).count();
    unsigned const n = count > 0 ? static_cast<unsigned>(count) : 0u;
    m_currentSpeed = 0.0f;
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        InitFromSignal(signal);
        m_refresh.store(false);
        Restart(n);
        m_channelUsable = false;
        if (FindInputChannel(signal)) {
            CYChannelDescription const& y = description.Y(static_cast<unsigned>(m_channel));
            m_channelUsable = y.kind() == 3;
            if (!m_channelUsable) {
                if (y.kind() == 2)
                    PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                                  L"%s: Der ausgew\u00e4hlte Sensorkanal enth\u00e4lt keine QRT-codierte "
                                  L"Drehzahlinformation, sondern Analog-Daten. Falsches Drehzahlmodul?\n",
                                  UserIfName().GetString());
                else
                    PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                                  L"%s: Der ausgew\u00e4hlte Sensorkanal enth\u00e4lt keine QRT-codierte "
                                  L"Drehzahlinformation. Falsches Drehzahlmodul?\n",
                                  UserIfName().GetString());
            }
            auto const low = static_cast<int16_t>(y.AppSigId() & 0xFFFF);
            bool const lowWord = AppSignal() == low;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_lowWord = lowWord;
            }
            m_decoder.SetLowWord(lowWord);
        }
        if (int const errors = m_decoder.TakeErrorBits(); errors > 0)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s: Fehlerbit im Datenstrom war %d-mal gesetzt!\n",
                          UserIfName().GetString(), errors);
    }
    if (!m_channelUsable || n == 0)
        return;
    unsigned const stride = description.YDims();
    if (signal.element_size() != 4 || signal.data() == nullptr)
        return;
    auto const* words = static_cast<uint32_t const*>(signal.data());
    size_t const elements = signal.elements();
    size_t const first = static_cast<size_t>(m_channel);
    if (!m_decoder.Decode(words + first, elements > first ? elements - first : 0u, stride, n))
        return;
    CDzPulsListe& list = m_decoder.List();
    m_currentSpeed = list.CalcAverPulsF(m_sampleRate);
    m_direction = list.ReverseFactor();
    train.couple(list);
    AccumulateDisplay(static_cast<float>(n) * description.X(0).delta());
    ExportSpeed(list, signal);
}

CSimpleDataPacket CDrehzahlQuelleVyrRpm::SettingsPacket(int appSignal, int pulsesPerRev, int resolution,
                                                        int pulsesPerEntry) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket values(packet, 0, 4, 0);
    values.SetNumArg(VyrRpmSettings);
    values.SetInt(0, appSignal);
    values.SetInt(1, pulsesPerRev);
    values.SetInt(2, resolution);
    values.SetInt(3, pulsesPerEntry);
    return packet;
}

void CDrehzahlQuelleVyrRpm::PaketFuerWorkerThread(CSimpleParameterPacket const& packet) {
    if (packet.NumArg() != VyrRpmSettings || packet.NInts() < 4)
        return;
    AssignAppSignal(packet.IValue(0));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sourcePulses.store(packet.IValue(1));
        m_resolution = packet.IValue(2);
        m_pulsesPerEntry = packet.IValue(3);
    }
    RequestRefresh();
}

void CDrehzahlQuelleVyrRpm::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NumArg() == VyrRpmErrorBit && packet.NInts() >= 1 && packet.IValue(0) == 1) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s: Fehlerbit im Datenstrom gesetzt!\n",
                      UserIfName().GetString());
        return;
    }
    CDrehzahlQuelleBasis::PaketFuerMainThread(packet);
}
