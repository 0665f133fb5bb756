// Buttons: push buttons, check boxes, radio buttons and group boxes over Qt's buttons, and
// CButton.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <climits>

namespace platform::ui {
namespace {

// A check box or radio button whose text wraps within its width (BS_MULTILINE): the mark at the
// left, vertically centred as the text lines are.
template <class Base, QStyle::ControlElement Element, QStyle::SubElement Contents, QStyle::PixelMetric Mark,
          QStyle::PixelMetric MarkHeight, QStyle::PixelMetric Spacing>
class WrappingButton : public Base {
public:
    using Base::Base;
    static constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

    // The height the text and mark need at that width.
    int HeightAt(int width) const {
        const int text = width - this->style()->pixelMetric(Mark, nullptr, this) -
                         this->style()->pixelMetric(Spacing, nullptr, this);
        const QRect lines =
            this->fontMetrics().boundingRect(QRect(0, 0, std::max(text, 1), INT_MAX / 2), kFlags, this->text());
        return std::max(lines.height(), this->style()->pixelMetric(MarkHeight, nullptr, this)) + 2;
    }

protected:
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return HeightAt(width); }
    // The whole control takes clicks, the wrapped lines too.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QString text = option.text;
        option.text.clear();
        painter.drawControl(Element, option);
        const QRect box = this->style()->subElementRect(Contents, &option, this);
        this->style()->drawItemText(&painter, box, kFlags, option.palette, this->isEnabled(), text,
                                    QPalette::WindowText);
    }
};

