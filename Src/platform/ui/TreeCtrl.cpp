// The tree view over a QTreeWidget. The control keeps its own truth (selection, states, item
// data); Qt shows it. Mouse and keys arrive as window messages and are handled here, so the
// parent's answers to the notifications decide what happens.

#include "platform/ui/TreeCtrl.h"

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/LabelEdit.h"
#include "platform/ui/internal/Peer.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <utility>
#include <cwchar>
#include <iterator>
#include <unordered_set>

// Puts a tree-control interface over a QTreeWidget: CTreeCtrl methods reach the window's TreePeer
// through OnTree, and the peer changes its nodes and then the Qt items. An HTREEITEM is the
// address of a node, and each node and its Qt item point at each other. The peer's node set
// decides which handles are good, so a handle is looked up there before it is followed.
// Notifications run the parent's code in the middle of an operation, and that code may delete
// items or the window; this is why validity is tested again after many of them.
struct _TREEITEM {
    QTreeWidgetItem* item = nullptr;
    LPARAM param = 0;
    // Negative means no image; ItemIcon then gives the view nothing to draw.
    int image = -1;
    int selectedImage = -1;
    // TVIS_ bits. Bits 8 to 11 hold the overlay index and bits 12 to 15 the state image index,
    // which serves as the check mark: 1 is unchecked, 2 is checked.
    UINT state = 0;
    // The child count the owner declared, not the number of Qt children. Nonzero shows the
    // expander on an item that has no children yet, so they can be added when it is opened.
    int children = 0;
    bool textCallback = false;  // the parent supplies the text (TVN_GETDISPINFO)
};

namespace platform::ui {
namespace {

using Node = _TREEITEM;
// Pixels taken by the check box at the left of an item. LabelRect and Hit both use it, so label
// rectangles and click zones stay in step.
constexpr int kCheckWidth = 18;

// These values are markers, not addresses of nodes, and must never be dereferenced.
bool Special(HTREEITEM h) { return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT; }

// LPSTR_TEXTCALLBACK: the text is asked for whenever it is shown.
bool IsTextCallback(LPCWSTR text) { return text == reinterpret_cast<LPCWSTR>(static_cast<INT_PTR>(-1)); }

// Declared early because TreeItem holds a reference to the peer; TreeItem::data is defined further
// down, where the peer's members are known.
class TreePeer;

// An item whose shown text may come from the parent.
class TreeItem : public QTreeWidgetItem {
public:
    TreeItem(TreePeer& peer, Node& node, const QString& text)
        : QTreeWidgetItem(QStringList(text)), m_peer(peer), m_node(node) {}
    // The view and QTreeWidgetItem::text() both come through here. Painting, measuring, sorting
    // and GetItemText therefore all see the parent's text for a callback item.
    QVariant data(int column, int role) const override;
    // The item's image or overlay changed: the view asks again.
    void ImageChanged() { emitDataChanged(); }

private:
    // Both references must outlive the item. Delete and the peer's destructor keep to this by
    // destroying the item before its node.
    TreePeer& m_peer;
    Node& m_node;
};

// The control's state and behaviour behind one window handle. It owns the nodes, translates
// between them and the Qt items, and sends the notifications.
class TreePeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    ~TreePeer() override {
        // The widget is deleted later: its items, which reach into this peer, go now.
        if (m_tree)
            m_tree->clear();
        // The items are gone by now, so none of them still refers to a node. Unlike Delete, this
        // loop sends no TVN_DELETEITEM.
        for (Node* node : m_nodes)
            delete node;
    }

    // Becomes null by itself when Qt destroys the widget, which is why the destructor,
    // ClientWidget and ApplyStyle test it.
    QPointer<QTreeWidget> m_tree;
    // Owns every node and is the register of good handles. MakeNode adds to it and Delete removes
    // from it; GetCount is its size.
    std::unordered_set<Node*> m_nodes;
    // The caret item, or null. The node it names carries TVIS_SELECTED; Select changes both
    // together, so the bit must not be set elsewhere.
    Node* m_selected = nullptr;
    // The drop target, or null; its node carries TVIS_DROPHILITED. A right click also borrows it
    // for a moment, see WM_RBUTTONUP.
    Node* m_drop = nullptr;
    // Indexed by the TVSIL_ constants. The lists belong to the caller: the peer only keeps the
    // pointers and does not delete them.
    CImageList* m_images[3] = {nullptr, nullptr, nullptr};
    // Set while a label is being edited, together with m_editing, the node it belongs to.
    // FinishEdit clears both.
    CEdit* m_edit = nullptr;
    Node* m_editing = nullptr;

    // The viewport is the client area, so message coordinates can go straight to itemAt and
    // compare with visualItemRect, which use viewport coordinates too.
    QWidget* ClientWidget() const override { return m_tree ? m_tree->viewport() : m_widget.data(); }
    bool NativePaint() const override { return true; }
    // Looks the address up without following it, so null, a TVI_ marker or the handle of a deleted
    // item can be passed and gives false.
    bool Valid(HTREEITEM h) const { return h && m_nodes.count(h) != 0; }
    bool Checkboxes() const { return Style() & TVS_CHECKBOXES; }
    // The item's image from the normal image list; none without list or image.
    QVariant ItemIcon(const Node& node) const {
        CImageList* list = m_images[TVSIL_NORMAL];
        // An index outside the list counts as no image, so a node may hold an index before a list
        // is set or after a shorter one replaces it.
        if (!list || !list->m_hImageList || node.image < 0 || node.image >= list->GetImageCount())
            return QVariant();
        // The overlay index sits in bits 8 to 11: a state of 0x0200 gives overlay 2, and 0 means
        // none.
        const int overlay = static_cast<int>((node.state & TVIS_OVERLAYMASK) >> 8);
        const QImage image = ImageListImage(list->m_hImageList, node.image, overlay);
        return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
    }

