#pragma once
// CSoundCardInput, the sound card as a signal source: records 16-bit stereo blocks from a wave
// input device on the device's thread and sends each, converted to floats in the channels'
// units, as a train on its output wire from the worker of the thread head above it. The module
// keeps the state of its dialog ("Soundkarten Front End"); the window opens through the hook
// below when the window library is loaded.

#include "audio/AudioDevice.h"

#include "module-framework/LifeCycleClient.h"

#include "Sibrant/Signal.h"

#include "Runcible/SimpleDataPacket.h"
#include "Runcible/Train.h"

#include "platform/core/Sync.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include "audio/SondrelExport.h"

class CSoundCardInput;
class CThreadHead;
class CtOutputWire;

namespace sondrel {

// The window of the sound-card input, filled by the window library. Main thread, except Post.
class SONDREL_EXPORT SoundCardInputWindows {
public:
    virtual ~SoundCardInputWindows() = default;
    virtual void Show(CSoundCardInput& module) = 0;
    virtual bool IsOpen(CSoundCardInput const& module) const = 0;
    // The controls' values into the module (the dialog's data exchange, saving direction).
    virtual void TakeData(CSoundCardInput& module) = 0;
    // The channel lists again, with the module's ids selected, and the unit texts.
    virtual void RefreshChannels(CSoundCardInput& module) = 0;
    // Any thread: while the window is open, it runs module.OnWindowMessage(parameter) later on
    // the main thread, then shows the module's values; a closed window ignores it (false).
    virtual bool Post(CSoundCardInput& module, int parameter) = 0;
    // The module ends: its window, if any, goes with it.
    virtual void Forget(CSoundCardInput const& module) = 0;
};

SONDREL_EXPORT void RegisterSoundCardInputWindows(SoundCardInputWindows* windows);
SONDREL_EXPORT SoundCardInputWindows* GetSoundCardInputWindows();

}  // namespace sondrel

class SONDREL_EXPORT CSoundCardInput : public CSpecialModeClient {
    DECLARE_DYNCREATE(CSoundCardInput)
public:
    // Parameters of the window message.
    enum {
        msgStarted = 0,
        msgStopped = 1,
        msgLevels = 2
    };
    static constexpr int kChannels = 4;
    static constexpr unsigned kTemplateId = 202;
    static constexpr unsigned kIdleIconId = 203;
    static constexpr unsigned kRecordingIconId = 204;

    // The settings and what the dialog shows of them.
    struct Settings {
        int autoStart = 0;
        unsigned deviceIndex = 0;
        unsigned sampleRate = 44100;
        unsigned blockLength = 2205;
        int ids[kChannels] = {-1, -1, -1, -1};
        float fullScale[kChannels] = {1.0f, 1.0f, 1.0f, 1.0f};
        int fourChannels = 0;
        int settingsVisible = 1;
    };
    // An entry of a drop list: its text and item data.
    struct Choice {
        CString text;
        unsigned data = 0;
    };
    struct Choices {
        std::vector<Choice> items;
        int selected = -1;
    };

    CSoundCardInput();
    // Stops a running recording: the device never calls into a destroyed module.
    ~CSoundCardInput() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialCreate() override;
    void LookupParams(int mode) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;

    // Reads (1) or writes (2) the settings.
    void LookupSettings(int mode);
    // False when nothing started: device not usable, no thread head, opening or starting failed.
    bool StartCapture();
    void StopCapture();

    // ---- Dialog side (main thread) ----
    Settings& DialogSettings() { return m_settings; }
    bool Recording() const { return m_recording; }
    CAudioInputDevice* Device() const { return m_device.get(); }
    Choices DeviceChoices() const;
    Choices RateChoices() const;
    Choices BlockSizeChoices() const;
    CString const& LevelText(int channel) const { return m_levelText[channel]; }
    CString const& UnitText(int channel) const { return m_unitText[channel]; }
    void RefreshUnitTexts();
    // The dialog's data was taken: a changed full-scale value holds from the next block.
    void DataTaken();
    // The record button (1321) was clicked; the settings were taken before.
    void OnRecordButton(bool checked);
    // A device was chosen in 1324.
    void OnDeviceChosen(unsigned deviceIndex);
    // A rate, block size or channel was chosen (1325, 1326, 1328, 1330, 1334, 1336).
    void OnListsChanged(unsigned rate, unsigned blockLength, int const (&ids)[kChannels]);
    // The window message: started, stopped (the device closes) or new levels.
    void OnWindowMessage(int parameter);
    // The window closes: a stop it was told of and has not handled yet closes the device now.
    void WindowClosed();
    // "%3d%% (%5.3f)": the peak in percent, truncated, and in the unit of the full-scale value.
    static CString FormatLevel(float peak, float fullScale);
    float Peak(int channel) const { return m_peak[channel].load(std::memory_order_relaxed); }

    // Blocks of this recording dropped because the worker had not taken the one before within a second.
    unsigned DroppedBlocks() const { return m_dropped.load(); }

private:
    long OnStartAudioSources(unsigned long, void const*, wchar_t const*, void const*);
    long OnStopCommand(unsigned long, void const*, wchar_t const*, void const*);
    bool DialogOpen() const;
    void PostToDialog(int parameter);
    void BuildOutputSignal();
    void OnDataReady();
    void OnCapturedBlock(CSimpleDataPacket const& packet);
    void CloseDevice();

    Settings m_settings;
    CThreadHead* m_threadHead = nullptr;
    CtOutputWire* m_outputWire = nullptr;
    std::unique_ptr<CAudioInputDevice> m_device;
    CSimpleCallbackDataPacket m_blockPacket;
    // Manual reset, signalled while no block is being converted.
    CEvent m_blockFree{TRUE, TRUE};
    std::vector<short> m_capture;
    std::vector<uint32_t> m_output;
    std::unique_ptr<CTypedSignal<uint32_t>> m_signal;
    CTrain m_train;
    // The buffers, the signal and the train between a start and the worker's conversion.
    std::mutex m_bufferLock;
    // Counts the starts; a block packet of an earlier recording is not converted.
    std::atomic<int> m_generation{0};
    int m_sendChannels = 2;
    unsigned m_sendFrames = 0;
    std::atomic<float> m_fullScale[kChannels];
    bool m_recording = false;
    bool m_closePending = false;
    int m_levelInterval = 11025;
    int m_levelCountdown = 0;
    std::atomic<float> m_peak[2];
    // A level message waits for the window: no further one is posted until it was handled.
    std::atomic<bool> m_levelPending{false};
    CString m_levelText[2];
    CString m_unitText[kChannels];
    std::atomic<unsigned> m_dropped{0};
};
