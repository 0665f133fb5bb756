// The header control over QHeaderView, and CHeaderCtrl.

#include "platform/ui/ListCtrl.h"
#include "platform/ui/internal/ListPeer.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <utility>

namespace platform::ui {
namespace {

// Serves two kinds of header: one that belongs to a list's view (m_list set, m_model null) and one
// standing alone with its own model (m_model set, m_list null). Qt keeps the sections, their
// widths and their order; the peer adds the item data Qt has no place for and turns Qt's signals
// and mouse presses into header notifications for the parent.
class HeaderPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    bool NativePaint() const override { return true; }
    // From the widget (the header itself): while the header is being destroyed, events still come
    // and it is a QHeaderView no more, which a cast through m_header would not see.
    QWidget* ClientWidget() const override {
        QWidget* widget = m_widget.data();
        auto* header = qobject_cast<QHeaderView*>(widget);
        return header ? header->viewport() : widget;
    }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        ListPeer* list = cs.hwndParent ? List(cs.hwndParent) : nullptr;
        // While a list adopts its header, the view's existing QHeaderView is taken over and no new
        // widget is made. In every other case the header stands alone.
        if (list && list->m_adoptingHeader && list->m_view) {
            m_list = list;
            m_header = list->m_view->header();
        } else {
            m_header = new QHeaderView(Qt::Horizontal, parent);
            // The model is a child of the header, so both go together and m_model needs no delete.
            m_model = new QStandardItemModel(0, 0, m_header);
            m_header->setModel(m_model);
            m_header->setSectionsClickable(true);
        }
        QObject::connect(m_header, &QHeaderView::sectionClicked, m_header, [this](int section) {
            NMHEADER info{};
            info.hdr.code = HDN_ITEMCLICK;
            info.iItem = section;
            NotifyParent(m_hwnd, info.hdr);
        });
        // Fires for changes by code too: resizeSection in SetItem ends here when the width really
        // changes. Only cxy is filled, as the mask says, and pitem points to a local, valid only
        // during the notification.
        QObject::connect(m_header, &QHeaderView::sectionResized, m_header, [this](int section, int, int size) {
            HDITEMW item{};
            item.mask = HDI_WIDTH;
            item.cxy = size;
            NMHEADER info{};
            info.hdr.code = HDN_ITEMCHANGED;
            info.iItem = section;
            info.pitem = &item;
            NotifyParent(m_hwnd, info.hdr);
        });
        return m_header;
    }

    // The divider right of the section under x (within 3 pixels), or -1.
    int DividerAt(int x) const {
        // Goes through the sections as they are shown, since users may have moved them, and takes
        // the first edge that fits. With widths 100 and 50, unscrolled, the edges are at 100 and
        // 150: x 98 or 103 gives the first section, x 104 gives -1. Hidden sections are passed
        // over.
        for (int visual = 0; visual < m_header->count(); ++visual) {
            const int section = m_header->logicalIndex(visual);
            if (m_header->isSectionHidden(section))
                continue;
            const int right = m_header->sectionViewportPosition(section) + m_header->sectionSize(section);
            if (std::abs(x - right) <= 3)
                return section;
        }
        return -1;
    }

