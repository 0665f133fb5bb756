/*
 * Turns blocks of raw signals into stereo sound and level readings. Blocks come from the wire
 * through OnTrainData or from the wave player through OnPlayerEvent; both take m_processLock and
 * call ProcessSignal, which adopts a new description, applies pending settings, measures and then
 * writes. The main thread passes changes to it as the flags m_reconfigure and m_rescale, picked up
 * with the next block. In the other direction RequestMain posts a packet to have the device
 * reopened or the dialog refreshed on the main thread.
 */
#include "audio/MonitorModule.h"

#include "audio/WavPlayer.h"

#include "processing-modules/SignalWagons.h"

#include "numeric/VectorStatistics.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNCREATE(CMonitorModule, CProcModuleBase)

namespace {

sondrel::MonitorWindows* g_monitorWindows = nullptr;

// Codes 0 and 1 reach MonitorWindows::Update unchanged, so they must keep the meaning given there;
// 2 is handled by PaketFuerMainThread itself.
enum {
    requestDescription = 0,
    requestDisplay = 1,
    requestReopen = 2
};

constexpr float kPeakDecaySeconds = 1.5f;
constexpr float kSmoothingSeconds = 0.7f;
// About ln(10) / 20, so that exp(dB * 0.115) is the amplitude factor: 20 dB gives exp(2.3),
// roughly 9.97.
constexpr float kGainPerDb = 0.115f;
constexpr float kDisplaySeconds = 0.25f;
constexpr unsigned kBufferBlocks = 6;
constexpr unsigned kOpenFrames = 4096;

}  // namespace

namespace sondrel {

void RegisterMonitorWindows(MonitorWindows* windows) { g_monitorWindows = windows; }

MonitorWindows* GetMonitorWindows() { return g_monitorWindows; }

}  // namespace sondrel

CMonitorModule::CMonitorModule() : CProcModuleBase(input_required) { own_dialog = true; }

CMonitorModule::~CMonitorModule() {
    if (sondrel::MonitorWindows* windows = sondrel::GetMonitorWindows())
        windows->Forget(*this);
    m_sound.Release();
}

void CMonitorModule::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    // Pause and play marks stop and restart the sound (the base follows the candidate).
    scs_client.Register(CFlowControlMachine::FlowControlMachine());
    // The last sample interval is kept per module name, so that OnSpecialCreate can open the
    // device at a likely rate before a signal has arrived. Without a positive stored value it is
    // 1e-5 s, a rate of 100000 Hz.
    CString key;
    key.Format(L"%s-LastSampleTime", Name().GetString());
    float interval = 0.0f;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupFloat(lookup::read, key, interval, 0);
    m_interval = interval > 0.0f ? interval : 1e-5f;
}

long CMonitorModule::OnSpecialCreate() {
    long const result = CProcModuleBase::OnSpecialCreate();
    if (HasThreadMessageServer())
        ThreadMessageServer()->RegisterThreadClient(this);
    m_playing = m_params.active == 1;
    m_reconfigure = true;
    if (m_params.device < 0 || m_params.device >= m_sound.NumDevices())
        m_params.device = 0;
    // The device is opened even when monitoring is inactive, because Configure can switch playing
    // on later but gives up if no buffer exists. On failure active is cleared in memory; the
    // stored entry is not rewritten here.
    if (m_sound.NumDevices() == 0 || !OpenSound(kOpenFrames, false)) {
        m_playing = false;
        m_params.active = 0;
    }
    ConnectWavePlayer();
    CString key;
    key.Format(L"%s-DialogOffen", Name().GetString());
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        if (preferences->LookupGetBool(key, 0, false))
            OnPopupDialog();
    return result;
}

void CMonitorModule::ConnectWavePlayer() {
    CModule* top = TopModule() != nullptr ? TopModule() : this;
    auto* player = dynamic_cast<CWavPlayerModuleT*>(top->FindModule(nullptr, RUNTIME_CLASS(CWavPlayerModuleT), -1));
    if (player != nullptr && !player->HasMonitorLink())
        player->SetMonitorLink([this](int code, CTypedSignal<uint32_t> const* signal) { OnPlayerEvent(code, signal); });
}

