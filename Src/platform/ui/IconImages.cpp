// The picture of an icon handle for widgets (buttons, static controls and frames that show an
// icon ask for it).

#include "platform/ui/internal/GdiObjects.h"

#include <QIcon>
#include <QPixmap>

namespace platform::ui {

QIcon IconOfHandle(HICON__* icon) {
    const auto gdi = LookupAs<GdiIcon>(icon, kObjIcon);
    return gdi && !gdi->image.isNull() ? QIcon(QPixmap::fromImage(gdi->image)) : QIcon();
}

QIcon IconOfBitmap(HBITMAP__* bitmap) {
    const auto gdi = LookupAs<GdiBitmap>(bitmap, OBJ_BITMAP);
    return gdi && !gdi->image.isNull() ? QIcon(QPixmap::fromImage(gdi->image)) : QIcon();
}

}  // namespace platform::ui
