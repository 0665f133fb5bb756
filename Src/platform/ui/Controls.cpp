// The basic controls: their peers over Qt widgets (messages in, notifications out) and the
// classes that send them the control messages.

#include "platform/ui/Controls.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/UiInternal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QSlider>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {
// A weak declaration resolves to a null address when nothing defines the function, so the program
// still links. The code below tests the function's address before it calls it, and a new use has
// to do the same.
QIcon IconOfHandle(HICON__* icon) __attribute__((weak));
}
// DrawByOwner needs this one and EndPaint together, because a paint that has begun must also be
// ended; it therefore tests both.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) __attribute__((weak));
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) __attribute__((weak));

namespace platform::ui {
namespace {

// Case-insensitive prefix or exact search from the item after `start`, wrapping around, as
// the list and combo boxes search.
int FindText(const QStringList& items, int start, const QString& text, bool exact) {
    const int count = static_cast<int>(items.size());
    if (count == 0)
        return -1;
    // The item at start is tried last. With 4 items and start 2 the order is 3, 0, 1, 2; with
    // start 3, first is 4 and the remainder below brings it back to 0. A negative start, or one
    // past the end, begins at item 0.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const bool match = exact ? items[i].compare(text, Qt::CaseInsensitive) == 0
                                 : items[i].startsWith(text, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return -1;
}

// Where a sorted list places a new text: after the equal ones, case-insensitively.
int SortedPosition(const QStringList& items, const QString& text) {
    // upper_bound gives the first item greater than text, so the items must already stand in this
    // same case-insensitive order. Into b, B, d a new "B" goes to index 2, behind both equal ones.
    auto at = std::upper_bound(items.begin(), items.end(), text, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return static_cast<int>(at - items.begin());
}

// Copies the text and its terminator into the caller's buffer. The buffer's size is not known
// here, so the caller must have provided the text's length plus one. A null buffer only measures.
// The result counts wide characters without the terminator.
LRESULT CopyText(const QString& text, LPARAM buffer) {
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    // The length is taken after the conversion, because where wchar_t has 32 bits a character
    // outside the basic plane takes two units in a QString but only one here.
    const std::wstring wide = text.toStdWString();
    if (out) {
        std::copy(wide.begin(), wide.end(), out);
        out[wide.size()] = L'\0';
    }
    return static_cast<LRESULT>(wide.size());
}

QString TextArg(LPARAM lParam) { return ToQString(reinterpret_cast<LPCWSTR>(lParam)); }

// A WM_PAINT of an owner-drawn control: its parent draws it through WM_DRAWITEM (or the
// control's own DrawItem) on the control's backing image. False when painting is not possible.
bool DrawByOwner(WndPeer& peer, UINT type, UINT state) {
    // The addresses of the weak functions are tested here, not a result. False passes up through
    // ControlMessage, so the WM_PAINT counts as not handled.
    if (!::BeginPaint || !::EndPaint)
        return false;
    const HWND hwnd = peer.Handle();
    PAINTSTRUCT ps{};
    ::BeginPaint(hwnd, &ps);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = type;
    draw.CtlID = static_cast<UINT>(peer.ControlId());
    // The whole item is asked for each time; a change of focus or selection shows only in
    // itemState.
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = hwnd;
    draw.hDC = ps.hdc;
    ::GetClientRect(hwnd, &draw.rcItem);
    // The parent gets the address of the local structure and draws on the paint's DC. SendMessageW
    // returns only when the drawing is done, so both are still valid then, and EndPaint has to
    // stay after it.
    if (HWND parent = ::GetParent(hwnd))
        ::SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    ::EndPaint(hwnd, &ps);
    return true;
}

// ---- Button ----

class ButtonPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    // The type bits hold one number, not flags, so they are masked out and compared as a whole.
    // Testing single bits would confuse kinds: BS_AUTOCHECKBOX (3) contains the bit of BS_CHECKBOX
    // (2).
    DWORD Kind() const { return Style() & BS_TYPEMASK; }
    bool IsCheck() const {
        const DWORD kind = Kind();
        return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
    }
    bool IsRadio() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
    bool NativePaint() const override { return true; }

    // Makes the widget that fits the button type. A group box is returned early and leaves
    // m_button null, which is why other methods test m_button. Every other type runs through the
    // shared end with the focus policy and the click connection.
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD kind = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
        const QString text = ToQString(cs.lpszName);
        QAbstractButton* button = nullptr;
        switch (kind) {
        case BS_GROUPBOX: {
            auto* group = new QGroupBox(WithoutMnemonics(text), parent);
            // A group box covers the area of the controls it frames, so mouse events have to pass
            // through it to reach them.
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            return group;
        }
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            auto* check = new QCheckBox(text, parent);
            // Tristate lets the widget step through a third state on a click, but SetState has the
            // last word on what is shown.
            check->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
            button = check;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            auto* radio = new QRadioButton(text, parent);
            // Groups follow WS_GROUP, not the parent widget.
            radio->setAutoExclusive(false);
            button = radio;
            break;
        }
        // Owner-drawn buttons land here too: the push button supplies the pressed state, the focus
        // and the clicks, while OwnerDraw takes over the drawing.
        default: {
            auto* push = new QPushButton(text, parent);
            // Auto-default would let Qt make a button the default one as the focus moves; the mark
            // has to follow BS_DEFPUSHBUTTON alone.
            push->setAutoDefault(false);
            push->setDefault(kind == BS_DEFPUSHBUTTON);
            button = push;
            break;
        }
        }
        button->setFocusPolicy(Qt::StrongFocus);
        m_button = button;
        // The button is also the context object, so the connection ends with the widget. Mouse,
        // keyboard and BM_CLICK all end in the clicked signal and so in Clicked.
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { Clicked(); });
        return button;
    }

