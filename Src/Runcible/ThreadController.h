#pragma once
// CThreadController: the base of every worker thread. A derived class supplies the body; the
// controller starts it under a name, asks it to stop through an exit event and waits a bounded
// time. CThreadControllerRegistry lists every running worker by thread id and name.

#include "platform/core/CString.h"
#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"

#include <exception>
#include <map>
#include <utility>
#include "Runcible/RuncibleExport.h"

class CWinThread;

class RUNCIBLE_EXPORT CThreadController {
public:
    class CThreadControllerException : public std::exception {
    public:
        const char* what() const noexcept override;
    };
    // Thrown by WaitForInputData when the exit event was signalled; SafeThread catches it.
    class CThreadControllerShutdown : public CThreadControllerException {
    public:
        const char* what() const noexcept override;
    };

    CThreadController();
    CThreadController(const CThreadController&) = delete;
    CThreadController& operator=(const CThreadController&) = delete;
    // Does not stop or wait for a thread that still runs: it only traces and unlists it.
    virtual ~CThreadController();

    // True when there is no thread or it ended within `milliseconds`.
    bool WaitForThreadToExit(DWORD milliseconds);
    bool ThreadHasTerminated() { return WaitForThreadToExit(0); }

    // Bodies put it first into their wait lists.
    CEvent& PleaseExitEvent() { return m_pleaseExitEvent; }

    // Polls without waiting; true when signalled (an automatic-reset event is consumed).
    static bool CheckEvent(CEvent& event);
    // As CheckEvent, but a signalled event is signalled again, so polling leaves it unchanged.
    static bool CheckEventNoHeisenberg(CEvent& event);

protected:
    // The thread body; runs on the worker.
    virtual UINT Thread() = 0;

    // Starts the body under `name` unless a thread is still running; always true.
    bool Launch(const CString& name);
    // Signals the exit and input events and waits up to m_stopTimeout; false when the thread
    // did not end in time (nothing is forced, the thread is kept).
    bool Terminate();

    HANDLE ThreadHandle() const { return m_threadHandle; }

    // Waits for m_inputEvent; false on time-out. Throws CThreadControllerShutdown when the exit
    // event was signalled meanwhile.
    bool WaitForInputData(DWORD milliseconds);

    bool Resume();
    bool Suspend();

    DWORD m_stopTimeout;
    CEvent m_inputEvent;
    CEvent m_pleaseExitEvent;
    CWinThread* m_thread;
    HANDLE m_threadHandle;

private:
    static UINT _Thread(LPVOID controller);
    UINT SafeThread();
    void ForgetThread();

    CString m_threadName;
};

// The process-wide list of running worker threads, by thread id.
class RUNCIBLE_EXPORT CThreadControllerRegistry {
public:
    using Entry = std::pair<CWinThread*, CString>;
    using Map = std::map<int, Entry>;

    static CThreadControllerRegistry& Object();

    CThreadControllerRegistry(const CThreadControllerRegistry& other);
    CThreadControllerRegistry& operator=(const CThreadControllerRegistry& other);

    // A second registration of the same id replaces the first.
    void Register(CWinThread* thread, const CString& name);
    void Release(CWinThread* thread);
    // A copy taken under the lock.
    Map Threads() const;

private:
    CThreadControllerRegistry() = default;

    Map m_threads;
    mutable CCriticalSection m_lock;
};
