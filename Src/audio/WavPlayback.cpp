// The wave player's worker side: opening, reading, converting and sending blocks, the pacing
// timer and the collection of cue points due before a block.

#include "audio/WavPlayer.h"

#include "module-framework/ThreadHead.h"
#include "module-framework/TrainWires.h"

#include "Sibrant/Description.h"
#include "Sibrant/MeasuringUnit.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>

namespace {

// One wind step is a twentieth of the file.
constexpr unsigned kWindSteps = 20;
// The progress bar moves in 150 steps.
constexpr unsigned kProgressSteps = 150;

long long PerformanceCount() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

int32_t ReadInt24(unsigned char const* p) {
    int32_t const value = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
    return value >> 8;
}

// A channel of a file whose side records name fewer channels than its format has the default record.
AudioFile::CAudioChannelProps const& PropsOf(CAudioFile const& file, unsigned k) {
    static AudioFile::CAudioChannelProps const defaults;
    return k < file.NumChannelProps() ? file.ChannelProps(k) : defaults;
}

}  // namespace

float CWavPlayerModuleT::SpeedFactorOf(int setting) {
    static constexpr float kFactors[] = {0.04f, 0.1f, 0.2f, 0.5f, 0.667f, 1.0f, 1.25f, 1.5f, 2.0f, 4.0f};
    if (setting < -1 || setting > 8)
        return 1.0f;
    return kFactors[setting + 1];
}

void CWavPlayerModuleT::ConvertBlock(CAudioFile const& file, char const* source, unsigned frames, bool swap,
                                     uint32_t* out) {
    unsigned const channels = file.NumChannels();
    size_t const values = size_t(frames) * channels;
    auto const* bytes = reinterpret_cast<unsigned char const*>(source);
    auto* floats = reinterpret_cast<float*>(out);
    if (swap && channels == 2 && file.IsInt16Format()) {
        for (unsigned f = 0; f < frames; ++f) {
            int16_t pair[2];
            std::memcpy(pair, bytes + 4 * size_t(f), 4);
            floats[2 * f] = float(pair[1]) * kSwapScale;
            floats[2 * f + 1] = float(pair[0]) * kSwapScale;
        }
        return;
    }
    bool scale = true;
    if (file.IsFloatFormat()) {
        std::memcpy(out, bytes, values * 4);
    } else if (file.IsInt32Format()) {
        scale = false;
        for (unsigned k = 0; k < channels; ++k) {
            AudioFile::CAudioChannelProps const& props = PropsOf(file, k);
            if (props.m_dataType >= 3) {
                for (unsigned f = 0; f < frames; ++f)
                    std::memcpy(out + size_t(f) * channels + k, bytes + (size_t(f) * channels + k) * 4, 4);
                continue;
            }
            float const k2 = props.m_scaleFactor * props.m_calibFactor;
            float const s = props.m_scaleFactor != 0.0f && k2 != 0.0f ? kInt32Scale / k2 : kInt32Scale;
            for (unsigned f = 0; f < frames; ++f) {
                int32_t sample;
                std::memcpy(&sample, bytes + (size_t(f) * channels + k) * 4, 4);
                floats[size_t(f) * channels + k] = float(sample) * s;
            }
        }
    } else if (file.IsInt16Format()) {
        for (size_t i = 0; i < values; ++i) {
            int16_t sample;
            std::memcpy(&sample, bytes + 2 * i, 2);
            floats[i] = float(sample) * kInt16Scale;
        }
    } else if (file.IsInt24Format()) {
        for (size_t i = 0; i < values; ++i)
            floats[i] = float(ReadInt24(bytes + 3 * i)) * kInt24Scale;
    } else {
        return;
    }
    if (!scale)
        return;
    for (unsigned k = 0; k < channels; ++k) {
        AudioFile::CAudioChannelProps const& props = PropsOf(file, k);
        float const k2 = props.m_scaleFactor * props.m_calibFactor;
        if (k2 == 0.0f)
            continue;
        float const inverse = 1.0f / k2;
        for (unsigned f = 0; f < frames; ++f)
            floats[size_t(f) * channels + k] *= inverse;
    }
}

