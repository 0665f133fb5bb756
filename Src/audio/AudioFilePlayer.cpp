#include "audio/AudioFilePlayer.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CAudioFilePlayer, CAudioDevice)

CAudioFilePlayer::CAudioFilePlayer(Notify owner) : CAudioDevice(kindOutput), m_owner(std::move(owner)) {
    m_worker = std::thread([this] { Run(); });
}

CAudioFilePlayer::~CAudioFilePlayer() {
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        m_quit = true;
    }
    m_wake.notify_all();
    m_stream.Stop();
    if (m_worker.joinable())
        m_worker.join();
    m_stream.Close();
}

void CAudioFilePlayer::SetOwner(Notify owner) {
    std::lock_guard<std::mutex> guard(m_ownerLock);
    m_owner = std::move(owner);
}

void CAudioFilePlayer::Report(int code, long value) {
    std::lock_guard<std::mutex> guard(m_ownerLock);
    if (m_owner)
        m_owner(code, value);
}

void CAudioFilePlayer::Post(Command command) {
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        m_command = command;
    }
    m_wake.notify_all();
}

bool CAudioFilePlayer::OpenOutput() {
    m_errorText.Empty();
    m_stream.Close();
    m_open = false;
    unsigned const rate = m_file->Abtastrate();
    WAVEFORMATEX const format = Pcm16Stereo(rate);
    SetBufferFrames(int(std::max(rate / 20, 16u)));
    if (!IsUsable() || !OpenStream(&format)) {
        m_stream.Close();
        m_errorText.Format(L"Unable to open the sound device '%s' for %u Hz.", DeviceName().GetString(), rate);
        return false;
    }
    m_open = true;
    return true;
}

bool CAudioFilePlayer::PlayAudioFile(CAudioFile* file, int leftChannel, int rightChannel, bool start) {
    if (IsPlaying()) {
        AfxMessageBox(L"AudioFilePlayer busy.", MB_OK | MB_ICONERROR);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        m_file = file;
        if (file == nullptr || !file->Rewind()) {
            AfxMessageBox(L"AudioFilePlayer: File not ready.", MB_OK | MB_ICONERROR);
            return false;
        }
        if (!OpenOutput()) {
            AfxMessageBox(m_errorText, MB_OK | MB_ICONERROR);
            return false;
        }
        m_left = leftChannel;
        m_right = rightChannel;
    }
    if (start)
        Post(cmdStart);
    return true;
}

bool CAudioFilePlayer::PlayAgain() {
    if (IsPlaying())
        return false;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        if (m_file == nullptr || !m_file->Rewind())
            return false;
    }
    Post(cmdStart);
    return true;
}

bool CAudioFilePlayer::StopPlaying() {
    Post(cmdStop);
    return true;
}

bool CAudioFilePlayer::PausePlayback() {
    if (!IsPlaying())
        return false;
    Post(cmdPause);
    return true;
}

bool CAudioFilePlayer::ResumePlaying() {
    if (IsPlaying())
        return false;
    Post(cmdResume);
    return true;
}

bool CAudioFilePlayer::RestartPlayback() {
    if (!IsPlaying())
        return false;
    {
        // Under the lock the player's thread is between two periods: the file is ours.
        std::lock_guard<std::mutex> guard(m_fileLock);
        if (m_file == nullptr || !m_file->Rewind())
            return false;
        m_command = cmdStart;
    }
    m_wake.notify_all();
    return true;
}

bool CAudioFilePlayer::PlaybackGoTo(long ms) {
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        if (m_file != nullptr)
            m_file->WindToSeconds(double(ms) / 1000.0, true, false);
        m_command = cmdStart;
    }
    m_wake.notify_all();
    return true;
}

bool CAudioFilePlayer::PlaybackGoToSample(unsigned long sample) {
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        if (m_file != nullptr)
            m_file->WindToSample(int64_t(sample), true, false);
        m_command = cmdStart;
    }
    m_wake.notify_all();
    return true;
}

