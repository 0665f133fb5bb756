// The list view over a QTreeView and a model of our own: rows keep their texts, data and
// states (the control's truth); Qt's selection follows them and user changes come back as
// LVN_ITEMCHANGED notifications.

#include "platform/ui/ListCtrl.h"

#include "platform/ui/GdiInternal.h"
#include "platform/ui/LabelEdit.h"
#include "platform/ui/UiInternal.h"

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
namespace {

struct Column {
    QString text;
    int fmt = LVCFMT_LEFT;
    int width = 100;
    int subItem = 0;
};

struct Row {
    QStringList texts;
    LPARAM param = 0;
    UINT state = 0;
    int image = -1;
    int indent = 0;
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

    bool OwnerData() const { return Style() & LVS_OWNERDATA; }
    bool OwnerDrawn() const { return (Style() & LVS_OWNERDRAWFIXED) && (Style() & LVS_TYPEMASK) == LVS_REPORT; }

    // An item's text: the row's own, or the parent's answer to LVN_GETDISPINFO in an
    // owner-data list.
    QString ItemText(int item, int column) {
        if (!Valid(item))
            return {};
        if (!OwnerData())
            return m_rows[static_cast<size_t>(item)].texts.value(column);
        wchar_t buffer[264] = {};
        NMLVDISPINFOW info{};
        info.hdr.code = LVN_GETDISPINFO;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = item;
        info.item.iSubItem = column;
        info.item.pszText = buffer;
        info.item.cchTextMax = 260;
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
        m_edit = StartLabelEdit(*owner, FromQRect(rect), CString(text.c_str()), [this, list](bool commit, const CString& newText) {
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
            Row& row = m_rows[static_cast<size_t>(item)];
            if (row.texts.isEmpty())
                row.texts << QString();
            row.texts[0] = ToQString(newText);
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
        draw.itemState = ((row.state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((row.state & LVIS_FOCUSED) ? ODS_FOCUS : 0) |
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
        m_view->setItemDelegate(new CustomDrawDelegate(*this));
        m_view->viewport()->installEventFilter(new CycleFilter(*this));
        m_view->header()->setStretchLastSection(false);
        m_view->header()->setSectionsClickable(true);
        m_view->header()->setSectionsMovable(false);
        ApplyStyle(static_cast<DWORD>(cs.style));
        QObject::connect(m_view->header(), &QHeaderView::sectionClicked, m_view, [this](int section) {
            NMLISTVIEW info{};
            info.hdr.code = LVN_COLUMNCLICK;
            info.iItem = -1;
            info.iSubItem = section;
            NotifyParent(m_hwnd, info.hdr);
        });
        QObject::connect(m_view->header(), &QHeaderView::sectionResized, m_view, [this](int section, int, int size) {
            if (section >= 0 && section < static_cast<int>(m_columns.size()))
                m_columns[section].width = size;
        });
        QObject::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, m_view, [this] { FromView(); });
        QObject::connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, m_view, [this] { FromView(); });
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
        for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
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
        selection->setCurrentIndex(current >= 0 ? m_model->index(current, 0) : QModelIndex(), QItemSelectionModel::NoUpdate);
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
        if (m_model && Valid(item))
            emit m_model->dataChanged(m_model->index(item, 0), m_model->index(item, std::max(0, m_model->columnCount({}) - 1)));
    }

    // ---- Items ----

    int Insert(const LVITEM& item) {
        if (item.iSubItem != 0)
            return -1;
        int at = std::clamp(item.iItem, 0, static_cast<int>(m_rows.size()));
        Row row;
        row.texts = QStringList(QString());
        if (item.mask & LVIF_TEXT)
            row.texts[0] = ToQString(item.pszText);
        if (item.mask & LVIF_PARAM)
            row.param = item.lParam;
        if (item.mask & LVIF_STATE)
            row.state = item.state & item.stateMask;
        if (item.mask & LVIF_IMAGE)
            row.image = item.iImage;
        if (item.mask & LVIF_INDENT)
            row.indent = item.iIndent;
        if (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
            const bool descending = Style() & LVS_SORTDESCENDING;
            at = 0;
            while (at < static_cast<int>(m_rows.size())) {
                const int order = m_rows[static_cast<size_t>(at)].texts.value(0).compare(row.texts[0], Qt::CaseInsensitive);
                if (descending ? order < 0 : order > 0)
                    break;
                ++at;
            }
        }
        m_model->beginInsertRows(QModelIndex(), at, at);
        m_rows.insert(m_rows.begin() + at, row);
        m_model->endInsertRows();
        // Qt's selection follows the rows it already has; only a new row's own state is to show
        // (going over every row here made filling a long list quadratic).
        if (row.state & (LVIS_SELECTED | LVIS_FOCUSED))
            ToView();
        NMLISTVIEW info{};
        info.hdr.code = LVN_INSERTITEM;
        info.iItem = at;
        info.lParam = row.param;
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
        m_model->endResetModel();
        m_selectionMark = -1;
        return true;
    }

    bool SetItem(const LVITEM& item) {
        if (!Valid(item.iItem) || item.iSubItem < 0 || item.iSubItem >= std::max<int>(1, static_cast<int>(m_columns.size())))
            return false;
        Row& row = m_rows[static_cast<size_t>(item.iItem)];
        if (item.mask & LVIF_TEXT) {
            while (row.texts.size() <= item.iSubItem)
                row.texts << QString();
            row.texts[item.iSubItem] = ToQString(item.pszText);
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
            for (Row& row : m_rows)
                if (at > 0 && row.texts.size() > at)
                    row.texts.insert(at, QString());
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
        for (Row& row : m_rows)
            if (row.texts.size() > at)
                row.texts.removeAt(at);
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
            int widest = cx == LVSCW_AUTOSIZE_USEHEADER ? metrics.horizontalAdvance(m_columns[static_cast<size_t>(at)].text) + 12 : 0;
            for (const Row& row : m_rows)
                widest = std::max(widest, metrics.horizontalAdvance(row.texts.value(at)) + 12);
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
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            m_defaultReached = true;
            const QPoint point(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            const UINT code = message == WM_LBUTTONUP ? NM_CLICK : message == WM_RBUTTONUP ? NM_RCLICK
                                                                 : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK;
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
        case WM_GETDLGCODE:
            *result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return true;
        case WM_NOTIFY: {
            // The header's notifications go on to the list's parent, as the control passes them.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header && header->hwndFrom == m_headerHwnd && m_headerHwnd)
                if (HWND parent = ::GetParent(m_hwnd))
                    *result = ::SendMessageW(parent, WM_NOTIFY, wParam, lParam);
            return true;
        }
        default:
            return false;
        }
    }

    // The header window over the view's own header, made on first use.
    HWND HeaderWindow();
};

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_peer.m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(m_peer.m_columns.size()));
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_peer.Valid(index.row()))
        return {};
    const Row& row = m_peer.m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return m_peer.OwnerDrawn() ? QVariant() : QVariant(m_peer.ItemText(index.row(), index.column()));
    case Qt::TextAlignmentRole: {
        if (index.column() >= static_cast<int>(m_peer.m_columns.size()))
            return {};
        const int fmt = m_peer.m_columns[static_cast<size_t>(index.column())].fmt & LVCFMT_JUSTIFYMASK;
        return QVariant::fromValue((fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    case Qt::CheckStateRole:
        if (index.column() == 0 && m_peer.Checkboxes())
            return ((row.state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        return m_peer.m_text != CLR_DEFAULT ? QVariant(ToQColor(m_peer.m_text)) : QVariant();
    case Qt::BackgroundRole:
        return m_peer.m_textBk != CLR_NONE && m_peer.m_textBk != CLR_DEFAULT ? QVariant(ToQColor(m_peer.m_textBk)) : QVariant();
    default:
        return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !m_peer.Valid(index.row()))
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    return m_peer.SetState(index.row(), INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0 && m_peer.Checkboxes())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_peer.m_columns.size()))
        return {};
    const Column& column = m_peer.m_columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return column.text;
    if (role == Qt::TextAlignmentRole) {
        const int fmt = column.fmt & LVCFMT_JUSTIFYMASK;
        return QVariant::fromValue((fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    return {};
}

void CustomDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int item = index.row();
    if (m_peer.OwnerDrawn()) {
        // The owner draws the whole row once, after the view painted every cell's background.
        if (m_peer.Valid(item) && index.column() == m_peer.m_model->columnCount({}) - 1)
            m_peer.DrawRow(painter, item);
        return;
    }
    if (!m_peer.m_cycleStarted) {
        m_peer.m_cycleStarted = true;
        NMLVCUSTOMDRAW stage{};
        stage.nmcd.hdr.code = NM_CUSTOMDRAW;
        stage.nmcd.dwDrawStage = CDDS_PREPAINT;
        stage.nmcd.rc = FromQRect(m_peer.ClientWidget()->rect());
        m_peer.m_cycleFlags = NotifyParent(m_peer.m_hwnd, stage.nmcd.hdr);
    }
    if (!(m_peer.m_cycleFlags & CDRF_NOTIFYITEMDRAW) || !m_peer.Valid(item)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const Row& row = m_peer.m_rows[static_cast<size_t>(item)];
    // The handler draws in client coordinates on a transparent image of the cell, which then
    // goes onto the view under whatever the default drawing adds.
    const QRect cell = option.rect;
    QImage image(cell.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    HDC dc = CreateDcOnImage(&image);
    if (dc)
        ::SetViewportOrgEx(dc, -cell.left(), -cell.top(), nullptr);
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = FromQRect(option.rect);
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    draw.nmcd.uItemState = ((row.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((row.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
    draw.nmcd.lItemlParam = row.param;
    draw.clrText = CLR_DEFAULT;
    draw.clrTextBk = CLR_DEFAULT;
    draw.iSubItem = 0;
    LRESULT answer = NotifyParent(m_peer.m_hwnd, draw.nmcd.hdr);
    if (answer & CDRF_NOTIFYSUBITEMDRAW) {
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        draw.iSubItem = index.column();
        answer = NotifyParent(m_peer.m_hwnd, draw.nmcd.hdr);
    }
    if (dc)
        ::DeleteDC(dc);
    if (!cell.isEmpty())
        painter->drawImage(cell.topLeft(), image);
    if (!(answer & CDRF_SKIPDEFAULT)) {
        QStyleOptionViewItem adjusted(option);
        if (draw.clrTextBk != CLR_DEFAULT && draw.clrTextBk != CLR_NONE)
            painter->fillRect(option.rect, ToQColor(draw.clrTextBk));
        if (draw.clrText != CLR_DEFAULT)
            adjusted.palette.setColor(QPalette::Text, ToQColor(draw.clrText));
        QStyledItemDelegate::paint(painter, adjusted, index);
    }
}

bool CycleFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        m_peer.m_cycleStarted = false;
        m_peer.CacheHint();
    }
    return false;
}

WndPeer* MakeListPeer(CWnd& wnd, const CREATESTRUCTW& cs) { return new ListPeer(wnd, cs); }

// ---- Header ----

class HeaderPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    bool NativePaint() const override { return true; }
    QWidget* ClientWidget() const override { return m_header ? m_header->viewport() : m_widget.data(); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        ListPeer* list = cs.hwndParent ? List(cs.hwndParent) : nullptr;
        if (list && list->m_adoptingHeader && list->m_view) {
            m_list = list;
            m_header = list->m_view->header();
        } else {
            m_header = new QHeaderView(Qt::Horizontal, parent);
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
        const int x = static_cast<SHORT>(LOWORD(lParam));
        switch (message) {
        case WM_LBUTTONDOWN: {
            const int section = DividerAt(x);
            if (section >= 0 && m_header->sectionResizeMode(section) == QHeaderView::Interactive) {
                // A non-zero answer keeps the width: Qt never sees the press.
                if (SendTrack(HDN_BEGINTRACK, section) != 0)
                    return true;
                m_tracking = section;
            }
            m_defaultReached = true;
            return true;
        }
        case WM_LBUTTONUP:
            m_defaultReached = true;
            if (m_tracking >= 0) {
                const int section = m_tracking;
                m_tracking = -1;
                SendTrack(HDN_ENDTRACK, section);
            }
            return true;
        default:
            return false;
        }
    }

    // Items: the view's columns for a list's header, else the header's own model.
    int Count() const { return m_header ? m_header->count() : 0; }
    QString Text(int at) const { return m_header->model()->headerData(at, Qt::Horizontal).toString(); }
    void Ensure() {
        const size_t count = static_cast<size_t>(std::max(Count(), 0));
        m_params.resize(count, 0);
        m_formats.resize(count, HDF_STRING);
        m_images.resize(count, 0);
    }

    QPointer<QHeaderView> m_header;
    QStandardItemModel* m_model = nullptr;
    ListPeer* m_list = nullptr;
    int m_tracking = -1;
    std::vector<LPARAM> m_params;
    std::vector<int> m_formats;
    std::vector<int> m_images;
};

HWND ListPeer::HeaderWindow() {
    if (m_headerHwnd && ::IsWindow(m_headerHwnd))
        return m_headerHwnd;
    m_headerHwnd = nullptr;
    if (!m_view || !m_wnd)
        return nullptr;
    QHeaderView* header = m_view->header();
    const QRect at = header->geometry();
    CWnd* wnd = MakeAutoDelete<CHeaderCtrl>();
    m_adoptingHeader = true;
    const BOOL made = wnd->CreateEx(0, WC_HEADER, nullptr, WS_CHILD | (header->isVisible() ? WS_VISIBLE : 0), at.x(), at.y(),
                                    at.width(), at.height(), m_hwnd, nullptr);
    m_adoptingHeader = false;
    if (!made) {
        delete wnd;
        return nullptr;
    }
    // A control class of the program may subclass the header (SubclassWindow).
    MarkReplaceable(wnd);
    m_headerHwnd = wnd->m_hWnd;
    return m_headerHwnd;
}

const bool g_registered = [] {
    RegisterControlClass(WC_LISTVIEW, &MakeListPeer, &MakeAutoDelete<CListCtrl>);
    RegisterControlClass(WC_HEADER, &MakePeer<HeaderPeer>, &MakeAutoDelete<CHeaderCtrl>);
    return true;
}();

ListPeer* List(HWND hwnd) { return PeerAs<ListPeer>(hwnd); }

// Runs fn on the list's peer on the Qt thread; `fallback` when the window is no list.
template <class R, class Fn>
R OnList(HWND hwnd, R fallback, Fn&& fn) {
    return OnPeerAs<ListPeer>(hwnd, fallback, std::forward<Fn>(fn));
}

}  // namespace

}  // namespace platform::ui

using platform::ui::OnList;
using platform::ui::ListPeer;

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    return OnList(m_hWnd, DWORD{0}, [&](ListPeer& peer) {
        const DWORD previous = peer.m_exStyle;
        peer.m_exStyle = dwNewStyle;
        if (peer.m_view) {
            peer.m_view->header()->setSectionsMovable(dwNewStyle & LVS_EX_HEADERDRAGDROP);
            peer.m_view->setStyleSheet((dwNewStyle & LVS_EX_GRIDLINES)
                                           ? QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }")
                                           : QString());
            peer.m_model->layoutChanged();
        }
        return previous;
    });
}

DWORD CListCtrl::GetExtendedStyle() const {
    return OnList(m_hWnd, DWORD{0}, [](ListPeer& peer) { return peer.m_exStyle; });
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    if (!pColumn)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) { return peer.InsertColumn(nCol, *pColumn); });
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.DeleteColumn(nCol) ? TRUE : FALSE; });
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    if (!pColumn)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (nCol < 0 || nCol >= static_cast<int>(peer.m_columns.size()))
            return FALSE;
        const platform::ui::Column& column = peer.m_columns[static_cast<size_t>(nCol)];
        if (pColumn->mask & LVCF_FMT)
            pColumn->fmt = column.fmt;
        if (pColumn->mask & LVCF_WIDTH)
            pColumn->cx = peer.ColumnWidth(nCol);
        if (pColumn->mask & LVCF_SUBITEM)
            pColumn->iSubItem = column.subItem;
        if (pColumn->mask & LVCF_ORDER)
            pColumn->iOrder = peer.m_view ? peer.m_view->header()->visualIndex(nCol) : nCol;
        if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
            const std::wstring text = column.text.toStdWString();
            platform::ui::CopyTruncated(text, pColumn->pszText, static_cast<size_t>(pColumn->cchTextMax));
        }
        return TRUE;
    });
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    if (!pColumn)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (nCol < 0 || nCol >= static_cast<int>(peer.m_columns.size()))
            return FALSE;
        platform::ui::Column& column = peer.m_columns[static_cast<size_t>(nCol)];
        if (pColumn->mask & LVCF_TEXT)
            column.text = platform::ui::ToQString(pColumn->pszText);
        if (pColumn->mask & LVCF_FMT)
            column.fmt = pColumn->fmt;
        if (pColumn->mask & LVCF_SUBITEM)
            column.subItem = pColumn->iSubItem;
        if (pColumn->mask & LVCF_WIDTH)
            peer.SetColumnWidth(nCol, pColumn->cx);
        emit peer.m_model->headerDataChanged(Qt::Horizontal, nCol, nCol);
        return TRUE;
    });
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return OnList(m_hWnd, 0, [&](ListPeer& peer) { return peer.ColumnWidth(nCol); });
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.SetColumnWidth(nCol, cx) ? TRUE : FALSE; });
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        const int count = iCount < 0 ? static_cast<int>(peer.m_columns.size()) : iCount;
        for (int visual = 0; visual < count && visual < static_cast<int>(peer.m_columns.size()); ++visual)
            piArray[visual] = peer.m_view->header()->logicalIndex(visual);
        return TRUE;
    });
}

BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        QHeaderView* header = peer.m_view->header();
        for (int visual = 0; visual < iCount && visual < header->count(); ++visual)
            header->moveSection(header->visualIndex(piArray[visual]), visual);
        return TRUE;
    });
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    const HWND header = OnList(m_hWnd, HWND{nullptr}, [](ListPeer& peer) { return peer.HeaderWindow(); });
    return header ? dynamic_cast<CHeaderCtrl*>(CWnd::FromHandle(header)) : nullptr;
}

CEdit* CListCtrl::EditLabel(int nItem) {
    return OnList(m_hWnd, static_cast<CEdit*>(nullptr), [&](ListPeer& peer) { return peer.EditLabel(nItem); });
}

CEdit* CListCtrl::GetEditControl() const {
    return OnList(m_hWnd, static_cast<CEdit*>(nullptr), [](ListPeer& peer) { return peer.m_edit; });
}

BOOL CListCtrl::CancelEditLabel() {
    return OnList(m_hWnd, FALSE, [](ListPeer& peer) {
        if (peer.m_edit)
            platform::ui::EndLabelEdit(peer.m_edit, false);
        return TRUE;
    });
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    if (!pItem)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) { return peer.Insert(*pItem); });
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.Delete(nItem) ? TRUE : FALSE; });
}

