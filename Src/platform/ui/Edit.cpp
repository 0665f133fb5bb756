// The edit control over QLineEdit (one line) or QPlainTextEdit (several lines), and CEdit.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <algorithm>
#include <functional>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QValidator>

namespace platform::ui {
namespace {

// What the user may type into a one-line edit: a length limit and, with ES_NUMBER, digits.
// Text set by the program is not checked, as the control does not check it.
class EditValidator : public QValidator {
public:
    // The limit callback is called from validate, before the input is rejected; it must stay
    // callable for as long as the validator lives.
    EditValidator(QObject* parent, std::function<void()> onLimit) : QValidator(parent), m_onLimit(std::move(onLimit)) {}
    // Empty input is acceptable, also with digits only. The length is tested first, so input that
    // is too long reports the limit whatever characters it holds. isDigit takes any Unicode
    // decimal digit, not just 0 to 9.
    State validate(QString& input, int&) const override {
        if (input.size() > m_limit) {
            m_onLimit();
            return Invalid;
        }
        if (m_digitsOnly)
            for (QChar ch : input)
                if (!ch.isDigit())
                    return Invalid;
        return Acceptable;
    }
    // The peer goes before the widget (which is hidden, losing the focus, and deleted later).
    void Detach() {
        // The old callback holds a pointer to the peer. An empty lambda takes its place rather
        // than a null function, since calling a null std::function throws.
        m_onLimit = [] {};
    }
    // Starts at the same value as the peer's m_limit; EM_LIMITTEXT changes both together.
    qsizetype m_limit = 30000;
    bool m_digitsOnly = false;

private:
    std::function<void()> m_onLimit;
};

// Runs one edit control on one of two Qt widgets. MakeWidget picks the widget from ES_MULTILINE
// and sets either m_line or m_plain; the other stays null, and the methods branch on that. Window
// messages arrive in ControlMessage and are translated into calls on the widget, while the
// widget's textChanged signal goes through Changed to the parent as notifications.
class EditPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    // The widget can outlive the peer, and both the validator's callback and the textChanged
    // lambda capture this. Both links are cut here so that a late signal does not reach a
    // destroyed peer. m_validator is null if the line edit, its parent, was deleted first.
    ~EditPeer() override {
        if (m_validator)
            m_validator->Detach();
        QObject::disconnect(m_changed);
    }

protected:
    bool NativePaint() const override { return true; }
    bool Multiline() const { return m_plain != nullptr; }
    // QPlainTextEdit is a scroll area: its text is drawn in the viewport, inside the frame and
    // scroll bars, so the viewport is the client area.
    QWidget* ClientWidget() const override { return m_plain ? m_plain->viewport() : m_widget.data(); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD style = static_cast<DWORD>(cs.style);
        if (style & ES_MULTILINE) {
            m_plain = new QPlainTextEdit(parent);
            // Either horizontal scrolling style turns wrapping off; without both, lines wrap at
            // the widget's width.
            m_plain->setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                             : QPlainTextEdit::WidgetWidth);
            m_plain->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            m_plain->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
            // The text is set before textChanged is connected, so creating the control sends no
            // change notification to the parent.
            m_plain->setPlainText(FromWindowsLines(ToQString(cs.lpszName)));
            m_changed = QObject::connect(m_plain, &QPlainTextEdit::textChanged, m_plain, [this] { Changed(); });
            return m_plain;
        }
        m_line = new QLineEdit(ToQString(cs.lpszName), parent);
        m_line->setFrame((style & WS_BORDER) || (cs.dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
        // The line edit is the validator's parent and deletes it; setValidator does not take
        // ownership.
        m_validator = new EditValidator(m_line, [this] { NotifyParentCommand(m_hwnd, EN_MAXTEXT); });
        m_line->setValidator(m_validator);
        // The widget is the connection's context object, so the connection ends with the widget
        // but not with the peer. That is why the handle is kept for the destructor.
        m_changed = QObject::connect(m_line, &QLineEdit::textChanged, m_line, [this] { Changed(); });
        return m_line;
    }

    // Qt's document breaks lines with a single \n, so "a\r\nb" goes in as "a\nb". TextFromWidget
    // does the reverse.
    static QString FromWindowsLines(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

    // The parent gets EN_UPDATE first, then EN_CHANGE. The comma joins the two calls into one
    // statement, so m_suppress holds back both.
    void Changed() {
        if (!m_suppress)
            NotifyParentCommand(m_hwnd, EN_UPDATE), NotifyParentCommand(m_hwnd, EN_CHANGE);
    }

    // Can run again during the control's life, as EM_SETREADONLY does, so each setting is computed
    // from the style passed in and not switched relative to its present state.
    void ApplyStyle(DWORD style) override {
        const bool readOnly = style & ES_READONLY;
        if (m_line) {
            m_line->setReadOnly(readOnly);
            m_line->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            // The two lowest bits hold the alignment: 1 is centre, 2 is right, and whatever else
            // is there falls through to left.
            const DWORD align = style & 0x3;
            m_line->setAlignment((align == ES_CENTER  ? Qt::AlignHCenter
                                  : align == ES_RIGHT ? Qt::AlignRight
                                                      : Qt::AlignLeft) |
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
            // Text set by the program counts as unmodified, so EM_GETMODIFY answers FALSE until
            // the next edit.
            m_line->setModified(false);
        } else if (m_plain) {
            m_plain->setPlainText(FromWindowsLines(text));
            m_plain->document()->setModified(false);
        }
    }

    // Widens each \n of the document back to \r\n, so callers get Windows line ends. If neither
    // widget is alive any more, the string is left as it was passed.
    bool TextFromWidget(QString* text) const override {
        if (m_line)
            *text = m_line->text();
        else if (m_plain)
            *text = m_plain->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return true;
    }

    void FocusChanged(bool gained) override { NotifyParentCommand(m_hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS); }

    // The parent chooses the background and text colours on every paint: WM_CTLCOLOREDIT, or
    // WM_CTLCOLORSTATIC for a read-only or disabled edit. No brush keeps the standard colours.
    void BeforeNativePaint() override {
        // Read-only is taken from the window style and not from the widget, so EM_SETREADONLY has
        // to update the style as well for the colours to follow.
        const bool asStatic = (Style() & ES_READONLY) || !::IsWindowEnabled(m_hwnd);
        ApplyParentPalette(m_widget.data(), m_hwnd, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                           m_plain ? m_plain->viewport() : nullptr);
    }

    // With nothing selected both ends are the caret position. The one-line branch tests for that
    // itself because QLineEdit gives -1 as selectionStart without a selection; QTextCursor already
    // returns its position for both.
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

    // A negative start removes the selection, and a negative end means the end of the text. On
    // "hello", (0, -1) selects 0 to 5, and (10, 20) is cut down to an empty range at 5.
    void Select(int start, int end) {
        // characterCount includes the document's closing paragraph separator, which cannot be
        // selected: "abc" counts 4, so the length is 3.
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
            // The length may be negative when start lies after end: (4, 1) gives -3, which selects
            // backwards and leaves the caret at 1. The cursor branch does the same by anchoring at
            // start and moving to end.
            m_line->setSelection(start, end - start);
        } else {
            QTextCursor cursor = m_plain->textCursor();
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            m_plain->setTextCursor(cursor);
        }
    }

    // Returns true for the messages handled here, with the answer in result, and false for the
    // others. Several cases return true without writing result, so its value then is the one the
    // caller put there.
    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case EM_GETSEL: {
            int start = 0;
            int end = 0;
            Selection(&start, &end);
            // Either pointer may be null. They receive the full positions, while the packed result
            // keeps only 16 bits of each: a selection from 2 to 5 gives 0x00050002.
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            *result = MAKELONG(start, end);
            return true;
        }
        // Going through INT_PTR keeps the sign of a start of -1, on which Select relies to clear
        // the selection.
        case EM_SETSEL: Select(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam)); return true;
        case EM_REPLACESEL: {
            // The insertion may emit textChanged, perhaps more than once when it replaces a
            // selection. Signals are blocked so that the parent hears of one change, through the
            // explicit Changed below.
            QSignalBlocker block(m_widget.data());
            if (m_line)
                m_line->insert(TextArg(lParam));
            else
                m_plain->insertPlainText(FromWindowsLines(TextArg(lParam)));
            // Signals must work again before the parent is notified, since its handler may change
            // the text in turn and that change has to be reported too.
            block.unblock();
            Changed();
            return true;
        }
        case EM_LIMITTEXT:
            // Zero asks for the largest limit, 0x7FFFFFFE. The value is kept here for
            // EM_GETLIMITTEXT and copied to the validator, which exists only for a one-line edit.
            m_limit = wParam == 0 ? 0x7FFFFFFE : static_cast<UINT>(wParam);
            if (m_validator)
                m_validator->m_limit = m_limit;
            return true;
        case EM_GETLIMITTEXT: *result = m_limit; return true;
        case EM_SETREADONLY:
            // ModifyStyle takes the bits to remove first and the bits to add second, so the two
            // conditions mirror each other.
            if (CWnd* wnd = CWnd::FromHandlePermanent(m_hwnd))
                wnd->ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
            // The new style is worked out here again, so the widget switches even when the handle
            // has no permanent CWnd whose style could be changed.
            ApplyStyle(wParam ? (Style() | ES_READONLY) : (Style() & ~ES_READONLY));
            *result = TRUE;
            return true;
        case EM_GETMODIFY: *result = m_line ? m_line->isModified() : m_plain->document()->isModified(); return true;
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
        // Only zero or non-zero matters: the character itself is not used, and the widget draws
        // its own mask.
        case EM_SETPASSWORDCHAR:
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
        // A line is a block of the document, the text between two line breaks, so a long line
        // wrapped over several rows counts once. The line messages below count in the same way.
        case EM_GETLINECOUNT: *result = m_plain ? m_plain->document()->blockCount() : 1; return true;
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
        // The reverse of EM_LINEINDEX: from a character position to its line, with a negative
        // index again meaning the caret's line. A position that no block holds gives 0.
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
        // wParam is a character position, not a line number. A block's length includes its
        // separator, hence the - 1: in "ab\ncde" position 4 lies in the block that starts at 3
        // with length 4, and the result is 3.
        case EM_LINELENGTH: {
            if (!m_plain) {
                *result = m_line->text().size();
                return true;
            }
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
            // The size has to be read before the copy, which overwrites the same word. A null
            // buffer gives room 0, so nothing is written.
            const size_t room = buffer ? static_cast<size_t>(static_cast<WORD>(buffer[0])) : 0;
            // A line longer than the buffer is cut: with room for 4, "hello" gives "hell" and the
            // result 4.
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
            if (m_line) {
                if (message == WM_CUT)
                    m_line->cut();
                if (message == WM_COPY)
                    m_line->copy();
                if (message == WM_PASTE)
                    m_line->paste();
                if (message == WM_CLEAR)
                    m_line->del();
            } else {
                if (message == WM_CUT)
                    m_plain->cut();
                if (message == WM_COPY)
                    m_plain->copy();
                if (message == WM_PASTE)
                    m_plain->paste();
                if (message == WM_CLEAR)
                    m_plain->textCursor().removeSelectedText();
            }
            return true;
        // A multi-line edit with ES_WANTRETURN asks for all keys, so that Enter starts a new line
        // instead of pressing the dialog's default button.
        case WM_GETDLGCODE:
            *result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                      ((m_plain && (Style() & ES_WANTRETURN)) ? DLGC_WANTALLKEYS : 0);
            return true;
        case WM_SETTEXT: {
            // Setting the text reports one change, as the control does.
            m_suppress = true;
            // The widget's own textChanged is silenced around this call. The flag must be cleared
            // before Changed, which would otherwise send nothing.
            ApplyText(TextArg(lParam));
            m_suppress = false;
            Changed();
            *result = TRUE;
            return true;
        }
        default: return false;
        }
    }