long CMonitorModule::OnSpecialShutdown() {
    long const result = CProcModuleBase::OnSpecialShutdown();
    CString key;
    key.Format(L"%s-LastSampleTime", Name().GetString());
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupSetFloat(key, m_interval, 0);
    key.Format(L"%s-DialogOffen", Name().GetString());
    sondrel::MonitorWindows* windows = sondrel::GetMonitorWindows();
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(key, windows != nullptr && windows->IsOpen(*this), 0);
    return result;
}

void CMonitorModule::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    Parameters& p = m_params;
    CString const& key = Name();
    // The last argument is the position inside the stored entry, so renumbering would misread
    // entries already saved.
    application->LookupInt(mode, key, p.active, 0);
    application->LookupInt(mode, key, p.coupling, 1);
    application->LookupInt(mode, key, p.leftId, 2);
    application->LookupInt(mode, key, p.rightId, 3);
    application->LookupInt(mode, key, p.autoGain, 4);
    application->LookupInt(mode, key, p.gainDb, 5);
    application->LookupInt(mode, key, p.device, 6);
    if (mode != lookup::write)
        p.gainDb = std::clamp(p.gainDb, -40, 40);
}

void CMonitorModule::OnPopupDialog() {
    if (sondrel::MonitorWindows* windows = sondrel::GetMonitorWindows())
        windows->Show(*this);
}

void CMonitorModule::OnUserIfCommand(int id) {
    if (id < 1)
        OnPopupDialog();
}

// Command 0 is checked while the dialog is open.
void CMonitorModule::OnUpdateUserIfCommand(int id, CCmdUI* ui) {
    sondrel::MonitorWindows* windows = sondrel::GetMonitorWindows();
    if (id < 1 && windows != nullptr && ui != nullptr)
        windows->SetCommandCheck(ui, windows->IsOpen(*this));
}

void CMonitorModule::OnDialogChanged() {
    LookupParams(lookup::write);
    m_reconfigure = true;
    m_rescale = true;
}

std::vector<float> CMonitorModule::DisplayValues() const {
    std::lock_guard<std::mutex> guard(m_displayLock);
    return m_display;
}

void CMonitorModule::RequestMain(int code) {
    CSimpleParameterPacket request(m_mainPacket, 0, 2, 0);
    request.SetInt(0, code);
    request.SetInt(1, code);
    SendeDatenAnMainThread(m_mainPacket);
}

void CMonitorModule::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NInts() < 1)
        return;
    int const code = packet.IValue(0);
    // Reopening comes before the window test because it must work with the dialog closed.
    // Configure cleared m_playing before asking, and m_reconfigure makes the next block switch it
    // on again if active is still 1.
    if (code == requestReopen) {
        bool const opened = OpenSound(m_blockFrames, true);
        m_playing = m_playing && opened;
        m_reconfigure = true;
        return;
    }
    if (sondrel::MonitorWindows* windows = sondrel::GetMonitorWindows())
        if (windows->IsOpen(*this))
            windows->Update(*this, code);
}

void CMonitorModule::OnThreadShutdown() { m_sound.Stop(); }

// Releases the old buffer first, so the write position can restart at 0 in the new one. Zero
// frames, as before the first signal, means 4096; the buffer then holds 6 * 4096 = 24576 frames.
bool CMonitorModule::OpenSound(unsigned frames, bool verbose) {
    m_sound.Release();
    if (frames == 0)
        frames = kOpenFrames;
    m_sound.SelectDevice(unsigned(std::max(m_params.device, 0)));
    // Rounded, not truncated: 1 / 48000 s as a float may divide back to slightly less than 48000.
    // Configure compares with the same formula, so both must change together or it would keep
    // requesting a reopen.
    unsigned const rate = unsigned(1.0f / m_interval + 0.5f);
    // The device takes the buffer in short periods, as a sound card reads it sample by sample.
    unsigned const period = std::max(rate / 100, 16u);
    if (!m_sound.Create(rate, CLoopingSoundBuffer::kFrameBytes * frames * kBufferBlocks, period)) {
        PrWin::Output(PrWin::CatDebugging, verbose ? PrWin::StyleWarning : PrWin::StyleLine,
                      L"MonitorModule: Failed to open sound device '%s' [%d] at %u Hz!\n",
                      m_sound.DeviceName().GetString(), m_params.device, rate);
        return false;
    }
    m_writePos = 0;
    return true;
}

