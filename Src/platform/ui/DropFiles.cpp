// Dropped files: drop handles, the desktop's drops on a window's widget.

#include "platform/ui/DropFiles.h"

#include "platform/ui/internal/Peer.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <set>

// Keeps the dropped file paths behind opaque handles and turns Qt drag events into WM_DROPFILES.
// An event filter on the widget accepts drags that carry local files; on a drop it passes their
// paths to DropFilesOn, which registers a new handle and sends it to the window. The query
// functions first look the handle up in a set shared under a lock, so an unknown or finished
// handle gives 0 or FALSE. DragFinish takes the handle out of that set before deleting it.
struct HDROP__ {
    std::vector<CString> paths;
    POINT point{0, 0};
};

namespace {

std::mutex g_dropsLock;
std::set<HDROP> g_drops;

// Compares the pointer value only and never reads through it, so a handle that was already
// released can be tested.
bool Live(HDROP drop) {
    std::lock_guard guard(g_dropsLock);
    return drop && g_drops.count(drop) != 0;
}

}  // namespace

UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch) {
    if (!Live(hDrop))
        return 0;
    // This has to come before the range check, which would reject the count request as an index
    // too large.
    if (iFile == 0xFFFFFFFF)
        return static_cast<UINT>(hDrop->paths.size());
    if (iFile >= hDrop->paths.size())
        return 0;
    const CString& path = hDrop->paths[iFile];
    const UINT length = static_cast<UINT>(path.GetLength());
    if (!lpszFile)
        return length;
    // Without this exit cch - 1 would wrap round to the largest UINT and the whole path would be
    // copied.
    if (cch == 0)
        return 0;
    // One place is kept for the terminator: a path of 10 characters with cch 5 copies 4 and
    // returns 4.
    const UINT copied = std::min(length, cch - 1);
    std::copy_n(path.GetString(), copied, lpszFile);
    lpszFile[copied] = L'\0';
    return copied;
}

// The point is stored even when a negative coordinate makes the result FALSE.
BOOL DragQueryPoint(HDROP hDrop, POINT* ppt) {
    if (!Live(hDrop) || !ppt)
        return FALSE;
    *ppt = hDrop->point;
    return ppt->x >= 0 && ppt->y >= 0;
}

void DragFinish(HDROP hDrop) {
    {
        std::lock_guard guard(g_dropsLock);
        // Erasing decides who deletes: only the call that removes the handle goes on, so finishing
        // a drop twice does nothing the second time.
        if (!hDrop || g_drops.erase(hDrop) == 0)
            return;
    }
    delete hDrop;
}

namespace platform::ui {
namespace {

std::vector<CString> LocalFiles(const QMimeData* data) {
    std::vector<CString> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(FromQString(url.toLocalFile()));
    return paths;
}

// Takes the desktop's drops on one widget and hands them to its window.
class DropTaker : public QObject {
public:
    DropTaker(QWidget* widget, HWND hwnd) : QObject(widget), m_hwnd(hwnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves
            // both.
            auto* drag = static_cast<QDropEvent*>(event);
            if (LocalFiles(drag->mimeData()).empty())
                return QObject::eventFilter(watched, event);
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<CString> paths = LocalFiles(drop->mimeData());
            if (paths.empty())
                return QObject::eventFilter(watched, event);
            drop->acceptProposedAction();
            const QPoint at = drop->position().toPoint();
            DropFilesOn(m_hwnd, paths, POINT{at.x(), at.y()});
            return true;
        }
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    HWND m_hwnd;
};

// The widget's drop taker among its children. DropTaker carries no meta object of its own, so
// findChild<DropTaker*> would take any child object for one.
DropTaker* TakerOf(QWidget* widget) {
    for (QObject* child : widget->children())
        if (auto* taker = dynamic_cast<DropTaker*>(child))
            return taker;
    return nullptr;
}

}  // namespace

// The handle is registered before the message goes out, because the handler's queries fail for a
// handle not in the set.
void DropFilesOn(HWND hwnd, const std::vector<CString>& paths, POINT point) {
    auto* drop = new HDROP__{paths, point};
    {
        std::lock_guard guard(g_dropsLock);
        g_drops.insert(drop);
    }
    ::SendMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    DragFinish(drop);
}

void AcceptFileDrops(HWND hwnd, bool accept) {
    RunOnGuiThread([&] {
        QWidget* widget = WidgetOf(hwnd);
        if (!widget)
            return;
        widget->setAcceptDrops(accept);
        // Looking for an existing taker keeps repeated accept calls from installing a second
        // filter, which would act on the same events.
        DropTaker* taker = TakerOf(widget);
        if (accept && !taker)
            widget->installEventFilter(new DropTaker(widget, hwnd));
        if (!accept && taker) {
            widget->removeEventFilter(taker);
            delete taker;
        }
    });
}

}  // namespace platform::ui
