/*
 * Runs Windows-style threads and the CWinThread class on detached pthreads. StartThread hands a
 * body to ThreadMain, waits until the new thread has reported in, and returns a handle to a
 * ThreadObject, which carries the id, exit code and suspend count. CWinThread::CreateThread uses
 * the same path with RunThreadObject as the body, which runs either a plain procedure or
 * InitInstance and the message loop. AfxEndThread leaves by throwing ThreadExit, so both routes
 * finish in the same clean-up code. Start-up and suspend state is guarded by startLock, the end of
 * a thread by platform::LockWaits().
 */
#include "platform/core/Thread.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/Handles.h"
#include "platform/core/internal/Messaging.h"
#include "platform/core/Wnd.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The waitable side of a thread: signalled once the thread has ended.
class ThreadObject : public platform::KernelObject {
public:
    // The state is never reset and the asking thread does not matter, so any number of waits
    // succeed once the thread has ended.
    bool IsSignalled(DWORD) const override { return ended; }

    // Guarded by platform::LockWaits().
    bool ended = false;
    // Reads as STILL_ACTIVE until FinishThread stores the real code, so a thread that returns that
    // same value cannot be told from a running one by its exit code alone.
    DWORD exitCode = STILL_ACTIVE;

    std::atomic<DWORD> threadId{0};
    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};

    // Start-up hand-shake and the suspend count of a thread created suspended.
    std::mutex startLock;
    // Serves two waits: the creator waits for started, the new thread for suspendCount to reach 0.
    // Each wait checks its own condition, so a wake-up meant for the other side does no harm.
    std::condition_variable startChanged;
    bool started = false;
    bool running = false;  // past the suspended gate
    // Guarded by startLock, and only consulted at the gate in ThreadMain, before the body runs.
    DWORD suspendCount = 0;
};

// Allocated by StartThread and owned by ThreadMain as soon as pthread_create succeeds.
struct StartBlock {
    std::shared_ptr<ThreadObject> object;
    std::function<DWORD()> body;
};

// Thrown by AfxEndThread to unwind the thread's stack up to its start routine.
struct ThreadExit {
    UINT code;
};

thread_local CWinThread* t_threadObject = nullptr;
// Keeps the calling thread's ThreadObject alive even after every handle to it is closed. Threads
// not started here get one on demand in ThreadOf.
thread_local std::shared_ptr<ThreadObject> t_thread;
std::atomic<CWnd*> g_mainWnd{nullptr};
// Zero means that no thread has been marked; MainThreadId then falls back to the process id.
std::atomic<DWORD> g_mainThread{0};
std::atomic<CWinThread*> g_mainThreadObject{nullptr};

// Stands for whichever thread uses it, so handing it to another thread makes it mean that other
// thread. ThreadOf resolves it without a handle lookup.
HANDLE const kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// The code and the flag change under one lock, and the code is in place before waiters wake, so a
// waiter that then calls GetExitCodeThread gets the final value.
void FinishThread(ThreadObject& object, DWORD exitCode) {
    auto waits = platform::LockWaits();
    object.exitCode = exitCode;
    object.ended = true;
    object.WakeWaiters();
}

void* ThreadMain(void* argument) {
    std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(argument));
    ThreadObject& object = *start->object;
    t_thread = start->object;
    // Must be set before started is reported, because StartThread copies the id out right after
    // that.
    object.threadId = GetCurrentThreadId();
    // Also done before the creator is released, so that the queue is set up by the time anyone has
    // the id to post to, even while the thread is still held at the gate.
    platform::messaging::EnsureQueue();
    {
        std::unique_lock guard(object.startLock);
        object.started = true;
        object.startChanged.notify_all();
        // The condition is tested before sleeping: a thread not created suspended passes straight
        // through, and a resume that came earlier is not lost.
        object.startChanged.wait(guard, [&] { return object.suspendCount == 0; });
        object.running = true;
    }
    DWORD exitCode = 0;
    try {
        exitCode = start->body();
    } catch (const ThreadExit& exit) {
        exitCode = exit.code;
    }
    // The queue and windows go before waiters learn of the end, so they see a finished thread.
    platform::messaging::ReleaseQueue();
    FinishThread(object, exitCode);
    return nullptr;
}

