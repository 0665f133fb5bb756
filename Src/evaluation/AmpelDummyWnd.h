#pragma once
// The traffic-light module's hidden timer window: a disabled window under the main window,
// never shown and never focused, on which the module starts one-shot timers. When its own timer
// fires, the window stops it and calls the module's SignalEnded; other timers get the default
// handling.
// Lives on the thread that made it (the main thread).

#include "platform/core/Wnd.h"

#include "evaluation/VerdanExport.h"

// What the window calls when its timer fires: the traffic-light module.
class VERDAN_EXPORT CAmpelTimerClient {
public:
    virtual void SignalEnded() = 0;

protected:
    ~CAmpelTimerClient() = default;
};

class VERDAN_EXPORT CAmpelDummyWnd : public CWnd {
public:
    // Creates the window at once; the module must outlive it.
    explicit CAmpelDummyWnd(CAmpelTimerClient* module);
    ~CAmpelDummyWnd() override;

    // (Re)starts the timer with the current id and keeps the id the system returns; a pending
    // period is replaced.
    void StartTimer(unsigned int milliseconds);
    UINT_PTR TimerId() const { return m_timerId; }

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CAmpelTimerClient* m_module;
    UINT_PTR m_timerId = 1;
};
