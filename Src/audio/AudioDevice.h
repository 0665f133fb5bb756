#pragma once
// One sound-card device: CAudioInputDevice records 16-bit PCM into a ring of buffers and hands
// filled buffers to its owner; CAudioOutputDevice plays blocks through such a ring. Each object
// serves one device, chosen by its index in the device list (the sound system's devices, then
// the device named in the settings).

#include "platform/audio/PcmStream.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"
#include "platform/core/WaveFormat.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "audio/SondrelExport.h"

class SONDREL_EXPORT CAudioDevice : public CObject {
    DECLARE_DYNAMIC(CAudioDevice)

public:
    enum {
        kindInput = 1,
        kindOutput = 2
    };
    enum {
        bufferFree = 0,
        bufferQueued = 1,
        bufferReturned = 2
    };
    // Format bits: 16-bit mono and stereo at 11.025, 22.05, 44.1 and 96 kHz.
    enum : unsigned long {
        format1M16 = 0x4,
        format1S16 = 0x8,
        format2M16 = 0x40,
        format2S16 = 0x80,
        format4M16 = 0x400,
        format4S16 = 0x800,
        format96M16 = 0x40000,
        format96S16 = 0x80000
    };
    static constexpr int bufferCount = 5;

    explicit CAudioDevice(int kind);
    ~CAudioDevice() override;

    // The device of the settings after the system's devices; `configuration`, when not empty, is
    // the sound system's configuration text that defines it. An empty id removes it.
    static void SetSettingsDevice(std::string const& id, std::string const& configuration = {});

    int NumDevices() const;
    // The name of each device, for lists.
    std::vector<CString> DeviceNames() const;
    bool SelectDevice(unsigned index);
    bool SupportsRate(unsigned rate, bool stereo) const;
    void SetSampleRate(unsigned rate);
    void SetBufferFrames(int frames);
    void SetBufferSeconds(float seconds);
    void SetRateAndBufferFrames(unsigned rate, int frames);
    float PeakLevel(short const* samples, int frames, int channel) const;

    bool IsUsable() const { return m_usable; }
    bool IsOpen() const { return m_open; }
    CString const& DeviceName() const { return m_deviceName; }
    unsigned long SupportedFormats() const { return m_formats; }
    WAVEFORMATEX const& Format() const { return m_format; }
    int BufferFrames() const { return m_bufferFrames; }
    int BufferBytes() const { return m_bufferBytes; }
    int BufferState(int i) const;

protected:
    void Reallocate();
    void ResetStates();
    bool OpenStream(WAVEFORMATEX const* format);
    // 16-bit PCM stereo at the rate.
    static WAVEFORMATEX Pcm16Stereo(unsigned rate);

    int m_kind;
    unsigned m_deviceIndex = 0;
    bool m_usable = false;
    bool m_open = false;
    CString m_deviceName;
    unsigned long m_formats = 0;
    WAVEFORMATEX m_format;
    int m_bufferFrames = 880;
    int m_bufferBytes = 0;
    std::vector<std::vector<char>> m_buffers;
    int m_state[bufferCount] = {};
    // Input: indices and byte counts of filled buffers, oldest first.
    int m_readyIndex[bufferCount] = {};
    int m_readyBytes[bufferCount] = {};
    int m_readyCount = 0;

    std::string m_deviceId;
    std::string m_configuration;
    platform::audio::PcmStream m_stream;
    // Guards the buffer states and the ready queue between the device thread and the owner.
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::thread m_thread;
};

class SONDREL_EXPORT CAudioInputDevice : public CAudioDevice {
    DECLARE_DYNAMIC(CAudioInputDevice)

public:
    CAudioInputDevice() : CAudioDevice(kindInput) {}
    ~CAudioInputDevice() override;

    bool Open(WAVEFORMATEX const* format);
    // Starts recording; `notify` runs on the device thread for every filled buffer, before the
    // buffer enters the ready queue.
    bool Start(std::function<void()> notify);
    // The oldest filled buffer into `destination`: the number of 16-bit samples, 0 when none.
    int TakeBlock(short* destination);
    void DropBlock();
    int Stop();
    int Close();

private:
    void Record();
    int TakeOldest(short* destination);

    std::function<void()> m_notify;
    bool m_stopped = false;
};

class SONDREL_EXPORT CAudioOutputDevice : public CAudioDevice {
    DECLARE_DYNAMIC(CAudioOutputDevice)

public:
    CAudioOutputDevice() : CAudioDevice(kindOutput) {}
    ~CAudioOutputDevice() override;

    bool Open(WAVEFORMATEX const* format);
    // The buffer index + 1, or 0 when nothing was queued.
    int PlayBlock(void const* data, int bytes);
    void Reset();
    // 1 closed (or not open), 0 still playing, 2 any other error.
    int Close();
    int ReadVolume();
    int WriteVolume();
    int SetVolumeLevel(unsigned level);
    unsigned long Volume() const { return m_volume; }

private:
    void Play();

    unsigned long m_volume = 0;
    bool m_quit = false;
};