void CAudioFilePlayer::CopyChannels(CAudioFile const& file, char const* source, unsigned frames, int left, int right,
                                    float gain, int16_t* out) {
    unsigned const channels = file.NumChannels();
    unsigned const bytes = file.BytesPerSample();
    int const sources[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        int const channel = sources[c];
        for (unsigned f = 0; f < frames; ++f) {
            int16_t value = 0;
            if (channel >= 0 && unsigned(channel) < channels) {
                char const* sample = source + (size_t(f) * channels + unsigned(channel)) * bytes;
                if (file.IsFloatFormat()) {
                    float v;
                    std::memcpy(&v, sample, 4);
                    v = std::clamp(v * gain, -1.0f, 1.0f);
                    value = int16_t(std::lround(v * 32767.0f));
                } else if (bytes >= 2) {
                    // The high 16 bits of a little-endian integer sample.
                    std::memcpy(&value, sample + bytes - 2, 2);
                } else if (bytes == 1) {
                    value = int16_t((int(uint8_t(sample[0])) - 128) << 8);
                }
            }
            out[2 * f + unsigned(c)] = value;
        }
    }
}

// The player's thread: waits for a command, then streams period by period until the end, a stop
// or a pause; the last period of a file, short or not, is played.
void CAudioFilePlayer::Run() {
    std::vector<char> bytes;
    std::vector<int16_t> out;
    long position = 0;
    bool streaming = false;
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        Command command = cmdNone;
        unsigned frames = 0;
        unsigned periodFrames = 1;
        bool last = false;
        {
            std::unique_lock<std::mutex> guard(m_fileLock);
            if (!streaming)
                m_wake.wait(guard, [this] { return m_quit || m_command != cmdNone; });
            if (m_quit)
                return;
            command = m_command;
            m_command = cmdNone;
            if (command == cmdStart) {
                position = long(m_file != nullptr ? m_file->CurrentPosition() : 0);
            }
            bool const starting = command == cmdStart || command == cmdResume;
            if (command == cmdStop || command == cmdPause) {
                streaming = false;
            } else if (starting) {
                streaming = m_file != nullptr && m_open;
                due = std::chrono::steady_clock::now();
            }
            if (streaming) {
                unsigned const frameBytes = unsigned(m_file->BytesPerSample()) * m_file->NumChannels();
                periodFrames = std::max(m_file->Abtastrate() * kPeriodMs / 1000, 1u);
                bytes.resize(size_t(periodFrames) * std::max(frameBytes, 1u));
                int const got = frameBytes != 0 ? m_file->Read(bytes.data(), unsigned(bytes.size())) : 0;
                frames = got > 0 ? unsigned(got) / frameBytes : 0;
                last = frames < periodFrames;
                out.resize(size_t(frames) * 2);
                CopyChannels(*m_file, bytes.data(), frames, m_left, m_right, m_gain, out.data());
            }
        }
        if (command == cmdStart || command == cmdResume) {
            if (streaming) {
                m_playing = true;
                Report(1, command == cmdStart ? position : 0);
            }
        } else if (command == cmdPause) {
            if (m_playing.exchange(false))
                Report(2, 0);
            continue;
        } else if (command == cmdStop) {
            m_playing = false;
            Report(0, 0);
            continue;
        }
        if (!streaming)
            continue;
        if (frames > 0 && m_stream.Write(out.data(), frames) < 0)
            last = true;
        if (frames > 0) {
            position += long(kPeriodMs);
            Report(3, position);
            // A device without a clock of its own takes the period at once: the rate is kept here.
            due += std::chrono::milliseconds(kPeriodMs) * frames / periodFrames;
            std::unique_lock<std::mutex> guard(m_fileLock);
            m_wake.wait_until(guard, due, [this] { return m_quit || m_command != cmdNone; });
        }
        if (last) {
            streaming = false;
            m_stream.Drain();
            m_playing = false;
            Report(0, 0);
        }
    }
}
