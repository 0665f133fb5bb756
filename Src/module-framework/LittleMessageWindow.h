#pragma once
// Hidden windows on the main thread. CLittleMessageWindow issues one prepared dispatcher command
// on each timer tick and on each private message. Posting the message is the way for a worker
// thread to make the main thread send the command; the number the message carries replaces the
// stored number. CLittleTimerWindow calls a timer module on each tick.

#include "platform/core/CString.h"
#include "platform/core/Wnd.h"
#include "module-framework/NodaraExport.h"

class CCommandDispatcher;
class CTimerModule;

class NODARA_EXPORT CLittleMessageWindow : public CWnd {
    DECLARE_DYNAMIC(CLittleMessageWindow)
public:
    static constexpr UINT kPrivateMessage = WM_USER + 55;
    static constexpr UINT_PTR kTimerId = 42;
    // Room for the command's text, terminator included.
    static constexpr int kTextLength = 1000;

    CLittleMessageWindow();
    ~CLittleMessageWindow() override;

    // Main thread; the window is made once.
    void Create(CCommandDispatcher* dispatcher);
    // The text is copied (cut to 999 characters).
    void SetCallback(CString command, unsigned long number, void* data, wchar_t const* text);
    void SetNumArg(unsigned long number) { m_number = number; }
    // The prepared command, when one is set.
    void CallClient();

    // 0 without window or when the timer could not be started; a running timer is replaced.
    int StartTimer(int milliseconds);
    void StopTimer();
    int TimerRunning() const { return m_timerId != 0 ? 1 : 0; }

    // Any thread.
    void PostPrivateMeassge();
    void PostPrivateMeassge(unsigned long number);
    void SendNotifyPrivateMeassge();
    void SendNotifyPrivateMeassge(unsigned long number);

protected:
    LRESULT OnPrivateMessage(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CString m_command;
    CCommandDispatcher* m_dispatcher = nullptr;
    bool m_callbackSet = false;
    unsigned long m_number = 0;
    void* m_data = nullptr;
    wchar_t const* m_text = nullptr;
    wchar_t m_textBuffer[kTextLength] = {};
    UINT_PTR m_timerId = 0;
};

class NODARA_EXPORT CLittleTimerWindow : public CWnd {
    DECLARE_DYNAMIC(CLittleTimerWindow)
public:
    static constexpr UINT_PTR kTimerId = 107;

    CLittleTimerWindow();
    ~CLittleTimerWindow() override;

    // Main thread; the window is made once.
    void Create(CTimerModule* module);
    // 0 without window or when the timer could not be started; a running timer is replaced.
    int StartTimer(int milliseconds);
    // Periods beyond the timer's longest (about 24.8 days) and negative ones run at the longest.
    int StartTimerSeconds(int seconds);
    void StopTimer();
    int TimerRunning() const { return m_timerId != 0 ? 1 : 0; }

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR m_timerId = 0;
    CTimerModule* m_module = nullptr;
};
