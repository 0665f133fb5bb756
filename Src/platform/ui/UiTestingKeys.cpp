// Test helpers: clicks and double clicks with modifier keys held (Ctrl+click, Shift+click).

#include "platform/ui/UiTesting.h"

#include "platform/ui/internal/Peer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

namespace {

void ClickWithKeys(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys, Qt::MouseButton button,
                   bool doubleClick = false) {
    WndPeer* peer = PeerOf(hwnd);
    if (!peer || !peer->ClientWidget())
        return;
    QWidget* client = peer->ClientWidget();
    QWidget* target = client->childAt(x, y);
    if (!target || HandleOf(target) != hwnd)
        target = client;
    const QPoint local = target->mapFrom(client, QPoint(x, y));
    Qt::KeyboardModifiers modifiers;
    for (UINT held : heldKeys)
        modifiers |= held == VK_SHIFT     ? Qt::ShiftModifier
                     : held == VK_CONTROL ? Qt::ControlModifier
                     : held == VK_MENU    ? Qt::AltModifier
                                          : Qt::NoModifier;
    QPointer<QWidget> guard(target);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(target->mapToGlobal(local)), button, button,
                      modifiers);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(target->mapToGlobal(local)), button,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &release);
    if (!doubleClick || !guard)
        return;
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(local), QPointF(target->mapToGlobal(local)), button, button,
                       modifiers);
    QApplication::sendEvent(target, &second);
    if (!guard)
        return;
    QApplication::sendEvent(target, &release);
}

}  // namespace

void SendClickWithKeys(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys) {
    ClickWithKeys(hwnd, x, y, heldKeys, Qt::LeftButton);
}

void SendDoubleClickWithKeys(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys) {
    ClickWithKeys(hwnd, x, y, heldKeys, Qt::LeftButton, true);
}

void SendRightClickWithKeys(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys) {
    ClickWithKeys(hwnd, x, y, heldKeys, Qt::RightButton);
}

}  // namespace platform::ui
