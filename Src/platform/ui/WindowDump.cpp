// The windows' texts and places as JSON, written on request through a FIFO.

#include "platform/ui/WindowDump.h"

#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/QtPeer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ui {
namespace {

QJsonArray RectJson(const QRect& rect) { return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}; }

// The widget's rectangle on the screen.
QRect ScreenRect(const QWidget* widget, const QRect& local) {
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

bool OwnWindow(const QWidget* widget) {
    const HWND handle = HandleOf(widget);
    return handle != nullptr && WidgetOf(handle) == widget;
}

QJsonArray Actions(const QWidget* owner, const QList<QAction*>& actions,
                   const std::function<QRect(QAction*)>& geometry) {
    QJsonArray out;
    for (QAction* action : actions) {
        QJsonObject entry;
        if (action->isSeparator()) {
            entry[QStringLiteral("separator")] = true;
            out.append(entry);
            continue;
        }
        entry[QStringLiteral("text")] = WithoutMnemonics(action->text());
        entry[QStringLiteral("enabled")] = action->isEnabled();
        entry[QStringLiteral("checked")] = action->isChecked();
        entry[QStringLiteral("visible")] = action->isVisible();
        const QRect place = geometry ? geometry(action) : QRect();
        if (owner->isVisible() && place.isValid())
            entry[QStringLiteral("rect")] = RectJson(ScreenRect(owner, place));
        if (QMenu* sub = action->menu()) {
            entry[QStringLiteral("actions")] =
                Actions(sub, sub->actions(), [sub](QAction* a) { return sub->actionGeometry(a); });
        }
        out.append(entry);
    }
    return out;
}

QJsonArray Rows(const QAbstractItemView& view, const QModelIndex& parent) {
    const QAbstractItemModel* model = view.model();
    QJsonArray out;
    if (!model)
        return out;
    const int columns = model->columnCount(parent);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex first = model->index(row, 0, parent);
        QJsonObject entry;
        QJsonArray texts;
        for (int column = 0; column < std::max(columns, 1); ++column)
            texts.append(model->data(model->index(row, column, parent), Qt::DisplayRole).toString());
        entry[QStringLiteral("texts")] = texts;
        if (view.selectionModel())
            entry[QStringLiteral("selected")] = view.selectionModel()->isSelected(first);
        const QVariant check = model->data(first, Qt::CheckStateRole);
        if (check.isValid())
            entry[QStringLiteral("checked")] = check.toInt() == Qt::Checked;
        const QRect place = view.visualRect(first);
        if (place.isValid())
            entry[QStringLiteral("rect")] = RectJson(ScreenRect(view.viewport(), place));
        // A table's cells each have their place.
        if (columns > 1 && place.isValid()) {
            QJsonArray cells;
            for (int column = 0; column < columns; ++column)
                cells.append(RectJson(ScreenRect(view.viewport(), view.visualRect(model->index(row, column, parent)))));
            entry[QStringLiteral("cells")] = cells;
        }
        if (model->hasChildren(first)) {
            if (const auto* tree = qobject_cast<const QTreeView*>(&view))
                entry[QStringLiteral("expanded")] = tree->isExpanded(first);
            entry[QStringLiteral("rows")] = Rows(view, first);
        }
        out.append(entry);
    }
    return out;
}

