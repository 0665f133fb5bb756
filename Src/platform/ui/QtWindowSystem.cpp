// The Qt application as the platform core's window system: one event loop for Qt's events and
// the main thread's message queue, peers for visible windows, and message boxes that work from
// any thread and without a display.

#include "platform/ui/internal/Activation.h"
#include "platform/ui/internal/LoopEvents.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/Unattended.h"
#include "platform/ui/WindowDump.h"

#include "platform/core/ApplicationEnd.h"
#include "platform/core/QueuedMessages.h"
#include "platform/core/Sync.h"
#include "platform/core/Thread.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>

namespace platform::ui {
namespace {

std::atomic<bool> g_woken{false};
std::atomic<QAbstractEventDispatcher*> g_dispatcher{nullptr};
std::atomic<DWORD> g_guiThread{0};

// Calls handed to the GUI thread wait in a queue of ours under a mutex the thread sanitizer
// sees; a bare Qt event per call wakes the GUI thread's receiver, which takes the next call off
// the queue. (Qt's own hand-over of a functor synchronises through atomics and futexes of an
// uninstrumented library: what the call and its caller share would show as races.)
struct CallEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

struct GuiCall {
    std::function<void()> fn;
    std::shared_ptr<CallEnd> end;  // the caller waiting for it, if any
};

std::mutex g_callMutex;
std::deque<GuiCall> g_calls;

void RunNextGuiCall() {
    GuiCall call;
    {
        std::lock_guard lock(g_callMutex);
        if (g_calls.empty())
            return;
        call = std::move(g_calls.front());
        g_calls.pop_front();
    }
    // The caller goes on once the call has run and let go of what it holds of the caller's.
    struct Ending {
        GuiCall& call;
        ~Ending() {
            call.fn = nullptr;
            if (call.end) {
                std::lock_guard lock(call.end->mutex);
                call.end->done = true;
                call.end->ended.notify_all();
            }
        }
    } ending{call};
    call.fn();
}

class GuiCallReceiver : public QObject {
protected:
    void customEvent(QEvent*) override { RunNextGuiCall(); }
};

std::atomic<QObject*> g_callReceiver{nullptr};

bool QueueGuiCall(GuiCall call) {
    QObject* receiver = g_callReceiver.load();
    if (!receiver)
        return false;
    {
        std::lock_guard lock(g_callMutex);
        g_calls.push_back(std::move(call));
    }
    QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
    return true;
}

// How deep the thread is in delivering Qt events, and the depths at which the running loop
// passes deliver their own (-1: none runs): a pass of a pump (ProcessLoopEvents) and a pass of
// a blocking wait (WaitForInput). An event at such a depth is one the pass takes from Qt's
// queues; a deeper one was sent by a handler (UpdateWindow's paint, a control's own repaint).
thread_local int t_eventDepth = 0;
thread_local int t_pumpDepth = -1;
thread_local int t_waitDepth = -1;

struct EventDepth {
    EventDepth() { ++t_eventDepth; }
    ~EventDepth() { --t_eventDepth; }
    EventDepth(const EventDepth&) = delete;
    EventDepth& operator=(const EventDepth&) = delete;
};

// A loop pass at the current depth; restores the outer one's.
class LoopPass {
public:
    explicit LoopPass(int& depth) : m_depth(depth), m_outer(depth) { depth = t_eventDepth; }
    ~LoopPass() { m_depth = m_outer; }
    LoopPass(const LoopPass&) = delete;
    LoopPass& operator=(const LoopPass&) = delete;

private:
    int& m_depth;
    const int m_outer;
};

// Posted and sent messages come before input and painting, as on Windows, so that a window
// never paints, lays out or reacts to input on state that a waiting message changes. A pump's
// pass runs them before each of Qt's events. A blocking wait leaves posted messages to its
// caller's GetMessage (which filters and pre-translates), so a paint request that finds
// messages come in during the pass goes back to Qt's queue for the next pass.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        // A call handed over by another thread runs at once, as a message sent from another
        // thread does; its event was made on that thread and is not read here.
        if (receiver == g_callReceiver.load()) {
            EventDepth inside;
            return QApplication::notify(receiver, event);
        }
        const bool fromPump = t_eventDepth == t_pumpDepth;
        if (t_eventDepth == t_waitDepth && event->type() == QEvent::UpdateRequest && g_woken.load() &&
            platform::HasQueuedMessages()) {
            QCoreApplication::postEvent(receiver, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
            return true;
        }
        EventDepth inside;
        if (fromPump) {
            QPointer<QObject> alive(receiver);
            if (platform::DispatchQueuedMessages() && !alive)
                return true;
        }
        return QApplication::notify(receiver, event);
    }
};

class QtWindowSystem : public platform::WindowSystem {
public:
    platform::WindowPeer* CreatePeer(CWnd& wnd, const CREATESTRUCTW& cs) override;
    void DestroyPeer(CWnd& wnd, platform::WindowPeer* peer) override;
    bool ServesThread(DWORD threadId) const override { return threadId != 0 && threadId == g_guiThread.load(); }
    void Wake(DWORD threadId) override;
    void WaitForInput(DWORD timeoutMs) override;
};

QtWindowSystem& System() {
    static QtWindowSystem* system = new QtWindowSystem;
    return *system;
}

platform::WindowPeer* QtWindowSystem::CreatePeer(CWnd& wnd, const CREATESTRUCTW& cs) {
    if (!EnsureApplication())
        return nullptr;
    WndPeer* peer = nullptr;
    RunOnGuiThread([&] { peer = CreatePeerFor(wnd, cs); });
    return peer;
}

void QtWindowSystem::DestroyPeer(CWnd&, platform::WindowPeer* peer) {
    RunOnGuiThread([&] { delete peer; });
}

void QtWindowSystem::Wake(DWORD) {
    g_woken = true;
    if (QAbstractEventDispatcher* dispatcher = g_dispatcher.load())
        dispatcher->wakeUp();
}

void QtWindowSystem::WaitForInput(DWORD timeoutMs) {
    if (g_woken.exchange(false))
        return;
    LoopPass pass(t_waitDepth);
    if (timeoutMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    QDeadlineTimer deadline = timeoutMs == INFINITE ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                    : QDeadlineTimer(static_cast<qint64>(timeoutMs));
    QTimer timer;
    if (timeoutMs != INFINITE) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF)));
    }
    while (!g_woken.exchange(false) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Widgets of destroyed windows go here, outside any of their own event handlers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---- Message boxes ----

std::atomic<bool> g_modalEnding{false};
// The boxes on the screen, innermost last (GUI thread).
std::vector<QMessageBox*> g_openBoxes;

// What closing a box answers: Cancel, else the only button, else No, else Abort, else the
// default button.
int CloseAnswer(UINT type) {
    const std::vector<int> ids = platform::MessageBoxButtons(type);
    const auto has = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    if (has(IDCANCEL))
        return IDCANCEL;
    if (ids.size() == 1)
        return ids[0];
    for (int id : {IDNO, IDABORT})
        if (has(id))
            return id;
    return platform::DefaultMessageBoxAnswer(type);
}

void WriteMessageBox(const CString& text, const CString& caption, UINT type, int answer) {
    CStringA line = CStringA(caption) + ": " + CStringA(text);
    std::fprintf(stderr, "%s [type 0x%x, answer %d]\n", line.GetString(), type, answer);
    std::fflush(stderr);
}

QMessageBox::StandardButton ButtonOf(int id) {
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    case IDTRYAGAIN: return QMessageBox::Retry;
    case IDCONTINUE: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

int ShowMessageBox(const CString& text, const CString& caption, UINT type) {
    const std::vector<int> ids = platform::MessageBoxButtons(type);
    if (ids.empty())
        return 0;
    QMessageBox box;
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int id : ids)
        buttons.emplace_back(box.addButton(ButtonOf(id)), id);
    const size_t defaultIndex = std::min<size_t>(((type & MB_DEFMASK) >> 8), ids.size() - 1);
    box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex].first));
    // The window manager's close and Escape answer as that button.
    const int escape = CloseAnswer(type);
    for (const auto& [button, id] : buttons)
        if (id == escape)
            box.setEscapeButton(button);
    g_openBoxes.push_back(&box);
    box.exec();
    std::erase(g_openBoxes, &box);
    for (const auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            return id;
    return escape;
}

