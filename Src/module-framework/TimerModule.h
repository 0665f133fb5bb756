#pragma once
// A module that sends a signal through its raw-data output wire "TimerOutput" at a regular
// interval or once a day at a set time. The value sent is an int of seconds: the interval, or the
// delay of the alarm-clock timer that fired. While the test-run control inhibits timers an
// inhibitable timer holds its signal back and sends it once when the inhibition ends. Settings
// live in the application sea under the module's name. Main thread only.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "module-framework/ModuleWindows.h"

#include <memory>
#include "module-framework/NodaraExport.h"

class CLittleTimerWindow;
class CModuleOutputWire;
class CTimerModule;

// The settings window of a timer module, made by the window library: the values it shows and
// edits, and the "Send signal now" button's state.
class NODARA_EXPORT CTimerModuleWindow : public nodara::ModuleWindow {
public:
    virtual void Close() = 0;
    virtual void EnableSendNow(bool enable) = 0;

    int m_unitIndex = 1;
    int m_intervalCount = 10;
    int m_timing = -1;
    int m_minute = 55;
    int m_hour = 11;
    int m_inhibitable = 0;
};

class NODARA_EXPORT CTimerModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CTimerModule)
public:
    enum Timing : int {
        TimingOff = 0,
        TimingInterval = 1,
        TimingAlarm = 2
    };

    CTimerModule();
    ~CTimerModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int) override { OnPopupDialog(); }
    long HelpId() override { return 0; }

    virtual void LookupParams(int mode);
    virtual long OnInhibitTimer(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    virtual void OnTimer();

    void ApplyDialog();
    void RunNowDialog();

    // Seconds from the time of day now to hour:minute, the next day when that is less than a
    // second away.
    static int AlarmDelay(int hour, int minute, int nowHour, int nowMinute, int nowSecond);
    // Seconds of the unit at the dialog's index (seconds, minutes, hours); 0 for another index.
    static int UnitSeconds(int index);

    int TimerRunning() const { return m_timerRunning; }
    int TickValue() const { return m_tickValue; }
    bool HeldBack() const { return m_heldBack; }
    bool Sending() const { return m_sending; }
    unsigned long Inhibited() const { return m_inhibited; }
    CModuleOutputWire* OutputWire() const { return m_outputWire; }
    // The settings window, made when first opened with the window library loaded; null before.
    CTimerModuleWindow* Dialog() const { return m_dialog.get(); }
    int Timing() const { return m_timing; }
    int IntervalCount() const { return m_intervalCount; }
    int IntervalUnit() const { return m_intervalUnit; }
    int Hour() const { return m_hour; }
    int Minute() const { return m_minute; }
    int Inhibitable() const { return m_inhibitable; }
    int Secured() const { return m_secured; }

protected:
    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    void StartTimer();
    void StopTimer();

private:
    void Send();
    void UpdateSendNow();

    std::unique_ptr<CLittleTimerWindow> m_timerWindow;
    CModuleOutputWire* m_outputWire = nullptr;
    std::unique_ptr<CTimerModuleWindow> m_dialog;
    int m_timerRunning = 0;
    int m_timing = TimingInterval;
    int m_intervalCount = 10;
    int m_intervalUnit = 60;
    int m_minute = 55;
    int m_hour = 11;
    int m_tickValue = 0;
    int m_inhibitable = 0;
    unsigned long m_inhibited = 0;
    bool m_heldBack = false;
    bool m_sending = false;
    int m_secured = 0;
};