void CWavPlayerModuleT::OnThreadStartup(unsigned long) {
    m_train = std::make_unique<CTrain>();
    m_workerFile = std::make_unique<CAudioFile>();
}

void CWavPlayerModuleT::OnThreadShutdown() {
    m_playingEvent.ResetEvent();
    m_timer.Release();
    if (m_train) {
        m_train->uncouple_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id());
        m_train.reset();
    }
    m_signal.reset();
    m_samples = std::vector<uint32_t>();
    if (m_workerFile) {
        m_workerFile->Close(false);
        m_workerFile.reset();
    }
    m_state = stIdle;
}

void CWavPlayerModuleT::OnTimerTick() {
    if (m_threadHead == nullptr)
        return;
    m_tickPacket.SetNumArg(cmdTick);
    m_threadHead->SendMessagesWorkerThread(m_tickPacket, 0);
}

void CWavPlayerModuleT::Notify(int code, int value) {
    if (m_threadHead == nullptr)
        return;
    CSimpleCallbackDataPacket packet = m_notifyPacket;
    packet.SetNumArg(code);
    packet.SetKeyArg(value);
    m_threadHead->SendMessagesMainThread(packet, 0);
}

void CWavPlayerModuleT::OnWorkerPacket(CSimpleDataPacket const& packet) {
    if (!m_workerFile)
        return;
    int const state = m_state.load();
    switch (packet.NumArg()) {
    case cmdStop:
        if (state > stStopping)
            m_state = stStopping;
        break;
    case cmdOpen:
        if (state == stIdle && packet.WStrArg() != nullptr) {
            m_openName = packet.WStrArg();
            m_state = stOpening;
        }
        break;
    case cmdSingleStep:
        if (state == stPaused)
            m_state = stSingleStep;
        break;
    case cmdPause:
        if (state == stPlaying) {
            m_state = stPaused;
            Notify(ntPosition, int(m_samplePos));
        }
        break;
    case cmdResume:
        if (state == stPaused)
            m_state = stPlaying;
        break;
    case cmdWindBack:
        if (state == stPaused)
            m_state = stWindBack;
        break;
    case cmdWindForward:
        if (state == stPaused)
            m_state = stWindForward;
        break;
    case cmdSeek:
        m_seekTarget = unsigned(packet.KeyArg());
        if (state == stPaused)
            m_state = stSeeking;
        break;
    case cmdReopen:
        if (state == stIdle)
            m_state = stReopening;
        break;
    case cmdCuesDone:
        if (state == stWaitingForCues)
            m_state = packet.KeyArg() != 0 ? stSingleStep : stPlaying;
        break;
    case cmdBlockLength:
        if (packet.KeyArg() > 0)
            m_blockFrames = unsigned(packet.KeyArg());
        break;
    default: break;
    }
    ProcessState();
}

void CWavPlayerModuleT::ProcessState() {
    switch (m_state.load()) {
    case stPaused:
    case stWaitingForCues:
    case stIdle: return;
    case stWindBack:
    case stWindForward: {
        int step = int(m_workerFile->AudioLength() / kWindSteps);
        bool const back = m_state == stWindBack;
        if (back)
            step = -step;
        m_workerFile->WindToSeconds(step * 0.001, false, false);
        m_samplePos = m_workerFile->CurrentSamplePos();
        if (back && m_autoPlaybackWorker)
            RearmCuePoints(m_samplePos, true);
        m_lastRead = m_workerFile->Read(m_readBuffer.data(), m_blockBytes);
        ReportWindPosition();
        m_state = stPaused;
        return;
    }
    case stSeeking: {
        if (m_seekTarget < m_samplePos)
            RearmCuePoints(m_seekTarget, false);
        m_workerFile->WindToSample(m_seekTarget, true, true);
        m_samplePos = m_workerFile->CurrentSamplePos();
        m_lastRead = m_workerFile->Read(m_readBuffer.data(), m_blockBytes);
        ReportWindPosition();
        m_state = stPaused;
        return;
    }
    case stPlaying:
    case stSingleStep: PlayBlock(); return;
    case stOpening:
    case stReopening: OpenFile(); return;
    case stStopping: StopFile(); return;
    default: return;
    }
}

