// The window that is active once the active one is hidden or destroyed.

#include "platform/ui/internal/Activation.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace platform::ui {
namespace {

// The windows that had the focus, the latest last; the window that has it now.
std::vector<QPointer<QWindow>> g_activated;
QPointer<QWindow> g_focus;
// Counts the top-level windows shown: one shown after a window went takes the activation.
unsigned g_shown = 0;

bool CanTakeOver(const QWindow* window, const QWindow* leaving) {
    if (!window || window == leaving || !window->isVisible() || window->visibility() == QWindow::Minimized)
        return false;
    const Qt::WindowType type = window->type();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The window that takes over from `leaving`: the one it belongs to, else the latest one active
// before it.
QWindow* Successor(const QWindow* leaving) {
    if (leaving) {
        for (QWindow* owner = leaving->transientParent(); owner; owner = owner->transientParent())
            if (CanTakeOver(owner, leaving))
                return owner;
    }
    for (auto it = g_activated.rbegin(); it != g_activated.rend(); ++it)
        if (CanTakeOver(it->data(), leaving))
            return it->data();
    return nullptr;
}

void HandOver(QWindow* leaving) {
    QPointer<QWindow> gone(leaving);
    // After the event at hand: the window system's own steps of the change come first.
    QTimer::singleShot(0, qApp, [gone, shown = g_shown] {
        if (g_shown != shown)
            return;
        QWindow* focus = QGuiApplication::focusWindow();
        // Another window of the program has taken the focus meanwhile.
        if (focus && focus != gone && focus->isVisible())
            return;
        if (QWindow* next = Successor(gone))
            next->requestActivate();
    });
}

void FocusWindowChanged(QWindow* now) {
    QWindow* before = g_focus.data();
    g_focus = now;
    std::erase_if(g_activated, [now](const QPointer<QWindow>& w) { return w.isNull() || w == now; });
    if (now && now->isVisible()) {
        g_activated.emplace_back(now);
        return;
    }
    // Activated once it was hidden already (its activation waited for the window manager).
    if (now) {
        HandOver(now);
        return;
    }
    // The focus left with a window of the program hidden; it stays away when it went to
    // another program's window, which left this one shown.
    if (before && !before->isVisible())
        HandOver(before);
}

}  // namespace

void WatchActivation() { QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &FocusWindowChanged); }

void TopLevelShown() { ++g_shown; }

void TopLevelLeaving(QWidget* window) {
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (handle && handle == g_focus.data())
        HandOver(handle);
}

}  // namespace platform::ui
