// The list view's model, its custom-draw delegate and the start of a custom-draw cycle.

#include "platform/ui/internal/ListPeer.h"

#include <QIcon>
#include <QPixmap>

namespace platform::ui {

// Reads straight from the peer on each call, as the rest of the model does, so no copy can go
// stale. A valid parent has no rows, which keeps the model flat.
int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_peer.ShownRows(); }

int ListModel::columnCount(const QModelIndex& parent) const {
    // With no columns defined the model still reports one, so that every item keeps a cell at
    // column 0 to be shown in.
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
        // Column 0 exists even when the column vector is empty, so this check keeps the lookup
        // below within bounds.
        if (index.column() >= static_cast<int>(m_peer.m_columns.size()))
            return {};
        const int fmt = m_peer.m_columns[static_cast<size_t>(index.column())].fmt & LVCFMT_JUSTIFYMASK;
        return QVariant::fromValue((fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                                    : fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    case Qt::DecorationRole: {
        // The item's image of the small-icon list (of the large one when there is no small one).
        CImageList* images =
            m_peer.m_images[LVSIL_SMALL] != nullptr ? m_peer.m_images[LVSIL_SMALL] : m_peer.m_images[LVSIL_NORMAL];
        // Only the first column carries the image. A negative index means no image, and one at or
        // past the image count is refused before the list is asked for it.
        if (index.column() != 0 || images == nullptr || images->m_hImageList == nullptr || row.image < 0 ||
            row.image >= images->GetImageCount())
            return {};
        const QImage image = ImageListImage(images->m_hImageList, row.image);
        return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
    }
    case Qt::CheckStateRole:
        // The state image index sits in bits 12 to 15: 0x2000 >> 12 gives 2, checked, while 0x1000
        // gives 1, unchecked. An item with no state image, index 0, also reads as unchecked.
        if (index.column() == 0 && m_peer.Checkboxes())
            return ((row.state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole: return m_peer.m_text != CLR_DEFAULT ? QVariant(ToQColor(m_peer.m_text)) : QVariant();
    case Qt::BackgroundRole:
        // CLR_NONE and CLR_DEFAULT are markers rather than colours, so for them the view's own
        // background stays.
        return m_peer.m_textBk != CLR_NONE && m_peer.m_textBk != CLR_DEFAULT ? QVariant(ToQColor(m_peer.m_textBk))
                                                                             : QVariant();
    default: return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !m_peer.Valid(index.row()))
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // Checked becomes 0x2000 and unchecked 0x1000. The mask limits the change to the state image
    // bits, so selection and focus stay as they were.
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
        return QVariant::fromValue((fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                                    : fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    return {};
}

// Runs once per cell. Depending on the peer and on the parent's answers, a cell is left to the
// owner's drawing, painted by Qt alone, or offered to the parent first and then finished by Qt.
void CustomDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int item = index.row();
    // Waiting for the last column keeps later cell backgrounds from covering the owner's drawing:
    // with three columns, DrawRow runs at column 2.
    if (m_peer.OwnerDrawn()) {
        // The owner draws the whole row once, after the view painted every cell's background.
        if (m_peer.Valid(item) && index.column() == m_peer.m_model->columnCount({}) - 1)
            m_peer.DrawRow(painter, item);
        return;
    }
    // The first cell painted after CycleFilter clears the flag announces the cycle. The parent's
    // answer is kept in m_cycleFlags and governs the remaining cells of that paint.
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
    // An empty cell would give a null image, which cannot be drawn on, so each side is at least
    // one pixel.
    QImage image(cell.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    HDC dc = CreateDcOnImage(&image);
    // The shifted origin maps client coordinates onto the image: for a cell at (100, 40), client
    // point (120, 45) lands on pixel (20, 5).
    if (dc)
        ::SetViewportOrgEx(dc, -cell.left(), -cell.top(), nullptr);
    // As on Windows the handler's device context holds the list's font.
    if (dc && m_peer.Font())
        ::SelectObject(dc, m_peer.Font());
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = FromQRect(option.rect);
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    draw.nmcd.uItemState =
        ((row.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((row.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
    draw.nmcd.lItemlParam = row.param;
    // CLR_DEFAULT going in lets the code below tell a colour set by the handler from one left
    // alone.
    draw.clrText = CLR_DEFAULT;
    draw.clrTextBk = CLR_DEFAULT;
    draw.iSubItem = 0;
    LRESULT answer = NotifyParent(m_peer.m_hwnd, draw.nmcd.hdr);
    // The same structure is sent again, so colours set at the item stage carry over unless the
    // handler changes them here. The second answer replaces the first and alone decides whether
    // default drawing is skipped.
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
        // The option is const, so the text colour goes into a copy and affects this cell only.
        QStyleOptionViewItem adjusted(option);
        if (draw.clrTextBk != CLR_DEFAULT && draw.clrTextBk != CLR_NONE)
            painter->fillRect(option.rect, ToQColor(draw.clrTextBk));
        if (draw.clrText != CLR_DEFAULT)
            adjusted.palette.setColor(QPalette::Text, ToQColor(draw.clrText));
        QStyledItemDelegate::paint(painter, adjusted, index);
    }
}

// Sees the paint event before the view handles it, so the first cell painted starts a new
// custom-draw cycle. Returning false lets the event go on to the view.
bool CycleFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        m_peer.m_cycleStarted = false;
        m_peer.CacheHint();
    }
    return false;
}

}  // namespace platform::ui
