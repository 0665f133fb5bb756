// The list box over QListWidget, and CListBox.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"
#include "platform/ui/internal/DialogControls.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace platform::ui {
namespace {

// Rows of a list box with LBS_USETABSTOPS: a tab moves the text on to the list's next tab stop.
class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(std::function<QTextOption()> tabs) : m_tabs(std::move(tabs)) {}
    // The callback captures the peer, and the delegate belongs to the list widget, which can
    // outlive the peer. After this call rows are painted the standard way.
    void Detach() { m_tabs = nullptr; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!m_tabs) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        // The text is taken out of the option so that the style draws only the background,
        // selection and icon; the text follows below with the tab stops applied.
        const QString text = row.text;
        row.text.clear();
        // An option may come without a widget, and then the application's style is used.
        QStyle* style = row.widget ? row.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
        // The style says where item text goes, so rows with tabs line up with what it draws around
        // them.
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &row, row.widget);
        const QPalette::ColorGroup group = (row.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        // Saved and restored so that this row's font and pen do not carry over to the next one.
        painter->save();
        painter->setFont(row.font);
        painter->setPen(row.palette.color(group, (row.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        // The stops are asked for on each paint, so after a change of stops a repaint of the
        // viewport is enough.
        painter->drawText(QRectF(area), text, m_tabs());
        painter->restore();
    }

private:
    std::function<QTextOption()> m_tabs;
};

// The list's widget, which hears when the view has laid out its scroll bars.
class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(QWidget* parent, std::function<void()> laidOut)
        : QListWidget(parent), m_laidOut(std::move(laidOut)) {}
    // Like the delegate's callback, this one captures the peer and must be cut before the peer
    // goes.
    void Detach() { m_laidOut = nullptr; }

protected:
    void updateGeometries() override {
        // The base class runs first because it sets the scroll bar ranges itself. The callback
        // then puts the set extent back; in the other order the next layout would overwrite it.
        QListWidget::updateGeometries();
        if (m_laidOut)
            m_laidOut();
    }

private:
    std::function<void()> m_laidOut;
};

// Answers the LB_ messages from a QListWidget. The widget's items are the only store of texts,
// selection and item data (under Qt::UserRole), so the peer keeps no copy that could drift.
// Changes made by messages run with m_programmatic set, which keeps LBN_SELCHANGE for changes made
// by the user.
class ListBoxPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    // Both callbacks capture this peer. The widget and delegate may already be gone, which the
    // QPointers show as null, or may live on, and then they must not call back.
    ~ListBoxPeer() override {
        if (m_tabDelegate)
            m_tabDelegate->Detach();
        if (auto* list = dynamic_cast<ListBoxWidget*>(m_list.data()))
            list->Detach();
    }

protected:
    bool NativePaint() const override { return true; }
    // An item view paints and takes the mouse in its viewport, which leaves out the scroll bars.
    // Until the list is made, the peer's general widget stands in.
    QWidget* ClientWidget() const override { return m_list ? m_list->viewport() : m_widget.data(); }

    // The parent chooses the background and text colours of the rows on every paint
    // (WM_CTLCOLORLISTBOX); no brush keeps the standard colours.
    void BeforeNativePaint() override {
        if (m_list)
            ApplyParentPalette(m_list, m_hwnd, WM_CTLCOLORLISTBOX, m_list->viewport());
    }
    // Without LBS_NOTIFY the parent hears nothing of selection, double clicks or focus.
    bool Notifies() const { return Style() & LBS_NOTIFY; }
    bool MultiSelect() const { return Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_list = new ListBoxWidget(parent, [this] { ApplyExtent(); });
        // Mouse moves reach the window with no button held too.
        m_list->viewport()->setMouseTracking(true);
        const DWORD style = static_cast<DWORD>(cs.style);
        // The first matching style wins: LBS_NOSEL goes before LBS_EXTENDEDSEL, and that before
        // LBS_MULTIPLESEL.
        m_list->setSelectionMode((style & LBS_NOSEL)         ? QAbstractItemView::NoSelection
                                 : (style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                 : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                             : QAbstractItemView::SingleSelection);
        m_list->setVerticalScrollBarPolicy((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAsNeeded);
        QObject::connect(m_list, &QListWidget::itemSelectionChanged, m_list, [this] {
            if (!m_programmatic && Notifies())
                NotifyParentCommand(m_hwnd, LBN_SELCHANGE);
        });
        QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_list, [this] {
            if (Notifies())
                NotifyParentCommand(m_hwnd, LBN_DBLCLK);
        });
        if (style & LBS_USETABSTOPS) {
            m_tabDelegate = new TabStopDelegate([this] { return TabOption(); });
            // setItemDelegate does not take ownership, so the list is made the parent and deletes
            // the delegate with itself.
            m_tabDelegate->setParent(m_list);
            m_list->setItemDelegate(m_tabDelegate);
        }
        return m_list;
    }

    // Tab stops in dialog units: one value repeats, several are the stops themselves (and the
    // last interval repeats after them).
    QTextOption TabOption() const {
        QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        // A horizontal dialog unit is a quarter of the base width. With a base width of 8 pixels
        // one unit is 2 pixels, and the initial stop of 32 lies at 64.
        const double perUnit = static_cast<double>(BaseUnitsOf(m_list->font()).cx) / 4.0;
        // A lone value needs no tab array, as Qt repeats the distance by itself. The lower bound
        // of 1 pixel keeps the distance above zero.
        if (m_tabStops.size() == 1) {
            option.setTabStopDistance(std::max(1.0, m_tabStops.front() * perUnit));
            return option;
        }
        QList<QTextOption::Tab> tabs;
        for (int stop : m_tabStops)
            tabs.append(QTextOption::Tab(stop * perUnit, QTextOption::LeftTab));
        option.setTabs(tabs);
        // Needs at least two stops: a single one has returned above, and m_tabStops is never
        // empty. Stops 20, 50 and 90 give 40, the distance handed to Qt for tabs past the last
        // stop.
        const int last = m_tabStops.back() - m_tabStops[m_tabStops.size() - 2];
        option.setTabStopDistance(std::max(1.0, last * perUnit));
        return option;
    }

    // A set extent gives the horizontal scroll range, as far as the list is narrower (a list
    // without WS_HSCROLL does not scroll sideways).
    void ApplyExtent() {
        // Until SetExtent has run, Qt's own range stands. The list is checked as well, because a
        // layout callback is not tied to m_list being set.
        if (!m_extentSet || !m_list)
            return;
        QScrollBar* bar = m_list->horizontalScrollBar();
        const int width = m_list->viewport()->width();
        // An extent of 500 in a viewport 300 wide gives a range of 200; in one 600 wide it gives
        // 0.
        const int range = (Style() & WS_HSCROLL) ? std::max(0, m_extent - width) : 0;
        // Set only on a real change, since a new range can make the view lay itself out again and
        // lead back here.
        if (bar->minimum() != 0 || bar->maximum() != range)
            bar->setRange(0, range);
        bar->setPageStep(std::max(1, width));
    }

    // A negative extent counts as 0. From here on every layout of the view applies the extent
    // anew.
    void SetExtent(int extent) {
        m_extentSet = true;
        m_extent = std::max(0, extent);
        // The extent is in pixels, so the scroll bar has to count in pixels and not in items.
        m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        const DWORD style = Style();
        m_list->setHorizontalScrollBarPolicy(!(style & WS_HSCROLL)           ? Qt::ScrollBarAlwaysOff
                                             : (style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                             : Qt::ScrollBarAsNeeded);
        ApplyExtent();
    }

    // Copies the texts in row order, so a position found in the result is also a row number.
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
        // Item data starts as 0, which LB_GETITEMDATA returns until something is stored.
        item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(0));
        // The list takes ownership of the item. The index must already be in range; the message
        // handlers see to that.
        m_list->insertItem(index, item);
        return index;
    }

    // Pass -1 to leave nothing selected; the current row, which serves as the caret, then stays
    // where it was. The flag spans both steps because clearing and selecting can each signal a
    // selection change.
    void SelectOnly(int index) {
        m_programmatic = true;
        m_list->clearSelection();
        if (index >= 0) {
            m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
        m_programmatic = false;
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // The cast through INT_PTR keeps -1 intact. Not every message has a row in wParam:
        // LB_SETSEL has a flag there and LB_GETSELITEMS a capacity, so valid means something only
        // where wParam is a row.
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        const bool valid = index >= 0 && index < m_list->count();
        switch (message) {
        // Only this message honours LBS_SORT; LB_INSERTSTRING puts the text exactly where it is
        // told.
        case LB_ADDSTRING: {
            const QString text = TextArg(lParam);
            *result = Insert((Style() & LBS_SORT) ? SortedPosition(Items(), text) : m_list->count(), text);
            return true;
        }
        // Both -1 and the current count append. With 3 items, -1 and 0 to 3 are accepted, while 4
        // gives LB_ERR.
        case LB_INSERTSTRING:
            *result = (index == -1 || valid || index == m_list->count())
                          ? Insert(index == -1 ? m_list->count() : index, TextArg(lParam))
                          : LB_ERR;
            return true;
        case LB_DELETESTRING:
            if (!valid) {
                *result = LB_ERR;
                return true;
            }
            // Removing a selected row changes the selection, which must not reach the parent as a
            // user's choice.
            m_programmatic = true;
            // takeItem hands ownership back, so the item has to be deleted here.
            delete m_list->takeItem(index);
            m_programmatic = false;
            *result = m_list->count();
            return true;
        case LB_RESETCONTENT:
            m_programmatic = true;
            m_list->clear();
            m_programmatic = false;
            return true;
        case LB_GETCOUNT: *result = m_list->count(); return true;
        case LB_GETCURSEL:
            // With multiple selection the answer is the caret row, selected or not. Otherwise the
            // selection itself is read, because a current row can remain after the selection was
            // cleared.
            if (MultiSelect()) {
                *result = m_list->currentRow();
            } else {
                const QList<QListWidgetItem*> selected = m_list->selectedItems();
                *result = selected.isEmpty() ? LB_ERR : m_list->row(selected.front());
            }
            return true;
        case LB_SETCURSEL:
            if (MultiSelect()) {
                *result = LB_ERR;
                return true;
            }
            // An invalid index, -1 included, clears the selection and returns LB_ERR, so a caller
            // clearing with -1 should not take that result as a failure.
            SelectOnly(valid ? index : -1);
            *result = valid ? index : LB_ERR;
            return true;
        case LB_SETSEL: {
            // Here the row is in lParam and the new state in wParam. Row -1 means all rows, and
            // any other row outside the list is refused.
            const int target = static_cast<int>(lParam);
            if (!MultiSelect() || (target != -1 && (target < 0 || target >= m_list->count()))) {
                *result = LB_ERR;
                return true;
            }
            m_programmatic = true;
            // Each item is set by itself, so the rows not aimed at keep their state.
            for (int i = 0; i < m_list->count(); ++i)
                if (target == -1 || i == target)
                    m_list->item(i)->setSelected(wParam != 0);
            m_programmatic = false;
            return true;
        }
        case LB_GETSEL: *result = valid ? (m_list->item(index)->isSelected() ? 1 : 0) : LB_ERR; return true;
        case LB_GETSELCOUNT:
            *result = MultiSelect() ? static_cast<LRESULT>(m_list->selectedItems().size()) : LB_ERR;
            return true;
        case LB_GETSELITEMS: {
            if (!MultiSelect()) {
                *result = LB_ERR;
                return true;
            }
            // The array must have room for wParam ints. With rows 1, 4 and 6 selected and a
            // capacity of 2, it receives 1 and 4 and the result is 2.
            auto* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            for (int i = 0; i < m_list->count() && n < index; ++i)
                if (m_list->item(i)->isSelected())
                    out[n++] = i;
            *result = n;
            return true;
        }
        case LB_GETTEXT: *result = valid ? CopyText(m_list->item(index)->text(), lParam) : LB_ERR; return true;
        // Counted in wchar_t, without the terminator. Where wchar_t has 32 bits this can be less
        // than the length of the QString.
        case LB_GETTEXTLEN:
            *result = valid ? static_cast<LRESULT>(m_list->item(index)->text().toStdWString().size()) : LB_ERR;
            return true;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
            *result = FindText(Items(), index, TextArg(lParam), message == LB_FINDSTRINGEXACT);
            return true;
        case LB_SELECTSTRING: {
            const int found = FindText(Items(), index, TextArg(lParam), false);
            // In a multiple-selection list the row found is reported but not selected.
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
            // Probes just inside the top-left corner of the viewport; when no row is there, as in
            // an empty list, the answer is 0.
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
            if (!valid) {
                *result = LB_ERR;
                return true;
            }
            *reinterpret_cast<RECT*>(lParam) = FromQRect(m_list->visualItemRect(m_list->item(index)));
            return true;
        case LB_SETITEMHEIGHT: m_itemHeight = LOWORD(lParam); return true;
        case LB_SETTABSTOPS: {
            if (!(Style() & LBS_USETABSTOPS)) {
                *result = FALSE;
                return true;
            }
            const auto* stops = reinterpret_cast<const int*>(lParam);
            // No values means the fallback stop, not an empty vector, which TabOption could not
            // handle.
            if (wParam == 0 || stops == nullptr) {
                m_tabStops = {kDefaultTabStop};
            } else {
                // Checked in a copy, so one zero or negative stop refuses the whole set and leaves
                // the current stops in place.
                std::vector<int> given(stops, stops + wParam);
                if (std::any_of(given.begin(), given.end(), [](int stop) { return stop <= 0; })) {
                    *result = FALSE;
                    return true;
                }
                // TabOption subtracts the last two stops, which gives a sensible distance only in
                // ascending order.
                std::sort(given.begin(), given.end());
                m_tabStops = std::move(given);
            }
            m_list->viewport()->update();
            *result = TRUE;
            return true;
        }
        // A height that was set comes first, then the first row's drawn height, then the font's
        // height for an empty list.
        case LB_GETITEMHEIGHT:
            *result = m_itemHeight > 0 ? m_itemHeight
                                       : (m_list->count() > 0 ? m_list->visualItemRect(m_list->item(0)).height()
                                                              : m_list->fontMetrics().height());
            return true;
        case LB_GETCARETINDEX: *result = m_list->currentRow(); return true;
        case LB_SETCARETINDEX:
            if (valid) {
                m_programmatic = true;
                // NoUpdate moves the caret without touching the selection.
                m_list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
                m_programmatic = false;
            }
            *result = valid ? 0 : LB_ERR;
            return true;
        case LB_ITEMFROMPOINT: {
            // The halves are read as signed 16-bit values, so points left of or above the list
            // stay negative.
            const QPoint point(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            const QModelIndex at = m_list->indexAt(point);
            // Outside any row the last row is given, with 1 in the high word. A point below 5 rows
            // gives row 4 and 1; an empty list gives row 0 and 1.
            const int row = at.isValid() ? at.row() : std::max(0, m_list->count() - 1);
            *result = MAKELONG(row, at.isValid() ? 0 : 1);
            return true;
        }
        case LB_SETHORIZONTALEXTENT: SetExtent(static_cast<int>(static_cast<INT_PTR>(wParam))); return true;
        case LB_GETHORIZONTALEXTENT: *result = m_extent; return true;
        // Tells a dialog to leave arrow keys and characters to the list instead of using them for
        // navigation.
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        default: return false;
        }
    }

    // Windows' default: a stop every 32 dialog units; LB_SETTABSTOPS without values gives 2.
    static constexpr int kDefaultTabStop = 2;

    QPointer<QListWidget> m_list;
    QPointer<TabStopDelegate> m_tabDelegate;
    // Set around changes made by messages. It must be cleared again on each path, or the user's
    // later selections would go unreported.
    bool m_programmatic = false;
    // 0 means that no height was set.
    int m_itemHeight = 0;
    // In dialog units, positive and ascending, with at least one entry; TabOption relies on this.
    std::vector<int> m_tabStops{32};
    bool m_extentSet = false;
    int m_extent = 0;
};

// The constant exists for its initialiser, which registers the list box class during static
// initialisation, before any code can ask for one by its class name.
const bool g_listBoxRegistered = [] {
    RegisterControlClass(WC_LISTBOX, &MakePeer<ListBoxPeer>, &MakeAutoDelete<CListBox>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CListBox, CWnd)

using namespace platform::ui::control;

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}
// This and the members below keep no state of their own: they pack their arguments into a message,
// and ListBoxPeer::ControlMessage works out the answer.
int CListBox::GetCount() const { return static_cast<int>(SEND(LB_GETCOUNT, 0, 0)); }
int CListBox::GetCurSel() const { return static_cast<int>(SEND(LB_GETCURSEL, 0, 0)); }
int CListBox::SetCurSel(int nSelect) { return static_cast<int>(SEND(LB_SETCURSEL, Index(nSelect), 0)); }
int CListBox::GetSel(int nIndex) const { return static_cast<int>(SEND(LB_GETSEL, Index(nIndex), 0)); }
// The argument order is the reverse of the other members: the state goes in wParam and the row in
// lParam.
int CListBox::SetSel(int nIndex, BOOL bSelect) { return static_cast<int>(SEND(LB_SETSEL, bSelect, nIndex)); }
int CListBox::GetSelCount() const { return static_cast<int>(SEND(LB_GETSELCOUNT, 0, 0)); }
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
// No buffer size is passed on, so the buffer must hold GetTextLen(nIndex) + 1 characters. The
// CString overload needs no such care.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    return static_cast<int>(SEND(LB_GETTEXT, Index(nIndex), Text(lpszBuffer)));
}
void CListBox::GetText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}
int CListBox::GetTextLen(int nIndex) const { return static_cast<int>(SEND(LB_GETTEXTLEN, Index(nIndex), 0)); }
// A bad index comes back as LB_ERR turned unsigned, which looks the same as stored data with all
// bits set.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SEND(LB_GETITEMDATA, Index(nIndex), 0));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SEND(LB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
}
// For a bad index this is LB_ERR as a pointer, not null, so a null check does not catch it.
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
int CListBox::GetTopIndex() const { return static_cast<int>(SEND(LB_GETTOPINDEX, 0, 0)); }
int CListBox::SetTopIndex(int nIndex) { return static_cast<int>(SEND(LB_SETTOPINDEX, Index(nIndex), 0)); }
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<int>(SEND(LB_GETITEMRECT, Index(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
void CListBox::SetTabStops() { SEND(LB_SETTABSTOPS, 0, 0); }
// The address of the one value serves as an array of length 1. The peer copies it while handling
// the message, so a temporary will do.
BOOL CListBox::SetTabStops(const int& cxEachStop) {
    return static_cast<BOOL>(SEND(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&cxEachStop)));
}
BOOL CListBox::SetTabStops(int nTabStops, LPINT rgTabStops) {
    // A negative count is raised to 0, which selects the fallback stop; unclamped it would turn
    // into a huge unsigned length.
    return static_cast<BOOL>(
        SEND(LB_SETTABSTOPS, static_cast<WPARAM>(std::max(nTabStops, 0)), reinterpret_cast<LPARAM>(rgTabStops)));
}
// Reserves nothing and only reports a capacity: 10 rows held and 50 asked for give 60.
int CListBox::InitStorage(int nItems, UINT) {
    if (!::IsWindow(m_hWnd) || nItems < 0)
        return LB_ERRSPACE;
    return GetCount() + nItems;
}
void CListBox::SetHorizontalExtent(int cxExtent) { SEND(LB_SETHORIZONTALEXTENT, Index(cxExtent), 0); }
int CListBox::GetHorizontalExtent() const { return static_cast<int>(SEND(LB_GETHORIZONTALEXTENT, 0, 0)); }
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(SEND(LB_SETITEMHEIGHT, Index(nIndex), MAKELPARAM(cyItemHeight, 0)));
}
int CListBox::GetItemHeight(int nIndex) const { return static_cast<int>(SEND(LB_GETITEMHEIGHT, Index(nIndex), 0)); }
int CListBox::GetCaretIndex() const { return static_cast<int>(SEND(LB_GETCARETINDEX, 0, 0)); }
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll) {
    return static_cast<int>(SEND(LB_SETCARETINDEX, Index(nIndex), bScroll));
}
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    const LRESULT result = SEND(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(result) != 0;
    // Row and outside flag share one 32-bit result, so the row number is limited to 16 bits.
    return LOWORD(result);
}