int MessageBoxHook(const CString& text, const CString& caption, UINT type) {
    if (g_modalEnding.load() && !platform::MessageBoxButtons(type).empty()) {
        const int answer = CloseAnswer(type);
        WriteMessageBox(text, caption, type, answer);
        return answer;
    }
    if (IsHeadless() || !EnsureApplication()) {
        const int answer = platform::DefaultMessageBoxAnswer(type);
        WriteMessageBox(text, caption, type, answer);
        return answer;
    }
    int answer = 0;
    RunOnGuiThread([&] { answer = ShowMessageBox(text, caption, type); });
    return answer;
}

// Registers the window system and the message-box hook when the library loads.
struct Registration {
    Registration() {
        platform::RegisterWindowSystem(&System());
        platform::SetMessageBoxHook(&MessageBoxHook);
    }
    ~Registration() {
        if (platform::GetWindowSystem() == &System())
            platform::RegisterWindowSystem(nullptr);
        platform::SetMessageBoxHook({});
    }
} g_registration;

bool DisplayNamed() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

void EndModalWindows() {
    g_modalEnding = true;
    // Before the window system runs nothing is on the screen.
    if (!g_callReceiver.load())
        return;
    PostToGuiThread([] {
        for (QMessageBox* box : std::vector<QMessageBox*>(g_openBoxes))
            box->close();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible() && dialog->isModal())
                dialog->reject();
        // The nested loops of dialogs see the end at their next message.
        ::PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    });
    System().Wake(g_guiThread.load());
}

