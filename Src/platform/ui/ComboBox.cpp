// The combo box over QComboBox, and CComboBox.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace platform::ui {
namespace {

// Draws an owner-drawn item into the rectangle (face: the closed box's field).
using ItemDrawer = std::function<void(QPainter*, const QRect&, int item, UINT state)>;

// A QComboBox that tells the peer when its list opens and closes, and leaves the field's content
// to a drawer when one is set. Both callbacks capture the peer, hence Detach.
class ComboWidget : public QComboBox {
public:
    ComboWidget(QWidget* parent, std::function<void(bool)> onPopup)
        : QComboBox(parent), m_onPopup(std::move(onPopup)) {}
    // Owner-drawn: the frame is the style's, the field and the list's items the parent's.
    void SetItemDrawer(ItemDrawer drawer) { m_drawer = std::move(drawer); }
    void paintEvent(QPaintEvent* event) override {
        if (!m_drawer) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // With text and icon removed, the style paints only the frame and arrow; the drawer then
        // fills the field.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // Tells the parent that it is drawing the closed box's field and not a row of the list.
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus())
            state |= ODS_FOCUS | ODS_SELECTED;
        if (!isEnabled())
            state |= ODS_DISABLED;
        m_drawer(&painter, field, currentIndex(), state);
    }
    void showPopup() override {
        // Called before the list appears, so a parent that fills the box on CBN_DROPDOWN has its
        // items in place when the popup is shown.
        if (m_onPopup)
            m_onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        // Closing is reported only after the list is hidden, the reverse of showPopup.
        QComboBox::hidePopup();
        if (m_onPopup)
            m_onPopup(false);
    }
    // The peer goes before the widget (which is hidden, closing its popup, and deleted later).
    void Detach() {
        m_onPopup = nullptr;
        m_drawer = nullptr;
    }

private:
    std::function<void(bool)> m_onPopup;
    ItemDrawer m_drawer;
};

// The list's items of an owner-drawn combo box: measured and drawn by the parent.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(ItemDrawer drawer, std::function<int(int)> height)
        : m_drawer(std::move(drawer)), m_height(std::move(height)) {}
    // Afterwards paint draws nothing and sizeHint falls back to Qt's height, so a delegate that
    // outlives the peer never calls into it.
    void Detach() {
        m_drawer = nullptr;
        m_height = nullptr;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!m_drawer)
            return;
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        m_drawer(painter, option.rect, index.row(), state);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Only the height comes from the parent; the width stays Qt's.
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return m_height ? QSize(hint.width(), m_height(index.row())) : hint;
    }

private:
    ItemDrawer m_drawer;
    std::function<int(int)> m_height;
};

class ComboPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    // The widget and its delegate can outlive the peer, and their callbacks hold its address. They
    // are cleared and the signal links cut here, before the peer's members go.
    ~ComboPeer() override {
        if (m_combo) {
            m_combo->Detach();
        }
        if (m_delegate)
            m_delegate->Detach();
        for (const QMetaObject::Connection& link : m_links)
            QObject::disconnect(link);
    }

