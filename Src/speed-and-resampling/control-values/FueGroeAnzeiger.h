#pragma once
// The control-value display module: shows one control value (a speed or a value list of the
// stream) on a gauge. It finds the value in the trains that pass it, hands it to the main thread
// at most every 0.07 s of signal time, and asks the module that answers the display commands
// for the gauge's range, marks and limits.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/Signalieee32.h"

#include "Runcible/SimpleDataPacket.h"

#include "speed-and-resampling/control-values/GaugeState.h"

#include <atomic>
#include "speed-and-resampling/VarnockExport.h"

class CFueGroeAnzeiger;

namespace varnock {

// The gauge and settings windows of a display module, filled by the window library. Main thread.
class VARNOCK_EXPORT GaugeWindows {
public:
    virtual ~GaugeWindows() = default;
    virtual void Show(CFueGroeAnzeiger& module) = 0;
    // The gauge window's open state, pane and position for the preferences.
    virtual GaugeWindowState& State(CFueGroeAnzeiger& module) = 0;
    // The gauge's name and unit from the signal (-1: the window's title and "-").
    virtual void Signal(CFueGroeAnzeiger& module, int id) = 0;
    // A value (valid) or "no value".
    virtual void Value(CFueGroeAnzeiger& module, float value, bool valid) = 0;
    // Range, marks and limits that the answering module filled.
    virtual void Settings(CFueGroeAnzeiger& module, FueGroeAnzeigeInfo const& info) = 0;
    // While a WAV playback runs the gauge keeps its last value.
    virtual void Playback(CFueGroeAnzeiger& module, bool running) = 0;
    // The settings window: sensor only, no time resolution, no test mode.
    virtual void ShowOptions(CFueGroeAnzeiger& module) = 0;
    virtual void Forget(CFueGroeAnzeiger const& module) = 0;
};

VARNOCK_EXPORT void RegisterGaugeWindows(GaugeWindows* windows);
VARNOCK_EXPORT GaugeWindows* GetGaugeWindows();

}  // namespace varnock

class VARNOCK_EXPORT CFueGroeAnzeiger : public CProcModuleBase {
    DECLARE_DYNCREATE(CFueGroeAnzeiger)
public:
    static constexpr float kUpdateInterval = 0.07f;

    CFueGroeAnzeiger();
    ~CFueGroeAnzeiger() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    long OnSpecialCreate() override;
    long OnSpecialPostCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void LookupParams(int mode) override;
    // The answering module's own settings window, else (above user level 0) the sensor choice.
    virtual void OpenSettingsDialog();
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    int Source() const { return m_source.load(); }
    // Main thread (the settings window): a new source is read with the next train and named by
    // the gauge.
    void SetSource(int id);
    // The suffix of the preference key of the gauge window's open state.
    static constexpr wchar_t const* kOpenSuffix = L"-AnzeigeOffen";
    float BlockDuration() const { return m_blockDuration; }
    float Countdown() const { return m_countdown; }
    // What the main thread shows: the last value and whether it is valid.
    float ShownValue() const { return m_shown; }
    bool ShownValid() const { return m_shownValid; }
    unsigned Updates() const { return m_updates; }
    // Asks the display commands; true when a module filled the record.
    bool Request(wchar_t const* command, unsigned long number, FueGroeAnzeigeInfo& info);

protected:
    void OnTrainData(CTrain const& train) override;

private:
    long OnInsert(unsigned long, void const*, wchar_t const*, void const*);
    long OnNormalMode(unsigned long, void const*, wchar_t const*, void const*);
    long OnRemove(unsigned long, void const*, wchar_t const*, void const*);
    // 0: the open state, position and pane settings are stored; 1: they are loaded again.
    long OnPreferences(unsigned long, void const*, wchar_t const*, void const*);
    void Send(float value, bool valid);
    void ApplyRequest(wchar_t const* command, unsigned long number);

    std::atomic<int> m_source{-1};
    std::atomic<bool> m_reread{true};
    unsigned m_lastSignal = 0;
    float m_blockDuration = 0.08f;
    float m_countdown = 0.0f;
    CDzPulsListe m_listScratch;
    CFueGroeHopListe m_hopScratch;
    CSimpleDataPacket m_packet;
    float m_shown = 0.0f;
    bool m_shownValid = false;
    unsigned m_updates = 0;
};