// Event 1 hands the output to the player and event 2 gives it back to the wire; in between
// OnTrainData drops its trains. Events 1, 3 and 6 take m_processLock where they touch the write
// position or the measuring state.
void CMonitorModule::OnPlayerEvent(int code, CTypedSignal<uint32_t> const* signal) {
    switch (code) {
    case 1:
        m_pausedByPlayer = true;
        m_rescale = true;
        if (m_playing) {
            std::lock_guard<std::mutex> guard(m_processLock);
            ResetOutput();
        }
        break;
    case 2:
        if (m_playing)
            m_sound.Stop();
        m_pausedByPlayer = false;
        break;
    case 3:
        if (signal != nullptr) {
            std::lock_guard<std::mutex> guard(m_processLock);
            ProcessSignal(*signal);
        }
        break;
    case 4:
        if (m_playing) {
            // For this event the pointer serves as a flag: non-null stops the sound, null starts
            // it again.
            if (signal != nullptr)
                m_sound.Stop();
            else
                m_sound.Play();
        }
        break;
    case 5: OnPopupDialog(); break;
    case 6:
        m_rescale = true;
        if (m_playing) {
            std::lock_guard<std::mutex> guard(m_processLock);
            ResetOutput();
        }
        break;
    case 7:
        if (m_playing)
            m_sound.Stop();
        break;
    default: break;
    }
}

void CMonitorModule::OnTrainData(CTrain const& train) {
    if (m_pausedByPlayer)
        return;
    CTrain::SWagon const* cursor = train.begin();
    if (train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor) != train.end()) {
        if (candidate_changed && candidate_state == 1) {
            m_rescale = true;
            m_overloadReported = false;
            if (m_playing)
                ResetOutput();
        } else if (candidate_changed && (candidate_state == 2 || candidate_state == 3)) {
            if (m_playing)
                m_sound.Stop();
        }
        CSCSClient::result_t const flow = scs_client.State(CFlowControlMachine::FlowControlMachine());
        if (flow.valid && flow.changed && m_playing) {
            if (flow.state == 2)
                m_sound.Stop();
            else if (flow.state == 3)
                m_sound.Play();
        }
        return;
    }
    CTypedSignal<uint32_t> const* signal = FindWagonObject(train, m_input);
    if (signal == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_processLock);
    ProcessSignal(*signal);
}

// The order matters: adopting sets the channel count, block size and interval that Configure and
// Rescale work with, and measuring updates the smoothed levels that WriteOutput divides by under
// automatic gain. Called with m_processLock held.
void CMonitorModule::ProcessSignal(CTypedSignal<uint32_t> const& signal) {
    // m_haveId is needed because m_lastId starts at 0, which a first signal could carry as its id.
    if (!m_haveId || signal.id() != m_lastId) {
        m_firstBlock = true;
        AdoptDescription(signal);
        m_reconfigure = true;
    }
    if (m_reconfigure)
        Configure();
    if (m_rescale)
        Rescale();
    // Guards the reads below: 4096 frames of 4 channels need 16384 samples. A short block still
    // had pending settings applied, but m_firstBlock stays set for the next one.
    if (signal.samples() == 0 || signal.samples() < size_t(m_blockFrames) * m_channels || m_channels == 0)
        return;
    auto const* data = reinterpret_cast<float const*>(signal.begin());
    sondrel::MonitorWindows* windows = sondrel::GetMonitorWindows();
    bool const dialogOpen = windows != nullptr && windows->IsOpen(*this);
    if (dialogOpen || (m_playing && m_autoGain) || m_reportOverload)
        MeasureLevels(data);
    if (m_playing)
        WriteOutput(data);
    m_firstBlock = false;
}

void CMonitorModule::AdoptDescription(CTypedSignal<uint32_t> const& signal) {
    m_lastId = signal.id();
    m_haveId = true;
    m_description = signal.description();
    unsigned const channels = m_description.YDims();
    if (channels != m_channels) {
        m_channels = channels;
        m_scale.assign(channels, 0.0f);
        m_peak.assign(channels, 0.0f);
        m_smoothed.assign(channels, 0.0f);
        // The guard ends with this block; Rescale below takes the same non-recursive mutex and
        // would deadlock otherwise. The two extra places hold the left and right gains.
        std::lock_guard<std::mutex> guard(m_displayLock);
        m_display.assign(channels + 2, 0.0f);
    }
    m_blockFrames = m_description.XDims() > 0 ? unsigned(std::max(m_description.X(0).size(), 0)) : 0;
    float const delta = m_description.XDims() > 0 ? m_description.X(0).delta() : 0.0f;
    if (delta > 0.0f)
        m_interval = delta;
    Rescale();
    // The factors follow from the duration of a block: 4096 frames at 1e-5 s last 0.041 s, giving
    // about 0.973 for the peak and 0.943 for the smoothing.
    float const blockSeconds = float(m_blockFrames) * m_interval;
    m_peakDecay = std::exp(-blockSeconds / kPeakDecaySeconds);
    m_smoothing = std::exp(-blockSeconds / kSmoothingSeconds);
}