BOOL CListCtrl::DeleteAllItems() {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.DeleteAll() ? TRUE : FALSE; });
}

int CListCtrl::GetItemCount() const {
    return OnList(m_hWnd, 0, [](ListPeer& peer) { return static_cast<int>(peer.m_rows.size()); });
}

BOOL CListCtrl::SetItemCount(int nItems) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (peer.OwnerData())
            return peer.SetCount(nItems) ? TRUE : FALSE;
        peer.m_rows.reserve(static_cast<size_t>(std::max(nItems, 0)));
        return TRUE;
    });
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    if (!pItem)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.GetItem(*pItem) ? TRUE : FALSE; });
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    if (!pItem)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.SetItem(*pItem) ? TRUE : FALSE; });
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    return SetItem(nItem, nSubItem, LVIF_TEXT, lpszText, 0, 0, 0, 0);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    return OnList(m_hWnd, CString(), [&](ListPeer& peer) {
        if (!peer.Valid(nItem))
            return CString();
        return platform::ui::FromQString(peer.ItemText(nItem, nSubItem));
    });
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    const CString text = GetItemText(nItem, nSubItem);
    if (!lpszText || nLen <= 0)
        return 0;
    const int copied = std::min(text.GetLength(), nLen - 1);
    std::copy_n(text.GetString(), copied, lpszText);
    lpszText[copied] = L'\0';
    return copied;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    return OnList(m_hWnd, DWORD_PTR{0}, [&](ListPeer& peer) {
        return peer.Valid(nItem) ? static_cast<DWORD_PTR>(peer.m_rows[static_cast<size_t>(nItem)].param) : DWORD_PTR{0};
    });
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) { return peer.SetState(nItem, nState, nMask) ? TRUE : FALSE; });
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
    return pItem ? SetItemState(nItem, pItem->state, pItem->stateMask) : FALSE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return OnList(m_hWnd, UINT{0}, [&](ListPeer& peer) {
        return peer.Valid(nItem) ? peer.m_rows[static_cast<size_t>(nItem)].state & nMask : 0u;
    });
}

