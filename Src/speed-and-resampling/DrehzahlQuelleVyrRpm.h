#pragma once
// The speed source on the coded speed channel of the acquisition box: the code words become pulse
// times with sub-sample resolution (CQrtSpeedDecoder) and one speed-list entry every n pulses.
// Settings reach the worker as packet code 0; error bits are reported to the main thread.

// What the settings window shows and hands back.
struct SVyrRpmDialogValues {
    int appSignal = -1;
    int pulsesPerRev = 60;
    bool orderSource = false;
    int orderReference = -1;
    int pulsesPerEntry = 0;
    int resolution = 10;
};

#include "speed-and-resampling/DrehzahlQuelleBasis.h"
#include "speed-and-resampling/QrtSpeedDecoder.h"

#include <mutex>
#include "speed-and-resampling/VarnockExport.h"

class VARNOCK_EXPORT CDrehzahlQuelleVyrRpm : public CDrehzahlQuelleBasis {
    DECLARE_DYNCREATE(CDrehzahlQuelleVyrRpm)
public:
    CDrehzahlQuelleVyrRpm();
    ~CDrehzahlQuelleVyrRpm() override;

    void Lookup(lookup::mode mode) override;
    long OnInsertCandidate(wchar_t const* candidate) override;
    void ReadModeTables(int mode) override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    void PaketFuerWorkerThread(CSimpleParameterPacket const& packet) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    // Packet code 0: application signal, pulses per revolution, resolution (ms), pulses per entry.
    static CSimpleDataPacket SettingsPacket(int appSignal, int pulsesPerRev, int resolution, int pulsesPerEntry);
    void SetOrderSource(bool on, int reference);
    // The settings window, above user level 1.
    void OpenSettingsDialog() override;
    // Main thread: the window's values; the order source at once, the rest to the worker as
    // packet code 0, and the gauge names the new signal.
    SVyrRpmDialogValues DialogValues() const;
    void TransferDialogData(SVyrRpmDialogValues const& values);

    CQrtSpeedDecoder const& Decoder() const { return m_decoder; }
    bool ChannelUsable() const { return m_channelUsable; }
    bool LowWord() const;
    int Resolution() const { return m_resolution; }
    int PulsesPerEntry() const { return m_pulsesPerEntry; }

private:
    void Restart(unsigned blockLength);
    // The source pulses per revolution from the base-order table; false when it gives none.
    bool PulsesFromOrderSource(int mode);

    mutable std::mutex m_lock;
    CQrtSpeedDecoder m_decoder;
    bool m_channelUsable = false;
    bool m_lowWord = false;
    int m_resolution = 10;
    int m_pulsesPerEntry = 1;
    bool m_orderSource = false;
    int m_orderReference = -1;
    CSimpleDataPacket m_errorPacket;
};
