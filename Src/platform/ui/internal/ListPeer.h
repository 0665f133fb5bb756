#pragma once
// The list view's peer over a QTreeView and a model of our own: rows keep their texts, data and
// states (the control's truth); Qt's selection follows them and user changes come back as
// LVN_ITEMCHANGED notifications. Internal to platform/ui.

#include "platform/ui/ListCtrl.h"
#include "platform/ui/LabelEdit.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace platform::ui {

struct Column {
    QString text;
    int fmt = LVCFMT_LEFT;
    int width = 100;
    int subItem = 0;
};

struct Row {
    QStringList texts;
    // Sub-items whose text the parent gives when asked (LPSTR_TEXTCALLBACK); empty for none.
    std::vector<bool> callbacks;
    LPARAM param = 0;
    UINT state = 0;
    int image = -1;
    int indent = 0;

    bool Callback(int column) const {
        return column >= 0 && column < static_cast<int>(callbacks.size()) && callbacks[static_cast<size_t>(column)];
    }
    // A sub-item's text, or its mark as the parent's (LPSTR_TEXTCALLBACK).
    void SetText(int column, LPCWSTR text) {
        const bool callback = text == LPSTR_TEXTCALLBACKW;
        if (callback || column < static_cast<int>(callbacks.size())) {
            if (column >= static_cast<int>(callbacks.size()))
                callbacks.resize(static_cast<size_t>(column) + 1);
            callbacks[static_cast<size_t>(column)] = callback;
        }
        if (callback) {
            if (column < texts.size())
                texts[column] = QString();
            return;
        }
        while (texts.size() <= column)
            texts << QString();
        texts[column] = ToQString(text);
    }
};

class ListPeer;
ListPeer* List(HWND hwnd);

class ListModel : public QAbstractTableModel {
public:
    explicit ListModel(ListPeer& peer) : m_peer(peer) {}
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveColumns;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

private:
    ListPeer& m_peer;
};

// Custom draw: the parent may change colours per item and sub-item, or draw them itself.
class CustomDrawDelegate : public QStyledItemDelegate {
public:
    explicit CustomDrawDelegate(ListPeer& peer) : m_peer(peer) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ListPeer& m_peer;
};

// The paint of the list starts a new custom-draw cycle.
class CycleFilter : public QObject {
public:
    explicit CycleFilter(ListPeer& peer) : m_peer(peer) {}
    bool eventFilter(QObject*, QEvent* event) override;

private:
    ListPeer& m_peer;
};

class ListPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    // Hidden while the rows and columns still exist: hiding makes the view ask the model.
    ~ListPeer() override {
        if (QWidget* widget = m_widget.data())
            widget->hide();
        // The view is deleted later: from now on it reaches no more into this peer.
        for (const QMetaObject::Connection& link : m_links)
            QObject::disconnect(link);
        if (m_view) {
            if (m_cycleFilter)
                m_view->viewport()->removeEventFilter(m_cycleFilter);
            m_view->setModel(nullptr);
        }
    }

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    DWORD m_exStyle = 0;
    COLORREF m_bk = CLR_NONE;
    COLORREF m_text = CLR_DEFAULT;
    COLORREF m_textBk = CLR_NONE;
    int m_selectionMark = -1;
    CImageList* m_images[3] = {nullptr, nullptr, nullptr};
    QPointer<QTreeView> m_view;
    ListModel* m_model = nullptr;
    QPointer<QObject> m_cycleFilter;
    std::vector<QMetaObject::Connection> m_links;
    bool m_syncing = false;
    // Custom draw of the paint in progress.
    bool m_cycleStarted = false;
    LRESULT m_cycleFlags = CDRF_DODEFAULT;
    // Label editing in progress.
    CEdit* m_edit = nullptr;
    int m_editing = -1;
    // The header's window, made when first asked for; while true, a header window being
    // created takes over the view's header.
    HWND m_headerHwnd = nullptr;
    bool m_adoptingHeader = false;
    // The last LVN_ODCACHEHINT range.
    int m_hintFrom = -1;
    int m_hintTo = -1;
    // While redraw is off, rows appended at the end that the model has not announced yet.
    bool m_holdRows = false;
    int m_heldRows = 0;

    // The rows the view knows of.
    int ShownRows() const { return static_cast<int>(m_rows.size()) - m_heldRows; }
    // The held rows reach the view as one insertion.
    void Announce() {
        if (m_heldRows == 0 || !m_model)
            return;
        const int first = ShownRows();
        m_model->beginInsertRows(QModelIndex(), first, static_cast<int>(m_rows.size()) - 1);
        m_heldRows = 0;
        m_model->endInsertRows();
    }
    void SetRedraw(bool on) override {
        WndPeer::SetRedraw(on);
        m_holdRows = !on && !OwnerData();
        if (on)
            Announce();
    }

    bool OwnerData() const { return Style() & LVS_OWNERDATA; }
    bool OwnerDrawn() const { return (Style() & LVS_OWNERDRAWFIXED) && (Style() & LVS_TYPEMASK) == LVS_REPORT; }

    // An item's text: the row's own, or the parent's answer to LVN_GETDISPINFO in an
    // owner-data list.
    QString ItemText(int item, int column) {
        if (!Valid(item))
            return {};
        const Row& row = m_rows[static_cast<size_t>(item)];
        if (!OwnerData() && !row.Callback(column))
            return row.texts.value(column);
        wchar_t buffer[264] = {};
        NMLVDISPINFOW info{};
        info.hdr.code = LVN_GETDISPINFO;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = item;
        info.item.iSubItem = column;
        info.item.pszText = buffer;
        info.item.cchTextMax = 260;
        info.item.lParam = row.param;
        NotifyParent(m_hwnd, info.hdr);
        // The parent may point at its own text instead of filling the buffer.
        if (!info.item.pszText || info.item.pszText == reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1)))
            return {};
        if (info.item.pszText == buffer)
            buffer[260] = L'\0';
        return QString::fromWCharArray(info.item.pszText);
    }

    // Owner-data lists: the item count; rows keep only the states, kept for surviving items.
    bool SetCount(int count) {
        count = std::max(count, 0);
        m_model->beginResetModel();
        m_rows.resize(static_cast<size_t>(count));
        m_model->endResetModel();
        if (m_selectionMark >= count)
            m_selectionMark = -1;
        m_hintFrom = m_hintTo = -1;
        ToView();
        return true;
    }

    // Before a paint: the range of items about to be asked for, when it changed.
    void CacheHint() {
        if (!OwnerData() || !m_view || m_rows.empty())
            return;
        const QModelIndex top = m_view->indexAt(QPoint(1, 1));
        if (!top.isValid())
            return;
        const QModelIndex bottom = m_view->indexAt(QPoint(1, m_view->viewport()->height() - 1));
        const int from = top.row();
        const int to = bottom.isValid() ? bottom.row() : static_cast<int>(m_rows.size()) - 1;
        if (from == m_hintFrom && to == m_hintTo)
            return;
        m_hintFrom = from;
        m_hintTo = to;
        NMLVCACHEHINT hint{};
        hint.hdr.code = LVN_ODCACHEHINT;
        hint.iFrom = from;
        hint.iTo = to;
        NotifyParent(m_hwnd, hint.hdr);
    }

    // ---- Label editing ----

    CEdit* EditLabel(int item) {
        if (m_edit)
            EndLabelEdit(m_edit, true);
        if (!Valid(item) || !m_wnd || !m_view)
            return nullptr;
        std::wstring text = ItemText(item, 0).toStdWString();
        NMLVDISPINFOW info{};
        info.hdr.code = LVN_BEGINLABELEDIT;
        info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        info.item.iItem = item;
        info.item.pszText = text.data();
        info.item.cchTextMax = static_cast<int>(text.size()) + 1;
        info.item.lParam = m_rows[static_cast<size_t>(item)].param;
        info.item.state = m_rows[static_cast<size_t>(item)].state;
        if (NotifyParent(m_hwnd, info.hdr) != 0 || !Valid(item) || !::IsWindow(m_hwnd))
            return nullptr;
        m_view->scrollTo(m_model->index(item, 0));
        QRect rect = RowRect(item, 0);
        rect.setWidth(std::max(rect.width(), 60));
        rect.adjust(0, -1, 0, 1);
        CWnd* owner = CWnd::FromHandle(m_hwnd);
        if (!owner)
            return nullptr;
        const HWND list = m_hwnd;
        m_editing = item;
        m_edit = StartLabelEdit(*owner, FromQRect(rect), CString(text.c_str()),
                                [this, list](bool commit, const CString& newText) {
                                    if (::IsWindow(list))
                                        FinishEdit(commit, newText);
                                });
        if (!m_edit)
            m_editing = -1;
        return m_edit;
    }

    void FinishEdit(bool commit, const CString& newText) {
        const int item = m_editing;
        m_edit = nullptr;
        m_editing = -1;
        if (!Valid(item))
            return;
        std::wstring text(newText.GetString());
        NMLVDISPINFOW info{};
        info.hdr.code = LVN_ENDLABELEDIT;
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = item;
        info.item.pszText = commit ? text.data() : nullptr;
        info.item.cchTextMax = static_cast<int>(text.size()) + 1;
        info.item.lParam = m_rows[static_cast<size_t>(item)].param;
        const LRESULT accepted = NotifyParent(m_hwnd, info.hdr);
        if (commit && accepted && Valid(item) && !OwnerData()) {
            m_rows[static_cast<size_t>(item)].SetText(0, newText.GetString());
            Refresh(item);
        }
    }

    // ---- Owner draw ----

    // Draws a whole row through the parent's WM_DRAWITEM (else the control's DrawItem), on an
    // image of the row in the list's background that then goes onto the view.
    void DrawRow(QPainter* painter, int item) {
        const QRect rect = RowRect(item, -1);
        if (rect.isEmpty())
            return;
        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(m_view ? m_view->palette().color(QPalette::Base) : QColor(Qt::white));
        HDC dc = CreateDcOnImage(&image);
        if (!dc)
            return;
        ::SetViewportOrgEx(dc, -rect.left(), -rect.top(), nullptr);
        const Row& row = m_rows[static_cast<size_t>(item)];
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTVIEW;
        draw.CtlID = static_cast<UINT>(ControlId());
        draw.itemID = static_cast<UINT>(item);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ((row.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                         ((row.state & LVIS_FOCUSED) ? ODS_FOCUS : 0) |
                         (m_widget && !m_widget->isEnabled() ? ODS_DISABLED : 0);
        draw.hwndItem = m_hwnd;
        draw.hDC = dc;
        draw.rcItem = FromQRect(rect);
        draw.itemData = static_cast<ULONG_PTR>(row.param);
        if (HWND parent = ::GetParent(m_hwnd))
            ::SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        ::DeleteDC(dc);
        painter->drawImage(rect.topLeft(), image);
    }

    QWidget* ClientWidget() const override { return m_view ? m_view->viewport() : m_widget.data(); }
    bool NativePaint() const override { return true; }
    bool Valid(int item) const { return item >= 0 && item < static_cast<int>(m_rows.size()); }
    bool Checkboxes() const { return m_exStyle & LVS_EX_CHECKBOXES; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_view = new QTreeView(parent);
        m_model = new ListModel(*this);
        m_model->setParent(m_view);
        m_view->setModel(m_model);
        m_view->setRootIsDecorated(false);
        m_view->setItemsExpandable(false);
        m_view->setUniformRowHeights(true);
        m_view->setAllColumnsShowFocus(true);
        m_view->setSortingEnabled(false);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The view owns its delegate and filter (the view does not take them over by itself).
        auto* delegate = new CustomDrawDelegate(*this);
        delegate->setParent(m_view);
        m_view->setItemDelegate(delegate);
        auto* filter = new CycleFilter(*this);
        filter->setParent(m_view);
        m_view->viewport()->installEventFilter(filter);
        m_cycleFilter = filter;
        m_view->header()->setStretchLastSection(false);
        m_view->header()->setSectionsClickable(true);
        m_view->header()->setSectionsMovable(false);
        // The headings stay in the list's font when rows are selected (no bold sections).
        m_view->header()->setHighlightSections(false);
        ApplyStyle(static_cast<DWORD>(cs.style));
        m_links.push_back(QObject::connect(m_view->header(), &QHeaderView::sectionClicked, m_view, [this](int section) {
            NMLISTVIEW info{};
            info.hdr.code = LVN_COLUMNCLICK;
            info.iItem = -1;
            info.iSubItem = section;
            NotifyParent(m_hwnd, info.hdr);
        }));
        m_links.push_back(QObject::connect(m_view->header(), &QHeaderView::sectionResized, m_view,
                                           [this](int section, int, int size) {
                                               if (section >= 0 && section < static_cast<int>(m_columns.size()))
                                                   m_columns[section].width = size;
                                           }));
        m_links.push_back(QObject::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, m_view,
                                           [this] { FromView(); }));
        m_links.push_back(QObject::connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, m_view,
                                           [this] { FromView(); }));
        return m_view;
    }

    void ApplyStyle(DWORD style) override {
        if (!m_view)
            return;
        m_view->setHeaderHidden((style & LVS_NOCOLUMNHEADER) || (style & LVS_TYPEMASK) != LVS_REPORT);
        m_view->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
        m_view->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    }

    void FocusChanged(bool gained) override {
        NMHDR header{};
        header.code = gained ? NM_SETFOCUS : NM_KILLFOCUS;
        NotifyParent(m_hwnd, header);
    }

    // ---- States ----

    // LVN_ITEMCHANGING or LVN_ITEMCHANGED; the parent's answer.
    LRESULT SendChange(UINT code, int item, UINT oldState, UINT newState, UINT changed) {
        NMLISTVIEW info{};
        info.hdr.code = code;
        info.iItem = item;
        info.uOldState = oldState;
        info.uNewState = newState;
        info.uChanged = changed;
        info.lParam = Valid(item) ? m_rows[static_cast<size_t>(item)].param : 0;
        return NotifyParent(m_hwnd, info.hdr);
    }
    void NotifyChange(int item, UINT oldState, UINT newState, UINT changed) {
        SendChange(LVN_ITEMCHANGED, item, oldState, newState, changed);
    }
    // A non-zero answer to LVN_ITEMCHANGING keeps the item as it is.
    bool AskChange(int item, UINT oldState, UINT newState, UINT changed) {
        return SendChange(LVN_ITEMCHANGING, item, oldState, newState, changed) == 0;
    }

    // The user changed Qt's selection or current row: rows take it over, with notifications.
    void FromView() {
        if (m_syncing)
            return;
        const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
        QItemSelectionModel* selection = m_view->selectionModel();
        std::vector<std::pair<int, UINT>> changes;
        for (int i = 0; i < ShownRows(); ++i) {
            UINT state = m_rows[static_cast<size_t>(i)].state & ~(LVIS_SELECTED | LVIS_FOCUSED);
            if (selection->isRowSelected(i, QModelIndex()))
                state |= LVIS_SELECTED;
            if (i == current)
                state |= LVIS_FOCUSED;
            if (state != m_rows[static_cast<size_t>(i)].state)
                changes.emplace_back(i, state);
        }
        // Items losing their state report first, as the control does.
        std::stable_sort(changes.begin(), changes.end(), [this](const auto& a, const auto& b) {
            const bool aLoses = (m_rows[static_cast<size_t>(a.first)].state & ~a.second) != 0;
            const bool bLoses = (m_rows[static_cast<size_t>(b.first)].state & ~b.second) != 0;
            return aLoses && !bLoses;
        });
        for (const auto& [item, state] : changes) {
            if (!Valid(item))
                continue;
            const UINT old = m_rows[static_cast<size_t>(item)].state;
            m_rows[static_cast<size_t>(item)].state = state;
            if ((state & LVIS_SELECTED) && !(old & LVIS_SELECTED))
                m_selectionMark = item;
            NotifyChange(item, old, state, LVIF_STATE);
        }
    }

    // Rows' selection and focus shown in Qt's selection.
    void ToView() {
        if (!m_view)
            return;
        Announce();
        m_syncing = true;
        QItemSelectionModel* selection = m_view->selectionModel();
        QItemSelection selected;
        int current = -1;
        for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
            if (m_rows[static_cast<size_t>(i)].state & LVIS_SELECTED)
                selected.select(m_model->index(i, 0), m_model->index(i, std::max(0, m_model->columnCount({}) - 1)));
            if (m_rows[static_cast<size_t>(i)].state & LVIS_FOCUSED)
                current = i;
        }
        selection->select(selected, QItemSelectionModel::ClearAndSelect);
        selection->setCurrentIndex(current >= 0 ? m_model->index(current, 0) : QModelIndex(),
                                   QItemSelectionModel::NoUpdate);
        m_syncing = false;
    }

    bool SetState(int item, UINT state, UINT mask) {
        if (item == -1) {
            bool all = true;
            for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
                all = SetState(i, state, mask) && all;
            return all;
        }
        if (!Valid(item))
            return false;
        Row& row = m_rows[static_cast<size_t>(item)];
        UINT newState = (row.state & ~mask) | (state & mask);
        if ((mask & LVIS_SELECTED) && (newState & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) {
            for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
                if (i != item && (m_rows[static_cast<size_t>(i)].state & LVIS_SELECTED))
                    SetState(i, 0, LVIS_SELECTED);
        }
        if ((mask & LVIS_FOCUSED) && (newState & LVIS_FOCUSED)) {
            for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
                if (i != item && (m_rows[static_cast<size_t>(i)].state & LVIS_FOCUSED))
                    SetState(i, 0, LVIS_FOCUSED);
        }
        const UINT old = row.state;
        if (newState == old)
            return true;
        if (!AskChange(item, old, newState, LVIF_STATE))
            return false;
        row.state = newState;
        if ((newState & LVIS_SELECTED) && !(old & LVIS_SELECTED))
            m_selectionMark = item;
        ToView();
        if ((newState ^ old) & LVIS_STATEIMAGEMASK)
            Refresh(item);
        NotifyChange(item, old, newState, LVIF_STATE);
        return true;
    }

    void Refresh(int item) {
        if (m_model && item >= 0 && item < ShownRows())
            emit m_model->dataChanged(m_model->index(item, 0),
                                      m_model->index(item, std::max(0, m_model->columnCount({}) - 1)));
    }

    // ---- Items ----

    int Insert(const LVITEM& item) {
        if (item.iSubItem != 0)
            return -1;
        int at = std::clamp(item.iItem, 0, static_cast<int>(m_rows.size()));
        Row row;
        row.texts = QStringList(QString());
        if (item.mask & LVIF_TEXT)
            row.SetText(0, item.pszText);
        if (item.mask & LVIF_PARAM)
            row.param = item.lParam;
        if (item.mask & LVIF_STATE)
            row.state = item.state & item.stateMask;
        // As the system's list: with check boxes a new row starts unchecked (state image 1).
        if (Checkboxes() && !(row.state & LVIS_STATEIMAGEMASK))
            row.state |= INDEXTOSTATEIMAGEMASK(1);
        if (item.mask & LVIF_IMAGE)
            row.image = item.iImage;
        if (item.mask & LVIF_INDENT)
            row.indent = item.iIndent;
        if (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
            const bool descending = Style() & LVS_SORTDESCENDING;
            at = 0;
            while (at < static_cast<int>(m_rows.size())) {
                const int order =
                    m_rows[static_cast<size_t>(at)].texts.value(0).compare(row.texts[0], Qt::CaseInsensitive);
                if (descending ? order < 0 : order > 0)
                    break;
                ++at;
            }
        }
        if (m_holdRows && at == static_cast<int>(m_rows.size())) {
            // Redraw is off: the view learns of the appended rows in one change when it comes on.
            m_rows.push_back(std::move(row));
            ++m_heldRows;
        } else {
            Announce();
            m_model->beginInsertRows(QModelIndex(), at, at);
            m_rows.insert(m_rows.begin() + at, std::move(row));
            m_model->endInsertRows();
        }
        const Row& added = m_rows[static_cast<size_t>(at)];
        // Qt's selection follows the rows it already has; only a new row's own state is to show
        // (going over every row here made filling a long list quadratic).
        if (added.state & (LVIS_SELECTED | LVIS_FOCUSED))
            ToView();
        NMLISTVIEW info{};
        info.hdr.code = LVN_INSERTITEM;
        info.iItem = at;
        info.lParam = added.param;
        NotifyParent(m_hwnd, info.hdr);
        return at;
    }

    bool Delete(int item) {
        if (!Valid(item))
            return false;
        NMLISTVIEW info{};
        info.hdr.code = LVN_DELETEITEM;
        info.iItem = item;
        info.lParam = m_rows[static_cast<size_t>(item)].param;
        NotifyParent(m_hwnd, info.hdr);
        if (!Valid(item))
            return false;
        m_model->beginRemoveRows(QModelIndex(), item, item);
        m_rows.erase(m_rows.begin() + item);
        m_model->endRemoveRows();
        if (m_selectionMark == item)
            m_selectionMark = -1;
        else if (m_selectionMark > item)
            --m_selectionMark;
        ToView();
        return true;
    }

    bool DeleteAll() {
        NMLISTVIEW all{};
        all.hdr.code = LVN_DELETEALLITEMS;
        all.iItem = -1;
        // TRUE from the parent: no LVN_DELETEITEM per item.
        const bool quiet = NotifyParent(m_hwnd, all.hdr) != 0;
        if (!quiet) {
            for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
                NMLISTVIEW info{};
                info.hdr.code = LVN_DELETEITEM;
                info.iItem = i;
                info.lParam = m_rows[static_cast<size_t>(i)].param;
                NotifyParent(m_hwnd, info.hdr);
            }
        }
        m_model->beginResetModel();
        m_rows.clear();
        m_heldRows = 0;
        m_model->endResetModel();
        m_selectionMark = -1;
        return true;
    }

    bool SetItem(const LVITEM& item) {
        if (!Valid(item.iItem) || item.iSubItem < 0 ||
            item.iSubItem >= std::max<int>(1, static_cast<int>(m_columns.size())))
            return false;
        Row& row = m_rows[static_cast<size_t>(item.iItem)];
        if (item.mask & LVIF_TEXT) {
            row.SetText(item.iSubItem, item.pszText);
            Refresh(item.iItem);
        }
        if (item.iSubItem != 0)
            return true;
        if (item.mask & LVIF_PARAM) {
            const LPARAM oldParam = row.param;
            row.param = item.lParam;
            if (oldParam != item.lParam)
                NotifyChange(item.iItem, row.state, row.state, LVIF_PARAM);
        }
        if (item.mask & LVIF_IMAGE)
            row.image = item.iImage;
        if (item.mask & LVIF_INDENT)
            row.indent = item.iIndent;
        if (item.mask & LVIF_STATE)
            return SetState(item.iItem, item.state, item.stateMask);
        return true;
    }

    bool GetItem(LVITEM& item) {
        if (!Valid(item.iItem))
            return false;
        const Row& row = m_rows[static_cast<size_t>(item.iItem)];
        if (item.mask & LVIF_TEXT) {
            const std::wstring text = ItemText(item.iItem, item.iSubItem).toStdWString();
            if (item.pszText && item.cchTextMax > 0) {
                platform::ui::CopyTruncated(text, item.pszText, static_cast<size_t>(item.cchTextMax));
            }
        }
        if (item.mask & LVIF_PARAM)
            item.lParam = row.param;
        if (item.mask & LVIF_STATE)
            item.state = row.state & item.stateMask;
        if (item.mask & LVIF_IMAGE)
            item.iImage = row.image;
        if (item.mask & LVIF_INDENT)
            item.iIndent = row.indent;
        return true;
    }

    // ---- Columns ----

    int InsertColumn(int at, const LVCOLUMN& column) {
        at = std::clamp(at, 0, static_cast<int>(m_columns.size()));
        Column c;
        if (column.mask & LVCF_TEXT)
            c.text = ToQString(column.pszText);
        if (column.mask & LVCF_FMT)
            c.fmt = column.fmt;
        if (column.mask & LVCF_WIDTH)
            c.width = column.cx;
        c.subItem = (column.mask & LVCF_SUBITEM) ? column.iSubItem : at;
        m_model->beginInsertColumns(QModelIndex(), at, at);
        m_columns.insert(m_columns.begin() + at, c);
        // Sub-item texts move with their column.
        if (at > 0 || !m_rows.empty())
            for (Row& row : m_rows) {
                if (at > 0 && row.texts.size() > at)
                    row.texts.insert(at, QString());
                if (at > 0 && static_cast<int>(row.callbacks.size()) > at)
                    row.callbacks.insert(row.callbacks.begin() + at, false);
            }
        m_model->endInsertColumns();
        if (m_view)
            m_view->header()->resizeSection(at, c.width >= 0 ? c.width : 100);
        return at;
    }

    bool DeleteColumn(int at) {
        if (at < 0 || at >= static_cast<int>(m_columns.size()))
            return false;
        m_model->beginRemoveColumns(QModelIndex(), at, at);
        m_columns.erase(m_columns.begin() + at);
        for (Row& row : m_rows) {
            if (row.texts.size() > at)
                row.texts.removeAt(at);
            if (static_cast<int>(row.callbacks.size()) > at)
                row.callbacks.erase(row.callbacks.begin() + at);
        }
        m_model->endRemoveColumns();
        return true;
    }

    int ColumnWidth(int at) const {
        if (at < 0 || at >= static_cast<int>(m_columns.size()))
            return 0;
        return m_view ? m_view->header()->sectionSize(at) : m_columns[static_cast<size_t>(at)].width;
    }

    bool SetColumnWidth(int at, int cx) {
        if (at < 0 || at >= static_cast<int>(m_columns.size()))
            return false;
        if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
            const QFontMetrics metrics(m_view->font());
            // The header's own need: its bold title, margins and sort mark.
            int widest = cx == LVSCW_AUTOSIZE_USEHEADER
                             ? std::max(metrics.horizontalAdvance(m_columns[static_cast<size_t>(at)].text) + 12,
                                        m_view->header()->sectionSizeHint(at))
                             : 0;
            for (int item = 0; item < static_cast<int>(m_rows.size()); ++item)
                widest = std::max(widest, metrics.horizontalAdvance(ItemText(item, at)) + 12);
            cx = widest;
        }
        m_columns[static_cast<size_t>(at)].width = cx;
        m_view->header()->resizeSection(at, cx);
        return true;
    }

    QRect RowRect(int item, int column) const {
        if (!m_view || !Valid(item))
            return QRect();
        if (column < 0) {
            QRect rect = m_view->visualRect(m_model->index(item, 0));
            for (int c = 1; c < m_model->columnCount({}); ++c)
                rect = rect.united(m_view->visualRect(m_model->index(item, c)));
            return rect;
        }
        return m_view->visualRect(m_model->index(item, column));
    }

    int HitTest(QPoint point, int* subItem, UINT* flags) const {
        const QModelIndex at = m_view ? m_view->indexAt(point) : QModelIndex();
        if (subItem)
            *subItem = at.isValid() ? at.column() : -1;
        if (flags)
            *flags = at.isValid() ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return at.isValid() ? at.row() : -1;
    }

    void Activate(UINT code, QPoint point) {
        NMITEMACTIVATE info{};
        info.hdr.code = code;
        info.iItem = HitTest(point, &info.iSubItem, nullptr);
        info.ptAction = POINT{point.x(), point.y()};
        if (Valid(info.iItem)) {
            info.lParam = m_rows[static_cast<size_t>(info.iItem)].param;
            info.uNewState = m_rows[static_cast<size_t>(info.iItem)].state;
        }
        NotifyParent(m_hwnd, info.hdr);
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case WM_SETFONT:
            // The header control takes the list's font, as it draws its headings with it.
            if (m_headerHwnd && ::IsWindow(m_headerHwnd))
                ::SendMessageW(m_headerHwnd, WM_SETFONT, wParam, lParam);
            return false;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            m_defaultReached = true;
            const QPoint point(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            const UINT code = message == WM_LBUTTONUP       ? NM_CLICK
                              : message == WM_RBUTTONUP     ? NM_RCLICK
                              : message == WM_LBUTTONDBLCLK ? NM_DBLCLK
                                                            : NM_RDBLCLK;
            Activate(code, point);
            if (message == WM_LBUTTONDBLCLK)
                Activate(LVN_ITEMACTIVATE, point);
            if (message == WM_RBUTTONUP) {
                POINT pt{point.x(), point.y()};
                ::ClientToScreen(m_hwnd, &pt);
                ::SendMessageW(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(pt.x, pt.y));
            }
            return true;
        }
        case WM_KEYDOWN: {
            m_defaultReached = true;
            NMLVKEYDOWN info{};
            info.hdr.code = LVN_KEYDOWN;
            info.wVKey = static_cast<WORD>(wParam);
            NotifyParent(m_hwnd, info.hdr);
            if (wParam == VK_RETURN) {
                NMHDR header{};
                header.code = NM_RETURN;
                NotifyParent(m_hwnd, header);
            }
            return true;
        }
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        case WM_NOTIFY: {
            // The header's notifications go on to the list's parent, as the control passes them.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header && header->hwndFrom == m_headerHwnd && m_headerHwnd)
                if (HWND parent = ::GetParent(m_hwnd))
                    *result = ::SendMessageW(parent, WM_NOTIFY, wParam, lParam);
            return true;
        }
        default: return false;
        }
    }

    // The header window over the view's own header, made on first use.
    HWND HeaderWindow();
};

WndPeer* MakeListPeer(CWnd& wnd, const CREATESTRUCTW& cs);
ListPeer* List(HWND hwnd);

// Runs fn on the list's peer on the Qt thread, the view knowing every row; `fallback` when the
// window is no list.
template <class R, class Fn>
R OnList(HWND hwnd, R fallback, Fn&& fn) {
    return OnPeerAs<ListPeer>(hwnd, fallback, [&](ListPeer& peer) {
        peer.Announce();
        return fn(peer);
    });
}
// As OnList, for what reads or changes rows without the view: rows held back while redraw is
// off stay held.
template <class R, class Fn>
R OnListRows(HWND hwnd, R fallback, Fn&& fn) {
    return OnPeerAs<ListPeer>(hwnd, fallback, std::forward<Fn>(fn));
}

}  // namespace platform::ui