    // Reads back the node address that MakeNode stored under Qt::UserRole. Null in gives null out,
    // so callers can pass the result of parent(), itemAt() or itemBelow() unchecked.
    static Node* NodeOf(QTreeWidgetItem* item) {
        return item ? reinterpret_cast<Node*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
    }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_tree = new QTreeWidget(parent);
        m_tree->setHeaderHidden(true);
        m_tree->setColumnCount(1);
        // Qt must not expand or edit on its own: ControlMessage and EditLabel do both, after
        // asking the parent. Left on, Qt's own double-click handling could open an item without
        // the parent's consent.
        m_tree->setExpandsOnDoubleClick(false);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tree->header()->setStretchLastSection(true);
        // Comes after m_tree is set, since ApplyStyle does nothing without it.
        ApplyStyle(static_cast<DWORD>(cs.style));
        return m_tree;
    }

    void ApplyStyle(DWORD style) override {
        // Top-level items get an expander column only when lines at the root are wanted and there
        // are buttons or lines to draw; TVS_LINESATROOT alone is not enough.
        if (m_tree)
            m_tree->setRootIsDecorated((style & TVS_LINESATROOT) && (style & (TVS_HASBUTTONS | TVS_HASLINES)));
    }

    void FocusChanged(bool gained) override {
        NMHDR header{};
        header.code = gained ? NM_SETFOCUS : NM_KILLFOCUS;
        NotifyParent(m_hwnd, header);
    }

    // ---- Items ----

    QTreeWidgetItem* Container(HTREEITEM parent) const {
        // Null and TVI_ROOT both mean the top level. Any other handle is followed at once, so the
        // caller must have checked it with Valid.
        return (!parent || parent == TVI_ROOT) ? m_tree->invisibleRootItem() : parent->item;
    }