// What a widget of a text-showing kind shows; false for other widgets.
bool Contents(const QWidget* widget, QJsonObject& node) {
    if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
        QJsonArray columns;
        for (int column = 0; header->model() && column < header->model()->columnCount(); ++column)
            columns.append(header->model()->headerData(column, header->orientation(), Qt::DisplayRole).toString());
        node[QStringLiteral("columns")] = columns;
        return true;
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        node[QStringLiteral("rows")] = Rows(*view, view->rootIndex());
        node[QStringLiteral("viewport")] = RectJson(ScreenRect(view->viewport(), view->viewport()->rect()));
        if (const QAbstractItemModel* model = view->model(); model && model->columnCount() > 1) {
            QJsonArray columns;
            for (int column = 0; column < model->columnCount(); ++column)
                columns.append(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
            node[QStringLiteral("columns")] = columns;
        }
        return true;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        node[QStringLiteral("items")] = items;
        node[QStringLiteral("current")] = combo->currentText();
        return true;
    }
    if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
        QJsonArray tabs;
        for (int i = 0; i < bar->count(); ++i)
            tabs.append(QJsonObject{{QStringLiteral("text"), WithoutMnemonics(bar->tabText(i))},
                                    {QStringLiteral("rect"), RectJson(ScreenRect(bar, bar->tabRect(i)))}});
        node[QStringLiteral("tabs")] = tabs;
        node[QStringLiteral("current")] = bar->currentIndex();
        return true;
    }
    if (const auto* menuBar = qobject_cast<const QMenuBar*>(widget)) {
        node[QStringLiteral("actions")] =
            Actions(menuBar, menuBar->actions(), [menuBar](QAction* a) { return menuBar->actionGeometry(a); });
        return true;
    }
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        node[QStringLiteral("title")] = WithoutMnemonics(menu->title());
        node[QStringLiteral("actions")] =
            Actions(menu, menu->actions(), [menu](QAction* a) { return menu->actionGeometry(a); });
        return true;
    }
    if (const auto* toolBar = qobject_cast<const QToolBar*>(widget)) {
        node[QStringLiteral("actions")] = Actions(toolBar, toolBar->actions(), [toolBar](QAction* a) {
            const QWidget* shown = toolBar->widgetForAction(a);
            return shown ? shown->geometry() : QRect();
        });
        return true;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        node[QStringLiteral("text")] = WithoutMnemonics(button->text());
        if (button->isCheckable())
            node[QStringLiteral("checked")] = button->isChecked();
        return true;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        node[QStringLiteral("text")] = label->text();
        return true;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        node[QStringLiteral("text")] = edit->text();
        return true;
    }
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        node[QStringLiteral("text")] = edit->toPlainText();
        return true;
    }
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) {
        node[QStringLiteral("text")] = edit->toPlainText();
        return true;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        node[QStringLiteral("text")] = group->title();
        return true;
    }
    if (const auto* progress = qobject_cast<const QProgressBar*>(widget)) {
        node[QStringLiteral("value")] = progress->value();
        return true;
    }
    return false;
}

void Children(const QWidget* widget, bool onlyWindows, QJsonArray& out);

// The node of a window or of a text-showing part; null when the widget is neither.
QJsonObject Node(const QWidget* widget, bool onlyWindows) {
    const bool own = OwnWindow(widget);
    QJsonObject node;
    const bool shows = Contents(widget, node);
    if (!own && (!shows || onlyWindows))
        return {};
    if (own) {
        const HWND handle = HandleOf(widget);
        CWnd* object = CWnd::FromHandlePermanent(handle);
        const CRuntimeClass* type = object ? object->GetRuntimeClass() : nullptr;
        node[QStringLiteral("class")] = type ? QString::fromLatin1(type->m_lpszClassName) : QString();
        node[QStringLiteral("handle")] = static_cast<qint64>(reinterpret_cast<quintptr>(handle));
        node[QStringLiteral("id")] = ::GetDlgCtrlID(handle);
        wchar_t title[512] = {};
        ::GetWindowTextW(handle, title, 512);
        node[QStringLiteral("title")] = ToQString(title);
    } else {
        node[QStringLiteral("class")] = QJsonValue();
        if (!node.contains(QStringLiteral("title")))
            node[QStringLiteral("title")] = widget->isWindow() ? widget->windowTitle() : QString();
    }
    node[QStringLiteral("widget")] = QString::fromLatin1(widget->metaObject()->className());
    node[QStringLiteral("rect")] = RectJson(ScreenRect(widget, widget->rect()));
    node[QStringLiteral("visible")] = widget->isVisible();
    node[QStringLiteral("enabled")] = widget->isEnabled();
    node[QStringLiteral("focus")] = widget->hasFocus();
    // The inner widgets of a list, a combo box or a button are theirs; windows inside them count.
    QJsonArray children;
    Children(widget, shows, children);
    if (!children.isEmpty())
        node[QStringLiteral("children")] = children;
    return node;
}

