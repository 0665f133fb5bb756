// The tab control over a QTabBar inside a panel that frames the display area.

#include "platform/ui/TabCtrl.h"

#include "platform/ui/internal/Peer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kBorder = 2;

// The panel under the tabs, framed as a tab page.
class TabPanel : public QWidget {
public:
    using QWidget::QWidget;
    int m_barHeight = 0;
    QTabBar* m_bar = nullptr;

    void Layout() {
        if (!m_bar)
            return;
        m_barHeight = m_bar->sizeHint().height();
        m_bar->setGeometry(0, 0, width(), m_barHeight);
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { Layout(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        option.rect = rect().adjusted(0, m_barHeight - 1, 0, 0);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }
};

class TabPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

    struct Item {
        LPARAM param = 0;
        int image = -1;
        DWORD state = 0;
    };

    QPointer<QTabBar> m_bar;
    TabPanel* m_panel = nullptr;
    std::vector<Item> m_items;
    CImageList* m_images = nullptr;
    QSize m_itemSize;

    bool NativePaint() const override { return true; }
    bool Valid(int item) const { return item >= 0 && item < static_cast<int>(m_items.size()); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW&) override {
        m_panel = new TabPanel(parent);
        m_bar = new QTabBar(m_panel);
        m_panel->m_bar = m_bar;
        m_bar->setDrawBase(false);
        m_bar->setExpanding(false);
        m_bar->setFocusPolicy(Qt::TabFocus);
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
        if (!::IsWindow(m_hwnd) || !Valid(index))
            return;
        SetCurrent(index);
        NotifySelChange();
    }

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
            const int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(m_items.size()));
            m_items.insert(m_items.begin() + at, Item{});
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
            m_items.erase(m_items.begin() + at);
            m_changing = true;
            m_bar->removeTab(at);
            m_changing = false;
            *result = TRUE;
            return true;
        }
        case TCM_DELETEALLITEMS:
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
            *rect = FromQRect(m_bar->tabRect(at).translated(m_bar->pos()));
            *result = TRUE;
            return true;
        }
        case TCM_ADJUSTRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (rect) {
                const int top = BarHeight();
                if (wParam) {
                    rect->left -= kBorder, rect->right += kBorder, rect->bottom += kBorder, rect->top -= top + kBorder;
                } else {
                    rect->left += kBorder, rect->right -= kBorder, rect->bottom -= kBorder, rect->top += top + kBorder;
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
            const int at = m_bar->tabAt(QPoint(info->pt.x, info->pt.y) - m_bar->pos());
            info->flags = at >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
            *result = at;
            return true;
        }
        case TCM_GETROWCOUNT: *result = 1; return true;
        case TCM_SETITEMSIZE: {
            *result = MAKELONG(m_itemSize.width(), m_itemSize.height());
            m_itemSize = QSize(LOWORD(lParam), HIWORD(lParam));
            return true;
        }
        case TCM_SETIMAGELIST:
            *result = reinterpret_cast<LRESULT>(m_images);
            m_images = reinterpret_cast<CImageList*>(lParam);
            return true;
        case TCM_GETIMAGELIST: *result = reinterpret_cast<LRESULT>(m_images); return true;
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS; return true;
        default: return false;
        }
    }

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

private:
    // Clicks on a tab ask the parent first.
    class Clicks : public QObject {
    public:
        explicit Clicks(TabPeer& peer) : m_peer(peer) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::MouseButtonPress)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_peer.m_bar)
                return false;
            const int at = m_peer.m_bar->tabAt(mouse->position().toPoint());
            if (at >= 0) {
                m_peer.UserSelect(at);
                if (::IsWindow(m_peer.m_hwnd)) {
                    NMHDR header{};
                    header.code = NM_CLICK;
                    NotifyParent(m_peer.m_hwnd, header);
                }
            }
            return true;
        }

    private:
        TabPeer& m_peer;
    };
    Clicks m_clicks{*this};
    bool m_changing = false;
};

const bool g_tabCtrlRegistered = [] {
    RegisterControlClass(WC_TABCONTROL, &MakePeer<TabPeer>, &MakeAutoDelete<CTabCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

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
