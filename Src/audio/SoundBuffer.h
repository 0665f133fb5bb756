#pragma once
// CLoopingSoundBuffer, a looping output buffer of 32-bit float stereo frames on one device of
// the device list: the owner writes frames at positions of its choice, and while the buffer
// plays, a thread of its own hands the frames at the play cursor to the device period by period,
// at the buffer's rate, going round the buffer until it is stopped.

#include "audio/AudioDevice.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include "audio/SondrelExport.h"

class SONDREL_EXPORT CLoopingSoundBuffer : public CAudioDevice {
    DECLARE_DYNAMIC(CLoopingSoundBuffer)

public:
    static constexpr unsigned kFrameBytes = 8;

    CLoopingSoundBuffer();
    ~CLoopingSoundBuffer() override;

    // A buffer of `bytes` (whole frames) at `rate`, handed to the device in periods of
    // `periodFrames`; false when the device cannot be opened. A created buffer is replaced.
    bool Create(unsigned rate, unsigned bytes, unsigned periodFrames);
    void Release();
    bool Created() const { return m_created; }
    unsigned Bytes() const { return unsigned(m_ring.size()); }
    unsigned Rate() const { return m_rate; }

    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing.load(); }
    void SetCurrentPosition(unsigned position);
    // The byte offset of the next frame handed to the device.
    unsigned PlayCursor() const;
    // Copies `bytes` at `offset`, going on at the buffer's start when it reaches the end.
    void Write(unsigned offset, void const* data, unsigned bytes);

private:
    void Run();

    bool m_created = false;
    unsigned m_rate = 0;
    unsigned m_periodFrames = 0;
    std::vector<char> m_ring;
    unsigned m_playCursor = 0;
    std::atomic<bool> m_playing{false};
    bool m_quit = false;
    mutable std::mutex m_ringLock;
    std::condition_variable m_wake;
    std::thread m_player;
};
