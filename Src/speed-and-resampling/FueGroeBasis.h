#pragma once
// The base of every module that generates a control value (a speed, a time, a level): its
// application signal, registered so that no two modules generate the same one, the channel
// search in a signal, and the display of the value, throttled to one packet per 0.07 s of signal
// time on the worker side and smoothed on the main thread. Processing runs on the worker thread
// of the control-value container; settings and the display belong to the main thread.

#include "processing-modules/ProcModuleBase.h"

#include "Runcible/SimpleDataPacket.h"

#include <atomic>
#include <cstdint>
#include "speed-and-resampling/VarnockExport.h"

class CSignalBase;

class VARNOCK_EXPORT CFueGroeBasis : public CProcModuleBase {
    DECLARE_DYNAMIC(CFueGroeBasis)
public:
    CFueGroeBasis();
    ~CFueGroeBasis() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    // The gauge's state: "-DialogOffen" in the preferences, with its pane and position.
    long OnSpecialCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    // The gauge names the signal of the new type; its playback mark follows the messages sea.
    long OnInsertCandidate(wchar_t const* type) override;
    // The user-interface command closes an open gauge, else opens it as the popup does.
    void OnUserIfCommand(int id) override;
    void OnUpdateUserIfCommand(int id, CCmdUI* command) override;
    // "Show instrument", "Options..." and "Verbose" (ids 1 to 3 after the menu's own entries).
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;
    // The settings window, above user level 0.
    virtual void OpenSettingsDialog();
    // The gauge window; with the gauge open already, the settings window as well.
    void OnPopupDialog() override;

    // The id, -1 none; readable from any thread.
    int AppSignal() const { return m_appSignal.load(); }
    bool IsEnabled() const { return m_enabled.load(); }
    // Makes the module the generator of the id through the registry; false, with a warning and
    // the previous id kept, when another module generates it. -1 releases the current id.
    bool AssignAppSignal(int id);
    // What the settings dialog's apply hands over: the new id goes through the registry as well,
    // and a restart is due when it was taken.
    bool ApplySettingsSignal(int id);
    // The Y channel that carries the module's signal; false (index unchanged) when none does.
    bool FindInputChannel(CSignalBase const& signal);
    int InputChannel() const { return m_channel; }
    // The first Y channel that carries the id (plain channels by their signal, coded channels by
    // either of their two ids); -1 when none or for -1.
    static int ChannelOf(CSignalBase const& signal, int id);
    void InitFromSignal(CSignalBase const& signal);
    // 1 / the X spacing of the signal; 0 for a spacing that is no positive number or whose
    // rate is not finite.
    void TakeSampleRate(CSignalBase const& signal);

    // Display packets to the main thread; each reloads the countdown.
    void DisplayValue(float v);
    void DisplayValueRange(float v, float minimum, float maximum);
    void ClearDisplay();

    // Main thread: the display packets, smoothed by the display behaviour (0 none, 1 always,
    // 2 falling values only).
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;
    void SetDisplayBehaviour(int behaviour) { m_displayBehaviour = behaviour; }
    // What the display shows: kind 0 nothing, 1 a value, 2 a value with its range.
    int ShownKind() const { return m_shownKind; }
    float ShownValue() const { return m_shown; }
    float ShownMinimum() const { return m_shownMinimum; }
    float ShownMaximum() const { return m_shownMaximum; }

    // What the display pane shows instead of its own: a measuring-unit code in place of the
    // signal's unit and a colour scheme; -1 each when none.
    void SetDisplayUnit(int code) { m_displayUnit = code; }
    int DisplayUnit() const { return m_displayUnit; }
    void SetDisplayScheme(int scheme) { m_displayScheme = scheme; }
    int DisplayScheme() const { return m_displayScheme; }

    float SampleRate() const { return m_sampleRate; }
    unsigned LastSignalId() const { return m_lastSignalId; }
    float DisplayCountdown() const { return m_countdown; }
    bool RefreshDue() const { return m_refresh.load(); }
    void RequestRefresh() { m_refresh.store(true); }
    int Mode() const { return m_mode; }
    bool Verbose() const { return m_verbose.load(); }
    void SetVerbose(bool on) { m_verbose.store(on); }

    // The container's calls, on the worker thread.
    virtual void CheckTrainStates(CTrain const&) {}
    // Clears the gauge's playback mark.
    virtual void OnRemoveCandidate(unsigned long);
    virtual void ReadModeTables(int mode) { m_mode = mode; }
    // Every override calls this first.
    virtual void ProcessSignal(CSignalBase& signal, CTrain& train) = 0;
    // The container hands every train without a signal here on the worker thread: state changes
    // first.
    void TrainData(CTrain const& train) { OnTrainDataProtected(train); }

protected:
    void OnTrainData(CTrain const& train) override { CheckTrainStates(train); }
    // The key "<module name><suffix>".
    CString Key(wchar_t const* suffix) const;
    // Sends the display packet with the given kind and values.
    void SendDisplay(int kind, float v, float minimum, float maximum);
    // 0 stores the gauge's state, 1 restores it.
    long OnPreferences(unsigned long number, void const*, wchar_t const*, void const*);

    std::atomic<int> m_appSignal{-1};
    std::atomic<bool> m_enabled{true};
    float m_testValue = 0.0f;
    float m_testSecond = 1.0f;
    float m_sampleRate = 1.0f;
    unsigned m_lastSignalId = 0;
    std::atomic<bool> m_refresh{false};
    int m_mode = -1;
    std::atomic<bool> m_verbose{false};
    int m_channel = -1;
    float m_displayInterval = 0.07f;
    float m_countdown = 0.0f;
    float m_timeConstant = 0.3f;

private:
    // Main-thread smoothing.
    float m_weightOld = 0.5f;
    float m_weightNew = 0.5f;
    float m_smoothed = 0.0f;
    int m_displayBehaviour = 0;
    int m_displayUnit = -1;
    int m_displayScheme = -1;
    int m_shownKind = 0;
    float m_shown = 0.0f;
    float m_shownMinimum = 0.0f;
    float m_shownMaximum = 0.0f;
    CSimpleDataPacket m_packet;
};
