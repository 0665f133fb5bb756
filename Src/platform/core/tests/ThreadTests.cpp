/*
 * Tests the thread functions against real threads: worker functions, message-driven thread classes
 * and plain CreateThread handles. Workers are mostly created suspended, so a test can switch off
 * m_bAutoDelete or duplicate the handle before the thread can end and delete its object. The test
 * then resumes the thread, waits on its handle and reads the exit code, which carries the result.
 * With auto-delete off, the test deletes the object itself after the wait. A Gate holds a worker
 * at a known point, so both the running and the ended state can be observed.
 */
#include "platform/core/Errors.h"
#include "platform/core/Sync.h"
#include "platform/core/Thread.h"
#include "platform/core/Wnd.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// Reads the name the kernel holds for a thread of this process. The task directory goes away with
// the thread, so the thread must still be alive; otherwise the result is an empty string.
static std::string CommOf(DWORD threadId) {
    std::ifstream file("/proc/self/task/" + std::to_string(threadId) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// Thread classes live outside the anonymous namespace: run-time classes are looked up by name.
static const UINT kWork = WM_APP + 40;

// The exit code is 100 plus the sum of the received wParams, so it shows both that the messages
// arrived and that ExitInstance ran.
class CCountingUiThread : public CWinThread {
    DECLARE_DYNCREATE(CCountingUiThread)
public:
    BOOL InitInstance() override { return TRUE; }
    int ExitInstance() override { return 100 + received; }

    int received = 0;
    std::string comm;

protected:
    void OnWork(WPARAM wParam, LPARAM) {
        received += static_cast<int>(wParam);
        // Read from inside the handler because the kernel's entry for the thread is gone by the
        // time the test can look at the result.
        comm = CommOf(GetCurrentThreadId());
        if (received >= 3)
            PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CCountingUiThread, CWinThread)

BEGIN_MESSAGE_MAP(CCountingUiThread, CWinThread)
ON_THREAD_MESSAGE(kWork, OnWork)
END_MESSAGE_MAP()

class CRefusingThread : public CWinThread {
    // InitInstance returns FALSE, so the message loop is not entered and the 9 from ExitInstance
    // is what the thread ends with.
    DECLARE_DYNCREATE(CRefusingThread)
public:
    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override { return 9; }
};
IMPLEMENT_DYNCREATE(CRefusingThread, CWinThread)

namespace {

struct Gate {
    // A manual-reset event without a signal: once set it stays set, so it makes no difference
    // whether the worker reaches its wait before or after SetEvent.
    HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> runs{0};
    ~Gate() { CloseHandle(release); }
};

// The count goes up before the wait, so runs tells whether the thread has started even while it is
// held. The Gate lives on the test's stack and must outlast the thread.
UINT WaitForGate(LPVOID parameter) {
    auto* gate = static_cast<Gate*>(parameter);
    ++gate->runs;
    WaitForSingleObject(gate->release, INFINITE);
    return 17;
}

TEST(Threads, HandleIsSignalledWhenTheThreadEndsAndKeepsItsExitCode) {
    Gate gate;
    CWinThread* thread = AfxBeginThread(WaitForGate, &gate, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Must happen before ResumeThread. Otherwise the object could delete itself at the thread's
    // end, and the later uses of m_hThread and the delete below would touch freed memory.
    thread->m_bAutoDelete = FALSE;
    EXPECT_NE(thread->m_nThreadID, 0u);
    thread->ResumeThread();

    // The gate is still closed, so 30 ms pass without a signal and the exit code reads
    // STILL_ACTIVE. After SetEvent the same handle gives 17, the return value of WaitForGate.
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 30), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    SetEvent(gate.release);
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 17u);
    EXPECT_EQ(gate.runs.load(), 1);
    delete thread;
}

TEST(Threads, DuplicatedHandleStaysWaitableAfterTheThreadObjectDeletedItself) {
    Gate gate;
    CWinThread* thread = AfxBeginThread(WaitForGate, &gate, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(thread->m_bAutoDelete);
    HANDLE duplicate = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &duplicate, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    // The handle value is copied while the object still exists. After ResumeThread the test no
    // longer touches thread, since the object may delete itself as soon as the gate opens.
    const HANDLE original = thread->m_hThread;
    thread->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(duplicate, 30), WAIT_TIMEOUT);

    SetEvent(gate.release);  // the object deletes itself and closes its own handle
    EXPECT_EQ(WaitForSingleObject(duplicate, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(duplicate, &code));
    EXPECT_EQ(code, 17u);
    // The thread may be signalled as ended a moment before its object closes the handle, so the
    // test polls until the closed handle gives WAIT_FAILED.
    platform::testing::Eventually([&] { return WaitForSingleObject(original, 0) == WAIT_FAILED; });
    EXPECT_EQ(WaitForSingleObject(original, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(duplicate, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(duplicate));
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
    Gate gate;
    // The gate is open from the start, so nothing but the suspension can keep runs at 0.
    SetEvent(gate.release);
    CWinThread* thread = AfxBeginThread(WaitForGate, &gate, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    // Both calls return the suspend count from before the call. CREATE_SUSPENDED gives 1 and
    // SuspendThread raises it to 2; the first ResumeThread returns 2 and leaves 1, and the second
    // returns 1 and lets the thread run.
    EXPECT_EQ(thread->SuspendThread(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(gate.runs.load(), 0);
    EXPECT_EQ(thread->ResumeThread(), 2u);
    EXPECT_EQ(gate.runs.load(), 0);
    EXPECT_EQ(thread->ResumeThread(), 1u);
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(gate.runs.load(), 1);
    delete thread;
}

TEST(Threads, ThreadNamesAreVisibleToTheSystemCutAtWholeCharacters) {
    struct Case {
        const wchar_t* name;
        std::string comm;
    };
    // The kernel keeps 15 bytes of a name. "MeasureWorkerTh" is exactly 15, while "Abtastfrequenz"
    // is 14 because half of a two-byte character may not be kept.
    const Case cases[] = {
        {L"Acquisition", "Acquisition"},
        {L"MeasureWorkerThreadLong", "MeasureWorkerTh"},
        // 'ü' takes bytes 15 and 16: it goes whole.
        {L"Abtastfrequenzüberwachung", "Abtastfrequenz"},
        {L"Prüfstand", "Prüfstand"},
    };
    for (const Case& c : cases) {
        std::string seen;
        // A fresh thread per name, so the test thread is not renamed. The join makes seen readable
        // without a lock.
        std::thread([&] {
            platform::SetThreadName(c.name);
            seen = CommOf(GetCurrentThreadId());
        }).join();
        EXPECT_EQ(seen, c.comm) << "name " << c.comm;
    }
}

TEST(Threads, UserInterfaceThreadHandlesThreadMessagesUntilQuit) {
    auto* thread = static_cast<CCountingUiThread*>(
        AfxBeginThread(RUNTIME_CLASS(CCountingUiThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    // The queue exists once AfxBeginThread returns, so nothing posted now is lost.
    EXPECT_TRUE(thread->PostThreadMessage(kWork, 1, 0));
    EXPECT_TRUE(thread->PostThreadMessage(kWork, 2, 0));
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    // The wParams 1 and 2 add up to 3, which makes OnWork post the quit message; ExitInstance then
    // returns 100 + 3.
    EXPECT_EQ(code, 103u);
    // The thread carries its class name, cut to 15 bytes.
    EXPECT_EQ(thread->comm, "CCountingUiThre");
    delete thread;
}

TEST(Threads, FailedInitInstanceEndsWithExitInstanceCode) {
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CRefusingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 9u);
    delete thread;
}

TEST(Threads, BeginThreadRejectsClassesThatAreNoThreads) {
    // CWnd has a run-time class but does not derive from CWinThread, so it is refused with a null
    // pointer, as is a null thread function.
    EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);
    EXPECT_EQ(AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr), nullptr);
}

struct Seen {
    CWinThread* thread = nullptr;
    CWnd* mainWnd = nullptr;
    // Starts as true, so a false at the end proves that the worker wrote it.
    bool main = true;
};

UINT RecordThread(LPVOID parameter) {
    auto* seen = static_cast<Seen*>(parameter);
    seen->thread = AfxGetThread();
    seen->mainWnd = AfxGetMainWnd();
    seen->main = platform::IsMainThread();
    // Ends the thread here with code 55, so no return follows. FALSE leaves the thread object
    // alive for the test, which still compares and deletes it.
    AfxEndThread(55, FALSE);
}

TEST(Threads, WorkerSeesItsThreadObjectAndTheProgramsMainWindow) {
    CWnd mainWnd;
    AfxSetMainWnd(&mainWnd);
    Seen seen;
    CWinThread* thread = AfxBeginThread(RecordThread, &seen, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    // mainWnd is a local object, so the global pointer to it is cleared once the worker has
    // finished with it.
    AfxSetMainWnd(nullptr);
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 55u);
    EXPECT_EQ(seen.thread, thread);
    EXPECT_EQ(seen.mainWnd, &mainWnd);
    EXPECT_FALSE(seen.main);
    EXPECT_TRUE(platform::IsMainThread());
    // The test thread was not started through AfxBeginThread and has no thread object, while the
    // worker saw its own.
    EXPECT_EQ(AfxGetThread(), nullptr);
    delete thread;
}

// Hands the pointer's number back as the exit code, so the 42 passed in shows that the parameter
// arrived.
DWORD WINAPI PlainThread(LPVOID parameter) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter)); }

TEST(Threads, PlainThreadHandleGivesIdExitCodeAndCloses) {
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, PlainThread, reinterpret_cast<LPVOID>(uintptr_t{42}), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(GetThreadId(thread), id);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
    // Cleared first, so the error code read below can only come from the call on the closed
    // handle.
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

UINT RecordOwnId(LPVOID parameter) {
    static_cast<std::atomic<DWORD>*>(parameter)->store(GetCurrentThreadId());
    return 0;
}

// The creator reads the thread object's id while the thread starts up: it is set before the
// thread runs and the thread does not write it again (under ThreadSanitizer a write shows).
TEST(Threads, ThreadIdIsSetBeforeTheThreadRunsAndReadableWhileItStarts) {
    // Repeated 20 times, since a thread's start overlaps with the read of the id differently from
    // run to run.
    for (int round = 0; round < 20; ++round) {
        std::atomic<DWORD> seen{0};
        CWinThread* thread = AfxBeginThread(RecordOwnId, &seen, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(thread, nullptr);
        thread->m_bAutoDelete = FALSE;
        const DWORD before = thread->m_nThreadID;
        thread->ResumeThread();
        const DWORD during = thread->m_nThreadID;
        ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
        EXPECT_NE(before, 0u);
        EXPECT_EQ(during, before);
        EXPECT_EQ(seen.load(), before);
        delete thread;
    }
}

TEST(Threads, PrioritiesAreRecordedAndUnknownOnesRefused) {
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_TIME_CRITICAL);
    EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 7));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Puts the test thread back to normal priority for the tests that run after this one.
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
}

}  // namespace
