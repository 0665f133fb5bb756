#pragma once
// Control-value hop lists: one block of a stepwise reference quantity as hops, each a constant
// value held for a number of samples; and the settings record of the control-value display.

#include "Sibrant/DzPulsListe.h"

#include <cstdint>
#include "Sibrant/SibrantExport.h"

// One hop: a value held from a sample position for a number of samples.
class SIBRANT_EXPORT CFueGroeHop {
public:
    static constexpr size_t kStoredSize = 12;

    CFueGroeHop() = default;
    CFueGroeHop(float value, uint32_t samples) : m_value(value), m_samples(samples) {}

    void Set(float value, unsigned int samples) {
        m_value = value;
        m_samples = samples;
    }
    void SetValue(float value) { m_value = value; }
    void SetNrSamples(unsigned int samples) { m_samples = samples; }
    void SetSamplePos(uint32_t pos) { m_pos = pos; }
    float Value() const { return m_value; }
    uint32_t SamplePos() const { return m_pos; }
    uint32_t NrSamples() const { return m_samples; }

    // The sample-weighted mean of both hops over their joint length; the position stays.
    CFueGroeHop& operator+=(CFueGroeHop const& other);

    void Store(uint8_t* out) const;
    void Load(uint8_t const* in);

protected:
    float Produkt() const { return m_value * static_cast<float>(m_samples); }

private:
    float m_value = 0.0f;
    uint32_t m_pos = 0;
    uint32_t m_samples = 0;
};

// The hop list of one block and signal.
class SIBRANT_EXPORT CFueGroeHopListe : public CFueGroeListe<CFueGroeHop> {
public:
    CFueGroeHop& AddEntry(unsigned int samples, float value) override;
    // Sets the sample-weighted mean and closes the block with a hop of the last value.
    void ListeAbschliessen(unsigned int blockLength);
    // The value of the hop holding the sample (the last hop beyond the list; 0 without hops).
    float WertBei(unsigned int sample) const;
    void Anhaengen(CFueGroeHopListe const& other);
    CFueGroeHopListe& operator+=(CFueGroeHopListe const& other) {
        Anhaengen(other);
        return *this;
    }
    // Only empties this list; which hops of the other list it would take is not settled.
    void NimmAusschnitt(CFueGroeHopListe const& other, unsigned int from, unsigned int to);

    CFueGroeHop& entry(unsigned int i) { return m_entries[i]; }
    CFueGroeHop const& entry(unsigned int i) const { return m_entries[i]; }
};

template <>
char const MarshalingYard::ID<CFueGroeHopListe>::m_id[4];

// Settings exchanged with the control-value display through its three commands.
struct SIBRANT_EXPORT FueGroeAnzeigeInfo {
    int32_t id = -1;
    float range1[2] = {0.0f, 1.0f};
    float range2[2] = {0.0f, 1.0f};
    float range3[2] = {0.0f, 1.0f};
    uint32_t flags1 = 0;
    uint32_t flags2 = 0;

    static wchar_t const* const Cd_QuerySettingsCallback;
    static wchar_t const* const Cd_QueryModeSettingsCallback;
    static wchar_t const* const Cd_CallSettingsDlgCallback;
};
