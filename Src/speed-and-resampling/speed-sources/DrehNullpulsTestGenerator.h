#pragma once
// A test generator for benches without a zero-pulse or camshaft sensor: in every raw block it
// detects the pulses of a crankshaft channel and writes zero marks into that channel (the first
// half of one interval per revolution doubled, or a long high and a long low level), and a
// camshaft position signal with a given number of pulses, duty cycle and angle offset into a
// second channel.

#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/SettingsHandover.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/DzPulsDetektor.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/Signal.h"

#include <atomic>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SNullpulsGeneratorSettings {
    bool active = true;
    int baseSignal = -1;
    int generatedSignal = -1;
    // Pulses per revolution of the base signal.
    unsigned pulses = 60;
    float upper = 3.0f;
    float lower = 1.0f;
    // Camshaft pulses per camshaft revolution.
    unsigned camPulses = 1;
    // Double pulses per revolution: 0 (doubled half intervals instead), 1 or 2.
    int doublePulses = 0;
    float low = 1.0f;
    float high = 5.0f;
    // Source revolutions per camshaft revolution.
    unsigned revolutions = 1;
    // Degrees.
    float offset = 0.0f;
    // 0 to 1.
    float duty = 0.0f;

    friend bool operator==(SNullpulsGeneratorSettings const&, SNullpulsGeneratorSettings const&) = default;
};

class VARNOCK_EXPORT CDrehNullpulsTestGenerator : public CProcModuleBase {
    DECLARE_DYNCREATE(CDrehNullpulsTestGenerator)
public:
    struct Flank {
        float angle;
        float level;
    };

    // The most camshaft pulses per camshaft revolution a setting may ask for.
    static constexpr unsigned kMaxCamPulses = 180;

    CDrehNullpulsTestGenerator();
    ~CDrehNullpulsTestGenerator() override;

    void OnPopupDialog() override;
    void LookupParams(int mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    SNullpulsGeneratorSettings Settings() const { return m_pending.Get(); }
    // Main thread: the window's values, taken at the next block (the levels stay the module's).
    void SetSettings(SNullpulsGeneratorSettings const& settings);
    void RequestStatistics() { m_statisticsRequested.store(true); }

    // Main-thread side of the packets.
    CString const& SpeedText() const { return m_speedText; }
    CString const& StatisticsText() const { return m_statisticsText; }
    float ShownHigh() const { return m_shownHigh; }
    float ShownLow() const { return m_shownLow; }

    // Worker side.
    void OnTrainData(CTrain const& train) override;
    // The flank table of the settings, sorted by angle; `inOrder` gets it pulse by pulse.
    static std::vector<Flank> BuildFlanks(SNullpulsGeneratorSettings const& s, float high, float low,
                                          std::vector<Flank>* inOrder = nullptr);
    std::vector<Flank> const& Flanks() const { return m_flanks; }
    CDzPulsListe const& Pulses() const { return m_pulses; }
    CDzPulsListe& Pulses() { return m_pulses; }
    // The settings the worker works with, and its flank table from them.
    void SetWorking(SNullpulsGeneratorSettings const& settings);
    // The marks and the camshaft signal of one block from the pulse list, stepping by `stride`.
    void WriteZeroMarks(float* channel, unsigned stride, unsigned length);
    void WriteCamshaft(float* channel, unsigned stride, unsigned length);
    float AverageSpeed() const { return m_averageSpeed; }
    SNullpulsGeneratorSettings const& Working() const { return m_work; }

private:
    void Restart(CSignalBase const& signal);
    void SendSpeed(float speed, int kind);

    nodara::Handover<SNullpulsGeneratorSettings> m_pending;
    std::atomic<bool> m_restartPending{true};
    // The refusals of the last read of the settings, so that a read again refuses silently.
    CString m_lastRefusal;
    std::atomic<bool> m_statisticsRequested{false};
    SNullpulsGeneratorSettings m_work;
    unsigned m_baseChannel = 0;
    unsigned m_generatedChannel = 0;
    bool m_baseFound = false;
    bool m_generatedFound = false;
    unsigned m_lastSignalId = 0;
    float m_rate = 1.0f;
    float m_dt = 1.0f;
    CDzPulsDetektor m_detector;
    CDzPulsListe m_pulses;
    CTypedSignal<uint32_t> m_buffer;
    float m_averageSpeed = 0.0f;
    float m_displayInterval = 0.2f;
    float m_countdown = 0.0f;
    unsigned m_markCountdown = 0;
    int m_markState = 0;
    unsigned m_pulseCount = 0;
    float m_cycleAngle = 0.0f;
    std::vector<Flank> m_flanks;
    float m_camHigh = 5.0f;
    float m_camLow = 0.0f;
    CSimpleDataPacket m_workerPacket;

    CString m_speedText = L"---";
    CString m_statisticsText;
    float m_shownHigh = 5.0f;
    float m_shownLow = 1.0f;
};
