#include "audio/SoundCardInput.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/TrainWires.h"

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Description.h"
#include "Sibrant/MeasuringUnit.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CSoundCardInput, CSpecialModeClient)

namespace {

// Read on the device thread as well.
std::atomic<sondrel::SoundCardInputWindows*> g_soundCardInputWindows{nullptr};

// 2^-15: a 16-bit sample to the fraction of full scale.
constexpr float kSoundCardSampleScale = 3.0517578125e-05f;

}  // namespace

namespace sondrel {

void RegisterSoundCardInputWindows(SoundCardInputWindows* windows) { g_soundCardInputWindows = windows; }

SoundCardInputWindows* GetSoundCardInputWindows() { return g_soundCardInputWindows.load(); }

}  // namespace sondrel

CSoundCardInput::CSoundCardInput() {
    for (auto& value : m_fullScale)
        value.store(1.0f);
    for (auto& value : m_peak)
        value.store(0.0f);
    m_blockPacket.SetDelegate([this](CSimpleDataPacket const& packet) { OnCapturedBlock(packet); });
}

CSoundCardInput::~CSoundCardInput() {
    // The device thread ends first: it posts to the window.
    if (m_device)
        m_device->Stop();
    if (sondrel::SoundCardInputWindows* windows = sondrel::GetSoundCardInputWindows())
        windows->Forget(*this);
    if (m_device)
        m_device->Close();
    // A block packet still queued for the worker is not converted any more.
    std::lock_guard<std::mutex> guard(m_bufferLock);
    ++m_generation;
}

void CSoundCardInput::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    LookupSettings(lookup::read);
    m_device = std::make_unique<CAudioInputDevice>();
    m_device->SelectDevice(m_settings.deviceIndex);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcStartAudioSources, this, AsCommandHandler(&CSoundCardInput::OnStartAudioSources),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CSoundCardInput::OnStopCommand), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CSoundCardInput::OnStopCommand), UserIfName(),
                              nullptr);
    }
}

long CSoundCardInput::OnSpecialCreate() {
    m_threadHead = CThreadHead::FindMyThreadHead(*this);
    m_outputWire = CtOutputWire::FindAndConnectOutWire(this, L"", 0);
    // Without a worker no block could be sent: recording is refused, not started and lost.
    if (m_threadHead == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s: Must have ThreadHead! Check configuration.\n",
                      Name().GetString());
    return 0;
}

void CSoundCardInput::LookupParams(int mode) { LookupSettings(mode); }

void CSoundCardInput::LookupSettings(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    Settings& s = m_settings;
    CString key;
    if (application != nullptr) {
        key.Format(L"%s-Autostart", Name().GetString());
        application->LookupInt(mode, key, s.autoStart, 0);
        key.Format(L"%s-InputFormat", Name().GetString());
        application->LookupInt(mode, key, s.deviceIndex, 0);
        application->LookupInt(mode, key, s.sampleRate, 1);
        application->LookupInt(mode, key, s.blockLength, 2);
        key.Format(L"%s-AusgabeFormat", Name().GetString());
        application->LookupInt(mode, key, s.ids[0], 0);
        application->LookupFloat(mode, key, s.fullScale[0], 1);
        application->LookupInt(mode, key, s.ids[1], 2);
        application->LookupFloat(mode, key, s.fullScale[1], 3);
        key.Format(L"%s-AusgabeFormat2", Name().GetString());
        application->LookupInt(mode, key, s.fourChannels, 0);
        application->LookupInt(mode, key, s.ids[2], 1);
        application->LookupFloat(mode, key, s.fullScale[2], 2);
        application->LookupInt(mode, key, s.ids[3], 3);
        application->LookupFloat(mode, key, s.fullScale[3], 4);
    }
    if (preferences != nullptr) {
        key.Format(L"%s-SettingsSichtbar", Name().GetString());
        preferences->LookupInt(mode, key, s.settingsVisible, 0);
    }
    if (mode != lookup::write)
        DataTaken();
}

void CSoundCardInput::DataTaken() {
    for (int k = 0; k < kChannels; ++k)
        m_fullScale[k].store(m_settings.fullScale[k]);
}

void CSoundCardInput::OnPopupDialog() {
    if (sondrel::SoundCardInputWindows* windows = sondrel::GetSoundCardInputWindows())
        windows->Show(*this);
}

void CSoundCardInput::OnUserIfCommand(int id) {
    if (id <= 0)
        OnPopupDialog();
}

bool CSoundCardInput::DialogOpen() const {
    sondrel::SoundCardInputWindows* windows = sondrel::GetSoundCardInputWindows();
    return windows != nullptr && windows->IsOpen(*this);
}

void CSoundCardInput::PostToDialog(int parameter) {
    if (sondrel::SoundCardInputWindows* windows = sondrel::GetSoundCardInputWindows())
        if (windows->IsOpen(*this))
            windows->Post(*this, parameter);
}

// ---- Commands ----

