// The tab control over a QTabBar inside a panel that frames the display area.

#include "platform/ui/TabCtrl.h"

#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/QtPeer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace platform::ui {
namespace {

// Width in pixels of the frame around the display area. TCM_ADJUSTRECT and Attach both use it, so
// a page that comes back from floating fits the rectangle the parent was given.
constexpr int kBorder = 2;

// The panel beside the tabs (below them, or above them with TCS_BOTTOM), framed as a tab page.
class TabPanel : public QWidget {
public:
    using QWidget::QWidget;
    int m_barHeight = 0;
    bool m_bottom = false;
    QTabBar* m_bar = nullptr;

    // Gives the bar the full width and its preferred height, at the top or bottom edge. In a panel
    // shorter than the bar, std::max keeps a bottom bar at y 0 instead of a negative position.
    void Layout() {
        if (!m_bar)
            return;
        m_barHeight = m_bar->sizeHint().height();
        m_bar->setGeometry(0, m_bottom ? std::max(0, height() - m_barHeight) : 0, width(), m_barHeight);
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { Layout(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        // The frame runs one pixel under the tabs so that no gap shows between them. With a 24
        // pixel bar in a panel 300 high, it starts at y 23 for top tabs, and is 277 high for
        // bottom tabs, whose bar starts at y 276.
        option.rect = m_bottom ? rect().adjusted(0, 0, 0, 1 - m_barHeight) : rect().adjusted(0, m_barHeight - 1, 0, 0);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }
};

// The window of a detached page; it hands the page back when closed or dragged onto the tabs.
class FloatingPage : public QWidget {
public:
    FloatingPage(std::function<void()> onReturn, std::function<bool(QPoint)> overTabs)
        : QWidget(nullptr, Qt::Window), m_onReturn(std::move(onReturn)), m_overTabs(std::move(overTabs)) {
        // Closing must not delete the window, because ReleaseFloating still uses it during the
        // close and schedules the deletion itself.
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Set by Detach once the window is in position. Until then moveEvent ignores moves, so placing
    // the window cannot send the page straight back.
    bool m_placed = false;
    // The tab control is going: nothing is handed back any more.
    void Disown() {
        m_onReturn = nullptr;
        m_overTabs = nullptr;
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        Return();
    }
    void moveEvent(QMoveEvent*) override {
        if (m_placed && m_overTabs && m_overTabs(frameGeometry().topLeft()))
            Return();
    }

private:
    // Hands the page back at most once. The callback is moved to a local first because it leads
    // through Attach and ReleaseFloating to Disown, which clears m_onReturn; the function being
    // run has to outlive that.
    void Return() {
        if (m_onReturn) {
            auto onReturn = std::move(m_onReturn);
            m_onReturn = nullptr;
            onReturn();
        }
    }
    std::function<void()> m_onReturn;
    std::function<bool(QPoint)> m_overTabs;
};

// The peer behind a CTabCtrl: it answers the TCM_ messages, keeps what the QTabBar does not store
// for each tab, and moves pages in and out of floating windows. User actions arrive through
// m_clicks or the bar's currentChanged signal, program actions through ControlMessage.
class TabPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    // The floating windows hold callbacks that capture this peer, so each must be disowned and its
    // page given back before the peer's members go.
    ~TabPeer() override {
        for (Item& item : m_items)
            ReleaseFloating(item);
    }

    struct Item {
        LPARAM param = 0;
        int image = -1;
        DWORD state = 0;
        HWND page = nullptr;
        bool detachable = false;
        // Set while the page floats and null otherwise; this is the test for a detached tab. As a
        // QPointer it also turns null if the window is destroyed.
        QPointer<FloatingPage> floating;
        // The page's parent before it floated, to which ReleaseFloating returns it.
        QPointer<QWidget> home;
    };

    QPointer<QTabBar> m_bar;
    TabPanel* m_panel = nullptr;
    // Entry i describes tab i of m_bar, so every insertion or removal must change both. A detached
    // tab is only hidden in the bar and keeps its entry, which keeps the indexes equal.
    std::vector<Item> m_items;
    CImageList* m_images = nullptr;
    QSize m_itemSize;

    bool NativePaint() const override { return true; }
    bool Valid(int item) const { return item >= 0 && item < static_cast<int>(m_items.size()); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_panel = new TabPanel(parent);
        m_bar = new QTabBar(m_panel);
        m_panel->m_bar = m_bar;
        // TCS_BOTTOM shares its bit with TCS_RIGHT, which only vertical tabs mean.
        m_panel->m_bottom = (cs.style & TCS_BOTTOM) != 0 && (cs.style & TCS_VERTICAL) == 0;
        if (m_panel->m_bottom)
            m_bar->setShape(QTabBar::RoundedSouth);
        // The panel paints the page frame itself, so the bar draws no base line of its own.
        m_bar->setDrawBase(false);
        m_bar->setExpanding(false);
        // The bar takes focus from the Tab key, not from a click.
        m_bar->setFocusPolicy(Qt::TabFocus);
        // The filter sees mouse events before the bar does. It consumes left presses, so Qt does
        // not change the tab before the parent has been asked.
        m_bar->installEventFilter(&m_clicks);
        QObject::connect(m_bar, &QTabBar::currentChanged, m_bar, [this](int) {
            // Keyboard changes come here; clicks are decided before Qt sees them.
            if (!m_changing)
                NotifySelChange();
        });
        return m_panel;
    }

    void Layout() {
        if (m_panel)
            m_panel->Layout();
    }

    int BarHeight() const { return m_bar ? m_bar->sizeHint().height() : 0; }
    bool Bottom() const { return m_panel && m_panel->m_bottom; }

    void NotifySelChange() {
        NMHDR header{};
        header.code = TCN_SELCHANGE;
        NotifyParent(m_hwnd, header);
    }

    // A tab chosen by the user: the parent may refuse the change.
    void UserSelect(int index) {
        if (!Valid(index) || !m_bar || index == m_bar->currentIndex())
            return;
        NMHDR header{};
        header.code = TCN_SELCHANGING;
        if (NotifyParent(m_hwnd, header) != 0)
            return;
        // The parent's handler runs arbitrary code and may have destroyed the control or deleted
        // tabs, so the window and the index are checked again.
        if (!::IsWindow(m_hwnd) || !Valid(index))
            return;
        SetCurrent(index);
        // SetCurrent silences the signal handler, so the notice is sent here, once.
        NotifySelChange();
    }

    // Changes the tab without telling the parent: m_changing is up while Qt emits currentChanged.
    // A caller that wants the parent to know must call NotifySelChange itself.
    void SetCurrent(int index) {
        m_changing = true;
        m_bar->setCurrentIndex(index);
        m_changing = false;
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case TCM_GETITEMCOUNT: *result = static_cast<LRESULT>(m_items.size()); return true;
        case TCM_INSERTITEMW: {
            const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
            if (!item || !m_bar) {
                *result = -1;
                return true;
            }
            // An index outside the range is moved to the nearest end: with three tabs, 99 inserts
            // at 3 and -1 inserts at 0.
            const int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(m_items.size()));
            m_items.insert(m_items.begin() + at, Item{});
            // Qt selects the first tab put into an empty bar and emits currentChanged; the flag
            // keeps that from reaching the parent as a user's choice.
            m_changing = true;
            m_bar->insertTab(at, (item->mask & TCIF_TEXT) ? WithoutMnemonics(ToQString(item->pszText)) : QString());
            m_changing = false;
            Apply(at, *item);
            Layout();
            *result = at;
            return true;
        }
        case TCM_SETITEMW: {
            const int at = static_cast<int>(wParam);
            const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
            *result = Valid(at) && item ? (Apply(at, *item), TRUE) : FALSE;
            return true;
        }
        case TCM_GETITEMW: {
            const int at = static_cast<int>(wParam);
            auto* item = reinterpret_cast<TCITEMW*>(lParam);
            if (!Valid(at) || !item) {
                *result = FALSE;
                return true;
            }
            // The text is read from the bar, which holds it without mnemonics; the other fields
            // come from the stored entry. Only fields named in the mask are written.
            const Item& stored = m_items[static_cast<size_t>(at)];
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                const std::wstring text = m_bar->tabText(at).toStdWString();
                CopyTruncated(text, item->pszText, static_cast<size_t>(item->cchTextMax));
            }
            if (item->mask & TCIF_PARAM)
                item->lParam = stored.param;
            if (item->mask & TCIF_IMAGE)
                item->iImage = stored.image;
            if (item->mask & TCIF_STATE)
                item->dwState = stored.state & item->dwStateMask;
            *result = TRUE;
            return true;
        }
        case TCM_DELETEITEM: {
            const int at = static_cast<int>(wParam);
            if (!Valid(at)) {
                *result = FALSE;
                return true;
            }
            // The page has to go back to its old parent while the entry still exists, since the
            // entry holds the floating window, the page and the home.
            ReleaseFloating(m_items[static_cast<size_t>(at)]);
            m_items.erase(m_items.begin() + at);
            // Removing the selected tab makes Qt select another, which the parent is not told of
            // here.
            m_changing = true;
            m_bar->removeTab(at);
            m_changing = false;
            *result = TRUE;
            return true;
        }
        case TCM_DELETEALLITEMS:
            for (Item& item : m_items)
                ReleaseFloating(item);
            m_items.clear();
            m_changing = true;
            while (m_bar && m_bar->count() > 0)
                m_bar->removeTab(0);
            m_changing = false;
            *result = TRUE;
            return true;
        case TCM_GETCURSEL:
        case TCM_GETCURFOCUS: *result = m_bar ? m_bar->currentIndex() : -1; return true;
        case TCM_SETCURSEL:
        case TCM_SETCURFOCUS: {
            // The answer is the tab selected before the call. An index out of range gives -1 and
            // leaves the selection alone.
            const int at = static_cast<int>(wParam);
            *result = m_bar ? m_bar->currentIndex() : -1;
            if (Valid(at))
                SetCurrent(at);
            else
                *result = -1;
            return true;
        }
        case TCM_GETITEMRECT: {
            const int at = static_cast<int>(wParam);
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!Valid(at) || !rect) {
                *result = FALSE;
                return true;
            }
            // A hidden control hears of its new size only when shown.
            Layout();
            *rect = FromQRect(m_bar->tabRect(at).translated(m_bar->pos()));
            *result = TRUE;
            return true;
        }
        case TCM_ADJUSTRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            // The bar's height is taken from the side it is on, the border from all four. With a
            // 24 pixel bar on top, the window rectangle (0, 0, 400, 300) becomes the display area
            // (2, 26, 398, 298), and a non-zero wParam turns the latter back into the former.
            if (rect) {
                const int top = Bottom() ? 0 : BarHeight();
                const int bottom = Bottom() ? BarHeight() : 0;
                if (wParam) {
                    rect->left -= kBorder, rect->right += kBorder;
                    rect->bottom += bottom + kBorder, rect->top -= top + kBorder;
                } else {
                    rect->left += kBorder, rect->right -= kBorder;
                    rect->bottom -= bottom + kBorder, rect->top += top + kBorder;
                }
            }
            return true;
        }
        case TCM_HITTEST: {
            auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
            if (!info || !m_bar) {
                *result = -1;
                return true;
            }
            Layout();
            // The point is relative to the panel, while tabAt wants bar coordinates, so the bar's
            // position is subtracted. This matters for bottom tabs, whose bar does not start at y
            // 0.
            const int at = m_bar->tabAt(QPoint(info->pt.x, info->pt.y) - m_bar->pos());
            info->flags = at >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
            *result = at;
            return true;
        }
        case TCM_GETROWCOUNT: *result = 1; return true;
        case TCM_SETITEMSIZE: {
            *result = MAKELONG(m_itemSize.width(), m_itemSize.height());
            // Width and height travel as 16-bit halves of lParam; the answer packs the previous
            // size the same way.
            m_itemSize = QSize(LOWORD(lParam), HIWORD(lParam));
            return true;
        }
        case TCM_SETIMAGELIST:
            *result = reinterpret_cast<LRESULT>(m_images);
            m_images = reinterpret_cast<CImageList*>(lParam);
            return true;
        case TCM_GETIMAGELIST: *result = reinterpret_cast<LRESULT>(m_images); return true;
        // Asks dialog keyboard handling to leave the arrow keys to the control, where they move
        // between tabs.
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS; return true;
        default: return false;
        }
    }

    // Copies the fields named in the mask and leaves the others as they are. The caller must have
    // checked the index. State bits change only under dwStateMask: stored 1 with mask 2 and new
    // state 3 gives 3, as bit 1 is kept and bit 2 is taken over.
    void Apply(int at, const TCITEMW& item) {
        Item& stored = m_items[static_cast<size_t>(at)];
        if (item.mask & TCIF_TEXT)
            m_bar->setTabText(at, WithoutMnemonics(ToQString(item.pszText)));
        if (item.mask & TCIF_PARAM)
            stored.param = item.lParam;
        if (item.mask & TCIF_IMAGE)
            stored.image = item.iImage;
        if (item.mask & TCIF_STATE)
            stored.state = (stored.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
    }

    // Enabling needs a live page window; disabling does not look at the page.
    bool EnableDetach(int at, HWND page, bool enable) {
        if (!Valid(at) || (enable && !::IsWindow(page)))
            return false;
        Item& item = m_items[static_cast<size_t>(at)];
        // A floating page is brought back while item.page still names it, because Attach finds the
        // widget through that handle. Enabling again with the same page leaves it floating.
        if (item.floating && (!enable || page != item.page))
            Attach(at);
        item.detachable = enable;
        item.page = enable ? page : nullptr;
        return true;
    }

    bool Detached(int at) const { return Valid(at) && m_items[static_cast<size_t>(at)].floating; }

    // The page of a detachable tab into a floating window at `where` (global), the tab hidden.
    bool Detach(int at, QPoint where) {
        if (!Valid(at) || !m_bar || !m_panel)
            return false;
        Item& item = m_items[static_cast<size_t>(at)];
        QWidget* page = WidgetOf(item.page);
        if (!item.detachable || item.floating || page == nullptr)
            return false;
        // The callback remembers the page rather than the index, since tabs may be inserted or
        // deleted while the page floats. If no detached tab has the page any more, IndexOfPage
        // gives -1 and Attach does nothing.
        const HWND pageHandle = item.page;
        auto* floating = new FloatingPage([this, pageHandle] { Attach(IndexOfPage(pageHandle)); },
                                          [this](QPoint corner) { return OverTabs(corner); });
        floating->setWindowTitle(m_bar->tabText(at));
        // A page that was never given a size gets a window of 300 by 200.
        const QSize size = page->size().isEmpty() ? QSize(300, 200) : page->size();
        // The old parent must be noted before setParent replaces it.
        item.home = page->parentWidget();
        item.floating = floating;
        page->setParent(floating);
        floating->layout()->addWidget(page);
        // Changing a widget's parent hides it, so the page is shown again.
        page->show();
        floating->resize(size);
        floating->move(where);
        floating->show();
        floating->m_placed = true;
        // A page destroyed while it floats takes its window with it and shows its tab again.
        QObject::connect(
            page, &QObject::destroyed, floating, [floating] { floating->close(); }, Qt::QueuedConnection);
        // Hiding the selected tab selects another one, which the parent hears of.
        m_bar->setTabVisible(at, false);
        return true;
    }

    // The page of a detached tab back in the display area, its tab shown and selected.
    bool Attach(int at) {
        if (!Detached(at) || !m_bar)
            return false;
        Item& item = m_items[static_cast<size_t>(at)];
        ReleaseFloating(item);
        if (QWidget* page = WidgetOf(item.page); page && page->parentWidget()) {
            const int top = Bottom() ? 0 : BarHeight();
            const int bottom = Bottom() ? BarHeight() : 0;
            // The display area within the panel: a 400 by 300 panel with a 24 pixel bar on top
            // gives a page at (2, 26), 396 wide and 272 high.
            const QRect area = m_panel->rect().adjusted(kBorder, top + kBorder, -kBorder, -bottom - kBorder);
            page->setGeometry(
                QRect(page->parentWidget()->mapFromGlobal(m_panel->mapToGlobal(area.topLeft())), area.size()));
        }
        const int before = m_bar->currentIndex();
        // Showing and selecting the tab may emit currentChanged more than once; the parent instead
        // gets one notice below, and only if the selection differs from before.
        m_changing = true;
        m_bar->setTabVisible(at, true);
        m_bar->setCurrentIndex(at);
        m_changing = false;
        if (WidgetOf(item.page) && m_bar->currentIndex() == at)
            WidgetOf(item.page)->show();
        if (before != m_bar->currentIndex())
            NotifySelChange();
        return true;
    }

private:
    int IndexOfPage(HWND page) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].page == page && m_items[i].floating)
                return static_cast<int>(i);
        return -1;
    }

    // Tests the top left corner of a floating window's frame, in global coordinates, against the
    // bar. A hidden bar takes no page back.
    bool OverTabs(QPoint corner) const {
        return m_bar && m_bar->isVisible() && QRect(m_bar->mapToGlobal(QPoint(0, 0)), m_bar->size()).contains(corner);
    }

    // A floating window goes; its page, if still there, back under its old parent, hidden.
    void ReleaseFloating(Item& item) {
        if (!item.floating)
            return;
        FloatingPage* floating = item.floating;
        item.floating = nullptr;
        // Cuts the callbacks before the window is hidden, so that nothing done to it from here on
        // can call Attach again.
        floating->Disown();
        // A page that has since been moved to another window is left where it is.
        if (QWidget* page = WidgetOf(item.page); page && page->window() == floating) {
            page->hide();
            page->setParent(item.home);
        }
        floating->hide();
        // This may run inside the window's own close or move event, so it is deleted later, from
        // the event loop.
        floating->deleteLater();
    }

    // Clicks on a tab ask the parent first; a detachable tab dragged off the tabs detaches.
    class Clicks : public QObject {
    public:
        explicit Clicks(TabPeer& peer) : m_peer(peer) {}
        bool eventFilter(QObject*, QEvent* event) override {
            // A release of a button ends a possible drag; the event still goes on to the bar.
            if (event->type() == QEvent::MouseButtonRelease)
                m_pressed = -1;
            if (event->type() == QEvent::MouseMove)
                return Moved(*static_cast<QMouseEvent*>(event));
            if (event->type() != QEvent::MouseButtonPress)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_peer.m_bar)
                return false;
            const int at = m_peer.m_bar->tabAt(mouse->position().toPoint());
            // Remembered even if the parent then refuses the selection, so a tab can be dragged
            // off without being selected. A press beside the tabs gives -1, which starts no drag.
            m_pressed = at;
            if (at >= 0) {
                m_peer.UserSelect(at);
                // The parent may have destroyed the control while answering the selection notices.
                // NM_CLICK is sent for a click on the selected tab too.
                if (::IsWindow(m_peer.m_hwnd)) {
                    NMHDR header{};
                    header.code = NM_CLICK;
                    NotifyParent(m_peer.m_hwnd, header);
                }
            }
            return true;
        }

    private:
        bool Moved(const QMouseEvent& mouse) {
            if (m_pressed < 0 || !(mouse.buttons() & Qt::LeftButton) || !m_peer.m_bar)
                return false;
            const int reach = QApplication::startDragDistance();
            // The pointer must leave the bar by more than the system's drag distance. With a
            // distance of 10 and a bar 24 high, y 30 is still on the tabs and y 40 detaches.
            if (m_peer.m_bar->rect().adjusted(-reach, -reach, reach, reach).contains(mouse.position().toPoint()))
                return false;
            const int at = m_pressed;
            // Cleared first, so further moves with the button held do not try to detach again.
            m_pressed = -1;
            return m_peer.Detach(at, mouse.globalPosition().toPoint());
        }
        TabPeer& m_peer;
        int m_pressed = -1;
    };
    // Qt drops an event filter when the filter object is destroyed, so the bar does not call into
    // it after the peer has gone.
    Clicks m_clicks{*this};
    // True while code here changes the bar; currentChanged is then not passed to the parent. Keep
    // it up around each bar call that may move the selection silently.
    bool m_changing = false;
};