// A check box or radio button that takes clicks anywhere in its window, beside its text too.
template <class Base>
class WholeButton : public Base {
public:
    using Base::Base;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

using WrappingCheckBox =
    WrappingButton<QCheckBox, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents, QStyle::PM_IndicatorWidth,
                   QStyle::PM_IndicatorHeight, QStyle::PM_CheckBoxLabelSpacing>;
using WrappingRadioButton = WrappingButton<QRadioButton, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents,
                                           QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_ExclusiveIndicatorHeight,
                                           QStyle::PM_RadioButtonLabelSpacing>;

class ButtonPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    DWORD Kind() const { return Style() & BS_TYPEMASK; }
    bool IsCheck() const {
        const DWORD kind = Kind();
        return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
    }
    bool IsRadio() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD kind = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
        const QString text = ShowsText(static_cast<DWORD>(cs.style)) ? ToQString(cs.lpszName) : QString();
        QAbstractButton* button = nullptr;
        // Push-like check boxes and radio buttons look like push buttons that stay down while checked.
        const bool pushLike =
            (cs.style & BS_PUSHLIKE) && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
                                         kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
        if (pushLike) {
            auto* push = new QPushButton(text, parent);
            push->setCheckable(true);
            push->setAutoDefault(false);
            button = push;
            button->setFocusPolicy(Qt::StrongFocus);
            m_button = button;
            QObject::connect(button, &QAbstractButton::clicked, button, [this] { Clicked(); });
            return button;
        }
        switch (kind) {
        case BS_GROUPBOX: {
            auto* group = new QGroupBox(WithoutMnemonics(text), parent);
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            return group;
        }
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            QCheckBox* check = (cs.style & BS_MULTILINE) ? static_cast<QCheckBox*>(new WrappingCheckBox(text, parent))
                                                         : new WholeButton<QCheckBox>(text, parent);
            check->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
            button = check;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            QRadioButton* radio = (cs.style & BS_MULTILINE)
                                      ? static_cast<QRadioButton*>(new WrappingRadioButton(text, parent))
                                      : new WholeButton<QRadioButton>(text, parent);
            // Groups follow WS_GROUP, not the parent widget.
            radio->setAutoExclusive(false);
            button = radio;
            break;
        }
        default: {
            auto* push = new QPushButton(text, parent);
            push->setAutoDefault(false);
            push->setDefault(kind == BS_DEFPUSHBUTTON);
            button = push;
            break;
        }
        }
        button->setFocusPolicy(Qt::StrongFocus);
        // Moves over a button reach it without a button held, as over every window.
        button->setMouseTracking(true);
        m_button = button;
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { Clicked(); });
        return button;
    }

    void Clicked() {
        QAbstractButton* button = m_button;
        const DWORD kind = Kind();
        if (IsCheck() || IsRadio()) {
            // Qt has already toggled; the control's own rules decide the state.
            QSignalBlocker block(button);
            auto* check = qobject_cast<QCheckBox*>(button);
            if (kind == BS_CHECKBOX || kind == BS_3STATE || kind == BS_RADIOBUTTON) {
                SetState(m_state);
            } else if (kind == BS_AUTORADIOBUTTON) {
                CheckInGroup();
            } else if (kind == BS_AUTOCHECKBOX) {
                SetState(m_state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            } else if (check) {
                SetState(m_state == BST_UNCHECKED ? BST_CHECKED
                         : m_state == BST_CHECKED ? BST_INDETERMINATE
                                                  : BST_UNCHECKED);
            }
        }
        NotifyParentCommand(m_hwnd, BN_CLICKED);
    }

    void SetState(UINT state) {
        m_state = state;
        QSignalBlocker block(m_button);
        if (auto* check = qobject_cast<QCheckBox*>(m_button.data()))
            check->setCheckState(state == BST_CHECKED         ? Qt::Checked
                                 : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
        else if (m_button)
            m_button->setChecked(state == BST_CHECKED);
    }

    // An automatic radio button checks itself and clears the others of its group (the
    // siblings between two WS_GROUP controls).
    void CheckInGroup() {
        const std::vector<HWND> siblings = ChildWindows(::GetParent(m_hwnd));
        auto self = std::find(siblings.begin(), siblings.end(), m_hwnd);
        if (self == siblings.end()) {
            SetState(BST_CHECKED);
            return;
        }
        auto first = self;
        while (first != siblings.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP))
            --first;
        for (auto it = first; it != siblings.end(); ++it) {
            if (it != first && (GetWindowLong(*it, GWL_STYLE) & WS_GROUP))
                break;
            if (*it == m_hwnd)
                continue;
            if (auto* other = PeerAs<ButtonPeer>(*it); other && other->Kind() == BS_AUTORADIOBUTTON)
                other->SetState(BST_UNCHECKED);
        }
        SetState(BST_CHECKED);
    }

    void ApplyText(const QString& text) override {
        if (auto* group = qobject_cast<QGroupBox*>(m_widget.data()))
            group->setTitle(WithoutMnemonics(text));
        else if (m_button)
            m_button->setText(ShowsText(Style()) ? text : QString());
    }

    // Icon and bitmap buttons keep their window text without showing it.
    static bool ShowsText(DWORD style) { return (style & (BS_ICON | BS_BITMAP)) == 0; }

    void ApplyStyle(DWORD style) override {
        if (auto* push = qobject_cast<QPushButton*>(m_button.data()))
            push->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }

    void FocusChanged(bool gained) override {
        if (Style() & BS_NOTIFY)
            NotifyParentCommand(m_hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    }

    // An owner-drawn button asks its parent to draw it into its backing image.
    bool OwnerDraw() {
        if (Kind() != BS_OWNERDRAW)
            return false;
        return DrawByOwner(*this, ODT_BUTTON,
                           (m_button && m_button->isDown() ? ODS_SELECTED : 0) |
                               (m_widget && m_widget->hasFocus() ? ODS_FOCUS : 0) |
                               (m_widget && !m_widget->isEnabled() ? ODS_DISABLED : 0));
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case WM_PAINT: return OwnerDraw();
        case BM_GETCHECK: *result = (IsCheck() || IsRadio()) ? m_state : BST_UNCHECKED; return true;
        case BM_SETCHECK:
            if (IsCheck() || IsRadio())
                SetState(static_cast<UINT>(wParam) == BST_INDETERMINATE && !qobject_cast<QCheckBox*>(m_button.data())
                             ? BST_CHECKED
                             : static_cast<UINT>(wParam));
            return true;
        case BM_GETSTATE:
            *result = ((IsCheck() || IsRadio()) ? m_state : 0) | (m_button && m_button->isDown() ? BST_PUSHED : 0) |
                      (m_widget && m_widget->hasFocus() ? BST_FOCUS : 0);
            return true;
        case BM_SETSTATE:
            if (m_button)
                m_button->setDown(wParam != 0);
            return true;
        case BM_SETSTYLE: {
            const DWORD style = (Style() & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
            if (CWnd* wnd = CWnd::FromHandlePermanent(m_hwnd))
                wnd->ModifyStyle(0xFFFF, static_cast<DWORD>(wParam & 0xFFFF));
            ApplyStyle(style);
            return true;
        }
        case BM_CLICK:
            if (m_button && m_button->isEnabled())
                m_button->click();
            return true;
        case BM_SETIMAGE: {
            *result = static_cast<LRESULT>(m_image);
            m_image = lParam;
            if (m_button && wParam == IMAGE_ICON)
                m_button->setIcon(IconOfHandle(reinterpret_cast<HICON>(lParam)));
            else if (m_button && wParam == IMAGE_BITMAP)
                m_button->setIcon(IconOfBitmap(reinterpret_cast<HBITMAP>(lParam)));
            return true;
        }
        case BM_GETIMAGE: *result = m_image; return true;
        case BCM_GETIDEALSIZE: *result = IdealSize(reinterpret_cast<SIZE*>(lParam)); return true;
        case WM_GETDLGCODE:
            *result = DLGC_BUTTON | (IsRadio() ? DLGC_RADIOBUTTON : 0) |
                      (Kind() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                  : (Kind() == BS_PUSHBUTTON ? DLGC_UNDEFPUSHBUTTON : 0));
            if (Kind() == BS_GROUPBOX)
                *result = DLGC_STATIC;
            return true;
        case WM_LBUTTONDBLCLK:
            m_defaultReached = true;
            if (IsRadio() || Kind() == BS_OWNERDRAW || (Style() & BS_NOTIFY))
                NotifyParentCommand(m_hwnd, BN_DOUBLECLICKED);
            return true;
        default: return false;
        }
    }

    BOOL IdealSize(SIZE* size) const {
        if (size == nullptr || !m_widget)
            return FALSE;
        const int width = size->cx;
        if (width > 0 && (Style() & BS_MULTILINE)) {
            if (const auto* check = dynamic_cast<const WrappingCheckBox*>(m_widget.data())) {
                size->cy = check->HeightAt(width);
                return TRUE;
            }
            if (const auto* radio = dynamic_cast<const WrappingRadioButton*>(m_widget.data())) {
                size->cy = radio->HeightAt(width);
                return TRUE;
            }
        }
        const QSize hint = m_widget->sizeHint();
        size->cx = hint.width();
        size->cy = hint.height();
        return TRUE;
    }

    QPointer<QAbstractButton> m_button;
    UINT m_state = BST_UNCHECKED;
    LPARAM m_image = 0;
};

const bool g_buttonRegistered = [] {
    RegisterControlClass(WC_BUTTON, &MakePeer<ButtonPeer>, &MakeAutoDelete<CButton>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CButton, CWnd)

using namespace platform::ui::control;

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}
int CButton::GetCheck() const { return static_cast<int>(SEND(BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { SEND(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(SEND(BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL bHighlight) { SEND(BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SEND(BM_SETSTYLE, nStyle, bRedraw); }
HICON CButton::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SEND(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(SEND(BM_GETIMAGE, IMAGE_ICON, 0)); }
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(SEND(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
BOOL CButton::GetIdealSize(SIZE* psize) const {
    return static_cast<BOOL>(SEND(BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(psize)));
}
HBITMAP CButton::GetBitmap() const { return reinterpret_cast<HBITMAP>(SEND(BM_GETIMAGE, IMAGE_BITMAP, 0)); }
void CButton::Click() { SEND(BM_CLICK, 0, 0); }
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return message == WM_DRAWITEM ? DrawItemOf(*this, lParam, pResult)
                                  : CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
