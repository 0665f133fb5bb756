#include "Runcible/CentralMessageService.h"

#include "Runcible/ThreadPipe.h"

#include "Fundrel/QueuedTimer.h"

#include "platform/core/TimerQueue.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CCmsMessageWindow, CWnd)

BEGIN_MESSAGE_MAP(CCmsMessageWindow, CWnd)
ON_MESSAGE(CCmsMessageWindow::kScheduleMessage, OnSchedule)
ON_MESSAGE(CCmsMessageWindow::kTickMessage, OnTick)
END_MESSAGE_MAP()

LRESULT CCmsMessageWindow::OnSchedule(WPARAM wParam, LPARAM) {
    if (wParam != 0) {
        auto const* function = reinterpret_cast<std::function<void()> const*>(wParam);
        if (*function)
            (*function)();
    } else if (m_onSchedule)
        m_onSchedule();
    return 1;
}

LRESULT CCmsMessageWindow::OnTick(WPARAM, LPARAM) {
    if (m_onTick)
        m_onTick();
    return 1;
}

namespace {

constexpr unsigned int kPipeSize = 1000;
constexpr unsigned long kFirstTickMs = 100;
constexpr int kTickMs = 25;
// A regular callback fires on the tick at which fewer than this many milliseconds remain.
constexpr int kTickSlackMs = 12;

using Function = CCentralMessageService::Function;

struct RegularEntry {
    Function function;
    int period;
    int countdown;
    bool repeat;
    unsigned int callbackId;
    bool running;
    bool removed;  // unregistered while its own call runs; erased when the call returns
};
using RegularList = std::list<RegularEntry>;

// Where a tick walking the regular list stands, so that removals during a callback keep it valid.
struct TickWalk {
    RegularList::iterator current;
    RegularList::iterator next;
};

struct ServiceState {
    std::mutex lifecycle;
    int instances = 0;
    std::atomic<bool> available{false};
    std::unique_ptr<CCmsMessageWindow> window;
    std::atomic<HWND> hwnd{nullptr};
    std::unique_ptr<CThreadPipeScdp> packets;
    std::unique_ptr<CThreadPipeVDel> functions;
    std::unique_ptr<CThreadPipeVDel> delayed;
    RegularList regular;
    std::vector<TickWalk*> walks;
    std::unique_ptr<CQueuedTimer> timer;
    // Drains running on the main thread, nested ones included (a callback that pumps messages).
    std::atomic<int> draining{0};
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

// Each element is copied before its call: a callback that pumps messages drains the pipe again,
// and the pipe's element stays valid only until the next NextOne.
template <class Pipe, class Call>
void DrainPipe(Pipe& pipe, Call call) {
    while (pipe.CheckDataPending()) {
        auto* element = pipe.NextOne();
        if (!element)
            break;
        auto const copy = *element;
        call(copy);
    }
}

// Nested drains run: a callback that waits and pumps messages (the command centre waiting for
// receipts) takes the work scheduled meanwhile.
void Drain() {
    ServiceState& s = State();
    ++s.draining;
    struct Clear {
        std::atomic<int>& depth;
        ~Clear() { --depth; }
    } clear{s.draining};
    do {
        DrainPipe(*s.packets, [](CSimpleCallbackDataPacket const& packet) { packet.CallDelegate(); });
        DrainPipe(*s.functions, [](Function const& function) {
            if (function)
                function();
        });
    } while (s.packets->CheckDataPending() || s.functions->CheckDataPending());
}

void Tick() {
    ServiceState& s = State();
    DrainPipe(*s.delayed, [](Function const& function) {
        if (function)
            function();
    });
    if (!s.available.load())
        return;

    TickWalk walk;
    s.walks.push_back(&walk);
    for (auto it = s.regular.begin(); it != s.regular.end(); it = walk.next) {
        walk.current = it;
        walk.next = std::next(it);
        RegularEntry& entry = *it;
        if (entry.removed || entry.period <= 0)
            continue;
        entry.countdown -= kTickMs;
        if (entry.countdown >= kTickSlackMs)
            continue;
        if (!entry.running) {
            entry.running = true;
            entry.function();
            entry.running = false;
        }
        if (entry.removed) {
            s.regular.erase(it);
            continue;
        }
        if (entry.repeat)
            entry.countdown += entry.period;
        else
            entry.period = 0;
    }
    s.walks.pop_back();
}

RegularList::iterator FindRegular(unsigned int id) {
    ServiceState& s = State();
    for (auto it = s.regular.begin(); it != s.regular.end(); ++it)
        if (it->callbackId == id && !it->removed)
            return it;
    return s.regular.end();
}

void PostTick() {
    if (HWND hwnd = State().hwnd.load())
        ::PostMessageW(hwnd, CCmsMessageWindow::kTickMessage, 0, 0);
}

void StartService(ServiceState& s) {
    s.packets = std::make_unique<CThreadPipeScdp>(kPipeSize);
    s.functions = std::make_unique<CThreadPipeVDel>(kPipeSize);
    s.delayed = std::make_unique<CThreadPipeVDel>(kPipeSize);
    s.window = std::make_unique<CCmsMessageWindow>();
    s.window->CreateEx(0, nullptr, L"CmsMessageWindow", WS_DISABLED, 0, 0, 12, 12, HWND_MESSAGE, nullptr);
    s.window->m_onSchedule = Drain;
    s.window->m_onTick = Tick;
    s.hwnd.store(s.window->GetSafeHwnd());
    // The tick only posts a message: it runs on the timer's own thread, no worker is woken for it.
    s.timer = std::make_unique<CQueuedTimer>(PostTick, kFirstTickMs, static_cast<unsigned long>(kTickMs),
                                             WT_EXECUTEINTIMERTHREAD);
    s.available.store(true);
}

void EndService(ServiceState& s) {
    CCentralMessageService::StopService();
    s.regular.clear();
    s.timer.reset();
    s.hwnd.store(nullptr);
    if (s.window) {
        s.window->DestroyWindow();
        s.window.reset();
    }
}

}  // namespace

CCentralMessageService::CCentralMessageService() {
    ServiceState& s = State();
    std::lock_guard lock(s.lifecycle);
    if (s.instances++ == 0)
        StartService(s);
}

CCentralMessageService::CCentralMessageService(CCentralMessageService const&) : CCentralMessageService() {}

CCentralMessageService::~CCentralMessageService() {
    ServiceState& s = State();
    std::lock_guard lock(s.lifecycle);
    if (--s.instances == 0)
        EndService(s);
}

bool CCentralMessageService::Available() {
    ServiceState& s = State();
    HWND const hwnd = s.hwnd.load();
    return s.available.load() && hwnd && ::IsWindow(hwnd);
}

namespace {

// A schedule message is posted when the pipe was empty: otherwise the drain that will take the
// earlier entries takes this one too, since it runs until both pipes are empty.
// The pipe is reached only once the service is known to be there: without it there is none.
template <class PipeOwner, class Element>
bool Schedule(PipeOwner const& pipe, Element const& element) {
    if (!CCentralMessageService::Available())
        return false;
    int const before = pipe->Push(&element, true);
    if (before < 0)
        return false;
    // While a drain runs (maybe one that waits inside a callback), every entry is posted for, so
    // that a nested message loop gets to it.
    if (before == 0 || State().draining > 0)
        ::PostMessageW(State().hwnd.load(), CCmsMessageWindow::kScheduleMessage, 0, 0);
    return true;
}

}  // namespace

bool CCentralMessageService::ScheduleMessage(Function const& function) { return Schedule(State().functions, function); }

bool CCentralMessageService::ScheduleMessage(CSimpleCallbackDataPacket const& packet) {
    return Schedule(State().packets, packet);
}

bool CCentralMessageService::ScheduleDelayedMessage(Function const& function) {
    if (!Available())
        return false;
    return State().delayed->Push(&function, true) >= 0;
}

bool CCentralMessageService::SendMessageW(Function const& function) {
    if (!Available())
        return false;
    ::SendMessageW(State().hwnd.load(), CCmsMessageWindow::kScheduleMessage, reinterpret_cast<WPARAM>(&function), 0);
    return true;
}

unsigned int CCentralMessageService::RegisterRegularCallback(Function const& function, int period, bool repeat) {
    ServiceState& s = State();
    unsigned int id = 0;
    for (RegularEntry const& entry : s.regular)
        if (!entry.removed && entry.callbackId > id)
            id = entry.callbackId;
    ++id;
    s.regular.push_back(RegularEntry{function, period, period, repeat, id, false, false});
    return id;
}

bool CCentralMessageService::UpdateRegularCallback(unsigned int id, int period, bool repeat) {
    auto it = FindRegular(id);
    if (it == State().regular.end())
        return false;
    it->period = period;
    it->countdown = period;
    it->repeat = repeat;
    return true;
}

bool CCentralMessageService::UnRegisterRegularCallback(unsigned int id) {
    ServiceState& s = State();
    auto it = FindRegular(id);
    if (it == s.regular.end())
        return false;
    if (it->running) {
        // Its call is on the stack; the tick erases it when the call returns.
        it->removed = true;
        return true;
    }
    for (TickWalk* walk : s.walks)
        if (walk->next == it)
            ++walk->next;
    s.regular.erase(it);
    return true;
}

void CCentralMessageService::Reset() {
    ServiceState& s = State();
    if (!s.packets)
        return;
    s.packets->Reset();
    s.functions->Reset();
    s.delayed->Reset();
}

void CCentralMessageService::StopService() {
    ServiceState& s = State();
    if (s.packets) {
        s.packets->SetShutdown();
        s.functions->SetShutdown();
        s.delayed->SetShutdown();
    }
    s.available.store(false);
}
