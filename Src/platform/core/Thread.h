#pragma once
// CWinThread and AfxBeginThread: worker threads (a function) and user-interface threads (a
// class with InitInstance, a message loop in Run, ExitInstance). Every thread carries a name
// visible in ps and gdb; its handle is a kernel object that becomes signalled when it ends.

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/PlatformCoreExport.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID);
using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STACK_SIZE_PARAM_IS_A_RESERVATION = 0x00010000;
constexpr DWORD STILL_ACTIVE = 259;

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

class PLATFORMCORE_EXPORT CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    // A user-interface thread (derived class with InitInstance) ...
    CWinThread();
    // ... or a worker thread running a function.
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    // Closes the thread handle (waiters holding a duplicate of it are unaffected).
    ~CWinThread() override;

    // Starts the thread; returns once it runs (with CREATE_SUSPENDED: once it waits for
    // ResumeThread). The thread's queue exists by then, so PostThreadMessage works at once.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    // Suspend counts as on Windows; a thread stops only while created suspended and not yet
    // resumed (SuspendThread of a running thread fails with ERROR_NOT_SUPPORTED).
    DWORD ResumeThread();
    DWORD SuspendThread();
    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    operator HANDLE() const { return m_hThread; }

    // The user-interface thread's life: InitInstance; when it returns TRUE, Run pumps
    // messages until WM_QUIT; then ExitInstance gives the exit code.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Called when the thread ends with m_bAutoDelete set: deletes the object.
    virtual void Delete();
    virtual CWnd* GetMainWnd();

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;
    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    MSG m_msgCur{};
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

// Starts a worker thread running pfnThreadProc(pParam), or a user-interface thread of a
// dynamically creatable CWinThread class. Null when the thread cannot be started. The object
// deletes itself when the thread ends unless m_bAutoDelete is cleared (create suspended for
// that, then ResumeThread).
PLATFORMCORE_EXPORT CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                               int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                               DWORD dwCreateFlags = 0,
                                               LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
PLATFORMCORE_EXPORT CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                               UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                               LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling CWinThread-started thread with an exit code (unwinds its stack).
[[noreturn]] PLATFORMCORE_EXPORT void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The CWinThread of the calling thread; null on threads not started through CWinThread.
PLATFORMCORE_EXPORT CWinThread* AfxGetThread();

// Plain threads (thread function returning the exit code); the handle is closed by CloseHandle.
PLATFORMCORE_EXPORT HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                        LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                        DWORD dwCreationFlags, LPDWORD lpThreadId);
PLATFORMCORE_EXPORT DWORD ResumeThread(HANDLE hThread);
PLATFORMCORE_EXPORT BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
PLATFORMCORE_EXPORT DWORD GetThreadId(HANDLE thread);
// Kernel thread id (as ps -L and gdb show it).
PLATFORMCORE_EXPORT DWORD GetCurrentThreadId();
PLATFORMCORE_EXPORT DWORD GetCurrentProcessId();
// The name of this computer on the network (empty when the system gives none).
PLATFORMCORE_EXPORT CString GetComputerName();
// A pseudo handle meaning "the calling thread" for the priority functions.
PLATFORMCORE_EXPORT HANDLE GetCurrentThread();
// Priorities are recorded per thread and reported back; scheduling is left to the system.
PLATFORMCORE_EXPORT BOOL SetThreadPriority(HANDLE hThread, int nPriority);
PLATFORMCORE_EXPORT int GetThreadPriority(HANDLE hThread);

namespace platform {

// Names the calling thread (first 15 bytes of UTF-8, the kernel's limit).
PLATFORMCORE_EXPORT void SetThreadName(const wchar_t* name);
// Marks the calling thread as the program's main (GUI) thread.
PLATFORMCORE_EXPORT void SetMainThread();
// The thread marked by SetMainThread, else the first thread that used the platform.
PLATFORMCORE_EXPORT DWORD MainThreadId();
PLATFORMCORE_EXPORT bool IsMainThread();
// Makes an object the calling thread's CWinThread (AfxGetThread), for a thread not started
// through CWinThread: the application object of the main thread, for one.
PLATFORMCORE_EXPORT void SetCurrentThreadObject(CWinThread* thread);

}  // namespace platform