// Registers the peer under the class name that Create passes. The work happens while static
// objects are initialised; the constant exists only to run the lambda.
const bool g_tabCtrlRegistered = [] {
    RegisterControlClass(WC_TABCONTROL, &MakePeer<TabPeer>, &MakeAutoDelete<CTabCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

// Uses m_hWnd, so it works only inside members of the control. A negative index survives the
// casts: -1 becomes a WPARAM with all bits set and is -1 again when the peer casts it to int.
#define SEND(message, wParam, lParam) ::SendMessageW(m_hWnd, message, wParam, lParam)

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<LONG>(SEND(TCM_INSERTITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}
// The shorter overloads end here with a mask naming just the fields they set. The const_cast is
// needed because TCITEM also serves for reading text back; insertion only reads the string.
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    TCITEM item{};
    item.mask = nMask;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SEND(TCM_DELETEITEM, static_cast<WPARAM>(nItem), 0)); }
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SEND(TCM_DELETEALLITEMS, 0, 0)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(SEND(TCM_GETITEMCOUNT, 0, 0)); }
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return static_cast<BOOL>(SEND(TCM_GETITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<BOOL>(SEND(TCM_SETITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(SEND(TCM_GETCURSEL, 0, 0)); }
int CTabCtrl::SetCurSel(int nItem) { return static_cast<int>(SEND(TCM_SETCURSEL, static_cast<WPARAM>(nItem), 0)); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(SEND(TCM_GETCURFOCUS, 0, 0)); }
void CTabCtrl::SetCurFocus(int nItem) { SEND(TCM_SETCURFOCUS, static_cast<WPARAM>(nItem), 0); }
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    return static_cast<BOOL>(SEND(TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    SEND(TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), reinterpret_cast<LPARAM>(lpRect));
}
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(SEND(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}
int CTabCtrl::GetRowCount() const { return static_cast<int>(SEND(TCM_GETROWCOUNT, 0, 0)); }
CSize CTabCtrl::SetItemSize(CSize size) {
    const LRESULT old = SEND(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    return CSize(LOWORD(old), HIWORD(old));
}
CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
    return reinterpret_cast<CImageList*>(SEND(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList)));
}
CImageList* CTabCtrl::GetImageList() const { return reinterpret_cast<CImageList*>(SEND(TCM_GETIMAGELIST, 0, 0)); }

// Detaching has no TCM_ message, so this and the methods below call the peer directly. A null
// pPage will do for disabling, but enabling with it fails.
BOOL CTabCtrl::EnableTabDetach(int nItem, CWnd* pPage, BOOL bEnable) {
    const HWND page = pPage ? pPage->GetSafeHwnd() : nullptr;
    return platform::ui::OnPeerAs<platform::ui::TabPeer>(
               m_hWnd, false,
               [&](platform::ui::TabPeer& peer) { return peer.EnableDetach(nItem, page, bEnable != FALSE); })
               ? TRUE
               : FALSE;
}
BOOL CTabCtrl::IsTabDetachable(int nItem) const {
    return platform::ui::OnPeerAs<platform::ui::TabPeer>(m_hWnd, false,
                                                         [&](platform::ui::TabPeer& peer) {
                                                             return peer.Valid(nItem) &&
                                                                    peer.m_items[static_cast<size_t>(nItem)].detachable;
                                                         })
               ? TRUE
               : FALSE;
}
BOOL CTabCtrl::DetachTab(int nItem) {
    return platform::ui::OnPeerAs<platform::ui::TabPeer>(
               m_hWnd, false,
               [&](platform::ui::TabPeer& peer) {
                   QRect rect;
                   if (peer.m_bar && peer.Valid(nItem))
                       rect = QRect(peer.m_bar->mapToGlobal(peer.m_bar->tabRect(nItem).topLeft()), QSize(1, 1));
                   // Opens the window two bar heights below the tab's top left corner, clear of
                   // the bar, so that its first move does not return the page. A tab at (100, 50)
                   // on screen with a 24 pixel bar gives (100, 98).
                   return peer.Detach(nItem, rect.topLeft() + QPoint(0, 2 * peer.BarHeight()));
               })
               ? TRUE
               : FALSE;
}
BOOL CTabCtrl::AttachTab(int nItem) {
    return platform::ui::OnPeerAs<platform::ui::TabPeer>(
               m_hWnd, false, [&](platform::ui::TabPeer& peer) { return peer.Attach(nItem); })
               ? TRUE
               : FALSE;
}
BOOL CTabCtrl::IsTabDetached(int nItem) const {
    return platform::ui::OnPeerAs<platform::ui::TabPeer>(
               m_hWnd, false, [&](platform::ui::TabPeer& peer) { return peer.Detached(nItem); })
               ? TRUE
               : FALSE;
}
