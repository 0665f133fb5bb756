#include "platform/ui/WindowRegion.h"

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/internal/Peer.h"

#include <QWidget>

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
    QRegion region;
    bool clear = hRgn == nullptr;
    if (!clear) {
        auto object = platform::ui::LookupAs<platform::ui::GdiRegion>(hRgn, OBJ_REGION);
        if (!object)
            return 0;
        region = object->region;
    }
    int result = 0;
    platform::ui::RunOnGuiThread([&] {
        QWidget* widget = platform::ui::WidgetOf(hWnd);
        if (!widget)
            return;
        if (clear)
            widget->clearMask();
        else
            widget->setMask(region);
        if (bRedraw)
            widget->update();
        result = 1;
    });
    if (result && hRgn)
        ::DeleteObject(hRgn);
    return result;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
    auto target = platform::ui::LookupAs<platform::ui::GdiRegion>(hRgn, OBJ_REGION);
    if (!target)
        return ERROR;
    int kind = ERROR;
    platform::ui::RunOnGuiThread([&] {
        QWidget* widget = platform::ui::WidgetOf(hWnd);
        if (!widget || widget->mask().isEmpty())
            return;
        target->region = widget->mask();
        kind = target->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
    });
    return kind;
}