long CSoundCardInput::OnStartAudioSources(unsigned long, void const*, wchar_t const*, void const*) {
    if (DialogOpen()) {
        sondrel::SoundCardInputWindows* windows = sondrel::GetSoundCardInputWindows();
        windows->TakeData(*this);
        DataTaken();
        windows->RefreshChannels(*this);
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    bool const playback = messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false);
    if (m_settings.autoStart && !playback)
        StartCapture();
    return 0;
}

long CSoundCardInput::OnStopCommand(unsigned long, void const*, wchar_t const*, void const*) {
    StopCapture();
    return 0;
}

// ---- Recording ----

bool CSoundCardInput::StartCapture() {
    // A running recording keeps its buffers, signal and device format.
    if (m_recording || m_device == nullptr || !m_device->IsUsable())
        return false;
    if (m_threadHead == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                      L"%s: Must have ThreadHead! Sound card recording not started.\n", Name().GetString());
        return false;
    }
    m_blockFree.SetEvent();
    m_dropped.store(0);
    m_levelPending.store(false);
    BuildOutputSignal();
    m_levelInterval = static_cast<int>(m_settings.sampleRate >> 2);
    m_levelCountdown = 0;
    m_device->SetRateAndBufferFrames(m_settings.sampleRate, static_cast<int>(m_settings.blockLength));
    if (!m_device->Open(nullptr))
        return false;
    if (!m_device->Start([this] { OnDataReady(); })) {
        m_device->Close();
        return false;
    }
    m_recording = true;
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(wpSoundCardInput, true, 0);
    PostToDialog(msgStarted);
    return true;
}

void CSoundCardInput::StopCapture() {
    if (m_device != nullptr)
        m_device->Stop();
    if (DialogOpen()) {
        m_closePending = true;
        PostToDialog(msgStopped);
    } else {
        CloseDevice();
    }
    m_levelText[0].Empty();
    m_levelText[1].Empty();
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(wpSoundCardInput, false, 0);
}

void CSoundCardInput::CloseDevice() {
    m_closePending = false;
    if (m_device != nullptr)
        m_device->Close();
    m_recording = false;
}

void CSoundCardInput::BuildOutputSignal() {
    std::lock_guard<std::mutex> guard(m_bufferLock);
    ++m_generation;
    m_train.uncouple_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id());
    m_signal.reset();
    int const channels = m_settings.fourChannels == 1 ? 4 : 2;
    size_t const frames = m_settings.blockLength;
    // The device records two channels whatever the output carries.
    if (m_capture.size() < frames * 2)
        m_capture.resize(frames * 2);
    if (m_output.size() < frames * static_cast<size_t>(channels))
        m_output.resize(frames * static_cast<size_t>(channels));
    m_sendChannels = channels;
    m_sendFrames = m_settings.blockLength;

    CDescription description;
    description.XDims(1);
    description.YDims(static_cast<unsigned>(channels));
    description.X(0).size(static_cast<int>(frames));
    description.X(0).begin(0);
    description.X(0).origin(0.0f);
    description.X(0).delta(1.0f / static_cast<float>(m_settings.sampleRate));
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    CQtParamInstance parameters;
    auto const& properties = parameters.AppSignalProperty();
    for (int k = 0; k < channels; ++k) {
        CYChannelDescription& y = description.Y(static_cast<unsigned>(k));
        y.parametric(false);
        y.kind(2);
        y.flags(0);
        y.AppSigId(m_settings.ids[k]);
        auto const record = properties.find(QIdx1(m_settings.ids[k]));
        if (record != properties.end())
            y.unit() = record->second.Unit();
    }
    m_signal = std::make_unique<CTypedSignal<uint32_t>>(description);
    m_signal->assign_buffer(m_output.data());
    m_train.couple(*m_signal);
}

// The device thread, for every recorded buffer.
void CSoundCardInput::OnDataReady() {
    if (!m_blockFree.Lock(1000)) {
        m_device->DropBlock();
        if (m_dropped.fetch_add(1) == 0)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                          L"%s: the worker did not take the last block within a second; blocks are dropped.\n",
                          Name().GetString());
        m_blockFree.SetEvent();
        return;
    }
    m_blockFree.ResetEvent();
    int const n = m_device->TakeBlock(m_capture.data());
    if (n == 0) {
        m_blockFree.SetEvent();
        return;
    }
    m_levelCountdown -= n / 2;
    if (m_levelCountdown < 1) {
        m_levelCountdown = m_levelInterval;
        m_peak[0].store(m_device->PeakLevel(m_capture.data(), n / 2, 0), std::memory_order_relaxed);
        m_peak[1].store(m_device->PeakLevel(m_capture.data(), n / 2, 1), std::memory_order_relaxed);
        // The window takes it only while it is open.
        sondrel::SoundCardInputWindows* windows = sondrel::GetSoundCardInputWindows();
        if (windows != nullptr && !m_levelPending.exchange(true) && !windows->Post(*this, msgLevels))
            m_levelPending.store(false);
    }
    m_blockPacket.SetNumArg(n);
    m_blockPacket.SetKeyArg(m_generation.load());
    m_threadHead->SendMessagesWorkerThread(m_blockPacket, 0);
}

