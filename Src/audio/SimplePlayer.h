#pragma once
// CSimplePlayer, the state of the small player window ("Audio-Datei-Wiedergabe"): one file, its
// duration, format and metadata, the file channels for the left and right loudspeaker, and the
// buttons that follow the file player's notifications. The window shows it and hands clicks to it.

#include "audio/AudioFile.h"
#include "audio/AudioFilePlayer.h"

#include "platform/core/CString.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>
#include "audio/SondrelExport.h"

class SONDREL_EXPORT CSimplePlayer {
public:
    enum State {
        stNoFile = 0,
        stStopped = 1,
        stPlaying = 2,
        stPaused = 3
    };
    struct Button {
        bool enabled = false;
        bool checked = false;
    };
    struct Buttons {
        Button start, stop, pause, rewind, loop;
        bool listsEnabled = true;
        bool sliderEnabled = false;
    };

    CSimplePlayer();
    ~CSimplePlayer();

    // Opens the file for playback and builds the info text; false, with the current file kept,
    // when it cannot be opened.
    bool WavDateiCheck(CString const& path);
    // "(mute)", then "Channel k" for every file channel; the outputs fall back to existing channels.
    std::vector<CString> KanalCombosBauen();
    Buttons KnoepfeSchalten() const;
    // The player's notification (code, value); true when the window shows new button states.
    void OnPlayerMessage(int code, long value);
    // Told the code after each notification has been taken, on the player's thread; set it before
    // playing starts.
    void SetNotify(std::function<void(int)> notify) { m_notify = std::move(notify); }

    void OnStart();
    void OnStop();
    void OnPause();
    void OnVonVorn();
    // Stops and closes the file: no file again.
    void CloseFile();
    void SetLoop(bool on) { m_loop = on; }
    void SetOutputs(int left, int right);
    void PlaybackGoTo(int percent);

    State CurrentState() const { return m_state.load(); }
    CString const& Info() const { return m_info; }
    CString TimeText() const {
        std::lock_guard<std::mutex> guard(m_timeLock);
        return m_timeText;
    }
    int SliderPercent() const {
        std::lock_guard<std::mutex> guard(m_timeLock);
        return m_slider;
    }
    int LeftOutput() const { return m_left; }
    int RightOutput() const { return m_right; }
    bool Loop() const { return m_loop; }
    CAudioFilePlayer& Player() { return m_player; }
    // Usable output: the player's device opens.
    bool DeviceUsable() const { return m_player.IsUsable(); }
    static CString DurationText(unsigned ms);

private:
    void ShowTime(unsigned ms);
    // Stops and waits for the player's "stopped": the file is then no longer read.
    void StopAndWait();

    CAudioFile m_file;
    CAudioFilePlayer m_player;
    CString m_info;
    CString m_timeText;
    int m_slider = 0;
    // The player's notifications come on its thread.
    std::atomic<State> m_state{stNoFile};
    mutable std::mutex m_timeLock;
    int m_left = 1, m_right = 2;
    bool m_newSelection = true;
    std::atomic<bool> m_loop{false};
    std::function<void(int)> m_notify;
    std::mutex m_stopLock;
    std::condition_variable m_stopped;
    unsigned m_stops = 0;
};