    // Copies what the node says about bold, check mark and expander to the Qt item. It must be
    // called after a change to those, because Qt does not look at the node for them.
    void Show(Node* node) {
        QTreeWidgetItem* item = node->item;
        QFont font = m_tree->font();
        font.setBold(node->state & TVIS_BOLD);
        item->setFont(0, font);
        if (Checkboxes())
            item->setCheckState(0, ((node->state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
        item->setChildIndicatorPolicy(node->children != 0 ? QTreeWidgetItem::ShowIndicator
                                                          : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }

    HTREEITEM Insert(const TVINSERTSTRUCTW& insert) {
        // An unknown parent fails the insertion; it does not fall back to the top level.
        if (insert.hParent && insert.hParent != TVI_ROOT && !Valid(insert.hParent))
            return nullptr;
        QTreeWidgetItem* container = Container(insert.hParent);
        const TVITEMW& source = insert.item;
        const bool callback = (source.mask & TVIF_TEXT) && IsTextCallback(source.pszText);
        const QString text = (source.mask & TVIF_TEXT) && !callback ? ToQString(source.pszText) : QString();
        // The end is the default. TVI_LAST, null and a handle that is no child of this parent all
        // leave it so.
        int at = container->childCount();
        if (insert.hInsertAfter == TVI_FIRST) {
            at = 0;
        } else if (insert.hInsertAfter == TVI_SORT) {
            // Walks past every child that is less than or equal, so an equal text lands after the
            // ones already there: "b" into A, B, C stops at index 2. A callback item is placed by
            // an empty text, since the parent is not asked here.
            at = 0;
            while (at < container->childCount() &&
                   container->child(at)->text(0).compare(text, Qt::CaseInsensitive) <= 0)
                ++at;
        } else if (insert.hInsertAfter && !Special(insert.hInsertAfter) && Valid(insert.hInsertAfter) &&
                   insert.hInsertAfter->item->parent() ==
                       (container == m_tree->invisibleRootItem() ? nullptr : container)) {
            // Reached only for a sibling under the same parent. QTreeWidgetItem::parent() is null
            // for a top-level item, so the invisible root has to be translated to null before the
            // comparison.
            at = container->indexOfChild(insert.hInsertAfter->item) + 1;
        }
        Node* node = MakeNode(source, callback, text);
        container->insertChild(at, node->item);
        // The new item is already in the tree when its look is set.
        Show(node);
        return node;
    }

    // Many items under one parent where TVI_SORT puts each of them in turn, the existing
    // children's texts read once and every run of new neighbours inserted at once.
    std::vector<HTREEITEM> InsertSorted(HTREEITEM parent, const std::vector<TVITEMW>& items) {
        // One slot for each input, in input order, all null when the parent is unknown. Callers
        // can match results to items by index.
        std::vector<HTREEITEM> made(items.size(), nullptr);
        if (parent && parent != TVI_ROOT && !Valid(parent))
            return made;
        QTreeWidgetItem* container = Container(parent);
        struct Entry {
            QString text;
            int added;  // the index among the new items, -1 for a child already there
        };
        // The children as they will finally stand, old and new mixed. Positions are worked out
        // here first and the widget is touched only afterwards.
        std::vector<Entry> order;
        order.reserve(static_cast<size_t>(container->childCount()) + items.size());
        for (int i = 0; i < container->childCount(); ++i)
            order.push_back({container->child(i)->text(0), -1});
        auto less = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
        // In sorted children the first one greater is found by halving, and they stay sorted.
        const bool sorted = std::is_sorted(order.begin(), order.end(),
                                           [&](const Entry& a, const Entry& b) { return less(a.text, b.text); });
        std::vector<Node*> nodes(items.size(), nullptr);
        for (size_t k = 0; k < items.size(); ++k) {
            const TVITEMW& source = items[k];
            const bool callback = (source.mask & TVIF_TEXT) && IsTextCallback(source.pszText);
            const QString text = (source.mask & TVIF_TEXT) && !callback ? ToQString(source.pszText) : QString();
            // Both searches find the first entry greater than the text, the same place the loop in
            // Insert stops at. Halving needs sorted entries; among unsorted children only the scan
            // from the front gives that place.
            auto at =
                sorted ? std::upper_bound(order.begin(), order.end(), text,
                                          [&](const QString& t, const Entry& e) { return less(t, e.text); })
                       : std::find_if(order.begin(), order.end(), [&](const Entry& e) { return less(text, e.text); });
            // Entering the item now lets later items of the same call be placed relative to it, as
            // they would be if inserted one by one.
            order.insert(at, {text, static_cast<int>(k)});
            nodes[k] = MakeNode(source, callback, text);
        }
        for (size_t i = 0; i < order.size();) {
            if (order[i].added < 0) {
                ++i;
                continue;
            }
            // Everything before i is already in the container, so the index in the final order is
            // also the child index. With children A, C and new D, B, B2 the order becomes A, B,
            // B2, C, D: the run B, B2 goes in at 1, then D at 4.
            const int first = static_cast<int>(i);
            QList<QTreeWidgetItem*> run;
            for (; i < order.size() && order[i].added >= 0; ++i)
                run.append(nodes[static_cast<size_t>(order[i].added)]->item);
            container->insertChildren(first, run);
        }
        for (size_t k = 0; k < items.size(); ++k) {
            Show(nodes[k]);
            made[k] = nodes[k];
        }
        return made;
    }

    // Builds a node and its item and registers the node. The item is in no tree yet: the caller
    // must insert it and then call Show.
    Node* MakeNode(const TVITEMW& source, bool callback, const QString& text) {
        auto* node = new Node;
        node->textCallback = callback;
        node->item = new TreeItem(*this, *node, text);
        // NodeOf depends on this value to get from a Qt item back to its node.
        node->item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        if (source.mask & TVIF_PARAM)
            node->param = source.lParam;
        if (source.mask & TVIF_IMAGE)
            node->image = source.iImage;
        if (source.mask & TVIF_SELECTEDIMAGE)
            node->selectedImage = source.iSelectedImage;
        // Only the bits named in stateMask count. TVIS_SELECTED is dropped because selection must
        // go through Select, which keeps m_selected in step and tells the parent.
        if (source.mask & TVIF_STATE)
            node->state = source.state & source.stateMask & ~TVIS_SELECTED;
        if (source.mask & TVIF_CHILDREN)
            node->children = source.cChildren;
        // With check boxes each item needs a state image, so one without gets index 1, unchecked:
        // 1 shifted by 12 is 0x1000.
        if (Checkboxes() && !(node->state & TVIS_STATEIMAGEMASK))
            node->state |= INDEXTOSTATEIMAGEMASK_TREE(1);
        m_nodes.insert(node);
        return node;
    }

    static constexpr UINT INDEXTOSTATEIMAGEMASK_TREE(UINT i) { return i << 12; }

    // The parent's text for an item, asked with TVN_GETDISPINFO.
    QString CallbackText(Node* node) const {
        // The parent may read an item's text while it answers, which leads back here through
        // TreeItem::data. The inner call gets an empty text instead of recursing without end.
        if (m_askingText || !::IsWindow(m_hwnd))
            return QString();
        wchar_t buffer[260] = {};
        NMTVDISPINFOW info{};
        info.hdr.code = TVN_GETDISPINFO;
        FillItem(info.item, node);
        info.item.mask |= TVIF_TEXT;
        info.item.pszText = buffer;
        info.item.cchTextMax = static_cast<int>(std::size(buffer));
        m_askingText = true;
        NotifyParent(m_hwnd, info.hdr);
        m_askingText = false;
        // The parent may point at its own text instead of filling the buffer.
        if (!info.item.pszText || IsTextCallback(info.item.pszText))
            return QString();
        // The length is bounded by the buffer, so a text that fills all 260 characters without a
        // terminator is still read correctly.
        if (info.item.pszText == buffer)
            return QString::fromWCharArray(buffer, static_cast<int>(wcsnlen(buffer, std::size(buffer))));
        return ToQString(info.item.pszText);
    }
    // One flag for the whole peer, so it also stops questions about other items while one is being
    // answered. Mutable because CallbackText is const.
    mutable bool m_askingText = false;

    // A null node gives a null hItem and leaves lParam and the state fields as they were; Select
    // uses this when there is no old or new item.
    void FillItem(TVITEMW& item, Node* node) const {
        item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        item.hItem = node;
        if (node) {
            item.lParam = node->param;
            item.state = node->state;
            item.stateMask = 0xFFFF;
        }
    }

    // Removes a node with everything below it, children first, so the parent hears TVN_DELETEITEM
    // for each descendant before its ancestor. The node is still whole during its own
    // notification, so the parent can use lParam to free its data.
    void Delete(Node* node) {
        if (!Valid(node))
            return;
        // The edit is cancelled while the node still exists; FinishEdit then clears m_edit and
        // m_editing.
        if (m_editing == node && m_edit)
            EndLabelEdit(m_edit, false);
        // Taken from the end, with the count read anew each time, because each call removes a
        // child and the parent's handler may change the list too.
        while (node->item->childCount() > 0)
            Delete(NodeOf(node->item->child(node->item->childCount() - 1)));
        NMTREEVIEWW info{};
        info.hdr.code = TVN_DELETEITEM;
        FillItem(info.itemOld, node);
        NotifyParent(m_hwnd, info.hdr);
        // The handler may itself have deleted this item; going on would free it twice.
        if (!Valid(node))
            return;
        // The selection is simply emptied: no other item is chosen and no selection notification
        // is sent.
        if (m_selected == node)
            m_selected = nullptr;
        if (m_drop == node)
            m_drop = nullptr;
        m_nodes.erase(node);
        // Qt's destructor takes the item out of its parent. It goes before the node because
        // TreeItem refers to the node.
        delete node->item;
        delete node;
    }

    void DeleteAll() {
        QTreeWidgetItem* root = m_tree->invisibleRootItem();
        while (root->childCount() > 0)
            Delete(NodeOf(root->child(root->childCount() - 1)));
    }

    // ---- Navigation ----

    HTREEITEM Next(HTREEITEM h, UINT code) const {
        QTreeWidgetItem* root = m_tree->invisibleRootItem();
        // Codes that need no starting item are answered first; the second switch runs only with a
        // valid handle.
        switch (code) {
        case TVGN_ROOT: return root->childCount() ? NodeOf(root->child(0)) : nullptr;
        case TVGN_CARET: return m_selected;
        case TVGN_DROPHILITE: return m_drop;
        case TVGN_FIRSTVISIBLE: {
            // Probes just inside the top left corner of the viewport and falls back to the first
            // root item when no row is there.
            QTreeWidgetItem* top = m_tree->itemAt(2, 2);
            return top ? NodeOf(top) : Next(nullptr, TVGN_ROOT);
        }
        case TVGN_LASTVISIBLE: {
            QTreeWidgetItem* last = root->childCount() ? root->child(root->childCount() - 1) : nullptr;
            // Follows the last child down through open items. This finds the last row that
            // scrolling can reach, not the last one now on screen.
            while (last && last->isExpanded() && last->childCount() > 0)
                last = last->child(last->childCount() - 1);
            return NodeOf(last);
        }
        default: break;
        }
        // The child of null or TVI_ROOT is the first top-level item, so a walk over the tree can
        // start without a special case.
        if (!Valid(h))
            return (code == TVGN_CHILD && (!h || h == TVI_ROOT)) ? Next(nullptr, TVGN_ROOT) : nullptr;
        QTreeWidgetItem* item = h->item;
        QTreeWidgetItem* container = item->parent() ? item->parent() : root;
        const int index = container->indexOfChild(item);
        switch (code) {
        case TVGN_NEXT: return index + 1 < container->childCount() ? NodeOf(container->child(index + 1)) : nullptr;
        case TVGN_PREVIOUS: return index > 0 ? NodeOf(container->child(index - 1)) : nullptr;
        case TVGN_PARENT: return NodeOf(item->parent());
        case TVGN_CHILD: return item->childCount() ? NodeOf(item->child(0)) : nullptr;
        // itemBelow and itemAbove go by displayed rows, so they cross levels and skip what lies
        // inside closed items.
        case TVGN_NEXTVISIBLE: return NodeOf(m_tree->itemBelow(item));
        case TVGN_PREVIOUSVISIBLE: return NodeOf(m_tree->itemAbove(item));
        default: return nullptr;
        }
    }

    // ---- Selection and expansion ----

    bool Select(Node* node, UINT action) {
        if (node && !Valid(node))
            return false;
        // Selecting the current item again succeeds without any notification.
        if (node == m_selected)
            return true;
        NMTREEVIEWW info{};
        info.hdr.code = TVN_SELCHANGING;
        info.action = action;
        FillItem(info.itemOld, m_selected);
        FillItem(info.itemNew, node);
        // A nonzero answer to TVN_SELCHANGING refuses the change. Nothing has been altered at this
        // point, so there is nothing to undo.
        if (NotifyParent(m_hwnd, info.hdr) != 0)
            return false;
        if (node && !Valid(node))
            return false;
        // Read again after the notification, since the handler may have deleted the item that was
        // selected.
        Node* old = Valid(m_selected) ? m_selected : nullptr;
        if (old)
            old->state &= ~TVIS_SELECTED;
        // Set before ancestors are opened and TVN_SELCHANGED is sent, so a handler that asks for
        // the selection gets the new one.
        m_selected = node;
        if (node) {
            node->state |= TVIS_SELECTED;
            // A selected item has to be reachable on screen. Closed ancestors are opened through
            // Expand, so the parent is notified for them as well.
            for (QTreeWidgetItem* up = node->item->parent(); up; up = up->parent())
                if (!up->isExpanded())
                    Expand(NodeOf(up), TVE_EXPAND);
        }
        {
            // Keeps the widget from emitting its own signals for a change that the parent hears of
            // through TVN_SELCHANGED.
            QSignalBlocker block(m_tree);
            m_tree->setCurrentItem(node ? node->item : nullptr);
            if (node)
                m_tree->scrollToItem(node->item);
            else
                m_tree->clearSelection();
        }
        info.hdr.code = TVN_SELCHANGED;
        FillItem(info.itemOld, old);
        FillItem(info.itemNew, node);
        NotifyParent(m_hwnd, info.hdr);
        return true;
    }

    bool Expand(Node* node, UINT code) {
        if (!Valid(node))
            return false;
        QTreeWidgetItem* item = node->item;
        // An item with neither real nor declared children cannot be opened or closed.
        if (item->childCount() == 0 && node->children == 0)
            return false;
        const bool expanded = item->isExpanded();
        // The low two bits are the action: 1 collapse, 2 expand, 3 toggle. TVE_COLLAPSERESET is a
        // separate high bit, so 0x8001 yields 1 here and is tested again below.
        const UINT kind = code & 0x3;
        const bool want = kind == TVE_TOGGLE ? !expanded : kind == TVE_EXPAND;
        if (kind == 0)
            return false;
        // Already in the wanted state: success, and the parent is not notified.
        if (want == expanded)
            return true;
        NMTREEVIEWW info{};
        info.hdr.code = TVN_ITEMEXPANDING;
        info.action = want ? TVE_EXPAND : TVE_COLLAPSE;
        FillItem(info.itemNew, node);
        // The parent can refuse with a nonzero answer. This is also its chance to add children
        // before the item opens, or to delete the item, hence the second check.
        if (NotifyParent(m_hwnd, info.hdr) != 0 || !Valid(node))
            return false;
        item->setExpanded(want);
        // TVIS_EXPANDEDONCE survives a plain collapse; only the reset below, which also discards
        // the children, takes it away.
        if (want)
            node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        else
            node->state &= ~TVIS_EXPANDED;
        if (!want && (code & TVE_COLLAPSERESET)) {
            while (item->childCount() > 0)
                Delete(NodeOf(item->child(item->childCount() - 1)));
            node->state &= ~TVIS_EXPANDEDONCE;
        }
        info.hdr.code = TVN_ITEMEXPANDED;
        FillItem(info.itemNew, node);
        NotifyParent(m_hwnd, info.hdr);
        return true;
    }

    bool EnsureVisible(Node* node) {
        if (!Valid(node))
            return false;
        // Scrolling cannot show an item inside a closed parent, so the ancestors are opened first.
        for (QTreeWidgetItem* up = node->item->parent(); up; up = up->parent())
            if (!up->isExpanded())
                Expand(NodeOf(up), TVE_EXPAND);
        m_tree->scrollToItem(node->item);
        return true;
    }

    // Index 1 is unchecked and 2 is checked; the other state bits stay. The node must be valid,
    // and no notification is sent from here.
    void SetCheckState(Node* node, UINT index) {
        node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK_TREE(index);
        Show(node);
    }

    // ---- Geometry ----

    QRect LabelRect(Node* node) const {
        // Starts from the item's row rectangle and cuts it down to the text plus 6 pixels. With
        // check boxes, a row starting at x 20 and a text 50 pixels wide, the label starts at 38
        // and is 56 wide.
        QRect rect = m_tree->visualItemRect(node->item);
        if (Checkboxes())
            rect.setLeft(rect.left() + kCheckWidth);
        const QFontMetrics metrics(node->item->font(0));
        rect.setWidth(metrics.horizontalAdvance(node->item->text(0)) + 6);
        return rect;
    }

    Node* Hit(QPoint point, UINT* flags) const {
        const QRect client = ClientWidget()->rect();
        // Outside the client area the flags can combine, such as above and to the left, and no
        // item is looked up.
        UINT f = 0;
        if (point.y() < 0)
            f |= TVHT_ABOVE;
        if (point.y() >= client.height())
            f |= TVHT_BELOW;
        if (point.x() < 0)
            f |= TVHT_TOLEFT;
        if (point.x() >= client.width())
            f |= TVHT_TORIGHT;
        Node* node = f ? nullptr : NodeOf(m_tree->itemAt(point));
        if (!f && !node)
            f = TVHT_NOWHERE;
        if (node) {
            const QRect rect = m_tree->visualItemRect(node->item);
            const QRect label = LabelRect(node);
            // Left of the item lie the expander, one indentation wide, and before it the indent.
            // With the item at 40 and an indentation of 20, x 25 is the button and x 10 the
            // indent.
            if (point.x() < rect.left())
                f = point.x() >= rect.left() - m_tree->indentation() ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
            else if (Checkboxes() && point.x() < rect.left() + kCheckWidth)
                f = TVHT_ONITEMSTATEICON;
            else if (point.x() < label.right())
                f = TVHT_ONITEMLABEL;
            else
                f = TVHT_ONITEMRIGHT;
        }
        if (flags)
            *flags = f;
        return node;
    }

    // ---- Label editing ----

    CEdit* EditLabel(Node* node) {
        if (!Valid(node) || !m_wnd)
            return nullptr;
        // Only one label is edited at a time; starting another saves the first.
        if (m_edit)
            EndLabelEdit(m_edit, true);
        NMTVDISPINFOW info{};
        info.hdr.code = TVN_BEGINLABELEDIT;
        FillItem(info.item, node);
        std::wstring text = node->item->text(0).toStdWString();
        info.item.mask |= TVIF_TEXT;
        // Points at a local copy, valid only during the notification. Changes the parent makes to
        // it are not read back.
        info.item.pszText = text.data();
        if (NotifyParent(m_hwnd, info.hdr) != 0 || !Valid(node))
            return nullptr;
        // Must come before LabelRect, because opening ancestors and scrolling move the row.
        EnsureVisible(node);
        QRect rect = LabelRect(node);
        // Leaves room to type: 40 pixels more than the label, but at least 80. A label 30 wide
        // gives 80, and the border of 2 on each side makes it 84.
        rect.setWidth(std::max(rect.width() + 40, 80));
        rect.adjust(-2, -2, 2, 2);
        // Set before the edit starts because FinishEdit finds its node through it.
        m_editing = node;
        CWnd* owner = CWnd::FromHandle(m_hwnd);
        if (!owner)
            return nullptr;
        const HWND tree = m_hwnd;
        m_edit = StartLabelEdit(*owner, FromQRect(rect), FromQString(node->item->text(0)),
                                [this, tree](bool commit, const CString& newText) {
                                    // The handle was captured by value, so this test does not
                                    // touch the peer, which may be gone together with its window.
                                    if (!::IsWindow(tree))
                                        return;
                                    FinishEdit(commit, newText);
                                });
        if (!m_edit)
            m_editing = nullptr;
        return m_edit;
    }

    void FinishEdit(bool commit, const CString& newText) {
        // The node is taken and the edit state cleared before the parent is notified, so its
        // handler finds no edit in progress and may start a new one.
        Node* node = m_editing;
        m_edit = nullptr;
        m_editing = nullptr;
        if (!Valid(node))
            return;
        std::wstring text(newText.GetString());
        NMTVDISPINFOW info{};
        info.hdr.code = TVN_ENDLABELEDIT;
        FillItem(info.item, node);
        info.item.mask |= TVIF_TEXT;
        // A null text tells the parent that the edit was cancelled. The length below counts the
        // terminator: "abc" gives 4.
        info.item.pszText = commit ? text.data() : nullptr;
        info.item.cchTextMax = static_cast<int>(text.size()) + 1;
        const LRESULT accepted = NotifyParent(m_hwnd, info.hdr);
        // The label changes only when the edit was saved, the parent answered nonzero and the item
        // survived the notification.
        if (commit && accepted && Valid(node))
            node->item->setText(0, ToQString(newText));
    }

    // ---- Input ----

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // The casts to SHORT keep the sign: a low word of 0xFFFF is x = -1, left of the window,
        // which Hit relies on.
        const QPoint point(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        switch (message) {
        case WM_LBUTTONDOWN: {
            if (m_widget)
                m_widget->setFocus(Qt::MouseFocusReason);
            UINT flags = 0;
            Node* node = Hit(point, &flags);
            if (!node)
                return true;
            // A click on the expander only opens or closes; the selection stays where it is.
            if (flags & TVHT_ONITEMBUTTON) {
                Expand(node, TVE_TOGGLE);
            } else if ((flags & TVHT_ONITEMSTATEICON) && Checkboxes()) {
                // Toggles between 2 and 1. The mark changes before Select, so it stays changed
                // even if the parent refuses the selection.
                SetCheckState(node, ((node->state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 2);
                Select(node, TVC_BYMOUSE);
            } else {
                // Must be read before Select. The first click on a label selects it, and only a
                // click on an item already selected prepares editing.
                const bool wasSelected = node == m_selected;
                Select(node, TVC_BYMOUSE);
                if (wasSelected && (flags & TVHT_ONITEMLABEL) && (Style() & TVS_EDITLABELS))
                    m_editOnRelease = node;
            }
            return true;
        }
        case WM_LBUTTONUP: {
            NMHDR header{};
            header.code = NM_CLICK;
            // A nonzero answer to NM_CLICK suppresses label editing. The parent may also have
            // destroyed the window, so the handle is tested before going on.
            if (NotifyParent(m_hwnd, header) == 0 && m_editOnRelease && ::IsWindow(m_hwnd))
                EditLabel(m_editOnRelease);
            m_editOnRelease = nullptr;
            return true;
        }
        case WM_LBUTTONDBLCLK: {
            // The second press of a double click must not leave a label edit waiting for the
            // release.
            m_editOnRelease = nullptr;
            NMHDR header{};
            header.code = NM_DBLCLK;
            if (NotifyParent(m_hwnd, header) == 0 && ::IsWindow(m_hwnd)) {
                UINT flags = 0;
                // The expander and the indent are left out here; only the item itself and the
                // space to its right toggle it.
                if (Node* node = Hit(point, &flags); node && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)))
                    Expand(node, TVE_TOGGLE);
            }
            return true;
        }
        case WM_RBUTTONDOWN: return true;
        case WM_RBUTTONUP: {
            NMHDR header{};
            header.code = NM_RCLICK;
            // While the parent hears of the click, the item under it is the drop target, so that
            // the parent finds the item that was clicked (the selection stays).
            UINT where = 0;
            Node* clicked = Hit(point, &where);
            // An existing drop target is left alone, so a drag in progress is not disturbed.
            const bool mark = clicked && (where & TVHT_ONITEM) && !Valid(m_drop);
            if (mark) {
                m_drop = clicked;
                clicked->state |= TVIS_DROPHILITED;
            }
            const LRESULT handled = NotifyParent(m_hwnd, header);
            // Undone only if the mark is still the one set above; the handler may have chosen
            // another target or deleted the item, which empties m_drop.
            if (mark && ::IsWindow(m_hwnd) && m_drop == clicked) {
                if (Valid(clicked))
                    clicked->state &= ~TVIS_DROPHILITED;
                m_drop = nullptr;
            }
            // The parent gets a context menu request only if it left NM_RCLICK unhandled.
            // WM_CONTEXTMENU carries screen coordinates, hence the conversion.
            if (handled == 0 && ::IsWindow(m_hwnd)) {
                POINT pt{point.x(), point.y()};
                ::ClientToScreen(m_hwnd, &pt);
                ::SendMessageW(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(pt.x, pt.y));
            }
            return true;
        }
        case WM_KEYDOWN: {
            NMTVKEYDOWN info{};
            info.hdr.code = TVN_KEYDOWN;
            info.wVKey = static_cast<WORD>(wParam);
            NotifyParent(m_hwnd, info.hdr);
            // The key acts after the parent has heard of it, whatever the answer, unless the
            // window was destroyed meanwhile.
            if (::IsWindow(m_hwnd))
                Key(static_cast<UINT>(wParam));
            return true;
        }
        case WM_CHAR: return true;
        // Asks a dialog to leave arrow keys and characters to the tree instead of using them to
        // move between controls.
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        default: return false;
        }
    }

    void Key(UINT key) {
        Node* node = m_selected;
        switch (key) {
        case VK_UP:
            // With nothing selected, up and down both start at the first top-level item.
            if (Node* above = node ? Next(node, TVGN_PREVIOUSVISIBLE) : Next(nullptr, TVGN_ROOT))
                Select(above, TVC_BYKEYBOARD);
            break;
        case VK_DOWN:
            if (Node* below = node ? Next(node, TVGN_NEXTVISIBLE) : Next(nullptr, TVGN_ROOT))
                Select(below, TVC_BYKEYBOARD);
            break;
        case VK_HOME:
            if (Node* first = Next(nullptr, TVGN_ROOT))
                Select(first, TVC_BYKEYBOARD);
            break;
        case VK_END:
            if (Node* last = Next(nullptr, TVGN_LASTVISIBLE))
                Select(last, TVC_BYKEYBOARD);
            break;
        case VK_LEFT:
            // The first press closes an open item, the next one moves to its parent. VK_RIGHT
            // mirrors this: it opens first, then moves to the first child.
            if (node && node->item->isExpanded())
                Expand(node, TVE_COLLAPSE);
            else if (Node* parent = node ? Next(node, TVGN_PARENT) : nullptr)
                Select(parent, TVC_BYKEYBOARD);
            break;
        case VK_RIGHT:
            // Declared children count too, so an item whose children are added on demand can be
            // opened by key.
            if (node && !node->item->isExpanded() && (node->item->childCount() || node->children))
                Expand(node, TVE_EXPAND);
            else if (Node* child = node ? Next(node, TVGN_CHILD) : nullptr)
                Select(child, TVC_BYKEYBOARD);
            break;
        case VK_ADD:
            if (node)
                Expand(node, TVE_EXPAND);
            break;
        case VK_SUBTRACT:
            if (node)
                Expand(node, TVE_COLLAPSE);
            break;
        case VK_SPACE:
            if (node && Checkboxes())
                SetCheckState(node, ((node->state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 2);
            break;
        case VK_F2:
            if (node && (Style() & TVS_EDITLABELS))
                EditLabel(node);
            break;
        case VK_RETURN: {
            NMHDR header{};
            header.code = NM_RETURN;
            NotifyParent(m_hwnd, header);
            break;
        }
        default: break;
        }
    }

    // The item whose label is to be edited when the button is released; null when no edit is
    // waiting.
    Node* m_editOnRelease = nullptr;
};

QVariant TreeItem::data(int column, int role) const {
    // Qt reads texts by the display role and editors by the edit role, so both must give the
    // parent's text. Other roles, including the node address, come from the stored data.
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole) && m_node.textCallback)
        return m_peer.CallbackText(&m_node);
    if (column == 0 && role == Qt::DecorationRole)
        return m_peer.ItemIcon(m_node);
    return QTreeWidgetItem::data(column, role);
}

// The initialiser runs while static objects are set up, so the window class gets its peer and
// control factories without an explicit call.
const bool g_treeCtrlRegistered = [] {
    RegisterControlClass(WC_TREEVIEW, &MakePeer<TreePeer>, &MakeAutoDelete<CTreeCtrl>);
    return true;
}();

// The result type is deduced from the fallback, which is why callers spell out typed ones such as
// UINT{0} or HTREEITEM{}.
template <class R, class Fn>
R OnTree(HWND hwnd, R fallback, Fn&& fn) {
    return OnPeerAs<TreePeer>(hwnd, fallback, std::forward<Fn>(fn));
}

// Sets one colour of the tree's palette; the colour it had.
COLORREF SwapTreeColor(HWND hwnd, QPalette::ColorRole role, COLORREF clr) {
    return OnTree(hwnd, static_cast<COLORREF>(0xFFFFFFFF), [&](TreePeer& peer) {
        QPalette palette = peer.m_tree->palette();
        const QColor old = palette.color(role);
        palette.setColor(role, ToQColor(clr));
        peer.m_tree->setPalette(palette);
        return RGB(old.red(), old.green(), old.blue());
    });
}

}  // namespace
}  // namespace platform::ui

using platform::ui::OnTree;
using platform::ui::TreeItem;
using platform::ui::TreePeer;

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // WS_CHILD is added whatever the caller passes.
    return CWnd::CreateEx(dwExStyle, WC_TREEVIEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    if (!lpInsertStruct)
        return nullptr;
    return OnTree(m_hWnd, HTREEITEM{}, [&](TreePeer& peer) { return peer.Insert(*lpInsertStruct); });
}

std::vector<HTREEITEM> CTreeCtrl::InsertSortedItems(HTREEITEM hParent, const std::vector<TVITEMW>& items) {
    // The fallback has as many nulls as there are items, so the result can be indexed like the
    // input in either case.
    return OnTree(m_hWnd, std::vector<HTREEITEM>(items.size(), nullptr),
                  [&](TreePeer& peer) { return peer.InsertSorted(hParent, items); });
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = nMask;
    // The structure's text field is writable because reading an item fills it; insertion only
    // reads through it.
    insert.item.pszText = const_cast<LPWSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    // The zeros are placeholders: only TVIF_TEXT is in the mask, so images, state and data keep
    // their defaults.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) {
        // A null handle empties the whole tree, just as TVI_ROOT does, so the result of a failed
        // lookup should not be passed on here.
        if (hItem == TVI_ROOT || hItem == nullptr) {
            peer.DeleteAll();
            return TRUE;
        }
        if (!peer.Valid(hItem))
            return FALSE;
        peer.Delete(hItem);
        return TRUE;
    });
}

BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

UINT CTreeCtrl::GetCount() const {
    return OnTree(m_hWnd, UINT{0}, [](TreePeer& peer) { return static_cast<UINT>(peer.m_nodes.size()); });
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) {
        // Declared children count, so an item not yet filled answers TRUE as well.
        return peer.Valid(hItem) && (hItem->item->childCount() > 0 || hItem->children != 0) ? TRUE : FALSE;
    });
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return OnTree(m_hWnd, HTREEITEM{}, [&](TreePeer& peer) { return peer.Next(hItem, nCode); });
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) {
        switch (nCode) {
        case TVGN_CARET: return peer.Select(hItem, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
            // Null is allowed and clears the drop target. The old target loses its bit first, so
            // at most one item is marked through this call.
            if (hItem && !peer.Valid(hItem))
                return FALSE;
            if (peer.Valid(peer.m_drop))
                peer.m_drop->state &= ~TVIS_DROPHILITED;
            peer.m_drop = hItem;
            if (hItem)
                hItem->state |= TVIS_DROPHILITED;
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            if (!peer.Valid(hItem))
                return FALSE;
            peer.EnsureVisible(hItem);
            peer.m_tree->scrollToItem(hItem->item, QAbstractItemView::PositionAtTop);
            return TRUE;
        default: return FALSE;
        }
    });
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) { return peer.Expand(hItem, nCode) ? TRUE : FALSE; });
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) { return peer.EnsureVisible(hItem) ? TRUE : FALSE; });
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
    if (!pItem)
        return FALSE;
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) {
        _TREEITEM* node = pItem->hItem;
        if (!peer.Valid(node))
            return FALSE;
        if ((pItem->mask & TVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
            // Read through text(0), so a callback item yields the parent's text and not the empty
            // stored one.
            const std::wstring text = node->item->text(0).toStdWString();
            platform::ui::CopyTruncated(text, pItem->pszText, static_cast<size_t>(pItem->cchTextMax));
        }
        if (pItem->mask & TVIF_PARAM)
            pItem->lParam = node->param;
        if (pItem->mask & TVIF_IMAGE)
            pItem->iImage = node->image;
        if (pItem->mask & TVIF_SELECTEDIMAGE)
            pItem->iSelectedImage = node->selectedImage;
        if (pItem->mask & TVIF_STATE)
            pItem->state = node->state & pItem->stateMask;
        // Real children win over the declared count: an item declared with 0 reports 1 once a
        // child has been added.
        if (pItem->mask & TVIF_CHILDREN)
            pItem->cChildren = node->item->childCount() > 0 ? 1 : node->children;
        return TRUE;
    });
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
    if (!pItem)
        return FALSE;
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) {
        _TREEITEM* node = pItem->hItem;
        if (!peer.Valid(node))
            return FALSE;
        if (pItem->mask & TVIF_TEXT) {
            // The flag is set before the text, because changing the text makes the view ask
            // TreeItem::data, which looks at the flag. A fixed text given later ends the callback.
            node->textCallback = platform::ui::IsTextCallback(pItem->pszText);
            node->item->setText(0, node->textCallback ? QString() : platform::ui::ToQString(pItem->pszText));
        }
        if (pItem->mask & TVIF_PARAM)
            node->param = pItem->lParam;
        if (pItem->mask & TVIF_IMAGE)
            node->image = pItem->iImage;
        if (pItem->mask & TVIF_SELECTEDIMAGE)
            node->selectedImage = pItem->iSelectedImage;
        if (pItem->mask & TVIF_CHILDREN)
            node->children = pItem->cChildren;
        if (pItem->mask & TVIF_STATE) {
            const UINT mask = pItem->stateMask;
            // Selection and expansion are not plain bits: they go through Select and Expand, so
            // the parent is asked and the widget follows.
            if ((mask & TVIS_SELECTED) && (pItem->state & TVIS_SELECTED))
                peer.Select(node, TVC_UNKNOWN);
            if (mask & TVIS_EXPANDED)
                peer.Expand(node, (pItem->state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
            const UINT plain = mask & ~(TVIS_SELECTED | TVIS_EXPANDED);
            const UINT overlay = node->state & TVIS_OVERLAYMASK;
            // Only masked bits change: state 0x1010 with mask 0xF000 and new value 0x2000 becomes
            // 0x2010, so the item is checked and stays bold.
            node->state = (node->state & ~plain) | (pItem->state & plain);
            // The overlay is drawn through TreeItem::data, and Qt cannot know that the node
            // changed, so the view has to be told.
            if ((node->state & TVIS_OVERLAYMASK) != overlay)
                static_cast<TreeItem*>(node->item)->ImageChanged();
        }
        peer.Show(node);
        return TRUE;
    });
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    return OnTree(m_hWnd, CString(), [&](TreePeer& peer) {
        return peer.Valid(hItem) ? platform::ui::FromQString(hItem->item->text(0)) : CString();
    });
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    return OnTree(m_hWnd, DWORD_PTR{0}, [&](TreePeer& peer) {
        return peer.Valid(hItem) ? static_cast<DWORD_PTR>(hItem->param) : DWORD_PTR{0};
    });
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    if (!GetItem(&item))
        return FALSE;
    // The outputs are written only on success; for an unknown item the caller's values stay.
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_STATE;
    item.stateMask = nStateMask;
    // Zero stands both for an unknown item and for an item with none of the asked bits set.
    return GetItem(&item) ? item.state : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    // Gives 0x2000 for checked and 0x1000 for unchecked. Going through SetItem makes Show update
    // the box.
    return SetItemState(hItem, static_cast<UINT>(fCheck ? 2 : 1) << 12, TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    if (!lpRect)
        return FALSE;
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) {
        if (!peer.Valid(hItem))
            return FALSE;
        QRect rect = peer.m_tree->visualItemRect(hItem->item);
        // Qt gives an empty rectangle for an item inside a closed parent; such an item has no
        // place on screen.
        if (rect.isEmpty())
            return FALSE;
        if (bTextOnly)
            rect = peer.LabelRect(hItem);
        else
            rect = QRect(0, rect.top(), peer.ClientWidget()->width(), rect.height());
        *lpRect = platform::ui::FromQRect(rect);
        return TRUE;
    });
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    return OnTree(m_hWnd, HTREEITEM{}, [&](TreePeer& peer) { return peer.Hit(QPoint(pt.x, pt.y), pFlags); });
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
    if (!pHitTestInfo)
        return nullptr;
    pHitTestInfo->hItem = HitTest(CPoint(pHitTestInfo->pt), &pHitTestInfo->flags);
    return pHitTestInfo->hItem;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
    return OnTree(m_hWnd, static_cast<CEdit*>(nullptr), [&](TreePeer& peer) { return peer.EditLabel(hItem); });
}