protected:
    bool NativePaint() const override { return true; }

    // The entry field takes its colours from the parent as an edit does (WM_CTLCOLOREDIT); the
    // field has no window of its own, so the combo box stands as the control.
    void BeforeNativePaint() override {
        // A drop-down list has no line edit, so null is passed for it.
        ApplyParentPalette(m_combo ? m_combo->lineEdit() : nullptr, m_hwnd, WM_CTLCOLOREDIT);
    }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        // Turns the widget's popup calls into the parent's notifications. A list closed without a
        // choice sends CBN_SELENDCANCEL and then CBN_CLOSEUP.
        auto* combo = new ComboWidget(parent, [this](bool open) {
            if (open) {
                m_dropped = true;
                NotifyParentCommand(m_hwnd, CBN_DROPDOWN);
            } else if (m_dropped) {
                // hidePopup can also run while no list is open; checking m_dropped keeps that from
                // sending a second CBN_CLOSEUP.
                m_dropped = false;
                if (!m_chosen)
                    NotifyParentCommand(m_hwnd, CBN_SELENDCANCEL);
                m_chosen = false;
                NotifyParentCommand(m_hwnd, CBN_CLOSEUP);
            }
        });
        m_combo = combo;
        // The low two bits hold the kind of box. Only CBS_DROPDOWNLIST has no entry field; the
        // other kinds are editable.
        const DWORD kind = static_cast<DWORD>(cs.style) & 0x3;
        combo->setEditable(kind != CBS_DROPDOWNLIST);
        // Otherwise Qt would add typed text to the list when Enter is pressed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(30);
        if (combo->lineEdit()) {
            // textEdited reports only the user's typing, so text set through ApplyText sends no
            // edit notifications.
            m_links.push_back(QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this] {
                NotifyParentCommand(m_hwnd, CBN_EDITUPDATE);
                NotifyParentCommand(m_hwnd, CBN_EDITCHANGE);
            }));
        }
        // Qt emits this for changes made by code as well; m_programmatic holds back those made
        // while handling a message.
        m_links.push_back(QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int) {
            if (!m_programmatic)
                NotifyParentCommand(m_hwnd, CBN_SELCHANGE);
        }));
        m_links.push_back(QObject::connect(combo, &QComboBox::activated, combo, [this](int) {
            m_chosen = true;
            NotifyParentCommand(m_hwnd, CBN_SELENDOK);
        }));
        if (static_cast<DWORD>(cs.style) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            // One drawer serves both the closed field and the list's rows, so the parent sees
            // WM_DRAWITEM for each.
            ItemDrawer drawer = [this](QPainter* painter, const QRect& rect, int item, UINT state) {
                DrawItem(painter, rect, item, state);
            };
            combo->SetItemDrawer(drawer);
            m_delegate = new OwnerDrawDelegate(drawer, [this](int item) { return MeasuredHeight(item); });
            // setItemDelegate does not take ownership, so the combo box is made the parent and
            // deletes the delegate with itself.
            m_delegate->setParent(combo);
            combo->setItemDelegate(m_delegate);
        }
        return combo;
    }

    bool OwnerDrawn() const { return Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

    // The parent's WM_MEASUREITEM: once for a fixed height, per item for a variable one; a
    // height set by CB_SETITEMHEIGHT stands for a fixed one.
    int MeasuredHeight(int item) {
        const bool variable = Style() & CBS_OWNERDRAWVARIABLE;
        if (!variable && m_itemHeight > 0)
            return m_itemHeight;
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_COMBOBOX;
        measure.CtlID = static_cast<UINT>(ControlId());
        // A fixed height is asked for as item 0, whichever row needed it.
        measure.itemID = variable ? static_cast<UINT>(item) : 0;
        measure.itemWidth = m_combo ? static_cast<UINT>(m_combo->width()) : 0;
        // The parent may leave this unchanged, so it starts as a usable default: the font's height
        // plus 2, or 16 without a widget.
        measure.itemHeight = m_combo ? static_cast<UINT>(m_combo->fontMetrics().height() + 2) : 16;
        if (variable && item >= 0 && m_combo && item < m_combo->count())
            measure.itemData = static_cast<ULONG_PTR>(m_combo->itemData(item).value<quintptr>());
        if (HWND parent = ::GetParent(m_hwnd))
            ::SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        // At least 1, so that a stored m_itemHeight above 0 can mean "already measured". Variable
        // heights are not stored and are asked for again each time.
        const int height = std::max(1, static_cast<int>(measure.itemHeight));
        if (!variable)
            m_itemHeight = height;
        return height;
    }

    // One item through the parent's WM_DRAWITEM, on an image of the rectangle in the box's
    // background that then goes onto the painter.
    void DrawItem(QPainter* painter, const QRect& rect, int item, UINT state) {
        if (rect.isEmpty() || !m_combo)
            return;
        // The parent draws with GDI calls, which need a device context; the image provides one and
        // is painted at the rectangle's corner afterwards.
        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        const bool selected = state & ODS_SELECTED;
        image.fill(m_combo->palette().color(selected ? QPalette::Highlight : QPalette::Base));
        HDC dc = CreateDcOnImage(&image);
        if (!dc)
            return;
        ::SetViewportOrgEx(dc, -rect.left(), -rect.top(), nullptr);
        // A box with nothing selected draws its field with item -1. The parent still gets the
        // message, with itemID -1 and item data 0.
        const bool valid = item >= 0 && item < m_combo->count();
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = static_cast<UINT>(ControlId());
        draw.itemID = valid ? static_cast<UINT>(item) : static_cast<UINT>(-1);
        draw.itemAction = ODA_DRAWENTIRE | ((state & ODS_FOCUS) ? ODA_FOCUS : 0);
        draw.itemState = state;
        draw.hwndItem = m_hwnd;
        draw.hDC = dc;
        // The rectangle stays in widget coordinates, since the viewport origin was moved by its
        // corner: for a rectangle at (3, 40), drawing at (3, 40) lands on the image's pixel (0,
        // 0).
        draw.rcItem = FromQRect(rect);
        draw.itemData = valid ? static_cast<ULONG_PTR>(m_combo->itemData(item).value<quintptr>()) : 0;
        if (HWND parent = ::GetParent(m_hwnd))
            ::SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        ::DeleteDC(dc);
        painter->drawImage(rect.topLeft(), image);
    }

    // The control shows its edit part; the template height was the drop-down list's.
    void Place(int x, int y, int cx, int cy, bool move, bool size) override {
        // The requested height is remembered for CB_GETDROPPEDCONTROLRECT, as the widget itself
        // usually takes another.
        if (size)
            m_dropHeight = cy;
        const bool simple = (Style() & 0x3) == CBS_SIMPLE;
        // Except for CBS_SIMPLE, the widget gets Qt's preferred height: a template height of 120
        // is stored above, but the box stays one line tall.
        WndPeer::Place(x, y, cx, simple || !m_combo ? cy : m_combo->sizeHint().height(), move, size);
    }

    // Copies every item's text, for SortedPosition and FindText to work on.
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < m_combo->count(); ++i)
            items << m_combo->itemText(i);
        return items;
    }

    // Selecting by message must not send CBN_SELCHANGE, which is kept for the user's own choices.
    void SetCurrent(int index) {
        m_programmatic = true;
        m_combo->setCurrentIndex(index);
        m_programmatic = false;
    }

    int Insert(int index, const QString& text) {
        // Adding a row can move Qt's current index, for example when the first item goes into an
        // empty box, so the flag is needed here too.
        m_programmatic = true;
        // New items start with data 0, which CB_GETITEMDATA returns until CB_SETITEMDATA changes
        // it.
        m_combo->insertItem(index, text, QVariant::fromValue<quintptr>(0));
        m_programmatic = false;
        return index;
    }

    void ApplyText(const QString& text) override {
        // A drop-down list ignores text set from outside; its text is that of the selected item.
        if (m_combo && m_combo->isEditable())
            m_combo->setEditText(text);
    }

    bool TextFromWidget(QString* text) const override {
        *text = m_combo->isEditable()
                    ? m_combo->currentText()
                    : (m_combo->currentIndex() >= 0 ? m_combo->itemText(m_combo->currentIndex()) : QString());
        return true;
    }

    void FocusChanged(bool gained) override { NotifyParentCommand(m_hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS); }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // The cast through the signed type keeps -1 as -1. valid has a meaning only for messages
        // whose wParam is an item index.
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        const bool valid = index >= 0 && index < m_combo->count();
        switch (message) {
        case CB_ADDSTRING: {
            // With CBS_SORT the item goes where SortedPosition puts it, otherwise at the end; the
            // answer is the index it got.
            const QString text = TextArg(lParam);
            *result = Insert((Style() & CBS_SORT) ? SortedPosition(Items(), text) : m_combo->count(), text);
            return true;
        }
        // In a list of 3 items, 0 to 2 insert before that item, -1 and 3 append, and 4 gives
        // CB_ERR. CBS_SORT is not considered.
        case CB_INSERTSTRING:
            *result = (index == -1 || valid || index == m_combo->count())
                          ? Insert(index == -1 ? m_combo->count() : index, TextArg(lParam))
                          : CB_ERR;
            return true;
        case CB_DELETESTRING:
            if (!valid) {
                *result = CB_ERR;
                return true;
            }
            // Removing the selected row makes Qt change the current index, which must not reach
            // the parent as a selection by the user.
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
        case CB_GETCOUNT: *result = m_combo->count(); return true;
        case CB_GETCURSEL: *result = m_combo->currentIndex(); return true;
        case CB_SETCURSEL:
            // An index out of range clears the selection and answers CB_ERR. So does -1, the usual
            // way to clear it.
            SetCurrent(valid ? index : -1);
            *result = valid ? index : CB_ERR;
            return true;
        case CB_GETLBTEXT: *result = valid ? CopyText(m_combo->itemText(index), lParam) : CB_ERR; return true;
        // Counted in wchar_t without the terminator, so a buffer for CB_GETLBTEXT needs one more.
        case CB_GETLBTEXTLEN:
            *result = valid ? static_cast<LRESULT>(m_combo->itemText(index).toStdWString().size()) : CB_ERR;
            return true;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
            *result = FindText(Items(), index, TextArg(lParam), message == CB_FINDSTRINGEXACT);
            return true;
        case CB_SELECTSTRING: {
            const int found = FindText(Items(), index, TextArg(lParam), false);
            // When nothing matches, the selection stays as it was and the negative result goes
            // back to the caller.
            if (found >= 0)
                SetCurrent(found);
            *result = found;
            return true;
        }
        case CB_GETITEMDATA:
            *result = valid ? static_cast<LRESULT>(m_combo->itemData(index).value<quintptr>()) : CB_ERR;
            return true;
        case CB_SETITEMDATA:
            if (valid)
                m_combo->setItemData(index, QVariant::fromValue(static_cast<quintptr>(lParam)));
            *result = valid ? 0 : CB_ERR;
            return true;
        case CB_SHOWDROPDOWN:
            // Goes through the overridden methods, so opening and closing by message also send the
            // notifications.
            if (wParam)
                m_combo->showPopup();
            else
                m_combo->hidePopup();
            *result = TRUE;
            return true;
        case CB_GETDROPPEDSTATE: *result = m_dropped; return true;
        case CB_GETDROPPEDCONTROLRECT: {
            RECT rect{0, 0, 0, 0};
            ::GetWindowRect(m_hwnd, &rect);
            // Extends the box down to the template's height if that is larger. A box at top 50 and
            // 24 high with m_dropHeight 120 gives bottom 170; with 20 it stays at 74.
            rect.bottom = rect.top + std::max<LONG>(m_dropHeight, rect.bottom - rect.top);
            if (lParam)
                *reinterpret_cast<RECT*>(lParam) = rect;
            *result = TRUE;
            return true;
        }
        case CB_SETDROPPEDWIDTH:
            // Sets a minimum only. CB_GETDROPPEDWIDTH answers with the larger of this and the
            // box's own width.
            m_combo->view()->setMinimumWidth(static_cast<int>(wParam));
            *result = static_cast<LRESULT>(wParam);
            return true;
        case CB_GETDROPPEDWIDTH: *result = std::max(m_combo->view()->minimumWidth(), m_combo->width()); return true;
        case CB_LIMITTEXT:
            // 0 stands for practically no limit. A box without an entry field ignores the message
            // but still answers TRUE.
            if (m_combo->lineEdit())
                m_combo->lineEdit()->setMaxLength(wParam == 0 ? 0x7FFFFFFE : static_cast<int>(wParam));
            *result = TRUE;
            return true;
        case CB_GETEDITSEL: {
            QLineEdit* edit = m_combo->lineEdit();
            // Without a selection both ends are the cursor position; without an entry field both
            // are 0.
            const int start = edit ? (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) : 0;
            const int end = edit ? (edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition()) : 0;
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            *result = MAKELONG(start, end);
            // The packed result has 16 bits for each end, so positions above 65535 come back whole
            // only through the two pointers.
            return true;
        }
        case CB_SETEDITSEL:
            if (QLineEdit* edit = m_combo->lineEdit()) {
                // The cast to SHORT turns 0xFFFF back into -1. A negative start removes the
                // selection, and a negative end means the end of the text: with 10 characters,
                // start 2 and end -1 select 8.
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
        case CB_SETCUEBANNER:
            m_combo->setPlaceholderText(TextArg(lParam));
            *result = TRUE;
            return true;
        case CB_GETCUEBANNER: {
            const std::wstring cue = m_combo->placeholderText().toStdWString();
            auto* out = reinterpret_cast<LPWSTR>(wParam);
            const size_t size = static_cast<size_t>(lParam);
            if (out == nullptr || size == 0) {
                *result = FALSE;
                return true;
            }
            // The size counts the terminator, so a buffer of 256 receives at most 255 characters;
            // a longer cue is cut.
            const size_t n = std::min(cue.size(), size - 1);
            std::copy(cue.begin(), cue.begin() + static_cast<std::ptrdiff_t>(n), out);
            out[n] = L'\0';
            *result = TRUE;
            return true;
        }
        case CB_SETITEMHEIGHT:
            // One height is kept for the whole control, whatever index came in wParam. For an
            // owner-drawn box the list is laid out again so that its rows ask for their heights
            // anew.
            m_itemHeight = static_cast<int>(lParam);
            if (OwnerDrawn())
                m_combo->view()->doItemsLayout();
            return true;
        case CB_GETITEMHEIGHT:
            // Called for its side effect: with a fixed height, measuring stores m_itemHeight,
            // which is then read for the answer.
            if (OwnerDrawn() && m_itemHeight <= 0)
                MeasuredHeight(index);
            *result = m_itemHeight > 0 ? m_itemHeight : m_combo->fontMetrics().height() + 2;
            return true;
        case WM_GETDLGCODE: *result = DLGC_WANTCHARS | DLGC_WANTARROWS; return true;
        default: return false;
        }
    }

    // QPointer turns null when Qt deletes the widget, which the destructor and the drawing code
    // check for.
    QPointer<ComboWidget> m_combo;
    QPointer<OwnerDrawDelegate> m_delegate;
    std::vector<QMetaObject::Connection> m_links;
    // True while code changes the list or the selection; CBN_SELCHANGE is held back meanwhile.
    bool m_programmatic = false;
    bool m_dropped = false;
    // Set when Qt reports an activated item and cleared when the list closes; it decides whether
    // CBN_SELENDCANCEL is sent.
    bool m_chosen = false;
    int m_dropHeight = 0;
    // 0 until measured or set by CB_SETITEMHEIGHT.
    int m_itemHeight = 0;
};

