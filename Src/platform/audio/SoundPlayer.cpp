#include "platform/audio/SoundPlayer.h"

#include "platform/audio/PcmStream.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::audio {

namespace {

// Frames written between two looks for a cut (about 23 ms at 22 050 Hz).
constexpr unsigned kSoundPlayerChunkFrames = 512;

}  // namespace

struct SoundPlayer::State {
    std::string device;
    std::string configuration;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::optional<Sound> waiting;
    bool playing = false;
    bool cutRequested = false;
    bool ending = false;
    Counts counts;
    std::string lastError;
    std::thread thread;

    void Run();
    // Plays one sound; false when it was cut.
    bool PlayOne(Sound const& sound);
    bool CutRequested() {
        std::lock_guard<std::mutex> guard(lock);
        return cutRequested || ending;
    }
};

void SoundPlayer::State::Run() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return ending || waiting.has_value(); });
        if (ending)
            return;
        Sound sound = std::move(*waiting);
        waiting.reset();
        cutRequested = false;
        playing = true;
        guard.unlock();
        PlayOne(sound);
        guard.lock();
        playing = false;
        changed.notify_all();
    }
}

bool SoundPlayer::State::PlayOne(Sound const& sound) {
    PcmStream stream;
    unsigned const channels = std::max(sound.channels, 1u);
    if (!stream.Open(device, Direction::Playback, configuration) ||
        !stream.Configure(sound.rate, channels, kSoundPlayerChunkFrames)) {
        std::lock_guard<std::mutex> guard(lock);
        ++counts.failed;
        lastError = stream.LastError();
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        ++counts.started;
    }
    size_t const frames = sound.samples.size() / channels;
    for (size_t done = 0; done < frames;) {
        if (CutRequested()) {
            stream.Stop();
            std::lock_guard<std::mutex> guard(lock);
            ++counts.cut;
            return false;
        }
        unsigned const count = unsigned(std::min<size_t>(kSoundPlayerChunkFrames, frames - done));
        long const written = stream.Write(sound.samples.data() + done * channels, count);
        if (written <= 0) {
            std::lock_guard<std::mutex> guard(lock);
            ++counts.failed;
            lastError = stream.LastError();
            return false;
        }
        done += size_t(written);
    }
    stream.Drain();
    std::lock_guard<std::mutex> guard(lock);
    ++counts.finished;
    return true;
}

SoundPlayer::SoundPlayer(std::string device, std::string configuration) : m_state(std::make_unique<State>()) {
    m_state->device = std::move(device);
    m_state->configuration = std::move(configuration);
    m_state->thread = std::thread([state = m_state.get()] { state->Run(); });
}

SoundPlayer::~SoundPlayer() {
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->ending = true;
    }
    m_state->changed.notify_all();
    m_state->thread.join();
}

void SoundPlayer::Play(Sound sound) {
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->waiting = std::move(sound);
        m_state->cutRequested = m_state->playing;
    }
    m_state->changed.notify_all();
}

void SoundPlayer::Stop() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->waiting.reset();
    m_state->cutRequested = m_state->playing;
}

bool SoundPlayer::WaitUntilQuiet(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(m_state->lock);
    return m_state->changed.wait_for(guard, timeout,
                                     [this] { return !m_state->playing && !m_state->waiting.has_value(); });
}

SoundPlayer::Counts SoundPlayer::Tally() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->counts;
}

std::string SoundPlayer::LastError() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->lastError;
}

}  // namespace platform::audio