    // Turns Qt's click into the rule for the button's type and then reports BN_CLICKED. The state
    // is settled first, so a parent that sends BM_GETCHECK from its handler reads the new value.
    // Push buttons and owner-drawn buttons go straight to the report.
    void Clicked() {
        QAbstractButton* button = m_button;
        const DWORD kind = Kind();
        if (IsCheck() || IsRadio()) {
            // Qt has already toggled; the control's own rules decide the state.
            QSignalBlocker block(button);
            auto* check = qobject_cast<QCheckBox*>(button);
            // These types leave the state to the program: setting m_state again takes back Qt's
            // own toggle, and the parent changes the check with BM_SETCHECK if it wants to.
            if (kind == BS_CHECKBOX || kind == BS_3STATE || kind == BS_RADIOBUTTON) {
                SetState(m_state);
            } else if (kind == BS_AUTORADIOBUTTON) {
                CheckInGroup();
            } else if (kind == BS_AUTOCHECKBOX) {
                // m_state still holds the value from before the click, since Qt's toggle changed
                // only the widget. The next state is therefore worked out from m_state and not
                // from what the widget shows.
                SetState(m_state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            } else if (check) {
                // An automatic three-state box goes from unchecked to checked, then to
                // indeterminate and back to unchecked.
                SetState(m_state == BST_UNCHECKED ? BST_CHECKED : m_state == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
            }
        }
        NotifyParentCommand(m_hwnd, BN_CLICKED);
    }

    // Keeps m_state, which answers the messages, in step with the widget, which shows it. Signals
    // are blocked for the change, so nothing connected to the widget takes it for the user's
    // action. A check box can show three states; on a radio button only BST_CHECKED counts as
    // checked.
    void SetState(UINT state) {
        m_state = state;
        QSignalBlocker block(m_button);
        if (auto* check = qobject_cast<QCheckBox*>(m_button.data()))
            check->setCheckState(state == BST_CHECKED ? Qt::Checked : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                                                : Qt::Unchecked);
        else if (m_button)
            m_button->setChecked(state == BST_CHECKED);
    }

    // An automatic radio button checks itself and clears the others of its group (the
    // siblings between two WS_GROUP controls).
    void CheckInGroup() {
        // The group comes from the order of the parent's children, not from positions on the
        // screen. With A (WS_GROUP), B, C and D (WS_GROUP), a click on B walks back to A, then
        // forward over A, B and C, and stops at D.
        const std::vector<HWND> siblings = ChildWindows(::GetParent(m_hwnd));
        auto self = std::find(siblings.begin(), siblings.end(), m_hwnd);
        // Without a place among the siblings there is no group to clear, but the button still gets
        // its check.
        if (self == siblings.end()) {
            SetState(BST_CHECKED);
            return;
        }
        auto first = self;
        // The walk ends at the nearest control with WS_GROUP, this button included, or at the
        // first sibling when none has the style.
        while (first != siblings.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP))
            --first;
        for (auto it = first; it != siblings.end(); ++it) {
            // The first control usually carries WS_GROUP itself, so the style ends the group only
            // on a later one.
            if (it != first && (GetWindowLong(*it, GWL_STYLE) & WS_GROUP))
                break;
            if (*it == m_hwnd)
                continue;
            // Other controls may stand inside the group and are passed over. Only automatic radio
            // buttons lose their check, and SetState does this without a notification to the
            // parent.
            if (auto* other = PeerAs<ButtonPeer>(*it); other && other->Kind() == BS_AUTORADIOBUTTON)
                other->SetState(BST_UNCHECKED);
        }
        SetState(BST_CHECKED);
    }

    void ApplyText(const QString& text) override {
        // Buttons get the text unchanged, since Qt also reads '&' as the mark of a shortcut
        // letter. A group box goes through the same helper as at its creation.
        if (auto* group = qobject_cast<QGroupBox*>(m_widget.data()))
            group->setTitle(WithoutMnemonics(text));
        else if (m_button)
            m_button->setText(text);
    }

    void ApplyStyle(DWORD style) override {
        // Only the default mark is brought up to date. The widget's class was fixed in MakeWidget,
        // so a change of type, say from push button to check box, does not bring a new widget.
        if (auto* push = qobject_cast<QPushButton*>(m_button.data()))
            push->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }

    void FocusChanged(bool gained) override {
        // Focus reports are optional for a button: without BS_NOTIFY the parent gets none.
        if (Style() & BS_NOTIFY)
            NotifyParentCommand(m_hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    }

    // An owner-drawn button asks its parent to draw it into its backing image.
    bool OwnerDraw() {
        // False says that the paint was not done here, so the other types keep the look of their
        // widgets.
        if (Kind() != BS_OWNERDRAW)
            return false;
        return DrawByOwner(*this, ODT_BUTTON,
                           (m_button && m_button->isDown() ? ODS_SELECTED : 0) | (m_widget && m_widget->hasFocus() ? ODS_FOCUS : 0) |
                               (m_widget && !m_widget->isEnabled() ? ODS_DISABLED : 0));
    }

    // Answers the button messages from m_state and the widget. True means that the message has
    // been dealt with, false that it has not. Branches that return true without writing *result
    // leave the value that the caller put there.
    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case WM_PAINT:
            return OwnerDraw();
        case BM_GETCHECK:
            *result = (IsCheck() || IsRadio()) ? m_state : BST_UNCHECKED;
            return true;
        // A radio button has no third state, so BST_INDETERMINATE becomes BST_CHECKED there, while
        // a check box takes it as it is. Other button types accept the message and ignore it.
        case BM_SETCHECK:
            if (IsCheck() || IsRadio())
                SetState(static_cast<UINT>(wParam) == BST_INDETERMINATE && !qobject_cast<QCheckBox*>(m_button.data())
                             ? BST_CHECKED
                             : static_cast<UINT>(wParam));
            return true;
        // The check state and the pushed and focus flags share one value: a checked box with the
        // focus gives BST_CHECKED | BST_FOCUS.
        case BM_GETSTATE:
            *result = ((IsCheck() || IsRadio()) ? m_state : 0) | (m_button && m_button->isDown() ? BST_PUSHED : 0) |
                      (m_widget && m_widget->hasFocus() ? BST_FOCUS : 0);
            return true;
        // This changes the pressed look only and leaves m_state alone.
        case BM_SETSTATE:
            if (m_button)
                m_button->setDown(wParam != 0);
            return true;
        case BM_SETSTYLE: {
            // Only the low word holds the button's own styles. The high word holds window styles
            // such as WS_VISIBLE and must survive the change.
            const DWORD style = (Style() & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
            // The window's style is changed through the attached CWnd, and the comparison of
            // handles makes sure that the object still stands for this window. ApplyStyle gets the
            // value computed above, so the default mark follows in either case.
            if (m_wnd && m_wnd->m_hWnd == m_hwnd)
                m_wnd->ModifyStyle(0xFFFF, static_cast<DWORD>(wParam & 0xFFFF));
            ApplyStyle(style);
            return true;
        }
        case BM_CLICK:
            // click() takes the same path as a click of the user, Clicked and BN_CLICKED included.
            // A disabled button does not react.
            if (m_button && m_button->isEnabled())
                m_button->click();
            return true;
        case BM_SETIMAGE: {
            *result = static_cast<LRESULT>(m_image);
            // The old handle has gone into *result by now, so the caller gets it back. Nothing in
            // this class destroys an image; both handles remain the caller's to look after.
            m_image = lParam;
            if (m_button && wParam == IMAGE_ICON && IconOfHandle)
                m_button->setIcon(IconOfHandle(reinterpret_cast<HICON>(lParam)));
            return true;
        }
        case BM_GETIMAGE:
            *result = m_image;
            return true;
        // The dialog code lets the keyboard handling of a dialog tell radio buttons and default
        // buttons from the rest.
        case WM_GETDLGCODE:
            *result = DLGC_BUTTON | (IsRadio() ? DLGC_RADIOBUTTON : 0) |
                      (Kind() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                  : (Kind() == BS_PUSHBUTTON ? DLGC_UNDEFPUSHBUTTON : 0));
            // A group box is only a frame with a title, so it replaces the value above and reports
            // itself as static.
            if (Kind() == BS_GROUPBOX)
                *result = DLGC_STATIC;
            return true;
        case WM_LBUTTONDBLCLK:
            m_defaultReached = true;
            // Radio and owner-drawn buttons report a double click without further conditions, the
            // others only with BS_NOTIFY.
            if (IsRadio() || Kind() == BS_OWNERDRAW || (Style() & BS_NOTIFY))
                NotifyParentCommand(m_hwnd, BN_DOUBLECLICKED);
            return true;
        default:
            return false;
        }
    }

    // Null for a group box. A QPointer also turns null when the widget is deleted, so a later
    // message finds null and not a dangling pointer.
    QPointer<QAbstractButton> m_button;
    // The check state that counts; the widget only shows it. SetState is the one place that writes
    // it, which keeps the two together.
    UINT m_state = BST_UNCHECKED;
    LPARAM m_image = 0;
};

// ---- Edit ----

// What the user may type into a one-line edit: a length limit and, with ES_NUMBER, digits.
// Text set by the program is not checked, as the control does not check it.
class EditValidator : public QValidator {
public:
    // onLimit is called from validate whenever a text is refused for its length; EditPeer uses it
    // to send EN_MAXTEXT.
    EditValidator(QObject* parent, std::function<void()> onLimit) : QValidator(parent), m_onLimit(std::move(onLimit)) {}
    // Qt passes in the whole text as it would be after the edit. With m_limit 3, a fourth
    // character gives size 4: m_onLimit runs, and Invalid makes the line edit drop the change. A
    // text of exactly 3 characters passes.
    State validate(QString& input, int&) const override {
        if (input.size() > m_limit) {
            m_onLimit();
            return Invalid;
        }
        // An empty text passes, so a number field can be cleared. A sign, a blank or a decimal
        // point is refused like a letter.
        if (m_digitsOnly)
            for (QChar ch : input)
                if (!ch.isDigit())
                    return Invalid;
        return Acceptable;
    }
    // The limit and the digit rule are public because EditPeer changes them in place when
    // EM_LIMITTEXT or a new style arrives.
    qsizetype m_limit = 30000;
    bool m_digitsOnly = false;

private:
    std::function<void()> m_onLimit;
};

// Stands for an edit control over one of two widgets: ES_MULTILINE decides at creation whether
// m_plain or m_line is set, and the other stays null. Branches that find no m_line therefore go on
// to use m_plain. Messages come in through ControlMessage, and edits leave through Changed as
// EN_UPDATE and EN_CHANGE.
class EditPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }
    bool Multiline() const { return m_plain != nullptr; }
    // A QPlainTextEdit shows its text in a viewport inside the frame and the scroll bars, so the
    // viewport is the client area.
    QWidget* ClientWidget() const override { return m_plain ? m_plain->viewport() : m_widget.data(); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD style = static_cast<DWORD>(cs.style);
        if (style & ES_MULTILINE) {
            m_plain = new QPlainTextEdit(parent);
            // Wrapping and horizontal scrolling exclude each other, so either of the two styles
            // turns wrapping off.
            m_plain->setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                              : QPlainTextEdit::WidgetWidth);
            // The bars follow the styles and not the length of the text: with WS_VSCROLL the bar
            // is there even when everything fits.
            m_plain->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            m_plain->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            // The text goes in before the signal is connected, so creating the control reports no
            // change. The one-line edit below keeps to the same order.
            m_plain->setPlainText(FromWindowsLines(ToQString(cs.lpszName)));
            QObject::connect(m_plain, &QPlainTextEdit::textChanged, m_plain, [this] { Changed(); });
            return m_plain;
        }
        m_line = new QLineEdit(ToQString(cs.lpszName), parent);
        m_line->setFrame((style & WS_BORDER) || (cs.dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
        // The line edit is the validator's parent and deletes it, so the plain pointer in
        // m_validator is good for as long as m_line exists.
        m_validator = new EditValidator(m_line, [this] { NotifyParentCommand(m_hwnd, EN_MAXTEXT); });
        m_line->setValidator(m_validator);
        QObject::connect(m_line, &QLineEdit::textChanged, m_line, [this] { Changed(); });
        return m_line;
    }

    // The document breaks lines at a single line feed. CR LF pairs are reduced on the way in and
    // restored by TextFromWidget; a lone line feed passes unchanged.
    static QString FromWindowsLines(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

    // The one outlet for a changed text, called by the widgets' signals and by hand after a change
    // made with signals blocked or suppressed. EN_UPDATE goes out before EN_CHANGE, and m_suppress
    // holds back both.
    void Changed() {
        if (!m_suppress)
            NotifyParentCommand(m_hwnd, EN_UPDATE), NotifyParentCommand(m_hwnd, EN_CHANGE);
    }

    void ApplyStyle(DWORD style) override {
        const bool readOnly = style & ES_READONLY;
        if (m_line) {
            m_line->setReadOnly(readOnly);
            m_line->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            // The alignment is a number in the two low style bits; whatever is neither centre nor
            // right is treated as left.
            const DWORD align = style & 0x3;
            m_line->setAlignment((align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignVCenter);
            if (m_validator)
                m_validator->m_digitsOnly = style & ES_NUMBER;
        }
        if (m_plain)
            m_plain->setReadOnly(readOnly);
    }

    void ApplyText(const QString& text) override {
        if (m_line) {
            m_line->setText(text);
            // Text set by the program does not count as the user's edit, so EM_GETMODIFY answers
            // false afterwards.
            m_line->setModified(false);
        } else if (m_plain) {
            m_plain->setPlainText(FromWindowsLines(text));
            m_plain->document()->setModified(false);
        }
    }

    // In a multi-line edit each break becomes CR LF again, so the text read back is longer than
    // the document: "a", a break and "b" are 3 characters there and 4 here.
    bool TextFromWidget(QString* text) const override {
        if (m_line)
            *text = m_line->text();
        else if (m_plain)
            *text = m_plain->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return true;
    }

    // Unlike buttons and list boxes, an edit reports focus changes without needing a notify style.
    void FocusChanged(bool gained) override { NotifyParentCommand(m_hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS); }

    // The parent chooses the background and text colours on every paint: WM_CTLCOLOREDIT, or
    // WM_CTLCOLORSTATIC for a read-only or disabled edit. No brush keeps the standard colours.
    void BeforeNativePaint() override {
        const HWND parent = ::GetParent(m_hwnd);
        QWidget* widget = m_widget.data();
        if (!parent || !widget)
            return;
        const bool asStatic = (Style() & ES_READONLY) || !::IsWindowEnabled(m_hwnd);
        const HDC dc = ::GetDC(m_hwnd);
        // The colour is read before the parent is asked, because a changed colour on the DC is the
        // only sign that the parent chose one for the text.
        const COLORREF defaultText = ::GetTextColor(dc);
        const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
            parent, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
            reinterpret_cast<LPARAM>(m_hwnd)));
        const COLORREF text = ::GetTextColor(dc);
        ::ReleaseDC(m_hwnd, dc);
        LOGBRUSH logBrush{};
        QPalette palette;
        // Only a brush that can be read as a LOGBRUSH changes the palette. Without one it stays a
        // default QPalette, which sets no role of its own and so gives back the standard colours.
        if (brush && ::GetObjectW(brush, sizeof logBrush, &logBrush) == sizeof logBrush) {
            const QColor back(GetRValue(logBrush.lbColor), GetGValue(logBrush.lbColor), GetBValue(logBrush.lbColor));
            for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
                palette.setColor(role, back);
            if (text != defaultText)
                palette.setColor(QPalette::Text, QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
        }
        // setPalette makes the widget update, and this runs ahead of a paint, so an unchanged
        // palette is left alone. The resolve mask is compared too, because palettes with equal
        // colours can differ in the roles they set explicitly.
        if (widget->palette() == palette && widget->palette().resolveMask() == palette.resolveMask())
            return;
        widget->setPalette(palette);
        if (m_plain)
            m_plain->viewport()->setPalette(palette);
    }

    // Without a selection both ends are the caret's position. With one, start is the smaller
    // position, whichever way the user dragged.
    void Selection(int* start, int* end) const {
        if (m_line) {
            *start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
            *end = m_line->hasSelectedText() ? m_line->selectionEnd() : m_line->cursorPosition();
        } else {
            const QTextCursor cursor = m_plain->textCursor();
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }

    // Handles the special values of EM_SETSEL: a negative start removes the selection, and a
    // negative end, or one past the text, means the end of the text. In "hello", 0 and -1 select 0
    // to 5, while 3 and 99 select 3 to 5.
    void Select(int start, int end) {
        // The document counts the separator behind its last block as a character, so the last
        // usable position is one less than its count.
        const int length = m_line ? static_cast<int>(m_line->text().size()) : m_plain->document()->characterCount() - 1;
        if (start < 0) {
            if (m_line)
                m_line->deselect();
            else {
                QTextCursor cursor = m_plain->textCursor();
                cursor.clearSelection();
                m_plain->setTextCursor(cursor);
            }
            return;
        }
        if (end < 0 || end > length)
            end = length;
        start = std::min(start, length);
        if (m_line) {
            // The widget takes a length and not an end. The length is negative when end lies
            // before start, and the caret then goes to the smaller position.
            m_line->setSelection(start, end - start);
        } else {
            QTextCursor cursor = m_plain->textCursor();
            // The first call places anchor and caret together, the second moves only the caret.
            // Without KeepAnchor the selection would be empty.
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            m_plain->setTextCursor(cursor);
        }
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case EM_GETSEL: {
            int start = 0;
            int end = 0;
            Selection(&start, &end);
            // Both pointers are optional. The packed result has 16 bits for each end, so a caller
            // with a longer text has to pass pointers, as GetSel(int&, int&) does.
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            *result = MAKELONG(start, end);
            return true;
        }
        case EM_SETSEL:
            Select(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
            return true;
        case EM_REPLACESEL: {
            // The widget's own signal is blocked and Changed is called once by hand, so one
            // replacement gives one EN_UPDATE and one EN_CHANGE. The blocker is released before
            // that call, so a handler that edits the text again works with live signals.
            QSignalBlocker block(m_widget.data());
            if (m_line)
                m_line->insert(TextArg(lParam));
            else
                m_plain->insertPlainText(FromWindowsLines(TextArg(lParam)));
            block.unblock();
            Changed();
            return true;
        }
        case EM_LIMITTEXT:
            // Zero stands for the largest limit. The value is kept for EM_GETLIMITTEXT and copied
            // into the validator, which only a one-line edit has.
            m_limit = wParam == 0 ? 0x7FFFFFFE : static_cast<UINT>(wParam);
            if (m_validator)
                m_validator->m_limit = m_limit;
            return true;
        case EM_GETLIMITTEXT:
            *result = m_limit;
            return true;
        case EM_SETREADONLY:
            // The window's style changes through the attached CWnd. ApplyStyle below gets a style
            // worked out from wParam, so the widget follows the request even when no such object
            // is attached.
            if (m_wnd && m_wnd->m_hWnd == m_hwnd)
                m_wnd->ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
            ApplyStyle(wParam ? (Style() | ES_READONLY) : (Style() & ~ES_READONLY));
            *result = TRUE;
            return true;
        case EM_GETMODIFY:
            *result = m_line ? m_line->isModified() : m_plain->document()->isModified();
            return true;
        case EM_SETMODIFY:
            if (m_line)
                m_line->setModified(wParam != 0);
            else
                m_plain->document()->setModified(wParam != 0);
            return true;
        case EM_CANUNDO:
            *result = m_line ? m_line->isUndoAvailable() : m_plain->document()->isUndoAvailable();
            return true;
        case EM_UNDO:
        case WM_UNDO:
            if (m_line)
                m_line->undo();
            else
                m_plain->undo();
            *result = TRUE;
            return true;
        case EM_EMPTYUNDOBUFFER:
            if (m_plain)
                m_plain->document()->clearUndoRedoStacks();
            return true;
        case EM_SETPASSWORDCHAR:
            // The character only switches the hiding on or off; the mark shown in its place is
            // chosen by Qt.
            if (m_line)
                m_line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
            return true;
        case EM_SETCUEBANNER:
            if (m_line)
                m_line->setPlaceholderText(TextArg(lParam));
            else
                m_plain->setPlaceholderText(TextArg(lParam));
            *result = TRUE;
            return true;
        // Lines are the blocks of the document, the stretches between line breaks. A long line
        // that is wrapped on the screen counts once.
        case EM_GETLINECOUNT:
            *result = m_plain ? m_plain->document()->blockCount() : 1;
            return true;
        case EM_LINEINDEX: {
            int line = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (!m_plain) {
                *result = line <= 0 ? 0 : -1;
                return true;
            }
            if (line < 0)
                line = m_plain->textCursor().blockNumber();
            const QTextBlock block = m_plain->document()->findBlockByNumber(line);
            *result = block.isValid() ? block.position() : -1;
            return true;
        }
        case EM_LINEFROMCHAR: {
            if (!m_plain) {
                *result = 0;
                return true;
            }
            const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
            const QTextBlock block = index < 0 ? m_plain->textCursor().block() : m_plain->document()->findBlock(index);
            *result = block.isValid() ? block.blockNumber() : 0;
            return true;
        }
        case EM_LINELENGTH: {
            if (!m_plain) {
                *result = m_line->text().size();
                return true;
            }
            // wParam is a character position and not a line number. The length of a block includes
            // its separator, so for "cde" it is 4 and the result is 3.
            const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
            const QTextBlock block = index < 0 ? m_plain->textCursor().block() : m_plain->document()->findBlock(index);
            *result = block.isValid() ? block.length() - 1 : 0;
            return true;
        }
        case EM_GETLINE: {
            // The buffer's first word holds its size; the line is not terminated.
            const QString line = m_plain ? m_plain->document()->findBlockByNumber(static_cast<int>(wParam)).text()
                                         : (wParam == 0 ? m_line->text() : QString());
            auto* buffer = reinterpret_cast<LPWSTR>(lParam);
            const std::wstring wide = line.toStdWString();
            // The room is read before the copy, which overwrites that first word. With room for 4
            // and the line "abcdef", "abcd" is copied and 4 returned. A null buffer has no room,
            // so nothing is written.
            const size_t room = buffer ? static_cast<size_t>(static_cast<WORD>(buffer[0])) : 0;
            const size_t copied = std::min(room, wide.size());
            std::copy_n(wide.data(), copied, buffer);
            *result = static_cast<LRESULT>(copied);
            return true;
        }
        case EM_SCROLLCARET:
            if (m_plain)
                m_plain->ensureCursorVisible();
            return true;
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR:
            // The clipboard messages go to the widget's own commands, and its textChanged signal
            // then reports what they change, so Changed is not called here.
            if (m_line) {
                if (message == WM_CUT) m_line->cut();
                if (message == WM_COPY) m_line->copy();
                if (message == WM_PASTE) m_line->paste();
                if (message == WM_CLEAR) m_line->del();
            } else {
                if (message == WM_CUT) m_plain->cut();
                if (message == WM_COPY) m_plain->copy();
                if (message == WM_PASTE) m_plain->paste();
                if (message == WM_CLEAR) m_plain->textCursor().removeSelectedText();
            }
            return true;
        // Only a multi-line edit with ES_WANTRETURN asks for all keys. Without that a dialog can
        // keep Enter for its default button.
        case WM_GETDLGCODE:
            *result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                      ((m_plain && (Style() & ES_WANTRETURN)) ? DLGC_WANTALLKEYS : 0);
            return true;
        case WM_SETTEXT: {
            // Setting the text reports one change, as the control does.
            m_suppress = true;
            ApplyText(TextArg(lParam));
            m_suppress = false;
            // Called whether or not the text differs, so setting the same text again is reported
            // as well.
            Changed();
            *result = TRUE;
            return true;
        }
        default:
            return false;
        }
    }

    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_plain;
    EditValidator* m_validator = nullptr;
    UINT m_limit = 30000;
    // True only while WM_SETTEXT replaces the text, so that Changed ignores the widget's signals
    // during that time.
    bool m_suppress = false;
};

// ---- Static ----

class StaticPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }
    DWORD Kind() const { return Style() & SS_TYPEMASK; }

    // Lines, frames and filled rectangles become a QFrame and leave m_label null, so later style
    // and text changes pass them by. All other kinds, owner-drawn ones included, become a QLabel.
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD kind = static_cast<DWORD>(cs.style) & SS_TYPEMASK;
        if (kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME || (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME)) {
            auto* frame = new QFrame(parent);
            frame->setFrameShape(kind == SS_ETCHEDHORZ ? QFrame::HLine : kind == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box);
            // The etched kinds have higher numbers than the rectangles and plain frames, so one
            // comparison tells them apart.
            frame->setFrameShadow(kind >= SS_ETCHEDHORZ ? QFrame::Sunken : QFrame::Plain);
            if (kind >= SS_BLACKRECT && kind <= SS_WHITERECT) {
                frame->setFrameShape(QFrame::NoFrame);
                // A plain frame widget does not fill itself with its Window colour. Without this
                // switch the rectangle would not show, as its border has just been taken away.
                frame->setAutoFillBackground(true);
                QPalette palette = frame->palette();
                palette.setColor(QPalette::Window, ToQColor(GetSysColor(kind == SS_BLACKRECT ? COLOR_3DDKSHADOW
                                                                                           : kind == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                                                                                 : COLOR_BTNHIGHLIGHT)));
                frame->setPalette(palette);
            }
            return frame;
        }
        m_label = new QLabel(parent);
        ApplyText(ToQString(cs.lpszName));
        return m_label;
    }

    void ApplyStyle(DWORD style) override {
        if (!m_label)
            return;
        const DWORD kind = style & SS_TYPEMASK;
        Qt::Alignment align = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        // SS_CENTERIMAGE centres the text vertically. Otherwise it has to be moved to the top,
        // because a QLabel centres it by default.
        align |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        m_label->setAlignment(align);
        // Only these three kinds break long text into lines; the others, such as SS_SIMPLE, stay
        // on one line.
        m_label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
        m_label->setFrameShape((style & SS_SUNKEN) ? QFrame::Panel : QFrame::NoFrame);
        m_label->setFrameShadow(QFrame::Sunken);
    }

    void ApplyText(const QString& text) override {
        // With SS_NOPREFIX an '&' is ordinary text and must reach the label as it is.
        if (m_label)
            m_label->setText((Style() & SS_NOPREFIX) ? text : WithoutMnemonics(text));
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case WM_PAINT:
            // Only an owner-drawn static takes the paint. For the other kinds the result is false
            // and the label draws itself.
            return Kind() == SS_OWNERDRAW &&
                   DrawByOwner(*this, ODT_STATIC, m_widget && !m_widget->isEnabled() ? ODS_DISABLED : 0);
        case STM_SETICON:
        case STM_SETIMAGE: {
            *result = m_image;
            // STM_SETICON carries the handle in wParam; STM_SETIMAGE has the type of the image
            // there and the handle in lParam. The handle stored before has been returned, and
            // nothing in this class destroys either of them.
            m_image = message == STM_SETICON ? static_cast<LPARAM>(wParam) : lParam;
            const bool icon = message == STM_SETICON || wParam == IMAGE_ICON;
            // The picture is rendered for the size that the label has at this moment.
            if (m_label && icon && IconOfHandle)
                m_label->setPixmap(IconOfHandle(reinterpret_cast<HICON>(m_image)).pixmap(m_label->size()));
            return true;
        }
        case STM_GETICON:
        case STM_GETIMAGE:
            *result = m_image;
            return true;
        case WM_GETDLGCODE:
            *result = DLGC_STATIC;
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            m_defaultReached = true;
            // Without SS_NOTIFY the parent gets no notification and the flag above stays set.
            if (Style() & SS_NOTIFY) {
                NotifyParentCommand(m_hwnd, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
                *result = 0;
                // Handled here: the click must not also reach the parent.
                m_defaultReached = false;
            }
            return true;
        default:
            return false;
        }
    }

    QPointer<QLabel> m_label;
    LPARAM m_image = 0;
};

