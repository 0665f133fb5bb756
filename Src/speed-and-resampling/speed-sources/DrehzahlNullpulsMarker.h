#pragma once
// Attaches the zero pulses (one per revolution, the 0 degree mark of a shaft) of one speed list to
// another: the zero list is shifted by a delay angle within its block, the pulses beyond the block
// carried into the next one, and the target list records the zero list's application signal. The
// display shows the ratio of the two speeds in percent; four blocks of both pulse sequences can be
// captured for a scope, and the first zero pulse's position broadcast as a command.

#include "speed-and-resampling/FueGroeBasis.h"
#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/VisDataPolygon.h"

#include <array>
#include <atomic>
#include <mutex>
#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT SMarkerSettings {
    int target = -1;
    int source = -1;
    // Degrees, at least 0.
    float delay = 0.0f;
    // Kept and shown only; at least 1.
    int expectedRatio = 1;

    friend bool operator==(SMarkerSettings const&, SMarkerSettings const&) = default;
};

class VARNOCK_EXPORT CDrehzahlNullpulsMarker : public CFueGroeBasis {
    DECLARE_DYNCREATE(CDrehzahlNullpulsMarker)
public:
    enum : long {
        PacketOk = 1,
        PacketError = 2,
        PacketCaptured = 3,
        PacketBroadcast = 4
    };
    enum Curve {
        SpeedCurve = 0,
        ZeroCurve = 1,
        ShiftedCurve = 2
    };

    CDrehzahlNullpulsMarker();
    ~CDrehzahlNullpulsMarker() override;

    void Lookup(lookup::mode mode) override;
    // The display shows the ratio of the two speeds in percent.
    long OnSpecialCreate() override;
    void OpenSettingsDialog() override;
    void ReadModeTables(int mode) override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    SMarkerSettings Settings() const { return m_pending.Get(); }
    // Main thread: the window's values (a negative delay becomes 0, an expected ratio of 0 becomes
    // 1); unchanged values do not restart the marker. False when nothing changed.
    bool SetSettings(SMarkerSettings const& settings);
    void SetBroadcast(bool on, CString const& command);
    bool Broadcast() const { return m_broadcast.load(); }
    CString BroadcastCommand() const;
    // Main thread: capture the next four blocks.
    void RequestCapture() { m_captureRequested.store(true); }

    // Main-thread side of the packets.
    CString const& Status() const { return m_status; }
    CString const& PercentageText() const { return m_percentageText; }
    std::array<float, 3> const& BroadcastValues() const { return m_broadcastValues; }
    // The curves of the last complete capture.
    CVisDataPolygon const& ShownCurve(Curve curve) const { return m_shown[curve]; }
    int Captures() const { return m_captures; }

    // Worker side.
    float Percentage() const { return m_percentage; }
    CDzPulsListe const& Carry() const { return m_carry; }
    int CaptureCounter() const { return m_captureCounter; }

private:
    void Restart();
    void SendText(long number, wchar_t const* text);
    void Report(wchar_t const* text);

    nodara::Handover<SMarkerSettings> m_pending;
    SMarkerSettings m_work;
    std::atomic<bool> m_broadcast{false};
    mutable std::mutex m_commandLock;
    CString m_command;
    std::atomic<bool> m_captureRequested{false};
    float m_percentage = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    CDzPulsListe m_carry;
    CDzPulsListe m_targetBuffer;
    CDzPulsListe m_zeroBuffer;
    std::mutex m_curveLock;
    std::array<CVisDataPolygon, 3> m_curves;
    int m_captureCounter = 0;
    bool m_reported = false;
    CSimpleDataPacket m_workerPacket;

    CString m_status;
    CString m_percentageText;
    std::array<float, 3> m_broadcastValues{};
    float m_shownFirst = 0.0f;
    std::array<CVisDataPolygon, 3> m_shown;
    int m_captures = 0;
};