void Children(const QWidget* widget, bool onlyWindows, QJsonArray& out) {
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        const QJsonObject node = Node(child, onlyWindows);
        if (!node.isEmpty())
            out.append(node);
        else
            Children(child, onlyWindows, out);
    }
}

QJsonObject TopLevel(QWidget* widget) {
    QJsonObject node = Node(widget, false);
    if (node.isEmpty()) {
        node[QStringLiteral("class")] = QJsonValue();
        node[QStringLiteral("widget")] = QString::fromLatin1(widget->metaObject()->className());
        node[QStringLiteral("title")] = widget->windowTitle();
        node[QStringLiteral("rect")] = RectJson(ScreenRect(widget, widget->rect()));
        node[QStringLiteral("visible")] = true;
        node[QStringLiteral("enabled")] = widget->isEnabled();
        QJsonArray children;
        Children(widget, false, children);
        if (!children.isEmpty())
            node[QStringLiteral("children")] = children;
    }
    node[QStringLiteral("frame")] = RectJson(widget->frameGeometry());
    node[QStringLiteral("active")] = widget->isActiveWindow();
    node[QStringLiteral("maximized")] = widget->isMaximized();
    if (OwnWindow(widget)) {
        QJsonArray cut;
        for (const std::wstring& line : CutTexts(HandleOf(widget)))
            cut.append(QString::fromStdWString(line));
        node[QStringLiteral("cut")] = cut;
    }
    return node;
}

// Reads the request lines from the FIFO and answers each with a dump.
class DumpResponder : public QObject {
public:
    DumpResponder(int fd, QString answer) : m_fd(fd), m_answer(std::move(answer)) {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { Read(); });
    }

private:
    void Read() {
        char buffer[256];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            m_pending.append(buffer, static_cast<qsizetype>(got));
        }
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            const std::string request = m_pending.left(end).trimmed().toStdString();
            m_pending.remove(0, end + 1);
            QSaveFile file(m_answer);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(QByteArray::fromStdString(WindowDumpJson(request))) < 0 || !file.commit())
                std::fprintf(stderr, "window dump: %s cannot be written\n", qPrintable(m_answer));
        }
    }

    int m_fd;
    QString m_answer;
    QSocketNotifier* m_notifier;
    QByteArray m_pending;
};

}  // namespace

std::string WindowDumpJson(const std::string& request) {
    QJsonObject dump;
    RunOnGuiThread([&] {
        QJsonArray windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                windows.append(TopLevel(widget));
        }
        dump[QStringLiteral("request")] = QString::fromStdString(request);
        dump[QStringLiteral("pid")] = static_cast<qint64>(::getpid());
        dump[QStringLiteral("windows")] = windows;
    });
    return QJsonDocument(dump).toJson(QJsonDocument::Compact).toStdString();
}

bool StartWindowDumpOnRequest() {
    const QString folder = qEnvironmentVariable("SONVARA_WINDOW_DUMP");
    if (folder.isEmpty() || !QCoreApplication::instance())
        return false;
    const QString base = folder + QStringLiteral("/%1").arg(::getpid());
    const QByteArray fifo = (base + QStringLiteral(".request")).toLocal8Bit();
    ::unlink(fifo.constData());
    // Opened for reading and writing, the FIFO never reports an end when a writer closes it.
    int fd = -1;
    if (::mkfifo(fifo.constData(), 0600) != 0 || (fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0) {
        std::fprintf(stderr, "window dump: %s cannot be made: %s\n", fifo.constData(), std::strerror(errno));
        return false;
    }
    (new DumpResponder(fd, base + QStringLiteral(".json")))->setParent(QCoreApplication::instance());
    return true;
}

}  // namespace platform::ui