void CWavPlayerModuleT::ReportWindPosition() {
    unsigned const dataSize = m_workerFile->DataSize();
    unsigned const bytePos = m_samplePos * unsigned(m_workerFile->BytesPerSample()) * m_workerFile->NumChannels();
    Notify(ntProgress, dataSize != 0 ? int(float(bytePos) * 100.0f / float(dataSize)) : 0);
    Notify(ntPosition, int(m_samplePos));
}

void CWavPlayerModuleT::PlayBlock() {
    if (CollectCuePoints())
        return;
    if (m_lastRead <= 0) {
        m_state = stStopping;
        StopFile();
        return;
    }
    long long const start = PerformanceCount();
    DWORD const startTicks = ::GetTickCount();
    m_timer.Release();
    SendBlocks(m_blockFrames, m_readBuffer.data(), m_lastRead);
    m_samplePos += m_blockFrames;
    int const bytes = m_lastRead;
    m_lastRead = m_workerFile->Read(m_readBuffer.data(), m_blockBytes);
    if (m_state == stSingleStep)
        m_state = stPaused;

    float const factor = m_speedFactor.load();
    if (factor >= 1.0f)
        CollectCuePoints();
    unsigned elapsed;
    if (m_perfFrequency != 0)
        elapsed = unsigned(double(PerformanceCount() - start) * m_msPerTick + 0.5);
    else
        elapsed = ::GetTickCount() - startTicks;
    unsigned const target = unsigned(float(m_blockMs) * factor);
    float const ratio = target != 0 ? float(elapsed) / float(target) : 1.0f;
    int const state = m_state.load();
    if (state == stPlaying || state == stWaitingForCues)
        m_timer.Schedule(target > elapsed ? target - elapsed : 1, 0);
    float const load = m_load.load();
    m_load = load == 0.0f ? ratio : 0.1f * ratio + 0.9f * load;

    m_progressBytes += unsigned(std::max(bytes, 0));
    if (m_progressBytes >= m_progressStep) {
        unsigned long const total = m_workerFile->NumSamplesPerChannel();
        Notify(ntProgress, total != 0 ? int(float(m_samplePos) * 100.0f / float(total)) : 0);
        m_progressBytes = 0;
    }
    if (m_state == stPaused)
        Notify(ntPosition, int(m_samplePos));
}

void CWavPlayerModuleT::OpenFile() {
    bool const fresh = m_state == stOpening;
    if (!m_workerFile->OpenForPlayback(m_openName, 0)) {
        // Back to idle at once: a late "stopped" would pass for the end of a file.
        m_state = stIdle;
        m_playingEvent.ResetEvent();
        Notify(ntFailed, 0);
        return;
    }
    bool ok = true;
    if (fresh) {
        m_blockBytes = SetupOutputSignal(m_blockFrames);
        ok = m_blockBytes != 0;
    }
    if (ok) {
        // A rest shorter than one block is not sent; the next read then ends the file.
        m_lastRead = m_workerFile->Read(m_readBuffer.data(), m_blockBytes);
        ok = m_lastRead > 0;
    }
    if (!ok) {
        m_workerFile->Close(false);
        m_state = stIdle;
        m_playingEvent.ResetEvent();
        Notify(ntFailed, 100);
        return;
    }
    m_samplePos = 0;
    m_load = 0.0f;
    m_progressStep = m_workerFile->DataSize() / kProgressSteps;
    m_progressBytes = m_progressStep;
    RearmCuePoints(0, false);
    m_state = stPlaying;
    m_playingEvent.SetEvent();
    m_timer.Schedule(1, 0);
    Notify(ntStarted, 0);
}

