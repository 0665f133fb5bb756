#pragma once
// Speed pulse detection in sampled tacho or increment signals: edges found with two thresholds
// (hysteresis), optional smoothing of TTL signals, rising, falling or both edges, a pulse divider,
// a minimum pulse length, a dead time and an interference filter. One detector serves one channel
// block by block (an interval may span blocks) and belongs to one thread at a time.

#include "Sibrant/DzPulsListe.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CDzPulsDetektor {
public:
    // Long-term statistics: minimum, maximum, mean, mean of squares, mean of the samples above the
    // long-term mean and of the others. In block statistics the third and fourth hold sums.
    struct SampleSatistikInfo {
        float min = 0.0f;
        float max = 0.0f;
        float mean = 0.0f;
        float meanSquare = 0.0f;
        float meanAbove = 0.0f;
        float meanBelow = 0.0f;
    };

    CDzPulsDetektor();
    // Copies the settings (not the text, not the state) and restarts.
    CDzPulsDetektor(CDzPulsDetektor const& other);
    CDzPulsDetektor& operator=(CDzPulsDetektor const& other);
    bool operator==(CDzPulsDetektor const& other) const;
    bool operator!=(CDzPulsDetektor const& other) const { return !(*this == other); }

    // Scans one block (sample i at i * stride) into the list; nothing for an empty block.
    void PulseSuchen(float const* samples, unsigned int count, unsigned int stride, CDzPulsListe& list);

    void Neustart();
    void NeustartLevels() { m_longTerm = SampleSatistikInfo(); }

    void SchrankenSetzen(float upper, float lower) {
        m_upper = upper;
        m_lower = lower;
    }
    float ObereSchranke() const { return m_upper; }
    float UntereSchranke() const { return m_lower; }
    // Null takes the long-term statistics; otherwise min, max, mean and mean of squares.
    bool AutoSchrankenSetzen(float const* stats);
    // Returns whether the signal swings enough to be a pulse signal.
    bool AutoSchrankenSetzen(float min, float max, float mean, float sdv);

    void QuellenPulseProUmdr(unsigned int n) {
        m_sourcePulses = n;
        m_sourcePulsesReal = static_cast<float>(n);
    }
    void QuellenPulseProUmdr(float f) { m_sourcePulsesReal = f; }
    unsigned int QuellenPulseProUmdr() const { return m_sourcePulses; }

    void PulsTeilerSetzen(unsigned int n);
    unsigned int PulsTeiler() const { return m_divider; }
    void PulsMinLenSetzen(unsigned int n) { m_minLength = n; }
    unsigned int PulsMinLen() const { return m_minLength; }

    void StoerpulsFilterAktivieren(bool on, float threshold, unsigned int runIn, unsigned int deadTime);
    bool StoerpulsFilter() const { return m_filterOn; }
    float StoerpulsSchwelle() const { return static_cast<float>(m_filterThreshold); }
    unsigned int PulsFilterRunin() const { return m_runIn; }
    unsigned int PulsFilterTotzeit() const { return m_deadTime; }

    void TtlKorrekturAktivieren(bool on) { m_ttl = on; }
    bool TtlKorrektur() const { return m_ttl; }
    void FallendeFlankenSuchen(bool on) { m_falling = on; }
    bool FallendeFlankenSuchen() const { return m_falling; }
    void BeideFlankenSuchen(bool on) { m_both = on; }
    bool BeideFlankenSuchen() const { return m_both; }

    void PulsLueckenKorrigieren(bool on, float factor) {
        m_gapCorrection = on;
        m_gapFactor = factor;
    }
    bool PulsLueckenKorrektur() const { return m_gapCorrection; }
    float PulsLueckenFaktor() const { return m_gapFactor; }

    SampleSatistikInfo& SampleStatistik() { return m_longTerm; }
    SampleSatistikInfo const& SampleStatistik() const { return m_longTerm; }
    float MinSample() const { return m_longTerm.min; }
    float MaxSample() const { return m_longTerm.max; }
    float AvgSample() const { return m_longTerm.mean; }
    float AvgAbove() const { return m_longTerm.meanAbove; }
    float AvgBelow() const { return m_longTerm.meanBelow; }
    float SdvSample() const;

    CString const& SettingsStringBilden() const;
    // True when all eleven fields were read; the fields read before a missing one keep their values.
    bool SettingsStringLesen(CString const& text);

private:
    void CopySettings(CDzPulsDetektor const& other);
    void SampleAufmitteln(float x);
    float PulsEintragen(CDzPulsListe& list, unsigned int& samplesSinceEntry, float sample, float previous, bool rising);
    // The interference filter's verdict on a revolution time v; updates its counters.
    bool FilterAccepts(float v);

    float m_upper = 0.75f;
    float m_lower = 0.25f;
    uint32_t m_sourcePulses = 1;
    float m_sourcePulsesReal = 1.0f;
    uint32_t m_divider = 1;
    float m_inverseDivider = 1.0f;
    uint32_t m_minLength = 20;
    bool m_filterOn = false;
    double m_filterThreshold = static_cast<double>(0.2f);
    uint32_t m_runIn = 5;
    uint32_t m_deadTime = 0;
    bool m_ttl = false;
    bool m_falling = false;
    bool m_both = false;
    bool m_gapCorrection = false;
    float m_gapFactor = 1.0f;
    mutable CString m_settings;

    bool m_firstBlock = true;
    bool m_levelHigh = false;
    float m_fraction = 0.0f;
    float m_previous = 0.0f;
    float m_lastLength = 0.0f;
    int32_t m_countdown = 0;
    int32_t m_merged = 0;
    int32_t m_runInCounter = 0;
    int32_t m_rejectCounter = 0;
    int32_t m_deadCounter = 0;
    SampleSatistikInfo m_longTerm;
    SampleSatistikInfo m_block;
    std::vector<float> m_smoothed;
};