BOOL CListCtrl::GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) != 0 ? TRUE : FALSE; }

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        const int count = static_cast<int>(peer.m_rows.size());
        const UINT wanted = static_cast<UINT>(nFlags) & (LVNI_SELECTED | LVNI_FOCUSED);
        const int step = (nFlags & LVNI_ABOVE) ? -1 : 1;
        for (int i = nItem < 0 ? (step > 0 ? 0 : count - 1) : nItem + step; i >= 0 && i < count; i += step)
            if ((peer.m_rows[static_cast<size_t>(i)].state & wanted) == wanted)
                return i;
        return -1;
    });
}

// Positions are item index + 1, so that null ends the iteration.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<intptr_t>(first + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    const int item = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<intptr_t>(next + 1));
    return item;
}

UINT CListCtrl::GetSelectedCount() const {
    return OnList(m_hWnd, UINT{0}, [](ListPeer& peer) {
        return static_cast<UINT>(std::count_if(peer.m_rows.begin(), peer.m_rows.end(),
                                               [](const platform::ui::Row& row) { return (row.state & LVIS_SELECTED) != 0; }));
    });
}

int CListCtrl::GetSelectionMark() const {
    return OnList(m_hWnd, -1, [](ListPeer& peer) { return peer.m_selectionMark; });
}

