#pragma once
// A speed formed from the speed lists of two other sources in the same train: each weighted by a
// factor and by the ratio of a rotor location from the test step's tables; the mean of two speeds
// with the factors 0.5 and 0.5, a differential speed with the difference option.

#include "speed-and-resampling/DrehzahlQuelleBasis.h"
#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/DzPulsListe.h"

#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SBerechnetSettings {
    int source1 = -1;
    int source2 = -1;
    int location1 = -1;
    int location2 = -1;
    float factor1 = 0.5f;
    float factor2 = 0.5f;
    bool difference = false;

    friend bool operator==(SBerechnetSettings const&, SBerechnetSettings const&) = default;
};

class VARNOCK_EXPORT CDrehzahlQuelleBerechnet : public CDrehzahlQuelleBasis {
    DECLARE_DYNCREATE(CDrehzahlQuelleBerechnet)
public:
    CDrehzahlQuelleBerechnet();
    ~CDrehzahlQuelleBerechnet() override;

    void Lookup(lookup::mode mode) override;
    void OpenSettingsDialog() override;
    void ReadModeTables(int mode) override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    void RequestRestart() { RequestRefresh(); }

    // Main thread: the values the next restart takes.
    SBerechnetSettings Settings() const { return m_pending.Get(); }
    void SetSettings(SBerechnetSettings const& settings);

    // Worker side.
    void CombineSpeeds(CDzPulsListe const& input1, CDzPulsListe const& input2);
    CDzPulsListe const& Output() const { return m_output; }
    unsigned Step() const { return m_step; }
    SBerechnetSettings const& Working() const { return m_work; }
    float Ratio1() const { return m_ratio1; }
    float Ratio2() const { return m_ratio2; }

private:
    void Restart();
    // Output = input scaled by w; w = 0 gives an empty output and keeps the direction.
    bool TakeScaled(CDzPulsListe const& input, float w);

    CDzPulsListe m_output;
    CDzPulsListe m_buffer1;
    CDzPulsListe m_buffer2;
    nodara::Handover<SBerechnetSettings> m_pending;
    SBerechnetSettings m_work;
    float m_ratio1 = 1.0f;
    float m_ratio2 = 1.0f;
    unsigned m_blockSamples = 0;
    unsigned m_step = 512;
    bool m_reported = false;
};
