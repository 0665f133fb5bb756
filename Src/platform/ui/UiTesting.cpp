// Test helpers: the loop for a while, real input events, rendering to PNG.

#include "platform/ui/UiTesting.h"

#include "platform/ui/internal/LoopEvents.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/TestInput.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Thread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace platform::ui {

void StartForTests() {
    platform::SetMainThread();
    EnsureApplication();
}

int RunMessageLoop(DWORD timeoutMs) {
    const UINT_PTR timer = ::SetTimer(nullptr, 0, timeoutMs, nullptr);
    MSG msg{};
    int result = -1;
    for (;;) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            result = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1)
            break;
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::KillTimer(nullptr, timer);
    return result;
}

void PumpPending() {
    ProcessLoopEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::PumpPendingMessages();
}

// The widget under a client point of the window (a child widget of a composite control).
QWidget* TargetAt(HWND hwnd, int x, int y, QPoint* local) {
    WndPeer* peer = PeerOf(hwnd);
    if (!peer || !peer->ClientWidget())
        return nullptr;
    QWidget* client = peer->ClientWidget();
    QWidget* target = client->childAt(x, y);
    if (!target || HandleOf(target) != hwnd)
        target = client;
    *local = target->mapFrom(client, QPoint(x, y));
    return target;
}

namespace {

void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

void SendClick(HWND hwnd, int x, int y, bool doubleClick) {
    QPoint local;
    QWidget* target = TargetAt(hwnd, x, y, &local);
    if (!target)
        return;
    QPointer<QWidget> guard(target);
    SendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    if (guard)
        SendMouse(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    if (doubleClick && guard) {
        SendMouse(target, QEvent::MouseButtonDblClick, local, Qt::LeftButton, Qt::LeftButton);
        if (guard)
            SendMouse(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    }
}

void SendRightClick(HWND hwnd, int x, int y) {
    QPoint local;
    QWidget* target = TargetAt(hwnd, x, y, &local);
    if (!target)
        return;
    QPointer<QWidget> guard(target);
    SendMouse(target, QEvent::MouseButtonPress, local, Qt::RightButton, Qt::RightButton);
    if (guard)
        SendMouse(target, QEvent::MouseButtonRelease, local, Qt::RightButton, Qt::NoButton);
}

void SendMouseMove(HWND hwnd, int x, int y) {
    QPoint local;
    if (QWidget* target = TargetAt(hwnd, x, y, &local))
        SendMouse(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
}

namespace {

int QtKeyOf(UINT vk) {
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_SPACE: return Qt::Key_Space;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    default: return 0;
    }
}

QWidget* KeyTarget(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return nullptr;
    return widget->focusProxy() ? widget->focusProxy() : widget;
}

}  // namespace

void SendKey(HWND hwnd, UINT virtualKey, std::initializer_list<UINT> heldKeys) {
    QWidget* target = KeyTarget(hwnd);
    if (!target)
        return;
    Qt::KeyboardModifiers modifiers;
    for (UINT held : heldKeys)
        modifiers |= held == VK_SHIFT     ? Qt::ShiftModifier
                     : held == VK_CONTROL ? Qt::ControlModifier
                     : held == VK_MENU    ? Qt::AltModifier
                                          : Qt::NoModifier;
    const int key = QtKeyOf(virtualKey);
    QString text;
    if (virtualKey == VK_RETURN)
        text = QStringLiteral("\r");
    else if (virtualKey == VK_ESCAPE)
        text = QString(QChar(0x1B));
    else if (virtualKey == VK_SPACE)
        text = QStringLiteral(" ");
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    // Then the modifier keys go up, so that later input finds them released.
    for (UINT held : heldKeys) {
        const int modifierKey = held == VK_SHIFT     ? Qt::Key_Shift
                                : held == VK_CONTROL ? Qt::Key_Control
                                : held == VK_MENU    ? Qt::Key_Alt
                                                     : 0;
        if (!modifierKey || !guard)
            continue;
        // Qt reports a modifier key's own event with its bit flipped: held here, released after.
        QKeyEvent up(QEvent::KeyRelease, modifierKey, modifiers);
        QApplication::sendEvent(target, &up);
        modifiers &= ~(held == VK_SHIFT     ? Qt::ShiftModifier
                       : held == VK_CONTROL ? Qt::ControlModifier
                                            : Qt::AltModifier);
    }
}

void SendText(HWND hwnd, const wchar_t* text) {
    QWidget* target = KeyTarget(hwnd);
    if (!target || !text)
        return;
    for (const QChar ch : QString::fromWCharArray(text)) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

bool RenderToPng(HWND hwnd, const wchar_t* path) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget || !path)
        return false;
    bool written = false;
    QByteArray bytes;
    RunOnGuiThread([&] {
        // Pending invalidations paint first, so the picture shows what the window would.
        const QPixmap picture = widget->grab();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        written = picture.save(&buffer, "PNG");
    });
    // Whole or not at all: a reader (or a second test program writing the same picture) never
    // sees half a file.
    return written && platform::WriteFileAtomically(path, bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool RenderToPng(CWnd& wnd, const wchar_t* path) { return RenderToPng(wnd.m_hWnd, path); }

}  // namespace platform::ui