int CListCtrl::SetSelectionMark(int iIndex) {
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        const int previous = peer.m_selectionMark;
        peer.m_selectionMark = iIndex;
        return previous;
    });
}

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    if (!pFindInfo)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        const int count = static_cast<int>(peer.m_rows.size());
        const QString text = platform::ui::ToQString(pFindInfo->psz);
        for (int n = 0; n < count; ++n) {
            const int i = nStart + 1 + n;
            if (i >= count && !(pFindInfo->flags & LVFI_WRAP))
                break;
            const platform::ui::Row& row = peer.m_rows[static_cast<size_t>(i % count)];
            if ((pFindInfo->flags & LVFI_PARAM) && row.param == pFindInfo->lParam)
                return i % count;
            if (pFindInfo->flags & (LVFI_STRING | LVFI_PARTIAL)) {
                const QString first = row.texts.value(0);
                const bool match = (pFindInfo->flags & LVFI_PARTIAL) ? first.startsWith(text, Qt::CaseInsensitive)
                                                                      : first.compare(text, Qt::CaseInsensitive) == 0;
                if (match)
                    return i % count;
            }
        }
        return -1;
    });
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (!peer.Valid(nItem))
            return FALSE;
        peer.m_view->scrollTo(peer.m_model->index(nItem, 0));
        return TRUE;
    });
}

