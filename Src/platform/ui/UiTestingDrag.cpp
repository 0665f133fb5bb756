// Test helpers: wheel turns, left-button drags (press, moves, release) and keys held down
// across other input.

#include "platform/ui/UiTesting.h"

#include "platform/ui/BasePane.h"

#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/TestInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace platform::ui {
namespace {

Qt::KeyboardModifier ModifierOf(UINT vk) {
    switch (vk) {
    case VK_SHIFT: return Qt::ShiftModifier;
    case VK_CONTROL: return Qt::ControlModifier;
    case VK_MENU: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

int ModifierKeyOf(UINT vk) {
    switch (vk) {
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    default: return 0;
    }
}

// The keys held by PressKey plus the ones named for this event.
Qt::KeyboardModifiers Modifiers(std::initializer_list<UINT> heldKeys) {
    Qt::KeyboardModifiers modifiers = KeyEventModifiers();
    for (UINT held : heldKeys)
        modifiers |= ModifierOf(held);
    return modifiers;
}

void Mouse(HWND hwnd, int x, int y, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
           std::initializer_list<UINT> heldKeys) {
    QPoint local;
    QWidget* target = TargetAt(hwnd, x, y, &local);
    if (!target)
        return;
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Modifiers(heldKeys));
    QApplication::sendEvent(target, &event);
}

void Key(HWND hwnd, UINT virtualKey, bool down) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return;
    QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
    const int key = ModifierKeyOf(virtualKey);
    // Qt reports a modifier key's own event with its bit flipped: the event carries the state
    // before, and modifiers() the state after.
    Qt::KeyboardModifiers modifiers = KeyEventModifiers();
    if (down)
        modifiers &= ~Qt::KeyboardModifiers(ModifierOf(virtualKey));
    else
        modifiers |= ModifierOf(virtualKey);
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &event);
}

}  // namespace

void SendWheel(HWND hwnd, int x, int y, int delta, std::initializer_list<UINT> heldKeys) {
    QPoint local;
    QWidget* target = TargetAt(hwnd, x, y, &local);
    if (!target)
        return;
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Modifiers(heldKeys), Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void SendButtonDown(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys) {
    Mouse(hwnd, x, y, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, heldKeys);
}

void SendDragMove(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys) {
    Mouse(hwnd, x, y, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, heldKeys);
}

void SendButtonUp(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys) {
    Mouse(hwnd, x, y, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, heldKeys);
}

void SendDrag(HWND hwnd, POINT from, POINT to, int steps, std::initializer_list<UINT> heldKeys) {
    SendButtonDown(hwnd, from.x, from.y, heldKeys);
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        if (!::IsWindow(hwnd))
            return;
        SendDragMove(hwnd, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, heldKeys);
    }
    if (::IsWindow(hwnd))
        SendButtonUp(hwnd, to.x, to.y, heldKeys);
}

void SendDragBy(HWND hwnd, POINT grab, POINT offset, int steps) {
    RECT start{};
    ::GetWindowRect(hwnd, &start);
    const POINT from{start.left + grab.x, start.top + grab.y};
    steps = steps < 1 ? 1 : steps;
    SendButtonDown(hwnd, grab.x, grab.y);
    POINT at = from;
    RECT now{};
    for (int i = 1; i <= steps && ::IsWindow(hwnd); ++i) {
        at = POINT{from.x + offset.x * i / steps, from.y + offset.y * i / steps};
        ::GetWindowRect(hwnd, &now);
        SendDragMove(hwnd, at.x - now.left, at.y - now.top);
    }
    if (!::IsWindow(hwnd))
        return;
    ::GetWindowRect(hwnd, &now);
    SendButtonUp(hwnd, at.x - now.left, at.y - now.top);
    PumpPending();
}

HWND WindowAtPaneEdge(HWND pane, DWORD side) {
    RECT rect{};
    if (!::GetWindowRect(pane, &rect))
        return nullptr;
    const LONG middleX = (rect.left + rect.right) / 2;
    const LONG middleY = (rect.top + rect.bottom) / 2;
    POINT edge{middleX, middleY};
    if (side == CBRS_ALIGN_LEFT)
        edge.x = rect.right - 2;
    else if (side == CBRS_ALIGN_RIGHT)
        edge.x = rect.left + 1;
    else if (side == CBRS_ALIGN_TOP)
        edge.y = rect.bottom - 2;
    else
        edge.y = rect.top + 1;
    return ::WindowFromPoint(edge);
}

RECT RectInClient(HWND window, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners)
        ::ScreenToClient(window, &corner);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void PressKey(HWND hwnd, UINT virtualKey) { Key(hwnd, virtualKey, true); }

void ReleaseKey(HWND hwnd, UINT virtualKey) { Key(hwnd, virtualKey, false); }

}  // namespace platform::ui