CEdit* CTreeCtrl::GetEditControl() const {
    return OnTree(m_hWnd, static_cast<CEdit*>(nullptr), [](TreePeer& peer) { return peer.m_edit; });
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL fCancelWithoutSave) {
    CEdit* edit = GetEditControl();
    if (!edit)
        return FALSE;
    // The parameter means cancel while EndLabelEdit takes save, so it is inverted.
    platform::ui::RunOnGuiThread([&] { platform::ui::EndLabelEdit(edit, !fCancelWithoutSave); });
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    return OnTree(m_hWnd, static_cast<CImageList*>(nullptr), [&](TreePeer& peer) -> CImageList* {
        if (nImageListType < 0 || nImageListType > 2)
            return nullptr;
        // The previous list is handed back because the caller still owns it and may want to
        // restore or delete it.
        CImageList* old = peer.m_images[nImageListType];
        peer.m_images[nImageListType] = pImageList;
        int cx = 0;
        int cy = 0;
        // Only the normal list sets the icon size; a null list leaves the size as it was.
        if (nImageListType == TVSIL_NORMAL && peer.m_tree && pImageList &&
            ImageList_GetIconSize(pImageList->m_hImageList, &cx, &cy))
            peer.m_tree->setIconSize(QSize(cx, cy));
        if (peer.m_tree)
            peer.m_tree->viewport()->update();
        return old;
    });
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    return OnTree(m_hWnd, static_cast<CImageList*>(nullptr), [&](TreePeer& peer) -> CImageList* {
        return nImageListType >= 0 && nImageListType <= 2 ? peer.m_images[nImageListType] : nullptr;
    });
}