int CListCtrl::GetTopIndex() const {
    return OnList(m_hWnd, 0, [](ListPeer& peer) {
        const QModelIndex top = peer.m_view->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    });
}

int CListCtrl::GetCountPerPage() const {
    return OnList(m_hWnd, 0, [](ListPeer& peer) {
        const int rowHeight = peer.m_rows.empty() ? peer.m_view->fontMetrics().height() + 4
                                                  : std::max(1, peer.m_view->visualRect(peer.m_model->index(0, 0)).height());
        return peer.m_view->viewport()->height() / rowHeight;
    });
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (!lpRect)
        return FALSE;
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (!peer.Valid(nItem))
            return FALSE;
        const QRect rect = nCode == LVIR_BOUNDS || nCode == LVIR_SELECTBOUNDS ? peer.RowRect(nItem, -1) : peer.RowRect(nItem, 0);
        *lpRect = platform::ui::FromQRect(rect);
        return TRUE;
    });
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int, CRect& ref) const {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        if (!peer.Valid(iItem) || iSubItem < 0 || iSubItem >= std::max<int>(1, static_cast<int>(peer.m_columns.size())))
            return FALSE;
        // Sub-item 0 stands for the whole row, as the control reports it.
        ref = platform::ui::FromQRect(iSubItem == 0 ? peer.RowRect(iItem, -1) : peer.RowRect(iItem, iSubItem));
        return TRUE;
    });
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    return OnList(m_hWnd, -1, [&](ListPeer& peer) { return peer.HitTest(QPoint(pt.x, pt.y), nullptr, pFlags); });
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    if (!pHitTestInfo)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        pHitTestInfo->iItem = peer.HitTest(QPoint(pHitTestInfo->pt.x, pHitTestInfo->pt.y), nullptr, &pHitTestInfo->flags);
        return pHitTestInfo->iItem;
    });
}