// The worker of the thread head.
void CSoundCardInput::OnCapturedBlock(CSimpleDataPacket const& packet) {
    std::unique_lock<std::mutex> guard(m_bufferLock);
    // A block of an earlier recording: the event belongs to the recording now running.
    if (packet.KeyArg() != m_generation.load() || m_signal == nullptr)
        return;
    unsigned const frames = std::min(static_cast<unsigned>(std::max(packet.NumArg(), 0L)) / 2, m_sendFrames);
    float scale[kChannels];
    for (int k = 0; k < kChannels; ++k)
        scale[k] = m_fullScale[k].load();
    int const channels = m_sendChannels;
    for (unsigned f = 0; f < frames; ++f) {
        float const left = static_cast<float>(m_capture[2 * f]) * kSoundCardSampleScale;
        float const right = static_cast<float>(m_capture[2 * f + 1]) * kSoundCardSampleScale;
        float* out = reinterpret_cast<float*>(m_output.data() + static_cast<size_t>(f) * channels);
        out[0] = left * scale[0];
        out[1] = right * scale[1];
        // Four channels: 3 and 4 carry left and right again, each in its own scale.
        if (channels == 4) {
            out[2] = left * scale[2];
            out[3] = right * scale[3];
        }
    }
    m_blockFree.SetEvent();
    if (m_outputWire != nullptr)
        m_outputWire->SendData(m_train);
}

// ---- Dialog side ----

void CSoundCardInput::OnWindowMessage(int parameter) {
    switch (parameter) {
    case msgStopped:
        CloseDevice();
        m_levelText[0].Empty();
        m_levelText[1].Empty();
        break;
    case msgLevels:
        m_levelPending.store(false);
        m_levelText[0] = FormatLevel(Peak(0), m_settings.fullScale[0]);
        m_levelText[1] = FormatLevel(Peak(1), m_settings.fullScale[1]);
        break;
    default: break;
    }
}

void CSoundCardInput::WindowClosed() {
    m_levelPending.store(false);
    if (m_closePending)
        CloseDevice();
}

CString CSoundCardInput::FormatLevel(float peak, float fullScale) {
    CString text;
    text.Format(L"%3d%% (%5.3f)", static_cast<int>(peak * 100.0f), static_cast<double>(peak * fullScale));
    return text;
}

void CSoundCardInput::OnRecordButton(bool checked) {
    DataTaken();
    if (checked)
        StartCapture();
    else
        StopCapture();
}

void CSoundCardInput::OnDeviceChosen(unsigned deviceIndex) {
    if (deviceIndex == m_settings.deviceIndex)
        return;
    StopCapture();
    m_settings.deviceIndex = deviceIndex;
    if (m_device != nullptr)
        m_device->SelectDevice(deviceIndex);
}

void CSoundCardInput::OnListsChanged(unsigned rate, unsigned blockLength, int const (&ids)[kChannels]) {
    DataTaken();
    m_settings.blockLength = blockLength;
    if (rate != m_settings.sampleRate)
        m_settings.sampleRate = rate;
    std::copy(std::begin(ids), std::end(ids), m_settings.ids);
    RefreshUnitTexts();
}

void CSoundCardInput::RefreshUnitTexts() {
    CQtParamInstance parameters;
    auto const& properties = parameters.AppSignalProperty();
    for (int k = 0; k < kChannels; ++k) {
        auto const record = properties.find(QIdx1(m_settings.ids[k]));
        m_unitText[k] = record != properties.end() ? record->second.Unit().prefixunit(false) : CString();
    }
}

CSoundCardInput::Choices CSoundCardInput::DeviceChoices() const {
    Choices choices;
    if (m_device == nullptr)
        return choices;
    std::vector<CString> const names = m_device->DeviceNames();
    for (size_t i = 0; i < names.size(); ++i) {
        choices.items.push_back({names[i], static_cast<unsigned>(i)});
        if (i == m_settings.deviceIndex)
            choices.selected = static_cast<int>(i);
    }
    return choices;
}

CSoundCardInput::Choices CSoundCardInput::RateChoices() const {
    Choices choices;
    for (unsigned const rate : {96000u, 44100u, 22050u, 11025u}) {
        if (m_device == nullptr || !m_device->SupportsRate(rate, true))
            continue;
        CString text;
        text.Format(L"%6.3f kHz", rate * 0.001);
        if (rate == m_settings.sampleRate)
            choices.selected = static_cast<int>(choices.items.size());
        choices.items.push_back({text, rate});
    }
    if (choices.selected < 0 && !choices.items.empty())
        choices.selected = 0;
    return choices;
}

CSoundCardInput::Choices CSoundCardInput::BlockSizeChoices() const {
    Choices choices;
    unsigned const rate = m_settings.sampleRate;
    for (unsigned const size : {1024u, 2048u, 4096u, rate / 50, rate / 20, rate / 10}) {
        CString text;
        text.Format(L"%u (%5.3f s)", size, rate != 0 ? static_cast<double>(size) / rate : 0.0);
        if (size == m_settings.blockLength)
            choices.selected = static_cast<int>(choices.items.size());
        choices.items.push_back({text, size});
    }
    return choices;
}
