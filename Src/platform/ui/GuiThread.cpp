#include "platform/ui/GuiThread.h"

#include "platform/ui/internal/LoopEvents.h"
#include "platform/ui/internal/Peer.h"

#include "platform/core/MessageQueue.h"

#include <QCoreApplication>

namespace platform::ui {

bool IsGuiThread() { return OnGuiThread(); }

void PostToGuiThread(std::function<void()> fn) {
    if (OnGuiThread() || !QCoreApplication::instance()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void HandlePendingEvents() {
    if (!OnGuiThread())
        return;
    ProcessLoopEvents(QEventLoop::AllEvents);
    int exitCode = 0;
    if (!platform::PumpPendingMessages(&exitCode))
        PostQuitMessage(exitCode);  // the caller's own loop ends on it
}

}  // namespace platform::ui
