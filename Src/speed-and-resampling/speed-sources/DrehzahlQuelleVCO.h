#pragma once
// The speed of a VCO channel, whose value is proportional to the speed: the channel is averaged
// over fixed windows and every window mean, scaled, becomes one entry of the speed list.

#include "speed-and-resampling/DrehzahlQuelleBasis.h"
#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/DzPulsListe.h"

#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SVcoSettings {
    // Speed per unit of the channel value.
    float scale = 1.0f;
    // The scaled value is rpm; Hz otherwise.
    bool rpm = true;
    // Samples per entry.
    unsigned window = 512;

    friend bool operator==(SVcoSettings const&, SVcoSettings const&) = default;
};

class VARNOCK_EXPORT CDrehzahlQuelleVCO : public CDrehzahlQuelleBasis {
    DECLARE_DYNCREATE(CDrehzahlQuelleVCO)
public:
    CDrehzahlQuelleVCO();
    ~CDrehzahlQuelleVCO() override;

    void Lookup(lookup::mode mode) override;
    void OpenSettingsDialog() override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;

    SVcoSettings Settings() const { return m_pending.Get(); }
    // Main thread: the window's values; a restart follows only when they differ from the
    // module's. The window in samples is taken as it is.
    void SetSettings(SVcoSettings const& settings);

    CDzPulsListe const& Output() const { return m_output; }
    SVcoSettings const& Working() const { return m_work; }
    bool ChannelFound() const { return m_found; }

private:
    void Restart();

    CDzPulsListe m_output;
    nodara::Handover<SVcoSettings> m_pending;
    SVcoSettings m_work;
    float m_reciprocal = 1.0f / 512.0f;
    bool m_found = false;
};