// Starts each channel at scale 0 and marked parametric; a channel of kind 2 with a known signal
// property gets its factor and loses the mark. The others are skipped by MeasureLevels and come
// out silent.
void CMonitorModule::Rescale() {
    auto const& properties = param_instance.AppSignalProperty();
    for (unsigned k = 0; k < m_channels; ++k) {
        m_scale[k] = 0.0f;
        m_peak[k] = 0.0f;
        m_smoothed[k] = 0.0f;
        CYChannelDescription& y = m_description.Y(k);
        y.parametric(true);
        if (y.kind() != 2)
            continue;
        auto const record = properties.find(QIdx1(y.AppSigId()));
        if (record == properties.end())
            continue;
        m_scale[k] = record->second.CalibrationFactor * record->second.VyrFactor;
        y.parametric(false);
    }
    {
        std::lock_guard<std::mutex> guard(m_displayLock);
        std::fill(m_display.begin(), m_display.end(), 0.0f);
    }
    m_rescale = false;
    RequestMain(requestDescription);
}

void CMonitorModule::Configure() {
    // Cleared before the parameters are read, so a change made meanwhile sets it again and is not
    // lost.
    m_reconfigure = false;
    if (!m_sound.Created()) {
        if (m_playing)
            PrWin::Output(PrWin::CatDebugging,
                          L"MonitorModul: Audio-Monitoring abgeschaltet, da DirectSound-Interface nicht verfügbar.\n");
        m_playing = false;
        return;
    }
    if (m_playing && m_params.active != 1) {
        m_playing = false;
        m_sound.Stop();
    } else if (!m_playing && m_params.active == 1) {
        m_playing = true;
        ResetOutput();
    }
    if (!m_playing)
        return;
    unsigned const rate = unsigned(1.0f / m_interval + 0.5f);
    // At least three blocks must fit. A buffer opened for 4096 frames holds 24576, so blocks of up
    // to 8192 frames need no reopen at the same rate. Playing is switched off until the main
    // thread has replaced the buffer.
    if (rate != m_sound.Rate() || m_sound.Bytes() < 3 * m_blockFrames * CLoopingSoundBuffer::kFrameBytes) {
        m_sound.Stop();
        m_playing = false;
        RequestMain(requestReopen);
        return;
    }
    m_manualGain = std::exp(float(m_params.gainDb) * kGainPerDb);
    m_autoGain = m_params.autoGain == 1;
    m_leftId = m_params.leftId;
    m_rightId = m_params.rightId;
    // One missing id borrows the other, so the same channel goes to both sides: left 7 and right
    // -1 gives 7 and 7. With both missing nothing is played.
    if (m_rightId == -1)
        m_rightId = m_leftId;
    if (m_leftId == -1)
        m_leftId = m_rightId;
    if (m_leftId == -1)
        m_playing = false;
    m_leftIndex = 0;
    m_rightIndex = 0;
    // An id not found leaves index 0, so the first channel is heard; with duplicate ids the last
    // match wins.
    for (unsigned k = 0; k < m_channels; ++k) {
        int const id = m_description.Y(k).AppSigId();
        if (id == m_leftId)
            m_leftIndex = int(k);
        if (id == m_rightId)
            m_rightIndex = int(k);
    }
}

