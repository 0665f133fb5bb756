#pragma once
// Builds a top-dead-centre signal from a crankshaft pulse channel with a tooth gap and a camshaft
// position channel: for every gap pulse that meets the camshaft flank rule a rectangular pulse of
// a given width and offset (crankshaft degrees) is written into a target channel of the block;
// pulses that reach past the block are finished in the next one.

#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/SettingsHandover.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/DzPulsDetektor.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/Signal.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include <atomic>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SOTGeneratorSettings {
    int crankSignal = -1;
    int camSignal = -1;
    int targetSignal = -1;
    unsigned crankPulses = 60;
    unsigned camPulses = 5;
    int camValue = -1;
    float low = 0.0f;
    float high = 5.0f;
    // Crankshaft degrees.
    float width = 5.0f;
    float offset = 0.0f;
    CDzPulsDetektor crankDetector;
    CDzPulsDetektor camDetector;

    friend bool operator==(SOTGeneratorSettings const&, SOTGeneratorSettings const&) = default;
};

class VARNOCK_EXPORT COTGenerator : public CProcModuleBase {
    DECLARE_DYNCREATE(COTGenerator)
public:
    static constexpr unsigned kMaxPending = 100;
    struct Pulse {
        long long start;
        unsigned length;
    };

    COTGenerator();
    ~COTGenerator() override;

    void OnPopupDialog() override;
    void LookupParams(int mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;
    // A new test object: the window fills its signal lists again.
    long OnInsertCandidate(wchar_t const* candidate) override;
    // Main thread: whether the window is to fill its lists again (clears the request).
    bool TakeRefill() {
        bool const refill = m_refill;
        m_refill = false;
        return refill;
    }

    SOTGeneratorSettings Settings() const { return m_pending.Get(); }
    // Main thread: the window's values, taken at the next block.
    void SetSettings(SOTGeneratorSettings const& settings);
    // From the pulse detection windows: 0 restart, 1 statistics, 2 curves.
    void OnDetectorNotify(int code);

    // Main-thread side: the gauge's value in rpm (negative: none), the detectors' statistics and
    // curves (detector 1 the crankshaft's, 2 the camshaft's), each with the count of its arrivals.
    float ShownSpeed() const { return m_shownSpeed; }
    std::vector<float> const& ShownStatistics(int detector) const { return m_shownStatistics[detector == 2]; }
    unsigned StatisticsArrivals(int detector) const { return m_statisticsArrivals[detector == 2]; }
    // The last input samples of the shaft's channel and its detected pulses; written by the worker
    // only when asked for, read after the arrival.
    CVisDataVector const& SignalPicture(int detector) const { return m_signalPictures[detector == 2]; }
    CVisDataPolygon const& PulsePicture(int detector) const { return m_pulsePictures[detector == 2]; }
    unsigned CurveArrivals(int detector) const { return m_curveArrivals[detector == 2]; }
    // The block's sample rate, for the detector windows' times; 0 before the first block.
    float SampleRate() const { return m_shownRate.load(); }

    // Worker side.
    void OnTrainData(CTrain const& train) override;
    // Writes the target channel of one block from the two pulse lists.
    void GenerateSignal(float* target, unsigned stride, unsigned length);
    CDzPulsListe& CrankList() { return m_crank; }
    CDzPulsListe& CamList() { return m_cam; }
    std::vector<Pulse> const& Pending() const { return m_pulses; }
    SOTGeneratorSettings const& Working() const { return m_work; }
    void SetWorking(SOTGeneratorSettings const& settings) { m_work = settings; }
    float Speed() const { return m_speed; }

private:
    void Restart(CSignalBase const& signal);
    void SendSpeed(float speed, int kind);
    // Whether the camshaft entry at sample c ends in a rising flank; a filler entry's flank is the
    // opposite of the one before.
    bool CamEntryRising(unsigned c) const;

    nodara::Handover<SOTGeneratorSettings> m_pending;
    std::atomic<bool> m_restartPending{true};
    std::atomic<bool> m_statisticsRequested{false};
    std::atomic<bool> m_curvesRequested{false};
    SOTGeneratorSettings m_work;
    unsigned m_crankChannel = 0;
    unsigned m_camChannel = 0;
    unsigned m_targetChannel = 0;
    bool m_found = false;
    unsigned m_lastSignalId = 0;
    float m_rate = 1.0f;
    float m_dt = 1.0f;
    CDzPulsListe m_crank;
    CDzPulsListe m_cam;
    bool m_camLastRising = false;
    float m_speed = 0.0f;
    std::vector<Pulse> m_pulses;
    float m_displayInterval = 0.3f;
    float m_countdown = 0.0f;
    CTypedSignal<uint32_t> m_buffer;
    CSimpleDataPacket m_workerPacket;

    float m_shownSpeed = -1.0f;
    bool m_refill = false;
    std::vector<float> m_shownStatistics[2];
    unsigned m_statisticsArrivals[2] = {0, 0};
    unsigned m_curveArrivals[2] = {0, 0};
    CVisDataVector m_signalPictures[2];
    CVisDataPolygon m_pulsePictures[2];
    std::atomic<float> m_shownRate{0.0f};
};