// Starts a thread running `body`; returns its handle once the thread runs (or waits for
// ResumeThread), null when it cannot be started.
HANDLE StartThread(std::function<DWORD()> body, SIZE_T stackSize, DWORD flags, DWORD* threadId) {
    auto object = std::make_shared<ThreadObject>();
    // Needs no lock, as no other thread knows the object yet.
    object->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Nobody joins the pthread; its end is observed through the ThreadObject, so the system may
    // reclaim it by itself.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Zero keeps the default size. Smaller requests are raised to PTHREAD_STACK_MIN, below which
    // pthread_attr_setstacksize refuses the value.
    if (stackSize > 0)
        pthread_attr_setstacksize(&attributes, std::max<SIZE_T>(stackSize, PTHREAD_STACK_MIN));
    auto* start = new StartBlock{object, std::move(body)};
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, ThreadMain, start);
    pthread_attr_destroy(&attributes);
    // ThreadMain never ran, so the block still belongs to this function. pthread_create returns
    // its error code instead of setting errno, hence the explicit argument.
    if (error != 0) {
        delete start;
        platform::SetLastErrorFromErrno(error);
        return nullptr;
    }
    {
        // A suspended thread gets this far too, since it reports started before it waits at the
        // gate; the creator therefore never blocks on a later ResumeThread.
        std::unique_lock guard(object->startLock);
        object->startChanged.wait(guard, [&] { return object->started; });
    }
    if (threadId)
        *threadId = object->threadId;
    return platform::RegisterHandle(object);
}

std::shared_ptr<ThreadObject> ThreadOf(HANDLE handle) {
    if (handle == kCurrentThreadPseudoHandle) {
        if (!t_thread)
            t_thread = std::make_shared<ThreadObject>();
        // Refreshed on each use because a forked child inherits the object but has a new thread
        // id.
        t_thread->threadId = GetCurrentThreadId();
        return t_thread;
    }
    return platform::LookupHandleAs<ThreadObject>(handle);
}

// CreateThread has set m_hThread and m_nThreadID before the thread runs: the creator reads them
// meanwhile, so the thread leaves them alone.
DWORD RunThreadObject(CWinThread* thread) {
    t_threadObject = thread;
    DWORD exitCode = 0;
    // ThreadExit is caught here and not left to ThreadMain, so that the clean-up and Delete below
    // also run after AfxEndThread.
    try {
        // Without a procedure the object's own virtual methods are the body. Run ends by calling
        // ExitInstance itself, so ExitInstance is called directly only when InitInstance declines.
        if (thread->m_pfnThreadProc) {
            exitCode = thread->m_pfnThreadProc(thread->m_pThreadParams);
        } else {
            platform::SetThreadName(CString(thread->GetRuntimeClass()->m_lpszClassName));
            exitCode = static_cast<DWORD>(thread->InitInstance() ? thread->Run() : thread->ExitInstance());
        }
    } catch (const ThreadExit& exit) {
        exitCode = exit.code;
    }
    // Cleared before Delete, which may free the object; after that call `thread` must not be
    // touched, and only the local exit code is used.
    t_threadObject = nullptr;
    thread->Delete();
    return exitCode;
}

// Whole characters only: a cut sequence would show as garbage in ps.
std::string Utf8Prefix(const wchar_t* name, size_t limit) {
    return platform::CutUtf8(platform::WideToUtf8(name ? name : L""), limit);
}

}  // namespace

// ---- CWinThread ----

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
    if (m_hThread)
        CloseHandle(m_hThread);
    if (t_threadObject == this)
        t_threadObject = nullptr;
    // compare_exchange_strong needs a variable it can overwrite, and clears the global only if it
    // still points to this object.
    CWinThread* self = this;
    g_mainThreadObject.compare_exchange_strong(self, nullptr);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES) {
    // m_hThread is not reset when the thread ends, so one object starts at most one thread.
    if (m_hThread) {
        SetLastError(ERROR_INVALID_STATE);
        return FALSE;
    }
    CWinThread* self = this;
    // Suspended until m_hThread and m_nThreadID are set, so the thread never sees them unset.
    DWORD id = 0;
    HANDLE handle =
        StartThread([self] { return RunThreadObject(self); }, nStackSize, dwCreateFlags | CREATE_SUSPENDED, &id);
    if (!handle)
        return FALSE;
    m_hThread = handle;
    m_nThreadID = id;
    // Uses the local handle and touches no member afterwards: once resumed, the thread may finish
    // and delete this object. A caller that asked for CREATE_SUSPENDED has to resume it.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(handle);
    return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

// Works only while the thread is still held at its start; one past the gate is refused with
// ERROR_NOT_SUPPORTED. Returns the count before the call: a thread created suspended has 1, this
// returns 1 and leaves 2, and two resumes are then needed.
DWORD CWinThread::SuspendThread() {
    std::shared_ptr<ThreadObject> object = ThreadOf(m_hThread);
    if (!object)
        return static_cast<DWORD>(-1);
    std::lock_guard guard(object->startLock);
    if (object->running) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return static_cast<DWORD>(-1);
    }
    return object->suspendCount++;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }

BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

// A derived class must override this and return TRUE to reach Run; otherwise the thread goes
// straight to ExitInstance.
BOOL CWinThread::InitInstance() { return FALSE; }

// When the loop ends on WM_QUIT, that message is still in m_msgCur and its wParam is the code
// given to PostQuitMessage.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinThread::Run() {
    bool idle = true;
    LONG idleCount = 0;
    MSG peek{};
    for (;;) {
        // While the queue is empty, OnIdle is called with 0, 1, 2 and so on until it returns FALSE
        // or a message arrives. After a FALSE the loop blocks in PumpMessage instead of spinning.
        while (idle && !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Restarts the idle round from 0, but it begins only when the inner loop has drained
            // the queue.
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// TRUE means the message is used up and PumpMessage must not dispatch it. Messages without a
// window were posted to the thread, so they go to this object's message map.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr) {
        LRESULT result = 0;
        return DispatchMapMessage(pMsg->message, pMsg->wParam, pMsg->lParam, &result);
    }
    // The target window and then its parents may take the message first.
    for (HWND hwnd = pMsg->hwnd; hwnd;) {
        // The walk stops at the first window without a permanent CWnd, even if a parent further up
        // has one.
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (!wnd)
            break;
        if (wnd->PreTranslateMessage(pMsg))
            return TRUE;
        hwnd = wnd->GetParentHwnd();
    }
    return FALSE;
}

// GetMessageW has three outcomes; both WM_QUIT (FALSE) and an error (-1) end the loop in Run.
BOOL CWinThread::PumpMessage() {
    const BOOL got = ::GetMessageW(&m_msgCur, nullptr, 0, 0);
    if (got == FALSE || got == -1)
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG) { return FALSE; }

// Paints and caret blinks come without user input. If they counted, a blinking caret would keep
// triggering idle work, and idle work that repaints would trigger itself.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    constexpr UINT kCaretBlink = 0x0118;
    return pMsg->message != WM_PAINT && pMsg->message != kCaretBlink ? TRUE : FALSE;
}

void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

// ---- Starting threads ----