void CMonitorModule::MeasureLevels(float const* data) {
    bool oldOver = false;
    bool newOver = false;
    for (unsigned k = 0; k < m_channels; ++k) {
        if (m_description.Y(k).parametric())
            continue;
        float const level = DVL::VectorAbsMax(data + k, m_blockFrames, m_channels) * m_scale[k];
        // The held peak has to be read before it is updated, or a new overload would already count
        // as an old one and not be reported.
        oldOver = oldOver || m_peak[k] >= m_threshold;
        newOver = newOver || level >= m_threshold;
        m_peak[k] = level > m_peak[k] ? level : m_peak[k] * m_peakDecay;
        m_smoothed[k] = (1.0f - m_smoothing) * level + m_smoothing * m_smoothed[k];
    }
    if (newOver && (!oldOver || m_firstBlock)) {
        StatusBarInfo::PostStatusBarInfo(kOverloadIndicator, L"", 1);
        if (m_reportOverload && !m_overloadReported) {
            m_overloadReported = true;
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"MonitorModule: Some level exceeds %2.0f%% fullscale\n", double(100.0f * m_threshold));
        }
    } else if (!newOver && (oldOver || m_firstBlock)) {
        StatusBarInfo::PostStatusBarInfo(kOverloadIndicator, L"", 0);
    }
    sondrel::MonitorWindows* windows = sondrel::GetMonitorWindows();
    if (windows == nullptr || !windows->IsOpen(*this))
        return;
    // Counts signal time, not clock time: blocks of 0.041 s bring the countdown from 0.25 to below
    // zero with the seventh, and the dialog gets one update.
    m_displayCountdown -= float(m_blockFrames) * m_interval;
    if (m_displayCountdown > 0.0f)
        return;
    m_displayCountdown = kDisplaySeconds;
    {
        std::lock_guard<std::mutex> guard(m_displayLock);
        std::copy(m_peak.begin(), m_peak.end(), m_display.begin());
        m_display[m_channels] = m_leftGain;
        m_display[m_channels + 1] = m_rightGain;
    }
    RequestMain(requestDisplay);
}

// Delays the start by two blocks: the first write takes the countdown from 2 to 1, the second to
// 0, and then WriteOutput calls Play, so the device starts with a reserve. Further writes leave it
// at -1.
void CMonitorModule::ResetOutput() {
    m_sound.SetCurrentPosition(0);
    m_writePos = 0;
    m_startCountdown = 2;
}

// With 4 channels, left index 1 and right index 3, frame 2 reads data[9] and data[11] into out[4]
// and out[5]. The indices must have been checked by the caller.
void CMonitorModule::FillFrames(float const* data, unsigned frames, float* out) const {
    for (unsigned f = 0; f < frames; ++f) {
        out[2 * f] = data[size_t(f) * m_channels + unsigned(m_leftIndex)] * m_leftGain;
        out[2 * f + 1] = data[size_t(f) * m_channels + unsigned(m_rightIndex)] * m_rightGain;
    }
}

void CMonitorModule::WriteOutput(float const* data) {
    unsigned const needed = m_blockFrames * CLoopingSoundBuffer::kFrameBytes;
    unsigned const bytes = m_sound.Bytes();
    if (bytes == 0 || needed > bytes)
        return;
    unsigned const play = m_sound.PlayCursor();
    // Room up to the play cursor, across the wrap: with 24000 bytes, play at 2000 and write at
    // 20000 it is 6000. Equal positions count as an empty buffer, which admits the first block
    // after ResetOutput.
    unsigned const free = play > m_writePos ? play - m_writePos : bytes + play - m_writePos;
    // The device lags: the block is not played.
    if (free < needed)
        return;
    auto gain = [&](int index) {
        float g = m_scale[size_t(index)];
        if (m_autoGain) {
            float const level = m_smoothed[size_t(index)];
            // The smoothed level already contains the scale: scale 0.5 and level 0.25 give gain 2,
            // so a raw peak of 0.5 comes out at 1.0. Level 0 gives silence instead of a division
            // by zero.
            g = level > 0.0f ? std::min(g / level, kMaxAutoGain) : 0.0f;
        }
        return g * m_manualGain;
    };
    // Must come before the gains are worked out, since they index m_scale and m_smoothed.
    if (m_leftIndex < 0 || unsigned(m_leftIndex) >= m_channels || m_rightIndex < 0 ||
        unsigned(m_rightIndex) >= m_channels)
        return;
    m_leftGain = gain(m_leftIndex);
    m_rightGain = gain(m_rightIndex);
    m_frames.resize(size_t(m_blockFrames) * 2);
    FillFrames(data, m_blockFrames, m_frames.data());
    m_sound.Write(m_writePos, m_frames.data(), needed);
    m_writePos = (m_writePos + needed) % bytes;
    if (m_startCountdown >= 0 && --m_startCountdown == 0)
        m_sound.Play();
}