    // MakeWidget sets just one of the two widget pointers. As QPointers they turn null when Qt
    // deletes the widget, which can happen before the peer goes.
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_plain;
    QPointer<EditValidator> m_validator;
    QMetaObject::Connection m_changed;
    // The limit as EM_GETLIMITTEXT reports it, also for a multi-line edit, which has no validator
    // to ask.
    UINT m_limit = 30000;
    // True only while WM_SETTEXT replaces the text, so that the signals this causes are not passed
    // on.
    bool m_suppress = false;
};

// The initializer is run for its side effect: it registers the edit class, with factories for the
// peer and for a CEdit, during static initialization. The bool merely gives the call a place to
// run.
const bool g_editRegistered = [] {
    RegisterControlClass(WC_EDIT, &MakePeer<EditPeer>, &MakeAutoDelete<CEdit>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CEdit, CWnd)

using namespace platform::ui::control;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}
// Asks through pointers and so gets the full positions; the overload below returns the packed
// form, with 16 bits for each end.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0;
    DWORD end = 0;
    SEND(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SEND(EM_GETSEL, 0, 0)); }
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) { SEND(EM_SETSEL, Index(nStartChar), nEndChar); }
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    // The halves are sign-extended through SHORT, so 0xFFFF becomes -1: 0xFFFF0000 means start 0
    // and end -1, which selects everything.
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
// In a multi-line edit the argument is used as a character position, since EM_LINELENGTH looks up
// the line that contains it.
int CEdit::LineLength(int nLine) const { return static_cast<int>(SEND(EM_LINELENGTH, Index(nLine), 0)); }
int CEdit::LineFromChar(int nIndex) const { return static_cast<int>(SEND(EM_LINEFROMCHAR, Index(nIndex), 0)); }
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    // EM_GETLINE reads the buffer's size from its first character, so the buffer must not be null
    // and must have room for at least one. The text comes back without a terminator; the caller
    // has to use the returned count.
    lpszBuffer[0] = static_cast<TCHAR>(nMaxLength);
    return static_cast<int>(SEND(EM_GETLINE, Index(nIndex), Text(lpszBuffer)));
}
void CEdit::SetPasswordChar(TCHAR ch) { SEND(EM_SETPASSWORDCHAR, static_cast<WPARAM>(ch), 0); }
BOOL CEdit::SetCueBanner(LPCWSTR lpszText, BOOL fDrawIfFocused) {
    return static_cast<BOOL>(SEND(EM_SETCUEBANNER, fDrawIfFocused, Text(lpszText)));
}
