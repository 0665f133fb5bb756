#pragma once
// Qt's events as a message loop of the GUI thread sees them. Internal to platform/ui.

#include <QEventLoop>

namespace platform::ui {

// One pass of Qt's events for a pump of the GUI thread's messages (which dispatches everything
// its queue holds after the pass): before each event the pass delivers (a paint, input, a
// widget's layout or timer) the queue's sent and posted messages run, as on Windows; what a
// handler sends at once (UpdateWindow's paint) does not wait.
void ProcessLoopEvents(QEventLoop::ProcessEventsFlags flags);

}  // namespace platform::ui
