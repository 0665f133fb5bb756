// The drag picture of image lists: a frameless, translucent top-level widget that shows the
// image and follows the points it is given.

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPixmap>

#include <memory>

using namespace platform::ui;

namespace {

// One record serves the whole drag. ImageList_BeginDrag fills list, image and hotspot,
// ImageList_DragEnter and ImageList_DragMove keep point current, and ImageList_EndDrag clears list
// and image. A null list means no drag is running, and the enter, move, leave and show calls then
// return FALSE.
struct DragState {
    HIMAGELIST list = nullptr;
    QImage image;
    QPoint hotspot;
    QPoint point;
    // Made by the first ImageList_DragEnter of a drag and destroyed by ImageList_EndDrag. Being a
    // widget, it is touched only inside RunOnGuiThread.
    std::unique_ptr<QLabel> picture;
};

DragState& Drag() {
    static DragState state;
    return state;
}

// Point (100, 50) with hotspot (8, 4) puts the top-left corner at (92, 46), so the hotspot pixel
// lies on the point.
void Place(DragState& drag) {
    if (drag.picture)
        drag.picture->move(drag.point - drag.hotspot);
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot) {
    const QImage image = ImageListImage(himlTrack, iTrack);
    if (image.isNull())
        return FALSE;
    // Comes after the image check, so a bad index leaves a running drag alone. It must drop the
    // old picture, because ImageList_DragEnter sets the pixmap only on a new one.
    ImageList_EndDrag();
    DragState& drag = Drag();
    drag.list = himlTrack;
    drag.image = image;
    drag.hotspot = QPoint(dxHotspot, dyHotspot);
    return TRUE;
}

BOOL ImageList_DragEnter(HWND, int x, int y) {
    DragState& drag = Drag();
    if (!drag.list)
        return FALSE;
    drag.point = QPoint(x, y);
    RunOnGuiThread([&] {
        // The picture survives ImageList_DragLeave, so entering again only moves and shows it.
        if (!drag.picture) {
            drag.picture = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                                 Qt::WindowTransparentForInput);
            drag.picture->setAttribute(Qt::WA_TranslucentBackground);
            drag.picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            drag.picture->setWindowOpacity(0.6);
            drag.picture->setPixmap(QPixmap::fromImage(drag.image));
            drag.picture->resize(drag.image.size());
        }
        // Placed before it is shown, so it does not appear at its earlier position first.
        Place(drag);
        drag.picture->show();
    });
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
    DragState& drag = Drag();
    if (!drag.list)
        return FALSE;
    drag.point = QPoint(x, y);
    RunOnGuiThread([&] { Place(drag); });
    return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
    DragState& drag = Drag();
    if (!drag.list)
        return FALSE;
    RunOnGuiThread([&] {
        if (drag.picture)
            drag.picture->hide();
    });
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL fShow) {
    DragState& drag = Drag();
    if (!drag.list)
        return FALSE;
    RunOnGuiThread([&] {
        if (drag.picture)
            drag.picture->setVisible(fShow != FALSE);
    });
    return TRUE;
}

void ImageList_EndDrag() {
    DragState& drag = Drag();
    // Resetting an empty pointer does nothing, which lets ImageList_BeginDrag call this with no
    // drag running.
    RunOnGuiThread([&] { drag.picture.reset(); });
    drag.list = nullptr;
    drag.image = QImage();
}

// Either pointer may be null. The points are the last ones stored, even after the drag has ended;
// the null return value tells that none is running.
HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot) {
    DragState& drag = Drag();
    if (ppt)
        *ppt = POINT{drag.point.x(), drag.point.y()};
    if (pptHotspot)
        *pptHotspot = POINT{drag.hotspot.x(), drag.hotspot.y()};
    return drag.list;
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point) {
    return ImageList_DragEnter(pWndLock ? pWndLock->GetSafeHwnd() : nullptr, point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* pWndLock) { return ImageList_DragLeave(pWndLock ? pWndLock->GetSafeHwnd() : nullptr); }
