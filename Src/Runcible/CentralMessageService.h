#pragma once
// The central message service runs work on the main thread on behalf of any thread: functions and
// callback packets scheduled for the next pass of the main thread's message loop, functions run
// synchronously, functions delayed to the next timer tick and functions called regularly at a
// period. A hidden message window on the main thread receives a schedule message and a tick
// message (first after 100 ms, then every 25 ms). Instances only keep the service alive: the
// first one starts it, the last one ends it.

#include "Runcible/SimpleDataPacket.h"

#include "platform/core/Wnd.h"

#include <functional>
#include "Runcible/RuncibleExport.h"

class RUNCIBLE_EXPORT CCmsMessageWindow : public CWnd {
    DECLARE_DYNAMIC(CCmsMessageWindow)
public:
    static constexpr UINT kScheduleMessage = WM_USER + 77;
    static constexpr UINT kTickMessage = WM_USER + 78;

    // Run for a schedule message without a function, and for a tick.
    std::function<void()> m_onSchedule;
    std::function<void()> m_onTick;

protected:
    // A non-zero first parameter is the address of a std::function<void()> to call.
    LRESULT OnSchedule(WPARAM wParam, LPARAM lParam);
    LRESULT OnTick(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class RUNCIBLE_EXPORT CCentralMessageService {
public:
    using Function = std::function<void()>;

    // The first instance must be made on the main thread, which runs a message loop.
    CCentralMessageService();
    CCentralMessageService(CCentralMessageService const&);
    CCentralMessageService& operator=(CCentralMessageService const&) { return *this; }
    ~CCentralMessageService();

    // Any thread. False when the service is not available or was stopped while the call waited
    // for room.
    static bool ScheduleMessage(Function const& function);
    static bool ScheduleMessage(CSimpleCallbackDataPacket const& packet);
    // Runs at the next tick.
    static bool ScheduleDelayedMessage(Function const& function);
    // Runs the function on the main thread and returns after it has run.
    static bool SendMessageW(Function const& function);

    // Main thread only. Periods in milliseconds; 0 or less makes an entry inactive.
    static unsigned int RegisterRegularCallback(Function const& function, int period, bool repeat);
    static bool UpdateRegularCallback(unsigned int id, int period, bool repeat);
    static bool UnRegisterRegularCallback(unsigned int id);

    // Discards everything queued.
    static void Reset();
    // No work is accepted any more; callers waiting for room are released.
    static void StopService();
    static bool Available();
};
