// Test helpers: the loop for a while, real input events, rendering to PNG.

#include "platform/ui/UiTesting.h"

#include "platform/ui/internal/LoopEvents.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/TestInput.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Thread.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace platform::ui {

// Call it on the thread that will run the windows: that thread is registered as the main one
// before the application object is ensured.
void StartForTests() {
    platform::SetMainThread();
    EnsureApplication();
}

// Dispatches messages until a quit message or the timeout. Returns the quit code, or -1 when time
// runs out or GetMessageW fails, so a test that quits with -1 itself cannot be told from a
// timeout.
int RunMessageLoop(DWORD timeoutMs) {
    // With no window, the id argument is ignored and SetTimer picks one. The returned id is what
    // the loop has to compare and what KillTimer needs.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, timeoutMs, nullptr);
    MSG msg{};
    int result = -1;
    for (;;) {
        // Despite its type, BOOL has three outcomes here: 0 for quit, -1 for an error and anything
        // else for a message. A plain truth test would take the error for a message.
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            result = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1)
            break;
        // All three conditions matter: timers belonging to windows, or other timers without one,
        // must still be dispatched and must not end the loop early.
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::KillTimer(nullptr, timer);
    return result;
}

// Handles what is waiting now and returns, with no timeout. Deferred deletes are sent explicitly
// because processing events does not necessarily deliver them at the current loop level; without
// this step, widgets passed to deleteLater could outlive the call.
void PumpPending() {
    ProcessLoopEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::PumpPendingMessages();
}

// The widget under a client point of the window (a child widget of a composite control).
QWidget* TargetAt(HWND hwnd, int x, int y, QPoint* local) {
    // Returns null, leaving local unset, when the window has no peer or client widget, so callers
    // test the result before using the point.
    WndPeer* peer = PeerOf(hwnd);
    if (!peer || !peer->ClientWidget())
        return nullptr;
    QWidget* client = peer->ClientWidget();
    QWidget* target = client->childAt(x, y);
    // childAt gives null over bare client area. A child that belongs to another handle is a
    // control of its own, so the event then goes to the client widget of the window asked for; an
    // inner widget with the same handle is kept.
    if (!target || HandleOf(target) != hwnd)
        target = client;
    *local = target->mapFrom(client, QPoint(x, y));
    return target;
}

