#pragma once
// A synthetic speed for benches and tests: a fixed speed, or a ramp of constant acceleration
// between two limits (rising, falling, or rising and falling), integrated per sample and carried
// from block to block. It reads no channel; a signal only gives the block length and the rate.

#include "speed-and-resampling/DrehzahlQuelleBasis.h"
#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/DzPulsListe.h"

#include "speed-and-resampling/VarnockExport.h"

// Speeds in revolutions per second.
struct VARNOCK_EXPORT STesterSettings {
    // 0 fixed speed, 1 ramp, 2 off.
    int mode = 2;
    float fixedSpeed = 20.0f;
    float rampStart = 10.0f;
    float rampEnd = 60.0f;
    // Hz per second.
    float acceleration = 0.3f;
    // 0 up, 1 down, 2 up and down.
    int direction = 2;

    friend bool operator==(STesterSettings const&, STesterSettings const&) = default;
};

class VARNOCK_EXPORT CDrehzahlQuelleTester : public CDrehzahlQuelleBasis {
    DECLARE_DYNCREATE(CDrehzahlQuelleTester)
public:
    CDrehzahlQuelleTester();
    ~CDrehzahlQuelleTester() override;

    void Lookup(lookup::mode mode) override;
    void OpenSettingsDialog() override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;

    STesterSettings Settings() const { return m_pending.Get(); }
    // Main thread: the window's values, taken at the next block.
    void SetSettings(STesterSettings const& settings);
    // The window's "Restart": the ramp starts again at its first limit at the next block.
    void ResetRamp() { m_resetRamp.store(true); }
    // Bounds of the window's values: false for a negative fixed speed, a ramp end below its
    // start or a negative acceleration.
    static bool Valid(STesterSettings const& settings);

    // Worker side.
    float GenerateConstantSpeed(float f, unsigned n);
    float GenerateRamp(unsigned n);
    CDzPulsListe const& Output() const { return m_output; }
    STesterSettings const& Working() const { return m_work; }
    float RampSign() const { return static_cast<float>(m_sign); }
    void SetSamplePeriod(float seconds);

private:
    void ApplySettings();
    void RestartRamp();

    CDzPulsListe m_output;
    nodara::Handover<STesterSettings> m_pending;
    STesterSettings m_work;
    std::atomic<bool> m_resetRamp{false};
    int m_sign = 1;
    double m_samplePeriod = 1.0;
    unsigned m_resultId = 0;
    bool m_first = true;
};
