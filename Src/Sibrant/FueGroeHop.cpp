#include "Sibrant/FueGroeHop.h"

#include "platform/core/ByteOrder.h"

namespace le = platform::le;

// F, u-umlaut (Windows-1252), G, r.
template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CFueGroeHopListe>::m_id[4] = {'F', static_cast<char>(0xFC), 'G', 'r'};

wchar_t const* const FueGroeAnzeigeInfo::Cd_QuerySettingsCallback = L"F\u00fcGr\u00f6Anzeige-EinstellungenAbfragen";
wchar_t const* const FueGroeAnzeigeInfo::Cd_QueryModeSettingsCallback =
    L"F\u00fcGr\u00f6Anzeige-ModeEinstellungenAbfragen";
wchar_t const* const FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback = L"F\u00fcGr\u00f6Anzeige-EinstellDialogAnzeigen";

CFueGroeHop& CFueGroeHop::operator+=(CFueGroeHop const& other) {
    uint32_t const total = m_samples + other.m_samples;
    if (total > 0)
        m_value = (Produkt() + other.Produkt()) / static_cast<float>(total);
    m_samples = total;
    return *this;
}

void CFueGroeHop::Store(uint8_t* out) const {
    le::PutF32(out + 0, m_value);
    le::PutU32(out + 4, m_pos);
    le::PutU32(out + 8, m_samples);
}

void CFueGroeHop::Load(uint8_t const* in) {
    m_value = le::GetF32(in + 0);
    m_pos = le::GetU32(in + 4);
    m_samples = le::GetU32(in + 8);
}

CFueGroeHop& CFueGroeHopListe::AddEntry(unsigned int samples, float value) {
    uint32_t pos = 0;
    if (!m_entries.empty())
        pos = m_entries.back().SamplePos() + m_entries.back().NrSamples();
    CFueGroeHop& hop = CFueGroeListe<CFueGroeHop>::AddEntry(samples, value);
    hop.SetSamplePos(pos);
    m_lastValue = value;
    return hop;
}

void CFueGroeHopListe::ListeAbschliessen(unsigned int blockLength) {
    m_mean = 0.0f;
    uint64_t samples = 0;
    double weighted = 0.0;
    for (CFueGroeHop const& hop : m_entries) {
        samples += hop.NrSamples();
        weighted += static_cast<double>(hop.Value()) * hop.NrSamples();
    }
    m_mean = samples > 0 ? static_cast<float>(weighted / static_cast<double>(samples)) : m_lastValue;
    if (blockLength > 0 && samples < blockLength)
        AddEntry(static_cast<unsigned int>(blockLength - samples), m_lastValue);
}

float CFueGroeHopListe::WertBei(unsigned int sample) const {
    int const i = Sample2Idx(sample);
    return i < 0 ? 0.0f : m_entries[static_cast<size_t>(i)].Value();
}

void CFueGroeHopListe::Anhaengen(CFueGroeHopListe const& other) {
    if (&other == this) {
        CFueGroeHopListe const copy(other);
        Anhaengen(copy);
        return;
    }
    for (CFueGroeHop const& hop : other.m_entries)
        AddEntry(hop.NrSamples(), hop.Value());
}

void CFueGroeHopListe::NimmAusschnitt(CFueGroeHopListe const&, unsigned int, unsigned int) { Reset(); }