int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) {
    if (!pInfo)
        return -1;
    return OnList(m_hWnd, -1, [&](ListPeer& peer) {
        pInfo->iItem = peer.HitTest(QPoint(pInfo->pt.x, pInfo->pt.y), &pInfo->iSubItem, &pInfo->flags);
        return pInfo->iItem;
    });
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        for (int i = std::max(nFirst, 0); i <= nLast && peer.Valid(i); ++i)
            peer.Refresh(i);
        return TRUE;
    });
}

BOOL CListCtrl::Update(int nItem) { return RedrawItems(nItem, nItem); }

BOOL CListCtrl::Scroll(CSize size) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_view->horizontalScrollBar()->setValue(peer.m_view->horizontalScrollBar()->value() + size.cx);
        peer.m_view->verticalScrollBar()->setValue(peer.m_view->verticalScrollBar()->value() + size.cy / 16);
        return TRUE;
    });
}

namespace {

BOOL Sort(HWND hwnd, PFNLVCOMPARE compare, DWORD_PTR data, bool byIndex) {
    if (!compare)
        return FALSE;
    return OnList(hwnd, FALSE, [&](ListPeer& peer) {
        std::vector<size_t> order(peer.m_rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const LPARAM first = byIndex ? static_cast<LPARAM>(a) : peer.m_rows[a].param;
            const LPARAM second = byIndex ? static_cast<LPARAM>(b) : peer.m_rows[b].param;
            return compare(first, second, static_cast<LPARAM>(data)) < 0;
        });
        std::vector<platform::ui::Row> sorted;
        sorted.reserve(order.size());
        for (size_t i : order)
            sorted.push_back(peer.m_rows[i]);
        peer.m_model->beginResetModel();
        peer.m_rows = std::move(sorted);
        peer.m_model->endResetModel();
        peer.ToView();
        return TRUE;
    });
}

}  // namespace

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return Sort(m_hWnd, pfnCompare, dwData, false); }

BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return Sort(m_hWnd, pfnCompare, dwData, true); }

COLORREF CListCtrl::GetBkColor() const {
    return OnList(m_hWnd, CLR_NONE, [](ListPeer& peer) { return peer.m_bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : peer.m_bk; });
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_bk = cr;
        QPalette palette = peer.m_view->palette();
        palette.setColor(QPalette::Base, platform::ui::ToQColor(cr == CLR_NONE ? GetSysColor(COLOR_WINDOW) : cr));
        peer.m_view->setPalette(palette);
        return TRUE;
    });
}