namespace {

// Delivers synchronously: the handler has run when this returns. button is the one that changed,
// buttons are those down afterwards, so a left release passes LeftButton and NoButton.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

// The point is in client coordinates. A double click is sent as press, release, double-click
// press, release, the order in which Qt widgets expect it; the second press is not an ordinary
// press event.
void SendClick(HWND hwnd, int x, int y, bool doubleClick) {
    QPoint local;
    QWidget* target = TargetAt(hwnd, x, y, &local);
    if (!target)
        return;
    // A handler may delete the widget, for instance when a click closes its dialog. QPointer then
    // becomes null, so each following event is sent only while the target lives.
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

// Sends the press and release alone and creates no QContextMenuEvent, so a menu that depends on
// that event does not open through this call.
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

// No button is reported as held, so widgets see hovering, not dragging.
void SendMouseMove(HWND hwnd, int x, int y) {
    QPoint local;
    if (QWidget* target = TargetAt(hwnd, x, y, &local))
        SendMouse(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
}

namespace {

// Letters, digits and function keys are consecutive in both numberings, so an offset converts
// them: 'C' is 'A' + 2 and becomes Key_A + 2. Letters must be upper case; 'p' has the value of
// VK_F1 and would become Key_F1. Keys not covered give 0.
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

// Composite controls can name an inner widget as focus proxy, which is where real typing would
// arrive. One step of the proxy chain is followed.
QWidget* KeyTarget(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return nullptr;
    return widget->focusProxy() ? widget->focusProxy() : widget;
}

}  // namespace

// Sends one press and release with the held keys as modifiers, then releases those keys. No press
// events are sent for the modifiers themselves.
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
    // Enter, Escape and Space carry their character, as widgets may look at the text and not the
    // key code. Other keys carry none: sending 'A' triggers key handling but types no letter,
    // which is what SendText is for.
    QString text;
    if (virtualKey == VK_RETURN)
        text = QStringLiteral("\r");
    else if (virtualKey == VK_ESCAPE)
        text = QString(QChar(0x1B));
    else if (virtualKey == VK_SPACE)
        text = QStringLiteral(" ");
    // The press can destroy the target, as Escape in a dialog may, and then neither the release
    // nor the modifier releases are sent.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    // Then the modifier keys go up, so that later input finds them released.
    for (UINT held : heldKeys) {
        // Held keys other than Shift, Control and Alt map to 0 and are skipped; they added no
        // modifier above either.
        const int modifierKey = held == VK_SHIFT     ? Qt::Key_Shift
                                : held == VK_CONTROL ? Qt::Key_Control
                                : held == VK_MENU    ? Qt::Key_Alt
                                                     : 0;
        if (!modifierKey || !guard)
            continue;
        // Qt reports a modifier key's own event with its bit flipped: held here, released after.
        QKeyEvent up(QEvent::KeyRelease, modifierKey, modifiers);
        QApplication::sendEvent(target, &up);
        // Clears the bit only after its own event has gone out. For Control then Shift, the first
        // release reports both modifiers and the second reports Shift alone. The last branch can
        // only mean Alt, since unknown keys were skipped.
        modifiers &= ~(held == VK_SHIFT     ? Qt::ShiftModifier
                       : held == VK_CONTROL ? Qt::ControlModifier
                                            : Qt::AltModifier);
    }
}

// Types by text alone, with key code 0, so shortcuts and key handlers that look at the code do not
// see a known key. The loop runs over UTF-16 units: a character outside the basic plane goes out
// as two events, one for each surrogate.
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

// Returns false for a missing window or path, a failed PNG encoding or a failed write.
bool RenderToPng(HWND hwnd, const wchar_t* path) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget || !path)
        return false;
    bool written = false;
    QByteArray bytes;
    // The lambda fills locals by reference that are read right after the call, so this relies on
    // RunOnGuiThread returning only when the work is done.
    RunOnGuiThread([&] {
        // Pending invalidations paint first, so the picture shows what the window would.
        const QPixmap picture = widget->grab();
        // Encoding to memory first gives the complete bytes for a single write and keeps file
        // access out of the GUI work.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        written = picture.save(&buffer, "PNG");
    });
    // Whole or not at all: a reader (or a second test program writing the same picture) never
    // sees half a file.
    return written && platform::WriteFileAtomically(path, bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool RenderToPng(CWnd& wnd, const wchar_t* path) { return RenderToPng(wnd.m_hWnd, path); }

namespace {

// The widget of a window of its own (a control), not one of a control's inner widgets.
bool IsControl(const QWidget* widget) {
    // Inner widgets share the handle of their control, so having a handle is not enough: mapping
    // it back must lead to this same widget.
    const HWND handle = HandleOf(widget);
    return handle != nullptr && WidgetOf(handle) == widget;
}

// Starts a report line with the control id and its text, such as 12 "Save".
QString Describe(const QWidget* widget, const QString& text) {
    return QStringLiteral("%1 \"%2\"").arg(::GetDlgCtrlID(HandleOf(widget))).arg(text);
}

// Completes the line, for example ": 80 x 16 wanted, 60 x 16 given".
QString Wanted(const QSize& wanted, const QRect& given) {
    return QStringLiteral(": %1 x %2 wanted, %3 x %4 given")
        .arg(wanted.width())
        .arg(wanted.height())
        .arg(given.width())
        .arg(given.height());
}

// Where the control's text goes and the text; an empty text for controls that show none.
struct TextPlace {
    QString text;
    // The area left for the text inside the control, in the control's own coordinates.
    QRect room;
    // The size the text needs, which may exceed room. Drawn caps it to the room before aligning:
    // 80 x 16 wanted in a 60 x 20 room gives 60 x 16, placed 2 down when centred vertically.
    QSize wanted;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Where the text is drawn, in the control's coordinates.
    QRect Drawn() const { return QStyle::alignedRect(Qt::LeftToRight, alignment, wanted.boundedTo(room.size()), room); }
};

// Measures labels and buttons; for other widgets, and for empty ones, the result has an empty
// text, which makes CutTexts skip them.
TextPlace PlaceOf(QWidget* widget) {
    const QFontMetrics metrics = widget->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Rich text is left out because font metrics would measure its markup as if it were
        // visible characters.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        const QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // With wrapping, the room's width fixes the line breaks and the height grows as needed;
        // the 0 height passed below is no limit. The width is at least 1, so a collapsed label
        // still gives a usable rectangle.
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        return {label->text(), room,
                metrics.boundingRect(QRect(0, 0, std::max(room.width(), 1), 0), flags, label->text()).size(),
                label->alignment()};
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    // The style computes the contents area from this option, not from the button, so text and icon
    // have to be copied in as well.
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The mnemonic flag leaves the marker out of the measurement: "&Save" is as wide as "Save".
    const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
    // Here the wanted width is the button's own width, so only too little height can be reported.
    if (button->hasHeightForWidth()) {
        // A wrapping check box or radio button: its lines at its width.
        return {button->text(), button->rect(), QSize(button->width(), button->heightForWidth(button->width()))};
    }
    // Check boxes and radio buttons have their own contents areas, which exclude the indicator; a
    // push button is the default.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    QSize wanted = text;
    // On a push button the icon shares the contents area with the text: a 50 wide text with a 16
    // wide icon wants 50 + 16 + 4 = 70.
    if (contents == QStyle::SE_PushButtonContents && !option.icon.isNull())
        wanted.rwidth() += option.iconSize.width() + 4;
    return {button->text(), button->style()->subElementRect(contents, &option, button), wanted,
            contents == QStyle::SE_PushButtonContents ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter};
}

// Appends a line for each visible section whose heading is wider than the section. Views without a
// visible header or without a model add nothing.
void HeadingsCut(QAbstractItemView* view, QStringList& cut) {
    auto* header = view->findChild<QHeaderView*>();
    if (!header || !header->isVisibleTo(view) || !view->model())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Highlighted sections (those of selected cells) are drawn in bold.
    QFont font = header->font();
    font.setBold(font.bold() || header->highlightSections());
    const QFontMetrics metrics(font);
    for (int section = 0; section < header->count(); ++section) {
        // A hidden section has no width on screen and would otherwise be reported as cut.
        if (header->isSectionHidden(section))
            continue;
        const QString text = view->model()->headerData(section, header->orientation()).toString();
        // The margin counts on both sides: a 70 wide text with margin 4 wants 78, so a section of
        // 75 cuts it and one of 78 does not.
        const int wanted = metrics.horizontalAdvance(text) + 2 * margin;
        if (!text.isEmpty() && wanted > header->sectionSize(section))
            cut << Describe(view, text) + QStringLiteral(" (column %1): %2 wanted, %3 given")
                                              .arg(section)
                                              .arg(wanted)
                                              .arg(header->sectionSize(section));
    }
}

}  // namespace

// Lists texts that do not fit their control or that a sibling overlaps; an empty result means none
// was found. A missing window yields a line of its own, so that a test expecting an empty list
// fails instead of passing unnoticed.
std::vector<std::wstring> CutTexts(HWND window) {
    QWidget* top = WidgetOf(window);
    if (!top)
        return {L"no window"};
    QStringList cut;
    RunOnGuiThread([&] {
        // The search covers descendants at every depth, including the inner parts of controls,
        // hence the IsControl filter. Visibility is judged relative to top, so the check also
        // works while top itself is not shown, and controls on hidden pages are skipped.
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            if (!IsControl(widget) || !widget->isVisibleTo(top))
                continue;
            // For item views only the headings are checked, not the cells.
            if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
                HeadingsCut(view, cut);
                continue;
            }
            if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                if (group->title().isEmpty())
                    continue;
                QStyleOptionGroupBox option;
                option.initFrom(group);
                option.text = group->title();
                option.textAlignment = group->alignment();
                option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                option.lineWidth = 1;
                const QRect label =
                    group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
                // The style places the title, and its rectangle must lie wholly within the group
                // box; a title running past the edge is reported.
                if (!group->rect().contains(label))
                    cut << Describe(group, group->title()) + Wanted(label.size(), group->rect());
                continue;
            }
            const TextPlace place = PlaceOf(widget);
            if (place.text.isEmpty())
                continue;
            // An exact fit passes; exceeding the room in either direction is enough for a report.
            if (place.wanted.width() > place.room.width() || place.wanted.height() > place.room.height())
                cut << Describe(widget, place.text) + Wanted(place.wanted, place.room);
            // A sibling over the text hides it (a group box's frame lies around its controls).
            const QRect drawn = place.Drawn().translated(widget->pos());
            // drawn was moved by the widget's position because sibling geometry is in the parent's
            // coordinates. Stacking order is not consulted, so an overlap counts whichever control
            // is on top, and two overlapping texts can yield a line each. Controls under a
            // different parent are not compared.
            for (QObject* object : widget->parentWidget()->children()) {
                auto* sibling = qobject_cast<QWidget*>(object);
                if (sibling && sibling != widget && IsControl(sibling) && sibling->isVisibleTo(top) &&
                    !qobject_cast<QGroupBox*>(sibling) && sibling->geometry().intersects(drawn))
                    cut << Describe(widget, place.text) +
                               QStringLiteral(" overlaps %1").arg(::GetDlgCtrlID(HandleOf(sibling)));
            }
        }
    });
    std::vector<std::wstring> lines;
    for (const QString& line : cut)
        lines.push_back(line.toStdWString());
    return lines;
}

std::vector<std::wstring> CutTexts(CWnd& window) { return CutTexts(window.m_hWnd); }

}  // namespace platform::ui
