#pragma once
// Speed sources on an analog pulse channel: the standard source detects the pulses of its channel
// and outputs them as the speed list of its application signal; the top-dead-centre source works
// with half a pulse per revolution; the tooth-gap source outputs only the first pulse after each
// gap, under its 0 degree signal. Trigger levels can follow the test step from a table mode ->
// (lower, upper) kept in the application sea. Settings reach the worker as packet code 0; the
// main thread's other accesses (order source, trigger-level table) go under the module's lock.

#include "speed-and-resampling/DrehzahlQuelleBasis.h"

#include "Sibrant/DzPulsDetektor.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include <map>
#include <mutex>
#include <utility>
#include "speed-and-resampling/VarnockExport.h"

// The settings that packet code 0 carries to the worker.
struct VARNOCK_EXPORT SDrehzahlQuelleSettings {
    float lower = 0.25f;
    float upper = 0.75f;
    float noiseThreshold = 0.2f;
    float minPulseDistance = 0.0f;  // ms
    float gapLength = 0.0f;
    int appSignal = -1;
    int pulsesPerRev = 60;
    int divider = 1;
    int minGating = 1;  // ms
    bool gapInterpolation = false;
    bool ttl = false;
    bool noiseFilter = false;
    int noiseCount = 5;
    bool fallingEdges = false;
    bool perModeLevels = false;
};

class VARNOCK_EXPORT CDrehzahlQuelleStandard : public CDrehzahlQuelleBasis {
    DECLARE_DYNCREATE(CDrehzahlQuelleStandard)
public:
    using TriggerTable = std::map<int, std::pair<float, float>>;

    CDrehzahlQuelleStandard();
    ~CDrehzahlQuelleStandard() override;

    void Lookup(lookup::mode mode) override;
    long OnSpecialCreate() override;
    long OnInsertCandidate(wchar_t const* candidate) override;
    void ReadModeTables(int mode) override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    void PaketFuerWorkerThread(CSimpleParameterPacket const& packet) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    // Main thread: what the settings dialogs' apply sends (packet code 0), the requests of the
    // pulse detector dialog (codes 1 and 2), and the order source set in the module directly.
    void TransferSettings(SDrehzahlQuelleSettings const& settings);
    // Packet code 0 with the settings.
    static CSimpleDataPacket SettingsPacket(SDrehzahlQuelleSettings const& settings);
    void RequestSampleLevels();
    void RequestPulsePicture();
    void SetOrderSource(bool on, int reference);
    int OrderReference() const;
    bool OrderSourceOn() const;
    // The source's settings window.
    void OpenSettingsDialog() override;
    SDrehzahlQuelleSettings Settings() const;

    // The trigger-level table: read from and written to "<name>-TriggerLevels".
    bool LoadTriggerLevels();
    void SaveTriggerLevels();
    void SyncTriggerLevels();
    TriggerTable TriggerLevels() const;
    void SetTriggerLevels(TriggerTable const& table);

    CDzPulsDetektor const& Detector() const { return m_detector; }
    CDzPulsListe const& PulseList() const { return m_pulseList; }
    CDzPulsListe const& OutputList() const { return *m_output; }
    float LowerLevel() const { return m_lower; }
    float UpperLevel() const { return m_upper; }
    bool ChannelUsable() const { return m_channelUsable; }
    // The last sample levels that reached the main thread: minimum, maximum, mean, deviation.
    float const* SampleLevels() const { return m_levels; }
    int PictureCount() const { return m_pictures; }
    CVisDataPolygon const& PulsePicture() const { return m_pulsePicture; }
    CVisDataVector const& SignalPicture() const { return m_signalPicture; }
    int RestartCount() const { return m_restarts; }

protected:
    void OnTrainStates(CTrain const& train) override;
    virtual void Restart(unsigned blockLength);
    virtual void PostProcessPulses() {}

    CDzPulsDetektor m_detector;
    CDzPulsListe m_pulseList;
    CDzPulsListe* m_output;
    // Order source; in the tooth-gap source the reference is its 0 degree signal.
    bool m_orderSource = false;
    int m_orderReference = -1;

private:
    mutable std::mutex m_lock;
    bool m_channelUsable = false;
    TriggerTable m_triggerTable;
    bool m_triggerTableRead = false;
    bool m_perModeLevels = false;
    float m_lower = 0.25f;
    float m_upper = 0.75f;
    unsigned m_divider = 1;
    unsigned m_minGating = 1;
    bool m_gapInterpolation = false;
    float m_gapLength = 0.0f;
    bool m_ttl = false;
    bool m_fallingEdges = false;
    bool m_noiseFilter = false;
    float m_noiseThreshold = 0.2f;
    int m_noiseCount = 5;
    float m_minPulseDistance = 0.0f;
    bool m_pictureRequest = false;
    CVisDataPolygon m_pulsePicture;
    CVisDataVector m_signalPicture;
    int m_pictures = 0;
    float m_levels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int m_restarts = 0;
    CSimpleDataPacket m_workerPacket;
};

class VARNOCK_EXPORT CDrehzahlQuelleOT : public CDrehzahlQuelleStandard {
    DECLARE_DYNCREATE(CDrehzahlQuelleOT)
protected:
    void Restart(unsigned blockLength) override;
};

class VARNOCK_EXPORT CDrehzahlQuellePulsLuecke : public CDrehzahlQuelleStandard {
    DECLARE_DYNCREATE(CDrehzahlQuellePulsLuecke)
public:
    CDrehzahlQuellePulsLuecke();
    CDzPulsListe const& GapList() const { return m_gapList; }

protected:
    void Restart(unsigned blockLength) override;
    void PostProcessPulses() override;

private:
    CDzPulsListe m_gapList;
};