// ---- Combo box ----

class ComboWidget : public QComboBox {
public:
    ComboWidget(QWidget* parent, std::function<void(bool)> onPopup) : QComboBox(parent), m_onPopup(std::move(onPopup)) {}
    // The callback runs before the list appears, so a handler of CBN_DROPDOWN can still fill it.
    // On closing the order is reversed: the popup is hidden first and reported afterwards.
    void showPopup() override {
        m_onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        m_onPopup(false);
    }

private:
    std::function<void(bool)> m_onPopup;
};

// Stands for the combo styles over one QComboBox. m_programmatic marks changes made by messages,
// so that these do not send CBN_SELCHANGE. m_dropped and m_chosen follow the popup and decide
// which notifications its closing sends.
class ComboPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        auto* combo = new ComboWidget(parent, [this](bool open) {
            if (open) {
                m_dropped = true;
                NotifyParentCommand(m_hwnd, CBN_DROPDOWN);
            } else if (m_dropped) {
                // hidePopup can also run when no popup is open. Because of m_dropped, only a
                // closing that follows an opening is reported.
                m_dropped = false;
                // CBN_SELENDCANCEL goes out when no choice has been marked by this time. The mark
                // is then cleared for the next opening, and CBN_CLOSEUP follows in both cases.
                if (!m_chosen)
                    NotifyParentCommand(m_hwnd, CBN_SELENDCANCEL);
                m_chosen = false;
                NotifyParentCommand(m_hwnd, CBN_CLOSEUP);
            }
        });
        m_combo = combo;
        const DWORD kind = static_cast<DWORD>(cs.style) & 0x3;
        // The kind is a number in the two low style bits, and only CBS_DROPDOWNLIST has no edit
        // part. NoInsert below keeps Enter from adding the typed text to the list.
        combo->setEditable(kind != CBS_DROPDOWNLIST);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(30);
        // A drop-down list has no line edit. textEdited fires for typing but not for text set by a
        // call, so ApplyText causes no edit notifications.
        if (combo->lineEdit()) {
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this] {
                NotifyParentCommand(m_hwnd, CBN_EDITUPDATE);
                NotifyParentCommand(m_hwnd, CBN_EDITCHANGE);
            });
        }
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int) {
            // Qt emits this for any change of the index, including those that follow from
            // inserting or removing items by message. The flag separates these from the user's
            // choice.
            if (!m_programmatic)
                NotifyParentCommand(m_hwnd, CBN_SELCHANGE);
        });
        // activated comes from the user alone, and also when the selected item is picked again,
        // which changes no index.
        QObject::connect(combo, &QComboBox::activated, combo, [this](int) {
            m_chosen = true;
            NotifyParentCommand(m_hwnd, CBN_SELENDOK);
        });
        return combo;
    }

    // The control shows its edit part; the template height was the drop-down list's.
    void Place(int x, int y, int cx, int cy, bool move, bool size) override {
        // The requested height is remembered for CB_GETDROPPEDCONTROLRECT, while the widget gets
        // the natural height of its edit part. A simple combo, whose list is part of the control,
        // keeps the height asked for.
        if (size)
            m_dropHeight = cy;
        const bool simple = (Style() & 0x3) == CBS_SIMPLE;
        WndPeer::Place(x, y, cx, simple || !m_combo ? cy : m_combo->sizeHint().height(), move, size);
    }

    // Copies all the texts for SortedPosition and FindText, so the time for a search or a sorted
    // insertion grows with the length of the list.
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < m_combo->count(); ++i)
            items << m_combo->itemText(i);
        return items;
    }

    // An index of -1 leaves nothing selected. The flag surrounds the call because Qt emits
    // currentIndexChanged before setCurrentIndex returns.
    void SetCurrent(int index) {
        m_programmatic = true;
        m_combo->setCurrentIndex(index);
        m_programmatic = false;
    }

    // Each item starts with data 0, stored as a quintptr, the type that CB_GETITEMDATA reads back.
    // An insertion can move the current index, and the flag keeps that from reaching the parent.
    int Insert(int index, const QString& text) {
        m_programmatic = true;
        m_combo->insertItem(index, text, QVariant::fromValue<quintptr>(0));
        m_programmatic = false;
        return index;
    }

    void ApplyText(const QString& text) override {
        // A drop-down list has no free text, so the call does nothing there; its selection changes
        // through CB_SETCURSEL and CB_SELECTSTRING.
        if (m_combo && m_combo->isEditable())
            m_combo->setEditText(text);
    }

    // The text of a drop-down list is that of its selected item, or empty when there is none.
    bool TextFromWidget(QString* text) const override {
        *text = m_combo->isEditable() ? m_combo->currentText()
                                      : (m_combo->currentIndex() >= 0 ? m_combo->itemText(m_combo->currentIndex()) : QString());
        return true;
    }

    void FocusChanged(bool gained) override { NotifyParentCommand(m_hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS); }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // Messages about one item carry its index in wParam. The cast through INT_PTR keeps -1
        // negative, and valid is worked out once for all the branches. Branches whose wParam means
        // something else do not use the two.
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        const bool valid = index >= 0 && index < m_combo->count();
        switch (message) {
        case CB_ADDSTRING: {
            // With CBS_SORT the text goes to its sorted place, otherwise to the end. The returned
            // index tells the caller where it landed.
            const QString text = TextArg(lParam);
            *result = Insert((Style() & CBS_SORT) ? SortedPosition(Items(), text) : m_combo->count(), text);
            return true;
        }
        // -1 appends, and so does an index equal to the count. CBS_SORT is not looked at here: the
        // caller decides the place.
        case CB_INSERTSTRING:
            *result = (index == -1 || valid || index == m_combo->count()) ? Insert(index == -1 ? m_combo->count() : index, TextArg(lParam))
                                                                           : CB_ERR;
            return true;
        case CB_DELETESTRING:
            if (!valid) {
                *result = CB_ERR;
                return true;
            }
            // Removing an item can move Qt's current index, which must not be reported as a choice
            // of the user. The result is the number of items left.
            m_programmatic = true;
            m_combo->removeItem(index);
            m_programmatic = false;
            *result = m_combo->count();
            return true;
        case CB_RESETCONTENT:
            m_programmatic = true;
            m_combo->clear();
            m_programmatic = false;
            return true;
        case CB_GETCOUNT:
            *result = m_combo->count();
            return true;
        case CB_GETCURSEL:
            *result = m_combo->currentIndex();
            return true;
        case CB_SETCURSEL:
            // An index outside the list clears the selection and gives CB_ERR. With -1 this is the
            // normal way to clear it.
            SetCurrent(valid ? index : -1);
            *result = valid ? index : CB_ERR;
            return true;
        case CB_GETLBTEXT:
            *result = valid ? CopyText(m_combo->itemText(index), lParam) : CB_ERR;
            return true;
        // The length is measured after the conversion to wide characters, as in CopyText, so a
        // buffer of this length plus one holds the text.
        case CB_GETLBTEXTLEN:
            *result = valid ? static_cast<LRESULT>(m_combo->itemText(index).toStdWString().size()) : CB_ERR;
            return true;
        // wParam is the item before the first one tried, so a call with the last result goes on to
        // the next match. After the last match the search starts again from the top.
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
            *result = FindText(Items(), index, TextArg(lParam), message == CB_FINDSTRINGEXACT);
            return true;
        case CB_SELECTSTRING: {
            // Unlike the find messages, this one also selects what it finds, by its beginning.
            // Without a match the selection stays as it was.
            const int found = FindText(Items(), index, TextArg(lParam), false);
            if (found >= 0)
                SetCurrent(found);
            *result = found;
            return true;
        }
        // An invalid index gives CB_ERR, which a caller cannot tell from an item whose data is the
        // same value.
        case CB_GETITEMDATA:
            *result = valid ? static_cast<LRESULT>(m_combo->itemData(index).value<quintptr>()) : CB_ERR;
            return true;
        case CB_SETITEMDATA:
            if (valid)
                m_combo->setItemData(index, QVariant::fromValue(static_cast<quintptr>(lParam)));
            *result = valid ? 0 : CB_ERR;
            return true;
        case CB_SHOWDROPDOWN:
            // Both calls run through ComboWidget, so the parent gets CBN_DROPDOWN and CBN_CLOSEUP
            // as it does when the user opens and closes the list.
            if (wParam)
                m_combo->showPopup();
            else
                m_combo->hidePopup();
            *result = TRUE;
            return true;
        case CB_GETDROPPEDSTATE:
            *result = m_dropped;
            return true;
        case CB_GETDROPPEDCONTROLRECT: {
            RECT rect{0, 0, 0, 0};
            ::GetWindowRect(m_hwnd, &rect);
            // The rectangle covers the control with its list open: a window 24 high and a drop
            // height of 120 give bottom = top + 120. The larger height counts, so the window
            // itself is always inside.
            rect.bottom = rect.top + std::max<LONG>(m_dropHeight, rect.bottom - rect.top);
            if (lParam)
                *reinterpret_cast<RECT*>(lParam) = rect;
            *result = TRUE;
            return true;
        }
        case CB_SETDROPPEDWIDTH:
            m_combo->view()->setMinimumWidth(static_cast<int>(wParam));
            *result = static_cast<LRESULT>(wParam);
            return true;
        // The width set for the list counts only when it is larger than the control's own width.
        case CB_GETDROPPEDWIDTH:
            *result = std::max(m_combo->view()->minimumWidth(), m_combo->width());
            return true;
        case CB_LIMITTEXT:
            // Zero stands for the largest limit. A drop-down list has no edit to limit, and the
            // message answers TRUE there too.
            if (m_combo->lineEdit())
                m_combo->lineEdit()->setMaxLength(wParam == 0 ? 0x7FFFFFFE : static_cast<int>(wParam));
            *result = TRUE;
            return true;
        case CB_GETEDITSEL: {
            QLineEdit* edit = m_combo->lineEdit();
            // The same rule as in EditPeer's Selection: without selected text both ends are the
            // caret. A combo without an edit part gives 0 and 0.
            const int start = edit ? (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) : 0;
            const int end = edit ? (edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition()) : 0;
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            *result = MAKELONG(start, end);
            return true;
        }
        case CB_SETEDITSEL:
            if (QLineEdit* edit = m_combo->lineEdit()) {
                // The ends are packed into words and read as signed, so that 0xFFFF comes out as
                // -1. A negative start removes the selection. A negative end means the end of the
                // text: in "hello" with start 1 the length is 5 - 1 = 4.
                const int start = static_cast<SHORT>(LOWORD(lParam));
                int end = static_cast<SHORT>(HIWORD(lParam));
                if (start < 0)
                    edit->deselect();
                else
                    edit->setSelection(start, (end < 0 ? static_cast<int>(edit->text().size()) : end) - start);
                *result = TRUE;
            } else {
                *result = CB_ERR;
            }
            return true;
        case CB_SETITEMHEIGHT:
            // One value serves the whole control, whatever index the message names. Until it is
            // set, CB_GETITEMHEIGHT answers from the font's height.
            m_itemHeight = static_cast<int>(lParam);
            return true;
        case CB_GETITEMHEIGHT:
            *result = m_itemHeight > 0 ? m_itemHeight : m_combo->fontMetrics().height() + 2;
            return true;
        case WM_GETDLGCODE:
            *result = DLGC_WANTCHARS | DLGC_WANTARROWS;
            return true;
        default:
            return false;
        }
    }

    QPointer<QComboBox> m_combo;
    bool m_programmatic = false;
    bool m_dropped = false;
    // Set by the activated signal and cleared when the popup's closing is reported.
    bool m_chosen = false;
    int m_dropHeight = 0;
    int m_itemHeight = 0;
};

