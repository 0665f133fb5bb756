#pragma once
// The base of every speed source: a control-value module that builds one speed list per block,
// shows the speed in rpm and exports it (and its variation around the mean) into spare analog
// channels of the same signal. The export settings are written on the main thread and handed to
// the worker under a lock with a new-data mark; the worker takes them at its next block.

#include "speed-and-resampling/FueGroeBasis.h"

#include <atomic>
#include <mutex>
#include "speed-and-resampling/VarnockExport.h"

class CDzPulsListe;

struct VARNOCK_EXPORT SDrehzahlExportSettings {
    bool enabled = false;
    int signal = -1;
    // Value of 1 rpm in the export signal.
    float scaling = 1.0f;
    // rpm.
    float maximum = 10000.0f;
    bool variationEnabled = false;
    int variationSignal = -1;
    // Seconds, for the removal of the mean.
    float timeConstant = 0.1667f;
    // Measuring-unit code: 9 rpm, 8 Hz, 24 rad/s.
    int variationUnit = 9;
};

// The export settings between the main thread (the dialog's OK and Cancel, the settings) and
// the worker (which takes them when they are new).
class VARNOCK_EXPORT CDrehzahlExportSettings {
public:
    // Starts with new data, so the first block sets the export up.
    SDrehzahlExportSettings Get() const;
    void Set(SDrehzahlExportSettings const& settings);
    // Drops a change that was not taken yet.
    void Cancel();
    void MarkNew();
    // The settings when they are new (clearing the mark); false otherwise.
    bool Take(SDrehzahlExportSettings& out);
    bool IsNew() const;

private:
    mutable std::mutex m_lock;
    SDrehzahlExportSettings m_settings;
    bool m_new = true;
};

class CDrehzahlQuelleBasis;

namespace varnock {

// The speed export window of a source, filled by the window library. Main thread.
class VARNOCK_EXPORT SpeedExportWindows {
public:
    virtual ~SpeedExportWindows() = default;
    // Shows the window, or closes it when it is open.
    virtual void Toggle(CDrehzahlQuelleBasis& source) = 0;
    virtual bool IsOpen(CDrehzahlQuelleBasis const& source) const = 0;
    // The source ends: its window, if any, goes with it.
    virtual void Forget(CDrehzahlQuelleBasis const& source) = 0;
};

VARNOCK_EXPORT void RegisterSpeedExportWindows(SpeedExportWindows* windows);
VARNOCK_EXPORT SpeedExportWindows* GetSpeedExportWindows();

}  // namespace varnock

class VARNOCK_EXPORT CDrehzahlQuelleBasis : public CFueGroeBasis {
    DECLARE_DYNAMIC(CDrehzahlQuelleBasis)
public:
    CDrehzahlQuelleBasis();
    ~CDrehzahlQuelleBasis() override;

    void Lookup(lookup::mode mode) override;
    long OnSpecialCreate() override;

    // Show the direction of rotation: one flag for the whole process.
    static bool ShowDirection();
    static void ShowDirection(bool on);
    // The pulses per revolution the base-order table gives the order source `reference` in the
    // mode (-1: the first mode of the tables), the order's whole part; 0 when it gives none, or
    // one below 1, beyond an int or not a number.
    static int BaseOrderPulses(int mode, int reference);

    CDrehzahlExportSettings& ExportSettings() { return m_exportSettings; }
    // Main thread: shows the speed export window, or closes it when it is open; false without
    // a window library.
    bool ToggleExportDialog();
    // Above user level 1: the control-value entries, then "Speed signal export..." and "Show rot.
    // direction".
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;
    bool IsExportDialogOpen() const;
    // Copies the source's pulses per revolution and the export units into the property records.
    bool SetUpSignalProperties();

    void InitExport(CSignalBase const& signal);
    void ExportSpeed(CDzPulsListe const& list, CSignalBase& signal);
    void ExportSpeedVariation(CDzPulsListe const& list, CSignalBase& signal);
    virtual void WriteSpeedToChannel(CDzPulsListe const& list, CSignalBase& signal, int channel, float factor);
    // Once per block after the current speed is set; true when a display packet left.
    bool AccumulateDisplay(float blockSeconds);

    int SourcePulsesPerRev() const { return m_sourcePulses; }
    float CurrentSpeed() const { return m_currentSpeed; }
    float Direction() const { return m_direction; }
    int SpeedChannel() const { return m_speedChannel; }
    int VariationChannel() const { return m_variationChannel; }
    bool ExportActive() const { return m_exportActive; }
    float HighPassCoefficient() const { return m_highPassCoefficient; }
    float VariationFactor() const { return m_variationFactor; }
    // The settings the worker works with.
    SDrehzahlExportSettings const& WorkingExport() const { return m_export; }

protected:
    void CheckTrainStates(CTrain const& train) override { OnTrainStates(train); }
    virtual void OnTrainStates(CTrain const& train);

    std::atomic<int> m_sourcePulses{60};
    float m_currentSpeed = 0.0f;
    float m_displaySum = 0.0f;
    float m_displayMinimum = 0.0f;
    float m_displayMaximum = 0.0f;
    int m_displayCount = 0;
    float m_direction = 1.0f;

private:
    CDrehzahlExportSettings m_exportSettings;
    SDrehzahlExportSettings m_export;
    bool m_exportActive = true;
    unsigned m_exportResultId = 0;
    int m_speedChannel = -1;
    int m_variationChannel = -1;
    float m_highPassState = 0.0f;
    bool m_highPassReset = true;
    float m_highPassCoefficient = 0.99f;
    float m_variationFactor = 1.0f;
};
