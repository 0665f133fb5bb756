#pragma once
// A simple control value shifted, multiplied and optionally made absolute, with a multiplier
// that can follow the ratio of two rotors of the test object per test step. The settings are
// written on the main thread; the worker takes them at its next re-initialisation and keeps the
// test step's ratio in the factor it applies.

#include "speed-and-resampling/control-values/FueGroeEinfach.h"

#include <mutex>
#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SFueGroeSkaliertSettings {
    float offset = 0.0f;
    float factor = 1.0f;
    bool absolute = false;
    bool useRatio = false;
    // Location ids, -1 none.
    int realRotor = -1;
    int destinationRotor = -1;
    // -1: the sensor signal's id.
    int outputSignal = -1;
};

class VARNOCK_EXPORT CFueGroeSkaliert : public CFueGroeEinfach {
    DECLARE_DYNCREATE(CFueGroeSkaliert)
public:
    CFueGroeSkaliert();
    ~CFueGroeSkaliert() override;

    void Lookup(lookup::mode mode) override;
    void ReadModeTables(int mode) override;
    void SetupFromSignal(CSignalBase const& signal) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;
    void OpenSettingsDialog() override;

    SFueGroeSkaliertSettings Scaling() const;
    // The window's apply: the module takes the values with its next block.
    void ApplyScaling(SFueGroeSkaliertSettings const& settings);

    // Worker side.
    float Ratio() const { return m_ratio; }
    float EffectiveOffset() const { return m_offset; }
    float EffectiveFactor() const { return m_factor; }
    bool EffectiveAbsolute() const { return m_absolute; }
    int SensorSignal() const { return m_sensorSignal; }
    // Main thread: the ratio of the last test step as the window shows it.
    float CalculatedRatio() const { return m_shownRatio; }

private:
    void TakeScaling();

    mutable std::mutex m_scalingLock;
    SFueGroeSkaliertSettings m_scaling;
    float m_ratio = 1.0f;
    int m_sensorSignal = -1;
    float m_shownRatio = 1.0f;
    CSimpleDataPacket m_ratioPacket;
};
