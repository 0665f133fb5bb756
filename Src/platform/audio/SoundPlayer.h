#pragma once
// Sounds played in the background, in the manner of PlaySound with SND_ASYNC: Play returns at
// once, a playback thread writes the samples to the device, and a new sound cuts the running one.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/PlatformAudioExport.h"

namespace platform::audio {

// Interleaved 16-bit samples with their rate and channel count.
struct Sound {
    std::vector<int16_t> samples;
    unsigned rate = 22050;
    unsigned channels = 1;
};

class PLATFORMAUDIO_EXPORT SoundPlayer {
public:
    // `device` and `configuration` as for PcmStream::Open; the device is opened for each sound.
    explicit SoundPlayer(std::string device = "default", std::string configuration = {});
    // Cuts a running sound and ends the playback thread.
    ~SoundPlayer();
    SoundPlayer(SoundPlayer const&) = delete;
    SoundPlayer& operator=(SoundPlayer const&) = delete;

    // Starts the sound; a running or waiting sound is cut. Returns at once.
    void Play(Sound sound);
    // Cuts a running sound.
    void Stop();
    // Waits until nothing plays or waits to play; false when the time ran out.
    bool WaitUntilQuiet(std::chrono::milliseconds timeout);

    // What happened so far: sounds started on the device, played to their end, cut, and
    // refused by the device (with the device's last error).
    struct Counts {
        unsigned started = 0;
        unsigned finished = 0;
        unsigned cut = 0;
        unsigned failed = 0;
    };
    Counts Tally() const;
    std::string LastError() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::audio