COLORREF CListCtrl::GetTextColor() const {
    return OnList(m_hWnd, CLR_DEFAULT, [](ListPeer& peer) {
        return peer.m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : peer.m_text;
    });
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_text = cr;
        peer.m_view->viewport()->update();
        return TRUE;
    });
}

COLORREF CListCtrl::GetTextBkColor() const {
    return OnList(m_hWnd, CLR_NONE, [](ListPeer& peer) { return peer.m_textBk; });
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
    return OnList(m_hWnd, FALSE, [&](ListPeer& peer) {
        peer.m_textBk = cr;
        peer.m_view->viewport()->update();
        return TRUE;
    });
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    return OnList(m_hWnd, static_cast<CImageList*>(nullptr), [&](ListPeer& peer) {
        if (nImageListType < 0 || nImageListType > 2)
            return static_cast<CImageList*>(nullptr);
        CImageList* previous = peer.m_images[nImageListType];
        peer.m_images[nImageListType] = pImageList;
        return previous;
    });
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    return OnList(m_hWnd, static_cast<CImageList*>(nullptr), [&](ListPeer& peer) {
        return nImageListType >= 0 && nImageListType <= 2 ? peer.m_images[nImageListType] : nullptr;
    });
}

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
    return OnList(m_hWnd, 0, [&](ListPeer& peer) {
        return peer.m_view->fontMetrics().horizontalAdvance(platform::ui::ToQString(lpsz));
    });
}

// ---- CHeaderCtrl ----

namespace {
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
        if (pHeaderItem->mask & HDI_ORDER)
            pHeaderItem->iOrder = peer.m_header->visualIndex(nPos);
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
            if (peer.m_list && nPos < static_cast<int>(peer.m_list->m_columns.size())) {
                peer.m_list->m_columns[at].text = text;
                emit peer.m_list->m_model->headerDataChanged(Qt::Horizontal, nPos, nPos);
            } else if (peer.m_model) {
                peer.m_model->setHeaderData(nPos, Qt::Horizontal, text);
            }
        }
        if (pHeaderItem->mask & HDI_WIDTH)
            peer.m_header->resizeSection(nPos, pHeaderItem->cxy);
        if (pHeaderItem->mask & HDI_LPARAM)
            peer.m_params[at] = pHeaderItem->lParam;
        if (pHeaderItem->mask & HDI_IMAGE)
            peer.m_images[at] = pHeaderItem->iImage;
        if (pHeaderItem->mask & HDI_FORMAT) {
            peer.m_formats[at] = pHeaderItem->fmt;
            if (pHeaderItem->fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
                peer.m_header->setSortIndicatorShown(true);
                peer.m_header->setSortIndicator(nPos, (pHeaderItem->fmt & HDF_SORTUP) ? Qt::AscendingOrder : Qt::DescendingOrder);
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
        peer.Ensure();
        const int position = std::clamp(nPos, 0, peer.Count());
        peer.m_model->insertColumn(position);
        peer.m_params.insert(peer.m_params.begin() + position, 0);
        peer.m_formats.insert(peer.m_formats.begin() + position, HDF_STRING);
        peer.m_images.insert(peer.m_images.begin() + position, 0);
        return position;
    });
    if (at >= 0)
        SetItem(at, phdi);
    return at;
}

BOOL CHeaderCtrl::DeleteItem(int nPos) {
    return OnHeader(m_hWnd, FALSE, [&](platform::ui::HeaderPeer& peer) {
        if (!peer.m_model || nPos < 0 || nPos >= peer.Count())
            return FALSE;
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
        const int left = peer.m_header->sectionViewportPosition(nIndex);
        *lpRect = RECT{left, 0, left + peer.m_header->sectionSize(nIndex), peer.m_header->height()};
        return TRUE;
    });
}

CImageList* CHeaderCtrl::SetImageList(CImageList*) { return nullptr; }
CImageList* CHeaderCtrl::GetImageList() const { return nullptr; }
