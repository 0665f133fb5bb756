/*
 * Lets busy code on the GUI thread handle Qt's events first, then the queued messages, and posts
 * the quit again when the message pump reports an end.
 */
#include "platform/ui/GuiThread.h"

#include "platform/ui/internal/LoopEvents.h"
#include "platform/ui/internal/Peer.h"

#include "platform/core/MessageQueue.h"

#include <QCoreApplication>

namespace platform::ui {

bool IsGuiThread() { return OnGuiThread(); }

void HandlePendingEvents() {
    if (!OnGuiThread())
        return;
    ProcessLoopEvents(QEventLoop::AllEvents);
    int exitCode = 0;
    if (!platform::PumpPendingMessages(&exitCode))
        PostQuitMessage(exitCode);  // the caller's own loop ends on it
}

}  // namespace platform::ui