// ---- List box ----

class ListBoxPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }
    // Item rectangles and hit tests refer to the viewport, which excludes the frame and the scroll
    // bars.
    QWidget* ClientWidget() const override { return m_list ? m_list->viewport() : m_widget.data(); }
    bool Notifies() const { return Style() & LBS_NOTIFY; }
    // Either style makes a list with multiple selection. Several messages below belong to one mode
    // and answer LB_ERR in the other.
    bool MultiSelect() const { return Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_list = new QListWidget(parent);
        const DWORD style = static_cast<DWORD>(cs.style);
        // The order of the tests matters when styles are combined: LBS_NOSEL wins over the rest,
        // and LBS_EXTENDEDSEL over LBS_MULTIPLESEL.
        m_list->setSelectionMode((style & LBS_NOSEL)             ? QAbstractItemView::NoSelection
                                 : (style & LBS_EXTENDEDSEL)     ? QAbstractItemView::ExtendedSelection
                                 : (style & LBS_MULTIPLESEL)     ? QAbstractItemView::MultiSelection
                                                                 : QAbstractItemView::SingleSelection);
        m_list->setVerticalScrollBarPolicy((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        QObject::connect(m_list, &QListWidget::itemSelectionChanged, m_list, [this] {
            // The parent hears of a new selection only when it was not made by a message and the
            // control has LBS_NOTIFY.
            if (!m_programmatic && Notifies())
                NotifyParentCommand(m_hwnd, LBN_SELCHANGE);
        });
        QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_list, [this] {
            if (Notifies())
                NotifyParentCommand(m_hwnd, LBN_DBLCLK);
        });
        return m_list;
    }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < m_list->count(); ++i)
            items << m_list->item(i)->text();
        return items;
    }

    void FocusChanged(bool gained) override {
        if (Notifies())
            NotifyParentCommand(m_hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    }

    int Insert(int index, const QString& text) {
        auto* item = new QListWidgetItem(text);
        // The program's item data lives under Qt::UserRole and starts at 0, so LB_GETITEMDATA
        // gives 0 until a value is set. The list takes ownership of the item on insertion.
        item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(0));
        m_list->insertItem(index, item);
        return index;
    }

    // Makes index the only selected row; -1 just clears the selection. The flag covers both steps,
    // as either of them can emit itemSelectionChanged.
    void SelectOnly(int index) {
        m_programmatic = true;
        m_list->clearSelection();
        if (index >= 0) {
            m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
        m_programmatic = false;
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // For messages about one item this is the row. In LB_GETSELITEMS the same number is the
        // room in the caller's array, and in LB_SETSEL wParam is the new state, so index is not
        // used there.
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        const bool valid = index >= 0 && index < m_list->count();
        switch (message) {
        case LB_ADDSTRING: {
            const QString text = TextArg(lParam);
            *result = Insert((Style() & LBS_SORT) ? SortedPosition(Items(), text) : m_list->count(), text);
            return true;
        }
        // As in the combo box, -1 or the count appends, and the sort style is not applied. In a
        // list that also uses LB_ADDSTRING with LBS_SORT, the caller has to insert in sorted
        // order, or SortedPosition loses its footing.
        case LB_INSERTSTRING:
            *result = (index == -1 || valid || index == m_list->count()) ? Insert(index == -1 ? m_list->count() : index, TextArg(lParam))
                                                                          : LB_ERR;
            return true;
        case LB_DELETESTRING:
            if (!valid) {
                *result = LB_ERR;
                return true;
            }
            m_programmatic = true;
            // takeItem removes the item from the list and hands it over, so it has to be deleted
            // here. The flag silences a change of selection that the removal causes.
            delete m_list->takeItem(index);
            m_programmatic = false;
            *result = m_list->count();
            return true;
        case LB_RESETCONTENT:
            m_programmatic = true;
            m_list->clear();
            m_programmatic = false;
            return true;
        case LB_GETCOUNT:
            *result = m_list->count();
            return true;
        case LB_GETCURSEL:
            // With multiple selection there is no single selected item, so the row with the caret
            // is returned. Otherwise the answer comes from the selection itself, since a row can
            // be current without being selected.
            if (MultiSelect()) {
                *result = m_list->currentRow();
            } else {
                const QList<QListWidgetItem*> selected = m_list->selectedItems();
                *result = selected.isEmpty() ? LB_ERR : m_list->row(selected.front());
            }
            return true;
        case LB_SETCURSEL:
            // This message is for lists with a single selection; the others change their selection
            // with LB_SETSEL.
            if (MultiSelect()) {
                *result = LB_ERR;
                return true;
            }
            SelectOnly(valid ? index : -1);
            *result = valid ? index : LB_ERR;
            return true;
        case LB_SETSEL: {
            // Here the row is in lParam and the new state in wParam. -1 stands for all rows, so
            // one message selects or clears the whole list; any other row outside the list is an
            // error.
            const int target = static_cast<int>(lParam);
            if (!MultiSelect() || (target != -1 && (target < 0 || target >= m_list->count()))) {
                *result = LB_ERR;
                return true;
            }
            m_programmatic = true;
            for (int i = 0; i < m_list->count(); ++i)
                if (target == -1 || i == target)
                    m_list->item(i)->setSelected(wParam != 0);
            m_programmatic = false;
            return true;
        }
        case LB_GETSEL:
            *result = valid ? (m_list->item(index)->isSelected() ? 1 : 0) : LB_ERR;
            return true;
        case LB_GETSELCOUNT:
            *result = MultiSelect() ? static_cast<LRESULT>(m_list->selectedItems().size()) : LB_ERR;
            return true;
        case LB_GETSELITEMS: {
            if (!MultiSelect()) {
                *result = LB_ERR;
                return true;
            }
            auto* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            // index is the size of the caller's array, so no more rows than that are written. With
            // rows 1, 4 and 6 selected and room for 2, out gets 1 and 4 and the result is 2.
            for (int i = 0; i < m_list->count() && n < index; ++i)
                if (m_list->item(i)->isSelected())
                    out[n++] = i;
            *result = n;
            return true;
        }
        case LB_GETTEXT:
            *result = valid ? CopyText(m_list->item(index)->text(), lParam) : LB_ERR;
            return true;
        case LB_GETTEXTLEN:
            *result = valid ? static_cast<LRESULT>(m_list->item(index)->text().toStdWString().size()) : LB_ERR;
            return true;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
            *result = FindText(Items(), index, TextArg(lParam), message == LB_FINDSTRINGEXACT);
            return true;
        case LB_SELECTSTRING: {
            // The match is returned in any case, but only a list with a single selection is
            // changed by it.
            const int found = FindText(Items(), index, TextArg(lParam), false);
            if (found >= 0 && !MultiSelect())
                SelectOnly(found);
            *result = found;
            return true;
        }
        case LB_GETITEMDATA:
            *result = valid ? static_cast<LRESULT>(m_list->item(index)->data(Qt::UserRole).value<quintptr>()) : LB_ERR;
            return true;
        case LB_SETITEMDATA:
            if (valid)
                m_list->item(index)->setData(Qt::UserRole, QVariant::fromValue(static_cast<quintptr>(lParam)));
            *result = valid ? 0 : LB_ERR;
            return true;
        case LB_GETTOPINDEX: {
            // The item under the upper left corner of the viewport is the first visible one. In an
            // empty list nothing is there and the answer is 0.
            const QModelIndex top = m_list->indexAt(QPoint(1, 1));
            *result = top.isValid() ? top.row() : 0;
            return true;
        }
        case LB_SETTOPINDEX:
            if (!valid) {
                *result = LB_ERR;
                return true;
            }
            m_list->scrollToItem(m_list->item(index), QAbstractItemView::PositionAtTop);
            return true;
        case LB_GETITEMRECT:
            // For a valid row the rectangle is written in viewport coordinates, and *result stays
            // as the caller set it. lParam must then point to a RECT.
            if (!valid) {
                *result = LB_ERR;
                return true;
            }
            *reinterpret_cast<RECT*>(lParam) = FromQRect(m_list->visualItemRect(m_list->item(index)));
            return true;
        case LB_SETITEMHEIGHT:
            m_itemHeight = LOWORD(lParam);
            return true;
        // A height set by message comes first, then the real height of the first row, and for an
        // empty list the height of the font.
        case LB_GETITEMHEIGHT:
            *result = m_itemHeight > 0 ? m_itemHeight
                                       : (m_list->count() > 0 ? m_list->visualItemRect(m_list->item(0)).height()
                                                              : m_list->fontMetrics().height());
            return true;
        case LB_GETCARETINDEX:
            *result = m_list->currentRow();
            return true;
        case LB_SETCARETINDEX:
            if (valid) {
                m_programmatic = true;
                // NoUpdate moves the current row without touching the selection, which is the
                // difference from SelectOnly.
                m_list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
                m_programmatic = false;
            }
            *result = valid ? 0 : LB_ERR;
            return true;
        case LB_ITEMFROMPOINT: {
            // The coordinates are signed words, so a point above or to the left of the list stays
            // negative. A point on no item gives the last row, or 0 in an empty list, with 1 in
            // the high word to say that it lies outside.
            const QPoint point(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            const QModelIndex at = m_list->indexAt(point);
            const int row = at.isValid() ? at.row() : std::max(0, m_list->count() - 1);
            *result = MAKELONG(row, at.isValid() ? 0 : 1);
            return true;
        }
        case WM_GETDLGCODE:
            *result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return true;
        default:
            return false;
        }
    }

    QPointer<QListWidget> m_list;
    bool m_programmatic = false;
    int m_itemHeight = 0;
};

// ---- Scroll bar control ----

class ScrollBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD style = static_cast<DWORD>(cs.style);
        // A size grip has no scroll actions to report, so it is returned before the connections
        // are made. For such a control the cast in Action would give null.
        if (style & (SBS_SIZEGRIP | SBS_SIZEBOX))
            return new QSizeGrip(parent);
        auto* bar = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        bar->setRange(0, 0);
        // actionTriggered fires for scroll actions and not for setValue, so a parent that sets the
        // position from its handler does not start another round.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this](int action) { Action(action); });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this] { Action(kThumbReleased); });
        return bar;
    }

    void Action(int action) {
        if (auto* bar = qobject_cast<QScrollBar*>(m_widget.data()))
            ReportScroll(*bar, action, ::GetParent(m_hwnd), m_hwnd);
    }
};

