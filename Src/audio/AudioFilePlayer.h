#pragma once
// CAudioFilePlayer plays two channels of an open WAV measurement file on a sound device: any
// file channel can go to the left and to the right output. A thread of its own streams the file
// period by period (500 ms) and reports start, pause, stop and progress to its owner. Commands
// come from the owner's thread; winding takes the file from the player's thread under a lock.

#include "audio/AudioDevice.h"
#include "audio/AudioFile.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include "audio/SondrelExport.h"

class SONDREL_EXPORT CAudioFilePlayer : public CAudioDevice {
    DECLARE_DYNAMIC(CAudioFilePlayer)

public:
    // Owner notifications (code, value): 1 started (position in ms, 0 after a resume), 3 one more
    // period queued (running position in ms), 2 paused, 0 stopped. Called on the player's thread.
    using Notify = std::function<void(int code, long value)>;
    static constexpr unsigned kPeriodMs = 500;

    explicit CAudioFilePlayer(Notify owner = {});
    ~CAudioFilePlayer() override;

    bool PlayAudioFile(CAudioFile* file, int leftChannel, int rightChannel, bool start);
    bool PlayAgain();
    bool StopPlaying();
    bool PausePlayback();
    bool ResumePlaying();
    bool RestartPlayback();
    bool PlaybackGoTo(long ms);
    bool PlaybackGoToSample(unsigned long sample);
    bool IsPlaying() const { return m_playing.load(); }
    void SetGain(float factor) { m_gain = factor; }
    void SetGainDb(float dB) { m_gain = dB == 0.0f ? 1.0f : std::exp(dB * 0.115f); }
    float Gain() const { return m_gain.load(); }
    void SetOwner(Notify owner);
    CString const& DxsErrorText() const { return m_errorText; }

    // One period's frames of two file channels as 16-bit stereo: integers as they are (16-bit)
    // or cut to their high 16 bits, floats times the gain, clipped to full scale.
    static void CopyChannels(CAudioFile const& file, char const* source, unsigned frames, int left, int right,
                             float gain, int16_t* out);

private:
    enum Command {
        cmdNone,
        cmdStart,
        cmdStop,
        cmdPause,
        cmdResume
    };
    void Post(Command command);
    void Run();
    void Report(int code, long value);
    bool OpenOutput();

    Notify m_owner;
    std::mutex m_ownerLock;
    CAudioFile* m_file = nullptr;
    int m_left = 0, m_right = 1;
    std::atomic<float> m_gain{1.0f};
    std::atomic<bool> m_playing{false};
    CString m_errorText;
    // Guards the file and the command between the owner's thread and the player's.
    std::mutex m_fileLock;
    std::condition_variable m_wake;
    Command m_command = cmdNone;
    bool m_quit = false;
    std::thread m_worker;
};