bool ModalWindowsEnding() { return g_modalEnding.load(); }

bool EnsureApplication() {
    if (QCoreApplication::instance())
        return g_guiThread.load() != 0;
    if (!platform::IsMainThread())
        return false;
    // Without a display the program still runs: its windows live on the offscreen platform.
    if (!DisplayNamed())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "sonvara";
    static char* argv[] = {name, nullptr};
    new Application(argc, argv);
    // A program that exits without ending its application (a test program) drops its
    // libraries' windows here, before the window system's own statics go.
    std::atexit([] { platform::RunApplicationEnd(); });
    // Qt takes the user's locale for the C library too; numbers in files, settings and texts
    // are read and written the C way, as before the window system started.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    g_dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    g_callReceiver = new GuiCallReceiver;
    g_guiThread = GetCurrentThreadId();
    StartWindowDumpOnRequest();
    WatchActivation();
    return true;
}

bool IsHeadless() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString platform = QGuiApplication::platformName();
        return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    }
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (!requested.isEmpty())
        return requested.startsWith("offscreen") || requested.startsWith("minimal");
    return !DisplayNamed();
}

void ProcessLoopEvents(QEventLoop::ProcessEventsFlags flags) {
    LoopPass pass(t_pumpDepth);
    QCoreApplication::processEvents(flags);
}

bool OnGuiThread() { return g_guiThread.load() != 0 && GetCurrentThreadId() == g_guiThread.load(); }

void RunOnGuiThread(const std::function<void()>& fn) {
    QCoreApplication* application = QCoreApplication::instance();
    if (OnGuiThread() || !application || application->thread() == QThread::currentThread()) {
        fn();
        return;
    }
    auto end = std::make_shared<CallEnd>();
    if (!QueueGuiCall(GuiCall{[&fn] { fn(); }, end})) {
        QMetaObject::invokeMethod(application, fn, Qt::BlockingQueuedConnection);
        return;
    }
    std::unique_lock lock(end->mutex);
    end->ended.wait(lock, [&] { return end->done; });
}

void PostToGuiThread(std::function<void()> fn) {
    QCoreApplication* application = QCoreApplication::instance();
    if (OnGuiThread() || !application) {
        fn();
        return;
    }
    if (!QueueGuiCall(GuiCall{fn, nullptr}))
        QMetaObject::invokeMethod(application, std::move(fn), Qt::QueuedConnection);
}

}  // namespace platform::ui
