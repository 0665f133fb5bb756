#include "Runcible/ThreadController.h"

#include "Fundrel/CriticalSection.h"
#include "platform/core/Handles.h"
#include "platform/core/Thread.h"

const char* CThreadController::CThreadControllerException::what() const noexcept {
    return "Unspecific CThreadController::CThreadControllerException";
}

const char* CThreadController::CThreadControllerShutdown::what() const noexcept {
    return "CThreadController::CThreadControllerShutdown: Someone should shut down my Thread...";
}

CThreadController::CThreadController()
    : m_stopTimeout(3000), m_inputEvent(FALSE, FALSE), m_pleaseExitEvent(FALSE, FALSE), m_thread(nullptr),
      m_threadHandle(nullptr) {}

CThreadController::~CThreadController() {
    if (!m_thread)
        return;
    TRACE(L"CThreadController: Worker-Thread nicht beendet!\n");
    CThreadControllerRegistry::Object().Release(m_thread);
    // A thread that still runs keeps using its thread object, so only an ended one is freed.
    if (WaitForThreadToExit(0))
        ForgetThread();
}

bool CThreadController::WaitForThreadToExit(DWORD milliseconds) {
    if (!m_thread)
        return true;
    return WaitForSingleObject(m_threadHandle, milliseconds) == WAIT_OBJECT_0;
}

bool CThreadController::CheckEvent(CEvent& event) { return WaitForSingleObject(event.m_hObject, 0) == WAIT_OBJECT_0; }

bool CThreadController::CheckEventNoHeisenberg(CEvent& event) {
    if (!CheckEvent(event))
        return false;
    event.SetEvent();
    return true;
}

bool CThreadController::Launch(const CString& name) {
    if (m_thread && !WaitForThreadToExit(0))
        return true;
    if (m_thread)
        ForgetThread();
    m_pleaseExitEvent.ResetEvent();
    m_threadName = name;
    CWinThread* thread = AfxBeginThread(&CThreadController::_Thread, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!thread) {
        TRACE(L"CThreadController: Worker-Thread '%s' konnte nicht gestartet werden\n",
              static_cast<const wchar_t*>(name));
        return false;
    }
    // The controller owns the thread object, so Suspend and Resume stay valid after the end.
    thread->m_bAutoDelete = FALSE;
    m_thread = thread;
    m_threadHandle = platform::RegisterHandle(platform::LookupHandle(thread->m_hThread));
    // Listed before it runs: a body that ends at once must not leave a stale entry behind.
    CThreadControllerRegistry::Object().Register(thread, name);
    thread->ResumeThread();
    return true;
}

bool CThreadController::Terminate() {
    if (!m_thread)
        return true;
    if (!WaitForThreadToExit(0)) {
        m_pleaseExitEvent.SetEvent();
        m_inputEvent.SetEvent();
        if (WaitForSingleObject(m_threadHandle, m_stopTimeout) != WAIT_OBJECT_0) {
            TRACE(L"CThreadController: ACHTUNG, Worker-Thread lässt sich nicht beenden!\n");
            return false;
        }
    }
    ForgetThread();
    return true;
}

void CThreadController::ForgetThread() {
    delete m_thread;
    m_thread = nullptr;
    CloseHandle(m_threadHandle);
    m_threadHandle = nullptr;
}

bool CThreadController::WaitForInputData(DWORD milliseconds) {
    if (WaitForSingleObject(m_inputEvent.m_hObject, milliseconds) != WAIT_OBJECT_0)
        return false;
    if (CheckEvent(m_pleaseExitEvent))
        throw CThreadControllerShutdown();
    return true;
}

bool CThreadController::Resume() {
    if (!m_thread)
        return false;
    return m_thread->ResumeThread() < 2;
}

bool CThreadController::Suspend() {
    if (!m_thread)
        return true;
    return m_thread->SuspendThread() != 0;
}

UINT CThreadController::_Thread(LPVOID controller) {
    ASSERT(controller != nullptr);
    auto* self = static_cast<CThreadController*>(controller);
    platform::SetThreadName(self->m_threadName);
    return self->SafeThread();
}

UINT CThreadController::SafeThread() {
    UINT exitCode = 0;
    try {
        exitCode = Thread();
    } catch (const CThreadControllerShutdown&) {
        exitCode = 0;
    }
    CThreadControllerRegistry::Object().Release(AfxGetThread());
    return exitCode;
}

CThreadControllerRegistry& CThreadControllerRegistry::Object() {
    // Never destroyed: a worker that outlives the program's static objects still unlists itself.
    static auto* registry = new CThreadControllerRegistry;
    return *registry;
}

CThreadControllerRegistry::CThreadControllerRegistry(const CThreadControllerRegistry& other)
    : m_threads(other.Threads()) {}

CThreadControllerRegistry& CThreadControllerRegistry::operator=(const CThreadControllerRegistry& other) {
    if (&other == this)
        return *this;
    Map copy = other.Threads();
    CCriticalSectionLock lock(m_lock);
    m_threads = std::move(copy);
    return *this;
}

void CThreadControllerRegistry::Register(CWinThread* thread, const CString& name) {
    if (!thread)
        return;
    CCriticalSectionLock lock(m_lock);
    m_threads[static_cast<int>(thread->m_nThreadID)] = Entry(thread, name);
}

void CThreadControllerRegistry::Release(CWinThread* thread) {
    if (!thread)
        return;
    CCriticalSectionLock lock(m_lock);
    m_threads.erase(static_cast<int>(thread->m_nThreadID));
}

CThreadControllerRegistry::Map CThreadControllerRegistry::Threads() const {
    CCriticalSectionLock lock(m_lock);
    return m_threads;
}