UINT CTreeCtrl::GetIndent() const {
    return OnTree(m_hWnd, UINT{0}, [](TreePeer& peer) { return static_cast<UINT>(peer.m_tree->indentation()); });
}

void CTreeCtrl::SetIndent(UINT nIndent) {
    OnTree(m_hWnd, 0, [&](TreePeer& peer) {
        peer.m_tree->setIndentation(static_cast<int>(nIndent));
        return 0;
    });
}

int CTreeCtrl::GetItemHeight() const {
    return OnTree(m_hWnd, 0, [](TreePeer& peer) {
        QTreeWidgetItem* root = peer.m_tree->invisibleRootItem();
        // The first item's real height is used if there is one. An empty tree gives an estimate: a
        // font 16 pixels high yields 20.
        if (root->childCount() > 0)
            return peer.m_tree->visualItemRect(root->child(0)).height();
        return QFontMetrics(peer.m_tree->font()).height() + 4;
    });
}

UINT CTreeCtrl::GetVisibleCount() const {
    const int height = GetItemHeight();
    CRect client;
    GetClientRect(&client);
    // Counts whole rows that fit, not items present: a client height of 205 with rows of 20 gives
    // 10. The test avoids a division by zero.
    return height > 0 ? static_cast<UINT>(client.Height() / height) : 0;
}

COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return platform::ui::SwapTreeColor(m_hWnd, QPalette::Base, clr); }

COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return platform::ui::SwapTreeColor(m_hWnd, QPalette::Text, clr); }

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
    return OnTree(m_hWnd, FALSE, [&](TreePeer& peer) {
        if (hItem && hItem != TVI_ROOT && !peer.Valid(hItem))
            return FALSE;
        QTreeWidgetItem* container = peer.Container(hItem);
        // Sorts the direct children only. The items are taken out and put back, not made anew, so
        // handles stay good.
        QList<QTreeWidgetItem*> children = container->takeChildren();
        // The same comparison as in Insert, so TVI_SORT can continue in the sorted list. Being
        // stable, the sort keeps items with equal texts in their order.
        std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
        });
        container->addChildren(children);
        return TRUE;
    });
}