    // Sends the section's width at this moment and returns the parent's answer, which matters only
    // for HDN_BEGINTRACK.
    LRESULT SendTrack(UINT code, int section) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = m_header->sectionSize(section);
        NMHEADER info{};
        info.hdr.code = code;
        info.iItem = section;
        info.pitem = &item;
        return NotifyParent(m_hwnd, info.hdr);
    }

    bool ControlMessage(UINT message, WPARAM, LPARAM lParam, LRESULT*) override {
        if (!m_header)
            return false;
        // Signed on purpose: left of the header a captured mouse has negative positions, and
        // 0xFFFF must read as -1, not 65535.
        const int x = static_cast<SHORT>(LOWORD(lParam));
        switch (message) {
        case WM_LBUTTONDOWN: {
            const int section = DividerAt(x);
            // Only sections the user can resize are tracked; a press on another divider is handled
            // like a press on the section itself.
            if (section >= 0 && m_header->sectionResizeMode(section) == QHeaderView::Interactive) {
                // A non-zero answer keeps the width: Qt never sees the press.
                if (SendTrack(HDN_BEGINTRACK, section) != 0)
                    return true;
                m_tracking = section;
            }
            // Sets this press apart from the refused one above, which returns true without it.
            m_defaultReached = true;
            return true;
        }
        case WM_LBUTTONUP:
            m_defaultReached = true;
            if (m_tracking >= 0) {
                // Cleared before the parent is told, so that messages handled during the
                // notification find no tracking and HDN_ENDTRACK goes out once for each
                // HDN_BEGINTRACK that was let through.
                const int section = m_tracking;
                m_tracking = -1;
                SendTrack(HDN_ENDTRACK, section);
            }
            return true;
        default: return false;
        }
    }

    // Items: the view's columns for a list's header, else the header's own model.
    int Count() const { return m_header ? m_header->count() : 0; }
    // Reads through the header's model, whichever it is, so it works for both kinds. Needs a live
    // header and an index in range.
    QString Text(int at) const { return m_header->model()->headerData(at, Qt::Horizontal).toString(); }
    // Fits the three arrays to the current number of sections, since a list's columns come and go
    // without passing through this class. Entries are added or cut at the end. Call it before
    // indexing the arrays.
    void Ensure() {
        const size_t count = static_cast<size_t>(std::max(Count(), 0));
        m_params.resize(count, 0);
        m_formats.resize(count, HDF_STRING);
        m_images.resize(count, 0);
    }

    // Becomes null by itself when Qt destroys the header; Count then gives 0, and the index checks
    // refuse every item.
    QPointer<QHeaderView> m_header;
    QStandardItemModel* m_model = nullptr;
    ListPeer* m_list = nullptr;
    // The section whose divider is being dragged, or -1.
    int m_tracking = -1;
    // These three run in parallel, indexed by logical section, not by the position on screen.
    std::vector<LPARAM> m_params;
    std::vector<int> m_formats;
    std::vector<int> m_images;
};

