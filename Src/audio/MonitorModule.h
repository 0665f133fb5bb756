#pragma once
// CMonitorModule lets an operator listen to two channels of the raw signals on its input wire
// (or of the first wave player's replay): it scales them to full scale and plays them on a
// sound device as float stereo, measures the level of every channel, shows an overload in the
// status bar and reports it once per test object. Its dialog opens through the hook below.

#include "audio/SoundBuffer.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Description.h"
#include "Sibrant/Signal.h"

#include <atomic>
#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

class CCmdUI;
class CMonitorModule;

namespace sondrel {

// The dialog of the monitor, filled by the window library. Main thread.
class SONDREL_EXPORT MonitorWindows {
public:
    virtual ~MonitorWindows() = default;
    virtual void Show(CMonitorModule& module) = 0;
    virtual bool IsOpen(CMonitorModule const& module) const = 0;
    // Request 0: the channels of the module's description; 1: the display values.
    virtual void Update(CMonitorModule& module, int request) = 0;
    virtual void Forget(CMonitorModule const& module) = 0;
    virtual void SetCommandCheck(CCmdUI* ui, bool checked) = 0;
};

SONDREL_EXPORT void RegisterMonitorWindows(MonitorWindows* windows);
SONDREL_EXPORT MonitorWindows* GetMonitorWindows();

}  // namespace sondrel

class SONDREL_EXPORT CMonitorModule : public CProcModuleBase {
    DECLARE_DYNCREATE(CMonitorModule)
public:
    // The parameters the dialog edits (one sea entry under the module's name).
    struct Parameters {
        int active = 0;
        int coupling = 0;
        int leftId = -1;
        int rightId = -1;
        int autoGain = 1;
        int gainDb = 0;
        int device = 0;
    };
    static constexpr unsigned kOverloadIndicator = 32780;
    static constexpr float kOverloadThreshold = 0.8f;

    CMonitorModule();
    ~CMonitorModule() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialCreate() override;
    long OnSpecialShutdown() override;
    void LookupParams(int mode) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;
    void OnUpdateUserIfCommand(int id, CCmdUI* ui) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;
    void OnThreadShutdown() override;

    // The wave player's link (codes of CWavPlayerModuleT::MonitorLink).
    void OnPlayerEvent(int code, CTypedSignal<uint32_t> const* signal);
    // The dialog changed a parameter: written, and the output worked out again.
    void OnDialogChanged();
    // Main thread: (re)creates the sound output for blocks of `frames` at the current rate.
    bool OpenSound(unsigned frames, bool verbose);

    Parameters& Params() { return m_params; }
    CDescription const& Description() const { return m_description; }
    unsigned ChannelCount() const { return m_channels; }
    // Peaks of every channel, then the left and right gains, as last sent to the dialog.
    std::vector<float> DisplayValues() const;
    // Worker-side values, for the dialog and the tests (read while no block is processed).
    float Peak(unsigned k) const { return k < m_peak.size() ? m_peak[k] : 0.0f; }
    float Smoothed(unsigned k) const { return k < m_smoothed.size() ? m_smoothed[k] : 0.0f; }
    float Scale(unsigned k) const { return k < m_scale.size() ? m_scale[k] : 0.0f; }
    float LeftGain() const { return m_leftGain; }
    float RightGain() const { return m_rightGain; }
    float ManualGain() const { return m_manualGain; }
    float PeakDecay() const { return m_peakDecay; }
    float Smoothing() const { return m_smoothing; }
    int LeftIndex() const { return m_leftIndex; }
    int RightIndex() const { return m_rightIndex; }
    bool Playing() const { return m_playing.load(); }
    bool PausedByPlayer() const { return m_pausedByPlayer.load(); }
    float SampleInterval() const { return m_interval; }
    CLoopingSoundBuffer& Sound() { return m_sound; }
    // A silent channel under automatic gain is amplified at most this much.
    static constexpr float kMaxAutoGain = 1000.0f;

protected:
    void OnTrainData(CTrain const& train) override;

private:
    void ProcessSignal(CTypedSignal<uint32_t> const& signal);
    void AdoptDescription(CTypedSignal<uint32_t> const& signal);
    void Rescale();
    void Configure();
    void MeasureLevels(float const* data);
    void WriteOutput(float const* data);
    void FillFrames(float const* data, unsigned frames, float* out) const;
    void ResetOutput();
    void RequestMain(int code);
    void ConnectWavePlayer();

    Parameters m_params;
    CTypedSignal<uint32_t> m_input;
    unsigned m_lastId = 0;
    bool m_haveId = false;
    CDescription m_description;
    unsigned m_channels = 0;
    unsigned m_blockFrames = 0;
    float m_interval = 1e-5f;
    std::vector<float> m_scale, m_peak, m_smoothed, m_display;
    float m_peakDecay = 0.99f;
    float m_smoothing = 0.9f;
    float m_threshold = kOverloadThreshold;
    bool m_reportOverload = true;
    bool m_overloadReported = false;
    bool m_firstBlock = true;
    std::atomic<bool> m_reconfigure{true};
    std::atomic<bool> m_rescale{true};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_pausedByPlayer{false};
    int m_leftIndex = 0, m_rightIndex = 0;
    int m_leftId = -1, m_rightId = -1;
    float m_leftGain = 1.0f, m_rightGain = 1.0f;
    float m_manualGain = 1.0f;
    bool m_autoGain = false;
    float m_displayCountdown = 0.0f;
    CLoopingSoundBuffer m_sound;
    unsigned m_writePos = 0;
    int m_startCountdown = -1;
    std::vector<float> m_frames;
    // The player's calls come on its worker; they and the wire's trains take turns here.
    std::mutex m_processLock;
    mutable std::mutex m_displayLock;
    CSimpleDataPacket m_mainPacket;
};