// ---- Slider ----

class SliderPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD style = static_cast<DWORD>(cs.style);
        m_slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        // Windows' vertical track bars have their minimum at the top.
        m_slider->setInvertedAppearance(style & TBS_VERT);
        // These values hold until the program sends its own range, page size and line size.
        m_slider->setRange(0, 100);
        m_slider->setPageStep(20);
        m_slider->setSingleStep(1);
        m_slider->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks
                                  : (style & TBS_BOTH)  ? QSlider::TicksBothSides
                                  : (style & TBS_TOP)   ? QSlider::TicksAbove
                                                        : QSlider::TicksBelow);
        m_slider->setTickInterval(1);
        QObject::connect(m_slider, &QAbstractSlider::actionTriggered, m_slider, [this](int action) { Action(action); });
        // Qt has no slider action for letting go of the thumb, so the release is passed on as -1,
        // a number that none of the actions uses.
        QObject::connect(m_slider, &QAbstractSlider::sliderReleased, m_slider, [this] { Action(-1); });
        return m_slider;
    }

    // Translates a slider action into a track bar code and sends it to the parent as WM_HSCROLL or
    // WM_VSCROLL. A step, a page, a jump to an end and a release are each followed by TB_ENDTRACK;
    // during a drag that message is left out.
    void Action(int action) {
        UINT code = TB_ENDTRACK;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = TB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = TB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = TB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = TB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = TB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = TB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = TB_THUMBTRACK; break;
        case -1: code = TB_THUMBPOSITION; break;
        // An action without a counterpart sends nothing.
        default: return;
        }
        // The new position is in place before the parent hears of it (the control moves itself).
        const int pos = m_slider->sliderPosition();
        {
            // When actionTriggered arrives, Qt has moved only sliderPosition, and value follows
            // after the signal. Setting it now lets a parent that sends TBM_GETPOS from its
            // handler read the new position. Blocked signals keep this early change quiet.
            QSignalBlocker block(m_slider);
            m_slider->setValue(pos);
        }
        HWND parent = ::GetParent(m_hwnd);
        const UINT message = m_slider->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
        // Only the two thumb codes carry the position, cut to 16 bits. For the others the word is
        // 0 and the parent has to ask with TBM_GETPOS.
        const WORD thumb = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(pos) : 0;
        Deliver(parent, message, MAKEWPARAM(static_cast<WORD>(code), thumb), reinterpret_cast<LPARAM>(m_hwnd));
        if (code != TB_THUMBTRACK)
            Deliver(parent, message, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(m_hwnd));
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // Signals are blocked for the whole message, so a change made by the program does not look
        // like one made by the user.
        QSignalBlocker block(m_slider);
        switch (message) {
        case TBM_GETPOS: *result = m_slider->value(); return true;
        case TBM_SETPOS: m_slider->setValue(static_cast<int>(lParam)); return true;
        case TBM_GETRANGEMIN: *result = m_slider->minimum(); return true;
        case TBM_GETRANGEMAX: *result = m_slider->maximum(); return true;
        case TBM_SETRANGE:
            // The minimum is in the low word and the maximum in the high word. Both are signed, so
            // -50 to 50 comes through.
            m_slider->setRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            return true;
        case TBM_SETRANGEMIN: m_slider->setMinimum(static_cast<int>(lParam)); return true;
        case TBM_SETRANGEMAX: m_slider->setMaximum(static_cast<int>(lParam)); return true;
        // The old size is read before the new one is set, because the sender gets the former value
        // back. TBM_SETLINESIZE below works the same way.
        case TBM_SETPAGESIZE:
            *result = m_slider->pageStep();
            m_slider->setPageStep(static_cast<int>(lParam));
            return true;
        case TBM_GETPAGESIZE: *result = m_slider->pageStep(); return true;
        case TBM_SETLINESIZE:
            *result = m_slider->singleStep();
            m_slider->setSingleStep(static_cast<int>(lParam));
            return true;
        case TBM_GETLINESIZE: *result = m_slider->singleStep(); return true;
        // The interval is kept at 1 or more, because 0 has a meaning of its own in QSlider.
        case TBM_SETTICFREQ: m_slider->setTickInterval(std::max(1, static_cast<int>(wParam))); return true;
        case TBM_SETTIC: *result = TRUE; return true;
        case TBM_CLEARTICS: return true;
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS; return true;
        default: return false;
        }
    }

    QPointer<QSlider> m_slider;
};

