#pragma once
// The speed of a rotor without a sensor of its own: the speed list of its reference, as the test
// step's tables name it, scaled by the rotor's frequency ratio and an optional extra factor.

#include "speed-and-resampling/DrehzahlQuelleBasis.h"
#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/DzPulsListe.h"

#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SRotorSettings {
    int location = -1;
    // 0 and 1 leave the speed unchanged.
    float extraFactor = 1.0f;

    friend bool operator==(SRotorSettings const&, SRotorSettings const&) = default;
};

class VARNOCK_EXPORT CDrehzahlQuelleRotor : public CDrehzahlQuelleBasis {
    DECLARE_DYNCREATE(CDrehzahlQuelleRotor)
public:
    enum : long {
        PacketModeTables = 1
    };

    CDrehzahlQuelleRotor();
    ~CDrehzahlQuelleRotor() override;

    void Lookup(lookup::mode mode) override;
    void OpenSettingsDialog() override;
    void ReadModeTables(int mode) override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    void RequestRestart() { RequestRefresh(); }
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    SRotorSettings Settings() const { return m_pending.Get(); }
    // Main thread: the window's values, taken at the next restart; `restart` tells whether one is
    // due now (a changed location or signal) or the values wait for the next one.
    void SetSettings(SRotorSettings const& settings, bool restart);

    // What the window shows, sent after every reading of the tables (main thread).
    int ShownSource() const { return m_shownSource; }
    float ShownRatio() const { return m_shownRatio; }

    // Worker side.
    CDzPulsListe const& Output() const { return m_output; }
    int Source() const { return m_source; }
    float Ratio() const { return m_ratio; }

private:
    void Restart();

    CDzPulsListe m_output;
    CDzPulsListe m_buffer;
    nodara::Handover<SRotorSettings> m_pending;
    SRotorSettings m_work;
    int m_source = -1;
    float m_ratio = 1.0f;
    bool m_reported = false;
    CSimpleDataPacket m_tablesPacket;
    int m_shownSource = -1;
    float m_shownRatio = 1.0f;
};