void CWavPlayerModuleT::StopFile() {
    m_workerFile->Close(false);
    m_cueValid = false;
    m_state = stIdle;
    m_playingEvent.ResetEvent();
    m_timer.Release();
    Notify(ntStopped, 0);
}

bool CWavPlayerModuleT::CollectCuePoints() {
    if (!m_autoPlaybackWorker || !m_cueValid)
        return false;
    std::list<AudioFile::CuePointInfo*> const& cues = m_workerFile->CuePointList();
    unsigned count = 0;
    unsigned const end = m_samplePos + m_blockFrames;
    while (m_nextCue != cues.end() && (*m_nextCue)->m_sample < end && count < kMaxPendingCues) {
        m_pending[count++] = **m_nextCue;
        ++m_nextCue;
    }
    if (count == 0)
        return false;
    m_pendingCount = count;
    m_state = stWaitingForCues;
    Notify(ntCuePoints, int(count));
    return true;
}

void CWavPlayerModuleT::RearmCuePoints(unsigned fromSample, bool inclusive) {
    std::list<AudioFile::CuePointInfo*> const& cues = m_workerFile->CuePointList();
    m_nextCue = cues.begin();
    while (m_nextCue != cues.end() &&
           ((*m_nextCue)->m_sample < fromSample || (inclusive && (*m_nextCue)->m_sample == fromSample)))
        ++m_nextCue;
    m_cueValid = true;
}

unsigned CWavPlayerModuleT::SetupOutputSignal(unsigned frames) {
    CAudioFile const& file = *m_workerFile;
    unsigned const channels = file.NumChannels();
    unsigned const frameBytes = unsigned(file.BytesPerSample()) * channels;
    if (frameBytes == 0 || frames == 0 || file.Abtastrate() == 0 || channels > SDescriptionPOD::slots)
        return 0;
    unsigned bytes = frames * frameBytes;
    bool halved = false;
    while (bytes > kReadBufferBytes) {
        bytes /= 2;
        frames /= 2;
        halved = true;
    }
    if (frames == 0)
        return 0;
    bytes = frames * frameBytes;
    if (halved) {
        m_blockFrames = frames;
        Notify(ntBlockFrames, int(frames));
    }
    m_blockMs = file.BytesPerSecond() != 0 ? unsigned(uint64_t(bytes) * 1000 / file.BytesPerSecond()) : 0;

    m_train->shipout();
    m_signal.reset();
    if (m_samples.size() < size_t(frames) * channels)
        m_samples.assign(size_t(frames) * channels, 0);

    CDescription description;
    description.XDims(1);
    description.YDims(channels);
    description.X(0).size(int(frames));
    description.X(0).begin(0);
    description.X(0).origin(0.0f);
    description.X(0).delta(1.0f / float(file.Abtastrate()));
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    for (unsigned k = 0; k < channels; ++k) {
        AudioFile::CAudioChannelProps const& props = PropsOf(file, k);
        CYChannelDescription& y = description.Y(k);
        int const replacement = k < m_props.size() ? m_props[k].m_sourceIdx : -1;
        y.AppSigId(replacement != -1 ? replacement : props.m_signalId);
        y.unit() = props.m_unit;
        y.kind(props.m_dataType);
        y.flags(props.m_kind);
    }
    m_signal = std::make_unique<CTypedSignal<uint32_t>>(description);
    m_signal->assign_buffer(m_samples.data());
    m_train->couple(*m_signal);
    return bytes;
}

void CWavPlayerModuleT::SendBlocks(unsigned frames, char const* source, int bytes) {
    if (!m_signal || m_blockBytes == 0)
        return;
    bool const swap = m_swap.load();
    while (bytes >= int(m_blockBytes)) {
        ConvertBlock(*m_workerFile, source, frames, swap, m_samples.data());
        if (m_outputWire != nullptr)
            m_outputWire->SendData(*m_train);
        if (m_monitorLink && m_directMonitor)
            m_monitorLink(3, m_signal.get());
        source += m_blockBytes;
        bytes -= int(m_blockBytes);
    }
}