// Exists only for its initialiser, which registers the peer and the CComboBox factory for the
// class name during static initialisation.
const bool g_comboBoxRegistered = [] {
    RegisterControlClass(WC_COMBOBOX, &MakePeer<ComboPeer>, &MakeAutoDelete<CComboBox>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

using namespace platform::ui::control;

// The wrappers from here on hold no state. Each sends a message to the control, and
// ComboPeer::ControlMessage answers most of them.
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return static_cast<int>(SEND(CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SEND(CB_GETCURSEL, 0, 0)); }
// -1 clears the selection; the return value is then CB_ERR, which is no failure.
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(SEND(CB_SETCURSEL, Index(nSelect), 0)); }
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
// No size is passed along, so the caller's buffer must have room for GetLBTextLen(nIndex) + 1
// characters.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    return static_cast<int>(SEND(CB_GETLBTEXT, Index(nIndex), Text(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
int CComboBox::GetLBTextLen(int nIndex) const { return static_cast<int>(SEND(CB_GETLBTEXTLEN, Index(nIndex), 0)); }
// An invalid index returns CB_ERR, which cannot be told from an item whose data is -1.
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SEND(CB_GETITEMDATA, Index(nIndex), 0));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SEND(CB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
}
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
void CComboBox::ShowDropDown(BOOL bShowIt) { SEND(CB_SHOWDROPDOWN, bShowIt, 0); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SEND(CB_GETDROPPEDSTATE, 0, 0)); }
void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
    SEND(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
int CComboBox::SetDroppedWidth(UINT nWidth) { return static_cast<int>(SEND(CB_SETDROPPEDWIDTH, nWidth, 0)); }
int CComboBox::GetDroppedWidth() const { return static_cast<int>(SEND(CB_GETDROPPEDWIDTH, 0, 0)); }
BOOL CComboBox::LimitText(int nMaxChars) { return static_cast<BOOL>(SEND(CB_LIMITTEXT, Index(nMaxChars), 0)); }
BOOL CComboBox::SetCueBanner(LPCTSTR lpszText) { return static_cast<BOOL>(SEND(CB_SETCUEBANNER, 0, Text(lpszText))); }
CString CComboBox::GetCueBanner() const {
    // Holds 255 characters and the terminator; zeroed, so a cue that was not copied gives an empty
    // string.
    wchar_t buffer[256] = {};
    SEND(CB_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer), 256);
    return CString(buffer);
}
// Start in the low word, end in the high word.
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SEND(CB_GETEDITSEL, 0, 0)); }
// Each position travels in 16 bits and is read back as signed, so -1 arrives intact but positions
// above 32767 turn negative.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    return static_cast<BOOL>(SEND(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(SEND(CB_SETITEMHEIGHT, Index(nIndex), static_cast<LPARAM>(cyItemHeight)));
}
int CComboBox::GetItemHeight(int nIndex) const { return static_cast<int>(SEND(CB_GETITEMHEIGHT, Index(nIndex), 0)); }
// ControlMessage returns false for this and the next three messages, leaving them to the handling
// outside it.
void CComboBox::Clear() { SEND(WM_CLEAR, 0, 0); }
void CComboBox::Copy() { SEND(WM_COPY, 0, 0); }
void CComboBox::Cut() { SEND(WM_CUT, 0, 0); }
void CComboBox::Paste() { SEND(WM_PASTE, 0, 0); }
