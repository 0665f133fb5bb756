#pragma once
// Sound-card streams: the capture and playback devices the sound system names, and one open
// stream of interleaved 16-bit samples that reads or writes whole periods, blocking.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/PlatformAudioExport.h"

namespace platform::audio {

enum class Direction {
    Capture,
    Playback
};

struct DeviceInfo {
    std::string id;     // the name the stream is opened with
    std::wstring name;  // what a user reads (the device's description, first line)
};

// The devices of the sound system that serve the direction ("default" first when it exists).
PLATFORMAUDIO_EXPORT std::vector<DeviceInfo> ListDevices(Direction direction);

// A channel volume of 0 to 65535 on a control's range and back, rounded to the nearest step.
PLATFORMAUDIO_EXPORT long VolumeToControl(unsigned value, long minimum, long maximum);
PLATFORMAUDIO_EXPORT unsigned VolumeFromControl(long raw, long minimum, long maximum);

class PLATFORMAUDIO_EXPORT PcmStream {
public:
    PcmStream();
    ~PcmStream();
    PcmStream(PcmStream const&) = delete;
    PcmStream& operator=(PcmStream const&) = delete;

    // Opens the device; `configuration`, when not empty, is a configuration text in which
    // `device` is defined (in place of the system's configuration).
    bool Open(std::string const& device, Direction direction, std::string const& configuration = {});
    // Whether the open device takes 16-bit samples at this rate and channel count.
    bool Supports(unsigned rate, unsigned channels) const;
    // Sets 16-bit interleaved samples, the rate and the period in frames; false when refused.
    bool Configure(unsigned rate, unsigned channels, unsigned periodFrames);
    // Blocking: the frames read or written (fewer at the end of the data), -1 on an error.
    long Read(int16_t* frames, unsigned count);
    long Write(int16_t const* frames, unsigned count);
    // Stops at once, dropping what is queued; a blocked Read or Write returns.
    void Stop();
    // Blocking: returns when what is queued has been played.
    void Drain();
    void Close();
    bool IsOpen() const;
    // The volume control of the open device's card for its direction ("Master", then "PCM" or
    // "Capture", then the first one with a volume): left and right as 0 to 65535. False, with
    // LastError set, when the device has no card with such a control (a plug-in or file device).
    bool GetVolume(unsigned& left, unsigned& right);
    bool SetVolume(unsigned left, unsigned right);
    // The last error of the sound system as text.
    std::string LastError() const;

private:
    // The card's mixer element for the open device; null (LastError set) when there is none.
    void* VolumeControl();
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::audio