// ---- Spin button ----

class SpinPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        auto* box = new QWidget(parent);
        auto* layout = new QBoxLayout((static_cast<DWORD>(cs.style) & UDS_HORZ) ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        const bool horizontal = static_cast<DWORD>(cs.style) & UDS_HORZ;
        // The arrow for +1 is added first: the vertical layout puts it at the top, and the
        // right-to-left layout puts it on the right.
        for (int step : {1, -1}) {
            auto* arrow = new QToolButton(box);
            arrow->setArrowType(horizontal ? (step > 0 ? Qt::RightArrow : Qt::LeftArrow) : (step > 0 ? Qt::UpArrow : Qt::DownArrow));
            // Holding an arrow down repeats clicked, so each repetition is a full Step with its
            // question to the parent and its scroll messages.
            arrow->setAutoRepeat(true);
            arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(arrow);
            QObject::connect(arrow, &QToolButton::clicked, arrow, [this, step] { Step(step); });
        }
        // The last entry in the parent's child list becomes the buddy, so the order in which the
        // controls are created matters. UDM_SETBUDDY can name another window later.
        if (static_cast<DWORD>(cs.style) & UDS_AUTOBUDDY) {
            const std::vector<HWND> siblings = ChildWindows(cs.hwndParent);
            if (!siblings.empty())
                m_buddy = siblings.back();
        }
        return box;
    }

    // The arrow towards the upper end moves towards it (the range may run backwards).
    void Step(int direction) {
        // With lower 100 and upper 0, the up arrow has direction 1 and gives a delta of -1: from
        // 50 the position goes to 49 and so on towards the upper end, 0.
        const int delta = (m_upper >= m_lower ? 1 : -1) * direction;
        // The parent is asked before anything changes. It can refuse the step with a non-zero
        // answer or write another iDelta, which is why the new position is computed from change
        // after the call.
        NMUPDOWN change{{}, m_pos, delta};
        change.hdr.code = UDN_DELTAPOS;
        if (NotifyParent(m_hwnd, change.hdr) != 0)
            return;
        const int low = std::min(m_lower, m_upper);
        const int high = std::max(m_lower, m_upper);
        int pos = m_pos + change.iDelta;
        // A step past the range stops at the end or, with UDS_WRAP, goes to the other end. In 0 to
        // 10 a step up from 10 gives 11 and so 0. However far the step overshoots, it lands
        // exactly on that end.
        if (pos > high)
            pos = (Style() & UDS_WRAP) ? low : high;
        if (pos < low)
            pos = (Style() & UDS_WRAP) ? high : low;
        // The position and the buddy's text are in place before the scroll messages go out, so a
        // handler reads the new values.
        SetPos(pos);
        HWND parent = ::GetParent(m_hwnd);
        const UINT message = (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // The message carries 16 bits of the position. A parent that works with a wider range has
        // to ask with UDM_GETPOS32.
        Deliver(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hwnd));
        Deliver(parent, message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hwnd));
    }

    // Expects a position that is already within the range, as Step and UDM_SETPOS see to it. With
    // UDS_SETBUDDYINT the buddy shows it as a plain decimal number.
    void SetPos(int pos) {
        m_pos = pos;
        if (m_buddy && (Style() & UDS_SETBUDDYINT)) {
            const std::wstring text = std::to_wstring(pos);
            ::SetWindowTextW(m_buddy, text.c_str());
        }
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case UDM_SETRANGE:
            // The upper end comes in the low word and the lower end in the high word, both signed.
            // They are kept as given: an upper end below the lower one is allowed and makes Step
            // run the other way.
            m_upper = static_cast<SHORT>(LOWORD(lParam));
            m_lower = static_cast<SHORT>(HIWORD(lParam));
            return true;
        case UDM_SETRANGE32:
            m_lower = static_cast<int>(wParam);
            m_upper = static_cast<int>(lParam);
            return true;
        case UDM_GETRANGE:
            *result = MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower));
            return true;
        case UDM_GETRANGE32:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = m_lower;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = m_upper;
            return true;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            *result = m_pos;
            // std::clamp needs its bounds in order, which a reversed range does not have. A
            // position from the program is limited to the range; it does not wrap, and the parent
            // is not notified.
            const int low = std::min(m_lower, m_upper);
            const int high = std::max(m_lower, m_upper);
            const int pos = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
            SetPos(std::clamp(pos, low, high));
            return true;
        }
        // The low word holds 16 bits of the position, and 0 in the high word says that there was
        // no error. UDM_GETPOS32 returns the whole number.
        case UDM_GETPOS:
            *result = MAKELONG(static_cast<WORD>(m_pos), 0);
            return true;
        case UDM_GETPOS32:
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = FALSE;
            *result = m_pos;
            return true;
        case UDM_SETBUDDY:
            *result = reinterpret_cast<LRESULT>(m_buddy);
            m_buddy = reinterpret_cast<HWND>(wParam);
            return true;
        case UDM_GETBUDDY:
            *result = reinterpret_cast<LRESULT>(m_buddy);
            return true;
        default:
            return false;
        }
    }

    // The initial range is a reversed one, so code that uses the two ends has to order them first,
    // as Step and UDM_SETPOS do.
    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
    HWND m_buddy = nullptr;
};

// ---- Progress bar ----

class ProgressPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_bar = new QProgressBar(parent);
        // Qt would write the percentage on the bar; the Windows control shows none.
        m_bar->setTextVisible(false);
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_bar->setOrientation((static_cast<DWORD>(cs.style) & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        return m_bar;
    }

    // Keeps m_pos within the range; std::clamp requires that m_min is not above m_max. In marquee
    // mode only the number changes, and the widget goes on with its animation.
    void SetPos(int pos) {
        m_pos = std::clamp(pos, m_min, m_max);
        if (!m_marquee)
            m_bar->setValue(m_pos);
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        // The former range is packed into the result before it is overwritten. SetPos at the end
        // brings the position into the new range: 80 in 0 to 100 becomes 50 when the range changes
        // to 0 to 50.
        case PBM_SETRANGE:
        case PBM_SETRANGE32:
            *result = MAKELONG(static_cast<WORD>(m_min), static_cast<WORD>(m_max));
            m_min = message == PBM_SETRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
            m_max = message == PBM_SETRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
            if (!m_marquee)
                m_bar->setRange(m_min, m_max);
            SetPos(m_pos);
            return true;
        case PBM_GETRANGE:
            if (lParam) {
                // The caller's two ints are filled with the low end first, the order in which
                // CProgressCtrl::GetRange reads them. wParam picks the end that is also returned
                // as the result.
                auto* range = reinterpret_cast<int*>(lParam);
                range[0] = m_min;
                range[1] = m_max;
            }
            *result = wParam ? m_min : m_max;
            return true;
        // The result is the position before the change, as it is for PBM_DELTAPOS and PBM_STEPIT.
        case PBM_SETPOS:
            *result = m_pos;
            SetPos(static_cast<int>(wParam));
            return true;
        case PBM_GETPOS:
            *result = m_pos;
            return true;
        case PBM_DELTAPOS:
            *result = m_pos;
            // wParam is unsigned, and the cast to int brings a negative offset back, so -5 moves
            // the bar backwards. SetPos stops at the ends; only PBM_STEPIT starts over.
            SetPos(m_pos + static_cast<int>(wParam));
            return true;
        case PBM_SETSTEP:
            *result = m_step;
            m_step = static_cast<int>(wParam);
            return true;
        case PBM_STEPIT: {
            *result = m_pos;
            // In 0 to 100, position 95 and step 10 give 105, and the bar goes on at 0 + (105 -
            // 100) = 5. A negative step wraps the other way: from 3 by -10, next is -7 and becomes
            // 100 - 7 = 93. Reaching an end exactly does not wrap.
            int next = m_pos + m_step;
            // Past the end the bar starts over from the beginning.
            if (next > m_max)
                next = m_min + (next - m_max);
            if (next < m_min)
                next = m_max - (m_min - next);
            SetPos(next);
            return true;
        }
        case PBM_SETBARCOLOR:
        case PBM_SETBKCOLOR: {
            QPalette palette = m_bar->palette();
            // Highlight colours the filled part and Base the ground behind it. The former colour
            // is read before the palette changes, because the sender gets it back.
            const QPalette::ColorRole role = message == PBM_SETBARCOLOR ? QPalette::Highlight : QPalette::Base;
            *result = static_cast<LRESULT>(RGB(palette.color(role).red(), palette.color(role).green(), palette.color(role).blue()));
            palette.setColor(role, ToQColor(static_cast<COLORREF>(lParam)));
            m_bar->setPalette(palette);
            return true;
        }
        case PBM_SETMARQUEE:
            // A range of 0 to 0 puts QProgressBar into its busy display. m_min, m_max and m_pos
            // are still updated meanwhile, so switching the mode off shows the values that are
            // current by then.
            m_marquee = wParam != 0;
            if (m_marquee)
                m_bar->setRange(0, 0);
            else {
                m_bar->setRange(m_min, m_max);
                m_bar->setValue(m_pos);
            }
            *result = TRUE;
            return true;
        default:
            return false;
        }
    }

    QPointer<QProgressBar> m_bar;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_step = 10;
    bool m_marquee = false;
};

// The lambda runs during static initialisation and ties each window class name to a function for
// its peer and one for its C++ class. The variable exists so that there is something to
// initialise. A new control needs its own line here.
const bool g_registered = [] {
    RegisterControlClass(WC_BUTTON, &MakePeer<ButtonPeer>, &MakeAutoDelete<CButton>);
    RegisterControlClass(WC_EDIT, &MakePeer<EditPeer>, &MakeAutoDelete<CEdit>);
    RegisterControlClass(WC_STATIC, &MakePeer<StaticPeer>, &MakeAutoDelete<CStatic>);
    RegisterControlClass(WC_COMBOBOX, &MakePeer<ComboPeer>, &MakeAutoDelete<CComboBox>);
    RegisterControlClass(WC_LISTBOX, &MakePeer<ListBoxPeer>, &MakeAutoDelete<CListBox>);
    RegisterControlClass(WC_SCROLLBAR, &MakePeer<ScrollBarPeer>, &MakeAutoDelete<CScrollBar>);
    RegisterControlClass(TRACKBAR_CLASS, &MakePeer<SliderPeer>, &MakeAutoDelete<CSliderCtrl>);
    RegisterControlClass(UPDOWN_CLASS, &MakePeer<SpinPeer>, &MakeAutoDelete<CSpinButtonCtrl>);
    RegisterControlClass(PROGRESS_CLASS, &MakePeer<ProgressPeer>, &MakeAutoDelete<CProgressCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

// ---- The classes ----

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {
// Messages carry their arguments as integers, so a text travels as its address. It has to stay
// valid until SendMessageW returns.
LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }
// Widening through INT_PTR keeps the sign, so the peers get -1 back when they cast to int.
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }

// The text of a list or combo item; empty for an invalid index.
CString ItemText(HWND hwnd, UINT lengthMessage, UINT textMessage, int index) {
    // Asking for the length also checks the index, since the error values of both controls are
    // negative. The buffer gets one character more for the terminator that CopyText writes.
    const LRESULT length = ::SendMessageW(hwnd, lengthMessage, Index(index), 0);
    if (length < 0)
        return CString();
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(hwnd, textMessage, Index(index), reinterpret_cast<LPARAM>(buffer.data()));
    return CString(buffer.c_str());
}
}  // namespace

namespace {
// A WM_DRAWITEM the parent left alone: the owner-drawn control paints itself.
template <class Control>
BOOL DrawItemOf(Control& control, LPARAM lParam, LRESULT* pResult) {
    // The structure lives in DrawByOwner's paint, so it is valid only while DrawItem runs. TRUE
    // marks the message as handled, even when the class has not overridden DrawItem and nothing
    // was drawn.
    control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
}  // namespace

// Uses the m_hWnd of the object it stands in. The wrappers below keep no state of their own: what
// they set or return lives with the peer that answers the message.
#define SEND(message, wParam, lParam) ::SendMessageW(m_hWnd, message, wParam, lParam)

// Supplies the window class name, which the registration above ties to a peer. The Create methods
// of the other controls work the same way.
BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}
// The result is the icon that was set before; it is not destroyed here, so it stays with the
// caller.
HICON CStatic::SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(SEND(STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0)); }
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SEND(STM_GETICON, 0, 0)); }