namespace {

// Takes ownership of `thread` and deletes it when the start fails. The thread is created suspended
// in every case, so its priority is recorded before the body runs.
CWinThread* BeginThread(CWinThread* thread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pfnThreadProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return BeginThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CObject* object = pThreadClass->CreateObject();
    if (!object) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return BeginThread(static_cast<CWinThread*>(object), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

// Unwinding by exception runs the destructors on the thread's stack. Only ThreadMain and
// RunThreadObject catch ThreadExit, so call this on a thread started here; a catch (...) on the
// way that does not rethrow would stop the exit. With bDelete false the CWinThread outlives its
// thread and the caller must delete it.
void AfxEndThread(UINT nExitCode, BOOL bDelete) {
    if (CWinThread* thread = t_threadObject; thread && !bDelete)
        thread->m_bAutoDelete = FALSE;
    throw ThreadExit{nExitCode};
}

// A thread with no CWinThread gets null, not the main thread's object.
CWinThread* AfxGetThread() {
    if (t_threadObject)
        return t_threadObject;
    return platform::IsMainThread() ? g_mainThreadObject.load() : nullptr;
}

// The calling thread's own window wins, then the one given to AfxSetMainWnd, then the main
// thread's, so worker threads without a window still find one.
CWnd* AfxGetMainWnd() {
    if (CWinThread* thread = AfxGetThread())
        if (CWnd* wnd = thread->GetMainWnd())
            return wnd;
    if (CWnd* wnd = g_mainWnd.load())
        return wnd;
    CWinThread* main = g_mainThreadObject.load();
    return main ? main->m_pMainWnd : nullptr;
}

void AfxSetMainWnd(CWnd* pWnd) { g_mainWnd = pWnd; }

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return StartThread([lpStartAddress, lpParameter] { return lpStartAddress(lpParameter); }, dwStackSize,
                       dwCreationFlags, lpThreadId);
}

// Returns the count before the call and never goes below 0. From 2 it returns 2 and leaves 1; the
// next call returns 1 and opens the gate.
DWORD ResumeThread(HANDLE hThread) {
    std::shared_ptr<ThreadObject> object = ThreadOf(hThread);
    if (!object)
        return static_cast<DWORD>(-1);
    std::lock_guard guard(object->startLock);
    const DWORD previous = object->suspendCount;
    if (previous > 0 && --object->suspendCount == 0)
        object->startChanged.notify_all();
    return previous;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    std::shared_ptr<ThreadObject> object = ThreadOf(hThread);
    if (!object || !lpExitCode) {
        if (object)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The lock FinishThread holds while it stores the code.
    auto waits = platform::LockWaits();
    *lpExitCode = object->exitCode;
    return TRUE;
}

DWORD GetThreadId(HANDLE thread) {
    std::shared_ptr<ThreadObject> object = ThreadOf(thread);
    return object ? object->threadId.load() : 0;
}

namespace {
// Bumped in a forked child, whose thread ids are new.
std::atomic<unsigned> g_forkGeneration{0};
const int g_forkWatch = pthread_atfork(nullptr, nullptr, [] { g_forkGeneration.fetch_add(1); });
}  // namespace

// Asked on every window call: kept per thread instead of a system call each time.
DWORD GetCurrentThreadId() {
    thread_local DWORD id = 0;
    thread_local unsigned generation = ~0u;
    const unsigned now = g_forkGeneration.load(std::memory_order_relaxed);
    // The starting value ~0u differs from the initial 0, so a thread's first call asks the kernel.
    // After a fork the child's counter has moved on, and the inherited id is replaced on the next
    // call.
    if (generation != now) {
        id = static_cast<DWORD>(syscall(SYS_gettid));
        generation = now;
    }
    return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentThread() { return kCurrentThreadPseudoHandle; }

// Accepts the range from lowest to highest plus the two outlying values; with the usual Windows
// numbers 2 and 15 pass and 3 does not. The value is stored for GetThreadPriority, and no
// scheduler call is made here.
BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
    const bool known = nPriority == THREAD_PRIORITY_IDLE || nPriority == THREAD_PRIORITY_TIME_CRITICAL ||
                       (nPriority >= THREAD_PRIORITY_LOWEST && nPriority <= THREAD_PRIORITY_HIGHEST);
    if (!known) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<ThreadObject> object = ThreadOf(hThread);
    if (!object)
        return FALSE;
    object->priority = nPriority;
    return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
    std::shared_ptr<ThreadObject> object = ThreadOf(hThread);
    return object ? object->priority.load() : THREAD_PRIORITY_ERROR_RETURN;
}

namespace platform {

void SetThreadName(const wchar_t* name) {
    // Linux thread names hold 16 bytes including the terminator, and pthread_setname_np rejects
    // longer ones instead of cutting them.
    constexpr size_t kKernelLimit = 15;
    pthread_setname_np(pthread_self(), Utf8Prefix(name, kKernelLimit).c_str());
}

void SetMainThread() { g_mainThread = GetCurrentThreadId(); }

DWORD MainThreadId() {
    const DWORD marked = g_mainThread.load();
    // The process's first thread has the process id as its thread id.
    return marked != 0 ? marked : static_cast<DWORD>(getpid());
}

bool IsMainThread() { return GetCurrentThreadId() == MainThreadId(); }

// Attaches an object to a thread that RunThreadObject did not start. On the main thread it is also
// published for other threads, so if SetMainThread is used it has to come first.
void SetCurrentThreadObject(CWinThread* thread) {
    t_threadObject = thread;
    if (IsMainThread())
        g_mainThreadObject = thread;
}

}  // namespace platform