// The variable exists for its initialiser: it registers the class while the program's statics are
// set up, before a window of this class can be made by name.
const bool g_headerCtrlRegistered = [] {
    RegisterControlClass(WC_HEADER, &MakePeer<HeaderPeer>, &MakeAutoDelete<CHeaderCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace {
// The fallback also fixes the result type R, so the function passed in has to return something
// that converts to it.
template <class R, class Fn>
R OnHeader(HWND hwnd, R fallback, Fn&& fn) {
    return platform::ui::OnPeerAs<platform::ui::HeaderPeer>(hwnd, fallback, std::forward<Fn>(fn));
}
}  // namespace

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_HEADER, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CHeaderCtrl::GetItemCount() const {
    return OnHeader(m_hWnd, -1, [](platform::ui::HeaderPeer& peer) { return peer.Count(); });
}

BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const {
    if (!pHeaderItem)
        return FALSE;
    return OnHeader(m_hWnd, FALSE, [&](platform::ui::HeaderPeer& peer) {
        if (nPos < 0 || nPos >= peer.Count())
            return FALSE;
        // The count may have grown since the last call; without this the array reads below could
        // run past the end.
        peer.Ensure();
        const size_t at = static_cast<size_t>(nPos);
        if (pHeaderItem->mask & HDI_WIDTH)
            pHeaderItem->cxy = peer.m_header->sectionSize(nPos);
        if (pHeaderItem->mask & HDI_LPARAM)
            pHeaderItem->lParam = peer.m_params[at];
        if (pHeaderItem->mask & HDI_FORMAT)
            pHeaderItem->fmt = peer.m_formats[at];
        if (pHeaderItem->mask & HDI_IMAGE)
            pHeaderItem->iImage = peer.m_images[at];
        // The place on screen, which differs from nPos once sections have been moved.
        if (pHeaderItem->mask & HDI_ORDER)
            pHeaderItem->iOrder = peer.m_header->visualIndex(nPos);
        // Without a buffer the text is skipped and the call still succeeds.
        if ((pHeaderItem->mask & HDI_TEXT) && pHeaderItem->pszText && pHeaderItem->cchTextMax > 0) {
            const std::wstring text = peer.Text(nPos).toStdWString();
            platform::ui::CopyTruncated(text, pHeaderItem->pszText, static_cast<size_t>(pHeaderItem->cchTextMax));
        }
        return TRUE;
    });
}

BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem) {
    if (!pHeaderItem)
        return FALSE;
    return OnHeader(m_hWnd, FALSE, [&](platform::ui::HeaderPeer& peer) {
        if (nPos < 0 || nPos >= peer.Count())
            return FALSE;
        peer.Ensure();
        const size_t at = static_cast<size_t>(nPos);
        if (pHeaderItem->mask & HDI_TEXT) {
            const QString text = platform::ui::ToQString(pHeaderItem->pszText);
            // The text has two homes. A list keeps it in its columns, and the model's signal has
            // to be sent by hand for the header to show it; a header of its own stores it in its
            // model, which sends the signal itself.
            if (peer.m_list && nPos < static_cast<int>(peer.m_list->m_columns.size())) {
                peer.m_list->m_columns[at].text = text;
                emit peer.m_list->m_model->headerDataChanged(Qt::Horizontal, nPos, nPos);
            } else if (peer.m_model) {
                peer.m_model->setHeaderData(nPos, Qt::Horizontal, text);
            }
        }
        // The parent hears of the new width from inside this call, when the text is already
        // changed but the lParam, image and format are still the old ones.
        if (pHeaderItem->mask & HDI_WIDTH)
            peer.m_header->resizeSection(nPos, pHeaderItem->cxy);
        if (pHeaderItem->mask & HDI_LPARAM)
            peer.m_params[at] = pHeaderItem->lParam;
        if (pHeaderItem->mask & HDI_IMAGE)
            peer.m_images[at] = pHeaderItem->iImage;
        if (pHeaderItem->mask & HDI_FORMAT) {
            peer.m_formats[at] = pHeaderItem->fmt;
            // With both flags set HDF_SORTUP wins. Qt has one sort indicator for a header, so the
            // arrow moves to the item set last.
            if (pHeaderItem->fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
                peer.m_header->setSortIndicatorShown(true);
                peer.m_header->setSortIndicator(nPos, (pHeaderItem->fmt & HDF_SORTUP) ? Qt::AscendingOrder
                                                                                      : Qt::DescendingOrder);
            }
        }
        peer.m_header->viewport()->update();
        return TRUE;
    });
}

// A list's header gets its items from the list's columns (InsertColumn), not here.
int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi) {
    if (!phdi)
        return -1;
    const int at = OnHeader(m_hWnd, -1, [&](platform::ui::HeaderPeer& peer) {
        if (!peer.m_model)
            return -1;
        // Has to run before insertColumn: afterwards the count would include the new column, and
        // the arrays would end up one entry too long.
        peer.Ensure();
        // With 3 items, position 10 becomes 3 (append) and -1 becomes 0.
        const int position = std::clamp(nPos, 0, peer.Count());
        peer.m_model->insertColumn(position);
        peer.m_params.insert(peer.m_params.begin() + position, 0);
        peer.m_formats.insert(peer.m_formats.begin() + position, HDF_STRING);
        peer.m_images.insert(peer.m_images.begin() + position, 0);
        return position;
    });
    // SetItem fills in what the mask names; the other fields keep the defaults inserted above.
    if (at >= 0)
        SetItem(at, phdi);
    return at;
}

BOOL CHeaderCtrl::DeleteItem(int nPos) {
    return OnHeader(m_hWnd, FALSE, [&](platform::ui::HeaderPeer& peer) {
        if (!peer.m_model || nPos < 0 || nPos >= peer.Count())
            return FALSE;
        // Before removeColumn, for the erases below: with 3 items and nPos 2, fitting the arrays
        // after the removal would leave 2 entries and nothing at index 2 to erase.
        peer.Ensure();
        peer.m_model->removeColumn(nPos);
        peer.m_params.erase(peer.m_params.begin() + nPos);
        peer.m_formats.erase(peer.m_formats.begin() + nPos);
        peer.m_images.erase(peer.m_images.begin() + nPos);
        return TRUE;
    });
}

BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect)
        return FALSE;
    return OnHeader(m_hWnd, FALSE, [&](platform::ui::HeaderPeer& peer) {
        if (nIndex < 0 || nIndex >= peer.Count())
            return FALSE;
        // Viewport coordinates: a section scrolled off to the left has a negative left edge. The
        // right edge is exclusive: left 100 and size 50 give 150.
        const int left = peer.m_header->sectionViewportPosition(nIndex);
        *lpRect = RECT{left, 0, left + peer.m_header->sectionSize(nIndex), peer.m_header->height()};
        return TRUE;
    });
}

CImageList* CHeaderCtrl::SetImageList(CImageList*) { return nullptr; }
CImageList* CHeaderCtrl::GetImageList() const { return nullptr; }