// Draws nothing. A class for an owner-drawn static overrides it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}
// DrawItem is reached by this route when a WM_DRAWITEM comes back to the control; other messages
// go on to the base class.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return message == WM_DRAWITEM ? DrawItemOf(*this, lParam, pResult) : CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}
int CButton::GetCheck() const { return static_cast<int>(SEND(BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { SEND(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(SEND(BM_GETSTATE, 0, 0)); }
// Changes the pressed look and not the check, which is SetCheck's part.
void CButton::SetState(BOOL bHighlight) { SEND(BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
// The low word is the part that belongs to the button and that SetButtonStyle replaces.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SEND(BM_SETSTYLE, nStyle, bRedraw); }
HICON CButton::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SEND(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(SEND(BM_GETIMAGE, IMAGE_ICON, 0)); }
void CButton::Click() { SEND(BM_CLICK, 0, 0); }
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return message == WM_DRAWITEM ? DrawItemOf(*this, lParam, pResult) : CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}
// The ends come back through pointers in their full width, while the packed form below has 16 bits
// for each.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0;
    DWORD end = 0;
    SEND(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SEND(EM_GETSEL, 0, 0)); }
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) { SEND(EM_SETSEL, Index(nStartChar), nEndChar); }
// The words are read as signed, so 0xFFFF becomes -1: a low word of 0 and a high word of -1 select
// the whole text.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    SetSel(static_cast<SHORT>(LOWORD(dwSelection)), static_cast<SHORT>(HIWORD(dwSelection)), bNoScroll);
}
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) { SEND(EM_REPLACESEL, bCanUndo, Text(lpszNewText)); }
void CEdit::Clear() { SEND(WM_CLEAR, 0, 0); }
void CEdit::Copy() { SEND(WM_COPY, 0, 0); }
void CEdit::Cut() { SEND(WM_CUT, 0, 0); }
void CEdit::Paste() { SEND(WM_PASTE, 0, 0); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SEND(EM_UNDO, 0, 0)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(SEND(EM_CANUNDO, 0, 0)); }
void CEdit::EmptyUndoBuffer() { SEND(EM_EMPTYUNDOBUFFER, 0, 0); }
void CEdit::SetLimitText(UINT nMax) { SEND(EM_LIMITTEXT, nMax, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SEND(EM_GETLIMITTEXT, 0, 0)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SEND(EM_SETREADONLY, bReadOnly, 0)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SEND(EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { SEND(EM_SETMODIFY, bModified, 0); }
int CEdit::GetLineCount() const { return static_cast<int>(SEND(EM_GETLINECOUNT, 0, 0)); }
int CEdit::LineIndex(int nLine) const { return static_cast<int>(SEND(EM_LINEINDEX, Index(nLine), 0)); }
// The number is passed on as a character position, whatever its name says: the result is the
// length of the line that contains it, and -1 asks for the caret's line.
int CEdit::LineLength(int nLine) const { return static_cast<int>(SEND(EM_LINELENGTH, Index(nLine), 0)); }
int CEdit::LineFromChar(int nIndex) const { return static_cast<int>(SEND(EM_LINEFROMCHAR, Index(nIndex), 0)); }
// EM_GETLINE expects the buffer's size in its first character, so the buffer must hold at least
// one. The result is the number of characters copied. No terminator is written, so the caller has
// to add one and keep room for it.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    lpszBuffer[0] = static_cast<TCHAR>(nMaxLength);
    return static_cast<int>(SEND(EM_GETLINE, Index(nIndex), Text(lpszBuffer)));
}
void CEdit::SetPasswordChar(TCHAR ch) { SEND(EM_SETPASSWORDCHAR, static_cast<WPARAM>(ch), 0); }
BOOL CEdit::SetCueBanner(LPCWSTR lpszText, BOOL fDrawIfFocused) {
    return static_cast<BOOL>(SEND(EM_SETCUEBANNER, fDrawIfFocused, Text(lpszText)));
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return static_cast<int>(SEND(CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SEND(CB_GETCURSEL, 0, 0)); }
// With -1 the selection is cleared and the result is CB_ERR, which is then no failure.
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(SEND(CB_SETCURSEL, Index(nSelect), 0)); }
// Gives the index at which the text landed, which in a sorted combo need not be the last one.
int CComboBox::AddString(LPCTSTR lpszString) { return static_cast<int>(SEND(CB_ADDSTRING, 0, Text(lpszString))); }
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    return static_cast<int>(SEND(CB_INSERTSTRING, Index(nIndex), Text(lpszString)));
}
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SEND(CB_DELETESTRING, nIndex, 0)); }
void CComboBox::ResetContent() { SEND(CB_RESETCONTENT, 0, 0); }
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
    return static_cast<int>(SEND(CB_FINDSTRING, Index(nStartAfter), Text(lpszString)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return static_cast<int>(SEND(CB_FINDSTRINGEXACT, Index(nIndexStart), Text(lpszFind)));
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    return static_cast<int>(SEND(CB_SELECTSTRING, Index(nStartAfter), Text(lpszString)));
}
// The buffer must hold GetLBTextLen plus one characters, since the message carries no size. The
// CString form below sees to this itself.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    return static_cast<int>(SEND(CB_GETLBTEXT, Index(nIndex), Text(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
int CComboBox::GetLBTextLen(int nIndex) const { return static_cast<int>(SEND(CB_GETLBTEXTLEN, Index(nIndex), 0)); }
DWORD_PTR CComboBox::GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SEND(CB_GETITEMDATA, Index(nIndex), 0)); }
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SEND(CB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
}
// An item whose data was not set gives a null pointer. An invalid index gives CB_ERR as a pointer,
// which a test for null does not catch.
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SEND(CB_SHOWDROPDOWN, bShowIt, 0); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SEND(CB_GETDROPPEDSTATE, 0, 0)); }
void CComboBox::GetDroppedControlRect(LPRECT lprect) const { SEND(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect)); }
int CComboBox::SetDroppedWidth(UINT nWidth) { return static_cast<int>(SEND(CB_SETDROPPEDWIDTH, nWidth, 0)); }
int CComboBox::GetDroppedWidth() const { return static_cast<int>(SEND(CB_GETDROPPEDWIDTH, 0, 0)); }
BOOL CComboBox::LimitText(int nMaxChars) { return static_cast<BOOL>(SEND(CB_LIMITTEXT, Index(nMaxChars), 0)); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SEND(CB_GETEDITSEL, 0, 0)); }
// The ends are packed into 16 bits each. -1 survives this because the peer reads the words as
// signed.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    return static_cast<BOOL>(SEND(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(SEND(CB_SETITEMHEIGHT, Index(nIndex), static_cast<LPARAM>(cyItemHeight)));
}
int CComboBox::GetItemHeight(int nIndex) const { return static_cast<int>(SEND(CB_GETITEMHEIGHT, Index(nIndex), 0)); }
void CComboBox::Clear() { SEND(WM_CLEAR, 0, 0); }
void CComboBox::Copy() { SEND(WM_COPY, 0, 0); }
void CComboBox::Cut() { SEND(WM_CUT, 0, 0); }
void CComboBox::Paste() { SEND(WM_PASTE, 0, 0); }

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const { return static_cast<int>(SEND(LB_GETCOUNT, 0, 0)); }
int CListBox::GetCurSel() const { return static_cast<int>(SEND(LB_GETCURSEL, 0, 0)); }
int CListBox::SetCurSel(int nSelect) { return static_cast<int>(SEND(LB_SETCURSEL, Index(nSelect), 0)); }
int CListBox::GetSel(int nIndex) const { return static_cast<int>(SEND(LB_GETSEL, Index(nIndex), 0)); }
// The row goes in lParam and the state in wParam, the other way round from the messages above. A
// row of -1 means all rows.
int CListBox::SetSel(int nIndex, BOOL bSelect) { return static_cast<int>(SEND(LB_SETSEL, bSelect, nIndex)); }
int CListBox::GetSelCount() const { return static_cast<int>(SEND(LB_GETSELCOUNT, 0, 0)); }
// rgIndex must have room for nMaxItems ints. The result is the number written, or LB_ERR for a
// list with a single selection.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return static_cast<int>(SEND(LB_GETSELITEMS, Index(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}
int CListBox::AddString(LPCTSTR lpszItem) { return static_cast<int>(SEND(LB_ADDSTRING, 0, Text(lpszItem))); }
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
    return static_cast<int>(SEND(LB_INSERTSTRING, Index(nIndex), Text(lpszItem)));
}
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(SEND(LB_DELETESTRING, nIndex, 0)); }
void CListBox::ResetContent() { SEND(LB_RESETCONTENT, 0, 0); }
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return static_cast<int>(SEND(LB_FINDSTRING, Index(nStartAfter), Text(lpszItem)));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return static_cast<int>(SEND(LB_FINDSTRINGEXACT, Index(nIndexStart), Text(lpszFind)));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return static_cast<int>(SEND(LB_SELECTSTRING, Index(nStartAfter), Text(lpszItem)));
}
// As with the combo box, the buffer must hold the item's length, from GetTextLen, plus one for the
// terminator.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    return static_cast<int>(SEND(LB_GETTEXT, Index(nIndex), Text(lpszBuffer)));
}
void CListBox::GetText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}
int CListBox::GetTextLen(int nIndex) const { return static_cast<int>(SEND(LB_GETTEXTLEN, Index(nIndex), 0)); }
DWORD_PTR CListBox::GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SEND(LB_GETITEMDATA, Index(nIndex), 0)); }
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SEND(LB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
}
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CListBox::GetTopIndex() const { return static_cast<int>(SEND(LB_GETTOPINDEX, 0, 0)); }
int CListBox::SetTopIndex(int nIndex) { return static_cast<int>(SEND(LB_SETTOPINDEX, Index(nIndex), 0)); }
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<int>(SEND(LB_GETITEMRECT, Index(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(SEND(LB_SETITEMHEIGHT, Index(nIndex), MAKELPARAM(cyItemHeight, 0)));
}
int CListBox::GetItemHeight(int nIndex) const { return static_cast<int>(SEND(LB_GETITEMHEIGHT, Index(nIndex), 0)); }
int CListBox::GetCaretIndex() const { return static_cast<int>(SEND(LB_GETCARETINDEX, 0, 0)); }
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll) { return static_cast<int>(SEND(LB_SETCARETINDEX, Index(nIndex), bScroll)); }
// The peer packs two answers into one result: the low word is the row, and the high word says
// whether the point missed the items.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    const LRESULT result = SEND(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CSliderCtrl::GetPos() const { return static_cast<int>(SEND(TBM_GETPOS, 0, 0)); }
void CSliderCtrl::SetPos(int nPos) { SEND(TBM_SETPOS, TRUE, nPos); }
// Two messages with whole ints are sent, because the packed words of TBM_SETRANGE hold only 16
// bits each. From 0 to 100 to a new 200 to 300, the first gives 200 to 200 and the second
// completes the range.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    SEND(TBM_SETRANGEMIN, FALSE, nMin);
    SEND(TBM_SETRANGEMAX, bRedraw, nMax);
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SEND(TBM_GETRANGEMIN, 0, 0)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SEND(TBM_GETRANGEMAX, 0, 0)); }
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { SEND(TBM_SETRANGEMIN, bRedraw, nMin); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { SEND(TBM_SETRANGEMAX, bRedraw, nMax); }
int CSliderCtrl::SetPageSize(int nSize) { return static_cast<int>(SEND(TBM_SETPAGESIZE, 0, nSize)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(SEND(TBM_GETPAGESIZE, 0, 0)); }
int CSliderCtrl::SetLineSize(int nSize) { return static_cast<int>(SEND(TBM_SETLINESIZE, 0, nSize)); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(SEND(TBM_GETLINESIZE, 0, 0)); }
void CSliderCtrl::SetTicFreq(int nFreq) { SEND(TBM_SETTICFREQ, Index(nFreq), 0); }
BOOL CSliderCtrl::SetTic(int nTic) { return static_cast<BOOL>(SEND(TBM_SETTIC, 0, nTic)); }
void CSliderCtrl::ClearTics(BOOL bRedraw) { SEND(TBM_CLEARTICS, bRedraw, 0); }

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SEND(UDM_GETPOS, 0, 0)); }
// The position goes through a signed 16-bit word; SetPos32 is there for larger numbers. Both give
// back the former position.
int CSpinButtonCtrl::SetPos(int nPos) { return static_cast<int>(SEND(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const {
    return static_cast<int>(SEND(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(SEND(UDM_SETPOS32, 0, nPos)); }
// The upper end goes in the low word, as UDM_SETRANGE expects. Swapping the two would turn the
// direction of the arrows round.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SEND(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) { SEND(UDM_SETRANGE32, Index(nLower), nUpper); }
// Uses the 32-bit message, so a range set with SetRange32 comes back whole.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    SEND(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
// A null pWndBuddy detaches the present buddy, and the peer then has no window to write its number
// into. The result stands for the former buddy.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    HWND previous = reinterpret_cast<HWND>(SEND(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr), 0));
    return platform::ui::TemporaryWindow(previous);
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
    return platform::ui::TemporaryWindow(reinterpret_cast<HWND>(SEND(UDM_GETBUDDY, 0, 0)));
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper) { SEND(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
void CProgressCtrl::SetRange32(int nLower, int nUpper) { SEND(PBM_SETRANGE32, Index(nLower), nUpper); }
// The peer writes the low end first. The zeros are what the caller gets if the message is not
// handled.
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    int range[2] = {0, 0};
    SEND(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(range));
    nLower = range[0];
    nUpper = range[1];
}
int CProgressCtrl::GetPos() const { return static_cast<int>(SEND(PBM_GETPOS, 0, 0)); }
int CProgressCtrl::SetPos(int nPos) { return static_cast<int>(SEND(PBM_SETPOS, Index(nPos), 0)); }
// Returns the position before the move, as SetPos and StepIt do; GetPos gives the new one. An
// offset that leaves the range stops at its end.
int CProgressCtrl::OffsetPos(int nPos) { return static_cast<int>(SEND(PBM_DELTAPOS, Index(nPos), 0)); }
int CProgressCtrl::SetStep(int nStep) { return static_cast<int>(SEND(PBM_SETSTEP, Index(nStep), 0)); }
int CProgressCtrl::StepIt() { return static_cast<int>(SEND(PBM_STEPIT, 0, 0)); }
// Gives back the former colour, so a caller can restore it later.
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) { return static_cast<COLORREF>(SEND(PBM_SETBARCOLOR, 0, clrBar)); }
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) { return static_cast<COLORREF>(SEND(PBM_SETBKCOLOR, 0, clrNew)); }
BOOL CProgressCtrl::SetMarquee(BOOL fMarqueeMode, int nInterval) {
    return static_cast<BOOL>(SEND(PBM_SETMARQUEE, fMarqueeMode, nInterval));
}
