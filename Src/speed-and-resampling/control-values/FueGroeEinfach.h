#pragma once
// The simple control values on the control-value base: a level of one channel over fixed
// sections (average, rectified average, RMS, RMS in dB, peak), the elapsed time since the test
// object's insertion in 10 ms steps, and a value set from outside through the "ValueInput" wire.
// Each appends one step list per block to the train on the container's worker thread.

#include "speed-and-resampling/FueGroeBasis.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/FueGroeHop.h"

#include <atomic>
#include <cstdint>
#include "speed-and-resampling/VarnockExport.h"

// What the settings window of a simple control value holds: the module takes it at every
// re-initialisation (signal, calculation, section length) and with every block (test mode).
struct VARNOCK_EXPORT SFueGroeEinfachSettings {
    int signal = -1;
    // 0 average, 1 rectified average, 2 RMS, 3 RMS in dB, 4 peak.
    int calculation = 0;
    unsigned sectionLength = 1024;
    bool testMode = false;
    float testValue = 0.0f;

    friend bool operator==(SFueGroeEinfachSettings const&, SFueGroeEinfachSettings const&) = default;
};

class VARNOCK_EXPORT CFueGroeEinfach : public CFueGroeBasis {
    DECLARE_DYNCREATE(CFueGroeEinfach)
public:
    enum Calculation {
        Average = 0,
        AbsoluteAverage = 1,
        Rms = 2,
        RmsDb = 3,
        Peak = 4
    };
    // RMS values below this are not converted to dB.
    static constexpr float kDbFloor = 1e-5f;

    CFueGroeEinfach();
    ~CFueGroeEinfach() override;

    void Lookup(lookup::mode mode) override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    virtual void SetupFromSignal(CSignalBase const& signal);

    // The settings window's copy, main thread; a section length of 0 is refused with a message
    // and the window's previous values stay. A new signal or layout re-initialises the module
    // with its next block.
    SFueGroeEinfachSettings Settings() const;
    bool ApplySettings(SFueGroeEinfachSettings const& settings);
    void SetTestMode(bool on, float value);

    // What the worker works with.
    unsigned SectionLength() const { return m_sectionLength; }
    int Calculation() const { return m_calculation; }
    float DbReferenceFactor() const { return m_dbFactor; }
    bool HasInputChannel() const { return m_hasChannel; }
    CFueGroeHopListe const& List() const { return m_list; }

    // One section's value by the calculation: n samples at stride, n > 0.
    static float SectionValue(float const* p, unsigned n, unsigned stride, int calculation, float dbFactor);

protected:
    // What a section's value becomes before it is appended.
    float Scaled(float e) const;

    unsigned m_sectionLength = 1024;
    float m_sectionWeight = 1.0f / 1024.0f;
    CFueGroeHopListe m_list;
    int m_calculation = 0;
    float m_dbFactor = 100000.0f;
    float m_offset = 0.0f;
    float m_factor = 1.0f;
    bool m_absolute = false;
    bool m_hasChannel = false;

private:
    nodara::Handover<SFueGroeEinfachSettings> m_settings;
    // The worker's copy, taken with every block.
    SFueGroeEinfachSettings m_work;
    // The last read of the settings found a section length of 0 (and said so).
    bool m_zeroSectionRead = false;
};

class VARNOCK_EXPORT CFueGroeZeit : public CFueGroeBasis {
    DECLARE_DYNCREATE(CFueGroeZeit)
public:
    static constexpr int kTimeSignal = 100;

    CFueGroeZeit();
    ~CFueGroeZeit() override;

    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    void CheckTrainStates(CTrain const& train) override;

    unsigned StepLength() const { return m_stepLength; }
    uint64_t SampleCounter() const { return m_counter; }
    CFueGroeHopListe const& List() const { return m_list; }

private:
    uint64_t m_counter = 0;
    float m_dx = 1.0f;
    CFueGroeHopListe m_list;
    double m_stepDuration = 0.01;
    unsigned m_stepLength = 1024;
};

class VARNOCK_EXPORT CFueGroeExtern : public CFueGroeBasis {
    DECLARE_DYNCREATE(CFueGroeExtern)
public:
    static constexpr unsigned kStepLength = 1024;

    CFueGroeExtern();
    ~CFueGroeExtern() override;

    long OnSpecialCreate() override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;

    // The settings window's signal and test mode, main thread.
    void SetWindowSignal(int id) { m_windowSignal.store(id); }
    void SetTestMode(bool on) { m_testMode.store(on); }
    void SetTestValue(float v) { m_testValueShared.store(v); }
    int WindowSignal() const { return m_windowSignal.load(); }
    bool TestMode() const { return m_testMode.load(); }
    float TestValue() const { return m_testValueShared.load(); }
    float HeldValue() const { return m_held.load(); }
    CFueGroeHopListe const& List() const { return m_list; }

private:
    // "ValueInput": the first float of the data is the new value, unless test mode is on.
    long OnValueInput(unsigned long number, void const* data, wchar_t const* text, void const* extra);

    std::atomic<float> m_held{0.0f};
    std::atomic<int> m_windowSignal{-1};
    std::atomic<bool> m_testMode{false};
    std::atomic<float> m_testValueShared{0.0f};
    CFueGroeHopListe m_list;
};
